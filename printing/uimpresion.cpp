/*
 * Turns program text into printer bytes and sends the finished job. Data text passes through
 * TextoImpresora, which strips control characters and converts to one byte per character, and
 * Linea adds the line end; the wrapping and column helpers work on QString before that step. The
 * currency symbol selects the character set, and the conversion, its reverse and the code page
 * command all ask EsEuro so that they agree. EnviarTrabajo then picks the route from the printer's
 * name and holds ImpresionEnCurso during a local job.
 */
#include "printing/uimpresion.h"

#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "data/globales_impresion.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "platform/excepcion.h"
#include "platform/uimpresoracups.h"
#include "printing/uescpos.h"
#include "printing/utcpprinter.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>
#include <QThread>

namespace {

// Windows-1252's printable characters of 0x80-0x9F (Qt 6.4 has no converter of its own).
struct TCp1252 {
  char16_t Unicode;
  unsigned char Byte;
};
// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no entry, so TextoDesdeImpresora gives "?" for them.
constexpr TCp1252 kCp1252[] = {
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86}, {0x2021, 0x87},
    {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91},
    {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98},
    {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}};

bool EsEuro() { return sSimboloMoneda == QStringLiteral("€"); }

}  // namespace

QByteArray TextoAWindows1252(const QString& Texto) {
  QByteArray salida;
  salida.reserve(Texto.size());
  // Walks whole code points, not UTF-16 units, so an emoji becomes one "?" and not two.
  for (const char32_t c : Texto.toUcs4()) {
    // U+0080-U+009F are control characters, not the printable ones Windows-1252 puts at those bytes.
    if (c >= 0x80 && c <= 0x9F) {
      salida.append('?');
      continue;
    }
    if (c <= 0xFF) {
      salida.append(char(c));
      continue;
    }
    // "€" (U+20AC) finds its entry and becomes 0x80; a character without an entry keeps the "?".
    char byte = '?';
    for (const TCp1252& e : kCp1252)
      if (e.Unicode == c) byte = char(e.Byte);
    salida.append(byte);
  }
  return salida;
}

QByteArray ConvertirTextoImpresora(const QString& Texto) {
  if (EsEuro()) return TextoAWindows1252(Texto);
  QByteArray salida;
  salida.reserve(Texto.size());
  // Without the euro there is no table: "ñ" (U+00F1) is byte 0xF1, while "€" itself becomes "?".
  for (const char32_t c : Texto.toUcs4()) salida.append(c <= 0xFF ? char(c) : '?');
  return salida;
}

QString TextoDesdeImpresora(const QByteArray& Bytes) {
  if (!EsEuro()) return QString::fromLatin1(Bytes);
  QString salida;
  salida.reserve(Bytes.size());
  for (const char b : Bytes) {
    // char may be signed, in which case 0x80 would read as -128 and miss the range test below.
    const unsigned char u = static_cast<unsigned char>(b);
    if (u < 0x80 || u > 0x9F) {
      salida.append(QChar(u));
      continue;
    }
    QChar c = QLatin1Char('?');
    for (const TCp1252& e : kCp1252)
      if (e.Byte == u) c = QChar(e.Unicode);
    salida.append(c);
  }
  return salida;
}

// Has to match the set ConvertirTextoImpresora used: under the other table, the byte 0x80 written
// for "€" would not print as "€".
QByteArray ComandoCodePageImpresora() { return EsEuro() ? EscPos::TablaWindows1252 : EscPos::TablaLatin1; }

// Line ends and tabs are dropped, not replaced by blanks: "a\r\nb" comes out as "ab". Command
// bytes must therefore be added to a job directly, never through here.
QByteArray TextoImpresora(const QString& Texto) {
  QString limpio;
  limpio.reserve(Texto.size());
  for (const QChar c : Texto)
    if (c.unicode() >= 0x20 && c.unicode() != 0x7F) limpio.append(c);
  return ConvertirTextoImpresora(limpio);
}

QByteArray Linea(const QString& Texto) { return TextoImpresora(Texto) + EscPos::FinLinea; }

QByteArray LineaGuiones(int Ancho) { return QByteArray(Ancho < 0 ? AnchoLineaImpresora : Ancho, '-') + EscPos::FinLinea; }

QByteArray LineaPuntos(int Ancho) { return QByteArray(Ancho < 0 ? AnchoLineaImpresora : Ancho, '.') + EscPos::FinLinea; }

QByteArray SeparadorCorto() { return QByteArray("- - - - - - - - - - - -\r\n"); }

QByteArray LineaVacia() { return QByteArray(" \r\n"); }

QStringList EnvolverTexto(const QString& Texto, int Ancho) {
  // A width of zero would never shorten the word in the cutting loop below, which would then not
  // end.
  if (Ancho < 1) Ancho = 1;
  QStringList piezas;
  QString actual;
  for (QString palabra : Texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    // With Ancho 3, "abcdefgh" gives "abc" and "def", and the remaining "gh" opens the next piece,
    // where further words may join it. The piece under way is closed first to keep the order.
    while (palabra.size() > Ancho) {
      if (!actual.isEmpty()) {
        piezas << actual;
        actual.clear();
      }
      piezas << palabra.left(Ancho);
      palabra = palabra.mid(Ancho);
    }
    if (palabra.isEmpty()) continue;
    if (actual.isEmpty()) actual = palabra;
    else if (actual.size() + 1 + palabra.size() <= Ancho) actual += QLatin1Char(' ') + palabra;
    else {
      piezas << actual;
      actual = palabra;
    }
  }
  // Empty or all-blank text still yields one empty piece, so LineaEnvuelta prints a line for it.
  if (!actual.isEmpty() || piezas.isEmpty()) piezas << actual;
  return piezas;
}

