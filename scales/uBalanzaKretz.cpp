/*
 * Builds product records and framed messages for a scale, and runs the request and reply exchange
 * with it over TCP or a serial port. ConectarTCP or AbrirPuertoSerie comes first: each chooses the
 * channel and stores the letter that later enters the checksum. EnviarComando then frames a
 * payload, sends it through Enviar, which collects the answer with Recibir, and accepts that
 * answer only after its checksum and its status pass. While opening and sending, exceptions become
 * a false result with a text in FUltimoError. The record builders before the class hold no state
 * of their own.
 */
#include "scales/uBalanzaKretz.h"

#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_fiscal.h"
#include "data/reloj.h"
#include "platform/excepcion.h"
#include "platform/uclientetcp.h"
#include "platform/upuertoserie.h"

#include <QElapsedTimer>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr int kIntentosEnlace = 3;
constexpr int kPausaOcupada = 4000;
constexpr int kTramoDetenible = 50;

// Writes the low byte of the sum as two characters, one per half byte, each added to 0x30. This is
// not hexadecimal text: 0x1F gives "1?", since 0x30 + 15 is "?", where hexadecimal would give
// "1F".
QByteArray CaracteresSuma(unsigned Suma) {
  const unsigned s = Suma % 256;
  QByteArray r;
  r.append(char(0x30 + (s >> 4)));
  r.append(char(0x30 + (s & 0x0F)));
  return r;
}

// A whole number written in plain digits, with an optional minus sign; no blanks, no "+".
bool LeerEntero(const QString& Texto, qint64& Valor) {
  // A character outside Latin-1 turns into one that is no digit, so the parse refuses it.
  const QByteArray b = Texto.toLatin1();
  if (b.isEmpty()) return false;
  const auto [fin, ec] = std::from_chars(b.constData(), b.constData() + b.size(), Valor);
  // Both tests are needed: the first refuses text without a number or beyond 64 bits, the second
  // refuses a tail. "12a" returns false although Valor already holds 12, so callers must not use
  // Valor after a false.
  return ec == std::errc() && fin == b.constData() + b.size();
}

QString N(int Digitos, double Valor) { return NumeroACerosIzquierda(Digitos, Valor); }
QString T(const QString& Texto, int n) { return TextoFijoBalanza(Texto, n); }

}  // namespace

QByteArray TramaKretz(const QByteArray& Payload, bool FinCRLF) {
  QByteArray r;
  r.append(kSTXKretz);
  r.append(AgregarChecksumBalanzaTipo(Payload));
  r.append(kEOTKretz);
  if (FinCRLF) r.append("\r\n");
  return r;
}

// The result selects the layout in ArmarRegistroPLUKretz, and the mapping is not the identity:
// model "F" is written with format "C", and model "C" with format "H". An unlisted or empty letter
// falls back to "F". Applying it twice changes the answer: "H" gives "F", then "C".
QString LetraFormatoKretz(const QString& LetraModelo) {
  if (LetraModelo == QLatin1String("H") || LetraModelo == QLatin1String("J")) return QStringLiteral("F");
  if (LetraModelo == QLatin1String("F")) return QStringLiteral("C");
  if (LetraModelo == QLatin1String("C") || LetraModelo == QLatin1String("D")) return QStringLiteral("H");
  return QStringLiteral("F");
}

// Accepts 0 to 999999, what the records' six-digit product field can hold. Plu is written only on
// success, so the caller's value survives a refusal. With Recortar " 12 " reads as 12; without it
// the blanks make it fail.
bool LeerPluKretz(const QString& Codigo, bool Recortar, qint64& Plu) {
  qint64 v = 0;
  if (!LeerEntero(Recortar ? Codigo.trimmed() : Codigo, v) || v < 0 || v > 999999) return false;
  Plu = v;
  return true;
}

// Two decimals in CodeBarDecimales give 0, none give 2.
int DesplazamientoDecimalKretz() { return 2 - CodeBarDecimales; }

