// Table copies for the synchronisation's rebuild of a table, and the CAEA lookups.
#include "data/globales.h"
#include "data/globales_backup.h"
#include "data/globales_enlace.h"

#include <QRegularExpression>

namespace {

// An identifier in double quotes, inner double quotes doubled.
QString Identificador(const QString& nombre) {
  // With a name such as a"b the result is "a""b". The quotes are needed because the copies are
  // named with a hyphen, which unquoted SQL would read as a minus sign.
  return QLatin1Char('"') + QString(nombre).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Runs one statement on the shared (or a fresh) connection under the statement lock, committing
// when a transaction is open. Raises on failure.
void EjecutarEnlazado(const QString& sql) {
  // Taken before the query and its link are built and, being declared first, released last, once
  // both have been destroyed.
  QMutexLocker bloqueo(&CriticalSectionEjecutarQuery);
  TQuerySQL q;
  TEnlace enlace(q);
  q.SQL = sql;
  TReintento reintento;
  for (;;) {
    try {
      q.ExecSQL();
      // The commit sits inside the try, so a failed commit takes the same rollback and retry path
      // as a failed statement.
      if (HayTransaccionAbierta(q.Database)) q.Transaction->Commit();
      return;
    } catch (const std::exception& e) {
      const QString fallo = MensajeDe(e);
      q.Close();
      if (q.Transaction) q.Transaction->Rollback();
      // The failure text decides whether the loop runs the statement again. The bare throw passes
      // on the original exception with its own type.
      if (!reintento.OtraVez(fallo)) throw;
    }
  }
}

// SQLite answers table_info with one row per column and with no rows for an unknown table, so an
// empty list means the table does not exist. RecuperarCopiaTablaLocal relies on that.
QStringList Columnas(const QString& tabla) {
  QMutexLocker bloqueo(&CriticalSectionEjecutarQuery);
  TQuerySQL q;
  TEnlace enlace(q);
  q.SQL = QStringLiteral("PRAGMA table_info(") + Identificador(tabla) + QLatin1Char(')');
  AbrirConReintento(q);
  QStringList r;
  for (int i = 0; i < q.RecordCount(); ++i) {
    for (int c = 0; c < q.FieldCount(); ++c)
      if (q.DefCampo(c).Nombre.compare(QLatin1String("name"), Qt::CaseInsensitive) == 0) r << q.ValorEnFila(i, c).toString();
  }
  q.Close();
  return r;
}

// Shared by the count and the log below, so both pick the same sales. The strict comparison on
// fDocumento leaves out the sale itself and those of the same moment. For an unknown IdVenta the
// subqueries give NULL and no row matches.
QString CondicionCAEA(const QString& IdVenta, bool MismoPV) {
  const QString id = QuotedStr(IdVenta);
  QString c = QStringLiteral("rTotBruto>0.3 AND idPVCAEA <> 0 AND DeletedOn IS NULL AND fCAEAInformado IS NULL AND bAnulado <> 'T' ") +
              QStringLiteral("\r\n") + QStringLiteral(" AND fDocumento<(SELECT fDocumento from Ventas V2 where V2.id=") + id +
              QStringLiteral(")") + QStringLiteral("\r\n") +
              QStringLiteral(" AND idPVCAEA=(SELECT idPVCAEA from Ventas V2 where V2.id=") + id + QStringLiteral(")");
  if (MismoPV) c += QStringLiteral(" AND idPV=(SELECT idPV from Ventas V2 where V2.id=") + id + QStringLiteral(")");
  return c;
}

}  // namespace

// The table is renamed, not duplicated: afterwards nothing exists under its own name until it is
// created again, which has to happen before RecuperarCopiaTablaLocal can fill it.
bool HacerCopiaTablaLocal(const QString& Tabla) {
  bool resultado = false;
  try {
    const QString copia = Tabla + QStringLiteral("-copia");
    // A leftover copy must go first, since a rename to a name already in use fails.
    if (ExisteTabla(copia)) EjecutarEnlazado(QStringLiteral("DROP TABLE ") + Identificador(copia));
    EjecutarEnlazado(QStringLiteral("ALTER TABLE ") + Identificador(Tabla) + QStringLiteral(" RENAME TO ") + Identificador(copia));
    // Upper case makes the test ignore how the caller wrote the name. For these three tables the
    // Modelos row is left as it is.
    const QString mayusculas = Tabla.toUpper();
    if (mayusculas != QLatin1String("VENTAS") && mayusculas != QLatin1String("VENTASITEMS") &&
        mayusculas != QLatin1String("MOVCAJA")) {
      QString error;
      // A failure here is only logged. The rename is already done, so the result is still true.
      if (!EjecutarQuery(QStringLiteral("Modelos"),
                         QStringLiteral("UPDATE Modelos set UltimaModificacionDML=NULL WHERE idTabla=") + QuotedStr(Tabla), error)) {
        EscribirLogTiempo(QStringLiteral("Error al actualizar el modelo: ") + error);
        InsertarRegistro(8, QStringLiteral("Error al actualizar el modelo: ") + error);
      }
    }
    resultado = true;
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": HacerCopiaTablaLocal/") + Tabla + QStringLiteral(" ERROR: ") + MensajeDe(e));
    resultado = false;
  } catch (...) {
    resultado = false;
  }
  EscribirLogOperacion(UsuarioLogin, QStringLiteral("HacerCopiaTablaLocal/") + Tabla, resultado);
  return resultado;
}

