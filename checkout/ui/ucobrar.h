#pragma once
// TfrmCobrar, the payment window: a thin view over TCobrarLogica (checkout/ucobrar_logica.h). Its
// controls carry the design's names and show the logic's state; keys, clicks and changes go to
// the logic's handlers. Themed with AplicarTemaFormulario. The keypad posts key events to
// edtTotal, which pass through the same filter as typed keys.
//
// One instance: FormCobrarUnico frees the previous window and creates a fresh one; the window
// factory "TfrmCobrar" and the payment capture both use it, and LiberarFormCobrar frees the last.

#include "checkout/ucapturapago.h"
#include "checkout/ucobrar_logica.h"

#include <QAction>
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class TListaImagenesSVG;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;
class TRenglonTarjetas;

class TfrmCobrar : public QDialog, public IVistaCobrar {
  Q_OBJECT
public:
  explicit TfrmCobrar(QWidget* parent = nullptr, TVentaEnCurso* Venta = nullptr, IPrincipalPago* Principal = nullptr);
  ~TfrmCobrar() override;

  TCobrarLogica& Logica() { return *m_logica; }

  TMostrovaLiteFormHeader* CaptionTitulo = nullptr;
  QFrame* pnlMediosDePago = nullptr;
  QPushButton* btnAgregar = nullptr;
  QComboBox* cbMediosDePago = nullptr;
  QLineEdit* edtTotal = nullptr;
  QFrame* pnlTarjetas = nullptr;
  QComboBox* cbTarjetas = nullptr;
  QComboBox* cbCuotas = nullptr;
  QFrame* pnlCliSiTef = nullptr;
  QComboBox* cbMediosCliSiTef = nullptr;
  QComboBox* cbOpcionesCliSiTef = nullptr;
  QFrame* pnlTarjetasMercadoPago = nullptr;
  QComboBox* cbCuotasMercadoPago = nullptr;
  QLabel* lblTotalMercadoPago = nullptr;
  QFrame* pnlTarjetasClover = nullptr;
  QComboBox* cbCuotasClover = nullptr;
  QLabel* lblTotalClover = nullptr;
  QFrame* pnlTarjetasPayway = nullptr;
  QComboBox* cbCuotasPayway = nullptr;
  QLabel* lblTotalPayway = nullptr;
  QScrollArea* pnlPagos = nullptr;
  QLabel* lblVuelto = nullptr;
  QLabel* lblDescripcionPago = nullptr;
  QLabel* lblAhorro = nullptr;
  QFrame* pnlNumerico = nullptr;
  QPushButton* SpeedButtons[12] = {};
  QPushButton* btnMonto[4] = {};
  TMostrovaLiteFormFooter* Footer = nullptr;
  QLabel* lblInfo = nullptr;
  QAction *actGrabar, *actCancelar, *actEfectivo, *actTarjeta, *actMPQR, *mpPointPlus, *actClover;
  // The pictures drawn beside the media (kImagenesMediosDePago, in order), in their own colours.
  TListaImagenesSVG* imgMediosDePago = nullptr;
  QList<TRenglonTarjetas*> Renglones() const { return m_filas; }

  // IVistaCobrar
  void Refrescar() override;
  void Cerrar(int Resultado) override;
  void EnfocarImporte() override;
  void SeleccionarImporte() override;

protected:
  void showEvent(QShowEvent* Evento) override;
  void closeEvent(QCloseEvent* Evento) override;
  void done(int Resultado) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  void CrearControles();
  void CrearAcciones();
  void LlenarCombo(QComboBox* Combo, const TListaCobrar& Lista);
  void EnviarTecla(int Tecla, const QString& Texto);

  std::unique_ptr<TCobrarLogica> m_logica;
  QVBoxLayout* m_filasPagos = nullptr;
  QList<TRenglonTarjetas*> m_filas;
  bool m_refrescando = false;
  bool m_mostrada = false;
};

// The one payment window: frees the previous one (when it still exists) and creates a fresh one
// over the sale and main window given (nullptr: none).
TfrmCobrar* FormCobrarUnico(QWidget* Padre = nullptr, TVentaEnCurso* Venta = nullptr, IPrincipalPago* Principal = nullptr);
// The current one; nullptr when none exists.
TfrmCobrar* FormCobrarActual();
// Frees the last one (closing the program).
void LiberarFormCobrar();
// The payment capture over FormCobrarUnico: fills the window from the request, shows it through
// the modal runner (EjecutarModal, which tests answer) and reads it back. Without a sale or a main
// window given, the requesting engine's.
TResultadoCobro CapturarPago(const TSolicitudCobro& Solicitud, TVentaEnCurso* Venta, IPrincipalPago* Principal);

// Installs the payment capture and frees the last window when the application quits; returns the
// factory of "TfrmCobrar" (a fresh one instance), which InstalarGanchosPrograma installs.
std::function<QWidget*(QWidget* Padre)> InstalarVentanasCobro();

// The sale screen's TotalEnCobro: while a payment window of a sale exists, the sale total becomes
// its Total and TotalSinBonificacion (the absolute amount, as the engine hands it).
void TotalEnVentanaCobrar(Currency Total);
