// Row writes through the cloud and the upload of the rows written locally.
#include "sync/usubida.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/utabla.h"
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "sync/ucodigos_sincro.h"
#include "sync/unube.h"
#include "sync/unube_comun.h"
#include "sync/utareas.h"

#include <QUrl>

namespace {

// Counts sends in total, not repeats after the first. EscribirConIntentos makes them back to back
// with no pause between them.
constexpr int kIntentos = 3;
// Serves two purposes: how many rows CargarTablaEnApi sends between two looks at the cancel test,
// and how many event log rows one upload selects at most.
constexpr int kTamanoLote = 50;

// Event codes of the event log that the cloud keeps.
const char* const kCodigosRegistroSubidos = "5, 6, 7, 8, 14, 16, 21, 99";

// Accepts ASCII letters, underscore and digits, with no digit in first place: "Ventas2" passes,
// while "2Ventas", "Año" and an empty text are refused.
bool EsIdentificadorSimple(const QString& s) {
  if (s.isEmpty()) return false;
  for (int i = 0; i < s.size(); ++i) {
    const QChar c = s.at(i);
    const bool letra = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                       c == QLatin1Char('_');
    const bool digito = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!letra && !(digito && i > 0)) return false;
  }
  return true;
}

// The table's collection in the cloud; the name is one path segment whatever it holds.
QString UrlColeccion(const QString& Tabla) {
  // Percent encoding yields plain ASCII, so the Latin-1 conversion loses nothing; a slash in the
  // resource name becomes %2F and cannot open another path level.
  return UrlBaseApi() + QString::fromLatin1(QUrl::toPercentEncoding(NombreRecursoApi(Tabla)));
}

// A row write to the cloud: PUT with the JSON headers and the token in force.
TPeticionHttp PeticionEscritura(const QString& Url) {
  // The token is read when the request is built. Callers therefore build the request inside each
  // attempt, so that one renewed after a rejection is used by the next send.
  TPeticionHttp p = PeticionNube("PUT", Url);
  AgregarCabecerasJson(p);
  AgregarAutorizacion(p, TokenApi());
  return p;
}

bool EsTexto(TTipoCampo t) { return t == TTipoCampo::Texto || t == TTipoCampo::Memo; }
bool EsEnteroCampo(TTipoCampo t) { return t == TTipoCampo::Entero || t == TTipoCampo::EnteroLargo; }
// Writes a value into the current record of an in-memory table (kept in edit only for it).
void EscribirEnFila(TDataSet& Datos, int campo, const QVariant& valor) {
  // A dataset of another kind is left as it was, without an error. A caller that depends on the
  // value has to read the field back, as ConstruirCuerpo does for the id.
  auto* tabla = dynamic_cast<TMemTable*>(&Datos);
  if (!tabla) return;
  // When the caller already has the record in edit or insert, the value joins that pending change
  // and posting stays with the caller. Posting here would end an insert that AgregarRegistro may
  // still have to cancel.
  const bool enEdicion = tabla->State() == TEstadoDataSet::Editando || tabla->State() == TEstadoDataSet::Insertando;
  if (!enEdicion) tabla->Edit();
  tabla->EstablecerValor(campo, valor);
  if (!enEdicion) tabla->Post();
}

