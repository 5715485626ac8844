// The payment entry dialog's recalculation, the choice of a medium and of a card plan, and OK
// with the wait windows of the electronic media.
#include "payments/ui/ufrmpagar.h"

#include "data/ganchos.h"
#include "data/globales.h"  // EscribirLog, QuotedStr
#include "data/globales_esquema.h"
#include "data/globales_textos.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaTheme.h"
#include "kit/uventanas.h"
#include "payments/ui/ufrmconfirmarclover.h"
#include "payments/ui/ufrmconfirmarmp.h"
#include "payments/ui/ufrmconfirmarmppoint.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <memory>

namespace {

const QString kNegativo =
    QStringLiteral("El monto de efectivo y/o tarjeta no puede ser negativo.\n\rVerifique los datos");
const QString kInsuficiente =
    QStringLiteral("La suma de los pagos no es suficiente para la venta, ¿el saldo es efectivo?");
const QString kTituloInsuficiente = QStringLiteral("Monto Insuficiente");
const QString kUnElectronico = QStringLiteral("Solo puede confirmarse un medio de pago electrónico por vez.");

// For labels: currency symbol and thousands separators. The boxes take DosDecimales instead, which
// is plain text that Leer reads back.
QString Dinero(Currency Valor) { return AgregarSimboloMoneda(CurrencyATextoConMiles(2, Valor)); }
QString DosDecimales(Currency Valor) { return CurrencyATexto(2, Valor); }
// Zero is the fallback for text that gives no amount, so a box emptied while typing counts as
// nothing paid.
Currency Leer(const QLineEdit* Edit) { return TextoACurrency(Edit->text(), Currency()); }

// One electronic medium as OK confirms it: its wait window, what that window hands back, and the
// customer display's place once it is over.
struct TMedioElectronico {
  // Told to the customer display after the wait window is gone, whatever its result.
  QString Lugar;
  // When set, ConfirmarElectronico takes the dashes out of the new reference before handing it
  // over.
  bool ReferenciaSinGuiones = false;
  // Returns a new window that the caller must own; ConfirmarElectronico puts it straight into a
  // unique_ptr.
  std::function<TfrmConfirmarPago*(QWidget* Padre)> Crear;
  // This and Estado may cast down to the concrete window, so they must be given one made by the
  // same record's Crear, and while it still exists.
  std::function<QString(const TfrmConfirmarPago&)> IdPago;
  // Empty means that no state was reached and the dialog stays open; a text other than "approved"
  // closes it with Cancel, unless the window ended with OK.
  std::function<QString(const TfrmConfirmarPago&)> Estado;
};

TMedioElectronico MedioQR() {
  TMedioElectronico m;
  m.Lugar = QStringLiteral("Al Grabar");
  m.Crear = [](QWidget* Padre) -> TfrmConfirmarPago* { return new TfrmConfirmarMP(Padre); };
  m.IdPago = [](const TfrmConfirmarPago& v) { return static_cast<const TfrmConfirmarMP&>(v).CodigoOperacion; };
  // A paid QR order ends "closed": that is its approval. One still "opened" was left by the
  // cashier before the customer paid: nothing was refused, so it counts as no state.
  m.Estado = [](const TfrmConfirmarPago& v) {
    // A text other than these two goes out as it stands, and ConfirmarElectronico then takes it
    // for a refusal.
    const QString estado = static_cast<const TfrmConfirmarMP&>(v).EstadoOrden;
    if (estado == QLatin1String("closed")) return QStringLiteral("approved");
    if (estado == QLatin1String("opened")) return QString();
    return estado;
  };
  return m;
}

// Point needs no cast: the id and the state are both fields of the shared wait window.
TMedioElectronico MedioPoint() {
  TMedioElectronico m;
  m.Lugar = QStringLiteral("Al Grabar MPPoint");
  m.Crear = [](QWidget* Padre) -> TfrmConfirmarPago* { return new TfrmConfirmarMPPoint(Padre); };
  m.IdPago = [](const TfrmConfirmarPago& v) { return v.IdPago; };
  m.Estado = [](const TfrmConfirmarPago& v) { return v.EstadoPago; };
  return m;
}

TMedioElectronico MedioClover() {
  TMedioElectronico m;
  m.Lugar = QStringLiteral("Al Grabar Clover");
  m.ReferenciaSinGuiones = true;
  m.Crear = [](QWidget* Padre) -> TfrmConfirmarPago* { return new TfrmConfirmarClover(Padre); };
  // The provider's payment id, which the window keeps in the result's free field.
  m.IdPago = [](const TfrmConfirmarPago& v) { return v.Resultado.Extra; };
  m.Estado = [](const TfrmConfirmarPago& v) { return static_cast<const TfrmConfirmarClover&>(v).gsResultPago; };
  return m;
}

}  // namespace

