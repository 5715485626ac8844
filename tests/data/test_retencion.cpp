// Retention and clean-up of old rows, table orders, single documents and caches, on a real
// encrypted database in a private data folder, at a fixed date.
#include "tests/support/entorno.h"

#include "data/globales_retencion.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

class Retencion : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    // 10 March 2025 (not a leap year), midday local time: the same date in UTC in both zones.
    reloj = std::make_unique<TRelojFijo>(QDateTime(QDate(2025, 3, 10), QTime(12, 0)));
    AbrirBaseGlobal();
  }
  void TearDown() override {
    reloj.reset();
    InstalarGanchosRetencion({});
    InstalarLectorAjustesRetencion({});
    EntornoDatos::TearDown();
  }
  void CrearTabla(const QString& tabla) {
    Ejecutar(QStringLiteral("CREATE TABLE %1 (id TEXT, idTipoDoc TEXT, InsertedOn TEXT, UpdatedOn TEXT, DeletedOn TEXT)").arg(tabla));
  }
  // The ids left in a table, in order, with a "*" after those marked deleted and a "^" after
  // those waiting for upload.
  static QString Estado(const QString& tabla) {
    TQuerySQL q;
    EXPECT_TRUE(CargarQueryDesdeFS(QStringLiteral("SELECT id, DeletedOn, UpdatedOn FROM %1 ORDER BY id").arg(tabla), q));
    QStringList r;
    for (int i = 0; i < q.RecordCount(); ++i)
      r << q.ValorEnFila(i, 0).toString() + (q.ValorEnFila(i, 1).isNull() ? "" : "*") +
               (q.ValorEnFila(i, 2).isNull() ? "^" : "");
    return r.join(' ');
  }
  std::unique_ptr<TRelojFijo> reloj;
};

}  // namespace

TEST_F(Retencion, LimpiarDatosViejosGuardaElMesEnCursoYLoNoSubido) {
  for (const char* t : {"Registro", "Ventas", "StockEnFecha"}) CrearTabla(t);
  Ejecutar("INSERT INTO Registro VALUES ('r', NULL, '2025-03-10T10:00:00.000Z', NULL, NULL)");
  Ejecutar("INSERT INTO StockEnFecha VALUES ('s', NULL, '2025-03-10T10:00:00.000Z', NULL, NULL)");
  struct Caso {
    int dias;
    QString quedan;
  };
  // Effective age 37 for 5 days (limit 1 Feb: a row of that day is kept), 60 for 60 (limit
  // 9 January). Rows never sent to the cloud stay however old.
  for (const Caso& c : {Caso{5, "^ c d"}, Caso{60, "^ b c d"}}) {
    SCOPED_TRACE(c.dias);
    Ejecutar("DELETE FROM Ventas");
    Ejecutar("INSERT INTO Ventas VALUES ('a', 'FCB', '2025-01-05T10:00:00.000Z', '2025-01-06T00:00:00.000Z', NULL),"
             " ('b', 'FCB', '2025-01-31T10:00:00.000Z', '2025-02-01T00:00:00.000Z', NULL),"
             " ('c', 'FCB', '2025-02-01T10:00:00.000Z', '2025-02-02T00:00:00.000Z', NULL),"
             " ('d', 'FCB', '2025-03-09T10:00:00.000Z', '2025-03-09T11:00:00.000Z', NULL),"
             " ('', 'FCB', '2020-01-01T10:00:00.000Z', NULL, NULL)");
    CapturarLog();
    ASSERT_TRUE(globales::LimpiarDatosViejos(c.dias));
    EXPECT_EQ(Estado("Ventas"), c.quedan);
    EXPECT_EQ(Estado("Registro"), "");
    EXPECT_EQ(Estado("StockEnFecha"), "");
    // Tables this database lacks are reported one by one and the clean-up goes on.
    EXPECT_TRUE(m_canal[0]->Contiene("No se pudo limpiar tabla: Cajas"));
    EXPECT_TRUE(m_canal[0]->Contiene("No se pudo limpiar tabla: Compras"));
    EXPECT_TRUE(m_canal[0]->Contiene("admin@prueba: LimpiarDatosViejos -1"));
  }
}

