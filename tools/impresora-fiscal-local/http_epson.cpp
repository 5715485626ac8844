/*
 * Answers JSON commands posted to /ext the way a fiscal printer would, keeping track of the open
 * document and the last number of each document code. A request goes from m_servidor to Responder,
 * which checks path, method and content type, then to Procesar, which checks it against the table
 * of commands, and to Ejecutar, which changes the state. Procesar and Ejecutar take no lock, so
 * the printer class holds m_mutex around them. Failures a test asks for are queued in m_servidor,
 * except the one meant for a given later request, which Responder counts down itself.
 */
#include "tools/impresora-fiscal-local/http_epson.h"

#include "platform/excepcion.h"
#include "platform/json.h"


namespace {

// A numeric field: at most Enteros integer digits, Decimales implied decimals.
struct TNumerico {
  // Position in the request's "fields" array, from 0.
  int Indice;
  int Enteros;
  // The decimals are sent without a point: with 4 of them, "15000" stands for 1.5.
  int Decimales;
};

// Campos is the exact number of fields, and fields not listed in Numericos may hold any text.
// Every Indice must be below Campos, because Procesar indexes the fields after checking only their
// number.
struct TReglaComando {
  const char* Comando;
  const char* Extension;
  int Campos;
  std::vector<TNumerico> Numericos;
};

// A function because the decimals of field 9 vary with the command: 8 for 0A02, 7 for 0B02 and
// 0D02. The field therefore takes 9 to 11 digits in the first case and 8 to 10 in the others.
const std::vector<TNumerico> kItem(int DecimalesPorcentaje) {
  return {{5, 5, 4}, {6, 7, 4}, {7, 2, 2}, {8, 7, 4}, {9, 3, DecimalesPorcentaje}, {10, 6, 0}, {13, 2, 0}, {14, 1, 0}};
}
const std::vector<TNumerico> kAjuste = {{1, 10, 2}, {2, 2, 2}, {3, 50, 0}, {4, 1, 0}};
const std::vector<TNumerico> kPago = {{2, 3, 0}, {5, 2, 0}, {6, 10, 2}};
const std::vector<TNumerico> kCierre = {{0, 3, 0}, {2, 3, 0}, {4, 3, 0}};

// One entry per command, with the single extension it accepts. A command that is not here is
// answered 0202, so support for a new one starts with a line in this table.
const std::vector<TReglaComando>& Reglas() {
  static const std::vector<TReglaComando> reglas = {
      {"020A", "0001", 0, {}},      {"0707", "0000", 0, {}},      {"0801", "0000", 0, {}},
      {"0802", "0C21", 0, {}},      {"08F0", "0001", 2, {{0, 3, 0}, {1, 10, 0}}},
      {"0830", "0000", 1, {{0, 3, 0}}},
      {"0A01", "0000", 0, {}},      {"0A02", "0000", 15, kItem(8)}, {"0A04", "0000", 5, kAjuste},
      {"0A05", "0000", 7, kPago},   {"0A06", "0001", 7, kCierre}, {"0A07", "0000", 0, {}},
      {"0B01", "0000", 12, {}},     {"0B02", "0000", 15, kItem(7)}, {"0B04", "0000", 5, kAjuste},
      {"0B05", "0000", 7, kPago},   {"0B06", "0001", 6, kCierre}, {"0B07", "0000", 0, {}},
      {"0D01", "0000", 12, {}},     {"0D02", "0000", 15, kItem(7)}, {"0D04", "0000", 5, kAjuste},
      {"0D06", "0001", 7, kCierre}, {"0D07", "0000", 0, {}},
  };
  return reglas;
}

// With 7 integer digits and 4 decimals, "15000" passes, "1500" fails for lack of an integer digit,
// and 12 digits are too many. A leading minus is not counted, but a minus alone or an empty field
// is refused.
bool NumeroValido(const QString& Texto, const TNumerico& n) {
  QString digitos = Texto;
  if (digitos.startsWith(QLatin1Char('-'))) digitos.remove(0, 1);
  if (digitos.isEmpty()) return false;
  // Compares with '0' and '9' because QChar::isDigit would also accept the digits of other
  // scripts.
  for (QChar c : digitos)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  // The fixed form always carries one integer digit before its decimals.
  const qsizetype enteros = digitos.size() - n.Decimales;
  // The qMax lets a rule with no integer digits still accept the one the fixed form carries.
  return enteros >= 1 && enteros <= qMax(1, n.Enteros);
}

}  // namespace

