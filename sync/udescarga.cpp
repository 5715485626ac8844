// Table downloads from the cloud and their writing into the local tables.
#include "sync/udescarga.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/utabla.h"
#include "settings/variables_configuracion.h"
#include "sync/umodelo.h"
#include "sync/unube.h"
#include "sync/unube_comun.h"

#include "platform/memtable.h"

#include <QMutex>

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

// The comma-separated point-of-sale numbers of the branch, kept to plain integers: the list is
// written into a JSON filter.
QString ListaPuntosDeVenta() {
  QStringList numeros;
  for (const QString& parte : PuntosDeVentaInicializados().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const qint64 n = parte.trimmed().toLongLong(&ok);
    if (ok) numeros << QString::number(n);
  }
  return numeros.join(QLatin1Char(','));
}

QString Combinar(const QString& filtro, const QString& condicion) {
  if (filtro.isEmpty()) return condicion;
  return QStringLiteral("{\"and\": [") + filtro + QLatin1Char(',') + condicion + QStringLiteral("]}");
}

QString CondicionPuntosDeVenta() {
  return QStringLiteral("{\"idpv\":{\"inq\": [") + ListaPuntosDeVenta() + QStringLiteral("]}}");
}

QString TextoJson(const QString& texto) {
  TEscritorJson e;
  e.Texto(texto);
  return QString::fromUtf8(e.Resultado());
}

QString MiembrosPagina(int limite, int saltear) {
  return QStringLiteral("\"limit\":%1,\"skip\":%2,\"order\":\"insertedon ASC\"").arg(limite).arg(saltear);
}

QString ArmarQuery(const QString& where, bool paginar, int limite, int saltear) {
  const bool conCondicion = !where.trimmed().isEmpty();
  if (paginar) {
    const QString p = MiembrosPagina(limite, saltear);
    return QStringLiteral("?filter=") +
           CodificarElementoQuery(conCondicion ? QStringLiteral("{\"where\":") + where + QLatin1Char(',') + p + QLatin1Char('}')
                                               : QLatin1Char('{') + p + QLatin1Char('}'));
  }
  if (!conCondicion) return QString();
  return QStringLiteral("?filter=") + CodificarElementoQuery(QStringLiteral("{\"where\":") + where + QLatin1Char('}'));
}

void ValidarTabla(const QString& tabla) {
  if (!Modelo::EsIdentificadorTablaValido(tabla))
    throw Excepcion(QStringLiteral("Nombre de tabla no válido: ") + tabla.left(64));
}

QString LineaCuerpo(const QString& cuerpo) {
  if (cuerpo.size() <= 2000) return QStringLiteral("  Response Body: ") + cuerpo;
  return QStringLiteral("  Response Body (primeros 2000 chars): ") + cuerpo.left(2000);
}

// One GET of a page: the body as read (short bodies "[]", gzip inflated) and the data stamp header.
struct TPagina {
  QString Cuerpo;
  QString Sello;
};

TPagina Descargar(const THttpCliente& cliente, const QString& url) {
  QString errorLogin;
  AsegurarToken(errorLogin);
  TPeticionHttp p = PeticionNube("GET", url);
  AgregarCabecerasGzip(p, "application/json");
  AgregarAutorizacion(p, TokenApi());
  const TRespuestaHttp r = cliente.Get(p);
  TPagina pagina;
  pagina.Cuerpo = LeerCuerpoDescargado(r.Cuerpo);
  pagina.Sello = QString::fromUtf8(r.Cabecera("Ultima-Modificacion-DML")).trimmed();
  if (pagina.Sello.isEmpty())
    EscribirLogTiempo(QStringLiteral("Header Ultima-Modificacion-DML no encontrado en respuesta"));
  else
    EscribirLogTiempo(QStringLiteral("Header Ultima-Modificacion-DML recibido: ") + pagina.Sello);
  return pagina;
}

