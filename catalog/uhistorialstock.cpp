/*
 * Builds the stock history of one product in one warehouse as a single SQL query, loads it into a
 * memory table and writes a running balance on its rows. The start D is chosen first, from the
 * last inventory count or the general first stock day, and goes into the SQL as it stands, so it
 * must already be a quoted literal or an expression. The query joins a stock snapshot, sales,
 * input consumptions, stock moves and purchases in load order, which the balance depends on. A
 * search filter may then hide rows without changing their balances. Separate routines clear
 * UpdatedOn on the document behind a history row.
 */
#include "catalog/uhistorialstock.h"

#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_memoria.h"
#include "data/globales_stock.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// The document's point of sale (4 digits) and number (8 digits), both zero-padded, of an alias.
QString NumeroRelleno(const QString& Alias) {
  // A negative start makes substr count from the right: point of sale 12 becomes '000012' and then
  // '0012', and number 1234 becomes '00001234'. Longer values lose their leading digits, so 12345
  // would show as '2345'. A NULL in either column makes the whole text NULL.
  return QStringLiteral("substr('0000'||%1.idPV, -4, 4)||'-'||substr('00000000'||%1.idNumDoc, -8, 8)").arg(Alias);
}

// Text for display only: day first, it does not sort by time ('05/02/2024' comes before
// '31/01/2024'). The order of the history comes from Carga instead.
QString Fecha(const QString& Expresion) {
  return QStringLiteral("strftime('%d/%m/%Y %H:%M:%S', ") + Expresion + QStringLiteral(", 'localtime')");
}

// Gives 'YYYY-MM-DD HH:MM:SS', whose text order is time order, so ORDER BY can use it. Fractions
// of a second are dropped, and rows of the same second have no fixed order between them.
QString Carga(const QString& Expresion) { return QStringLiteral("datetime(") + Expresion + QStringLiteral(", 'localtime')"); }

// One source of the history: the columns in their order, FROM and WHERE.
struct TFuente {
  // Each member is SQL text inserted unchanged, except Tabla, which Select puts in quotes as a
  // literal. The sources are filled by position and all members are QString, so changing this
  // order would swap columns with no compile error.
  QString Fecha, Carga, Descripcion, Tipo, Cantidad, Operador, Uuid, Tabla, Desde, Donde;
};

// UNION ALL matches columns by position, so each source must pass through here to get the same
// columns in the same order. Acumulado starts at 0.0 and is filled in later by CalcularAcumulado.
QString Select(const TFuente& f) {
  return QStringLiteral("SELECT ") + Fecha(f.Fecha) + QStringLiteral(" AS Fecha, ") + Carga(f.Carga) +
         QStringLiteral(" AS Carga, ") + f.Descripcion + QStringLiteral(" AS Descripcion, ") + f.Tipo +
         QStringLiteral(" AS Tipo, ") + f.Cantidad + QStringLiteral(" AS Cantidad, ") + f.Operador +
         QStringLiteral(" AS Operador, ") + f.Uuid + QStringLiteral(" AS uuid, 0.0 AS Acumulado, 'no' AS Encontrado, '") +
         f.Tabla + QStringLiteral("' AS Tabla") + kCRLF + QStringLiteral("  FROM ") + f.Desde + kCRLF +
         QStringLiteral("  WHERE ") + f.Donde;
}

}  // namespace

// The text ends in ORDER BY and LIMIT, so it must close the statement: no further condition can be
// appended to it. LIKE without wildcards is an equality test that ignores ASCII case.
QString CondicionUltimoInventario(const QString& IdProducto) {
  return QStringLiteral("sTipoMovStock LIKE 'Inventario' ") + kCRLF + QStringLiteral(" AND MovStockItems.idProducto=") +
         QuotedStr(IdProducto) + QStringLiteral(" ") + kCRLF +
         QStringLiteral(" AND MovStockItems.idMovStock = MovStock.id ORDER BY fMovimiento DESC LIMIT 1");
}

