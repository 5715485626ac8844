/*
 * Drives a fiscal printer over HTTP: each operation becomes a JSON command posted to the printer,
 * and the reply's return code decides whether it worked. The ticket, invoice and credit note
 * methods differ mainly in their command codes; shared helpers lay out the fields,
 * EnviarComandoCampos or EnviarComando writes the request, EnviarJSON carries it and
 * VerificarRespuesta judges it. A refusal is recorded in HayError and TextoError, while a missing
 * reply raises an exception. The address and read timeout are shared by all printer objects, and
 * the address has to be set before the first command. HayError is not put back to false by these
 * methods, so a caller that reuses an object has to reset it between operations.
 */
#include "fiscal/impresorafiscaltm900.h"

#include "data/globales.h"
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "platform/json.h"

#include <QHash>
#include <atomic>
#include <cmath>
#include <mutex>

namespace {

// Guards g_direccion, since a QString may not be written in one thread while another reads it. The
// timeout beside it is a plain number and needs only to be atomic.
std::mutex g_mutexDireccion;
QString g_direccion;
std::atomic<int> g_tiempoLecturaMs{kTiempoLecturaImpresoraTM900Ms};

struct TFilaCodigo {
  const char* Codigo;
  const char* Texto = nullptr;  // none: the maker's text is not available here
};

// In the printer's own order. Only the rows that tell the operator something carry their own text.
constexpr TFilaCodigo kFilasCodigos[] = {
      {"0000", "Resultado exitoso"},
      {"0001", "Error interno"},
      {"0002"}, {"0003"},
      {"0101", "Comando inválido para el estado actual"},
      {"0102", "Comando inválido para el documento actual"},
      {"0103"}, {"0104"}, {"0105"}, {"0106"}, {"0107"}, {"0108"}, {"0109"}, {"010C"}, {"0201"},
      {"0202", "Comando inválido"},
      {"0203", "Campos en exceso"},
      {"0204", "Campos en defecto"},
      {"0205"}, {"0206"}, {"0207"}, {"0208"}, {"0209"}, {"020A"}, {"020B"}, {"020C"}, {"020D"}, {"020E"},
      {"020F"},
      {"0210", "Largo del campo inválido"},
      {"0211", "Extensión del comando inválida"},
      {"0212"}, {"0213"}, {"0214"}, {"0215"}, {"0216"}, {"0219"}, {"0250"}, {"0251"}, {"0301"},
      {"0302", "Impresora fuera de línea"},
      {"0303"},
      {"0304", "Problemas de papel, no se encuentra en condiciones para realizar la acción requerida, "
                "verificar si hay papel en rollo, slip o validación al mismo tiempo"},
      {"0305", "Poco papel disponible"},
      {"0306"}, {"0307"}, {"0308"}, {"0309"}, {"030A"}, {"030B"}, {"030C"}, {"030D"}, {"0401"}, {"0402"},
      {"0404"}, {"0405"}, {"0430"}, {"0436"}, {"0437"}, {"0438"}, {"0439"}, {"0440"}, {"043A"}, {"043B"},
      {"043C"}, {"043D"}, {"043E"}, {"043F"}, {"0441"}, {"0442"}, {"0450"}, {"0451"}, {"0452"}, {"0453"},
      {"0454"}, {"0455"}, {"0456"}, {"0501"}, {"0502"}, {"0503"}, {"0505"},
      {"0506", "CUIT inválido"},
      {"0507"}, {"0508"}, {"0509"}, {"050A"}, {"050B"}, {"0513"}, {"0514"}, {"0515"}, {"0516"}, {"0518"},
      {"0519"}, {"0520"}, {"0521"}, {"0522"}, {"0524"}, {"0525"}, {"0526"}, {"0527"}, {"0550"}, {"0555"},
      {"0556"}, {"0601"}, {"0604"}, {"0801"},
      {"0802", "Require un Cierre Z"},
      {"0803"},
      {"0804", "Requiere jornada fiscal abierta"},
      {"0807"}, {"0808"}, {"0809"}, {"080A"}, {"080B"}, {"080C"}, {"0810"}, {"0811"}, {"0812"}, {"0813"},
      {"0814"}, {"0815"}, {"0816"}, {"0817"}, {"0818"}, {"0819"}, {"0901"}, {"0902"}, {"0903"}, {"0904"},
      {"0905"}, {"0906"}, {"0907"}, {"0908"},
      {"0909", "El total de la transacción debe ser mayor a cero"},
      {"090A"}, {"090B"}, {"090F"}, {"0910"}, {"091E"}, {"0A01"}, {"0A02"}, {"0A03"}, {"0A04"}, {"0A05"},
      {"0A06"}, {"0A07"}, {"0A0A"}, {"0A0B"}, {"0A0C"}, {"0A0F"}, {"0A10"},
      {"0A31", "Código de tipo de pago inválido"},
      {"0A32"}, {"0A33"}, {"0A34"},
      {"0B01", "Tipo de documento del comprador inválido"},
      {"0B02"},
      {"0B03", "CUIT/CUIL inválido"},
      {"0B04"}, {"0B05"}, {"0B06"}, {"0B07"}, {"0B08"}, {"0B09"}, {"0B0A"}, {"0B0B"}, {"0B0C"}, {"0B0D"},
      {"0B0E"}, {"0B11"}, {"0B12"}, {"0B13"}, {"0B14"}, {"0B15"}, {"0B16"}, {"0B17"}, {"0B18"}, {"0B19"},
      {"0B1A"}, {"0B1B"}, {"0B1C"}, {"0B1D"}, {"0E02"}, {"1003"}, {"1004"}, {"1005"}, {"1006"}, {"1007"},
      {"1008"}, {"1014"}, {"1015"}, {"2005"},
      {"2006", "Código de condición frente al IVA inválido"},
      {"2007"}, {"2008"}, {"2009"},
      {"7001", "Cable de red desconectado"},
      {"7002"}, {"7003"}, {"7004"}, {"7005"}, {"7006"},
      {"FFFF", "Error desconocido"},
};

// Lista keeps the rows in the order of the table for whoever lists them, and Indice maps a code to
// its position in Lista, so the two have to be filled together.
struct TTablaCodigos {
  QList<TCodigoRetornoTM900> Lista;
  QHash<QString, qsizetype> Indice;
};

// Built on the first call and never changed afterwards. C++ makes the first construction of a
// local static safe between threads, so later readers need no lock.
const TTablaCodigos& Tabla() {
  static const TTablaCodigos tabla = [] {
    TTablaCodigos t;
    for (const TFilaCodigo& f : kFilasCodigos) {
      const QString codigo = QString::fromLatin1(f.Codigo);
      // The size is read before the row is appended, which makes it the position the row is about
      // to take: "0000" gets 0 and "0001" gets 1. Swapping the two steps would make each code
      // point one row too far.
      t.Indice.insert(codigo, t.Lista.size());
      // A row without its own text gets a general one with the code in it, so "0002" reads "Error
      // de la impresora fiscal, código 0002". The texts hold accents and are decoded as UTF-8; the
      // codes are plain ASCII.
      t.Lista.append({codigo, f.Texto ? QString::fromUtf8(f.Texto)
                                      : QStringLiteral("Error de la impresora fiscal, código ") + codigo});
    }
    return t;
  }();
  return tabla;
}

// The member "return code" (with its blank, as the printer names it) as text; empty when missing.
QString CodigoDe(const TJsonDocumento& Doc) {
  // A reply without the member gives an empty code, which is not in the table, so
  // VerificarRespuesta reports it as an unknown code and not as a success.
  const TJsonValor* v = JsonMiembro(Doc, "return code");
  return v ? JsonValorComoTexto(*v) : QString();
}

QString N(int Ancho, int Decimales, double Valor) { return FormatearNumero(Ancho, Decimales, Valor); }
QString N(int Ancho, int Decimales, Currency Valor) { return FormatearNumero(Ancho, Decimales, Valor); }

// Lays out the fifteen fields of an item line for the ticket, the invoice and the credit note. The
// printer receives them as a bare list without names, so the order is the meaning: moving or
// dropping one shifts all that follow.
QStringList CamposItem(const QString& Extra1, const QString& Extra2, const QString& Extra3, const QString& Extra4,
                       const QString& Descripcion, Currency Cantidad, Currency PrecioUnitario, double PorcentajeIVA,
                       Currency ImpuestosInternosFijos, double PorcentajeImpuestosInternos, int CodigoUnidad,
                       const QString& CodigoBarras, const QString& CodigoInterno, int Entero, int CondicionIVA,
                       int DecimalesPorcentajeInterno) {
  // The numbers lose their point and keep a fixed count of decimals: a quantity of 1.5 goes as
  // "15000" and a rate of 21 as "2100". Only the internal-tax percentage has a count that varies,
  // chosen by the caller.
  return {Extra1,
          Extra2,
          Extra3,
          Extra4,
          Descripcion,
          N(5, 4, Cantidad),
          N(7, 4, PrecioUnitario),
          N(2, 2, PorcentajeIVA),
          N(7, 4, ImpuestosInternosFijos),
          N(0, DecimalesPorcentajeInterno, PorcentajeImpuestosInternos),
          N(6, 0, double(CodigoUnidad)),
          CodigoBarras,
          CodigoInterno,
          N(2, 0, double(Entero)),
          N(1, 0, double(CondicionIVA))};
}

// The five fields of a discount, the same for the three kinds of document. The amount goes with
// two decimals and no point, so 10.50 is sent as "1050".
QStringList CamposAjuste(const QString& Descripcion, Currency Monto, double PorcentajeIVA, int Codigo,
                         int CondicionIVA) {
  return {Descripcion, N(10, 2, Monto), N(2, 2, PorcentajeIVA), N(50, 0, double(Codigo)),
          N(1, 0, double(CondicionIVA))};
}

// The seven fields of a payment, shared by ticket and invoice. Entero and FormaPago are whole
// numbers and go without decimals, while the amount carries two.
QStringList CamposPago(const QString& Descripcion, const QString& DescripcionExtra, int Entero, const QString& Texto1,
                       const QString& Texto2, int FormaPago, Currency Monto) {
  return {Descripcion, DescripcionExtra, N(3, 0, double(Entero)), Texto1, Texto2, N(2, 0, double(FormaPago)),
          N(10, 2, Monto)};
}

// Three pairs of line number and text. The invoice sends these six fields as they are; the ticket
// and the credit note add a seventh, so the list must end here with the third text.
QStringList CamposCierre(int Linea1, const QString& Texto1, int Linea2, const QString& Texto2, int Linea3,
                         const QString& Texto3) {
  return {N(3, 0, double(Linea1)), Texto1, N(3, 0, double(Linea2)), Texto2, N(3, 0, double(Linea3)), Texto3};
}

// The twelve fields that open an invoice or a credit note. They go as the caller wrote them, with
// no trimming, padding or check, and an unused one still has to hold its place as an empty string.
QStringList CamposCliente(const QString& Nombre, const QString& Codigo, const QString& Domicilio,
                          const QString& Localidad, const QString& Vendedor, const QString& TipoDocumento,
                          const QString& NumeroDocumento, const QString& Responsabilidad, const QString& Extra9,
                          const QString& Extra10, const QString& Extra11, const QString& Asociado) {
  return {Nombre,          Codigo,  Domicilio, Localidad, Vendedor, TipoDocumento, NumeroDocumento,
          Responsabilidad, Extra9, Extra10,   Extra11,   Asociado};
}

}  // namespace

