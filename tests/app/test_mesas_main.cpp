// The current table on the main window over the demo account: a table opened through the window,
// products typed into it, the counter and back, the bill request and its pre-bill job, a waiter's
// phone asking for the bill through the HTTP hand-over from another thread, the diners on the
// keypad, the commands the table routines install and the order timers.
#include "tests/support/main_demo_prueba.h"

#include "app/ucomandos.h"
#include "app/umain_venta.h"
#include "data/globales.h"
#include "data/globales_utilidades.h"
#include "httpapi/uventanaprincipalhttp.h"
#include "orders/umesa_actual.h"
#include "printing/uspooler.h"
#include "tests/support/impresoras_prueba.h"
#include "sale/uventaencurso.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QThread>

namespace {

class MesasMain : public EntornoMainDemo {
protected:
  void SetUp() override {
    EntornoMainDemo::SetUp();
    if (HasFatalFailure()) return;
    mesasAntes = iCantidadDeMesas;
    if (iCantidadDeMesas < 12) iCantidadDeMesas = 12;
    Impresoras = {QStringLiteral("127.0.0.59")};
    Impresora = rsninguna;
    ImpresoraPOSComanda = QStringLiteral("127.0.0.59");
    PreguntarAntesDeReimprimir = false;
    (void)Trabajos();
  }
  void TearDown() override {
    InstalarGanchoTexto({});
    ImpresoraPOSComanda = rsninguna;
    iCantidadDeMesas = mesasAntes;
    EntornoMainDemo::TearDown();
  }
  // The job names written to the spooler folder since the last call.
  QStringList Trabajos() {
    EXPECT_TRUE(TTCPPrinter::EsperarTodos(10000));
    QStringList r;
    QDir dir(CarpetaDatos() + QStringLiteral("spooler"));
    for (const QString& n : dir.entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name)) {
      QFile f(dir.filePath(n));
      if (f.open(QIODevice::ReadOnly))
        r << QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("content")).toString();
      f.close();
      QFile::remove(dir.filePath(n));
    }
    return r;
  }
  // The jobs in the spooler folder sent by the spooler to the listener; what it received.
  QList<QByteArray> Entregar(TImpresoraRedPrueba& Red) {
    EXPECT_TRUE(TTCPPrinter::EsperarTodos(10000));
    const QString carpeta = CarpetaDatos() + QStringLiteral("spooler/");
    const QStringList archivos = QDir(carpeta).entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name);
    TSpooler spooler(TAvisosSpooler{}, [] { return qint64(1) << 40; });
    for (const QString& a : archivos) spooler.Print(carpeta + a);
    return Red.EsperarRecibidos(int(archivos.size()));
  }
  int Contar(const QString& Tabla, const QString& Donde) {
    return int(ObtenerValorTablaIntDesdeFS(QStringLiteral("count(1)"), Tabla, Donde));
  }
  int Estado(int Mesa) {
    return int(ObtenerValorTablaIntDesdeFS(QStringLiteral("iEstado"), QStringLiteral("Pedidos"),
                                           QStringLiteral("iMesa=") + QString::number(Mesa)));
  }
  QString Caption() { return ventana->Accion(QStringLiteral("actMainMesa"))->text(); }
  int mesasAntes = 0;
};

TEST_F(MesasMain, UnaMesaGuardaLoTecleadoYElMostradorYLaVueltaLaReconstruyen) {
  ASSERT_TRUE(ventana->Mesas);
  EXPECT_TRUE(ventana->Mesas->InicializacionTerminada);
  ventana->CambiarAMesa(3);
  EXPECT_EQ(Caption(), QStringLiteral("Mesa 3 (F9)"));
  EXPECT_TRUE(ventana->PantallaVenta->sbCambioDeMesa->isVisibleTo(ventana.get()));
  Teclear("1");
  Teclear("7");
  ASSERT_EQ(ventana->Venta->Renglones().size(), 2u) << Textos().toStdString();
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("iMesa=3")), 1);
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idPedido=(select id from Pedidos where iMesa=3)")), 2);
  EXPECT_TRUE(ventana->Accion(QStringLiteral("actMainCierreDeMesa"))->isEnabled());

  mensajes.clear();
  ventana->CambiarAMesa(0);
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
  EXPECT_EQ(Caption(), QStringLiteral("Mostrador (F9)"));
  EXPECT_FALSE(ventana->PantallaVenta->sbCambioDeMesa->isVisibleTo(ventana.get()));
  EXPECT_FALSE(ventana->PantallaVenta->sbComensales->isVisibleTo(ventana.get()));
  EXPECT_TRUE(ventana->Venta->Renglones().empty());
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idPedido=(select id from Pedidos where iMesa=3)")), 2);

  ventana->CambiarAMesa(3);
  EXPECT_EQ(ventana->Venta->Renglones().size(), 2u);
  EXPECT_EQ(ventana->Venta->NumeroMesaActual, 3);

  // The bill request from the command: 7 stored, the pre-bill on the kitchen printer (the ticket
  // printer is "<Ninguna>"), delivered by the spooler to the network printer.
  TImpresoraRedPrueba red;
  Impresoras = {red.Host()};
  ImpresoraPOSComanda = red.Host();
  // Its key, typed where the cashier types: the product field.
  ventana->PantallaVenta->edtProducto->setFocus();
  QTest::keyClick(ventana->PantallaVenta->edtProducto, Qt::Key_M, Qt::ControlModifier);
  QCoreApplication::processEvents();
  EXPECT_EQ(Estado(3), 7);
  const QList<QByteArray> recibidos = Entregar(red);
  ASSERT_EQ(recibidos.size(), 1) << Textos().toStdString();
  ASSERT_TRUE(ventana->Tablas.tblRenglones.Locate(QStringLiteral("idRenglon"),
                                                  ventana->Venta->Renglones().at(0)->RecordCurrent));
  const QString producto = ventana->Tablas.tblRenglones.FieldByName(QStringLiteral("sNombre")).AsString();
  EXPECT_TRUE(recibidos[0].contains(producto.left(5).toLatin1())) << producto.toStdString() << "\n" << recibidos[0].toStdString();
  EXPECT_TRUE(ventana->lblInfo->text().isEmpty());
  EXPECT_TRUE(TMesaActual::MesaConCuentaPedida(3));
  // An empty table's bill request stores 7 and prints nothing.
  ventana->CambiarAMesa(4);
  ventana->Mesas->actMainCierreDeMesaExecute();
  EXPECT_EQ(Estado(4), 7);
  EXPECT_TRUE(Trabajos().isEmpty());
}

