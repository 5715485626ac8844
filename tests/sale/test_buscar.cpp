// The product search of the product field: the input grammar and the lookup in one table, scale
// labels, the bare-number wait, Enter with its messages and sounds, "-*", the key filter, the
// list and the quick-access buttons.
#include "tests/support/mostrador_prueba.h"

#include "data/panelclasses.h"

#include <gtest/gtest.h>

namespace {

// The search tests type text as the product field would receive it, through a timer tick or
// through Enter, and read the outcome from the pending fields of the sale and from what the view
// was told.
class Buscar : public EntornoMostrador {
protected:
  void SetUp() override {
    EntornoMostrador::SetUp();
    // The currency sign is part of the input grammar, so it is fixed here for texts such as
    // "$150*500".
    sSimboloMoneda = QStringLiteral("$");
  }
  // One search tick that does not wait (as Enter runs it).
  void Tick(const QString& Texto) {
    // Far above the five ticks that a bare number waits for, so that "100" is searched at once.
    mostrador->ContadorEsperaNumerica = 9999;
    mostrador->tmrBuscarProductoTimer(Texto);
  }
  QString CodigoActual() { return Productos.FieldByName(QStringLiteral("sCodProducto")).AsString(); }
};

// An amount is divided by the price: $150 at 300 gives 0.5 of a fractional product, but 0 of a
// whole-unit one, where the part is dropped. A typed quantity is rounded instead, so 2.5 units
// become 3. Point and comma are read alike.
TEST_F(Buscar, GramaticaYBusquedaEnUnaTabla) {
  // Each case may first change one column of one product.
  struct TCaso {
    const char* caso;
    const char* texto;
    // Empty when the case runs on the products as they are.
    const char* cambiaProducto;
    const char* columna;
    const char* valor;
    const char* codigo;  // the product the search stops on ("" when not the 100)
    // What must be left pending on the sale: a quantity of 1 and a price of 0 mean that the text
    // gave neither.
    double cantidad, precio;
    int lista;  // -1: never told, 0 hidden, 1 shown
  };
  // Barcodes never touch the list, while the other texts show it. "7#1" finds the code "7*1",
  // because the numeral stands for an asterisk that belongs to the code and does not separate a
  // quantity. Letters before an asterisk are no quantity, so the pending one stays 1.
  static const TCaso casos[] = {
      {"EAN con cantidad", "3*7790000000805", "", "", "", "100", 3, 0, -1},
      {"importe de fraccionado", "$150*500", "500", "rPrecioU", "300", "500", 0.5, 300, 1},
      {"importe de unidades", "$150*200", "200", "rPrecioU", "300", "200", 0, 300, 1},
      {"2.5 de unidades", "2.5*200", "", "", "", "200", 3, 0, 1},
      {"2,5 de unidades", "2,5*200", "", "", "", "200", 3, 0, 1},
      {"2.5 de fraccionado", "2.5*500", "", "", "", "500", 2.5, 0, 1},
      {"2,5 de fraccionado", "2,5*500", "", "", "", "500", 2.5, 0, 1},
      {"letras antes del asterisco", "ab*100", "", "", "", "", 1, 0, 1},
      {"numeral en un código", "7#1", "700", "sCodProducto", "7*1", "700", 1, 0, 1},
      {"código de barras en sEan4", "7790000000836", "", "", "", "100", 1, 0, -1},
      {"EAN válido primero en los códigos de barras", "7790000000805", "200", "sCodProducto", "7790000000805", "100",
       1, 0, -1},
      {"otro texto primero en sCodProducto", "779200", "300", "sCodProducto", "779200", "300", 1, 0, 1},
      {"texto plano", "100", "", "", "", "100", 1, 0, 1},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.caso);
    venta->Reiniciar();
    Procesar();
    // Nothing here puts the column back, so changes carry over to the later cases. Once product
    // 200 has taken a barcode as its code, a later case cannot count on finding it by "200".
    if (*c.cambiaProducto)
      CambiarProducto(QString::fromLatin1(c.cambiaProducto), QString::fromLatin1(c.columna), QString::fromUtf8(c.valor));
    // The whole list from its first row, so that a product left current by the previous case
    // cannot pass for a match.
    Productos.SetFiltered(false);
    Productos.First();
    // Emptied so that a search that says nothing about the list can be told apart from one that
    // hides it.
    vista.ListaVisible.reset();
    Tick(QString::fromUtf8(c.texto));
    if (*c.codigo) {
      EXPECT_EQ(venta->idProductoBuscado, IdProducto(QString::fromLatin1(c.codigo)));
    } else {
      EXPECT_NE(venta->idProductoBuscado, IdProducto(QStringLiteral("100")));
    }
    EXPECT_EQ(venta->CantidadAAgregar, Currency::DesdeDouble(c.cantidad));
    EXPECT_EQ(venta->PrecioAAgregar, Currency::DesdeDouble(c.precio));
    EXPECT_EQ(vista.ListaVisible, c.lista < 0 ? std::optional<bool>() : std::optional<bool>(c.lista == 1));
  }
}

