// The line editor's rules without a window: the typing, caps, quick actions and display of the
// keypad sections, the money format, and, over the counter fixture's real database, the option
// groups read from Productosextendido, the add-on lines rebuilt on accept and the write-back.
#include "data/globales_textos.h"
#include "sale/ueditarrenglon_venta.h"
#include "tests/support/mostrador_prueba.h"
#include "tests/support/opcionales_prueba.h"

#include <gtest/gtest.h>

namespace {

// Drives `TEstadoEditarRenglon` with keys, section changes and quick actions, then reads back its
// values, display and messages. The first tests fill a bare state by hand. Those over the database
// follow the whole path: a line for product 600 is added, `PrepararEditorDesdeRenglon` loads it
// into the state, `Abrir` chooses the section, and `EscribirEdicionEnRenglon` or
// `ReconstruirAdicionales` carries the edit back to the sale. `S` writes expected numbers with a
// comma and swaps in the configured decimal separator, so they follow the regional settings.
QString S(const char* Texto) { return QString::fromUtf8(Texto).replace(QLatin1Char(','), SeparadorDecimal()); }

// Sends one key per character, so "\b" inside the text arrives as a backspace.
void Teclas(TEstadoEditarRenglon& e, const char* Teclas) {
  for (const QChar c : QString::fromLatin1(Teclas)) e.Tecla(c);
}

TEST(EditarRenglon, ElTecladoDeLaCantidad) {
  struct Caso {
    const char* teclas;
    bool conDecimales;
    const char* texto;
    double cantidad;
  };
  // A leading zero gives way to the next digit, so "05" is 5 and "00" stays 0. The text stops at
  // twelve digits, and the thirteenth key is ignored. Without decimals the separator is dropped,
  // which turns "1.5" into 15.
  const Caso casos[] = {{"05", true, "5", 5},
                        {"00", true, "0", 0},
                        {"1234567890123", true, "123456789012", 123456789012.0},
                        {"1.5", false, "15", 15},
                        {"1,5", true, "1,5", 1.5},
                        {"12\b", true, "1", 1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.teclas);
    TEstadoEditarRenglon e;
    // Starts at 7 to show that the first key replaces the old quantity: typing "05" gives 5 and
    // not 75.
    e.Cantidad = 7;
    e.CantidadConDecimales = c.conDecimales;
    e.CambiarSeccion(TSeccionRenglon::srCantidad);
    Teclas(e, c.teclas);
    EXPECT_EQ(e.TextoIngresado(), S(c.texto));
    EXPECT_DOUBLE_EQ(e.Cantidad, c.cantidad);
  }
  // The keys mean nothing outside the three number sections.
  TEstadoEditarRenglon e;
  e.CambiarSeccion(TSeccionRenglon::srComentario);
  Teclas(e, "5");
  EXPECT_TRUE(e.TextoIngresado().isEmpty());
}

TEST(EditarRenglon, ElTopeDelDescuento) {
  TEstadoEditarRenglon e;
  e.Precio = 200;
  e.Cantidad = 1;
  e.DescuentoMaximo = 10;
  e.CambiarSeccion(TSeccionRenglon::srDescuento);
  Teclas(e, "15");
  // The typed 15 is lowered to the maximum of 10, and the display shows the lowered value and not
  // the typed one.
  EXPECT_DOUBLE_EQ(e.PorcentajeDescuento, 10);
  EXPECT_EQ(e.Display().ValorGrande, QStringLiteral("10%"));
  EXPECT_EQ(e.Display().InfoAdicional, QStringLiteral("Máximo permitido: 10%"));
  const TAccionesRapidas a = e.AccionesRapidas();
  EXPECT_EQ(a.Etiqueta, QStringLiteral("Descuentos Rápidos (máx 10%)"));
  // Checks the count before the buttons are read by position. Those above the maximum stay in the
  // list, disabled.
  ASSERT_EQ(a.Botones.size(), 6u);
  EXPECT_TRUE(a.Botones[1].Habilitado);   // "10%"
  EXPECT_FALSE(a.Botones[2].Habilitado);  // "15%"
  // The cap also holds for a quick action called directly, so it does not depend on the button
  // being disabled.
  e.AccionRapida(2000);
  EXPECT_DOUBLE_EQ(e.PorcentajeDescuento, 10);
  // From 8 the plus key stops at the cap of 10. From 0 the minus key gives -5, so zero is no lower
  // bound and a negative discount is a surcharge.
  e.PorcentajeDescuento = 8;
  e.Mas();
  EXPECT_DOUBLE_EQ(e.PorcentajeDescuento, 10);
  e.PorcentajeDescuento = 0;
  e.Menos();
  EXPECT_DOUBLE_EQ(e.PorcentajeDescuento, -5);
  // A surcharge typed with the minus key.
  Teclas(e, "-3");
  EXPECT_DOUBLE_EQ(e.PorcentajeDescuento, -3);
}

TEST(EditarRenglon, ElDescuentoEnMontoMuestraSuPorcentaje) {
  TEstadoEditarRenglon e;
  e.Precio = 200;
  e.Cantidad = 1;
  e.CambiarSeccion(TSeccionRenglon::srDescuento);
  // Type 1 reads the typed number as an amount. On a subtotal of 200 x 1, 30 is 15%, and the
  // percentage is what the state keeps.
  e.CambiarTipoDescuento(1);
  Teclas(e, "30");
  EXPECT_DOUBLE_EQ(e.PorcentajeDescuento, 15);
  EXPECT_EQ(e.Display().Titulo, QStringLiteral("Descuento $"));
  EXPECT_EQ(e.Display().InfoAdicional, QStringLiteral("Equivale a: 15%"));
  // With no subtotal an amount is no percentage.
  e.Precio = 0;
  Teclas(e, "5");
  EXPECT_DOUBLE_EQ(e.PorcentajeDescuento, 0);
}

TEST(EditarRenglon, LosPreciosSugeridosPartenDelOriginal) {
  TEstadoEditarRenglon e;
  e.PrecioOriginal = e.Precio = 100;
  e.PermiteEditarPrecio = true;
  e.CambiarSeccion(TSeccionRenglon::srPrecio);
  // Repeating the action shows that it starts from `PrecioOriginal`. The argument is in hundredths
  // of a percent, so 1000 is +10% and gives 110 each time; from the current price it would go 110,
  // 121, 133.1.
  for (int vuelta = 0; vuelta < 3; ++vuelta) {
    e.AccionRapida(1000);
    EXPECT_DOUBLE_EQ(e.Precio, 110);
  }
  // Zero percent is the way back to the original price.
  e.AccionRapida(0);
  EXPECT_DOUBLE_EQ(e.Precio, 100);
  // Without the permission the quick prices change nothing, the keypad still does.
  e.PermiteEditarPrecio = false;
  e.AccionRapida(-1000);
  EXPECT_DOUBLE_EQ(e.Precio, 100);
  EXPECT_FALSE(e.Partes().AccionesRapidas);
  Teclas(e, "90");
  EXPECT_DOUBLE_EQ(e.Precio, 90);
}

TEST(EditarRenglon, MasYMenosDeLaCantidad) {
  TEstadoEditarRenglon e;
  e.Cantidad = 1;
  e.PermiteEditarCantidad = true;
  e.CambiarSeccion(TSeccionRenglon::srCantidad);
  // One is the floor for the minus key: the quantity stays at 1 and does not reach 0.
  e.Menos();
  EXPECT_DOUBLE_EQ(e.Cantidad, 1);
  e.Mas();
  e.Mas();
  EXPECT_DOUBLE_EQ(e.Cantidad, 3);
  // The permission is checked inside `Mas` itself, so the quantity stays at 3 even when the method
  // is called directly.
  e.PermiteEditarCantidad = false;
  e.Mas();
  EXPECT_DOUBLE_EQ(e.Cantidad, 3);
}

TEST(EditarRenglon, ElFormatoDeMoneda) {
  // Fixes the separators, because the expected texts below are written with a decimal comma and a
  // point for thousands.
  EstablecerSeparadoresRegionales({QLatin1Char(','), QLatin1Char('.'), QLatin1Char('/'), QLatin1Char(':')});
  EXPECT_EQ(FormatearMonedaEditor(12345.5, 2), QStringLiteral("12.345,50"));
  EXPECT_EQ(FormatearMonedaEditor(999.5, 2), QStringLiteral("999,50"));
  EXPECT_EQ(FormatearMonedaEditor(1234567, 0), QStringLiteral("1.234.567"));
  EXPECT_EQ(FormatearMonedaEditor(-1234.5, 1), QStringLiteral("-1.234,5"));
  // A locale without a thousands separator, or with the decimal one, groups with the other.
  EstablecerSeparadoresRegionales({QLatin1Char('.'), QChar(), QLatin1Char('/'), QLatin1Char(':')});
  EXPECT_EQ(FormatearMonedaEditor(12345.5, 2), QStringLiteral("12,345.50"));
  // The separators are shared by the whole process and `S` reads the decimal one, so they are put
  // back for the tests that follow. The checks above are `EXPECT`, which lets a mismatch still
  // reach this line.
  RestablecerSeparadoresRegionales();
}

TEST(EditarRenglon, EncabezadosYMensajesDeLosGrupos) {
  struct Caso {
    int minimo, maximo;
    const char* encabezado;
  };
  // A bound of 0 means no bound: 0 and 0 leave the bare name, and 1 and 0 show only the minimum.
  // Equal bounds read as an exact number, and different ones show both.
  for (const Caso& c : {Caso{2, 2, "Bebidas (seleccione 2)"}, Caso{0, 0, "Bebidas"}, Caso{1, 0, "Bebidas (mínimo: 1)"},
                        Caso{1, 3, "Bebidas (mín: 1, máx: 3)"}}) {
    TGrupoOpcional g;
    g.Nombre = QStringLiteral("Bebidas");
    g.Minimo = c.minimo;
    g.Maximo = c.maximo;
    EXPECT_EQ(g.Encabezado(), QString::fromUtf8(c.encabezado));
  }
  // Declared before the group that points to it, so the pointer in `Seleccionados` stays valid for
  // the group's whole life.
  TProductoOpcional a(QStringLiteral("A"), QStringLiteral("a"), {}, 2, {}, {}, {}, {}, 0, 0);
  TGrupoOpcional g;
  g.Nombre = QStringLiteral("Salsas");
  g.Minimo = 1;
  EXPECT_EQ(g.Mensaje(), QStringLiteral("Debe seleccionar al menos 1 opción en \"Salsas\""));
  g.Minimo = 3;
  EXPECT_EQ(g.Mensaje(), QStringLiteral("Debe seleccionar al menos 3 opciones en \"Salsas\""));
  g.Minimo = 0;
  g.Maximo = 1;
  // One entry is already too many for a maximum of 1, so the group counts quantities and not
  // entries.
  g.Seleccionados = {&a};
  EXPECT_EQ(g.Mensaje(), QStringLiteral("Solo puede seleccionar 1 opción en \"Salsas\""));
  // The same selection becomes valid, since a maximum of 0 sets no limit.
  g.Maximo = 0;
  EXPECT_TRUE(g.Valido());
  EXPECT_TRUE(g.Mensaje().isEmpty());
}

// --- Over the database -----------------------------------------------------------------------------

class EditarRenglonVenta : public ConOpcionales<EntornoMostrador> {
protected:
  TRengVentas* Pizza() {
    Elegir(QStringLiteral("600"));
    return mostrador->AgregarProducto(false);
  }

