// The cash drawer on the printer, the VAT rates a printer has programmed and the closing legend of
// a plain serial ticket.
#include "fiscal/LazCF.h"

namespace {

// A rate in hundredths as the item lines name it: at least two integer digits, a point and two
// decimals ("05.00", "21.00"), whatever the process locale.
QString TasaTexto(int Centesimos) {
  const int absoluto = Centesimos < 0 ? -Centesimos : Centesimos;
  return QStringLiteral("%1%2.%3")
      .arg(Centesimos < 0 ? QStringLiteral("-") : QString())
      .arg(absoluto / 100, 2, 10, QLatin1Char('0'))
      .arg(absoluto % 100, 2, 10, QLatin1Char('0'));
}

// A packed-decimal byte: the high nibble the tens, the low nibble the units.
int DesdeBCD(unsigned char Byte) { return (Byte >> 4) * 10 + (Byte & 0x0F); }

QString Hexa2(unsigned char Byte) { return QStringLiteral("%1").arg(Byte, 2, 16, QLatin1Char('0')).toUpper(); }

// What a Bematech printer is taken to have programmed when its answer cannot be used, after the
// "00.00" every list starts with.
const QStringList kAlicuotasBematechPorDefecto = {QStringLiteral("10.50"), QStringLiteral("21.00"),
                                                  QStringLiteral("27.00"), QStringLiteral("05.00"),
                                                  QStringLiteral("02.50")};

}  // namespace

void TLazCFComponente::AbrirCajon() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  MostrarEstado(QStringLiteral("Abriendo cajón..."));
  ConCursorOcupado([&] {
    FCampos.clear();
    switch (FMarca) {
      case TLazCFMarca::cfMarcaEpson: EnviarComando(QByteArray("\x7B")); break;
      case TLazCFMarca::cfMarcaEpson2daGen: EnviarComando(QByteArray("\x07\x07")); break;
      case TLazCFMarca::cfMarcaHasar:
      case TLazCFMarca::cfMarcaBematech: EnviarComando(QByteArray("\x16\x64")); break;
      case TLazCFMarca::cfMarcaBixolon: EnviarComando(QByteArray("0")); break;
      case TLazCFMarca::cfMarcaFiscat: EnviarComando(NibblesFiscat("006A")); break;
      default: break;
    }
  });
  MostrarEstado(QString());
}

