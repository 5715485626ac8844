/*
 * Sends product prices to the online store over synchronous HTTP. A saved row enters through
 * PublicarPrecioTiendaNube, which picks the code and price columns; ActualizarPrecioTiendaNube
 * then fetches the store product by SKU, changes the price in a copy of each matching variant and
 * sends each copy in its own PATCH through Variantes. The settings are globals that Acceso reads
 * afresh for each update. The helpers report failure by raising, and the two Actualizar functions
 * catch that and log it.
 */
#include "catalog/utiendanube.h"

#include "data/globales.h"
#include "platform/dataset.h"
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "settings/udatosempresa.h"
#include "settings/utiendanube_http.h"
#include "settings/variables_configuracion.h"

#include <QUrl>
#include <cmath>

namespace {

const QString kPrefijoError = QStringLiteral("Exception de Orders Tienda Nube: ");

// What a request needs besides its path; empty Falta when everything is there, else the name
// of what is missing (for the log line of a price that was not sent).
struct TAccesoTienda {
  QString Base, Usuario, Token, Aplicacion, Falta;
};

// Falta keeps only the first empty setting, tested in the order address, application id, token,
// user id: with both token and user id empty, the log names sTiendaNubeAccessToken.
TAccesoTienda Acceso() {
  TAccesoTienda a;
  a.Base = UrlApiTiendaNube.trimmed();
  while (a.Base.endsWith(QLatin1Char('/'))) a.Base.chop(1);
  a.Aplicacion = IdAplicacionTiendaNube.trimmed();
  a.Token = sTiendaNubeAccessToken;
  a.Usuario = sTiendaNubeUserId.trimmed();
  if (a.Base.isEmpty()) a.Falta = QStringLiteral("UrlApiTiendaNube");
  else if (a.Aplicacion.isEmpty()) a.Falta = QStringLiteral("IdAplicacionTiendaNube");
  else if (a.Token.isEmpty()) a.Falta = QStringLiteral("sTiendaNubeAccessToken");
  else if (a.Usuario.isEmpty()) a.Falta = QStringLiteral("sTiendaNubeUserId");
  return a;
}

QString Segmento(const QString& Texto) { return QString::fromLatin1(QUrl::toPercentEncoding(Texto)); }

// Acceso has cut the trailing slashes from Base, so a base of B// and user 12 give
// B/v1/12/products/. The result ends in a slash, and callers append the next segment directly.
QString RaizProductos(const TAccesoTienda& a) {
  return a.Base + QStringLiteral("/v1/") + Segmento(a.Usuario) + QStringLiteral("/products/");
}

TPeticionHttp Peticion(const TAccesoTienda& a, const QByteArray& Metodo, const QString& Url) {
  return PeticionTiendaNube(a.Token, a.Aplicacion, Metodo, Url);
}

// Only 200 is a success; anything else raises with the status, never with the request.
TRespuestaHttp Enviar(const TPeticionHttp& p) {
  const TRespuestaHttp r = THttpCliente().Enviar(p);
  if (r.Codigo != 200) throw Excepcion(TextoEstadoInesperado(r.Codigo));
  return r;
}

bool Configurada(const TAccesoTienda& a) {
  if (a.Falta.isEmpty()) return true;
  EscribirLog(QStringLiteral("Tienda Nube: no se envía el precio, falta ") + a.Falta);
  return false;
}

void Variantes(const TAccesoTienda& a, const TJsonValor& Producto, const TJsonValor& Variante) {
  const TJsonValor* id = JsonMiembro(Producto, "id");
  if (!id || !id->IsNumber() || !std::isfinite(id->GetDouble()))
    throw Excepcion(QStringLiteral("El producto de la tienda no tiene un id numérico"));
  // An integer id is taken directly because a double cannot hold every 64-bit value; an id written
  // as 123.0 goes through the double and gives 123. The finite test has to come first, since
  // converting infinity or NaN to an integer is undefined.
  const qint64 numero = id->IsInt64() ? id->GetInt64() : qint64(std::trunc(id->GetDouble()));
  TPeticionHttp p = Peticion(a, "PATCH", RaizProductos(a) + QString::number(numero) + QStringLiteral("/variants"));
  p.Cuerpo = QByteArray("[") + JsonSerializar(Variante) + QByteArray("]");
  (void)Enviar(p);
}

}  // namespace

