// The LAN client's order and clear requests to the master terminal, the checks of its replies,
// and what a counter send prints afterwards.
#include "orders/uclientepedidoslan.h"

#include "checkout/uimpresioncobro.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_impresion.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "orders/umesa_actual.h"
#include "orders/upedidos_interno.h"
#include "orders/upedidos_venta.h"
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "printing/ucomprobanteescpos.h"
#include "printing/ucomprobantetspl.h"
#include "sale/uventaencurso.h"
#include "settings/uconfig_logica.h"
#include "settings/variables_configuracion.h"

namespace {

// The order route's refusals: the text the reply holds, and the message the operator reads.
struct TRechazoPedido {
  const char* Error;
  const char* Mensaje;
};
// Error is compared exactly, capitals and final dot included, with what the master replies.
// Changing one here stops that refusal from being recognised, and the operator gets the raw reason
// or a bare HTTP status instead of Mensaje.
constexpr TRechazoPedido kRechazos[] = {
    {"no se puede actualizar el registro local", "No se puede actualizar el registro local."},
    {"Cantidad menor de un producto que en el pedido original.",
     "Cantidad menor de un producto que en el pedido original. Cambie al mostrador y vuelva a cargar la mesa."},
    {"Faltante de items del pedido original.",
     "Faltante de items del pedido original. Cambie al mostrador y vuelva a cargar la mesa."},
};

QString Texto(const char* t) { return QString::fromUtf8(t); }

// A send may block the till: the master gets 5 s to accept the connection and 30 s in all.
constexpr int kTiempoConexionMs = 5000;
constexpr int kTiempoTotalMs = 30000;

// Hands back the reply whatever its status. Judging it is left to the caller:
// RevisarRespuestaMaestroLAN for an order, RevisarEstado for a clear request.
TRespuestaHttp PostAlMaestro(const QString& Ruta, const QByteArray& Cuerpo) {
  TPeticionHttp p;
  p.Metodo = "POST";
  p.Url = TClientePedidosLAN::UrlMaestro(Ruta);
  p.Cabeceras = {{"Content-Type", "application/json"}};
  p.Cuerpo = Cuerpo;
  p.TiempoConexionMs = kTiempoConexionMs;
  p.TiempoTotalMs = kTiempoTotalMs;
  return THttpCliente().Enviar(p);
}

// Both senders call it inside their try block, so the missing code reaches the operator the same
// way as a network failure.
void ExigirCodigoLAN() {
  if (ServicioLANCodigo.isEmpty()) throw Excepcion(Texto(kErrorLANSinCodigo));
}

// The status of a reply of the master; raises the reason of a refusal.
void RevisarEstado(int Codigo) {
  if (Codigo >= 200 && Codigo < 300) return;
  if (Codigo == 401) throw Excepcion(Texto(kErrorLANRechazado));
  throw Excepcion(QStringLiteral("Respuesta HTTP ") + QString::number(Codigo));
}

// The current row's text of a column, or empty when the table has no current row.
std::optional<QString> IdActual(TMemTable& T) {
  // No row and a row with an empty id are different results: MensajePedido leaves the member out
  // for the first and writes an empty text for the second.
  if (!T.Active() || T.IsEmpty()) return std::nullopt;
  return T.FieldByName(QStringLiteral("id")).AsString();
}

void Cadena(TEscritorJson& J, const char* Clave, const QString& Valor) { J.Clave(QString::fromLatin1(Clave)).Texto(Valor); }
void Numero(TEscritorJson& J, const char* Clave, double Valor) { J.Clave(QString::fromLatin1(Clave)).Double(Valor); }
void Entero(TEscritorJson& J, const char* Clave, qint64 Valor) { J.Clave(QString::fromLatin1(Clave)).Entero(Valor); }
// Amounts are written from their four-decimal text instead of passing through a double as Numero
// does, so binary rounding cannot alter them.
void Importe(TEscritorJson& J, const char* Clave, Currency Valor) {
  J.Clave(QString::fromLatin1(Clave)).NumeroExacto(Valor.ATexto(4));
}

}  // namespace