// --- The model -----------------------------------------------------------------------------------

QByteArray TModeloEpsonHttp::Respuesta(const QString& Codigo, const QStringList& Campos) {
  // "fields" is written even when there are none, as an empty array. Diario reads the code back
  // under the same key, "return code", with its space.
  TEscritorJson e;
  e.IniciarObjeto().Clave(QStringLiteral("return code")).Texto(Codigo).Clave(QStringLiteral("fields")).IniciarArreglo();
  for (const QString& c : Campos) e.Texto(c);
  e.TerminarArreglo().TerminarObjeto();
  return e.Resultado();
}

int TModeloEpsonHttp::UltimoNumero(const QString& CodigoDocumento) const {
  // Uses find and not the index operator, which would add an entry for each code asked about. A
  // code without a number gives 0.
  const auto i = m_numeros.find(CodigoDocumento);
  return i == m_numeros.end() ? 0 : i->second;
}

// The order of the checks decides which code a request with several mistakes gets: shape and
// command (0202), extension (0211), too many fields (0203), too few (0204), numbers (0210). Only
// one that passes them all reaches Ejecutar, so a refused request changes no state. Entrada is
// filled on the way, as far as the body could be read.
QByteArray TModeloEpsonHttp::Procesar(const QByteArray& Cuerpo, TEntradaEpson& Entrada) {
  Entrada.Cuerpo = Cuerpo;
  TJsonDocumento doc;
  if (!JsonParsear(Cuerpo, doc) || !doc.IsObject()) return Respuesta(Entrada.CodigoRetorno = "0202");
  const TJsonValor* comando = JsonMiembro(doc, "command");
  const TJsonValor* extension = JsonMiembro(doc, "command_extension");
  const TJsonValor* campos = JsonMiembro(doc, "fields");
  if (!comando || !comando->IsString() || !extension || !extension->IsString() || !campos || !campos->IsArray())
    return Respuesta(Entrada.CodigoRetorno = "0202");
  // Set before the fields are looked at, so that a request refused for its fields still carries
  // its command's name in Responder.
  Entrada.Comando = JsonValorComoTexto(*comando);
  Entrada.Extension = JsonValorComoTexto(*extension);
  for (const TJsonValor& c : campos->GetArray()) {
    // Numbers have to come as text too: a bare 5 in place of "5" is refused.
    if (!c.IsString()) return Respuesta(Entrada.CodigoRetorno = "0202");
    Entrada.Campos.append(JsonValorComoTexto(c));
  }
  const TReglaComando* regla = nullptr;
  for (const TReglaComando& r : Reglas())
    if (Entrada.Comando == QLatin1String(r.Comando)) regla = &r;
  if (!regla) return Respuesta(Entrada.CodigoRetorno = "0202");
  if (Entrada.Extension != QLatin1String(regla->Extension)) return Respuesta(Entrada.CodigoRetorno = "0211");
  if (Entrada.Campos.size() > regla->Campos) return Respuesta(Entrada.CodigoRetorno = "0203");
  if (Entrada.Campos.size() < regla->Campos) return Respuesta(Entrada.CodigoRetorno = "0204");
  for (const TNumerico& n : regla->Numericos)
    if (!NumeroValido(Entrada.Campos[n.Indice], n)) return Respuesta(Entrada.CodigoRetorno = "0210");
  QStringList camposRespuesta;
  Entrada.CodigoRetorno = Ejecutar(Entrada.Comando, Entrada.Campos, camposRespuesta);
  return Respuesta(Entrada.CodigoRetorno, camposRespuesta);
}