bool EsNoAutorizado(const QString& mensaje) {
  return EsFallo401(mensaje) || mensaje.toUpper().contains(QLatin1String("UNAUTHORIZED"));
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

bool EsTablaPaginada(const QString& Tabla) {
  static const QStringList paginadas = {"ventas",  "ventasitems", "compras", "comprasitems", "movstock",
                                        "movstockitems", "movcaja", "cajas", "productos", "stockenfecha"};
  return paginadas.contains(Tabla.toLower());
}

QString CodificarElementoQuery(const QString& Texto) {
  static const QByteArray reservados = "\"#%&+/:;<=>?@[\\]^_`{|}~";
  const QByteArray utf8 = Texto.toUtf8();
  QByteArray salida;
  salida.reserve(utf8.size() * 2);
  static const char* hex = "0123456789ABCDEF";
  for (char c : utf8) {
    const uint8_t b = uint8_t(c);
    if (b <= 32 || b >= 127 || reservados.contains(c)) {
      salida += '%';
      salida += hex[b >> 4];
      salida += hex[b & 15];
    } else {
      salida += c;
    }
  }
  return QString::fromLatin1(salida);
}

QString FiltroAlcanceTabla(const QString& Tabla, const QString& Filtro) {
  const QString t = Tabla.toUpper();
  const QString S = QString::number(idSucursal);
  const QString D = QString::number(idDeposito);
  static const QStringList porSucursal = {"DELIVERY", "PUNTOSVENTA", "SUCURSALES", "COMPRAS", "COMPRASITEMS", "IMPUESTOSXCOMPRA"};
  static const QStringList porDeposito = {"CAJAS", "MOVSTOCKITEMS", "STOCKENFECHA"};
  static const QStringList porPunto = {"MOVCAJA", "PARAMETROS", "VENTAS", "VENTASITEMS"};
  if (porSucursal.contains(t)) return Combinar(Filtro, QStringLiteral("{\"idsucursal\":") + S + QLatin1Char('}'));
  if (porDeposito.contains(t)) return Combinar(Filtro, QStringLiteral("{\"iddeposito\":") + D + QLatin1Char('}'));
  if (porPunto.contains(t)) return Combinar(Filtro, CondicionPuntosDeVenta());
  if (t == QLatin1String("VENTASSTOCK")) {
    if (Filtro.isEmpty()) return QStringLiteral("{\"iddeposito\":") + D + QLatin1Char('}');
    return Combinar(Filtro, CondicionPuntosDeVenta());
  }
  if (t == QLatin1String("MOVSTOCK"))
    return Combinar(Filtro, QStringLiteral("{\"or\":[{\"iddeporigen\":") + D + QStringLiteral("}, {\"iddepdestino\":") + D +
                                QStringLiteral("}]}"));
  return Filtro;
}

QString FiltroFechaMovimientos(const QString& Tabla, const QString& Filtro) {
  static const QStringList movimientos = {"CAJAS",   "MOVCAJA",      "MOVSTOCK",         "MOVSTOCKITEMS",
                                          "VENTAS",  "VENTASITEMS",  "VENTASSTOCK",      "COMPRAS",
                                          "COMPRASITEMS", "IMPUESTOSXCOMPRA", "STOCKENFECHA"};
  if (SincronizarTodo || !movimientos.contains(Tabla.toUpper())) return Filtro;
  // The bound keeps its apostrophes inside the JSON string, as the cloud compares it.
  const QString cota = QStringLiteral("{\"insertedon\": {\"gt\":") + TextoJson(FechaInicioMesesStockISO()) + QStringLiteral("}}");
  return Combinar(Filtro, cota);
}

void ConstruirFiltroSincronizacion(const QString& Tabla, const QString& Desde, int Saltear, QString& Query, bool Paginar,
                                   int Limite) {
  const QString alcance = FiltroAlcanceTabla(Tabla, QString());
  QString where;
  if (!Desde.isEmpty()) {
    const QString t = TextoJson(Desde);
    const QString d = QStringLiteral("{\"or\": [{\"insertedon\": {\"gt\":") + t + QStringLiteral("}}, {\"updatedon\": {\"gt\":") + t +
                      QStringLiteral("}}]}");
    where = alcance.isEmpty() ? d : QStringLiteral("{\"and\": [") + alcance + QStringLiteral(", ") + d + QStringLiteral("]}");
  } else {
    const QString m = FiltroFechaMovimientos(Tabla, QString());
    if (!alcance.isEmpty() && !m.isEmpty()) where = QStringLiteral("{\"and\": [") + alcance + QStringLiteral(", ") + m + QStringLiteral("]}");
    else where = alcance.isEmpty() ? m : alcance;
  }
  Query = ArmarQuery(where, Paginar, Limite, Saltear);
}

QString ConstruirQueryCompleta(const QString& Tabla, const QString& Filtro, int Saltear) {
  const QString where = FiltroFechaMovimientos(Tabla, FiltroAlcanceTabla(Tabla, Filtro));
  return ArmarQuery(where, EsTablaPaginada(Tabla), g_filasPorPagina.load(), Saltear);
}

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
  const THttpCliente cliente;
  int saltear = 0;
  int rechazos401 = 0;
  QString ultimoCuerpo;
  const QString prefijo = UsuarioLogin + QStringLiteral(": ObtenerDatosTablaDesdeApi/") + Tabla;
  for (;;) {
    const QString query = ConstruirQueryCompleta(Tabla, Filtro, saltear);
    EscribirLogTiempo(prefijo + QStringLiteral(" Filtro: ") + query + QStringLiteral(" ; Paginar: ") +
                      (paginar ? QStringLiteral("Si") : QStringLiteral("No")));
    const QString url = UrlBaseApi() + NombreRecursoApi(Tabla) + query;
    TJsonDocumento pagina;
    try {
      const TPagina p = Descargar(cliente, url);
      ultimoCuerpo = p.Cuerpo;
      QString error;
      if (!JsonParsear(p.Cuerpo.toUtf8(), pagina, &error)) {
        EscribirLogTiempo(QStringLiteral("Error de JSON / ObtenerDatosTablaDesdeApiJsonTools (") + Tabla + QStringLiteral("):") +
                          error + QStringLiteral("\r\nJSON: \r\n") + p.Cuerpo.left(2000));
        EscribirLogError(prefijo + QStringLiteral(" ERROR JSON Parse: ") + error);
        EscribirLogError(QStringLiteral("  URL: ") + RutaParaLog(url));
        EscribirLogError(QStringLiteral("  Response Length: ") + QString::number(p.Cuerpo.size()));
        EscribirLogError(LineaCuerpo(p.Cuerpo));
        EscribirLogError(QStringLiteral("  bUseGZip: True"));
        EscribirLogError(QStringLiteral("  Condicion: ") + Filtro);
        throw Excepcion(QStringLiteral("Error de JSON: ") + error);
      }
    } catch (const std::exception& e) {
      const QString mensaje = MensajeDe(e);
      EscribirLogError(prefijo + QLatin1Char('/') + Filtro + QStringLiteral(" ERROR ") + mensaje);
      if (mensaje == QLatin1String("No hay token establecido")) throw;
      // No name resolution: the cloud is out of reach, the caller gets no rows.
      if (mensaje.toUpper().contains(QLatin1String("HOST NAME RESOLUTION"))) return TJsonDocumento(rapidjson::kArrayType);
      if (EsNoAutorizado(mensaje)) {
        if (++rechazos401 >= kReintentos401) {
          EstablecerTokenApi(kLoginFallido);
          return TJsonDocumento(rapidjson::kArrayType);
        }
        RenovarTokenTras401();
        continue;  // the same page again
      }
      throw Excepcion(QStringLiteral("Error al descargar: ") + mensaje + QStringLiteral("\r\n") + ultimoCuerpo.left(2000));
    }
    rechazos401 = 0;
    if (!pagina.IsArray() || pagina.Empty()) break;
    AgregarElementosJson(pagina, resultado);
    if (!paginar) break;
    saltear += g_filasPorPagina.load();
  }
  return resultado;
}

