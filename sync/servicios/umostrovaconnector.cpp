/*
 * Builds the commands sent to the cloud's websocket, interprets what comes back and ties both to a
 * connection run by the base TConectorWebSocket. The wire functions work on their arguments alone
 * and share no state. A received text enters at AlRecibirTexto, goes through
 * InterpretarMensajeNube and leaves as an event callback. The callbacks are std::function members
 * read without a lock, so they must be assigned before Iniciar starts the thread. m_ready is
 * atomic so that Ready can be asked from another thread: an accepted login raises it; a refused
 * login, a stop and AlTerminarIntento lower it.
 */
#include "sync/servicios/umostrovaconnector.h"

#include "data/globales.h"
#include "platform/json.h"
#include "settings/variables_configuracion.h"

#include <QMutexLocker>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QWebSocket>

namespace {

const QString kNombre = QStringLiteral("tMostrovaConnector");

// A text as a JSON string literal (quotes included), for the login's two texts.
QByteArray CadenaJson(const QString& Texto) {
  QByteArray r = "\"";
  for (char c : Texto.toUtf8()) {
    // Where char is signed, the first byte of "ñ" (0xC3) would be -61: it would pass the test for
    // control bytes and give a negative index into kHex. Unsigned, it is 195 and is copied as it
    // is.
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      r += '\\';
      r += c;
    } else if (b < 0x20) {
      static const char kHex[] = "0123456789ABCDEF";
      r += "\\u00";
      r += kHex[b >> 4];
      r += kHex[b & 0x0F];
    } else {
      r += c;
    }
  }
  r += '"';
  return r;
}

// Replaces, anywhere under v, each "sopcionales" given as a string holding JSON by that value.
void AnidarOpcionales(TJsonValor& v, TJsonDocumento::AllocatorType& a) {
  // Walks the tree depth first. The allocator must be the one of the document that owns v, since
  // replaced values are stored in its memory.
  if (v.IsArray()) {
    for (auto& e : v.GetArray()) AnidarOpcionales(e, a);
    return;
  }
  if (!v.IsObject()) return;
  for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
    if (m->value.IsString() && QByteArray(m->name.GetString(), m->name.GetStringLength()) == "sopcionales") {
      TJsonDocumento interior;
      // Text that is not JSON, or that holds a bare value such as 5, leaves the member as the
      // string it was. The copy is deep because interior is destroyed at the end of this block. A
      // replaced value is not walked again.
      if (JsonParsear(QByteArray(m->value.GetString(), m->value.GetStringLength()), interior) &&
          (interior.IsArray() || interior.IsObject()))
        m->value.CopyFrom(interior, a);
    } else {
      AnidarOpcionales(m->value, a);
    }
  }
}

}  // namespace

QByteArray EscaparCargaWebSocket(const QByteArray& Utf8) {
  static const char kHex[] = "0123456789ABCDEF";
  QByteArray r;
  // Room for one escape in every few bytes; a text with more of them just makes the array grow.
  r.reserve(Utf8.size() + Utf8.size() / 4 + 8);
  for (char c : Utf8) {
    const auto b = static_cast<unsigned char>(c);
    switch (b) {
      case '"': r += "\\\""; break;
      case '/': r += "\\/"; break;
      case '\\': r += "\\\\"; break;
      case 8: r += "\\b"; break;
      case 9: r += "\\t"; break;
      case 10: r += "\\n"; break;
      case 12: r += "\\f"; break;
      case 13: r += "\\r"; break;
      default:
        if (b < 32 || b >= 128) {
          r += "\\u00";
          r += kHex[b >> 4];
          r += kHex[b & 0x0F];
        } else {
          r += c;
        }
    }
  }
  return r;
}

QByteArray CargaLoginWebSocket(const QString& accessToken, qint64 userId, const QString& idEmpresa, qint64 idSucursal) {
  return "{\"accessToken\": " + CadenaJson(accessToken) + ", \"userId\": " + QByteArray::number(userId) +
         ",\"idEmpresa\": " + CadenaJson(idEmpresa) + ", \"idSucursal\":" + QByteArray::number(idSucursal) + " }";
}

