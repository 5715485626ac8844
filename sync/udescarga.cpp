// Table downloads from the cloud and their writing into the local tables.
#include "sync/udescarga.h"
#include "sync/uinstalar_sync.h"

#include "data/ganchos.h"
#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "data/utabla.h"
#include "settings/variables_configuracion.h"
#include "sync/ucodigos_sincro.h"
#include "sync/umodelo.h"
#include "sync/unube.h"
#include "sync/unube_comun.h"

#include "platform/memtable.h"

#include <QMutex>
#include <QStringList>

#include <atomic>

namespace Descarga {

namespace {

std::atomic<int> g_filasPorPagina{kFilasPorPagina};
QMutex g_lockCancelacion;
std::function<bool()> g_cancelacion;

bool Cancelado() {
  std::function<bool()> f;
  {
    QMutexLocker l(&g_lockCancelacion);
    f = g_cancelacion;
  }
  return f && f();
}

const QString kSinDatosRemotos = QStringLiteral("Error al cargar datos remotos para estado de sincronizacion");
const QString kSinFilas = QStringLiteral("La nube no envió filas: ");
const QString kSinToken = QStringLiteral("No hay token establecido");

void ValidarTabla(const QString& tabla) {
  if (!Modelo::EsIdentificadorTablaValido(tabla))
    throw Excepcion(QStringLiteral("Nombre de tabla no válido: ") + tabla.left(64));
}

QString LineaCuerpo(const QString& cuerpo) {
  if (cuerpo.size() <= 2000) return QStringLiteral("  Response Body: ") + cuerpo;
  return QStringLiteral("  Response Body (primeros 2000 chars): ") + cuerpo.left(2000);
}

// One GET of a page: the body as read (gzip inflated) and the data stamp header.
struct TPagina {
  QString Cuerpo;
  QString Sello;
};

// The body of a page. A short body is read as it came, so that an empty answer is told apart
// from an empty list.
QString LeerCuerpoPagina(const QByteArray& cuerpo) {
  if (cuerpo.size() <= 10) return QString::fromUtf8(cuerpo);
  return LeerCuerpoDescargado(cuerpo);
}

TPagina Descargar(const THttpCliente& cliente, const QString& url) {
  QString errorLogin;
  AsegurarToken(errorLogin);
  TPeticionHttp p = PeticionNube("GET", url);
  AgregarCabecerasGzip(p, "application/json");
  AgregarAutorizacion(p, TokenApi());
  const TRespuestaHttp r = cliente.Get(p);
  FallarPorRazon(r);
  TPagina pagina;
  pagina.Cuerpo = LeerCuerpoPagina(r.Cuerpo);
  pagina.Sello = QString::fromUtf8(r.Cabecera("Ultima-Modificacion-DML")).trimmed();
  if (pagina.Sello.isEmpty())
    EscribirLogTiempo(QStringLiteral("Header Ultima-Modificacion-DML no encontrado en respuesta"));
  else
    EscribirLogTiempo(QStringLiteral("Header Ultima-Modificacion-DML recibido: ") + pagina.Sello);
  return pagina;
}

// Why a parsed page is not a list of rows: the message of an error body when it has one.
QString RazonSinFilas(const TJsonDocumento& doc) {
  if (doc.IsObject()) {
    const TJsonValor* error = JsonMiembro(doc, "error");
    const TJsonValor* mensaje = error && error->IsObject() ? JsonMiembro(*error, "message") : nullptr;
    if (mensaje && mensaje->IsString() && mensaje->GetStringLength() > 0) return JsonValorComoTexto(*mensaje);
    if (error && error->IsString() && error->GetStringLength() > 0) return JsonValorComoTexto(*error);
    return QStringLiteral("la respuesta es un objeto, no una lista de filas");
  }
  return QStringLiteral("la respuesta no es una lista de filas");
}

// A page is a list of rows; anything else (an empty answer, an error body, any other value)
// fails the download, so that it is never taken for a table without rows.
void ExigirLista(const QString& cuerpo, const TJsonDocumento& filas) {
  if (cuerpo.trimmed().isEmpty()) throw Excepcion(kSinFilas + QStringLiteral("la respuesta está vacía"));
  if (!filas.IsArray()) throw Excepcion(kSinFilas + RazonSinFilas(filas));
}

// What the paging loop asks of each form of download.
struct TFormaDescarga {
  // The query of the page that skips that many rows; the form writes its log line.
  std::function<QString(int Saltear)> Query;
  // Parses a page's body; raises "Error de JSON: " + message after the form's log lines.
  std::function<void(const TPagina& Pagina, const QString& Url, TJsonDocumento& Filas)> Parsear;
  // Every page that arrived as a list (maybe empty) with its data stamp header; false stops the
  // download (it was cancelled).
  std::function<bool(TJsonDocumento& Filas, const QString& Sello)> AlRecibir;
  // Writes the form's lines for a failed page and gives the text the download raises.
  std::function<QString(const std::exception& Fallo, const QString& Url, const QString& UltimoCuerpo)> AlFallar;
};

// The one paging loop of both downloads: page after page until an empty one (a table that is not
// paged has one page). A page refused with 401 leads to a new login and the same page again, up
// to kReintentos401 refusals in a row; that last refusal, like every other failure, raises the
// form's text with the failure's kind, so the caller logs it and keeps the table's stamp.
void RecorrerPaginas(const QString& Tabla, const TFormaDescarga& forma) {
  const bool paginar = EsTablaPaginada(Tabla);
  const THttpCliente cliente;
  int saltear = 0;
  int rechazos401 = 0;
  QString ultimoCuerpo;
  for (;;) {
    const QString url = UrlBaseApi() + NombreRecursoApi(Tabla) + forma.Query(saltear);
    TJsonDocumento filas;
    QString sello;
    try {
      const TPagina pagina = Descargar(cliente, url);
      ultimoCuerpo = pagina.Cuerpo;
      sello = pagina.Sello;
      if (!pagina.Cuerpo.trimmed().isEmpty()) forma.Parsear(pagina, url, filas);
      ExigirLista(pagina.Cuerpo, filas);
    } catch (const std::exception& e) {
      const QString texto = forma.AlFallar(e, url, ultimoCuerpo);
      if (EsNoAutorizado(e) && ++rechazos401 < kReintentos401) {
        RenovarTokenTras401();
        continue;  // the same page again
      }
      throw ExcepcionConCausa(texto, e);
    }
    rechazos401 = 0;
    const bool vacia = filas.Empty();
    if (!forma.AlRecibir(filas, sello) || vacia || !paginar) return;
    saltear += g_filasPorPagina.load();
  }
}

// Writes one page's statements in one transaction. When the transaction fails for a row's
// content, the rows are written one by one so that only the refused row is lost; a lock that
// outlasts the retries raises.
int GrabarTrozo(const QString& tabla, const QStringList& sentencias) {
  QString error;
  if (EjecutarQueriesEnTransaccion(tabla, sentencias, error)) return int(sentencias.size());
  if (EsErrorDeBloqueo(error)) throw Excepcion(QStringLiteral("Error al grabar filas de ") + tabla + QStringLiteral(": ") + error);
  int grabadas = 0;
  for (const QString& sql : sentencias) {
    if (Cancelado()) break;
    if (EjecutarQuery(tabla, sql, error)) {
      ++grabadas;
    } else if (EsErrorDeBloqueo(error)) {
      throw Excepcion(QStringLiteral("Error al grabar filas de ") + tabla + QStringLiteral(": ") + error);
    } else {
      EscribirLogError(UsuarioLogin + QStringLiteral(": GrabarFilasApiEnTabla/") + tabla +
                       QStringLiteral(" fila rechazada: ") + RedactarSQL(error));
    }
  }
  return grabadas;
}

int Grabar(const QString& tabla, const TJsonValor& filas, QString& nota, QString* ids, int* grabadas) {
  ValidarTabla(tabla);
  if (!filas.IsArray()) return 0;
  TTablaLibre registro;
  int procesadas = 0;
  int total = 0;
  const int porTrozo = g_filasPorPagina.load();
  QStringList trozo;
  for (rapidjson::SizeType i = 0; i < filas.Size(); ++i) {
    if (trozo.isEmpty() && Cancelado()) break;
    const TJsonValor& fila = filas[i];
    if (ids) {
      const TJsonValor* id = JsonMiembro(fila, "id");
      if (id && id->IsString() && id->GetStringLength() > 0) {
        if (!ids->isEmpty()) *ids += QLatin1Char(',');
        *ids += QuotedStr(JsonValorComoTexto(*id));
      }
    }
    trozo << registro.GenerarInsertDesdeJson(tabla, fila, true, nota);
    ++procesadas;
    if (trozo.size() >= porTrozo) {
      total += GrabarTrozo(tabla, trozo);
      trozo.clear();
    }
  }
  if (!trozo.isEmpty()) total += GrabarTrozo(tabla, trozo);
  if (grabadas) *grabadas = total;
  return procesadas;
}

}  // namespace

void EstablecerCancelacion(std::function<bool()> cancelada) {
  QMutexLocker l(&g_lockCancelacion);
  g_cancelacion = std::move(cancelada);
}

void EstablecerFilasPorPagina(int filas) { g_filasPorPagina = filas > 0 ? filas : kFilasPorPagina; }
int FilasPorPagina() { return g_filasPorPagina.load(); }

void ProcesarRespuestaJson(const QString& Cuerpo, TJsonDocumento& Destino) {
  QString error;
  if (JsonParsear(Cuerpo.toUtf8(), Destino, &error)) return;
  EscribirLogTiempo(QStringLiteral("Error de JSON: ") + error + QStringLiteral("\r\nJSON: \r\n") + Cuerpo.left(2000));
  EscribirLogError(UsuarioLogin + QStringLiteral(": ProcesarRespuestaJson ERROR: ") + error);
  EscribirLogError(QStringLiteral("  Response Length: ") + QString::number(Cuerpo.size()));
  EscribirLogError(LineaCuerpo(Cuerpo));
  throw Excepcion(QStringLiteral("Error de JSON: ") + error);
}

void AgregarElementosJson(const TJsonValor& Origen, TJsonDocumento& Destino) {
  if (!Origen.IsArray()) return;
  if (!Destino.IsArray()) Destino.SetArray();
  auto& asignador = Destino.GetAllocator();
  for (const TJsonValor& v : Origen.GetArray()) Destino.PushBack(TJsonValor(v, asignador), asignador);
}

TJsonDocumento ObtenerDatosTablaDesdeApi(const QString& Tabla, const QString& Filtro) {
  ValidarTabla(Tabla);
  TJsonDocumento resultado;
  resultado.SetArray();
  const bool paginar = EsTablaPaginada(Tabla);
  const QString prefijo = UsuarioLogin + QStringLiteral(": ObtenerDatosTablaDesdeApi/") + Tabla;
  TFormaDescarga forma;
  forma.Query = [&](int saltear) {
    const QString query = ConstruirQueryCompleta(Tabla, Filtro, saltear);
    EscribirLogTiempo(prefijo + QStringLiteral(" Filtro: ") + query + QStringLiteral(" ; Paginar: ") +
                      (paginar ? QStringLiteral("Si") : QStringLiteral("No")));
    return query;
  };
  forma.Parsear = [&](const TPagina& p, const QString& url, TJsonDocumento& filas) {
    QString error;
    if (JsonParsear(p.Cuerpo.toUtf8(), filas, &error)) return;
    EscribirLogTiempo(QStringLiteral("Error de JSON / ObtenerDatosTablaDesdeApiJsonTools (") + Tabla +
                      QStringLiteral("):") + error + QStringLiteral("\r\nJSON: \r\n") + p.Cuerpo.left(2000));
    EscribirLogError(prefijo + QStringLiteral(" ERROR JSON Parse: ") + error);
    EscribirLogError(QStringLiteral("  URL: ") + RutaParaLog(url));
    EscribirLogError(QStringLiteral("  Response Length: ") + QString::number(p.Cuerpo.size()));
    EscribirLogError(LineaCuerpo(p.Cuerpo));
    EscribirLogError(QStringLiteral("  bUseGZip: True"));
    EscribirLogError(QStringLiteral("  Condicion: ") + Filtro);
    throw Excepcion(QStringLiteral("Error de JSON: ") + error);
  };
  forma.AlRecibir = [&](TJsonDocumento& filas, const QString&) {
    AgregarElementosJson(filas, resultado);
    return true;
  };
  forma.AlFallar = [&](const std::exception& e, const QString&, const QString& ultimoCuerpo) {
    const QString mensaje = MensajeDe(e);
    EscribirLogError(prefijo + QLatin1Char('/') + Filtro + QStringLiteral(" ERROR ") + mensaje);
    // Without a token the caller hears exactly that.
    if (mensaje == kSinToken) return mensaje;
    return QStringLiteral("Error al descargar: ") + mensaje + QStringLiteral("\r\n") + ultimoCuerpo.left(2000);
  };
  RecorrerPaginas(Tabla, forma);
  return resultado;
}

void ObtenerDatosTablaDesdeApi(const QString& Tabla, const QString& Desde, QString& NotaCambios, QString& SelloDatos,
                               TJsonDocumento& Resultado, int* FilasGrabadas) {
  ValidarTabla(Tabla);
  if (FilasGrabadas) *FilasGrabadas = 0;
  Resultado.SetArray();
  SelloDatos.clear();
  const bool paginar = EsTablaPaginada(Tabla);
  int paginas = 0;
  const QString prefijo = UsuarioLogin + QStringLiteral(": ObtenerDatosTablaDesdeApi/") + Tabla;
  TFormaDescarga forma;
  forma.Query = [&](int saltear) {
    QString query;
    ConstruirFiltroSincronizacion(Tabla, Desde, saltear, query, paginar, g_filasPorPagina.load());
    EscribirLogTiempo(prefijo + QStringLiteral(" Filtro: ") + query);
    return query;
  };
  forma.Parsear = [](const TPagina& p, const QString&, TJsonDocumento& filas) {
    ProcesarRespuestaJson(p.Cuerpo, filas);
  };
  forma.AlRecibir = [&](TJsonDocumento& filas, const QString& sello) {
    if (SelloDatos.isEmpty() && !sello.isEmpty()) {
      if (!ISOAFecha(sello).EsNula()) {
        SelloDatos = sello;
        EscribirLogTiempo(QStringLiteral("Timestamp del header validado: ") + SelloDatos);
      } else {
        EscribirLogTiempo(QStringLiteral("Header Ultima-Modificacion-DML inválido, será ignorado: ") + sello +
                          QStringLiteral(" Error: no es una fecha ISO-8601"));
      }
    }
    if (filas.Empty()) return true;
    AgregarElementosJson(filas, Resultado);
    if (++paginas < kPaginasPorLote) return true;
    int grabadas = 0;
    Grabar(Tabla, Resultado, NotaCambios, nullptr, &grabadas);
    if (FilasGrabadas) *FilasGrabadas += grabadas;
    Resultado.SetArray();
    paginas = 0;
    return !Cancelado();
  };
  forma.AlFallar = [&](const std::exception& e, const QString& url, const QString&) {
    const QString mensaje = MensajeDe(e);
    EscribirLogError(prefijo + QStringLiteral(" ERROR ") + mensaje);
    EscribirLogError(QStringLiteral("  URL: ") + RutaParaLog(url));
    EscribirLogError(QStringLiteral("  bUseGZip: True"));
    return QStringLiteral("Error al descargar: ") + mensaje;
  };
  RecorrerPaginas(Tabla, forma);
}

int GrabarFilasApiEnTabla(const QString& Tabla, const TJsonValor& Filas, QString& NotaCambios) {
  int grabadas = 0;
  Grabar(Tabla, Filas, NotaCambios, nullptr, &grabadas);
  return grabadas;
}

int GrabarFilasApiEnTablaConIds(const QString& Tabla, const TJsonValor& Filas, QString& NotaCambios, QString& Ids) {
  return Grabar(Tabla, Filas, NotaCambios, &Ids, nullptr);
}

int ActualizarTablaDesdeApi(const QString& Tabla, QString& NotaCambios, QString& Ids, const QString& SelloLocal,
                            const QString& SelloRemoto) {
  ValidarTabla(Tabla);
  if (Tabla.toLower() == QLatin1String("productos")) EscribirLogTiempo(QStringLiteral("Productos"));
  NotaCambios.clear();
  Ids.clear();
  QString local = SelloLocal;
  QString remoto = SelloRemoto;
  if (local.isEmpty() && remoto.isEmpty()) {
    if (Tabla.toLower() != QLatin1String("modelos")) {
      // The cloud's catalogue row: a table it does not list is never downloaded.
      QString respuesta;
      ObtenerValorTablaDesdeApi(QString(), QStringLiteral("Modelos"), QStringLiteral("[idtabla]=") + Tabla, respuesta);
      if (respuesta.trimmed().isEmpty()) throw Excepcion(kSinDatosRemotos);
      TJsonDocumento filas;
      QString error;
      if (!JsonParsear(respuesta.toUtf8(), filas, &error)) {
        EscribirLogTiempo(QStringLiteral("Error de JSON / CargarTablaDesdeApi (") + Tabla + QStringLiteral("):") + error);
        throw Excepcion(QStringLiteral("Error de JSON: ") + error);
      }
      if (!filas.IsArray()) {
        // An error body in place of the catalogue row: its message says why.
        EscribirLogError(UsuarioLogin + QStringLiteral(": ActualizarTablaDesdeApi/") + Tabla +
                         QStringLiteral(" Modelos: ") + kSinFilas + RazonSinFilas(filas));
        throw Excepcion(kSinDatosRemotos);
      }
      if (filas.Empty()) throw Excepcion(kSinDatosRemotos);
      remoto = JsonTexto(filas[0], QStringLiteral("ultimamodificaciondml"));
    } else {
      remoto = QStringLiteral("--");
    }
    ObtenerValorTablaDesdeFS(QStringLiteral("UltimaModificacionDML"), QStringLiteral("Modelos"),
                             QStringLiteral("idTabla = ") + QuotedStr(Tabla), local);
    if (EsTablaVacia(Tabla)) local.clear();
  }
  if (local == remoto) return 0;

  QString tipoTexto;
  int tipo = TipoSincro::DesdeNube;  // a table without a local Modelos row
  if (Tabla.toUpper() == QLatin1String("RENGLONES")) {
    tipo = TipoSincro::SoloLocal;
  } else if (ExisteTabla(QStringLiteral("Modelos"))) {
    ObtenerValorTablaDesdeFS(QStringLiteral("iTipoSincro"), QStringLiteral("Modelos"),
                             QStringLiteral("idTabla = ") + QuotedStr(Tabla), tipoTexto);
    bool ok = false;
    const int leido = tipoTexto.trimmed().toInt(&ok);
    if (ok) tipo = leido;
  }
  if (!TipoSincro::SeDescarga(tipo)) return 0;

  EscribirLogTiempo(QStringLiteral("Cargando Tabla (") + Tabla + QStringLiteral(") desde API "));
  TJsonDocumento filas;
  QString selloCabecera;
  int total = 0;
  {
    // Batches written while pages arrive count toward the rows of this download, so that a
    // download whose last batch came out empty still advances the stamp.
    int enLotes = 0;
    Descarga::ObtenerDatosTablaDesdeApi(Tabla, local, NotaCambios, selloCabecera, filas, &enLotes);
    if (!filas.IsArray()) throw Excepcion(QStringLiteral("Error al cargar datos remotos. (") + Tabla + QStringLiteral(")"));
    total = enLotes + GrabarFilasApiEnTablaConIds(Tabla, filas, NotaCambios, Ids);
  }
  EscribirLogTiempo(QStringLiteral("Cargando Tabla (") + Tabla + QStringLiteral(") en BD Local - Terminado"));
  if (total > 0)
    InsertarRegistro(CodigoRegistro::DescargaTabla,
                     QStringLiteral("Cargando Tabla (") + Tabla + QStringLiteral(") en BD Local - Terminado"));
  if (total > 0 && !Cancelado()) {
    QString nuevo = selloCabecera;
    if (!nuevo.isEmpty()) {
      EscribirLogTiempo(QStringLiteral("Usando timestamp del servidor (header): ") + nuevo);
    } else {
      nuevo = FechaAISOUTC(AhoraFH());
      EscribirLogTiempo(QStringLiteral("Usando timestamp de PC como fallback: ") + nuevo);
    }
    // The rows are stored; a stamp that could not be stored only makes the next run ask again.
    if (!ActualizarUltimaModificacionDML(Tabla, nuevo))
      EscribirLogError(UsuarioLogin + QStringLiteral(": ActualizarTablaDesdeApi/") + Tabla +
                       QStringLiteral(" no se pudo guardar la marca de datos ") + nuevo);
  }
  return total;
}

int SincronizarTabla(const QString& Tabla, QString& NotaCambios, QString& Ids, const QString& SelloLocal,
                     const QString& SelloRemoto) {
  try {
    if (!ExisteTabla(Tabla)) Modelo::CreaTablaDesdeApi(Tabla);
    return Descarga::ActualizarTablaDesdeApi(Tabla, NotaCambios, Ids, SelloLocal, SelloRemoto);
  } catch (const std::exception& e) {
    const QString mensaje = MensajeDe(e);
    EscribirLogTiempo(QStringLiteral("Error Sincronizando Tabla (") + Tabla + QStringLiteral("): ") + mensaje);
    InsertarRegistro(CodigoRegistro::ErrorSincronizacion,
                     QStringLiteral("Error Sincronizando Tabla (") + Tabla + QStringLiteral("): ") + mensaje);
    EscribirLogError(UsuarioLogin + QStringLiteral(": ActualizarTablaDesdeApi/") + Tabla +
                     QStringLiteral(" ERROR Sincronizando Tabla: ") + mensaje);
    return -1;
  }
}

namespace {

void AsegurarEstructura(const QString& json, TMemTable& destino) {
  if (destino.FieldCount() > 0 || !destino.FieldDefs.empty()) return;
  CreaEstructuraDesdeJson(json, destino);
}

bool EsColumnaEntera(TTipoCampo tipo) { return tipo == TTipoCampo::Entero || tipo == TTipoCampo::EnteroLargo; }

}  // namespace

void CargarTablaDesdeApi(const QString& Tabla, TMemTable& Destino) {
  TJsonDocumento filas = Descarga::ObtenerDatosTablaDesdeApi(Tabla, QString());
  if (!filas.IsArray() || filas.Empty()) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": CargarTablaDesdeApi/") + Tabla);
    throw Excepcion(QStringLiteral("Error al cargar datos remotos. (") + Tabla + QStringLiteral(")"));
  }
  AsegurarEstructura(QString::fromUtf8(JsonSerializar(filas)), Destino);
  if (!Destino.Active()) Destino.Open();
  for (const TJsonValor& fila : filas.GetArray()) {
    Destino.Append();
    for (int c = 0; c < Destino.FieldCount(); ++c) {
      const TDefCampo& def = Destino.DefCampo(c);
      const TJsonValor* v = JsonMiembro(fila, def.Nombre.toLower());
      try {
        if (EsColumnaEntera(def.Tipo)) {
          if (!v || v->IsNull()) {
            EscribirLog(QStringLiteral("Asignando 0 a campo Integer NULL: ") + def.Nombre + QStringLiteral(" en tabla ") + Tabla);
            Destino.EstablecerValor(c, qint64(0));
          } else {
            Destino.EstablecerValor(c, v->IsNumber() ? qint64(v->GetDouble()) : qint64(0));
          }
        } else if (v) {
          if (v->IsBool()) Destino.EstablecerValor(c, v->GetBool());
          else if (v->IsNumber()) Destino.EstablecerValor(c, v->GetDouble());
          else if (v->IsString()) Destino.EstablecerValor(c, JsonValorComoTexto(*v));
          else Destino.EstablecerValor(c, QVariant());
        }
      } catch (const std::exception& e) {
        EscribirLogError(QStringLiteral("Error asignando campo ") + def.Nombre + QStringLiteral(" tabla ") + Tabla +
                         QStringLiteral(": ") + MensajeDe(e));
        Destino.Cancel();
        throw;
      }
    }
    Destino.Post();
  }
}

