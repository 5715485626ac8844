#include "platform/memtable_palabras.h"

#include <QHashFunctions>
#include <algorithm>
#include <bit>
#include <future>

namespace {

// The wildcards of a LIKE pattern, held as code units no safe text has.
constexpr char16_t kComodin = 0xFFFF;  // '*' or '%'
constexpr char16_t kUno = 0xFFFE;      // '?'

bool EsComodin(QChar c) { return c == QLatin1Char('*') || c == QLatin1Char('%'); }

// The classic wildcard match: each '*' is tried as short as possible and lengthened on a
// mismatch, which finds a match whenever there is one. Only the characters it compares decide
// the answer (a '*' takes any others), so it gives up, with nullopt, on the first compared
// character outside the safe set.
std::optional<bool> Glob(const std::u16string& p, QStringView t, bool plegar) {
  const size_t np = p.size(), nt = size_t(t.size());
  const char16_t* tx = reinterpret_cast<const char16_t*>(t.utf16());
  size_t i = 0, j = 0, estrella = std::u16string::npos, marca = 0;
  while (j < nt) {
    if (i < np && p[i] != kComodin) {
      if (!plegado::Seguro(tx[j])) return std::nullopt;
      const char16_t c = plegar ? plegado::Plegar(tx[j]) : tx[j];
      if (p[i] == kUno || p[i] == c) {
        ++i;
        ++j;
        continue;
      }
    }
    if (i < np && p[i] == kComodin) {
      // A '*' that ends the pattern takes the rest of the text, whatever it holds.
      if (i + 1 == np) return true;
      estrella = i++;
      marca = j;
    } else if (estrella != std::u16string::npos) {
      i = estrella + 1;
      j = ++marca;
    } else {
      return false;
    }
  }
  while (i < np && p[i] == kComodin) ++i;
  return i == np;
}

size_t Bloques(size_t n) { return (n + 63) / 64; }

uint32_t Dispersion(std::u16string_view p) { return uint32_t(qHash(QStringView(p.data(), qsizetype(p.size())))); }

}  // namespace

bool plegado::TextoSeguro(QStringView texto) {
  for (QChar c : texto)
    if (!Seguro(c.unicode())) return false;
  return true;
}

// --- The plain pattern -----------------------------------------------------------------------------

TPatronComo::TPatronComo(const QString& patron) {
  m_seguro = plegado::TextoSeguro(patron);
  if (!m_seguro) return;
  m_crudo.reserve(size_t(patron.size()));
  for (QChar q : patron) {
    const char16_t c = q.unicode();
    m_crudo.push_back(EsComodin(q) ? kComodin : (c == u'?' ? kUno : c));
  }
  m_plegado = m_crudo;
  for (char16_t& c : m_plegado)
    if (c != kComodin && c != kUno) c = plegado::Plegar(c);
}

std::optional<bool> TPatronComo::Coincide(QStringView texto, bool sinMayusculas) const {
  return Glob(sinMayusculas ? m_plegado : m_crudo, texto, sinMayusculas);
}

// --- The index -------------------------------------------------------------------------------------

TIndicePalabras::TIndicePalabras(std::vector<int> columnas) : m_columnasTabla(std::move(columnas)) {
  m_columnas.resize(m_columnasTabla.size());
}

int TIndicePalabras::Posicion(int columna) const {
  for (size_t i = 0; i < m_columnasTabla.size(); ++i)
    if (m_columnasTabla[i] == columna) return int(i);
  return -1;
}

void TIndicePalabras::Vaciar(size_t reserva) {
  m_filas = 0;
  m_reserva = reserva;
  // A column starts small (the spare barcodes are mostly empty) and, once it outgrows that, takes
  // room for one word per row at once.
  for (TColumna& c : m_columnas) {
    c = TColumna();
    c.tabla.assign(64, 0);
  }
}

void TIndicePalabras::Palabras(const QVariant& v, std::u16string& plegado, bool& seguro) {
  plegado.clear();
  seguro = v.typeId() == QMetaType::QString;
  if (!seguro) return;
  const QString& s = *static_cast<const QString*>(v.constData());
  plegado.resize(size_t(s.size()));
  const char16_t* o = reinterpret_cast<const char16_t*>(s.utf16());
  for (size_t i = 0; i < plegado.size(); ++i) {
    if (!plegado::Seguro(o[i])) {
      seguro = false;
      return;
    }
    plegado[i] = plegado::Plegar(o[i]);
  }
}

