// The sales tab of the main window: the list, its filters, its detail pages and exports, and the
// calls of other pieces that refresh it (the charge, the account statement, the HTTP server, the
// exchange ticket).

#include "app/umain.h"

#include "app/ucomandos.h"
#include "app/umain_paneles.h"
#include "app/umain_pestanas.h"
#include "app/uprincipal_cobro.h"
#include "app/utablas_principales.h"
#include "backoffice/ucoloresventas.h"
#include "backoffice/ui/upestanaventas.h"
#include "backoffice/uventas.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "data/ui/globales_ui.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaTheme.h"
#include "kit/uelegirarchivo.h"
#include "kit/ugrillaconpie.h"
#include "kit/umessagedlg.h"
#include "kit/uventanas.h"
#include "platform/excepcion.h"
#include "printing/uventasimprimir.h"
#include "settings/udatosempresa.h"
#include "settings/upermisos.h"
#include "settings/uservicios.h"
#include "settings/uunidades.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <memory>

// Builds the sales tab and keeps its list, its detail grids and the commands for the chosen sale
// in step. The filters go through MostrarVentas into a query that refills sqlqyVentas. Each load
// or change of row then ends in dssqlqyVentasDataChange, which reads the current record, sets
// which commands show, and loads that sale's items and payments. The dataset must therefore stand
// on the right row before that call. The grids, the exports and the detail window work on these
// same tables. CrearVentas comes first; Comandos must already exist when it runs, while Paneles
// and PrincipalCobro may be missing.
void TfrmMain::CrearVentas() {
  PestanaVentas = new TPestanaVentas(Paneles ? Paneles->pcDerecha : nullptr);
  if (Paneles && Paneles->pcDerecha) Paneles->pcDerecha->addTab(PestanaVentas, QStringLiteral("Ventas"));
  TPestanaVentas* p = PestanaVentas;
  const QDate hoy = Ahora().date();
  p->deVentasDesde->setDate(hoy);
  p->deVentasHasta->setDate(hoy);

  // The three tables get their columns before any query has run, so the grids have something to
  // bind to from the start.
  PrepararEstructura(sqlqyVentas, TPestanaVentas::ColumnasVentas());
  PrepararEstructura(sqlqyVentasItems, TPestanaVentas::ColumnasVentasItems());
  PrepararEstructura(sqlqyDetallePagos, TPestanaVentas::ColumnasDetallePagos());
  p->dbgVentas->AsignarDatos(&sqlqyVentas, TPestanaVentas::ColumnasVentas());
  p->dbgVentas->setColumnWidth(0, 10);
  p->dbgVentasItems->AsignarDatos(&sqlqyVentasItems, TPestanaVentas::ColumnasVentasItems());
  p->dbgDetallePagos->AsignarDatos(&sqlqyDetallePagos, TPestanaVentas::ColumnasDetallePagos());

  // Credit sales by what they still owe, cancelled ones struck out: the rows' text as the grid
  // keeps it; the colour column and the selected row are the delegate's (it sees the selection).
  p->dbgVentas->AsignarEstiloFilaTexto([this](int Fila, TEstiloTextoFila& e) {
    if (!TablaConFilas(sqlqyVentas)) return;
    // Asked for as neither the colour column nor a selected row, because this style knows nothing
    // of the selection; dbgVentasPrepareCanvas adds that part.
    const TEstiloCeldaVenta s = EstiloCeldaVenta(FilaColores(*PestanaVentas->dbgVentas, Fila), false, false, QColor());
    e.Color = s.Fuente;
    e.Negrita = s.Negrita;
    e.Tachado = s.Tachado;
  });
  p->dbgVentas->setItemDelegate(new TDelegadoPrepareCanvas(
      p->dbgVentas, [this](const QModelIndex& i, QStyleOptionViewItem& o) { dbgVentasPrepareCanvas(i, o); }));
  p->dbgVentasItems->setItemDelegate(new TDelegadoPrepareCanvas(
      p->dbgVentasItems, [this](const QModelIndex& i, QStyleOptionViewItem& o) { dbgVentasItemsPrepareCanvas(i, o); }));
  p->dbgDetallePagos->setItemDelegate(new TDelegadoPrepareCanvas(
      p->dbgDetallePagos,
      [this](const QModelIndex& i, QStyleOptionViewItem& o) { dbgDetallePagosPrepareCanvas(i, o); }));

  connect(p->btnMostrarVentas, &QPushButton::clicked, this, [this] { btnMostrarVentasClick(); });
  connect(p->btnMostrarVentasMore, &QPushButton::clicked, this, [this] { btnMostrarVentasMoreClick(); });
  connect(p->edtBuscarVenta, &QLineEdit::textChanged, this, [this] { edtBuscarVentaChange(); });
  connect(p->dbgVentas, &TGrillaConPie::TituloClic, this, [this](int Columna) { dbgVentasTitleClick(Columna); });
  connect(p->dbgVentas, &QAbstractItemView::doubleClicked, this, [this] { dbgVentasDblClick(); });
  connect(p->dbgVentas, &TGrillaConPie::FilaActualCambiada, this, [this](int Fila) {
    // The table follows the grid before the details are read, since they are loaded for the
    // table's current record. A table already on that row isn't moved.
    if (Fila >= 0 && sqlqyVentas.Active() && Fila != sqlqyVentas.RecNo()) sqlqyVentas.MoverA(Fila);
    dssqlqyVentasDataChange();
  });
  // The grids' menus are the window's own, so the role's permissions and the row's state that
  // hide their commands hold there too.
  const auto menu = [this](TGrillaConPie* Grilla, const char* Nombre) {
    // Grilla and Nombre are captured by value because this runs long after CrearVentas has
    // returned; Nombre points to a literal, which outlives it.
    connect(Grilla, &QWidget::customContextMenuRequested, this, [this, Grilla, Nombre](const QPoint& Punto) {
      if (QMenu* m = Comandos ? Comandos->Menu(QLatin1String(Nombre)) : nullptr)
        m->popup(Grilla->viewport()->mapToGlobal(Punto));
    });
  };
  menu(p->dbgVentas, "PopupMenuVentas");
  menu(p->dbgDetallePagos, "PopupMenuPagos");

  Comandos->InstalarManejador(QStringLiteral("actExportarVentas"), [this] { actExportarVentasExecute(); });
  Comandos->InstalarManejador(QStringLiteral("actExportarVentasItems"), [this] { actExportarVentasItemsExecute(); });

  // The others' refreshes: the charge's full-page document prints the sale listed here, the
  // exchange ticket shows the sale it found and returns it.
  if (PrincipalCobro) PrincipalCobro->Reportes.MostrarVentas = [this](const QString& Id) { MostrarVentas(Id); };
  Comandos->AlAceptarCambio = [this](QDialog* Ventana) {
    if (!Ventana) return;
    // The dialog hands over its result in dynamic properties. The sale is loaded before
    // GenerarNCDesdeCambio runs, and TipoOperacion changes last, only when the dialog marks a
    // return.
    MostrarVentas(Ventana->property("IdVentaEncontrada").toString());
    GenerarNCDesdeCambio();
    if (Ventana->property("DevolucionVenta").toBool()) TipoOperacion = 2;
  };

  InstalarComandosVentas();
}