// The row body. ParaLog blanks the secret columns, so the text can go into a log line or an
// error text that ends up in the event log.
QByteArray ConstruirCuerpo(TDataSet& Datos, bool EsInsercion, bool ParaLog, bool asignarGuid) {
  TEscritorJson j;
  j.IniciarObjeto();
  for (int i = 0; i < Datos.FieldCount(); ++i) {
    const TDefCampo& def = Datos.DefCampo(i);
    // Virtual columns are left out of inserts but stay in the body of an update.
    if (EsInsercion && EsCampoVirtual(def.Nombre)) continue;
    const QString nombre = def.Nombre.toLower();
    // The operator column takes the name of whoever is logged in, whatever the row holds. The row
    // itself is not changed, and the column goes out whatever its type or null state.
    if (nombre == QLatin1String("soperadormodificacion")) {
      j.Clave(nombre).Texto(ObtenerUsuarioSinRealm(UsuarioLogin));
      continue;
    }
    TCampo campo = Datos.Fields(i);
    if (EsInsercion && nombre == QLatin1String("id") && campo.IsNull()) {
      // The new id is stored in the row as well as sent, so a second attempt finds it there and
      // sends the same one. The log body is built with asignarGuid false and shows a null instead
      // of creating an id as a side effect.
      if (asignarGuid) {
        const QString guid = CrearGUID();
        EscribirEnFila(Datos, i, guid);
        // Still null means the dataset could not take the value, for instance because it is not a
        // TMemTable. The GUID then goes out in the body alone.
        if (Datos.Fields(i).IsNull()) {
          j.Clave(nombre).Texto(guid);
          continue;
        }
      } else {
        j.Clave(nombre).Nulo();
        continue;
      }
    }
    // This test must come before the key is written: a column of any other type is dropped whole,
    // whereas a key without a value would break the JSON.
    if (!EsTexto(def.Tipo) && !EsEnteroCampo(def.Tipo) && !EsTipoFlotante(def.Tipo)) continue;
    j.Clave(nombre);
    // Null is tested before the secret mask, so a log line shows whether a secret column was empty
    // or filled without showing its content.
    if (campo.IsNull()) {
      j.Nulo();
    } else if (ParaLog && EsColumnaSecreta(def.Nombre)) {
      j.Texto(QStringLiteral("***"));
    } else if (EsTexto(def.Tipo)) {
      QString texto;
      // The key is already in the body, so a read that raises must still leave a value: empty text
      // here, 0 in the two numeric branches below.
      try {
        texto = campo.AsString();
      } catch (...) {
      }
      j.Texto(texto);
    } else if (EsEnteroCampo(def.Tipo)) {
      qint64 n = 0;
      try {
        n = campo.AsInteger();
      } catch (...) {
      }
      j.Entero(n);
    } else {
      double d = 0;
      try {
        d = campo.AsFloat();
      } catch (...) {
      }
      j.Double(d);
    }
  }
  j.TerminarObjeto();
  return j.Resultado();
}

// The shared reading of a failed write answer (statuses other than 2xx). Logs and raises the
// failure; returns only when the next attempt should follow.
void TratarRespuestaFallida(const TRespuestaHttp& r, const QString& linea, const QByteArray& cuerpoLog,
                            bool conCuerpoEnFallo) {
  // Tested before the status ranges because no server answered. The exception raised here is the
  // one kind that EscribirConIntentos follows with another attempt.
  if (RazonNombreNoResuelto(r)) {
    EscribirLogError(linea + QStringLiteral(" ERROR:  ") + r.TextoEstado);
    FallarNombreNoResuelto(r);
  }
  // A rejected token is renewed and the write tried again, whatever words the reason phrase uses.
  if (EsNoAutorizado(r)) {
    RenovarTokenTras401();
    return;
  }
  if (r.Codigo >= 400 && r.Codigo <= 499) {
    const QString descripcion = DescripcionErrorEnApi(QString::fromUtf8(r.Cuerpo));
    EscribirLogError(linea + QStringLiteral(" ERROR:  ") + descripcion + QLatin1Char('\n') + QString::fromUtf8(cuerpoLog));
    throw Excepcion(QStringLiteral("Error en solicitud: ") + descripcion);
  }
  // Statuses outside 400 to 599 that were not caught above, such as 302, match no branch and
  // return, which makes the caller try again.
  if (r.Codigo >= 500 && r.Codigo <= 599) {
    const QString descripcion = DescripcionErrorEnApi(QString::fromUtf8(r.Cuerpo));
    EscribirLogError(linea + QStringLiteral(" ERROR:  ") + descripcion + QLatin1Char('\n') + QString::fromUtf8(cuerpoLog));
    QString fallo = QStringLiteral("Error en el servidor: ") + descripcion;
    // The error text can travel on into the event log, so what is appended is the log body given
    // by the caller, with secret columns masked, and not the body that was sent.
    if (conCuerpoEnFallo) fallo += QLatin1Char('\n') + QString::fromUtf8(cuerpoLog);
    throw Excepcion(fallo);
  }
}

