// The table-order route: the posted order of a table checked against the stored one, built as
// statements and stored in one transaction under the orders lock.
#include "httpapi/uhttppedidosmesa.h"

#include "data/globales.h"
#include "data/globales_estructuras.h"
#include "data/globales_filas.h"
#include "data/globales_memoria.h"
#include "httpapi/uhttpfilas.h"
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttpservidor.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"

#include <QMutexLocker>
#include <QSet>
#include <cmath>

namespace {

const QString kNoSePuedeActualizar = QStringLiteral("no se puede actualizar el registro local");
const QString kPrefijoItem = QStringLiteral("No se puede Agregar PedidoItem: ");
const QString kPrefijoOpcion = QStringLiteral("No se puede Agregar PedidosStock: ");

// A refusal or failure that ends the request with {"error": Mensaje}.
struct TSalida {
  QString Mensaje;
};
// The working sets could not be built: the dispatcher's failure, without hand-over.
struct TFalloEstructura {
  QString Mensaje;
};

QString Texto(const TJsonValor& v) { return JsonValorComoTexto(v); }

// A required member of an object; raises naming the key when missing.
const TJsonValor& Requerido(const TJsonValor& Objeto, const char* Clave, const QString& Donde) {
  const TJsonValor* m = Objeto.IsObject() ? MiembroSinMayusculas(Objeto, QString::fromLatin1(Clave)) : nullptr;
  if (!m) throw Excepcion(QStringLiteral("Falta la clave \"%1\" en %2").arg(QLatin1String(Clave), Donde));
  return *m;
}
TJsonValor& Requerido(TJsonValor& Objeto, const char* Clave, const QString& Donde) {
  return const_cast<TJsonValor&>(Requerido(static_cast<const TJsonValor&>(Objeto), Clave, Donde));
}

// A top-level flag: a Boolean, or a text or number that says so.
bool Bandera(const TJsonValor& Cuerpo, const char* Clave) {
  const TJsonValor* m = JsonMiembro(Cuerpo, Clave);
  if (!m) return false;
  if (m->IsBool()) return m->GetBool();
  if (m->IsNumber()) return m->GetDouble() != 0;
  if (m->IsString()) {
    const QString t = Texto(*m).trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("t") || t == QLatin1String("1");
  }
  return false;
}

// The table number: a whole number or its decimal text.
int NumeroDeMesa(const TJsonValor& v) {
  if (v.IsInt()) return v.GetInt();
  if (v.IsNumber()) {
    const double d = v.GetDouble();
    if (d == std::trunc(d) && std::abs(d) < 2.0e9) return int(d);
  } else if (v.IsString()) {
    bool ok = false;
    const int n = Texto(v).trimmed().toInt(&ok);
    if (ok) return n;
  }
  throw Excepcion(QStringLiteral("\"%1\" no es un número de mesa válido").arg(v.IsString() ? Texto(v) : QString::fromUtf8(JsonSerializar(v))));
}

double Cantidad(const TJsonValor& Item) {
  const TJsonValor& v = Requerido(Item, "rcantidad", QStringLiteral("un item"));
  if (v.IsNumber()) return v.GetDouble();
  bool ok = false;
  const double d = Texto(v).trimmed().toDouble(&ok);
  if (!ok) throw Excepcion(QStringLiteral("\"%1\" no es una cantidad válida").arg(Texto(v)));
  return d;
}

// The working state of one request.
struct TPedidoDeMesa {
  const TEntregaHttp& Entrega;
  TMemTable Pedidos, Items, Opciones;
  TJsonDocumento Documento;
  TLoteSentencias Lote;
  int Mesa = 0;  // 0 until the order's table is read, and so for the hand-over
  bool CerrarMesa = false;
  bool Modificada = false;
  int IndicePedido = -1;  // the order row's statement in the batch

  explicit TPedidoDeMesa(const TEntregaHttp& e) : Entrega(e) {}

  // The working sets of table 0, which loads nothing; a table's own loads give its sets their
  // columns, and reading the structures first would double the cost of a post.
  void CrearEstructuras() {
    for (auto [tabla, datos] : {std::pair{"Pedidos", &Pedidos}, {"PedidosItems", &Items}, {"Pedidosstock", &Opciones}}) {
      if (!CreaEstructura(QString::fromLatin1(tabla), *datos))
        throw TFalloEstructura{QStringLiteral("Error al crear estructura de ") + QString::fromLatin1(tabla)};
      datos->Open();
    }
  }

