#include "httpapi/uhttpprecios.h"

#include "data/dmConexion.h"
#include "data/globales.h"
#include "data/globales_filas.h"
#include "data/globales_lectores.h"
#include "data/globales_memoria.h"
#include "data/reloj.h"
#include "httpapi/uhttpautenticacion.h"
#include "httpapi/uhttpdatos.h"
#include "httpapi/uhttpfilas.h"
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttpservidor.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "platform/sqlbd.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QSaveFile>

namespace {

struct TCambio {
  int Fila;
  QString Id;
  QList<QPair<QString, QVariant>> Valores;
};

// One route's reading of an element: the columns and values to write, or an error text.
using TLectorElemento = std::function<QString(const TJsonValor& Elemento, QList<QPair<QString, QVariant>>& Valores)>;

QString LeerPrecios(const TJsonValor& e, QList<QPair<QString, QVariant>>& v) {
  static const char* const kPrecios[] = {"rpreciou", "rpreciou2", "rpreciou3", "rpreciou4", "rpreciou5", "rpreciou6", "rpreciou7"};
  for (const char* n : kPrecios) {
    const TJsonValor* m = JsonMiembro(e, n);
    if (!m || !m->IsNumber()) return QStringLiteral("falta el precio numérico \"%1\"").arg(QLatin1String(n));
    v << qMakePair(QString::fromLatin1(n), QVariant(m->GetDouble()));
  }
  return {};
}

QString LeerCodigos(const TJsonValor& e, QList<QPair<QString, QVariant>>& v) {
  for (const auto& [clave, columna] : {qMakePair("sean", "sEan"), qMakePair("sean2", "sEan2")}) {
    const TJsonValor* m = JsonMiembro(e, clave);
    QString texto;
    if (m && m->IsString()) texto = QString::fromUtf8(m->GetString(), int(m->GetStringLength()));
    else if (m && m->IsNumber()) texto = QString::fromUtf8(JsonSerializar(*m));
    else return QStringLiteral("falta el código \"%1\"").arg(QLatin1String(clave));
    v << qMakePair(QString::fromLatin1(columna), QVariant(texto));
  }
  return {};
}

TRespuestaRuta CambiarProductos(const TSolicitudHttp& Solicitud, const TLectorElemento& Leer) {
  const QString& Cuerpo = Solicitud.Cuerpo;
  QString modificados;
  TJsonDocumento d;
  TRespuestaRuta rechazo;
  if (!ParsearCuerpoHTTP(Cuerpo, d, rechazo)) return rechazo;
  if (!EscrituraHTTPAdmitida(Solicitud.Cabeceras, &d)) return {401, kRespuestaNoAutorizado};
  if (!d.IsArray()) return {400, RespuestaErrorHTTP(QStringLiteral("Se esperaba un arreglo de productos"))};
  TMemTable productos;
  QString carga;
  if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM Productos WHERE DeletedOn IS NULL"), productos, &carga))
    throw Excepcion(carga);
  QHash<QString, int> filas;
  const int cId = productos.IndiceCampo(QStringLiteral("id"));
  for (int f = 0; f < productos.RecordCount(); ++f) filas.insert(productos.ValorEnFila(f, cId).toString(), f);

  // Every element is checked before any row changes.
  QList<TCambio> cambios;
  int n = 0;
  for (const auto& e : d.GetArray()) {
    ++n;
    const TJsonValor* id = e.IsObject() ? JsonMiembro(e, "id") : nullptr;
    if (!e.IsObject() || !id)
      return {400, RespuestaErrorHTTP(QStringLiteral("Elemento %1: se esperaba un objeto con \"id\"").arg(n))};
    const QString texto = id->IsString() ? QString::fromUtf8(id->GetString()) : QString::fromUtf8(JsonSerializar(*id));
    const auto fila = filas.constFind(texto);
    if (fila == filas.cend()) continue;  // not in the catalogue: skipped
    TCambio cambio{fila.value(), texto, {}};
    const QString error = Leer(e, cambio.Valores);
    if (!error.isEmpty())
      return {400, RespuestaErrorHTTP(QStringLiteral("Producto ") + texto + QStringLiteral(": ") + error)};
    cambios << cambio;
  }

  qint64 tipo = 0;
  try {
    tipo = ObtenerValorTablaIntDesdeFS(QStringLiteral("iTipoSincro"), QStringLiteral("Modelos"),
                                       QStringLiteral("idTabla='Productos'"));
  } catch (const std::exception&) {
    tipo = kNoEncontrado;  // ActualizarRegistro gives the reason itself
  }
  QString fallo;
  for (const TCambio& cambio : cambios) {
    productos.MoverA(cambio.Fila);
    productos.Edit();
    for (const auto& [columna, valor] : cambio.Valores) {
      const int i = productos.IndiceCampo(columna);
      if (i >= 0) productos.EstablecerValor(i, valor);
    }
    productos.Post();
    QString error;
    bool ok = ActualizarRegistro(QStringLiteral("Productos"), QStringLiteral("id"), productos, error);
    // A download-only table was changed in the cloud only; the local row follows it at once.
    if (ok && tipo == 1) ok = ActualizarInsertarRegistroLocal(QStringLiteral("Productos"), QStringLiteral("id"), productos, error);
    if (!ok) {
      fallo = QStringLiteral("No se pudo guardar el producto ") + cambio.Id + QStringLiteral(": ") + error;
      EscribirLogTiempo(fallo);
      break;
    }
    AgregarProductoModificado(modificados, cambio.Id);
  }
  if (!modificados.isEmpty()) Solicitud.Entrega.AsignarTablaEnMemoria(modificados);
  if (!fallo.isEmpty()) return {500, RespuestaErrorHTTP(fallo)};
  return {200, Cuerpo};
}

}  // namespace

