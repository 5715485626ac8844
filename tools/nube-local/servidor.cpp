#include "tools/nube-local/rutas_cuentas.h"
#include "tools/nube-local/rutas_favicon.h"
#include "tools/nube-local/rutas_stock.h"
#include "tools/nube-local/rutas_token.h"
#include "tools/nube-local/servidor.h"

#include "platform/excepcion.h"
#include "tools/nube-local/basenube.h"
#include "tools/nube-local/conexion.h"
#include "tools/nube-local/correo_smtp.h"
#include "tools/nube-local/modelo.h"
#include "tools/nube-local/semillas.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QUuid>
#include <rapidjson/writer.h>
#include <zlib.h>

#include <atomic>
#include <map>
#include "sync/ucodec.h"

#include <mutex>
#include <thread>

namespace {

const char* const TipoJson = "application/json; charset=utf-8";  // not re-compressed by the library

// The answers go out as gzip, through the program's own codec, at the fast level: a page of
// 20,000 products is about 30 MB of JSON, and the default level took longer to compress it than
// the rest of serving it.
QByteArray Gzip(const QByteArray& datos) {
  QByteArray z;
  ComprimirGZip(datos, z, TNivelCompresion::Rapida);
  return z;
}

// Both directions use UTF-8, so accented letters in messages, paths and names pass unchanged
// between Qt and the HTTP library.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Builds {"error":{"statusCode":404,"name":"Error","message":"...","code":"..."}}. The text goes
// through the JSON writer and not through string joining, because messages repeat client input
// such as resource names, whose quotes must be escaped.
std::string ErrorJson(int estado, const QString& mensaje, const QString& codigo) {
  rapidjson::StringBuffer sb;
  rapidjson::Writer<rapidjson::StringBuffer> w(sb);
  w.StartObject();
  w.Key("error");
  w.StartObject();
  w.Key("statusCode");
  w.Int(estado);
  w.Key("name");
  w.String("Error");
  w.Key("message");
  w.String(S(mensaje).c_str());
  w.Key("code");
  w.String(S(codigo).c_str());
  w.EndObject();
  w.EndObject();
  return sb.GetString();
}

// What a token stands for once Login has accepted it. IdEmpresa comes from the database and not
// from later requests, and handlers use it to keep a caller within its own company. Vence is in
// seconds since the epoch, while TEstado::Inicio is in milliseconds.
struct TSesion {
  QString Usuario, Realm, IdEmpresa;
  qint64 UserId = 0;
  qint64 Vence = 0;
};

}  // namespace

// Lives behind TNubeLocal's pointer, so its address stays fixed: the route handlers, both threads
// and the websocket callback keep pointers or references to it. It must therefore outlive the
// running servers, which the destructor ensures by calling Detener first.
struct TNubeLocal::TEstado {
  QString Carpeta, Semilla;
  TOpcionesSemilla OpcionesSemilla;
  std::unique_ptr<TBaseNube> Bd;
  TServidorNube Api, Web;
  // A std::thread destroyed while still joinable ends the whole process, so both have to be joined
  // before this struct goes.
  std::thread HiloApi, HiloWeb;
  // Both stay 0 until Iniciar has bound them, and then hold the real port numbers even when the
  // caller asked for port 0.
  int Puerto = 0, PuertoWeb = 0;
  qint64 Inicio = 0;
  // Guards the sessions, failure counters, fixed answers, Clover data, mail settings and records
  // below. It is not recursive: code that holds it must not call Autorizado, which locks it again
  // and would hang.
  mutable std::mutex Cerrojo;
  std::map<QString, TSesion> Sesiones;
  // How many of the next balance calls still have to answer 500; every such failure takes one off.
  int FallasSaldo = 0;
  int FallasHistorialStock = 0;
  std::map<QString, int> FallasEscritura;  // by resource name in lower case
  std::map<QString, QByteArray> RespuestasFijas;  // by resource name in lower case
  std::optional<TDatosCloverNube> Clover;         // the companies' Clover account, when set
  QStringList Peticiones, Correos, Notificaciones;
  QString SmtpUrl, Remitente;  // the mail call sends through SmtpUrl when it is set
  // The order websocket: it asks the sessions above whether a token is one of this login's.
  std::unique_ptr<TWebSocketNube> Ws;

  // Leaves the status alone, so a plain success goes out as the library's 200. Takes no lock,
  // which lets Listar call it while holding Cerrojo.
  void Responder(const httplib::Request& req, httplib::Response& res, const QByteArray& cuerpo, bool siempreGzip = false) {
    const bool gzip = siempreGzip || QByteArray::fromStdString(req.get_header_value("Accept-Encoding")).contains("gzip");
    if (gzip) {
      const QByteArray z = Gzip(cuerpo);
      // The header must go with the compressed bytes, or the client would take them for JSON text.
      res.set_header("Content-Encoding", "gzip");
      res.set_content(z.constData(), size_t(z.size()), TipoJson);
    } else {
      res.set_content(cuerpo.constData(), size_t(cuerpo.size()), TipoJson);
    }
  }
  // Only fills in the response, so the caller must return right after it; a later set_content
  // would replace the error body and keep the error status. Static, so that handlers which capture
  // nothing can use it too.
  static void Fallar(httplib::Response& res, int estado, const QString& mensaje, const QString& codigo) {
    res.status = estado;
    res.set_content(ErrorJson(estado, mensaje, codigo), TipoJson);
  }
  // The session of the request's token; answers 401 and gives false without one.
  bool Autorizado(const httplib::Request& req, httplib::Response& res, TSesion* sesion = nullptr) {
    // The token may come bare or after "Bearer " in any letter case: "bearer abc" gives "abc",
    // since mid(7) drops the prefix's seven characters.
    QString token = Q(req.get_header_value("Authorization")).trimmed();
    if (token.startsWith(QLatin1String("Bearer "), Qt::CaseInsensitive)) token = token.mid(7).trimmed();
    std::lock_guard<std::mutex> g(Cerrojo);
    auto it = Sesiones.find(token);
    // The order of the tests matters: Vence can be read only once the token is known to be in the
    // map. The comparison is strict, so a session still holds during the very second it expires.
    if (token.isEmpty() || it == Sesiones.end() || it->second.Vence < QDateTime::currentSecsSinceEpoch()) {
      Fallar(res, 401, QStringLiteral("Se requiere autorización"), QStringLiteral("AUTHORIZATION_REQUIRED"));
      return false;
    }
    // Copied while the lock is held, so the handler keeps valid data even if VencerTokens empties
    // the map meanwhile.
    if (sesion) *sesion = it->second;
    return true;
  }
  // When it gives false the 400 is already in the response and the caller just returns. Valid JSON
  // of another kind, such as [1], is refused too, so handlers can look up members without checking
  // the type first.
  bool LeerCuerpo(const httplib::Request& req, httplib::Response& res, TJsonDocumento& doc) {
    QString error;
    if (!JsonParsear(QByteArray::fromStdString(req.body), doc, &error) || !doc.IsObject()) {
      const QString motivo = error.isEmpty() ? QString() : QStringLiteral(": ") + error;
      Fallar(res, 400, QStringLiteral("El cuerpo no es un objeto JSON") + motivo, QStringLiteral("CUERPO_INVALIDO"));
      return false;
    }
    return true;
  }

