// The product editor window over an encrypted database holding the demo account's catalogue,
// with the cloud's stand-in as the cloud: what a new and an edited product store (in the cloud,
// in the file and in the caller's rows), a write the cloud refuses, the panels a favourite
// refreshes, the unsaved-changes question, the controls of columns a dataset lacks; and the main
// window's commands that open it.
#include "tests/support/capturas_prueba.h"
#include "tests/catalog_ui/main_catalogo_prueba.h"
#include "tests/support/main_demo_prueba.h"
#include "tests/support/textos_gtest.h"
#include "tests/sync/nube_prueba.h"

#include "app/ucomandos.h"
#include "app/umain.h"
#include "app/umain_paneles.h"
#include "app/umain_venta.h"
#include "catalog/ui/uListPrecios.h"
#include "catalog/ui/uNuevoProducto.h"
#include "catalog/ui/ucomposicionproducto.h"
#include "catalog/ui/umodalcatalogo.h"
#include "catalog/uventanaprincipalcatalogo.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"
#include "data/globales_sql.h"
#include "dialogs/ucontrolesdialogo.h"
#include "kit/MostrovaLite.h"
#include "kit/SmallControls.h"
#include "kit/ThemeButton.h"
#include "kit/ucolorpicker.h"
#include "kit/uonboarding.h"
#include "kit/uventanas.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"
#include "sync/udescarga.h"
#include "sync/unube.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <deque>
#include <functional>
#include <memory>

