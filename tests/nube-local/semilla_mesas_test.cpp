// The demo company's tables and the seed's variant without tables and without delivery, as the
// point of sale downloads the company and its riders from the stand-in on a loopback port.

#include "platform/httpcliente.h"
#include "platform/json.h"
#include "tools/nube-local/semillas.h"
#include "tools/nube-local/servidor.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TRespuestaHttp Pedir(const TNubeLocal& nube, const QByteArray& metodo, const QString& ruta, const QByteArray& cuerpo,
                     const QString& token) {
  TPeticionHttp p;
  p.Metodo = metodo;
  p.Url = nube.UrlBase() + ruta;
  p.Cuerpo = cuerpo;
  p.Cabeceras << qMakePair(QByteArray("Content-Type"), QByteArray("application/json"));
  // The login is sent with an empty token and so carries no Authorization header.
  if (!token.isEmpty()) p.Cabeceras << qMakePair(QByteArray("Authorization"), token.toUtf8());
  return THttpCliente().Enviar(p);
}

TEST(SemillaMesas, DemoConDoceMesasYVarianteSinMesasNiDelivery) {
  for (const bool sinMesas : {false, true}) {
    SCOPED_TRACE(sinMesas ? "sin mesas" : "demo");
    // A new directory for each pass keeps the second seeding apart from the rows stored by the
    // first.
    QTemporaryDir dir;
    TNubeLocal nube(dir.path(), QStringLiteral("demo"));
    // Set before the server starts, so that the choice is in place by the time it answers
    // requests.
    nube.EstablecerOpcionesSemilla(TOpcionesSemilla{sinMesas});
    nube.Iniciar();
    TJsonDocumento login;
    ASSERT_TRUE(JsonParsear(Pedir(nube, "POST", QStringLiteral("Users/login"),
                                  QByteArray(R"({"username":"admin@demo","password":")") + ClaveDemo +
                                      R"(","realm":"demo","ttl":7200})",
                                  QString())
                                .Cuerpo,
                            login));
    const QString token = JsonTexto(login, QStringLiteral("id"));
    ASSERT_FALSE(token.isEmpty());

    TJsonDocumento empresas;
    ASSERT_TRUE(JsonParsear(Pedir(nube, "GET", QStringLiteral("Empresas"), {}, token).Cuerpo, empresas));
    ASSERT_TRUE(empresas.IsArray());
    ASSERT_EQ(empresas.Size(), 1u);
    EXPECT_EQ(JsonEntero(empresas[0], QStringLiteral("icantidaddemesas")), sinMesas ? 0 : 12);
    // Checked in the variant alone; the plain demo's value is left open.
    if (sinMesas) {
      EXPECT_EQ(JsonTexto(empresas[0], QStringLiteral("busardelivery")), QStringLiteral("F"));
    }
    // The rest of the company is the demo's.
    EXPECT_EQ(JsonTexto(empresas[0], QStringLiteral("sdominio")), QStringLiteral("demo"));

    if (sinMesas) {
      const TRespuestaHttp repartidores = Pedir(nube, "GET", QStringLiteral("Delivery"), {}, token);
      // The status is checked first, so that an error answer is not mistaken for an empty list of
      // riders.
      ASSERT_EQ(repartidores.Codigo, 200);
      TJsonDocumento d;
      ASSERT_TRUE(JsonParsear(repartidores.Cuerpo, d));
      EXPECT_EQ(d.Size(), 0u);
    }
  }
}

}  // namespace
