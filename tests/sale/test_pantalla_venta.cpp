// What the sale screen computes without a window: the customer search filter over the sale
// fixture's customers, the header texts, the price list a customer gives an empty sale, the key
// rules of a line's two edits, the audit rows of an abandoned sale, the waiter of an opened table
// and the charge caption.
#include "tests/support/venta_prueba.h"

#include "data/globales_caja.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_utilidades.h"
#include "platform/excepcion.h"
#include "sale/uclienteventa.h"
#include "sale/ulimpiarventa.h"
#include "sale/uteclasrenglon.h"

#include <QSet>

namespace {

class PantallaVentaLogica : public EntornoVenta {
protected:
  void SetUp() override {
    EntornoVenta::SetUp();
    const QString empresa = QStringLiteral("'33333333-0000-0000-0000-000000000001'");
    struct {
      const char *id, *codigo, *nombre, *domicilio, *telefono, *cuit, *documento, *activo;
    } const filas[] = {
        {"c1", "12", "CODIGO DOCE", "", "", "", "", "T"},
        {"c2", "50", "AB12CD", "", "", "", "", "T"},
        {"c3", "51", "DOMICILIO", "Calle 512", "", "", "", "T"},
        {"c4", "52", "TELEFONO", "", "4412", "", "", "T"},
        {"c5", "53", "CUIT", "", "", "1234", "", "T"},
        {"c6", "54", "CUIT DENTRO", "", "", "3123", "", "T"},
        {"c7", "55", "DOCUMENTO", "", "", "", "12000", "T"},
        {"c8", "56", "INACTIVO 12", "", "", "", "", "F"},
        {"c9", "57", "O'Brien", "", "", "", "", "T"},
        {"c10", "112", "CODIGO CIENTO DOCE", "", "", "", "", "T"},
    };
    for (const auto& f : filas)
      Ejecutar(QStringLiteral("INSERT INTO Clientes (id, idempresa, scodcliente, srazonsocial, sdomicilio, stelefono, "
                              "scuit, sdocumento, scondicioniva, bactivo) VALUES ('%1', %2, '%3', '%4', '%5', '%6', "
                              "'%7', '%8', 'Consumidor Final', '%9')")
                   .arg(QString::fromLatin1(f.id), empresa, QString::fromLatin1(f.codigo),
                        QString::fromLatin1(f.nombre).replace("'", "''"), QString::fromLatin1(f.domicilio),
                        QString::fromLatin1(f.telefono), QString::fromLatin1(f.cuit), QString::fromLatin1(f.documento),
                        QString::fromLatin1(f.activo)));
    Clientes.Close();
    CargarTablaEnMemoria(QStringLiteral("Clientes"), Clientes);
  }

  QSet<QString> Encontrados(const QString& Texto) {
    Clientes.SetFilter(FiltroClientes(Texto, Clientes.IndiceCampo(QStringLiteral("sNombreFantasia")) >= 0));
    Clientes.SetFiltered(true);
    QSet<QString> ids;
    for (Clientes.First(); !Clientes.Eof(); Clientes.Next()) ids << Clientes.FieldByName("id").AsString();
    Clientes.SetFiltered(false);
    return ids;
  }
};

TEST_F(PantallaVentaLogica, LaBusquedaDeClientesEncuentraNombreDomicilioTelefonoPrefijosYCodigoExacto) {
  // Name, address and phone anywhere; tax number and document from the start; the code exactly;
  // never an inactive customer nor a code that only contains the text.
  EXPECT_EQ(Encontrados("12"), (QSet<QString>{"c1", "c2", "c3", "c4", "c5", "c7"}));
  EXPECT_EQ(Encontrados("O'Brien"), QSet<QString>{"c9"});
  EXPECT_TRUE(FiltroClientes("O'Brien", false).contains("'*O''Brien*'"));
  EXPECT_TRUE(FiltroClientes({}, true).isEmpty());
}

TEST_F(PantallaVentaLogica, ElEncabezadoDelCliente) {
  ASSERT_TRUE(Clientes.Locate("id", "c7"));
  TEncabezadoCliente e = EncabezadoCliente(Clientes, {}, {}, {});
  EXPECT_EQ(e.RazonSocial, "55 / DOCUMENTO");
  EXPECT_EQ(e.CUIT, "Doc: 12000 / Consumidor Final");
  // Without a document, the tax-number label with an empty number.
  ASSERT_TRUE(Clientes.Locate("id", "c1"));
  e = EncabezadoCliente(Clientes, {}, {}, {});
  EXPECT_EQ(e.CUIT, NombreIdentificacionTributaria() + ":  / Consumidor Final");
  EXPECT_FALSE(e.CUIT.startsWith("Doc: "));
  // An order's name and the affiliate's name and document win.
  e = EncabezadoCliente(Clientes, "MESA 4", {}, {});
  EXPECT_EQ(e.Nombre, "MESA 4");
  e = EncabezadoCliente(Clientes, "MESA 4", "ANA AFILIADA", "30111222");
  EXPECT_EQ(e.Nombre, "ANA AFILIADA");
  EXPECT_EQ(e.Documento, "30111222");
  EXPECT_TRUE(e.CUIT.contains(" 30111222 / Consumidor Final"));
}

TEST(PantallaVentaListas, LaListaDePreciosDeUnaVentaVacia) {
  struct Caso {
    int sucursal;
    std::optional<int> cliente;
    int listas;
    bool sobrescribe;
    int esperada;
  } const casos[] = {
      {0, 3, 3, false, 3},   // the customer's list within the company's
      {0, 3, 2, false, 1},   // above the company's number of lists
      {0, std::nullopt, 3, false, 1},
      {2, 3, 3, false, 2},   // the branch's default wins
      {2, 5, 3, true, 5},    // unless the customer overrides it, without the bound
      {2, 0, 3, true, 2},    // a customer list 0 overrides nothing
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.sucursal << " " << c.cliente.value_or(-1) << " " << c.listas);
    EXPECT_EQ(ElegirListaDePrecios(c.sucursal, c.cliente, c.listas, c.sobrescribe), c.esperada);
  }
}

