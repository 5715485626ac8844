// The product list's barcode and shelf labels as the operator prints them: the ticked rows through
// the pages "Códigos de barras" and "Precios" to CUPS's IPP sample printer, the questions, the
// list given back as it was, the sheets through the report engine, and the pages' screenshots.
#include "tests/catalog_ui/lista_productos_prueba.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/impresoras_prueba.h"
#include "tests/support/pdf_prueba.h"

#include "catalog/uetiquetas.h"
#include "platform/ui/ureporte_ui.h"
#include "settings/variables_configuracion.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

class EtiquetasLista : public EntornoListaProductos {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EntornoListaProductos::SetUp());
    pie = TextoPieEtiqueta;
    impresora = std::make_unique<TImpresoraIPPPrueba>(QStringLiteral("Etiquetadora"));
  }
  void TearDown() override {
    ventana.reset();
    impresora.reset();
    TextoPieEtiqueta = pie;
    InstalarEjecutorVistaPrevia({});
    EntornoListaProductos::TearDown();
  }
  // The list opens with every row ticked; the tests tick their own.
  void AbrirCon(const QString& Impresora = QStringLiteral("Etiquetadora")) {
    Abrir();
    ventana->MenuItem2Click();
    for (QComboBox* c : {ventana->cbImpresorasBarra, ventana->cbImpresorasPrecio}) {
      c->setCurrentIndex(c->findText(Impresora));
      ASSERT_EQ(c->currentText(), Impresora);
    }
  }
  void Tildar(const QStringList& NombresProductos) {
    for (const QString& n : NombresProductos) {
      ASSERT_GE(Fila(n), 0) << n.toStdString();
      ventana->MarcarFila(Fila(n), true);
    }
  }
  // The products' labels in list order, as the label texts' own routine fills them.
  QList<TProductoEtiqueta> EnOrden(const QStringList& NombresProductos) {
    QList<TProductoEtiqueta> r;
    TMemTable& l = ventana->sqlqyProductos;
    for (int i = 0; i < l.RecordCount(); ++i) {
      l.MoverA(i);
      if (NombresProductos.contains(l.FieldByName("Nombre").AsString())) r << ProductoEtiquetaDeFila(l);
    }
    return r;
  }
  QByteArray UnicoTrabajo(QString* Archivo = nullptr) {
    const QStringList t = impresora->EsperarTrabajos(1);
    if (t.size() != 1) {
      ADD_FAILURE() << "trabajos: " << t.join(", ").toStdString();
      return {};
    }
    if (Archivo) *Archivo = t.first();
    return impresora->Contenido(t.first());
  }

  std::unique_ptr<TImpresoraIPPPrueba> impresora;
  QString pie;
};

const QStringList kTres = {QString::fromLatin1(kCola), QString::fromLatin1(kLima), QStringLiteral("YERBA MATE 1 KG")};

QByteArray Unidos(const QList<QByteArray>& Partes) {
  QByteArray r;
  for (const QByteArray& p : Partes) r += p;
  return r;
}

}  // namespace

// Every raw format, built-in and the operator's own file, reaches the printer as one job of the
// ticked rows' labels in list order, with the copies, the foot text and the code chosen; the list
// is whole again after each run.
TEST_F(EtiquetasLista, CadaFormatoCrudoEsUnTrabajoConLasEtiquetasTildadas) {
  {
    QFile f(CarpetaDatos() + "Estante.zpl");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("^XA^FO10,10^A0,30^FD{LINEA1}^FS^FO10,50^BCN,40^FD{CODIGO}^FS{COPIAS}^XZ");
  }
  TextoPieEtiqueta = QStringLiteral("Gracias");
  ASSERT_NO_FATAL_FAILURE(AbrirCon());
  const QStringList formatos = CargarEtiquetasPersonalizadas(CarpetaDatos());
  ASSERT_EQ(formatos.size(), kEtiquetasIncorporadas + 1);
  EXPECT_EQ(ventana->cbFormato->count(), formatos.size());
  EXPECT_EQ(ventana->cbFormato->itemText(kEtiquetasIncorporadas), "Estante");
  const int total = ventana->sqlqyProductos.RecordCount();
  ASSERT_NO_FATAL_FAILURE(Tildar(kTres));
  ventana->sedCopiarBarCode->setValue(3);
  // Every job is sent first and read back once the sample printer, which takes seconds over each,
  // has kept them all.
  QList<QByteArray> esperados;
  QStringList nombres;
  for (int posicion = 0; posicion < formatos.size(); ++posicion) {
    if (EsFormatoReporte(posicion)) continue;
    SCOPED_TRACE(formatos[posicion].toStdString());
    const auto codigo = static_cast<TCodigoEtiqueta>(posicion % 2);
    ventana->cbFormato->setCurrentIndex(posicion);
    ventana->cbFormato1->setCurrentIndex(int(codigo));
    mensajes.clear();
    ventana->btnImprimirBarCode->click();
    ASSERT_EQ(Textos(), QStringList{QString::fromUtf8("¿Desea imprimir 3 etiqueta(s)? ")});
    EXPECT_EQ(mensajes.front().Titulo, QString::fromUtf8("Confirmación"));
    const TFormatoEtiqueta f = FormatoEtiqueta(posicion, formatos[posicion], CarpetaDatos(), 3, "Gracias");
    esperados << Unidos(LlenarEtiquetas(f, EnOrden(kTres), codigo, 3));
    nombres << formatos[posicion];
    EXPECT_FALSE(esperados.last().isEmpty());
    EXPECT_EQ(ventana->sqlqyProductos.RecordCount(), total);
    EXPECT_FALSE(ventana->sqlqyProductos.Filtered());
  }
  const QStringList hechos = impresora->EsperarTrabajos(int(esperados.size()), 300000);
  ASSERT_EQ(hechos.size(), esperados.size());
  for (int i = 0; i < hechos.size(); ++i) {
    SCOPED_TRACE(nombres[i].toStdString());
    // The sample printer names the file by the job's title.
    EXPECT_EQ(hechos[i].section('-', 1).section('.', 0, 0), "mostrova_-_etiquetas") << hechos[i].toStdString();
    EXPECT_EQ(impresora->Contenido(hechos[i]), esperados[i]);
  }
}

