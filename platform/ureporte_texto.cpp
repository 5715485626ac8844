// Memo texts of the report engine: placeholders, number masks and visibility conditions.

#include "platform/dataset.h"
#include "platform/ureporte_interno.h"

#include <QRegularExpression>
#include <cmath>

// With ',' as Decimal and '.' as Miles, 1234.5 under "#,##0.00" gives two decimals, one minimum
// integer digit and grouping, hence "1.234,50". Characters of the mask other than '0', '#', ','
// and the first '.' have no effect and are not printed.
QString FormatearConMascara(double Valor, const QString& Mascara, QChar Decimal, QChar Miles) {
  const int punto = Mascara.indexOf(QLatin1Char('.'));
  const QString entera = punto >= 0 ? Mascara.left(punto) : Mascara;
  const QString fraccion = punto >= 0 ? Mascara.mid(punto + 1) : QString();
  if (!Mascara.contains(QLatin1Char('0')) && !Mascara.contains(QLatin1Char('#')))
    return QString::number(Valor, 'f', 2).replace(QLatin1Char('.'), Decimal);
  // In the fraction '#' counts the same as '0', so trailing zeros stay: 2.5 under "0.##" gives two
  // decimals.
  const int decimales = int(fraccion.count(QLatin1Char('0')) + fraccion.count(QLatin1Char('#')));
  const int minimoEntero = int(entera.count(QLatin1Char('0')));
  const bool agrupar = entera.contains(QLatin1Char(','));
  // Half away from zero, as the program rounds amounts for the operator.
  const double escala = std::pow(10.0, decimales);
  // The small addend lifts products that binary arithmetic leaves just under a half: 1.005 * 100
  // is 100.49999999999999, which would round to 100, and with it becomes 101, so 1.01. Working on
  // the absolute value makes negatives round the same way.
  const double redondeado = std::round(std::fabs(Valor) * escala + 1e-9) / escala;
  QString texto = QString::number(redondeado, 'f', decimales);
  QString ent = texto.section(QLatin1Char('.'), 0, 0);
  const QString frac = texto.section(QLatin1Char('.'), 1);
  while (ent.size() < minimoEntero) ent.prepend(QLatin1Char('0'));
  // A mask with no '0' before the point drops a lone zero: 0.5 under "#.00" prints as the
  // separator and "50".
  if (ent == QLatin1String("0") && minimoEntero == 0) ent.clear();
  if (agrupar && !Miles.isNull()) {
    // Going from right to left keeps the remaining positions valid: 1234567 takes a separator at 4
    // and then at 1.
    for (int i = int(ent.size()) - 3; i > 0; i -= 3) ent.insert(i, Miles);
  }
  QString r = ent;
  if (decimales > 0) r += Decimal + frac;
  if (r.isEmpty()) r = QStringLiteral("0");
  // The sign depends on the rounded value, so -0.001 with two decimals prints without a minus.
  const bool cero = redondeado == 0.0;
  return (Valor < 0 && !cero) ? QStringLiteral("-") + r : r;
}

namespace {

// The inside of a match can hold no bracket, so in "[a [b.c]" just "[b.c]" matches, and "[]" does
// not match at all.
const QRegularExpression& Marcador() {
  static const QRegularExpression re(QStringLiteral("\\[([^\\[\\]]+)\\]"));
  return re;
}

// A column's value as text: numbers without trailing noise, dates as stored.
QString TextoValor(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return QString();
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
      // 2.5 is written "2.500000" and trimmed to "2.5"; 100 ends as "100", since trimming stops
      // once the point is gone. The point stays '.', whatever the context's separator.
      QString t = QString::number(v.toDouble(), 'f', 6);
      while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.')))) t.chop(1);
      return t;
    }
    default:
      return v.toString();
  }
}

// Null counts as a valid 0. Text that cannot be read gives 0 with ok false; SUMA does not ask for
// ok, so such cells add nothing to a total.
double NumeroValor(const QVariant& v, bool* ok = nullptr) {
  if (!v.isValid() || v.isNull()) {
    if (ok) *ok = true;
    return 0;
  }
  bool b = false;
  double n = v.toString().trimmed().toDouble(&b);
  if (!b) n = v.toDouble(&b);
  if (ok) *ok = b;
  return b ? n : 0;
}

// The name is lowered before the lookup, so the keys of Fuentes must be in lower case.
TDataSet* BuscarFuente(const TContextoTexto& c, const QString& nombre) {
  if (!c.Fuentes) return nullptr;
  return c.Fuentes->value(nombre.trimmed().toLower(), nullptr);
}

