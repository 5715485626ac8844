// Local row writes: the current record of a dataset as one INSERT, UPDATE or DELETE.
#include "data/globales_filas.h"

#include "data/globales.h"
#include "data/globales_enlace.h"
#include "data/globales_esquema.h"
#include "platform/memtable.h"

#include <cmath>

namespace {

const QString kClaveEnBlanco = QStringLiteral("Error: Campo Clave para actualizacion de registro en blanco.");
const QString kErrorDesdeFS = QStringLiteral("Error al actualizar registro desde FS: ");

// A plain identifier goes into a statement as it is; any other name (one read from a file or
// sent by the cloud) as a quoted identifier, so it can only ever name a table or a column.
bool EsIdentificadorSimple(const QString& nombre) {
  // Checked for every column of every statement: by hand, not through a regular expression.
  if (nombre.isEmpty()) return false;
  for (qsizetype i = 0; i < nombre.size(); ++i) {
    const char16_t c = nombre.at(i).unicode();
    const bool letra = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    // A digit may not come first: "id2" goes in plain, "2id" quoted. Letters outside ASCII, as in
    // "año", also lead to quoting.
    if (!letra && !(i > 0 && c >= u'0' && c <= u'9')) return false;
  }
  return true;
}

QString NombreEnSQL(const QString& nombre) {
  return EsIdentificadorSimple(nombre) ? nombre : IdentificadorSQL(nombre);
}

// The value of a field of the current record as an SQL literal.
QString ValorSQL(TDataSet& datos, int campo) {
  TCampo f = datos.Fields(campo);
  const QVariant v = f.AsVariant();
  // Null is tested before the type, so an empty number is stored as NULL and not as 0.
  if (v.isNull()) return QStringLiteral("NULL");
  const TTipoCampo tipo = f.DataType();
  if (EsTipoEntero(tipo)) return QString::number(f.AsInteger());
  if (EsTipoFlotante(tipo)) return FormatearNumeroSQL(f.AsFloat());
  if (v.typeId() == QMetaType::QString) return QuotedStr(v.toString());
  return QuotedStr(f.AsString());
}

bool TieneRegistroActual(const TMemTable& datos) {
  const TEstadoDataSet estado = datos.State();
  // A record being edited or inserted counts as current whatever its position; otherwise the
  // dataset must be open on a row, and rows count from 0.
  if (estado == TEstadoDataSet::Editando || estado == TEstadoDataSet::Insertando) return true;
  return datos.Active() && datos.RecNo() >= 0;
}

void ComprobarRegistroActual(const TMemTable& datos, const QString& tabla) {
  if (!TieneRegistroActual(datos))
    throw Excepcion(QStringLiteral("No hay un registro para guardar en la tabla ") + tabla + QLatin1Char('.'));
}

// The key field of the dataset; raises when the dataset lacks it.
int IndiceClave(const TDataSet& datos, const QString& campoClave, const QString& tabla) {
  const int i = datos.IndiceCampo(campoClave);
  if (i < 0)
    throw Excepcion(QStringLiteral("Error: el campo clave ") + campoClave + QStringLiteral(" no está en los datos de ") +
                    tabla + QLatin1Char('.'));
  return i;
}

// Sets one field of the current record and stores it (the caller's record keeps its position).
void EscribirEnRegistro(TMemTable& datos, int campo, const QVariant& valor) {
  // Edit and Post frame the change, so on return the record is posted. ArmarSentenciaFila relies
  // on this to hand a new key back through the dataset.
  datos.Edit();
  datos.EstablecerValor(campo, valor);
  datos.Post();
}

// A value read from elsewhere in the kind of the destination field.
QVariant ValorParaCampo(const TDefCampo& def, const QVariant& valor) {
  if (valor.isNull() || !valor.isValid()) return QVariant();
  if (EsTipoEntero(def.Tipo)) {
    bool ok = false;
    const qint64 n = valor.toLongLong(&ok);
    // A value that does not convert falls through to the last return and is passed on unchanged;
    // ValorJSONParaCampo raises in that case.
    if (ok) return n;
  } else if (EsTipoFlotante(def.Tipo)) {
    bool ok = false;
    const double d = valor.toDouble(&ok);
    if (ok) return d;
  } else if (def.Tipo == TTipoCampo::Texto || def.Tipo == TTipoCampo::Memo) {
    // Bytes are decoded as UTF-8, so a text read as raw bytes still reaches a text column as text.
    if (valor.typeId() == QMetaType::QByteArray) return QString::fromUtf8(valor.toByteArray());
    return valor.toString();
  }
  return valor;
}

// The error text of a failed statement as it may be logged or shown: the statement inside it
// with the values of secret columns blanked.
QString SinSecretos(const QString& error, const QString& sql) {
  // The statement has to appear in the error exactly as it was run; otherwise there is nothing to
  // replace and the error passes through as it came.
  if (sql.isEmpty() || !error.contains(sql)) return error;
  QString texto = error;
  texto.replace(sql, RedactarSQL(sql));
  return texto;
}

void LogErrorFila(const QString& rutina, const QString& tabla, const QString& campoClave, const QString& error,
                  const QString& separador = QStringLiteral(" ERROR:  ")) {
  // The line reads "user: routine/table/key ERROR:  reason". RefrescarDesdeFS puts the value it
  // searched for in the place of the key column.
  EscribirLogError(UsuarioLogin + QStringLiteral(": ") + rutina + QLatin1Char('/') + tabla + QLatin1Char('/') + campoClave +
                   separador + error);
}

// Copies the stored row whose column Campo equals Valor into the current record of Destino.
void RefrescarDesdeFS(const QString& tabla, const QString& campo, const QString& valor, TMemTable& destino,
                      QString& error) {
  try {
    TQuerySQL q;
    // Declared after the query, the link is destroyed before it, so q outlives the object built on
    // it.
    TEnlace enlace(q);
    q.SQL = QStringLiteral("SELECT * FROM ") + NombreEnSQL(tabla) + QStringLiteral(" WHERE ") + NombreEnSQL(campo) +
            QLatin1Char('=') + QuotedStr(valor);
    AbrirConReintento(q);
    // When no row is found or Destino has no current record, nothing changes and no error is
    // reported.
    if (!q.IsEmpty() && TieneRegistroActual(destino)) {
      try {
        destino.Edit();
        for (int i = 0; i < destino.FieldCount(); ++i) {
          // Columns are paired by name, not by position; a field of Destino that the table lacks
          // keeps its value.
          const int origen = q.IndiceCampo(destino.DefCampo(i).Nombre);
          if (origen < 0) continue;
          destino.EstablecerValor(i, ValorParaCampo(destino.DefCampo(i), q.Valor(origen)));
        }
        destino.Post();
      } catch (const std::exception&) {
        // The record stays as it was; the refresh is a courtesy to the screen.
        destino.Cancel();
      }
    }
  } catch (const std::exception& e) {
    // The error parameter receives the bare reason, while the exception carries it behind the
    // prefix kErrorDesdeFS.
    error = MensajeDe(e);
    LogErrorFila(QStringLiteral("ActualizarRegistroDesdeFS"), tabla, valor, error);
    throw Excepcion(kErrorDesdeFS + error);
  }
}

// The member for a column: its lower-case name first, then the same name in any letter case.
const TJsonValor* MiembroDeColumna(const TJsonValor& objeto, const QString& nombre) {
  if (const TJsonValor* m = JsonMiembro(objeto, nombre)) return m;
  // This slower pass runs when the direct lookup fails. If several members differ just in letter
  // case, the first in the object wins.
  for (auto it = objeto.MemberBegin(); it != objeto.MemberEnd(); ++it) {
    const QString clave = QString::fromUtf8(it->name.GetString(), int(it->name.GetStringLength()));
    if (clave.compare(nombre, Qt::CaseInsensitive) == 0) return &it->value;
  }
  return nullptr;
}

}  // namespace

