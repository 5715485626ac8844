// The Panama e-invoice document and the provider's answer (see einvoice/ufepanama_documento.h).

#include "einvoice/ufepanama_documento.h"

#include "data/fechahora.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "platform/dataset.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "settings/udatosempresa.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// Turns a sale into the JSON document the provider takes, and the provider's answer into plain
// fields. ArmarDocumentoFEPanama passes one TDocumento through Emisor, Receptor, Items, Totales
// and Extra; the writer has a single running position, so their order is the document's order and
// each must close what it opens. Amounts, rates and identifiers go through small conversion
// functions, and the company's data comes from global settings. LeerRespuestaFEPanama works the
// other way, walking the parsed answer with helpers that either raise naming the absent member or
// return nullptr.
const QString kNombreEmisorPruebas = QStringLiteral("FE generada en ambiente de pruebas - sin valor comercial ni fiscal");

// The writer with the format's two kinds of value: texts and nulls.
class TDocumento {
public:
  // Returning the writer lets calls be chained. Numbers pass through here too, already formatted,
  // so they reach the JSON as quoted strings.
  TDocumento& Texto(const char* Clave, const QString& Valor) {
    j.Clave(QLatin1String(Clave)).Texto(Valor);
    return *this;
  }
  TDocumento& Nulo(const char* Clave) {
    j.Clave(QLatin1String(Clave)).Nulo();
    return *this;
  }
  TDocumento& Booleano(const char* Clave, bool Valor) {
    j.Clave(QLatin1String(Clave)).Booleano(Valor);
    return *this;
  }
  // Leaves the object open: what is written next lands inside it until the matching Fin. Array
  // elements have no key, so callers open those directly on j and close them with Fin as well.
  TDocumento& Objeto(const char* Clave) {
    j.Clave(QLatin1String(Clave)).IniciarObjeto();
    return *this;
  }
  TDocumento& Arreglo(const char* Clave) {
    j.Clave(QLatin1String(Clave)).IniciarArreglo();
    return *this;
  }
  TDocumento& Fin() {
    j.TerminarObjeto();
    return *this;
  }
  TDocumento& FinArreglo() {
    j.TerminarArreglo();
    return *this;
  }
  TEscritorJson j;
};

// A column of the customer's row as text; empty when the table or the column is missing.
QString CampoCliente(TDataSet* Clientes, const char* Nombre) {
  if (!Clientes || Clientes->RecNo() < 0) return QString();
  const auto f = Clientes->FindField(QLatin1String(Nombre));
  return f ? f->AsString() : QString();
}
// Asks about the column, not its value: Receptor sends an empty member for a column that exists
// but is blank, and leaves the member out when the column does not exist.
bool TieneCampo(TDataSet* Clientes, const char* Nombre) {
  return Clientes && Clientes->FindField(QLatin1String(Nombre)).has_value();
}

// The lines' columns, looked up once.
struct TColumnasRenglon {
  explicit TColumnasRenglon(TDataSet& R)
      : Nombre(R.FieldByName(QStringLiteral("sNombre")).Indice()),
        Codigo(R.FieldByName(QStringLiteral("sCodProducto")).Indice()),
        Cantidad(R.FieldByName(QStringLiteral("rCantidad")).Indice()),
        Neto(R.FieldByName(QStringLiteral("rNeto")).Indice()),
        Descuentos(R.FieldByName(QStringLiteral("rDescuentos")).Indice()),
        Total(R.FieldByName(QStringLiteral("rTotal")).Indice()),
        PorcIVA(R.FieldByName(QStringLiteral("rPorcIVA")).Indice()),
        Impuestos(R.FieldByName(QStringLiteral("rImpuestos")).Indice()) {}
  int Nombre, Codigo, Cantidad, Neto, Descuentos, Total, PorcIVA, Impuestos;
};

