// The engine's operations for converting a saved pending sale: the customer check, the lines
// rebuilt from the stored items, and the stored rows rewritten as the new document, all or none.
#include "tests/support/cobro_prueba.h"

#include "data/globales_estructuras.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "platform/sqlbd_pruebas.h"
#include "printing/uventasimprimir.h"
#include "settings/udatosempresa.h"

#include <tuple>

namespace {

// The same text is expected for an "Eventual" customer and for an engine flagged as PSP.
const QString kEventual = QStringLiteral("No se puede convertir a Factura de Venta si elige un cliente eventual.");
const QString kCAE = QStringLiteral("74123456789012");

// Fixture for the conversion: GuardarPSP stores a pending sale, LeerVenta reads it back, and
// MotorDeConversion gives an engine that shares the fixture's tables. The remaining helpers read
// the result from the database or from the rebuilt lines.
class Conversion : public EntornoCobro {
protected:
  void SetUp() override {
    EntornoCobro::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so without this check the
    // setup would go on over a half-built environment.
    if (HasFatalFailure()) return;
    // Both settings are globals that the tests overwrite; they are kept here so that TearDown can
    // put them back for the next test.
    m_guardados = {sPais, iTipo};
    // The structure must exist before Open, since the table takes its columns from it.
    ASSERT_TRUE(CreaEstructura(QStringLiteral("Renglones"), renglones));
    renglones.Open();
  }
  void TearDown() override {
    // A test that leaves early through a fatal assertion may still have the write fault armed. It
    // is disarmed first so that it can't hit the writes of the cleanup or of a later test.
    PruebasSQL::DesarmarFalloEscritura();
    std::tie(sPais, iTipo) = m_guardados;
    EntornoCobro::TearDown();
  }

  // A "PSP" of the products of those codes, one unit each, stored as the charge stores it.
  QString GuardarPSP(const QStringList& Codigos) {
    // Without the reset, a second call in the same test would store the lines of the previous sale
    // as well.
    venta->Reiniciar();
    for (const QString& c : Codigos) AgregarRenglon(c);
    auto m = NuevoMotor();
    m->EsPSP = true;
    Guardar(*m);
    // EXPECT is used because the ASSERT macros need a function that returns void, and this one
    // returns the id.
    EXPECT_EQ(m->TipoComprobante, QStringLiteral("PSP"));
    return m->IdVenta;
  }
  // An engine over the fresh lines table, as the conversion fills one.
  std::unique_ptr<TCobrarVenta> MotorDeConversion(const QString& IdVenta) {
    // The engine receives pointers to the fixture's tables, so choosing a customer or filtering
    // Productos in a test is seen by the engine, even after it was created.
    auto m = std::make_unique<TCobrarVenta>();
    m->Clientes = &Clientes;
    m->Renglones = &renglones;
    m->Productos = &Productos;
    m->IdVenta = IdVenta;
    return m;
  }
  // The stored sale and its items as the conversion reads them.
  void LeerVenta(const QString& IdVenta, TMemTable& Venta, TMemTable& Items) {
    // A failed ASSERT here only leaves this helper; the calling test goes on with whatever the
    // tables hold.
    ASSERT_TRUE(CargarQueryDesdeFS(QStringLiteral("SELECT * FROM Ventas WHERE id=") + QuotedStr(IdVenta), Venta));
    ASSERT_TRUE(CargarQueryDesdeFS(SentenciaItemsVenta(IdVenta), Items));
  }
  // When no row has that id, value(0) gives an empty map, so the fields read from it are invalid
  // variants rather than an error.
  QVariantMap Venta(const QString& IdVenta) {
    return Filas(QStringLiteral("SELECT idtipodoc, idnumdoc, idcliente, cae, caefchvto, updatedon FROM Ventas WHERE id=") +
                 QuotedStr(IdVenta))
        .value(0);
  }
  // Sorting by line number makes the list comparable position by position with the expected
  // numbers.
  QList<QVariant> NumerosDeItems(const QString& IdVenta) {
    QList<QVariant> r;
    for (const QVariantMap& f : Filas(QStringLiteral("SELECT idnumdoc FROM Ventasitems WHERE idventa=") +
                                      QuotedStr(IdVenta) + QStringLiteral(" ORDER BY idnumlinea")))
      r << f.value("idnumdoc");
    return r;
  }
  QVariant Linea(int Fila, const char* Columna) {
    return renglones.ValorEnFila(Fila, renglones.IndiceCampo(QLatin1String(Columna)));
  }

