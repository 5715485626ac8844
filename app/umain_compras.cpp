// The purchases tab of the main window: the list, its filters, its detail pages and exports, and
// the commands on the chosen purchase (cancelling it, its credit note). What is stored, and how,
// is the back office's (backoffice/ucompras.h); the handlers here only ask and show.

#include "app/umain.h"

#include "app/ucomandos.h"
#include "app/umain_paneles.h"
#include "app/umain_pestanas.h"
#include "backoffice/ucoloresventas.h"
#include "backoffice/ucompras.h"
#include "backoffice/ui/upestanacompras.h"
#include "backoffice/ui/upestanaventas.h"
#include "backoffice/uventas.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "kit/ucursorocupado.h"
#include "kit/uelegirarchivo.h"
#include "kit/ugrillaconpie.h"
#include "kit/umessagedlg.h"
#include "platform/excepcion.h"
#include "printing/uventasimprimir.h"
#include "sale/ucodigosupervisor.h"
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

#include <utility>

namespace {

void MostrarError(const QString& Texto) {
  MostrarMensaje(QStringLiteral("Error"), Texto, TTipoDialogo::Error, TBotonDialogo::Ok);
}

bool Confirmar(const QString& Pregunta) {
  return MostrarMensaje(QStringLiteral("Confirmación"), Pregunta, TTipoDialogo::Confirmacion,
                        TBotonDialogo::Si | TBotonDialogo::No) == mrYes;
}

// The commands a listed purchase shows or hides, hidden together whenever the row changes.
const char* const kComandosDeCompraElegida[] = {"actComprasGenerarNotaDeCredito", "actAnularCompra",
                                                "actExportarCompras", "actExportarComprasItems"};

}  // namespace

void TfrmMain::CrearCompras() {
  QTabWidget* paginas = Paneles ? Paneles->pcDerecha : nullptr;
  PestanaCompras = new TPestanaCompras(paginas);
  if (paginas) {
    // Right after the sales tab, whatever the panels put around it.
    const int ventas = PestanaVentas ? paginas->indexOf(PestanaVentas) : -1;
    paginas->insertTab(ventas >= 0 ? ventas + 1 : paginas->count(), PestanaCompras, QStringLiteral("Compras"));
  }
  TPestanaCompras* p = PestanaCompras;
  const QDate hoy = Ahora().date();
  p->deComprasDesde->setDate(hoy);
  p->deComprasHasta->setDate(hoy);

  PrepararEstructura(sqlqyCompras, TPestanaCompras::ColumnasCompras());
  PrepararEstructura(sqlqyComprasItems, TPestanaCompras::ColumnasComprasItems());
  p->dbgCompras->AsignarDatos(&sqlqyCompras, TPestanaCompras::ColumnasCompras());
  p->dbgComprasItems->AsignarDatos(&sqlqyComprasItems, TPestanaCompras::ColumnasComprasItems());
  p->dbgDetallePagosCompras->AsignarDatos(&sqlqyDetallePagos, TPestanaCompras::ColumnasDetallePagosCompras());

  // Purchases on credit by what they still owe, cancelled ones struck out: the rows' text as the
  // grid keeps it; the selected row is the delegate's (it sees the selection).
  p->dbgCompras->AsignarEstiloFilaTexto([this](int Fila, TEstiloTextoFila& e) {
    if (!TablaConFilas(sqlqyCompras)) return;
    const TEstiloCeldaVenta s =
        EstiloCeldaVenta(FilaColores(*PestanaCompras->dbgCompras, Fila), false, false, QColor());
    e.Color = s.Fuente;
    e.Negrita = s.Negrita;
    e.Tachado = s.Tachado;
  });
  p->dbgCompras->setItemDelegate(new TDelegadoPrepareCanvas(
      p->dbgCompras, [this](const QModelIndex& i, QStyleOptionViewItem& o) { dbgComprasPrepareCanvas(i, o); }));
  for (TGrillaConPie* g : {p->dbgComprasItems, p->dbgDetallePagosCompras})
    g->setItemDelegate(
        new TDelegadoPrepareCanvas(g, [](const QModelIndex&, QStyleOptionViewItem& o) { ColorearSeleccion(o); }));

  connect(p->btnMostrarCompras, &QPushButton::clicked, this, [this] { btnMostrarComprasClick(); });
  connect(p->btnMostrarVentasMore3, &QPushButton::clicked, this, [this] { btnMostrarVentasMore3Click(); });
  connect(p->dbgCompras, &TGrillaConPie::TituloClic, this, [this](int Columna) { dbgComprasTitleClick(Columna); });
  connect(p->dbgCompras, &TGrillaConPie::FilaActualCambiada, this, [this](int Fila) {
    if (Fila >= 0 && sqlqyCompras.Active() && Fila != sqlqyCompras.RecNo()) sqlqyCompras.MoverA(Fila);
    dssqlqyComprasDataChange();
  });
  // The window's own menu, so that the role's permissions and the row's state hold there too.
  connect(p->dbgCompras, &QWidget::customContextMenuRequested, this, [this](const QPoint& Punto) {
    if (QMenu* m = Comandos ? Comandos->Menu(QStringLiteral("PopupMenuCompras")) : nullptr)
      m->popup(PestanaCompras->dbgCompras->viewport()->mapToGlobal(Punto));
  });
  // Both tabs show their payments from the one dataset: the tab coming into view reloads it.
  if (paginas) connect(paginas, &QTabWidget::currentChanged, this, [this] { CargarPagosDeLaPestana(); });

  Comandos->InstalarManejadores<TfrmMain>(
      this, {
                {"actAnularCompra", &TfrmMain::actAnularCompraExecute},
                {"actComprasGenerarNotaDeCredito", &TfrmMain::actComprasGenerarNotaDeCreditoExecute},
                {"actExportarCompras", &TfrmMain::actExportarComprasExecute},
                {"actExportarComprasItems", &TfrmMain::actExportarComprasItemsExecute},
            });
  // Nothing is chosen yet: the row's commands start hidden.
  dssqlqyComprasDataChange();
}

