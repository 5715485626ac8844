/*
 * Selects the active products of type U and finds a name by its typed initial, where repeating the
 * letter steps to the next match and wraps to the top.
 */
#include "backoffice/urubro.h"

// The cast orders codes as numbers, so 9 comes before 10.
QString SentenciaRubros() {
  return QStringLiteral(
      "SELECT * FROM PRODUCTOS WHERE sTipoProducto = 'U' AND bActivo = 'T' AND DeletedON IS NULL "
      "ORDER BY cast(scodproducto as decimal)");
}

bool EsLetraRubro(QChar Tecla) {
  const char16_t c = Tecla.unicode();
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

namespace {

int PrimeraConLetra(const QStringList& Nombres, int Desde, QChar Letra) {
  for (int i = Desde; i < Nombres.size(); ++i)
    if (Nombres.at(i).startsWith(Letra, Qt::CaseInsensitive)) return i;
  return -1;
}

}  // namespace

// The caller keeps Memoria between calls. For Pan, Pera, Sal, pressing P repeatedly gives rows 0,
// 1, 0.
int FilaPorLetra(const QStringList& Nombres, int FilaActual, QChar Letra, QString& Memoria) {
  // Comparing by the row as well as the name keeps two products of one name both reachable.
  const bool sigueEnLaUltima = Memoria.startsWith(Letra, Qt::CaseInsensitive) && FilaActual >= 0 &&
                               FilaActual < Nombres.size() && Nombres.at(FilaActual) == Memoria;
  int fila = PrimeraConLetra(Nombres, sigueEnLaUltima ? FilaActual + 1 : 0, Letra);
  if (fila < 0) {
    // If no name has the letter, Memoria stays empty and -1 is returned.
    Memoria.clear();
    fila = PrimeraConLetra(Nombres, 0, Letra);
  }
  if (fila >= 0) Memoria = Nombres.at(fila);
  return fila;
}
