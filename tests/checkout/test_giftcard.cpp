// The gift-card lookup against the local stand-in of the cloud: the code, the lookup's filter,
// not found, the checks in order with the clock, the applied state sent back, the product card.
#include "checkout/ugiftcard.h"
#include "data/ganchos.h"
#include "data/globales_textos.h"
#include "platform/json.h"
#include "records/giftcards.h"
#include "records/registros.h"
#include "sync/usincronizacion.h"
#include "tests/support/cobro_prueba.h"
#include "tests/sync/nube_prueba.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Fixture that runs a local cloud next to the checkout. Responder sets the cards the cloud
// returns, BuscarGiftCard is called on the sale, and the tests check the result, the messages, the
// requests received and the card left in GiftCardAplicada.
class GiftCard : public EntornoCobro {
protected:
  void SetUp() override {
    EntornoCobro::SetUp();
    nube = std::make_unique<TNubeLocal>(Carpeta() + "/nube", QStringLiteral("demo"));
    ASSERT_GT(nube->Iniciar(), 0);
    ApuntarClienteANube(*nube);
    RegistrarClasesRegistros();
    InstalarGanchosSincronizacion();
    // The customer is chosen before its id is read, because Tarjeta writes that id into the cards
    // as their owner.
    ElegirCliente(QStringLiteral("2"));
    idCliente = venta->Clientes.FieldByName(QStringLiteral("id")).AsString();
  }
  void TearDown() override {
    DesapuntarCliente();
    nube.reset();
    EntornoCobro::TearDown();
  }
  // The cloud answers the gift-card lookup with these cards (JSON objects).
  void Responder(const QStringList& Tarjetas) {
    // An empty list gives "[]", a valid answer with no cards.
    nube->ResponderTablaCon(QStringLiteral("Giftcards"), ("[" + Tarjetas.join(',') + "]").toUtf8());
  }
  // Builds a valid, active card of type M worth 500. With Extra "bactivo":"F" the object holds
  // bactivo twice, and the leading "F" is the one read.
  QString Tarjeta(const QString& Extra) const {
    // The given members first: of duplicate keys the first counts.
    return QStringLiteral(R"({%2"id":"gc000000-0000-0000-0000-000000000001","idcliente":"%1","scodigo":"ABC123",)"
                          R"("stipo":"M","rvalor":500,"bactivo":"T"})")
        .arg(idCliente, Extra.isEmpty() ? QString() : Extra + QStringLiteral(","));
  }
  // Counts requests of any method that mention the table. The search leaves out the first letter
  // and ignores case, so both spellings, Giftcards and GiftCards, match.
  int PeticionesGiftCard() const {
    int n = 0;
    for (const QString& p : nube->Peticiones())
      if (p.contains(QStringLiteral("iftcards"), Qt::CaseInsensitive)) ++n;
    return n;
  }
  std::unique_ptr<TNubeLocal> nube;
  QString idCliente;
};

// Five characters stand before the cursor in "a b^c d12", counting both the letters and one blank.
// Removing that blank moves the cursor to 4, still right after the C. The "^" is kept, as only
// blanks are removed.
TEST(GiftCardCodigo, SinBlancosEnMayusculasConElCursorEnSuLugar) {
  int cursor = 5;
  EXPECT_EQ(NormalizarCodigoGiftCard(QStringLiteral("a b^c d12"), cursor), QStringLiteral("AB^CD12"));
  EXPECT_EQ(cursor, 4);
}

// Five characters are refused before the cloud is asked, hence zero requests. Two matching cards
// count as not found, because the lookup accepts a single match only.
TEST_F(GiftCard, CincoCaracteresNoConsultanYDosTarjetasNoSeEncuentran) {
  EXPECT_EQ(BuscarGiftCard(*venta, QStringLiteral("ABC12"), {}), TResultadoGiftCard::CodigoIncompleto);
  EXPECT_EQ(mensajes.back().Texto, QStringLiteral("Ingrese los 6 dígitos del código de la GiftCard."));
  EXPECT_EQ(PeticionesGiftCard(), 0);
  Responder({Tarjeta({}), Tarjeta({})});
  EXPECT_EQ(BuscarGiftCard(*venta, QStringLiteral("ABC123"), {}), TResultadoGiftCard::NoEncontrada);
  EXPECT_TRUE(mensajes.back().Texto.startsWith(QStringLiteral("No se encontró la GiftCard \"ABC123\" del cliente \"")));
  EXPECT_EQ(venta->GiftCardAplicada, nullptr);
}