QString SinRespuestaValida(int codigo) {
  return QStringLiteral("Sin respuesta válida del servidor (código %1)").arg(codigo);
}

// How one attempt of a write ends when it raises nothing: the row is written, or the answer asks
// for another attempt (a renewed token, a status that is neither success nor refusal).
enum class TDesenlace { Exito, Reintentar };

// The attempts of one write. An attempt sends once and records the status it got in UltimoCodigo;
// a failure it raises ends the write, but for an unresolved host name, which is tried again like
// a network blip. LineaLog, when given, also logs each raised failure. After the last attempt the
// error is the last failure's text when no answer came, otherwise it names the last status.
template <class FIntento>
bool EscribirConIntentos(FIntento&& Intento, QString& Error, const QString* LineaLog = nullptr) {
  // Handed to the attempt by reference. An attempt that raises before it sends leaves the status
  // of the one before it in place.
  int ultimoCodigo = 0;
  for (int intento = 0; intento < kIntentos; ++intento) {
    try {
      if (Intento(ultimoCodigo) == TDesenlace::Exito) {
        // An earlier attempt may have left its failure text here, which must not outlive a
        // success.
        Error.clear();
        return true;
      }
    } catch (const std::exception& e) {
      Error = MensajeDe(e);
      if (LineaLog) EscribirLogError(*LineaLog + QStringLiteral(" ERROR:  ") + Error);
      // Any other failure, such as a refused row or an unreadable answer, ends the write at once
      // with its text in Error. Exceptions not derived from std::exception pass through to the
      // caller.
      if (!EsNombreNoResuelto(e)) return false;
    }
  }
  // Three answers of 302 raise nothing, so Error names 302. An unresolved host followed by two
  // rejected tokens also ends with the last status, 401, replacing the older host text. With no
  // status at all the host text stays.
  if (Error.isEmpty() || ultimoCodigo != 0) Error = SinRespuestaValida(ultimoCodigo);
  return false;
}

}  // namespace

QString CuerpoFilaApi(TDataSet& Datos, bool EsInsercion) {
  // Can change the row: an insert with a null id gets a GUID written into it. The secret columns
  // are in clear, so the result does not belong in a log.
  return QString::fromUtf8(ConstruirCuerpo(Datos, EsInsercion, false, true));
}