QByteArray LineaEnvuelta(const QString& Texto) {
  QByteArray salida;
  // Wrapping happens before control characters are dropped, so a printed piece can be shorter than
  // the width but not longer.
  for (const QString& pieza : EnvolverTexto(Texto, AnchoLineaImpresora - 4)) salida += Linea(pieza);
  return salida;
}

QString AlinearTextos(const QString& Izquierda, const QString& Derecha, int Ancho) {
  QString izquierda = Izquierda;
  // With Ancho 20, "Total" and "100,00" leave n = 9 blanks. With Ancho 10, "Descuento" and
  // "100,00" give n = -5, so the left text is cut to "Desc" and the line is "Desc100,00", with no
  // blank between. The right text is never cut: if it alone exceeds Ancho, the left one vanishes
  // and the line runs over.
  const int n = Ancho - int(Izquierda.size()) - int(Derecha.size());
  if (n < 0) izquierda = izquierda.left(std::max(0, int(izquierda.size()) + n));
  QString linea = izquierda;
  const int relleno = Ancho - int(Derecha.size()) - int(linea.size());
  if (relleno > 0) linea += QString(relleno, QLatin1Char(' '));
  linea += Derecha;
  while (linea.endsWith(QLatin1Char(' '))) linea.chop(1);
  return linea;
}

QByteArray LineaImporte(const QString& Etiqueta, const QString& Importe) {
  return Linea(AlinearTextos(Etiqueta, Importe, AnchoLineaImpresora));
}

QString TextoMoneda(double Importe) { return AgregarSimboloMoneda(FormatearImporte(Importe)); }

void SumarPromocionTicket(TResumenPromociones& Resumen, const QString& Descripcion, double Importe, double Alicuota) {
  const QString clave = Descripcion.trimmed().toUpper();
  for (TPromocionTicket& p : Resumen)
    if (p.Descripcion == clave) {
      // Only the amount is added; the entry keeps the Alicuota it was created with.
      p.Importe += Importe;
      return;
    }
  Resumen.push_back({clave, Importe, Alicuota});
}

QString LetraComprobante(const QString& Tipo) {
  if (Tipo == QStringLiteral("FCA") || Tipo == QStringLiteral("NCA")) return QStringLiteral("A");
  if (Tipo == QStringLiteral("FCB") || Tipo == QStringLiteral("NCB")) return QStringLiteral("B");
  if (Tipo == QStringLiteral("FCC") || Tipo == QStringLiteral("NCC")) return QStringLiteral("C");
  if (Tipo == QStringLiteral("FCM") || Tipo == QStringLiteral("NCM")) return QStringLiteral("M");
  return QStringLiteral(" ");
}

int PuntoVentaMostrado(bool EsCAEA) { return EsCAEA ? idPVCAEA : idPV; }

bool EsArgentina() { return sPais.trimmed().toLower() == QStringLiteral("argentina"); }
bool EsPanama() { return sPais.trimmed().toLower() == QStringLiteral("panama"); }

// --- Sending -----------------------------------------------------------------------------------

void ProcesarMensajes() {
  // Without an application object there is no main thread to compare with, so that is tested
  // first.
  if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
    QCoreApplication::processEvents();
}

TRutaImpresion EnviarTrabajo(const TListaTrabajo& Lista, const QString& Impresora, const QString& NombreRed,
                             const QString& TituloLocal, bool MostrarEstado) {
  if (Impresora == rsninguna) return TRutaImpresion::Ninguna;
  // Tested before ExisteImpresora, so a name that is both in the network list and installed goes
  // to the network job.
  if (EsImpresoraDeRed(Impresora)) {
    auto* trabajo = new TTCPPrinter();
    trabajo->content = NombreRed;
    trabajo->host = Impresora;
    trabajo->AgregarLineas(Lista);
    // Started only once name, host and lines are set. The function returns without waiting, so Red
    // says nothing about whether the paper came out.
    trabajo->Iniciar();
    return TRutaImpresion::Red;
  }
  if (!ExisteImpresora(Impresora)) return TRutaImpresion::Ninguna;
  ImpresionEnCurso = true;
  try {
    TTrabajoImpresora trabajo;
    // The raw format lets the ESC/POS bytes reach the printer as they are. Entries are written in
    // list order with nothing added between them.
    trabajo.Abrir(Impresora, TituloLocal, kFormatoCrudo);
    for (const QByteArray& entrada : Lista) trabajo.Escribir(entrada);
    if (MostrarEstado) ProcesarMensajes();
    trabajo.Cerrar();
  } catch (...) {
    // The flag must not outlive a failed job. The exception goes on to the caller, who is the one
    // to report it.
    ImpresionEnCurso = false;
    throw;
  }
  ImpresionEnCurso = false;
  return TRutaImpresion::Local;
}

void RegistrarTextoImpreso(const TListaTrabajo& Lista) {
  EscribirLogTiempo(QStringLiteral("Ticket/Factura: \r\n"));
  // Read as Latin-1 whatever the printer's set, so each byte stays one character. Text entries
  // already end in CR LF, so a blank line follows them in the log.
  for (const QByteArray& entrada : Lista) EscribirLogTiempo(QString::fromLatin1(entrada + EscPos::FinLinea));
}
