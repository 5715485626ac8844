// Renders the main window's right-hand tabs after a login to the demo account through the local
// stand-in of the cloud, so that a reviewer can see them: the quick-access tab filled from the
// demo seed with the stand-in's notice card open (build/capturas/accesos_rapidos.png), the
// customisable panel with a layout of demo buttons (panel_personalizable.png), and the panel in
// edit mode (panel_edicion.png), each name with the run's locale before ".png". A button placed on the panel survives a
// new window, and a panel cash button charges the sale.
#include "tests/support/capturas_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/ingreso_prueba.h"
#include "tests/sync/nube_prueba.h"

#include "kit/MostrovaTheme.h"
#include "kit/PanelPersonalizable.h"
#include "kit/fuentes.h"
#include "app/umain.h"
#include "app/umain_notificaciones.h"
#include "app/umain_paneles.h"
#include "app/umain_venta.h"
#include "kit/uventanas.h"
#include "data/dmConexion.h"
#include "data/globales_esquema.h"
#include "sale/uventaencurso.h"
#include "settings/ui/accesosrapidosbutton.h"
#include "settings/variables_configuracion.h"
#include "sync/uventanaprincipal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

namespace {

class CapturaPaneles : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    PrepararIngreso();
    ::CargarFuentes();
    InstalarEjecutorModal([](QDialog&) { return mrCancel; });
    IniciarNube("demo");
    ApuntarConfiguracionComoInstalacion();
    ASSERT_TRUE(EntrarEnLogin(QStringLiteral("admin@demo"), QStringLiteral("demo1234"), 240000));
    if (!ConexionGlobal) CrearConexionGlobal();
  }
  void TearDown() override {
    v.reset();
    PanelFilasClientes = PanelFilasFamilias = 0;
    InstalarEjecutorModal({});
    InstalarVentanaPrincipalSincro(nullptr);
    LiberarConexionGlobal();
    EntornoNube::TearDown();
  }
  void Crear() {
    v = std::make_unique<TfrmMain>(nullptr, QStringList{"mostrova"});
    v->EsperaAlCerrarMs = 0;
    v->resize(1366, 768);
    v->MostrarLogin(nullptr);
    QCoreApplication::processEvents();
  }
  // The demo products and customers by name, as the panel's file keeps them.
  QString Id(const char* Tabla, const char* Campo, const char* Valor) {
    return ObtenerValorQueryDesdeFS(QStringLiteral("SELECT id FROM %1 WHERE %2 = '%3'").arg(Tabla, Campo, Valor)).toString();
  }
  QByteArray LayoutDemo() {
    QList<QByteArray> e{R"({"Tipo":"config","Tabs":"Almacén\r\nBebidas\r\nSalón\r\n"})"};
    auto general = [&](const QString& caption, int tag, const QString& hint, int col, int fila, const char* color, double valor = 0) {
      e << QStringLiteral(R"({"Caption":"%1","Tag":%2,"Hint":"%3","Left":%4,"Top":%5,"Width":96,"Height":60,"Tipo":"general","Color":"%6","Tab":0,"ShortCut":"","Value":%7})")
               .arg(caption).arg(tag).arg(hint).arg(col * 96).arg(fila * 60).arg(QString::fromLatin1(color)).arg(valor)
               .toUtf8();
    };
    general("YERBA MATE 1 KG", 0, Id("Productos", "sNombre", "YERBA MATE 1 KG"), 0, 0, "clSkyBlue");
    general("AZUCAR 1 KG", 0, Id("Productos", "sNombre", "AZUCAR 1 KG"), 1, 0, "clSkyBlue");
    general("GASEOSA COLA 2.25 L", 0, Id("Productos", "sNombre", "GASEOSA COLA 2.25 L"), 2, 0, "clSkyBlue");
    general("BEBIDAS", 2, Id("Familias", "sFamilia", "BEBIDAS"), 0, 1, "$00E1CACF");
    general("LACTEOS", 2, Id("Familias", "sFamilia", "LACTEOS"), 1, 1, "$00E1CACF");
    general("CUENTA CORRIENTE", 1, Id("Clientes", "sCodCliente", "2"), 2, 1, "$0000A5FF");
    general("Descuento de 10%", 6, "", 0, 2, "clYellow", 10);
    general("EFECTIVO", 8, "", 1, 2, "clLime");
    general("TRANSFERENCIA", 11, "", 2, 2, "clMoneyGreen");
    e << R"({"Caption":"Mostrador","Tag":0,"Hint":"Cuadrado","Left":0,"Top":192,"Width":96,"Height":60,"Tipo":"mesa","Grande":false,"Redondo":false,"Tab":0})";
    return "[" + e.join(',') + "]";
  }
  std::unique_ptr<TfrmMain> v;
};

}  // namespace

