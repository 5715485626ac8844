// The stock-control and delivery tabs of the closing: the stock of a chosen set of products,
// recalculated and listed, the name filter, and the riders' sales of the box's period.
#include "accounts/ucierrecaja.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_busqueda.h"
#include "data/globales_esquema.h"
#include "data/globales_memoria.h"
#include "data/globales_sql.h"
#include "data/globales_stock.h"
#include "data/globales_utilidades.h"
#include "settings/variables_configuracion.h"

// Returns the opening time as the text stored in Cajas, without parsing it, because the delivery
// queries place it in SQL and compare it directly with V.fDocumento.
QString TCierreCaja::LeerInicioCaja() {
  QString inicio;
  ObtenerValorTablaDesdeFS(QStringLiteral("fInicio"), QStringLiteral("Cajas"),
                           QStringLiteral("id=") + QuotedStr(idCaja) + QStringLiteral(" AND idPV=") + QString::number(idPV),
                           inicio);
  return inicio;
}

// The result is a whole WHERE clause for RecalcularStock. A single family needs Familias loaded
// and with rows; otherwise the switch falls through to a condition that matches nothing, so the
// recalculation touches no product instead of running unrestricted.
QString TCierreCaja::FiltroRecalculo(TConjuntoStock Conjunto, const QString& IdFamilia) const {
  switch (Conjunto) {
    case TConjuntoStock::ProductosFavoritos: return FiltroProductosFavoritos();
    case TConjuntoStock::FamiliasFavoritas: return FiltroFamiliasFavoritas();
    case TConjuntoStock::Familia:
      if (Familias.Active() && !Familias.IsEmpty()) return FiltroProductosDeFamilia(IdFamilia);
      break;
  }
  return QStringLiteral(" WHERE 1=2");
}

// The recalculation has to come first, since the listing reads the stored Productos.rStock and
// would otherwise show the old figures. If it fails, the current list is left as it was and false
// is returned; a failure while loading the list comes out as an exception instead.
bool TCierreCaja::ActualizarStock(TConjuntoStock Conjunto, const QString& IdFamilia, const QString& NombreFamilia) {
  if (!RecalcularStock(FiltroRecalculo(Conjunto, IdFamilia))) {
    MensajeModal(QStringLiteral("Error"), QStringLiteral("No se pudo recalcular el stock."), TTipoMensaje::Error);
    return false;
  }
  MostrarProductos(Conjunto, IdFamilia, NombreFamilia);
  return true;
}

QString TCierreCaja::SentenciaProductos(TConjuntoStock Conjunto, const QString& IdFamilia,
                                        const QString& NombreFamilia) const {
  // At parameter version 1 or lower the family is read as text from the product itself; later
  // versions go through idFamilia. Both forms give the same aliases, Familia and Stock, so the
  // ORDER BY works for either.
  const bool antigua = VersionParametros <= 1;
  QString sql = QStringLiteral("SELECT Productos.id, CAST(Productos.sCodProducto AS TEXT) AS sCodProducto, Productos.sEAN, "
                               "Productos.sEAN2, Productos.sEAN3, Productos.sEAN4, Productos.sEAN5, Productos.sNombre, "
                               "Productos.bActivo, Productos.sTipoProducto, Productos.DeletedOn, ");
  // The LEFT JOIN keeps products that have no family row, and IFNULL gives them a single space as
  // family so they sort together.
  sql += antigua ? QStringLiteral("Productos.sFamilia AS Familia, Productos.rStock AS Stock FROM Productos")
                 : QStringLiteral("IFNULL(Familias.sFamilia, ' ') AS Familia, Productos.rStock AS Stock FROM Productos "
                                  "LEFT JOIN Familias ON Familias.id = Productos.idFamilia");
  QString condicion;
  // One of the two family arguments is used here: the name on the old schema, the id on the newer
  // one.
  if (Conjunto == TConjuntoStock::Familia && Familias.Active() && !Familias.IsEmpty()) {
    condicion = antigua ? QStringLiteral("Productos.bActivo='T' AND Productos.sFamilia LIKE ") + Parecido(NombreFamilia)
                        : QStringLiteral("Productos.bActivo='T' AND Productos.idFamilia = ") + QuotedStr(IdFamilia);
  } else if (Conjunto == TConjuntoStock::FamiliasFavoritas && VersionParametros >= 25) {
    // Below version 25 this branch is skipped and the favourite families fall to the condition
    // that matches nothing.
    condicion = QStringLiteral("Productos.bActivo='T' AND Productos.idFamilia IN (SELECT id FROM Familias WHERE "
                               "bActivo='T' AND bFavorito='T')");
  } else if (Conjunto == TConjuntoStock::ProductosFavoritos) {
    condicion = QStringLiteral("Productos.bActivo='T' AND Productos.bFavorito='T'");
  } else {
    // The statement stays valid and returns its columns without rows, so the previous listing is
    // replaced by an empty one.
    condicion = QStringLiteral("1=2");
  }
  return sql + QStringLiteral(" WHERE ") + condicion +
         QStringLiteral(" AND Productos.DeletedOn IS NULL ORDER BY Familia, Productos.sNombre");
}

