/*
 * Loads customer points, gift card kinds and one customer's gift cards from JSON arrays into
 * in-memory tables, builds their search filters and request addresses, and sends the redemption of
 * a card. The table columns are all text, so amounts and dates are formatted before they are
 * stored. The points and kinds loaders merge rows by id, while the loader of a customer's cards
 * replaces everything. Redemption goes straight to the cloud with the shared API token and changes
 * none of these tables.
 */
#include "accounts/ugiftcards.h"

#include "data/globales.h"
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "sync/unube.h"

#include <QUrl>

namespace {

// The number in each pair is the length of the text column. Close comes first because the field
// definitions are about to be replaced.
void Crear(TMemTable& T, std::initializer_list<std::pair<const char*, int>> Campos) {
  T.Close();
  T.ClearFieldDefs();
  for (const auto& [n, l] : Campos) T.AddFieldDef(QLatin1String(n), TTipoCampo::Texto, l);
  T.CreateTable();
  T.Open();
}

// The platform's default float-to-text form: the shortest text that reads back.
QString Numero(double v) { return QString::number(v, 'g', 15); }

// Raises before the loaders touch their tables, so a bad answer leaves the earlier rows in place.
// "[]" passes and simply yields no rows. The document belongs to the caller, which goes on
// iterating over its values.
void Lista(const QString& Respuesta, TJsonDocumento& doc) {
  QString error;
  if (!JsonParsear(Respuesta.toUtf8(), doc, &error)) throw Excepcion(error);
  if (!doc.IsArray()) throw Excepcion(QStringLiteral("La respuesta no es una lista"));
}

// A missing key and a JSON null both give an empty text, and numbers come back as text, so callers
// need no checks of their own.
QString Texto(const TJsonValor& e, const char* Clave) {
  const TJsonValor* v = JsonMiembro(e, Clave);
  return !v || v->IsNull() ? QString() : JsonValorComoTexto(*v);
}

// Edits the row of that id, or appends one.
void Ubicar(TMemTable& T, const QString& Id) {
  // Locate leaves the cursor on the row that Edit then opens. Rows without an id are not matched,
  // so each one is appended. Either way the caller must finish with Post.
  if (!Id.isEmpty() && T.Locate(QStringLiteral("id"), Id)) T.Edit();
  else T.Append();
}

// The result is for display: 9 March 2024 becomes "09-03-2024", which does not sort by date as
// text.
QString Fecha(const TJsonValor& e, const char* Clave) {
  const TJsonValor* v = JsonMiembro(e, Clave);
  if (!v || v->IsNull()) return {};
  const TFechaHora f = ISOAFecha(JsonValorComoTexto(*v));
  return f.AQDateTime().toString(QStringLiteral("dd-MM-yyyy"));
}

QString Literal(const QString& t) { return QuotedStr(t); }
// Matches the text anywhere in the field: 10 becomes '*10*'.
QString Dentro(const QString& t) { return QuotedStr(QLatin1Char('*') + t + QLatin1Char('*')); }

}  // namespace

void CrearTablaPuntosClientes(TMemTable& T) {
  Crear(T, {{"id", 200}, {"sCodCliente", 200}, {"sRazonSocial", 200}, {"sDomicilio", 200}, {"sCUIT", 200}, {"iPuntos", 200},
            {"bActivo", 1}});
}
// puntos is text like the rest, which is why FiltroTiposGiftCard can compare it with a quoted
// literal.
void CrearTablaTiposGiftCard(TMemTable& T) {
  Crear(T, {{"id", 200}, {"puntos", 200}, {"tipo", 200}, {"valor", 200}, {"diasdevigencia", 200}, {"activo", 1}});
}
void CrearTablaGiftCardsCliente(TMemTable& T) {
  Crear(T, {{"id", 200}, {"codigo", 200}, {"tipo", 200}, {"valor", 200}, {"desde", 200}, {"hasta", 200}, {"aplicacion", 200}});
}

TTipoGiftCard TextoTipoGiftCard(const QString& Tipo, double Valor, const QString& IdProducto, TMemTable* Productos) {
  TTipoGiftCard t;
  if (Tipo == QLatin1String("M")) {
    t.Tipo = QStringLiteral("Monto");
    t.Valor = QStringLiteral("$ ") + Numero(Valor);
  } else if (Tipo == QLatin1String("P")) {
    t.Tipo = QStringLiteral("Porcentaje");
    t.Valor = Numero(Valor) + QStringLiteral(" %");
  } else if (Tipo == QLatin1String("I")) {
    t.Tipo = QStringLiteral("Producto");
    QString nombre;
    // The products table is optional: when it is null or closed, the name stays empty and the text
    // falls back to "u (SIN DEFINIR)".
    if (!IdProducto.isEmpty() && Productos && Productos->Active()) {
      // Looked up without moving the main window's products table.
      const int campoId = Productos->IndiceCampo(QStringLiteral("id"));
      // A negative index means the field does not exist, and the loop condition then keeps the
      // search from running at all.
      const int campoNombre = Productos->IndiceCampo(QStringLiteral("sNombre"));
      for (int i = 0; campoId >= 0 && campoNombre >= 0 && i < Productos->RecordCount(); ++i)
        if (Productos->ValorEnFila(i, campoId).toString() == IdProducto) {
          nombre = Productos->ValorEnFila(i, campoNombre).toString();
          break;
        }
    }
    // A product found with an empty name reads the same as one that was not found.
    t.Valor = Numero(Valor) + (nombre.isEmpty() ? QStringLiteral("u (SIN DEFINIR)") : QStringLiteral("u ") + nombre);
  }
  return t;
}

