// The defaults of the main window's side of the table routines: each missing window or control is
// logged by name and gives the result its header states.
#include "orders/uventanamesas.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "orders/umesa_actual.h"
#include "platform/excepcion.h"

namespace {
// Logs and returns normally, so a caller of a void default carries on as if the step were done.
// Names are read as Latin-1.
void SinVentana(const char* Rutina) {
  EscribirLog(QString::fromLatin1(Rutina) + QStringLiteral(": la ventana principal no está instalada"));
}
}  // namespace

// The false tells the caller that the sale was not cleared; the argument has no effect here.
bool IVentanaMesas::LimpiarVenta(bool) {
  SinVentana("LimpiarVenta");
  return false;
}
void IVentanaMesas::LimpiarForm() { SinVentana("LimpiarForm"); }
void IVentanaMesas::SeleccionarVendedorDeMesa() { SinVentana("SeleccionarVendedorDeMesa"); }
void IVentanaMesas::ReImprimirPorPOSTicket(const QString&, int) { SinVentana("ReImprimirPorPOSTicket"); }
void IVentanaMesas::ReImprimirPorPOSTicketMesa(const QString&, int) { SinVentana("ReImprimirPorPOSTicketMesa"); }
void IVentanaMesas::ImprimirLineaPorPOSComanda(int, const QString&) { SinVentana("ImprimirLineaPorPOSComanda"); }
void IVentanaMesas::ImprimirComandaVenta(const QString&) { SinVentana("ImprimirComandaVenta"); }
void IVentanaMesas::RepintarMesas() { SinVentana("RepintarMesas"); }
void IVentanaMesas::RepintarMesa(int) { SinVentana("RepintarMesa"); }
void IVentanaMesas::PostearRepintadoMesas() { SinVentana("PostearRepintadoMesas"); }

// Throws after logging, because a plain return would read as an order that was sent.
void IVentanaMesas::EnviarPedidoALAN() {
  EscribirLog(QStringLiteral("EnviarPedidoALAN: el cliente de pedidos en LAN no está instalado"));
  throw Excepcion(QString::fromUtf8(kErrorEnvioLANNoDisponible));
}

// Overwrites Cuenta whatever it held. True with account 0 means the whole table was chosen, not
// that the operator cancelled.
bool IVentanaMesas::SeleccionarCuentaDeMesa(int, int& Cuenta) {
  Cuenta = 0;
  return true;
}

// Getting the source table back is how the caller learns that nothing moved; the log names the
// window, not this method.
int IVentanaMesas::MoverMesa(int MesaOrigen) {
  SinVentana("TfrmCambioDeMesa");
  return MesaOrigen;
}

bool IVentanaMesas::AbrirSepararCuenta(int, int) {
  SinVentana("TfrmSepararCuenta");
  return false;
}

// Texto is both the keypad's starting value and its result. Cancelling leaves it untouched and
// returns false, while accepting an empty text clears it and returns true.
bool IVentanaMesas::IngresarCodigoNumerico(const QString& Caption, const QString& Prompt, QString& Texto) {
  TSolicitudTexto s;
  s.Titulo = Caption;
  s.Texto = Prompt;
  s.ValorInicial = Texto;
  s.Entrada = TTipoEntrada::CodigoNumerico;
  const std::optional<QString> r = PedirTextoModal(s);
  if (!r) return false;
  Texto = *r;
  return true;
}

void IVentanaMesas::AbrirComentarios() { SinVentana("TfrmComentarios"); }
void IVentanaMesas::AbrirPedidos() { SinVentana("TfrmPedidos"); }
void IVentanaMesas::AbrirDelivery() { SinVentana("TfrmDelivery"); }
// Both output texts keep what the caller passed, so they mean nothing after a false.
bool IVentanaMesas::SeleccionarDelivery(QString&, QString&) {
  SinVentana("SeleccionarDelivery");
  return false;
}
void IVentanaMesas::AbrirEmparejarAppMeseros() { SinVentana("TfrmEmparejarAppMeseros"); }

// The notice's own text goes to the log, since this default has nowhere to show it.
void IVentanaMesas::MostrarAviso(const QString& Texto) { EscribirLog(QStringLiteral("Aviso: ") + Texto); }
