#pragma once
// The word index of an in-memory table, and the plain-pattern test the filter runs beside it.
//
// A filter over a large table (the typed product search over the catalogue) asks for every row
// whose text contains a few words. Testing each row's values costs a pass over the whole table on
// every pause of the typing; the word index answers first with the rows that can possibly pass,
// and the filter's own test then runs on those alone, so the rows found and their order are the
// filter's as before.
//
// The index keeps, for each covered column, the case-folded words of its values (split at
// blanks) once each, with the rows that hold them. A value it cannot fold with certainty (a
// character outside the set below, or a value that is not text) is not split: its row is given
// to every question on that column.

#include <QString>
#include <QStringView>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plegado {

// The characters whose letter case the search folds itself: Latin-1 (Spanish and the other
// western languages) and the punctuation, sign and currency blocks, which have no case. Within
// this set, two characters are equal without regard to case exactly when their folds are equal,
// as the filter's expressions and the table's comparison take them.
inline bool Seguro(char16_t c) {
  return c <= 0xFF || (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E) || (c >= 0x20A0 && c <= 0x20C0);
}
inline char16_t Plegar(char16_t c) {
  if (c >= u'A' && c <= u'Z') return char16_t(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return char16_t(c + 32);
  return c;
}
// True when every character of the text is in the set.
bool TextoSeguro(QStringView texto);

}  // namespace plegado

// A LIKE pattern ('*' and '%' any run of characters, '?' one) of the characters above, tested
// without the compiled expression. The answer is the expression's; nullopt when the text has a
// character outside the set where it matters, and then the caller asks the expression.
class TPatronComo {
public:
  explicit TPatronComo(const QString& patron);
  bool Seguro() const { return m_seguro; }
  std::optional<bool> Coincide(QStringView texto, bool sinMayusculas) const;

private:
  bool m_seguro = false;
  std::u16string m_crudo, m_plegado;  // wildcards as kComodin / kUno
};

class TIndicePalabras {
public:
  // A set of rows, one bit per row number.
  using TConjunto = std::vector<uint64_t>;

  explicit TIndicePalabras(std::vector<int> columnas);
  const std::vector<int>& Columnas() const { return m_columnasTabla; }
  bool Cubre(int columna) const { return Posicion(columna) >= 0; }

  // Forgets every row; the reserve is the number of rows about to be added.
  void Vaciar(size_t reserva = 0);
  // The row's values (by table column) under its row number; a number is used once.
  void Agregar(uint32_t fila, const std::vector<QVariant>& valores);
  // Forgets every row and adds these, numbered from 0 in their order.
  void Construir(const std::vector<const std::vector<QVariant>*>& filas);
  // Takes a row out, given the values it was added with.
  void Quitar(uint32_t fila, const std::vector<QVariant>& valores);
  // True when the covered columns of both value lists are the same (an edit that leaves them
  // needs no work here).
  bool MismosValores(const std::vector<QVariant>& a, const std::vector<QVariant>& b) const;

  // The rows that may hold a value LIKE the pattern in the column, or that may equal the text
  // (with or without regard to case); a superset of the answer. nullopt when the index cannot
  // narrow it (every row may).
  std::optional<TConjunto> Como(int columna, const QString& patron) const;
  std::optional<TConjunto> Igual(int columna, const QString& valor) const;

  // True for a pattern '*word*' (a run of safe characters with no blank and no wildcard between
  // the two '*'): then, without regard to case, the rows of Como's answer that are not among
  // Dudosas(columna) are exactly the rows whose value matches.
  static bool ComoExacto(const QString& patron);
  // The rows whose value in the column the index could not fold.
  TConjunto Dudosas(int columna) const;

  // Sets over the same row numbers: the result has the size of the larger.
  static void Interseccion(TConjunto& a, const TConjunto& b);
  static void Union(TConjunto& a, const TConjunto& b);
  static bool Contiene(const TConjunto& c, uint32_t fila) {
    return (fila >> 6) < c.size() && (c[fila >> 6] >> (fila & 63)) & 1u;
  }

private:
  struct TPieza {
    std::u16string texto;
    bool inicioPalabra = false, finPalabra = false;
  };
  // The rows of one word, ascending; the first is held inline, because most words of a
  // catalogue (every code and barcode) belong to one row, and a heap block per word would cost
  // more than the rest of the index.
  struct TFilasPalabra {
    static constexpr uint32_t kNinguna = UINT32_MAX;
    uint32_t primera = kNinguna;
    std::vector<uint32_t> resto;
  };
  struct TColumna {
    // Every word once, each one after a blank (the text begins with one and ends with one), so a
    // search for " x" finds the words that begin with x.
    std::u16string texto = std::u16string(1, u' ');
    std::vector<uint32_t> inicio;                 // word -> offset of its first character
    std::vector<TFilasPalabra> filas;             // word -> its rows
    std::vector<uint64_t> tabla;                  // open addressing: hash << 32 | word + 1, 0 free
    std::vector<uint32_t> siempre;                // rows given to every question, ascending
  };

  int Posicion(int columna) const;
  void AgregarEnColumna(size_t k, uint32_t fila, const QVariant& v, std::u16string& trabajo);
  static void Palabras(const QVariant& v, std::u16string& plegado, bool& seguro);
  uint32_t Palabra(TColumna& c, std::u16string_view palabra);
  int64_t BuscarPalabra(const TColumna& c, std::u16string_view palabra) const;
  void Crecer(TColumna& c);
  std::optional<TConjunto> Piezas(const TColumna& c, const std::vector<TPieza>& piezas) const;
  void Marcar(TConjunto& r, const std::vector<uint32_t>& filas) const;
  void Marcar(TConjunto& r, const TFilasPalabra& filas) const;

  std::vector<int> m_columnasTabla;
  std::vector<TColumna> m_columnas;
  uint32_t m_filas = 0;  // one past the largest row number added
  size_t m_reserva = 0;  // the rows Vaciar was told to expect
  mutable std::u16string m_trabajo;
};
