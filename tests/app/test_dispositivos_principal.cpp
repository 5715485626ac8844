// A waiters' device from its registration to its first answer as authorised, on the demo main
// window offscreen: it registers over the real HTTP server on loopback and is pending, the
// options menu's "Autorizacion de Dispositivos" (installed at start-up) lists it, the operator
// selects it and answers Yes, and its "me" then answers it as an authorised device.
#include "tests/support/espera_prueba.h"
#include "tests/support/main_demo_prueba.h"

#include "app/uventanas_dispositivos.h"
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttpservidor.h"
#include "platform/httpcliente.h"
#include "settings/ui/udispositivos.h"

#include <QAction>
#include <QListWidget>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

namespace {

class DispositivosPrincipal : public EntornoMainDemo {
protected:
  void SetUp() override {
    InstalarVentanasDispositivos();
    EntornoMainDemo::SetUp();
    if (HasFatalFailure()) return;
    servidor = std::make_unique<TTCPHttpDaemon>(htdocs.path(), QStringLiteral("127.0.0.1"), 0);
    InstalarRutasBaseHTTP(servidor->Rutas());
    servidor->start();
    ASSERT_TRUE(EsperarQue([this] { return servidor->Listening.load() && servidor->PuertoEscuchado() > 0; }, 20000));
  }
  void TearDown() override {
    if (servidor) (void)servidor->Esperar(10000);
    servidor.reset();
    EntornoMainDemo::TearDown();
    InstalarFabricaVentana(QStringLiteral("TfrmDispositivos"), {});
  }
  // A request from another thread, as the device sends it, while this thread runs the window.
  TRespuestaHttp Pedir(const QByteArray& Metodo, const QString& Ruta, const QByteArray& Cuerpo,
                       const TCabecerasHttp& Cabeceras = {}) {
    TPeticionHttp p;
    p.Metodo = Metodo;
    p.Url = QStringLiteral("http://127.0.0.1:%1%2").arg(servidor->PuertoEscuchado()).arg(Ruta);
    p.Cuerpo = Cuerpo;
    p.Cabeceras = Cabeceras;
    TRespuestaHttp r;
    std::atomic<bool> fin{false};
    std::thread t([&] {
      r = THttpCliente().Enviar(p);
      fin = true;
    });
    EXPECT_TRUE(EsperarQue([&] { return fin.load(); }, 60000));
    t.join();
    return r;
  }
  TRespuestaHttp Me() { return Pedir("GET", QStringLiteral("/api/me"), {}, {qMakePair(QByteArray("x-device-mac"), kMac)}); }

  const QByteArray kMac = "3C:2E:F9:10:AA:01";
  QTemporaryDir htdocs;
  std::unique_ptr<TTCPHttpDaemon> servidor;
};

TEST_F(DispositivosPrincipal, UnDispositivoRegistradoPorHTTPSeAutorizaEnLaVentanaDelComando) {
  const TRespuestaHttp r = Pedir("POST", QStringLiteral("/api/register-device"),
                                 R"({"macAddress":")" + kMac + R"(","manufacturer":"Acme","model":"T9","appType":"mozos",)"
                                 R"("appVersion":"2.0"})");
  ASSERT_EQ(r.Codigo, 200) << r.Cuerpo.constData();
  EXPECT_TRUE(Me().Cuerpo.contains("Device authorization pending"));

  QAction* comando = ventana->Accion(QStringLiteral("actTavolix"));
  ASSERT_NE(comando, nullptr);
  EXPECT_TRUE(comando->isEnabled());
  EXPECT_EQ(comando->text(), QStringLiteral("Autorizacion de Dispositivos"));

  InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
    mensajes.push_back(s);
    return s.Texto.startsWith(QStringLiteral("¿Asociar dispositivo ")) ? TBoton::Si : BotonPorDefecto(s.Botones);
  });
  QStringList pendientes, asociados;
  InstalarEjecutorModal([&](QDialog& d) {
    auto* v = qobject_cast<TfrmDispositivos*>(&d);
    if (!v) return int(QDialog::Rejected);
    for (int i = 0; i < v->lbPendientes->count(); ++i) pendientes << v->lbPendientes->item(i)->text();
    v->lbPendientes->setCurrentRow(0);
    QCoreApplication::processEvents();
    for (int i = 0; i < v->lbAsociados->count(); ++i) asociados << v->lbAsociados->item(i)->text();
    v->actGuardar->trigger();
    return v->result();
  });
  comando->trigger();
  InstalarEjecutorModal({});

  // Filed pending in both tables by the server, listed once.
  EXPECT_EQ(pendientes, QStringList{QString::fromLatin1(kMac)});
  EXPECT_EQ(asociados, QStringList{QString::fromLatin1(kMac)}) << Textos().toStdString();
  EXPECT_EQ(ObtenerValorQueryDesdeFS(QStringLiteral("SELECT status || '/' || device_name FROM whitelist")).toString(),
            QStringLiteral("authorized/Acme T9"));
  EXPECT_EQ(ObtenerValorQueryDesdeFS(QStringLiteral("SELECT COUNT(*) FROM pending_devices")).toString(), QStringLiteral("0"));
  const TRespuestaHttp me = Me();
  EXPECT_EQ(me.Codigo, 200);
  EXPECT_TRUE(me.Cuerpo.startsWith(R"({"id":0)")) << me.Cuerpo.constData();
}

}  // namespace
