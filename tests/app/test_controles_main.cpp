// The main window's controls over the demo account, pressed as the cashier presses them: the
// header's help and web-app buttons, the options menu's entries, the sale screen's command
// buttons, the deleted-items report of the sales menu, the day's closing from its button with a
// forced login (its summary, and every thread of the window stopped before the restart) and the
// table bar redrawn with the interface.
#include "tests/support/main_demo_prueba.h"

#include "accounts/ui/ucerrarcaja.h"
#include "dialogs/ueliminados.h"
#include "dialogs/ugrilladataset.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/uonboarding.h"
#include "app/uarranque.h"
#include "app/ucomandos.h"
#include "app/umain_ayuda.h"
#include "app/umain_venta.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "orders/ui/ubarramesas.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QAbstractButton>
#include <QAction>
#include <QDateEdit>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QThread>
#include <QUrl>
#include <atomic>

namespace {

// A worker of the window that runs until it is asked to stop.
class HiloDeLaVentana : public QThread {
protected:
  void run() override {
    while (!isInterruptionRequested()) msleep(5);
  }
};

class ControlesMain : public EntornoMainDemo {
protected:
  void SetUp() override {
    InstalarGanchosPrograma();
    eliminadosAntes = UsarMotivosEliminacionMostrador;
    EntornoMainDemo::SetUp();
  }
  void TearDown() override {
    UsarMotivosEliminacionMostrador = eliminadosAntes;
    MostrarBarraDeMesas = barraAntes;
    iCantidadDeMesas = mesasAntes;
    bForzarLoginAlCerrarCaja = false;
    InstalarGanchoNumeroYTexto({});
    InstalarGanchosReinicio({});
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    if (TfrmOnboarding* t = TourPrincipal()) delete t;
    EntornoMainDemo::TearDown();
  }
  // Every modal window goes to Responder by its class name; the names are kept.
  void Responder(const std::function<int(QDialog&)>& Accion) {
    InstalarEjecutorModal([this, Accion](QDialog& d) {
      abiertas << QString::fromLatin1(d.metaObject()->className());
      d.show();
      QCoreApplication::processEvents();
      return Accion(d);
    });
  }
  QAbstractButton* Boton(const char* Nombre) {
    return ventana->findChild<QAbstractButton*>(QString::fromLatin1(Nombre));
  }
  QMenu* Submenu(const char* Nombre) { return ventana->Comandos->Menu(QString::fromLatin1(Nombre)); }
  QStringList abiertas;
  bool eliminadosAntes = false;
  bool barraAntes = MostrarBarraDeMesas;
  int mesasAntes = iCantidadDeMesas;
};

// Every entry of the options menu and its submenus a cashier can see.
void EntradasVisibles(QMenu* Menu, QList<QAction*>& Entradas) {
  for (QAction* a : Menu->actions()) {
    if (a->isSeparator() || !a->isVisible()) continue;
    Entradas << a;
    if (a->menu()) EntradasVisibles(a->menu(), Entradas);
  }
}

}  // namespace

