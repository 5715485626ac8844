// The fiscal document of a sale on a second-generation Hasar printer, spoken to in JSON over HTTP.
// The printer keeps no state of ours between commands except the open document, so each command's
// answer is read before the next one goes, and a document left open by an earlier failure is
// cancelled before anything else is sent.
#include "fiscal/ucomprobantefiscal_hasar2g.h"
#include "fiscal/ucomprobantefiscal.h"
#include "fiscal/ucomprobantefiscal_comun.h"

#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_sistema.h"
#include "data/globales_textos.h"
#include "fiscal/ImpresoraFiscalComponent.h"
#include "platform/dataset.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "printing/uimpresion.h"
#include "settings/variables_configuracion.h"

#include <QtGlobal>

#include <cmath>

// --- Reading the printer's answers ------------------------------------------------------------------

bool RespuestaHasarBuena(const TJsonValor& Respuesta, const TComandoHasar& Comando) {
  // The order matters: the fiscal and condition accessors read inside the command's member, so
  // they are called once EsRespuesta has found it. A missing answer therefore counts as a failed
  // command, never as one without errors.
  return Comando.EsRespuesta(Respuesta) && Comando.Condicion(Respuesta).Normal &&
         !Comando.Fiscal(Respuesta).Contiene(TEstadoFiscal::efErrorEjecucion);
}

// Tests the same three things as RespuestaHasarBuena, so an empty result means a good answer.
// AbrirDocumentoHasar relies on this and uses the text itself as its test; a new condition in one
// function must go into the other too.
QString DetalleRespuestaHasar(const TJsonValor& Respuesta, const TComandoHasar& Comando) {
  if (!Comando.EsRespuesta(Respuesta)) return QStringLiteral(" No hay respuesta de la impresora.");
  QString detalle;
  const TCondicionImpresora condicion = Comando.Condicion(Respuesta);
  // The fixed words are added even when the condition brings no texts, so a printer out of normal
  // condition can never give an empty detail and pass for a good answer.
  if (!condicion.Normal)
    detalle += QStringLiteral(" Impresora: ") + DescribirCondicionImpresora(condicion).join(QStringLiteral(", ")) +
               QLatin1Char('.');
  if (Comando.Fiscal(Respuesta).Contiene(TEstadoFiscal::efErrorEjecucion))
    detalle += QStringLiteral(" Error de ejecución.");
  return detalle;
}

// The members are filled by position: presence test, fiscal state, printer condition. The last two
// return different types, so swapping them does not compile, but an accessor of another command
// would compile and read the wrong member.
const TComandoHasar kHasarCargarDatosCliente{EsRespuestaCargarDatosCliente, EstadoFiscalCargarDatosCliente,
                                             CondicionImpresoraCargarDatosCliente};
const TComandoHasar kHasarAbrirDocumento{EsRespuestaAbrirDocumento, EstadoFiscalAbrirDocumento,
                                         CondicionImpresoraAbrirDocumento};
const TComandoHasar kHasarImprimirItem{EsRespuestaImprimirItem, EstadoFiscalImprimirItem,
                                       CondicionImpresoraImprimirItem};
const TComandoHasar kHasarImprimirDescuentoItem{EsRespuestaImprimirDescuentoItem, EstadoFiscalImprimirDescuentoItem,
                                                CondicionImpresoraImprimirDescuentoItem};
const TComandoHasar kHasarImprimirPago{EsRespuestaImprimirPago, EstadoFiscalImprimirPago,
                                       CondicionImpresoraImprimirPago};
const TComandoHasar kHasarCerrarDocumento{EsRespuestaCerrarDocumento, EstadoFiscalCerrarDocumento,
                                          CondicionImpresoraCerrarDocumento};

void ComprobarEstadoHasar() {
  const TJsonDocumento r = TImpresoraFiscal::ConsultarEstado();
  // A printer that does not answer is found out by the opening, which says so.
  if (EsRespuestaConsultarEstado(r) && !CondicionImpresoraConsultarEstado(r).Normal)
    FallarComprobante(QStringLiteral("Hay conexión con la impresora fiscal. Pero hay un error: ") +
                      DescribirCondicionImpresora(CondicionImpresoraConsultarEstado(r)).join(QStringLiteral(", ")));
}

