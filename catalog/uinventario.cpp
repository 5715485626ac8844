/*
 * Runs a stock count over one in-memory table, from loading the products to storing the
 * differences. CargarInventario starts each row with its count equal to its stock, and
 * AsignarConteo and AplicarConteos then change rows through PonerConteo, after recalculating the
 * products' stock. GenerarInventario narrows the table to the rows that differ, and
 * GuardarInventario stores exactly the rows the table shows, so it has to come last. The table's
 * filter is therefore shared state: it decides what an import can match and what a save writes.
 * Failures in reading, counting or saving come back as a result or a log entry.
 */
#include "catalog/uinventario.h"

#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_filas.h"
#include "data/globales_fiscal.h"
#include "data/globales_log.h"
#include "data/globales_memoria.h"
#include "data/globales_stock.h"
#include "data/globales_textos.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kId = QStringLiteral("id");
const QString kCodigo = QStringLiteral("Codigo");
const QString kStock = QStringLiteral("Stock");
const QString kStockFisico = QStringLiteral("Stock_Fisico");

// Null counts as 0, so a row with no stock and a count of 5 gives a difference of 5.
double NumeroDe(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// The stock the database holds now for each of the products (after a recalculation).
QHash<QString, QVariant> StockGuardado(const QStringList& Ids) {
  QHash<QString, QVariant> r;
  if (Ids.isEmpty()) return r;
  QStringList citados;
  for (const QString& id : Ids) citados << QuotedStr(id);
  TMemTable t;
  QString error;
  if (!CargarQueryDesdeFS(QStringLiteral("SELECT id, rStock FROM Productos WHERE id IN (") + citados.join(QLatin1Char(',')) +
                              QStringLiteral(")"),
                          t, &error)) {
    EscribirLogError(QStringLiteral("Inventario: no se puede leer el stock: ") + error);
    return r;
  }
  // A product the query does not return is simply absent from the result, and PonerConteo then
  // leaves that row's Stock alone.
  for (t.First(); !t.Eof(); t.Next()) r.insert(t.FieldByName(kId).AsString(), t.FieldByName(QStringLiteral("rStock")).AsVariant());
  return r;
}

// Recalculates the products' stock and answers what it is now; empty when the recalculation
// failed (it logs why), so the rows keep the stock they had.
QHash<QString, QVariant> RecalcularStockDe(const QStringList& Ids) {
  if (Ids.isEmpty()) return {};
  QStringList citados;
  for (const QString& id : Ids) citados << QuotedStr(id);
  if (!RecalcularStock(QStringLiteral(" WHERE Productos.id IN (") + citados.join(QLatin1Char(',')) + QStringLiteral(")"))) {
    EscribirLogError(QStringLiteral("Inventario: no se pudo recalcular el stock de los productos contados"));
    return {};
  }
  // The figures are read back from the database because the count table still holds the ones from
  // when it was loaded.
  return StockGuardado(Ids);
}

// Stock and count of the current row; Stock only when the recalculation answered for it.
void PonerConteo(TMemTable& Inventario, const QHash<QString, QVariant>& Stocks, double Conteo) {
  const QString id = Inventario.FieldByName(kId).AsString();
  Inventario.Edit();
  try {
    const auto it = Stocks.constFind(id);
    if (it != Stocks.constEnd()) Inventario.FieldByName(kStock).SetValue(it.value());
    Inventario.FieldByName(kStockFisico).SetValue(Conteo);
    Inventario.Post();
  } catch (...) {
    // Takes the row out of edit before the error goes on, so the table stays usable for the next
    // count; the callers catch and log it.
    Inventario.Cancel();
    throw;
  }
}

// A new id that neither the stored table nor the shared in-memory one holds yet.
QString NuevoId(const QString& Tabla, TMemTable* Compartida) {
  for (;;) {
    const QString id = CrearGUID();
    bool usado = ExisteRegistroLocal(Tabla, kId, id);
    if (!usado && Compartida && Compartida->Active()) {
      // With the filter on, Locate could miss a hidden row and a used id would look free.
      TFiltroLevantado sinFiltro(*Compartida);
      usado = Compartida->Locate(kId, id);
    }
    if (!usado) return id;
  }
}

void Poner(TMemTable& t, const char* Campo, const QVariant& Valor) {
  // A column the table lacks is skipped without an error, so the same code serves databases whose
  // structure has fewer columns. A misspelt name is skipped just as quietly.
  if (t.IndiceCampo(QLatin1String(Campo)) >= 0) t.FieldByName(QLatin1String(Campo)).SetValue(Valor);
}

// A one-row table with the stored table's columns, the row appended and left for the caller.
void PrepararFila(const QString& Tabla, TMemTable& Fila) {
  CreaEstructuraEnDataSet(Tabla, Fila);
  Fila.Open();
  Fila.Append();
}

// The stored row into the shared in-memory table, by the columns both have, with its filter
// and current row kept.
void CopiarEnCompartida(TMemTable& Fila, TMemTable* Compartida, const QString& Tabla) {
  if (!Compartida) return;
  try {
    if (!Compartida->Active()) {
      // The structure is created only for a table with no fields yet; one that already has its own
      // columns keeps them.
      if (Compartida->FieldCount() == 0) CreaEstructuraEnDataSet(Tabla, *Compartida);
      Compartida->Open();
    }
    TFiltroLevantado sinFiltro(*Compartida);
    Compartida->Append();
    for (int i = 0; i < Compartida->FieldCount(); ++i) {
      // Columns are matched by name, not by position, so the two tables may differ in order or in
      // number. A column missing from the source keeps what Append gave it.
      const int origen = Fila.IndiceCampo(Compartida->DefCampo(i).Nombre);
      if (origen >= 0) Compartida->EstablecerValor(i, Fila.Valor(origen));
    }
    Compartida->Post();
  } catch (const std::exception& e) {
    // The row is already committed in the database at this point, so a failure here is logged
    // instead of raised. The half-filled row is cancelled to leave the shared table out of edit.
    if (Compartida->State() != TEstadoDataSet::Navegando && Compartida->Active()) Compartida->Cancel();
    EscribirLogError(QStringLiteral("Inventario: no se pudo agregar la fila en memoria de ") + Tabla + QStringLiteral(": ") +
                     MensajeDe(e));
  }
}

}  // namespace