// --- Module state --------------------------------------------------------------------------------

void EstablecerDireccionImpresora(const QString& Direccion) {
  std::lock_guard<std::mutex> bloqueo(g_mutexDireccion);
  g_direccion = Direccion;
}

// Returns a copy, so the lock can be let go before the caller uses the address.
QString DireccionImpresora() {
  std::lock_guard<std::mutex> bloqueo(g_mutexDireccion);
  return g_direccion;
}

// Zero or a negative number brings back the default. The value is read anew for each request, so a
// change counts from the next command on and does not touch one already waiting.
void EstablecerTiempoLecturaImpresoraTM900(int Milisegundos) {
  g_tiempoLecturaMs = Milisegundos > 0 ? Milisegundos : kTiempoLecturaImpresoraTM900Ms;
}

int TiempoLecturaImpresoraTM900() { return g_tiempoLecturaMs; }

// The list belongs to a static table, so the reference stays good for the rest of the program's
// normal run.
const QList<TCodigoRetornoTM900>& CodigosRetorno() { return Tabla().Lista; }

// Texto is written only when the code is found; on false it keeps what the caller had in it. The
// comparison is exact, so a code with lower-case hexadecimal letters does not match.
bool BuscarCodigoRetorno(const QString& Codigo, QString& Texto) {
  const TTablaCodigos& t = Tabla();
  const auto i = t.Indice.constFind(Codigo);
  if (i == t.Indice.cend()) return false;
  Texto = t.Lista[*i].Texto;
  return true;
}