void ObtenerDatosTablaDesdeApi(const QString& Tabla, const QString& Desde, QString& NotaCambios, QString& SelloDatos,
                               TJsonDocumento& Resultado, int* FilasGrabadas) {
  ValidarTabla(Tabla);
  if (FilasGrabadas) *FilasGrabadas = 0;
  Resultado.SetArray();
  SelloDatos.clear();
  const bool paginar = EsTablaPaginada(Tabla);
  const THttpCliente cliente;
  int paginas = 0;
  int saltear = 0;
  int rechazos401 = 0;
  const QString prefijo = UsuarioLogin + QStringLiteral(": ObtenerDatosTablaDesdeApi/") + Tabla;
  for (;;) {
    QString query;
    ConstruirFiltroSincronizacion(Tabla, Desde, saltear, query, paginar, g_filasPorPagina.load());
    EscribirLogTiempo(prefijo + QStringLiteral(" Filtro: ") + query);
    const QString url = UrlBaseApi() + NombreRecursoApi(Tabla) + query;
    TJsonDocumento pagina;
    try {
      const TPagina p = Descargar(cliente, url);
      if (SelloDatos.isEmpty() && !p.Sello.isEmpty()) {
        if (!ISOAFecha(p.Sello).EsNula()) {
          SelloDatos = p.Sello;
          EscribirLogTiempo(QStringLiteral("Timestamp del header validado: ") + SelloDatos);
        } else {
          EscribirLogTiempo(QStringLiteral("Header Ultima-Modificacion-DML inválido, será ignorado: ") + p.Sello +
                            QStringLiteral(" Error: no es una fecha ISO-8601"));
        }
      }
      ProcesarRespuestaJson(p.Cuerpo, pagina);
    } catch (const std::exception& e) {
      const QString mensaje = MensajeDe(e);
      EscribirLogError(prefijo + QStringLiteral(" ERROR ") + mensaje);
      EscribirLogError(QStringLiteral("  URL: ") + RutaParaLog(url));
      EscribirLogError(QStringLiteral("  bUseGZip: True"));
      if (EsNoAutorizado(mensaje) && ++rechazos401 < kReintentos401) {
        EstablecerTokenApi(kLoginFallido);
        RenovarTokenTras401();
        continue;  // the same page again
      }
      throw Excepcion(QStringLiteral("Error al descargar: ") + mensaje);
    }
    rechazos401 = 0;
    if (!pagina.IsArray() || pagina.Empty()) break;
    AgregarElementosJson(pagina, Resultado);
    if (++paginas >= kPaginasPorLote) {
      int grabadas = 0;
      Grabar(Tabla, Resultado, NotaCambios, nullptr, &grabadas);
      if (FilasGrabadas) *FilasGrabadas += grabadas;
      Resultado.SetArray();
      paginas = 0;
      if (Cancelado()) break;
    }
    if (!paginar) break;
    saltear += g_filasPorPagina.load();
  }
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
      if (!filas.IsArray() || filas.Empty()) throw Excepcion(kSinDatosRemotos);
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
  int tipo = 1;
  if (Tabla.toUpper() == QLatin1String("RENGLONES")) {
    tipo = 0;
  } else if (ExisteTabla(QStringLiteral("Modelos"))) {
    ObtenerValorTablaDesdeFS(QStringLiteral("iTipoSincro"), QStringLiteral("Modelos"),
                             QStringLiteral("idTabla = ") + QuotedStr(Tabla), tipoTexto);
    bool ok = false;
    const int leido = tipoTexto.trimmed().toInt(&ok);
    if (ok) tipo = leido;
  }
  if (tipo != 1 && tipo != 3) return 0;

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
  if (total > 0) InsertarRegistro(15, QStringLiteral("Cargando Tabla (") + Tabla + QStringLiteral(") en BD Local - Terminado"));
  if (total > 0 && !Cancelado()) {
    QString nuevo = selloCabecera;
    if (!nuevo.isEmpty()) {
      EscribirLogTiempo(QStringLiteral("Usando timestamp del servidor (header): ") + nuevo);
    } else {
      nuevo = FechaAISOUTC(AhoraFH());
      EscribirLogTiempo(QStringLiteral("Usando timestamp de PC como fallback: ") + nuevo);
    }
    ActualizarUltimaModificacionDML(Tabla, nuevo);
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
    InsertarRegistro(6, QStringLiteral("Error Sincronizando Tabla (") + Tabla + QStringLiteral("): ") + mensaje);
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
