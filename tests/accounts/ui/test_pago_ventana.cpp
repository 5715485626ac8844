// Paying an account sale from the statement through the real payment window (answered by the
// modal runner): two movements, two receipts on the network receipt printer, in order.
#include "accounts/ucuentacorriente.h"
#include "accounts/ui/uExtractoDeCuenta.h"
#include "kit/uventanas.h"
#include "kit/MostrovaLite.h"
#include "checkout/ui/ucobrar.h"
#include "platform/json.h"
#include "printing/utcpprinter.h"
#include "settings/variables_configuracion.h"
#include "tests/support/cuentas_prueba.h"
#include "tests/support/impresoras_prueba.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>

namespace {

// Pays sales from the account statement, with the modal runner standing in for the cashier at the
// payment window. The sale must be the current row before btbtnPagarClick, and the runner must be
// installed by then because the click opens the window synchronously. The results are read from
// the sale's balance, the cash movements, the messages and the job files in the spooler folder.
class PagoVentana : public EntornoCuentas {
protected:
  // The runner goes first because it captures locals of the test by reference; the printer list
  // and the payment form are also released before the base fixture ends.
  void TearDown() override {
    InstalarEjecutorModal({});
    Impresoras.clear();
    LiberarFormCobrar();
    EntornoCuentas::TearDown();
  }
  static bool IrA(TDataSet& D, const QString& Id) {
    for (int i = 0; i < D.RecordCount(); ++i)
      if (D.MoverA(i) && D.FieldByName(QStringLiteral("id")).AsString() == Id) return true;
    return false;
  }
  // Sorted by file name, and the test takes that order as the order of printing.
  static QStringList TrabajosRed() { return QDir(CarpetaSpooler()).entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name); }
  // A job file is JSON with the printed bytes in Base64 under "data"; they are decoded so that the
  // receipt's words can be searched.
  static QByteArray DatosRed(const QString& archivo) {
    QFile f(CarpetaSpooler() + archivo);
    (void)f.open(QIODevice::ReadOnly);
    TJsonDocumento d;
    (void)JsonParsear(f.readAll(), d);
    return QByteArray::fromBase64(JsonTexto(d, "data").toLatin1());
  }
};

TEST_F(PagoVentana, EfectivoYTarjetaDosMovimientosYDosRecibosEnOrden) {
  TImpresoraRedPrueba red;
  Impresoras = {red.Host()};
  Impresora = red.Host();
  UsarImpresoraPOS = true;
  ProtocoloImpresoraPOS = QStringLiteral("ESC/POS");
  const QString venta = VentaCliente(300, 300);
  ElegirCliente(QStringLiteral("2"));
  TfrmExtractoCuenta v;
  v.Clientes = &Clientes;
  v.show();
  Procesar();
  ASSERT_TRUE(IrA(v.sqlqyVentas, venta));
  const QString razon = v.sqlqyVentas.FieldByName(QStringLiteral("sRazonSocial")).AsString();
  QString titulo;
  double total = 0;
  // Copies the title and total out while the window exists, then loads the payments and accepts
  // without pressing a button. The cards are cleared first so that only this one counts. 100 in
  // cash plus 200 by card cover the total of 300, which takes the balance to 0.
  InstalarEjecutorModal([&](QDialog& d) {
    auto* c = qobject_cast<TfrmCobrar*>(&d);
    if (!c) return int(mrCancel);
    titulo = c->CaptionTitulo->Texto();
    total = c->Logica().Total.ADouble();
    Tarjetas.Clear();
    Pago(MedioPago::Efectivo, 100);
    Pago(MedioPago::Tarjeta, 200, 200, {}, QStringLiteral("DEBITO"));
    return int(mrOk);
  });
  v.btbtnPagarClick();
  EXPECT_EQ(titulo, QStringLiteral("¿Confirma realizar pago al comprobante a ") + razon + QStringLiteral("?"));
  EXPECT_DOUBLE_EQ(total, 300);
  EXPECT_DOUBLE_EQ(SaldoVenta(venta), 0);
  const QList<QVariantMap> m = Filas(QStringLiteral("SELECT scondpago, rimporte FROM MovCaja WHERE idventa=") + QuotedStr(venta) +
                                     QStringLiteral(" ORDER BY scondpago DESC"));
  ASSERT_EQ(m.size(), 2);
  ASSERT_FALSE(mensajes.empty());
  EXPECT_EQ(mensajes.back().Texto, QStringLiteral("El pago se aplico correctamente."));
  // Printing may still be under way when the click returns, so the folder is listed only after
  // waiting up to 5000 ms for the jobs.
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(5000));
  const QStringList trabajos = TrabajosRed();
  ASSERT_EQ(trabajos.size(), 2);
  // The receipts follow the order in which the payments were loaded: cash, then card.
  EXPECT_TRUE(DatosRed(trabajos[0]).contains("EFECTIVO"));
  EXPECT_TRUE(DatosRed(trabajos[1]).contains("DEBITO"));
}

TEST_F(PagoVentana, UnaVentaDeContadoNoAbreElCobro) {
  const QString venta = VentaCliente(50, 50, QStringLiteral("FCB"), QStringLiteral("CDO"));
  ElegirCliente(QStringLiteral("2"));
  TfrmExtractoCuenta v;
  v.Clientes = &Clientes;
  // Cash sales have to be ticked for the list to include this one, otherwise IrA could not select
  // it.
  v.chkMostrarVentasContado->setChecked(true);
  v.show();
  Procesar();
  ASSERT_TRUE(IrA(v.sqlqyVentas, venta));
  bool abierto = false;
  // Only records that a dialog was opened; cancelling keeps the test from paying anything if it
  // was.
  InstalarEjecutorModal([&](QDialog&) {
    abierto = true;
    return int(mrCancel);
  });
  v.btbtnPagarClick();
  EXPECT_FALSE(abierto);
  ASSERT_FALSE(mensajes.empty());
  EXPECT_EQ(mensajes.back().Texto,
            QStringLiteral("Por favor, seleccione una \"Venta en Cuenta Corriente\" del listado y vuelva a intentarlo."));
  EXPECT_DOUBLE_EQ(SaldoVenta(venta), 50);
}

}  // namespace