  void Rutas();
  void Login(const httplib::Request& req, httplib::Response& res);
  void Listar(const httplib::Request& req, httplib::Response& res, const QString& recurso);
  void Guardar(const httplib::Request& req, httplib::Response& res, const QString& recurso, const QString& clave);
  void PuntosDeVenta(const httplib::Request& req, httplib::Response& res);
  void CambiarClave(const httplib::Request& req, httplib::Response& res);
  void SaldoCliente(const httplib::Request& req, httplib::Response& res);
};

namespace {

// The where-filter of a request: "filter" as one JSON text, or the bracket form
// "filter[where][idtabla]=Ventas", "filter[limit]=10" (values already percent-decoded).
bool FiltroDePeticion(const httplib::Request& req, TJsonDocumento& doc) {
  // Several parameters add up in one document: "filter[where][idtabla]=Ventas" and
  // "filter[limit]=10" give {"where":{"idtabla":"Ventas"},"limit":"10"}. Values in bracket form
  // stay text, so the limit here is "10" and not a number.
  doc.SetObject();
  auto& a = doc.GetAllocator();
  bool hay = false;
  // The library keeps parameters sorted by key, so a whole "filter" is handled before any
  // "filter[...": the bracket parts add to the JSON text. In the other order CopyFrom would wipe
  // them out.
  for (const auto& [clave, valor] : req.params) {
    const QString k = Q(clave);
    if (k == "filter") {
      TJsonDocumento f;
      QString error;
      if (!JsonParsear(QByteArray::fromStdString(valor), f, &error))
        throw TErrorNube{400, QStringLiteral("Filtro JSON ilegible: ") + error, QStringLiteral("FILTRO_INVALIDO")};
      // f and its memory end with this block, so the nodes are copied into doc's own allocator.
      doc.CopyFrom(f, a);
      hay = true;
    } else if (k.startsWith(QLatin1String("filter["))) {
      // For "filter[where][idtabla]", mid(6) leaves "[where][idtabla]", and splitting at ']' gives
      // "[where", "[idtabla" and an empty last part, which the loop skips.
      QStringList partes = k.mid(6).split(']');
      QStringList nombres;
      for (QString p : partes) {
        if (p.isEmpty()) continue;
        // Catches text between the brackets: "filter[where]x[y]" yields the part "x[y", which does
        // not open with '['.
        if (!p.startsWith('[')) throw TErrorNube{400, QStringLiteral("Filtro no válido: ") + k, QStringLiteral("FILTRO_INVALIDO")};
        nombres << p.mid(1);
      }
      if (nombres.isEmpty()) throw TErrorNube{400, QStringLiteral("Filtro no válido: ") + k, QStringLiteral("FILTRO_INVALIDO")};
      // Walks down from the root, one name per level, creating the missing objects on the way; the
      // last name receives the value.
      rapidjson::Value* nodo = &doc;
      for (int i = 0; i < nombres.size(); ++i) {
        const std::string n = S(nombres[i]);
        // Happens when a parent already holds a plain value, as with "filter[where]=1" next to
        // "filter[where][x]=2", or when the JSON filter was not an object.
        if (!nodo->IsObject()) throw TErrorNube{400, QStringLiteral("Filtro no válido: ") + k, QStringLiteral("FILTRO_INVALIDO")};
        auto m = nodo->FindMember(n.c_str());
        if (i + 1 == nombres.size()) {
          rapidjson::Value v(valor.c_str(), rapidjson::SizeType(valor.size()), a);
          // A repeated parameter replaces the earlier value, so the last one counts and no
          // duplicate member arises.
          if (m != nodo->MemberEnd()) m->value = v;
          else nodo->AddMember(rapidjson::Value(n.c_str(), rapidjson::SizeType(n.size()), a), v, a);
        } else {
          if (m == nodo->MemberEnd()) {
            nodo->AddMember(rapidjson::Value(n.c_str(), rapidjson::SizeType(n.size()), a), rapidjson::Value(rapidjson::kObjectType), a);
            // Looked up again because AddMember may move the members in memory, which leaves the
            // old iterator useless.
            m = nodo->FindMember(n.c_str());
          }
          nodo = &m->value;
        }
      }
      hay = true;
    }
  }
  return hay;
}

}  // namespace

