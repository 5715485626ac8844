/*
 * Parses a filter text into a tree of nodes and tests rows against that tree. The text passes
 * through Tokenizar and the recursive-descent TAnalizador into TNodo objects owned by
 * TFiltroMemoria; Resolver binds their column names to positions, and EvaluarNodo walks them for a
 * row. Candidatos can walk them beforehand with a word index, returning the rows that may pass and
 * leaving exact LIKE answers in the nodes for EvaluarFila. The order is therefore construct,
 * Resolver, optionally Candidatos, then evaluate. A change of column positions calls for Resolver
 * again, and a change in the index for Candidatos again.
 */
#include "platform/memtable_filtro.h"

#include "platform/excepcion.h"
#include "platform/memtable_palabras.h"

#include <QDateTime>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

// Booleans count as numbers, so a flag compares by value with 0 and 1, whether it is held as a
// boolean, an integer or numeric text.
bool EsNumerico(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool: return true;
    default: return false;
  }
}

// Numeric text is read with '.' as the decimal point whatever the locale, and the whole text has
// to be a number: " 12.5 " gives 12.5, while "12 kg" fails. The value of d means something only
// when this returns true.
bool ADouble(const QVariant& v, double& d) {
  if (EsNumerico(v)) {
    d = v.toDouble();
    return true;
  }
  const QByteArray b = v.toString().trimmed().toLatin1();
  if (b.isEmpty()) return false;
  const char* ini = b.constData();
  // std::from_chars accepts a leading minus but no leading plus.
  if (*ini == '+') ++ini;
  auto r = std::from_chars(ini, b.constData() + b.size(), d);
  // from_chars also reads words such as "inf" and "nan" as numbers; the finiteness test leaves
  // those to be compared as text.
  return r.ec == std::errc() && r.ptr == b.constData() + b.size() && std::isfinite(d);
}

}  // namespace

