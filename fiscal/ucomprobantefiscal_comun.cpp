/*
 * Turns the records of a sale into the values a fiscal printer routine sends, and stops the
 * document by exception when its type, customer or point of sale cannot be settled. A routine runs
 * the checks first, then walks the sale lines: ImportesRenglon prices the current record, while
 * SumarRenglon and SumarPromocionRenglon add it to the running totals and the promotion list. Once
 * the last line is in, LineasAjuste and PieTransparencia turn those sums into printed lines.
 * Dataset columns are read through ValorCampo, so absent data becomes zero or empty text. Settings
 * such as bUsarPrecioNeto and VersionParametros are globals read at each call, and
 * TReservaImpresion guards the shared ImpresionEnCurso flag.
 */
#include "fiscal/ucomprobantefiscal_comun.h"

#include "checkout/uimpresioncobro.h"
#include "checkout/utarjetas.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_impresion.h"
#include "data/globales_textos.h"
#include "platform/dataset.h"
#include "platform/excepcion.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <cmath>

// A namespace-scope const is private to its source unless an extern declaration comes first; the
// one in the header is what lets the printer routines link to these two texts.
const QString rsreceptormonotributo = QStringLiteral("Receptor del comprobante - Responsable Monotributo");
const QString rsfacturaamonotributo = QStringLiteral(
    "El credito fiscal discriminado en el presente comprobante, solo podra ser computado a efectos del Regimen de "
    "Sostenimiento e Inclusion Fiscal para Pequeños Contribuyentes de la Ley Nº 27.618.");

void FallarComprobante(const QString& Mensaje) { throw Excepcion(Mensaje); }

// In the Epson routine a throw from here while the document is being sent lands in the catch that
// cancels the half-made document, so the message must be complete before throwing.
void FallarConDetalle(const QString& Prefijo, const QString& Detalle, bool Loguear) {
  if (Loguear) EscribirLogTiempo(Prefijo + Detalle);
  throw Excepcion(Prefijo + QStringLiteral("\r\n") + Detalle);
}

// --- Document codes ------------------------------------------------------------------------------

namespace {

// The table is built on first use and never changed, so the row pointers handed out by
// BuscarCodigoComprobante stay valid. The letter column also decides what can be sold: a blank
// keeps a code out of EsComprobanteDeVenta, and that goes for NCP too although it is marked as a
// credit note.
const std::vector<TCodigoComprobante>& Codigos() {
  static const std::vector<TCodigoComprobante> tabla = {
      {QStringLiteral("FCA"), QChar('A'), false, QStringLiteral("081")},
      {QStringLiteral("FCB"), QChar('B'), false, QStringLiteral("082")},
      {QStringLiteral("FCC"), QChar('C'), false, QStringLiteral("111")},
      {QStringLiteral("FCM"), QChar('M'), false, QStringLiteral("118")},
      {QStringLiteral("NCA"), QChar('A'), true, QStringLiteral("112")},
      {QStringLiteral("NCB"), QChar('B'), true, QStringLiteral("113")},
      {QStringLiteral("NCC"), QChar('C'), true, QStringLiteral("114")},
      {QStringLiteral("NCM"), QChar('M'), true, QStringLiteral("119")},
      {QStringLiteral("NDA"), QChar(' '), false, QStringLiteral("115")},
      {QStringLiteral("NDB"), QChar(' '), false, QStringLiteral("116")},
      {QStringLiteral("NDC"), QChar(' '), false, QStringLiteral("117")},
      {QStringLiteral("TIQ"), QChar(' '), false, QStringLiteral("083")},
      {QStringLiteral("PSP"), QChar(' '), false, QString()},
      {QStringLiteral("NCP"), QChar(' '), true, QString()},
  };
  return tabla;
}

}  // namespace

const TCodigoComprobante* BuscarCodigoComprobante(const QString& Tipo) {
  for (const auto& c : Codigos())
    if (c.Codigo == Tipo) return &c;
  return nullptr;
}