void ArmarRegistroPLUKretz(const QString& Letra, int NumeroBalanza, const QString& Codigo, const QString& Descripcion,
                           double Precio, bool Pesable, int Desplazamiento, QString& Payload) {
  const QString bandera = Pesable ? QStringLiteral("P") : QStringLiteral("N");
  // std::nearbyint follows the default rounding mode, ties to even: 0.125 gives 12, 0.375 gives 38.
  const double centavos = std::nearbyint(Precio * 100.0);
  qint64 leido = 0;
  // A code that is not a whole number goes out as product 0 rather than stopping the record;
  // callers that must refuse it check with LeerPluKretz first.
  const double numero = LeerEntero(Codigo.trimmed(), leido) ? double(leido) : 0.0;
  // "%.2d" pads to at least two digits: scale 5 gives "05".
  const QString cabeza = Letra + QString::asprintf("%.2d", NumeroBalanza) + QStringLiteral("2005");
  const QString desplazamiento = QString::number(Desplazamiento);
  const QChar primera = Letra.isEmpty() ? QChar() : Letra.at(0);
  // The fields are read by position, so order and widths must stay. This layout puts the product
  // number before a 26-character description and gives the price six digits; the other two put a
  // 36-character description first, give the price five digits and place the number near the end.
  if (primera == QLatin1Char('C') || primera == QLatin1Char('H')) {
    Payload = cabeza + N(6, numero) + T(Descripcion, 26) + N(6, centavos) + bandera + QStringLiteral("000000") +
              desplazamiento;
  } else if (primera == QLatin1Char('F')) {
    Payload = cabeza + T(Descripcion, 36) + QStringLiteral("0") + bandera + N(5, centavos) +
              QStringLiteral("000000") + QStringLiteral("000000") + N(6, numero) + QStringLiteral("00000") +
              QStringLiteral("01") + QStringLiteral("000") + QStringLiteral("000") + desplazamiento;
  } else {
    // Any other letter, or none, gets the same bytes after the header as "F"; only the literals
    // are grouped differently.
    Payload = cabeza + T(Descripcion, 36) + QStringLiteral("0") + bandera + N(5, centavos) +
              QStringLiteral("000000000000") + N(6, numero) + QStringLiteral("0000001000000") + desplazamiento;
  }
}

// The name fills two fields and the product number appears twice, first six digits wide, then
// five. The price reaches N unrounded, unlike in ArmarRegistroPLUKretz.
QString ArmarRegistroPLUReportTV(qint64 Plu, const QString& Nombre, double Precio, bool Pesable) {
  return QStringLiteral("D") + QLatin1String(kKretzPLU) + N(6, double(Plu)) + QStringLiteral("001000") + T(Nombre, 26) +
         T(Nombre, 26) + N(5, double(Plu)) + (Pesable ? QStringLiteral("P") : QStringLiteral("N")) +
         N(6, Precio * 100) + QStringLiteral("0000000001") + QStringLiteral("1");
}

// --- TKretzComunicacion -------------------------------------------------------------------------

TKretzComunicacion::TKretzComunicacion() = default;

TKretzComunicacion::~TKretzComunicacion() { (void)Cerrar(); }  // always true

bool TKretzComunicacion::ConectarTCP(const QString& Host, int Puerto, int NumeroBalanza, const QString& Letra) {
  // Set before connecting because Enviar and Recibir choose the channel by this flag alone, even
  // if a serial port is still held.
  FEsTCP = true;
  FLetra = Letra;
  FNumeroBalanza = NumeroBalanza;
  try {
    FSocket = std::make_unique<TClienteTCP>();
    try {
      FSocket->Conectar(Host, Puerto, m_tiempos.ConexionEnlace);
    } catch (const Excepcion&) {
      // The socket keeps the failed connect's reason.
      FUltimoError = QStringLiteral("Error TCP: ") + FSocket->Error();
      // Released only after its error text was read above; an empty FSocket is also how Enviar
      // knows there is no connection.
      FSocket.reset();
      return false;
    }
    FUltimoError.clear();
    return true;
  } catch (const std::exception& e) {
    FUltimoError = QStringLiteral("Error conectando: ") + MensajeDe(e);
    FSocket.reset();
    return false;
  }
}

