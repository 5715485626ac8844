// The header of the sale over the sale fixture: the price list command and what the screen shows
// of the list, the sale condition, the seller (combo, F8, the waiter's code on the keypad), and
// the customer-display request.
#include "tests/support/venta_prueba.h"

#include "data/globales.h"
#include "data/globales_busqueda.h"
#include "data/globales_memoria.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <optional>

namespace {

// A view that keeps what the header was told.
class TVistaEncabezado : public IVistaVenta {
public:
  // Counts the calls as well as keeping the last state, so a test can tell a screen left alone
  // from one shown the same list again.
  void ListaDePreciosMostrada(const TEstadoListaPrecios& e) override {
    Lista = e;
    ++VecesLista;
  }
  void CondicionDeVentaMostrada(const QString& t, int c, bool n) override {
    Condicion = t;
    ColorCondicion = c;
    NegritaCondicion = n;
  }
  void VendedorMostrado(const QString& t) override { Vendedor = t; }
  // Writes the same Seleccionado as VendedorSeleccionado below, so a test reads the latest
  // selection whether it came from loading the combo or from moving to another seller.
  void ComboVendedoresCargado(const TItemsVendedores& items, const QString& id) override {
    Items = items;
    Seleccionado = id;
  }
  void VendedorSeleccionado(const QString& id) override { Seleccionado = id; }

  TEstadoListaPrecios Lista;
  int VecesLista = 0;
  QString Condicion;
  int ColorCondicion = 0;
  bool NegritaCondicion = false;
  QString Vendedor;
  TItemsVendedores Items;
  QString Seleccionado;
};

// The prefix holds 35 characters, so a single digit completes a 36-character id: 2 gives one
// ending in 0002. From 10 on the id would be one character too long.
QString IdVendedor(int n) { return QStringLiteral("66666666-0000-0000-0000-00000000000") + QString::number(n); }

class Encabezado : public EntornoVenta {
protected:
  void SetUp() override {
    // The base fixture goes first because the inserts and the calls on the sale below rely on what
    // it sets up.
    EntornoVenta::SetUp();
    // Three sellers in all: GOMEZ, ANA (the fixture's), LOPEZ, JUAN and RUIZ, EVA.
    Ejecutar(
        "INSERT INTO Vendedores (id, idempresa, scodvendedor, sapellido, snombre, bactivo) VALUES "
        "('" +
        IdVendedor(2) +
        "', '33333333-0000-0000-0000-000000000001', '2', 'LOPEZ', 'JUAN', 'T'), "
        "('" +
        IdVendedor(3) + "', '33333333-0000-0000-0000-000000000001', '3', 'RUIZ', 'EVA', 'T')");
    // Besides clearing the codes, this reloads the in-memory sellers, which is how the two rows
    // just inserted reach the table, and leaves the first one current.
    Codigos(nullptr, nullptr, nullptr);
    venta->EstablecerVista(&vista);
    // The question is recorded before the answers are looked at, so one that ends in Cancel still
    // counts in preguntas.
    InstalarGanchoTexto([this](const TSolicitudTexto& s) -> std::optional<QString> {
      preguntas.push_back(s);
      if (siguiente >= respuestas.size()) return std::nullopt;
      return respuestas[siguiente++];
    });
  }
  void TearDown() override {
    // vista belongs to this fixture, so the sale is detached from it while both still exist. The
    // check skips this step when there is no sale.
    if (venta) venta->EstablecerVista(nullptr);
    // These globals outlive the test, so they go back to a single list, with no branch list and no
    // customer override, before the next one runs.
    iListaDePreciosActual = 1;
    iCantidadListasDePrecios = 1;
    iListaDePreciosPredeterminada = 0;
    bClienteSobrescribePreciosDeSucursal = false;
    EntornoVenta::TearDown();
  }
  // The sellers' pairing codes in the database and in memory (nullptr: null); the first seller
  // current.
  void Codigos(const char* a, const char* b, const char* c) {
    // Position i goes to the seller whose id ends in i + 1, so the arguments follow the order
    // GOMEZ, LOPEZ, RUIZ.
    const char* codigos[] = {a, b, c};
    // A nullptr is written as SQL NULL, while an empty string goes through QuotedStr as a text,
    // which keeps "no code" and "empty code" as two separate cases.
    for (int i = 0; i < 3; ++i)
      Ejecutar("UPDATE Vendedores SET sCodigoEmparejamiento = " +
               (codigos[i] ? QuotedStr(QString::fromLatin1(codigos[i])) : QStringLiteral("NULL")) + " WHERE id = '" +
               IdVendedor(i + 1) + "'");
    // The reload comes after the updates so that memory holds the new codes. First() then fixes
    // the starting seller, which the expected results of the tests count from.
    CargarTablaEnMemoria("Vendedores", Vendedores);
    Vendedores.First();
  }
  // The current customer's own list and credit, in the in-memory table.
  void DatosCliente(std::optional<int> lista, const char* credito = "F") {
    // An empty optional stores a null value, not 0. The price list cases use both, since each is a
    // way for a customer to have no list of their own.
    Clientes.Edit();
    Clientes.FieldByName("iListaDePrecios").SetValue(lista ? QVariant(*lista) : QVariant());
    Clientes.FieldByName("bCredito").SetValue(QString::fromLatin1(credito));
    Clientes.Post();
  }
  // Reads the row the shared table stands on: the current seller is the table's position, so a
  // move made by the sale shows here directly.
  QString VendedorActual() { return Vendedores.FieldByName("id").AsString(); }

