#include "sync/servicios/umostrovalanconnector.h"

#include "settings/variables_configuracion.h"
#include "sync/ucodec.h"

#include <QMutexLocker>
#include <QRegularExpression>

namespace {
constexpr qsizetype kLargoEmpaquetado = 10;  // at most this many bytes are no packed message
}

namespace {
// Only a gzip stream is inflated: its checksum and length tell a whole message from damaged data,
// which raw deflate data could not.
std::optional<QString> Inflar(const QByteArray& Datos) {
  // The magic and the deflate method, then at least a header and a trailer.
  if (Datos.size() < 18 || uchar(Datos[0]) != 0x1F || uchar(Datos[1]) != 0x8B || Datos[2] != 8) return std::nullopt;
  QByteArray claro;
  if (!DescomprimirGZip(Datos, claro)) return std::nullopt;
  return QString::fromUtf8(claro);
}
}  // namespace

std::optional<QString> DesempaquetarTextoLAN(const QString& Texto) {
  const QByteArray datos = QByteArray::fromBase64(Texto.toLatin1());
  if (datos.size() <= kLargoEmpaquetado) return Texto;
  return Inflar(datos);
}

std::optional<QString> DesempaquetarBinarioLAN(const QByteArray& Datos) {
  // Counted with the terminating zero byte the master's frames were sized for; the stream itself
  // is inflated as it came, since a byte after the gzip trailer would fail its own check.
  if (Datos.size() + 1 <= kLargoEmpaquetado) return std::nullopt;
  return Inflar(Datos);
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
  RecordarMensaje(Texto);
  if (OnMessage) OnMessage(Texto);
}

void TMostrovaLanConnector::AlRecibirTexto(const QString& Texto) {
  if (auto m = DesempaquetarTextoLAN(Texto)) Entregar(*m);
}

void TMostrovaLanConnector::AlRecibirBinario(const QByteArray& Datos) {
  if (auto m = DesempaquetarBinarioLAN(Datos)) Entregar(*m);
}
