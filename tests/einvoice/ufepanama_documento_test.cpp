// The Panama e-invoice document of a sale and the reading of the provider's answer: the request
// byte for byte for an invoice and a credit note, the receiver's rules, the rates and numbers.
#include "einvoice/ufepanama_documento.h"

#include "platform/excepcion.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "tests/support/proveedor_fepanama_prueba.h"
#include "tests/support/textos_gtest.h"

namespace {

// One row for Renglones. The member order follows the field definitions in SetUp, because Lineas
// hands the values to AgregarFila by position; moving a member here or a column there puts amounts
// under the wrong name.
struct TLinea {
  const char* Nombre;
  const char* Codigo;
  double Cantidad, Neto, Descuentos, Total, PorcIVA, Impuestos;
};

// The tests set up the customer with Cliente and the lines with Lineas, then pass Venta's result
// to ArmarDocumentoFEPanama. Both tables belong to the fixture and a sale only points at them, so
// a change made between two builds shows in the next document.
class UfePanamaDocumento : public EntornoCuentaFEPanama {
protected:
  // The base environment comes first, then the fixed clock and the line table's columns. The
  // starting customer is a "Juridico" with tax number and e-mail, which FacturaCompleta relies on
  // for its receiver and notification blocks.
  void SetUp() override {
    EntornoCuentaFEPanama::SetUp();
    // 2025-03-14 15:30:05 UTC, 10:30:05 in Panama.
    m_reloj = std::make_unique<TRelojFijo>(QDateTime(QDate(2025, 3, 14), QTime(15, 30, 5), Qt::UTC).toLocalTime());
    for (const char* c : {"sNombre", "sCodProducto"}) Renglones.AddFieldDef(QLatin1String(c), TTipoCampo::Texto, 100);
    for (const char* c : {"rCantidad", "rNeto", "rDescuentos", "rTotal", "rPorcIVA", "rImpuestos"})
      Renglones.AddFieldDef(QLatin1String(c), TTipoCampo::Flotante);
    Renglones.CreateTable();
    Renglones.Open();
    Cliente(QStringLiteral("Juridico"), QStringLiteral("155-7-1234 dv 42"), QStringLiteral("ana@istmo.example"));
  }
  void TearDown() override {
    // The clock goes before the base environment is torn down, the reverse of the order in SetUp.
    m_reloj.reset();
    EntornoCuentaFEPanama::TearDown();
  }

