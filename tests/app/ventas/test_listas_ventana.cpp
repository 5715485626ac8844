// The named product lists on the real main window after a demo login: the editor adds lists and
// products through its boxes, deletes and moves them in its modes and keeps the file in step; a
// list button of the window's customisable panel opens it as a picker whose product press adds
// the product to the sale; the '#' search orders the window's own products by code. Rendered to
// build/capturas/listas.<locale>.png with two lists of demo products.
#include "tests/support/capturas_prueba.h"
#include "tests/support/main_demo_prueba.h"
#include "tests/support/modales_prueba.h"

#include "app/umain_paneles.h"
#include "app/uventanas_listas.h"
#include "backoffice/ui/ulistas.h"
#include "kit/PanelPersonalizable.h"
#include "kit/ThemeButton.h"
#include "kit/fuentes.h"
#include "kit/ugrillaconpie.h"
#include "settings/ueditarpanel_logica.h"

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>

namespace {

// The tests open the lists window from its factory or through the main window's panel, press its
// real widgets, and then compare the buttons on screen, the messages shown and the lists file read
// back with LeerArchivoListas. The window loads that file while it opens, so a test that needs
// content writes the file before opening. Searches run by calling the timer's slot directly
// instead of waiting for it. The product table belongs to the main window, so the filter, order
// and current row left by one step are still there for the next.
class VentanaListas : public EntornoMainDemo {
protected:
  void SetUp() override {
    ::CargarFuentes();
    // The factories have to be registered before a test asks CrearVentana for TfrmListas; TearDown
    // empties that entry again.
    InstalarGanchosPrograma();
    EntornoMainDemo::SetUp();
    // A fatal assertion inside the base SetUp leaves only that function, so without this check the
    // fixture would go on with a half-built main window.
    if (HasFatalFailure()) return;
    CapturarLog();
  }
  void TearDown() override {
    // The check sits here so that it covers the log of each test in the fixture; a channel that
    // was not captured is null and is skipped.
    for (const auto& canal : m_canal) {
      if (!canal) continue;
      for (const QString& t : canal->Textos()) EXPECT_FALSE(t.contains(QStringLiteral("demo1234"))) << t.toStdString();
    }
    EntornoMainDemo::TearDown();
    // An empty factory replaces the one used here, so the registration does not outlive the
    // fixture.
    InstalarFabricaVentana(QStringLiteral("TfrmListas"), {});
  }

  // The caller owns the window although the main window is its parent, so it has to be destroyed
  // while the main window still exists; a local in the test does that, since TearDown comes later.
  // The result is null when the factory gives nothing or another type, which is why callers assert
  // on it first.
  std::unique_ptr<TfrmListas> Abrir() {
    auto* v = qobject_cast<TfrmListas*>(CrearVentana(QStringLiteral("TfrmListas"), ventana.get()));
    EXPECT_NE(v, nullptr);
    if (v) {
      v->show();
      // Lets the show take effect, so that visibility checks and key presses work on a window that
      // is really on screen.
      QCoreApplication::processEvents();
    }
    return std::unique_ptr<TfrmListas>(v);
  }
  // A demo product by its name: its id.
  QString Id(const QString& Nombre) {
    TMemTable& p = ventana->Tablas.Productos;
    // A search leaves its filter on this shared table and could hide the row looked for. Besides
    // dropping the filter, the call moves the current row. An unknown name fails the test but
    // still returns the id of whatever row is current.
    p.SetFiltered(false);
    EXPECT_TRUE(p.Locate(QStringLiteral("sNombre"), Nombre)) << Nombre.toStdString();
    return p.FieldByName(QStringLiteral("id")).AsString();
  }
  static QStringList Captions(const std::vector<TBotonLista*>& Botones) {
    QStringList r;
    for (const TBotonLista* b : Botones) r << b->text();
    return r;
  }
  // Hint is the field where the file keeps the product's id, so the result compares directly with
  // Id().
  static QStringList Hints(const std::vector<TProductoDeLista>& Productos) {
    QStringList r;
    for (const TProductoDeLista& p : Productos) r << p.Hint;
    return r;
  }
  // A file with no product section gives an empty optional, which becomes an empty vector here. A
  // test that has to tell "no section" from "no products" must look at the optional itself.
  std::vector<TProductoDeLista> ProductosDelArchivo() {
    const TContenidoListas c = LeerArchivoListas(ArchivoListas());
    return c.Productos.value_or(std::vector<TProductoDeLista>{});
  }
  // Messages come in the order they were shown. Calling last() on the result needs at least one
  // message.
  QStringList Mensajes() const {
    QStringList t;
    for (const auto& m : mensajes) t << m.Texto;
    return t;
  }
  // Presses near the top left corner instead of the centre, so the widget must be larger than 8
  // pixels each way.
  void Clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, 8)); }
};

