// The demo's BIND till: the first point of sale carries its till code and the company its merchant
// code, as the point of sale downloads them from the stand-in; the other points of sale keep none.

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

TEST(SemillaQRBind, ElPrimerPuntoDeVentaYLaEmpresaTienenSusCodigosDeBind) {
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

  TJsonDocumento puntos;
  ASSERT_TRUE(JsonParsear(Pedir(nube, "GET", QStringLiteral("PuntosVenta"), {}, token).Cuerpo, puntos));
  ASSERT_TRUE(puntos.IsArray());
  ASSERT_GT(puntos.Size(), 1u);
  for (const TJsonValor& pv : puntos.GetArray()) {
    const qint64 id = JsonEntero(pv, QStringLiteral("idpv"));
    SCOPED_TRACE(id);
    EXPECT_EQ(JsonTexto(pv, QStringLiteral("sqrbindcodigocaja")),
              id == 1 ? QStringLiteral("DEMO-CAJA-BIND-1") : QString());
    EXPECT_EQ(JsonTexto(pv, QStringLiteral("sdescripcion")), QStringLiteral("CAJA %1").arg(id));
  }
  TJsonDocumento empresas;
  ASSERT_TRUE(JsonParsear(Pedir(nube, "GET", QStringLiteral("Empresas"), {}, token).Cuerpo, empresas));
  ASSERT_TRUE(empresas.IsArray());
  ASSERT_EQ(empresas.Size(), 1u);
  EXPECT_EQ(JsonTexto(empresas[0], QStringLiteral("sqrbindcomercio")), QStringLiteral("DEMO-COMERCIO-BIND"));
}

}  // namespace
