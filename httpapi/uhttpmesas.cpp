#include "httpapi/uhttpmesas.h"

#include "data/globales.h"
#include "data/globales_utilidades.h"
#include "httpapi/uhttprutas.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "platform/sqlbd.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

using TAsignador = rapidjson::Document::AllocatorType;

void Abrir(TQuerySQL& q, const QString& sql) {
  if (!CargarQueryDesdeFS(sql, q)) throw Excepcion(QStringLiteral("No se pudo leer la base de datos: ") + sql.section(u' ', 0, 3));
}

rapidjson::Value Texto(const QString& t, TAsignador& a) {
  const QByteArray b = t.toUtf8();
  return rapidjson::Value(b.constData(), rapidjson::SizeType(b.size()), a);
}

void Agregar(rapidjson::Value& obj, const char* nombre, rapidjson::Value valor, TAsignador& a) {
  obj.AddMember(rapidjson::Value(nombre, a), valor, a);
}

// A column's value in the current row; nullopt when the table lacks the column or it is null.
std::optional<TCampo> Campo(TQuerySQL& q, const char* columna) {
  std::optional<TCampo> c = q.FindField(QLatin1String(columna));
  if (!c || c->IsNull()) return std::nullopt;
  return c;
}

void AgregarTexto(rapidjson::Value& o, const char* nombre, TQuerySQL& q, const char* columna, TAsignador& a, bool siempre) {
  const std::optional<TCampo> c = Campo(q, columna);
  if (c) Agregar(o, nombre, Texto(c->AsString(), a), a);
  else if (siempre) Agregar(o, nombre, Texto(QString(), a), a);
}

void AgregarEntero(rapidjson::Value& o, const char* nombre, TQuerySQL& q, const char* columna, TAsignador& a, bool siempre) {
  const std::optional<TCampo> c = Campo(q, columna);
  if (c) Agregar(o, nombre, rapidjson::Value(int64_t(c->AsInteger())), a);
  else if (siempre) Agregar(o, nombre, rapidjson::Value(0), a);
}

void AgregarNumero(rapidjson::Value& o, const char* nombre, TQuerySQL& q, const char* columna, TAsignador& a) {
  const std::optional<TCampo> c = Campo(q, columna);
  Agregar(o, nombre, rapidjson::Value(c ? c->AsFloat() : 0.0), a);
}

QString Serializar(const rapidjson::Value& v) {
  rapidjson::StringBuffer b;
  rapidjson::Writer<rapidjson::StringBuffer> w(b);
  v.Accept(w);
  return QString::fromUtf8(b.GetString(), qsizetype(b.GetSize()));
}

const char* const kSelectItems =
    "SELECT json_group_array(json_object('id', id, 'idpedido', idpedido, 'idnumlinea', idnumlinea, "
    "'idproducto', idproducto, 'scodproducto', scodproducto, 'stipoproducto', stipoproducto, 'snombre', snombre, "
    "'rcantidad', rcantidad, 'rpreciou', rpreciou, 'rtotal', rtotal, 'iestado', iestado, 'icuenta', icuenta, "
    "'comentario', sconcepto, 'idempresa', idempresa, 'rneto', rneto, 'rdescuentos', rdescuentos, "
    "'rimpuestos', rimpuestos, 'rporciva', rporciva, 'rporcdgr', rporcdgr, 'sconcepto', sconcepto, "
    "'rcostou', rcostou, 'idfamilia', idfamilia, 'bimpreso', bimpreso, 'icantidadimpreso', icantidadimpreso, "
    "'fcarga', fcarga, 'itag', itag, 'besadicional', bEsAdicional, 'sidrenglonpadre', sIDRenglonPadre)) "
    "as items_json FROM pedidositems WHERE idPedido = ";

