// The diagnostics window on the demo account's main window, with the cloud's stand-in and a
// loopback HTTPS server playing the public time service: the question before anything runs, the
// five checks with the $1 sale and its return stored, each outside service failing alone, the
// empty product table, a charge whose write fails, and the window closed while a check runs. And
// the order of the checks as plain code, without the window.
#include "tests/support/capturas_prueba.h"
#include "tests/support/main_demo_prueba.h"
#include "tests/support/servidor_http.h"
#include "tests/support/textos_gtest.h"

#include "app/udiagnostico.h"
#include "app/udiagnostico_logica.h"
#include "app/umain.h"
#include "app/uventanas_diagnostico.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_cobro.h"
#include "kit/uventanas.h"
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "platform/memtable.h"
#include "platform/sqlbd.h"
#include "platform/sqlbd_pruebas.h"
#include "sale/uventaencurso.h"
#include "settings/variables_configuracion.h"
#include "sync/uhilos_red.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <condition_variable>
#include <mutex>

namespace {

// --- The order of the checks -----------------------------------------------------------------------

TEST(OrdenDiagnostico, CadaChequeoFallaSoloYLaNotaDeCreditoSigueALaFactura) {
  struct Caso {
    const char* nombre;
    int falla;          // the check that fails (-1: none)
    bool lanza;         // ... by raising
    int detenerAntes;   // Continuar answers false before this check (-1: never)
    std::vector<int> corridos;
    std::vector<int> informados;
    TResultadosDiagnostico resultados;
  };
  const std::vector<Caso> casos = {
      {"todo bien", -1, false, -1, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {true, true, true, true, true}},
      {"internet falla", 0, false, -1, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {false, true, true, true, true}},
      {"la nube lanza", 1, true, -1, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {true, false, true, true, true}},
      {"afip falla", 2, false, -1, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {true, true, false, true, true}},
      {"la factura falla", 3, false, -1, {0, 1, 2, 3}, {0, 1, 2, 3}, {true, true, true, false, false}},
      {"la factura lanza", 3, true, -1, {0, 1, 2, 3}, {0, 1, 2, 3}, {true, true, true, false, false}},
      {"la nota de credito falla", 4, false, -1, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {true, true, true, true, false}},
      {"detenido tras la nube", -1, false, 2, {0, 1}, {0, 1}, {true, true, false, false, false}},
      {"detenido al empezar", -1, false, 0, {}, {}, {false, false, false, false, false}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    std::vector<int> corridos, informados;
    TPasosDiagnostico pasos;
    for (int i = 0; i < kCantidadChequeosDiagnostico; ++i)
      pasos.Pasos[size_t(i)] = [&, i]() -> bool {
        corridos.push_back(i);
        if (i != c.falla) return true;
        if (c.lanza) throw Excepcion(QStringLiteral("sin respuesta"));
        return false;
      };
    int preguntas = 0;
    const TResultadosDiagnostico r = EjecutarChequeosDiagnostico(
        pasos, [&] { return preguntas++ != c.detenerAntes; },
        [&](int i, bool ok) {
          informados.push_back(i);
          EXPECT_EQ(ok, c.resultados[size_t(i)]) << i;
        });
    EXPECT_EQ(corridos, c.corridos);
    EXPECT_EQ(informados, c.informados);
    EXPECT_EQ(r, c.resultados);
  }
  // A missing check fails and the next runs.
  TPasosDiagnostico incompleto;
  int corridos = 0;
  for (int i : {0, 2, 3, 4}) incompleto.Pasos[size_t(i)] = [&] { return ++corridos > 0; };
  const TResultadosDiagnostico r = EjecutarChequeosDiagnostico(incompleto, {}, {});
  EXPECT_EQ(r, (TResultadosDiagnostico{true, false, true, true, true}));
  EXPECT_EQ(corridos, 4);
}

TEST(OrdenDiagnostico, LaDireccionDelServicioDeHoraEsLaDelRelojDeInternet) {
  const QString antes = ServidorHoraInternet;
  ServidorHoraInternet = QStringLiteral("127.0.0.1:4433/");
  EXPECT_EQ(UrlHoraInternet(), QStringLiteral("https://127.0.0.1:4433/api/timezone/Etc/utc"));
  ServidorHoraInternet = QStringLiteral("http://127.0.0.1:8080");
  EXPECT_EQ(UrlHoraInternet(), QStringLiteral("http://127.0.0.1:8080/api/timezone/Etc/utc"));
  ServidorHoraInternet = QStringLiteral("  ");
  EXPECT_TRUE(UrlHoraInternet().isEmpty());
  EXPECT_FALSE(ProbarConexionInternet());
  ServidorHoraInternet = antes;
}

// --- The window on the demo main window -------------------------------------------------------------

const QString kPregunta =
    QString::fromUtf8("La prueba emite un comprobante real de $ 1,00 y su nota de crédito. ¿Desea continuar?");

class Diagnostico : public EntornoMainDemo {
protected:
  void SetUp() override {
    horaAntes = ServidorHoraInternet;
    EntornoMainDemo::SetUp();
    if (HasFatalFailure()) return;
    QDir().mkpath(Carpeta() + QStringLiteral("/tls"));
    certificados = TCertificadosPrueba::Generar(Carpeta() + QStringLiteral("/tls"));
    hora = std::make_unique<TServidorHttpPrueba>(certificados);
    hora->Servidor().Get("/api/timezone/Etc/utc", [this](const httplib::Request& req, httplib::Response& r) {
      ++consultasHora;
      r.set_content(R"({"utc_datetime":"2025-03-17T15:00:00.000000+00:00","client_ip":")" + req.remote_addr + "\"}",
                    "application/json");
    });
    hora->Iniciar();
    // The login read the stand-in's own time route from config.json; this test's service is TLS.
    EXPECT_EQ(ServidorHoraInternet, nube->UrlSitioWeb());
    ServidorHoraInternet = hora->Url(QStringLiteral("/"));
    THttpCliente::EstablecerArchivoCA(certificados.Ca);
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes.push_back(s);
      if (s.Texto == kPregunta) return respuesta;
      if (rendirse) {
        // The cashier gives up: no retry of what failed.
        switch (s.Botones) {
          case TJuegoBotones::OkCancelar:
          case TJuegoBotones::ReintentarCancelar:
          case TJuegoBotones::SiNoCancelar: return TBoton::Cancelar;
          case TJuegoBotones::SiNo: return TBoton::No;
          case TJuegoBotones::AbortarReintentarIgnorar: return TBoton::Abortar;
          case TJuegoBotones::Ok: return TBoton::Ok;
        }
      }
      return BotonPorDefecto(s.Botones);
    });
    InstalarVentanasDiagnostico();
  }
  void TearDown() override {
    // No thread of a test outlives it (a late one would reach the next test's window).
    EXPECT_TRUE(QTest::qWaitFor([] { return TDiagnosticoThread::EnCurso() == 0; }, 120000));
    PruebasSQL::DesarmarFalloEscritura();
    InstalarFabricaVentana(QStringLiteral("TfrmDiagnostico"), {});
    THttpCliente::EstablecerArchivoCA(QString());
    CobroDePrueba = CobroDePruebaExitoso = false;
    EntornoMainDemo::TearDown();
    ServidorHoraInternet = horaAntes;
    if (hora) hora.reset();
  }

  std::unique_ptr<TfrmDiagnostico> Abrir() {
    std::unique_ptr<TfrmDiagnostico> v(qobject_cast<TfrmDiagnostico*>(CrearVentana(QStringLiteral("TfrmDiagnostico"), ventana.get())));
    EXPECT_TRUE(v);
    if (v) {
      v->show();
      v->activateWindow();
      (void)QTest::qWaitForWindowActive(v.get());
    }
    return v;
  }
  // "Probar" and the run waited for: true once "Probar" is enabled again.
  bool Probar(TfrmDiagnostico& v) {
    v.actGrabar->trigger();
    return QTest::qWaitFor([&] { return v.actGrabar->isEnabled() && !v.Hilo(); }, 120000);
  }
  static QStringList Etiquetas(const TfrmDiagnostico& v) {
    QStringList r;
    for (QLabel* l : v.lblResultados) r << l->text();
    return r;
  }
  // The stored documents of the diagnosis: type and total of each row of Ventas, oldest first.
  static QStringList Documentos() {
    TQuerySQL t;
    EXPECT_TRUE(CargarQueryDesdeFS(QStringLiteral("SELECT idTipoDoc, ABS(rTotBruto) AS rTotal FROM Ventas ORDER BY rowid"), t));
    QStringList r;
    for (t.First(); !t.Eof(); t.Next())
      r << t.FieldByName(QStringLiteral("idTipoDoc")).AsString() + QLatin1Char(' ') +
               QString::number(t.FieldByName(QStringLiteral("rTotal")).AsFloat(), 'f', 2);
    return r;
  }
  static int CantidadVentas() { return ObtenerValorQueryDesdeFS(QStringLiteral("SELECT COUNT(*) FROM Ventas")).toInt(); }

  TCertificadosPrueba certificados;
  std::unique_ptr<TServidorHttpPrueba> hora;
  std::atomic<int> consultasHora{0};
  QString horaAntes;
  TBoton respuesta = TBoton::Si;
  bool rendirse = false;  // every other question answered with its giving-up button
};

