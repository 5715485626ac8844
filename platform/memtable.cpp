/*
 * Keeps a table of rows in memory, with a cursor, an edit buffer, indexes and a filter. m_almacen
 * owns the rows in table order, while the visible list, the id map and the indexes hold plain
 * pointers into it, so rows must leave those before they are freed. Edits go to m_buffer and reach
 * a row only in Post, which checks them, updates the indexes and moves the cursor. Each row
 * carries its place in the storage and in the visible list, which turns an index hit into a cursor
 * position without a search. Structural and bulk changes renumber the storage, rebuild the visible
 * rows, place the cursor and then notify the observers, in that order.
 */
#include "platform/memtable.h"

#include "platform/excepcion.h"
#include "platform/memtable_filtro.h"
#include "platform/memtable_palabras.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <future>
#include <charconv>
#include <cmath>

namespace {

// Column names are nearly always ASCII, whose case folding is plain lower-casing; the general
// folding is kept for the rest. Every row lookup by name passes here, so it stays cheap.
QString Plegar(const QString& nombre) {
  QString r(nombre.size(), Qt::Uninitialized);
  QChar* d = r.data();
  for (QChar c : nombre) {
    const char16_t u = c.unicode();
    // The first non-ASCII character abandons the partly filled copy and folds the whole name, so
    // the result never mixes the two methods.
    if (u >= 0x80) return nombre.toCaseFolded();
    *d++ = QChar(u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u);
  }
  return r;
}

// A field list separated by ";" or ",", each name trimmed, empty names dropped.
QStringList Partir(const QString& lista) {
  QStringList r;
  qsizetype inicio = 0;
  // The loop goes one step past the end so that the last name is closed without a trailing
  // separator: "A; B,,C" gives A, B and C.
  for (qsizetype i = 0; i <= lista.size(); ++i) {
    if (i < lista.size() && lista[i] != QLatin1Char(';') && lista[i] != QLatin1Char(',')) continue;
    const QString p = lista.mid(inicio, i - inicio).trimmed();
    if (!p.isEmpty()) r << p;
    inicio = i + 1;
  }
  return r;
}

// One column value as an index key part: null, numbers by value, text (folded when asked).
QString ParteClave(const QVariant& v, bool sinMayusculas) {
  // Null gets a mark of its own, so it has a different key from an empty text.
  if (v.isNull()) return QStringLiteral("\x01");
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool: return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = v.toDouble();
      // A whole double is written like an integer, so 5 and 5.0 share the key "5" whatever type
      // the column holds. The limit 9e15 lies below 2^53, up to which a double holds every integer
      // exactly. Other values take the shortest text that reads back as the same double.
      if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9e15) return QString::number(qint64(d));
      char buf[64];
      auto r = std::to_chars(buf, buf + sizeof buf, d);
      return QString::fromLatin1(buf, int(r.ptr - buf));
    }
    default: return sinMayusculas ? v.toString().toCaseFolded() : v.toString();
  }
}

// Names are compared exactly here, while deleting an index ignores case. Adding "IXCODIGO" over
// "ixCodigo" is therefore a change of definition, and the old index is replaced.
bool MismaDefinicion(const TDefIndice& a, const TDefIndice& b) {
  return a.Nombre == b.Nombre && a.Campos == b.Campos && a.Opciones.Primario == b.Opciones.Primario &&
         a.Opciones.SinMayusculas == b.Opciones.SinMayusculas;
}