bool TKretzComunicacion::AbrirPuertoSerie(const QString& Puerto, int Velocidad, int NumeroBalanza,
                                          const QString& Letra) {
  FEsTCP = false;
  FLetra = Letra;
  FNumeroBalanza = NumeroBalanza;
  try {
    FPuertoSerie = CrearPuertoBalanza();
    if (!FPuertoSerie || !FPuertoSerie->Abrir(Puerto, QString::number(Velocidad), 8, 'N', 1)) {
      // The port's own reason goes to the log only; the caller sees the general text set next.
      if (FPuertoSerie) EscribirLog(QStringLiteral("Balanza Kretz: ") + FPuertoSerie->Error());
      FUltimoError = QStringLiteral("No se pudo abrir puerto serial");
      FPuertoSerie.reset();
      return false;
    }
    FUltimoError.clear();
    return true;
  } catch (const std::exception& e) {
    FUltimoError = QStringLiteral("Error serial: ") + MensajeDe(e);
    FPuertoSerie.reset();
    return false;
  }
}

// Releases both channels whatever FEsTCP says, and may be called repeatedly or with nothing open.
bool TKretzComunicacion::Cerrar() {
  if (FSocket) FSocket->Cerrar();
  FSocket.reset();
  if (FPuertoSerie) FPuertoSerie->Cerrar();
  FPuertoSerie.reset();
  return true;
}

// The sum starts at 2 and adds the first letter of FLetra when it is A to N, except that a plain
// "F" adds nothing. For payload "A" (65), letter "C" (67) gives 2 + 67 + 65 = 134 = 0x86, so "86";
// letter "F" gives 67 = 0x43, so "43".
QByteArray TKretzComunicacion::CalcularChecksum(const QByteArray& Payload) const {
  unsigned suma = 2;
  if (!FLetra.isEmpty() && FLetra != QLatin1String("F")) {
    const char16_t c = FLetra.at(0).unicode();
    if (c >= u'A' && c <= u'N') suma += c;
  }
  // The cast keeps bytes above 0x7F positive; where char is signed they would lower the sum.
  for (char c : Payload) suma += static_cast<unsigned char>(c);
  return CaracteresSuma(suma);
}

// True means the frame was written, not that an answer came: Respuesta may be empty or cut short,
// and EnviarComando finds that out through the checksum.
bool TKretzComunicacion::Enviar(const QByteArray& Trama, QByteArray& Respuesta, int EsperaMs) {
  Respuesta.clear();
  try {
    bool hecho = false;
    if (FEsTCP) {
      if (FSocket) {
        FSocket->Escribir(Trama, EsperaMs);
        hecho = !FSocket->HayError();
      }
    } else if (FPuertoSerie) {
      if (!FPuertoSerie->Escribir(Trama)) throw Excepcion(FPuertoSerie->Error());
      hecho = true;
    }
    if (!hecho) return false;
    Respuesta = Recibir(EsperaMs);
    return true;
  } catch (const std::exception& e) {
    FUltimoError = QStringLiteral("Error enviando: ") + MensajeDe(e);
    return false;
  }
}

