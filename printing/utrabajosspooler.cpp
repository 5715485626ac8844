/*
 * Reads spooler job files back and turns them into what a window can show. ListarTrabajosSpooler
 * takes the descriptive members of each file; TextoVistaPreviaArchivo decodes the data of one file
 * and passes the bytes to TextoVistaPreviaEscPos, which strips the printer commands. Separately,
 * AvisoImpresorasEnError asks a supplied function for printer states and words a notice. The job
 * files are only read, not changed.
 */
#include "printing/utrabajosspooler.h"

#include "data/globales_utilidades.h"
#include "platform/json.h"
#include "settings/variables_configuracion.h"

#include <QDir>
#include <QFile>

namespace {

// False covers a file that does not open, text that does not parse and a root that is not an
// object; callers treat the three alike.
bool LeerObjeto(const QString& Archivo, TJsonDocumento& doc) {
  QFile f(Archivo);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray texto = f.readAll();
  return JsonParsear(texto, doc) && doc.IsObject();
}

bool Empieza(const QByteArray& d, qsizetype i, const char* s, qsizetype n) {
  // The length test comes first, so that memcmp does not read past the end of the data.
  return i + n <= d.size() && memcmp(d.constData() + i, s, size_t(n)) == 0;
}

// Skips CR LF pairs at i, at most Maximo of them.
qsizetype SaltarFinesDeLinea(const QByteArray& d, qsizetype i, int Maximo) {
  for (int k = 0; k < Maximo && Empieza(d, i, "\r\n", 2); ++k) i += 2;
  return i;
}

}  // namespace

std::vector<TTrabajoSpooler> ListarTrabajosSpooler(const QString& Carpeta) {
  std::vector<TTrabajoSpooler> r;
  QDir dir(Carpeta);
  // Job names run from year to milliseconds with leading zeros, so sorting by name sorts by time.
  QStringList archivos = dir.entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name);
  for (const QString& a : archivos) {
    const QString ruta = dir.filePath(a);
    TJsonDocumento doc;
    // This also passes over a file removed between the listing and this read.
    if (!LeerObjeto(ruta, doc)) continue;
    TTrabajoSpooler t;
    t.Fecha = JsonTexto(doc, QStringLiteral("time"));
    t.Contenido = JsonTexto(doc, QStringLiteral("content"));
    t.Impresora = JsonTexto(doc, QStringLiteral("host"));
    t.Estado = JsonTexto(doc, QStringLiteral("status"));
    t.Usuario = JsonTexto(doc, QStringLiteral("owner"));
    t.Archivo = ruta;
    r.push_back(std::move(t));
  }
  return r;
}

QString TextoVistaPreviaEscPos(const QByteArray& d) {
  QByteArray s;
  s.reserve(d.size());
  qsizetype i = 0;
  // Whole commands are tried first and a single byte is judged only when none matches; otherwise
  // printable command bytes, such as the "a" of ESC a, would show up as text.
  while (i < d.size()) {
    if (Empieza(d, i, "\x1b\x40", 2)) {
      // A raster image: ESC @, ESC 3 24, its bands, the closing spacing and its line feeds.
      i += 2;
      if (Empieza(d, i, "\x1b\x33\x18", 3)) i += 3;
      while (Empieza(d, i, "\x1b\x2a\x21", 3) && i + 5 <= d.size()) {
        // The width comes low byte first, and this mode uses 3 bytes per column: 0x80 0x01 gives
        // 128 + 256 = 384 columns, so 1152 data bytes after the 5-byte header. The min below stops
        // at the end of a cut-off image.
        const int n = uchar(d[i + 3]) + 256 * uchar(d[i + 4]);
        i = std::min(d.size(), i + 5 + 3 * qsizetype(n));
        i = SaltarFinesDeLinea(d, i, 1);
      }
      if (Empieza(d, i, "\x1b\x33\x1e", 3)) i = SaltarFinesDeLinea(d, i + 3, 3);
      continue;
    }
    if (Empieza(d, i, "\x1d\x28\x6b", 3) && i + 5 <= d.size()) {
      // A QR command: its parameter bytes by their length, and its line end.
      const int n = uchar(d[i + 3]) + 256 * uchar(d[i + 4]);
      // The length counts what follows the 5-byte header: 3 skips 8 bytes in all, plus one line
      // end.
      i = SaltarFinesDeLinea(d, std::min(d.size(), i + 5 + qsizetype(n)), 1);
      continue;
    }
    struct TSecuencia {
      const char* b;
      int n;
    };
    // The number is how many bytes to skip, counted from the ESC or GS itself: 3 for ESC t with
    // its one parameter, 5 for ESC p with its three.
    static const TSecuencia secuencias[] = {
        {"\x1b\x74", 3},     {"\x1b\x61", 3}, {"\x1b\x65", 3}, {"\x1b\x45", 3}, {"\x1d\x21", 3},
        {"\x1d\x56\x42", 3}, {"\x1b\x70", 5}, {"\x1b\x33", 3}, {"\x1d\x48", 3}, {"\x1d\x68", 3},
        {"\x1d\x77", 3},
    };
    bool quitada = false;
    for (const TSecuencia& q : secuencias) {
      // strlen serves here because no listed prefix contains a zero byte.
      if (Empieza(d, i, q.b, qsizetype(strlen(q.b)))) {
        i = std::min(d.size(), i + q.n);
        quitada = true;
        break;
      }
    }
    if (quitada) continue;
    const uchar c = uchar(d[i]);
    if (c >= 0x20 || c == '\r' || c == '\n') s.append(char(c));
    ++i;
  }
  return QString::fromLatin1(s);
}

QString TextoVistaPreviaArchivo(const QString& Archivo) {
  TJsonDocumento doc;
  if (!QFile::exists(Archivo) || !LeerObjeto(Archivo, doc)) return QString();
  const TJsonValor* data = JsonMiembro(doc, "data");
  if (!data) return QString();
  return TextoVistaPreviaEscPos(QByteArray::fromBase64(JsonValorComoTexto(*data).toLatin1()));
}

QString AvisoImpresorasEnError(const QStringList& Impresoras,
                               const std::function<TEstadoImpresora(const QString&)>& Estado) {
  QString ultima;
  for (const QString& i : Impresoras) {
    // Network printers are passed over even when installed, so Estado is not asked about them.
    if (i.isEmpty() || !ExisteImpresora(i) || EsImpresoraDeRed(i)) continue;
    const TEstadoImpresora e = Estado(i);
    if (e != TEstadoImpresora::Lista && e != TEstadoImpresora::Imprimiendo) ultima = i;
  }
  if (ultima.isEmpty()) return QString();
  return QStringLiteral("* La impresora: (") + ultima + QStringLiteral(") esta en un estado de ERROR.");
}

QStringList ImpresorasARevisar() {
  return {Impresora,  Comandera1, Comandera2, Comandera3, Comandera4,
          Comandera5, Comandera6, Comandera7, Comandera8, Comandera9};
}