// A number no set of visible rows of any table had before: rows taken over from another table
// keep theirs, which can then never pass for the current one.
uint64_t NuevaVuelta() {
  // One counter serves every table, and it is atomic because tables may be rebuilt on different
  // threads. Only uniqueness matters, so relaxed ordering is enough.
  static std::atomic<uint64_t> siguiente{1};
  return siguiente.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

TMemTable::TMemTable() = default;
TMemTable::~TMemTable() = default;

// --- Structure -----------------------------------------------------------------------------------

void TMemTable::AddFieldDef(const QString& nombre, TTipoCampo tipo, int tamano, bool requerido) {
  TDefCampo d;
  d.Nombre = nombre;
  d.Tipo = tipo;
  d.Tamano = tamano;
  d.Requerido = requerido;
  FieldDefs.push_back(d);
}

// All definitions are checked before any member changes, so a blank or repeated name throws and
// leaves the old structure and rows in place. Names differing only in case count as repeated,
// since both fold to the same key.
void TMemTable::CreateTable() {
  QHash<QString, int> porNombre;
  for (size_t i = 0; i < FieldDefs.size(); ++i) {
    const QString clave = Plegar(FieldDefs[i].Nombre);
    if (FieldDefs[i].Nombre.trimmed().isEmpty()) throw Excepcion(QStringLiteral("Un campo no tiene nombre"));
    if (porNombre.contains(clave)) throw Excepcion(QStringLiteral("Campo repetido: %1").arg(FieldDefs[i].Nombre));
    porNombre.insert(clave, int(i));
  }
  m_campos = FieldDefs;
  m_porNombre = porNombre;
  m_porNombreExacto.clear();
  for (size_t i = 0; i < m_campos.size(); ++i) m_porNombreExacto.insert(m_campos[i].Nombre, int(i));
  m_almacen.clear();
  m_porId.clear();
  m_edicion = TEstadoDataSet::Navegando;
  m_buffer.clear();
  // The indexes find their columns through the name maps, so those must be filled first.
  // Definitions that were waiting for a column may be built now.
  RebuildIndexes();
  ReconstruirVisibles();
  ReiniciarPosicion();
  Avisar();
}

// --- State ---------------------------------------------------------------------------------------

void TMemTable::Open() {
  if (m_activa) return;
  // The structure is created from FieldDefs only when there is none yet; later changes to
  // FieldDefs need an explicit CreateTable.
  if (m_campos.empty() && !FieldDefs.empty()) CreateTable();
  // The flag must be set before the visible rows are rebuilt, because that step stops early on a
  // closed table.
  m_activa = true;
  ReconstruirVisibles();
  ReiniciarPosicion();
  Avisar();
}

void TMemTable::Close() {
  if (m_edicion != TEstadoDataSet::Navegando) Cancel();
  m_activa = false;
  m_almacen.clear();
  m_porId.clear();
  m_visibles.clear();
  // Only the contents of the indexes go. Their definitions and resolved columns stay, so rows
  // added after reopening are indexed at once. The id counter is not reset either, so a bookmark
  // to a dropped row does not match a later one.
  for (auto& ix : m_indices) ix.Mapa.clear();
  if (m_palabras) m_palabras->Vaciar();
  m_siguientePalabras = 0;
  m_porPalabras.clear();
  ReiniciarPosicion();
  Avisar();
}

TEstadoDataSet TMemTable::State() const { return m_activa ? m_edicion : TEstadoDataSet::Inactivo; }

void TMemTable::EmptyTable() {
  if (m_edicion != TEstadoDataSet::Navegando) Cancel();
  m_almacen.clear();
  m_porId.clear();
  m_visibles.clear();
  for (auto& ix : m_indices) ix.Mapa.clear();
  if (m_palabras) m_palabras->Vaciar();
  m_siguientePalabras = 0;
  m_porPalabras.clear();
  ReiniciarPosicion();
  Avisar();
}

void TMemTable::ComprobarActiva() const {
  if (!m_activa) throw Excepcion(QStringLiteral("La tabla en memoria está cerrada"));
}

void TMemTable::ComprobarNavegando(const char* operacion) const {
  ComprobarActiva();
  if (m_edicion != TEstadoDataSet::Navegando)
    throw Excepcion(QStringLiteral("La tabla en memoria está en edición (%1)").arg(QLatin1String(operacion)));
}

// --- Rows ----------------------------------------------------------------------------------------

int TMemTable::RecordCount() const { return m_activa ? int(m_visibles.size()) : 0; }

int TMemTable::IndiceCampo(const QString& nombre) const {
  // A name spelled as in its definition is found with one lookup; only other spellings pay for the
  // folding. The result is -1 for an unknown name.
  const auto exacto = m_porNombreExacto.constFind(nombre);
  if (exacto != m_porNombreExacto.constEnd()) return *exacto;
  return m_porNombre.value(Plegar(nombre), -1);
}

int TMemTable::Columna(const QString& nombre) const {
  const int c = IndiceCampo(nombre.trimmed());
  if (c < 0) throw Excepcion(QStringLiteral("Campo no encontrado: %1").arg(nombre));
  return c;
}

// The columns keep the order of the list, which matters to SortOn and to the index match in
// Locate.
std::vector<int> TMemTable::Columnas(const QString& lista) const {
  std::vector<int> r;
  for (const QString& n : Partir(lista)) r.push_back(Columna(n));
  if (r.empty()) throw Excepcion(QStringLiteral("No se indicaron campos"));
  return r;
}

TMemTable::TFila* TMemTable::FilaActual() const {
  const int fila = RecNo();
  if (!m_activa || fila < 0 || fila >= int(m_visibles.size())) return nullptr;
  return m_visibles[size_t(fila)];
}

QVariant TMemTable::Valor(int campo) const {
  if (campo < 0 || campo >= int(m_campos.size())) return QVariant();
  // While a record is being edited or inserted its values come from the buffer, so callers see
  // what they have just set. ValorEnFila reads the stored rows instead and does not show pending
  // changes.
  if (m_edicion != TEstadoDataSet::Navegando) return m_buffer[size_t(campo)];
  const TFila* f = FilaActual();
  return f ? f->Valores[size_t(campo)] : QVariant();
}

QVariant TMemTable::ValorEnFila(int fila, int campo) const {
  if (!m_activa || fila < 0 || fila >= int(m_visibles.size()) || campo < 0 || campo >= int(m_campos.size()))
    return QVariant();
  return m_visibles[size_t(fila)]->Valores[size_t(campo)];
}

void TMemTable::EstablecerValor(int campo, const QVariant& valor) {
  ComprobarActiva();
  if (campo < 0 || campo >= int(m_campos.size())) throw Excepcion(QStringLiteral("Índice de campo fuera de rango: %1").arg(campo));
  if (m_edicion == TEstadoDataSet::Navegando)
    throw Excepcion(QStringLiteral("La tabla en memoria no está en edición"));
  // The value is kept as given, with no conversion to the column's type. It stays in the buffer
  // until Post, and Cancel drops it.
  m_buffer[size_t(campo)] = valor;
}

// --- Editing -------------------------------------------------------------------------------------

void TMemTable::AntesDeNavegar() {
  // Leaving a record saves it. If Post refuses the record its exception reaches the caller, and
  // the move does not take place.
  if (m_activa && m_edicion != TEstadoDataSet::Navegando) Post();
}

void TMemTable::Append() {
  ComprobarActiva();
  if (m_edicion != TEstadoDataSet::Navegando) Post();
  // Every column starts as null and no row exists yet. The cursor stays where it was, so after a
  // Cancel the earlier row is current again.
  m_buffer.assign(m_campos.size(), QVariant());
  m_edicion = TEstadoDataSet::Insertando;
}

void TMemTable::Edit() {
  ComprobarActiva();
  // A second call during an edit keeps the buffer and the changes already in it. With no current
  // row, as in an empty table, editing turns into an insertion.
  if (m_edicion != TEstadoDataSet::Navegando) return;
  const TFila* f = FilaActual();
  if (!f) {
    Append();
    return;
  }
  m_buffer = f->Valores;
  m_edicion = TEstadoDataSet::Editando;
}

// Every check comes before the first change, so a refused record stays in edit with its buffer
// intact and can be corrected and posted again.
void TMemTable::Post() {
  ComprobarActiva();
  if (m_edicion == TEstadoDataSet::Navegando) return;
  for (size_t c = 0; c < m_campos.size(); ++c)
    if (m_campos[c].Requerido && m_buffer[c].isNull())
      throw Excepcion(QStringLiteral("El campo %1 es obligatorio").arg(m_campos[c].Nombre));
  TFila* actual = m_edicion == TEstadoDataSet::Editando ? FilaActual() : nullptr;
  if (m_indicesActivos) {
    // A primary index refuses a key that another row already holds. The row being edited is left
    // out of the comparison, so saving it with an unchanged key is accepted. Null is a key like
    // any other here: two rows with a null key clash. The test needs live indexes, so it does not
    // run while maintenance is off.
    for (const TIndice& ix : m_indices) {
      if (!ix.Def.Opciones.Primario) continue;
      auto it = ix.Mapa.constFind(ClaveIndice(ix, m_buffer));
      if (it == ix.Mapa.constEnd()) continue;
      bool repetida = false;
      it->ParaCada([&](const TFila* otra) { repetida = repetida || otra != actual; });
      if (repetida) throw Excepcion(QStringLiteral("Valor de clave duplicado en el índice %1").arg(ix.Def.Nombre));
    }
  }
  TFila* fila = actual;
  if (fila) {
    // Most edits (the stock, a price) leave the searched texts as they were.
    const bool palabras = !m_palabras || !m_palabras->MismosValores(fila->Valores, m_buffer);
    // The old keys are worked out from the row's present values, so the row must leave the indexes
    // before the buffer replaces them. The same flag goes to both calls, so that the word entry is
    // either renewed or left alone as a whole.
    DesindexarFila(fila, palabras);
    fila->Valores = std::move(m_buffer);
    IndexarFila(fila, palabras);
  } else {
    auto nueva = std::make_unique<TFila>();
    nueva->Id = m_siguienteId++;
    nueva->Valores = std::move(m_buffer);
    // The place is taken before the row is added, so it equals the index the row will have: in a
    // table of 10 rows the new one gets 10.
    nueva->Orden = uint32_t(m_almacen.size());
    fila = nueva.get();
    m_porId.insert(fila->Id, fila);
    m_almacen.push_back(std::move(nueva));
    IndexarFila(fila);
  }
  const bool nueva = m_edicion == TEstadoDataSet::Insertando;
  m_edicion = TEstadoDataSet::Navegando;
  m_buffer.clear();
  // A changed value can bring a row in or out of the filter, so the visible rows are worked out
  // again. Without a filter a new row simply goes at the end, which spares a pass over the table.
  if (m_filtrado && m_filtro) {
    ReconstruirVisibles();
  } else if (nueva) {
    fila->Pos = int(m_visibles.size());
    fila->Vuelta = m_vuelta;
    m_visibles.push_back(fila);
  }
  const int pos = PosicionVisible(fila);
  // The cursor goes to the saved row. When the filter hides it, the cursor keeps its old position,
  // limited to the last row: position 4 with 4 rows left becomes 3, and with none left becomes -1.
  EstablecerPosicion(pos >= 0 ? pos : std::min(RecNo(), int(m_visibles.size()) - 1));
  Avisar();
}

void TMemTable::Cancel() {
  m_edicion = TEstadoDataSet::Navegando;
  m_buffer.clear();
}

void TMemTable::Delete() {
  ComprobarNavegando("Delete");
  TFila* f = FilaActual();
  if (!f) throw Excepcion(QStringLiteral("No hay registro para borrar"));
  const int pos = RecNo();
  // The row must still exist and hold its values while it is taken out of the indexes, the id map
  // and the visible list; the storage, which owns it, comes last.
  DesindexarFila(f);
  m_porId.remove(f->Id);
  const int visible = PosicionVisible(f);
  if (visible >= 0) {
    m_visibles.erase(m_visibles.begin() + visible);
    Renumerar(size_t(visible));
  }
  // The place is copied because the row that holds it is freed by the next line, and the
  // renumbering still needs it.
  const size_t orden = f->Orden;
  m_almacen.erase(m_almacen.begin() + std::ptrdiff_t(orden));  // f is gone from here on
  RenumerarAlmacen(orden);
  // The cursor stays at the same position, which now holds the following row. Deleting position 2
  // of 5 stays at 2, and deleting position 4 goes back to 3.
  EstablecerPosicion(m_visibles.empty() ? -1 : std::min(pos, int(m_visibles.size()) - 1));
  Avisar();
}

// --- Finding -------------------------------------------------------------------------------------

int TMemTable::PosicionVisible(const TFila* fila) const {
  if (!fila) return -1;
  // With no filter in force the place in the storage is also the visible position. Otherwise a
  // row's position counts only if it was given in the current turn; a number from an earlier turn
  // means that the row is hidden, and the answer is -1.
  if (m_todasVisibles) return int(fila->Orden);
  return fila->Vuelta == m_vuelta ? fila->Pos : -1;
}

void TMemTable::Renumerar(size_t desde) {
  if (m_todasVisibles) return;
  for (size_t p = desde; p < m_visibles.size(); ++p) {
    m_visibles[p]->Pos = int(p);
    m_visibles[p]->Vuelta = m_vuelta;
  }
}

void TMemTable::RenumerarAlmacen(size_t desde) {
  // Must run after any change of order or removal in the storage, from the first place affected,
  // since visible positions and the candidate filter both rely on these places.
  for (size_t p = desde; p < m_almacen.size(); ++p) m_almacen[p]->Orden = uint32_t(p);
}

bool TMemTable::Locate(const QString& campos, const QVariantList& valores, bool sinMayusculas) {
  ComprobarActiva();
  AntesDeNavegar();
  const std::vector<int> cols = Columnas(campos);
  if (int(cols.size()) != valores.size())
    throw Excepcion(QStringLiteral("La cantidad de valores no coincide con la de campos"));
  // An index on exactly these columns with the same case rule answers at once.
  for (const TIndice& ix : m_indices) {
    if (!m_indicesActivos || ix.Columnas != cols || ix.Def.Opciones.SinMayusculas != sinMayusculas) continue;
    auto it = ix.Mapa.constFind(ClaveBuscada(ix, valores));
    // The index holds every row, so a missing key settles the search without a scan. In every
    // failed search the cursor stays where it was, apart from the saving of a pending edit.
    if (it == ix.Mapa.constEnd()) return false;
    int mejor = -1;
    // Rows under one key are not kept in visible order, so the smallest visible position is
    // chosen, the same row a scan from the top would reach first. Positions 7, -1 and 3 give 3;
    // the hidden row is ignored.
    it->ParaCada([&](const TFila* f) {
      const int p = PosicionVisible(f);
      if (p >= 0 && (mejor < 0 || p < mejor)) mejor = p;
    });
    if (mejor < 0) return false;
    EstablecerPosicion(mejor);
    DespuesDeNavegar();
    return true;
  }
  for (size_t p = 0; p < m_visibles.size(); ++p) {
    bool igual = true;
    for (size_t k = 0; k < cols.size() && igual; ++k) {
      const QVariant& a = m_visibles[p]->Valores[size_t(cols[k])];
      const QVariant& b = valores[int(k)];
      // Null matches only null. It is tested apart so that it is not taken for an empty text or a
      // zero in the comparison.
      igual = (a.isNull() && b.isNull()) || (!a.isNull() && !b.isNull() && CompararValoresMemoria(a, b, sinMayusculas) == 0);
    }
    if (igual) {
      EstablecerPosicion(int(p));
      DespuesDeNavegar();
      return true;
    }
  }
  return false;
}

TMarcador TMemTable::GetBookmark() const {
  const TFila* f = FilaActual();
  return f ? f->Id : 0;
}

// True for any stored row, even one the filter hides. Going to a hidden row still fails in
// GotoBookmark.
bool TMemTable::BookmarkValid(TMarcador marcador) const { return m_porId.contains(marcador); }

bool TMemTable::GotoBookmark(TMarcador marcador) {
  AntesDeNavegar();
  const TFila* f = m_porId.value(marcador, nullptr);
  if (!f) return false;
  const int p = PosicionVisible(f);
  if (p < 0) return false;
  EstablecerPosicion(p);
  return true;
}

// --- Indexes -------------------------------------------------------------------------------------

void TMemTable::TFilasClave::Quitar(TFila* f) {
  // The first row of a key is held in the object itself and only further ones in the vector, so a
  // unique key needs no extra allocation. When the first leaves, the next takes its place; an
  // empty first means that the key has no rows.
  if (m_primero == f) {
    if (m_resto.empty()) {
      m_primero = nullptr;
    } else {
      m_primero = m_resto.front();
      m_resto.erase(m_resto.begin());
    }
    return;
  }
  m_resto.erase(std::remove(m_resto.begin(), m_resto.end(), f), m_resto.end());
}

// Each part of a compound key ends with a separator, so "AB" with "C" differs from "A" with "BC".
// A single column needs none. ClaveBuscada must build its text in exactly the same way, or
// searches would miss rows that are there.
QString TMemTable::ClaveIndice(const TIndice& ix, const std::vector<QVariant>& valores) const {
  if (ix.Columnas.size() == 1) return ParteClave(valores[size_t(ix.Columnas[0])], ix.Def.Opciones.SinMayusculas);
  QString clave;
  for (int c : ix.Columnas) {
    clave += ParteClave(valores[size_t(c)], ix.Def.Opciones.SinMayusculas);
    clave += QChar(0x1F);
  }
  return clave;
}

QString TMemTable::ClaveBuscada(const TIndice& ix, const QVariantList& valores) const {
  if (valores.size() == 1) return ParteClave(valores[0], ix.Def.Opciones.SinMayusculas);
  QString clave;
  for (const QVariant& v : valores) {
    clave += ParteClave(v, ix.Def.Opciones.SinMayusculas);
    clave += QChar(0x1F);
  }
  return clave;
}

void TMemTable::IndexarFila(TFila* fila, bool palabras) {
  if (!m_indicesActivos) {
    OlvidarIndices();
    return;
  }
  for (TIndice& ix : m_indices) ix.Mapa[ClaveIndice(ix, fila->Valores)].push_back(fila);
  if (palabras && m_palabras) {
    // The row takes a fresh number each time its words are indexed, and that number is its
    // position in m_porPalabras. The two counts must therefore grow together.
    fila->Palabras = m_siguientePalabras++;
    m_porPalabras.push_back(fila);
    m_palabras->Agregar(fila->Palabras, fila->Valores);
  }
}

void TMemTable::DesindexarFila(TFila* fila, bool palabras) {
  if (!m_indicesActivos) {
    OlvidarIndices();
    return;
  }
  if (palabras && m_palabras) {
    m_palabras->Quitar(fila->Palabras, fila->Valores);
    // The slot is emptied rather than removed, since removing it would shift the numbers of all
    // later rows. Readers of this list must skip null entries.
    if (fila->Palabras < m_porPalabras.size()) m_porPalabras[fila->Palabras] = nullptr;
  }
  for (TIndice& ix : m_indices) {
    auto it = ix.Mapa.find(ClaveIndice(ix, fila->Valores));
    if (it == ix.Mapa.end()) continue;
    it->Quitar(fila);
    // A key without rows is removed, so edits and deletions do not leave the map filling up with
    // dead keys.
    if (it->empty()) ix.Mapa.erase(it);
  }
}

void TMemTable::AddIndex(const QString& nombre, const QString& campos, TOpcionesIndice opciones) {
  for (const TDefIndice& d : m_defIndices)
    if (MismaDefinicion(d, {nombre, campos, opciones})) return;
  // An index of the same name with other fields or options is replaced, not kept beside the new
  // one.
  DeleteIndex(nombre);
  m_defIndices.push_back({nombre, campos, opciones});
  // Only the new index is built (none while maintenance is off).
  TIndice ix;
  if (ConstruirIndice(m_defIndices.back(), ix)) m_indices.push_back(std::move(ix));
}

bool TMemTable::DeleteIndex(const QString& nombre) {
  auto it = std::find_if(m_defIndices.begin(), m_defIndices.end(),
                         [&](const TDefIndice& d) { return d.Nombre.compare(nombre, Qt::CaseInsensitive) == 0; });
  if (it == m_defIndices.end()) return false;
  m_defIndices.erase(it);
  m_indices.erase(std::remove_if(m_indices.begin(), m_indices.end(),
                                 [&](const TIndice& ix) { return ix.Def.Nombre.compare(nombre, Qt::CaseInsensitive) == 0; }),
                  m_indices.end());
  return true;
}

bool TMemTable::HasIndex(const QString& nombre) const {
  return std::any_of(m_defIndices.begin(), m_defIndices.end(),
                     [&](const TDefIndice& d) { return d.Nombre.compare(nombre, Qt::CaseInsensitive) == 0; });
}

// Returns false when a column is missing, and the index is then not usable. With maintenance off
// it returns true with an empty map not marked as built. It only reads the table and writes to ix,
// which lets several run at once.
bool TMemTable::ConstruirIndice(const TDefIndice& d, TIndice& ix) const {
  ix.Def = d;
  ix.Columnas.clear();
  ix.Mapa.clear();
  bool completo = true;
  for (const QString& n : Partir(d.Campos)) {
    const int c = IndiceCampo(n);
    if (c < 0) completo = false;
    ix.Columnas.push_back(c);
  }
  // A definition whose columns are not in the table (yet) is kept and built when they are.
  if (!completo || ix.Columnas.empty()) return false;
  if (m_indicesActivos) {
    ix.Mapa.reserve(qsizetype(m_almacen.size()));
    for (const auto& f : m_almacen) ix.Mapa[ClaveIndice(ix, f->Valores)].push_back(f.get());
    ix.Construido = true;
  }
  return true;
}

void TMemTable::RebuildIndexes() { ConstruirIndices(true); }

void TMemTable::ConstruirIndices(bool todos) {
  std::vector<TIndice> nuevos(m_defIndices.size());
  // These hold char and not bool because the tasks write neighbouring entries at the same time;
  // the packed bits of a vector of bool would share bytes between threads.
  std::vector<char> validos(m_defIndices.size(), 0), pendientes(m_defIndices.size(), 1);
  if (!todos) {
    // An index that holds every row stays as it is.
    for (size_t i = 0; i < m_defIndices.size(); ++i)
      for (TIndice& ix : m_indices)
        if (ix.Construido && MismaDefinicion(ix.Def, m_defIndices[i])) {
          // Moved out before m_indices is cleared below, which keeps the finished map without
          // copying it.
          nuevos[i] = std::move(ix);
          validos[i] = 1;
          pendientes[i] = 0;
          break;
        }
  }
  m_indices.clear();
  const bool palabras = todos || !m_palabras;
  std::vector<size_t> trabajo;
  for (size_t i = 0; i < m_defIndices.size(); ++i)
    if (pendientes[i]) trabajo.push_back(i);
  // The indexes of a large table are independent of each other and only read the rows' values:
  // they are built side by side (the product table has seven, and the word index beside them).
  if (m_indicesActivos && m_almacen.size() >= 20000 && trabajo.size() + (palabras ? 1 : 0) > 1) {
    std::vector<std::future<void>> tareas;
    for (size_t i : trabajo)
      tareas.push_back(std::async(std::launch::async, [&, i] { validos[i] = ConstruirIndice(m_defIndices[i], nuevos[i]); }));
    // The word index numbers the rows, which the others do not read.
    if (palabras) ConstruirPalabras();
    // Waits for each task and passes on any exception it raised. No index may be moved into the
    // table before its task has ended.
    for (auto& t : tareas) t.get();
  } else {
    for (size_t i : trabajo) validos[i] = ConstruirIndice(m_defIndices[i], nuevos[i]);
    if (palabras) ConstruirPalabras();
  }
  for (size_t i = 0; i < nuevos.size(); ++i)
    if (validos[i]) m_indices.push_back(std::move(nuevos[i]));
}

// A row changed while maintenance was off: no index holds the rows any longer.
void TMemTable::OlvidarIndices() {
  for (auto& ix : m_indices) {
    ix.Mapa.clear();
    ix.Construido = false;
  }
  m_palabras.reset();
  m_porPalabras.clear();
  m_siguientePalabras = 0;
}

// Hands the old rows and everything that points to them to one object, so they can be freed
// together away from the caller. It empties the table's index list too, so the caller must fill or
// rebuild it afterwards.
void TMemTable::RetirarFilas() {
  struct TRetiro {
    std::deque<std::unique_ptr<TFila>> filas;
    QHash<TMarcador, TFila*> porId;
    std::vector<TIndice> indices;
    std::unique_ptr<TIndicePalabras> palabras;
  };
  auto viejo = std::make_unique<TRetiro>();
  viejo->filas = std::move(m_almacen);
  viejo->porId = std::move(m_porId);
  viejo->indices = std::move(m_indices);
  viejo->palabras = std::move(m_palabras);
  m_almacen.clear();
  m_porId.clear();
  m_indices.clear();
  m_porPalabras.clear();
  m_visibles.clear();
  // An earlier release still under way is waited for, so at most one runs at a time. Fewer than
  // 20000 rows are freed right here, when viejo goes out of scope.
  if (m_retiro.valid()) m_retiro.get();
  // Freeing a large catalogue's rows one by one costs a good part of its load.
  if (viejo->filas.size() >= 20000) m_retiro = std::async(std::launch::async, [v = std::move(viejo)]() mutable { v.reset(); });
}

void TMemTable::DisableIndexes() {
  // The indexes stay while no row changes, so that turning maintenance on again after adding
  // definitions builds only those.
  m_indicesActivos = false;
}

void TMemTable::IndexarPalabras(const QString& campos) {
  // The same list needs no work if its index exists. With maintenance off the list is only
  // remembered, and EnableIndexes builds the index later.
  if (campos.trimmed() == m_camposPalabras && (m_palabras || !m_indicesActivos)) return;
  m_camposPalabras = campos.trimmed();
  // The rows a filter lets through stay the same: only how they are found changes.
  ConstruirPalabras();
}

void TMemTable::ConstruirPalabras() {
  m_palabras.reset();
  m_siguientePalabras = 0;
  m_porPalabras.clear();
  if (!m_indicesActivos || m_camposPalabras.isEmpty()) return;
  std::vector<int> columnas;
  for (const QString& n : Partir(m_camposPalabras)) {
    const int c = IndiceCampo(n);
    // Like any index, a definition whose columns are not in the table (yet) waits for them.
    if (c < 0) return;
    columnas.push_back(c);
  }
  if (columnas.empty()) return;
  m_palabras = std::make_unique<TIndicePalabras>(std::move(columnas));
  std::vector<const std::vector<QVariant>*> filas;
  filas.reserve(m_almacen.size());
  m_porPalabras.reserve(m_almacen.size());
  for (const auto& f : m_almacen) {
    // Numbers follow storage order from 0, and filas is filled in step with them, so position,
    // number and row agree in all three places.
    f->Palabras = m_siguientePalabras++;
    m_porPalabras.push_back(f.get());
    filas.push_back(&f->Valores);
  }
  m_palabras->Construir(filas);
}

void TMemTable::EnableIndexes() {
  if (m_indicesActivos) return;
  m_indicesActivos = true;
  ConstruirIndices(false);
}

bool TMemTable::FindKey(const QString& indice, const QVariantList& valores) {
  ComprobarActiva();
  AntesDeNavegar();
  for (const TIndice& ix : m_indices) {
    if (ix.Def.Nombre.compare(indice, Qt::CaseInsensitive) != 0) continue;
    // Without maintained indexes, or with a different count of values, the answer is false; there
    // is no fall back to a scan as in Locate.
    if (!m_indicesActivos || int(ix.Columnas.size()) != valores.size()) return false;
    auto it = ix.Mapa.constFind(ClaveBuscada(ix, valores));
    if (it == ix.Mapa.constEnd() || it->empty()) return false;
    int mejor = -1;
    it->ParaCada([&](const TFila* f) {
      const int p = PosicionVisible(f);
      if (p >= 0 && (mejor < 0 || p < mejor)) mejor = p;
    });
    if (mejor < 0) return false;
    EstablecerPosicion(mejor);
    DespuesDeNavegar();
    return true;
  }
  return false;
}

// --- Bulk ----------------------------------------------------------------------------------------

void TMemTable::LoadFromDataSet(TDataSet& origen, bool estructura, bool datos) {
  if (m_edicion != TEstadoDataSet::Navegando) Cancel();
  DisableControls();
  const bool indices = m_indicesActivos;
  try {
    if (estructura) {
      FieldDefs = origen.DefinicionesCampos();
      CreateTable();
    }
    if (!m_activa) Open();
    if (datos) {
      // The rows are replaced, not added to; the word index is built again for them.
      m_palabras.reset();
      m_porPalabras.clear();
      m_almacen.clear();
      m_porId.clear();
      // Source columns paired by name with ours; missing ones stay null.
      std::vector<int> pares(m_campos.size(), -1);
      for (size_t c = 0; c < m_campos.size(); ++c) pares[c] = origen.IndiceCampo(m_campos[c].Nombre);
      m_indicesActivos = false;
      const int n = origen.RecordCount();
      for (int r = 0; r < n; ++r) {
        auto fila = std::make_unique<TFila>();
        fila->Id = m_siguienteId++;
        fila->Orden = uint32_t(m_almacen.size());
        fila->Valores.resize(m_campos.size());
        for (size_t c = 0; c < m_campos.size(); ++c)
          if (pares[c] >= 0) fila->Valores[c] = origen.ValorEnFila(r, pares[c]);
        m_porId.insert(fila->Id, fila.get());
        m_almacen.push_back(std::move(fila));
      }
      // Maintenance returns to its earlier state before the rebuild, since with it off the indexes
      // would be left empty. The rows are indexed once in bulk instead of one by one.
      m_indicesActivos = indices;
      RebuildIndexes();
      ReconstruirVisibles();
      ReiniciarPosicion();
    }
  } catch (...) {
    m_indicesActivos = indices;
    // Also called when loading fails, so that each disabling has its matching enabling and the
    // observers are not silenced for good.
    EnableControls();
    throw;
  }
  // The controls are still disabled, so this only leaves the notice pending. The next call
  // delivers it once, unless an outer caller has them disabled as well.
  Avisar();
  EnableControls();
}

void TMemTable::AgregarFila(std::vector<QVariant> valores) {
  ComprobarNavegando("AgregarFila");
  if (valores.size() != m_campos.size()) throw Excepcion(QStringLiteral("La cantidad de valores no coincide con la de campos"));
  // The same checks as Post, on a record that never becomes the current one.
  std::swap(m_buffer, valores);
  m_edicion = TEstadoDataSet::Insertando;
  // Post puts the cursor on the new row, so the earlier position is kept and restored at the end.
  // With no earlier position the cursor goes to the first visible row.
  const int actual = RecNo();
  try {
    Post();
  } catch (...) {
    // Drops the refused values and returns the table to browsing, so a failed row does not leave
    // it in edit.
    Cancel();
    throw;
  }
  EstablecerPosicion(actual >= 0 ? actual : (m_visibles.empty() ? -1 : 0));
}

// Takes over the other table's structure, rows and matching indexes by moving them, without
// copying a row. The other ends closed and empty but keeps its FieldDefs, from which Open can
// create it again.
void TMemTable::TomarDe(TMemTable& otra) {
  if (m_edicion != TEstadoDataSet::Navegando) Cancel();
  if (otra.m_edicion != TEstadoDataSet::Navegando) otra.Cancel();
  FieldDefs = otra.m_campos;
  m_campos = std::move(otra.m_campos);
  m_porNombre = std::move(otra.m_porNombre);
  m_porNombreExacto = std::move(otra.m_porNombreExacto);
  RetirarFilas();
  // Moving the container does not move the rows themselves, so the pointers in the id map and in
  // the taken indexes remain good.
  m_almacen = std::move(otra.m_almacen);
  m_porId = std::move(otra.m_porId);
  // The larger counter is kept so that new rows cannot repeat an id: with 50 here and 80 there,
  // the next row gets 80.
  m_siguienteId = std::max(m_siguienteId, otra.m_siguienteId);
  // This table's indexes held the rows that just went; the other's built ones hold these.
  m_porPalabras.clear();
  m_siguientePalabras = 0;
  for (const TDefIndice& d : m_defIndices)
    for (TIndice& ajeno : otra.m_indices)
      if (ajeno.Construido && MismaDefinicion(ajeno.Def, d)) {
        TIndice ix;
        ix.Def = d;
        ix.Columnas = ajeno.Columnas;  // the other's columns are this table's now
        ix.Mapa = std::move(ajeno.Mapa);
        ix.Construido = true;
        m_indices.push_back(std::move(ix));
        break;
      }
  // The word index is of use only when it covers the same field list. Its numbers are stored in
  // the rows, so the index, the row list and the counter must move together.
  if (otra.m_palabras && otra.m_camposPalabras == m_camposPalabras) {
    m_palabras = std::move(otra.m_palabras);
    m_porPalabras = std::move(otra.m_porPalabras);
    m_siguientePalabras = otra.m_siguientePalabras;
  }
  otra.m_campos.clear();
  otra.m_porNombre.clear();
  otra.m_porNombreExacto.clear();
  otra.m_almacen.clear();
  otra.m_porId.clear();
  otra.m_visibles.clear();
  for (auto& ix : otra.m_indices) ix.Mapa.clear();
  otra.m_palabras.reset();
  otra.m_porPalabras.clear();
  otra.m_siguientePalabras = 0;
  otra.m_activa = false;
  otra.ReiniciarPosicion();
  m_activa = true;
  // Builds only what the other table could not supply.
  ConstruirIndices(false);
  ReconstruirVisibles();
  ReiniciarPosicion();
  Avisar();
}

void TMemTable::SortOn(const QString& campos, bool sinMayusculas) {
  ComprobarActiva();
  AntesDeNavegar();
  const std::vector<int> cols = Columnas(campos);
  // Sorting moves the owning pointers, not the rows, so this pointer stays good and leads back to
  // the same record. The indexes need no change for the same reason.
  const TFila* actual = FilaActual();
  std::stable_sort(m_almacen.begin(), m_almacen.end(), [&](const auto& a, const auto& b) {
    for (int c : cols) {
      const int r = CompararValoresMemoria(a->Valores[size_t(c)], b->Valores[size_t(c)], sinMayusculas);
      if (r != 0) return r < 0;
    }
    // Rows equal in all columns compare as not less, and the stable sort then keeps their present
    // order. Sorting by one column and then by another therefore keeps the first order within
    // equal values.
    return false;
  });
  RenumerarAlmacen(0);
  ReconstruirVisibles();
  const int p = actual ? PosicionVisible(actual) : -1;
  if (p >= 0) EstablecerPosicion(p);
  else ReiniciarPosicion();
  Avisar();
}

// --- Filter --------------------------------------------------------------------------------------

void TMemTable::SetFilter(const QString& expresion) {
  // The new filter is built apart, so if its constructor throws, the old filter and its text
  // remain in force.
  std::unique_ptr<TFiltroMemoria> filtro;
  if (!expresion.trimmed().isEmpty()) filtro = std::make_unique<TFiltroMemoria>(expresion);
  m_filtro = std::move(filtro);
  m_textoFiltro = expresion;
  if (m_filtrado) {
    ReconstruirVisibles();
    ReiniciarPosicion();
    Avisar();
  }
}

void TMemTable::SetFiltered(bool filtrado) {
  if (m_filtrado == filtrado) return;
  m_filtrado = filtrado;
  ReconstruirVisibles();
  ReiniciarPosicion();
  Avisar();
}

void TMemTable::SetFilterCaseInsensitive(bool sinMayusculas) {
  m_filtroSinMayusculas = sinMayusculas;
  if (m_filtrado) {
    ReconstruirVisibles();
    ReiniciarPosicion();
    Avisar();
  }
}

bool TMemTable::PasaFiltro(const TFila& fila) const {
  return !m_filtro || m_filtro->Evaluar(fila.Valores, m_filtroSinMayusculas);
}

void TMemTable::ReconstruirVisibles() {
  const bool filtrar = m_activa && m_filtrado && m_filtro;
  // A new turn hides every row at once; the visible ones are numbered at the end.
  m_vuelta = NuevaVuelta();
  m_todasVisibles = false;
  m_visibles.clear();
  // Names are tied to columns on each rebuild, before any row is tested, because the structure may
  // have changed since the filter was set.
  if (filtrar) m_filtro->Resolver([this](const QString& n) { return IndiceCampo(n); });
  if (!m_activa) return;
  m_visibles.reserve(m_almacen.size());
  if (filtrar) {
    // The word index, when it can tell, leaves the filter's test to the rows that hold its words.
    const std::optional<std::vector<uint64_t>> candidatos =
        m_palabras ? m_filtro->Candidatos(*m_palabras) : std::optional<std::vector<uint64_t>>();
    if (!candidatos || !VisiblesPorCandidatos(*candidatos)) {
      for (const auto& f : m_almacen)
        if (PasaFiltro(*f)) m_visibles.push_back(f.get());
    }
  } else {
    for (const auto& f : m_almacen) m_visibles.push_back(f.get());
    m_todasVisibles = true;
  }
  Renumerar(0);
}

// Only the candidates are read (a pass over every row would cost more than the filter's test on
// them); the ones that pass are marked by their place in the storage and taken in that order, so
// the visible rows are in table order as always.
bool TMemTable::VisiblesPorCandidatos(const std::vector<uint64_t>& candidatos) {
  std::vector<uint32_t> numeros;
  for (size_t b = 0; b < candidatos.size(); ++b)
    for (uint64_t bits = candidatos[b]; bits; bits &= bits - 1) {
      const size_t numero = b * 64 + size_t(std::countr_zero(bits));
      if (numero < m_porPalabras.size() && m_porPalabras[numero]) numeros.push_back(uint32_t(numero));
    }
  // The rows lie apart in memory and each costs a wait for it: the ones a few steps ahead are
  // asked for while the current one is tested, the row first and then its values.
  constexpr size_t kAdelante = 8;
  auto traer = [](const void* p, size_t bytes) {
    for (size_t o = 0; o < bytes; o += 64) __builtin_prefetch(static_cast<const char*>(p) + o);
  };
  // One bit per stored row, rounded up to whole words: 130 rows need 3.
  std::vector<uint64_t> pasan((m_almacen.size() + 63) / 64, 0);
  for (size_t i = 0; i < numeros.size(); ++i) {
    // The row is asked for 16 steps ahead and its values 8 ahead, because finding the address of
    // the values means reading the row first.
    if (i + 2 * kAdelante < numeros.size()) __builtin_prefetch(m_porPalabras[numeros[i + 2 * kAdelante]]);
    if (i + kAdelante < numeros.size()) {
      const TFila* g = m_porPalabras[numeros[i + kAdelante]];
      traer(g->Valores.data(), g->Valores.size() * sizeof(QVariant));
    }
    const TFila* f = m_porPalabras[numeros[i]];
    // A row out of step with its place would be shown out of order: the slow way then.
    if (f->Orden >= m_almacen.size() || m_almacen[f->Orden].get() != f) return false;
    if (m_filtro->EvaluarFila(f->Valores, m_filtroSinMayusculas, numeros[i])) pasan[f->Orden >> 6] |= uint64_t(1) << (f->Orden & 63);
  }
  // Nothing was added to m_visibles before this point, so a return of false above leaves it empty
  // for the full pass. A row at place 70 was marked as bit 6 of word 1, and reading the words
  // upwards restores table order.
  for (size_t b = 0; b < pasan.size(); ++b)
    for (uint64_t bits = pasan[b]; bits; bits &= bits - 1) m_visibles.push_back(m_almacen[b * 64 + size_t(std::countr_zero(bits))].get());
  return true;
}

// --- Attached controls ---------------------------------------------------------------------------

void TMemTable::EnableControls() {
  // Disabling nests: only the last matching call delivers what is pending. A full notice also
  // tells the cursor observers, so a pending cursor notice is not sent separately.
  if (m_controlesDeshabilitados > 0) --m_controlesDeshabilitados;
  if (m_controlesDeshabilitados > 0) return;
  if (m_avisoPendiente) Avisar();
  else if (m_avisoCursorPendiente) AvisarCursor();
}

int TMemTable::AgregarObservador(TAviso aviso) {
  // Both kinds of observer draw their ids from the same counter, so an id belongs to one list only
  // and must be removed through that list's method.
  m_observadores.emplace_back(m_siguienteObservador, std::move(aviso));
  return m_siguienteObservador++;
}

void TMemTable::QuitarObservador(int id) {
  m_observadores.erase(std::remove_if(m_observadores.begin(), m_observadores.end(),
                                      [id](const auto& o) { return o.first == id; }),
                       m_observadores.end());
}

void TMemTable::Avisar() {
  // The version grows even while the controls are disabled, so a change can be detected before its
  // notice goes out.
  ++m_version;
  if (m_controlesDeshabilitados > 0) {
    m_avisoPendiente = true;
    return;
  }
  m_avisoPendiente = false;
  for (const auto& [id, aviso] : m_observadores)
    if (aviso) aviso();
  AvisarCursor();
}

int TMemTable::AgregarObservadorCursor(TAviso aviso) {
  m_observadoresCursor.emplace_back(m_siguienteObservador, std::move(aviso));
  return m_siguienteObservador++;
}

void TMemTable::QuitarObservadorCursor(int id) {
  m_observadoresCursor.erase(std::remove_if(m_observadoresCursor.begin(), m_observadoresCursor.end(),
                                            [id](const auto& o) { return o.first == id; }),
                             m_observadoresCursor.end());
}

void TMemTable::DespuesDeNavegar() {
  if (!m_observadoresCursor.empty()) AvisarCursor();
}

void TMemTable::AvisarCursor() {
  if (m_controlesDeshabilitados > 0) {
    // Any number of moves while the controls are disabled ends in a single call, made when they
    // are enabled again.
    m_avisoCursorPendiente = true;
    return;
  }
  m_avisoCursorPendiente = false;
  // A handler may move the table itself (or add or remove an observer): it runs on a copy.
  const auto observadores = m_observadoresCursor;
  for (const auto& [id, aviso] : observadores)
    if (aviso) aviso();
}
