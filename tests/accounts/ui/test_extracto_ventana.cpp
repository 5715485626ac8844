// The statement window offscreen over the fixture's database: its labels, the row buttons, a
// collection through the collection window, and the cloud statement fetched once per window.
#include "accounts/ui/uExtractoDeCuenta.h"
#include "kit/ugrillaconpie.h"
#include "kit/uventanas.h"
#include "accounts/ui/upagocuentacorriente.h"
#include "accounts/ucuentacorriente.h"
#include "platform/json.h"
#include "settings/variables_configuracion.h"
#include "sync/usubida.h"
#include "tests/support/cuentas_prueba.h"
#include "tests/sync/nube_prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Opens the window on a chosen customer and moves through its rows by code, in place of a user's
// clicks on the grid.
class ExtractoVentana : public EntornoCuentas {
protected:
  // The modal executor outlives a single test, so it is emptied here; otherwise the answer
  // installed by one test would serve the dialogs of the next.
  void TearDown() override {
    InstalarEjecutorModal({});
    EntornoCuentas::TearDown();
  }
  // The customer is chosen and the dataset handed over before the window is shown. The window only
  // points to the fixture's Clientes, so it must be destroyed before the fixture; the tests hold
  // it in a local variable for that.
  std::unique_ptr<TfrmExtractoCuenta> Abrir(const QString& Codigo) {
    ElegirCliente(Codigo);
    auto v = std::make_unique<TfrmExtractoCuenta>();
    v->Clientes = &Clientes;
    v->show();
    Procesar();
    return v;
  }
  // Moves to the statement row of that tipo.
  bool IrA(TfrmExtractoCuenta& v, const QString& Tipo) {
    for (int i = 0; i < v.sqlqyVentas.RecordCount(); ++i) {
      v.sqlqyVentas.MoverA(i);
      if (v.sqlqyVentas.FieldByName(QStringLiteral("tipo")).AsString() == Tipo) {
        // The buttons depend on the current row, so they are refreshed once the row is found. The
        // dataset stays on the first match, and what the test does next acts on it. With no match
        // it ends on the last row.
        v.ActualizarBotones();
        return true;
      }
    }
    return false;
  }
};

TEST_F(ExtractoVentana, EtiquetasBotonesYCobranza) {
  VentaCliente(100, 100);
  Cobranza(40, 40);
  auto v = Abrir(QStringLiteral("2"));
  EXPECT_EQ(v->lblClienteRazonSocial->text().left(4), QStringLiteral("2 / "));
  EXPECT_EQ(v->sqlqyVentas.RecordCount(), 2);
  // The sale takes the balance to -100 and the collection brings it back to -60: what the customer
  // owes is negative.
  EXPECT_EQ(v->lblSaldo->text(), QStringLiteral("Saldo: ") + FormatearImporte(-60));
  // The balance cells in the balance colours: light red below zero, light green otherwise; the
  // other cells keep the grid's own.
  {
    QAbstractItemModel* m = v->dbgVentas->model();
    int colSaldo = -1;
    // The column is looked up by its field, so the check does not depend on where the grid places
    // it.
    for (int c = 0; c < v->dbgVentas->CantidadColumnas(); ++c)
      if (v->dbgVentas->ColumnaVisible(c)->Campo == QLatin1String("saldo")) colSaldo = c;
    ASSERT_GE(colSaldo, 0);
    // These flags prove that rows of both signs were seen; without them the loop would pass having
    // checked a single pair of colours.
    bool negativo = false, positivo = false;
    for (int f = 0; f < m->rowCount(); ++f) {
      const double saldo = v->dbgVentas->ValorEnFila(f, QStringLiteral("saldo")).toDouble();
      const QColor fondo = m->data(m->index(f, colSaldo), Qt::BackgroundRole).value<QColor>();
      const QColor texto = m->data(m->index(f, colSaldo), Qt::ForegroundRole).value<QColor>();
      EXPECT_EQ(fondo, saldo < 0 ? QColor(253, 217, 215) : QColor(219, 239, 220)) << saldo;
      EXPECT_EQ(texto, saldo < 0 ? QColor(127, 35, 52) : QColor(40, 91, 53)) << saldo;
      EXPECT_FALSE(m->data(m->index(f, 0), Qt::BackgroundRole).isValid());
      (saldo < 0 ? negativo : positivo) = true;
    }
    EXPECT_TRUE(negativo && positivo);
  }
  // A sale row can be paid but not annulled as a payment; the collection row below is the reverse.
  ASSERT_TRUE(IrA(*v, kTipoVentaCuentaCorriente));
  EXPECT_TRUE(v->btbtnPagar->isEnabled());
  EXPECT_FALSE(v->btbtnAnularPago->isEnabled());
  EXPECT_FALSE(v->btbtnVerDetalle->isEnabled());  // the sale viewer is not there yet
  ASSERT_TRUE(IrA(*v, kTipoCobranza));
  EXPECT_FALSE(v->btbtnPagar->isEnabled());
  EXPECT_TRUE(v->btbtnAnularPago->isEnabled());
  EXPECT_TRUE(v->btbtnAsignarSaldo->isEnabled());

  // A collection of 25 in cash: one movement, the list and the balance follow.
  InstalarEjecutorModal([](QDialog& d) {
    auto* p = qobject_cast<TfrmPagoCuentaCorriente*>(&d);
    // Any other dialog gets Cancel, so a wrong window records no collection and the counts below
    // fail.
    if (!p) return int(mrCancel);
    EXPECT_TRUE(p->CaptionTitulo->text().startsWith(QStringLiteral("¿Confirma realizar Cobranza de Cuenta Corriente a ")));
    p->edtMonto->setText(QStringLiteral("25"));
    return int(mrOk);
  });
  v->btbtnCargarSaldoClick();
  EXPECT_EQ(Contar(QStringLiteral("MovCaja"), QStringLiteral("rimporte=25 AND scondpago='EFECTIVO'")), 1);
  EXPECT_EQ(v->sqlqyVentas.RecordCount(), 3);
  // 25 more on the balance of -60 leaves -35.
  EXPECT_EQ(v->lblSaldo->text(), QStringLiteral("Saldo: ") + FormatearImporte(-35));
  ASSERT_FALSE(mensajes.empty());
  EXPECT_EQ(mensajes.back().Texto, QStringLiteral("Cobranza de Cuenta Corriente se aplico correctamente."));
}