void ActualizarVariantesTiendaNube(const TJsonValor& Producto, const TJsonValor& Variante) {
  const TAccesoTienda a = Acceso();
  if (!Configurada(a)) return;
  try {
    Variantes(a, Producto, Variante);
  } catch (const std::exception& e) {
    EscribirLog(kPrefijoError + MensajeDe(e));
  }
}

void ActualizarPrecioTiendaNube(const QString& Sku, double Precio) {
  const TAccesoTienda a = Acceso();
  if (!Configurada(a)) return;
  try {
    // The SKU is the product's code as typed: one path segment whatever it holds.
    const TRespuestaHttp r = Enviar(Peticion(a, "GET", RaizProductos(a) + QStringLiteral("sku/") + Segmento(Sku)));
    TJsonDocumento d;
    QString error;
    if (!JsonParsear(r.Cuerpo, d, &error)) throw Excepcion(error);
    const TJsonValor* variantes = JsonMiembro(d, "variants");
    if (!variantes || !variantes->IsArray()) return;
    for (const TJsonValor& v : variantes->GetArray()) {
      const TJsonValor* sku = JsonMiembro(v, "sku");
      if (!v.IsObject() || !sku || !sku->IsString() ||
          QString::fromUtf8(sku->GetString(), int(sku->GetStringLength())) != Sku)
        continue;
      // The other members go back as they came, in their order.
      TJsonValor cambiada(v, d.GetAllocator());
      // cambiada is a deep copy, so the array being walked and the product id in d stay as
      // received. An existing price, even one held as text, becomes a number; otherwise the member
      // is added.
      auto precio = cambiada.FindMember("price");
      if (precio != cambiada.MemberEnd()) precio->value.SetDouble(Precio);
      else cambiada.AddMember("price", TJsonValor(Precio), d.GetAllocator());
      try {
        Variantes(a, d, cambiada);
      } catch (const std::exception& e) {
        // One variant refused does not keep the others from their price.
        EscribirLog(kPrefijoError + MensajeDe(e));
      }
    }
  } catch (const std::exception& e) {
    EscribirLog(kPrefijoError + MensajeDe(e));
  }
}

// The address and application id are not tested here: Acceso checks them later and logs the empty
// one, whereas a false here ends PublicarPrecioTiendaNube silently.
bool PrecioTiendaNubeCorresponde() {
  return RecibirPedidosDeTiendaNube && !sTiendaNubeAccessToken.isEmpty() && !sTiendaNubeUserId.isEmpty();
}

// List 1 shares the unnumbered column with 0 and negative values, so rPrecioU1 is never produced;
// list 3 gives rPrecioU3.
QString CampoPrecioTiendaNube(int Lista) {
  return Lista <= 1 ? QStringLiteral("rPrecioU") : QStringLiteral("rPrecioU") + QString::number(Lista);
}

void PublicarPrecioTiendaNube(TDataSet& Producto) {
  if (!PrecioTiendaNubeCorresponde()) return;
  const int codigo = Producto.IndiceCampo(QStringLiteral("sCodProducto"));
  const int precio = Producto.IndiceCampo(CampoPrecioTiendaNube(TiendaNubeListaDePrecios));
  if (codigo < 0 || precio < 0) {
    EscribirLog(QStringLiteral("Tienda Nube: el producto no tiene la columna ") +
                (codigo < 0 ? QStringLiteral("sCodProducto") : CampoPrecioTiendaNube(TiendaNubeListaDePrecios)));
    return;
  }
  ActualizarPrecioTiendaNube(Producto.Valor(codigo).toString(), Producto.Valor(precio).toDouble());
}
