// The VAT book windows over a real encrypted database seeded with sales and purchases (offscreen
// platform, the kit's file chooser and the message seam answering): caption, header, days and
// footer on opening; the footer's count and bold sums; another range on "Mostrar"; the exports in
// the three formats read back with the listed columns in order; the removable drive as the
// chooser's folder; nothing exported from an empty list or a cancelled chooser; the factories.
#include "einvoice/ui/uinstalarventanasfe.h"
#include "einvoice/ui/uivacompras.h"
#include "einvoice/ui/uivaventas.h"
#include "tests/support/libros_iva_prueba.h"
#include "tests/support/planillas_prueba.h"

#include "einvoice/ulibrosiva.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/uelegirarchivo.h"
#include "kit/uventanas.h"
#include "settings/uunidades.h"

#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTest>

namespace {

class VentanasLibrosIVA : public EntornoLibrosIVA {
protected:
  void SetUp() override {
    EntornoLibrosIVA::SetUp();
    if (HasFatalFailure()) return;
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes.push_back(s);
      return BotonPorDefecto(s.Botones);
    });
    InstalarElegirArchivo([this](QWidget*, const TPedidoArchivo& p) {
      pedidos.push_back(p);
      return respuesta;
    });
    // No removable drive unless a test mounts one.
    Escribir(Carpeta() + QStringLiteral("/montajes"), "");
    AsignarOrigenUnidades(Carpeta() + QStringLiteral("/montajes"), Carpeta() + QStringLiteral("/sys"));
    salida = Carpeta() + QStringLiteral("/salida/");
    QDir().mkpath(salida);

    const QString cliente = Cliente(1, QStringLiteral("ACME SA"));
    TVentaLibro a;  // a sale at 21 %
    a.IdCliente = cliente;
    a.Numero = 5;
    a.Bruto = 121;
    Item(Venta(a), {1, 100, 0, 0, 21, 0, 0});
    TVentaLibro b = a;  // its return, in part
    b.Tipo = QStringLiteral("NCB");
    b.Numero = 2;
    b.AplicStock = 1;
    b.Neto = 50;
    b.Impuestos = 10.5;
    b.Bruto = 60.5;
    b.Fecha = Momento(2026, 3, 10, 18, 30);
    Item(Venta(b), {1, 50, 0, 0, 21, 0, 0});
    TVentaLibro c = a;  // a voided invoice at 10.5 % with an internal tax of 5 on two units
    c.Tipo = QStringLiteral("FCA");
    c.Numero = 7;
    c.Neto = 200;
    c.Bruto = 231;
    c.Anulado = QStringLiteral("T");
    c.Fecha = Momento(2026, 3, 10, 9, 15);
    const QString venta = Venta(c);
    Item(venta, {1, 200, 0, 0, 10.5, 0, 0});
    Item(venta, {2, 0, 0, 0, 0, 0, 5});
    TVentaLibro ayer = a;  // outside today's book
    ayer.Numero = 1;
    ayer.Neto = 1000;
    ayer.Fecha = Momento(2026, 3, 9, 20);
    Venta(ayer);
  }
  void TearDown() override {
    InstalarElegirArchivo({});
    AsignarOrigenUnidades(QString(), QString());
    EntornoLibrosIVA::TearDown();
  }

  static void Escribir(const QString& Ruta, const QByteArray& Datos) {
    QDir().mkpath(QFileInfo(Ruta).absolutePath());
    QFile f(Ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Datos);
  }
  // A removable drive mounted at <temporary folder>/usb; its root with a trailing "/".
  QString MontarPendrive() {
    const QString usb = Carpeta() + QStringLiteral("/usb");
    QDir().mkpath(usb);
    Escribir(Carpeta() + QStringLiteral("/montajes"),
             ("36 25 8:17 / " + usb + " rw,relatime shared:1 - vfat /dev/sdb1 rw\n").toUtf8());
    QDir().mkpath(Carpeta() + QStringLiteral("/sys/block/sdb/sdb1"));
    Escribir(Carpeta() + QStringLiteral("/sys/block/sdb/removable"), "1\n");
    return usb + QLatin1Char('/');
  }
  static QStringList Titulos(const TGrillaConPie& g) {
    QStringList t;
    for (int c = 0; c < g.CantidadColumnas(); ++c) t << g.ColumnaVisible(c)->Titulo;
    return t;
  }
  static QString Importe(double v) { return FormatearConMascara(v, QStringLiteral("#,##0.00")); }

  std::vector<TSolicitudMensaje> mensajes;
  std::vector<TPedidoArchivo> pedidos;
  QString respuesta;  // the chooser's answer (empty: cancelled)
  QString salida;
};

