// The online store the stand-in plays: the demo's paid order is listed until it is marked, and a
// queued page carries the headers it was queued with (the "Link" to the next page).
#include "tests/pagos-local/demo_pagos_prueba.h"

namespace {

// Fixes the provider to "tiendanube"; its requests carry no credentials of their own.
class DemoTiendaNube : public EntornoDemoPagos {
protected:
  DemoTiendaNube() : EntornoDemoPagos(QStringLiteral("tiendanube")) {}
  TRespuestaHttp Pedir(const QByteArray& metodo, const QString& ruta, const QByteArray& cuerpo = {}) {
    return Enviar(metodo, ruta, cuerpo);
  }
};

TEST_F(DemoTiendaNube, ElPedidoPagadoSeListaHastaQueSeMarca) {
  // Lists the paid orders and returns the note of the single one expected. Any other list gives
  // "?", which can't be mistaken for an order whose note is empty.
  auto nota = [this] {
    const TRespuestaHttp r = Pedir("GET", QStringLiteral("/v1/55/orders?payment_status=paid"));
    EXPECT_EQ(r.Codigo, 200);
    TJsonDocumento d;
    EXPECT_TRUE(JsonParsear(r.Cuerpo, d));
    EXPECT_TRUE(d.IsArray() && d.Size() == 1);
    return d.IsArray() && d.Size() == 1 ? JsonTexto(d[0u], QStringLiteral("owner_note")) : QStringLiteral("?");
  };
  EXPECT_EQ(nota(), QString());
  EXPECT_EQ(Pedir("PUT", QStringLiteral("/v1/55/orders/880001"), R"({"owner_note":"Descargada"})").Codigo, 200);
  // The marked order is still in the paid list; its owner_note is what has changed.
  EXPECT_EQ(nota(), QStringLiteral("Descargada"));

  const TRespuestaHttp productos = Pedir("GET", QStringLiteral("/v1/55/products?page=1&per_page=200"));
  TJsonDocumento d;
  ASSERT_TRUE(JsonParsear(productos.Cuerpo, d));
  ASSERT_TRUE(d.IsArray());
  EXPECT_EQ(d.Size(), 2u);
  // Both products fit in a page of 200, so there is no next page to link to.
  EXPECT_TRUE(productos.Cabecera("Link").isEmpty());
}

TEST_F(DemoTiendaNube, UnaPaginaEncoladaLlevaSuLink) {
  TRespuestaPagos r{200, QByteArray("[]")};
  r.Cabeceras = {qMakePair(QByteArray("Link"), QByteArray("<https://127.0.0.1/x?page=2>; rel=\"next\""))};
  // Queued under the path alone, yet it answers the request below that adds "?page=1": the query
  // takes no part in the match.
  pagos->Pagos().Encolar(QStringLiteral("tiendanube"), "GET", QStringLiteral("/v1/55/products"), r);
  const TRespuestaHttp a = Pedir("GET", QStringLiteral("/v1/55/products?page=1"));
  EXPECT_EQ(a.Cabecera("Link"), QByteArray("<https://127.0.0.1/x?page=2>; rel=\"next\""));
  EXPECT_EQ(a.Cuerpo, QByteArray("[]"));
}

}  // namespace