TEST_F(Retencion, EdadCeroMarcaYPurgaLoBorradoHaceMasDe30Dias) {
  CrearTabla("MovCaja");
  Ejecutar("INSERT INTO MovCaja VALUES"
           " ('viejo-ya-borrado', NULL, '2025-01-01T10:00:00.000Z', '2025-01-02T00:00:00.000Z', '2025-01-15T00:00:00.000Z'),"
           " ('viejo', NULL, '2025-02-20T10:00:00.000Z', '2025-02-21T00:00:00.000Z', NULL),"
           " ('hoy-borrado-en-enero', NULL, '2025-03-10T09:00:00.000Z', '2025-03-10T09:00:00.000Z', '2025-01-20T00:00:00.000Z'),"
           " ('hoy-borrado-reciente', NULL, '2025-03-10T09:00:00.000Z', '2025-03-10T09:00:00.000Z', '2025-03-01T00:00:00.000Z'),"
           " ('hoy', NULL, '2025-03-10T09:00:00.000Z', '2025-03-10T09:00:00.000Z', NULL)");
  ASSERT_TRUE(LimpiarTablaPorAntiguedad("MovCaja", 0));
  // Rows inserted before today are marked now and wait for upload; today's row deleted in
  // January is purged, the others stay.
  EXPECT_EQ(Estado("MovCaja"), "hoy hoy-borrado-reciente* viejo*^ viejo-ya-borrado*^");
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT DeletedOn FROM MovCaja WHERE id='viejo'").toString(),
            FechaAISOUTC(AhoraFH()));
}

TEST_F(Retencion, DocumentosNoFiscalesYVentasCAEA) {
  CrearTabla("Ventas");
  Ejecutar("INSERT INTO Ventas VALUES ('1', 'FCB', '2025-01-01T10:00:00.000Z', 'x', NULL),"
           " ('2', 'PSP', '2025-01-01T10:00:00.000Z', 'x', NULL), ('3', 'NCP', '2025-01-01T10:00:00.000Z', 'x', NULL),"
           " ('4', 'PSP', '2025-03-10T10:00:00.000Z', 'x', NULL)");
  ASSERT_TRUE(LimpiarDocumentosNoFiscales("Ventas", 30));
  EXPECT_EQ(Estado("Ventas"), "1 2*^ 3*^ 4");

  Ejecutar("DROP TABLE Ventas");
  Ejecutar("CREATE TABLE Ventas (id TEXT, fDocumento TEXT, idPVCAEA INTEGER, fCAEAInformado TEXT, UpdatedOn TEXT, DeletedOn TEXT)");
  Ejecutar("CREATE TABLE VentasItems (id TEXT, idVenta TEXT, UpdatedOn TEXT, DeletedOn TEXT)");
  Ejecutar("CREATE TABLE VentasStock (id TEXT, idVenta TEXT, UpdatedOn TEXT, DeletedOn TEXT)");
  Ejecutar("INSERT INTO Ventas VALUES ('a', '2025-03-01T10:00:00.000Z', 5, NULL, 'x', NULL),"
           " ('b', '2025-03-01T10:00:00.000Z', 5, '2025-03-02', 'x', NULL),"
           " ('c', '2025-03-01T10:00:00.000Z', 0, NULL, 'x', NULL), ('d', '2025-03-09T10:00:00.000Z', 5, NULL, 'x', NULL)");
  Ejecutar("INSERT INTO VentasItems VALUES ('a', 'a', 'x', NULL), ('b', 'b', 'x', NULL), ('d', 'd', 'x', NULL)");
  Ejecutar("INSERT INTO VentasStock VALUES ('a', 'a', 'x', NULL), ('c', 'c', 'x', NULL)");
  ASSERT_TRUE(EliminarVentasCAEASinInformar(TFechaHora::Desde(2025, 3, 5)));
  EXPECT_EQ(Estado("Ventas"), "a*^ b c d");
  EXPECT_EQ(Estado("VentasItems"), "a*^ b d");
  EXPECT_EQ(Estado("VentasStock"), "a*^ c");

  ASSERT_TRUE(MarcarParaResincronizar("VentasItems' --", TFechaHora::Desde(2025, 1, 1), AhoraFH()) == false);
}

