// The demo's Yappy wallet: the branch and the first point of sale carry its test values, as the
// point of sale downloads them from the stand-in on a loopback port; the other rows stay as the
// demo stores them.

#include "platform/httpcliente.h"
#include "platform/json.h"
#include "tools/nube-local/semillas.h"
#include "tools/nube-local/servidor.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

TRespuestaHttp Pedir(const TNubeLocal& nube, const QByteArray& metodo, const QString& ruta, const QByteArray& cuerpo,
                     const QString& token) {
  TPeticionHttp p;
  p.Metodo = metodo;
  p.Url = nube.UrlBase() + ruta;
  p.Cuerpo = cuerpo;
  p.Cabeceras << qMakePair(QByteArray("Content-Type"), QByteArray("application/json"));
  if (!token.isEmpty()) p.Cabeceras << qMakePair(QByteArray("Authorization"), token.toUtf8());
  return THttpCliente().Enviar(p);
}

// The row of the array whose member has that number.
const TJsonValor* FilaCon(const TJsonValor& filas, const char* clave, qint64 valor) {
  for (const TJsonValor& f : filas.GetArray())
    if (JsonEntero(f, QString::fromLatin1(clave)) == valor) return &f;
  return nullptr;
}

TEST(SemillaPagos, LaSucursalYElPrimerPuntoDeVentaTienenYappy) {
  QTemporaryDir dir;
  TNubeLocal nube(dir.path(), QStringLiteral("varios-pv"));
  nube.Iniciar();
  TJsonDocumento login;
  ASSERT_TRUE(JsonParsear(
      Pedir(nube, "POST", QStringLiteral("Users/login"),
            QByteArray(R"({"username":"admin@demo","password":")") + ClaveDemo + R"(","realm":"demo","ttl":7200})",
            QString())
          .Cuerpo,
      login));
  const QString token = JsonTexto(login, QStringLiteral("id"));
  ASSERT_FALSE(token.isEmpty());

  TJsonDocumento sucursales;
  ASSERT_TRUE(JsonParsear(Pedir(nube, "GET", QStringLiteral("Sucursales"), {}, token).Cuerpo, sucursales));
  ASSERT_TRUE(sucursales.IsArray());
  const TJsonValor* principal = FilaCon(sucursales, "idsucursal", 1);
  ASSERT_TRUE(principal);
  EXPECT_FALSE(JsonTexto(*principal, QStringLiteral("syappyapikey")).isEmpty());
  EXPECT_FALSE(JsonTexto(*principal, QStringLiteral("syappysecretkey")).isEmpty());
  EXPECT_FALSE(JsonTexto(*principal, QStringLiteral("syappygroupid")).isEmpty());
  EXPECT_EQ(JsonTexto(*principal, QStringLiteral("sdomicilio")), QStringLiteral("Calle 7 1234"));

  TJsonDocumento puntos;
  ASSERT_TRUE(JsonParsear(Pedir(nube, "GET", QStringLiteral("PuntosVenta"), {}, token).Cuerpo, puntos));
  ASSERT_TRUE(puntos.IsArray());
  ASSERT_GT(puntos.Size(), 1u);
  for (const TJsonValor& pv : puntos.GetArray()) {
    const qint64 id = JsonEntero(pv, QStringLiteral("idpv"));
    SCOPED_TRACE(id);
    // Only the first point of sale has a Yappy device; the others keep none.
    EXPECT_EQ(JsonTexto(pv, QStringLiteral("syappydeviceid")).isEmpty(), id != 1);
    EXPECT_EQ(JsonTexto(pv, QStringLiteral("sdescripcion")), QStringLiteral("CAJA %1").arg(id));
  }
}

}  // namespace
