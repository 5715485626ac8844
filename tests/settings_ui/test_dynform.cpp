// The record editor: built from definition lines, edited, checked and handed back, on a real
// encrypted database where its lookups and the caller's rows need one.

#include "kit/MostrovaLite.h"
#include "kit/SmallControls.h"
#include "kit/ThemeButton.h"
#include "data/globales_memoria.h"
#include "settings/udatosempresa.h"
#include "dialogs/udynform.h"
#include "tests/support/entorno.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cmath>

namespace {

// --- Logic without a window ------------------------------------------------------------------

TEST(DynFormLogica, LineasDeDefinicion) {
  // Pieces are separated by ";", and text in {{ }} is taken out of the piece it follows: append
  // leaves the type and becomes PalabraModo, Producto leaves the field and becomes Defecto. Type,
  // mode word and options come back in upper case, while caption, field and default keep theirs.
  const TLineaFormDef d = LeerLineaFormDef(QStringLiteral(
      "FormDef;1;1;L;dbcombobox{{append}};&Tipo Producto;sTipoProducto{{Producto}};CalculaPrecioU;{{Producto|Servicio|}}"));
  EXPECT_EQ(d.Columna, 1);
  EXPECT_EQ(d.Fuente, 1);
  EXPECT_EQ(d.Disposicion, QStringLiteral("L"));
  EXPECT_EQ(d.Tipo, QStringLiteral("DBCOMBOBOX"));
  EXPECT_EQ(d.PalabraModo, QStringLiteral("APPEND"));
  EXPECT_EQ(d.Titulo, QStringLiteral("&Tipo Producto"));
  EXPECT_EQ(d.Campo, QStringLiteral("sTipoProducto"));
  // Defecto is optional, so a missing default can be told from an empty one; the "-" would show up
  // here if none had been read.
  EXPECT_EQ(d.Defecto.value_or(QStringLiteral("-")), QStringLiteral("Producto"));
  EXPECT_EQ(d.Opciones, QStringLiteral("CALCULAPRECIOU"));
  EXPECT_EQ(ItemsCombo(d.Items), (QStringList{QStringLiteral("Producto"), QStringLiteral("Servicio")}));
  // A piece counts only when a "|" follows it; an empty piece is an empty item.
  EXPECT_EQ(ItemsCombo(QStringLiteral("a||b")), (QStringList{QStringLiteral("a"), QString()}));
  EXPECT_TRUE(ItemsCombo(QStringLiteral("solo")).isEmpty());
  EXPECT_FALSE(LeerLineaFormDef(QStringLiteral("FormDef;1;1;L;dbedit;&Nombre;sNombre")).Defecto.has_value());
  // A word where a number belongs throws instead of counting as 0. While a form is being built
  // such an error does not reach the caller, as UnaLineaFallidaDetieneLaConstruccionSinError
  // shows.
  EXPECT_THROW(LeerLineaFormDef(QStringLiteral("FormDef;uno;1;L;dbedit;A;a")), Excepcion);
  EXPECT_THROW(LeerLineaGridDef(QStringLiteral("GridDef;a;ancho;T")), Excepcion);

  // Type and mark are accepted in lower case here, while other definitions write STRING and
  // REQUIRED.
  const TLineaTableDef t = LeerLineaTableDef(QStringLiteral("TableDef;1;sNombre;string;50;required"));
  EXPECT_EQ(t.Tipo, TTipoCampo::Texto);
  EXPECT_EQ(t.Tamano, 50);
  EXPECT_TRUE(t.Requerido);

  struct Caso {
    const char* palabra;
    bool modo0, modo1, modo2;
  };
  // Mode 0 creates, 1 edits and 2 shows. APPEND passes in mode 0 alone and EDIT in mode 1 alone,
  // so neither appears in mode 2; an empty or unknown word restricts nothing.
  for (const Caso& c : {Caso{"", true, true, true}, Caso{"APPEND", true, false, false}, Caso{"EDIT", false, true, false},
                        Caso{"OTRA", true, true, true}}) {
    EXPECT_EQ(ControlPermitidoEnModo(QLatin1String(c.palabra), 0), c.modo0) << c.palabra;
    EXPECT_EQ(ControlPermitidoEnModo(QLatin1String(c.palabra), 1), c.modo1) << c.palabra;
    EXPECT_EQ(ControlPermitidoEnModo(QLatin1String(c.palabra), 2), c.modo2) << c.palabra;
  }
}

TEST(DynFormLogica, PrecioYMargen) {
  struct CasoPrecio {
    double costo, margen, precio;
    bool rojo, aplica;
  };
  // The price is the cost times 1 + margin / 100: 80 at 50% gives 80 x 1.5 = 120. A cost or margin
  // of 0 is flagged red. A price is not applied when the cost is 0 or the result is negative: 10
  // at -150% gives 10 x -0.5 = -5, which is not red but is not applied either.
  for (const CasoPrecio& c : {CasoPrecio{100, 25, 125, false, true}, CasoPrecio{100, 0, 100, true, true},
                              CasoPrecio{0, 25, 0, true, false}, CasoPrecio{80, 50, 120, false, true},
                              CasoPrecio{10, -150, -5, false, false}}) {
    const double p = PrecioDesdeCostoYMargen(c.costo, c.margen);
    EXPECT_NEAR(p, c.precio, 1e-9) << c.costo << " " << c.margen;
    EXPECT_EQ(CostoMargenEnRojo(c.costo, c.margen), c.rojo) << c.costo << " " << c.margen;
    EXPECT_EQ(AplicarPrecioCalculado(p, c.costo), c.aplica) << c.costo << " " << c.margen;
  }
  struct CasoMargen {
    double precio, costo, costoUsado, margen;
  };
  // The margin is (price / cost - 1) x 100, so 125 on 100 gives 25 and 50 on 100 gives -50. A cost
  // of 0 cannot divide: it is replaced by the price, which gives margin 0 for 150, or by 1 when
  // the price is 0 too, which gives -100.
  for (const CasoMargen& c : {CasoMargen{0, 0, 1, -100}, CasoMargen{125, 100, 100, 25}, CasoMargen{150, 0, 150, 0},
                              CasoMargen{50, 100, 100, -50}}) {
    const TResultadoMargen r = MargenDesdePrecioYCosto(c.precio, c.costo);
    EXPECT_DOUBLE_EQ(r.Costo, c.costoUsado) << c.precio << " " << c.costo;
    EXPECT_NEAR(r.Margen, c.margen, 1e-9) << c.precio << " " << c.costo;
  }
}

TEST(DynFormLogica, NumerosConComaOPunto) {
  struct Caso {
    const char* texto;
    double valor;
  };
  // With both separators present the last one is the decimal, so "1.250,75" and "1,250.75" are
  // both 1250.75. A separator that repeats, as in "1.250.000", groups thousands, and a lone one is
  // the decimal. Empty text, words and an unfinished exponent such as "1e" read as 0 without an
  // error.
  for (const Caso& c : {Caso{"12,5", 12.5}, Caso{"12.5", 12.5}, Caso{"1.250,75", 1250.75}, Caso{"1,250.75", 1250.75},
                        Caso{"1.250.000", 1250000}, Caso{"-3,5", -3.5}, Caso{"", 0}, Caso{"abc", 0}, Caso{"1e", 0}})
    EXPECT_DOUBLE_EQ(LeerNumeroFlexible(QLatin1String(c.texto)), c.valor) << c.texto;
  // What the editor shows as an amount reads back as the same number under the locale in force.
  for (double v : {0.0, 125.0, 1250.0, 1234567.89, -99.5})
    EXPECT_DOUBLE_EQ(LeerNumeroFlexible(FormatearImporte(v)), v) << FormatearImporte(v).toStdString();
}

TEST(DynFormLogica, CondicionIVAYVerificaciones) {
  // The condition enables and requires one of two identifications and disables the other, and the
  // required one gets " (*)" after its caption. The tax id's name is an argument because the
  // window shows the one from NombreIdentificacionTributaria().
  const TReglaCondicionIVA ri = ReglaCondicionIVA(QStringLiteral("Responsable Inscripto"), QStringLiteral("CUIT"));
  EXPECT_TRUE(ri.CuitHabilitado && ri.CuitRequerido && !ri.DocumentoHabilitado && !ri.DocumentoRequerido);
  EXPECT_EQ(ri.TituloCuit, QStringLiteral("CUIT (*)"));
  EXPECT_EQ(ri.TituloDocumento, QStringLiteral("Documento"));
  // The comparison ignores letter case, and Consumidor Final follows the same rule as Eventual:
  // document required, tax id disabled.
  for (const char* c : {"Consumidor Final", "EVENTUAL", "eventual"}) {
    const TReglaCondicionIVA r = ReglaCondicionIVA(QLatin1String(c), QStringLiteral("CUIT"));
    EXPECT_TRUE(!r.CuitHabilitado && !r.CuitRequerido && r.DocumentoHabilitado && r.DocumentoRequerido) << c;
    EXPECT_EQ(r.TituloCuit, QStringLiteral("CUIT")) << c;
    EXPECT_EQ(r.TituloDocumento, QStringLiteral("Documento (*)")) << c;
  }
  using R = TResultadoVerificacion;
  // An entry holds whether the edit is required, its text and whether its validation refused it.
  // An empty optional edit passes, and so does a required one with text.
  EXPECT_EQ(VerificarEdits({{false, {}, false}, {true, QStringLiteral("x"), false}}), R::Correcto);
  EXPECT_EQ(VerificarEdits({{false, {}, true}, {true, {}, false}}), R::NoValidado);  // the first refusal wins
  EXPECT_EQ(VerificarEdits({{true, {}, false}, {false, {}, true}}), R::FaltaRequerido);
  EXPECT_EQ(MensajeVerificacion(R::FaltaRequerido),
            QStringLiteral("Existe un campo requerido que no tiene valor.\n\rVerifique los datos que estan vacios y "
                           "tienen la marca (*) y rectifique."));
}

// --- Windows ---------------------------------------------------------------------------------

class DynForm : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    // A global setting that turns on the check for repeated codes. It is set again for each test
    // because UnCodigoRepetidoSeRechaza switches it off in its last part.
    bNoRepetirCodigos = true;
    // Stands in for the message dialogs, which would wait for an operator. It records text and
    // title and returns respuesta as it is at that moment, so a test can answer two questions
    // differently by changing respuesta between them.
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes << s.Texto;
      titulos << s.Titulo;
      return respuesta;
    });
  }

  // The catalogue's new-product lines, on tables of the test database.
  void CrearTablas() {
    AbrirBaseGlobal();
    Ejecutar(QStringLiteral("CREATE TABLE Proveedores (id TEXT, sRazonSocial VARCHAR(100))"));
    Ejecutar(QStringLiteral("INSERT INTO Proveedores VALUES ('p1', 'Lácteos del Sur'), ('p2', 'Molinos Norte')"));
    Ejecutar(QStringLiteral("CREATE TABLE Familias (id TEXT, sFamilia VARCHAR(50), DeletedOn TEXT)"));
    Ejecutar(QStringLiteral("INSERT INTO Familias VALUES ('f1', 'Almacén', NULL), ('f2', 'Bebidas', NULL)"));
    // The declared types reach the form: TEXT(20) on sCodProducto is what limits its input to 20
    // characters.
    Ejecutar(QStringLiteral(
        "CREATE TABLE Productos (id VARCHAR(36), idEmpresa VARCHAR(36), sTipoProducto VARCHAR(20), "
        "sCodProducto TEXT(20), sNombre VARCHAR(100), sEAN VARCHAR(20), sEAN2 VARCHAR(20), idProveedor VARCHAR(36), "
        "idFamilia VARCHAR(36), sFamilia VARCHAR(50), rCostoU REAL, rMargenGanancia REAL, rPrecioU REAL, "
        "rTopeDescuento REAL, sPLUText VARCHAR(30), rPorcIVA REAL, rStockMinimo REAL, iDiasDeStock INTEGER, "
        "bActivo VARCHAR(1), bFavorito VARCHAR(1), DeletedOn TEXT, UpdatedOn TEXT)"));
    // The doubled quote is SQL escaping; the stored code is O'Brien-7, which the duplicate test
    // depends on. Code 8 of the second row is the other one it tries to take.
    Ejecutar(QStringLiteral("INSERT INTO Productos (id, sCodProducto, sNombre, rPrecioU, bActivo) VALUES "
                            "('a1', 'O''Brien-7', 'Yerba', 10, 'T'), ('a2', '8', 'Fideos', 5, 'T')"));
  }

  // guid and codigo are placed inside {{ }} and so become the defaults of id and sCodProducto. The
  // two lines of type label that name a field build no input but still put their default into the
  // record, which is how the key columns are filled.
  QStringList DefinicionProducto(const QString& guid, const QString& codigo) {
    return {
        QStringLiteral("FormDef;0;51;Productos"),
        QStringLiteral("FormDef;0;52;Datos del producto"),
        QStringLiteral("FormDef;0;53;"),
        QStringLiteral("FormDef;1;61;Datos"),
        QStringLiteral("FormDef;1;1;L;label;&Codigo;id{{") + guid + QStringLiteral("}}"),
        QStringLiteral("FormDef;1;1;L;label;&Codigo;idEmpresa{{e1}}"),
        QStringLiteral("FormDef;1;1;L;dbcombobox;&Tipo Producto;sTipoProducto{{Producto}};;{{Producto|Servicio|}}"),
        QStringLiteral("FormDef;1;1;L;dbedit;&Codigo;sCodProducto{{") + codigo + QStringLiteral("}};REQUIRED"),
        QStringLiteral("FormDef;1;1;L;dbedit;&Descripcion;sNombre;REQUIRED"),
        QStringLiteral("FormDef;1;1;L;dbedit;&Codigo de Barras;sEAN"),
        QStringLiteral("FormDef;1;1;L;dbedit;&Codigo de Barras 2;sEAN2"),
        QStringLiteral("FormDef;1;1;L;dblookupcombobox;&Proveedor;idProveedor;;{{SELECT * FROM Proveedores|id|sRazonSocial}};REQUIRED"),
        QStringLiteral("FormDef;1;1;L;dblookupcombobox;&Familia;idFamilia;;{{SELECT * FROM Familias order by sFamilia|id|sFamilia}};REQUIRED"),
        QStringLiteral("FormDef;1;1;L;DBCalcEdit;&Costo;rCostoU{{0}};CalculaPrecioU"),
        QStringLiteral("FormDef;1;1;L;DBCalcEdit;&Margen de Ganancia %;rMargenGanancia{{25}};CalculaPrecioU"),
        QStringLiteral("FormDef;1;1;L;DBCalcEdit;&Precio;rPrecioU{{0}};CalculaMargenGanacia"),
        QStringLiteral("FormDef;1;1;L;DBCalcEdit;&Tope de Descuento %;rTopeDescuento{{100}};"),
        QStringLiteral("FormDef;1;0;L;bevel"),
        QStringLiteral("FormDef;1;1;L;dbedit;&Texto Panel;sPLUText"),
        QStringLiteral("FormDef;1;0;L;bevel"),
        QStringLiteral("FormDef;1;1;L;dbcombobox;&Condicion de IVA;rPorcIVA;;{{21|10.5|0|}}"),
        QStringLiteral("FormDef;1;1;L;DBCalcEdit;&Stock Minimo;rStockMinimo{{0}}"),
        QStringLiteral("FormDef;1;1;L;DBCalcEdit;&Dias Stock;iDiasDeStock{{0}}"),
        QStringLiteral("FormDef;1;1;L;DbCheckBox;&Activo;bActivo{{T}}"),
        QStringLiteral("FormDef;1;1;L;Favorito;&Favorito;bFavorito{{F}}"),
    };
  }

  void CargarProductos(TMemTable& t) {
    QString error;
    // The order by id fixes a1, with code O'Brien-7, as row 0 and a2, with code 8, as row 1; the
    // MoverA calls count on it.
    ASSERT_TRUE(CargarQueryDesdeFS(QStringLiteral("SELECT * FROM Productos ORDER BY id"), t, &error)) << error.toStdString();
  }

  // Controls are named by a prefix and the field in lower case: edt for edits, lbl for captions,
  // cb for combos, dblookupcombobox for lookups. The result is null when the control was not built
  // or is no line edit, so tests also use it to check for absence.
  static QLineEdit* Edit(TfrmDynForm& f, const char* nombre) {
    return qobject_cast<QLineEdit*>(f.Control(QLatin1String(nombre)));
  }
  // Reads the form's own record rather than the input, to show what would be handed back.
  static QString Valor(TfrmDynForm& f, const char* campo) { return f.MemoryData.FieldByName(QLatin1String(campo)).AsString(); }

  QStringList mensajes;
  QStringList titulos;
  // Ok also confirms the question asked before deleting; tests that want a refusal change it
  // first.
  TBoton respuesta = TBoton::Ok;
};

