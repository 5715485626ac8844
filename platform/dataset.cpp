/*
 * Turns declared column types into field kinds, converts field values between variants, text,
 * numbers and booleans, and keeps the row cursor that datasets inherit. A TCampo holds no value: a
 * read goes through its dataset to the current row, so the same handle gives another value after a
 * move. The navigation methods share m_fila, m_eof and m_bof; they call AntesDeNavegar before they
 * read the row count and DespuesDeNavegar once the position is settled. Implementations supply
 * rows and columns, and writing raises unless they override it.
 */
#include "platform/dataset.h"

#include "platform/excepcion.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>

// The first match wins, so longer names are tested before their own beginnings: with "INT" first,
// "INT64" would become Entero, and with "DATE" first, "DATETIME" would become Fecha. "varchar(50)"
// gives Texto with Tamano 50, and "text" gives Memo with 0. Requerido stays false, as the declared
// type says nothing of it.
TDefCampo DefCampoDesdeTipoDeclarado(const QString& nombre, const QString& tipoDeclarado) {
  TDefCampo def;
  def.Nombre = nombre;
  def.TipoDeclarado = tipoDeclarado;
  const QString t = tipoDeclarado.trimmed().toUpper();
  // Takes the first number after a parenthesis, so "DECIMAL(10,2)" yields 10, but only the text
  // branch stores it.
  static const QRegularExpression reTamano(QStringLiteral("\\(\\s*(\\d+)"));
  const auto m = reTamano.match(t);
  const int tamano = m.hasMatch() ? m.captured(1).toInt() : 0;
  auto empieza = [&t](const char* p) { return t.startsWith(QLatin1String(p)); };

  if (t.isEmpty()) {
    def.Tipo = TTipoCampo::Desconocido;
  } else if (empieza("BIGINT") || empieza("INT64") || empieza("LARGEINT")) {
    def.Tipo = TTipoCampo::EnteroLargo;
  } else if (empieza("INT") || empieza("SMALLINT") || empieza("TINYINT") || empieza("MEDIUMINT")) {
    def.Tipo = TTipoCampo::Entero;
  } else if (empieza("BOOL")) {
    def.Tipo = TTipoCampo::Booleano;
  } else if (empieza("CURRENCY") || empieza("MONEY")) {
    def.Tipo = TTipoCampo::Moneda;
  } else if (empieza("REAL") || empieza("FLOAT") || empieza("DOUBLE") || empieza("NUMERIC") ||
             empieza("DECIMAL")) {
    def.Tipo = TTipoCampo::Flotante;
  } else if (empieza("DATETIME") || empieza("TIMESTAMP")) {
    def.Tipo = TTipoCampo::FechaHora;
  } else if (empieza("DATE")) {
    def.Tipo = TTipoCampo::Fecha;
  } else if (empieza("TIME")) {
    def.Tipo = TTipoCampo::Hora;
  } else if (empieza("BLOB")) {
    def.Tipo = TTipoCampo::Blob;
  } else if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) ||
             t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("STRING"))) {
    def.Tipo = tamano > 0 ? TTipoCampo::Texto : TTipoCampo::Memo;
    def.Tamano = tamano;
  } else {
    def.Tipo = TTipoCampo::Desconocido;
  }
  return def;
}

// --- TCampo ---------------------------------------------------------------------------------

QString TCampo::FieldName() const { return m_ds->DefCampo(m_indice).Nombre; }
TTipoCampo TCampo::DataType() const { return m_ds->DefCampo(m_indice).Tipo; }
int TCampo::Size() const { return m_ds->DefCampo(m_indice).Tamano; }
bool TCampo::Required() const { return m_ds->DefCampo(m_indice).Requerido; }
QString TCampo::TipoDeclarado() const { return m_ds->DefCampo(m_indice).TipoDeclarado; }
bool TCampo::IsNull() const { return m_ds->Valor(m_indice).isNull(); }
QVariant TCampo::AsVariant() const { return m_ds->Valor(m_indice); }
void TCampo::SetValue(const QVariant& v) { m_ds->EstablecerValor(m_indice, v); }

namespace {

QString TextoDeDouble(double d) {
  // Without a format, to_chars writes the shortest text that reads back as the same double,
  // whatever the locale, which fits well within 64 characters.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return QString::fromLatin1(buf, int(r.ptr - buf));
}

// The whole trimmed text must be a number: "12.5" passes, while "12,5" stops at the comma and is
// refused. In that case valor has already been written, so use it only when the result is true.
bool DoubleDeTexto(const QString& texto, double& valor) {
  const QByteArray b = texto.trimmed().toLatin1();
  if (b.isEmpty()) return false;
  const char* ini = b.constData();
  // from_chars accepts a minus sign but no plus, so "+3.5" would be refused without this step.
  if (*ini == '+') ++ini;
  auto r = std::from_chars(ini, b.constData() + b.size(), valor);
  return r.ec == std::errc() && r.ptr == b.constData() + b.size();
}

}  // namespace

QString TCampo::AsString() const { return TextoDeValorCampo(AsVariant()); }

QString TextoDeValorCampo(const QVariant& v) {
  if (v.isNull()) return QString();
  switch (v.typeId()) {
    case QMetaType::Double: return TextoDeDouble(v.toDouble());
    case QMetaType::QByteArray: return QString::fromUtf8(v.toByteArray());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    default: return v.toString();
  }
}

