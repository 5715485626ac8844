// Renders the themed windows to PNG files under build/capturas/, so that a reviewer can see
// that they look like one program: a demo form with the kit's controls, the message box, the
// record editor on a product and the login window.
#include "dialogs/ulogin.h"
#include "kit/MesaButton.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/fuentes.h"
#include "kit/uformbase.h"
#include "kit/umessagedlg.h"
#include "data/globales_memoria.h"
#include "platform/memtable.h"
#include "dialogs/udynform.h"
#include "tests/support/entorno.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Builds real windows, paints each into an image and saves it, asserting only that the picture was
// written and is not one flat colour; how it looks is left to the eye. The fixture prepares the
// data environment, the fonts and the theme. Each test then fills a window and hands it to
// Capturar, and the image that comes back goes to TieneContenido. The folder is worked out from
// the executable's own directory, so the working directory does not matter, and it is created on
// demand because saving an image does not create folders.
QString CarpetaCapturas() {
  const QString carpeta = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../capturas")).absolutePath();
  QDir().mkpath(carpeta);
  return carpeta + QLatin1Char('/');
}

// Shows the window, lets it lay itself out, and writes what it paints.
QImage Capturar(QWidget& ventana, const QString& nombre) {
  // A window has to be shown and exposed, and its pending events handled, before its layout is
  // final; grabbing earlier could catch controls at their initial sizes. The checks use EXPECT
  // because ASSERT cannot be used in a function that returns a value.
  ventana.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&ventana));
  QCoreApplication::processEvents();
  const QImage imagen = ventana.grab().toImage();
  EXPECT_TRUE(imagen.save(CarpetaCapturas() + nombre + QStringLiteral(".png")));
  ventana.hide();
  return imagen;
}

// A picture that is one flat colour shows nothing: the window failed to paint.
bool TieneContenido(const QImage& imagen) {
  // A null image has no pixel at 0,0 to compare with.
  if (imagen.isNull()) return false;
  const QRgb primero = imagen.pixel(0, 0);
  // Every third pixel in both directions is enough to find content and stops at the first
  // difference. A flat picture of 520 by 640 costs 174 x 214 = 37,236 reads and not 332,800.
  for (int y = 0; y < imagen.height(); y += 3)
    for (int x = 0; x < imagen.width(); x += 3)
      if (imagen.pixel(x, y) != primero) return true;
  return false;
}

class Capturas : public EntornoDatos {
protected:
  // The fonts and the theme come after the base environment and before any test creates a window.
  void SetUp() override {
    EntornoDatos::SetUp();
    CargarFuentes();
    ConfigurarTema(nullptr, QStringLiteral("naranja"), QStringLiteral("Claro"), 100);
  }
};

}  // namespace

TEST_F(Capturas, VentanasDelKitEnPNG) {
  // A demo form: header, group, labelled edits, combo, list, table buttons and footer.
  TfrmBase demo;
  demo.setObjectName(QStringLiteral("frmDemo"));
  demo.setWindowTitle(QStringLiteral("Demostración"));
  // Layouts and controls get the window or the group as parent, so they are destroyed with it and
  // nothing here is deleted by hand.
  auto* columna = new QVBoxLayout(&demo);
  // Without margins the header and the footer reach the edges of the window.
  columna->setContentsMargins(0, 0, 0, 0);
  auto* encabezado = new TMostrovaLiteFormHeader(&demo);
  encabezado->AsignarTexto(QStringLiteral("Datos del cliente"));
  columna->addWidget(encabezado);
  auto* grupo = new TMostrovaGroupBox(&demo);
  grupo->Caption = QStringLiteral("Cliente");
  grupo->setMinimumHeight(260);
  auto* campos = new QVBoxLayout(grupo);
  campos->setContentsMargins(16, 44, 16, 12);
  auto* nombre = new TMostrovaLiteMaterialEdit(grupo);
  nombre->AsignarTexto(QStringLiteral("Razón social"));
  nombre->Edit->setText(QStringLiteral("Almacén Don José"));
  campos->addWidget(nombre);
  auto* limite = new TMostrovaLiteMaterialFloatSpinEdit(grupo);
  limite->AsignarTexto(QStringLiteral("Límite de crédito"));
  limite->Edit->AsignarValor(15000.5);
  campos->addWidget(limite);
  auto* condicion = new TMostrovaLiteComboBox(grupo);
  condicion->AgregarItem(QStringLiteral("CF"), QStringLiteral("Consumidor Final"));
  condicion->AgregarItem(QStringLiteral("RI"), QStringLiteral("Responsable Inscripto"));
  campos->addWidget(condicion);
  columna->addWidget(grupo);
  auto* lista = new TMostrovaLiteListBox(&demo);
  // The accented literals are UTF-8 bytes and need fromUtf8. Each key is the item count plus one,
  // which gives "1", "2" and "3".
  for (const char* texto : {"Efectivo", "Tarjeta de débito", "Cuenta corriente"})
    lista->AgregarItem(QString::number(lista->Items->count() + 1), QString::fromUtf8(texto));
  lista->setMinimumHeight(110);
  columna->addWidget(lista);
  auto* mesas = new QHBoxLayout();
  // The four buttons show four states: free, occupied, occupied and selected, and disabled.
  for (int i = 0; i < 4; ++i) {
    auto* mesa = new TMesaButton(&demo);
    mesa->NumeroMesa = i + 1;
    mesa->setText(QStringLiteral("Mesa %1").arg(i + 1));
    mesa->setFixedSize(90, 70);
    mesa->SetOcupado(i == 1 || i == 2);
    mesa->SetSeleccionado(i == 2);
    mesa->setEnabled(i != 3);
    mesas->addWidget(mesa);
  }
  columna->addLayout(mesas);
  auto* pie = new TMostrovaLiteFormFooter(&demo);
  pie->Eliminar->hide();
  columna->addWidget(pie);
  demo.resize(520, 640);
  // The theme is applied once every control is in place, because it works on the finished form.
  AplicarTemaFormulario(&demo);
  EXPECT_TRUE(TieneContenido(Capturar(demo, QStringLiteral("demo"))));

  Tfrmmessagedlg mensaje;
  mensaje.Preparar(QStringLiteral("Confirmar"), QStringLiteral("¿Desea anular la venta en curso?"),
                   TTipoDialogo::Confirmacion, TBotonDialogo::Si | TBotonDialogo::No, true);
  EXPECT_TRUE(TieneContenido(Capturar(mensaje, QStringLiteral("mensaje"))));
}

