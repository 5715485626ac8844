#pragma once
// TfrmPagar, the payment entry dialog of a sale paid off on credit: how the amount due is paid in
// cash, by card with an instalment plan, by Mercado Pago QR or Point, or by Clover, alone or
// mixed. It shows the amount due, takes amounts from the keyboard or its keypads, computes the
// card total with the plan's coefficient, the instalment and the change, and on OK runs the wait
// window of the electronic medium chosen.
//
//   - Created once with the main window and kept: every show resets the amounts and labels, while
//     the card types, their plans (read at creation, plans from data version 11) and Coeficiente
//     stay.
//   - All five amount boxes pass their keys through the payment window's filter
//     (FiltrarTeclaImporte); the keypads post key events to the focused box, so a keypad key is
//     filtered as a typed one. Enter confirms.
//   - OK refuses negative amounts, and more than one electronic amount at a time (each wait
//     window takes one payment, and only the one it took may be counted). A difference from the
//     total of up to 0.50 short, or any excess, asks whether the balance is cash.
//   - An electronic amount runs its wait window modally (EjecutarModal) with a new reference. OK
//     there closes this dialog with OK and ReferenciaPago; a window that ends with a refusal
//     state closes it with Cancel; one that ends with no state leaves it open.
//
// The caller sets CaptionTitulo, optionally lblVueltoText, TotalAdeudado, shows the dialog
// modally and, on OK, reads the five amounts, the card type (cbTarjetas' text, when ImporteTarjeta
// is positive) and ReferenciaPago. lblTotal, cbTarjetas and lblDescripcionPago are what the
// customer display shows while the card is chosen. Main thread only.

#include "data/currency.h"
#include "kit/uformbase.h"
#include "platform/memtable.h"
#include "records/cuotasxcondpago.h"
#include "records/tiposcondpago.h"

#include <QString>
#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmPagar : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmPagar(QWidget* parent = nullptr);
  ~TfrmPagar() override;

  // --- Controls ---
  QFrame* TituloPanel = nullptr;
  QLabel* CaptionTitulo = nullptr;
  QFrame* pnlNumerico = nullptr;       // the keypad beside the amounts
  QFrame* pnlNumerico1 = nullptr;      // the same keys in two rows under them, on a narrow screen
  QPushButton* SpeedButtons[24] = {};  // SpeedButton1 to SpeedButton24: two keypads of 12 keys
  QPushButton* btnMonto[4] = {};
  QFrame* pnlTotal = nullptr;
  QLabel* lblTotal4 = nullptr;
  QLabel* lblTotal = nullptr;
  QFrame* pnlEfectivo = nullptr;
  QLineEdit* edtEfectivo = nullptr;
  QLabel* lblTotalEfectivo = nullptr;
  QPushButton* btnEfectivo = nullptr;
  QFrame* pnlTarjeta = nullptr;
  QLineEdit* edtTarjeta = nullptr;
  QComboBox* cbTarjetas = nullptr;
  QComboBox* cbCuotas = nullptr;
  QPushButton* btnTarjeta = nullptr;
  QFrame* pnlMPQR = nullptr;
  QLineEdit* edtMPQR = nullptr;
  QLabel* lblMPQR = nullptr;
  QPushButton* btnMPQR = nullptr;
  QFrame* pnlMPPoint = nullptr;
  QLineEdit* edtMPPoint = nullptr;
  QLabel* lblMPPoint = nullptr;
  QPushButton* btnMPPoint = nullptr;
  QFrame* pnlClover = nullptr;
  QLineEdit* edtClover = nullptr;
  QLabel* lblClover = nullptr;
  QPushButton* btnClover = nullptr;
  QFrame* pnlVuelto = nullptr;
  QLabel* lblVueltoText = nullptr;
  QLabel* lblVuelto = nullptr;
  QLabel* lblDescripcionPago = nullptr;
  QFrame* Pie = nullptr;
  QLabel* lblInfo = nullptr;
  QPushButton* btnAceptar = nullptr;
  QPushButton* btnCancelar = nullptr;

  // --- Actions ---
  QAction* actGrabar = nullptr;    // "OK", F10; disabled until the dialog is first shown
  QAction* actCancelar = nullptr;  // "Cancelar", Esc
  QAction* actEfectivo = nullptr;  // F5
  QAction* actTarjeta = nullptr;   // F6
  QAction* actMPQR = nullptr;      // F7
  QAction* actMPPoint = nullptr;   // F8
  QAction* actClover = nullptr;    // F9

  // --- Data ---
  TMemTable TiposCondPago;            // the active card types, by description
  TMemTable CuotasXCondPago;          // their plans (data version 11 on), filtered to the chosen type
  TListaTiposcondpago ListaCondPago;  // one per cbTarjetas entry, in order
  TListaCuotasxcondpago ListaCuotas;  // one per cbCuotas entry, in order

  Currency TotalAdeudado;
  Currency ImporteEfectivo, ImporteTarjeta, ImporteMPQR, ImporteMPPoint, ImporteClover;
  double Coeficiente = 1;  // of the last plan applied, in this use or an earlier one
  QString ReferenciaPago;  // the payment id the confirming wait window gave back

  // The main window as the dialog reaches it; each does nothing while empty.
  std::function<void(int Modo)> SetEstadoCustomerDisplay;
  std::function<void(const QString& Lugar)> BroadcastCustomerDisplay;
  std::function<void(const QString& Linea1, const QString& Linea2)> EnviarACustomerDisplay;  // pole display

  // --- Handlers ---
  void actGrabarExecute();
  void actCancelarExecute();
  void actEfectivoExecute();
  void actTarjetaExecute();
  void actMPQRExecute();
  void actMPPointExecute();
  void actCloverExecute();
  // The recalculation: the amounts read, the plan applied, the change, totals and colours.
  void edtEfectivoChange();
  void edtTarjetaChange();
  void cbTarjetasSelect();
  void cbCuotasSelect();
  void btnMontoClick(int Indice);
  // A keypad key: a digit, "." or "<-", posted to the focused box.
  void TeclaNumerica(const QString& Caption);

  // The total the payments must cover: TotalAdeudado, or with a plan applied the card total plus
  // the cash.
  Currency TotalAPagar() const { return m_totalMostrado; }

protected:
  void showEvent(QShowEvent* Evento) override;
  void closeEvent(QCloseEvent* Evento) override;
  void reject() override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  void CrearControles();
  void CrearAcciones();
  void CargarCondiciones();
  void FormShow();
  // The chosen box gets the amount due, the others zero; then the focus, the recalculation, the
  // display's mode and place.
  void ElegirMedio(QLineEdit* Elegido, int Modo, const QString& Lugar);
  void Colorear(QLineEdit* Edit, QWidget* Etiqueta, Currency Importe);
  bool FiltrarTecla(QLineEdit* Edit, QKeyEvent* Tecla);
  void PedirCustomerDisplay(const QString& Lugar);
  void ModoCustomerDisplay(int Modo);
  bool HayPlanes();
  // Runs the wait window of the one positive electronic amount; false when there is none.
  bool ConfirmarElectronico();

  Currency m_totalMostrado;
  bool m_recalculando = false;
  bool m_mostrada = false;
};

// Installs the dialog as the window factory "TfrmPagar".
void InstalarVentanaPagar();
