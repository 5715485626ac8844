/*
 * Fetches pictures from the web for the apps and keeps them as files named by a hash of their
 * address. A request is answered from the file when there is one; otherwise the address is
 * checked, a place among the running fetches is taken, and the download writes the file that is
 * then read back. Destinations are checked twice: before connecting when the host is a number, and
 * again for the address of a connection. The fetch counts, the cache bounds and the test origin
 * are shared by all threads, each under its own mutex.
 */
#include "httpapi/uhttpimagenes.h"

#include "data/globales.h"
#include "httpapi/uhttpautenticacion.h"
#include "httpapi/uhttpservidor.h"
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "settings/udefaults.h"
#include "settings/uservicios.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <netinet/in.h>

namespace {

// Trimming removes only files that start with this, so other files in the cache folder are left
// alone.
const QLatin1String kPrefijoArchivo("proxy_");

// --- Addresses ------------------------------------------------------------------------------------

// A numeric address as 16 bytes (IPv4 as the IPv4-mapped IPv6 form); false when not numeric.
bool Binaria(const QString& Ip, in6_addr& Destino) {
  QByteArray texto = Ip.trimmed().toLatin1();
  if (texto.startsWith('[') && texto.endsWith(']')) texto = texto.mid(1, texto.size() - 2);
  // A zone suffix ("fe80::1%eth0") names an interface, not another address.
  const qsizetype zona = texto.indexOf('%');
  if (zona >= 0) texto.truncate(zona);
  in_addr v4{};
  // Storing IPv4 in mapped form lets one 16-byte comparison serve both families, and "::ffff:"
  // addresses meet the same IPv4 rules as the plain ones.
  if (::inet_pton(AF_INET, texto.constData(), &v4) == 1) {
    std::memset(&Destino, 0, sizeof Destino);
    Destino.s6_addr[10] = 0xff;
    Destino.s6_addr[11] = 0xff;
    std::memcpy(&Destino.s6_addr[12], &v4, 4);
    return true;
  }
  return ::inet_pton(AF_INET6, texto.constData(), &Destino) == 1;
}

bool PublicaV4(quint32 a) {
  struct TRed {
    quint32 Base;
    int Bits;
  };
  static const TRed kNoPublicas[] = {
      {0x00000000, 8},   // "this network", unspecified
      {0x0A000000, 8},   // private
      {0x64400000, 10},  // shared address space (carrier NAT)
      {0x7F000000, 8},   // loopback
      {0xA9FE0000, 16},  // link-local
      {0xAC100000, 12},  // private
      {0xC0000000, 24},  // protocol assignments
      {0xC0000200, 24},  // documentation
      {0xC0586300, 24},  // 6to4 relays
      {0xC0A80000, 16},  // private
      {0xC6120000, 15},  // benchmarking
      {0xC6336400, 24},  // documentation
      {0xCB007100, 24},  // documentation
      {0xE0000000, 4},   // multicast
      {0xF0000000, 4},   // reserved, broadcast
  };
  for (const TRed& r : kNoPublicas) {
    // A shift by 32 would be undefined, hence the case for 0 bits. With 12 bits the mask is
    // 0xFFF00000: 0xAC140101 gives 0xAC100000 and is not public, while 0xAC200001 gives 0xAC200000
    // and passes that row.
    const quint32 mascara = r.Bits == 0 ? 0 : ~quint32(0) << (32 - r.Bits);
    if ((a & mascara) == r.Base) return false;
  }
  return true;
}

quint32 V4En(const in6_addr& d, int Desde) {
  return (quint32(d.s6_addr[Desde]) << 24) | (quint32(d.s6_addr[Desde + 1]) << 16) | (quint32(d.s6_addr[Desde + 2]) << 8) |
         quint32(d.s6_addr[Desde + 3]);
}

bool Publica(const in6_addr& d) {
  const uint8_t* b = d.s6_addr;
  static const uint8_t kMapeada[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  if (std::memcmp(b, kMapeada, 12) == 0) return PublicaV4(V4En(d, 12));
  // NAT64 (64:ff9b::/96) carries an IPv4 address: it is as public as that one.
  static const uint8_t kNat64[12] = {0, 0x64, 0xff, 0x9b, 0, 0, 0, 0, 0, 0, 0, 0};
  if (std::memcmp(b, kNat64, 12) == 0) return PublicaV4(V4En(d, 12));
  // Only global unicast (2000::/3) reaches the internet; inside it, 6to4 carries an IPv4
  // address, and the IETF and documentation blocks are not hosts.
  if ((b[0] & 0xE0) != 0x20) return false;
  // In 6to4 the IPv4 address follows the two prefix bytes, so it is judged like any other:
  // 2002:0a00:0001:: carries a private one and is refused.
  if (b[0] == 0x20 && b[1] == 0x02) return PublicaV4(V4En(d, 2));
  if (b[0] == 0x20 && b[1] == 0x01 && b[2] < 0x02) return false;                      // 2001::/23
  if (b[0] == 0x20 && b[1] == 0x01 && b[2] == 0x0d && b[3] == 0xb8) return false;     // 2001:db8::/32
  return true;
}

// Whether the address is one of this computer's interfaces.
bool DeEsteEquipo(const in6_addr& d) {
  ifaddrs* lista = nullptr;
  if (::getifaddrs(&lista) != 0) return false;
  bool propia = false;
  for (ifaddrs* i = lista; i && !propia; i = i->ifa_next) {
    // The system may list an interface without an address.
    if (!i->ifa_addr) continue;
    in6_addr a{};
    if (i->ifa_addr->sa_family == AF_INET) {
      a.s6_addr[10] = 0xff;
      a.s6_addr[11] = 0xff;
      std::memcpy(&a.s6_addr[12], &reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr, 4);
    } else if (i->ifa_addr->sa_family == AF_INET6) {
      a = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr)->sin6_addr;
    } else {
      continue;
    }
    propia = std::memcmp(&a, &d, sizeof a) == 0;
  }
  ::freeifaddrs(lista);
  return propia;
}

// One extra destination that DestinoImagenAdmitido accepts although it is not public. It counts
// only while Hay is true, and only for this exact address and port.
struct TOrigenPrueba {
  QMutex Mutex;
  in6_addr Direccion{};
  int Puerto = 0;
  bool Hay = false;
};
TOrigenPrueba& OrigenPrueba() {
  static TOrigenPrueba o;
  return o;
}

// --- Fetches at once ------------------------------------------------------------------------------

struct TDescargasEnCurso {
  // Guards both counts, which must change together.
  QMutex Mutex;
  int Total = 0;
  QHash<QString, int> PorLlamador;
};
TDescargasEnCurso& EnCurso() {
  static TDescargasEnCurso d;
  return d;
}

// A place among the fetches running; Tomado() false when the bounds are full.
class TTurnoDescarga {
public:
  // Takes the place on construction and gives it back on destruction, so each return or exception
  // in the caller frees it. It does not wait: when a bound is reached Tomado() is false at once.
  explicit TTurnoDescarga(const QString& Llamador) : m_llamador(Llamador) {
    TDescargasEnCurso& d = EnCurso();
    QMutexLocker l(&d.Mutex);
    if (d.Total >= kDescargasImagenTotales || d.PorLlamador.value(m_llamador) >= kDescargasImagenPorLlamador) return;
    ++d.Total;
    ++d.PorLlamador[m_llamador];
    m_tomado = true;
  }
  ~TTurnoDescarga() {
    // A turn that was refused added nothing, so it must take nothing away.
    if (!m_tomado) return;
    TDescargasEnCurso& d = EnCurso();
    QMutexLocker l(&d.Mutex);
    --d.Total;
    // Removing a caller at zero keeps the table from growing with each address ever seen.
    if (--d.PorLlamador[m_llamador] <= 0) d.PorLlamador.remove(m_llamador);
  }
  TTurnoDescarga(const TTurnoDescarga&) = delete;
  TTurnoDescarga& operator=(const TTurnoDescarga&) = delete;
  bool Tomado() const { return m_tomado; }

private:
  QString m_llamador;
  bool m_tomado = false;
};

// --- Cache bounds ---------------------------------------------------------------------------------

struct TLimitesCache {
  QMutex Mutex;  // also serialises the trimming
  qint64 Bytes = kBytesCacheProxy;
  int Archivos = kArchivosCacheProxy;
};
TLimitesCache& LimitesCache() {
  static TLimitesCache l;
  return l;
}

// Removes the proxy's oldest files until the rest fit the bounds; the file just written stays.
void RecortarCache(const QString& Nuevo) {
  TLimitesCache& lim = LimitesCache();
  // Held for the whole pass, so two finished downloads do not trim the same list at once.
  QMutexLocker l(&lim.Mutex);
  const QFileInfo nuevo(Nuevo);
  QFileInfoList archivos =
      QDir(nuevo.absolutePath()).entryInfoList({kPrefijoArchivo + QStringLiteral("*.png")}, QDir::Files, QDir::NoSort);
  qint64 bytes = 0;
  for (const QFileInfo& a : archivos) bytes += a.size();
  // Oldest first; the name settles equal times so that the order is definite.
  std::sort(archivos.begin(), archivos.end(), [](const QFileInfo& a, const QFileInfo& b) {
    const QDateTime ma = a.lastModified(), mb = b.lastModified();
    return ma != mb ? ma < mb : a.fileName() < b.fileName();
  });
  qsizetype cantidad = archivos.size();
  for (const QFileInfo& a : std::as_const(archivos)) {
    if (bytes <= lim.Bytes && cantidad <= lim.Archivos) break;
    // Skipped even when it alone exceeds the bound, because ProxyImagen reads it right after.
    if (a.absoluteFilePath() == nuevo.absoluteFilePath()) continue;
    // The totals fall only for a file really removed; if one cannot be deleted, the next oldest is
    // tried.
    if (QFile::remove(a.absoluteFilePath())) {
      bytes -= a.size();
      --cantidad;
    }
  }
}

// --- Download -------------------------------------------------------------------------------------

enum class TAdmision { Admitida, EsquemaInvalido, DestinoNoPermitido };

// What can be told before connecting: the scheme, and a host written as a number.
TAdmision AdmisionPrevia(const QString& Direccion) {
  const QUrl url(Direccion, QUrl::TolerantMode);
  const QString esquema = url.scheme().toLower();
  if (!url.isValid() || (esquema != QLatin1String("http") && esquema != QLatin1String("https")) || url.host().isEmpty())
    return TAdmision::EsquemaInvalido;
  in6_addr d{};
  // A host given as a name passes here, since its address is not known yet; the AdmitirDestino
  // check in Descargar judges it at connection time.
  if (Binaria(url.host(), d) && !DestinoImagenAdmitido(url.host(), url.port(esquema == QLatin1String("https") ? 443 : 80)))
    return TAdmision::DestinoNoPermitido;
  return TAdmision::Admitida;
}

// Downloads into the cache file; the HTTP status (0 when no answer came). Writes the file only
// for a whole 2xx body. Rechazada tells that a connection reached an address not allowed.
int Descargar(const QString& Direccion, const QString& Archivo, bool& Rechazada) {
  TPeticionHttp p;
  p.Url = Direccion;
  p.SeguirRedirecciones = true;
  p.AgenteUsuario = ObtenerUserAgent();
  p.TiempoTotalMs = kTiempoMaximoImagenMs;
  p.TamanoMaximo = kTamanoMaximoImagen;
  p.Cabeceras.append({kCabeceraReenvio, MarcaReenvioPropia()});
  // Judges the address actually used, which covers names and redirects. The flag lets the caller
  // tell a refused destination from an ordinary network failure.
  p.AdmitirDestino = [&Rechazada](const QString& Ip, int Puerto) {
    const bool admitido = DestinoImagenAdmitido(Ip, Puerto);
    if (!admitido) Rechazada = true;
    return admitido;
  };
  TRespuestaHttp r;
  try {
    r = THttpCliente().Enviar(p);
  } catch (const std::exception&) {
    return 0;
  }
  if (r.Codigo < 200 || r.Codigo > 299) return r.Codigo;
  // From here on a failure to store still returns the 2xx status, so callers look for the file
  // rather than trust the code.
  if (!QDir().mkpath(QFileInfo(Archivo).absolutePath())) return r.Codigo;
  QSaveFile f(Archivo);
  // QSaveFile writes to a temporary file and renames it on commit, so another thread reading this
  // picture never sees half of it.
  if (f.open(QIODevice::WriteOnly) && f.write(r.Cuerpo) == r.Cuerpo.size() && f.commit()) RecortarCache(Archivo);
  else f.cancelWriting();
  return r.Codigo;
}

bool EsDireccionDelProxy(const QString& Direccion) {
  return !PrefijoProxyImagenes.isEmpty() && Direccion.contains(PrefijoProxyImagenes) && Direccion.contains(QLatin1String("&url="));
}

void Rechazar(TImagenProxy& r, const QString& Direccion, bool ContarFallo) {
  r.Codigo = 403;
  r.Bytes.clear();
  // The address is cut to 200 characters because the request decides its length.
  EscribirLogTiempo(QStringLiteral("Imagenes: dirección no permitida para ") + TOrigenSolicitud::Actual() +
                    QStringLiteral(": ") + Direccion.left(200));
  if (ContarFallo) RegistrarFalloCredencial();
}

}  // namespace