  // The customer's row, with or without the address and telephone columns.
  void Cliente(const QString& Condicion, const QVariant& Cuit, const QString& Correo = QString(),
               const QString& Documento = QString(), bool ConDomicilioYTelefono = true) {
    // The table is closed and defined afresh each time because its set of columns varies between
    // calls; emptying the rows would leave the address and telephone columns in place.
    Clientes.Close();
    Clientes.ClearFieldDefs();
    QStringList columnas = {"sCondicionIVA", "sRazonSocial", "sCuit", "sDocumento", "sEmail"};
    if (ConDomicilioYTelefono) columnas << "sDomicilio" << "sTelefono";
    for (const QString& c : columnas) Clientes.AddFieldDef(c, TTipoCampo::Texto, 100);
    Clientes.CreateTable();
    Clientes.Open();
    // The values follow the order of columnas above, with the two optional ones at the end in both
    // lists. Cuit is a QVariant so that a caller can store a real null, which is a different case
    // from an empty text.
    std::vector<QVariant> fila = {Condicion, QStringLiteral("Distribuidora Canal S.A."), Cuit, Documento, Correo};
    if (ConDomicilioYTelefono) fila.insert(fila.end(), {QStringLiteral("Vía España 12"), QStringLiteral("6000-1234")});
    Clientes.AgregarFila(std::move(fila));
    // Leaves the cursor on the only row, so the customer is the current record when the document
    // is built.
    Clientes.First();
  }
  void Lineas(std::initializer_list<TLinea> Lineas) {
    // Only the rows go; the columns defined in SetUp stay, so a test may call this as often as it
    // needs.
    Renglones.EmptyTable();
    for (const TLinea& l : Lineas)
      Renglones.AgregarFila({QString::fromUtf8(l.Nombre), QString::fromUtf8(l.Codigo), l.Cantidad, l.Neto, l.Descuentos,
                             l.Total, l.PorcIVA, l.Impuestos});
  }
  // Total comes first here, whereas in TLinea it follows the discount. Nothing is added up from
  // the lines: the caller must give totals that suit them, as 26.75 + 11.2 - 2.25 = 35.7 in
  // FacturaCompleta.
  TVentaFEPanama Venta(const QString& Tipo, Currency Total, Currency Neto, Currency Descuentos, Currency Impuestos) {
    TVentaFEPanama v;
    v.TipoComprobante = Tipo;
    v.Total = Total;
    v.TotalNeto = Neto;
    v.TotalDescuentos = Descuentos;
    v.TotalImpuestos = Impuestos;
    v.Renglones = &Renglones;
    v.Clientes = &Clientes;
    return v;
  }
  // The member at a path of the built document, as compact JSON ("<falta>" when missing).
  static QString En(const QByteArray& Documento, std::initializer_list<const char*> Camino) {
    // The pointer walked below points into this document, so the text is serialised before it goes
    // out of scope. Strings come back with their quotes, which is why the tests expect "04" in
    // quotes: a bare number 4 would not match.
    TJsonDocumento d;
    if (!JsonParsear(Documento, d)) return QStringLiteral("<no es JSON>");
    const TJsonValor* v = &d;
    for (const char* p : Camino) {
      // A step that starts with a digit is an index only when the current value is an array; on an
      // object it is looked up as a member name. An index past the end gives "<falta>" instead of
      // reading outside the array.
      if (v->IsArray() && p[0] >= '0' && p[0] <= '9') {
        const auto i = rapidjson::SizeType(std::atoi(p));
        v = i < v->Size() ? &(*v)[i] : nullptr;
      } else {
        v = JsonMiembro(*v, p);
      }
      if (!v) return QStringLiteral("<falta>");
    }
    return QString::fromUtf8(JsonSerializar(*v));
  }

  TMemTable Renglones, Clientes;

private:
  std::unique_ptr<TRelojFijo> m_reloj;
};

// Amounts are written as text so that they reach Currency as exact decimals, without passing
// through a double. The text must be a valid amount, since the result is dereferenced directly.
Currency C(const char* t) { return *Currency::DesdeTexto(QLatin1String(t)); }

}  // namespace

