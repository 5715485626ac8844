// The promotion editor over the demo account's database, with the cloud's stand-in as the cloud:
// every type saved with its columns, in the cloud and in the file; the defaults of a new
// promotion; the payment media, the bonus and the branch read back on reopening; a second save
// of a reopened promotion that changes nothing; the checks, the deletion, a refused write, the
// searches and the summary the window shows.
#include "tests/catalog_ui/main_catalogo_prueba.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/catalogo_demo_prueba.h"
#include "tests/support/textos_gtest.h"

#include "catalog/ui/uNuevaPromocion.h"
#include "catalog/ui/umodalcatalogo.h"
#include "catalog/upromociones_filas.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "sale/promotions/umotorpromociones.h"
#include "settings/udatosempresa.h"
#include "sync/unube.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QUrl>
#include <functional>
#include <map>

namespace {

// Decodes literals holding accents, such as "Nueva Promoción". Plain ASCII text goes through
// QLatin1String or QStringLiteral instead.
QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// The instant every editor test runs at. Noon differs from the 00:00 a new promotion starts at, so
// a start time copied from the clock would show up as a failure.
const QDateTime kAhora(QDate(2026, 3, 10), QTime(12, 0));

// The columns the editor writes (the optional ones are in the demo's table).
const char* const kColumnas[] = {"idEmpresa",
                                 "sDescripcion",
                                 "sLeyendaTicket",
                                 "iTipo",
                                 "fVigenciaDesde",
                                 "fVigenciaHasta",
                                 "bActivo",
                                 "bLunes",
                                 "bMartes",
                                 "bMiercoles",
                                 "bJueves",
                                 "bViernes",
                                 "bSabado",
                                 "bDomingo",
                                 "Cond1iTipoRef",
                                 "Cond1idRef",
                                 "Cond1rCantidad",
                                 "Cond1rCantidadHasta",
                                 "Cond1rMonto",
                                 "Cond1rMontoHasta",
                                 "Cond2iTipoRef",
                                 "Cond2idRef",
                                 "Cond2rCantidad",
                                 "Bonif1iTipoRef",
                                 "Bonif1idRef",
                                 "Bonif1rCantidad",
                                 "Bonif1rPorcentaje",
                                 "Bonif1rMonto",
                                 "sPromocion",
                                 "iListaDePrecios",
                                 "bAplicaSobreElPrecio",
                                 "idSucursal",
                                 "sMediosPago",
                                 "DeletedOn"};

using TFila = std::map<QString, QVariant>;

// Runs the real editor without a blocking modal loop. Abrir stores the test's action, the executor
// installed in SetUp shows the window and runs that action on it, and the helpers then read the
// stored row back. Anything that must survive from one Abrir to the next has to come from the
// database, since each call builds a new window.
class NuevaPromocionVentana : public EntornoCatalogoDemo {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    // A fatal failure inside the helper returns from the helper alone, so the macro is what stops
    // SetUp from going on with a database that did not open.
    ASSERT_NO_FATAL_FAILURE(
        AbrirDemoConMensajes({"Promociones", "Clientes", "Productos", "Familias", "TiposCliente", "TiposCondPago"}));
    // The editor's default start date and the deletion stamp are compared with kAhora, so the
    // clock has to be fixed before a window is created.
    EstablecerReloj([] { return kAhora; });
    // Yes/No answered Yes (No while responderNo holds), OK/Cancel answered OK.
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      // Recorded before it is answered, so mensajes holds the dialogs in the order they were asked
      // and the tests can index it.
      mensajes.push_back(s);
      if (s.Botones == TJuegoBotones::SiNo) return responderNo ? TBoton::No : TBoton::Si;
      if (s.Botones == TJuegoBotones::OkCancelar) return TBoton::Ok;
      return BotonPorDefecto(s.Botones);
    });
    // The order has to match both the tuple's declaration and the std::tie in TearDown. All three
    // are int, so swapping two would still compile and would restore the wrong globals.
    guardados = {VersionParametros, idSucursal, iCantidadListasDePrecios};
    VersionParametros = 1;  // no role permissions: every command allowed
    // With branch 1 the branch list has two entries, "Todas" and "1".
    idSucursal = 1;
    // Three price lists give the combo four entries: "Todas" at index 0 and the lists at 1 to 3,
    // so the index is also the number stored.
    iCantidadListasDePrecios = 3;
    // Stands in for running the dialog modally. Any dialog other than the promotion editor is
    // answered as cancelled, so an unexpected one cannot hang the test.
    InstalarEjecutorModalCatalogo([this](QDialog& d) {
      auto* v = qobject_cast<TfrmNuevaPromocion*>(&d);
      if (!v) return int(mrCancel);
      // The window has to be on screen before the action runs, because afterwards its visibility
      // is what tells whether the action closed it.
      v->show();
      QCoreApplication::processEvents();
      if (actuar) actuar(*v);
      // A window still visible was not closed by the action, as when a check failed or the
      // question was answered No, and it returns mrNone. Otherwise the result its own commands
      // left is used.
      const int r = v->isVisible() ? int(mrNone) : v->result();
      v->hide();
      return r;
    });
  }
  void TearDown() override {
    // The executor's lambda captures this fixture, so it is removed before the fixture goes away.
    InstalarEjecutorModalCatalogo({});
    RestablecerReloj();
    // Writes the three saved globals back in the order SetUp stored them, so the next test does
    // not inherit this one's branch or list count.
    std::tie(VersionParametros, idSucursal, iCantidadListasDePrecios) = guardados;
    EntornoNube::TearDown();
  }

  // Opens the editor on that promotion (empty: a new one), acts on it, and says whether it saved.
  bool Abrir(const QString& Id, std::function<void(TfrmNuevaPromocion&)> Actuar) {
    // Kept in the fixture because the executor, not this method, calls it once AbrirPromocion
    // shows the window. The action may capture the test's locals by reference, as it runs before
    // Abrir returns.
    actuar = std::move(Actuar);
    TfrmNuevaPromocion v;
    // Set before opening, so the flag and the id agree: an empty id means a new promotion and any
    // other id a stored one.
    v.bNuevo = Id.isEmpty();
    return v.AbrirPromocion(Id);
  }
  // Saves with the description and legend given.
  static void Guardar(TfrmNuevaPromocion& v, const QString& Nombre) {
    // Fills both required texts, so the save gets past the missing-data check. Whether it was
    // stored is not reported here: the caller learns it from what Abrir returns.
    v.edtDescripcion->setText(Nombre);
    v.edtLeyendaTicket->setText(Nombre);
    v.actGrabar->trigger();
  }
  // Returns the query's value as text. The tests take an empty result as "no such row", which is
  // how a refused or declined save is checked.
  static QString Sql(const QString& Consulta) { return ObtenerValorQueryDesdeFS(Consulta).toString(); }
  // The table and column names are joined into the query as they come, and just the value is
  // quoted, so the first two must be fixed names and not data.
  static QString IdPor(const char* Tabla, const char* Campo, const QString& Valor) {
    return Sql(QStringLiteral("SELECT id FROM ") + QLatin1String(Tabla) + QStringLiteral(" WHERE ") +
               QLatin1String(Campo) + QStringLiteral(" = ") + QuotedStr(Valor));
  }
  static QString IdPromocion(const QString& Nombre) { return IdPor("Promociones", "sDescripcion", Nombre); }
  // The local row of a promotion, by column.
  static TFila Fila(const QString& Id) {
    // If the query fails or finds no row the map comes back empty, and a later f.at() throws, so a
    // missing row cannot pass for one with empty columns.
    TMemTable t;
    TFila r;
    if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM Promociones WHERE id = ") + QuotedStr(Id), t) || t.IsEmpty())
      return r;
    for (const char* c : kColumnas) {
      const int i = t.IndiceCampo(QLatin1String(c));
      // A column absent from the table gets a marker text and not a null, so a comparison
      // expecting null or empty fails and does not hide the absence.
      r[QLatin1String(c)] = i >= 0 ? t.Valor(i) : QVariant(QStringLiteral("<sin columna>"));
    }
    return r;
  }
  // The stand-in's row of a promotion (an empty array when it has none).
  TJsonDocumento EnLaNube(const QString& Id) {
    QString datos;
    // The filter is JSON inside a URL, so its braces, quotes and colons are percent-encoded. The
    // id goes into the JSON unescaped, which suits the plain ids the tests pass.
    ObtenerDatosDesdeApi("Promociones?filter=" + QUrl::toPercentEncoding("{\"where\":{\"id\":\"" + Id + "\"}}"), datos);
    TJsonDocumento d;
    // An answer that does not parse or is not an array gives a default document, so callers check
    // IsArray before asking for the size.
    if (!JsonParsear(datos.toUtf8(), d) || !d.IsArray()) return {};
    return d;
  }
  // Ticks the limit box and those entries.
  static void Marcar(TfrmNuevaPromocion& v, std::initializer_list<const char*> Codigos) {
    // The box is ticked first because the list is disabled while it is unticked. Calls add up:
    // entries ticked earlier stay ticked.
    v.chkMediosPagoActivo->setChecked(true);
    for (const char* c : Codigos) {
      const auto items = v.ccbMediosPago->findItems(QLatin1String(c), Qt::MatchExactly);
      // The code must match exactly one entry, or first() would act on the wrong one or on an
      // empty list. A failure here returns from this helper, not from the test that called it.
      ASSERT_EQ(items.size(), 1) << c;
      items.first()->setCheckState(Qt::Checked);
    }
  }
  // Gives the ticked codes in the list's own order, not the order they were ticked in. A joined
  // comparison therefore works when the expected codes are written in list order, as in
  // "EFECTIVO,CREDITO".
  static QStringList Marcados(TfrmNuevaPromocion& v) {
    QStringList r;
    for (int i = 0; i < v.ccbMediosPago->count(); ++i)
      if (v.ccbMediosPago->item(i)->checkState() == Qt::Checked) r << v.ccbMediosPago->item(i)->text();
    return r;
  }
  // The titles in the order the dialogs appeared, so one comparison checks both how many there
  // were and their sequence.
  QStringList Titulos() const {
    QStringList r;
    for (const TSolicitudMensaje& m : mensajes) r << m.Titulo;
    return r;
  }

  std::function<void(TfrmNuevaPromocion&)> actuar;
  // VersionParametros, idSucursal and iCantidadListasDePrecios, in that order, as they were before
  // SetUp changed them.
  std::tuple<int, int, int> guardados;
};

