// The sale screen over the sale fixture, under the offscreen platform: the line panels, the
// totals area and the promotions panel, the customer of the sale, and clearing the sale, with the
// modal seam answering and recording. The screen is built into a small frame of its own, as the
// main window builds it into its own.
#include "tests/support/pantalla_venta_prueba.h"

#include "dialogs/umotivoeliminacion.h"
#include "app/ucomandos.h"
#include "app/umain_venta.h"
#include "kit/uventanas.h"
#include "data/globales_caja.h"
#include "data/globales_clienteventa.h"
#include "data/globales_esquema.h"
#include "sale/promotions/umotorpromociones.h"
#include "sale/ui/upanelpromocion.h"
#include "sale/ui/upanelrenglonventa.h"

#include "kit/SmallControls.h"
#include "kit/ThemeButton.h"

#include <QAction>
#include <QScrollArea>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

using PantallaVentaUI = EntornoPantallaVenta;

// Every change here goes in through the panel's own widgets and is then checked on the line, and
// the labels are checked after it, so both directions of the link are covered: panel to line and
// line to panel.
TEST_F(PantallaVentaUI, ElPanelDelRenglonMuestraYEscribeLaLinea) {
  TRengVentas* r = Agregar("100");
  TPanelRenglonVenta* p = PanelDe(r);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->isHidden());
  EXPECT_EQ(p->lblCodigo->text(), "COD 100");
  // The name edit may not exist at all for this product, so the pointer is tested before its
  // visibility; absent and hidden both count as not shown.
  EXPECT_TRUE(!p->edtNombre || p->edtNombre->isHidden());
  // Plus: the line's quantity and total follow; the wheel over the edit changes nothing.
  QTest::mouseClick(static_cast<QWidget*>(p->btnMas), Qt::LeftButton);
  Procesar();
  EXPECT_EQ(r->Quantity(), Currency(2));
  EXPECT_EQ(ValorEditRenglon(p->edtCantidad->text()), Currency(2));
  EXPECT_EQ(p->lblTotal->text(), FormatearCurrency(Currency(20)));  // 2 × 10
  // An angle delta of 120 is one wheel notch upwards. The event is sent straight to the edit and
  // handled before sendEvent returns, so the quantity can be read at once and must still be 2.
  QWheelEvent rueda(QPointF(5, 5), p->edtCantidad->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(p->edtCantidad, &rueda);
  EXPECT_EQ(r->Quantity(), Currency(2));
  // A typed quantity is written back on Enter; a letter and a separator of a whole product are refused.
  p->edtCantidad->setFocus();
  // The edit still holds the old quantity. Selecting it all makes the typed 3 replace it; without
  // this the digit would join the existing text. Of the three keys only the 3 stays.
  p->edtCantidad->selectAll();
  QTest::keyClicks(p->edtCantidad, "3a,");
  EXPECT_EQ(p->edtCantidad->text(), "3");
  QTest::keyClick(p->edtCantidad, Qt::Key_Return);
  Procesar();
  EXPECT_EQ(r->Quantity(), Currency(3));
  // Arrow down is minus.
  QTest::keyClick(p->edtCantidad, Qt::Key_Down);
  // The minus starts from the 3 just entered, giving 3 - 1 = 2. The line itself is read here, not
  // the labels.
  EXPECT_EQ(r->Quantity(), Currency(2));
}

// For this product the name edit stands in place of the label. No Enter is pressed at any point,
// so a row that already reads AB, then ABC, shows that typing alone writes it.
TEST_F(PantallaVentaUI, UnServicioEditaSuNombreYCadaTeclaReescribeLaFila) {
  TRengVentas* r = Agregar("300");
  TPanelRenglonVenta* p = PanelDe(r);
  ASSERT_NE(p, nullptr);
  ASSERT_FALSE(p->edtNombre->isHidden());
  EXPECT_TRUE(p->LabelProducto->isHidden());
  p->edtNombre->setFocus();
  p->edtNombre->clear();
  QTest::keyClicks(p->edtNombre, "AB");
  // The name is read from the table's current row, so the cursor is put on this line's row before
  // each read.
  IrAFila(*r);
  EXPECT_EQ(Texto(*r, "sNombre"), "AB");
  QTest::keyClicks(p->edtNombre, "C");
  IrAFila(*r);
  EXPECT_EQ(Texto(*r, "sNombre"), "ABC");
}

