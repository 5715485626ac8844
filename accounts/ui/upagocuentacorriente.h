#pragma once
// TfrmPagoCuentaCorriente ("Cobranza de Cuenta Corriente"): the amount, medium and reference of a
// collection on account. The statement reads the controls after OK and writes the movement.

#include "kit/uformbase.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class TMostrovaLiteFormFooter;

// The amount's key filter: the text after typing Caracter into Texto (nothing changes when the
// key is dropped). A '.' or ',' in an empty text gives "0"; otherwise it becomes the locale's
// decimal separator, dropped when the text holds one already; digits pass; every other key is
// dropped.
QString TeclaMontoCobranza(const QString& Texto, QChar Caracter, QChar SeparadorDecimal);

class TfrmPagoCuentaCorriente : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmPagoCuentaCorriente(QWidget* parent = nullptr);

  QLabel* CaptionTitulo = nullptr;
  QLabel* lblMedioDePago = nullptr;
  QComboBox* cbMedioDePago = nullptr;
  QLineEdit* edtMonto = nullptr;
  QLineEdit* edtReferencia = nullptr;
  QAction *actGrabar, *actCancelar;
  TMostrovaLiteFormFooter* Footer = nullptr;

public slots:
  void actGrabarExecute();
  void actCancelarExecute();

protected:
  void showEvent(QShowEvent* Evento) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
};