  TMemTable renglones;

private:
  std::tuple<QString, int> m_guardados;
};

// The condition is changed in the database and the customers are then loaded again, because the
// engine looks at the table in memory. Customers 1 and 3 pass without a message, customer 2 is
// refused for its condition, and customer 1 is refused once the engine is a PSP.
TEST_F(Conversion, ElClienteEventualOElPSPSeRechazanConSuTexto) {
  Ejecutar(QStringLiteral("UPDATE Clientes SET scondicioniva = 'Eventual' WHERE scodcliente = '2'"));
  CargarTablaEnMemoria(QStringLiteral("Clientes"), Clientes);
  const struct {
    const char* cliente;
    bool psp;
    bool rechazado;
  } casos[] = {{"1", false, false}, {"3", false, false}, {"2", false, true}, {"1", true, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.cliente) + (c.psp ? " PSP" : ""));
    // Emptied for each case, so that the count of one below belongs to this case alone.
    mensajes.clear();
    ElegirCliente(QLatin1String(c.cliente));
    auto m = MotorDeConversion(QString());
    m->EsPSP = c.psp;
    EXPECT_EQ(m->VerificarClienteEventual(), c.rechazado);
    if (!c.rechazado) {
      EXPECT_TRUE(mensajes.empty());
      continue;
    }
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Información"));
    EXPECT_EQ(mensajes[0].Texto, kEventual);
  }
}

// The codes are stored as 200, 700, 300, neither ascending nor descending, so a rebuild that
// sorted by code would show up as a wrong order.
TEST_F(Conversion, LosRenglonesSeNumeranEnElOrdenDeLosItemsConSusImportesEImpuestos) {
  const QString id = GuardarPSP({QStringLiteral("200"), QStringLiteral("700"), QStringLiteral("300")});
  // Amounts past the money unit, and the taxes the checkout stored beside the first item.
  Ejecutar(QStringLiteral("UPDATE Ventasitems SET rpreciou = 12.345678, rcostou = 1.23456 WHERE idventa = %1")
               .arg(QuotedStr(id)));
  // Only the first item gets taxes. Its quantity is 1, so the amounts come back unchanged as 10,
  // 2.5 and 3, and the 3 % of the net 200 becomes an amount of 6.
  Ejecutar(QStringLiteral("UPDATE Ventasitems SET rvalorimpinterno = 10, rvalordgr = 2.5, rvalorpercepiva = 3, "
                          "rporcotrosimpuestos = 3, rneto = 200 WHERE idventa = %1 AND idnumlinea = 1")
               .arg(QuotedStr(id)));
  // The filter leaves only product 100, which is not in the sale. If the rebuild looked up
  // products through it, none of the three would be found.
  Productos.SetFilter(QStringLiteral("sCodProducto = '100'"));
  Productos.SetFiltered(true);
  // These two locals hide the fixture's own venta inside this test.
  TMemTable venta, items;
  LeerVenta(id, venta, items);
  auto m = MotorDeConversion(id);
  m->CargarRenglonesDesdeVenta(venta, items);

  EXPECT_TRUE(mensajes.empty());
  // Fatal on purpose: the checks below read rows 0 to 2 and mean nothing if there are fewer.
  ASSERT_EQ(renglones.RecordCount(), 3);
  const char* codigos[] = {"200", "700", "300"};
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(Linea(f, "idRenglon").toInt(), f + 1);
    EXPECT_EQ(Linea(f, "sCodProducto").toString(), QLatin1String(codigos[f]));
    EXPECT_EQ(Linea(f, "idProducto").toString(), IdProducto(QLatin1String(codigos[f])));
    EXPECT_EQ(Linea(f, "sEAN").toString(), QStringLiteral("779") + QLatin1String(codigos[f]));
    EXPECT_DOUBLE_EQ(Linea(f, "rCantidad").toDouble(), 1);
    // Unit price and cost come back rounded to four decimals: 12.345678 gives 12.3457 and 1.23456
    // gives 1.2346.
    EXPECT_DOUBLE_EQ(Linea(f, "rPrecioU").toDouble(), 12.3457);
    EXPECT_DOUBLE_EQ(Linea(f, "rCostoU").toDouble(), 1.2346);
  }
  EXPECT_EQ(Linea(2, "sTipoProducto").toString(), QStringLiteral("S"));
  // The VAT rates are those of the products: 27 for code 700 on row 1 and 10.5 for code 200 on row
  // 0.
  EXPECT_DOUBLE_EQ(Linea(1, "rPorcIVA").toDouble(), 27);
  EXPECT_DOUBLE_EQ(Linea(0, "rPorcIVA").toDouble(), 10.5);
  EXPECT_DOUBLE_EQ(Linea(0, "rValorImpInterno").toDouble(), 10);
  EXPECT_DOUBLE_EQ(Linea(0, "rIIBB").toDouble(), 2.5);
  EXPECT_DOUBLE_EQ(Linea(0, "rPercepcionIVA").toDouble(), 3);
  // 3 % of the stored net: 200 * 3 / 100 = 6.
  EXPECT_DOUBLE_EQ(Linea(0, "__ValorRG532923").toDouble(), 6);
  // The products are seen whole while the lines are written, and filtered again afterwards.
  EXPECT_TRUE(Productos.Filtered());
  EXPECT_EQ(Productos.Filter(), QStringLiteral("sCodProducto = '100'"));
  EXPECT_FALSE(Productos.ControlsDisabled());
  EXPECT_FALSE(renglones.ControlsDisabled());
}