// Gathers pieces until the end mark arrives, the time is over, the channel fails or a stop is
// requested, and returns whatever came. The serial branch uses a fixed wait per read, so it can
// run past EsperaMs by about one read.
QByteArray TKretzComunicacion::Recibir(int EsperaMs) {
  QElapsedTimer reloj;
  reloj.start();
  QByteArray respuesta;
  auto restante = [&] { return int(std::max<qint64>(0, EsperaMs - reloj.elapsed())); };
  if (FEsTCP) {
    if (!FSocket) return respuesta;
    for (;;) {
      QByteArray linea;
      // A job that can be stopped reads in short slices, so a stop ends the wait at once.
      const int tramo = FDetener ? std::min(restante(), kTramoDetenible) : restante();
      (void)FSocket->LeerLineaCRLF(tramo, linea);  // a time-out still hands what came
      respuesta += linea;
      if (respuesta.contains(kEOTKretz) || reloj.elapsed() > EsperaMs || FSocket->HayError() || Detenido(FDetener))
        break;
    }
  } else {
    if (!FPuertoSerie) return respuesta;
    for (;;) {
      QByteArray linea;
      (void)LeerLineaCRLF(*FPuertoSerie, m_tiempos.LecturaSerieEnlace, linea);
      respuesta += linea;
      if (respuesta.contains(kEOTKretz) || reloj.elapsed() > EsperaMs || !FPuertoSerie->EstaAbierto() ||
          Detenido(FDetener))
        break;
    }
  }
  return respuesta;
}

QString TKretzComunicacion::ObtenerEstado(const QByteArray& Respuesta) const {
  // The status is the two characters at index 5, and an answer under eight bytes yields "99",
  // which EnviarComando treats as an error.
  if (Respuesta.size() <= 7) return QStringLiteral("99");
  return QString::fromLatin1(Respuesta.mid(5, 2));
}

bool TKretzComunicacion::VerificarChecksum(const QByteArray& Respuesta) const {
  const qsizetype eot = Respuesta.indexOf(kEOTKretz);  // 0-based: EOT at position eot + 1
  // The start byte and two checksum characters must fit before the end mark; this also covers a
  // missing mark (-1). With the mark at index 10, the checksum is at 8 and 9 and the payload is
  // the seven bytes from 1.
  if (eot < 3) return false;
  const QByteArray recibido = Respuesta.mid(eot - 2, 2);
  return CalcularChecksum(Respuesta.mid(1, eot - 3)) == recibido;
}

bool TKretzComunicacion::EnviarComando(const QByteArray& Payload, QByteArray& Respuesta) {
  int espera = m_tiempos.EsperaEnlace;
  QByteArray trama;
  // A payload that already holds the start byte is taken as a complete frame, such as one from
  // TramaKretz, and sent unchanged; framing it again would spoil it.
  if (Payload.contains(kSTXKretz)) {
    trama = Payload;
  } else {
    trama.append(kSTXKretz);
    trama.append(Payload);
    trama.append(CalcularChecksum(Payload));
    trama.append(kEOTKretz);
  }
  QByteArray respuesta;
  for (int intento = 0; intento < kIntentosEnlace; ++intento) {
    if (Detenido(FDetener)) {
      FUltimoError = QStringLiteral("Trabajo detenido");
      break;
    }
    if (!Enviar(trama, respuesta, espera)) {
      FUltimoError = QStringLiteral("Sin respuesta de balanza");
      continue;
    }
    if (!VerificarChecksum(respuesta)) {
      FUltimoError = QStringLiteral("Error checksum en respuesta");
      continue;
    }
    const QString estado = ObtenerEstado(respuesta);
    if (estado == QLatin1String("01")) {
      FUltimoError.clear();
      Respuesta = respuesta;
      return true;
    }
    // These two statuses mean try later: the next attempt waits twice as long for its answer, so
    // waits run E, 2E, 4E. Other failures repeat at once with the same wait.
    if (estado == QLatin1String("73") || estado == QLatin1String("74")) {
      espera *= 2;
      PausarDetenible(kPausaOcupada, FDetener);
      continue;
    }
    FUltimoError = QStringLiteral("Error balanza: ") + estado;
  }
  // On failure the caller still gets the last bytes received, which may be empty or have failed
  // the checksum.
  Respuesta = respuesta;
  return false;
}
