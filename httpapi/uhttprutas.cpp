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

struct TTablaManejadores {
  QMutex Mutex;
  QHash<QString, TRutaGET> Get;
  QHash<QString, TManejadorPOST> Post;
  QSet<QString> Avisadas;
};
TTablaManejadores& Tabla() {
  static TTablaManejadores t;
  return t;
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

void InstalarRutaGET(const QString& Nombre, TManejadorGET Manejador, bool VerificarLlamador) {
  TTablaManejadores& t = Tabla();
  QMutexLocker l(&t.Mutex);
  if (Manejador) t.Get.insert(Nombre, TRutaGET{std::move(Manejador), VerificarLlamador});
  else t.Get.remove(Nombre);
}

void InstalarRutaPOST(const QString& Nombre, TManejadorPOST Manejador) {
  TTablaManejadores& t = Tabla();
  QMutexLocker l(&t.Mutex);
  if (Manejador) t.Post.insert(Nombre, std::move(Manejador));
  else t.Post.remove(Nombre);
}

std::optional<TRutaGET> RutaGETInstalada(const QString& Nombre) {
  TTablaManejadores& t = Tabla();
  QMutexLocker l(&t.Mutex);
  const auto it = t.Get.constFind(Nombre);
  if (it == t.Get.constEnd()) return std::nullopt;
  return *it;
}

TManejadorPOST RutaPOSTInstalada(const QString& Nombre) {
  TTablaManejadores& t = Tabla();
  QMutexLocker l(&t.Mutex);
  return t.Post.value(Nombre);
}

void QuitarRutasHTTP() {
  TTablaManejadores& t = Tabla();
  QMutexLocker l(&t.Mutex);
  t.Get.clear();
  t.Post.clear();
  t.Avisadas.clear();
}

QString RespuestaRutaNoDisponible(const QString& Nombre, int& Estado) {
  bool avisar = false;
  {
    TTablaManejadores& t = Tabla();
    QMutexLocker l(&t.Mutex);
    if (!t.Avisadas.contains(Nombre)) {
      t.Avisadas.insert(Nombre);
      avisar = true;
    }
  }
  if (avisar) EscribirLogTiempo(QStringLiteral("HTTP SERVER: ruta sin implementar: ") + Nombre);
  Estado = 501;
  return QStringLiteral("{\"error\": \"Ruta no disponible\"}");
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
