/*
 * Fetches the company logo into a file cache and reads it into LogoEmpresa, and holds helpers for
 * printers, settings and datasets. An image is recognised by its leading bytes, never by its file
 * extension, and only its header is parsed; the pixels are not decoded. DescargarImagenACache
 * drives the logo path: a cached file ends the work, otherwise the answer is written to the cache
 * and read back from there. The settings and counting helpers restore what they changed through
 * local objects whose destructors also run when an exception passes.
 */
#include "settings/uservicios.h"

#include "data/dmConexion.h"
#include "data/globales.h"
#include "platform/httpcliente.h"
#include "platform/memtable.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/udatosempresa.h"
#include "settings/udefaults.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <zlib.h>

TImagenLogo LogoEmpresa;
QString PrefijoProxyImagenes;

namespace {

// The proxy the cloud hands logos through, while the settings name none.

quint32 Be32(const QByteArray& b, qsizetype i) {
  // Each byte goes through quint8 because char may be signed: 0x89 would otherwise widen to a
  // negative number and spoil the upper bits. The callers check the size before reading.
  return (quint32(quint8(b[i])) << 24) | (quint32(quint8(b[i + 1])) << 16) | (quint32(quint8(b[i + 2])) << 8) |
         quint32(quint8(b[i + 3]));
}
quint16 Be16(const QByteArray& b, qsizetype i) { return quint16((quint8(b[i]) << 8) | quint8(b[i + 1])); }
quint16 Le16(const QByteArray& b, qsizetype i) { return quint16(quint8(b[i]) | (quint8(b[i + 1]) << 8)); }
qint32 Le32(const QByteArray& b, qsizetype i) {
  return qint32(quint32(Le16(b, i)) | (quint32(Le16(b, i + 2)) << 16));
}

// PNG: the signature and an intact IHDR chunk.
bool LeerPng(const QByteArray& b, TImagenLogo& img) {
  // 33 bytes are the signature (8), the chunk length (4), the type (4), the IHDR data (13) and its
  // CRC (4).
  if (b.size() < 33 || !b.startsWith(QByteArray::fromHex("89504E470D0A1A0A"))) return false;
  if (Be32(b, 8) != 13 || b.mid(12, 4) != "IHDR") return false;
  // The CRC covers the type and the data, 4 + 13 = 17 bytes from offset 12, and is stored right
  // after them at 29.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(b.constData() + 12), 17);
  if (quint32(crc) != Be32(b, 29)) return false;
  img.Ancho = int(Be32(b, 16));
  img.Alto = int(Be32(b, 20));
  img.Formato = "png";
  return img.Ancho > 0 && img.Alto > 0;
}

// JPEG: the start marker, then the segments up to a start-of-frame that gives the size.
bool LeerJpeg(const QByteArray& b, TImagenLogo& img) {
  if (b.size() < 4 || quint8(b[0]) != 0xFF || quint8(b[1]) != 0xD8) return false;
  qsizetype i = 2;
  while (i + 4 <= b.size()) {
    if (quint8(b[i]) != 0xFF) return false;
    const quint8 marca = quint8(b[i + 1]);
    // A marker may be preceded by extra 0xFF fill bytes, so advance one byte and look again.
    if (marca == 0xFF) {
      ++i;
      continue;
    }
    const quint16 largo = Be16(b, i + 2);
    // The length counts its own two bytes, so a smaller value is corrupt.
    if (largo < 2) return false;
    // C4, C8 and CC lie within the range but do not start a frame, so they carry no size.
    const bool sof = marca >= 0xC0 && marca <= 0xCF && marca != 0xC4 && marca != 0xC8 && marca != 0xCC;
    if (sof) {
      if (i + 9 > b.size()) return false;
      // After the marker (2), the length (2) and the sample precision (1) come the height and then
      // the width.
      img.Alto = Be16(b, i + 5);
      img.Ancho = Be16(b, i + 7);
      img.Formato = "jpg";
      return img.Ancho > 0 && img.Alto > 0;
    }
    // The length leaves out the two marker bytes: a segment at 2 with length 16 is followed by one
    // at 20.
    i += 2 + largo;
  }
  return false;
}

bool LeerGif(const QByteArray& b, TImagenLogo& img) {
  if (b.size() < 10 || !(b.startsWith("GIF87a") || b.startsWith("GIF89a"))) return false;
  img.Ancho = Le16(b, 6);
  img.Alto = Le16(b, 8);
  img.Formato = "gif";
  return img.Ancho > 0 && img.Alto > 0;
}

bool LeerBmp(const QByteArray& b, TImagenLogo& img) {
  if (b.size() < 26 || !b.startsWith("BM")) return false;
  img.Ancho = Le32(b, 18);
  // A negative height marks rows stored from top to bottom; the size is its absolute value. A
  // negative width is refused below.
  img.Alto = std::abs(Le32(b, 22));
  img.Formato = "bmp";
  return img.Ancho > 0 && img.Alto > 0;
}

// Replaces the logo with the file's image; false (and an empty logo) when it is not one.
bool ReemplazarLogo(const QString& archivo) {
  TImagenLogo nuevo;
  const bool ok = CargarImagenDesdeArchivo(archivo, nuevo);
  LogoEmpresa = nuevo;
  return ok;
}

void GuardarEnCache(const QByteArray& cuerpo, const QString& archivo) {
  // QSaveFile puts the content in place only on commit, so a failed write leaves no partial file
  // under the cache name.
  QSaveFile f(archivo);
  if (!f.open(QIODevice::WriteOnly) || f.write(cuerpo) != cuerpo.size() || !f.commit())
    throw Excepcion(QStringLiteral("No se pudo guardar la imagen en %1: %2").arg(archivo, f.errorString()));
}

TPeticionHttp PeticionImagen(const QString& direccion) {
  TPeticionHttp p;
  p.Url = direccion;
  p.SeguirRedirecciones = true;
  p.Cabeceras.append({QByteArrayLiteral("User-Agent"),
                      (UserAgent.isEmpty() ? ObtenerUserAgent() : UserAgent).toUtf8()});
  return p;
}

// With no proxy configured no address is the proxy's (an empty prefix would match them all).
bool EsDireccionDelProxy(const QString& direccion) {
  const QString prefijo = PrefijoProxyImagenes.trimmed();
  return !prefijo.isEmpty() && direccion.contains(prefijo) && direccion.contains(QLatin1String("&url="));
}

}  // namespace