// Returns -1, 0 or 1. Nulls are equal to one another and come before any value. The types held
// decide the rest: texts "10" and "9" compare as text and give -1, but the number 10 against the
// text "9" compares by value and gives 1.
int CompararValoresMemoria(const QVariant& a, const QVariant& b, bool sinMayusculas) {
  const bool na = a.isNull(), nb = b.isNull();
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  // Two texts (the flags and codes a filter compares on every row) need no copies.
  if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString) {
    const int c = static_cast<const QString*>(a.constData())
                      ->compare(*static_cast<const QString*>(b.constData()), sinMayusculas ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  if (EsNumerico(a) || EsNumerico(b)) {
    double da = 0, db = 0;
    // When one side is a number and the other is text that does not read as one, such as 5 against
    // "abc", control falls through to the text comparison at the end.
    if (ADouble(a, da) && ADouble(b, db)) return da < db ? -1 : (da > db ? 1 : 0);
  }
  // Only two date-times compare as moments; a date-time against text is compared below in the text
  // form QVariant gives it.
  if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime) {
    const QDateTime x = a.toDateTime(), y = b.toDateTime();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  const int c = a.toString().compare(b.toString(), sinMayusculas ? Qt::CaseInsensitive : Qt::CaseSensitive);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// --- The expression tree ----------------------------------------------------------------------

struct TFiltroMemoria::TNodo {
  // Y, O and No are the logical AND, OR and NOT; Como is LIKE. Campo and Literal are the leaves,
  // the only kinds whose value ValorDe reads.
  enum class Tipo { Y, O, No, Comparar, EsNulo, NoEsNulo, Como, Campo, Literal };
  Tipo tipo;
  QString op;        // comparison operator
  enum class Op { Igual, Distinto, Menor, Mayor, MenorIgual, MayorIgual, Otro } codigo = Op::Otro;  // op, read once
  QString nombre;    // column name
  // Stays -1 until Resolver has run; ValorDe reads a negative column as null.
  int columna = -1;  // resolved column
  // Left as an invalid QVariant for the keyword NULL, which is how a comparison against null is
  // recognised.
  QVariant literal;
  // No, EsNulo and NoEsNulo use only a; Y, O, Comparar and Como use both, and the leaves neither.
  std::unique_ptr<TNodo> a, b;
  // LIKE against a literal pattern: compiled on the first row that needs it (most rows of a
  // search never do), with or without regard to letter case, and kept.
  mutable std::optional<QRegularExpression> patron, patronSinMayusculas;
  // The same pattern for safe texts, tested without the expression; made once, as the literal
  // never changes, though the columns are resolved again on every application.
  std::optional<TPatronComo> sencillo;
  // Set once sencillo has been attempted, also when the pattern was rejected and sencillo stays
  // empty, so that a later Resolver does not try again.
  bool preparado = false;
  // The word index's exact answer for this pattern (see Candidatos), and its rows in doubt.
  std::optional<std::vector<uint64_t>> exacto, dudosas;
};

namespace {

using TNodo = TFiltroMemoria::TNodo;

struct TToken {
  enum class Tipo { Identificador, Cadena, Numero, Operador, AbreParentesis, CierraParentesis, Fin };
  Tipo tipo;
  QString texto;
};

// The two-argument arg fills both places in one pass, so a "%1" inside the user's expression,
// where '%' is a LIKE wildcard, is not taken for a placeholder. Being noreturn, it can also end a
// function that has to return a value, as in Operando.
[[noreturn]] void Invalido(const QString& expresion, const QString& motivo) {
  throw Excepcion(QStringLiteral("Filtro inválido: %1 (%2)").arg(motivo, expresion));
}

std::vector<TToken> Tokenizar(const QString& e) {
  std::vector<TToken> r;
  int i = 0;
  const int n = int(e.size());
  while (i < n) {
    const QChar c = e[i];
    if (c.isSpace()) {
      ++i;
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      QString valor;
      int j = i + 1;
      bool cerrada = false;
      while (j < n) {
        if (e[j] == c) {
          // A doubled quote of the opening kind stands for one such character: 'a''b' yields a'b.
          // The other kind of quote needs no doubling.
          if (j + 1 < n && e[j + 1] == c) {
            valor += c;
            j += 2;
            continue;
          }
          cerrada = true;
          ++j;
          break;
        }
        valor += e[j++];
      }
      if (!cerrada) Invalido(e, QStringLiteral("texto sin cerrar"));
      r.push_back({TToken::Tipo::Cadena, valor});
      i = j;
    } else if (c == QLatin1Char('[')) {
      // The text between brackets is kept as written, so a column name may contain spaces or signs
      // that would otherwise split it.
      const int j = e.indexOf(QLatin1Char(']'), i + 1);
      if (j < 0) Invalido(e, QStringLiteral("nombre de campo sin cerrar"));
      r.push_back({TToken::Tipo::Identificador, e.mid(i + 1, j - i - 1)});
      i = j + 1;
    } else if (c == QLatin1Char('(')) {
      r.push_back({TToken::Tipo::AbreParentesis, QStringLiteral("(")});
      ++i;
    } else if (c == QLatin1Char(')')) {
      r.push_back({TToken::Tipo::CierraParentesis, QStringLiteral(")")});
      ++i;
    } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=') || c == QLatin1Char('!')) {
      QString op(c);
      // Moves i onto the second character of a two-character operator; the increment at the end of
      // the branch then steps past it.
      if (i + 1 < n && (e[i + 1] == QLatin1Char('=') || (c == QLatin1Char('<') && e[i + 1] == QLatin1Char('>')))) op += e[++i];
      // Both spellings of "not equal" become "<>", the only one the parser maps to a code.
      if (op == QLatin1String("!=")) op = QStringLiteral("<>");
      if (op == QLatin1String("!")) Invalido(e, QStringLiteral("operador desconocido"));
      r.push_back({TToken::Tipo::Operador, op});
      ++i;
    } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && i + 1 < n && (e[i + 1].isDigit() || e[i + 1] == QLatin1Char('.')))) {
      // The grammar has no arithmetic, so a minus before a digit belongs to the number. The run is
      // taken greedily and checked only in Operando: "1.2.3" is one token here and is refused
      // there.
      int j = i + 1;
      while (j < n && (e[j].isDigit() || e[j] == QLatin1Char('.') || e[j] == QLatin1Char('e') || e[j] == QLatin1Char('E'))) ++j;
      r.push_back({TToken::Tipo::Numero, e.mid(i, j - i)});
      i = j;
    } else if (c.isLetter() || c == QLatin1Char('_')) {
      int j = i + 1;
      while (j < n && (e[j].isLetterOrNumber() || e[j] == QLatin1Char('_') || e[j] == QLatin1Char('.'))) ++j;
      r.push_back({TToken::Tipo::Identificador, e.mid(i, j - i)});
      i = j;
    } else {
      Invalido(e, QStringLiteral("carácter inesperado '%1'").arg(c));
    }
  }
  // The closing Fin token lets Actual read without a bounds check: the parser steps forward only
  // past a token it has recognised, and it never steps past Fin.
  r.push_back({TToken::Tipo::Fin, QString()});
  return r;
}

