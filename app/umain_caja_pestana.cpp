// The cash tab of the main window: the boxes of this point of sale, the chosen box's movements and
// its balance, the banknote count of a movement, cancelling a manual movement and the two exports.
// What is stored, and how, is the back office's (backoffice/ucaja.h); the handlers here only ask
// and show. The closing's side of the window is in app/umain_caja.cpp.

#include "app/umain.h"

#include "app/ucomandos.h"
#include "app/umain_imprimir.h"
#include "app/umain_paneles.h"
#include "app/umain_pestanas.h"
#include "backoffice/uanulacion_comun.h"
#include "backoffice/ucaja.h"
#include "backoffice/ui/upestanacaja.h"
#include "backoffice/ui/upestanastock.h"
#include "backoffice/ui/upestanaventas.h"
#include "data/globales.h"
#include "data/globales_caja.h"
#include "data/globales_esquema.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "kit/uelegirarchivo.h"
#include "kit/ugrillaconpie.h"
#include "kit/umessagedlg.h"
#include "platform/excepcion.h"
#include "sale/ucodigosupervisor.h"
#include "settings/upermisos.h"
#include "settings/uservicios.h"
#include "settings/uunidades.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

void MostrarError(const QString& Texto) {
  MostrarMensaje(QStringLiteral("Error"), Texto, TTipoDialogo::Error, TBotonDialogo::Ok);
}

// The refusal reason VerificarPermiso leaves in error is dropped here, so a caller that wants to
// explain a refusal shows its own text, as btnMostrarCajasClick does. Others simply go without, as
// dsCajasDataChange does with the balance label.
bool TienePermiso(const char* Permiso) {
  QString error;
  return VerificarPermiso(QString(), QString(), QLatin1String(Permiso), error);
}

// The operator names as the filters offer them: distinct, in ascending order, '|' the one
// delimiter (a name may hold blanks or commas).
QStringList Operadores() {
  QString lista;
  try {
    ObtenerTiposTablaDesdeFS(QStringLiteral("DISTINCT(sOperador)"), QStringLiteral("Operadores"), QString(), lista);
  } catch (const std::exception& e) {
    // A failed read is logged and not shown. The filters then get whatever was gathered before the
    // failure, and when that is nothing the next visit to the tab tries again.
    EscribirLogError(UsuarioLogin + QStringLiteral(": Caja: no se pueden leer los operadores: ") + MensajeDe(e));
  }
  // For example "Luis||Ana|Luis" becomes "Ana", "Luis": the empty part is skipped, the repeat
  // dropped and the rest sorted. QString compares by character code, so capitals come before small
  // letters and accented letters after z.
  QStringList nombres = lista.split(QLatin1Char('|'), Qt::SkipEmptyParts);
  nombres.removeDuplicates();
  std::sort(nombres.begin(), nombres.end());
  return nombres;
}

}  // namespace

// The tab's three tables belong to Impresion and are handed out by reference without a test.
// CrearCaja leaves before making the tab or connecting a handler when Impresion is missing, which
// is what the handlers rely on.
TMemTable& TfrmMain::ListaCajas() { return Impresion->sqlqyCajas; }
TMemTable& TfrmMain::MovimientosCaja() { return Impresion->sqlqyMovCaja; }
TMemTable& TfrmMain::BilletesMovCaja() { return Impresion->sqlqyBilletesXMovCaja; }

