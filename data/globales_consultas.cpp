// The statement routine, the query loader and the lookups on the local database.
#include "data/globales.h"
#include "data/globales_enlace.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QThread>

namespace {

QString ParteWhere(const QString& where) {
  return where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where;
}

// The common skeleton of the lookups: bind, open with lock retries, read, release. A failure
// that is not a lock raises textoError + the message.
template <class FLeer>
void Consultar(const QString& sql, const QString& textoError, FLeer leer) {
  TQuerySQL q;
  TEnlace enlace(q);
  q.SQL = sql;
  TReintento reintento;
  for (;;) {
    try {
      q.Open();
      leer(q);
      q.Close();
      return;
    } catch (const std::exception& e) {
      const QString mensaje = MensajeDe(e);
      q.Close();
      if (!reintento.OtraVez(mensaje)) throw Excepcion(textoError + mensaje);
    }
  }
}

QString TextoTasa(double valor) {
  QString t = QString::number(valor, 'f', 2);
  t.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
  return t;
}

QString TextoError(const QString& sql, const QString& error) {
  return QStringLiteral("Error al Ejecutar Query: ") + sql + QStringLiteral("\r\nError Query: ") + error;
}

const QString kSinTransaccion = QStringLiteral("cannot commit - no transaction is active");

// Shared ending of the two statement routines: their log lines and the error text.
void RegistrarFalloEjecucion(const QString& mensaje, const QString& mensajeLog, QString& error) {
  if (mensaje.contains(kSinTransaccion)) {
    EscribirLogError(mensaje);
    error.clear();
  } else {
    error = mensaje;
    EscribirLogTiempo(QStringLiteral("Error al ejecutar consulta: ") + mensajeLog);
  }
}

}  // namespace

bool EjecutarQuery(const QString& tabla, const QString& sql, QString& error) {
  Q_UNUSED(tabla);
  error.clear();
  TQuerySQL q;
  QMutexLocker bloqueo(&CriticalSectionEjecutarQuery);
  std::unique_ptr<TEnlace> enlace;
  try {
    enlace = std::make_unique<TEnlace>(q);
  } catch (const std::exception& e) {
    EscribirLogTiempo(QStringLiteral("No se puede conectar a la BD: ") + MensajeDe(e));
  }
  try {
    q.SQL = sql;
    TReintento reintento;
    QString fallo;
    for (;;) {
      try {
        q.ExecSQL();
        if (HayTransaccionAbierta(q.Database)) q.Transaction->Commit();
        return true;
      } catch (const std::exception& e) {
        fallo = MensajeDe(e);
        q.Close();
        // The failed statement's transaction is given back, so a retry starts clean.
        if (q.Transaction) q.Transaction->Rollback();
        if (!reintento.OtraVez(fallo)) break;
      }
    }
    throw Excepcion(TextoError(sql, fallo));
  } catch (const std::exception& e) {
    const QString mensaje = MensajeDe(e);
    QString paraLog = mensaje;
    paraLog.replace(sql, RedactarSQL(sql));
    RegistrarFalloEjecucion(mensaje, paraLog, error);
    return false;
  }
}

namespace {
const QString kFilasAfectadasDistintas = QStringLiteral("Error al Ejecutar Query: la sentencia no modifico las filas esperadas");
}  // namespace

bool EsErrorFilasAfectadas(const QString& error) { return error.startsWith(kFilasAfectadasDistintas); }

