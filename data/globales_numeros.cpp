// Number and amount texts: the display forms (company decimals, regional separators), the forms
// for SQL and JSON (a point, always), typed numbers, and the rounding rules.
#include "data/globales.h"

#include <QLocale>
#include <QReadWriteLock>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

int iCantidadDecimales = 2;

// --- Regional separators ------------------------------------------------------------------------

namespace {

QReadWriteLock g_lockSeparadores;
std::optional<TSeparadoresRegionales> g_separadoresFijos;

// The first character of a date or time format that is not part of a field or a quoted text.
QChar SeparadorDeFormato(const QString& formato, QChar porDefecto) {
  for (const QChar c : formato) {
    if (c.isLetter() || c.isSpace() || c == QLatin1Char('\'')) continue;
    return c;
  }
  return porDefecto;
}

TSeparadoresRegionales LeerSeparadoresDelSistema() {
  const QLocale local = QLocale::system();
  TSeparadoresRegionales s;
  const QString decimal = local.decimalPoint();
  s.Decimal = decimal.isEmpty() ? QLatin1Char('.') : decimal.at(0);
  const QString miles = local.groupSeparator();
  s.Miles = miles.isEmpty() ? QChar() : miles.at(0);
  s.Fecha = SeparadorDeFormato(local.dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
  s.Hora = SeparadorDeFormato(local.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
  return s;
}

// The system locale does not change during a run; it is read once.
const TSeparadoresRegionales& SeparadoresDelSistema() {
  static const TSeparadoresRegionales s = LeerSeparadoresDelSistema();
  return s;
}

}  // namespace

TSeparadoresRegionales SeparadoresRegionales() {
  {
    QReadLocker l(&g_lockSeparadores);
    if (g_separadoresFijos) return *g_separadoresFijos;
  }
  return SeparadoresDelSistema();
}

void EstablecerSeparadoresRegionales(const TSeparadoresRegionales& separadores) {
  QWriteLocker l(&g_lockSeparadores);
  g_separadoresFijos = separadores;
}

void RestablecerSeparadoresRegionales() {
  QWriteLocker l(&g_lockSeparadores);
  g_separadoresFijos.reset();
}

QChar SeparadorDecimal() { return SeparadoresRegionales().Decimal; }
QChar SeparadorMiles() { return SeparadoresRegionales().Miles; }
QChar SeparadorFecha() { return SeparadoresRegionales().Fecha; }
QChar SeparadorHora() { return SeparadoresRegionales().Hora; }

QChar SeparadorAgrupamiento() {
  const TSeparadoresRegionales s = SeparadoresRegionales();
  if (!s.Miles.isNull() && s.Miles != s.Decimal) return s.Miles;
  return s.Decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
}

// --- Shared pieces ------------------------------------------------------------------------------

namespace {

// A double's decimal digits rounded to N decimals, a half away from zero. The rounding works on
// the shortest decimal text that reads back as the same double, so 1.005 rounds as the 1.005 the
// operator typed and not as the binary value just below it.
struct TDecimal {
  bool Negativo = false;
  std::string Entero;    // at least one digit
  std::string Fraccion;  // exactly N digits
  const char* Especial = nullptr;  // "NAN", "INF" or "-INF" for a value that is not finite
};

void IncrementarDigitos(std::string& digitos, bool& acarreo) {
  for (auto i = digitos.size(); acarreo && i-- > 0;) {
    if (digitos[i] == '9') {
      digitos[i] = '0';
    } else {
      ++digitos[i];
      acarreo = false;
    }
  }
}

TDecimal Descomponer(double valor, int decimales) {
  TDecimal d;
  if (std::isnan(valor)) {
    d.Especial = "NAN";
    return d;
  }
  if (std::isinf(valor)) {
    d.Especial = valor < 0 ? "-INF" : "INF";
    return d;
  }
  decimales = std::clamp(decimales, 0, 30);
  char buffer[1200];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(valor), std::chars_format::fixed);
  const std::string texto(buffer, r.ptr);
  const auto punto = texto.find('.');
  d.Entero = texto.substr(0, punto);
  d.Fraccion = punto == std::string::npos ? std::string() : texto.substr(punto + 1);
  if (d.Fraccion.size() > size_t(decimales)) {
    bool acarreo = d.Fraccion[size_t(decimales)] >= '5';
    d.Fraccion.resize(size_t(decimales));
    IncrementarDigitos(d.Fraccion, acarreo);
    IncrementarDigitos(d.Entero, acarreo);
    if (acarreo) d.Entero.insert(d.Entero.begin(), '1');
  } else {
    d.Fraccion.append(size_t(decimales) - d.Fraccion.size(), '0');
  }
  // A value that rounds to zero is written without a sign.
  const bool cero = d.Entero.find_first_not_of('0') == std::string::npos &&
                    d.Fraccion.find_first_not_of('0') == std::string::npos;
  d.Negativo = valor < 0 && !cero;
  return d;
}

// The integer digits with the separator before every group of three counted from the right.
QString Agrupar(const QString& digitos, QChar separador) {
  QString r;
  const qsizetype n = digitos.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) r += separador;
    r += digitos.at(i);
  }
  return r;
}