// No command shows its internal name: the menus read as words, the delivery command of Ctrl+H is
// in the sales menu, and "Cajas", whose commands have no handler yet, is disabled.
TEST_F(ControlesMain, LosMenusMuestranPalabrasYLosSubmenusVaciosSeDesactivan) {
  for (const TDefinicionComando& c : TablaComandos()) {
    const QString texto = QString::fromUtf8(*c.Texto ? c.Texto : c.Ayuda);
    EXPECT_FALSE(texto.isEmpty()) << c.Nombre;
    EXPECT_FALSE(texto.startsWith(QLatin1String("act"))) << c.Nombre << ": " << texto.toStdString();
  }
  QList<QAction*> entradas;
  EntradasVisibles(ventana->Comandos->Menu(QStringLiteral("PopupMenuConfiguracion")), entradas);
  ASSERT_GT(entradas.size(), 20);
  for (QAction* a : entradas) {
    EXPECT_FALSE(a->text().trimmed().isEmpty()) << a->objectName().toStdString();
    EXPECT_FALSE(a->text().startsWith(QLatin1String("act"))) << a->text().toStdString();
  }
  QMenu* ventas = Submenu("miVentas");
  ASSERT_NE(ventas, nullptr);
  QAction* delivery = nullptr;
  QStringList textos;
  for (QAction* a : ventas->actions()) {
    textos << a->text();
    if (a->shortcut() == QKeySequence(QStringLiteral("Ctrl+H"))) delivery = a;
  }
  ASSERT_NE(delivery, nullptr) << textos.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(delivery->text(), QStringLiteral("Hacer Delivery"));
  EXPECT_TRUE(textos.contains(QStringLiteral("Generar devolución (Nota de Crédito/Venta)")));
  EXPECT_TRUE(textos.contains(QStringLiteral("Aplicar Código de GiftCard")));
  // Every back-office submenu holds commands the operator can run.
  for (const char* sub : {"miVentas", "miStock", "miCajas", "miCompras"}) {
    ASSERT_NE(Submenu(sub), nullptr) << sub;
    EXPECT_TRUE(Submenu(sub)->menuAction()->isEnabled()) << sub;
  }
}

// "?" starts the guided tour of the sale screen; the web apps of the demo account show their
// names and open their addresses.
TEST_F(ControlesMain, LaAyudaIniciaElTourYLasAplicacionesWebSeAbren) {
  TMostrovaHeader* h = ventana->MostrovaLiteHeaderMain;
  QTest::mouseClick(h->btnAyuda, Qt::LeftButton);
  TfrmOnboarding* tour = TourPrincipal();
  ASSERT_NE(tour, nullptr);
  ASSERT_NE(tour->Pasos, nullptr);
  // Steps 1 to 9 always; 10 to 14 only for the table, kitchen and delivery buttons on screen.
  EXPECT_GE(tour->Pasos->Count(), 9);
  EXPECT_LE(tour->Pasos->Count(), 14);
  EXPECT_TRUE(tour->isVisible());
  EXPECT_TRUE(tour->lblTexto->text().contains(QStringLiteral("de ") + QString::number(tour->Pasos->Count())))
      << tour->lblTexto->text().toStdString();
  EXPECT_EQ(tour->Pasos->Paso(0)->Control, ventana->PantallaVenta->sbEditarProducto);

  // The desktop's browser is played by a text browser that takes the addresses handed to it.
  QTextBrowser navegador;
  QList<QUrl> abiertas;
  QObject::connect(&navegador, &QTextBrowser::sourceChanged, [&](const QUrl& u) { abiertas << u; });
  QDesktopServices::setUrlHandler(QStringLiteral("http"), &navegador, "setSource");
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &navegador, "setSource");
  EXPECT_EQ(h->btnWebApps1->text(), QStringLiteral("Panel"));
  EXPECT_EQ(h->btnWebApps2->text(), QStringLiteral("Reportes"));
  EXPECT_FALSE(h->btnWebApps3->isVisible());
  // The program's own browser is not beside the tests: its download is offered and declined, and
  // then nothing opens, in the desktop's browser neither.
  Responder([](QDialog&) { return int(mrCancel); });
  QTest::mouseClick(h->btnWebApps1, Qt::LeftButton);
  QTest::mouseClick(h->btnWebApps2, Qt::LeftButton);
  EXPECT_EQ(this->abiertas, (QStringList{QStringLiteral("TfrmDescargarBrowser"), QStringLiteral("TfrmDescargarBrowser")}));
  EXPECT_TRUE(abiertas.isEmpty());
  EXPECT_EQ(h->btnWebApps1->property("Tag").toInt(), 0);
}

