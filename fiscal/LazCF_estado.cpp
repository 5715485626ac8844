// The printer's status in each answer: the words taken out of the answer, the text of every bit
// that is set, which bits make the command fail, low paper and an open document.
#include "fiscal/LazCF.h"

namespace {

// A bit position, counted from 0 at the low end, with the UTF-8 text listed when that bit is set.
// A bit with no entry in a table adds no line, even when the printer sets it.
struct TBitTexto {
  int Bit;
  const char* Texto;
};

// The fiscal word of the first-generation Epson.
constexpr TBitTexto kFiscalEpson[] = {
    {0, "Bit  0 Checkeo de Memoria Fiscal !MAL!"},
    {1, "Bit  1 Checkeo RAM de Trabajo !MAL!"},
    {2, "Bit  2 Batera BAJA"},
    {3, "Bit  3 Comando NO Reconocido"},
    {4, "Bit  4 Campo de Datos INVALIDO"},
    {5, "Bit  5 Comando Inválido para el Estado Lógico del Equipo"},
    {6, "Bit  6 Se va a producir el OVERFLOW en el controlador"},
    {7, "Bit  7 La memoria Fiscal esta LLENA"},
    {8, "Bit  8 La memoria fiscal se esta por LLENAR"},
    {11, "Bit 11 Se llego al Máximo de Items o se requiere un cierre Z"},
    {12, "Bit 12 Documento Fiscal Abierto"},
    {13, "Bit 13 Documento Abierto"},
    {14, "Bit 14 Factura abierta, Hoja Suelta"},
    {15, "Bit 15 OR de bits 0-8 da 1"},
};

// The second generation: bit 7 is named when clear, bits 10 and 11 together have a text of their
// own; both are handled apart.
constexpr TBitTexto kFiscalEpson2G[] = {
    {0, "Bit  0 Checkeo de Memoria Fiscal !MAL!"},
    {2, "Bit  2 Batera BAJA"},
    {3, "Bit  3 Comando NO Reconocido"},
    {4, "Bit  4 Campo de Datos INVALIDO"},
    {5, "Bit  5 Comando Inválido para el Estado Lógico del Equipo"},
    {6, "Bit  6 Se va a producir el OVERFLOW en el controlador"},
    {8, "Bit  8 La memoria fiscal se esta por LLENAR"},
    {11, "Bit 11 Se llego al Máximo de Items o se requiere un cierre Z"},
    {12, "Bit 12 Documento Fiscal Abierto"},
    {13, "Bit 13 Documento Abierto"},
    {14, "Bit 14 Factura abierta, Hoja Suelta"},
    {15, "Bit 15 OR de bits 0-8 da 1"},
};

// Bits 4, 9 and 10 have no text. The texts and the failures are decided apart: DecodificarEstado
// fails the command on bits 0, 1, 3, 5, 6 and 7, so an entry added here is reported but does not
// raise FError until that list names it too.
constexpr TBitTexto kFiscalHasar[] = {
    {0, "Bit  0 Error en chequeo de memoria fiscal"},
    {1, "Bit  1 Error en chequeo de memoria de trabajo"},
    {2, "Bit  2 Batera BAJA"},
    {3, "Bit  3 Comando desconocido"},
    {5, "Bit  5 Comando no válido para el estado fiscal actual"},
    {6, "Bit  6 Desborde del Total"},
    {7, "Bit  7 La memoria Fiscal esta LLENA"},
    {8, "Bit  8 La memoria fiscal se esta por LLENAR"},
    {11, "Bit 11 Error en ingreso de fecha"},
    {12, "Bit 12 Documento Fiscal Abierto"},
    {13, "Bit 13 Documento Abierto"},
    {14, "Bit 14 Factura abierta"},
    {15, "Bit 15 OR de bits 0-8 da 1"},
};

// The printer word of Epson (both generations) and Hasar; Hasar names bits 2 to 6 and 8.
constexpr TBitTexto kImpresora[] = {
    {0, "Bit  0 Impresora Ocupada"},
    {1, "Bit  1 Impresora Seleccionada"},
    {2, "Bit  2 Error en la Impresora"},
    {3, "Bit  3 Impresora Fuera de Línea"},
    {4, "Bit  4 Poco papel auditoría"},
    {5, "Bit  5 Poco papel"},
    {6, "Bit  6 Buffer impresora lleno"},
    {8, "Bit  8 Tapa de impresora abierta"},
    {12, "Bit 12 Cajón de dinero abierto"},
    {14, "Bit 14 Impresora sin Papel"},
    {15, "Bit 15 Lógica OR Bits 0-6"},
};

// Tested against the last byte of the answer, which is kept as the fiscal word. A nonzero value
// fails the command, whichever bit it is.
constexpr TBitTexto kBematechST2[] = {
    {0, "Bit 0 - Comando NO ejecutado"},      {1, "Bit 1 - RIF NO Programado"},
    {2, "Bit 2 - Concatenamiento NO Permitido"}, {3, "Bit 3 - Alicuotas Llenas"},
    {4, "Bit 4 - Alicuota NO Programable"},   {5, "Bit 5 - CMOS NO Volatil"},
    {6, "Bit 6 - Memoria Fiscal LLena"},      {7, "Bit 7 - Tipo de Parametro Invalido"},
};

// Tested against the byte before the last, kept as the printer word. These bits do not raise
// FError: bit 1 marks an open document, bits 6 and 7 report low paper, and the others only add
// their line.
constexpr TBitTexto kBematechST1[] = {
    {0, "Bit 0 - Nro de Parametros invalidos"}, {1, "Bit 1 - Comprobante Abierto"},
    {2, "Bit 2 - Comando Inexistente"},         {3, "Bit 3 - CMD no empieza con ESC"},
    {4, "Bit 4 - Impresora En ERROR"},          {5, "Bit 5 - Error en el Reloj"},
    {6, "Bit 6 - Poco Papel"},                  {7, "Bit - 7 Fin del papel"},
};

// Bixolon, in the order the texts are listed (high bits first).
constexpr TBitTexto kBixolonImpresora[] = {
    {4, "Bit 4 - Memoria Fiscal cercana a agotarse"}, {3, "Bit 3 - Memoria Fiscal Llena"},
    {2, "Bit 2 - Buffer Lleno"},                      {1, "Bit 1 - Comprobante No Fiscal Abierto"},
    {0, "Bit 0 - Comprobante Abierto"},
};

// Tested against the fiscal word. The bits listed are the same ones that fail the command further
// down, so the two lists have to change together.
constexpr TBitTexto kBixolonFiscal[] = {
    {5, "Bit 5 - Error Critico"}, {3, "Bit 3 - Error de Gaveta"}, {2, "Bit 2 - Error Impresor"},
    {1, "Bit 1 - Error en Impresora"}, {0, "Bit 0 - Error en Papel"},
};

// Tested against the low byte of the printer word. Only bit 5 fails the command; the others are
// just reported.
constexpr TBitTexto kFiscat1[] = {
    {0, "Bit  0 Error de sintaxis"},
    {1, "Bit  1 Codigo de comando incorrecto"},
    {2, "Bit  2 El Reloj no esta sincronizado"},
    {3, "Bit  3 No hay pantalla conectada"},
    {4, "Bit  4 Fallo en el mecanismo de impresion"},
    {5, "Bit  5 Error General"},
    {6, "Bit  6 Tapa abierta"},
};

// Tested against the high byte of the printer word, so bit 0 here is bit 8 of FEstadoImpresora.
// Bits 0 and 1 fail the command, while bit 2 raises FSinCierreZ24hs and leaves FError alone.
constexpr TBitTexto kFiscat2[] = {
    {0, "Bit(2) 0 Desbordamiento de memoria"},
    {1, "Bit(2) 1 Comando no permitido"},
    {2, "Bit(2) 2 Pasaron mas de 24hs de la ultima zeta"},
};

// Tested against the third status byte, kept as the fiscal word. Bit 0 fails the command, bit 1
// sets the low paper flag and bit 3 only adds its line.
constexpr TBitTexto kFiscat3[] = {
    {0, "Bit(3) 0 Sin Papel"},
    {1, "Bit(3) 1 Poco Papel"},
    {3, "Bit(3) 3 Documento Fiscal Abierto"},
};

// The lines come out in table order, not bit order, which is why a table can list its high bits
// first. N is deduced from the array, so a table can grow without touching the callers.
template <size_t N>
void AgregarBits(QStringList& Lineas, const TBitTexto (&Tabla)[N], int Palabra) {
  for (const TBitTexto& b : Tabla)
    if (BitActivo(Palabra, b.Bit)) Lineas << QString::fromUtf8(b.Texto);
}

// For effects shared by several bits, where one set bit is enough. An empty list gives false.
bool AlgunBit(int Palabra, std::initializer_list<int> Bits) {
  for (const int b : Bits)
    if (BitActivo(Palabra, b)) return true;
  return false;
}

// An Epson or Hasar status field: its value as hexadecimal, or the failure raised to the caller.
int HexaEstricto(const QByteArray& Campo) {
  bool ok = false;
  // toInt reports failure on text that is not hexadecimal and on a value too large for an int, but
  // it would accept a sign, so signs are refused apart. "C080" gives 0xC080, which has bits 15, 14
  // and 7 set.
  const int valor = Campo.toInt(&ok, 16);
  if (!ok || Campo.isEmpty() || Campo.startsWith('-') || Campo.startsWith('+'))
    throw TErrorFiscal("El estado \"" + QString::fromLatin1(Campo) + "\" de la impresora no es un número hexadecimal");
  return valor;
}

// Two upper-case digits for each byte: E0 80 becomes "E080", the form the return code comparisons
// expect. Without the cast to unsigned char, a byte from 0x80 up could be widened as a negative
// number and print as eight digits.
QString HexaDeBytes(const QByteArray& Bytes) {
  QString texto;
  for (const char c : Bytes) texto += QString::asprintf("%02X", unsigned(static_cast<unsigned char>(c)));
  return texto;
}

}  // namespace

