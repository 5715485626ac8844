// The header's help button (the guided tour of the sale screen and the two table-row buttons it
// points at), logging out of the session and the password change, on the demo account's main
// window; the tour's step list also over plain widgets, without a main window.
#include "tests/support/capturas_prueba.h"
#include "tests/support/main_demo_prueba.h"
#include "tests/support/textos_gtest.h"

#include "app/uarranque.h"
#include "app/ucomandos.h"
#include "app/umain_ayuda.h"
#include "app/umain_sesion.h"
#include "app/ureloj_principal.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_cifrado.h"
#include "data/globales_utilidades.h"
#include "kit/MostrovaHeader.h"
#include "kit/ThemeButton.h"
#include "kit/uonboarding.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/variables_configuracion.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <map>

namespace {

// The tour's controls by name, as plain widgets of one parent; the names in Ocultos hidden.
struct TControlesTour {
  explicit TControlesTour(const QStringList& Ocultos, const QStringList& Ausentes = {}) {
    padre.resize(800, 600);
    for (const char* n : {"sbEditarProducto", "sbAgregarProducto", "sbCambiarCliente", "lblClienteRazonSocial",
                          "edtProducto", "btnMainGrabar", "pnlSincro", "sbMesa", "sbImpirmirComanda", "sbHacerDelivery",
                          "sbListDelivery", "sbListPedidos"}) {
      const QString nombre = QString::fromLatin1(n);
      if (Ausentes.contains(nombre)) continue;
      auto* w = new QWidget(&padre);
      w->setObjectName(nombre);
      w->setGeometry(10 * int(controles.size()), 20, 40, 20);
      if (Ocultos.contains(nombre)) w->hide();
      controles[nombre] = w;
    }
  }
  std::function<QWidget*(const QString&)> Buscar() {
    return [this](const QString& n) { return padre.findChild<QWidget*>(n); };
  }
  QWidget padre;
  std::map<QString, QWidget*> controles;
};

const QStringList kOpcionales = {QStringLiteral("sbMesa"), QStringLiteral("sbImpirmirComanda"),
                                 QStringLiteral("sbHacerDelivery"), QStringLiteral("sbListDelivery"),
                                 QStringLiteral("sbListPedidos")};

QStringList NombresDeControles(const TOnboardingList& Lista) {
  QStringList nombres;
  for (int i = 0; i < Lista.Count(); ++i)
    nombres << (Lista.Paso(i)->Control ? Lista.Paso(i)->Control->objectName() : QStringLiteral("-"));
  return nombres;
}

}  // namespace

