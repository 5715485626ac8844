/*
 * Turns order rows, or the LAN order list in JSON, into the painting values of tables. Both routes
 * end in AjustarHoraApertura, so one place ties the start time to the caption. A local table
 * starts as free and is filled in from its row, while the LAN route returns entries only for
 * listed tables.
 */
#include "orders/useleccionamesa_datos.h"

#include "data/globales_sql.h"
#include "data/globales_textos.h"
#include "platform/dataset.h"
#include "platform/excepcion.h"
#include "platform/json.h"

#include <cmath>

TPinturaMesa PinturaMesaLibre(int Mesa) {
  TPinturaMesa p;
  p.Mesa = Mesa;
  p.Caption = QString::number(Mesa);
  return p;
}

TPinturaMesa AjustarHoraApertura(TPinturaMesa Pintura) {
  // Needs the final Caption. An occupied table 7 whose snombre is just "7" loses its time too.
  if (Pintura.Caption == QString::number(Pintura.Mesa)) Pintura.HoraApertura = TFechaHora();
  return Pintura;
}

namespace {

TFechaHora FechaISO(const QString& Texto) {
  if (Texto.trimmed().isEmpty()) return TFechaHora();
  try {
    return ISOConZonaAFecha(Texto.trimmed());
  } catch (...) {
    return TFechaHora();
  }
}

}  // namespace

TPinturaMesa PinturaMesaDesdePedidos(TDataSet& PedidosMesas, int Mesa) {
  TPinturaMesa p = PinturaMesaLibre(Mesa);
  if (!PedidosMesas.Active()) return p;
  const int cMesa = PedidosMesas.IndiceCampo(QStringLiteral("imesa"));
  if (cMesa < 0) return p;
  int fila = -1;
  const int n = PedidosMesas.RecordCount();
  // Reading by row index leaves the caller's cursor alone; the loop ends at the first match
  // because fila stops being negative.
  for (int f = 0; f < n && fila < 0; ++f)
    if (PedidosMesas.ValorEnFila(f, cMesa).toInt() == Mesa) fila = f;
  if (fila < 0) return p;
  auto valor = [&](const char* Columna) {
    const int c = PedidosMesas.IndiceCampo(QString::fromLatin1(Columna));
    return c < 0 ? QVariant() : PedidosMesas.ValorEnFila(fila, c);
  };
  p.CuentaPedida = valor("iestado").toInt() == 7;
  p.Comensales = valor("icomensales").toInt();
  p.HoraApertura = FechaISO(valor("fcreacion").toString());
  const QVariant bruto = valor("rtotbruto");
  // CuentaPedida and Comensales are already set, so a row without gross total keeps both although
  // its table counts as free.
  if (!bruto.isNull() && bruto.toDouble() > 0) {
    p.Caption = valor("snombre").toString();
    p.Ocupado = true;
  }
  return AjustarHoraApertura(p);
}

QList<TPinturaMesa> PinturasMesasLAN(const QString& PedidosLAN, int Desde, int Hasta) {
  QList<TPinturaMesa> r;
  TJsonDocumento doc;
  QString error;
  if (!JsonParsear(PedidosLAN.toUtf8(), doc, &error)) throw Excepcion(error);
  const TJsonValor* pedidos = JsonMiembro(doc, "pedidos");
  if (!pedidos || !pedidos->IsArray()) return r;
  for (const TJsonValor& e : pedidos->GetArray()) {
    if (!e.IsObject()) continue;
    const double mesa = JsonNumero(e, QStringLiteral("imesa"), 0);
    // NaN would pass both range comparisons below, and converting it to int is undefined.
    if (!std::isfinite(mesa)) continue;
    // The range is tested on the double, before the conversion, so a huge number never reaches
    // int. A value of 4.9 counts as table 4.
    if (std::trunc(mesa) < Desde || std::trunc(mesa) > Hasta) continue;
    const int n = int(std::trunc(mesa));
    TPinturaMesa p;
    p.Mesa = n;
    p.CuentaPedida = JsonEntero(e, QStringLiteral("iestado"), 0) == 7;
    p.Caption = AgregarSimboloMoneda(FormatearImporte(JsonNumero(e, QStringLiteral("rtotbruto"), 0)));
    p.Ocupado = true;
    p.HoraApertura = FechaISO(JsonTexto(e, QStringLiteral("fecha")));
    r << AjustarHoraApertura(p);
  }
  return r;
}

int AlturaObjetivoSelectorMesas(int CantidadMesas, int AlturaPie) {
  // Six tables per row, rounded up: 13 tables give (13 + 5) / 6 = 3 rows, so 306 plus the footer
  // and 5.
  const int filas = CantidadMesas > 0 ? (CantidadMesas + 5) / 6 : 0;
  return filas * 102 + AlturaPie + 5;
}

int NumeroDeMesaDelTexto(const QString& Texto) {
  bool ok = false;
  const int n = Texto.trimmed().toInt(&ok, 10);
  return ok ? n : -1;
}

QString SQLBuscarMesasPorProducto(const QString& Texto) {
  // Gives one row per matching item, so a table with two matching lines appears twice.
  return QStringLiteral(
             "SELECT Pedidos.iMesa as Mesa, rCantidad as Cantidad, PedidosItems.sNombre as Nombre from Pedidos, "
             "PedidosItems WHERE Pedidos.id = PedidosItems.idPedido AND iMesa > 0 and PedidosItems.sNombre LIKE ") +
         Parecido(Texto);
}
