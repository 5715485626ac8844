/*
 * Keeps the configured scales in one shared in-memory list, moves that list to and from a JSON
 * file, and maps a model number to the protocol used on each kind of connection. Loading parses
 * the file and refills the shared list; saving turns the same list into text and swaps the file in
 * one step. Route lookups do not touch the list: a number, such as NumeroBalanza reads from a
 * stored text, picks a row of a constant table.
 */
#include "scales/uBalanzas.h"

#include "data/globales.h"
#include "platform/json.h"

#include <QFile>
#include <QSaveFile>

TListaBalanzas& ListaBalanzas() {
  static TListaBalanzas lista;
  return lista;
}

QString ArchivoBalanzas() { return CarpetaDatos() + QStringLiteral("balanzas.json"); }

namespace {

// A missing key and a value of another kind both give null, so the caller needs one test per key.
const TJsonValor* Texto(const TJsonValor& Obj, const char* Clave) {
  const TJsonValor* v = JsonMiembro(Obj, Clave);
  return v && v->IsString() ? v : nullptr;
}

QString ComoTexto(const TJsonValor& v) { return QString::fromUtf8(v.GetString(), int(v.GetStringLength())); }

// One element as a record; none when it is not an object with the six keys of their kinds.
std::unique_ptr<TBalanza> BalanzaDeElemento(const TJsonValor& e) {
  if (!e.IsObject()) return nullptr;
  const TJsonValor *id = Texto(e, "id"), *nombre = Texto(e, "nombre"), *modelo = Texto(e, "modelo"),
                   *tipo = Texto(e, "tipo"), *conexion = Texto(e, "conexion");
  const TJsonValor* checked = JsonMiembro(e, "checked");
  if (!id || !nombre || !modelo || !tipo || !conexion || !checked || !checked->IsBool()) return nullptr;
  auto b = std::make_unique<TBalanza>();
  b->id = ComoTexto(*id);
  b->nombre = ComoTexto(*nombre);
  b->modelo = ComoTexto(*modelo);
  b->tipo = ComoTexto(*tipo);
  b->conexion = ComoTexto(*conexion);
  b->checked = checked->GetBool();
  return b;
}

}  // namespace

bool BalanzasDesdeJson(const QByteArray& Texto, TListaBalanzas& Lista) {
  TJsonDocumento doc;
  if (!JsonParsear(Texto, doc) || !doc.IsArray()) return false;
  // Emptied only once the text is known to be an array. Clearing destroys the TBalanza objects, so
  // no pointer to one may be kept across a load.
  Lista.clear();
  for (const TJsonValor& e : doc.GetArray()) {
    auto b = BalanzaDeElemento(e);
    if (!b) break;
    Lista.push_back(std::move(b));
  }
  return true;
}

void CargarBalanzas() {
  try {
    QFile f(ArchivoBalanzas());
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return;
    const QByteArray texto = f.readAll();
    // readAll has no failure result of its own; the error state tells a read that broke off from a
    // complete one.
    if (f.error() != QFileDevice::NoError) return;
    (void)BalanzasDesdeJson(texto, ListaBalanzas());  // an unfit file keeps the list, silently
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Balanzas: no se pudo leer la lista: ") + QString::fromUtf8(e.what()));
  }
}

QByteArray BalanzasAJson(const TListaBalanzas& Lista) {
  TEscritorJson j;
  j.IniciarArreglo();
  for (const auto& b : Lista) {
    if (!b) continue;
    j.IniciarObjeto()
        .Clave(QStringLiteral("id")).Texto(b->id)
        .Clave(QStringLiteral("nombre")).Texto(b->nombre)
        .Clave(QStringLiteral("modelo")).Texto(b->modelo)
        .Clave(QStringLiteral("tipo")).Texto(b->tipo)
        .Clave(QStringLiteral("conexion")).Texto(b->conexion)
        .Clave(QStringLiteral("checked")).Booleano(b->checked)
        .TerminarObjeto();
  }
  j.TerminarArreglo();
  return j.Resultado();
}

bool GuardarBalanzas(QString& Error) {
  try {
    const QByteArray texto = BalanzasAJson(ListaBalanzas());
    QSaveFile f(ArchivoBalanzas());
    if (!f.open(QIODevice::WriteOnly)) {
      Error = f.errorString();
      return false;
    }
    // commit, which replaces the old file, runs only after the full length was accepted. The
    // reason is copied before cancelWriting.
    if (f.write(texto) != texto.size() || !f.commit()) {
      Error = f.errorString();
      f.cancelWriting();
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    Error = QString::fromUtf8(e.what());
    return false;
  }
}

// --- The model table ---------------------------------------------------------------------------

const std::vector<TModeloBalanza>& ModelosBalanza() {
  using R = TRutaBalanza;
  // Rows are found by position, and saved scales hold that position as text, so a new model goes
  // at the end and Numero must equal its index.
  static const std::vector<TModeloBalanza> modelos = {
      {0, QStringLiteral("Kretz Aura Eco"), u'H', 9600, R::Kretz, R::Kretz},
      {1, QStringLiteral("Kretz Novel Eco 2"), u'J', 9600, R::Kretz, R::Kretz},
      {2, QStringLiteral("Kretz Report Estandar"), u'F', 9600, R::Rechazada, R::Rechazada},
      {3, QStringLiteral("Kretz Report NX (Vieja)"), u'C', 115200, R::Kretz, R::Kretz},
      {4, QStringLiteral("Kretz Report NX (Nueva)"), u'C', 115200, R::Kretz, R::Kretz},
      {5, QStringLiteral("Kretz Report NX (Modelo 8)"), u'C', 115200, R::Kretz, R::Kretz},
      {6, QStringLiteral("Kretz Report TV"), u'D', 115200, R::ReportTV, R::Ninguna},
      {7, QStringLiteral("Kretz Report 3600"), u'H', 9600, R::Kretz, R::Kretz},
      {8, QStringLiteral("Systel Cuora Max"), u'H', 9600, R::Systel, R::Systel},
      {9, QStringLiteral("Systel Cuora Neo"), u'H', 9600, R::SystelPostgres, R::Ninguna},
  };
  return modelos;
}

const TModeloBalanza& ModeloBalanzaPorNumero(int Numero) {
  static const TModeloBalanza desconocido{-1, QString(), u'H', 9600, TRutaBalanza::Ninguna, TRutaBalanza::Ninguna};
  const auto& m = ModelosBalanza();
  // The lower bound is tested before the cast to size_t, so the -1 of NumeroBalanza reaches the
  // fallback row. Both rows are static, so the reference stays valid.
  return Numero >= 0 && Numero < int(m.size()) ? m[size_t(Numero)] : desconocido;
}

TRutaBalanza RutaBalanza(int Modelo, const QString& Tipo) {
  const TModeloBalanza& m = ModeloBalanzaPorNumero(Modelo);
  // The comparison is exact: model 6 gives ReportTV with "1", but Ninguna with "0", "" or " 1".
  return Tipo == QLatin1String("1") ? m.RutaRed : m.RutaSerie;
}

int NumeroBalanza(const QString& Texto) {
  bool ok = false;
  // Outer spaces are accepted: " 7 " gives 7, while "" and "7a" give -1.
  const int n = Texto.trimmed().toInt(&ok);
  return ok ? n : -1;
}