  void Cargar(const QString& sql, TMemTable& datos) {
    QString error;
    if (!CargarQueryDesdeFS(sql, datos, &error)) throw Excepcion(error);
  }

  // The table's current rows (none for table 0).
  void CargarMesa() {
    if (Mesa == 0) {
      CrearEstructuras();
      return;
    }
    const QString n = QString::number(Mesa);
    const QString pedido = QStringLiteral("(Select id from Pedidos where iMesa=") + n + QLatin1Char(')');
    Cargar(QStringLiteral("Select * From Pedidos where iMesa=") + n, Pedidos);
    Cargar(QStringLiteral("Select * From PedidosItems where idPedido=") + pedido, Items);
    Cargar(QStringLiteral("Select * From PedidosStock where idPedido=") + pedido, Opciones);
  }

  // The id of the first loaded order of the table; empty when none.
  QString PedidoCargado() {
    const int cMesa = Pedidos.IndiceCampo(QStringLiteral("imesa"));
    const int cId = Pedidos.IndiceCampo(QStringLiteral("id"));
    if (cMesa < 0 || cId < 0) return {};
    for (int f = 0; f < Pedidos.RecordCount(); ++f)
      if (Pedidos.ValorEnFila(f, cMesa).toLongLong() == Mesa && !Pedidos.ValorEnFila(f, cMesa).isNull())
        return Pedidos.ValorEnFila(f, cId).toString();
    return {};
  }

  // The stored items against the posted ones, then what carries over.
  void CompararConPedidoGuardado(const QString& P, TJsonValor& items) {
    const int cPedido = Items.IndiceCampo(QStringLiteral("idpedido"));
    const int cProducto = Items.IndiceCampo(QStringLiteral("idproducto"));
    const int cCantidad = Items.IndiceCampo(QStringLiteral("rcantidad"));
    const int cId = Items.IndiceCampo(QStringLiteral("id"));
    const int cImpreso = Items.IndiceCampo(QStringLiteral("icantidadimpreso"));
    const int cCarga = Items.IndiceCampo(QStringLiteral("fcarga"));
    int contados = 0;
    for (int f = 0; f < Items.RecordCount(); ++f) {
      if (cPedido < 0 || Items.ValorEnFila(f, cPedido).toString() != P) continue;
      const QString producto = cProducto >= 0 ? Items.ValorEnFila(f, cProducto).toString() : QString();
      const TJsonValor* posteado = nullptr;
      for (auto& item : items.GetArray()) {
        const TJsonValor* id = MiembroSinMayusculas(item, QStringLiteral("idproducto"));
        if (id && Texto(*id) == producto) {
          posteado = &item;
          break;
        }
      }
      if (!posteado) throw TSalida{QStringLiteral("Faltante de items del pedido original.")};
      const double guardada = cCantidad >= 0 ? Items.ValorEnFila(f, cCantidad).toDouble() : 0;
      if (Cantidad(*posteado) < guardada)
        throw TSalida{QStringLiteral("Cantidad menor de un producto que en el pedido original.")};
      ++contados;
    }
    if (int(items.Size()) < contados) throw TSalida{QStringLiteral("Cantidad de items menor a la del pedido original.")};

    auto& a = Documento.GetAllocator();
    for (auto& item : items.GetArray()) {
      const TJsonValor* id = MiembroSinMayusculas(item, QStringLiteral("id"));
      if (!id || cId < 0) continue;
      const QString idItem = Texto(*id);
      for (int f = 0; f < Items.RecordCount(); ++f) {
        if (Items.ValorEnFila(f, cPedido).toString() != P || Items.ValorEnFila(f, cId).toString() != idItem) continue;
        const double impreso = cImpreso >= 0 ? Items.ValorEnFila(f, cImpreso).toDouble() : 0;
        PonerMiembro(item, QStringLiteral("icantidadimpreso"), TJsonValor(impreso), a);
        if (TJsonValor* carga = MiembroSinMayusculas(item, QStringLiteral("fcarga")))
          *carga = TextoJSON(cCarga >= 0 ? Items.ValorEnFila(f, cCarga).toString() : QString(), a);
        break;
      }
    }
  }