// Covers two ways of ending without rebuilt lines. With no items the routine leaves the table as
// it found it; on an error it shows one message, throws nothing, and gives back the filter, the
// controls and the browsing state.
TEST_F(Conversion, SinItemsNadaCambiaYUnErrorSeMuestraYTodoQuedaComoEstaba) {
  const QString id = GuardarPSP({QStringLiteral("100"), QStringLiteral("200")});
  renglones.Append();
  renglones.FieldByName(QStringLiteral("idRenglon")).SetAsInteger(99);
  renglones.Post();
  TMemTable venta, items;
  LeerVenta(id, venta, items);
  TMemTable vacios;
  // The query succeeds and returns no rows, so what is tested is an empty result and not a failed
  // read.
  ASSERT_TRUE(CargarQueryDesdeFS(SentenciaItemsVenta(QStringLiteral("no-existe")), vacios));
  auto m = MotorDeConversion(id);
  m->CargarRenglonesDesdeVenta(venta, vacios);
  ASSERT_EQ(renglones.RecordCount(), 1);
  EXPECT_EQ(Linea(0, "idRenglon").toInt(), 99);

  // Items without a column the lines need: the error is shown and the routine returns.
  TMemTable incompletos;
  ASSERT_TRUE(CargarQueryDesdeFS(
      QStringLiteral("SELECT idproducto, rcantidad FROM Ventasitems WHERE idventa=") + QuotedStr(id), incompletos));
  Productos.SetFilter(QStringLiteral("sCodProducto = '200'"));
  Productos.SetFiltered(true);
  EXPECT_NO_THROW(m->CargarRenglonesDesdeVenta(venta, incompletos));
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Error"));
  EXPECT_TRUE(mensajes[0].Texto.startsWith(QStringLiteral("Error Cargando los items de la venta: \r\n")))
      << mensajes[0].Texto.toStdString();
  // Longer than the fixed prefix, so the cause of the error has to follow it.
  EXPECT_GT(mensajes[0].Texto.size(), QStringLiteral("Error Cargando los items de la venta: \r\n").size());
  EXPECT_TRUE(Productos.Filtered());
  EXPECT_EQ(Productos.Filter(), QStringLiteral("sCodProducto = '200'"));
  EXPECT_FALSE(Productos.ControlsDisabled());
  EXPECT_FALSE(renglones.ControlsDisabled());
  // An append or edit interrupted by the error must not stay open, or the next use of the table
  // would start in the middle of a record.
  EXPECT_EQ(renglones.State(), TEstadoDataSet::Navegando);
}

// Follows one PSP into FCA 42 with its customer, CAE and items, while a second PSP stays
// untouched. The spaces around the country must not keep the CAE from being stored.
TEST_F(Conversion, LaVentaConvertidaTomaElDocumentoYSeSubeOtraVez) {
  iTipo = 3;
  sPais = QStringLiteral(" Argentina ");
  const QString id = GuardarPSP({QStringLiteral("100"), QStringLiteral("200")});
  // A new sale already has a null updatedon. Setting a date first makes the null found later proof
  // that the conversion cleared it.
  Ejecutar(QStringLiteral("UPDATE Ventas SET updatedon = '2025-01-01T00:00:00.000Z' WHERE id = %1").arg(QuotedStr(id)));
  // Another sale stays as it was.
  const QString otra = GuardarPSP({QStringLiteral("300")});
  ElegirCliente(QStringLiteral("3"));
  auto m = MotorDeConversion(id);
  m->TipoComprobante = QStringLiteral("FCA");
  m->PuntoVenta = QString::number(kPuntoVenta);
  m->NumeroComprobante = 42;
  m->ResultadoFE.CAE = kCAE;
  m->ResultadoFE.CAEFchVto = QStringLiteral("20250313");
  ASSERT_NO_THROW(m->ActualizarVentaConvertida());

  const QVariantMap v = Venta(id);
  EXPECT_EQ(v.value("idtipodoc").toString(), QStringLiteral("FCA"));
  EXPECT_EQ(v.value("idnumdoc").toInt(), 42);
  EXPECT_EQ(v.value("idcliente").toString(), IdCliente(QStringLiteral("3")));
  EXPECT_EQ(v.value("cae").toString(), kCAE);
  EXPECT_EQ(v.value("caefchvto").toString(), QStringLiteral("20250313"));
  EXPECT_TRUE(v.value("updatedon").isNull());
  // The number is stored on the sale and on its items, so both items must move to 42 along with
  // it.
  EXPECT_EQ(NumerosDeItems(id), (QList<QVariant>{42, 42}));
  EXPECT_EQ(Venta(otra).value("idtipodoc").toString(), QStringLiteral("PSP"));
  // The other sale was the second PSP stored at this point of sale, hence its number 2.
  EXPECT_EQ(NumerosDeItems(otra), (QList<QVariant>{2}));

  // A document that is not electronic takes no CAE.
  iTipo = 1;
  const QString tercera = GuardarPSP({QStringLiteral("300")});
  // This engine carries a CAE as well; only iTipo differs from the first conversion, so that is
  // what leaves the column null.
  auto n = MotorDeConversion(tercera);
  n->TipoComprobante = QStringLiteral("FCA");
  n->NumeroComprobante = 43;
  n->ResultadoFE.CAE = kCAE;
  ASSERT_NO_THROW(n->ActualizarVentaConvertida());
  EXPECT_EQ(Venta(tercera).value("idtipodoc").toString(), QStringLiteral("FCA"));
  EXPECT_TRUE(Venta(tercera).value("cae").isNull());
}