TEST_F(VentanaListas, ElEditorAgregaListasYProductos) {
  ASSERT_FALSE(QFile::exists(ArchivoListas()));
  auto v = Abrir();
  ASSERT_TRUE(v);
  EXPECT_EQ(v->windowTitle(), QStringLiteral("Listas"));
  EXPECT_EQ(v->Productos(), &ventana->Tablas.Productos);
  EXPECT_EQ(v->tmrBuscarProducto.interval(), 50);
  EXPECT_FALSE(v->tmrBuscarProducto.isActive());
  EXPECT_FALSE(v->ProductosGrid->isVisible());
  EXPECT_EQ(v->edtListas->placeholderText(), QStringLiteral("Agregar Lista"));
  EXPECT_EQ(v->edtProducto->placeholderText(), QStringLiteral("Agregar Producto"));
  EXPECT_TRUE(v->BotonesListas().empty());

  // With no list a product has nowhere to go, and nothing is written.
  QTest::keyClicks(v->edtProducto, QStringLiteral("gaseosa"));
  // Typing only arms the 50 ms timer. Calling its slot by hand runs the same search without
  // depending on the clock.
  EXPECT_TRUE(v->tmrBuscarProducto.isActive());
  v->tmrBuscarProductoTimer();
  EXPECT_TRUE(v->ProductosGrid->isVisible());
  // A product has been found at this point, so the message is about the missing list and not about
  // an empty search.
  QTest::keyClick(v->edtProducto, Qt::Key_Return);
  EXPECT_EQ(Mensajes().last(), QStringLiteral("Seleccione la lista o creela antes de agregar un producto."));
  EXPECT_FALSE(QFile::exists(ArchivoListas()));
  // In the box Escape is used up by clearing the text and hiding the grid.
  QTest::keyClick(v->edtProducto, Qt::Key_Escape);
  EXPECT_TRUE(v->edtProducto->text().isEmpty());
  EXPECT_FALSE(v->ProductosGrid->isVisible());
  EXPECT_TRUE(v->isVisible()) << "Escape in the box does not close the window";

  // Enter or "+", a repeated name accepted, blanks alone ignored.
  QTest::keyClicks(v->edtListas, QStringLiteral("Bebidas"));
  QTest::keyClick(v->edtListas, Qt::Key_Return);
  v->edtListas->setText(QStringLiteral("Almacén"));
  Clic(v->btnAddLista);
  v->edtListas->setText(QStringLiteral("   "));
  Clic(v->btnAddLista);
  QTest::keyClicks(v->edtListas, QStringLiteral("Bebidas"));
  QTest::keyClick(v->edtListas, Qt::Key_Return);
  EXPECT_TRUE(v->edtListas->text().isEmpty());
  // Four attempts leave three entries: the blank one is dropped, the repeated name is kept, and
  // the order is the one they were added in.
  EXPECT_EQ(LeerArchivoListas(ArchivoListas()).Listas, (QStringList{"Bebidas", "Almacén", "Bebidas"}));

  // The first "Bebidas" chosen, a product found by name and added with Enter in the box, another
  // with Enter in the grid.
  Clic(v->BotonesListas()[0]);
  EXPECT_EQ(v->ListaActual, QStringLiteral("Bebidas"));
  EXPECT_TRUE(v->BotonesListas()[0]->Marcado());
  QTest::keyClicks(v->edtProducto, QStringLiteral("gaseosa cola"));
  v->tmrBuscarProductoTimer();
  QTest::keyClick(v->edtProducto, Qt::Key_Return);
  EXPECT_TRUE(v->edtProducto->text().isEmpty());
  v->edtProducto->setText(QStringLiteral("azucar"));
  v->tmrBuscarProductoTimer();
  // Enter in the grid adds the current row to the same list, after the product added from the box.
  QTest::keyClick(v->ProductosGrid, Qt::Key_Return);
  const QStringList bebidas{QStringLiteral("GASEOSA COLA 2.25 L"), QStringLiteral("AZUCAR 1 KG")};
  EXPECT_EQ(Captions(v->ProductosVisibles()), bebidas);
  const std::vector<TProductoDeLista> archivo = ProductosDelArchivo();
  EXPECT_EQ(Hints(archivo), (QStringList{Id(bebidas[0]), Id(bebidas[1])}));
  // A product is tied to its list by the list's name and not by its position. That is why the
  // third button, also called "Bebidas", shows these same products further down.
  for (const TProductoDeLista& p : archivo) EXPECT_EQ(p.Category, QStringLiteral("Bebidas"));

  // The other list is empty; the second "Bebidas" shows the same products as the first.
  Clic(v->BotonesListas()[1]);
  EXPECT_TRUE(v->ProductosVisibles().empty());
  EXPECT_FALSE(v->BotonesListas()[0]->Marcado());
  Clic(v->BotonesListas()[2]);
  EXPECT_EQ(Captions(v->ProductosVisibles()), bebidas);
}

