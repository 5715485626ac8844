// The fiscal day reports, the reprints and the lines of a non-fiscal document.
#include "fiscal/LazCF.h"

namespace {

using M = TLazCFMarca;

// The tax authority's code of a document type of the program, for the second-generation reprint;
// a type it does not list travels as it is.
QByteArray CodigoDocumento(const QString& Tipo) {
  // The search is exact and case-sensitive: "FCB" gives "082", while "fcb" is not found and goes
  // out unchanged.
  static const struct {
    const char* Tipo;
    const char* Codigo;
  } kCodigos[] = {{"FCA", "081"}, {"FCB", "082"}, {"TIQ", "083"}, {"FCC", "111"}, {"FCM", "118"}, {"NCA", "112"},
                  {"NCB", "113"}, {"NCC", "114"}, {"NCM", "119"}, {"NDA", "115"}, {"NDB", "116"}, {"NDC", "117"}};
  for (const auto& c : kCodigos)
    if (Tipo == QLatin1String(c.Tipo)) return c.Codigo;
  return Utf8AAnsi(Tipo);
}

// An answer field as a counter; a field the answer lacks or cannot be read counts 0, so that a
// short or damaged Z answer still leaves the closing done.
int ContadorDe(const QList<QByteArray>& Campos, int Indice) {
  // EnteroDeCampo trims the field, accepts a leading plus and wants digits to the end: "+12 "
  // gives 12, "12a" gives 0, and so does a number too large for an int. Indice must not be
  // negative, as only the upper end is checked.
  int valor = 0;
  if (Indice < Campos.size() && TLazCFComponente::EnteroDeCampo(Campos[Indice], valor)) return valor;
  return 0;
}

// An amount field with a point for the decimals, read the same under any locale; 0 when missing
// or unreadable.
double ImporteDe(const QList<QByteArray>& Campos, int Indice) {
  if (Indice >= Campos.size()) return 0;
  bool ok = false;
  // The QByteArray conversion always uses the C locale, so "123.45" is read and "123,45" counts as
  // 0.
  const double valor = Campos[Indice].trimmed().toDouble(&ok);
  return ok ? valor : 0;
}

const QString kPocoPapel = QStringLiteral("Poco Papel");

}  // namespace

// Each brand puts its parameters in FCampos before EnviarComando, hence the clearing first: a
// field left over from an earlier command would travel with this one. Nothing is returned, and
// brands not listed do nothing.
void TLazCFComponente::CierreX() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  MostrarEstado(QStringLiteral("Emitiendo CIERRE X..."));
  ConCursorOcupado([&] {
    FCampos.clear();
    switch (FMarca) {
      case M::cfMarcaLPT:
        ImprimirLPT(QStringLiteral("------------------------"));
        ImprimirLPT(QStringLiteral("-- Emitiendo Cierre X --"));
        ImprimirLPT(QStringLiteral("------------------------"));
        break;
      case M::cfMarcaEpson:
        FCampos << QByteArray("X") << QByteArray("P");
        EnviarComando(QByteArray("9"));
        break;
      case M::cfMarcaEpson2daGen:
        // 0x0802: its 02 travels escaped.
        FCampos << QByteArray("\x0C\x21", 2);
        EnviarComando(QByteArray("\x08\x1B\x02", 3));
        break;
      case M::cfMarcaHasar:
        FCampos << QByteArray("X");
        EnviarComando(QByteArray("9"));
        break;
      case M::cfMarcaBematech: EnviarComando(QByteArray("\x06")); break;
      case M::cfMarcaBixolon:
        // The status query comes first, and FCampos is cleared again after it so that "I0X" goes
        // out without fields.
        TomarEstado();
        Pausa();
        FCampos.clear();
        EnviarComando(QByteArray("I0X"));
        break;
      case M::cfMarcaFiscat:
        // X and Z share this Fiscat command; only the field tells them apart.
        FCampos << QByteArray("X");
        EnviarComando(NibblesFiscat("0045"));
        break;
      default: break;
    }
  });
  MostrarEstado(FPocoPapel ? kPocoPapel : QString());
}

