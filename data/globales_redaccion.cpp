// Blanking the values of secret columns in statements before they reach a log.
#include "data/globales.h"
#include "data/globales_estructuras.h"
#include "data/globales_redaccion.h"

#include <QRegularExpression>

#include <QReadWriteLock>
#include <algorithm>
#include <vector>

namespace {

QReadWriteLock g_lockSecretas;
QStringList g_secretas;
// While this is false, g_secretas is ignored and ColumnasSecretasConocidas() supplies the list. A
// fixed list that is empty therefore differs from no fixed list: it makes RedactarSQL return
// statements untouched.
bool g_secretasFijadas = false;  // a test set its own list

enum class TTipoToken { Identificador, Cadena, Numero, Simbolo };

// Positions refer to the statement that was tokenized, so tokens are only valid against that same
// unmodified text.
struct TToken {
  TTipoToken Tipo;
  int Inicio;
  int Fin;  // one past the last character
};

// Splits a statement into tokens in text order; blanks and -- comments yield none. Quoted text
// stays one token, so a comma or parenthesis inside 'a,(b' is not taken for the structure of a
// list.
std::vector<TToken> Tokenizar(const QString& sql) {
  std::vector<TToken> tokens;
  const int n = int(sql.size());
  int i = 0;
  while (i < n) {
    const QChar c = sql[i];
    if (c.isSpace()) {
      ++i;
    } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
      while (i < n && sql[i] != QLatin1Char('\n')) ++i;
    } else if (c == QLatin1Char('\'')) {
      int j = i + 1;
      while (j < n) {
        if (sql[j] == QLatin1Char('\'')) {
          // Two quotes in a row stand for one quote inside the string: 'a''b' is a single token of
          // six characters. Ending at the second quote would split the value and leave part of it
          // uncovered.
          if (j + 1 < n && sql[j + 1] == QLatin1Char('\'')) {
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        ++j;
      }
      tokens.push_back({TTipoToken::Cadena, i, std::min(j, n)});
      i = std::min(j, n);
    } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
      const QChar cierre = c == QLatin1Char('[') ? QLatin1Char(']') : c;
      int j = i + 1;
      while (j < n && sql[j] != cierre) ++j;
      // The step past the closing character keeps it in the token; when the name is never closed,
      // the limit holds Fin at the end of the text.
      j = std::min(j + 1, n);
      tokens.push_back({TTipoToken::Identificador, i, j});
      i = j;
    } else if (c.isLetter() || c == QLatin1Char('_')) {
      int j = i + 1;
      while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_') || sql[j] == QLatin1Char('$'))) ++j;
      tokens.push_back({TTipoToken::Identificador, i, j});
      i = j;
    } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit())) {
      int j = i + 1;
      // Letters are taken too, so 0x1F stays whole, and a sign only right after an e, so 1e-5 is
      // one number while 1-5 is split. A leading minus is a symbol of its own.
      while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('.') ||
                       ((sql[j] == QLatin1Char('+') || sql[j] == QLatin1Char('-')) &&
                        (sql[j - 1] == QLatin1Char('e') || sql[j - 1] == QLatin1Char('E')))))
        ++j;
      tokens.push_back({TTipoToken::Numero, i, j});
      i = j;
    } else {
      tokens.push_back({TTipoToken::Simbolo, i, i + 1});
      ++i;
    }
  }
  return tokens;
}

QString Texto(const QString& sql, const TToken& t) { return sql.mid(t.Inicio, t.Fin - t.Inicio); }

bool EsSimbolo(const QString& sql, const TToken& t, char s) {
  return t.Tipo == TTipoToken::Simbolo && sql[t.Inicio] == QLatin1Char(s);
}

// A quoted name keeps its quotes in Texto, so a column written "values" does not pass for the
// keyword.
bool EsPalabra(const QString& sql, const TToken& t, const char* palabra) {
  return t.Tipo == TTipoToken::Identificador && Texto(sql, t).compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
}

// Takes off the enclosing quotes or brackets so that "clave", [clave] and clave compare equal with
// the list of names.
QString NombreColumna(const QString& sql, const TToken& t) {
  QString nombre = Texto(sql, t);
  if (nombre.size() >= 2 && (nombre[0] == QLatin1Char('"') || nombre[0] == QLatin1Char('`') || nombre[0] == QLatin1Char('[')))
    nombre = nombre.mid(1, nombre.size() - 2);
  return nombre;
}

bool EsSecreta(const QStringList& secretas, const QString& columna) {
  return secretas.contains(columna, Qt::CaseInsensitive);
}

struct TTramo {
  int Inicio;
  int Fin;
};

// The value spans of a parenthesised list starting at token k (an opening parenthesis);
// k ends past the closing one.
std::vector<TTramo> Valores(const QString& sql, const std::vector<TToken>& tk, size_t& k) {
  std::vector<TTramo> valores;
  int profundidad = 0;
  int inicio = -1, fin = -1;
  for (; k < tk.size(); ++k) {
    const TToken& t = tk[k];
    // Only the outermost parenthesis is skipped; an inner one belongs to the value around it, and
    // commas below depth 1 do not split. For (1, f(2,3)) the spans are 1 and f(2,3).
    if (EsSimbolo(sql, t, '(')) {
      if (profundidad++ == 0) continue;
    } else if (EsSimbolo(sql, t, ')')) {
      if (--profundidad == 0) {
        if (inicio >= 0) valores.push_back({inicio, fin});
        ++k;
        return valores;
      }
    } else if (profundidad == 1 && EsSimbolo(sql, t, ',')) {
      valores.push_back({inicio, fin});
      inicio = fin = -1;
      continue;
    }
    if (inicio < 0) inicio = t.Inicio;
    fin = t.Fin;
  }
  // The tokens ran out before the closing parenthesis, as in a truncated statement: the value
  // begun last still counts.
  if (inicio >= 0) valores.push_back({inicio, fin});
  return valores;
}

}  // namespace