// A double with N decimals, the given decimal separator and, when one is given, grouping.
QString FormatearDouble(double valor, int decimales, QChar decimal, QChar agrupamiento) {
  const TDecimal d = Descomponer(valor, decimales);
  if (d.Especial) return QString::fromLatin1(d.Especial);
  const QString entero = QString::fromLatin1(d.Entero.c_str());
  QString r = d.Negativo ? QStringLiteral("-") : QString();
  r += agrupamiento.isNull() ? entero : Agrupar(entero, agrupamiento);
  if (!d.Fraccion.empty()) r += decimal + QString::fromLatin1(d.Fraccion.c_str());
  return r;
}

int DecimalesEmpresa() { return iCantidadDecimales < 1 ? 0 : iCantidadDecimales; }

QString MascaraConDecimales(const QString& entero, int decimales) {
  return decimales < 1 ? entero : entero + QLatin1Char('.') + QString(decimales, QLatin1Char('0'));
}

// Reads a number written with the given decimal separator: optional blanks around it, optional
// sign, digits, the separator, digits, an optional exponent. Nothing else; false otherwise.
bool LeerFlotante(const QString& texto, QChar decimal, double& resultado) {
  const QString t = texto.trimmed();
  std::string ascii;
  ascii.reserve(size_t(t.size()));
  for (const QChar c : t) {
    if (c == decimal) {
      ascii += '.';
    } else if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('+') ||
               c == QLatin1Char('e') || c == QLatin1Char('E')) {
      ascii += char(c.unicode());
    } else {
      return false;
    }
  }
  // from_chars takes no '+': one leading '+' is skipped, and it may not be followed by a sign.
  size_t inicio = 0;
  if (!ascii.empty() && ascii[0] == '+') inicio = 1;
  if (inicio >= ascii.size()) return false;
  if (inicio == 1 && (ascii[1] == '+' || ascii[1] == '-')) return false;
  double v = 0;
  const char* fin = ascii.data() + ascii.size();
  const auto r = std::from_chars(ascii.data() + inicio, fin, v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != fin || !std::isfinite(v)) return false;
  resultado = v;
  return true;
}

[[noreturn]] void NoEsNumero(const QString& texto) {
  throw Excepcion(QLatin1Char('\'') + texto + QStringLiteral("' no es un número válido"));
}

}  // namespace

// --- Numbers -------------------------------------------------------------------------------------

QString FormatoImporte() { return MascaraConDecimales(QStringLiteral("#,##0"), DecimalesEmpresa()); }

QString FormatoDecimal() { return MascaraConDecimales(QStringLiteral("0"), DecimalesEmpresa()); }

QString FormatearImporte(double valor) {
  return FormatearDouble(valor, DecimalesEmpresa(), SeparadorDecimal(), SeparadorAgrupamiento());
}

QString FormatearImporteConMiles(double valor) {
  const QChar decimal = SeparadorDecimal();
  const QString plano = FormatearDouble(valor, DecimalesEmpresa(), decimal, QChar());
  const qsizetype corte = plano.indexOf(decimal);
  QString entero = corte < 0 ? plano : plano.left(corte);
  const QString fraccion = corte < 0 ? QString() : plano.mid(corte);
  const bool menos = entero.startsWith(QLatin1Char('-'));
  if (menos) entero.remove(0, 1);
  if (entero.size() >= 4) entero = Agrupar(entero, SeparadorAgrupamiento());
  return (menos ? QStringLiteral("-") : QString()) + entero + fraccion;
}

QString FormatearCurrency(Currency valor) { return CurrencyATextoConMiles(iCantidadDecimales, valor); }