bool CargarImagenDesdeArchivo(const QString& Archivo, TImagenLogo& Imagen) {
  Imagen = {};
  QFile f(Archivo);
  if (!f.open(QIODevice::ReadOnly)) return false;
  // The readers may fill in fields before they refuse an image, so they work on a local copy and
  // Imagen stays empty on failure.
  TImagenLogo img;
  img.Datos = f.readAll();
  if (!(LeerPng(img.Datos, img) || LeerJpeg(img.Datos, img) || LeerGif(img.Datos, img) || LeerBmp(img.Datos, img)))
    return false;
  Imagen = img;
  return true;
}


QString ArchivoCacheImagen(const QString& Direccion) {
  // The ".png" ending is fixed whatever the image's real format, which the loader finds from the
  // content.
  return CarpetaCacheImagenes() + QString::number(HashELF(Direccion.toUtf8())) + QStringLiteral(".png");
}

void DescargarImagenACache() {
  const QString direccion = sLogoWeb;
  if (direccion.isEmpty()) return;
  const QString carpeta = CarpetaCacheImagenes();
  if (!QDir().mkpath(carpeta))
    throw Excepcion(QStringLiteral("No se pudo crear la carpeta de imágenes %1").arg(carpeta));
  const QString archivo = ArchivoCacheImagen(direccion);

  // A cached file that does not read gives an empty logo without a message.
  if (QFile::exists(archivo)) {
    ReemplazarLogo(archivo);
    return;
  }

  // The body reaches the cache file only when it is a whole answer, so a failed download never
  // leaves a file that would stand in for the logo on the next run.
  THttpCliente cliente;
  // Stays 0 when the request throws, which rules out the retry below.
  int codigo = 0;
  try {
    const TRespuestaHttp r = cliente.Enviar(PeticionImagen(direccion));
    codigo = r.Codigo;
    if (r.Codigo == 200) GuardarEnCache(r.Cuerpo, archivo);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("DescargarImagenACache: ") + direccion + QStringLiteral(" ERROR: ") + MensajeDe(e));
  }
  // Outside the try block, so an error here reaches the caller instead of the log.
  if (!QFile::exists(archivo) && (codigo == 403 || codigo == 400) && EsDireccionDelProxy(direccion)) {
    // Skips the five characters of "&url=": from "proxy/?w=90&url=host/a.png" it takes
    // "host/a.png".
    const QString original = direccion.mid(direccion.indexOf(QLatin1String("&url=")) + 5);
    GuardarEnCache(cliente.Get(PeticionImagen(original)).Cuerpo, archivo);
  }

  if (QFile::exists(archivo) && !ReemplazarLogo(archivo)) {
    // Left in place, the bad file would be taken as cached on the next call and the address never
    // downloaded again.
    QFile::remove(archivo);
    throw Excepcion(QStringLiteral("La imagen descargada de %1 no es una imagen válida").arg(direccion));
  }
}

QString BuscarImpresoraTickets() {
  try {
    for (const QString& nombre : ImpresorasSistema()) {
      const QString mayusculas = nombre.toUpper();
      if (mayusculas.contains(QLatin1String("EPSON-TM")) || mayusculas.contains(QLatin1String("POS"))) return nombre;
    }
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("BuscarImpresoraTickets ERROR: ") + MensajeDe(e));
  }
  return {};
}

void CrearArchivoConfiguracion() {
  ArchivoConfiguracion = new TArchivoConfiguracion();
  struct TLiberar {
    ~TLiberar() {
      delete ArchivoConfiguracion;
      ArchivoConfiguracion = nullptr;
    }
  } liberar;
  ArchivoConfiguracion->CargarConfig();
}

int ContarRegistros(TDataSet& DataSet) {
  auto* tabla = dynamic_cast<TMemTable*>(&DataSet);
  const int posicion = DataSet.RecNo();
  if (tabla) tabla->DisableControls();
  struct TRestaurar {
    TDataSet& ds;
    TMemTable* tabla;
    int posicion;
    ~TRestaurar() {
      try {
        // The position is restored before the controls are enabled again, so they do not follow
        // the walk. An exception must not leave a destructor, hence the empty catch.
        if (posicion >= 0) ds.MoverA(posicion);
      } catch (...) {
      }
      if (tabla) tabla->EnableControls();
    }
  } restaurar{DataSet, tabla, posicion};
  int cantidad = 0;
  if (!DataSet.Active()) return 0;
  for (DataSet.First(); !DataSet.Eof(); DataSet.Next()) ++cantidad;
  return cantidad;
}
