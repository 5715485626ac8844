// The pending-invoicing window's commands that inform and convert: one sale ("Informar uno"), every
// listed sale ("Informar Todo", with its retries and the question of marking a sale informed), and
// the checks before them.
#include "einvoice/ui/uconvertirpspafv.h"

#include "data/globales.h"
#include "data/globales_backup.h"
#include "einvoice/uconvertirpsp.h"
#include "kit/MostrovaLite.h"
#include "kit/ucursorocupado.h"
#include "kit/ugrillaconpie.h"
#include "kit/umessagedlg.h"
#include "settings/udatosempresa.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QProgressBar>

namespace {

// These texts are shared by both commands, except the question before the bulk run and the notice
// for a failure that left no message, which belong to the bulk run.
const QString kNoSePuedenConvertirAnuladas = QStringLiteral("No se pueden convertir las ventas anuladas.");
const QString kHayCAEAAnterioresSinInformar =
    QStringLiteral("Hay CAEA anteriores sin informar ¿Mostrar ventas desde último CAEA informado?");
const QString kInformarTodos = QStringLiteral(
    "¿Informar todos los documentos? (Se pedirá confirmar cada Cliente individualmente, en caso de ser necesario)");
const QString kProblemaAlInformar = QStringLiteral("Hubo un problema al infomar. Terminando.");

// Decides the path in ProcesarVentaPendiente: these two kinds are converted to invoices, and any
// other kind goes to the CAEA informing.
bool EsPendienteDeConversion(const QString& TipoDoc) {
  return TipoDoc == QLatin1String("PSP") || TipoDoc == QLatin1String("NCP");
}


}  // namespace

// The checks on the current row come first, so the earlier sales are counted only for a row that
// passes them. The log is written only when that count finds some.
bool TfrmConvertirPSPaFV::ExisteCAEASinInformar() {
  if (!sqlqyVentas.Active() || sqlqyVentas.IsEmpty() || !ConCAEA()) return false;
  const std::optional<TCampo> pv = sqlqyVentas.FindField(QLatin1String(kColumnaPVCAEA));
  const std::optional<TCampo> informado = sqlqyVentas.FindField(QLatin1String(kColumnaCAEAInformado));
  // A null informed field means the sale is still pending. A point of sale of 0 or a filled
  // informed field ends the check with false.
  if (!pv || !informado || pv->AsInteger() == 0 || !informado->IsNull()) return false;
  if (iTipo != 3) return false;
  const QString id = CampoActual("id");
  const bool mismoPV = chkSoloEstePV->isChecked();
  if (!ContarCAEASinInformarAnteriores(id, mismoPV)) return false;
  LoguearCAEASinInformarAnteriores(id, mismoPV);
  return true;
}

// Works on the current record of sqlqyVentas, so the caller must be standing on a row.
// MensajeError is cleared first, so a text found there afterwards belongs to this call and not to
// an earlier sale.
bool TfrmConvertirPSPaFV::ProcesarVentaPendiente() {
  MensajeError.clear();
  const QString id = CampoActual("id");
  if (EsPendienteDeConversion(CampoActual("idTipoDoc"))) {
    ConvertirPSPaFactura(id);
    return true;
  }
  QString mensaje;
  InformarCAEAVenta(id, mensaje);
  // The message alone tells the outcome: empty means informed. The conversion path has no such
  // message and fails by raising.
  if (mensaje.isEmpty()) return true;
  MensajeError = mensaje;
  return false;
}

// The filter stays locked while the work runs. The messages of known outcomes appear inside the
// try, and a raised error is kept in fallo.
void TfrmConvertirPSPaFV::btnConvertirPSPaFVClick() {
  HabilitarFiltro(false);
  QString fallo;
  {
    TCursorOcupado cursor;
    try {
      // The oldest pending CAEA sale goes first, whatever row is selected.
      if (Pendientes() == TPendientesFE::CAEAPorInformar) {
        btnMostrarVentasClick();
        // Locked again after the reload, so the filter is off during the informing whatever the
        // reload did to it.
        HabilitarFiltro(false);
        if (sqlqyVentas.Active() && !sqlqyVentas.IsEmpty()) sqlqyVentas.First();
      }
      if (sqlqyVentas.Active() && !sqlqyVentas.IsEmpty()) {
        if (CampoActual("bAnulado") == QLatin1String("T")) {
          MostrarMensaje(QStringLiteral("Error"), kNoSePuedenConvertirAnuladas, TTipoDialogo::Error, TBotonDialogo::Ok);
        } else if (ExisteCAEASinInformar()) {
          MostrarMensaje(QString(), kHayCAEAAnterioresSinInformar, TTipoDialogo::Informacion, TBotonDialogo::Ok);
        } else if (!ProcesarVentaPendiente()) {
          MostrarMensaje(QStringLiteral("Error"), MensajeError, TTipoDialogo::Error, TBotonDialogo::Ok);
        }
      }
    } catch (const std::exception& e) {
      // Kept rather than shown here, so that the error appears after the list is reloaded, the
      // busy cursor is gone and the filter is usable again.
      fallo = MensajeDe(e);
    }
    btnMostrarVentasClick();
  }
  HabilitarFiltro(true);
  if (!fallo.isEmpty()) MostrarError(fallo);
}