void TCierreCaja::MostrarProductos(TConjuntoStock Conjunto, const QString& IdFamilia, const QString& NombreFamilia) {
  QString error;
  if (!CargarQueryDesdeFS(SentenciaProductos(Conjunto, IdFamilia, NombreFamilia), sqlqyProductos, &error))
    throw Excepcion(error);
  if (!sqlqyProductos.IsEmpty()) sqlqyProductos.First();
}

void TCierreCaja::BuscarProductos(const QString& Texto) {
  if (!sqlqyProductos.Active()) return;
  // With new text the earlier filter is switched off before the emptiness test. Otherwise a search
  // that matched nothing would leave the table looking empty, and the next text would return below
  // without being applied.
  if (!Texto.trimmed().isEmpty()) sqlqyProductos.SetFiltered(false);
  if (sqlqyProductos.IsEmpty()) return;
  sqlqyProductos.SetFilterCaseInsensitive(true);
  sqlqyProductos.SetFilter(ArmarFiltroBusquedaProductos(Texto));
  sqlqyProductos.SetFiltered(true);
}

void TCierreCaja::ImprimirStock() {
  if (!sqlqyProductos.Active() || sqlqyProductos.IsEmpty()) {
    MensajeModal(QStringLiteral("Aviso"), QStringLiteral("No hay productos listados."), TTipoMensaje::Advertencia);
    return;
  }
  if (MensajeModal(QStringLiteral("Confirmación"), QStringLiteral("¿Desea imprimir el listado de stock?"),
                   TTipoMensaje::Pregunta, TJuegoBotones::SiNo) == TBoton::Si)
    ImprimirStockPorPOS(Impresora);
}

// Refreshes InicioCajaTexto as a side effect, a member that ActualizarTotales also writes, so the
// period follows the box as stored at the moment of the query.
QString TCierreCaja::SentenciaDelivery() {
  InicioCajaTexto = LeerInicioCaja();
  // Multiplying by iAplicStock*-1 gives the sign: a document of 100 with iAplicStock -1 adds 100
  // and one of 30 with +1 subtracts 30, leaving 70, while Cantidad counts both. Grouping by D.id
  // keeps riders with equal names apart.
  return QStringLiteral("SELECT D.id AS idDelivery, IFNULL(D.sApellido,'') || ' ' || IFNULL(D.sNombre,'') AS Nombre, "
                        "COUNT(V.id) AS Cantidad, TOTAL(V.rTotBruto*V.iAplicStock*-1) AS Total FROM Ventas V JOIN "
                        "Delivery D ON D.id = V.idDelivery WHERE V.idPV=") +
         QString::number(idPV) + QStringLiteral(" AND V.idDelivery IS NOT NULL AND V.fDocumento >= ") +
         QuotedStr(InicioCajaTexto) + QStringLiteral(" GROUP BY D.id ORDER BY Nombre");
}

// Uses the same sign, box number and start time as SentenciaDelivery, so the rows of a rider add
// up to the Total shown for him. The LEFT JOIN keeps sales whose customer is not found, with a
// null Cliente.
QString TCierreCaja::SentenciaDetalleDelivery(const QString& IdDelivery) {
  InicioCajaTexto = LeerInicioCaja();
  return QStringLiteral("SELECT C.sRazonSocial AS Cliente, V.rTotBruto*V.iAplicStock*-1 AS Total FROM Ventas V LEFT JOIN "
                        "Clientes C ON C.id = V.idCliente WHERE V.idDelivery=") +
         QuotedStr(IdDelivery) + QStringLiteral(" AND V.idPV=") + QString::number(idPV) +
         QStringLiteral(" AND V.fDocumento >= ") + QuotedStr(InicioCajaTexto);
}

// The riders must be loaded and positioned first, because the detail is taken from the current row
// of sqlqyDelivery.
void TCierreCaja::MostrarDelivery() {
  QString error;
  if (!CargarQueryDesdeFS(SentenciaDelivery(), sqlqyDelivery, &error)) throw Excepcion(error);
  if (!sqlqyDelivery.IsEmpty()) sqlqyDelivery.First();
  MostrarDetalleDelivery();
}

// The query runs even when there is no current rider, so the detail of an earlier selection is
// replaced rather than left on view.
void TCierreCaja::MostrarDetalleDelivery() {
  QString id;
  if (sqlqyDelivery.Active() && !sqlqyDelivery.IsEmpty() && sqlqyDelivery.RecNo() >= 0)
    id = sqlqyDelivery.FieldByName(QStringLiteral("idDelivery")).AsString();
  QString error;
  if (!CargarQueryDesdeFS(SentenciaDetalleDelivery(id), sqlqyDetalleDelivery, &error)) throw Excepcion(error);
  if (!sqlqyDetalleDelivery.IsEmpty()) sqlqyDetalleDelivery.First();
}

void TCierreCaja::ImprimirDeliveryElegido() {
  if (!sqlqyDelivery.Active() || sqlqyDelivery.IsEmpty()) {
    MensajeModal(QStringLiteral("Aviso"), QStringLiteral("El delivery esta vacio."), TTipoMensaje::Advertencia);
    return;
  }
  if (MensajeModal(QStringLiteral("Confirmación"), QStringLiteral("¿Desea imprimir el delivery?"), TTipoMensaje::Pregunta,
                   TJuegoBotones::SiNo) == TBoton::Si)
    ImprimirDelivery(Impresora);
}