class TAnalizador {
public:
  explicit TAnalizador(const QString& expresion) : m_expresion(expresion), m_tokens(Tokenizar(expresion)) {}

  // The grammar can end before the text does, as in "a = 1 b", so anything left over raises an
  // error instead of being ignored.
  std::unique_ptr<TNodo> Todo() {
    auto r = O();
    if (Actual().tipo != TToken::Tipo::Fin) Invalido(m_expresion, QStringLiteral("sobra '%1'").arg(Actual().texto));
    return r;
  }

private:
  const TToken& Actual() const { return m_tokens[m_pos]; }
  // Keywords are ordinary identifiers recognised by position and in any letter case; a quoted
  // 'AND' is a Cadena token and never matches.
  bool Palabra(const char* p) const {
    return Actual().tipo == TToken::Tipo::Identificador && Actual().texto.compare(QLatin1String(p), Qt::CaseInsensitive) == 0;
  }
  static std::unique_ptr<TNodo> Nodo(TNodo::Tipo t) {
    auto n = std::make_unique<TNodo>();
    n->tipo = t;
    return n;
  }

  // Each level of precedence is a method calling the next tighter one: O, Y, No, Comparacion. Thus
  // "a=1 OR b=2 AND c=3" becomes O(a=1, Y(b=2, c=3)), and repeated operators group from the left.
  std::unique_ptr<TNodo> O() {
    auto izq = Y();
    while (Palabra("OR")) {
      ++m_pos;
      auto n = Nodo(TNodo::Tipo::O);
      n->a = std::move(izq);
      n->b = Y();
      izq = std::move(n);
    }
    return izq;
  }

  std::unique_ptr<TNodo> Y() {
    auto izq = No();
    while (Palabra("AND")) {
      ++m_pos;
      auto n = Nodo(TNodo::Tipo::Y);
      n->a = std::move(izq);
      n->b = No();
      izq = std::move(n);
    }
    return izq;
  }

  std::unique_ptr<TNodo> No() {
    if (Palabra("NOT")) {
      ++m_pos;
      auto n = Nodo(TNodo::Tipo::No);
      // Calls itself, so NOT can be repeated, and it takes in a whole comparison: "NOT a = 1"
      // negates "a = 1", not a.
      n->a = No();
      return n;
    }
    return Comparacion();
  }