TEST_F(VentanasLibrosIVA, VentasAbreConElDiaDeHoyYElPieCuentaYSumaEnNegrita) {
  TfrmIVAVentas v;
  EXPECT_EQ(v.windowTitle(), QStringLiteral("IVA Ventas"));
  EXPECT_EQ(v.Header->Texto(), QStringLiteral("IVA VENTAS"));
  EXPECT_EQ(v.deVentasDesde->date(), QDate(2026, 3, 10));
  EXPECT_EQ(v.deVentasHasta->date(), QDate(2026, 3, 10));
  EXPECT_EQ(Titulos(*v.dbgVentas),
            (QStringList{"Fecha", "Tipo", "PV", "Numero", "Cliente", "CUIT", "Provincia", "Anulado", "Condicion Venta",
                         "Total Neto", "Descuentos", "IVA 0", "IVA 10.5", "IVA 21", "IIBB", "Imp. Interno", "Total"}));
  TGrillaConPie& g = *v.dbgVentas;
  ASSERT_EQ(g.FilasMostradas(), 3);
  EXPECT_EQ(g.editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(g.selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_TRUE(g.HerramientasHabilitadas());
  // The footer: the count under "Fecha", every amount summed in bold.
  EXPECT_EQ(g.TextoPie(QStringLiteral("Fecha")), QStringLiteral("3"));
  EXPECT_FALSE(g.PieEnNegrita(QStringLiteral("Fecha")));
  const struct {
    const char* campo;
    double suma;
  } sumas[] = {{"Neto", 250}, {"Descuentos", 0}, {"IVA0", 0}, {"IVA105", 21}, {"IVA21", 10.5},
               {"IIBB", 0},   {"IInterno", 10},  {"Total", 291.5}};
  for (const auto& s : sumas) {
    SCOPED_TRACE(s.campo);
    EXPECT_NEAR(g.SumaPie(QLatin1String(s.campo)), s.suma, 1e-9);
    EXPECT_EQ(g.TextoPie(QLatin1String(s.campo)), Importe(s.suma));
    EXPECT_TRUE(g.PieEnNegrita(QLatin1String(s.campo)));
  }
  // The rows as the book orders them; the voided one checked; the date-time and amounts masked.
  EXPECT_EQ(g.model()->index(0, 1).data().toString(), QStringLiteral("FCA"));
  EXPECT_EQ(g.model()->index(0, 7).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
  EXPECT_EQ(g.model()->index(1, 7).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
  EXPECT_EQ(g.model()->index(1, 0).data().toString(),
            FormatearFechaConMascara(TFechaHora::Desde(2026, 3, 10, 12), QStringLiteral("dd/mm/yyyy hh:nn:ss")));
  EXPECT_EQ(g.model()->index(2, 9).data().toString(), Importe(-50));
  // The first row is the current one, and a row chosen in the grid becomes the book's record.
  EXPECT_EQ(v.sqlqyVentas.RecNo(), 0);
  g.Ordenar(QStringLiteral("Total"));  // the return first
  g.setCurrentIndex(g.model()->index(0, 0));
  EXPECT_EQ(v.sqlqyVentas.FieldByName(QStringLiteral("Tipo")).AsString(), QStringLiteral("NCB"));
  // The footer: only the middle button, "OK", and it closes.
  ASSERT_NE(v.Footer->Cancelar, nullptr);
  EXPECT_EQ(v.Footer->Cancelar->text(), QStringLiteral("OK"));
  EXPECT_TRUE(v.Footer->Guardar->isHidden());
  EXPECT_TRUE(v.Footer->Eliminar->isHidden());
  v.show();
  QTest::mouseClick(v.Footer->Cancelar, Qt::LeftButton);
  EXPECT_FALSE(v.isVisible());
  EXPECT_EQ(v.result(), mrCancel);

  // Another range on "Mostrar": the day before as well, sorted as the user left it.
  v.deVentasDesde->setDate(QDate(2026, 3, 9));
  QTest::mouseClick(v.btnMostrarVentas, Qt::LeftButton);
  EXPECT_EQ(g.TextoPie(QStringLiteral("Fecha")), QStringLiteral("4"));
  EXPECT_NEAR(g.SumaPie(QStringLiteral("Neto")), 1250, 1e-9);
  EXPECT_EQ(g.CampoOrden(), QStringLiteral("Total"));
  EXPECT_TRUE(mensajes.empty());
}

TEST_F(VentanasLibrosIVA, ComprasConSusColumnasYSumas) {
  const QString proveedor = Proveedor(1, QStringLiteral("DISTRIBUIDORA SUR"));
  SucursalLibro(1, QStringLiteral("Central"));
  const QString iva = Impuesto(1, QStringLiteral("IVA 21"), 1);
  const QString municipal = Impuesto(2, QStringLiteral("PERCEP. MUNIC."), 6);
  TCompraLibro c;
  c.IdProveedor = proveedor;
  const QString compra = Compra(c);
  ImpuestoCompra(compra, iva, 210);
  ImpuestoCompra(compra, municipal, 12.5);
  c.Numero = 2;
  c.Neto = 500;
  ImpuestoCompra(Compra(c), iva, 105);

  TfrmIVACompras v;
  EXPECT_EQ(v.windowTitle(), QStringLiteral("IVA Compras"));
  EXPECT_EQ(v.Header->Texto(), QStringLiteral("IVA COMPRAS"));
  EXPECT_EQ(Titulos(*v.dbgVentas),
            (QStringList{"Fecha", "Tipo", "PV", "Numero", "Sucursal", "Cliente", "CUIT", "Provincia", "Anulado",
                         "Condicion Venta", "Total Neto", "Total Descuento", "IVA", "IIBB", "Interno", "Otros",
                         "Otros Munic.", "Otros Prov.", "Total"}));
  TGrillaConPie& g = *v.dbgVentas;
  EXPECT_EQ(g.TextoPie(QStringLiteral("Fecha")), QStringLiteral("2"));
  EXPECT_NEAR(g.SumaPie(QStringLiteral("Neto")), 1500, 1e-9);
  EXPECT_NEAR(g.SumaPie(QStringLiteral("IVA")), 315, 1e-9);
  EXPECT_EQ(g.TextoPie(QStringLiteral("OTROSMUNICIPAL")), Importe(12.5));
  EXPECT_TRUE(g.PieEnNegrita(QStringLiteral("OTROSMUNICIPAL")));
  EXPECT_EQ(v.sqlqyCompras.RecordCount(), 2);

  // The export writes every column of the book, and the chooser starts where it likes even with
  // a drive mounted.
  MontarPendrive();
  respuesta = salida + QStringLiteral("compras.xls");
  v.bbtnExportarClick();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_TRUE(pedidos[0].CarpetaInicial.isEmpty());
  const auto filas = LeerPlanilla(respuesta);
  ASSERT_EQ(filas.size(), 3u);
  QStringList campos;
  for (int i = 0; i < v.sqlqyCompras.FieldCount(); ++i) campos << v.sqlqyCompras.DefCampo(i).Nombre;
  EXPECT_EQ(filas[0], campos);
  EXPECT_EQ(filas[0].size(), 33);
  const int iva_ = int(campos.indexOf(QStringLiteral("IVA")));
  EXPECT_EQ(filas[1].value(iva_), QStringLiteral("210"));
  EXPECT_EQ(filas[1].value(int(campos.indexOf(QStringLiteral("Sucursal")))), QStringLiteral("Central"));
}

TEST_F(VentanasLibrosIVA, ExportaLasColumnasDeVentasEnLosTresFormatos) {
  TfrmIVAVentas v;
  for (const char* extension : {"xls", "xlsx", "ods"}) {
    SCOPED_TRACE(extension);
    pedidos.clear();
    respuesta = salida + QStringLiteral("ventas.") + QLatin1String(extension);
    QTest::mouseClick(v.bbtnExportar1, Qt::LeftButton);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].Modo, TModoElegirArchivo::Guardar);
    EXPECT_EQ(pedidos[0].ExtensionPorDefecto, QStringLiteral("xls"));
    EXPECT_EQ(pedidos[0].Filtros, FiltrosPlanilla());
    EXPECT_TRUE(pedidos[0].CarpetaInicial.isEmpty());
    const auto filas = LeerPlanilla(respuesta);
    ASSERT_EQ(filas.size(), 4u);
    EXPECT_EQ(filas[0], CamposExportacionIVAVentas());
    EXPECT_EQ(filas[1], (QStringList{"10/03/2026 09:15:00", "FCA", "3", "7", "ACME SA", "20-12345678-6", "Buenos Aires", "T",
                                     "CDO", "200", "0", "0", "21", "0", "0", "10", "231"}));
    EXPECT_EQ(filas[3].value(0), QStringLiteral("10/03/2026 18:30:00"));
    EXPECT_EQ(filas[3].value(9), QStringLiteral("-50"));
    EXPECT_EQ(filas[3].value(13), QStringLiteral("-10.5"));
  }
  EXPECT_TRUE(mensajes.empty());

  // A name without extension gets ".xls"; a mounted drive is where the chooser starts.
  const QString usb = MontarPendrive();
  pedidos.clear();
  respuesta = salida + QStringLiteral("sin_extension");
  v.bbtnExportarClick();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(QDir(pedidos[0].CarpetaInicial).absolutePath(), QDir(usb).absolutePath());
  EXPECT_EQ(LeerPlanillaXls(respuesta + QStringLiteral(".xls")).size(), 4u);

  // A cancelled chooser writes nothing; a file that cannot be written says so.
  respuesta.clear();
  const auto antes = QDir(salida).entryList(QDir::Files);
  v.bbtnExportarClick();
  EXPECT_EQ(QDir(salida).entryList(QDir::Files), antes);
  respuesta = salida + QStringLiteral("no/existe/ventas.xls");
  v.bbtnExportarClick();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Tipo, TTipoMensaje::Error);
  EXPECT_FALSE(QFileInfo::exists(respuesta));
}

TEST_F(VentanasLibrosIVA, UnaListaVaciaNoExportaNadaYUnaCargaFallidaLoDice) {
  TfrmIVAVentas v;
  v.deVentasDesde->setDate(QDate(2026, 2, 1));
  v.deVentasHasta->setDate(QDate(2026, 2, 1));
  v.btnMostrarVentasClick();
  EXPECT_EQ(v.dbgVentas->FilasMostradas(), 0);
  EXPECT_EQ(v.dbgVentas->TextoPie(QStringLiteral("Fecha")), QStringLiteral("0"));
  respuesta = salida + QStringLiteral("vacio.xls");
  v.bbtnExportarClick();
  EXPECT_TRUE(pedidos.empty());
  EXPECT_FALSE(QFileInfo::exists(respuesta));

  // The rows of the last load stay when the next one fails.
  v.deVentasDesde->setDate(QDate(2026, 3, 10));
  v.deVentasHasta->setDate(QDate(2026, 3, 10));
  v.btnMostrarVentasClick();
  ASSERT_EQ(v.dbgVentas->FilasMostradas(), 3);
  Ejecutar(QStringLiteral("DROP TABLE VentasItems"));
  v.btnMostrarVentasClick();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("IVA Ventas"));
  EXPECT_EQ(v.dbgVentas->FilasMostradas(), 3);
}

TEST_F(VentanasLibrosIVA, LasFabricasCreanLasDosVentanas) {
  InstalarVentanasFE();
  for (const char* nombre : {"TfrmIVAVentas", "TfrmIVACompras"}) {
    SCOPED_TRACE(nombre);
    EXPECT_TRUE(HayFabricaVentana(QLatin1String(nombre)));
    std::unique_ptr<QWidget> w(CrearVentana(QLatin1String(nombre)));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(QLatin1String(w->metaObject()->className()), QLatin1String(nombre));
  }
  InstalarFabricaVentana(QStringLiteral("TfrmIVAVentas"), {});
  InstalarFabricaVentana(QStringLiteral("TfrmIVACompras"), {});
}

}  // namespace