// Converts by the column's type and raises, naming the column, when the value cannot be held
// without loss. JSON null and, for numeric columns, blank text become an empty value.
QVariant ValorJSONParaCampo(const TDefCampo& def, const TJsonValor& v) {
  if (v.IsNull()) return QVariant();
  auto noValido = [&]() {
    return Excepcion(QStringLiteral("Valor no válido para el campo ") + def.Nombre + QStringLiteral(": ") +
                     JsonValorComoTexto(v));
  };
  if (EsTipoEntero(def.Tipo)) {
    if (v.IsBool()) return qint64(v.GetBool() ? 1 : 0);
    // Tried before the double, which cannot hold every integer above 2^53 exactly.
    if (v.IsInt64()) return qint64(v.GetInt64());
    if (v.IsNumber()) {
      const double d = v.GetDouble();
      // Accepts 12.0 as 12 and refuses 12.5. The bound stays under 2^63, about 9.22e18, because
      // converting a larger double to qint64 is undefined.
      if (std::abs(d) < 9.0e18 && d == std::trunc(d)) return qint64(d);
      throw noValido();
    }
    if (v.IsString()) {
      const QString t = JsonValorComoTexto(v).trimmed();
      if (t.isEmpty()) return QVariant();
      bool ok = false;
      // "12.5" does not parse as a whole number, so it reaches the raise below instead of being
      // rounded.
      const qint64 n = t.toLongLong(&ok);
      if (ok) return n;
    }
    throw noValido();
  }
  if (EsTipoFlotante(def.Tipo)) {
    if (v.IsBool()) return v.GetBool() ? 1.0 : 0.0;
    if (v.IsNumber()) return v.GetDouble();
    if (v.IsString()) {
      const QString t = JsonValorComoTexto(v).trimmed();
      if (t.isEmpty()) return QVariant();
      bool ok = false;
      const double d = t.toDouble(&ok);  // QString::toDouble reads a point under every locale
      if (ok) return d;
    }
    throw noValido();
  }
  // Text columns; Boolean columns hold 'T' or 'F'.
  if (v.IsBool()) return v.GetBool() ? QStringLiteral("T") : QStringLiteral("F");
  // Numbers that arrive for a text column are kept as their text.
  return JsonValorComoTexto(v);
}