int64_t TIndicePalabras::BuscarPalabra(const TColumna& c, std::u16string_view palabra) const {
  const size_t mascara = c.tabla.size() - 1;
  const uint32_t hash = Dispersion(palabra);
  for (size_t h = hash & mascara;; h = (h + 1) & mascara) {
    const uint64_t e = c.tabla[h];
    if (e == 0) return -1;
    if (uint32_t(e >> 32) != hash) continue;
    const uint32_t w = uint32_t(e);
    const uint32_t ini = c.inicio[w - 1];
    const size_t fin = w < c.inicio.size() ? c.inicio[w] - 1 : c.texto.size() - 1;
    if (fin - ini == palabra.size() && std::u16string_view(c.texto).substr(ini, fin - ini) == palabra) return int64_t(w - 1);
  }
}

void TIndicePalabras::Crecer(TColumna& c) {
  const bool primera = c.tabla.size() == 64;
  if (primera) {
    c.inicio.reserve(m_reserva);
    c.filas.reserve(m_reserva);
  }
  std::vector<uint64_t> tabla(primera ? std::max<size_t>(128, std::bit_ceil(m_reserva * 2 + 1)) : c.tabla.size() * 2, 0);
  const size_t mascara = tabla.size() - 1;
  for (const uint64_t e : c.tabla) {
    if (e == 0) continue;
    size_t h = size_t(e >> 32) & mascara;
    while (tabla[h] != 0) h = (h + 1) & mascara;
    tabla[h] = e;
  }
  c.tabla = std::move(tabla);
}

uint32_t TIndicePalabras::Palabra(TColumna& c, std::u16string_view palabra) {
  const int64_t w = BuscarPalabra(c, palabra);
  if (w >= 0) return uint32_t(w);
  if ((c.inicio.size() + 1) * 2 > c.tabla.size()) Crecer(c);
  const uint32_t nueva = uint32_t(c.inicio.size());
  c.inicio.push_back(uint32_t(c.texto.size()));
  c.texto.append(palabra);
  c.texto.push_back(u' ');
  c.filas.emplace_back();
  const size_t mascara = c.tabla.size() - 1;
  const uint32_t hash = Dispersion(palabra);
  size_t h = hash & mascara;
  while (c.tabla[h] != 0) h = (h + 1) & mascara;
  c.tabla[h] = (uint64_t(hash) << 32) | (nueva + 1);
  return nueva;
}

namespace {

// Adds a row number to an ascending list, once.
void Insertar(std::vector<uint32_t>& filas, uint32_t fila) {
  if (filas.empty() || filas.back() < fila) {
    filas.push_back(fila);
    return;
  }
  auto it = std::lower_bound(filas.begin(), filas.end(), fila);
  if (it == filas.end() || *it != fila) filas.insert(it, fila);
}

void Borrar(std::vector<uint32_t>& filas, uint32_t fila) {
  auto it = std::lower_bound(filas.begin(), filas.end(), fila);
  if (it != filas.end() && *it == fila) filas.erase(it);
}

// The same for a word's rows: the first inline is the smallest.
template <class T>
void Insertar(T& filas, uint32_t fila) {
  if (filas.primera == T::kNinguna) {
    filas.primera = fila;
  } else if (fila < filas.primera) {
    filas.resto.insert(filas.resto.begin(), filas.primera);
    filas.primera = fila;
  } else if (fila != filas.primera) {
    Insertar(filas.resto, fila);
  }
}

template <class T>
void Borrar(T& filas, uint32_t fila) {
  if (filas.primera != fila) {
    Borrar(filas.resto, fila);
  } else if (filas.resto.empty()) {
    filas.primera = T::kNinguna;
  } else {
    filas.primera = filas.resto.front();
    filas.resto.erase(filas.resto.begin());
  }
}

// Calls f for each blank-separated, non-empty word.
template <class F>
void PorPalabra(std::u16string_view texto, F f) {
  size_t i = 0;
  while (i < texto.size()) {
    while (i < texto.size() && texto[i] == u' ') ++i;
    size_t j = i;
    while (j < texto.size() && texto[j] != u' ') ++j;
    if (j > i) f(texto.substr(i, j - i));
    i = j;
  }
}

}  // namespace

void TIndicePalabras::AgregarEnColumna(size_t k, uint32_t fila, const QVariant& v, std::u16string& trabajo) {
  if (v.isNull()) return;
  TColumna& c = m_columnas[k];
  bool seguro = false;
  Palabras(v, trabajo, seguro);
  if (!seguro) {
    Insertar(c.siempre, fila);
    return;
  }
  PorPalabra(trabajo, [&](std::u16string_view p) { Insertar(c.filas[Palabra(c, p)], fila); });
}