// Both texts must find the same product by a word inside its name, and the apostrophe must get
// through as an ordinary character of the search text.
TEST_F(Buscar, UnNombreNoEncontradoListaPorPalabrasYNuncaInsumos) {
  for (const char* texto : {"ORO", "D'ORO"}) {
    SCOPED_TRACE(texto);
    Tick(QString::fromUtf8(texto));
    QStringList nombres;
    for (Productos.First(); !Productos.Eof(); Productos.Next())
      nombres << Productos.FieldByName(QStringLiteral("sNombre")).AsString();
    // The whole list is compared, so a supply that also matched the word would fail the test.
    EXPECT_EQ(nombres, QStringList{QStringLiteral("MANI D'ORO")});
    EXPECT_EQ(vista.ListaVisible, std::optional<bool>(true));
  }
}

// A text with a numeral is taken for a code and orders the list by code; any other text orders it
// by name.
TEST_F(Buscar, ElOrdenDeLaListaSigueAlNumeral) {
  auto columna = [&](const char* c) {
    QStringList v;
    for (Productos.First(); !Productos.Eof(); Productos.Next()) v << Productos.FieldByName(QString::fromLatin1(c)).AsString();
    return v;
  };
  Tick(QStringLiteral("1#0"));
  QStringList codigos = columna("sCodProducto");
  // Lifting the filter keeps the order, so it can be checked over all the products instead of the
  // few that matched.
  Productos.SetFiltered(false);
  codigos = columna("sCodProducto");
  QStringList ordenados = codigos;
  // The list orders without regard to case, so the reference has to be sorted the same way.
  ordenados.sort(Qt::CaseInsensitive);
  EXPECT_EQ(codigos, ordenados);
  Tick(QStringLiteral("100"));
  Productos.SetFiltered(false);
  QStringList nombres = columna("sNombre"), porNombre = nombres;
  porNombre.sort(Qt::CaseInsensitive);
  EXPECT_EQ(nombres, porNombre);
}

// In this mode the whole text is one code: there is no name search, and the list is not shown by
// the search. Leading zeros do not count, so "000123" finds the barcode "123".
TEST_F(Buscar, SoloCodigosDeBarras) {
  BuscarSoloCodigoDeBarras = true;
  CambiarProducto(QStringLiteral("700"), QStringLiteral("sEan"), QStringLiteral("123"));
  Tick(QStringLiteral("000123"));
  EXPECT_EQ(venta->idProductoBuscado, IdProducto(QStringLiteral("700")));
  // A product found this way counts as having its quantity given, so the add will not ask the
  // scale for it.
  EXPECT_TRUE(venta->CantidadYaIndicada);
  EXPECT_FALSE(vista.ListaVisible.has_value());  // never shown by the search

  Tick(QStringLiteral("999999"));
  // A code that is not found must also clear the product of the previous search, or Enter could
  // add the wrong one.
  EXPECT_TRUE(venta->idProductoBuscado.isEmpty());
  EXPECT_TRUE(Productos.IsEmpty());
  EXPECT_EQ(vista.ListaVisible, std::optional<bool>(false));
  // A name is no code: the name search is off.
  Tick(QStringLiteral("GASEOSA"));
  EXPECT_TRUE(Productos.IsEmpty());

  // Digits pass from both parts of the keyboard but the asterisk only from the numeric pad.
  // Letters and the space are refused, while editing and function keys go through.
  const struct {
    int tecla;
    bool numerica, aceptada;
  } teclas[] = {{Qt::Key_A, false, false}, {Qt::Key_5, false, true},       {Qt::Key_5, true, true},
                {Qt::Key_Asterisk, true, true}, {Qt::Key_Asterisk, false, false}, {Qt::Key_Backspace, false, true},
                {Qt::Key_F5, false, true},      {Qt::Key_Space, false, false}};
  for (const auto& t : teclas) {
    SCOPED_TRACE(t.tecla);
    EXPECT_EQ(TMostradorVenta::TeclaAceptadaEnBuscador(t.tecla, t.numerica), t.aceptada);
  }
  BuscarSoloCodigoDeBarras = false;
  EXPECT_TRUE(TMostradorVenta::TeclaAceptadaEnBuscador(Qt::Key_A, false));
}