TEST_F(MesasMain, UnTelefonoPideLaCuentaYAvisaDesdeOtroHilo) {
  ventana->CambiarAMesa(5);
  Teclear("1");
  ventana->CambiarAMesa(0);
  ASSERT_EQ(Estado(5), 4);
  std::shared_ptr<TVentanaPrincipalHTTP> http = VentanaPrincipalHTTPInstalada();
  ASSERT_TRUE(http);
  mensajes.clear();
  QThread* hilo = QThread::create([http] {
    EnHiloPrincipal([http] { http->CerrarMesaEnMain(5); });
    EnHiloPrincipal([http] { http->AvisarAtencionEnMesa(5); });
  });
  hilo->start();
  while (!hilo->wait(10)) QCoreApplication::processEvents();
  delete hilo;
  EXPECT_EQ(Estado(5), 7);
  EXPECT_EQ(Trabajos(), QStringList{QStringLiteral("Reimprimir Ticket Mesa")});
  // The call for the waiter is a notice left open beside the till, not a modal box.
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
  auto* aviso = ventana->findChild<QMessageBox*>(QStringLiteral("avisoAtencionMesa5"));
  ASSERT_NE(aviso, nullptr);
  EXPECT_TRUE(aviso->isVisible());
  EXPECT_FALSE(aviso->isModal());
  EXPECT_EQ(aviso->text(), QStringLiteral("Se necesita atención en la mesa 5"));
  // The same table again refreshes that notice; another table gets its own.
  http->AvisarAtencionEnMesa(5);
  http->AvisarAtencionEnMesa(6);
  EXPECT_EQ(ventana->findChildren<QMessageBox*>(QStringLiteral("avisoAtencionMesa5")).size(), 1);
  EXPECT_NE(ventana->findChild<QMessageBox*>(QStringLiteral("avisoAtencionMesa6")), nullptr);
  aviso->accept();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ventana->findChild<QMessageBox*>(QStringLiteral("avisoAtencionMesa5")), nullptr);
}

TEST_F(MesasMain, LosComensalesSeTecleanYSeGuardan) {
  ventana->CambiarAMesa(2);
  Teclear("1");
  InstalarGanchoTexto([](const TSolicitudTexto& s) -> std::optional<QString> {
    if (s.Titulo == QLatin1String("Comensales")) return QStringLiteral("3");
    return std::nullopt;
  });
  // The sale screen's diners button, beside the table button.
  auto* boton = ventana->findChild<QAbstractButton*>(QStringLiteral("btnComensales"));
  ASSERT_NE(boton, nullptr);
  ASSERT_TRUE(boton->isEnabled());
  QTest::mouseClick(boton, Qt::LeftButton);
  EXPECT_EQ(ObtenerValorTablaIntDesdeFS(QStringLiteral("iComensales"), QStringLiteral("Pedidos"), QStringLiteral("iMesa=2")), 3);
  EXPECT_EQ(ventana->Accion(QStringLiteral("actComensales"))->text(), QStringLiteral("3"));
  EXPECT_EQ(boton->text(), QStringLiteral("Comensales: 3"));
  EXPECT_EQ(ventana->Venta->CantidadComensales, 3);
}

TEST_F(MesasMain, LosComandosDeMesaTienenManejadorYLosTablerosEsperanSuVentana) {
  for (const char* n : {"actGuardarPedido", "actMainCierreDeMesa", "actMainReImprimirComanda", "actMainMoverMesa",
                        "actComensales", "actComentarios", "actSepararCuenta"}) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(ventana->Comandos->Disponible(QString::fromLatin1(n)));
  }
  // The boards' commands wait for their windows' factories.
  const struct {
    const char* accion;
    const char* ventana;
  } tableros[] = {{"actListPedidosIcon", "TfrmPedidos"},
                  {"actMainHacerDelivery", "TfrmDelivery"},
                  {"actListDelivery", "TfrmDelivery"},
                  {"actListDeliveryIcon", "TfrmDelivery"}};
  for (const auto& t : tableros) {
    SCOPED_TRACE(t.accion);
    EXPECT_EQ(ventana->Comandos->Disponible(QString::fromLatin1(t.accion)), HayFabricaVentana(QString::fromLatin1(t.ventana)));
  }
  EXPECT_TRUE(ventana->tmrAvisoPedidosPendientes.isActive());
  EXPECT_EQ(ventana->tmrAvisoPedidosPendientes.interval(), 5000);
  // The seams of the frame the picker and the bar reach the window through.
  ASSERT_TRUE(ventana->Comandos->CambiarAMesa && ventana->Comandos->RecargandoMesa && ventana->Comandos->MostrarSelectorMesas);
  EXPECT_FALSE(ventana->Comandos->RecargandoMesa());
}

}  // namespace