void TLazCFComponente::CargaAlicuotas() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  if (FMarca == TLazCFMarca::cfMarcaBematech) {
    Loguear(QStringLiteral("DEBUG: CargaAlicuotas Bematech iniciando"));
    if (FAlicuotas.size() > 1) {
      Loguear(QStringLiteral("DEBUG: Alícuotas ya cargadas, saliendo"));
      return;
    }
    try {
      FAlicuotas.clear();
      FAlicuotas << TasaTexto(0);
      Loguear(QStringLiteral("DEBUG: Enviando comando #$1A para obtener alícuotas"));
      FCampos.clear();
      EnviarComando(QByteArray("\x1A"));
      Loguear("DEBUG: DatoRecibido length: " + QString::number(FDatoRecibido.size()));
      Loguear("DEBUG: BytesRecibidos length: " + QString::number(FBytesRecibidos.size()));
      const QByteArray datos = FBytesRecibidos.isEmpty() ? FDatoRecibido : FBytesRecibidos;
      if (datos.size() >= 35) {
        Loguear(QStringLiteral("DEBUG: Procesando tasas de respuesta Bematech"));
        // Sixteen rates, each two packed-decimal bytes (the integer part, then the hundredths),
        // from the second byte of the answer on.
        for (int i = 0; i <= 15 && 2 * i + 2 < datos.size(); ++i) {
          const auto entero = static_cast<unsigned char>(datos[2 * i + 1]);
          const auto decimales = static_cast<unsigned char>(datos[2 * i + 2]);
          const int centesimos = DesdeBCD(entero) * 100 + DesdeBCD(decimales);
          Loguear("DEBUG: Tasa " + QString::number(i) + " - Bytes: " + Hexa2(entero) + " " + Hexa2(decimales) + " = " +
                  TasaTexto(centesimos) + "%");
          if (centesimos > 0) FAlicuotas << TasaTexto(centesimos);
        }
        Loguear("DEBUG: Total alícuotas cargadas: " + QString::number(FAlicuotas.size() - 1));
      } else if (datos == QByteArray("\x06") || datos.size() == 1) {
        Loguear(QStringLiteral("DEBUG: Solo se recibió ACK, cargando alícuotas por defecto"));
        FAlicuotas << kAlicuotasBematechPorDefecto;
      } else {
        Loguear(QStringLiteral("DEBUG: Respuesta muy corta para alícuotas, usando valores por defecto"));
        FAlicuotas << kAlicuotasBematechPorDefecto;
      }
    } catch (const std::exception& e) {
      // The item lines need rates to name: a failed load falls back on the usual ones.
      Loguear("DEBUG: Error en CargaAlicuotas: " + QString::fromUtf8(e.what()));
      FAlicuotas << kAlicuotasBematechPorDefecto;
    }
    Loguear("DEBUG: CargaAlicuotas completado, total: " + QString::number(FAlicuotas.size()));
  } else if (FMarca == TLazCFMarca::cfMarcaBixolon) {
    if (FAlicuotas.size() > 1) return;
    FAlicuotas.clear();
    FAlicuotas << TasaTexto(0);
    try {
      EnviarComando(QByteArray("S3"));
      // Three rates in hundredths, four digits each: the first after the answer's echo and one
      // more character, the other two after their field's letter.
      for (int i = 0; i <= 2 && i < FDatosDeSalida.size(); ++i) {
        int centesimos = 0;
        if (!EnteroDeCampo(FDatosDeSalida[i].mid(i == 0 ? 3 : 1, 4), centesimos)) centesimos = 0;
        FAlicuotas << TasaTexto(centesimos);
      }
    } catch (const std::exception& e) {
      // The rates read so far stay; the load itself never fails its caller.
      Loguear("DEBUG: Error en CargaAlicuotas: " + QString::fromUtf8(e.what()));
    }
  }
}

void TLazCFComponente::PieNoFiscalCOM() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  const auto escribir = [this](const QByteArray& Bytes) {
    if (FComPort) (void)FComPort->Escribir(Bytes);
  };
  Pausa();
  for (const char* linea : {"GRACIAS POR SU COMPRA", "LO ESPERAMOS NUEVAMENTE", "COMPROBANTE NO VALIDO",
                            "      FISCALMENTE", "   SOLICITE SU FACTURA"})
    escribir(QByteArray(linea) + "\r\n");
  Pausa();
  for (int i = 0; i < 5; ++i) escribir(QByteArray(" \r\n"));
  Pausa();
  // Reset, then cut the paper.
  escribir(QByteArray("\x1B\x40\x1D\x56\x01"));
  if (FComPort) FComPort->Cerrar();
  FPuertoAbierto = false;
}

void TLazCFComponente::PieNoFiscalCOMPOS() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  const auto escribir = [this](const QByteArray& Bytes) {
    if (FComPort) (void)FComPort->Escribir(Bytes);
  };
  Pausa();
  for (const char* linea :
       {"", "LO ESPERAMOS NUEVAMENTE", "COMPROBANTE NO VALIDO", "      FISCALMENTE", "   SOLICITE SU FACTURA"})
    escribir(QByteArray(linea) + "\n");
  Pausa();
  for (int i = 0; i < 3; ++i) escribir(QByteArray(" \n"));
  Pausa();
  // Feed, then cut.
  escribir(QByteArray("\x1D\x56\x41"));
  if (FComPort) FComPort->Cerrar();
  FPuertoAbierto = false;
}
