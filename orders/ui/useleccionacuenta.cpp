#include "orders/ui/useleccionacuenta.h"

#include "data/globales.h"

bool SeleccionarCuentaDeMesa(TPedidosVenta& Pedidos, int Mesa, int& Cuenta, QWidget* Padre) {
  (void)Pedidos;
  (void)Padre;
  // Until the account window exists every table opens whole.
  EscribirLog(QStringLiteral("SeleccionarCuentaDeMesa %1: cuenta 0").arg(Mesa));
  Cuenta = 0;
  return true;
}

TfrmSeleccionaCuenta::TfrmSeleccionaCuenta(QWidget* parent) : TfrmBase(parent) {}
void TfrmSeleccionaCuenta::FormCreate() {}
void TfrmSeleccionaCuenta::FormShow() { CuentaElegida = 0; }
TMesaButton* TfrmSeleccionaCuenta::BotonDeCuenta(int) const { return nullptr; }
void TfrmSeleccionaCuenta::showEvent(QShowEvent* evento) { TfrmBase::showEvent(evento); }
void TfrmSeleccionaCuenta::ClickCuenta(int) {}
void TfrmSeleccionaCuenta::editNumeroDeMesaChange(const QString&) {}
void TfrmSeleccionaCuenta::editNumeroDeMesaEnter() {}