  // The id of the table's order not marked deleted, as the database returns it first
  // (the rows the table's load read, in the same order); empty when none.
  QString PedidoAnterior() {
    const int cId = Pedidos.IndiceCampo(QStringLiteral("id"));
    const int cBorrado = Pedidos.IndiceCampo(QStringLiteral("deletedon"));
    if (cId < 0) return {};
    for (int f = 0; f < Pedidos.RecordCount(); ++f)
      if (cBorrado < 0 || Pedidos.ValorEnFila(f, cBorrado).isNull()) return Pedidos.ValorEnFila(f, cId).toString();
    return {};
  }

  // Whether a stored counter order (table 0) not marked deleted has that id.
  static bool PedidoDeMostradorAbierto(const QString& id) {
    QString encontrado;
    ObtenerValorTablaDesdeFS(QStringLiteral("id"), QStringLiteral("Pedidos"),
                             QStringLiteral("id = ") + QuotedStr(id) + QStringLiteral(" AND iMesa = 0 AND DeletedOn IS NULL"),
                             encontrado);
    return !encontrado.isEmpty();
  }

  // Whether a loaded row of the dataset has that id.
  static bool TieneId(TMemTable& datos, const QString& id) {
    const int c = datos.IndiceCampo(QStringLiteral("id"));
    if (c < 0) return false;
    for (int f = 0; f < datos.RecordCount(); ++f)
      if (datos.ValorEnFila(f, c).toString() == id) return true;
    return false;
  }

  // The order row and its statement.
  void ArmarPedido(TJsonValor& pedido, const QString& idPedido) {
    Pedidos.Append();
    LlenarFilaDesdeJSON(Pedidos, pedido, {nullptr, [](const QString& clave) {
                                            EscribirLogTiempo(QStringLiteral("Campo desconocido en Pedidos: ") + clave);
                                          }});
    auto poner = [&](const char* columna, const QVariant& valor) {
      const int c = Pedidos.IndiceCampo(QString::fromLatin1(columna));
      if (c >= 0) Pedidos.EstablecerValor(c, valor);
    };
    poner("id", idPedido);
    poner("iorigen", 1);
    const int cCliente = Pedidos.IndiceCampo(QStringLiteral("idcliente"));
    if (cCliente >= 0 && Pedidos.Valor(cCliente).toString().isEmpty()) Pedidos.EstablecerValor(cCliente, ClienteGenerico());
    if (CerrarMesa) poner("iestado", 7);
    Pedidos.Post();
    GuardarLogComanda(Mesa, QStringLiteral("CrearPedidoDeMesa"), "Endpoint");
    IndicePedido = Lote.Cantidad();
    Lote.Agregar(SentenciaAgregarRegistroLocal(QStringLiteral("Pedidos"), QStringLiteral("id"), Pedidos), {}, 1);
  }

  static QString ClienteGenerico() {
    QString id;
    ObtenerValorTablaDesdeFS(QStringLiteral("id"), QStringLiteral("Clientes"),
                             QStringLiteral("sCodCliente=") + QuotedStr(QString::number(idClienteGenerico)), id);
    if (id.isEmpty())
      ObtenerValorTablaDesdeFS(QStringLiteral("id"), QStringLiteral("Clientes"),
                               QStringLiteral("bActivo='T' and DeletedOn is null order by sCodCliente limit 1"), id);
    return id;
  }

