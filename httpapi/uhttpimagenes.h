#pragma once
// The image proxy: the apps fetch pictures through "/imagenes?url=" + the picture's address; the
// point of sale downloads each picture once into its image cache and serves it from there
// afterwards, so tablets without internet access still see what it cached.
//
// The route takes no credentials, so what it fetches is bounded as for a stranger:
// - only http and https addresses, and only to a public address: never loopback, private,
//   shared (carrier NAT), link-local, multicast, unspecified or reserved, nor any address of this
//   computer. The check is made on the address each connection actually reached, before its
//   request is sent, on every redirect too (a name that resolves elsewhere later gains nothing).
//   A refused address answers 403 and counts as a failed check of the caller's address;
// - every fetch carries this server's own loop mark (MarcaReenvioPropia), so an address that
//   leads back to this server by a public route is refused by the server itself;
// - at most kDescargasImagenPorLlamador fetches at once per caller address and
//   kDescargasImagenTotales in all; the rest are answered 503 at once (cached pictures are
//   served whatever runs);
// - a download is bounded to 10 MiB and 30 s, and only a whole 2xx body reaches the cache
//   (through a temporary file renamed into place): a failed or cut download leaves no file;
// - the cache files are named by the SHA-256 of the whole address, and the proxy's files are
//   bounded in bytes and in number, the oldest removed first.
// A proxy address of the image-proxy service (PrefijoProxyImagenes, when set) refused with 400
// or 403 is retried with the address after its first "&url=", under the same checks.

#include <QByteArray>
#include <QString>

struct TImagenProxy {
  int Codigo = 200;       // 403 for a refused address, 503 when too many fetches run
  QString TipoContenido;  // of the picture address
  QByteArray Bytes;       // empty when there is no picture
};

inline constexpr qint64 kTamanoMaximoImagen = 10LL * 1024 * 1024;
inline constexpr int kTiempoMaximoImagenMs = 30000;
inline constexpr int kDescargasImagenPorLlamador = 2;
inline constexpr int kDescargasImagenTotales = 8;
inline constexpr qint64 kBytesCacheProxy = 256LL * 1024 * 1024;
inline constexpr int kArchivosCacheProxy = 4000;

// The raw text after the first "/imagenes?url=", not decoded.
QString DireccionImagenDeURI(const QString& URI);
// "image/png" for an address containing ".png", else "image/jpeg" for ".jpg" or ".jpeg", else
// "image/png".
QString TipoContenidoImagen(const QString& Direccion);
// The cache file of a picture address.
QString ArchivoCacheProxy(const QString& Direccion);
// Whether a numeric IPv4 or IPv6 address is one of the public internet (false for text that is
// not an address).
bool DireccionIPPublica(const QString& Ip);
// Whether the proxy may send a request to this numeric address and port: a public address that
// is not this computer's, or the origin admitted below.
bool DestinoImagenAdmitido(const QString& Ip, int Puerto);
// Lets tests, which have only loopback, stand one listener (numeric address and port) in for a
// public picture host; an empty address forgets it. Nothing in the program calls it.
void AdmitirOrigenImagenesDePrueba(const QString& Ip, int Puerto);
// The bounds of the proxy's cache files (tests make them small); below 1, the defaults.
void EstablecerLimitesCacheProxy(qint64 Bytes, int Archivos);
// Serves the picture of the URI: from the cache, or downloaded into it. The caller is the
// current request's origin (TOrigenSolicitud). Never raises.
TImagenProxy ProxyImagen(const QString& URI);