// Merges instead of replacing: a known id is updated, a new one appended, and rows absent from
// this answer remain. A caller that wants only the new rows must empty the table first.
void CargarPuntosClientes(const QString& Respuesta, TMemTable& T) {
  TJsonDocumento doc;
  Lista(Respuesta, doc);
  if (!T.Active()) CrearTablaPuntosClientes(T);
  for (const auto& e : doc.GetArray()) {
    if (!e.IsObject()) continue;
    Ubicar(T, Texto(e, "id"));
    // Pairs each table field with the cloud's lowercase key. A key missing from the answer writes
    // an empty text, so updating a row also clears its old value.
    const std::pair<const char*, const char*> campos[] = {{"id", "id"},           {"sCodCliente", "scodcliente"},
                                                          {"sRazonSocial", "srazonsocial"}, {"sDomicilio", "sdomicilio"},
                                                          {"sCUIT", "scuit"},       {"iPuntos", "ipuntos"},
                                                          {"bActivo", "bactivo"}};
    for (const auto& [campo, clave] : campos) T.FieldByName(QLatin1String(campo)).SetValue(Texto(e, clave));
    T.Post();
  }
  T.First();
}

void CargarTiposGiftCard(const QString& Respuesta, TMemTable& T, TMemTable* Productos) {
  TJsonDocumento doc;
  Lista(Respuesta, doc);
  if (!T.Active()) CrearTablaTiposGiftCard(T);
  // The filter is lifted before rows are matched by id and is not restored here, so a search in
  // progress has to be applied again by the caller.
  T.SetFiltered(false);
  for (const auto& e : doc.GetArray()) {
    if (!e.IsObject()) continue;
    Ubicar(T, Texto(e, "id"));
    // Both shown texts come from one call, so tipo and valor describe the same kind. The product's
    // name is resolved now and stored as text; a later change to the products table does not reach
    // this row.
    const TTipoGiftCard k = TextoTipoGiftCard(Texto(e, "stipo"), JsonNumero(e, QStringLiteral("rvalor")), Texto(e, "idproducto"), Productos);
    T.FieldByName(QStringLiteral("id")).SetValue(Texto(e, "id"));
    T.FieldByName(QStringLiteral("puntos")).SetValue(Texto(e, "ipuntosfidelizacion"));
    T.FieldByName(QStringLiteral("tipo")).SetValue(k.Tipo);
    T.FieldByName(QStringLiteral("valor")).SetValue(k.Valor);
    T.FieldByName(QStringLiteral("diasdevigencia")).SetValue(Texto(e, "idiasdevigencia"));
    T.FieldByName(QStringLiteral("activo")).SetValue(Texto(e, "bactivo"));
    T.Post();
  }
  T.First();
}

void CargarGiftCardsCliente(const QString& Respuesta, TMemTable& T, TMemTable* Productos) {
  TJsonDocumento doc;
  Lista(Respuesta, doc);
  if (!T.Active()) CrearTablaGiftCardsCliente(T);
  T.SetFiltered(false);
  // The request covers a single customer, so merging by id would mix these cards with those of the
  // customer loaded before.
  T.EmptyTable();
  for (const auto& e : doc.GetArray()) {
    if (!e.IsObject()) continue;
    T.Append();
    const TTipoGiftCard k = TextoTipoGiftCard(Texto(e, "stipo"), JsonNumero(e, QStringLiteral("rvalor")), Texto(e, "idproducto"), Productos);
    T.FieldByName(QStringLiteral("id")).SetValue(Texto(e, "id"));
    T.FieldByName(QStringLiteral("codigo")).SetValue(Texto(e, "scodigo"));
    T.FieldByName(QStringLiteral("tipo")).SetValue(k.Tipo);
    T.FieldByName(QStringLiteral("valor")).SetValue(k.Valor);
    // A null date leaves its cell empty.
    T.FieldByName(QStringLiteral("desde")).SetValue(Fecha(e, "fvigenciadesde"));
    T.FieldByName(QStringLiteral("hasta")).SetValue(Fecha(e, "fvigenciahasta"));
    T.FieldByName(QStringLiteral("aplicacion")).SetValue(Fecha(e, "faplicacion"));
    T.Post();
  }
  T.First();
}