  // The items and their options.
  void ArmarItems(TJsonValor& items, const QString& idPedido) {
    auto& a = Documento.GetAllocator();
    // Ids the posted items bring that a stored row of another order already has (the loaded
    // ones and empty ones are replaced anyway).
    QStringList posteados;
    for (const auto& item : items.GetArray())
      if (const TJsonValor* id = MiembroSinMayusculas(item, QStringLiteral("id"))) {
        const QString texto = Texto(*id);
        if (!texto.isEmpty() && !TieneId(Items, texto)) posteados << texto;
      }
    const QSet<QString> guardados = IdsGuardados(QStringLiteral("PedidosItems"), posteados);
    QSet<QString> usados;
    for (auto& item : items.GetArray()) {
      if (!item.IsObject()) throw Excepcion(QStringLiteral("Un item del pedido no es un objeto"));
      TJsonValor& idJson = Requerido(item, "id", QStringLiteral("un item"));
      QString id = Texto(idJson);
      if (id.isEmpty()) id = CrearGUID();
      while (TieneId(Items, id) || usados.contains(id) || guardados.contains(id)) id = CrearGUID();
      usados.insert(id);
      idJson = TextoJSON(id, a);
      Requerido(item, "idpedido", QStringLiteral("un item")) = TextoJSON(idPedido, a);
      const QString nombre = Texto(Requerido(item, "snombre", QStringLiteral("un item")));

      Items.Append();
      EscribirLog(QStringLiteral("📥 Procesando item: ") + nombre);
      LlenarFilaDesdeJSON(Items, item,
                          {[](const QString& clave, const TJsonValor& valor) {
                             if (clave == QLatin1String("opcionales")) return false;
                             const QString min = clave.toLower();
                             if (min == QLatin1String("besadicional") || min == QLatin1String("sidrenglonpadre"))
                               EscribirLog(QStringLiteral("🔍 Campo adicional recibido: ") + clave + QStringLiteral(" = ") +
                                           Texto(valor));
                             return true;
                           },
                           [](const QString& clave) {
                             EscribirLog(QStringLiteral("⚠️ Campo desconocido en PedidosItems: ") + clave);
                           }});
      Items.Post();
      const int cNombre = Items.IndiceCampo(QStringLiteral("snombre"));
      const int cLinea = Items.IndiceCampo(QStringLiteral("idnumlinea"));
      GuardarLogComanda(Mesa, QStringLiteral("CrearPedidoItemDeMesa Endpoint"),
                        ((cNombre >= 0 ? Items.Valor(cNombre).toString() : QString()) + QStringLiteral(" (") +
                         QString::number(cLinea >= 0 ? Items.Valor(cLinea).toLongLong() : 0) + QLatin1Char(')'))
                            .toUtf8());
      Lote.Agregar(SentenciaAgregarRegistroLocal(QStringLiteral("PedidosItems"), QStringLiteral("id"), Items),
                   kPrefijoItem, 1);

      const auto opcionales = item.FindMember("opcionales");
      if (opcionales == item.MemberEnd() || !opcionales->value.IsArray()) continue;
      for (auto& opcion : opcionales->value.GetArray()) {
        Requerido(opcion, "idpedido", QStringLiteral("una opción")) = TextoJSON(idPedido, a);
        Opciones.Append();
        LlenarFilaDesdeJSON(Opciones, opcion, {nullptr, [](const QString& clave) {
                                                 EscribirLogTiempo(QStringLiteral("Campo desconocido en Pedidosstock: ") +
                                                                   clave);
                                               }});
        Opciones.Post();
        Lote.AgregarRegistro(QStringLiteral("Pedidosstock"), QStringLiteral("id"), Opciones, kPrefijoOpcion);
      }
    }
  }

