/*
 * Turns table records into SQL and JSON and back, driven by the column descriptions each record
 * class supplies. A downloaded row can take either of two paths. In the typed one, the factory
 * builds a record from the JSON node, defaults are filled in, and GenerarSQL writes the statement
 * that is then executed. In the other, GenerarInsertDesdeJson goes straight from JSON to an INSERT
 * using the local table's own columns. The column lists and the factory map are shared by the
 * whole process, each behind its own mutex, and record classes must be registered before rows of
 * their tables are stored.
 */
#include "data/utabla.h"

#include "data/globales.h"

#include <QMutex>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>

QString TextoErrorNulo(const char* tipo) {
  return QStringLiteral("Cannot convert Null to type %1").arg(QLatin1String(tipo));
}

// The match is exact and case-sensitive. Descriptions hold lower-case names, so a caller has to
// lower the name first, as CampoDe does.
const TDescColumna* TDescTabla::Columna(const QString& nombre) const {
  for (const TDescColumna& c : Columnas)
    if (c.Nombre == nombre) return &c;
  return nullptr;
}

// --- Column lists -----------------------------------------------------------------------------------

namespace {
// One mutex serves every column list. It is held only while a pointer is copied or swapped, so the
// sharing costs little.
QMutex g_mutexListas;
}

// The returned pointer keeps its contents alive and unchanged even if Reemplazar swaps in a new
// list while the caller is still looping over the old one.
std::shared_ptr<const TListaColumnas::TContenido> TListaColumnas::Instantanea() const {
  QMutexLocker l(&g_mutexListas);
  // A list never filled yields an empty content, not a null pointer, so callers dereference the
  // result without checking.
  if (!m_contenido) m_contenido = std::make_shared<const TContenido>();
  return m_contenido;
}

void TListaColumnas::Reemplazar(const QStringList& columnas) {
  auto nuevo = std::make_shared<TContenido>();
  for (const QString& c : columnas) {
    // Names are stored in lower case and repeats are dropped, the first one fixing the position:
    // "Id", "sNombre", "ID" become id, snombre.
    const QString n = c.toLower();
    if (nuevo->Nombres.contains(n)) continue;
    nuevo->Orden << n;
    nuevo->Nombres.insert(n);
  }
  QMutexLocker l(&g_mutexListas);
  m_contenido = std::move(nuevo);
}

// Count and Contiene each take their own snapshot, so two calls in a row may see different lists.
// Code that needs one consistent view takes Instantanea once and works on that.
int TListaColumnas::Count() const { return int(Instantanea()->Orden.size()); }

bool TListaColumnas::Contiene(const QString& columna) const { return Instantanea()->Nombres.contains(columna.toLower()); }

// The names must stay in lower case: the callers here lower a table name before looking it up in
// this list or in the map built from it.
const QStringList& TablasSincronizadas() {
  static const QStringList tablas = {
      "archivos",       "billetes",          "billetesxmovcaja", "cajas",          "clientes",
      "compras",        "comprasitems",      "configuracion",    "configuracionkiosco", "cuotasxcondpago",
      "delivery",       "depositos",         "depositoxptovta",  "detallepedidosxproveedor", "empresas",
      "familias",       "fperrores",         "impuestos",        "impuestosxcompra", "modelos",
      "movcaja",        "movstock",          "movstockitems",    "notificaciones", "operadores",
      "parametros",     "pedidos",           "pedidositems",     "pedidosstock",   "pedidosxproveedor",
      "permisosxrol",   "productos",         "productosextendido", "productosxproveedor", "promociones",
      "proveedores",    "puntosventa",       "registro",         "renglones",      "roles",
      "secuencias",     "stockenfecha",      "sucursales",       "tiposcliente",   "tiposcondpago",
      "tiposcondventa", "tiposmovcaja",      "tiposmovstock",    "vendedores",     "ventas",
      "ventasitems",    "ventasstock",       "webapps"};
  return tablas;
}

namespace {
// One list per synchronised table, alive for the whole run.
std::map<QString, TListaColumnas>& Listas() {
  // Built once, on first use, and never freed, so the lists remain usable until the process ends.
  // No key is added afterwards, which is why the map itself is searched without a lock; only the
  // contents of each list change.
  static std::map<QString, TListaColumnas>* listas = [] {
    auto* m = new std::map<QString, TListaColumnas>();
    for (const QString& t : TablasSincronizadas()) (*m)[t];
    return m;
  }();
  return *listas;
}
}  // namespace