// A discount of 100 must leave the information panel hidden or never created, while 10 must create
// it and show the chip. The same line is used for both, so the panel has to follow a change of
// discount after each refresh.
TEST_F(PantallaVentaUI, UnDescuentoDeCienNoMuestraChipYUnoDeDiezSi) {
  TRengVentas* r = Agregar("100");
  r->SetDiscount(Currency(100));
  r->Refrescar();
  TPanelRenglonVenta* p = PanelDe(r);
  EXPECT_TRUE(!p->pnlInfo || p->pnlInfo->isHidden());
  r->SetDiscount(Currency(10));
  r->Refrescar();
  ASSERT_NE(p->pnlInfo, nullptr);
  EXPECT_FALSE(p->chipDescuento->isHidden());
  // A click on the discount chip is the line's discount section.
  std::optional<TSeccionRenglon> seccion;
  // The optional starts empty, and an empty optional equals no section. A click that never reached
  // this handler would therefore fail the check below instead of matching a default value.
  r->OnClickSeccion = [&](TRengVentas&, TSeccionRenglon s) { seccion = s; };
  QTest::mouseClick(p->lblChipDescuento, Qt::LeftButton);
  EXPECT_EQ(seccion, TSeccionRenglon::srDescuento);
}

TEST_F(PantallaVentaUI, ElAreaDeTotales) {
  Agregar("100");
  // The totals show after the promotions run that the add starts.
  mostrador->tmrPromocionesTimer();
  Procesar();
  EXPECT_EQ(venta->TotalVenta, Currency(10));  // one "100" at 10
  EXPECT_EQ(pantalla->lblTotal->text(), FormatearCurrency(Currency(10)));
  EXPECT_FALSE(pantalla->pnlTitulos->isHidden());
  // The two widths sit on either side of the limit: at 300 the description label is hidden, at 301
  // it is shown. The trace names the width that failed.
  for (int ancho : {300, 301}) {
    SCOPED_TRACE(ancho);
    pantalla->pnlTotal->setFixedWidth(ancho);
    Procesar();
    // The resize handler is called by hand, so the result does not depend on a resize event having
    // arrived.
    pantalla->pnlTotalResize();
    EXPECT_EQ(pantalla->lblTotalDesc1->isHidden(), ancho == 300);
  }
  pantalla->OcultarImpuestos();
  EXPECT_TRUE(pantalla->pnlTotalNeto->isHidden());
  EXPECT_TRUE(pantalla->pnlTotalImpuestos->isHidden());
}

// The same panel is taken through two states: two promotions, with a red button and no empty
// notice, then none, with the notice shown and the button back to grey.
TEST_F(PantallaVentaUI, ElPanelDePromociones) {
  PromocionesArray lista;
  SumarPromocionPanel("a-1", lista, 10, "DOS POR UNO");
  SumarPromocionPanel("b-2", lista, 5, "CLIENTE");
  pantalla->PanelPromocionesMostrado(MostrarPanelPromocion(lista));
  const auto paneles = pantalla->sbPromociones->widget()->findChildren<TPanelPromocion*>();
  ASSERT_EQ(paneles.size(), 2);
  // The object name is built from the promotion's id: a-1 becomes pnlPromoA1, with the dash
  // dropped and the letter in upper case.
  EXPECT_NE(pantalla->sbPromociones->widget()->findChild<TPanelPromocion*>("pnlPromoA1"), nullptr);
  EXPECT_EQ(pantalla->sbMostrarPromociones->StateNormal.Color, QColor(Qt::red));
  EXPECT_TRUE(pantalla->lblSinPromociones->isHidden());
  pantalla->LimpiarPanelPromocion();
  Procesar();
  EXPECT_FALSE(pantalla->lblSinPromociones->isHidden());
  EXPECT_EQ(pantalla->lblSinPromociones->text(), "No se aplicaron promociones");
  EXPECT_EQ(pantalla->sbMostrarPromociones->StateNormal.Color, QColor(0xE1, 0xE1, 0xE1));
  // The button shows the panel instead of the quick-access buttons, and hides it again.
  comandos->Accion("actMainMostrarPromociones")->trigger();
  EXPECT_FALSE(pantalla->pnlPromociones->isHidden());
  EXPECT_TRUE(marco.pnlBotonesRapidos->isHidden());
  // The panel is closed here by a click on the discounts label, not by triggering the command a
  // second time.
  QTest::mouseClick(pantalla->lblDescuentosDesc, Qt::LeftButton);
  EXPECT_TRUE(pantalla->pnlPromociones->isHidden());
  EXPECT_FALSE(marco.pnlBotonesRapidos->isHidden());
}

