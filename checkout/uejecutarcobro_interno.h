#pragma once
// What the charge sequence (uejecutarcobro.cpp) and its failure paths (uejecutarcobro_fallos.cpp)
// share; not part of the engine's contract.

#include <QString>

class IAnfitrionCobro;
class TCobrarVenta;
class TMemTable;

namespace Cobro {

// One charge in progress: the engine, its host (the default host when the engine has none) and
// whether a document of this charge has had its rows committed.
struct TContexto {
  TCobrarVenta& Motor;
  IAnfitrionCobro& Anfitrion;
  bool Guardado = false;
  // The main window's lines (an exchange documents copies of them): the interest line is
  // removed from these.
  TMemTable* RenglonesVenta = nullptr;
};

// Logs a step's name just before it runs.
void Paso(const QString& Nombre);
// The status label emptied (when the engine has one) and messages let run.
void VaciarEtiqueta(TContexto& C);

// The failure of a step before any document of this charge was committed: the printing flag
// cleared, the surcharge undone, whatever was stored under the engine's current IdVenta deleted,
// the label emptied, "Error guardando el comprobante: " shown with the advice, and the open
// fiscal document cancelled under its five conditions. The sale stays on screen.
void FalloAntesDeGuardar(TContexto& C, const QString& Mensaje);
// A failure once a document's rows are committed: logged and shown as "Error al Cobrar la Venta: "
// with the advice, the printing flag cleared and the label emptied; nothing stored is undone.
void FalloDespuesDeGuardar(TContexto& C, const QString& Mensaje);
// A failure of the guarded block after an accepted payment: logged as "Error al ejecutar cobrar
// venta: " and shown as "Eror al cobrar la venta: "; the closing still runs.
void FalloTrasElPago(const QString& Mensaje);
// The surcharge undone: ResetearCoeficiente without the rintereses column (under its
// conditions), or the interest amount zeroed and the interest line removed.
void DeshacerRecargo(TContexto& C);

// The later pieces' steps with their stand-ins while nothing is installed.
bool VerificarErrorLimiteDeCredito(TCobrarVenta& M);
void GuardarPuntosFidelizacion(TCobrarVenta& M);
void InformarVentaCentroComercial(TContexto& C);
void PasosFiscales(TCobrarVenta& M);
void VerificarYHacerFacturaElectronica(TCobrarVenta& M);
void ImprimirCupones(TCobrarVenta& M);

}  // namespace Cobro