TEST_F(VentanaListas, BorrarUnaListaDejaSusProductosEnElArchivo) {
  // One product in each list, so a deletion that touched the wrong category would show in the
  // file.
  GuardarArchivoListas(
      ArchivoListas(), {QStringLiteral("Bebidas"), QStringLiteral("Almacén")},
      {{Id("GASEOSA COLA 2.25 L"), "GASEOSA COLA 2.25 L", "Bebidas"}, {Id("AZUCAR 1 KG"), "AZUCAR 1 KG", "Almacén"}});
  auto v = Abrir();
  ASSERT_TRUE(v);
  // Loading picks the last list.
  EXPECT_EQ(v->ListaActual, QStringLiteral("Almacén"));
  EXPECT_EQ(Captions(v->ProductosVisibles()), QStringList{QStringLiteral("AZUCAR 1 KG")});

  // The button switches a mode. The first press starts it, clears the chosen list and turns the
  // caption into "Guardar"; the second press ends it. In between, pressing a list deletes it
  // instead of choosing it.
  Clic(v->btnEliminarLista);
  EXPECT_EQ(v->btnEliminarLista->text(), QStringLiteral("Guardar"));
  EXPECT_TRUE(v->ListaActual.isEmpty());
  EXPECT_TRUE(v->ProductosVisibles().empty());
  EXPECT_FALSE(v->ScrollBoxProductos->isEnabled());
  EXPECT_TRUE(v->ScrollBoxListas->isEnabled());
  // These controls would add, move or delete something else during the mode. btnEliminarLista is
  // left out because the same button has to end it.
  for (QWidget* w : std::initializer_list<QWidget*>{v->edtListas, v->btnAddLista, v->edtProducto, v->btnAddProducto,
                                                    v->btnMover, v->btnMoverLista, v->btnEliminar})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_EQ(v->BotonesListas()[0]->cursor().shape(), Qt::CrossCursor);

  Clic(v->BotonesListas()[0]);
  QCoreApplication::processEvents();  // the removal waits for the next turn of the event loop
  EXPECT_EQ(Captions(v->BotonesListas()), QStringList{QStringLiteral("Almacén")});
  const TContenidoListas c = LeerArchivoListas(ArchivoListas());
  EXPECT_EQ(c.Listas, QStringList{QStringLiteral("Almacén")});
  // The next check dereferences the optional, which is undefined when it is empty, so the test
  // must stop here in that case.
  ASSERT_TRUE(c.Productos);
  EXPECT_EQ(c.Productos->size(), 2u) << "the deleted list's product stays";

  Clic(v->btnEliminarLista);
  EXPECT_EQ(v->btnEliminarLista->text(), QStringLiteral("Eliminar"));
  EXPECT_TRUE(v->ScrollBoxProductos->isEnabled());
  EXPECT_TRUE(v->btnEliminar->isEnabled());
  EXPECT_EQ(v->BotonesListas()[0]->cursor().shape(), Qt::ArrowCursor);
  // The choice was emptied when the mode began; on leaving it the remaining list is chosen again.
  EXPECT_EQ(v->ListaActual, QStringLiteral("Almacén"));

  // Deleting a product: the cross cursor on the products, the list column off meanwhile.
  Clic(v->btnEliminar);
  EXPECT_FALSE(v->ScrollBoxListas->isEnabled());
  ASSERT_EQ(v->ProductosVisibles().size(), 1u);
  EXPECT_EQ(v->ProductosVisibles()[0]->cursor().shape(), Qt::CrossCursor);
  Clic(v->ProductosVisibles()[0]);
  // Like a list, a deleted product goes only when the event loop runs, so the file is read after
  // this.
  QCoreApplication::processEvents();
  // The file held two products, one of them from the list deleted earlier. Removing the sugar
  // leaves that one, still untouched.
  EXPECT_EQ(Hints(ProductosDelArchivo()), QStringList{Id("GASEOSA COLA 2.25 L")});
  Clic(v->btnEliminar);
  EXPECT_EQ(v->btnEliminar->text(), QStringLiteral("Eliminar"));
  EXPECT_TRUE(v->ScrollBoxListas->isEnabled());
}