TEST_F(PantallaVentaUI, LaListaDosRetitulaLaColumnaDePrecio) {
  iCantidadListasDePrecios = 3;
  iListaDePreciosActual = 2;
  // CambiaLista takes no argument, so the number of lists and the current list have to be set
  // before it is called.
  venta->CambiaLista();
  pantalla->ListaProductosVisible(true);
  const QHeaderView* h = pantalla->ProductosGrid->horizontalHeader();
  // Position 3 is where the column is seen. It is turned into the model's own column number
  // because headerData expects that one, and the two differ once header sections are moved.
  const int columna = h->logicalIndex(3);
  EXPECT_EQ(pantalla->ProductosGrid->model()->headerData(columna, Qt::Horizontal).toString(), "Precio 2");
  EXPECT_EQ(pantalla->lblClienteListaPrecio->text(), "Lista 2");
  iCantidadListasDePrecios = 1;
}

// Two ids are involved. Typing sets the searched customer, and Return passes it on to the sale,
// closes the list and empties the search field.
TEST_F(PantallaVentaUI, BuscarYElegirUnCliente) {
  comandos->Accion("actMainCambiarCliente")->trigger();
  EXPECT_FALSE(pantalla->pnlListClientes->isHidden());
  EXPECT_TRUE(pantalla->pnlFacturador->isHidden());
  // The header follows the first match while typing.
  QTest::keyClicks(pantalla->edtCliente, "SUR");
  // Only the end of the label is compared because the customer's code comes before the name, as in
  // "2 / JUANA PARA HOY".
  EXPECT_TRUE(pantalla->lblClienteRazonSocial->text().endsWith("COMERCIAL SUR SA"));
  EXPECT_EQ(venta->idClienteBuscado, IdCliente("3"));
  QTest::keyClick(pantalla->edtCliente, Qt::Key_Return);
  EXPECT_EQ(venta->idClienteVenta, IdCliente("3"));
  EXPECT_TRUE(pantalla->pnlListClientes->isHidden());
  EXPECT_FALSE(pantalla->pnlFacturador->isHidden());
  EXPECT_TRUE(pantalla->edtCliente->text().isEmpty());
  EXPECT_EQ(NombreClienteVenta, "COMERCIAL SUR SA");
}

TEST_F(PantallaVentaUI, ElNombreDeUnaVentaNoLlegaAClientesYDuraHastaQueCambiaLaFila) {
  // The hook answers just the dialog that asks for the name. For other text requests it returns no
  // value, so an unexpected dialog gets no name by accident.
  InstalarGanchoTexto([](const TSolicitudTexto& s) -> std::optional<QString> {
    return s.Texto == "Ingresa el nombre" ? std::optional<QString>("JUANA PARA HOY") : std::nullopt;
  });
  ElegirCliente("2");
  QTest::mouseClick(pantalla->lblClienteRazonSocial, Qt::LeftButton);
  EXPECT_EQ(pantalla->lblClienteRazonSocial->text(), "2 / JUANA PARA HOY");
  EXPECT_EQ(NombreClienteVenta, "JUANA PARA HOY");
  // The typed name must stay out of both copies of the customer: the table in memory, checked
  // here, and the database row, checked next.
  EXPECT_EQ(Clientes.FieldByName("sRazonSocial").AsString(), "PEREZ JUAN");
  EXPECT_EQ(Valor("SELECT sRazonSocial FROM Clientes WHERE sCodCliente = '2'"), "PEREZ JUAN");
  ElegirCliente("1");
  EXPECT_EQ(NombreClienteVenta, "CONSUMIDOR FINAL");
}

