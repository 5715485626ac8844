#pragma once
// Choosing the account of a split table: when the table's items carry accounts, the operator
// picks the one the sale screen works on (TfrmSeleccionaCuenta, one table button per account and
// a number field); a table without accounts opens whole.

#include "kit/uformbase.h"

#include <QList>
#include <optional>

class QScrollArea;
class QWidget;
class TMesaButton;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;
class TMostrovaLiteMaterialEdit;
class TPedidosVenta;

// The account of table Mesa to load, asked before the table switch loads the table's lines.
// Account 0 (the whole table) and true at once when PedidosItems has no iCuenta column or no item
// of the table's order carries an account; otherwise TfrmSeleccionaCuenta is shown through the
// modal seam: OK gives its choice, any other end false with Cuenta unchanged (the switch stops).
// A failed count reads as no account. Never raises.
[[nodiscard]] bool SeleccionarCuentaDeMesa(TPedidosVenta& Pedidos, int Mesa, int& Cuenta, QWidget* Padre = nullptr);

class TfrmSeleccionaCuenta : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmSeleccionaCuenta(QWidget* parent = nullptr);

  int MesaDeCuenta = 0;   // the table, set before showing
  int CuentaElegida = 0;  // the result on OK

  TMostrovaLiteFormHeader* Header = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;  // CANCELAR alone
  TMostrovaLiteMaterialEdit* editNumeroDeMesa = nullptr;
  QScrollArea* sbMesas = nullptr;
  // The account buttons, in ascending account order ("btnMesa" + the account; a null account
  // shows as "0" and stands for the whole table).
  QList<TMesaButton*> Botones;

  void FormCreate();
  // CuentaElegida 0, then one button per distinct account of the table's items.
  void FormShow();
  // The button of that account, or nullptr.
  TMesaButton* BotonDeCuenta(int Cuenta) const;

protected:
  void showEvent(QShowEvent* evento) override;

private:
  void ClickCuenta(int Cuenta);
  void editNumeroDeMesaChange(const QString& Texto);
  void editNumeroDeMesaEnter();
};