namespace {

enum class TSentenciaFila { Insertar, Actualizar };

// The one builder of a row's INSERT and UPDATE, for the writers that run it and for the forms
// that return it. Raises with the reason.
QString ArmarSentenciaFila(TSentenciaFila Tipo, const QString& tabla, const QString& campoClave, TMemTable& datos) {
  const bool insertar = Tipo == TSentenciaFila::Insertar;
  // An UPDATE without a key column would have no WHERE to limit it, so it is refused; an INSERT
  // may go without one.
  if (!insertar && campoClave.isEmpty()) throw Excepcion(kClaveEnBlanco);
  ComprobarRegistroActual(datos, tabla);
  const int indiceClave = insertar ? -1 : IndiceClave(datos, campoClave, tabla);
  const QString operador = QuotedStr(ObtenerUsuarioSinRealm(UsuarioLogin));
  // Taken once before the loop, so all the date stamps of a row hold the same moment.
  const QString ahora = FechaAISOUTCSQL(AhoraFH());
  auto es = [](const QString& nombre, const char* columna) {
    return nombre.compare(QLatin1String(columna), Qt::CaseInsensitive) == 0;
  };
  QString columnas, valores, pares, valorClave;
  // A guess of 24 characters per column that saves reallocations; a longer statement still grows
  // as needed.
  const qsizetype previsto = qsizetype(datos.FieldCount()) * 24;
  (insertar ? columnas : pares).reserve(previsto);
  if (insertar) valores.reserve(previsto);
  for (int i = 0; i < datos.FieldCount(); ++i) {
    const TDefCampo& def = datos.DefCampo(i);
    // Virtual fields live in the dataset and have no place in the statement.
    if (EsCampoVirtual(def.Nombre)) continue;
    QString valor;
    // The stamps replace what the record holds, but just in the statement: the dataset keeps its
    // own values in these columns. An INSERT fills the creation columns, an UPDATE the
    // modification ones.
    if (insertar && es(def.Nombre, "SOPERADORCREACION")) valor = operador;
    else if (insertar && (es(def.Nombre, "FCREACION") || es(def.Nombre, "INSERTEDON"))) valor = ahora;
    else if (!insertar && es(def.Nombre, "SOPERADORMODIFICACION")) valor = operador;
    else if (!insertar && es(def.Nombre, "FMODIFICACION")) valor = ahora;
    else valor = ValorSQL(datos, i);
    if (!insertar) {
      // The key goes to the WHERE and stays out of the SET list, so an update never changes it.
      // The result has the form UPDATE t SET a=1, b='x' WHERE id='k'.
      if (i == indiceClave) {
        valorClave = valor;
        continue;
      }
      if (!pares.isEmpty()) pares += QLatin1String(", ");
      pares += QLatin1Char(' ');
      pares += NombreEnSQL(def.Nombre);
      pares += QLatin1Char('=');
      pares += valor;
      continue;
    }
    // Both lists take their comma together, so names and values stay paired even after fields are
    // skipped.
    if (!columnas.isEmpty()) {
      columnas += QLatin1String(", ");
      valores += QLatin1String(", ");
    }
    // Reached by inserts alone, since the update branch has already moved on to the next field.
    if (!campoClave.isEmpty() && def.Nombre.compare(campoClave, Qt::CaseInsensitive) == 0) {
      if (EsTipoEntero(def.Tipo)) {
        // The sequence lookup names the table and column in its own statements.
        if (!EsIdentificadorSimple(tabla) || !EsIdentificadorSimple(campoClave))
          throw Excepcion(QStringLiteral("Nombre de tabla o campo no válido para numerar: ") + tabla + QLatin1Char('.') +
                          campoClave);
        // An integer key gets the next number of the sequence even when the record already holds
        // one.
        const int numero = ObtenerSiguienteSecuencia(campoClave, tabla);
        // The key is written back so that the caller's record carries the same key as the stored
        // row.
        EscribirEnRegistro(datos, i, qint64(numero));
        valor = QString::number(numero);
      } else if (datos.Fields(i).IsNull() || datos.Fields(i).AsString().isEmpty()) {
        // A text key is created just when the record has none, so a key set by the caller is
        // respected.
        const QString guid = CrearGUID();
        EscribirEnRegistro(datos, i, guid);
        valor = QuotedStr(guid);
      }
    }
    columnas += QLatin1Char(' ');
    columnas += NombreEnSQL(def.Nombre);
    valores += QLatin1Char(' ');
    valores += valor;
  }
  if (insertar)
    return QStringLiteral("INSERT INTO ") + NombreEnSQL(tabla) + QLatin1Char(' ') + QLatin1Char('(') + columnas +
           QStringLiteral(") VALUES (") + valores + QLatin1Char(')');
  return QStringLiteral("UPDATE ") + NombreEnSQL(tabla) + QStringLiteral(" SET ") + pares + QStringLiteral(" WHERE ") +
         NombreEnSQL(campoClave) + QLatin1Char('=') + valorClave;
}

// The key of the current record as text; raises when the key column is empty or missing.
QString ClaveDelRegistro(const QString& tabla, const QString& campoClave, TDataSet& datos) {
  if (campoClave.isEmpty()) throw Excepcion(kClaveEnBlanco);
  return datos.Fields(IndiceClave(datos, campoClave, tabla)).AsString();
}

}  // namespace

