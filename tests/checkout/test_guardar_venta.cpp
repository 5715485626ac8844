// The header row of a closed sale.
#include "tests/support/cobro_prueba.h"

#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/utabla.h"
#include "records/giftcards.h"
#include "settings/udatosempresa.h"
#include "settings/uimpresoras.h"

namespace {

// Saves documents with the checkout engine and compares the stored Ventas row with the engine's
// fields. The fixture starts each test with one line of two units of product 100; a test then sets
// the customer, settings or orders, builds an engine with NuevoMotor, adjusts its fields and
// passes it to GuardarYLeer, which saves and reads the row back by the engine's IdVenta. Loops
// build a new engine for each case, so one test can leave several rows in Ventas. A stub printer
// driver supplies the document counter for the CAE test, and a recording label captures the status
// texts.
class DriverContador : public TLazCF {
public:
  explicit DriverContador(int Contador) : m_contador(Contador) {}
  TLazCFMarca Marca() const override { return TLazCFMarca::cfMarcaHasar; }
  void SetMarca(TLazCFMarca) override {}
  int CaracteresPorLinea() const override { return 40; }
  void SetCaracteresPorLinea(int) override {}
  QString Velocidad() const override { return QStringLiteral("9600"); }
  void SetVelocidad(const QString&) override {}
  QString Puerto() const override { return QStringLiteral("/dev/ttyS0"); }
  void SetPuerto(const QString&) override {}
  // The one answer the CAE test looks at: at a fiscal point of sale the row stores this counter
  // plus one, so 1234 here becomes "1235".
  int ContadorDocumentos() const override { return m_contador; }

private:
  int m_contador;
};

class GuardarVenta : public EntornoCobro {
protected:
  void SetUp() override {
    EntornoCobro::SetUp();
    AgregarRenglon(QStringLiteral("100"), Currency(2));
  }
  // Saves a document of the engine and gives its Ventas row.
  QVariantMap GuardarYLeer(TCobrarVenta& m) {
    Guardar(m);
    // The id is read after the save. When no row matches, value(0) gives an empty map, so a
    // missing row appears in the checks as null, 0 or empty text and not as a crash.
    return Filas(QStringLiteral("SELECT * FROM Ventas WHERE id = ") + QuotedStr(m.IdVenta)).value(0);
  }
  // Edits the current record of the in-memory Clientes table. A null QString is stored as a null
  // field while "" stays an empty text, so the two cases can be told apart by the caller.
  void DatosDelCliente(const QString& Cuit, const QString& Documento) {
    Clientes.Edit();
    Clientes.FieldByName(QStringLiteral("sCUIT")).SetValue(Cuit.isNull() ? QVariant() : QVariant(Cuit));
    Clientes.FieldByName(QStringLiteral("sDocumento")).SetValue(Documento.isNull() ? QVariant() : QVariant(Documento));
    Clientes.Post();
  }
};

TEST_F(GuardarVenta, LaFilaLlevaElDocumentoLaEmpresaElClienteYLosTotales) {
  auto m = NuevoMotor();
  m->TotalDescuentos = Currency(-3);
  m->Intereses = Currency(5);
  m->NetoIntereses = Currency(4);
  // Copied before the save because saving adds the interest to the engine's own Total and
  // TotalNeto: afterwards they must be these values plus 5 and plus 4.
  const Currency total = m->Total, neto = m->TotalNeto;
  const QVariantMap v = GuardarYLeer(*m);
  EXPECT_EQ(v.value("idempresa").toString(), kIdEmpresa);
  EXPECT_EQ(v.value("idtipodoc").toString(), QStringLiteral("FCB"));
  EXPECT_EQ(v.value("idpv").toInt(), kPuntoVenta);
  EXPECT_EQ(v.value("idpvcaea").toInt(), 0);
  EXPECT_EQ(v.value("idnumdoc").toInt(), 1);
  EXPECT_EQ(v.value("idcliente").toString(), IdCliente(QStringLiteral("1")));
  // A sale carries -1 here and a return carries 1, as the return test below checks.
  EXPECT_EQ(v.value("iaplicstock").toInt(), -1);
  EXPECT_DOUBLE_EQ(v.value("rtotbruto").toDouble(), (total + Currency(5)).ADouble());
  EXPECT_DOUBLE_EQ(v.value("rtotneto").toDouble(), (neto + Currency(4)).ADouble());
  EXPECT_DOUBLE_EQ(v.value("rtotdescuento").toDouble(), -3);
  EXPECT_DOUBLE_EQ(v.value("rintereses").toDouble(), 5);
  EXPECT_EQ(m->Total, total + Currency(5));
  EXPECT_EQ(m->TotalNeto, neto + Currency(4));
  // The sale is cash (CDO), so its balance is null rather than 0; 0 is kept for credit sales that
  // were already invoiced.
  EXPECT_TRUE(v.value("rtotsaldo").isNull());
  EXPECT_EQ(v.value("scondventa").toString(), QStringLiteral("CDO"));
  EXPECT_EQ(v.value("scondpago").toString(), QStringLiteral("EFE"));
  EXPECT_EQ(v.value("banulado").toString(), QStringLiteral("F"));
  EXPECT_EQ(v.value("sconcepto").toString(), QStringLiteral("0"));
  EXPECT_EQ(v.value("scodvendedor").toString(), QStringLiteral("1"));
  EXPECT_EQ(v.value("soperadorcreacion").toString(), QStringLiteral("admin"));
  EXPECT_EQ(v.value("idsucursal").toInt(), 1);
  EXPECT_EQ(v.value("iddeposito").toInt(), 1);
  EXPECT_TRUE(v.value("fcreacion").toString().endsWith(QLatin1Char('Z')));
  EXPECT_TRUE(v.value("updatedon").isNull());
  EXPECT_TRUE(v.value("idnctipodoc").isNull());
  EXPECT_TRUE(v.value("cae").isNull());
  EXPECT_TRUE(v.value("scufe").isNull());
  EXPECT_TRUE(Log().Contiene(QStringLiteral("Guardando Venta FCB-3-1")));
}

// Type 80 carries a CUIT, 96 a document and 99 no identification. A typed document wins over
// everything. The generic 20111111112 counts as no identification unless UsarCUITGenerico is on,
// and then it also replaces an unusable CUIT such as 23232323. A CUIT with a wrong check digit
// gives way to a full-length document, and a document with a letter is stored as 0.
TEST_F(GuardarVenta, ElDocumentoDelClienteSigueSusReglas) {
  // The check digit of 20-12345678-6 comes from the weights 5,4,3,2,7,6,5,4,3,2: the sum is 148,
  // 148 mod 11 is 5, and 11 - 5 = 6. The same number ending in 0 is therefore the invalid one.
  const struct {
    const char* cuit;
    const char* documento;
    bool generico;
    const char* tipeado;
    int docTipo;
    qint64 docNro;
  } casos[] = {
      {"20111111112", nullptr, false, "", 99, 0},
      {"20111111112", nullptr, true, "", 80, 20111111112},
      {"0", "30111222", false, "", 99, 0},
      {"23232323", nullptr, true, "", 80, 20111111112},
      {"20123456786", nullptr, false, "", 80, 20123456786},
      {"20-12345678-6", nullptr, false, "", 80, 20123456786},
      {"20123456780", "123", false, "", 80, 20123456780},  // invalid CUIT, short document: the CUIT stays
      {"20123456780", "30111222", false, "", 96, 30111222},
      {"", "30111222", false, "", 96, 30111222},
      {"", "30A11222", false, "", 96, 0},
      {"20123456786", nullptr, false, "28999111", 96, 28999111},
      {"20111111112", nullptr, true, "28999111", 96, 28999111},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.cuit) + " / " + (c.documento ? c.documento : "-") + " / " + c.tipeado +
                 (c.generico ? " generico" : ""));
    DatosDelCliente(QString::fromLatin1(c.cuit), c.documento ? QString::fromLatin1(c.documento) : QString());
    // Set on every pass, true or false, so no case inherits the flag of the one before.
    UsarCUITGenerico = c.generico;
    auto m = NuevoMotor();
    m->DocumentoCliente = QString::fromLatin1(c.tipeado);
    const QVariantMap v = GuardarYLeer(*m);
    EXPECT_EQ(v.value("doctipo").toInt(), c.docTipo);
    // An eleven-digit CUIT does not fit in 32 bits, hence the 64-bit read.
    EXPECT_EQ(v.value("docnro").toLongLong(), c.docNro);
  }
}