// An invoice: every member in its order and type, the amounts signed (the discount larger than
// its line's net gives a negative item price), the 7 % line with its tax and the 12 % one as "00".
TEST_F(UfePanamaDocumento, FacturaCompleta) {
  // Each line exercises one calculation. The first gives a unit price of 25 / 2 = 12.5. The second
  // gives 10.004 / 3, written "3.33", and its net is written "10". The third gives 5 - 7.25 =
  // -2.25 for the item and -2.25 / 3 = -0.75 for the unit.
  Lineas({{"Café molido", "CAF1", 2, 25, 0, 26.75, 7, 1.75},
          {"Cigarros", "TAB9", 3, 10.004, 0, 11.2, 12, 1.2},
          {"Regalo \"promo\"", "PR1", 3, 5, 7.25, -2.25, 0, 0}});
  const QByteArray d = ArmarDocumentoFEPanama(Venta("FCB", C("35.7"), C("40"), C("7.25"), C("2.954")));
  // The comparison covers the whole text, so a reordered member, a null in place of an absent
  // member or a number without quotes fails here. It is case-sensitive too: the issuer has "dDv"
  // and the receiver "dDV". In the totals, 40 - 7.25 gives "32.75" and 2.954 is rounded to "2.95".
  // The 12 % line keeps its total of 11.2, although its tax of 1.2 is written as "0.00".
  EXPECT_EQ(QString::fromUtf8(d), QStringLiteral(
      R"({"dGen":{"dVerForm":"1.0","iAmb":"1","iTpEmis":"01","dNroDF":null,"iDoc":"01","dPtoFacDF":"001",)"
      R"("dFechaEm":"2025-03-14T10:30:05-05:00","dFechaSalida":"2025-03-14T10:30:05-05:00","iNatOp":"01","iTipoOp":"1",)"
      R"("iDest":"1","iFormCAFE":"1","iEntCAFE":"1","dEnvFE":"1","iTipoTranVenta":"1","gDFRef":null,)"
      R"("gEmis":{"dNombEm":"Kiosco Istmo S.A.","dSucEm":"0001","dCoordEm":"+8.9824,-79.5199",)"
      R"("dDirecEm":"Calle 50, Ciudad de Panamá","dTfnEm":"507-2630000","dCorElectEmi":null,)"
      R"("gRucEmi":{"dTipoRuc":"2","dRuc":"155-1-2025","dDv":"59"},)"
      R"("gUbiEm":{"dCodUbi":"8-8-7","dCorreg":"BELLA VISTA","dDistr":"PANAMA","dProv":"PANAMA"}},)"
      R"("gDatRec":{"iTipoRec":"01","dNombRec":"Distribuidora Canal S.A.","dDirecRec":"Vía España 12","dTfnRec":"6000-1234",)"
      R"("gRucRec":{"dTipoRuc":"2","dRuc":"155-7-1234","dDV":"42"},"cPaisRec":"PA"}},)"
      R"("gItem":[)"
      R"({"dSecItem":"1","dDescProd":"Café molido","dCodProd":"CAF1","dCantCodInt":"2","dCodCPBSabr":"85",)"
      R"("gPrecios":{"dPrUnit":"12.5","dPrItem":"25","dPrAcarItem":"0","dPrSegItem":"0","dValTotItem":"26.75"},)"
      R"("gITBMSItem":{"dTasaITBMS":"01","dValITBMS":"1.75"}},)"
      R"({"dSecItem":"2","dDescProd":"Cigarros","dCodProd":"TAB9","dCantCodInt":"3","dCodCPBSabr":"85",)"
      R"("gPrecios":{"dPrUnit":"3.33","dPrItem":"10","dPrAcarItem":"0","dPrSegItem":"0","dValTotItem":"11.2"},)"
      R"("gITBMSItem":{"dTasaITBMS":"00","dValITBMS":"0.00"}},)"
      R"({"dSecItem":"3","dDescProd":"Regalo \"promo\"","dCodProd":"PR1","dCantCodInt":"3","dCodCPBSabr":"85",)"
      R"("gPrecios":{"dPrUnit":"-0.75","dPrItem":"-2.25","dPrAcarItem":"0","dPrSegItem":"0","dValTotItem":"-2.25"},)"
      R"("gITBMSItem":{"dTasaITBMS":"00","dValITBMS":"0.00"}}],)"
      R"("gTot":{"dTotNeto":"32.75","dTotITBMS":"2.95","dTotGravado":"2.95","dTotDesc":"0","dVTot":"35.7","dTotRec":"35.7",)"
      R"("dVuelto":"0","iPzPag":"1","dNroItems":"3","dVTotItems":"35.7","gFormaPago":[{"iFormaPago":"01","dVlrCuota":"35.7"}],)"
      R"("qOTITotal":null,"gRetenc":null,"gPagPlazo":null,"gRucEmi":null,"gUbiEm":null,"dTfnEm":null,"dCorElectEmi":null},)"
      R"("gExtra":{"gCompanyId":"4711","gCompanyCode":"EMP-PA-01","isValidationsOn":true,"isTestingOn":false,)"
      R"("isOnFixingEBill":false,"gNotification":{"dAttachments":{"dResponseAuthXML":true,"dResponseXML":true,"dCFe":true,)"
      R"("dCAFE":true},"dChannels":[{"dChannelName":"Email","dReceivers":{"dReceiversList":[{"Email":"ana@istmo.example",)"
      R"("Name":"Distribuidora Canal S.A."}]}}]}}})"));
}

