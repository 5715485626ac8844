// The defined results of the sale host while the main window does not override them, the
// installed payment capture and the later pieces' checkout steps.
#include "checkout/uanfitrioncobro.h"
#include "checkout/uinstalar_checkout.h"

#include "checkout/ucapturapago.h"
#include "checkout/upasoscobro.h"
#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "settings/uproveedorespago.h"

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
bool IAnfitrionCobro::HayCliSiTef() const { return ConectorCliSiTef() != nullptr; }

void InstalarCapturaPago(TCapturaPago Captura) { g_captura = std::move(Captura); }
TCapturaPago CapturaPago() { return g_captura; }

TPasosCobro PasosCobro() { return g_pasos; }
void InstalarPasosCobro(const TPasosCobro& Pasos) { g_pasos = Pasos; }

namespace {
// Every step but the e-invoice test is a piece of another subsystem the charge is not whole
// without; the test has a rule of its own while empty.
template <class F>
bool DeclararPaso(const char* Nombre, TNecesidadGancho Necesidad, F TPasosCobro::*Paso) {
  return DeclararMiembroGancho(QStringLiteral("PasosCobro"), Nombre, Necesidad, g_pasos, Paso);
}
constexpr auto R = TNecesidadGancho::Requerido;
constexpr auto O = TNecesidadGancho::Opcional;
}  // namespace

void DeclararGanchosAnfitrionCobro() {
  // The payment window's capture, which the checkout's windows install at start-up.
  DeclararGancho(QStringLiteral("CapturaPago"), R, [] { return static_cast<bool>(g_captura); });
  DeclararPaso("VerificarErrorLimiteDeCredito", R, &TPasosCobro::VerificarErrorLimiteDeCredito);
  DeclararPaso("GuardarPuntosFidelizacion", R, &TPasosCobro::GuardarPuntosFidelizacion);
  DeclararPaso("InformarVentaCentroComercial", R, &TPasosCobro::InformarVentaCentroComercial);
  DeclararPaso("VerificarImpresoraFiscal", R, &TPasosCobro::VerificarImpresoraFiscal);
  DeclararPaso("VerificarImpresionManual", R, &TPasosCobro::VerificarImpresionManual);
  DeclararPaso("ImprimirFiscalSerial", R, &TPasosCobro::ImprimirFiscalSerial);
  DeclararPaso("ImprimirFiscalHTTP", R, &TPasosCobro::ImprimirFiscalHTTP);
  DeclararPaso("EsFacturaElectronica", O, &TPasosCobro::EsFacturaElectronica);
  DeclararPaso("VerificarYHacerFacturaElectronica", R, &TPasosCobro::VerificarYHacerFacturaElectronica);
  DeclararPaso("ImprimirCupon", R, &TPasosCobro::ImprimirCupon);
  DeclararPaso("ImprimirCuponFavoritos", R, &TPasosCobro::ImprimirCuponFavoritos);
}
