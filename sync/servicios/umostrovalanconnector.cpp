#include "sync/servicios/umostrovalanconnector.h"

#include "settings/variables_configuracion.h"
#include "sync/ucodec.h"

#include <QMutexLocker>
#include <QRegularExpression>

namespace {
constexpr qsizetype kLargoEmpaquetado = 10;  // at most this many bytes are no packed message
}

std::optional<QString> DesempaquetarTextoLAN(const QString& Texto) {
  const QByteArray datos = QByteArray::fromBase64(Texto.toLatin1());
  if (datos.size() <= kLargoEmpaquetado) return Texto;
  QByteArray claro;
  if (!DescomprimirGZip(datos, claro)) return std::nullopt;
  return QString::fromUtf8(claro);
}

std::optional<QString> DesempaquetarBinarioLAN(const QByteArray& Datos) {
  if (Datos.size() + 1 <= kLargoEmpaquetado) return std::nullopt;
  QByteArray claro;
  // A gzip stream read with a byte after its trailer fails its own check, so the frame is tried
  // as it came first, then as a sender that counts on the terminating zero wrote it.
  if (DescomprimirGZip(Datos, claro)) return QString::fromUtf8(claro);
  if (DescomprimirGZip(Datos + QByteArray(1, '\0'), claro)) return QString::fromUtf8(claro);
  return std::nullopt;
}

TMostrovaLanConnector::TMostrovaLanConnector(const QString& IP)
    : TConectorWebSocket(QStringLiteral("TMostrovaLanConnector")),
      m_ip(IP.trimmed()),
      m_id(ServicioLANId),
      m_codigo(ServicioLANCodigo) {}

TMostrovaLanConnector::~TMostrovaLanConnector() {
  Detener();
  wait();
}

QString TMostrovaLanConnector::LastMessage() const {
  QMutexLocker l(&m_mutexMensaje);
  return m_lastMessage;
}

QString TMostrovaLanConnector::Armar(const QString& Codigo) const {
  return QStringLiteral("ws://") + m_ip + QLatin1Char(':') + QString::number(Puerto) +
         QStringLiteral("/?param_idvendedor=") + QString::fromLatin1(QUrl::toPercentEncoding(m_id)) +
         QStringLiteral("&param_codigo=") + QString::fromLatin1(QUrl::toPercentEncoding(Codigo));
}

QString TMostrovaLanConnector::DireccionTexto() const { return Armar(m_codigo); }
QString TMostrovaLanConnector::RutaParaLog() const { return Armar(QString()); }

QUrl TMostrovaLanConnector::Direccion() const {
  // Only a bare host may come between the scheme and the port.
  if (m_ip.isEmpty() || m_ip.contains(QRegularExpression(QStringLiteral("[/?#@\\s]")))) return {};
  return QUrl(DireccionTexto(), QUrl::StrictMode);
}

void TMostrovaLanConnector::Entregar(const QString& Texto) {
  {
    QMutexLocker l(&m_mutexMensaje);
    m_lastMessage = Texto;
  }
  if (OnMessage) OnMessage(Texto);
}

void TMostrovaLanConnector::AlRecibirTexto(const QString& Texto) {
  if (auto m = DesempaquetarTextoLAN(Texto)) Entregar(*m);
}

void TMostrovaLanConnector::AlRecibirBinario(const QByteArray& Datos) {
  if (auto m = DesempaquetarBinarioLAN(Datos)) Entregar(*m);
}
