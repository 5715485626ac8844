/*
 * Fills a working row from a posted JSON object and reads or sets its columns by name. Every
 * access goes through one lookup from key to column, which refuses virtual columns, so the filling
 * and the single-column helpers follow the same rule. The reading mode decides what becomes of
 * unknown keys and of values that do not suit a numeric column. Values are written as they are
 * met, so a raise leaves the earlier columns already set.
 */
#include "httpapi/uhttpfilasrecibidas.h"

#include "data/globales.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"

#include <cmath>

int ColumnaDeClave(const TMemTable& Fila, const QString& Clave) {
  // Tested before the lookup, because the row may well have such a column.
  if (EsCampoVirtual(Clave)) return -1;
  const int exacta = Fila.IndiceCampo(Clave);
  if (exacta >= 0) return exacta;
  for (int i = 0; i < Fila.FieldCount(); ++i)
    if (Fila.DefCampo(i).Nombre.compare(Clave, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QVariant ValorJSONParaFila(const TJsonValor& v) {
  if (v.IsNull()) return QVariant();
  if (v.IsString()) return QString::fromUtf8(v.GetString(), int(v.GetStringLength()));
  if (v.IsBool()) return v.GetBool() ? QStringLiteral("T") : QStringLiteral("F");
  // Integers are tested before numbers in general, so a large id keeps every digit; as a double it
  // would lose them above 2^53.
  if (v.IsInt64()) return qint64(v.GetInt64());
  if (v.IsNumber()) return v.GetDouble();
  return QString::fromUtf8(JsonSerializar(v));
}

namespace {

// A number read from a JSON value: numbers as they are, texts holding a number (a point as the
// decimal separator whatever the locale).
bool LeerNumero(const TJsonValor& v, double& d) {
  if (v.IsNumber()) {
    d = v.GetDouble();
    return std::isfinite(d);
  }
  if (!v.IsString()) return false;
  bool ok = false;
  d = QString::fromUtf8(v.GetString(), int(v.GetStringLength())).trimmed().toDouble(&ok);
  return ok && std::isfinite(d);
}

bool LeerEntero(const TJsonValor& v, qint64& n) {
  if (v.IsInt64()) {
    n = v.GetInt64();
    return true;
  }
  if (v.IsNumber()) {
    const double d = v.GetDouble();
    // A whole number written as a decimal is accepted: 12.0 gives 12, 12.5 is refused. The bound
    // stays below the qint64 maximum of about 9.22e18, beyond which the conversion is undefined.
    if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e18) return false;
    n = qint64(d);
    return true;
  }
  if (!v.IsString()) return false;
  bool ok = false;
  n = QString::fromUtf8(v.GetString(), int(v.GetStringLength())).trimmed().toLongLong(&ok);
  return ok;
}

}  // namespace

void LlenarFilaRecibida(TMemTable& Fila, const TJsonValor& Objeto, TLecturaColumna Lectura, const QSet<QString>& Saltar,
                         QString* Ultima) {
  if (!Objeto.IsObject()) throw Excepcion(QStringLiteral("Se esperaba un objeto JSON"));
  for (auto it = Objeto.MemberBegin(); it != Objeto.MemberEnd(); ++it) {
    const QString clave = QString::fromUtf8(it->name.GetString(), int(it->name.GetStringLength()));
    if (Saltar.contains(clave)) continue;
    // Set before the lookup and the write, so it already names the key when either raises.
    if (Ultima) *Ultima = clave;
    const int i = ColumnaDeClave(Fila, clave);
    if (i < 0) {
      if (Lectura == TLecturaColumna::Tipada) continue;
      throw Excepcion(QStringLiteral("Campo desconocido: ") + clave);
    }
    const TTipoCampo tipo = Fila.DefCampo(i).Tipo;
    const TJsonValor& v = it->value;
    // A null clears the column in every mode, before the type is considered.
    if (v.IsNull()) {
      Fila.EstablecerValor(i, QVariant());
    } else if (EsTipoFlotante(tipo)) {
      double d = 0;
      // The text "abc" raises only under FlotantesEstrictos; the other two modes leave the column
      // as it was.
      if (LeerNumero(v, d)) Fila.EstablecerValor(i, d);
      else if (Lectura == TLecturaColumna::FlotantesEstrictos)
        throw Excepcion(QStringLiteral("Valor no numérico para ") + clave);
    } else if (EsTipoEntero(tipo) && Lectura == TLecturaColumna::Tipada) {
      qint64 n = 0;
      if (LeerEntero(v, n)) Fila.EstablecerValor(i, n);
    } else {
      // Integer columns also come here in the two float modes, with the value as the JSON holds
      // it.
      Fila.EstablecerValor(i, ValorJSONParaFila(v));
    }
  }
}

bool FijarSiExiste(TMemTable& Fila, const QString& Columna, const QVariant& Valor) {
  const int i = ColumnaDeClave(Fila, Columna);
  // A virtual column gives false here too, as if the row did not have it.
  if (i < 0) return false;
  Fila.EstablecerValor(i, Valor);
  return true;
}

bool TieneColumna(const TMemTable& Fila, const QString& Columna) { return ColumnaDeClave(Fila, Columna) >= 0; }

QVariant ValorDeColumna(const TMemTable& Fila, const QString& Columna) {
  const int i = ColumnaDeClave(Fila, Columna);
  return i < 0 ? QVariant() : Fila.Valor(i);
}