// Impresion must exist before this runs. The panels and the stock tab have to be there too for the
// page to land in its place, and the commands for the menus and handlers to be bound.
void TfrmMain::CrearCaja() {
  if (!Impresion) return;
  QTabWidget* paginas = Paneles ? Paneles->pcDerecha : nullptr;
  PestanaCaja = new TPestanaCaja(paginas);
  if (paginas) {
    // Right after the stock tab, whatever the panels put around it.
    const int stock = PestanaStock ? paginas->indexOf(PestanaStock) : -1;
    // With the stock tab at index 2 the page goes in at 3. When there is no stock tab, indexOf's
    // -1 or the missing pointer sends it to the end.
    paginas->insertTab(stock >= 0 ? stock + 1 : paginas->count(), PestanaCaja, QStringLiteral("Caja"));
  }
  TPestanaCaja* p = PestanaCaja;
  const QDate hoy = Ahora().date();
  // Both ends of the date filter take the same day, read once, so a window created around midnight
  // cannot start with two different dates.
  p->deCajasDesde->setDate(hoy);
  p->deCajasHasta->setDate(hoy);

  // Each table gets its structure from the same column list its grid is bound with, before any
  // query has run, so grid and table agree while nothing is listed yet.
  PrepararEstructura(ListaCajas(), TPestanaCaja::ColumnasCajas());
  PrepararEstructura(MovimientosCaja(), TPestanaCaja::ColumnasMovCaja());
  PrepararEstructura(BilletesMovCaja(), TPestanaCaja::ColumnasBilletes());
  p->dbgCajas->AsignarDatos(&ListaCajas(), TPestanaCaja::ColumnasCajas());
  p->dbgCajas->HabilitarHerramientas(true);
  p->dbgMovCaja->AsignarDatos(&MovimientosCaja(), TPestanaCaja::ColumnasMovCaja());
  p->dbgBilletesXMovCaja->AsignarDatos(&BilletesMovCaja(), TPestanaCaja::ColumnasBilletes());
  // The notes grid is the one opened for typing here. What is typed arrives through ValorEditado,
  // and the handler accepts changes to iCantidad alone.
  p->dbgBilletesXMovCaja->PermitirEdicion(true);

  // A cancelled movement stays listed, struck out.
  p->dbgMovCaja->AsignarEstiloFilaTexto([this](int Fila, TEstiloTextoFila& e) {
    // The style is asked for while rows are drawn, which can happen when the movements table is
    // closed or empty during a reload, hence the test before reading the cell.
    if (!TablaConFilas(MovimientosCaja()) || !PestanaCaja) return;
    e.Tachado = PestanaCaja->dbgMovCaja->ValorEnFila(Fila, QStringLiteral("bAnulado")).toString().toUpper() ==
                QLatin1String("T");
  });
  p->dbgCajas->setItemDelegate(new TDelegadoPrepareCanvas(
      p->dbgCajas, [this](const QModelIndex& i, QStyleOptionViewItem& o) { dbgCajasPrepareCanvas(i, o); }));
  p->dbgMovCaja->setItemDelegate(new TDelegadoPrepareCanvas(
      p->dbgMovCaja, [this](const QModelIndex& i, QStyleOptionViewItem& o) { dbgMovCajaPrepareCanvas(i, o); }));
  p->dbgBilletesXMovCaja->setItemDelegate(new TDelegadoPrepareCanvas(
      p->dbgBilletesXMovCaja, [](const QModelIndex&, QStyleOptionViewItem& o) { ColorearSeleccion(o); }));

  connect(p->btnMostrarCajas, &QToolButton::clicked, this, [this] { btnMostrarCajasClick(); });
  connect(p->btnMostrarVentasMore2, &QPushButton::clicked, this, [this] { btnMostrarVentasMore2Click(); });
  connect(p->edtBuscarCaja, &QLineEdit::textChanged, this, [this] { edtBuscarCajaChange(); });
  connect(p->dbgCajas, &TGrillaConPie::TituloClic, this, [this](int Columna) { dbgCajasTitleClick(Columna); });
  connect(p->dbgCajas, &TGrillaConPie::FilaActualCambiada, this, [this](int Fila) {
    // The table's cursor has to reach the chosen row first, because dsCajasDataChange takes the
    // box id from the cursor and not from the grid. A negative row means no row, and the cursor
    // stays where it is.
    if (Fila >= 0 && ListaCajas().Active() && Fila != ListaCajas().RecNo()) ListaCajas().MoverA(Fila);
    dsCajasDataChange();
  });
  connect(p->dbgMovCaja, &TGrillaConPie::FilaActualCambiada, this, [this](int Fila) {
    // Same order as for the boxes: the cursor moves first, then the movement's notes and commands
    // are worked out from the row under it.
    if (Fila >= 0 && MovimientosCaja().Active() && Fila != MovimientosCaja().RecNo()) MovimientosCaja().MoverA(Fila);
    dssqlqyMovCajaDataChange();
  });
  connect(p->dbgBilletesXMovCaja, &TGrillaConPie::FilaActualCambiada, this, [this](int Fila) {
    if (Fila >= 0 && BilletesMovCaja().Active() && Fila != BilletesMovCaja().RecNo()) BilletesMovCaja().MoverA(Fila);
  });
  connect(p->dbgBilletesXMovCaja, &TGrillaConPie::ValorEditado, this,
          [this](int Fila, const QString& Campo, const QVariant& Valor) {
            dbgBilletesXMovCajaValorEditado(Fila, Campo, Valor);
          });
  connect(p->bBtnCerrarBilletes, &QPushButton::clicked, this, [this] { bBtnCerrarBilletesClick(); });
  // The window's own menus, so that the role's permissions and the row's state hold there too:
  // the boxes' on the button's arrow, the movements' on both grids.
  if (QMenu* m = Comandos ? Comandos->Menu(QStringLiteral("PopupMenuCajas")) : nullptr) p->btnMostrarCajas->setMenu(m);
  for (TGrillaConPie* g : {p->dbgCajas, p->dbgMovCaja})
    connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& Punto) {
      if (QMenu* m = Comandos ? Comandos->Menu(QStringLiteral("PopupMenuMovCaja")) : nullptr)
        m->popup(g->viewport()->mapToGlobal(Punto));
    });
  // The operators may arrive with the first synchronisation after the window is made: an empty
  // filter is filled again when the tab comes into view.
  CargoComboTipos();
  if (paginas)
    connect(paginas, &QTabWidget::currentChanged, this, [this] {
      // Testing one combo is enough, since CargoComboTipos fills both from the same list. Once
      // there are names, coming back to the tab does not refill them, which also keeps the
      // operator's choice: a refill goes back to the first name.
      if (PestanaCaja && Paneles->pcDerecha->currentWidget() == PestanaCaja &&
          PestanaCaja->cbCajasOperadorApertura->count() == 0)
        CargoComboTipos();
    });

  if (Comandos) {
    Comandos->InstalarManejadores<TfrmMain>(this, {
                                                      {"actAnularMovCaja", &TfrmMain::actAnularMovCajaExecute},
                                                      {"actArqueoMovCaja", &TfrmMain::actArqueoMovCajaExecute},
                                                      // The movements menu's own entry runs the same count.
                                                      {"miArqueoDeBilletes", &TfrmMain::actArqueoMovCajaExecute},
                                                      {"actExportarCajas", &TfrmMain::actExportarCajasExecute},
                                                      {"actExportarMovCaja", &TfrmMain::actExportarMovCajaExecute},
                                                  });
  }
  // A manual movement recorded from the tab, the panel or the closing window shows in the list.
  RecargarCajas = [this] { btnMostrarCajasClick(); };
  // Nothing is listed yet: the commands on a box or a movement start hidden.
  dsCajasDataChange();
}

