// The waiters' app pairing window over the demo account's sellers (PEREZ, GOMEZ and LOPEZ paired,
// RUIZ not), downloaded from the cloud's stand-in into an encrypted database, with a phone played
// by a UDP socket on 127.0.0.1 sending real datagrams to the window's port: the replies, the
// pairings stored in the cloud and the file, the states of the listener, the removal of a
// pairing, the port held only while the window is shown, the factory, and a picture.
#include "orders/ui/uEmparejarAppMeseros.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_utilidades.h"
#include "kit/MostrovaHeader.h"
#include "kit/ThemeButton.h"
#include "kit/uventanas.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "tests/support/capturas_prueba.h"
#include "tests/sync/nube_prueba.h"
#include "tools/nube-local/basenube.h"

#include <QLabel>
#include <QListWidget>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include "tests/support/emparejamiento_prueba.h"

#include <gtest/gtest.h>

namespace {

QByteArray Solicitud(const QString& Id, const QString& Codigo, const QString& CodigoNuevo, const QString& CodVendedor) {
  return SolicitudEmparejamiento(Id, Codigo, CodigoNuevo, CodVendedor);
}

std::string Esperada(const QString& Id, const QString& CodVendedor, const QString& Codigo, int Desde, int Hasta) {
  return QStringLiteral("{\n  \"idVendedor\": \"%1\",\n  \"sCodVendedor\": \"%2\",\n  \"codigo\": \"%3\",\n"
                        "  \"RangoDeMesasDesde\": %4,\n  \"RangoDeMesasHasta\": %5\n}")
      .arg(Id, CodVendedor, Codigo)
      .arg(Desde)
      .arg(Hasta)
      .toStdString();
}

// A UDP port of 127.0.0.1 free a moment ago.
int PuertoLibre() {
  QUdpSocket s;
  EXPECT_TRUE(s.bind(QHostAddress::LocalHost, 0));
  return s.localPort();
}

QStringList Textos(const QListWidget* Lista) {
  QStringList t;
  for (int i = 0; i < Lista->count(); ++i) t << Lista->item(i)->text();
  return t;
}

class VentanaEmparejarApp : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    ASSERT_NO_FATAL_FAILURE(AbrirDemoSincronizada());
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes << s.Texto;
      return BotonPorDefecto(s.Botones);
    });
    ASSERT_NO_FATAL_FAILURE(DescargarTablas({"Vendedores"}));
    CargarTablaEnMemoria(QStringLiteral("Vendedores"), vendedores);
    iCantidadDeMesas = 12;
    // The table range is not among the settings the fixture puts back.
    RangoDeMesas = false;
    for (const char* a : {"PEREZ", "GOMEZ", "RUIZ"}) {
      ASSERT_TRUE(vendedores.Locate(QStringLiteral("sApellido"), QString::fromLatin1(a)));
      ids[QString::fromLatin1(a)] = vendedores.FieldByName(QStringLiteral("id")).AsString();
    }
    ASSERT_TRUE(telefono.bind(QHostAddress::LocalHost, 0));
  }
  void TearDown() override {
    InstalarGanchoMensaje({});
    RangoDeMesas = false;
    EntornoNube::TearDown();
  }
  // The window on a free port, shown (its port open).
  std::unique_ptr<TfrmEmparejarAppMeseros> Mostrar() {
    auto v = std::make_unique<TfrmEmparejarAppMeseros>(nullptr, vendedores);
    v->setProperty("Puerto", PuertoLibre());
    v->show();
    return v;
  }
  // The phone sends the datagram to the window's port (to Destino: 127.0.0.1 or a broadcast);
  // the window handles it; the reply it sent back, empty when none.
  std::string Enviar(TfrmEmparejarAppMeseros& v, const QByteArray& Datagrama,
                     const QHostAddress& Destino = QHostAddress::LocalHost) {
    EXPECT_EQ(telefono.writeDatagram(Datagrama, Destino, quint16(v.Puerto)), Datagrama.size());
    // Loopback delivers at once: the window's read runs now, and any reply is in the phone's
    // queue when it returns.
    EXPECT_TRUE(v.UDPServer->waitForReadyRead(30000));
    if (!telefono.hasPendingDatagrams()) return {};
    const QNetworkDatagram d = telefono.receiveDatagram();
    EXPECT_EQ(d.senderPort(), v.Puerto);
    return d.data().toStdString();
  }
  QString EnArchivo(const QString& Apellido) {
    return ObtenerValorQueryDesdeFS(
               QStringLiteral("SELECT sCodigoEmparejamiento FROM Vendedores WHERE sApellido='%1'").arg(Apellido))
        .toString();
  }
  QString EnNube(const QString& Apellido) {
    TBaseNube bd(Carpeta() + QStringLiteral("/nube/nube-local.db"));
    const auto f = bd.Consultar(QStringLiteral("SELECT scodigoemparejamiento FROM \"Vendedores\" WHERE sapellido = ?"),
                                {Apellido});
    return f.empty() ? QStringLiteral("<sin fila>") : f[0][0].toString();
  }
  static void Estado(const TfrmEmparejarAppMeseros& v, TEstadoEscucha Estado, const QString& Texto) {
    EXPECT_EQ(v.EstadoEscucha(), Estado);
    const QColor color = Estado == TEstadoEscucha::Esperando ? TfrmEmparejarAppMeseros::ColorEsperando()
                         : Estado == TEstadoEscucha::Atencion ? TfrmEmparejarAppMeseros::ColorAtencion()
                                                              : TfrmEmparejarAppMeseros::ColorFallo();
    EXPECT_EQ(v.ShapeEstado->Color(), color);
    EXPECT_EQ(v.lblEstadoServer->text(), Texto);
  }

  TMemTable vendedores;
  QHash<QString, QString> ids;
  QUdpSocket telefono;
  QStringList mensajes;
};

