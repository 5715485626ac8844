#pragma once
// The payment providers' wait windows, which the payment window opens for one payment each: what
// each is given and what it hands back. They live above the checkout (the payment providers' work
// and the Mercado Pago waits install them); the checkout reaches them through this one factory.
// A window that is not installed is not offered: its medium stays out of the payment window's
// list. Main thread only; each window runs its own worker while it is shown modally.

#include "checkout/utarjetas.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

enum class TVentanaProveedor {
  Cashlogy,         // TfrmConfirmarCashlogy
  BAC,              // TfrmConfirmarBAC
  MPPoint,          // TfrmConfirmarMPPoint
  MPPointPlus,      // TfrmConfirmarMPPointPlus
  Yappy,            // TfrmConfirmarYappy
  Unicobros,        // TfrmConfirmarUnicobros
  Payway,           // TfrmConfirmarPayway
  MercadoPagoQR,    // TfrmConfirmarMP
  MPTransferencia,  // TfrmConfirmarMPTransferencia
  SuperPos,         // TfrmConfirmarSuperPos
  QRBind,           // TfrmConfirmarQRBind
  Clover,           // TfrmConfirmarClover
  CliSiTef,         // TfrmConfirmarCliSiTef
};

// What the payment window gives a wait window. Only the members its kind reads are meaningful.
struct TPedidoVentanaProveedor {
  double Importe = 0;         // the amount (with the plan's coefficient where the kind says)
  QString CaptionTotal;       // lblTotal: the amount with 2 decimals and the currency symbol
  QString ReferenciaExterna;  // the sale's IdVenta (without hyphens for Clover and the PIN pad)
  int Modo = 0;               // Cashlogy: 2 collect, 3 pay out
  QString IdTransaccion;      // Cashlogy: a new GUID
  QString TipoPago;           // Payway: "CARD" or "QR_CODE"
  int Cuotas = 1;             // Payway card, PIN pad: instalments
  double ImporteCashOut = 0;  // Mercado Pago QR and transfer: the cash-out
  bool QR = false;            // SuperPos: the QR entry
  int Funcion = 0;            // PIN pad: 0 debit, 1 credit, 3 QR wallet
  QString Descripcion;        // PIN pad
  bool Devolucion = false;    // PIN pad: a refund of ReferenciaADevolver made on FechaADevolver
  QString ReferenciaADevolver;
  QString FechaADevolver;  // DDMMYYYY
  // The main window as the wait windows reach it; each does nothing while empty.
  std::function<void(int Modo)> SetEstadoCustomerDisplay;              // the customer display's mode
  std::function<void(const QString& Lugar)> BroadcastCustomerDisplay;  // a display update request
  std::function<void(const QString& Texto)> MostrarEstado;             // the status label
};

// What a confirmed wait window hands back.
struct TRespuestaVentanaProveedor {
  QString IdPago;          // payment id (CodigoOperacion of the QR wait); the reference for Clover and BAC
  QString NombreTarjeta;   // card name; may be empty
  TResultMediosDePago Resultado;
  double Efectivo = 0;     // Cashlogy: the cash inserted or paid out
  QString UltimosDigitos;  // BAC
  QString TextoTarjeta;    // BAC
};

class IVentanasProveedor {
public:
  virtual ~IVentanasProveedor() = default;
  // Whether that window exists in this program.
  virtual bool Instalada(TVentanaProveedor Ventana) const = 0;
  // Creates the window, themes it, shows it modally and frees it (also when an error passes).
  // The answer when it closed with OK (approved); nullopt otherwise.
  virtual std::optional<TRespuestaVentanaProveedor> Mostrar(TVentanaProveedor Ventana,
                                                            const TPedidoVentanaProveedor& Pedido) = 0;
};

// Installed by the providers' work; nullptr clears. While none is installed no window exists.
void InstalarVentanasProveedor(std::shared_ptr<IVentanasProveedor> Ventanas);
bool VentanaProveedorInstalada(TVentanaProveedor Ventana);
// nullopt when the window is not installed or was not confirmed.
std::optional<TRespuestaVentanaProveedor> MostrarVentanaProveedor(TVentanaProveedor Ventana,
                                                                  const TPedidoVentanaProveedor& Pedido);

// The cash-out question of the Mercado Pago QR payment (a decimal number on the keypad, titled
// Titulo, asking Texto): the amount, or nullopt when cancelled. Installed by the second sale
// screen's work; empty: cancelled.
using TInputNumberDecimal = std::function<std::optional<double>(const QString& Titulo, const QString& Texto)>;
void InstalarMostrarInputNumberDecimal(TInputNumberDecimal Gancho);
std::optional<double> MostrarInputNumberDecimal(const QString& Titulo, const QString& Texto);