// Building the text may change Datos: the new key is written into the current record. Asking twice
// for a table with an integer key requests a second number, while a created text key is kept.
QString SentenciaAgregarRegistroLocal(const QString& Tabla, const QString& CampoClave, TMemTable& Datos) {
  return ArmarSentenciaFila(TSentenciaFila::Insertar, Tabla, CampoClave, Datos);
}

QString SentenciaActualizarRegistroLocal(const QString& Tabla, const QString& CampoClave, TMemTable& Datos) {
  return ArmarSentenciaFila(TSentenciaFila::Actualizar, Tabla, CampoClave, Datos);
}

bool ExisteRegistroLocal(const QString& Tabla, const QString& CampoClave, const QString& Clave) {
  TQuerySQL q;
  TEnlace enlace(q);
  // The key is compared as quoted text. For a column with integer affinity SQLite converts it
  // first, so '5' still finds 5.
  q.SQL = QStringLiteral("SELECT 1 FROM ") + NombreEnSQL(Tabla) + QStringLiteral(" WHERE ") + NombreEnSQL(CampoClave) +
          QLatin1Char('=') + QuotedStr(Clave);
  try {
    AbrirConReintento(q);
  } catch (const std::exception& e) {
    const QString error = MensajeDe(e);
    LogErrorFila(QStringLiteral("ActualizarInsertarRegistroLocal"), Tabla, CampoClave, error);
    // Raised rather than returned as False: callers read False as "not stored" and would insert a
    // row that may already exist.
    throw Excepcion(QStringLiteral("Error al Actualizar/Insertar Registro: ") + error);
  }
  const bool hay = !q.IsEmpty();
  // The result is kept in hay before closing, and the read ends before the caller writes to the
  // same table.
  q.Close();
  return hay;
}

