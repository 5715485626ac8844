#include "data/globales_stock.h"
#include "data/uinstalar_data.h"

#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "platform/memtable.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QTimeZone>

// --- Values held with the company data -----------------------------------------------------------

namespace {

QMutex g_mutexValores;
TValoresStock g_valores;
TFechaHora g_ultimoCalculoLocal;  // used while the settings store installed nothing

TValoresStock Valores() {
  QMutexLocker l(&g_mutexValores);
  return g_valores;
}

void GuardarUltimoCalculoStock(TFechaHora momento) {
  const TValoresStock v = Valores();
  if (v.GuardarUltimoCalculo) {
    v.GuardarUltimoCalculo(momento);
    return;
  }
  QMutexLocker l(&g_mutexValores);
  g_ultimoCalculoLocal = momento;
}

const QString kCRLF = QStringLiteral("\r\n");

// The three kinds of product that carry stock.
const QString kTiposConStock =
    QStringLiteral("(UPPER(\"sTipoProducto\")='P' OR UPPER(\"sTipoProducto\")='I' OR UPPER(\"sTipoProducto\")='R')");

// 'yyyy-mm-ddThh:nn:ss.zzzZ' of the wall-clock reading, quoted.
QString TextoISOCitado(TFechaHora f) {
  return QLatin1Char('\'') + f.Fecha().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') +
         f.Hora().toString(QStringLiteral("HH:mm:ss.zzz")) + QStringLiteral("Z'");
}

TFechaHora PrimerDiaDelMes(TFechaHora f) {
  const QDate d = f.Fecha();
  return TFechaHora::Desde(d.year(), d.month(), 1);
}

}  // namespace

void InstalarValoresStock(const TValoresStock& valores) {
  QMutexLocker l(&g_mutexValores);
  g_valores = valores;
}

namespace {
// The stock months and the last calculation's moment are the company's settings: the defaults
// (one month, a moment kept only for this run) would ignore them and forget the moment at every start.
template <class F>
bool DeclararValorStock(const char* Nombre, F TValoresStock::*Miembro) {
  return DeclararMiembroGancho(QStringLiteral("ValoresStock"), Nombre, TNecesidadGancho::Requerido, g_valores, Miembro,
                               &g_mutexValores);
}
}  // namespace

int MesesStock() {
  const TValoresStock v = Valores();
  return v.MesesStock ? v.MesesStock() : 1;
}

TFechaHora UltimoCalculoStock() {
  const TValoresStock v = Valores();
  if (v.UltimoCalculo) return v.UltimoCalculo();
  QMutexLocker l(&g_mutexValores);
  return g_ultimoCalculoLocal;
}

// --- Filters ---------------------------------------------------------------------------------------

