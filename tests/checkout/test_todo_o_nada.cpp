// A sale is stored whole or not at all: every write of its save failing in turn, and a process
// killed while it saves sales.
#include "tests/support/cobro_prueba.h"

#include "data/globales_caja.h"
#include "platform/sqlbd_pruebas.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QThread>
#include <array>
#include <csignal>
#include <cstdio>
#include <random>

namespace {

// The sale of both tests: two recipe units (two component rows), a line with one option, paid 50
// by card and 60 in cash with 10 of change. Its save writes 15 statements.
class TodoONada : public EntornoCobro {
protected:
  void SetUp() override {
    EntornoCobro::SetUp();
    if (HasFatalFailure()) return;
    AgregarRenglon(QStringLiteral("1000"), Currency(2));
    TRengVentas* pizza = AgregarRenglon(QStringLiteral("600"));
    AgregarOpcional(pizza->Opcionales, QStringLiteral("100"), 1);
    AgregarPago(MedioPago::Tarjeta, 50, QStringLiteral("VISA"), QStringLiteral("VISA"));
    AgregarPago(MedioPago::Efectivo, 50).TotalBilletes = 60;
    // The box is open beforehand, so the save itself only writes the sale.
    (void)ObtenerIdCajaAbierta();
  }
  void TearDown() override {
    PruebasSQL::DesarmarFalloEscritura();
    EntornoCobro::TearDown();
  }
  std::unique_ptr<TCobrarVenta> MotorDeLaVenta() {
    auto m = NuevoMotor();
    m->Total = Currency(100);
    m->TotalTarjeta = Currency(50);
    m->TotalEfectivoEntregado = Currency(60);
    m->Vuelto = Currency(10);
    return m;
  }
  // Rows of the sale in each of its four tables.
  std::array<int, 4> FilasDe(const QString& IdVenta) {
    const QString donde = QStringLiteral("idventa = ") + QuotedStr(IdVenta);
    return {Contar(QStringLiteral("Ventas"), QStringLiteral("id = ") + QuotedStr(IdVenta)),
            Contar(QStringLiteral("Ventasitems"), donde), Contar(QStringLiteral("Ventasstock"), donde),
            Contar(QStringLiteral("Movcaja"), donde)};
  }
  static constexpr std::array<int, 4> kEntera = {1, 2, 3, 2};
  static constexpr std::array<int, 4> kAusente = {0, 0, 0, 0};
  const QStringList kProductos = {QStringLiteral("1000"), QStringLiteral("1001"), QStringLiteral("1002"),
                                  QStringLiteral("600"), QStringLiteral("100")};
};

TEST_F(TodoONada, CadaEscrituraQueFallaDejaLaVentaAusenteYNombraSuFila) {
  // What each of the 15 statements stores, in the order they run: the last two number the sale
  // and its items.
  const char* const kFila[] = {"Venta",     "VentaItem", "stock",      "VentaStock", "stock",   "VentaStock", "stock",
                               "VentaItem", "stock",     "VentaStock", "stock",      "MovCaja", "MovCaja",  "Venta",
                               "Venta"};
  QMap<QString, double> archivo, memoria;
  for (const QString& p : kProductos) {
    archivo[p] = StockEnArchivo(p);
    memoria[p] = StockEnMemoria(p);
  }
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    ASSERT_LE(n, 16) << "the save never ended";
    auto m = MotorDeLaVenta();
    Log().Limpiar();
    PruebasSQL::ArmarFalloEscritura(n);
    QString error;
    try {
      Guardar(*m);
    } catch (const std::exception& e) {
      error = MensajeDe(e);
    }
    PruebasSQL::DesarmarFalloEscritura();
    if (error.isEmpty()) {
      EXPECT_EQ(n, 16);
      EXPECT_EQ(FilasDe(m->IdVenta), kEntera);
      EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1001")), archivo[QStringLiteral("1001")] - 1);
      EXPECT_DOUBLE_EQ(StockEnMemoria(QStringLiteral("100")), memoria[QStringLiteral("100")] - 1);
      break;
    }
    EXPECT_EQ(FilasDe(m->IdVenta), kAusente);
    EXPECT_FALSE(m->HayComprobantePendiente());
    for (const QString& p : kProductos) {
      EXPECT_DOUBLE_EQ(StockEnArchivo(p), archivo[p]) << p.toStdString();
      EXPECT_DOUBLE_EQ(StockEnMemoria(p), memoria[p]) << p.toStdString();
    }
    const QString fila = QString::fromLatin1(kFila[n - 1]);
    EXPECT_TRUE(error.contains(QLatin1String(PruebasSQL::kFalloEscrituraProvocado))) << error.toStdString();
    if (fila == QLatin1String("stock")) {
      EXPECT_TRUE(error.startsWith(QStringLiteral("Error al Ejecutar Query: UPDATE Productos SET rStock")))
          << error.toStdString();
    } else {
      EXPECT_TRUE(error.startsWith(QStringLiteral("No se puede Agregar ") + fila + QStringLiteral(": ")))
          << error.toStdString();
    }
    if (fila == QLatin1String("MovCaja")) {
      EXPECT_TRUE(Log().Contiene(QStringLiteral("Error al GuardarMovimientoDeCajaMain ") +
                                 (n == 12 ? QStringLiteral("tarjeta") : QStringLiteral("efectivo")) +
                                 QStringLiteral(": No se puede Agregar MovCaja: ")));
    }
  }
  // Only the sale that was stored is in the file.
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 1);
  EXPECT_EQ(Contar(QStringLiteral("Ventasstock")), 3);
}

