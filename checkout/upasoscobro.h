#pragma once
// The checkout steps that other pieces build (the credit limit, the loyalty points, the mall
// report, the fiscal printer, the electronic invoice, the after-sale coupons). Each is a hook
// that its piece installs program-wide at start-up; every engine takes a copy at its creation
// (TCobrarVenta::Pasos), which a test may replace for one charge. While a hook is empty the step
// has the result stated beside it. Main thread only.

#include <QString>
#include <functional>

class TCobrarVenta;

struct TPasosCobro {
  // True stops the charge (the step has shown its message). Empty: false, logged.
  std::function<bool(TCobrarVenta&)> VerificarErrorLimiteDeCredito;
  // Stores the sale's loyalty points. Empty: nothing written, logged.
  std::function<void(TCobrarVenta&)> GuardarPuntosFidelizacion;
  // Builds the mall report of the sale and hands it to the PIN-pad library
  // (GenerarJSONVentaCentroComercial, EnviaInformacoesSiTef); raises on a result other than 0.
  // Empty: nothing sent, logged.
  std::function<void(TCobrarVenta&)> InformarVentaCentroComercial;
  // The fiscal printer's steps, in this order; each may raise. Empty: nothing happens, but a
  // fiscal document (not PSP or NCP) at a fiscal-printer point of sale (iTipo 2) fails the
  // charge before anything is stored, since it cannot be printed.
  std::function<void(TCobrarVenta&)> VerificarImpresoraFiscal;
  std::function<void(TCobrarVenta&)> VerificarImpresionManual;
  std::function<void(TCobrarVenta&)> ImprimirFiscalSerial;
  std::function<void(TCobrarVenta&)> ImprimirFiscalHTTP;
  // Whether the document needs the tax authority's authorisation. Empty: at an electronic-invoice
  // point of sale (iTipo 3), a document other than PSP and NCP.
  std::function<bool(TCobrarVenta&)> EsFacturaElectronica;
  // Obtains the authorisation (ResultadoFE, DatosQR) or sets MensajeErrorFE. Empty: for a
  // document for which EsFacturaElectronica holds, MensajeErrorFE is set (so the document is
  // abandoned before it is stored); any other passes untouched.
  std::function<void(TCobrarVenta&)> VerificarYHacerFacturaElectronica;
  // The after-sale coupon and the favourite-products coupon on the ticket printer. Empty:
  // nothing printed, logged.
  std::function<void(TCobrarVenta&)> ImprimirCupon;
  std::function<void(TCobrarVenta&)> ImprimirCuponFavoritos;
};

// The hooks installed program-wide (a copy; installing replaces them whole).
TPasosCobro PasosCobro();
void InstalarPasosCobro(const TPasosCobro& Pasos);

// The text MensajeErrorFE takes while no e-invoice step is installed.
inline const QString kFacturaElectronicaNoDisponible =
    QStringLiteral("La facturación electrónica no está disponible en este equipo: no se emitió el comprobante.");
// The text a fiscal document fails with while no fiscal printing step is installed.
inline const QString kImpresoraFiscalNoDisponible =
    QStringLiteral("La impresión fiscal no está disponible en este equipo: no se emitió el comprobante.");
