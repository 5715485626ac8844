#pragma once
// Small pieces the main window's back-office tabs share: a table reloaded with its data links
// off, the empty structure a grid needs before its table's first load, the colours of a grid's
// selected row and the painting values of a listed document.

#include "backoffice/ucoloresventas.h"
#include "data/ui/globales_ui.h"
#include "kit/MostrovaTheme.h"
#include "kit/ugrillaconpie.h"
#include "platform/memtable.h"

#include <QPalette>
#include <QStringList>
#include <QStyleOptionViewItem>
#include <vector>

// Data links off while a table is reloaded, on again however the load ends.
class TControlesApagados {
public:
  explicit TControlesApagados(TMemTable& Tabla) : m_tabla(Tabla) { m_tabla.DisableControls(); }
  ~TControlesApagados() { m_tabla.EnableControls(); }
  TControlesApagados(const TControlesApagados&) = delete;
  TControlesApagados& operator=(const TControlesApagados&) = delete;

private:
  TMemTable& m_tabla;
};

inline bool TablaConFilas(const TMemTable& Tabla) { return Tabla.Active() && !Tabla.IsEmpty(); }

// A grid's column layout needs its table's fields: until the first load the table carries the
// shown fields alone, so the grid shows its titles and the screen's adaptation finds the
// columns it hides.
inline void PrepararEstructura(TMemTable& Tabla, const std::vector<TColumnaGrilla>& Columnas) {
  if (Tabla.Active() || Tabla.FieldCount() > 0) return;
  Tabla.ClearFieldDefs();
  QStringList vistos;
  for (const TColumnaGrilla& c : Columnas) {
    if (vistos.contains(c.Campo, Qt::CaseInsensitive)) continue;
    vistos << c.Campo;
    const bool importe = !c.Mascara.isEmpty() && !EsMascaraFecha(c.Mascara);
    Tabla.AddFieldDef(c.Campo, importe ? TTipoCampo::Flotante : TTipoCampo::Texto, importe ? 0 : 255);
  }
  Tabla.CreateTable();
}

inline QColor FuenteSobreSeleccion() { return ColorFuenteContraste(ObtenerTema().ColorSeleccion); }

// The selected row in the theme's selection colour, its text in a colour that reads on it.
inline void ColorearSeleccion(QStyleOptionViewItem& Opcion) {
  Opcion.palette.setColor(QPalette::Highlight, ObtenerTema().ColorSeleccion);
  Opcion.palette.setColor(QPalette::HighlightedText, FuenteSobreSeleccion());
}

// The painting values of a listed sale or purchase, read from the grid's dataset row: a document on
// credit reads by what is still owed, a cancelled one struck out.
inline TFilaColoresVenta FilaColores(const TGrillaConPie& Grilla, int Fila) {
  auto valor = [&](const char* Campo) { return Grilla.ValorEnFila(Fila, QLatin1String(Campo)); };
  TFilaColoresVenta f;
  f.idTipoDoc = valor("idTipoDoc").toString();
  f.bAnulado = valor("bAnulado").toString();
  f.sCondVenta = valor("sCondVenta").toString();
  f.rTotBruto = Currency::DesdeDouble(valor("rTotBruto").toDouble());
  const QVariant saldo = valor("rTotSaldo");
  if (!saldo.isNull()) f.rTotSaldo = Currency::DesdeDouble(saldo.toDouble());
  return f;
}
