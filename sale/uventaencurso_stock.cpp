// The stock still available for a sale line: the product's stock less what the other lines of
// the sale already take.
#include "sale/uventaencurso.h"

#include "platform/memtable.h"
#include "sale/urengventas_calculo.h"

#include <cmath>

using namespace calculo_renglon;

namespace {

// Puts a table back on the record it stood on, however the routine ends.
class TPosicionGuardada {
public:
  explicit TPosicionGuardada(TMemTable& t) : m_tabla(t), m_marcador(t.Active() ? t.GetBookmark() : 0) {}
  ~TPosicionGuardada() {
    if (m_marcador != 0 && m_tabla.Active() && m_tabla.BookmarkValid(m_marcador)) m_tabla.GotoBookmark(m_marcador);
  }

private:
  TMemTable& m_tabla;
  TMarcador m_marcador;
};

Currency MonedaDe(const QVariant& v) {
  if (v.isNull()) return Currency();
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok && std::isfinite(d) ? Currency::DesdeDouble(d, TRedondeo::MitadLejosDeCero) : Currency();
}

}  // namespace

Currency TVentaEnCurso::ObtenerStockDisponible(const QString& idProducto, const QString& idRenglon) const {
  Currency disponible;
  if (Productos.Active() && !Productos.IsEmpty() && Productos.IndiceCampo(QStringLiteral("id")) >= 0) {
    TPosicionGuardada posicion(Productos);
    const bool encontrado = Productos.HasIndex(QStringLiteral("ixdID"))
                                ? Productos.FindKey(QStringLiteral("ixdID"), idProducto)
                                : Productos.Locate(QStringLiteral("id"), idProducto);
    if (encontrado) disponible = LeerMoneda(Productos, QStringLiteral("rStock"));
  }
  if (!tblRenglones.Active()) return disponible;
  const int colProducto = tblRenglones.IndiceCampo(QStringLiteral("idProducto"));
  const int colRenglon = tblRenglones.IndiceCampo(QStringLiteral("idRenglon"));
  const int colCantidad = tblRenglones.IndiceCampo(QStringLiteral("rCantidad"));
  if (colProducto < 0 || colCantidad < 0) return disponible;
  // Every line counts, whatever filter the table had: the table is left unfiltered.
  TPosicionGuardada posicion(tblRenglones);
  if (tblRenglones.Filtered()) tblRenglones.SetFiltered(false);
  for (int fila = 0; fila < tblRenglones.RecordCount(); ++fila) {
    if (tblRenglones.ValorEnFila(fila, colProducto).toString() != idProducto) continue;
    if (!idRenglon.isEmpty() && colRenglon >= 0 && tblRenglones.ValorEnFila(fila, colRenglon).toString() == idRenglon)
      continue;
    disponible -= MonedaDe(tblRenglones.ValorEnFila(fila, colCantidad));
  }
  return disponible;
}