// Pairs are quantity first, then code. In "2|100|3|200|5" the last 5 has no code after it and is
// dropped, which leaves two lines.
TEST_F(Buscar, ParesYListasDeItems) {
  Tick(QStringLiteral("2|100|3|200|5"));
  ASSERT_EQ(venta->Renglones().size(), 2u);
  EXPECT_EQ(venta->Renglones()[0]->Quantity(), Currency(2));
  EXPECT_EQ(venta->Renglones()[1]->Quantity(), Currency(3));
  EXPECT_EQ(vista.Texto, QString());

  venta->Reiniciar();
  Procesar();
  Tick(QStringLiteral("1|100|x|200|4|300"));  // a quantity that is no number ends the list
  EXPECT_EQ(venta->Renglones().size(), 1u);

  venta->Reiniciar();
  Procesar();
  // A marker in the field shows whether the search wrote to it: a list that was taken empties it,
  // and an ordinary text leaves it alone.
  vista.Texto = QStringLiteral("<sin cambio>");
  // The line's quantity comes from cantP, here 2, while serie and cantU are joined into its
  // comment as "A1;1.5". The unknown product 999 is skipped without stopping the rest.
  Tick(QStringLiteral(R"([{"plu":"100","serie":"A1","cantU":1.5,"cantP":2},{"plu":"999","serie":"B","cantU":1,"cantP":1}])"));
  ASSERT_EQ(venta->Renglones().size(), 1u);
  EXPECT_EQ(venta->Renglones()[0]->Quantity(), Currency(2));
  EXPECT_EQ(venta->Renglones()[0]->Comentario(), QStringLiteral("A1;1.5"));
  EXPECT_EQ(vista.Texto, QString());

  venta->Reiniciar();
  Procesar();
  vista.Texto = QStringLiteral("<sin cambio>");
  Tick(QStringLiteral(R"([{"plu":"999","serie":"B","cantU":1,"cantP":1}])"));
  EXPECT_TRUE(venta->Renglones().empty());
  // A readable list counts as handled even when none of its products exist, so the field is
  // emptied all the same.
  EXPECT_EQ(vista.Texto, QString());

  // A list that cannot be read is an ordinary text.
  vista.Texto = QStringLiteral("<sin cambio>");
  // The comma before the closing brace makes this invalid JSON.
  Tick(QStringLiteral(R"([{"plu":100,}])"));
  EXPECT_TRUE(venta->Renglones().empty());
  EXPECT_EQ(vista.Texto, QStringLiteral("<sin cambio>"));
}

