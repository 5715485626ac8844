// The spreadsheet reader over an Excel 2007 file of 100,000 rows of two columns (a text code and a
// number, as a stock import reads them), written by our own writer into a temporary folder,
// against the floor under it: the same sheet unzipped and walked with Qt's XML reader alone,
// counting its cells and keeping nothing. The reader does more (the relations, the workbook, the
// shared strings, a cell for every value) and the goal is that it stays within 1.5 times the walk.
#include "settings/uimportar.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <QByteArray>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kFilas = 100000;
constexpr int kRepeticiones = 7;

double SegundosDesde(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

TPlanilla Planilla() {
  TPlanilla p;
  p.Encabezados = {QStringLiteral("CODIGO"), QStringLiteral("cantidad")};
  p.Filas.reserve(kFilas);
  for (int f = 0; f < kFilas; ++f) {
    TCeldaPlanilla codigo;
    codigo.Tipo = TCeldaPlanilla::TTipo::Texto;
    codigo.Texto = QStringLiteral("P%1").arg(f, 6, 10, QLatin1Char('0'));
    TCeldaPlanilla cantidad;
    cantidad.Tipo = TCeldaPlanilla::TTipo::Numero;
    cantidad.Numero = 1 + (f % 97) * 0.25;
    p.Filas.push_back({codigo, cantidad});
  }
  return p;
}

// The sheet's cells counted by a bare walk of its XML, straight from the zip.
qint64 RecorrerHoja(const QString& archivo) {
  QuaZip zip(archivo);
  if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(QStringLiteral("xl/worksheets/sheet1.xml"))) return -1;
  QuaZipFile f(&zip);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  QXmlStreamReader x(&f);
  qint64 celdas = 0;
  while (!x.atEnd())
    if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"c") ++celdas;
  return x.hasError() ? -1 : celdas;
}

}  // namespace

int main() {
  QTemporaryDir carpeta;
  const QString archivo = carpeta.filePath(QStringLiteral("stock.xlsx"));
  EscribirXlsx(Planilla(), archivo);

  std::vector<double> lector, recorrido;
  size_t filas = 0;
  qint64 celdas = 0;
  for (int i = 0; i < kRepeticiones; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    const TPlanilla p = LeerPlanillaDeArchivo(archivo);
    filas = p.Filas.size();
    lector.push_back(SegundosDesde(t0));

    t0 = std::chrono::steady_clock::now();
    celdas = RecorrerHoja(archivo);
    recorrido.push_back(SegundosDesde(t0));
  }
  const double l = Mediana(lector), r = Mediana(recorrido);
  std::printf("Planilla Excel 2007: %d filas de 2 columnas; leídas: %zu filas (recorrido: %lld celdas)\n", kFilas,
              filas, static_cast<long long>(celdas));
  std::printf("Lector de planillas (mediana de %d): %.4f s\n", kRepeticiones, l);
  std::printf("Hoja descomprimida y recorrida con QXmlStreamReader (mediana de %d): %.4f s\n", kRepeticiones, r);
  std::printf("Razon: %.2f (objetivo: 1.5 o menos)\n", l / r);
  return filas == size_t(kFilas) && celdas == 2 * (qint64(kFilas) + 1) ? 0 : 1;
}
