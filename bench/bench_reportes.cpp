// The report engine against plain drawing: prepare and export the A4 document of a 500-item sale
// ("comprobante" with its sources) against drawing the same 500 item lines with QPainter on a
// QPdfWriter, in one run; both times and the ratio (goal: within 3x).

#include "platform/memtable.h"
#include "platform/ureporte.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>

namespace {

// Fills one header row and n item rows. AgregarFila takes its values by position, so each list
// must follow the AddFieldDef order, and MsPintor later reads items by those same positions. The
// amounts agree with each other: each item is 2 x 605 = 1210, so for n = 500 the header holds
// 605,000 gross and 500,000 net.
void LlenarVenta(TMemTable& v, TMemTable& items, int n) {
  for (const char* c : {"Letra", "TituloFactura", "Comprobante", "fDocumento", "sRazonSocial", "CondVentaTexto"})
    v.AddFieldDef(QString::fromLatin1(c), TTipoCampo::Texto, 60);
  for (const char* c : {"rTotNeto", "rTotBruto", "rTotDescuento", "rTotPromociones"})
    v.AddFieldDef(QString::fromLatin1(c), TTipoCampo::Flotante);
  v.CreateTable();
  v.Open();
  v.AgregarFila({QStringLiteral("B"), QStringLiteral("Factura"), QStringLiteral("0003-00001234"),
                 QStringLiteral("14/03/2025 10:05:09"), QStringLiteral("CONSUMIDOR FINAL"), QStringLiteral("CONTADO"),
                 1000.0 * n, 1210.0 * n, 0.0, 0.0});
  v.First();
  for (const char* c : {"Codigo", "Descripcion"}) items.AddFieldDef(QString::fromLatin1(c), TTipoCampo::Texto, 60);
  for (const char* c : {"rCantidad", "PrecioUnitario", "rDescuentos", "Subtotal"})
    items.AddFieldDef(QString::fromLatin1(c), TTipoCampo::Flotante);
  items.CreateTable();
  items.Open();
  // The number is padded with zeros to five digits, which keeps codes 13 characters long: i = 42
  // gives 7790000000042.
  for (int i = 0; i < n; ++i)
    items.AgregarFila({QStringLiteral("77900000%1").arg(i, 5, 10, QLatin1Char('0')),
                       QStringLiteral("PRODUCTO DE PRUEBA NUMERO %1").arg(i), 2.0, 605.0, 0.0, 1210.0});
  items.First();
}

// The clock starts before the report is constructed, so loading the template, binding both
// sources, preparing and exporting all count. The page count goes out through paginas.
double MsReporte(TMemTable& v, TMemTable& items, int& paginas) {
  QElapsedTimer t;
  t.start();
  TReporte r;
  r.Cargar(QStringLiteral("comprobante"));
  r.VincularFuente(QStringLiteral("frDVentas"), &v);
  r.VincularFuente(QStringLiteral("frDVentasItems"), &items);
  paginas = r.Preparar();
  const QByteArray pdf = r.GenerarPDF();
  // An empty export is only reported on stderr; its time is still returned.
  if (pdf.isEmpty()) std::fprintf(stderr, "sin PDF\n");
  return double(t.nsecsElapsed()) / 1e6;
}

double MsPintor(TMemTable& items) {
  QElapsedTimer t;
  t.start();
  QByteArray datos;
  QBuffer buf(&datos);
  buf.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buf);
  pdf.setResolution(1200);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  QPainter p(&pdf);
  QFont f(QStringLiteral("Roboto"));
  f.setPointSizeF(8);
  p.setFont(f);
  // Device units per millimetre: 1200 / 25.4 is about 47.24, so the 10 mm left margin falls near
  // unit 472.
  const double mm = pdf.resolution() / 25.4;
  // y stays in millimetres and is scaled at each draw. Rows run from 20 to 270 in steps of 5, 51
  // to a page, so 500 items take 10 pages.
  double y = 20;
  for (int i = 0; i < items.RecordCount(); ++i) {
    if (y > 270) {
      pdf.newPage();
      y = 20;
    }
    const auto texto = [&](int campo) { return items.ValorEnFila(i, campo).toString(); };
    p.drawText(QRectF(10 * mm, y * mm, 28 * mm, 5 * mm), texto(0));
    p.drawText(QRectF(56 * mm, y * mm, 80 * mm, 5 * mm), texto(1));
    p.drawText(QRectF(166 * mm, y * mm, 24 * mm, 5 * mm), Qt::AlignRight, QString::number(items.ValorEnFila(i, 5).toDouble(), 'f', 2));
    y += 5;
  }
  // Ending the painter here finishes the PDF inside the measured time; left to the destructor,
  // that work would come after the clock is read.
  p.end();
  return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin when the application object is built, so this has to come first.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  TMemTable v, items;
  LlenarVenta(v, items, 500);
  int paginas = 0;
  (void)MsReporte(v, items, paginas);  // warm-up: fonts and the template resource
  (void)MsPintor(items);
  double reporte = 1e18, pintor = 1e18;
  // The two sides alternate and each keeps its fastest run, so the printed ratio compares two
  // minimums that may come from different rounds.
  for (int i = 0; i < 5; ++i) {
    reporte = std::min(reporte, MsReporte(v, items, paginas));
    pintor = std::min(pintor, MsPintor(items));
  }
  std::printf("comprobante de 500 items: %d paginas\n", paginas);
  std::printf("reporte (preparar + PDF): %.1f ms\n", reporte);
  std::printf("QPainter sobre QPdfWriter: %.1f ms\n", pintor);
  std::printf("relacion: %.2fx (objetivo: 3x o menos)\n", reporte / pintor);
  return 0;
}