// Copies back only the columns both tables have. If the copy has id, sNombre and sViejo and the
// new table id, sNombre and sNuevo, the insert names id and sNombre; sNuevo takes its default and
// sViejo is not carried over. The copy stays in place afterwards.
bool RecuperarCopiaTablaLocal(const QString& Tabla) {
  bool resultado = false;
  try {
    const QString copia = Tabla + QStringLiteral("-copia");
    const QStringList destino = Columnas(Tabla);
    const QStringList origen = Columnas(copia);
    if (destino.isEmpty() || origen.isEmpty())
      throw Excepcion(QStringLiteral("No se encentra tabla de origen o destino para la copia desde el backup."));
    QStringList comunes;
    for (const QString& c : origen)
      if (destino.contains(c, Qt::CaseInsensitive)) comunes << Identificador(c);
    if (comunes.isEmpty()) {
      EscribirLogError(UsuarioLogin + QStringLiteral(": RecuperarCopiaTablaLocal/") + Tabla +
                       QStringLiteral(" ERROR (no se detectan campos similares)"));
      throw Excepcion(QStringLiteral("No se detectan campos similares"));
    }
    const QString campos = comunes.join(QLatin1Char(','));
    // The same column list serves both sides, so values are paired by name even if the two tables
    // order their columns differently.
    EjecutarEnlazado(QStringLiteral("INSERT INTO ") + Identificador(Tabla) + QLatin1Char('(') + campos + QLatin1Char(')') +
                     QStringLiteral("\r\n") + QStringLiteral("SELECT ") + campos + QStringLiteral(" FROM ") + Identificador(copia));
    resultado = true;
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": RecuperarCopiaTablaLocal/") + Tabla + QStringLiteral(" ERROR: ") +
                     MensajeDe(e));
    resultado = false;
  } catch (...) {
    resultado = false;
  }
  EscribirLogOperacion(UsuarioLogin, QStringLiteral("RecuperarCopiaTablaLocal/") + Tabla, resultado);
  return resultado;
}

bool ContarCAEASinInformarAnteriores(const QString& IdVenta, bool MismoPV) {
  QString valor;
  ObtenerValorTablaDesdeFS(QStringLiteral("Count(1)"), QStringLiteral("Ventas"), CondicionCAEA(IdVenta, MismoPV), valor);
  // An empty or non-numeric answer converts to 0 and so reads as none pending.
  return valor.toLongLong() > 0;
}

void LoguearCAEASinInformarAnteriores(const QString& IdVenta, bool MismoPV) {
  try {
    TQuerySQL q;
    if (!CargarQueryDesdeFS(QStringLiteral("Select * From Ventas where ") + CondicionCAEA(IdVenta, MismoPV), q)) return;
    EscribirLogTiempoDetalle(QStringLiteral("CAEA SIN INFORMAR ANTERIORES:"));
    // With Select * the position of id depends on the table, so it is looked up by name.
    int columnaId = -1;
    for (int c = 0; c < q.FieldCount(); ++c)
      if (q.DefCampo(c).Nombre.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0) columnaId = c;
    if (columnaId < 0) return;
    for (int i = 0; i < q.RecordCount(); ++i) EscribirLogTiempoDetalle(q.ValorEnFila(i, columnaId).toString());
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": LoguearCAEASinInformarAnteriores/") + IdVenta + QStringLiteral(" ERROR: ") +
                     MensajeDe(e));
  }
}