bool EsComprobanteDeVenta(const QString& Tipo) {
  const auto* c = BuscarCodigoComprobante(Tipo);
  return c && c->Letra != QChar(' ');
}

QChar LetraDeComprobante(const QString& Tipo) {
  const auto* c = BuscarCodigoComprobante(Tipo);
  return c ? c->Letra : QChar(' ');
}

// Known codes without a letter, such as TIQ or NDA, raise here just as an unknown code does, since
// LetraDeComprobante answers a blank for both.
QChar ComprobarTipoComprobante(const QString& Tipo) {
  const QChar letra = LetraDeComprobante(Tipo);
  if (letra == QChar(' ')) FallarComprobante(kErrorTipoComprobante);
  return letra;
}

// PSP and NCP have to be picked out before the lookup: their table letter is a blank, which the
// last line turns into '\0', the answer TIQ gets.
char LetraTique(const QString& Tipo) {
  if (Tipo == QLatin1String("PSP") || Tipo == QLatin1String("NCP")) return ' ';
  const QChar letra = LetraDeComprobante(Tipo);
  return letra == QChar(' ') ? '\0' : char(letra.toLatin1());
}

QString CodigoFiscalComprobante(const QString& Tipo) {
  const auto* c = BuscarCodigoComprobante(Tipo);
  return c ? c->CodigoFiscal : QString();
}

bool DiscriminaIVA(QChar Letra) { return Letra == QChar('A') || Letra == QChar('M'); }

// --- VAT categories ------------------------------------------------------------------------------

TCategoriaIVA CategoriaIVA(int Categoria) {
  using R = TTiposDeResponsabilidadesCliente;
  // Categories 2 and 3 share one Hasar word and differ only in the Epson letter, U against N, so
  // the number cannot be recovered from the Hasar word. Any number outside 1 to 6 gives the
  // default struct with category 0, which the checks treat as not settled.
  switch (Categoria) {
    case 1: return {1, QStringLiteral("I"), R::rcResponsableInscripto};
    case 2: return {2, QStringLiteral("U"), R::rcNoResponsable};
    case 3: return {3, QStringLiteral("N"), R::rcNoResponsable};
    case 4: return {4, QStringLiteral("E"), R::rcResponsableExento};
    case 5: return {5, QStringLiteral("M"), R::rcMonotributo};
    case 6: return {6, QStringLiteral("F"), R::rcConsumidorFinal};
    default: return {};
  }
}

// Juridico and Natural are second spellings of categories 1 and 6. The match is exact, so a
// difference in case or a stray blank gives category 0 and ends in an exception in the two
// category checks.
TCategoriaIVA CategoriaIVA(const QString& CondicionIVA) {
  if (CondicionIVA == QLatin1String("Responsable Inscripto") || CondicionIVA == QLatin1String("Juridico"))
    return CategoriaIVA(1);
  if (CondicionIVA == QLatin1String("Responsable No Inscripto")) return CategoriaIVA(2);
  if (CondicionIVA == QLatin1String("No Inscripto")) return CategoriaIVA(3);
  if (CondicionIVA == QLatin1String("Exento")) return CategoriaIVA(4);
  if (CondicionIVA == QLatin1String("Monotributista")) return CategoriaIVA(5);
  if (CondicionIVA == QLatin1String("Consumidor Final") || CondicionIVA == QLatin1String("Natural"))
    return CategoriaIVA(6);
  return {};
}

// --- Reading a dataset -------------------------------------------------------------------------------

bool TieneCampo(TDataSet& Datos, const QString& Campo) { return Datos.IndiceCampo(Campo) >= 0; }

// The common gate of the Leer functions: a closed dataset, a negative record number or a missing
// column all come back as a null variant. A misspelt column name therefore raises nothing and
// simply reads as zero or empty text.
static QVariant ValorCampo(TDataSet& Datos, const QString& Campo) {
  if (!Datos.Active() || Datos.RecNo() < 0) return {};
  const int i = Datos.IndiceCampo(Campo);
  return i < 0 ? QVariant() : Datos.Valor(i);
}

