#include "settings/upermisos.h"

#include "data/globales.h"
#include "data/globales_enlace.h"
#include "data/globales_esquema.h"

namespace {

constexpr int kVersionConPermisos = 14;

// The live permission rows of the user's role; every question adds its own condition.
QString SentenciaPermisosXRol(const QString& Columnas, const QString& Usuario) {
  return QStringLiteral("select ") + Columnas +
         QStringLiteral(" from PermisosXRol PXR, Operadores O WHERE O.idRol=PXR.idRol ") +
         QStringLiteral(" AND PXR.DeletedOn IS NULL AND O.sOperador=") + QuotedStr(ObtenerUsuarioSinRealm(Usuario));
}

bool HayPermisosEnElModelo() { return VersionParametros >= kVersionConPermisos; }

}  // namespace

QString ColumnaDeOperacion(const QString& Operacion) {
  if (Operacion == QLatin1String("INSERT")) return QStringLiteral("bPuedeAgregar");
  if (Operacion == QLatin1String("DELETE")) return QStringLiteral("bPuedeEliminar");
  return QStringLiteral("bPuedeEditar");
}

QString SentenciaPermisoTabla(const QString& Tabla, const QString& Operacion, const QString& Usuario) {
  return SentenciaPermisosXRol(ColumnaDeOperacion(Operacion), Usuario) + QStringLiteral(" and upper(idTabla)=upper(") +
         QuotedStr(Tabla) + QStringLiteral(")");
}

QString SentenciaPermisoNombrado(const QString& Permiso, const QString& Usuario) {
  return SentenciaPermisosXRol(QStringLiteral("bPermitido"), Usuario) + QStringLiteral(" and upper(sPermiso)=upper(") +
         QuotedStr(Permiso) + QStringLiteral(")");
}

QString SentenciaPermisosAcciones(const QString& Usuario) {
  // LIKE ignores letter case in SQLite: "ACT", "Act" and "act" all match.
  return SentenciaPermisosXRol(QStringLiteral("sPermiso, bPermitido"), Usuario) +
         QStringLiteral(" and upper(sPermiso) LIKE ") + QuotedStr(QStringLiteral("act%"));
}

bool VerificarPermiso(const QString& Tabla, const QString& Operacion, const QString& Permiso, QString& Error) {
  if (!HayPermisosEnElModelo()) return true;
  if (Tabla.toUpper() == QLatin1String("REGISTRO")) return true;
  try {
    TQuerySQL query;
    std::unique_ptr<TEnlace> enlace;
    try {
      enlace = std::make_unique<TEnlace>(query);
    } catch (...) {
      Error = QStringLiteral("No se puede conectar a la BD.");
      return false;
    }
    if (!Permiso.trimmed().isEmpty())
      query.SQL = SentenciaPermisoNombrado(Permiso, UsuarioLogin);
    else if (!Tabla.trimmed().isEmpty())
      query.SQL = SentenciaPermisoTabla(Tabla, Operacion, UsuarioLogin);
    else
      return true;  // nothing asked
    bool resultado = true;
    AbrirConReintento(query);
    query.First();
    if (!query.Eof() && query.FieldCount() > 0 && !query.Fields(0).IsNull())
      resultado = query.Fields(0).AsString() == QLatin1String("T");
    query.Close();
    return resultado;
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
  } catch (...) {
    Error = QStringLiteral("error desconocido");
  }
  EscribirLogError(UsuarioLogin + QStringLiteral(": VerificarPermiso/") + Tabla + QStringLiteral("/") + Operacion +
                   QStringLiteral("/") + Permiso + QStringLiteral(" ERROR: ") + Error);
  return false;
}

bool LeerPermisosAcciones(QList<TPermisoAccion>& Permisos) {
  Permisos.clear();
  if (!HayPermisosEnElModelo()) return true;
  try {
    TQuerySQL query;
    TEnlace enlace(query);
    query.SQL = SentenciaPermisosAcciones(UsuarioLogin);
    AbrirConReintento(query);
    for (query.First(); !query.Eof(); query.Next())
      Permisos.append({query.Fields(0).AsString(), query.Fields(1).AsString() == QLatin1String("T")});
    query.Close();
    return true;
  } catch (...) {
    // The window keeps the state its actions have.
    Permisos.clear();
    return false;
  }
}
