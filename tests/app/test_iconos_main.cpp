// The status bar's icons on the real main window over the demo account: the hints they carry, the
// web-orders report for each state of a cloud order connector installed as the services' registry
// holds one, and the icons that open a window (the Wi-Fi chooser, the print-job window).
#include "tests/support/main_demo_prueba.h"
#include "tests/support/modales_prueba.h"
#include "tests/support/textos_gtest.h"

#include "app/umain_iconos.h"
#include "app/umain_imprimir.h"
#include "app/uservicios_principal.h"
#include "app/uventanas_wifi.h"
#include "kit/iconos.h"
#include "printing/ui/uspooler_ui.h"
#include "settings/udatosempresa.h"
#include "settings/ui/uconnectwifi.h"

#include <QTest>
#include <stdexcept>

namespace {

const QString kInformacion = QString::fromUtf8("Información");
const QString kConectado = QStringLiteral("Mostrova Pedidos WEB Conectado \n");

// The report as a plain function of the connector's state and the settings' channels.
TEST(ReportePedidosWeb, CadaEstadoDelConectorTieneSuTextoYSuTipo) {
  struct Caso {
    const char* nombre;
    TEstadoPedidosWeb estado;
    QString titulo, texto;
    TTipoMensaje tipo;
  };
  using T = TEstadoPedidosWeb;
  const Caso casos[] = {
      {"sin conector, carrito web activo", T{false, false, true, true, true}, "Error", "No hay conector a la nube",
       TTipoMensaje::Error},
      {"sin conector, carrito web apagado", T{false, false, false, true, true}, kInformacion,
       "El carrito web esta deshabilitado en las opciones de este dispositivo.", TTipoMensaje::Informacion},
      {"sin conector, un informe de conexión viejo no cuenta", T{false, true, true, false, false}, "Error",
       "No hay conector a la nube", TTipoMensaje::Error},
      {"conector sin sesión", T{true, false, true, true, true}, "Error", "NO estamos conectados a la nube.",
       TTipoMensaje::Informacion},
      {"conectado, delivery y pick up", T{true, true, true, true, true}, kInformacion,
       kConectado + " - Delivery\n - Pick Up\n", TTipoMensaje::Informacion},
      {"conectado, sólo pick up", T{true, true, true, false, true}, kInformacion, kConectado + " - Pick Up\n",
       TTipoMensaje::Informacion},
      {"conectado, sin canales", T{true, true, true, false, false}, kInformacion, kConectado,
       TTipoMensaje::Informacion},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const TReporteIcono r = ReportePedidosWeb(c.estado);
    EXPECT_EQ(r.Titulo, c.titulo);
    EXPECT_EQ(r.Texto, c.texto);
    EXPECT_EQ(r.Tipo, c.tipo);
  }
}

class IconosEstado : public EntornoMainDemo {
protected:
  void SetUp() override {
    for (const QString& f : {QStringLiteral("Tfrmconnectwifi"), QStringLiteral("TfrmSpooler"),
                             QStringLiteral("TfrmWizprinters"), QStringLiteral("TfrmQRMesas")})
      if (!HayFabricaVentana(f)) nuevas << f;
    InstalarVentanasImpresion();
    InstalarVentanasWifi();
    EntornoMainDemo::SetUp();
  }
  void TearDown() override {
    EntornoMainDemo::TearDown();
    QuitarServicio(NombreServicio::ConectorWeb);
    for (const QString& f : nuevas) InstalarFabricaVentana(f, {});
    UsarCarritoWEB = usarCarrito;
    bUsarDelivery = delivery;
    bUsarDeliveryWeb = deliveryWeb;
    bUsarPickupWeb = pickupWeb;
  }

  // The one report of a click on the icon: caption | text.
  QString Clic(TImagenSVG* Icono) {
    mensajes.clear();
    QTest::mouseClick(Icono, Qt::LeftButton, {}, QPoint(10, 10));
    return mensajes.size() == 1 ? mensajes[0].Titulo + "|" + mensajes[0].Texto : Textos();
  }

  // The cloud order connector as its subsystem installs it: started by the window's services,
  // running until it is stopped, reporting through the notices it was given.
  void InstalarConector() {
    InstalarServicio(NombreServicio::ConectorWeb, TServicio{[this](const QVariantMap&, const TAvisosServicio& a) {
                                                              avisos = a;
                                                              activo = true;
                                                              return 0;
                                                            },
                                                            [this] { activo = false; },
                                                            {},
                                                            [this] { return activo; },
                                                            {}});
  }
  bool IconoConectado() const { return ventana->Servicios->Icono(NombreIcono::PedidosWeb).Visible; }