// A null column counts as zero, so a line with no discount stored keeps its whole net amount.
double Numero(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

void Emisor(TDocumento& d) {
  // gEmis stays open until the last Fin of this function, so that gRucEmi and gUbiEm nest inside
  // it. A branch telephone shorter than 8 characters is replaced by "000-0000".
  d.Objeto("gEmis")
      .Texto("dNombEm", bFEEnProduccion ? sRazonSocial : kNombreEmisorPruebas)
      .Texto("dSucEm", DatosFEPanama.sucursalEmision)
      .Texto("dCoordEm", DatosFEPanama.coordEm)
      .Texto("dDirecEm", sDomicilio)
      .Texto("dTfnEm", sTelefonoSucursal.length() >= 8 ? sTelefonoSucursal : QStringLiteral("000-0000"))
      .Nulo("dCorElectEmi");
  d.Objeto("gRucEmi")
      .Texto("dTipoRuc", QString::number(DatosFEPanama.tipoRUC))
      .Texto("dRuc", DatosFEPanama.rucEmisor)
      .Texto("dDv", DatosFEPanama.dvRucEmisor)
      .Fin();
  d.Objeto("gUbiEm")
      .Texto("dCodUbi", DatosFEPanama.codigoUbicacion)
      .Texto("dCorreg", DatosFEPanama.corregimiento)
      .Texto("dDistr", DatosFEPanama.distrito)
      .Texto("dProv", DatosFEPanama.provincia)
      .Fin();
  d.Fin();
}

void Receptor(TDocumento& d, TDataSet* Clientes) {
  // Without a customer row the condition is empty, which is not "CONSUMIDOR FINAL": the branch
  // below still runs and sends an empty name.
  const QString condicion = CampoCliente(Clientes, "sCondicionIVA");
  d.Objeto("gDatRec");
  const QString tipo = TipoReceptorFEPanama(condicion);
  // A condition TipoReceptorFEPanama does not list gives an empty text, and the member is then
  // left out instead of being sent empty.
  if (!tipo.isEmpty()) d.Texto("iTipoRec", tipo);
  if (condicion.toUpper() != QLatin1String("CONSUMIDOR FINAL")) {
    d.Texto("dNombRec", CampoCliente(Clientes, "sRazonSocial"));
    if (TieneCampo(Clientes, "sDomicilio")) d.Texto("dDirecRec", CampoCliente(Clientes, "sDomicilio"));
    if (TieneCampo(Clientes, "sTelefono")) d.Texto("dTfnRec", CampoCliente(Clientes, "sTelefono"));
    // Stays without a value when the column is missing or null, which makes RucReceptorFEPanama
    // turn to sDocumento.
    std::optional<QString> cuit;
    if (Clientes && Clientes->RecNo() >= 0)
      if (const auto f = Clientes->FindField(QStringLiteral("sCuit")); f && !f->IsNull()) cuit = f->AsString();
    const TRucReceptorFEPanama ruc = RucReceptorFEPanama(cuit, CampoCliente(Clientes, "sDocumento"));
    const QString minusculas = condicion.toLower();
    d.Objeto("gRucRec")
        .Texto("dTipoRuc", minusculas == QLatin1String("responsable inscripto") || minusculas == QLatin1String("juridico")
                               ? QStringLiteral("2")
                               : QStringLiteral("1"))
        .Texto("dRuc", ruc.Ruc);
    if (ruc.Dv)
      d.Texto("dDV", *ruc.Dv);
    else
      d.Nulo("dDV");
    d.Fin();
  }
  d.Texto("cPaisRec", QStringLiteral("PA"));
  d.Fin();
}

void Items(TDocumento& d, TDataSet& R, bool NotaCredito) {
  const TColumnasRenglon c(R);
  // Amounts of a credit note are sent without sign, the document type being what marks it: a
  // stored -53.5 goes out as "53.5".
  const auto importe = [NotaCredito](double v) { return NumeroFEPanama(NotaCredito ? std::fabs(v) : v); };
  d.Arreglo("gItem");
  for (int fila = 0; fila < R.RecordCount(); ++fila) {
    const auto valor = [&](int campo) { return R.ValorEnFila(fila, campo); };
    const double cantidad = Numero(valor(c.Cantidad));
    // The sign is dropped after subtracting: a credit line with net -100 and discounts -10 gives
    // -90, sent as 90. On an invoice, net 100 less 10 for 3 units gives dPrItem "90" and dPrUnit
    // "30".
    double n = Numero(valor(c.Neto)) - Numero(valor(c.Descuentos));
    if (NotaCredito) n = std::fabs(n);
    const QString tasa = TasaITBMSFEPanama(Numero(valor(c.PorcIVA)));
    d.j.IniciarObjeto();
    d.Texto("dSecItem", QString::number(fila + 1))
        .Texto("dDescProd", valor(c.Nombre).toString())
        .Texto("dCodProd", valor(c.Codigo).toString())
        .Texto("dCantCodInt", NumeroFEPanama(cantidad))
        .Texto("dCodCPBSabr", QStringLiteral("85"));
    // A line without quantity has no unit price to speak of.
    d.Objeto("gPrecios")
        .Texto("dPrUnit", NumeroFEPanama(cantidad != 0 ? n / cantidad : 0))
        .Texto("dPrItem", NumeroFEPanama(n))
        .Texto("dPrAcarItem", QStringLiteral("0"))
        .Texto("dPrSegItem", QStringLiteral("0"))
        .Texto("dValTotItem", importe(Numero(valor(c.Total))))
        .Fin();
    // The rate code rules the amount: under "00" the tax goes out as "0.00" whatever rImpuestos
    // holds.
    d.Objeto("gITBMSItem")
        .Texto("dTasaITBMS", tasa)
        .Texto("dValITBMS", tasa != QLatin1String("00") ? importe(Numero(valor(c.Impuestos))) : QStringLiteral("0.00"))
        .Fin();
    d.Fin();
  }
  d.FinArreglo();
}

void Totales(TDocumento& d, const TVentaFEPanama& V, bool NotaCredito) {
  // Takes Currency, so the sale's totals are subtracted and rounded without passing through binary
  // floating point.
  const auto importe = [NotaCredito](Currency v) { return NumeroFEPanama(NotaCredito ? v.Abs() : v); };
  // One text serves dVTot, dTotRec and the single payment's dVlrCuota, so the three agree to the
  // cent.
  const QString total = importe(V.Total);
  d.Objeto("gTot")
      .Texto("dTotNeto", importe(V.TotalNeto - V.TotalDescuentos))
      .Texto("dTotITBMS", importe(V.TotalImpuestos))
      .Texto("dTotGravado", importe(V.TotalImpuestos))
      .Texto("dTotDesc", QStringLiteral("0"))
      .Texto("dVTot", total)
      .Texto("dTotRec", total)
      .Texto("dVuelto", QStringLiteral("0"))
      .Texto("iPzPag", QStringLiteral("1"))
      .Texto("dNroItems", QString::number(V.Renglones->RecordCount()))
      .Texto("dVTotItems", NumeroFEPanama(V.Total.Abs()));
  d.Arreglo("gFormaPago");
  d.j.IniciarObjeto();
  d.Texto("iFormaPago", QStringLiteral("01")).Texto("dVlrCuota", total).Fin();
  d.FinArreglo();
  // These members are written as explicit nulls inside gTot; they do not affect the gRucEmi and
  // gUbiEm that Emisor fills inside gEmis.
  for (const char* nulo : {"qOTITotal", "gRetenc", "gPagPlazo", "gRucEmi", "gUbiEm", "dTfnEm", "dCorElectEmi"}) d.Nulo(nulo);
  d.Fin();
}

void Extra(TDocumento& d, TDataSet* Clientes) {
  d.Objeto("gExtra")
      .Texto("gCompanyId", DatosFEPanama.companyId)
      .Texto("gCompanyCode", DatosFEPanama.companyCode)
      .Booleano("isValidationsOn", true)
      .Booleano("isTestingOn", false)
      .Booleano("isOnFixingEBill", false);
  // Without an e-mail address the whole gNotification object is left out, and gExtra holds only
  // the company's identifiers and the three switches.
  const QString correo = CampoCliente(Clientes, "sEmail");
  if (!correo.isEmpty()) {
    d.Objeto("gNotification");
    d.Objeto("dAttachments")
        .Booleano("dResponseAuthXML", true)
        .Booleano("dResponseXML", true)
        .Booleano("dCFe", true)
        .Booleano("dCAFE", true)
        .Fin();
    d.Arreglo("dChannels");
    d.j.IniciarObjeto();
    d.Texto("dChannelName", QStringLiteral("Email"));
    d.Objeto("dReceivers").Arreglo("dReceiversList");
    d.j.IniciarObjeto();
    d.Texto("Email", correo).Texto("Name", CampoCliente(Clientes, "sRazonSocial")).Fin();
    // The closings run from the inside out: the receivers' list and dReceivers here, then the
    // channel, the dChannels array and gNotification.
    d.FinArreglo().Fin();
    d.Fin();
    d.FinArreglo();
    d.Fin();
  }
  d.Fin();
}

// A member that must be there; raises naming it.
const TJsonValor& Requerido(const TJsonValor* Valor, const char* Nombre) {
  if (!Valor)
    throw Excepcion(QStringLiteral("La respuesta de Factura Electrónica de Panamá no trae %1.").arg(QLatin1String(Nombre)));
  return *Valor;
}
// The reference points into the parsed document, so it may be used only while that document lives;
// LeerRespuestaFEPanama keeps its own until it has taken the texts out.
const TJsonValor& PrimeroDe(const TJsonValor& Objeto, const char* Nombre) {
  const TJsonValor& a = Requerido(JsonMiembro(Objeto, Nombre), Nombre);
  // Requerido with nullptr raises, so the element below is read only from an array that has one.
  // An empty array is reported like a missing member.
  if (!a.IsArray() || a.Empty()) Requerido(nullptr, Nombre);
  return a[0];
}
QString TextoDe(const TJsonValor& Objeto, const char* Nombre) {
  return JsonValorComoTexto(Requerido(JsonMiembro(Objeto, Nombre), Nombre));
}
// A member reached through the path, or nullptr at the first step that is missing.
const TJsonValor* Camino(const TJsonValor& Desde, std::initializer_list<const char*> Pasos) {
  const TJsonValor* v = &Desde;
  for (const char* p : Pasos) {
    // Checked before each step but not after the last, so the value returned may be of any kind,
    // or nullptr when the final member is absent.
    if (!v || !v->IsObject()) return nullptr;
    v = JsonMiembro(*v, p);
  }
  return v;
}

}  // namespace

