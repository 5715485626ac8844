// The sale documents of the report engine over sales charged through the engine on the fixture's
// encrypted database and read back with the sales list's select list: the A4 document, the
// small loaders and the roll document, checked on the prepared pages and on their PDF.

#include "checkout/uimpresioncobro.h"
#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "printing/ureportesventa.h"
#include "printing/uventasimprimir.h"
#include "settings/udatosempresa.h"
#include "settings/uservicios.h"
#include "settings/variables_configuracion.h"
#include "tests/support/cobro_prueba.h"
#include "tests/support/pdf_prueba.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

namespace {

// Sales are charged through the engine, their stored rows are rewritten with SQL until they hold
// the figures a case needs, and TReportesVenta then fills its reports from them. The A4 cases go
// through Cobrar, Ejecutar and Cargar in that order, since Cargar copies the rows into the tables
// that r reads by pointer. The roll cases call CargarVentaParaImprimir instead, which fills the
// report object's own sqlqyVentas1. Results are read from the lines of a memo, from the text of
// prepared pages or from an exported PDF. Country, company data, paper and printer width are
// globals, so SetUp gives them known values and a test may change them before loading.
class ReportesVenta : public EntornoCobro {
protected:
  void SetUp() override {
    EntornoCobro::SetUp();
    sPais = QStringLiteral("Argentina");
    sCUIT = QStringLiteral("30-71234567-9");
    sRazonSocial = QStringLiteral("Almacén Prueba SA");
    sNombreFantasia = QStringLiteral("El Almacén");
    sDomicilio = QStringLiteral("Calle 1");
    sLocalidad = QStringLiteral("Rosario");
    sLogo.clear();
    sLogoWeb.clear();
    Pie.clear();
    Papel = QStringLiteral("A4");
    PapelImpresoraPOS = 0;
    AnchoLineaImpresora = 42;
    // The hook builds its address from the point of sale, the number and the CAE alone, so a test
    // can write down the exact text that a decoded QR must give. The cast to qint64 prints the CAE
    // as a whole number.
    InstalarGenerarURLQRAfip([](const TQRFE& q) {
      return QStringLiteral("https://qr.prueba.local/?p=%1&n=%2&cae=%3").arg(q.ptoVta).arg(q.nroCmp).arg(qint64(q.codAut));
    });
    // The report object is given addresses, so a later Cargar into the same tables is seen without
    // setting these again.
    r.sqlqyVentas = &ventas;
    r.sqlqyVentasItems = &items;
    r.Empresas = &Empresas;
    r.Clientes = &Clientes;
    r.Promociones = &Promociones;
    // Messages are collected instead of shown, which lets a test count them or print them when a
    // load fails.
    r.MostrarMensaje = [this](const QString& m) { mensajesReporte << m; };
  }
  // The hook is global state, so an empty one is installed to keep this address from reaching the
  // tests that follow.
  void TearDown() override {
    InstalarGenerarURLQRAfip({});
    EntornoCobro::TearDown();
  }

  // Charges the lines given (code, quantity) for the customer, then rewrites what the case needs
  // of the stored rows, and loads the sale with the sales list's statements.
  QString Cobrar(const QList<QPair<QString, int>>& lineas, const QString& cliente = QStringLiteral("1"), bool contado = false) {
    ElegirCliente(cliente);
    for (const auto& [codigo, cantidad] : lineas) AgregarRenglon(codigo, Currency(cantidad));
    auto m = NuevoMotor();
    // Unless contado is true the sale is stored on credit, so a case needs no payment. The case
    // that passes true adds its payment before calling Cobrar. The condition has to be set before
    // Guardar stores the sale.
    if (!contado) m->CondicionVenta = QStringLiteral("CRE");
    Guardar(*m);
    return m->IdVenta;
  }
  void Ejecutar(const QString& sql) { EntornoCobro::Ejecutar(sql); }
  // Must run after any Ejecutar that changes the sale, because the tables hold a copy of the rows.
  // It returns void as the ASSERT macros require; a failure here leaves this function only, and
  // the test body goes on.
  void Cargar(const QString& id) {
    ASSERT_TRUE(CargarQueryDesdeFS(SelectVentas(true, true) + QStringLiteral("\n") + WhereVentaPorId(id), ventas));
    ASSERT_EQ(ventas.RecordCount(), 1);
    ASSERT_TRUE(CargarQueryDesdeFS(SentenciaItemsVenta(id), items));
    ventas.First();
  }
  // Joins the texts of the pages, which are numbered from 1. Call Preparar first, since the text
  // is taken from prepared pages.
  QString Todo(TReporte& rep) {
    QStringList t;
    for (int p = 1; p <= rep.CantidadPaginas(); ++p) t += rep.TextosPagina(p);
    return t.join(QLatin1Char('\n'));
  }
  // Writes the PDF into the fixture's folder and returns its path for the PDF readers. A second
  // call with the same name in one test would use the same file.
  QString Pdf(TReporte& rep, const QString& nombre) {
    const QString a = QDir(Carpeta()).filePath(nombre + QStringLiteral(".pdf"));
    rep.ExportarPDF(a);
    return a;
  }

