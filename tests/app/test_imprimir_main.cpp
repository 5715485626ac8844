// The main window's print commands over the demo account, reached as the window reaches them:
// every handler of the vocabulary installed with its caption, the print legend, the exchange
// tickets of a stored sale, the cash-movement reprint and the deferred start-up step.
#include "tests/support/main_demo_prueba.h"

#include "app/ucomandos.h"
#include "app/umain.h"
#include "app/umain_imprimir.h"
#include "app/uprincipal_cobro.h"
#include "kit/uventanas.h"
#include "httpapi/uventanaprincipalhttp.h"
#include "data/globales_utilidades.h"
#include "printing/utcpprinter.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>

namespace {

class MainImprimir : public EntornoMainDemo {
protected:
  void TearDown() override {
    InstalarGanchoNumeroYTexto({});
    InstalarGanchoTexto({});
    EntornoMainDemo::TearDown();
  }
};

}  // namespace

TEST_F(MainImprimir, CadaComandoTieneSuManejadorYSuTexto) {
  ASSERT_TRUE(ventana->Impresion);
  for (const char* a : {"actMainImprimirVenta", "actImprimirGuardarTicket", "actVentasReimprimirTicket",
                        "actMainImprimirPresupuesto", "actPresupuestoESCPOS", "actComprobanteEntrega", "actMainRemito",
                        "actPresupuesto80mm", "actMovStockImprimirRemito", "actReimprimirMovCaja", "actLeyendaImpresion",
                        "actReimprimirTiqueDeCambio"})
    EXPECT_TRUE(ventana->Comandos->Disponible(QString::fromLatin1(a))) << a;
  EXPECT_EQ(ventana->Accion(QStringLiteral("actVentasReimprimirTicket"))->text(), QStringLiteral("Reimprimir Ticket"));
  EXPECT_EQ(ventana->Accion(QStringLiteral("actReimprimirTiqueDeCambio"))->text(), QStringLiteral("Reimprimir Tique de Cambio"));
  EXPECT_EQ(ventana->Accion(QStringLiteral("actLeyendaImpresion"))->toolTip(),
            QStringLiteral("Establecer leyenda en la impresión del Ticket"));
  EXPECT_TRUE(ventana->PrincipalCobro->Reportes.CargarReporte80mm);
  // The previews without a sale selected: the loaders fail quietly, nothing is previewed.
  int previas = 0;
  ventana->Impresion->VistaPrevia = [&](TReporte&) { ++previas; };
  ventana->Impresion->actMainImprimirPresupuestoExecute();
  EXPECT_EQ(previas, 1);
  EXPECT_EQ(ventana->Impresion->Reportes.frPresupuesto.Fuente(QStringLiteral("frDPresupuestoItems")), nullptr);
}

TEST_F(MainImprimir, LaLeyendaDeImpresion) {
  std::optional<TRespuestaNumeroYTexto> respuesta;
  QString titulo;
  InstalarGanchoNumeroYTexto([&](const TSolicitudTexto& s) {
    titulo = s.Titulo;
    return respuesta;
  });
  // Cancelled with no legend: no message, the quantity stays "1".
  ventana->Impresion->actLeyendaImpresionExecute();
  EXPECT_EQ(titulo, QStringLiteral("Leyenda Impresión"));
  EXPECT_TRUE(mensajes.empty());
  EXPECT_EQ(ventana->Venta->CantidadLeyendaImpresion, QStringLiteral("1"));
  // Accepted with an empty quantity.
  respuesta = TRespuestaNumeroYTexto{QString(), QStringLiteral("VARIOS")};
  ventana->Impresion->actLeyendaImpresionExecute();
  EXPECT_EQ(ventana->Impresion->lblLeyendaImpresion->text(), QStringLiteral("1 X VARIOS"));
  EXPECT_EQ(ventana->Venta->LeyendaImpresion, QStringLiteral("VARIOS"));
  // Cancelled with one set: the message, and everything cleared.
  respuesta.reset();
  ventana->Impresion->actLeyendaImpresionExecute();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("Se ha limpiado la leyenda de impresión."));
  EXPECT_TRUE(ventana->Venta->LeyendaImpresion.isEmpty());
  EXPECT_TRUE(ventana->Impresion->lblLeyendaImpresion->text().isEmpty());
}