QString DireccionImagenDeURI(const QString& URI) {
  const qsizetype i = URI.indexOf(QLatin1String("/imagenes?url="));
  // 14 is the length of the marker. All that follows belongs to the picture's address, including
  // its own "&" parts.
  return i < 0 ? QString() : URI.mid(i + 14);
}

QString TipoContenidoImagen(const QString& Direccion) {
  // Searched anywhere, as a query may follow the name. ".png" wins when both occur, and an address
  // with neither counts as PNG.
  if (Direccion.contains(QLatin1String(".png"))) return QStringLiteral("image/png");
  if (Direccion.contains(QLatin1String(".jpg")) || Direccion.contains(QLatin1String(".jpeg"))) return QStringLiteral("image/jpeg");
  return QStringLiteral("image/png");
}

QString ArchivoCacheProxy(const QString& Direccion) {
  // The hash gives a fixed-length name without separators, whatever the address holds. The file
  // ends in .png even for a JPEG; the type sent comes from the address.
  const QByteArray resumen = QCryptographicHash::hash(Direccion.toUtf8(), QCryptographicHash::Sha256).toHex();
  return CarpetaCacheImagenes() + kPrefijoArchivo + QString::fromLatin1(resumen) + QStringLiteral(".png");
}

bool DireccionIPPublica(const QString& Ip) {
  in6_addr d{};
  return Binaria(Ip, d) && Publica(d);
}

