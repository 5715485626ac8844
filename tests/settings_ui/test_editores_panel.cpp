// The customisable panel's editors over a real encrypted database (the button editor's lists,
// texts, shortcut choices and write-back; the tabs editor), the quick-access button's caption and
// pictures, and the picture download through a loopback server.
#include "kit/MostrovaTheme.h"
#include "kit/PanelPersonalizable.h"
#include "kit/ulistaacciones.h"
#include "data/globales_retencion.h"
#include "data/panelclasses.h"
#include "settings/uhiloimagen.h"
#include "settings/ueditarpanel_logica.h"
#include "settings/uservicios.h"
#include "settings/ui/accesosrapidosbutton.h"
#include "settings/ui/ueditarbotonpanelinteligente.h"
#include "settings/ui/ueditartabspanelinteligente.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/servidor_http.h"

#include <QBuffer>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <atomic>

namespace {

// Each test gets a fresh fixture: a database filled with a few known rows, a parent widget and an
// action list. The expected ids and counts in the tests come from the rows inserted here, so
// changing a row can break several tests at once.
class EditoresPanel : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    Ejecutar("CREATE TABLE Productos (id TEXT, sCodProducto TEXT, sNombre TEXT, sTipoProducto TEXT, bActivo TEXT, DeletedOn TEXT)");
    Ejecutar("CREATE TABLE Productosextendido (id TEXT, idProductoExtendido TEXT, sTipoExtendido TEXT, bActivo TEXT, DeletedOn TEXT)");
    Ejecutar("CREATE TABLE Clientes (id TEXT, sCodCliente TEXT, sRazonSocial TEXT, sDomicilio TEXT, sTelefono TEXT, DeletedOn TEXT)");
    Ejecutar("CREATE TABLE Familias (id TEXT, sFamilia TEXT, DeletedOn TEXT)");
    Ejecutar("CREATE TABLE TiposMovCaja (id TEXT, sTipoMovCaja TEXT, iSumaResta INTEGER, iTipo INTEGER, bActivo TEXT, DeletedOn TEXT)");
    Ejecutar("CREATE TABLE TiposCondPago (id TEXT, sCondPago TEXT, sDescripcion TEXT, iTipo INTEGER, bActivo TEXT, DeletedOn TEXT)");
    Ejecutar("CREATE TABLE CuotasXCondPago (id TEXT, sCondPago TEXT, iCuota INTEGER)");
    Ejecutar("INSERT INTO Productos VALUES ('p1','1','YERBA MATE SUAVE','P','T',NULL),('p2','2','MATE COCIDO','P','T',NULL),"
             "('p3','3','YERBA COMPUESTA','P','T',NULL),('p4','4','VARIOS','U','T',NULL),('p5','5','INSUMO','I','T',NULL)");
    // The doubled quote is SQL escaping, so the stored name is BAR O'HIGGINS and a search for it
    // has to cope with a quote.
    Ejecutar("INSERT INTO Clientes VALUES ('c1','1','BAR O''HIGGINS','','',NULL)");
    Ejecutar("INSERT INTO TiposMovCaja VALUES ('m1','VENTA DE BOLSAS',1,0,'T',NULL),('m2','PAGO A PROVEEDOR',-1,0,'T',NULL)");
    Ejecutar("INSERT INTO TiposCondPago VALUES ('t1','VIS','VISA CREDITO ARGENTA',2,'T',NULL)");
    // Both instalment rows share the code VIS with the card above, so one card yields two grid
    // rows, one for 3 and one for 12 instalments.
    Ejecutar("INSERT INTO CuotasXCondPago VALUES ('q3','VIS',3),('q12','VIS',12)");
  }
  // A standard panel button with its shortcut action in the list.
  TBCMDButtonPanel* NuevoBoton(const QString& Caption, const QString& Atajo) {
    auto* b = new TBCMDButtonPanel(&raiz);
    b->setText(Caption);
    b->ShortCut = Atajo;
    auto* a = new QAction(Caption, &raiz);
    // The editor is handed one button and the action list, so the shortcuts of other buttons reach
    // it through their actions. Without this line Ctrl+1 would still look free in the shortcut
    // test.
    a->setShortcut(TextoAAtajo(Atajo));
    b->Accion = a;
    lista.Agregar(a);
    return b;
  }
  // Owns the actions as their Qt parent. It is declared before the list, so it is destroyed after
  // it, and the actions still exist while the list is torn down.
  QWidget raiz;
  TListaAcciones lista;
};

QStringList Textos(QComboBox* c) {
  QStringList l;
  for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
  return l;
}

}  // namespace