const QStringList kSinTestear(5, QStringLiteral("Sin Testear"));

TEST_F(Diagnostico, LaPreguntaContestadaNoNoCorreNada) {
  respuesta = TBoton::No;
  auto v = Abrir();
  ASSERT_TRUE(v);
  EXPECT_EQ(v->windowTitle(), QString::fromUtf8("Diagnóstico"));
  EXPECT_EQ(v->actGrabar->text(), QStringLiteral("Probar"));
  EXPECT_EQ(v->actGrabar->shortcut(), QKeySequence(Qt::Key_F10));
  EXPECT_EQ(v->actCancelar->shortcut(), QKeySequence(Qt::Key_Escape));
  EXPECT_EQ(Etiquetas(*v), kSinTestear);
  const int ventasAntes = CantidadVentas();
  v->actGrabar->trigger();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, QString::fromUtf8("Diagnóstico"));
  EXPECT_EQ(mensajes[0].Texto, kPregunta);
  EXPECT_EQ(mensajes[0].Botones, TJuegoBotones::SiNo);
  EXPECT_EQ(v->Hilo(), nullptr);
  EXPECT_EQ(TDiagnosticoThread::EnCurso(), 0);
  EXPECT_TRUE(v->actGrabar->isEnabled());
  EXPECT_EQ(Etiquetas(*v), kSinTestear);
  EXPECT_EQ(consultasHora, 0);
  EXPECT_EQ(CantidadVentas(), ventasAntes);
}