// Finds the company by realm, then the operator inside that company, and last the account's
// verified mark. An unknown company, an unknown operator and a wrong password give the same
// answer; the more precise refusals come only once the password has matched.
void TNubeLocal::TEstado::Login(const httplib::Request& req, httplib::Response& res) {
  TJsonDocumento doc;
  if (!LeerCuerpo(req, res, doc)) return;
  const QString nombre = JsonTexto(doc, QStringLiteral("username"));
  const QString clave = JsonTexto(doc, QStringLiteral("password"));
  const QString usuario = nombre.section('@', 0, 0);
  QString realm = JsonTexto(doc, QStringLiteral("realm"));
  // "ana@demo" without a realm gives user "ana" and realm "demo". A realm field wins over the part
  // after the '@', which is still cut from the user name.
  if (realm.isEmpty()) realm = nombre.section('@', 1);
  const auto empresa = Bd->Consultar(QStringLiteral("SELECT id FROM \"Empresas\" WHERE sdominio = ? COLLATE NOCASE"), {realm});
  // Stays empty when the company is not found, so empresa[0] is not touched and the one test below
  // covers both cases.
  std::vector<std::vector<QVariant>> op;
  if (!empresa.empty())
    op = Bd->Consultar(QStringLiteral("SELECT sclave, bactivo, rowid FROM \"Operadores\" WHERE soperador = ? AND idempresa = ?"),
                       {usuario, empresa[0][0]});
  // toHex writes lower case and the comparison is exact, so sclave has to hold the lower-case hex
  // of the UTF-8 password's MD5, the form CambiarClave writes.
  const QString md5 = QString::fromLatin1(QCryptographicHash::hash(clave.toUtf8(), QCryptographicHash::Md5).toHex());
  if (op.empty() || op[0][0].toString() != md5) {
    Fallar(res, 401, QStringLiteral("login failed"), QStringLiteral("LOGIN_FAILED"));
    return;
  }
  // Flags are stored as the text "T"; anything else, null included, counts as inactive.
  if (op[0][1].toString() != "T") {
    Fallar(res, 401, QStringLiteral("El usuario está inactivo"), QStringLiteral("LOGIN_FAILED_INACTIVO"));
    return;
  }
  const auto cuenta = Bd->Consultar(QStringLiteral("SELECT verificado, userid FROM _usuarios WHERE usuario = ? AND realm = ? COLLATE NOCASE"),
                                    {usuario, realm});
  // An operator without a row in _usuarios passes: only a stored row whose mark is not "T" holds
  // the login back.
  if (!cuenta.empty() && cuenta[0][0].toString() != "T") {
    Fallar(res, 401, QStringLiteral("El correo de la cuenta no está verificado"), QStringLiteral("LOGIN_FAILED_EMAIL_NOT_VERIFIED"));
    return;
  }
  TSesion s;
  s.Usuario = usuario;
  s.Realm = realm;
  s.IdEmpresa = empresa[0][0].toString();
  // Without an account row, the operator's rowid stands in as the user id, so the answer still
  // carries a number.
  s.UserId = cuenta.empty() ? op[0][2].toLongLong() : cuenta[0][1].toLongLong();
  // Seconds, so two hours. The same value sets Vence and goes to the client, which keeps both
  // views of the expiry equal.
  const qint64 ttl = 7200;
  s.Vence = QDateTime::currentSecsSinceEpoch() + ttl;
  // Each Id128 text is 32 hex digits without braces or dashes, so the token has 64 characters and
  // fits in a header as it is.
  const QString token = QUuid::createUuid().toString(QUuid::Id128) + QUuid::createUuid().toString(QUuid::Id128);
  {
    // Held for the insertion alone, so the queries above do not hold up other requests that are
    // having their tokens checked.
    std::lock_guard<std::mutex> g(Cerrojo);
    Sesiones[token] = s;
  }
  rapidjson::StringBuffer sb;
  rapidjson::Writer<rapidjson::StringBuffer> w(sb);
  w.StartObject();
  w.Key("id");
  w.String(S(token).c_str());
  w.Key("ttl");
  w.Int64(ttl);
  w.Key("created");
  w.String(S(NuevoSelloNube()).c_str());
  w.Key("userId");
  w.Int64(s.UserId);
  w.EndObject();
  res.set_content(sb.GetString(), TipoJson);
}

// Expects the caller to have checked the token. A body set with ResponderTablaCon wins over the
// filter and the stored rows, and goes out without the Ultima-Modificacion-DML header; the
// resource must still exist in the model, or the 404 comes first.
void TNubeLocal::TEstado::Listar(const httplib::Request& req, httplib::Response& res, const QString& recurso) {
  const TRecursoNube* r = Bd->Recurso(recurso);
  if (!r) {
    Fallar(res, 404, QStringLiteral("No existe el recurso ") + recurso, QStringLiteral("NOT_FOUND"));
    return;
  }
  {
    std::lock_guard<std::mutex> g(Cerrojo);
    auto fija = RespuestasFijas.find(recurso.toLower());
    if (fija != RespuestasFijas.end()) {
      Responder(req, res, fija->second);
      return;
    }
  }
  TJsonDocumento filtro;
  TConsultaNube c;
  // Without filter parameters c keeps its default values. A malformed filter leaves as a
  // TErrorNube, which the exception handler set in Rutas turns into a 400.
  if (FiltroDePeticion(req, filtro)) c = Bd->TraducirFiltro(filtro, *r);
  const QByteArray filas = Bd->SeleccionarJson(*r, c);
  res.set_header("Ultima-Modificacion-DML", S(Bd->SelloDatos(r->IdTabla)));
  Responder(req, res, filas);
}

// With an empty clave the body alone says which row to save; with one, the row named in the
// address is updated and must already exist. Expects the caller to have checked the token.
void TNubeLocal::TEstado::Guardar(const httplib::Request& req, httplib::Response& res, const QString& recurso,
                                  const QString& clave) {
  const TRecursoNube* r = Bd->Recurso(recurso);
  if (!r) {
    Fallar(res, 404, QStringLiteral("No existe el recurso ") + recurso, QStringLiteral("NOT_FOUND"));
    return;
  }
  {
    std::lock_guard<std::mutex> g(Cerrojo);
    auto falla = FallasEscritura.find(recurso.toLower());
    // With 2 planned failures the next two writes to this table answer 500 and the third goes
    // through. They are spent before the body is read, so a request with a bad body uses one up as
    // well.
    if (falla != FallasEscritura.end() && falla->second > 0) {
      if (--falla->second == 0) FallasEscritura.erase(falla);
      Fallar(res, 500, QStringLiteral("Error interno al guardar en ") + r->IdTabla, QStringLiteral("ERROR_INTERNO"));
      return;
    }
  }
  TJsonDocumento doc;
  if (!LeerCuerpo(req, res, doc)) return;
  TFilaNube fila = Bd->FilaDesdeJson(*r, doc);
  if (!clave.isEmpty()) {
    const TColumnaNube* col = r->Columna(r->Clave);
    // The address gives text, so an integer key is converted first and the row receives a value of
    // the column's own kind.
    const QVariant v = col && col->Clase == 'i' ? QVariant(clave.toLongLong()) : QVariant(clave);
    bool puesta = false;
    for (auto& [n, x] : fila)
      if (n == r->Clave) {
        // Compared as text, so that the number 7 in the body agrees with "7" in the address. A
        // body that names another row is refused before anything is written.
        if (x.toString() != v.toString())
          throw TErrorNube{400, QStringLiteral("La clave del cuerpo no coincide con la dirección"), QStringLiteral("CLAVE_DISTINTA")};
        puesta = true;
      }
    // The body may leave its key out, since the address already gives it.
    if (!puesta) fila.emplace_back(r->Clave, v);
    // An update by address never creates a row: a key that is not stored ends here with 404.
    if (Bd->FilaJson(*r, clave).isEmpty()) {
      Fallar(res, 404, QStringLiteral("No existe la fila %1 en %2").arg(clave, r->IdTabla), QStringLiteral("NOT_FOUND"));
      return;
    }
  }
  // Held from reading the stored row until the saved one is read back; otherwise another write
  // under this lock could land in between and its columns would be overwritten with old values.
  // Being recursive, it can be taken again on this thread by the calls below.
  std::lock_guard<std::recursive_mutex> g(Bd->Cerrojo);
  const QString sello = NuevoSelloNube();
  // An update by key keeps the columns the body leaves out.
  if (!clave.isEmpty()) {
    TJsonDocumento previo;
    // A stored row that does not read back counts as a row without columns.
    if (!JsonParsear(Bd->FilaJson(*r, clave), previo)) previo.SetObject();
    TFilaNube completa = Bd->FilaDesdeJson(*r, previo);
    // The body's values go over the stored ones: a stored {id 7, a 1, b 2} with a body of {b 3}
    // gives {id 7, a 1, b 3}.
    for (const auto& [n, v] : fila)
      for (auto& [m, x] : completa)
        if (m == n) x = v;
    fila = completa;
  }
  const QString guardada = Bd->Guardar(*r, fila, sello);
  // The table takes the same stamp the row was saved with. Listar sends the table's stamp in its
  // header, so clients can tell that something changed.
  Bd->AvanzarSelloDatos(r->IdTabla, sello);
  // Reads the row back instead of repeating the body, so the client gets what is really stored,
  // including the columns it left out.
  Responder(req, res, Bd->FilaJson(*r, guardada));
}

