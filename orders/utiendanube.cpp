/*
 * Downloads the store's paid orders and its products over HTTP and writes them into the local
 * tables. Each thread's loop copies the access settings, and when a pass is due hands that copy to
 * Pasada, so a pass works with one set of values from start to end. An order is built in memory as
 * rows of Pedidos and PedidosItems, stored in one batch under the orders lock, then marked in the
 * store and announced. Products come page by page, and a variant is written only when something
 * differs from its local row. Failures travel as exceptions and are caught per list, order, page
 * or variant, so one bad element does not stop the rest.
 */
#include "orders/utiendanube.h"

#include "data/fechahora.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_filas.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "orders/upedidos_interno.h"
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "settings/udatosempresa.h"
#include "settings/utiendanube_http.h"
#include "settings/variables_configuracion.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QUrl>
#include <cmath>

namespace {

const QString kErrorPedidos = QStringLiteral("Exception de Orders Tienda Nube: ");
const QString kErrorProductos = QStringLiteral("Exception de Productos Tienda Nube: ");
constexpr int kPausaMs = 1000;
// The stack size in bytes: 4 * 1024 * 1024 = 4194304, set in the constructor because it takes
// effect when the thread starts.
constexpr uint kPila = 4u * 1024u * 1024u;

// Percent-encodes one piece of a path: "a/b" becomes "a%2Fb", so a value cannot add path levels or
// a query of its own.
QString Segmento(const QString& Texto) { return QString::fromLatin1(QUrl::toPercentEncoding(Texto)); }

// Relies on Base having lost its trailing slashes in CopiarAccesoTiendaNube; with Usuario "123"
// the result ends in "/v1/123", and callers append paths that begin with "/".
QString RaizTienda(const TAccesoTiendaNube& a) { return a.Base + QStringLiteral("/v1/") + Segmento(a.Usuario); }

TPeticionHttp Peticion(const TAccesoTiendaNube& a, const QByteArray& Metodo, const QString& Url) {
  return PeticionTiendaNube(a.Token, a.Aplicacion, Metodo, Url);
}

// Only a 2xx answer is a success; anything else raises with the status, never with the request.
TRespuestaHttp Enviar(const TPeticionHttp& p) {
  const TRespuestaHttp r = THttpCliente().Enviar(p);
  // Redirects count as failures here too: 204 passes, 301 raises. Callers therefore never parse
  // the body of an error answer as data.
  if (r.Codigo < 200 || r.Codigo > 299) throw Excepcion(TextoEstadoInesperado(r.Codigo));
  return r;
}

// The member at the path of keys ("name", "es"); null when any step is missing.
const TJsonValor* EnRuta(const TJsonValor& Obj, std::initializer_list<const char*> Claves) {
  // Goes down one level per key and stops at the first missing one. The pointer returned points
  // into the parsed document, so it is valid only while that document lives.
  const TJsonValor* v = &Obj;
  for (const char* c : Claves) {
    v = JsonMiembro(*v, c);
    if (!v) return nullptr;
  }
  return v;
}

QString TextoEn(const TJsonValor& Obj, std::initializer_list<const char*> Claves) {
  const TJsonValor* v = EnRuta(Obj, Claves);
  // A missing member and an explicit null both read as empty text; a caller that must tell them
  // from a real empty text has to use EnRuta, as the identity card does.
  if (!v || v->IsNull()) return {};
  return JsonValorComoTexto(*v);
}

double NumeroEn(const TJsonValor& Obj, std::initializer_list<const char*> Claves) {
  // Goes through text so that an amount sent as a string works like a number: "12.50" gives 12.5.
  // Missing, null or blank gives 0, while "abc" or "12,50" raises, since the conversion takes a
  // point as the decimal mark.
  const QString t = TextoEn(Obj, Claves).trimmed();
  if (t.isEmpty()) return 0;
  bool ok = false;
  const double d = t.toDouble(&ok);
  // The conversion accepts "inf" and "nan" as valid, so the finite check is needed to keep them
  // out of the amounts.
  if (!ok || !std::isfinite(d)) throw Excepcion(QStringLiteral("Valor numérico no válido: ") + t);
  return d;
}

// A whole number's text ("id" of an order or of its line); raises for anything else.
QString EnteroEn(const TJsonValor& Obj, const char* Clave) {
  const TJsonValor* v = JsonMiembro(Obj, Clave);
  if (!v || !v->IsNumber()) throw Excepcion(QStringLiteral("Falta el número ") + QLatin1String(Clave));
  // The integer forms are tried before the double, so a long id keeps all its digits; the unsigned
  // one covers values above the signed 64-bit limit.
  if (v->IsInt64()) return QString::number(v->GetInt64());
  if (v->IsUint64()) return QString::number(v->GetUint64());
  // A number written with a point or an exponent arrives as a double and is cut toward zero: 12.0
  // gives "12". The limit 9.0e15 lies under 2^53, up to which a double holds whole numbers
  // exactly, and keeps the cast to qint64 in range.
  const double d = v->GetDouble();
  if (!std::isfinite(d) || std::abs(d) > 9.0e15) throw Excepcion(QStringLiteral("Número no válido en ") + QLatin1String(Clave));
  return QString::number(qint64(std::trunc(d)));
}

// A column the table lacks is passed over without an error, so a misspelt name shows up nowhere.
void Fijar(TMemTable& Tabla, const QString& Campo, const QVariant& Valor) {
  if (auto f = Tabla.FindField(Campo)) f->SetValue(Valor);
}

QString Texto(TMemTable& Tabla, const QString& Campo) {
  // A missing column reads as empty text, the same as an empty value.
  auto f = Tabla.FindField(Campo);
  return f ? f->AsString() : QString();
}

// The first row of the query into a working copy (columns kept also without rows).
void Cargar(const QString& Sql, TMemTable& Copia) { pedidos_interno::CargarCopia(Sql, Copia); }

QString PrimerValor(const QString& Sql) { return ObtenerValorQueryDesdeFS(Sql).toString(); }

QString ClienteGenerico(int Codigo) {
  // The configured code is looked up first, whatever the state of that client. If there is none,
  // the first active, undeleted client by code is taken.
  const QString id = PrimerValor(QStringLiteral("Select id From Clientes where sCodCliente=") +
                                 QuotedStr(QString::number(Codigo)) + QStringLiteral(" limit 1"));
  if (!id.isEmpty()) return id;
  return PrimerValor(
      QStringLiteral("Select id From Clientes where bActivo='T' and DeletedOn is null order by sCodCliente limit 1"));
}

}  // namespace

