// File, folder and zip chores of the general utilities.
#include "data/globales.h"
#include "data/globales_utilidades.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

namespace {

// Creates, copies, deletes, zips, unzips and searches files. Copying, packing and unpacking all
// pass their bytes through CopiarContenido, in blocks of the size below. Unpacking first tests the
// entry names with EsNombreEntradaZipSeguro, then walks the archive again and hands its file
// entries one by one to ExtraerEntrada. Failures mostly come back as false, but
// AgregarLineaArchivo throws and ObtenerNombreArchivoTemporalPDF logs.
constexpr qint64 kBloqueCopia = 64 * 1024;

// Copies one device into another in blocks; false on a read or write error.
bool CopiarContenido(QIODevice& origen, QIODevice& destino) {
  QByteArray bloque;
  while (!origen.atEnd()) {
    bloque = origen.read(kBloqueCopia);
    // An empty block is an error only while the device still denies being at its end; at the end
    // it just writes zero bytes and the loop stops.
    if (bloque.isEmpty() && !origen.atEnd()) return false;
    if (destino.write(bloque) != bloque.size()) return false;
  }
  return true;
}

// A path that already ends in a slash comes back unchanged, so the result can be joined directly
// to a file name.
QString ConSeparador(const QString& carpeta) {
  return carpeta.endsWith(QLatin1Char('/')) ? carpeta : carpeta + QLatin1Char('/');
}

// The name check and the extraction both go through here, so they split a name alike: "a\b.txt" is
// "a/b.txt" for both.
QString NombreEntradaNormalizado(const QString& nombre) {
  QString r = nombre;
  r.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return r;
}

// An entry made on a Unix system keeps its execute bit (the browser package's executable needs
// it to start), for the owner only: the extracted files stay the user's alone, as the program's
// 077 umask makes every file it writes. Entries made elsewhere keep the plain read-write file.
void AplicarPermisos(const QString& ruta, const QuaZipFileInfo64& info) {
  constexpr quint16 kSistemaUnix = 3;
  // The high byte tells the system of origin: 0x031E >> 8 is 3 and goes on, 0x0014 >> 8 is 0 and
  // returns here.
  if ((info.versionCreated >> 8) != kSistemaUnix) return;
  // The Unix mode is the upper half of the external attributes.
  const quint32 modo = info.externalAttr >> 16;
  // The number is octal: a mode of 0755 contains this bit, 0644 does not.
  constexpr quint32 kEjecucionDueno = 0100;
  // setPermissions replaces the whole set, so read and write must be listed again beside the
  // execute bit.
  QFile::Permissions permisos = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
  if (modo & kEjecucionDueno) permisos |= QFile::ExeOwner | QFile::ExeUser;
  QFile::setPermissions(ruta, permisos);
}

// Reads the zip's current entry, so the caller must have moved the zip to it and info must
// describe that same entry. True means that the file was written whole and its checksum matched.
bool ExtraerEntrada(QuaZip& zip, const QuaZipFileInfo64& info, const QString& ruta) {
  QuaZipFile entrada(&zip);
  if (!entrada.open(QIODevice::ReadOnly)) return false;
  // A file or link already there is replaced, never written through.
  const QFileInfo previo(ruta);
  // exists() follows links and is false for a link whose target is gone, so the link is asked
  // about separately.
  if (previo.isSymLink() || previo.exists()) {
    // A real folder is not replaced by a file. A link to a folder is, because removing it deletes
    // just the link.
    if (previo.isDir() && !previo.isSymLink()) return false;
    if (!QFile::remove(ruta)) return false;
  }
  QFile salida(ruta);
  // NewOnly makes the open fail if something took the name again after the removal above.
  if (!salida.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
  const bool copiado = CopiarContenido(entrada, salida);
  entrada.close();
  // The entry's checksum is checked when it is closed.
  const bool integro = copiado && entrada.getZipError() == UNZ_OK;
  if (integro && info.dateTime.isValid()) salida.setFileTime(info.dateTime, QFileDevice::FileModificationTime);
  salida.close();
  if (!integro) {
    // A partial or damaged file must not stay behind under the entry's name.
    QFile::remove(ruta);
    return false;
  }
  AplicarPermisos(ruta, info);
  return true;
}

}  // namespace

// Draws random names until one can be created. The empty file stays on disk to reserve the name,
// and the caller has to fill or delete it.
QString ObtenerNombreArchivoTemporalPDF() {
  const QString carpeta = ConSeparador(QDir::tempPath());
  for (;;) {
    const quint32 numero = QRandomGenerator::global()->bounded(2147483647u);
    const QString ruta = carpeta + QStringLiteral("tmp") + QString::number(numero) + QStringLiteral(".pdf");
    QFile archivo(ruta);
    // NewOnly tests for the name and takes it in one step, so two processes cannot both be given
    // the same one.
    if (archivo.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return ruta;
    // Another file has the name: draw again. A folder that refuses new files ends the search.
    if (!QFileInfo::exists(ruta)) {
      EscribirLogError(QStringLiteral("No se puede crear el archivo temporal ") + ruta + QStringLiteral(": ") +
                       archivo.errorString());
      // The caller still gets a path here, but no file exists behind it.
      return ruta;
    }
  }
}

bool ExisteArchivoEnCarpetaPrograma(const QString& Nombre) {
  // The name is appended as it is, so CarpetaPrograma() has to supply the separator. A folder of
  // that name gives false.
  return QFileInfo(CarpetaPrograma() + Nombre).isFile();
}

// The data goes to a temporary file that replaces the destination only at commit. The modification
// date is then carried over, and failing to set it does not change the result.
bool CopiarArchivo(const QString& Origen, const QString& Destino) {
  try {
    QFile origen(Origen);
    if (!origen.open(QIODevice::ReadOnly)) return false;
    const QDateTime fecha = QFileInfo(origen).lastModified();
    QSaveFile destino(Destino);
    // Without this fallback, open fails in a folder that refuses new files, instead of overwriting
    // the destination in place.
    destino.setDirectWriteFallback(false);
    if (!destino.open(QIODevice::WriteOnly)) return false;
    // An unfinished copy is discarded and leaves the destination as it was.
    if (!CopiarContenido(origen, destino)) return false;
    origen.close();
    if (!destino.commit()) return false;
    // The date goes on the final file, so that is opened again. ExistingOnly keeps this from
    // creating an empty file if the copy has already gone.
    QFile copia(Destino);
    if (fecha.isValid() && copia.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
      copia.setFileTime(fecha, QFileDevice::FileModificationTime);
    return true;
  } catch (...) {
    return false;
  }
}

// Creates the file if it is missing. Failures are thrown as Excepcion, so a caller that must go on
// has to catch them.
void AgregarLineaArchivo(const QString& Linea, const QString& Archivo) {
  QFile f(Archivo);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
    throw Excepcion(QStringLiteral("No se puede escribir en el archivo ") + Archivo + QStringLiteral(": ") +
                    f.errorString());
  // The size compared below is in bytes, not characters: "ñ" and the line feed make 3.
  const QByteArray linea = (Linea + QLatin1Char('\n')).toUtf8();
  if (f.write(linea) != linea.size())
    throw Excepcion(QStringLiteral("No se puede escribir en el archivo ") + Archivo + QStringLiteral(": ") +
                    f.errorString());
}

// A missing folder counts as success, since there is nothing to delete. Subfolders are not
// entered, and Excepciones holds bare file names, not paths.
bool BorrarArchivosDeCarpeta(const QString& Carpeta, const QString& Mascara, const QStringList& Excepciones) {
  try {
    QDir carpeta(Carpeta);
    if (!carpeta.exists()) return true;
    const QFileInfoList archivos =
        carpeta.entryInfoList(QStringList{Mascara}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    bool resultado = true;
    for (const QFileInfo& archivo : archivos) {
      if (archivo.isDir()) continue;
      // Case is ignored, so "config.ini" in the list also keeps "Config.INI".
      if (Excepciones.contains(archivo.fileName(), Qt::CaseInsensitive)) continue;
      // Every failed deletion counts, not only the last one.
      if (!QFile::remove(archivo.filePath())) resultado = false;
    }
    return resultado;
  } catch (...) {
    return false;
  }
}

// All or nothing: the first source that cannot be read or stored ends the loop, and the
// destination is deleted.
bool ComprimirArchivos(const QStringList& Archivos, const QString& Destino) {
  bool ok = false;
  try {
    QuaZip zip(Destino);
    zip.setUtf8Enabled(true);
    if (zip.open(QuaZip::mdCreate)) {
      ok = true;
      for (const QString& ruta : Archivos) {
        QFile origen(ruta);
        if (!origen.open(QIODevice::ReadOnly)) {
          ok = false;
          break;
        }
        QuaZipFile entrada(&zip);
        // Only the file name is stored, without its folder: "/a/b/x.txt" goes in as "x.txt".
        if (!entrada.open(QIODevice::WriteOnly, QuaZipNewInfo(QFileInfo(ruta).fileName(), ruta))) {
          ok = false;
          break;
        }
        const bool copiado = CopiarContenido(origen, entrada);
        entrada.close();
        // The error is read after close because closing the entry writes out its last compressed
        // data.
        if (!copiado || entrada.getZipError() != ZIP_OK) {
          ok = false;
          break;
        }
      }
      zip.close();
      // Closing writes the zip's directory, so an error can still appear after all entries went
      // well.
      if (zip.getZipError() != ZIP_OK) ok = false;
    }
  } catch (...) {
    ok = false;
  }
  if (!ok) QFile::remove(Destino);
  return ok;
}

// Rejects names that are empty, absolute, start with a drive letter or have ".." as a whole part.
// "a/../b" and "C:x" fail, while "a/..b" passes because that part is not exactly "..".
bool EsNombreEntradaZipSeguro(const QString& Nombre) {
  const QString nombre = NombreEntradaNormalizado(Nombre);
  if (nombre.isEmpty() || nombre.startsWith(QLatin1Char('/'))) return false;
  static const QRegularExpression kUnidad(QStringLiteral("^[A-Za-z]:"));
  if (kUnidad.match(nombre).hasMatch()) return false;
  for (const QString& parte : nombre.split(QLatin1Char('/')))
    if (parte == QLatin1String("..")) return false;
  return true;
}

// Goes through the zip twice, first for the names and then to extract. Files already extracted
// stay on disk if a later entry fails.
bool DescomprimirZip(const QString& Archivo, const QString& Carpeta) {
  try {
    QuaZip zip(Archivo);
    if (!zip.open(QuaZip::mdUnzip)) return false;
    // The whole zip is checked before anything is written.
    const QList<QuaZipFileInfo64> entradas = zip.getFileInfoList64();
    // A read error could leave the list short, and the names missing from it would then go
    // unchecked.
    if (zip.getZipError() != UNZ_OK) return false;
    for (const QuaZipFileInfo64& info : entradas)
      if (!EsNombreEntradaZipSeguro(info.name)) {
        EscribirLogError(QStringLiteral("DescomprimirZip/") + Archivo + QStringLiteral(" ERROR: entrada rechazada ") +
                         info.name);
        return false;
      }
    // Made absolute and cleaned so that the prefix test below compares paths of the same form.
    const QString raiz = QDir::cleanPath(QDir(Carpeta).absolutePath());
    if (!QDir().mkpath(raiz)) return false;
    for (bool hay = zip.goToFirstFile(); hay; hay = zip.goToNextFile()) {
      QuaZipFileInfo64 info;
      if (!zip.getCurrentFileInfo(&info)) return false;
      const QString nombre = NombreEntradaNormalizado(info.name);
      const QString ruta = QDir::cleanPath(raiz + QLatin1Char('/') + nombre);
      // Taken from the entry name because cleanPath has already removed the final slash from ruta.
      const bool esCarpeta = nombre.endsWith(QLatin1Char('/'));
      if (esCarpeta && ruta == raiz) continue;  // "./": the folder itself
      // The added slash matters: "/tmp/yz/f" starts with "/tmp/y" but not with "/tmp/y/".
      if (!ruta.startsWith(raiz + QLatin1Char('/'))) return false;
      if (esCarpeta) {
        if (!QDir().mkpath(ruta)) return false;
        continue;
      }
      // A zip may hold "docs/a.txt" without an entry for "docs/", so the parent folder is made
      // here.
      if (!QDir().mkpath(QFileInfo(ruta).absolutePath())) return false;
      if (!ExtraerEntrada(zip, info, ruta)) return false;
    }
    // The loop ends both at the last entry and on an error; this tells the two apart.
    if (zip.getZipError() != UNZ_OK) return false;
    zip.close();
    return true;
  } catch (...) {
    return false;
  }
}

// --- Two-field text files ----------------------------------------------------------------------

namespace {

// Splits at the first semicolon, so "a; b;c" gives "a" and "b;c". The outputs are written only on
// a match, which is exact and case-sensitive against the trimmed field.
bool RevisarLineaClaveValor(QByteArray linea, const QString& buscado, TCampoClaveValor campo, QString& primero,
                            QString& segundo) {
  if (linea.endsWith('\r')) linea.chop(1);
  const QString texto = QString::fromUtf8(linea);
  const qsizetype pc = texto.indexOf(QLatin1Char(';'));
  if (pc < 0) return false;
  const QString primerCampo = texto.left(pc).trimmed();
  const QString segundoCampo = texto.mid(pc + 1).trimmed();
  if ((campo == TCampoClaveValor::Primero ? primerCampo : segundoCampo) != buscado) return false;
  primero = primerCampo;
  segundo = segundoCampo;
  return true;
}

}  // namespace

// Returns the first matching line and stops reading there. Without a match, or if the file cannot
// be opened, Primero and Segundo keep the values they had.
bool BuscarEnArchivoClaveValor(const QString& Archivo, const QString& Buscado, QString& Primero, QString& Segundo,
                               TCampoClaveValor Campo) {
  QFile f(Archivo);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QByteArray pendiente;  // an incomplete last line, carried over to the next block
  for (;;) {
    const QByteArray bloque = f.read(4096);
    if (bloque.isEmpty()) break;
    // If a block ends in "ab;1", a line feed and "cd", the first line is checked and "cd" waits
    // for the next block. Joining bytes before decoding also mends a UTF-8 character cut between
    // blocks.
    pendiente += bloque;
    qsizetype inicio = 0;
    for (qsizetype nl = pendiente.indexOf('\n'); nl >= 0; nl = pendiente.indexOf('\n', inicio)) {
      if (RevisarLineaClaveValor(pendiente.mid(inicio, nl - inicio), Buscado, Campo, Primero, Segundo)) return true;
      inicio = nl + 1;
    }
    pendiente.remove(0, inicio);
  }
  // The last line may have no line feed, so what is left over is checked too.
  return !pendiente.isEmpty() && RevisarLineaClaveValor(pendiente, Buscado, Campo, Primero, Segundo);
}

// For "AB", h is 0x41 and then 0x410 + 0x42 = 0x452. Zero is never returned: a zero hash, as for
// empty data, becomes 4294967295.
quint32 HashELF(const QByteArray& Datos) {
  quint32 h = 0;
  for (const char c : Datos) {
    // Without the uchar step, bytes above 127 could be negative and would change the sum.
    h = (h << 4) + quint32(uchar(c));
    const quint32 g = h & 0xF0000000u;
    // Folds the top four bits back in and clears them: 0x12345678 becomes 0x02345668. The next
    // shift by four then pushes no set bit out.
    if (g != 0) h = h ^ (g >> 24) ^ g;
  }
  return h == 0 ? 4294967295u : h;
}
