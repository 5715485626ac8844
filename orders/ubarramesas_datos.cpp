/*
 * Computes the geometry, state, colour and hint of a bar of tables without drawing anything. Hit
 * testing asks the same segment function that gives the spans, so a click and a drawn segment
 * agree. Order rows are reduced once to a hash by table number, and a table's state is derived
 * from that hash alone; colour and hint follow from the state.
 */
#include "orders/ubarramesas_datos.h"

#include "platform/dataset.h"

#include <algorithm>

// Integer arithmetic keeps the halves exact: 10 pixels for 4 tables is 2.5 and gives 2, while 14
// for 4 is 3.5 and gives 4.
int AnchoSegmentoBarra(int Ancho, int Cantidad) {
  if (Cantidad <= 0 || Ancho <= 0) return 0;
  const int q = Ancho / Cantidad;
  const int r = Ancho % Cantidad;
  if (2 * r > Cantidad) return q + 1;
  if (2 * r == Cantidad) return (q % 2 == 0) ? q : q + 1;
  return q;
}

TSegmentoBarra SegmentoBarra(int Indice, int Ancho, int Cantidad) {
  TSegmentoBarra s;
  if (Cantidad <= 0 || Indice < 0 || Indice >= Cantidad) return s;
  const int ancho = std::max(Ancho, 0);
  const int S = AnchoSegmentoBarra(ancho, Cantidad);
  s.Desde = std::min(Indice * S, ancho);
  // The last segment absorbs the rounding: 14 pixels for 4 tables ends in 12 to 14, and 10 pixels
  // in 6 to 10.
  s.Hasta = (Indice == Cantidad - 1) ? ancho : std::min(Indice * S + S, ancho);
  return s;
}

int SegmentoEnX(int X, int Ancho, int Cantidad) {
  for (int i = 0; i < Cantidad; ++i) {
    const TSegmentoBarra s = SegmentoBarra(i, Ancho, Cantidad);
    // Segment 0 is exempt, so x = 0 still hits it when the width rounds to 0. With 2 pixels for 10
    // tables, x = 1 falls to the last segment.
    if (s.Hasta <= s.Desde && i > 0) continue;  // clamped away by rounding
    if (X >= s.Desde && X <= s.Hasta) return i;
  }
  return -1;
}

TPedidosBarra PedidosBarraDesdeTabla(TDataSet& Tabla) {
  TPedidosBarra r;
  if (!Tabla.Active()) return r;
  const int cMesa = Tabla.IndiceCampo(QStringLiteral("imesa"));
  if (cMesa < 0) return r;
  const int cEstado = Tabla.IndiceCampo(QStringLiteral("iestado"));
  const int cBruto = Tabla.IndiceCampo(QStringLiteral("rtotbruto"));
  const int n = Tabla.RecordCount();
  for (int f = 0; f < n; ++f) {
    const int mesa = Tabla.ValorEnFila(f, cMesa).toInt();
    if (r.contains(mesa)) continue;
    TPedidoMesaBarra p;
    // Either column may be absent; the field then keeps its default of 0.
    if (cEstado >= 0) p.Estado = Tabla.ValorEnFila(f, cEstado).toInt();
    if (cBruto >= 0) p.TotBruto = Tabla.ValorEnFila(f, cBruto).toDouble();
    r.insert(mesa, p);
  }
  return r;
}

TEstadoMesaBarra EstadoMesaBarra(const TPedidosBarra& Pedidos, int Mesa) {
  const auto it = Pedidos.constFind(Mesa);
  if (it == Pedidos.constEnd()) return TEstadoMesaBarra::SinPedido;
  // Tested before the total, so state 7 wins even over an order with consumption.
  if (it->Estado == 7) return TEstadoMesaBarra::CuentaPedida;
  if (it->TotBruto > 0) return TEstadoMesaBarra::Ocupada;
  return TEstadoMesaBarra::SinConsumo;
}

quint32 ColorMesaBarra(TEstadoMesaBarra Estado) {
  switch (Estado) {
    case TEstadoMesaBarra::CuentaPedida: return 0xFDDA5F;
    case TEstadoMesaBarra::Ocupada: return 0xED5658;
    case TEstadoMesaBarra::SinConsumo: return 0x8ADD7F;
    // Leaves the switch for the final return, which also covers a value outside the enumeration.
    case TEstadoMesaBarra::SinPedido: break;
  }
  return 0x87DC82;
}

QString HintMesaBarra(int Mesa, TEstadoMesaBarra Estado) {
  // SinConsumo and SinPedido both keep this text, although their colours differ.
  QString estado = QStringLiteral("Libre");
  if (Estado == TEstadoMesaBarra::CuentaPedida) estado = QStringLiteral("Cuenta pedida");
  else if (Estado == TEstadoMesaBarra::Ocupada) estado = QStringLiteral("Ocupada");
  return QStringLiteral("Mesa ") + QString::number(Mesa) + QStringLiteral("\r\n") + estado;
}
