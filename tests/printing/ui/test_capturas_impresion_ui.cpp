// Pictures of the printing windows and documents for a reviewer, into build/capturas/: the
// print-job window with three jobs and the error notice, the ESC/POS preview, the table QR window
// and the pages of the "comprobante", "impresion80mm", "presupuesto" and "qrmesas" templates.

#include "data/ganchos.h"
#include "data/globales_utilidades.h"
#include "platform/memtable.h"
#include "platform/ureporte.h"
#include "printing/ui/uqrmesas_ui.h"
#include "printing/ui/uspooler_ui.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/impresoras_prueba.h"
#include "tests/support/pdf_prueba.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTreeWidget>

namespace {

// Builds small known inputs, shows the windows or exports the reports over them, and saves what
// comes out as images. Job files and PDFs stay in the fixture's own folder, while the finished
// pictures go to the one this function returns. The checks prove that pictures were written, not
// that they look right, so a changed layout still passes. The single test runs in sequence over
// global settings, and an ASSERT that fails half way also loses the captures after it.
QString CarpetaCapturas() {
  // The folder sits next to the executable's own: /b/bin gives /b/capturas.
  const QString c = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../capturas")).absolutePath();
  QDir().mkpath(c);
  return c;
}

class CapturasImpresion : public EntornoDatos {};

}  // namespace

