// The weight label: code, formats, filling and the raw job.
#include "scales/uetiquetapeso.h"

#include "catalog/uetiquetas.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "platform/excepcion.h"
#include "platform/uimpresoracups.h"
#include "printing/uimpresion.h"
#include "printing/utextotspl.h"
#include "settings/variables_configuracion.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace {

// Turns a weighed product into a barcode and a filled printer label, then sends it as one raw job.
// ImprimirEtiqueta drives the work: ArmarEtiquetaPeso picks a built-in template or the operator's
// file, GenerarCodigoBarras computes the code, and Rellenar inserts the values once Valor has
// converted them for the printer language. Nothing is kept here between calls; the last printed
// label stays with the caller in UltimaEtiqueta. Without a product, or at a weight of 0.015 kg or
// less, the code is empty and nothing is printed.
const QByteArray kCRLF("\r\n");
constexpr int kMaxTokens = 500;

QByteArray Lineas(const QList<QByteArray>& L) { return L.join(kCRLF); }

// How the values go into a template.
enum class TLenguaje { EscPos, ZPL, TSPL };

// A label file says its language by its commands; anything unknown gets the strictest text (no
// control characters), which is also what the receipt printers take.
TLenguaje LenguajeDe(const QString& Formato, const QByteArray& Plantilla) {
  // The format name decides before the content does, so an operator's file that bears a built-in
  // name is filled in that name's language whatever commands it holds.
  if (Formato == FormatoEtiquetaZPL()) return TLenguaje::ZPL;
  if (Formato == FormatoEtiquetaSPL()) return TLenguaje::TSPL;
  if (Formato == FormatoEtiquetaEscPos()) return TLenguaje::EscPos;
  if (Plantilla.contains("^XA")) return TLenguaje::ZPL;
  if (Plantilla.startsWith("SIZE ") || Plantilla.contains("\nSIZE ") || Plantilla.contains("\nTEXT "))
    return TLenguaje::TSPL;
  return TLenguaje::EscPos;
}

QByteArray Valor(const QString& Texto, TLenguaje Lenguaje, const QByteArray& Plantilla) {
  switch (Lenguaje) {
    case TLenguaje::ZPL: {
      const QString t = TextoSeguroZPL(Texto, false);
      // ^CI28 switches a ZPL printer to UTF-8, so the bytes must follow the template. The built-in
      // ZPL template lacks that command and gets code page 850.
      return Plantilla.contains("^CI28") ? t.toUtf8() : TextoACP850(t);
    }
    case TLenguaje::TSPL: return TextoSeguroTSPL(Texto).toUtf8();
    case TLenguaje::EscPos: break;
  }
  return TextoImpresora(Texto);
}

// Every placeholder replaced in one pass, so a value is never read again as a placeholder.
QByteArray Rellenar(const QByteArray& Plantilla, const QHash<QByteArray, QByteArray>& Valores) {
  QByteArray r;
  r.reserve(Plantilla.size() + 128);
  // An unknown name or an unclosed brace is copied as written, one byte at a time. In "{X
  // {CODIGO}" the first brace finds no value for "X {CODIGO", is copied, and the scan still
  // reaches the real placeholder.
  for (qsizetype i = 0; i < Plantilla.size();) {
    if (Plantilla.at(i) == '{') {
      const qsizetype fin = Plantilla.indexOf('}', i + 1);
      if (fin > i) {
        const auto v = Valores.constFind(Plantilla.mid(i + 1, fin - i - 1));
        if (v != Valores.cend()) {
          r += *v;
          i = fin + 1;
          continue;
        }
      }
    }
    r += Plantilla.at(i++);
  }
  return r;
}

// The weight in the money type, exact to the gram's tenth, for the comparisons and the code.
Currency PesoExacto(const TEtiquetaPeso& e) { return Currency::DesdeDouble(PesoEtiqueta(e)); }
// The limit itself counts as no weight: 0.0150 gives no label, 0.0151 does.
constexpr Currency kPesoMinimo = Currency::DesdeBruto(150);  // 0.015 kg

}  // namespace

QString FormatoEtiquetaEscPos() { return QStringLiteral("Etiqueta (ESC/POS)"); }
QString FormatoEtiquetaZPL() { return QStringLiteral("Etiqueta 64x32 mm (ZPL)"); }
QString FormatoEtiquetaSPL() { return QStringLiteral("Etiqueta 64x32 mm (SPL)"); }

