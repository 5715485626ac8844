#include "backoffice/ucoloresventas.h"

TEstiloCeldaVenta EstiloCeldaVenta(const TFilaColoresVenta& Fila, bool ColumnaColor, bool Seleccionada,
                                   const QColor& FuenteSeleccion) {
  TEstiloCeldaVenta e;
  // The document's kind reads in the colour column whether the row is selected or not.
  if (ColumnaColor)
    e.Fondo =
        Fila.idTipoDoc.startsWith(QLatin1String("NC"), Qt::CaseSensitive) ? kFondoVentaNotaCredito : kFondoVentaOtra;
  if (Seleccionada) {
    EstiloFilaSeleccionada(true, FuenteSeleccion, e);
    return e;
  }
  if (Fila.sCondVenta.trimmed().toUpper() != QLatin1String("CDO")) {
    const Currency abierto = Fila.rTotSaldo.value_or(Fila.rTotBruto);
    // Checked in this order, a later match winning: a zero total with nothing owed reads paid.
    if (abierto == Fila.rTotBruto) e.Fuente = kFuenteCreditoImpago;
    if (abierto > Currency() && abierto < Fila.rTotBruto) e.Fuente = kFuenteCreditoParcial;
    if (abierto == Currency()) e.Fuente = kFuenteCreditoPagado;
    e.Negrita = true;
  }
  if (Fila.bAnulado.trimmed().toUpper() == QLatin1String("T")) {
    e.Negrita = false;
    e.Tachado = true;
  }
  return e;
}

void EstiloFilaSeleccionada(bool Seleccionada, const QColor& FuenteSeleccion, TEstiloCeldaVenta& Estilo) {
  if (Seleccionada) Estilo.Fuente = FuenteSeleccion;
}