// The company comes from the session, so a caller sees its own points of sale only. One already
// bound to the asking hardware id stays in the list. The left joins keep a point of sale that has
// no binding or no branch row; its branch name is then empty.
void TNubeLocal::TEstado::PuntosDeVenta(const httplib::Request& req, httplib::Response& res) {
  TSesion s;
  if (!Autorizado(req, res, &s)) return;
  const QString hardid = Q(req.get_param_value("hardid"));
  if (hardid.trimmed().isEmpty()) {
    Fallar(res, 400, QStringLiteral("Falta el Hardware ID"), QStringLiteral("HARDID_FALTANTE"));
    return;
  }
  // Free: active, not deleted, and bound to no other hardware id.
  const auto filas = Bd->Consultar(
      QStringLiteral("SELECT p.idempresa, p.idsucursal, p.idpv, p.sdescripcion, s.sdescripcion FROM \"PuntosVenta\" p"
                     " LEFT JOIN \"Sucursales\" s ON s.idsucursal = p.idsucursal AND s.idempresa = p.idempresa"
                     " LEFT JOIN _vinculos v ON v.idpv = p.idpv"
                     " WHERE p.idempresa = ? AND p.deletedon IS NULL AND COALESCE(p.bactivo, 'T') = 'T'"
                     " AND (v.hardid IS NULL OR v.hardid = ?) ORDER BY p.idsucursal, p.idpv"),
      {s.IdEmpresa, hardid});
  rapidjson::StringBuffer sb;
  rapidjson::Writer<rapidjson::StringBuffer> w(sb);
  w.StartArray();
  for (const auto& f : filas) {
    w.StartObject();
    w.Key("idempresa");
    w.String(S(f[0].toString()).c_str());
    w.Key("idsucursal");
    w.Int64(f[1].toLongLong());
    w.Key("idpv");
    w.Int64(f[2].toLongLong());
    w.Key("sdescripcion");
    w.String(S(f[3].toString()).c_str());
    w.Key("ssucursal");
    w.String(S(f[4].toString()).c_str());
    w.EndObject();
  }
  w.EndArray();
  Responder(req, res, QByteArray(sb.GetString(), int(sb.GetSize())));
}

// Looks the operator up by email inside the session's company, and changes the password only if
// the old one matches. An unknown email and a wrong old password get the same answer.
void TNubeLocal::TEstado::CambiarClave(const httplib::Request& req, httplib::Response& res) {
  TSesion s;
  if (!Autorizado(req, res, &s)) return;
  TJsonDocumento doc;
  if (!LeerCuerpo(req, res, doc)) return;
  auto md5 = [](const QString& t) {
    return QString::fromLatin1(QCryptographicHash::hash(t.toUtf8(), QCryptographicHash::Md5).toHex());
  };
  const QString correo = JsonTexto(doc, QStringLiteral("emailVerify"));
  const QString nueva = JsonTexto(doc, QStringLiteral("newPassword"));
  if (correo.isEmpty() || nueva.isEmpty()) {
    Fallar(res, 400, QStringLiteral("Faltan datos para el cambio de contraseña"), QStringLiteral("DATOS_FALTANTES"));
    return;
  }
  // Covers both the check of the old password and the update, so that two changes at once cannot
  // both succeed against the same old value.
  std::lock_guard<std::recursive_mutex> g(Bd->Cerrojo);
  const auto op = Bd->Consultar(QStringLiteral("SELECT id, sclave FROM \"Operadores\" WHERE semail = ? COLLATE NOCASE AND idempresa = ?"),
                                {correo, s.IdEmpresa});
  if (op.empty() || op[0][1].toString() != md5(JsonTexto(doc, QStringLiteral("oldPassword")))) {
    Fallar(res, 400, QStringLiteral("La contraseña actual no es correcta"), QStringLiteral("PASSWORD_INCORRECTO"));
    return;
  }
  const QString sello = NuevoSelloNube();
  // The row's updatedon and the table's stamp get one and the same value, as in Guardar.
  Bd->Ejecutar(QStringLiteral("UPDATE \"Operadores\" SET sclave = ?, updatedon = ? WHERE id = ?"), {md5(nueva), sello, op[0][0]});
  Bd->AvanzarSelloDatos(QStringLiteral("Operadores"), sello);
  res.set_content(R"({"passwordChange":{"affectedRows":1,"count":1,"rows":[]}})", TipoJson);
}