void TfrmMain::CargoComboTipos() {
  if (!PestanaCaja) return;
  const QStringList nombres = Operadores();
  for (QComboBox* cb : {PestanaCaja->cbCajasOperadorApertura, PestanaCaja->cbCajasOperadorCierre}) {
    // Clearing and refilling would otherwise send index changes for a choice nobody made. The
    // blocker lasts one turn of the loop, so each combo is silent just while it is being filled.
    const QSignalBlocker bloqueo(cb);
    cb->clear();
    cb->addItems(nombres);
    cb->setCurrentIndex(cb->count() > 0 ? 0 : -1);
  }
}

// --- The boxes ----------------------------------------------------------------------------------

void TfrmMain::btnMostrarCajasClick() {
  // First stage of a chain: this reloads the boxes and selects the first, dsCajasDataChange then
  // loads that box's movements, and dssqlqyMovCajaDataChange the first movement's notes. The
  // button, the search, the heading clicks, RecargarCajas and a cancelled movement all come
  // through here.
  if (!PestanaCaja) return;
  if (!TienePermiso("actVerCajas")) {
    MostrarMensaje(QStringLiteral("Permisos"),
                   QStringLiteral("No tiene el permiso para poder ver las cajas. (Ver cajas)"),
                   TTipoDialogo::Informacion, TBotonDialogo::Ok);
    return;
  }
  if (!EsperarDataSetListo(ListaCajas())) return;
  TPestanaCaja* p = PestanaCaja;
  TFiltroCajas f;
  f.Desde = p->deCajasDesde->date();
  f.Hasta = p->deCajasHasta->date();
  f.PuntoVenta = idPV;
  // A combo has a current name even when its box is not ticked, so the name goes into the filter
  // only with the tick. Unticked, the operator field stays as TFiltroCajas creates it.
  if (p->chkCajasOperadorApertura->isChecked()) f.OperadorApertura = p->cbCajasOperadorApertura->currentText();
  if (p->chkCajasOperadorCierre->isChecked()) f.OperadorCierre = p->cbCajasOperadorCierre->currentText();
  f.CampoBuscar = CampoBuscarCaja;
  f.TextoBuscar = p->edtBuscarCaja->text();
  const QString sentencia = SentenciaListaCajas(f);

  QString error;
  bool cargada = false;
  {
    // The inner block limits how long the controls are off: the table is closed and refilled
    // inside it, and they are on again before the grid is bound to the new rows below.
    TControlesApagados apagados(ListaCajas());
    ListaCajas().Close();
    cargada = CargarQueryDesdeFS(sentencia, ListaCajas(), &error);
  }
  AsignarDatosConservandoOcultas(p->dbgCajas, &ListaCajas(), TPestanaCaja::ColumnasCajas());
  if (!cargada) EscribirLogError(UsuarioLogin + QStringLiteral(": Caja: no se puede leer la lista: ") + error);
  if (TablaConFilas(ListaCajas())) {
    // Each reload goes back to the first box. The box chosen before is not kept, not even after
    // cancelling one of its movements.
    ListaCajas().First();
    // Widths are fitted only while this tab is the page in view; a reload started from elsewhere
    // leaves them as they were.
    if (Paneles && Paneles->pcDerecha && Paneles->pcDerecha->currentWidget() == p) p->dbgCajas->AjustarColumnas();
    // Selecting the row must not set off the row-change handler as well: the call to
    // dsCajasDataChange below already loads the movements, and they would be read twice.
    QSignalBlocker bloqueo(p->dbgCajas->selectionModel());
    p->dbgCajas->selectRow(p->dbgCajas->FilaGrilla(0));
  }
  // Runs with an empty list too: that is what clears the old box's movements and hides the
  // commands that need a row.
  dsCajasDataChange();
}