// The demo's products by code: 11 is the cola, 13 the mineral water, 1 the yerba mate.
const char* const kCola = "GASEOSA COLA 2.25 L";
const char* const kAgua = "AGUA MINERAL 2 L";

TEST_F(NuevaPromocionVentana, UnaPromocionNuevaTraeLosValoresDeInicio) {
  // Cancelling makes Abrir return false, so this first part looks at the defaults without storing
  // a row.
  ASSERT_FALSE(Abrir({}, [](TfrmNuevaPromocion& v) {
    EXPECT_EQ(v.windowTitle(), U("Nueva Promoción"));
    // The ten types are at indexes 0 to 9, and the index is the number stored in iTipo.
    EXPECT_EQ(v.cbTipo->count(), 10);
    EXPECT_EQ(v.cbTipo->currentText(), U("General - Descuento por cliente"));
    EXPECT_TRUE(v.cbTipo->isEnabled());
    EXPECT_EQ(v.dtpPromocionDesde->date(), kAhora.date());
    EXPECT_EQ(v.edtHoraDesde->value(), 0);
    EXPECT_EQ(v.edtMinutosDesde->value(), 0);
    EXPECT_EQ(v.dtpPromocionHasta->date(), QDate(2050, 12, 31));
    EXPECT_EQ(v.edtHoraHasta->value(), 23);
    EXPECT_EQ(v.edtMinutosHasta->value(), 59);
    EXPECT_TRUE(v.chkActivo->isChecked());
    for (QCheckBox* c : v.chkDias) EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
    EXPECT_EQ(v.cbSucursales->currentText(), QStringLiteral("Todas"));
    EXPECT_EQ(v.cbSucursales->count(), 2);
    EXPECT_EQ(v.ComboBoxListaDePrecios->currentText(), QStringLiteral("Todas"));
    EXPECT_EQ(v.ComboBoxListaDePrecios->count(), 4);
    EXPECT_TRUE(Marcados(v).isEmpty());
    EXPECT_EQ(v.cbFamilias->itemText(0), QStringLiteral("TODAS"));
    v.actCancelar->trigger();
  }));
  // Saved as it opened (a product type, so the limit box stays offered): every day, valid from
  // today at 00:00 to 31/12/2050 23:59, every branch and list, no medium.
  ASSERT_TRUE(Abrir({}, [](TfrmNuevaPromocion& v) {
    v.cbTipo->setCurrentIndex(3);
    Guardar(v, QStringLiteral("DEFECTO"));
  }));
  const TFila f = Fila(IdPromocion(QStringLiteral("DEFECTO")));
  // The expected text goes through the same conversion to UTC as local 00:00 on that day, so the
  // check does not depend on the time zone of the machine running it.
  EXPECT_EQ(f.at("fVigenciaDesde").toString(), FechaAISOUTC(TFechaHora::Desde(2026, 3, 10, 0, 0)));
  EXPECT_EQ(f.at("fVigenciaHasta").toString(), FechaAISOUTC(TFechaHora::Desde(2050, 12, 31, 23, 59)));
  for (const char* d : {"bActivo", "bLunes", "bMartes", "bMiercoles", "bJueves", "bViernes", "bSabado", "bDomingo"})
    EXPECT_EQ(f.at(d).toString(), QStringLiteral("T")) << d;
  // "Todas" is stored differently in the two combos: -1 for the branch, but 0 for the price list.
  EXPECT_EQ(f.at("idSucursal").toInt(), -1);
  EXPECT_EQ(f.at("iListaDePrecios").toInt(), 0);
  EXPECT_EQ(f.at("sMediosPago").toString(), QString());
  EXPECT_TRUE(f.at("DeletedOn").isNull());
}

