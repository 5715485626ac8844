#include "payments/cashlogy/ucashlogy.h"

#include "data/globales.h"  // EscribirLog
#include "data/reloj.h"
#include "payments/core/ucentavos.h"
#include "platform/excepcion.h"
#include "platform/uclientetcp.h"
#include "settings/variables_configuracion.h"

#include <QElapsedTimer>
#include <QStringList>
#include <mutex>

namespace {

constexpr int kPilaHiloBytes = 4 * 1024 * 1024;
constexpr int kPuertoPredeterminado = 8092;

// The program's one connection to the machine and the lock of its operations.
struct TConexionCashlogy {
  std::mutex Cerrojo;
  TClienteTCP Cliente;
  QString Direccion;
  int Puerto = 0;
};

// Never destroyed: a charge the cashier stopped waiting for may still hold it while the program
// ends.
TConexionCashlogy& Conexion() {
  static TConexionCashlogy* c = new TConexionCashlogy;
  return *c;
}

void Registrar(const QString& Texto) { EscribirLog(QStringLiteral("Cashlogy: ") + Texto); }

QString Centavos(double Importe) { return QString::number(ImporteEnCentavos(Importe)); }

// An item of an answer as an amount: whole cents, so "1500" is 15.00; anything else is 0.
double Importe(const QStringList& Items, int Indice) {
  if (Indice >= Items.size()) return 0;
  bool ok = false;
  const qlonglong centavos = Items[Indice].trimmed().toLongLong(&ok);
  return ok ? double(centavos) / 100.0 : 0;
}

// Reads one answer whole: the machine may send it in more than one piece, so a text that ends
// with "#" is taken as complete only once nothing more follows within a short pause.
QByteArray LeerRespuesta(TClienteTCP& Cliente, int EsperaMs) {
  QElapsedTimer reloj;
  reloj.start();
  QByteArray respuesta;
  while (respuesta.size() < kMaximoRespuestaCashlogy) {
    if (respuesta.endsWith('#')) {
      Pausar(kSilencioCashlogyMs);
      if (!Cliente.EsperarLectura(0)) break;
    }
    const qint64 resta = EsperaMs - reloj.elapsed();
    if (resta <= 0) throw Excepcion(QStringLiteral("Tiempo de lectura agotado"), TTipoFallo::TiempoAgotadoLectura);
    try {
      respuesta += Cliente.Leer(kMaximoRespuestaCashlogy - respuesta.size(), int(resta));
    } catch (const Excepcion&) {
      // A machine that closes right after a whole answer has still answered.
      if (respuesta.endsWith('#')) break;
      throw;
    }
  }
  return respuesta;
}

}  // namespace

QByteArray ComandoCashlogy(int Operacion, const QString& Referencia, const QString& PuntoDeVenta, double Importe) {
  switch (Operacion) {
    case kCashlogyIniciar: return QByteArrayLiteral("#I#");
    case kCashlogyFinalizar: return QByteArrayLiteral("#E#");
    case kCashlogyNiveles: return QByteArrayLiteral("#Y2#");
    case kCashlogyCobrar:
      if (Referencia.contains(QLatin1Char('#')) || PuntoDeVenta.contains(QLatin1Char('#'))) return {};
      return (QStringLiteral("#C#") + Referencia + QStringLiteral("#") + PuntoDeVenta + QStringLiteral("#") +
              Centavos(Importe) + QStringLiteral("#0#0#0#1#0#1#0#0#"))
          .toUtf8();
    case kCashlogyPagar: return (QStringLiteral("#P#") + Centavos(Importe) + QStringLiteral("#0#0#0#")).toUtf8();
    default: return {};
  }
}

TResultadoCashlogy JuzgarRespuestaCashlogy(int Operacion, const QString& Respuesta) {
  TResultadoCashlogy r;
  switch (Operacion) {
    case kCashlogyIniciar:
    case kCashlogyFinalizar: r.Exito = Respuesta.startsWith(QLatin1String("#0")); return r;
    case kCashlogyNiveles:
      if (Respuesta.startsWith(QLatin1String("#0#"))) {
        r.Exito = true;
      } else if (Respuesta.startsWith(QLatin1String("#WR:LEVEL#"))) {
        r.Exito = true;
        r.AvisoNivel = true;
      }
      if (r.Exito) r.RespuestaNiveles = Respuesta;
      return r;
    case kCashlogyCobrar:
    case kCashlogyPagar: {
      // The answer without its first and last character, split into items.
      const QStringList items = Respuesta.size() >= 2 ? Respuesta.mid(1, Respuesta.size() - 2).split(QLatin1Char('#'))
                                                      : QStringList();
      if (items.size() <= 2) return r;
      const bool cobro = Operacion == kCashlogyCobrar;
      if (items[0] == QLatin1String("0")) {
        r.Exito = true;
        // A charge's answer carries something before its amounts; one with no item for the
        // change has paid none.
        r.ImporteEntrada = Importe(items, 2);
        r.ImporteSalida = cobro ? Importe(items, 3) : Importe(items, 1);
      } else if (items[0] == QLatin1String("WR:LEVEL")) {
        r.Exito = true;
        r.AvisoNivel = true;
        r.ImporteEntrada = cobro ? Importe(items, 1) : Importe(items, 2);
        r.ImporteSalida = cobro ? Importe(items, 2) : Importe(items, 1);
      }
      return r;
    }
    default: return r;
  }
}

