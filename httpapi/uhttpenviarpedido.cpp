// The order-by-product route and the waiters' tables.
#include "httpapi/uhttpenviarpedido.h"

#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_estructuras.h"
#include "data/globales_esquema.h"
#include "data/globales_filas.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "httpapi/uhttpautenticacion.h"
#include "httpapi/uhttpfilas.h"
#include "httpapi/uhttpfilasrecibidas.h"
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttpservidor.h"
#include "httpapi/uventanaprincipalhttp.h"
#include "platform/excepcion.h"
#include "settings/udatosempresa.h"
#include "platform/memtable.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QMutexLocker>
#include <cmath>

namespace {

// The working copies of one request, loaded before the orders lock.
struct TCopias {
  TMemTable Pedidos, Items, Opciones, Extendidos, Productos, Vendedores;
  TCopias() {
    CargarTablaEnMemoria(QStringLiteral("Pedidos"), Pedidos);
    CargarTablaEnMemoria(QStringLiteral("PedidosItems"), Items);
    CargarTablaEnMemoria(QStringLiteral("Pedidosstock"), Opciones);
    CargarTablaEnMemoria(QStringLiteral("Productosextendido"), Extendidos);
    CargarTablaEnMemoria(QStringLiteral("Productos"), Productos);
    CargarTablaEnMemoria(QStringLiteral("Vendedores"), Vendedores);
  }
};

// A member as text whatever its kind (numbers as their text); empty when missing or null.
QString Texto(const TJsonValor& o, const char* clave) {
  const TJsonValor* v = JsonMiembro(o, clave);
  return v && !v->IsNull() ? JsonValorComoTexto(*v) : QString();
}

// A failure the program describes itself: its text never carries what the caller sent, since
// it is shown on the till.
struct TPedidoNoValido : Excepcion {
  using Excepcion::Excepcion;
};

// The quantity of an item: a number above zero and below the bound.
double Cantidad(const TJsonValor& o, int Posicion) {
  const TJsonValor* v = JsonMiembro(o, "rcantidad");
  if (!v || !v->IsNumber()) throw TPedidoNoValido(QStringLiteral("Falta \"rcantidad\" numérico en el item %1").arg(Posicion));
  const double c = v->GetDouble();
  if (!std::isfinite(c) || c <= 0 || c > kCantidadMaximaItemEnviarPedido)
    throw TPedidoNoValido(QStringLiteral("La cantidad del item %1 debe ser mayor que 0 y no mayor que %2")
                              .arg(Posicion)
                              .arg(kCantidadMaximaItemEnviarPedido));
  return c;
}

// The declared size of each text column of a table ("TEXT(100)", "VARCHAR(40)"), by lower-case
// name; a column without one is not listed.
QHash<QString, int> LargosDeColumnas(const QString& Tabla) {
  static const QRegularExpression largo(QStringLiteral("\\((\\d+)\\)"));
  QHash<QString, int> r;
  TMemTable q;
  QString error;
  if (!CargarQueryDesdeFS(QStringLiteral("PRAGMA table_info(\"") + Tabla + QStringLiteral("\")"), q, &error)) throw Excepcion(error);
  const int cNombre = q.IndiceCampo(QStringLiteral("name"));
  const int cTipo = q.IndiceCampo(QStringLiteral("type"));
  for (q.First(); !q.Eof(); q.Next()) {
    const QRegularExpressionMatch m = largo.match(q.Fields(cTipo).AsString());
    if (m.hasMatch()) r.insert(q.Fields(cNombre).AsString().toLower(), m.captured(1).toInt());
  }
  return r;
}

// The order's texts fit their columns: a note of megabytes would be stored and then sent to
// every waiter's poll.
void ComprobarLargos(const TJsonValor& d) {
  const QHash<QString, int> largos = LargosDeColumnas(QStringLiteral("Pedidos"));
  for (const char* c : {"sobservacion", "snombre", "sdocumento", "smail", "sdomicilio", "stelefono"}) {
    const int maximo = largos.value(QLatin1String(c), kLargoTextoEnviarPedido);
    if (Texto(d, c).size() > maximo)
      throw TPedidoNoValido(QStringLiteral("El campo \"%1\" supera los %2 caracteres").arg(QLatin1String(c)).arg(maximo));
  }
}

void PonerTexto(TJsonValor& Objeto, const char* Clave, const QString& Valor, rapidjson::Document::AllocatorType& a) {
  const QByteArray u = Valor.toUtf8();
  rapidjson::Value v(u.constData(), rapidjson::SizeType(u.size()), a);
  const auto m = Objeto.FindMember(Clave);
  if (m != Objeto.MemberEnd()) m->value = v;
  else Objeto.AddMember(rapidjson::Value(Clave, a), v, a);
}

// This route only adds lines: an item id that a stored row has (another table's or this one's),
// that repeats in the request, or that is missing gets a new id, so a request never moves or
// rewrites a line it did not make. True when an id was changed.
bool IdsNuevosDeItems(TJsonDocumento& d) {
  const auto m = d.FindMember("items");
  if (m == d.MemberEnd() || !m->value.IsArray()) return false;
  TJsonValor* items = &m->value;
  QStringList posteados;
  for (const TJsonValor& e : items->GetArray())
    if (e.IsObject()) posteados << Texto(e, "id");
  const QSet<QString> guardados = IdsGuardados(QStringLiteral("PedidosItems"), posteados);
  QSet<QString> usados;
  bool cambiado = false;
  for (TJsonValor& e : items->GetArray()) {
    if (!e.IsObject()) continue;
    QString id = Texto(e, "id");
    if (!id.isEmpty() && !guardados.contains(id) && !usados.contains(id)) {
      usados.insert(id);
      continue;
    }
    do id = CrearGUID();
    while (guardados.contains(id) || usados.contains(id) || !IdsGuardados(QStringLiteral("PedidosItems"), {id}).isEmpty());
    usados.insert(id);
    PonerTexto(e, "id", id, d.GetAllocator());
    cambiado = true;
  }
  return cambiado;
}

double Real(const TMemTable& t, const char* columna) { return ValorDeColumna(t, QString::fromLatin1(columna)).toDouble(); }
QVariant Col(const TMemTable& t, const char* columna) { return ValorDeColumna(t, QString::fromLatin1(columna)); }
void Fijar(TMemTable& t, const char* columna, const QVariant& v) { FijarSiExiste(t, QString::fromLatin1(columna), v); }

// The first working row whose column equals the value (texts compared exactly).
bool Ubicar(TMemTable& t, const QString& Columna, const QString& Valor) {
  const int c = ColumnaDeClave(t, Columna);
  if (c < 0) return false;
  for (int f = 0; f < t.RecordCount(); ++f) {
    if (t.ValorEnFila(f, c).toString() == Valor) {
      t.MoverA(f);
      return true;
    }
  }
  return false;
}

bool UbicarOpcion(TMemTable& t, const QString& Pedido, const QString& Producto, qint64 Linea) {
  const int cp = ColumnaDeClave(t, QStringLiteral("idPedido"));
  const int cx = ColumnaDeClave(t, QStringLiteral("idProducto"));
  const int cl = ColumnaDeClave(t, QStringLiteral("idNumLinea"));
  if (cp < 0 || cx < 0 || cl < 0) return false;
  for (int f = 0; f < t.RecordCount(); ++f) {
    if (t.ValorEnFila(f, cp).toString() == Pedido && t.ValorEnFila(f, cx).toString() == Producto &&
        t.ValorEnFila(f, cl).toLongLong() == Linea) {
      t.MoverA(f);
      return true;
    }
  }
  return false;
}

// The order, its items and their options into the batch; the order id.
void ArmarPedido(TCopias& w, const TJsonValor& d, const QString& id, int Mesa, bool Existe, qint64 Maximo,
                 TLoteSentencias& Lote) {
  if (id.isEmpty()) throw TPedidoNoValido(QStringLiteral("Falta el \"id\" del pedido"));
  const QString ahora = FechaAISOUTC(AhoraFH());
  QStringList columnas;
  (void)CreaEstructuraEnStringList(QStringLiteral("Pedidos"), columnas);
  TMemTable& p = w.Pedidos;
  if (Existe) p.Edit();
  else p.Append();
  Fijar(p, "id", id);
  Fijar(p, "idempresa", idEmpresa);
  Fijar(p, "idcliente", IdClienteGenerico());
  Fijar(p, "fpedido", ahora);
  Fijar(p, "fpreparacion", ahora);
  Fijar(p, "fcarga", ahora);
  Fijar(p, "scodvendedor", QStringLiteral("1"));
  Fijar(p, "scondventa", QStringLiteral("CDO"));
  Fijar(p, "scondpago", QStringLiteral("EFE"));
  Fijar(p, "banulado", QStringLiteral("F"));
  Fijar(p, "imesa", qint64(Mesa));
  Fijar(p, "itipo", qint64(1));
  // What the guests said before stays unless this request says something: a request only adds.
  auto dice = [&](const char* c) { return !Existe || !Texto(d, c).isEmpty(); };
  if (dice("sobservacion")) Fijar(p, "sobservacion", ObtenerTextoJSON(d, QStringLiteral("sobservacion"), QString()));
  if (w.Vendedores.RecordCount() > 0) {
    w.Vendedores.First();
    Fijar(p, "idvendedor", Col(w.Vendedores, "id"));
  }
  Fijar(p, "iEstado", qint64(0));
  // A row this request changes waits for upload again.
  Fijar(p, "updatedon", QVariant());
  for (const char* c : {"snombre", "sdocumento", "smail", "sdomicilio", "stelefono"})
    if (columnas.contains(QLatin1String(c)) && dice(c)) Fijar(p, c, ObtenerTextoJSON(d, QString::fromLatin1(c), QString()));
  if (columnas.contains(QLatin1String("iorigen"))) Fijar(p, "iorigen", qint64(1));
  if (columnas.contains(QLatin1String("itipopago")))
    Fijar(p, "itipopago", qint64(std::trunc(ObtenerNumeroJSON(d, QStringLiteral("itipopago"), -1))));
  if (columnas.contains(QLatin1String("rmontopago"))) Fijar(p, "rmontopago", ObtenerNumeroJSON(d, QStringLiteral("rmontopago"), -1));

  double total = 0;
  const TJsonValor* items = JsonMiembro(d, "items");
  if (items && !items->IsNull()) {
    if (!items->IsArray()) throw TPedidoNoValido(QStringLiteral("\"items\" no es un arreglo"));
    int i = 0;
    for (const TJsonValor& e : items->GetArray()) {
      const int posicion = i++;
      if (!e.IsObject()) throw TPedidoNoValido(QStringLiteral("El item %1 no es un objeto").arg(posicion + 1));
      const QString idProducto = Texto(e, "idproducto");
      if (idProducto.isEmpty() || !Ubicar(w.Productos, QStringLiteral("id"), idProducto)) continue;
      const TMemTable& prod = w.Productos;
      const QString idItem = Texto(e, "id");
      const double cantidad = Cantidad(e, posicion + 1);
      // Every item id is new here (IdsNuevosDeItems): a line is always added.
      TMemTable& it = w.Items;
      it.Append();
      const qint64 linea = Maximo + posicion + 1;
      const double precio = Real(prod, "rpreciou"), iva = Real(prod, "rporciva"), dgr = Real(prod, "rporcdgr");
      const double neto = CalcularNetoRenglon(cantidad, precio, 0, iva, dgr);
      Fijar(it, "id", idItem);
      Fijar(it, "idpedido", id);
      Fijar(it, "idempresa", idEmpresa);
      Fijar(it, "idnumlinea", linea);
      Fijar(it, "idproducto", Col(prod, "id"));
      Fijar(it, "scodproducto", Col(prod, "scodproducto"));
      Fijar(it, "stipoproducto", Col(prod, "stipoproducto"));
      Fijar(it, "snombre", Col(prod, "snombre"));
      Fijar(it, "rcantidad", cantidad);
      Fijar(it, "rpreciou", precio);
      Fijar(it, "rneto", neto);
      Fijar(it, "rdescuentos", 0.0);
      Fijar(it, "rimpuestos", CalcularImpuestosRenglon(cantidad, neto, 0, 0, 0, iva, dgr));
      Fijar(it, "rporciva", iva);
      Fijar(it, "rporcdgr", dgr);
      Fijar(it, "rtotal", cantidad * precio);
      Fijar(it, "sconcepto", QString());
      Fijar(it, "rcostou", Col(prod, "rcostou"));
      Fijar(it, "idfamilia", Col(prod, "idfamilia"));
      Fijar(it, "iestado", qint64(4));
      Fijar(it, "fcarga", ahora);
      Fijar(it, "updatedon", QVariant());
      it.Post();
      total += cantidad * precio;
      Lote.AgregarRegistro(QStringLiteral("PedidosItems"), QStringLiteral("id"), it,
                           QStringLiteral("No se pudo guardar el item ") + idItem + QStringLiteral(": "));

      const TJsonValor* opcionales = JsonMiembro(e, "sopcionales");
      if (!opcionales || opcionales->IsNull()) continue;
      if (!opcionales->IsArray())
        throw TPedidoNoValido(QStringLiteral("\"sopcionales\" del item %1 no es un arreglo").arg(posicion + 1));
      for (const TJsonValor& o : opcionales->GetArray()) {
        const QString idOpcion = JsonValorComoTexto(o);
        TMemTable& op = w.Opciones;
        if (UbicarOpcion(op, id, idOpcion, linea)) {
          op.Edit();
        } else {
          op.Append();
          Fijar(op, "id", CrearGUID());
        }
        Fijar(op, "idpedido", id);
        Fijar(op, "idempresa", idEmpresa);
        Fijar(op, "idnumlinea", linea);
        Fijar(op, "idproducto", idOpcion);
        Fijar(op, "rcantidad", Ubicar(w.Extendidos, QStringLiteral("id"), idOpcion) ? Real(w.Extendidos, "rcantidad") : 1.0);
        Fijar(op, "updatedon", QVariant());
        op.Post();
        Lote.AgregarRegistro(QStringLiteral("Pedidosstock"), QStringLiteral("id"), op,
                             QStringLiteral("No se pudo guardar el opcional ") + idOpcion + QStringLiteral(": "));
      }
    }
  }
  Fijar(p, "rtotneto", 0.0);
  Fijar(p, "rtotdescuento", 0.0);
  Fijar(p, "rtotimpuestos", 0.0);
  Fijar(p, "rtotbruto", total);
  p.Post();
  Lote.AgregarRegistro(QStringLiteral("Pedidos"), QStringLiteral("id"), p, QStringLiteral("No se pudo guardar el pedido ") + id + QStringLiteral(": "));
}

void MostrarAvisoEnMain(const TEntregaHttp& Entrega, const QString& Texto) {
  const bool corrio = Entrega.EnMain(QStringLiteral("MostrarAviso"), [&] {
    if (const std::shared_ptr<TVentanaPrincipalHTTP> v = VentanaPrincipalHTTPInstalada()) v->MostrarAviso(Texto);
  });
  (void)corrio;  // given up only while the server stops; the notice is in the log anyway
}

bool CuerpoJSON(const QStringList& Cabeceras) {
  for (const QString& linea : Cabeceras) {
    if (!linea.startsWith(QLatin1String("content-type:"), Qt::CaseInsensitive)) continue;
    const QString tipo = linea.mid(13).trimmed().section(u';', 0, 0).trimmed();
    return tipo.compare(QLatin1String("application/json"), Qt::CaseInsensitive) == 0;
  }
  return false;
}

}  // namespace