// --- Transport -----------------------------------------------------------------------------------

void EnviarJSON(const QString& Json, QString& Respuesta) {
  // Failures of the exchange do not leave this function as exceptions: they are logged and end as
  // the reply "{}", which VerificarRespuesta then treats as no data. Json and Respuesta must be
  // two different strings, because the reply is emptied before the request is read.
  Respuesta.clear();
  try {
    TPeticionHttp p;
    p.Metodo = "POST";
    // The scheme and the path are added here, so the stored address is only the host, with a port
    // if one is needed.
    p.Url = QStringLiteral("http://") + DireccionImpresora() + QStringLiteral("/ext");
    p.Cabeceras = {{"Content-Type", "application/json"}};
    p.Cuerpo = Json.toUtf8();
    // Two separate limits: a printer that cannot be reached is given up after the fixed connection
    // time, while one that is busy printing may use the longer or shorter read time set by the
    // program.
    p.TiempoConexionMs = kTiempoConexionImpresoraTM900Ms;
    p.TiempoLecturaMs = TiempoLecturaImpresoraTM900();
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    // The body of any other status is dropped and only its number is logged, so an error page
    // never gets to the JSON parser.
    if (r.Codigo >= 200 && r.Codigo < 300)
      Respuesta = QString::fromUtf8(r.Cuerpo);
    else
      EscribirLogTiempo(QStringLiteral("EnviarJSON: estado HTTP ") + QString::number(r.Codigo));
  } catch (const std::exception& e) {
    EscribirLogTiempo(QStringLiteral("EnviarJSON: ") + MensajeDe(e));
  } catch (...) {
    EscribirLogTiempo(QStringLiteral("EnviarJSON: error desconocido"));
  }
  // Also covers a 2xx answer with an empty body, which leaves the callers a single form of
  // "nothing came back" to test for.
  if (Respuesta.isEmpty()) Respuesta = QStringLiteral("{}");
}