void TNubeLocal::TEstado::SaldoCliente(const httplib::Request& req, httplib::Response& res) {
  if (!Autorizado(req, res)) return;
  {
    std::lock_guard<std::mutex> g(Cerrojo);
    // Comes after the token check, so a call refused with 401 does not use up a planned failure.
    if (FallasSaldo > 0) {
      --FallasSaldo;
      Fallar(res, 500, QStringLiteral("Error interno al calcular el saldo"), QStringLiteral("ERROR_INTERNO"));
      return;
    }
  }
  const QString cliente = Q(req.get_param_value("idcliente"));
  // Each balance is multiplied by iaplicstock before adding: 100 with 1 and 30 with -1 give 70. A
  // null banulado counts as not annulled. COALESCE turns the null sum of no rows into 0, so one
  // row always comes back and an unknown customer gets zeros, not an error.
  const auto v = Bd->Consultar(
      QStringLiteral("SELECT COALESCE(SUM(rtotsaldo * iaplicstock), 0) FROM \"Ventas\" WHERE idcliente = ?"
                     " AND COALESCE(banulado, 'F') <> 'T' AND fcancelacion IS NULL"),
      {cliente});
  const auto m = Bd->Consultar(QStringLiteral("SELECT COALESCE(SUM(rsaldodisponible), 0) FROM \"MovCaja\" WHERE idcliente = ?"
                                              " AND COALESCE(banulado, 'F') <> 'T'"),
                               {cliente});
  const auto l = Bd->Consultar(QStringLiteral("SELECT COALESCE(rlimitecredito, 0) FROM \"Clientes\" WHERE id = ?"), {cliente});
  rapidjson::StringBuffer sb;
  rapidjson::Writer<rapidjson::StringBuffer> w(sb);
  w.StartArray();
  w.StartObject();
  w.Key("totventas");
  w.Double(v[0][0].toDouble());
  w.Key("totmovcaja");
  w.Double(m[0][0].toDouble());
  w.Key("limitecredito");
  // Unlike the sums, this query returns no row for an unknown customer, hence the test before
  // reading it.
  w.Double(l.empty() ? 0.0 : l[0][0].toDouble());
  w.EndObject();
  w.EndArray();
  Responder(req, res, QByteArray(sb.GetString(), int(sb.GetSize())));
}

