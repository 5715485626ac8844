// Opening and closing a fiscal invoice with its customer block.
#include "fiscal/LazCF.h"

#include "fiscal/LazCF_cliente.h"
#include "printing/uformatopascal.h"

using namespace lazcf_cliente;
using M = TLazCFMarca;

namespace {
const QString kConsumidorFinal = QStringLiteral("CONSUMIDOR FINAL");
}  // namespace

// A failed connection throws, but a connection that leaves FError set only returns false, and
// TF_Open then returns 0 without an exception.
bool TLazCFComponente::IniciarDocumentoCliente() {
  QString mensaje;
  if (!Init(mensaje)) throw TErrorFiscal(QStringLiteral("No se puede conectar a la impresora. Error: ") + mensaje);
  return !FError;
}

// Always adds six fields, a number and a text for each line, because the printer reads them by
// position. The number is the line's place, not a running count: with the second line blank the
// fields are "1", text, two empty ones, "3", text. Trimming serves only the blank test; the text
// goes out as given.
void TLazCFComponente::AgregarLineasCierre(const QByteArray& Linea1, const QByteArray& Linea2,
                                           const QByteArray& Linea3) {
  const QByteArray* lineas[] = {&Linea1, &Linea2, &Linea3};
  for (int i = 0; i < 3; ++i) {
    if (RecortarControl(*lineas[i]).isEmpty())
      FCampos << QByteArray() << QByteArray();
    else
      FCampos << QByteArray::number(i + 1) << *lineas[i];
  }
}