// --- The recalculation ---------------------------------------------------------------------------

void TfrmPagar::edtEfectivoChange() {
  // The setText calls below emit textChanged, which would bring control back here in the middle of
  // the calculation.
  if (m_recalculando) return;
  m_recalculando = true;
  ImporteEfectivo = Leer(edtEfectivo);
  ImporteTarjeta = Leer(edtTarjeta);
  ImporteMPQR = Leer(edtMPQR);
  ImporteMPPoint = Leer(edtMPPoint);
  ImporteClover = Leer(edtClover);
  Currency mostrado = TotalAdeudado;
  // Negative while the payments fall short, so the change label shows what is missing with a minus
  // sign.
  Currency vuelto = ImporteEfectivo + ImporteTarjeta + ImporteMPQR + ImporteMPPoint + ImporteClover - TotalAdeudado;
  lblDescripcionPago->clear();
  try {
    if (ImporteTarjeta > Currency() && HayPlanes()) {
      // The card pays what the cash leaves, with the plan's interest.
      const double coef = CuotasXCondPago.FieldByName(QStringLiteral("rCoeficiente")).AsFloat();
      // The typed card amount only decides that the card is used; its value is computed here. With
      // 1000 due, 200 in cash and a coefficient of 1.15, the card pays 800 x 1.15 = 920, the total
      // shown becomes 1120 and nothing is missing at OK.
      Currency totalTarjeta = (TotalAdeudado - ImporteEfectivo).Multiplicar(coef, TRedondeo::MitadLejosDeCero);
      if (totalTarjeta < Currency()) {
        // Cash above the amount due would make the card's part negative, so it is held at zero.
        totalTarjeta = Currency();
        ImporteTarjeta = Currency();
      } else {
        ImporteTarjeta = totalTarjeta;
      }
      Coeficiente = coef;
      // A box is rewritten only when its value changed, so that the cashier typing the cash is
      // not interrupted by its own amount.
      if (Leer(edtTarjeta) != totalTarjeta) edtTarjeta->setText(DosDecimales(totalTarjeta));
      if (Leer(edtEfectivo) != ImporteEfectivo) edtEfectivo->setText(DosDecimales(ImporteEfectivo));
      vuelto = Currency();
      int cuotas = int(CuotasXCondPago.FieldByName(QStringLiteral("iCuota")).AsInteger());
      // A plan stored with 0 instalments counts as a single payment, which also avoids dividing by
      // zero.
      if (cuotas == 0) cuotas = 1;
      // Used for the description alone: 920 in 4 instalments reads 230 each. ImporteTarjeta keeps
      // the undivided total, so rounding an instalment does not alter what is paid.
      const Currency cuota = totalTarjeta.Dividir(double(cuotas), TRedondeo::MitadLejosDeCero);
      lblDescripcionPago->setText(QStringLiteral("Total: ") + Dinero(totalTarjeta) + QStringLiteral(" en ") +
                                  cbCuotas->currentText() + QStringLiteral(" de ") + CurrencyATextoConMiles(2, cuota) +
                                  QStringLiteral(" con ") + cbTarjetas->currentText());
      mostrado = totalTarjeta + ImporteEfectivo;
    }
  } catch (const std::exception& e) {
    // The error stops here so that the flag is still cleared below; left set, later edits would be
    // ignored. The total shown is then the plain amount due.
    EscribirLog(QStringLiteral("TfrmPagar: ") + QString::fromUtf8(e.what()));
  }
  // Kept for TotalAPagar, which actGrabarExecute compares the payments with, so OK judges by the
  // total on screen, interest included.
  m_totalMostrado = mostrado;
  lblVuelto->setText(Dinero(vuelto));
  lblTotal->setText(Dinero(mostrado));
  Colorear(edtEfectivo, lblTotalEfectivo, ImporteEfectivo);
  Colorear(edtTarjeta, cbTarjetas, ImporteTarjeta);
  Colorear(edtMPQR, lblMPQR, ImporteMPQR);
  Colorear(edtMPPoint, lblMPPoint, ImporteMPPoint);
  Colorear(edtClover, lblClover, ImporteClover);
  m_recalculando = false;
  // The displays are told last, once the labels they show have their new texts.
  PedirCustomerDisplay(QStringLiteral("TOTAL, cambio de Efectivo"));
  if (EnviarACustomerDisplay)
    EnviarACustomerDisplay(QStringLiteral("TOTAL: ") + lblTotal->text(), QStringLiteral("VUELTO:") + lblVuelto->text());
}

