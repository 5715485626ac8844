/*
 * Converts between the row's floating-point columns and fixed-point money, and reads or writes
 * columns by name, tolerating the ones a table lacks.
 */
#include "sale/urengventas_calculo.h"

#include "data/globales_textos.h"
#include "data/importes.h"
#include "platform/dataset.h"

#include <cmath>

namespace calculo_renglon {

// An exact half goes to the even digit: 0.03125 becomes 0.0312, where LeerMoneda's rounding gives
// 0.0313.
Currency A4(long double valor) { return Currency::DesdeDouble(static_cast<double>(valor), TRedondeo::MitadAPar); }

Currency RD(long double valor) { return RedondearImporte(valor); }

void EscribirSiExiste(TDataSet& tabla, const QString& columna, const QVariant& valor) {
  if (auto campo = tabla.FindField(columna)) campo->SetValue(valor);
}

Currency LeerMoneda(TDataSet& tabla, const QString& columna) {
  auto campo = tabla.FindField(columna);
  if (!campo || campo->IsNull()) return Currency();
  const double v = campo->AsFloat();
  // A NaN or an infinity in the column is read as 0.
  return std::isfinite(v) ? Currency::DesdeDouble(v, TRedondeo::MitadLejosDeCero) : Currency();
}

QString LeerTexto(TDataSet& tabla, const QString& columna) {
  auto campo = tabla.FindField(columna);
  return campo ? campo->AsString() : QString();
}

}  // namespace calculo_renglon
