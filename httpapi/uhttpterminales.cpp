// The upload routes of other terminals.
#include "httpapi/uhttpterminales.h"
#include "httpapi/uinstalar_httpapi.h"

#include "data/fechahora.h"
#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "data/globales_estructuras.h"
#include "data/globales_esquema.h"
#include "data/globales_filas.h"
#include "data/globales_fiscal.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "httpapi/uhttpautenticacion.h"
#include "httpapi/uhttpfilasrecibidas.h"
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttpservidor.h"
#include "platform/excepcion.h"
#include "settings/udatosempresa.h"
#include "platform/memtable.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <exception>

namespace {

// SubirFila sends this with status 200, so the sender learns of the failed write from the body.
const QString kNoSePuedeActualizar = QStringLiteral("{\"error\": \"no se puede actualizar el registro local\"}");

// A body that is not the JSON a route needs: answered 400 with its text.
struct TCuerpoNoValido : Excepcion {
  using Excepcion::Excepcion;
};

// The waiter's (or the LAN) pair of the body, or with SoloLan the LAN pair alone; the two keys
// are then taken out of it.
bool VendedorAdmitido(TJsonDocumento& d, bool SoloLan = false) {
  if (!d.IsObject()) return false;
  const QString id = ObtenerTextoJSON(d, QStringLiteral("param_idvendedor"), QString());
  const QString codigo = ObtenerTextoJSON(d, QStringLiteral("param_codigo"), QString());
  if (!(SoloLan ? ValidarParLan(id, codigo) : ValidarVendedorApp(id, codigo))) return false;
  // EraseMember keeps the order of the other members (RemoveMember would move the last one).
  d.EraseMember("param_idvendedor");
  // Both keys must be gone before a row is filled from the document, because they identify the
  // caller and are not columns.
  d.EraseMember("param_codigo");
  return true;
}

QString CadenaJSON(const QString& Texto) {
  TEscritorJson j;
  j.Texto(Texto);
  return QString::fromUtf8(j.Resultado());
}

// A new working row of Tabla for the posted object: the stored row of the same id first, so an
// update changes only the columns the post names (and the fixed values). True when it exists.
bool NuevaFila(TMemTable& Fila, const QString& Tabla, const TJsonValor& Objeto) {
  // Leaves the row open for changes, in Append for a new one and in Edit for a stored one, so the
  // caller fills it and must Post it.
  CreaEstructuraEnDataSet(Tabla, Fila);
  Fila.Open();
  Fila.Append();
  const QString id = ObtenerTextoJSON(Objeto, QStringLiteral("id"), QString());
  if (!id.isEmpty() && FijarSiExiste(Fila, QStringLiteral("id"), id)) {
    // The row is posted with just its id before ActualizarRegistroDesdeFS brings in the stored
    // columns, then reopened so the caller can lay the posted ones over them.
    Fila.Post();
    QString error;
    ActualizarRegistroDesdeFS(Tabla, id, Fila, error);
    Fila.Edit();
    return ExisteRegistroLocal(Tabla, QStringLiteral("id"), id);
  }
  return false;
}

// How SubirFila answers an exception: Respuesta and Excepcion log it and reply 200 with an error
// text, the second adding the field; SinRespuesta replies 400 to an unusable body and rethrows the
// rest to its caller.
enum class TFalloFila { Respuesta, Excepcion, SinRespuesta };

struct TRutaFila {
  QString Tabla;
  // Holds CriticalSectionPedidos from the caller check to the write.
  bool Bloqueo = false;
  TLecturaColumna Lectura = TLecturaColumna::FlotantesEstrictos;
  TFalloFila Fallo = TFalloFila::SinRespuesta;
  // Runs after the posted columns are in the row, so its values win over the sender's; an
  // exception here stops the write.
  std::function<void(TMemTable&)> Fijos;
  // Runs on the way out, with the lock released; a refused caller or an exception skips it.
  std::function<void(const TEntregaHttp&)> Entrega;
  // Cash and stock movements come from the shop's other points of sale only, never a waiter.
  bool SoloParLan = false;
};

QString RespuestaExcepcionVentasItems(const QString& Mensaje, const QString& Campo) {
  return QStringLiteral("{\"error\": \"no se puede actualizar el registro local\", \"exception\": ") + CadenaJSON(Mensaje) +
         QStringLiteral(", \"field\" : ") + CadenaJSON(Campo) + QLatin1Char('}');
}

// Turns a posted object into one stored row: parse, check the caller, load the stored row if there
// is one, lay the posted columns and then Fijos over it, write, and hand over to the main thread.
// A success answers with the posted body unchanged.
TRespuestaRuta SubirFila(const TSolicitudHttp& Solicitud, const TRutaFila& r) {
  const QString& Cuerpo = Solicitud.Cuerpo;
  TJsonDocumento d;
  TRespuestaRuta rechazo;
  if (!ParsearCuerpoHTTP(Cuerpo, d, rechazo)) return rechazo;
  QString respuesta;
  bool admitido = false;
  bool entregar = false;
  QString campo;
  {
    // A QMutexLocker over a null mutex does nothing, so routes without Bloqueo run unlocked.
    QMutexLocker bloqueo(r.Bloqueo ? &CriticalSectionPedidos : nullptr);
    try {
      admitido = VendedorAdmitido(d, r.SoloParLan);
      if (!admitido) return {401, kRespuestaNoAutorizado};
      TMemTable fila;
      const bool existe = NuevaFila(fila, r.Tabla, d);
      // A changed row waits for upload again, unless the sender stamped it itself.
      if (existe) FijarSiExiste(fila, QStringLiteral("updatedon"), QVariant());
      // A failure while filling is put down to the body, not the database; the wrapper type lets
      // the SinRespuesta case below tell them apart.
      try {
        LlenarFilaRecibida(fila, d, r.Lectura, {}, &campo);
      } catch (const std::exception& e) {
        throw TCuerpoNoValido(MensajeDe(e));
      }
      if (r.Fijos) r.Fijos(fila);
      fila.Post();
      QString error;
      if (ActualizarInsertarRegistroLocal(r.Tabla, QStringLiteral("id"), fila, error)) {
        respuesta = Cuerpo;
      } else {
        EscribirLogTiempo(QStringLiteral("No se puede actualizar ") + r.Tabla + QStringLiteral(": ") + error);
        respuesta = kNoSePuedeActualizar;
      }
      entregar = true;
    } catch (const std::exception& e) {
      switch (r.Fallo) {
        case TFalloFila::Respuesta:
          EscribirLogTiempo(QStringLiteral("Error en ") + r.Tabla + QStringLiteral(": ") + MensajeDe(e));
          respuesta = RespuestaErrorHTTP(MensajeDe(e));
          break;
        case TFalloFila::Excepcion:
          EscribirLogTiempo(QStringLiteral("Error en ") + r.Tabla + QStringLiteral(": ") + MensajeDe(e));
          respuesta = RespuestaExcepcionVentasItems(MensajeDe(e), campo);
          break;
        case TFalloFila::SinRespuesta:
          if (dynamic_cast<const TCuerpoNoValido*>(&e)) return {400, RespuestaErrorHTTP(MensajeDe(e))};
          throw;
      }
    }
  }
  // Outside the locked block: waiting for the main thread with CriticalSectionPedidos held could
  // deadlock if that thread wanted the lock.
  if (entregar && r.Entrega) r.Entrega(Solicitud.Entrega);
  return {200, respuesta};
}

// --- "pospedidos" ---------------------------------------------------------------------------

QString GUIDLibre(const QSet<QString>& Usados) {
  for (;;) {
    const QString g = CrearGUID();
    // Usados holds the ids given to earlier items of the same order, which the query cannot see
    // because the batch is not written yet.
    if (Usados.contains(g)) continue;
    QString existe;
    ObtenerValorTablaDesdeFS(QStringLiteral("id"), QStringLiteral("PedidosItems"),
                             QStringLiteral("id = ") + QuotedStr(g) + QStringLiteral(" AND DeletedOn IS NULL"), existe);
    if (existe.isEmpty()) return g;
  }
}

// The product of this catalogue an item of another point of sale names by its code: the one of
// that code, else the first active product of type "U".
void CopiarProducto(TMemTable& Item) {
  // Needs sCodProducto already in the row, so it is called after the fill. With neither a product
  // of that code nor an active "U" one, it returns and the row keeps the values it was posted
  // with.
  const QString codigo = ValorDeColumna(Item, QStringLiteral("sCodProducto")).toString();
  QString id;
  ObtenerValorTablaDesdeFS(QStringLiteral("id"), QStringLiteral("Productos"), QStringLiteral("sCodProducto = ") + QuotedStr(codigo), id);
  if (id.isEmpty())
    ObtenerValorTablaDesdeFS(QStringLiteral("id"), QStringLiteral("Productos"),
                             QStringLiteral("sTipoProducto = 'U' AND bActivo = 'T' AND DeletedOn IS NULL"), id);
  if (id.isEmpty()) return;
  const QString donde = QStringLiteral("id = ") + QuotedStr(id);
  QString tipo, familia;
  ObtenerValorTablaDesdeFS(QStringLiteral("sTipoProducto"), QStringLiteral("Productos"), donde, tipo);
  ObtenerValorTablaDesdeFS(QStringLiteral("idFamilia"), QStringLiteral("Productos"), donde, familia);
  // The type, tax rates and family come from this catalogue too and replace the sender's, so that
  // they agree with the idProducto set here.
  FijarSiExiste(Item, QStringLiteral("idProducto"), id);
  FijarSiExiste(Item, QStringLiteral("sTipoProducto"), tipo);
  FijarSiExiste(Item, QStringLiteral("rPorcIVA"), ObtenerValorTablaRealDesdeFS(QStringLiteral("rPorcIVA"), QStringLiteral("Productos"), donde));
  FijarSiExiste(Item, QStringLiteral("rPorcDGR"), ObtenerValorTablaRealDesdeFS(QStringLiteral("rPorcDGR"), QStringLiteral("Productos"), donde));
  FijarSiExiste(Item, QStringLiteral("idFamilia"), familia);
}

// --- The sale routines on the main thread -----------------------------------------------------

QMutex g_mutexVentas;
TVentaEnMainHTTP g_imprimir;
TVentaEnMainHTTP g_impresionVentas;

// Runs a sale routine on the main thread and returns its text; with no routine installed the
// answer is kVentasDesdeRedNoDisponible.
QString VentaEnMain(const TSolicitudHttp& Solicitud, const TVentaEnMainHTTP& Hook, const char* Nombre) {
  TVentaEnMainHTTP rutina;
  {
    QMutexLocker l(&g_mutexVentas);
    // Copied under the lock and run without it: holding it during the wait would block an
    // installer called from the main thread, and both would stall.
    rutina = Hook;
  }
  QString respuesta = Solicitud.Cuerpo;
  const bool corrio =
      EnHiloPrincipalHasta([&] { respuesta = rutina ? rutina(Solicitud.Cuerpo) : kVentasDesdeRedNoDisponible; },
                           [&] { return Solicitud.Entrega.Deteniendo(); }, QString::fromLatin1(Nombre));
  (void)corrio;  // a call given up because the server stops leaves the body, and is logged
  return respuesta;
}

}  // namespace

