// The product list's "Enviar a balanza" page with the scale subsystem installed, over the demo
// catalogue: the check list from balanzas.json, the shop text line, ACTUALIZAR reaching the upload
// and the scale list window refilling the check list.
#include "scales/uBalanzas.h"
#include "scales/ui/uListBalanzas.h"
#include "scales/ui/uinstalar_balanzas.h"
#include "scales/ui/umodalbalanzas.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/variables_configuracion.h"
#include "tests/catalog_ui/lista_productos_prueba.h"
#include "tests/support/capturas_prueba.h"

#include "kit/MostrovaLite.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Opens the product list window with two scales already on disk, one on the network and one on a
// serial line, both unticked. Every test begins with Abrir(), after setting any global the window
// reads when it opens.
class PaginaBalanza : public EntornoListaProductos {
protected:
  void SetUp() override {
    // A fatal failure in the base SetUp only returns from that function. The wrapper stops this
    // one too, so nothing is installed over a half-built environment.
    ASSERT_NO_FATAL_FAILURE(EntornoListaProductos::SetUp());
    ListaBalanzas().clear();
    QDir().mkpath(CarpetaDatos());
    QFile f(ArchivoBalanzas());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"([{"id":"1","nombre":"Mostrador","modelo":"2","tipo":"1","conexion":"127.0.0.9","checked":false},)"
            R"({"id":"2","nombre":"Fiambres","modelo":"6","tipo":"0","conexion":"/dev/ttyUSB0","checked":false}])");
    // Closing flushes the text, so the complete file is there before the scale subsystem is
    // installed and the window is opened.
    f.close();
    InstalarBalanzas();
  }
  void TearDown() override {
    // The window goes first, while the shared list and the base environment it was opened on still
    // exist.
    ventana.reset();
    // A test may leave a runner that captured its own locals by reference; it is dropped here so
    // that no later dialog can call it.
    InstalarEjecutorModalBalanzas({});
    ListaBalanzas().clear();
    EntornoListaProductos::TearDown();
  }
  QStringList Lineas() const {
    QStringList r;
    for (int i = 0; i < ventana->CheckListBox1->count(); ++i) r << ventana->CheckListBox1->item(i)->text();
    return r;
  }
  // Changes the row through the item, which emits the list's change signal just as a click on the
  // box does.
  void Tildar(int Linea) { ventana->CheckListBox1->item(Linea)->setCheckState(Qt::Checked); }
};

TEST_F(PaginaBalanza, MuestraLasBalanzasDelArchivo) {
  LineaTextoBalanza = QStringLiteral("Gracias por su compra");
  ASSERT_NO_FATAL_FAILURE(Abrir());
  EXPECT_EQ(Lineas(), (QStringList{QStringLiteral("Mostrador (127.0.0.9)"), QStringLiteral("Fiambres (/dev/ttyUSB0)")}));
  EXPECT_TRUE(ventana->actActualizarBalanza->isEnabled());
  EXPECT_TRUE(ventana->btnActualizar->isEnabled());
  EXPECT_TRUE(ventana->btnBalanzasRed->isEnabled());
  EXPECT_TRUE(ventana->btnBalanzas->isEnabled());
  EXPECT_EQ(ventana->btnActualizar->text(), QStringLiteral("ACTUALIZAR"));
  // The theme colours every bar; this one keeps its blue.
  EXPECT_EQ(ventana->pgActualizarBalanza->palette().color(QPalette::Highlight), QColor(0x31, 0x84, 0xFB));
  EXPECT_EQ(ventana->edtTextoBalanza->Titulo->text(), QStringLiteral("Texto para la balanza"));
  // Brings the page's tab to the front, as the capture shows only the current one.
  ventana->pgImpresion->setCurrentWidget(ventana->tsEnviarABalanza);
  Tildar(0);
  EXPECT_TRUE(GuardarCaptura(*ventana, QStringLiteral("enviar_a_balanza")));
}

TEST_F(PaginaBalanza, ElTextoParaLaBalanzaSeGuardaAlEscribirlo) {
  LineaTextoBalanza = QStringLiteral("Antes");
  ASSERT_NO_FATAL_FAILURE(Abrir());
  EXPECT_EQ(ventana->edtTextoBalanza->Edit->text(), QStringLiteral("Antes"));
  // Without this the typed text would be added to "Antes". keyClicks then sends one key at a time,
  // and the setting must hold the full text with no button pressed.
  ventana->edtTextoBalanza->Edit->clear();
  QTest::keyClicks(ventana->edtTextoBalanza->Edit, QStringLiteral("Gracias por su compra"));
  EXPECT_EQ(LineaTextoBalanza, QStringLiteral("Gracias por su compra"));
  // Clearing the variable proves that the text read back comes from the settings file.
  LineaTextoBalanza.clear();
  TArchivoConfiguracion archivo;
  archivo.CargarConfig();
  EXPECT_EQ(LineaTextoBalanza, QStringLiteral("Gracias por su compra"));
}