// Writes a number as the printer reads it, as digits with no point: 12.5 with two decimals becomes
// "12.50" and then "1250". The count of decimals is therefore part of the agreement with the
// printer, and a wrong one changes the amount by a power of ten.
QString FormatearNumero(int Ancho, int Decimales, double Valor) {
  (void)Ancho;  // the printer's width only pads with blanks, which are removed anyway
  // Stops an infinity or a nan here, since it would otherwise be written as letters inside a
  // numeric field. Being an exception, it is raised while the fields are still being laid out, so
  // no command is sent.
  if (!std::isfinite(Valor))
    throw Excepcion(QStringLiteral("Valor numérico inválido para la impresora fiscal: ") + QString::number(Valor));
  Decimales = qBound(0, Decimales, 12);
  // QString::number is locale-free: always a point, never grouping, always fixed notation.
  QString texto = QString::number(Valor, 'f', Decimales);
  // With two decimals -0.001 is "-0.00" and then "-000"; everything after the sign is a zero, so
  // the sign is removed and "000" remains. A real negative such as -1.50 stays "-150".
  texto.remove(QLatin1Char('.'));
  // A value that rounds to zero is zero: "-000" would be read as a negative amount.
  if (texto.startsWith(QLatin1Char('-')) && texto.mid(1).count(QLatin1Char('0')) == texto.size() - 1)
    texto.remove(0, 1);
  return texto;
}

// Goes through double only to share the rounding and sign rules; amounts of usual size keep their
// four decimals exactly once they are rounded to text.
QString FormatearNumero(int Ancho, int Decimales, Currency Valor) {
  return FormatearNumero(Ancho, Decimales, Valor.ADouble());
}

// --- The printer ---------------------------------------------------------------------------------

void TImpresoraFiscalTM900::Fallar(const QString& Texto) {
  // Records the failure and returns normally, so the caller goes on to its next statement.
  // TextoError keeps only the latest text; earlier ones remain in the log.
  HayError = true;
  TextoError = Texto;
  EscribirLogTiempo(Texto);
}

// For commands with neither fields nor an extension of their own. Respuesta is left holding the
// raw reply even when the printer refuses, so the caller can still read it.
void TImpresoraFiscalTM900::EnviarComando(const QString& Comando, QString& Respuesta) {
  // The printer is known to take this form of the member-less request, blanks included; the
  // writer would write it without them, so only the command's text goes through it.
  TEscritorJson comando;
  comando.Texto(Comando);
  // Resultado() already includes the quotes, so the command 0801 gives
  // {"command":"0801","command_extension": "0000", "fields": []}.
  const QString json = QStringLiteral("{\"command\":") + QString::fromUtf8(comando.Resultado()) +
                       QStringLiteral(",\"command_extension\": \"0000\", \"fields\": []}");
  EscribirLogTiempo(json);
  EnviarJSON(json, Respuesta);
  VerificarRespuesta(Respuesta);
}