// Every type saved from the editor, its columns, and the same row after reopening and saving again.
TEST_F(NuevaPromocionVentana, CadaTipoGuardaSusColumnasYReabiertoNoCambia) {
  const QString cola = IdPor("Productos", "sNombre", kCola);
  const QString agua = IdPor("Productos", "sNombre", kAgua);
  const QString cliente = IdPor("Clientes", "sCodCliente", QStringLiteral("1"));
  const QString tipoCliente = IdPor("TiposCliente", "sTipoCliente", QStringLiteral("CONSUMIDOR FINAL"));
  const QString familia = IdPor("Familias", "sFamilia", QStringLiteral("LIMPIEZA"));
  // 36 characters is the length of a hyphenated UUID. An empty lookup would otherwise turn into an
  // expected empty reference and blur what the cases check.
  ASSERT_EQ(cola.size(), 36);
  ASSERT_EQ(familia.size(), 36);
  // One row of the table: what to choose in the window and what the stored columns must hold.
  // kind1 and ref1 are expected in both the condition and the bonus, since the editor writes the
  // same reference to the two.
  struct Caso {
    const char* nombre;
    int tipo;
    std::function<void(TfrmNuevaPromocion&)> elegir;
    // The number expected in Cond1iTipoRef and Bonif1iTipoRef, with -1 when the type refers to
    // nothing. For product types it follows cbProductoFamilia: index 0 gives 4, 1 gives 5, 2 gives
    // 6 and 3 gives 7.
    int kind1;
    QString ref1;
    // The second condition, used by the two-product combination. The other types expect -1 and an
    // empty reference.
    int kind2;
    QString ref2;
    // cantidad is expected in both Cond1rCantidad and Cond1rCantidadHasta. porcentaje and monto
    // are the two forms of the discount: a case that fills one expects 0 in the other.
    double cantidad, bonifCantidad, porcentaje, monto;
    const char* aplica;
    // Serves as input and expected value at once: the codes to tick, separated by commas, and the
    // exact text sMediosPago must hold. Empty means the limit box is left alone.
    const char* medios;
  };
  const Caso casos[] = {
      {"cliente",
       0,
       [](TfrmNuevaPromocion& v) {
         // Typing the code is enough to choose the customer, because the search runs as the text
         // changes and selects a match.
         v.edtCliente->setText(QStringLiteral("1"));
         v.edtPorcentaje->setValue(5);
       },
       0,
       cliente,
       -1,
       {},
       0,
       0,
       5,
       0,
       "F",
       ""},
      {"tipo de cliente",
       0,
       [](TfrmNuevaPromocion& v) {
         // The customer combo decides the kind: index 0 stores 0 with a customer's id, and index 1
         // stores 1 with a customer type's id.
         v.cbCliente->setCurrentIndex(1);
         v.cbTipoClientes->setCurrentIndex(v.cbTipoClientes->findText(QStringLiteral("CONSUMIDOR FINAL")));
         v.edtPorcentaje->setValue(3);
       },
       1,
       tipoCliente,
       -1,
       {},
       0,
       0,
       3,
       0,
       "F",
       ""},
      {"debito",
       1,
       [](TfrmNuevaPromocion& v) {
         // The debit entry has no row to look up here: its reference is the constant
         // kIdMedioDebito, stored with kind 2.
         v.cbTipoMedioDePago->setCurrentIndex(1);
         v.edtPorcentaje->setValue(7);
       },
       2,
       QLatin1String(kIdMedioDebito),
       -1,
       {},
       0,
       0,
       7,
       0,
       "F",
       ""},
      {"monto",
       2,
       [](TfrmNuevaPromocion& v) {
         // This type has no reference, hence kind -1 and a null id. The 20000 is not compared by
         // value; it takes part in the whole-row comparison after reopening.
         v.edtMayorOIgual->setValue(20000);
         v.edtPorcentaje->setValue(5);
         v.chkAplicaSobreElPrecio->setChecked(true);
       },
       -1,
       {},
       -1,
       {},
       0,
       0,
       5,
       0,
       "T",
       ""},
      {"producto en pesos",
       3,
       [](TfrmNuevaPromocion& v) {
         v.edtProducto->setText(QStringLiteral("11"));
         // Index 1 switches the discount from percentage to pesos, so the 50 typed in
         // edtPorcentaje must end in Bonif1rMonto while Bonif1rPorcentaje stays at 0.
         v.cbPorcentajeOMonto->setCurrentIndex(1);
         v.edtPorcentaje->setValue(50);
       },
       4,
       cola,
       -1,
       {},
       0,
       0,
       0,
       50,
       "F",
       "EFECTIVO,CREDITO"},
      {"familia todas",
       3,
       [](TfrmNuevaPromocion& v) {
         v.cbProductoFamilia->setCurrentIndex(1);
         // Entry 0 is "TODAS". It still stores kind 5, but with a null reference, which is how
         // every family is told apart from one chosen family.
         v.cbFamilias->setCurrentIndex(0);
         v.edtPorcentaje->setValue(10);
         // The spin box holds a positive 10 and this combo carries the sign: with index 1 the
         // stored percentage is -10.
         v.cbDescuento->setCurrentIndex(1);
       },
       5,
       {},
       -1,
       {},
       0,
       0,
       -10,
       0,
       "F",
       ""},
      {"axb",
       4,
       [](TfrmNuevaPromocion& v) {
         // The 3 goes to the condition's quantity and the 1 below to the bonus quantity. This type
         // has no discount, so percentage and amount are both 0.
         v.edtCantidad->setValue(3);
         v.edtProducto->setText(QStringLiteral("13"));
         v.edtCantidadBonif->setValue(1);
       },
       4,
       agua,
       -1,
       {},
       3,
       1,
       0,
       0,
       "F",
       ""},
      {"a+b", 5,
       [](TfrmNuevaPromocion& v) {
         v.edtCantidad->setValue(1);
         v.edtProducto->setText(QStringLiteral("11"));
         // The second product has its own quantity. Caso has no field for this 2, so it is covered
         // by comparing the whole row after the second save.
         v.edtCantidad2->setValue(2);
         v.edtProducto2->setText(QStringLiteral("13"));
         v.edtPorcentaje->setValue(20);
       },
       4, cola, 4, agua, 1, 0, 20, 0, "F", "MPPOINT,CLOVER"},
      {"variable por familia",
       6,
       [&](TfrmNuevaPromocion& v) {
         v.edtCantidad->setValue(2);
         v.cbProductoFamilia->setCurrentIndex(1);
         // Chosen by name, because the position of a family in the combo depends on the data and
         // on the "TODAS" entry placed first.
         v.cbFamilias->setCurrentIndex(v.cbFamilias->findText(QStringLiteral("LIMPIEZA")));
         v.edtPorcentaje->setValue(15);
       },
       5,
       familia,
       -1,
       {},
       2,
       0,
       15,
       0,
       "F",
       ""},
      {"fijo por texto",
       7,
       [](TfrmNuevaPromocion& v) {
         // Index 3 gives kind 7, which has no id: the promotion is tied to the text typed below,
         // stored in sPromocion.
         v.cbProductoFamilia->setCurrentIndex(3);
         v.edtTextoPromocion->setText(QStringLiteral("VERANO"));
         v.edtPorcentaje->setValue(8);
       },
       7,
       {},
       -1,
       {},
       0,
       0,
       8,
       0,
       "F",
       ""},
      {"mas barato por bulto",
       8,
       [](TfrmNuevaPromocion& v) {
         // Index 2 gives kind 6, again without a reference. The quantities 4 and 1 go to the
         // condition and the bonus, as in the case with one product.
         v.cbProductoFamilia->setCurrentIndex(2);
         v.edtCantidad->setValue(4);
         v.edtCantidadBonif->setValue(1);
       },
       6,
       {},
       -1,
       {},
       4,
       1,
       0,
       0,
       "F",
       ""},
      {"bultos iguales",
       9,
       [](TfrmNuevaPromocion& v) {
         // This type has its own combo in place of cbProductoFamilia, and its index 1 also stores
         // kind 6.
         v.cbUnidadesBultos->setCurrentIndex(1);
         v.edtCantidad->setValue(6);
         v.edtPorcentaje->setValue(4);
       },
       6,
       {},
       -1,
       {},
       6,
       0,
       4,
       0,
       "F",
       ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Each case needs its own description, since the row is found again by that text.
    const QString nombre = QStringLiteral("PROMO ") + QLatin1String(c.nombre);
    ASSERT_TRUE(Abrir({}, [&](TfrmNuevaPromocion& v) {
      // The type goes first because changing it decides which panels and options the window
      // offers. The case's choices, the media and the save follow in that order.
      v.cbTipo->setCurrentIndex(c.tipo);
      c.elegir(v);
      if (*c.medios) {
        const QStringList codigos = QString::fromLatin1(c.medios).split(',');
        // Marcar takes its codes as an initializer list, so it is called once per code:
        // "EFECTIVO,CREDITO" makes two calls. The temporary byte array lives until the call ends,
        // which keeps the pointer valid while it is used.
        for (const QString& m : codigos) Marcar(v, {m.toLatin1().constData()});
      }
      Guardar(v, nombre);
    }));
    const QString id = IdPromocion(nombre);
    ASSERT_EQ(id.size(), 36);
    const TFila f = Fila(id);
    EXPECT_EQ(f.at("iTipo").toInt(), c.tipo);
    EXPECT_EQ(f.at("Cond1iTipoRef").toInt(), c.kind1);
    EXPECT_EQ(f.at("Bonif1iTipoRef").toInt(), c.kind1);
    // Checked apart from the text because a null and an empty string both convert to an empty
    // QString, and no reference has to be stored as null.
    EXPECT_EQ(f.at("Cond1idRef").isNull(), c.ref1.isEmpty());
    EXPECT_EQ(f.at("Cond1idRef").toString(), c.ref1);
    EXPECT_EQ(f.at("Bonif1idRef").toString(), c.ref1);
    EXPECT_EQ(f.at("Cond2iTipoRef").toInt(), c.kind2);
    EXPECT_EQ(f.at("Cond2idRef").toString(), c.ref2);
    EXPECT_EQ(f.at("Cond1rCantidad").toDouble(), c.cantidad);
    EXPECT_EQ(f.at("Cond1rCantidadHasta").toDouble(), c.cantidad);
    EXPECT_EQ(f.at("Bonif1rCantidad").toDouble(), c.bonifCantidad);
    EXPECT_EQ(f.at("Bonif1rPorcentaje").toDouble(), c.porcentaje);
    EXPECT_EQ(f.at("Bonif1rMonto").toDouble(), c.monto);
    EXPECT_EQ(f.at("bAplicaSobreElPrecio").toString(), QLatin1String(c.aplica));
    EXPECT_EQ(f.at("sMediosPago").toString(), QLatin1String(c.medios));
    EXPECT_EQ(f.at("sPromocion").toString(), c.kind1 == 7 ? QStringLiteral("VERANO") : QString());
    // The cloud took it first.
    const TJsonDocumento nube = EnLaNube(id);
    // Exactly one row: 0 would mean the write stayed local, and 2 that it was sent twice as
    // separate rows.
    EXPECT_EQ(nube.IsArray() ? nube.Size() : 0, 1u);

    // Reopened, the window shows what was stored, and saving again writes the same row.
    ASSERT_TRUE(Abrir(id, [&](TfrmNuevaPromocion& v) {
      EXPECT_EQ(v.windowTitle(), U("Modificar Promoción"));
      EXPECT_EQ(v.cbTipo->currentIndex(), c.tipo);
      // The type can be chosen while creating a promotion but is locked on a stored one.
      EXPECT_FALSE(v.cbTipo->isEnabled());
      EXPECT_EQ(Marcados(v).join(','), QLatin1String(c.medios));
      // The box's state is not a column of its own: it reopens ticked when the stored media text
      // is not empty.
      EXPECT_EQ(v.chkMediosPagoActivo->isChecked(), *c.medios != 0);
      v.actGrabar->trigger();
    }));
    // Compares each column in kColumnas with the row read before reopening. UpdatedOn is not in
    // that list, so a new modification time does not count as a change.
    EXPECT_EQ(Fila(id), f);
  }
}

TEST_F(NuevaPromocionVentana, ElDebitoSeReabreElegido) {
  ASSERT_TRUE(Abrir({}, [](TfrmNuevaPromocion& v) {
    v.cbTipo->setCurrentIndex(1);
    v.cbTipoMedioDePago->setCurrentIndex(1);
    // No percentage was typed, so the summary shows 0%, and such a promotion can still be saved.
    // The two spaces before "aplicar" are part of the text.
    EXPECT_EQ(v.Resumen(), U("Al Medio de Pago [Debito]  aplicar un 0% de Descuento"));
    // isVisibleTo asks whether the control would show if the window did, so it reports the
    // editor's own choice of what to hide.
    EXPECT_FALSE(v.chkMediosPagoActivo->isVisibleTo(&v));
    EXPECT_FALSE(v.chkAplicaSobreElPrecio->isVisibleTo(&v));
    Guardar(v, QStringLiteral("DEBITO"));
  }));
  const QString id = IdPromocion(QStringLiteral("DEBITO"));
  EXPECT_EQ(Fila(id).at("Cond1iTipoRef").toInt(), kRefMedioPago);
  // Kind and id go together: the id is a constant of the program, so reopening has to recognise it
  // to select "Debito" again.
  EXPECT_EQ(Fila(id).at("Cond1idRef").toString(), QLatin1String(kIdMedioDebito));
  ASSERT_TRUE(Abrir(id, [](TfrmNuevaPromocion& v) {
    EXPECT_EQ(v.cbTipoMedioDePago->currentText(), QStringLiteral("Debito"));
    EXPECT_TRUE(v.pnlTipoMedioPago->isVisibleTo(&v));
    EXPECT_EQ(v.cbMedioPagoCondPago->count(), 1);  // only "Medio de Pago" is offered
    v.actGrabar->trigger();
  }));
}

TEST_F(NuevaPromocionVentana, ElLimiteDesmarcadoGuardaVacioYLaSucursalAjenaSeAgrega) {
  ASSERT_TRUE(Abrir({}, [](TfrmNuevaPromocion& v) {
    v.cbTipo->setCurrentIndex(3);
    Marcar(v, {"EFECTIVO", "QR"});
    // The two entries were ticked just before, so this shows that the box decides what is stored:
    // unticked, sMediosPago is saved empty whatever the list holds.
    v.chkMediosPagoActivo->setChecked(false);
    EXPECT_FALSE(v.ccbMediosPago->isEnabled());
    v.cbSucursales->setCurrentIndex(1);
    v.ComboBoxListaDePrecios->setCurrentIndex(2);
    Guardar(v, QStringLiteral("SIN LIMITE"));
  }));
  const QString id = IdPromocion(QStringLiteral("SIN LIMITE"));
  EXPECT_EQ(Fila(id).at("sMediosPago").toString(), QString());
  EXPECT_EQ(Fila(id).at("idSucursal").toInt(), 1);
  EXPECT_EQ(Fila(id).at("iListaDePrecios").toInt(), 2);
  // Looks at the reopened values and cancels, so the row reaches the next step as it was saved.
  ASSERT_FALSE(Abrir(id, [](TfrmNuevaPromocion& v) {
    EXPECT_FALSE(v.chkMediosPagoActivo->isChecked());
    EXPECT_EQ(v.cbSucursales->currentText(), QStringLiteral("1"));
    EXPECT_EQ(v.cbSucursales->count(), 2);
    EXPECT_EQ(v.ComboBoxListaDePrecios->currentIndex(), 2);
    v.actCancelar->trigger();
  }));
  // A branch the list does not offer comes in as its last entry, selected, and is kept.
  QString error;
  // Written straight to the table because the window cannot produce it: its list offers "Todas"
  // and branch 1, and 7 is neither.
  ASSERT_TRUE(EjecutarQuery("Promociones", "UPDATE Promociones SET idSucursal = 7 WHERE id = " + QuotedStr(id), error))
      << error.toStdString();
  ASSERT_TRUE(Abrir(id, [](TfrmNuevaPromocion& v) {
    // "Todas", "1" and the added "7". Without that third entry the combo could not show the stored
    // branch, and saving would move the promotion to another one.
    EXPECT_EQ(v.cbSucursales->count(), 3);
    EXPECT_EQ(v.cbSucursales->itemText(2), QStringLiteral("7"));
    EXPECT_EQ(v.cbSucursales->currentText(), QStringLiteral("7"));
    v.actGrabar->trigger();
  }));
  EXPECT_EQ(Fila(id).at("idSucursal").toInt(), 7);
}

// A field hidden by a type change keeps its value, and the promotion text is the last one chosen.
TEST_F(NuevaPromocionVentana, LosCamposOcultosConservanSuValor) {
  ASSERT_TRUE(Abrir({}, [](TfrmNuevaPromocion& v) {
    // The values are typed while type 4 shows their fields, and the type is changed afterwards.
    // Done the other way round, nothing would have been hidden with a value in it.
    v.cbTipo->setCurrentIndex(4);
    v.edtCantidad->setValue(3);
    v.edtCantidadBonif->setValue(2);
    v.cbProductoFamilia->setCurrentIndex(3);
    v.edtTextoPromocion->setText(U("OTOÑO"));
    v.cbTipo->setCurrentIndex(3);
    // Back to choosing a product, which hides the text field but leaves the "OTOÑO" typed in it.
    v.cbProductoFamilia->setCurrentIndex(0);
    v.edtProducto->setText(QStringLiteral("13"));
    EXPECT_FALSE(v.pnlCantidadCondicion->isVisibleTo(&v));
    Guardar(v, QStringLiteral("OCULTOS"));
  }));
  const TFila f = Fila(IdPromocion(QStringLiteral("OCULTOS")));
  EXPECT_EQ(f.at("iTipo").toInt(), 3);
  EXPECT_EQ(f.at("Cond1iTipoRef").toInt(), kRefProducto);
  // Type 3 does not show a quantity, yet the 3 and the 2 typed under type 4 are stored. Saving
  // reads the controls whether or not they are visible.
  EXPECT_EQ(f.at("Cond1rCantidad").toDouble(), 3);
  EXPECT_EQ(f.at("Bonif1rCantidad").toDouble(), 2);
  EXPECT_EQ(f.at("sPromocion").toString(), U("OTOÑO"));
}

// The sale condition is offered only to a stored row that already has one, and is kept.
TEST_F(NuevaPromocionVentana, UnaCondicionDeVentaGuardadaSeReabreYSeConserva) {
  ASSERT_TRUE(Abrir({}, [](TfrmNuevaPromocion& v) {
    v.cbTipo->setCurrentIndex(1);
    Guardar(v, QStringLiteral("CONDICION"));
  }));
  const QString id = IdPromocion(QStringLiteral("CONDICION"));
  // Ordered with a limit of one, so the choice does not depend on the order the rows happen to be
  // stored in.
  const QString condicion = Sql(QStringLiteral("SELECT id FROM TiposCondPago ORDER BY sDescripcion LIMIT 1"));
  const QString nombre =
      Sql(QStringLiteral("SELECT sDescripcion FROM TiposCondPago WHERE id = ") + QuotedStr(condicion));
  ASSERT_FALSE(condicion.isEmpty());
  QString error;
  // Condition and bonus are changed together, because the editor writes the same kind and id to
  // both and a row with just one changed would not look like a saved one.
  ASSERT_TRUE(EjecutarQuery(
      "Promociones",
      "UPDATE Promociones SET Cond1iTipoRef = 3, Bonif1iTipoRef = 3, Cond1idRef = " + QuotedStr(condicion) +
          ", Bonif1idRef = " + QuotedStr(condicion) + " WHERE id = " + QuotedStr(id),
      error))
      << error.toStdString();
  ASSERT_TRUE(Abrir(id, [&](TfrmNuevaPromocion& v) {
    // One entry more than for a row without a sale condition, where the combo has a single entry.
    EXPECT_EQ(v.cbMedioPagoCondPago->count(), 2);
    EXPECT_EQ(v.cbMedioPagoCondPago->currentIndex(), 1);
    EXPECT_TRUE(v.pnlCondicionesDePago->isVisibleTo(&v));
    EXPECT_FALSE(v.pnlTipoMedioPago->isVisibleTo(&v));
    EXPECT_EQ(v.Resumen(), U("A la Condición de Venta [") + nombre + U("]  aplicar un 0% de Descuento"));
    v.actGrabar->trigger();
  }));
  EXPECT_EQ(Fila(id).at("Cond1iTipoRef").toInt(), kRefCondicionVenta);
  // Saving must write the condition's id back, not replace it with the payment medium the row was
  // first saved with.
  EXPECT_EQ(Fila(id).at("Cond1idRef").toString(), condicion);
}

// Enter in the general fields and in a search moves to the next control.
TEST_F(NuevaPromocionVentana, EnterPasaAlSiguienteControl) {
  ASSERT_FALSE(Abrir({}, [](TfrmNuevaPromocion& v) {
    // Keyboard focus belongs to the active window, so without this the focus checks below could
    // find no focused control.
    v.activateWindow();
    for (QWidget* w : std::initializer_list<QWidget*>{v.edtDescripcion, v.edtLeyendaTicket}) {
      SCOPED_TRACE(w->objectName().toStdString());
      w->setFocus();
      QCoreApplication::processEvents();
      // Confirms the starting point, since otherwise the final check that focus is elsewhere would
      // pass without the key having done anything. A failure leaves the lambda before the cancel.
      ASSERT_EQ(QApplication::focusWidget(), w);
      // sendEvent delivers at once and does not take ownership, so the event can live on the stack
      // and be asked afterwards whether it was accepted.
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QCoreApplication::sendEvent(w, &enter);
      QCoreApplication::processEvents();
      EXPECT_TRUE(enter.isAccepted());
      EXPECT_NE(QApplication::focusWidget(), w);
    }
    v.actCancelar->trigger();
  }));
}

// A stored row with an unknown type and unreadable dates opens on the defaults, and cancelling
// leaves it as it was.
TEST_F(NuevaPromocionVentana, UnaFilaMalFormadaSeAbreSinCambiarla) {
  const QString id = IdPromocion(QStringLiteral("15% YERBA MATE"));
  ASSERT_EQ(id.size(), 36);
  QString error;
  // 42 is outside the types 0 to 9, one date is not a date and the other is null, so each way of
  // being unreadable is met in a single row.
  ASSERT_TRUE(EjecutarQuery("Promociones",
                            "UPDATE Promociones SET iTipo = 42, fVigenciaDesde = 'basura', fVigenciaHasta = NULL, "
                            "Cond1iTipoRef = NULL WHERE id = " +
                                QuotedStr(id),
                            error))
      << error.toStdString();
  // Read after the damage is done: the aim is that the bad values themselves survive opening and
  // cancelling.
  const TFila antes = Fila(id);
  EXPECT_FALSE(Abrir(id, [](TfrmNuevaPromocion& v) {
    EXPECT_EQ(v.edtDescripcion->text(), QStringLiteral("15% YERBA MATE"));
    // The unreadable start date falls back to the day on the clock and the null end date to
    // 31/12/2050, the same defaults a new promotion gets.
    EXPECT_EQ(v.dtpPromocionDesde->date(), kAhora.date());
    EXPECT_EQ(v.dtpPromocionHasta->date(), QDate(2050, 12, 31));
    v.actCancelar->trigger();
  }));
  EXPECT_EQ(Fila(id), antes);
}

TEST_F(NuevaPromocionVentana, FaltanDescripcionYLeyenda) {
  // Blank text counts as missing: "  " and " " are reported like "". The message has one line for
  // each missing field, with the description first.
  struct Caso {
    const char* descripcion;
    const char* leyenda;
    const char* texto;
  } casos[] = {
      {"", "  ", "Verifique los datos ingresados\r\n- Descripción\r\n- Leyenda del ticket"},
      {" ", "LEYENDA", "Verifique los datos ingresados\r\n- Descripción"},
      {"NOMBRE", "", "Verifique los datos ingresados\r\n- Leyenda del ticket"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    // The hook keeps adding to the same list, so without this the second case would count the
    // first one's message too.
    mensajes.clear();
    EXPECT_FALSE(Abrir({}, [&](TfrmNuevaPromocion& v) {
      v.edtDescripcion->setText(QLatin1String(c.descripcion));
      v.edtLeyendaTicket->setText(QLatin1String(c.leyenda));
      v.actGrabar->trigger();
      EXPECT_TRUE(v.isVisible());
    }));
    // One message means the check comes before the confirmation: the user is not asked to confirm
    // data that cannot be saved.
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].Titulo, U("Información: "));
    EXPECT_EQ(mensajes[0].Texto, U(c.texto));
  }
  EXPECT_EQ(Sql("SELECT COUNT(*) FROM Promociones WHERE sDescripcion = 'NOMBRE'"), QStringLiteral("0"));
}

