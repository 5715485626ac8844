/*
 * Prints one stored order through a report template. The loader reads the order's header into a
 * local table and its items into the caller's table, binds the datasets and fills three texts. It
 * turns exceptions into an error text, and printing starts only after it succeeds. The items table
 * is bound by address, so it has to stay alive until the report has printed.
 */
#include "printing/ureportepedidos.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "platform/ureporte.h"
#include "printing/uticketpedido.h"
#include "settings/variables_configuracion.h"


bool CargarReportePedidos(TReporte& Reporte, const QString& IdPedido, TDataSet* Lista, TMemTable& Items, QString& Error) {
  try {
    TMemTable pedido;
    QString error;
    if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM Pedidos WHERE id = ") + QuotedStr(IdPedido), pedido, &error))
      throw Excepcion(error);
    pedido.First();
    if (pedido.IsEmpty()) throw Excepcion(QStringLiteral("No se encuentra el pedido."));
    // The caller may pass a table still open from an earlier load, so it is closed before the new
    // query fills it.
    Items.Close();
    if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM PedidosItems WHERE idPedido = ") + QuotedStr(IdPedido), Items, &error))
      throw Excepcion(error);
    Items.First();
    Reporte.Cargar(QStringLiteral("pedidos"));
    if (Lista) Reporte.VincularFuente(QStringLiteral("frDPedidos"), Lista);
    Reporte.VincularFuente(QStringLiteral("frDPedidosItems2"), &Items);
    // These values are copied out as text, which is why the header table can be local while Items
    // cannot.
    Reporte.EstablecerTexto(QStringLiteral("RazonSocial"), pedido.FieldByName(QStringLiteral("sNombre")).AsString());
    Reporte.EstablecerTexto(QStringLiteral("Domicilio"), pedido.FieldByName(QStringLiteral("sDomicilio")).AsString());
    Reporte.EstablecerTexto(QStringLiteral("Total"), FormatearImporte(pedido.FieldByName(QStringLiteral("rTotBruto")).AsFloat()));
    return true;
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
  }
  return false;
}

void ImprimirPedidoReporte(const QString& IdPedido, TDataSet* Lista) {
  if (!ImprimePedidoReporte()) return;
  TReporte reporte;
  TMemTable items;
  QString error;
  if (!CargarReportePedidos(reporte, IdPedido, Lista, items, error)) {
    MensajeModal(QString(), error, TTipoMensaje::Informacion, TJuegoBotones::Ok);
    return;
  }
  try {
    // A configured count of 0 or less still prints one copy.
    reporte.ImprimirReporte(Impresora, qMax(1, CantidadDeCopias), QStringLiteral("Pedido"));
  } catch (const std::exception& e) {
    EscribirLogTiempo(QStringLiteral("Error imprimiendo el pedido ") + IdPedido + QStringLiteral(": ") + MensajeDe(e));
  }
}