QString FiltroProductosConMovimientos(TFechaHora Desde) {
  if (Desde.Ms() <= 0) return {};
  const QString S = FechaAISOUTCSQL(Desde);
  const QString DEP = QString::number(idDeposito);
  const QString movimientos =
      QStringLiteral("SELECT \"Productos\".\"id\" FROM \"MovStock\" as \"MS\", \"MovStockItems\" as \"MSI\", \"Productos\"") + kCRLF +
      QStringLiteral("  WHERE \"MS\".\"id\"=\"MSI\".\"idMovStock\" AND \"MSI\".\"idDeposito\"=") + DEP + kCRLF +
      QStringLiteral("  AND \"Productos\".\"id\"=\"MSI\".\"idProducto\" AND \"rCantidad\" IS NOT NULL") + kCRLF +
      QStringLiteral("  AND UPPER(\"sTipoProducto\")='P'") + kCRLF +
      QStringLiteral("  AND (UPPER(\"bAnulado\")<>'T' OR \"bAnulado\" IS NULL)") + kCRLF +
      QStringLiteral("  AND ((\"MS\".\"insertedon\">=") + S + QStringLiteral(" OR \"MS\".\"updatedon\">=") + S +
      QStringLiteral(") OR (\"MSI\".\"insertedon\">=") + S + QStringLiteral(" OR \"MSI\".\"updatedon\">=") + S +
      QStringLiteral("))") + kCRLF + QStringLiteral("  AND Upper(\"bAplicado\")='T'");
  const QString ventas =
      QStringLiteral("SELECT \"Productos\".\"id\" FROM \"Ventas\" as \"V\", \"VentasItems\" as \"VI\", \"Productos\"") + kCRLF +
      QStringLiteral("  WHERE \"VI\".\"idVenta\"=\"V\".\"id\" AND \"Productos\".\"id\"=\"VI\".\"idProducto\"") + kCRLF +
      QStringLiteral("  AND \"rCantidad\" IS NOT NULL AND UPPER(\"sTipoProducto\")='P'") + kCRLF +
      QStringLiteral("  AND \"V\".\"idDeposito\"=") + DEP + kCRLF +
      QStringLiteral("  AND ((\"V\".\"insertedon\">=") + S + QStringLiteral(" OR \"V\".\"updatedon\">=") + S +
      QStringLiteral(") OR (\"VI\".\"insertedon\">=") + S + QStringLiteral(" OR \"VI\".\"updatedon\">=") + S +
      QStringLiteral("))") + kCRLF + QStringLiteral("  AND (Upper(\"bAnulado\")<>'T' OR \"bAnulado\" IS NULL)");
  const QString compras =
      QStringLiteral("SELECT \"Productos\".\"id\" FROM \"Compras\" as \"C\", \"ComprasItems\" as \"CI\", \"Productos\"") + kCRLF +
      QStringLiteral("  WHERE \"CI\".\"idCompra\"=\"C\".\"id\" AND \"Productos\".\"id\"=\"CI\".\"idProducto\"") + kCRLF +
      QStringLiteral("  AND \"rCantidad\" IS NOT NULL AND UPPER(\"sTipoProducto\")='P'") + kCRLF +
      QStringLiteral("  AND UPPER(\"bAfectarStock\")='T' AND \"CI\".\"idDeposito\"=") + DEP + kCRLF +
      QStringLiteral("  AND ((\"C\".\"insertedon\">=") + S + QStringLiteral(" OR \"C\".\"updatedon\">=") + S +
      QStringLiteral(") OR (\"CI\".\"insertedon\">=") + S + QStringLiteral(" OR \"CI\".\"updatedon\">=") + S +
      QStringLiteral("))") + kCRLF + QStringLiteral("  AND (Upper(\"bAnulado\")<>'T' OR \"bAnulado\" IS NULL)");
  return QStringLiteral(" WHERE id IN (") + movimientos + QStringLiteral(" UNION ALL ") + ventas +
         QStringLiteral(" UNION ALL ") + compras + QStringLiteral(")");
}

QString FiltroProductosFavoritos() { return QStringLiteral(" WHERE Productos.bFavorito='T'"); }

QString FiltroFamiliasFavoritas() {
  return QStringLiteral(" WHERE Productos.idFamilia in (select id from Familias where bFavorito='T')");
}

QString FiltroProductosDeFamilia(const QString& idFamilia) {
  return QStringLiteral(" WHERE Productos.idFamilia = ") + QuotedStr(idFamilia);
}

// --- Date texts ------------------------------------------------------------------------------------

QString PrimerDiaDeStockISO() { return TextoISOCitado(PrimerDiaDelMes(HoyFH().SumarDias(-15))); }

QString FechaInicioMesesStockISO() {
  const TFechaHora ahora = AhoraFH();
  TFechaHora inicio = PrimerDiaDelMes(ahora.SumarMeses(1 - MesesStock()).SoloFecha().SumarDias(-15));
  // The system's time-zone bias: minutes to add to local time to reach UTC (180 in Buenos Aires).
  const int sesgoMinutos = -QTimeZone::systemTimeZone().standardTimeOffset(ahora.AQDateTime()) / 60;
  inicio = inicio.SumarMinutos(-sesgoMinutos);
  return TextoISOCitado(inicio);
}

// --- The recalculation -----------------------------------------------------------------------------