// Opens the document in the brand's own protocol and returns its number, or 0 when the connection
// left an error or the brand has no case. Printer refusals are thrown with the printer's text.
// Some arguments change meaning with the brand: for Fiscat, sVendedor carries the check digits
// (DV) of the RUC.
int TLazCFComponente::TF_Open(char sLetra, int iCategoriaCliente, int iCategoriaPOS, const QString& RazonSocial,
                              const QString& Dato2, const QString& sDocumento, const QString& Domicilio1,
                              const QString& Domicilio2, const QString& sVendedor, const QString& sRemito1,
                              const QString& sRemito2) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  if (!IniciarDocumentoCliente()) return 0;

  // The second generation starts the document on a port opened afresh; these three brands open it
  // here rather than on the first exchange.
  if (FComPort && FMarca == M::cfMarcaEpson2daGen) {
    LimpiarPuerto();
    FComPort->Cerrar();
    FPuertoAbierto = false;
  }
  // The second generation always arrives here with the port just closed. Epson and Hasar open it
  // only if it is not open yet, and without a port object both steps are skipped.
  if (FComPort && (FMarca == M::cfMarcaEpson || FMarca == M::cfMarcaHasar || FMarca == M::cfMarcaEpson2daGen) &&
      !FComPort->EstaAbierto())
    AbrirPuerto('N', QStringLiteral("No se puede abrir el COM"));

  MostrarEstado(EsMarcaFiscal(FMarca) ? QStringLiteral("Emitiendo factura fiscal...")
                                      : QStringLiteral("Emitiendo comprobante..."));
  // Kept for Tf_Close, which has to send the same letter to an Epson and does not receive it as an
  // argument.
  FLetraComprobante = sLetra;
  const QByteArray letra = B(sLetra);
  const QByteArray categoria = B(CategoriaLetra(iCategoriaCliente));
  const QString errorApertura = QStringLiteral("Error al intentar iniciar ticket factura en la impresora fiscal. ");
  // FErrorText is read when this is called, not when it is defined, so the message carries the
  // status of the command that was refused.
  const auto rechazada = [&] { throw TErrorFiscal(errorApertura + FErrorText); };

  int resultado = 0;
  try {
    ConCursorOcupado([&] {
      switch (FMarca) {
        // With no printer the current number is handed out as it is. Tf_Close moves it on, so
        // opening and closing return the same number.
        case M::cfMarcaNinguna: resultado = FNumeroNoFiscal; break;

        case M::cfMarcaLPT:
          FImprimiendoNoFiscal = true;
          // The total starts from zero with each document, because Tf_Close prints it as the
          // document's total.
          FTotalNoFiscal = 0;
          ImprimirEncabezadoLPT();
          resultado = FNumeroNoFiscal;
          // Point of sale 1 and number 42 print as 0001-00000042.
          ImprimirLPT(QStringLiteral("N°:") + EnteroACeros(4, FPtoVta) + "-" + EnteroACeros(8, resultado));
          ImprimirLPT(QStringLiteral("Factura ") + QChar::fromLatin1(sLetra));
          for (const QString* dato : {&RazonSocial, &sDocumento, &Domicilio1})
            ImprimirLPT(FormatoPascal(QStringLiteral("%-15s"), {*dato}));
          ImprimirLPT(QStringLiteral("---------------------------"));
          break;

        case M::cfMarcaEpson: {
          QString razon = RazonSocial, dato2 = Dato2, dom1 = Domicilio1, dom2 = Domicilio2, vendedor = sVendedor,
                  remito1 = sRemito1, remito2 = sRemito2;
          // These two models refuse an empty field.
          if (EsModelo(FModelo, {"TM-U220AF", "TM-U220AFII"})) {
            for (QString* t : {&dom1, &remito1, &razon})
              if (t->isEmpty()) *t = QStringLiteral(".");
            for (QString* t : {&dom2, &vendedor, &remito2, &dato2})
              if (t->isEmpty()) *t = QStringLiteral(" ");
          }
          QByteArray tipoDocumento = "CUIT";
          QByteArray documento = B(SinGuiones(sDocumento));
          // Category 6 goes by DNI and not CUIT. When nothing is left of the number, the type
          // becomes "." and the document eleven zeros, so neither field is empty.
          if (iCategoriaPOS == 6) {
            const QString numero = Recortado(SinGuiones(sDocumento));
            tipoDocumento = numero.isEmpty() ? QByteArray(".") : QByteArray("DNI");
            documento = numero.isEmpty() ? QByteArray("00000000000") : B(numero);
          }
          // The model decides the first field, "F" or "T", and Tf_Close makes the same test:
          // opening and closing must agree on it.
          const bool lx = EsLX(FModelo);
          FCampos.clear();
          FCampos << (lx ? "F" : "T") << "C" << letra << "1" << (lx ? "F" : "P") << "10" << categoria << categoria
                  << B(razon) << B(dato2) << tipoDocumento << documento << "N" << OGuiones(dom1) << OGuiones(dom2)
                  << OGuiones(vendedor) << OGuiones(remito1) << OGuiones(remito2) << "C";
          EnviarComando(QByteArray("\x60"));
          if (FError) rechazada();
          resultado = UltimoNumeroFactura();
          break;
        }

        case M::cfMarcaEpson2daGen:
          FCampos.clear();
          // The fields are positional, so empty ones, the last included, are sent to keep their
          // place. Here the document type comes from iCategoriaCliente, not from iCategoriaPOS as
          // with the first generation.
          FCampos << kExtensionCero << B(RazonSocial) << B(Dato2) << B(Domicilio1) << B(Domicilio2) << B(sVendedor)
                  << (iCategoriaCliente == 6 ? "D" : "T") << B(SinGuiones(sDocumento)) << categoria
                  << "110-00001-00000001" << B(sRemito1) << B(sRemito2) << QByteArray();
          EnviarComando(QByteArray("\x0B\x01", 2));
          if (FError) rechazada();
          resultado = UltimoNumeroFactura();
          break;

        case M::cfMarcaHasar: {
          // An address line that comes empty is sent as the single character 0x7F, so the field is
          // never empty.
          const QString borrado(QChar(0x7F));
          const QString dom1 = Domicilio1.isEmpty() ? borrado : Domicilio1;
          const QString dom2 = Domicilio2.isEmpty() ? borrado : Domicilio2;
          // The document's own header lines 9 and 10 carry the address, where the model has them.
          if (!EsModelo(FModelo, {"SMH/P-322F", "SMH/P-330F", "SMH/P-715F", "SMH/PL-8F"})) {
            FCampos.clear();
            FCampos << "0009" << B(SinBlancosIniciales(dom1));
            EnviarComando(QByteArray("]"));
            FCampos.clear();
            FCampos << "0010" << B(SinBlancosIniciales(dom2));
            EnviarComando(QByteArray("]"));
          }
          // "C" a CUIT, "2" a DNI: a final consumer's document is the DNI inside his dashed CUIT.
          QByteArray tipo = "C";
          QString documento = sDocumento;
          // The cut relies on the dashes: "20-12345678-6" from position 3, eight characters, gives
          // "12345678". Without them it would take the wrong digits, so SinGuiones is applied only
          // later, when the field is built. An empty document goes out as a blank with a blank
          // type.
          if (CategoriaLetra(iCategoriaCliente) == 'C') {
            if (sDocumento.isEmpty()) {
              tipo = " ";
              documento = QStringLiteral(" ");
            } else {
              tipo = "2";
              documento = sDocumento.mid(3, 8);
            }
          }
          if (documento.isEmpty() && FModelo == QLatin1String("SMH/P-PR4F")) tipo = " ";
          FCampos.clear();
          FCampos << B(RazonSocial) << B(SinGuiones(documento)) << categoria << tipo;
          // These models take the first address line as a fifth field of the customer command.
          // SMH/P-PR5F is not among those skipped above, so it gets the address both ways.
          if (EsModelo(FModelo, {"SMH/P-322F", "SMH/P-330F", "SMH/P-715F", "SMH/P-PR5F", "SMH/PL-8F"}))
            FCampos << B(dom1);
          EnviarComando(QByteArray("b"));
          FCampos.clear();
          FCampos << letra << "T";
          EnviarComando(QByteArray("\x40"));
          // The delivery notes are printed as fiscal text, which needs the document already opened
          // by the command above.
          if (!sRemito1.isEmpty()) ImprimirTextoFiscal(sRemito1);
          if (!sRemito2.isEmpty()) ImprimirTextoFiscal(sRemito2);
          if (FError) rechazada();
          FError = false;
          resultado = UltimoNumeroFactura();
          break;
        }

        case M::cfMarcaBematech: {
          // Checked before anything is sent, so a missing field leaves the printer untouched.
          if (Recortado(RazonSocial).isEmpty() || Recortado(sDocumento).isEmpty() || Recortado(Domicilio1).isEmpty())
            throw TErrorFiscal(QStringLiteral(
                "Revise los datos del cliente, el domicilio/CUIT o Razon Social no pueden estar vacio(s)."));
          Loguear(QStringLiteral("DEBUG: TF_Open Bematech - Enviando datos del cliente"));
          Loguear("DEBUG: Comando: #$00 + " + RazonSocial + " + " + sDocumento + " + " + Domicilio1);
          FCampos.clear();
          // One command byte and three fixed-width fields, 1 + 41 + 18 + 133 = 193 bytes.
          // TextoAncho pads or cuts each value, since a field of another length would shift the
          // ones after it. The zero byte is built by count because a string literal would end at
          // it.
          EnviarComando(QByteArray(1, '\0') + TextoAncho(41, RazonSocial) + TextoAncho(18, sDocumento) +
                        TextoAncho(133, Domicilio1));
          if (FError) rechazada();
          // Asking this printer for the number right after the customer block times out.
          Loguear(QStringLiteral("DEBUG: Evitando GetNroTicket para prevenir timeout en TF_Open"));
          // Here 1 only means that the document was opened; it is not the invoice number.
          resultado = 1;
          FLetraComprobante = sLetra;
          // Gives the printer time to settle before the caller sends the first item.
          Esperar(EsperaBematechMs());
          Loguear(QStringLiteral("DEBUG: TF_Open Bematech completado exitosamente"));
          break;
        }

        case M::cfMarcaFiscat: {
          // Compared trimmed and in upper case, so "Consumidor Final " matches as well. A final
          // consumer needs no DV and gets no customer lines.
          const bool consumidorFinal = Recortado(RazonSocial).toUpper() == kConsumidorFinal;
          if (!Recortado(sDocumento).isEmpty() && Recortado(sVendedor).isEmpty() && !consumidorFinal)
            throw TErrorFiscal(QStringLiteral("Revise los datos del cliente, si se envia RUC es necesario el DV"));
          FCampos.clear();
          FCampos << NibblesFiscat("1") << NibblesFiscat("0000") << NibblesFiscat("0") << QByteArray() << QByteArray()
                  << B(RazonSocial) << B(sDocumento) << B(sVendedor) << NibblesFiscat("0");
          EnviarComando(NibblesFiscat("0030"));
          if (!consumidorFinal) {
            FCampos.clear();
            // A named customer gets his name and his RUC with DV as two text lines, between two
            // 005C commands that both carry the field "1".
            FCampos << NibblesFiscat("1");
            EnviarComando(NibblesFiscat("005C"));
            ImprimirTextoFiscal(RazonSocial);
            ImprimirTextoFiscal("RUC: " + sDocumento + "   DV:" + sVendedor);
            FCampos.clear();
            FCampos << NibblesFiscat("1");
          }
          // A final consumer's line goes with the fields still in the list, as the printer has
          // always been sent it.
          EnviarComando(NibblesFiscat("005C"));
          if (FError) rechazada();
          resultado = UltimoNumeroFactura();
          break;
        }

        case M::cfMarcaBixolon: {
          const QString base =
              QStringLiteral("Error al intentar iniciar ticket factura en la impresora fiscal. Revise los datos del cliente. ");
          // Each datum travels inside its own command, with no fields. The first refusal stops the
          // sequence, and the message names the datum that was refused.
          const auto paso = [&](const QByteArray& Comando, const QString& Error) {
            FCampos.clear();
            EnviarComando(Comando);
            if (FError) throw TErrorFiscal(base + Error);
          };
          paso("jR" + B(sDocumento), "RUC (" + sDocumento + ")");
          paso("jS" + B(RazonSocial), "RazonSocial(" + RazonSocial + ")");
          paso("j1" + B(Domicilio1), "Direccion (" + Domicilio1 + ")");
          resultado = UltimoNumeroTique();
          break;
        }

        default: break;
      }
    });
  } catch (...) {
    // The status message is cleared on failure too, before the error goes on to the caller;
    // otherwise it would keep saying that an invoice is being issued.
    MostrarEstado(QString());
    throw;
  }
  MostrarEstado(QString());
  return resultado;
}

