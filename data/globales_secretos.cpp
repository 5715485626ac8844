/*
 * Makes the installation's secrets, keeps them in files of the data folder and puts the display's
 * one into an address. Valor answers with the fixed value, then the configure-time one, then the
 * file, which LeerOCrear reads or creates. The object's mutex is held all through Valor, file
 * access included, so threads sharing it cannot create the file twice; between processes the
 * exclusive creation decides.
 */
#include "data/globales_secretos.h"

#include "data/globales.h"
#include "data/globales_carpetas.h"

#include <QFile>
#include <QUrl>
#include <QUrlQuery>
#include <cerrno>
#include <fcntl.h>
#include <openssl/crypto.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

QString ClaveAlAzar() {
  constexpr size_t kBytes = 32;
  unsigned char bytes[kBytes];
  size_t llenos = 0;
  while (llenos < kBytes) {
    // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop
    // continues from what is already filled.
    const ssize_t n = ::getrandom(bytes + llenos, kBytes - llenos, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      OPENSSL_cleanse(bytes, sizeof bytes);
      throw Excepcion(QStringLiteral("No se puede generar una clave al azar"));
    }
    llenos += size_t(n);
  }
  QByteArray crudo(reinterpret_cast<const char*>(bytes), int(kBytes));
  const QString clave =
      QString::fromLatin1(crudo.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
  // A plain memset of a buffer about to disappear could be optimised away; OPENSSL_cleanse is not.
  OPENSSL_cleanse(bytes, sizeof bytes);
  OPENSSL_cleanse(crudo.data(), size_t(crudo.size()));
  return clave;
}

TSecretoInstalacion::TSecretoInstalacion(TDefSecreto definicion, QString deLaCompilacion)
    : m_def(std::move(definicion)), m_deLaCompilacion(std::move(deLaCompilacion)) {}

QString TSecretoInstalacion::Valor() {
  QMutexLocker l(&m_mutex);
  if (!m_fijado.isEmpty()) return m_fijado;
  if (!m_deLaCompilacion.isEmpty()) return m_deLaCompilacion;
  const QString carpeta = CarpetaDatos();
  const QString ruta = carpeta + m_def.Archivo;
  // The cache holds for one path and while its file exists, so a changed data folder or a deleted
  // file leads to a new read.
  if (ruta == m_rutaCache && QFile::exists(ruta)) return m_valorCache;
  // If this throws, neither cache member has changed and the next call tries again.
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
    // An empty file is reported, not refilled with a new value.
    if (valor.isEmpty()) throw Excepcion(QStringLiteral("%1 está vacía (%2)").arg(mayuscula, ruta));
    // An older installation's file may be readable by others; it is read all the same.
    (void)HacerPrivado(ruta);
    return valor;
  }
  if (m_def.PuedeCrearse && !m_def.PuedeCrearse(carpeta))
    throw Excepcion(QStringLiteral("No se encuentra %1 (%2)").arg(descripcion, ruta));
  CrearCarpetaPrivada(carpeta);  // a missing folder fails the creation below
  // The definition's functions run with the mutex held: calling Valor or Fijar of this same object
  // from them would deadlock.
  const QString valor = m_def.Generar();
  // O_EXCL lets a single process create the file, and the mode applies from its creation.
  const int fd = ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    // Another process made it first: use that one.
    if (intentos > 0 && QFile::exists(ruta)) return LeerOCrear(carpeta, intentos - 1);
    throw Excepcion(QStringLiteral("No se puede crear %1 (%2)").arg(descripcion, ruta));
  }
  const QByteArray datos = valor.toUtf8() + '\n';
  const bool escrito = ::write(fd, datos.constData(), size_t(datos.size())) == datos.size() && ::fsync(fd) == 0;
  ::close(fd);
  // A partly written file must go, or the next read would take a cut value as the secret.
  if (!escrito) {
    QFile::remove(ruta);
    throw Excepcion(QStringLiteral("No se puede crear %1 (%2)").arg(descripcion, ruta));
  }
  if (m_def.AlCrear) m_def.AlCrear(ruta);
  return valor;
}

TSecretoInstalacion& SecretoPantallaCliente() {
  static TSecretoInstalacion secreto(
      TDefSecreto{QStringLiteral("token_pantalla"), QStringLiteral("la clave de la pantalla al cliente"),
                  [] { return ClaveAlAzar(); }, {}, {}},
      QString());
  return secreto;
}

QString DireccionConTokenPantalla(const QString& Url) {
  QUrl url(Url);
  if (url.path().isEmpty()) url.setPath(QStringLiteral("/"));
  QUrlQuery consulta(url);
  // A query token=a&x=1 ends as x=1&token= followed by the secret.
  consulta.removeAllQueryItems(QStringLiteral("token"));
  // The secret is Base64url: nothing in it needs escaping in a query.
  consulta.addQueryItem(QStringLiteral("token"), SecretoPantallaCliente().Valor());
  url.setQuery(consulta);
  return url.toString(QUrl::FullyEncoded);
}