QList<TSentenciaStock> SentenciasRecalculoStock(const QString& D, const QString& aQueryWhere) {
  const QString DEP = QString::number(idDeposito);
  const QString W = aQueryWhere.trimmed().isEmpty() ? QString() : aQueryWhere;
  const QString cabecera = QStringLiteral("UPDATE \"Productos\" SET \"rStock\"=\"rStock\"+ (");
  QList<TSentenciaStock> s;
  s.append({QStringLiteral("Stockenfecha: "),
            QStringLiteral("UPDATE \"Productos\" SET \"rStock\"= IFNULL((SELECT IFNULL(rStock,0) FROM \"Stockenfecha\" as \"SEF\"") + kCRLF +
                QStringLiteral("  WHERE \"SEF\".\"idDeposito\"=") + DEP + QStringLiteral(" AND \"Productos\".\"id\"=\"SEF\".\"idProducto\"") + kCRLF +
                QStringLiteral("  ORDER BY \"SEF\".\"fStock\" DESC LIMIT 1),0)") + W,
            {QStringLiteral("Productos")}});
  s.append({QStringLiteral("MovStock: "),
            cabecera + QStringLiteral("SELECT IFNULL(sum(\"rCantidad\"*\"iSumaResta\"),0) FROM \"MovStock\" as \"MS\", \"MovStockItems\" as \"MSI\"") + kCRLF +
                QStringLiteral("  WHERE \"MS\".\"id\"=\"MSI\".\"idMovStock\" AND \"MSI\".\"idDeposito\"=") + DEP + kCRLF +
                QStringLiteral("  AND \"Productos\".\"id\"=\"MSI\".\"idProducto\" AND \"rCantidad\" IS NOT NULL") + kCRLF +
                QStringLiteral("  AND ") + kTiposConStock + kCRLF +
                QStringLiteral("  AND (UPPER(\"bAnulado\")<>'T' OR \"bAnulado\" IS NULL) AND Upper(\"bAplicado\")='T'") + kCRLF +
                QStringLiteral("  AND MSI.insertedon>") + D + QStringLiteral(")") + W,
            {QStringLiteral("Productos"), QStringLiteral("MovStock"), QStringLiteral("MovStockItems")}});
  const auto ventas = [&](const QString& tabla, const QString& alias) {
    return cabecera + QStringLiteral("SELECT IFNULL(sum(\"rCantidad\"*\"iAplicStock\"),0) FROM \"Ventas\" as \"V\", \"") + tabla +
           QStringLiteral("\" as \"") + alias + QStringLiteral("\"") + kCRLF + QStringLiteral("  WHERE \"") + alias +
           QStringLiteral("\".\"idVenta\"=\"V\".\"id\" AND \"Productos\".\"id\"=\"") + alias + QStringLiteral("\".\"idProducto\"") + kCRLF +
           QStringLiteral("  AND \"rCantidad\" IS NOT NULL") + kCRLF + QStringLiteral("  AND ") + kTiposConStock + kCRLF +
           QStringLiteral("  AND \"V\".\"idDeposito\"=") + DEP + kCRLF +
           QStringLiteral("  AND (Upper(\"bAnulado\")<>'T' OR \"bAnulado\" IS NULL)") + kCRLF + QStringLiteral("  AND ") + alias +
           QStringLiteral(".insertedon>") + D + QStringLiteral(")") + W;
  };
  s.append({QStringLiteral("Ventas: "), ventas(QStringLiteral("VentasItems"), QStringLiteral("VI")),
            {QStringLiteral("Productos"), QStringLiteral("Ventas"), QStringLiteral("VentasItems")}});
  s.append({QStringLiteral("VentasStock: "), ventas(QStringLiteral("Ventasstock"), QStringLiteral("VS")),
            {QStringLiteral("Productos"), QStringLiteral("Ventas"), QStringLiteral("Ventasstock")}});
  s.append({QStringLiteral("Compras: "),
            cabecera + QStringLiteral("SELECT IFNULL(sum(\"rCantidad\"*\"iAplicStock\"),0) FROM \"Compras\" as \"C\", \"ComprasItems\" as \"CI\"") + kCRLF +
                QStringLiteral("  WHERE \"CI\".\"idCompra\"=\"C\".\"id\" AND \"Productos\".\"id\"=\"CI\".\"idProducto\"") + kCRLF +
                QStringLiteral("  AND \"rCantidad\" IS NOT NULL") + kCRLF + QStringLiteral("  AND ") + kTiposConStock + kCRLF +
                QStringLiteral("  AND UPPER(\"bAfectarStock\")='T' AND \"CI\".\"idDeposito\"=") + DEP + kCRLF +
                QStringLiteral("  AND (Upper(\"bAnulado\")<>'T' OR \"bAnulado\" IS NULL)") + kCRLF +
                QStringLiteral("  AND CI.insertedon>") + D + QStringLiteral(")") + W,
            {QStringLiteral("Productos"), QStringLiteral("Compras"), QStringLiteral("ComprasItems")}});
  return s;
}

namespace {

// The newest count date carried by more count rows than half the products, as an SQL literal.
QString FechaConteoSQL() {
  QString fecha;
  try {
    ObtenerValorTablaDesdeFS(QStringLiteral("fStock"),
                             QStringLiteral("Stockenfecha group by fStock having count(1)>(Select count(1) from Productos)/2 "
                                            "ORDER BY fStock DESC LIMIT 1"),
                             QString(), fecha);
  } catch (const std::exception&) {
    return PrimerDiaDeStockISO();
  }
  if (fecha.isEmpty()) return QStringLiteral("'0'");
  return QuotedStr(fecha);
}

}  // namespace

