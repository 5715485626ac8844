/*
 * Stands in for the cloud's order socket: texts the point of sale sends reach the constructor's
 * callback, which decodes them with LeerComandoNube and replies to logins alone. The expected
 * token and the reply's method are shared between that callback and the test's setters, under one
 * mutex. Comandos and Acuses keep no list of their own; they decode the server's recorded texts
 * again at each call.
 */
#include "tests/support/nube_ws_prueba.h"

#include <QJsonDocument>
#include <QJsonObject>

TComandoNube LeerComandoNube(const QString& Texto) {
  TComandoNube c;
  const QJsonDocument d = QJsonDocument::fromJson(Texto.toUtf8());
  // Text that is not a JSON object gives a default command, whose empty Metodo matches no
  // comparison made here.
  if (!d.isObject()) return c;
  const QJsonObject o = d.object();
  c.Metodo = o.value(QStringLiteral("method")).toString();
  c.SourceName = o.value(QStringLiteral("SourceName")).toString();
  // Every escape is one byte: the characters below 256 are the payload's UTF-8 bytes.
  c.Carga = QString::fromUtf8(o.value(QStringLiteral("payload")).toString().toLatin1());
  c.Tipo = o.value(QStringLiteral("type")).toString();
  c.Version = o.value(QStringLiteral("version")).toInt();
  return c;
}

TNubeWSPrueba::TNubeWSPrueba() {
  m_ws.AlRecibir = [this](const QString& Texto, const std::function<void(const QString&)>& Responder) {
    const TComandoNube c = LeerComandoNube(Texto);
    if (c.Metodo != QStringLiteral("LOGIN_REQUEST")) return;
    const QJsonObject login = QJsonDocument::fromJson(c.Carga.toUtf8()).object();
    QString token, metodo;
    {
      // The lock covers only the two copies, so Responder runs without holding it.
      std::lock_guard<std::mutex> l(m_mutex);
      token = m_token;
      metodo = m_metodoRespuesta;
    }
    // With "abc" expected, a login without accessToken reads as an empty string and gets ready
    // false.
    const bool listo = token.isEmpty() || login.value(QStringLiteral("accessToken")).toString() == token;
    Responder(QStringLiteral("{\"method\":\"") + metodo + QStringLiteral("\",\"payload\":{\"ready\":") +
              (listo ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral("}}"));
  };
}

QString TNubeWSPrueba::Url() const { return QStringLiteral("ws://127.0.0.1:%1/ws/").arg(m_ws.Puerto()); }

void TNubeWSPrueba::TokenEsperado(const QString& Token) {
  std::lock_guard<std::mutex> l(m_mutex);
  m_token = Token;
}

void TNubeWSPrueba::MetodoRespuesta(const QString& Metodo) {
  std::lock_guard<std::mutex> l(m_mutex);
  m_metodoRespuesta = Metodo;
}

void TNubeWSPrueba::EnviarPedido(const QString& Carga, bool Cambio) {
  m_ws.EnviarTexto(QStringLiteral("{\"method\":\"") + (Cambio ? QStringLiteral("CHANGE_ORDER") : QStringLiteral("NEW_ORDER")) +
                   QStringLiteral("\",\"payload\":") + Carga + QStringLiteral("}"));
}

std::vector<TComandoNube> TNubeWSPrueba::Comandos() const {
  std::vector<TComandoNube> r;
  // Unreadable texts keep their place, so indexes match Recibidos.
  for (const QString& t : m_ws.Recibidos()) r.push_back(LeerComandoNube(t));
  return r;
}

QStringList TNubeWSPrueba::Acuses() const {
  QStringList r;
  for (const TComandoNube& c : Comandos())
    if (c.Metodo == QStringLiteral("ORDER_RECEIVED")) r << c.Carga;
  return r;
}
