// A sale handed over by another device at an electronic-invoice point of sale: the routine behind
// "impresionventas" on the main thread with the real e-invoice step and the fake authority in
// process (tests/support/cobro_fe_prueba.h).
#include "tests/support/cobro_fe_prueba.h"

#include "httpapi/uhttpventas.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// PreguntasPSP matches this text at the end of a message only, so whatever wording comes before
// the question does not affect the count.
const QString kPreguntaPSP = QStringLiteral("¿Desea guardar la venta como PSP?");

// Sets the LAN service's id and code to the pair that Cuerpo sends as param_idvendedor and
// param_codigo. If one side changes, the other has to follow.
class VentaHTTPFE : public EntornoCobroFE {
protected:
  void SetUp() override {
    EntornoCobroFE::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the rest would run on a half-built environment.
    if (HasFatalFailure()) return;
    m_lan = {ServicioLANId, ServicioLANCodigo};
    ServicioLANId = QStringLiteral("kiosqueraml");
    ServicioLANCodigo = QStringLiteral("9135");
  }
  void TearDown() override {
    // Puts back both globals saved in SetUp before the base is torn down, so the next test in the
    // process does not inherit this pair.
    std::tie(ServicioLANId, ServicioLANCodigo) = m_lan;
    EntornoCobroFE::TearDown();
  }

  // One line of product "100" at 121, in cash, printed and stored.
  QString Cuerpo(const QString& Id) const {
    // The amounts have to agree with each other: net 100 plus 21 of tax gives 121, which is also
    // the price, the total and the cash paid. The id fills several places, so "hv-1" gives the
    // item id "hv-1-1". All three values go in through one arg call, so a percent sign inside one
    // of them is not expanded again.
    return QStringLiteral(
               "{\"param_idvendedor\":\"kiosqueraml\",\"param_codigo\":\"9135\",\"bgrabarventa\":true,\"bimprimir\":true,"
               "\"bnotadecredito\":false,\"bventacredito\":false,\"imesa\":0,\"refectivo\":121,\"rmercadopago\":0,"
               "\"rcredito\":0,\"rtotal\":121,\"venta\":{\"id\":\"%1\",\"idtipodoc\":\"FCB\",\"scondventa\":\"CDO\","
               "\"iaplicstock\":-1,\"scondpago\":\"EFE\",\"rtotneto\":100,\"rtotdescuento\":0,\"rtotpromociones\":0,"
               "\"rtotimpuestos\":21,\"rtotbruto\":121,\"idcliente\":\"%2\"},\"ventaitems\":[{\"id\":\"%1-1\","
               "\"idventa\":\"%1\",\"idproducto\":\"%3\",\"rcantidad\":1,\"rpreciou\":121,\"rtotal\":121,\"rneto\":100,"
               "\"rporciva\":21,\"rdescuentos\":0,\"rpromociones\":0,\"rvalorimpinterno\":0,\"rporcdgr\":0}],"
               "\"detalle\":[{\"snombre\":\"PRODUCTO\",\"sleyendaticket\":\"\",\"bpromocionconimpuestos\":\"F\"}]}")
        .arg(Id, IdCliente(QStringLiteral("1")), IdProducto(QStringLiteral("100")));
  }
  int PreguntasPSP() const {
    int n = 0;
    for (const TSolicitudMensaje& m : mensajes)
      if (m.Texto.endsWith(kPreguntaPSP)) ++n;
    return n;
  }

private:
  std::tuple<QString, QString> m_lan;
};

TEST_F(VentaHTTPFE, LaFacturaLlevaElCAEYElNumeroDeLaAutoridadYLaRespuestaExacta) {
  const QString respuesta = ImpresionVentasEnMain(Cuerpo(QStringLiteral("hv-1")));
  // The expected CAE, due date and number are read from what the fake authority recorded, so the
  // test does not depend on the values it hands out.
  const auto enAfip = UltimoEnAfip();
  ASSERT_TRUE(enAfip) << respuesta.toStdString();
  const QList<QVariantMap> docs = DocumentosFE();
  ASSERT_EQ(docs.size(), 1);
  const QVariantMap& v = docs[0];
  EXPECT_EQ(v.value("idtipodoc").toString(), QStringLiteral("FCB"));
  EXPECT_EQ(v.value("cae").toString(), enAfip->CodAutorizacion);
  EXPECT_EQ(v.value("caefchvto").toString(), enAfip->FchVto);
  EXPECT_EQ(v.value("idnumdoc").toLongLong(), enAfip->CbteNro);
  // The item row has to carry the authority's number too, not just the sale's header.
  EXPECT_EQ(Contar(QStringLiteral("Ventasitems"),
                   QStringLiteral("idventa = 'hv-1' AND idnumdoc = ") + QString::number(enAfip->CbteNro)),
            1);
  // Compared as raw text, so key order, the quotes around the number and the uneven spaces after
  // commas and colons are all part of what is checked.
  EXPECT_EQ(respuesta, QStringLiteral("{\"tipo\":\"3\", \"idVenta\":\"hv-1\", \"iNumDoc\":\"") +
                           QString::number(enAfip->CbteNro) + QStringLiteral("\", \"CAE\": \"") + enAfip->CodAutorizacion +
                           QStringLiteral("\", \"CAEFchVto\":\"") + enAfip->FchVto +
                           QStringLiteral("\", \"idTipoDoc\":\"FCB\"}"));
  EXPECT_EQ(Contar(QStringLiteral("Movcaja"), QStringLiteral("idventa = 'hv-1'")), 1);

  // The client lost that answer and sends again: the same answer, no second CAE.
  EXPECT_EQ(ImpresionVentasEnMain(Cuerpo(QStringLiteral("hv-1"))), respuesta);
  // Still one after two calls with the same sale id. The counts below check that the repeat added
  // neither a second document nor a second cash movement.
  EXPECT_EQ(Solicitudes(), 1);
  EXPECT_EQ(DocumentosFE().size(), 1);
  EXPECT_EQ(Contar(QStringLiteral("Movcaja"), QStringLiteral("idventa = 'hv-1'")), 1);
}

TEST_F(VentaHTTPFE, SinLaAutoridadQuedaComoPSPSinPreguntarANadie) {
  // Drops the fake before the sale is sent, so the e-invoice step has no authority to reach.
  afip.reset();
  const QString respuesta = ImpresionVentasEnMain(Cuerpo(QStringLiteral("hv-2")));
  const QList<QVariantMap> docs = DocumentosFE();
  ASSERT_EQ(docs.size(), 1) << respuesta.toStdString();
  EXPECT_EQ(docs[0].value("idtipodoc").toString(), QStringLiteral("PSP"));
  EXPECT_EQ(docs[0].value("idnumdoc").toInt(), 1);
  EXPECT_EQ(PreguntasPSP(), 0);
  // Parsed here instead of compared as text, so only the two fields matter. The number must still
  // be a JSON string, because toString gives an empty text for a numeric value.
  const QJsonDocument d = QJsonDocument::fromJson(respuesta.toUtf8());
  ASSERT_TRUE(d.isObject()) << respuesta.toStdString();
  EXPECT_EQ(d.object().value(QStringLiteral("idTipoDoc")).toString(), QStringLiteral("PSP"));
  EXPECT_EQ(d.object().value(QStringLiteral("iNumDoc")).toString(), QStringLiteral("1"));
}

}  // namespace
