// The run-time dialog builder: refusals of required and unreadable values (the row is left as it
// was and the window stays open), what each kind of input writes back, and the inputs built in
// the order the items were added.
#include "dialogs/udynform2.h"

#include "dialogs/ucontrolesdialogo.h"
#include "kit/SmallControls.h"
#include "kit/MostrovaLite.h"
#include "data/globales.h"
#include "platform/memtable.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Exercises the dialog and its saving routine against an in-memory table, which this function
// gives the same seven columns in each test. With the window, items are added first, Preparar then
// binds them to the table, and the save or cancel action is triggered as a user would; the outcome
// is read from the window's result and the table. The table of cases calls GrabarItemsDynForm
// directly, without a window. A refusal comes back as a message and must leave the table without a
// new row and out of edit mode.
void CrearTabla(TMemTable& t) {
  t.AddFieldDef(QStringLiteral("id"), TTipoCampo::Texto, 36);
  t.AddFieldDef(QStringLiteral("sTipo"), TTipoCampo::Texto, 50);
  t.AddFieldDef(QStringLiteral("iCantidad"), TTipoCampo::Entero);
  t.AddFieldDef(QStringLiteral("rImporte"), TTipoCampo::Flotante);
  t.AddFieldDef(QStringLiteral("sLista"), TTipoCampo::Texto, 50);
  t.AddFieldDef(QStringLiteral("bActivo"), TTipoCampo::Texto, 1);
  t.AddFieldDef(QStringLiteral("bFavorito"), TTipoCampo::Texto, 1);
  t.CreateTable();
  t.Open();
}

// The installed callback takes the place of the message window, which would otherwise wait for a
// click: it notes the text and answers Ok. It captures the fixture, so TearDown removes it before
// the fixture is destroyed.
class DynForm2 : public ::testing::Test {
protected:
  void SetUp() override {
    CrearTabla(Tabla);
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      Mensajes << s.Texto;
      return TBoton::Ok;
    });
  }
  void TearDown() override { InstalarGanchoMensaje({}); }

  TMemTable Tabla;
  QStringList Mensajes;
};

// The kit's three edit controls wrap the real line edit, and tests need that inner one to type and
// to follow the focus. Other controls, and a field without a control, give a null pointer, so
// callers must name a field of one of these kinds.
QLineEdit* EditDe(const TfrmDynForm2& f, const QString& campo) {
  QWidget* w = f.BuscarControl(campo);
  if (auto* e = qobject_cast<TMostrovaLiteMaterialEdit*>(w)) return e->Edit;
  if (auto* e = qobject_cast<TMostrovaLiteMaterialSpinEdit*>(w)) return e->Edit;
  if (auto* e = qobject_cast<TMostrovaLiteMaterialFloatSpinEdit*>(w)) return e->Edit;
  return nullptr;
}

}  // namespace

