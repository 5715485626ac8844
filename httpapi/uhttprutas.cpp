#include "httpapi/uhttprutas.h"

#include "data/globales.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

namespace {

QStringList SinPrefijo(std::initializer_list<const char*> nombres) {
  QStringList r;
  for (const char* n : nombres) {
    QString s = QString::fromLatin1(n);
    if (s.startsWith(QLatin1String("api/"))) s = s.mid(4);
    r << s;
  }
  return r;
}

}  // namespace

const QStringList& RutasGET() {
  static const QStringList r = SinPrefijo({
      "productos", "Productos", "familias", "clientes", "clientegenerico", "clienteconsumidorfinal", "vendedores",
      "pedidos", "pedidositems", "empresas", "parametros", "mesasocupadas", "mesaactualizada", "precioproductos",
      "rangomesas", "promociones", "sucursales", "tiposcondpago", "cuotasxcondpago", "saldocliente",
      "panelpersonalizable", "pedidosweb", "panelmesas", "buscarEmpresaPorDominio", "buscarSucursalesPorDominio",
      "buscarTurnosPorDominioSucursal", "buscarFamiliasPorDominio", "buscarPromocionesPorDominio",
      "buscarOpcionalesPorProducto", "buscarProductosPorDominio", "imagenes", "campanaMesas", "buscarPedidosItems",
      "asignarmesas", "productosextendido", "pedidosstock", "dml", "preferencias", "me", "permisos", "iddeposito",
      "productosultimomesdeventas", "listaprecios", "health", "mesas-websocket", "mesa-websocket", "operadores",
      "validateLogin", "comentarios",
      // Two-segment names: the name compared is one path segment, so these never match.
      "api/Empresas/buscarEmpresaPorDominio", "api/Sucursales/buscarSucursalesPorDominio",
      "api/Turnos/buscarTurnosPorDominioSucursal", "api/Familias/buscarFamiliasPorDominio",
      "api/Promociones/buscarPromocionesPorDominio", "api/Productos/buscarOpcionalesPorProducto",
      "api/Productos/buscarProductosPorDominio"});
  return r;
}

const QStringList& RutasPOST() {
  static const QStringList r = SinPrefijo({
      "pedidos", "productos", "crear-venta", "abrirpagompqr", "consultarpagompqr", "generarqrwebjwt", "generar-qr-pago",
      "validarpagowebjwt", "validar-pago", "cerrar-mesa", "etiquetasjson", "pedidosmesas", "informarprecios",
      "informarcodigosdebarras", "inventarioproductos", "register-device", "login", "pedidositems", "pedidoskds",
      "pospedidos", "itemskds", "itemskvs", "ventasitems", "movstock", "movcaja", "impresionventas", "imprimir",
      "cierrex", "cierrez", "panelpersonalizable", "panelmesas", "pedidosweb", "enviarPedido", "cobrar-mesa",
      "grabar-pedido", "actualizar-pedido", "recibir-comanda", "crear-venta",
      // The master side of the LAN order protocol clears a table through it.
      "limpiarmesa"});
  return r;
}

bool EsRutaGET(const QString& Nombre) { return RutasGET().contains(Nombre); }
bool EsRutaPOST(const QString& Nombre) { return RutasPOST().contains(Nombre); }

void TRutasHttp::InstalarGET(const QString& Nombre, TAccesoRuta Acceso, TManejadorRuta Manejador,
                             std::optional<TRespuestaRuta> Rechazo) {
  QMutexLocker l(&m_mutex);
  if (Manejador) m_get.insert(Nombre, TRutaHttp{Acceso, std::move(Manejador), std::move(Rechazo)});
  else m_get.remove(Nombre);
}

void TRutasHttp::InstalarPOST(const QString& Nombre, TAccesoRuta Acceso, TManejadorRuta Manejador) {
  QMutexLocker l(&m_mutex);
  if (Manejador) m_post.insert(Nombre, TRutaHttp{Acceso, std::move(Manejador), std::nullopt});
  else m_post.remove(Nombre);
}

std::optional<TRutaHttp> TRutasHttp::GET(const QString& Nombre) const {
  QMutexLocker l(&m_mutex);
  const auto it = m_get.constFind(Nombre);
  if (it == m_get.constEnd()) return std::nullopt;
  return *it;
}

std::optional<TRutaHttp> TRutasHttp::POST(const QString& Nombre) const {
  QMutexLocker l(&m_mutex);
  const auto it = m_post.constFind(Nombre);
  if (it == m_post.constEnd()) return std::nullopt;
  return *it;
}

std::optional<TAccesoRuta> TRutasHttp::AccesoGET(const QString& Nombre) const {
  const std::optional<TRutaHttp> r = GET(Nombre);
  return r ? std::optional<TAccesoRuta>(r->Acceso) : std::nullopt;
}

std::optional<TAccesoRuta> TRutasHttp::AccesoPOST(const QString& Nombre) const {
  const std::optional<TRutaHttp> r = POST(Nombre);
  return r ? std::optional<TAccesoRuta>(r->Acceso) : std::nullopt;
}

QStringList TRutasHttp::InstaladasGET() const {
  QMutexLocker l(&m_mutex);
  return m_get.keys();
}

QStringList TRutasHttp::InstaladasPOST() const {
  QMutexLocker l(&m_mutex);
  return m_post.keys();
}

void TRutasHttp::Quitar() {
  QMutexLocker l(&m_mutex);
  m_get.clear();
  m_post.clear();
  m_avisadas.clear();
}

TRespuestaRuta TRutasHttp::NoDisponible(const QString& Nombre) {
  bool avisar = false;
  {
    QMutexLocker l(&m_mutex);
    if (!m_avisadas.contains(Nombre)) {
      m_avisadas.insert(Nombre);
      avisar = true;
    }
  }
  if (avisar) EscribirLogTiempo(QStringLiteral("HTTP SERVER: ruta sin implementar: ") + Nombre);
  return {501, QStringLiteral("{\"error\": \"Ruta no disponible\"}")};
}

bool ParsearCuerpoHTTP(const QString& Cuerpo, rapidjson::Document& Documento, TRespuestaRuta& Rechazo) {
  return ParsearCuerpoHTTP(Cuerpo, Documento, Rechazo.Estado, Rechazo.Texto);
}

bool ParsearCuerpoHTTP(const QString& Cuerpo, rapidjson::Document& Documento, int& Estado, QString& Respuesta) {
  TOpcionesJson opciones;
  opciones.ProfundidadMaxima = kProfundidadCuerpoHTTP;
  QString error;
  if (JsonParsear(Cuerpo.toUtf8(), Documento, &error, opciones)) return true;
  Estado = 400;
  Respuesta = RespuestaErrorHTTP(QStringLiteral("JSON inválido: ") + error);
  return false;
}

QString RespuestaErrorHTTP(const QString& Mensaje) {
  TEscritorJson j;
  j.IniciarObjeto().Clave(QStringLiteral("error")).Texto(Mensaje).TerminarObjeto();
  return QString::fromUtf8(j.Resultado());
}
