// Data retention and clean-up.
#include "data/globales_retencion.h"
#include "data/uinstalar_data.h"

#include "data/dmConexion.h"
#include "data/ganchos_declarados.h"
#include "data/globales.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Guards g_lectorAjustes and g_ganchos. The routines below copy the functions out under the lock
// and call them after releasing it, because this mutex is not recursive: a reader or repaint that
// installed or asked for a hook while it was held would block for good.
QMutex g_mutexGanchos;
std::function<TAjustesRetencion()> g_lectorAjustes;
TGanchosRetencion g_ganchos;

const QString kCRLF = QStringLiteral("\r\n");

// A table name as it goes into a statement: a plain identifier as it is, anything else in
// double quotes with inner double quotes doubled, so that a name can never change the statement.
QString NombreTablaSQL(const QString& tabla) {
  static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (identificador.match(tabla).hasMatch()) return tabla;
  // replace() works in place, so it runs on a copy of the name. A name such as a"b goes out as
  // "a""b".
  return QLatin1Char('"') + QString(tabla).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// The two date arguments of N days: the current moment (UTC, from the program's clock) and the
// quoted "-N days". With the real clock this is SQLite's date('now', '-N days').
QString ArgumentosFecha(int dias) {
  // For 30 days the second argument is '-30 days'; 0 gives '-0 days', the current day.
  return FechaAISOUTCSQL(AhoraFH()) + QStringLiteral(", ") + QuotedStr(QStringLiteral("-%1 days").arg(dias));
}

// date() drops the time of day, so the limit is a whole UTC day: 30 days counted from any hour of
// 2024-05-20 give 2024-04-20.
QString LimiteDias(int dias) { return QStringLiteral("date(") + ArgumentosFecha(dias) + QLatin1Char(')'); }

// Read from the same clock as the date limits, so a DeletedOn written with it can be compared with
// the purge limit of a later run.
QString TextoAhora() { return FechaAISOUTCSQL(AhoraFH()); }

// "UPDATE t SET DeletedOn=<now>, UpdatedOn=NULL WHERE InsertedOn<=date(...)".
QString SentenciaBorradoLogico(const QString& tabla, int dias) {
  return QStringLiteral("UPDATE ") + NombreTablaSQL(tabla) + QStringLiteral(" SET DeletedOn=") + TextoAhora() +
         QStringLiteral(", UpdatedOn=NULL WHERE InsertedOn<=") + LimiteDias(dias);
}

// The 30 days are fixed and count from DeletedOn, whatever age the soft delete used. Rows never
// soft-deleted have a null DeletedOn, and a comparison with null does not hold, so they stay.
QString SentenciaPurga(const QString& tabla) {
  return QStringLiteral("DELETE FROM ") + NombreTablaSQL(tabla) + QStringLiteral(" WHERE DeletedOn<=") + LimiteDias(30);
}

// The error text is dropped here. A caller that needs it has to run the statement itself, as
// EliminarVentaLocal does to log the reason.
bool Ejecutar(const QString& tabla, const QString& sql) {
  QString error;
  return EjecutarQuery(tabla, sql, error);
}

// A std::exception from a repaint ends in the log: the orders have been dealt with by then, and a
// failed repaint must not keep the next one from running.
void LlamarGancho(const std::function<void()>& gancho, const char* nombre) {
  if (gancho) {
    try {
      gancho();
    } catch (const std::exception& e) {
      EscribirLog(QStringLiteral("%1: %2").arg(QLatin1String(nombre), MensajeDe(e)));
    }
  } else {
    EscribirLog(QStringLiteral("%1: sin ventana principal, no se repinta").arg(QLatin1String(nombre)));
  }
}

// Deletes everything inside the folder (files and subfolders); the folder itself stays.
// False when something could not be deleted.
bool VaciarCarpeta(const QString& carpeta) {
  QDir dir(carpeta);
  bool ok = true;
  // The list is taken once, before anything is removed. Hidden brings in the dot files and System
  // the sockets, pipes and device files, which would otherwise be left behind.
  const QFileInfoList entradas =
      dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  for (const QFileInfo& fi : entradas) {
    // isDir() follows links, so it is also true for a link to a folder. The isSymLink() test sends
    // such a link to QFile::remove, which deletes the link and leaves the folder it points to
    // untouched. After a failure the loop still goes on with the remaining entries.
    if (fi.isDir() && !fi.isSymLink()) {
      QDir sub(fi.absoluteFilePath());
      if (!sub.removeRecursively()) ok = false;
    } else if (!QFile::remove(fi.absoluteFilePath())) {
      ok = false;
    }
  }
  return ok;
}

}  // namespace