namespace {

const char* const kCola = "GASEOSA COLA 2.25 L";  // code 11, price 2800, cost 1680

// The main window's panels as the editor reaches them: only counted here.
class TPanelesContados : public TVentanaPrincipalCatalogo {
public:
  void HabilitarRubros() override { ++Rubros; }
  void CargarPanelAccesoRapido() override { ++Paneles; }
  int Rubros = 0, Paneles = 0;
};

// Both overloads write to the inner Edit of the composite control, so the window's own reactions
// to a text change run as part of the call.
void Poner(TMostrovaLiteMaterialEdit* e, const QString& Texto) { e->Edit->setText(Texto); }
void Poner(TMostrovaLiteMaterialFloatSpinEdit* e, const QString& Texto) { e->Edit->setText(Texto); }

// Runs the real editor without a modal loop. Opening it reaches the executor installed in SetUp,
// which shows the window, calls actuar on it and returns its result, while messages are answered
// from respuestas and kept in mensajes. A test therefore has to set actuar before it opens the
// editor, and checks made inside actuar see the live window.
class NuevoProductoVentana : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    ASSERT_NO_FATAL_FAILURE(AbrirDemoSincronizada());
    // Answers are taken in order from respuestas. With the queue empty the default button of the
    // question is returned, so an unplanned message does not block the test and still shows up in
    // mensajes.
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes.push_back(s);
      if (!respuestas.empty()) {
        const TBoton b = respuestas.front();
        respuestas.pop_front();
        return b;
      }
      return BotonPorDefecto(s.Botones);
    });
    // The editor's tables are brought down one by one. A negative result stops the set-up, and a
    // table that still does not exist after the sync is created from the API's definition.
    for (const char* t : {"Productos", "ProductosExtendido", "Familias", "Proveedores", "Impuestos"}) {
      QString nota, ids;
      ASSERT_GE(Descarga::SincronizarTabla(t, nota, ids, QString(), QString()), 0) << t;
      if (!ExisteTabla(t)) CreaTablaDesdeApi(t);
    }
    // Kept now so that TearDown can check the log against the token this test used.
    token = TokenNube;
    // This flag and VersionParametros are globals shared by the whole test process, so their
    // values are saved here and put back in TearDown.
    noRepetir = bNoRepetirCodigos;
    bNoRepetirCodigos = true;
    // A data version without operator permissions: every command is allowed, whatever an
    // earlier login left.
    version = VersionParametros;
    VersionParametros = 1;
    // The fixture keeps its own shared pointer to the panels it installs, so the tests can read
    // the counters after an edit.
    paneles = std::make_shared<TPanelesContados>();
    InstalarVentanaPrincipalCatalogo(paneles);
    // The window is shown as the program's runner would, then the test acts on it; the result
    // is the one the window closed with (still open: none).
    InstalarEjecutorModalCatalogo([this](QDialog& d) {
      // The colour picker: the operator picks red.
      if (auto* c = qobject_cast<TfrmColorPicker*>(&d)) {
        c->ColorSeleccionado = "#FF0000";
        return int(mrOk);
      }
      auto* v = qobject_cast<TfrmNuevoProducto*>(&d);
      // Dialogs other than the picker and the editor are cancelled and do not count in abiertas.
      if (!v) return int(mrCancel);
      // The window must really be shown before actuar runs: a child widget's isVisible() is false
      // while its window is hidden, and several tests check exactly that.
      v->show();
      QCoreApplication::processEvents();
      ++abiertas;
      if (actuar) actuar(*v);
      // A save that failed or was stopped leaves the window visible. That gives mrNone, which the
      // caller takes as not accepted, so Editar returns false.
      const int r = v->isVisible() ? mrNone : v->result();
      v->hide();
      return r;
    });
    // This dataset plays the caller's rows. It is a separate copy in memory, which lets the tests
    // tell what the file stored from what the caller's rows hold.
    CreaEstructuraEnDataSet("Productos", productos);
    CargarTablaEnMemoria("Productos", productos);
  }
  void TearDown() override {
    // The executor's lambda holds this fixture's pointer, so it has to be removed before the
    // fixture is destroyed.
    InstalarEjecutorModalCatalogo({});
    InstalarVentanaPrincipalCatalogo(nullptr);
    bNoRepetirCodigos = noRepetir;
    VersionParametros = version;
    ComprobarLogSinSecretos(token);
    EntornoNube::TearDown();
  }

  // Reads the database file, not the dataset in memory. Condicion goes into the SQL as it is, so
  // callers pass text values through QuotedStr.
  QString Local(const QString& Condicion, const QString& Columna) {
    return ObtenerValorQueryDesdeFS("SELECT " + Columna + " FROM Productos WHERE " + Condicion).toString();
  }
  // Works while the stored name is unchanged. A test that alters the name looks its row up by id
  // instead.
  QString LocalDe(const char* Nombre, const QString& Columna) {
    return Local("sNombre = " + QuotedStr(Nombre), Columna);
  }
  QStringList Titulos() const {
    QStringList r;
    for (const auto& m : mensajes) r << m.Titulo;
    return r;
  }
  // The editor on the product of that name, the window handled by Actuar.
  bool Editar(const char* Nombre, std::function<void(TfrmNuevoProducto&)> Actuar) {
    // The editor works on the dataset's current row, so this move chooses the product. It is an
    // EXPECT because ASSERT macros return without a value and cannot be used in a function
    // returning bool.
    EXPECT_TRUE(productos.Locate("sNombre", QString::fromUtf8(Nombre)));
    actuar = std::move(Actuar);
    return EditarProducto(productos);
  }

  TMemTable productos;
  std::shared_ptr<TPanelesContados> paneles;
  std::function<void(TfrmNuevoProducto&)> actuar;
  std::vector<TSolicitudMensaje> mensajes;
  std::deque<TBoton> respuestas;
  int abiertas = 0;
  bool noRepetir = true;
  // Adding 0 makes the expression a plain arithmetic value, so the member's type follows the
  // global's without spelling it out.
  decltype(VersionParametros + 0) version = 0;
  QString token;
};

}  // namespace