TEST_F(EditoresPanel, PagoTarjetaProponeElPlanEnDiecisieteCaracteres) {
  // The result is 17 characters with the suffix kept whole. " - 12" takes 5, leaving 12 for the
  // name, so ARGENTA is cut off; " - 3" takes 4, so VISA is padded with 9 spaces to fill 13.
  EXPECT_EQ(JustificarTexto("VISA CREDITO ARGENTA", " - 12"), "VISA CREDITO - 12");
  EXPECT_EQ(JustificarTexto("VISA", " - 3"), "VISA          - 3");
  TBCMDButtonPanel* b = NuevoBoton("Viejo", "");
  TfrmEditarBotonPanelPersonalizable w;
  w.Boton = b;
  w.ListaAcciones = &lista;
  w.show();
  w.cbListaAcciones->setCurrentIndex(9);
  // Setting the index from code does not emit the combo box's activated signal, which Qt reserves
  // for user choices, so the test runs the selection handler itself.
  w.cbListaAccionesSelect();
  ASSERT_EQ(w.grdLista->rowCount(), 2);
  w.grdLista->setCurrentCell(1, 0);
  EXPECT_EQ(w.edTexto->text(), "VISA CREDITO - 12");
  EXPECT_EQ(w.sedValor->value(), 12);
  w.actOKExecute();
  EXPECT_EQ(b->text(), "VISA CREDITO - 12");
  // The tag keeps the index of the chosen kind of action and the hint keeps the id of the chosen
  // row; together they are enough to find the choice again.
  EXPECT_EQ(Tag(b), 9);
  EXPECT_EQ(HintBoton(b), "q12");
  EXPECT_EQ(b->Value, 12);
  // The action mirrors the button.
  EXPECT_EQ(b->Accion->text(), "VISA CREDITO - 12");
  EXPECT_EQ(b->Accion->toolTip(), "q12");
  EXPECT_EQ(b->Accion->data().toInt(), 9);
}

TEST_F(EditoresPanel, LosAtajosOfrecidosSaltanLosUsadosYConservanElPropio) {
  NuevoBoton("Otro", "Ctrl+1");
  TBCMDButtonPanel* b = NuevoBoton("Este", "Ctrl+F5");
  TfrmEditarBotonPanelPersonalizable w;
  w.Boton = b;
  w.ListaAcciones = &lista;
  w.show();
  const QStringList opciones = Textos(w.cbAccesoRapido);
  EXPECT_EQ(opciones.first(), "");
  EXPECT_FALSE(opciones.contains("Ctrl+1"));
  for (const char* t : {"Ctrl+0", "Ctrl+2", "Ctrl+9", "Ctrl+F5", "Ctrl+F12"}) EXPECT_TRUE(opciones.contains(t)) << t;
  // The button's own action is in the list too, so Ctrl+F5 counts as used; it must still be
  // offered, and only once.
  EXPECT_EQ(opciones.count("Ctrl+F5"), 1);
  EXPECT_EQ(w.cbAccesoRapido->currentText(), "Ctrl+F5");
  // One empty entry, Ctrl+0 to Ctrl+9 and Ctrl+F1 to Ctrl+F12 make 1 + 10 + 12 = 23. The current
  // text is not a valid shortcut, so it adds no 24th entry.
  EXPECT_EQ(OpcionesAccesoRapido({}, "Ctrl+Nada", EsTextoDeAtajoValido).size(), 23);
  // Cancel leaves the button as it was.
  w.cbListaAcciones->setCurrentIndex(8);
  w.cbListaAccionesSelect();
  EXPECT_EQ(w.edTexto->text(), "EFECTIVO");
  w.actCancelExecute();
  EXPECT_EQ(b->text(), "Este");
  EXPECT_EQ(Tag(b), 0);
}

TEST_F(EditoresPanel, LaBusquedaPideTodasLasPalabrasYNoSeRompeConComillas) {
  // Words are split on blanks, extra blanks are dropped, and each word becomes its own LIKE
  // condition joined with AND, with quotes doubled. Blank input gives an empty filter, not a
  // condition that matches nothing.
  EXPECT_EQ(ArmarFiltroBusqueda("sNombre", "  yerba  o'mate "), "(sNombre LIKE '*yerba*') AND (sNombre LIKE '*o''mate*')");
  EXPECT_EQ(ArmarFiltroBusqueda("sNombre", "   "), "");
  TEstadoEditarBoton e;
  e.Cargar();
  e.Filtrar(0);
  EXPECT_EQ(e.TablaDe(0)->RecordCount(), 3);  // the base filter leaves out supplies and departments
  // Word order does not matter: p2 lacks YERBA and p3 lacks MATE, so only p1 remains, although its
  // name reads YERBA MATE.
  e.Filtrar(0, "mate yerba");
  ASSERT_EQ(e.TablaDe(0)->RecordCount(), 1);
  EXPECT_EQ(e.IdActual(0), "p1");
  e.Filtrar(1, "o'higgins");
  EXPECT_EQ(e.TablaDe(1)->RecordCount(), 1);
  e.Filtrar(3);
  EXPECT_EQ(e.IdActual(3), "p4");
  e.Filtrar(5);
  EXPECT_EQ(e.TablaDe(5)->RecordCount(), 1);
  EXPECT_EQ(e.TextoPropuesto(5), "PAGO A PROVEEDOR");
  // Here the proposed text is built from the number passed in, not from a table row.
  EXPECT_EQ(e.TextoPropuesto(6, 12.5), "Descuento de 12.5%");
}