// A credit note: "04" and every amount marked so without sign; the quantity as it is.
TEST_F(UfePanamaDocumento, NotaDeCreditoSinSigno) {
  // The discount is negative as well, so the second line is -5 - (-7) = 2, already positive before
  // any sign is dropped. In the totals -30 - (-7) = -23 becomes "23".
  Lineas({{"Café molido", "CAF1", 2, -25, 0, -26.75, 7, -1.75}, {"Regalo", "PR1", 1, -5, -7, 2, 0, 0}});
  const QByteArray d = ArmarDocumentoFEPanama(Venta("NCB", C("24.75"), C("-30"), C("-7"), C("-1.75")));
  EXPECT_EQ(En(d, {"dGen", "iDoc"}), QStringLiteral(R"("04")"));
  EXPECT_EQ(En(d, {"gItem"}), QStringLiteral(
      R"([{"dSecItem":"1","dDescProd":"Café molido","dCodProd":"CAF1","dCantCodInt":"2","dCodCPBSabr":"85",)"
      R"("gPrecios":{"dPrUnit":"12.5","dPrItem":"25","dPrAcarItem":"0","dPrSegItem":"0","dValTotItem":"26.75"},)"
      R"("gITBMSItem":{"dTasaITBMS":"01","dValITBMS":"1.75"}},)"
      R"({"dSecItem":"2","dDescProd":"Regalo","dCodProd":"PR1","dCantCodInt":"1","dCodCPBSabr":"85",)"
      R"("gPrecios":{"dPrUnit":"2","dPrItem":"2","dPrAcarItem":"0","dPrSegItem":"0","dValTotItem":"2"},)"
      R"("gITBMSItem":{"dTasaITBMS":"00","dValITBMS":"0.00"}}])"));
  EXPECT_EQ(En(d, {"gTot"}), QStringLiteral(
      R"({"dTotNeto":"23","dTotITBMS":"1.75","dTotGravado":"1.75","dTotDesc":"0","dVTot":"24.75","dTotRec":"24.75",)"
      R"("dVuelto":"0","iPzPag":"1","dNroItems":"2","dVTotItems":"24.75","gFormaPago":[{"iFormaPago":"01","dVlrCuota":"24.75"}],)"
      R"("qOTITotal":null,"gRetenc":null,"gPagPlazo":null,"gRucEmi":null,"gUbiEm":null,"dTfnEm":null,"dCorElectEmi":null})"));
  // The same lines as a sale keep their signs.
  const QByteArray venta = ArmarDocumentoFEPanama(Venta("FCB", C("24.75"), C("-30"), C("-7"), C("-1.75")));
  // With "FCB" the sign survives, which shows that the document type decides and not the sign of
  // the amounts.
  EXPECT_EQ(En(venta, {"gItem", "0", "gPrecios", "dPrItem"}), QStringLiteral(R"("-25")"));
  EXPECT_EQ(En(venta, {"gTot", "dTotNeto"}), QStringLiteral(R"("-23")"));
  // The line totals add up to -26.75 + 2 = -24.75, yet "24.75" is expected: the figure agrees with
  // the sale's own Total.
  EXPECT_EQ(En(venta, {"gTot", "dVTotItems"}), QStringLiteral(R"("24.75")"));
}

