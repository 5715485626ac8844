// The reprint of a stored Panama e-invoice from the main window's sales menu: the window's own
// lookup asks the provider's stand-in for the CUFE's protocol and processing date, and the copy
// on the network ticket printer carries them.
#include "tests/support/impresoras_prueba.h"
#include "tests/support/main_demo_prueba.h"
#include "tests/support/proveedor_fepanama_prueba.h"

#include "app/umain.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "printing/uimpresion.h"
#include "printing/uspooler.h"
#include "printing/utcpprinter.h"
#include "printing/uventasimprimir.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QDir>

namespace {

// Each test first stores a sale with FacturaEnLaLista, then calls Reimpreso, which presses the
// menu action, pushes the spooled file to the printer itself and hands back the bytes received.
// Printer settings and the provider's answer have to be in place before Reimpreso runs.
class MainReimprimirPanama : public EntornoMainDemo {
protected:
  // An invoice FCB 123 with its CUFE stored in the demo database, loaded into the sales list.
  void FacturaEnLaLista(const QString& CUFE) {
    // The cursor is moved to the first row because FieldByName reads from the current one.
    ventana->Tablas.Clientes.First();
    const QString idCliente = ventana->Tablas.Clientes.FieldByName(QStringLiteral("id")).AsString();
    ventana->Tablas.Productos.First();
    const QString idProducto = ventana->Tablas.Productos.FieldByName(QStringLiteral("id")).AsString();
    const QString idVenta = CrearGUID();
    QString error;
    // The values go through one multi-argument arg() call, so a "%1" inside a value is not
    // substituted again.
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("Ventas"),
                              QStringLiteral("INSERT INTO Ventas (id, idempresa, idpv, fcarga, fdocumento, idtipodoc, idnumdoc, "
                                             "scondventa, rtotneto, rtotbruto, iaplicstock, banulado, soperadorcreacion, "
                                             "idcliente, scufe) VALUES (%1, %2, %3, '2025-03-14T15:00:00.000Z', "
                                             "'2025-03-14T15:00:00.000Z', 'FCB', 123, 'CDO', 100, 107, -1, 'F', 'cajero', %4, %5)")
                                  .arg(QuotedStr(idVenta), QuotedStr(idEmpresa), QString::number(idPV), QuotedStr(idCliente),
                                       QuotedStr(CUFE)),
                              error))
        << error.toStdString();
    // The single line adds up to the header: net 100 plus 7% tax gives 107, the sale's rtotbruto.
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("VentasItems"),
                              QStringLiteral("INSERT INTO VentasItems (id, idventa, idnumlinea, idproducto, sconcepto, rcantidad, "
                                             "rpreciou, rtotal, rneto, rporciva, rdescuentos, rpromociones) VALUES (%1, %2, 1, "
                                             "%3, 'CAFE', 1, 107, 107, 100, 7, 0, 0)")
                                  .arg(QuotedStr(CrearGUID()), QuotedStr(idVenta), QuotedStr(idProducto)),
                              error))
        << error.toStdString();
    // Loading comes last, once both the sale and its line are in the database.
    CargarVentaEnLaLista(idVenta);
  }
  // What the network printer received of the reprint.
  QByteArray Reimpreso(TImpresoraRedPrueba& Red) {
    ventana->Accion(QStringLiteral("actVentasReimprimirTicket"))->trigger();
    // Every early return gives an empty array, which the test reports as a failed reprint along
    // with the operator's messages.
    if (!TTCPPrinter::EsperarTodos(10000)) return {};
    const QStringList archivos = QDir(CarpetaSpooler()).entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name);
    // Exactly one spooled file is accepted; with none or several there is no telling which one is
    // the reprint.
    if (archivos.size() != 1) return {};
    // The qint64 cast matters: shifting a 32-bit int by 40 would be undefined.
    TSpooler spooler(TAvisosSpooler{}, [] { return qint64(1) << 40; });
    // entryList returns bare file names, so the folder is put back in front; the plain
    // concatenation relies on CarpetaSpooler() ending in a separator.
    spooler.Print(CarpetaSpooler() + archivos[0]);
    const QList<QByteArray> recibidos = Red.EsperarRecibidos(1);
    return recibidos.isEmpty() ? QByteArray() : recibidos.back();
  }
};

}  // namespace

TEST_F(MainReimprimirPanama, LaCopiaLlevaElProtocoloYLaFechaDelProveedor) {
  TAjustesImpresionGuardados impresion;
  TImpresoraRedPrueba red;
  TAjustesImpresionGuardados::ImprimirTicketsEn(red.Host());
  iTipo = 3;
  TCuentaFEPanamaPrueba cuenta;
  TPasarelaFEPanamaPrueba pasarela(Carpeta() + QStringLiteral("/proveedor"));
  TProveedorFEPanamaPrueba& proveedor = pasarela.Proveedor;
  const QString cufe = TProveedorFEPanamaPrueba::CufeDe(123);
  // The protocol and date here are the values looked for in the printed bytes below. 10:00 at
  // -05:00 is the same instant as the stored sale's 15:00Z.
  proveedor.Responder("feConsFE", 200,
                      QStringLiteral(R"({"Data":[{"dProtAut":"P-4455","dFecProc":"2025-03-14T10:00:00-05:00"}]})").toUtf8());
  FacturaEnLaLista(cufe);

  const QByteArray b = Reimpreso(red);
  ASSERT_FALSE(b.isEmpty()) << Textos().toStdString();
  const auto peticiones = proveedor.Peticiones();
  // One reprint makes one lookup; a repeated request would fail here.
  ASSERT_EQ(peticiones.size(), 1u);
  EXPECT_EQ(peticiones[0].Ruta, "/mdl18/feConsFE");
  // The body is compared byte for byte, so key order and spacing count too.
  EXPECT_EQ(peticiones[0].Cuerpo, (QStringLiteral(R"({"gCompanyCode":"EMP-PA-01","dCUFE":")") + cufe + QStringLiteral("\"}")).toUtf8());
  // Expected texts go through the printer's conversion because the received bytes are already
  // converted.
  EXPECT_TRUE(b.contains(ConvertirTextoImpresora(QStringLiteral("Protocolo de autorizacion:P-4455")))) << b.toStdString();
  // The expected date uses the program's own formatter, so this checks that the provider's date
  // reaches the paper, not how it is formatted.
  EXPECT_TRUE(b.contains(ConvertirTextoImpresora(QStringLiteral("de ") + FormatearFechaISOMas5(QStringLiteral("2025-03-14T10:00:00-05:00")))))
      << b.toStdString();
  EXPECT_TRUE(b.contains(ConvertirTextoImpresora(QStringLiteral("CUFE: ") + cufe))) << b.toStdString();
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
}