// The order of registration decides: the library runs the first route that matches, so named calls
// go before patterns such as /api/X, and the catch-alls go last. Bd must exist already, because
// its pointer is handed to the route groups.
void TNubeLocal::TEstado::Rutas() {
  // Answers without a token with the start time in UTC and the seconds since then: an Inicio
  // 65,300 ms ago gives an uptime of 65.
  auto alcance = [this](const httplib::Request& req, httplib::Response& res) {
    const qint64 uptime = (QDateTime::currentMSecsSinceEpoch() - Inicio) / 1000;
    const QString inicio = QDateTime::fromMSecsSinceEpoch(Inicio, Qt::UTC).toString(Qt::ISODateWithMs);
    Responder(req, res, QStringLiteral(R"({"started":"%1","uptime":%2})").arg(inicio).arg(uptime).toUtf8());
  };
  for (httplib::Server* s : {&Api, &Web}) {
    s->Get("/", alcance);
    s->Get("/api", alcance);
    s->Get("/api/", alcance);
    // Lets handlers throw from any depth and still answer with Fallar's JSON. A TErrorNube keeps
    // its own status and code, such as 400 for a bad filter; anything else becomes a 500.
    s->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
      try {
        std::rethrow_exception(ep);
      } catch (const TErrorNube& e) {
        Fallar(res, e.Estado, e.Mensaje, e.Codigo);
      } catch (const std::exception& e) {
        Fallar(res, 500, QString::fromUtf8(e.what()), QStringLiteral("ERROR_INTERNO"));
      } catch (...) {
        Fallar(res, 500, QStringLiteral("Error interno"), QStringLiteral("ERROR_INTERNO"));
      }
    });
    // Paths only: query values may carry secrets. Recorded once the route has answered but before
    // the answer is sent, so a client that has its answer finds its request in the record.
    s->set_post_routing_handler([this, s](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> g(Cerrojo);
      // Gives lines such as "GET /api/Clientes 200" for the API and "POST
      // web:/api/mail/sendInvoice 200" for the web site.
      Peticiones << QStringLiteral("%1 %2%3 %4").arg(Q(req.method), s == &Web ? QStringLiteral("web:") : QString(), Q(req.path)).arg(res.status);
    });
  }

  Api.Post("/api/Users/login", [this](const httplib::Request& req, httplib::Response& res) { Login(req, res); });
  Api.Get(R"(/model/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
    const QString recurso = Q(req.matches[1]);
    const QByteArray doc = Bd->Documento(recurso);
    if (doc.isEmpty()) {
      Fallar(res, 404, QStringLiteral("No existe el modelo ") + recurso, QStringLiteral("NOT_FOUND"));
      return;
    }
    // The last argument forces gzip here, even for a client that does not announce it.
    Responder(req, res, doc, true);
  });
  Api.Post("/api/Orders/notificarCambioDeEstado", [this](const httplib::Request& req, httplib::Response& res) {
    TJsonDocumento doc;
    if (!LeerCuerpo(req, res, doc)) return;
    // iestado has to be a JSON number: a quoted "3" counts as missing.
    const bool completo = !JsonTexto(doc, QStringLiteral("idempresa")).isEmpty() &&
                          !JsonTexto(doc, QStringLiteral("idorder")).isEmpty() && JsonMiembro(doc, "iestado") &&
                          JsonMiembro(doc, "iestado")->IsNumber();
    // Missing data answers with status 200 and "ERROR" inside, so a client has to read estado and
    // not the HTTP status.
    if (!completo) {
      res.set_content(R"({"estado":"ERROR","mensaje":"Faltan datos del pedido"})", TipoJson);
      return;
    }
    {
      std::lock_guard<std::mutex> g(Cerrojo);
      // Keeps the body exactly as received, and only for complete notices.
      Notificaciones << QString::fromStdString(req.body);
    }
    res.set_content(R"({"estado":"OK","mensaje":"Estado del pedido actualizado"})", TipoJson);
  });
  Api.Get("/api/Empresas/obtenerTokenClima", [this](const httplib::Request& req, httplib::Response& res) {
    if (!Autorizado(req, res)) return;
    Responder(req, res, R"({"token":"clima-nube-local"})");
  });
  // The weather cache, by city or by coordinates, from the seed's one place (DemoClima).
  Api.Get("/api/WeatherCaches/getWeatherData", [this](const httplib::Request& req, httplib::Response& res) {
    if (!Autorizado(req, res)) return;
    Responder(req, res,
              DemoClima(Q(req.get_param_value("city")), Q(req.get_param_value("lat")), Q(req.get_param_value("lon"))));
  });
  // The company's Clover cloud token: 404 unless the caller's own company has Clover data.
  Api.Get("/api/Empresas/cloverGetToken", [this](const httplib::Request& req, httplib::Response& res) {
    TSesion s;
    if (!Autorizado(req, res, &s)) return;
    std::optional<TDatosCloverNube> clover;
    {
      std::lock_guard<std::mutex> g(Cerrojo);
      // Copied under the lock, so the answer is built without holding it even if
      // EstablecerDatosClover changes the data meanwhile.
      clover = Clover;
    }
    if (!clover || Q(req.get_param_value("idempresa")) != s.IdEmpresa) {
      Fallar(res, 404, QStringLiteral("Clover no está configurado para la empresa"), QStringLiteral("NOT_FOUND"));
      return;
    }
    TEscritorJson j;
    j.IniciarObjeto().Clave("access_token").Texto(clover->AccessToken).Clave("merchant_id").Texto(clover->MerchantId);
    j.Clave("environment").Texto(clover->Entorno).TerminarObjeto();
    Responder(req, res, j.Resultado());
  });
  Api.Post("/api/Empresas/obtenerBilletes", [this](const httplib::Request& req, httplib::Response& res) {
    if (!Autorizado(req, res)) return;
    TJsonDocumento doc;
    if (!LeerCuerpo(req, res, doc)) return;
    // The text must be exactly "argentina" in lower case; any other country gets an empty list
    // with status 200.
    if (JsonTexto(doc, QStringLiteral("pais")) != "argentina") {
      Responder(req, res, "[]");
      return;
    }
    const TRecursoNube* r = Bd->Recurso(QStringLiteral("Billetes"));
    TJsonDocumento f;
    (void)JsonParsear(R"({"where":{"bactivo":"T"},"order":"rvalor ASC"})", f);  // a constant, valid text
    // Goes through the same filter translation as Listar, asking for the active notes by rising
    // value.
    Responder(req, res, Bd->SeleccionarJson(*r, Bd->TraducirFiltro(f, *r)));
  });
  Api.Get("/api/Sucursales/TodosLosPuntoDeVenta", [this](const httplib::Request& req, httplib::Response& res) { PuntosDeVenta(req, res); });
  Api.Get("/api/Clientes/obtenerSaldoCliente", [this](const httplib::Request& req, httplib::Response& res) { SaldoCliente(req, res); });
  TContextoRutasCuentas cuentas;
  cuentas.Bd = Bd.get();
  // The route groups get callbacks in place of the sessions themselves: this one runs the full
  // token check and passes on just the company id, so TSesion stays known to this file alone.
  cuentas.Autorizado = [this](const httplib::Request& req, httplib::Response& res, QString& IdEmpresa) {
    TSesion s;
    if (!Autorizado(req, res, &s)) return false;
    IdEmpresa = s.IdEmpresa;
    return true;
  };
  cuentas.Responder = [this](const httplib::Request& req, httplib::Response& res, const QByteArray& c) { Responder(req, res, c); };
  RegistrarRutasCuentas(Api, cuentas);
  // The stock recovery's reads, from the same rows.
  TContextoRutasStock stock;
  stock.Bd = Bd.get();
  stock.Autorizado = cuentas.Autorizado;
  stock.Responder = cuentas.Responder;
  // Tells whether this history read has to fail and takes one off in the same locked step, so two
  // requests at once cannot spend the same planned failure.
  stock.FallarHistorial = [this] {
    std::lock_guard<std::mutex> g(Cerrojo);
    if (FallasHistorialStock <= 0) return false;
    --FallasHistorialStock;
    return true;
  };
  RegistrarRutasStock(Api, stock);
  // The token keeper's calls, from the same rows.
  TContextoRutasToken token;
  token.Bd = Bd.get();
  token.Autorizado = cuentas.Autorizado;
  token.Responder = cuentas.Responder;
  RegistrarRutasToken(Api, token);
  // Must come before the two-part PUT pattern below, which would otherwise treat this call as a
  // save of row "updatePassword" in Operadores.
  Api.Put("/api/Operadores/updatePassword", [this](const httplib::Request& req, httplib::Response& res) { CambiarClave(req, res); });
  // [^/]+ matches a single path part, so /api/Ventas comes here while /api/Ventas/7 falls to the
  // next route.
  Api.Get(R"(/api/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
    if (!Autorizado(req, res)) return;
    Listar(req, res, Q(req.matches[1]));
  });
  Api.Get(R"(/api/([^/]+)/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
    if (!Autorizado(req, res)) return;
    const TRecursoNube* r = Bd->Recurso(Q(req.matches[1]));
    // An unknown resource is turned into an empty row, so it shares the 404 of a missing one.
    const QByteArray fila = r ? Bd->FilaJson(*r, Q(req.matches[2])) : QByteArray();
    if (fila.isEmpty()) {
      Fallar(res, 404, QStringLiteral("No existe ") + Q(req.path), QStringLiteral("NOT_FOUND"));
      return;
    }
    Responder(req, res, fila);
  });
  Api.Put(R"(/api/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
    if (!Autorizado(req, res)) return;
    Guardar(req, res, Q(req.matches[1]), QString());
  });
  Api.Put(R"(/api/([^/]+)/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
    if (!Autorizado(req, res)) return;
    Guardar(req, res, Q(req.matches[1]), Q(req.matches[2]));
  });
  // Gives unknown paths a JSON error like the others, with method and path in it. Its patterns
  // match everything, so a route added after them for the same method would never run.
  auto desconocida = [](const httplib::Request& req, httplib::Response& res) {
    Fallar(res, 404, QStringLiteral("No existe %1 %2").arg(Q(req.method), Q(req.path)), QStringLiteral("NOT_FOUND"));
  };
  Api.Post(R"(/.*)", desconocida);
  Api.Get(R"(/.*)", desconocida);
  Api.Put(R"(/.*)", desconocida);

  // Runs on the web server but checks the same sessions, so a token from the API's login works
  // here.
  Web.Post("/api/mail/sendInvoice", [this](const httplib::Request& req, httplib::Response& res) {
    if (!Autorizado(req, res)) return;
    TJsonDocumento doc;
    if (!LeerCuerpo(req, res, doc)) return;
    const QString correo = JsonTexto(doc, QStringLiteral("email"));
    const QByteArray archivo = JsonTexto(doc, QStringLiteral("file")).toLatin1();
    // With this option a character outside the base64 alphabet makes the decoding fail, where the
    // default would skip it and yield a damaged file; pdf then tests as false.
    const auto pdf = QByteArray::fromBase64Encoding(archivo, QByteArray::AbortOnBase64DecodingErrors);
    if (!correo.contains('@') || archivo.isEmpty() || !pdf) {
      Fallar(res, 400, QStringLiteral("Faltan el archivo o la dirección de correo"), QStringLiteral("DATOS_FALTANTES"));
      return;
    }
    // Refused whether or not it is sent: such an address would add header lines or commands.
    if (!DireccionCorreoSegura(correo)) {
      Fallar(res, 400, QStringLiteral("La dirección de correo no es válida"), QStringLiteral("EMAIL_INVALIDO"));
      return;
    }
    QString smtp, remitente;
    {
      // The mail settings are copied and the lock released before sending: a slow mail server
      // would otherwise hold up every request that needs its token checked.
      std::lock_guard<std::mutex> g(Cerrojo);
      smtp = SmtpUrl;
      remitente = Remitente;
    }
    // Without an SMTP address nothing is sent; the mail is only recorded and the call still
    // answers as done.
    if (!smtp.isEmpty()) {
      const QString problema = EnviarComprobanteSmtp(smtp, TComprobantePorCorreo{remitente, correo, *pdf});
      if (!problema.isEmpty()) {
        // 502 because the fault lies with the mail server behind this one. Returning here also
        // keeps the address out of Correos.
        Fallar(res, 502, problema, QStringLiteral("EMAIL_NO_ENVIADO"));
        return;
      }
    }
    {
      std::lock_guard<std::mutex> g(Cerrojo);
      Correos << correo;
    }
    res.set_content(R"({"enviado":true})", TipoJson);
  });
  // The public time service's one call, so that the program's internet clock check and the
  // diagnosis never leave the machine: the stand-in's own clock and the caller's address.
  Web.Get("/api/timezone/Etc/utc", [](const httplib::Request& req, httplib::Response& res) {
    // The clock gives milliseconds, and the quoted '000+00:00' pads them to microseconds and adds
    // the UTC offset, so a time ends like 03:04:05.678000+00:00.
    const QString utc = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'000+00:00'"));
    rapidjson::StringBuffer sb;
    rapidjson::Writer<rapidjson::StringBuffer> w(sb);
    w.StartObject();
    w.Key("abbreviation");
    w.String("UTC");
    w.Key("timezone");
    w.String("Etc/UTC");
    w.Key("utc_datetime");
    const QByteArray texto = utc.toUtf8();
    w.String(texto.constData(), rapidjson::SizeType(texto.size()));
    w.Key("client_ip");
    w.String(req.remote_addr.c_str(), rapidjson::SizeType(req.remote_addr.size()));
    w.EndObject();
    res.set_content(sb.GetString(), sb.GetSize(), TipoJson);
  });
  // The customer display's pictures of the account (HEAD answers from the same route).
  Web.Get(R"(/pantalla-cliente/([^/]+))", [](const httplib::Request& req, httplib::Response& res) {
    // Built once, at the first request; C++ makes other threads wait for that. From then on the
    // map is only read, so it needs no lock.
    static const std::map<QString, QByteArray> Imagenes = DemoPantallaCliente();
    const auto it = Imagenes.find(QString::fromStdString(req.matches[1]));
    if (it == Imagenes.end()) {
      Fallar(res, 404, QStringLiteral("Imagen no encontrada"), QStringLiteral("NO_ENCONTRADO"));
      return;
    }
    res.set_content(it->second.constData(), size_t(it->second.size()), "image/png");
  });
  // The web-app buttons' icons.
  RegistrarRutaFavicon(Web);
  Web.Post(R"(/.*)", desconocida);
  Web.Get(R"(/.*)", desconocida);
}