// Cierre is filled only for Epson, Hasar and the brand without a printer. The rest leave it as it
// came, so the caller must initialise it before the call.
void TLazCFComponente::CierreZ(TCierreZ& Cierre) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  MostrarEstado(QStringLiteral("Emitiendo CIERRE Z..."));
  ConCursorOcupado([&] {
    FCampos.clear();
    switch (FMarca) {
      case M::cfMarcaLPT:
        ImprimirLPT(QStringLiteral("------------------------"));
        ImprimirLPT(QStringLiteral("-- Emitiendo Cierre Z --"));
        ImprimirLPT(QStringLiteral("------------------------"));
        break;
      case M::cfMarcaNinguna:
        // Without a printer the closing's callers can still be tried end to end.
        for (int i = 0; i < 8; ++i) Cierre.Valores[i] = i + 1;
        Cierre.Importes[0] = 100.5;
        Cierre.Importes[1] = 21.5;
        Cierre.Importes[2] = 1.4;
        break;
      case M::cfMarcaEpson2daGen:
        // The length of 2 keeps the zero byte, which would otherwise end the literal after 0x0C.
        FCampos << QByteArray("\x0C\x00", 2);
        EnviarComando(QByteArray("\x08\x01", 2));
        break;
      case M::cfMarcaEpson: {
        FCampos << QByteArray("Z") << QByteArray("P");
        EnviarComando(QByteArray("9"));
        const QList<QByteArray>& r = FDatosDeSalida;
        // Field 3 is the closing's number. If it is missing or empty, Cierre stays untouched and
        // nothing is raised; if it is there but unreadable, the closing fails.
        if (r.size() > 3 && !r[3].isEmpty()) {
          int numero = 0;
          if (!EnteroDeCampo(r[3], numero)) {
            // Written before the throw because Cierre is a reference: a caller that catches the
            // error still sees -1. ConCursorOcupado restores the cursor and passes the exception
            // on.
            Cierre.Valores[0] = -1;
            throw TErrorFiscal(QStringLiteral("Error al emitir cierre Z"));
          }
          Cierre.Valores[0] = numero;
          // Counters 1 to 6 come from fields 4 to 9. The amounts take fields 10 to 12, where
          // "12345" becomes 123.45.
          for (int i = 1; i <= 6; ++i) Cierre.Valores[i] = ContadorDe(r, i + 3);
          // The amounts come in hundredths, without a separator.
          for (int i = 0; i < 3; ++i) Cierre.Importes[i] = ImporteDe(r, 10 + i) / 100;
          // The last counter comes after the amounts in the answer, so it cannot be read in the
          // loop above.
          Cierre.Valores[7] = ContadorDe(r, 13);
        }
        break;
      }
      case M::cfMarcaHasar: {
        FCampos << QByteArray("Z");
        EnviarComando(QByteArray("9"));
        const QList<QByteArray>& r = FDatosDeSalida;
        // Here the eight counters are contiguous, fields 3 to 10, and the amounts in 11 to 13 are
        // used undivided. Unlike Epson, an unreadable number does not raise: it is stored as 0.
        for (int i = 0; i < 8; ++i) Cierre.Valores[i] = ContadorDe(r, 3 + i);
        for (int i = 0; i < 3; ++i) Cierre.Importes[i] = ImporteDe(r, 11 + i);
        break;
      }
      case M::cfMarcaBematech: EnviarComando(QByteArray("\x05")); break;
      case M::cfMarcaBixolon:
        TomarEstado();
        Pausa();
        FCampos.clear();
        EnviarComando(QByteArray("I0Z"));
        break;
      case M::cfMarcaFiscat:
        FCampos << QByteArray("Z");
        EnviarComando(NibblesFiscat("0045"));
        break;
      default: break;
    }
  });
  MostrarEstado(FPocoPapel ? kPocoPapel : QString());
}

// Three outcomes to tell apart: Epson and Hasar raise, brands without a reprint and Bixolon types
// it cannot map return false, and the others send the commands.
bool TLazCFComponente::ReImprimirComprobante(const QString& Tipo, qint64 Numero) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  bool resultado = false;
  const QByteArray numero = QByteArray::number(Numero);
  switch (FMarca) {
    case M::cfMarcaEpson:
    case M::cfMarcaHasar:
      throw TErrorFiscal(QStringLiteral("No se puede re imprimir comprobantes en este modelo de impresora fiscal."));
    case M::cfMarcaEpson2daGen:
      MostrarEstado("ReImprimiento Documento [" + Tipo + "-" + QString::number(Numero) + "]");
      ConCursorOcupado([&] {
        // Three commands in a row, with FCampos refilled for each: the first names the document by
        // type and number, the other two carry just the two zero bytes.
        FCampos.clear();
        FCampos << QByteArray("\x00\x01", 2) << CodigoDocumento(Tipo) << numero;
        EnviarComando(QByteArray("\x08\xF0", 2));
        FCampos.clear();
        FCampos << QByteArray("\x00\x00", 2);
        EnviarComando(QByteArray("\x08\xF4", 2));
        FCampos.clear();
        FCampos << QByteArray("\x00\x00", 2);
        EnviarComando(QByteArray("\x08\xF5", 2));
      });
      MostrarEstado(QString());
      // True means the three commands were sent without an exception; FError is not consulted, as
      // it is for Bixolon.
      resultado = true;
      break;
    case M::cfMarcaBixolon: {
      // Only the first letter counts, in either case: "FCB" reprints with RF, "NCA" with RC, and
      // "TIQ" or an empty type ends with false and nothing sent.
      const QChar letra = Tipo.isEmpty() ? QChar() : Tipo.at(0).toUpper();
      QByteArray comando;
      if (letra == QLatin1Char('F')) comando = "RF";
      else if (letra == QLatin1Char('N')) comando = "RC";
      if (comando.isEmpty()) break;
      // From and to the same document.
      const QByteArray n = EnteroACeros(7, Numero).toLatin1();
      MostrarEstado("ReImprimiento Documento [" + Tipo + "-" + QString::number(Numero) + "]");
      ConCursorOcupado([&] {
        FCampos.clear();
        // The numbers are part of the command text itself, so FCampos stays empty.
        EnviarComando(comando + n + n);
      });
      MostrarEstado(QString());
      resultado = !FError;
      break;
    }
    default: break;
  }
  return resultado;
}

