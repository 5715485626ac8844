/*
 * Connects the checkout to the fiscal printing by registering functions: four steps of the charge
 * and one job for the print thread. The job checks its tables before using them, joins several
 * payment totals into one amount and returns the number left after the print.
 */
#include "fiscal/uinstalarimpresionfiscal.h"

#include "checkout/upasoscobro.h"
#include "checkout/uimprimirthread.h"
#include "fiscal/ucomprobantefiscal.h"
#include "fiscal/upasosfiscales.h"
#include "platform/dataset.h"
#include "platform/excepcion.h"

namespace {

qint64 ImprimirTrabajoHasar2G(TTrabajoImpresion& T) {
  if (!T.Productos || !T.Renglones || !T.Clientes || !T.Vendedores)
    throw Excepcion(QStringLiteral("No se puede imprimir comprobante: faltan los datos de la venta"));
  // Mercado Pago and cash travel as their own arguments and stay out of this sum: a card total of
  // 100 plus one TotalPagar entry of 25 gives 125.
  double otros = T.TotalFiserv + T.TotalTarjeta + T.TotalUnicobros + T.TotalPayway;
  for (double p : T.TotalPagar) otros += p;
  int numero = int(T.NumeroComprobante);
  // The job's flag is the host's open-document flag for this run: the engine reads it back.
  ImprimirComprobanteFiscalHasar2G(*T.Productos, *T.Renglones, *T.Clientes, *T.Vendedores, T.TipoComprobante,
                                   T.NotaDeCredito, T.EsCredito, otros, T.TotalMercadoPago, T.TotalEfectivoEntregado,
                                   T.Total, T.CashOut, numero, T.ComprobanteFiscalAbierto);
  return numero;
}

}  // namespace

void InstalarImpresionFiscal() {
  // Starts from what PasosCobro() returns and replaces four members, so any other step is handed
  // back unchanged.
  TPasosCobro pasos = PasosCobro();
  pasos.VerificarImpresoraFiscal = [](TCobrarVenta& M) { ::VerificarImpresoraFiscal(M); };
  pasos.VerificarImpresionManual = [](TCobrarVenta& M) { ::VerificarImpresionManual(M); };
  pasos.ImprimirFiscalSerial = [](TCobrarVenta& M) { ::ImprimirFiscalSerial(M); };
  pasos.ImprimirFiscalHTTP = [](TCobrarVenta& M) { ::ImprimirFiscalHTTP(M); };
  InstalarPasosCobro(pasos);
  InstalarImprimirComprobanteFiscalHasar2G(&ImprimirTrabajoHasar2G);
}