TEST_F(PantallaVentaUI, UnClienteACreditoPasaLaVentaACreditoYUnoPredeterminadoNoSeEdita) {
  // Nothing but the edit of the current customer row is done here; posting it must be enough for
  // the sale and its label to turn to credit.
  Clientes.Edit();
  Clientes.FieldByName("bCredito").SetAsString("T");
  Clientes.FieldByName("soperadorcreacion").SetAsString("MOSTROVA");
  Clientes.Post();
  EXPECT_TRUE(venta->VentaACredito);
  EXPECT_EQ(pantalla->lblClienteCondVenta->text(), "A Credito");
  // Earlier messages are dropped so that the count of one covers only the refused edit.
  mensajes.clear();
  pantalla->sbEditClientClick();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto, "No se pueden editar los clientes predeterminados.");
  EXPECT_EQ(mensajes[0].Titulo, "Error");
}

// The counter belongs to the test's own observer, which stays registered while the screen's
// handler is disconnected. With the controls disabled, the loop posts a change on each customer,
// yet the observer must run once, when they are enabled again.
TEST_F(PantallaVentaUI, UnaDescargaEnClientesCorreElManejadorUnaSolaVez) {
  int veces = 0;
  const int observador = Clientes.AgregarObservadorCursor([&] { ++veces; });
  pantalla->DesconectarEventoClientes();
  Clientes.DisableControls();
  for (Clientes.First(); !Clientes.Eof(); Clientes.Next()) {
    Clientes.Edit();
    Clientes.FieldByName("sDomicilio").SetAsString("NUEVO");
    Clientes.Post();
  }
  Clientes.EnableControls();
  EXPECT_EQ(veces, 1);
  // The address is taken after the load but before the screen is reconnected, so it is still the
  // old one. Reconnecting must repaint it without any further move of the cursor.
  const QString antes = pantalla->lblClienteDireccion->text();
  pantalla->ReconectarEventoClientes();
  EXPECT_NE(pantalla->lblClienteDireccion->text(), antes);
  // The observer holds a reference to a local counter, so it is removed before the test returns; a
  // later cursor event would otherwise write to a dead variable.
  Clientes.QuitarObservadorCursor(observador);
}

// Three attempts to clear: an empty sale, which asks neither for confirmation nor for a reason; a
// wrong supervisor code; and a cancelled confirmation. The last two must leave the line in place.
TEST_F(PantallaVentaUI, LimpiarSinRenglonesNoPreguntaYUnCodigoErroneoNoLimpia) {
  UsarMotivosEliminacionMostrador = true;
  mensajes.clear();
  comandos->Accion("actMainLimpiarVenta")->trigger();
  EXPECT_TRUE(mensajes.empty());
  EXPECT_EQ(vista.PedidosMotivo, 0);

  Agregar("100");
  // A code is asked for when some operator has one and the current operator is not a supervisor.
  // Both flags are set so that the wrong code is really tried.
  HayOperadoresConCodigoSupervisor = true;
  OperadorEsSupervisor = false;
  codigoSupervisor = QStringLiteral("999999");
  comandos->Accion("actMainLimpiarVenta")->trigger();
  EXPECT_EQ(tblRenglones.RecordCount(), 1);
  ASSERT_FALSE(mensajes.empty());
  EXPECT_EQ(mensajes.back().Texto, "El código de supervisor ingresado no es válido.");
  // The supervisor check is turned off so that the next attempt gets as far as the confirmation.
  HayOperadoresConCodigoSupervisor = false;
  // A refused confirmation writes and clears nothing.
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Cancelar; };
  comandos->Accion("actMainLimpiarVenta")->trigger();
  EXPECT_EQ(tblRenglones.RecordCount(), 1);
  EXPECT_EQ(Valor("SELECT count(*) FROM PedidosItemsEliminados"), "0");
}

