// Cancelling whatever document is open on the printer.
#include "fiscal/LazCF.h"

#include "data/globales.h"
#include "fiscal/LazCF_cliente.h"

namespace {

using M = TLazCFMarca;

using lazcf_cliente::EsModelo;

// Sent as the first two fields of the Epson "D" and "d" cancels; the TM-300 and Hasar branches
// carry their own texts and amounts.
const QByteArray kCancela = "CANCELA";
const QByteArray kCerosCancela = "00000000";

}  // namespace

// Runs under the recursive FLock, so the same thread can come back in: UltimoNumeroTique calls
// Acumulador, which after three unreadable answers calls this method again. That inner call gets
// past the lock and ends at FAbortando with 0. The outer result is the number AbortarSegunMarca
// found, or 0 when the brand's path looks none up.
int TLazCFComponente::AbortarComprobante() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  // The number queries a cancel makes may themselves want to cancel when they fail: one cancel at
  // a time, or a printer that keeps a document open and its counter unreadable would never end.
  if (FAbortando) return 0;
  FAbortando = true;
  int resultado = 0;
  MostrarEstado(QStringLiteral("Abortando comprobante"));
  CursorOcupado(true);
  try {
    if (FMarca == M::cfMarcaLPT && FImprimiendoNoFiscal) {
      for (const char* linea : {"****************", "*** ABORTADO ***", "****************", "", ""})
        ImprimirLPT(QString::fromLatin1(linea));
    }
    // Only these four brands have their port opened beforehand. For the others, and when there is
    // no FComPort, puertoListo is true without trying anything.
    const bool serieFiscal = FMarca == M::cfMarcaEpson || FMarca == M::cfMarcaHasar ||
                             FMarca == M::cfMarcaEpson2daGen || FMarca == M::cfMarcaBematech;
    // A cancel runs on failure roads: it reports, it does not raise.
    const bool puertoListo = !serieFiscal || !FComPort || AbrirPuertoSinExcepcion();
    // When the port does not open, no cancel command is sent and the result stays 0, but the
    // closing and the banner below still run.
    if (puertoListo) resultado = AbortarSegunMarca();
    switch (FMarca) {
      case M::cfMarcaEpson:
      case M::cfMarcaEpson2daGen:
      case M::cfMarcaHasar:
      case M::cfMarcaBematech:
      case M::cfMarcaBixolon:
        if (FComPort) FComPort->Cerrar();
        FPuertoAbierto = false;
        break;
      default: break;
    }
    // Comes after the port was closed because the banner opens and closes the port by itself on
    // the COM brands.
    if (FImprimiendoNoFiscal) ImprimirBannerCancelado();
  } catch (...) {
    // Were the flag left set when an exception leaves, every later cancel would return 0 at the
    // top without touching the printer.
    FAbortando = false;
    CursorOcupado(false);
    MostrarEstado(QString());
    throw;
  }
  FAbortando = false;
  CursorOcupado(false);
  MostrarEstado(FPocoPapel ? QStringLiteral("Poco Papel") : QString());
  return resultado;
}

