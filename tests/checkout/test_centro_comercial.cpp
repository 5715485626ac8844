// The mall sales report of whole charges: the compact text handed to the SiTef connector (a fake
// that records it), its payment entries, the indented file at the setting's path, and the charges
// that send nothing.
#include "platform/json.h"
#include "settings/uproveedorespago.h"
#include "tests/support/cobro_completo_prueba.h"
#include "tests/support/textos_gtest.h"

#include <QDir>
#include <QFile>

namespace {

// A SiTef connector that keeps every report it is handed and answers Resultado.
class TSiTefInformes : public TCliSiTefConnector {
public:
  // With no PIN pad behind it, the fake can serve as a receiver of reports and nothing else.
  TPinPad* PinPad() override { return nullptr; }
  // The text is kept before the answer is given, so a report that Resultado turns into an error
  // still counts as handed over.
  int EnviaInformacoesSiTef(const QString& Texto) override {
    Textos << Texto;
    return Resultado;
  }
  QStringList Textos;
  int Resultado = 0;
};

// Whole charges with a connector installed and the report setting on, so a test that expects no
// report has to take one of the two away itself. The merchant code and the terminal set here come
// out as they are in the report's SiTefCode and Terminal.
class CentroComercial : public EntornoCobroCompleto {
protected:
  void SetUp() override {
    EntornoCobroCompleto::SetUp();
    // A fatal assertion inside the base SetUp only returns from that function. Without this check
    // the setup would go on over an unfinished environment.
    if (HasFatalFailure()) return;
    UsarCliSiTef = true;
    CliSiTefInformarVentas = true;
    CliSiTefComercio = QStringLiteral("00000000");
    CliSiTefTerminal = QStringLiteral("SE000001");
    sitef = std::make_shared<TSiTefInformes>();
    // The fixture keeps its own reference, so a test can read Textos afterwards, or take the
    // connector away and install the same one again.
    AsignarConectorCliSiTef(sitef);
  }
  void TearDown() override {
    // The connector is installed outside the fixture object, so it is taken out here or it would
    // still be there after the test ends.
    AsignarConectorCliSiTef(nullptr);
    EntornoCobroCompleto::TearDown();
  }

  // Three units of "1003" at 10.00 (21 %), paid as the test's lines say.
  bool CobrarTreintaPesos() {
    // The price includes the tax: 3 x 10 = 30 splits into 24.79 net and 5.21 of tax (30 / 1.21),
    // the SubTotal and IVA amounts of the expected report.
    AgregarRenglon(QStringLiteral("1003"), Currency(3), Currency(10));
    return Cobrar();
  }
  // The codes of the payment entries of the last report, and their amounts.
  QStringList Pagos(QStringList* Importes = nullptr) {
    QStringList codigos;
    TJsonDocumento doc;
    // A missing or unreadable report is recorded as a failure without stopping the test. The
    // caller gets an empty list, so its own comparison fails as well.
    if (sitef->Textos.isEmpty() || !JsonParsear(sitef->Textos.last().toUtf8(), doc)) {
      ADD_FAILURE() << "sin informe";
      return codigos;
    }
    for (const TJsonValor& p : doc["Invoice"][0]["PaymentValues"].GetArray()) {
      codigos << JsonTexto(p, QStringLiteral("PaymentCode")) + QLatin1Char(' ') +
                     JsonTexto(p, QStringLiteral("PaymentDescription"));
      // Amounts are appended and the list is not cleared first, so the caller passes an empty one.
      // They stay index by index with the returned codes.
      if (Importes) *Importes << JsonTexto(p, QStringLiteral("Amount"));
    }
    return codigos;
  }
  // The next sale: the screen cleared and the payment lines of the last one gone (the main
  // window's clearing does that).
  void NuevaVenta() {
    venta->Reiniciar();
    Procesar();
    Tarjetas.Clear();
  }
  QString ArchivoPorDefecto() const { return QDir(CarpetaDatos()).filePath(QStringLiteral("JSONKOVA.JSON")); }

