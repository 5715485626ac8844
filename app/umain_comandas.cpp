// The main window's kitchen orders, their reprints and the pre-bills: each passes the window's own
// tables and the sale in progress to the routine of the same name in printing/.
#include "app/ucomandos.h"
#include "app/umain.h"
#include "app/uprincipal_cobro.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "platform/excepcion.h"
#include "printing/ucomandacocina.h"
#include "printing/ucomandas.h"
#include "printing/ucomandas_reimpresion.h"
#include "printing/uprecuentas.h"
#include "sale/umostradorventa.h"
#include "sale/uventaencurso.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QLabel>

namespace {
const QString kReimprimirEnLaComandera = QStringLiteral("Reimprimir en la comandera");
}  // namespace

void TfrmMain::CrearComandas() {
  // sqlqyVentas and sqlqyVentasItems stay closed and empty until the sales list loads them: the
  // reprint then prints nothing.
  PrincipalCobro->ImprimirPorPOSComanda = [this](const QString& Tipo, int Numero, bool EsCAEA,
                                                 const QString& Impresora) {
    ImprimirPorPOSComanda(Tipo, Numero, EsCAEA, Impresora);
  };
  Mostrador->Ganchos.ImprimirComandaRenglonEliminado = [](TMemTable& Producto, int Mesa, const QString& Nombre,
                                                          Currency Cantidad) {
    ::ImprimirComandaRenglonEliminado(Nombre, Producto, Mesa, Cantidad.ADouble());
  };
  if (QAction* a = Comandos->Accion(QStringLiteral("actVentasReImprimirEnLaComandera"))) {
    a->setText(kReimprimirEnLaComandera);
    a->setToolTip(kReimprimirEnLaComandera);
    a->setStatusTip(kReimprimirEnLaComandera);
  }
  Comandos->InstalarManejador(QStringLiteral("actVentasReImprimirEnLaComandera"),
                              [this] { actVentasReImprimirEnLaComanderaExecute(); });
}

TUltimaVentaComanda TfrmMain::UltimaVentaComanda() const {
  TUltimaVentaComanda u;
  if (!Venta) return u;
  // The charge records "<code> <number>" of the counter sale it closed.
  const QStringList partes = Venta->DocumentoComanda.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (partes.size() == 2) {
    u.TipoComprobante = partes[0];
    u.NumeroComprobante = partes[1].toLongLong();
  }
  u.NombreCliente = Venta->NombreClienteUnaVenta;
  u.idPedido = Venta->idPedidoComanda;
  return u;
}

void TfrmMain::ImprimirLineaPorPOSComanda(int Mesa, const QString& idPedido, bool EsCAEA) {
  ::ImprimirLineaPorPOSComanda(Mesa, idPedido, EsCAEA, Tablas.Productos, Tablas.ProductosExtendido, Tablas.Vendedores,
                               UltimaVentaComanda());
}

void TfrmMain::ImprimirPorPOSComanda(const QString& TipoComprobante, int NumeroComprobante, bool EsCAEA,
                                     const QString& Impresora) {
  ::ImprimirComandaCocina(Tablas.tblRenglones, &Tablas.Vendedores, TipoComprobante, NumeroComprobante, Impresora,
                          Venta ? Venta->NombreClienteUnaVenta : QString(), true, true, EsCAEA, Venta.get());
}

void TfrmMain::actVentasReImprimirEnLaComanderaExecute() {
  if (lblInfo) lblInfo->setText(QStringLiteral("Imprimiendo comanda"));
  try {
    ReImprimirPorPOSComandaVenta(ImpresoraPOSComanda, Venta ? Venta->NumeroMesaActual : 0);
  } catch (const std::exception& e) {
    if (lblInfo) lblInfo->clear();
    MensajeModal(QStringLiteral("Error"), MensajeDe(e), TTipoMensaje::Error);
    return;
  }
  if (lblInfo) lblInfo->clear();
}

void TfrmMain::ReImprimirPorPOSComandaVenta(const QString& Impresora, int Mesa) {
  ::ReImprimirPorPOSComandaVenta(Impresora, Mesa, sqlqyVentas, sqlqyVentasItems, Tablas.Productos, Tablas.Vendedores,
                                 Venta ? Venta->DomicilioClienteUnaVenta : QString());
}

void TfrmMain::ReImprimirPorPOSComanda(const QString& Impresora, int Mesa) {
  if (Venta) ::ReImprimirPorPOSComanda(Impresora, Mesa, *Venta);
}

void TfrmMain::ImprimirPorPOSVale(const QString& TipoComprobante, qint64 NumeroComprobante, const QString& Impresora) {
  if (Venta) ::ImprimirPorPOSVale(TipoComprobante, NumeroComprobante, Impresora, *Venta);
}

void TfrmMain::ReImprimirPorPOSTicket(const QString& Impresora, int Mesa) {
  if (Venta) ::ReImprimirPorPOSTicket(Impresora, Mesa, *Venta);
}

void TfrmMain::ReImprimirPorPOSTicketMesa(const QString& Impresora, int Mesa) {
  ::ReImprimirPorPOSTicketMesa(Impresora, Mesa, Tablas.Vendedores, Venta ? Venta->DomicilioClienteUnaVenta : QString());
}