TEST(PantallaVentaTeclas, LasTeclasDeLasEditsDelRenglon) {
  const QChar coma(',');
  struct Caso {
    char tecla;
    bool negativa, fraccionario;
    std::optional<QChar> esperado;
  } const cantidad[] = {
      {',', false, true, coma}, {'.', false, true, coma}, {',', false, false, std::nullopt},
      {'-', false, false, std::nullopt}, {'-', true, false, QChar('-')}, {'a', false, true, std::nullopt},
      {'7', false, false, QChar('7')}, {'+', false, false, QChar('+')},
  };
  for (const Caso& c : cantidad) {
    SCOPED_TRACE(std::string("cantidad ") + c.tecla);
    EXPECT_EQ(TeclaEditCantidad(QChar(c.tecla), c.negativa, c.fraccionario, coma), c.esperado);
  }
  struct CasoPrecio {
    char tecla;
    const char* texto;
    std::optional<QString> esperado;
  } const precio[] = {
      {'.', "12", QString(",")}, {',', "", QString("0,")}, {'.', "1,5", std::nullopt},
      {'x', "1", std::nullopt},  {'9', "", QString("9")},
  };
  for (const CasoPrecio& c : precio) {
    SCOPED_TRACE(std::string("precio ") + c.tecla + " en '" + c.texto + "'");
    EXPECT_EQ(TeclaEditPrecio(QChar(c.tecla), QString::fromLatin1(c.texto), coma), c.esperado);
  }
}

TEST(PantallaVentaMesas, ElMeseroDeLaMesaAbierta) {
  const QStringList meseros{"W2", "W1"};
  const QByteArray archivo = R"({"W1": [3, 5.0], "W2": []})";
  EXPECT_EQ(VendedorDeMesa(archivo, meseros, 5), std::optional<QString>("W1"));
  EXPECT_EQ(VendedorDeMesa(archivo, meseros, 7), std::nullopt);
  EXPECT_EQ(VendedorDeMesa(R"({"W1": [], "W2": []})", meseros, 5), std::nullopt);
  EXPECT_THROW(VendedorDeMesa("{\"W1\": [3,", meseros, 3), Excepcion);
  EXPECT_THROW(VendedorDeMesa("[3, 5]", meseros, 3), Excepcion);
  EXPECT_THROW(VendedorDeMesa(R"({"W1": 5})", meseros, 5), Excepcion);
}

TEST(PantallaVentaCaption, ElTextoDelCobro) {
  EXPECT_EQ(CaptionGrabar(true), "GUARDAR (F10)");
  EXPECT_EQ(CaptionGrabar(false), "COBRAR (F10)");
  EXPECT_EQ(kColorFacturadorLAN, 0xC5E1A5);
}

}  // namespace