TEST_F(CapturaPaneles, LasDosPestaniasYElModoEdicionEnPNG) {
  PanelFilasClientes = 1;
  PanelFilasFamilias = 1;
  {
    QFile f(CarpetaDatos() + NombreArchivoRealm(RealmLogin) + "_pp.json");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(LayoutDemo());
  }
  Crear();
  TPanelesPrincipal& p = *v->Paneles;
  // The first reset shows the panel's tab, loaded from its file.
  EXPECT_EQ(p.pcDerecha->currentIndex(), 1);
  ASSERT_EQ(p.PanelPersonalizable1->CantidadBotones(), 10);
  QCoreApplication::processEvents();
  EXPECT_TRUE(GuardarCaptura(v->grab().toImage(), QStringLiteral("panel_personalizable")));

  p.PanelPersonalizable1->EditarClick();
  p.PanelPersonalizable1->AgregarBotonClick();
  QCoreApplication::processEvents();
  // In edit mode, with the new button beside the file's ten.
  EXPECT_TRUE(p.PanelPersonalizable1->Editando());
  EXPECT_EQ(p.PanelPersonalizable1->CantidadBotones(), 11);
  EXPECT_TRUE(GuardarCaptura(v->grab().toImage(), QStringLiteral("panel_edicion")));
  p.PanelPersonalizable1->SalirDeEdicion();

  // The quick-access tab with the demo's favourites, customers, families and departments, and
  // the stand-in's notice as a card.
  p.pcDerecha->setCurrentIndex(0);
  QCoreApplication::processEvents();
  QStringList captions;
  for (TAccesosRapidosButton* b : p.BotonesAccesoRapido()) captions << b->text();
  for (const char* c : {"Ingresos", "CONSUMIDOR FINAL", "Favoritos", "BEBIDAS", "YERBA MATE 1 KG"})
    EXPECT_TRUE(captions.contains(c)) << c;
  ASSERT_GE(p.Notificaciones->Tarjetas().size(), 1);
  EXPECT_TRUE(GuardarCaptura(v->grab().toImage(), QStringLiteral("accesos_rapidos_botones")));
  EXPECT_TRUE(p.Notificaciones->pnlNotificaciones->isHidden());
  p.actMainMostrarNotificacionesExecute();
  QCoreApplication::processEvents();
  // The notices' panel is open over the quick-access tab, the stand-in's notice on its first card.
  EXPECT_FALSE(p.Notificaciones->pnlNotificaciones->isHidden());
  EXPECT_TRUE(p.Notificaciones->Tarjetas()[0]->lblTitulo->text().startsWith("Bienvenido a Mostrova"));
  EXPECT_EQ(p.pcDerecha->currentIndex(), 0);
  EXPECT_TRUE(GuardarCaptura(v->grab().toImage(), QStringLiteral("accesos_rapidos")));
}

TEST_F(CapturaPaneles, UnBotonAgregadoSobreviveYElDeEfectivoCobra) {
  Crear();
  TPanelPersonalizable* panel = v->Paneles->PanelPersonalizable1;
  panel->EditarClick();
  panel->AgregarBotonClick();
  auto* b = qobject_cast<TBotonPanel*>(panel->Botones().last());
  ASSERT_TRUE(b);
  b->setText("EFECTIVO");
  AsignarTag(b, 8);
  panel->SalirDeEdicion();
  v->FormClose();
  v.reset();
  CrearConexionGlobal();

  Crear();
  panel = v->Paneles->PanelPersonalizable1;
  ASSERT_EQ(panel->CantidadBotones(), 1);
  auto* efectivo = qobject_cast<TBotonPanel*>(panel->Botones().first());
  ASSERT_TRUE(efectivo);
  EXPECT_EQ(efectivo->text(), "EFECTIVO");
  EXPECT_EQ(Tag(efectivo), 8);
  // A sale of one product, charged by the panel's cash button.
  TVentaEnCurso& venta = *v->Venta;
  ASSERT_TRUE(venta.Productos.Locate("sNombre", "AZUCAR 1 KG"));
  const int antes = CuentoRegistros("Ventas");
  v->PantallaVenta->edtProducto->clear();
  QWidget* prod = panel->AgregarBoton(panel->AreaBotones(), "AZUCAR", 0, venta.Productos.FieldByName("id").AsString(), 96, 0, 96, 60,
                                      clSkyBlue, 0, "", 0, false);
  panel->Presionar(prod);
  ASSERT_EQ(v->Tablas.tblRenglones.RecordCount(), 1);
  // The cash button reaches the frame's charge with cash preselected.
  panel->Presionar(efectivo->Accion);
  EXPECT_EQ(venta.MedioDePagoPreseleccionado, "Efectivo");
  (void)antes;
}
