#pragma once
// The image proxy: the apps fetch pictures through "/imagenes?url=" + the picture's address; the
// point of sale downloads each picture once into its image cache and serves it from there
// afterwards, so tablets without internet access still see what it cached.
//
// Only http and https addresses are fetched (redirects too), a download is bounded to 10 MiB and
// 30 s, and only a whole 2xx body reaches the cache (through a temporary file renamed into
// place): a failed or cut download leaves no file. A proxy address of the image-proxy service
// (PrefijoProxyImagenes, when set) refused with 400 or 403 is retried with the address after its
// first "&url=".

#include <QByteArray>
#include <QString>

struct TImagenProxy {
  QString TipoContenido;  // of the picture address
  QByteArray Bytes;       // empty when there is no picture
};

inline constexpr qint64 kTamanoMaximoImagen = 10LL * 1024 * 1024;
inline constexpr int kTiempoMaximoImagenMs = 30000;

// The raw text after the first "/imagenes?url=", not decoded.
QString DireccionImagenDeURI(const QString& URI);
// "image/png" for an address containing ".png", else "image/jpeg" for ".jpg" or ".jpeg", else
// "image/png".
QString TipoContenidoImagen(const QString& Direccion);
// The cache file of a picture address.
QString ArchivoCacheProxy(const QString& Direccion);
// Serves the picture of the URI: from the cache, or downloaded into it. Never raises.
TImagenProxy ProxyImagen(const QString& URI);