// The known refusals are looked for before the status. A 500 whose body is {"error": "Faltante de
// items del pedido original."} thus raises the full advice to the operator, where checking the
// status first would leave just "Respuesta HTTP 500".
void RevisarRespuestaMaestroLAN(int Codigo, const QByteArray& Cuerpo) {
  const QString texto = QString::fromUtf8(Cuerpo);
  // A refusal counts wherever its object stands in the reply, written with or without the blank.
  for (const TRechazoPedido& r : kRechazos)
    for (const char* inicio : {"{\"error\": \"", "{\"error\":\""})
      if (texto.contains(QString::fromLatin1(inicio) + Texto(r.Error) + QStringLiteral("\"}")))
        throw Excepcion(Texto(r.Mensaje));
  RevisarEstado(Codigo);
  TJsonDocumento d;
  // After a 2xx status, a body that is empty, not JSON or not an object counts as accepted.
  if (!JsonParsear(Cuerpo, d) || !d.IsObject()) return;
  const TJsonValor* error = JsonMiembro(d, "error");
  if (!error) return;
  // The presence of the member is what makes the reply a failure, so a value that is not a string
  // is turned into text and raised as well.
  const QString motivo = error->IsString() ? QString::fromUtf8(error->GetString(), int(error->GetStringLength()))
                                           : JsonValorComoTexto(*error);
  // Catches what the text search above misses. That search needs the closing brace right after the
  // message, so an object with a second member after "error" is recognised here.
  for (const TRechazoPedido& r : kRechazos)
    if (motivo == Texto(r.Error)) throw Excepcion(Texto(r.Mensaje));
  throw Excepcion(motivo);
}

TClientePedidosLAN::TClientePedidosLAN(TMesaActual& Mesas) : m_mesas(Mesas) {}

QString TClientePedidosLAN::UrlMaestro(const QString& Ruta) {
  const QString direccion = IPMostrova.trimmed();
  // "host:port" names its port; a bare host (or a bracketed IPv6 address) takes 8000.
  const bool conPuerto = direccion.contains(QLatin1Char(':')) &&
                         (!direccion.startsWith(QLatin1Char('[')) || direccion.contains(QStringLiteral("]:")));
  // "caja" becomes "caja:8000", while "caja:9000" stays as it is. Colons inside brackets do not
  // count as a port; there the sign is "]:".
  return QStringLiteral("http://") + direccion + (conPuerto ? QString() : QStringLiteral(":8000")) + QLatin1Char('/') + Ruta;
}

void TClientePedidosLAN::OlvidarIds() {
  m_idPedido.clear();
  // -1 stands for no table, because 0 is already the counter.
  m_mesaPedido = -1;
}

