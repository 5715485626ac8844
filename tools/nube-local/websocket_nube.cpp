// The stand-in's order websocket (see websocket_nube.h).
#include "tools/nube-local/websocket_nube.h"

#include "platform/excepcion.h"
#include "platform/json.h"

#include <QHostAddress>
#include <QStringDecoder>
#include <QThread>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>

#include <future>
#include <map>
#include <mutex>

namespace {

// What one frame may hold: an order is a few kilobytes; nothing a client sends needs more.
constexpr qint64 kMensajeMaximo = 1 << 20;
// A connection that has not finished its opening request by then is dropped.
constexpr int kEsperaApertura = 10000;

bool RutaDelWebSocket(const QUrl& Url) {
  return Url.path() == QLatin1String("/ws/") || Url.path() == QLatin1String("/ws");
}

// The point of sale escapes its payload byte by byte: each byte of a UTF-8 character travels as
// its own "\u00XX", which a JSON reader takes for a character of its own. A text made only of
// such characters that reads as UTF-8 once taken back to bytes is that UTF-8 text; any other text
// is kept as it is.
QString TextoDeBytesEscapados(const QString& Texto) {
  bool alto = false;
  for (const QChar c : Texto) {
    if (c.unicode() > 0xFF) return Texto;
    alto = alto || c.unicode() >= 0x80;
  }
  if (!alto) return Texto;
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString leido = utf8(Texto.toLatin1());
  return utf8.hasError() ? Texto : leido;
}

// The payload's text: a string as it came (its bytes taken back), an object as compact JSON.
QString TextoDelPayload(const TJsonValor& Mensaje) {
  const TJsonValor* p = JsonMiembro(Mensaje, "payload");
  if (!p) return {};
  if (p->IsString()) return TextoDeBytesEscapados(QString::fromUtf8(p->GetString(), int(p->GetStringLength())));
  return QString::fromUtf8(JsonSerializar(*p));
}

// The payload of a message: a string holding a JSON text (the cloud's form) is parsed; an object
// is taken as it is. Anything else gives an empty object.
void PayloadDe(const TJsonValor& Mensaje, TJsonDocumento& Payload) {
  Payload.SetObject();
  const TJsonValor* p = JsonMiembro(Mensaje, "payload");
  if (!p) return;
  if (p->IsString()) {
    TJsonDocumento d;
    if (JsonParsear(TextoDelPayload(Mensaje).toUtf8(), d) && d.IsObject()) Payload.Swap(d);
  } else if (p->IsObject()) {
    Payload.CopyFrom(*p, Payload.GetAllocator());
  }
}

}  // namespace

struct TWebSocketNube::TEstado {
  TValidarToken Validar;
  int Puerto = 0;

  // Read by the callers' threads, written by the websocket's.
  mutable std::mutex Cerrojo;
  QStringList Pedidos, Eventos;
  std::vector<TLoginWebSocketNube> Logins;
  // The order pushed once, to the first client whose login is accepted (empty: none).
  QString PedidoAlPrimerLogin;

  void Anotar(const QString& Linea) {
    std::lock_guard<std::mutex> g(Cerrojo);
    Eventos << Linea;
  }

  // Everything below lives on the websocket's thread only.
  struct TCliente {
    bool Listo = false;
    QString IdEmpresa;
  };
  std::map<QWebSocket*, TCliente> Clientes;
  QWebSocketServer* Servidor = nullptr;

  class THilo : public QThread {
  public:
    explicit THilo(TEstado& E) : m_e(E) {}
    std::promise<int> Ligado;

  protected:
    void run() override {
      QWebSocketServer servidor(QStringLiteral("nube-local"), QWebSocketServer::NonSecureMode);
      servidor.setHandshakeTimeout(std::chrono::milliseconds(kEsperaApertura));
      if (!servidor.listen(QHostAddress::LocalHost, quint16(m_e.Pedido))) {
        Ligado.set_value(-1);
        return;
      }
      m_e.Servidor = &servidor;
      QObject::connect(&servidor, &QWebSocketServer::newConnection, &servidor, [this] { m_e.Aceptar(); });
      Ligado.set_value(int(servidor.serverPort()));
      exec();
      // Their close handlers would edit the list while it is walked: taken off it first.
      std::vector<QWebSocket*> abiertos;
      for (const auto& [s, c] : m_e.Clientes) abiertos.push_back(s);
      m_e.Clientes.clear();
      for (QWebSocket* s : abiertos) {
        QObject::disconnect(s, nullptr, nullptr, nullptr);
        s->abort();
        delete s;
      }
      m_e.Servidor = nullptr;
    }

