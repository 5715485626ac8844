// The reprint of a stored sale on the fiscal printer, pressed from the main window's sales menu on
// the demo account whose point of sale prints on a fiscal printer: the window's driver is set up
// from the settings, started, and asked to reprint on the stand-in printer's pseudo-terminal. A
// second-generation Epson receives the reprint of the sale's document; a first-generation one
// cannot reprint, receives nothing more than the start-up, and the operator reads why.
#include "tests/support/main_fiscal_prueba.h"

#include "app/umain.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_memoria.h"
#include "data/globales_utilidades.h"
#include "fiscal/LazCF.h"
#include "fiscal/ui/uvisorfiscal.h"
#include "printing/uventasimprimir.h"
#include "settings/uimpresoras.h"
#include "settings/variables_configuracion.h"
#include "tools/impresora-fiscal-local/simulador.h"

#include <QAction>

namespace {

class MainReimprimirFiscal : public EntornoMainFiscal {
protected:
  // An invoice stored for the demo's point of sale, the sales list's row loaded from it.
  void VentaEnLaLista(const QString& Tipo, qint64 Numero) {
    // The sales list shows a sale with its customer.
    ASSERT_GT(ventana->Tablas.Clientes.RecordCount(), 0);
    ventana->Tablas.Clientes.First();
    const QString idCliente = ventana->Tablas.Clientes.FieldByName(QStringLiteral("id")).AsString();
    const QString id = CrearGUID();
    QString error;
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("Ventas"),
                              QStringLiteral("INSERT INTO Ventas (id, idempresa, idpv, fcarga, fdocumento, idtipodoc, idnumdoc, "
                                             "scondventa, rtotneto, rtotbruto, iaplicstock, banulado, soperadorcreacion, idcliente) "
                                             "VALUES (%1, %2, %3, '2025-03-13T21:45:30.000Z', '2025-03-13T21:45:30.000Z', "
                                             "%4, %5, 'CDO', 206.6116, 250, -1, 'F', 'cajero', %6)")
                                  .arg(QuotedStr(id), QuotedStr(idEmpresa), QString::number(idPV), QuotedStr(Tipo),
                                       QString::number(Numero), QuotedStr(idCliente)),
                              error))
        << error.toStdString();
    CargarVentaEnLaLista(id);
  }
  void Reimprimir() {
    QAction* reimprimir = ventana->Accion(QStringLiteral("actVentasReimprimirTicket"));
    ASSERT_NE(reimprimir, nullptr);
    reimprimir->trigger();
  }
};

TEST_F(MainReimprimirFiscal, SegundaGeneracionReimprimeElComprobante) {
  PonerSimuladorConfigurado(simulador, TMarcaSimulada::Epson2G, QStringLiteral("EPSON 2DA GEN SERIAL"));
  // The driver has not been set up by any charge: the reprint does it.
  ASSERT_NE(DriverImpresoraFiscal()->Marca(), TLazCFMarca::cfMarcaEpson2daGen);
  VentaEnLaLista(QStringLiteral("FCB"), 1234);
  Reimprimir();
  EXPECT_EQ(DriverImpresoraFiscal()->Marca(), TLazCFMarca::cfMarcaEpson2daGen);
  const std::vector<TEntradaDiario> diario = simulador->Diario();
  // The start-up's queries, then the three reprint commands.
  ASSERT_GE(diario.size(), 4u);
  EXPECT_EQ(diario[0].Nombre, QStringLiteral("estado"));
  std::vector<TEntradaDiario> reimpresion;
  for (const TEntradaDiario& e : diario)
    if (e.Comando.startsWith('\x08') && e.Comando.size() == 2 && uchar(e.Comando[1]) >= 0xF0) reimpresion.push_back(e);
  ASSERT_EQ(reimpresion.size(), 3u);
  EXPECT_EQ(reimpresion[0].Comando, QByteArray("\x08\xF0", 2));
  EXPECT_EQ(reimpresion[0].Campos, (QList<QByteArray>{QByteArray("\x00\x01", 2), "082", "1234"}));
  EXPECT_EQ(reimpresion[1].Comando, QByteArray("\x08\xF4", 2));
  EXPECT_EQ(reimpresion[1].Campos, QList<QByteArray>{QByteArray("\x00\x00", 2)});
  EXPECT_EQ(reimpresion[2].Comando, QByteArray("\x08\xF5", 2));
  EXPECT_EQ(reimpresion[2].Campos, QList<QByteArray>{QByteArray("\x00\x00", 2)});
  EXPECT_EQ(diario.back().Comando, QByteArray("\x08\xF5", 2));
  // The reprint was sent: the operator is not told it failed.
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
}

TEST_F(MainReimprimirFiscal, PrimeraGeneracionAvisaQueNoPuede) {
  PonerSimuladorConfigurado(simulador, TMarcaSimulada::Epson, QStringLiteral("EPSON SERIAL"));
  VentaEnLaLista(QStringLiteral("FCB"), 1234);
  Reimprimir();
  // Only the start-up's status queries reached the printer.
  const std::vector<TEntradaDiario> diario = simulador->Diario();
  ASSERT_FALSE(diario.empty());
  for (const TEntradaDiario& e : diario) EXPECT_EQ(e.Comando, QByteArray("*")) << e.Nombre.toStdString();
  // The printer's reason, once, and not the generic failure after it.
  ASSERT_EQ(mensajes.size(), 1u) << Textos().toStdString();
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("No se puede re imprimir comprobantes en este modelo de impresora fiscal."));
}

// A printer that does not start: the generic failure under the reprint's title.
TEST_F(MainReimprimirFiscal, SinImpresoraQueArranqueElMensajeGenerico) {
  PonerSimuladorConfigurado(simulador, TMarcaSimulada::Epson2G, QStringLiteral("EPSON 2DA GEN SERIAL"));
  PuertoSerial = QStringLiteral("/dev/no-existe-mostrova");
  VentaEnLaLista(QStringLiteral("FCB"), 1234);
  Reimprimir();
  EXPECT_TRUE(simulador->Diario().empty());
  ASSERT_EQ(mensajes.size(), 1u) << Textos().toStdString();
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("ReImprirmir Comprobante"));
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("No se pudo procesar el comando."));
}

}  // namespace
