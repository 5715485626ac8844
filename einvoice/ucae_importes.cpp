// The amounts of an e-invoicing document and the receiver's VAT condition, shared by the CAE
// request, the CAEA informing and the itemised service; the amounts and the receiver's last rule
// as a WSFEv1 detail carries them.

#include "einvoice/ucae.h"

#include "data/globales_textos.h"
#include "einvoice/wsfev1_prod.h"
#include "platform/dataset.h"
#include "settings/udatosempresa.h"

#include <cmath>

namespace {

// The rates the authority knows, in the order their entries are sent, with their ids.
constexpr struct {
  double alicuota;
  int id;
} kAlicuotasAfip[] = {{2.5, 9}, {5, 8}, {27, 6}, {21, 5}, {10.5, 4}, {0, 3}};

// The RG 5329/23 perception counts from this amount on, as the sale charges and prints it.
const Currency kMinimoRG5329 = Currency(3000);

// A rate as the rows hold it, to four decimals, so that 21 stored as 20.99999999 is still 21.
double AlicuotaNormalizada(double alicuota) {
  return Currency::DesdeDouble(alicuota, TRedondeo::MitadLejosDeCero).ADouble();
}

bool AlicuotaConocida(double alicuota) {
  for (const auto& a : kAlicuotasAfip)
    if (a.alicuota == alicuota) return true;
  return false;
}

// An amount to the cent, a half away from zero.
Currency Centavos(double valor) {
  return Currency::DesdeDouble(valor, TRedondeo::MitadLejosDeCero).Redondear(2, TRedondeo::MitadLejosDeCero);
}

// The rows read by position, so the caller's current row stays where it is.
class TLectorRenglones {
public:
  explicit TLectorRenglones(TDataSet& datos) : m_datos(datos) {}
  int Filas() const { return m_datos.RecordCount(); }
  QVariant Valor(int fila, const char* columna) const {
    const int i = m_datos.IndiceCampo(QLatin1String(columna));
    return i < 0 ? QVariant() : m_datos.ValorEnFila(fila, i);
  }
  double Numero(int fila, const char* columna) const {
    const QVariant v = Valor(fila, columna);
    return v.isNull() ? 0.0 : v.toDouble();
  }
  Currency Moneda(int fila, const char* columna) const { return Currency::DesdeDouble(Numero(fila, columna)); }
  QString Texto(int fila, const char* columna) const {
    const QVariant v = Valor(fila, columna);
    return v.isNull() ? QString() : v.toString();
  }

private:
  TDataSet& m_datos;
};

}  // namespace

int CondicionIVAReceptorId(const QString& CondicionIVA) {
  static const struct {
    const char* condicion;
    int id;
  } tabla[] = {
      {"consumidor final", 5}, {"responsable inscripto", 1}, {"monotributista", 6}, {"exento", 4}, {"juridico", 1}};
  const QString condicion = CondicionIVA.toLower();
  for (const auto& t : tabla)
    if (condicion == QLatin1String(t.condicion)) return t.id;
  return 5;
}

QString FormatearImporteFE(double Importe) { return FormatearNumeroSQL2(Importe); }

QString CampoClienteFE(TDataSet& Clientes, const char* Columna) {
  const int i = Clientes.IndiceCampo(QLatin1String(Columna));
  if (i < 0 || Clientes.RecNo() < 0) return QString();
  const QVariant v = Clientes.Valor(i);
  return v.isNull() ? QString() : v.toString();
}

void QuitarDocumentoGenericoFE(qint32& DocTipo, qint64& DocNro, const QString& CondicionIVA) {
  const bool generico = DocNro == 2000000001 || DocNro == 20111111112 || DocNro == 99999999;
  if (!generico || CondicionIVA != QLatin1String("Consumidor Final")) return;
  DocTipo = 99;
  DocNro = 0;
}

void QuitarDocumentoGenericoFE(wsfev1_prod::FEDetRequest& Detalle, const QString& CondicionIVA) {
  QuitarDocumentoGenericoFE(Detalle.DocTipo, Detalle.DocNro, CondicionIVA);
}