  private:
    TEstado& m_e;
  };
  int Pedido = 0;
  std::unique_ptr<THilo> Hilo;

  void Aceptar() {
    while (QWebSocket* s = Servidor->nextPendingConnection()) {
      if (!RutaDelWebSocket(s->requestUrl())) {
        Anotar(QStringLiteral("WS %1 rechazado: ruta desconocida").arg(s->requestUrl().path()));
        s->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Ruta desconocida"));
        s->deleteLater();
        continue;
      }
      s->setMaxAllowedIncomingMessageSize(quint64(kMensajeMaximo));
      s->setMaxAllowedIncomingFrameSize(quint64(kMensajeMaximo));
      Clientes[s] = {};
      Anotar(QStringLiteral("WS /ws/ conectado"));
      QObject::connect(s, &QWebSocket::textMessageReceived, s, [this, s](const QString& t) { Recibir(s, t); });
      QObject::connect(s, &QWebSocket::disconnected, s, [this, s] {
        if (Clientes.erase(s)) Anotar(QStringLiteral("WS /ws/ desconectado"));
        s->deleteLater();
      });
    }
  }

  void Responder(QWebSocket* s, bool Listo) {
    TEscritorJson j;
    j.IniciarObjeto().Clave(QStringLiteral("method")).Texto(QStringLiteral("LOGIN_RESPONSE"));
    j.Clave(QStringLiteral("payload")).IniciarObjeto().Clave(QStringLiteral("ready")).Booleano(Listo).TerminarObjeto();
    j.TerminarObjeto();
    s->sendTextMessage(QString::fromUtf8(j.Resultado()));
  }

  void Recibir(QWebSocket* s, const QString& Texto) {
    auto it = Clientes.find(s);
    if (it == Clientes.end()) return;
    TJsonDocumento m;
    if (!JsonParsear(Texto.toUtf8(), m) || !m.IsObject()) {
      Anotar(QStringLiteral("WS /ws/ mensaje ilegible"));
      return;
    }
    const QString metodo = JsonTexto(m, QStringLiteral("method")).toUpper();
    if (metodo == QLatin1String("LOGIN_REQUEST")) {
      TJsonDocumento p;
      PayloadDe(m, p);
      TLoginWebSocketNube login;
      login.UserId = JsonEntero(p, QStringLiteral("userId"));
      login.IdEmpresa = JsonTexto(p, QStringLiteral("idEmpresa"));
      login.IdSucursal = JsonEntero(p, QStringLiteral("idSucursal"));
      const QString token = JsonTexto(p, QStringLiteral("accessToken")).trimmed();
      const std::optional<QString> empresa = token.isEmpty() || !Validar ? std::nullopt : Validar(token);
      // A token opens its own company's orders only.
      login.Listo = empresa.has_value() && (login.IdEmpresa.isEmpty() || login.IdEmpresa == *empresa);
      it->second.Listo = login.Listo;
      it->second.IdEmpresa = login.Listo ? *empresa : QString();
      {
        std::lock_guard<std::mutex> g(Cerrojo);
        Logins.push_back(login);
        Eventos << QStringLiteral("WS /ws/ LOGIN_REQUEST %1")
                       .arg(login.Listo ? QStringLiteral("listo") : QStringLiteral("rechazado"));
      }
      Responder(s, login.Listo);
      QString pendiente;
      if (login.Listo) {
        std::lock_guard<std::mutex> g(Cerrojo);
        pendiente.swap(PedidoAlPrimerLogin);
      }
      if (!pendiente.isEmpty()) {
        s->sendTextMessage(MensajePedido(pendiente, false));
        s->flush();
        Anotar(QStringLiteral("WS /ws/ NEW_ORDER al primer login"));
      }
    } else if (metodo == QLatin1String("ORDER_RECEIVED")) {
      if (!it->second.Listo) {
        Anotar(QStringLiteral("WS /ws/ ORDER_RECEIVED sin login: ignorado"));
        return;
      }
      std::lock_guard<std::mutex> g(Cerrojo);
      Pedidos << TextoDelPayload(m);
      Eventos << QStringLiteral("WS /ws/ ORDER_RECEIVED");
    } else {
      Anotar(QStringLiteral("WS /ws/ método ignorado"));
    }
  }