// The number is read from the opening's own answer, and after the check, because an answer without
// the member has no number to give. FallarComprobante has to raise here: nothing else keeps a
// refused opening from returning a number.
int AbrirDocumentoHasar(TTiposComprobante Codigo) {
  const TJsonDocumento r = TImpresoraFiscal::AbrirDocumento(Codigo);
  const QString detalle = DetalleRespuestaHasar(r, kHasarAbrirDocumento);
  if (!detalle.isEmpty())
    FallarComprobante(QStringLiteral("No se pudo abrir el documento \"") + PalabraFiscal(Codigo) +
                      QStringLiteral("\" en la impresora fiscal.") + detalle + QStringLiteral("\r\n") +
                      QStringLiteral("Verifique que se haya realizado el Cierre Z del dia anterior. Verifique que "
                                     "esté configurado en Mostrova y en la Impresora Fiscal el tipo de responsabilidad "
                                     "frente al IVA y que coincidan."));
  return NumeroComprobanteAbierto(r);
}

void CerrarDocumentoHasar() {
  // The command takes the copies in one byte, so the count is capped before the cast: 300 goes as
  // 255, where a bare cast would wrap it to 44.
  const TJsonDocumento r = TImpresoraFiscal::CerrarDocumento(quint8(qMin(CopiasAdicionales(), 255)), QString());
  if (!RespuestaHasarBuena(r, kHasarCerrarDocumento)) FallarComprobante(kHasarNoSePudoCerrar);
}

// QStringList::value gives an empty string past the end of the list, so an empty list still sends
// three commands and clears all three lines. The printer numbers the lines from 1, hence i + 1.
void ConfigurarZonasHasar(const QStringList& Textos) {
  for (int i = 0; i < 3; ++i) {
    QByteArray respuesta;
    TImpresoraFiscal::ConfigurarZona(i + 1, Textos.value(i), QStringLiteral("T"), QString(), QStringLiteral("D"),
                                     respuesta);
  }
}

// --- The sale's document ---------------------------------------------------------------------------

