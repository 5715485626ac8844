// The wire protocol: one command framed for the printer's brand, its answer read byte by byte,
// acknowledged and split into fields, three attempts at most, and every exchange in the logs.
#include "fiscal/LazCF.h"

#include "data/globales.h"
#include "data/reloj.h"
#include "platform/multilog.h"

#include <QElapsedTimer>

namespace {

constexpr char SOH = 0x01;
constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char ENQ = 0x05;
constexpr char ACK = 0x06;
constexpr char TAB = 0x09;
constexpr char LF = 0x0A;
constexpr char DC2 = 0x12;
constexpr char NAK = 0x15;
constexpr char SYN = 0x16;
constexpr char ESC = 0x1B;
constexpr char FS = 0x1C;

// The most a chunk holds; a longer stream starts it again from its first byte.
constexpr int kMaximoTrozo = 1001;

// The frame a second-generation Epson (and a Fiscat) sends while it works, between answers.
const QByteArray kMantenerVivo = QByteArray("\x02\x80\x03" "0085", 7);

QByteArray SumaHexa(const QByteArray& Bytes) {
  unsigned suma = 0;
  for (const char c : Bytes) suma += static_cast<unsigned char>(c);
  return QByteArray::number(suma, 16).toUpper().rightJustified(4, '0');
}

QByteArray Hexa4(unsigned Valor) { return QByteArray::number(Valor & 0xFFFF, 16).toUpper().rightJustified(4, '0'); }

}  // namespace

void TLazCFComponente::Pausa() {
  switch (FMarca) {
    case TLazCFMarca::cfMarcaFiscat: return;
    case TLazCFMarca::cfMarcaBixolon:
      Esperar(FTiempos.PausaMs);
      Esperar(FTiempos.PausaMs);
      return;
    default: Esperar(FTiempos.PausaMs);
  }
}

void TLazCFComponente::LimpiarPuerto() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  if (FComPort && FComPort->EstaAbierto()) FComPort->Purgar();
}

void TLazCFComponente::LogFiscal(const QString& Texto) {
  TLogger& logger = Logger();
  if (logger.CantidadCanales() < 2) return;
  TMensajeLog mensaje;
  mensaje.Tipo = 1;
  mensaje.Momento = AhoraRapido();
  mensaje.Texto = Texto + QStringLiteral(" \t");
  logger.EnviarA(1, mensaje);
}

void TLazCFComponente::AvanzarSecuencia() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  if (FSecuencia == 0x7F)
    FSecuencia = FMarca == TLazCFMarca::cfMarcaEpson2daGen ? 0x9E : 0x21;
  else
    ++FSecuencia;
}

QByteArray TLazCFComponente::ArmarTrama(const QByteArray& Comando) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  const char seq = char(FSecuencia & 0xFF);
  QByteArray trama;
  switch (FMarca) {
    case TLazCFMarca::cfMarcaEpson:
    case TLazCFMarca::cfMarcaEpson2daGen:
    case TLazCFMarca::cfMarcaHasar: {
      Loguear(QString::asprintf("**ENVIANDO** Secuencia:%2X", unsigned(FSecuencia)));
      trama.append(STX).append(seq).append(Comando);
      for (const QByteArray& campo : FCampos) trama.append(FS).append(campo);
      trama.append(ETX);
      LoguearTrama(QStringLiteral(">"), trama);
      trama.append(SumaHexa(trama));
      break;
    }
    case TLazCFMarca::cfMarcaFiscat: {
      Loguear(QString::asprintf("**ENVIANDO** Secuencia:%2X", unsigned(FSecuencia)));
      QByteArray cuerpo;
      cuerpo.append(seq).append(Comando);
      for (const QByteArray& campo : FCampos) cuerpo.append(campo).append(TAB);
      cuerpo.append(ENQ);
      // The check covers the length field as it travels, in its nibble form.
      const QByteArray largo = NibblesFiscat(Hexa4(unsigned(cuerpo.size() + 36)));
      unsigned suma = 0;
      for (const char c : largo + cuerpo) suma += static_cast<unsigned char>(c);
      trama.append(SOH).append(largo).append(cuerpo).append(NibblesFiscat(Hexa4(suma))).append(ETX);
      break;
    }
    case TLazCFMarca::cfMarcaBematech: {
      if (Comando.isEmpty()) break;
      QByteArray cuerpo = Comando;
      if (cuerpo.at(0) != STX && cuerpo.at(0) != ESC) cuerpo.prepend(FS);
      const unsigned nb = unsigned(cuerpo.size()) + 2;
      unsigned cs = 0;
      for (const char c : cuerpo) cs += static_cast<unsigned char>(c);
      trama.append(STX).append(char(nb % 256)).append(char((nb / 256) & 0xFF)).append(cuerpo);
      trama.append(char(cs % 256)).append(char((cs / 256) & 0xFF));
      LoguearTrama(QStringLiteral(">"), trama);
      break;
    }
    case TLazCFMarca::cfMarcaBixolon: {
      if (Comando.size() == 1 && Comando.at(0) == NAK) {
        trama = Comando;
        Loguear(QStringLiteral("**BIXOLON** NACK"));
      } else if (!Comando.isEmpty()) {
        trama.append(STX).append(Comando).append(ETX);
        trama.append(CalcularLRC(Comando + ETX));
      }
      if (!trama.isEmpty()) LoguearTrama(QStringLiteral(">"), trama);
      break;
    }
    default: break;
  }
  return trama;
}