// The empty list still writes the "fields" member, as an empty array.
void TImpresoraFiscalTM900::EnviarComandoExtension(const QString& Comando, const QString& Extension,
                                                   QString& Respuesta) {
  EnviarComandoCampos(Comando, Extension, {}, Respuesta);
}

// The common way out for commands with an extension or fields. Each field is written as a JSON
// string, numbers included, because leading zeros such as those of "000" would not survive as a
// JSON number. The writer also escapes quotes and backslashes in descriptions.
void TImpresoraFiscalTM900::EnviarComandoCampos(const QString& Comando, const QString& Extension,
                                                const QStringList& Campos, QString& Respuesta) {
  TEscritorJson e;
  e.IniciarObjeto().Clave(QStringLiteral("command")).Texto(Comando);
  e.Clave(QStringLiteral("command_extension")).Texto(Extension);
  e.Clave(QStringLiteral("fields")).IniciarArreglo();
  for (const QString& campo : Campos) e.Texto(campo);
  e.TerminarArreglo().TerminarObjeto();
  const QString json = QString::fromUtf8(e.Resultado());
  EscribirLogTiempo(json);
  EnviarJSON(json, Respuesta);
  VerificarRespuesta(Respuesta);
}

// Sorts a reply into three outcomes: no data throws, an unreadable reply or a code other than
// "0000" goes to Fallar, and "0000" is only logged. HayError is left alone on success, so one
// failure in a series of commands stays visible at the end.
void TImpresoraFiscalTM900::VerificarRespuesta(const QString& Respuesta) {
  EscribirLogTiempo(Respuesta);
  // The exception also skips whatever the calling method does after sending, such as AnotarCierre
  // or reading the document number, which would have nothing to work on.
  if (Respuesta.isEmpty() || Respuesta == QStringLiteral("{}")) throw Excepcion(kSinDatosImpresoraTM900);
  TJsonDocumento doc;
  QString error;
  if (!JsonParsear(Respuesta.toUtf8(), doc, &error)) {
    Fallar(kRespuestaInvalidaTM900 + error);
    return;
  }
  const QString codigo = CodigoDe(doc);
  QString texto;
  // An empty or unlisted code is a failure too, reported with the code itself because there is no
  // text for it.
  if (!BuscarCodigoRetorno(codigo, texto)) {
    Fallar(kCodigoDesconocidoTM900 + codigo);
    return;
  }
  if (codigo == QStringLiteral("0000"))
    EscribirLogTiempo(texto);
  else
    Fallar(texto);
}

// Writes the outcome of a close to the log once more and changes nothing else. VerificarRespuesta
// has judged the same reply before this runs, so HayError must not be decided here.
void TImpresoraFiscalTM900::AnotarCierre(const QString& Respuesta) {
  TJsonDocumento doc;
  QString error;
  if (!JsonParsear(Respuesta.toUtf8(), doc, &error)) {
    EscribirLogTiempo(error);
    return;
  }
  QString texto;
  EscribirLogTiempo(BuscarCodigoRetorno(CodigoDe(doc), texto) ? texto : QStringLiteral("Error desconocido."));
}

void TImpresoraFiscalTM900::EnviarComando020A(QString& Respuesta) {
  EnviarComandoExtension(QStringLiteral("020A"), QStringLiteral("0001"), Respuesta);
}

void TImpresoraFiscalTM900::AbrirCajon(QString& Respuesta) { EnviarComando(QStringLiteral("0707"), Respuesta); }

void TImpresoraFiscalTM900::CierreZ(QString& Respuesta) { EnviarComando(QStringLiteral("0801"), Respuesta); }

void TImpresoraFiscalTM900::CierreX(QString& Respuesta) {
  EnviarComandoExtension(QStringLiteral("0802"), QStringLiteral("0C21"), Respuesta);
}

// The number goes as plain decimal text, without the padding or implied decimals of
// FormatearNumero.
void TImpresoraFiscalTM900::ReimprimirCierreZ(int Numero, QString& Respuesta) {
  EnviarComandoCampos(QStringLiteral("08F0"), QStringLiteral("0001"), {QStringLiteral("080"), QString::number(Numero)},
                      Respuesta);
}