void TfrmMain::edtBuscarCajaChange() {
  if (PestanaCaja && EsperarDataSetListo(ListaCajas())) btnMostrarCajasClick();
}

void TfrmMain::dbgCajasTitleClick(int Columna) {
  if (!PestanaCaja) return;
  const TColumnaGrilla* c = PestanaCaja->dbgCajas->ColumnaVisible(Columna);
  if (!c) return;
  PestanaCaja->lblBuscarCaja->setText(c->Titulo);
  // Set before the list is asked for again. Both ways out end in btnMostrarCajasClick, directly or
  // through the text change that clear() causes, and it reads this field for the filter.
  CampoBuscarCaja = c->Campo;
  // Clearing the search lists again (an empty search changes nothing when it was empty).
  if (PestanaCaja->edtBuscarCaja->text().isEmpty()) btnMostrarCajasClick();
  else PestanaCaja->edtBuscarCaja->clear();
}

void TfrmMain::btnMostrarVentasMore2Click() {
  if (PestanaCaja) AlternarAlturaFiltro(PestanaCaja->gbFiltroCajas);
}

// Second stage of the chain: everything that depends on the box under the table's cursor is
// rebuilt here. It is also called with no boxes at all, once while the tab is created and after a
// search that finds nothing.
void TfrmMain::dsCajasDataChange() {
  if (!PestanaCaja) return;
  TPestanaCaja* p = PestanaCaja;
  const bool verVentas = TienePermiso("actVerVentas");
  const bool hayCajas = TablaConFilas(ListaCajas());
  // An empty id stands for "no box" from here on: the movements table is closed and not queried,
  // and the balance is not asked for.
  const QString idCaja = hayCajas ? TextoCampo(ListaCajas(), "id") : QString();
  {
    TControlesApagados apagados(MovimientosCaja());
    MovimientosCaja().Close();
    QString error;
    if (!idCaja.isEmpty() &&
        !CargarQueryDesdeFS(SentenciaMovimientosCaja(idCaja, VersionParametros), MovimientosCaja(), &error))
      EscribirLogError(UsuarioLogin + QStringLiteral(": Caja: no se pueden leer los movimientos de ") + idCaja +
                       QStringLiteral(": ") + error);
  }
  AsignarDatosConservandoOcultas(p->dbgMovCaja, &MovimientosCaja(), TPestanaCaja::ColumnasMovCaja());
  const bool hayMovimientos = TablaConFilas(MovimientosCaja());
  if (hayMovimientos) {
    MovimientosCaja().First();
    // Silenced for the same reason as in the boxes' list: the call at the end loads the notes of
    // this first movement once.
    QSignalBlocker bloqueo(p->dbgMovCaja->selectionModel());
    p->dbgMovCaja->selectRow(p->dbgMovCaja->FilaGrilla(0));
  }
  Accion(QStringLiteral("actExportarCajas"))->setVisible(hayCajas);
  Accion(QStringLiteral("actExportarMovCaja"))->setVisible(hayMovimientos);
  Accion(QStringLiteral("actReimprimirMovCaja"))->setVisible(hayMovimientos);
  // Without the right to see the sales the label keeps whatever it showed.
  if (verVentas && !idCaja.isEmpty()) {
    // A box without a closing date is still open, and the balance text is worded from that.
    const bool abierta = TextoCampo(ListaCajas(), "fCierre").isEmpty();
    double saldo = 0;
    try {
      saldo = ObtenerSaldoEfectivoCaja(idCaja);
    } catch (const std::exception& e) {
      EscribirLogError(UsuarioLogin + QStringLiteral(": Caja: no se puede leer el saldo de ") + idCaja +
                       QStringLiteral(": ") + MensajeDe(e));
    }
    p->lblSaldoCaja->setText(TextoSaldoCaja(saldo, abierta));
  }
  // Called even without movements, so that the banknote panel and the cancel command of the
  // previous box do not stay on screen.
  dssqlqyMovCajaDataChange();
}