// The five checks against the fakes: the time service over TLS, the stand-in's login, the tax
// authority (the demo is a ticket point of sale: no certificate, "Error"), the $1 sale and its
// return, both stored, while the settings the test changes are back as they were.
TEST_F(Diagnostico, LosCincoChequeosGuardanLaVentaDeUnPesoYSuDevolucion) {
  NoPermitirVentasSinStock = true;
  auto v = Abrir();
  ASSERT_TRUE(v);
  const int ventasAntes = CantidadVentas();
  ASSERT_TRUE(Probar(*v));
  EXPECT_EQ(Etiquetas(*v), (QStringList{"OK", "OK", "Error", "OK", "OK"})) << Textos().toStdString();
  EXPECT_EQ(consultasHora, 1);
  const QStringList documentos = Documentos();
  ASSERT_EQ(documentos.size(), ventasAntes + 2) << documentos.join(" | ").toStdString();
  const QString venta = documentos[documentos.size() - 2], devolucion = documentos.back();
  EXPECT_TRUE(venta.endsWith(QStringLiteral(" 1.00"))) << venta.toStdString();
  EXPECT_TRUE(devolucion.endsWith(QStringLiteral(" 1.00"))) << devolucion.toStdString();
  EXPECT_FALSE(venta.startsWith(QStringLiteral("NC"))) << venta.toStdString();
  EXPECT_TRUE(devolucion.startsWith(QStringLiteral("NC"))) << devolucion.toStdString();
  EXPECT_TRUE(NoPermitirVentasSinStock);
  EXPECT_FALSE(CobroDePrueba);
  EXPECT_EQ(TipoOperacion, 0);
  EXPECT_TRUE(ventana->Venta->Renglones().empty());
  EXPECT_TRUE(GuardarCaptura(*v, QStringLiteral("diagnostico")));

  // A second run starts from "Sin Testear" and stores its own pair.
  ASSERT_TRUE(Probar(*v));
  EXPECT_EQ(Etiquetas(*v), (QStringList{"OK", "OK", "Error", "OK", "OK"}));
  EXPECT_EQ(CantidadVentas(), ventasAntes + 4);
}

