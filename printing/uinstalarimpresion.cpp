/*
 * Connects the checkout to the printing routines at run time, through an interface object and
 * stored callbacks. InstalarPrinting declares the coupon hooks and then runs InstalarImpresion,
 * which hands over a stateless forwarding object, replaces two steps in the checkout's step table
 * and sets the payment-coupon callback. Nothing prints here until the checkout calls one of them.
 */
#include "printing/uinstalarimpresion.h"

#include "checkout/ucobrarventa.h"
#include "checkout/uimpresioncobro.h"
#include "checkout/upasoscobro.h"
#include "platform/memtable.h"
#include "printing/ucomprobanteescpos.h"
#include "printing/ucomprobantetspl.h"
#include "printing/ucupones.h"
#include "printing/uticketcambio.h"
#include "settings/variables_configuracion.h"

namespace {

class TImpresionCobro : public IImpresionCobro {
public:
  // The leading :: matters in each of these overrides: without it the name would find the member
  // itself and the call would recurse without end.
  void ImprimirComprobanteESCPOS(const TArgumentosComprobanteESCPOS& A, const QString& Impresora) override {
    ::ImprimirComprobanteESCPOS(A, Impresora);
  }
  void ImprimirComprobanteTSPL(const TArgumentosComprobanteTSPL& A, const QString& Impresora) override {
    ::ImprimirComprobanteTSPL(A, Impresora);
  }
  void ImprimirVale(TDataSet* Renglones, const QString& TipoComprobante, qint64 NumeroComprobante,
                    const QString& Impresora, bool MostrarEstado, TDataSet* Vendedores) override {
    ::ImprimirVale(Renglones, TipoComprobante, NumeroComprobante, Impresora, MostrarEstado, Vendedores);
  }
  void ImprimirTicketDeCambio(TDataSet* Renglones, TDataSet* Clientes, TDataSet* Vendedores,
                              const QString& TipoComprobante, qint64 NumeroComprobante, bool EsCAEA,
                              const QString& Impresora, bool MostrarEstado) override {
    ::ImprimirTicketDeCambio(Renglones, Clientes, Vendedores, TipoComprobante, NumeroComprobante, EsCAEA, Impresora,
                             MostrarEstado);
  }
  void ImprimirCupon(const QString& Impresora) override { ::ImprimirCupon(Impresora); }
  void ImprimirCuponFavoritos(const QString& Impresora, TDataSet* Renglones) override {
    ::ImprimirCuponFavoritos(Impresora, Renglones);
  }
  void ImprimirCuponMercadoPago(const QString& IdPago, const QString& Impresora, IEtiquetaEstado* Etiqueta,
                                bool MostrarEstado) override {
    ::ImprimirCuponMercadoPago(IdPago, Impresora, Etiqueta, MostrarEstado);
  }
};

}  // namespace

void InstalarPrinting() {
  DeclararGanchosCupones();
  InstalarImpresion();
}

void InstalarImpresion() {
  InstalarImpresionCobro(std::make_shared<TImpresionCobro>());
  // The after-sale coupons of the charge, on the ticket printer, with the lines just documented.
  TPasosCobro pasos = PasosCobro();
  // The table from PasosCobro is copied, changed and installed again, so steps set elsewhere keep
  // their values. Impresora is not captured: it is the global setting, read when the coupon
  // prints, so a later change of printer takes effect.
  pasos.ImprimirCupon = [](TCobrarVenta&) { ::ImprimirCupon(Impresora); };
  pasos.ImprimirCuponFavoritos = [](TCobrarVenta& Cobro) {
    // A charge without a line set skips this coupon.
    if (Cobro.Renglones) ::ImprimirCuponFavoritos(Impresora, Cobro.Renglones);
  };
  InstalarPasosCobro(pasos);
  InstalarImprimirCuponMercadoPago([](const QString& Referencia, const QString& Impresora, IEtiquetaEstado* Etiqueta,
                                      bool MostrarEstado) {
    ::ImprimirCuponMercadoPago(Referencia, Impresora, Etiqueta, MostrarEstado);
  });
}