QByteArray SobreComandoWebSocket(const QString& Metodo, const QString& SourceName, const QByteArray& Carga) {
  // The payload is already JSON and travels as a string, so its quotes are escaped a second time.
  // A token x"y is written x\"y by CadenaJson and x\\\"y here; the receiver undoes one level for
  // the envelope and one for the payload.
  return "{\"method\": \"" + EscaparCargaWebSocket(Metodo.toUtf8()) + "\",\"SourceName\": \"" +
         EscaparCargaWebSocket(SourceName.toUtf8()) + "\",\"payload\": \"" + EscaparCargaWebSocket(Carga) +
         "\",\"type\": \"COMMAND\",\"version\": 1}";
}

QString DireccionWebSocketNube(const QString& Manual, const QString& UrlApi) {
  if (!Manual.trimmed().isEmpty()) return Manual.trimmed();
  // The port and path of the API base are dropped: an https base on port 8443 under /api still
  // gives the default wss port and /ws/. A base written without its scheme parses as a bare path,
  // has no host and so gives no address.
  const QUrl api(UrlApi.trimmed());
  if (api.host().isEmpty()) return {};
  const QString esquema = api.scheme().toLower();
  if (esquema == QStringLiteral("https")) return QStringLiteral("wss://") + api.host() + QStringLiteral("/ws/");
  if (esquema == QStringLiteral("http")) return QStringLiteral("ws://") + api.host() + QStringLiteral(":80/ws/");
  return {};
}

bool InterpretarMensajeNube(const QString& Texto, TMensajeNube& Mensaje, QString& Error) {
  Mensaje = {};
  TJsonDocumento doc;
  if (!JsonParsear(Texto.toUtf8(), doc, &Error)) return false;
  if (!doc.IsObject()) return true;  // no method: nothing to do
  const QString metodo = JsonTexto(doc, QStringLiteral("method")).trimmed();
  // carga borrows from doc, and below perhaps from interior, so both documents must outlive its
  // last use, the copy into pedido.
  const TJsonValor* carga = JsonMiembro(doc, "payload");

  // A payload given as a string holds the JSON text of the object.
  TJsonDocumento interior;
  if (carga && carga->IsString()) {
    QString e;
    if (!JsonParsear(QByteArray(carga->GetString(), carga->GetStringLength()), interior, &e)) {
      // Only an order needs its payload; other methods go on without it.
      if (metodo.compare(QStringLiteral("NEW_ORDER"), Qt::CaseInsensitive) == 0 ||
          metodo.compare(QStringLiteral("CHANGE_ORDER"), Qt::CaseInsensitive) == 0) {
        Error = QStringLiteral("payload: ") + e;
        return false;
      }
      // For a login answer this means not ready: an unreadable payload counts as a refused login.
      carga = nullptr;
    } else {
      carga = &interior;
    }
  }

  if (metodo.compare(QStringLiteral("LOGIN_RESPONSE"), Qt::CaseInsensitive) == 0) {
    Mensaje.Tipo = TMensajeNube::TTipo::RespuestaLogin;
    Mensaje.Listo = carga && carga->IsObject() && JsonBooleano(*carga, QStringLiteral("ready"));
    return true;
  }
  const bool nuevo = metodo.compare(QStringLiteral("NEW_ORDER"), Qt::CaseInsensitive) == 0;
  const bool cambio = metodo.compare(QStringLiteral("CHANGE_ORDER"), Qt::CaseInsensitive) == 0;
  if (!nuevo && !cambio) return true;
  if (!carga || !carga->IsObject()) {
    Error = QStringLiteral("el pedido no es un objeto JSON");
    return false;
  }
  // carga is read-only and may belong to either document, so the order gets a document of its own,
  // which AnidarOpcionales can change using its own allocator.
  TJsonDocumento pedido;
  pedido.CopyFrom(*carga, pedido.GetAllocator());
  AnidarOpcionales(pedido, pedido.GetAllocator());
  // Set once nothing can fail any more, so a false return leaves Mensaje as Otro with an empty
  // order.
  Mensaje.Tipo = nuevo ? TMensajeNube::TTipo::PedidoNuevo : TMensajeNube::TTipo::PedidoCambiado;
  Mensaje.Pedido = QString::fromUtf8(JsonSerializar(pedido));
  return true;
}

// --- The connector ---