TEST_F(NuevaPromocionVentana, LaPreguntaRespondidaNoNoGuarda) {
  // Set before the window opens, as the message hook reads it at the moment the question appears.
  responderNo = true;
  EXPECT_FALSE(Abrir({}, [](TfrmNuevaPromocion& v) {
    Guardar(v, QStringLiteral("NO GUARDAR"));
    EXPECT_TRUE(v.isVisible());
  }));
  // The question is the sole dialog, so answering No leads to no error message and leaves the
  // window open for more editing.
  ASSERT_EQ(Titulos(), QStringList{U("Confirmación")});
  EXPECT_EQ(mensajes[0].Texto, U("¿Confirma guardar la promoción?"));
  EXPECT_TRUE(IdPromocion(QStringLiteral("NO GUARDAR")).isEmpty());
}

TEST_F(NuevaPromocionVentana, EliminarEscribeLasFechasSinLaPregunta) {
  const QString id = IdPromocion(QStringLiteral("2X1 GASEOSA COLA"));
  ASSERT_EQ(id.size(), 36);
  // Deleting closes the window with the same result as saving, hence ASSERT_TRUE.
  ASSERT_TRUE(Abrir(id, [](TfrmNuevaPromocion& v) {
    ASSERT_NE(v.Footer->Eliminar, nullptr);
    EXPECT_TRUE(v.Footer->Eliminar->isVisibleTo(&v));
    // The demo's two-for-one reads as 1 unit bought and 1 given.
    EXPECT_EQ(v.Resumen(), U("Por Cada 1 UN. Producto [GASEOSA COLA 2.25 L] Bonificar 1 UN."));
    // Calls the deletion's handler directly. Its OK/Cancel question is answered OK by the hook in
    // SetUp.
    v.btnEliminarClick();
  }));
  ASSERT_EQ(mensajes.size(), 1u);  // only the deletion's own question
  EXPECT_EQ(mensajes[0].Texto, U("¿Está seguro de que quiere eliminar la promoción?"));
  EXPECT_EQ(mensajes[0].Botones, TJuegoBotones::OkCancelar);
  const QString ahora = FechaAISOUTC(TFechaHora::DesdeQDateTime(kAhora));
  // The row is still found by its id after the deletion, which marks it with a date and does not
  // remove it. The clock is fixed, so the stamp can be compared exactly.
  EXPECT_EQ(Fila(id).at("DeletedOn").toString(), ahora);
  EXPECT_EQ(Sql("SELECT UpdatedOn FROM Promociones WHERE id = " + QuotedStr(id)).isEmpty(), false);
  // A new promotion offers no deletion.
  EXPECT_FALSE(Abrir({}, [](TfrmNuevaPromocion& v) {
    EXPECT_FALSE(v.Footer->Eliminar->isVisibleTo(&v));
    v.actCancelar->trigger();
  }));
}

