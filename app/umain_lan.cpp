// The main window as a LAN client of the master terminal: its one order client and the thin
// commands the table switch, the bill request and the charge call (orders/uclientepedidoslan.h
// says what each send does and raises).
#include "app/umain.h"

#include "orders/uclientepedidoslan.h"
#include "orders/umesa_actual.h"
#include "orders/ui/uEmparejarAppMeseros.h"
#include "orders/ui/uinstalarasignarmesas.h"
#include "platform/excepcion.h"

TClientePedidosLAN& TfrmMain::ClienteLAN() {
  // Made on first use: the table routines it works over come with the window's pieces.
  if (!m_clienteLAN) {
    if (!Mesas) throw Excepcion(QString::fromUtf8(kErrorEnvioLANNoDisponible));
    m_clienteLAN = std::make_shared<TClientePedidosLAN>(*Mesas);
  }
  return *m_clienteLAN;
}

void TfrmMain::EnviarPedidoALAN() { ClienteLAN().EnviarPedidoALAN(); }

void TfrmMain::EnviarMesaALAN(int Mesa) { ClienteLAN().EnviarMesaALAN(Mesa); }

void TfrmMain::EnviarVentaMostradorALAN() { ClienteLAN().EnviarVentaMostradorALAN(); }

void TfrmMain::LimpiarMesaEnLAN(int Mesa) {
  if (Mesas) ClienteLAN().LimpiarMesaEnLAN(Mesa);
}

void InstalarVentanasLAN() {
  // The LAN client itself needs no window of its own: the main window makes it. The waiters'
  // app pairing works on the main window's own sellers.
  InstalarEmparejarAppMeseros([](QWidget* Padre) -> TMemTable* {
    auto* m = qobject_cast<TfrmMain*>(Padre);
    return m ? &m->Tablas.Vendedores : nullptr;
  });
  InstalarAsignarMesas();
}