bool AgregarRegistroRemoto(const QString& Tabla, const QString& CampoClave, TMemTable& Datos, QString& Error) {
  const QString linea = UsuarioNube() + QStringLiteral(": AgregarRegistroRemoto/") + Tabla + QLatin1Char('/') + CampoClave;
  const THttpCliente cliente;
  // Lives outside the attempt so that it survives retries. Numbering is skipped when CampoClave is
  // empty or "id"; the upload passes it empty, so uploaded rows keep the numbers they already
  // have.
  bool claveReservada = false;
  return EscribirConIntentos([&](int& ultimoCodigo) {
    QString errorLogin;
    // The error text is not read; the answer to the write itself decides what happens next.
    AsegurarToken(errorLogin);
    TPeticionHttp p = PeticionEscritura(UrlColeccion(Tabla));
    // One number per row, not per attempt: a retried row keeps the key it was first sent with.
    if (!claveReservada && !CampoClave.isEmpty() && CampoClave.compare(QLatin1String("id"), Qt::CaseInsensitive) != 0) {
      // A missing key column, or a name refused below, raises before anything is sent and ends the
      // write without another attempt.
      const int indice = Datos.IndiceCampo(CampoClave);
      if (indice < 0) throw Excepcion(QStringLiteral("No se puede identificar campo clave en tabla: ") + Tabla);
      if (!EsIdentificadorSimple(Tabla) || !EsIdentificadorSimple(CampoClave))
        throw Excepcion(QStringLiteral("Nombre de tabla o campo no válido para numerar: ") + Tabla + QLatin1Char('.') +
                        CampoClave);
      EscribirEnFila(Datos, indice, qint64(ObtenerSiguienteSecuencia(CampoClave, Tabla)));
      // Set after the number is in the row. If obtaining it raises because the host name did not
      // resolve, the next attempt asks for one again.
      claveReservada = true;
    }
    // The body to send is built first because it may assign the id; the log copy built after it
    // then shows that same id.
    p.Cuerpo = ConstruirCuerpo(Datos, true, false, true);
    const QByteArray cuerpoLog = ConstruirCuerpo(Datos, true, true, false);
    const TRespuestaHttp r = cliente.Enviar(p);
    ultimoCodigo = r.Codigo;
    if (r.Codigo >= 200 && r.Codigo <= 299) {
      TJsonDocumento doc;
      QString errorJson;
      // A 2xx status is not enough, since the local row is written from the answer. Raising here
      // ends the write, so a row the cloud already answered with success is not sent a second
      // time.
      if (!JsonParsear(r.Cuerpo, doc, &errorJson) || !doc.IsObject()) {
        if (errorJson.isEmpty()) errorJson = QStringLiteral("la respuesta no es un objeto JSON");
        Error = errorJson;
        EscribirLogTiempo(QStringLiteral("Error de JSON: ") + Error);
        EscribirLogError(linea + QStringLiteral("ERROR:  ") + QString::fromUtf8(r.Cuerpo.left(2000)));
        throw Excepcion(QStringLiteral("Error al parsear json: ") + Error + QLatin1Char(';') +
                        QString::fromUtf8(r.Cuerpo.left(2000)));
      }
      // A stamp given by the cloud is kept. Only a null or missing one is filled, with the current
      // time in UTC, before the answer is stored locally.
      if (JsonEsNuloOFalta(doc, QStringLiteral("insertedon"))) {
        const QString ahora = FechaAISOUTC(AhoraFH());
        // These bytes die at the end of this block while doc is used after it, so the calls below
        // pass the allocator, which makes rapidjson copy the text.
        const QByteArray a = ahora.toUtf8();
        if (TJsonValor* m = doc.HasMember("insertedon") ? &doc["insertedon"] : nullptr)
          m->SetString(a.constData(), rapidjson::SizeType(a.size()), doc.GetAllocator());
        else
          doc.AddMember(TJsonValor("insertedon", doc.GetAllocator()),
                        TJsonValor(a.constData(), rapidjson::SizeType(a.size()), doc.GetAllocator()), doc.GetAllocator());
      }
      QString errorLocal;
      // A failure here counts as a failed write although the cloud has accepted the row, and it is
      // not retried.
      if (!ActualizarInsertarRegistroLocalJsonTools(Tabla, CampoClave, doc, errorLocal)) {
        EscribirLogError(linea + QStringLiteral(" ERROR:  ") + errorLocal);
        throw Excepcion(errorLocal);
      }
      return TDesenlace::Exito;
    }
    TratarRespuestaFallida(r, linea, cuerpoLog, true);
    return TDesenlace::Reintentar;
  }, Error);
}

