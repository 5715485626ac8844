// WSMTXCA's autorizarComprobante and consultarUltimoComprobanteAutorizado. A document is checked
// as the authority checks one (its ticket, its number, the head's sums, the VAT of its letter, a
// credit note's associated document) and, when it passes, authorised with a 14-digit CAE and
// stored, so that the last number follows it and a later query finds it.

#include "tools/afip-local/wsmtxca.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace {

// The authority's number of "no document authorised yet" for the point of sale and type.
constexpr qint64 kSinComprobantes = 1502;

// The largest difference the authority lets pass between a sum and its parts.
constexpr double kTolerancia = 0.01 + 1e-9;

// Held as text because the codes gathered from arraySubtotalesIVA are turned back into text from
// the integer read, and the two lists are compared as strings.
const QStringList kCodigosIVA = {QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                 QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("9")};

// Type 13 is in this group and in the credit notes below, so such a document must name an
// associated one and must not carry VAT subtotals.
bool EsTipoC(qint64 tipo) { return tipo == 11 || tipo == 12 || tipo == 13; }
bool EsNotaCredito(qint64 tipo) { return tipo == 3 || tipo == 8 || tipo == 13 || tipo == 53; }
// Holds every type the two tests above name. A type added to either of them has to be added here
// too, or its documents are refused with 1520.
bool EsTipoConocido(qint64 tipo) {
  static const QList<qint64> tipos = {1, 2, 3, 6, 7, 8, 11, 12, 13, 51, 52, 53};
  return tipos.contains(tipo);
}

// An xsd:decimal child: 0 when an optional one is absent; the Client fault for text that is no
// decimal number. The text is kept as it came, for the store.
struct TDecimal {
  // An absent optional amount is 0 here and empty in Texto: the sums use the first, and the store
  // writes "0" on seeing the second.
  double Valor = 0;
  QString Texto;
};
TDecimal Decimal(TLectorElementos& l, const QString& nombre, bool requerido = true) {
  // A point is the only separator and there is no exponent: "1210.5", "5." and ".5" pass, "1,5"
  // and "1e3" raise the fault.
  static const QRegularExpression forma(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
  const QString t = l.Texto(nombre, requerido);
  // An optional element that is present but empty counts as absent. An empty required one gets no
  // such pass: the pattern asks for at least one digit.
  if (t.isEmpty() && !requerido) return {};
  if (!forma.match(t).hasMatch())
    throw TFallaSoap{QStringLiteral("Client"),
                     QStringLiteral("El valor de <%1> no es un número decimal: \"%2\"").arg(nombre, t),
                     {}};
  return {t.toDouble(), t};
}

// Every item of a wrapped array, each read by leer; an array holds at least one item, and
// nothing but items of that name.
void CadaItem(const TNodoXml& arreglo, const QString& nombre, const std::function<void(TLectorElementos&)>& leer) {
  TLectorElementos l(arreglo, QString());
  // The first item is asked for as required and the others as optional, so an empty wrapper is
  // refused while the loop simply ends when no further item follows.
  const TNodoXml* item = &l.Requerido(nombre);
  for (; item; item = l.Opcional(nombre)) {
    TLectorElementos i(*item, QString());
    leer(i);
    // Comes right after leer, so leer has to read every child the item may have, even those whose
    // value it drops.
    i.Fin();
  }
  l.Fin();
}

// The fake's CAE of a document: 14 digits that depend only on the document, so a test can tell
// two documents apart and the same document always reads the same code.
QString CAEDe(qint64 cuit, qint64 ptoVta, qint64 tipo, qint64 numero) {
  // The slashes keep neighbouring numbers apart: point of sale 1 with type 11 gives "1/11", point
  // of sale 11 with type 1 gives "11/1".
  return CodigoAutorizacionAfip(QStringLiteral("mtxca/%1/%2/%3/%4").arg(cuit).arg(ptoVta).arg(tipo).arg(numero),
                                QLatin1Char('7'));
}

}  // namespace

// Serves the queued results in the order they were asked for, one per call, and nothing when the
// queue is empty. It takes Cerrojo itself, and a std::mutex cannot be locked twice by one thread,
// so the caller must not hold it.
std::optional<TAfipLocal::TEstado::TResultadoMTXCA> TAfipLocal::TEstado::TomarResultadoMTXCA() {
  std::lock_guard<std::mutex> g(Cerrojo);
  if (ResultadosMTXCA.empty()) return std::nullopt;
  TResultadoMTXCA r = ResultadosMTXCA.front();
  // The copy above is made first because this may erase the entry. One queued with Veces 2 is
  // served, drops to 1, is served again and goes.
  if (--ResultadosMTXCA.front().Veces <= 0) ResultadosMTXCA.erase(ResultadosMTXCA.begin());
  return r;
}