// An empty function uninstalls the reader, and AjustesRetencion goes back to the defaults. The
// reader runs at each request; nothing it returns is kept here.
void InstalarLectorAjustesRetencion(std::function<TAjustesRetencion()> lector) {
  QMutexLocker l(&g_mutexGanchos);
  g_lectorAjustes = std::move(lector);
}

TAjustesRetencion AjustesRetencion() {
  std::function<TAjustesRetencion()> lector;
  {
    QMutexLocker l(&g_mutexGanchos);
    lector = g_lectorAjustes;
  }
  return lector ? lector() : TAjustesRetencion{};
}

// Both hooks are replaced together, so a member left empty removes the one installed before. An
// empty TGanchosRetencion uninstalls the pair, which has to happen before the objects its
// functions use are destroyed.
void InstalarGanchosRetencion(const TGanchosRetencion& ganchos) {
  QMutexLocker l(&g_mutexGanchos);
  g_ganchos = ganchos;
}

// --- Retention -------------------------------------------------------------------------------

namespace globales {

bool LimpiarDatosViejos(int Dias) {
  bool resultado = false;
  try {
    const QDateTime ahora = AhoraFH().AQDateTime();
    // Going back 15 days before taking the first of the month is what protects the previous month
    // early on. On 20 May this gives 5 May and so 1 May; on 10 May it gives 25 April and so 1
    // April.
    const QDate hace15 = ahora.date().addDays(-15);
    const QDate primero(hace15.year(), hace15.month(), 1);
    // Whole days from that first day (at midnight) until now.
    const qint64 transcurridos = QDateTime(primero, QTime(0, 0)).msecsTo(ahora) / TFechaHora::kMsPorDia;
    // The larger age wins, so Dias can only keep more than the protected months. At 10:00 on 20
    // May 19 whole days have passed: Dias 7 gives 19, Dias 60 gives 60. The result is always above
    // zero, so LimpiarTablaPorAntiguedad deletes rows here and does not soft-delete them.
    const int edad = std::max(int(transcurridos), Dias);

    // Each table is cut by its own InsertedOn, with no look at a parent row. Registro and
    // StockEnFecha are in the list to be emptied whole; the age does not matter for them.
    static const char* const kTablas[] = {"Registro",         "MovCaja",     "Cajas",          "MovStockItems",
                                          "MovStock",         "VentasStock", "VentasItems",    "Ventas",
                                          "ImpuestosXCompra", "ComprasItems", "Compras",       "StockEnFecha"};
    for (const char* t : kTablas) {
      const QString tabla = QLatin1String(t);
      // A table that fails is logged and the loop goes on, so that one failure does not keep the
      // other tables from being cleaned.
      if (!LimpiarTablaPorAntiguedad(tabla, edad)) EscribirLog(QStringLiteral("No se pudo limpiar tabla: ") + tabla);
    }
    resultado = true;
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": LimpiarDatosViejos ERROR: ") + MensajeDe(e));
    resultado = false;
  } catch (...) {
    resultado = false;
  }
  EscribirLogOperacion(UsuarioLogin, QStringLiteral("LimpiarDatosViejos"), resultado);
  return resultado;
}

}  // namespace globales