  // Members are destroyed in reverse order, so r goes before the two tables it points to.
  TMemTable ventas, items;
  TReportesVenta r;
  QStringList mensajesReporte;
};

}  // namespace

// An A invoice with one product at 21 % and another at 10.5 %, followed from the stored sale to
// the QR decoded from the PDF.
TEST_F(ReportesVenta, FacturaAConDosAlicuotasCAEYQR) {
  const QString id = Cobrar({{QStringLiteral("100"), 2}, {QStringLiteral("200"), 1}}, QStringLiteral("3"));
  // Point of sale 3 and number 1234 print padded to four and eight digits, as 0003-00001234. The
  // CAE has its full fourteen digits because a short one hides the QR, as the next test shows.
  Ejecutar(QStringLiteral("UPDATE Ventas SET idTipoDoc='FCA', idNumDoc=1234, CAE='71234567890123', CAEFchVto='20260331' "
                          "WHERE id=") + QuotedStr(id));
  Cargar(id);
  ASSERT_TRUE(r.CargarReporte(true)) << mensajesReporte.join(QLatin1Char('|')).toStdString();
  ASSERT_EQ(r.frComprobante.Preparar(), 1);
  const QString texto = Todo(r.frComprobante);
  EXPECT_TRUE(texto.contains(QStringLiteral("Nº 0003-00001234"))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("Factura")));
  EXPECT_TRUE(texto.contains(QStringLiteral("(21)")));
  EXPECT_TRUE(texto.contains(QStringLiteral("(") + AlicuotaCorta(10.5) + QStringLiteral(")")));
  EXPECT_TRUE(texto.contains(QStringLiteral("El Almacén")));
  EXPECT_TRUE(texto.contains(QStringLiteral("Almacén Prueba SA")));  // Memo26: the legal name under the fantasy one
  EXPECT_TRUE(texto.contains(QStringLiteral("CAE:71234567890123")));
  // The VAT lines in ascending rate, each "%s %16s".
  const QString iva = r.frComprobante.Lineas(QStringLiteral("MemoIVA")).join(QLatin1Char('\n'));
  const int i105 = int(iva.indexOf(QStringLiteral("IVA ") + AlicuotaCorta(10.5) + QStringLiteral("%")));
  const int i21 = int(iva.indexOf(QStringLiteral("IVA 21% ")));
  // indexOf gives -1 for a missing text, so once the 10.5 % line is known to be at 0 or later, the
  // second check proves both that the 21 % line exists and that it comes after.
  EXPECT_GE(i105, 0) << iva.toStdString();
  EXPECT_GT(i21, i105);
  // The letter-A unit price is rNeto / rCantidad: two "100" at 10 with their 21 % inside have a net
  // of 16.53 (20 / 1.21 to the cent), 8.265 a unit, printed 8.27.
  EXPECT_TRUE(texto.contains(
      FormatearConMascara(8.27, QStringLiteral("#,##0.00"), SeparadorDecimal(), SeparadorAgrupamiento())));
  // The QR picture holds the hook's address, readable on the PDF.
  const TObjetoReporte* qr = r.frComprobante.BuscarObjeto(QStringLiteral("Picture3"));
  // A fatal check, because the pointer is dereferenced in the lines below.
  ASSERT_NE(qr, nullptr);
  EXPECT_TRUE(qr->Visible);
  EXPECT_EQ(qr->Imagen.size(), QSize(250, 250));
  const QString pdf = Pdf(r.frComprobante, QStringLiteral("fca"));
  EXPECT_EQ(CodigosQRPDF(pdf), QStringList{QStringLiteral("https://qr.prueba.local/?p=3&n=1234&cae=71234567890123")});
  EXPECT_TRUE(TextoPDF(pdf).contains(QStringLiteral("0003-00001234")));
  EXPECT_TRUE(EstructuraPDFValida(pdf));
}