  // `nuevo` decides the starting section: a new line with options opens on the options, an
  // existing one on the quantity. The values must be loaded before `Abrir`, which chooses by them.
  void Abrir(TEstadoEditarRenglon& e, TRengVentas& r, bool nuevo) {
    PrepararEditorDesdeRenglon(e, r, *mostrador, nuevo);
    e.Abrir();
  }

  // Finds the add-ons through the parent's id kept in each line, not by their position after the
  // parent.
  std::vector<TRengVentas*> AdicionalesDe(const TRengVentas& r) {
    std::vector<TRengVentas*> v;
    for (TRengVentas* x : venta->Renglones())
      if (x->bEsAdicional && x->idRenglonPadre == r.idRengVentas) v.push_back(x);
    return v;
  }
};

TEST_F(EditarRenglonVenta, LosGruposSalenDeLosOpcionalesConSusCotas) {
  struct Caso {
    const char* grupo;
    const char* minimo;
    const char* maximo;
    int minimoPadre, maximoPadre;
    const char* encabezado;
    const char* origen;
  };
  // The first three columns are pieces of SQL, hence the inner quotes and the word NULL. One bound
  // set on the options is enough for "configurado en opcionales", as with 5 and NULL; with both
  // null the bounds and the origin are the parent's. A null group name gives "Opcionales".
  const Caso casos[] = {
      {"'Bebidas'", "2", "2", 0, 0, "Bebidas (seleccione 2)", "configurado en opcionales"},
      {"'Bebidas'", "0", "0", 0, 0, "Bebidas", "configurado en opcionales"},
      // A minimum of five over three options is three; a null bound is the parent's.
      {"'Bebidas'", "5", "NULL", 0, 0, "Bebidas (mínimo: 3)", "configurado en opcionales"},
      {"'Bebidas'", "NULL", "NULL", 1, 0, "Bebidas (mínimo: 1)", "heredado del padre"},
      {"NULL", "NULL", "NULL", 1, 0, "Opcionales (mínimo: 1)", "heredado del padre"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.encabezado);
    Agrupar(c.grupo, c.minimo, c.maximo);
    Ejecutar(QStringLiteral("UPDATE Productos SET iCantMinimaOpcionales = %1, iCantMaximaOpcionales = %2 WHERE scodproducto = '600'")
                 .arg(c.minimoPadre)
                 .arg(c.maximoPadre));
    // Adds a fresh line in each pass, after the bounds have been changed, so the editor loads the
    // new ones.
    TRengVentas* r = Pizza();
    ASSERT_TRUE(r);
    TEstadoEditarRenglon e;
    Abrir(e, *r, true);
    ASSERT_EQ(e.Grupos().size(), 1u);
    const TGrupoOpcional& g = *e.Grupos().front();
    EXPECT_EQ(g.Encabezado(), QString::fromUtf8(c.encabezado));
    EXPECT_EQ(g.Origen, QString::fromLatin1(c.origen));
    EXPECT_EQ(g.Opciones.size(), 3u);
    // A new line with options opens on them.
    EXPECT_EQ(e.SeccionActual(), TSeccionRenglon::srOpcionales);
    EXPECT_TRUE(e.BotonVisible[int(TSeccionRenglon::srAdicionales)]);
  }
}

TEST_F(EditarRenglonVenta, UnGrupoLlenoNoSumaYLasOpcionesQuedanEnElRenglon) {
  Agrupar("'Bebidas'", "1", "2");
  TRengVentas* r = Pizza();
  ASSERT_TRUE(r);
  TEstadoEditarRenglon e;
  Abrir(e, *r, true);
  TGrupoOpcional& g = *e.Grupos().front();
  EXPECT_FALSE(e.GruposValidos());
  EXPECT_EQ(e.ErroresGrupos(), QStringList{QStringLiteral("• Debe seleccionar al menos 1 opción en \"Bebidas\"")});
  // Sorted by name: GASEOSA, VINO, YERBA.
  ASSERT_EQ(g.Opciones[0]->Nombre, QStringLiteral("GASEOSA COLA 500"));
  e.CambiarOpcion(g, *g.Opciones[0], +1);
  e.CambiarOpcion(g, *g.Opciones[1], +1);
  // Two units fill the maximum of 2. The state refuses the third as well, so the limit does not
  // rest on the button alone.
  EXPECT_FALSE(TEstadoEditarRenglon::MasHabilitado(g));
  e.CambiarOpcion(g, *g.Opciones[2], +1);
  EXPECT_EQ(g.Opciones[2]->Cantidad(), 0);
  EXPECT_EQ(g.Cantidad(), 2);
  // Dropping to zero frees a place, and the one unit left still meets the minimum of 1.
  e.CambiarOpcion(g, *g.Opciones[1], -1);
  EXPECT_TRUE(TEstadoEditarRenglon::MasHabilitado(g));
  EXPECT_TRUE(e.GruposValidos());
  // The line's own list: one live option, one marked deleted.
  ASSERT_EQ(r->Opcionales.size(), 2u);
  EXPECT_FALSE(r->Opcionales[0]->bEliminar);
  EXPECT_TRUE(r->Opcionales[1]->bEliminar);
  // Opening again starts from the line's choices.
  TEstadoEditarRenglon otra;
  Abrir(otra, *r, false);
  const TGrupoOpcional& g2 = *otra.Grupos().front();
  EXPECT_EQ(g2.Opciones[0]->Cantidad(), 1);
  EXPECT_EQ(g2.Opciones[1]->Cantidad(), 0);
  EXPECT_EQ(otra.SeccionActual(), TSeccionRenglon::srCantidad);
}

TEST_F(EditarRenglonVenta, LosAdicionalesSeReconstruyenComoRenglonesAlAceptar) {
  TRengVentas* r = Pizza();
  ASSERT_TRUE(r);
  TEstadoEditarRenglon e;
  Abrir(e, *r, false);
  // Sorted by name: MANI D'ORO, SERVICIO TECNICO.
  ASSERT_EQ(e.FilasAdicionales().size(), 2u);
  TProductoOpcional& mani = *e.FilasAdicionales()[0];
  TProductoOpcional& servicio = *e.FilasAdicionales()[1];
  e.CambiarAdicional(servicio, +1);
  e.CambiarAdicional(servicio, +1);
  e.CambiarAdicional(mani, +1);
  ReconstruirAdicionales(*mostrador, e);
  // Each unit becomes its own line: two of the service and one of the other make three. With the
  // pizza, the table has four rows.
  EXPECT_EQ(AdicionalesDe(*r).size(), 3u);
  EXPECT_EQ(r->BasePanel().Anidados.size(), 3u);
  // The pending list is emptied once its entries have become lines.
  EXPECT_TRUE(r->Adicionales.empty());
  EXPECT_EQ(tblRenglones.RecordCount(), 4);

  // Editing again starts the rows at 1 and 2; dropping the add-on of quantity 1 leaves two lines.
  TEstadoEditarRenglon otra;
  Abrir(otra, *r, false);
  ASSERT_EQ(otra.FilasAdicionales().size(), 2u);
  EXPECT_EQ(otra.FilasAdicionales()[0]->Cantidad(), 1);
  EXPECT_EQ(otra.FilasAdicionales()[1]->Cantidad(), 2);
  otra.CambiarAdicional(*otra.FilasAdicionales()[0], -1);
  // A rebuild replaces the earlier add-on lines and does not add to them: the table goes from four
  // rows to three, the pizza and two units of the service.
  ReconstruirAdicionales(*mostrador, otra);
  Procesar();
  EXPECT_EQ(AdicionalesDe(*r).size(), 2u);
  EXPECT_EQ(r->BasePanel().Anidados.size(), 2u);
  EXPECT_EQ(tblRenglones.RecordCount(), 3);
}

TEST_F(EditarRenglonVenta, ElComentarioYLosValoresVuelvenAlRenglon) {
  TRengVentas* r = Pizza();
  ASSERT_TRUE(r);
  TEstadoEditarRenglon e;
  Abrir(e, *r, false);
  e.Comentario = QStringLiteral("sin sal");
  e.Cantidad = 3;
  e.Precio = 20;
  // The comment goes in parentheses after the product's name, both in the label on screen and in
  // the row's `sNombre`.
  EscribirEdicionEnRenglon(e, *r, *mostrador);
  EXPECT_EQ(r->Quantity(), Currency(3));
  EXPECT_EQ(r->Price(), Currency(20));
  EXPECT_EQ(r->LabelProducto(), QStringLiteral("PIZZA (sin sal)"));
  EXPECT_EQ(Texto(*r, QStringLiteral("sNombre")), QStringLiteral("PIZZA (sin sal)"));
  // A second comment replaces the first, not appended to it.
  e.Comentario = QStringLiteral("bien cocida");
  EscribirEdicionEnRenglon(e, *r, *mostrador);
  EXPECT_EQ(Texto(*r, QStringLiteral("sNombre")), QStringLiteral("PIZZA (bien cocida)"));
}

TEST_F(EditarRenglonVenta, LosComentariosRapidosSonLosPrimerosOcho) {
  // Inserted from 10 down to 0, so the expected order cannot come from the order of insertion. The
  // two-digit padding makes text order equal to number order.
  for (int i = 10; i >= 0; --i)
    Ejecutar(QStringLiteral("INSERT INTO Comentarios (id, sComentario) VALUES ('c%1', 'COMENTARIO %1')").arg(i, 2, 10, QLatin1Char('0')));
  // Ten comments remain after this mark, 01 to 10, and the limit of eight ends the list at 08.
  Ejecutar(QStringLiteral("UPDATE Comentarios SET DeletedOn = '2026-01-01T00:00:00.000Z' WHERE id = 'c00'"));
  const QStringList c = TEstadoEditarRenglon::CargarComentariosRapidos();
  ASSERT_EQ(c.size(), 8);
  EXPECT_EQ(c.front(), QStringLiteral("COMENTARIO 01"));
  EXPECT_EQ(c.back(), QStringLiteral("COMENTARIO 08"));
}

}  // namespace
