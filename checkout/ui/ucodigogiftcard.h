#pragma once
// TfrmCodigoGiftCard ("Código GiftCard"): the code box of the sale customer's gift card. The code
// is normalised as it is typed; "Buscar" runs the lookup of checkout/ugiftcard.h and closes the
// window once the card is applied. A failure to store the applied state is shown.

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TVentaEnCurso;

class TfrmCodigoGiftCard : public QDialog {
  Q_OBJECT
public:
  // AgregarProducto: the sale screen's adding of the product of a product card (may be empty).
  TfrmCodigoGiftCard(TVentaEnCurso& Venta, std::function<void()> AgregarProducto, QWidget* parent = nullptr);
  QLabel* lblCliente = nullptr;
  QLineEdit* edtCodigo = nullptr;
  QPushButton* btnBuscar = nullptr;
  void btnBuscarClick();

private:
  void edtCodigoChange();
  TVentaEnCurso& m_venta;
  std::function<void()> m_agregarProducto;
};