TEST_F(PantallaVentaUI, TresRenglonesConMotivoEscribenTresFilasYCuentanLaCaja) {
  // The apostrophe tests the quoting of the deleted lines' insert. The name is changed in the
  // database, where SQL needs it doubled, and in the product table in memory, where it is written
  // once.
  Ejecutar("UPDATE Productos SET sNombre = 'ALFAJOR D''ANGELO' WHERE sCodProducto = '200'");
  CambiarProducto("200", "sNombre", "ALFAJOR D'ANGELO");
  for (const char* c : {"100", "200", "700"}) Agregar(c);
  ASSERT_EQ(tblRenglones.RecordCount(), 3);
  ASSERT_TRUE(CrearTablaMotivosEliminacion());
  UsarMotivosEliminacionMostrador = true;
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Ok; };
  QString motivo;
  // This runs in place of each modal dialog. Dialogs other than the reason one are cancelled. For
  // that one the reasons are loaded by hand, the first is taken and its id kept, so the rows
  // written later can be matched to it.
  InstalarEjecutorModal([&](QDialog& d) {
    auto* m = qobject_cast<TfrmMotivoEliminacion*>(&d);
    if (!m) return int(mrCancel);
    m->CargarMotivos();
    if (m->Motivos.IsEmpty()) return int(mrCancel);
    m->Motivos.First();
    motivo = m->Motivos.FieldByName("id").AsString();
    return int(mrOk);
  });
  const QString caja = ObtenerIdCajaAbierta();
  // The counter may still be null, hence the IFNULL. It is read before and after the clear and
  // only the difference is checked, so earlier deletions in this till do not matter.
  const double antes = Valor("SELECT IFNULL(rCanVentasEliminadas,0) FROM Cajas WHERE id = '" + caja + "'").toDouble();
  comandos->Accion("actMainLimpiarVenta")->trigger();
  Procesar();
  ASSERT_FALSE(motivo.isEmpty());
  EXPECT_EQ(Valor("SELECT count(*) FROM PedidosItemsEliminados WHERE idMotivo = '" + motivo +
                  "' AND sVendedor = 'ANA GOMEZ' AND iMesa = 0"),
            "3");
  EXPECT_EQ(Valor("SELECT count(*) FROM PedidosItemsEliminados WHERE sLinea = 'ALFAJOR D''ANGELO'"), "1");
  // Three lines raise the counter by 3: it counts the deleted lines, not the cleared sale as one.
  EXPECT_DOUBLE_EQ(Valor("SELECT rCanVentasEliminadas FROM Cajas WHERE id = '" + caja + "'").toDouble() - antes, 3.0);
  EXPECT_EQ(tblRenglones.RecordCount(), 0);
  EXPECT_EQ(pantalla->CantidadPaneles(), 0);
}

// A cashier who clears the sale right after a scan, before the promotions' pause has shown the new
// total, still has the line's amount counted as deleted.
TEST_F(PantallaVentaUI, LimpiarEnseguidaDeAgregarCuentaElTotalDeLasLineas) {
  TRengVentas* r = Agregar("100");
  ASSERT_NE(r, nullptr);
  // The running timer proves that the promotions pause has not ended, which is the moment this
  // test is about.
  ASSERT_TRUE(mostrador->tmrPromociones.isActive());
  const double linea = tblRenglones.FieldByName("rTotal").AsFloat();
  // With a line of zero the final comparison would hold even if nothing were counted, so the
  // amount must be positive.
  ASSERT_GT(linea, 0.0);
  venta->TotalVenta = Currency();  // what the screen still holds until the pause ends
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Ok; };
  const QString caja = ObtenerIdCajaAbierta();
  const QString sql = "SELECT IFNULL(rTotVentasEliminadas,0) FROM Cajas WHERE id = '" + caja + "'";
  const double antes = Valor(sql).toDouble();
  comandos->Accion("actMainLimpiarVenta")->trigger();
  EXPECT_EQ(tblRenglones.RecordCount(), 0);
  // The sale's total was set to zero above, so this difference can only have come from the lines
  // themselves.
  EXPECT_DOUBLE_EQ(Valor(sql).toDouble() - antes, linea);
}