TEST_F(TodoONada, UnDocumentoSeConfirmaUnaSolaVezYSinComenzarNoHayNadaQueGuardar) {
  auto m = MotorDeLaVenta();
  EXPECT_THROW(m->GuardarVentasItemsMain(), Excepcion);
  EXPECT_THROW(m->ConfirmarGuardado(), Excepcion);
  Guardar(*m);
  EXPECT_THROW(m->ConfirmarGuardado(), Excepcion);
  EXPECT_EQ(FilasDe(m->IdVenta), kEntera);
}

TEST_F(TodoONada, UnCambioGuardaSusDosDocumentosEnDosTransacciones) {
  auto venta = MotorDeLaVenta();
  Guardar(*venta);
  // The credit note is a document of its own: its failure leaves the sale document stored.
  auto nota = MotorDeLaVenta();
  nota->TipoOperacion = 1;
  PruebasSQL::ArmarFalloEscritura(3);
  EXPECT_THROW(Guardar(*nota, false), Excepcion);
  PruebasSQL::DesarmarFalloEscritura();
  EXPECT_NE(venta->IdVenta, nota->IdVenta);
  EXPECT_EQ(FilasDe(venta->IdVenta), kEntera);
  EXPECT_EQ(FilasDe(nota->IdVenta), kAusente);
  Guardar(*nota, false);
  EXPECT_EQ(FilasDe(nota->IdVenta), kEntera);
  EXPECT_EQ(nota->TipoComprobante, QStringLiteral("NCB"));
}

TEST_F(TodoONada, UnMotorQueSeLiberaSinConfirmarNoGuardaNada) {
  QString id;
  {
    auto m = MotorDeLaVenta();
    id = m->IdVenta;
    m->InicializarComprobante();
    m->GuardarVentasMain();
    m->GuardarVentasItemsMain();
    EXPECT_TRUE(m->HayComprobantePendiente());
  }
  EXPECT_EQ(FilasDe(id), kAusente);
  EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1000")), 50);
}