bool EjecutarQueriesEnTransaccion(const QString& tabla, const QStringList& sqls, QString& error, int* IndiceFallido,
                                  const QList<qint64>* FilasEsperadas) {
  Q_UNUSED(tabla);
  error.clear();
  if (IndiceFallido) *IndiceFallido = -1;
  TQuerySQL q;
  QMutexLocker bloqueo(&CriticalSectionEjecutarQuery);
  try {
    TEnlace enlace(q);
    TReintento reintento;
    for (;;) {
      QString actual;
      int indice = -1;
      try {
        enlace.Transaccion()->StartTransaction();
        for (const QString& sql : sqls) {
          ++indice;
          actual = sql;
          q.SQL = sql;
          q.ExecSQL();
          if (FilasEsperadas && indice < FilasEsperadas->size()) {
            const qint64 esperadas = FilasEsperadas->at(indice);
            if (esperadas >= 0 && q.RowsAffected() != esperadas) {
              enlace.Transaccion()->Rollback();
              if (IndiceFallido) *IndiceFallido = indice;
              error = kFilasAfectadasDistintas + QStringLiteral(" (") + QString::number(esperadas) +
                      QStringLiteral(" esperadas, ") + QString::number(q.RowsAffected()) + QStringLiteral(" modificadas)");
              EscribirLogError(error + QStringLiteral(": ") + RedactarSQL(sql));
              return false;
            }
          }
        }
        indice = -1;
        enlace.Transaccion()->Commit();
        return true;
      } catch (const std::exception& e) {
        const QString fallo = MensajeDe(e);
        enlace.Transaccion()->Rollback();
        if (!reintento.OtraVez(fallo)) {
          if (IndiceFallido) *IndiceFallido = indice;
          error = TextoError(actual, fallo);
          RegistrarFalloEjecucion(error, TextoError(RedactarSQL(actual), fallo), error);
          return false;
        }
      }
    }
  } catch (const std::exception& e) {
    const QString mensaje = MensajeDe(e);
    EscribirLogTiempo(QStringLiteral("No se puede conectar a la BD: ") + mensaje);
    error = mensaje;
    return false;
  }
}

bool CargarQueryDesdeFS(const QString& sql, TQuerySQL& query) {
  try {
    query.Close();
    TEnlace enlace(query);
    query.SQL = sql;
    TReintento reintento;
    for (;;) {
      try {
        query.Open();
        query.Last();
        query.First();
        return true;
      } catch (const std::exception& e) {
        const QString mensaje = MensajeDe(e);
        query.Close();
        if (!reintento.OtraVez(mensaje)) throw Excepcion(mensaje);
      }
    }
  } catch (const std::exception& e) {
    const QString mensaje = MensajeDe(e);
    const QString sqlLog = RedactarSQL(sql);
    EscribirLogError(UsuarioLogin + QStringLiteral(": CargarQueryDesdeFS/") + sqlLog + QStringLiteral(" ERROR ") + mensaje);
    EscribirLogTiempo(QStringLiteral("Error Cargando query desde FS: ") + mensaje + QStringLiteral("\r\n") + sqlLog);
    query.Close();
    return false;
  }
}

int ObtenerMaxValorTablaDesdeFS(const QString& campo, const QString& tabla, const QString& where) {
  int resultado = 0;
  Consultar(QStringLiteral("SELECT max(%1) FROM %2 %3").arg(campo, tabla, ParteWhere(where)),
            QStringLiteral("Error al maxvalortabla desde FS: "), [&](TQuerySQL& q) {
              if (!q.Eof() && !q.Fields(0).IsNull()) resultado = int(q.Fields(0).AsInteger());
            });
  return resultado;
}

QVariant ObtenerValorQueryDesdeFS(const QString& sql) {
  QVariant resultado;
  Consultar(sql, QStringLiteral("Error al obtener query desde FS: "), [&](TQuerySQL& q) {
    if (!q.Eof() && q.FieldCount() > 0 && !q.Fields(0).IsNull()) resultado = q.Fields(0).AsVariant();
  });
  return resultado;
}

void ObtenerValorTablaDesdeFS(const QString& campo, const QString& tabla, const QString& where, QString& valor) {
  valor.clear();
  if (tabla.toUpper() == QLatin1String("FAMILIAS") && !ExisteTabla(tabla)) return;
  Consultar(QStringLiteral("SELECT %1 FROM %2 %3").arg(campo, tabla, ParteWhere(where)),
            QStringLiteral("Error al obtener valor tabla desde FS: "), [&](TQuerySQL& q) {
              if (!q.Eof() && !q.Fields(0).IsNull()) valor = q.Fields(0).AsString();
            });
}