// Returns false at once for brands other than the two Epson ones. True means that the command was
// sent, not that the printer accepted it.
bool TLazCFComponente::ReImprimirCierreZ(int Numero) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  if (FMarca != M::cfMarcaEpson && FMarca != M::cfMarcaEpson2daGen) return false;
  const QByteArray numero = QByteArray::number(Numero);
  MostrarEstado("ReImprimiento CIERRE Z [" + QString::number(Numero) + "]");
  ConCursorOcupado([&] {
    FCampos.clear();
    if (FMarca == M::cfMarcaEpson) {
      FCampos << numero << numero << QByteArray("T");
      EnviarComando(QByteArray(";"));
    } else {
      // Same command as the document reprint, with "80" in the place of the document type's code.
      FCampos << QByteArray("\x00\x01", 2) << QByteArray("80") << numero;
      EnviarComando(QByteArray("\x08\xF0", 2));
    }
  });
  MostrarEstado(QString());
  return true;
}

// Also called by the cancel, which prints its "**ABORTADO**" line through here; the recursive lock
// lets it in. Brands not listed skip the line silently.
void TLazCFComponente::ImprimirItemNoFiscal(const QString& Texto) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  MostrarEstado(QStringLiteral("Imprimiendo item no fiscal..."));
  ConCursorOcupado([&] {
    FCampos.clear();
    // Without a port object the line is dropped. A closed port is opened on the first line and is
    // not closed here.
    const auto escribir = [this](const QByteArray& Bytes) {
      if (!FComPort) return;
      if (!FComPort->EstaAbierto()) AbrirPuerto('N', QStringLiteral("No se puede abrir el COM"));
      (void)FComPort->Escribir(Bytes);
      Pausa();
    };
    switch (FMarca) {
      case M::cfMarcaLPT: ImprimirLPT(Texto); break;
      case M::cfMarcaEpson: {
        // These models refuse an empty non-fiscal line.
        const bool u220 = FModelo == QLatin1String("TM-U220AF") || FModelo == QLatin1String("TM-U220AFII");
        FCampos << Utf8AAnsi(u220 && Texto.isEmpty() ? QStringLiteral(".") : Texto);
        EnviarComando(QByteArray("I"));
        break;
      }
      case M::cfMarcaHasar:
        // An empty line is not sent at all to a Hasar, whereas the Epson U220 models get a dot in
        // its place.
        if (Texto.isEmpty()) break;
        FCampos << Utf8AAnsi(Texto) << QByteArray("0");
        EnviarComando(QByteArray("I"));
        break;
      case M::cfMarcaCOM:
      // Same line endings as the cancelled banner: CR LF for COM and COMZPL, a lone LF for COMPOS.
      case M::cfMarcaCOMZPL: escribir(Utf8AAnsi(Texto) + "\r\n"); break;
      case M::cfMarcaCOMPOS: escribir(Utf8AAnsi(Texto) + "\n"); break;
      default: break;
    }
  });
  MostrarEstado(QString());
}

// On Epson this sends the same "J" with "T" that the cancel uses for a document of type "O", while
// Hasar takes "J" without fields. The printers without fiscal memory get their footer from their
// own methods.
void TLazCFComponente::CerrarNoFiscal() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  MostrarEstado(QStringLiteral("Cerrando comprobante no fiscal..."));
  ConCursorOcupado([&] {
    FCampos.clear();
    switch (FMarca) {
      case M::cfMarcaLPT: ImprimirPieLPT(); break;
      case M::cfMarcaEpson:
        FCampos << QByteArray("T");
        EnviarComando(QByteArray("J"));
        break;
      case M::cfMarcaHasar: EnviarComando(QByteArray("J")); break;
      case M::cfMarcaCOM:
      case M::cfMarcaCOMZPL: PieNoFiscalCOM(); break;
      case M::cfMarcaCOMPOS: PieNoFiscalCOMPOS(); break;
      default: break;
    }
  });
  // The low paper warning outlives the operation; otherwise the status text is emptied.
  MostrarEstado(FPocoPapel ? kPocoPapel : QString());
}
