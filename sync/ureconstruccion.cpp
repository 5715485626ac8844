// The rebuild of a local table as one recorded fact (see ureconstruccion.h).
#include "sync/ureconstruccion.h"

#include "data/globales.h"
#include "platform/excepcion.h"
#include "platform/sqlbd.h"

namespace Reconstruccion {

namespace {

// Quotes an SQL identifier, doubling the quotes inside it: a"b becomes "a""b". The copies need it,
// since the hyphen in Ventas-copia would otherwise be read as a minus sign.
QString Id(const QString& nombre) {
  return QLatin1Char('"') + QString(nombre).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}
QString Copia(const QString& tabla) { return tabla + QStringLiteral("-copia"); }
// An empty stamp is stored as NULL, so that Deshacer puts back NULL and not an empty text.
QString TextoONulo(const QString& v) { return v.isEmpty() ? QStringLiteral("NULL") : QuotedStr(v); }
bool Es(const QString& t, const char* nombre) { return t.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0; }
QString Estado() { return Id(QString::fromLatin1(kTablaEstado)); }

// The column names of a table, in order; empty when it does not exist.
QStringList Columnas(const QString& tabla) {
  TQuerySQL q;
  if (!CargarQueryDesdeFS(QStringLiteral("PRAGMA table_info(") + Id(tabla) + QLatin1Char(')'), q))
    throw Excepcion(QStringLiteral("No se pudieron leer las columnas de ") + tabla);
  QStringList r;
  const int nombre = q.IndiceCampo(QStringLiteral("name"));
  for (int i = 0; nombre >= 0 && i < q.RecordCount(); ++i) r << q.ValorEnFila(i, nombre).toString();
  return r;
}

// The columns both tables have, quoted and joined for a column list.
QString Comunes(const QStringList& destino, const QStringList& origen, bool& conId) {
  QStringList comunes;
  conId = false;
  // CopiarFilas uses the result both as the INSERT list and as the SELECT list, so values pair by
  // name even when the two tables order their columns differently.
  for (const QString& c : origen) {
    if (!destino.contains(c, Qt::CaseInsensitive)) continue;
    comunes << Id(c);
    if (Es(c, "id")) conId = true;
  }
  return comunes.join(QLatin1Char(','));
}

// The rows of Desde that Hacia lacks (by id when both have one), through their shared columns.
QString CopiarFilas(const QString& desde, const QString& hacia) {
  bool conId = false;
  const QString campos = Comunes(Columnas(hacia), Columnas(desde), conId);
  // A table that does not exist has no columns, so it is stopped here too.
  if (campos.isEmpty()) throw Excepcion(QStringLiteral("No se detectan campos similares"));
  QString sql = QStringLiteral("INSERT INTO ") + Id(hacia) + QLatin1Char('(') + campos + QStringLiteral(") SELECT ") +
                campos + QStringLiteral(" FROM ") + Id(desde);
  // Both null tests matter. Against a NULL in the list, NOT IN yields NULL instead of true, and no
  // row would pass. With ids 1, 2 and NULL in desde and 2 and NULL in hacia, the rows with 1 and
  // NULL are copied. Without a shared id, the whole table is.
  if (conId) sql += QStringLiteral(" WHERE id IS NULL OR id NOT IN (SELECT id FROM ") + Id(hacia) + QStringLiteral(" WHERE id IS NOT NULL)");
  return sql;
}

// filas runs parallel to sqls: 1 for a statement that must touch the one state row, -1 where the
// number of rows is left open. Both lists have to grow together.
bool EnTransaccion(const QString& tabla, const QStringList& sqls, const QList<qint64>& filas, QString& error) {
  return EjecutarQueriesEnTransaccion(tabla, sqls, error, nullptr, &filas);
}

// The recorded step of a table: 0 when none is recorded.
int PasoDe(const QString& tabla, QString* ddl = nullptr, QString* dml = nullptr) {
  // Copiar creates the state table, so a database without any rebuild so far may have none.
  if (!ExisteTabla(QString::fromLatin1(kTablaEstado))) return 0;
  TQuerySQL q;
  if (!CargarQueryDesdeFS(QStringLiteral("SELECT Paso, DdlAnterior, DmlAnterior FROM ") + Estado() +
                              QStringLiteral(" WHERE Tabla=") + QuotedStr(tabla),
                          q))
    throw Excepcion(QStringLiteral("No se pudo leer el estado de la reconstrucción de ") + tabla);
  if (q.RecordCount() == 0) return 0;
  if (ddl) *ddl = q.ValorEnFila(0, 1).toString();
  if (dml) *dml = q.ValorEnFila(0, 2).toString();
  return int(q.ValorEnFila(0, 0).toLongLong());
}

// Gives the steps one way to fail: a false result or a std::exception from f ends as false with a
// log line. An exception's message goes into error; when f returns false, f must have filled error
// itself.
template <class F>
bool Atrapar(const QString& tabla, const char* paso, QString& error, F&& f) {
  try {
    if (f()) return true;
  } catch (const std::exception& e) {
    error = MensajeDe(e);
  }
  EscribirLogError(UsuarioLogin + QStringLiteral(": Reconstruccion/") + QLatin1String(paso) + QLatin1Char('/') + tabla +
                   QStringLiteral(" ERROR: ") + error);
  return false;
}

}  // namespace

bool Copiar(const QString& Tabla, const QString& DdlAnterior, const QString& DmlAnterior, QString& Error) {
  return Atrapar(Tabla, "Copiar", Error, [&] {
    // The order matters: the state table must exist for the insert at the end, and an old copy
    // must be gone before the rename can take its name. The insert shares the transaction, so its
    // failure takes back the drop and the rename as well.
    QStringList sqls{QStringLiteral("CREATE TABLE IF NOT EXISTS ") + Estado() +
                         QStringLiteral(" (Tabla TEXT PRIMARY KEY NOT NULL, Paso INTEGER NOT NULL, DdlAnterior TEXT, "
                                        "DmlAnterior TEXT, FilasConservadas INTEGER)"),
                     QStringLiteral("DROP TABLE IF EXISTS ") + Id(Copia(Tabla)),
                     QStringLiteral("ALTER TABLE ") + Id(Tabla) + QStringLiteral(" RENAME TO ") + Id(Copia(Tabla))};
    QList<qint64> filas{-1, -1, -1};
    // The sales, their items and the cash movements are never downloaded again.
    if (!Es(Tabla, "Ventas") && !Es(Tabla, "VentasItems") && !Es(Tabla, "MovCaja")) {
      sqls << QStringLiteral("UPDATE Modelos SET UltimaModificacionDML=NULL WHERE idTabla=") + QuotedStr(Tabla);
      filas << -1;
    }
    // A rebuild already recorded for the table makes the insert fail: it is never started twice.
    sqls << QStringLiteral("INSERT INTO ") + Estado() + QStringLiteral(" (Tabla, Paso, DdlAnterior, DmlAnterior) VALUES (") +
                QuotedStr(Tabla) + QStringLiteral(", 1, ") + TextoONulo(DdlAnterior) + QStringLiteral(", ") +
                TextoONulo(DmlAnterior) + QLatin1Char(')');
    filas << 1;
    return EnTransaccion(Tabla, sqls, filas, Error);
  });
}

// With ConservarFilas the new table must already exist, because its columns are read while the
// copy statement is built, before the transaction begins.
bool Restaurar(const QString& Tabla, bool ConservarFilas, QString& Error) {
  return Atrapar(Tabla, "Restaurar", Error, [&] {
    QStringList sqls;
    QList<qint64> filas;
    if (ConservarFilas) {
      sqls << CopiarFilas(Copia(Tabla), Tabla);
      filas << -1;
    }
    // Matching only Paso=1 and expecting one row makes a second call, or one without a recorded
    // rebuild, fail and take the copied rows back. FilasConservadas is kept for Terminar, which
    // may run after a restart.
    sqls << QStringLiteral("UPDATE ") + Estado() + QStringLiteral(" SET Paso=2, FilasConservadas=") +
                (ConservarFilas ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral(" WHERE Paso=1 AND Tabla=") +
                QuotedStr(Tabla);
    filas << 1;
    return EnTransaccion(Tabla, sqls, filas, Error);
  });
}

// Works only from Paso 2. The copy is not dropped here; it stays until the next Copiar of the same
// table removes it.
bool Terminar(const QString& Tabla, QString& Error) {
  return Atrapar(Tabla, "Terminar", Error, [&] {
    QStringList sqls;
    QList<qint64> filas;
    // Stock is counted here, not in the cloud: downloaded products take the copy's (products put
    // back from the copy brought their own, and may have moved since).
    const bool descargadas =
        ObtenerValorQueryDesdeFS(QStringLiteral("SELECT FilasConservadas FROM ") + Estado() +
                                 QStringLiteral(" WHERE Tabla=") + QuotedStr(Tabla))
            .toLongLong() == 0;
    if (Es(Tabla, "Productos") && descargadas && ExisteTabla(Copia(Tabla))) {
      // A product with id 7 and rStock 12 in the copy gets 12 back, whatever value was downloaded.
      sqls << QStringLiteral("UPDATE Productos SET rStock = (SELECT rStock FROM \"Productos-copia\" WHERE "
                             "Productos.id = \"Productos-copia\".id)");
      filas << -1;
    }
    sqls << QStringLiteral("DELETE FROM ") + Estado() + QStringLiteral(" WHERE Paso=2 AND Tabla=") + QuotedStr(Tabla);
    filas << 1;
    return EnTransaccion(Tabla, sqls, filas, Error);
  });
}

bool Deshacer(const QString& Tabla, QString& Error) {
  return Atrapar(Tabla, "Deshacer", Error, [&] {
    QString ddl, dml;
    // Past Paso 1 there is no way back: the state row then only lets Terminar through.
    if (PasoDe(Tabla, &ddl, &dml) != 1) throw Excepcion(QStringLiteral("No hay una reconstrucción por deshacer"));
    QStringList sqls;
    QList<qint64> filas;
    if (ExisteTabla(Copia(Tabla))) {
      // The new table may not exist yet if the rebuild stopped right after Copiar. If it does, its
      // rows are copied first and the drop then frees the name for the rename. With ids 1 and 2 in
      // the copy and 2 and 3 in the new table, only 3 is added; the copy's own row 2 stays.
      if (ExisteTabla(Tabla)) {
        // Rows written into the new table meanwhile go back with the others.
        sqls << CopiarFilas(Tabla, Copia(Tabla)) << QStringLiteral("DROP TABLE ") + Id(Tabla);
        filas << -1 << -1;
      }
      sqls << QStringLiteral("ALTER TABLE ") + Id(Copia(Tabla)) + QStringLiteral(" RENAME TO ") + Id(Tabla)
           << QStringLiteral("UPDATE Modelos SET UltimaModificacionDDL=") + TextoONulo(ddl) +
                  QStringLiteral(", UltimaModificacionDML=") + TextoONulo(dml) + QStringLiteral(" WHERE idTabla=") +
                  QuotedStr(Tabla);
      filas << -1 << -1;
    }
    sqls << QStringLiteral("DELETE FROM ") + Estado() + QStringLiteral(" WHERE Paso=1 AND Tabla=") + QuotedStr(Tabla);
    filas << 1;
    return EnTransaccion(Tabla, sqls, filas, Error);
  });
}

// Raises when the state table cannot be read; Retomar turns that into false.
QStringList EnCurso() {
  QStringList r;
  if (!ExisteTabla(QString::fromLatin1(kTablaEstado))) return r;
  TQuerySQL q;
  if (!CargarQueryDesdeFS(QStringLiteral("SELECT Tabla FROM ") + Estado() + QStringLiteral(" ORDER BY Tabla"), q))
    throw Excepcion(QStringLiteral("No se pudo leer el estado de las reconstrucciones"));
  for (int i = 0; i < q.RecordCount(); ++i) r << q.ValorEnFila(i, 0).toString();
  return r;
}

// A false result with Fallidas empty means the list of rebuilds could not be read at all.
// Otherwise each table is tried whatever happened to the ones before it, and Error keeps the text
// of the last failure.
bool Retomar(QStringList& Fallidas, QString& Error) {
  Fallidas.clear();
  QStringList tablas;
  try {
    tablas = EnCurso();
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
    return false;
  }
  for (const QString& t : tablas) {
    QString error;
    bool ok = false;
    try {
      const int paso = PasoDe(t);
      EscribirLogTiempo(QStringLiteral("Reconstrucción de (") + t + QStringLiteral(") interrumpida en el paso ") +
                        QString::number(paso) + (paso == 2 ? QStringLiteral(": se termina") : QStringLiteral(": se deshace")));
      ok = paso == 2 ? Terminar(t, error) : Deshacer(t, error);
    } catch (const std::exception& e) {
      error = MensajeDe(e);
    }
    if (!ok) {
      Fallidas << t;
      Error = error;
    }
  }
  return Fallidas.isEmpty();
}

}  // namespace Reconstruccion