bool ActualizarRegistroRemotoApi(const QString& Tabla, const QString& CampoClave, TDataSet& Datos, QString& Error) {
  const QString linea = UsuarioNube() + QStringLiteral(": ActualizarRegistroRemoto/") + Tabla + QLatin1Char('/') + CampoClave;
  const THttpCliente cliente;
  return EscribirConIntentos([&](int& ultimoCodigo) {
    QString clave;
    const int indice = CampoClave.isEmpty() ? -1 : Datos.IndiceCampo(CampoClave);
    if (indice >= 0 && !Datos.Fields(indice).IsNull()) clave = Datos.Fields(indice).AsString();
    // A missing column, a null and an empty text are all refused here: without a key the address
    // would be that of the whole collection instead of one row.
    if (clave.isEmpty()) throw Excepcion(QStringLiteral("No se puede identificar campo clave en tabla: ") + Tabla);
    // The key is one path segment, whatever characters it holds.
    TPeticionHttp p =
        PeticionEscritura(UrlColeccion(Tabla) + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(clave)));
    // Built as an update: no GUID is created and a null id goes out as null. The body is not
    // masked because this method does not log it.
    p.Cuerpo = ConstruirCuerpo(Datos, false, false, false);
    const TRespuestaHttp r = cliente.Enviar(p);
    ultimoCodigo = r.Codigo;
    if (r.Codigo >= 200 && r.Codigo <= 299) {
      // The content of the answer is not used. Bringing the local row into step is left to the
      // caller, as GuardarRegistroSincronizado does for cloud-first tables.
      return TDesenlace::Exito;
    }
    if (RazonNombreNoResuelto(r)) FallarNombreNoResuelto(r);
    // This method does not call AsegurarToken first; an expired token shows up as a rejection here
    // and costs one of the three attempts.
    if (EsNoAutorizado(r)) {
      RenovarTokenTras401();
      return TDesenlace::Reintentar;
    }
    const QString descripcion = DescripcionErrorEnApi(QString::fromUtf8(r.Cuerpo));
    if (r.Codigo == 400) {
      EscribirLogError(linea + QStringLiteral(" ERROR:  (400, solicitud) ") + descripcion);
      throw Excepcion(QStringLiteral("Error en solicitud: ") + descripcion);
    }
    // The range starts at 402 because 401 is not a final refusal: it leads to another attempt. 400
    // was raised just above with its own log text.
    if (r.Codigo >= 402 && r.Codigo <= 499) {
      EscribirLogError(linea + QStringLiteral(" ERROR:  (>= 402, solicitud) ") + descripcion);
      throw Excepcion(QStringLiteral("Error en solicitud: ") + descripcion);
    }
    if (r.Codigo >= 500 && r.Codigo <= 599) {
      EscribirLogError(linea + QStringLiteral(" ERROR:  (500, servidor) ") + descripcion);
      throw Excepcion(QStringLiteral("Error en el servidor: ") + descripcion);
    }
    return TDesenlace::Reintentar;
  }, Error, &linea);
}

bool AgregarRegistroRemotoJSONToolsApi(const QString& Tabla, const QString& Json, QString& Error) {
  // Blank text is turned away before any request, so no attempt is spent on it.
  if (Json.trimmed().isEmpty()) {
    Error = QStringLiteral("La tabla en memoria %1 esta vacia").arg(Tabla) + QStringLiteral(" (cód. 4)");
    return false;
  }
  const QString linea = UsuarioNube() + QStringLiteral(": AgregarRegistroRemotoJSONTools/") + Tabla + QLatin1Char('/');
  const THttpCliente cliente;
  return EscribirConIntentos([&](int& ultimoCodigo) {
    QString errorLogin;
    AsegurarToken(errorLogin);
    TPeticionHttp p = PeticionEscritura(UrlColeccion(Tabla));
    // The text goes out exactly as given on every attempt: no id or number is assigned, and the
    // answer is not stored in the local table.
    p.Cuerpo = Json.toUtf8();
    const TRespuestaHttp r = cliente.Enviar(p);
    ultimoCodigo = r.Codigo;
    if (r.Codigo >= 200 && r.Codigo <= 299) {
      return TDesenlace::Exito;
    }
    // The ready text may hold anything; the log names the call, not the body.
    TratarRespuestaFallida(r, linea, QByteArrayLiteral("(cuerpo JSON dado)"), false);
    return TDesenlace::Reintentar;
  }, Error);
}

bool AgregarRegistro(const QString& Tabla, const QString& CampoClave, TMemTable& Datos, QString& Error) {
  // Stays at this value when the local database has no Modelos table, and the row is then written
  // locally like that of an unclassified table.
  qint64 tipo = kNoEncontrado;
  try {
    if (ExisteTabla(QStringLiteral("Modelos"))) tipo = TipoSincroTabla(Tabla);
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
    return false;
  }
  if (tipo == TipoSincro::DesdeNube) {
    if (AgregarRegistroRemoto(Tabla, CampoClave, Datos, Error)) return true;
    // The cloud refused the row: the pending insert of the caller's table is cancelled.
    try {
      // A row that was already posted is deleted instead of cancelled. If this cleanup raises, the
      // failure is only logged and Error keeps the reason of the failed write.
      if (Datos.State() == TEstadoDataSet::Insertando) Datos.Cancel();
      else if (Datos.Active() && !Datos.IsEmpty() && Datos.RecNo() >= 0) Datos.Delete();
    } catch (const std::exception& e) {
      EscribirLogError(UsuarioNube() + QStringLiteral(": AgregarRegistro/") + Tabla + QStringLiteral(" ERROR:  ") + MensajeDe(e));
    }
    return false;
  }
  // These rows are written locally without waiting for the cloud; for the types that upload, a
  // synchronisation run sends them later. A type outside both groups is an error and writes
  // nothing.
  if (tipo == kNoEncontrado || tipo == TipoSincro::SoloLocal || TipoSincro::SeSube(tipo))
    return AgregarRegistroLocal(Tabla, CampoClave, Datos, Error);
  Error = QStringLiteral("Tipo de sincronización desconocido (%1) en tabla: ").arg(tipo) + Tabla;
  return false;
}