QString SentenciaActualizarInsertarRegistroLocal(const QString& Tabla, const QString& CampoClave, TMemTable& Datos) {
  if (CampoClave.isEmpty()) throw Excepcion(kClaveEnBlanco);
  ComprobarRegistroActual(Datos, Tabla);
  const QString clave = ClaveDelRegistro(Tabla, CampoClave, Datos);
  // The choice reflects the table at this moment; a row added or deleted before the statement runs
  // would make it the wrong one.
  return ExisteRegistroLocal(Tabla, CampoClave, clave) ? SentenciaActualizarRegistroLocal(Tabla, CampoClave, Datos)
                                                       : SentenciaAgregarRegistroLocal(Tabla, CampoClave, Datos);
}

// The key is quoted whatever its type, as in ExisteRegistroLocal, and a missing key column raises.
QString SentenciaBorrarRegistroLocal(const QString& Tabla, const QString& CampoClave, TDataSet& Datos) {
  return QStringLiteral("DELETE FROM ") + NombreEnSQL(Tabla) + QStringLiteral(" WHERE ") + NombreEnSQL(CampoClave) +
         QLatin1Char('=') + QuotedStr(ClaveDelRegistro(Tabla, CampoClave, Datos));
}

bool AgregarRegistroLocal(const QString& Tabla, const QString& CampoClave, TMemTable& Datos, QString& Error) {
  Error.clear();
  QString sql;
  try {
    sql = SentenciaAgregarRegistroLocal(Tabla, CampoClave, Datos);
    if (EjecutarQuery(Tabla, sql, Error)) return true;
    // Blanked before the error is logged below and returned to the caller, since the message may
    // quote the whole statement.
    Error = SinSecretos(Error, sql);
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
  }
  LogErrorFila(QStringLiteral("AgregarRegistroLocal"), Tabla, CampoClave, Error);
  return false;
}