TEST_F(NuevoProductoVentana, UnProductoNuevoLlegaALaNubeYLaRespuestaQuedaEnLaBase) {
  const int filas = productos.RecordCount();
  // Both are filled inside the window and compared afterwards with the file and with the caller's
  // rows.
  QString codigo, id;
  actuar = [&](TfrmNuevoProducto& v) {
    EXPECT_EQ(v.Header->Texto(), "NUEVO PRODUCTO");
    EXPECT_FALSE(v.btnPopup->isVisible());
    EXPECT_FALSE(v.Footer->Eliminar->isVisible());
    // A product not stored yet has no composition whatever its type.
    v.cbTipo->setCurrentIndex(kTipoReceta);
    v.cbTipoSelect();
    for (QWidget* t : {v.tsReceta, v.tsOpcionales, v.tsAdicionales})
      EXPECT_FALSE(v.pgProducto->isTabVisible(v.pgProducto->indexOf(t)));
    v.cbTipo->setCurrentIndex(kTipoProducto);
    codigo = v.edtCodigo->Edit->text();
    EXPECT_FALSE(codigo.isEmpty());
    // The family and the supplier start at the first of their lists.
    EXPECT_EQ(v.cbFamilias->currentIndex(), 0);
    EXPECT_EQ(v.cbProveedores->currentIndex(), 0);
    // The spaces at both ends are deliberate: the stored name is expected without them.
    Poner(v.edtNombre, "  ALFAJOR DE PRUEBA  ");
    v.chkFraccionado->setChecked(false);
    // Cost and margin give the first price.
    Poner(v.edtMargenDeGanancia, "30");
    // The margin is already 30 when the cost arrives, so the price becomes 100 + 30 % of 100 =
    // 130.
    Poner(v.edtCosto, "100");
    EXPECT_EQ(v.edtPrecios[0]->Edit->ObtenerValor(), 130.0);
    v.actOK->trigger();
    // Read after the save and while the window still exists, since the checks below find the
    // stored row by this id.
    id = v.Producto().id;
  };
  ASSERT_TRUE(NuevoProducto(productos)) << Titulos().join('|').toStdString();
  EXPECT_TRUE(mensajes.empty()) << Titulos().join('|').toStdString();
  ASSERT_EQ(Puts().size(), 1);
  // A new product is sent to the table's address with no id in the path. An edited one carries its
  // id there, as the next test shows.
  EXPECT_EQ(Puts().front(), "PUT /api/Productos 200");
  // The cloud's answer row is what the file keeps.
  EXPECT_EQ(Local("id = " + QuotedStr(id), "sNombre"), "ALFAJOR DE PRUEBA");
  EXPECT_EQ(Local("id = " + QuotedStr(id), "sCodProducto"), codigo);
  EXPECT_DOUBLE_EQ(Local("id = " + QuotedStr(id), "rPrecioU").toDouble(), 130.0);
  // The caller's dataset gains one row and is left positioned on it.
  EXPECT_EQ(productos.RecordCount(), filas + 1);
  EXPECT_EQ(productos.FieldByName("id").AsString(), id);
  // Not a favourite: the panels are left alone.
  EXPECT_EQ(paneles->Rubros + paneles->Paneles, 0);
}

TEST_F(NuevoProductoVentana, UnProductoEditadoSeGuardaPorSuClaveYElDataSetQuedaComoEstaba) {
  const QString id = LocalDe(kCola, "id");
  // The filter keeps the edited product in view, so the test can tell whether the editor puts back
  // the filter it found.
  productos.SetFilter("sNombre LIKE 'GASEOSA*'");
  productos.SetFiltered(true);
  const bool sinMayusculas = productos.FilterCaseInsensitive();
  ASSERT_TRUE(Editar(kCola, [](TfrmNuevoProducto& v) {
    EXPECT_EQ(v.Header->Texto(), "EDITAR PRODUCTO");
    EXPECT_TRUE(v.btnPopup->isVisible());
    EXPECT_EQ(v.edtCodigo->Edit->text(), "11");
    // The tour starts at the name and ends at the save button.
    v.btnHelpClick();
    // A failed ASSERT in this lambda leaves the lambda alone, not the test. The save is then
    // skipped, the window stays open and the outer ASSERT_TRUE fails too.
    ASSERT_TRUE(v.VentanaGuia);
    ASSERT_EQ(v.VentanaGuia->Pasos->Count(), 6);
    EXPECT_EQ(v.VentanaGuia->Pasos->Paso(0)->Control, v.edtNombre);
    EXPECT_EQ(v.VentanaGuia->Pasos->Paso(5)->Control, v.Footer->Guardar);
    v.VentanaGuia->close();
    // The executor answers the colour picker with red, which must reach the sColor column once the
    // product is saved.
    v.btnColorClick();
    // A search typed into a composition tab and left there filters these same products.
    ASSERT_NE(v.Opcionales, nullptr);
    // The edited product's name does not contain "har", so a search filter left on the shared rows
    // would hide the very row being saved.
    v.Opcionales->edtProducto->setText("har");
    // The timer's handler is called directly, so the search runs at once and the test does not
    // wait for the delay.
    v.Opcionales->tmrBuscarMovStockItemTimer();
    Poner(v.edtPrecios[0], "3000");
    v.actOK->trigger();
  })) << Titulos().join('|').toStdString();
  // The whole list is compared, so a second write would fail here as well as a wrong path.
  EXPECT_EQ(Puts(), QStringList{"PUT /api/Productos/" + id + " 200"});
  EXPECT_DOUBLE_EQ(LocalDe(kCola, "rPrecioU").toDouble(), 3000.0);
  EXPECT_FALSE(LocalDe(kCola, "fModificacion").isEmpty());
  EXPECT_EQ(LocalDe(kCola, "sColor"), "#FF0000");
  EXPECT_TRUE(LocalDe(kCola, "DeletedOn").isEmpty());
  // The caller's filter is back on, with its own letter-case rule, and its current row is the
  // edited product.
  EXPECT_EQ(productos.FilterCaseInsensitive(), sinMayusculas);
  EXPECT_TRUE(productos.Filtered());
  EXPECT_EQ(productos.Filter(), "sNombre LIKE 'GASEOSA*'");
  EXPECT_EQ(productos.FieldByName("id").AsString(), id);
  EXPECT_DOUBLE_EQ(productos.FieldByName("rPrecioU").AsFloat(), 3000.0);
}