// Gives the document code for a letter and kind. With neither flag set it is the ticket's code and
// the letter is ignored; with both set the credit note wins.
QString TImpresoraFiscalTM900::CodigoDocumento(const QString& Letra, bool NotaCredito, bool Factura) {
  if (!NotaCredito && !Factura) return QStringLiteral("83");
  // The three lists run in parallel, so a new letter needs an entry at the same place in each. "B"
  // is at index 1 and gives 82 as an invoice and 113 as a credit note.
  static const QStringList letras = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                     QStringLiteral("M")};
  static const QStringList facturas = {QStringLiteral("81"), QStringLiteral("82"), QStringLiteral("111"),
                                       QStringLiteral("118")};
  static const QStringList notas = {QStringLiteral("112"), QStringLiteral("113"), QStringLiteral("114"),
                                    QStringLiteral("119")};
  const qsizetype i = letras.indexOf(Letra);
  // The match is exact, so "b" or an empty letter ends here. ConsultarUltimoComprobante sends the
  // empty result on as its only field.
  if (i < 0) return QString();
  return NotaCredito ? notas[i] : facturas[i];
}

// Asks for the last number issued of one kind of document and leaves it in UltimoNumero. On any
// failure UltimoNumero keeps its earlier value, so the caller has to look at HayError before using
// it.
void TImpresoraFiscalTM900::ConsultarUltimoComprobante(const QString& Letra, bool NotaCredito, bool Factura,
                                                       QString& Respuesta) {
  EnviarComandoCampos(QStringLiteral("0830"), QStringLiteral("0000"), {CodigoDocumento(Letra, NotaCredito, Factura)},
                      Respuesta);
  TJsonDocumento doc;
  // The reply is parsed a second time because VerificarRespuesta keeps no document. A bad reply or
  // a refusal has been recorded by then, so a plain return is enough.
  if (!JsonParsear(Respuesta.toUtf8(), doc) || CodigoDe(doc) != QStringLiteral("0000")) return;
  // A success that does not carry a readable number is no number: the caller would store 0 (or
  // the previous document's number) with the sale.
  const TJsonValor* campos = JsonMiembro(doc, "fields");
  // The number is the sixth field, at index 5, so at least six have to be present before it is
  // read.
  if (!campos || !campos->IsArray() || campos->Size() <= 5) {
    Fallar(kRespuestaInvalidaTM900 + QStringLiteral("falta el número de comprobante."));
    return;
  }
  const QString texto = JsonValorComoTexto((*campos)[5]).trimmed();
  bool ok = false;
  // Leading zeros are accepted, so "00001234" gives 1234. Empty text, letters or a value too large
  // for an int clear ok.
  const int numero = texto.toInt(&ok);
  if (!ok) {
    Fallar(kRespuestaInvalidaTM900 + QStringLiteral("el número de comprobante \"") + texto +
           QStringLiteral("\" no es un entero."));
    return;
  }
  UltimoNumero = numero;
}

// Tique.

void TImpresoraFiscalTM900::TiqueAbrir(QString& Respuesta) {
  // Starts a ticket; items, discounts, payment and close follow as separate commands. The order is
  // not checked here: a command the printer cannot take in its present state comes back with a
  // code such as 0101 and ends in Fallar.
  EnviarComandoExtension(QStringLiteral("0A01"), QStringLiteral("0000"), Respuesta);
}

void TImpresoraFiscalTM900::TiqueItem(const QString& Extra1, const QString& Extra2, const QString& Extra3,
                                      const QString& Extra4, const QString& Descripcion, Currency Cantidad,
                                      Currency PrecioUnitario, double PorcentajeIVA, Currency ImpuestosInternosFijos,
                                      double PorcentajeImpuestosInternos, int CodigoUnidad,
                                      const QString& CodigoBarras, const QString& CodigoInterno, int Entero,
                                      int CondicionIVA, QString& Respuesta) {
  // The last argument gives the internal-tax percentage eight decimals on a ticket: 0.1603 goes as
  // "016030000". The invoice and the credit note use seven, so the value cannot be shared between
  // them.
  EnviarComandoCampos(QStringLiteral("0A02"), QStringLiteral("0000"),
                      CamposItem(Extra1, Extra2, Extra3, Extra4, Descripcion, Cantidad, PrecioUnitario, PorcentajeIVA,
                                 ImpuestosInternosFijos, PorcentajeImpuestosInternos, CodigoUnidad, CodigoBarras,
                                 CodigoInterno, Entero, CondicionIVA, 8),
                      Respuesta);
}

void TImpresoraFiscalTM900::TiqueDescuento(const QString& Descripcion, Currency Monto, double PorcentajeIVA,
                                           int Codigo, int CondicionIVA, QString& Respuesta) {
  EnviarComandoCampos(QStringLiteral("0A04"), QStringLiteral("0000"),
                      CamposAjuste(Descripcion, Monto, PorcentajeIVA, Codigo, CondicionIVA), Respuesta);
}

