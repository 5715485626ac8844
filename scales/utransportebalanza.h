#pragma once
// What every scale exchange shares: the TCP ports of the scales, the read windows of one run, the
// serial port the uploads open, the texts sent to every scale and the run's summary.

#include "platform/upuertoserie.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

// The TCP ports the scales listen on. Tests point them at their simulators.
struct TPuertosBalanza {
  int Kretz = 1001;
  int ReportTV = 9101;
  int Systel = 10001;
};
TPuertosBalanza& PuertosBalanza();

// The read windows of the scale exchanges, in milliseconds. A run keeps its own copy; tests
// shorten it. The deliberate pauses between commands are not here: they go through Pausar.
struct TTiemposBalanza {
  int Respuesta = 2000;         // an upload's reply: its 11 bytes, or until this long without a byte
  int ConexionEnvio = 4000;     // the uploads' TCP connect
  int ConexionEnlace = 5000;    // the link's TCP connect
  int EsperaEnlace = 5000;      // the link's first wait for a reply (doubled while the scale is busy)
  int LecturaSerieEnlace = 100; // the link's serial line read
  int RespuestaSincroTCP = 1000;   // the sync job's reply: until a read this long brings nothing (TCP)
  int RespuestaSincroSerie = 250;  // the same on a serial line
  static TTiemposBalanza Cortos();  // a few tens of milliseconds each, for tests
};

// The serial port the scale code opens: the real device unless a test installed another port
// (one that journals what the scale code asks of it, over a pseudo-terminal).
std::unique_ptr<TPuertoSerie> CrearPuertoBalanza();
void InstalarFabricaPuertoBalanza(std::function<std::unique_ptr<TPuertoSerie>()> Fabrica);

// The trade name sent to the scales: the company's sNombreFantasia, or sRazonSocial when empty.
QString NombreComercialBalanza();

// A stop request of a background job: null for the jobs that cannot be stopped.
using TDetencionBalanza = const std::atomic<bool>*;
inline bool Detenido(TDetencionBalanza Detener) { return Detener && Detener->load(); }
// Pausar, cut into short slices that end as soon as a stop is requested. A pause that a test
// replaced is called once with the whole wait, so the test sees what was asked for.
void PausarDetenible(int Milisegundos, TDetencionBalanza Detener);

// The pause after one product: 200 ms when the count of products sent is a multiple of 50 (0
// included), 20 ms otherwise.
void PausaEntreProductos(int Enviados);

// The run's summary for the operator: the counts, then the failure lines ("Código: %d - %s"),
// the first ten of them when there are more. Empty when nothing was sent and nothing failed.
QString ResumenEnvioBalanza(int Enviados, int Fallidos, const QStringList& Fallas);
// The counts only, as the Report TV's summary shows them.
QString ResumenCortoEnvioBalanza(int Enviados, int Fallidos);
// One failure line.
QString LineaFallaBalanza(qint64 Plu, const QString& Nombre);

// A text field of a scale record: control bytes (0x00-0x1F, 0x7F) become blanks, so that no value
// can end or start a frame inside a record, then TextoAFijoMayusculas at n characters.
QString TextoFijoBalanza(const QString& Texto, int n);

class TDataSet;
// A column of the current row as text or number; a column the list does not have (a list of data
// version 1 or less) reads as empty and 0.
QString TextoCampoBalanza(TDataSet& Filas, const QString& Campo);
double NumeroCampoBalanza(TDataSet& Filas, const QString& Campo);