void CargarTablaDesdeJson(const QString& Json, TMemTable& Destino) {
  TJsonDocumento filas;
  QString error;
  if (!JsonParsear(Json.toUtf8(), filas, &error)) {
    EscribirLogTiempo(QStringLiteral("Error de JSON: ") + error);
    EscribirLogTiempo(QStringLiteral("Error de JSON / CargarTablaDesdeJson:") + error);
    return;
  }
  if (!filas.IsArray() || filas.Empty()) return;
  AsegurarEstructura(Json, Destino);
  if (!Destino.Active()) Destino.Open();
  for (const TJsonValor& fila : filas.GetArray()) {
    Destino.Append();
    for (int c = 0; c < Destino.FieldCount(); ++c) {
      const TJsonValor* v = JsonMiembro(fila, Destino.DefCampo(c).Nombre);
      if (!v) continue;
      if (v->IsBool()) Destino.EstablecerValor(c, v->GetBool());
      else if (v->IsNumber()) Destino.EstablecerValor(c, v->GetDouble());
      else if (v->IsString()) Destino.EstablecerValor(c, JsonValorComoTexto(*v));
    }
    Destino.Post();
  }
}

}  // namespace Descarga

void InstalarGanchosDescarga() {
  TGanchosNube g = GanchosNube();
  g.CreaTablaDesdeApi = [](const QString& tabla) { Modelo::CreaTablaDesdeApi(tabla); };
  g.ActualizarTablaDesdeApi = [](const QString& tabla, QString& nota, QString& ids, const QString& local,
                                 const QString& remoto) {
    return Descarga::ActualizarTablaDesdeApi(tabla, nota, ids, local, remoto);
  };
  g.ObtenerDatosTablaDesdeApi = [](const QString& tabla, const QString& filtro) {
    return Descarga::ObtenerDatosTablaDesdeApi(tabla, filtro);
  };
  InstalarGanchosNube(g);
}

void DeclararGanchosDescarga() {
  // Without it a download simply runs to its end: a cancelled run is only noticed later.
  DeclararGancho(QStringLiteral("Descarga.Cancelacion"), TNecesidadGancho::Opcional, [] {
    QMutexLocker l(&Descarga::g_lockCancelacion);
    return static_cast<bool>(Descarga::g_cancelacion);
  });
}