TEST_F(VentanaListas, MoverElSegundoYElQuintoLosIntercambiaEnElArchivo) {
  std::vector<TProductoDeLista> productos;
  for (int i = 1; i <= 5; ++i) {
    productos.push_back({QStringLiteral("k%1").arg(i), QStringLiteral("K%1").arg(i), "Kiosco"});
    // Another list's product between them: the positions are those of the file.
    if (i == 2) productos.push_back({"x", "X", "Otra"});
  }
  // "Kiosco" goes last because loading chooses the last list, so its five products are on screen
  // without a press.
  GuardarArchivoListas(ArchivoListas(), {QStringLiteral("Otra"), QStringLiteral("Kiosco")}, productos);
  auto v = Abrir();
  ASSERT_TRUE(v);
  ASSERT_EQ(Captions(v->ProductosVisibles()), (QStringList{"K1", "K2", "K3", "K4", "K5"}));
  Clic(v->btnMover);
  EXPECT_EQ(v->btnMover->text(), QStringLiteral("Guardar"));
  EXPECT_FALSE(v->ScrollBoxListas->isEnabled());
  EXPECT_FALSE(v->btnEliminar->isEnabled());
  EXPECT_EQ(v->ProductosVisibles()[0]->cursor().shape(), Qt::DragMoveCursor);
  // The first press only marks the product; the second press, on another one, makes the swap.
  Clic(v->ProductosVisibles()[1]);
  EXPECT_TRUE(v->ProductosVisibles()[1]->Marcado());
  Clic(v->ProductosVisibles()[4]);
  // The file held k1, k2, x, k3, k4, k5. The buttons at 1 and 4 are the file's entries 1 and 5,
  // because x is not on screen but takes position 2. Swapping those two gives k1, k5, x, k3, k4,
  // k2 and leaves x in place. The file already has it before "Guardar" is pressed.
  EXPECT_EQ(Hints(ProductosDelArchivo()), (QStringList{"k1", "k5", "x", "k3", "k4", "k2"}));
  EXPECT_EQ(Captions(v->ProductosVisibles()), (QStringList{"K1", "K5", "K3", "K4", "K2"}));
  Clic(v->btnMover);
  EXPECT_EQ(v->btnMover->text(), QStringLiteral("Mover"));
  EXPECT_TRUE(v->ScrollBoxListas->isEnabled());

  // The lists the same way, with the product area off meanwhile.
  Clic(v->btnMoverLista);
  EXPECT_FALSE(v->ScrollBoxProductos->isEnabled());
  Clic(v->BotonesListas()[0]);
  Clic(v->BotonesListas()[1]);
  EXPECT_EQ(LeerArchivoListas(ArchivoListas()).Listas, (QStringList{"Kiosco", "Otra"}));
  Clic(v->btnMoverLista);
  EXPECT_EQ(v->btnMoverLista->text(), QStringLiteral("Mover"));
  EXPECT_TRUE(v->ScrollBoxProductos->isEnabled());
}