TEST_F(GuardarVenta, UnaDevolucionGuardaNetoImpuestosYBrutoPositivosYDescuentosConSuSigno) {
  auto m = NuevoMotor();
  // Turns the operation into a return: the document type becomes NCB instead of FCB.
  m->TipoOperacion = 1;
  // The totals of the fixture's line are replaced by negative ones that add up, -100 - 21 = -121.
  // The row must hold 121, 100 and 21, while the discounts of -10 and promotions of -5 keep their
  // sign.
  m->Total = Currency(-121);
  m->TotalNeto = Currency(-100);
  m->TotalImpuestos = Currency(-21);
  m->TotalDescuentos = Currency(-10);
  m->TotalPromociones = Currency(-5);
  m->TipoComprobanteAsociado = QStringLiteral("FCB");
  m->PuntoVentaAsociado = 3;
  m->NumeroAsociado = 77;
  // On credit, so that the row has a balance to check: it is positive too, 121.
  m->CondicionVenta = QStringLiteral("CRE");
  const QVariantMap v = GuardarYLeer(*m);
  EXPECT_EQ(v.value("idtipodoc").toString(), QStringLiteral("NCB"));
  EXPECT_EQ(v.value("iaplicstock").toInt(), 1);
  EXPECT_DOUBLE_EQ(v.value("rtotbruto").toDouble(), 121);
  EXPECT_DOUBLE_EQ(v.value("rtotneto").toDouble(), 100);
  EXPECT_DOUBLE_EQ(v.value("rtotimpuestos").toDouble(), 21);
  EXPECT_DOUBLE_EQ(v.value("rtotdescuento").toDouble(), -10);
  EXPECT_DOUBLE_EQ(v.value("rtotpromociones").toDouble(), -5);
  EXPECT_DOUBLE_EQ(v.value("rtotsaldo").toDouble(), 121);
  EXPECT_EQ(v.value("idnctipodoc").toString(), QStringLiteral("FCB"));
  EXPECT_EQ(v.value("idncpv").toInt(), 3);
  EXPECT_EQ(v.value("idncnumdoc").toInt(), 77);
}

