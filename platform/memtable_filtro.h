#pragma once
// Filter expressions of the in-memory tables and the value comparison they share with sorting
// and locating.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Orders two column values: null first, numbers numerically (a text that reads as a number
// counts as one against a number), texts by their characters, without regard to letter case
// when asked.
int CompararValoresMemoria(const QVariant& a, const QVariant& b, bool sinMayusculas);

// A parsed filter expression. Column names are resolved against the table when it is applied.
class TIndicePalabras;

class TFiltroMemoria {
public:
  // Parses the expression; raises Excepcion("Filtro inválido: ...") when it does not.
  explicit TFiltroMemoria(const QString& expresion);
  ~TFiltroMemoria();

  // Resolves the column names (the resolver answers -1 for a missing column, which raises).
  void Resolver(const std::function<int(const QString&)>& columna);
  // True when the row (its values by column) passes.
  bool Evaluar(const std::vector<QVariant>& valores, bool sinMayusculas) const;
  // The same for a row of the word index that the last Candidatos call was made on: the
  // patterns the index answers exactly are read from it.
  bool EvaluarFila(const std::vector<QVariant>& valores, bool sinMayusculas, uint32_t fila) const;
  // The same answer through the compiled expressions alone, without the plain-pattern test that
  // Evaluar uses where it can; kept so that the shortcut can be checked against it.
  bool EvaluarConExpresiones(const std::vector<QVariant>& valores, bool sinMayusculas) const;
  // The row numbers of the word index that may pass (every row that passes is among them), or
  // nullopt when the index cannot narrow the expression. Call after Resolver; the answers it
  // keeps for EvaluarFila hold until the next call.
  std::optional<std::vector<uint64_t>> Candidatos(const TIndicePalabras& indice) const;

  struct TNodo;

private:
  std::unique_ptr<TNodo> m_raiz;
};