  std::unique_ptr<TNodo> Comparacion() {
    // Parentheses group conditions, not values: what they enclose is parsed from O again and has
    // to be a complete condition.
    if (Actual().tipo == TToken::Tipo::AbreParentesis) {
      ++m_pos;
      auto r = O();
      if (Actual().tipo != TToken::Tipo::CierraParentesis) Invalido(m_expresion, QStringLiteral("falta ')'"));
      ++m_pos;
      return r;
    }
    auto izq = Operando();
    if (Palabra("IS")) {
      ++m_pos;
      bool negado = false;
      if (Palabra("NOT")) {
        negado = true;
        ++m_pos;
      }
      if (!Palabra("NULL")) Invalido(m_expresion, QStringLiteral("se esperaba NULL"));
      ++m_pos;
      auto n = Nodo(negado ? TNodo::Tipo::NoEsNulo : TNodo::Tipo::EsNulo);
      n->a = std::move(izq);
      return n;
    }
    bool negado = false;
    if (Palabra("NOT")) {
      negado = true;
      ++m_pos;
      if (!Palabra("LIKE")) Invalido(m_expresion, QStringLiteral("se esperaba LIKE"));
    }
    if (Palabra("LIKE")) {
      ++m_pos;
      auto n = Nodo(TNodo::Tipo::Como);
      n->a = std::move(izq);
      n->b = Operando();
      if (!negado) return n;
      // NOT LIKE is a LIKE wrapped in a No node. As LIKE is false for a null, a row with a null in
      // that column passes NOT LIKE.
      auto no = Nodo(TNodo::Tipo::No);
      no->a = std::move(n);
      return no;
    }
    if (Actual().tipo != TToken::Tipo::Operador) Invalido(m_expresion, QStringLiteral("se esperaba un operador"));
    auto n = Nodo(TNodo::Tipo::Comparar);
    n->op = Actual().texto;
    using Op = TNodo::Op;
    n->codigo = n->op == QLatin1String("=")    ? Op::Igual
                : n->op == QLatin1String("<>") ? Op::Distinto
                : n->op == QLatin1String("<")  ? Op::Menor
                : n->op == QLatin1String(">")  ? Op::Mayor
                : n->op == QLatin1String("<=") ? Op::MenorIgual
                : n->op == QLatin1String(">=") ? Op::MayorIgual
                                               : Op::Otro;
    ++m_pos;
    n->a = std::move(izq);
    n->b = Operando();
    return n;
  }