// Adds to the end of the queue, behind results still pending. A count of zero or less has to be
// dropped here, because TomarResultadoMTXCA hands out the front entry before it looks at its count
// and would serve it once.
void TAfipLocal::ResponderResultadoMTXCA(const QString& resultado, const QString& texto, int veces) {
  if (veces <= 0) return;
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  m_estado->ResultadosMTXCA.push_back({resultado, texto, veces});
}

// The number travels from the query to the answer in a local variable, since TConsultaMTXCA fills
// its own Numero only for queries that send one. It stays 0 when the ticket fails, because the
// lambda does not run then.
TRespuestaAfip MtxcaConsultarUltimoComprobanteAutorizado(TAfipLocal::TEstado& e, TPeticionAfip& p) {
  qint64 numero = 0;
  const TConsultaMTXCA q = AtenderConsultaMTXCA(
      e, p, QStringLiteral("consultaUltimoComprobanteAutorizadoRequest"), false, [&](TConsultaMTXCA& c) {
        // The store's 0 means that nothing is authorised yet for this CUIT, point of sale and
        // type; it becomes error 1502 and is not sent as a number.
        numero = e.Bd->UltimoAutorizado(c.Cuit, int(c.PtoVta), int(c.Tipo));
        if (numero == 0)
          c.Errores << TCodigoDescripcionMTXCA{
              kSinComprobantes, QStringLiteral("No existen comprobantes autorizados para el punto de venta %1 y el "
                                               "tipo de comprobante %2.")
                                    .arg(c.PtoVta)
                                    .arg(c.Tipo)};
      });

  TRespuestaAfip r;
  r.Sobre = RespuestaMTXCA(p.Operacion, [&](QXmlStreamWriter& x) {
    // Depends on the number and not on the errors, so both elements are written when the query
    // found its number and errors were added besides.
    if (numero > 0) x.writeTextElement(QStringLiteral("numeroComprobante"), TextoEntero(numero));
    EscribirCodigosDescripcionMTXCA(x, QStringLiteral("arrayErrores"), q.Errores);
  });
  r.Resultado = QStringLiteral("PtoVta %1, tipo %2: ").arg(q.PtoVta).arg(q.Tipo) +
                (q.Errores.isEmpty() ? QStringLiteral("número %1").arg(numero) : TextoErroresMTXCA(q.Errores));
  return r;
}