void TfrmMain::MostrarVentas(const QString& IdVenta) {
  if (!PestanaVentas) return;
  TPestanaVentas* p = PestanaVentas;
  TFiltroVentas f;
  {
    // This text has its own block, so a permission refusal can't turn up in the load error shown
    // further down.
    QString error;
    // A missing permission doesn't stop the list: the answer goes into the filter together with
    // LimiteSinPermiso, and the query is built from both.
    f.VerVentas = VerificarPermiso(QString(), QString(), QStringLiteral("actVerVentas"), error);
  }
  // If the dataset isn't ready, the list and its details are left as they are.
  if (!EsperarDataSetListo(sqlqyVentas)) return;
  f.IdVenta = IdVenta;
  f.Desde = p->deVentasDesde->date();
  f.Hasta = p->deVentasHasta->date();
  // -1 means no filter. A ticked box with the first entry chosen gives 0, which does filter.
  f.Estado = p->chkVentasEstado->isChecked() ? p->cbVentasEstado->currentIndex() : -1;
  f.Condicion = p->chkVentasCondicion->isChecked() ? p->cbVentasCondicion->currentIndex() : -1;
  f.SoloEstePV = p->chkSoloEstePV->isChecked();
  f.PuntoVenta = idPV;
  f.CampoBuscar = CampoBuscarVenta;
  f.TextoBuscar = p->edtBuscarVenta->text();
  f.LimiteSinPermiso = CantidadDeVentasSinPermisos;
  // The province goes into the query only if the local customers table has that field; a negative
  // index means it doesn't.
  f.ClientesConProvincia = Tablas.Clientes.IndiceCampo(QStringLiteral("sProvincia")) >= 0;
  const QString sentencia = SentenciaListaVentas(f);

  QString error;
  bool cargada = false;
  {
    // Holds the controls off while the table is closed and refilled, and lets go at the end of the
    // block, before the grid is bound again.
    TControlesApagados apagados(sqlqyVentas);
    sqlqyVentas.Close();
    cargada = CargarQueryDesdeFS(sentencia, sqlqyVentas, &error);
  }
  AsignarDatosConservandoOcultas(p->dbgVentas, &sqlqyVentas, TPestanaVentas::ColumnasVentas());
  if (!cargada) {
    // The commands and detail grids are brought in line with the failed load before the message
    // shows, so they don't keep the previous sale.
    dssqlqyVentasDataChange();
    MostrarMensaje(QStringLiteral("Error"), error.isEmpty() ? QStringLiteral("Error al cargar las ventas.") : error,
                   TTipoDialogo::Error, TBotonDialogo::Ok);
    return;
  }
  if (TablaConFilas(sqlqyVentas)) sqlqyVentas.First();
  // The columns are fitted and the first row selected only while this tab is in front; the data is
  // loaded either way.
  if (TablaConFilas(sqlqyVentas) && Paneles && Paneles->pcDerecha && Paneles->pcDerecha->currentWidget() == p) {
    p->dbgVentas->AjustarColumnas();
    // Selecting the row could otherwise load the details here, and the call at the end would load
    // them a second time.
    QSignalBlocker bloqueo(p->dbgVentas->selectionModel());
    p->dbgVentas->selectRow(0);
  }
  dssqlqyVentasDataChange();
}