bool GuardarRegistroSincronizado(const QString& Tabla, const QString& CampoClave, TMemTable& Datos, bool Nuevo,
                                 QString& Error) {
  Error.clear();
  if (Nuevo) return AgregarRegistro(Tabla, CampoClave, Datos, Error);
  if (!ActualizarRegistro(Tabla, CampoClave, Datos, Error)) return false;
  qint64 tipo = kNoEncontrado;
  try {
    // By now the update has been made, so a false from this point on does not mean that nothing
    // was written.
    tipo = TipoSincroTabla(Tabla);
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
    return false;
  }
  // A cloud-first table's update reached the cloud only; the local row follows what it accepted.
  if (tipo == TipoSincro::DesdeNube) return ActualizarInsertarRegistroLocal(Tabla, CampoClave, Datos, Error);
  return true;
}

void AgregarRegistroRemotoYLocal(const QString& Tabla, const QString& CampoClave, TMemTable& Datos, QString& Error) {
  Error.clear();
  // Exceptions stop inside this method and become text in Error, so one bad row does not break the
  // upload loop that calls it. Since nothing is returned, an empty Error is the sign of success.
  try {
    if (!AgregarRegistroRemoto(Tabla, CampoClave, Datos, Error)) {
      EscribirLogError(UsuarioNube() + QStringLiteral(": AgregarRegistroRemotoYLocal/(Remoto)/") + Tabla + QLatin1Char('/') +
                       CampoClave + QStringLiteral(" ERROR:  ") + Error);
      const QString texto = QStringLiteral("Error al insertar registro en tabla remota (") + Tabla +
                            QStringLiteral(") - ERROR: ") + Error;
      EscribirLogTiempo(texto);
      InsertarRegistro(CodigoRegistro::ErrorRegistroRemoto, texto);
      // Leaves before the stamps are touched, so the local row does not come to look sent.
      return;
    }
    const int indiceMarca = Datos.IndiceCampo(QStringLiteral("updatedon"));
    // A table without this column has no stamps to set; the row counts as written and Error stays
    // empty.
    if (indiceMarca < 0) return;
    // Only the two stamps change: the row keeps the values the cloud answered and its own audit
    // columns (who and when it was last modified).
    const QString ahora = FechaAISOUTC(AhoraFH());
    const int indiceAlta = Datos.IndiceCampo(QStringLiteral("insertedon"));
    if (indiceAlta >= 0) EscribirEnFila(Datos, indiceAlta, ahora);
    // One moment is used for both stamps, in the row in memory and in the local table, so the
    // copies agree to the last digit.
    EscribirEnFila(Datos, indiceMarca, ahora);
    QString errorLocal;
    bool hecho = false;
    const int indiceId = Datos.IndiceCampo(QStringLiteral("id"));
    // A row that came with a null id received its GUID while the body was built, so this mostly
    // catches a table that has no id column.
    if (indiceId < 0 || Datos.Fields(indiceId).IsNull()) {
      errorLocal = QStringLiteral("No se puede identificar campo clave en tabla: ") + Tabla;
    } else {
      // The row is found by id and not by CampoClave, which may be empty here.
      QString sql = QStringLiteral("UPDATE ") + IdentificadorSQL(Tabla) + QStringLiteral(" SET UpdatedOn=") + QuotedStr(ahora);
      if (indiceAlta >= 0) sql += QStringLiteral(", InsertedOn=") + QuotedStr(ahora);
      sql += QStringLiteral(" WHERE id=") + QuotedStr(Datos.Fields(indiceId).AsString());
      hecho = EjecutarQuery(Tabla, sql, errorLocal);
    }
    // The cloud already has the row at this point; the separate event code tells this case from a
    // refusal by the cloud.
    if (!hecho) {
      Error = errorLocal;
      EscribirLogError(UsuarioNube() + QStringLiteral(": AgregarRegistroRemotoYLocal/(Local)/") + Tabla +
                       QStringLiteral("/ID ERROR:  ") + Error);
      const QString texto = QStringLiteral("Error al actualizar registro en tabla local (") + Tabla +
                            QStringLiteral(") - ERROR: ") + Error;
      EscribirLogTiempo(texto);
      InsertarRegistro(CodigoRegistro::ErrorRegistroLocal, texto);
    }
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
    EscribirLogError(UsuarioNube() + QStringLiteral(": AgregarRegistroRemotoYLocal/") + Tabla + QStringLiteral(" ERROR:  ") + Error);
  } catch (...) {
    Error = QStringLiteral("Error desconocido");
    EscribirLogError(UsuarioNube() + QStringLiteral(": AgregarRegistroRemotoYLocal/") + Tabla + QStringLiteral(" ERROR:  ") + Error);
  }
}

