/*
 * Builds SOAP envelopes as text, posts them to WSMTXCA and turns the XML answer into result
 * structures. Both public operations take the same path: check the credentials, build the envelope
 * between AbrirSobre and CerrarSobre, exchange it, parse it, look for the Body, then for a fault,
 * and last for the operation's own response element. They differ in failure: the number query lets
 * exceptions through as they come, while the authorisation rewords them, fills Mensaje and raises
 * again. The helpers share no state; each call has its own line buffer and document.
 */
#include "einvoice/AFIPConnectorStandalone.h"

#include "checkout/usumaiva.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "einvoice/uservicios_afip.h"
#include "einvoice/usoap.h"
#include "platform/dataset.h"
#include "platform/httpcliente.h"
#include "settings/variables_configuracion.h"

#include <QDomDocument>
#include <QStringList>

namespace {

// Namespace bound to the ws prefix inside the envelope. It is an identifier, not the address
// posted to, which DireccionWSMTXCA builds.
const char* const kEspacioWSMTXCA = "http://impl.service.wsmtxca.afip.gov.ar/service/";
const QString kCRLF = QStringLiteral("\r\n");

// --- Envelopes ------------------------------------------------------------------------------------

// Text for an element's content: XML's special characters escaped, and the characters XML 1.0
// cannot hold at all (control characters other than tab and line breaks) left out, so a product
// name never makes the envelope ill formed.
QString Escapar(const QString& texto) {
  // Characters are filtered first and escaped afterwards, because escaping alone would let a
  // control character such as 0x01 through and the XML would be invalid.
  QString limpio;
  limpio.reserve(texto.size());
  for (const QChar c : texto)
    if (c.unicode() >= 0x20 || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) limpio += c;
  return limpio.toHtmlEscaped();
}

// Amounts and item quantities share this formatter, in the envelope and in the log, so the figures
// logged read the same as those sent.
QString Importe(double valor) { return FormatearNumeroSQL2(valor); }
QString Entero(qint64 valor) { return QString::number(valor); }

// The envelope's lines. Unido: the next line continues this one (after comprobanteAsociado).
class TLineasSobre {
public:
  // Appends a line, or glues it to the previous one when a join was requested. On an empty buffer
  // there is nothing to join to, so the text starts the first line.
  void Linea(const QString& texto) {
    if (m_unir && !m_lineas.isEmpty()) m_lineas.last() += texto;
    else m_lineas << texto;
    // The join request lasts for one line; left set, it would run the rest of the envelope
    // together.
    m_unir = false;
  }
  // "<nombre>valor</nombre>", the value escaped.
  void Elemento(const char* nombre, const QString& valor) {
    const QString n = QLatin1String(nombre);
    // Only the value is escaped. The name goes out as it is, so it has to be a valid element name
    // fixed in the code.
    Linea(QLatin1Char('<') + n + QLatin1Char('>') + Escapar(valor) + QStringLiteral("</") + n + QLatin1Char('>'));
  }
  void SinSaltoDeLinea() { m_unir = true; }
  // The separator goes between lines, with none after the last. The UTF-8 bytes match the encoding
  // declared in the first line.
  QByteArray Texto() const { return m_lineas.join(kCRLF).toUtf8(); }

private:
  QStringList m_lineas;
  bool m_unir = false;
};

// Leaves the Envelope, Body and operation elements open for the caller's content. CerrarSobre must
// follow with the same operacion, or the closing tag will not match.
void AbrirSobre(TLineasSobre& s, const QString& operacion, const TFEAuthRequest& auth) {
  s.Linea(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  s.Linea(QStringLiteral("<soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:ws=\"%2\">")
              .arg(QLatin1String(kEspacioSobreSoap), QLatin1String(kEspacioWSMTXCA)));
  s.Linea(QStringLiteral("<soapenv:Header/>"));
  s.Linea(QStringLiteral("<soapenv:Body>"));
  s.Linea(QStringLiteral("<ws:") + operacion + QLatin1Char('>'));
  s.Linea(QStringLiteral("<authRequest>"));
  s.Elemento("token", auth.Token);
  s.Elemento("sign", auth.Sign);
  s.Elemento("cuitRepresentada", Entero(auth.Cuit));
  s.Linea(QStringLiteral("</authRequest>"));
}

void CerrarSobre(TLineasSobre& s, const QString& operacion) {
  s.Linea(QStringLiteral("</ws:") + operacion + QLatin1Char('>'));
  s.Linea(QStringLiteral("</soapenv:Body>"));
  s.Linea(QStringLiteral("</soapenv:Envelope>"));
}

// Exact, case-sensitive comparison with two codes; any other document type answers false. The
// envelope uses it to leave out the item VAT.
bool EsTipoB(const QString& TipoDoc) { return TipoDoc == QLatin1String("FCB") || TipoDoc == QLatin1String("NCB"); }
bool EsTipoA(const QString& TipoDoc) { return TipoDoc == QLatin1String("FCA") || TipoDoc == QLatin1String("NCA"); }

// --- The exchange ---------------------------------------------------------------------------------

QString DireccionWSMTXCA(bool Produccion) {
  return DireccionServicioAfip(Produccion ? ServidorWSMTXCAProduccion : ServidorWSMTXCAHomologacion,
                               QString::fromLatin1(kRutaMTXCA));
}

// One POST of the envelope; the answer's body whatever its status (a fault arrives with 500).
// Raises the loopback guard's failure before connecting and ETransportExecption, keeping the HTTP
// client's kind, when no answer arrives.
QByteArray Intercambiar(const QByteArray& sobre, bool Produccion) {
  const TRespuestaHttp r = EnviarSobreSoap(DireccionWSMTXCA(Produccion), QString(), sobre);
  // The length comes from the raw bytes, while the text is logged after passing through
  // OcultarCredenciales. The body returned to the parser is left untouched.
  EscribirLog(QStringLiteral("Respuesta WSMTXCA recibida, longitud: %1").arg(r.Cuerpo.size()));
  EscribirLog(OcultarCredenciales(QString::fromUtf8(r.Cuerpo)));
  return r.Cuerpo;
}

// --- Reading the answer -------------------------------------------------------------------------

// The answer as a DOM document, names as written (prefixes kept). Raises an Excepcion for text
// that is no XML, and for a document type declaration: an answer never needs one, and its
// entities are not expanded.
QDomDocument LeerRespuesta(const QByteArray& respuesta) {
  // Tested on the raw bytes before setContent, since once the parser has run the declaration would
  // already have been processed.
  if (respuesta.contains("<!DOCTYPE"))
    throw Excepcion(
        QStringLiteral("La respuesta de WSMTXCA trae una declaración de tipo de documento, que no se acepta."));
  QDomDocument doc;
  QString error;
  int linea = 0, columna = 0;
  // The false turns namespace processing off, so tagName() keeps its prefix. NombreLocal and the
  // searches by contains() count on that.
  if (!doc.setContent(respuesta, false, &error, &linea, &columna))
    throw Excepcion(QStringLiteral("La respuesta de WSMTXCA no es XML legible: %1 (línea %2, columna %3)")
                        .arg(error)
                        .arg(linea)
                        .arg(columna));
  return doc;
}

// The name without its prefix.
QString NombreLocal(const QDomElement& e) {
  // For example "soapenv:Fault" gives "Fault"; a name without a colon comes back whole.
  const QString n = e.tagName();
  const int dos = n.indexOf(QLatin1Char(':'));
  return dos < 0 ? n : n.mid(dos + 1);
}

// The first child of the document element whose name contains "Body"; null when none.
QDomElement BuscarBody(const QDomDocument& doc) {
  // Goes over the direct children of the root, so a Header before the Body is passed by. Searching
  // by contains() accepts whatever prefix the server chose.
  for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    if (e.tagName().contains(QLatin1String("Body"))) return e;
  return {};
}

// A child of that exact name; null when none.
QDomElement Hijo(const QDomElement& padre, const char* nombre) {
  // Looks at direct children and compares the whole name, prefix included. On a null parent it
  // gives a null element, so calls can be chained without checking each step.
  return padre.firstChildElement(QLatin1String(nombre));
}

// When the Body holds a Fault element (any prefix): its failure text, logged, in texto; true.
bool LeerFalla(const QDomElement& body, const QByteArray& respuesta, QString& texto) {
  // Remembers a Fault that had no faultstring, so the whole answer can be reported after the loop
  // instead of taking it for a normal response.
  bool hayFalla = false;
  for (QDomElement f = body.firstChildElement(); !f.isNull(); f = f.nextSiblingElement()) {
    if (NombreLocal(f) != QLatin1String("Fault")) continue;
    hayFalla = true;
    for (QDomElement s = f.firstChildElement(); !s.isNull(); s = s.nextSiblingElement()) {
      if (!s.tagName().contains(QLatin1String("faultstring"))) continue;
      // The text ends up in the log and in the caller's message, so credentials are masked before
      // it goes to either.
      texto = QStringLiteral("AFIP SOAP Fault: ") + OcultarCredenciales(s.text());
      EscribirLog(texto);
      return true;
    }
  }
  if (!hayFalla) return false;
  texto = QStringLiteral("Unknown AFIP SOAP Fault: ") + OcultarCredenciales(QString::fromUtf8(respuesta));
  EscribirLog(texto);
  return true;
}

// The items of an array that have both codigo and descripcion; SoloCodigoDescripcion keeps only
// those whose name contains "codigoDescripcion".
struct TCodigoDescripcion {
  QString Codigo, Descripcion;
};
QList<TCodigoDescripcion> Items(const QDomElement& arreglo, bool SoloCodigoDescripcion) {
  QList<TCodigoDescripcion> items;
  // A missing array is the normal case of an answer with nothing to report, and gives an empty
  // list.
  if (arreglo.isNull()) return items;
  for (QDomElement i = arreglo.firstChildElement(); !i.isNull(); i = i.nextSiblingElement()) {
    if (SoloCodigoDescripcion && !i.tagName().contains(QLatin1String("codigoDescripcion"))) continue;
    const QDomElement codigo = Hijo(i, "codigo");
    const QDomElement descripcion = Hijo(i, "descripcion");
    // isNull() tests whether the element exists, not whether it has text: an empty descripcion
    // still makes an item, a missing one drops it.
    if (!codigo.isNull() && !descripcion.isNull()) items << TCodigoDescripcion{codigo.text(), descripcion.text()};
  }
  return items;
}

// Lines joined as a text list: each one ended by CRLF.
QString TextoLineas(const QStringList& lineas) {
  QString t;
  // Unlike join(), this also ends the last line: two lines "a" and "b" give a CRLF after each, and
  // an empty list gives an empty text.
  for (const QString& l : lineas) t += l + kCRLF;
  return t;
}

QStringList LineasObservaciones(const QDomElement& respuesta) {
  QStringList lineas;
  for (const TCodigoDescripcion& o : Items(Hijo(respuesta, "arrayObservaciones"), true))
    lineas << QStringLiteral(" *") + o.Codigo + QStringLiteral(" : ") + o.Descripcion;
  return lineas;
}

void MostrarError(const QString& texto) {
  // The lambda holds texto by reference, so the text has to stay alive until the box has been
  // shown.
  EnHiloPrincipal([&] { MensajeModal(QStringLiteral("Error en Factura electrónica"), texto, TTipoMensaje::Error); });
}

}  // namespace

// --- Envelopes ------------------------------------------------------------------------------------

QByteArray SobreConsultarUltimoAutorizadoWSMTXCA(const QString& Token, const QString& Sign, int64_t Cuit,
                                                 int32_t CodigoTipoComprobante, int32_t PtoVta) {
  // The operation starts with "consultar" and the element inside it with "consulta". The two names
  // differ by one letter and are not interchangeable.
  const QString operacion = QStringLiteral("consultarUltimoComprobanteAutorizadoRequest");
  TLineasSobre s;
  AbrirSobre(s, operacion, TFEAuthRequest{Token, Sign, Cuit});
  s.Linea(QStringLiteral("<consultaUltimoComprobanteAutorizadoRequest>"));
  s.Elemento("codigoTipoComprobante", Entero(CodigoTipoComprobante));
  s.Elemento("numeroPuntoVenta", Entero(PtoVta));
  s.Linea(QStringLiteral("</consultaUltimoComprobanteAutorizadoRequest>"));
  CerrarSobre(s, operacion);
  return s.Texto();
}

// Writes the head first and then up to four arrays. The head's amounts come from Importes;
// ImporteTotal, ImporteNeto, ImporteExento and ImporteNoGravado of the request are not read here.
// Nothing is checked or added up, so the amounts must already agree with each other.
QByteArray SobreAutorizarComprobanteWSMTXCA(const TFEAutorizarComprobanteRequest& Request, const QString& TipoDoc,
                                            const TImportesCabeceraWSMTXCA& Importes) {
  const QString operacion = QStringLiteral("autorizarComprobanteRequest");
  const TFEAutorizarComprobanteRequest& r = Request;
  TLineasSobre s;
  AbrirSobre(s, operacion, r.Auth);
  s.Linea(QStringLiteral("<comprobanteCAERequest>"));
  s.Elemento("codigoTipoComprobante", Entero(r.CodigoTipoComprobante));
  s.Elemento("numeroPuntoVenta", Entero(r.NumeroPuntoVenta));
  s.Elemento("numeroComprobante", Entero(r.NumeroComprobante));
  // Converting to local time first can change the day: 01:30 UTC on the 2nd is still the 1st at
  // UTC-3, and the 1st is what gets sent.
  s.Elemento("fechaEmision", r.FechaEmision.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd")));
  s.Elemento("codigoTipoDocumento", Entero(r.CodigoTipoDocumento));
  s.Elemento("numeroDocumento", Entero(r.NumeroDocumento));
  s.Elemento("condicionIVAReceptor", Entero(r.CondicionIVAReceptor));
  s.Elemento("importeGravado", Importe(Importes.Gravado));
  s.Elemento("importeNoGravado", Importe(Importes.NoGravado));
  s.Elemento("importeExento", Importe(Importes.Exento));
  s.Elemento("importeSubtotal", Importe(Importes.Subtotal));
  s.Elemento("importeTotal", Importe(Importes.Total));
  // Currency and rate are fixed to pesos at 1.00, so the amounts must arrive in pesos.
  s.Elemento("codigoMoneda", QStringLiteral("PES"));
  s.Elemento("cotizacionMoneda", QStringLiteral("1.00"));
  s.Elemento("codigoConcepto", Entero(r.CodigoConcepto));

  if (!r.ComprobantesAsociados.isEmpty()) {
    s.Linea(QStringLiteral("<arrayComprobantesAsociados>"));
    for (const TFEComprobanteAsociado& a : r.ComprobantesAsociados) {
      s.Linea(QStringLiteral("<comprobanteAsociado>"));
      s.Elemento("codigoTipoComprobante", Entero(a.CodigoTipoComprobante));
      s.Elemento("numeroPuntoVenta", Entero(a.NumeroPuntoVenta));
      s.Elemento("numeroComprobante", Entero(a.NumeroComprobante));
      s.Linea(QStringLiteral("</comprobanteAsociado>"));
      // The next line is glued to this closing tag, whether it opens another associated document
      // or closes the array. With two documents, the end of the first and the start of the second
      // share a line, and so do the end of the second and the array's closing tag.
      s.SinSaltoDeLinea();
    }
    s.Linea(QStringLiteral("</arrayComprobantesAsociados>"));
  }
  if (!r.OtrosTributos.isEmpty()) {
    s.Linea(QStringLiteral("<arrayOtrosTributos>"));
    // Internal taxes and perceptions go out here, one element each with its own base, and not in
    // the taxed amount of the head.
    for (const TFEOtroTributo& t : r.OtrosTributos) {
      s.Linea(QStringLiteral("<otroTributo>"));
      s.Elemento("codigo", Entero(t.Codigo));
      s.Elemento("descripcion", t.Descripcion);
      s.Elemento("baseImponible", Importe(t.BaseImponible));
      s.Elemento("importe", Importe(t.Importe));
      s.Linea(QStringLiteral("</otroTributo>"));
    }
    s.Linea(QStringLiteral("</arrayOtrosTributos>"));
  }
  if (!r.Items.isEmpty()) {
    // Decided once for the whole document from TipoDoc, not from the items, so an ImporteIVA
    // filled in on a B document's item is simply not written.
    const bool sinIVA = EsTipoB(TipoDoc);
    s.Linea(QStringLiteral("<arrayItems>"));
    for (const TFEItem& i : r.Items) {
      s.Linea(QStringLiteral("<item>"));
      s.Elemento("unidadesMtx", Entero(i.UnidadesMtx));
      s.Elemento("codigoMtx", i.CodigoMtx);
      s.Elemento("codigo", i.Codigo);
      s.Elemento("descripcion", i.Descripcion);
      s.Elemento("cantidad", Importe(i.Cantidad));
      s.Elemento("codigoUnidadMedida", Entero(i.CodigoUnidadMedida));
      s.Elemento("precioUnitario", Importe(i.PrecioUnitario));
      s.Elemento("importeBonificacion", Importe(i.ImporteBonificacion));
      s.Elemento("codigoCondicionIVA", Entero(i.CodigoCondicionIVA));
      if (!sinIVA) s.Elemento("importeIVA", Importe(i.ImporteIVA));
      s.Elemento("importeItem", Importe(i.ImporteItem));
      s.Linea(QStringLiteral("</item>"));
    }
    s.Linea(QStringLiteral("</arrayItems>"));
  }
  // Independent of sinIVA: a B document whose request brings VAT subtotals still sends them.
  if (!r.SubtotalesIVA.isEmpty()) {
    s.Linea(QStringLiteral("<arraySubtotalesIVA>"));
    for (const TFESubtotalIVA& t : r.SubtotalesIVA) {
      s.Linea(QStringLiteral("<subtotalIVA>"));
      s.Elemento("codigo", Entero(t.Codigo));
      s.Elemento("importe", Importe(t.Importe));
      s.Linea(QStringLiteral("</subtotalIVA>"));
    }
    s.Linea(QStringLiteral("</arraySubtotalesIVA>"));
  }
  s.Linea(QStringLiteral("</comprobanteCAERequest>"));
  CerrarSobre(s, operacion);
  return s.Texto();
}

double OtrasPercepcionesWSMTXCA(const QString& TipoDoc, Currency PercepcionRG5329) {
  // The sale charges the perception from exactly 3000.00 on, and the document carries what was
  // charged.
  if (!EsTipoA(TipoDoc) || PercepcionRG5329 < Currency(3000)) return 0;
  // With "FCA", 2999.99 gives 0 and 3000.00 gives 3000. The limit is compared as Currency, so
  // binary rounding of a double cannot shift it; the conversion comes afterwards.
  return double(RedondearDecimales(4, PercepcionRG5329.ADouble()));
}

// --- The last authorised number ---------------------------------------------------------------------

TFEConsultarUltimoAutorizadoResult ConsultarUltimoAutorizadoWSMTXCA(const QString& Token, const QString& Sign,
                                                                    int32_t PtoVta, int64_t Cuit,
                                                                    const QString& TipoDoc, bool Produccion) {
  TFEConsultarUltimoAutorizadoResult r;
  r.Exito = false;
  r.PtoVta = PtoVta;
  // Type and number stay at 0 until an answer is understood; the code asked for waits in tipo and
  // is copied into the result on success.
  r.CbteTipo = 0;
  r.CbteNro = 0;
  const int32_t tipo = CbteTipoAFIP(TipoDoc);

  if (Token.isEmpty() || Sign.isEmpty()) {
    r.MensajeError = QStringLiteral("Token and Sign must be provided.");
    return r;
  }
  EscribirLog(QStringLiteral("WSMTXCA: se recibieron el token y la firma del ticket de acceso."));

  const QByteArray sobre = SobreConsultarUltimoAutorizadoWSMTXCA(Token, Sign, Cuit, tipo, PtoVta);
  // Just the heading is logged, because sobre carries the token and the sign in clear text.
  EscribirLog(QStringLiteral("SOAP Request para WSMTXCA:"));
  // There is no try around the exchange or the parsing, so a transport failure or unreadable XML
  // reaches the caller as an exception, not as Exito false.
  const QByteArray respuesta = Intercambiar(sobre, Produccion);
  const QDomDocument doc = LeerRespuesta(respuesta);
  const QDomElement body = BuscarBody(doc);
  // A fault comes inside a Body, so it is looked for before the response element. LeerFalla fills
  // MensajeError and Exito stays false.
  if (!body.isNull() && LeerFalla(body, respuesta, r.MensajeError)) return r;
  if (body.isNull()) {
    r.MensajeError = QStringLiteral("Could not find SOAP Body in the response.");
    EscribirLog(QStringLiteral("No se encontró el Body SOAP en la respuesta."));
    return r;
  }
  for (QDomElement e = body.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    if (!e.tagName().contains(QLatin1String("consultarUltimoComprobanteAutorizadoResponse"))) continue;
    // Errors are read before the number because code 1502 means that nothing has been authorised
    // yet for this point of sale and type. That is a valid answer, 0, and the first document can
    // follow it. Any other code goes on to the search for the number.
    for (const TCodigoDescripcion& error : Items(Hijo(e, "arrayErrores"), true)) {
      if (error.Codigo.trimmed() != QLatin1String("1502")) continue;
      r.Exito = true;
      r.CbteTipo = tipo;
      r.CbteNro = 0;
      EscribirLog(QStringLiteral("Error 1502: No hay comprobantes registrados. Devolviendo 0."));
      return r;
    }
    const QDomElement numero = Hijo(e, "numeroComprobante");
    if (!numero.isNull()) {
      bool ok = false;
      const int n = numero.text().trimmed().toInt(&ok);
      r.CbteNro = ok ? n : 0;
      r.Exito = true;
      r.CbteTipo = tipo;
      EscribirLog(QStringLiteral("Numero comprobante encontrado: %1").arg(r.CbteNro));
      return r;
    }
    r.MensajeError = QStringLiteral("Could not find \"numeroComprobante\" in the response.");
    EscribirLog(QStringLiteral("No se encontró numeroComprobante en la respuesta."));
  }
  return r;
}

// --- The CAE of a document ----------------------------------------------------------------------------

TFEResult AutorizarComprobanteWSMTXCA(QString& Mensaje, bool& ConObservaciones,
                                      const TFEAutorizarComprobanteRequest& Request, TDataSet& Lineas,
                                      TDataSet& Cliente, const QString& TipoDoc, int64_t NumeroAsociado,
                                      Currency PercepcionRG5329, bool MostrarMensaje, const TSumaIVA& SumaIVA,
                                      double Neto, double Exento, double ImpTrib, double ImporteIVA, double ImpTotal,
                                      bool Produccion) {
  // The associated documents travel in the request; the VAT reaches the service per rate.
  (void)Cliente;
  (void)NumeroAsociado;
  (void)SumaIVA;
  (void)ImporteIVA;
  TFEResult r;
  // Result, Mensaje and ConObservaciones are reset before the first possible exit, so nothing of a
  // previous document survives in the caller's variables.
  InicializarFEResult(r);
  Mensaje.clear();
  ConObservaciones = false;
  if (!Lineas.IsEmpty()) Lineas.First();

  if (Request.Auth.Token.isEmpty() || Request.Auth.Sign.isEmpty()) {
    r.MensajeError = QStringLiteral("Token and Sign must be provided.");
    return r;
  }
  EscribirLog(QStringLiteral("WSMTXCA: se recibieron el token y la firma del ticket de acceso."));

  // Used for the log below and nothing else; what is sent of the perception comes from
  // Request.OtrosTributos.
  const double otrasPercepciones = OtrasPercepcionesWSMTXCA(TipoDoc, PercepcionRG5329);

  // The log block has its own try so that a failure while writing the amounts does not stop the
  // authorisation.
  try {
    const QString guiones = QStringLiteral("-------------------------");
    EscribirLog(guiones);
    EscribirLog(
        QStringLiteral("FE %1-%2-%3").arg(TipoDoc).arg(Request.NumeroPuntoVenta).arg(Request.NumeroComprobante));
    EscribirLog(QStringLiteral("FE ImpTotal: ") + Importe(ImpTotal));
    EscribirLog(QStringLiteral("FE NetoNoGravado: ") + Importe(Request.ImporteNoGravado));
    EscribirLog(QStringLiteral("FE Neto: ") + Importe(Neto));
    EscribirLog(QStringLiteral("FE Exento: ") + Importe(Exento));
    EscribirLog(QStringLiteral("FE ImpTrib: ") + Importe(ImpTrib));
    EscribirLog(QStringLiteral("FE OtrosTribImporte (Otras Percepciones): ") + Importe(otrasPercepciones));
    EscribirLog(guiones);
  } catch (...) {
    EscribirLog(QStringLiteral("Error al debugtofile en AutorizarComprobanteWSMTXCA (before SOAP)"));
  }

  // The head's taxed amount is the net alone: internal taxes and the perception are other
  // tributes of the document (arrayOtrosTributos), which the total already counts once.
  TImportesCabeceraWSMTXCA cabecera;
  cabecera.Gravado = Neto;
  cabecera.NoGravado = Request.ImporteNoGravado;
  cabecera.Exento = Exento;
  cabecera.Subtotal = Neto;
  // Taken from the caller without recalculating. With a net of 1000.00, VAT of 210.00 and tributes
  // of 50.00, Gravado is 1000.00 and this should arrive as 1260.00.
  cabecera.Total = ImpTotal;
  const QByteArray sobre = SobreAutorizarComprobanteWSMTXCA(Request, TipoDoc, cabecera);
  // The envelope is built a second time from a copy with blank credentials, purely for the log. It
  // matches the one sent except for token and sign; sobre itself must not be logged.
  TFEAutorizarComprobanteRequest sinCredenciales = Request;
  sinCredenciales.Auth.Token.clear();
  sinCredenciales.Auth.Sign.clear();
  EscribirLog(QStringLiteral("SOAP Request para AutorizarComprobanteWSMTXCA:"));
  EscribirLog(QString::fromUtf8(SobreAutorizarComprobanteWSMTXCA(sinCredenciales, TipoDoc, cabecera)));

  try {
    const QByteArray respuesta = Intercambiar(sobre, Produccion);
    const QDomDocument doc = LeerRespuesta(respuesta);
    const QDomElement body = BuscarBody(doc);
    // A fault is returned, not raised: the caller learns of it from Error and from Mensaje, which
    // holds the same text as MensajeError.
    if (!body.isNull() && LeerFalla(body, respuesta, r.MensajeError)) {
      r.Error = true;
      Mensaje = r.MensajeError;
      return r;
    }
    if (body.isNull()) {
      r.MensajeError = QStringLiteral("Could not find SOAP Body in the response.");
      EscribirLog(QStringLiteral("No se encontró el Body SOAP en la respuesta."));
      return r;
    }
    QDomElement respuestaOp;
    // The null test in the condition ends the loop at the first match. The name is searched with
    // contains() because it may carry a prefix.
    for (QDomElement e = body.firstChildElement(); !e.isNull() && respuestaOp.isNull(); e = e.nextSiblingElement())
      if (e.tagName().contains(QLatin1String("autorizarComprobanteResponse"))) respuestaOp = e;
    if (respuestaOp.isNull()) {
      r.MensajeError = QStringLiteral("Could not find \"autorizarComprobanteResponse\" in the response.");
      EscribirLog(QStringLiteral("No se encontró \"autorizarComprobanteResponse\" en la respuesta."));
      return r;
    }
    const QDomElement resultado = Hijo(respuestaOp, "resultado");
    if (resultado.isNull()) {
      r.MensajeError = QStringLiteral("Could not find \"resultado\" in the response.");
      EscribirLog(QStringLiteral("No se encontró \"resultado\" en la respuesta."));
      return r;
    }

    // Compared exactly and without trimming: A and O bring a CAE, R is a rejection, and anything
    // else falls to the last branch.
    const QString letra = resultado.text();
    if (letra == QLatin1String("A") || letra == QLatin1String("O")) {
      const QDomElement comprobante = Hijo(respuestaOp, "comprobanteResponse");
      const QDomElement cae = Hijo(comprobante, "CAE");
      const QDomElement vence = Hijo(comprobante, "fechaVencimientoCAE");
      r.Aprobado = true;
      if (!cae.isNull()) r.CAE = cae.text();
      // The date arrives with hyphens and is kept without them: 2030-01-31 becomes 20300131.
      if (!vence.isNull()) r.CAEFchVto = vence.text().remove(QLatin1Char('-'));
      // The number is the one requested; the answer is not read for it.
      r.Numero = int(Request.NumeroComprobante);
      if (letra == QLatin1String("A")) {
        EscribirLog(QStringLiteral("FE APROBADA: CAE: ") + r.CAE + QStringLiteral(" FVTOCAE: ") + r.CAEFchVto);
      } else {
        // O is still an approval, with its CAE. The observations travel in Mensaje, and
        // ConObservaciones tells the caller that this text is not an error.
        ConObservaciones = true;
        Mensaje = TextoLineas(LineasObservaciones(respuestaOp));
        EscribirLog(QStringLiteral("FE APROBADA PARCIAL: CAE: ") + r.CAE + QStringLiteral(" FVTOCAE: ") + r.CAEFchVto);
        EscribirLog(QStringLiteral("FE OBSERVACIONES: ") + Mensaje);
      }
    } else if (letra == QLatin1String("R")) {
      QStringList lineas;
      // The false accepts array entries of any name, so no reason for the rejection is lost over
      // its tag. Errors come first and observations after them.
      for (const TCodigoDescripcion& e : Items(Hijo(respuestaOp, "arrayErrores"), false))
        lineas << e.Codigo + QStringLiteral(" : ") + e.Descripcion;
      lineas << LineasObservaciones(respuestaOp);
      Mensaje = TextoLineas(lineas);
      EscribirLog(QStringLiteral("FE RECHAZADA: ") + Mensaje);
      // Raised inside the try on purpose: the handler just below completes the message and lets it
      // go on to the caller.
      throw EDocumentoRechazado(QStringLiteral("Rechazado: ") + Mensaje);
    } else {
      r.MensajeError = QStringLiteral("Unknown result code: ") + letra;
      EscribirLog(r.MensajeError + QStringLiteral(". Full Response: ") +
                  OcultarCredenciales(QString::fromUtf8(respuesta)));
    }
  } catch (const EDocumentoRechazado& e) {
    // Placed ahead of the general handler so that a rejection is not turned into advice to retry.
    // Sending the same document again would not change the authority's answer.
    r.Error = true;
    r.MensajeError = QStringLiteral("Error ") + e.Mensaje();
    // Mensaje is the caller's own variable, so it keeps this text even though the function leaves
    // by exception and r is never returned.
    Mensaje = r.MensajeError;
    // Rethrows the same object, so its type and text stay as they were: the exception says
    // "Rechazado: ..." while Mensaje says "Error Rechazado: ...".
    throw;
  } catch (const std::exception& e) {
    // Transport failures and unreadable answers end up here. The text is masked once, before it
    // goes to the log, the message box and the new exception.
    const QString texto = OcultarCredenciales(MensajeDe(e));
    EscribirLog(QStringLiteral("Exception al solicitar CAE: ") + texto);
    r.Error = true;
    r.MensajeError = QStringLiteral("Error Exception en Factura electronica: ") + texto;
    Mensaje = r.MensajeError;
    // Shown before raising, and with the text of Mensaje, without the retry wording added below.
    if (MostrarMensaje) MostrarError(Mensaje);
    // Whether a CAE was already read decides the kind of error. Without one the document may be
    // tried again: a failure "timeout" leaves "Error Exception en Factura electronica: timeout" in
    // Mensaje and raises the same text inside "CAE no valido, reintente. (...)". With one,
    // EErrorFEOthers carries no advice to retry, since the authority has already authorised the
    // document.
    if (r.CAE.trimmed().isEmpty()) {
      r.MensajeError = QStringLiteral("CAE no valido, reintente. (") + Mensaje + QLatin1Char(')');
      throw ExcepcionConCausa(r.MensajeError, e);
    }
    throw EErrorFEOthers(r.MensajeError);
  }
  return r;
}
