#pragma once
// Field readers and writers of the purchasing computations. Their tables come in several shapes
// (a purchase, a purchase order, a reception), so a field a table lacks reads as empty or zero
// and is not written, rather than failing.

#include "platform/dataset.h"
#include "platform/memtable.h"

#include <QString>
#include <QVariant>

namespace campos_compra {

// Sets the field when the table has it; nothing otherwise.
inline void Poner(TMemTable& Tabla, const QString& Campo, const QVariant& Valor) {
  if (Tabla.IndiceCampo(Campo) >= 0) Tabla.FieldByName(Campo).SetValue(Valor);
}

// The field's number; 0 when it is null or the table lacks it.
inline double Num(TDataSet& Datos, const QString& Campo) {
  if (Datos.IndiceCampo(Campo) < 0) return 0;
  const QVariant v = Datos.FieldByName(Campo).AsVariant();
  return v.isNull() ? 0 : v.toDouble();
}

// The field's text; empty when the table lacks it.
inline QString Texto(TDataSet& Datos, const QString& Campo) {
  return Datos.IndiceCampo(Campo) < 0 ? QString() : Datos.FieldByName(Campo).AsString();
}

}  // namespace campos_compra
