// A ticket without customer block on a serial driver: the ticket point of sale's document on the
// main printer, and the non-fiscal documents of a fiscal point of sale on the alternative one.
#include "fiscal/LazCF.h"
#include "fiscal/ucomprobantefiscal.h"
#include "fiscal/ucomprobantefiscal_comun.h"
#include "fiscal/ucomprobantefiscal_serie.h"

#include "data/globales_fiscal.h"
#include "data/reloj.h"
#include "platform/dataset.h"

#include <QCoreApplication>

// Decides by the brand alone, so Tique can call it before connecting or opening anything.
void RechazarSinTique(const TLazCFComponente& Impresora) {
  switch (Impresora.Marca()) {
    case TLazCFMarca::cfMarcaBixolon:
    case TLazCFMarca::cfMarcaOtros:
    case TLazCFMarca::cfMarcaLx: FallarComprobante(kTiqueNoImprimible);
    default: break;
  }
}

namespace {

// Sends the ticket in a fixed order: opening, items, adjustments, payments, closing. A reported
// error leaves by exception at the step where it happened, so the later steps are not sent.
void Tique(TDataSet& Renglones, const QString& TipoComprobante, bool CuentaCorriente, double MontoTarjeta,
           double MontoMercadoPago, double MontoEfectivo, double MontoQRBind, double MontoSuperPos,
           double MontoCuentaCorriente, TLazCFComponente& d, bool ProcesarMensajes) {
  // Lets the window react between slow steps, only if the caller asked for it. The events handled
  // here can run other code in the middle of the ticket; the print reservation is already held by
  // then.
  const auto bombear = [ProcesarMensajes] {
    if (ProcesarMensajes) QCoreApplication::processEvents();
  };
  RechazarSinTique(d);
  // A point of sale of zero or less makes the driver connect first; otherwise Init is skipped. The
  // text Init fills in is added to the refusal.
  if (d.PtoVta() <= 0) {
    QString mensaje;
    if (!d.Init(mensaje)) FallarComprobante(kNoSePuedeConectar + mensaje);
  }

  bombear();
  const char cLetra = LetraTique(TipoComprobante);
  // A type without a letter counts as a space for the totals and promotions, while the driver is
  // given the NUL itself.
  const QChar letra = QChar::fromLatin1(cLetra == '\0' ? ' ' : cLetra);
  d.SetEnc1(QStringLiteral("Fecha: ") + Ahora().toString(QStringLiteral("dd/MM/yy HH:mm:ss")));
  d.SetPtoVta(idPV);

  // The ticket's number is asked by the driver's letter, which stays NUL until a document sets it.
  d.SetLetraComprobante(cLetra);
  d.Tic_Open();
  if (d.Error()) FallarComprobante(kNoSePuedeImprimir);

  TTotalesComprobante totales(letra);
  TResumenPromociones promociones;
  for (Renglones.First(); !Renglones.Eof(); Renglones.Next()) {
    const QString sNombre = LeerTexto(Renglones, QStringLiteral("sNombre"));
    d.TF_Item(sNombre, false, LeerMoneda(Renglones, QStringLiteral("rCantidad")),
              LeerMoneda(Renglones, QStringLiteral("rPrecioU")), Currency(), Currency(),
              Currency::DesdeDouble(LeerFlotante(Renglones, QStringLiteral("rPorcIVA"))),
              Currency::DesdeDouble(LeerFlotante(Renglones, QStringLiteral("rPorcDGR"))));
    if (d.Error()) FallarComprobante(kErrorEnProducto + sNombre);
    // Promotions and totals grow only after the driver took the line without error. LineasAjuste
    // reads both once the loop ends, so every item must have passed through here first.
    SumarPromocionRenglon(promociones, Renglones, letra, 21);
    totales.SumarRenglon(Renglones);
    bombear();
  }

  const auto ajustar = [&d](const QString& Descripcion, bool EsDescuento, double Monto) {
    d.Tic_Descuento(Descripcion, EsDescuento, false, Monto);
    if (d.Error()) FallarConDetalle(kErrorEnPromocion + Descripcion, d.ErrorText());
  };
  // The sign picks the kind of line: 50 goes out as a discount, -50 as an addition, and the amount
  // keeps its sign in both cases. These lines and the payment medium's go before the payments.
  for (const TLineaAjuste& a : LineasAjuste(totales, promociones)) ajustar(a.Descripcion, a.Monto > 0, a.Monto);
  for (const TAjusteMedioPago& a : AjustesMedioPago()) ajustar(a.Descripcion, a.Monto > 0, a.Monto);

  // Pairs each amount with its medium, cash first. PagosComprobante turns this list, with the
  // account flag and amount, into the payment lines to print.
  const std::vector<std::pair<TMedioFiscal, double>> orden = {{TMedioFiscal::Efectivo, MontoEfectivo},
                                                              {TMedioFiscal::Tarjeta, MontoTarjeta},
                                                              {TMedioFiscal::MercadoPago, MontoMercadoPago},
                                                              {TMedioFiscal::QRBind, MontoQRBind},
                                                              {TMedioFiscal::SuperPos, MontoSuperPos}};
  for (const TPagoFiscal& p : PagosComprobante(false, CuentaCorriente, MontoCuentaCorriente, orden)) {
    d.Tic_Pago(p.Etiqueta, false, p.Monto);
    bombear();
    if (d.Error()) FallarComprobante(QStringLiteral("No se puede imprimir comprobante. Error en medio de pago"));
  }

  if (LlevaPieTransparencia(TipoComprobante)) {
    // The foot uses the taxes summed over the items, so it can be built only after the item loop.
    // Other document types close with three empty texts.
    const TPieTransparencia pie = PieTransparencia(totales.IVAContenido, totales.ImpuestosInternos, AnchoTiqueFiscal());
    d.Tic_Close(pie.Bytes[0], pie.Bytes[1], pie.Bytes[2]);
  } else {
    d.Tic_Close({}, {}, {});
  }
  bombear();
  // Last check of the ticket: returning normally means no checked step reported an error.
  if (d.Error()) FallarComprobante(QStringLiteral("No se puede imprimir comprobante. Error al cerrar comprobante."));
}

}  // namespace

void ImprimirTiqueFiscalLazCF(TDataSet& Renglones, const QString& TipoComprobante, bool CuentaCorriente,
                              double MontoTarjeta, double MontoMercadoPago, double MontoEfectivo, double MontoQRBind,
                              double MontoSuperPos, double MontoCuentaCorriente, int NumeroComprobante,
                              TLazCFComponente& Impresora, bool ProcesarMensajes) {
  (void)NumeroComprobante;  // the caller's number is handed to the driver before the call
  // Declared outside the lambda, so it covers the whole document and is destroyed on return and on
  // failure alike.
  TReservaImpresion reserva;
  ConFallosDelDriver([&] {
    Tique(Renglones, TipoComprobante, CuentaCorriente, MontoTarjeta, MontoMercadoPago, MontoEfectivo, MontoQRBind,
          MontoSuperPos, MontoCuentaCorriente, Impresora, ProcesarMensajes);
  });
}