void CerrarConexionCashlogy() {
  TConexionCashlogy& c = Conexion();
  std::lock_guard<std::mutex> l(c.Cerrojo);
  c.Cliente.Cerrar();
}

TResultadoCashlogy EjecutarOperacionCashlogy(int Operacion, const QString& Direccion, int Puerto, int EsperaMs,
                                             const QString& Referencia, const QString& PuntoDeVenta, double Importe) {
  const QByteArray comando = ComandoCashlogy(Operacion, Referencia, PuntoDeVenta, Importe);
  if (comando.isEmpty()) {
    Registrar(QStringLiteral("operación %1 sin comando que enviar").arg(Operacion));
    return {};
  }
  const QString host = Direccion.trimmed().isEmpty() ? QStringLiteral("127.0.0.1") : Direccion.trimmed();
  const int puerto = Puerto > 0 && Puerto <= 65535 ? Puerto : kPuertoPredeterminado;
  TConexionCashlogy& c = Conexion();
  std::lock_guard<std::mutex> l(c.Cerrojo);
  try {
    // Another machine's address is another connection.
    if (c.Cliente.Conectado() && (c.Direccion != host || c.Puerto != puerto)) c.Cliente.Cerrar();
    if (!c.Cliente.Conectado()) {
      c.Cliente.Conectar(host, puerto, kConexionCashlogyMs);
      c.Direccion = host;
      c.Puerto = puerto;
      Registrar(QStringLiteral("conectado a %1:%2").arg(host).arg(puerto));
    }
    Registrar(QStringLiteral("enviado ") + QString::fromUtf8(comando));
    c.Cliente.Escribir(comando, EsperaMs > 0 ? EsperaMs : kConexionCashlogyMs);
    const QString respuesta = QString::fromUtf8(LeerRespuesta(c.Cliente, EsperaMs > 0 ? EsperaMs : 1));
    const TResultadoCashlogy r = JuzgarRespuestaCashlogy(Operacion, respuesta);
    Registrar(QStringLiteral("respuesta ") + respuesta + (r.Exito ? QString() : QStringLiteral(" (rechazada)")));
    return r;
  } catch (const std::exception& e) {
    // Whatever the machine sends later belongs to this failed exchange: the next one starts clean.
    c.Cliente.Cerrar();
    Registrar(QStringLiteral("operación %1 fallida, conexión cerrada: ").arg(Operacion) + MensajeDe(e));
    return {};
  }
}

// --- The thread ----------------------------------------------------------------------------------

TCashlogyThread::TCashlogyThread(QObject* parent) : QThread(parent) {
  setStackSize(kPilaHiloBytes);
  setObjectName(QStringLiteral("TCashlogyThread"));
  Direccion = CashlogyIP;
  Puerto = CashlogyPuerto;
  EstablecerOperacion(kCashlogyIniciar);
  // Queued to the thread this object lives in: the end handler runs there, then the object goes
  // when the caller asked it to.
  connect(this, &QThread::finished, this, [this] {
    if (AlTerminar) AlTerminar(*this);
    if (LiberarAlTerminar) deleteLater();
  });
}

void TCashlogyThread::EstablecerOperacion(int Op) {
  Operacion = Op;
  const bool cliente = Op == kCashlogyCobrar || Op == kCashlogyPagar;
  EsperaMs = cliente ? CashlogyEsperaCobroMs : CashlogyEsperaMs;
  if (EsperaMs <= 0) EsperaMs = cliente ? 300000 : 30000;
}

void TCashlogyThread::run() {
  const TResultadoCashlogy r =
      EjecutarOperacionCashlogy(Operacion, Direccion, Puerto, EsperaMs, Referencia, PuntoDeVenta, Importe);
  Resultado = r.Exito;
  ImporteEntrada = r.ImporteEntrada;
  ImporteSalida = r.ImporteSalida;
  AvisoNivel = r.AvisoNivel;
  RespuestaNiveles = r.RespuestaNiveles;
}