// --- The count table ---------------------------------------------------------------------------

QString SentenciaInventario() {
  QStringList tipos;
  for (const char* t : {"P", "I", "R"}) tipos << QuotedStr(QLatin1String(t));
  // rStock is read twice so that every row starts with no difference. The kinds join into
  // (sTipoProducto='P' OR sTipoProducto='I' OR sTipoProducto='R'); the parentheses matter because
  // AND binds tighter than OR, and without them deleted products of the first two kinds would get
  // in. Codes are text in the table but sort as numbers, so 9 comes before 10.
  return QStringLiteral(
             "SELECT id, CAST(sCodProducto AS TEXT) AS Codigo, sEAN AS Codigo_De_Barras, sEAN2 AS Codigo_de_Barras_2, "
             "sTipoProducto AS Tipo, sNombre AS Nombre, "
             "IFNULL((SELECT sFamilia FROM Familias WHERE Familias.id=Productos.idFamilia LIMIT 1),'---') AS Familia, "
             "IFNULL((SELECT sRazonSocial FROM Proveedores WHERE Proveedores.id=Productos.idProveedor LIMIT 1),'---') AS Proveedor, "
             "rStock AS Stock, rStock AS Stock_Fisico, bActivo AS Activo, rPrecioU AS Precio, rCostoU AS Costo, DeletedOn "
             "FROM Productos") +
         QStringLiteral(" WHERE (sTipoProducto=") + tipos.join(QStringLiteral(" OR sTipoProducto=")) +
         QStringLiteral(") AND ") + QStringLiteral("DeletedOn IS NULL") + QStringLiteral(" ORDER BY CAST(sCodProducto AS INTEGER) ");
}

bool CargarInventario(TMemTable& Inventario, QString& Error) {
  Error.clear();
  try {
    if (!CargarQueryDesdeFS(SentenciaInventario(), Inventario, &Error)) return false;
    Inventario.SetFilterCaseInsensitive(true);
    Inventario.First();
    return true;
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
    return false;
  }
}

QString FiltroInventario(const TFiltrosInventario& f) {
  QStringList partes;
  // The asterisks are the filter's wildcards, so a text matches anywhere in the field: cola
  // becomes '*cola*'.
  auto como = [](const QString& Texto) { return QuotedStr(QLatin1Char('*') + Texto + QLatin1Char('*')); };
  if (f.PorFamilia) partes << QStringLiteral("Familia LIKE ") + como(f.Familia);
  if (f.PorProveedor) partes << QStringLiteral("Proveedor LIKE ") + como(f.Proveedor);
  if (f.SoloDiferencias) partes << QStringLiteral("Stock <> Stock_Fisico");
  if (f.SoloActivos) partes << QStringLiteral("Activo = ") + QuotedStr(QStringLiteral("T"));
  if (!f.Busqueda.isEmpty())
    partes << f.ColumnaBusqueda + QStringLiteral(" IS NOT NULL AND ") + f.ColumnaBusqueda + QStringLiteral(" LIKE ") +
                  como(f.Busqueda);
  // This part is added whatever the options, so the joined text is not empty even with no filter
  // chosen.
  partes << QStringLiteral("DeletedOn IS NULL");
  // Only active products with the search cola in Nombre give: Activo = 'T' AND Nombre IS NOT NULL
  // AND Nombre LIKE '*cola*' AND DeletedOn IS NULL.
  return QLatin1Char(' ') + partes.join(QStringLiteral(" AND ")) + QLatin1Char(' ');
}