Currency LeerMoneda(TDataSet& Datos, const QString& Campo) {
  const QVariant v = ValorCampo(Datos, Campo);
  return v.isNull() ? Currency() : Currency::DesdeDouble(v.toDouble());
}

double LeerFlotante(TDataSet& Datos, const QString& Campo) {
  const QVariant v = ValorCampo(Datos, Campo);
  return v.isNull() ? 0.0 : v.toDouble();
}

QString LeerTexto(TDataSet& Datos, const QString& Campo) {
  const QVariant v = ValorCampo(Datos, Campo);
  return v.isNull() ? QString() : v.toString();
}

// --- Checks ----------------------------------------------------------------------------------------

void ComprobarCliente(TDataSet& Cliente) {
  if (!Cliente.Active() || Cliente.IsEmpty()) FallarComprobante(kErrorClienteVacio);
}

int ComprobarCategoriaPuntoVenta(TDataSet& Empresa) {
  // The company row the engine hands over; the login's copy when the table carries none.
  const QString texto = Empresa.Active() && !Empresa.IsEmpty() && TieneCampo(Empresa, QStringLiteral("sCondicionIVA"))
                            ? LeerTexto(Empresa, QStringLiteral("sCondicionIVA"))
                            : sCondicionIVA;
  // The login's copy stands in only for a closed or empty table or a missing column. A null in an
  // existing column reads as empty text, gives category 0 and raises below.
  const int categoria = CategoriaIVA(texto).Categoria;
  if (categoria == 0) {
    EscribirLogTiempo(QStringLiteral("sCondicionIVA = ") + texto + QStringLiteral("iCategoriaPOS = ") +
                      QString::number(categoria));
    FallarComprobante(kErrorTipoPuntoVenta);
  }
  return categoria;
}

// A closed customer dataset would also read as category 0 and raise the customer type message;
// calling ComprobarCliente first, as the Epson routine does, gives the more exact one.
int ComprobarCategoriaCliente(TDataSet& Cliente) {
  const int categoria = CategoriaIVA(LeerTexto(Cliente, QStringLiteral("sCondicionIVA"))).Categoria;
  if (categoria == 0) FallarComprobante(kErrorTipoCliente);
  return categoria;
}

bool ReceptorMonotributo(int CategoriaPuntoVenta, int CategoriaCliente) {
  return CategoriaPuntoVenta == 1 && CategoriaCliente == 5;
}

// --- Customer and seller ---------------------------------------------------------------------------

bool EsConsumidorFinalGenerico(TDataSet& Cliente) {
  // The name is lower-cased but not trimmed: "CONSUMIDOR FINAL" matches, the same text with a
  // trailing blank does not.
  return CategoriaIVA(LeerTexto(Cliente, QStringLiteral("sCondicionIVA"))).Categoria == 6 &&
         LeerTexto(Cliente, QStringLiteral("sRazonSocial")).toLower() == QLatin1String("consumidor final");
}

QString LineaVendedor(TDataSet& Vendedores) {
  // The name is taken from the current record with no search, so the caller must already have
  // placed the dataset on the seller of this sale.
  if (!Vendedores.Active() || Vendedores.RecordCount() <= 1) return {};
  return QStringLiteral("VENDEDOR : ") + LeerTexto(Vendedores, QStringLiteral("sApellido")) + QStringLiteral(", ") +
         LeerTexto(Vendedores, QStringLiteral("sNombre"));
}

// --- Line amounts and totals -------------------------------------------------------------------------

static double Redondear4(double Valor) { return std::round(Valor * 10000.0) / 10000.0; }

// Rates are percentages: 21 and 3 give 1.24, and two zero rates give 1, which leaves an amount as
// it was.
double FactorImpuestos(double PorcIVA, double PorcDGR) { return Redondear4(1.0 + (PorcIVA + PorcDGR) / 100.0); }