// Walks the list from the first row, skipping voided sales. A sale that keeps failing leads to a
// question whose answer either marks it informed and goes on or ends the run.
void TfrmConvertirPSPaFV::btnConvertirTodoPSPaFVClick() {
  if (MostrarMensaje(QString(), kInformarTodos, TTipoDialogo::Confirmacion, TBotonDialogo::Ok | TBotonDialogo::Cancelar) != mrOk)
    return;
  HabilitarFiltro(false);
  // The list's current record follows the grid's row, so a click during the walk would move the
  // loop to another sale.
  dbgVentas->setEnabled(false);
  QString fallo;
  {
    TCursorOcupado cursor;
    // A lambda, so that its early returns end only the walk and the restoring steps further down
    // still run.
    auto informarTodo = [this] {
      if (!sqlqyVentas.Active() || sqlqyVentas.IsEmpty()) return;
      sqlqyVentas.First();
      if (CampoActual("bAnulado") != QLatin1String("T") && ExisteCAEASinInformar()) {
        MostrarMensaje(QString(), kHayCAEAAnterioresSinInformar, TTipoDialogo::Informacion, TBotonDialogo::Ok);
        return;
      }
      const int filas = sqlqyVentas.RecordCount();
      pgInformar->setRange(0, filas);
      pgInformar->setValue(0);
      pgInformar->show();
      while (!sqlqyVentas.Eof()) {
        // Keeps the window painting between sales. It also delivers clicks and keys, which is why
        // the grid and the filter are disabled beforehand.
        QCoreApplication::processEvents();
        if (CampoActual("bAnulado") != QLatin1String("T")) {
          bool informado = ProcesarVentaPendiente();
          // With the first call this makes at most three attempts: intento takes the values 1 and
          // 2. Only a false result is retried; an exception leaves the loop and ends the run.
          for (int intento = 1; intento < 3 && !informado; ++intento) informado = ProcesarVentaPendiente();
          if (!informado) {
            if (MensajeError.isEmpty()) {
              MostrarMensaje(QString(), kProblemaAlInformar, TTipoDialogo::Informacion, TBotonDialogo::Ok);
              return;
            }
            const QString pregunta =
                PreguntaMarcarInformado(MensajeError, CampoActual("idTipoDoc"), CampoActual("idPV"), CampoActual("idNumDoc"),
                                        sqlqyVentas.FieldByName(QStringLiteral("rTotBruto")).AsFloat());
            // Any answer but Yes stops the whole run and leaves this sale and the following ones
            // as they are.
            if (MostrarMensaje(QStringLiteral("Error"), pregunta, TTipoDialogo::Informacion,
                               TBotonDialogo::Si | TBotonDialogo::No) != mrYes)
              return;
            QString error;
            if (!MarcarCAEAInformado(CampoActual("id"), QLatin1String(kFechaInformadoManual), error)) {
              MostrarError(error);
              return;
            }
          }
        }
        sqlqyVentas.Next();
        Header->AsignarTexto(QStringLiteral("Informando ") + QString::number(pgInformar->value()) + QStringLiteral(" de ") +
                             QString::number(filas) + QStringLiteral(" Documentos"));
        pgInformar->setValue(pgInformar->value() + 1);
      }
    };
    try {
      informarTodo();
    } catch (const std::exception& e) {
      fallo = MensajeDe(e);
    }
    // Reached after a full walk, an early return or an exception alike, so the title, the list,
    // the progress bar and the filter are restored in each case.
    Header->AsignarTexto(QStringLiteral("Facturacion pendientes").toUpper());
    btnMostrarVentasClick();
    pgInformar->hide();
    HabilitarFiltro(true);
  }
  dbgVentas->setEnabled(true);
  if (!fallo.isEmpty()) MostrarError(fallo);
}
