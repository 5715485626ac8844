// The table actions of the main window around the current table: the diners, the comments list,
// the split bill, turning the sale into a delivery order, the delivery board and the waiters'
// app pairing.
#include "orders/umesa_actual.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "orders/upedidos_estados.h"
#include "orders/upedidos_interno.h"
#include "orders/upedidos_venta.h"
#include "platform/excepcion.h"
#include "sale/uventaencurso.h"
#include "settings/variables_configuracion.h"

#include <QMutexLocker>

using pedidos_interno::CopiaTieneColumna;

namespace {

int Lineas(TMemTable& R) { return R.Active() ? R.RecordCount() : 0; }

// The working copy of a table's order; false (logged) when it cannot be read.
bool CargarPedidoDeMesa(int N, TMemTable& Copia) {
  try {
    pedidos_interno::CargarCopia(QStringLiteral("Select * From Pedidos where iMesa=") + QString::number(N), Copia);
    return true;
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Comensales: ") + MensajeDe(e));
    return false;
  }
}

// The typed count: "0", an empty or unreadable text and a negative number are no diners.
int LeerComensales(const QString& Texto) {
  bool ok = false;
  const int n = Texto.trimmed().toInt(&ok);
  return ok && n > 0 ? n : 0;
}

}  // namespace

// --- Diners ----------------------------------------------------------------------------------------------

void TMesaActual::actComensalesExecute() {
  const int n = Venta.NumeroMesaActual;
  if (n <= 0) return;
  TMemTable copia;
  if (!CargarPedidoDeMesa(n, copia)) return;
  (void)PedirComensales(n, copia);  // a cancel or a table without order changes nothing
}

bool TMesaActual::PedirComensales(int N, TMemTable& Copia) {
  // Only a table with an order row, on a database that keeps the diners.
  if (!CopiaTieneColumna(Copia, QStringLiteral("iComensales")) || Copia.IsEmpty() ||
      !Copia.Locate(QStringLiteral("iMesa"), N))
    return false;
  // The stored count is offered for the operator to change; a cancel leaves the table as it was.
  QString valor = QString::number(Copia.FieldByName(QStringLiteral("iComensales")).AsInteger());
  if (!Ventana().IngresarCodigoNumerico(QStringLiteral("Comensales"), QStringLiteral("Número de comensales"), valor)) return false;
  // The count belongs on the table's order, which must exist first.
  Pedidos.CrearPedidoDeMesa(N, kPedidoEstadoPendiente);
  // The count is written as a number (never the typed text), under the orders lock: the HTTP
  // routes write the same row.
  const int comensales = LeerComensales(valor);
  if (Copia.Locate(QStringLiteral("iMesa"), N)) {
    QMutexLocker candado(&CriticalSectionPedidos);
    QString error;
    if (!EjecutarQuery(QStringLiteral("Pedidos"),
                       QStringLiteral("Update Pedidos set iComensales=") + QString::number(comensales) +
                           QStringLiteral(" WHERE iMesa=") + QString::number(N),
                       error))
      EscribirLog(QStringLiteral("PedirComensales: ") + error);
  }
  // The sale and the screen take the new count; none shows as an empty field.
  Venta.CantidadComensales = comensales;
  Pedidos.Vista().MostrarComensales(comensales > 0 ? QString::number(comensales) : QString());
  return true;
}

// --- Comments ------------------------------------------------------------------------------------------

void TMesaActual::actComentariosExecute() { Ventana().AbrirComentarios(); }

// --- Split bill ----------------------------------------------------------------------------------------

void TMesaActual::actSepararCuentaExecute() {
  const int n = Venta.NumeroMesaActual;
  if (n <= 0) return;
  TMemTable copia;
  if (!CargarPedidoDeMesa(n, copia)) return;
  PedirComensalesParaSeparar(n, copia);
}

void TMesaActual::PedirComensalesParaSeparar(int N, TMemTable& Copia) {
  // Only a table with an order row, on a database that keeps the diners.
  if (!CopiaTieneColumna(Copia, QStringLiteral("iComensales")) || Copia.IsEmpty() ||
      !Copia.Locate(QStringLiteral("iMesa"), N))
    return;
  // Diners already counted split the bill at once.
  const int guardados = int(Copia.FieldByName(QStringLiteral("iComensales")).AsInteger());
  if (guardados > 1) {
    AbrirSepararCuenta(guardados, N);
    return;
  }
  // A cancelled count ends the action.
  if (!PedirComensales(N, Copia)) return;
  if (Venta.CantidadComensales < 2) {
    Informar(QString(), QString::fromUtf8(kMinimoComensalesSeparar));
    return;
  }
  AbrirSepararCuenta(Venta.CantidadComensales, N);
}

