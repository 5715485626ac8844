// The closing ticket and the listings: their bytes, their layout at both paper widths, and the
// roads they take to a network printer, an installed printer and the fiscal printer.
#include "data/globales_impresion.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "printing/uescpos.h"
#include "printing/uspooler.h"
#include "printing/utcpprinter.h"
#include "settings/udatosempresa.h"
#include "settings/udefaults.h"
#include "settings/variables_configuracion.h"
#include "tests/support/cierre_prueba.h"
#include "tests/support/impresoras_prueba.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace {

class CierreImpresion : public EntornoCierre {
protected:
  void SetUp() override {
    EntornoCierre::SetUp();
    if (HasFatalFailure()) return;
    FechaHoraLogin = TFechaHora::Desde(2026, 3, 10, 8, 5, 0);
    UltimaSincronizacion = TFechaHora::Desde(2026, 3, 10, 11, 59, 30);
    ASSERT_NO_THROW(cierre->ActualizarTotales());
  }
  void TearDown() override {
    Impresoras.clear();
    FechaHoraLogin = TFechaHora();
    UltimaSincronizacion = TFechaHora();
    EntornoCierre::TearDown();
  }
  // The text lines of a job (command entries left out), without their CR LF.
  static QStringList Lineas(const TListaTrabajo& l) {
    QStringList t;
    for (const QByteArray& e : l)
      if (e.endsWith("\r\n") && !e.startsWith('\x1d')) t << QString::fromLatin1(e.chopped(2));
    return t;
  }
  static QString Empieza(const QStringList& l, const QString& inicio) {
    for (const QString& x : l)
      if (x.startsWith(inicio)) return x;
    return {};
  }
  QStringList ArchivosSpooler() { return QDir(CarpetaSpooler()).entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name); }
};

TEST_F(CierreImpresion, ElTicketA42Y32ColumnasComoLosDorados) {
  for (int papel : {0, 1}) {
    PapelImpresoraPOS = papel;
    const int W = papel == 0 ? 42 : 32;
    const TListaTrabajo l = cierre->ArmarCajaPorPOS();
    CompararConDorado(QStringLiteral("cierre_caja_%1").arg(W), l.join());
    const QStringList t = Lineas(l);
    // An amount line: the label column, a blank and nine characters of amount.
    const QString saldo = Empieza(t, QStringLiteral("SALDO INICIAL"));
    EXPECT_EQ(saldo.size(), W - 2) << W;
    EXPECT_TRUE(saldo.endsWith(QStringLiteral("  1000") + SeparadorDecimal() + QStringLiteral("00"))) << saldo.toStdString();
    EXPECT_EQ(l.first(), EscPos::Izquierda);
    EXPECT_EQ(l.last(), EscPos::Corte);
    EXPECT_TRUE(t.contains(QStringLiteral("PUNTO DE VENTA: 0003")));
    EXPECT_TRUE(t.contains(QStringLiteral("Cajero: cajero@prueba")));
    // The user-defined medium shown by its caption; the movements listed with their type.
    EXPECT_FALSE(Empieza(t, QStringLiteral(" VALE 22")).isEmpty());
    EXPECT_FALSE(Empieza(t, W == 42 ? QStringLiteral(" RETIRO A BANCO[Retiro]   -100") : QStringLiteral(" RETIRO A BANCO -100"))
                     .isEmpty());
  }
  // At 32 columns a long label is cut to 20.
  PapelImpresoraPOS = 1;
  EXPECT_FALSE(Empieza(Lineas(cierre->ArmarCajaPorPOS()), QStringLiteral(" Cobranzas (Efectivo ")).isEmpty());
  EXPECT_TRUE(Empieza(Lineas(cierre->ArmarCajaPorPOS()), QStringLiteral(" Cobranzas (Efectivo)")).isEmpty());
}

TEST_F(CierreImpresion, SinVerVentasNoHayEfectivoNiSaldoYElSobranteNoSeLista) {
  Movimiento(QStringLiteral("EFECTIVO"), 12, {}, {}, QStringLiteral("bbbbbbbb-0000-0000-0000-000000000004"),
             QStringLiteral("SOBRANTE DE CAJA EN CIERRE"));
  Movimiento(QStringLiteral("EFECTIVO"), -7, {}, {}, QStringLiteral("bbbbbbbb-0000-0000-0000-000000000003"),
             QStringLiteral("FALTANTE DE CAJA EN CIERRE"));
  NegarPermiso(QStringLiteral("actVerVentas"));
  ASSERT_NO_THROW(cierre->ActualizarTotales());
  const QStringList t = Lineas(cierre->ArmarCajaPorPOS());
  EXPECT_TRUE(Empieza(t, QStringLiteral(" Efectivo")).isEmpty());
  EXPECT_TRUE(Empieza(t, QStringLiteral(" Cobranzas")).isEmpty());
  EXPECT_TRUE(Empieza(t, QStringLiteral("SALDO DE CAJA")).isEmpty());
  EXPECT_TRUE(Empieza(t, QStringLiteral(" SOBRANTE DE CAJA EN CIERRE")).isEmpty());
  EXPECT_FALSE(Empieza(t, QStringLiteral(" FALTANTE DE CAJA EN CIER ")).isEmpty());
  // The recomputed total still counts every non-sale movement.
  EXPECT_DOUBLE_EQ(cierre->TotalMovCaja, 200 + 50 - 100 + 12 - 7);
}

