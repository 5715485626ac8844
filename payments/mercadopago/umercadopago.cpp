/*
 * Sends the Mercado Pago REST calls behind QR orders, payment lookups, refunds, coupon text,
 * stores, tills and Point card payments. A method builds its request from a copy of the stored
 * credentials or from the object's own token, passes it to the HTTP client, picks members out of
 * the JSON answer, and turns a failure into "-1", "---", an empty value or false. Calls that use
 * the object's Access_token need ObtenerAccessToken, or an assignment, before them. The QR image
 * address, its HTTP status, the company name and the token's expiry are shared by the whole
 * program behind one mutex. PrepararCuentaMercadoPago runs the set-up in dependency order: store,
 * tills, QR image, company name.
 */
#include "payments/mercadopago/umercadopago.h"

#include "data/currency.h"
#include "data/globales.h"
#include "data/globales_enlace.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_redaccion.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "payments/core/uconsultaestado.h"
#include "payments/core/udireccionapi.h"
#include "payments/core/uregistro.h"
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QMutex>
#include <QUrl>
#include <functional>

namespace {

// The attempts Intentar makes, one straight after the other with no pause between them.
constexpr int kIntentos = 3;
// Six hours (21600 / 3600), added to the local clock at the moment a token arrives.
constexpr qint64 kDuracionTokenSegundos = 21600;
// "COMPRA EN " already takes 10 of these 18 characters, so 8 are left for the company's name on
// the Point description.
constexpr int kLargoDescripcionPoint = 18;

const QString kNombreLog = QStringLiteral("MP");
const QString kClaveUrl = QStringLiteral("UrlApiMercadoPago");
const QString kClavePoint = QStringLiteral("UrlPointMercadoPago");
// The two "nothing" texts: "---" stands for no order or no name, "-1" for no usable answer.
// Callers compare against them literally and OrdenQRCreada rejects both, so neither may change on
// its own.
const QString kSinOrden = QStringLiteral("---");
const QString kSinRespuesta = QStringLiteral("-1");

// The values shared by every client object and thread. The mutex covers one read or one write at a
// time, so two getters called in a row may see values from different moments.
struct TValoresMercadoPago {
  QMutex Cerrojo;
  QString UrlQR;
  int EstadoHttpQR = 0;
  QString NombreEmpresa;
  QDateTime Vencimiento;
};

// A local static is built on first use, and the language makes that construction thread-safe, so
// there is no dependence on the order in which other globals are initialised.
TValoresMercadoPago& Valores() {
  static TValoresMercadoPago valores;
  return valores;
}

void Registrar(const QString& texto) { RegistrarProveedor(kNombreLog + QLatin1Char(' ') + texto); }

// Timing lines are optional: a failure to write one is swallowed here, so it cannot turn a payment
// call into a failed one.
void RegistrarTiempo(const QString& texto) {
  try {
    EscribirLogTiempo(kNombreLog + QLatin1Char(' ') + texto);
  } catch (...) {}
}

// Asked by the methods before they build a request. The general API and the Point API have
// separate addresses, so one may be configured while the other is not.
bool ApiConfigurada() { return ApiProveedorConfigurada(kNombreLog, kClaveUrl, UrlApiMercadoPago); }
bool PointConfigurado() { return ApiProveedorConfigurada(kNombreLog, kClavePoint, UrlPointMercadoPago); }

// Keeps a reserved character inside its own query value or path step: "a&b" becomes "a%26b"
// instead of starting a new parameter.
QString Codificar(const QString& texto) { return QString::fromLatin1(QUrl::toPercentEncoding(texto)); }

// The address of a path of the API ("v1/payments/search?...").
QString UrlApi(const QString& ruta) { return UrlApiProveedor(UrlApiMercadoPago, QLatin1Char('/') + ruta); }
QString UrlPoint(const QString& ruta) { return UrlApiProveedor(UrlPointMercadoPago, QLatin1Char('/') + ruta); }

// With cabecerasJson false the request leaves here without headers: the token request then sets
// its form type, while the creation of stores and tills adds none.
TPeticionHttp Peticion(const QByteArray& metodo, const QString& url, bool cabecerasJson = true) {
  TPeticionHttp p;
  p.Metodo = metodo;
  p.Url = url;
  if (cabecerasJson) p.Cabeceras = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
  return p;
}

// A long read limit for the payment lookups. Since these run inside Intentar, three attempts that
// time out can hold the calling thread for minutes, so they do not belong on the main thread.
void ConTiempos(TPeticionHttp& p) {
  p.TiempoLecturaMs = 60000;
  p.TiempoConexionMs = 15000;
}

// Appends to the headers already present, so it has to come after Peticion; assigning Cabeceras
// afterwards would drop the authorization.
void ConPortador(TPeticionHttp& p, const QString& token) {
  p.Cabeceras.append(qMakePair(QByteArray("Authorization"), QByteArray("Bearer ") + token.toUtf8()));
}

// Sends the request: a GET takes only status 200; an answer whose status text says the host
// name was not resolved (an intermediary's) fails as the client's own unresolved name does.
TRespuestaHttp Enviar(const TPeticionHttp& p) {
  THttpCliente cliente;
  const TRespuestaHttp r = p.Metodo == "GET" ? cliente.Get(p) : cliente.Enviar(p);
  // The exception's message repeats the status text, so FalloDeNombre recognises it even by its
  // wording alone.
  if (r.TextoEstado.toUpper().contains(QLatin1String("HOST NAME RESOLUTION")))
    throw Excepcion(QStringLiteral("%1 %2").arg(r.Codigo).arg(r.TextoEstado), TTipoFallo::NombreNoResuelto);
  return r;
}

// Two tests, because the failure may come typed by the client or only be told in words by
// something between the till and the service.
bool FalloDeNombre(const std::exception& e) {
  return EsNombreNoResuelto(e) || MensajeDe(e).toUpper().contains(QLatin1String("HOST NAME RESOLUTION"));
}

// The answer as JSON; an empty body is an answer without members, any other text that is not
// JSON a failure of the attempt.
void Leer(const QByteArray& cuerpo, TJsonDocumento& doc) {
  // With an empty object, later member lookups simply find nothing and the caller keeps its "no
  // id" or "no token" branch; raising here would make Intentar repeat a request that was answered.
  if (cuerpo.trimmed().isEmpty()) {
    doc.SetObject();
    return;
  }
  QString error;
  // Inside Intentar this uses up one attempt and, for operations that may be repeated, leads to
  // the next one.
  if (!JsonParsear(cuerpo, doc, &error)) throw Excepcion(error);
}

// A member reached through a dotted path ("company.brand_name"); nullptr when a step is missing
// or null.
const TJsonValor* Ruta(const TJsonValor& raiz, const char* ruta) {
  // For "company.brand_name" v moves from the root to company and then to brand_name. Array
  // positions cannot be written in the path; Primero covers the first element. The pointer
  // returned belongs to the document and dies with it.
  const TJsonValor* v = &raiz;
  for (const QByteArray& paso : QByteArray(ruta).split('.')) {
    v = JsonMiembro(*v, paso.constData());
    if (!v || v->IsNull()) return nullptr;
  }
  return v;
}

// A missing member, a null one and an empty text all come back as the empty text; use Ruta where
// the difference matters.
QString TextoDe(const TJsonValor& raiz, const char* ruta) {
  const TJsonValor* v = Ruta(raiz, ruta);
  return v ? JsonValorComoTexto(*v) : QString();
}

// Accepts an amount sent as a number or as text: 12.5 and "12.5" both give 12.5. Text that is not
// a number, and any other type, gives 0.
double NumeroDe(const TJsonValor& v) {
  if (v.IsNumber()) return v.GetDouble();
  if (v.IsString()) return QString::fromUtf8(v.GetString(), int(v.GetStringLength())).toDouble();
  return 0;
}

// The first element of an array member; nullptr when there is none.
const TJsonValor* Primero(const TJsonValor& raiz, const char* ruta) {
  // Like Ruta, the result points into the document and must not outlive it.
  const TJsonValor* v = Ruta(raiz, ruta);
  if (!v || !v->IsArray() || v->Empty()) return nullptr;
  return &(*v)[0];
}

// An amount as the API takes it: four decimals and a point, through the money type (never the
// locale). Raises for an amount that is not a finite number in range.
QString Importe4(Currency importe) { return importe.ATexto(4); }
// Turns the double into exact money before any sum or comparison. 1234.5 goes out through Importe4
// as "1234.5000".
Currency Dinero(double importe) { return Currency::DesdeDouble(importe, TRedondeo::MitadLejosDeCero); }

// A JSON text value, quoted and escaped.
QString JsonCitado(const QString& texto) {
  // For the bodies put together by hand in CrearSucursal and CrearPOS: a quote or backslash in a
  // street name would otherwise end the JSON text early.
  TEscritorJson j;
  j.Texto(texto);
  return QString::fromUtf8(j.Resultado());
}

// The returned copy is made before the lock is released, so the caller never reads the shared name
// while it is being written.
QString RazonSocial() {
  QMutexLocker bloqueo(&CriticalSectionDatosEmpresa);
  return sRazonSocial;
}

QString Compra() { return QStringLiteral("COMPRA EN ") + RazonSocial(); }

// Up to three attempts of `intento`, which raises on a failure; the first that returns ends the
// loop, a failure of the last is swallowed. soloSiNoEnviada: a failure that may have reached the
// service ends the loop at once (a request that acts there is never sent twice).
void Intentar(const QString& operacion, const std::function<void()>& intento, bool soloSiNoEnviada = false) {
  // The caller learns the outcome only through the variables its lambda captures. A plain return
  // inside the lambda counts as success, so an answer lacking the expected member is not asked for
  // again; only an exception leads to another attempt.
  for (int n = 1; n <= kIntentos; ++n) {
    try {
      intento();
      return;
    } catch (const std::exception& e) {
      Registrar(operacion + QStringLiteral(": intento %1: ").arg(n) + MensajeDe(e));
      // For refunds and card charges another attempt is made only if the request never left. After
      // a lost answer the service may already have acted, and sending it again could move the
      // money twice.
      if (soloSiNoEnviada && !PeticionNoEnviada(e)) return;
    } catch (...) {
      // Something thrown that is not a standard exception carries no message or type to judge by,
      // so there is no further attempt.
      return;
    }
  }
}

// Forgets the stored token on the main thread, where the credentials are written.
void OlvidarTokenGuardado() {
  try {
    // The credentials are copied inside the main-thread call, next to the write, so the User_id
    // put back is the current one; only the token is emptied.
    EnHiloPrincipal([] {
      const TCredencialesMercadoPago c = CopiaCredencialesMercadoPago();
      AsignarTokenMercadoPago(QString(), c.User_id);
    });
  } catch (...) {}
}

// The till's QR image address, asked for only while none is kept.
void ObtenerQRMercadoPago(tMercadoPago& Cliente) {
  try {
    // An empty address from a failed request is stored too, and it leaves this test open, so the
    // next call asks again.
    if (!URLQRMercadoPago().isEmpty()) return;
    const QString url = Cliente.ObtenerQRCodigo(idPV);
    AsignarURLQRMercadoPago(url);
    Registrar(QStringLiteral("Obtener QR: ") + RutaParaLog(url));
  } catch (const std::exception& e) {
    Registrar(QStringLiteral("Exception de QR: ") + MensajeDe(e));
  } catch (...) {}
}

// A till for every point of sale of the company. The read of the points of sale is tried again
// while the database is locked, up to the data layer's bound; any other failure raises.
void VerificarPOSMercadoPago(tMercadoPago& Cliente) {
  RegistrarTiempo(QStringLiteral("Iniciando VerificarPOSMercadoPago"));
  QList<int> cajas;
  {
    // The block ends the query and its database link before the HTTP calls below, which may be
    // slow.
    TQuerySQL q;
    TEnlace enlace(q);
    q.SQL = QStringLiteral("SELECT DISTINCT idPV FROM PuntosVenta ORDER BY idPV");
    try {
      AbrirConReintento(q);
      for (q.First(); !q.Eof(); q.Next()) cajas << int(q.Fields(0).AsInteger());
      q.Close();
    } catch (const std::exception& e) {
      // Closed on the failure path as well, before the error goes up with its prefix;
      // PrepararCuentaMercadoPago logs it and carries on with the QR.
      q.Close();
      throw Excepcion(QStringLiteral("Error al consultar PVs: ") + MensajeDe(e));
    }
  }
  for (int caja : cajas) {
    Registrar(QStringLiteral("Verificando PV %1").arg(caja));
    // "-1" comes back both for a till the service does not list and for a read that failed, so a
    // creation is attempted in either case.
    if (Cliente.ObtenerPOS(caja) == kSinRespuesta) {
      Registrar(QStringLiteral("POS MP %1 no encontrado: Creando POS.").arg(caja));
      if (Cliente.CrearPOS(caja))
        Registrar(QStringLiteral("POS MP %1 creado.").arg(caja));
      else
        Registrar(QStringLiteral("Error al crear POS MP %1.").arg(caja));
    } else {
      Registrar(QStringLiteral("POS MP %1 ya existe.").arg(caja));
    }
  }
  // Comes after the loop because the image belongs to a till, and this one's may have just been
  // created.
  ObtenerQRMercadoPago(Cliente);
  RegistrarTiempo(QStringLiteral("Finalizado VerificarPOSMercadoPago"));
}

}  // namespace