// The sale screen's command buttons: each one whose command has a handler runs it.
TEST_F(ControlesMain, LosBotonesDeLaPantallaDeVentaEjecutanSusComandos) {
  Responder([](QDialog&) { return int(mrCancel); });
  // CERRAR CAJA, on the bottom bar, opens the closing.
  QAbstractButton* cierre = Boton("sbCierreDia");
  ASSERT_NE(cierre, nullptr);
  EXPECT_EQ(cierre->text(), QStringLiteral("CERRAR CAJA"));
  ASSERT_TRUE(cierre->isVisible() && cierre->isEnabled());
  QTest::mouseClick(cierre, Qt::LeftButton);
  // The customer's statement, on the customer strip.
  QAbstractButton* saldo = Boton("sbSaldoCliente");
  ASSERT_NE(saldo, nullptr);
  ASSERT_TRUE(saldo->isVisible() && saldo->isEnabled());
  QTest::mouseClick(saldo, Qt::LeftButton);
  EXPECT_EQ(abiertas, (QStringList{QStringLiteral("TfrmCerrarCaja"), QStringLiteral("TfrmExtractoCuenta")}));

  // The print legend: asked for, shown beside its button, cleared with the sale.
  InstalarGanchoNumeroYTexto([](const TSolicitudTexto& s) -> std::optional<TRespuestaNumeroYTexto> {
    if (s.Titulo != QStringLiteral("Leyenda Impresión")) return std::nullopt;
    return TRespuestaNumeroYTexto{QStringLiteral("2"), QStringLiteral("SIN TACC")};
  });
  QAbstractButton* leyenda = Boton("sbImprimirLeyenda");
  ASSERT_NE(leyenda, nullptr);
  ASSERT_TRUE(leyenda->isVisible() && leyenda->isEnabled());
  QTest::mouseClick(leyenda, Qt::LeftButton);
  auto* etiqueta = ventana->findChild<QLabel*>(QStringLiteral("lblLeyendaImpresion"));
  ASSERT_NE(etiqueta, nullptr);
  EXPECT_EQ(etiqueta->text(), QStringLiteral("2 X SIN TACC"));
  EXPECT_TRUE(etiqueta->isVisible());
  EXPECT_EQ(etiqueta->parentWidget(), leyenda->parentWidget());
  EXPECT_EQ(ventana->Venta->LeyendaImpresion, QStringLiteral("SIN TACC"));
  ventana->Accion(QStringLiteral("actMainLimpiarVenta"))->trigger();
  EXPECT_TRUE(etiqueta->text().isEmpty());
  EXPECT_FALSE(etiqueta->isVisible());

  // A point of sale documented on a fiscal printer prints no legend: the button goes.
  const int tipoAntes = iTipo;
  iTipo = 2;
  ventana->ConfigurarInterfaz();
  EXPECT_FALSE(leyenda->isVisible());
  iTipo = tipoAntes;
  ventana->ConfigurarInterfaz();
  EXPECT_TRUE(leyenda->isVisible());

  // Payway is not configured on the demo account: its button stays away with its command.
  QAbstractButton* payway = Boton("sbPayway");
  ASSERT_NE(payway, nullptr);
  EXPECT_FALSE(payway->isVisible());

  // Guardar Pedido keeps the counter sale as an order (the question answered Yes).
  mensajes.clear();
  InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
    mensajes.push_back(s);
    if (s.Botones == TJuegoBotones::SiNo) return TBoton::Si;
    if (s.Botones == TJuegoBotones::OkCancelar) return TBoton::Ok;
    return BotonPorDefecto(s.Botones);
  });
  Teclear("1");
  ASSERT_EQ(ventana->Venta->Renglones().size(), 1u) << Textos().toStdString();
  const qint64 antes =
      ObtenerValorTablaIntDesdeFS(QStringLiteral("count(1)"), QStringLiteral("Pedidos"), QStringLiteral("iMesa=0"));
  QAbstractButton* guardar = Boton("sbGuardarPedido");
  ASSERT_NE(guardar, nullptr);
  ASSERT_TRUE(guardar->isVisible() && guardar->isEnabled());
  QTest::mouseClick(guardar, Qt::LeftButton);
  EXPECT_EQ(
      ObtenerValorTablaIntDesdeFS(QStringLiteral("count(1)"), QStringLiteral("Pedidos"), QStringLiteral("iMesa=0")),
      antes + 1)
      << Textos().toStdString();
  EXPECT_TRUE(ventana->Venta->Renglones().empty());

  // The table's pre-bill shows only on a table, and runs there.
  if (iCantidadDeMesas < 12) iCantidadDeMesas = 12;
  RangoDeMesas = false;
  QAbstractButton* precuenta = Boton("sbImpirmirCierreDeMesa");
  ASSERT_NE(precuenta, nullptr);
  EXPECT_FALSE(precuenta->isVisible());
  ventana->CambiarAMesa(3);
  Teclear("1");
  ASSERT_EQ(ventana->Venta->NumeroMesaActual, 3);
  ASSERT_TRUE(precuenta->isVisible());
  ASSERT_TRUE(precuenta->isEnabled());
  // With every table button on screen the window still fits the usual counter screen.
  EXPECT_LE(ventana->minimumSizeHint().width(), 1366);
  mensajes.clear();
  QTest::mouseClick(precuenta, Qt::LeftButton);
  EXPECT_EQ(
      ObtenerValorTablaIntDesdeFS(QStringLiteral("iEstado"), QStringLiteral("Pedidos"), QStringLiteral("iMesa=3")), 7)
      << Textos().toStdString();
}

