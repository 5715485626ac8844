// The product list's work on its rows: the bulk change, the family dialog, the product editor,
// the scale tab's help and lines, and the grid's keys.
#include "catalog/ui/uListProductos.h"

#include "catalog/ubalanzaslistado.h"
#include "catalog/ui/uHistorialStock.h"
#include "catalog/ui/uNuevoProducto.h"
#include "catalog/ui/umodalcatalogo.h"
#include "catalog/ulistproductos_cambios.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_textos.h"
#include "dialogs/udynform2.h"
#include "kit/MostrovaLite.h"
#include "kit/ucursorocupado.h"
#include "kit/ugrillaconpie.h"
#include "kit/uinputquery.h"
#include "kit/umessagedlg.h"
#include "platform/excepcion.h"
#include "settings/udatosempresa.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>

// Links the list's buttons and grid keys to the functions that do the work, then brings the screen
// up to date. The rows come from sqlqyProductos; the bulk change and the product editor also need
// Productos and give up when it is null. Family and product edits end in MostrarProductos, since
// they can change which rows belong in the list, while the other bulk options only refresh the
// grid. The bulk option is read here for both the visible control and the value applied, so the
// two agree; a combo with no selection gives -1, which becomes 0, the first option.
int TfrmListProductos::OpcionCambioValores() const {
  // The options keep their place: RG 5329/23 is only ever taken off the end.
  return qMax(0, BCOpciones->currentIndex());
}

// Shows one of the two value controls and hides the other. The hidden one keeps its state, and
// sbCambiarValoresClick reads both, so it is the option that decides which value counts.
void TfrmListProductos::BCOpcionesChange() {
  const bool familias = OpcionCambioValores() == int(TOpcionCambioValores::Familias);
  chkActivo->setVisible(!familias);
  cbFamiliasOpciones->setVisible(familias);
}

void TfrmListProductos::sbCambiarValoresClick() {
  if (!Productos) return;
  const auto opcion = static_cast<TOpcionCambioValores>(OpcionCambioValores());
  const bool activar = chkActivo->isChecked();
  // Counted before the question because its text is built from the number of ticked rows.
  const int k = ContarSeleccionados(sqlqyProductos);
  if (MostrarMensaje(QStringLiteral("Confirmación"), PreguntaCambioValores(opcion, activar, k),
                     TTipoDialogo::Confirmacion, TBotonDialogo::Si | TBotonDialogo::No) != mrYes)
    return;
  if (k == 0) return;
  const bool familias = opcion == TOpcionCambioValores::Familias;
  const QString idFamilia = IdElegido(cbFamiliasOpciones);
  // An empty family id stops the change only for the family option; the others go on without one.
  if (familias && idFamilia.isEmpty()) {
    Informar(QStringLiteral("Información"), QStringLiteral("Seleccione la familia que tomarán los productos."),
             TTipoDialogo::Informacion);
    return;
  }
  TResultadoCambioValores r;
  {
    // The inner block ends the busy cursor's life before any error message opens. Painting is off
    // meanwhile, so the grid does not redraw as rows change.
    TCursorOcupado cursor;
    dbgProductos->setUpdatesEnabled(false);
    r = CambiarValoresSeleccionados(sqlqyProductos, *Productos, opcion, activar, idFamilia);
    dbgProductos->setUpdatesEnabled(true);
  }
  const QString error = MensajeErrorCambioValores(r);
  if (!error.isEmpty()) Informar(QStringLiteral("Error"), error, TTipoDialogo::Error);
  // A new family can put a row outside the family filter, so the list is read again. Otherwise a
  // refresh is enough, and the first row is selected if there is one. Both happen after an error
  // too.
  if (familias) {
    MostrarProductos();
  } else {
    dbgProductos->Refrescar();
    if (dbgProductos->FilasMostradas() > 0) dbgProductos->selectRow(0);
  }
}

void TfrmListProductos::actNuevaFamiliaExecute() { EditarFamilia(true); }
void TfrmListProductos::actEditarFamiliaExecute() { EditarFamilia(false); }