TEST_F(DynForm, SeConstruyeDesdeLasLineasDelProducto) {
  CrearTablas();
  TMemTable productos;
  CargarProductos(productos);
  const QString guid = CrearGUID();
  QStringList def = DefinicionProducto(guid, QStringLiteral("9"));
  TfrmDynForm f;
  // The definition has no TableDef lines, so the new record takes its columns from productos.
  f.Preparar(0, &productos, def, QStringLiteral("Productos"), QStringLiteral("sCodProducto"));
  f.show();

  EXPECT_EQ(f.windowTitle(), QStringLiteral("Productos"));
  EXPECT_EQ(f.CaptionTitulo->Texto(), QStringLiteral("Datos del producto"));
  // Sixteen inputs: the label, bevel, caption, favourite and 51/53/61 lines build none.
  EXPECT_EQ(f.Controles().size(), 16u);
  // The hidden key columns and every default are in the new record.
  EXPECT_EQ(Valor(f, "id"), guid);
  EXPECT_EQ(Valor(f, "idEmpresa"), QStringLiteral("e1"));
  EXPECT_EQ(Valor(f, "sTipoProducto"), QStringLiteral("Producto"));
  EXPECT_EQ(Valor(f, "sCodProducto"), QStringLiteral("9"));
  EXPECT_EQ(Valor(f, "bActivo"), QStringLiteral("T"));
  EXPECT_EQ(Valor(f, "bFavorito"), QStringLiteral("F"));
  EXPECT_DOUBLE_EQ(f.MemoryData.FieldByName(QStringLiteral("rMargenGanancia")).AsFloat(), 25.0);
  // The amount is shown formatted while the record keeps the plain number checked on the line
  // above.
  EXPECT_EQ(Edit(f, "edtrmargenganancia")->text(), FormatearImporte(25));
  EXPECT_EQ(Edit(f, "edtscodproducto")->text(), QStringLiteral("9"));
  EXPECT_EQ(Edit(f, "edtscodproducto")->maxLength(), 20);
  EXPECT_FALSE(f.Modificado());  // building and showing are no edit

  auto* tipo = qobject_cast<QComboBox*>(f.Control(QStringLiteral("cbstipoproducto")));
  ASSERT_NE(tipo, nullptr);
  // The items are "Producto|Servicio|": both pieces are closed by a "|", so there are two and no
  // empty third.
  EXPECT_EQ(tipo->count(), 2);
  EXPECT_EQ(tipo->currentText(), QStringLiteral("Producto"));
  // The lookups list the query's rows; the first row's id is chosen, and the shown family name
  // goes into the record beside its id.
  auto* proveedor = qobject_cast<QComboBox*>(f.Control(QStringLiteral("dblookupcomboboxidproveedor")));
  ASSERT_NE(proveedor, nullptr);
  EXPECT_EQ(proveedor->count(), 2);
  EXPECT_EQ(Valor(f, "idProveedor"), QStringLiteral("p1"));
  EXPECT_EQ(Valor(f, "idFamilia"), QStringLiteral("f1"));
  EXPECT_EQ(Valor(f, "sFamilia"), QStringLiteral("Almacén"));
  // Choosing another row writes its id into the record at once, without waiting for Guardar.
  proveedor->setCurrentIndex(1);
  EXPECT_EQ(Valor(f, "idProveedor"), QStringLiteral("p2"));
  EXPECT_TRUE(f.swFavorito->isVisibleTo(&f));
  // The switch starts from the line's default F, so a single click stores T.
  f.swFavorito->click();
  EXPECT_EQ(Valor(f, "bFavorito"), QStringLiteral("T"));

  // Layout "L": each field on its own row, the caption right-aligned in 10..210, the input at 230.
  auto* lbl = qobject_cast<QLabel*>(f.Control(QStringLiteral("lblsnombre")));
  ASSERT_NE(lbl, nullptr);
  EXPECT_EQ(lbl->text(), QStringLiteral("&Descripcion"));  // REQUIRED in a FormDef line marks nothing
  EXPECT_EQ(lbl->geometry().left(), 10);
  EXPECT_EQ(lbl->geometry().width(), 200);
  EXPECT_TRUE(lbl->alignment() & Qt::AlignRight);
  // The "&" in the caption makes a keyboard shortcut, which moves the focus to the input only
  // through the buddy.
  EXPECT_EQ(lbl->buddy(), Edit(f, "edtsnombre"));
  EXPECT_EQ(Edit(f, "edtsnombre")->x(), 230);
  EXPECT_EQ(Edit(f, "edtsnombre")->y(), lbl->y());
  EXPECT_GT(Edit(f, "edtsean")->y(), Edit(f, "edtsnombre")->y());
  EXPECT_GT(Edit(f, "edtrpreciou")->y(), Edit(f, "edtsean")->y());
  // The product code is required although its column is not.
  bool codigoRequerido = false;
  for (const TControlDynForm& c : f.Controles())
    if (c.Control && c.Control->objectName() == QLatin1String("edtscodproducto")) codigoRequerido = c.Requerido;
  EXPECT_TRUE(codigoRequerido);
  // The supplier and favourite changes above count as edits, in contrast with the same check right
  // after building.
  EXPECT_TRUE(f.Modificado());
}

