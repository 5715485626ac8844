// The scale page of the product list as the price upload drives it.

#include "catalog/ui/uListProductos.h"

#include "kit/ugrillaconpie.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

// The scale lines shown in CheckListBox1, ticked or not; LineaBalanzaMarcada takes indexes from 0
// to this count less one.
int TfrmListProductos::LineasBalanza() const { return CheckListBox1->count(); }

// An index outside the list gives a null item and so reads as not ticked, not as a crash.
bool TfrmListProductos::LineaBalanzaMarcada(int Linea) const {
  const QListWidgetItem* item = CheckListBox1->item(Linea);
  return item && item->checkState() == Qt::Checked;
}

// Asked while the rows are narrowed to the ticked ones, which are none: the narrowing is lifted
// for the ticking, or there would be no row to tick.
void TfrmListProductos::SeleccionarTodos() {
  // Read before the narrowing is lifted, because FiltroSeleccionados(false) clears the flag.
  // Putting the narrowing back afterwards saves the search's filter afresh.
  const bool filtrada = m_filtroBalanzaPuesto;
  if (filtrada) FiltroSeleccionados(false);
  MenuItem1Click();
  if (filtrada) FiltroSeleccionados(true);
}

// Switching on keeps the search's filter aside and joins the ticks to it; switching off gives the
// search its filter back.
void TfrmListProductos::FiltroSeleccionados(bool Activo) {
  if (Activo) {
    // The filter is kept on the first call alone. A second call with true would otherwise store
    // the ticks' own filter as the search's, and the search would be lost on the way back.
    if (!m_filtroBalanzaPuesto) {
      m_filtroAntesDeBalanza = sqlqyProductos.Filter();
      m_filtradaAntesDeBalanza = sqlqyProductos.Filtered();
      m_filtroBalanzaPuesto = true;
    }
    // The ticks narrow what the search shows, as for the labels.
    const QString seleccion = QStringLiteral("Seleccionado = 1");
    sqlqyProductos.SetFiltered(false);
    // The parentheses hold an OR inside the search together: with "A OR B" in force the result is
    // "(A OR B) AND Seleccionado = 1". A search filter that was set but switched off is left out,
    // and the ticks stand alone.
    sqlqyProductos.SetFilter(m_filtradaAntesDeBalanza && !m_filtroAntesDeBalanza.isEmpty()
                                 ? QLatin1Char('(') + m_filtroAntesDeBalanza + QStringLiteral(") AND ") + seleccion
                                 : seleccion);
    sqlqyProductos.SetFiltered(true);
    return;
  }
  // Nothing was kept aside, so there is nothing to give back: filtering just goes off.
  if (!m_filtroBalanzaPuesto) {
    sqlqyProductos.SetFiltered(false);
    return;
  }
  m_filtroBalanzaPuesto = false;
  sqlqyProductos.SetFiltered(false);
  sqlqyProductos.SetFilter(m_filtroAntesDeBalanza);
  if (m_filtradaAntesDeBalanza) sqlqyProductos.SetFiltered(true);
}

void TfrmListProductos::SuspenderVista() { sqlqyProductos.DisableControls(); }

void TfrmListProductos::ReanudarVista() {
  // Resuming without a suspension before it skips EnableControls and still repaints the grid.
  if (sqlqyProductos.ControlsDisabled()) sqlqyProductos.EnableControls();
  dbgProductos->Refrescar();
}

void TfrmListProductos::IniciarProgreso(int Maximo) {
  // A negative maximum counts as 0. Qt draws a bar whose range is 0 to 0 as busy, without a
  // percentage.
  pgActualizarBalanza->setRange(0, qMax(0, Maximo));
  pgActualizarBalanza->setValue(0);
}

void TfrmListProductos::AvanzarProgreso() {
  // Stops at the maximum: with 3 steps, four calls give 1, 2, 3 and 3.
  pgActualizarBalanza->setValue(qMin(pgActualizarBalanza->maximum(), pgActualizarBalanza->value() + 1));
}

void TfrmListProductos::HabilitarBotonActualizar(bool Habilitado) { btnActualizar->setEnabled(Habilitado); }

void TfrmListProductos::HabilitarAccionActualizar(bool Habilitado) { actActualizarBalanza->setEnabled(Habilitado); }

void TfrmListProductos::CursorEspera(bool Activo) {
  // Qt stacks override cursors, so each call with true needs its own call with false, on error
  // paths too.
  if (Activo) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  else QApplication::restoreOverrideCursor();
}

bool TfrmListProductos::EnviarConfiguracion() const { return chkEnviarConfiguracion->isChecked(); }

// Clicks and keys are handled here as well, so another slot of the window can run before this
// returns.
void TfrmListProductos::ProcesarMensajes() { QCoreApplication::processEvents(); }
