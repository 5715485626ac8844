// Points and gift cards: the kind texts, the loads into their tables, the filters, and the
// redemption against the local stand-in of the cloud.
#include "accounts/ugiftcards.h"
#include "platform/json.h"
#include "sync/usubida.h"
#include "tests/support/cuentas_prueba.h"
#include "tests/sync/nube_prueba.h"

namespace {

// Covers gift cards in two stages. The first test feeds hand-written JSON to the loading functions
// and checks the texts, the updated rows and the filters without any network. The second starts
// the local server, uploads a customer with 120 points, redeems a card that costs 100 and loads
// the lists again to see both the points spent and the card received. Redeeming reports its
// failures by exception, so those cases catch it and compare the message.
class GiftCards : public EntornoCuentas {};

TEST_F(GiftCards, TextosDeLosTiposYCargas) {
  const struct {
    const char* tipo;
    double valor;
    const char* producto;
    const char *texto, *textoValor;
  } casos[] = {{"M", 500, "", "Monto", "$ 500"},
               {"P", 10, "", "Porcentaje", "10 %"},
               {"P", 12.5, "", "Porcentaje", "12.5 %"},
               {"I", 1, "no-existe", "Producto", "1u (SIN DEFINIR)"},
               {"I", 2, "", "Producto", "2u (SIN DEFINIR)"},
               {"X", 3, "", "", ""}};
  for (const auto& c : casos) {
    const TTipoGiftCard t = TextoTipoGiftCard(QLatin1String(c.tipo), c.valor, QLatin1String(c.producto), &Productos);
    EXPECT_EQ(t.Tipo, QString::fromUtf8(c.texto)) << c.tipo;
    EXPECT_EQ(t.Valor, QString::fromUtf8(c.textoValor)) << c.tipo;
  }
  // Only the start is compared, because the rest depends on the fixture's product; the next check
  // makes sure that the product was found.
  EXPECT_EQ(TextoTipoGiftCard(QStringLiteral("I"), 1, IdProducto(QStringLiteral("100")), &Productos).Valor.left(3), QStringLiteral("1u "));
  EXPECT_NE(TextoTipoGiftCard(QStringLiteral("I"), 1, IdProducto(QStringLiteral("100")), &Productos).Valor,
            QStringLiteral("1u (SIN DEFINIR)"));

  // A reload updates the rows in place.
  TMemTable p;
  CargarPuntosClientes(QStringLiteral(R"([{"id":"c1","scodcliente":"1","srazonsocial":"A","ipuntos":120,"bactivo":"T"}])"), p);
  // Rows are matched by id: c1 goes from 120 to 20 points and c2 is added, which makes two rows
  // and not three.
  CargarPuntosClientes(QStringLiteral(R"([{"id":"c1","scodcliente":"1","srazonsocial":"A","ipuntos":20,"bactivo":"T"},)"
                                      R"({"id":"c2","scodcliente":"2","srazonsocial":"B","ipuntos":5,"bactivo":"F"}])"),
                       p);
  ASSERT_EQ(p.RecordCount(), 2);
  ASSERT_TRUE(p.Locate(QStringLiteral("id"), QStringLiteral("c1")));
  EXPECT_EQ(p.FieldByName(QStringLiteral("iPuntos")).AsString(), QStringLiteral("20"));

  // Cards: no application date stays empty; the code matches only exactly.
  TMemTable g;
  // The second code begins with the whole of the first, so a filter that matched by prefix would
  // return both cards.
  CargarGiftCardsCliente(QStringLiteral(R"([{"scodigo":"ABC123","stipo":"M","rvalor":100,"fvigenciadesde":"2026-03-01T12:00:00.000Z",)"
                                        R"("fvigenciahasta":"2026-04-01T12:00:00.000Z","faplicacion":null},)"
                                        R"({"scodigo":"ABC1234","stipo":"P","rvalor":10,"fvigenciadesde":null,"fvigenciahasta":null,)"
                                        R"("faplicacion":"2026-03-05T12:00:00.000Z"}])"),
                         g, nullptr);
  ASSERT_EQ(g.RecordCount(), 2);
  g.First();
  EXPECT_EQ(g.FieldByName(QStringLiteral("desde")).AsString(), QStringLiteral("01-03-2026"));
  // A null date has to stay as empty text and not turn into some default date.
  EXPECT_TRUE(g.FieldByName(QStringLiteral("aplicacion")).AsString().isEmpty());
  g.SetFiltered(true);
  g.SetFilter(FiltroGiftCardsCliente(QStringLiteral("ABC123")));
  EXPECT_EQ(g.RecordCount(), 1);
  // The asterisk is not a wildcard for the code.
  g.SetFilter(FiltroGiftCardsCliente(QStringLiteral("ABC*")));
  EXPECT_EQ(g.RecordCount(), 0);
  // The kind's text, unlike the code, is found by a part of it: Porcen finds Porcentaje.
  g.SetFilter(FiltroGiftCardsCliente(QStringLiteral("Porcen")));
  EXPECT_EQ(g.RecordCount(), 1);
  EXPECT_THROW(CargarGiftCardsCliente(QStringLiteral("{"), g, nullptr), Excepcion);
}

TEST_F(GiftCards, CanjeContraLaNubeLocal) {
  auto nube = std::make_unique<TNubeLocal>(Carpeta() + QStringLiteral("/nube"), QStringLiteral("demo"));
  ASSERT_GT(nube->Iniciar(), 0);
  ApuntarClienteANube(*nube);
  QString error;
  // Without a token that the login can renew, nothing is sent.
  EstablecerCredencialesNube(QStringLiteral("admin@demo"), QStringLiteral("equivocada"));
  try {
    // The arguments do not matter, since the call has to fail before anything is sent.
    CanjearGiftCard(QStringLiteral("x"), QStringLiteral("y"));
    // Reached only when nothing was thrown; without it the test would pass in silence.
    ADD_FAILURE() << "no exception";
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Mensaje(), QStringLiteral("No hay token establecido"));
  }
  EstablecerCredencialesNube(QStringLiteral("admin@demo"), QStringLiteral("demo1234"));
  // The token is emptied while the credentials are now good, so the requests below depend on the
  // client logging in again by itself.
  EstablecerTokenApi(QString());

