// The detail ticket of one order and its printer path.
#include "printing/uticketpedido.h"

#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "printing/uescpos.h"
#include "printing/uformatopascal.h"
#include "settings/variables_configuracion.h"

namespace {

// The ticket's width: /PapelImpresoraPOS 0 ("80mm") 42 characters, 1 ("58mm") 32.
int AnchoTicket() { return PapelImpresoraPOS == 1 ? 32 : 42; }

// Trims spaces at the end only; the leading and inner blanks that hold the columns stay.
QString SinBlancosFinales(QString Texto) {
  int n = int(Texto.size());
  while (n > 0 && Texto.at(n - 1) == QLatin1Char(' ')) --n;
  Texto.truncate(n);
  return Texto;
}

// The two lines of one item: the amount line (with its empty line) and the name line.
void AgregarItem(TListaTrabajo& Lista, int W, double Cantidad, double PrecioU, double Total, const QString& Nombre) {
  const QString a = FormatoPascal(QStringLiteral("%.4f X %-10s"), {Cantidad, FormatearImporte(PrecioU)});
  // Quantity 2 and a price of up to 10 characters make a left part of 19 ("2.0000 X " and the
  // padded price). On 42 columns, 42 - (19 + 10) = 13 blanks then put the 10-character amount
  // flush with the right edge; on 32 columns 3 remain. A longer left part can make this negative,
  // which counts as zero: the line then runs past W and no figure is cut.
  const int blancos = W - (int(a.size()) + 10);
  const QString importe = FormatoPascal(QStringLiteral("%10s      "), {FormatearImporte(Total)});
  // The trim removes the six spaces that follow the amount, which would otherwise push the line
  // past the ticket's width.
  const QString linea = SinBlancosFinales(a + QString(qMax(0, blancos), QLatin1Char(' ')) + importe);
  Lista << TextoImpresora(linea) + EscPos::FinLinea + EscPos::FinLinea;
  // leftJustified pads here but does not truncate, so a name longer than W - 2 goes out in full.
  Lista << Linea(QLatin1Char(' ') + Nombre.leftJustified(W - 2));
}

// The two printer checks only choose a log line; the route returned is the one EnviarTrabajo
// reports. An exception while sending becomes a log line and Ninguna, so it does not reach the
// boards.
TRutaImpresion Enviar(const TListaTrabajo& Lista, const QString& NombreRed) {
  // A copy, so that the checks, the log and the job all use the same name even if the setting
  // changes meanwhile.
  const QString impresora = Impresora;
  if (impresora == rsninguna) return TRutaImpresion::Ninguna;
  if (EsImpresoraDeRed(impresora)) EscribirLogTiempo(QStringLiteral("EsImpresoraTCP = true : ") + impresora);
  else if (ExisteImpresora(impresora)) EscribirLogTiempo(QStringLiteral("EsImpresora = true : ") + impresora);
  try {
    return EnviarTrabajo(Lista, impresora, NombreRed, QStringLiteral("Mostrova - Comanda"), true);
  } catch (const std::exception& e) {
    EscribirLogTiempo(QStringLiteral("Error imprimiendo ") + NombreRed + QStringLiteral(": ") + QString::fromUtf8(e.what()));
  }
  return TRutaImpresion::Ninguna;
}

}  // namespace