  static QString MensajePedido(const QString& Texto, bool Cambio) {
    const QString metodo = Cambio ? QStringLiteral("CHANGE_ORDER") : QStringLiteral("NEW_ORDER");
    TEscritorJson j;
    j.IniciarObjeto().Clave(QStringLiteral("method")).Texto(metodo).Clave(QStringLiteral("payload")).Texto(Texto);
    j.TerminarObjeto();
    return QString::fromUtf8(j.Resultado());
  }

  int Enviar(const QString& Texto, bool Cambio) {
    const QString metodo = Cambio ? QStringLiteral("CHANGE_ORDER") : QStringLiteral("NEW_ORDER");
    const QString mensaje = MensajePedido(Texto, Cambio);
    int enviados = 0;
    for (auto& [s, c] : Clientes)
      if (c.Listo) {
        s->sendTextMessage(mensaje);
        s->flush();
        ++enviados;
      }
    Anotar(QStringLiteral("WS /ws/ %1 a %2 cliente(s)").arg(metodo).arg(enviados));
    return enviados;
  }

  // Runs F on the websocket's thread and gives its result; R{} when it does not serve. A stop
  // takes the same lock before it ends the event loop, so no call waits on a loop that is gone.
  mutable std::mutex CerrojoControl;
  bool Atendiendo = false;  // under CerrojoControl
  template <typename R, typename F>
  R EnElHilo(F f) const {
    std::lock_guard<std::mutex> g(CerrojoControl);
    if (!Atendiendo) return R{};
    R r{};
    QMetaObject::invokeMethod(
        Servidor, [&] { r = f(); }, Qt::BlockingQueuedConnection);
    return r;
  }
};

TWebSocketNube::TWebSocketNube(TValidarToken Validar) : m_estado(std::make_unique<TEstado>()) {
  m_estado->Validar = std::move(Validar);
}

TWebSocketNube::~TWebSocketNube() { Detener(); }

int TWebSocketNube::Iniciar(int Puerto) {
  TEstado& e = *m_estado;
  if (e.Hilo) throw Excepcion(QStringLiteral("El websocket de la nube local ya está iniciado"));
  if (Puerto < 0 || Puerto > 65535) throw Excepcion(QStringLiteral("Puerto de websocket no válido: %1").arg(Puerto));
  e.Pedido = Puerto;
  e.Hilo = std::make_unique<TEstado::THilo>(e);
  std::future<int> ligado = e.Hilo->Ligado.get_future();
  e.Hilo->start();
  const int p = ligado.get();
  if (p <= 0) {
    e.Hilo->wait();
    e.Hilo.reset();
    throw Excepcion(QStringLiteral("No se puede abrir el puerto %1 del websocket en 127.0.0.1").arg(Puerto));
  }
  e.Puerto = p;
  std::lock_guard<std::mutex> g(e.CerrojoControl);
  e.Atendiendo = true;
  return p;
}

void TWebSocketNube::Detener() {
  TEstado& e = *m_estado;
  if (!e.Hilo) return;
  {
    std::lock_guard<std::mutex> g(e.CerrojoControl);
    e.Atendiendo = false;
  }
  e.Hilo->quit();
  e.Hilo->wait();
  e.Hilo.reset();
}

int TWebSocketNube::Puerto() const { return m_estado->Puerto; }
QString TWebSocketNube::Url() const { return QStringLiteral("ws://127.0.0.1:%1/ws/").arg(m_estado->Puerto); }

int TWebSocketNube::EnviarPedidoWeb(const QString& Texto, bool Cambio) {
  return m_estado->EnElHilo<int>([&] { return m_estado->Enviar(Texto, Cambio); });
}

void TWebSocketNube::EnviarAlPrimerLogin(const QString& Texto) {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  m_estado->PedidoAlPrimerLogin = Texto;
}

int TWebSocketNube::ClientesListos() const {
  return m_estado->EnElHilo<int>([this] {
    int n = 0;
    for (const auto& [s, c] : m_estado->Clientes) n += c.Listo ? 1 : 0;
    return n;
  });
}

void TWebSocketNube::CerrarConexiones() {
  (void)m_estado->EnElHilo<int>([this] {
    // The close handler of each takes it off the list.
    std::vector<QWebSocket*> abiertos;
    for (const auto& [s, c] : m_estado->Clientes) abiertos.push_back(s);
    for (QWebSocket* s : abiertos)
      s->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("Cierre de la nube"));
    return 0;
  });
}

QStringList TWebSocketNube::PedidosRecibidos() const {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  return m_estado->Pedidos;
}

std::vector<TLoginWebSocketNube> TWebSocketNube::Logins() const {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  return m_estado->Logins;
}

QStringList TWebSocketNube::Eventos() const {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  return m_estado->Eventos;
}