TEST_F(EditoresPanel, UnProductoElegidoEnLaListaQuedaEnElBoton) {
  TBCMDButtonPanel* b = NuevoBoton("Acción 1", "");
  TfrmEditarBotonPanelPersonalizable w;
  w.Boton = b;
  w.ListaAcciones = &lista;
  w.show();
  w.edBuscar->setText("compuesta");
  w.edBuscarChange("compuesta");
  ASSERT_EQ(w.grdLista->rowCount(), 1);
  w.grdLista->setCurrentCell(0, 0);
  EXPECT_EQ(w.edTexto->text(), "YERBA COMPUESTA");
  w.cbAccesoRapido->setCurrentIndex(w.cbAccesoRapido->findText("Ctrl+3"));
  w.actOKExecute();
  EXPECT_EQ(HintBoton(b), "p3");
  EXPECT_EQ(b->ShortCut, "Ctrl+3");
  EXPECT_EQ(b->Accion->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_3));
  // Opened again, it shows the product of the button.
  TfrmEditarBotonPanelPersonalizable otra;
  // This editor gets no action list; the kind and the row are recovered from what OK stored in the
  // button, tag 0 and hint p3.
  otra.Boton = b;
  otra.show();
  EXPECT_EQ(otra.cbListaAcciones->currentIndex(), 0);
  EXPECT_EQ(otra.Estado.IdActual(0), "p3");
}

TEST_F(EditoresPanel, LaUltimaPestaniaNoSeBorraYElNombreSeCortaEnDiecisiete) {
  QTabBar tabs;
  tabs.addTab("General");
  TfrmEditarTabsPanelInteligente w;
  w.Tabs = &tabs;
  w.show();
  // With a single tab the delete request is ignored.
  w.Button2Click();
  EXPECT_EQ(w.Estado.Tabs, QStringList{"General"});
  w.Button1Click();
  EXPECT_EQ(w.Estado.Tabs, (QStringList{"General", "Nueva Pestaña 2"}));
  QTest::keyClicks(w.Edit1, "");
  // The field is emptied first so that the typed keys replace the proposed name instead of being
  // added to it. The new tab is the selected one, so the typing lands in entry 1.
  w.Edit1->clear();
  QTest::keyClicks(w.Edit1, "Bebidas sin alcohol y jugos");
  EXPECT_EQ(w.Estado.Tabs[1], "Bebidas sin alcoh");
  EXPECT_EQ(tabs.count(), 1);  // nothing reaches the panel before OK
  w.btnAceptarClick();
  ASSERT_EQ(tabs.count(), 2);
  EXPECT_EQ(tabs.tabText(1), "Bebidas sin alcoh");
  // Deleting works on the selected row: General goes, the second tab remains, and the next delete
  // is refused because it is now the last.
  w.ListBox1->setCurrentRow(0);
  w.Button2Click();
  EXPECT_EQ(w.Estado.Tabs, QStringList{"Bebidas sin alcoh"});
  w.Button2Click();
  EXPECT_EQ(w.Estado.Tabs.size(), 1);
}

