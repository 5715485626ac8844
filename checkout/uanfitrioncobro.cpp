// The defined results of the sale host while the main window does not override them, the
// installed payment capture and the later pieces' checkout steps.
#include "checkout/uanfitrioncobro.h"

#include "checkout/ucapturapago.h"
#include "checkout/upasoscobro.h"
#include "data/globales.h"

namespace {

TCapturaPago g_captura;
TPasosCobro g_pasos;

void Sin(const char* Operacion) {
  EscribirLog(QStringLiteral("Cobro: ") + QString::fromLatin1(Operacion) +
              QStringLiteral(" no está disponible en esta ventana; no se hace nada"));
}

}  // namespace

void IAnfitrionCobro::CargarCobro(TCobrarVenta&) { Sin("CargarCobro"); }
void IAnfitrionCobro::EnviarPedidoEnLAN() { Sin("EnviarPedidoEnLAN"); }
void IAnfitrionCobro::InicializarCliSiTef() { Sin("InicializarCliSiTef"); }
void IAnfitrionCobro::CrearPedidoGeneral(int, const QString&) { Sin("CrearPedidoGeneral"); }
void IAnfitrionCobro::CrearPedidoItemGeneralDesdeRenglones(TMemTable&) { Sin("CrearPedidoItemGeneralDesdeRenglones"); }
void IAnfitrionCobro::ImprimirReportesComprobante(TCobrarVenta&) { Sin("ImprimirReportesComprobante"); }
void IAnfitrionCobro::ProcesarPedidoDeCierre(TCobrarVenta&) { Sin("ProcesarPedidoDeCierre"); }
void IAnfitrionCobro::ImprimirComanda(TCobrarVenta&) { Sin("ImprimirComanda"); }
void IAnfitrionCobro::ModificarPedidoDeCierre(TCobrarVenta&) { Sin("ModificarPedidoDeCierre"); }
void IAnfitrionCobro::LimpiarMesaEnLAN(int) { Sin("LimpiarMesaEnLAN"); }
void IAnfitrionCobro::LimpiarForm() { Sin("LimpiarForm"); }
void IAnfitrionCobro::LimpiarVenta() { Sin("LimpiarVenta"); }

void InstalarCapturaPago(TCapturaPago Captura) { g_captura = std::move(Captura); }
TCapturaPago CapturaPago() { return g_captura; }

TPasosCobro PasosCobro() { return g_pasos; }
void InstalarPasosCobro(const TPasosCobro& Pasos) { g_pasos = Pasos; }