// Works in four stages: reads the whole request, gathers the business errors, settles the result
// and stores an authorised document, then writes the answer. Schema faults leave by exception
// before anything is stored; business errors are collected in errores and answered together.
TRespuestaAfip MtxcaAutorizarComprobante(TAfipLocal::TEstado& e, TPeticionAfip& p) {
  TLectorElementos l(*p.Elemento, QString());
  const TNodoXml& auth = l.Requerido(QStringLiteral("authRequest"));
  const TNodoXml& comprobante = l.Requerido(QStringLiteral("comprobanteCAERequest"));
  l.Fin();

  // The document, in the order of the service's schema.
  TLectorElementos c(comprobante, QString());
  // The reads from here to c.Fin() follow the schema's order, and that order is part of the check.
  // A new element has to be read at its place, even if its value is not needed.
  const qint64 tipo = c.Entero(QStringLiteral("codigoTipoComprobante"));
  const qint64 ptoVta = c.Entero(QStringLiteral("numeroPuntoVenta"));
  const qint64 numero = c.Entero(QStringLiteral("numeroComprobante"));
  const QString textoFecha = c.Texto(QStringLiteral("fechaEmision"));
  // The calendar is checked as well as the form: 30 February gives an invalid date and raises the
  // same fault.
  const QDate fecha = QDate::fromString(textoFecha, Qt::ISODate);
  if (!fecha.isValid())
    throw TFallaSoap{QStringLiteral("Client"),
                     QStringLiteral("El valor de <fechaEmision> no es una fecha: \"%1\"").arg(textoFecha),
                     {}};
  const qint64 tipoDoc = c.Entero(QStringLiteral("codigoTipoDocumento"), false);
  const qint64 nroDoc = c.Entero(QStringLiteral("numeroDocumento"), false);
  const qint64 condicionIVA = c.Entero(QStringLiteral("condicionIVAReceptor"));
  const TDecimal gravado = Decimal(c, QStringLiteral("importeGravado"), false);
  const TDecimal noGravado = Decimal(c, QStringLiteral("importeNoGravado"), false);
  const TDecimal exento = Decimal(c, QStringLiteral("importeExento"), false);
  const TDecimal subtotal = Decimal(c, QStringLiteral("importeSubtotal"));
  // Only its form is checked. The taxes used in the total's check and in the store are the sum of
  // arrayOtrosTributos.
  Decimal(c, QStringLiteral("importeOtrosTributos"), false);
  const TDecimal total = Decimal(c, QStringLiteral("importeTotal"));
  const QString moneda = c.Texto(QStringLiteral("codigoMoneda"));
  const TDecimal cotizacion = Decimal(c, QStringLiteral("cotizacionMoneda"));
  c.Texto(QStringLiteral("observaciones"), false);
  const qint64 concepto = c.Entero(QStringLiteral("codigoConcepto"));

  int asociados = 0;
  // The wrapper may be missing, but when it comes it needs at least one item. The items are read
  // for their form, and only how many there are matters later.
  if (const TNodoXml* a = c.Opcional(QStringLiteral("arrayComprobantesAsociados"))) {
    CadaItem(*a, QStringLiteral("comprobanteAsociado"), [&](TLectorElementos& i) {
      i.Entero(QStringLiteral("codigoTipoComprobante"));
      i.Entero(QStringLiteral("numeroPuntoVenta"));
      i.Entero(QStringLiteral("numeroComprobante"));
      ++asociados;
    });
  }
  double tributos = 0;
  if (const TNodoXml* a = c.Opcional(QStringLiteral("arrayOtrosTributos"))) {
    CadaItem(*a, QStringLiteral("otroTributo"), [&](TLectorElementos& i) {
      i.Entero(QStringLiteral("codigo"));
      i.Texto(QStringLiteral("descripcion"), false);
      Decimal(i, QStringLiteral("baseImponible"));
      tributos += Decimal(i, QStringLiteral("importe")).Valor;
    });
  }
  // At least one item is required. Nothing read from the items is kept, and no sum below uses
  // their amounts.
  const TNodoXml& items = c.Requerido(QStringLiteral("arrayItems"));
  CadaItem(items, QStringLiteral("item"), [&](TLectorElementos& i) {
    i.Entero(QStringLiteral("unidadesMtx"), false);
    i.Texto(QStringLiteral("codigoMtx"), false);
    i.Texto(QStringLiteral("codigo"), false);
    i.Texto(QStringLiteral("descripcion"));
    Decimal(i, QStringLiteral("cantidad"), false);
    i.Entero(QStringLiteral("codigoUnidadMedida"));
    Decimal(i, QStringLiteral("precioUnitario"), false);
    Decimal(i, QStringLiteral("importeBonificacion"), false);
    i.Entero(QStringLiteral("codigoCondicionIVA"));
    Decimal(i, QStringLiteral("importeIVA"), false);
    Decimal(i, QStringLiteral("importeItem"));
  });
  double iva = 0;
  QStringList codigosIVA;
  // Notes that the wrapper came, whatever its amounts: a subtotal of 0 counts as well in the check
  // on C documents.
  bool conSubtotales = false;
  if (const TNodoXml* a = c.Opcional(QStringLiteral("arraySubtotalesIVA"))) {
    conSubtotales = true;
    CadaItem(*a, QStringLiteral("subtotalIVA"), [&](TLectorElementos& i) {
      codigosIVA << TextoEntero(i.Entero(QStringLiteral("codigo")));
      iva += Decimal(i, QStringLiteral("importe")).Valor;
    });
  }
  // Ends the document's schema check, which comes before the ticket's: a malformed document raises
  // its fault even when the ticket would have been refused.
  c.Fin();

  // The checks, each error as the service lists it.
  qint64 cuit = 0;
  QList<TCodigoDescripcionMTXCA> errores;
  // The checks on the document need the cuit filled in here, so they run only if neither the
  // ticket nor a test's request has left an error.
  if (const auto error = ValidarAuthMTXCA(e, auth, cuit)) errores << *error;
  if (p.ErroresPedidos) errores << TCodigoDescripcionMTXCA{p.ErroresPedidos->Codigo, p.ErroresPedidos->Mensaje};
  if (errores.isEmpty()) {
    // None of the following checks stops the others, so one answer can list several errors: an
    // unknown type may bring 1520 and 1503 together.
    const qint64 ultimo = e.Bd->UltimoAutorizado(cuit, int(ptoVta), int(tipo));
    if (!EsTipoConocido(tipo))
      errores << TCodigoDescripcionMTXCA{1520, QStringLiteral("El tipo de comprobante %1 no es válido.").arg(tipo)};
    // After number 41 only 42 passes, so repeated and skipped numbers are both refused. With
    // nothing authorised ultimo is 0 and the first document must be number 1.
    if (numero != ultimo + 1)
      errores << TCodigoDescripcionMTXCA{
          1503, QStringLiteral("El número de comprobante informado (%1) debe ser el siguiente al último "
                               "autorizado (%2).")
                    .arg(numero)
                    .arg(ultimo)};
    if (concepto < 1 || concepto > 3)
      errores << TCodigoDescripcionMTXCA{1510, QStringLiteral("El código de concepto %1 no es válido.").arg(concepto)};
    // The rate is compared as a number, so "1", "1.00" and "1.000000" all pass.
    if (moneda != QLatin1String("PES") || std::abs(cotizacion.Valor - 1) > 1e-9)
      errores << TCodigoDescripcionMTXCA{1530, QStringLiteral("La moneda debe ser PES con cotización 1.")};
    // With 100 taxed and 50 exempt, a subtotal of 150.01 passes and 150.02 gives 1540. The tiny
    // extra in kTolerancia keeps binary rounding from refusing a difference of exactly one cent.
    if (std::abs(subtotal.Valor - (gravado.Valor + noGravado.Valor + exento.Valor)) > kTolerancia)
      errores << TCodigoDescripcionMTXCA{
          1540, QStringLiteral("El importe subtotal %1 debe ser la suma de los importes gravado, no "
                               "gravado y exento (%2).")
                    .arg(subtotal.Texto, TextoImporteAfip(gravado.Valor + noGravado.Valor + exento.Valor))};
    // Starts from the subtotal as sent, not from its parts, so a wrong subtotal is reported once
    // if the total agrees with it. Example: subtotal 1000, VAT 210 and taxes 15 call for 1225.
    if (std::abs(total.Valor - (subtotal.Valor + iva + tributos)) > kTolerancia)
      errores << TCodigoDescripcionMTXCA{
          1541, QStringLiteral("El importe total %1 debe ser el subtotal más el IVA y los otros "
                               "tributos (%2).")
                    .arg(total.Texto, TextoImporteAfip(subtotal.Valor + iva + tributos))};
    if (EsTipoC(tipo) && conSubtotales)
      errores << TCodigoDescripcionMTXCA{1550, QStringLiteral("Un comprobante C no lleva subtotales de IVA.")};
    // One error per subtotal, repeats included: two subtotals with the unlisted code 7 give two
    // 1551.
    for (const QString& codigo : codigosIVA)
      if (!kCodigosIVA.contains(codigo))
        errores << TCodigoDescripcionMTXCA{1551,
                                           QStringLiteral("El código de alícuota de IVA %1 no es válido.").arg(codigo)};
    if (EsNotaCredito(tipo) && asociados == 0)
      errores << TCodigoDescripcionMTXCA{1560,
                                         QStringLiteral("Una nota de crédito debe informar el comprobante asociado.")};
  }

  // What the switch asks for, for a document that passed.
  QString resultado = errores.isEmpty() ? QStringLiteral("A") : QStringLiteral("R");
  QList<TCodigoDescripcionMTXCA> observaciones;
  if (errores.isEmpty()) {
    // Only a document that passed takes a result from the queue; a refused one leaves it waiting
    // for the next.
    if (const auto pedido = e.TomarResultadoMTXCA()) {
      resultado = pedido->Resultado;
      // "O" adds an observation and the document is still authorised. "R" adds error 1599, so it
      // gets no CAE, is not stored, and its number remains the next one expected.
      if (resultado == QLatin1String("O"))
        observaciones << TCodigoDescripcionMTXCA{
            31, pedido->Texto.isEmpty()
                    ? QStringLiteral("El receptor no está registrado en el padrón (observación de prueba).")
                    : pedido->Texto};
      else if (resultado == QLatin1String("R"))
        errores << TCodigoDescripcionMTXCA{1599, pedido->Texto.isEmpty()
                                                     ? QStringLiteral("Comprobante rechazado (rechazo de prueba).")
                                                     : pedido->Texto};
    }
  }

  const bool autorizado = resultado == QLatin1String("A") || resultado == QLatin1String("O");
  const QString cae = autorizado ? CAEDe(cuit, ptoVta, tipo, numero) : QString();
  // Ten days from the document's own date, not from today. The store and the answer both take it
  // from here, each in its own format.
  const QDate vence = fecha.addDays(10);
  if (autorizado) {
    // The store counts an authorised document as "A", observations or not.
    TComprobanteAfip k;
    k.Cuit = cuit;
    k.PtoVta = int(ptoVta);
    k.CbteTipo = int(tipo);
    k.CbteNro = numero;
    k.Concepto = int(concepto);
    k.DocTipo = int(tipoDoc);
    k.DocNro = nroDoc;
    k.CbteFch = fecha.toString(QStringLiteral("yyyyMMdd"));
    // Amounts sent by the client are stored with the text they came in, so "1210.5" stays as it
    // is.
    k.ImpTotal = total.Texto;
    // The three names cross over here: ImpTotConc takes the untaxed amount, ImpNeto the taxed one
    // and ImpOpEx the exempt one. EscribirComprobante in wsmtxca_consultar.cpp undoes the same
    // mapping, so the two must change together.
    k.ImpTotConc = noGravado.Texto.isEmpty() ? QStringLiteral("0") : noGravado.Texto;
    k.ImpNeto = gravado.Texto.isEmpty() ? QStringLiteral("0") : gravado.Texto;
    k.ImpOpEx = exento.Texto.isEmpty() ? QStringLiteral("0") : exento.Texto;
    // Taxes and VAT are sums of several items with no single text to keep, so they are formatted
    // from the number.
    k.ImpTrib = TextoImporteAfip(tributos);
    k.ImpIVA = TextoImporteAfip(iva);
    k.MonId = moneda;
    k.MonCotiz = cotizacion.Texto;
    k.Resultado = QStringLiteral("A");
    k.CodAutorizacion = cae;
    k.EmisionTipo = QStringLiteral("CAE");
    // Dates are stored as eight digits and the processing time as fourteen, the forms
    // wsmtxca_consultar.cpp parses. A text in another form would be left out of its answer.
    k.FchVto = vence.toString(QStringLiteral("yyyyMMdd"));
    k.FchProceso = AhoraArgentina().toString(QStringLiteral("yyyyMMddHHmmss"));
    e.Bd->GuardarComprobante(k);
  }
  (void)condicionIVA;

  TRespuestaAfip r;
  r.Sobre = RespuestaMTXCA(p.Operacion, [&](QXmlStreamWriter& x) {
    x.writeTextElement(QStringLiteral("resultado"), resultado);
    // A refused document gets the result and the errors alone, with no comprobanteResponse.
    if (autorizado) {
      x.writeStartElement(QStringLiteral("comprobanteResponse"));
      x.writeTextElement(QStringLiteral("cuit"), TextoEntero(cuit));
      x.writeTextElement(QStringLiteral("codigoTipoComprobante"), TextoEntero(tipo));
      x.writeTextElement(QStringLiteral("numeroPuntoVenta"), TextoEntero(ptoVta));
      x.writeTextElement(QStringLiteral("numeroComprobante"), TextoEntero(numero));
      x.writeTextElement(QStringLiteral("fechaEmision"), fecha.toString(Qt::ISODate));
      x.writeTextElement(QStringLiteral("CAE"), cae);
      x.writeTextElement(QStringLiteral("fechaVencimientoCAE"), vence.toString(Qt::ISODate));
      x.writeEndElement();
    }
    EscribirCodigosDescripcionMTXCA(x, QStringLiteral("arrayObservaciones"), observaciones);
    EscribirCodigosDescripcionMTXCA(x, QStringLiteral("arrayErrores"), errores);
  });
  // A refusal reads, for example, "PtoVta 1, tipo 6, número 44: R" followed by the list of errors;
  // an authorised document shows its CAE instead.
  r.Resultado = QStringLiteral("PtoVta %1, tipo %2, número %3: %4").arg(ptoVta).arg(tipo).arg(numero).arg(resultado) +
                (autorizado ? QStringLiteral(" CAE ") + cae : QString()) +
                (errores.isEmpty() ? QString() : QLatin1Char(' ') + TextoErroresMTXCA(errores));
  return r;
}