// Step 01 opens a document if none is open, 06 closes and numbers it, 07 drops it, and the
// family's other steps only need it open. Example: 0B01 while a tique is open gives 0102, and so
// does 0A02 with nothing open.
QString TModeloEpsonHttp::Ejecutar(const QString& Comando, const QStringList& Campos, QStringList& CamposRespuesta) {
  using D = TDocumento;
  const QString exito = QStringLiteral("0000"), fueraDeOrden = QStringLiteral("0102");
  // The document a command belongs to, by its family ("0A" tique, "0B" invoice, "0D" credit note).
  const QString familia = Comando.left(2);
  const D propio = familia == QLatin1String("0A")   ? D::Tique
                   : familia == QLatin1String("0B") ? D::Factura
                   : familia == QLatin1String("0D") ? D::NotaCredito
                                                    : D::Ninguno;
  if (propio != D::Ninguno) {
    const QString paso = Comando.mid(2);
    if (paso == QLatin1String("01")) {
      if (m_documento != D::Ninguno) return fueraDeOrden;
      m_documento = propio;
      // The issuer's registration and the buyer's VAT responsibility decide the letter: a
      // Monotributo issuer gives C, otherwise a registered buyer ("I") gets an A.
      const bool a = propio != D::Tique && Campos.value(7) == QLatin1String("I");
      // The code is settled at opening because the closing step does not look at the buyer. It is
      // also the key of the numbering, so each letter has its own sequence: closing an "81" leaves
      // "82" as it was.
      if (propio == D::Tique)
        m_codigoAbierto = QStringLiteral("83");
      else if (m_emisorMonotributo)
        m_codigoAbierto = propio == D::Factura ? QStringLiteral("111") : QStringLiteral("114");
      else
        m_codigoAbierto = propio == D::Factura ? (a ? QStringLiteral("81") : QStringLiteral("82"))
                                               : (a ? QStringLiteral("112") : QStringLiteral("113"));
      return exito;
    }
    // Covers both no document at all and one of another family.
    if (m_documento != propio) return fueraDeOrden;
    if (paso == QLatin1String("06")) {
      // A code seen for the first time starts from 0, so its first document gets number 1. Step 07
      // skips this, and the number stays free for the next document.
      m_numeros[m_codigoAbierto] += 1;
      m_documento = D::Ninguno;
    } else if (paso == QLatin1String("07")) {
      m_documento = D::Ninguno;
    }
    return exito;
  }
  if (Comando == QLatin1String("0801") || Comando == QLatin1String("0802"))
    return m_documento == D::Ninguno ? exito : QStringLiteral("0101");
  if (Comando == QLatin1String("0830")) {
    // Six fields: the code asked for, four empty ones and the last number, "0" if there is none.
    // The code is looked up as text, so "083" does not find the number kept under "83".
    CamposRespuesta = {Campos[0], QString(), QString(), QString(), QString(),
                       QString::number(UltimoNumero(Campos[0]))};
  }
  return exito;
}

// --- The printer on the network ------------------------------------------------------------------

TImpresoraEpsonHttp::TImpresoraEpsonHttp(TOpcionesEpsonHttp Opciones)
    : m_servidor(TOpcionesServidorHttp{QStringLiteral("epson"), Opciones.Puerto, Opciones.ArchivoDiario,
                                       std::move(Opciones.AlAnotar),
                                       [this](const TPeticionImpresoraHttp& p) { return Responder(p); }}) {}

// Stops the server before the members go, since its callback runs Responder on this object and
// needs m_mutex and m_modelo.
TImpresoraEpsonHttp::~TImpresoraEpsonHttp() { m_servidor.Detener(); }

TRespuestaImpresoraHttp TImpresoraEpsonHttp::Responder(const TPeticionImpresoraHttp& p) {
  TRespuestaImpresoraHttp r;
  auto rechazar = [&r](int Estado, const char* Texto, const char* Nombre) {
    r.Estado = Estado;
    r.TipoContenido = "text/plain";
    r.Cuerpo = Texto;
    r.Nombre = QString::fromLatin1(Nombre);
    return r;
  };
  if (p.Ruta != "/ext") return rechazar(404, "Not Found", "ruta-desconocida");
  if (p.Metodo != "POST") return rechazar(405, "Method Not Allowed", "metodo-no-admitido");
  // Exactly one Content-Type, and that one JSON: two headers of one name are refused.
  int tipos = 0;
  for (const auto& [nombre, valor] : p.Cabeceras)
    if (nombre.compare("Content-Type", Qt::CaseInsensitive) == 0) ++tipos;
  if (tipos != 1 || p.TipoContenido != "application/json")
    return rechazar(415, "Unsupported Media Type", "tipo-no-admitido");
  TEntradaEpson entrada;
  // Covers the countdown and the command together, so that simultaneous requests are counted and
  // carried out one at a time. Requests refused above do not get this far and are not counted.
  std::lock_guard<std::mutex> bloqueo(m_mutex);
  // With 3 set, two requests go through and the third gets the prepared body. The counter then
  // rests at 0, where the first test keeps it from going negative.
  if (m_peticionesHastaFallo > 0 && --m_peticionesHastaFallo == 0) {
    // The model is not called, so the command has no effect: if it was a 0B06, the invoice stays
    // open and its number unused.
    r.Cuerpo = m_cuerpoFallo;
    TJsonDocumento doc;
    r.Nombre = JsonParsear(p.Cuerpo, doc) && doc.IsObject() ? JsonTexto(doc, QStringLiteral("command"))
                                                            : QStringLiteral("comando-invalido");
    return r;
  }
  r.Cuerpo = m_modelo.Procesar(p.Cuerpo, entrada);
  r.Nombre = entrada.Comando.isEmpty() ? QStringLiteral("comando-invalido") : entrada.Comando;
  r.Ejecutado = entrada.CodigoRetorno == QLatin1String("0000");
  return r;
}