TEST_F(DynForm2, CampoRequeridoVacioRechazaYLuegoGraba) {
  TfrmDynForm2 f;
  // A constant has no input: its caption is the value that is written, so "guid-1" ends up in the
  // id column.
  f.AgregarItem(new TDynFormItem(QStringLiteral("guid-1"), QStringLiteral("id"), kDynConstante, false, false));
  f.AgregarItem(new TDynFormItem(QStringLiteral("Tipo"), QStringLiteral("sTipo"), kDynTexto, true, true));
  f.AgregarItem(new TDynFormItem(QStringLiteral("F"), QStringLiteral("bActivo"), kDynCheckBox, false, false));
  // The final 1 asks for a new record; 0, used further down, edits the current row.
  f.Preparar(QStringLiteral("Tipos de Cliente"), &Tabla, 1);
  f.show();
  EXPECT_EQ(f.windowTitle(), "Tipos de Cliente");
  EXPECT_GE(f.width(), 660);

  // The first attempt is made with sTipo still empty, to get the refusal.
  f.actGrabar->trigger();
  ASSERT_EQ(Mensajes.size(), 1);
  EXPECT_EQ(Mensajes[0], "El campo \"Tipo\" es requerido.");
  EXPECT_TRUE(f.isVisible());
  // mrNone means that the dialog has not been closed with any result.
  EXPECT_EQ(f.result(), mrNone);
  EXPECT_EQ(Tabla.RecordCount(), 0);
  // Being back in browse mode shows that no half-made row is left pending after the refusal.
  EXPECT_EQ(Tabla.State(), TEstadoDataSet::Navegando);

  // The same window is used again, since a refusal must let the user correct the value and retry.
  // The apostrophe must reach the column unchanged.
  EditDe(f, QStringLiteral("sTipo"))->setText(QStringLiteral("Mayorista O'Hara"));
  f.actGrabar->trigger();
  EXPECT_EQ(f.result(), mrOk);
  ASSERT_EQ(Tabla.RecordCount(), 1);
  Tabla.First();
  EXPECT_EQ(Tabla.FieldByName("id").AsString(), "guid-1");
  EXPECT_EQ(Tabla.FieldByName("sTipo").AsString(), "Mayorista O'Hara");
  // A hidden check box captioned "F" is never checked.
  EXPECT_EQ(Tabla.FieldByName("bActivo").AsString(), "F");
}

// What each kind writes on acceptance, and the refusals, without a window.
TEST_F(DynForm2, EscrituraPorTipo) {
  // After the caption, the column and the kind come two flags, required and visible; combos add
  // which part of the selection they write.
  const TDynFormItem decimalRequerido(QStringLiteral("Importe"), QStringLiteral("rImporte"), kDynDecimal, true, true);
  const TDynFormItem decimalLibre(QStringLiteral("Importe"), QStringLiteral("rImporte"), kDynDecimal, false, true);
  const TDynFormItem enteroRequerido(QStringLiteral("Cantidad"), QStringLiteral("iCantidad"), kDynEntero, true, true);
  const TDynFormItem comboEntero(QStringLiteral("Cantidad"), QStringLiteral("iCantidad"), kDynCombo, false, true, kDynComboEntero);
  const TDynFormItem comboTexto(QStringLiteral("Lista"), QStringLiteral("sLista"), kDynCombo, false, true, kDynComboTexto);
  const TDynFormItem comboClave(QStringLiteral("Lista"), QStringLiteral("sLista"), kDynCombo, false, true, kDynComboClave);
  const TDynFormItem favorito(QStringLiteral("F"), QStringLiteral("bFavorito"), kDynFavorito, false, true);

  TValorDynForm cero;
  cero.Texto = QStringLiteral("0");
  // Text and key differ, "3" and "k3", so the result shows which of the two each kind of combo
  // writes.
  TValorDynForm seleccion;
  seleccion.Seleccionado = true;
  seleccion.TextoSeleccionado = QStringLiteral("3");
  seleccion.ClaveSeleccionada = QStringLiteral("k3");
  TValorDynForm noEntero = seleccion;
  noEntero.TextoSeleccionado = QStringLiteral("Lista A");
  TValorDynForm conComa;
  conComa.Texto = QStringLiteral("12,5");
  TValorDynForm conPunto;
  conPunto.Texto = QStringLiteral("12.5");
  TValorDynForm marcado;
  marcado.Marcado = true;

  // A required number counts 0 as missing, while an optional one stores it. A combo without a
  // selection leaves the column null. With a comma as separator "12,5" is stored as 12.5, but
  // "12.5" is refused and not read as some other number.
  const struct {
    const char* caso;
    const TDynFormItem* item;
    TValorDynForm valor;
    QChar separador;
    QString mensaje;     // empty: accepted
    const char* campo;
    QString esperado;    // "<null>" for a column left empty
  } casos[] = {
      {"decimal requerido en 0", &decimalRequerido, cero, '.', "El campo \"Importe\" es requerido.", "rImporte", "<null>"},
      {"decimal libre en 0", &decimalLibre, cero, '.', "", "rImporte", "0"},
      {"entero requerido en 0", &enteroRequerido, TValorDynForm{}, '.', "El campo \"Cantidad\" es requerido.", "iCantidad", "<null>"},
      {"combo sin seleccion", &comboTexto, TValorDynForm{}, '.', "", "sLista", "<null>"},
      {"combo entero", &comboEntero, seleccion, '.', "", "iCantidad", "3"},
      {"combo texto", &comboTexto, seleccion, '.', "", "sLista", "3"},
      {"combo clave", &comboClave, seleccion, '.', "", "sLista", "k3"},
      {"combo entero no numerico", &comboEntero, noEntero, '.',
       "El valor \"Lista A\" del campo \"Cantidad\" no es un número entero.", "iCantidad", "<null>"},
      {"decimal con coma y separador coma", &decimalLibre, conComa, ',', "", "rImporte", "12.5"},
      {"decimal con punto y separador coma", &decimalLibre, conPunto, ',',
       "Error al convertir el valor numérico en el campo \"Importe\". Por favor, use \",\" como separador decimal "
       "según su configuración regional.",
       "rImporte", "<null>"},
      {"favorito", &favorito, marcado, '.', "", "bFavorito", "T"},
  };
  for (const auto& c : casos) {
    // Each case gets a fresh table, so the row count tells whether this case alone was accepted:
    // one row, or none after a refusal.
    TMemTable t;
    CrearTabla(t);
    // An empty return text means that the values were written; otherwise it is the message for the
    // user.
    const QString mensaje = GrabarItemsDynForm({c.item}, {c.valor}, t, 1, c.separador);
    EXPECT_EQ(mensaje, c.mensaje) << c.caso;
    // Accepted or refused, the table must end in browse mode.
    EXPECT_EQ(t.State(), TEstadoDataSet::Navegando) << c.caso;
    EXPECT_EQ(t.RecordCount(), c.mensaje.isEmpty() ? 1 : 0) << c.caso;
    // A refused case has no row to read, so its expected value is not compared.
    if (t.RecordCount() == 1) {
      t.First();
      const TCampo campo = t.FieldByName(QLatin1String(c.campo));
      EXPECT_EQ(campo.IsNull() ? QStringLiteral("<null>") : campo.AsString(), c.esperado) << c.caso;
    }
  }
}