static double FactorDelRenglon(TDataSet& Renglones) {
  return FactorImpuestos(LeerFlotante(Renglones, QStringLiteral("rPorcIVA")),
                         LeerFlotante(Renglones, QStringLiteral("rPorcDGR")));
}

// Reads the current record only and does not move the dataset; the caller does the stepping.
TImportesRenglon ImportesRenglon(TDataSet& Renglones) {
  TImportesRenglon r;
  const Currency precio = LeerMoneda(Renglones, QStringLiteral("rPrecioU"));
  const Currency impInterno = LeerMoneda(Renglones, QStringLiteral("rValorImpInterno"));
  const Currency descuentos = LeerMoneda(Renglones, QStringLiteral("rDescuentos"));
  const Currency promociones = LeerMoneda(Renglones, QStringLiteral("rPromociones"));
  if (bUsarPrecioNeto) {
    // Prices kept net: the printer takes them with the taxes the customer pays.
    const double iva = Redondear4(LeerFlotante(Renglones, QStringLiteral("rPorcIVA")));
    const double dgr = Redondear4(LeerFlotante(Renglones, QStringLiteral("rPorcDGR")));
    // Both rates apply to the net price alone and the internal tax is added as it stands: a price
    // of 100 with rates 21 and 3 and internal tax 5 gives 100 + 21 + 5 + 3 = 129.
    r.PrecioUnitario = precio + precio.Multiplicar(iva / 100.0).Redondear(4) + impInterno + precio.Multiplicar(dgr / 100.0);
  } else {
    r.PrecioUnitario = precio;
  }
  // rTotal is stored after reductions, so they are added back: a total of 90 with discounts of 6
  // and promotions of 4 gives a gross of 100 and a reduction of 10.
  r.Bruto = LeerMoneda(Renglones, QStringLiteral("rTotal")) + descuentos + promociones;
  r.Reduccion = descuentos + promociones;
  r.ImpInterno = VersionParametros >= 21 ? impInterno : Currency();
  // The barcode is tested trimmed but returned as stored, blanks included; the Epson routine then
  // cuts it to 13 characters.
  const QString ean = LeerTexto(Renglones, QStringLiteral("sEan"));
  r.CodigoProducto = TieneCampo(Renglones, QStringLiteral("sEan")) && !ean.trimmed().isEmpty()
                         ? ean
                         : LeerTexto(Renglones, QStringLiteral("sCodProducto"));
  r.BaseNeta = LeerMoneda(Renglones, QStringLiteral("rNeto")) - descuentos - promociones;
  return r;
}

// Must run exactly once for each line, while the dataset is still on it: the sums only grow, and a
// second call would count the line twice.
void TTotalesComprobante::SumarRenglon(TDataSet& Renglones) {
  const TImportesRenglon r = ImportesRenglon(Renglones);
  const Currency descuentos = LeerMoneda(Renglones, QStringLiteral("rDescuentos"));
  // The discount is stored net. With rates 21 and 3, a discount of 10 stays 10 for letters A and M
  // and becomes 12.40 for the others, whose amounts carry the taxes.
  if (!descuentos.EsCero())
    DescuentoGeneral += DiscriminaIVA(FLetra) ? descuentos : descuentos.Multiplicar(FactorDelRenglon(Renglones));
  const double iva = LeerFlotante(Renglones, QStringLiteral("rPorcIVA"));
  const double dgr = LeerFlotante(Renglones, QStringLiteral("rPorcDGR"));
  const double impInterno = LeerFlotante(Renglones, QStringLiteral("rValorImpInterno"));
  // The base already has discounts and promotions taken off: 90 at 21 adds 18.90. The sum is kept
  // as a double with no rounding per line.
  if (iva > 0) IVAContenido += r.BaseNeta.ADouble() * iva / 100.0;
  if (dgr > 0) PercepcionDGR += r.BaseNeta.ADouble() * dgr / 100.0;
  // The internal tax column is per unit, hence the quantity: 2.50 on 4 units adds 10.
  if (impInterno > 0) ImpuestosInternos += impInterno * LeerFlotante(Renglones, QStringLiteral("rCantidad"));
  TotalNeto += r.BaseNeta;
}

