#include "sync/ubalanzaserial.h"

#include "data/globales.h"  // EscribirLogTiempo
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "platform/excepcion.h"
#include "platform/upuertoserie.h"
#include "settings/variables_configuracion.h"

#include <QByteArray>
#include <QDeadlineTimer>

#include <iterator>
#include <memory>

namespace {

constexpr int kIntentos = 5;
constexpr int kEsperaTrasPedidoMs = 500;
constexpr int kEsperaEntreIntentosMs = 100;
// Below this the pan is empty (a scale at rest shows a few grams of drift).
constexpr double kPesoMinimo = 0.02;
constexpr char kSTX = 0x02;

// What one mode sends and where its answer ends. The mode lines are the log's own texts ("#5" and
// "\r" are written out as they read, not as the bytes).
struct TModoBalanzaSerial {
  QByteArray Pedido;
  char Fin;
  bool EsperaTrasPedido;
  const char* Linea;
};
const TModoBalanzaSerial* ModoBalanzaSerial(int Modo) {
  static const TModoBalanzaSerial kModos[] = {
      {QByteArray(), '\r', false, "Modo 0: Lectura continua"},
      {QByteArray(1, '\x05'), '\x03', true, "Modo 1: Enviando #5"},
      {QByteArrayLiteral("W"), '\r', true, "Modo 2: Enviando W"},
      {QByteArrayLiteral("P\r"), '\r', true, "Modo 3: Enviando P\\r"},
  };
  if (Modo < 0 || Modo >= int(std::size(kModos))) return nullptr;
  return &kModos[Modo];
}

// Weights in the log always with a point, whatever the locale.
QString Peso3(double Peso) { return QString::number(Peso, 'f', 3); }

// The answer up to its end byte (not kept). False, with what did arrive and the reason, when the
// end byte does not come within TiempoMs or the port fails; a port that gives no reason of its own
// has run out of time.
bool LeerHastaFin(TPuertoSerie& Puerto, char Fin, int TiempoMs, QByteArray& Respuesta, QString& Error) {
  Respuesta.clear();
  const QDeadlineTimer limite(TiempoMs);
  for (;;) {
    char c = 0;
    if (!Puerto.LeerByte(c, int(limite.remainingTime()))) {
      Error = Puerto.Error();
      if (Error.isEmpty())
        Error = QStringLiteral("Tiempo de espera agotado (%1 ms) esperando la respuesta de la balanza").arg(TiempoMs);
      return false;
    }
    if (c == Fin) return true;
    Respuesta.append(c);
  }
}

// One attempt's dialogue: the request of the mode, its pause, the answer. False with the reason
// when the port failed or the answer did not end in time.
bool Dialogar(TPuertoSerie& Puerto, const TModoBalanzaSerial* Modo, QByteArray& Respuesta, QString& Error) {
  Respuesta.clear();
  if (!Modo) return true;
  EscribirLogTiempo(QString::fromLatin1(Modo->Linea));
  if (!Modo->Pedido.isEmpty() && !Puerto.Escribir(Modo->Pedido)) {
    Error = Puerto.Error();
    if (Error.isEmpty()) Error = QStringLiteral("No se pudo enviar el pedido a la balanza");
    return false;
  }
  if (Modo->EsperaTrasPedido) Pausar(kEsperaTrasPedidoMs);
  return LeerHastaFin(Puerto, Modo->Fin, TiemposBalanzaSerial().Respuesta, Respuesta, Error);
}

// The weight the answer carries, in the answer's own unit.
double NumeroDeRespuesta(QString Texto) {
  if (Texto.startsWith(QLatin1Char(kSTX))) {
    Texto.remove(0, 1);
    EscribirLogTiempo(QStringLiteral("STX removido. Cadena resultante: ") + Texto);
  }
  bool conDigito = false;
  for (const QChar c : Texto)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) conDigito = true;
  return conDigito ? ExtraerNumero(Texto) : 0.0;
}

void Avisar(const std::function<void(const QString&)>& Progreso, const QString& Texto) {
  if (!Progreso) return;
  try {
    Progreso(Texto);
  } catch (const std::exception& e) {
    EscribirLogTiempo(QStringLiteral("Error en LeerPesoEnBalanza: ") + MensajeDe(e));
  } catch (...) {}
}

}  // namespace

TTiemposBalanzaSerial& TiemposBalanzaSerial() {
  static TTiemposBalanzaSerial t;
  return t;
}

double LeerPesoEnBalanza(const std::function<void(const QString& Texto)>& Progreso) {
  double resultado = -1;
  Avisar(Progreso, QStringLiteral("Leyendo balanza serial"));
  try {
    EscribirLogTiempo(QStringLiteral("Iniciando lectura de balanza"));
    const std::unique_ptr<TPuertoSerie> puerto = CrearPuertoSerie();
    const bool abierto = puerto->Abrir(PuertoSerialBalanza, QStringLiteral("9600"), 8, 'N', 1) && puerto->EstaAbierto();
    EscribirLogTiempo(QStringLiteral("Puerto serial configurado y abierto"));
    if (!abierto) {
      EscribirLogTiempo(QStringLiteral("No se pudo abrir el puerto serial"));
    } else {
      const TModoBalanzaSerial* modo = ModoBalanzaSerial(ModoSerialBalanza);
      const double limite = LimiteDePesoBalanza;
      double peso = 0;
      for (int intento = 1; intento <= kIntentos; ++intento) {
        EscribirLogTiempo(QStringLiteral("Intento %1 de lectura").arg(intento));
        puerto->Purgar();
        QByteArray respuesta;
        QString error;
        const bool sinError = Dialogar(*puerto, modo, respuesta, error);
        const QString texto = QString::fromLatin1(respuesta);
        EscribirLogTiempo(QStringLiteral("Respuesta recibida: ") + texto);
        peso = NumeroDeRespuesta(texto);
        EscribirLogTiempo(QStringLiteral("Peso extraído: ") + Peso3(peso));
        if (ModoSerialBalanza == 1) peso /= 1000.0;
        if (sinError && peso > kPesoMinimo && peso <= limite) {
          resultado = peso;
          EscribirLogTiempo(QStringLiteral("Lectura válida: ") + Peso3(peso));
          break;
        }
        if (!sinError) EscribirLogTiempo(QStringLiteral("Error de comunicación: ") + error);
        else EscribirLogTiempo(QStringLiteral("Lectura no válida. Peso: ") + Peso3(peso));
        Pausar(kEsperaEntreIntentosMs);
      }
      if (peso > limite) EscribirLogTiempo(QStringLiteral("Peso excede el límite permitido"));
      puerto->Cerrar();
    }
  } catch (const std::exception& e) {
    resultado = -1;
    EscribirLogTiempo(QStringLiteral("Error en LeerPesoEnBalanza: ") + MensajeDe(e));
  } catch (...) {
    resultado = -1;
    EscribirLogTiempo(QStringLiteral("Error en LeerPesoEnBalanza: error desconocido"));
  }
  Avisar(Progreso, QString());
  return resultado;
}