void TfrmMain::dbgCajasPrepareCanvas(const QModelIndex&, QStyleOptionViewItem& Opcion) {
  // The selected cell's text reads on the theme's selection colour.
  ColorearSeleccion(Opcion);
}

void TfrmMain::dbgMovCajaPrepareCanvas(const QModelIndex&, QStyleOptionViewItem& Opcion) { ColorearSeleccion(Opcion); }

// --- The chosen movement and its banknotes --------------------------------------------------------

void TfrmMain::dssqlqyMovCajaDataChange() {
  if (!PestanaCaja) return;
  TPestanaCaja* p = PestanaCaja;
  // Hidden until the new row has been examined, so the command cannot be left showing on the
  // strength of the previous movement. ComandosMovCaja decides below.
  Accion(QStringLiteral("actAnularMovCaja"))->setVisible(false);
  const bool hayMovimientos = TablaConFilas(MovimientosCaja());
  const QString idMov = hayMovimientos ? TextoCampo(MovimientosCaja(), "id") : QString();
  // While this is set, dbgBilletesXMovCajaValorEditado ignores what the grid reports, so swapping
  // the rows is not taken for typing. It has to be cleared on the way out, or later counts would
  // be ignored.
  m_recargandoBilletes = true;
  {
    TControlesApagados apagados(BilletesMovCaja());
    BilletesMovCaja().Close();
    QString error;
    if (!idMov.isEmpty() && !CargarQueryDesdeFS(SentenciaBilletesMovCaja(idMov), BilletesMovCaja(), &error))
      EscribirLogError(UsuarioLogin + QStringLiteral(": Caja: no se pueden leer los billetes de ") + idMov +
                       QStringLiteral(": ") + error);
  }
  p->dbgBilletesXMovCaja->AsignarDatos(&BilletesMovCaja(), TPestanaCaja::ColumnasBilletes());
  m_recargandoBilletes = false;
  const bool conBilletes = TablaConFilas(BilletesMovCaja());
  if (conBilletes) BilletesMovCaja().First();
  const TComandosMovCaja c = ComandosMovCaja(MovimientosCaja(), conBilletes);
  Accion(QStringLiteral("actAnularMovCaja"))->setVisible(c.Anular);
  // The action and the movements menu's own entry run the same count, so both are switched
  // together. They are greyed, whereas the cancel command is hidden.
  for (const char* n : {"actArqueoMovCaja", "miArqueoDeBilletes"})
    if (QAction* a = Accion(QLatin1String(n))) a->setEnabled(c.Arqueo);
  // The panel appears only for a movement that already has notes. It is placed before being shown.
  if (hayMovimientos) {
    p->UbicarPanelBilletes();
    p->pnlBilletesXMovimiento->setVisible(conBilletes);
    MostrarTotalBilletesCaja();
  } else {
    p->pnlBilletesXMovimiento->setVisible(false);
  }
}