void TMesaActual::AbrirSepararCuenta(int Cuentas, int N) {
  Ventana().RegistrarVistaPantalla(QStringLiteral("separarcuenta"), QStringLiteral("Separar Cuenta"));
  (void)Ventana().AbrirSepararCuenta(N, Cuentas);
  Ventana().RegistrarVistaPantalla(QStringLiteral("main"), QStringLiteral("Main"));
  // The table again, with its new accounts.
  CambiarAMesa(N);
}

// --- Delivery ------------------------------------------------------------------------------------------

void TMesaActual::actMainHacerDeliveryExecute() {
  // An empty sale has nothing to deliver.
  if (Lineas(Venta.tblRenglones) == 0) {
    Informar(QStringLiteral("Información"), QStringLiteral("No se puede hacer delivery de una venta que no tiene items."));
    return;
  }
  // A delivery is not made a delivery twice.
  if (!Venta.idPedidoDelivery.isEmpty()) {
    Informar(QStringLiteral("Información"), QStringLiteral("Ya es un delivery"));
    return;
  }
  // The delivery and its comment are chosen first; a cancel changes nothing.
  QString idDelivery, comentario;
  if (!Ventana().SeleccionarDelivery(idDelivery, comentario)) return;
  // The periodic check stays off until the board opened below is closed; the direct run of
  // the kitchen orders below leaves it off too.
  Ventana().HabilitarComandera(false);
  m_comanderaSuspendida = true;
  struct TReanudar {
    TMesaActual& m;
    ~TReanudar() {
      m.m_comanderaSuspendida = false;
      m.Ventana().HabilitarComandera(true);
    }
  } reanudar{*this};
  // The delivery's order, with the sale's lines as its items.
  Pedidos.CrearPedidoDelivery(comentario, idDelivery, false, QString());
  Pedidos.CrearPedidoItemDeliveryDesdeRenglones();
  // Cleared with the table still open: a table's sale made a delivery leaves the table.
  Venta.idPedidoDelivery.clear();
  Ventana().LimpiarForm();
  (void)Ventana().LimpiarVenta(false);
  Venta.NumeroMesaActual = 0;
  MostrarCaptionMesa();
  // The kitchen hears of the new order now, not at the next tick.
  if (UsarImpresoraPOSComanda) {
    EscribirLog(QStringLiteral("Enviar a Imprimir Comandas de actualizar Mesa"));
    tmrComanderaTimer();
  }
  // The delivery board opens, so the operator sees the order just made.
  actListDeliveryExecute();
}

void TMesaActual::actListDeliveryExecute() {
  Ventana().ResaltarListaDelivery(false);
  Ventana().RegistrarVistaPantalla(QStringLiteral("delivery"), QStringLiteral("Delivery"));
  Ventana().AbrirDelivery();
  const int n = Venta.NumeroMesaActual;
  if (n >= 1) {
    // The board may have changed the table's order: the table on screen is loaded again (the
    // clearing runs with no table open, so the stored order stays).
    Pedidos.Vista().MostrarPanelRenglones(false);
    Venta.NumeroMesaActual = 0;
    (void)Ventana().LimpiarVenta(false);
    Pedidos.CargarRenglonesDesdePedidos(n, Venta.CuentaActual);
    Venta.NumeroMesaActual = n;
    Pedidos.Vista().MostrarPanelRenglones(true);
  }
  Ventana().RegistrarVistaPantalla(QStringLiteral("main"), QStringLiteral("Main"));
}

// --- Waiters' app pairing ------------------------------------------------------------------------------

void TMesaActual::actEmparejarAppMeserosExecute() {
  if (VersionParametros < 30) throw Excepcion(QString::fromUtf8(kErrorVersionEmparejamiento));
  Ventana().RegistrarVistaPantalla(QStringLiteral("emparejarappmeseros"), QStringLiteral("Emparejar App Tavolix"));
  struct TVolver {
    IVentanaMesas& v;
    ~TVolver() { v.RegistrarVistaPantalla(QStringLiteral("main"), QStringLiteral("Main")); }
  } volver{Ventana()};
  Ventana().AbrirEmparejarAppMeseros();
}