const QString kEsperando = QStringLiteral("Esperando dispositivos...");

TEST_F(VentanaEmparejarApp, AbreConLasListasYEsperaEnElPuerto) {
  auto v = Mostrar();
  EXPECT_EQ(v->windowTitle(), QStringLiteral("Emparejar App Tavolix"));
  EXPECT_EQ(v->lblSinEmparejar->text(), QStringLiteral("Sin Emparejar"));
  EXPECT_EQ(v->lblEmparejados->text(), QStringLiteral("Emparejados"));
  EXPECT_EQ(v->Button1->text(), QStringLiteral("Eliminar emparejamiento"));
  EXPECT_EQ(v->actGrabar->text(), QStringLiteral("OK"));
  EXPECT_EQ(v->actGrabar->shortcut(), QKeySequence(Qt::Key_F10));
  EXPECT_EQ(v->actCancelar->text(), QStringLiteral("Cancelar"));
  EXPECT_EQ(v->actCancelar->shortcut(), QKeySequence(Qt::Key_Escape));
  Estado(*v, TEstadoEscucha::Esperando, kEsperando);
  EXPECT_EQ(Textos(v->lbSinEmparejar), QStringList{QStringLiteral("RUIZ, Vendedor")});
  EXPECT_EQ(Textos(v->lbEmparejados).size(), 3);
  EXPECT_EQ(v->lbSinEmparejar->currentRow(), 0);
  EXPECT_EQ(v->lbEmparejados->currentRow(), 0);
  const TVendedor ruiz = v->lbSinEmparejar->item(0)->data(Qt::UserRole).value<TVendedor>();
  EXPECT_EQ(ruiz.Id, ids["RUIZ"]);
  EXPECT_EQ(ruiz.CodVendedor, QStringLiteral("4"));
  // The port is the window's while it is shown, every address of it.
  EXPECT_EQ(v->UDPServer->state(), QAbstractSocket::BoundState);
  EXPECT_EQ(v->UDPServer->localAddress(), QHostAddress(QHostAddress::AnyIPv4));
  QUdpSocket otro;
  EXPECT_FALSE(otro.bind(QHostAddress::AnyIPv4, quint16(v->Puerto)));
  // OK and Cancel both close it.
  for (QAction* a : {v->actGrabar, v->actCancelar}) {
    SCOPED_TRACE(a->objectName().toStdString());
    if (!v->isVisible()) v->show();
    ASSERT_EQ(v->UDPServer->state(), QAbstractSocket::BoundState);
    a->trigger();
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(v->result(), a == v->actGrabar ? mrOk : mrCancel);
    EXPECT_EQ(v->UDPServer->state(), QAbstractSocket::UnconnectedState);
    QUdpSocket libre;
    EXPECT_TRUE(libre.bind(QHostAddress::AnyIPv4, quint16(v->Puerto), QAbstractSocket::DontShareAddress));
  }
}