// Date and quantity are read by two queries with the same condition, order and limit, so that both
// describe the newest count. The date is stored already quoted because PrimerDiaDeStock hands it
// on as SQL text.
TUltimoInventario LeerUltimoInventario(const QString& IdProducto) {
  const QString tablas = QStringLiteral("MovStock, MovStockItems");
  const QString w = CondicionUltimoInventario(IdProducto);
  TUltimoInventario r;
  QString fecha;
  ObtenerValorTablaDesdeFS(QStringLiteral("fMovimiento"), tablas, w, fecha);
  r.Fecha = QuotedStr(fecha);
  r.Cantidad = ObtenerValorTablaRealDesdeFS(QStringLiteral("rCantidadOrig"), tablas, w);
  return r;
}

// Asking for the last inventory is not enough: when the product has none, the general first day is
// used.
QString PrimerDiaDeStock(bool DesdeUltimoInventario, const TUltimoInventario& Inventario) {
  return DesdeUltimoInventario && Inventario.Hay() ? Inventario.Fecha : PrimerDiaDeStockISO();
}

QString SentenciaHistorialStock(const QString& D, int Deposito, const QString& IdProducto) {
  const QString dep = QString::number(Deposito);
  const QString p = QuotedStr(IdProducto);
  // The snapshot must have exactly fStock = D. Without such a row the history has no opening line,
  // and a balance that does not start from a count begins at 0.
  QList<TFuente> f;
  // The stock snapshot at D.
  f.append({D, D, QStringLiteral("'SALDO DE STOCK'"), QStringLiteral("'SALDO'"), QStringLiteral("SEF.rStock"),
            QStringLiteral("'SALDO'"), QStringLiteral("SEF.id"), QStringLiteral("Saldo Stock"),
            QStringLiteral("Stockenfecha SEF"),
            QStringLiteral("SEF.idDeposito=") + dep + QStringLiteral(" AND SEF.idProducto=") + p +
                QStringLiteral(" AND SEF.fStock=") + D});
  // Sales and input consumptions, as stored and reversed when cancelled.
  const auto venta = [&](const QString& Alias, const QString& Tabla, const QString& Rotulo, bool Anulacion) {
    const QString codigo = QStringLiteral("V.idTipoDoc");
    // The sale counts when either its header or the line was inserted after D, so a line added
    // later to an older sale is still found. The warehouse is the header's here; moves and
    // purchases take it from the line.
    const QString donde = Alias + QStringLiteral(".idVenta=V.id AND V.idDeposito=") + dep + QStringLiteral(" AND ") + Alias +
                          QStringLiteral(".idProducto=") + p + QStringLiteral(" AND (V.insertedon>") + D +
                          QStringLiteral(" OR ") + Alias + QStringLiteral(".insertedon>") + D + QStringLiteral(")") +
                          (Anulacion ? QStringLiteral(" AND V.bAnulado='T'") : QString());
    // The sign comes from the document: 3 units with iAplicStock -1 give -3, and the cancellation
    // row gives +3.
    const QString cantidad = Alias + QStringLiteral(".rCantidad*V.iAplicStock") + (Anulacion ? QStringLiteral("*-1") : QString());
    // The reversal takes the cancellation date for Carga too, so the balance changes back at that
    // moment and not at the original sale.
    return TFuente{Anulacion ? QStringLiteral("V.fAnulacion") : QStringLiteral("V.fDocumento"),
                   Anulacion ? QStringLiteral("V.fAnulacion") : QStringLiteral("V.fCarga"),
                   QStringLiteral("'") + Rotulo + (Anulacion ? QStringLiteral("(Anulacion) ") : QString()) +
                       QStringLiteral("'||") + codigo + QStringLiteral("||' '||") + NumeroRelleno(QStringLiteral("V")),
                   codigo, cantidad,
                   Anulacion ? QStringLiteral("V.sOperadorAnulacion") : QStringLiteral("V.sOperadorCreacion"),
                   Alias + QStringLiteral(".id"), Tabla,
                   QStringLiteral("Ventas V, ") + Tabla + QStringLiteral(" ") + Alias, donde};
  };
  // The plain sources do not exclude cancelled documents. A cancelled sale therefore gives two
  // rows that add up to zero, and leaving out either one would shift every balance after it.
  f.append(venta(QStringLiteral("VI"), QStringLiteral("VentasItems"), QStringLiteral("Venta: "), false));
  f.append(venta(QStringLiteral("VI"), QStringLiteral("VentasItems"), QStringLiteral("Venta: "), true));
  f.append(venta(QStringLiteral("VS"), QStringLiteral("VentasStock"), QStringLiteral("Venta (Insumos): "), false));
  f.append(venta(QStringLiteral("VS"), QStringLiteral("VentasStock"), QStringLiteral("Venta (Insumos): "), true));
  // Applied stock moves: a line counts when it was inserted after D, or when its document was and
  // the line moves stock.
  const auto movimiento = [&](bool Anulacion) {
    // TiposMovStock is joined for its text, so a move whose type has no row there does not appear.
    // The brackets around the OR keep the product, warehouse and bAplicado tests valid for both
    // alternatives.
    const QString donde = QStringLiteral("MS.bAplicado='T' AND TPS.id=MS.idTipoMovStock AND MSI.idMovStock=MS.id AND "
                                         "MSI.idDeposito=") +
                          dep + QStringLiteral(" AND MSI.idProducto=") + p + QStringLiteral(" AND ((MS.insertedon>") + D +
                          QStringLiteral(" AND MSI.iSumaResta<>0) OR MSI.insertedon>") + D + QStringLiteral(")") +
                          (Anulacion ? QStringLiteral(" AND MS.bAnulado='T'") : QString());
    return TFuente{Anulacion ? QStringLiteral("MS.fAnulacion") : QStringLiteral("MS.fMovimiento"),
                   QStringLiteral("MS.fCarga"),
                   QStringLiteral("TPS.sTipoMovStock||'") + (Anulacion ? QStringLiteral("(Anulacion)") : QString()) +
                       QStringLiteral(": '||' '||") + NumeroRelleno(QStringLiteral("MS")),
                   QStringLiteral("TPS.sTipoMovStock"),
                   Anulacion ? QStringLiteral("MSI.rCantidad*-1*MSI.iSumaResta") : QStringLiteral("MSI.rCantidad*MSI.iSumaResta"),
                   Anulacion ? QStringLiteral("MS.sOperadorAnulacion") : QStringLiteral("MS.sOperadorCreacion"),
                   QStringLiteral("MSI.id"), QStringLiteral("MovStockItems"),
                   QStringLiteral("MovStock MS, MovStockItems MSI, TiposMovStock TPS"), donde};
  };
  f.append(movimiento(false));
  f.append(movimiento(true));
  // Purchases that move stock.
  const auto compra = [&](bool Anulacion) {
    // Only purchases marked bAfectarStock take part, in the reversal as well, so the two rows of a
    // cancelled purchase still cancel out.
    const QString donde = QStringLiteral("CI.idCompra=C.id AND C.bAfectarStock='T' AND CI.idDeposito=") + dep +
                          QStringLiteral(" AND CI.idProducto=") + p + QStringLiteral(" AND (C.insertedon>") + D +
                          QStringLiteral(" OR CI.insertedon>") + D + QStringLiteral(")") +
                          (Anulacion ? QStringLiteral(" AND C.bAnulado='T'") : QString());
    return TFuente{Anulacion ? QStringLiteral("C.fAnulacion") : QStringLiteral("C.fDocumento"),
                   Anulacion ? QStringLiteral("C.fAnulacion") : QStringLiteral("C.fCarga"),
                   QStringLiteral("'Compra: ") + (Anulacion ? QStringLiteral("(Anulacion) ") : QString()) +
                       QStringLiteral("'||C.idTipoDoc||' '||") + NumeroRelleno(QStringLiteral("C")),
                   QStringLiteral("C.idTipoDoc"),
                   Anulacion ? QStringLiteral("CI.rCantidad*C.iAplicStock*-1") : QStringLiteral("CI.rCantidad*C.iAplicStock"),
                   Anulacion ? QStringLiteral("C.sOperadorAnulacion") : QStringLiteral("C.sOperadorCreacion"),
                   QStringLiteral("CI.id"), QStringLiteral("ComprasItems"), QStringLiteral("Compras C, ComprasItems CI"),
                   donde};
  };
  f.append(compra(false));
  f.append(compra(true));
  QStringList selects;
  for (const TFuente& x : f) selects << Select(x);
  // The ORDER BY after the last SELECT sorts the whole union. CalcularAcumulado adds row by row
  // and relies on it.
  return selects.join(kCRLF + QStringLiteral("UNION ALL") + kCRLF) + kCRLF + QStringLiteral("ORDER BY Carga ASC");
}