void AgregarProductoModificado(QString& ProductosModificados, const QString& Id) {
  if (!ProductosModificados.isEmpty()) ProductosModificados += QLatin1Char(',');
  ProductosModificados += QuotedStr(Id);
}

TRespuestaRuta EndpointInformarPrecios(TSolicitudHttp& Solicitud) { return CambiarProductos(Solicitud, LeerPrecios); }

TRespuestaRuta EndpointInformarCodigosDeBarras(TSolicitudHttp& Solicitud) {
  return CambiarProductos(Solicitud, LeerCodigos);
}

QString ArchivoInventario(const QDateTime& Momento) {
  return CarpetaDatos() + NombreArchivoRealm(RealmLogin) + QStringLiteral("_inventario_") +
         Momento.toString(QStringLiteral("yy-MM-dd_HH-mm-ss")) + QStringLiteral(".json");
}

TRespuestaRuta EndpointInventarioProductos(TSolicitudHttp& Solicitud) {
  const QString& Cuerpo = Solicitud.Cuerpo;
  TJsonDocumento d;
  TRespuestaRuta rechazo;
  if (!ParsearCuerpoHTTP(Cuerpo, d, rechazo)) return rechazo;
  if (!EscrituraHTTPAdmitida(Solicitud.Cabeceras, &d)) return {401, kRespuestaNoAutorizado};
  const QString archivo = ArchivoInventario(Ahora());
  QSaveFile f(archivo);
  if (!f.open(QIODevice::WriteOnly) || f.write(Cuerpo.toUtf8()) < 0 || !f.commit())
    throw Excepcion(QStringLiteral("No se pudo guardar el inventario ") + archivo + QStringLiteral(": ") + f.errorString());
  return {200, Cuerpo};
}

namespace {

// A kept price reply and the write count it was built at.
struct TPreciosGuardados {
  quint64 Generacion = 0;
  QString Cuerpo;
};

// Phones ask with the same few parameter lists (mostly none); a list never seen before is kept
// too, up to this many, and then every kept reply is dropped at once.
constexpr int kMaximoPreciosGuardados = 64;
QMutex g_mutexPrecios;
QHash<QStringList, TPreciosGuardados> g_preciosGuardados;

}  // namespace

QString ConstruirPrecioProductos(const QStringList& Parametros) {
  // Anyone may ask, so the filter names only what the reply shows (not the cost).
  static const QStringList columnas = {QStringLiteral("scodproducto"), QStringLiteral("snombre"),
                                       QStringLiteral("rpreciou"),     QStringLiteral("sean"),
                                       QStringLiteral("sean2"),        QStringLiteral("surlimage1")};
  TQuerySQL q;
  AbrirTablaEnQuery(QStringLiteral("Productos"), q, FiltroODesdeParametros(QStringLiteral("Productos"), Parametros, columnas));
  return DatasetAJSONColumnas(q, columnas, false);
}

TRespuestaRuta EndpointPrecioProductos(TSolicitudHttp& Solicitud) {
  const QStringList& parametros = Solicitud.Parametros;
  // Read before the rows: a commit that lands while the reply is built makes the next poll
  // build it again rather than keep rows older than the count says.
  const quint64 generacion = GeneracionEscrituras();
  {
    QMutexLocker l(&g_mutexPrecios);
    const auto it = g_preciosGuardados.constFind(parametros);
    if (it != g_preciosGuardados.cend() && it->Generacion == generacion) return {200, it->Cuerpo};
  }
  // A failure (a parameter that names no column) keeps nothing and reaches the dispatcher.
  const QString cuerpo = ConstruirPrecioProductos(parametros);
  QMutexLocker l(&g_mutexPrecios);
  if (g_preciosGuardados.size() >= kMaximoPreciosGuardados && !g_preciosGuardados.contains(parametros))
    g_preciosGuardados.clear();
  TPreciosGuardados& guardados = g_preciosGuardados[parametros];
  // A reply built by another connection at a later count stays.
  if (guardados.Cuerpo.isNull() || guardados.Generacion <= generacion) guardados = {generacion, cuerpo};
  return {200, cuerpo};
}

void InstalarRutasPreciosHTTP(TRutasHttp& Rutas) {
  Rutas.InstalarPOST(QStringLiteral("informarprecios"), TAccesoRuta::Mozo, EndpointInformarPrecios);
  Rutas.InstalarPOST(QStringLiteral("informarcodigosdebarras"), TAccesoRuta::Mozo, EndpointInformarCodigosDeBarras);
  Rutas.InstalarPOST(QStringLiteral("inventarioproductos"), TAccesoRuta::Mozo, EndpointInventarioProductos);
}
