#pragma once
// The number keypad of a sale line or of the whole sale: five modes (quantity, price, discount %,
// discount $, subtotal) on radio-like buttons, a keypad, and the number field with its key
// filter. Created once at start-up and reused; the caller sets Estado's values and the buttons'
// visibility, shows it, and on OK reads the value of the mode it asked for. The rules are
// TEstadoInputNumber's (sale/uinputnumber_estado.h).

#include "kit/uformbase.h"
#include "sale/uentradanumero.h"
#include "sale/uinputnumber_estado.h"

#include <functional>

class QKeyEvent;
class QLineEdit;
class QPushButton;
class TMostrovaLiteFormFooter;

class TfrmInputNumber : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmInputNumber(QWidget* parent = nullptr);

  TEstadoInputNumber Estado;

  QLineEdit* edtNumber = nullptr;
  QPushButton* SpeedButtons[12] = {};  // SpeedButton1..9 "1".."9", SpeedButton10 ".", SpeedButton11 "0", SpeedButton12 "<-"
  QPushButton *sbCantidad = nullptr, *sbPrecio = nullptr, *sbDescuento = nullptr, *sbDescuentoMonto = nullptr,
              *sbSubtotal = nullptr, *sbComentario = nullptr, *sbOpcionales = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction* actGrabar = nullptr;
  QAction* actCancelar = nullptr;

  // Switches the mode: the state's rule, the radio-like buttons, the caption and the field.
  void CambiarModo(TModoInputNumber Modo);
  void actGrabarExecute() { done(mrOk); }
  void actCancelarExecute() { done(mrCancel); }

protected:
  void showEvent(QShowEvent* Evento) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  void MostrarTexto();
  void edtNumberChange(const QString& Texto);
  bool m_actualizandoTexto = false;
};

// The keypads' key filter on their number field: a key the typing rule refuses is swallowed (true),
// one it replaces is typed as its replacement (true), others go on to the field (false).
bool FiltrarTeclaEnCampo(QLineEdit& Campo, const QKeyEvent& Tecla, bool SinDecimales);

// The sale's number request (the global discount) answered by the keypad: the caption, the
// percentage, quantity and base amount, the buttons the request shows (the amount discount
// beside the percentage), the caller's text; shown through the modal runner (EjecutarModal). On
// OK the percentage; the point of sale's cap is shown by the caller and not enforced here.
TRespuestaNumero PedirNumeroConTeclado(TfrmInputNumber& Ventana, const TSolicitudNumero& Solicitud);
