// The main window's charge: its sale host over the window's tables and controls, the charge
// command on actMainGrabar (F10) and the customisable panel's payment buttons.
#include "kit/ulistaacciones.h"
#include "app/ucomandos.h"
#include "app/umain.h"
#include "app/umain_venta.h"
#include "app/ureloj_principal.h"
#include "app/uprincipal_cobro.h"
#include "app/uservicios_principal.h"
#include "sale/umostradorventa.h"
#include "sale/uventaencurso.h"

#include <QLineEdit>
#include <QScrollArea>

void TfrmMain::CrearCobro() {
  PrincipalCobro = std::make_unique<TPrincipalCobro>(*Venta);
  TPrincipalCobro& p = *PrincipalCobro;
  p.Tablas.Clientes = &Tablas.Clientes;
  p.Tablas.Empresas = &Tablas.Empresas;
  p.Tablas.Renglones = &Tablas.tblRenglones;
  p.Tablas.Productos = &Tablas.Productos;
  p.Tablas.ProductosExtendidos = Tablas.ProductosExtendidoAtach;
  p.Tablas.Vendedores = &Tablas.Vendedores;
  p.Tablas.Ventas = &Tablas.tblVentas;
  p.Tablas.VentasItems = &Tablas.tblVentasItems;
  p.Tablas.Ventasstock = &Tablas.tblVentasstock;
  p.Tablas.MovCaja = &Tablas.tblMovCaja;
  p.Tablas.Pedidos = &Tablas.tblPedidos;
  p.lblInfo = lblInfo;
  p.ListaAcciones = &Comandos->ListaAcciones();
  p.actMainGrabar = Comandos->Accion(QStringLiteral("actMainGrabar"));
  p.sbProductos = PantallaVenta->sbProductos;
  p.LimpiarBuscador = [this] {
    if (PantallaVenta->edtProducto) PantallaVenta->edtProducto->clear();
  };
  p.DescartarPromocionesPendientes = [this] { Mostrador->tmrPromociones.stop(); };
  p.LimpiarFormVentana = [this] { PantallaVenta->LimpiarForm(); };
  p.MostrarTotalesVentana = [this] { Mostrador->MostrarTotales(); };
  p.LimpiarVentaVentana = [this] {
    if (Enlaces.LimpiarVenta) Enlaces.LimpiarVenta(*this);
  };
  p.InicializarCliSiTefVentana = [this] { Servicios->InicializarCliSiTef(); };
  p.RelojDudoso = [this] { return Reloj->FechaSistemaIncorrecta; };
  // A LAN client's charge sends the sale to the master, and clears there a table it charged.
  p.EnviarPedidoLAN = [this] { EnviarPedidoALAN(); };
  p.LimpiarMesaLAN = [this](int Mesa) { LimpiarMesaEnLAN(Mesa); };
  // Tables closing and reprints ask the same flag: nothing else runs beside a charge.
  Comandos->Ocupado = [this] { return Venta && Venta->ProcesoEnCurso; };
  Comandos->InstalarManejador(QStringLiteral("actMainGrabar"), [this] { actMainGrabarExecute(); });
}

void TfrmMain::actMainGrabarExecute() {
  if (!PrincipalCobro || Venta->ProcesoEnCurso) return;
  PrincipalCobro->Cobrar();
}

void TfrmMain::PanelPersonalizable1ClickButtonPagoEfectivo(QWidget*) {
  if (PrincipalCobro && !Venta->ProcesoEnCurso) PrincipalCobro->PagoEfectivo();
}

void TfrmMain::PanelPersonalizable1ClickButtonPagoTarjeta(QWidget* Boton) {
  if (PrincipalCobro && !Venta->ProcesoEnCurso) PrincipalCobro->PagoTarjeta(Boton ? Boton->toolTip() : QString());
}

void TfrmMain::PanelPersonalizable1ClickButtonPagoCheque(QWidget*) {
  if (PrincipalCobro && !Venta->ProcesoEnCurso) PrincipalCobro->PagoCheque();
}

void TfrmMain::PanelPersonalizable1ClickButtonPagoTransferencia(QWidget*) {
  if (PrincipalCobro && !Venta->ProcesoEnCurso) PrincipalCobro->PagoTransferencia();
}