// The raw value of a placeholder's inside ("fuente.columna", "SUMA(fuente.columna)",
// "FechaHoraImpresion"), and whether it is numeric.
QVariant ValorMarcador(const QString& dentro, const TContextoTexto& c, bool& conocido) {
  // Turned false just for text that is no placeholder, which ResolverTexto then leaves as written.
  // A missing source or column keeps it true and gives an empty value.
  conocido = true;
  const QString s = dentro.trimmed();
  static const QLatin1String kFechaHora("FechaHoraImpresion");
  if (s.startsWith(kFechaHora, Qt::CaseInsensitive)) {
    // Anything after the first colon is a Qt date-time mask, itself free to hold colons.
    const QString resto = s.mid(kFechaHora.size());
    if (resto.isEmpty()) return c.Impresion.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (resto.startsWith(QLatin1Char(':')) && !resto.mid(1).trimmed().isEmpty())
      return c.Impresion.toString(resto.mid(1).trimmed());
  }
  static const QRegularExpression suma(QStringLiteral("^SUMA\\(\\s*([^.()]+)\\.([^()]+?)\\s*\\)$"),
                                       QRegularExpression::CaseInsensitiveOption);
  if (const auto m = suma.match(s); m.hasMatch()) {
    TDataSet* ds = BuscarFuente(c, m.captured(1));
    // A sum that cannot be made is 0, which a mask can still format, whereas a plain column in the
    // same case gives an empty value.
    if (!ds || !ds->Active()) return 0.0;
    const int campo = ds->IndiceCampo(m.captured(2).trimmed());
    if (campo < 0) return 0.0;
    double total = 0;
    for (int f = 0; f < ds->RecordCount(); ++f) total += NumeroValor(ds->ValorEnFila(f, campo));
    return total;
  }
  const int punto = int(s.indexOf(QLatin1Char('.')));
  if (punto <= 0) {
    conocido = false;
    return QVariant();
  }
  const QString fuente = s.left(punto).trimmed();
  TDataSet* ds = BuscarFuente(c, fuente);
  if (!ds || !ds->Active() || ds->RecordCount() == 0) return QVariant();
  const int campo = ds->IndiceCampo(s.mid(punto + 1).trimmed());
  if (campo < 0) return QVariant();
  // For the master source the row comes from the context and not from the dataset's current row.
  // FuenteMaestra is compared as it stands, so it must be in lower case.
  if (!c.FuenteMaestra.isEmpty() && fuente.toLower() == c.FuenteMaestra && c.FilaMaestra >= 0)
    return ds->ValorEnFila(c.FilaMaestra, campo);
  if (ds->RecNo() < 0) return QVariant();
  return ds->Valor(campo);
}

// A placeholder's text with its mask ("fuente.columna:#,##0.00").
QString TextoMarcador(const QString& dentro, const TContextoTexto& c, bool& conocido) {
  QString cuerpo = dentro;
  QString mascara;
  const int dosPuntos = int(dentro.lastIndexOf(QLatin1Char(':')));
  // The clock's own text holds colons; a mask follows only a column or a sum.
  if (dosPuntos > 0 && !dentro.trimmed().startsWith(QLatin1String("FechaHora"), Qt::CaseInsensitive)) {
    cuerpo = dentro.left(dosPuntos);
    mascara = dentro.mid(dosPuntos + 1).trimmed();
  }
  const QVariant v = ValorMarcador(cuerpo, c, conocido);
  if (!conocido) return QString();
  if (mascara.isEmpty()) return TextoValor(v);
  // Must come before NumeroValor, which would turn a null into 0 and print it through the mask
  // instead of leaving a blank.
  if (!v.isValid() || v.isNull()) return QString();
  bool ok = false;
  const double n = NumeroValor(v, &ok);
  if (!ok) return TextoValor(v);
  return FormatearConMascara(n, mascara, c.Decimal, c.Miles);
}

}  // namespace

// Copies the stretches between matches and puts each value in its place. Values are not scanned
// again, so a bracket inside a data field prints as it is.
QString ResolverTexto(const QString& Texto, const TContextoTexto& Contexto) {
  if (!Texto.contains(QLatin1Char('['))) return Texto;
  QString r;
  qsizetype desde = 0;
  auto it = Marcador().globalMatch(Texto);
  while (it.hasNext()) {
    const auto m = it.next();
    bool conocido = false;
    const QString valor = TextoMarcador(m.captured(1), Contexto, conocido);
    r += Texto.mid(desde, m.capturedStart() - desde);
    // A bracketed text that is no placeholder stays as written.
    r += conocido ? valor : m.captured(0);
    desde = m.capturedEnd();
  }
  r += Texto.mid(desde);
  return r;
}

// An empty condition holds, and one that does not fit the form placeholder, operator, literal does
// not.
bool EvaluarCondicion(const QString& Condicion, const TContextoTexto& Contexto) {
  const QString c = Condicion.trimmed();
  if (c.isEmpty()) return true;
  // The two-character operators come first in the alternation; otherwise "<>" would match as "<"
  // and leave ">" in the right side.
  static const QRegularExpression re(QStringLiteral("^(\\[[^\\]]+\\])\\s*(<>|>=|<=|=|>|<)\\s*(.*)$"));
  const auto m = re.match(c);
  if (!m.hasMatch()) return false;
  const QString izquierda = ResolverTexto(m.captured(1), Contexto).trimmed();
  const QString op = m.captured(2);
  const QString derecha = m.captured(3).trimmed();
  bool derNum = false;
  const double d = derecha.toDouble(&derNum);
  // The right side decides the kind of comparison. Against a number an empty left side counts as
  // 0, so "[v.x] = 0" holds for a null column.
  if (derNum) {
    bool izqNum = false;
    double i = izquierda.isEmpty() ? 0 : izquierda.toDouble(&izqNum);
    if (!izquierda.isEmpty() && !izqNum) {
      // A masked value in the regional separators reads back through them.
      QString t = izquierda;
      t.remove(Contexto.Miles).replace(Contexto.Decimal, QLatin1Char('.'));
      i = t.toDouble(&izqNum);
      if (!izqNum) return false;
    }
    if (op == QLatin1String("=")) return i == d;
    if (op == QLatin1String("<>")) return i != d;
    if (op == QLatin1String(">")) return i > d;
    if (op == QLatin1String("<")) return i < d;
    if (op == QLatin1String(">=")) return i >= d;
    return i <= d;
  }
  // Text is compared with a list: "[v.tipo] = A|B" holds for either one, case sensitive, and "<>"
  // holds when none matches. An empty right side matches an empty value. The order operators are
  // false for text.
  const QStringList lista = derecha.split(QLatin1Char('|'));
  bool enLista = false;
  for (const QString& t : lista) enLista = enLista || t.trimmed() == izquierda;
  if (op == QLatin1String("=")) return enLista;
  if (op == QLatin1String("<>")) return !enLista;
  return false;
}
