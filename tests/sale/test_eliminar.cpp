// Deleting a sale line: the supervisor code, the reason, the audit row read back from the
// encrypted file, the kitchen's cancellation, the add-on lines and a failed audit insert.
#include "tests/support/mostrador_prueba.h"

#include <gtest/gtest.h>

namespace {

// Deletes lines through `Eliminar` and checks what is left behind: the line's own flag, the lines
// table, the audit rows and the kitchen's ticket. Two questions can stop a deletion, the
// supervisor code and the reason, and a cancelled answer to either leaves the line in place with
// no audit row. Global settings and the current table number decide which questions are asked and
// whether the kitchen is told. The tests set these before calling `Eliminar`, and those with a
// list of cases restart the sale for each one.
class Eliminar : public EntornoMostrador {
protected:
  // The quantity is set on every call, so a 2 asked for one line is not carried over to the next.
  // The result is handed back unchecked, and callers that rely on it assert it.
  TRengVentas* Agregar1(const QString& Codigo, Currency Cantidad = Currency(1)) {
    Elegir(Codigo);
    venta->CantidadAAgregar = Cantidad;
    return mostrador->AgregarProducto(false);
  }
  int FilasEliminadas() { return Valor(QStringLiteral("SELECT COUNT(*) FROM PedidosItemsEliminados")).toInt(); }
};

TEST_F(Eliminar, CodigoDeSupervisor) {
  // Gives every operator the same code, so the accepted answer does not depend on which operator
  // is found.
  Ejecutar(QStringLiteral("UPDATE Operadores SET iCodigoSupervisor = 4321"));
  const struct {
    const char* caso;
    bool hay, esSupervisor;
    // No value means the question is cancelled. In the cases that never ask, it is not used.
    std::optional<QString> codigo;
    bool pregunta, eliminado, mensaje;
  } casos[] = {
      {"sin códigos", false, false, std::nullopt, false, true, false},
      {"supervisor", true, true, std::nullopt, false, true, false},
      {"código correcto", true, false, QStringLiteral("4321"), true, true, false},
      {"código incorrecto", true, false, QStringLiteral("1111"), true, false, true},
      {"código ilegible", true, false, QStringLiteral("abc"), true, false, true},
      {"cancelar", true, false, std::nullopt, true, false, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    venta->Reiniciar();
    Procesar();
    mensajes.clear();
    textos.clear();
    HayOperadoresConCodigoSupervisor = c.hay;
    OperadorEsSupervisor = c.esSupervisor;
    codigoSupervisor = c.codigo;
    // Audit rows pile up from case to case here, so the check compares the count before and after.
    const int antes = FilasEliminadas();
    TRengVentas* r = Agregar1(QStringLiteral("100"));
    ASSERT_TRUE(r);
    r->Eliminar();
    ASSERT_EQ(textos.size(), c.pregunta ? 1u : 0u);
    if (c.pregunta) {
      EXPECT_EQ(textos[0].Titulo, QStringLiteral("Código de Supervisor"));
      EXPECT_TRUE(textos[0].Oculto);
      EXPECT_EQ(textos[0].Entrada, TTipoEntrada::CodigoNumerico);
    }
    // The line object is still read after its deletion, so `Eliminar` must not free it on the
    // spot.
    EXPECT_EQ(r->Eliminado(), c.eliminado);
    EXPECT_EQ(tblRenglones.IsEmpty(), c.eliminado);
    EXPECT_EQ(FilasEliminadas() - antes, c.eliminado ? 1 : 0);
    ASSERT_EQ(mensajes.size(), c.mensaje ? 1u : 0u);
    if (c.mensaje) {
      EXPECT_EQ(mensajes[0].Texto, QStringLiteral("El código de supervisor ingresado no es válido."));
    }
  }
}

TEST_F(Eliminar, MotivoEnElMostradorYEnLaMesa) {
  iCantidadDeMesas = 10;
  const struct {
    const char* caso;
    bool mostrador, mesas;
    int mesa;
    std::optional<QString> respuesta;
    bool pregunta;
    // Each setting works only in its own place: the counter's at table 0, the tables' at a table
    // such as 3. Where nothing is asked, the recorded reason is "1".
    const char* motivo;  // nullptr: nothing recorded, the line stays
  } casos[] = {
      {"ninguno", false, false, 0, std::nullopt, false, "1"},
      {"mostrador", true, false, 0, QStringLiteral("7"), true, "7"},
      {"mostrador en mesa", true, false, 3, std::nullopt, false, "1"},
      {"mesas", false, true, 3, QStringLiteral("9"), true, "9"},
      {"mesas en mostrador", false, true, 0, std::nullopt, false, "1"},
      {"cancelado", true, false, 0, std::nullopt, true, nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Leaves at most one row per case, so the query below can read the reason without a filter.
    Ejecutar(QStringLiteral("DELETE FROM PedidosItemsEliminados"));
    venta->Reiniciar();
    Procesar();
    // Set after the restart and before the lines are added, so the whole case runs at the chosen
    // table.
    venta->NumeroMesaActual = c.mesa;
    UsarMotivosEliminacionMostrador = c.mostrador;
    UsarMotivosEliminacionMesas = c.mesas;
    vista.Motivo = c.respuesta;
    vista.PedidosMotivo = 0;
    Agregar1(QStringLiteral("100"));
    Agregar1(QStringLiteral("200"));  // the table's order keeps a line
    // Takes the line of product 100, the first one added, and leaves the second in the sale.
    TRengVentas* r = venta->Renglones().front();
    r->Eliminar();
    EXPECT_EQ(vista.PedidosMotivo, c.pregunta ? 1 : 0);
    EXPECT_EQ(r->Eliminado(), c.motivo != nullptr);
    EXPECT_EQ(Valor(QStringLiteral("SELECT idMotivo FROM PedidosItemsEliminados")),
              c.motivo ? QString::fromLatin1(c.motivo) : QStringLiteral("<ninguna fila>"));
  }
}

TEST_F(Eliminar, LaFilaDeAuditoriaSeLeeDelArchivo) {
  UsuarioLogin = QStringLiteral("cajero@tienda");
  // The apostrophe in this name has to survive the insert; a name pasted unescaped into the SQL
  // text would end the string early.
  TRengVentas* r = Agregar1(QStringLiteral("800"));  // MANI D'ORO
  ASSERT_TRUE(r);
  venta->NumeroMesaActual = 0;
  r->Eliminar();
  TQuerySQL q;
  ASSERT_TRUE(CargarQueryDesdeFS(
      QStringLiteral("SELECT id, idMotivo, sOperador, sVendedor, iMesa, fEliminacion, InsertedOn, sLinea FROM "
                     "PedidosItemsEliminados"),
      q));
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName(QStringLiteral("id")).AsString().size(), 36);
  EXPECT_EQ(q.FieldByName(QStringLiteral("idMotivo")).AsString(), QStringLiteral("1"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("sOperador")).AsString(), QStringLiteral("cajero@tienda"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("sVendedor")).AsString(), QStringLiteral("ANA GOMEZ"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("iMesa")).AsInteger(), 0);
  // The fixed clock, 12:00 in Buenos Aires, in UTC.
  EXPECT_TRUE(q.FieldByName(QStringLiteral("fEliminacion")).AsString().startsWith(QStringLiteral("2026-03-10T15:00:00")));
  // Both columns carry the same instant, so the row's insertion time can stand for the time of the
  // deletion.
  EXPECT_EQ(q.FieldByName(QStringLiteral("InsertedOn")).AsString(), q.FieldByName(QStringLiteral("fEliminacion")).AsString());
  EXPECT_EQ(q.FieldByName(QStringLiteral("sLinea")).AsString(), QStringLiteral("MANI D'ORO"));
  // The login is a global, so it is emptied for the tests that follow.
  UsuarioLogin.clear();
}

TEST_F(Eliminar, ComandaDeCancelacionSoloConTodoEncendidoEnMesaYYaImpresa) {
  iCantidadDeMesas = 10;
  Ejecutar(QStringLiteral("INSERT INTO Pedidos (id, idempresa, imesa) VALUES ('p1', '33333333-0000-0000-0000-000000000001', 4)"));
  int comandas = 0;
  QString nombre;
  // Captures the test's locals by reference and checks its arguments on the spot. These checks run
  // only in the case that prints, so the count of calls is what proves the others stayed silent.
  mostrador->Ganchos.ImprimirComandaRenglonEliminado = [&](TMemTable& producto, int mesa, const QString& n,
                                                           Currency cantidad) {
    ++comandas;
    nombre = n;
    EXPECT_EQ(mesa, 4);
    EXPECT_EQ(producto.FieldByName(QStringLiteral("sCodProducto")).AsString(), QStringLiteral("200"));
    EXPECT_EQ(cantidad, Currency(2));
  };
  const struct {
    const char* caso;
    bool pos, comanda;
    int mesa, impreso;
    // The first case meets every condition, and each of the others takes one away: the printer,
    // the setting, the table or the quantity already printed.
    int esperadas;
  } casos[] = {{"todo", true, true, 4, 2, 1},    {"sin impresora", false, true, 4, 2, 0},
               {"sin ajuste", true, false, 4, 2, 0}, {"mostrador", true, true, 0, 2, 0},
               {"sin imprimir", true, true, 4, 0, 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    venta->Reiniciar();
    Procesar();
    // The item inserted below has a fixed id, so the one from the previous case has to go first.
    Ejecutar(QStringLiteral("DELETE FROM PedidosItems"));
    comandas = 0;
    UsarImpresoraPOSComanda = c.pos;
    ImprimirComandaAlEliminarRenglon = c.comanda;
    venta->NumeroMesaActual = c.mesa;
    // A second line that stays, so deleting the other does not empty the table's order.
    Agregar1(QStringLiteral("100"));
    TRengVentas* r = Agregar1(QStringLiteral("200"), Currency(2));
    ASSERT_TRUE(r);
    // The order item is tied to the sale line through `idnumlinea`, which holds the line's
    // `RecordCurrent`. With a printed quantity of 0 the kitchen never received the item, so there
    // is nothing to cancel.
    Ejecutar(QStringLiteral("INSERT INTO PedidosItems (id, idempresa, idpedido, idnumlinea, icantidadimpreso) VALUES "
                            "('i1', '33333333-0000-0000-0000-000000000001', 'p1', %1, %2)")
                 .arg(r->RecordCurrent)
                 .arg(c.impreso));
    r->Eliminar();
    // The line goes in all five cases; the ticket is an addition and not a condition.
    EXPECT_TRUE(r->Eliminado());
    EXPECT_EQ(comandas, c.esperadas);
    if (c.esperadas) {
      EXPECT_EQ(nombre, QStringLiteral("YERBA 1KG"));
    }
  }
}

TEST_F(Eliminar, UnPadreSeLlevaSusAdicionalesSinFilaDeAuditoriaParaEllos) {
  TRengVentas* padre = Agregar1(QStringLiteral("600"));
  TRengVentas* adicional = Agregar1(QStringLiteral("100"));
  TRengVentas* otro = Agregar1(QStringLiteral("200"));
  ASSERT_TRUE(padre && adicional && otro);
  // Turns an ordinary line into an add-on by hand: the flag alone is not enough, since the parent
  // is found by its record number stored as text.
  adicional->bEsAdicional = true;
  adicional->idRenglonPadre = QString::number(padre->RecordCurrent);
  padre->Eliminar();
  EXPECT_TRUE(padre->Eliminado());
  EXPECT_TRUE(adicional->Eliminado());
  EXPECT_FALSE(otro->Eliminado());
  // Three lines less the parent and its add-on leave one. The audit keeps a single row, the
  // parent's.
  EXPECT_EQ(tblRenglones.RecordCount(), 1);
  EXPECT_EQ(Valor(QStringLiteral("SELECT sLinea FROM PedidosItemsEliminados")), QStringLiteral("PIZZA"));
  EXPECT_EQ(FilasEliminadas(), 1);

  // An add-on deleted on its own goes alone.
  TRengVentas* padre2 = Agregar1(QStringLiteral("600"));
  TRengVentas* adicional2 = Agregar1(QStringLiteral("100"));
  adicional2->bEsAdicional = true;
  adicional2->idRenglonPadre = QString::number(padre2->RecordCurrent);
  // Deletion goes down from parent to add-on and never up, so the parent stays.
  adicional2->Eliminar();
  EXPECT_TRUE(adicional2->Eliminado());
  EXPECT_FALSE(padre2->Eliminado());
}

TEST_F(Eliminar, SinLaTablaDeAuditoriaElRenglonIgualSeVa) {
  TRengVentas* r = Agregar1(QStringLiteral("100"));
  ASSERT_TRUE(r);
  // Dropped only after the line has been added, so the audit insert is the step that fails.
  Ejecutar(QStringLiteral("DROP TABLE PedidosItemsEliminados"));
  // Emptied here, so the message found below can only come from this deletion.
  Log().Limpiar();
  r->Eliminar();
  // A failed audit insert is logged and does not hold the line back: the object is marked deleted
  // and its row is gone.
  EXPECT_TRUE(r->Eliminado());
  EXPECT_TRUE(tblRenglones.IsEmpty());
  EXPECT_TRUE(Log().Contiene(QStringLiteral("Error al registrar el renglón eliminado")));
}

}  // namespace