void TLazCFComponente::EnviarComando(const QByteArray& Comando) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FEstadoImpresora = 0;
  FEstadoFiscal = 0;
  if (FMarca == TLazCFMarca::cfMarcaEpson2daGen && (FSecuencia == 0x21 || FSecuencia == 0x100)) FSecuencia = 0x9E;
  QStringList lineas;
  if (!FComPort) {
    FError = true;
    FErrorText = QStringLiteral("No se asignó puerto de comunicaciones.");
    return;
  }

  int fallidos = 0;
  FErrorComunicacion = true;
  FErrorProtocolo = true;
  FError = false;
  while (fallidos < 3 && (FErrorComunicacion || FErrorProtocolo)) {
    FErrorComunicacion = false;
    FErrorProtocolo = false;
    FDatoRecibido.clear();
    FChecksum.clear();
    try {
      if (FMarca != TLazCFMarca::cfMarcaLPT && !FComPort->EstaAbierto())
        AbrirPuerto(FMarca == TLazCFMarca::cfMarcaBixolon ? 'E' : 'N', QStringLiteral("No se puede abrir el COM"));
      const QByteArray trama = ArmarTrama(Comando);
      FComPort->Purgar();
      if (!trama.isEmpty() && !FComPort->Escribir(trama))
        throw TErrorFiscal("No se puede escribir en el puerto: " + FComPort->Error());
      const QString enviado = "FISCAL SEND:" + TextoAHexa(trama);
      LogFiscal(enviado);
      Loguear(enviado);
      Pausa();
      FEstadoRecepcion = 1;
      RecibirRespuesta();
    } catch (const std::exception& e) {
      LogFiscal("ERROR ENVIANDO COMANDO: " + QString::fromUtf8(e.what()));
      FError = true;
      // Marked closed and closed: the next command opens the port afresh.
      FPuertoAbierto = false;
      FComPort->Cerrar();
      return;
    }
    if (FErrorComunicacion || FErrorProtocolo) {
      ++fallidos;
      MostrarEstado(FErrorComunicacion ? QString::asprintf("Error de comunicación, reintento #%1d", fallidos + 1)
                                       : QString::asprintf("Error de protocolo, reintento #%1d", fallidos + 1));
    }
    ParsearRespuesta();
  }

  FStatusPrint.clear();
  FStatusFiscal.clear();
  FFiscalResponse.clear();
  if (fallidos >= 3) {
    FError = true;
    FErrorText = QStringLiteral("Se reintentó muchas veces.");
    return;
  }
  AvanzarSecuencia();
  FError = false;
  DecodificarEstado(Comando, lineas);
}

bool TLazCFComponente::EsByteDeCorte(char Byte) const {
  switch (FMarca) {
    case TLazCFMarca::cfMarcaBematech:
    case TLazCFMarca::cfMarcaBixolon: return Byte == ACK || Byte == ENQ || Byte == NAK;
    case TLazCFMarca::cfMarcaFiscat: return Byte == ETX;
    default: return false;
  }
}

void TLazCFComponente::EnviarACK() {
  Pausa();
  FComPort->Escribir(QByteArray(1, ACK));
  LogFiscal(QStringLiteral("ENVIADO ACK: ") + QChar(ACK));
  // The answer is complete: whatever empty reads came before, this attempt reached the printer.
  FErrorComunicacion = false;
}