// A label is the prefix, five digits of product code, five of value and a check digit: 20 12345
// 01250 8 carries 12.50 with two decimals. For a fractional product priced at 20 that amount
// becomes 12.50 / 20 = 0.625, while a department keeps one unit at 12.50.
TEST_F(Buscar, EtiquetasDeBalanza) {
  CodeBarIncio = QStringLiteral("20");
  CodeBarFormato = 1;
  CodeBarDecimales = 2;
  // Labels with this code name no product of their own: the amount goes to the product that holds
  // the code, as one unit at the label's price.
  CodeBarCodigoDeSuma = QStringLiteral("99998");
  const struct {
    const char* caso;
    const char* producto;
    int contiene;
    const char* etiqueta;
    double cantidad, precio;
  } casos[] = {
      {"unidades por peso 00002", "200", 1, "2012345000028", 2, 0},
      {"fraccionado con importe", "500", 0, "2012345012508", 0.625, 0},  // 12.50 at 20
      {"rubro con importe", "400", 0, "2012345012508", 1, 12.5},
      {"etiqueta genérica", "", 0, "2099998123450", 1, 123.45},
  };
  CambiarProducto(QStringLiteral("600"), QStringLiteral("bEsFraccionado"), QStringLiteral("T"));
  // A product without a price has nothing to divide the amount by, so 123.45 has to arrive as the
  // price and not as a quantity.
  CambiarProducto(QStringLiteral("600"), QStringLiteral("rPrecioU"), 0);
  CambiarProducto(QStringLiteral("600"), QStringLiteral("sCodProducto"), QStringLiteral("99998"));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // The cases use 1 for labels that carry a weight and 0 for those that carry an amount.
    CodeBarContiene = c.contiene;
    venta->Reiniciar();
    Procesar();
    // The label's code is lent to one product at a time and handed back at the end of the round;
    // two products holding 12345 would leave the next case to chance.
    if (*c.producto) CambiarProducto(QString::fromLatin1(c.producto), QStringLiteral("sCodProducto"), QStringLiteral("12345"));
    Tick(QString::fromLatin1(c.etiqueta));
    EXPECT_EQ(venta->idProductoBuscado, IdProducto(QString::fromLatin1(*c.producto ? c.producto : "600")));
    EXPECT_EQ(venta->CantidadAAgregar, Currency::DesdeDouble(c.cantidad));
    EXPECT_EQ(venta->PrecioAAgregar, Currency::DesdeDouble(c.precio));
    if (*c.producto) CambiarProducto(QString::fromLatin1(c.producto), QStringLiteral("sCodProducto"), QString::fromLatin1(c.producto));
  }
}

// With a third argument the lookup reports through it and leaves the sale alone, so a search on
// the stock screen cannot disturb a sale in progress.
TEST_F(Buscar, ElLookupDelStockDevuelveLaEtiquetaSinTocarLaVenta) {
  CodeBarIncio = QStringLiteral("20");
  CodeBarFormato = 1;
  CodeBarDecimales = 2;
  CodeBarContiene = 1;
  CambiarProducto(QStringLiteral("200"), QStringLiteral("sCodProducto"), QStringLiteral("12345"));
  // Values that no lookup would produce here, so any write to the sale shows up in the checks
  // below.
  venta->CantidadAAgregar = Currency(7);
  venta->idProductoBuscado = QStringLiteral("sin cambio");
  TMostradorVenta::TBusquedaStock stock;
  mostrador->BuscarProductoEnIndices(QStringLiteral("2012345000028"), QStringLiteral("2012345000028"), &stock);
  EXPECT_EQ(Productos.FieldByName(QStringLiteral("id")).AsString(), IdProducto(QStringLiteral("200")));
  // The stock tab makes the same line quantity the sale would: grams of a whole-unit product.
  EXPECT_EQ(stock.CantidadEtiqueta.Multiplicar(1000.0), Currency(2));
  EXPECT_EQ(venta->CantidadAAgregar, Currency(7));
  EXPECT_EQ(venta->idProductoBuscado, QStringLiteral("sin cambio"));

  // A quote is no part of a code there; the sale's own lookup keeps it.
  stock = {};
  mostrador->BuscarProductoEnIndices(QStringLiteral("7'00"), QStringLiteral("7'00"), &stock);
  EXPECT_EQ(Productos.FieldByName(QStringLiteral("id")).AsString(), IdProducto(QStringLiteral("700")));
  // The text was no scale label, so there is no quantity to report.
  EXPECT_TRUE(stock.CantidadEtiqueta.EsCero());
  // The first lookup left 700 current, so the list is reset before the same text is tried through
  // the sale.
  Productos.SetFiltered(false);
  Productos.First();
  mostrador->BuscarProductoEnIndices(QStringLiteral("7'00"), QStringLiteral("7'00"));
  EXPECT_NE(venta->idProductoBuscado, IdProducto(QStringLiteral("700")));
}