rapidjson::Value Opcionales(const QString& idPedido, qint64 linea, TAsignador& a) {
  rapidjson::Value lista(rapidjson::kArrayType);
  TQuerySQL q;
  Abrir(q, QStringLiteral("SELECT ps.* FROM Pedidosstock ps WHERE ps.idpedido = %1 AND ps.idnumlinea = %2")
               .arg(QuotedStr(idPedido))
               .arg(linea));
  for (q.First(); !q.Eof(); q.Next()) {
    rapidjson::Value o(rapidjson::kObjectType);
    AgregarTexto(o, "id", q, "id", a, false);
    AgregarTexto(o, "idpedido", q, "idpedido", a, false);
    AgregarTexto(o, "idempresa", q, "idempresa", a, false);
    AgregarEntero(o, "idnumlinea", q, "idnumlinea", a, false);
    AgregarTexto(o, "idproducto", q, "idproducto", a, false);
    if (const std::optional<TCampo> c = Campo(q, "rcantidad")) Agregar(o, "rcantidad", rapidjson::Value(c->AsFloat()), a);
    lista.PushBack(o, a);
  }
  return lista;
}

rapidjson::Value ItemsDePedido(const QString& idPedido, TAsignador& a) {
  const QString texto = ObtenerValorQueryDesdeFS(QString::fromLatin1(kSelectItems) + QuotedStr(idPedido) +
                                                 QStringLiteral(" AND (DeletedOn IS NULL OR DeletedOn = '')"))
                            .toString()
                            .trimmed();
  rapidjson::Value items(rapidjson::kArrayType);
  if (texto.isEmpty() || texto == QLatin1String("null")) return items;
  rapidjson::Document doc(&a);
  QString error;
  if (!JsonParsear(texto.toUtf8(), doc, &error) || !doc.IsArray()) throw Excepcion(error);
  for (auto& item : doc.GetArray()) {
    if (!item.IsObject()) continue;
    const TJsonValor* pedido = JsonMiembro(item, "idpedido");
    const TJsonValor* linea = JsonMiembro(item, "idnumlinea");
    const QString id = pedido && !pedido->IsNull() ? JsonValorComoTexto(*pedido) : QString();
    const qint64 numero = linea && linea->IsNumber() ? qint64(linea->GetDouble()) : 0;
    rapidjson::Value copia(item, a);
    copia.AddMember("opcionales", Opcionales(id, numero, a), a);
    items.PushBack(copia, a);
  }
  return items;
}

}  // namespace

QString handleMesasWebSocket(TTCPHttpThrd& /*Conexion*/) {
  EscribirLogTiempo(QStringLiteral("MesasWebSocket: Iniciando handleMesasWebSocket"));
  try {
    rapidjson::Document raiz(rapidjson::kObjectType);
    TAsignador& a = raiz.GetAllocator();
    rapidjson::Value pedidos(rapidjson::kArrayType);
    for (int mesa = 1; mesa <= iCantidadDeMesas; ++mesa) {
      TQuerySQL q;
      Abrir(q, QStringLiteral("SELECT * FROM pedidos WHERE imesa = %1").arg(mesa));
      for (q.First(); !q.Eof(); q.Next()) {
        rapidjson::Value o(rapidjson::kObjectType);
        AgregarTexto(o, "id", q, "id", a, true);
        AgregarEntero(o, "imesa", q, "imesa", a, true);
        AgregarEntero(o, "iestado", q, "iEstado", a, true);
        AgregarTexto(o, "idcliente", q, "idcliente", a, true);
        AgregarTexto(o, "fecha", q, "fcarga", a, true);
        AgregarNumero(o, "rtotbruto", q, "rtotbruto", a);
        AgregarTexto(o, "idvendedor", q, "idvendedor", a, true);
        AgregarEntero(o, "itipo", q, "iTipo", a, false);
        AgregarEntero(o, "icomensales", q, "icomensales", a, false);
        AgregarTexto(o, "observacion", q, "sobservacion", a, false);
        AgregarTexto(o, "snombre", q, "snombre", a, false);
        const QString id = Campo(q, "id") ? q.FieldByName(QStringLiteral("id")).AsString() : QString();
        o.AddMember("items", ItemsDePedido(id, a), a);
        pedidos.PushBack(o, a);
      }
    }
    raiz.AddMember("pedidos", pedidos, a);
    const QString r = Serializar(raiz);
    EscribirLogTiempo(QStringLiteral("MesasWebSocket: Respuesta generada exitosamente"));
    return r;
  } catch (const std::exception& e) {
    EscribirLogTiempo(QStringLiteral("MesasWebSocket: ERROR - ") + MensajeDe(e));
    return RespuestaErrorHTTP(MensajeDe(e));
  }
}