TEST_F(NuevoProductoVentana, UnaEscrituraQueLaNubeRechazaSeMuestraYNadaCambiaEnLaBase) {
  // One write to Productos is set to fail, and the save below is the one that uses it up.
  nube->FallarEscrituras("Productos", 1);
  // After the refusal the window is still open, so the executor returns mrNone and Editar gives
  // false.
  EXPECT_FALSE(Editar(kCola, [](TfrmNuevoProducto& v) {
    Poner(v.edtPrecios[0], "3000");
    v.actOK->trigger();
  }));
  ASSERT_EQ(Titulos(), QStringList{"Editar Producto - Error"});
  // Just the fixed start of the text is compared, because the detail of the error follows it.
  EXPECT_TRUE(mensajes.front().Texto.startsWith("Error guardando el producto: \r\n"))
      << mensajes.front().Texto.toStdString();
  EXPECT_DOUBLE_EQ(LocalDe(kCola, "rPrecioU").toDouble(), 2800.0);
  // The caller's row keeps what was typed, posted.
  EXPECT_EQ(productos.State(), TEstadoDataSet::Navegando);
  EXPECT_DOUBLE_EQ(productos.FieldByName("rPrecioU").AsFloat(), 3000.0);
}

TEST_F(NuevoProductoVentana, SoloUnFavoritoRefrescaLosPaneles) {
  // The product starts each pass with what the previous one saved, so the second pass turns a
  // stored F into T.
  for (bool favorito : {false, true}) {
    SCOPED_TRACE(favorito);
    // The counters add up over the whole test, so they go back to zero to measure a single save.
    paneles->Rubros = paneles->Paneles = 0;
    ASSERT_TRUE(Editar(kCola, [&](TfrmNuevoProducto& v) {
      v.swFavorito->setChecked(favorito);
      v.actOK->trigger();
    }));
    EXPECT_EQ(LocalDe(kCola, "bFavorito"), favorito ? "T" : "F");
    EXPECT_EQ(paneles->Rubros, favorito ? 1 : 0);
    EXPECT_EQ(paneles->Paneles, favorito ? 1 : 0);
  }
  // Switched on by a click, the switch gives the panel text the name when it has none.
  ASSERT_FALSE(Editar(kCola, [&](TfrmNuevoProducto& v) {
    Poner(v.edtTextoPanel, "");
    QTest::mouseClick(v.swFavorito, Qt::LeftButton);
    EXPECT_EQ(v.edtTextoPanel->Edit->text(), kCola);
    // Emptying the panel text is an unsaved change. Yes accepts losing it, so cancelling closes
    // the window without a save.
    respuestas = {TBoton::Si};
    v.actCancelar->trigger();
  }));
}