// With nothing ticked the operator is asked; No prints nothing and leaves the list as it was, Yes
// ticks what the search shows and prints those, and the search's filter is still there after.
TEST_F(EtiquetasLista, SinTildesPreguntaYRespetaLaBusqueda) {
  ASSERT_NO_FATAL_FAILURE(AbrirCon());
  const int total = ventana->sqlqyProductos.RecordCount();
  ventana->cbFormato->setCurrentIndex(9);
  responderNo = true;
  ventana->btnImprimirBarCode->click();
  EXPECT_EQ(Textos(), QStringList{QString::fromUtf8("No hay registros seleccionados ¿Seleccionar todos?")});
  EXPECT_EQ(mensajes.front().Titulo, QString::fromUtf8("Confirmación"));
  EXPECT_EQ(ventana->sqlqyProductos.RecordCount(), total);
  EXPECT_FALSE(ventana->sqlqyProductos.Filtered());

  responderNo = false;
  mensajes.clear();
  ventana->edtBuscar->setText("GASEOSA");
  ventana->tmrFiltrarTimer();
  ASSERT_EQ(ventana->sqlqyProductos.RecordCount(), 2);
  ventana->btnImprimirBarCode->click();
  EXPECT_EQ(Textos(), (QStringList{QString::fromUtf8("No hay registros seleccionados ¿Seleccionar todos?"),
                                   QString::fromUtf8("¿Desea imprimir 2 etiqueta(s)? ")}));
  EXPECT_FALSE(UnicoTrabajo().isEmpty());
  EXPECT_EQ(ventana->sqlqyProductos.RecordCount(), 2);
  EXPECT_EQ(Nombres(), (QStringList{kCola, kLima}));

  // No printer chosen: said, and nothing else asked.
  mensajes.clear();
  ventana->cbImpresorasBarra->setCurrentIndex(-1);
  ventana->cbImpresorasPrecio->setCurrentIndex(-1);
  ventana->btnImprimirBarCode->click();
  ventana->btnImprimirPrecio->click();
  EXPECT_EQ(Textos(), QStringList(2, "Seleccione una impresora de la lista"));
}

// The size labels take each ticked row's size mark and go to the printer at once as a sheet; the
// other sheets open the preview with the copies asked.
TEST_F(EtiquetasLista, LasHojasDeEtiquetasVanPorElMotorDeReportes) {
  ASSERT_NO_FATAL_FAILURE(AbrirCon());
  ASSERT_NO_FATAL_FAILURE(Tildar({"REMERA T.42", QString::fromLatin1(kCola)}));
  ventana->cbFormato->setCurrentIndex(kFormatoTalles);
  ventana->btnImprimirBarCode->click();
  const QByteArray pdf = UnicoTrabajo();
  EXPECT_TRUE(pdf.startsWith("%PDF")) << pdf.left(40).toStdString();
  TMemTable& l = ventana->sqlqyProductos;
  ASSERT_TRUE(l.Locate("Nombre", "REMERA T.42"));
  EXPECT_EQ(l.FieldByName("Talle").AsString(), "T.42");
  ASSERT_TRUE(l.Locate("Nombre", kCola));
  EXPECT_EQ(l.FieldByName("Talle").AsString(), "");

  int previas = 0;
  InstalarEjecutorVistaPrevia([&](QDialog&) {
    ++previas;
    return 0;
  });
  ventana->sedCopiarBarCode->setValue(2);
  ventana->cbFormato->setCurrentIndex(1);
  ventana->btnImprimirBarCode->click();
  EXPECT_EQ(previas, 1);
  EXPECT_EQ(ventana->frProductos.NombrePlantilla().toLower(), "precios30b");
  EXPECT_EQ(impresora->Trabajos().size(), 1);
  EXPECT_FALSE(l.Filtered());
}