TEST_F(DynForm2, EdicionMuestraYDevuelveCuatroDecimales) {
  // The row to edit is posted first and stays the current one, which is the row the window opens.
  Tabla.Append();
  Tabla.FieldByName("id").SetAsString(QStringLiteral("x"));
  Tabla.FieldByName("sTipo").SetAsString(QStringLiteral("Minorista"));
  Tabla.FieldByName("rImporte").SetAsFloat(1234.5678);
  Tabla.FieldByName("iCantidad").SetAsInteger(7);
  Tabla.FieldByName("bActivo").SetAsString(QStringLiteral("T"));
  Tabla.Post();

  TfrmDynForm2 f;
  f.AgregarItem(new TDynFormItem(QStringLiteral("Tipo"), QStringLiteral("sTipo"), kDynTexto, true, true));
  f.AgregarItem(new TDynFormItem(QStringLiteral("Importe"), QStringLiteral("rImporte"), kDynDecimal, true, true));
  f.AgregarItem(new TDynFormItem(QStringLiteral("Cantidad"), QStringLiteral("iCantidad"), kDynEntero, false, true));
  f.AgregarItem(new TDynFormItem(QStringLiteral("Activo"), QStringLiteral("bActivo"), kDynCheckBox, false, true));
  f.Preparar(QStringLiteral("Editar"), &Tabla, 0);
  f.show();
  EXPECT_EQ(EditDe(f, "sTipo")->text(), "Minorista");
  // All four decimals must be shown, since saving writes back what the edit holds. The separator
  // is taken from SeparadorDecimal(), so the test does not depend on the regional settings.
  EXPECT_EQ(EditDe(f, "rImporte")->text(), QStringLiteral("1234") + SeparadorDecimal() + QStringLiteral("5678"));
  EXPECT_EQ(EditDe(f, "iCantidad")->text(), "7");
  EXPECT_TRUE(qobject_cast<TCheckBoxTema*>(f.BuscarControl("bActivo"))->isChecked());

  // Only the check box is changed; the other values have to survive the trip through their edits.
  qobject_cast<TCheckBoxTema*>(f.BuscarControl("bActivo"))->setChecked(false);
  f.actGrabar->trigger();
  ASSERT_EQ(f.result(), mrOk);
  // Editing must change the existing row and not add a second one.
  EXPECT_EQ(Tabla.RecordCount(), 1);
  EXPECT_DOUBLE_EQ(Tabla.FieldByName("rImporte").AsFloat(), 1234.5678);
  EXPECT_EQ(Tabla.FieldByName("iCantidad").AsInteger(), 7);
  EXPECT_EQ(Tabla.FieldByName("bActivo").AsString(), "F");
}