void TIndicePalabras::Agregar(uint32_t fila, const std::vector<QVariant>& valores) {
  m_filas = std::max(m_filas, fila + 1);
  for (size_t k = 0; k < m_columnas.size(); ++k) AgregarEnColumna(k, fila, valores[size_t(m_columnasTabla[k])], m_trabajo);
}

void TIndicePalabras::Construir(const std::vector<const std::vector<QVariant>*>& filas) {
  Vaciar(filas.size());
  m_filas = uint32_t(filas.size());
  auto columna = [&](size_t k) {
    std::u16string trabajo;
    const size_t col = size_t(m_columnasTabla[k]);
    for (size_t f = 0; f < filas.size(); ++f) AgregarEnColumna(k, uint32_t(f), (*filas[f])[col], trabajo);
  };
  // The columns share nothing: a large table builds them side by side, as its other indexes.
  if (filas.size() < 20000 || m_columnas.size() < 2) {
    for (size_t k = 0; k < m_columnas.size(); ++k) columna(k);
    return;
  }
  std::vector<std::future<void>> tareas;
  for (size_t k = 0; k < m_columnas.size(); ++k) tareas.push_back(std::async(std::launch::async, columna, k));
  for (auto& t : tareas) t.get();
}

void TIndicePalabras::Quitar(uint32_t fila, const std::vector<QVariant>& valores) {
  for (size_t k = 0; k < m_columnas.size(); ++k) {
    const QVariant& v = valores[size_t(m_columnasTabla[k])];
    if (v.isNull()) continue;
    TColumna& c = m_columnas[k];
    bool seguro = false;
    Palabras(v, m_trabajo, seguro);
    if (!seguro) {
      Borrar(c.siempre, fila);
      continue;
    }
    // A word whose last row goes stays known, with no rows: it costs nothing to a question.
    PorPalabra(m_trabajo, [&](std::u16string_view p) {
      const int64_t w = BuscarPalabra(c, p);
      if (w >= 0) Borrar(c.filas[size_t(w)], fila);
    });
  }
}

bool TIndicePalabras::MismosValores(const std::vector<QVariant>& a, const std::vector<QVariant>& b) const {
  for (int col : m_columnasTabla) {
    const QVariant& x = a[size_t(col)];
    const QVariant& y = b[size_t(col)];
    if (x.isNull() != y.isNull() || x.typeId() != y.typeId() || x != y) return false;
  }
  return true;
}

// --- Questions ------------------------------------------------------------------------------------

void TIndicePalabras::Marcar(TConjunto& r, const std::vector<uint32_t>& filas) const {
  for (uint32_t f : filas) r[f >> 6] |= uint64_t(1) << (f & 63);
}

void TIndicePalabras::Marcar(TConjunto& r, const TFilasPalabra& filas) const {
  if (filas.primera == TFilasPalabra::kNinguna) return;
  r[filas.primera >> 6] |= uint64_t(1) << (filas.primera & 63);
  Marcar(r, filas.resto);
}

void TIndicePalabras::Interseccion(TConjunto& a, const TConjunto& b) {
  if (a.size() < b.size()) a.resize(b.size(), 0);
  for (size_t i = 0; i < a.size(); ++i) a[i] &= i < b.size() ? b[i] : 0;
}

void TIndicePalabras::Union(TConjunto& a, const TConjunto& b) {
  if (a.size() < b.size()) a.resize(b.size(), 0);
  for (size_t i = 0; i < b.size(); ++i) a[i] |= b[i];
}