bool ActualizarRegistroLocal(const QString& Tabla, const QString& CampoClave, TMemTable& Datos, QString& Error) {
  Error.clear();
  const QString rutina = QStringLiteral("ActualizarRegistroLocal");
  QString claveGuardada;  // the key as the record holds it, for the refresh
  // Kept apart from the key itself, so that an empty key is not confused with one that could not
  // be read.
  bool claveConocida = false;
  try {
    if (CampoClave.isEmpty()) throw Excepcion(kClaveEnBlanco);
    ComprobarRegistroActual(Datos, Tabla);
    // Read before the statement is built and run, so the refresh after a failure looks for the row
    // the update was aimed at.
    claveGuardada = ClaveDelRegistro(Tabla, CampoClave, Datos);
    claveConocida = true;
    const QString sql = SentenciaActualizarRegistroLocal(Tabla, CampoClave, Datos);
    if (!EjecutarQuery(Tabla, sql, Error)) {
      Error = SinSecretos(Error, sql);
      LogErrorFila(rutina, Tabla, CampoClave, Error);
      // Raising sends a refused statement down the same path as the other failures: the log and
      // the refresh after the catch.
      throw Excepcion(Error);
    }
    return true;
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
  }
  LogErrorFila(rutina, Tabla, CampoClave, Error);
  EscribirLogTiempo(QStringLiteral("No se puede Actualizar registro local error:") + Error);
  // The screen must show what is stored, not the values that were refused. The row is found by
  // the key the update used, whatever its column; the update's own error stays the result.
  if (claveConocida) {
    // A separate variable, so a failing refresh does not write over the reason of the update in
    // Error.
    QString errorRefresco;
    RefrescarDesdeFS(Tabla, CampoClave, claveGuardada, Datos, errorRefresco);
  }
  return false;
}

bool ActualizarInsertarRegistroLocal(const QString& Tabla, const QString& CampoClave, TMemTable& Datos,
                                     QString& Error) {
  Error.clear();
  try {
    if (CampoClave.isEmpty()) throw Excepcion(kClaveEnBlanco);
    ComprobarRegistroActual(Datos, Tabla);
    const QString clave = ClaveDelRegistro(Tabla, CampoClave, Datos);
    // The existence test decides between the two writers, which log their own failures. The catch
    // below therefore just hands over the message, and a failed test has been logged by
    // ExisteRegistroLocal.
    if (!ExisteRegistroLocal(Tabla, CampoClave, clave)) return AgregarRegistroLocal(Tabla, CampoClave, Datos, Error);
    return ActualizarRegistroLocal(Tabla, CampoClave, Datos, Error);
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
    return false;
  }
}

bool BorrarRegistroLocal(const QString& Tabla, const QString& CampoClave, TDataSet& Datos, QString& Error) {
  Error.clear();
  try {
    const QString sql = SentenciaBorrarRegistroLocal(Tabla, CampoClave, Datos);
    if (EjecutarQuery(Tabla, sql, Error)) return true;
    // A refused statement is raised so that it is logged in the same place as an error while
    // building it.
    throw Excepcion(SinSecretos(Error, sql));
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
    LogErrorFila(QStringLiteral("BorrarRegistroLocal"), Tabla, CampoClave, Error, QStringLiteral("ERROR:  "));
    return false;
  }
}

// Reads the synchronisation type of the table from Modelos, matching its name in any ASCII letter
// case.
qint64 TipoSincroTabla(const QString& Tabla) {
  return ObtenerValorTablaIntDesdeFS(QStringLiteral("iTipoSincro"), QStringLiteral("Modelos"),
                                     QStringLiteral("idTabla=") + QuotedStr(Tabla) + QStringLiteral(" COLLATE NOCASE"));
}

