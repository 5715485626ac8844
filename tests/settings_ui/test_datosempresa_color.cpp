// The company data entered on this station over the company row of a real database, and the
// colour chooser.
#include "kit/ucolorpicker.h"
#include "settings/ui/udatosempresa_ventana.h"

#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "data/globales_fiscal.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "sync/uventanaprincipal.h"
#include "tests/support/entorno.h"

#include <QAction>
#include <QTest>

namespace {

// Checks that a station keeps company data of its own only where it differs from the company row.
// ValorPropioEstacion picks what to store, the window puts it in RazonSocial, NombreFantasia and
// CUIT, and the values in use, sRazonSocial, sNombreFantasia and sCUIT, fall back to the row where
// nothing is stored. The window tests run over real tables, loaded by CargarDatosPOSEmpresas once
// the rows are in. The colour chooser is tested apart: it takes and returns a text, which changes
// only when a swatch is clicked.
TEST(ValorPropioEstacion, SoloGuardaLoQueDifiereDeLaEmpresa) {
  // The comparison ignores case, accented letters included, and outer spaces on both sides. A
  // value that differs is stored trimmed but with its case as typed, as in "Kiosco Norte srl".
  // Blank input stores nothing, and against an empty company value whatever was typed counts as
  // different.
  const struct {
    QString ingresado, empresa, esperado;
  } casos[] = {
      {QStringLiteral("almacén DON PEPE"), QStringLiteral("Almacén Don Pepe"), QString()},
      {QStringLiteral("  Almacén Don Pepe "), QStringLiteral(" Almacén Don Pepe"), QString()},
      {QStringLiteral("  Kiosco Norte srl  "), QStringLiteral("Kiosco Sur SA"), QStringLiteral("Kiosco Norte srl")},
      {QStringLiteral("   "), QStringLiteral("Kiosco Sur SA"), QString()},
      {QStringLiteral("Kiosco Sur SA"), QString(), QStringLiteral("Kiosco Sur SA")},
      {QString(), QString(), QString()},
  };
  for (const auto& c : casos) EXPECT_EQ(ValorPropioEstacion(c.ingresado, c.empresa), c.esperado) << c.ingresado.toStdString();
}

// Stands in for the main window and counts how often it is told to set up its interface again.
class TVentanaPrincipalContadora : public TVentanaPrincipalSincro {
public:
  void ConfigurarInterfaz() override { ++Llamadas; }
  int Llamadas = 0;
};

class DatosEmpresaVentana : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    Ejecutar(QStringLiteral("CREATE TABLE Configuracion (id TEXT, idEmpresa TEXT, idPV INTEGER, idSucursal INTEGER, "
                            "InsertedOn TEXT, UpdatedOn TEXT, DeletedOn TEXT)"));
    // The ids tie the rows together: e1 is the company inserted below, and point of sale 3 of
    // branch 1 is Caja 3.
    Ejecutar(QStringLiteral("INSERT INTO Configuracion (id, idEmpresa, idPV, idSucursal) VALUES ('c1', 'e1', 3, 1)"));
    Ejecutar(QStringLiteral(
        "CREATE TABLE Registro (id TEXT, idEmpresa TEXT, code INTEGER, message TEXT, sOperadorCreacion TEXT, "
        "fCreacion TEXT, sHostname TEXT, sOS TEXT, sInstancia TEXT, idPV INTEGER, sVersion TEXT, InsertedOn TEXT, "
        "UpdatedOn TEXT, DeletedOn TEXT)"));
    Ejecutar(QStringLiteral("CREATE TABLE PuntosVenta (id TEXT, idSucursal INTEGER, idPV INTEGER, idPVCAEA INTEGER, "
                            "sDescripcion TEXT, DeletedOn TEXT)"));
    Ejecutar(QStringLiteral("INSERT INTO PuntosVenta VALUES ('p3', 1, 3, NULL, 'Caja 3', NULL)"));
    Ejecutar(QStringLiteral("CREATE TABLE Empresas (id TEXT, sRazonSocial TEXT, sCUIT TEXT, sDominio TEXT, "
                            "sDomicilio TEXT, sLocalidad TEXT, sProvincia TEXT, sPais TEXT, sCondicionIVA TEXT, "
                            "sNombreFantasia TEXT, DeletedOn TEXT)"));
    Ejecutar(QStringLiteral("INSERT INTO Empresas VALUES ('e1', 'Kiosco Sur SA', '20-12345678-9', 'kiosco', 'Calle 1', "
                            "'Rosario', 'Santa Fe', 'Argentina', 'Responsable Inscripto', 'Almacén Don Pepe', NULL)"));
    // Copies the rows into the global values, so it has to follow the inserts. The assertion after
    // it stops a test whose company data didn't load.
    CargarDatosPOSEmpresas();
    ASSERT_EQ(sNombreFantasiaEmpresa, QStringLiteral("Almacén Don Pepe"));
    // The fixture keeps its own shared pointer so that the tests can read Llamadas.
    m_ventana = std::make_shared<TVentanaPrincipalContadora>();
    InstalarVentanaPrincipalSincro(m_ventana);
  }
  void TearDown() override {
    // Taken out before the base teardown, so nothing run there can still reach this window.
    InstalarVentanaPrincipalSincro(nullptr);
    EntornoDatos::TearDown();
  }

  std::shared_ptr<TVentanaPrincipalContadora> m_ventana;
};