TEST_F(PantallaVentaUI, LimpiarConservaLaMesaYElCaptionDelCobro) {
  venta->NumeroMesaActual = 5;
  Agregar("100");
  // The flag is read on each clear: with it on, the command's text is GUARDAR and the billing
  // panel is light green; with it off, the next clear brings back COBRAR and another colour, even
  // though the sale is already empty.
  HacerPedidosEnLAN = true;
  EXPECT_TRUE(pantalla->LimpiarVenta(false));
  EXPECT_EQ(venta->NumeroMesaActual, 5);
  EXPECT_EQ(comandos->Accion("actMainGrabar")->text(), "GUARDAR (F10)");
  EXPECT_EQ(pantalla->pnlFacturador->palette().color(QPalette::Window), QColor(197, 225, 165));
  HacerPedidosEnLAN = false;
  EXPECT_TRUE(pantalla->LimpiarVenta(false));
  EXPECT_EQ(comandos->Accion("actMainGrabar")->text(), "COBRAR (F10)");
  EXPECT_NE(pantalla->pnlFacturador->palette().color(QPalette::Window), QColor(197, 225, 165));
  // No customer for an unknown default code: the focus waits in the customer search.
  NoPermitirCambiarElClientePredeterminado = true;
  EXPECT_TRUE(pantalla->LimpiarVenta(false));
  EXPECT_FALSE(comandos->Accion("actMainCambiarCliente")->isEnabled());
  NoPermitirCambiarElClientePredeterminado = false;
}

// The table assignment file is cut off inside its array, so it is not valid JSON. The clear must
// return false and still lower its "clearing" flag.
TEST_F(PantallaVentaUI, UnArchivoDeMesasMalFormadoHaceFallarLaLimpieza) {
  iCantidadDeMesas = 10;
  venta->NumeroMesaActual = 5;
  QFile f(ArchivoAsignarMesas());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("{\"W1\": [5,");
  // The file is closed first so that its content is written out before the clear reads it.
  f.close();
  EXPECT_FALSE(pantalla->LimpiarVenta(false));
  EXPECT_FALSE(pantalla->LimpiandoVenta);
  // The broken file is removed so that later clears do not read it.
  QFile::remove(ArchivoAsignarMesas());
}

}  // namespace

namespace {

// The global discount asks the frame's keypad, and the text dialog while there is none.
TEST_F(PantallaVentaUI, ElDescuentoGlobalSePideAlTecladoYSinElAlTexto) {
  Agregar("100");
  Procesar();
  int teclado = 0;
  // This first keypad answers with an accepted 10, which becomes the global discount without the
  // text dialog being needed.
  pantalla->Enlaces.PedirNumero = [&](const TSolicitudNumero&) -> std::optional<TRespuestaNumero> {
    ++teclado;
    TRespuestaNumero r;
    r.Aceptado = true;
    r.Valor = 10;
    return r;
  };
  venta->actMainDescuentosExecute();
  EXPECT_EQ(teclado, 1);
  EXPECT_EQ(venta->PorcentajeDescuentoGlobal, Currency(10));

  // A keypad that returns no value stands for a frame without one. The count reaching 2 shows that
  // it is still asked first, and the text answer then replaces the 10 with 5 instead of adding to
  // it.
  pantalla->Enlaces.PedirNumero = [&](const TSolicitudNumero&) -> std::optional<TRespuestaNumero> {
    ++teclado;
    return std::nullopt;
  };
  InstalarGanchoTexto([](const TSolicitudTexto&) -> std::optional<QString> { return QStringLiteral("5"); });
  venta->actMainDescuentosExecute();
  EXPECT_EQ(teclado, 2);
  EXPECT_EQ(venta->PorcentajeDescuentoGlobal, Currency(5));
}

}  // namespace