// --- Promotions and adjustment lines -----------------------------------------------------------------

static bool EsVerdadero(const QVariant& v) {
  // The type has to be tested first, because a boolean variant converts to "true" and would fail
  // the comparison with "T". Other texts, and a null, count as false.
  if (v.metaType() == QMetaType::fromType<bool>()) return v.toBool();
  return v.toString() == QLatin1String("T");
}

void SumarPromocionRenglon(TResumenPromociones& Lista, TDataSet& Renglones, QChar Letra, double Alicuota) {
  const Currency promociones = LeerMoneda(Renglones, QStringLiteral("rPromociones"));
  // A default Currency is zero, so a null, missing, zero or negative promotion leaves the list
  // untouched.
  if (promociones <= Currency()) return;
  QString descripcion = QStringLiteral("PROMOCIONES");
  double monto = promociones.ADouble();
  if (VersionParametros >= 22) {
    descripcion = LeerTexto(Renglones, QStringLiteral("sLeyendaTicket"));
    const bool conImpuestos = EsVerdadero(ValorCampo(Renglones, QStringLiteral("bPromocionConImpuestos")));
    // With rates 21 and 3 the factor is 1.24: a flagged promotion of 10 goes on a B document as
    // 12.40, and an unflagged one of 12.40 goes on an A document as 10. Flagged on A, or unflagged
    // on B, the amount passes as stored.
    const double f = FactorDelRenglon(Renglones);
    // The promotion was set with or without taxes; the document wants it as its lines go.
    if (conImpuestos && Letra != QChar('A'))
      monto = promociones.Multiplicar(f).ADouble();
    else if (!conImpuestos && DiscriminaIVA(Letra))
      monto = promociones.Dividir(f).ADouble();
  }
  SumarPromocionTicket(Lista, descripcion, monto, Alicuota);
}

// Call it after the last line has been summed, since it copies the sums as they stand. The general
// discount gathers lines of different rates and goes with rate 0.
std::vector<TLineaAjuste> LineasAjuste(const TTotalesComprobante& Totales, const TResumenPromociones& Lista) {
  std::vector<TLineaAjuste> lineas;
  if (!Totales.DescuentoGeneral.EsCero())
    lineas.push_back({kDescuentoGeneral, Totales.DescuentoGeneral.ADouble(), 0, false});
  for (const auto& p : Lista) lineas.push_back({p.Descripcion, p.Importe, p.Alicuota, true});
  return lineas;
}

// --- Transparency footer ---------------------------------------------------------------------------

// The text as the printer will show it: each character its set lacks becomes "?".
static QString ComoLoImprime(const QString& Texto) {
  // Characters are swapped one for one, so the length does not change and the text can still be
  // aligned by width.
  QString r = Texto;
  for (int i = 0; i < r.size(); ++i)
    if (r[i] != QChar('?') && ConvertirTextoImpresora(QString(r[i])) == "?") r[i] = QChar('?');
  return r;
}

TPieTransparencia PieTransparencia(double IVAContenido, double ImpuestosInternos, int Ancho) {
  TPieTransparencia pie;
  // The amount is put in its printable form before it is aligned. The fixed labels are plain ASCII
  // and skip that step. Textos and Bytes stay parallel, entry by entry.
  const auto importe = [](double v) { return ComoLoImprime(AgregarSimboloMoneda(FormatearImporte(v))); };
  pie.Textos << QStringLiteral("REG. TRANSPARENCIA FISCAL AL CONSUMIDOR")
             << AlinearTextos(QStringLiteral("IVA CONTENIDO:"), importe(IVAContenido), Ancho)
             << AlinearTextos(QStringLiteral("OTROS IMP. NAC. INDIRECTOS:"), importe(ImpuestosInternos), Ancho);
  for (const auto& t : pie.Textos) pie.Bytes << ConvertirTextoImpresora(t);
  return pie;
}

