// The mall sales report: the sale just closed as the mall's JSON document ("SEVersion" 2), kept in
// a file and handed to the PIN-pad library, which passes it on to the mall's collection system.
#include "checkout/ucobrarventa.h"
#include "checkout/ucobrarventa_comun.h"
#include "checkout/usumaiva.h"
#include "checkout/utarjetas.h"
#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "data/globales_textos.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {

// Amounts as the mall reads them: two decimals, a point, no grouping, whatever the locale.
QString Monto(double Valor) { return FormatearNumeroSQL2(Valor); }
// Goes through double so that Currency amounts and plain column values come out in the same
// format.
QString Monto(Currency Valor) { return Monto(Valor.ADouble()); }

double Redondear4(double Valor) { return std::round(Valor * 10000.0) / 10000.0; }

// Digitos is a minimum width: 42 in 8 digits gives 00000042, while a number that is already longer
// keeps its extra digits and is not cut.
QString ConCeros(qint64 Numero, int Digitos) { return QStringLiteral("%1").arg(Numero, Digitos, 10, QLatin1Char('0')); }

// How a payment line is reported: its code, its description (the line's name when empty) and
// type, and whether the entry carries the (always empty) card brand.
struct TEntradaLinea {
  // Matched exactly, letter case included, against the Tipo of a payment line.
  const char* Tipo;
  const char* Codigo;
  const char* Descripcion;  // nullptr: the line's Nombre
  const char* TipoPago;
  bool ConMarca;
};

// A type belongs either here or among the totals reported by porTotal below. One that is added
// here while its total is still reported there would appear twice in PaymentValues.
const TEntradaLinea kEntradasPorLinea[] = {
    {"tarjeta", "T", nullptr, "Tarjeta de Credito", true},
    {"unicobros", "T", nullptr, "Tarjeta de Credito", true},
    {"payway", "T", nullptr, "Tarjeta de Credito", true},
    {"FDE", "T", "FDE", "FDE", true},
    {"FCR", "T", "FCR", "FCR", true},
    {"FQR", "Q", "FQR", "FQR", true},
    {"transferencia", "K", "Transferencia", "Transferencia", false},
    {"cheque", "C", "Cheque", "Cheque", false},
};

// The result points into the constant table, so it stays valid and must not be freed. A null
// result tells the caller that the line gets no entry of its own.
const TEntradaLinea* EntradaDeLinea(const QString& Tipo) {
  for (const TEntradaLinea& e : kEntradasPorLinea)
    if (Tipo == QLatin1String(e.Tipo)) return &e;
  return nullptr;
}

// Holds the one JSON writer of a report together with the date, time and symbol that its payment
// entries repeat. Par and Pago write into whatever is open at that moment, so the caller has to
// open and close objects and arrays through J() in the right order.
class TInforme {
public:
  TInforme(const QString& Fecha, const QString& Hora, const QString& Simbolo)
      : m_fecha(Fecha), m_hora(Hora), m_simbolo(Simbolo) {}

  // A reference to the same writer that Par uses, so calls through either one land in the document
  // in the order they are made. It must not outlive this object.
  TEscritorJson& J() { return m_j; }
  // Each value is written as text, amounts included, which is why numbers have to be formatted by
  // Monto or ConCeros first. Returning the object lets members be chained in document order.
  TInforme& Par(const char* Clave, const QString& Valor) {
    m_j.Clave(QString::fromLatin1(Clave)).Texto(Valor);
    return *this;
  }
  // Writes one complete entry and needs the PaymentValues array open. The date and time are those
  // of the report, not of the individual payment.
  void Pago(const QString& Codigo, const QString& Descripcion, bool ConMarca, const QString& Tipo, const QString& Importe) {
    m_j.IniciarObjeto();
    Par("PaymentCode", Codigo).Par("PaymentDescription", Descripcion);
    // Without a brand the member is left out altogether rather than written empty.
    if (ConMarca) Par("CardBrand", QString());
    Par("Date", m_fecha).Par("Time", m_hora).Par("Type", Tipo).Par("Symbol", m_simbolo).Par("Amount", Importe);
    Par("NSUSitef", QString()).Par("PaymentID", QString());
    m_j.TerminarObjeto();
  }

private:
  TEscritorJson m_j;
  QString m_fecha, m_hora, m_simbolo;
};

// A blank or all-spaces setting falls back to the default name. A relative name is placed under
// the data folder, and an absolute path is used as it stands.
QString RutaInforme() {
  const QString nombre = ArchivoInformeCentroComercial.trimmed().isEmpty() ? QStringLiteral("JSONKOVA.JSON")
                                                                           : ArchivoInformeCentroComercial.trimmed();
  return QFileInfo(nombre).isAbsolute() ? nombre : QDir(CarpetaDatos()).filePath(nombre);
}