TEST_F(VentanaEmparejarApp, EmparejamientoConocidoRecibeLoMismoYNoEscribe) {
  auto v = Mostrar();
  const QByteArray pedido = Solicitud(ids["PEREZ"], "1111", "9999", "1");
  const std::string esperada = Esperada(ids["PEREZ"], "1", "1111", 1, 12);
  EXPECT_EQ(Enviar(*v, pedido), esperada);
  // A phone that does not know the address broadcasts.
  EXPECT_EQ(Enviar(*v, pedido, QHostAddress(QStringLiteral("127.255.255.255"))), esperada);
  Estado(*v, TEstadoEscucha::Esperando, kEsperando);
  EXPECT_TRUE(Puts().isEmpty()) << Puts().join(' ').toStdString();
  EXPECT_EQ(EnArchivo("PEREZ"), QStringLiteral("1111"));
  EXPECT_EQ(Textos(v->lbSinEmparejar), QStringList{QStringLiteral("RUIZ, Vendedor")});

  // A range of tables of this point of sale goes in the reply.
  RangoDeMesas = true;
  RangoDeMesasDesde = 21;
  RangoDeMesasHasta = 30;
  EXPECT_EQ(Enviar(*v, pedido), Esperada(ids["PEREZ"], "1", "1111", 21, 30));
}

// A pairing removed with the button lists its waiter unpaired; a phone with a stale code then
// takes the waiter the operator selected, not the first, and the cloud and the file hold it.
TEST_F(VentanaEmparejarApp, CodigoViejoTomaAlMeseroSeleccionado) {
  auto v = Mostrar();
  const QList<QListWidgetItem*> gomez = v->lbEmparejados->findItems(QStringLiteral("GOMEZ, Vendedor"), Qt::MatchExactly);
  ASSERT_EQ(gomez.size(), 1);
  v->lbEmparejados->setCurrentItem(gomez[0]);
  v->Button1->click();
  EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join('|').toStdString();
  EXPECT_TRUE(EnArchivo("GOMEZ").isEmpty());
  EXPECT_TRUE(EnNube("GOMEZ").isEmpty());
  EXPECT_EQ(Textos(v->lbSinEmparejar), (QStringList{QStringLiteral("GOMEZ, Vendedor"), QStringLiteral("RUIZ, Vendedor")}));
  Estado(*v, TEstadoEscucha::Esperando, kEsperando);

  // The old code of GOMEZ no longer passes: the phone is a new one, and the operator gives it RUIZ.
  v->lbSinEmparejar->setCurrentRow(1);
  EXPECT_EQ(Enviar(*v, Solicitud(ids["GOMEZ"], "2222", "6543", "2")), Esperada(ids["RUIZ"], "4", "6543", 1, 12));
  EXPECT_EQ(EnNube("RUIZ"), QStringLiteral("6543"));
  EXPECT_EQ(EnArchivo("RUIZ"), QStringLiteral("6543"));
  EXPECT_TRUE(EnArchivo("GOMEZ").isEmpty());
  EXPECT_EQ(Textos(v->lbSinEmparejar), QStringList{QStringLiteral("GOMEZ, Vendedor")});
  EXPECT_TRUE(Textos(v->lbEmparejados).contains(QStringLiteral("RUIZ, Vendedor")));
  Estado(*v, TEstadoEscucha::Esperando, kEsperando);
  // ... and asking again with it is a known pairing.
  const auto escrituras = Puts().size();
  EXPECT_EQ(Enviar(*v, Solicitud(ids["RUIZ"], "6543", "", "4")), Esperada(ids["RUIZ"], "4", "6543", 1, 12));
  EXPECT_EQ(Puts().size(), escrituras);
}

TEST_F(VentanaEmparejarApp, LaNubeRechazaYNoEmparejaANadie) {
  auto v = Mostrar();
  nube->FallarEscrituras(QStringLiteral("Vendedores"), 1);
  EXPECT_TRUE(Enviar(*v, Solicitud("", "", "4321", "")).empty());
  Estado(*v, TEstadoEscucha::Atencion, QStringLiteral("No se puede guardar el emparejamiento con la app."));
  EXPECT_TRUE(EnNube("RUIZ").isEmpty());
  EXPECT_TRUE(EnArchivo("RUIZ").isEmpty());
  EXPECT_EQ(Textos(v->lbSinEmparejar), QStringList{QStringLiteral("RUIZ, Vendedor")});
  // The phone tries again and is paired.
  EXPECT_EQ(Enviar(*v, Solicitud("", "", "4321", "")), Esperada(ids["RUIZ"], "4", "4321", 1, 12));
  Estado(*v, TEstadoEscucha::Esperando, kEsperando);
}