// The receiver by its condition: a final consumer carries only its kind and country; the others
// their name, address, telephone and tax number (without the columns the table lacks).
TEST_F(UfePanamaDocumento, Receptor) {
  Lineas({{"Café", "C", 1, 10, 0, 10.7, 7, 0.7}});
  // Builds a new document on every call, so each check sees the customer row that the last Cliente
  // call left.
  const auto receptor = [&] {
    return En(ArmarDocumentoFEPanama(Venta("FCB", C("10.7"), C("10"), C("0"), C("0.7"))), {"dGen", "gDatRec"});
  };
  // The tax number and the e-mail are filled in on purpose: a final consumer's block must leave
  // them out even when the row has them.
  Cliente(QStringLiteral("Consumidor Final"), QStringLiteral("8-123-456"), QStringLiteral("x@y.example"));
  EXPECT_EQ(receptor(), QStringLiteral(R"({"iTipoRec":"02","cPaisRec":"PA"})"));
  Cliente(QStringLiteral("CONSUMIDOR FINAL"), QVariant());
  EXPECT_EQ(receptor(), QStringLiteral(R"({"iTipoRec":"02","cPaisRec":"PA"})"));
  // Three gaps at once. The condition is not a known one, so iTipoRec is left out; the null tax
  // number gives way to sDocumento; and without the two columns the address and telephone members
  // are absent. With no "dv" in the text, dDV is null.
  Cliente(QStringLiteral("Responsable Inscripto"), QVariant(), QString(), QStringLiteral("8-123-456"), false);
  EXPECT_EQ(receptor(), QStringLiteral(
      R"({"dNombRec":"Distribuidora Canal S.A.","gRucRec":{"dTipoRuc":"2","dRuc":"8-123-456","dDV":null},"cPaisRec":"PA"})"));
  // A tax number of blanks counts as empty, so sDocumento is used here too. "Natural" gives
  // dTipoRuc "1", where the other named receivers above have "2".
  Cliente(QStringLiteral("Natural"), QStringLiteral("  "), QString(), QStringLiteral("pe-12-345 dv 7"));
  EXPECT_EQ(receptor(), QStringLiteral(
      R"({"iTipoRec":"01","dNombRec":"Distribuidora Canal S.A.","dDirecRec":"Vía España 12","dTfnRec":"6000-1234",)"
      R"("gRucRec":{"dTipoRuc":"1","dRuc":"pe-12-345","dDV":"7"},"cPaisRec":"PA"})"));

  // Upper and lower case are the same, but an accent is not ignored: "JURIDICO" is "01" while
  // "jurídico" is unknown. An unknown condition gives an empty text, not an error.
  const struct {
    const char* condicion;
    const char* tipo;
  } tipos[] = {{"consumidor final", "02"}, {"Natural", "01"},   {"JURIDICO", "01"},          {"eventual", "02"},
               {"Gobierno", "03"},         {"extranjero", "04"}, {"Responsable Inscripto", ""}, {"jurídico", ""}};
  for (const auto& t : tipos) EXPECT_EQ(TipoReceptorFEPanama(QString::fromUtf8(t.condicion)), QLatin1String(t.tipo)) << t.condicion;

  // The tax number wins when it has content, so "9-9-9" is ignored in the second case. It comes
  // out in capitals ("e-8-1234" becomes "E-8-1234"), while a number taken from the document keeps
  // its case ("pe-1-2"). The "dv" mark is found in either case, and with nothing after it there is
  // no Dv.
  const struct {
    std::optional<QString> cuit;
    const char* documento;
    const char* ruc;
    std::optional<QString> dv;
  } rucs[] = {
      {QStringLiteral("155-7-1234 dv 42"), "", "155-7-1234", QStringLiteral("42")},
      {QStringLiteral("e-8-1234"), "9-9-9", "E-8-1234", std::nullopt},
      {QStringLiteral("1-2-3 DV "), "", "1-2-3", std::nullopt},
      {std::nullopt, "8-123-456 dv 3", "8-123-456", QStringLiteral("3")},
      {QStringLiteral(""), "pe-1-2", "pe-1-2", std::nullopt},
  };
  for (const auto& r : rucs) {
    // Names the failing case, with a null tax number shown apart from an empty one.
    SCOPED_TRACE(r.cuit.value_or(QStringLiteral("<null>")).toStdString() + " / " + r.documento);
    const TRucReceptorFEPanama ruc = RucReceptorFEPanama(r.cuit, QString::fromUtf8(r.documento));
    EXPECT_EQ(ruc.Ruc, QString::fromUtf8(r.ruc));
    EXPECT_EQ(ruc.Dv, r.dv);
  }
}