// --- Program-wide values -------------------------------------------------------------------

TCalidadConexion& tMercadoPago::Calidad() {
  // One connection ring for all client objects, fed by ConsultarOrdenComercial and created on
  // first use.
  static TCalidadConexion calidad(-1);
  return calidad;
}

// The ring is shared, so constructing any client, even a short-lived one, restarts what the other
// objects show.
tMercadoPago::tMercadoPago() { Calidad().Reiniciar(-1); }

bool tMercadoPago::Configurado() { return ApiConfigurada(); }

// Returns a copy taken under the lock. Empty means that no image address is kept, which is what
// makes ObtenerQRMercadoPago ask for one.
QString URLQRMercadoPago() {
  QMutexLocker l(&Valores().Cerrojo);
  return Valores().UrlQR;
}
void AsignarURLQRMercadoPago(const QString& Url) {
  QMutexLocker l(&Valores().Cerrojo);
  Valores().UrlQR = Url;
}
// The status of the last QR request; 0 while one is under way, or when no request was made.
int EstadoHTTPQRMercadoPago() {
  QMutexLocker l(&Valores().Cerrojo);
  return Valores().EstadoHttpQR;
}
void AsignarEstadoHTTPQRMercadoPago(int Estado) {
  QMutexLocker l(&Valores().Cerrojo);
  Valores().EstadoHttpQR = Estado;
}
// Empty until set-up has read a name; PrepararCuentaMercadoPago asks the service only in that
// state.
QString NombreEmpresaMercadoPago() {
  QMutexLocker l(&Valores().Cerrojo);
  return Valores().NombreEmpresa;
}
void AsignarNombreEmpresaMercadoPago(const QString& Nombre) {
  QMutexLocker l(&Valores().Cerrojo);
  Valores().NombreEmpresa = Nombre;
}
// Set six hours ahead when a token arrives, and to the current time when the token request is
// answered without one or the host name is not resolved.
QDateTime VencimientoTokenMP() {
  QMutexLocker l(&Valores().Cerrojo);
  return Valores().Vencimiento;
}
void AsignarVencimientoTokenMP(const QDateTime& Momento) {
  QMutexLocker l(&Valores().Cerrojo);
  Valores().Vencimiento = Momento;
}