TListaTrabajo ArmarDetallePedido(TTipoDetallePedido Tipo, const QString& IdPedido) {
  const bool envio = Tipo == TTipoDetallePedido::Envio;
  TListaTrabajo lista;
  TMemTable pedido;
  QString error;
  // The id is joined into the SQL as text, so it has to pass through QuotedStr.
  if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM Pedidos WHERE id = ") + QuotedStr(IdPedido), pedido, &error))
    throw Excepcion(QStringLiteral("No se puede leer el pedido: ") + error);
  pedido.First();
  // Must stay ahead of the first line added: Imprimir takes an empty list as the sign that there
  // is no order.
  if (pedido.IsEmpty()) return lista;

  // The order ticket prints its data texts without accents; both drop control bytes and convert
  // to the printer's set when they become lines.
  auto texto = [&](const QString& Campo) {
    const auto c = pedido.FindField(Campo);
    // A column the table does not have prints as an empty value after its label.
    const QString v = c ? c->AsString() : QString();
    return envio ? v : QuitarAcentos(v);
  };
  const int W = AnchoTicket();
  lista << LineaGuiones(W);
  lista << Linea(envio ? QStringLiteral("   DETALLE DEL ENVIO") : QStringLiteral("   DETALLE DEL PEDIDO"));
  lista << LineaGuiones(W);
  lista << Linea(QStringLiteral("CLIENTE:   ") + texto(QStringLiteral("sNombre")));
  lista << Linea(QStringLiteral("DOMICILIO: ") + texto(QStringLiteral("sDomicilio")));
  if (envio) lista << Linea(QStringLiteral("TELEFONO: ") + texto(QStringLiteral("sTelefono")));
  lista << LineaGuiones(W);
  lista << EscPos::Izquierda;
  // The 18 characters of the heading, W - 26 blanks and the 7 of "Importe" make W - 1: 41 of 42
  // columns, or 31 of 32.
  lista << Linea(QStringLiteral("Cant./Precio Unit.") + QString(qMax(0, W - 26), QLatin1Char(' ')) + QStringLiteral("Importe"));
  lista << Linea(QStringLiteral(" Descripcion"));
  lista << LineaGuiones(W);

  // A failure while the items are read ends the item lines; the ticket goes on.
  try {
    TMemTable items;
    if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM PedidosItems WHERE idPedido = ") + QuotedStr(IdPedido), items, &error))
      throw Excepcion(error);
    for (items.First(); !items.Eof(); items.Next()) {
      // Items go straight into the ticket's list, so those added before an exception are still
      // printed.
      const QString nombre = items.FieldByName(QStringLiteral("sNombre")).AsString();
      AgregarItem(lista, W, items.FieldByName(QStringLiteral("rCantidad")).AsFloat(),
                  items.FieldByName(QStringLiteral("rPrecioU")).AsFloat(), items.FieldByName(QStringLiteral("rTotal")).AsFloat(),
                  envio ? nombre : QuitarAcentos(nombre));
    }
  } catch (const std::exception& e) {
    EscribirLogTiempo(QStringLiteral("Error en los items del pedido ") + IdPedido + QStringLiteral(": ") + QString::fromUtf8(e.what()));
  }

  const auto total = pedido.FindField(QStringLiteral("rTotBruto"));
  lista << LineaGuiones(W);
  // This is the order's stored total, not a sum of the printed items, so it stays the same when
  // reading the items breaks off. A missing column prints as zero.
  lista << Linea(QStringLiteral("TOTAL: ") + FormatearImporte(total ? total->AsFloat() : 0));
  lista << LineaGuiones(W);
  lista << Linea(QStringLiteral("OBS: ") + texto(QStringLiteral("sObservacion")));
  lista << Linea(QStringLiteral(" "));
  lista << EscPos::Corte;
  return lista;
}

// Requires UsarImpresoraPOS on where ImprimePedidoReporte requires it off, so the two cannot both
// hold for the same settings.
bool ImprimeDetallePedido() { return TipoImpresion != 0 && UsarImpresoraPOS && Impresora != rsninguna; }

bool ImprimePedidoReporte() {
  return TipoImpresion != 0 && !UsarImpresoraPOS && Impresora != rsninguna && ExisteImpresora(Impresora);
}

namespace {
// Both public functions end here. A read failure is logged and leaves the list empty, so it then
// takes the same exit as an order that is gone and leaves two log lines.
TRutaImpresion Imprimir(TTipoDetallePedido Tipo, const QString& IdPedido, const QString& NombreRed) {
  TListaTrabajo lista;
  try {
    lista = ArmarDetallePedido(Tipo, IdPedido);
  } catch (const std::exception& e) {
    EscribirLogTiempo(QString::fromUtf8(e.what()));
  }
  // An order that is gone leaves nothing to print: no empty job reaches the printer.
  if (lista.isEmpty()) {
    EscribirLogTiempo(QStringLiteral("Sin pedido para imprimir: ") + IdPedido);
    return TRutaImpresion::Ninguna;
  }
  return Enviar(lista, NombreRed);
}
}  // namespace

TRutaImpresion ImprimirDetalleEnvio(const QString& IdPedido) {
  // Looks only at the printer name; TipoImpresion and UsarImpresoraPOS, which gate the order
  // ticket, are not consulted for deliveries.
  if (Impresora == rsninguna) return TRutaImpresion::Ninguna;
  return Imprimir(TTipoDetallePedido::Envio, IdPedido, QStringLiteral("Comprobante delivery"));
}

TRutaImpresion ImprimirDetallePedido(const QString& IdPedido) {
  if (!ImprimeDetallePedido()) return TRutaImpresion::Ninguna;
  return Imprimir(TTipoDetallePedido::Pedido, IdPedido, QStringLiteral("Comprobante de pedido"));
}
