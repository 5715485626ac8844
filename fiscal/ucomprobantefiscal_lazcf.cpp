// The document of a fiscal-printer point of sale on the main serial driver: an invoice with its
// customer block, a credit note, or a ticket for the generic final consumer where the brand's
// invoice cannot name one.
#include "fiscal/LazCF.h"
#include "fiscal/ucomprobantefiscal.h"
#include "fiscal/ucomprobantefiscal_comun.h"
#include "fiscal/ucomprobantefiscal_serie.h"

#include "data/globales.h"
#include "data/reloj.h"
#include "platform/dataset.h"
#include "platform/excepcion.h"
#include "settings/udatosempresa.h"
#include "settings/uimpresoras.h"
#include "settings/variables_configuracion.h"

namespace {

using M = TLazCFMarca;

// Chosen once in Documento, before the opening; each later switch must follow the same class,
// because the driver has separate calls to open, fill and close each kind.
enum class TClase { Factura, NotaCredito, Tique };

// Epson second generation, Bematech, Bixolon and Fiscat print the generic final consumer's
// invoice as an invoice; the other brands want a ticket for it.
bool FacturaAConsumidorFinal(M Marca) {
  return Marca == M::cfMarcaEpson2daGen || Marca == M::cfMarcaBematech || Marca == M::cfMarcaBixolon ||
         Marca == M::cfMarcaFiscat;
}

// Checks the sale, makes sure the driver is connected, then opens, prints the lines, adjustments
// and payments, and closes. The driver reports most failures through Error and ErrorText, so these
// are read after the steps that must not fail and turned into an exception.
void Documento(TLazCFComponente& d, TDataSet& Renglones, TDataSet& Cliente, TDataSet& Vendedores, TDataSet& Empresa,
               const QString& TipoComprobante, bool NotaCredito, bool CuentaCorriente, double MontoTarjeta,
               double MontoMercadoPago, double MontoEfectivo, double MontoTransferencia, double MontoCheque,
               double MontoQRBind, double MontoSuperPos, int& NumeroComprobante, bool& Impreso,
               double MontoCuentaCorriente) {
  d.LimpiarPuerto();
  QString sVendedor = LineaVendedor(Vendedores);
  const QString sRemito1;

  const QChar letra = ComprobarTipoComprobante(TipoComprobante);
  Impreso = false;
  // A credit note keeps its class to the end; just an invoice can still turn into a ticket below.
  TClase clase = NotaCredito ? TClase::NotaCredito : TClase::Factura;

  ComprobarCliente(Cliente);
  const int iCategoriaPOS = ComprobarCategoriaPuntoVenta(Empresa);
  int iCategoriaCliente = ComprobarCategoriaCliente(Cliente);
  QString Linea1;
  // The customer goes as category 1, and the legend takes the place of the seller's line. Linea1
  // is kept for the invoice's closing.
  if (ReceptorMonotributo(iCategoriaPOS, iCategoriaCliente)) {
    iCategoriaCliente = 1;
    Linea1 = rsfacturaamonotributo;
    sVendedor = rsreceptormonotributo;
  }

  // Comes after the Monotributo case so that its category 6 has the last word.
  if (EsConsumidorFinalGenerico(Cliente)) {
    iCategoriaCliente = 6;
    if (!NotaCredito && !FacturaAConsumidorFinal(d.Marca())) clase = TClase::Tique;
  }
  // Refuses while no document is open and the drawer is still shut, so it must stay ahead of both.
  if (clase == TClase::Tique) RechazarSinTique(d);

  const QString sCUIT = LeerTexto(Cliente, QStringLiteral("sCUIT"));
  QString sDocumento = sCUIT;
  // For category 6 the personal document is preferred and the CUIT fills in when it is blank. With
  // "  " in sDocumento the CUIT is sent; other categories send the CUIT at once.
  if (iCategoriaCliente == 6 && TieneCampo(Cliente, QStringLiteral("sDocumento"))) {
    sDocumento = LeerTexto(Cliente, QStringLiteral("sDocumento"));
    if (sDocumento.trimmed().isEmpty()) sDocumento = sCUIT;
  }
  sDocumento = sDocumento.trimmed();
  // Stays last because it overrides both earlier choices: the seller's line, even when it held the
  // Monotributo legend, and the trimmed document.
  if (ProtocoloImpresora == QLatin1String("FISCAT SERIAL")) {
    // This printer takes the personal document in the seller's field and the tax id as stored.
    sVendedor = LeerTexto(Cliente, QStringLiteral("sDocumento"));
    sDocumento = sCUIT;
  }

  // The drawer opens once the sale passed its checks: a refused document sends the printer nothing.
  if (AbrirCajonDeDinero) {
    try {
      d.AbrirCajon();
    } catch (...) {
      // A drawer that does not open never stops the sale's document.
    }
  }

  // A point of sale number above zero shows that the driver was already started, so Init runs when
  // it is still missing and later sales skip it.
  if (d.PtoVta() <= 0) {
    QString mensaje;
    if (!d.Init(mensaje)) {
      // The port is closed again after a failed Init. An error while closing is swallowed so that
      // the user gets Init's message, which tells the real cause.
      try {
        if (d.ComPort()) d.ComPort()->Cerrar();
      } catch (...) {
      }
      FallarComprobante(kNoSePuedeConectar + mensaje);
    }
  }

  const QString RazonSocial = LeerTexto(Cliente, QStringLiteral("sRazonSocial"));
  const QString Dato2 = QStringLiteral("Codigo:") + LeerTexto(Cliente, QStringLiteral("sCodCliente"));
  const QString Domicilio1 = LeerTexto(Cliente, QStringLiteral("sDomicilio"));
  const QString Domicilio2 = LeerTexto(Cliente, QStringLiteral("sLocalidad"));
  const char cLetra = char(letra.toLatin1());
  // Captures by reference, so it writes the values as they stand at the call, after every
  // replacement above.
  const auto logApertura = [&](const QString& Operacion) {
    EscribirLogTiempo(Operacion + QStringLiteral(" sLetra=") + letra + QStringLiteral(" iCategoriaCliente=") +
                      QString::number(iCategoriaCliente) + QStringLiteral(" iCategoriaPOS=") +
                      QString::number(iCategoriaPOS) + QStringLiteral(" RazonSocial=") + RazonSocial +
                      QStringLiteral(" Dato2=") + Dato2 + QStringLiteral(" sDocumento=") + sDocumento +
                      QStringLiteral(" Domicilio1=") + Domicilio1 + QStringLiteral(" Domicilio2=") + Domicilio2 +
                      QStringLiteral(" sVendedor=") + sVendedor + QStringLiteral(" sRemito1=") + sRemito1);
  };
  switch (clase) {
    case TClase::NotaCredito:
      logApertura(QStringLiteral("NC_Open"));
      NumeroComprobante = d.NC_Open(cLetra, iCategoriaCliente, iCategoriaPOS, RazonSocial, Dato2, sDocumento,
                                    Domicilio1, Domicilio2, sVendedor, sRemito1, QString());
      break;
    case TClase::Factura:
      logApertura(QStringLiteral("TF_Open"));
      NumeroComprobante = d.TF_Open(cLetra, iCategoriaCliente, iCategoriaPOS, RazonSocial, Dato2, sDocumento,
                                    Domicilio1, Domicilio2, sVendedor, sRemito1, QString());
      break;
    case TClase::Tique:
      EscribirLogTiempo(QStringLiteral("Tic_Open"));
      // The ticket's number is asked by the driver's letter, which stays NUL until a document
      // sets it: without this the sale would be stored under another series' counter.
      d.SetLetraComprobante(cLetra);
      try {
        NumeroComprobante = d.Tic_Open();
      } catch (...) {
        // A raise is turned into the driver's own error so that the check after the switch handles
        // all three classes. That check wants the flag and a text that is not blank, so both are
        // set.
        d.SetError(true);
        d.SetErrorText(QStringLiteral("No se puede Abrir ticket/Factura en Impresora Serial"));
      }
      break;
  }
  if (d.Error() && !d.ErrorText().trimmed().isEmpty()) FallarConDetalle(kErrorApertura, d.ErrorText(), true);

  TTotalesComprobante totales(letra);
  TResumenPromociones promociones;
  Renglones.First();
  // True from the opening on: a raise in the lines, payments or closing reaches the caller with
  // Impreso set and the number filled in.
  Impreso = true;
  while (!Renglones.Eof()) {
    const QString sNombre = LeerTexto(Renglones, QStringLiteral("sNombre"));
    if (sNombre.trimmed().isEmpty()) FallarComprobante(kProductoSinNombre);
    const TImportesRenglon r = ImportesRenglon(Renglones);
    const Currency cantidad = LeerMoneda(Renglones, QStringLiteral("rCantidad"));
    const double iva = LeerFlotante(Renglones, QStringLiteral("rPorcIVA"));
    const double dgr = LeerFlotante(Renglones, QStringLiteral("rPorcDGR"));
    // The three calls take similar values in different places and types. The credit note takes
    // doubles, the others Currency; the ticket has the VAT rate two places later and gets the
    // gross amount where the others get the reduction. Check each position when adding an
    // argument.
    switch (clase) {
      case TClase::NotaCredito:
        d.NC_Item(r.CodigoProducto, sNombre, cantidad.ADouble(), r.PrecioUnitario.ADouble(), r.ImpInterno.ADouble(),
                  iva, 0, dgr, r.Reduccion.ADouble(), QString(), QString(), QString(), false);
        break;
      case TClase::Factura:
        d.TF_ItemFactura(r.CodigoProducto, sNombre, cantidad, r.PrecioUnitario, r.ImpInterno, Currency::DesdeDouble(iva),
                         Currency(), Currency::DesdeDouble(dgr), r.Reduccion, QString(), QString(), QString(), false);
        break;
      case TClase::Tique:
        d.Tic_Item(r.CodigoProducto, sNombre, cantidad, r.PrecioUnitario, r.ImpInterno, Currency(), Currency(),
                   Currency::DesdeDouble(iva), Currency::DesdeDouble(dgr), r.Bruto, false);
        break;
    }
    // Read after every line, before the totals grow, so the message names the product that failed.
    if (d.Error()) FallarConDetalle(kErrorEnProducto + sNombre, d.ErrorText());
    totales.SumarRenglon(Renglones);
    SumarPromocionRenglon(promociones, Renglones, letra, 21);
    Renglones.Next();
    // Every brand but Fiscat gets a pause between lines.
    if (d.Marca() != M::cfMarcaFiscat) Pausar(100);
  }

  // Has to follow the loop, since the adjustments are built from the totals and promotions of all
  // lines.
  for (const TLineaAjuste& a : LineasAjuste(totales, promociones)) {
    // A promotion always counts as a discount; any other adjustment goes by its sign. An amount of
    // 50 is sent with true, and one of -50 with false and its sign kept.
    const bool esDescuento = a.Promocion || a.Monto > 0;
    switch (clase) {
      case TClase::NotaCredito: d.NC_Descuento(a.Descripcion, esDescuento, false, a.Monto); break;
      case TClase::Factura: d.TF_Descuento(a.Descripcion, esDescuento, false, a.Monto); break;
      case TClase::Tique: d.Tic_Descuento(a.Descripcion, esDescuento, false, a.Monto); break;
    }
    if (d.Error()) FallarConDetalle(kErrorEnPromocion + a.Descripcion, d.ErrorText());
  }

  if (totales.PercepcionDGR != 0) d.TF_PercepcionIIBB(QStringLiteral("PERCEPCION IIBB"), totales.PercepcionDGR);
  // Applies to a single configured domain: 0.8 percent of the net total, so a net of 10000 gives
  // 80.
  if (sDominio.toLower() == QLatin1String("tiendaorvella")) {
    Pausar(200);
    d.TF_PercepcionMunicipal(QStringLiteral("PERCEPCION MUNIC."), totales.TotalNeto.ADouble() * 0.008);
  }

  // A credit note sends no payments, which is why PagosComprobante gets a fixed false below.
  if (clase != TClase::NotaCredito) {
    const bool factura = clase == TClase::Factura;
    const auto pagar = [&](const QString& Etiqueta, double Monto) {
      if (factura)
        d.TF_Pago(Etiqueta, false, Monto);
      else
        d.Tic_Pago(Etiqueta, false, Monto);
      if (d.Error()) FallarConDetalle(kErrorEnMedioDePago, d.ErrorText());
    };
    // The card texts go before the payments and are skipped when the sale goes on account.
    // Tic_Texto serves the invoice as well as the ticket.
    if (!CuentaCorriente && MontoTarjeta > 0) {
      for (const QString& texto : TextosPagosTarjeta()) {
        d.Tic_Texto(texto);
        if (d.Error()) FallarConDetalle(kErrorEnMedioDePago, d.ErrorText());
      }
    }
    std::vector<std::pair<TMedioFiscal, double>> orden = {{TMedioFiscal::Tarjeta, MontoTarjeta},
                                                          {TMedioFiscal::Efectivo, MontoEfectivo},
                                                          {TMedioFiscal::MercadoPago, MontoMercadoPago}};
    // An invoice can carry four more payment media; a ticket is given the three above.
    if (factura) {
      orden.insert(orden.end(), {{TMedioFiscal::QRBind, MontoQRBind},
                                 {TMedioFiscal::SuperPos, MontoSuperPos},
                                 {TMedioFiscal::Transferencia, MontoTransferencia},
                                 {TMedioFiscal::Cheque, MontoCheque}});
    }
    for (const TPagoFiscal& p : PagosComprobante(false, CuentaCorriente, MontoCuentaCorriente, orden))
      pagar(p.Etiqueta, p.Monto);
  }

  switch (clase) {
    case TClase::Factura:
      EscribirLogTiempo(QStringLiteral("Tf_Close ") + Linea1);
      // The footer takes all three closing lines, so the Monotributo legend in Linea1 is printed
      // when there is no footer. The driver takes bytes, hence pie.Bytes and the conversion of
      // Linea1.
      if (LlevaPieTransparencia(TipoComprobante)) {
        const TPieTransparencia pie =
            PieTransparencia(totales.IVAContenido, totales.ImpuestosInternos, AnchoTiqueFiscal() - 2);
        d.Tf_Close(pie.Bytes[0], pie.Bytes[1], pie.Bytes[2]);
      } else {
        d.Tf_Close(ConvertirTextoImpresora(Linea1), {}, {});
      }
      break;
    case TClase::Tique:
      EscribirLogTiempo(QStringLiteral("Tic_Close"));
      d.Tic_Close({}, {}, {});
      break;
    case TClase::NotaCredito:
      EscribirLogTiempo(QStringLiteral("NC_Close"));
      d.NC_Close({}, {}, {});
      break;
  }
  // One check covers the three closings. At this point Impreso is already true, so a failed
  // closing still reports a document with a number.
  if (d.Error()) FallarConDetalle(kErrorAlCerrar, d.ErrorText(), true);

  if (PideSegundaCopia()) {
    try {
      d.ReImprimirComprobante(TipoComprobante, NumeroComprobante);
    } catch (...) {
      // The copy is a courtesy: the document is printed and numbered already.
    }
  }
}

}  // namespace