TEST_F(NuevaPromocionVentana, UnaEscrituraRechazadaDejaLaVentanaYNoGuardaNada) {
  nube->FallarEscrituras("Promociones", 1);
  int intentos = 0;
  ASSERT_TRUE(Abrir({}, [&](TfrmNuevaPromocion& v) {
    v.cbTipo->setCurrentIndex(3);
    Guardar(v, QStringLiteral("RECHAZADA"));
    ++intentos;
    EXPECT_TRUE(v.isVisible());
    // Nothing may be left in the local file when the cloud refuses, or the two would disagree and
    // the retry could store the promotion twice.
    EXPECT_TRUE(IdPromocion(QStringLiteral("RECHAZADA")).isEmpty());
    // The second try is stored, once.
    v.actGrabar->trigger();
  }));
  EXPECT_EQ(intentos, 1);
  const QStringList titulos = Titulos();
  // The question, the error and the question again: the retry asks for confirmation like any other
  // save.
  ASSERT_EQ(titulos.size(), 3);
  EXPECT_EQ(titulos[1], QStringLiteral("Error"));
  EXPECT_TRUE(mensajes[1].Texto.startsWith(QStringLiteral("Error guardando el movimiento la promocion: \r\n")))
      << mensajes[1].Texto.toStdString();
  EXPECT_EQ(Sql("SELECT COUNT(*) FROM Promociones WHERE sDescripcion = 'RECHAZADA'"), QStringLiteral("1"));
}