int AnchoTiqueFiscal() { return AnchoLineaImpresora; }

bool LlevaPieTransparencia(const QString& Tipo) {
  return Tipo == QLatin1String("FCB") || Tipo == QLatin1String("NCB");
}

// --- Payment media -----------------------------------------------------------------------------------

const TDatosMedioFiscal& DatosMedioFiscal(TMedioFiscal Medio) {
  using P = TTiposPago;
  // Rows are found by the numeric value of TMedioFiscal, with no bounds check, so they must keep
  // the enumerators' order. A new medium needs its row at the same position, or later media would
  // take the wrong label and codes.
  static const TDatosMedioFiscal tabla[] = {
      {QStringLiteral("CUENTA CORRIENTE"), P::tpCuentaCorriente, 6},
      {QStringLiteral("TARJETA"), P::tpTarjetaDeCredito, 20},
      {QStringLiteral("EFECTIVO"), P::tpEfectivo, 8},
      {QStringLiteral("MERCADO PAGO"), P::tpTarjetaDeCredito, 99},
      {QStringLiteral("QR BIND"), std::nullopt, 99},
      {QStringLiteral("SUPER POS"), std::nullopt, 99},
      {QStringLiteral("TRANSFERENCIA"), std::nullopt, 23},
      {QStringLiteral("CHEQUE"), std::nullopt, 3},
  };
  return tabla[int(Medio)];
}

std::vector<TPagoFiscal> PagosComprobante(bool NotaCredito, bool CuentaCorriente, double MontoCuentaCorriente,
                                          const std::vector<std::pair<TMedioFiscal, double>>& Orden) {
  std::vector<TPagoFiscal> pagos;
  if (NotaCredito) return pagos;
  // The credit note test comes first and wins over a credit sale. The current account line is
  // added whatever its amount, even 0, unlike the media below.
  if (CuentaCorriente) {
    pagos.push_back({TMedioFiscal::CuentaCorriente, DatosMedioFiscal(TMedioFiscal::CuentaCorriente).Etiqueta,
                     MontoCuentaCorriente});
    return pagos;
  }
  // Zero and negative amounts are dropped: card 50, cash 0 and transfer 30 give two lines, card
  // and then transfer.
  for (const auto& [medio, monto] : Orden)
    if (monto > 0) pagos.push_back({medio, DatosMedioFiscal(medio).Etiqueta, monto});
  return pagos;
}

QStringList TextosPagosTarjeta() {
  QStringList textos;
  for (const auto& linea : Tarjetas) {
    if (linea->Tipo != MedioPago::Tarjeta) continue;
    // When numbers are asked for, the blank is added even if the reference is empty, so the text
    // then ends in a blank.
    textos << (bPedirNumerosTarjeta ? linea->Nombre + QChar(' ') + linea->Referencia : linea->Nombre);
  }
  return textos;
}

// --- Copies ------------------------------------------------------------------------------------------

bool PideSegundaCopia() { return CantidadDeCopias > 1; }

// A setting of 3 gives 2 extra copies; 1, 0 or a negative setting gives none.
int CopiasAdicionales() { return CantidadDeCopias > 1 ? CantidadDeCopias - 1 : 0; }

// --- The printing flag -------------------------------------------------------------------------------

TReservaImpresion::TReservaImpresion() {
  // When this throws, the object was never constructed and its destructor does not run, so the
  // flag held by the document already printing is left set.
  if (!TomarImpresionEnCurso()) throw Excepcion(kYaSeEstaImprimiendo);
}

// Also runs while an exception unwinds, so a failed document frees the flag for the next one.
TReservaImpresion::~TReservaImpresion() { ImpresionEnCurso = false; }