TEST_F(Retencion, PedidosViejosYDocumentosSueltos) {
  for (const char* t : {"Pedidos", "PedidosItems", "PedidosStock"}) CrearTabla(t);
  for (const char* t : {"Pedidos", "PedidosItems", "PedidosStock"})
    Ejecutar(QStringLiteral("INSERT INTO %1 VALUES ('viejo', NULL, '2025-03-01T10:00:00.000Z', NULL, NULL),"
                            " ('nuevo', NULL, '2025-03-09T10:00:00.000Z', NULL, NULL)").arg(t));
  int repintes = 0;
  InstalarGanchosRetencion({[&] { ++repintes; }, [&] { ++repintes; }});
  InstalarLectorAjustesRetencion([] {
    TAjustesRetencion a;
    a.DiasPedidosALimpiar = 7;
    return a;
  });
  ASSERT_TRUE(EliminarPedidosViejosSegunConfiguracion());
  for (const char* t : {"Pedidos", "PedidosItems", "PedidosStock"}) EXPECT_EQ(Estado(t), "nuevo^") << t;
  QString reporte;
  EliminarPedidosViejos(0, reporte);
  EXPECT_EQ(reporte, "Se han eliminado todos los pedidos/mesas.\r\n");
  for (const char* t : {"Pedidos", "PedidosItems", "PedidosStock"}) EXPECT_EQ(Estado(t), "") << t;
  EXPECT_EQ(repintes, 4);

  // A sale removed with its rows; an id with a quote touches nothing else.
  Ejecutar("CREATE TABLE Ventas (id TEXT, idNumDoc INTEGER)");
  Ejecutar("CREATE TABLE VentasItems (idVenta TEXT, idNumDoc INTEGER)");
  Ejecutar("CREATE TABLE VentasStock (idVenta TEXT)");
  Ejecutar("CREATE TABLE MovCaja (idVenta TEXT, idCompra TEXT)");
  Ejecutar("INSERT INTO Ventas VALUES ('v1', 0), ('v2', 0)");
  Ejecutar("INSERT INTO VentasItems VALUES ('v1', 0), ('v2', 0)");
  Ejecutar("INSERT INTO VentasStock VALUES ('v1'), ('v2')");
  Ejecutar("INSERT INTO MovCaja VALUES ('v1', NULL), ('v2', NULL)");
  EXPECT_TRUE(EliminarVentaLocal("x' OR '1'='1"));
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT count(*) FROM Ventas").toInt(), 2);
  EXPECT_TRUE(EliminarVentaLocal("v1"));
  for (const char* t : {"Ventas", "VentasItems", "VentasStock", "MovCaja"})
    EXPECT_EQ(ObtenerValorQueryDesdeFS(QStringLiteral("SELECT count(*) FROM %1").arg(t)).toInt(), 1) << t;
  EXPECT_TRUE(ActualizarNumeroDocumentoVenta("v2", 1234567));
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT idNumDoc FROM VentasItems WHERE idVenta='v2'").toLongLong(), 1234567);

  Ejecutar("CREATE TABLE TiposCondVenta (sCondVenta TEXT, bContado TEXT)");
  Ejecutar("INSERT INTO TiposCondVenta VALUES ('CO', 'T'), ('CC', 'F')");
  EXPECT_TRUE(EsCondVentaContado("CO"));
  EXPECT_FALSE(EsCondVentaContado("CC"));
  EXPECT_FALSE(EsCondVentaContado("XX"));
}

TEST_F(Retencion, CachesDeImagenesYDelNavegador) {
  const QString imagenes = CarpetaCacheImagenes();
  const QString navegador = CarpetaCacheNavegador();
  EXPECT_TRUE(imagenes.endsWith("/cache_prueba/"));
  EXPECT_TRUE(navegador.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
  QDir().mkpath(imagenes);
  QDir().mkpath(navegador + "sub");
  auto escribir = [](const QString& ruta) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  };
  escribir(navegador + "sub/a.bin");
  escribir(imagenes + "otro.txt");

  // Nothing to delete: the browser cache is left alone.
  EXPECT_EQ(BorrarCacheImagenes(), "No hay nada que eliminar.");
  EXPECT_TRUE(QFile::exists(navegador + "sub/a.bin"));

  for (const char* n : {"a.png", "b.PNG", "c.ico"}) escribir(imagenes + n);
  EXPECT_EQ(BorrarCacheImagenes(), "Se han eliminado 3 imágenes de la cache.\r\nSe ha eliminado la cache del navegador.\r\n");
  EXPECT_TRUE(QDir(navegador).exists());
  EXPECT_TRUE(QDir(navegador).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
  EXPECT_TRUE(QFile::exists(imagenes + "otro.txt"));

  EXPECT_EQ(BorrarDatosNavegador(),
            "Se ha eliminado la cache del dominio prueba.\r\nSe han borrado los datos del navegador.\r\n");
  EXPECT_TRUE(QDir(imagenes).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
  EXPECT_TRUE(QDir(CarpetaDatosNavegador()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
  QDir(imagenes).removeRecursively();
  QDir(CarpetaDatosNavegador()).removeRecursively();
  EXPECT_EQ(BorrarDatosNavegador(), "");
}