// At 500 ms a tick, a bare number waits 2.5 seconds, which leaves time to go on typing a longer
// code or an asterisk. Enter searches at once.
TEST_F(Buscar, UnNumeroSoloEsperaCincoTicksYEnterNoEspera) {
  mostrador->edtProductoChange(QStringLiteral("1"));
  EXPECT_TRUE(mostrador->tmrBuscarProducto.isActive());
  EXPECT_EQ(mostrador->tmrBuscarProducto.interval(), 500);
  EXPECT_EQ(vista.ListaVisible, std::optional<bool>(true));
  mostrador->edtProductoChange(QString());
  EXPECT_EQ(vista.ListaVisible, std::optional<bool>(false));
  // The ticks are called by hand; the first four only count, and the fifth searches.
  for (int tick = 1; tick <= 5; ++tick) {
    SCOPED_TRACE(tick);
    mostrador->tmrBuscarProductoTimer(QStringLiteral("100"));
    EXPECT_EQ(venta->idProductoBuscado.isEmpty(), tick < 5);
  }
  // Back to zero after the search, so the next number waits its full five ticks.
  EXPECT_EQ(mostrador->ContadorEsperaNumerica, 0);
  EXPECT_FALSE(mostrador->tmrBuscarProducto.isActive());  // a search that ran stops it
  // The result is the text to leave in the field: empty when the input was used up, unchanged when
  // it was not.
  EXPECT_EQ(mostrador->edtProductoKeyDown(QStringLiteral("200")), QString());
  ASSERT_EQ(venta->Renglones().size(), 1u);
  EXPECT_EQ(venta->Renglones()[0]->idProducto, IdProducto(QStringLiteral("200")));
  EXPECT_FALSE(venta->ProcesandoEnter);
}

// Enter does in one go what otherwise takes several steps: it searches, adds the 3 units, resets
// the pending quantity to 1, hides the list and gives the focus back to the field.
TEST_F(Buscar, EnterConCantidadYEanAgregaYOcultaLaLista) {
  EXPECT_EQ(mostrador->edtProductoKeyDown(QStringLiteral("3*7790000000805")), QString());
  ASSERT_EQ(venta->Renglones().size(), 1u);
  EXPECT_EQ(venta->Renglones()[0]->Quantity(), Currency(3));
  EXPECT_EQ(vista.ListaVisible, std::optional<bool>(false));
  EXPECT_EQ(venta->CantidadAAgregar, Currency(1));
  EXPECT_GE(vista.Enfoques, 1);
}

// The setting governs only the message box. The error sound and the emptied field come in both
// cases, so the next scan does not join the failed text.
TEST_F(Buscar, EnterSinProductoConYSinMensaje) {
  for (bool mensaje : {false, true}) {
    SCOPED_TRACE(mensaje);
    MostrarMensajeDeProductoNoEncontrado = mensaje;
    mensajes.clear();
    sonidos.clear();
    vista.Texto = QStringLiteral("<sin cambio>");
    EXPECT_EQ(mostrador->edtProductoKeyDown(QStringLiteral("ZZZ")), QString());
    EXPECT_EQ(vista.Texto, QString());
    EXPECT_EQ(sonidos, QStringList{QStringLiteral("beepi.wav")});
    ASSERT_EQ(mensajes.size(), mensaje ? 1u : 0u);
    if (mensaje) {
      EXPECT_EQ(mensajes[0].Texto, QStringLiteral("No se encontro el producto ZZZ"));
      EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Mostrova"));
    }
    EXPECT_TRUE(venta->Renglones().empty());
  }
}

// The order is checked before anything is added, and the typed text comes back unchanged, so the
// operator does not lose it.
TEST_F(Buscar, UnDeliveryQueNoEstaEnPreparacionNoAgrega) {
  venta->idPedidoDelivery = QStringLiteral("d1");
  EXPECT_EQ(mostrador->edtProductoKeyDown(QStringLiteral("100")), QStringLiteral("100"));
  EXPECT_TRUE(venta->Renglones().empty());
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Información"));
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("Solo se puede editar el Delivery cuando el estado es \"En Preparación\"."));
  // With the order in preparation, the same text adds its line.
  venta->PedidoDeliveryEnPreparacion = true;
  mostrador->edtProductoKeyDown(QStringLiteral("100"));
  EXPECT_EQ(venta->Renglones().size(), 1u);
}

