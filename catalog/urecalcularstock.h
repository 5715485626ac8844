#pragma once
// The stock recalculation by scope, as the recalculation window runs it: the whole catalogue in
// one statement set, the favourite families in one, or a list of products (every product, the
// ones that moved in the last day, one family's) recalculated one by one with a callback between
// products so the screen can repaint. The computation is data/globales_stock.h's.

#include <QString>
#include <functional>

enum class TAlcanceRecalculo {
  Completo,           // "Completo": every product, one by one
  CompletoRapido,     // "Completo (Rápido)": one full recalculation
  ModificadosEn24hs,  // "Con movimiento en las últimas 24hs": one by one
  Favoritas,          // "Familia Favoritas": one call over the favourite families
  Familia,            // "De la familia:": the chosen family's products, one by one
};

// The scope's caption, as its radio button shows it.
QString TituloAlcanceRecalculo(TAlcanceRecalculo Alcance);
// Whether the scope runs as one call (a busy bar) rather than product by product.
bool AlcanceRecalculoDeUnaVez(TAlcanceRecalculo Alcance);

// The product list statement of a list scope: "SELECT id from Productos" with the scope's
// condition. For Familia, "Where idFamilia=" + the quoted family id, or "where 1=2" without
// families (HayFamilias false or an empty id). Empty for the single-call scopes.
QString SentenciaProductosRecalculo(TAlcanceRecalculo Alcance, const QString& idFamilia, bool HayFamilias);

struct TResultadoRecalculo {
  bool Ok = true;
  // The name for "No se puede recalcular stock del producto: ": the failing product's sNombre in
  // a list scope, the scope's caption in a single-call scope. Empty on success.
  QString Fallido;
  int Procesados = 0;  // the products recalculated (a list scope), successful or not
  int Total = 0;       // the products of the list (0 for the single-call scopes)
  QString Error;       // a failure to read the list, when that is what stopped the run
};

// The run's hooks: Inicio with the product count once the list is known (0 for a single-call
// scope, whose bar is busy); Paso after each product with the number done so far.
struct TAvanceRecalculo {
  std::function<void(int Total)> Inicio;
  std::function<void(int Hechos)> Paso;
};

// The message of a failed run.
QString MensajeFalloRecalculo(const TResultadoRecalculo& Resultado);

// Makes sure of the stock tables' indexes, then recalculates the scope. A list scope stops at its
// first failing product. Never raises.
TResultadoRecalculo EjecutarRecalculoStock(TAlcanceRecalculo Alcance, const QString& idFamilia, bool HayFamilias,
                                           const TAvanceRecalculo& Avance = {});