// The filter is JSON, whose braces and quotes cannot stand as they are in a query string, so it is
// encoded as a whole. It asks for the kinds whose deletedon is null.
QString RutaTiposGiftCard() {
  return QStringLiteral("TiposGiftCard?filter=") +
         QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral(R"({"where":{"deletedon":{"eq":null}}})")));
}

// The id goes through the JSON writer, so a quote inside it is escaped and cannot end the string
// early; percent-encoding then comes on top. The decoded form is {"where":{"idcliente":"..."}}.
QString RutaGiftCardsCliente(const QString& IdCliente) {
  TEscritorJson w;
  w.IniciarObjeto().Clave(QStringLiteral("where")).IniciarObjeto().Clave(QStringLiteral("idcliente")).Texto(IdCliente).TerminarObjeto().TerminarObjeto();
  return QStringLiteral("GiftCards?filter=") + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(w.Resultado())));
}

// The CUIT has to match in full: typing its first digits finds nothing through that condition,
// though the same digits may still match a code or an address.
QString FiltroPuntosClientes(const QString& t) {
  if (t.isEmpty()) return {};
  return QStringLiteral("(sCodCliente LIKE ") + Dentro(t) + QStringLiteral(") OR (sRazonSocial LIKE ") + Dentro(t) +
         QStringLiteral(") OR (sDomicilio LIKE ") + Dentro(t) + QStringLiteral(") OR (sCUIT = ") + Literal(t) + QLatin1Char(')');
}

// Points match whole and values in part: 100 finds a row with puntos "100" but not "1000", yet it
// does find a valor of "$ 1000".
QString FiltroTiposGiftCard(const QString& t) {
  if (t.isEmpty()) return {};
  return QStringLiteral("(puntos = ") + Literal(t) + QStringLiteral(") OR (tipo LIKE ") + Dentro(t) +
         QStringLiteral(") OR (valor LIKE ") + Dentro(t) + QLatin1Char(')');
}

// tipo holds the word shown, not the cloud's code, so "Monto" finds the cards that arrived as M.
QString FiltroGiftCardsCliente(const QString& t) {
  if (t.isEmpty()) return {};
  // A typed '*' or '%' would be a wildcard in LIKE: the code is compared exactly.
  return QStringLiteral("(codigo = ") + Literal(t) + QStringLiteral(") OR (tipo LIKE ") + Dentro(t) +
         QStringLiteral(") OR (valor LIKE ") + Dentro(t) + QLatin1Char(')');
}

// Returns normally only after a 2xx answer and raises Excepcion when there is no token or the
// status is another. The tables are not touched, so the caller must reload them to see the result.
void CanjearGiftCard(const QString& IdTipoGiftCard, const QString& IdCliente) {
  QString token = TokenApi();
  // The stored token may be empty or hold the failed-login marker, and both lead to one new login.
  // Any other value is used as it is.
  if (token.isEmpty() || token == kLoginFallido) {
    QString error;
    try {
      // An exception during login is turned into an empty token, so it ends in the same "No hay
      // token establecido" as a refused login.
      token = ObtenerToken(UsuarioNube(), ClaveNube(), error);
    } catch (const std::exception&) {
      token.clear();
    }
    // Only a usable token is stored, so a failed login does not overwrite the shared value.
    if (!token.isEmpty() && token != kLoginFallido) EstablecerTokenApi(token);
  }
  if (token.isEmpty() || token == kLoginFallido) throw Excepcion(QStringLiteral("No hay token establecido"));
  TPeticionHttp p;
  p.Metodo = "POST";
  p.Url = UrlBaseApi() + QStringLiteral("GiftCards/CanjeGiftCard/");
  // Up to 15 seconds to connect and 60 to read. Enviar hands back the answer directly, so the
  // caller waits that long at worst for each stage.
  p.TiempoConexionMs = 15000;
  p.TiempoLecturaMs = 60000;
  p.Cabeceras << qMakePair(QByteArray("Content-Type"), QByteArray("application/json"))
              << qMakePair(QByteArray("Accept"), QByteArray("application/json"))
              << qMakePair(QByteArray("Authorization"), token.toUtf8());
  TEscritorJson w;
  w.IniciarObjeto().Clave(QStringLiteral("idtipogiftcard")).Texto(IdTipoGiftCard).Clave(QStringLiteral("idcliente")).Texto(IdCliente).TerminarObjeto();
  p.Cuerpo = w.Resultado();
  const THttpCliente cliente;
  const TRespuestaHttp r = cliente.Enviar(p);
  // On success the body is ignored; on any other status it supplies the text of the exception.
  if (r.Codigo < 200 || r.Codigo > 299) throw Excepcion(DescripcionErrorEnApi(QString::fromUtf8(r.Cuerpo)));
}