TEST_F(NuevaPromocionVentana, LasBusquedasEligenClienteYProductos) {
  ASSERT_FALSE(Abrir({}, [](TfrmNuevaPromocion& v) {
    // The customer by a quoted part of the name, by code, by a prefix of the tax number.
    v.edtCliente->setText(QStringLiteral("o'"));
    // The quote is doubled in each value, so "o'" becomes 'o''' in the comparison and '*o''*' in
    // the pattern. Left single, it would end the text early and break the filter.
    EXPECT_TRUE(v.Clientes.Filter().startsWith(QStringLiteral("sRazonSocial LIKE '*o''*' OR sCodCliente = 'o''' OR ")))
        << v.Clientes.Filter().toStdString();
    EXPECT_TRUE(v.Clientes.Filtered());
    v.edtCliente->setText(QStringLiteral("1"));
    ASSERT_GE(v.ClienteGrid->count(), 1);
    EXPECT_FALSE(v.lblCliente->text().isEmpty());
    EXPECT_TRUE(v.Resumen().startsWith(QStringLiteral("Al Cliente [") + v.lblCliente->text() + QStringLiteral("] ")));
    v.edtCliente->setText(QStringLiteral("ninguno que exista"));
    // With no match the previous customer must be dropped too, so the summary shows empty brackets
    // and not the last one found.
    EXPECT_EQ(v.ClienteGrid->count(), 0);
    EXPECT_EQ(v.Resumen(), QStringLiteral("Al Cliente []  aplicar un 0% de Descuento"));

    // Products A and B of the combination, by code and by name; Down moves through the list.
    v.cbTipo->setCurrentIndex(5);
    v.edtProducto->setText(QStringLiteral("11"));
    EXPECT_EQ(v.lblProducto->text(), QLatin1String(kCola));
    // Typed in lower case while the stored name is in upper case, so the search by name ignores
    // case.
    v.edtProducto2->setText(QStringLiteral("agua mineral"));
    EXPECT_EQ(v.lblProducto2->text(), QLatin1String(kAgua));
    // The two products have separate searches: looking for B leaves the choice of A as it was.
    EXPECT_EQ(v.lblProducto->text(), QLatin1String(kCola));
    v.edtCantidad->setValue(1);
    v.edtCantidad2->setValue(1);
    EXPECT_EQ(v.Resumen(),
              U("Por Cada 1 UN. [GASEOSA COLA 2.25 L] + 1 UN. [AGUA MINERAL 2 L]  aplicar un 0% de Descuento"));
    v.edtProducto->setText(QStringLiteral("GASEOSA"));
    // Down needs a second entry to move to, or the label could not change.
    ASSERT_GE(v.ProductosGrid->count(), 2);
    v.edtProducto->setFocus();
    QCoreApplication::processEvents();
    const QString antes = v.lblProducto->text();
    QKeyEvent abajo(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // The key goes to the search box, not to the list: the box passes the movement on, so the user
    // can keep typing while choosing.
    QCoreApplication::sendEvent(v.edtProducto, &abajo);
    EXPECT_NE(v.lblProducto->text(), antes);
    EXPECT_EQ(v.lblProducto->text(), v.ProductosGrid->currentItem()->text());
    EXPECT_EQ(v.pnlListProductos->x(), 20);
    // No product found: no product chosen.
    v.edtProducto->setText(QStringLiteral("zzzz"));
    EXPECT_TRUE(v.lblProducto->text().isEmpty());
    v.actCancelar->trigger();
  }));
}

TEST_F(NuevaPromocionVentana, LosPanelesDeCadaTipo) {
  struct Caso {
    int tipo;
    // Pointers to members let the table name panels before any window exists. They are applied to
    // the open window later, with v.*p.
    std::vector<QWidget * TfrmNuevaPromocion::*> visibles;
    // Whether the choice between percentage and pesos is open to the user for this type. Where it
    // is false the combo is disabled.
    bool libre;
  };
  using V = TfrmNuevaPromocion;
  const Caso casos[] = {
      {0, {&V::pnlClienteTipo, &V::pnlClientes, &V::pnlDescuentoPorcentual}, false},
      {1, {&V::pnlMedioPagoCondVenta, &V::pnlTipoMedioPago, &V::pnlDescuentoPorcentual}, false},
      {2, {&V::pnlMayorIgual, &V::pnlDescuentoPorcentual}, false},
      {3, {&V::pnlProductoFamilia, &V::pnlProductos, &V::pnlDescuentoPorcentual}, true},
      {4, {&V::pnlCantidadCondicion, &V::pnlProductoFamilia, &V::pnlProductos, &V::pnlCantidadCondicionBonif}, false},
      {5,
       {&V::pnlCantidadCondicion, &V::pnlProductos, &V::pnlCantidadCondicion2, &V::pnlProductos2,
        &V::pnlDescuentoPorcentual},
       false},
      {6, {&V::pnlCantidadCondicion, &V::pnlProductoFamilia, &V::pnlProductos, &V::pnlDescuentoPorcentual}, true},
      {7, {&V::pnlProductoFamilia, &V::pnlProductos, &V::pnlDescuentoPorcentual}, true},
      {8, {&V::pnlCantidadCondicion, &V::pnlProductoFamilia, &V::pnlCantidadCondicionBonif}, false},
      {9, {&V::pnlCantidadCondicion, &V::pnlUnidadesBultos, &V::pnlDescuentoPorcentual}, true},
  };
  ASSERT_FALSE(Abrir({}, [&](TfrmNuevaPromocion& v) {
    // The full set of panels checked. Those a case does not name must be hidden, so a new panel
    // has to be added here as well or its visibility goes unnoticed.
    QWidget* V::*todos[] = {&V::pnlClienteTipo,        &V::pnlClientes,           &V::pnlTiposDeClientes,
                            &V::pnlMedioPagoCondVenta, &V::pnlTipoMedioPago,      &V::pnlCondicionesDePago,
                            &V::pnlMayorIgual,         &V::pnlProductoFamilia,    &V::pnlProductos,
                            &V::pnlProductos2,         &V::pnlFamilias,           &V::pnlTextoPromocion,
                            &V::pnlCantidadCondicion,  &V::pnlCantidadCondicion2, &V::pnlCantidadCondicionBonif,
                            &V::pnlUnidadesBultos,     &V::pnlDescuentoPorcentual};
    // One window goes through all the types in turn, so a panel left showing by the previous type
    // is caught as well.
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.tipo);
      v.cbTipo->setCurrentIndex(c.tipo);
      for (QWidget* V::*p : todos) {
        const bool esperado = std::find(c.visibles.begin(), c.visibles.end(), p) != c.visibles.end();
        EXPECT_EQ((v.*p)->isVisibleTo(&v), esperado) << (v.*p)->objectName().toStdString();
      }
      EXPECT_EQ(v.cbPorcentajeOMonto->isEnabled(), c.libre);
      // Offered for types 2, 3, 5, 6, 7 and 9. The media limit below follows a different rule,
      // from type 3 upwards, so type 2 has the first option without the second.
      const bool aplica = c.tipo != 0 && c.tipo != 1 && c.tipo != 4 && c.tipo != 8;
      EXPECT_EQ(v.chkAplicaSobreElPrecio->isVisibleTo(&v), aplica);
      EXPECT_EQ(v.chkMediosPagoActivo->isVisibleTo(&v), c.tipo > 2);
    }
    // The product side of a product type swaps the panels beside it.
    v.cbTipo->setCurrentIndex(3);
    v.cbProductoFamilia->setCurrentIndex(1);
    EXPECT_TRUE(v.pnlFamilias->isVisibleTo(&v));
    EXPECT_FALSE(v.pnlProductos->isVisibleTo(&v));
    v.cbProductoFamilia->setCurrentIndex(3);
    EXPECT_TRUE(v.pnlTextoPromocion->isVisibleTo(&v));
    EXPECT_FALSE(v.pnlFamilias->isVisibleTo(&v));
    v.cbTipo->setCurrentIndex(0);
    v.cbCliente->setCurrentIndex(1);
    EXPECT_TRUE(v.pnlTiposDeClientes->isVisibleTo(&v));
    EXPECT_FALSE(v.pnlClientes->isVisibleTo(&v));
    v.actCancelar->trigger();
  }));
}