// The first nine steps are listed whatever their control's state; the five optional buttons only
// while shown, each alone; steps are plain (no alignment, no data, no second text).
TEST(TourPrincipal, LosPasosFijosSiempreYLosOpcionalesSoloVisibles) {
  const QStringList fijos = {"sbEditarProducto",      "sbAgregarProducto", "sbCambiarCliente",
                             "lblClienteRazonSocial", "edtProducto",       "edtProducto",
                             "edtProducto",           "btnMainGrabar",     "pnlSincro"};
  struct Caso {
    const char* Nombre;
    QStringList Ocultos;
    QStringList Ausentes;
    QStringList Esperados;
  };
  const Caso casos[] = {
      {"sin mesas ni delivery", kOpcionales, {}, fijos},
      {"todos los botones", {}, {}, fijos + kOpcionales},
      {"solo la comanda",
       {"sbMesa", "sbHacerDelivery", "sbListDelivery", "sbListPedidos"},
       {},
       fijos + QStringList{"sbImpirmirComanda"}},
      {"un opcional que no existe",
       {},
       {"sbHacerDelivery"},
       fijos + QStringList{"sbMesa", "sbImpirmirComanda", "sbListDelivery", "sbListPedidos"}},
      // A hidden or missing fixed control keeps its place: the tour passes over it when shown.
      {"cliente oculto", {"sbCambiarCliente"}, {}, fijos + kOpcionales},
      {"sin boton cobrar", kOpcionales, {"btnMainGrabar"}, fijos.mid(0, 7) + QStringList{"-", "pnlSincro"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TControlesTour controles(c.Ocultos, c.Ausentes);
    TOnboardingList lista;
    AgregarPasosTourPrincipal(lista, controles.Buscar());
    EXPECT_EQ(NombresDeControles(lista), c.Esperados);
    for (int i = 0; i < lista.Count(); ++i) {
      const TOnboardingStep* p = lista.Paso(i);
      EXPECT_FALSE(p->AlinearDerecha || p->MostrarArriba || p->Dato || !p->Texto2.isEmpty()) << i;
    }
  }
}

// The texts as the operator reads them, quotes and accents included.
TEST(TourPrincipal, LosTextosDeLosPasos) {
  const QList<TPasoTourPrincipal>& pasos = PasosTourPrincipal();
  ASSERT_EQ(pasos.size(), 14);
  EXPECT_EQ(pasos[5].Texto, QString::fromUtf8("Tip 1: Escriba la cantidad, un asterisco y el codigo del producto: "
                                              "\"5*100\" y luego la tecla \"Enter\", esto agrega 5 unidades del "
                                              "producto código 100."));
  EXPECT_EQ(pasos[6].Texto, QString::fromUtf8("Tip 2: Escriba el signo pesos, un monto, un asterisco y el codigo del "
                                              "producto: \"$1000*100\" y luego la tecla \"Enter\", esto agrega $1000 "
                                              "en unidades del producto código 100."));
  EXPECT_EQ(pasos[9].Texto,
            QString::fromUtf8("El botón de las mesas sirve para abrir la ventana que muestra las mesas vacías y "
                              "ocupadas. Las pintadas de verde están disponibles y las pintadas de rojo ocupadas, "
                              "además indican cuanto es el total a pagar por esa mesa."));
  EXPECT_EQ(pasos[13].Texto, QString::fromUtf8("Este botón con icono de lista sirve para visualizar los Pedidos "
                                               "realizados desde la aplicación web de Ventas."));
  for (int i = 0; i < pasos.size(); ++i) EXPECT_EQ(pasos[i].SoloVisible, i >= 9) << i;
}

// The tour window passes over the hidden customer button to the customer caption, counted among
// all the steps.
TEST(TourPrincipal, LaVentanaSaltaElPasoOculto) {
  TControlesTour controles({QStringLiteral("sbCambiarCliente")});
  controles.padre.show();
  auto* tour = new TfrmOnboarding(&controles.padre);
  tour->Pasos = new TOnboardingList;
  tour->PropietarioDeLista = true;
  AgregarPasosTourPrincipal(*tour->Pasos, controles.Buscar());
  ASSERT_EQ(tour->Pasos->Count(), 14);
  tour->PasoActual = 1;
  tour->btnSiguienteClick();
  EXPECT_EQ(tour->PasoActual, 3);
  EXPECT_EQ(tour->lblTexto->text(),
            QString::fromUtf8("Aquí se muestra el cliente que esta seleccionado actualmente.\n4 de 14"));
  delete tour;
}

namespace {

class SesionMain : public EntornoMainDemo {
protected:
  void SetUp() override {
    InstalarGanchosPrograma();
    EntornoMainDemo::SetUp();
    if (HasFatalFailure()) return;
    comandaAntes = UsarImpresoraPOSComanda;
    mostrarComandasAntes = MostrarImprimirComandas;
    mesasAntes = iCantidadDeMesas;
    // The pauses of the commands are recorded, never waited.
    ventana->Comandos->Esperar = [this](int ms) { esperas << ms; };
  }
  void TearDown() override {
    UsarImpresoraPOSComanda = comandaAntes;
    MostrarImprimirComandas = mostrarComandasAntes;
    iCantidadDeMesas = mesasAntes;
    PedirCodigoDeSupervisorAlSalir = false;
    RecordarLogin = false;
    InstalarGanchoTexto({});
    InstalarGanchosReinicio({});
    if (TfrmOnboarding* t = TourPrincipal()) delete t;
    EntornoMainDemo::TearDown();
  }
  QWidget* Control(const char* Nombre) { return ventana->findChild<QWidget*>(QString::fromLatin1(Nombre)); }

  // The restart: its reason, and the new instance it would start (none is started); ending the
  // program closes the window, as the end of the message loop does.
  void GrabarReinicios() {
    TGanchosReinicio g = GanchosReinicioPrograma();
    g.IniciarPrograma = [this](const QString&, const QStringList&) {
      ++instancias;
      return true;
    };
    g.TerminarPrograma = [this] { cerrada = ventana->close(); };
    InstalarGanchosReinicio(g);
    auto previo = ventana->Comandos->Reiniciar;
    ventana->Comandos->Reiniciar = [this, previo](const QString& Motivo) {
      motivos << Motivo;
      previo(Motivo);
    };
  }
  // The "lastpass" of every section of config.json that holds it.
  static QStringList ClavesRecordadas() {
    QFile f(ArchivoConfiguracionPrincipal());
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("(sin config.json)")};
    const QJsonObject raiz = QJsonDocument::fromJson(f.readAll()).object();
    QStringList claves;
    for (auto s = raiz.begin(); s != raiz.end(); ++s)
      if (s.value().toObject().contains(QStringLiteral("lastpass")))
        claves << s.value().toObject().value(QStringLiteral("lastpass")).toString();
    return claves;
  }
  // The login remembered on this computer, written to config.json as the login window leaves it.
  void RecordarClave() {
    RecordarLogin = true;
    lastpass = EncriptarTexto(QStringLiteral("demo1234"));
    TArchivoConfiguracion c;
    ASSERT_TRUE(c.GuardarConfig());
    ASSERT_FALSE(ClavesRecordadas().isEmpty());
    for (const QString& k : ClavesRecordadas()) ASSERT_FALSE(k.isEmpty());
  }
  static int FilasLogout() {
    return ObtenerValorQueryDesdeFS(
               QStringLiteral("SELECT count(*) FROM Registro WHERE code = 1 AND message = 'Logout'"))
        .toInt();
  }

  QList<int> esperas;
  QStringList motivos;
  int instancias = 0;
  bool cerrada = false;
  bool comandaAntes = false, mostrarComandasAntes = false;
  int mesasAntes = 0;
};

}  // namespace

// "?" on the header opens the tour on its first step; with every optional button of the table
// row on screen it has the fourteen steps, the two new ones pointing at their buttons. The
// picture of the first step over the sale screen is tour.png.
TEST_F(SesionMain, LaAyudaRecorreLaPantallaDeVenta) {
  UsarImpresoraPOSComanda = true;
  MostrarImprimirComandas = true;
  if (iCantidadDeMesas < 12) iCantidadDeMesas = 12;
  ventana->ConfigurarInterfaz();
  ventana->resize(1366, 768);
  ventana->show();
  QCoreApplication::processEvents();
  for (const QString& n : kOpcionales) {
    QWidget* w = ventana->findChild<QWidget*>(n);
    ASSERT_NE(w, nullptr) << n.toStdString();
    ASSERT_TRUE(w->isVisible()) << n.toStdString();
  }
  QTest::mouseClick(ventana->MostrovaLiteHeaderMain->btnAyuda, Qt::LeftButton);
  TfrmOnboarding* tour = TourPrincipal();
  ASSERT_NE(tour, nullptr);
  ASSERT_EQ(tour->Pasos->Count(), 14);
  EXPECT_TRUE(tour->isVisible());
  EXPECT_EQ(tour->PasoActual, 0);
  EXPECT_EQ(tour->lblTexto->text(), PasosTourPrincipal()[0].Texto + QStringLiteral("\n1 de 14"));
  EXPECT_EQ(tour->Pasos->Paso(7)->Control, Control("btnMainGrabar"));
  EXPECT_EQ(tour->Pasos->Paso(10)->Control, Control("sbImpirmirComanda"));
  EXPECT_EQ(tour->Pasos->Paso(11)->Control, Control("sbHacerDelivery"));

  // The sale screen with the bubble over it, where the operator sees it.
  QImage imagen = ventana->grab().toImage();
  {
    QPainter p(&imagen);
    p.drawPixmap(tour->pos() - ventana->mapToGlobal(QPoint(0, 0)), tour->grab());
  }
  EXPECT_TRUE(GuardarCaptura(imagen, QStringLiteral("tour")));

  // The window resized, the bubble follows its control.
  tour->move(0, 0);
  ventana->resize(1200, 700);
  QCoreApplication::processEvents();
  QWidget* primero = tour->Pasos->Paso(0)->Control;
  const QRect pantalla = primero->screen() ? primero->screen()->geometry() : QRect();
  EXPECT_EQ(tour->pos(), TfrmOnboarding::Ubicar(QRect(primero->mapToGlobal(QPoint(0, 0)), primero->size()),
                                                tour->size(), pantalla, false, false)
                             .Posicion);

  // A second press starts the tour again, in place of the first.
  QPointer<TfrmOnboarding> anterior(tour);
  QTest::mouseClick(ventana->MostrovaLiteHeaderMain->btnAyuda, Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(anterior.isNull());
  EXPECT_NE(TourPrincipal(), nullptr);
}

// The kitchen-order reprint shows only with the kitchen printer and its setting, as the interface
// decides; the delivery order's button follows its command; each runs its command.
TEST_F(SesionMain, LosBotonesDeComandaYDeliverySiguenSusReglas) {
  QWidget* comanda = Control("sbImpirmirComanda");
  auto* delivery = qobject_cast<QAbstractButton*>(Control("sbHacerDelivery"));
  ASSERT_NE(comanda, nullptr);
  ASSERT_NE(delivery, nullptr);
  // Beside the other buttons of the table row.
  EXPECT_EQ(comanda->parentWidget(), Control("sbListPedidos")->parentWidget());
  EXPECT_EQ(delivery->parentWidget(), Control("sbListPedidos")->parentWidget());
  struct Caso {
    bool Impresora, Mostrar, Visible;
  };
  for (const Caso c : {Caso{false, true, false}, Caso{true, false, false}, Caso{true, true, true}}) {
    UsarImpresoraPOSComanda = c.Impresora;
    MostrarImprimirComandas = c.Mostrar;
    ventana->ConfigurarInterfaz();
    EXPECT_EQ(!comanda->isHidden(), c.Visible) << c.Impresora << c.Mostrar;
  }
  QAction* hacer = ventana->Accion(QStringLiteral("actMainHacerDelivery"));
  hacer->setVisible(false);
  EXPECT_TRUE(delivery->isHidden());
  hacer->setVisible(true);
  EXPECT_FALSE(delivery->isHidden());
  int corridas = 0;
  ventana->Comandos->InstalarManejador(QStringLiteral("actMainHacerDelivery"), [&] { ++corridas; });
  ventana->Comandos->RefrescarDisponibilidad();
  ASSERT_TRUE(delivery->isEnabled());
  delivery->click();
  EXPECT_EQ(corridas, 1);
}

// "Cerrar Sesión" answered OK: the remembered password is gone from config.json, the logout is
// recorded, and the program starts again once, for "Cerrar Sesion", after its pause.
TEST_F(SesionMain, CerrarSesionOlvidaLaClaveYReinicia) {
  RecordarClave();
  GrabarReinicios();
  const int logouts = FilasLogout();
  mensajes.clear();
  InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
    mensajes.push_back(s);
    return s.Botones == TJuegoBotones::OkCancelar ? TBoton::Ok : BotonPorDefecto(s.Botones);
  });
  QAction* cerrar = ventana->Accion(QStringLiteral("actConfigCerrarSesion"));
  ASSERT_TRUE(cerrar->isEnabled());
  cerrar->trigger();
  ASSERT_FALSE(mensajes.empty());
  EXPECT_EQ(mensajes.front().Texto, QString::fromUtf8("¿Está seguro de salir de su sesión?"));
  EXPECT_EQ(mensajes.front().Botones, TJuegoBotones::OkCancelar);
  EXPECT_FALSE(RecordarLogin);
  EXPECT_FALSE(ClavesRecordadas().isEmpty());
  for (const QString& k : ClavesRecordadas()) EXPECT_TRUE(k.isEmpty()) << k.toStdString();
  EXPECT_EQ(FilasLogout(), logouts + 1);
  EXPECT_EQ(esperas, QList<int>{1000});
  EXPECT_EQ(motivos, QStringList{QStringLiteral("Cerrar Sesion")});
  EXPECT_EQ(instancias, 1);
  // The old instance ends without asking again whether to leave.
  EXPECT_TRUE(cerrada);
  EXPECT_EQ(mensajes.size(), 1u) << Textos().toStdString();
}

