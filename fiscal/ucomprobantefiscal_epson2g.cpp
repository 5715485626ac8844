// The document of a sale on a second-generation Epson printer over HTTP: a ticket invoice A, B, C
// or M, or a credit note, always with its customer block (this printer has no plain ticket for the
// generic final consumer), numbered by asking the printer once it is closed.
#include "fiscal/ucomprobantefiscal_epson2g.h"

#include "fiscal/impresorafiscaltm900.h"
#include "fiscal/ucomprobantefiscal.h"
#include "fiscal/ucomprobantefiscal_comun.h"
#include "fiscal/uprecios.h"

#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "data/reloj.h"
#include "platform/dataset.h"
#include "settings/udatosempresa.h"
#include "settings/uimpresoras.h"
#include "settings/variables_configuracion.h"

QString TextoErrorAperturaEpson2G(const QString& TextoError) {
  if (!TextoError.contains(QLatin1String("Campo no opcional"))) return TextoError;
  return TextoError + QStringLiteral(". Revise si esta cargado el CUIT, Domicilio y Localidad en el cliente.");
}

namespace {

// What is settled about the document before anything is sent to the printer.
struct TEncabezadoEpson {
  QChar Letra;
  int CondicionIVA = 0;  // sent with every line and adjustment: 7 for A, B and M, 0 for C
  QString Responsabilidad;
  QString TipoDocumento;  // "T" a CUIT, "D" a personal document
  QString NumeroDocumento;
  QString Vendedor;
  QString LeyendaCierre;
};

TEncabezadoEpson Encabezado(TDataSet& Cliente, TDataSet& Vendedores, TDataSet& Empresa,
                            const QString& TipoComprobante) {
  TEncabezadoEpson e;
  e.Vendedor = LineaVendedor(Vendedores);
  e.Letra = ComprobarTipoComprobante(TipoComprobante);
  e.CondicionIVA = e.Letra == QChar('C') ? 0 : 7;
  ComprobarCliente(Cliente);
  const int categoriaPuntoVenta = ComprobarCategoriaPuntoVenta(Empresa);
  int categoriaCliente = ComprobarCategoriaCliente(Cliente);
  if (ReceptorMonotributo(categoriaPuntoVenta, categoriaCliente)) {
    categoriaCliente = 1;
    e.LeyendaCierre = rsfacturaamonotributo;
    e.Vendedor = rsreceptormonotributo;
  }
  // The generic final consumer is category 6 already, and still gets a ticket invoice.
  e.Responsabilidad = CategoriaIVA(categoriaCliente).LetraEpson2G;
  const QString documento = LeerTexto(Cliente, QStringLiteral("sDocumento")).trimmed();
  if (categoriaCliente == 6 && TieneCampo(Cliente, QStringLiteral("sDocumento")) && !documento.isEmpty()) {
    e.TipoDocumento = QStringLiteral("D");
    e.NumeroDocumento = documento;
  } else {
    e.TipoDocumento = QStringLiteral("T");
    e.NumeroDocumento = QString::number(CUITANumero(LeerTexto(Cliente, QStringLiteral("sCUIT"))));
  }
  return e;
}

void AbrirCajonEpson() {
  // Its own driver instance: the printer's failure flag is never reset, so a drawer that does not
  // open would otherwise stop the document it was meant to stay out of.
  try {
    TImpresoraFiscalTM900 cajon;
    QString r;
    cajon.AbrirCajon(r);
  } catch (...) {}
}

void Documento(TImpresoraFiscalTM900& epson, const TEncabezadoEpson& e, TDataSet& Renglones, TDataSet& Cliente,
               bool NotaCredito, bool CuentaCorriente, const std::vector<std::pair<TMedioFiscal, double>>& Medios,
               double MontoCuentaCorriente, const QString& TipoComprobante, const QString& ComprobanteAsociado,
               int& NumeroComprobante, bool& Impreso) {
  QString r;
  const QString nombre = LeerTexto(Cliente, QStringLiteral("sRazonSocial"));
  const QString codigo = QStringLiteral("Codigo:") + LeerTexto(Cliente, QStringLiteral("sCodCliente"));
  const QString domicilio = LeerTexto(Cliente, QStringLiteral("sDomicilio"));
  const QString localidad = LeerTexto(Cliente, QStringLiteral("sLocalidad"));
  if (NotaCredito) {
    EscribirLogTiempo(QStringLiteral("AbrirTiqueNC"));
    epson.NotaCreditoAbrir(nombre, codigo, domicilio, localidad, e.Vendedor, e.TipoDocumento, e.NumeroDocumento,
                           e.Responsabilidad, {}, {}, {}, ComprobanteAsociado, r);
  } else {
    EscribirLogTiempo(QStringLiteral("AbrirTiqueFactura"));
    epson.FacturaAbrir(nombre, codigo, domicilio, localidad, e.Vendedor, e.TipoDocumento, e.NumeroDocumento,
                       e.Responsabilidad, {}, {}, {}, {}, r);
  }
  if (epson.HayError && !epson.TextoError.trimmed().isEmpty())
    FallarConDetalle(kErrorApertura, TextoErrorAperturaEpson2G(epson.TextoError), true);

  TTotalesComprobante totales(e.Letra);
  TResumenPromociones promociones;
  const bool sinImpuestos = e.Letra == QChar('A') || e.Letra == QChar('B');
  const TLazCF* serie = DriverImpresoraFiscal();
  const bool pausar = !serie || serie->Marca() != TLazCFMarca::cfMarcaFiscat;
  Renglones.First();
  Impreso = true;
  while (!Renglones.Eof()) {
    const QString sNombre = LeerTexto(Renglones, QStringLiteral("sNombre"));
    if (sNombre.trimmed().isEmpty()) FallarComprobante(kProductoSinNombre);
    const TImportesRenglon importes = ImportesRenglon(Renglones);
    const Currency cantidad = LeerMoneda(Renglones, QStringLiteral("rCantidad"));
    const double iva = LeerFlotante(Renglones, QStringLiteral("rPorcIVA"));
    const double dgr = LeerFlotante(Renglones, QStringLiteral("rPorcDGR"));
    Currency precio = importes.PrecioUnitario;
    // A and B lines go net: the printer adds the VAT and the provincial rate itself, and takes
    // the internal tax apart.
    if (sinImpuestos)
      precio = Currency::DesdeDouble(PrecioSinImpuestos((precio - importes.ImpInterno).ADouble(), iva, dgr));
    const QString codigoProducto = importes.CodigoProducto.left(13);
    if (NotaCredito)
      epson.NotaCreditoItem({}, {}, {}, {}, sNombre, cantidad, precio, iva, importes.ImpInterno, dgr, 1, codigoProducto,
                            LeerTexto(Renglones, QStringLiteral("sCodProducto")), 0, e.CondicionIVA, r);
    else
      epson.FacturaItem({}, {}, {}, {}, sNombre, cantidad, precio, iva, importes.ImpInterno, dgr, 1, codigoProducto,
                        codigoProducto, 0, e.CondicionIVA, r);
    if (epson.HayError) FallarConDetalle(kErrorEnProducto + sNombre, epson.TextoError);
    SumarPromocionRenglon(promociones, Renglones, e.Letra, iva);
    totales.SumarRenglon(Renglones);
    Renglones.Next();
    if (pausar) Pausar(100);
  }

  // The general discount first, then the promotions; each is checked as it goes, so the message
  // names the line the printer refused.
  for (const TLineaAjuste& a : LineasAjuste(totales, promociones)) {
    const Currency monto = Currency::DesdeDouble(a.Monto);
    if (NotaCredito) epson.NotaCreditoDescuento(a.Descripcion, monto, a.Alicuota, 0, e.CondicionIVA, r);
    else epson.FacturaDescuento(a.Descripcion, monto, a.Alicuota, 0, e.CondicionIVA, r);
    if (epson.HayError) FallarConDetalle(kErrorEnPromocion + a.Descripcion, epson.TextoError);
  }

  // This printer takes no perception line; the shop that needs its printer to settle where the
  // serial routine prints them keeps the pause.
  if (totales.PercepcionDGR != 0 && sDominio.toLower() == QLatin1String("tiendaorvella")) Pausar(200);

  for (const TPagoFiscal& p : PagosComprobante(NotaCredito, CuentaCorriente, MontoCuentaCorriente, Medios)) {
    epson.FacturaPago(p.Etiqueta, {}, 1, {}, {}, DatosMedioFiscal(p.Medio).CodigoEpson2G,
                      Currency::DesdeDouble(p.Monto), r);
    if (epson.HayError) FallarConDetalle(kErrorEnMedioDePago, epson.TextoError);
  }

  const QString letra(e.Letra);
  if (NotaCredito) {
    EscribirLogTiempo(QStringLiteral("NC_Close"));
    epson.NotaCreditoCerrar(0, {}, 0, {}, 0, {}, {}, r);
  } else {
    EscribirLogTiempo(QStringLiteral("Tf_Close ") + e.LeyendaCierre);
    if (LlevaPieTransparencia(TipoComprobante)) {
      const TPieTransparencia pie =
          PieTransparencia(totales.IVAContenido, totales.ImpuestosInternos, AnchoTiqueFiscal() - 2);
      epson.FacturaCerrar(1, pie.Textos[0], 2, pie.Textos[1], 3, pie.Textos[2], r);
    } else {
      epson.FacturaCerrar(1, e.LeyendaCierre, 0, {}, 0, {}, r);
    }
  }
  // A refused closing leaves the document open: asking its number would only hide why.
  if (!epson.HayError) {
    epson.ConsultarUltimoComprobante(letra, NotaCredito, !NotaCredito, r);
    if (!epson.HayError) NumeroComprobante = epson.UltimoNumero;
  }
  if (epson.HayError) FallarConDetalle(kErrorAlCerrar, epson.TextoError, true);
}

}  // namespace