void TfrmMain::btnMostrarVentasClick() {
  MostrarVentas();
  // The colour column is a mark, not a column to read: the fitting must not widen it.
  if (PestanaVentas) PestanaVentas->dbgVentas->setColumnWidth(0, 10);
}

void TfrmMain::edtBuscarVentaChange() {
  // Every change of the text reloads the whole list, provided the dataset is ready.
  if (EsperarDataSetListo(sqlqyVentas)) btnMostrarVentasClick();
}

void TfrmMain::dbgVentasTitleClick(int Columna) {
  if (!PestanaVentas) return;
  // The click gives a position among the visible columns, which the grid turns into its column; a
  // position without one is ignored.
  const TColumnaGrilla* c = PestanaVentas->dbgVentas->ColumnaVisible(Columna);
  if (!c) return;
  PestanaVentas->lblBuscarVenta->setText(c->Titulo);
  PestanaVentas->edtBuscarVenta->setFocus();
  // Nothing is reloaded here: MostrarVentas reads this field on the next load, along with whatever
  // text the search box holds.
  CampoBuscarVenta = c->Campo;
}

void TfrmMain::dbgVentasDblClick() {
  if (!TablaConFilas(sqlqyVentas)) return;
  const QString id = sqlqyVentas.FieldByName(QStringLiteral("id")).AsString();
  // The window is made by name through a factory, so a build without that window registered logs
  // the sale and goes on.
  if (!::HayFabricaVentana(QStringLiteral("TfrmVerVentas"))) {
    EscribirLog(QStringLiteral("Ventas: no hay ventana para ver la venta ") + id);
    return;
  }
  std::unique_ptr<QWidget> w(::CrearVentana(QStringLiteral("TfrmVerVentas"), this));
  auto* d = qobject_cast<QDialog*>(w.get());
  // If the factory's widget isn't a dialog, the unique_ptr destroys it on this return.
  if (!d) return;
  // The id has to be set before the dialog runs, as that is how it learns which sale to show.
  d->setProperty("IdVenta", id);
  AplicarTemaFormulario(d);
  (void)EjecutarModal(*d);
}