// Stores an order sent by another terminal; iOrigen becomes 1 whatever was posted.
TRespuestaRuta EndpointPedidosWeb(TSolicitudHttp& Solicitud) {
  TRutaFila r{QStringLiteral("Pedidos"),
              true,
              TLecturaColumna::FlotantesSinValor,
              TFalloFila::Respuesta,
              [](TMemTable& f) { FijarSiExiste(f, QStringLiteral("iOrigen"), qint64(1)); },
              [](const TEntregaHttp& e) {
                e.RepintarMesasEnMain();
                e.RepintarMesasPorPedidoEnMain();
                e.AvisarNuevoPedidoEnMain();
              }};
  return SubirFila(Solicitud, r);
}

// Takes the same lock as the order routes, since EndpointPosPedidos writes orders and items
// together; nothing is fixed over the posted columns.
TRespuestaRuta EndpointPedidosItems(TSolicitudHttp& Solicitud) {
  TRutaFila r{QStringLiteral("PedidosItems"), true, TLecturaColumna::FlotantesEstrictos,
              TFalloFila::Respuesta,          {},   [](const TEntregaHttp& e) { e.RepintarMesasPorPedidoEnMain(); }};
  return SubirFila(Solicitud, r);
}

// Needs the sale to be stored first, because the item takes its idNumDoc from it; without it the
// item is not written. The item also gets this program's idPV, whatever was posted.
TRespuestaRuta EndpointVentasItems(TSolicitudHttp& Solicitud) {
  TRutaFila r{QStringLiteral("VentasItems"), false, TLecturaColumna::FlotantesEstrictos, TFalloFila::Excepcion,
              [](TMemTable& f) {
                FijarSiExiste(f, QStringLiteral("idPV"), qint64(idPV));
                const QString venta = ValorDeColumna(f, QStringLiteral("idVenta")).toString();
                QString numero;
                ObtenerValorTablaDesdeFS(QStringLiteral("idNumDoc"), QStringLiteral("Ventas"),
                                         QStringLiteral("id = ") + QuotedStr(venta), numero);
                if (numero.isEmpty())
                  throw Excepcion(QStringLiteral("No se encuentra la venta ") + venta + QStringLiteral(" para tomar su idNumDoc"));
                FijarSiExiste(f, QStringLiteral("idNumDoc"), numero.toLongLong());
              },
              {}};
  return SubirFila(Solicitud, r);
}