// --- Shared ----------------------------------------------------------------------------------------

TAccesoTiendaNube CopiarAccesoTiendaNube() {
  TAccesoTiendaNube a;
  // The lock is held just while the values are copied, not during the network calls that follow,
  // so whoever changes the company data does not wait for a download.
  QMutexLocker candado(&CriticalSectionDatosEmpresa);
  a.Base = UrlApiTiendaNube.trimmed();
  while (a.Base.endsWith(QLatin1Char('/'))) a.Base.chop(1);
  a.Usuario = sTiendaNubeUserId.trimmed();
  a.Token = sTiendaNubeAccessToken;
  a.Aplicacion = IdAplicacionTiendaNube.trimmed();
  a.Recibir = RecibirPedidosDeTiendaNube;
  a.ListaDePrecios = TiendaNubeListaDePrecios;
  a.RubroGenerico = RubroGenerico;
  a.ClienteGenerico = idClienteGenerico;
  a.Empresa = idEmpresa;
  return a;
}

QString SiguientePaginaTiendaNube(const QByteArray& Link) {
  // The header lists its links separated by commas. For <A>; rel="first", <B>; rel="next" the
  // second piece matches and "B" is returned.
  const QStringList piezas = QString::fromUtf8(Link).split(QLatin1Char(','));
  for (const QString& pieza : piezas) {
    if (!pieza.contains(QStringLiteral("rel=\"next\""))) continue;
    const qsizetype desde = pieza.indexOf(QLatin1Char('<'));
    const qsizetype hasta = pieza.indexOf(QLatin1Char('>'), desde + 1);
    // A matching piece without both brackets ends the search with an empty result, which the
    // download takes as the last page.
    if (desde < 0 || hasta < 0) return {};
    return pieza.mid(desde + 1, hasta - desde - 1).trimmed();
  }
  return {};
}