void FiltrarInventario(TMemTable& Inventario, const TFiltrosInventario& Filtros) {
  if (!Inventario.Active()) return;
  Inventario.SetFilterCaseInsensitive(true);
  Inventario.SetFilter(FiltroInventario(Filtros));
  Inventario.SetFiltered(true);
  Inventario.First();
}

bool GenerarInventario(TMemTable& Inventario) {
  if (!Inventario.Active()) return false;
  // This replaces the filter the window had set, so counts that a family, supplier or search
  // filter was hiding are brought back and saved too.
  Inventario.SetFilter(QStringLiteral("Stock <> Stock_Fisico"));
  Inventario.SetFiltered(true);
  Inventario.First();
  // The caller has to stop on false: GuardarInventario does not check for an empty table and would
  // store a header with no lines.
  return !Inventario.IsEmpty();
}

bool ConteoDistinto(const TMemTable& Inventario, int Fila) {
  const int stock = Inventario.IndiceCampo(kStock);
  const int fisico = Inventario.IndiceCampo(kStockFisico);
  // A missing field or a row out of range answers false, so a caller that is drawing cells can ask
  // about any index.
  if (stock < 0 || fisico < 0 || Fila < 0 || Fila >= Inventario.RecordCount()) return false;
  return Inventario.ValorEnFila(Fila, fisico).toString() != Inventario.ValorEnFila(Fila, stock).toString();
}

// --- Counts --------------------------------------------------------------------------------------

bool LeerConteo(const QString& Texto, double& Valor) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const QString t = Texto.trimmed();
  if (t.isEmpty()) return false;
  // Not-a-number is the fallback because 0 is a valid count and could not be told from unreadable
  // text. The finite check then refuses both that and an infinity, and Valor is left untouched.
  const double v = TextoAFloatDef(t, nan);
  if (!std::isfinite(v)) return false;
  Valor = v;
  return true;
}

QString MensajeConteoInvalido(const QString& Texto) { return Texto + QString::fromUtf8(kNoEsNumeroInventario); }

bool AsignarConteo(TMemTable& Inventario, double Conteo) {
  try {
    if (!Inventario.Active() || Inventario.IsEmpty() || Inventario.RecNo() < 0) return false;
    const QString id = Inventario.FieldByName(kId).AsString();
    // Recalculating at this moment keeps earlier sales out of the difference. With 10 loaded, 2
    // sold since and 7 counted, Stock becomes 8 and the difference is -1, not -3.
    const QHash<QString, QVariant> stocks = RecalcularStockDe({id});
    // The recalculation does not move the table; the row is still the current one.
    PonerConteo(Inventario, stocks, Conteo);
    return true;
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("Inventario: no se pudo registrar el conteo: ") + MensajeDe(e));
    return false;
  }
}

// --- Spreadsheet import ---------------------------------------------------------------------------

TColumnasInventario ColumnasInventario(const QStringList& Encabezados) {
  TColumnasInventario c;
  const int columnas = std::min(int(Encabezados.size()), kMaxColumnasImportar);
  for (int i = 0; i < columnas; ++i) {
    const QString minusculas = Encabezados.at(i).toLower();
    if (minusculas == QLatin1String("codigo") || minusculas == QLatin1String("*codigo") ||
        minusculas == QLatin1String("* codigo"))
      c.Codigo = i;
    if (minusculas == QLatin1String("stock_fisico") || minusculas == QLatin1String("stock fisico") ||
        minusculas == QString::fromUtf8("stock_físico"))
      c.StockFisico = i;
  }
  return c;
}

QString MensajeColumnasInventario(const QString& Archivo) {
  return QStringLiteral("No se encontro la columna \"Codigo\" y/o \"Stock_Fisico\" en la planilla. ") + Archivo;
}