// Building the message has side effects: it may draw m_idPedido and write item ids into the sale
// lines, and it leaves the cursor of tblRenglones at the end.
QByteArray TClientePedidosLAN::MensajePedido(int Mesa) {
  TVentaEnCurso& v = m_mesas.Venta;
  TMemTable& R = v.tblRenglones;
  // The order id is drawn once per pending send of this table.
  if (m_idPedido.isEmpty() || m_mesaPedido != Mesa) {
    // Also drawn again when the table differs. If a send for table 4 failed and table 5 is sent
    // next, table 5 must not go out under the order id of table 4.
    m_idPedido = CrearGUID();
    m_mesaPedido = Mesa;
  }
  // Read once, so the order and its items carry the same time.
  const QString ahora = pedidos_interno::AhoraISO();
  const bool mesa = Mesa != 0;
  TEscritorJson j;
  j.IniciarObjeto();
  Cadena(j, "param_codigo", ServicioLANCodigo);
  Cadena(j, "param_idvendedor", ServicioLANId);
  j.Clave(QStringLiteral("pedido")).IniciarObjeto();
  Cadena(j, "id", m_idPedido);
  Cadena(j, "idempresa", idEmpresa);
  if (const auto cliente = IdActual(v.Clientes)) Cadena(j, "idcliente", *cliente);
  // The table travels as text here, but as a number in MensajeLimpiarMesa.
  Cadena(j, "imesa", QString::number(Mesa));
  Cadena(j, "fcarga", ahora);
  Importe(j, "rtotneto", v.TotalNeto);
  Importe(j, "rtotdescuento", v.TotalDescuentos);
  Importe(j, "rtotimpuestos", v.TotalImpuestos);
  Importe(j, "rtotbruto", v.TotalVenta);
  if (const auto vendedor = IdActual(v.Vendedores)) Cadena(j, "idvendedor", *vendedor);
  Cadena(j, "scondventa", QStringLiteral("CDO"));
  Cadena(j, "scondpago", QStringLiteral("EFE"));
  Cadena(j, "banulado", QStringLiteral("F"));
  Entero(j, "itipo", mesa ? 1 : 0);
  // State 7 goes out when the bill is being asked for now or was asked for before, and just for a
  // table. A counter sale has itipo 0 and iestado 0 whatever these flags say.
  const bool cuentaPedida = m_mesas.CerrandoMesaLAN || m_mesas.Pedidos.MesaLANConCuentaPedida;
  Entero(j, "iestado", mesa && cuentaPedida ? 7 : 0);
  Entero(j, "iorigen", 2);
  Cadena(j, "soperadormodificacion", UsuarioLogin);
  Cadena(j, "fmodificacion", ahora);
  if (!v.LeyendaImpresion.isEmpty()) {
    // An empty quantity counts as one: the legend "Sin sal" is sent as "LEYENDA=1 X Sin sal".
    const QString cantidad = v.CantidadLeyendaImpresion.isEmpty() ? QStringLiteral("1") : v.CantidadLeyendaImpresion;
    Cadena(j, "sobservacion", QStringLiteral("LEYENDA=") + cantidad + QStringLiteral(" X ") + v.LeyendaImpresion);
  }
  j.TerminarObjeto();
  j.Clave(QStringLiteral("items")).IniciarArreglo();
  // A closed line table still yields an "items" member, as an empty array.
  if (R.Active()) {
    const QString operador = ObtenerUsuarioSinRealm(UsuarioLogin);
    auto texto = [&R](const char* c) { return R.FieldByName(QString::fromLatin1(c)).AsString(); };
    auto numero = [&R](const char* c) { return R.FieldByName(QString::fromLatin1(c)).AsFloat(); };
    for (R.First(); !R.Eof(); R.Next()) {
      // A line without the master's item id gets one now, kept in the line for a second send.
      QString idItem = texto("__idObject");
      if (idItem.isEmpty()) {
        idItem = CrearGUID();
        R.Edit();
        R.FieldByName(QStringLiteral("__idObject")).SetValue(idItem);
        R.Post();
      }
      j.IniciarObjeto();
      Cadena(j, "id", idItem);
      Cadena(j, "idpedido", m_idPedido);
      Cadena(j, "idempresa", idEmpresa);
      Entero(j, "idnumlinea", R.FieldByName(QStringLiteral("idRenglon")).AsInteger());
      Cadena(j, "idproducto", texto("idProducto"));
      Cadena(j, "scodproducto", texto("sCodProducto"));
      Cadena(j, "stipoproducto", texto("sTipoProducto"));
      Cadena(j, "snombre", texto("sNombre"));
      Cadena(j, "sconcepto", QString());
      Entero(j, "iestado", 4);
      Cadena(j, "fcarga", ahora);
      // Each pair is the JSON key and the sale line column it is read from. A new numeric column
      // needs just another pair here.
      const std::pair<const char*, const char*> numeros[] = {
          {"rcantidad", "rCantidad"},   {"rpreciou", "rPrecioU"}, {"rneto", "rNeto"},
          {"rdescuentos", "rDescuentos"}, {"rimpuestos", "rImpuestos"}, {"rporciva", "rPorcIVA"},
          {"rporcdgr", "rPorcDGR"},     {"rtotal", "rTotal"},     {"rcostou", "rCostoU"}};
      for (const auto& [clave, columna] : numeros) Numero(j, clave, numero(columna));
      Cadena(j, "idfamilia", QString());
      Cadena(j, "soperadorcreacion", operador);
      Cadena(j, "fcreacion", ahora);
      Cadena(j, "soperadormodificacion", QString());
      Cadena(j, "fmodificacion", QString());
      Cadena(j, "insertedon", ahora);
      Cadena(j, "updatedon", QString());
      Cadena(j, "deletedon", QString());
      j.TerminarObjeto();
    }
  }
  j.TerminarArreglo();
  j.TerminarObjeto();
  return j.Resultado();
}

