#pragma once
// One row of the payment window's payments box: a payment line's text, its delete button (none for
// the gift card) and, when card digits are asked for, the digits box of a card line. The row shows
// a TRenglonPago of the logic; deleting goes through the logic (TCobrarLogica::EliminarRenglon),
// which frees the line, raises OnEliminar and drops the row model; the widget is then rebuilt.

#include <QFrame>
#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;
class TRenglonPago;

class TRenglonTarjetas : public QFrame {
  Q_OBJECT
public:
  TRenglonTarjetas(TRenglonPago* Renglon, QWidget* parent = nullptr);
  TRenglonPago* Renglon() const { return m_renglon; }
  int Tag() const;
  // Shows the line's text again.
  void Refrescar();
  // The delete button's click.
  void Eliminar();
  // Run by Eliminar; the payment window deletes the row through its logic.
  std::function<void(TRenglonTarjetas*)> OnEliminar;

  QToolButton* btnEliminar = nullptr;
  QLineEdit* edtDigitos = nullptr;
  QLabel* lblTexto = nullptr;

private:
  TRenglonPago* m_renglon;
};