bool ActualizarRegistro(const QString& Tabla, const QString& CampoClave, TMemTable& Datos, QString& Error) {
  Error.clear();
  try {
    const qint64 tipo = TipoSincroTabla(Tabla);
    // Type 1 goes to the remote writer and touches no local row here. Types 0, 2 and 3, and tables
    // that Modelos does not list, are written locally; other numbers are refused with a message,
    // so a new type must be added here before its tables can be saved.
    if (tipo == 1) return ActualizarRegistroRemoto(Tabla, CampoClave, Datos, Error);
    if (tipo == 0 || tipo == 2 || tipo == 3 || tipo == kNoEncontrado) {
      // The row waits for upload until the synchronisation stamps it again.
      const int marca = Datos.IndiceCampo(QStringLiteral("updatedon"));
      // A table without this column has no upload mark to clear and is updated as it is.
      if (marca >= 0) {
        try {
          EscribirEnRegistro(Datos, marca, QVariant());
        } catch (const std::exception&) {
          // A record that cannot be posted keeps its edit, and the update reports the reason.
        }
      }
      return ActualizarRegistroLocal(Tabla, CampoClave, Datos, Error);
    }
    Error = QStringLiteral("Tipo de sincronización desconocido (") + QString::number(tipo) +
            QStringLiteral(") para la tabla ") + Tabla + QStringLiteral("; no se guardó el registro.");
    return false;
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
    return false;
  }
}

bool GuardarJSONEnTablaLocal(const QString& Tabla, const QString& CampoClave, const TJsonValor* Objeto,
                             QString& Error) {
  Error.clear();
  if (!Objeto || !Objeto->IsObject()) {
    Error = QStringLiteral("No hay un objeto JSON para guardar en la tabla ") + Tabla + QLatin1Char('.');
    return false;
  }
  try {
    TMemTable datos;
    // The columns come from the table itself, so the JSON values can be converted by the type of
    // each one. The dataset is returned closed, hence the Open that follows.
    if (!CreaEstructura(Tabla, datos))
      throw Excepcion(QStringLiteral("Error al crear la estructura de la tabla ") + Tabla + QLatin1Char('.'));
    datos.Open();
    datos.Append();
    QString clave = CampoClave;
    for (int i = 0; i < datos.FieldCount(); ++i) {
      const TDefCampo& def = datos.DefCampo(i);
      const QString nombre = def.Nombre.toLower();
      // Without a key column from the caller, the first required column in table order is used.
      if (clave.isEmpty() && def.Requerido) clave = nombre;
      // Members with no matching column are ignored. Columns with no member stay as Append left
      // them, and since an update writes all the real columns, they reach an existing row too.
      if (const TJsonValor* miembro = MiembroDeColumna(*Objeto, nombre))
        datos.EstablecerValor(i, ValorJSONParaCampo(def, *miembro));
    }
    datos.Post();
    // The record has to be posted before this call, which reads the key from it and then inserts
    // or updates.
    return ActualizarInsertarRegistroLocal(Tabla, clave, datos, Error);
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
    return false;
  }
}

void ActualizarRegistroDesdeFS(const QString& Tabla, const QString& Id, TMemTable& Destino, QString& Error) {
  // The row is looked up by the column "id". A failed read both fills Error and raises, so callers
  // must expect the exception.
  RefrescarDesdeFS(Tabla, QStringLiteral("id"), Id, Destino, Error);
}

void CopiarRegistroEntreDataSets(bool Editar, TDataSet& Origen, TMemTable& Destino) {
  // Editing overwrites the current record of Destino; otherwise a new record is added at the end.
  if (Editar) Destino.Edit();
  else Destino.Append();
  for (int i = 0; i < Destino.FieldCount(); ++i) {
    const int origen = Origen.IndiceCampo(Destino.DefCampo(i).Nombre);
    // A field that Origen lacks is left as it is, so an edited record keeps its earlier value
    // there. Extra fields of Origen are ignored.
    if (origen < 0) continue;
    Destino.EstablecerValor(i, ValorParaCampo(Destino.DefCampo(i), Origen.Valor(origen)));
  }
  Destino.Post();
}