TEST_F(MainImprimir, TiquesDeCambioDeUnaVentaGuardada) {
  ImprimirTiqueDeCambio = true;
  PreguntarCantidadAImprimirTiqueDeCambio = true;
  const int tipoPV = iTipo;
  iTipo = 1;
  Impresoras = {QStringLiteral("127.0.0.59")};
  Impresora = QStringLiteral("127.0.0.59");
  ventana->sqlqyVentas.Close();
  ventana->sqlqyVentas.ClearFieldDefs();
  for (const char* c : {"id", "idTipoDoc", "idNumDoc", "idPVCAEA"})
    ventana->sqlqyVentas.AddFieldDef(QString::fromLatin1(c), TTipoCampo::Texto, 36);
  ventana->sqlqyVentas.CreateTable();
  ventana->sqlqyVentas.Open();
  ventana->sqlqyVentas.AgregarFila({QStringLiteral("venta-1"), QStringLiteral("FCB"), QStringLiteral("9"), QStringLiteral("0")});
  ventana->sqlqyVentas.First();
  struct Caso {
    const char* entrada;
    int trabajos;
  } casos[] = {{"0", 0}, {"dos", 1}, {"2", 2}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.entrada);
    InstalarGanchoTexto([&](const TSolicitudTexto&) { return std::optional<QString>(QString::fromLatin1(c.entrada)); });
    ventana->Impresion->actReimprimirTiqueDeCambioExecute();
    ASSERT_TRUE(TTCPPrinter::EsperarTodos(10000));
    QDir dir(CarpetaDatos() + QStringLiteral("spooler"));
    const QStringList archivos = dir.entryList({QStringLiteral("*.tmp")}, QDir::Files);
    EXPECT_EQ(archivos.size(), c.trabajos) << Textos().toStdString();
    for (const QString& a : archivos) QFile::remove(dir.filePath(a));
    // The sale screen is cleared at the end.
    EXPECT_EQ(ventana->Tablas.tblRenglones.RecordCount(), 0);
    EXPECT_TRUE(ventana->lblInfo->text().isEmpty());
  }
  // With a line on the sale screen the command does nothing: it would wipe the sale.
  ventana->Tablas.tblRenglones.Append();
  ventana->Tablas.tblRenglones.FieldByName(QStringLiteral("idRenglon")).SetValue(1);
  ventana->Tablas.tblRenglones.Post();
  ventana->Impresion->actReimprimirTiqueDeCambioExecute();
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(10000));
  EXPECT_TRUE(QDir(CarpetaDatos() + QStringLiteral("spooler")).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty());
  EXPECT_EQ(ventana->Tablas.tblRenglones.RecordCount(), 1);
  iTipo = tipoPV;
}

// The HTTP server's hand-over reaches the window's own documents: a sale that is not stored gives
// no document type and no pages, and nothing raises into the server's thread.
TEST_F(MainImprimir, LaEntregaHTTPUsaLosDocumentosDeLaVentana) {
  const std::shared_ptr<TVentanaPrincipalHTTP> v = VentanaPrincipalHTTPInstalada();
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->CargarVentaParaImprimir(QStringLiteral("no-existe'")).isEmpty());
  EXPECT_EQ(v->PaginasReporte(true), 0);
  EXPECT_FALSE(v->PrepararReporte(true));
  EXPECT_FALSE(v->CargarReporte80mm());
  v->ImprimirLineaPorPOSComanda(5, QStringLiteral("pedido-inexistente"));
}