double ObtenerValorTablaRealDesdeFS(const QString& campo, const QString& tabla, const QString& where) {
  double resultado = kNoEncontrado;
  Consultar(QStringLiteral("SELECT %1 FROM %2 %3").arg(campo, tabla, ParteWhere(where)),
            QStringLiteral("Error obtener valor tabla real desde FS: "), [&](TQuerySQL& q) {
              if (!q.Eof() && !q.Fields(0).IsNull()) resultado = q.Fields(0).AsFloat();
            });
  return resultado;
}

qint64 ObtenerValorTablaIntDesdeFS(const QString& campo, const QString& tabla, const QString& where) {
  qint64 resultado = kNoEncontrado;
  Consultar(QStringLiteral("SELECT %1 FROM %2 %3").arg(campo, tabla, ParteWhere(where)),
            QStringLiteral("Error valor tabla int desde FS: "), [&](TQuerySQL& q) {
              if (!q.Eof() && !q.Fields(0).IsNull()) resultado = q.Fields(0).AsInteger();
            });
  return resultado;
}

bool BuscarPrecioProducto(const QString& codigo, QString& nombre, double& precio) {
  nombre = QStringLiteral("NO ENCONTRADO");
  precio = 0;
  const QString c = QuotedStr(codigo);
  bool encontrado = false;
  Consultar(QStringLiteral("SELECT sNombre, rPrecioU FROM Productos WHERE sEAN=") + c + QStringLiteral(" or sEAN2=") + c +
                QStringLiteral(" or sEAN3=") + c + QStringLiteral(" or sEAN4=") + c + QStringLiteral(" or sEAN5=") + c +
                QStringLiteral(" or sCodProducto=") + c,
            QStringLiteral("Error valor tabla desde FS: "), [&](TQuerySQL& q) {
              if (q.Eof()) return;
              nombre = q.FieldByName(QStringLiteral("sNombre")).AsString();
              precio = q.FieldByName(QStringLiteral("rPrecioU")).AsFloat();
              encontrado = true;
            });
  return encontrado;
}

namespace {
// A table that a list routine reads is created from the cloud model and filled when missing.
void AsegurarTablaDesdeNube(const QString& tabla) {
  if (ExisteTabla(tabla)) return;
  CreaTablaDesdeApi(tabla);
  QString s1, s2;
  ActualizarTablaDesdeApi(tabla, s1, s2, QString(), QString());
}
}  // namespace

void ObtenerPorcentajesImpuestos(const QString& where, QString& lista) {
  AsegurarTablaDesdeNube(QStringLiteral("Impuestos"));
  Consultar(QStringLiteral("SELECT rPorc FROM Impuestos ") + ParteWhere(where) + QStringLiteral(" ORDER BY rPorc DESC"),
            QStringLiteral("Error tabla impuestos desde FS: "), [&](TQuerySQL& q) {
              for (q.First(); !q.Eof(); q.Next())
                if (!q.Fields(0).IsNull()) lista += TextoTasa(q.Fields(0).AsFloat()) + QLatin1Char('|');
            });
}

void ObtenerTiposTablaDesdeFS(const QString& campo, const QString& tabla, const QString& where, QString& lista) {
  AsegurarTablaDesdeNube(tabla);
  QString sql = QStringLiteral("SELECT %1 FROM %2 %3").arg(campo, tabla, ParteWhere(where));
  if (!campo.contains(QLatin1String("DISTINCT("))) sql += QStringLiteral(" ORDER BY ") + campo + QStringLiteral(" ASC");
  Consultar(sql, QStringLiteral("Error al obtener tipos tabla desde FS: "), [&](TQuerySQL& q) {
    for (q.First(); !q.Eof(); q.Next())
      if (!q.Fields(0).IsNull()) lista += q.Fields(0).AsString() + QLatin1Char('|');
  });
}