void TfrmMain::btnMostrarVentasMoreClick() {
  if (PestanaVentas) AlternarAlturaFiltro(PestanaVentas->gbFiltroVentas);
}

void TfrmMain::dssqlqyVentasDataChange() {
  if (!PestanaVentas) return;
  TPestanaVentas* p = PestanaVentas;
  // Everything is hidden first, so the early return below leaves no command for a sale that isn't
  // there. Accion is used without a null test, so each name must belong to an existing action.
  for (const QString& n : ComandosDeVentaElegida()) Accion(n)->setVisible(false);
  // Closed up front, so that no path can leave the items or payments of the previous sale in the
  // tables.
  sqlqyVentasItems.Close();
  sqlqyDetallePagos.Close();
  if (!TablaConFilas(sqlqyVentas) || !EsperarDataSetListo(sqlqyVentas)) {
    p->dbgVentasItems->Refrescar();
    p->dbgDetallePagos->Refrescar();
    return;
  }
  // Which commands apply is decided in ComandosFilaVenta from the row, the user and iTipo; the
  // table below only ties each answer to an action. One answer may serve two actions, as
  // Reimprimir does.
  const TComandosFilaVenta c = ComandosFilaVenta(FilaVentaActual(sqlqyVentas), UsuarioLogin, iTipo);
  const std::pair<const char*, bool> visibles[] = {
      {"actAnularVenta", c.Anular},
      {"actConvertirPSPaFV", c.ConvertirPSP},
      {"actVentasReimprimirTicket", c.Reimprimir},
      {"actMainImprimirVenta", c.Reimprimir},
      {"actVentasEnviarPorCorreo", c.EnviarPorCorreo},
      {"actInformarCAEA", c.InformarCAEA},
      {"actExportarVentas", c.Exportar},
      {"actVentasReImprimirEnLaComandera", c.ReimprimirComandera},
      {"actPagarVentaACredito", c.PagarACredito},
      {"actGenerarNC", c.GenerarNC},
      {"actGenerarNCVenta", c.GenerarNCVenta},
  };
  for (const auto& [nombre, visible] : visibles) Accion(QLatin1String(nombre))->setVisible(visible);

  // Copied before the pause further down, so the items and the payments are asked for with the
  // same id.
  const QString id = sqlqyVentas.FieldByName(QStringLiteral("id")).AsString();
  QString error;
  // A failed read is only logged: the grid is still bound and the payments are still tried.
  if (!CargarQueryDesdeFS(SentenciaItemsVenta(id), sqlqyVentasItems, &error))
    EscribirLogError(UsuarioLogin + QStringLiteral(": Ventas: no se pueden leer los items de ") + id +
                     QStringLiteral(": ") + error);
  p->dbgVentasItems->AsignarDatos(&sqlqyVentasItems, TPestanaVentas::ColumnasVentasItems());
  // A short breath for the items' grid to settle before it is fitted.
  Pausar(50);
  // The export of the items is offered only when there are rows to export.
  const bool conItems = TablaConFilas(sqlqyVentasItems);
  if (conItems) p->dbgVentasItems->AjustarColumnas();
  Accion(QStringLiteral("actExportarVentasItems"))->setVisible(conItems);

  if (!CargarQueryDesdeFS(SentenciaPagosVenta(id), sqlqyDetallePagos, &error))
    EscribirLogError(UsuarioLogin + QStringLiteral(": Ventas: no se pueden leer los pagos de ") + id +
                     QStringLiteral(": ") + error);
  p->dbgDetallePagos->AsignarDatos(&sqlqyDetallePagos, TPestanaVentas::ColumnasDetallePagos());
}