// Each outside service down fails its own check only; the next ones still run.
TEST_F(Diagnostico, CadaServicioCaidoFallaSoloSuChequeo) {
  // A time service that answered once and is gone.
  TServidorHttpPrueba ido(certificados);
  ido.Iniciar();
  const QString horaIda = ido.Url(QStringLiteral("/"));
  ido.Detener();
  struct Caso {
    const char* nombre;
    std::function<void(TfrmDiagnostico&)> preparar;
    QStringList etiquetas;
  };
  const std::vector<Caso> casos = {
      {"el servicio de hora detenido", [&](TfrmDiagnostico&) { ServidorHoraInternet = horaIda; },
       {"Error", "OK", "Error", "OK", "OK"}},
      {"el ingreso a AFIP responde que no",
       [](TfrmDiagnostico& v) { v.Pasos.Pasos[cdAfip] = [] { return false; }; },
       {"OK", "OK", "Error", "OK", "OK"}},
      {"el ingreso a AFIP lanza",
       [](TfrmDiagnostico& v) {
         v.Pasos.Pasos[cdAfip] = []() -> bool { throw Excepcion(QStringLiteral("sin certificado")); };
       },
       {"OK", "OK", "Error", "OK", "OK"}},
      // Last: the stand-in does not come back.
      {"la nube detenida", [this](TfrmDiagnostico&) { nube->Detener(); }, {"OK", "Error", "Error", "OK", "OK"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    auto v = Abrir();
    ASSERT_TRUE(v);
    c.preparar(*v);
    const int ventasAntes = CantidadVentas();
    ASSERT_TRUE(Probar(*v));
    EXPECT_EQ(Etiquetas(*v), c.etiquetas) << Textos().toStdString();
    EXPECT_EQ(CantidadVentas(), ventasAntes + 2);
    ServidorHoraInternet = hora->Url(QStringLiteral("/"));
  }
}

TEST_F(Diagnostico, SinProductosLaFacturaFallaYLaNotaDeCreditoNoSePrueba) {
  ventana->Venta->Productos.EmptyTable();
  auto v = Abrir();
  ASSERT_TRUE(v);
  const int ventasAntes = CantidadVentas();
  ASSERT_TRUE(Probar(*v));
  EXPECT_EQ(Etiquetas(*v), (QStringList{"OK", "OK", "Error", "Error", "Sin Testear"}));
  EXPECT_EQ(CantidadVentas(), ventasAntes);
  EXPECT_FALSE(CobroDePrueba);
  EXPECT_EQ(TipoOperacion, 0);
}

// A charge whose first write fails, its retry declined, stores nothing, and leaves the stock
// setting, the test mode, the operation and the sale screen as they were.
TEST_F(Diagnostico, UnCobroQueFallaRestableceLosAjustes) {
  rendirse = true;
  for (bool noPermitir : {true, false}) {
    SCOPED_TRACE(noPermitir);
    NoPermitirVentasSinStock = noPermitir;
    auto v = Abrir();
    ASSERT_TRUE(v);
    v->Pasos.Pasos[cdFactura] = [this] {
      PruebasSQL::ArmarFalloEscritura(1);
      const bool ok = ventana->EmitirComprobanteDePrueba(false);
      PruebasSQL::DesarmarFalloEscritura();
      return ok;
    };
    const int ventasAntes = CantidadVentas();
    ASSERT_TRUE(Probar(*v));
    EXPECT_EQ(Etiquetas(*v), (QStringList{"OK", "OK", "Error", "Error", "Sin Testear"})) << Textos().toStdString();
    EXPECT_EQ(CantidadVentas(), ventasAntes);
    EXPECT_EQ(NoPermitirVentasSinStock, noPermitir);
    EXPECT_FALSE(CobroDePrueba);
    EXPECT_EQ(TipoOperacion, 0);
    EXPECT_TRUE(ventana->Venta->Renglones().empty());
  }
}

// The sale on screen is the operator's: the test does not charge it.
TEST_F(Diagnostico, UnaVentaEnCursoNoSeCobra) {
  ventana->Venta->Productos.First();
  ASSERT_NE(ventana->Mostrador->AgregarProducto(false), nullptr);
  const int ventasAntes = CantidadVentas();
  EXPECT_FALSE(ventana->EmitirComprobanteDePrueba(false));
  EXPECT_EQ(CantidadVentas(), ventasAntes);
  EXPECT_EQ(ventana->Venta->Renglones().size(), 1u);
}

// "Cancelar" while the cloud check runs: the window closes at once, the check ends unseen, no
// later check (no sale) runs, and the late calls find no window.
TEST_F(Diagnostico, CancelarDuranteElSegundoChequeoNoGuardaNingunaVenta) {
  std::mutex m;
  std::condition_variable cv;
  bool enCurso = false, soltar = false;
  auto v = Abrir();
  ASSERT_TRUE(v);
  v->Pasos.Pasos[cdMostrova] = [&] {
    std::unique_lock<std::mutex> l(m);
    enCurso = true;
    cv.notify_all();
    cv.wait(l, [&] { return soltar; });
    return true;
  };
  int facturas = 0;
  v->Pasos.Pasos[cdFactura] = [&] { return ++facturas > 0; };
  const int ventasAntes = CantidadVentas();
  v->actGrabar->trigger();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        std::lock_guard<std::mutex> l(m);
        return enCurso;
      },
      60000));
  EXPECT_EQ(v->lblResultados[cdInternet]->text(), QStringLiteral("OK"));
  QPointer<TDiagnosticoThread> hilo = v->Hilo();
  ASSERT_TRUE(hilo);
  v->actCancelar->trigger();
  EXPECT_FALSE(v->isVisible());
  EXPECT_TRUE(hilo->Detenido());
  v.reset();  // the opener frees the window
  {
    std::lock_guard<std::mutex> l(m);
    soltar = true;
  }
  cv.notify_all();
  ASSERT_TRUE(QTest::qWaitFor([&] { return hilo.isNull(); }, 60000));
  EXPECT_EQ(facturas, 0);
  EXPECT_EQ(CantidadVentas(), ventasAntes);
}

}  // namespace
