#pragma once
// The payment capture: what MostrarFormCobrar hands the payment window and what it reads back
// once the window has closed. The payment lines themselves are the program-wide Tarjetas
// (checkout/utarjetas.h), which the window fills. The payment window installs the capture at
// start-up; while none is installed every payment counts as refused and the refusal is logged.
// Main thread only.

#include "data/currency.h"

#include <QString>
#include <functional>

class TCobrarVenta;

// What the window starts from.
struct TSolicitudCobro {
  Currency Total;                 // the engine's Total
  Currency TotalSinBonificacion;  // the same, before any bonus
  Currency PorcentajeBonificacionEfectivo;
  Currency PorcentajeBonificacionDebito;
  Currency ImporteGiftCard;       // the gift card's amount (0 without one), rounded to the money unit
  QString IdVenta;
  QString CaptionTitulo;          // "¿Confirma emitir el comprobante a " + the customer + "?"
  // The engine asking, for what the window reads beyond these (its sale, customer, tables); may
  // be nullptr.
  TCobrarVenta* Motor = nullptr;
};

// What the checkout reads after the window closed.
struct TResultadoCobro {
  bool Aceptado = false;  // the window closed with OK
  Currency Total;
  Currency TotalSinBonificacion;
  Currency ImporteGiftCard;
  Currency Vuelto;
  Currency ImporteCashOut;
  QString ReferenciaPago;
  bool AplicaBonificacionEfectivo = false;
  bool AplicaBonificacionDebito = false;
  QString DescripcionPago;             // the caption of lblDescripcionPago
  bool HayTarjetaSeleccionada = false;  // cbTarjetas has items and one is selected
  QString TarjetaSeleccionada;          // the selected item's caption
};

// Shows the window modally and returns what it ended with. May raise: the checkout logs the
// failure and counts the payment as refused.
using TCapturaPago = std::function<TResultadoCobro(const TSolicitudCobro&)>;

// Installs the capture (an empty function uninstalls it).
void InstalarCapturaPago(TCapturaPago Captura);
// The installed capture; empty when none.
TCapturaPago CapturaPago();