// The warehouse is the global idDeposito. D, the flag and the count must come from the same choice
// of start, because the count replaces the quantity of the first row.
void CargarHistorialStock(TMemTable& Historial, const QString& IdProducto, const QString& D,
                          bool DesdeUltimoInventario, double CantidadInventario) {
  // A filter left by the search would hide rows from the balance: it is put back afterwards.
  const QString filtro = Historial.Filter();
  const bool filtrado = Historial.Filtered();
  Historial.SetFiltered(false);
  Historial.Close();
  QString error;
  // On failure the table is left closed with its filter off, and the error text goes to the caller
  // in the exception.
  if (!CargarQueryDesdeFS(SentenciaHistorialStock(D, idDeposito, IdProducto), Historial, &error)) {
    Historial.Close();
    throw Excepcion(error);
  }
  // The balance is computed before the filter returns, over the full history.
  CalcularAcumulado(Historial, DesdeUltimoInventario, CantidadInventario);
  if (filtrado && !filtro.isEmpty()) {
    Historial.SetFilter(filtro);
    Historial.SetFiltered(true);
    if (!Historial.IsEmpty()) Historial.First();
  }
}

// Works on an open table already sorted by Carga and can be called again, since it rewrites every
// Acumulado from the start. A closed table is left alone.
void CalcularAcumulado(TMemTable& Historial, bool DesdeUltimoInventario, double CantidadInventario) {
  if (!Historial.Active()) return;
  const bool filtrado = Historial.Filtered();
  Historial.SetFiltered(false);
  if (!Historial.IsEmpty()) {
    Historial.DisableControls();
    double saldo = 0;
    // A count of 0 is a count too: the shelf was empty, and the balance starts there.
    const bool desdeConteo = DesdeUltimoInventario && CantidadInventario != kSinInventario;
    Historial.First();
    bool primera = true;
    while (!Historial.Eof()) {
      Historial.Edit();
      // With a count, the first row takes the count itself and its own Cantidad is ignored.
      // Quantities 10, -3, 5 give 10, 7, 12 without a count, and 8, 5, 10 with a count of 8.
      if (primera && desdeConteo) saldo = CantidadInventario;
      else saldo += Historial.FieldByName(QStringLiteral("Cantidad")).AsFloat();
      Historial.FieldByName(QStringLiteral("Acumulado")).SetAsFloat(saldo);
      Historial.Post();
      primera = false;
      Historial.Next();
    }
    Historial.First();
    Historial.EnableControls();
  }
  Historial.SetFiltered(filtrado);
  // Turning the filter back on can change which rows are visible, so the cursor is placed again.
  if (!Historial.IsEmpty()) Historial.First();
}