bool DestinoImagenAdmitido(const QString& Ip, int Puerto) {
  in6_addr d{};
  // A host name is refused here: callers must pass a numeric address.
  if (!Binaria(Ip, d)) return false;
  {
    TOrigenPrueba& o = OrigenPrueba();
    QMutexLocker l(&o.Mutex);
    if (o.Hay && o.Puerto == Puerto && std::memcmp(&o.Direccion, &d, sizeof d) == 0) return true;
  }
  // This computer's own addresses are refused even when they are public, so the proxy cannot be
  // used to reach its other services.
  return Publica(d) && !DeEsteEquipo(d);
}

void AdmitirOrigenImagenesDePrueba(const QString& Ip, int Puerto) {
  TOrigenPrueba& o = OrigenPrueba();
  QMutexLocker l(&o.Mutex);
  // An empty or non-numeric address switches the exception off.
  o.Hay = !Ip.isEmpty() && Binaria(Ip, o.Direccion);
  o.Puerto = Puerto;
}

void EstablecerLimitesCacheProxy(qint64 Bytes, int Archivos) {
  TLimitesCache& lim = LimitesCache();
  QMutexLocker l(&lim.Mutex);
  // Zero or a negative value restores the default of that bound. Files already stored are trimmed
  // only after the next download.
  lim.Bytes = Bytes > 0 ? Bytes : kBytesCacheProxy;
  lim.Archivos = Archivos > 0 ? Archivos : kArchivosCacheProxy;
}