void TfrmMain::MostrarTotalBilletesCaja() {
  if (!PestanaCaja || !TablaConFilas(MovimientosCaja())) return;
  const double total = SumarTotalBilletes(BilletesMovCaja());
  const double importe = MovimientosCaja().FieldByName(QStringLiteral("rImporte")).AsFloat();
  // With a movement of 1500 and notes adding up to 1400, the label shows the 1400 in the differing
  // colour. The colour is only a hint: nothing here stops a count that does not match.
  PestanaCaja->MostrarTotalBilletes(
      QStringLiteral("Total $") + FormatearImporte(total),
      TotalBilletesCoincide(importe, total) ? kColorBilletesCoinciden : kColorBilletesDifieren);
}

void TfrmMain::dbgBilletesXMovCajaValorEditado(int Fila, const QString& Campo, const QVariant& Valor) {
  if (m_recargandoBilletes || Campo.compare(QLatin1String("iCantidad"), Qt::CaseInsensitive) != 0) return;
  TMemTable& billetes = BilletesMovCaja();
  // The row comes from the grid and must exist in the table as it is now, from 0 to RecordCount()
  // - 1, before the cursor is moved to it.
  if (!TablaConFilas(billetes) || Fila < 0 || Fila >= billetes.RecordCount()) return;
  billetes.MoverA(Fila);
  // A count of notes is whole and never negative; an emptied cell is none at all.
  const double tecleado = Valor.isNull() ? 0.0 : Valor.toDouble();
  // 12.5 is refused because its floor is 12, and -3 because it is negative, while 0 is accepted.
  // The upper limit keeps the conversion to a whole number below exact.
  if (tecleado < 0 || tecleado != std::floor(tecleado) || tecleado > 1e9) {
    MostrarError(QStringLiteral("La cantidad de billetes debe ser un número entero positivo."));
    // The table has not been touched yet, so redrawing puts the earlier count back in the cell.
    PestanaCaja->dbgBilletesXMovCaja->Refrescar();
    return;
  }
  const qint64 cantidad = qint64(tecleado);
  // The row's key before anything redraws the grid (which may move the table's cursor).
  const QString idMov = TextoCampo(billetes, "idMovCaja");
  // The movement's id and the note's value together tell GuardarCantidadBillete which count to
  // store.
  const double valor = billetes.FieldByName(QStringLiteral("rValor")).AsFloat();
  try {
    billetes.Edit();
    billetes.FieldByName(QStringLiteral("iCantidad")).SetAsInteger(cantidad);
    billetes.Post();
  } catch (const std::exception& e) {
    // Takes the row out of editing with its old count. Returning here also means the refused count
    // is not sent to be stored.
    billetes.Cancel();
    EscribirLogError(UsuarioLogin + QStringLiteral(": Caja: cantidad de billetes: ") + MensajeDe(e));
    return;
  }
  // The total follows every count; a failure there leaves the last one shown.
  try {
    MostrarTotalBilletesCaja();
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": Caja: total de billetes: ") + MensajeDe(e));
  }
  PestanaCaja->dbgBilletesXMovCaja->Refrescar();
  // Storing works from the copies taken above, so it does not matter where the redraw has left the
  // table's cursor.
  const TResultadoCaja r = GuardarCantidadBillete(idMov, valor, cantidad);
  if (!r.Hecho) MostrarError(QStringLiteral("Error guardando la cantidad de billetes: \r\n") + r.Error);
}