// The comparison is exact, capitals included. The answer decides iDoc ("04" or "01") and whether
// amounts lose their sign.
bool EsNotaCreditoFEPanama(const QString& T) {
  return T == QLatin1String("NCA") || T == QLatin1String("NCB") || T == QLatin1String("NCC") || T == QLatin1String("NCM");
}

namespace {
// Hundredths as the shortest text: "12.5", "12", "0", "-0.05".
QString TextoCentesimos(long long Centavos) {
  // Zero is settled first, so the code below can rely on there being a digit to show and "-0"
  // cannot appear.
  if (Centavos == 0) return QStringLiteral("0");
  // Negating in unsigned arithmetic keeps the lowest long long from overflowing, which a plain
  // minus would do.
  const unsigned long long absoluto = Centavos < 0 ? 0ULL - static_cast<unsigned long long>(Centavos) : Centavos;
  QString t = (Centavos < 0 ? QStringLiteral("-") : QString()) + QString::number(absoluto / 100);
  const unsigned long long fraccion = absoluto % 100;
  if (fraccion != 0) {
    // The padding keeps 1205 as "12.05" instead of "12.5"; 1250 becomes "12.50" and then loses its
    // zero. One chop is enough, since a fraction other than 0 cannot end in two zeros.
    t += QLatin1Char('.') + QStringLiteral("%1").arg(fraccion, 2, 10, QLatin1Char('0'));
    if (t.endsWith(QLatin1Char('0'))) t.chop(1);
  }
  return t;
}
}  // namespace