QString FormatearNumeroSQL(double valor) { return FormatearDouble(valor, 4, QLatin1Char('.'), QChar()); }

QString FormatearNumeroSQL2(double valor) { return FormatearDouble(valor, 2, QLatin1Char('.'), QChar()); }

double ExtraerNumero(const QString& texto) {
  const QString t = texto.trimmed();
  bool negativo = false;
  bool conPunto = false;
  bool conDigito = false;
  std::string limpio;
  for (qsizetype i = 0; i < t.size(); ++i) {
    const char16_t c = t.at(i).unicode();
    if (c == u'-' && i == 0) {
      negativo = true;
    } else if (c == u'.' && !conPunto) {
      conPunto = true;
      limpio += '.';
    } else if (c >= u'0' && c <= u'9') {
      conDigito = true;
      limpio += char(c);
    }
  }
  if (!conDigito) return -1;
  double v = 0;
  const char* fin = limpio.data() + limpio.size();
  const auto r = std::from_chars(limpio.data(), fin, v, std::chars_format::fixed);
  if (r.ec != std::errc() || r.ptr != fin || !std::isfinite(v)) NoEsNumero(texto);
  return negativo ? -v : v;
}

QString NormalizarSeparadorDecimal(const QString& texto) {
  const QChar decimal = SeparadorDecimal();
  if (decimal == QLatin1Char('.') || texto.contains(decimal)) return texto;
  QString r = texto;
  r.replace(QLatin1Char('.'), decimal);
  return r;
}

double TextoAFloatDef(const QString& texto, double defecto) {
  QString t = texto;
  t.remove(SeparadorAgrupamiento());
  double v = 0;
  return LeerFlotante(t, SeparadorDecimal(), v) ? v : defecto;
}

double TextoPuntoAFloat(const QString& texto) {
  const QChar decimal = SeparadorDecimal();
  QString t = texto;
  t.replace(QLatin1Char('.'), decimal);
  double v = 0;
  if (!LeerFlotante(t, decimal, v)) NoEsNumero(texto);
  return v;
}

QString SoloDigitos(const QString& texto) {
  QString r;
  for (const QChar c : texto)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) r += c;
  return r;
}

double RedondearA4Decimales(double valor) { return double(RedondearDecimales(4, valor)); }

long double RedondearNDecimales(int decimales, long double valor) {
  const long double p = std::pow(10.0L, decimales);
  const long double v = valor * p;
  const long double entero = std::trunc(v);
  return (entero + std::trunc((v - entero) * 2)) / p;
}

double RedondearAMultiplo(double valor, double paso) {
  if (paso == 0 || !std::isfinite(paso)) return valor;
  return std::nearbyint(valor / paso) * paso;
}

QString FormatearMonto(double valor) {
  return FormatearDouble(valor, 2, SeparadorDecimal(), SeparadorAgrupamiento());
}

double TextoSinMilesAFloatDef(const QString& texto, double defecto) {
  QString t = texto;
  const QChar miles = SeparadorMiles();
  if (!miles.isNull()) t.remove(miles);
  double v = 0;
  return LeerFlotante(t, SeparadorDecimal(), v) ? v : defecto;
}

// --- Money ---------------------------------------------------------------------------------------

long double RedondearDecimales(int decimales, long double valor) {
  // A negative count would make the factor round to 0; such a value is left as it is.
  if (decimales < 0) return valor;
  const long double p = std::round(std::pow(10.0L, decimales));
  const long double y = valor * p;
  return (y >= 0 ? std::trunc(y + 0.5L) : std::trunc(y - 0.5L)) / p;
}

Currency RedondearCurrencyDecimales(int decimales, Currency valor) {
  static const int64_t kPasos[] = {10000, 1000, 100, 10};
  if (decimales < 0 || decimales > 3) return valor;
  const int64_t paso = kPasos[decimales];
  const bool negativo = valor.Bruto() < 0;
  // In 128 bits, so the extremes of the range do not overflow before the range check.
  __int128 a = valor.Bruto();
  if (negativo) a = -a;
  a = ((a + paso / 2) / paso) * paso;
  if (negativo) a = -a;
  if (a > std::numeric_limits<int64_t>::max() || a < std::numeric_limits<int64_t>::min())
    throw Excepcion(QStringLiteral("Importe fuera de rango"));
  return Currency::DesdeBruto(int64_t(a));
}