// Expects the caller to hold FLock and to have set FAbortando. Each brand first finds out what is
// open, where it can be asked, and then sends the matching cancel or close.
int TLazCFComponente::AbortarSegunMarca() {
  int resultado = 0;
  switch (FMarca) {
    case M::cfMarcaEpson: {
      // The TM-300 is cancelled blind: no status is asked and no number is looked up, so the
      // result is 0.
      if (FModelo == QLatin1String("TM-300")) {
        FCampos.clear();
        FCampos << QByteArray("CANCELADO!") << QByteArray("0000000.00") << QByteArray("C");
        EnviarComando(QByteArray("D"));
        break;
      }
      FCampos.clear();
      FCampos << QByteArray("D");
      EnviarComando(QByteArray("*"));
      int estado = 0;
      QByteArray tipo;
      // Field 2 is the status in hexadecimal and field 3 the letter of the open document. With a
      // shorter answer, estado stays 0 and tipo empty, so none of the cancels below is sent. Both
      // are kept in locals because the later commands bring new answers into FDatosDeSalida.
      if (FDatosDeSalida.size() > 3) {
        const QByteArray campo = FDatosDeSalida[2];
        if (campo.size() < 4) {
          FErrorComunicacion = true;
        } else {
          estado = int(HexAEntero(campo));
          tipo = FDatosDeSalida[3].trimmed();
        }
      }
      if (BitActivo(estado, 12) || BitActivo(estado, 13)) {
        MostrarEstado(QStringLiteral("Abortando..."));
        const auto cancelar = [this](const QByteArray& Comando) {
          FCampos.clear();
          FCampos << kCancela << kCerosCancela << QByteArray("C");
          EnviarComando(Comando);
        };
        const QString& m = FModelo;
        // Command and number depend on model and letter together: "T" on a TM-2000AF+ goes out as
        // "D" and looks up the ticket number, while "T" on a TM-U220AF goes out as "d" and looks
        // up the invoice number. No pair of model and letter meets more than one of these three
        // conditions.
        if ((m == QLatin1String("TM-2000AF+") && tipo == "T") ||
            (EsModelo(m, {"TM-2002AF+", "TM-U950F", "TM-U220AFII", "TM-U220AF"}) && tipo == "K")) {
          cancelar(QByteArray("D"));
          // The TM-U950F answers with the number already held in FNumeroNoFiscal, without asking
          // the printer again.
          resultado = m == QLatin1String("TM-U950F") ? FNumeroNoFiscal : UltimoNumeroTique();
        }
        if ((m == QLatin1String("TM-2000AF+") && tipo == "I") ||
            (EsModelo(m, {"TM-2002AF+", "TM-U220AF", "TM-U220AFII", "TM-U950F"}) && tipo == "T") ||
            (EsModelo(m, {"LX-300F+", "LX-300F"}) && tipo == "F")) {
          cancelar(QByteArray("d"));
          resultado = EsModelo(m, {"LX-300F+", "LX-300F", "TM-U950F"}) ? FNumeroNoFiscal : UltimoNumeroFactura();
        }
        if (EsModelo(m, {"LX-300F+", "LX-300F"}) && tipo == "N") {
          cancelar(QByteArray("d"));
          resultado = FNumeroNoFiscal;
        }
      }
      // Stands outside the test of the two status bits: a document of type "O" is closed with a
      // last line and "J", whatever those bits say.
      if (tipo == "O") {
        ImprimirItemNoFiscal(QStringLiteral("**ABORTADO**"));
        FCampos.clear();
        FCampos << QByteArray("T");
        EnviarComando(QByteArray("J"));
      }
      break;
    }
    case M::cfMarcaEpson2daGen: {
      FCampos.clear();
      FCampos << QByteArray("D");
      EnviarComando(QByteArray("*"));
      if (FDatosDeSalida.size() <= 2 || FDatosDeSalida[1].size() < 2) break;
      const QByteArray& c = FDatosDeSalida[1];
      // Two raw bytes, high one first: 0x01 0x82 gives 0x0182, FStatusFiscal "0182" and a low
      // nibble of 2, which picks 0B 07. The casts keep a byte of 0x80 or more from turning
      // negative where char is signed.
      const int estado = (static_cast<unsigned char>(c[0]) << 8) | static_cast<unsigned char>(c[1]);
      FStatusFiscal = QString::asprintf("%04X", unsigned(estado));
      QByteArray comando;
      switch (estado & 0x0F) {
        case 1:
        case 4: comando = QByteArray("\x0A\x07", 2); break;
        case 2: comando = QByteArray("\x0B\x07", 2); break;
        case 3: comando = QByteArray("\x0D\x07", 2); break;
        default: break;
      }
      // Any other nibble leaves the command empty, and nothing is sent.
      if (comando.isEmpty()) break;
      FCampos.clear();
      // The explicit length is needed: as a plain C string the literal would end at its first zero
      // and give an empty field.
      FCampos << QByteArray("\x00\x00", 2);
      EnviarComando(comando);
      break;
    }
    case M::cfMarcaHasar: {
      if (EsModelo(FModelo, {"SMH/P-715F", "SMH/P-PR5F"})) {
        // These models have no cancel command: a payment marked as cancelling closes the document.
        TF_Pago(QStringLiteral("CANCELACION"), true, 0);
        // The payment and the close are sent through both the TF and the Tic methods, as this
        // branch does not ask which kind of document is open.
        Tic_Pago(QStringLiteral("CANCELACION"), true, 0);
        Tic_Close(QByteArray(), QByteArray(), QByteArray());
        Tf_Close(QByteArray(), QByteArray(), QByteArray());
        break;
      }
      if (FModelo == QLatin1String("SMH/P-330F")) {
        FCampos.clear();
        EnviarComando(QByteArray("\x98"));
        Tic_Close(QByteArray(), QByteArray(), QByteArray());
        Tf_Close(QByteArray(), QByteArray(), QByteArray());
        break;
      }
      FCampos.clear();
      EnviarComando(QByteArray("*"));
      if (FDatosDeSalida.size() < 3) break;
      const int estado = int(HexAEntero(FDatosDeSalida[2]));
      if (BitActivo(estado, 12)) {
        MostrarEstado(QStringLiteral("Abortando..."));
        FCampos.clear();
        FCampos << QByteArray("CANCELADO") << QByteArray("000000000.00") << QByteArray("C") << QByteArray("0");
        EnviarComando(QByteArray("D"));
        // Letter A reads counter 2, which Acumulador takes from field 5 of the Hasar answer;
        // letter B reads counter 1, from field 3.
        resultado = FLetraComprobante == 'A' ? UltimoNumeroFactura() : UltimoNumeroTique();
      } else if (BitActivo(estado, 13)) {
        FCampos.clear();
        FCampos << QByteArray("0");
        EnviarComando(QByteArray("\x81"));
      } else {
        // With neither bit set the document is handled as a non-fiscal one. FError is cleared
        // afterwards so that a failure of these two steps does not outlast the cancel.
        ImprimirItemNoFiscal(QStringLiteral("**ABORTADO**"));
        CerrarNoFiscal();
        FError = false;
      }
      break;
    }
    case M::cfMarcaBematech:
      MostrarEstado(QStringLiteral("Abortando..."));
      FCampos.clear();
      EnviarComando(QByteArray("\x0E"));
      // "E" is the second attempt, sent only if the first command left FError set.
      if (FError) {
        FCampos.clear();
        EnviarComando(QByteArray("E"));
      }
      break;
    case M::cfMarcaBixolon:
      MostrarEstado(QStringLiteral("Abortando..."));
      FCampos.clear();
      EnviarComando(QByteArray("7"));
      if (FError) {
        FCampos.clear();
        EnviarComando(QByteArray("E"));
      }
      break;
    default: break;
  }
  return resultado;
}