TEST_F(ExtractoVentana, SinCreditoYElExtractoOnlineUnaSolaVez) {
  auto nube = std::make_unique<TNubeLocal>(Carpeta() + QStringLiteral("/nube"), QStringLiteral("demo"));
  ASSERT_GT(nube->Iniciar(), 0);
  ApuntarClienteANube(*nube);
  QString error;
  // The client needs a token before the window asks for the cloud statement.
  EstablecerTokenApi(ObtenerToken(QStringLiteral("admin@demo"), QStringLiteral("demo1234"), error));
  auto v = Abrir(QStringLiteral("1"));
  EXPECT_EQ(v->lblLimite->text(), QStringLiteral("Venta a crédito inactiva."));
  // Counts the statement requests since the server started. The count is never reset, so the
  // figures expected below are running totals.
  auto pedidos = [&nube] {
    int n = 0;
    for (const QString& p : nube->Peticiones()) n += p.contains(QStringLiteral("ExtractoCliente")) ? 1 : 0;
    return n;
  };
  // The customer has nothing in the cloud: every switch asks again.
  v->cbMostrar->setCurrentIndex(1);
  v->cbMostrar->setCurrentIndex(0);
  v->cbMostrar->setCurrentIndex(1);
  // Only index 1 asks the cloud, so going 1, 0, 1 makes two requests. An empty answer does not set
  // bOnlineCargado, which is why the second switch asks again.
  EXPECT_EQ(pedidos(), 2);
  EXPECT_FALSE(v->bOnlineCargado);
  // Asks whether the control itself is hidden within the window, whatever the state of the window
  // on screen.
  EXPECT_FALSE(v->chkMostrarVentasContado->isVisibleTo(v.get()));
  EXPECT_FALSE(v->btbtnCargarSaldo->isVisibleTo(v.get()));
  // Once the cloud has a row of the customer, it is fetched and kept for the life of the window.
  QString empresas;
  ObtenerDatosDesdeApi(QStringLiteral("Empresas"), empresas);
  TJsonDocumento doc;
  // The new sale must carry the id that the cloud gives its company, so exactly one company is
  // required before reading it.
  ASSERT_TRUE(JsonParsear(empresas.toUtf8(), doc) && doc.IsArray() && doc.Size() == 1);
  ASSERT_TRUE(AgregarRegistroRemotoJSONToolsApi(
      QStringLiteral("Ventas"),
      QStringLiteral(R"({"id":"a1b2c3d4-0000-0000-0000-0000000000f1","idempresa":"%1","idcliente":"%2","idpv":1,"idnumdoc":1,)"
                     R"("idtipodoc":"FCB","scondventa":"CRE","rtotbruto":10,"rtotsaldo":10,"iaplicstock":-1,"banulado":"F",)"
                     R"("fdocumento":"2026-03-01T10:00:00.000Z"})")
          .arg(JsonTexto(doc[0], QStringLiteral("id")), IdCliente(QStringLiteral("1"))),
      error))
      << error.toStdString();
  // The combo is already at 1, and setting the same index again would signal no change; it goes
  // through 0 first.
  v->cbMostrar->setCurrentIndex(0);
  v->cbMostrar->setCurrentIndex(1);
  EXPECT_TRUE(v->bOnlineCargado);
  EXPECT_EQ(v->sqlqyVentas1.RecordCount(), 1);
  v->cbMostrar->setCurrentIndex(0);
  v->cbMostrar->setCurrentIndex(1);
  // Two requests came back empty and the third brought the row; the last switch to 1 used the rows
  // already held.
  EXPECT_EQ(pedidos(), 3);
  // The window goes while the client still points to a running server; then the client is
  // detached, and the server stops last.
  v.reset();
  DesapuntarCliente();
  nube->Detener();
}

}  // namespace