// Returns the number of the closed document, or 0 if the printer refuses. Unlike TF_Open it does
// not turn a refusal into an exception: the caller has to look at FError. The three lines are used
// only by the second-generation Epson.
int TLazCFComponente::Tf_Close(const QByteArray& Linea1, const QByteArray& Linea2, const QByteArray& Linea3) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  // This only chooses the wording of the message; the switch below decides what is sent.
  const bool tiqueFactura = FMarca == M::cfMarcaEpson || FMarca == M::cfMarcaEpson2daGen || FMarca == M::cfMarcaHasar ||
                            FMarca == M::cfMarcaBematech || FMarca == M::cfMarcaBixolon;
  MostrarEstado(tiqueFactura ? QStringLiteral("Cerrando ticket factura...") : QStringLiteral("Cerrando comprobante..."));
  int resultado = 0;
  try {
    ConCursorOcupado([&] {
      switch (FMarca) {
        case M::cfMarcaNinguna:
          // The number is read before it is incremented, so the result is that of the document
          // just closed and the next one starts on a new number.
          resultado = FNumeroNoFiscal;
          IncrementarNumero();
          break;

        case M::cfMarcaLPT:
          FImprimiendoNoFiscal = false;
          ImprimirLPT(QStringLiteral("---------------------------"));
          ImprimirLPT(FormatoPascal(QStringLiteral("TOTAL.................%7.2f"), {FTotalNoFiscal}));
          ImprimirLPT(QStringLiteral("---------------------------"));
          ImprimirPieLPT();
          resultado = FNumeroNoFiscal;
          IncrementarNumero();
          break;

        case M::cfMarcaEpson:
          FCampos.clear();
          // The first field and the letter repeat what TF_Open sent for this document.
          FCampos << (EsLX(FModelo) ? "F" : "T") << B(FLetraComprobante) << QByteArray();
          EnviarComando(QByteArray("\x65"));
          if (!FError) resultado = UltimoNumeroFactura();
          break;

        case M::cfMarcaEpson2daGen:
          FCampos.clear();
          // The length is given because the first byte is zero: without it the literal would be
          // taken as an empty string.
          FCampos << QByteArray("\x00\x13", 2);
          AgregarLineasCierre(Linea1, Linea2, Linea3);
          EnviarComando(QByteArray("\x0B\x06", 2));
          // The query is passed as a function, not as its result, so that it does not run at all
          // when the close was refused.
          resultado = NumeroTrasCierre([this] { return UltimoNumeroFactura(); });
          break;

        case M::cfMarcaHasar:
          FCampos.clear();
          EnviarComando(QByteArray("E"));
          resultado = NumeroTrasCierre([this] { return UltimoNumeroFactura(); });
          break;

        case M::cfMarcaBematech:
          FCampos.clear();
          EnviarComando(QByteArray("\x22"));
          // The pause separates the close from the number query that follows.
          Pausa();
          resultado = NumeroTrasCierre([this] { return UltimoNumeroTique(); });
          break;

        case M::cfMarcaBixolon:
          FCampos.clear();
          EnviarComando(QByteArray("101"));
          Pausa();
          resultado = NumeroTrasCierre([this] { return UltimoNumeroTique(); });
          break;

        case M::cfMarcaFiscat: {
          // The printer closes only a paid document: a zero cash payment settles it.
          TF_Pago(QStringLiteral("EFECTIVO"), false, 0);
          FCampos.clear();
          EnviarComando(NibblesFiscat("0038"));
          int numero = 0;
          // The number comes from the first field of the close answer, with no further query. The
          // test for an empty list must come first, as first() needs an element; a field that is
          // not a number gives 0.
          resultado = !FDatosDeSalida.isEmpty() && EnteroDeCampo(FDatosDeSalida.first(), numero) ? numero : 0;
          break;
        }

        default: break;
      }
    });
  } catch (...) {
    MostrarEstado(QString());
    throw;
  }
  // After a normal close the low paper warning stays on view instead of the closing message. It
  // reflects the last status decoded.
  MostrarEstado(FPocoPapel ? QStringLiteral("Poco Papel") : QString());
  return resultado;
}

int TLazCFComponente::NumeroTrasCierre(const std::function<int()>& Consulta) {
  // A refused close is the caller's to report: asking the number would be a new exchange, and its
  // answer would clear the refusal before the caller read it.
  if (FError) return 0;
  return Consulta();
}

int TLazCFComponente::EsperaBematechMs() const {
  // The printer's settle time after a document opens: twice the brand pause.
  return 2 * FTiempos.PausaMs;
}