// The conversion is all or nothing. A write is made to fail at successive positions, and after
// each failure the sale and its items must equal the copies taken before.
TEST_F(Conversion, UnaSentenciaQueFallaNoCambiaNadaYElTextoNombraElCAE) {
  iTipo = 3;
  sPais = QStringLiteral("Argentina");
  const QString id = GuardarPSP({QStringLiteral("100"), QStringLiteral("200")});
  const QVariantMap antes = Venta(id);
  const QList<QVariant> itemsAntes = NumerosDeItems(id);
  ElegirCliente(QStringLiteral("3"));
  auto m = MotorDeConversion(id);
  m->TipoComprobante = QStringLiteral("FCA");
  m->PuntoVenta = QString::number(kPuntoVenta);
  m->NumeroComprobante = 42;
  m->ResultadoFE.CAE = kCAE;
  m->ResultadoFE.CAEFchVto = QStringLiteral("20250313");
  // The text joins type, point of sale and number as FCA-3-42 and adds the CAE, so that an
  // authorised document can still be identified when its sale could not be stored.
  const QString prefijo = QStringLiteral("No se pudo guardar la venta convertida (FCA-3-42, CAE 74123456789012): ");
  // Pass n makes write number n fail. This sale has two items, and if its conversion made fewer
  // than five writes, the last pass would finish without an error and reach ADD_FAILURE.
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    // Cleared on each pass; otherwise the entry logged by the previous failure would satisfy the
    // search below.
    Log().Limpiar();
    PruebasSQL::ArmarFalloEscritura(n);
    try {
      m->ActualizarVentaConvertida();
      ADD_FAILURE() << "no falló";
    } catch (const std::exception& e) {
      EXPECT_TRUE(MensajeDe(e).startsWith(prefijo)) << MensajeDe(e).toStdString();
      EXPECT_TRUE(MensajeDe(e).contains(QLatin1String(PruebasSQL::kFalloEscrituraProvocado)));
    }
    // Disarmed before the state is read back and before the next pass arms its own position.
    PruebasSQL::DesarmarFalloEscritura();
    EXPECT_EQ(Venta(id), antes);
    EXPECT_EQ(NumerosDeItems(id), itemsAntes);
    bool registrado = false;
    for (const QString& l : Log().Textos()) registrado = registrado || l.contains(prefijo);
    EXPECT_TRUE(registrado);
  }

  // Without a customer nothing is written either.
  auto sinCliente = MotorDeConversion(id);
  // The customer is taken away after the engine was set up, so the missing pointer is the only
  // cause of the exception.
  sinCliente->Clientes = nullptr;
  sinCliente->TipoComprobante = QStringLiteral("FCB");
  sinCliente->NumeroComprobante = 8;
  EXPECT_THROW(sinCliente->ActualizarVentaConvertida(), Excepcion);
  EXPECT_EQ(Venta(id), antes);

  // A sale that is not there: no statement changes its one row, and nothing is written.
  auto ausente = MotorDeConversion(QStringLiteral("no-existe"));
  ausente->TipoComprobante = QStringLiteral("FCB");
  ausente->PuntoVenta = QStringLiteral("3");
  ausente->NumeroComprobante = 7;
  EXPECT_THROW(ausente->ActualizarVentaConvertida(), Excepcion);
  // Number 7 is used only by this attempt, so a count of 0 shows that no sale took it.
  EXPECT_EQ(Contar(QStringLiteral("Ventas"), QStringLiteral("idnumdoc = 7")), 0);
}

}  // namespace