QByteArray PlantillaESCPOS() {
  // Built from hex because a zero byte inside an ordinary literal would end the text there, and
  // the barcode command needs that byte after the code.
  return QByteArray::fromHex("1D4802"     // the code's digits under the bars
                             "1D6850"     // 80 dots high
                             "1D6B02") +  // EAN-13, its text ended by a zero byte
         "{CODIGO}" + QByteArray::fromHex("000D0A") + "{LINEA1}" + QByteArray::fromHex("0D0A") +
         QByteArray::fromHex("1D2110") + "  {TOTAL}" + QByteArray::fromHex("1D2100") +  // double width
         QByteArray::fromHex("0D0A") + QByteArray::fromHex("1D56420D") + QByteArray::fromHex("0A");  // feed, cut
}

QByteArray PlantillaZPL() {
  // Each name line has its own origin and the label's width (64 mm at 203 dpi), so the two do
  // not print over each other.
  return Lineas({"^XA", "^FO100,100^BY3", "^BEN,100,Y,N", "^FD{CODIGO}^FS", "^FO0,10^FB512,1,0,C", "^FD{LINEA1}^FS",
                 "^FO0,45^FB512,1,0,C", "^FD{LINEA2}^FS", "^XZ"});
}

QByteArray PlantillaSPL(const QString& Pie) {
  // The foot text is escaped here because it becomes part of the template, and Rellenar converts
  // nothing in the template itself.
  return Lineas({"SIZE 64 mm,32 mm", "CLS", "BARCODE 40,10,\"128M\",48,1,0,2,2,\"{CODIGO}\"",
                 "TEXT 40,95,\"2\",0,1,1,\"{LINEA1}\"", "TEXT 40,115,\"2\",0,1,1,\"{LINEA2}\"",
                 "TEXT 40,135,\"2\",0,1,1,\"{LINEA3}\"",
                 "TEXT 200,160,\"1\",0,1,1,\"" + TextoSeguroTSPL(Pie).toUtf8() + "\"", "PRINT 1,0"});
}

QString CarpetaEtiquetasPeso(const QString& Carpeta) { return Carpeta + QStringLiteral("label/"); }

QStringList FormatosEtiquetaPeso(const QString& Carpeta) {
  QStringList r;
  const QDir dir(CarpetaEtiquetasPeso(Carpeta));
  for (const QString& f : dir.entryList({QStringLiteral("*.lbl")}, QDir::Files, QDir::Unsorted))
    r << f.chopped(4);
  // A single label file is enough to hide the built-in names from the list, though
  // ArmarEtiquetaPeso still accepts them.
  if (r.isEmpty()) r << FormatoEtiquetaEscPos() << FormatoEtiquetaZPL() << FormatoEtiquetaSPL();
  return r;
}

double PesoEtiqueta(const TEtiquetaPeso& Etiqueta) { return TextoAFloatDef(Etiqueta.TextoPeso, 0); }

QString GenerarCodigoBarras(const TEtiquetaPeso& Etiqueta, QString& UltimaEtiqueta) {
  const Currency peso = PesoExacto(Etiqueta);
  // A product with the weight taken off clears the last label; a missing product leaves it
  // untouched.
  if (Etiqueta.HayProducto && peso <= kPesoMinimo) UltimaEtiqueta.clear();
  if (!Etiqueta.HayProducto || peso <= kPesoMinimo) return QString();
  const Currency precio = Currency::DesdeDouble(Etiqueta.PrecioFila);
  Currency valor = peso;
  // With 0 the code carries the amount: 1.250 kg at 10.00 encodes 12.50. With other values it
  // carries the weight, 1.250, and a missing price does not matter.
  if (CodeBarContiene == 0) {
    if (precio.EsCero())
      throw Excepcion(QString::fromUtf8(
          "El producto no tiene precio, y el codigo de barra se configuro para que utilice precio."));
    valor = peso.Multiplicar(precio);
  }
  return CodificarCodigoPesable(Etiqueta.CodProducto, valor);
}

QByteArray ReemplazarCaracteres(const QByteArray& Linea) {
  QByteArray r = Linea;
  for (int tokens = 0; tokens < kMaxTokens; ++tokens) {
    const qsizetype p = r.indexOf("[char");
    if (p < 0) break;
    const qsizetype q = r.indexOf(']', p + 5);
    if (q < 0) break;  // an unfinished token stays as written
    bool ok = false;
    // "[char27]" becomes the escape byte and "[char300]" becomes byte 44, the low eight bits of
    // 300. Text that is no number gives a zero byte.
    const qlonglong n = r.mid(p + 5, q - p - 5).toLongLong(&ok);
    r = r.left(p) + QByteArray(1, char(ok ? (n & 0xFF) : 0)) + r.mid(q + 1);
  }
  return r;
}