  std::unique_ptr<TNodo> Operando() {
    const TToken t = Actual();
    switch (t.tipo) {
      case TToken::Tipo::Cadena: {
        ++m_pos;
        auto n = Nodo(TNodo::Tipo::Literal);
        n->literal = t.texto;
        return n;
      }
      case TToken::Tipo::Numero: {
        ++m_pos;
        auto n = Nodo(TNodo::Tipo::Literal);
        bool ok = false;
        // Whole numbers are stored as 64-bit integers; whatever toLongLong refuses, such as "2.5",
        // "1e3" or a value out of its range, is tried as a double.
        const qint64 entero = t.texto.toLongLong(&ok);
        if (ok) {
          n->literal = entero;
        } else {
          double d = 0;
          const QByteArray b = t.texto.toLatin1();
          auto r = std::from_chars(b.constData(), b.constData() + b.size(), d);
          if (r.ec != std::errc() || r.ptr != b.constData() + b.size()) Invalido(m_expresion, QStringLiteral("número mal escrito"));
          n->literal = d;
        }
        return n;
      }
      case TToken::Tipo::Identificador: {
        ++m_pos;
        if (t.texto.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return Nodo(TNodo::Tipo::Literal);
        if (t.texto.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
            t.texto.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
          auto n = Nodo(TNodo::Tipo::Literal);
          // Stored as a boolean, which compares as 1 or 0: a column holding 1 equals TRUE, one
          // holding 2 does not.
          n->literal = t.texto.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
          return n;
        }
        auto n = Nodo(TNodo::Tipo::Campo);
        // The parser knows no columns, so a misspelt name gets through here and raises only in
        // Resolver.
        n->nombre = t.texto;
        return n;
      }
      default: Invalido(m_expresion, QStringLiteral("falta un valor"));
    }
  }

  QString m_expresion;
  std::vector<TToken> m_tokens;
  size_t m_pos = 0;
};

QRegularExpression PatronComo(const QString& patron, bool sinMayusculas);

// Walks the whole tree and may be repeated when the columns change: positions are looked up afresh
// each time, while the simple form of a LIKE pattern is kept.
void ResolverNodo(TNodo* n, const std::function<int(const QString&)>& columna) {
  if (!n) return;
  if (n->tipo == TNodo::Tipo::Campo) {
    n->columna = columna(n->nombre);
    if (n->columna < 0) throw Excepcion(QStringLiteral("Filtro inválido: no existe el campo %1").arg(n->nombre));
  }
  if (n->tipo == TNodo::Tipo::Como && n->b && n->b->tipo == TNodo::Tipo::Literal && !n->b->literal.isNull() && !n->preparado) {
    TPatronComo sencillo(n->b->literal.toString());
    if (sencillo.Seguro()) n->sencillo = std::move(sencillo);
    n->preparado = true;
  }
  ResolverNodo(n->a.get(), columna);
  ResolverNodo(n->b.get(), columna);
}

// The value a node stands for, by reference: every row passes here several times per filter.
const QVariant& ValorDe(const TNodo* n, const std::vector<QVariant>& valores) {
  // One shared null gives the function something to refer to when the column is unresolved or lies
  // beyond the end of the row.
  static const QVariant nulo;
  if (n->tipo == TNodo::Tipo::Campo) return n->columna >= 0 && size_t(n->columna) < valores.size() ? valores[size_t(n->columna)] : nulo;
  return n->literal;
}

QRegularExpression PatronComo(const QString& patron, bool sinMayusculas) {
  // '*' is any run of characters; '%' too, as typed by people used to SQL. '?' is one.
  QString re;
  for (QChar c : patron) {
    if (c == QLatin1Char('*') || c == QLatin1Char('%')) re += QStringLiteral(".*");
    else if (c == QLatin1Char('?')) re += QLatin1Char('.');
    else re += QRegularExpression::escape(QString(c));
  }
  // The pattern has to cover the entire text: "ab*" becomes "ab.*" and accepts "abc" but not
  // "xab". The dot option lets the wildcards cross line breaks.
  QRegularExpression expresion(QRegularExpression::anchoredPattern(re),
                               (sinMayusculas ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption) |
                                   QRegularExpression::DotMatchesEverythingOption);
  expresion.optimize();
  return expresion;
}

// fila is the row's number in the word index, or -1 to ignore the index's answers; atajos allows
// the simple pattern test. LIKE goes from the cheapest test to the dearest: index answer, simple
// pattern, regular expression.
bool EvaluarNodo(const TNodo* n, const std::vector<QVariant>& valores, bool sinMayusculas, bool atajos, int64_t fila = -1) {
  switch (n->tipo) {
    case TNodo::Tipo::Y:
      return EvaluarNodo(n->a.get(), valores, sinMayusculas, atajos, fila) &&
             EvaluarNodo(n->b.get(), valores, sinMayusculas, atajos, fila);
    case TNodo::Tipo::O:
      return EvaluarNodo(n->a.get(), valores, sinMayusculas, atajos, fila) ||
             EvaluarNodo(n->b.get(), valores, sinMayusculas, atajos, fila);
    // Negation is plain true or false, with no third state for nulls: a null x fails "x <> 5" but
    // passes "NOT (x = 5)".
    case TNodo::Tipo::No: return !EvaluarNodo(n->a.get(), valores, sinMayusculas, atajos, fila);
    case TNodo::Tipo::EsNulo: return ValorDe(n->a.get(), valores).isNull();
    case TNodo::Tipo::NoEsNulo: return !ValorDe(n->a.get(), valores).isNull();
    case TNodo::Tipo::Como: {
      // A row the word index answers for exactly needs no look at its text.
      if (fila >= 0 && sinMayusculas && n->exacto && !TIndicePalabras::Contiene(*n->dudosas, uint32_t(fila)))
        return TIndicePalabras::Contiene(*n->exacto, uint32_t(fila));
      // A text column against a plain pattern, both of safe characters, needs no expression.
      if (atajos && n->sencillo && n->a->tipo == TNodo::Tipo::Campo && n->a->columna >= 0 &&
          size_t(n->a->columna) < valores.size()) {
        const QVariant& v = valores[size_t(n->a->columna)];
        if (v.typeId() == QMetaType::QString) {
          const std::optional<bool> r = n->sencillo->Coincide(*static_cast<const QString*>(v.constData()), sinMayusculas);
          // An empty result means the simple test could not decide for this text, and the regular
          // expression below does.
          if (r) return *r;
        }
      }
      const QVariant& v = ValorDe(n->a.get(), valores);
      const QVariant& p = ValorDe(n->b.get(), valores);
      if (v.isNull() || p.isNull()) return false;
      if (n->b->tipo == TNodo::Tipo::Literal) {
        // One compiled pattern is kept per case mode, so switching the mode neither reuses the
        // wrong one nor discards the other. They are mutable because evaluation is const.
        auto& compilado = sinMayusculas ? n->patronSinMayusculas : n->patron;
        if (!compilado) compilado = PatronComo(p.toString(), sinMayusculas);
        return compilado->match(v.toString()).hasMatch();
      }
      // A pattern taken from a column can differ on each row, so it is compiled every time.
      return PatronComo(p.toString(), sinMayusculas).match(v.toString()).hasMatch();
    }
    case TNodo::Tipo::Comparar: {
      const QVariant& a = ValorDe(n->a.get(), valores);
      const QVariant& b = ValorDe(n->b.get(), valores);
      // "= NULL" and "<> NULL" ask for the null itself; any other comparison with a null fails.
      const bool contraNulo = n->b->tipo == TNodo::Tipo::Literal && n->b->literal.isNull();
      using Op = TNodo::Op;
      // Only a NULL literal on the right counts here; a null found in a column on either side
      // fails the comparison on the next line.
      if (contraNulo) return n->codigo == Op::Igual ? a.isNull() : (n->codigo == Op::Distinto ? !a.isNull() : false);
      if (a.isNull() || b.isNull()) return false;
      const int c = CompararValoresMemoria(a, b, sinMayusculas);
      switch (n->codigo) {
        case Op::Igual: return c == 0;
        case Op::Distinto: return c != 0;
        case Op::Menor: return c < 0;
        case Op::Mayor: return c > 0;
        case Op::MenorIgual: return c <= 0;
        case Op::MayorIgual: return c >= 0;
        case Op::Otro: return false;
      }
      return false;
    }
    case TNodo::Tipo::Campo:
    case TNodo::Tipo::Literal: {
      const QVariant& v = ValorDe(n, valores);
      return !v.isNull() && v.toBool();
    }
  }
  return false;
}

}  // namespace