void TfrmMain::dbgVentasPrepareCanvas(const QModelIndex& Indice, QStyleOptionViewItem& Opcion) {
  if (!PestanaVentas || !TablaConFilas(sqlqyVentas)) return;
  // The painted row is translated to the data's row; a negative result has no record behind it and
  // keeps the default look.
  const int fila = PestanaVentas->dbgVentas->FilaDatos(Indice.row());
  if (fila < 0) return;
  const bool seleccionada = Opcion.state & QStyle::State_Selected;
  const bool columnaColor = Indice.column() == 0;
  const TEstiloCeldaVenta e = EstiloCeldaVenta(FilaColores(*PestanaVentas->dbgVentas, fila), columnaColor, seleccionada,
                                               FuenteSobreSeleccion());
  // The general selection colours go first, because the sale's own colours below must be able to
  // replace them.
  ColorearSeleccion(Opcion);
  if (e.Fondo.isValid()) {
    Opcion.backgroundBrush = e.Fondo;
    // The document's colour shows on the selected row too.
    if (columnaColor) Opcion.state &= ~QStyle::State_Selected;
  }
  // Both roles are set because the style takes HighlightedText on selected rows and Text on the
  // others.
  if (e.Fuente.isValid()) {
    Opcion.palette.setColor(QPalette::Text, e.Fuente);
    Opcion.palette.setColor(QPalette::HighlightedText, e.Fuente);
  }
  // Set in both directions, so each cell gets its weight and strike-out from its own sale.
  Opcion.font.setBold(e.Negrita);
  Opcion.font.setStrikeOut(e.Tachado);
}

void TfrmMain::dbgVentasItemsPrepareCanvas(const QModelIndex&, QStyleOptionViewItem& Opcion) {
  // These rows have no colours of their own; they only share the selection colours with the other
  // grids.
  ColorearSeleccion(Opcion);
}

void TfrmMain::dbgDetallePagosPrepareCanvas(const QModelIndex&, QStyleOptionViewItem& Opcion) {
  ColorearSeleccion(Opcion);
}

void TfrmMain::actExportarVentasExecute() {
  if (!TablaConFilas(sqlqyVentas)) return;
  // The file dialog gets the external unit's folder here, which the items' export doesn't pass. An
  // empty name means the operator cancelled.
  const QString archivo = ElegirArchivo(this, PedidoPlanilla(CarpetaUnidadExterna()));
  if (archivo.isEmpty()) return;
  // An exception from the export ends here as a message and doesn't travel on into Qt's event
  // handling.
  try {
    ExportarDataSetAPlanilla(sqlqyVentas, archivo, CamposExportarVentas());
  } catch (const std::exception& e) {
    MostrarMensaje(QStringLiteral("Error"), QStringLiteral("Error exportando las ventas:\n") + MensajeDe(e),
                   TTipoDialogo::Error, TBotonDialogo::Ok);
  }
}

void TfrmMain::actExportarVentasItemsExecute() {
  // The items table holds the sale chosen in the list, so this exports that one sale's detail.
  if (!TablaConFilas(sqlqyVentasItems)) return;
  const QString archivo = ElegirArchivo(this, PedidoPlanilla());
  if (archivo.isEmpty()) return;
  try {
    ExportarDataSetAPlanilla(sqlqyVentasItems, archivo, CamposExportarVentasItems());
  } catch (const std::exception& e) {
    MostrarMensaje(QStringLiteral("Error"), QStringLiteral("Error exportando el detalle:\n") + MensajeDe(e),
                   TTipoDialogo::Error, TBotonDialogo::Ok);
  }
}