  // The whole posted order, from its table's check to the stored rows; the reply.
  QString Procesar() {
    TJsonValor& pedido = Requerido(Documento, "pedido", QStringLiteral("el pedido"));
    TJsonValor& items = Requerido(Documento, "items", QStringLiteral("el pedido"));
    if (!pedido.IsObject()) throw Excepcion(QStringLiteral("\"pedido\" no es un objeto"));
    if (!items.IsArray()) throw Excepcion(QStringLiteral("\"items\" no es un arreglo"));
    Mesa = NumeroDeMesa(Requerido(pedido, "imesa", QStringLiteral("el pedido")));
    CargarMesa();
    const QString P = Mesa != 0 ? PedidoCargado() : QString();
    if (Mesa != 0 && Modificada && P.isEmpty()) throw TSalida{QStringLiteral("La mesa ya fue cobrada.")};
    if (!P.isEmpty()) CompararConPedidoGuardado(P, items);

    const QString anterior = Mesa != 0 ? PedidoAnterior() : QString();

    TJsonValor& idJson = Requerido(pedido, "id", QStringLiteral("el pedido"));
    QString idPedido = Texto(idJson);
    // An empty id cannot be stored; the order row then fails as a refused store does.
    if (idPedido.isEmpty()) throw TSalida{kNoSePuedeActualizar};
    // A counter order posted again under the id it is stored with is the same order, sent again
    // by a terminal that lost the answer: it takes the stored one's place instead of becoming a
    // second order. Otherwise a new GUID needs no lookup; an id the app chose may be another order's.
    const bool reenvio = Mesa == 0 && PedidoDeMostradorAbierto(idPedido);
    if (reenvio) {
      const QString id = QuotedStr(idPedido);
      Lote.Agregar(QStringLiteral("DELETE FROM PedidosItems WHERE idPedido = ") + id);
      Lote.Agregar(QStringLiteral("DELETE FROM Pedidosstock WHERE idPedido = ") + id);
      Lote.Agregar(QStringLiteral("DELETE FROM Pedidos WHERE id = ") + id);
    } else if (TieneId(Pedidos, idPedido)) {
      idPedido = CrearGUID();
    } else {
      while (!IdsGuardados(QStringLiteral("Pedidos"), {idPedido}).isEmpty()) idPedido = CrearGUID();
    }
    idJson = TextoJSON(idPedido, Documento.GetAllocator());

    ArmarPedido(pedido, idPedido);
    const QString respuesta = QString::fromUtf8(JsonSerializar(Documento));
    ArmarItems(items, idPedido);
    if (Mesa != 0 && !anterior.isEmpty()) {
      const QString id = QuotedStr(anterior);
      Lote.Agregar(QStringLiteral("DELETE FROM PedidosItems WHERE idPedido = ") + id);
      Lote.Agregar(QStringLiteral("DELETE FROM Pedidosstock WHERE idPedido = ") + id);
      Lote.Agregar(QStringLiteral("DELETE FROM Pedidos WHERE id = ") + id);
    }

    QString error;
    int indice = -1;
    if (!Lote.Ejecutar(QStringLiteral("Pedidos"), error, &indice)) {
      if (indice == IndicePedido) throw TSalida{kNoSePuedeActualizar};
      throw Excepcion(error);
    }
    return respuesta;
  }

  void EntregarAMain() {
    Entrega.RepintarMesasEnMain();
    Entrega.RepintarMesasPorPedidoEnMain();
    Entrega.MetodoVacioEnMain();
    Entrega.ActualizarMesaEnMain(Mesa);
    if (Mesa == 0) Entrega.AvisarNuevoPedidoEnMain();
    if (CerrarMesa) Entrega.CerrarMesaEnMain(Mesa);
  }
};

}  // namespace

TRespuestaRuta EndpointCrearPedidoDeMesa(TSolicitudHttp& Solicitud) {
  const QString& Cuerpo = Solicitud.Cuerpo;
  TPedidoDeMesa p(Solicitud.Entrega);
  QString errorJson;
  const bool legible = JsonParsear(Cuerpo.toUtf8(), p.Documento, &errorJson, TOpcionesJson{false, false, kProfundidadCuerpoHTTP});
  if (!EscrituraHTTPAdmitida(Solicitud.Cabeceras, legible ? &p.Documento : nullptr))
    return {401, kRespuestaNoAutorizado};
  QString respuesta;
  {
    QMutexLocker bloqueo(&CriticalSectionPedidos);
    try {
      if (!legible) throw Excepcion(errorJson);
      if (!p.Documento.IsObject()) throw Excepcion(QStringLiteral("El cuerpo del pedido no es un objeto JSON"));
      p.CerrarMesa = Bandera(p.Documento, "cerrar_mesa");
      p.Modificada = Bandera(p.Documento, "modificada");
      respuesta = p.Procesar();
    } catch (const TSalida& s) {
      respuesta = RespuestaErrorHTTP(s.Mensaje);
    } catch (const TFalloEstructura& f) {
      throw Excepcion(f.Mensaje);  // the lock is released on the way out
    } catch (const std::exception& e) {
      const QString mensaje = MensajeDe(e);
      EscribirLogTiempo(QStringLiteral("Error en CrearPedidoDeMesa: ") + mensaje);
      respuesta = RespuestaErrorHTTP(mensaje);
    }
  }
  p.EntregarAMain();
  return {200, respuesta};
}

void InstalarRutasPedidosMesaHTTP(TRutasHttp& Rutas) {
  for (const char* ruta : {"pedidosmesas", "grabar-pedido", "actualizar-pedido"})
    Rutas.InstalarPOST(QString::fromLatin1(ruta), TAccesoRuta::Mozo, EndpointCrearPedidoDeMesa);
}