// Requests that are not answered and write nothing: with no unpaired waiter, with an empty
// proposed code, and texts that are no request (these leave the state as it was).
TEST_F(VentanaEmparejarApp, SinRespuestaNiEscritura) {
  const QString largo = QString::fromUtf8(
      "No hay meseros sin emparejar. Si el mesero aparece como emparejado pero en la app no puede conectarse, "
      "elimine el emparejamiento con el botón \"Eliminar Emparejamiento\" e intente de nuevo.");
  const QString vacio = QString::fromUtf8("La app envió un código de emparejamiento vacío.");
  // RUIZ paired beforehand, so that no waiter is left unpaired.
  Ejecutar(QStringLiteral("UPDATE Vendedores SET sCodigoEmparejamiento='4444' WHERE sApellido='RUIZ'"));
  CargarTablaEnMemoria(QStringLiteral("Vendedores"), vendedores);
  auto v = Mostrar();
  ASSERT_EQ(v->lbSinEmparejar->count(), 0);
  struct Caso {
    const char* nombre;
    QByteArray datagrama;
    TEstadoEscucha estado;
    QString texto;
  };
  const Caso casos[] = {
      {"sin meseros libres", Solicitud("", "", "5555", ""), TEstadoEscucha::Atencion, largo},
      {"código viejo sin meseros libres", Solicitud(ids["PEREZ"], "0000", "5555", "1"), TEstadoEscucha::Atencion, largo},
      {"código nuevo vacío", Solicitud("", "", "", ""), TEstadoEscucha::Atencion, vacio},
      {"no es JSON", "hola", TEstadoEscucha::Atencion, vacio},
      {"tres miembros", R"({"idVendedor":"","Codigo":"","CodigoNuevo":"5555"})", TEstadoEscucha::Atencion, vacio},
      {"cinco con un número", R"({"idVendedor":"","Codigo":"","CodigoNuevo":5,"sCodVendedor":"","x":""})",
       TEstadoEscucha::Atencion, vacio},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_TRUE(Enviar(*v, c.datagrama).empty());
    Estado(*v, c.estado, c.texto);
  }
  EXPECT_TRUE(Puts().isEmpty()) << Puts().join(' ').toStdString();
  EXPECT_EQ(EnArchivo("PEREZ"), QStringLiteral("1111"));
  EXPECT_EQ(Textos(v->lbEmparejados).size(), 4);

  // With an unpaired waiter, an empty proposed code still pairs no one.
  v->lbEmparejados->setCurrentRow(v->lbEmparejados->count() - 1);
  v->Button1->click();
  ASSERT_EQ(v->lbSinEmparejar->count(), 1);
  const auto escrituras = Puts().size();
  EXPECT_TRUE(Enviar(*v, Solicitud("", "", "", "")).empty());
  Estado(*v, TEstadoEscucha::Atencion, vacio);
  EXPECT_EQ(v->lbSinEmparejar->count(), 1);
  EXPECT_EQ(Puts().size(), escrituras);
}