void TImpresoraEpsonHttp::ResponderCodigo(const QString& Codigo, int Veces) {
  for (int i = 0; i < Veces; ++i) m_servidor.ProgramarFallo({false, 0, TModeloEpsonHttp::Respuesta(Codigo)});
}

void TImpresoraEpsonHttp::ResponderCuerpo(const QByteArray& Cuerpo, int Veces) {
  for (int i = 0; i < Veces; ++i) m_servidor.ProgramarFallo({false, 0, Cuerpo});
}

// The fields are whether to hold the request, the HTTP status and an optional body. Here there is
// no body, whereas ResponderVacio passes one that exists and is empty.
void TImpresoraEpsonHttp::ResponderError500(int Veces) {
  for (int i = 0; i < Veces; ++i) m_servidor.ProgramarFallo({false, 500, std::nullopt});
}

void TImpresoraEpsonHttp::ResponderVacio(int Veces) { ResponderCuerpo(QByteArray(), Veces); }

void TImpresoraEpsonHttp::RetenerSiguiente() { m_servidor.ProgramarFallo({true, 0, std::nullopt}); }

void TImpresoraEpsonHttp::ResponderCodigoEnPeticion(int Numero, const QString& Codigo) {
  ResponderCuerpoEnPeticion(Numero, TModeloEpsonHttp::Respuesta(Codigo));
}

// Numero 1 means the next request that passes the HTTP checks. There is a single slot, so a new
// call replaces the pending one, and zero or less cancels it.
void TImpresoraEpsonHttp::ResponderCuerpoEnPeticion(int Numero, const QByteArray& Cuerpo) {
  std::lock_guard<std::mutex> bloqueo(m_mutex);
  m_peticionesHastaFallo = Numero;
  m_cuerpoFallo = Cuerpo;
}

void TImpresoraEpsonHttp::FijarUltimoNumero(const QString& CodigoDocumento, int Numero) {
  std::lock_guard<std::mutex> bloqueo(m_mutex);
  m_modelo.FijarUltimoNumero(CodigoDocumento, Numero);
}

void TImpresoraEpsonHttp::FijarEmisorMonotributo(bool Monotributo) {
  // Ejecutar looks at the issuer only when a document opens, so one already open keeps its code.
  std::lock_guard<std::mutex> bloqueo(m_mutex);
  m_modelo.FijarEmisorMonotributo(Monotributo);
}

// Rebuilds each entry from the bodies m_servidor recorded, without asking the model. CodigoRetorno
// is therefore the code actually sent, a prepared failure's included, and stays empty when the
// answer was not a JSON object.
std::vector<TEntradaEpson> TImpresoraEpsonHttp::Diario() const {
  std::vector<TEntradaEpson> diario;
  for (const TEntradaDiarioHttp& d : m_servidor.Diario()) {
    TEntradaEpson e;
    e.Cuerpo = d.Cuerpo;
    TJsonDocumento doc;
    if (JsonParsear(d.Cuerpo, doc) && doc.IsObject()) {
      e.Comando = JsonTexto(doc, QStringLiteral("command"));
      e.Extension = JsonTexto(doc, QStringLiteral("command_extension"));
      if (const TJsonValor* campos = JsonMiembro(doc, "fields"); campos && campos->IsArray())
        for (const TJsonValor& c : campos->GetArray()) e.Campos.append(JsonValorComoTexto(c));
    }
    TJsonDocumento respuesta;
    if (JsonParsear(d.Respuesta, respuesta) && respuesta.IsObject())
      e.CodigoRetorno = JsonTexto(respuesta, QStringLiteral("return code"));
    diario.push_back(e);
  }
  return diario;
}