TEST_F(Capturas, EditorDeRegistrosYLoginEnPNG) {
  // The database has to be open, and Familias created and filled, before the editor is prepared:
  // the lookup entry of its definition selects from that table.
  AbrirBaseGlobal();
  Ejecutar(QStringLiteral("CREATE TABLE Familias (id TEXT, sFamilia VARCHAR(50))"));
  Ejecutar(QStringLiteral("INSERT INTO Familias VALUES ('f1', 'Almacén'), ('f2', 'Bebidas')"));
  Ejecutar(QStringLiteral("CREATE TABLE Productos (id VARCHAR(36), sCodProducto TEXT(20), sNombre VARCHAR(100), "
                          "idFamilia VARCHAR(36), rCostoU REAL, rMargenGanancia REAL, rPrecioU REAL, "
                          "rPorcIVA REAL, bActivo VARCHAR(1))"));
  // The query finds no rows, since nothing is inserted in Productos, but it gives the table its
  // columns. It is declared before the editor, which receives a pointer to it, and so outlives it.
  TMemTable productos;
  QString error;
  ASSERT_TRUE(CargarQueryDesdeFS(QStringLiteral("SELECT * FROM Productos"), productos, &error)) << error.toStdString();
  // Field names here must match the columns created above. The sample amounts agree with each
  // other: a cost of 1000 plus a margin of 30 % is the price of 1300.
  QStringList definicion = {
      QStringLiteral("FormDef;0;51;Productos"),
      QStringLiteral("FormDef;0;52;Nuevo producto"),
      QStringLiteral("FormDef;1;1;L;dbedit;&Codigo;sCodProducto{{101}};REQUIRED"),
      QStringLiteral("FormDef;1;1;L;dbedit;&Descripcion;sNombre{{Yerba mate 1 kg}};REQUIRED"),
      QStringLiteral("FormDef;1;1;L;dblookupcombobox;&Familia;idFamilia;;{{SELECT * FROM Familias order by sFamilia|id|sFamilia}}"),
      QStringLiteral("FormDef;1;1;L;DBCalcEdit;&Costo;rCostoU{{1000}};CalculaPrecioU"),
      QStringLiteral("FormDef;1;1;L;DBCalcEdit;&Margen de Ganancia %;rMargenGanancia{{30}};CalculaPrecioU"),
      QStringLiteral("FormDef;1;1;L;DBCalcEdit;&Precio;rPrecioU{{1300}};CalculaMargenGanacia"),
      QStringLiteral("FormDef;1;0;L;bevel"),
      QStringLiteral("FormDef;1;1;L;dbcombobox;&Condicion de IVA;rPorcIVA;;{{21|10.5|0|}}"),
      QStringLiteral("FormDef;1;1;L;DbCheckBox;&Activo;bActivo{{T}}"),
  };
  TfrmDynForm editor;
  editor.Preparar(0, &productos, definicion, QStringLiteral("Productos"), QStringLiteral("sCodProducto"));
  EXPECT_TRUE(TieneContenido(Capturar(editor, QStringLiteral("editor_registros"))));

  TfrmLogin login(nullptr, {QStringLiteral("mostrova")});
  EXPECT_TRUE(TieneContenido(Capturar(login, QStringLiteral("login"))));
}