TEST_F(NuevaPromocionVentana, CapturaDeUnaPromocionAxB) {
  ASSERT_FALSE(Abrir({}, [](TfrmNuevaPromocion& v) {
    v.cbTipo->setCurrentIndex(4);
    v.edtDescripcion->setText(QStringLiteral("3X1 AGUA"));
    v.edtLeyendaTicket->setText(QStringLiteral("3X1 AGUA"));
    v.edtCantidad->setValue(3);
    v.edtProducto->setText(QStringLiteral("13"));
    v.edtCantidadBonif->setValue(1);
    EXPECT_EQ(v.Resumen(), U("Por Cada 3 UN. Producto [AGUA MINERAL 2 L] Bonificar 1 UN."));
    // Taken before cancelling, while the window is still on screen with its fields filled.
    EXPECT_TRUE(GuardarCaptura(v, QStringLiteral("nueva_promocion")));
    v.actCancelar->trigger();
  }));
}

}  // namespace

namespace {

// The real main window over the demo account: a promotion saved through the editor and the
// cloud's stand-in reaches the sale screen's promotions engine.
class NuevaPromocionMain : public EntornoMainCatalogo {
protected:
  void SetUp() override {
    EntornoMainCatalogo::SetUp();
    // A fatal failure in the base's SetUp returns from that function alone, so it is checked here
    // before installing hooks over a window that may not exist.
    if (HasFatalFailure()) return;
    // The save question answered Yes.
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes.push_back(s);
      return s.Botones == TJuegoBotones::SiNo ? TBoton::Si : BotonPorDefecto(s.Botones);
    });
    // The same way of driving the editor as in the first fixture, but each test sets actuar itself
    // before opening.
    InstalarEjecutorModalCatalogo([this](QDialog& d) {
      auto* v = qobject_cast<TfrmNuevaPromocion*>(&d);
      if (!v) return int(mrCancel);
      v->show();
      QCoreApplication::processEvents();
      if (actuar) actuar(*v);
      const int r = v->isVisible() ? int(mrNone) : v->result();
      v->hide();
      return r;
    });
  }
  std::function<void(TfrmNuevaPromocion&)> actuar;
};