// The memo shows one answer at a time: its old lines are dropped first. With no memo attached
// nothing happens, and the caller still has the list.
void TLazCFComponente::AgregarEstado(const QStringList& Lineas) {
  if (!FStatusMemo) return;
  FStatusMemo->Limpiar();
  for (const QString& l : Lineas) FStatusMemo->Agregar(l);
}

// Works in three passes: take the status words out of the answer in the brand's own layout, turn
// their bits into lines and flags, then report low paper. An FError already set on entry survives
// unless one of the branches clears it. The lock is recursive, so the same thread can enter again
// from the low paper event, which runs while the lock is held.
void TLazCFComponente::DecodificarEstado(const QByteArray& Comando, QStringList& Lineas) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  const auto& campos = FDatosDeSalida;
  const TLazCFMarca marca = FMarca;
  const bool epson = marca == TLazCFMarca::cfMarcaEpson;
  const bool epson2g = marca == TLazCFMarca::cfMarcaEpson2daGen;
  const bool hasar = marca == TLazCFMarca::cfMarcaHasar;
  const bool bematech = marca == TLazCFMarca::cfMarcaBematech;
  const bool bixolon = marca == TLazCFMarca::cfMarcaBixolon;
  const bool fiscat = marca == TLazCFMarca::cfMarcaFiscat;
  bool pocoPapelFiscat = false;

  // Take the status out of the answer.
  if (epson || hasar) {
    // Field 1 is the printer word and field 2 the fiscal word, both as hexadecimal text. A shorter
    // answer leaves the previous word in place. The text is stored before it is converted, so it
    // can still be read when HexaEstricto throws.
    if (campos.size() > 1) {
      FStatusPrint = QString::fromLatin1(campos.at(1));
      FEstadoImpresora = HexaEstricto(campos.at(1));
    }
    if (campos.size() > 2) {
      FStatusFiscal = QString::fromLatin1(campos.at(2));
      FEstadoFiscal = HexaEstricto(campos.at(2));
    }
  } else if (epson2g) {
    // The second generation sends raw bytes, not text. A first field of exactly two bytes is the
    // printer status itself; in a longer one the first byte is skipped and the next two are taken.
    if (campos.size() > 1) {
      const QByteArray& c0 = campos.at(0);
      if (c0.size() == 2)
        FStatusPrint = HexaDeBytes(c0.left(2));
      else if (c0.size() > 2)
        FStatusPrint = HexaDeBytes(c0.mid(1, 2));
    }
    if (campos.size() > 2 && campos.at(1).size() >= 2) FStatusFiscal = HexaDeBytes(campos.at(1).left(2));
    if (campos.size() > 3 && campos.at(3).size() >= 2) FFiscalResponse = HexaDeBytes(campos.at(3).left(2));
    // The numbers are derived from the stored text, so both forms agree. HexAEntero does not
    // throw, and an empty text gives 0; the empty case is turned into an error further down.
    FEstadoImpresora = int(HexAEntero(FStatusPrint.toLatin1()));
    FEstadoFiscal = int(HexAEntero(FStatusFiscal.toLatin1()));
  } else if (bematech) {
    // Only the request tells the two kinds of answer apart, which is why the command is passed in:
    // a command longer than one byte that starts with '#' asks for information.
    const bool informacion = Comando.size() > 1 && Comando.at(0) == '#';
    if (informacion) {
      // An information answer carries data, not ST1 and ST2: read as status, every registration
      // number would be an error.
      FError = false;
      FEstadoImpresora = 0;
      FEstadoFiscal = 0;
      FErrorText.clear();
    } else if (FDatoRecibido.size() >= 2) {
      // The status is the last two bytes, whatever data comes before them. An answer ending in 02
      // 00 gives printer word 2, an open document, and fiscal word 0, no error.
      FEstadoImpresora = static_cast<unsigned char>(FDatoRecibido.at(FDatoRecibido.size() - 2));
      FEstadoFiscal = static_cast<unsigned char>(FDatoRecibido.at(FDatoRecibido.size() - 1));
      FStatusPrint = QString::asprintf("%02X", unsigned(FEstadoImpresora));
      FStatusFiscal = QString::asprintf("%02X", unsigned(FEstadoFiscal));
    }
  } else if (bixolon) {
    const bool nak = Comando.size() == 1 && Comando.at(0) == 0x15;
    const bool enq = Comando.size() == 1 && Comando.at(0) == 0x05;
    // An answer to a command other than NAK counts as accepted: both words take 0x40, the value
    // the later tests treat as no error. An ENQ can replace them just below with the status really
    // received.
    if (!nak && !FDatoRecibido.isEmpty()) {
      FStatusPrint = QStringLiteral("40");
      FStatusFiscal = QStringLiteral("40");
      FEstadoImpresora = 0x40;
      FEstadoFiscal = 0x40;
    }
    if (nak || FDatoRecibido.isEmpty()) Loguear(QStringLiteral("**BIXOLON** NACK"));
    if (nak) {
      FError = true;
      Loguear(QStringLiteral("**BIXOLON** HNAK"));
    }
    if (enq) {
      // Only a four-byte answer is read as status, with the printer byte first and the fiscal byte
      // second.
      if (FDatoRecibido.size() == 4) {
        FEstadoImpresora = static_cast<unsigned char>(FDatoRecibido.at(0));
        FEstadoFiscal = static_cast<unsigned char>(FDatoRecibido.at(1));
        FStatusPrint = QString::asprintf("%02X", unsigned(FEstadoImpresora));
        FStatusFiscal = QString::asprintf("%02X", unsigned(FEstadoFiscal));
      }
      Loguear("**BIXOLON** NAK " + QString::fromLatin1(FBytesRecibidos));
    }
  } else if (fiscat) {
    // The status is the six bytes, at most, that follow the first 0x04; without that mark they are
    // taken from the start. FBytesRecibidos itself is cut down, so from here on it no longer holds
    // the whole answer.
    const qsizetype eot = FBytesRecibidos.indexOf(char(0x04));
    FBytesRecibidos = FBytesRecibidos.mid(eot < 0 ? 0 : eot + 1, 6);
    FStatusPrint = QString::fromLatin1(FBytesRecibidos.left(2));
    FStatusFiscal = QString::fromLatin1(FBytesRecibidos.mid(2, 2));
    // The first byte goes to the low half of the printer word and the second to the high half: 20
    // 04 becomes 0x0420, whose bit 5 belongs to the first table and bit 10 to bit 2 of the second.
    // With fewer than three bytes the earlier words stay.
    if (FBytesRecibidos.size() >= 3) {
      FEstadoImpresora = static_cast<unsigned char>(FBytesRecibidos.at(0)) |
                         (static_cast<unsigned char>(FBytesRecibidos.at(1)) << 8);
      FEstadoFiscal = static_cast<unsigned char>(FBytesRecibidos.at(2));
    }
  }

  // The second generation's return code.
  if (epson2g) {
    // An empty status or a response other than "0000" is a failure, and an empty response counts
    // as one too.
    if (FStatusFiscal.isEmpty() || FStatusPrint.isEmpty()) FError = true;
    if (FFiscalResponse != QLatin1String("0000")) FError = true;
    // These two fiscal words override the failure just set. The word is also zeroed, so the texts
    // below are built from 0 and no longer from the bits received.
    if (FStatusFiscal == QLatin1String("E080") || FStatusFiscal == QLatin1String("E082")) {
      FError = false;
      FStatusFiscal = QStringLiteral("0000");
      FEstadoFiscal = 0;
      FErrorText.clear();
    }
  }

  // The texts.
  const int fiscal = FEstadoFiscal;
  const int impresora = FEstadoImpresora;
  Lineas << "Status Fiscal:  [" + FStatusFiscal + "]";
  if (epson) {
    AgregarBits(Lineas, kFiscalEpson, fiscal);
  } else if (epson2g) {
    // Written as a loop of its own so that the two special texts fall in bit order: the one for a
    // clear bit 7 goes just before bit 8, and the one for bits 10 and 11 together just before bit
    // 11.
    for (const TBitTexto& b : kFiscalEpson2G) {
      if (b.Bit == 8 && !BitActivo(fiscal, 7)) Lineas << QStringLiteral("Bit  7 Jornada fiscal cerrada");
      if (b.Bit == 11 && BitActivo(fiscal, 10) && BitActivo(fiscal, 11))
        Lineas << QStringLiteral("memoria fiscal con desperfectos");
      if (BitActivo(fiscal, b.Bit)) Lineas << QString::fromUtf8(b.Texto);
    }
  } else if (hasar) {
    AgregarBits(Lineas, kFiscalHasar, fiscal);
    // A refused command fails; the low battery, the nearly full memory and the summary bit warn.
    if (AlgunBit(fiscal, {0, 1, 3, 5, 6, 7})) FError = true;
  } else if (bematech) {
    AgregarBits(Lineas, kBematechST2, fiscal);
    if (fiscal != 0) FError = true;
  }
  if (bixolon) {
    AgregarBits(Lineas, kBixolonImpresora, impresora);
    if (AlgunBit(impresora, {0, 1})) FComprobanteAbierto = true;
    if (AlgunBit(impresora, {0, 1, 2, 3})) FError = true;
    if (impresora == 0x40 || impresora == 0x60) FError = false;
  }
  if (epson) {
    // Bit 8 has no meaning listed for Epson, so the open cover text, which is Hasar's, is left
    // out.
    for (const TBitTexto& b : kImpresora)
      if (b.Bit != 8 && BitActivo(impresora, b.Bit)) Lineas << QString::fromUtf8(b.Texto);
  }
  if (fiscat) {
    const int b1 = impresora & 0xFF;
    const int b2 = (impresora >> 8) & 0xFF;
    AgregarBits(Lineas, kFiscat1, b1);
    AgregarBits(Lineas, kFiscat2, b2);
    AgregarBits(Lineas, kFiscat3, fiscal);
    if (BitActivo(b1, 5) || BitActivo(b2, 0) || BitActivo(b2, 1) || BitActivo(fiscal, 0)) FError = true;
    if (BitActivo(b2, 2)) FSinCierreZ24hs = true;
    if (BitActivo(fiscal, 1)) pocoPapelFiscat = true;
  }
  // For these brands the flag follows each answer in both directions, so it drops once bits 12, 13
  // and 14 are all clear. Bematech and Bixolon only raise it here.
  if (epson || hasar) FComprobanteAbierto = AlgunBit(fiscal, {12, 13, 14});
  // The second generation counts as having a document open when the low four bits of the fiscal
  // word are not all zero.
  if (epson2g) FComprobanteAbierto = AlgunBit(fiscal, {0, 1, 2, 3});
  Lineas << "Status Printer: [" + FStatusPrint + "]";
  if (!FFiscalResponse.isEmpty() && FFiscalResponse != QLatin1String("0000")) {
    Lineas << "Fiscal Response: [" + FFiscalResponse + "]";
    if (FFiscalResponse == QLatin1String("081B")) Lineas << QStringLiteral("Aparentemente la impresora requiere un Cierre Z");
  }
  if (hasar) {
    for (const TBitTexto& b : kImpresora)
      if (b.Bit >= 2 && b.Bit <= 8 && BitActivo(impresora, b.Bit)) Lineas << QString::fromUtf8(b.Texto);
    if (AlgunBit(impresora, {2, 3})) FError = true;
  }
  // The memo gets the list as it stands at this point. Lines added further down reach the caller's
  // list and, on a failure, FErrorText.
  AgregarEstado(Lineas);
  if (epson && (BitActivo(fiscal, 15) || AlgunBit(impresora, {2, 3, 6, 14}))) FError = true;
  // The printer texts of the second generation are listed only when one of these bits fails the
  // command. 0x4000 sets bit 14 and adds "Impresora sin Papel".
  if (epson2g && AlgunBit(impresora, {6, 14, 15})) {
    FError = true;
    for (const TBitTexto& b : kImpresora)
      if (b.Bit != 8 && BitActivo(impresora, b.Bit)) Lineas << QString::fromUtf8(b.Texto);
  }

  // Low paper: each bit that reports it calls the event once.
  FPocoPapel = fiscat && pocoPapelFiscat;
  auto avisarPocoPapel = [this] {
    FPocoPapel = true;
    if (FOnPocoPapel) FOnPocoPapel(*this);
  };
  if (epson || hasar) {
    if (BitActivo(impresora, 4)) avisarPocoPapel();
    if (BitActivo(impresora, 5)) avisarPocoPapel();
  }
  // Bits 0 and 1 are read as a pair: only the value 1 means low paper, while 2 and 3 do not.
  if (epson2g && BitActivo(impresora, 0) && !BitActivo(impresora, 1)) avisarPocoPapel();
  if (bematech) {
    AgregarBits(Lineas, kBematechST1, impresora);
    if (BitActivo(impresora, 1)) FComprobanteAbierto = true;
    if (BitActivo(impresora, 6)) avisarPocoPapel();
    if (BitActivo(impresora, 7)) avisarPocoPapel();
  }
  if (bixolon) {
    AgregarBits(Lineas, kBixolonFiscal, fiscal);
    if (AlgunBit(fiscal, {0, 1, 2, 3, 5})) FError = true;
    if (fiscal == 0x40) FError = false;
  }

  // Comes last so that the error text holds the lines of all the steps above. Without an error
  // FErrorText is not rewritten here.
  if (FError) FErrorText = Lineas.join(QLatin1Char('\n'));
}