// The last true is SoloParLan, so a waiter's pair gets 401; with SinRespuesta a failed fill gives
// 400 and other exceptions reach the caller.
TRespuestaRuta EndpointMovStock(TSolicitudHttp& Solicitud) {
  return SubirFila(
      Solicitud,
      TRutaFila{
          QStringLiteral("MovStock"), false, TLecturaColumna::FlotantesEstrictos, TFalloFila::SinRespuesta, {}, {}, true});
}

TRespuestaRuta EndpointMovCaja(TSolicitudHttp& Solicitud) {
  return SubirFila(
      Solicitud,
      TRutaFila{
          QStringLiteral("MovCaja"), false, TLecturaColumna::FlotantesEstrictos, TFalloFila::SinRespuesta, {}, {}, true});
}

// Stores a whole order, header and items, as one batch. An id already stored is left as it is and
// answered 200 with an empty body, so sending an order again does not duplicate it. The outcome is
// gathered under the lock in Estado, respuesta, avisar and fallo, and acted on after it is
// released.
TRespuestaRuta EndpointPosPedidos(TSolicitudHttp& Solicitud) {
  TJsonDocumento d;
  TRespuestaRuta rechazo;
  if (!ParsearCuerpoHTTP(Solicitud.Cuerpo, d, rechazo)) return rechazo;
  QString respuesta;
  int Estado = 200;
  bool avisar = false;
  bool delivery = false;
  std::exception_ptr fallo;
  {
    // The lock spans the search for the id and the insert; otherwise two copies of one order
    // arriving together could both find it missing.
    QMutexLocker bloqueo(&CriticalSectionPedidos);
    try {
      if (!VendedorAdmitido(d)) {
        Estado = 401;
        respuesta = kRespuestaNoAutorizado;
      } else {
        const TJsonValor* pedido = JsonMiembro(d, "pedido");
        const TJsonValor* items = JsonMiembro(d, "items");
        if (!pedido || !pedido->IsObject() || !items || !items->IsArray())
          throw TCuerpoNoValido(QStringLiteral("Se esperaban \"pedido\" (objeto) e \"items\" (arreglo)"));
        const QString id = ObtenerTextoJSON(*pedido, QStringLiteral("id"), QString());
        if (id.isEmpty()) throw TCuerpoNoValido(QStringLiteral("Falta el id del pedido"));
        QString existente;
        ObtenerValorTablaDesdeFS(QStringLiteral("id"), QStringLiteral("Pedidos"),
                                 QStringLiteral("id = ") + QuotedStr(id) + QStringLiteral(" AND DeletedOn IS NULL"), existente);
        if (existente.isEmpty()) {
          // One time for the order and its items, so their fCarga values match.
          const QString ahora = FechaAISOUTC(AhoraFH());
          TLoteSentencias lote;
          TMemTable p, i;
          CreaEstructuraEnDataSet(QStringLiteral("Pedidos"), p);
          p.Open();
          p.Append();
          try {
            LlenarFilaRecibida(p, *pedido, TLecturaColumna::FlotantesSinValor);
          } catch (const std::exception& e) {
            throw TCuerpoNoValido(MensajeDe(e));
          }
          // From here the posted values are overridden: origin, company, times and customer are
          // decided on this side.
          FijarSiExiste(p, QStringLiteral("iOrigen"), qint64(1));
          FijarSiExiste(p, QStringLiteral("idEmpresa"), idEmpresa);
          FijarSiExiste(p, QStringLiteral("fCarga"), ahora);
          FijarSiExiste(p, QStringLiteral("fModificacion"), ahora);
          FijarSiExiste(p, QStringLiteral("idCliente"), IdClienteGenerico());
          delivery = ValorDeColumna(p, QStringLiteral("iTipo")).toLongLong() == 2;
          p.Post();
          lote.AgregarRegistro(QStringLiteral("Pedidos"), QStringLiteral("id"), p);

          CreaEstructuraEnDataSet(QStringLiteral("PedidosItems"), i);
          i.Open();
          QSet<QString> usados;
          for (const TJsonValor& e : items->GetArray()) {
            // The id posted with an item is replaced, after the fill, by this new one, and its
            // idPedido by the order's id.
            const QString guid = GUIDLibre(usados);
            usados.insert(guid);
            i.Append();
            try {
              LlenarFilaRecibida(i, e, TLecturaColumna::FlotantesSinValor);
            } catch (const std::exception& ex) {
              throw TCuerpoNoValido(MensajeDe(ex));
            }
            FijarSiExiste(i, QStringLiteral("id"), guid);
            FijarSiExiste(i, QStringLiteral("idPedido"), id);
            FijarSiExiste(i, QStringLiteral("idEmpresa"), idEmpresa);
            CopiarProducto(i);
            FijarSiExiste(i, QStringLiteral("fCarga"), ahora);
            i.Post();
            lote.AgregarRegistro(QStringLiteral("PedidosItems"), QStringLiteral("id"), i, QStringLiteral("No se puede Agregar PedidoItem: "));
          }
          QString error;
          int fallida = -1;
          // The order went into the batch before its items, so fallida at 0 or the initial -1 is
          // answered as the order's failure, with status 200; 1 or more is taken as an item's and
          // throws, to be rethrown at the end.
          if (lote.Ejecutar(QStringLiteral("Pedidos"), error, &fallida)) {
            respuesta = QStringLiteral("OK: ingresado pedido ") + id;
            avisar = true;
          } else if (fallida <= 0) {
            respuesta = QStringLiteral("Error: no se puede actualizar el registro local de pedido ") + id;
          } else {
            throw Excepcion(error);
          }
        }
      }
    } catch (const TCuerpoNoValido& e) {
      Estado = 400;
      respuesta = RespuestaErrorHTTP(MensajeDe(e));
    } catch (...) {
      fallo = std::current_exception();
    }
  }
  const TEntregaHttp& e = Solicitud.Entrega;
  if (avisar) {
    if (delivery) e.AvisarNuevoDeliveryEnMain();
    else e.AvisarNuevoPedidoEnMain();
  }
  // Reached after a refusal, a bad body or a failure too, so the repaint does not depend on a new
  // order.
  e.RepintarMesasEnMain();
  e.RepintarMesasPorPedidoEnMain();
  if (fallo) std::rethrow_exception(fallo);
  return {Estado, respuesta};
}