void TLazCFComponente::ProcesarByteEpson(char Byte) {
  switch (Byte) {
    case STX:
      if (FEstadoRecepcion == 1) {
        FDatoRecibido.clear();
        FChecksum.clear();
        FEstadoRecepcion = 2;
      }
      return;
    case ETX:
      if (FEstadoRecepcion == 2) FEstadoRecepcion = 3;
      return;
    case ENQ: FErrorProtocolo = true; return;
    case DC2: return;
    default:
      if (FEstadoRecepcion == 3) {
        FChecksum.append(Byte);
        if (FChecksum.size() == 3) {
          FEstadoRecepcion = 0;
          EnviarACK();
        }
      } else {
        FDatoRecibido.append(Byte);
      }
  }
}

void TLazCFComponente::ProcesarByteHasar(char Byte, bool UltimoDelTrozo) {
  switch (Byte) {
    case STX:
      if (FEstadoRecepcion == 1) {
        FDatoRecibido.clear();
        FChecksum.clear();
        FEstadoRecepcion = 2;
      } else {
        FErrorProtocolo = true;
      }
      return;
    case ETX:
      if (FEstadoRecepcion == 2)
        FEstadoRecepcion = 3;
      else
        FErrorProtocolo = true;
      return;
    case ACK:
    case DC2: return;
    case NAK: FErrorProtocolo = true; return;
    default:
      if (FEstadoRecepcion == 3) {
        FChecksum.append(Byte);
        if (FChecksum.size() == 4 || UltimoDelTrozo) {
          FEstadoRecepcion = 0;
          EnviarACK();
        }
      } else {
        FDatoRecibido.append(Byte);
      }
  }
}

bool TLazCFComponente::ProcesarByteBematechBixolon(char Byte, bool UltimoDelTrozo, const QByteArray& Trozo) {
  switch (Byte) {
    case ENQ:
    case NAK:
      FDatoRecibido = QByteArray(1, Byte);
      FErrorProtocolo = true;
      FError = true;
      FEstadoRecepcion = 0;
      FErrorText = QStringLiteral("Comando no pudo ser procesado");
      return false;
    case ACK:
      FDatoRecibido = QByteArray(1, ACK);
      FErrorProtocolo = false;
      FErrorComunicacion = false;
      FEstadoRecepcion = 0;
      if (FMarca == TLazCFMarca::cfMarcaBematech) {
        Loguear(QStringLiteral("DEBUG: Bematech recibió ACK - Estado finalizado"));
        if (FComPort) {
          Esperar(FTiempos.EsperaCortaMs);
          FComPort->Purgar();
          Loguear(QStringLiteral("DEBUG: Buffer purgado después de ACK"));
        }
      }
      return false;
    case STX:
      if (FEstadoRecepcion == 1) {
        FDatoRecibido.clear();
        FChecksum.clear();
        FBytesRecibidos.clear();
        FEstadoRecepcion = 2;
        break;
      }
      // Inside the answer an STX is a data byte: a check byte may have that value, and an answer
      // whose last byte is one would never end.
      [[fallthrough]];
    default:
      FDatoRecibido.append(Byte);
      if (UltimoDelTrozo) {
        FEstadoRecepcion = 0;
        FErrorComunicacion = false;
      }
  }
  if (FEstadoRecepcion == 0) return false;
  FBytesRecibidos = Trozo;
  return true;
}