TEST_F(DynForm, UnaLineaFallidaDetieneLaConstruccionSinError) {
  // The order of the lines matters: TableDef lines create the columns that FormDef lines bind to,
  // and a GridDef line needs a grid built before it.
  QStringList def = {
      QStringLiteral("GridDef;a;80;Antes;1;"),  // before any grid: ignored
      QStringLiteral("TableDef;1;a;STRING;10;"),
      QStringLiteral("TableDef;2;b;STRING;10;"),
      QStringLiteral("TableDef;3;c;RARO;10;"),  // an unknown type adds no column
      QStringLiteral("FormDef;1;1;T;dbgrid;Lista;a"),
      QStringLiteral("GridDef;a;80;Título A;2;clRed"),
      QStringLiteral("FormDef;1;1;L;dbedit;A;a"),
      QStringLiteral("FormDef;1;1;L;dbedit;Z;zz"),  // a column the record lacks
      QStringLiteral("FormDef;1;1;L;dbedit;C;c"),
      QStringLiteral("FormDef;uno;1;L;dbedit;B;b"),
      QStringLiteral("FormDef;1;1;L;dbedit;B;b"),
  };
  TfrmDynForm f;
  // With no dataset the TableDef lines alone define the record.
  f.Preparar(0, nullptr, def, QString(), QString());
  EXPECT_NE(Edit(f, "edta"), nullptr);
  EXPECT_EQ(f.Control(QStringLiteral("edtzz")), nullptr);
  EXPECT_EQ(f.Control(QStringLiteral("edtc")), nullptr);
  // The line for b is correct and its column exists, so its absence shows that the build stopped
  // before reaching it. Preparar still returns normally and edta, built earlier, stays usable.
  EXPECT_EQ(f.Control(QStringLiteral("edtb")), nullptr);
  EXPECT_EQ(f.MemoryData.IndiceCampo(QStringLiteral("c")), -1);
  QTableView* grilla = f.findChild<QTableView*>();
  ASSERT_NE(grilla, nullptr);
  // One column, from the second GridDef line; the first came before the grid and left no trace.
  ASSERT_EQ(grilla->model()->columnCount(), 1);
  EXPECT_EQ(grilla->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Título A"));
  EXPECT_EQ(grilla->columnWidth(0), 80);
}

TEST_F(DynForm, UnCampoRequeridoVacioNoSeGuarda) {
  // The required mark comes from the end of the TableDef line. The same word at the end of the
  // FormDef line for sOtro has no such effect, so that caption stays unmarked below.
  QStringList def = {
      QStringLiteral("TableDef;1;sNombre;STRING;50;REQUIRED"),
      QStringLiteral("TableDef;2;rPrecio;CURRENCY;0;REQUIRED"),
      QStringLiteral("TableDef;3;sOtro;STRING;10;"),
      QStringLiteral("FormDef;1;0;L;label;Datos"),
      QStringLiteral("FormDef;1;1;L;dbedit;&Nombre;sNombre"),
      QStringLiteral("FormDef;1;1;L;DBCalcEdit;&Precio;rPrecio{{0}}"),
      QStringLiteral("FormDef;1;1;L;dbedit;&Otro;sOtro;REQUIRED"),
  };
  TfrmDynForm f;
  f.Preparar(0, nullptr, def, QString(), QString());
  f.show();
  EXPECT_EQ(qobject_cast<QLabel*>(f.Control(QStringLiteral("lblsnombre")))->text(), QStringLiteral("&Nombre (*)"));
  EXPECT_EQ(qobject_cast<QLabel*>(f.Control(QStringLiteral("lblrprecio")))->text(), QStringLiteral("&Precio (*)"));
  EXPECT_EQ(qobject_cast<QLabel*>(f.Control(QStringLiteral("lblsotro")))->text(), QStringLiteral("&Otro"));

  // The empty required edit refuses; the required amount input does not take part.
  Edit(f, "edtrprecio")->clear();
  f.actGrabar->trigger();
  ASSERT_EQ(mensajes.size(), 1);
  EXPECT_EQ(mensajes[0], QStringLiteral("Existe un campo requerido que no tiene valor.\n\rVerifique los datos que "
                                        "estan vacios y tienen la marca (*) y rectifique."));
  // A refused save leaves the window open with no result set, so the operator can fill in the
  // field and try again.
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.result(), 0);
  // The definition's labels turn bold after a save attempt; the captions do not.
  QLabel* datos = nullptr;
  // Found by its text, since its line names no field from which a control name could be made.
  for (QLabel* l : f.findChildren<QLabel*>())
    if (l->text() == QLatin1String("Datos")) datos = l;
  ASSERT_NE(datos, nullptr);
  EXPECT_TRUE(datos->font().bold());
  EXPECT_FALSE(f.Control(QStringLiteral("lblsnombre"))->font().bold());

  Edit(f, "edtsnombre")->setText(QStringLiteral("Queso"));
  f.actGrabar->trigger();
  // Still the one message of the first attempt: the second save raised none.
  EXPECT_EQ(mensajes.size(), 1);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.result(), mrOk);
  // Finalizar comes after the window has closed and takes its result; true means that the record
  // was accepted.
  EXPECT_TRUE(f.Finalizar(f.result()));
  EXPECT_EQ(Valor(f, "sNombre"), QStringLiteral("Queso"));
  // The emptied amount reads back as 0, and being required did not hold up the save.
  EXPECT_DOUBLE_EQ(f.MemoryData.FieldByName(QStringLiteral("rPrecio")).AsFloat(), 0.0);
}