// --- The list -----------------------------------------------------------------------------------

void TfrmMain::btnMostrarComprasClick() {
  if (!PestanaCompras || !EsperarDataSetListo(sqlqyCompras)) return;
  TPestanaCompras* p = PestanaCompras;
  TFiltroCompras f;
  f.Desde = p->deComprasDesde->date();
  f.Hasta = p->deComprasHasta->date();
  f.Estado = p->chkComprasEstado->isChecked() ? p->cbComprasEstado->currentIndex() : -1;
  f.Condicion = p->chkComprasCondicion->isChecked() ? p->cbComprasCondicion->currentIndex() : -1;
  f.CampoBuscar = CampoBuscarCompra;
  f.TextoBuscar = p->edtBuscarCompra->text();
  const QString sentencia = SentenciaListaCompras(f);

  QString error;
  bool cargada = false;
  {
    TControlesApagados apagados(sqlqyCompras);
    sqlqyCompras.Close();
    cargada = CargarQueryDesdeFS(sentencia, sqlqyCompras, &error);
  }
  AsignarDatosConservandoOcultas(p->dbgCompras, &sqlqyCompras, TPestanaCompras::ColumnasCompras());
  if (!cargada) {
    dssqlqyComprasDataChange();
    MostrarError(error.isEmpty() ? QStringLiteral("Error al cargar las compras.") : error);
    return;
  }
  if (TablaConFilas(sqlqyCompras)) sqlqyCompras.First();
  // Widths are fitted on screen only: a hidden grid has none to fit to.
  if (TablaConFilas(sqlqyCompras) && Paneles && Paneles->pcDerecha && Paneles->pcDerecha->currentWidget() == p) {
    p->dbgCompras->AjustarColumnas();
    QSignalBlocker bloqueo(p->dbgCompras->selectionModel());
    p->dbgCompras->selectRow(0);
  }
  dssqlqyComprasDataChange();
}

void TfrmMain::dbgComprasTitleClick(int Columna) {
  if (!PestanaCompras) return;
  const TColumnaGrilla* c = PestanaCompras->dbgCompras->ColumnaVisible(Columna);
  if (!c) return;
  // Only the search's column changes: the list is asked for again with "Mostrar".
  PestanaCompras->lblBuscarCompra->setText(c->Titulo);
  PestanaCompras->edtBuscarCompra->setFocus();
  CampoBuscarCompra = c->Campo;
}

void TfrmMain::btnMostrarVentasMore3Click() {
  if (PestanaCompras) AlternarAlturaFiltro(PestanaCompras->gbFiltroCompras);
}