TRespuestaRuta EndpointEnviarPedido(TSolicitudHttp& Solicitud) {
  const QString& Cuerpo = Solicitud.Cuerpo;
  const TEntregaHttp& Entrega = Solicitud.Entrega;
  // Anyone may call this route, so a web page any device of the shop visits could post to it
  // too: a JSON content type is what a page cannot send to another origin without the browser
  // asking first (and this server never says yes).
  if (!CuerpoJSON(Solicitud.Cabeceras))
    return {415, RespuestaErrorHTTP(QStringLiteral("El pedido debe enviarse con Content-Type: application/json"))};
  // The table the request names, once it was read.
  int mesaLeida = 0;
  std::unique_ptr<TCopias> copias;
  QString fallo, detalle;
  try {
    copias = std::make_unique<TCopias>();
  } catch (const std::exception& e) {
    detalle = MensajeDe(e);
    fallo = QStringLiteral("No se pudo guardar el pedido");
  }
  QString respuesta;
  if (copias) {
    QMutexLocker bloqueo(&CriticalSectionPedidos);
    try {
      TJsonDocumento d;
      QString error;
      if (!JsonParsear(Cuerpo.toUtf8(), d, &error, TOpcionesJson{false, false, kProfundidadCuerpoHTTP})) {
        detalle = error;
        throw TPedidoNoValido(QStringLiteral("El pedido no es un JSON válido"));
      }
      if (!d.IsObject()) throw TPedidoNoValido(QStringLiteral("Se esperaba un objeto JSON"));
      const QString mesaTexto = Texto(d, "imesa").trimmed();
      if (mesaTexto != QLatin1String("0")) {
        bool entero = false;
        const int mesa = mesaTexto.toInt(&entero);
        const bool existe = entero && Ubicar(copias->Pedidos, QStringLiteral("imesa"), QString::number(mesa));
        qint64 maximo = 0;
        // An order the table has keeps its id, whatever the request named.
        QString id = Texto(d, "id");
        bool cambiado = false;
        if (existe) {
          id = Col(copias->Pedidos, "id").toString();
          maximo = ObtenerValorTablaIntDesdeFS(QStringLiteral("max(idnumlinea)"), QStringLiteral("PedidosItems"),
                                               QStringLiteral("idPedido = ") + QuotedStr(id));
          if (maximo < 0) maximo = 0;
        }
        if (!entero) throw TPedidoNoValido(QStringLiteral("El número de mesa no es válido"));
        mesaLeida = mesa;
        if (!existe && !id.isEmpty() && !IdsGuardados(QStringLiteral("Pedidos"), {id}).isEmpty()) {
          // Another table's order (or one already closed): this table gets an order of its own.
          do id = CrearGUID();
          while (!IdsGuardados(QStringLiteral("Pedidos"), {id}).isEmpty());
          cambiado = true;
        }
        if (cambiado || (existe && Texto(d, "id") != id)) PonerTexto(d, "id", id, d.GetAllocator());
        ComprobarLargos(d);
        cambiado = IdsNuevosDeItems(d) || cambiado;
        TLoteSentencias lote;
        ArmarPedido(*copias, d, id, mesa, existe, maximo, lote);
        if (!lote.Ejecutar(QStringLiteral("Pedidos"), error)) {
          detalle = error;
          throw Excepcion(QStringLiteral("No se pudo guardar el pedido"));
        }
        // The reply tells the ids the lines were stored under when any was not the one posted.
        respuesta = cambiado ? QString::fromUtf8(JsonSerializar(d)) : Cuerpo;
      }
    } catch (const TPedidoNoValido& e) {
      respuesta.clear();
      fallo = MensajeDe(e);
    } catch (const std::exception& e) {
      respuesta.clear();
      if (detalle.isEmpty()) detalle = MensajeDe(e);
      fallo = QStringLiteral("No se pudo guardar el pedido");
    }
  }
  copias.reset();
  if (!fallo.isEmpty()) {
    // The till shows the program's own words and the table; what the caller sent (and the
    // database's text) only reaches the log.
    const QString aviso = QStringLiteral("Error procesando orden: \r\n") +
                          (mesaLeida > 0 ? QStringLiteral("Mesa %1: ").arg(mesaLeida) : QString()) + fallo;
    EscribirLogTiempo(aviso + (detalle.isEmpty() ? QString() : QStringLiteral(" (") + detalle + QLatin1Char(')')));
    // One notice a minute per table and a few per caller: a stranger's failed posts cannot
    // cover the till with them.
    if (AdmitirEnElMinuto(QStringLiteral("enviarPedido aviso ") + Solicitud.DireccionRemota, kAvisosEnviarPedidoPorOrigen) &&
        AdmitirEnElMinuto(QStringLiteral("enviarPedido aviso mesa %1").arg(mesaLeida), 1))
      MostrarAvisoEnMain(Entrega, aviso);
  }
  Entrega.RepintarMesasEnMain();
  Entrega.RepintarMesasPorPedidoEnMain();
  Entrega.ActualizarMesaEnMain(mesaLeida);
  Entrega.BroadcastDisplayEnMain();
  return {200, respuesta};
}