TEST_F(DynForm, PrecioYMargenEnLaVentana) {
  // The options link the three inputs: a change in cost or margin, marked CalculaPrecioU,
  // recomputes the price, while leaving the price, marked CalculaMargenGanacia, recomputes the
  // margin.
  QStringList def = {
      QStringLiteral("TableDef;1;rCostoU;FLOAT;0;"),
      QStringLiteral("TableDef;2;rMargenGanancia;FLOAT;0;"),
      QStringLiteral("TableDef;3;rPrecioU;FLOAT;0;"),
      QStringLiteral("FormDef;1;1;L;DBCalcEdit;&Costo;rCostoU{{0}};CalculaPrecioU"),
      QStringLiteral("FormDef;1;1;L;DBCalcEdit;&Margen;rMargenGanancia{{25}};CalculaPrecioU"),
      QStringLiteral("FormDef;1;1;L;DBCalcEdit;&Precio;rPrecioU{{0}};CalculaMargenGanacia"),
  };
  auto numero = [](TfrmDynForm& f, const char* campo) { return f.MemoryData.FieldByName(QLatin1String(campo)).AsFloat(); };
  {
    TfrmDynForm f;
    f.Preparar(0, nullptr, def, QString(), QString());
    f.show();
    // Setting the text is enough to trigger the calculation: 100 with the default margin of 25
    // gives 125, written both to the price input and to the record.
    Edit(f, "edtrcostou")->setText(QStringLiteral("100"));
    EXPECT_EQ(Edit(f, "edtrpreciou")->text(), FormatearImporte(125));
    EXPECT_DOUBLE_EQ(numero(f, "rPrecioU"), 125.0);
    EXPECT_NE(Edit(f, "edtrcostou")->palette().color(QPalette::Text), QColor(Qt::red));
    // Margin 0 turns the changed input red; the price follows the cost and saving is allowed.
    Edit(f, "edtrmargenganancia")->setText(QStringLiteral("0"));
    EXPECT_EQ(Edit(f, "edtrmargenganancia")->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_DOUBLE_EQ(numero(f, "rPrecioU"), 100.0);
    // A typed price keeps its value; the margin derived from it does not recompute the price.
    Edit(f, "edtrcostou")->setText(QStringLiteral("3"));
    Edit(f, "edtrpreciou")->setText(QStringLiteral("4"));
    // setText does not emit editingFinished, so leaving the price input is imitated by emitting
    // it.
    emit Edit(f, "edtrpreciou")->editingFinished();
    // A price of 4 on a cost of 3 is a margin of 33.333...%. The input shows it formatted and the
    // record keeps it in full. If the shown value, cut to 33.33, recomputed the price, 4 would
    // turn into 3.9999.
    EXPECT_EQ(Edit(f, "edtrmargenganancia")->text(), FormatearImporte(100.0 / 3.0));
    EXPECT_NEAR(numero(f, "rMargenGanancia"), 100.0 / 3.0, 1e-9);
    EXPECT_DOUBLE_EQ(numero(f, "rPrecioU"), 4.0);
    f.actGrabar->trigger();
    EXPECT_EQ(f.result(), mrOk);
    EXPECT_TRUE(mensajes.isEmpty());
  }
  {
    // Price 0 and cost 0 on leaving the price input: the margin is computed on a cost of 1.
    TfrmDynForm f;
    f.Preparar(0, nullptr, def, QString(), QString());
    f.show();
    Edit(f, "edtrpreciou")->setText(QStringLiteral("0"));
    emit Edit(f, "edtrpreciou")->editingFinished();
    EXPECT_EQ(Edit(f, "edtrmargenganancia")->text(), FormatearImporte(-100));
    EXPECT_DOUBLE_EQ(numero(f, "rMargenGanancia"), -100.0);
    // The cost of 1 serves the division alone: (0 / 1 - 1) x 100 = -100. The record's cost stays
    // 0.
    EXPECT_DOUBLE_EQ(numero(f, "rCostoU"), 0.0);
  }
}

TEST_F(DynForm, UnCodigoRepetidoSeRechaza) {
  CrearTablas();
  TMemTable productos;
  CargarProductos(productos);
  // Row 1 is made current beforehand, so that finding it still current after the check shows that
  // the search did not move the caller's table.
  productos.MoverA(1);
  {
    // Creating with an existing code (a quote in it is just a character) is refused.
    QStringList def = DefinicionProducto(CrearGUID(), QStringLiteral("O'Brien-7"));
    def << QStringLiteral("FormDef;1;1;L;dbedit;&Nombre;sNombre");
    TfrmDynForm f;
    f.Preparar(0, &productos, def, QStringLiteral("Productos"), QStringLiteral("sCodProducto"));
    f.show();
    Edit(f, "edtsnombre")->setText(QStringLiteral("Yerba suave"));
    f.actGrabar->trigger();
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_EQ(mensajes[0], QStringLiteral("Código 'O''Brien-7' duplicado en la tabla de datos, por favor ingrese otro."));
    EXPECT_EQ(titulos[0], QStringLiteral("Información"));
    // The refusal keeps the form open, and the same form is corrected and saved below.
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(productos.RecNo(), 1);  // the caller's current record did not move
    // A code that looks like the other only in letter case or quoting is free.
    Edit(f, "edtscodproducto")->setText(QStringLiteral("o'brien-7"));
    f.actGrabar->trigger();
    EXPECT_EQ(f.result(), mrOk);
    EXPECT_TRUE(f.Finalizar(f.result()));
    // Finalizar appended the accepted record, taking the caller's table from two rows to three.
    EXPECT_EQ(productos.RecordCount(), 3);
  }
  mensajes.clear();
  {
    // Editing a record whose code equals its own is no duplicate; taking another's code is.
    productos.MoverA(0);
    QStringList def = {QStringLiteral("FormDef;1;1;L;dbedit;&Codigo;sCodProducto")};
    TfrmDynForm f;
    // Mode 1 loads the current row, here a1, which is why its code appears in the input.
    f.Preparar(1, &productos, def, QStringLiteral("Productos"), QStringLiteral("sCodProducto"));
    f.show();
    EXPECT_EQ(Edit(f, "edtscodproducto")->text(), QStringLiteral("O'Brien-7"));
    // Code 8 belongs to a2, so this edit would leave two products with the same code.
    Edit(f, "edtscodproducto")->setText(QStringLiteral("8"));
    f.actGrabar->trigger();
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(mensajes[0].startsWith(QStringLiteral("Código '8' duplicado")));
    // Going back to the record's own code is accepted, because the record being edited does not
    // count against itself.
    Edit(f, "edtscodproducto")->setText(QStringLiteral("O'Brien-7"));
    f.actGrabar->trigger();
    EXPECT_EQ(f.result(), mrOk);
  }
  // With the company setting off, codes may repeat.
  bNoRepetirCodigos = false;
  mensajes.clear();
  // Code 8 is already a2's, so with the setting on this save would be refused.
  QStringList def = DefinicionProducto(CrearGUID(), QStringLiteral("8"));
  TfrmDynForm f;
  f.Preparar(0, &productos, def, QStringLiteral("Productos"), QStringLiteral("sCodProducto"));
  f.show();
  Edit(f, "edtsnombre")->setText(QStringLiteral("Fideos largos"));
  f.actGrabar->trigger();
  EXPECT_TRUE(mensajes.isEmpty());
  EXPECT_EQ(f.result(), mrOk);
}

// Ejecutar runs modally: a zero-time timer plays the operator once the window is up, and always
// ends the run so that a fault cannot leave the test waiting.
template <class F>
bool EjecutarCon(TfrmDynForm& f, int modo, TDataSet* datos, QStringList def, F operador) {
  // The form is the timer's context, so the call is dropped if the form is destroyed first.
  // operador is captured by value because it runs later, inside the modal loop.
  QTimer::singleShot(0, &f, [&f, operador] {
    operador(f);
    if (f.isVisible()) f.done(mrCancel);
  });
  // Table and code names are empty, so these runs need no database, and the test that uses them
  // opens none.
  return f.Ejecutar(modo, datos, def, QString(), QString());
}

TEST_F(DynForm, LosModosDevuelvenElRegistroAlConjuntoDelLlamador) {
  TMemTable datos;
  datos.AddFieldDef(QStringLiteral("id"), TTipoCampo::Texto, 36);
  datos.AddFieldDef(QStringLiteral("sNombre"), TTipoCampo::Texto, 40);
  datos.AddFieldDef(QStringLiteral("sOperadorCreacion"), TTipoCampo::Texto, 40);
  datos.AddFieldDef(QStringLiteral("sOperadorModificacion"), TTipoCampo::Texto, 40);
  datos.AddFieldDef(QStringLiteral("fCreacion"), TTipoCampo::Texto, 30);
  datos.AddFieldDef(QStringLiteral("fModificacion"), TTipoCampo::Texto, 30);
  datos.CreateTable();
  datos.Open();
  // The first row carries operator and date values in the audit columns, which the popup button
  // offers when the row is edited.
  datos.AgregarFila({QStringLiteral("r1"), QStringLiteral("Uno"), QStringLiteral("ana"), QStringLiteral("ana"),
                     QStringLiteral("2024-01-02T10:00:00.000Z"), QStringLiteral("2024-01-03T10:00:00.000Z")});
  datos.AgregarFila({QStringLiteral("r2"), QStringLiteral("Dos"), {}, {}, {}, {}});
  // The default "nuevo" is meant for new records. In mode 1 the record keeps its own id, which the
  // second block checks as r1.
  const QStringList def = {QStringLiteral("FormDef;1;1;L;label;id;id{{nuevo}}"),
                           QStringLiteral("FormDef;1;1;L;dbedit;&Nombre;sNombre")};

  {  // Mode 0 appends the new record.
    TfrmDynForm f;
    // Starts with the wrong value, as the flags of the blocks below do, so that an operator
    // function that did not run makes the check fail.
    bool popup = true;
    EXPECT_TRUE(EjecutarCon(f, 0, &datos, def, [&popup](TfrmDynForm& v) {
      popup = v.btnPopup->isVisibleTo(&v);
      qobject_cast<QLineEdit*>(v.Control(QStringLiteral("edtsnombre")))->setText(QStringLiteral("Tres"));
      v.actGrabar->trigger();
    }));
    EXPECT_FALSE(popup);
    ASSERT_EQ(datos.RecordCount(), 3);
    // After the append the caller's table stands on the new record, so FieldByName reads it
    // without moving.
    EXPECT_EQ(datos.FieldByName(QStringLiteral("id")).AsString(), QStringLiteral("nuevo"));
    EXPECT_EQ(datos.FieldByName(QStringLiteral("sNombre")).AsString(), QStringLiteral("Tres"));
  }
  {  // Mode 1 edits the current record, shows it and offers its audit values.
    datos.MoverA(0);
    TfrmDynForm f;
    QString mostrado;
    bool popup = false;
    EXPECT_TRUE(EjecutarCon(f, 1, &datos, def, [&](TfrmDynForm& v) {
      popup = v.btnPopup->isVisibleTo(&v);
      auto* e = qobject_cast<QLineEdit*>(v.Control(QStringLiteral("edtsnombre")));
      mostrado = e->text();
      e->setText(QStringLiteral("Uno bis"));
      v.actGrabar->trigger();
    }));
    EXPECT_TRUE(popup);
    EXPECT_EQ(mostrado, QStringLiteral("Uno"));
    EXPECT_EQ(datos.RecordCount(), 3);
    // The edit went into the same row: the count stays at 3 and row 0 is still current.
    EXPECT_EQ(datos.RecNo(), 0);
    EXPECT_EQ(datos.FieldByName(QStringLiteral("sNombre")).AsString(), QStringLiteral("Uno bis"));
    EXPECT_EQ(datos.FieldByName(QStringLiteral("id")).AsString(), QStringLiteral("r1"));
  }
  {  // Mode 2 has no Guardar; leaving unchanged returns false and touches nothing.
    TfrmDynForm f;
    bool guardar = true;
    EXPECT_FALSE(EjecutarCon(f, 2, &datos, def, [&guardar](TfrmDynForm& v) {
      // Guardar is checked both as a button and as an action, since an enabled action could still
      // save through its shortcut with the button hidden.
      guardar = v.Footer->Guardar->isVisibleTo(&v) || v.actGrabar->isEnabled();
      v.actCancelar->trigger();
    }));
    EXPECT_FALSE(guardar);
    // Leaving an unchanged record asks nothing; the question belongs to the block below, where
    // something was typed.
    EXPECT_TRUE(mensajes.isEmpty());
    EXPECT_EQ(datos.RecordCount(), 3);
  }
  {  // Cancelling with changes asks; No keeps the window, Yes closes without saving.
    datos.MoverA(1);
    TfrmDynForm f;
    bool abierta = false;
    EXPECT_FALSE(EjecutarCon(f, 1, &datos, def, [&](TfrmDynForm& v) {
      qobject_cast<QLineEdit*>(v.Control(QStringLiteral("edtsnombre")))->setText(QStringLiteral("Cambio"));
      // The hook reads respuesta when the question comes, so the first Cancelar is answered No and
      // the second Yes within the same run.
      respuesta = TBoton::No;
      v.actCancelar->trigger();
      abierta = v.isVisible();
      respuesta = TBoton::Si;
      v.actCancelar->trigger();
    }));
    EXPECT_TRUE(abierta);
    EXPECT_EQ(mensajes, (QStringList{QStringLiteral("Hay cambios que se perderán ¿Salir sin guardar?"),
                                     QStringLiteral("Hay cambios que se perderán ¿Salir sin guardar?")}));
    // Typing changed the form's own record, so leaving without saving keeps the caller's row as it
    // was.
    EXPECT_EQ(datos.FieldByName(QStringLiteral("sNombre")).AsString(), QStringLiteral("Dos"));
  }
}

TEST_F(DynForm, ControlesSoloParaAltaOEdicion) {
  // The mode word follows the type in {{ }}. OTRA is unknown and restricts nothing, so c serves as
  // the control that is present in the three modes.
  const QStringList def = {
      QStringLiteral("TableDef;1;a;STRING;10;"), QStringLiteral("TableDef;2;b;STRING;10;"),
      QStringLiteral("TableDef;3;c;STRING;10;"), QStringLiteral("FormDef;1;1;L;dbedit{{APPEND}};Alta;a"),
      QStringLiteral("FormDef;1;1;L;DBEDIT{{EDIT}};Edicion;b"), QStringLiteral("FormDef;1;1;L;dbedit{{OTRA}};Siempre;c"),
  };
  struct Caso {
    int modo;
    bool a, b;
  };
  for (const Caso& c : {Caso{0, true, false}, Caso{1, false, true}, Caso{2, false, false}}) {
    // A fresh copy for each mode, so that the three forms start from the same lines whatever
    // Preparar does with its list.
    QStringList d = def;
    TfrmDynForm f;
    f.Preparar(c.modo, nullptr, d, QString(), QString());
    EXPECT_EQ(f.Control(QStringLiteral("edta")) != nullptr, c.a) << c.modo;
    // The caption goes together with its input; a label left without one would be an orphan on the
    // form.
    EXPECT_EQ(f.Control(QStringLiteral("lbla")) != nullptr, c.a) << c.modo;
    EXPECT_EQ(f.Control(QStringLiteral("edtb")) != nullptr, c.b) << c.modo;
    EXPECT_NE(f.Control(QStringLiteral("edtc")), nullptr) << c.modo;
  }
}

TEST_F(DynForm, EnterAvanzaYLosImportesSoloAceptanNumeros) {
  QStringList def = {
      QStringLiteral("TableDef;1;sNombre;STRING;20;"),
      QStringLiteral("TableDef;2;rImporte;FLOAT;0;"),
      QStringLiteral("TableDef;3;sFin;STRING;20;"),
      QStringLiteral("FormDef;1;1;L;dbedit;&Nombre;sNombre"),
      QStringLiteral("FormDef;1;1;L;DBCalcEdit;&Importe;rImporte"),
      QStringLiteral("FormDef;1;1;L;dbedit;&Fin;sFin"),
  };
  TfrmDynForm f;
  f.Preparar(0, nullptr, def, QString(), QString());
  f.show();
  // A widget has the focus only while its window is the active one, so without this the hasFocus
  // checks would fail.
  QApplication::setActiveWindow(&f);
  QLineEdit* nombre = Edit(f, "edtsnombre");
  QLineEdit* importe = Edit(f, "edtrimporte");
  EXPECT_TRUE(nombre->hasFocus());  // the first input takes the focus when shown
  // Return moves to the next input in the order of the lines instead of saving.
  QTest::keyClick(nombre, Qt::Key_Return);
  EXPECT_TRUE(importe->hasFocus());

  importe->clear();
  QTest::keyClick(importe, Qt::Key_Period);  // into an empty input: "0"
  EXPECT_EQ(importe->text(), QStringLiteral("0"));
  importe->clear();
  // Followed key by key: "1a2" leaves 12, the period is entered as the locale's decimal separator,
  // 5 is taken, the comma is refused as a second separator, x is refused and 7 is taken, giving
  // 12.57.
  QTest::keyClicks(importe, QStringLiteral("1a2"));
  QTest::keyClick(importe, Qt::Key_Period);
  QTest::keyClicks(importe, QStringLiteral("5,x7"));
  const QString esperado = QStringLiteral("12") + SeparadorDecimal() + QStringLiteral("57");
  EXPECT_EQ(importe->text(), esperado);
  // The record already holds the number although the input has not been left yet.
  EXPECT_DOUBLE_EQ(f.MemoryData.FieldByName(QStringLiteral("rImporte")).AsFloat(), 12.57);
  // The keypad's Enter is a different key from Return and has to advance as well.
  QTest::keyClick(importe, Qt::Key_Enter);
  EXPECT_TRUE(Edit(f, "edtsfin")->hasFocus());
}

TEST_F(DynForm, LaCondicionDeIVAEligeCUITODocumento) {
  QStringList def = {
      QStringLiteral("TableDef;1;sCondicionIVA;STRING;40;"),
      QStringLiteral("TableDef;2;sCUIT;STRING;13;"),
      QStringLiteral("TableDef;3;sDocumento;STRING;13;"),
      QStringLiteral("FormDef;1;1;L;dbcombobox;&Condicion de IVA;sCondicionIVA{{Eventual}};;{{Responsable Inscripto|Eventual|}}"),
      QStringLiteral("FormDef;1;1;L;dbedit;C.U.I.T.:;sCUIT;ValidaCUIT"),
      QStringLiteral("FormDef;1;1;L;dbedit;&Documento:;sDocumento"),
  };
  TfrmDynForm f;
  f.Preparar(0, nullptr, def, QString(), QString());
  f.show();
  auto* cb = qobject_cast<QComboBox*>(f.Control(QStringLiteral("cbscondicioniva")));
  // The default alone sets the rule in force: document enabled and required, tax id disabled,
  // before the operator touches the combo.
  EXPECT_EQ(cb->currentText(), QStringLiteral("Eventual"));
  EXPECT_FALSE(Edit(f, "edtscuit")->isEnabled());
  EXPECT_TRUE(Edit(f, "edtsdocumento")->isEnabled());
  // The rule's own caption replaces the one from the definition line, "&Documento:", including its
  // shortcut mark and colon.
  EXPECT_EQ(qobject_cast<QLabel*>(f.Control(QStringLiteral("lblsdocumento")))->text(), QStringLiteral("Documento (*)"));
  EXPECT_EQ(qobject_cast<QLabel*>(f.Control(QStringLiteral("lblscuit")))->text(), NombreIdentificacionTributaria());
  // The document is now required.
  f.actGrabar->trigger();
  ASSERT_EQ(mensajes.size(), 1);
  EXPECT_TRUE(mensajes[0].startsWith(QStringLiteral("Existe un campo requerido")));

  // Changing the condition switches both inputs and their captions at once, with the new value
  // already in the record.
  cb->setCurrentIndex(0);
  EXPECT_EQ(Valor(f, "sCondicionIVA"), QStringLiteral("Responsable Inscripto"));
  EXPECT_TRUE(Edit(f, "edtscuit")->isEnabled());
  EXPECT_FALSE(Edit(f, "edtsdocumento")->isEnabled());
  EXPECT_EQ(qobject_cast<QLabel*>(f.Control(QStringLiteral("lblsdocumento")))->text(), QStringLiteral("Documento"));
  // A number whose check digit fits: the first ten digits weighted by 5, 4, 3, 2, 7, 6, 5, 4, 3, 2
  // add up to 42, the remainder by 11 is 9, and 11 - 9 gives the final 2.
  Edit(f, "edtscuit")->setText(QStringLiteral("20-11111111-2"));
  f.actGrabar->trigger();
  // No second message, although the document is still empty: it stopped being required when the
  // condition changed.
  EXPECT_EQ(mensajes.size(), 1);
  EXPECT_EQ(f.result(), mrOk);
}

TEST_F(DynForm, EliminarMarcaElRegistroSalvoLaUltimaFamilia) {
  AbrirBaseGlobal();
  Ejecutar(QStringLiteral("CREATE TABLE Familias (id TEXT, sFamilia VARCHAR(50), DeletedOn TEXT, UpdatedOn TEXT)"));
  Ejecutar(QStringLiteral("INSERT INTO Familias VALUES ('f1', 'Almacén', NULL, NULL)"));
  // Freezes the time, so that the deletion stamps can be compared with an exact text computed
  // after the click.
  TRelojFijo reloj(QDateTime(QDate(2024, 5, 6), QTime(10, 30)));
  TMemTable familias;
  ASSERT_TRUE(CargarQueryDesdeFS(QStringLiteral("SELECT * FROM Familias"), familias));
  const QStringList def = {QStringLiteral("FormDef;1;1;L;dbedit;&Familia;sFamilia")};

  QStringList d = def;
  TfrmDynForm f;
  // The table name matters here: the rule that one family must remain applies to Familias.
  f.Preparar(1, &familias, d, QStringLiteral("Familias"), QString());
  f.BotonEliminar()->show();
  f.show();
  f.BotonEliminar()->click();
  EXPECT_EQ(mensajes, QStringList{QStringLiteral("No se puede eliminar, debe existir al menos una familia.")});
  EXPECT_TRUE(f.isVisible());

  // Added to the database alone, while the loaded table still has one row. The next click gets
  // past the last-family rule, so the count is taken from the database at that moment.
  Ejecutar(QStringLiteral("INSERT INTO Familias VALUES ('f2', 'Bebidas', NULL, NULL)"));
  mensajes.clear();
  // Declining the question leaves the form open and nothing marked, so the same form can be used
  // for the confirmed deletion.
  respuesta = TBoton::Cancelar;
  f.BotonEliminar()->click();
  EXPECT_EQ(mensajes, QStringList{QStringLiteral("¿Está seguro de que quiere eliminar?")});
  EXPECT_TRUE(f.isVisible());
  respuesta = TBoton::Ok;
  f.BotonEliminar()->click();
  // A deletion closes with the same result as a save; it is Finalizar that brings the marks into
  // the caller's table.
  EXPECT_EQ(f.result(), mrOk);
  ASSERT_TRUE(f.Finalizar(f.result()));
  const QString esperado = FechaAISOUTC(AhoraFH());
  // The row is not removed but stamped: DeletedOn and UpdatedOn get the same UTC text, and the id
  // check below shows that the row is still there.
  EXPECT_EQ(familias.FieldByName(QStringLiteral("DeletedOn")).AsString(), esperado);
  EXPECT_EQ(familias.FieldByName(QStringLiteral("UpdatedOn")).AsString(), esperado);
  EXPECT_EQ(familias.FieldByName(QStringLiteral("id")).AsString(), QStringLiteral("f1"));
}

}  // namespace
