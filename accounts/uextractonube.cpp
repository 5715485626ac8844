/*
 * Builds the relative addresses of two customer requests and turns their answers into a statement
 * table or a balance. The statement goes through a sorted vector first, so the table changes only
 * once the whole answer has been read. The two readers report trouble differently: the statement
 * loader raises on malformed text, while the balance reader returns nothing.
 */
#include "accounts/uextractonube.h"

#include "data/globales.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "platform/memtable.h"

#include <QUrl>
#include <algorithm>
#include <vector>

namespace {
// Without the encoding, a character such as & in an id would end the parameter; "a&b" becomes
// "a%26b". The encoded form is pure ASCII, so fromLatin1 loses nothing.
QString Codificado(const QString& Texto) { return QString::fromLatin1(QUrl::toPercentEncoding(Texto)); }
}  // namespace

QString RutaExtractoCliente(const QString& IdCliente) {
  return QStringLiteral("Clientes/ExtractoCliente?idcliente=") + Codificado(IdCliente);
}

QString RutaSaldoCliente(const QString& IdCliente) {
  return QStringLiteral("Clientes/obtenerSaldoCliente?idcliente=") + Codificado(IdCliente);
}

// fecha is a text column, so its order depends on the format CargarExtractoOnline writes.
void CrearTablaExtractoOnline(TMemTable& T) {
  T.Close();
  T.ClearFieldDefs();
  T.AddFieldDef(QStringLiteral("fecha"), TTipoCampo::Texto, 200);
  T.AddFieldDef(QStringLiteral("comprobante"), TTipoCampo::Texto, 200);
  T.AddFieldDef(QStringLiteral("tipo"), TTipoCampo::Texto, 200);
  T.AddFieldDef(QStringLiteral("saldo"), TTipoCampo::Flotante);
  T.CreateTable();
  T.Open();
}

bool CargarExtractoOnline(const QString& Respuesta, TMemTable& T) {
  const QString texto = Respuesta.trimmed();
  if (texto.isEmpty() || texto == QLatin1String("[]")) return false;
  TJsonDocumento doc;
  QString error;
  if (!JsonParsear(texto.toUtf8(), doc, &error)) throw Excepcion(error);
  if (!doc.IsArray()) throw Excepcion(QStringLiteral("La respuesta del extracto no es una lista"));
  struct TFila {
    // Variants start out invalid, so a null or missing member stays distinct from an empty text or
    // a 0.
    QVariant fecha, comprobante, tipo, saldo;
  };
  // The stable sort below keeps the answer's order among rows of the same second. Rows without
  // fecha compare as empty text and end up last.
  std::vector<TFila> filas;
  for (const auto& e : doc.GetArray()) {
    if (!e.IsObject()) continue;
    TFila f;
    // The sort compares these texts, so the year must come first and the parts be zero-padded.
    // Written day first, 10-02-2024 would sort as newer than 09-03-2024.
    if (!JsonEsNuloOFalta(e, QStringLiteral("fecha")))
      f.fecha = ISOAFecha(JsonTexto(e, QStringLiteral("fecha"))).AQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!JsonEsNuloOFalta(e, QStringLiteral("comprobante"))) f.comprobante = JsonTexto(e, QStringLiteral("comprobante"));
    if (!JsonEsNuloOFalta(e, QStringLiteral("tipo"))) f.tipo = JsonTexto(e, QStringLiteral("tipo"));
    if (!JsonEsNuloOFalta(e, QStringLiteral("saldo"))) f.saldo = JsonNumero(e, QStringLiteral("saldo"));
    filas.push_back(f);
  }
  // Newest first; the texts sort as their moments.
  std::stable_sort(filas.begin(), filas.end(),
                   [](const TFila& a, const TFila& b) { return a.fecha.toString() > b.fecha.toString(); });
  if (!T.Active()) CrearTablaExtractoOnline(T);
  T.EmptyTable();
  for (const TFila& f : filas) {
    T.Append();
    T.FieldByName(QStringLiteral("fecha")).SetValue(f.fecha);
    T.FieldByName(QStringLiteral("comprobante")).SetValue(f.comprobante);
    T.FieldByName(QStringLiteral("tipo")).SetValue(f.tipo);
    T.FieldByName(QStringLiteral("saldo")).SetValue(f.saldo);
    T.Post();
  }
  T.First();
  return true;
}

// The checks run in order: Size and doc[0] are reached only once the document is known to be an
// array.
std::optional<TSaldoNube> LeerSaldoNube(const QString& Respuesta) {
  TJsonDocumento doc;
  if (!JsonParsear(Respuesta.toUtf8(), doc) || !doc.IsArray() || doc.Size() != 1 || !doc[0].IsObject()) return std::nullopt;
  const TJsonValor& o = doc[0];
  // A number sent as quoted text, or a missing key, rejects the whole answer, so an absent credit
  // limit is not mistaken for 0.
  for (const char* c : {"totventas", "totmovcaja", "limitecredito"}) {
    const TJsonValor* v = JsonMiembro(o, c);
    if (!v || !v->IsNumber()) return std::nullopt;
  }
  TSaldoNube s;
  s.TotVentas = JsonNumero(o, QStringLiteral("totventas"));
  s.TotMovCaja = JsonNumero(o, QStringLiteral("totmovcaja"));
  s.LimiteCredito = JsonNumero(o, QStringLiteral("limitecredito"));
  return s;
}