  std::shared_ptr<TSiTefInformes> sitef;
};

TEST_F(CentroComercial, TresUnidadesADiezPesosEnEfectivoDanElInformeEsperado) {
  Pago(MedioPago::Efectivo, 30);
  ASSERT_TRUE(CobrarTreintaPesos());
  ASSERT_EQ(sitef->Textos.size(), 1);
  // The moment is read after the charge, so the exact comparison needs AhoraFH to give the same
  // second the report was stamped with.
  const QDateTime ahora = AhoraFH().AQDateTime();
  const QString fecha = ahora.toString(QStringLiteral("yyyyMMdd"));
  const QString hora = ahora.toString(QStringLiteral("HHmmss"));
  // %1 and %2 each stand twice, in the invoice and in its payment entry, and arg fills both
  // places, so the two must carry the same stamp. The text is compared as a string: member order
  // and the two decimals count too.
  const QString esperado =
      QStringLiteral(
          R"({"SEVersion":{"Number":"2"},"Merchant":{"SiTefCode":"00000000","DocumentMerchant":"30712345673",)"
          R"("DocumentMerchantType":"CUIT"},"SaleTicketType":"SALE","merchantId":"","Terminal":"SE000001",)"
          R"("Invoice":[{"InvoiceNumber":{"Type":"B","FiscalPointSaleNumber":"00003","Number":"00000001",)"
          R"("InvoiceDeliveryMethod":"ELECTRONIC_INVOICE","documentType":"EFACTURA"},"Date":"%1","Time":"%2",)"
          R"("PriceList":"Publico","Customer":{"Name":"","FiscalSituation":"","DocumentType":"","Number":""},)"
          R"("Products":[{"ProductSKU":"1003","ProductDescription":"PAN","Quantity":"3.00","Price":"30.00",)"
          R"("DiscountPercentage":"0.00","DiscountAmount":"0.00","Amount":"30.00"}],)"
          R"("PaymentValues":[{"PaymentCode":"E","PaymentDescription":"Efectivo","Date":"%1","Time":"%2",)"
          R"("Type":"Efectivo","Symbol":"$","Amount":"30.00","NSUSitef":"","PaymentID":""}],)"
          R"("SubTotal":"24.79","DiscountPercentage":"0.00","DiscountAmount":"0.00",)"
          R"("IVA":[{"Percentage":"21.00","Amount":"5.21"}],"OtherTaxes":"0.00","AmountTotal":"30.00"}]})")
          .arg(fecha, hora);
  EXPECT_EQ(sitef->Textos[0], esperado);

  // The same document, indented, in the data folder's file.
  QFile f(ArchivoPorDefecto());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray indentado = f.readAll();
  EXPECT_TRUE(indentado.startsWith("{\n\t\"SEVersion\": {\n\t\t\"Number\": \"2\"\n\t},\n\t\"Merchant\": {\n"))
      << indentado.left(120).toStdString();
  TJsonDocumento deArchivo, enviado;
  ASSERT_TRUE(JsonParsear(indentado, deArchivo));
  ASSERT_TRUE(JsonParsear(esperado.toUtf8(), enviado));
  // Serialising the parsed file drops its tabs and line breaks. Equality with the compact text
  // then shows the same members, in the same order, with the same values.
  EXPECT_EQ(JsonSerializar(deArchivo), esperado.toUtf8());
}

TEST_F(CentroComercial, CadaMedioDaSusEntradas) {
  // Pagar scripts the payment lines of one charge. Entradas holds the expected "code description"
  // pairs and Importes their amounts in the same order.
  struct Caso {
    const char* Nombre;
    std::function<void()> Pagar;
    QStringList Entradas;
    QStringList Importes;
  };
  const std::vector<Caso> casos = {
      {"dos tarjetas",
       [this] {
         // Two cards stay two entries, each under its own card name, unlike the two Mercado Pago
         // payments below, which are added up into one entry of 10 + 20 = 30.00.
         Pago(MedioPago::Tarjeta, 10).Nombre = QStringLiteral("VISA");
         Pago(MedioPago::Tarjeta, 20).Nombre = QStringLiteral("MASTER");
       },
       {"T VISA", "T MASTER"},
       {"10.00", "20.00"}},
      {"Mercado Pago en dos pagos",
       [this] {
         Pago(MedioPago::MercadoPago, 10);
         Pago(MedioPago::MercadoPago, 20);
       },
       {"Q Mercado Pago"},
       {"30.00"}},
      {"efectivo con vuelto",
       [this] {
         // 50 is handed over for a sale of 30 and 20 goes back as change. The report has to show
         // the 30.00 that was kept, not the notes received.
         Pago(MedioPago::Efectivo, 30).TotalBilletes = 50;
         TResultadoCobro r;
         r.Aceptado = true;
         r.Total = r.TotalSinBonificacion = Currency(30);
         r.Vuelto = Currency(20);
         Resultado(r);
       },
       {"E Efectivo"},
       {"30.00"}},
      {"transferencia y efectivo",
       [this] {
         Pago(MedioPago::Transferencia, 25);
         Pago(MedioPago::Efectivo, 5);
       },
       {"K Transferencia", "E Efectivo"},
       {"25.00", "5.00"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    NuevaVenta();
    // The script of the previous case is emptied. Otherwise its payments would be added to this
    // one's, and the result fixed by the change case would carry over to the transfer case.
    pagos.clear();
    resultado = {};
    resultadoFijado = false;
    c.Pagar();
    ASSERT_TRUE(CobrarTreintaPesos());
    QStringList importes;
    EXPECT_EQ(Pagos(&importes), c.Entradas);
    EXPECT_EQ(importes, c.Importes);
  }
  // A card entry carries the (empty) card brand, a transfer none.
  TJsonDocumento doc;
  // Textos has gathered one report per case, so the first is the one with two cards and the last
  // begins with the transfer.
  ASSERT_TRUE(JsonParsear(sitef->Textos.first().toUtf8(), doc));
  // tarjeta refers to a value inside doc, so its checks must come before doc is parsed again
  // below.
  const TJsonValor& tarjeta = doc["Invoice"][0]["PaymentValues"][0];
  EXPECT_TRUE(tarjeta.HasMember("CardBrand"));
  EXPECT_EQ(JsonTexto(tarjeta, QStringLiteral("Type")), QStringLiteral("Tarjeta de Credito"));
  ASSERT_TRUE(JsonParsear(sitef->Textos.last().toUtf8(), doc));
  EXPECT_FALSE(doc["Invoice"][0]["PaymentValues"][0].HasMember("CardBrand"));
}

TEST_F(CentroComercial, UnaNotaDeCreditoBEsDeTipoB) {
  // This operation stores the sale as NCB, yet the report carries just the letter, the same "B"
  // that an ordinary invoice of this fixture gives.
  TipoOperacion = 1;
  Pago(MedioPago::Efectivo, 30);
  ASSERT_TRUE(CobrarTreintaPesos());
  EXPECT_EQ(Valor(QStringLiteral("SELECT idtipodoc FROM Ventas")).toString(), QStringLiteral("NCB"));
  TJsonDocumento doc;
  ASSERT_EQ(sitef->Textos.size(), 1);
  ASSERT_TRUE(JsonParsear(sitef->Textos[0].toUtf8(), doc));
  EXPECT_EQ(JsonTexto(doc["Invoice"][0]["InvoiceNumber"], QStringLiteral("Type")), QStringLiteral("B"));
}

TEST_F(CentroComercial, ElArchivoVaDondeDiceElAjusteYSiNoSePuedeEscribirElInformeSeEnviaIgual) {
  ArchivoInformeCentroComercial = Carpeta() + QStringLiteral("/informe-shopping.json");
  Pago(MedioPago::Efectivo, 30);
  ASSERT_TRUE(CobrarTreintaPesos());
  EXPECT_TRUE(QFile::exists(ArchivoInformeCentroComercial));
  // The path in the setting replaces the default one; the report is not written in both places.
  EXPECT_FALSE(QFile::exists(ArchivoPorDefecto()));

  // A folder where the file should be: nothing written, nothing shown, the report still sent.
  ArchivoInformeCentroComercial = Carpeta() + QStringLiteral("/no-existe/informe.json");
  NuevaVenta();
  ASSERT_TRUE(CobrarTreintaPesos());
  // One report per charge: the first with its file written, the second with a path inside a folder
  // the test does not create. The payment scripted at the start serves both charges.
  EXPECT_EQ(sitef->Textos.size(), 2);
  EXPECT_TRUE(mensajes.empty()) << Textos().join(" | ").toStdString();
}

TEST_F(CentroComercial, SinConectorOSinElAjusteNoSeInformaYUnErrorDeLaLibreriaSoloSeRegistra) {
  AsignarConectorCliSiTef(nullptr);
  Pago(MedioPago::Efectivo, 30);
  ASSERT_TRUE(CobrarTreintaPesos());
  // Without a connector the file is not written either, although the setting is on.
  EXPECT_FALSE(QFile::exists(ArchivoPorDefecto()));

  // The same fake goes back in with Textos still empty, because the first charge ran without it.
  // The single report counted at the end is therefore the third charge's.
  AsignarConectorCliSiTef(sitef);
  CliSiTefInformarVentas = false;
  NuevaVenta();
  ASSERT_TRUE(CobrarTreintaPesos());
  EXPECT_TRUE(sitef->Textos.isEmpty());

  CliSiTefInformarVentas = true;
  sitef->Resultado = 7;
  NuevaVenta();
  ASSERT_TRUE(CobrarTreintaPesos());
  EXPECT_EQ(sitef->Textos.size(), 1);
  EXPECT_TRUE(Log().Contiene(
      QStringLiteral("CliSiTef: Error al informar la venta Resultado con Error informado por la libreria (7)")));
  // The three sales are stored, including the one whose report came back with error 7, and the
  // cashier is shown no message.
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 3);
  EXPECT_TRUE(mensajes.empty()) << Textos().join(" | ").toStdString();
}

TEST_F(CentroComercial, UnCambioNoSeInforma) {
  // An exchange: 60 goes out and 20 comes back, so the card pays the difference of 40. Two
  // documents are stored and neither one is reported.
  AgregarRenglon(QStringLiteral("100"), Currency(1), Currency(60));
  AgregarRenglon(QStringLiteral("200"), Currency(-1), Currency(20));
  TipoOperacion = 2;
  Pago(MedioPago::Tarjeta, 40);
  ASSERT_TRUE(Cobrar());
  EXPECT_EQ(Documentos().size(), 2);
  EXPECT_TRUE(sitef->Textos.isEmpty());
}

}  // namespace