namespace {

// The document kind of a sale code, before the credit-note choice.
TTiposComprobante TiqueFacturaHasar(QChar Letra, bool NotaCredito) {
  using T = TTiposComprobante;
  // Any letter other than A, B or C takes the M kinds, so this is no check of the letter; the
  // caller gets it from ComprobarTipoComprobante first.
  switch (Letra.unicode()) {
    case 'A': return NotaCredito ? T::tcNotaDeCreditoA : T::tcTiqueFacturaA;
    case 'B': return NotaCredito ? T::tcNotaDeCreditoB : T::tcTiqueFacturaB;
    case 'C': return NotaCredito ? T::tcNotaDeCreditoC : T::tcTiqueFacturaC;
    default: return NotaCredito ? T::tcNotaDeCreditoM : T::tcTiqueFacturaM;
  }
}

// The column may be missing, a real boolean or a text. A missing column counts as false, and of
// the texts just an exact capital "T" counts as true: "t" or "true" gives false.
bool PromocionConImpuestos(TDataSet& Renglones) {
  const int i = Renglones.IndiceCampo(QStringLiteral("bPromocionConImpuestos"));
  if (i < 0) return false;
  const QVariant v = Renglones.Valor(i);
  if (v.metaType() == QMetaType::fromType<bool>()) return v.toBool();
  return v.toString() == QLatin1String("T");
}

// The unit and the reference quantity of a line's product: the catalogue's, when it keeps them.
struct TUnidadRenglon {
  TUnidadesMedida Unidad = TUnidadesMedida::umUnidad;
  int Referencia = 1;
};

// Falls back to one umUnidad when the catalogue is closed, lacks a column, or the line has no
// product id, and also when no row matches. It reads by row number, so the catalogue's current
// record does not move.
TUnidadRenglon UnidadDelProducto(TDataSet& Productos, const QVariant& IdProducto) {
  TUnidadRenglon u;
  const int iId = Productos.IndiceCampo(QStringLiteral("id"));
  const int iCantidad = Productos.IndiceCampo(QStringLiteral("rCantidadUMX"));
  const int iUnidad = Productos.IndiceCampo(QStringLiteral("sUnidadUMX"));
  if (!Productos.Active() || iId < 0 || iCantidad < 0 || iUnidad < 0 || IdProducto.isNull()) return u;
  const QString id = IdProducto.toString();
  // A plain scan, run once for each printed line, that stops at the first match. Ids are compared
  // as text, so a number 15 matches a text "15". The quantity loses its decimals: 6.9 gives a
  // reference of 6, while 0.5 gives 0 and is raised to 1.
  for (int f = 0; f < Productos.RecordCount(); ++f) {
    if (Productos.ValorEnFila(f, iId).toString() != id) continue;
    // The price is per this many units; a product that keeps less than one, or none, sells by the unit.
    u.Referencia = qMax(1, int(std::trunc(Productos.ValorEnFila(f, iCantidad).toDouble())));
    u.Unidad = UnidadMedidaDesdeCodigo(ObtenerCodigoUnidadDeMedida(Productos.ValorEnFila(f, iUnidad).toString()));
    break;
  }
  return u;
}

// The catalogue stays unfiltered and its controls quiet while the lines look products up.
class TCatalogoQuieto {
public:
  // A dataset that is not a TMemTable leaves FTabla null, and the guard then does nothing, at
  // either end.
  explicit TCatalogoQuieto(TDataSet& Productos) : FTabla(dynamic_cast<TMemTable*>(&Productos)) {
    if (!FTabla) return;
    FTabla->SetFilter(QString());
    FTabla->SetFiltered(false);
    FTabla->DisableControls();
  }
  // Runs on an exception too, so a failed sale does not leave the controls disabled. The filter
  // cleared by the constructor is not put back.
  ~TCatalogoQuieto() {
    if (FTabla) FTabla->EnableControls();
  }
  // A copy would call EnableControls a second time for a single DisableControls.
  TCatalogoQuieto(const TCatalogoQuieto&) = delete;
  TCatalogoQuieto& operator=(const TCatalogoQuieto&) = delete;

private:
  TMemTable* FTabla;
};

// Prints the line Renglones stands on and leaves the cursor there; the caller's loop moves it. It
// sends one item and, when the line has a reduction, one discount command right after it, which
// applies to the item just printed.
void ImprimirRenglonHasar(TDataSet& Productos, TDataSet& Renglones, QChar Letra) {
  const QString nombre = LeerTexto(Renglones, QStringLiteral("sNombre"));
  const int iIdProducto = Renglones.IndiceCampo(QStringLiteral("idProducto"));
  const TUnidadRenglon unidad =
      UnidadDelProducto(Productos, iIdProducto >= 0 ? Renglones.Valor(iIdProducto) : QVariant());
  if (nombre.trimmed().isEmpty()) FallarComprobante(kProductoSinNombre);

  const TImportesRenglon importes = ImportesRenglon(Renglones);
  const double porcIVA = LeerFlotante(Renglones, QStringLiteral("rPorcIVA"));
  // A rate of zero makes the line ciNoGravado, and the rate argument then goes as 21.0 instead of
  // the zero.
  const bool gravado = porcIVA > 0;
  // Rounded to four decimals before the zero test, so 0.00004 is refused as zero. The test must
  // stay ahead of the item, because the unit price is a division by this value: a rNeto of 250 for
  // 2.5 units goes as 100.
  const double cantidad = std::round(LeerFlotante(Renglones, QStringLiteral("rCantidad")) * 10000.0) / 10000.0;
  if (cantidad == 0) FallarComprobante(QStringLiteral("La cantidad no puede ser 0"));

  const TJsonDocumento item = TImpresoraFiscal::ImprimirItem(
      nombre, LeerFlotante(Renglones, QStringLiteral("rCantidad")),
      LeerMoneda(Renglones, QStringLiteral("rNeto")).ADouble() / cantidad,
      gravado ? TCondicionesIVA::ciGravado : TCondicionesIVA::ciNoGravado, gravado ? porcIVA : 21.0,
      TModosDeMonto::mmModoSumaMonto, TModosDeImpuestosInternos::miIIFijoMonto, importes.ImpInterno.ADouble(),
      TModosDeDisplay::mdDisplayNo, TModosDePrecio::mpModoPrecioBase, unidad.Referencia, importes.CodigoProducto,
      QString(), unidad.Unidad);
  if (!RespuestaHasarBuena(item, kHasarImprimirItem))
    FallarComprobante(kErrorEnProducto + nombre + QStringLiteral("\r\n") +
                      DetalleRespuestaHasar(item, kHasarImprimirItem).trimmed());

  // The line's own discount and promotion go as one reduction of the line.
  const Currency descuento = LeerMoneda(Renglones, QStringLiteral("rDescuentos"));
  const Currency promociones = LeerMoneda(Renglones, QStringLiteral("rPromociones"));
  // A promotion counts when it is above zero, a discount when it is anything but zero, so a
  // negative discount also sends the command.
  if (promociones > Currency() || !descuento.EsCero()) {
    double promocion = 0;
    QString descripcion = QStringLiteral("PROMOCIONES");
    if (promociones > Currency()) {
      promocion = promociones.ADouble();
      // Below parameter version 22 the amount goes as stored under the fixed word "PROMOCIONES";
      // from 22 on the line brings its own legend and the tax treatment applies.
      if (VersionParametros >= 22) {
        descripcion = LeerTexto(Renglones, QStringLiteral("sLeyendaTicket"));
        // A promotion set with taxes on a document whose lines go net is taken out of its taxes.
        const bool neto = DiscriminaIVA(Letra) || sCondicionIVA == QLatin1String("Monotributista");
        // The division happens when PromocionConImpuestos gives false, a missing column included;
        // with the flag set the amount goes as stored. With a factor of 1.21, a promotion of 121
        // goes as 100.
        if (!PromocionConImpuestos(Renglones) && neto)
          promocion = promociones.Dividir(FactorImpuestos(porcIVA, LeerFlotante(Renglones, QStringLiteral("rPorcDGR"))))
                          .ADouble();
      }
    }
    // The discount's word is used when there is no promotion at all. When both exist they share
    // one command under the promotion's legend: a discount of 10 and a promotion of 100 go as a
    // single 110.
    if (promocion == 0) descripcion = QStringLiteral("DESCUENTOS");
    const TJsonDocumento d = TImpresoraFiscal::ImprimirDescuentoItem(
        descripcion, descuento.ADouble() + promocion, TModosDeDisplay::mdDisplaySi, TModosDePrecio::mpModoPrecioBase);
    if (!RespuestaHasarBuena(d, kHasarImprimirDescuentoItem)) FallarComprobante(kErrorEnPromocion + descripcion);
  }
}

// The order is fixed by the printer: checks of the sale, host, cancelling, state, customer,
// opening, lines, payments, closing lines and closing. Any step that fails raises and leaves the
// rest undone, so a document may stay open until the next sale cancels it.
void ImprimirComprobanteHasar(TDataSet& Productos, TDataSet& Renglones, TDataSet& Cliente,
                              const QString& TipoComprobante, bool NotaCredito, bool CuentaCorriente,
                              double MontoTarjeta, double MontoMercadoPago, double MontoEfectivo,
                              double MontoCuentaCorriente, double MontoCashOut, int& NumeroComprobante, bool& Impreso) {
  // A sale that cannot be printed is refused before anything reaches the printer, so the drawer
  // does not open for it.
  Impreso = false;
  const QChar letra = ComprobarTipoComprobante(TipoComprobante);
  ComprobarCliente(Cliente);

  using R = TTiposDeResponsabilidadesCliente;
  // A customer whose category has no Hasar equivalent stops the sale here, while the printer has
  // not yet been sent a command.
  R responsabilidad = CategoriaIVA(LeerTexto(Cliente, QStringLiteral("sCondicionIVA"))).ResponsabilidadHasar;
  if (responsabilidad == R::rcNoCategorizado) FallarComprobante(kErrorTipoCliente);
  QString datosAdicionales2;
  // On a letter that shows the VAT apart, a Monotributo customer is sent as Responsable Inscripto,
  // and the legend in the additional datum tells what the customer really is. On other letters the
  // category goes unchanged.
  if (DiscriminaIVA(letra) && responsabilidad == R::rcMonotributo) {
    responsabilidad = R::rcResponsableInscripto;
    datosAdicionales2 = rsreceptormonotributo;
  }

  // Must precede every other printer call, since the commands below carry no address of their own.
  EstablecerHostImpresoraFiscal(IPImpresora);
  // Whatever an earlier run left open goes first; the drawer opens while the document prints.
  TImpresoraFiscal::Cancelar();
  if (AbrirCajonDeDinero) TImpresoraFiscal::AbrirCajonDinero();
  ComprobarEstadoHasar();

  // The final consumer goes without customer block, so the printer prints its own.
  if (responsabilidad != R::rcConsumidorFinal) {
    // The CUIT goes without its dashes: 30-00000000-7 is sent as 30000000007.
    const QString cuit = LeerTexto(Cliente, QStringLiteral("sCUIT")).remove(QLatin1Char('-'));
    // An empty address or locality goes as four blanks instead of an empty text. The test does not
    // trim, so a value already made of blanks passes as it is.
    const auto cuatroBlancos = [](const QString& t) { return t.isEmpty() ? QStringLiteral("    ") : t; };
    const TJsonDocumento r = TImpresoraFiscal::CargarDatosCliente(
        LeerTexto(Cliente, QStringLiteral("sRazonSocial")).left(50), cuit, responsabilidad,
        TTiposDeDocumentoCliente::dcTipoCUIT, cuatroBlancos(LeerTexto(Cliente, QStringLiteral("sDomicilio"))),
        cuatroBlancos(LeerTexto(Cliente, QStringLiteral("sLocalidad"))), datosAdicionales2, QString());
    if (!RespuestaHasarBuena(r, kHasarCargarDatosCliente))
      FallarComprobante(QStringLiteral("No se pudieron establecer los datos del Cliente en la impresora fiscal."));
  }

  // The number reaches the caller as soon as the document opens, so it is known even if a later
  // line fails. When the opening itself raises, the caller's variable keeps its former value.
  NumeroComprobante = AbrirDocumentoHasar(TiqueFacturaHasar(letra, NotaCredito));

  TTotalesComprobante totales(letra);
  Renglones.First();
  // Set once the document is open, not once it is closed: a failure in a line, a payment or the
  // closing leaves Impreso true together with the number.
  Impreso = true;
  // Each line is added to the totals after it printed. The footer needs the contained VAT and
  // internal taxes of the whole sale, so it cannot be built before this loop ends.
  for (; !Renglones.Eof(); Renglones.Next()) {
    ImprimirRenglonHasar(Productos, Renglones, letra);
    totales.SumarRenglon(Renglones);
  }

  const std::vector<TPagoFiscal> pagos = PagosComprobante(NotaCredito, CuentaCorriente, MontoCuentaCorriente,
                                                          {{TMedioFiscal::Tarjeta, MontoTarjeta},
                                                           {TMedioFiscal::MercadoPago, MontoMercadoPago},
                                                           {TMedioFiscal::Efectivo, MontoEfectivo}});
  for (const TPagoFiscal& p : pagos) {
    // CodigoHasar is dereferenced without a test, so every medium that PagosComprobante returns
    // here needs a Hasar code in DatosMedioFiscal, including any medium added to the list above.
    const TJsonDocumento r =
        TImpresoraFiscal::ImprimirPago(p.Etiqueta, p.Monto, TModosDePago::mpPagar, TModosDeDisplay::mdDisplaySi,
                                       QString(), *DatosMedioFiscal(p.Medio).CodigoHasar, 0, QString(), QString());
    if (!RespuestaHasarBuena(r, kHasarImprimirPago))
      FallarComprobante(QStringLiteral("No se puede imprimir comprobante. Error en medio de pago \"") + p.Etiqueta +
                        QStringLiteral("\"."));
  }

  // The closing lines stay configured in the printer for the documents after this one, so a
  // document without the footer clears them rather than close under another sale's amounts or
  // a generic document's "NO VALIDO COMO FACTURA".
  ConfigurarZonasHasar(
      LlevaPieTransparencia(TipoComprobante)
          ? PieTransparencia(totales.IVAContenido, totales.ImpuestosInternos, AnchoTiqueFiscal()).Textos
          : QStringList());
  CerrarDocumentoHasar();

  // The cash-out goes on a generic document of its own, which can open because the sale's document
  // is closed by now. If its closing raises, the sale is already printed and Impreso stays true.
  if (MontoCashOut > 0) {
    TImpresoraFiscal::AbrirDocumento(TTiposComprobante::tcGenerico);
    TImpresoraFiscal::ImprimirTextoGenerico(
        AlinearTextos(QStringLiteral("MERCADO PAGO CASHOUT"), FormatearImporte(MontoCashOut), 64));
    CerrarDocumentoHasar();
  }
}

}  // namespace