// --- Waiters' tables ----------------------------------------------------------------------------

bool HayMesasAsignadas(const TJsonValor& a) {
  if (!a.IsObject()) return false;
  for (auto it = a.MemberBegin(); it != a.MemberEnd(); ++it)
    if (it->value.IsArray() && !it->value.Empty()) return true;
  return false;
}

bool MesaAsignadaAlVendedor(const TJsonValor& a, const QString& IdVendedor, int Mesa) {
  const TJsonValor* lista = JsonMiembro(a, IdVendedor);
  if (!lista || !lista->IsArray()) return false;
  for (const TJsonValor& n : lista->GetArray())
    if (n.IsNumber() && std::isfinite(n.GetDouble()) && std::trunc(n.GetDouble()) == Mesa) return true;
  return false;
}

QString EndpointAsignarMesas(const QString& IdVendedor) {
  int desde = 0, hasta = 0;
  ObtenerRangoMesas(desde, hasta);
  TJsonDocumento asignaciones;
  bool filtrar = false;
  QFile archivo(ArchivoAsignarMesas());
  if (archivo.exists()) {
    if (!archivo.open(QIODevice::ReadOnly))
      throw Excepcion(QStringLiteral("No se puede leer ") + archivo.fileName() + QStringLiteral(": ") + archivo.errorString());
    QString error;
    if (!JsonParsear(archivo.readAll(), asignaciones, &error)) throw Excepcion(QStringLiteral("Archivo de mesas asignadas: ") + error);
    if (!asignaciones.IsObject()) throw Excepcion(QStringLiteral("Archivo de mesas asignadas: se esperaba un objeto"));
    filtrar = HayMesasAsignadas(asignaciones) && !IdVendedor.isEmpty();
  }
  TEscritorJson j;
  j.IniciarArreglo();
  for (int t = desde; t <= hasta; ++t)
    if (!filtrar || MesaAsignadaAlVendedor(asignaciones, IdVendedor, t)) j.Texto(QString::number(t));
  j.TerminarArreglo();
  return QString::fromUtf8(j.Resultado());
}

void InstalarRutasEnviarPedidoHTTP(TRutasHttp& Rutas) {
  // Guests order from the table's own page: anyone may call it, and it only ever adds lines to
  // the table it names.
  Rutas.InstalarPOST(QStringLiteral("enviarPedido"), TAccesoRuta::Publico, EndpointEnviarPedido);
  Rutas.InstalarGET(QStringLiteral("asignarmesas"), TAccesoRuta::Dispositivo, [](TSolicitudHttp& s) -> TRespuestaRuta {
    QStringList& Parametros = s.Parametros;
    return {200, EndpointAsignarMesas(ValorParametro(Parametros, QStringLiteral("idvendedor")))};
  });
}