QString NumeroFEPanama(long double Valor) {
  const long double redondeado = RedondearDecimales(2, Valor);
  // Keeps llround within range: 9.0e15 times 100 is 9.0e17, which fits in a long long. An
  // infinite, undefined or larger value becomes "0" and raises nothing.
  if (!std::isfinite(redondeado) || std::fabs(redondeado) > 9.0e15L) return QStringLiteral("0");
  // Rounds instead of truncating, because a value such as 12.35 times 100 may fall just under 1235
  // in binary.
  return TextoCentesimos(std::llround(redondeado * 100.0L));
}

QString NumeroFEPanama(Currency Valor) {
  // Bruto counts ten-thousandths, so 12.5 is 125000 and the division leaves 1250 hundredths.
  // Rounding to two decimals beforehand makes the division exact.
  return TextoCentesimos(RedondearCurrencyDecimales(2, Valor).Bruto() / 100);
}

QString TipoReceptorFEPanama(const QString& CondicionIVA) {
  static const std::pair<const char*, const char*> kTipos[] = {
      {"consumidor final", "02"}, {"natural", "01"},  {"juridico", "01"},
      {"eventual", "02"},         {"gobierno", "03"}, {"extranjero", "04"}};
  // Capitals are ignored but blanks are not: "Natural" matches, while the same word with a
  // trailing space gives the empty text.
  const QString c = CondicionIVA.toLower();
  for (const auto& [condicion, tipo] : kTipos)
    if (c == QLatin1String(condicion)) return QString::fromLatin1(tipo);
  return QString();
}

