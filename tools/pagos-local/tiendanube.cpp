// The online store's API as the demo plays it: one page of two products (one with two variants),
// one paid order, and the owner-note PUT that marks it, after which the order list shows it
// "Descargada". Any store id is taken. A test scripts pages with their "Link" header through
// Encolar; these routes only answer what nothing queued.
#include "tools/pagos-local/proveedores.h"

#include <QString>
#include <memory>
#include <mutex>
#include <set>

namespace {

struct TEstadoTienda {
  std::mutex Cerrojo;
  std::set<QString> Marcados;  // ids of the orders whose owner note was set
};

const char* const kProductos = R"([
 {"id":5001,"name":{"es":"Remera"},"categories":[{"name":{"es":"Indumentaria"}}],
  "variants":[{"sku":"TN-REM-R-XL","price":"12500.00","values":[{"es":"Rojo"},{"es":"XL"}]},
              {"sku":"TN-REM-A-M","price":"12500.00","values":[{"es":"Azul"},{"es":"M"}]}]},
 {"id":5002,"name":{"es":"Taza"},"categories":[{"name":{"es":"Bazar"}}],
  "variants":[{"sku":"TN-TAZA","price":"4800.50","values":[]}]}
])";

QByteArray Pedidos(const std::set<QString>& marcados) {
  const QString nota = marcados.count(QStringLiteral("880001")) ? QStringLiteral("Descargada") : QString();
  return QString::fromUtf8(R"json([{"id":880001,"owner_note":"%1","created_at":"2025-06-02T10:15:00-03:00",
 "billing_name":"Lucía Demo","billing_address":"Av. Siempreviva","billing_number":"742","billing_phone":"1155550000",
 "user":{"identityCard":"30111222"},"total":"29800.50","subtotal":"29800.50","discount":"0.00",
 "products":[{"id":9900011,"quantity":2,"price":"12500.00","sku":"TN-REM-R-XL","name":"Remera (Rojo / XL)"},
             {"id":9900012,"quantity":1,"price":"4800.50","sku":"TN-TAZA","name":"Taza"}]}])json")
      .arg(nota)
      .toUtf8();
}

}  // namespace

void RutasTiendaNube(TRutasProveedor& rutas) {
  auto estado = std::make_shared<TEstadoTienda>();
  rutas.Agregar("GET", QStringLiteral("/v1/[^/]+/products"),
                [](const TPeticionPagos&) { return TRespuestaPagos{200, QByteArray(kProductos)}; });
  rutas.Agregar("GET", QStringLiteral("/v1/[^/]+/orders"), [estado](const TPeticionPagos&) {
    std::lock_guard<std::mutex> g(estado->Cerrojo);
    return TRespuestaPagos{200, Pedidos(estado->Marcados)};
  });
  rutas.Agregar("PUT", QStringLiteral("/v1/[^/]+/orders/[0-9]+"), [estado](const TPeticionPagos& p) {
    const QString id = p.Ruta.section(QLatin1Char('/'), -1);
    std::lock_guard<std::mutex> g(estado->Cerrojo);
    estado->Marcados.insert(id);
    return TRespuestaPagos{200, QByteArrayLiteral("{\"id\":") + id.toUtf8() + QByteArrayLiteral(",\"owner_note\":\"Descargada\"}")};
  });
}
