// The closing window's stock, reports and delivery tabs: thin handlers over TCierreCaja.
#include "accounts/ui/ucerrarcaja.h"

#include "accounts/uventanaprincipalcuentas.h"
#include "kit/ugrillaconpie.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_textos.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The hourglass for as long as the object lives.
struct TCursorEspera {
  // Qt stacks override cursors, so each set needs exactly one restore; the destructor gives it on
  // every way out of the scope, early returns and exceptions included.
  TCursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TCursorEspera() { QApplication::restoreOverrideCursor(); }
};

// The order matters: bbtnActualizarClick stretches column 3, counted from zero, which is sNombre
// here. Moving a column means changing that index too.
std::vector<TColumnaGrilla> ColumnasProductos() {
  return {{QStringLiteral("sCodProducto"), QStringLiteral("Codigo"), {}, TPieColumna::Cantidad, false, false},
          {QStringLiteral("sEAN"), QStringLiteral("Cod. Barra"), {}, TPieColumna::Ninguno, false, false},
          {QStringLiteral("Familia"), QStringLiteral("Familia"), {}, TPieColumna::Ninguno, false, false},
          {QStringLiteral("sNombre"), QStringLiteral("Nombre"), {}, TPieColumna::Ninguno, false, false},
          {QStringLiteral("Stock"), QStringLiteral("Stock"), QStringLiteral("#,##0.00"), TPieColumna::Ninguno, false, false}};
}

// Sumado: whether the Total column holds one kind of amount (its footer sums it) or several.
std::vector<TColumnaGrilla> ColumnasNombreCantidadTotal(bool Sumado = true) {
  // The delivery summary relies on the default; the report tab passes what InformeConTotal answers
  // for the chosen report. With false the Total column keeps its number mask and loses only the
  // footer sum.
  return {{QStringLiteral("Nombre"), QStringLiteral("Nombre"), {}, TPieColumna::Ninguno, false, false},
          {QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), QStringLiteral("#,##0.00"), TPieColumna::Ninguno,
           false, false},
          {QStringLiteral("Total"), QStringLiteral("Total"), QStringLiteral("#,##0.00"),
           Sumado ? TPieColumna::Suma : TPieColumna::Ninguno, false, true}};
}

std::vector<TColumnaGrilla> ColumnasDetalle() {
  return {{QStringLiteral("Cliente"), QStringLiteral("Cliente"), {}, TPieColumna::Ninguno, false, false},
          {QStringLiteral("Total"), QStringLiteral("Total"), QStringLiteral("#,##0.00"), TPieColumna::Suma, false, true}};
}

// The names take the room left by the numbers.
void Ajustar(TGrillaConPie* Grilla, int ColumnaAncha) {
  // Call it after AsignarDatos: the loop sizes the sections the header has at that moment.
  QHeaderView* h = Grilla->horizontalHeader();
  h->setVisible(true);
  for (int c = 0; c < h->count(); ++c)
    h->setSectionResizeMode(c, c == ColumnaAncha ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
}

// Shared by the handlers that catch: Qt does not support exceptions leaving an event handler, so
// they end here as a message box.
void Error(const std::exception& e) { MensajeModal(QStringLiteral("Error"), MensajeDe(e), TTipoMensaje::Error); }

}  // namespace

void TfrmCerrarCaja::bbtnActualizarClick() {
  TCursorEspera espera;
  bbtnActualizar->setEnabled(false);
  // Favourite products are the fallback when neither of the two family buttons is checked.
  TCierreCaja::TConjuntoStock conjunto = TCierreCaja::TConjuntoStock::ProductosFavoritos;
  if (rbFavoritas->isChecked()) conjunto = TCierreCaja::TConjuntoStock::FamiliasFavoritas;
  else if (rbFamilas->isChecked()) conjunto = TCierreCaja::TConjuntoStock::Familia;
  try {
    // The family's data and caption are passed whichever set was chosen. A false result skips the
    // binding, so the grid stays as it was.
    if (Cierre.ActualizarStock(conjunto, cbFamilias->currentData().toString(), cbFamilias->currentText())) {
      dbgProductos->AsignarDatos(&Cierre.sqlqyProductos, ColumnasProductos());
      Ajustar(dbgProductos, 3);
    }
  } catch (const std::exception& e) {
    Error(e);
  }
  // Reached after success, a false result and a caught exception alike. A return added above would
  // leave the button disabled.
  bbtnActualizar->setEnabled(true);
}

// Searching works on the table the grid is already bound to, so a refresh is enough and the
// columns keep their widths.
void TfrmCerrarCaja::edtBuscarChange() {
  Cierre.BuscarProductos(edtBuscar->text());
  dbgProductos->Refrescar();
}

void TfrmCerrarCaja::ActVerHistorialExecute() {
  TMemTable& t = Cierre.sqlqyProductos;
  // Without an open table, a row or a current record there is nothing to read the fields from.
  if (!t.Active() || t.IsEmpty() || t.RecNo() < 0) return;
  TCursorEspera espera;
  // The stock travels as text, with the same mask as the grid column, so both show the same two
  // decimals.
  VentanaPrincipalCuentas()->HistorialStock(t.FieldByName(QStringLiteral("id")).AsString(),
                                            t.FieldByName(QStringLiteral("sCodProducto")).AsString(),
                                            t.FieldByName(QStringLiteral("sNombre")).AsString(),
                                            FormatearConMascara(t.FieldByName(QStringLiteral("Stock")).AsFloat(),
                                                                QStringLiteral("#,##0.00")));
}

void TfrmCerrarCaja::bbtnMostrarInformeClick() {
  try {
    // The combo's position is the report's identifier, here and in InformeConTotal below, so its
    // items must keep the order TCierreCaja expects.
    Cierre.MostrarInforme(cbInforme->currentIndex());
  } catch (const std::exception& e) {
    Error(e);
  }
  // Bound again on each run because the footer of Total depends on the report just chosen.
  dbgProductos1->AsignarDatos(&Cierre.Informe,
                              ColumnasNombreCantidadTotal(TCierreCaja::InformeConTotal(cbInforme->currentIndex())));
  Ajustar(dbgProductos1, 0);
}

void TfrmCerrarCaja::btnImprimirInformeClick() { Cierre.ImprimirInformeElegido(); }

void TfrmCerrarCaja::bbtnMostrarDeliveryClick() {
  try {
    Cierre.MostrarDelivery();
  } catch (const std::exception& e) {
    Error(e);
  }
  dbgDelivery->AsignarDatos(&Cierre.sqlqyDelivery, ColumnasNombreCantidadTotal());
  Ajustar(dbgDelivery, 0);
  // The detail follows the summary just loaded. It stands outside the try, so it runs after a
  // caught error as well.
  MostrarDetalleDelivery();
}

// Takes no row: what gets detailed depends on the state Cierre holds when this is called.
void TfrmCerrarCaja::MostrarDetalleDelivery() {
  try {
    Cierre.MostrarDetalleDelivery();
  } catch (const std::exception& e) {
    Error(e);
  }
  dbgDelivery1->AsignarDatos(&Cierre.sqlqyDetalleDelivery, ColumnasDetalle());
  Ajustar(dbgDelivery1, 0);
}
