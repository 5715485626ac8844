/*
 * Declares the hooks of five units first, then installs the sale's hooks with
 * InstalarGanchosCobro.
 */
#include "checkout/uinstalar_checkout.h"

#include "checkout/ucobrarventa.h"

void InstalarCheckout() {
  DeclararGanchosAnfitrionCobro();
  DeclararGanchosCobrarVenta();
  DeclararGanchosImpresionCobro();
  DeclararGanchosImprimirThread();
  DeclararGanchosVentanasProveedor();
  InstalarGanchosCobro();
}