void TfrmMain::dssqlqyComprasDataChange() {
  if (!PestanaCompras) return;
  TPestanaCompras* p = PestanaCompras;
  for (const char* n : kComandosDeCompraElegida) Accion(QLatin1String(n))->setVisible(false);
  sqlqyComprasItems.Close();
  // The payments only while this tab is in view: the sales tab may be showing its own.
  const bool pagosEnVista = Paneles && Paneles->pcDerecha && Paneles->pcDerecha->currentWidget() == p;
  if (!TablaConFilas(sqlqyCompras) || !EsperarDataSetListo(sqlqyCompras)) {
    p->dbgComprasItems->Refrescar();
    if (pagosEnVista) CargarPagosDeLaPestana();
    return;
  }
  const TFilaCompra fila = FilaCompraActual(sqlqyCompras);
  const TComandosFilaCompra c = ComandosFilaCompra(fila);
  Accion(QStringLiteral("actAnularCompra"))->setVisible(c.Anular);
  Accion(QStringLiteral("actExportarCompras"))->setVisible(c.Exportar);
  Accion(QStringLiteral("actComprasGenerarNotaDeCredito"))->setVisible(c.GenerarNC);

  QString error;
  if (!CargarQueryDesdeFS(SentenciaItemsCompra(fila.Id, fila.idTipoDoc), sqlqyComprasItems, &error))
    EscribirLogError(UsuarioLogin + QStringLiteral(": Compras: no se pueden leer los items de ") + fila.Id +
                     QStringLiteral(": ") + error);
  p->dbgComprasItems->AsignarDatos(&sqlqyComprasItems, TPestanaCompras::ColumnasComprasItems());
  // A short breath for the items' grid to settle before it is fitted.
  Pausar(50);
  const bool conItems = TablaConFilas(sqlqyComprasItems);
  if (conItems) p->dbgComprasItems->AjustarColumnas();
  Accion(QStringLiteral("actExportarComprasItems"))->setVisible(conItems);
  if (pagosEnVista) CargarPagosDeLaPestana();
}

void TfrmMain::CargarPagosDeLaPestana() {
  QTabWidget* paginas = Paneles ? Paneles->pcDerecha : nullptr;
  if (!paginas) return;
  QWidget* actual = paginas->currentWidget();
  QString error;
  if (PestanaCompras && actual == PestanaCompras) {
    m_pagosDeCompra = true;
    sqlqyDetallePagos.Close();
    const TFilaCompra fila = FilaCompraActual(sqlqyCompras);
    if (TablaConFilas(sqlqyCompras) && !fila.Id.isEmpty() &&
        !CargarQueryDesdeFS(SentenciaPagosCompra(fila.Id), sqlqyDetallePagos, &error))
      EscribirLogError(UsuarioLogin + QStringLiteral(": Compras: no se pueden leer los pagos de ") + fila.Id +
                       QStringLiteral(": ") + error);
    PestanaCompras->dbgDetallePagosCompras->AsignarDatos(&sqlqyDetallePagos,
                                                         TPestanaCompras::ColumnasDetallePagosCompras());
  } else if (PestanaVentas && actual == PestanaVentas && m_pagosDeCompra) {
    // The sales tab finds its own sale's payments again, as its row change left them.
    m_pagosDeCompra = false;
    sqlqyDetallePagos.Close();
    if (TablaConFilas(sqlqyVentas) && EsperarDataSetListo(sqlqyVentas)) {
      const QString id = sqlqyVentas.FieldByName(QStringLiteral("id")).AsString();
      if (!CargarQueryDesdeFS(SentenciaPagosVenta(id), sqlqyDetallePagos, &error))
        EscribirLogError(UsuarioLogin + QStringLiteral(": Ventas: no se pueden leer los pagos de ") + id +
                         QStringLiteral(": ") + error);
    }
    PestanaVentas->dbgDetallePagos->AsignarDatos(&sqlqyDetallePagos, TPestanaVentas::ColumnasDetallePagos());
  }
}

