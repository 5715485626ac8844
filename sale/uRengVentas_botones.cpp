// The sale line's own controls: adding quantity, the plus and minus buttons, the panel's
// data-changed handler, clicks, and the delete request.
#include "sale/uRengVentas.h"

#include "data/globales.h"
#include "platform/memtable.h"
#include "sale/uventaencurso.h"
#include "settings/udefaults.h"
#include "settings/variables_configuracion.h"

#include <QMetaObject>
#include <QPointer>

namespace {
bool SupervisorRequerido() { return HayOperadoresConCodigoSupervisor && !OperadorEsSupervisor; }
}  // namespace

bool TRengVentas::SumarCantidadSiCabe(Currency Paso) {
  if (NoPermitirVentasSinStock && !EsServicioODepartamento() &&
      m_venta.ObtenerStockDisponible(idProducto) - Paso < Currency())
    return false;
  const Currency anterior = m_quantity;
  m_quantity += Paso;
  if (SuperaMontoMaximoTicket()) {
    m_quantity = anterior;
    return false;
  }
  m_panel.ValorCantidad = m_quantity;
  return true;
}

void TRengVentas::IncQuantity(Currency Cantidad) {
  if (!SumarCantidadSiCabe(Cantidad)) return;
  OnChangeData();
  if (OnChangeQuantity) OnChangeQuantity(*this);
}

void TRengVentas::BotonMasClick() {
  if (!SumarCantidadSiCabe(Currency(1))) return;
  Refrescar();
  if (OnChangeQuantity) OnChangeQuantity(*this);
}

void TRengVentas::BotonMenosClick() {
  if (SupervisorRequerido()) return;
  if (!NegativeQuantity && m_quantity <= Currency(1)) return;
  const Currency anterior = m_quantity;
  // From 1 the step goes to -1 without stopping at 0.
  if (m_quantity == Currency(1)) m_quantity = Currency();
  m_quantity -= Currency(1);
  if (SuperaMontoMaximoTicket()) {
    m_quantity = anterior;
    return;
  }
  m_panel.ValorCantidad = m_quantity;
  Refrescar();
  if (OnChangeQuantity) OnChangeQuantity(*this);
}

void TRengVentas::DatosCambiadosEnPanel(bool EsCantidad) {
  if (EsCantidad && SupervisorRequerido() && !m_quantity.EsCero() && m_panel.ValorCantidad < m_quantity) {
    MensajeModal(QStringLiteral("Error"), QStringLiteral("No se puede setear una cantidad menor a la ya ingresada."),
                 TTipoMensaje::Error, TJuegoBotones::Ok);
    m_panel.ValorCantidad = m_quantity;
    AvisarRefresco();
  }
  if (m_actualizando) return;
  OnChangeData();
  if (LocalizarFila()) m_venta.SincronizarRenglonConPedido(*m_tabla);
  (void)SuperaMontoMaximoTicket();  // only for its message: the values typed stay
  // The focus goes back once the event is over; the line may be gone by then.
  QPointer<TVentaEnCurso> venta(&m_venta);
  const QString nombre = m_nombreComponente;
  QMetaObject::invokeMethod(
      &m_venta,
      [venta, nombre] {
        if (!venta) return;
        if (TRengVentas* r = venta->Renglon(nombre)) venta->Vista().RestaurarFocoRenglon(nombre, r->BasePanel());
      },
      Qt::QueuedConnection);
}

void TRengVentas::DobleClick() {
  if (OnDblClick) OnDblClick(*this);
}

void TRengVentas::ClickSeccion(TSeccionRenglon Seccion) {
  if (OnClickSeccion) OnClickSeccion(*this, Seccion);
}

void TRengVentas::Eliminar() { m_venta.EliminarRenglon(*this); }