// One dialog serves both cases. Editing first needs a chosen family that Locate can find, because
// the form works on the row where Familias stands.
void TfrmListProductos::EditarFamilia(bool Nueva) {
  if (!Familias.Active()) return;
  if (!Nueva) {
    const QString id = IdElegido(cbFamilias);
    if (Familias.IsEmpty() || id.isEmpty() || !Familias.Locate(QStringLiteral("id"), id)) return;
    try {
      // Runs before the form is built; if it throws, the message is shown and the dialog never
      // opens.
      CompletarFamiliaVacia(Familias);
    } catch (const std::exception& e) {
      Informar(QStringLiteral("Error"), MensajeErrorFamilia(MensajeDe(e)), TTipoDialogo::Error);
      return;
    }
  }
  const int impresora = Familias.IsEmpty() || Familias.IndiceCampo(QStringLiteral("iTag")) < 0
                            ? 0
                            : ImpresoraInicialFamilia(Familias.FieldByName(QStringLiteral("iTag")).AsVariant());
  // The form takes bFavorito as a constant, so the value is settled here: an existing "T" goes
  // back as "T", while a blank one or a new family gets "F".
  const QString favorito = Nueva || Familias.FieldByName(QStringLiteral("bFavorito")).AsString().isEmpty()
                               ? QStringLiteral("F")
                               : Familias.FieldByName(QStringLiteral("bFavorito")).AsString();
  TfrmDynForm2 d(this);
  // Only a new row is given an id and a company; an existing one keeps its own.
  if (Nueva) {
    d.AgregarItem(new TDynFormItem(CrearGUID(), QStringLiteral("id"), kDynConstante, false, false));
    d.AgregarItem(new TDynFormItem(idEmpresa, QStringLiteral("idEmpresa"), kDynConstante, false, false));
  }
  d.AgregarItem(new TDynFormItem(QStringLiteral("Familia"), QStringLiteral("sFamilia"), kDynTexto, true, true));
  d.AgregarItem(new TDynFormItem(QStringLiteral("Impresora:"), QStringLiteral("iTagTitle"), kDynEtiqueta, false, true));
  d.AgregarItem(
      new TDynFormItem(QStringLiteral("Impresora"), QStringLiteral("iTag"), kDynCombo, false, true, kDynComboEntero));
  d.AgregarItem(new TDynFormItem(QStringLiteral("Orden"), QStringLiteral("iOrden"), kDynEntero, false, true));
  d.AgregarItem(new TDynFormItem(QStringLiteral("Activo"), QStringLiteral("bActivo"), kDynCheckBox, false, true));
  d.AgregarItem(new TDynFormItem(favorito, QStringLiteral("bFavorito"), kDynConstante, false, false));
  d.Preparar(QStringLiteral("Editar Familias"), &Familias, Nueva ? 1 : 0);
  // The entries run from 0 to 4 and each text equals its position, so an index of 3 selects "3".
  if (auto* c = qobject_cast<TMostrovaLiteComboBox*>(d.BuscarControl(QStringLiteral("iTag")))) {
    for (int i = 0; i <= 4; ++i) c->AgregarItem(QString::number(i), QString::number(i));
    c->setCurrentIndex(impresora);
  }
  if (Nueva)
    if (auto* c = qobject_cast<QAbstractButton*>(d.BuscarControl(QStringLiteral("bActivo")))) c->setChecked(true);
  if (EjecutarModalCatalogo(d) == mrOk) {
    QString error;
    if (!GuardarFamilia(Familias, Nueva, error))
      Informar(QStringLiteral("Error"), MensajeErrorFamilia(error), TTipoDialogo::Error);
  }
  // Reached after Cancel or a failed save as well, so the combos and the list are reloaded from
  // what is stored.
  CargarFamilias();
  MostrarProductos();
}

void TfrmListProductos::actEditarProductoExecute() {
  if (!Productos || !Productos->Active() || !sqlqyProductos.Active() || sqlqyProductos.IsEmpty()) return;
  // A filter on Productos could hide the row from Locate, so it is cleared first. Locate then
  // leaves the table on the product that EditarProducto receives.
  Productos->SetFiltered(false);
  Productos->SetFilter(QString());
  if (!Productos->Locate(QStringLiteral("id"), sqlqyProductos.FieldByName(QStringLiteral("id")).AsString())) return;
  RegistrarVistaPantalla(QStringLiteral("productos"), QStringLiteral("Editar Producto"));
  (void)EditarProducto(*Productos, this);  // the list is read again whether it saved or not
  MostrarProductos();
  RegistrarVistaPantalla(QStringLiteral("listproductos"), QStringLiteral("Listado de Productos"));
}

