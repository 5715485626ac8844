#include "httpapi/uhttpimagenes.h"

#include "data/globales.h"
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "settings/udefaults.h"
#include "settings/uservicios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Downloads into the cache file; the HTTP status (0 when no answer came). Writes the file only
// for a whole 2xx body.
int Descargar(const QString& Direccion, const QString& Archivo) {
  TPeticionHttp p;
  p.Url = Direccion;
  p.SeguirRedirecciones = true;
  p.AgenteUsuario = ObtenerUserAgent();
  p.TiempoTotalMs = kTiempoMaximoImagenMs;
  p.TamanoMaximo = kTamanoMaximoImagen;
  TRespuestaHttp r;
  try {
    r = THttpCliente().Enviar(p);
  } catch (const std::exception&) {
    return 0;
  }
  if (r.Codigo < 200 || r.Codigo > 299) return r.Codigo;
  if (!QDir().mkpath(QFileInfo(Archivo).absolutePath())) return r.Codigo;
  QSaveFile f(Archivo);
  if (f.open(QIODevice::WriteOnly) && f.write(r.Cuerpo) == r.Cuerpo.size()) (void)f.commit();
  else f.cancelWriting();
  return r.Codigo;
}

bool EsDireccionDelProxy(const QString& Direccion) {
  return !PrefijoProxyImagenes.isEmpty() && Direccion.contains(PrefijoProxyImagenes) && Direccion.contains(QLatin1String("&url="));
}

}  // namespace

QString DireccionImagenDeURI(const QString& URI) {
  const qsizetype i = URI.indexOf(QLatin1String("/imagenes?url="));
  return i < 0 ? QString() : URI.mid(i + 14);
}

QString TipoContenidoImagen(const QString& Direccion) {
  if (Direccion.contains(QLatin1String(".png"))) return QStringLiteral("image/png");
  if (Direccion.contains(QLatin1String(".jpg")) || Direccion.contains(QLatin1String(".jpeg"))) return QStringLiteral("image/jpeg");
  return QStringLiteral("image/png");
}

QString ArchivoCacheProxy(const QString& Direccion) { return ArchivoCacheImagen(Direccion + QStringLiteral("\r\n")); }

TImagenProxy ProxyImagen(const QString& URI) {
  TImagenProxy r;
  try {
    const QString direccion = DireccionImagenDeURI(URI);
    r.TipoContenido = TipoContenidoImagen(direccion);
    const QString archivo = ArchivoCacheProxy(direccion);
    if (!QFileInfo::exists(archivo)) {
      const int codigo = Descargar(direccion, archivo);
      if (!QFileInfo::exists(archivo) && (codigo == 403 || codigo == 400) && EsDireccionDelProxy(direccion))
        (void)Descargar(direccion.mid(direccion.indexOf(QLatin1String("&url=")) + 5), archivo);
    }
    QFile f(archivo);
    if (f.open(QIODevice::ReadOnly)) r.Bytes = f.readAll();
  } catch (const std::exception& e) {
    EscribirLogTiempo(QStringLiteral("Imagenes: ") + MensajeDe(e));
  }
  return r;
}