// "Altura de 35 mm": one raw job of the ticked rows' shelf labels, copies not applied, and the
// operator left on the last label; a sheet goes as one job with its copies.
TEST_F(EtiquetasLista, EtiquetasDePrecioEnTicketYEnHoja) {
  ASSERT_NO_FATAL_FAILURE(AbrirCon());
  ASSERT_NO_FATAL_FAILURE(Tildar(kTres));
  ventana->sedCopiarPrecios->setValue(3);
  ventana->cbFormatoPrecio->setCurrentIndex(0);
  ventana->btnImprimirPrecio->click();
  EXPECT_EQ(Textos(), QStringList{QString::fromUtf8("¿Desea imprimir 3 etiqueta(s)? ")});
  const QString actual = ventana->sqlqyProductos.FieldByName("Codigo").AsString();
  QByteArray esperado;
  for (const TProductoEtiqueta& p : EnOrden(kTres)) esperado += EtiquetaPrecioEscPos(p.Nombre, p.Precios[0]);
  QString archivo;
  EXPECT_EQ(UnicoTrabajo(&archivo), esperado);
  EXPECT_EQ(archivo.section('-', 1).section('.', 0, 0), "mostrova") << archivo.toStdString();
  EXPECT_FALSE(ventana->sqlqyProductos.Filtered());
  EXPECT_EQ(actual, EnOrden(kTres).last().Codigo);

  ventana->sedCopiarPrecios->setValue(2);
  ventana->cbFormatoPrecio->setCurrentIndex(3);  // "Hoja A4 (40)"
  ventana->btnImprimirPrecio->click();
  const QStringList t = impresora->EsperarTrabajos(2);
  ASSERT_EQ(t.size(), 2);
  EXPECT_TRUE(impresora->Contenido(t.last()).startsWith("%PDF"));
  EXPECT_EQ(impresora->Copias(t.last()), 2);
}

// A printer that stops answering: the operator is told, and the list is whole again.
TEST_F(EtiquetasLista, UnaImpresoraCaidaDejaLaListaEntera) {
  ASSERT_NO_FATAL_FAILURE(AbrirCon());
  const int total = ventana->sqlqyProductos.RecordCount();
  ASSERT_NO_FATAL_FAILURE(Tildar(kTres));
  impresora->Detener();
  ventana->cbFormatoPrecio->setCurrentIndex(0);
  ventana->btnImprimirPrecio->click();
  ventana->cbFormato->setCurrentIndex(5);
  ventana->btnImprimirBarCode->click();
  ASSERT_EQ(mensajes.size(), 4u);
  EXPECT_EQ(mensajes[1].Titulo, "Error");
  EXPECT_EQ(mensajes[3].Titulo, "Error");
  EXPECT_EQ(ventana->sqlqyProductos.RecordCount(), total);
  EXPECT_FALSE(ventana->sqlqyProductos.Filtered());
}

// The foot text is the operator's setting, kept as typed.
TEST_F(EtiquetasLista, ElPieDeEtiquetaSeGuardaAlEscribirlo) {
  TextoPieEtiqueta.clear();
  ASSERT_NO_FATAL_FAILURE(AbrirCon());
  ventana->edtPieEtiqueta->setFocus();
  QTest::keyClicks(ventana->edtPieEtiqueta, "Kiosco Sur");
  EXPECT_EQ(TextoPieEtiqueta, "Kiosco Sur");
  QFile f(CarpetaDatos() + "config.json");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray texto = f.readAll();
  EXPECT_TRUE(texto.contains("Kiosco Sur")) << texto.left(300).toStdString();
}

// The two pages as the operator meets them, and the "precios" and "talles" sheets on the demo.
TEST_F(EtiquetasLista, Capturas) {
  ASSERT_NO_FATAL_FAILURE(AbrirCon());
  ventana->pgImpresion->setCurrentWidget(ventana->tsCodigosBarras);
  EXPECT_TRUE(GuardarCaptura(*ventana, "etiquetas_barras"));
  ventana->pgImpresion->setCurrentWidget(ventana->tsPrecios);
  EXPECT_TRUE(GuardarCaptura(*ventana, "etiquetas_precios"));
  ventana->MenuItem1Click();
  QTemporaryDir dir;
  for (const char* hoja : {"precios", "talles"}) {
    ASSERT_TRUE(ventana->CargarReporteEtiquetas(hoja)) << hoja;
    const QString pdf = dir.filePath(QString::fromLatin1(hoja) + ".pdf");
    ventana->frProductos.ExportarPDF(pdf);
    const QStringList paginas = RenderizarPDF(pdf, dir.path(), hoja);
    ASSERT_FALSE(paginas.isEmpty()) << hoja;
    EXPECT_TRUE(GuardarCaptura(QImage(paginas.first()), QStringLiteral("etiquetas_hoja_") + hoja));
  }
}