// A department without an amount cannot be priced, so Enter hands over to the department action
// and adds nothing. With "$80*400" the amount is already there and the line is made directly at
// 80.
TEST_F(Buscar, UnRubroSinPrecioVaALaVentaPorRubro) {
  int rubros = 0;
  mostrador->Ganchos.actRubroExecute = [&] { ++rubros; };
  mostrador->edtProductoKeyDown(QStringLiteral("400"));
  EXPECT_EQ(rubros, 1);
  EXPECT_TRUE(venta->Renglones().empty());
  mostrador->edtProductoKeyDown(QStringLiteral("$80*400"));
  // Still 1 from the first Enter: the priced text did not open the action again.
  EXPECT_EQ(rubros, 1);
  ASSERT_EQ(venta->Renglones().size(), 1u);
  EXPECT_EQ(venta->Renglones()[0]->Price(), Currency(80));
}

// Removal is left to Enter because the timer also runs on half-typed text, and "-*1" on the way to
// "-*100" could take out another line.
TEST_F(Buscar, QuitarPorCodigoSoloConEnterYSoloElPrimero) {
  // Two separate lines are needed to see that only the first one goes.
  bAgruparProductosIdenticos = false;
  mostrador->edtProductoKeyDown(QStringLiteral("100"));
  mostrador->edtProductoKeyDown(QStringLiteral("100"));
  ASSERT_EQ(venta->Renglones().size(), 2u);
  TRengVentas* primero = venta->Renglones()[0];
  mostrador->tmrBuscarProductoTimer(QStringLiteral("-*100"));
  EXPECT_EQ(venta->Renglones().size(), 2u);
  // With only blanks after the marker there is no code, so nothing is removed and the text stays
  // for correction. An unknown code is treated the same way.
  EXPECT_EQ(mostrador->edtProductoKeyDown(QStringLiteral("-*   ")), QStringLiteral("-*   "));
  EXPECT_EQ(venta->Renglones().size(), 2u);
  EXPECT_EQ(mostrador->edtProductoKeyDown(QStringLiteral("-*999")), QStringLiteral("-*999"));
  // Spaces around the code are ignored.
  EXPECT_EQ(mostrador->edtProductoKeyDown(QStringLiteral("-* 100 ")), QString());
  ASSERT_EQ(venta->Renglones().size(), 1u);
  // The removed line leaves the sale's list but the object stays readable, and marks itself as
  // removed.
  EXPECT_TRUE(primero->Eliminado());
  // By the line's barcode too.
  mostrador->edtProductoKeyDown(QStringLiteral("-*7790000000805"));
  EXPECT_TRUE(venta->Renglones().empty());
}

TEST_F(Buscar, TeclasYListaDeProductos) {
  Tick(QStringLiteral("GASEOSA"));
  Productos.SetFiltered(false);
  Productos.First();
  // False as the second argument means that the key is not taken, so the caller can let the field
  // handle it.
  EXPECT_FALSE(mostrador->MoverEnLista(1, false));
  EXPECT_TRUE(mostrador->MoverEnLista(-1, true));
  // Row numbers start at 0, and a move beyond either end stays on the end row.
  EXPECT_EQ(Productos.RecNo(), 0);  // not past the first
  Productos.Last();
  const int ultimo = Productos.RecNo();
  mostrador->MoverEnLista(1, true);
  EXPECT_EQ(Productos.RecNo(), ultimo);
  mostrador->MoverEnLista(-1, true);
  EXPECT_EQ(Productos.RecNo(), ultimo - 1);

  mostrador->EscapeEnBuscador();
  EXPECT_EQ(vista.ListaVisible, std::optional<bool>(false));
  EXPECT_EQ(vista.Texto, QString());

  // Enter on the list adds the row on the sale screen, makes a stock item on the stock screen.
  Elegir(QStringLiteral("200"));
  mostrador->ProductosGridAceptar();
  ASSERT_EQ(venta->Renglones().size(), 1u);
  int movimientos = 0;
  mostrador->Ganchos.CreaMovStockItem = [&](Currency) { ++movimientos; };
  // The same accept action now goes to the stock hook, and the sale keeps the single line it had.
  vista.EnStock = true;
  mostrador->ProductosGridAceptar();
  EXPECT_EQ(movimientos, 1);
  EXPECT_EQ(venta->Renglones().size(), 1u);
}