// The child of the next test: saves the fixture's sale again and again into the database the
// parent names, telling it after each commit, until it is killed.
TEST_F(TodoONada, DISABLED_GuardaVentasSinParar) {
  const QString archivo = qEnvironmentVariable("MOSTROVA_COBRO_BD");
  ASSERT_FALSE(archivo.isEmpty());
  std::printf("carpeta %s\n", Carpeta().toLocal8Bit().constData());
  ASSERT_NO_FATAL_FAILURE(CambiarABase(archivo, qEnvironmentVariable("MOSTROVA_COBRO_CLAVE")));
  for (int n = 1;; ++n) {
    auto m = MotorDeLaVenta();
    Guardar(*m);
    std::printf("guardada %d\n", n);
    std::fflush(stdout);
  }
}

TEST_F(TodoONada, UnProcesoMatadoMientrasGuardaDejaSoloVentasEnteras) {
  const QString archivo = DataModule().ArchivoBaseDatos;
  const QString clave = ClaveBaseDatos();
  // The kill moments come from a seed printed here; MOSTROVA_SEMILLA gives a failed run's seed back.
  bool dada = false;
  const unsigned semilla = qEnvironmentVariable("MOSTROVA_SEMILLA").toUInt(&dada);
  const unsigned usada = dada ? semilla : std::random_device{}();
  std::printf("semilla de los momentos de la muerte: %u (MOSTROVA_SEMILLA=%u la repite)\n", usada, usada);
  std::fflush(stdout);
  SCOPED_TRACE(testing::Message() << "MOSTROVA_SEMILLA=" << usada);
  std::mt19937 azar(usada);
  for (int vez = 1; vez <= 4; ++vez) {
    SCOPED_TRACE(vez);
    LiberarConexionGlobal();
    QProcess hijo;
    QProcessEnvironment entorno = EntornoHijoDePrueba();
    entorno.insert(QStringLiteral("MOSTROVA_COBRO_BD"), archivo);
    entorno.insert(QStringLiteral("MOSTROVA_COBRO_CLAVE"), clave);
    hijo.setProcessEnvironment(entorno);
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=TodoONada.DISABLED_GuardaVentasSinParar")});
    ASSERT_TRUE(hijo.waitForStarted(30000));
    QByteArray salida;
    while (!salida.contains("guardada") && hijo.waitForReadyRead(60000)) salida += hijo.readAllStandardOutput();
    ASSERT_TRUE(salida.contains("guardada")) << salida.toStdString() << hijo.readAllStandardError().toStdString();
    // Somewhere inside a save: a sale takes a few milliseconds.
    QThread::msleep(std::uniform_int_distribution<unsigned long>(1, 39)(azar));
    ::kill(pid_t(hijo.processId()), SIGKILL);
    ASSERT_TRUE(hijo.waitForFinished(30000));
    salida += hijo.readAllStandardOutput();
    const int carpeta = salida.indexOf("carpeta ");
    if (carpeta >= 0) {
      const QByteArray ruta = salida.mid(carpeta + 8, salida.indexOf('\n', carpeta) - carpeta - 8);
      if (ruta.startsWith(QDir::tempPath().toLocal8Bit())) QDir(QString::fromLocal8Bit(ruta)).removeRecursively();
    }

    ASSERT_NO_THROW(CrearConexionGlobal());
    const QList<QVariantMap> ventas = Filas(QStringLiteral("SELECT id FROM Ventas"));
    EXPECT_GE(ventas.size(), vez);
    for (const QVariantMap& v : ventas) EXPECT_EQ(FilasDe(v.value("id").toString()), kEntera);
    for (const char* tabla : {"Ventasitems", "Ventasstock", "Movcaja"})
      EXPECT_EQ(Contar(QString::fromLatin1(tabla), QStringLiteral("idventa NOT IN (SELECT id FROM Ventas)")), 0)
          << tabla;
    // The stock moved once per stored sale: 2 per sale of the recipe product.
    EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1000")), 50 - 2.0 * ventas.size());
  }
}

}  // namespace