  TVistaEncabezado vista;
  std::vector<TSolicitudTexto> preguntas;
  // The answers to the questions, in order; Cancel once they run out.
  std::vector<std::optional<QString>> respuestas;
  // Index of the next answer. A test that loads new answers has to set it back to 0, or the hook
  // would skip some of them or cancel at once.
  size_t siguiente = 0;
};

}  // namespace

// Each case starts at inicio and presses the command four times; secuencia is the list expected
// after each press. With twelve lists, 8 goes to 9 and then to 1, so the cycle wraps after nine.
// The customer's list 5 is taken although there are three lists.
TEST_F(Encabezado, ListaDePreciosConF7) {
  const struct {
    const char* caso;
    int listas;
    int predeterminada;
    bool clienteSobrescribe;
    std::optional<int> listaCliente;
    int inicio;
    int secuencia[4];
  } casos[] = {
      {"three lists cycle", 3, 0, false, std::nullopt, 1, {2, 3, 1, 2}},
      {"twelve lists stop at nine", 12, 0, false, std::nullopt, 8, {9, 1, 2, 3}},
      {"the branch's list holds", 3, 2, false, std::nullopt, 1, {2, 2, 2, 2}},
      {"the customer's list overrides the branch's, unbounded", 3, 2, true, 5, 1, {5, 5, 5, 5}},
      {"a customer without a list leaves the branch's", 3, 2, true, 0, 1, {2, 2, 2, 2}},
      {"a customer's list without the override is ignored", 3, 0, false, 2, 1, {2, 3, 1, 2}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    iCantidadListasDePrecios = c.listas;
    iListaDePreciosPredeterminada = c.predeterminada;
    bClienteSobrescribePreciosDeSucursal = c.clienteSobrescribe;
    DatosCliente(c.listaCliente);
    // Set again for each case, because the previous one leaves the global on whatever list its
    // fourth press reached.
    iListaDePreciosActual = c.inicio;
    for (int esperada : c.secuencia) {
      venta->actMainCambiarListaExecute();
      EXPECT_EQ(iListaDePreciosActual, esperada);
      // The global and the state sent to the view are checked together, so a list changed without
      // refreshing the screen fails here.
      EXPECT_EQ(vista.Lista.Lista, esperada);
    }
  }
  // A single list: the command changes nothing and the screen is not touched.
  iCantidadListasDePrecios = 1;
  iListaDePreciosPredeterminada = 0;
  bClienteSobrescribePreciosDeSucursal = false;
  iListaDePreciosActual = 1;
  // Taken after the cases above, which have already raised the counter; what matters is that it
  // does not grow.
  const int veces = vista.VecesLista;
  venta->actMainCambiarListaExecute();
  EXPECT_EQ(iListaDePreciosActual, 1);
  EXPECT_EQ(vista.VecesLista, veces);
}

// The list on screen is compared with the customer's own. On list 2 for a customer of list 2 the
// label is plain; any other pair in the table, a customer without a list included, gives a bold
// label in the alert colour.
TEST_F(Encabezado, EstadoDeCambiaLista) {
  const struct {
    const char* caso;
    int lista;
    std::optional<int> listaCliente;
    const char* columna;
    const char* titulo;
    bool propia;
  } casos[] = {
      {"list 1, customer without a list", 1, std::nullopt, "rPrecioU", "Precio", false},
      {"list 2, customer without a list", 2, std::nullopt, "rPrecioU2", "Precio 2", false},
      {"customer on list 2 sees list 1", 1, 2, "rPrecioU", "Precio", false},
      {"customer on list 2 sees list 2", 2, 2, "rPrecioU2", "Precio 2", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    DatosCliente(c.listaCliente);
    iListaDePreciosActual = c.lista;
    // Emptied for each case so that the entry found below was written by this call and not by an
    // earlier one.
    Log().Limpiar();
    venta->CambiaLista();
    const TEstadoListaPrecios& e = vista.Lista;
    EXPECT_EQ(e.ColumnaPrecio, QString::fromLatin1(c.columna));
    EXPECT_EQ(e.TituloColumna, QString::fromLatin1(c.titulo));
    // The selector counts from zero while the lists count from one: list 2 is index 1.
    EXPECT_EQ(e.IndiceSelector, c.lista - 1);
    EXPECT_EQ(e.TextoLabel, "Lista " + QString::number(c.lista));
    EXPECT_TRUE(e.CambiarEstiloLabel);
    EXPECT_EQ(e.ColorLabel, c.propia ? kColorTemaTexto : kColorAlerta);
    EXPECT_EQ(e.NegritaLabel, !c.propia);
    EXPECT_TRUE(Log().Contiene("CambiaLista"));
  }

  // Customers without a list column: the label's font is left alone.
  TMemTable sinLista;
  // The table is built by hand without iListaDePrecios, so there is no customer list to compare
  // with the current one.
  sinLista.AddFieldDef(QStringLiteral("id"), TTipoCampo::Texto, 36);
  sinLista.AddFieldDef(QStringLiteral("sCondicionIVA"), TTipoCampo::Texto, 50);
  sinLista.CreateTable();
  sinLista.Open();
  sinLista.AgregarFila({IdCliente("1"), QStringLiteral("Consumidor Final")});
  // A second sale over that customer table; it shares the other tables and reports to the same
  // view, so vista.Lista now holds its state.
  TVentaEnCurso otra(
      TTablasVenta{Productos, sinLista, Vendedores, Operadores, Promociones, ProductosExtendido, tblRenglones}, &vista);
  iListaDePreciosActual = 3;
  otra.CambiaLista();
  EXPECT_EQ(vista.Lista.TextoLabel, "Lista 3");
  // The text still follows the list; this flag is what tells the view not to touch the colour and
  // weight.
  EXPECT_FALSE(vista.Lista.CambiarEstiloLabel);
}

TEST_F(Encabezado, CondicionDeVenta) {
  int promociones = 0;
  // Counts how often promotions are applied again: 0 after the refused command, then one for each
  // real change between cash and credit, 2 in all.
  venta->Ganchos.AplicarPromociones = [&] { ++promociones; };
  // A customer without credit: F5 does nothing.
  DatosCliente(std::nullopt, "F");
  venta->actMainCambiarCondVentaExecute();
  EXPECT_FALSE(venta->VentaACredito);
  EXPECT_EQ(promociones, 0);
  venta->MostrarCondicionDeVenta();
  EXPECT_EQ(vista.Condicion, "A Contado");
  EXPECT_EQ(vista.ColorCondicion, kColorTemaTexto);
  EXPECT_TRUE(vista.NegritaCondicion);

  DatosCliente(std::nullopt, "T");
  venta->actMainCambiarCondVentaExecute();
  EXPECT_TRUE(venta->VentaACredito);
  EXPECT_EQ(vista.Condicion, "A Credito");
  EXPECT_EQ(vista.ColorCondicion, kColorAlerta);
  EXPECT_TRUE(vista.NegritaCondicion);
  // The same command goes back to cash, so it works as a toggle while the customer has credit.
  venta->actMainCambiarCondVentaExecute();
  EXPECT_FALSE(venta->VentaACredito);
  EXPECT_EQ(vista.Condicion, "A Contado");
  EXPECT_EQ(promociones, 2);
}

TEST_F(Encabezado, ComboYF8) {
  venta->CargarComboVendedores();
  ASSERT_EQ(vista.Items.size(), 3u);
  EXPECT_EQ(vista.Items[0].Texto, "GOMEZ, ANA");
  EXPECT_EQ(vista.Items[2].Texto, "RUIZ, EVA");
  EXPECT_EQ(vista.Items[1].id, IdVendedor(2));
  // Loading the combo also selects the current seller, here the first.
  EXPECT_EQ(vista.Seleccionado, IdVendedor(1));

  // Three presses go round the whole table: 1 to 2, 2 to 3, and from the last row back to 1.
  for (int esperado : {2, 3, 1}) {
    Log().Limpiar();
    venta->actMainVendedorExecute();
    EXPECT_EQ(VendedorActual(), IdVendedor(esperado));
    EXPECT_EQ(vista.Seleccionado, IdVendedor(esperado));
    EXPECT_TRUE(Log().Contiene("CambioVendedor"));
  }
  EXPECT_EQ(vista.Vendedor, "GOMEZ, ANA");

  // The operator's pick in the combo; the order hook, once installed, runs in place of the label.
  int pedidos = 0;
  venta->Ganchos.ActualizarVendedorEnPedido = [&] { ++pedidos; };
  venta->sbVendedorChange(IdVendedor(3));
  EXPECT_EQ(VendedorActual(), IdVendedor(3));
  EXPECT_EQ(pedidos, 1);
  // The label still has the text of the last F8 press, which ended on seller 1, although the table
  // now stands on seller 3.
  EXPECT_EQ(vista.Vendedor, "GOMEZ, ANA");
  EXPECT_TRUE(preguntas.empty());
}

// preguntas is how many times the code must be asked and vendedor who is current at the end.
// Answers 99 and then 22 give two questions and seller 2; 99 and then Cancel also give two, but
// seller 1 stays.
TEST_F(Encabezado, CodigoDelMesero) {
  const struct {
    const char* caso;
    const char* codigos[3];
    bool creando;
    std::vector<std::optional<QString>> respuestas;
    size_t preguntas;
    int vendedor;  // current afterwards
  } casos[] = {
      {"no codes at all: the next seller", {nullptr, nullptr, nullptr}, false, {}, 0, 2},
      {"codes that are all empty texts: the next seller", {"", "", ""}, false, {}, 0, 2},
      {"a right code", {"11", "22", "33"}, false, {QStringLiteral("33")}, 1, 3},
      {"a wrong code is asked again", {"11", "22", "33"}, false, {QStringLiteral("99"), QStringLiteral("22")}, 2, 2},
      {"cancel keeps the seller", {"11", "22", "33"}, false, {QStringLiteral("99"), std::nullopt}, 2, 1},
      {"an empty answer ends", {"11", "22", "33"}, false, {QString()}, 1, 1},
      {"nothing while the window is being created", {"11", "22", "33"}, true, {QStringLiteral("22")}, 0, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Also puts the first seller back as current, so an expected 1 means that nothing changed.
    Codigos(c.codigos[0], c.codigos[1], c.codigos[2]);
    venta->Creando = c.creando;
    respuestas = c.respuestas;
    siguiente = 0;
    preguntas.clear();
    // Emptied so that a text found afterwards can only come from this run.
    vista.Vendedor.clear();
    venta->actCodigoVendedorExecute();
    EXPECT_EQ(preguntas.size(), c.preguntas);
    EXPECT_EQ(VendedorActual(), IdVendedor(c.vendedor));
    // The label is shown again just when the seller changes; the cases that stay on seller 1 must
    // leave it empty.
    EXPECT_EQ(vista.Vendedor.isEmpty(), c.vendedor == 1);
    for (const TSolicitudTexto& p : preguntas) {
      EXPECT_EQ(p.Titulo, "Mesero");
      EXPECT_EQ(p.Texto, "Ingrese el código del mesero");
      EXPECT_EQ(p.Entrada, TTipoEntrada::CodigoNumerico);
    }
  }
  venta->Creando = false;

  // In local-network order mode F8 asks the code.
  HacerPedidosEnLAN = true;
  IPMostrova = QStringLiteral("127.0.0.1");
  // Makes seller 1 current again. F8's plain cycle would go on to 2, so ending on 3 proves that
  // the code decided.
  Codigos("11", "22", "33");
  respuestas = {QStringLiteral("33")};
  siguiente = 0;
  preguntas.clear();
  venta->actMainVendedorExecute();
  EXPECT_EQ(preguntas.size(), 1u);
  EXPECT_EQ(VendedorActual(), IdVendedor(3));
  EXPECT_EQ(vista.Seleccionado, IdVendedor(3));
}

TEST_F(Encabezado, PedidoDeBroadcastSinEnvio) {
  const TFechaHora ultimo = venta->UltimoBroadcast;
  const TFechaHora creacion = venta->SolicitudBroadcast;
  // Moves the test clock before the request; otherwise the request time could not be told from the
  // one set at creation.
  reloj->Avanzar(2500);
  venta->BroadcastCustomerDisplay(QStringLiteral("Al eliminar renglón"));
  EXPECT_EQ(venta->OrigenBroadcast, "Al eliminar renglón");
  // The request time comes from the clock seam.
  EXPECT_EQ(venta->SolicitudBroadcast, creacion.SumarMs(2500));
  EXPECT_TRUE(Log().Contiene("BroadcastCustomerDisplay desde: Al eliminar renglón"));
  // Only the request: no send was made.
  EXPECT_EQ(venta->UltimoBroadcast, ultimo);
  EXPECT_TRUE(venta->BroadcastLibre);
}