  QString empresas;
  ObtenerDatosDesdeApi(QStringLiteral("Empresas"), empresas);
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(empresas.toUtf8(), doc) && doc.IsArray() && doc.Size() == 1);
  const QString empresa = JsonTexto(doc[0], QStringLiteral("id"));
  const QString cliente = QStringLiteral("a1b2c3d4-0000-0000-0000-00000000aaaa");
  ASSERT_TRUE(AgregarRegistroRemotoJSONToolsApi(QStringLiteral("Clientes"),
      QStringLiteral(R"({"id":"%1","idempresa":"%2","scodcliente":"901","srazonsocial":"PUNTOS SA","scuit":"30-1","bactivo":"T"})")
          .arg(cliente, empresa), error)) << error.toStdString();
  // isumaresta 1 makes this movement add its 120 points to the customer.
  ASSERT_TRUE(AgregarRegistroRemotoJSONToolsApi(QStringLiteral("MovPuntos"),
      QStringLiteral(R"({"id":"a1b2c3d4-0000-0000-0000-00000000aaab","idempresa":"%2","idcliente":"%1","stipo":"VENTA",)"
                     R"("isumaresta":1,"ipuntosfidelizacion":120})").arg(cliente, empresa), error)) << error.toStdString();

  QString datos;
  ObtenerDatosDesdeApi(QStringLiteral("MovPuntos/PuntosClientes"), datos);
  TMemTable puntos;
  CargarPuntosClientes(datos, puntos);
  ASSERT_TRUE(puntos.Locate(QStringLiteral("id"), cliente)) << datos.toStdString();
  EXPECT_EQ(puntos.FieldByName(QStringLiteral("iPuntos")).AsString(), QStringLiteral("120"));

  ObtenerDatosDesdeApi(RutaTiposGiftCard(), datos);
  TMemTable tipos;
  CargarTiposGiftCard(datos, tipos, &Productos);
  ASSERT_EQ(tipos.RecordCount(), 3) << datos.toStdString();  // the deleted one is not offered
  // The id is taken from the server's list, because the redemption needs the card type's own id.
  ASSERT_TRUE(tipos.Locate(QStringLiteral("tipo"), QStringLiteral("Monto")));
  const QString monto = tipos.FieldByName(QStringLiteral("id")).AsString();
  EXPECT_EQ(tipos.FieldByName(QStringLiteral("puntos")).AsString(), QStringLiteral("100"));

  ASSERT_NO_THROW(CanjearGiftCard(monto, cliente));
  ObtenerDatosDesdeApi(QStringLiteral("MovPuntos/PuntosClientes"), datos);
  // Loaded into the same table as before, so the customer's row must change in place: 120 - 100 =
  // 20.
  CargarPuntosClientes(datos, puntos);
  ASSERT_TRUE(puntos.Locate(QStringLiteral("id"), cliente));
  EXPECT_EQ(puntos.FieldByName(QStringLiteral("iPuntos")).AsString(), QStringLiteral("20"));
  ObtenerDatosDesdeApi(RutaGiftCardsCliente(cliente), datos);
  TMemTable tarjetas;
  CargarGiftCardsCliente(datos, tarjetas, &Productos);
  ASSERT_EQ(tarjetas.RecordCount(), 1) << datos.toStdString();
  // The card received is the amount type that was chosen, worth $ 500; the 100 was its price in
  // points.
  EXPECT_EQ(tarjetas.FieldByName(QStringLiteral("valor")).AsString(), QStringLiteral("$ 500"));

  // Twenty points left: the cloud refuses, and its message is what the operator reads.
  try {
    // The same card again costs 100 points and only 20 remain.
    CanjearGiftCard(monto, cliente);
    ADD_FAILURE() << "no exception";
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Mensaje(), QStringLiteral("Puntos insuficientes"));
  }
  DesapuntarCliente();
  nube->Detener();
}

}  // namespace