TImagenProxy ProxyImagen(const QString& URI) {
  TImagenProxy r;
  try {
    const QString direccion = DireccionImagenDeURI(URI);
    r.TipoContenido = TipoContenidoImagen(direccion);
    const QString archivo = ArchivoCacheProxy(direccion);
    // A stored picture needs no address check, no place among the fetches and no network.
    if (!QFileInfo::exists(archivo)) {
      // Addresses that are not web pictures are not fetched; only a destination that is not
      // allowed is a probe worth counting against the caller.
      switch (AdmisionPrevia(direccion)) {
        case TAdmision::EsquemaInvalido: Rechazar(r, direccion, false); return r;
        case TAdmision::DestinoNoPermitido: Rechazar(r, direccion, true); return r;
        case TAdmision::Admitida: break;
      }
      if (OrigenBloqueado()) {
        r.Codigo = 403;
        return r;
      }
      // Lives until the end of this block, so it covers the second download too and is released
      // before the file is read.
      TTurnoDescarga turno(TOrigenSolicitud::Actual());
      if (!turno.Tomado()) {
        r.Codigo = 503;
        return r;
      }
      bool rechazada = false;
      const int codigo = Descargar(direccion, archivo, rechazada);
      // When the address is itself a picture proxy's and that proxy answered 400 or 403, the
      // picture it wraps is fetched directly. The result goes to the same file, so the next
      // request for the outer address finds it.
      if (!rechazada && !QFileInfo::exists(archivo) && (codigo == 403 || codigo == 400) && EsDireccionDelProxy(direccion)) {
        const QString interna = direccion.mid(direccion.indexOf(QLatin1String("&url=")) + 5);
        const TAdmision admision = AdmisionPrevia(interna);
        // An inner address with another scheme is just not fetched; only a forbidden destination
        // counts as a refusal.
        if (admision == TAdmision::Admitida) (void)Descargar(interna, archivo, rechazada);
        else if (admision == TAdmision::DestinoNoPermitido) rechazada = true;
      }
      if (rechazada) {
        Rechazar(r, direccion, true);
        return r;
      }
    }
    QFile f(archivo);
    // After a failed download there is no file, and the reply goes out with empty Bytes and its
    // initial Codigo.
    if (f.open(QIODevice::ReadOnly)) r.Bytes = f.readAll();
  } catch (const std::exception& e) {
    // The failure stays in the log; the caller gets whatever the reply holds by then.
    EscribirLogTiempo(QStringLiteral("Imagenes: ") + MensajeDe(e));
  }
  return r;
}