// Parses at once, so a badly written expression raises here and no filter object comes into being;
// column names are not checked yet.
TFiltroMemoria::TFiltroMemoria(const QString& expresion) {
  if (expresion.trimmed().isEmpty()) Invalido(expresion, QStringLiteral("vacío"));
  m_raiz = TAnalizador(expresion).Todo();
}

TFiltroMemoria::~TFiltroMemoria() = default;

void TFiltroMemoria::Resolver(const std::function<int(const QString&)>& columna) { ResolverNodo(m_raiz.get(), columna); }

// Leaves out the row number, so the answers left by Candidatos play no part.
bool TFiltroMemoria::Evaluar(const std::vector<QVariant>& valores, bool sinMayusculas) const {
  return EvaluarNodo(m_raiz.get(), valores, sinMayusculas, true);
}

// The number has to come from the same index last given to Candidatos, since the stored sets are
// looked up by it. Without stored answers the result is reached as in Evaluar.
bool TFiltroMemoria::EvaluarFila(const std::vector<QVariant>& valores, bool sinMayusculas, uint32_t fila) const {
  return EvaluarNodo(m_raiz.get(), valores, sinMayusculas, true, int64_t(fila));
}

// Turns off both shortcuts, so LIKE on non-null values is decided by the regular expression alone.
bool TFiltroMemoria::EvaluarConExpresiones(const std::vector<QVariant>& valores, bool sinMayusculas) const {
  return EvaluarNodo(m_raiz.get(), valores, sinMayusculas, false);
}

