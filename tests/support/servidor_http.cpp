#include "tests/support/servidor_http.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <stdexcept>

namespace {
void Openssl(const QStringList& argumentos) {
  QProcess p;
  p.start(QStringLiteral("openssl"), argumentos);
  if (!p.waitForFinished(60000) || p.exitCode() != 0)
    throw std::runtime_error("openssl failed: " + p.readAllStandardError().toStdString());
}
}  // namespace

TCertificadosPrueba TCertificadosPrueba::Generar(const QString& carpeta) {
  QDir d(carpeta);
  TCertificadosPrueba c{d.filePath(QStringLiteral("ca.pem")), d.filePath(QStringLiteral("servidor.pem")),
                        d.filePath(QStringLiteral("servidor.key"))};
  const QString caKey = d.filePath(QStringLiteral("ca.key"));
  const QString csr = d.filePath(QStringLiteral("servidor.csr"));
  const QString ext = d.filePath(QStringLiteral("ext.cnf"));
  QFile f(ext);
  f.open(QIODevice::WriteOnly);
  f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n");
  f.close();
  Openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", caKey, "-out", c.Ca, "-days", "2", "-subj",
           "/CN=Mostrova Test CA"});
  Openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", c.Clave, "-out", csr, "-subj", "/CN=127.0.0.1"});
  Openssl({"x509", "-req", "-in", csr, "-CA", c.Ca, "-CAkey", caKey, "-CAcreateserial", "-out", c.Certificado, "-days",
           "2", "-extfile", ext});
  return c;
}

TServidorHttpPrueba::TServidorHttpPrueba() : m_servidor(std::make_unique<httplib::Server>()) {}

TServidorHttpPrueba::TServidorHttpPrueba(const TCertificadosPrueba& c)
    : m_servidor(std::make_unique<httplib::SSLServer>(QFile::encodeName(c.Certificado).constData(),
                                                      QFile::encodeName(c.Clave).constData())),
      m_tls(true) {}

TServidorHttpPrueba::~TServidorHttpPrueba() { Detener(); }

int TServidorHttpPrueba::Iniciar() {
  m_puerto = m_servidor->bind_to_any_port("127.0.0.1");
  if (m_puerto <= 0) throw std::runtime_error("cannot bind 127.0.0.1");
  m_hilo = std::thread([this] { m_servidor->listen_after_bind(); });
  while (!m_servidor->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return m_puerto;
}

void TServidorHttpPrueba::Detener() {
  if (m_hilo.joinable()) {
    m_servidor->stop();
    m_hilo.join();
  }
}

QString TServidorHttpPrueba::Url(const QString& ruta) const {
  return QStringLiteral("%1://127.0.0.1:%2%3").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(m_puerto).arg(ruta);
}