namespace {
QString TextoJsonCadena(const QString& texto) {
  TEscritorJson e;
  e.Texto(texto);
  return QString::fromUtf8(e.Resultado());
}
}  // namespace

bool ActualizarUltimaModificacionDML(const QString& tabla, const QString& valor) {
  try {
    bool existe = false;
    Consultar(QStringLiteral("SELECT 1 FROM MODELOS WHERE idTabla=") + QuotedStr(tabla), QString(),
              [&](TQuerySQL& q) { existe = !q.Eof(); });
    if (!existe) {
      const QString filtro = QStringLiteral("{\"idtabla\": ") + TextoJsonCadena(tabla) + QStringLiteral("}");
      TJsonDocumento datos = ObtenerDatosTablaDesdeApi(QStringLiteral("Modelos"), filtro);
      if (!datos.IsArray() || datos.Empty())
        throw Excepcion(QStringLiteral("Error al cargar datos remotos para estado de sincronizacion"));
      QString error;
      return ActualizarInsertarRegistroLocalJsonTools(QStringLiteral("Modelos"), QStringLiteral("id"), datos[0], error);
    }
    QString error;
    if (!EjecutarQuery(QStringLiteral("MODELOS"),
                       QStringLiteral("UPDATE MODELOS SET UltimaModificacionDML=") + QuotedStr(valor) +
                           QStringLiteral(" WHERE idTabla=") + QuotedStr(tabla),
                       error))
      throw Excepcion(error);
    return true;
  } catch (const std::exception& e) {
    throw Excepcion(QStringLiteral("Error al Actaulizar Modelo DML desde FS: ") + MensajeDe(e));
  }
}

bool ActualizarUltimaModificacionDDL(const QString& tabla, const QString& valor) {
  if (!ExisteTabla(QStringLiteral("Modelos"))) return true;
  QString error;
  if (!EjecutarQuery(QStringLiteral("MODELOS"),
                     QStringLiteral("UPDATE MODELOS SET UltimaModificacionDDL=") + QuotedStr(valor) +
                         QStringLiteral(" WHERE idTabla=") + QuotedStr(tabla),
                     error))
    throw Excepcion(error);
  return true;
}

bool ExisteTabla(const QString& tabla) {
  if (RealmLogin.trimmed().isEmpty()) return false;
  const QString etiqueta = QStringLiteral(": ExisteTabla/") + tabla;
  QString fallo;
  try {
    TQuerySQL q;
    TEnlace enlace(q, QStringLiteral("No conectado a la BD"));
    q.SQL = QStringLiteral("SELECT name FROM sqlite_master WHERE type=") + QuotedStr(QStringLiteral("table")) +
            QStringLiteral(" AND lower(name)=") + QuotedStr(tabla.toLower());
    TReintento reintento;
    for (;;) {
      try {
        q.Open();
        const bool existe = !q.Eof();
        q.Close();
        return existe;
      } catch (const std::exception& e) {
        fallo = MensajeDe(e);
        q.Close();
        if (!reintento.OtraVez(fallo)) break;
      }
    }
    EscribirLogError(UsuarioLogin + etiqueta + QStringLiteral(" ERROR: ") + fallo);
  } catch (const std::exception& e) {
    fallo = MensajeDe(e);
  }
  EscribirLogError(UsuarioLogin + etiqueta + QStringLiteral(" ERROR (al crear estructura de tabla en memoria) ") + fallo);
  EscribirLogTiempo(QStringLiteral("Error al crear estructura de tabla en memoria (") + tabla + QStringLiteral("): ") + fallo);
  throw Excepcion(QStringLiteral("Error al veriricar si existe tabla: ") + fallo);
}

QString ObtenerTextoJSON(const TJsonValor& objeto, const QString& clave, const QString& defecto) {
  return JsonTexto(objeto, clave, defecto);
}

double ObtenerNumeroJSON(const TJsonValor& objeto, const QString& clave, double defecto) {
  return JsonNumero(objeto, clave, defecto);
}