bool LimpiarTablaPorAntiguedad(const QString& Tabla, int Dias) {
  try {
    // Tested before Dias, so Registro is emptied for any age, and whatever the case the name is
    // written in.
    if (Tabla.toUpper() == QLatin1String("REGISTRO")) return Ejecutar(Tabla, QStringLiteral("DELETE FROM Registro"));
    if (Dias > 0) {
      // Reached only with Dias above zero. With zero or less this table takes the soft delete
      // below like the others.
      if (Tabla.toLower() == QLatin1String("stockenfecha"))
        return Ejecutar(Tabla, QStringLiteral("DELETE FROM Stockenfecha"));
      // The updatedon condition is what keeps rows still waiting for upload: their UpdatedOn is
      // null, and deleting them here would lose them before the cloud has them.
      return Ejecutar(Tabla, QStringLiteral("DELETE FROM ") + NombreTablaSQL(Tabla) +
                                 QStringLiteral(" WHERE updatedon IS NOT NULL AND InsertedOn<=") + LimiteDias(Dias));
    }
    // The rows marked here get the current moment as DeletedOn, so the purge that follows cannot
    // take them in the same call.
    Ejecutar(Tabla, SentenciaBorradoLogico(Tabla, Dias));
    return Ejecutar(Tabla, SentenciaPurga(Tabla));
  } catch (...) {
    return false;
  }
}

bool LimpiarDocumentosNoFiscales(const QString& Tabla, int Dias) {
  try {
    // The type filter can be appended because SentenciaBorradoLogico ends inside its WHERE
    // condition. Anything added to the end of that statement would break this one.
    Ejecutar(Tabla, SentenciaBorradoLogico(Tabla, Dias) +
                        QStringLiteral(" AND idTipoDoc in ('PSP', 'NCP', 'PDC', 'NPC')"));
    // The purge has no type filter: it takes rows of any document type whose DeletedOn is old
    // enough.
    return Ejecutar(Tabla, SentenciaPurga(Tabla));
  } catch (...) {
    return false;
  }
}

bool EliminarVentasCAEASinInformar(TFechaHora Hasta) {
  try {
    // This is text, not a stored result: each statement that contains it runs the selection again.
    // It skips sales that have a DeletedOn, so once Ventas is marked it no longer finds them, and
    // their items and stock could not be reached.
    const QString seleccion = QStringLiteral("(select id from Ventas where fDocumento<=") + FechaAISOUTCSQL(Hasta) +
                              QStringLiteral(" and idPVCAEA>0 and fCAEAInformado is null and DeletedOn is null)");
    bool r = true;
    for (const char* t : {"VentasItems", "VentasStock"}) {
      const QString tabla = QLatin1String(t);
      r = Ejecutar(tabla, QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET DeletedOn=") + TextoAhora() +
                              QStringLiteral(", UpdatedOn=NULL WHERE idVenta in ") + seleccion);
      r = Ejecutar(tabla, SentenciaPurga(tabla));
    }
    // The sales themselves last: the selection above reads them.
    r = Ejecutar(QStringLiteral("Ventas"), QStringLiteral("UPDATE Ventas SET DeletedOn=") + TextoAhora() +
                                              QStringLiteral(", UpdatedOn=NULL WHERE id in ") + seleccion);
    r = Ejecutar(QStringLiteral("Ventas"), SentenciaPurga(QStringLiteral("Ventas")));
    return r;
  } catch (...) {
    return false;
  }
}

bool MarcarParaResincronizar(const QString& Tabla, TFechaHora Desde, TFechaHora Hasta) {
  try {
    // Both ends are included, and a Desde later than Hasta matches no row. Only UpdatedOn changes,
    // as a null there is what marks a row for upload.
    return Ejecutar(Tabla, QStringLiteral("UPDATE ") + NombreTablaSQL(Tabla) +
                               QStringLiteral(" SET UpdatedOn = null WHERE InsertedOn >= ") + FechaAISOUTCSQL(Desde) +
                               QStringLiteral(" AND InsertedOn <= ") + FechaAISOUTCSQL(Hasta));
  } catch (...) {
    return false;
  }
}

bool CompactarBaseDatos() {
  try {
    // SQLite refuses VACUUM inside a transaction, so none may be open on the connection. No table
    // is involved; the word itself fills the table argument.
    return Ejecutar(QStringLiteral("VACUUM"), QStringLiteral("VACUUM"));
  } catch (...) {
    return false;
  }
}

// --- Table orders ----------------------------------------------------------------------------