void ImprimirComprobanteFiscalEpson2G(TDataSet& Renglones, TDataSet& Cliente, TDataSet& Vendedores, TDataSet& Empresa,
                                      const QString& TipoComprobante, bool NotaCredito, bool CuentaCorriente,
                                      double MontoTarjeta, double MontoMercadoPago, double MontoEfectivo,
                                      double MontoTransferencia, double MontoCheque, double MontoQRBind,
                                      double MontoSuperPos, const QString& ComprobanteAsociado, int& NumeroComprobante,
                                      bool& Impreso, double MontoCuentaCorriente) {
  Impreso = false;
  TReservaImpresion reserva;
  EstablecerDireccionImpresora(IPImpresora);
  // Everything that can refuse the document without the printer is settled first, so a refused
  // document neither opens the drawer nor sends the printer a word.
  const TEncabezadoEpson e = Encabezado(Cliente, Vendedores, Empresa, TipoComprobante);
  if (AbrirCajonDeDinero) AbrirCajonEpson();

  const std::vector<std::pair<TMedioFiscal, double>> medios = {{TMedioFiscal::Tarjeta, MontoTarjeta},
                                                               {TMedioFiscal::Efectivo, MontoEfectivo},
                                                               {TMedioFiscal::MercadoPago, MontoMercadoPago},
                                                               {TMedioFiscal::QRBind, MontoQRBind},
                                                               {TMedioFiscal::SuperPos, MontoSuperPos},
                                                               {TMedioFiscal::Transferencia, MontoTransferencia},
                                                               {TMedioFiscal::Cheque, MontoCheque}};
  TImpresoraFiscalTM900 epson;
  try {
    Documento(epson, e, Renglones, Cliente, NotaCredito, CuentaCorriente, medios, MontoCuentaCorriente, TipoComprobante,
              ComprobanteAsociado, NumeroComprobante, Impreso);
  } catch (...) {
    // Whatever failed, the printer must not be left holding a half document: the next sale could
    // not open its own. A cancel that fails too (the printer gone) changes nothing of the message.
    try {
      QString r;
      if (NotaCredito) epson.NotaCreditoCancelar(r);
      else epson.FacturaCancelar(r);
    } catch (...) {}
    throw;
  }
}