QByteArray TClientePedidosLAN::MensajeLimpiarMesa(int Mesa) {
  TEscritorJson j;
  j.IniciarObjeto();
  Cadena(j, "param_codigo", ServicioLANCodigo);
  Cadena(j, "param_idvendedor", ServicioLANId);
  Entero(j, "imesa", Mesa);
  j.TerminarObjeto();
  return j.Resultado();
}

// Building, posting and checking share one try block, so a failure in any of them is logged and
// raised again with the same prefix. The ids are not forgotten here, which lets a second send name
// the same order.
void TClientePedidosLAN::EnviarPedido(int Mesa) {
  try {
    ExigirCodigoLAN();
    // Built before the connection is tried, so new item ids are already in the lines if the post
    // fails.
    const QByteArray cuerpo = MensajePedido(Mesa);
    EscribirLog(QStringLiteral("Pedido en LAN de la mesa ") + QString::number(Mesa) + QStringLiteral(" a ") + IPMostrova);
    const TRespuestaHttp r = PostAlMaestro(QStringLiteral("pedidosmesas"), cuerpo);
    RevisarRespuestaMaestroLAN(r.Codigo, r.Cuerpo);
  } catch (const std::exception& e) {
    const QString motivo = MensajeDe(e);
    EscribirLog(QString::fromUtf8(kPrefijoErrorEnvioLAN) + motivo);
    throw Excepcion(QString::fromUtf8(kPrefijoErrorEnvioLAN) + motivo);
  }
}

void TClientePedidosLAN::EnviarPedidoALAN() {
  const int mesa = m_mesas.Venta.NumeroMesaActual;
  if (mesa != 0) EnviarMesaALAN(mesa);
  else EnviarVentaMostradorALAN();
  // Reached only when the send returned normally. After an exception the sale stays marked as it
  // was and can be sent again.
  m_mesas.Venta.PedidoLANPendiente = false;
  m_mesas.UltimoEnvioLAN = Ahora();
}

void TClientePedidosLAN::EnviarMesaALAN(int Mesa) {
  EnviarPedido(Mesa);
  // A bill request's pre-bill needs the lines the send is about to clear.
  if (m_mesas.CerrandoMesaLAN) m_mesas.ImprimirPrecuentaLAN(Mesa);
  m_mesas.Venta.NumeroMesaActual = 0;
  // Without this, the next order for the same table would go out under the id of the one just
  // stored.
  OlvidarIds();
  (void)m_mesas.Ventana().LimpiarVenta(false);
}

void TClientePedidosLAN::EnviarVentaMostradorALAN() {
  EnviarPedido(0);
  // The master holds the order now; a print that cannot start keeps the sale (and its ids) on
  // screen.
  ImprimirDocumentoMostrador();
  // Runs after the document, so a document that raises also stops the kitchen order. A
  // std::exception while printing the kitchen order is shown and not raised, and the sale is still
  // cleared.
  ImprimirComandaMostrador();
  OlvidarIds();
  (void)m_mesas.Ventana().LimpiarVenta(false);
}