// The issuer's telephone, the test environment's name and kind, the rates and the number texts.
TEST_F(UfePanamaDocumento, EmisorTasasYNumeros) {
  Lineas({{"Café", "C", 1, 10, 0, 10.7, 7, 0.7}});
  const auto documento = [&] { return ArmarDocumentoFEPanama(Venta("FCB", C("10.7"), C("10"), C("0"), C("0.7"))); };
  // A telephone without a hyphen is replaced by "000-0000"; with one, as in "263-0000", it goes
  // through unchanged.
  sTelefonoSucursal = QStringLiteral("2630000");
  EXPECT_EQ(En(documento(), {"dGen", "gEmis", "dTfnEm"}), QStringLiteral(R"("000-0000")"));
  sTelefonoSucursal = QStringLiteral("263-0000");
  EXPECT_EQ(En(documento(), {"dGen", "gEmis", "dTfnEm"}), QStringLiteral(R"("263-0000")"));
  // The next document is built after this change, so both the environment code and the issuer's
  // name must follow it. The setting stays off for the notification check below.
  bFEEnProduccion = false;
  const QByteArray pruebas = documento();
  EXPECT_EQ(En(pruebas, {"dGen", "iAmb"}), QStringLiteral(R"("2")"));
  EXPECT_EQ(En(pruebas, {"dGen", "gEmis", "dNombEm"}),
            QStringLiteral(R"("FE generada en ambiente de pruebas - sin valor comercial ni fiscal")"));
  // No e-mail: no notification.
  Cliente(QStringLiteral("Juridico"), QStringLiteral("1-2-3"));
  EXPECT_EQ(En(documento(), {"gExtra", "gNotification"}), QStringLiteral("<falta>"));

  // The decimals of a rate are dropped, not rounded: 7.9 still counts as 7 and gives "01". A rate
  // outside 7, 10 and 15 gets the same "00" as an exempt line, as 12 and 21 show.
  const std::pair<double, const char*> tasas[] = {{0, "00"}, {7, "01"}, {7.9, "01"}, {10, "02"}, {15, "03"}, {12, "00"}, {21, "00"}};
  for (const auto& [tasa, codigo] : tasas) EXPECT_EQ(TasaITBMSFEPanama(tasa), QLatin1String(codigo)) << tasa;

  // Two decimals at most, without trailing zeros or an exponent. A half goes away from zero, so
  // 0.125 gives "0.13", and an amount that rounds to nothing loses its minus sign: -0.001 gives
  // "0".
  const std::pair<long double, const char*> numeros[] = {{12.5L, "12.5"}, {12, "12"},       {0, "0"},         {-0.001L, "0"},
                                                         {0.125L, "0.13"}, {-2.0051L, "-2.01"}, {1234567.891L, "1234567.89"},
                                                         {100000, "100000"}, {0.1L, "0.1"},   {-12.5L, "-12.5"}};
  for (const auto& [valor, texto] : numeros) EXPECT_EQ(NumeroFEPanama(valor), QLatin1String(texto)) << double(valor);
  // 1.005 has no exact binary form, so this checks that a Currency is rounded from its decimal
  // value, where the half is exact and goes up to "1.01".
  EXPECT_EQ(NumeroFEPanama(C("1.005")), QStringLiteral("1.01"));
  EXPECT_EQ(NumeroFEPanama(C("-0.0049")), QStringLiteral("0"));

  // A line table without one of its columns cannot be documented.
  TMemTable corta;
  // The table has a single column and no rows, so no line is ever read: the exception has to come
  // from the missing columns, even for a sale without lines.
  corta.AddFieldDef(QStringLiteral("sNombre"), TTipoCampo::Texto, 10);
  corta.CreateTable();
  corta.Open();
  TVentaFEPanama v = Venta("FCB", C("1"), C("1"), C("0"), C("0"));
  v.Renglones = &corta;
  EXPECT_THROW(ArmarDocumentoFEPanama(v), Excepcion);
}