QString TasaITBMSFEPanama(double PorcentajeIVA) {
  // The percentage is cut to its whole part, so 7.5 counts as 7 and gives "01", while 6.99 gives
  // "00", the code under which Items sends no tax.
  switch (static_cast<long long>(std::trunc(PorcentajeIVA))) {
    case 7: return QStringLiteral("01");
    case 10: return QStringLiteral("02");
    case 15: return QStringLiteral("03");
    default: return QStringLiteral("00");
  }
}

TRucReceptorFEPanama RucReceptorFEPanama(const std::optional<QString>& Cuit, const QString& Documento) {
  const bool desdeCuit = Cuit && !Cuit->trimmed().isEmpty();
  // Splitting at each d or v makes "DV" leave an empty piece in the middle: "155-12 DV 45" gives
  // "155-12 ", "" and " 45", hence Ruc "155-12" and Dv "45".
  const QStringList piezas = (desdeCuit ? *Cuit : Documento).toLower().split(QRegularExpression(QStringLiteral("[dv]")));
  TRucReceptorFEPanama r;
  r.Ruc = piezas.value(0).trimmed();
  if (desdeCuit) r.Ruc = r.Ruc.toUpper();
  // With fewer than three pieces, or a blank third one, Dv stays without a value and Receptor
  // writes dDV as null.
  if (piezas.size() >= 3) {
    const QString dv = piezas[2].trimmed();
    if (!dv.isEmpty()) r.Dv = dv;
  }
  return r;
}