void TClientePedidosLAN::ImprimirDocumentoMostrador() {
  if (TipoImpresion != 1 || !UsarImpresoraPOS) return;
  TVentaEnCurso& v = m_mesas.Venta;
  // A count of zero or less prints nothing, and the send goes on to the kitchen order.
  for (int copia = 0; copia < CantidadDeCopias; ++copia) {
    // Tested before each copy, not once. If it raises at the second copy, the first has already
    // gone to the printer and the sale stays on screen.
    if (ImpresionEnCurso) throw Excepcion(kYaSeEstaImprimiendo);
    if (ProtocoloImpresoraPOS == QStringLiteral("TSPL")) {
      // This branch passes just the lines, the document type and the total. Customer, vendors, net
      // total and legend go to the ESC/POS printout alone, so a new field may have to be added in
      // both branches.
      TArgumentosComprobanteTSPL a;
      a.Renglones = &v.tblRenglones;
      a.TipoComprobante = QStringLiteral("PSP");
      a.Total = v.TotalVenta.ADouble();
      ImprimirComprobanteTSPL(a, Impresora);
    } else {
      TArgumentosComprobanteESCPOS a;
      a.Renglones = &v.tblRenglones;
      a.Clientes = &v.Clientes;
      a.Vendedores = &v.Vendedores;
      a.TipoComprobante = QStringLiteral("PSP");
      a.NombreCliente = v.NombreClienteUnaVenta;
      a.DomicilioCliente = v.DomicilioClienteUnaVenta;
      a.TotalNeto = v.TotalNeto.ADouble();
      a.Total = v.TotalVenta.ADouble();
      a.LeyendaImpresion = v.LeyendaImpresion;
      a.CantidadLeyendaImpresion = v.CantidadLeyendaImpresion;
      ImprimirComprobanteESCPOS(a, Impresora);
    }
  }
}

void TClientePedidosLAN::ImprimirComandaMostrador() {
  if (!UsarImpresoraPOSComanda || !ImprimirComandaAlCerrarTicket) return;
  IVentanaMesas& w = m_mesas.Ventana();
  w.MostrarInfo(Texto(kImprimiendoComandaLAN));
  try {
    w.ImprimirComandaVenta(ImpresoraPOSComanda);
  } catch (const std::exception& e) {
    (void)MensajeModal(QStringLiteral("Error"), Texto(kErrorImprimirComanda) + QLatin1Char('\n') + MensajeDe(e),
                       TTipoMensaje::Error);
  }
  // Placed after the try block so the progress text is removed whether the print worked or raised
  // a std::exception.
  w.MostrarInfo(QString());
}

void TClientePedidosLAN::LimpiarMesaEnLAN(int Mesa) {
  try {
    ExigirCodigoLAN();
    EscribirLog(QStringLiteral("Limpiar mesa en LAN ") + QString::number(Mesa) + QStringLiteral(" en ") + IPMostrova);
    const TRespuestaHttp r = PostAlMaestro(QStringLiteral("limpiarmesa"), MensajeLimpiarMesa(Mesa));
    // The status alone decides here; unlike for an order, the body is not examined.
    RevisarEstado(r.Codigo);
  } catch (const std::exception& e) {
    const QString motivo = MensajeDe(e);
    // Nothing is raised again from here: the caller goes on with its own work, and the log and the
    // message box are the traces of the failure.
    EscribirLog(QStringLiteral("LimpiarMesaEnLAN: ") + motivo);
    (void)MensajeModal(kTituloAplicacion, motivo, TTipoMensaje::Informacion, TJuegoBotones::Ok);
  } catch (...) {
    (void)MensajeModal(kTituloAplicacion, QStringLiteral("Error desconocido al limpiar la mesa en LAN"),
                       TTipoMensaje::Informacion, TJuegoBotones::Ok);
  }
}
