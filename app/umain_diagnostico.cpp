// The main window's half of the diagnosis: the $1 test invoice and its credit note, charged
// through the window's own charge in test mode (the engine then skips the payment window).
#include "app/umain.h"
#include "app/umain_venta.h"
#include "app/uprincipal_cobro.h"

#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_cobro.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "sale/uRengVentas.h"
#include "sale/umostradorventa.h"
#include "sale/uventaencurso.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>

namespace {

// What the test changes, put back however it ends.
class TEstadoPrueba {
public:
  TEstadoPrueba() : m_noPermitirVentasSinStock(NoPermitirVentasSinStock) {}
  ~TEstadoPrueba() {
    NoPermitirVentasSinStock = m_noPermitirVentasSinStock;
    CobroDePrueba = false;
    TipoOperacion = 0;
  }
  TEstadoPrueba(const TEstadoPrueba&) = delete;
  TEstadoPrueba& operator=(const TEstadoPrueba&) = delete;

private:
  bool m_noPermitirVentasSinStock;
};

void Repintar() { QCoreApplication::processEvents(); }

}  // namespace

bool TfrmMain::EmitirComprobanteDePrueba(bool NotaDeCredito) {
  const QString que = NotaDeCredito ? QStringLiteral("la nota de crédito") : QStringLiteral("la factura");
  if (!Venta || !Mostrador || !PrincipalCobro) {
    EscribirLog(QStringLiteral("Diagnóstico: la ventana principal no tiene venta para emitir ") + que);
    return false;
  }
  // The test charges the whole sale on screen: an operator's sale in progress is not its to charge.
  if (!Venta->Renglones().empty() || Venta->NumeroMesaActual != 0 || !Venta->idPedidoDelivery.isEmpty() ||
      Venta->ProcesoEnCurso) {
    EscribirLog(QStringLiteral("Diagnóstico: hay una venta en curso; no se emite ") + que);
    return false;
  }
  bool exito = false;
  bool agregado = false;
  {
    TEstadoPrueba estado;
    try {
      NoPermitirVentasSinStock = false;
      TMemTable& productos = Venta->Productos;
      if (productos.IsEmpty()) {
        EscribirLog(QStringLiteral("Diagnóstico: no hay productos para emitir ") + que);
        return false;
      }
      productos.First();
      TipoOperacion = NotaDeCredito ? 1 : 0;
      TRengVentas* renglon = Mostrador->AgregarProducto(false);
      Repintar();
      if (!renglon) {
        EscribirLog(QStringLiteral("Diagnóstico: no se pudo agregar el producto a ") + que);
        return false;
      }
      agregado = true;
      renglon->SetQuantity(Currency(1));
      Repintar();
      renglon->SetPrice(Currency(1));
      Repintar();
      CobroDePrueba = true;
      CobroDePruebaExitoso = false;
      Venta->CalcularTotales();
      // actMainGrabarExecute's charge; the engine reports a test charge that got to its end as a
      // success even when the document could not be stored, so the stored document counts too.
      const bool guardado = PrincipalCobro->Cobrar();
      exito = guardado && CobroDePruebaExitoso;
    } catch (const std::exception& e) {
      EscribirLogError(QStringLiteral("Diagnóstico: error al emitir ") + que + QStringLiteral(": ") + MensajeDe(e));
    } catch (...) {
      EscribirLogError(QStringLiteral("Diagnóstico: error al emitir ") + que);
    }
  }
  // A charge that did not close leaves the test line on screen: it goes, so the operator's next
  // sale does not start with it.
  if (agregado && !Venta->Renglones().empty() && !Venta->ProcesoEnCurso && Enlaces.LimpiarVenta) {
    try {
      Enlaces.LimpiarVenta(*this);
    } catch (const std::exception& e) {
      EscribirLogError(QStringLiteral("Diagnóstico: error al limpiar la venta de prueba: ") + MensajeDe(e));
    }
  }
  Repintar();
  return exito;
}