void TImpresoraFiscalTM900::TiquePago(const QString& Descripcion, const QString& DescripcionExtra, int Entero,
                                      const QString& Texto1, const QString& Texto2, int FormaPago, Currency Monto,
                                      QString& Respuesta) {
  EnviarComandoCampos(QStringLiteral("0A05"), QStringLiteral("0000"),
                      CamposPago(Descripcion, DescripcionExtra, Entero, Texto1, Texto2, FormaPago, Monto), Respuesta);
}

// Closes the ticket with three numbered lines of text and one final text.
void TImpresoraFiscalTM900::TiqueCerrar(int Linea1, const QString& Texto1, int Linea2, const QString& Texto2,
                                        int Linea3, const QString& Texto3, const QString& TextoFinal,
                                        QString& Respuesta) {
  // The final text is appended to the temporary list, which lives until the whole call has ended.
  EnviarComandoCampos(QStringLiteral("0A06"), QStringLiteral("0001"),
                      CamposCierre(Linea1, Texto1, Linea2, Texto2, Linea3, Texto3) << TextoFinal, Respuesta);
  // Reached after a refusal as well, since Fallar returns normally; only a missing reply skips it.
  AnotarCierre(Respuesta);
}

void TImpresoraFiscalTM900::TiqueCancelar(QString& Respuesta) {
  EnviarComandoExtension(QStringLiteral("0A07"), QStringLiteral("0000"), Respuesta);
}

// Invoice.

void TImpresoraFiscalTM900::FacturaAbrir(const QString& Nombre, const QString& Codigo, const QString& Domicilio,
                                         const QString& Localidad, const QString& Vendedor,
                                         const QString& TipoDocumento, const QString& NumeroDocumento,
                                         const QString& Responsabilidad, const QString& Extra9,
                                         const QString& Extra10, const QString& Extra11, const QString& Asociado,
                                         QString& Respuesta) {
  // The same twelve customer fields open a credit note; only the command code tells the two
  // documents apart.
  EnviarComandoCampos(QStringLiteral("0B01"), QStringLiteral("0000"),
                      CamposCliente(Nombre, Codigo, Domicilio, Localidad, Vendedor, TipoDocumento, NumeroDocumento,
                                    Responsabilidad, Extra9, Extra10, Extra11, Asociado),
                      Respuesta);
}

void TImpresoraFiscalTM900::FacturaItem(const QString& Extra1, const QString& Extra2, const QString& Extra3,
                                        const QString& Extra4, const QString& Descripcion, Currency Cantidad,
                                        Currency PrecioUnitario, double PorcentajeIVA,
                                        Currency ImpuestosInternosFijos, double PorcentajeImpuestosInternos,
                                        int CodigoUnidad, const QString& CodigoBarras, const QString& CodigoInterno,
                                        int Entero, int CondicionIVA, QString& Respuesta) {
  (void)CodigoInterno;  // the invoice's item line sends its internal code empty
  // Differs from the ticket's item in two fields. The internal code goes as an empty string, which
  // keeps the later fields in place, and the percentage has seven decimals, so 0.1603 goes as
  // "01603000".
  EnviarComandoCampos(QStringLiteral("0B02"), QStringLiteral("0000"),
                      CamposItem(Extra1, Extra2, Extra3, Extra4, Descripcion, Cantidad, PrecioUnitario, PorcentajeIVA,
                                 ImpuestosInternosFijos, PorcentajeImpuestosInternos, CodigoUnidad, CodigoBarras,
                                 QString(), Entero, CondicionIVA, 7),
                      Respuesta);
}

void TImpresoraFiscalTM900::FacturaDescuento(const QString& Descripcion, Currency Monto, double PorcentajeIVA,
                                             int Codigo, int CondicionIVA, QString& Respuesta) {
  EnviarComandoCampos(QStringLiteral("0B04"), QStringLiteral("0000"),
                      CamposAjuste(Descripcion, Monto, PorcentajeIVA, Codigo, CondicionIVA), Respuesta);
}

void TImpresoraFiscalTM900::FacturaPago(const QString& Descripcion, const QString& DescripcionExtra, int Entero,
                                        const QString& Texto1, const QString& Texto2, int FormaPago, Currency Monto,
                                        QString& Respuesta) {
  // Takes the same seven fields as the ticket's payment, so a change in CamposPago affects both
  // documents.
  EnviarComandoCampos(QStringLiteral("0B05"), QStringLiteral("0000"),
                      CamposPago(Descripcion, DescripcionExtra, Entero, Texto1, Texto2, FormaPago, Monto), Respuesta);
}