// Finds rows whose column contains the text, ignoring case. Columna goes in unquoted and must be a
// column name; the text is quoted. Balances are not recomputed, so visible rows keep those of the
// full history.
void FiltrarHistorial(TMemTable& Historial, const QString& Columna, const QString& Texto) {
  if (!Historial.Active()) return;
  if (!Texto.isEmpty()) {
    Historial.SetFilterCaseInsensitive(true);
    Historial.SetFilter(QStringLiteral(" ") + Columna + QStringLiteral(" LIKE ") +
                        QuotedStr(QStringLiteral("*") + Texto + QStringLiteral("*")));
    Historial.SetFiltered(true);
  } else {
    // Only the switch is turned off and the old expression stays stored, which is why
    // CargarHistorialStock checks Filtered as well as the text.
    Historial.SetFiltered(false);
  }
  if (!Historial.IsEmpty()) Historial.First();
}

// Takes the Tabla and uuid of a history row, in any letter case, and goes from that line to its
// document: the header and all its lines are marked, not just the one given. An unknown uuid makes
// the subquery NULL, which matches no row and raises no error.
QList<TSentenciaMarcaSubida> SentenciasMarcarParaSubir(const QString& Tabla, const QString& Uuid) {
  const QString u = QuotedStr(Uuid);
  const QString t = Tabla.toUpper();
  if (t == QLatin1String("VENTASITEMS")) {
    const QString venta = QStringLiteral("(select idVenta from VentasItems where id=") + u + QStringLiteral(")");
    return {{QStringLiteral("Ventas"), QStringLiteral("UPDATE Ventas set UpdatedOn=NULL where id=") + venta,
             QStringLiteral("Error en Ventas: ")},
            {QStringLiteral("Ventas"), QStringLiteral("UPDATE VentasItems set UpdatedOn=NULL where idVenta=") + venta,
             QStringLiteral("Error en VentasItems: ")},
            {QStringLiteral("VentasStock"), QStringLiteral("UPDATE VentasStock set UpdatedOn=NULL where idVenta=") + venta,
             QStringLiteral("Error en VentasStock: ")}};
  }
  if (t == QLatin1String("COMPRASITEMS")) {
    const QString compra = QStringLiteral("(select idCompra from ComprasItems where id=") + u + QStringLiteral(")");
    return {{QStringLiteral("Compras"), QStringLiteral("UPDATE Compras set UpdatedOn=NULL where id=") + compra,
             QStringLiteral("Error en Compras: ")},
            {QStringLiteral("ComprasItems"), QStringLiteral("UPDATE ComprasItems set UpdatedOn=NULL where idCompra=") + compra,
             QStringLiteral("Error en ComprasItems: ")}};
  }
  if (t == QLatin1String("MOVSTOCKITEMS")) {
    const QString mov = QStringLiteral("(select idMovStock from MovstockItems where id=") + u + QStringLiteral(")");
    return {{QStringLiteral("MOVSTOCK"), QStringLiteral("UPDATE MOVSTOCK set UpdatedOn=NULL where id=") + mov,
             QStringLiteral("Error en MOVSTOCK: ")},
            {QStringLiteral("MovstockItems"),
             QStringLiteral("UPDATE MovstockItems set UpdatedOn=NULL where idMovStock=") + mov,
             QStringLiteral("Error en MovstockItems: ")}};
  }
  // Names without a branch above, such as the snapshot's 'Saldo Stock', give no statements.
  return {};
}

// Runs every statement even after one fails and returns one text per failure; an empty list means
// none failed. A false result and an exception are reported alike, because ok stays false when
// EjecutarQuery throws.
QStringList MarcarParaSubir(const QList<TSentenciaMarcaSubida>& Sentencias) {
  QStringList errores;
  for (const TSentenciaMarcaSubida& s : Sentencias) {
    QString error;
    bool ok = false;
    try {
      ok = EjecutarQuery(s.TablaLog, s.Sql, error);
    } catch (const std::exception& e) {
      error = MensajeDe(e);
    }
    if (!ok) errores << s.TextoError + error;
  }
  return errores;
}
