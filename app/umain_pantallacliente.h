#pragma once
// The customer display feeds of the sale in progress. EnviarACustomerDisplay shows two short
// lines on the camera overlay, the Clover terminal and the serial pole display, in that order;
// the websocket pages get the whole display document, built and sent at most once a second by
// the clock (EjecutarBroadcastCustomerDisplay) and at once to a page that connects
// (EnviarEstadoCustomerDisplay). What each shows is decided in printing/uvisorcliente.h; here are
// the devices and the program's settings. TfrmMain's handlers of the same names call these over
// its sale and its payment state.

#include "printing/uvisorcliente.h"

#include <QString>
#include <functional>

class TFuenteCustomerDisplay;
class TVentaEnCurso;

// --- Two lines -----------------------------------------------------------------------------------

// The pole display on the serial port Puerto (9600 8N1, no flow control): the reset, 50 ms, the
// two rows, 50 ms, through the pacing seam. The port is closed however it ends and every failure
// is swallowed: the sale goes on without the display.
void EnviarAlVisorSerie(const QString& Puerto, const QString& Linea1, const QString& Linea2);
// With "UsarCamara", a "CamaraIP" and a "CamaraPuerto" above 0: Linea1 CR LF Linea2 as one datagram.
void EnviarACustomerDisplayCamara(const QString& Linea1, const QString& Linea2);
// With "UsarClover" and the program-wide connector connected and ready: the welcome screen for a
// sale without lines, else its order (the lines of tblRenglones, the discounts, the total).
void EnviarACustomerDisplayClover(TVentaEnCurso& Venta);
// The three above, the pole display only with "UsarPantalladeClienteSerial" and
// bUsarPantallaAlCliente.
void EnviarACustomerDisplay(TVentaEnCurso& Venta, const QString& Linea1, const QString& Linea2);

// --- The display document ------------------------------------------------------------------------

// The pages in use, from the point of sale's flags and "UsarKVS".
TPantallasEnUso PantallasEnUsoActuales();
// The document as a message: the JSON text gzip-compressed, then as Base64 text. Raises when the
// compression fails.
QString CodificarDocumentoPantalla(const QString& Json);

// The pieces the document goes through. Each empty one is the program's own: the running
// websocket server (ServidorWSEnMarcha(), its CantidadClientes() and EnviarATodos) and
// TCustomerDisplay's GenerarJSON and DescargarImagenes over Fuente, the main window's side of
// the document (which the window installs while it exists; none: the document cannot be built,
// logged as a failure). Tests replace single ones.
struct TCanalPantallaCliente {
  std::function<TFuenteCustomerDisplay*()> Fuente;
  std::function<bool()> HayServidor;
  std::function<int()> CantidadClientes;
  std::function<void(const QString& Mensaje)> EnviarATodos;
  std::function<QString(int Estado, double Neto, double Descuentos, double Impuestos, double Total)> GenerarJSON;
  std::function<void()> DescargarImagenes;
};
TCanalPantallaCliente& CanalPantallaCliente();

// One send of the clock: BroadcastLibre false and UltimoBroadcast now; with the server, a page in
// use and a client, the document of the sale's totals in that payment state to every client; a
// failure logged as "BroadcastCustomerDisplay ERROR: " and its message; BroadcastLibre true.
void EjecutarBroadcastCustomerDisplay(TVentaEnCurso& Venta, int EstadoCustomerDisplay);
// A page connected: with the server and a page in use, the pictures probed again when due (more
// than 5 whole minutes since the previous probe; the first call always), then the document to
// every client. A failure is logged, never raised.
void EnviarEstadoCustomerDisplay(TVentaEnCurso& Venta, int EstadoCustomerDisplay);
// Forgets the previous probe (for tests and a new main window).
void ReiniciarDescargaImagenesPantalla();