QString EndpointMesaIndividualWebSocket(TTCPHttpThrd& /*Conexion*/, int Mesa) {
  if (Mesa <= 0) return RespuestaErrorHTTP(QStringLiteral("ID de mesa inválido"));
  EscribirLogTiempo(QStringLiteral("MesaWebSocket: Buscando pedido para mesa %1").arg(Mesa));
  try {
    rapidjson::Document raiz(rapidjson::kObjectType);
    TAsignador& a = raiz.GetAllocator();
    rapidjson::Value pedidos(rapidjson::kArrayType);
    TQuerySQL q;
    Abrir(q, QStringLiteral("SELECT * FROM pedidos WHERE imesa = %1").arg(Mesa));
    if (!q.IsEmpty()) {
      q.First();
      rapidjson::Value o(rapidjson::kObjectType);
      AgregarTexto(o, "id", q, "id", a, true);
      AgregarEntero(o, "imesa", q, "imesa", a, true);
      AgregarEntero(o, "iestado", q, "iEstado", a, true);
      const QString id = Campo(q, "id") ? q.FieldByName(QStringLiteral("id")).AsString() : QString();
      rapidjson::Value items(rapidjson::kArrayType);
      TQuerySQL qi;
      Abrir(qi, QStringLiteral("SELECT pi.* FROM pedidositems pi WHERE pi.idPedido = ") + QuotedStr(id));
      for (qi.First(); !qi.Eof(); qi.Next()) {
        rapidjson::Value it(rapidjson::kObjectType);
        AgregarTexto(it, "id", qi, "id", a, true);
        AgregarTexto(it, "idpedido", qi, "idpedido", a, true);
        AgregarEntero(it, "idnumlinea", qi, "idnumlinea", a, true);
        AgregarTexto(it, "idproducto", qi, "idproducto", a, true);
        AgregarTexto(it, "scodproducto", qi, "scodproducto", a, true);
        AgregarTexto(it, "stipoproducto", qi, "stipoproducto", a, true);
        AgregarTexto(it, "snombre", qi, "snombre", a, true);
        AgregarNumero(it, "rcantidad", qi, "rcantidad", a);
        AgregarNumero(it, "rpreciou", qi, "rpreciou", a);
        AgregarNumero(it, "rtotal", qi, "rtotal", a);
        AgregarEntero(it, "iestado", qi, "iestado", a, true);
        AgregarEntero(it, "icuenta", qi, "icuenta", a, true);
        AgregarTexto(it, "comentario", qi, "sconcepto", a, true);
        AgregarTexto(it, "bEsAdicional", qi, "bEsAdicional", a, false);
        AgregarTexto(it, "sIDRenglonPadre", qi, "sIDRenglonPadre", a, false);
        items.PushBack(it, a);
      }
      o.AddMember("items", items, a);
      pedidos.PushBack(o, a);
    }
    raiz.AddMember("pedidos", pedidos, a);
    const QString r = Serializar(raiz);
    EscribirLogTiempo(QStringLiteral("MesaWebSocket: Respuesta generada para mesa %1").arg(Mesa));
    return r;
  } catch (const std::exception& e) {
    EscribirLogTiempo(QStringLiteral("MesaWebSocket: ERROR para mesa %1 - %2").arg(Mesa).arg(MensajeDe(e)));
    return RespuestaErrorHTTP(MensajeDe(e));
  }
}
