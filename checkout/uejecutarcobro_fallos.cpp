// The charge's failure paths and the stand-ins of the later pieces' steps.
#include "checkout/uanfitrioncobro.h"
#include "checkout/ucobrarventa.h"
#include "checkout/uejecutarcobro_interno.h"
#include "checkout/upasoscobro.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_impresion.h"
#include "data/globales_retencion.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"
#include "settings/uimpresoras.h"
#include "settings/variables_configuracion.h"

namespace Cobro {

namespace {

const QString kTituloError = QStringLiteral("Error");

// Logs and returns normally, so a charge step with no hook installed is skipped and the sequence
// goes on.
void SinInstalar(const char* PasoCobro) {
  EscribirLog(QString::fromLatin1(PasoCobro) + QStringLiteral(": no está disponible en este equipo; no se hace nada"));
}

// PSP and NCP need neither the fiscal printer nor the electronic invoice: the default rules in
// PasosFiscales (iTipo 2) and VerificarYHacerFacturaElectronica (iTipo 3) both exempt them.
bool EsDocumentoNoFiscal(const TCobrarVenta& M) {
  return M.TipoComprobante == QStringLiteral("PSP") || M.TipoComprobante == QStringLiteral("NCP");
}

// The open fiscal document cancelled, under its five conditions.
void CancelarComprobanteFiscalAbierto(TContexto& C) {
  if (TipoImpresion != 2) return;
  TLazCF* driver = DriverImpresoraFiscal();
  // The driver is configured before it is asked for an open document, and iTipo is read only after
  // that call. A null driver or a failed configuration ends the attempt quietly.
  if (!driver || !ConfigurarImpresora(*driver)) return;
  if (iTipo != 2 || !C.Anfitrion.ComprobanteFiscalAbierto() || !driver->DocumentoAbierto()) return;
  EscribirLog(QStringLiteral("Abortando comprobante fiscal abierto"));
  driver->CancelarDocumento();
}

}  // namespace

void Paso(const QString& Nombre) { EscribirLog(Nombre); }

void VaciarEtiqueta(TContexto& C) {
  if (C.Motor.EtiquetaEstado) {
    C.Motor.EtiquetaEstado->SetCaption(QString());
    C.Motor.EtiquetaEstado->Repaint();
  }
  // Runs even when the engine has no label, so messages are let through either way.
  C.Anfitrion.ProcesarMensajes();
}

void DeshacerRecargo(TContexto& C) {
  TCobrarVenta& m = C.Motor;
  const bool conIntereses = m.Ventas && m.Ventas->IndiceCampo(QStringLiteral("rintereses")) >= 0;
  if (!conIntereses) {
    // Rounding to four decimals keeps a tiny residue from counting as a surcharge: 1.00004 becomes
    // 1 and nothing is reset. A real coefficient also needs a card total or one of the two bonus
    // percentages above zero.
    if (m.Coeficiente.Redondear(4) != Currency(1) &&
        (m.TotalTarjeta > Currency() || m.PorcentajeBonificacionEfectivo > Currency() ||
         m.PorcentajeBonificacionDebito > Currency()) &&
        m.Venta)
      m.Venta->ResetearCoeficiente();
    return;
  }
  m.Intereses = Currency();
  TMemTable* documentadas = m.Renglones;
  // The engine is pointed at the sale's own lines just for the removal, because in an exchange
  // Renglones holds copies. With RenglonesVenta null the current table is used.
  if (C.RenglonesVenta) m.Renglones = C.RenglonesVenta;
  m.QuitarRenglonIntereses();
  m.Renglones = documentadas;
}

void FalloAntesDeGuardar(TContexto& C, const QString& Mensaje) {
  TCobrarVenta& m = C.Motor;
  EscribirLogError(QStringLiteral("Error guardando el comprobante: ") + Mensaje);
  // Cleared first, before the steps below that can fail or wait for the user.
  ImpresionEnCurso = false;
  // A failure here is only logged, so the deletion of rows and the user's message still happen.
  try {
    DeshacerRecargo(C);
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("No se pudo deshacer el recargo: ") + MensajeDe(e));
  }
  // Nothing of this IdVenta was committed (a document stores in one transaction), so this only
  // sweeps rows of an earlier, interrupted attempt; a committed document of this charge has
  // another id and never comes here.
  if (!m.IdVenta.isEmpty() && !EliminarVentaLocal(m.IdVenta))
    EscribirLogError(QStringLiteral("No se pudieron eliminar los datos de la venta ") + m.IdVenta);
  VaciarEtiqueta(C);
  MensajeModal(kTituloError,
               QStringLiteral("Error guardando el comprobante: ") + QStringLiteral("\r\n") + Mensaje +
                   C.Anfitrion.SugerenciaDeError(Mensaje),
               TTipoMensaje::Error);
  // Comes last, so the user has already been told of the original error if the printer fails as
  // well; that second failure goes only to the log.
  try {
    CancelarComprobanteFiscalAbierto(C);
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("No se pudo cancelar el comprobante fiscal: ") + MensajeDe(e));
  }
}