void ImprimirComprobanteFiscalLazCF(TDataSet& Renglones, TDataSet& Cliente, TDataSet& Vendedores, TDataSet& Empresa,
                                    const QString& TipoComprobante, bool NotaCredito, bool CuentaCorriente,
                                    double MontoTarjeta, double MontoMercadoPago, double MontoEfectivo,
                                    double MontoTransferencia, double MontoCheque, double MontoQRBind,
                                    double MontoSuperPos, int& NumeroComprobante, bool& Impreso,
                                    double MontoCuentaCorriente) {
  Impreso = false;
  TReservaImpresion reserva;
  // The cast gives null both when there is no driver and when the driver is of another type, so
  // one test covers the two cases.
  auto* d = dynamic_cast<TLazCFComponente*>(DriverImpresoraFiscal());
  if (!d) FallarComprobante(kNoSePuedeConectar + kSinDriverSerie);
  // The lambda captures by reference: what Documento wrote to NumeroComprobante and Impreso before
  // a raise is already in the caller's variables.
  ConFallosDelDriver([&] {
    Documento(*d, Renglones, Cliente, Vendedores, Empresa, TipoComprobante, NotaCredito, CuentaCorriente, MontoTarjeta,
              MontoMercadoPago, MontoEfectivo, MontoTransferencia, MontoCheque, MontoQRBind, MontoSuperPos,
              NumeroComprobante, Impreso, MontoCuentaCorriente);
  });
}
