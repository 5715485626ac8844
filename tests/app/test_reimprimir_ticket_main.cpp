// The reprint of a stored sale from the main window's sales menu over the demo account, reached
// through the window's own action: on an ESC/POS ticket printer the ticket of the saved sale goes
// through the spooler to a raw listener on loopback; on a RASTER one the roll document goes to
// the IPP test printer in the copies asked.
#include "tests/support/impresoras_prueba.h"
#include "tests/support/main_demo_prueba.h"

#include "app/umain.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_utilidades.h"
#include "printing/uescpos.h"
#include "printing/uimpresion.h"
#include "printing/uspooler.h"
#include "printing/utcpprinter.h"
#include "printing/uventasimprimir.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QDir>

namespace {

class MainReimprimirTicket : public EntornoMainDemo {
protected:
  void SetUp() override {
    EntornoMainDemo::SetUp();
    m_tipoPV = iTipo;
    m_protocolo = ProtocoloImpresoraPOS;
    m_impresora = Impresora;
    m_usarPOS = UsarImpresoraPOS;
    m_copias = CantidadDeCopias;
    m_cajon = AbrirCajonDeDinero;
  }
  void TearDown() override {
    iTipo = m_tipoPV;
    ProtocoloImpresoraPOS = m_protocolo;
    Impresora = m_impresora;
    UsarImpresoraPOS = m_usarPOS;
    CantidadDeCopias = m_copias;
    AbrirCajonDeDinero = m_cajon;
    EntornoMainDemo::TearDown();
  }
  // A ticket (PSP 55) stored in the demo database for a customer whose blocks print (not the
  // "EVENTUAL" one), with one line of the window's first product stored under another name; the
  // sales list's rows loaded with its statements, as the list loads them.
  void VentaEnLaLista() {
    ASSERT_GT(ventana->Tablas.Clientes.RecordCount(), 0);
    ASSERT_GT(ventana->Tablas.Productos.RecordCount(), 0);
    for (ventana->Tablas.Clientes.First(); !ventana->Tablas.Clientes.Eof(); ventana->Tablas.Clientes.Next())
      if (ventana->Tablas.Clientes.FieldByName(QStringLiteral("sRazonSocial")).AsString().toUpper() !=
          QStringLiteral("EVENTUAL"))
        break;
    ASSERT_FALSE(ventana->Tablas.Clientes.Eof());
    idCliente = ventana->Tablas.Clientes.FieldByName(QStringLiteral("id")).AsString();
    codCliente = ventana->Tablas.Clientes.FieldByName(QStringLiteral("sCodCliente")).AsString();
    ventana->Tablas.Productos.First();
    const QString idProducto = ventana->Tablas.Productos.FieldByName(QStringLiteral("id")).AsString();
    nombreProducto = ventana->Tablas.Productos.FieldByName(QStringLiteral("sNombre")).AsString();
    const QString idVenta = CrearGUID();
    QString error;
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("Ventas"),
                              QStringLiteral("INSERT INTO Ventas (id, idempresa, idpv, fcarga, fdocumento, idtipodoc, idnumdoc, "
                                             "scondventa, rtotneto, rtotbruto, iaplicstock, banulado, soperadorcreacion, "
                                             "idcliente) VALUES (%1, %2, %3, '2025-03-13T21:45:30.000Z', "
                                             "'2025-03-13T21:45:30.000Z', 'PSP', 55, 'CDO', 206.6116, 250, -1, 'F', 'cajero', %4)")
                                  .arg(QuotedStr(idVenta), QuotedStr(idEmpresa), QString::number(idPV), QuotedStr(idCliente)),
                              error))
        << error.toStdString();
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("VentasItems"),
                              QStringLiteral("INSERT INTO VentasItems (id, idventa, idnumlinea, idproducto, sconcepto, rcantidad, "
                                             "rpreciou, rtotal, rneto, rporciva, rdescuentos, rpromociones) VALUES (%1, %2, 1, "
                                             "%3, 'NOMBRE GUARDADO', 2, 125, 250, 206.6116, 21, 0, 0)")
                                  .arg(QuotedStr(CrearGUID()), QuotedStr(idVenta), QuotedStr(idProducto)),
                              error))
        << error.toStdString();
    CargarVentaEnLaLista(idVenta);
  }
  void Reimprimir() {
    QAction* reimprimir = ventana->Accion(QStringLiteral("actVentasReimprimirTicket"));
    ASSERT_NE(reimprimir, nullptr);
    reimprimir->trigger();
  }
  QString idCliente, codCliente, nombreProducto;

