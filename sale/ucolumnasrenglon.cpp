// The lines table's columns found once per structure of the table.
#include "sale/ucolumnasrenglon.h"

#include "platform/dataset.h"

namespace {

// In the order of TColRenglon.
constexpr const char* kNombres[] = {"idRenglon",
                                    "sPromocion",
                                    "sMediosPago",
                                    "rCantidad",
                                    "rPrecioU",
                                    "rNeto",
                                    "rSubtotal",
                                    "rImpInternos",
                                    "rNetoInternos",
                                    "rPercepcionIVA",
                                    "rIIBB",
                                    "rRetenciones",
                                    "__TieneRG532923",
                                    "__ValorRG532923",
                                    "rValorImpInterno",
                                    "rPromociones",
                                    "rDescuentos",
                                    "rValorIVA",
                                    "rImpuestos",
                                    "rTotal",
                                    "rStock",
                                    "sLeyendaTicket",
                                    "bPromocionConImpuestos",
                                    "idPromocion",
                                    "sNombre",
                                    "sIDRenglonPadre",
                                    "bEsAdicional",
                                    "sComentario"};
// Stops the build when a column is added to the enum or to the names alone. It compares counts,
// not order, so a swapped pair would go unnoticed.
static_assert(sizeof kNombres / sizeof kNombres[0] == size_t(TColRenglon::Cantidad));

// A sale has one lines table; a few more (the tests', a second sale) share the cache in turn.
constexpr int kTablas = 4;

}  // namespace

// Cantidad is a count, not a column, and would index past the end of the names.
QString TColumnasRenglon::Nombre(TColRenglon c) { return QString::fromLatin1(kNombres[size_t(c)]); }

// The address of the table is not proof enough, since its columns may have been rebuilt or another
// table may now live there; so each column is checked too.
bool TColumnasRenglon::Vigente(const TDataSet& Tabla) const {
  if (m_tabla != &Tabla) return false;
  const int n = Tabla.FieldCount();
  if (n != int(m_nombres.size())) return false;
  for (int i = 0; i < n; ++i) {
    const QString& nombre = Tabla.DefCampo(i).Nombre;
    const QString& visto = m_nombres[size_t(i)];
    // Compares the address and length of the text, not its characters, which keeps the check cheap
    // on every recompute.
    if (nombre.constData() != visto.constData() || nombre.size() != visto.size()) return false;
  }
  return true;
}

void TColumnasRenglon::Resolver(const TDataSet& Tabla) {
  m_tabla = &Tabla;
  const int n = Tabla.FieldCount();
  m_nombres.clear();
  m_nombres.reserve(size_t(n));
  // Copying a QString shares its buffer, which is what lets Vigente find the same address later.
  for (int i = 0; i < n; ++i) m_nombres.push_back(Tabla.DefCampo(i).Nombre);
  for (size_t c = 0; c < m_indices.size(); ++c) m_indices[c] = Tabla.IndiceCampo(QString::fromLatin1(kNombres[c]));
}

// The reference points into a cache slot that a later call may refill for another table, so use it
// at once rather than storing it.
const TColumnasRenglon& TColumnasRenglon::De(const TDataSet& Tabla) {
  thread_local std::array<TColumnasRenglon, kTablas> cache;
  thread_local int siguiente = 0;
  for (TColumnasRenglon& c : cache)
    if (c.Vigente(Tabla)) return c;
  // The entry of this table, when it is there with old columns; otherwise the oldest.
  TColumnasRenglon* destino = nullptr;
  // Reusing the table's own slot keeps it from holding two, and leaves the turn in siguiente where
  // it was.
  for (TColumnasRenglon& c : cache)
    if (c.m_tabla == &Tabla) destino = &c;
  if (!destino) {
    destino = &cache[size_t(siguiente)];
    // Slots are filled in turn 0, 1, 2, 3 and 0 again, so a fifth table takes the place of the
    // first.
    siguiente = (siguiente + 1) % kTablas;
  }
  destino->Resolver(Tabla);
  return *destino;
}

int TColumnaRecordada::En(const TDataSet& Tabla) {
  // The range test must come before DefCampo, because the table may have fewer columns than when
  // the place was found.
  if (m_tabla == &Tabla && m_indice >= 0 && m_indice < Tabla.FieldCount()) {
    const QString& nombre = Tabla.DefCampo(m_indice).Nombre;
    if (nombre.constData() == m_visto.constData() && nombre.size() == m_visto.size()) return m_indice;
  }
  m_tabla = &Tabla;
  m_indice = Tabla.IndiceCampo(m_nombre);
  // Taken from the table and not from m_nombre: the next call compares buffers, and m_nombre has
  // its own.
  m_visto = m_indice >= 0 ? Tabla.DefCampo(m_indice).Nombre : QString();
  return m_indice;
}