TAlicuotaIVAFE TImportesFE::Alicuota(double Porcentaje) const {
  for (const TAlicuotaIVAFE& a : Alicuotas)
    if (a.Alicuota == Porcentaje) return a;
  TAlicuotaIVAFE vacia;
  vacia.Alicuota = Porcentaje;
  return vacia;
}

TImportesFE CalcularImportesFE(const QString& TipoComprobante, TDataSet& Renglones, Currency PercepcionRG5329) {
  TImportesFE r;
  r.ClaseC = TipoComprobante == QLatin1String("FCC") || TipoComprobante == QLatin1String("NCC");
  const TLectorRenglones filas(Renglones);

  double exento = 0, iibb = 0, internos = 0, percepciones = 0;
  for (int f = 0; f < filas.Filas(); ++f) {
    const double alicuota = AlicuotaNormalizada(filas.Numero(f, "rPorcIVA"));
    const double neto =
        (filas.Moneda(f, "rNeto") - filas.Moneda(f, "rDescuentos") - filas.Moneda(f, "rPromociones")).ADouble();
    iibb += filas.Numero(f, "rIIBB");
    const double valorInterno = filas.Numero(f, "rValorImpInterno");
    if (valorInterno != 0) internos += filas.Numero(f, "rCantidad") * valorInterno;
    const double percepcion = filas.Numero(f, "rPercepcionIVA");
    if (percepcion != 0) percepciones += percepcion;

    // An exempt row is an exempt operation: counted once, as ImpOpEx, never as a net at 0 %.
    if (alicuota == 0 && filas.Texto(f, "__bIVAExento") == QLatin1String("T")) {
      exento += neto;
      continue;
    }
    // A C document sends no VAT, so only the others need a rate the authority knows.
    if (!r.ClaseC && !AlicuotaConocida(alicuota))
      throw EErrorFEOthers(QStringLiteral("La alícuota de IVA ") + QString::number(alicuota) +
                           QStringLiteral(" % no es válida para la Factura Electrónica."));
    r.PorAlicuota.Agregar(alicuota, neto * (alicuota / 100 + 1) - neto, neto);
  }

  const bool conRG5329 = TipoComprobante == QLatin1String("FCA") || TipoComprobante == QLatin1String("NCA");
  const Currency rg5329 = conRG5329 && PercepcionRG5329 >= kMinimoRG5329 ? PercepcionRG5329 : Currency();

  // Every part to the cent, every sum the sum of its cents.
  Currency neto, iva;
  for (const auto& a : kAlicuotasAfip) {
    const TItemSumaIVA s = r.PorAlicuota.ObtenerPorAlicuota(a.alicuota);
    if (s.Neto <= 0) continue;
    TAlicuotaIVAFE e;
    e.Id = a.id;
    e.Alicuota = a.alicuota;
    e.BaseImp = Centavos(s.Neto).ADouble();
    e.Importe = a.alicuota > 0 ? Centavos(s.IVA).ADouble() : 0.0;
    neto += Centavos(e.BaseImp);
    iva += Centavos(e.Importe);
    r.Alicuotas.push_back(e);
  }
  // A C document sends no entries: its net is every row's, whatever the rate.
  if (r.ClaseC) {
    neto = Centavos(r.PorAlicuota.TotalNeto());
    iva = Centavos(r.PorAlicuota.TotalIVA());
  }
  const Currency cInternos = Centavos(internos), cRG5329 = rg5329.Redondear(2, TRedondeo::MitadLejosDeCero),
                 cIIBB = Centavos(iibb), cPercepciones = Centavos(percepciones), cExento = Centavos(exento);
  const struct {
    int id;
    const char* desc;
    Currency importe;
  } tributosDoc[] = {{4, "Impuestos Internos", cInternos},
                     {9, "RG5329/23", cRG5329},
                     {2, "IIBB Prov Salta", cIIBB},
                     {13, "Percepcion IVA", cPercepciones}};
  // Only a tribute above 0 has an entry, so only those make the tributes total.
  Currency tributos;
  for (const auto& t : tributosDoc)
    if (t.importe.Bruto() > 0) tributos += t.importe;
  const Currency total = neto + cExento + iva + tributos;
  const Currency base = cInternos + neto + cRG5329 + cIIBB + cPercepciones;

  r.Total = total.ADouble();
  r.Exento = cExento.ADouble();
  r.ImpuestosInternos = cInternos.ADouble();
  r.RG5329 = cRG5329.ADouble();
  r.IIBB = cIIBB.ADouble();
  r.PercepcionesIVA = cPercepciones.ADouble();
  r.BaseTributos = base.ADouble();

  if (r.ClaseC) {
    // The whole total is the net of a C document: nothing else is sent beside it.
    r.Neto = r.Total;
    r.Exento = r.IVA = r.Tributos = 0;
    r.ImpuestosInternos = r.RG5329 = 0;
    r.Alicuotas.clear();
    return r;
  }

  if (neto.Bruto() > 0 && neto <= Currency::DesdeBruto(1000)) {
    // A net of a few cents: its VAT and tributes ride in it, as a net at 0 %, so the entries still
    // add up to ImpNeto.
    r.Neto = (total - cExento).ADouble();
    r.IVA = r.Tributos = 0;
    r.Alicuotas.clear();
    TAlicuotaIVAFE e;
    e.Id = 3;
    e.BaseImp = r.Neto;
    r.Alicuotas.push_back(e);
    return r;
  }

  r.Neto = neto.ADouble();
  r.IVA = iva.ADouble();
  r.Tributos = tributos.ADouble();
  for (const auto& t : tributosDoc) {
    if (t.importe.Bruto() <= 0) continue;
    TTributoFE e;
    e.Id = t.id;
    e.Desc = QString::fromLatin1(t.desc);
    e.BaseImp = r.BaseTributos;
    e.Alic = base.Bruto() > 0 ? t.importe.ADouble() / base.ADouble() * 100 : 0.0;
    e.Importe = t.importe.ADouble();
    r.DetalleTributos.push_back(e);
  }
  return r;
}

