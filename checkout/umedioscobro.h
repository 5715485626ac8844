#pragma once
// The media the payment window offers, as one table, as the commands are: each entry its caption
// in the list, when it is offered, its picture and key, whether it is an electronic medium, what a
// return and an exchange do with it, the refund through its provider and the routine that adds its
// line. Adding a provider's medium is adding its entry here (and, when its lines are of a new kind,
// that kind's entry in checkout/umediospago.h). The routines live in checkout/ucobrar_medios.cpp,
// beside the table; the window's logic (checkout/ucobrar_logica.h) only looks entries up.
//
// The shop's own media (TiposCondPago of iTipo 20 .. 24) are not in the table: their captions are
// the shop's data, so they share one entry, kMedioPropio.

#include "checkout/uventanasproveedor.h"

#include <QString>
#include <span>

class TCobrarLogica;
struct TListaCobrar;
struct TAgregadoMedio;
class TRenglonPago;

// What a return (operation 1) and an exchange (operation 2) do with a medium.
enum class TOperacionesMedio {
  Todas,         // every operation runs the medium's routine (which tells them apart where it must)
  ConReembolso,  // a return refunds the returned sale's payment through the provider; an exchange adds nothing
  SoloVenta,     // only a sale adds it
};

// A provider's payment: its wait window, what the window is asked and how the answer becomes a
// line. Every provider medium adds its line through the same routine with these differences.
struct TProveedorMedio {
  TVentanaProveedor Ventana;
  TListaCobrar TCobrarLogica::*Cuotas = nullptr;  // the plan list whose coefficient the amount asked takes
  bool SinGuiones = false;                        // the sale's id is sent without hyphens
  const char* TipoPago = nullptr;  // the kind of payment asked for ("CARD", "QR_CODE"), where the provider takes one
  bool CuotasEnPedido = false;     // the window is told the plan's instalments
  bool QR = false;                 // the window takes the QR entry
  bool CashOut = false;            // the cashier may add a cash withdrawal to the payment
  const char* Nombre = nullptr;    // the line's name; nullptr: the medium's caption
  bool NombreDeRespuesta = false;  // the card name the provider answers, when it answers one, names the line
  const char* Codigo = "CRE";      // the line's payment code
  const char* Tipo = nullptr;      // the line's medium code (a kind of checkout/umediospago.h)
  bool CopiaResultado = false;     // the provider's payment details are copied into the line
  bool CuotasEnLinea = false;      // the chosen plan's coefficient and instalments go into the line
  bool GuardaReferencia = true;    // the payment id becomes the window's payment reference
  // What a provider answers beyond the common fields; nullptr: nothing more.
  void (*Completar)(TTarjetas& Linea, const TRespuestaVentanaProveedor& Respuesta) = nullptr;
  // The refund of the returned sale's payment, after the cashier confirmed it; true when the
  // refund went through (or the cashier chose to go on), so that the refund line is added.
  bool (*Reembolsar)(TAgregadoMedio& Agregado) = nullptr;
  const char* Reembolso = nullptr;  // the provider named in the refund question
};

struct TMedioCobro {
  const char* Caption;
  // Whether the window offers it now (its settings, its window, its device); nullptr: always.
  bool (*Ofrecido)(TCobrarLogica& Logica) = nullptr;
  const char* Atajo = nullptr;  // the key hint added to the window's info line while it is offered
  int Imagen = -1;              // its picture in kImagenesMediosDePago
  bool Electronico = false;     // covering the sale confirms the window; a walk-in customer is billed as final consumer
  const char* ClavePromocion = nullptr;  // the promotions' key of the medium (see ClaveMedioDePagoPromocion)
  TOperacionesMedio Operaciones = TOperacionesMedio::Todas;
  // Adds the line (asking what the medium asks); the new line's row, or nullptr when nothing was added.
  TRenglonPago* (*Agregar)(TAgregadoMedio& Agregado) = nullptr;
  const TProveedorMedio* Proveedor = nullptr;  // a provider's medium: how its window is used
};

// Every medium of the table, in the order the window lists them (the shop's own media go right
// after the first, cash).
std::span<const TMedioCobro> MediosCobro();
// The entry the shop's own media share.
extern const TMedioCobro kMedioPropio;

// The entry of a caption of the table; nullptr for any other caption.
const TMedioCobro* MedioCobro(const QString& Caption);

// Whether cash goes through the cash-handling machine: it is switched on and its window exists.
bool EfectivoPorMaquina();