TEST_F(PaginaBalanza, ActualizarLlegaAlEnvio) {
  ASSERT_NO_FATAL_FAILURE(Abrir());
  // No line ticked.
  ventana->btnActualizar->click();
  ASSERT_EQ(Textos(), QStringList{QString::fromUtf8("Seleccione una método de conexión con la balanza.")});
  // The Report Estandar is refused by name.
  mensajes.clear();
  Tildar(0);
  ventana->btnActualizar->click();
  EXPECT_EQ(Textos(), QStringList{QString::fromUtf8("Modelo NO soportado. Utilice las exportaciones de archivo TXT o "
                                                    "CSV para importarlos desde le itegra.")});
  // The model is taken from the ticked scale, whose "modelo" is "2", even though the upload is
  // then refused. The action must also be enabled again after a refusal.
  EXPECT_EQ(ventana->FModeloBalanza, 2);
  EXPECT_TRUE(ventana->actActualizarBalanza->isEnabled());
}

TEST_F(PaginaBalanza, SinSeleccionYNoLaListaQuedaSinFiltrar) {
  ASSERT_NO_FATAL_FAILURE(Abrir());
  ventana->MenuItem2Click();  // nothing ticked
  // Row count before any upload attempt, used as the reference for a list without a filter.
  const int filas = ventana->sqlqyProductos.RecordCount();
  ASSERT_GT(filas, 0);
  Tildar(1);
  responderNo = true;
  ventana->btnActualizar->click();
  EXPECT_EQ(Textos(), QStringList{QString::fromUtf8("No hay registros seleccionados ¿Seleccionar todos?")});
  EXPECT_EQ(ventana->sqlqyProductos.RecordCount(), filas);
  // With no product ticked, a filter on Seleccionado left behind would hide every row, so the
  // answer No has to end with no such filter in place.
  EXPECT_FALSE(ventana->sqlqyProductos.Filter().contains(QStringLiteral("Seleccionado")));
  EXPECT_EQ(ventana->FModeloBalanza, 6);
  // Yes to both: the Report TV on a serial line gets nothing, every row stays ticked.
  mensajes.clear();
  responderNo = false;
  ventana->btnActualizar->click();
  // The count in the second question equals the full row count because answering Yes to the first
  // one ticks every product.
  EXPECT_EQ(Textos(), (QStringList{QString::fromUtf8("No hay registros seleccionados ¿Seleccionar todos?"),
                                   QString::fromUtf8("¿Desea actualizar %1 precios en la balanza? ").arg(filas)}));
  EXPECT_EQ(ventana->sqlqyProductos.RecordCount(), filas);
  EXPECT_TRUE(ventana->actActualizarBalanza->isEnabled());
}

TEST_F(PaginaBalanza, LaListaDeBalanzasRellenaLaPagina) {
  ASSERT_NO_FATAL_FAILURE(Abrir());
  bool abierta = false;
  InstalarEjecutorModalBalanzas([&](QDialog& d) {
    auto* v = dynamic_cast<TfrmListBalanzas*>(&d);
    if (!v) return int(mrCancel);
    abierta = true;
    EXPECT_EQ(v->lbBalanzas->count(), 2);
    auto b = std::make_unique<TBalanza>();
    b->id = QStringLiteral("3");
    b->nombre = QStringLiteral("Carnes");
    b->modelo = QStringLiteral("0");
    b->tipo = QStringLiteral("1");
    b->conexion = QStringLiteral("127.0.0.8");
    // Plays an operator adding a third scale: the shared list and the file are both brought up to
    // date before the dialog ends.
    ListaBalanzas().push_back(std::move(b));
    QString error;
    EXPECT_TRUE(GuardarBalanzas(error));
    // The dialog ends with mrCancel, yet the page has to refill; the refresh does not depend on
    // the result.
    return int(mrCancel);
  });
  ventana->btnBalanzasRed->click();
  EXPECT_TRUE(abierta);
  // value(2) gives an empty string when there is no third row, so a missing refresh fails the
  // comparison and does not crash the test.
  EXPECT_EQ(Lineas().value(2), QStringLiteral("Carnes (127.0.0.8)"));
}

}  // namespace