TEST_F(CapturasImpresion, VentanasYDocumentos) {
  const QString carpeta = QDir(Carpeta()).filePath(QStringLiteral("spooler"));
  QDir().mkpath(carpeta);
  for (int i = 1; i <= 3; ++i) {
    // Gives 20250314100001.tmp to 20250314100003.tmp. f is destroyed at the end of each pass,
    // which closes the file before the window reads the folder.
    QFile f(QDir(carpeta).filePath(QStringLiteral("2025031410000%1.tmp").arg(i)));
    f.open(QIODevice::WriteOnly);
    f.write(QStringLiteral("{\"time\":\"14/03/2025 10:00:0%1:000\",\"content\":\"%2\",\"host\":\"127.0.0.9\","
                           "\"status\":\"Pendiente\",\"owner\":\"cajero\",\"data\":\"%3\"}")
                .arg(i)
                .arg(i == 1 ? QStringLiteral("Comanda") : i == 2 ? QStringLiteral("Recibo") : QStringLiteral("Reimprimir Ticket"))
                .arg(QString::fromLatin1(QByteArray("\x1b\x61\x31\x1d\x21\x10RECIBO\r\n\x1d\x21\x00Total: $ 1.234,50\r\n").toBase64()))
                .toUtf8());
  }
  TImpresoraIPPPrueba apagada(QStringLiteral("CocinaApagada"));
  // Stopped before the window is shown, because the notice is expected below without a call to
  // RevisarImpresoras.
  apagada.Detener();
  Impresora = rsninguna;
  Comandera1 = apagada.Nombre();
  TfrmSpooler v;
  // Set before show(), which has to find the jobs: row 1 is selected right after it.
  v.Carpeta = carpeta;
  v.resize(820, 360);
  v.show();
  v.lbTrabajos->setCurrentItem(v.lbTrabajos->topLevelItem(1));
  EXPECT_TRUE(v.lblAviso->isVisible());
  EXPECT_TRUE(v.grab().save(QDir(CarpetaCapturas()).filePath(QStringLiteral("spooler.png"))));
  TfrmEscPosPreview p;
  p.Archivo = QDir(carpeta).filePath(QStringLiteral("20250314100002.tmp"));
  p.show();
  EXPECT_TRUE(p.grab().save(QDir(CarpetaCapturas()).filePath(QStringLiteral("escpospreview.png"))));
  Comandera1.clear();

  // The domain is part of the order link, so it is set before the window is built.
  sDominio = QStringLiteral("almacen");
  TfrmQRMesas q;
  q.show();
  EXPECT_TRUE(q.grab().save(QDir(CarpetaCapturas()).filePath(QStringLiteral("qrmesas.png"))));
  ASSERT_TRUE(q.PrepararHoja());
  const QString pdfQR = QDir(Carpeta()).filePath(QStringLiteral("qrmesas.pdf"));
  q.frqrMesas.ExportarPDF(pdfQR);
  EXPECT_FALSE(RenderizarPDF(pdfQR, CarpetaCapturas(), QStringLiteral("qrmesas-pagina")).isEmpty());

  // The templates over a small sale.
  TMemTable venta, items;
  // The row is filled by position, so these names, the four amounts after them and the sixteen
  // values must keep the same order.
  for (const char* c : {"Letra", "Clase", "TituloFactura", "Comprobante", "fDocumento", "sRazonSocial", "sCodCliente",
                        "CuitODNI", "sCondicionIVA", "CondVentaTexto", "LeyendaCAE", "LeyendaVtoCAE"})
    venta.AddFieldDef(QString::fromLatin1(c), TTipoCampo::Texto, 80);
  for (const char* c : {"rTotNeto", "rTotBruto", "rTotDescuento", "rTotPromociones"})
    venta.AddFieldDef(QString::fromLatin1(c), TTipoCampo::Flotante);
  venta.CreateTable();
  venta.Open();
  // Net 2000 plus 21% (420) gives the gross 2420, which matches the two item rows: 1000 + 1000
  // net, 1210 + 1210 gross.
  venta.AgregarFila({QStringLiteral("A"), QStringLiteral("F"), QStringLiteral("Factura"), QStringLiteral("0003-00001234"),
                     QStringLiteral("14/03/2025 10:05:09"), QStringLiteral("FERRETERIA SUR SA"), QStringLiteral("3"),
                     QStringLiteral("30-71234567-9"), QStringLiteral("Responsable Inscripto"), QStringLiteral("CONTADO"),
                     QStringLiteral("CAE:71234567890123"), QStringLiteral("FchVtoCAE:20250324"), 2000.0, 2420.0, 0.0, 0.0});
  venta.First();
  // Prices and totals come twice, net and with tax (100 and 121 in the first row), under different
  // names, so one table serves the three templates.
  for (const char* c : {"Codigo", "Descripcion", "sCodProducto", "sNombre"}) items.AddFieldDef(QString::fromLatin1(c), TTipoCampo::Texto, 80);
  for (const char* c : {"rCantidad", "PrecioUnitario", "rPrecioU", "rDescuentos", "rPromociones", "Subtotal", "rTotal"})
    items.AddFieldDef(QString::fromLatin1(c), TTipoCampo::Flotante);
  items.CreateTable();
  items.Open();
  items.AgregarFila({QStringLiteral("7790000000805"), QStringLiteral("TORNILLO 3/8(21)"), QStringLiteral("100"),
                     QStringLiteral("TORNILLO 3/8"), 10.0, 100.0, 121.0, 0.0, 0.0, 1000.0, 1210.0});
  items.AgregarFila({QStringLiteral("200"), QStringLiteral("ARANDELA(21)"), QStringLiteral("200"), QStringLiteral("ARANDELA"),
                     4.0, 250.0, 302.5, 0.0, 0.0, 1000.0, 1210.0});
  items.First();
  for (const char* nombre : {"comprobante", "impresion80mm", "presupuesto"}) {
    SCOPED_TRACE(nombre);
    TReporte r;
    r.Cargar(QString::fromLatin1(nombre));
    // The same names are bound whichever template is loaded. The report gets pointers, so both
    // tables must outlive it; r ends with each pass.
    for (const char* f : {"frDVentas", "frDVentas1"}) r.VincularFuente(QString::fromLatin1(f), &venta);
    for (const char* f : {"frDVentasItems", "frDVentasItems1", "frDPresupuestoItems"}) r.VincularFuente(QString::fromLatin1(f), &items);
    r.EstablecerTexto(QStringLiteral("MemoIVA"), QStringLiteral("IVA 21%               420,00"));
    // The change for a sale of 2420 paid with 2500 is 80.
    r.EstablecerTexto(QStringLiteral("MemoEfectivo"), QStringLiteral("                    EFECTIVO   2.500,00\r\n                      VUELTO      80,00"));
    const QString pdf = QDir(Carpeta()).filePath(QString::fromLatin1(nombre) + QStringLiteral(".pdf"));
    r.ExportarPDF(pdf);
    EXPECT_FALSE(RenderizarPDF(pdf, CarpetaCapturas(), QString::fromLatin1(nombre) + QStringLiteral("-pagina")).isEmpty());
  }
}