// From a list button of the main window's panel (the picker) and from the panel's "Listas" entry
// (the editor): a product press closes the window and the sale gets that product.
TEST_F(VentanaListas, ElegirUnProductoLoAgregaALaVenta) {
  const QString gaseosa = Id("GASEOSA COLA 2.25 L"), azucar = Id("AZUCAR 1 KG");
  GuardarArchivoListas(ArchivoListas(), {QStringLiteral("Bebidas"), QStringLiteral("Almacén")},
                       {{gaseosa, "GASEOSA COLA 2.25 L", "Bebidas"}, {azucar, "AZUCAR 1 KG", "Almacén"}});
  TPanelPersonalizable* panel = ventana->Paneles->PanelPersonalizable1;
  ASSERT_NE(panel, nullptr);
  // The button carries the name of the first list. Loading alone would choose "Almacén", so
  // opening on "Bebidas" shows that the button's name reached the window.
  QWidget* boton = panel->AgregarBoton(panel->AreaBotones(), "Bebidas", 7, "", 0, 0, 96, 60, clSkyBlue, 0, "", 0, true);
  ASSERT_NE(boton, nullptr);
  TModalesPrueba modales;
  struct Caso {
    const char* nombre;
    QWidget* sender;
    bool panelVisible;
    QString lista, producto;
  };
  // A null sender marks the editor case. It names no list, so the window is expected on the last
  // one, with its upper panel visible.
  const Caso casos[] = {{"desde un botón de lista", boton, false, QStringLiteral("Bebidas"), gaseosa},
                        {"como editor", nullptr, true, QStringLiteral("Almacén"), azucar}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Starts each case from an empty sale, so the single line counted below comes from this case's
    // product.
    ventana->PantallaVenta->LimpiarVenta(false);
    bool abierta = false;
    // The responder runs in place of the modal loop, and what it returns is the dialog's result.
    modales.Responder([&](QDialog& d) {
      auto* v = qobject_cast<TfrmListas*>(&d);
      // An ASSERT would not compile here, since it returns nothing from a lambda that has to
      // return a value. The cast to int keeps both returns of the same type.
      EXPECT_NE(v, nullptr);
      if (!v) return int(mrCancel);
      abierta = true;
      d.show();
      QCoreApplication::processEvents();
      EXPECT_EQ(v->Panel1->isVisible(), c.panelVisible);
      EXPECT_EQ(v->ListaActual, c.lista);
      EXPECT_EQ(v->ProductosVisibles().size(), 1u);
      if (!v->ProductosVisibles().empty()) Clic(v->ProductosVisibles()[0]);
      // The product press has to close the window by itself; nothing in the responder does it.
      EXPECT_FALSE(d.isVisible());
      return d.result();
    });
    if (c.sender) panel->Presionar(c.sender);
    else ventana->Paneles->PanelPersonalizable1ClickButtonLista(nullptr);
    // If the responder never ran, its checks would be skipped without a failure; this catches
    // that.
    EXPECT_TRUE(abierta);
    TMemTable& renglones = ventana->Tablas.tblRenglones;
    ASSERT_EQ(renglones.RecordCount(), 1);
    renglones.First();
    EXPECT_EQ(renglones.FieldByName(QStringLiteral("idProducto")).AsString(), c.producto);
  }
  // Closed without a product: the sale stays as it is.
  modales.Responder([](QDialog& d) { return d.result(); });
  // No product gives an empty optional, and the one line counted next is the sugar left by the
  // last case.
  EXPECT_EQ(MostrarListasPrincipal(*ventana, QStringLiteral("Bebidas")), std::nullopt);
  EXPECT_EQ(ventana->Tablas.tblRenglones.RecordCount(), 1);
}

TEST_F(VentanaListas, ArchivoQueFaltaOSinProductos) {
  {
    // The inner scope destroys this window before the file is written, so the second one has to
    // load it from the start.
    auto v = Abrir();
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->BotonesListas().empty());
    EXPECT_TRUE(v->BotonesProductos().empty());
    EXPECT_TRUE(v->ListaActual.isEmpty());
  }
  EXPECT_FALSE(QFile::exists(ArchivoListas())) << "opening writes nothing";
  QFile f(ArchivoListas());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(R"({"listas":["Bebidas","Kiosco"]})");
  f.close();
  auto v = Abrir();
  ASSERT_TRUE(v);
  EXPECT_EQ(Captions(v->BotonesListas()), (QStringList{"Bebidas", "Kiosco"}));
  // With lists but no product section the buttons appear and none is chosen, unlike a complete
  // file, where the last list is.
  EXPECT_TRUE(v->ListaActual.isEmpty());
  for (const TBotonLista* b : v->BotonesListas()) EXPECT_FALSE(b->Marcado());
  // SeleccionarLista with no such list changes nothing.
  v->SeleccionarLista(QStringLiteral("bebidas"));
  // List names are compared with their case, so "bebidas" does not match "Bebidas".
  EXPECT_TRUE(v->ListaActual.isEmpty());
  v->SeleccionarLista(QStringLiteral("Kiosco"));
  EXPECT_TRUE(v->BotonesListas()[1]->Marcado());
}