QList<TConteoImportado> ConteosDePlanilla(const TPlanilla& Planilla, const TColumnasInventario& Columnas) {
  QList<TConteoImportado> r;
  // Without both columns there is nothing to pair, so the answer is an empty list, which
  // AplicarConteos turns into 0 rows changed.
  if (!Columnas.Completas()) return r;
  const int filas = std::min(int(Planilla.Filas.size()), kMaxFilasImportar - 1);
  for (int f = 0; f < filas; ++f) {
    const auto& fila = Planilla.Filas[size_t(f)];
    const QString codigo = TextoCeldaPlanilla(CeldaDeFila(fila, Columnas.Codigo)).trimmed();
    if (codigo.isEmpty()) break;
    r.append({codigo, NumeroCeldaPlanilla(CeldaDeFila(fila, Columnas.StockFisico), 0)});
  }
  return r;
}

int AplicarConteos(TMemTable& Inventario, const QList<TConteoImportado>& Conteos) {
  if (!Inventario.Active() || Conteos.isEmpty()) return 0;
  const int campoCodigo = Inventario.IndiceCampo(kCodigo);
  const int campoId = Inventario.IndiceCampo(kId);
  if (campoCodigo < 0 || campoId < 0) return 0;
  // The visible rows by code, once (the first of a code, as a search from the top finds it).
  QHash<QString, QString> porCodigo;
  for (int f = 0; f < Inventario.RecordCount(); ++f) {
    const QString codigo = Inventario.ValorEnFila(f, campoCodigo).toString().toLower();
    if (!porCodigo.contains(codigo)) porCodigo.insert(codigo, Inventario.ValorEnFila(f, campoId).toString());
  }
  // The count of each product, the later one winning, in the sheet's order of first mention.
  QStringList ids;
  QHash<QString, double> conteos;
  for (const TConteoImportado& c : Conteos) {
    const auto it = porCodigo.constFind(c.Codigo.toLower());
    // A code with no visible row is passed over without a log entry; the caller can only notice it
    // from the number returned.
    if (it == porCodigo.constEnd()) continue;
    // The id is listed once while the insert below overwrites the count. Codes A with 5, B with 3
    // and a with 8 leave A and B listed, with 8 for A and 3 for B.
    if (!conteos.contains(it.value())) ids << it.value();
    conteos.insert(it.value(), c.Cantidad);
  }
  if (ids.isEmpty()) return 0;
  // One recalculation serves all the matched products, in place of one per row as AsignarConteo
  // does. If it fails the result is empty, and the counts are still posted against the stock each
  // row already had.
  const QHash<QString, QVariant> stocks = RecalcularStockDe(ids);
  int cambiadas = 0;
  // Posting may hide a row (the differences filter): each is found again by its id, with the
  // table's filter lifted while the counts are posted, so all of them land.
  TFiltroLevantado sinFiltro(Inventario);
  for (const QString& id : ids) {
    // The try is inside the loop so that one row that cannot be posted is logged and the rest
    // still go in.
    try {
      if (!Inventario.Locate(kId, id)) continue;
      PonerConteo(Inventario, stocks, conteos.value(id));
      ++cambiadas;
    } catch (const std::exception& e) {
      EscribirLogError(QStringLiteral("Inventario: no se pudo importar el conteo de ") + id + QStringLiteral(": ") +
                       MensajeDe(e));
    }
  }
  return cambiadas;
}

// --- The save --------------------------------------------------------------------------------------

