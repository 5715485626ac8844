/*
 * Checks who may write through the HTTP routes and moves posted JSON into dataset rows. A row is
 * filled member by member: the caller's hooks see each key first or when it fits no column, and
 * the column's type decides how the value is read. The JSON helpers find, replace or add members
 * whatever their letter case, and the id lookup tells which ids are already stored. Nothing is
 * kept between calls.
 */
#include "httpapi/uhttpfilas.h"

#include "data/globales.h"
#include "data/globales_filas.h"
#include "data/globales_memoria.h"
#include "httpapi/uhttpautenticacion.h"
#include "httpapi/uhttpservidor.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"

#include <QStringList>

namespace {

// A floating-point column's value, or nothing when it cannot be read as a number.
QVariant NumeroDe(const TJsonValor& v) {
  if (v.IsNumber()) return v.GetDouble();
  if (v.IsString()) {
    bool ok = false;
    const double d = QString::fromUtf8(v.GetString(), int(v.GetStringLength())).trimmed().toDouble(&ok);
    if (ok) return d;
  }
  return {};
}

QString NombreDe(const TJsonValor& nombre) { return QString::fromUtf8(nombre.GetString(), int(nombre.GetStringLength())); }

}  // namespace

bool EscrituraHTTPAdmitida(const QStringList& Cabeceras, const TJsonValor* Cuerpo) {
  QStringList sinParametros;
  // The header check comes first; the body's pair is looked at only when it fails, so a route may
  // pass a null Cuerpo.
  if (EsSolicitudAutorizada(Cabeceras, sinParametros)) return true;
  if (!Cuerpo || !Cuerpo->IsObject()) return false;
  const TJsonValor* id = JsonMiembro(*Cuerpo, "param_idvendedor");
  const TJsonValor* codigo = JsonMiembro(*Cuerpo, "param_codigo");
  if (!id || !codigo || !id->IsString() || !codigo->IsString()) return false;
  return ValidarVendedorApp(NombreDe(*id), NombreDe(*codigo));
}

void LlenarFilaDesdeJSON(TMemTable& Datos, const TJsonValor& Objeto, const TReglasFilaJSON& Reglas) {
  if (!Objeto.IsObject()) return;
  for (auto m = Objeto.MemberBegin(); m != Objeto.MemberEnd(); ++m) {
    const QString clave = NombreDe(m->name);
    // Antes runs before the column lookup, so it can also take keys that name no column without
    // Desconocida hearing of them.
    if (Reglas.Antes && !Reglas.Antes(clave, m->value)) continue;
    const int c = Datos.IndiceCampo(clave);
    if (c < 0) {
      if (Reglas.Desconocida) Reglas.Desconocida(clave);
      continue;
    }
    const TDefCampo& def = Datos.DefCampo(c);
    if (EsTipoFlotante(def.Tipo)) {
      const QVariant n = NumeroDe(m->value);
      // An unreadable number leaves what the column held; it is not set to null or zero.
      if (n.isValid()) Datos.EstablecerValor(c, n);
      continue;
    }
    Datos.EstablecerValor(c, ValorJSONParaCampo(def, m->value));
  }
}

const TJsonValor* MiembroSinMayusculas(const TJsonValor& Objeto, const QString& Nombre) {
  if (!Objeto.IsObject()) return nullptr;
  // The exact name wins, so with both "ID" and "id" present, asking for "id" does not return "ID"
  // just because it comes first.
  if (const TJsonValor* m = JsonMiembro(Objeto, Nombre)) return m;
  for (auto m = Objeto.MemberBegin(); m != Objeto.MemberEnd(); ++m)
    if (NombreDe(m->name).compare(Nombre, Qt::CaseInsensitive) == 0) return &m->value;
  return nullptr;
}

TJsonValor* MiembroSinMayusculas(TJsonValor& Objeto, const QString& Nombre) {
  return const_cast<TJsonValor*>(MiembroSinMayusculas(static_cast<const TJsonValor&>(Objeto), Nombre));
}

TJsonValor TextoJSON(const QString& Texto, TJsonDocumento::AllocatorType& A) {
  // Passing the allocator makes rapidjson copy the bytes; without it the value would point into
  // this local array after it is gone.
  const QByteArray u = Texto.toUtf8();
  return TJsonValor(u.constData(), rapidjson::SizeType(u.size()), A);
}

void PonerMiembro(TJsonValor& Objeto, const QString& Nombre, TJsonValor Valor, TJsonDocumento::AllocatorType& A) {
  // An existing member keeps its position and its own spelling; Nombre is used only when one is
  // added. Assignment in rapidjson moves the value.
  if (TJsonValor* m = MiembroSinMayusculas(Objeto, Nombre)) {
    *m = Valor.Move();
    return;
  }
  Objeto.AddMember(TextoJSON(Nombre, A), Valor.Move(), A);
}

QSet<QString> IdsGuardados(const QString& Tabla, const QStringList& Ids) {
  QSet<QString> r;
  // Without ids the query would end in "IN ()", which is not valid standard SQL.
  if (Ids.isEmpty()) return r;
  QStringList citados;
  for (const QString& id : Ids) citados << QuotedStr(id);
  TMemTable q;
  QString error;
  if (!CargarQueryDesdeFS(QStringLiteral("SELECT id FROM ") + Tabla + QStringLiteral(" WHERE id IN (") +
                              citados.join(QLatin1Char(',')) + QLatin1Char(')'),
                          q, &error))
    throw Excepcion(error);
  for (q.First(); !q.Eof(); q.Next()) r.insert(q.Fields(0).AsString());
  return r;
}