void EliminarPedidosViejos(int Dias, QString& Reporte) {
  if (Dias > 0) {
    // Computed once, so the three tables are cut at the same day even if midnight passes between
    // the statements.
    const QString limite = LimiteDias(Dias);
    Ejecutar(QStringLiteral("Pedidos"), QStringLiteral("Delete From Pedidos where InsertedOn<=") + limite);
    Ejecutar(QStringLiteral("PedidosItems"), QStringLiteral("Delete From PedidosItems WHERE InsertedOn<=") + limite);
    Ejecutar(QStringLiteral("Pedidosstock"), QStringLiteral("Delete From Pedidosstock WHERE InsertedOn<=") + limite);
    Reporte = QStringLiteral("Se han eliminado todos los pedidos/mesas anteriores a %1 días.").arg(Dias) + kCRLF;
  } else {
    // Zero or a negative number removes every order, today's included.
    Ejecutar(QStringLiteral("Pedidos"), QStringLiteral("Delete From Pedidos"));
    Ejecutar(QStringLiteral("PedidosItems"), QStringLiteral("Delete From PedidosItems"));
    Ejecutar(QStringLiteral("Pedidosstock"), QStringLiteral("Delete from Pedidosstock"));
    Reporte = QStringLiteral("Se han eliminado todos los pedidos/mesas.") + kCRLF;
  }
  // Copied under the lock and called after it, in both cases above, so the repaint shows the
  // tables as they are after the deletions.
  TGanchosRetencion ganchos;
  {
    QMutexLocker l(&g_mutexGanchos);
    ganchos = g_ganchos;
  }
  LlamarGancho(ganchos.RepintarMesas, "RepintarMesas");
  LlamarGancho(ganchos.RepintarMesasPorPedido, "RepintarMesasPorPedido");
}

bool EliminarPedidosViejosSegunConfiguracion() {
  try {
    QString reporte;
    // Without an installed reader this is 7 days. A configured value of zero or less clears all
    // the orders.
    EliminarPedidosViejos(AjustesRetencion().DiasPedidosALimpiar, reporte);
    return !reporte.isEmpty();
  } catch (...) {
    return false;
  }
}

// --- Single documents ------------------------------------------------------------------------

bool EliminarVentaLocal(const QString& IdVenta) {
  try {
    // One transaction, so that a sale is never left half deleted.
    const QString id = QuotedStr(IdVenta);
    // The id is quoted once and shared by the four statements, which go together as one list.
    const QStringList sqls{QStringLiteral("DELETE FROM VentasItems where idVenta=") + id,
                           QStringLiteral("DELETE FROM MovCaja where idVenta=") + id,
                           QStringLiteral("DELETE FROM Ventas where id=") + id,
                           QStringLiteral("DELETE FROM VentasStock where idVenta=") + id};
    QString error;
    if (EjecutarQueriesEnTransaccion(QStringLiteral("Ventas"), sqls, error)) return true;
    EscribirLog(QStringLiteral("EliminarVentaLocal: no se eliminó la venta ") + IdVenta + QStringLiteral(": ") + error);
    return false;
  } catch (...) {
    return false;
  }
}

bool EliminarCompraLocal(const QString& IdCompra) {
  try {
    const QString id = QuotedStr(IdCompra);
    // Items and cash movements refer to the purchase by idCompra, so they go before its own row.
    Ejecutar(QStringLiteral("ComprasItems"), QStringLiteral("DELETE FROM ComprasItems where idCompra=") + id);
    Ejecutar(QStringLiteral("MovCaja"), QStringLiteral("DELETE FROM MovCaja where idCompra=") + id);
    return Ejecutar(QStringLiteral("Compras"), QStringLiteral("DELETE FROM Compras where id=") + id);
  } catch (...) {
    return false;
  }
}

bool ActualizarNumeroDocumentoVenta(const QString& IdVenta, qint64 Numero) {
  try {
    const QString id = QuotedStr(IdVenta);
    const QString numero = QString::number(Numero);  // an integer: no locale separators
    // The number is stored both in the sale and in each of its items, so the two updates belong
    // together.
    Ejecutar(QStringLiteral("Ventas"), QStringLiteral("UPDATE Ventas SET idNumDoc=") + numero + QStringLiteral(" where id=") + id);
    return Ejecutar(QStringLiteral("VentasItems"),
                    QStringLiteral("UPDATE VentasItems SET idNumDoc=") + numero + QStringLiteral(" where idVenta=") + id);
  } catch (...) {
    return false;
  }
}