void TLazCFComponente::RecibirRespuesta() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  int lecturasVacias = 0;
  QElapsedTimer reloj;
  reloj.start();
  FBytesRecibidos.clear();
  const bool fiscat = FMarca == TLazCFMarca::cfMarcaFiscat;
  // Fiscat's answer may come in several chunks: they are gathered until one ends with ETX.
  QByteArray fiscatAcumulado;

  while (FEstadoRecepcion != 0) {
    if (lecturasVacias >= 3) FEstadoRecepcion = 0;
    Pausa();

    QByteArray trozo;
    char byte = 0;
    while (FComPort->LeerByte(byte, FTiempos.ByteMs)) {
      if (trozo.size() >= kMaximoTrozo) trozo.clear();
      trozo.append(byte);
      if (EsByteDeCorte(byte)) break;
    }
    if (!trozo.isEmpty()) {
      const QString recibido = "FISCAL RECV:" + TextoAHexa(trozo);
      LogFiscal(recibido);
      Loguear(recibido);
    }

    if (FMarca == TLazCFMarca::cfMarcaEpson2daGen) {
      trozo.replace(kMantenerVivo, QByteArray());
      trozo.replace(QByteArray(1, SYN), QByteArray());
    } else if (fiscat) {
      if (trozo.size() == 1 && trozo.at(0) == ESC) trozo.clear();
      trozo.replace(kMantenerVivo, QByteArray());
    }

    if (trozo.isEmpty()) {
      if (FComPort->DSR() == TLineaDSR::Apagada || reloj.elapsed() > FTiempos.GraciaMs) {
        FErrorComunicacion = true;
        ++lecturasVacias;
        Esperar(FTiempos.EsperaLecturaVaciaMs);
      } else {
        lecturasVacias = 0;
        FErrorProtocolo = false;
      }
      continue;
    }

    lecturasVacias = 0;
    FErrorProtocolo = false;
    if (fiscat) {
      fiscatAcumulado += trozo;
      FDatoRecibido = fiscatAcumulado;
      FBytesRecibidos = fiscatAcumulado;
      if (fiscatAcumulado.endsWith(ETX)) {
        FEstadoRecepcion = 0;
        FErrorComunicacion = false;
      }
      continue;
    }
    for (qsizetype i = 0; i < trozo.size() && FEstadoRecepcion != 0 && !FErrorProtocolo; ++i) {
      const char b = trozo.at(i);
      const bool ultimo = i == trozo.size() - 1;
      switch (FMarca) {
        case TLazCFMarca::cfMarcaEpson:
        case TLazCFMarca::cfMarcaEpson2daGen: ProcesarByteEpson(b); break;
        case TLazCFMarca::cfMarcaHasar: ProcesarByteHasar(b, ultimo); break;
        case TLazCFMarca::cfMarcaBematech:
        case TLazCFMarca::cfMarcaBixolon:
          if (!ProcesarByteBematechBixolon(b, ultimo, trozo)) i = trozo.size();
          break;
        default: break;
      }
    }
    // A refusal or a stray frame byte ends the attempt at once, to be sent again as a protocol
    // failure, rather than being read past while the grace lasts.
    if (FErrorProtocolo) FEstadoRecepcion = 0;
  }
}

void TLazCFComponente::ParsearRespuesta() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FDatosDeSalida.clear();
  const char separador = FMarca == TLazCFMarca::cfMarcaBixolon ? LF : FS;
  if (!FDatoRecibido.isEmpty()) FDatosDeSalida = FDatoRecibido.split(separador);
  if (FMarca == TLazCFMarca::cfMarcaFiscat) {
    const qsizetype tab = FDatoRecibido.indexOf(TAB);
    const QByteArray resto = FDatoRecibido.mid(tab < 0 ? 0 : tab + 1, 50);
    FDatosDeSalida.clear();
    if (!resto.isEmpty()) FDatosDeSalida = resto.split(TAB);
  }
  for (qsizetype i = 0; i < FDatosDeSalida.size(); ++i)
    Loguear("DatosDeSalida[" + QString::number(i) + "]:" + QString::fromLatin1(FDatosDeSalida.at(i)));
  if (!FDatosDeSalida.isEmpty() && !FDatosDeSalida.first().isEmpty()) {
    FSecuenciaRecibida = static_cast<unsigned char>(FDatosDeSalida.first().at(0));
    Loguear(QString::asprintf("**RECIBO** Secuencia recibida :%2X", unsigned(FSecuenciaRecibida)));
  }
  LoguearTrama(QStringLiteral("<"), FDatoRecibido);
  if (FMarca == TLazCFMarca::cfMarcaEpson2daGen && !FDatosDeSalida.isEmpty() &&
      (FSecuenciaRecibida - FSecuencia > 5 || FSecuencia - FSecuenciaRecibida > 5)) {
    Loguear(QString::asprintf("**DESCARTANDO SECUENCIA** Secuencia recibida :%2X / Secuencia enviada :%2X",
                              unsigned(FSecuenciaRecibida), unsigned(FSecuencia)));
    FDatoRecibido.clear();
    FDatosDeSalida.clear();
    FChecksum.clear();
  }
}

void TLazCFComponente::RetornaInfoBematech(unsigned char Indice, QByteArray& Info) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  EnviarComando(QByteArray("#") + char(Indice));
  static const unsigned char kTextuales[] = {0,  2,  13, 16, 17, 20, 21, 28, 29, 32, 33, 34, 40, 42, 43, 44,
                                             48, 49, 50, 51, 58, 60, 61, 62, 63, 65, 70, 74, 75, 76, 254};
  for (const unsigned char t : kTextuales) {
    if (t == Indice) {
      Info = FDatoRecibido;
      return;
    }
  }
  Info = RecortarControl(BCDATexto(FDatoRecibido));
}
