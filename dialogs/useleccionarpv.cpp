/*
 * Lets the user pick a branch and point of sale from a table, and answers through the table
 * itself: its current row is the choice. Showing the window copies the rows into a list of records
 * and their texts into the combo, in the same order, so a combo index also finds its record. Each
 * selection searches the table for that record's branch and number and leaves the cursor there. OK
 * and Cancel therefore just end the dialog with a code; the caller reads the row after OK.
 */
#include "dialogs/useleccionarpv.h"

#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "data/globales.h"
#include "platform/memtable.h"

#include <QAction>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Inicializar Punto de Venta");
const QString kEncabezado = QStringLiteral("CONFIGURAR SUCURSAL Y PUNTO DE VENTA");

}  // namespace

QStringList CargarPuntosVentaEnLista(TMemTable& PuntosVenta, TListaPuntosventa& Lista) {
  QStringList textos;
  // Cleared ahead of the Active check, so a closed table leaves an empty list rather than the
  // entries of an earlier load.
  Lista.Clear();
  if (!PuntosVenta.Active()) return textos;
  // The three fields are looked up once and read again on each row as the loop moves the cursor.
  const TCampo sucursal = PuntosVenta.FieldByName(QStringLiteral("idsucursal"));
  const TCampo pv = PuntosVenta.FieldByName(QStringLiteral("idpv"));
  const TCampo descripcion = PuntosVenta.FieldByName(QStringLiteral("sdescripcion"));
  for (PuntosVenta.First(); !PuntosVenta.Eof(); PuntosVenta.Next()) {
    auto registro = std::make_unique<TPuntosventa>();
    registro->idsucursal = int32_t(sucursal.AsInteger());
    registro->idpv = int32_t(pv.AsInteger());
    registro->sdescripcion = descripcion.AsString();
    textos.append(descripcion.AsString());
    // Text and record are added in the same pass, which keeps index i of the combo and index i of
    // the list on the same row.
    Lista.Add(std::move(registro));
  }
  return textos;
}

// Linear search that stops with the cursor on the match; that cursor position is the real result,
// the bool just confirms it.
bool UbicarPuntoVenta(TMemTable& PuntosVenta, const TPuntosventa& Registro) {
  if (!PuntosVenta.Active()) return false;
  const TCampo sucursal = PuntosVenta.FieldByName(QStringLiteral("idsucursal"));
  const TCampo pv = PuntosVenta.FieldByName(QStringLiteral("idpv"));
  const qint64 buscadoSucursal = Registro.idsucursal.ValorO(0);
  const qint64 buscadoPV = Registro.idpv.ValorO(0);
  // The branch is compared too: two branches may number their points of sale alike.
  for (PuntosVenta.First(); !PuntosVenta.Eof(); PuntosVenta.Next()) {
    if (pv.AsInteger() == buscadoPV && sucursal.AsInteger() == buscadoSucursal) return true;
  }
  return false;
}

TfrmSeleccionarPV::TfrmSeleccionarPV(TMemTable& Tabla, QWidget* parent)
    : TfrmBase(parent), PuntosVenta(Tabla), ListaPuntosVenta(TListaPuntosventa::Create()) {
  setObjectName(QStringLiteral("frmSeleccionarPV"));
  setWindowTitle(kTitulo);
  // Keeps the chooser above other windows while it waits for an answer.
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setMinimumWidth(480);

  Header = new TMostrovaLiteFormHeader(this);
  Header->AsignarTexto(kEncabezado);
  dblcbPuntosVenta = new TMostrovaLiteComboBox(this);
  dblcbPuntosVenta->setObjectName(QStringLiteral("dblcbPuntosVenta"));
  Footer = new TMostrovaLiteFormFooter(this);
  // There is nothing to delete in a chooser, so the footer shows just its other buttons.
  Footer->Eliminar->hide();

  auto* cuerpo = new QVBoxLayout;
  cuerpo->setContentsMargins(16, 16, 16, 16);
  cuerpo->addWidget(dblcbPuntosVenta);
  auto* principal = new QVBoxLayout(this);
  // The outer layout has no margins so header and footer reach the window's edges; the 16 pixels
  // belong to the combo's own layout.
  principal->setContentsMargins(0, 0, 0, 0);
  principal->setSpacing(0);
  principal->addWidget(Header);
  principal->addLayout(cuerpo);
  principal->addStretch(1);
  principal->addWidget(Footer);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"),
                          {QKeySequence(Qt::Key_F10), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actGrabar, &QAction::triggered, this, &TfrmSeleccionarPV::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmSeleccionarPV::actCancelarExecute);
  EnlazarFooter(Footer, actGrabar, actCancelar);
  connect(dblcbPuntosVenta, &QComboBox::currentIndexChanged, this, &TfrmSeleccionarPV::dblcbPuntosVentaSelect);

  AplicarTemaFormulario(this);
}