void TImpresoraFiscalTM900::FacturaCerrar(int Linea1, const QString& Texto1, int Linea2, const QString& Texto2,
                                          int Linea3, const QString& Texto3, QString& Respuesta) {
  // Six fields only: the invoice's close has no final text, unlike those of the ticket and the
  // credit note.
  EnviarComandoCampos(QStringLiteral("0B06"), QStringLiteral("0001"),
                      CamposCierre(Linea1, Texto1, Linea2, Texto2, Linea3, Texto3), Respuesta);
  AnotarCierre(Respuesta);
}

void TImpresoraFiscalTM900::FacturaCancelar(QString& Respuesta) {
  EnviarComandoExtension(QStringLiteral("0B07"), QStringLiteral("0000"), Respuesta);
}

// Credit note.

void TImpresoraFiscalTM900::NotaCreditoAbrir(const QString& Nombre, const QString& Codigo, const QString& Domicilio,
                                             const QString& Localidad, const QString& Vendedor,
                                             const QString& TipoDocumento, const QString& NumeroDocumento,
                                             const QString& Responsabilidad, const QString& Extra9,
                                             const QString& Extra10, const QString& Extra11, const QString& Asociado,
                                             QString& Respuesta) {
  // Asociado is the last of the twelve fields and is sent as given; nothing here checks that it is
  // filled in for a credit note.
  EnviarComandoCampos(QStringLiteral("0D01"), QStringLiteral("0000"),
                      CamposCliente(Nombre, Codigo, Domicilio, Localidad, Vendedor, TipoDocumento, NumeroDocumento,
                                    Responsabilidad, Extra9, Extra10, Extra11, Asociado),
                      Respuesta);
}

void TImpresoraFiscalTM900::NotaCreditoItem(const QString& Extra1, const QString& Extra2, const QString& Extra3,
                                            const QString& Extra4, const QString& Descripcion, Currency Cantidad,
                                            Currency PrecioUnitario, double PorcentajeIVA,
                                            Currency ImpuestosInternosFijos, double PorcentajeImpuestosInternos,
                                            int CodigoUnidad, const QString& CodigoBarras,
                                            const QString& CodigoInterno, int Entero, int CondicionIVA,
                                            QString& Respuesta) {
  (void)CodigoInterno;  // as on the invoice, the internal code goes empty
  // Lays out the line as the invoice does, with seven decimals and an empty internal code, under
  // the credit note's own command.
  EnviarComandoCampos(QStringLiteral("0D02"), QStringLiteral("0000"),
                      CamposItem(Extra1, Extra2, Extra3, Extra4, Descripcion, Cantidad, PrecioUnitario, PorcentajeIVA,
                                 ImpuestosInternosFijos, PorcentajeImpuestosInternos, CodigoUnidad, CodigoBarras,
                                 QString(), Entero, CondicionIVA, 7),
                      Respuesta);
}

void TImpresoraFiscalTM900::NotaCreditoDescuento(const QString& Descripcion, Currency Monto, double PorcentajeIVA,
                                                 int Codigo, int CondicionIVA, QString& Respuesta) {
  EnviarComandoCampos(QStringLiteral("0D04"), QStringLiteral("0000"),
                      CamposAjuste(Descripcion, Monto, PorcentajeIVA, Codigo, CondicionIVA), Respuesta);
}

void TImpresoraFiscalTM900::NotaCreditoCerrar(int Linea1, const QString& Texto1, int Linea2, const QString& Texto2,
                                              int Linea3, const QString& Texto3, const QString& TextoFinal,
                                              QString& Respuesta) {
  // Carries the seventh field, as the ticket's close does, so the invoice's six-field call cannot
  // be reused here.
  EnviarComandoCampos(QStringLiteral("0D06"), QStringLiteral("0001"),
                      CamposCierre(Linea1, Texto1, Linea2, Texto2, Linea3, Texto3) << TextoFinal, Respuesta);
  AnotarCierre(Respuesta);
}

// Like the other two cancel methods it sends no fields, so nothing in the request names a document
// and the printer itself decides what there is to cancel.
void TImpresoraFiscalTM900::NotaCreditoCancelar(QString& Respuesta) {
  EnviarComandoExtension(QStringLiteral("0D07"), QStringLiteral("0000"), Respuesta);
}