bool MismoOrigenTiendaNube(const QString& Url, const QString& Base) {
  const QUrl u(Url), b(Base);
  // A relative URL has no host and is refused here, before the comparison.
  if (!u.isValid() || !b.isValid() || u.host().isEmpty()) return false;
  // Scheme and host compare without regard to case. An absent port counts as -1 on both sides, so
  // a port written out in one URL and left out of the other makes them differ, even when it is the
  // scheme's default.
  return u.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
         u.host().compare(b.host(), Qt::CaseInsensitive) == 0 && u.port(-1) == b.port(-1);
}

QString FechaTiendaNubeAUTC(const QString& Texto) {
  // "2025-06-02T10:00:00-03:00" comes out as "2025-06-02T13:00:00.000Z". A text without an offset
  // is taken as this machine's local time.
  const QDateTime t = QDateTime::fromString(Texto.trimmed(), Qt::ISODate);
  if (!t.isValid()) throw Excepcion(QStringLiteral("Fecha no válida: ") + Texto);
  return t.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

// --- The loop --------------------------------------------------------------------------------------

THiloTiendaNube::THiloTiendaNube(QObject* Padre) : QThread(Padre) { setStackSize(kPila); }

THiloTiendaNube::~THiloTiendaNube() {
  // Stops the loop and waits for run() to return, since destroying a QThread that still runs
  // aborts the program.
  Detener();
  wait();
}

bool THiloTiendaNube::Revisar() {
  // Pendiente stays raised when one of the checks below turns the pass down, so the pass starts on
  // the first check after the settings are complete.
  if (!Pendiente.load()) return false;
  const TAccesoTiendaNube a = CopiarAccesoTiendaNube();
  if (!a.Recibir || a.Token.isEmpty() || a.Usuario.isEmpty()) return false;
  if (a.Base.isEmpty()) {
    // The loop comes by about once a second, so the flag keeps this notice from filling the log.
    // It is not lowered again while the object lives.
    if (!m_sinDireccionAvisado)
      EscribirLog(QStringLiteral("Tienda Nube: UrlApiTiendaNube está vacía; no se descarga nada"));
    m_sinDireccionAvisado = true;
    return false;
  }
  // Lowered before the pass, not after: a request raised while the pass runs survives and brings
  // another one. A pass that fails is not repeated until Pendiente is raised again.
  Pendiente.store(false);
  Pasada(a);
  return true;
}

void THiloTiendaNube::run() {
  while (!DetencionPedida()) {
    try {
      (void)Revisar();
    } catch (const std::exception& e) {
      // Caught inside the loop, so that an error that escapes a pass costs that pass and not the
      // thread.
      EscribirLog(QStringLiteral("Tienda Nube: ") + QString::fromUtf8(e.what()));
    }
    // Looked at again before the pause, so a stop that came during a pass does not have to sit
    // through it.
    if (DetencionPedida()) break;
    Pausar(kPausaMs);
  }
}

bool THiloTiendaNube::EnPrincipal(const std::function<void()>& f, const QString& Nombre) {
  // An unset callback counts as not run, so callers may pass their std::function without checking
  // it.
  if (!f) return false;
  // The stop test lets this thread leave its wait. Without it, a destructor waiting on the main
  // thread and this thread waiting for the main thread would block each other.
  return EnHiloPrincipalHasta(f, [this] { return DetencionPedida(); }, Nombre);
}

// --- Orders ----------------------------------------------------------------------------------------

TTiendaNube::~TTiendaNube() {
  // Stops the thread here and not just in the base: Pasada is virtual and uses this class's
  // members, which are already gone when the base destructor runs. The second stop and wait there
  // find the thread finished.
  Detener();
  wait();
}

void TTiendaNube::Pasada(const TAccesoTiendaNube& Acceso) {
  TJsonDocumento lista;
  // Covers the list as a whole: a failed request, bad JSON or an answer that is not an array is
  // logged and ends the pass before any order is touched.
  try {
    const TRespuestaHttp r =
        Enviar(Peticion(Acceso, "GET", RaizTienda(Acceso) + QStringLiteral("/orders?payment_status=paid")));
    QString error;
    if (!JsonParsear(r.Cuerpo, lista, &error)) throw Excepcion(error);
    if (!lista.IsArray()) throw Excepcion(QStringLiteral("La lista de pedidos no es un arreglo"));
  } catch (const std::exception& e) {
    EscribirLog(kErrorPedidos + QString::fromUtf8(e.what()));
    return;
  }
  for (const TJsonValor& pedido : lista.GetArray()) {
    // A stop takes effect between orders, so one already begun is finished with its mark.
    if (DetencionPedida()) return;
    QString error;
    if (!ImportarPedido(Acceso, pedido, error)) {
      // False with an empty error means the order was skipped as already downloaded or stored,
      // which is normal and not logged.
      if (!error.isEmpty()) EscribirLog(QStringLiteral("Tienda Nube: pedido no importado: ") + error);
      continue;
    }
    // Marked only once its rows are stored: a failed import is tried again whole on the next pass.
    try {
      TPeticionHttp p = Peticion(Acceso, "PUT",
                                 RaizTienda(Acceso) + QStringLiteral("/orders/") + Segmento(EnteroEn(pedido, "id")));
      // The text must stay the same as the one ImportarPedido looks for in owner_note, because
      // that is how a marked order is recognised and skipped.
      p.Cuerpo = QByteArrayLiteral("{\"owner_note\":\"Descargada\"}");
      (void)Enviar(p);
    } catch (const std::exception& e) {
      // A failed mark is just logged. The rows are already stored, so the alert below still goes
      // out, and the order's row in Pedidos keeps it from being imported twice.
      EscribirLog(kErrorPedidos + QString::fromUtf8(e.what()));
    }
    (void)EnPrincipal(AvisarPedidoTiendaNube, QStringLiteral("AvisarPedidoTiendaNube"));
  }
}

bool TTiendaNube::ImportarPedido(const TAccesoTiendaNube& Acceso, const TJsonValor& Pedido, QString& Error) {
  Error.clear();
  try {
    if (!Pedido.IsObject()) throw Excepcion(QStringLiteral("El pedido no es un objeto"));
    const TJsonValor* nota = JsonMiembro(Pedido, "owner_note");
    // Returns with Error empty, which tells Pasada this is a skip and not a failure.
    if (nota && nota->IsString() && QString::fromUtf8(nota->GetString()) == QStringLiteral("Descargada")) return false;
    const QString id = EnteroEn(Pedido, "id");
    const QString idCitado = QuotedStr(id);

    TMemTable pedidos, items;
    // Serves two ends: a row found means the order is already here, and with no row the copy still
    // has the table's columns, which Append and Fijar need.
    Cargar(QStringLiteral("Select * From Pedidos where id=") + idCitado, pedidos);
    if (pedidos.RecordCount() > 0) return false;
    Cargar(QStringLiteral("Select * From PedidosItems where idPedido=") + idCitado, items);

    const QString fecha = FechaTiendaNubeAUTC(TextoEn(Pedido, {"created_at"}));
    pedidos.Append();
    Fijar(pedidos, QStringLiteral("id"), id);
    Fijar(pedidos, QStringLiteral("idEmpresa"), Acceso.Empresa);
    Fijar(pedidos, QStringLiteral("idCliente"), ClienteGenerico(Acceso.ClienteGenerico));
    // Runs before the fields below, so where both write the same column the values from the
    // store's order win.
    pedidos_interno::EscribirEncabezadoDelivery(pedidos, fecha);
    Fijar(pedidos, QStringLiteral("iEstado"), 1);
    Fijar(pedidos, QStringLiteral("sNombre"), TextoEn(Pedido, {"billing_name"}));
    // Without an identity card the column is left as it is, not overwritten with empty text.
    if (const TJsonValor* doc = EnRuta(Pedido, {"user", "identityCard"}); doc && !doc->IsNull())
      Fijar(pedidos, QStringLiteral("sDocumento"), JsonValorComoTexto(*doc));
    Fijar(pedidos, QStringLiteral("sDomicilio"),
          TextoEn(Pedido, {"billing_address"}) + QLatin1Char(' ') + TextoEn(Pedido, {"billing_number"}));
    Fijar(pedidos, QStringLiteral("sTelefono"), TextoEn(Pedido, {"billing_phone"}));
    Fijar(pedidos, QStringLiteral("iOrigen"), 4);
    // A missing amount is stored as 0, but a malformed one raises and the whole order is refused,
    // before anything was written.
    Fijar(pedidos, QStringLiteral("rMontoPago"), NumeroEn(Pedido, {"total"}));
    Fijar(pedidos, QStringLiteral("rTotBruto"), NumeroEn(Pedido, {"subtotal"}));
    Fijar(pedidos, QStringLiteral("rTotDescuento"), NumeroEn(Pedido, {"discount"}));
    pedidos.Post();

    TLoteSentencias lote;
    // The order's row enters the batch ahead of its items. Nothing reaches the database until
    // Ejecutar.
    lote.AgregarRegistro(QStringLiteral("Pedidos"), QStringLiteral("id"), pedidos,
                         QStringLiteral("No se puede Agregar Pedido: "));

    // Read once, so all lines of the order carry the same load time.
    const QString ahora = FechaAISOUTC(TFechaHora::DesdeQDateTime(Ahora()));
    const TJsonValor* productos = JsonMiembro(Pedido, "products");
    if (productos && productos->IsArray()) {
      int linea = 0;
      for (const TJsonValor& renglon : productos->GetArray()) {
        // Lines are numbered from 1 in the order the store sends them.
        ++linea;
        const QString sku = TextoEn(renglon, {"sku"});
        const double cantidad = NumeroEn(renglon, {"quantity"});
        const double precio = NumeroEn(renglon, {"price"});
        TMemTable producto;
        // The product is searched in up to three steps, each tried only if the one before found no
        // row: by SKU, by the id in RubroGenerico when that is set, and last any active product of
        // type 'U'.
        Cargar(QStringLiteral("Select * From Productos where sCodProducto=") + QuotedStr(sku) + QStringLiteral(" limit 1"),
               producto);
        if (producto.RecordCount() == 0 && !Acceso.RubroGenerico.isEmpty())
          Cargar(QStringLiteral("Select * From Productos where id=") + QuotedStr(Acceso.RubroGenerico) +
                     QStringLiteral(" limit 1"),
                 producto);
        if (producto.RecordCount() == 0)
          Cargar(QStringLiteral("Select * From Productos where sTipoProducto='U' AND bActivo='T' limit 1"), producto);

        items.Append();
        // The line's id comes from the store and must be a number; without it the order is refused
        // as a whole.
        Fijar(items, QStringLiteral("id"), EnteroEn(renglon, "id"));
        Fijar(items, QStringLiteral("idPedido"), id);
        Fijar(items, QStringLiteral("idEmpresa"), Acceso.Empresa);
        Fijar(items, QStringLiteral("idNumLinea"), linea);
        // A default, replaced below when the product found has a type of its own.
        Fijar(items, QStringLiteral("sTipoProducto"), QStringLiteral("P"));
        Fijar(items, QStringLiteral("rCantidad"), cantidad);
        Fijar(items, QStringLiteral("rPrecioU"), precio);
        Fijar(items, QStringLiteral("rImpuestos"), 0);
        Fijar(items, QStringLiteral("rTotal"), precio * cantidad);
        Fijar(items, QStringLiteral("rCostoU"), precio);
        Fijar(items, QStringLiteral("iEstado"), 4);
        Fijar(items, QStringLiteral("fCarga"), ahora);
        // Code and name stay the store's even when the product found is one of the fallbacks, so
        // the line still shows what was sold.
        Fijar(items, QStringLiteral("sCodProducto"), sku);
        Fijar(items, QStringLiteral("sNombre"), TextoEn(renglon, {"name"}));
        Fijar(items, QStringLiteral("rPorcIVA"), 0);
        Fijar(items, QStringLiteral("rPorcDGR"), 0);
        // If none of the searches found a product, the line is stored without idProducto and with
        // both rates at 0.
        if (producto.RecordCount() > 0) {
          producto.First();
          Fijar(items, QStringLiteral("idProducto"), Texto(producto, QStringLiteral("id")));
          const QString tipo = Texto(producto, QStringLiteral("sTipoProducto"));
          if (!tipo.isEmpty()) Fijar(items, QStringLiteral("sTipoProducto"), tipo);
          const QString iva = Texto(producto, QStringLiteral("rPorcIVA"));
          const QString dgr = Texto(producto, QStringLiteral("rPorcDGR"));
          // An empty rate and a zero rate are different: empty becomes 21, "0" stays 0 and "10.5"
          // gives 10.5. The other rate falls back to 0.
          Fijar(items, QStringLiteral("rPorcIVA"), iva.isEmpty() ? QVariant(21) : QVariant(iva.toDouble()));
          Fijar(items, QStringLiteral("rPorcDGR"), dgr.isEmpty() ? QVariant(0) : QVariant(dgr.toDouble()));
          Fijar(items, QStringLiteral("idFamilia"), Texto(producto, QStringLiteral("idFamilia")));
        }
        items.Post();
        // Called once per line, right after its Post, while the new row is the current one of
        // items.
        lote.AgregarRegistro(QStringLiteral("PedidosItems"), QStringLiteral("id"), items,
                             QStringLiteral("No se puede Agregar PedidoItem: "));
      }
    }

    // The HTTP routes write the same tables from their threads: the check and the batch run under
    // the orders lock, so the order is stored whole or not at all, and once.
    bool guardado = false;
    const std::optional<QString> fallo = pedidos_interno::BajoCandado([&] {
      // Repeats the check made at the top, because another thread may have stored the order while
      // the rows were being built. Leaving here keeps guardado false with no error, so it counts
      // as a skip.
      if (!PrimerValor(QStringLiteral("Select id From Pedidos where id=") + idCitado).isEmpty()) return;
      QString e;
      if (!lote.Ejecutar(QStringLiteral("Pedidos"), e)) throw Excepcion(e);
      guardado = true;
    });
    // Carries the failure out of the locked block into the catch below, which turns it into Error.
    if (fallo) throw Excepcion(*fallo);
    return guardado;
  } catch (const std::exception& e) {
    Error = QString::fromUtf8(e.what());
    // An empty Error would read as a skip in Pasada, so a failure without a message gets a text.
    if (Error.isEmpty()) Error = QStringLiteral("Error desconocido");
    return false;
  }
}

// --- Products --------------------------------------------------------------------------------------

TProductosTiendaNube::~TProductosTiendaNube() {
  // Ends the thread while IdsModificados and the refresh callback still exist, as in TTiendaNube.
  Detener();
  wait();
}

void TProductosTiendaNube::Pasada(const TAccesoTiendaNube& Acceso) {
  IdsModificados.clear();
  // Follows the chain of pages until one gives no next URL. A stop is noticed between pages, so
  // the page in progress is imported to its end.
  QString url = RaizTienda(Acceso) + QStringLiteral("/products?page=1&per_page=200");
  while (!url.isEmpty() && !DetencionPedida()) url = DescargarPagina(Acceso, url);
  const QString ids = IdsModificados.join(QLatin1Char(','));
  // Runs after a failed or unchanged download as well; the list is then shorter or empty, and the
  // callback must cope with empty text.
  if (RefrescarProductosTiendaNube)
    (void)EnPrincipal([this, ids] { RefrescarProductosTiendaNube(ids); }, QStringLiteral("RefrescarProductosTiendaNube"));
}

QString TProductosTiendaNube::DescargarPagina(const TAccesoTiendaNube& Acceso, const QString& Url) {
  TJsonDocumento pagina;
  QString siguiente;
  try {
    EscribirLog(Url);
    const TRespuestaHttp r = Enviar(Peticion(Acceso, "GET", Url));
    QString error;
    if (!JsonParsear(r.Cuerpo, pagina, &error)) throw Excepcion(error);
    if (!pagina.IsArray()) throw Excepcion(QStringLiteral("La página de productos no es un arreglo"));
    // Taken before the variants are imported, so an error in one of them does not break the chain
    // of pages.
    siguiente = SiguientePaginaTiendaNube(r.Cabecera("Link"));
    if (!siguiente.isEmpty()) {
      EscribirLog(QStringLiteral("Next: ") + siguiente);
      // The next page is fetched with the store's token: only from the store's own address.
      if (!MismoOrigenTiendaNube(siguiente, Acceso.Base)) {
        EscribirLog(QStringLiteral("Tienda Nube: la página siguiente no es de UrlApiTiendaNube; no se sigue: ") +
                    siguiente);
        siguiente.clear();
      }
    }
  } catch (const std::exception& e) {
    EscribirLog(kErrorProductos + QString::fromUtf8(e.what()));
    // The empty URL ends the download, as the next address is unknown. Products of earlier pages
    // stay imported and are still refreshed.
    return {};
  }
  for (const TJsonValor& producto : pagina.GetArray()) {
    const TJsonValor* variantes = JsonMiembro(producto, "variants");
    if (!variantes || !variantes->IsArray()) continue;
    for (const TJsonValor& variante : variantes->GetArray()) {
      // One try per variant: a bad price or a failed save is logged and the next variant goes on.
      try {
        (void)ImportarVariante(Acceso, producto, variante);
      } catch (const std::exception& e) {
        EscribirLog(kErrorProductos + QString::fromUtf8(e.what()));
      }
    }
  }
  return siguiente;
}

bool TProductosTiendaNube::ImportarVariante(const TAccesoTiendaNube& Acceso, const TJsonValor& Producto,
                                            const TJsonValor& Variante) {
  const TJsonValor* skuValor = JsonMiembro(Variante, "sku");
  // The SKU is the key to the local product, so a variant whose SKU is absent, null, a number,
  // empty or just the five dashes is left out.
  if (!skuValor || !skuValor->IsString()) return false;
  const QString sku = QString::fromUtf8(skuValor->GetString(), int(skuValor->GetStringLength()));
  if (sku.isEmpty() || sku == QStringLiteral("-----")) return false;

  TMemTable producto, familias;
  Cargar(QStringLiteral("Select * From Productos where sCodProducto=") + QuotedStr(sku), producto);
  // When the query gives no columns, the structure is created here so that the row below has
  // fields to fill.
  if (producto.FieldCount() == 0) CreaEstructuraEnDataSet(QStringLiteral("Productos"), producto);

  QString nombre = TextoEn(Producto, {"name", "es"});
  const TJsonValor* valores = JsonMiembro(Variante, "values");
  // The option values tell the variants of one product apart: "Remera" with "M" and "Rojo" becomes
  // "Remera (M / Rojo)". Without values the plain name is kept.
  if (valores && valores->IsArray() && !valores->Empty()) {
    QStringList partes;
    for (const TJsonValor& v : valores->GetArray()) partes << TextoEn(v, {"es"});
    nombre += QStringLiteral(" (") + partes.join(QStringLiteral(" / ")) + QLatin1Char(')');
  }
  const double precio = NumeroEn(Variante, {"price"});
  // Writes to one price list: 1 or less means rPrecioU, 3 means rPrecioU3. The other lists are not
  // touched.
  const QString campoPrecio = Acceso.ListaDePrecios <= 1 ? QStringLiteral("rPrecioU")
                                                         : QStringLiteral("rPrecioU") + QString::number(Acceso.ListaDePrecios);
  // Kept as a function so the query runs only for a new product or one without a supplier.
  const auto proveedor = [] {
    return PrimerValor(
        QStringLiteral("Select id From Proveedores where bActivo = 'T' ORDER BY scodproveedor LIMIT 1"));
  };

  const bool nuevo = producto.RecordCount() == 0;
  // A new product counts as changed from the start, so it is stored whatever the comparisons below
  // find.
  bool cambio = nuevo;
  if (nuevo) {
    producto.Append();
    Fijar(producto, QStringLiteral("bActivo"), QStringLiteral("T"));
    Fijar(producto, QStringLiteral("id"), CrearGUID());
    Fijar(producto, QStringLiteral("idEmpresa"), Acceso.Empresa);
    Fijar(producto, QStringLiteral("sCodProducto"), sku);
    Fijar(producto, QStringLiteral("rTopeDescuento"), 100);
    Fijar(producto, QStringLiteral("sNombre"), nombre);
    producto.FieldByName(campoPrecio).SetValue(precio);
    Fijar(producto, QStringLiteral("rPorcIVA"), 21);
    Fijar(producto, QStringLiteral("rPorcDGR"), 0);
    Fijar(producto, QStringLiteral("idProveedor"), proveedor());
    Fijar(producto, QStringLiteral("sTipoProducto"), QStringLiteral("P"));
    Fijar(producto, QStringLiteral("bFavorito"), QStringLiteral("F"));
  } else {
    // For an existing product the store decides the active flag, the name and the chosen price.
    // Supplier, type and favourite are filled only when empty, and the tax rates stay as set
    // locally.
    producto.First();
    producto.Edit();
    // A product the store sells again is active again; that is a change worth storing too.
    if (Texto(producto, QStringLiteral("bActivo")) != QStringLiteral("T")) {
      Fijar(producto, QStringLiteral("bActivo"), QStringLiteral("T"));
      cambio = true;
    }
    if (Texto(producto, QStringLiteral("sNombre")) != nombre) {
      Fijar(producto, QStringLiteral("sNombre"), nombre);
      cambio = true;
    }
    TCampo precioCampo = producto.FieldByName(campoPrecio);
    // The tolerance absorbs rounding in the stored value: 100.00004 against 100 is no change,
    // 100.01 is. A null price is written even when the new one is 0.
    if (precioCampo.IsNull() || std::abs(precioCampo.AsFloat() - precio) > 0.00005) {
      precioCampo.SetValue(precio);
      cambio = true;
    }
    if (Texto(producto, QStringLiteral("idProveedor")).isEmpty()) {
      const QString p = proveedor();
      // With no active supplier to give, nothing is marked as changed; otherwise the same product
      // would be saved again on each pass.
      if (!p.isEmpty()) {
        Fijar(producto, QStringLiteral("idProveedor"), p);
        cambio = true;
      }
    }
    if (Texto(producto, QStringLiteral("sTipoProducto")).isEmpty()) {
      Fijar(producto, QStringLiteral("sTipoProducto"), QStringLiteral("P"));
      cambio = true;
    }
    if (Texto(producto, QStringLiteral("bFavorito")).isEmpty()) {
      Fijar(producto, QStringLiteral("bFavorito"), QStringLiteral("F"));
      cambio = true;
    }
  }

  QString categoria;
  // Just the first category is used. A product without one keeps the family it already has.
  if (const TJsonValor* cats = JsonMiembro(Producto, "categories"); cats && cats->IsArray() && !cats->Empty())
    categoria = TextoEn((*cats)[0u], {"name", "es"});
  if (!categoria.isEmpty()) {
    Cargar(QStringLiteral("Select * From Familias"), familias);
    if (familias.FieldCount() == 0) CreaEstructuraEnDataSet(QStringLiteral("Familias"), familias);
    // Either the search finds the family or a new row is added; both ways leave the cursor on its
    // row, from which the id is read below.
    if (!familias.Locate(QStringLiteral("sFamilia"), categoria)) {
      familias.Append();
      Fijar(familias, QStringLiteral("id"), CrearGUID());
      Fijar(familias, QStringLiteral("idEmpresa"), Acceso.Empresa);
      Fijar(familias, QStringLiteral("sFamilia"), categoria);
      familias.Post();
      QString error;
      // Saved before the product, so that idFamilia refers to a stored family. A failure raises
      // and leaves the product unsaved too.
      if (!GuardarRegistroSincronizadoPorGancho(QStringLiteral("Familias"), QStringLiteral("id"), familias, true, error))
        throw Excepcion(QStringLiteral("No se pudo guardar la familia ") + categoria + QStringLiteral(": ") + error);
    }
    const QString idFamilia = Texto(familias, QStringLiteral("id"));
    if (Texto(producto, QStringLiteral("idFamilia")) != idFamilia) {
      Fijar(producto, QStringLiteral("idFamilia"), idFamilia);
      cambio = true;
    }
    if (Texto(producto, QStringLiteral("sFamilia")) != categoria) {
      Fijar(producto, QStringLiteral("sFamilia"), categoria);
      cambio = true;
    }
  }

  if (!cambio) {
    // Drops the open edit. Nothing is written and the id does not enter IdsModificados, so an
    // unchanged catalogue causes no saves.
    producto.Cancel();
    return false;
  }
  Fijar(producto, QStringLiteral("UpdatedOn"), QVariant());
  producto.Post();
  const QString id = Texto(producto, QStringLiteral("id"));
  QString error;
  if (!GuardarRegistroSincronizadoPorGancho(QStringLiteral("Productos"), QStringLiteral("id"), producto, nuevo, error))
    throw Excepcion(QStringLiteral("No se pudo guardar el producto ") + sku + QStringLiteral(": ") + error);
  const QString citado = QuotedStr(id);
  // Quoted so that the joined text can go into an SQL list, as in 'a','b'. Two variants with the
  // same SKU lead to the same product, which is listed once.
  if (!IdsModificados.contains(citado)) IdsModificados << citado;
  return true;
}