private:
  int m_tipoPV = 0, m_copias = 1;
  QString m_protocolo, m_impresora;
  bool m_usarPOS = false, m_cajon = false;
};

}  // namespace

TEST_F(MainReimprimirTicket, ElTicketGuardadoLlegaALaImpresoraDeRed) {
  TImpresoraRedPrueba red;
  Impresoras = {red.Host()};
  Impresora = red.Host();
  ProtocoloImpresoraPOS = QStringLiteral("ESC/POS");
  iTipo = 1;
  VentaEnLaLista();
  Reimprimir();
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(10000));
  const QStringList archivos = QDir(CarpetaSpooler()).entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name);
  ASSERT_EQ(archivos.size(), 1) << Textos().toStdString();
  TSpooler spooler(TAvisosSpooler{}, [] { return qint64(1) << 40; });
  spooler.Print(CarpetaSpooler() + archivos[0]);
  const QList<QByteArray> recibidos = red.EsperarRecibidos(1);
  ASSERT_EQ(recibidos.size(), 1);
  const QByteArray& b = recibidos[0];
  // The stored sale under the catalogue's name, its customer, the copy marks; no payment.
  EXPECT_TRUE(b.contains(ConvertirTextoImpresora(nombreProducto))) << b.toStdString();
  EXPECT_FALSE(b.contains("NOMBRE GUARDADO"));
  EXPECT_TRUE(b.contains(("Codigo:" + codCliente).toLatin1())) << b.toStdString();
  EXPECT_TRUE(b.contains("(DUPLICADO)"));
  EXPECT_TRUE(b.contains("NO VALIDO COMO FACTURA"));
  EXPECT_FALSE(b.contains("RECIBI(MOS)"));
  EXPECT_TRUE(b.endsWith(EscPos::Corte)) << "the cut";
  // The reprint ends on the generic customer, and nothing was shown to the operator.
  EXPECT_EQ(ventana->Tablas.Clientes.FieldByName(QStringLiteral("sCodCliente")).AsString(),
            QString::number(idClienteGenerico));
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
  // Items lacking a column the ticket reads: the operator sees the error and nothing prints.
  TMemTable& items = ventana->sqlqyVentasItems;
  items.Close();
  items.ClearFieldDefs();
  items.AddFieldDef(QStringLiteral("rCantidad"), TTipoCampo::Flotante);
  items.CreateTable();
  items.Open();
  items.AgregarFila({1.0});
  Reimprimir();
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(10000));
  EXPECT_TRUE(QDir(CarpetaSpooler()).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty());
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_TRUE(mensajes[0].Texto.startsWith(QStringLiteral("Campo no encontrado: "))) << Textos().toStdString();
}

// The RASTER ticket printer: the roll document of the stored sale as one PDF job in the copies
// asked, then the drawer's job; nothing while the ticket printer is not in use.
TEST_F(MainReimprimirTicket, RasterImprimeElRolloEnLasCopiasYDespuesElCajon) {
  TImpresoraIPPPrueba ipp(QStringLiteral("RolloPrincipal"));
  Impresora = ipp.Nombre();
  ProtocoloImpresoraPOS = QStringLiteral("RASTER");
  UsarImpresoraPOS = true;
  CantidadDeCopias = 2;
  AbrirCajonDeDinero = true;
  iTipo = 1;
  VentaEnLaLista();
  Reimprimir();
  const QStringList trabajos = ipp.EsperarTrabajos(2);
  ASSERT_EQ(trabajos.size(), 2) << Textos().toStdString();
  EXPECT_TRUE(trabajos[0].contains(QStringLiteral("mostrova_-_ticket_80mm"))) << trabajos[0].toStdString();
  EXPECT_TRUE(ipp.Contenido(trabajos[0]).startsWith("%PDF"));
  EXPECT_EQ(ipp.Copias(trabajos[0]), 2);
  EXPECT_TRUE(trabajos[1].contains(QStringLiteral("mostrova_-_abrir_cajon"))) << trabajos[1].toStdString();
  EXPECT_EQ(ipp.Contenido(trabajos[1]), EscPos::TrabajoCajon);
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
  UsarImpresoraPOS = false;
  Reimprimir();
  EXPECT_EQ(ipp.EsperarTrabajos(3, 2000).size(), 2);
}
