/*
 * Turns the rows of a sale and its customer's row into one itemised CAE request and hands it to
 * the WSMTXCA client. The small readers at the top take columns from the current row of a dataset,
 * so the line loop moves the cursor of Renglones and every value read belongs to the row it stands
 * on. That loop does two jobs at once: it adds an item to the request and feeds the sums by rate,
 * from which the totals, the VAT subtotals and the other taxes are then drawn. The document, rate
 * and maximum checks come before the client call, so a document that fails one is never sent.
 */
#include "einvoice/ucae_wsmtxca.h"

#include "checkout/usumaiva.h"
#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "einvoice/AFIPConnectorStandalone.h"
#include "einvoice/uafip.h"
#include "einvoice/ucae.h"
#include "platform/dataset.h"
#include "settings/udatosempresa.h"

#include <cmath>
#include <optional>

namespace {

bool EsTipoB(const QString& t) { return t == QLatin1String("FCB") || t == QLatin1String("NCB"); }
bool EsTipoA(const QString& t) { return t == QLatin1String("FCA") || t == QLatin1String("NCA"); }
bool EsTipoC(const QString& t) { return t == QLatin1String("FCC") || t == QLatin1String("NCC"); }

// The invoice a credit note refers to, by its letter; 0 for a document that is no credit note.
int32_t FacturaDeNotaCredito(const QString& t) {
  // These codes go out as the type of the associated document; the 0 at the end makes the caller
  // skip that block.
  if (t == QLatin1String("NCA")) return 1;
  if (t == QLatin1String("NCB")) return 6;
  if (t == QLatin1String("NCC")) return 11;
  if (t == QLatin1String("NCM")) return 51;
  return 0;
}

// The six rates the authority knows, in the order of the document's VAT subtotals.
const double kAlicuotas[] = {2.5, 5, 27, 21, 10.5, 0};

// The known rate a line's rate stands for; none for any other rate.
std::optional<double> AlicuotaConocida(double porcentaje) {
  // The table's own value is returned, not the row's, so later lookups by the same constants find
  // the sums. A rate off by 1e-10 still counts as 21, while 20.9 matches none.
  for (double a : kAlicuotas)
    if (std::abs(porcentaje - a) < 1e-9) return a;
  return std::nullopt;
}

// A column of the current row; null (0, empty) when the dataset lacks the column.
QVariant Valor(TDataSet& d, const char* campo) {
  // A closed dataset, no current row and a missing column all read as null, which the readers
  // below turn into empty text or 0 instead of an error.
  if (!d.Active() || d.RecNo() < 0) return {};
  const int i = d.IndiceCampo(QLatin1String(campo));
  return i < 0 ? QVariant() : d.Valor(i);
}
QString Texto(TDataSet& d, const char* campo) {
  const QVariant v = Valor(d, campo);
  return v.isNull() ? QString() : v.toString();
}
double Flotante(TDataSet& d, const char* campo) {
  const QVariant v = Valor(d, campo);
  return v.isNull() ? 0.0 : v.toDouble();
}
Currency Moneda(TDataSet& d, const char* campo) {
  const QVariant v = Valor(d, campo);
  return v.isNull() ? Currency() : Currency::DesdeDouble(v.toDouble());
}

// A document number typed or stored as text; the placeholder 99999999 when it is not a number.
int64_t NumeroDocumento(const QString& texto) {
  // Only digits with an optional sign convert: "12.345.678" or an empty text ends as the
  // placeholder.
  bool ok = false;
  const qint64 n = texto.trimmed().toLongLong(&ok);
  return ok ? n : 99999999;
}

// The percentage a part is of a whole, or the line's "Valor no definido" when the whole is 0.
QString LineaAlicuota(const QString& rotulo, double parte, double todo) {
  // Guards the division. With a part of 50 in a whole of 1000 the line shows 5 per cent.
  if (todo == 0) return rotulo + QStringLiteral("Valor no definido");
  return rotulo + FormatearImporteFE(parte / todo * 100);
}

}  // namespace

