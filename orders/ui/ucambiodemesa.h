#pragma once
// Moving the open order of a table to a free table: the small modal dialog "Cambio de Mesa".
// The caller sets MesaOrigen and shows it; OK means the order now belongs to MesaDestino
// (equal to MesaOrigen when the source itself was chosen), Cancel that nothing changed. The
// offered tables and the move are orders/ucambiodemesa_datos.h.

#include "kit/uformbase.h"
#include "orders/ucambiodemesa_datos.h"

class TMostrovaLiteComboBox;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;
class QLabel;

class TfrmCambioDeMesa : public TfrmBase {
  Q_OBJECT
  // Also reachable by name, for a caller that holds the window as the factory gives it.
  Q_PROPERTY(int MesaOrigen MEMBER MesaOrigen)
  Q_PROPERTY(int MesaDestino MEMBER MesaDestino)
public:
  explicit TfrmCambioDeMesa(QWidget* parent = nullptr);

  int MesaOrigen = 0;   // set by the caller before showing
  int MesaDestino = 0;  // the result

  TMostrovaLiteFormHeader* Header = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QLabel* lblMesaDestino = nullptr;
  TMostrovaLiteComboBox* cbMesaDestino = nullptr;

  void FormCreate();
  // The range, the free tables; a message and Cancel when there is nothing to move or no table
  // to move it to.
  void FormShow();
  // The move of the selected table; the dialog stays open when it is refused.
  void btnAceptarClick();

protected:
  void showEvent(QShowEvent* evento) override;

private:
  TPedidosConMesa m_pedidosConMesa;
  QString m_errorCarga;  // why the orders could not be read, when they could not
};