// Only notes the folder and the seed: no file is opened and no port taken until Iniciar.
TNubeLocal::TNubeLocal(const QString& carpetaDatos, const QString& semilla) : m_estado(std::make_unique<TEstado>()) {
  m_estado->Carpeta = carpetaDatos;
  m_estado->Semilla = semilla;
}

// The threads use m_estado, so they have to end before it is destroyed. An earlier call to Detener
// does no harm, since joined threads are no longer joinable.
TNubeLocal::~TNubeLocal() { Detener(); }

// Has to be called before Iniciar, which checks the options and applies them when it fills a new
// data file.
void TNubeLocal::EstablecerOpcionesSemilla(const TOpcionesSemilla& opciones) { m_estado->OpcionesSemilla = opciones; }

void TNubeLocal::EstablecerLimites(const TLimitesConexion& limites) {
  m_estado->Api.EstablecerLimites(limites);
  m_estado->Web.EstablecerLimites(limites);
}

// Opens the data, registers the routes, binds the ports and only then starts the threads. Port 0
// takes any free port for the API or the web site. Returns the API's port; raises an Excepcion for
// an unknown seed, options that do not go together, a port that cannot be opened or servers that
// do not start.
int TNubeLocal::Iniciar(int puerto, int puertoWeb, int puertoWebSocket) {
  TEstado& e = *m_estado;
  if (!SemillasConocidas().contains(e.Semilla)) throw Excepcion(QStringLiteral("Semilla desconocida: ") + e.Semilla);
  // Refused at every start, an existing data file too: a run never goes on with options it ignores.
  ComprobarOpcionesSemilla(e.OpcionesSemilla);
  QDir().mkpath(e.Carpeta);
  e.Bd = std::make_unique<TBaseNube>(QDir(e.Carpeta).filePath(QStringLiteral("nube-local.db")));
  // Only a new file gets the schema and the seed. An existing one keeps its rows, even when
  // another seed is named this time.
  if (e.Bd->EsNueva()) {
    std::vector<std::pair<QString, QByteArray>> documentos;
    for (const TTablaModelo& t : TablasDelModelo()) documentos.emplace_back(t.IdTabla, DocumentoModelo(t.IdTabla));
    // The tables have to exist before CargarSemilla can fill them.
    e.Bd->CrearEsquema(documentos);
    CargarSemilla(*e.Bd, e.Semilla, e.OpcionesSemilla);
  }
  e.Inicio = QDateTime::currentMSecsSinceEpoch();
  // Done while no thread is serving yet, because the route lists are not guarded against changes
  // during a request.
  e.Rutas();
  auto ligar = [](httplib::Server& s, int p) {
    // The two library calls report differently: one gives the port it chose or a negative number,
    // the other true or false. Both become a port number, or a value that is not positive on
    // failure.
    const int r = p == 0 ? s.bind_to_any_port("127.0.0.1") : (s.bind_to_port("127.0.0.1", p) ? p : -1);
    if (r <= 0) throw Excepcion(QStringLiteral("No se puede abrir el puerto %1 en 127.0.0.1").arg(p));
    return r;
  };
  // Binding is kept apart from listening so that a port in use raises here, in the caller's
  // thread, and not inside a server thread where nobody would catch it.
  e.Puerto = ligar(e.Api, puerto);
  e.PuertoWeb = ligar(e.Web, puertoWeb);
  // Gives the websocket the company of a valid token, or nothing, with the same expiry test as
  // Autorizado. It looks the text up as it comes, so a "Bearer " prefix would not be found here.
  e.Ws = std::make_unique<TWebSocketNube>([&e](const QString& token) -> std::optional<QString> {
    std::lock_guard<std::mutex> g(e.Cerrojo);
    auto it = e.Sesiones.find(token);
    if (it == e.Sesiones.end() || it->second.Vence < QDateTime::currentSecsSinceEpoch()) return std::nullopt;
    return it->second.IdEmpresa;
  });
  e.Ws->Iniciar(puertoWebSocket);
  e.HiloApi = std::thread([&e] { e.Api.listen_after_bind(); });
  e.HiloWeb = std::thread([&e] { e.Web.listen_after_bind(); });
  // A stop asked before the servers run would be lost and their threads would never end.
  for (int i = 0; i < 5000 && (!e.Api.is_running() || !e.Web.is_running()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The wait above is 5000 turns of 1 ms, so at least five seconds, before giving up. The threads
  // are joined before the exception leaves.
  if (!e.Api.is_running() || !e.Web.is_running()) {
    Detener();
    throw Excepcion(QStringLiteral("La nube local no pudo empezar a atender en 127.0.0.1"));
  }
  return e.Puerto;
}

// Both servers are told to stop before any join, since a thread ends only when its listen call
// returns. Bd stays open and the records stay in place, so they can still be read afterwards. Ws
// is null when Iniciar did not get that far.
void TNubeLocal::Detener() {
  TEstado& e = *m_estado;
  e.Api.stop();
  e.Web.stop();
  if (e.HiloApi.joinable()) e.HiloApi.join();
  if (e.HiloWeb.joinable()) e.HiloWeb.join();
  if (e.Ws) e.Ws->Detener();
}

int TNubeLocal::Puerto() const { return m_estado->Puerto; }
int TNubeLocal::PuertoWeb() const { return m_estado->PuertoWeb; }
// Built from the bound port, so it is of use only after Iniciar; before that it would name port 0.
QString TNubeLocal::UrlBase() const { return QStringLiteral("http://127.0.0.1:%1/api/").arg(m_estado->Puerto); }
QString TNubeLocal::UrlModelo() const { return QStringLiteral("http://127.0.0.1:%1/model/").arg(m_estado->Puerto); }
QString TNubeLocal::UrlSitioWeb() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_estado->PuertoWeb); }
QString TNubeLocal::UrlImagenesPantallaCliente() const { return UrlSitioWeb() + QStringLiteral("pantalla-cliente/"); }

