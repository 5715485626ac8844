// The waiters' app pairing on the real main window over the demo account: its command opens the
// pairing window modally over the window's own Vendedores, and a phone played by a UDP socket on
// 127.0.0.1 pairs RUIZ, the seed's unpaired waiter, in the cloud, the file and the window's table.
#include "tests/support/main_demo_prueba.h"

#include "data/globales.h"
#include "kit/uventanas.h"
#include "orders/ui/uEmparejarAppMeseros.h"
#include "platform/json.h"

#include <QAction>
#include <QListWidget>
#include <QNetworkDatagram>
#include <QUdpSocket>

namespace {

class EmparejarAppMain : public EntornoMainDemo {
protected:
  void SetUp() override {
    // The factory is there before the window is built, handed the window's sellers as the
    // start-up installs it.
    InstalarVentanasLAN();
    EntornoMainDemo::SetUp();
  }
  void TearDown() override {
    EntornoMainDemo::TearDown();
    InstalarEmparejarAppMeseros({});
  }
};

TEST_F(EmparejarAppMain, ElComandoAbreLaVentanaYUnTelefonoEmparejaARuiz) {
  TMemTable& vendedores = ventana->Tablas.Vendedores;
  ASSERT_TRUE(vendedores.Locate(QStringLiteral("sApellido"), QStringLiteral("RUIZ")));
  const QString ruiz = vendedores.FieldByName(QStringLiteral("id")).AsString();
  EXPECT_TRUE(vendedores.FieldByName(QStringLiteral("sCodigoEmparejamiento")).AsString().isEmpty());
  vendedores.First();
  const QString actual = vendedores.FieldByName(QStringLiteral("id")).AsString();

  QUdpSocket telefono;
  ASSERT_TRUE(telefono.bind(QHostAddress::LocalHost, 0));
  QByteArray respuesta;
  bool mostrada = false;
  InstalarEjecutorModal([&](QDialog& d) {
    auto* v = qobject_cast<TfrmEmparejarAppMeseros*>(&d);
    if (!v) return int(QDialog::Rejected);
    mostrada = true;
    {
      QUdpSocket libre;
      EXPECT_TRUE(libre.bind(QHostAddress::LocalHost, 0));
      v->Puerto = libre.localPort();
    }
    v->show();
    EXPECT_EQ(v->parentWidget(), ventana.get());
    EXPECT_EQ(v->lbSinEmparejar->count(), 1);
    TEscritorJson j;
    j.IniciarObjeto().Clave("idVendedor").Texto("").Clave("Codigo").Texto("").Clave("CodigoNuevo").Texto("2468");
    j.Clave("sCodVendedor").Texto("").TerminarObjeto();
    telefono.writeDatagram(j.Resultado(), QHostAddress::LocalHost, quint16(v->Puerto));
    EXPECT_TRUE(v->UDPServer->waitForReadyRead(30000));
    if (telefono.hasPendingDatagrams()) respuesta = telefono.receiveDatagram().data();
    v->actGrabar->trigger();
    return v->result();
  });
  QAction* accion = ventana->Accion(QStringLiteral("actEmparejarAppMeseros"));
  ASSERT_TRUE(accion);
  // The sales menu offers it as soon as its window can be made.
  EXPECT_TRUE(accion->isVisible());
  ASSERT_TRUE(accion->isEnabled());
  accion->trigger();
  InstalarEjecutorModal({});
  ASSERT_TRUE(mostrada) << Textos().toStdString();
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(respuesta, doc)) << respuesta.toStdString();
  EXPECT_EQ(JsonTexto(doc, "idVendedor"), ruiz);
  EXPECT_EQ(JsonTexto(doc, "sCodVendedor"), QStringLiteral("4"));
  EXPECT_EQ(JsonTexto(doc, "codigo"), QStringLiteral("2468"));
  EXPECT_EQ(ObtenerValorQueryDesdeFS(QStringLiteral("SELECT sCodigoEmparejamiento FROM Vendedores WHERE id='%1'").arg(ruiz))
                .toString(),
            QStringLiteral("2468"));
  ASSERT_TRUE(Puts().size() >= 1);
  EXPECT_TRUE(Puts().last().startsWith(QStringLiteral("PUT /api/Vendedores"))) << Puts().last().toStdString();
  // The window's table holds the pairing, and the sale's seller stayed current.
  EXPECT_EQ(vendedores.FieldByName(QStringLiteral("id")).AsString(), actual);
  ASSERT_TRUE(vendedores.Locate(QStringLiteral("id"), ruiz));
  EXPECT_EQ(vendedores.FieldByName(QStringLiteral("sCodigoEmparejamiento")).AsString(), QStringLiteral("2468"));
}

}  // namespace
