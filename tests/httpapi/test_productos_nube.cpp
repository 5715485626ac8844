// The product and price saves with the cloud's stand-in as the cloud, over the demo account's
// products downloaded into an encrypted database: a saved product and a saved price are in the
// cloud and survive the next download, and a product the cloud refuses is stored nowhere.
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "httpapi/uhttpdatosrutas.h"
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttptokens.h"
#include "httpapi/uhttpautenticacion.h"
#include "sync/udescarga.h"
#include "tests/support/servidor_api_prueba.h"
#include "tests/sync/nube_prueba.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

const TCabecerasHttp kToken{qMakePair(QByteArray("Authorization"), QByteArray("Bearer tok-nube"))};

class ProductosNube : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    ASSERT_NO_FATAL_FAILURE(AbrirDemoSincronizada());
    Descargar();
    ASSERT_FALSE(idProducto.isEmpty());
    FinalizarTokensHTTP();
    ReiniciarFallosCredencial();
    RegistrarAuthToken(QStringLiteral("tok-nube"), 1, 60000);
    Servidor = std::make_unique<TServidorApiPrueba>();
    InstalarRutasBaseHTTP(Servidor->Daemon().Rutas());
    InstalarRutasDatosHTTP(Servidor->Daemon().Rutas());
    ASSERT_GT(Servidor->Iniciar(), 0);
  }
  void TearDown() override {
    Servidor.reset();
    FinalizarTokensHTTP();
    EntornoNube::TearDown();
  }
  void Descargar() {
    QString nota, ids;
    ASSERT_GE(Descarga::SincronizarTabla("Productos", nota, ids, QString(), QString()), 0);
    if (idProducto.isEmpty())
      idProducto = ObtenerValorQueryDesdeFS("SELECT id FROM Productos WHERE DeletedOn IS NULL ORDER BY sCodProducto LIMIT 1")
                       .toString();
  }
  // A column of the product as the cloud keeps it ("" when the cloud has no such product).
  QString EnLaNube(const QString& Id, const char* Columna) {
    QString datos;
    ObtenerDatosDesdeApi("Productos?filter=" + QUrl::toPercentEncoding("{\"where\":{\"id\":\"" + Id + "\"}}"), datos);
    TJsonDocumento d;
    if (!JsonParsear(datos.toUtf8(), d) || !d.IsArray() || d.Empty()) return {};
    return JsonValorComoTexto(*JsonMiembro(d[0], Columna));
  }
  QString Local(const QString& Id, const char* Columna) {
    return ObtenerValorQueryDesdeFS(QStringLiteral("SELECT %1 FROM Productos WHERE id = ").arg(QLatin1String(Columna)) +
                                    QuotedStr(Id))
        .toString();
  }
  std::unique_ptr<TServidorApiPrueba> Servidor;
  QString idProducto;
};

}  // namespace

TEST_F(ProductosNube, UnProductoGuardadoLlegaALaNubeYSobreviveALaDescarga) {
  // Products are download-only: a change kept only here would be undone by the next download.
  ASSERT_EQ(ObtenerValorTablaIntDesdeFS("iTipoSincro", "Modelos", "idTabla='Productos'"), 1);
  const QByteArray cuerpo = "{\"id\":\"" + idProducto.toUtf8() + "\",\"sNombre\":\"Café de especialidad\",\"rPrecioU\":4321.5}";
  const TRespuestaHttp r = Enviar(*Servidor, QStringLiteral("/api/productos"), cuerpo, kToken);
  ASSERT_EQ(r.Cuerpo.trimmed(), QByteArray("{\"status\": \"Producto guardado\"}")) << r.Cuerpo.constData();
  EXPECT_EQ(EnLaNube(idProducto, "snombre"), QStringLiteral("Café de especialidad"));
  EXPECT_EQ(Local(idProducto, "sNombre"), QStringLiteral("Café de especialidad"));
  Descargar();
  EXPECT_EQ(Local(idProducto, "sNombre"), QStringLiteral("Café de especialidad"));
  EXPECT_EQ(Local(idProducto, "rPrecioU"), QStringLiteral("4321.5"));
}

TEST_F(ProductosNube, UnPrecioInformadoLlegaALaNubeYSobreviveALaDescarga) {
  QByteArray precio = "{\"id\":\"" + idProducto.toUtf8() + "\"";
  for (int i = 1; i <= 7; ++i)
    precio += QByteArray(",\"rpreciou") + (i == 1 ? QByteArray() : QByteArray::number(i)) + "\":" + QByteArray::number(100 * i);
  precio += "}";
  const TRespuestaHttp r = Enviar(*Servidor, QStringLiteral("/api/informarprecios"), "[" + precio + "]", kToken);
  ASSERT_EQ(r.Codigo, 200);
  ASSERT_FALSE(r.Cuerpo.contains("\"error\"")) << r.Cuerpo.constData();
  EXPECT_EQ(EnLaNube(idProducto, "rpreciou7").toDouble(), 700.0);
  Descargar();
  EXPECT_EQ(Local(idProducto, "rPrecioU7").toDouble(), 700.0);
}

TEST_F(ProductosNube, UnProductoQueLaNubeRechazaNoSeGuardaEnNingunLado) {
  // A row only this point of sale has: the cloud answers 404 to its update.
  Ejecutar("INSERT INTO Productos (id, sCodProducto, sNombre, rPrecioU) VALUES ('solo-local', 'SL', 'Local', 1)");
  const TRespuestaHttp r =
      Enviar(*Servidor, QStringLiteral("/api/productos"), "{\"id\":\"solo-local\",\"sNombre\":\"Cambiado\"}", kToken);
  EXPECT_EQ(r.Codigo, 200);
  EXPECT_TRUE(r.Cuerpo.startsWith("{\"error\":true,\"message\":")) << r.Cuerpo.constData();
  EXPECT_EQ(Local("solo-local", "sNombre"), QStringLiteral("Local"));
  EXPECT_EQ(EnLaNube("solo-local", "snombre"), QString());
  // Its price is refused the same way, naming the product.
  QByteArray precio = "{\"id\":\"solo-local\"";
  for (int i = 1; i <= 7; ++i) precio += QByteArray(",\"rpreciou") + (i == 1 ? QByteArray() : QByteArray::number(i)) + "\":9";
  const TRespuestaHttp p = Enviar(*Servidor, QStringLiteral("/api/informarprecios"), "[" + precio + "}]", kToken);
  EXPECT_TRUE(p.Cuerpo.contains("\"error\"")) << p.Cuerpo.constData();
  EXPECT_TRUE(p.Cuerpo.contains("solo-local")) << p.Cuerpo.constData();
  EXPECT_EQ(Local("solo-local", "rPrecioU").toDouble(), 1.0);
  EXPECT_EQ(EnLaNube("solo-local", "rpreciou"), QString());
}