bool GuardarRegistroTablaLocal(const QString& Tabla, TTabla* Registro, QString& Error) {
  // Nothing to save counts as done, and Error is left as it was.
  if (!Registro) return true;
  try {
    const QString sql = Registro->GenerarSQL(false);
    if (EjecutarQuery(Tabla, sql, Error)) return true;
    // The database's error text goes through RedactarSQL before it reaches the log line and the
    // caller.
    Error = RedactarSQL(Error);
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
  }
  EscribirLogError(UsuarioLogin + QStringLiteral(": GuardarRegistroTabla/") + Tabla + QStringLiteral(" ERROR:  ") + Error);
  return false;
}

namespace {

// The statement of the rows to send, with all columns.
QString SelectFilasParaSubir(const QString& Tabla) {
  const QString mayus = Tabla.toUpper();
  // ContarFilasParaSubir and CargarTablaEnApi both build on this statement, so the count and the
  // upload follow the same rule. The alias t is what the pending condition and the additions below
  // refer to.
  QString sql = QStringLiteral("SELECT t.* FROM ") + IdentificadorSQL(Tabla) + QStringLiteral(" t WHERE ") +
                CondicionFilaPendienteSubida(QStringLiteral("t"));
  // Items of a sale still pending are not selected and wait for a later call after the sale has
  // gone up. An item whose sale does not exist locally is not selected either.
  if (mayus == QLatin1String("VENTASITEMS") || mayus == QLatin1String("VENTASSTOCK")) {
    // The cloud never receives an item before its sale: a sale counts as sent by the same rule.
    sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM Ventas v WHERE v.id = t.idVenta AND NOT ") +
           CondicionFilaPendienteSubida(QStringLiteral("v")) + QLatin1Char(')');
  } else if (mayus == QLatin1String("REGISTRO")) {
    // The newest events go first: with 120 pending, one call takes the latest 50 and leaves 70.
    // julianday makes the order follow the moment and not the spelling of the date text.
    sql += QStringLiteral(" AND t.Code IN (") + QLatin1String(kCodigosRegistroSubidos) +
           QStringLiteral(") ORDER BY julianday(t.fCreacion) DESC LIMIT ") + QString::number(kTamanoLote);
  }
  return sql;
}

}  // namespace

int ContarFilasParaSubir(const QString& Tabla) {
  TMemTable filas;
  QString error;
  // Wrapping the whole statement keeps its limit, so for Registro the count does not go above 50
  // however many events wait.
  if (!CargarQueryDesdeFS(QStringLiteral("SELECT COUNT(*) AS n FROM (") + SelectFilasParaSubir(Tabla) + QLatin1Char(')'),
                          filas, &error))
    throw Excepcion(QStringLiteral("Error al contar registros para subir (") + Tabla + QStringLiteral("): ") + error);
  filas.First();
  return filas.Eof() ? 0 : int(filas.Fields(0).AsInteger());
}