// Validity is compared by local day, not by the minute. At noon on the 10th, a start at 20:00 that
// day already applies and an end at 00:01 that day still does; a start on the 11th at 00:01 or an
// end on the 9th at 23:59 is refused. The last case is used, inactive and expired at once, and its
// message shows that use is checked first.
TEST_F(GiftCard, VigenciaConElRelojYUsadaPrimero) {
  reloj->Fijar(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
  // Takes a day and time of March 2026 in local time and writes it as UTC, the form in which the
  // card carries its dates.
  auto utc = [](int dia, int h, int m) {
    return FechaAISOUTC(TFechaHora::DesdeQDateTime(QDateTime(QDate(2026, 3, dia), QTime(h, m))));
  };
  struct Caso {
    QString Extra;
    TResultadoGiftCard Esperado;
    const char* Texto;
  } casos[] = {
      {QStringLiteral(R"("fvigenciadesde":"%1")").arg(utc(10, 20, 0)), TResultadoGiftCard::Aplicada, "GiftCard aplicada"},
      {QStringLiteral(R"("fvigenciadesde":"%1")").arg(utc(11, 0, 1)), TResultadoGiftCard::Rechazada, "vigencia desde"},
      {QStringLiteral(R"("fvigenciahasta":"%1")").arg(utc(10, 0, 1)), TResultadoGiftCard::Aplicada, "GiftCard aplicada"},
      {QStringLiteral(R"("fvigenciahasta":"%1")").arg(utc(9, 23, 59)), TResultadoGiftCard::Rechazada, "vigencia hasta"},
      {QStringLiteral(R"("bactivo":"F")"), TResultadoGiftCard::Rechazada, "no está activa"},
      {QStringLiteral(R"("faplicacion":"2026-01-01T00:00:00.000Z","bactivo":"F","fvigenciahasta":"%1")").arg(utc(1, 0, 0)),
       TResultadoGiftCard::Rechazada, "ya fue utilizada"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Extra.toStdString());
    // Clears the card applied by the previous case; otherwise the last check would find it after a
    // rejection.
    venta->GiftCardAplicada.reset();
    Responder({Tarjeta(c.Extra)});
    EXPECT_EQ(BuscarGiftCard(*venta, QStringLiteral("ABC123"), {}), c.Esperado);
    EXPECT_TRUE(mensajes.back().Texto.contains(QString::fromUtf8(c.Texto))) << mensajes.back().Texto.toStdString();
    EXPECT_EQ(venta->GiftCardAplicada != nullptr, c.Esperado == TResultadoGiftCard::Aplicada);
  }
}

TEST_F(GiftCard, AplicadaSeEnviaALaNubeConElOperadorYLaHora) {
  // With the clock fixed, the time stamped during the lookup and the AhoraFH() read afterwards are
  // equal.
  reloj->Fijar(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
  Responder({Tarjeta({})});
  ASSERT_EQ(BuscarGiftCard(*venta, QStringLiteral("ABC123"), {}), TResultadoGiftCard::Aplicada);
  ASSERT_NE(venta->GiftCardAplicada, nullptr);
  EXPECT_EQ(venta->GiftCardAplicada->soperadoraplicacion.ValorO({}), UsuarioLogin);
  EXPECT_EQ(venta->GiftCardAplicada->faplicacion.ValorO({}), FechaAISOUTC(AhoraFH()));
  bool enviada = false;
  for (const QString& p : nube->Peticiones())
    if (p.startsWith(QStringLiteral("PUT")) && p.contains(QStringLiteral("GiftCards"), Qt::CaseInsensitive)) enviada = true;
  EXPECT_TRUE(enviada) << nube->Peticiones().join('\n').toStdString();
}

// The code must reach the cloud as plain data. The filter is captured on its way out, parsed as
// JSON, and has to give back the same customer and the same code.
TEST_F(GiftCard, ElFiltroEscribeElCodigoEscapado) {
  Responder({});
  // The filter the lookup hands the cloud routine, which sends it on to the stand-in.
  TGanchosNube g = GanchosNube();
  const auto original = g.ObtenerDatosTablaDesdeApi;
  QString filtro;
  g.ObtenerDatosTablaDesdeApi = [&](const QString& tabla, const QString& f) {
    filtro = f;
    return original(tabla, f);
  };
  InstalarGanchosNube(g);
  // Six characters, so it passes the length check. Written without escaping, the quote and
  // brackets would end the string and break the filter's structure.
  const QString codigo = QStringLiteral("AB\"}]1");
  EXPECT_EQ(BuscarGiftCard(*venta, codigo, {}), TResultadoGiftCard::NoEncontrada);
  EXPECT_EQ(PeticionesGiftCard(), 1);
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(filtro.toUtf8(), doc)) << filtro.toStdString();
  const TJsonValor* y = JsonMiembro(doc, "and");
  ASSERT_TRUE(y && y->IsArray() && y->Size() == 2) << filtro.toStdString();
  EXPECT_EQ(JsonTexto((*y)[0], QStringLiteral("idcliente")), idCliente);
  EXPECT_EQ(JsonTexto((*y)[1], QStringLiteral("scodigo")), codigo);
}

TEST_F(GiftCard, TarjetaDeProductoPreguntaYCancelarLaConservaAplicada) {
  const QString idProducto = IdProducto(QStringLiteral("100"));
  // The type, value and product given here come first in the object, so they replace the M and 500
  // of the base card.
  Responder({Tarjeta(QStringLiteral(R"("stipo":"I","rvalor":3,"idproducto":"%1")").arg(idProducto))});
  int agregados = 0;
  // Only the product question is cancelled; other messages are answered with Ok.
  respuesta = [](const TSolicitudMensaje& m) {
    return m.Titulo == QStringLiteral("GiftCard de Productos") ? TBoton::Cancelar : TBoton::Ok;
  };
  // The callback stands for adding the product. Cancelling skips it but the result is still
  // Aplicada, since the card was applied before the question.
  ASSERT_EQ(BuscarGiftCard(*venta, QStringLiteral("ABC123"), [&] { ++agregados; }), TResultadoGiftCard::Aplicada);
  bool pregunto = false;
  for (const auto& m : mensajes)
    if (m.Titulo == QStringLiteral("GiftCard de Productos")) {
      pregunto = true;
      EXPECT_TRUE(m.Texto.startsWith(QStringLiteral("¿Agregar 3 unidades de producto \""))) << m.Texto.toStdString();
    }
  EXPECT_TRUE(pregunto);
  EXPECT_EQ(agregados, 0);
  EXPECT_NE(venta->GiftCardAplicada, nullptr);
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Ok; };
  venta->GiftCardAplicada.reset();
  // The same card is answered again and this time accepted: the callback runs once and the 3 units
  // reach it through CantidadAAgregar.
  ASSERT_EQ(BuscarGiftCard(*venta, QStringLiteral("ABC123"), [&] { ++agregados; }), TResultadoGiftCard::Aplicada);
  EXPECT_EQ(agregados, 1);
  EXPECT_EQ(venta->CantidadAAgregar, Currency(3));
}

TEST_F(GiftCard, SinLaNubeNoQuedaGiftCardYSeInformaElError) {
  Responder({Tarjeta({})});
  TGanchosNube g = GanchosNube();
  // Only the hook that sends the record back is emptied, so the lookup finds the card and the
  // failure comes when its state is saved. The exception must leave no card on the sale.
  g.AgregarRegistroRemotoJSONTools = {};
  InstalarGanchosNube(g);
  try {
    (void)BuscarGiftCard(*venta, QStringLiteral("ABC123"), {});
    FAIL() << "sin error";
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Mensaje(), QStringLiteral("No se puede guardar el estado de la GiftCard: La sincronización con la nube no está "
                                          "disponible (AgregarRegistroRemotoJSONTools)"));
  }
  EXPECT_EQ(venta->GiftCardAplicada, nullptr);
}

}  // namespace