void ImprimirComprobanteFiscalHasar2G(TDataSet& Productos, TDataSet& Renglones, TDataSet& Cliente, TDataSet& Vendedores,
                                      const QString& TipoComprobante, bool NotaCredito, bool CuentaCorriente,
                                      double MontoTarjeta, double MontoMercadoPago, double MontoEfectivo,
                                      double MontoCuentaCorriente, double MontoCashOut, int& NumeroComprobante,
                                      bool& Impreso) {
  // The sellers table gives this printer nothing: its additional datum carries only the
  // Monotributista legend.
  Q_UNUSED(Vendedores);
  // Cleared before the reservation is taken, so a raise from there cannot leave the caller with a
  // true from an earlier sale.
  Impreso = false;
  // Destroyed in reverse order: the catalogue's controls come back first and the printing
  // reservation ends last, on success and on a raise alike.
  TReservaImpresion reserva;
  TCatalogoQuieto catalogo(Productos);
  try {
    ImprimirComprobanteHasar(Productos, Renglones, Cliente, TipoComprobante, NotaCredito, CuentaCorriente, MontoTarjeta,
                             MontoMercadoPago, MontoEfectivo, MontoCuentaCorriente, MontoCashOut, NumeroComprobante,
                             Impreso);
  } catch (const std::exception& e) {
    // Line breaks become blanks to keep the entry on one log line. The bare throw passes on the
    // same exception with its own type and its message untouched.
    EscribirLogTiempo(QStringLiteral("ImprimirComprobanteFiscalHasar2G: ") +
                      MensajeDe(e).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    throw;
  }
}