QByteArray ArmarDocumentoFEPanama(const TVentaFEPanama& V) {
  // Items and Totales dereference the lines without checking, so their absence has to be caught
  // here. Clientes may be null: its readers test for it.
  if (!V.Renglones) throw Excepcion(QStringLiteral("Campo no encontrado: sNombre"));
  const bool notaCredito = EsNotaCreditoFEPanama(V.TipoComprobante);
  // The clock is read once, so dFechaEm and dFechaSalida carry the same instant.
  const QString ahora = FechaAISOGMTMenos5(TFechaHora::DesdeQDateTime(Ahora()));
  TDocumento d;
  d.j.IniciarObjeto();
  d.Objeto("dGen")
      .Texto("dVerForm", QStringLiteral("1.0"))
      .Texto("iAmb", bFEEnProduccion ? QStringLiteral("1") : QStringLiteral("2"))
      .Texto("iTpEmis", QStringLiteral("01"))
      .Nulo("dNroDF")
      .Texto("iDoc", notaCredito ? QStringLiteral("04") : QStringLiteral("01"))
      .Texto("dPtoFacDF", QStringLiteral("001"))
      .Texto("dFechaEm", ahora)
      .Texto("dFechaSalida", ahora)
      .Texto("iNatOp", QStringLiteral("01"));
  for (const char* uno : {"iTipoOp", "iDest", "iFormCAFE", "iEntCAFE", "dEnvFE", "iTipoTranVenta"})
    d.Texto(uno, QStringLiteral("1"));
  d.Nulo("gDFRef");
  // dGen is still open here, which puts gEmis and gDatRec inside it. The Fin after Receptor closes
  // it, so that gItem, gTot and gExtra become members of the root.
  Emisor(d);
  Receptor(d, V.Clientes);
  d.Fin();
  Items(d, *V.Renglones, notaCredito);
  Totales(d, V, notaCredito);
  Extra(d, V.Clientes);
  d.j.TerminarObjeto();
  return d.j.Resultado();
}

int NumeroDeXmlFEPanama(const QString& Xml) {
  static const QString apertura = QStringLiteral("<dNroDF>");
  static const QString cierre = QStringLiteral("</dNroDF>");
  // A plain text search that takes the first dNroDF written exactly so; a tag with a prefix or
  // attributes is not found and gives -1.
  const qsizetype inicio = Xml.indexOf(apertura);
  if (inicio < 0) return -1;
  const qsizetype desde = inicio + apertura.size();
  const qsizetype fin = Xml.indexOf(cierre, desde);
  if (fin < 0) return -1;
  QString numero = Xml.mid(desde, fin - desde);
  // Only the last eight characters count: "0000123456" becomes "00123456" and then 123456. Eight
  // digits also fit in an int, so a longer number does not overflow the conversion.
  if (numero.size() > 8) numero = numero.right(8);
  bool ok = false;
  const int n = numero.toInt(&ok);
  return ok ? n : -1;
}

TRespuestaFEPanama LeerRespuestaFEPanama(const QString& Texto) {
  TJsonDocumento doc;
  QString error;
  if (!JsonParsear(Texto.toUtf8(), doc, &error))
    throw Excepcion(QStringLiteral("La respuesta de Factura Electrónica de Panamá no es válida: ") + error);
  const TJsonValor& datos = PrimeroDe(doc, "Data");
  TRespuestaFEPanama r;
  // Without LoteFE or its Xml this raises, but an Xml with no readable number only leaves
  // NumeroComprobante at -1, which the caller must check.
  r.NumeroComprobante = NumeroDeXmlFEPanama(TextoDe(PrimeroDe(datos, "LoteFE"), "Xml"));
  r.UrlCufe = TextoDe(datos, "urlCufe");
  r.UrlCufeAlternativa = TextoDe(datos, "urlCufeAlternative");
  const TJsonValor* protocolo = nullptr;
  if (const TJsonValor* x = JsonMiembro(datos, "xProtFe"); x && x->IsArray() && !x->Empty())
    protocolo = Camino((*x)[0], {"rProtFe"});
  // A missing xProtFe or rProtFe is reported as a missing dCufe. Past this line protocolo is known
  // to be an object, which the dereferences below depend on.
  r.CUFE = TextoDe(Requerido(protocolo && protocolo->IsObject() ? protocolo : nullptr, "dCufe"), "dCufe");
  const TJsonValor* autorizacion = Camino(*protocolo, {"gInfProt", "dProtAut"});
  const TJsonValor* fecha = Camino(*protocolo, {"gInfProt", "dFecProc"});
  // The two values are taken together or not at all. When either is absent nothing is raised:
  // ProtocoloLeido is not set here, and the CUFE and number already read are still returned.
  if (autorizacion && fecha) {
    r.ProtocoloAutorizacion = JsonValorComoTexto(*autorizacion);
    r.FechaProcesamiento = JsonValorComoTexto(*fecha);
    r.ProtocoloLeido = true;
  }
  return r;
}