// CRE owes the whole total, CRE already invoiced owes 0 and CDO has no balance. An empty condition
// is treated as credit for the balance.
TEST_F(GuardarVenta, ElSaldoEsElTotalDeUnaVentaACreditoCeroSiYaSeFacturoYNuloAlContado) {
  enum TSaldo { Total, Cero, Nulo };
  const struct {
    const char* condicion;
    bool facturada;
    TSaldo saldo;
  } casos[] = {{"CRE", false, Total}, {"CRE", true, Cero}, {"CDO", false, Nulo}, {"", false, Total}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.condicion) + (c.facturada ? " facturada" : ""));
    auto m = NuevoMotor();
    m->CondicionVenta = QString::fromLatin1(c.condicion);
    m->FacturadaPrevia = c.facturada;
    const QVariantMap v = GuardarYLeer(*m);
    // With a total of zero the full balance and the zero balance would look the same, so the cases
    // need a positive one.
    ASSERT_GT(m->Total, Currency());
    if (c.saldo == Nulo) EXPECT_TRUE(v.value("rtotsaldo").isNull());
    else EXPECT_DOUBLE_EQ(v.value("rtotsaldo").toDouble(), c.saldo == Cero ? 0 : m->Total.ADouble());
  }
  // An empty condition is stored as cash, after the balance was decided.
  EXPECT_EQ(Contar(QStringLiteral("Ventas"), QStringLiteral("scondventa = 'CDO'")), 2);
}

