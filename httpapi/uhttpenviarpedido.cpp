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
#include "httpapi/uhttpfilasrecibidas.h"
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttpservidor.h"
#include "httpapi/uventanaprincipalhttp.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"

#include <QFile>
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

double Numero(const TJsonValor& o, const char* clave, const QString& Contexto) {
  const TJsonValor* v = JsonMiembro(o, clave);
  if (!v || !v->IsNumber()) throw Excepcion(QStringLiteral("Falta \"%1\" numérico en %2").arg(QLatin1String(clave), Contexto));
  return v->GetDouble();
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
  if (id.isEmpty()) throw Excepcion(QStringLiteral("Falta el \"id\" del pedido"));
  const QString ahora = FechaAISOUTC(AhoraFH());
  QStringList columnas;
  (void)CreaEstructuraEnStringList(QStringLiteral("Pedidos"), columnas);
  TMemTable& p = w.Pedidos;
  if (Existe) p.Edit();
  else p.Append();
  Fijar(p, "id", id);
  Fijar(p, "idempresa", idEmpresa);
  Fijar(p, "idcliente", IdClienteGenericoHTTP());
  Fijar(p, "fpedido", ahora);
  Fijar(p, "fpreparacion", ahora);
  Fijar(p, "fcarga", ahora);
  Fijar(p, "scodvendedor", QStringLiteral("1"));
  Fijar(p, "scondventa", QStringLiteral("CDO"));
  Fijar(p, "scondpago", QStringLiteral("EFE"));
  Fijar(p, "banulado", QStringLiteral("F"));
  Fijar(p, "imesa", qint64(Mesa));
  Fijar(p, "itipo", qint64(1));
  Fijar(p, "sobservacion", ObtenerTextoJSON(d, QStringLiteral("sobservacion"), QString()));
  if (w.Vendedores.RecordCount() > 0) {
    w.Vendedores.First();
    Fijar(p, "idvendedor", Col(w.Vendedores, "id"));
  }
  Fijar(p, "iEstado", qint64(0));
  // A row this request changes waits for upload again.
  Fijar(p, "updatedon", QVariant());
  for (const char* c : {"snombre", "sdocumento", "smail", "sdomicilio", "stelefono"})
    if (columnas.contains(QLatin1String(c))) Fijar(p, c, ObtenerTextoJSON(d, QString::fromLatin1(c), QString()));
  if (columnas.contains(QLatin1String("iorigen"))) Fijar(p, "iorigen", qint64(1));
  if (columnas.contains(QLatin1String("itipopago")))
    Fijar(p, "itipopago", qint64(std::trunc(ObtenerNumeroJSON(d, QStringLiteral("itipopago"), -1))));
  if (columnas.contains(QLatin1String("rmontopago"))) Fijar(p, "rmontopago", ObtenerNumeroJSON(d, QStringLiteral("rmontopago"), -1));

  double total = 0;
  const TJsonValor* items = JsonMiembro(d, "items");
  if (items && !items->IsNull()) {
    if (!items->IsArray()) throw Excepcion(QStringLiteral("\"items\" no es un arreglo"));
    int i = 0;
    for (const TJsonValor& e : items->GetArray()) {
      const int posicion = i++;
      if (!e.IsObject()) throw Excepcion(QStringLiteral("El item %1 no es un objeto").arg(posicion + 1));
      const QString idProducto = Texto(e, "idproducto");
      if (idProducto.isEmpty() || !Ubicar(w.Productos, QStringLiteral("id"), idProducto)) continue;
      const TMemTable& prod = w.Productos;
      const QString idItem = Texto(e, "id");
      const double cantidad = Numero(e, "rcantidad", QStringLiteral("el item ") + idItem);
      TMemTable& it = w.Items;
      if (!idItem.isEmpty() && Ubicar(it, QStringLiteral("id"), idItem)) it.Edit();
      else it.Append();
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
      if (!opcionales->IsArray()) throw Excepcion(QStringLiteral("\"sopcionales\" del item ") + idItem + QStringLiteral(" no es un arreglo"));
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

}  // namespace

TRespuestaRuta EndpointEnviarPedido(TSolicitudHttp& Solicitud) {
  const QString& Cuerpo = Solicitud.Cuerpo;
  const TEntregaHttp& Entrega = Solicitud.Entrega;
  // The table the request names, once it was read.
  int mesaLeida = 0;
  std::unique_ptr<TCopias> copias;
  QString fallo;
  try {
    copias = std::make_unique<TCopias>();
  } catch (const std::exception& e) {
    fallo = MensajeDe(e);
  }
  QString respuesta;
  if (copias) {
    QMutexLocker bloqueo(&CriticalSectionPedidos);
    try {
      TJsonDocumento d;
      QString error;
      if (!JsonParsear(Cuerpo.toUtf8(), d, &error, TOpcionesJson{false, false, kProfundidadCuerpoHTTP})) throw Excepcion(error);
      if (!d.IsObject()) throw Excepcion(QStringLiteral("Se esperaba un objeto JSON"));
      const QString mesaTexto = Texto(d, "imesa").trimmed();
      if (mesaTexto != QLatin1String("0")) {
        bool entero = false;
        const int mesa = mesaTexto.toInt(&entero);
        const bool existe = entero && Ubicar(copias->Pedidos, QStringLiteral("imesa"), QString::number(mesa));
        qint64 maximo = 0;
        // An order the table has keeps its id, whatever the request named.
        QString id = Texto(d, "id");
        if (existe) {
          id = Col(copias->Pedidos, "id").toString();
          maximo = ObtenerValorTablaIntDesdeFS(QStringLiteral("max(idnumlinea)"), QStringLiteral("PedidosItems"),
                                               QStringLiteral("idPedido = ") + QuotedStr(id));
          if (maximo < 0) maximo = 0;
        }
        if (!entero) throw Excepcion(QStringLiteral("\"imesa\" no es un número de mesa: ") + mesaTexto);
        mesaLeida = mesa;
        TLoteSentencias lote;
        ArmarPedido(*copias, d, id, mesa, existe, maximo, lote);
        if (!lote.Ejecutar(QStringLiteral("Pedidos"), error)) throw Excepcion(error);
        respuesta = Cuerpo;
      }
    } catch (const std::exception& e) {
      respuesta.clear();
      fallo = MensajeDe(e);
    }
  }
  copias.reset();
  if (!fallo.isEmpty()) {
    const QString aviso = QStringLiteral("Error procesando orden: \r\n") + fallo;
    EscribirLogTiempo(aviso);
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
  Rutas.InstalarPOST(QStringLiteral("enviarPedido"), TAccesoRuta::SinVerificar, EndpointEnviarPedido);
  Rutas.InstalarGET(QStringLiteral("asignarmesas"), TAccesoRuta::Dispositivo, [](TSolicitudHttp& s) -> TRespuestaRuta {
    QStringList& Parametros = s.Parametros;
    return {200, EndpointAsignarMesas(ValorParametro(Parametros, QStringLiteral("idvendedor")))};
  });
}