// Unlike FalloAntesDeGuardar, it calls neither DeshacerRecargo nor EliminarVentaLocal: the rows
// are committed, and deleting them would lose a stored sale.
void FalloDespuesDeGuardar(TContexto& C, const QString& Mensaje) {
  EscribirLogError(QStringLiteral("Error al Cobrar la Venta: ") + Mensaje);
  ImpresionEnCurso = false;
  VaciarEtiqueta(C);
  MensajeModal(kTituloError,
               QStringLiteral("Error al Cobrar la Venta: ") + QStringLiteral("\r\n") + Mensaje +
                   C.Anfitrion.SugerenciaDeError(Mensaje),
               TTipoMensaje::Error);
}

// Takes no context, so the printing flag and the status label stay as they are.
void FalloTrasElPago(const QString& Mensaje) {
  EscribirLogError(QStringLiteral("Error al ejecutar cobrar venta: ") + Mensaje);
  MensajeModal(kTituloError, QStringLiteral("Eror al cobrar la venta: ") + Mensaje, TTipoMensaje::Error);
}

// --- The later pieces' steps ---

bool VerificarErrorLimiteDeCredito(TCobrarVenta& M) {
  // The hook's answer is passed on unchanged; with no hook the result is false, after a log line.
  if (M.Pasos.VerificarErrorLimiteDeCredito) return M.Pasos.VerificarErrorLimiteDeCredito(M);
  SinInstalar("VerificarErrorLimiteDeCredito");
  return false;
}

void GuardarPuntosFidelizacion(TCobrarVenta& M) {
  if (M.Pasos.GuardarPuntosFidelizacion) return M.Pasos.GuardarPuntosFidelizacion(M);
  SinInstalar("GuardarPuntosFidelizacion");
}

void InformarVentaCentroComercial(TContexto& C) {
  // With any of these conditions unmet the step ends without even a log line.
  if (!UsarCliSiTef || !CliSiTefInformarVentas || !C.Anfitrion.HayCliSiTef()) return;
  try {
    if (!C.Motor.Pasos.InformarVentaCentroComercial) {
      // The log carries this name and not the hook's, which matters when searching for the skipped
      // step.
      SinInstalar("GenerarJSONVentaCentroComercial");
      return;
    }
    C.Motor.Pasos.InformarVentaCentroComercial(C.Motor);
  } catch (const std::exception& e) {
    // The error stops here, so a failed report does not fail the charge.
    EscribirLog(QStringLiteral("CliSiTef: Error al informar la venta ") + MensajeDe(e));
  }
}

void PasosFiscales(TCobrarVenta& M) {
  const TPasosCobro& p = M.Pasos;
  const bool instalados = p.VerificarImpresoraFiscal || p.VerificarImpresionManual || p.ImprimirFiscalSerial ||
                          p.ImprimirFiscalHTTP;
  if (!instalados) {
    // A fiscal document that cannot be printed must not be stored.
    if (iTipo == 2 && !EsDocumentoNoFiscal(M)) throw Excepcion(kImpresoraFiscalNoDisponible);
    return;
  }
  // Both checks run before the two printing hooks, and an exception from one keeps the following
  // ones from running.
  if (p.VerificarImpresoraFiscal) p.VerificarImpresoraFiscal(M);
  if (p.VerificarImpresionManual) p.VerificarImpresionManual(M);
  if (p.ImprimirFiscalSerial) p.ImprimirFiscalSerial(M);
  if (p.ImprimirFiscalHTTP) p.ImprimirFiscalHTTP(M);
}

void VerificarYHacerFacturaElectronica(TCobrarVenta& M) {
  if (M.Pasos.VerificarYHacerFacturaElectronica) return M.Pasos.VerificarYHacerFacturaElectronica(M);
  // An installed EsFacturaElectronica decides alone; the iTipo rule applies only without it.
  const bool esFE = M.Pasos.EsFacturaElectronica ? M.Pasos.EsFacturaElectronica(M)
                                                 : iTipo == 3 && !EsDocumentoNoFiscal(M);
  // Nothing is thrown: the message is left on the engine and the charge continues.
  if (esFE) M.MensajeErrorFE = kFacturaElectronicaNoDisponible;
}

// The two hooks are independent: a missing one is logged and the other still runs, but an
// exception from the first skips the second.
void ImprimirCupones(TCobrarVenta& M) {
  if (M.Pasos.ImprimirCupon) M.Pasos.ImprimirCupon(M);
  else SinInstalar("ImprimirCupon");
  if (M.Pasos.ImprimirCuponFavoritos) M.Pasos.ImprimirCuponFavoritos(M);
  else SinInstalar("ImprimirCuponFavoritos");
}

}  // namespace Cobro
