/*
 * Keeps one factory per kind of payment window and runs the chosen window for the checkout,
 * turning its outcome into an optional reply where nullopt means no payment result. A single
 * shared set is held in Instaladas and the same object is given to the checkout, so windows
 * registered later reach it without a new installation.
 */
#include "payments/ui/uventanaspagos.h"

#include "data/globales.h"  // EscribirLog
#include "kit/MostrovaHeader.h"
#include "payments/ui/uconfirmarpago.h"
#include "settings/variables_configuracion.h"

#include <QApplication>
#include <memory>

TVentanasPagos::TVentanasPagos(TEjecutarVentana Ejecutar) : m_ejecutar(std::move(Ejecutar)) {}

void TVentanasPagos::Registrar(TVentanaProveedor Ventana, TFabricaConfirmarPago Fabrica) {
  // Erasing instead of storing an empty function keeps the count in Instalada truthful; calling an
  // empty std::function would throw.
  if (Fabrica) m_fabricas[Ventana] = std::move(Fabrica);
  else m_fabricas.erase(Ventana);
}

namespace {

// The Mercado Pago windows talk to its API: without its address there is nothing they could charge.
bool EsDeMercadoPago(TVentanaProveedor Ventana) {
  return Ventana == TVentanaProveedor::MercadoPagoQR || Ventana == TVentanaProveedor::MPPoint ||
         Ventana == TVentanaProveedor::MPPointPlus || Ventana == TVentanaProveedor::MPTransferencia;
}

}  // namespace

bool TVentanasPagos::Instalada(TVentanaProveedor Ventana) const {
  if (EsDeMercadoPago(Ventana) && UrlApiMercadoPago.trimmed().isEmpty()) return false;
  return m_fabricas.count(Ventana) > 0;
}

std::optional<TRespuestaVentanaProveedor> TVentanasPagos::Mostrar(TVentanaProveedor Ventana,
                                                                  const TPedidoVentanaProveedor& Pedido) {
  if (!Instalada(Ventana)) return std::nullopt;
  const auto fabrica = m_fabricas.find(Ventana);
  if (fabrica == m_fabricas.end()) return std::nullopt;
  // Declared outside the try so that the catch block and DetenerHilo can still use the window. It
  // is deleted here, even when it has a parent.
  std::unique_ptr<TfrmConfirmarPago> ventana(fabrica->second(QApplication::activeWindow()));
  if (!ventana) return std::nullopt;
  std::optional<TRespuestaVentanaProveedor> respuesta;
  try {
    ventana->AsignarPedido(Pedido);
    AplicarTemaFormulario(ventana.get());
    const int resultado = m_ejecutar ? m_ejecutar(*ventana) : EjecutarModal(*ventana);
    // Closing with mrOk is not enough: without Decidida the reply stays nullopt, as on a cancel.
    if (resultado == mrOk && ventana->Decidida()) {
      TRespuestaVentanaProveedor r;
      r.IdPago = ventana->IdPago;
      r.NombreTarjeta = ventana->NombreTarjeta;
      r.Resultado = ventana->Resultado;
      // Called last, so a window can add to or replace the three values copied above.
      ventana->CompletarRespuesta(r);
      respuesta = r;
    }
  } catch (const std::exception& e) {
    EscribirLog(ventana->Proveedor().Nombre() + QStringLiteral(": error en la ventana de pago: ") +
                QString::fromUtf8(e.what()));
    respuesta.reset();
  }
  // Reached after OK, cancel or a caught exception, and before the unique_ptr destroys the window.
  // A return added inside the try would skip it.
  ventana->DetenerHilo();
  return respuesta;
}

namespace {

std::shared_ptr<TVentanasPagos>& Instaladas() {
  static std::shared_ptr<TVentanasPagos> ventanas;
  return ventanas;
}

}  // namespace

void InstalarVentanasPagos(TEjecutarVentana Ejecutar) {
  auto nuevas = std::make_shared<TVentanasPagos>(std::move(Ejecutar));
  // The windows registered before keep their place.
  if (Instaladas())
    for (const auto& [ventana, fabrica] : Instaladas()->Fabricas()) nuevas->Registrar(ventana, fabrica);
  // Replaced only after the loop, which still reads the old set's factories.
  Instaladas() = nuevas;
  InstalarVentanasProveedor(nuevas);
}

void RegistrarVentanaPago(TVentanaProveedor Ventana, TFabricaConfirmarPago Fabrica) {
  // The empty runner makes Mostrar fall back to EjecutarModal. A later InstalarVentanasPagos with
  // its own runner keeps this registration.
  if (!Instaladas()) InstalarVentanasPagos({});
  Instaladas()->Registrar(Ventana, std::move(Fabrica));
}