TResultadoInventario GuardarInventario(TMemTable& Inventario, TMemTable* MovStock, TMemTable* MovStockItems) {
  TResultadoInventario r;
  try {
    // Raised only to reach the catch below, which turns it into r.Error like the other failures.
    if (!Inventario.Active()) throw Excepcion(QStringLiteral("No hay productos para inventariar"));
    QString tipo;
    // Takes the lowest id among the move kinds with iTipo 3. When there is none, tipo stays empty
    // and the header's idTipoMovStock is stored as null.
    ObtenerValorTablaDesdeFS(QStringLiteral("MIN(id)"), QStringLiteral("TiposMovStock"), QStringLiteral("iTipo=3"), tipo);
    // Read once, so the header and its lines carry the same moment.
    const QString ahora = FechaAISOUTC(AhoraFH());
    // Numbers run separately for each idPV: if the highest stored is 41, this document takes 42.
    const qint64 numero = qint64(ObtenerMaxValorTablaDesdeFS(QStringLiteral("idNumDoc"), QStringLiteral("MovStock"),
                                                             QStringLiteral("idPV=") + QString::number(idPV))) +
                          1;
    const QString operador = ObtenerUsuarioSinRealm(UsuarioLogin);

    TLoteSentencias lote;
    TMemTable cabecera;
    PrepararFila(QStringLiteral("MovStock"), cabecera);
    const QString idMov = NuevoId(QStringLiteral("MovStock"), MovStock);
    Poner(cabecera, "id", idMov);
    Poner(cabecera, "idEmpresa", idEmpresa);
    Poner(cabecera, "idPV", idPV);
    Poner(cabecera, "idNumDoc", numero);
    Poner(cabecera, "fMovimiento", ahora);
    Poner(cabecera, "fCarga", ahora);
    Poner(cabecera, "fCreacion", ahora);
    Poner(cabecera, "sTipoMovStock", QStringLiteral("Inventario"));
    Poner(cabecera, "idTipoMovStock", tipo.isEmpty() ? QVariant() : QVariant(tipo));
    Poner(cabecera, "bAplicado", QStringLiteral("T"));
    Poner(cabecera, "bAnulado", QStringLiteral("F"));
    Poner(cabecera, "sOperadorCreacion", operador);
    // Origin and destination are the same deposit, since a count corrects the stock in place and
    // moves nothing elsewhere.
    Poner(cabecera, "idDepOrigen", idDeposito);
    Poner(cabecera, "idDepDestino", idDeposito);
    cabecera.Post();
    // The row is added to the batch after its Post, and nothing is written to the database until
    // Ejecutar.
    lote.AgregarRegistro(QStringLiteral("MovStock"), kId, cabecera, QStringLiteral("MovStock: "));

    // One line per row the differences filter left; one table holds them all, so that each is
    // copied to the shared table after the commit.
    TMemTable lineas;
    CreaEstructuraEnDataSet(QStringLiteral("MovStockItems"), lineas);
    lineas.Open();
    const bool conOriginal = lineas.IndiceCampo(QStringLiteral("rCantidadOrig")) >= 0;
    QSet<QString> idsLineas;
    // Whatever the current filter shows becomes a line, with no second check that the count
    // differs; on an unfiltered table, uncounted products would get lines of 0.
    for (Inventario.First(); !Inventario.Eof(); Inventario.Next()) {
      const QVariant fisico = Inventario.FieldByName(kStockFisico).AsVariant();
      const double cantidad = NumeroDe(fisico) - NumeroDe(Inventario.FieldByName(kStock).AsVariant());
      QString idLinea;
      // NuevoId looks in the stored and shared tables, but this batch's earlier lines are in
      // neither yet, so the set covers repeats among them.
      do idLinea = NuevoId(QStringLiteral("MovStockItems"), MovStockItems);
      while (idsLineas.contains(idLinea));
      idsLineas.insert(idLinea);
      lineas.Append();
      Poner(lineas, "id", idLinea);
      Poner(lineas, "idEmpresa", idEmpresa);
      Poner(lineas, "idPV", idPV);
      Poner(lineas, "idNumDoc", numero);
      Poner(lineas, "idMovStock", idMov);
      Poner(lineas, "idDeposito", idDeposito);
      // The factor is 1 on every line; a shortage is expressed by a negative rCantidad.
      Poner(lineas, "iSumaResta", 1);
      Poner(lineas, "idProducto", Inventario.FieldByName(kId).AsString());
      Poner(lineas, "rCantidad", cantidad);
      // The count itself is kept beside the difference where the column exists: a stock of 8
      // counted as 7 stores rCantidad -1 and rCantidadOrig 7.
      if (conOriginal) Poner(lineas, "rCantidadOrig", NumeroDe(fisico));
      Poner(lineas, "sOperadorCreacion", operador);
      Poner(lineas, "fCreacion", ahora);
      lineas.Post();
      lote.AgregarRegistro(QStringLiteral("MovStockItems"), kId, lineas, QStringLiteral("MovStockItems: "));
    }
    Inventario.First();

    QString error;
    // On failure the function leaves before the shared tables are touched, so they do not show a
    // document the database lacks.
    if (!lote.Ejecutar(QStringLiteral("MovStock"), error)) {
      r.Error = error;
      return r;
    }
    r.Hecho = true;
    r.IdMovStock = idMov;
    r.NumeroDoc = numero;
    r.Lineas = lineas.RecordCount();
    // Only now, with both stored, do the frame's tables see them.
    CopiarEnCompartida(cabecera, MovStock, QStringLiteral("MovStock"));
    // Each copy catches and logs its own failure, so a line that cannot be shown in memory does
    // not stop the others or undo the result.
    for (lineas.First(); !lineas.Eof(); lineas.Next()) CopiarEnCompartida(lineas, MovStockItems, QStringLiteral("MovStockItems"));
  } catch (const std::exception& e) {
    r.Hecho = false;
    r.Error = MensajeDe(e);
  }
  return r;
}