tMostrovaConnector::tMostrovaConnector(const QString& accessToken, const QString& idEmpresa, int idSucursal,
                                       qint64 userId)
    : TConectorWebSocket(kNombre),
      m_accessToken(accessToken),
      m_idEmpresa(idEmpresa),
      m_idSucursal(idSucursal),
      m_userId(userId),
      m_direccion(DireccionWebSocketNube(UrlWebSocketNube, UrlApiNube)),
      m_sourceName(IdAplicacionEscritorio),
      m_archivoCA(ArchivoCATLS) {}

tMostrovaConnector::~tMostrovaConnector() {
  // The thread calls overrides and callbacks of this class, so it must have ended before these
  // members are destroyed; the base destructor would be too late to wait.
  Detener();
  wait();
}

// Strict parsing makes a malformed configured address an invalid URL instead of quietly correcting
// it.
QUrl tMostrovaConnector::Direccion() const { return QUrl(m_direccion, QUrl::StrictMode); }

void tMostrovaConnector::Preparar(QWebSocket& Socket) {
  if (Direccion().scheme().compare(QStringLiteral("wss"), Qt::CaseInsensitive) != 0) return;
  QSslConfiguration c = QSslConfiguration::defaultConfiguration();
  c.setPeerVerifyMode(QSslSocket::VerifyPeer);
  if (!m_archivoCA.trimmed().isEmpty()) {
    const QList<QSslCertificate> ca = QSslCertificate::fromPath(m_archivoCA.trimmed());
    if (ca.isEmpty())
      EscribirLogError(kNombre + QStringLiteral(": no se pudo leer el archivo de certificados ") + m_archivoCA);
    // An unreadable bundle verifies nothing rather than falling back to the system's.
    c.setCaCertificates(ca);
  }
  Socket.setSslConfiguration(c);
}

bool tMostrovaConnector::EnviarLogin() {
  if (!Active()) return false;
  // True says nothing about the login itself: the answer comes later as LOGIN_RESPONSE, and that
  // is what changes m_ready. Reading the envelope as UTF-8 loses nothing, since the escaping
  // leaves only ASCII.
  return EnviarTexto(QString::fromUtf8(SobreComandoWebSocket(
      QStringLiteral("LOGIN_REQUEST"), m_sourceName, CargaLoginWebSocket(m_accessToken, m_userId, m_idEmpresa, m_idSucursal))));
}

bool tMostrovaConnector::EnviarPedidoRecibido(const QString& Pedido) {
  if (!Active()) return false;
  return EnviarTexto(
      QString::fromUtf8(SobreComandoWebSocket(QStringLiteral("ORDER_RECEIVED"), m_sourceName, Pedido.toUtf8())));
}

void tMostrovaConnector::Detener() {
  m_ready.store(false);
  TConectorWebSocket::Detener();
}

// A login belongs to one connection, so the next one has to send EnviarLogin again before Ready is
// true.
void tMostrovaConnector::AlTerminarIntento() { m_ready.store(false); }

void tMostrovaConnector::AlRecibirTexto(const QString& Texto) {
  // Recorded and handed on before it is interpreted, so the owner also sees empty texts and texts
  // that fail to parse.
  RecordarMensaje(Texto);
  if (OnMessage) OnMessage(Texto);
  if (Texto.isEmpty()) return;
  TMensajeNube m;
  QString error;
  if (!InterpretarMensajeNube(Texto, m, error)) {
    EscribirLog(QStringLiteral("ParsearJsonDesdeWebSocket ( ") + Texto + QStringLiteral(" ): ") + error);
    return;
  }
  switch (m.Tipo) {
    case TMensajeNube::TTipo::RespuestaLogin:
      if (m.Listo) {
        // Ready still answers false inside this callback; the flag goes up once it returns.
        if (onConnectorReady) onConnectorReady();
        m_ready.store(true);
      } else {
        m_ready.store(false);
        EscribirLog(kNombre + QStringLiteral(": la nube rechazó el inicio de sesión"));
        // The owner is told as if the connection were lost, though nothing here closes the socket.
        if (onConnectorDisconnected) onConnectorDisconnected();
      }
      break;
    case TMensajeNube::TTipo::PedidoNuevo:
      if (OnNewOrder) OnNewOrder(m.Pedido);
      break;
    case TMensajeNube::TTipo::PedidoCambiado:
      if (OnChangeOrder) OnChangeOrder(m.Pedido);
      break;
    case TMensajeNube::TTipo::Otro:
      break;
  }
}