// The status is 200 whatever happened; the routine's text carries the outcome.
TRespuestaRuta EndpointImprimir(TSolicitudHttp& Solicitud) {
  return {200, VentaEnMain(Solicitud, g_imprimir, "ImprimirEnMain")};
}

TRespuestaRuta EndpointImpresionVentas(TSolicitudHttp& Solicitud) {
  return {200, VentaEnMain(Solicitud, g_impresionVentas, "ImpresionVentasEnMain")};
}

void InstalarImprimirEnMain(TVentaEnMainHTTP Rutina) {
  // A request already running keeps the copy it took; the new routine serves the next one.
  QMutexLocker l(&g_mutexVentas);
  g_imprimir = std::move(Rutina);
}

void InstalarImpresionVentasEnMain(TVentaEnMainHTTP Rutina) {
  QMutexLocker l(&g_mutexVentas);
  g_impresionVentas = std::move(Rutina);
}

void InstalarRutasTerminalesHTTP(TRutasHttp& Rutas) {
  // These row and order handlers check the pair in the body themselves, through VendedorAdmitido,
  // and two of them narrow it to the LAN pair.
  Rutas.InstalarPOST(QStringLiteral("pedidosweb"), TAccesoRuta::ParLan, EndpointPedidosWeb);
  Rutas.InstalarPOST(QStringLiteral("pedidositems"), TAccesoRuta::ParLan, EndpointPedidosItems);
  Rutas.InstalarPOST(QStringLiteral("ventasitems"), TAccesoRuta::ParLan, EndpointVentasItems);
  Rutas.InstalarPOST(QStringLiteral("movstock"), TAccesoRuta::ParLan, EndpointMovStock);
  Rutas.InstalarPOST(QStringLiteral("movcaja"), TAccesoRuta::ParLan, EndpointMovCaja);
  Rutas.InstalarPOST(QStringLiteral("pospedidos"), TAccesoRuta::ParLan, EndpointPosPedidos);
  // They print and charge the shop's sales on this till: only for a caller the dispatcher admits.
  Rutas.InstalarPOST(QStringLiteral("imprimir"), TAccesoRuta::Dispositivo, EndpointImprimir);
  Rutas.InstalarPOST(QStringLiteral("impresionventas"), TAccesoRuta::Dispositivo, EndpointImpresionVentas);
}

void DeclararGanchosTerminalesHTTP() {
  // The lambda looks at the hook when it is called, not now, so a routine installed later still
  // counts as present.
  DeclararGancho(QStringLiteral("ImprimirEnMain"), TNecesidadGancho::Requerido, [] {
    QMutexLocker l(&g_mutexVentas);
    return static_cast<bool>(g_imprimir);
  });
  DeclararGancho(QStringLiteral("ImpresionVentasEnMain"), TNecesidadGancho::Requerido, [] {
    QMutexLocker l(&g_mutexVentas);
    return static_cast<bool>(g_impresionVentas);
  });
}
