#pragma once
// The Cashlogy cash machine: the customer feeds notes and coins into it, it counts them and pays
// the change; refunds are paid out by it. The program talks to it over one TCP connection with
// short texts delimited by "#", and each exchange runs on a short-lived TCashlogyThread made by
// its caller for one operation: the main window starts and ends the machine (the service
// NombreServicio::Cashlogy), the cash-box closing asks for its levels, and the payment window
// charges or refunds through TfrmConfirmarCashlogy.
//
// The connection belongs to the whole program: opened by the first exchange (within
// kConexionCashlogyMs), kept between operations and closed after any failure, so the next
// exchange connects again. One lock keeps it to one operation at a time: a second caller waits
// for the first to end. An answer is read whole: until it ends with "#" and nothing more arrives
// within kSilencioCashlogyMs (the program's pause, data/reloj.h), or 1,023 bytes, or the wait of
// its operation (CashlogyEsperaMs for start, end and levels; CashlogyEsperaCobroMs for a charge
// or a pay-out, which wait for the customer).
//
// Nothing here raises to its caller: a failure is Resultado false, and the log says why. Log
// lines begin with "Cashlogy".

#include <QByteArray>
#include <QString>
#include <QThread>
#include <functional>

// The operations.
enum TOperacionCashlogy : int {
  kCashlogyIniciar = 0,
  kCashlogyFinalizar = 1,
  kCashlogyCobrar = 2,
  kCashlogyPagar = 3,
  kCashlogyNiveles = 4,
};

inline constexpr int kConexionCashlogyMs = 5000;
inline constexpr int kSilencioCashlogyMs = 100;
inline constexpr int kMaximoRespuestaCashlogy = 1023;

// What one exchange gave.
struct TResultadoCashlogy {
  bool Exito = false;
  double ImporteEntrada = 0;  // what the customer fed in
  double ImporteSalida = 0;   // what the machine paid out
  bool AvisoNivel = false;    // some notes or coins are out of their limits
  QString RespuestaNiveles;   // the levels' whole answer, on success
};

// The command of an operation; empty when it cannot be sent (an unknown operation, or a
// reference or point of sale holding "#", which would shift the machine's fields).
QByteArray ComandoCashlogy(int Operacion, const QString& Referencia, const QString& PuntoDeVenta, double Importe);
// How the machine's answer to an operation is judged (exact, case-sensitive).
TResultadoCashlogy JuzgarRespuestaCashlogy(int Operacion, const QString& Respuesta);
// Runs one operation on the program's connection to Direccion:Puerto, under the lock. EsperaMs is
// the longest wait for the answer.
TResultadoCashlogy EjecutarOperacionCashlogy(int Operacion, const QString& Direccion, int Puerto, int EsperaMs,
                                             const QString& Referencia = {}, const QString& PuntoDeVenta = {},
                                             double Importe = 0);
// Closes the program's connection (at the program's end; tests).
void CerrarConexionCashlogy();

// One operation on its own thread (4 MiB stack). The caller sets the operation and its inputs
// (the address, port and waits come from the settings when made), then AlTerminar and starts it.
// AlTerminar runs on the thread the object lives in (the main thread), after the operation;
// with LiberarAlTerminar the object frees itself after it.
class TCashlogyThread : public QThread {
public:
  explicit TCashlogyThread(QObject* parent = nullptr);

  // --- Inputs ---
  int Operacion = kCashlogyIniciar;
  QString Referencia;    // a charge's first field (a new GUID from the payment window)
  QString PuntoDeVenta;  // a charge's second field, as decimal text
  double Importe = 0;    // in currency units
  QString Direccion;     // CashlogyIP
  int Puerto = 8092;     // CashlogyPuerto
  int EsperaMs = 30000;  // the wait for this operation's answer (by its kind, from the settings)
  bool LiberarAlTerminar = false;
  std::function<void(TCashlogyThread& Hilo)> AlTerminar;

  // --- Outputs (read in AlTerminar, or after wait()) ---
  bool Resultado = false;
  double ImporteEntrada = 0;
  double ImporteSalida = 0;
  bool AvisoNivel = false;
  QString RespuestaNiveles;

  // Sets the operation and the wait of its kind from the settings.
  void EstablecerOperacion(int Op);

protected:
  void run() override;
};
