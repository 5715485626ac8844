#include "catalog/uetiquetas.h"

#include "platform/dataset.h"

#include <QDir>

QString TextoSeguroTSPL(const QString& Texto) { return Texto; }
QString TextoSeguroZPL(const QString& Texto, bool) { return Texto; }

QStringList EtiquetasIncorporadas() {
  return {QStringLiteral("Etiqueta ESC/POS"),
          QStringLiteral("Etiqueta 30 Etiq A4 (Raster)"),
          QStringLiteral("Etiqueta Autoadhesivo 4.80 x 2.54 (Raster)"),
          QStringLiteral("Etiqueta Autoadhesivo 3.80 x 2.12 (Raster)"),
          QStringLiteral("Etiqueta 6cm X 3cm (Raster)"),
          QStringLiteral("Etiqueta 38x20 mm (TSPL)"),
          QStringLiteral("Etiqueta 38x35 mm (TSPL)"),
          QStringLiteral("Etiqueta 58x30 mm (TSPL)"),
          QStringLiteral("Etiqueta 63x32 mm (TSPL)"),
          QStringLiteral("Etiqueta 38x20 mm (ZPL)"),
          QStringLiteral("Etiqueta 38x35 mm (ZPL)"),
          QStringLiteral("Etiqueta 58x30 mm (ZPL)"),
          QStringLiteral("Etiqueta 63x32 mm (ZPL)"),
          QStringLiteral("Etiqueta 56x45 mm (ZPL)"),
          QStringLiteral("Etiqueta Doble 38x20 mm (ZPL)"),
          QStringLiteral("Etiqueta Simple 38x20 mm (ZPL)"),
          QStringLiteral("Etiqueta Talles 38x20 mm"),
          QStringLiteral("Etiqueta Talles 38x20 mm (ZPL)"),
          QStringLiteral("Etiqueta 15x10 mm (ZPL)"),
          QStringLiteral("Etiqueta 3nStar LTT204 62x32 mm (ZPL)"),
          QStringLiteral("Etiqueta 3nStar LTT204 38x20 mm (ZPL)"),
          QStringLiteral("Etiqueta 30x10 mm (ZPL)"),
          QStringLiteral("Etiqueta Precio 38x20 mm (ZPL)"),
          QStringLiteral("Etiqueta 29x20 mm (ZPL)"),
          QStringLiteral("Etiqueta 38x20 mm (ZPL)"),
          QStringLiteral("Etiq. Autoadh. (Solo Codigo) (Raster)")};
}

QStringList CargarEtiquetasPersonalizadas(const QString& CarpetaDatos) {
  QStringList l = EtiquetasIncorporadas();
  for (const QFileInfo& f : QDir(CarpetaDatos).entryInfoList({QStringLiteral("*.zpl")}, QDir::Files, QDir::Name))
    l << f.completeBaseName();
  return l;
}

bool EsFormatoReporte(int Posicion) {
  return Posicion == 1 || Posicion == 2 || Posicion == 3 || Posicion == 4 || Posicion == 16 || Posicion == 25;
}

TFormatoEtiqueta FormatoEtiqueta(int Posicion, const QString&, const QString&, int, const QString&) {
  TFormatoEtiqueta f;
  static const char* const reportes[] = {"", "precios30b", "barrasA4autoadhesivo480x254", "barrasA4autoadhesivo380x212",
                                         "precios3"};
  if (Posicion >= 1 && Posicion <= 4) f.Reporte = QString::fromLatin1(reportes[Posicion]);
  else if (Posicion == 16) f.Reporte = QStringLiteral("talles");
  else if (Posicion == 25) f.Reporte = QStringLiteral("barrasA4autoadhesivo480x254sinnombre");
  if (!f.Reporte.isEmpty()) f.Lenguaje = TLenguajeEtiqueta::Reporte;
  return f;
}

QStringList OpcionesCodigoEtiqueta() {
  return {QStringLiteral("Código de Producto"), QStringLiteral("Código de Barras"), QStringLiteral("Código de Barras 2")};
}

QString Codigo128Etiqueta(const QString& Codigo) { return Codigo; }

TProductoEtiqueta ProductoEtiquetaDeFila(TDataSet& Fila) {
  TProductoEtiqueta p;
  p.Codigo = Fila.FieldByName(QStringLiteral("Codigo")).AsString();
  p.Nombre = Fila.FieldByName(QStringLiteral("Nombre")).AsString();
  return p;
}

QList<QByteArray> LlenarEtiquetas(const TFormatoEtiqueta&, const QList<TProductoEtiqueta>&, TCodigoEtiqueta, int) {
  return {};
}

QStringList FormatosPrecio() {
  return {QStringLiteral("Altura de 35 mm"),
          QStringLiteral("Hoja A4 (16)"),
          QStringLiteral("Hoja A4 (30)"),
          QStringLiteral("Hoja A4 (40)"),
          QStringLiteral("Hoja A4 (64)"),
          QStringLiteral("Hoja A4 (80)"),
          QStringLiteral("Hoja A4 Oferta (2)"),
          QStringLiteral("Hoja A4 Oferta (1)"),
          QStringLiteral("Hoja A4 Precio 1 y 2 (8)"),
          QStringLiteral("Hoja A4 Autoadhesivo 6.40 x 2.54"),
          QStringLiteral("Hoja A4 Autoadhesivo 4.80 x 2.54"),
          QStringLiteral("Hoja A4 Autoadhesivo 3.80 x 2.12"),
          QStringLiteral("Ancho 80mm"),
          QStringLiteral("Ancho 56mm"),
          QStringLiteral("Hoja A4 Precio y Precio Bulto (8)"),
          QStringLiteral("Hoja A4 (24)"),
          QStringLiteral("Ancho 57mm"),
          QStringLiteral("Ancho 80mm grande"),
          QStringLiteral("Hoja A4 Precio x1 y x3 (8)"),
          QStringLiteral("Hoja A4 (16) doble texto")};
}

QString ReporteFormatoPrecio(int Posicion) {
  static const char* const r[] = {"",
                                  "precios14",
                                  "precios30",
                                  "precios",
                                  "precios64",
                                  "precios80",
                                  "precios2",
                                  "precios1",
                                  "precios8",
                                  "preciosA4autoadhesivo",
                                  "preciosA4autoadhesivo480x254",
                                  "preciosA4autoadhesivo380x212",
                                  "precios80mm",
                                  "precios56mm",
                                  "precios8bulto",
                                  "precios24",
                                  "precios57mm",
                                  "nuevo80mm",
                                  "precios8x1x3",
                                  "precios16_doble_texto"};
  return Posicion >= 0 && Posicion < 20 ? QString::fromLatin1(r[Posicion]) : QString();
}

QByteArray EtiquetaPrecioEscPos(const QString&, double) { return {}; }