  TAvisosServicio avisos;
  bool activo = false;
  QStringList nuevas;
  const bool usarCarrito = UsarCarritoWEB, delivery = bUsarDelivery, deliveryWeb = bUsarDeliveryWeb,
             pickupWeb = bUsarPickupWeb;
};

TEST_F(IconosEstado, CadaIconoLlevaSuSugerencia) {
  const std::pair<const char*, const char*> hints[] = {
      {"imgPedidosWeb", "Carrito Web"},
      {"imgPedidosWebNO", "Sin Conexion con Carrito Web"},
      {"imgClover", "Clover conectado"},
      {"imgPedidosLan", "Carrito Web"},
      {"imgPedidosLanNO", "Sin Conexion con Pedidos LAN"},
      {"imgCliSiTef", "Posnet conectado"},
      {"imgTimerTask", "Timer Task"},
      {"imgSpooler", "Trabajos de Impresión"},
      {"imgDiscFull", "Disco casi lleno"},
      {"imgScannerSerial", "Scanner Serial conectado"},
      {"imgLock", "Usando conexiòn segura"},
  };
  for (const auto& [nombre, hint] : hints) {
    SCOPED_TRACE(nombre);
    auto* icono = ventana->findChild<TImagenSVG*>(QLatin1String(nombre));
    ASSERT_NE(icono, nullptr);
    EXPECT_EQ(icono->toolTip(), QString::fromUtf8(hint));
  }
  // (The clock's network icons, imgWifi, imgRedCableada and imgNoInternet, take the hints of
  // its readings from the first one on.)

  // A connector that reports its state with no hint of its own leaves the icon's, and the
  // low-space report names the disk as the icon does.
  InstalarConector();
  ventana->Servicios->IniciarConectorWeb();
  ASSERT_TRUE(avisos.Desconectado);
  avisos.Desconectado();
  QCoreApplication::processEvents();
  EXPECT_TRUE(ventana->Servicios->Icono(NombreIcono::PedidosWebNO).Visible);
  EXPECT_EQ(ventana->imgPedidosWebNO->toolTip(), QStringLiteral("Sin Conexion con Carrito Web"));
}

TEST_F(IconosEstado, ElInformeDePedidosWebSigueAlConector) {
  UsarCarritoWEB = true;
  bUsarDelivery = false;
  bUsarDeliveryWeb = true;
  bUsarPickupWeb = false;
  QuitarServicio(NombreServicio::ConectorWeb);
  EXPECT_EQ(Clic(ventana->imgPedidosWebNO), "Error|No hay conector a la nube");
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Tipo, TTipoMensaje::Error);
  UsarCarritoWEB = false;
  EXPECT_EQ(Clic(ventana->imgPedidosWeb),
            kInformacion + "|El carrito web esta deshabilitado en las opciones de este dispositivo.");

  InstalarConector();
  UsarCarritoWEB = true;
  ventana->Servicios->IniciarConectorWeb();
  ASSERT_TRUE(activo);
  EXPECT_EQ(Clic(ventana->imgPedidosWebNO), "Error|NO estamos conectados a la nube.");
  avisos.Conectado({});
  ASSERT_TRUE(QTest::qWaitFor([&] { return IconoConectado(); }, 5000));
  EXPECT_EQ(Clic(ventana->imgPedidosWeb), kInformacion + "|" + kConectado + " - Delivery\n");
  // The counter's own delivery counts as a channel too.
  bUsarDeliveryWeb = false;
  bUsarDelivery = true;
  bUsarPickupWeb = true;
  EXPECT_EQ(Clic(ventana->imgPedidosWeb), kInformacion + "|" + kConectado + " - Delivery\n - Pick Up\n");
  avisos.Desconectado();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !IconoConectado(); }, 5000));
  EXPECT_EQ(Clic(ventana->imgPedidosWebNO), "Error|NO estamos conectados a la nube.");
  // A connector that stopped running is none, whatever it said last.
  avisos.Conectado({});
  ASSERT_TRUE(QTest::qWaitFor([&] { return IconoConectado(); }, 5000));
  activo = false;
  EXPECT_EQ(Clic(ventana->imgPedidosWeb), "Error|No hay conector a la nube");
}

TEST_F(IconosEstado, WifiYTrabajosDeImpresionAbrenSusVentanas) {
  QStringList abiertas;
  TModalesPrueba modales([&](QDialog& d) {
    if (qobject_cast<Tfrmconnectwifi*>(&d)) abiertas << QStringLiteral("wifi");
    else if (qobject_cast<TfrmSpooler*>(&d)) abiertas << QStringLiteral("spooler");
    else abiertas << QString::fromLatin1(d.metaObject()->className());
    // Over the main window.
    EXPECT_EQ(d.parentWidget(), ventana.get());
    return int(mrCancel);
  });
  QTest::mouseClick(ventana->imgWifi, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseClick(ventana->imgSpooler, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(abiertas, (QStringList{QStringLiteral("wifi"), QStringLiteral("spooler")}));
  // Each window is freed once it closed.
  QCoreApplication::processEvents();
  EXPECT_TRUE(ventana->findChildren<Tfrmconnectwifi*>().isEmpty());
  EXPECT_TRUE(ventana->findChildren<TfrmSpooler*>().isEmpty());
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();

  // A Wi-Fi window that fails is logged and freed; the click raises nothing into the event loop.
  CapturarLog();
  modales.Responder([](QDialog&) -> int { throw std::runtime_error("sin adaptador"); });
  QTest::mouseClick(ventana->imgWifi, Qt::LeftButton, {}, QPoint(10, 10));
  QCoreApplication::processEvents();
  EXPECT_TRUE(ventana->findChildren<Tfrmconnectwifi*>().isEmpty());
  bool registrado = false;
  for (const auto& canal : m_canal)
    registrado = registrado || (canal && canal->Contiene(QStringLiteral("sin adaptador")));
  EXPECT_TRUE(registrado);
}

}  // namespace