int32_t CodigoCondicionIVAWSMTXCA(double PorcentajeIVA) {
  // The range is tested before the cast, since converting a double that does not fit an int is
  // undefined. Written as a negation, it also turns away NaN, for which both comparisons are
  // false.
  if (!(PorcentajeIVA > -1 && PorcentajeIVA < 100)) return 0;
  // The cast drops the decimals, which is how 2.5 reaches case 2 and 10.5 case 10. It would also
  // take 21.9 as 21, so the builder passes only rates already matched against kAlicuotas.
  switch (static_cast<int>(PorcentajeIVA)) {
    case 2: return 9;
    case 5: return 8;
    case 10: return 4;
    case 21: return 5;
    case 27: return 6;
    case 0: return 3;
    default: return 0;
  }
}

void SolicitarCAEWSMTXCA(QString& Mensaje, bool& AprobadoParcial, const QString& TipoComprobante, TDataSet& Renglones,
                         TDataSet& Cliente, int32_t CbteTipo, int32_t PtoVta, int32_t UltimoNumero,
                         bool MostrarMensajes, int64_t NumeroAsociado, Currency PercepcionRG5329,
                         const QString& DocumentoComprador, TFEResult& Resultado) {
  Mensaje.clear();
  AprobadoParcial = false;
  InicializarFEResult(Resultado);
  TFEAutorizarComprobanteRequest pedido;
  pedido.Auth.Token = TokenFE();
  pedido.Auth.Sign = SignFE();
  pedido.Auth.Cuit = CUITEmpresaNumero();
  pedido.CodigoConcepto = 1;
  pedido.CodigoTipoComprobante = CbteTipo;
  pedido.NumeroPuntoVenta = PtoVta;

  const QString cuitCliente = Texto(Cliente, "sCUIT");
  const QString documentoCliente = Texto(Cliente, "sDocumento");

  // A credit note refers to the invoice of its letter, at this point of sale.
  if (const int32_t factura = FacturaDeNotaCredito(TipoComprobante)) {
    bool ok = false;
    // The CUIT must be a number here even when the receiver is later identified by the document
    // typed for the sale; an empty one raises too.
    const qint64 cuit = QuitarGuionesYEspacios(cuitCliente).toLongLong(&ok);
    if (!ok)
      throw EErrorCliente(QStringLiteral("El CUIT del cliente («%1») no es un número: la nota de crédito no puede "
                                         "informar el comprobante al que se refiere.")
                              .arg(cuitCliente));
    TFEComprobanteAsociado asociado;
    asociado.Cuit = cuit;
    asociado.NumeroPuntoVenta = idPV;
    asociado.CodigoTipoComprobante = factura;
    asociado.NumeroComprobante = NumeroAsociado;
    pedido.ComprobantesAsociados << asociado;
  }

  // The receiver: the document typed for this sale, else a valid CUIT, else a document. A
  // placeholder number goes as it is, with its type.
  if (!DocumentoComprador.isEmpty()) {
    pedido.CodigoTipoDocumento = 96;
    pedido.NumeroDocumento = NumeroDocumento(DocumentoComprador);
  } else if (cuitCliente.size() > 10 && ValidarCUIT(cuitCliente)) {
    // Needs at least 11 characters and a valid CUIT. One that fails is no error by itself: the
    // customer's document is tried next.
    pedido.CodigoTipoDocumento = 80;
    pedido.NumeroDocumento = CUITANumero(cuitCliente);
  } else if (documentoCliente.size() >= 4) {
    pedido.CodigoTipoDocumento = 96;
    pedido.NumeroDocumento = NumeroDocumento(documentoCliente);
  } else {
    throw EErrorCliente(QStringLiteral("El cliente no tiene configurado CUIT / DNI."));
  }

  pedido.FechaEmision = Ahora();
  pedido.NumeroComprobante = int64_t(UltimoNumero) + 1;
  Resultado.Numero = UltimoNumero + 1;
  // An empty or unknown condition goes as 5, the same id as "consumidor final".
  pedido.CondicionIVAReceptor = CondicionIVAReceptorId(Texto(Cliente, "sCondicionIVA"));

  // The lines: each an item, summed by rate.
  TSumaIVA suma;
  double internos = 0, iibb = 0;
  const bool tipoA = EsTipoA(TipoComprobante), tipoB = EsTipoB(TipoComprobante);
  if (!Renglones.IsEmpty()) {
    for (Renglones.First(); !Renglones.Eof(); Renglones.Next()) {
      const double porcentaje = Flotante(Renglones, "rPorcIVA");
      // C documents are checked as well, because each item carries a VAT condition code whatever
      // the letter.
      const std::optional<double> alicuota = AlicuotaConocida(porcentaje);
      if (!alicuota)
        throw EErrorFEOthers(QStringLiteral("La alícuota de IVA %1 % no es válida para la Factura Electrónica.")
                                 .arg(QString::number(porcentaje, 'g', 15)));
      const double tasa = *alicuota;
      const double cantidad = Flotante(Renglones, "rCantidad");
      const Currency precio = Moneda(Renglones, "rPrecioU");
      const Currency reducciones = Moneda(Renglones, "rDescuentos") + Moneda(Renglones, "rPromociones");
      // The gross of the line as the ticket charges it: quantity and product each rounded to
      // four decimals, then the reductions.
      const Currency bruto = Currency::DesdeDouble(RedondearA4Decimales(cantidad)).Multiplicar(precio) - reducciones;
      // A B document works back from the gross: 121.00 at 21 % gives a net of 100 and a VAT of 21.
      // The other letters start from the stored net, less the same reductions.
      const double neto =
          tipoB ? bruto.ADouble() / (1 + tasa / 100) : (Moneda(Renglones, "rNeto") - reducciones).ADouble();
      const double iva = neto * (tasa / 100 + 1) - neto;
      // rPorcDGR is a percentage of the line's net: 3 on a net of 100 adds 3.
      iibb += Flotante(Renglones, "rPorcDGR") * neto / 100;
      suma.Agregar(tasa, iva, neto);
      const double impInterno = Flotante(Renglones, "rValorImpInterno");
      // The internal tax is an amount per unit: 2 units at 1.50 add 3.
      if (impInterno != 0) internos += RedondearA4Decimales(cantidad) * impInterno;

      TFEItem item;
      item.UnidadesMtx = 1;
      item.CodigoMtx = Texto(Renglones, "sEAN");
      item.Codigo = Texto(Renglones, "sCodProducto");
      item.Descripcion = Texto(Renglones, "sNombre");
      item.Cantidad = cantidad;
      item.CodigoUnidadMedida = 7;
      // An A document shows its unit price without VAT, so 121 at 21 % goes as 100; the others
      // send the price as charged. The sign is dropped in both cases.
      item.PrecioUnitario = tipoA ? std::abs(precio.ADouble()) / (1 + tasa / 100) : std::abs(precio.ADouble());
      item.ImporteBonificacion = std::abs(reducciones.ADouble());
      item.CodigoCondicionIVA = CodigoCondicionIVAWSMTXCA(tasa);
      item.ImporteIVA = iva;
      // For a B document this is the gross itself, which avoids rebuilding it from the divided
      // net.
      item.ImporteItem = tipoB ? std::abs(bruto.ADouble()) : neto + iva;
      pedido.Items << item;
    }
  }

  // The perception the sale charged (from exactly 3000.00 on), on A documents only.
  double rg5329 = 0;
  // Compared as Currency, so the limit is exact: 2999.9999 gives no perception.
  if (tipoA && PercepcionRG5329 >= Currency(3000)) rg5329 = double(RedondearDecimales(4, PercepcionRG5329.ADouble()));

  double neto = suma.TotalNeto();
  double noGravado = 0;
  const double exento = 0;
  double tributos = rg5329 + internos + iibb;
  double iva = suma.TotalIVA();
  // Taken before the adjustments below, which move amounts between the parts but leave this figure
  // as it is.
  const double total = neto + noGravado + exento + iva + tributos;

  // A total equal to the maximum is refused too: with 1000 configured, 999.99 passes and 1000.00
  // raises.
  if (!(total < rMontoMaximoTicket)) {
    Resultado.Aprobado = false;
    throw EErrorMontoExcedido(
        QStringLiteral("El total de la factura electronica, supera el monto maximo configurado."));
  }
  const bool tipoC = EsTipoC(TipoComprobante);
  if (tipoC) {
    // The net of a C document takes in the whole total: a net of 100 with 21 of VAT goes as 121.
    iva = 0;
    noGravado = 0;
    internos = 0;
    rg5329 = 0;
    neto = total;
  } else if (neto <= 0.10) {
    // A net of up to ten cents absorbs the VAT and the taxes: 0.08 with 0.02 of VAT goes as a net
    // of 0.10. A net of zero or below comes this way as well.
    iva = 0;
    tributos = 0;
    noGravado = 0;
    neto = total;
  }

  try {
    // An exception while these lines are written is caught below, so it does not keep the request
    // from going on.
    const QString guiones = QStringLiteral("-------------------------");
    EscribirLog(guiones);
    EscribirLog(QStringLiteral("FE %1-%2-%3").arg(TipoComprobante).arg(PtoVta).arg(Resultado.Numero));
    EscribirLog(QStringLiteral("FE ImpTotal: ") + FormatearImporteFE(total));
    EscribirLog(QStringLiteral("FE NetoNoGravado: ") + FormatearImporteFE(noGravado));
    EscribirLog(QStringLiteral("FE Neto: ") + FormatearImporteFE(neto));
    EscribirLog(QStringLiteral("FE Exento: ") + FormatearImporteFE(exento));
    EscribirLog(QStringLiteral("FE ImpTrib: ") + FormatearImporteFE(tributos));
    // Read from the sums by rate, so a C document still logs the VAT worked out from its lines
    // although its iva is now 0.
    EscribirLog(QStringLiteral("FE IVA21: ") + FormatearImporteFE(suma.ObtenerPorAlicuota(21).IVA));
    EscribirLog(QStringLiteral("FE IVA105: ") + FormatearImporteFE(suma.ObtenerPorAlicuota(10.5).IVA));
    EscribirLog(QStringLiteral("FE BASE Imponible IVA0: ") + FormatearImporteFE(suma.ObtenerPorAlicuota(0).Neto));
    EscribirLog(QStringLiteral("FE Interno: ") + FormatearImporteFE(internos));
    EscribirLog(QStringLiteral("FE OtrosTribBaseImp: ") + FormatearImporteFE(internos + neto + rg5329));
    EscribirLog(LineaAlicuota(QStringLiteral("FE OtrosTribAlic (Interno): "), internos, internos + neto));
    EscribirLog(LineaAlicuota(QStringLiteral("FE OtrosTribAlic (Otras Percepciones)): "), rg5329, internos + rg5329));
    EscribirLog(QStringLiteral("FE OtrosTribImporte (Interno): ") + FormatearImporteFE(internos));
    EscribirLog(QStringLiteral("FE OtrosTribImporte (Otras Percepciones): ") + FormatearImporteFE(rg5329));
    EscribirLog(QStringLiteral("FE IIBB: ") + FormatearImporteFE(iibb));
    EscribirLog(guiones);
  } catch (...) {
    EscribirLog(QStringLiteral("Error al debugtofile en AfipWSFE"));
  }
  pedido.ImporteTotal = total;
  pedido.ImporteNoGravado = noGravado;
  pedido.ImporteNeto = neto;
  pedido.ImporteExento = exento;

  if (!tipoC) {
    for (double a : kAlicuotas) {
      const TItemSumaIVA s = suma.ObtenerPorAlicuota(a);
      // A rate without a positive net gets no subtotal; rows at 0 % do get one, with code 3 and no
      // VAT.
      if (s.Neto > 0) pedido.SubtotalesIVA << TFESubtotalIVA{CodigoCondicionIVAWSMTXCA(a), s.IVA};
    }
    // One base serves all three taxes and contains them: a net of 100, 5 of internal taxes and 3
    // of IIBB give 108.
    const double base = internos + neto + rg5329 + iibb;
    if (internos > 0) pedido.OtrosTributos << TFEOtroTributo{4, QStringLiteral("Impuestos Internos"), base, internos};
    if (rg5329 > 0) pedido.OtrosTributos << TFEOtroTributo{9, QStringLiteral("RG5329/23"), base, rg5329};
    if (iibb > 0) pedido.OtrosTributos << TFEOtroTributo{2, QStringLiteral("IIBB Prov Salta"), base, iibb};
  }

  // The returned result replaces the whole of Resultado, so the number set earlier stays only when
  // the call raises. Renglones arrives past its last row after the loop, and suma keeps the sums
  // of the lines even where neto and iva were adjusted.
  Resultado = AutorizarComprobanteWSMTXCA(Mensaje, AprobadoParcial, pedido, Renglones, Cliente, TipoComprobante,
                                          NumeroAsociado, PercepcionRG5329, MostrarMensajes, suma, neto, exento,
                                          tributos, iva, total, bFEEnProduccion);
}