TEST_F(GuardarVenta, LosComensalesSonLosDelPedidoDeLaMesaNulosSinPedidoYLosDelMotorEnElMostrador) {
  // The doubled quote in the SQL literal stores the delivery id as d-'1, so a save that put it
  // unescaped into a statement would fail at table 5.
  Ejecutar(QStringLiteral("INSERT INTO Pedidos (id, imesa, icomensales, iddelivery) VALUES ('p-5', 5, 4, 'd-''1')"));
  const struct {
    int mesa;
    int comensales;
    std::optional<int> guardado;
  } casos[] = {{5, 0, 4}, {6, 3, std::nullopt}, {0, 3, 3}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.mesa);
    auto m = NuevoMotor();
    m->Mesa = c.mesa;
    m->Comensales = c.comensales;
    const QVariantMap v = GuardarYLeer(*m);
    // The table number is stored as the concept, which is why a counter sale has "0".
    EXPECT_EQ(v.value("sconcepto").toString(), QString::number(c.mesa));
    if (c.guardado) EXPECT_EQ(v.value("icomensales").toInt(), *c.guardado);
    else EXPECT_TRUE(v.value("icomensales").isNull());
  }
  // The delivery of the loaded delivery order, its id quoted.
  Ejecutar(QStringLiteral("INSERT INTO Pedidos (id, imesa, iddelivery) VALUES ('o''1', 0, 'moto-7')"));
  auto m = NuevoMotor();
  m->IdPedidoDelivery = QStringLiteral("o'1");
  EXPECT_EQ(GuardarYLeer(*m).value("iddelivery").toString(), QStringLiteral("moto-7"));
}

TEST_F(GuardarVenta, ElContadorDeLaImpresoraFiscalVaComoCAESoloEnUnPuntoDeVentaFiscal) {
  DriverContador driver(1234);
  // The driver is a local object handed over by address; it is uninstalled further down, before it
  // goes out of scope.
  InstalarDriverImpresoraFiscal(&driver);
  const struct {
    int tipoPV;
    const char* caeAutoridad;
    const char* guardado;
  } casos[] = {{2, "", "1235"}, {3, "71234567890123", "71234567890123"}, {1, "71234567890123", nullptr}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipoPV);
    iTipo = c.tipoPV;
    auto m = NuevoMotor();
    m->ResultadoFE.CAE = QString::fromLatin1(c.caeAutoridad);
    m->ResultadoFE.CAEFchVto = QStringLiteral("20260320");
    const QVariantMap v = GuardarYLeer(*m);
    if (c.guardado) EXPECT_EQ(v.value("cae").toString(), QString::fromLatin1(c.guardado));
    else EXPECT_TRUE(v.value("cae").isNull());
  }
  // Without a driver there is no counter.
  InstalarDriverImpresoraFiscal(nullptr);
  // The loop ended on type 1, which never stores a CAE. Going back to type 2 makes the null below
  // depend on the missing driver alone.
  iTipo = 2;
  auto m = NuevoMotor();
  EXPECT_TRUE(GuardarYLeer(*m).value("cae").isNull());
}

TEST_F(GuardarVenta, UnComprobanteCAEAGuardaSuPuntoDeVentaCAEA) {
  auto m = NuevoMotor();
  m->EsCAEA = true;
  // The CAEA point of sale, 7, also replaces the usual 3 in the logged document number.
  EXPECT_EQ(GuardarYLeer(*m).value("idpvcaea").toInt(), 7);
  EXPECT_TRUE(Log().Contiene(QStringLiteral("Guardando Venta CAEA FCB-7-1")));
}