TEST_F(EditoresPanel, ElBotonRapidoPintaElTextoCortadoYLosColoresDelTipo) {
  // Up to 36 characters are painted whole. Longer text keeps its first 32 plus the 4 characters of
  // " ...", so the result never exceeds 36.
  EXPECT_EQ(TAccesosRapidosButton::CaptionPintado(QString(40, 'a')), QString(32, 'a') + " ...");
  EXPECT_EQ(TAccesosRapidosButton::CaptionPintado(QString(36, 'a')), QString(36, 'a'));
  EXPECT_EQ(TAccesosRapidosButton::CaptionPintado(QString(40, QChar(0x00F1))).size(), 36);  // characters, not bytes
  // The button receives a pointer to this item, so the item is declared first and outlives it.
  TPanelItem cliente("BAR", "c1", "", "BAR", 0, true, TPanelItem::kCliente, "");
  TAccesosRapidosButton b;
  b.SetPanelItem(&cliente);
  EXPECT_EQ(b.StateNormal.Color, QColor(0xFF, 0xA5, 0x00));
  EXPECT_EQ(b.StateHover.Color, QColor(0xFF, 0xB5, 0x00));
  EXPECT_EQ(b.StateActive.Color, QColor(0xFF, 0, 0));
  for (int tag : {0, 1, 2, 3, 7}) {
    SCOPED_TRACE(tag);
    EXPECT_TRUE(QFile::exists(":/imagenes/" + TAccesosRapidosButton::NombreImagenDeTag(tag) + ".svg"));
  }
  b.Tag = 1;
  b.resize(92, 92);
  b.setText("BAR");
  QImage i(b.size(), QImage::Format_ARGB32);
  // Paints the widget into the image without showing it on screen, so single pixels can be
  // checked.
  b.render(&i);
  EXPECT_FALSE(b.Imagen.isNull());  // the built-in picture of its kind
  // The favourite mark in the top-right corner.
  EXPECT_EQ(QColor(i.pixel(b.width() - 5, 5)), QColor(255, 187, 50));
}

TEST_F(EditoresPanel, UnaImagenSeDescargaUnaVezYUnFalloNoDejaArchivo) {
  TServidorHttpPrueba servidor;
  // The server answers on its own threads while the test reads the count, hence the atomic.
  std::atomic<int> pedidos{0};
  QImage png(8, 8, QImage::Format_RGB32);
  png.fill(Qt::red);
  QByteArray cuerpo;
  {
    QBuffer b(&cuerpo);
    b.open(QIODevice::WriteOnly);
    png.save(&b, "PNG");
  }
  servidor.Servidor().Get("/foto.png", [&](const httplib::Request&, httplib::Response& r) {
    ++pedidos;
    r.set_content(cuerpo.toStdString(), "image/png");
  });
  servidor.Servidor().Get("/vieja.png", [&](const httplib::Request&, httplib::Response& r) {
    ++pedidos;
    r.set_redirect("/foto.png");
  });
  servidor.Servidor().Get("/negada.png", [&](const httplib::Request&, httplib::Response& r) {
    ++pedidos;
    // The refusal carries a body, so the download must judge by the status and not by having
    // received bytes.
    r.status = 403;
    r.set_content("prohibido", "text/plain");
  });
  servidor.Iniciar();
  // This setting is global and outlives the test, so its old value is kept and put back at the
  // end.
  const bool antes = MostrarImagenesEnBotones;
  MostrarImagenesEnBotones = true;
  // Each call builds a new button, so a picture obtained without a new request can only come from
  // the cached file.
  auto descargar = [](const QString& url) {
    TPanelItem item("Foto", "p1", "", "Foto", 0, false, 0, url);
    TAccesosRapidosButton b;
    b.SetPanelItem(&item);
    b.URLImagen = url;
    QSignalSpy listo(&b, &TAccesosRapidosButton::ImagenCargada);
    b.CargarImagen();
    // wait() counts only signals that arrive after it starts, so the signal must come through the
    // event loop even when the file is cached. It is expected after failures as well.
    EXPECT_TRUE(listo.wait(20000));
    return !b.Imagen.isNull();
  };
  EXPECT_TRUE(descargar(servidor.Url("/vieja.png")));
  EXPECT_EQ(pedidos, 2);  // the redirect followed
  // The file is stored under the address that was asked for, not the one the redirect led to.
  EXPECT_TRUE(QFile::exists(ArchivoCacheImagen(servidor.Url("/vieja.png"))));
  EXPECT_TRUE(descargar(servidor.Url("/vieja.png")));
  EXPECT_EQ(pedidos, 2);  // the second button finds the cached file
  EXPECT_FALSE(descargar(servidor.Url("/negada.png")));
  EXPECT_FALSE(QFile::exists(ArchivoCacheImagen(servidor.Url("/negada.png"))));
  // The port is read before stopping, so the address built below points to where nothing listens
  // any more. That address was never requested directly, so no cached file can hide the failure.
  const int puerto = servidor.Puerto();
  servidor.Detener();
  const QString caida = QStringLiteral("http://127.0.0.1:%1/foto.png").arg(puerto);
  EXPECT_FALSE(descargar(caida));
  EXPECT_FALSE(QFile::exists(ArchivoCacheImagen(caida)));
  MostrarImagenesEnBotones = antes;
}