// The provider's answer: the number from the last eight characters of <dNroDF>, the addresses,
// the CUFE, the protocol and date; what it must carry and what it may lack.
TEST_F(UfePanamaDocumento, LecturaDeLaRespuesta) {
  const TRespuestaFEPanama r =
      LeerRespuestaFEPanama(QString::fromUtf8(TProveedorFEPanamaPrueba::Autorizado(QStringLiteral("0000000123"), QStringLiteral("FE01-X"))));
  EXPECT_EQ(r.NumeroComprobante, 123);
  EXPECT_EQ(r.UrlCufe, QStringLiteral("https://fe.prueba.local/qr?cufe=FE01-X"));
  EXPECT_EQ(r.UrlCufeAlternativa, QStringLiteral("https://fe.prueba.local/consulta/FE01-X"));
  EXPECT_EQ(r.CUFE, QStringLiteral("FE01-X"));
  EXPECT_EQ(r.ProtocoloAutorizacion, TProveedorFEPanamaPrueba::kProtocolo);
  EXPECT_EQ(r.FechaProcesamiento, TProveedorFEPanamaPrueba::kFechaProceso);
  EXPECT_TRUE(r.ProtocoloLeido);

  // Ten digits lose their first two, so "9912345678" gives 12345678, while a shorter number is
  // read whole. A letter, an empty element or a missing one gives -1 and does not throw.
  const std::pair<const char*, int> numeros[] = {{"<dNroDF>0000000123</dNroDF>", 123}, {"<dNroDF>9912345678</dNroDF>", 12345678},
                                                 {"<dNroDF>42</dNroDF>", 42},          {"<dNroDF>12A</dNroDF>", -1},
                                                 {"<dNroDF></dNroDF>", -1},            {"<otro>5</otro>", -1}};
  for (const auto& [xml, n] : numeros) EXPECT_EQ(NumeroDeXmlFEPanama(QLatin1String(xml)), n) << xml;

  // Without the protocol's block the sale goes on with both empty.
  const TRespuestaFEPanama sinProtocolo = LeerRespuestaFEPanama(QStringLiteral(
      R"({"Data":[{"LoteFE":[{"Xml":"<dNroDF>7</dNroDF>"}],"urlCufe":"u","urlCufeAlternative":"a",)"
      R"("xProtFe":[{"rProtFe":{"dCufe":"C","gInfProt":{"dProtAut":"P"}}}]}]})"));
  EXPECT_EQ(sinProtocolo.CUFE, QStringLiteral("C"));
  // The block above has dProtAut but nothing else, and the protocol still ends up empty: it is
  // taken whole or not at all, and ProtocoloLeido tells the caller which it was.
  EXPECT_FALSE(sinProtocolo.ProtocoloLeido);
  EXPECT_TRUE(sinProtocolo.ProtocoloAutorizacion.isEmpty());
  EXPECT_TRUE(sinProtocolo.FechaProcesamiento.isEmpty());

  // After the text that is not JSON and the empty Data, each answer lacks exactly one required
  // part, in this order: LoteFE, Xml, urlCufe, urlCufeAlternative, dCufe, xProtFe. A newly
  // required member needs its own entry here, with the rest complete, so that the exception can
  // only come from that gap.
  const char* ilegibles[] = {
      "no es JSON",
      R"({"Data":[]})",
      R"({"Data":[{"urlCufe":"u","urlCufeAlternative":"a","xProtFe":[{"rProtFe":{"dCufe":"C"}}]}]})",
      R"({"Data":[{"LoteFE":[{}],"urlCufe":"u","urlCufeAlternative":"a","xProtFe":[{"rProtFe":{"dCufe":"C"}}]}]})",
      R"({"Data":[{"LoteFE":[{"Xml":""}],"urlCufeAlternative":"a","xProtFe":[{"rProtFe":{"dCufe":"C"}}]}]})",
      R"({"Data":[{"LoteFE":[{"Xml":""}],"urlCufe":"u","xProtFe":[{"rProtFe":{"dCufe":"C"}}]}]})",
      R"({"Data":[{"LoteFE":[{"Xml":""}],"urlCufe":"u","urlCufeAlternative":"a","xProtFe":[{"rProtFe":{}}]}]})",
      R"({"Data":[{"LoteFE":[{"Xml":""}],"urlCufe":"u","urlCufeAlternative":"a"}]})",
  };
  for (const char* t : ilegibles) EXPECT_THROW(LeerRespuestaFEPanama(QString::fromUtf8(t)), Excepcion) << t;
}