TEST_F(GuardarVenta, LosPuntosDeFidelizacionSeCuentanPorUnidadEnteraYNoConGiftCard) {
  bUsarFidelizacion = true;
  Ejecutar(QStringLiteral("UPDATE Productos SET ipuntosfidelizacion = 5 WHERE scodproducto = '100'"));
  Ejecutar(QStringLiteral("UPDATE Productos SET ipuntosfidelizacion = 0 WHERE scodproducto = '200'"));
  // The updates above only reach the database, so the in-memory Productos must be loaded again to
  // carry the new points.
  ASSERT_NO_THROW(CargarTablaEnMemoria(QStringLiteral("Productos"), Productos));
  AgregarRenglon(QStringLiteral("200"), Currency(3));
  AgregarRenglon(QStringLiteral("100"), Currency::DesdeBruto(15000));  // 1.5 units count as 1
  Clientes.Edit();
  Clientes.FieldByName(QStringLiteral("bFidelizar")).SetValue(QStringLiteral("T"));
  Clientes.Post();

  auto m = NuevoMotor();
  // Two units of product 100 give 10, three of product 200 give 0, and 1.5 of product 100 count as
  // one and give 5: 15 in all.
  EXPECT_EQ(GuardarYLeer(*m).value("ipuntosfidelizacion").toInt(), 15);
  EXPECT_EQ(m->PuntosFidelizacion, 15);

  TGiftcards tarjeta;
  tarjeta.scodigo = QStringLiteral("GC1");
  auto conGift = NuevoMotor();
  // The engine keeps a plain pointer. The card is declared before the engine, so it outlives it.
  conGift->GiftCard = &tarjeta;
  conGift->ImporteGiftCard = Currency(1);
  // Paying with a gift card zeroes the points in the row only; the engine still reports the 15 it
  // counted.
  EXPECT_EQ(GuardarYLeer(*conGift).value("ipuntosfidelizacion").toInt(), 0);
  EXPECT_EQ(conGift->PuntosFidelizacion, 15);

  // A customer who does not collect points earns none.
  Clientes.Edit();
  Clientes.FieldByName(QStringLiteral("bFidelizar")).SetValue(QVariant());
  Clientes.Post();
  auto sinFidelizar = NuevoMotor();
  EXPECT_EQ(GuardarYLeer(*sinFidelizar).value("ipuntosfidelizacion").toInt(), 0);

  // Products without the points column earn none either.
  Clientes.Edit();
  // Collecting is switched on again so that the 0 at the end comes from the missing column and not
  // from the customer.
  Clientes.FieldByName(QStringLiteral("bFidelizar")).SetValue(QStringLiteral("T"));
  Clientes.Post();
  Ejecutar(QStringLiteral("ALTER TABLE Productos DROP COLUMN ipuntosfidelizacion"));
  OlvidarListasColumnas();
  ASSERT_NO_THROW(CargarTablaEnMemoria(QStringLiteral("Productos"), Productos));
  // Confirms that the reload really lost the column; otherwise the last check would prove nothing
  // about its absence.
  ASSERT_LT(Productos.IndiceCampo(QStringLiteral("iPuntosFidelizacion")), 0);
  auto sinColumna = NuevoMotor();
  EXPECT_EQ(GuardarYLeer(*sinColumna).value("ipuntosfidelizacion").toInt(), 0);
}

TEST_F(GuardarVenta, EnPanamaSeGuardaElCUFE) {
  // The blanks around the name are deliberate: the country must be recognised with them.
  sPais = QStringLiteral(" Panama ");
  auto m = NuevoMotor();
  m->CUFE = QStringLiteral("FE012345");
  EXPECT_EQ(GuardarYLeer(*m).value("scufe").toString(), QStringLiteral("FE012345"));
}

TEST_F(GuardarVenta, SinLasColumnasOpcionalesLaVentaSeGuardaIgual) {
  // An ASSERT inside a helper only leaves the helper, so this wrapper is what stops the test if
  // removing the columns fails.
  ASSERT_NO_FATAL_FAILURE(QuitarColumnasOpcionales());
  Ejecutar(QStringLiteral("INSERT INTO Pedidos (id, imesa) VALUES ('p-5', 5)"));
  auto m = NuevoMotor();
  m->Mesa = 5;
  // Interest, a table and a delivery order are all set, so the save has values in hand whose
  // columns may not exist.
  m->Intereses = Currency(2);
  m->IdPedidoDelivery = QStringLiteral("p-5");
  const QVariantMap v = GuardarYLeer(*m);
  EXPECT_EQ(v.value("id").toString(), m->IdVenta);
  EXPECT_FALSE(v.contains(QStringLiteral("rintereses")));
  EXPECT_FALSE(v.contains(QStringLiteral("icomensales")));
}

// Keeps every caption in order and counts the repaints, so a test can check the whole sequence and
// not just the final text.
class EtiquetaGrabadora : public IEtiquetaEstado {
public:
  void SetCaption(const QString& Texto) override { Textos << Texto; }
  void Repaint() override { ++Repintados; }
  QStringList Textos;
  int Repintados = 0;
};

TEST_F(GuardarVenta, LaEtiquetaDeEstadoMuestraGuardandoYQuedaVacia) {
  EtiquetaGrabadora etiqueta;
  auto m = NuevoMotor();
  m->EtiquetaEstado = &etiqueta;
  m->MostrarEstado = true;
  Guardar(*m);
  // The label is cleared twice, and both times count. In Qt a null QString equals an empty one, so
  // either form of clearing matches.
  EXPECT_EQ(etiqueta.Textos, (QStringList{QStringLiteral("Guardando..."), QString(), QString()}));
  EXPECT_GE(etiqueta.Repintados, 2);
}

}  // namespace