void TfrmMain::bBtnCerrarBilletesClick() {
  // Only hides the panel. The counts stay, and choosing the movement again brings it back.
  if (PestanaCaja) PestanaCaja->pnlBilletesXMovimiento->setVisible(false);
}

void TfrmMain::actArqueoMovCajaExecute() {
  if (!PestanaCaja || !TablaConFilas(MovimientosCaja())) return;
  // Notes already listed mean the count of this movement has been started, and it is not started a
  // second time.
  if (TablaConFilas(BilletesMovCaja())) return;
  const QString idMov = TextoCampo(MovimientosCaja(), "id");
  const TResultadoCaja r = IniciarArqueoMovCaja(idMov);
  if (!r.Hecho) {
    MostrarError(QStringLiteral("Error iniciando el arqueo de billetes: \r\n") + r.Error);
    return;
  }
  // Reads the movement's notes again, which brings the rows of the new count into the grid and
  // opens the panel on them.
  dssqlqyMovCajaDataChange();
}

void TfrmMain::actAnularMovCajaExecute() {
  if (!PestanaCaja) return;
  if (MostrarMensaje(QStringLiteral("Confirmación"), QStringLiteral("¿Confirma Anular el movimiento de caja?"),
                     TTipoDialogo::Confirmacion, TBotonDialogo::Si | TBotonDialogo::No) != mrYes)
    return;
  // Looked at after the answer rather than before, so a list emptied while the question was open
  // ends here.
  if (!TablaConFilas(MovimientosCaja())) return;
  if (!SupervisorAutoriza(QStringLiteral("Para poder anular el movimiento de caja, ingrese el código de Supervisor:"),
                          QStringLiteral("Error")))
    return;
  const TResultadoCaja r = AnularMovCaja(TextoCampo(MovimientosCaja(), "id"), UsuarioLogin);
  if (!r.Hecho) {
    // The case is recognised by its text, so AnularMovCaja has to return this constant unchanged:
    // any prefix would send it to the general error below, without the reload.
    if (r.Error == QString::fromUtf8(kMovCajaYaAnulado)) {
      // Another terminal, or an older list, got there first: shown as it is now.
      MostrarError(r.Error);
      btnMostrarCajasClick();
    } else {
      MostrarError(QStringLiteral("Error anulando movimiento de caja: \r\n") + r.Error);
    }
    return;
  }
  btnMostrarCajasClick();
}

// --- Exports ------------------------------------------------------------------------------------

void TfrmMain::actExportarCajasExecute() {
  // Exports the rows now in the list, with the filter they were read with; no new query is made.
  if (!TablaConFilas(ListaCajas())) return;
  const QString archivo = ElegirArchivo(this, PedidoPlanilla(CarpetaUnidadExterna()));
  // An empty name means no file was chosen, and nothing is written or said.
  if (archivo.isEmpty()) return;
  try {
    ExportarDataSetAPlanilla(ListaCajas(), archivo, CamposExportarCajas());
  } catch (const std::exception& e) {
    MostrarError(QStringLiteral("Error exportando las cajas:\n") + MensajeDe(e));
  }
}

void TfrmMain::actExportarMovCajaExecute() {
  if (!TablaConFilas(MovimientosCaja())) return;
  const QString archivo = ElegirArchivo(this, PedidoPlanilla(CarpetaUnidadExterna()));
  if (archivo.isEmpty()) return;
  try {
    // Writes the movements of the chosen box alone, with the fields CamposExportarMovCaja names
    // and not the grid's visible columns.
    ExportarDataSetAPlanilla(MovimientosCaja(), archivo, CamposExportarMovCaja());
  } catch (const std::exception& e) {
    MostrarError(QStringLiteral("Error exportando los movimientos de caja:\n") + MensajeDe(e));
  }
}