namespace {

// The parts of a currency amount rounded to N decimals (a half away from zero). More than four
// decimals write the exact value padded with zeros.
struct TPartesCurrency {
  bool Negativo = false;
  QString Entero;
  QString Fraccion;
};

TPartesCurrency PartesCurrency(int decimales, Currency valor) {
  static const int64_t kPotencias[] = {1, 10, 100, 1000, 10000};
  const int n = std::clamp(decimales, 0, 4);
  unsigned __int128 a = valor.Bruto() < 0 ? -(__int128)valor.Bruto() : valor.Bruto();
  const int64_t d = kPotencias[4 - n];
  a = (a + d / 2) / d;
  const int64_t p = kPotencias[n];
  TPartesCurrency r;
  r.Entero = QString::number(uint64_t(a / p));
  const uint64_t fraccion = uint64_t(a % p);
  r.Fraccion = n == 0 ? QStringLiteral("0") : QString::number(fraccion).rightJustified(n, QLatin1Char('0'));
  if (decimales > 4) r.Fraccion += QString(decimales - 4, QLatin1Char('0'));
  // An amount that rounds to zero is written without a sign ("0,00", not "-0,00").
  r.Negativo = valor.Bruto() < 0 && a != 0;
  return r;
}

}  // namespace

QString CurrencyATexto(int decimales, Currency valor) {
  const TPartesCurrency p = PartesCurrency(decimales, valor);
  return (p.Negativo ? QStringLiteral("-") : QString()) + p.Entero + SeparadorDecimal() + p.Fraccion;
}

QString CurrencyATextoConMiles(int decimales, Currency valor) {
  const TPartesCurrency p = PartesCurrency(decimales, valor);
  return (p.Negativo ? QStringLiteral("-") : QString()) + Agrupar(p.Entero, SeparadorAgrupamiento()) +
         SeparadorDecimal() + p.Fraccion;
}

Currency TextoACurrency(const QString& texto, Currency defecto) {
  try {
    if (texto.isEmpty()) return defecto;
    const QChar decimalLocal = SeparadorDecimal();
    auto esSeparador = [&](QChar c) {
      return c == QLatin1Char('.') || c == QLatin1Char(',') || c == decimalLocal;
    };
    // The clean text: digits and separators in order; '-' anywhere makes the amount negative.
    bool negativo = false;
    QString limpio;
    for (const QChar c : texto) {
      if (c == QLatin1Char('-')) {
        negativo = true;
      } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
        limpio += c;
      } else if (esSeparador(c)) {
        limpio += c;
      }
    }
    if (SoloDigitos(limpio).isEmpty()) return defecto;
    // The decimal point is the last separator, unless that character appears more than once
    // ("1.234.567"): then every separator groups thousands. The others are dropped.
    qsizetype posDecimal = -1;
    for (qsizetype i = limpio.size(); i-- > 0;) {
      if (esSeparador(limpio.at(i))) {
        if (limpio.count(limpio.at(i)) == 1) posDecimal = i;
        break;
      }
    }
    QString entero = SoloDigitos(posDecimal < 0 ? limpio : limpio.left(posDecimal));
    QString fraccion = posDecimal < 0 ? QString() : SoloDigitos(limpio.mid(posDecimal + 1));
    fraccion = fraccion.leftJustified(4, QLatin1Char('0'), true);
    if (entero.isEmpty()) entero = QStringLiteral("0");
    // Leading zeros do not count towards the range.
    while (entero.size() > 1 && entero.at(0) == QLatin1Char('0')) entero.remove(0, 1);
    if (entero.size() > 18) return defecto;
    bool ok1 = false, ok2 = false;
    const qint64 e = entero.toLongLong(&ok1);
    const qint64 f = fraccion.toLongLong(&ok2);
    if (!ok1 || !ok2) return defecto;
    __int128 bruto = __int128(e) * Currency::kEscala + f;
    if (negativo) bruto = -bruto;
    if (bruto > std::numeric_limits<int64_t>::max() || bruto < std::numeric_limits<int64_t>::min()) return defecto;
    return Currency::DesdeBruto(int64_t(bruto));
  } catch (...) {
    return defecto;
  }
}

QString AgregarSimboloMoneda(const QString& Importe) {
  if (sSimboloMoneda == QStringLiteral("€")) return Importe + QLatin1Char(' ') + sSimboloMoneda;
  return sSimboloMoneda + Importe;
}