TEST_F(NuevoProductoVentana, UnControlQueFallaDejaLaVentanaAbierta) {
  // Each case breaks one rule of an otherwise valid product and gives the title of the message
  // expected and the button that answers it.
  const struct {
    const char* caso;
    std::function<void(TfrmNuevoProducto&)> romper;
    const char* titulo;
    TBoton respuesta;
    // When true, the focus must land on the code field. The other cases leave the focus unchecked.
    bool focoEnCodigo;
  } casos[] = {
      {"código duplicado", [](TfrmNuevoProducto& v) { Poner(v.edtCodigo, "12"); }, "Información", TBoton::Ok, true},
      {"fraccionado con código de barras, CANCELAR",
       [](TfrmNuevoProducto& v) {
         v.chkFraccionado->setChecked(true);
         Poner(v.edtEAN[0], "7790001000011");
       },
       "Aparentemente hay un error", TBoton::Cancelar, false},
      {"sin descripción", [](TfrmNuevoProducto& v) { Poner(v.edtNombre, "   "); }, "Información", TBoton::Ok, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Emptied for each case because the title is compared with the first message, and earlier
    // cases would leave theirs in front.
    mensajes.clear();
    bool abierta = false;
    bool foco = false;
    Editar(kCola, [&](TfrmNuevoProducto& v) {
      // Clears the fraction mark and the bar codes first, so that the rule broken by the case is
      // the one that stops the save.
      v.chkFraccionado->setChecked(false);
      for (auto* e : v.edtEAN) Poner(e, "");
      c.romper(v);
      respuestas = {c.respuesta};
      v.actOK->trigger();
      // Taken before the cancel below, which closes the window.
      abierta = v.isVisible();
      foco = v.focusWidget() == v.edtCodigo->Edit;
      // Leaving without saving.
      respuestas = {TBoton::Si};
      v.actCancelar->trigger();
    });
    EXPECT_TRUE(abierta);
    ASSERT_FALSE(mensajes.empty());
    EXPECT_EQ(mensajes.front().Titulo, c.titulo);
    if (c.focoEnCodigo) {
      EXPECT_TRUE(foco);
    }
    // The list covers the whole test, so this also confirms that the cases before this one wrote
    // nothing.
    EXPECT_TRUE(Puts().isEmpty());
  }
  EXPECT_DOUBLE_EQ(LocalDe(kCola, "rPrecioU").toDouble(), 2800.0);
}

TEST_F(NuevoProductoVentana, CambiarYEliminarPreguntaYNoDejaLaVentanaAbierta) {
  bool abierta = false;
  // A confirmed delete closes the window as accepted, so Editar returns true even though the save
  // action was not used.
  ASSERT_TRUE(Editar(kCola, [&](TfrmNuevoProducto& v) {
    ASSERT_TRUE(v.Footer->Eliminar->isVisible());
    // Emptying the name makes an unsaved change, which brings up the second question after the
    // delete is confirmed.
    Poner(v.edtNombre, "");
    // Yes to the delete, No to losing the change: the window stays and nothing is deleted.
    respuestas = {TBoton::Ok, TBoton::No};
    v.btnEliminarClick();
    abierta = v.isVisible();
    EXPECT_EQ(Titulos().size(), 2);
    // The size check above does not stop the lambda, so this guard keeps mensajes[1] from being
    // read when it does not exist.
    if (Titulos().size() == 2) {
      EXPECT_EQ(mensajes[1].Texto, "Hay cambios que se perderán ¿Salir sin guardar?");
    }
    EXPECT_FALSE(v.Producto().Eliminado);
    // Asked again, the change may go: the product is deleted.
    respuestas = {TBoton::Ok, TBoton::Si};
    v.btnEliminarClick();
  }));
  EXPECT_TRUE(abierta);
  EXPECT_EQ(mensajes.front().Texto, "¿Está seguro de que quiere eliminar el producto?");
  // The stored name has changed by now, so the id comes from the caller's current row, which is
  // still the deleted product.
  const QString id = productos.FieldByName("id").AsString();
  EXPECT_EQ(Puts(), QStringList{"PUT /api/Productos/" + id + " 200"});
  // Deleting keeps the row in the file and marks it with a date in DeletedOn, and the cloud
  // receives it as an ordinary PUT.
  EXPECT_FALSE(Local("id = " + QuotedStr(id), "DeletedOn").isEmpty());
  EXPECT_FALSE(Local("id = " + QuotedStr(id), "UpdatedOn").isEmpty());
  // The emptied name was replaced rather than stored empty.
  EXPECT_EQ(Local("id = " + QuotedStr(id), "sNombre"), "Producto Eliminado");
}

TEST_F(NuevoProductoVentana, SinLasColumnasOpcionalesSusControlesSeOcultanYNoSeEscriben) {
  // The caller's rows carry only the columns the editor cannot do without.
  TMemTable minimo;
  QStringList columnas;
  // A column may appear in more than one entry, so names already taken are skipped and no field is
  // defined twice.
  for (const TColumnaProducto& c : ColumnasProducto())
    if (!c.Opcional && !columnas.contains(c.Columna)) {
      columnas << c.Columna;
      // Type and size are copied from the full dataset, so the values copied below fit their
      // fields.
      minimo.AddFieldDef(c.Columna, productos.FieldByName(c.Columna).DataType(),
                         productos.FieldByName(c.Columna).Size());
    }
  minimo.CreateTable();
  minimo.Open();
  ASSERT_TRUE(productos.Locate("sNombre", QString(kCola)));
  minimo.Append();
  for (const QString& n : columnas) minimo.FieldByName(n).SetValue(productos.FieldByName(n).AsVariant());
  minimo.Post();
  // Collects the names that fail, so one run reports them together. A control that is not in the
  // window is listed too. The test uses isHidden() because isVisible() is also false for a control
  // on a tab that is not the current one.
  QStringList visibles;
  actuar = [&](TfrmNuevoProducto& v) {
    for (const char* n :
         {"edtPromocion", "chkImprimirFechaDeEnvasado", "edtDiasVencimiento", "edtConsumoPreferente", "chkPublicarWeb",
          "edtPuntosFidelizacion", "edtUnidadesPorBulto", "cbNumeroDeImpresora2", "cbUnidadUMX", "edtCantidadUMX",
          "edtAgruparPor", "chkOferta", "chkRG532923", "chkIVAExento", "btnColor"})
      if (auto* w = v.findChild<QWidget*>(n); !w || !w->isHidden()) visibles << n;
    // Saving must still work when the optional columns are missing from the caller's rows.
    Poner(v.edtPrecios[0], "2900");
    v.actOK->trigger();
  };
  ASSERT_TRUE(EditarProducto(minimo)) << Titulos().join('|').toStdString();
  EXPECT_TRUE(visibles.isEmpty()) << visibles.join(',').toStdString();
  EXPECT_DOUBLE_EQ(LocalDe(kCola, "rPrecioU").toDouble(), 2900.0);
}

TEST_F(NuevoProductoVentana, CadaColumnaTieneSuControlYUnRubroDeshabilitaLosSuyos) {
  ASSERT_FALSE(Editar(kCola, [this](TfrmNuevoProducto& v) {
    // The rules name the controls they hide and disable: every one is in the window, with its
    // column's title.
    for (const TColumnaProducto& c : ColumnasProducto())
      for (const QString& n : c.Controles) {
        // The rules refer to controls by object name, so renaming a widget without its rule would
        // go unnoticed by the compiler. This lookup catches it.
        QWidget* w = v.findChild<QWidget*>(n);
        EXPECT_NE(w, nullptr) << n.toStdString();
        auto* e = qobject_cast<TMostrovaLiteMaterialEditBase*>(w);
        // The title belongs to the first control of a column, so further controls of the same
        // column are looked up but their titles are not compared.
        if (e && !c.Titulo.isEmpty() && n == c.Controles.front()) {
          EXPECT_EQ(e->Titulo->text(), c.Titulo) << n.toStdString();
        }
      }
    // Taken from the same rules the window applies, then used twice: these controls must be
    // disabled under kTipoRubro and enabled again under kTipoProducto.
    const QStringList rubro = VistaTipoProducto(kTipoRubro, false, 2).ControlesDeshabilitados;
    v.cbTipo->setCurrentIndex(kTipoRubro);
    // QComboBox does not emit activated when the index is set from code, so the selection handler
    // is called by hand.
    v.cbTipoSelect();
    for (const QString& n : rubro)
      if (QWidget* w = v.findChild<QWidget*>(n)) {
        EXPECT_FALSE(w->isEnabled()) << n.toStdString();
      }
    EXPECT_TRUE(v.edtImpuestoInterno->isEnabled());
    // The same field changes meaning with the type: a percentage with 4 decimals for this one, an
    // amount in $ for kTipoProducto below.
    EXPECT_EQ(v.edtImpuestoInterno->Titulo->text(), "Impuesto Interno %");
    EXPECT_EQ(v.edtImpuestoInterno->Edit->Decimales, 4);
    EXPECT_FALSE(v.pgProducto->isTabVisible(v.pgProducto->indexOf(v.tsOpcionales)));
    v.cbTipo->setCurrentIndex(kTipoProducto);
    v.cbTipoSelect();
    for (const QString& n : rubro)
      if (QWidget* w = v.findChild<QWidget*>(n)) {
        EXPECT_TRUE(w->isEnabled()) << n.toStdString();
      }
    EXPECT_EQ(v.edtImpuestoInterno->Titulo->text(), "Impuesto Interno $");
    EXPECT_TRUE(v.pgProducto->isTabVisible(v.pgProducto->indexOf(v.tsOpcionales)));
    EXPECT_FALSE(v.pgProducto->isTabVisible(v.pgProducto->indexOf(v.tsReceta)));
    respuestas = {TBoton::Si};
    v.actCancelarExecute();
  }));
}

TEST_F(NuevoProductoVentana, UnProveedorDesactivadoSeReemplazaPorElPrimeroAlGuardar) {
  // The product is of the demo's last supplier, which is then deactivated.
  ASSERT_GE(ProveedoresProducto().size(), 2);
  const QString original = ProveedoresProducto().last().id;
  ASSERT_TRUE(productos.Locate("sNombre", QString(kCola)));
  // This changes the caller's row in memory. The file keeps its supplier until the editor saves.
  productos.Edit();
  productos.FieldByName("idProveedor").SetAsString(original);
  productos.Post();
  QString error;
  ASSERT_TRUE(
      EjecutarQuery("Proveedores", "UPDATE Proveedores SET bActivo = 'F' WHERE id = " + QuotedStr(original), error))
      << error.toStdString();
  // Read again after the update, since the list leaves out the supplier just deactivated.
  const QList<TEntradaLista> activos = ProveedoresProducto();
  ASSERT_FALSE(activos.isEmpty());
  QString mostrado;
  ASSERT_TRUE(Editar(kCola, [&](TfrmNuevoProducto& v) {
    // The replacement already shows when the window opens, before anything is saved.
    mostrado = v.cbProveedores->currentText();
    v.actOK->trigger();
  })) << Titulos().join('|').toStdString();
  EXPECT_EQ(mostrado, activos.front().Texto);
  EXPECT_EQ(LocalDe(kCola, "idProveedor"), activos.front().id);
  EXPECT_NE(activos.front().id, original);
}

// --- The main window's commands -----------------------------------------------------------------

namespace {
// Here the editor is opened through the main window's own commands, on the main window's tables,
// so these tests cover the path from each command to the editor.
class NuevoProductoMain : public EntornoMainCatalogo {
protected:
  void TearDown() override {
    EntornoMainCatalogo::TearDown();
    // Emptied after the base has torn down the main window, so the price list's edit hook does not
    // stay installed for later tests.
    InstalarEditarProductoListPrecios({});
  }
  // The editor windows the commands open, each handled by Actuar.
  void AlAbrir(std::function<void(TfrmNuevoProducto&)> Actuar) {
    // Actuar is captured by value because it runs after AlAbrir has returned. The tests' lambdas
    // refer to their local variables, so the command must be triggered within the same test.
    InstalarEjecutorModal([this, Actuar](QDialog& d) {
      auto* v = qobject_cast<TfrmNuevoProducto*>(&d);
      if (!v) return int(mrCancel);
      ++abiertas;
      v->show();
      QCoreApplication::processEvents();
      Actuar(*v);
      const int r = v->isVisible() ? mrNone : v->result();
      v->hide();
      return r;
    });
  }
  int abiertas = 0;
};
}  // namespace

TEST_F(NuevoProductoMain, EditarProductoAbreElEditorSobreElProductoActual) {
  TPantallaVenta* pv = ventana->PantallaVenta;
  ASSERT_NE(pv, nullptr);
  EXPECT_TRUE(pv->sbEditarProducto->isEnabled());
  QAction* editar = ventana->Accion("actEditarProducto");
  QAction* nuevo = ventana->Accion("actNuevoProducto");
  ASSERT_NE(editar, nullptr);
  ASSERT_NE(nuevo, nullptr);
  EXPECT_EQ(editar->text(), "Editar Producto");
  EXPECT_EQ(nuevo->text(), "Nuevo Producto");
  EXPECT_EQ(editar->shortcut(), QKeySequence("Ctrl+E"));
  EXPECT_EQ(nuevo->shortcut(), QKeySequence("Ctrl+N"));

  TMemTable* productos = ventana->Tablas.TablaEnMemoria("Productos");
  ASSERT_TRUE(productos->Locate("sNombre", QString(kCola)));
  QString codigo, cabecera;
  AlAbrir([&](TfrmNuevoProducto& v) {
    codigo = v.edtCodigo->Edit->text();
    cabecera = v.Header->Texto();
    v.actCancelar->trigger();
  });
  editar->trigger();
  EXPECT_EQ(abiertas, 1);
  EXPECT_EQ(cabecera, "EDITAR PRODUCTO");
  EXPECT_EQ(codigo, "11");
  // The same handler serves this second window and overwrites codigo and cabecera, which is why
  // the first window's values are checked before this line.
  nuevo->trigger();
  EXPECT_EQ(abiertas, 2);
  EXPECT_EQ(cabecera, "NUEVO PRODUCTO");
}

TEST_F(NuevoProductoMain, AgregarProductoGuardaUnProductoQueElCampoDeProductoEncuentra) {
  QString codigo;
  AlAbrir([&](TfrmNuevoProducto& v) {
    codigo = v.edtCodigo->Edit->text();
    Poner(v.edtNombre, "TURRON DE PRUEBA");
    v.chkFraccionado->setChecked(false);
    Poner(v.edtCosto, "400");
    // Set after the cost, because the cost can recalculate the first price. In this order the
    // price stays at 500.
    Poner(v.edtPrecios[0], "500");
    v.actOK->trigger();
  });
  ventana->PantallaVenta->sbAgregarProductoClick();
  ASSERT_EQ(abiertas, 1) << Textos().toStdString();
  ASSERT_FALSE(codigo.isEmpty());
  // Typing the code that the editor proposed shows that the sale screen already finds the new
  // product without reloading.
  Teclear(codigo.toLatin1().constData());
  TMemTable& renglones = *ventana->Tablas.TablaEnMemoria("tblRenglones");
  ASSERT_FALSE(renglones.IsEmpty()) << Textos().toStdString();
  // The line just sold is the last one.
  renglones.Last();
  EXPECT_EQ(renglones.FieldByName("sNombre").AsString(), "TURRON DE PRUEBA");
}

TEST_F(NuevoProductoMain, LaRecetaDeLaDemoMuestraSusTresPestanas) {
  TMemTable* productos = ventana->Tablas.TablaEnMemoria("Productos");
  ASSERT_TRUE(productos->Locate("sCodProducto", QString("4001")));
  // Starts as false, so the test also fails if the editor does not open.
  bool tres = false;
  AlAbrir([&](TfrmNuevoProducto& v) {
    // Gives the capture a fixed size, and processEvents lets the layout settle before the picture
    // is taken.
    v.resize(1000, 700);
    QCoreApplication::processEvents();
    tres = v.pgProducto->isTabVisible(v.pgProducto->indexOf(v.tsReceta)) &&
           v.pgProducto->isTabVisible(v.pgProducto->indexOf(v.tsOpcionales)) &&
           v.pgProducto->isTabVisible(v.pgProducto->indexOf(v.tsAdicionales));
    EXPECT_EQ(v.cbTipo->currentText(), "Receta");
    EXPECT_TRUE(GuardarCaptura(v, "nuevo_producto"));
    v.actCancelar->trigger();
  });
  ventana->Accion("actEditarProducto")->trigger();
  EXPECT_EQ(abiertas, 1);
  EXPECT_TRUE(tres);
}

TEST_F(NuevoProductoMain, SoloUnFavoritoGuardadoReconstruyeElPanelDeAccesoRapido) {
  ASSERT_NE(ventana->Paneles, nullptr);
  TMemTable* productos = ventana->Tablas.TablaEnMemoria("Productos");
  for (bool favorito : {false, true}) {
    SCOPED_TRACE(favorito);
    ASSERT_TRUE(productos->Locate("sNombre", QString(kCola)));
    // Opening the main window may already have built the panel, so the count is compared with its
    // value just before the edit.
    const int antes = ventana->Paneles->Reconstrucciones;
    AlAbrir([&](TfrmNuevoProducto& v) {
      v.swFavorito->setChecked(favorito);
      v.actOK->trigger();
    });
    ventana->Accion("actEditarProducto")->trigger();
    EXPECT_EQ(ventana->Paneles->Reconstrucciones, antes + (favorito ? 1 : 0)) << Textos().toStdString();
  }
  EXPECT_EQ(abiertas, 2);
}

TEST_F(NuevoProductoMain, ElEditarDeLaListaDePreciosAbreElEditorSobreLaFila) {
  TfrmListPrecios lista;
  lista.Productos = ventana->Tablas.TablaEnMemoria("Productos");
  lista.show();
  QCoreApplication::processEvents();
  lista.edtBuscar->setText(kCola);
  QCoreApplication::processEvents();
  // With a single row left by the search, the current row has to be the product the editor is
  // expected to open.
  ASSERT_EQ(lista.sqlqyProductos.RecordCount(), 1);
  EXPECT_TRUE(lista.actEditarProducto->isEnabled());
  QString codigo;
  AlAbrir([&](TfrmNuevoProducto& v) {
    codigo = v.edtCodigo->Edit->text();
    v.actCancelar->trigger();
  });
  // The list asks for the editor through its hook, and the window that opens is handled by the
  // executor installed in AlAbrir.
  lista.actEditarProducto->trigger();
  EXPECT_EQ(abiertas, 1);
  EXPECT_EQ(codigo, "11");
}