TEST_F(VentanaListas, UnArchivoIlegibleNoSeReemplaza) {
  QFile f(ArchivoListas());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The JSON breaks off before its closing bracket and brace, so it cannot be parsed.
  f.write(R"({"listas":["Bebidas")");
  f.close();
  auto v = Abrir();
  ASSERT_TRUE(v);
  ASSERT_FALSE(mensajes.empty());
  EXPECT_TRUE(mensajes.back().Texto.startsWith(QStringLiteral("El archivo de listas ")))
      << Mensajes().join('|').toStdString();
  QTest::keyClicks(v->edtListas, QStringLiteral("Kiosco"));
  QTest::keyClick(v->edtListas, Qt::Key_Return);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The raw bytes are compared because the parser cannot read this content. Adding "Kiosco" would
  // normally rewrite the file; here it must stay exactly as it was.
  EXPECT_EQ(f.readAll(), QByteArray(R"({"listas":["Bebidas")"));
  EXPECT_TRUE(v->BotonesListas().empty()) << "a list that was not kept is not shown";
}

TEST_F(VentanaListas, ElNumeralOrdenaLosProductosDeLaPrincipalPorCodigo) {
  auto v = Abrir();
  ASSERT_TRUE(v);
  TMemTable& p = ventana->Tablas.Productos;
  // Walks the rows the filter lets through and accepts equal neighbours. One row or none counts as
  // a failure, since it would prove no order. The walk leaves the table at its end.
  auto Ordenada = [&p](const char* Columna) {
    QString anterior;
    for (p.First(); !p.Eof(); p.Next()) {
      const QString actual = p.FieldByName(QString::fromLatin1(Columna)).AsString();
      if (QString::compare(anterior, actual, Qt::CaseInsensitive) > 0) return false;
      anterior = actual;
    }
    return p.RecordCount() > 1;
  };
  // The text before the '#' still filters, here to codes that begin with 1, while the '#' changes
  // the order from name to code.
  v->edtProducto->setText(QStringLiteral("1#"));
  v->tmrBuscarProductoTimer();
  EXPECT_TRUE(Ordenada("sCodProducto"));
  for (p.First(); !p.Eof(); p.Next())
    EXPECT_TRUE(p.FieldByName(QStringLiteral("sCodProducto")).AsString().startsWith(QLatin1Char('1')));
  v->edtProducto->setText(QStringLiteral("a"));
  v->tmrBuscarProductoTimer();
  // A search without the '#' puts the table back in name order.
  EXPECT_TRUE(Ordenada("sNombre"));
  // The order stays on the main window's table after the window closes.
  v.reset();
  // The filter is dropped so that the order is checked over the whole table and not just over the
  // last search's rows.
  p.SetFiltered(false);
  EXPECT_TRUE(Ordenada("sNombre"));
}

TEST_F(VentanaListas, CapturaConDosListas) {
  std::vector<TProductoDeLista> productos;
  TMemTable& p = ventana->Tablas.Productos;
  p.SetFiltered(false);
  // The demo's drinks in one list, the rest of its first products in the other.
  int bebidas = 0, almacen = 0;
  for (p.First(); !p.Eof(); p.Next()) {
    const QString nombre = p.FieldByName(QStringLiteral("sNombre")).AsString();
    const bool bebida = nombre.contains(QRegularExpression(QStringLiteral("^(AGUA|CERVEZA|GASEOSA|JUGO|VINO|SODA)")));
    // Each group stops at six. The loop goes on instead of breaking because the other group may
    // not be full: a seventh drink is skipped, but a later grocery product can still enter.
    if (bebida ? bebidas >= 6 : almacen >= 6) continue;
    ++(bebida ? bebidas : almacen);
    productos.push_back({p.FieldByName(QStringLiteral("id")).AsString(), nombre,
                         bebida ? QStringLiteral("Bebidas") : QStringLiteral("Almacén")});
  }
  ASSERT_GE(bebidas, 2);
  ASSERT_GE(almacen, 2);
  GuardarArchivoListas(ArchivoListas(), {QStringLiteral("Bebidas"), QStringLiteral("Almacén")}, productos);
  auto v = Abrir();
  ASSERT_TRUE(v);
  // Loading would choose "Almacén", the last list, so the drinks have to be chosen by name.
  v->SeleccionarLista(QStringLiteral("Bebidas"));
  EXPECT_EQ(int(v->ProductosVisibles().size()), bebidas);
  EXPECT_TRUE(GuardarCaptura(*v, QStringLiteral("listas"), QSize(900, 600)));
}

}  // namespace