TEST_F(ReportesVenta, CAECortoOcultaElQRYLaLetraBNoTieneLineasDeIVA) {
  const QString id = Cobrar({{QStringLiteral("100"), 1}});
  // Five digits are too few for a CAE, so the QR must be hidden even though the hook is installed.
  // Type FCB is what empties the VAT memo and brings in the legend.
  Ejecutar(QStringLiteral("UPDATE Ventas SET idTipoDoc='FCB', CAE='12345' WHERE id=") + QuotedStr(id));
  Cargar(id);
  ASSERT_TRUE(r.CargarReporte(true));
  EXPECT_FALSE(r.frComprobante.BuscarObjeto(QStringLiteral("Picture3"))->Visible);
  // Joining first means that a memo holding only empty lines also passes as empty.
  EXPECT_TRUE(r.frComprobante.Lineas(QStringLiteral("MemoIVA")).join(QString()).isEmpty());
  // Letter B in Argentina: the transparency legend, three lines at the ticket width.
  const QStringList leyenda = r.frComprobante.Lineas(QStringLiteral("MemoTransparenciaFiscal"));
  ASSERT_EQ(leyenda.size(), 3);
  EXPECT_EQ(leyenda[0], QStringLiteral("REG. TRANSPARENCIA FISCAL AL CONSUMIDOR"));
  EXPECT_TRUE(leyenda[1].startsWith(QStringLiteral("IVA CONTENIDO:")));
  // 42 is the AnchoLineaImpresora given in SetUp, so the amount is padded out to the end of the
  // line.
  EXPECT_EQ(leyenda[1].size(), 42);
  // Any other country keeps the template's memo.
  sPais = QStringLiteral("Uruguay");
  // Puts the company table back on its first row before the second load. The sale is not read
  // again, as only the country has changed.
  Empresas.First();
  ASSERT_TRUE(r.CargarReporte(true));
  EXPECT_TRUE(r.frComprobante.Lineas(QStringLiteral("MemoTransparenciaFiscal")).isEmpty());
}

// The limit is on the perception, not on the net. With 10 %, a net of 29,999.90 gives 2,999.99 and
// no line, 30,000 gives exactly 3,000 and prints, and -30,000 gives -3,000, which counts by its
// absolute value.
TEST_F(ReportesVenta, LaPercepcionSeImprimeDesdeTresMilEnValorAbsoluto) {
  const QString id = Cobrar({{QStringLiteral("100"), 1}}, QStringLiteral("3"));
  Ejecutar(QStringLiteral("UPDATE Ventas SET idTipoDoc='FCA' WHERE id=") + QuotedStr(id));
  struct Caso {
    double neto, porc;
    bool linea;
  } casos[] = {{29999.9, 10, false}, {30000, 10, true}, {-30000, 10, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.neto);
    // The net is written with two fixed decimals, so 29999.9 reaches the database as 29999.90. The
    // sale has a single item, so the figures of the case are those of the whole document.
    Ejecutar(QStringLiteral("UPDATE VentasItems SET rNeto=%1, rPorcOtrosImpuestos=%2 WHERE idVenta=%3")
                 .arg(c.neto, 0, 'f', 2).arg(c.porc).arg(QuotedStr(id)));
    Cargar(id);
    ASSERT_TRUE(r.CargarReporte(true));
    EXPECT_EQ(r.frComprobante.Lineas(QStringLiteral("MemoIVA")).join(QString()).contains(QStringLiteral("RG5329/23")), c.linea);
    // For the negative net this also requires TotalPercepcion to be positive: the sign is dropped
    // from the total too.
    EXPECT_EQ(r.TotalPercepcion > 0, c.linea);
  }
}