void ComprobarMontoMaximoFE(double Total) {
  // A company without a maximum keeps 0 in it, as the charge's own check of the same column
  // reads it: no document would be issued at all otherwise.
  if (rMontoMaximoTicket > 0 && !(Total < rMontoMaximoTicket))
    throw EErrorMontoExcedido(
        QStringLiteral("El total de la factura electronica, supera el monto maximo configurado."));
}

void LlenarImportesFE(wsfev1_prod::FEDetRequest& Detalle, const TImportesFE& Importes) {
  Detalle.ImpTotal = FormatearImporteFE(Importes.Total);
  Detalle.ImpTotConc = FormatearImporteFE(Importes.NoGravado);
  Detalle.ImpNeto = FormatearImporteFE(Importes.Neto);
  Detalle.ImpOpEx = FormatearImporteFE(Importes.Exento);
  Detalle.ImpTrib = FormatearImporteFE(Importes.Tributos);
  Detalle.ImpIVA = FormatearImporteFE(Importes.IVA);
  Detalle.MonId = QStringLiteral("PES");
  Detalle.MonCotiz = QStringLiteral("1.00");
  if (Importes.ClaseC) return;
  for (const TAlicuotaIVAFE& a : Importes.Alicuotas) {
    wsfev1_prod::AlicIva& e = Detalle.Iva.Agregar();
    e.Id = a.Id;
    e.BaseImp = FormatearImporteFE(a.BaseImp);
    e.Importe = FormatearImporteFE(a.Importe);
  }
  for (const TTributoFE& t : Importes.DetalleTributos) {
    wsfev1_prod::Tributo& e = Detalle.Tributos.Agregar();
    e.Id = qint16(t.Id);
    e.Desc = t.Desc;
    e.BaseImp = FormatearImporteFE(t.BaseImp);
    e.Alic = FormatearImporteFE(t.Alic);
    e.Importe = FormatearImporteFE(t.Importe);
  }
}