// The file is a copy for whoever looks at it; a failed write never stops the report.
void EscribirArchivoInforme(const QByteArray& Compacto) {
  // Resolved before the try block because both log messages need it.
  const QString ruta = RutaInforme();
  try {
    QFile f(ruta);
    // The report file is laid out one member per line, tab indentation, ": " after each name.
    const QByteArray texto = JsonConSangria(Compacto, '\t', 1);
    // Truncating keeps the tail of a longer earlier report from surviving. Comparing the written
    // length catches a partial write as well as a failed one, and both are only logged.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texto) != texto.size())
      EscribirLog(QStringLiteral("CliSiTef: no se pudo escribir el informe de la venta en ") + ruta);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("CliSiTef: no se pudo escribir el informe de la venta en ") + ruta + QStringLiteral(": ") +
                MensajeDe(e));
  }
}

}  // namespace

// Builds the whole document in one pass over the sale's state. Texto is assigned only at the end,
// so an exception on the way leaves the caller's string untouched. The pass moves the cursor of
// Renglones and leaves it at the end.
void TCobrarVenta::GenerarJSONVentaCentroComercial(QString& Texto) {
  TSumaIVA sumaIVA;
  // The clock is read once, so date and time cannot fall on different sides of midnight.
  const QDateTime ahora = AhoraFH().AQDateTime();
  const QString fecha = ahora.toString(QStringLiteral("yyyyMMdd"));
  const QString hora = ahora.toString(QStringLiteral("HHmmss"));
  QString simbolo = CobroComun::Texto(Empresas, QStringLiteral("sSimboloMoneda"));
  if (simbolo.isEmpty()) simbolo = QStringLiteral("$");
  TInforme inf(fecha, hora, simbolo);
  TEscritorJson& j = inf.J();

  j.IniciarObjeto();
  j.Clave(QStringLiteral("SEVersion")).IniciarObjeto();
  inf.Par("Number", QStringLiteral("2"));
  j.TerminarObjeto();
  j.Clave(QStringLiteral("Merchant")).IniciarObjeto();
  inf.Par("SiTefCode", CliSiTefComercio)
      .Par("DocumentMerchant", CobroComun::Texto(Empresas, QStringLiteral("sCUIT")).remove(QLatin1Char('-')))
      .Par("DocumentMerchantType", QStringLiteral("CUIT"));
  j.TerminarObjeto();
  inf.Par("SaleTicketType", QStringLiteral("SALE")).Par("merchantId", QString()).Par("Terminal", CliSiTefTerminal);

  j.Clave(QStringLiteral("Invoice")).IniciarArreglo().IniciarObjeto();
  j.Clave(QStringLiteral("InvoiceNumber")).IniciarObjeto();
  // The type is the third character of TipoComprobante: "FCB" would give "B", and a value shorter
  // than three characters gives an empty string.
  inf.Par("Type", TipoComprobante.mid(2, 1))
      .Par("FiscalPointSaleNumber", ConCeros(idPV, 5))
      .Par("Number", ConCeros(NumeroComprobante, 8))
      .Par("InvoiceDeliveryMethod", QStringLiteral("ELECTRONIC_INVOICE"))
      .Par("documentType", QStringLiteral("EFACTURA"));
  j.TerminarObjeto();
  inf.Par("Date", fecha).Par("Time", hora).Par("PriceList", QStringLiteral("Publico"));
  j.Clave(QStringLiteral("Customer")).IniciarObjeto();
  // The customer's members are always sent empty, whoever the buyer is.
  inf.Par("Name", QString()).Par("FiscalSituation", QString()).Par("DocumentType", QString()).Par("Number", QString());
  j.TerminarObjeto();

  // The products, and the VAT of each line with a rate, by rate.
  double ivaLineas = 0;
  j.Clave(QStringLiteral("Products")).IniciarArreglo();
  // Without lines, Products and IVA are still written, as empty arrays.
  if (Renglones) {
    TMemTable& r = *Renglones;
    for (r.First(); !r.Eof(); r.Next()) {
      const double cantidad = CobroComun::Numero(r, QStringLiteral("rCantidad"));
      const double neto = CobroComun::Numero(r, QStringLiteral("rNeto"));
      const double descuentos = CobroComun::Numero(r, QStringLiteral("rDescuentos"));
      const double promociones = CobroComun::Numero(r, QStringLiteral("rPromociones"));
      j.IniciarObjeto();
      // Price is the unit price times the quantity, so 3 units at 10.00 are reported as 30.00.
      inf.Par("ProductSKU", r.FieldByName(QStringLiteral("sCodProducto")).AsString())
          .Par("ProductDescription", r.FieldByName(QStringLiteral("sNombre")).AsString())
          .Par("Quantity", Monto(cantidad))
          .Par("Price", Monto(CobroComun::Numero(r, QStringLiteral("rPrecioU")) * cantidad))
          .Par("DiscountPercentage", Monto(descuentos))
          .Par("DiscountAmount", Monto(promociones))
          .Par("Amount", Monto(CobroComun::Numero(r, QStringLiteral("rTotal"))));
      j.TerminarObjeto();
      const double alicuota = CobroComun::Numero(r, QStringLiteral("rPorcIVA"));
      // A line without a rate is still listed as a product but adds nothing to the VAT summary.
      if (alicuota > 0) {
        // The taxable base is the net less discounts and promotions. With a rate of 21, a net of
        // 100, a discount of 10 and a promotion of 5, the VAT is 21 * 85 / 100 = 17.85.
        const double iva = Redondear4(alicuota * (neto - descuentos - promociones) / 100.0);
        sumaIVA.Agregar(alicuota, iva, Redondear4(neto));
        // Adds up the same rounded figures that went into the summary; OtherTaxes is worked out
        // from this sum further down.
        ivaLineas += iva;
      }
    }
  }
  j.TerminarArreglo();

  // The payments: the lines reported one by one, in their order, then the media reported by their
  // totals, then the cash the others leave uncovered, then the gift card.
  j.Clave(QStringLiteral("PaymentValues")).IniciarArreglo();
  for (const auto& linea : Tarjetas) {
    const TEntradaLinea* e = EntradaDeLinea(linea->Tipo);
    // Types missing from the table are skipped here; some media are covered by the totals that
    // follow.
    if (!e) continue;
    inf.Pago(QString::fromLatin1(e->Codigo), e->Descripcion ? QString::fromLatin1(e->Descripcion) : linea->Nombre,
             e->ConMarca, QString::fromLatin1(e->TipoPago), Monto(linea->TotalConCoeficiente));
  }
  // A zero or negative total produces no entry. Nombre serves as both the description and the
  // type.
  auto porTotal = [&inf](Currency Importe, const char* Codigo, const char* Nombre) {
    if (Importe > Currency())
      inf.Pago(QString::fromLatin1(Codigo), QString::fromLatin1(Nombre), false, QString::fromLatin1(Nombre), Monto(Importe));
  };
  // The cash-out is reported within this entry, so the entry appears even when only CashOut is
  // above zero.
  porTotal(TotalMercadoPago + CashOut, "Q", "Mercado Pago");
  porTotal(TotalClover, "C", "Clover");
  porTotal(TotalQRBind, "B", "Bind");
  porTotal(TotalSuperPos, "S", "SuperPos");
  // Everything that is not cash. Total already contains CashOut, so it has to be counted here too
  // or it would pass for cash.
  Currency otros = CashOut + ImporteGiftCard;
  for (const Currency& t : TotalesPorMedio) otros += t;
  // A leftover below this threshold gives no cash entry, so tiny differences do not turn into a
  // payment.
  if (Total - otros >= Currency::DesdeBruto(500)) {
    // Cash kept is cash handed over less the change: 80 handed over with 20 of change gives 60.
    Currency efectivo = TotalEfectivoEntregado - Vuelto;
    // Cash never exceeds the sale's total, and with no other medium it is the whole total,
    // whatever was entered as handed over.
    if (efectivo > Total || otros.EsCero()) efectivo = Total;
    inf.Pago(QStringLiteral("E"), QStringLiteral("Efectivo"), false, QStringLiteral("Efectivo"), Monto(efectivo));
  }
  porTotal(ImporteGiftCard, "O", "Gift Card");
  j.TerminarArreglo();

  inf.Par("SubTotal", Monto(TotalNeto)).Par("DiscountPercentage", Monto(TotalDescuentos)).Par("DiscountAmount", Monto(TotalPromociones));
  j.Clave(QStringLiteral("IVA")).IniciarArreglo();
  for (int i = 0; i < sumaIVA.Count(); ++i) {
    const TItemSumaIVA item = sumaIVA.ObtenerItem(i);
    // A rate whose accumulated net is zero or negative is left out of the array.
    if (!(item.Neto > 0)) continue;
    j.IniciarObjeto();
    inf.Par("Percentage", Monto(item.Alicuota)).Par("Amount", Monto(item.IVA));
    j.TerminarObjeto();
  }
  j.TerminarArreglo();
  // What remains of the taxes once the lines' VAT is taken out: 25.00 in taxes with 21.00 of VAT
  // leaves 4.00.
  inf.Par("OtherTaxes", Monto(TotalImpuestos.ADouble() - ivaLineas)).Par("AmountTotal", Monto(Total));
  // Closes the invoice and its array; the next call closes the root object.
  j.TerminarObjeto().TerminarArreglo();
  j.TerminarObjeto();

  const QByteArray compacto = j.Resultado();
  // Written before the text is handed back, so the copy exists even if the delivery fails later.
  EscribirArchivoInforme(compacto);
  Texto = QString::fromUtf8(compacto);
}

// The connector is checked first, so without one neither the text nor the file is produced and the
// sale goes on with just a log line. A non-zero result from the library is thrown to the caller,
// by which time the file has already been attempted.
void TCobrarVenta::InformarVentaCentroComercial() {
  const std::shared_ptr<TCliSiTefConnector> conector = ConectorCliSiTef();
  if (!conector) {
    EscribirLog(QStringLiteral("CliSiTef: no hay conector; la venta no se informa"));
    return;
  }
  QString texto;
  GenerarJSONVentaCentroComercial(texto);
  const int resultado = conector->EnviaInformacoesSiTef(texto);
  if (resultado != 0)
    throw Excepcion(QStringLiteral("Resultado con Error informado por la libreria (") + QString::number(resultado) +
                    QStringLiteral(")"));
}