bool EsCondVentaContado(const QString& CondVenta) {
  try {
    QString valor;
    ObtenerValorTablaDesdeFS(QStringLiteral("bContado"), QStringLiteral("TiposCondVenta"),
                             QStringLiteral("sCondVenta=") + QuotedStr(CondVenta), valor);
    // Only the exact text "T" counts; an empty or any other value gives false.
    return valor == QLatin1String("T");
  } catch (...) {
    return false;
  }
}

// --- Caches ----------------------------------------------------------------------------------

QString CarpetaCacheImagenes() { return CarpetaDatos() + QStringLiteral("cache_") + NombreArchivoRealm(RealmLogin) + QLatin1Char('/'); }

QString CarpetaDatosNavegador() {
  // The closing slash is needed: CarpetaCacheNavegador appends its own folder name directly.
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/mostrova-browser/");
}

// Lies inside the data folder, so emptying that folder in BorrarDatosNavegador takes the cache
// too.
QString CarpetaCacheNavegador() { return CarpetaDatosNavegador() + QStringLiteral("Cache/"); }

QString BorrarCacheImagenes() {
  QString reporte;
  const QStringList archivos =
      QDir(CarpetaCacheImagenes()).entryList(QStringList{QStringLiteral("*.png"), QStringLiteral("*.ico")}, QDir::Files);
  if (archivos.isEmpty()) return QStringLiteral("No hay nada que eliminar.");
  try {
    int borrados = 0;
    // entryList gives bare names, so the folder is put in front again for the removal.
    for (const QString& a : archivos)
      if (QFile::remove(CarpetaCacheImagenes() + a)) ++borrados;
    reporte = QStringLiteral("Se han eliminado %1 imágenes de la cache.").arg(archivos.size()) + kCRLF;
    if (borrados < archivos.size()) reporte += kCRLF + QStringLiteral(" Han quedado algunas imágenes sin eliminar.");
  } catch (...) {
  }
  // A separate try, so that an exception while removing images does not skip the browser's cache.
  try {
    if (QDir(CarpetaCacheNavegador()).exists()) {
      VaciarCarpeta(CarpetaCacheNavegador());
      reporte += QStringLiteral("Se ha eliminado la cache del navegador.") + kCRLF;
    }
  } catch (...) {
  }
  return reporte;
}

// Goes further than BorrarCacheImagenes: the realm's image folder is emptied of files of any type,
// and the browser loses all its data, not just its cache. The report stays empty when neither
// folder exists.
QString BorrarDatosNavegador() {
  QString reporte;
  try {
    if (QDir(CarpetaCacheImagenes()).exists()) {
      VaciarCarpeta(CarpetaCacheImagenes());
      reporte += QStringLiteral("Se ha eliminado la cache del dominio ") + RealmLogin + QStringLiteral(".") + kCRLF;
    }
  } catch (...) {
  }
  try {
    if (QDir(CarpetaDatosNavegador()).exists()) {
      VaciarCarpeta(CarpetaDatosNavegador());
      reporte += QStringLiteral("Se han borrado los datos del navegador.") + kCRLF;
    }
  } catch (...) {
  }
  return reporte;
}

void DeclararGanchosRetencion() {
  // Without the settings store's values the retention runs on its built-in ones, which never remove
  // old data, whatever the user chose.
  DeclararGancho(QStringLiteral("LectorAjustesRetencion"), TNecesidadGancho::Requerido, [] {
    // The check locks and looks when it is run, not when it is declared, so a reader installed
    // later is seen.
    QMutexLocker l(&g_mutexGanchos);
    return static_cast<bool>(g_lectorAjustes);
  });
  // The main window installs these for its own lifetime: with no window there is nothing to repaint.
  DeclararGancho(QStringLiteral("GanchosRetencion"), TNecesidadGancho::Opcional, [] {
    QMutexLocker l(&g_mutexGanchos);
    // One of the two repaints is enough to count as installed.
    return g_ganchos.RepintarMesas || g_ganchos.RepintarMesasPorPedido;
  });
}
