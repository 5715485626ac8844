#pragma once
// The table QR sheet window (TfrmQRMesas, "Impresion de QR de mesas"): the QR code and link of
// the table chosen, printed as a sheet from the "qrmesas" template or on the ticket printer.

#include "kit/uformbase.h"
#include "platform/ureporte.h"

#include <QImage>
#include <QLabel>
#include <functional>

class QAction;
class QPushButton;
class QSpinBox;

// The QR code of a text, painted white with the code over the whole control.
class TBarcodeQR : public QWidget {
  Q_OBJECT
public:
  explicit TBarcodeQR(QWidget* parent = nullptr);
  void EstablecerTexto(const QString& Texto);
  QString Texto() const { return m_texto; }
  // The code drawn at the control's size.
  QImage Imagen() const;

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  QString m_texto;
};

class TfrmQRMesas : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmQRMesas(QWidget* parent = nullptr);

  TBarcodeQR* BarcodeQR = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* lblFiltrar = nullptr;
  QSpinBox* seMesa = nullptr;
  QPushButton* btnImprimir = nullptr;
  QPushButton* bttnImprimirComandera = nullptr;
  QPushButton* btnAceptar = nullptr;
  QAction* actGrabar = nullptr;
  TReporte frqrMesas;

  void seMesaChange();
  void Label1Click();
  bool CargarReporte();
  // Prepares the sheet: the template, the code and the table's text; false when the template
  // did not load.
  bool PrepararHoja();
  void btnImprimirClick();
  void bttnImprimirComanderaClick();
  void actGrabarExecute();

protected:
  bool eventFilter(QObject* o, QEvent* e) override;
};