bool RecalcularStock(const QString& aQueryWhere) {
  try {
    EscribirLogTiempo(QStringLiteral("Actualizando Stock..."));
    EscribirLogTiempo(QStringLiteral("aQueryWhere: ") + aQueryWhere);
    const QString D = FechaConteoSQL();
    QStringList sqls;
    if (ExisteTabla(QStringLiteral("Stockenfecha"))) {
      for (const TSentenciaStock& s : SentenciasRecalculoStock(D, aQueryWhere)) {
        bool existen = true;
        for (const QString& t : s.Tablas) existen = existen && ExisteTabla(t);
        if (!existen) continue;
        EscribirLogTiempo(s.Etiqueta + s.Sql);
        sqls << s.Sql;
      }
    }
    // All of them in one transaction: a recalculation stopped half-way must not leave products
    // with only their base, and other writers wait for it instead of slipping in between.
    QString error;
    if (!sqls.isEmpty() && !EjecutarQueriesEnTransaccion(QStringLiteral("PRODUCTOS"), sqls, error))
      throw Excepcion(error);
    EscribirLogTiempo(QStringLiteral("Terminar de actualizar Stock"));
    return true;
  } catch (const std::exception& e) {
    EscribirLogTiempo(QStringLiteral("Error al actualizar Stock: ") + MensajeDe(e));
  } catch (...) {
    EscribirLogTiempo(QStringLiteral("Error al actualizar Stock"));
  }
  return false;
}

bool ActualizarStock(TFechaHora Desde) {
  try {
    const TFechaHora T = AhoraFH();
    const QString W = Desde.Ms() > 0 ? FiltroProductosConMovimientos(Desde) : QString();
    const bool ok = RecalcularStock(W);
    if (ok) {
      QString error;
      // Dropped on purpose: EjecutarQuery logs a failure, and the stamp kept in memory below
      // still spares this run a second recalculation; the next one writes the row again.
      (void)EjecutarQuery(QStringLiteral("PARAMETROS"),
                          QStringLiteral("UPDATE Parametros SET fUltimoCalculodeStock=") + FechaAISOUTCSQL(T), error);
      GuardarUltimoCalculoStock(T);
    }
    return ok;
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": ActualizarStock ERROR: ") + MensajeDe(e));
  } catch (...) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": ActualizarStock ERROR"));
  }
  return false;
}

bool FinalizarRecalculoStock(TMemTable* Productos, TFechaHora Desde, const QString& Filtro) {
  const bool ok = ActualizarStock(Desde);
  if (!Productos) return ok;
  try {
    if (Filtro.isEmpty())
      RecargarTablaEnMemoria(QStringLiteral("Productos"), Productos);
    else
      CargarTablaEnMemoria(QStringLiteral("Productos"), *Productos, Filtro);
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": FinalizarRecalculoStock/Productos ERROR: ") + MensajeDe(e));
  }
  return ok;
}

// --- The thread --------------------------------------------------------------------------------------

TRecalcularStockThread::TRecalcularStockThread(TMemTable* Productos_, const QString& Filtro_)
    : Productos(Productos_), Filtro(Filtro_) {
  setStackSize(4 * 1024 * 1024);
  connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TRecalcularStockThread::run() {
  try {
    const TFechaHora desde = UltimoCalculoStock();
    if (!Productos && Filtro.isEmpty()) {
      ActualizarStock(desde);
      return;
    }
    QObject* principal = QCoreApplication::instance();
    if (!principal) {
      EscribirLog(QStringLiteral("TRecalcularStockThread: no hay hilo principal; se recalcula sin recargar productos"));
      ActualizarStock(desde);
      return;
    }
    // The reload of the shared in-memory products table must happen on the main thread.
    TMemTable* productos = Productos;
    const QString filtro = Filtro;
    QMetaObject::invokeMethod(
        principal, [productos, desde, &filtro] { FinalizarRecalculoStock(productos, desde, filtro); },
        Qt::BlockingQueuedConnection);
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": TRecalcularStockThread ERROR: ") + MensajeDe(e));
  } catch (...) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": TRecalcularStockThread ERROR"));
  }
}

void IniciarRecalculoStock(TMemTable* Productos, const QString& Filtro) {
  auto* hilo = new TRecalcularStockThread(Productos, Filtro);
  hilo->start();
}

void DeclararGanchosStock() {
  DeclararValorStock("MesesStock", &TValoresStock::MesesStock);
  DeclararValorStock("UltimoCalculo", &TValoresStock::UltimoCalculo);
  DeclararValorStock("GuardarUltimoCalculo", &TValoresStock::GuardarUltimoCalculo);
}
