#pragma once
// The promotions fixture: the sale fixture with the promotions engine installed in the sale's
// hook, an empty Promociones table the test fills row by row, the branch 1 and the price list 1,
// and local moments written as the engine compares them (UTC ISO-8601 text). The test's clock
// starts on Tuesday 2026-03-10 at 12:00 local time.

#include "sale/promotions/umotorpromociones.h"
#include "tests/support/venta_prueba.h"

#include <QVariant>
#include <initializer_list>
#include <memory>
#include <utility>

class EntornoPromociones : public EntornoVenta {
protected:
  void SetUp() override;
  void TearDown() override;

  using TValores = std::initializer_list<std::pair<const char*, QVariant>>;
  // Appends a live, active promotion row valid all of 2026, every day, all day, on every branch
  // and list, with the kind and the values given (column names as the table has them; a null
  // QVariant writes null). Returns its id.
  QString AgregarPromocion(int iTipo, TValores Valores);
  // Rewrites columns of the promotion row of that id.
  void EditarPromocion(const QString& id, TValores Valores);
  // A local moment as the validity columns store it.
  static QString ISO(int anio, int mes, int dia, int hora, int minuto, int segundo = 0, int ms = 0);
  // The clock at a local moment.
  void FijarHora(int anio, int mes, int dia, int hora, int minuto, int segundo = 0, int ms = 0);
  // Rebuilds Promociones without those columns (its rows are lost).
  void QuitarColumnas(const QStringList& Columnas);
  void Correr() { venta->AplicarPromociones(); }

  std::unique_ptr<TMotorPromociones> motor;
  std::vector<QString> motivosTotales;

private:
  void Escribir(TValores Valores);
  int m_siguiente = 0;
  int m_sucursal = 0;
  int m_lista = 0;
};