TfrmSeleccionarPV::~TfrmSeleccionarPV() = default;

void TfrmSeleccionarPV::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  // Entries are reloaded on each show event, after the base class has handled it, and the window
  // is centred once they are in place.
  FormShow();
  CentrarEnPantalla(this);
}

void TfrmSeleccionarPV::FormShow() {
  QStringList textos;
  {
    // Clearing and refilling the combo changes its index, which would run the selection slot
    // against a half-filled list. The block ends with this scope.
    const QSignalBlocker bloqueo(dblcbPuntosVenta);
    dblcbPuntosVenta->LimpiarItems();
    try {
      textos = CargarPuntosVentaEnLista(PuntosVenta, *ListaPuntosVenta);
    } catch (const std::exception& e) {
      // An offer without the expected columns lists nothing; OK then binds no point of sale.
      ListaPuntosVenta->Clear();
      EscribirLogError(UsuarioLogin + QStringLiteral(": TfrmSeleccionarPV.FormShow ERROR: ") + MensajeDe(e));
    }
    for (int i = 0; i < textos.size(); ++i) dblcbPuntosVenta->AgregarItem(QString::number(i), textos.at(i));
    dblcbPuntosVenta->setCurrentIndex(textos.isEmpty() ? -1 : 0);
  }
  // Signals were blocked during the fill, so the first entry is selected by hand here. Without
  // this call, pressing OK at once would leave the table wherever the loading loop ended.
  dblcbPuntosVentaSelect();
}

void TfrmSeleccionarPV::dblcbPuntosVentaSelect() {
  const int indice = dblcbPuntosVenta->currentIndex();
  // Covers index -1 of an empty combo and a list cleared after a failed load.
  if (indice < 0 || indice >= ListaPuntosVenta->Count()) return;
  try {
    if (!UbicarPuntoVenta(PuntosVenta, (*ListaPuntosVenta)[indice]))
      EscribirLog(QStringLiteral("TfrmSeleccionarPV: el punto de venta elegido ya no está en la lista"));
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": TfrmSeleccionarPV.dblcbPuntosVentaSelect ERROR: ") + MensajeDe(e));
  }
}

// Nothing is stored here, since the selection slot has already moved the table. Cancel does not
// move it back either, so the row counts only after OK.
void TfrmSeleccionarPV::actGrabarExecute() { done(mrOk); }

void TfrmSeleccionarPV::actCancelarExecute() { done(mrCancel); }

void TfrmSeleccionarPV::reject() { actCancelarExecute(); }

bool SeleccionarPuntoDeVentaVentana(TMemTable& PuntosVenta) {
  try {
    // Sorted before the window exists because the entries take the table's order. A closed or
    // empty table skips this and still opens the window, with no entries.
    if (PuntosVenta.Active() && PuntosVenta.RecordCount() > 0) {
      PuntosVenta.SortOn(QStringLiteral("idsucursal"), true);
      PuntosVenta.First();
    }
    TfrmSeleccionarPV ventana(PuntosVenta);
    return ventana.exec() == mrOk;
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": SeleccionarPuntoDeVentaVentana ERROR: ") + MensajeDe(e));
  } catch (...) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": SeleccionarPuntoDeVentaVentana ERROR"));
  }
  return false;
}
