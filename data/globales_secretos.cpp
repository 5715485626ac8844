#include "data/globales_secretos.h"

#include "data/globales.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString TextoAlAzar(int letras, int digitos) {
  auto* azar = QRandomGenerator::system();
  QString texto;
  for (int i = 0; i < letras; ++i) texto += QLatin1Char(char('a' + azar->bounded(26)));
  for (int i = 0; i < digitos; ++i) texto += QLatin1Char(char('0' + azar->bounded(10)));
  return texto;
}

TSecretoInstalacion::TSecretoInstalacion(TDefSecreto definicion, QString deLaCompilacion)
    : m_def(std::move(definicion)), m_deLaCompilacion(std::move(deLaCompilacion)) {}

QString TSecretoInstalacion::Valor() {
  QMutexLocker l(&m_mutex);
  if (!m_fijado.isEmpty()) return m_fijado;
  if (!m_deLaCompilacion.isEmpty()) return m_deLaCompilacion;
  const QString carpeta = CarpetaDatos();
  const QString ruta = carpeta + m_def.Archivo;
  if (ruta == m_rutaCache && QFile::exists(ruta)) return m_valorCache;
  m_valorCache = LeerOCrear(carpeta, 2);
  m_rutaCache = ruta;
  return m_valorCache;
}

void TSecretoInstalacion::Fijar(const QString& valor) {
  QMutexLocker l(&m_mutex);
  m_fijado = valor;
}

QString TSecretoInstalacion::LeerOCrear(const QString& carpeta, int intentos) {
  const QString ruta = carpeta + m_def.Archivo;
  const QString descripcion = m_def.Descripcion;
  QString mayuscula = descripcion;
  if (!mayuscula.isEmpty()) mayuscula[0] = mayuscula[0].toUpper();
  QFile f(ruta);
  if (f.exists()) {
    if (!f.open(QIODevice::ReadOnly)) throw Excepcion(QStringLiteral("No se puede leer %1 (%2)").arg(descripcion, ruta));
    const QString valor = QString::fromUtf8(f.readAll()).trimmed();
    if (valor.isEmpty()) throw Excepcion(QStringLiteral("%1 está vacía (%2)").arg(mayuscula, ruta));
    ::chmod(QFile::encodeName(ruta).constData(), S_IRUSR | S_IWUSR);
    return valor;
  }
  if (m_def.PuedeCrearse && !m_def.PuedeCrearse(carpeta))
    throw Excepcion(QStringLiteral("No se encuentra %1 (%2)").arg(descripcion, ruta));
  QDir().mkpath(carpeta);
  const QString valor = m_def.Generar();
  const int fd = ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    // Another process made it first: use that one.
    if (intentos > 0 && QFile::exists(ruta)) return LeerOCrear(carpeta, intentos - 1);
    throw Excepcion(QStringLiteral("No se puede crear %1 (%2)").arg(descripcion, ruta));
  }
  const QByteArray datos = valor.toUtf8() + '\n';
  const bool escrito = ::write(fd, datos.constData(), size_t(datos.size())) == datos.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!escrito) {
    QFile::remove(ruta);
    throw Excepcion(QStringLiteral("No se puede crear %1 (%2)").arg(descripcion, ruta));
  }
  if (m_def.AlCrear) m_def.AlCrear(ruta);
  return valor;
}