TEST_F(DynForm2, AltaEmpiezaVaciaYRespetaElOrden) {
  // This row is current when the window opens for a new record, and none of its values may appear
  // there.
  Tabla.Append();
  Tabla.FieldByName("sTipo").SetAsString(QStringLiteral("No debe verse"));
  Tabla.FieldByName("sLista").SetAsString(QStringLiteral("Tampoco"));
  Tabla.Post();

  TfrmDynForm2 f;
  f.AgregarItem(new TDynFormItem(QStringLiteral("A"), QStringLiteral("sTipo"), kDynTexto, false, true));
  f.AgregarItem(new TDynFormItem(QStringLiteral("B"), QStringLiteral("sLista"), kDynTexto, false, true));
  f.AgregarItem(new TDynFormItem(QStringLiteral("C"), QStringLiteral("iCantidad"), kDynEntero, false, true));
  // For this kind the caption gives the starting state: "T" makes the switch start checked.
  f.AgregarItem(new TDynFormItem(QStringLiteral("T"), QStringLiteral("bFavorito"), kDynFavorito, false, true));
  f.Preparar(QStringLiteral("Nuevo"), &Tabla, 1);
  f.show();
  // The positions compared below are only meaningful once the window has been laid out.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));

  EXPECT_TRUE(EditDe(f, "sTipo")->text().isEmpty());
  EXPECT_TRUE(EditDe(f, "sLista")->text().isEmpty());
  QWidget* a = f.BuscarControl("sTipo");
  QWidget* b = f.BuscarControl("sLista");
  QWidget* c = f.BuscarControl("iCantidad");
  EXPECT_LT(a->y(), b->y());
  EXPECT_LT(b->y(), c->y());
  // Tab goes from A to B to C.
  auto siguiente = [&f](QWidget* w) {
    // Qt's focus chain also holds widgets that Tab skips, so the walk passes over those that take
    // no Tab focus, are hidden or are disabled. The chain is circular: starting from a usable
    // edit, the loop ends there at the latest.
    do w = w->nextInFocusChain();
    while (!((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&f) && w->isEnabled()));
    return w;
  };
  // The inner line edits are compared because they hold the focus, not the controls that wrap
  // them.
  EXPECT_EQ(siguiente(EditDe(f, "sTipo")), EditDe(f, "sLista"));
  EXPECT_EQ(siguiente(EditDe(f, "sLista")), EditDe(f, "iCantidad"));
  EXPECT_TRUE(f.swFavorito->isVisible());
  EXPECT_TRUE(f.swFavorito->isChecked());

  // Cancelling must leave the table with just the row posted at the start.
  f.actCancelar->trigger();
  EXPECT_EQ(f.result(), mrCancel);
  EXPECT_EQ(Tabla.RecordCount(), 1);
}