// Red text marks a product out of stock, but only for a role allowed to use stock, on a row that
// is not selected, and never for a service.
TEST_F(Buscar, ColoresDeLaLista) {
  QString error;
  // The permissions table is created here from its model, because the colour check reads the
  // role's permissions from it.
  ASSERT_TRUE(EjecutarQuery(QStringLiteral("PermisosXRol"),
                            Modelo::SentenciaCrearTablaDesdeModelo(
                                QStringLiteral("PermisosXRol"), QString::fromUtf8(DocumentoModelo(QStringLiteral("PermisosXRol")))),
                            error))
      << error.toStdString();
  Ejecutar(QStringLiteral("UPDATE Operadores SET idRol = 'r1'"));
  Ejecutar(QStringLiteral("INSERT INTO PermisosXRol (id, idempresa, idRol, sPermiso, bPermitido) VALUES ('x1', "
                          "'33333333-0000-0000-0000-000000000001', 'r1', 'actStock', 'F')"));
  UsuarioLogin = QStringLiteral("admin@tienda");
  CambiarProducto(QStringLiteral("200"), QStringLiteral("rStock"), 0);
  Elegir(QStringLiteral("200"));
  EXPECT_FALSE(mostrador->ColoresCelda(0, false).TextoRojo);  // without the permission
  Ejecutar(QStringLiteral("UPDATE PermisosXRol SET bPermitido = 'T'"));
  // A new counter is built after the permission changes, so the result does not depend on anything
  // the first one may have kept.
  mostrador = std::make_unique<TMostradorVenta>(*venta, &vista, &pedidos);
  CambiarProducto(QStringLiteral("200"), QStringLiteral("rStock"), 0);
  CambiarProducto(QStringLiteral("200"), QStringLiteral("sColor"), QStringLiteral("#FF8800"));
  Elegir(QStringLiteral("200"));
  TMostradorVenta::TColoresCelda c = mostrador->ColoresCelda(0, false);
  EXPECT_TRUE(c.TextoRojo);
  // The product's own colour becomes the background; without one it is white, as the service shows
  // below.
  EXPECT_EQ(c.Fondo, QStringLiteral("#FF8800"));
  EXPECT_FALSE(c.ContrasteDelTema);
  // On a selected row the theme chooses the text colour, so the red gives way even though the
  // stock is still 0.
  c = mostrador->ColoresCelda(3, true);
  EXPECT_FALSE(c.TextoRojo);
  EXPECT_TRUE(c.ContrasteDelTema);
  EXPECT_TRUE(c.Negrita);
  Elegir(QStringLiteral("300"));  // a service is never red
  c = mostrador->ColoresCelda(0, false);
  EXPECT_FALSE(c.TextoRojo);
  EXPECT_EQ(c.Fondo, QStringLiteral("white"));
  // The login is a global and would otherwise stay set for the tests that follow.
  UsuarioLogin.clear();
}

// A button supplies the product and the field supplies what goes before it, so "3*" and "$250"
// work without a code. The amount buys whole units only: 250 / 100 = 2.5, which gives 2.
TEST_F(Buscar, BotonesDeAccesoRapidoYNuevoProducto) {
  TPanelItem boton(QStringLiteral("YERBA"), IdProducto(QStringLiteral("200")), QString(), QString(), 0, true,
                   TPanelItem::kProducto, QString());
  mostrador->ClickBtnPRD(boton, QStringLiteral("3*"));
  ASSERT_EQ(venta->Renglones().size(), 1u);
  EXPECT_EQ(venta->Renglones()[0]->Quantity(), Currency(3));
  mostrador->ClickBtnPRD(boton, QStringLiteral("$250"));  // 250 at 100: 2 units
  ASSERT_EQ(venta->Renglones().size(), 2u);
  EXPECT_EQ(venta->Renglones()[1]->Quantity(), Currency(2));

  CambiarProducto(QStringLiteral("200"), QStringLiteral("bFavorito"), QStringLiteral("T"));
  int nuevos = 0;
  mostrador->Ganchos.NuevoProducto = [&] { ++nuevos; };
  mostrador->sbAgregarProductoClick();
  EXPECT_EQ(nuevos, 1);
  // The order is part of the check: the old buttons are cleared before the panel is loaded again,
  // and the scanner starts last.
  EXPECT_EQ(vista.Llamadas, (QStringList{QStringLiteral("LimpiarBotonesAccesoRapido"),
                                         QStringLiteral("CargarPanelAccesoRapido"), QStringLiteral("IniciarScanner")}));
}

}  // namespace