namespace {

// AND narrows to what both sides allow, OR to what either allows; anything the index does not
// know (NOT, other comparisons, columns it does not cover) allows every row.
std::optional<TIndicePalabras::TConjunto> CandidatosNodo(TNodo* n, const TIndicePalabras& ix) {
  switch (n->tipo) {
    case TNodo::Tipo::Y: {
      auto a = CandidatosNodo(n->a.get(), ix);
      // Asked even when the left side gave nothing, because one known side is enough to narrow an
      // AND and the visit also stores exact answers in that branch. With {1,2,3} and {2,3,4} the
      // result is {2,3}.
      auto b = CandidatosNodo(n->b.get(), ix);
      if (a && b) TIndicePalabras::Interseccion(*a, *b);
      return a ? a : b;
    }
    case TNodo::Tipo::O: {
      auto a = CandidatosNodo(n->a.get(), ix);
      // One side that may match any row makes the whole OR unbounded, so the other side need not
      // be asked.
      if (!a) return std::nullopt;
      auto b = CandidatosNodo(n->b.get(), ix);
      if (!b) return std::nullopt;
      TIndicePalabras::Union(*a, *b);
      return a;
    }
    case TNodo::Tipo::Como: {
      if (n->a->tipo != TNodo::Tipo::Campo || n->b->tipo != TNodo::Tipo::Literal || n->b->literal.isNull()) return std::nullopt;
      const QString patron = n->b->literal.toString();
      auto r = ix.Como(n->a->columna, patron);
      if (r && TIndicePalabras::ComoExacto(patron)) {
        // The node keeps its own copy, because an enclosing AND or OR changes the returned set in
        // place.
        n->exacto = *r;
        n->dudosas = ix.Dudosas(n->a->columna);
      }
      return r;
    }
    case TNodo::Tipo::Comparar:
      // Only text literals: a number compares by value, which no word stands for.
      if (n->op == QLatin1String("=") && n->a->tipo == TNodo::Tipo::Campo && n->b->tipo == TNodo::Tipo::Literal &&
          n->b->literal.typeId() == QMetaType::QString)
        return ix.Igual(n->a->columna, n->b->literal.toString());
      return std::nullopt;
    // NOT cannot use the complement of its operand's set, which may hold rows that do not match.
    // If {1,2} are candidates and only 1 matches, the complement would lose row 2, which NOT lets
    // through.
    default: return std::nullopt;
  }
}

// Forgets the exact answers of an earlier question, also in the branches this one skips.
void OlvidarExactos(TNodo* n) {
  if (!n) return;
  n->exacto.reset();
  n->dudosas.reset();
  OlvidarExactos(n->a.get());
  OlvidarExactos(n->b.get());
}

}  // namespace

// An empty optional means the index cannot narrow the filter and every row has to be tested; an
// empty set means no row can pass. Although const, the call rewrites the answers stored in the
// nodes, and they last until the next call. Columns have to be resolved first, as the index is
// asked by column position.
std::optional<std::vector<uint64_t>> TFiltroMemoria::Candidatos(const TIndicePalabras& indice) const {
  OlvidarExactos(m_raiz.get());
  return CandidatosNodo(m_raiz.get(), indice);
}
