#include "orders/ui/usepararcuenta.h"

#include "data/globales.h"

bool AbrirSepararCuenta(TPedidosVenta& Pedidos, int Mesa, int Comensales, QWidget* Padre) {
  (void)Pedidos;
  (void)Padre;
  EscribirLog(QStringLiteral("AbrirSepararCuenta %1 (%2 cuentas): la ventana no está disponible").arg(Mesa).arg(Comensales));
  return false;
}

TfrmSepararCuenta::TfrmSepararCuenta(TPedidosVenta& Pedidos, QWidget* parent)
    : TfrmBase(parent), m_pedidos(Pedidos), m_separacion(std::make_unique<TSeparacionCuenta>(0, 1)) {}
TfrmSepararCuenta::~TfrmSepararCuenta() = default;
void TfrmSepararCuenta::FormCreate() {}
void TfrmSepararCuenta::FormShow() {}
void TfrmSepararCuenta::FormDestroy() {}
void TfrmSepararCuenta::MoverSeleccion(int, int) {}
void TfrmSepararCuenta::actOKExecute() {}
void TfrmSepararCuenta::actCancelarExecute() {}
void TfrmSepararCuenta::showEvent(QShowEvent* evento) { TfrmBase::showEvent(evento); }
void TfrmSepararCuenta::ConstruirColumnas() {}
void TfrmSepararCuenta::LlenarLista(int) {}