// Cancel on the question, or the supervisor's code cancelled or wrong: nothing is saved, recorded
// or restarted.
TEST_F(SesionMain, CerrarSesionSinConfirmarOSinSupervisorNoHaceNada) {
  if (!ExisteTablaCampo(QStringLiteral("Operadores"), QStringLiteral("iCodigoSupervisor")))
    Ejecutar("ALTER TABLE Operadores ADD COLUMN iCodigoSupervisor INTEGER");
  Ejecutar("UPDATE Operadores SET iCodigoSupervisor = NULL");
  Ejecutar(
      "INSERT INTO Operadores (id, sOperador, iCodigoSupervisor) VALUES "
      "('00000000-0000-0000-0000-0000000000e1', 'jefe', 4321)");
  RecordarClave();
  const QStringList recordadas = ClavesRecordadas();
  GrabarReinicios();
  const int logouts = FilasLogout();
  struct Caso {
    const char* Nombre;
    TBoton Respuesta;
    bool Supervisor;
    std::optional<QString> Codigo;
    int PedidosDeCodigo;
    const char* Mensaje;
  };
  const Caso casos[] = {
      {"cancelada", TBoton::Cancelar, true, QStringLiteral("4321"), 0, ""},
      {"codigo cancelado", TBoton::Ok, true, std::nullopt, 1, ""},
      {"codigo equivocado", TBoton::Ok, true, QStringLiteral("1111"), 1,
       "El código de supervisor ingresado no es válido."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    PedirCodigoDeSupervisorAlSalir = c.Supervisor;
    mensajes.clear();
    InstalarGanchoMensaje([this, &c](const TSolicitudMensaje& s) {
      mensajes.push_back(s);
      return s.Botones == TJuegoBotones::OkCancelar ? c.Respuesta : BotonPorDefecto(s.Botones);
    });
    std::vector<TSolicitudTexto> pedidos;
    InstalarGanchoTexto([&](const TSolicitudTexto& s) {
      pedidos.push_back(s);
      return c.Codigo;
    });
    ventana->Accion(QStringLiteral("actConfigCerrarSesion"))->trigger();
    ASSERT_EQ(int(pedidos.size()), c.PedidosDeCodigo);
    if (!pedidos.empty()) {
      EXPECT_EQ(pedidos[0].Texto, QString::fromUtf8(kPedidoCodigoSupervisorSalir));
      EXPECT_TRUE(pedidos[0].Oculto);
    }
    if (*c.Mensaje) {
      ASSERT_GE(mensajes.size(), 2u);
      EXPECT_EQ(mensajes.back().Texto, QString::fromUtf8(c.Mensaje));
      EXPECT_EQ(mensajes.back().Titulo, QStringLiteral("Error"));
    }
    EXPECT_TRUE(RecordarLogin);
    EXPECT_EQ(ClavesRecordadas(), recordadas);
    EXPECT_EQ(FilasLogout(), logouts);
    EXPECT_TRUE(esperas.isEmpty());
    EXPECT_TRUE(motivos.isEmpty());
  }
  // The right code lets the session go.
  PedirCodigoDeSupervisorAlSalir = true;
  InstalarGanchoMensaje([](const TSolicitudMensaje& s) {
    return s.Botones == TJuegoBotones::OkCancelar ? TBoton::Ok : BotonPorDefecto(s.Botones);
  });
  InstalarGanchoTexto([](const TSolicitudTexto&) { return std::optional<QString>(QStringLiteral("4321")); });
  ventana->Accion(QStringLiteral("actConfigCerrarSesion"))->trigger();
  EXPECT_EQ(motivos, QStringList{QStringLiteral("Cerrar Sesion")});
  Ejecutar("DELETE FROM Operadores WHERE sOperador = 'jefe'");
}

// The password change accepted runs one synchronisation against the stand-in; with the manual
// synchronisation checked, or cancelled, none.
TEST_F(SesionMain, ElCambioDeClaveSincroniza) {
  struct Caso {
    const char* Nombre;
    int Resultado;
    bool Manual;
    int Corridas;
  };
  QAction* manual = ventana->Accion(QStringLiteral("actSincronizacionManual"));
  const bool manualAntes = manual->isChecked();
  for (const Caso& c : {Caso{"cancelado", int(mrCancel), false, 0}, Caso{"manual", int(mrOk), true, 0},
                        Caso{"aceptado", int(mrOk), false, 1}}) {
    SCOPED_TRACE(c.Nombre);
    manual->setChecked(c.Manual);
    QStringList abiertas;
    InstalarEjecutorModal([&](QDialog& d) {
      abiertas << QString::fromLatin1(d.metaObject()->className());
      return c.Resultado;
    });
    const int antes = ventana->Reloj->CorridasIniciadas();
    ventana->Accion(QStringLiteral("actConfigCambiarPass"))->trigger();
    EXPECT_EQ(abiertas, QStringList{QStringLiteral("TfrmChangePass")});
    EXPECT_EQ(ventana->Reloj->CorridasIniciadas() - antes, c.Corridas);
    if (c.Corridas == 0) continue;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !ventana->Reloj->SincronizacionEnCurso() && ventana->Reloj->UltimoResultadoSincro().has_value(); },
        240000));
    EXPECT_EQ(ventana->Reloj->UltimoResultadoSincro(), std::optional<bool>(true));
  }
  manual->setChecked(manualAntes);
}