qint64 TCampo::AsInteger() const {
  const QVariant v = AsVariant();
  if (v.isNull()) return 0;
  switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return v.toLongLong();
    case QMetaType::Double: {
      const double d = v.toDouble();
      // Casting NaN, an infinity or a double beyond the range of qint64 is undefined behaviour.
      // The limit lies a little under 2^63 (about 9.223e18), so values close to the edge are
      // refused too.
      if (!std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18)
        throw Excepcion(QStringLiteral("El valor del campo %1 no es un entero válido").arg(FieldName()));
      return static_cast<qint64>(d);
    }
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    default: {
      bool ok = false;
      const QString s = v.toString().trimmed();
      // Whole numbers are parsed as such first, because a double cannot hold every large integer:
      // 9007199254740993 would lose its last digit. Only text like "12.7" takes the second way and
      // gives 12.
      const qint64 n = s.toLongLong(&ok);
      if (ok) return n;
      double d = 0;
      if (DoubleDeTexto(s, d) && std::isfinite(d) && std::fabs(d) < 9.2e18) return static_cast<qint64>(d);
      throw Excepcion(QStringLiteral("\"%1\" no es un entero válido (campo %2)").arg(s, FieldName()));
    }
  }
}

// Null gives 0, but empty text raises, since DoubleDeTexto refuses it.
double TCampo::AsFloat() const {
  const QVariant v = AsVariant();
  if (v.isNull()) return 0;
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return v.toDouble();
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    default: {
      double d = 0;
      const QString s = v.toString();
      if (DoubleDeTexto(s, d)) return d;
      throw Excepcion(QStringLiteral("\"%1\" no es un número válido (campo %2)").arg(s.trimmed(), FieldName()));
    }
  }
}

// Never raises: unknown text is simply false. An integer is true when it is not zero, so the
// number 2 is true while the text "2" is false.
bool TCampo::AsBoolean() const {
  const QVariant v = AsVariant();
  if (v.isNull()) return false;
  if (v.typeId() == QMetaType::Bool) return v.toBool();
  if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) return v.toLongLong() != 0;
  const QString s = v.toString().trimmed().toUpper();
  return s == QLatin1String("T") || s == QLatin1String("S") || s == QLatin1String("TRUE") ||
         s == QLatin1String("1");
}

// --- TDataSet -------------------------------------------------------------------------------

void TDataSet::ReiniciarPosicion() {
  // Without rows both flags are true, so a loop that runs until Eof does not enter its body.
  if (Active() && RecordCount() > 0) {
    m_fila = 0;
    m_eof = false;
    m_bof = true;
  } else {
    m_fila = -1;
    m_eof = true;
    m_bof = true;
  }
}

void TDataSet::First() {
  AntesDeNavegar();
  ReiniciarPosicion();
  DespuesDeNavegar();
}

void TDataSet::Last() {
  // The hook comes before RecordCount, so a row count that it changes is the one used here.
  AntesDeNavegar();
  const int n = Active() ? RecordCount() : 0;
  if (n == 0) {
    ReiniciarPosicion();
    DespuesDeNavegar();
    return;
  }
  m_fila = n - 1;
  m_eof = true;  // at the last row, as the platform's datasets report it
  m_bof = false;
  DespuesDeNavegar();
}

// Past the last row only Eof changes and the row stays. With 3 rows, Next goes from 0 to 1 to 2,
// and the third call leaves row 2 current with Eof set, so a loop until Eof sees each row once.
void TDataSet::Next() {
  AntesDeNavegar();
  const int n = Active() ? RecordCount() : 0;
  m_bof = false;
  if (m_fila + 1 < n) {
    ++m_fila;
    m_eof = false;
  } else {
    m_eof = true;
  }
  DespuesDeNavegar();
}

void TDataSet::Prior() {
  AntesDeNavegar();
  const int n = Active() ? RecordCount() : 0;
  m_eof = false;
  // Arriving at row 0 from row 1 leaves Bof false; it takes one more Prior to set it.
  if (n > 0 && m_fila > 0) {
    --m_fila;
    m_bof = false;
  } else {
    m_bof = true;
  }
  DespuesDeNavegar();
}

bool TDataSet::MoverA(int fila) {
  AntesDeNavegar();
  // A refused move has already run AntesDeNavegar, but leaves position and flags alone and skips
  // DespuesDeNavegar.
  if (!Active() || fila < 0 || fila >= RecordCount()) return false;
  m_fila = fila;
  m_eof = false;
  m_bof = false;
  DespuesDeNavegar();
  return true;
}

// With duplicate names the leftmost column wins. FieldByName and FindField both search through
// this method, so an override changes them as well.
int TDataSet::IndiceCampo(const QString& nombre) const {
  const int n = FieldCount();
  for (int i = 0; i < n; ++i)
    if (DefCampo(i).Nombre.compare(nombre, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

std::vector<TDefCampo> TDataSet::DefinicionesCampos() const {
  std::vector<TDefCampo> defs;
  defs.reserve(FieldCount());
  for (int i = 0; i < FieldCount(); ++i) defs.push_back(DefCampo(i));
  return defs;
}

// The handle keeps a plain pointer to this dataset and must not outlive it; the index is checked
// here and not again by TCampo.
TCampo TDataSet::Fields(int indice) {
  if (indice < 0 || indice >= FieldCount())
    throw Excepcion(QStringLiteral("Índice de campo fuera de rango: %1").arg(indice));
  return TCampo(this, indice);
}

TCampo TDataSet::FieldByName(const QString& nombre) {
  const int i = IndiceCampo(nombre);
  if (i < 0) throw Excepcion(QStringLiteral("Campo no encontrado: %1").arg(nombre));
  return TCampo(this, i);
}

std::optional<TCampo> TDataSet::FindField(const QString& nombre) {
  const int i = IndiceCampo(nombre);
  if (i < 0) return std::nullopt;
  return TCampo(this, i);
}

// TCampo::SetValue and Clear end here for a dataset without its own override.
void TDataSet::EstablecerValor(int, const QVariant&) {
  throw Excepcion(QStringLiteral("El conjunto de datos es de solo lectura"));
}