TEST_F(VentanaEmparejarApp, PuertoOcupadoEnRojoYSinRespuesta) {
  QUdpSocket ocupante;
  ASSERT_TRUE(ocupante.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
  TfrmEmparejarAppMeseros v(nullptr, vendedores);
  v.Puerto = ocupante.localPort();
  v.show();
  EXPECT_EQ(v.EstadoEscucha(), TEstadoEscucha::Fallo);
  EXPECT_EQ(v.ShapeEstado->Color(), TfrmEmparejarAppMeseros::ColorFallo());
  EXPECT_TRUE(v.lblEstadoServer->text().startsWith(QStringLiteral("No es posible emparejar dispositivos. Error: ")))
      << v.lblEstadoServer->text().toStdString();
  EXPECT_GT(v.lblEstadoServer->text().size(), QStringLiteral("No es posible emparejar dispositivos. Error: ").size());
  EXPECT_EQ(v.UDPServer->state(), QAbstractSocket::UnconnectedState);
  // The lists are there all the same.
  EXPECT_EQ(v.lbSinEmparejar->count(), 1);
  // What the phone sends reaches the other socket only.
  EXPECT_EQ(telefono.writeDatagram(Solicitud(ids["PEREZ"], "1111", "", "1"), QHostAddress::LocalHost, quint16(v.Puerto)),
            qint64(Solicitud(ids["PEREZ"], "1111", "", "1").size()));
  ASSERT_TRUE(ocupante.waitForReadyRead(30000));
  EXPECT_FALSE(telefono.hasPendingDatagrams());
  // Once the port is free, the button's restart opens it.
  ocupante.close();
  v.lbEmparejados->setCurrentRow(0);
  v.Button1->click();
  EXPECT_EQ(v.EstadoEscucha(), TEstadoEscucha::Esperando);
  EXPECT_EQ(v.UDPServer->state(), QAbstractSocket::BoundState);
}

TEST_F(VentanaEmparejarApp, BotonSinEmparejadosOMeseroQueYaNoEsta) {
  // A waiter listed in the window that is gone from the table when the button is pressed.
  auto v = Mostrar();
  v->lbEmparejados->setCurrentRow(0);
  const QString id = v->lbEmparejados->currentItem()->data(Qt::UserRole).value<TVendedor>().Id;
  ASSERT_TRUE(vendedores.Locate(QStringLiteral("id"), id));
  vendedores.Delete();
  v->Button1->click();
  EXPECT_EQ(mensajes, QStringList{QStringLiteral("No se encuentra el mesero en la base de datos.")});
  EXPECT_EQ(v->lbEmparejados->count(), 2);
  EXPECT_TRUE(Puts().isEmpty());

  mensajes.clear();
  vendedores.EmptyTable();
  TfrmEmparejarAppMeseros vacia(nullptr, vendedores);
  vacia.Puerto = PuertoLibre();
  vacia.show();
  vacia.Button1->click();
  EXPECT_EQ(mensajes, QStringList{QStringLiteral("No hay emparejamientos que eliminar.")});
}

TEST_F(VentanaEmparejarApp, LaFabricaLaAbreSobreLosVendedoresDeLaVentanaPrincipal) {
  QWidget principal;
  principal.setObjectName(QStringLiteral("principal"));
  InstalarEmparejarAppMeseros([&](QWidget* Padre) { return Padre == &principal ? &vendedores : nullptr; });
  ASSERT_TRUE(HayFabricaVentana(QStringLiteral("TfrmEmparejarAppMeseros")));
  std::unique_ptr<QWidget> w(CrearVentana(QStringLiteral("TfrmEmparejarAppMeseros"), &principal));
  auto* v = qobject_cast<TfrmEmparejarAppMeseros*>(w.get());
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->parentWidget(), &principal);
  v->setProperty("Puerto", PuertoLibre());
  v->show();
  EXPECT_EQ(Textos(v->lbSinEmparejar), QStringList{QStringLiteral("RUIZ, Vendedor")});
  v->hide();
  w.reset();
  QWidget otra;
  EXPECT_EQ(CrearVentana(QStringLiteral("TfrmEmparejarAppMeseros"), &otra), nullptr);
  InstalarEmparejarAppMeseros({});
  EXPECT_FALSE(HayFabricaVentana(QStringLiteral("TfrmEmparejarAppMeseros")));
}

TEST_F(VentanaEmparejarApp, CapturaUnEmparejadoYUnoSinEmparejar) {
  TMemTable dos;
  CargarTablaEnMemoria(QStringLiteral("Vendedores"), dos, QStringLiteral("sApellido IN ('PEREZ', 'RUIZ')"));
  ASSERT_EQ(dos.RecordCount(), 2);
  TfrmEmparejarAppMeseros v(nullptr, dos);
  v.Puerto = PuertoLibre();
  AplicarTemaFormulario(&v);
  v.show();
  EXPECT_EQ(v.EstadoEscucha(), TEstadoEscucha::Esperando);
  EXPECT_EQ(Textos(v.lbEmparejados), QStringList{QStringLiteral("PEREZ, Vendedor")});
  EXPECT_EQ(Textos(v.lbSinEmparejar), QStringList{QStringLiteral("RUIZ, Vendedor")});
  EXPECT_TRUE(GuardarCaptura(v, QStringLiteral("emparejar_app_meseros"), QSize(640, 480)));
}

}  // namespace