// Surrounding blanks are ignored: "123" is an order, while "", "---" and " -1 " are not.
bool OrdenQRCreada(const QString& IdOrden) {
  const QString id = IdOrden.trimmed();
  return !id.isEmpty() && id != kSinOrden && id != kSinRespuesta;
}

// --- Account, QR orders and payments -----------------------------------------------------

bool tMercadoPago::ObtenerAccessToken() {
  try {
    const TCredencialesMercadoPago guardadas = CopiaCredencialesMercadoPago();
    // No stored client id but a stored token means the company works with a fixed token: it is
    // adopted with no request, and the expiry is left untouched.
    if (guardadas.Client_id.trimmed().isEmpty() && !guardadas.Access_token.trimmed().isEmpty()) {
      Access_token = guardadas.Access_token;
      User_id = guardadas.User_id;
      return true;
    }
    // Cleared before anything can fail, so a false result never leaves an earlier token in the
    // object.
    Access_token.clear();
    User_id.clear();
    if (!ApiConfigurada()) return false;
    bool resultado = false;
    Intentar(QStringLiteral("ObtenerAccessToken"), [&] {
      TPeticionHttp p = Peticion("POST", UrlApi(QStringLiteral("oauth/token")), false);
      p.Cabeceras = {{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept", "application/json"}};
      // The identifier and secret are the object's own members, not the stored ones tested above,
      // so the caller must have assigned them. Both are percent-encoded because a "&" or "+" would
      // change the form's fields.
      p.Cuerpo = "grant_type=client_credentials&client_id=" + QUrl::toPercentEncoding(Client_id) +
                 "&client_secret=" + QUrl::toPercentEncoding(Client_secret);
      TRespuestaHttp r;
      try {
        r = Enviar(p);
      } catch (const std::exception& e) {
        // An unresolved host drops the stored token and marks it expired at once. The exception
        // still goes on to Intentar, so a later attempt can succeed and set a new expiry.
        if (FalloDeNombre(e)) {
          AsignarVencimientoTokenMP(Ahora());
          OlvidarTokenGuardado();
        }
        throw;
      }
      TJsonDocumento doc;
      Leer(r.Cuerpo, doc);
      const QString token = TextoDe(doc, "access_token");
      if (!token.isEmpty()) {
        // The new token stays in this object; this method does not write it to the stored
        // credentials, which methods using CopiaCredencialesMercadoPago read.
        Access_token = token;
        User_id = TextoDe(doc, "user_id");
        AsignarVencimientoTokenMP(Ahora().addSecs(kDuracionTokenSegundos));
        resultado = true;
      } else {
        // An answer without a token, such as a refusal of the credentials, is final: the lambda
        // returns normally and there is no further attempt.
        Registrar(QStringLiteral("ObtenerAccessToken: respuesta sin token (%1)").arg(r.Codigo));
        AsignarVencimientoTokenMP(Ahora());
        OlvidarTokenGuardado();
      }
    });
    return resultado;
  } catch (...) {}
  return false;
}

// Uses the object's token. "---" means no answer could be read; an answer without a brand name
// gives the empty text instead.
QString tMercadoPago::ObtenerNombreEmpresa() {
  QString nombre = kSinOrden;
  try {
    if (!ApiConfigurada()) return nombre;
    Intentar(QStringLiteral("ObtenerNombreEmpresa"), [&] {
      const TRespuestaHttp r =
          Enviar(Peticion("GET", UrlApi(QStringLiteral("users/me?access_token=") + Codificar(Access_token))));
      TJsonDocumento doc;
      Leer(r.Cuerpo, doc);
      nombre = TextoDe(doc, "company.brand_name");
    });
  } catch (...) {}
  return nombre;
}

// Puts an order on the till's QR and returns its id, or "---" when none was obtained. An amount
// the money type cannot hold raises in Dinero and also ends as "---".
QString tMercadoPago::CrearOrdenQR(const QString& Referencia, int Caja, double Importe, double ImporteCashOut) {
  QString idOrden = kSinOrden;
  try {
    if (!ApiConfigurada()) return idOrden;
    const Currency importe = Dinero(Importe);
    const Currency cashOut = Dinero(ImporteCashOut);
    const QString titulo = Compra();
    TEscritorJson j;
    j.IniciarObjeto();
    j.Clave(QStringLiteral("external_reference")).Texto(Referencia);
    // The order's total includes the cash handed out, while the item carries the sale alone. A
    // sale of 1000 with 500 in cash sends a total of 1500.0000, an item of 1000.0000 and a
    // cash_out of 500.0000.
    j.Clave(QStringLiteral("total_amount")).NumeroExacto(Importe4(importe + cashOut));
    j.Clave(QStringLiteral("title")).Texto(titulo);
    j.Clave(QStringLiteral("description")).Texto(titulo);
    j.Clave(QStringLiteral("items")).IniciarArreglo().IniciarObjeto();
    j.Clave(QStringLiteral("title")).Texto(titulo);
    j.Clave(QStringLiteral("currency_id")).Texto(QStringLiteral("ARS"));
    j.Clave(QStringLiteral("unit_measure")).Texto(QStringLiteral("unit"));
    j.Clave(QStringLiteral("unit_price")).NumeroExacto(Importe4(importe));
    j.Clave(QStringLiteral("quantity")).Entero(1);
    j.Clave(QStringLiteral("total_amount")).NumeroExacto(Importe4(importe));
    j.TerminarObjeto().TerminarArreglo();
    // The member is left out altogether when no cash is asked for, rather than sent as zero.
    if (cashOut > Currency()) {
      j.Clave(QStringLiteral("cash_out")).IniciarObjeto();
      j.Clave(QStringLiteral("amount")).NumeroExacto(Importe4(cashOut));
      j.TerminarObjeto();
    }
    j.TerminarObjeto();
    const TCredencialesMercadoPago c = CopiaCredencialesMercadoPago();
    // The path names store and till as "suc" and "pv" plus their numbers, the same external ids
    // CrearSucursal and CrearPOS register; change them together or the order addresses a till that
    // does not exist.
    TPeticionHttp p =
        Peticion("PUT", UrlApi(QStringLiteral("instore/qr/seller/collectors/") + Codificar(c.User_id) +
                               QStringLiteral("/stores/suc%1/pos/pv%2/orders").arg(idSucursal).arg(Caja)));
    ConPortador(p, c.Access_token);
    p.Cuerpo = j.Resultado();
    // Any failure may be retried here: each attempt puts the same body at the same till's address.
    Intentar(QStringLiteral("CrearOrdenQR"), [&] {
      const TRespuestaHttp r = Enviar(p);
      TJsonDocumento doc;
      Leer(r.Cuerpo, doc);
      const QString id = TextoDe(doc, "id");
      if (!id.isEmpty()) idOrden = id;
      else Registrar(QStringLiteral("CrearOrdenQR: respuesta sin id (%1)").arg(r.Codigo));
    });
  } catch (const std::exception& e) {
    Registrar(QStringLiteral("CrearOrdenQR: ") + MensajeDe(e));
  } catch (...) {}
  return idOrden;
}

// Returns the service's status text, "-1" when no attempt got a readable answer, and the empty
// text when the answer had no status.
QString tMercadoPago::BorrarOrdenQR(int Caja) {
  QString estado = kSinRespuesta;
  try {
    if (!ApiConfigurada()) return estado;
    const TCredencialesMercadoPago c = CopiaCredencialesMercadoPago();
    const QString url = UrlApi(QStringLiteral("mpmobile/instore/qr/") + Codificar(c.User_id) +
                               QStringLiteral("/pv%1?access_token=").arg(Caja) + Codificar(c.Access_token));
    // The address holds the token in its query, so it goes through RutaParaLog before it reaches
    // the log.
    RegistrarTiempo(QStringLiteral("Post: ") + RutaParaLog(url));
    const TPeticionHttp p = Peticion("DELETE", url);
    Intentar(QStringLiteral("BorrarOrdenQR"), [&] {
      const TRespuestaHttp r = Enviar(p);
      TJsonDocumento doc;
      Leer(r.Cuerpo, doc);
      estado = TextoDe(doc, "status");
    });
  } catch (...) {}
  return estado;
}

// Estado and Importe are reset on entry, but IdPago is written only for an approved payment;
// otherwise the caller's earlier value stays. Judge the outcome by Estado, not by IdPago.
void tMercadoPago::BuscarPagoPorReferencia(const QString& Referencia, double& Importe, QString& IdPago,
                                           QString& Estado) {
  Estado.clear();
  Payment_id.clear();
  Importe = 0;
  try {
    if (!ApiConfigurada()) return;
    const QString url = UrlApi(QStringLiteral("v1/payments/search?external_reference=") + Codificar(Referencia) +
                               QStringLiteral("&access_token=") + Codificar(Access_token));
    RegistrarTiempo(QStringLiteral("QR Get: ") + RutaParaLog(url));
    TPeticionHttp p = Peticion("GET", url);
    ConTiempos(p);
    Intentar(QStringLiteral("BuscarPagoPorReferencia"), [&] {
      const TRespuestaHttp r = Enviar(p);
      TJsonDocumento doc;
      Leer(r.Cuerpo, doc);
      const TJsonValor* total = Ruta(doc, "paging.total");
      // No payment under this reference yet is a normal answer: the return ends the attempts and
      // leaves Estado empty and Importe at 0.
      if (!total || NumeroDe(*total) <= 0) return;
      const TJsonValor* resultados = Ruta(doc, "results");
      if (!resultados || !resultados->IsArray()) return;
      for (const TJsonValor& e : resultados->GetArray()) {
        if (!e.IsObject()) continue;
        // Every result overwrites the one before until an approved one stops the loop. "rejected"
        // then "approved" ends as approved with its id; "pending" then "rejected" ends as
        // "rejected" with no id.
        if (const TJsonValor* v = Ruta(e, "status")) Estado = JsonValorComoTexto(*v);
        if (const TJsonValor* v = Ruta(e, "transaction_amount")) Importe = NumeroDe(*v);
        if (Estado == QLatin1String("approved")) {
          Payment_id = TextoDe(e, "id");
          IdPago = Payment_id;
          break;
        }
      }
    });
  } catch (...) {}
}

// Reads the order's state with the stored token and feeds the connection ring. Estado and
// ImportePagado are reset on entry, whereas Resultado and IdPago keep the caller's values until
// the answer supplies new ones.
void tMercadoPago::ConsultarOrdenComercial(const QString& Referencia, double& ImportePagado, QString& IdPago,
                                           TResultMediosDePago& Resultado, TPaymentStatus& Estado) {
  Estado = TPaymentStatus();
  Payment_id.clear();
  ImportePagado = 0;
  try {
    if (!ApiConfigurada()) return;
    const TCredencialesMercadoPago c = CopiaCredencialesMercadoPago();
    TPeticionHttp p =
        Peticion("GET", UrlApi(QStringLiteral("merchant_orders?external_reference=") + Codificar(Referencia)));
    ConPortador(p, c.Access_token);
    ConTiempos(p);
    Intentar(QStringLiteral("ConsultarOrdenComercial"), [&] {
      TResultadoConsulta resultado;
      TRespuestaHttp r;
      const QDateTime inicio = Ahora();
      // The failure is caught here only so that each attempt, good or bad, is noted in the ring
      // with its duration; it is raised again below for Intentar to decide on a retry.
      try {
        r = Enviar(p);
        resultado.Respondida = true;
      } catch (const std::exception& e) {
        resultado.Tipo = FalloDeNombre(e) ? TTipoFallo::NombreNoResuelto : TipoFalloDe(e);
        resultado.CodigoHttp = CodigoHttpDe(e);
        resultado.Error = MensajeDe(e);
      }
      resultado.Milisegundos = inicio.msecsTo(Ahora());
      // A rate-limit answer says nothing of the connection: it is left out, then paused after.
      RegistrarResultadoConsulta(Calidad(), resultado, TLimiteTasa::SeOmite);
      if (!resultado.Respondida) {
        if (resultado.Tipo == TTipoFallo::NombreNoResuelto) Estado = TPaymentStatus();
        // The kind of failure and the HTTP code are carried over, so whoever catches this sees the
        // same failure the client reported.
        throw Excepcion(resultado.Error, resultado.Tipo, resultado.CodigoHttp);
      }
      TJsonDocumento doc;
      Leer(r.Cuerpo, doc);
      const TJsonValor* total = Ruta(doc, "total");
      // An order not yet known under the reference is an answer, not a failure: Estado stays blank
      // and the caller asks again later.
      if (!total || NumeroDe(*total) <= 0) return;
      const TJsonValor* elementos = Ruta(doc, "elements");
      if (!elementos || !elementos->IsArray()) return;
      // Without a closed order the values of the last one listed remain; a closed one ends the
      // search.
      for (const TJsonValor& e : elementos->GetArray()) {
        if (!e.IsObject()) continue;
        if (const TJsonValor* v = Ruta(e, "status")) {
          Estado.Status = JsonValorComoTexto(*v);
          Resultado.Estado = Estado.Status;
        }
        if (const TJsonValor* v = Ruta(e, "status_detail")) Estado.StatusDetail = JsonValorComoTexto(*v);
        if (const TJsonValor* v = Ruta(e, "paid_amount")) {
          ImportePagado = NumeroDe(*v);
          Resultado.MontoAcreditado = ImportePagado;
        }
        if (Estado.Status == QLatin1String("closed")) {
          // Only the first payment of a closed order supplies the id and the approval date; with
          // an empty list both stay as they were.
          if (const TJsonValor* pago = Primero(e, "payments")) {
            // An id the parser holds as a floating number, such as 12345678901.0, is converted
            // through a 64-bit integer to "12345678901", so no decimals or exponent get into the
            // id used in later requests.
            if (const TJsonValor* id = Ruta(*pago, "id"))
              Payment_id = id->IsNumber() && !id->IsInt64() && !id->IsUint64()
                               ? QString::number(qint64(id->GetDouble()))
                               : JsonValorComoTexto(*id);
            IdPago = Payment_id;
            if (const TJsonValor* v = Ruta(*pago, "date_approved"))
              Resultado.FechaAcreditacion = JsonValorComoTexto(*v);
          }
          break;
        }
      }
    });
  } catch (...) {}
}

// Builds the coupon's lines from the payment's data using the object's token. Empty means no
// coupon: blank id, no address, failed request, or a payment with neither card digits nor a
// payer's identification.
QString tMercadoPago::ObtenerTicketPago(const QString& IdPago) {
  QString cupon;
  try {
    if (IdPago.trimmed().isEmpty() || !ApiConfigurada()) return cupon;
    TPeticionHttp p = Peticion("GET", UrlApi(QStringLiteral("v1/payments/") + Codificar(IdPago.trimmed()) +
                                             QStringLiteral("?&access_token=") + Codificar(Access_token)));
    ConTiempos(p);
    Intentar(QStringLiteral("ObtenerTicketPago"), [&] {
      const TRespuestaHttp r = Enviar(p);
      TJsonDocumento doc;
      Leer(r.Cuerpo, doc);
      // The presence of collector_id is what tells a payment from an error body; without it the
      // coupon stays empty and there is no retry.
      if (!Ruta(doc, "collector_id")) return;
      // A failure while the text is composed is handled inside the attempt, since fetching the
      // same payment again would not cure it.
      try {
        const QString referencia = TextoDe(doc, "external_reference");
        const TJsonValor* monto = Ruta(doc, "transaction_amount");
        const QString importe = FormatearImporte(monto ? NumeroDe(*monto) : 0);
        const QString metodo = TextoDe(doc, "payment_method_id");
        const QString tipo = TextoDe(doc, "payment_type_id");
        const TFechaHora aprobado = ISOAFechaSinZona(TextoDe(doc, "date_approved"));
        const QString fecha = aprobado.Fecha().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
                              aprobado.Hora().toString(QStringLiteral("HH:mm:ss"));
        QStringList l;
        // The card's last four digits choose the card layout; otherwise the payer's identification
        // chooses the account layout, which shows the document and e-mail instead.
        if (Ruta(doc, "card.last_four_digits")) {
          const QString descriptor = TextoDe(doc, "statement_descriptor");
          l << QStringLiteral("COMPRA A: ") + descriptor << QStringLiteral("Ref.: ") + referencia << QStringLiteral(" ")
            << QStringLiteral("Monto: $") + importe << QStringLiteral("Fecha: ") + fecha << QStringLiteral(" ")
            << QStringLiteral("           TARJETA") << QStringLiteral("Tipo: ") + tipo + QStringLiteral(" / ") + metodo
            << QStringLiteral("Terminada en: ") + TextoDe(doc, "card.last_four_digits")
            << TextoDe(doc, "card.cardholder.identification.type") + QStringLiteral(": ") +
                   TextoDe(doc, "card.cardholder.identification.number")
            << QStringLiteral("COD.AUTORIZACION: ") + TextoDe(doc, "authorization_code") << QStringLiteral(" ")
            << QStringLiteral("EN EL RESUMEN DE TU TARJETA VERAS LA COMPRA ")
            << QStringLiteral("A NOMBRE \"") + descriptor + QLatin1Char('"') << QStringLiteral(" ")
            << QStringLiteral("NUMERO DE OPERACION: ") + IdPago;
        } else if (Ruta(doc, "payer.identification")) {
          l << QStringLiteral("Ref.: ") + referencia << QStringLiteral(" ") << QStringLiteral("Monto: $") + importe
            << QStringLiteral("Fecha: ") + fecha << QStringLiteral(" ")
            << QStringLiteral("Tipo: ") + tipo + QStringLiteral(" / ") + metodo
            << TextoDe(doc, "payer.identification.type") + QStringLiteral(": ") +
                   TextoDe(doc, "payer.identification.number")
            << QStringLiteral("eMail: ") + TextoDe(doc, "payer.email") << QStringLiteral(" ")
            << QStringLiteral("NUMERO DE OPERACION: ") + IdPago;
        }
        for (const QString& linea : l) cupon += linea + QStringLiteral("\r\n");
      } catch (const std::exception& e) {
        // Drops any lines already joined, so a partial coupon is never printed.
        cupon.clear();
        Registrar(QStringLiteral("ObtenerTicketPago: ") + MensajeDe(e));
      }
    });
  } catch (...) {
    cupon.clear();
  }
  return cupon;
}

// True only when the service answers "approved". False also covers a request whose answer was
// lost, so it does not prove that the money was not returned.
bool tMercadoPago::Reembolsar(const QString& IdPago) {
  bool resultado = false;
  try {
    if (IdPago.trimmed().isEmpty() || !ApiConfigurada()) return false;
    const TCredencialesMercadoPago c = CopiaCredencialesMercadoPago();
    TPeticionHttp p = Peticion("PUT", UrlApi(QStringLiteral("payouts/refunds/") + Codificar(IdPago.trimmed())));
    ConPortador(p, c.Access_token);
    p.Cuerpo = R"({"status": "refunded","status_detail": "refunded"})";
    Intentar(
        QStringLiteral("Reembolsar"),
        [&] {
          const TRespuestaHttp r = Enviar(p);
          TJsonDocumento doc;
          if (!JsonParsear(r.Cuerpo, doc)) {
            // Answered: whatever it did, the refund is not sent again.
            Registrar(QStringLiteral("Reembolsar: respuesta ilegible (%1)").arg(r.Codigo));
            return;
          }
          resultado = TextoDe(doc, "status") == QLatin1String("approved");
          if (!resultado) Registrar(QStringLiteral("Reembolsar: no aprobado (%1)").arg(r.Codigo));
        },
        true);
  } catch (...) {}
  return resultado;
}

bool tMercadoPago::MontoAproximado(double Candidato, double Esperado) {
  try {
    // In ten-thousandths, exactly: c - c/10 <= e <= c + c/10.
    const qint64 c = Dinero(Candidato).Bruto();
    const qint64 e = Dinero(Esperado).Bruto();
    return 10 * e >= 9 * c && 10 * e <= 11 * c;
  } catch (...) {}
  // Reached when an amount cannot be held as money: it matches nothing.
  return false;
}

bool tMercadoPago::EsTransferenciaCandidata(double ImporteTransferencia, const QString& Referencia, double Esperado) {
  // The amount is tested first because it costs nothing, whereas the reference needs a database
  // query.
  if (!MontoAproximado(ImporteTransferencia, Esperado)) return false;
  // Without a reference there is nothing to look up in MovCaja, so the amount alone decides.
  if (Referencia.isEmpty()) return true;
  // A lookup that fails proves nothing: the transfer may already pay a sale, so it is not offered.
  const qint64 usos = ObtenerValorTablaIntDesdeFS(QStringLiteral("count(*)"), QStringLiteral("MovCaja"),
                                                  QStringLiteral("sRefPago = ") + QuotedStr(Referencia));
  return usos == 0;
}

// A single attempt. On a match it returns the whole answer, not the matching transfer, so the
// caller has to pick the element out again; "-1" means none was found or the read failed.
QString tMercadoPago::BuscarTransferenciaReciente(double ImporteEsperado) {
  try {
    if (!ApiConfigurada()) return kSinRespuesta;
    const TCredencialesMercadoPago c = CopiaCredencialesMercadoPago();
    const TRespuestaHttp r = Enviar(Peticion(
        "GET", UrlApi(QStringLiteral("v1/payments/search?sort=date_created&criteria=desc&range=date_created&"
                                     "begin_date=NOW-3MINUTES&end_date=NOW&access_token=") +
                      Codificar(c.Access_token) + QStringLiteral("&operation_type=money_transfer,account_fund"))));
    TJsonDocumento doc;
    Leer(r.Cuerpo, doc);
    const TJsonValor* resultados = Ruta(doc, "results");
    if (!resultados || !resultados->IsArray()) return kSinRespuesta;
    for (const TJsonValor& e : resultados->GetArray()) {
      if (!e.IsObject()) continue;
      const TJsonValor* monto = Ruta(e, "transaction_amount");
      if (monto && EsTransferenciaCandidata(NumeroDe(*monto), TextoDe(e, "external_reference"), ImporteEsperado))
        return QString::fromUtf8(r.Cuerpo);
    }
  } catch (const std::exception& e) {
    Registrar(QStringLiteral("BuscarTransferenciaReciente: ") + MensajeDe(e));
  } catch (...) {}
  return kSinRespuesta;
}

// --- Stores, tills, QR image and Point intents -------------------------------------------

QString tMercadoPago::BuscarSucursal() {
  // "-1" is returned both when the store is not registered and when the read fails; the external
  // id searched for is "suc" plus this branch's number.
  try {
    if (!ApiConfigurada()) return kSinRespuesta;
    const TCredencialesMercadoPago c = CopiaCredencialesMercadoPago();
    const TRespuestaHttp r = Enviar(Peticion(
        "GET", UrlApi(QStringLiteral("users/") + Codificar(c.User_id) + QStringLiteral("/stores/search?access_token=") +
                      Codificar(c.Access_token) + QStringLiteral("&external_id=suc%1").arg(idSucursal))));
    TJsonDocumento doc;
    Leer(r.Cuerpo, doc);
    if (JsonMiembro(doc, "error")) return kSinRespuesta;
    if (const TJsonValor* primero = Primero(doc, "results")) {
      const QString id = TextoDe(*primero, "id");
      if (!id.isEmpty()) return id;
    }
  } catch (const std::exception& e) {
    Registrar(QStringLiteral("BuscarSucursal: ") + MensajeDe(e));
  } catch (...) {}
  return kSinRespuesta;
}

// True means the request was answered without raising; the body is not examined, so a later
// BuscarSucursal is what confirms that the store exists.
bool tMercadoPago::CrearSucursal() {
  try {
    if (!ApiConfigurada()) return false;
    const TCredencialesMercadoPago c = CopiaCredencialesMercadoPago();
    const QString crlf = QStringLiteral("\r\n");
    // The JSON writer formats the coordinates, so they keep the decimal point JSON demands; a
    // decimal comma would break the body.
    TEscritorJson lat, lon;
    lat.Double(MercadoPagoLatitud);
    lon.Double(MercadoPagoLongitud);
    const QString cuerpo = QLatin1Char('{') + crlf + QStringLiteral("\"name\": ") +
                           JsonCitado(QStringLiteral("Sucursal %1").arg(idSucursal)) + QLatin1Char(',') + crlf +
                           QStringLiteral("\"location\": {") + crlf + QStringLiteral("\"street_number\": ") +
                           JsonCitado(MercadoPagoCalleNumero) + QLatin1Char(',') + crlf +
                           QStringLiteral("\"street_name\": ") + JsonCitado(MercadoPagoCalle) + QLatin1Char(',') +
                           crlf + QStringLiteral("\"city_name\": ") + JsonCitado(MercadoPagoCiudad) + QLatin1Char(',') +
                           crlf + QStringLiteral("\"state_name\": ") + JsonCitado(MercadoPagoProvincia) +
                           QLatin1Char(',') + crlf + QStringLiteral("\"latitude\": ") +
                           QString::fromUtf8(lat.Resultado()) + QLatin1Char(',') + crlf +
                           QStringLiteral("\"longitude\": ") + QString::fromUtf8(lon.Resultado()) + QLatin1Char(',') +
                           crlf + QStringLiteral("\"reference\": ") + JsonCitado(MercadoPagoReferencia) + crlf +
                           QLatin1Char('}') + QLatin1Char(',') + crlf + QStringLiteral("\"external_id\": ") +
                           JsonCitado(QStringLiteral("suc%1").arg(idSucursal)) + crlf + QLatin1Char('}');
    TPeticionHttp p = Peticion("POST",
                               UrlApi(QStringLiteral("users/") + Codificar(c.User_id) +
                                      QStringLiteral("/stores?access_token=") + Codificar(c.Access_token)),
                               false);
    p.Cuerpo = cuerpo.toUtf8();
    const TRespuestaHttp r = Enviar(p);
    Registrar(QStringLiteral("CrearSucursal: suc%1 (%2)").arg(idSucursal).arg(r.Codigo));
    return true;
  } catch (const std::exception& e) {
    Registrar(QStringLiteral("CrearSucursal: ") + MensajeDe(e));
  } catch (...) {}
  return false;
}

// Returns the till's external id, "pv" plus its number, or "-1" when it is not listed or could not
// be read.
QString tMercadoPago::ObtenerPOS(int Caja) {
  QString externo = kSinRespuesta;
  try {
    RegistrarTiempo(QStringLiteral("ObtenerPOS: Consultando POS %1").arg(Caja));
    if (!ApiConfigurada()) return externo;
    const TCredencialesMercadoPago c = CopiaCredencialesMercadoPago();
    const TRespuestaHttp r =
        Enviar(Peticion("GET", UrlApi(QStringLiteral("pos?access_token=") + Codificar(c.Access_token) +
                                      QStringLiteral("&external_id=pv%1").arg(Caja))));
    TJsonDocumento doc;
    Leer(r.Cuerpo, doc);
    if (JsonMiembro(doc, "error")) return externo;
    if (const TJsonValor* primero = Primero(doc, "results")) {
      const QString id = TextoDe(*primero, "external_id");
      if (!id.isEmpty()) externo = id;
    }
    if (externo == kSinRespuesta)
      RegistrarTiempo(QStringLiteral("ObtenerPOS: No se encontró el POS %1: ").arg(Caja) + QString::fromUtf8(r.Cuerpo));
    else RegistrarTiempo(QStringLiteral("ObtenerPOS: POS %1 encontrado").arg(Caja));
  } catch (const std::exception& e) {
    Registrar(QStringLiteral("ObtenerPOS: ") + MensajeDe(e));
  } catch (...) {}
  return externo;
}

// Registers the till under its store through external_store_id, so the store has to exist first.
// As in CrearSucursal, true means answered, not confirmed.
bool tMercadoPago::CrearPOS(int Caja) {
  try {
    Registrar(QStringLiteral("Creando POS %1").arg(Caja));
    if (!ApiConfigurada()) return false;
    const TCredencialesMercadoPago c = CopiaCredencialesMercadoPago();
    const QString crlf = QStringLiteral("\r\n");
    const QString cuerpo =
        QLatin1Char('{') + crlf + QStringLiteral("\"name\": ") + JsonCitado(QStringLiteral("pv%1").arg(Caja)) +
        QLatin1Char(',') + crlf + QStringLiteral("\"fixed_amount\": true,") + crlf +
        QStringLiteral("\"category\": 621102,") + crlf + QStringLiteral("\"external_store_id\": ") +
        JsonCitado(QStringLiteral("suc%1").arg(idSucursal)) + QLatin1Char(',') + crlf +
        QStringLiteral("\"external_id\": ") + JsonCitado(QStringLiteral("pv%1").arg(Caja)) + crlf + QLatin1Char('}');
    TPeticionHttp p = Peticion("POST", UrlApi(QStringLiteral("pos?access_token=") + Codificar(c.Access_token)), false);
    p.Cuerpo = cuerpo.toUtf8();
    const TRespuestaHttp r = Enviar(p);
    Registrar(QStringLiteral("CrearPOS: pv%1 (%2)").arg(Caja).arg(r.Codigo));
    return true;
  } catch (const std::exception& e) {
    Registrar(QStringLiteral("CrearPOS: ") + MensajeDe(e));
  } catch (...) {}
  return false;
}

// Returns the address of the till's QR image, empty when there is none, and leaves the HTTP status
// in the shared value so that the two can be told apart from outside.
QString tMercadoPago::ObtenerQRCodigo(int Caja) {
  QString url;
  AsignarEstadoHTTPQRMercadoPago(0);
  try {
    if (!ApiConfigurada()) return url;
    // The object's token: the token thread may hold a new one the stored values do not show yet.
    const QString token = Access_token.isEmpty() ? CopiaCredencialesMercadoPago().Access_token : Access_token;
    const TPeticionHttp p = Peticion(
        "GET", UrlApi(QStringLiteral("pos?external_id=pv%1&access_token=").arg(Caja) + Codificar(token)));
    TRespuestaHttp r;
    int estado = 0;
    try {
      // Uses the client directly, because the local Enviar takes only status 200 for a GET and the
      // code has to be recorded whatever it is.
      r = THttpCliente().Enviar(p);
      estado = r.Codigo;
    } catch (const std::exception& e) {
      // A failed request still records the code its exception carries, and r stays blank, so no
      // answer is read from it.
      estado = CodigoHttpDe(e);
      Registrar(QStringLiteral("ObtenerQRCodigo: ") + MensajeDe(e));
    }
    AsignarEstadoHTTPQRMercadoPago(estado);
    RegistrarProveedor(QStringLiteral("MP Obtener QR Codigo HTTP: %1").arg(estado));
    // Going round the local Enviar also skips its test of the status text, so that test is
    // repeated here.
    if (estado != 200 || r.TextoEstado.toUpper().contains(QLatin1String("HOST NAME RESOLUTION"))) return url;
    TJsonDocumento doc;
    Leer(r.Cuerpo, doc);
    if (JsonMiembro(doc, "error")) return url;
    if (const TJsonValor* primero = Primero(doc, "results")) url = TextoDe(*primero, "qr.image");
  } catch (const std::exception& e) {
    Registrar(QStringLiteral("ObtenerQRCodigo: ") + MensajeDe(e));
    url.clear();
  } catch (...) {
    url.clear();
  }
  return url;
}

bool tMercadoPago::DescargarURL(const QString& Url, QIODevice& Flujo) {
  try {
    const QUrl destino(Url);
    // Only web addresses are fetched; a file path or another scheme is refused before any request.
    if (!destino.isValid() || (destino.scheme() != QLatin1String("https") && destino.scheme() != QLatin1String("http")))
      return false;
    const TRespuestaHttp r = Enviar(Peticion("GET", Url));
    if (r.Codigo != 200) return false;
    // A partial write counts as a failure. Flujo must already be open for writing, and whatever
    // was written stays in it.
    return Flujo.write(r.Cuerpo) == r.Cuerpo.size();
  } catch (const std::exception& e) {
    Registrar(QStringLiteral("DescargarURL: ") + MensajeDe(e));
  } catch (...) {}
  return false;
}

// Starts a card charge on the Point device and returns one of three things: the id of an open
// intent, the service's raw answer when it is not that, or "-1" when nothing was answered.
QString tMercadoPago::CrearPagoPoint(QString& Referencia, double Importe) {
  QString idIntento = kSinRespuesta;
  try {
    // Changes the caller's variable as well, so that later searches use the reference as it was
    // sent: "ab-12" becomes "AB12". This happens even if the Point address is not configured.
    Referencia = Referencia.remove(QLatin1Char('-')).toUpper();
    if (!PointConfigurado()) return idIntento;
    const QString descripcion = Compra().left(kLargoDescripcionPoint);
    TEscritorJson j;
    j.IniciarObjeto();
    j.Clave(QStringLiteral("amount")).NumeroExacto(Importe4(Dinero(Importe)));
    j.Clave(QStringLiteral("description")).Texto(descripcion);
    j.Clave(QStringLiteral("device_name")).Texto(mpDevice_Name);
    j.Clave(QStringLiteral("cc_type")).Texto(QStringLiteral("credit_card"));
    j.Clave(QStringLiteral("external_reference")).Texto(Referencia);
    j.TerminarObjeto();
    const QString url =
        UrlPoint(QStringLiteral("point/services/integrations/v1?access_token=") + Codificar(Access_token));
    RegistrarTiempo(QStringLiteral("Point Post: ") + RutaParaLog(url));
    TPeticionHttp p = Peticion("POST", url);
    p.Cuerpo = j.Resultado();
    Intentar(
        QStringLiteral("CrearPagoPoint"),
        [&] {
          const TRespuestaHttp r = Enviar(p);
          // The raw body is kept first, so a refusal reaches the caller with the service's own
          // words; it is replaced only when the status is OPEN and there is an id.
          idIntento = QString::fromUtf8(r.Cuerpo);
          TJsonDocumento doc;
          if (!JsonParsear(r.Cuerpo, doc)) return;  // answered: the text goes to the caller
          const QString id = TextoDe(doc, "id");
          if (TextoDe(doc, "status").toUpper() == QLatin1String("OPEN") && !id.isEmpty()) idIntento = id;
        },
        true);
  } catch (const std::exception& e) {
    Registrar(QStringLiteral("CrearPagoPoint: ") + MensajeDe(e));
  } catch (...) {}
  return idIntento;
}

// Cancels by device, not by intent id, and uses the object's token. Unlike the charge, it may be
// repeated after any failure.
QString tMercadoPago::CancelarPagoPoint(const QString& Dispositivo) {
  QString estado = kSinRespuesta;
  try {
    if (!PointConfigurado()) return estado;
    const TPeticionHttp p = Peticion(
        "DELETE", UrlPoint(QStringLiteral("point/services/integrations/v1/attempt/device/") + Codificar(Dispositivo) +
                           QStringLiteral("?access_token=") + Codificar(Access_token)));
    Intentar(QStringLiteral("CancelarPagoPoint"), [&] {
      const TRespuestaHttp r = Enviar(p);
      TJsonDocumento doc;
      Leer(r.Cuerpo, doc);
      estado = TextoDe(doc, "status");
    });
  } catch (...) {}
  return estado;
}

// --- Set-up ----------------------------------------------------------------------------

void PrepararCuentaMercadoPago(tMercadoPago& Cliente) {
  // Needs a client that already holds a token, because the company name is read with the object's
  // own; the store and till calls use the stored one.
  try {
    if (!ApiConfigurada()) return;
    const auto fallo = [](const QString& prefijo, const std::exception& e) { Registrar(prefijo + MensajeDe(e)); };
    // Each step has its own handler, so a failure in one is logged and the following ones still
    // run.
    try {
      // The store goes before the tills, since CrearPOS refers to it by its external id.
      if (Cliente.BuscarSucursal() == kSinRespuesta) Cliente.CrearSucursal();
    } catch (const std::exception& e) {
      fallo(QStringLiteral("Exception al Verificar Store MP: "), e);
    }
    try {
      VerificarPOSMercadoPago(Cliente);
    } catch (const std::exception& e) {
      fallo(QString(), e);
    }
    // The QR may still be missing when the till read failed: it is asked for on its own too.
    ObtenerQRMercadoPago(Cliente);
    try {
      if (NombreEmpresaMercadoPago().isEmpty()) {
        const QString nombre = Cliente.ObtenerNombreEmpresa();
        // "---" is not stored, which would pass for a name and stop later calls from asking; an
        // empty name is stored and leaves the question open.
        if (nombre != kSinOrden) {
          AsignarNombreEmpresaMercadoPago(nombre);
          Registrar(QStringLiteral("Obtener empresa MP: ") + nombre);
        }
      }
    } catch (const std::exception& e) {
      fallo(QStringLiteral("Exception obtener empresa MP: "), e);
    }
  } catch (...) {}
}