// Forgets the sessions instead of ageing them: a token given out before gets a 401 on its next
// call and is refused at a websocket login, while connections already open are not touched here.
void TNubeLocal::VencerTokens() {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  m_estado->Sesiones.clear();
}
// An empty value takes the account away again, and cloverGetToken goes back to 404.
void TNubeLocal::EstablecerDatosClover(const std::optional<TDatosCloverNube>& Datos) {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  m_estado->Clover = Datos;
}
// An empty url returns to recording mails without sending them; an empty sender takes the default
// one.
void TNubeLocal::EstablecerCorreoSmtp(const QString& url, const QString& remitente) {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  m_estado->SmtpUrl = url;
  m_estado->Remitente = remitente.isEmpty() ? QString::fromLatin1(RemitentePorDefectoNube) : remitente;
}
// Sets the count and does not add to it: 3 after 2 leaves 3 failures, and 0 cancels those still
// waiting.
void TNubeLocal::FallarHistorialStock(int veces) {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  m_estado->FallasHistorialStock = veces;
}

void TNubeLocal::FallarSaldoCliente(int veces) {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  m_estado->FallasSaldo = veces;
}
// Stored in lower case because Guardar looks the name up that way. A count of 0 or less removes
// the entry, so the next write goes through.
void TNubeLocal::FallarEscrituras(const QString& recurso, int veces) {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  if (veces > 0) m_estado->FallasEscritura[recurso.toLower()] = veces;
  else m_estado->FallasEscritura.erase(recurso.toLower());
}
// Needs the database that Iniciar opens, so it cannot be called earlier. PuntosDeVenta reads this
// row to hide idpv from other hardware ids.
void TNubeLocal::VincularPuntoDeVenta(const QString& hardid, int idpv) {
  m_estado->Bd->Ejecutar(QStringLiteral("INSERT OR REPLACE INTO _vinculos (idpv, hardid) VALUES (?, ?)"), {qint64(idpv), hardid});
}
// The body goes out as given, without a check that it is JSON, on every later listing of the
// table; a read of a single row still comes from the database.
void TNubeLocal::ResponderTablaCon(const QString& recurso, const QByteArray& cuerpo) {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  m_estado->RespuestasFijas[recurso.toLower()] = cuerpo;
}
// Returns a copy made under the lock, because the server threads may be adding to the list at the
// same moment.
QStringList TNubeLocal::Peticiones() const {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  return m_estado->Peticiones;
}
// Includes the mails that were only recorded because no SMTP address was set.
QStringList TNubeLocal::CorreosEnviados() const {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  return m_estado->Correos;
}
QStringList TNubeLocal::NotificacionesPedidos() const {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  return m_estado->Notificaciones;
}

// The order websocket's controls.
int TNubeLocal::PuertoWebSocket() const { return m_estado->Ws ? m_estado->Ws->Puerto() : 0; }
QString TNubeLocal::UrlWebSocket() const { return m_estado->Ws ? m_estado->Ws->Url() : QString(); }
int TNubeLocal::EnviarPedidoWeb(const QString& texto, bool cambio) {
  return m_estado->Ws ? m_estado->Ws->EnviarPedidoWeb(texto, cambio) : 0;
}
// Without a websocket the text is dropped and not kept for later, so call this after Iniciar and
// before the client logs in.
void TNubeLocal::EnviarPedidoWebAlPrimerLogin(const QString& texto) {
  if (m_estado->Ws) m_estado->Ws->EnviarAlPrimerLogin(texto);
}
int TNubeLocal::ClientesWebListos() const { return m_estado->Ws ? m_estado->Ws->ClientesListos() : 0; }
void TNubeLocal::CerrarConexionesWeb() {
  if (m_estado->Ws) m_estado->Ws->CerrarConexiones();
}
QStringList TNubeLocal::PedidosRecibidosWeb() const { return m_estado->Ws ? m_estado->Ws->PedidosRecibidos() : QStringList(); }
std::vector<TLoginWebSocketNube> TNubeLocal::LoginsWeb() const {
  return m_estado->Ws ? m_estado->Ws->Logins() : std::vector<TLoginWebSocketNube>();
}
QStringList TNubeLocal::EventosWeb() const { return m_estado->Ws ? m_estado->Ws->Eventos() : QStringList(); }