TEST_F(NuevaPromocionMain, UnDosPorUnoGuardadoLoAplicaElMotorAUnaVentaDeDosUnidades) {
  actuar = [](TfrmNuevaPromocion& v) {
    v.cbTipo->setCurrentIndex(4);
    // One unit bought and one given make a group of two, which is why the sale below has two
    // units.
    v.edtCantidad->setValue(1);
    v.edtProducto->setText(QStringLiteral("12"));
    v.edtCantidadBonif->setValue(1);
    EXPECT_EQ(v.Resumen(), QStringLiteral("Por Cada 1 UN. Producto [GASEOSA LIMA 2.25 L] Bonificar 1 UN."));
    v.edtDescripcion->setText(QStringLiteral("2X1 GASEOSA LIMA"));
    v.edtLeyendaTicket->setText(QStringLiteral("2X1 LIMA"));
    v.actGrabar->trigger();
  };
  TfrmNuevaPromocion editor;
  const bool guardada = editor.AbrirPromocion({});
  // On failure it prints the recorded messages, which hold the reason the save was turned down.
  ASSERT_TRUE(guardada) << Textos().toStdString();
  const QString id =
      ObtenerValorQueryDesdeFS(QStringLiteral("SELECT id FROM Promociones WHERE sDescripcion = '2X1 GASEOSA LIMA'"))
          .toString();
  ASSERT_EQ(id.size(), 36);

  // As the frame does after the promotion list closes: the rows reloaded, the engine run.
  ASSERT_TRUE(RecargarTablaEnMemoria(QStringLiteral("Promociones"), &ventana->Tablas.Promociones));
  Teclear("12");
  Teclear("12");
  ventana->Venta->AplicarPromociones();
  Currency cantidad;
  // Adds up the quantities because the two units may sit on one line or on two. Whichever it is,
  // every line must carry the promotion's id.
  for (const TRengVentas* r : ventana->Venta->Renglones()) {
    cantidad += r->Quantity();
    EXPECT_EQ(r->idPromocion(), id);
  }
  // Also guards the loop above: with no lines its checks would not run at all, and the sum would
  // stay at 0.
  ASSERT_EQ(cantidad, Currency(2));
  EXPECT_EQ(ventana->Venta->TotalVenta, Currency(2600)) << ventana->Venta->TotalVenta.ADouble();
  EXPECT_EQ(ventana->Venta->TotalPromociones.EsCero(), false);
}

}  // namespace
