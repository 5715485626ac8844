#pragma once
// TfrmCambio ("CAMBIO"): reads the barcode of an exchange ticket and finds its sale, here or in the
// cloud (backoffice/ubuscarventa.h). Closed with OK it leaves the sale's id in IdVentaEncontrada
// and the chosen kind in the properties "IdVentaEncontrada" and "DevolucionVenta", which the sales
// tab reads to list the sale and turn it into a return.

#include "kit/uformbase.h"

class QAction;
class QLineEdit;
class QRadioButton;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;

class TfrmCambio : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmCambio(QWidget* parent = nullptr);

  QString IdVentaEncontrada;

  TMostrovaLiteFormHeader* Header = nullptr;
  QLineEdit* edtBarCode = nullptr;
  QRadioButton* btnDevolucion = nullptr;
  QRadioButton* btnDevolucionVenta = nullptr;
  QAction* actGrabar = nullptr;
  QAction* actCancelar = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;

public slots:
  void actGrabarExecute();
  void actCancelarExecute();

private:
  void FormCreate();
};
