// The Excel 97 writer: a BIFF8 workbook stream with one sheet, inside an OLE2 compound file.
// Only what readers need is written: the globals (code page, window, fonts, the style and cell
// formats, the sheet entry, the shared strings) and the sheet (dimensions, window, cells).

#include "settings/uexportar.h"
#include "settings/uservicios.h"

#include "platform/excepcion.h"

#include <QHash>
#include <cstring>

namespace {

// Little-endian writing into a byte array.
class TBytes {
public:
  void U8(quint8 v) { m_b.append(char(v)); }
  void U16(quint16 v) {
    U8(quint8(v));
    U8(quint8(v >> 8));
  }
  void U32(quint32 v) {
    U16(quint16(v));
    U16(quint16(v >> 16));
  }
  void F64(double v) {
    quint64 u;
    std::memcpy(&u, &v, sizeof u);
    U32(quint32(u));
    U32(quint32(u >> 32));
  }
  void Bytes(const QByteArray& b) { m_b.append(b); }
  // UTF-16LE code units of the text.
  void Utf16(const QString& t) {
    for (QChar c : t) U16(c.unicode());
  }
  void Ceros(int n) { m_b.append(QByteArray(n, '\0')); }
  int Tamano() const { return int(m_b.size()); }
  QByteArray& Datos() { return m_b; }

private:
  QByteArray m_b;
};

// The largest data part of one BIFF8 record; more goes into CONTINUE records.
constexpr int kMaxDatosRegistro = 8224;

void Registro(TBytes& s, quint16 id, TBytes datos) {
  s.U16(id);
  s.U16(quint16(datos.Tamano()));
  s.Bytes(datos.Datos());
}

// A short Unicode string (8-bit length), always stored as UTF-16.
void TextoCorto(TBytes& d, const QString& t) {
  d.U8(quint8(t.size()));
  d.U8(0x01);
  d.Utf16(t);
}

void Bof(TBytes& s, quint16 tipo) {
  TBytes d;
  d.U16(0x0600);  // BIFF8
  d.U16(tipo);    // 0x0005 workbook globals, 0x0010 worksheet
  d.U16(0x0DBB);  // build
  d.U16(0x07CC);  // year
  d.U32(0);
  d.U32(0x00000006);
  Registro(s, 0x0809, d);
}

void Fuente(TBytes& s) {
  TBytes d;
  d.U16(200);     // 10 points, in twips
  d.U16(0);       // attributes
  d.U16(0x7FFF);  // automatic colour
  d.U16(400);     // normal weight
  d.U16(0);       // no super/subscript
  d.U8(0);        // no underline
  d.U8(0);        // family
  d.U8(0);        // character set
  d.U8(0);
  TextoCorto(d, QStringLiteral("Arial"));
  Registro(s, 0x0031, d);
}

// An extended format: style formats have no parent; cell formats have the Normal style.
void Formato(TBytes& s, bool estilo, quint16 formatoNumero) {
  TBytes d;
  d.U16(0);  // font
  d.U16(formatoNumero);
  d.U16(estilo ? 0xFFF5 : 0x0001);  // style + parent 0xFFF, or locked cell of parent 0
  d.U8(0x20);                       // bottom aligned
  d.U8(0);
  d.U8(0);
  d.U8(estilo ? 0xF4 : (formatoNumero ? 0x04 : 0x00));  // attributes set here
  d.U32(0);
  d.U32(0);
  d.U16(0x20C0);  // pattern colours: automatic
  Registro(s, 0x00E0, d);
}

constexpr quint16 kFormatoFecha = 164;  // first custom number format
constexpr quint16 kXfGeneral = 15;
constexpr quint16 kXfFecha = 16;

// The shared string table, split into CONTINUE records where it outgrows one record. A string
// split across records goes on after the option byte that starts the next record.
void TablaTextos(TBytes& s, const QStringList& textos, quint32 total) {
  std::vector<TBytes> registros(1);
  registros[0].U32(total);
  registros[0].U32(quint32(textos.size()));
  for (const QString& t : textos) {
    // A string that fits a record of its own is not split; only longer ones go on across records.
    const int necesario = 3 + 2 * int(t.size());
    if (registros.back().Tamano() + necesario > kMaxDatosRegistro &&
        (necesario <= kMaxDatosRegistro || registros.back().Tamano() + 5 > kMaxDatosRegistro))
      registros.emplace_back();
    TBytes* r = &registros.back();
    r->U16(quint16(t.size()));
    r->U8(0x01);
    qsizetype pos = 0;
    while (pos < t.size()) {
      int espacio = (kMaxDatosRegistro - r->Tamano()) / 2;
      if (espacio == 0) {
        registros.emplace_back();
        r = &registros.back();
        r->U8(0x01);
        espacio = (kMaxDatosRegistro - 1) / 2;
      }
      const qsizetype n = std::min<qsizetype>(espacio, t.size() - pos);
      r->Utf16(t.mid(pos, n));
      pos += n;
    }
  }
  for (size_t i = 0; i < registros.size(); ++i) Registro(s, i == 0 ? 0x00FC : 0x003C, registros[i]);
}

QByteArray Libro(const TPlanilla& p, const QString& Hoja) {
  const int columnas = int(p.Encabezados.size());
  const qsizetype filas = qsizetype(p.Filas.size()) + 1;

  // The strings of the sheet, each once.
  QStringList textos;
  QHash<QString, quint32> indice;
  quint32 total = 0;
  auto Indice = [&](const QString& texto) {
    const QString t = texto.left(kMaxTextoCelda);
    ++total;
    auto it = indice.constFind(t);
    if (it != indice.constEnd()) return *it;
    const quint32 i = quint32(textos.size());
    indice.insert(t, i);
    textos << t;
    return i;
  };

  TBytes hoja;
  Bof(hoja, 0x0010);
  {
    TBytes d;
    d.U32(0);
    d.U32(quint32(filas));
    d.U16(0);
    d.U16(quint16(columnas));
    d.U16(0);
    Registro(hoja, 0x0200, d);  // DIMENSIONS
  }
  {
    TBytes d;
    d.U16(0x06B6);
    d.U16(0);
    d.U16(0);
    d.U16(64);
    d.U16(0);
    d.U16(0);
    d.U16(0);
    d.U32(0);
    Registro(hoja, 0x023E, d);  // WINDOW2
  }
  auto Texto = [&](qsizetype fila, int col, const QString& t) {
    TBytes d;
    d.U16(quint16(fila));
    d.U16(quint16(col));
    d.U16(kXfGeneral);
    d.U32(Indice(t));
    Registro(hoja, 0x00FD, d);  // LABELSST
  };
  auto Numero = [&](qsizetype fila, int col, double v, quint16 xf) {
    TBytes d;
    d.U16(quint16(fila));
    d.U16(quint16(col));
    d.U16(xf);
    d.F64(v);
    Registro(hoja, 0x0203, d);  // NUMBER
  };
  for (int c = 0; c < columnas; ++c) Texto(0, c, p.Encabezados[c]);
  for (size_t f = 0; f < p.Filas.size(); ++f) {
    const auto& fila = p.Filas[f];
    for (size_t c = 0; c < fila.size(); ++c) {
      const TCeldaPlanilla& celda = fila[c];
      switch (celda.Tipo) {
        case TCeldaPlanilla::TTipo::Vacia:
          break;
        case TCeldaPlanilla::TTipo::Texto:
          // An empty text stays a blank cell: a zero-length shared string leaves the whole file
          // unreadable to some readers (freexl among them).
          if (!celda.Texto.isEmpty()) Texto(qsizetype(f) + 1, int(c), celda.Texto);
          break;
        case TCeldaPlanilla::TTipo::Numero:
          Numero(qsizetype(f) + 1, int(c), celda.Numero, kXfGeneral);
          break;
        case TCeldaPlanilla::TTipo::FechaHora:
          Numero(qsizetype(f) + 1, int(c), SerialPlanilla(celda.Fecha), kXfFecha);
          break;
      }
    }
  }
  Registro(hoja, 0x000A, {});  // EOF

  TBytes g;
  Bof(g, 0x0005);
  {
    TBytes d;
    d.U16(1200);  // the strings are UTF-16
    Registro(g, 0x0042, d);  // CODEPAGE
  }
  {
    TBytes d;
    d.U16(0);
    d.U16(0);
    d.U16(0x3A5C);
    d.U16(0x1E00);
    d.U16(0x0038);
    d.U16(0);
    d.U16(0);
    d.U16(1);
    d.U16(0x0258);
    Registro(g, 0x003D, d);  // WINDOW1
  }
  {
    TBytes d;
    d.U16(0);
    Registro(g, 0x0022, d);  // dates count from 1900
  }
  for (int i = 0; i < 4; ++i) Fuente(g);
  {
    TBytes d;
    d.U16(kFormatoFecha);
    const QString mascara = QStringLiteral("dd/mm/yyyy hh:mm:ss");
    d.U16(quint16(mascara.size()));
    d.U8(0x01);
    d.Utf16(mascara);
    Registro(g, 0x041E, d);  // FORMAT
  }
  for (int i = 0; i < 15; ++i) Formato(g, true, 0);
  Formato(g, false, 0);              // 15: general cells
  Formato(g, false, kFormatoFecha);  // 16: date-time cells
  {
    TBytes d;
    d.U16(0x8000);  // built-in style of format 0
    d.U8(0);        // Normal
    d.U8(0xFF);
    Registro(g, 0x0293, d);  // STYLE
  }
  const int posicionHoja = g.Tamano() + 4;  // the sheet offset, patched below
  {
    TBytes d;
    d.U32(0);
    d.U16(0);  // visible worksheet
    TextoCorto(d, Hoja.left(31));  // the longest sheet name Excel takes
    Registro(g, 0x0085, d);  // BOUNDSHEET
  }
  TablaTextos(g, textos, total);
  Registro(g, 0x000A, {});  // EOF

  QByteArray libro = g.Datos();
  const quint32 inicioHoja = quint32(libro.size());
  for (int i = 0; i < 4; ++i) libro[posicionHoja + i] = char(quint8(inicioHoja >> (8 * i)));
  libro.append(hoja.Datos());
  return libro;
}

// --- The compound file ---------------------------------------------------------------------

constexpr int kSector = 512;
constexpr quint32 kLibre = 0xFFFFFFFF;
constexpr quint32 kFinCadena = 0xFFFFFFFE;
constexpr quint32 kSectorFat = 0xFFFFFFFD;
constexpr quint32 kSectorDifat = 0xFFFFFFFC;
constexpr int kDifatCabecera = 109;
constexpr int kEntradasSector = kSector / 4;

void EntradaDirectorio(TBytes& d, const QString& nombre, quint8 tipo, quint32 hijo, quint32 inicio,
                       quint32 tamano) {
  const int antes = d.Tamano();
  d.Utf16(nombre);
  d.Ceros(64 - 2 * int(nombre.size()));
  d.U16(nombre.isEmpty() ? 0 : quint16(2 * (nombre.size() + 1)));
  d.U8(tipo);
  d.U8(nombre.isEmpty() ? 0 : 1);  // black
  d.U32(kLibre);                   // left sibling
  d.U32(kLibre);                   // right sibling
  d.U32(hijo);
  d.Ceros(16 + 4 + 8 + 8);  // class, state, times
  d.U32(inicio);
  d.U32(tamano);
  d.U32(0);
  Q_ASSERT(d.Tamano() - antes == 128);
}

// The stream in whole sectors (at least the 4096 bytes below which a stream would belong in the
// mini stream), one directory sector, the FAT, and DIFAT sectors when the FAT outgrows the 109
// places of the header.
QByteArray Compuesto(QByteArray libro) {
  const quint32 tamanoLibro = quint32(std::max<qsizetype>(libro.size(), 4096));
  libro.append(QByteArray(qsizetype(tamanoLibro) - libro.size(), '\0'));
  if (libro.size() % kSector) libro.append(QByteArray(kSector - libro.size() % kSector, '\0'));
  const quint32 w = quint32(libro.size() / kSector);

  quint32 f = 1, dif = 0;
  for (;;) {
    const quint32 n = w + 1 + f + dif;
    const quint32 f2 = (n + kEntradasSector - 1) / kEntradasSector;
    const quint32 d2 = f2 > kDifatCabecera ? (f2 - kDifatCabecera + 126) / 127 : 0;
    if (f2 == f && d2 == dif) break;
    f = f2;
    dif = d2;
  }
  const quint32 sectorDirectorio = w;
  const quint32 primerFat = w + 1;
  const quint32 primerDifat = w + 1 + f;

  std::vector<quint32> fat(size_t(f) * kEntradasSector, kLibre);
  for (quint32 i = 0; i < w; ++i) fat[i] = i + 1 < w ? i + 1 : kFinCadena;
  fat[sectorDirectorio] = kFinCadena;
  for (quint32 i = 0; i < f; ++i) fat[primerFat + i] = kSectorFat;
  for (quint32 i = 0; i < dif; ++i) fat[primerDifat + i] = kSectorDifat;

  TBytes c;
  c.Bytes(QByteArray::fromHex("D0CF11E0A1B11AE1"));
  c.Ceros(16);
  c.U16(0x003E);
  c.U16(0x0003);
  c.U16(0xFFFE);
  c.U16(9);  // 512-byte sectors
  c.U16(6);  // 64-byte mini sectors
  c.Ceros(6);
  c.U32(0);
  c.U32(f);
  c.U32(sectorDirectorio);
  c.U32(0);
  c.U32(4096);
  c.U32(kFinCadena);
  c.U32(0);
  c.U32(dif ? primerDifat : kFinCadena);
  c.U32(dif);
  for (quint32 i = 0; i < kDifatCabecera; ++i) c.U32(i < f ? primerFat + i : kLibre);

  c.Bytes(libro);

  EntradaDirectorio(c, QStringLiteral("Root Entry"), 5, 1, kFinCadena, 0);
  EntradaDirectorio(c, QStringLiteral("Workbook"), 2, kLibre, 0, tamanoLibro);
  EntradaDirectorio(c, QString(), 0, kLibre, 0, 0);
  EntradaDirectorio(c, QString(), 0, kLibre, 0, 0);

  for (quint32 v : fat) c.U32(v);

  for (quint32 k = 0; k < dif; ++k) {
    for (quint32 i = 0; i < 127; ++i) {
      const quint32 n = kDifatCabecera + k * 127 + i;
      c.U32(n < f ? primerFat + n : kLibre);
    }
    c.U32(k + 1 < dif ? primerDifat + k + 1 : kFinCadena);
  }
  return c.Datos();
}

}  // namespace

QByteArray LibroXls(const TPlanilla& Planilla, const QString& Hoja) {
  const qsizetype filas = qsizetype(Planilla.Filas.size()) + 1;
  if (filas > kMaxFilasXls)
    throw Excepcion(QStringLiteral("La planilla tiene %1 filas y el formato Excel 97 admite hasta %2; "
                                   "expórtela como .xlsx")
                        .arg(filas)
                        .arg(kMaxFilasXls));
  if (Planilla.Encabezados.size() > kMaxColumnasXls)
    throw Excepcion(QStringLiteral("La planilla tiene %1 columnas y el formato Excel 97 admite hasta %2; "
                                   "expórtela como .xlsx")
                        .arg(Planilla.Encabezados.size())
                        .arg(kMaxColumnasXls));
  return Compuesto(Libro(Planilla, Hoja));
}
