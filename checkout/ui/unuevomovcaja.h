#pragma once
// TfrmNuevoMovCaja, the cash movement amount keypad: the amount box with its key filter (minus
// sign allowed), the on-screen keys posting key events through that filter, four quick amounts,
// the note and the voucher check box. Its caller reads edtNumber, edtObservacion and chkImprimir.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmNuevoMovCaja : public QDialog {
  Q_OBJECT
public:
  explicit TfrmNuevoMovCaja(QWidget* parent = nullptr);
  QLineEdit* edtNumber = nullptr;
  QPlainTextEdit* edtObservacion = nullptr;
  QCheckBox* chkImprimir = nullptr;
  QPushButton* SpeedButtons[12] = {};
  QPushButton* btnMonto[4] = {};
  QPushButton* btnAceptar = nullptr;
  QPushButton* btnCancelar = nullptr;

protected:
  void showEvent(QShowEvent* Evento) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  void EnviarTecla(int Tecla, const QString& Texto);
};