// Two independent lines share the memo: the tax credit text for a Monotributista customer on an A
// document, and the cash withdrawal on either letter. FCA with 500 withdrawn therefore has two
// lines, and FCB with 500 has one.
TEST_F(ReportesVenta, ObservacionDeMonotributoYRetiroEnEfectivo) {
  const QString id = Cobrar({{QStringLiteral("100"), 1}}, QStringLiteral("3"));
  Ejecutar(QStringLiteral("UPDATE Clientes SET sCondicionIVA='Monotributista' WHERE sCodCliente='3'"));
  struct Caso {
    const char* tipo;
    double retiro;
    int lineas;
  } casos[] = {{"FCB", 0, 0}, {"FCA", 0, 1}, {"FCA", 500, 2}, {"FCB", 500, 1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    Ejecutar(QStringLiteral("UPDATE Ventas SET idTipoDoc='%1' WHERE id=%2").arg(QLatin1String(c.tipo), QuotedStr(id)));
    Cargar(id);
    // Set again on each pass because it reads the current case by reference, so the load that
    // calls it has to happen within the same pass.
    r.VentaEnPantalla = [&] {
      TVentaEnPantallaReporte v;
      v.RetiroEfectivo = c.retiro;
      return v;
    };
    ASSERT_TRUE(r.CargarReporte(true));
    const QStringList obs = r.frComprobante.Lineas(QStringLiteral("MemoObs"));
    ASSERT_EQ(obs.size(), c.lineas);
    if (c.lineas > 0 && c.retiro == 0) {
      EXPECT_TRUE(obs[0].startsWith(QStringLiteral("El credito fiscal")));
    }
    // The withdrawal is looked for at the end, which fixes the order when both lines are present.
    if (c.retiro > 0) {
      EXPECT_TRUE(obs.last().startsWith(QStringLiteral("RETIRO EN EFECTIVO: ")));
    }
  }
}

TEST_F(ReportesVenta, LosCargadoresPequenos) {
  // /Papel "A5" exactly selects the A5 quote; "a5" does not.
  for (const auto& [papel, plantilla] : {std::pair{"A5", "presupuestoA5"}, std::pair{"a5", "presupuesto"}}) {
    Papel = QString::fromLatin1(papel);
    ASSERT_TRUE(r.CargarReportePresupuesto());
    EXPECT_EQ(r.frPresupuesto.NombrePlantilla(), QString::fromLatin1(plantilla));
  }
  // The quote over the current sale lines: the sums of the lines.
  AgregarRenglon(QStringLiteral("100"), Currency(2));
  AgregarRenglon(QStringLiteral("200"), Currency(1));
  ElegirCliente(QStringLiteral("3"));
  // The loop ended on "a5", so the plain quote template is the one loaded here. The lines must be
  // linked before Preparar, which walks them.
  r.VincularPresupuestoItems(&tblRenglones);
  ASSERT_EQ(r.frPresupuesto.Preparar(), 1);
  // 2 × 10 and 1 × 100.
  const QString texto = Todo(r.frPresupuesto);
  EXPECT_TRUE(
      texto.contains(FormatearConMascara(120, QStringLiteral("#,##0.00"), SeparadorDecimal(), SeparadorAgrupamiento())))
      << texto.toStdString();
  EXPECT_TRUE(texto.contains(Clientes.FieldByName(QStringLiteral("sRazonSocial")).AsString()));
  ASSERT_TRUE(r.CargarReporteComprobanteEntrega());
  // frPresupuesto now holds the delivery voucher instead of the quote, so the lines are linked
  // again before preparing it.
  r.VincularPresupuestoItems(&tblRenglones);
  r.frPresupuesto.Preparar();
  EXPECT_TRUE(Todo(r.frPresupuesto).contains(QStringLiteral("Firma y Aclaración")));
  // After unlinking, the report no longer knows a source by that name, and the lookup gives null.
  r.DesvincularPresupuestoItems();
  EXPECT_EQ(r.frPresupuesto.Fuente(QStringLiteral("frDPresupuestoItems")), nullptr);

  // The stock-movement delivery note.
  TMemTable mov, movItems;
  mov.AddFieldDef(QStringLiteral("Comprobante"), TTipoCampo::Texto, 20);
  mov.AddFieldDef(QStringLiteral("fMovimiento"), TTipoCampo::Texto, 20);
  mov.CreateTable();
  mov.Open();
  // Values go in the order in which the fields were defined.
  mov.AgregarFila({QStringLiteral("0003-00000077"), QStringLiteral("01/02/2026")});
  mov.First();
  movItems.AddFieldDef(QStringLiteral("sCodProducto"), TTipoCampo::Texto, 20);
  movItems.AddFieldDef(QStringLiteral("rCantidad"), TTipoCampo::Flotante);
  movItems.AddFieldDef(QStringLiteral("sNombre"), TTipoCampo::Texto, 50);
  movItems.CreateTable();
  movItems.Open();
  movItems.AgregarFila({QStringLiteral("100"), 3.0, QStringLiteral("TORNILLOS")});
  // The report object keeps pointers to these two local tables, so they serve only the loads made
  // before the test ends. Unlike the quotes, this note is built in frComprobante.
  r.sqlqyMovStock = &mov;
  r.sqlqyMovStockItems = &movItems;
  ASSERT_TRUE(r.CargarReporteRemito());
  r.frComprobante.Preparar();
  const QString remito = Todo(r.frComprobante);
  EXPECT_TRUE(remito.contains(QStringLiteral("Nº 0003-00000077")));
  EXPECT_TRUE(remito.contains(QStringLiteral("TORNILLOS")));
  EXPECT_TRUE(remito.contains(QStringLiteral("No válido como factura")));
  // These last two are only checked to load; their pages are not prepared.
  ASSERT_TRUE(r.CargarReporteMainRemito());
  ASSERT_TRUE(r.CargarReportePresupuesto80mm());
}

// While a sale is being charged, the roll takes the customer's name and the payments from the
// screen, although the sale itself has been read from the database.
TEST_F(ReportesVenta, RolloEnLaCobranzaConPagosVueltoYPromociones) {
  const QString id = Cobrar({{QStringLiteral("100"), 1}});
  r.CargarVentaParaImprimir(id);
  ASSERT_EQ(r.sqlqyVentas1.RecordCount(), 1);
  // This setting picks the 58 mm template, whose name is checked after the load.
  PapelImpresoraPOS = 1;
  r.VentaEnPantalla = [this] {
    TVentaEnPantallaReporte v;
    v.ProcesoEnCurso = true;
    v.NombreCliente = QStringLiteral("JUAN PEREZ");
    // Differs from the 10 of the cash payment on purpose: the printed cash line must show the
    // 1,000 handed over, while Visa keeps its own 55.50.
    v.EfectivoEntregado = 1000;
    v.Vuelto = 0;
    v.Pagos = {{QStringLiteral("Efectivo"), 10}, {QStringLiteral("Visa"), 55.5}};
    v.Renglones = &tblRenglones;
    return v;
  };
  ASSERT_TRUE(r.CargarReporte80mm()) << mensajesReporte.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(r.frComprobante.NombrePlantilla(), QStringLiteral("impresion58mm"));
  const QStringList pagos = r.frComprobante.Lineas(QStringLiteral("MemoEfectivo"));
  ASSERT_EQ(pagos.size(), 4);  // two payments, "VUELTO" and the empty end
  // The name is upper-cased and right-justified in 28 columns and the amount in 11, so each line
  // is 39 characters wide.
  EXPECT_EQ(pagos[0], QStringLiteral("EFECTIVO").rightJustified(28) + FormatearImporte(1000).rightJustified(11));
  EXPECT_EQ(pagos[1], QStringLiteral("VISA").rightJustified(28) + FormatearImporte(55.5).rightJustified(11));
  EXPECT_EQ(pagos[2], QStringLiteral("VUELTO").rightJustified(28) + FormatearImporte(0).rightJustified(11));
  r.frComprobante.Preparar();
  EXPECT_TRUE(Todo(r.frComprobante).contains(QStringLiteral("JUAN PEREZ")));
  // No statement rewrote the document type here, so this is the type the engine gave to the sale
  // for customer 1.
  EXPECT_TRUE(Todo(r.frComprobante).contains(QStringLiteral("Factura B")));
  // Without the font file the memos print in Liberation Mono.
  const QString pdf = Pdf(r.frComprobante, QStringLiteral("rollo"));
  EXPECT_TRUE(FuentesPDF(pdf).join(QLatin1Char(' ')).contains(QStringLiteral("LiberationMono")));
  QSizeF tam;
  EXPECT_EQ(PaginasPDF(pdf, &tam), 1);
  EXPECT_NEAR(tam.width(), 595, 1);
}

TEST_F(ReportesVenta, ReimpresionDelRolloDesdeLaVentaGuardada) {
  // Added before Cobrar so that it is stored with the sale: 100 in notes against a single unit
  // priced at 10, which leaves change to print.
  AgregarPago(MedioPago::Efectivo, 100, QStringLiteral("Efectivo")).TotalBilletes = 100;
  const QString id = Cobrar({{QStringLiteral("100"), 1}}, QStringLiteral("1"), true);
  // The promotion is written straight into the stored line, before CargarVentaParaImprimir reads
  // it.
  Ejecutar(QStringLiteral("UPDATE VentasItems SET rPromociones=5, idPromocion='promo-x' WHERE idVenta=") + QuotedStr(id));
  r.CargarVentaParaImprimir(id);
  const QString guardado = r.sqlqyVentas1.FieldByName(QStringLiteral("sRazonSocial")).AsString();
  r.VentaEnPantalla = [] {
    TVentaEnPantallaReporte v;  // another sale on screen, not being charged
    v.NombreCliente = QStringLiteral("OTRO");
    return v;
  };
  ASSERT_TRUE(r.CargarReporte80mm());
  // The name must still be the stored one: data from the screen replaces it only while that sale
  // is being charged.
  EXPECT_EQ(r.sqlqyVentas1.FieldByName(QStringLiteral("sRazonSocial")).AsString(), guardado);
  const QString pagos = r.frComprobante.Lineas(QStringLiteral("MemoEfectivo")).join(QLatin1Char('\n'));
  EXPECT_TRUE(pagos.contains(QStringLiteral("VUELTO"))) << pagos.toStdString();
  EXPECT_GE(r.frComprobante.Lineas(QStringLiteral("MemoEfectivo")).size(), 3) << pagos.toStdString();
  // The stored promotion: below version 22 every promotion is "PROMOCIONES".
  VersionParametros = 21;
  // The loaded sale serves again; only the parameter version has changed between the two loads.
  ASSERT_TRUE(r.CargarReporte80mm());
  EXPECT_TRUE(r.frComprobante.Lineas(QStringLiteral("MemoPromociones")).join(QString()).startsWith(QStringLiteral("PROMOCIONES ")));
  EXPECT_FALSE(r.frComprobante.Lineas(QStringLiteral("MemoAhorro")).isEmpty());
}

// A PSP prints without logo, company identity or QR. The logo is set to a real image first, so its
// absence comes from the document type and not from an empty setting.
TEST_F(ReportesVenta, RolloDeUnPSPSinIdentidadNiLogo) {
  const QString id = Cobrar({{QStringLiteral("100"), 1}});
  Ejecutar(QStringLiteral("UPDATE Ventas SET idTipoDoc='PSP' WHERE id=") + QuotedStr(id));
  QImage img(8, 8, QImage::Format_RGB32);
  img.fill(Qt::red);
  QByteArray png;
  QBuffer b(&png);
  // The image is encoded into the byte array through this buffer, which must be open for writing
  // before save.
  b.open(QIODevice::WriteOnly);
  img.save(&b, "PNG");
  sLogo = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
  r.CargarVentaParaImprimir(id);
  ASSERT_TRUE(r.CargarReporte80mm());
  EXPECT_FALSE(r.frComprobante.BuscarObjeto(QStringLiteral("LOGO"))->Visible);
  EXPECT_EQ(r.frComprobante.Lineas(QStringLiteral("MemoFactura")), QStringList{QStringLiteral("No válido como factura")});
  for (const char* m : {"Memo7", "Memo6", "Memo24", "MemoTituloLogo", "MemoDomicilio"})
    EXPECT_TRUE(r.frComprobante.Lineas(QString::fromLatin1(m)).isEmpty()) << m;
  EXPECT_FALSE(r.frComprobante.BuscarObjeto(QStringLiteral("QR"))->Visible);
  // An invoice with the logo set shows it and hides the title.
  Ejecutar(QStringLiteral("UPDATE Ventas SET idTipoDoc='FCB' WHERE id=") + QuotedStr(id));
  // The row has to be read again for the new type to reach the roll, since sqlqyVentas1 still
  // holds the PSP.
  r.CargarVentaParaImprimir(id);
  ASSERT_TRUE(r.CargarReporte80mm());
  EXPECT_TRUE(r.frComprobante.BuscarObjeto(QStringLiteral("LOGO"))->Visible);
  EXPECT_FALSE(r.frComprobante.BuscarObjeto(QStringLiteral("LOGO"))->Imagen.isNull());
  EXPECT_FALSE(r.frComprobante.BuscarObjeto(QStringLiteral("MemoTituloLogo"))->Visible);
  // 006 is the tax authority's code for a Factura B.
  EXPECT_EQ(r.frComprobante.Lineas(QStringLiteral("MemoTipo")), QStringList{QStringLiteral("Tipo 006")});
}

TEST_F(ReportesVenta, SinVentaElRolloMuestraElMensajeYDaFalso) {
  r.CargarVentaParaImprimir(QStringLiteral("no-existe"));
  // With no sale row the load must fail with exactly one message, not go on to build an empty
  // ticket.
  EXPECT_FALSE(r.CargarReporte80mm());
  ASSERT_EQ(mensajesReporte.size(), 1);
}