// Every piece must lie inside one word of the value: a piece after a blank (or at the anchored
// start) begins a word, one before a blank (or at the anchored end) ends one.
std::optional<TIndicePalabras::TConjunto> TIndicePalabras::Piezas(const TColumna& c, const std::vector<TPieza>& piezas) const {
  if (piezas.empty()) return std::nullopt;
  const std::u16string_view texto(c.texto);
  auto palabraEn = [&](size_t pos) {
    return uint32_t(std::upper_bound(c.inicio.begin(), c.inicio.end(), uint32_t(pos)) - c.inicio.begin()) - 1;
  };
  // A whole word is one look-up: those go first, and a piece no row has ends the question.
  std::vector<const TPieza*> orden;
  for (const TPieza& p : piezas)
    if (p.inicioPalabra && p.finPalabra) orden.push_back(&p);
  for (const TPieza& p : piezas)
    if (!(p.inicioPalabra && p.finPalabra)) orden.push_back(&p);
  std::optional<TConjunto> r;
  std::u16string buscado;
  for (const TPieza* pieza : orden) {
    const TPieza& p = *pieza;
    TConjunto esta(Bloques(m_filas), 0);
    if (p.inicioPalabra && p.finPalabra) {
      const int64_t w = BuscarPalabra(c, p.texto);
      if (w >= 0) Marcar(esta, c.filas[size_t(w)]);
    } else {
      buscado.clear();
      if (p.inicioPalabra) buscado.push_back(u' ');
      buscado += p.texto;
      if (p.finPalabra) buscado.push_back(u' ');
      int64_t anterior = -1;
      for (size_t desde = 0;;) {
        const size_t hallado = texto.find(buscado, desde);
        if (hallado == std::u16string_view::npos) break;
        // The blank before a word that must begin with the piece is not the word's.
        const uint32_t w = palabraEn(p.inicioPalabra ? hallado + 1 : hallado);
        if (int64_t(w) != anterior) Marcar(esta, c.filas[w]);
        anterior = w;
        desde = hallado + 1;
      }
    }
    if (r) Interseccion(*r, esta);
    else r = std::move(esta);
    if (std::all_of(r->begin(), r->end(), [](uint64_t x) { return x == 0; })) break;
  }
  Marcar(*r, c.siempre);
  return r;
}

bool TIndicePalabras::ComoExacto(const QString& patron) {
  if (patron.size() < 3 || !EsComodin(patron.front()) || !EsComodin(patron.back())) return false;
  for (qsizetype i = 1; i + 1 < patron.size(); ++i) {
    const QChar c = patron[i];
    if (EsComodin(c) || c == QLatin1Char('?') || c == QLatin1Char(' ') || !plegado::Seguro(c.unicode())) return false;
  }
  return true;
}

TIndicePalabras::TConjunto TIndicePalabras::Dudosas(int columna) const {
  TConjunto r(Bloques(m_filas), 0);
  const int k = Posicion(columna);
  if (k >= 0) Marcar(r, m_columnas[size_t(k)].siempre);
  return r;
}

std::optional<TIndicePalabras::TConjunto> TIndicePalabras::Como(int columna, const QString& patron) const {
  const int k = Posicion(columna);
  if (k < 0 || !plegado::TextoSeguro(patron)) return std::nullopt;
  // The literal runs between wildcards; only the pattern's own ends are anchored.
  std::vector<TPieza> piezas;
  const qsizetype n = patron.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar q = patron[i];
    if (EsComodin(q) || q == QLatin1Char('?')) {
      ++i;
      continue;
    }
    qsizetype j = i;
    while (j < n && !EsComodin(patron[j]) && patron[j] != QLatin1Char('?')) ++j;
    const bool anclaInicio = i == 0, anclaFin = j == n;
    qsizetype a = i;
    while (a < j) {
      qsizetype b = a;
      while (b < j && patron[b] != QLatin1Char(' ')) ++b;
      if (b > a) {
        TPieza p;
        for (qsizetype x = a; x < b; ++x) p.texto.push_back(plegado::Plegar(patron[x].unicode()));
        p.inicioPalabra = a > i || anclaInicio;
        p.finPalabra = b < j || anclaFin;
        piezas.push_back(std::move(p));
      }
      a = b + 1;
    }
    i = j;
  }
  return Piezas(m_columnas[size_t(k)], piezas);
}

std::optional<TIndicePalabras::TConjunto> TIndicePalabras::Igual(int columna, const QString& valor) const {
  const int k = Posicion(columna);
  if (k < 0 || !plegado::TextoSeguro(valor)) return std::nullopt;
  std::vector<TPieza> piezas;
  std::u16string plegado;
  for (QChar q : valor) plegado.push_back(plegado::Plegar(q.unicode()));
  const size_t total = plegado.size();
  size_t a = 0;
  while (a <= total) {
    size_t b = a;
    while (b < total && plegado[b] != u' ') ++b;
    if (b > a) piezas.push_back({plegado.substr(a, b - a), true, true});
    a = b + 1;
  }
  // An empty or all-blank value has no word to ask for: only unfoldable rows and those the
  // comparison itself decides.
  if (piezas.empty()) return std::nullopt;
  return Piezas(m_columnas[size_t(k)], piezas);
}
