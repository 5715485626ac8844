/*
 * Recalculates stock for a chosen scope, either in one call or product by product with progress
 * reported after each. EjecutarRecalculoStock first sees to the indexes, then
 * AlcanceRecalculoDeUnaVez picks the route; the list route loads the ids selected by
 * SentenciaProductosRecalculo and passes them singly to RecalcularStock. A failure ends the run
 * and leaves either Error or Fallido in the result, from which MensajeFalloRecalculo builds the
 * message.
 */
#include "catalog/urecalcularstock.h"

#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_stock.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "sync/umodelo.h"

namespace {

// The tables the recalculation reads, indexed before it runs.
const char* const kTablasIndices[] = {"Ventas",        "VentasItems", "VentasStock",  "MovStock",
                                      "MovStockItems", "Compras",     "ComprasItems", "Stockenfecha"};

// The try sits inside the loop, so a table whose indexes fail is logged, the remaining ones are
// still attempted and the recalculation goes ahead.
void AsegurarIndices() {
  for (const char* t : kTablasIndices) {
    try {
      Modelo::CreaIndices(QString::fromLatin1(t));
    } catch (const std::exception& e) {
      EscribirLog(QString::fromUtf8("Recalcular Stock: sin índices de ") + QString::fromLatin1(t) +
                  QStringLiteral(": ") + MensajeDe(e));
    }
  }
}

}  // namespace

QString TituloAlcanceRecalculo(TAlcanceRecalculo Alcance) {
  switch (Alcance) {
    case TAlcanceRecalculo::Completo: return QStringLiteral("Completo");
    case TAlcanceRecalculo::CompletoRapido: return QString::fromUtf8("Completo (Rápido)");
    case TAlcanceRecalculo::ModificadosEn24hs: return QString::fromUtf8("Con movimiento en las últimas 24hs");
    case TAlcanceRecalculo::Favoritas: return QStringLiteral("Familia Favoritas");
    case TAlcanceRecalculo::Familia: return QStringLiteral("De la familia:");
  }
  return {};
}

// Must agree with SentenciaProductosRecalculo, which gives an empty statement for these same two
// scopes; a scope missing here would reach the list route with no SQL to load.
bool AlcanceRecalculoDeUnaVez(TAlcanceRecalculo Alcance) {
  return Alcance == TAlcanceRecalculo::CompletoRapido || Alcance == TAlcanceRecalculo::Favoritas;
}

QString SentenciaProductosRecalculo(TAlcanceRecalculo Alcance, const QString& idFamilia, bool HayFamilias) {
  switch (Alcance) {
    case TAlcanceRecalculo::Completo: return QStringLiteral("SELECT id from Productos");
    case TAlcanceRecalculo::ModificadosEn24hs:
      return QStringLiteral("SELECT id from Productos ") + FiltroProductosConMovimientos(AhoraFH().SumarDias(-1));
    case TAlcanceRecalculo::Familia: {
      // The impossible condition keeps the statement valid but selects no rows, so the run ends as
      // a success with Total 0.
      const QString condicion = HayFamilias && !idFamilia.isEmpty()
                                    ? QStringLiteral("Where idFamilia=") + QuotedStr(idFamilia)
                                    : QStringLiteral("where 1=2");
      return QStringLiteral("SELECT id from Productos ") + condicion;
    }
    case TAlcanceRecalculo::CompletoRapido:
    case TAlcanceRecalculo::Favoritas: return {};
  }
  return {};
}

QString MensajeFalloRecalculo(const TResultadoRecalculo& Resultado) {
  // Error comes first because a list that could not be read leaves no product to name.
  if (!Resultado.Error.isEmpty()) return QStringLiteral("No se puede recalcular stock: ") + Resultado.Error;
  return QStringLiteral("No se puede recalcular stock del producto: ") + Resultado.Fallido;
}

TResultadoRecalculo EjecutarRecalculoStock(TAlcanceRecalculo Alcance, const QString& idFamilia, bool HayFamilias,
                                           const TAvanceRecalculo& Avance) {
  TResultadoRecalculo r;
  AsegurarIndices();
  if (AlcanceRecalculoDeUnaVez(Alcance)) {
    // The hooks may be unset, as in the default argument, and calling an empty std::function
    // throws.
    if (Avance.Inicio) Avance.Inicio(0);
    r.Ok = Alcance == TAlcanceRecalculo::CompletoRapido ? ActualizarStock(TFechaHora())
                                                        : RecalcularStock(FiltroFamiliasFavoritas());
    if (!r.Ok) r.Fallido = TituloAlcanceRecalculo(Alcance);
    return r;
  }
  // The list is read first: the products are recalculated one by one from it.
  QStringList productos;
  {
    // The inner block releases the table once the ids are copied, before the long loop begins.
    TMemTable lista;
    QString error;
    const QString sql = SentenciaProductosRecalculo(Alcance, idFamilia, HayFamilias);
    // Returns before Inicio is called, so a caller cannot count on that hook having run when the
    // result is a failure.
    if (!CargarQueryDesdeFS(sql, lista, &error)) {
      r.Ok = false;
      r.Error = error;
      return r;
    }
    for (lista.First(); !lista.Eof(); lista.Next())
      productos.append(lista.FieldByName(QStringLiteral("id")).AsString());
  }
  r.Total = int(productos.size());
  if (Avance.Inicio) Avance.Inicio(r.Total);
  for (const QString& id : productos) {
    const bool ok = RecalcularStock(QStringLiteral("WHERE Productos.id=") + QuotedStr(id));
    ++r.Procesados;
    // Comes before the check of ok, so the failing product is counted and reported too.
    if (Avance.Paso) Avance.Paso(r.Procesados);
    if (!ok) {
      r.Ok = false;
      QString nombre;
      // The list carries only ids, so the name is fetched just for the product that failed. The
      // products after it are not attempted.
      ObtenerValorTablaDesdeFS(QStringLiteral("sNombre"), QStringLiteral("Productos"),
                               QStringLiteral("id=") + QuotedStr(id), nombre);
      r.Fallido = nombre;
      return r;
    }
  }
  return r;
}