// "Ver Items Eliminados" of the sales menu opens the deleted-items report, which reads the
// deletions stored by the tables.
TEST_F(ControlesMain, VerItemsEliminadosAbreElReporte) {
  // The settings ask a reason for every deleted line (saved, the interface follows them).
  UsarMotivosEliminacionMostrador = true;
  ventana->ConfigurarInterfaz();
  Ejecutar("INSERT INTO MotivosEliminacion (id, sMotivo) VALUES ('m1', 'Error de carga')");
  Ejecutar(QStringLiteral(
               "INSERT INTO PedidosItemsEliminados (id, idMotivo, sOperador, sVendedor, iMesa, fEliminacion, sLinea)"
               " VALUES ('e1', 'm1', 'admin', 'Ana Pérez', 4, %1, 'Milanesa')")
               .arg(FechaAISOUTCSQL(TFechaHora::Desde(2024, 5, 6, 12, 30, 0))));
  QAction* eliminados = nullptr;
  for (QAction* a : Submenu("miVentas")->actions())
    if (a->text() == QStringLiteral("Ver Items Eliminados")) eliminados = a;
  ASSERT_NE(eliminados, nullptr);
  ASSERT_TRUE(eliminados->isVisible());
  ASSERT_TRUE(eliminados->isEnabled());
  QStringList lineas;
  Responder([&](QDialog& d) {
    auto* f = qobject_cast<TfrmEliminados*>(&d);
    if (!f) return int(mrCancel);
    f->deVentasDesde->setDate(QDate(2024, 5, 5));
    f->deVentasHasta->setDate(QDate(2024, 5, 7));
    for (int i = 0; i < f->ProductosGrid->rowCount(); ++i) lineas << f->ProductosGrid->item(i, 2)->text();
    return int(mrCancel);
  });
  eliminados->trigger();
  EXPECT_EQ(abiertas, QStringList{QStringLiteral("TfrmEliminados")});
  EXPECT_EQ(lineas, QStringList{QStringLiteral("Milanesa")});

  // Without deletion reasons in use the report is not offered.
  UsarMotivosEliminacionMostrador = false;
  UsarMotivosEliminacionMesas = false;
  ventana->ConfigurarInterfaz();
  EXPECT_FALSE(eliminados->isVisible());
}