QByteArray ArmarEtiquetaPeso(const TEtiquetaPeso& Etiqueta, const QString& Carpeta, QString& Codigo) {
  Codigo.clear();
  if (!Etiqueta.HayProducto || PesoExacto(Etiqueta) <= kPesoMinimo) return QByteArray();

  // Names wrap at 20 characters for an operator's own format and at 40 for the built-in names,
  // even when a file replaces the built-in template.
  int ancho = 20;
  QByteArray plantilla;
  if (Etiqueta.Formato == FormatoEtiquetaEscPos()) plantilla = PlantillaESCPOS(), ancho = 40;
  else if (Etiqueta.Formato == FormatoEtiquetaZPL()) plantilla = PlantillaZPL(), ancho = 40;
  else if (Etiqueta.Formato == FormatoEtiquetaSPL()) plantilla = PlantillaSPL(TextoPieEtiqueta), ancho = 40;

  QFile archivo(CarpetaEtiquetasPeso(Carpeta) + Etiqueta.Formato + QStringLiteral(".lbl"));
  // A file with the chosen name takes precedence over the built-in template.
  if (archivo.exists()) {
    if (!archivo.open(QIODevice::ReadOnly))
      throw Excepcion(QString::fromUtf8("No se puede leer el archivo de etiqueta %1: %2")
                          .arg(QDir::toNativeSeparators(archivo.fileName()), archivo.errorString()));
    plantilla.clear();
    QList<QByteArray> lineas = archivo.readAll().split('\n');
    // A final line break leaves an empty last piece, which is dropped so no blank line is added.
    // Files with LF or CRLF endings both come out with CRLF.
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    for (QByteArray l : lineas) {
      if (l.endsWith('\r')) l.chop(1);
      // Tokens are replaced after the split, so a byte written as "[char10]" does not break the
      // line.
      plantilla += ReemplazarCaracteres(l) + kCRLF;
    }
  }

  QStringList nombre;
  DividirTexto(AjustarTextoAncho(Etiqueta.Nombre, ancho).replace(QStringLiteral("\r\n"), QStringLiteral("\t")),
               QStringLiteral("\t"), nombre);

  QString ultima;
  Codigo = GenerarCodigoBarras(Etiqueta, ultima);
  const TLenguaje lenguaje = LenguajeDe(Etiqueta.Formato, plantilla);
  QHash<QByteArray, QByteArray> valores;
  // Missing name lines become empty texts, so their placeholders vanish. Wrapped lines beyond the
  // fourth are dropped.
  for (int i = 0; i < 4; ++i)
    valores.insert("LINEA" + QByteArray::number(i + 1), Valor(nombre.value(i), lenguaje, plantilla));
  valores.insert("CODIGO", Valor(Codigo, lenguaje, plantilla));
  // The printed amount uses the window's price, while the code uses the row's, so they can differ
  // when those prices do.
  const QString total = AgregarSimboloMoneda(FormatearImporte(PesoEtiqueta(Etiqueta) * Etiqueta.PrecioProducto));
  valores.insert("TOTAL", Valor(total, lenguaje, plantilla));
  return Rellenar(plantilla, valores);
}

void EnviarAImpresora(const QString& Impresora, const QByteArray& Texto) {
  ImprimirTrabajoCrudo(Impresora, QStringLiteral("Mostrova"), {Texto});
}

bool ImprimirEtiqueta(const TEtiquetaPeso& Etiqueta, const QString& Carpeta, const QString& Impresora,
                      QString& UltimaEtiqueta, const std::function<void(const QString&)>& Estado) {
  if (Estado) Estado(QString());
  QString codigo;
  QByteArray texto;
  try {
    texto = ArmarEtiquetaPeso(Etiqueta, Carpeta, codigo);
    // An empty code means there was nothing to print. It returns without a box and leaves
    // UltimaEtiqueta as it was.
    if (codigo.isEmpty()) return false;
    if (Estado) Estado(QStringLiteral("Codigo: ") + codigo);
    EnviarAImpresora(Impresora, texto);
  } catch (const std::exception& e) {
    MensajeModal(QStringLiteral("Error"), QString::fromUtf8(e.what()), TTipoMensaje::Error);
    return false;
  }
  // Reached only when the job was sent without an exception. Latin-1 maps each byte to one
  // character, so the text keeps the exact bytes for comparison.
  UltimaEtiqueta = QString::fromLatin1(texto);
  return true;
}