void TfrmMain::dbgComprasPrepareCanvas(const QModelIndex& Indice, QStyleOptionViewItem& Opcion) {
  if (!PestanaCompras || !TablaConFilas(sqlqyCompras)) return;
  const int fila = PestanaCompras->dbgCompras->FilaDatos(Indice.row());
  if (fila < 0) return;
  // The sales list's painting without its colour column: the list has none.
  const TEstiloCeldaVenta e = EstiloCeldaVenta(FilaColores(*PestanaCompras->dbgCompras, fila), false,
                                               Opcion.state & QStyle::State_Selected, FuenteSobreSeleccion());
  ColorearSeleccion(Opcion);
  if (e.Fondo.isValid()) Opcion.backgroundBrush = e.Fondo;
  if (e.Fuente.isValid()) {
    Opcion.palette.setColor(QPalette::Text, e.Fuente);
    Opcion.palette.setColor(QPalette::HighlightedText, e.Fuente);
  }
  Opcion.font.setBold(e.Negrita);
  Opcion.font.setStrikeOut(e.Tachado);
}

// --- Exports ------------------------------------------------------------------------------------

void TfrmMain::actExportarComprasExecute() {
  if (!TablaConFilas(sqlqyCompras)) return;
  const QString archivo = ElegirArchivo(this, PedidoPlanilla(CarpetaUnidadExterna()));
  if (archivo.isEmpty()) return;
  try {
    ExportarDataSetAPlanilla(sqlqyCompras, archivo, CamposExportarCompras());
  } catch (const std::exception& e) {
    MostrarError(QStringLiteral("Error exportando las compras:\n") + MensajeDe(e));
  }
}

void TfrmMain::actExportarComprasItemsExecute() {
  if (!TablaConFilas(sqlqyComprasItems)) return;
  const QString archivo = ElegirArchivo(this, PedidoPlanilla(CarpetaUnidadExterna()));
  if (archivo.isEmpty()) return;
  try {
    ExportarDataSetAPlanilla(sqlqyComprasItems, archivo, CamposExportarComprasItems());
  } catch (const std::exception& e) {
    MostrarError(QStringLiteral("Error exportando el detalle:\n") + MensajeDe(e));
  }
}

// --- Cancelling and crediting -------------------------------------------------------------------

void TfrmMain::actAnularCompraExecute() {
  if (!TablaConFilas(sqlqyCompras)) return;
  if (!Confirmar(QStringLiteral("¿Confirma Anular el comprobante?"))) return;
  if (!SupervisorAutoriza(QStringLiteral("Para poder limpiar la compra, ingrese el código de Supervisor:"),
                          QStringLiteral("Error")))
    return;
  const TFilaCompra fila = FilaCompraActual(sqlqyCompras);
  TResultadoCompra r;
  {
    TCursorOcupado espera;
    r = AnularCompraGuardada(fila.Id, UsuarioLogin, &Tablas.Productos);
    if (r.Hecho) btnMostrarComprasClick();
  }
  if (r.Hecho) return;
  EscribirLogError(UsuarioLogin + QStringLiteral(": actAnularCompraExecute/") + fila.Id + QStringLiteral(" ERROR ") +
                   r.Error);
  if (r.Error == QString::fromUtf8(kCompraYaAnulada)) {
    // A list older than the purchase (another terminal cancelled it): shown as it is now.
    MostrarError(r.Error);
    btnMostrarComprasClick();
    return;
  }
  MostrarError(QStringLiteral("Error Anulando el comprobante: \r\n") + r.Error);
}

void TfrmMain::actComprasGenerarNotaDeCreditoExecute() {
  if (!TablaConFilas(sqlqyCompras)) return;
  if (!Confirmar(QStringLiteral("¿Generar Nota de Crédito para la compra?"))) return;
  if (!SupervisorAutoriza(
          QStringLiteral("Para poder generar una nota de credito de compra, ingrese el código de Supervisor:"),
          QStringLiteral("Error")))
    return;
  const TFilaCompra fila = FilaCompraActual(sqlqyCompras);
  TResultadoCompra r;
  {
    TCursorOcupado espera;
    r = GenerarNotaCreditoCompra(fila.Id, UsuarioLogin, &Tablas.Productos);
  }
  // The list stays as it is: the credit note shows with the next "Mostrar".
  if (r.Hecho) {
    EscribirLog(UsuarioLogin + QStringLiteral(": nota de crédito ") + r.IdNotaCredito +
                QStringLiteral(" de la compra ") + fila.Id);
    return;
  }
  EscribirLogError(UsuarioLogin + QStringLiteral(": actComprasGenerarNotaDeCreditoExecute/") + fila.Id +
                   QStringLiteral(" ERROR ") + r.Error);
  MostrarError(r.Error);
}