void TfrmListProductos::actHistorialProductoExecute() {
  if (!sqlqyProductos.Active() || sqlqyProductos.IsEmpty() || sqlqyProductos.RecNo() < 0) return;
  (void)MostrarHistorialStock(sqlqyProductos.FieldByName(QStringLiteral("id")).AsString(),
                              sqlqyProductos.FieldByName(QStringLiteral("Codigo")).AsString(),
                              sqlqyProductos.FieldByName(QStringLiteral("Nombre")).AsString(),
                              FormatearConMascara(sqlqyProductos.FieldByName(QStringLiteral("Stock")).AsFloat(),
                                                  QStringLiteral("#,##0.00")),
                              this);
  // Registers the list as the current view again once the history closes.
  RegistrarVistaPantalla(QStringLiteral("listproductos"), QStringLiteral("Listado de Productos"));
}

void TfrmListProductos::btnHelpClick() {
  Informar(QStringLiteral("Información"), TextoAyudaBalanza(FModeloBalanza, CodeBarCodigoDeSuma),
           TTipoDialogo::Informacion);
}

void TfrmListProductos::bbtnCargarPuertosBalanzaClick() {
  // Emptying the list first keeps a second call from duplicating the lines; it also drops the
  // ticks.
  CheckListBox1->clear();
  for (const QString& linea : LineasBalanzas()) {
    auto* item = new QListWidgetItem(linea, CheckListBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Qt draws no check box until an item has a check state, so the flag alone would not show one.
    item->setCheckState(Qt::Unchecked);
  }
}

void TfrmListProductos::HerramientaGrilla(int Atajo) {
  // With no current cell the column is -1 and becomes 0. The result can still be null, which the
  // filter and sort cases test for.
  const TColumnaGrilla* col = dbgProductos->ColumnaVisible(qMax(0, dbgProductos->currentIndex().column()));
  QString texto;
  switch (Atajo) {
    case 0:  // Ctrl+F: find a text in the rows shown
      if (IngresarTexto(QStringLiteral("Buscar"), QStringLiteral("Texto a buscar:"), texto) &&
          !texto.trimmed().isEmpty())
        (void)dbgProductos->Buscar(texto.trimmed(), false);  // no match leaves the current row
      break;
    case 1:  // Ctrl+W: filter by the current column
      if (!col) break;
      // The prompt opens with the column's present filter, so it can be corrected instead of
      // retyped.
      texto = dbgProductos->FiltroDe(col->Campo);
      if (IngresarTexto(QStringLiteral("Filtrar"), col->Titulo.isEmpty() ? col->Campo : col->Titulo, texto))
        dbgProductos->Filtrar(col->Campo, texto.trimmed());
      break;
    case 2: dbgProductos->QuitarFiltros(); break;  // Ctrl+D
    case 3:                                        // Ctrl+S: sort by the current column, again to reverse
      if (!col) break;
      // Only a column already sorted ascending turns descending: on Nombre, the first press sorts
      // ascending, the second descending, the third ascending again. Another column starts
      // ascending.
      dbgProductos->Ordenar(
          col->Campo, dbgProductos->CampoOrden() == col->Campo && dbgProductos->SentidoOrden() == Qt::AscendingOrder
                          ? Qt::DescendingOrder
                          : Qt::AscendingOrder);
      break;
    case 4: dbgProductos->QuitarOrden(); break;  // Ctrl+A
    case 5: {                                    // Ctrl+H: the columns shown
      QMenu menu(this);
      for (int i = 0; i < dbgProductos->CantidadColumnas(); ++i) {
        const TColumnaGrilla* c = dbgProductos->ColumnaVisible(i);
        // Columns without a title are left out, as the menu would have no text for them.
        if (!c || c->Titulo.isEmpty()) continue;
        QAction* a = menu.addAction(c->Titulo);
        a->setCheckable(true);
        // Set before the connect below, so the initial tick does not fire toggled and touch the
        // column.
        a->setChecked(!dbgProductos->ColumnaOculta(c->Campo));
        // The lambda keeps its own copy of the field name, so it does not depend on the column
        // pointer while the menu is open.
        const QString campo = c->Campo;
        connect(a, &QAction::toggled, this, [this, campo](bool Ver) { dbgProductos->OcultarColumna(campo, !Ver); });
      }
      menu.exec(dbgProductos->mapToGlobal(QPoint(0, 0)));
      break;
    }
    default: break;
  }
}
