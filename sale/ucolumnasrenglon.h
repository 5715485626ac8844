#pragma once
// The columns of the lines table that a line's recompute reads and writes, by their place in the
// table. A lookup by name hashes the folded name; a recompute writes some twenty-five columns and
// a promotions run recomputes hundreds of lines, so the places are found once for the table's
// columns and kept while those columns stay the same. Main thread only (one cache per thread).

#include <QString>
#include <array>
#include <utility>
#include <vector>

class TDataSet;

enum class TColRenglon {
  idRenglon,
  sPromocion,
  sMediosPago,
  rCantidad,
  rPrecioU,
  rNeto,
  rSubtotal,
  rImpInternos,
  rNetoInternos,
  rPercepcionIVA,
  rIIBB,
  rRetenciones,
  TieneRG532923,
  ValorRG532923,
  rValorImpInterno,
  rPromociones,
  rDescuentos,
  rValorIVA,
  rImpuestos,
  rTotal,
  rStock,
  sLeyendaTicket,
  bPromocionConImpuestos,
  idPromocion,
  sNombre,
  sIDRenglonPadre,
  bEsAdicional,
  sComentario,
  Cantidad  // the number of columns above
};

class TColumnasRenglon {
public:
  // The places in Tabla (-1 for a column it lacks), found again when its columns changed.
  static const TColumnasRenglon& De(const TDataSet& Tabla);

  int operator[](TColRenglon c) const { return m_indices[size_t(c)]; }
  // The column's name as the recompute asks for it.
  static QString Nombre(TColRenglon c);

private:
  bool Vigente(const TDataSet& Tabla) const;
  void Resolver(const TDataSet& Tabla);

  const TDataSet* m_tabla = nullptr;
  // The table's column names when the places were found. Held, so that their text stays
  // allocated: a column whose name is the very same text (not a copy) at the same place is the
  // same column, and a rebuilt structure has new texts.
  std::vector<QString> m_nombres;
  std::array<int, size_t(TColRenglon::Cantidad)> m_indices{};
};

// One column of any table by its place, for a routine that reads it on every recompute. The place
// is kept while the name there is the very text it was found under (held here, so that it stays
// allocated; column names are unique in a table, so that column is still the one asked for);
// otherwise, and while the table lacks the column, it is looked up by name again.
class TColumnaRecordada {
public:
  explicit TColumnaRecordada(QString Nombre) : m_nombre(std::move(Nombre)) {}
  // The place in Tabla; -1 when it lacks the column.
  int En(const TDataSet& Tabla);

private:
  QString m_nombre;
  const TDataSet* m_tabla = nullptr;
  int m_indice = -1;
  QString m_visto;
};