TEST_F(DatosEmpresaVentana, GuardarNoRepiteLaEmpresaYGuardaLoDistintoRecortado) {
  RazonSocial = QStringLiteral("Anterior SRL");
  TfrmDatosEmpresa w;
  w.show();
  EXPECT_EQ(w.edtRazonSocial->Edit->text(), QStringLiteral("Anterior SRL"));
  // The inputs show what the station has stored, not the value in use: this one is empty although
  // the company is called Almacén Don Pepe.
  EXPECT_EQ(w.edtNombreFantasia->Edit->text(), QString());
  EXPECT_TRUE(w.Footer->Eliminar->isHidden());

  // One input of each kind: a different name with spaces around it, the company's name in other
  // capitals with a trailing space, and the company's exact tax id. Only the first is worth
  // storing.
  w.edtRazonSocial->Edit->setText(QStringLiteral("  Kiosco Norte srl  "));
  w.edtNombreFantasia->Edit->setText(QStringLiteral("ALMACÉN don pepe "));
  w.edtCUIT->Edit->setText(QStringLiteral("20-12345678-9"));
  w.actGuardar->trigger();

  EXPECT_EQ(w.result(), mrOk);
  EXPECT_EQ(RazonSocial, QStringLiteral("Kiosco Norte srl"));
  EXPECT_EQ(NombreFantasia, QString());
  EXPECT_EQ(CUIT, QString());
  EXPECT_EQ(sRazonSocial, QStringLiteral("Kiosco Norte srl"));
  // With nothing stored the company's own spelling is used, not the capitals typed above.
  EXPECT_EQ(sNombreFantasia, QStringLiteral("Almacén Don Pepe"));
  // A save refreshes the main window once, and a cancel, tested below, not at all.
  EXPECT_EQ(m_ventana->Llamadas, 1);

  // With no override stored, a later change of the company row reaches the documents.
  Ejecutar(QStringLiteral("UPDATE Empresas SET sNombreFantasia = 'Almacén Don José', sCUIT = '30-11111111-2'"));
  // Reloading keeps the station's own values: the name and tax id follow the updated row, while
  // the stored RazonSocial still wins.
  CargarDatosPOSEmpresas();
  EXPECT_EQ(sNombreFantasia, QStringLiteral("Almacén Don José"));
  EXPECT_EQ(sCUIT, QStringLiteral("30-11111111-2"));
  EXPECT_EQ(sRazonSocial, QStringLiteral("Kiosco Norte srl"));
}

TEST_F(DatosEmpresaVentana, CancelarNoGuardaNada) {
  CUIT = QStringLiteral("20-99999999-1");
  TfrmDatosEmpresa w;
  w.show();
  w.edtCUIT->Edit->setText(QStringLiteral("otro"));
  w.actCancelar->trigger();
  EXPECT_EQ(w.result(), mrCancel);
  EXPECT_EQ(CUIT, QStringLiteral("20-99999999-1"));
  EXPECT_EQ(m_ventana->Llamadas, 0);
}

TEST(ColorPicker, OKSinClicDevuelveElTextoSinCambios) {
  // OK must return the text itself and not one rebuilt from the colour: #12ab9F would lose its
  // mixed case, and "rojo", which isn't a colour name Qt knows, and the empty text would be lost
  // as invalid colours.
  for (const QString& inicial : {QStringLiteral("#12ab9F"), QStringLiteral("rojo"), QString()}) {
    TfrmColorPicker w;
    w.ColorSeleccionado = inicial;
    w.show();
    EXPECT_EQ(w.Shape1->Color(), QColor(inicial));
    w.actOK->trigger();
    EXPECT_EQ(w.result(), mrOk);
    EXPECT_EQ(w.ColorSeleccionado, inicial);
  }
}

TEST(ColorPicker, ClicEnUnaMuestraTomaSuColor) {
  TfrmColorPicker w;
  w.ColorSeleccionado = QStringLiteral("#000000");
  w.show();
  QTest::mouseClick(w.Shape3, Qt::LeftButton);
  EXPECT_EQ(w.ColorSeleccionado, QStringLiteral("#E91E63"));
  // Shape1 shows the current choice, so a click on a swatch has to repaint it as well as set the
  // text.
  EXPECT_EQ(w.Shape1->Color(), QColor(0xE9, 0x1E, 0x63));

  // Every swatch, in palette order.
  const QStringList esperados = {QStringLiteral("#F44336"), QStringLiteral("#E91E63"), QStringLiteral("#9C27B0"),
                                 QStringLiteral("#3F51B5"), QStringLiteral("#2196F3"), QStringLiteral("#4CAF50"),
                                 QStringLiteral("#FFEB3B"), QStringLiteral("#FF9800"), QStringLiteral("#795548"),
                                 QStringLiteral("#9E9E9E")};
  // Must keep the order of esperados, as the loop pairs the two by index. It starts at Shape2
  // because Shape1 is the preview.
  TFiguraColor* muestras[] = {w.Shape2, w.Shape3, w.Shape4, w.Shape5, w.Shape6,
                              w.Shape7, w.Shape8, w.Shape9, w.Shape10, w.Shape11};
  for (int i = 0; i < 10; ++i) {
    QTest::mouseClick(muestras[i], Qt::LeftButton);
    EXPECT_EQ(w.ColorSeleccionado, esperados.at(i)) << i;
  }
  w.actOK->trigger();
  EXPECT_EQ(w.result(), mrOk);
  // After several clicks the last swatch counts, and OK leaves its text as it is.
  EXPECT_EQ(w.ColorSeleccionado, QStringLiteral("#9E9E9E"));
}

}  // namespace