bool CargarTablaEnApi(const QString& Tabla, const std::function<bool()>& Cancelada) {
  TMemTable filas;
  QString error;
  // The selection is loaded once, before the first send; rows that become pending during the
  // upload wait for the next call.
  if (!CargarQueryDesdeFS(SelectFilasParaSubir(Tabla), filas, &error))
    throw Excepcion(QStringLiteral("Error al cargar registros para subir (") + Tabla + QStringLiteral("): ") + error);
  const int n = filas.RecordCount();
  const bool esRegistro = Tabla.compare(QLatin1String("Registro"), Qt::CaseInsensitive) == 0;
  const QString inicio = QStringLiteral("Cargando Tabla (") + Tabla + QStringLiteral(") en API (") + QString::number(n) +
                         QStringLiteral(") registros.");
  EscribirLogTiempo(inicio);
  // Uploading the event log records no event about itself, since that could leave new rows to send
  // after every upload.
  if (n > 0 && !esRegistro) InsertarRegistro(CodigoRegistro::SubidaTabla, inicio);

  filas.First();
  while (!filas.Eof()) {
    // Looked at between batches: with 120 rows, before rows 1, 51 and 101. A stop asked for in the
    // middle of a batch lets that batch finish. An empty function means the upload cannot be
    // cancelled.
    if (Cancelada && Cancelada()) break;
    for (int posicion = 0; posicion < kTamanoLote && !filas.Eof(); ++posicion) {
      TMemTable fila;
      // Each row is sent from a table of its own, because sending may write an id and stamps into
      // the current record; the list being walked stays unedited.
      CopiarRegistroADataSetMemoria(fila, filas);
      fila.First();
      // Not read afterwards: AgregarRegistroRemotoYLocal has already logged the failure.
      QString errorFila;
      // A refused row stays unsent and is tried again in the next run; the next row follows.
      AgregarRegistroRemotoYLocal(Tabla, QString(), fila, errorFila);
      filas.Next();
    }
  }

  const QString fin = QStringLiteral("Cargando Tabla (") + Tabla + QStringLiteral(") en API - Terminado");
  EscribirLogTiempo(fin);
  if (n > 0 && !esRegistro) InsertarRegistro(CodigoRegistro::SubidaTabla, fin);
  // True even when rows were refused or the upload was cancelled, so those cases do not mark the
  // run as failed. A selection that cannot be loaded raises instead.
  return true;
}

void InstalarGanchosSubida() {
  // Starts from the hooks already installed and replaces five of them, so that those set by other
  // modules survive when the whole set is installed again below.
  TGanchosNube g = GanchosNube();
  g.ActualizarRegistroRemoto = [](const QString& tabla, const QString& campoClave, TDataSet& datos, QString& error) {
    return ActualizarRegistroRemotoApi(tabla, campoClave, datos, error);
  };
  g.GuardarRegistroTabla = [](const QString& tabla, TTabla* registro, QString& error) {
    return GuardarRegistroTablaLocal(tabla, registro, error);
  };
  g.AgregarRegistroRemotoJSONTools = [](const QString& tabla, const QString& json, QString& error) {
    return AgregarRegistroRemotoJSONToolsApi(tabla, json, error);
  };
  g.AgregarRegistro = [](const QString& tabla, const QString& campoClave, TMemTable& datos, QString& error) {
    return AgregarRegistro(tabla, campoClave, datos, error);
  };
  g.GuardarRegistroSincronizado = [](const QString& tabla, const QString& campoClave, TMemTable& datos, bool nuevo,
                                     QString& error) {
    return GuardarRegistroSincronizado(tabla, campoClave, datos, nuevo, error);
  };
  InstalarGanchosNube(g);
  // This hook has no way to return an error; the text is dropped here because the method logs its
  // own failures.
  InstalarGanchoAgregarRegistroRemotoYLocal([](const QString& tabla, const QString& campoClave, TMemTable& fila) {
    QString error;
    AgregarRegistroRemotoYLocal(tabla, campoClave, fila, error);
  });
}