TEST_F(CierreImpresion, UnRenglonDeInformeLargoSeCortaA20) {
  ASSERT_NO_THROW(cierre->MostrarInforme(5));
  const QStringList t = Lineas(cierre->ArmarInforme());
  EXPECT_TRUE(t.contains(QStringLiteral("[VENTAS ELIMINADAS]")));
  EXPECT_FALSE(Empieza(t, QStringLiteral("DEVOLUCIONES (NOTAS  ")).isEmpty());
}

TEST_F(CierreImpresion, UnaImpresoraDeRedRecibeUnTrabajoCierreDeCaja) {
  TImpresoraRedPrueba red;
  Impresoras = {red.Host()};
  Impresora = red.Host();
  UsarImpresoraPOS = true;
  cierre->TotalTipeado(QStringLiteral("1200"));
  Responder({TBoton::Si});
  ASSERT_EQ(cierre->Cerrar({}), TResultadoCierre::Cerrado);
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(5000));
  const QStringList archivos = ArchivosSpooler();
  ASSERT_EQ(archivos.size(), 1);
  QFile f(CarpetaSpooler() + archivos[0]);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QJsonObject trabajo = QJsonDocument::fromJson(f.readAll()).object();
  EXPECT_EQ(trabajo.value(QStringLiteral("content")).toString(), QStringLiteral("Cierre de Caja"));
  EXPECT_EQ(trabajo.value(QStringLiteral("host")).toString(), red.Host());
  // The stored total of movements is the ticket's: the adjustment of 55 included.
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT rtotmovcaja FROM Cajas WHERE id=") + QuotedStr(kIdCaja)).toDouble(),
                   200 + 50 - 100 + 55);
  EstablecerPausa([](int ms) { QThread::msleep(ulong(ms / 50)); });
  TSpooler spooler({}, [] { return qint64(1) << 40; });
  spooler.Pasada();
  RestablecerPausa();
  const QList<QByteArray> recibido = red.EsperarRecibidos(1);
  ASSERT_EQ(recibido.size(), 1);
  EXPECT_TRUE(recibido[0].contains("CIERRE DE CAJA"));
  EXPECT_TRUE(recibido[0].endsWith(EscPos::Corte));
}

TEST_F(CierreImpresion, LosListadosLleganALaImpresoraInstaladaConSusTitulos) {
  TImpresoraIPPPrueba ipp(QStringLiteral("TermicaCierre"));
  // The sample printer keeps a job once it has processed it: each is awaited in turn.
  ASSERT_NO_THROW(cierre->MostrarInforme(7));
  cierre->ImprimirInforme(ipp.Nombre());
  ASSERT_EQ(ipp.EsperarTrabajos(1).size(), 1);
  ASSERT_NO_THROW(cierre->MostrarDelivery());
  cierre->ImprimirDelivery(ipp.Nombre());
  ASSERT_EQ(ipp.EsperarTrabajos(2).size(), 2);
  ASSERT_NO_THROW(cierre->MostrarProductos(TCierreCaja::TConjuntoStock::Familia, {}, {}));
  cierre->ImprimirStockPorPOS(ipp.Nombre());
  const QStringList trabajos = ipp.EsperarTrabajos(3);
  ASSERT_EQ(trabajos.size(), 3);
  EXPECT_TRUE(trabajos[0].contains(QStringLiteral("informe_cierre_de_caja")));
  EXPECT_TRUE(trabajos[1].contains(QStringLiteral("delivery_cierre_de_caja")));
  EXPECT_TRUE(trabajos[2].contains(QStringLiteral("listado_de_stock")));
  EXPECT_TRUE(ipp.Contenido(trabajos[0]).contains("INFORME DEL CIERRE"));
  EXPECT_TRUE(ipp.Contenido(trabajos[0]).contains("[VENTAS POR MEDIO DE PAGO]"));
  // A name that is not an installed printer prints nothing.
  cierre->ImprimirInforme(QStringLiteral("NoInstalada"));
  EXPECT_EQ(ipp.Trabajos().size(), 3);
  // The closing ticket takes the raw CUPS road under its own title.
  cierre->ImprimirCajaPorPOS(ipp.Nombre());
  const QStringList todos = ipp.EsperarTrabajos(4);
  ASSERT_EQ(todos.size(), 4);
  EXPECT_TRUE(todos[3].contains(QStringLiteral("mostrova_-_documento")));
  EXPECT_FALSE(ImpresionEnCurso);
}

TEST_F(CierreImpresion, LaRutaFiscalYElTipoCeroDePuntoDeVenta) {
  TListaTrabajo fiscal;
  InstalarImprimirDocumentoGenericoHasar([&](const TListaTrabajo& l) { fiscal = l; });
  ProtocoloImpresora = QStringLiteral("HASAR 2DA GEN HTTP");
  cierre->ImprimirCajaPorPOS(QStringLiteral("Fiscal"));
  EXPECT_FALSE(fiscal.isEmpty());
  fiscal.clear();
  // Kind 0: nothing is built on any road.
  iTipo = 0;
  EXPECT_TRUE(cierre->ArmarCajaPorPOS().isEmpty());
  cierre->ImprimirCajaPorPOS(QStringLiteral("Fiscal"));
  EXPECT_TRUE(fiscal.isEmpty());
  TImpresoraRedPrueba red;
  Impresoras = {red.Host()};
  ProtocoloImpresora.clear();
  cierre->ImprimirCajaPorPOS(red.Host());
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(5000));
  EXPECT_TRUE(ArchivosSpooler().isEmpty());
  // Without an installed fiscal driver the fiscal road logs and prints nothing.
  InstalarImprimirDocumentoGenericoHasar({});
  ImprimirDocumentoGenericoHasar({QByteArray("x\r\n")});
  EXPECT_TRUE(Log().Contiene(QStringLiteral("segunda generacion no esta disponible")));
}

}  // namespace
