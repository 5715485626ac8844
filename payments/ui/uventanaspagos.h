#pragma once
// The payment providers' wait windows as the checkout reaches them (checkout/uventanasproveedor.h).
// Each provider's work registers the window of its kind; a kind with no window registered is not
// installed, so its medium stays out of the payment window's list; so are the four Mercado Pago
// kinds while UrlApiMercadoPago is empty. Main thread only.

#include "checkout/uventanasproveedor.h"
#include "kit/uventanas.h"

#include <QWidget>
#include <functional>
#include <map>

class TfrmConfirmarPago;

// The modal runner the windows run through (the program's EjecutarModal; tests answer it).
using TEjecutarVentana = TEjecutorModal;
// A new wait window of one kind, owned by Padre.
using TFabricaConfirmarPago = std::function<TfrmConfirmarPago*(QWidget* Padre)>;

class TVentanasPagos : public IVentanasProveedor {
public:
  explicit TVentanasPagos(TEjecutarVentana Ejecutar = {});

  // The window of a kind (an empty factory removes it).
  void Registrar(TVentanaProveedor Ventana, TFabricaConfirmarPago Fabrica);

  const std::map<TVentanaProveedor, TFabricaConfirmarPago>& Fabricas() const { return m_fabricas; }

  bool Instalada(TVentanaProveedor Ventana) const override;
  // Creates the window, gives it the request, themes it, runs it modally, stops its worker and
  // frees it. On OK: IdPago, NombreTarjeta and Resultado.
  std::optional<TRespuestaVentanaProveedor> Mostrar(TVentanaProveedor Ventana,
                                                    const TPedidoVentanaProveedor& Pedido) override;

private:
  TEjecutarVentana m_ejecutar;
  std::map<TVentanaProveedor, TFabricaConfirmarPago> m_fabricas;
};

// Installs the program's wait windows as the checkout's factory, run through Ejecutar (empty: the
// kit's EjecutarModal). The windows registered so far and later (RegistrarVentanaPago) are the
// ones offered.
void InstalarVentanasPagos(TEjecutarVentana Ejecutar);
// Registers a provider's window in the installed set (installing it first when needed).
void RegistrarVentanaPago(TVentanaProveedor Ventana, TFabricaConfirmarPago Fabrica);