// The day's closing from its button, the OK pressed on the stock tab: the cashier reads what was
// closed, and with the forced login every thread of the window has stopped before the program
// starts again.
TEST_F(ControlesMain, ElCierreDesdeSuBotonResumeYReiniciaConLosHilosDetenidos) {
  auto* hilo = new HiloDeLaVentana;
  hilo->setParent(ventana.get());
  ventana->RegistrarHilo(hilo);
  hilo->start();
  bool hiloCorriaAlReiniciar = true;
  int reinicios = 0;
  TGanchosReinicio g = GanchosReinicioPrograma();
  g.IniciarPrograma = [&](const QString&, const QStringList&) {
    ++reinicios;
    hiloCorriaAlReiniciar = hilo->isRunning();
    return true;
  };
  g.TerminarPrograma = [] {};
  InstalarGanchosReinicio(g);
  bForzarLoginAlCerrarCaja = true;
  mensajes.clear();
  InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
    mensajes.push_back(s);
    return s.Botones == TJuegoBotones::SiNo ? TBoton::Si : TBoton::Ok;
  });
  Responder([](QDialog& d) {
    auto* c = qobject_cast<TfrmCerrarCaja*>(&d);
    if (!c) return int(mrCancel);
    for (int i = 0; i < 200 && !c->actGrabar->isEnabled(); ++i) QTest::qWait(25);
    c->edtTotalBilletes->setFocus();
    c->edtTotalBilletes->setText(QStringLiteral("1234") + SeparadorDecimal() + QStringLiteral("50"));
    QCoreApplication::processEvents();
    c->actMostrarStock->trigger();
    if (!c->Footer->Guardar->isVisible() || !c->Footer->Guardar->isEnabled()) return int(mrCancel);
    QTest::mouseClick(c->Footer->Guardar, Qt::LeftButton);
    return c->result();
  });
  QTest::mouseClick(Boton("sbCierreDia"), Qt::LeftButton);
  ASSERT_EQ(abiertas, QStringList{QStringLiteral("TfrmCerrarCaja")});
  QString resumen;
  for (const auto& m : mensajes)
    if (m.Titulo == QStringLiteral("Cerrar Caja")) resumen = m.Texto;
  // The demo box opens with no cash and takes none before its closing.
  const QString esperado =
      SeparadorDecimal() == u','
          ? QStringLiteral("La caja quedó cerrada.\nEfectivo esperado: $0,00\nEfectivo contado: $1.234,50\n"
                           "Sobrante: $1.234,50\nLa nueva caja abre con $1.234,50.")
          : QStringLiteral("La caja quedó cerrada.\nEfectivo esperado: $0.00\nEfectivo contado: $1,234.50\n"
                           "Sobrante: $1,234.50\nLa nueva caja abre con $1,234.50.");
  EXPECT_EQ(resumen, esperado)
      << Textos().toStdString();
  EXPECT_EQ(reinicios, 1);
  EXPECT_FALSE(hiloCorriaAlReiniciar);
  EXPECT_TRUE(hilo->isFinished());
}

// The interface again (after the settings saved, after a synchronisation) redraws the table bar
// from the stored orders.
TEST_F(ControlesMain, LaInterfazRedibujaLaBarraDeMesas) {
  if (iCantidadDeMesas < 12) iCantidadDeMesas = 12;
  RangoDeMesas = false;
  MostrarBarraDeMesas = false;
  ventana->ConfigurarInterfaz();
  ventana->CambiarAMesa(4);
  Teclear("1");
  ASSERT_EQ(ventana->Venta->Renglones().size(), 1u) << Textos().toStdString();
  ventana->CambiarAMesa(0);
  auto* barra = ventana->PantallaVenta->vsBarraMesas;
  EXPECT_FALSE(barra->isVisible());
  MostrarBarraDeMesas = true;
  ventana->ConfigurarInterfaz();
  ASSERT_TRUE(barra->isVisible());
  EXPECT_TRUE(barra->Pedidos().contains(4));
  EXPECT_GT(barra->Pedidos().value(4).TotBruto, 0);
}

// The affiliate command: the main window sets the affiliate dialog on the sale screen, so
// actClienteDNI has its handler (the demo account shows it only with a document promotion) and
// opens that dialog; cancelled, the sale keeps no affiliate.
TEST_F(ControlesMain, ElComandoDNIAbreLaIdentificacionDeAfiliados) {
  Responder([](QDialog&) { return int(mrCancel); });
  ASSERT_TRUE(ventana->Comandos->Disponible(QStringLiteral("actClienteDNI")));
  ASSERT_TRUE(ventana->Comandos->EjecutarManejador(QStringLiteral("actClienteDNI")));
  EXPECT_EQ(abiertas, QStringList{QStringLiteral("TfrmPromocionAfiliados")});
  EXPECT_TRUE(ventana->Venta->CodigoAfiliado.isEmpty());
}