void EstablecerColumnasSecretas(const QStringList& columnas) {
  QWriteLocker l(&g_lockSecretas);
  g_secretas = columnas;
  g_secretasFijadas = true;
}

void RestablecerColumnasSecretas() {
  QWriteLocker l(&g_lockSecretas);
  g_secretas.clear();
  g_secretasFijadas = false;
}

// Returns a copy, so callers go through the list without holding the lock.
QStringList ColumnasSecretas() {
  QReadLocker l(&g_lockSecretas);
  return g_secretasFijadas ? g_secretas : ColumnasSecretasConocidas();
}

// Collects the spans to cover in two passes over the tokens, INSERT lists and then column = value
// pairs, and replaces them only at the end. With clave in the list, SET clave = 'x', n = 3 becomes
// SET clave = '***', n = 3.
QString RedactarSQL(const QString& sql) {
  const QStringList secretas = ColumnasSecretas();
  if (secretas.isEmpty() || sql.isEmpty()) return sql;
  // Most statements name no secret column at all: one case-insensitive scan tells, before the
  // statement is taken apart.
  bool nombraAlguna = false;
  const QString bajo = sql.toLower();
  for (const QString& c : secretas)
    if (bajo.contains(c.toLower())) {
      nombraAlguna = true;
      break;
    }
  if (!nombraAlguna) return sql;
  const std::vector<TToken> tk = Tokenizar(sql);
  std::vector<TTramo> tapar;

  // INSERT [OR REPLACE] INTO t (c1, ...) VALUES (v1, ...)[, (...)]
  for (size_t k = 0; k < tk.size(); ++k) {
    if (!EsPalabra(sql, tk[k], "INTO")) continue;
    size_t j = k + 1;
    if (j < tk.size()) ++j;                      // the table name
    if (j + 1 < tk.size() && EsSimbolo(sql, tk[j], '.')) j += 2;  // schema.table
    if (j >= tk.size() || !EsSimbolo(sql, tk[j], '(')) continue;
    std::vector<QString> columnas;
    size_t m = j;
    for (const TTramo& c : Valores(sql, tk, m)) columnas.push_back(NombreColumna(sql, TToken{TTipoToken::Identificador, c.Inicio, c.Fin}));
    if (m >= tk.size() || !EsPalabra(sql, tk[m], "VALUES")) continue;
    ++m;
    while (m < tk.size() && EsSimbolo(sql, tk[m], '(')) {
      const std::vector<TTramo> valores = Valores(sql, tk, m);
      // Columns and values pair by position: for (id, clave) VALUES (1,'x'),(2,'y') the second
      // span of both rows is covered. Checking both sizes keeps lists of unequal length within
      // bounds.
      for (size_t v = 0; v < valores.size() && v < columnas.size(); ++v)
        if (EsSecreta(secretas, columnas[v])) tapar.push_back(valores[v]);
      if (m < tk.size() && EsSimbolo(sql, tk[m], ',')) ++m;
    }
    k = m;
  }

  // column = value, anywhere (SET lists, WHERE conditions).
  for (size_t k = 0; k + 2 < tk.size(); ++k) {
    if (tk[k].Tipo != TTipoToken::Identificador || !EsSimbolo(sql, tk[k + 1], '=')) continue;
    if (!EsSecreta(secretas, NombreColumna(sql, tk[k]))) continue;
    size_t v = k + 2;
    int inicio = tk[v].Inicio;
    // The span starts at the minus sign, so -5 is covered whole, although the sign and the number
    // are separate tokens.
    if (EsSimbolo(sql, tk[v], '-') && v + 1 < tk.size()) ++v;
    if (tk[v].Tipo == TTipoToken::Simbolo) continue;
    tapar.push_back({inicio, tk[v].Fin});
  }

  if (tapar.empty()) return sql;
  // Replacing from the end backwards keeps the earlier offsets valid, since '***' rarely has the
  // length of the value it replaces.
  std::sort(tapar.begin(), tapar.end(), [](const TTramo& a, const TTramo& b) { return a.Inicio > b.Inicio; });
  QString resultado = sql;
  int limite = int(sql.size()) + 1;
  for (const TTramo& t : tapar) {
    if (t.Fin > limite) continue;  // overlapping span already blanked
    resultado.replace(t.Inicio, t.Fin - t.Inicio, QStringLiteral("'***'"));
    limite = t.Inicio;
  }
  return resultado;
}

// Covers parameter values in the query part of a path: x?token=abc&id=3 becomes x?token=***&id=3.
// A path without ? comes back as it is.
QString RutaParaLog(const QString& ruta) {
  const qsizetype signo = ruta.indexOf(QLatin1Char('?'));
  if (signo < 0) return ruta;
  // The pattern is not anchored, so names that merely contain one of the words, such as
  // access_token, match as well.
  static const QRegularExpression secreto(QStringLiteral("token|pass|clave|key|secret|auth|hash|firma|sign|codigo"),
                                          QRegularExpression::CaseInsensitiveOption);
  QStringList partes = ruta.mid(signo + 1).split(QLatin1Char('&'));
  for (QString& parte : partes) {
    const qsizetype igual = parte.indexOf(QLatin1Char('='));
    // Only the name before the first = is tested; everything after that sign is replaced, further
    // = signs included.
    if (igual >= 0 && secreto.match(parte.left(igual)).hasMatch()) parte = parte.left(igual + 1) + QStringLiteral("***");
  }
  return ruta.left(signo + 1) + partes.join(QLatin1Char('&'));
}