void TfrmPagar::Colorear(QLineEdit* Edit, QWidget* Etiqueta, Currency Importe) {
  // What is being paid stands out in red; the rest keeps the theme's text colour, which stays
  // readable on the dark palette too.
  const bool conImporte = !Importe.EsCero();
  const QColor rojo(255, 0, 0);
  const QColor normal = ObtenerTema().ColorTexto;
  QPalette p = Edit->palette();
  p.setColor(QPalette::Text, conImporte ? rojo : normal);
  Edit->setPalette(p);
  QPalette e = Etiqueta->palette();
  // The second widget is a label for four of the media and a combo for the card, and they draw
  // their text with different roles; setting the three covers both.
  for (QPalette::ColorRole rol : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    e.setColor(rol, conImporte ? rojo : normal);
  Etiqueta->setPalette(e);
}

// Adds to the common recalculation the display's card mode, the same 3 that actTarjetaExecute
// uses, since typing an amount here also chooses the card.
void TfrmPagar::edtTarjetaChange() {
  if (m_recalculando) return;
  if (TextoACurrency(edtTarjeta->text(), Currency()).EsCero()) return;
  edtEfectivoChange();
  ModoCustomerDisplay(3);
  PedirCustomerDisplay(QStringLiteral("Pagar, Tarjeta Change"));
}

// --- Media and plans -----------------------------------------------------------------------------

void TfrmPagar::ElegirMedio(QLineEdit* Elegido, int Modo, const QString& Lugar) {
  // The boxes are written with the handlers off and recalculated once afterwards. With 500 due and
  // a plan of 1.10, F6 writes 500 for the card and zero elsewhere; the recalculation then raises
  // the card and the total to 550.
  m_recalculando = true;
  for (QLineEdit* e : {edtEfectivo, edtTarjeta, edtMPQR, edtMPPoint, edtClover})
    e->setText(DosDecimales(e == Elegido ? TotalAdeudado : Currency()));
  m_recalculando = false;
  Elegido->setFocus();
  Elegido->selectAll();
  edtEfectivoChange();
  ModoCustomerDisplay(Modo);
  PedirCustomerDisplay(Lugar);
}

void TfrmPagar::actEfectivoExecute() { ElegirMedio(edtEfectivo, 2, QStringLiteral("Pagar, Efectivo")); }
void TfrmPagar::actTarjetaExecute() { ElegirMedio(edtTarjeta, 3, QStringLiteral("Pagar, Tarjeta")); }
void TfrmPagar::actMPQRExecute() { ElegirMedio(edtMPQR, 7, QStringLiteral("MPQR")); }
void TfrmPagar::actMPPointExecute() { ElegirMedio(edtMPPoint, 7, QStringLiteral("MPPoint")); }
void TfrmPagar::actCloverExecute() { ElegirMedio(edtClover, 7, QStringLiteral("Clover")); }

// Loads the plans of the chosen card type, selects the first and gives the card the whole amount.
// FormShow calls it too, so it must cope with no type selected and with plans that were not
// loaded.
void TfrmPagar::cbTarjetasSelect() {
  const int indice = cbTarjetas->currentIndex();
  QString condPago;
  if (indice >= 0 && indice < ListaCondPago.Count()) {
    const TTiposcondpago& tarjeta = ListaCondPago[indice];
    // Moves the table to the chosen type through its id; the combo's index is a position in
    // ListaCondPago, not in the table.
    if (TiposCondPago.Active()) (void)TiposCondPago.Locate(QStringLiteral("id"), tarjeta.id.ValorO({}));
    condPago = tarjeta.scondpago.ValorO({});
  }
  ListaCuotas.Clear();
  cbCuotas->clear();
  bool hayCuotas = false;
  if (TiposCondPago.Active() && !TiposCondPago.IsEmpty() && CuotasXCondPago.Active()) {
    // The filter stays on after this method: HayPlanes and the recalculation rely on it to see
    // this card type's plans alone.
    CuotasXCondPago.SetFilter(QStringLiteral("sCondPago = ") + QuotedStr(condPago));
    CuotasXCondPago.SetFiltered(true);
    if (CuotasXCondPago.RecordCount() > 0) CuotasXCondPago.First();
    hayCuotas = CuotasXCondPago.RecordCount() > 0;
  }
  cbCuotas->setVisible(hayCuotas);
  if (hayCuotas) {
    for (CuotasXCondPago.First(); !CuotasXCondPago.Eof(); CuotasXCondPago.Next()) {
      auto cuota = std::make_unique<TCuotasxcondpago>();
      cuota->id = CuotasXCondPago.FieldByName(QStringLiteral("id")).AsString();
      ListaCuotas.Add(std::move(cuota));
      cbCuotas->addItem(QString::number(CuotasXCondPago.FieldByName(QStringLiteral("iCuota")).AsInteger()) +
                        QStringLiteral(" Cuota(s)"));
    }
    // The loop left the table past its last plan, while the recalculation reads the coefficient
    // from the current record, so it goes back to the one that matches entry 0.
    CuotasXCondPago.First();
    cbCuotas->setCurrentIndex(0);
    cbCuotasSelect();
  } else if (ImporteTarjeta > TotalAdeudado) {
    // With no plans for this type, interest left by an earlier one must go: a card box raised from
    // 1000 to 1150 returns to 1000.
    edtTarjeta->setText(DosDecimales(TotalAdeudado));
  }
  edtEfectivoChange();
  // Choosing a type gives the card the whole amount due and sets the other boxes to zero, so a
  // split typed before has to be entered again after it.
  actTarjetaExecute();
  PedirCustomerDisplay(QStringLiteral("Pagar, Seleccionar Tarjeta"));
}

// Places the plans table on the chosen plan before recalculating, because edtEfectivoChange takes
// the coefficient and the instalments from the current record. An index of -1, from an empty
// combo, leaves the table where it is.
void TfrmPagar::cbCuotasSelect() {
  const int indice = cbCuotas->currentIndex();
  if (indice >= 0 && indice < ListaCuotas.Count() && CuotasXCondPago.Active())
    (void)CuotasXCondPago.Locate(QStringLiteral("id"), ListaCuotas[indice].id.ValorO({}));
  edtEfectivoChange();
  actTarjetaExecute();
  PedirCustomerDisplay(QStringLiteral("Pagar, Seleccionar Cuotas"));
}

// --- OK --------------------------------------------------------------------------------------------

void TfrmPagar::actGrabarExecute() {
  // F10, Enter and the button all arrive here; a dialog that is hidden or not yet prepared
  // confirms nothing.
  if (!actGrabar->isEnabled() || !isVisible()) return;
  // The amounts are read from the boxes again, so the checks below judge what is on screen now.
  edtEfectivoChange();
  const Currency cero;
  for (Currency importe : {ImporteEfectivo, ImporteTarjeta, ImporteMPQR, ImporteMPPoint, ImporteClover})
    if (importe < cero) {
      MensajeModal(QStringLiteral("Error"), kNegativo, TTipoMensaje::Error);
      return;
    }
  // The card with a plan is not counted, as it opens no wait window and may go along with one
  // electronic medium.
  int electronicos = 0;
  for (Currency importe : {ImporteMPQR, ImporteMPPoint, ImporteClover})
    if (importe > cero) ++electronicos;
  if (electronicos > 1) {
    MensajeModal(QStringLiteral("Error"), kUnElectronico, TTipoMensaje::Error);
    return;
  }
  // What is still missing, against the total shown (a plan's interest is part of what is due).
  const Currency falta =
      TotalAPagar() - (ImporteEfectivo + ImporteTarjeta + ImporteMPQR + ImporteMPPoint + ImporteClover);
  if (!falta.EsCero() && falta <= Currency::DesdeDouble(0.5)) {
    if (MensajeModal(kTituloInsuficiente, kInsuficiente, TTipoMensaje::Pregunta, TJuegoBotones::SiNo) != TBoton::Si)
      return;
    // Corrects the field and not the box, for the caller to read. With 80 due and 100 in cash it
    // becomes 80, so the change is not counted as paid.
    ImporteEfectivo = TotalAPagar() - (ImporteMPQR + ImporteTarjeta + ImporteMPPoint + ImporteClover);
  }
  // True means the electronic path has already closed the dialog or chosen to leave it open, so
  // done must not be called again here.
  if (ConfirmarElectronico()) return;
  done(mrOk);
}

bool TfrmPagar::ConfirmarElectronico() {
  const Currency cero;
  TMedioElectronico medio;
  Currency importe;
  // The order of these tests gives no medium preference: actGrabarExecute has already refused more
  // than one positive electronic amount.
  if (ImporteMPQR > cero) {
    medio = MedioQR();
    importe = ImporteMPQR;
  } else if (ImporteMPPoint > cero) {
    medio = MedioPoint();
    importe = ImporteMPPoint;
  } else if (ImporteClover > cero) {
    medio = MedioClover();
    importe = ImporteClover;
  } else {
    return false;
  }
  // The window also has this dialog as its Qt parent. Deleting it through the unique_ptr takes it
  // off the parent's children, so it is not deleted twice.
  std::unique_ptr<TfrmConfirmarPago> ventana(medio.Crear(this));
  if (!ventana) return true;
  int resultado = mrCancel;
  QString idPago, estado;
  try {
    TPedidoVentanaProveedor pedido;
    pedido.Importe = importe.ADouble();
    pedido.CaptionTotal = Dinero(importe);
    // A new reference for each attempt, so that a retry after a failed one is not mistaken for the
    // same payment.
    pedido.ReferenciaExterna = CrearGUID();
    if (medio.ReferenciaSinGuiones) pedido.ReferenciaExterna.remove(QLatin1Char('-'));
    // The window gets the dialog's own callbacks, so it can drive the customer display while it
    // waits.
    pedido.SetEstadoCustomerDisplay = SetEstadoCustomerDisplay;
    pedido.BroadcastCustomerDisplay = BroadcastCustomerDisplay;
    ventana->AsignarPedido(pedido);
    AplicarTemaFormulario(ventana.get());
    resultado = EjecutarModal(*ventana);
    // An OK counts only if the window says it was decided; otherwise it is treated as a
    // cancellation and no payment is recorded.
    if (resultado == mrOk && !ventana->Decidida()) resultado = mrCancel;
    // Both values are copied out now, because the window that holds them is destroyed before they
    // are used.
    idPago = medio.IdPago(*ventana);
    estado = medio.Estado(*ventana);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("TfrmPagar: error en la ventana de pago: ") + QString::fromUtf8(e.what()));
    // An error never counts as paid. If it came before the state was read, estado is empty and the
    // dialog stays open for another try.
    resultado = mrCancel;
  }
  // The worker uses the window, so it is stopped before the window is destroyed; being outside the
  // try, this also happens after an error.
  ventana->DetenerHilo();
  ventana.reset();
  PedirCustomerDisplay(medio.Lugar);
  if (resultado == mrOk) {
    // Written on a confirmed payment alone, and before done hands control back to the caller that
    // reads it.
    ReferenciaPago = idPago;
    done(mrOk);
  } else if (!estado.isEmpty() && estado != QLatin1String("approved")) {
    // Refused: the sale stays unpaid, and the cashier starts over.
    done(mrCancel);
  }
  // Also true when the dialog stays open, so that actGrabarExecute does not go on to accept an
  // amount that was not confirmed.
  return true;
}