void TLazCFComponente::ImprimirBannerCancelado() {
  static const char* const kBanner[] = {"***************************", "** COMPROBANTE CANCELADO **",
                                        "***************************"};
  switch (FMarca) {
    case M::cfMarcaCOM:
    case M::cfMarcaCOMZPL:
    case M::cfMarcaCOMPOS: {
      // A port that does not open just means no banner; nothing is raised.
      if (!AbrirPuertoSinExcepcion()) return;
      const QByteArray fin = FMarca == M::cfMarcaCOMPOS ? QByteArray("\n") : QByteArray("\r\n");
      for (const char* linea : kBanner) (void)FComPort->Escribir(QByteArray(linea) + fin);
      FComPort->Cerrar();
      FPuertoAbierto = false;
      break;
    }
    case M::cfMarcaLPT:
      for (const char* linea : kBanner) ImprimirLPT(QString::fromLatin1(linea));
      break;
    default: break;
  }
}

// The checkout cancels on its failure road: a printer that cannot be reached there is logged, and
// the charge's own failure is the one the operator sees.
void TLazCFComponente::CancelarDocumento() {
  // Only exceptions derived from std::exception stop here; the number of the cancelled document is
  // dropped.
  try {
    AbortarComprobante();
  } catch (const std::exception& e) {
    const QString texto = "No se pudo cancelar el comprobante abierto: " + QString::fromUtf8(e.what());
    Loguear(texto);
    EscribirLog(texto);
  }
}