// The pointer stays valid for the whole run, since map nodes do not move and none is erased.
TListaColumnas* ListaColumnasDe(const QString& tabla) {
  auto it = Listas().find(tabla.toLower());
  return it == Listas().end() ? nullptr : &it->second;
}

void OlvidarListasColumnas() {
  // An empty list has Count() 0, which is what makes GenerarSQL read the structure again.
  for (auto& [nombre, lista] : Listas()) lista.Reemplazar({});
}

// --- TTabla -------------------------------------------------------------------------------------------

TListaColumnas& TTabla::ListaColumnas() const {
  TListaColumnas* lista = ListaColumnasDe(Descripcion().Nombre);
  if (lista) return *lista;
  // Tables that travel only to the cloud: a list of their own that nothing fills.
  static QMutex mutex;
  static std::map<QString, TListaColumnas> propias;
  // The lock covers the possible insertion into the map. The reference outlives it because
  // std::map never moves its nodes, and the list protects its own contents.
  QMutexLocker l(&mutex);
  return propias[Descripcion().Nombre.toLower()];
}

namespace {
template <class T>
TNulable<T>* CampoDe(TTabla& t, const QString& columna, TTipoColumna tipo) {
  const TDescColumna* c = t.Descripcion().Columna(columna.toLower());
  // Campo hands back an untyped pointer, so this comparison of kinds is what makes the cast below
  // valid. T and tipo must agree in every caller.
  if (!c || c->Tipo != tipo) return nullptr;
  return static_cast<TNulable<T>*>(c->Campo(t));
}

bool EsNumeroSQL(const QString& texto) {
  // Accepts an optional minus, digits and an optional decimal part: "12" and "-3.50" pass, while
  // "1e5", ".5", "+4" and "1,5" do not and are therefore written quoted.
  static const QRegularExpression re(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
  return re.match(texto).hasMatch();
}
}  // namespace

TCampoTexto* TTabla::CampoTexto(const QString& columna) { return CampoDe<QString>(*this, columna, TTipoColumna::Texto); }
TCampoEntero* TTabla::CampoEntero(const QString& columna) { return CampoDe<int32_t>(*this, columna, TTipoColumna::Entero); }
TCampoEnteroLargo* TTabla::CampoEnteroLargo(const QString& columna) {
  return CampoDe<int64_t>(*this, columna, TTipoColumna::EnteroLargo);
}
TCampoMoneda* TTabla::CampoMoneda(const QString& columna) { return CampoDe<Currency>(*this, columna, TTipoColumna::Moneda); }

// The field must be set, because Valor() raises on a null; GenerarSQL and GenerarListaValores test
// Asignado first.
QString TTabla::TextoSQL(const TDescColumna& columna) {
  void* campo = columna.Campo(*this);
  switch (columna.Tipo) {
    case TTipoColumna::Texto: {
      const QString& v = static_cast<TCampoTexto*>(campo)->Valor();
      // A number kept as text goes in bare, as the table expects; anything else stays quoted.
      if (columna.TextoComoNumero && EsNumeroSQL(v.trimmed())) return v.trimmed();
      return QuotedStr(v);
    }
    case TTipoColumna::Entero: return QString::number(static_cast<TCampoEntero*>(campo)->Valor());
    case TTipoColumna::EnteroLargo: return QString::number(static_cast<TCampoEnteroLargo*>(campo)->Valor());
    case TTipoColumna::Moneda: return static_cast<TCampoMoneda*>(campo)->Valor().ATexto(4);
  }
  return QStringLiteral("null");
}

namespace {
// The field is reached through an untyped pointer, so the column's kind has to select the type
// before its flag can be read.
bool Asignado(TTabla& t, const TDescColumna& c) {
  void* campo = c.Campo(t);
  switch (c.Tipo) {
    case TTipoColumna::Texto: return static_cast<TCampoTexto*>(campo)->Asignado();
    case TTipoColumna::Entero: return static_cast<TCampoEntero*>(campo)->Asignado();
    case TTipoColumna::EnteroLargo: return static_cast<TCampoEnteroLargo*>(campo)->Asignado();
    case TTipoColumna::Moneda: return static_cast<TCampoMoneda*>(campo)->Asignado();
  }
  return false;
}
}  // namespace

QString TTabla::GenerarSQL(bool Reemplazar) {
  const TDescTabla& d = Descripcion();
  TListaColumnas& lista = ListaColumnas();
  // The list is loaded on first use, and again after OlvidarListasColumnas has emptied it.
  if (lista.Count() == 0) {
    QString error;
    if (!CreaEstructuraEnStringList(d.Nombre, &error) && !error.isEmpty()) throw Excepcion(error);
  }
  // Taken after the possible load and kept for the whole loop, so one statement is built from one
  // version of the table's structure.
  const auto columnas = lista.Instantanea();
  QStringList nombres, valores;
  for (const TDescColumna& c : d.Columnas) {
    // A column left out takes its default in the new row. That also holds when replacing, as
    // INSERT OR REPLACE removes the old row first and its values are not carried over.
    if (!Asignado(*this, c) || !columnas->Nombres.contains(c.Nombre)) continue;
    nombres << c.Nombre;
    valores << TextoSQL(c);
  }
  return (Reemplazar ? QStringLiteral("INSERT OR REPLACE INTO ") : QStringLiteral("INSERT INTO ")) + d.Nombre +
         QStringLiteral(" (") + nombres.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
         valores.join(QLatin1Char(',')) + QStringLiteral(")");
}

// Unlike GenerarSQL, this does not consult the local column list, and it writes unset fields as
// null. A record filled only in part would blank the other columns, so the caller fills the whole
// record first.
QString TTabla::GenerarListaValores() {
  const TDescTabla& d = Descripcion();
  QStringList pares;
  for (const TDescColumna& c : d.Columnas)
    pares << (Asignado(*this, c) ? c.Nombre + QLatin1Char('=') + TextoSQL(c) : c.Nombre + QStringLiteral("=null"));
  TCampoTexto* id = CampoTexto(QStringLiteral("id"));
  if (!id) throw Excepcion(TextoErrorNulo("String"));
  // Valor() raises here when id is unset, so no UPDATE is produced without a key.
  const QString clave = QuotedStr(id->Valor());
  return QStringLiteral("UPDATE ") + d.Nombre + QStringLiteral(" SET ") + pares.join(QLatin1Char(',')) +
         QStringLiteral(" WHERE id =") + clave;
}

void TTabla::LeerDesdeJson(const TJsonValor& nodo) {
  if (!nodo.IsObject()) return;
  for (const TDescColumna& c : Descripcion().Columnas) {
    const TJsonValor* v = JsonMiembro(nodo, c.Nombre);
    // A missing key is treated like a null: the field is not touched. On a new record it stays
    // unset, while a record being reused keeps its earlier value.
    if (!v || v->IsNull()) continue;
    void* campo = c.Campo(*this);
    // Builds the error with the number as it arrived, before truncation or rounding. The shortest
    // text of a double fits well within the 64 characters.
    auto fuera = [&c](double n) {
      char buf[64];
      auto r = std::to_chars(buf, buf + sizeof buf, n);
      return Excepcion(QStringLiteral("El valor de %1 está fuera de rango: %2").arg(c.Nombre, QString::fromLatin1(buf, int(r.ptr - buf))));
    };
    switch (c.Tipo) {
      case TTipoColumna::Texto: {
        auto* f = static_cast<TCampoTexto*>(campo);
        // For a column kept as text but written as a number, a blank string skips to the next
        // column, leaving the field unset and so out of the INSERT. A JSON number in such a column
        // is kept as its text.
        if (v->IsString()) {
          const QString texto = QString::fromUtf8(v->GetString(), int(v->GetStringLength()));
          // A number kept as text: an empty text means no value.
          if (c.TextoComoNumero && texto.trimmed().isEmpty()) continue;
          *f = texto;
        } else if (c.TextoComoNumero && v->IsNumber()) {
          *f = JsonValorComoTexto(*v);
        } else {
          *f = QString();
        }
        break;
      }
      case TTipoColumna::Entero: {
        auto* f = static_cast<TCampoEntero*>(campo);
        if (!v->IsNumber()) {
          *f = 0;
          break;
        }
        // Truncating before the range check lets 2147483647.9 through as 2147483647, while
        // 2147483648 raises. The check must precede the cast, since converting an out-of-range
        // double to an integer is undefined; its negated form also rejects NaN.
        const double n = std::trunc(v->GetDouble());
        if (!(n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())) throw fuera(v->GetDouble());
        *f = int32_t(n);
        break;
      }
      case TTipoColumna::EnteroLargo: {
        auto* f = static_cast<TCampoEnteroLargo*>(campo);
        if (!v->IsNumber()) {
          *f = 0;
          break;
        }
        // Whole numbers are taken directly because a double holds only 53 bits: 9007199254740993
        // would come back as 9007199254740992.
        if (v->IsInt64()) {
          *f = v->GetInt64();
          break;
        }
        const double n = std::trunc(v->GetDouble());
        // The bounds are -2^63 and 2^63. The upper one is excluded because the largest int64_t is
        // 2^63 - 1, which a double cannot hold exactly.
        if (!(n >= -9.2233720368547758e18 && n < 9.2233720368547758e18)) throw fuera(v->GetDouble());
        *f = int64_t(n);
        break;
      }
      case TTipoColumna::Moneda: {
        auto* f = static_cast<TCampoMoneda*>(campo);
        if (!v->IsNumber()) {
          *f = Currency();
          break;
        }
        // The conversion's own error is replaced by one that names the column and the number.
        try {
          *f = Currency::DesdeDouble(v->GetDouble(), TRedondeo::MitadAPar);
        } catch (const Excepcion&) {
          throw fuera(v->GetDouble());
        }
        break;
      }
    }
  }
}

QByteArray TTabla::EscribirJson() {
  TEscritorJson e;
  e.IniciarObjeto();
  for (const TDescColumna& c : Descripcion().Columnas) {
    e.Clave(c.Nombre);
    if (!Asignado(*this, c)) {
      e.Nulo();
      continue;
    }
    void* campo = c.Campo(*this);
    switch (c.Tipo) {
      case TTipoColumna::Texto: e.Texto(static_cast<TCampoTexto*>(campo)->Valor()); break;
      // The decimals are appended to the integer's digits, so 7 becomes 7.0000 and a large 64-bit
      // value in the next case loses nothing through a double.
      case TTipoColumna::Entero: e.NumeroExacto(QString::number(static_cast<TCampoEntero*>(campo)->Valor()) + ".0000"); break;
      case TTipoColumna::EnteroLargo:
        e.NumeroExacto(QString::number(static_cast<TCampoEnteroLargo*>(campo)->Valor()) + ".0000");
        break;
      case TTipoColumna::Moneda: e.NumeroExacto(static_cast<TCampoMoneda*>(campo)->Valor().ATexto(4)); break;
    }
  }
  e.TerminarObjeto();
  return e.Resultado();
}

// With no columns and no table name, the typed operations have nothing to work on.
// GenerarInsertDesdeJson still works, since it takes the table and its columns from its arguments
// and the database.
const TDescTabla& TTablaLibre::Descripcion() const {
  static const TDescTabla ninguna;
  return ninguna;
}

// --- The JSON mapper of downloaded rows --------------------------------------------------------------

namespace {

// Gives the shortest text that reads back as the same double, with a point whatever the locale:
// 0.1 gives 0.1 and 100000 gives 1e+05, both valid SQL numbers.
QString NumeroCorto(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return QString::fromLatin1(buf, int(r.ptr - buf));
}

}  // namespace

// Runs its query on every call, so each product row that needs the substitute costs one read and
// sees families stored earlier in the same download.
QString FamiliaMinima() {
  QString familia;
  ObtenerValorTablaDesdeFS(QStringLiteral("min(sFamilia) as sFamilia"), QStringLiteral("Familias"), QString(), familia);
  return familia;
}

// Both comparisons are case-sensitive: the table comes in capitals and the column in lower case,
// otherwise no rule applies.
TReglaColumnaDescargada ReglaColumnaDescargada(const QString& TablaMayus, const QString& Columna) {
  TReglaColumnaDescargada regla;
  const bool productos = TablaMayus == QLatin1String("PRODUCTOS");
  if (Columna == QLatin1String("insertedon") || Columna == QLatin1String("updatedon")) {
    regla.Nulo = TSustitutoColumna::Ahora;
  } else if (Columna == QLatin1String("sfamilia") && (productos || TablaMayus == QLatin1String("FAMILIAS"))) {
    // A null or empty sfamilia becomes the lowest stored family on a product, but "---" on a
    // family row. The other substitutes here apply to nulls only, so an empty text in those
    // columns is stored as it is.
    regla.Nulo = regla.Vacio = productos ? TSustitutoColumna::FamiliaMinima : TSustitutoColumna::Guiones;
  } else if (TablaMayus == QLatin1String("CLIENTES") && Columna == QLatin1String("ilistadeprecios")) {
    regla.Nulo = TSustitutoColumna::Uno;
  }
  regla.Precio = productos && Columna == QLatin1String("rpreciou");
  return regla;
}

QString TextoSustituto(TSustitutoColumna Sustituto) {
  switch (Sustituto) {
    case TSustitutoColumna::Ahora: return FechaAISOUTC(AhoraFH());
    case TSustitutoColumna::Guiones: return QStringLiteral("---");
    case TSustitutoColumna::FamiliaMinima: return FamiliaMinima();
    case TSustitutoColumna::Uno: return QStringLiteral("1");
    case TSustitutoColumna::Ninguno: break;
  }
  return {};
}

QString LineaCambioPrecio(const QString& codigo, const QString& nombre, double precio) {
  const QString texto = TruncarTexto(codigo + QStringLiteral(" - ") + nombre, 35).leftJustified(35, QLatin1Char(' '));
  const int decimales = std::max(0, iCantidadDecimales);
  // The field narrows as decimals grow: with 2 decimals it is 9 wide, so 1234.5 prints as
  // "1234.50" after two spaces. A longer number is not cut and widens the line.
  const QString numero = QString::number(precio, 'f', decimales).rightJustified(std::max(0, 11 - decimales), QLatin1Char(' '));
  return texto + sSimboloMoneda + numero + QStringLiteral("\r\n");
}

void TPreciosAnteriores::Anotar(const TJsonValor& Nodo, double Precio, QString& CambiosPrecio) {
  try {
    if (!m_leidos) {
      // Set before the query runs, so the read is attempted only once per object, whatever its
      // outcome.
      m_leidos = true;
      TQuerySQL q;
      if (CargarQueryDesdeFS(QStringLiteral("SELECT id, rPrecioU FROM Productos"), q))
        for (q.First(); !q.Eof(); q.Next())
          if (!q.Fields(1).IsNull()) m_precios.insert(q.Fields(0).AsString(), q.Fields(1).AsFloat());
    }
    // A product not in the map, or stored with a null price, gets the not-found marker and so
    // counts as changed. The map is not updated with the new price, so a product repeated in a
    // batch is compared with the stored one each time.
    const double anterior = m_precios.value(JsonTexto(Nodo, QStringLiteral("id")), double(kNoEncontrado));
    if (anterior != Precio)
      CambiosPrecio += LineaCambioPrecio(JsonTexto(Nodo, QStringLiteral("scodproducto")), JsonTexto(Nodo, QStringLiteral("snombre")),
                                         Precio);
  } catch (...) {
  }
}

QString TTabla::GenerarInsertDesdeJson(const QString& Tabla, const TJsonValor& Nodo, bool Reemplazar, QString& CambiosPrecio) {
  // Everything read for the previous table is dropped when the name changes. The comparison is
  // exact, so alternating tables or spellings on one object repeats the reads for each switch.
  if (m_tablaMapeada != Tabla) {
    m_tablaMapeada = Tabla;
    m_columnasMapeadas.clear();
    CreaEstructuraEnStringList(Tabla, m_columnasMapeadas);
    m_columnasMapeadasUtf8.clear();
    for (const QString& c : m_columnasMapeadas) m_columnasMapeadasUtf8 << c.toUtf8();
    m_precios = {};
  }
  const QStringList& columnas = m_columnasMapeadas;
  const QString mayus = Tabla.toUpper();
  QStringList nombres, valores;
  TLectorJsonEnOrden lector(Nodo);
  for (qsizetype i = 0; i < columnas.size(); ++i) {
    const QString& c = columnas[i];
    const TJsonValor* v = lector.Miembro(m_columnasMapeadasUtf8[i], c);
    // Objects, arrays and booleans have no SQL form here; their column is omitted like a missing
    // key.
    if (!v || v->IsObject() || v->IsArray() || v->IsBool()) continue;
    const TReglaColumnaDescargada regla = ReglaColumnaDescargada(mayus, c);
    if (v->IsNull()) {
      // A null without a substitute is not written as NULL: the column is left out and takes its
      // default.
      if (regla.Nulo != TSustitutoColumna::Ninguno) {
        nombres << c;
        valores << QuotedStr(TextoSustituto(regla.Nulo));
      }
      continue;
    }
    if (v->IsNumber()) {
      // Only a price that arrives as a JSON number is compared; one sent as text is stored without
      // a change line.
      if (regla.Precio) m_precios.Anotar(Nodo, v->GetDouble(), CambiosPrecio);
      nombres << c;
      valores << NumeroCorto(v->GetDouble());
      continue;
    }
    const QString texto = QString::fromUtf8(v->GetString(), int(v->GetStringLength()));
    nombres << c;
    // For example, a product with "sfamilia": "" is stored under the lowest family, while an empty
    // text in a column without a rule is stored as an empty string.
    if (texto.isEmpty() && regla.Vacio != TSustitutoColumna::Ninguno) valores << QuotedStr(TextoSustituto(regla.Vacio));
    else valores << QuotedStr(texto);
  }
  const QString sql = (Reemplazar ? QStringLiteral("INSERT OR REPLACE INTO ") : QStringLiteral("INSERT INTO ")) + Tabla +
                      QStringLiteral(" (") + nombres.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                      valores.join(QLatin1Char(',')) + QStringLiteral(")");
  // The log names the table and the row, never the values of secret columns.
  if (LogTiempoEscuchado()) EscribirLogTiempo(QStringLiteral("SQL: ") + RedactarSQL(sql));
  return sql;
}

// --- The table factory ----------------------------------------------------------------------------------

namespace {
QMutex g_mutexFabricas;
std::map<QString, TFabricaRegistro>& Fabricas() {
  static std::map<QString, TFabricaRegistro> f;
  return f;
}
}  // namespace

void RegistrarClaseTabla(const QString& tabla, TFabricaRegistro fabrica) {
  QMutexLocker l(&g_mutexFabricas);
  // Registering a table again replaces its earlier factory.
  Fabricas()[tabla.toLower()] = std::move(fabrica);
}

void OlvidarClasesTabla() {
  QMutexLocker l(&g_mutexFabricas);
  Fabricas().clear();
}

std::unique_ptr<TTabla> CrearRegistroTabla(const QString& tabla, const TJsonValor& nodo) {
  TFabricaRegistro f;
  {
    // The factory is copied under the lock and called after its release. Reading the row does not
    // hold up other threads, and a factory may use the registry itself without deadlocking on this
    // non-recursive mutex.
    QMutexLocker l(&g_mutexFabricas);
    auto it = Fabricas().find(tabla.toLower());
    if (it == Fabricas().end()) return nullptr;
    f = it->second;
  }
  return f(nodo);
}

// Returns true with nothing stored for a table outside the synchronised list, so a caller can pass
// over it. A standard exception raised while building or storing the record is logged and returned
// as false with its text in Error. CampoClave serves only that log line.
bool ActualizarInsertarRegistroLocalJsonTools(const QString& Tabla, const QString& CampoClave, const TJsonValor& Nodo,
                                              QString& Error) {
  Error.clear();
  try {
    const QString nombre = Tabla.toLower();
    if (!TablasSincronizadas().contains(nombre)) return true;  // not a table the program keeps
    std::unique_ptr<TTabla> registro = CrearRegistroTabla(nombre, Nodo);
    // Every synchronised table has its class; a missing one would drop the row silently.
    if (!registro) throw Excepcion(QStringLiteral("No hay clase de registro para la tabla %1").arg(Tabla));
    if (nombre != QLatin1String("renglones")) {
      // Stamps are filled only when unset; an empty text sent by the cloud counts as set and is
      // kept. This has to come before GenerarSQL, which leaves unset fields out.
      for (const char* sello : {"insertedon", "updatedon"}) {
        TCampoTexto* campo = registro->CampoTexto(QLatin1String(sello));
        if (campo && !campo->Asignado()) *campo = FechaAISOUTC(AhoraFH());
      }
    }
    if (nombre == QLatin1String("familias")) {
      TCampoTexto* familia = registro->CampoTexto(QStringLiteral("sfamilia"));
      // Matches the mapper's rule for family rows, so both paths store a nameless family as "---".
      if (familia && (!familia->Asignado() || familia->Valor().isEmpty())) *familia = QStringLiteral("---");
    }
    const QString sql = registro->GenerarSQL(true);
    return EjecutarQuery(Tabla, sql, Error);
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
    EscribirLogError(UsuarioLogin + QStringLiteral(": ActualizarInsertarRegistroLocalJsonTools/") + Tabla + QLatin1Char('/') +
                     CampoClave + QStringLiteral(" ERROR:  ") + Error);
    return false;
  }
}
