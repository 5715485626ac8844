// "Cargar un Pago" on a listed credit sale of the demo main window, through the real payment
// window the start-up creates: what it opens with, the balance and the cash rows a payment
// leaves, a cancelled window, sales with nothing to pay, and the receipt on the receipt printer
// in its two languages.
#include "tests/app/ventas/comandos_ventas_prueba.h"
#include "tests/support/impresoras_prueba.h"

#include "data/globales_textos.h"
#include "platform/sqlbd_pruebas.h"
#include "printing/uspooler.h"
#include "printing/utcpprinter.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace {

class PagoVentaMain : public EntornoComandosVentas {
protected:
  void SetUp() override {
    EntornoComandosVentas::SetUp();
    if (HasFatalFailure()) return;
    ajustes.emplace();
    UsarImpresoraPOS = false;
  }
  void TearDown() override {
    ajustes.reset();
    EntornoComandosVentas::TearDown();
  }
  static QString Dos(double Valor) { return CurrencyATexto(2, Currency::DesdeDouble(Valor)); }

  struct TPagoEnVentana {
    double Efectivo = 0, Tarjeta = 0;
    QString NombreTarjeta;
    bool Aceptar = true;
    // What the electronic wait windows give back (they reach the providers, which are not here):
    // set on the window as it closes with OK.
    double MPQR = 0, MPPoint = 0, Clover = 0;
    QString Referencia;
  };
  // The payment window answered as the cashier fills it; what it showed when it opened.
  void Pagar(const TPagoEnVentana& Pago, bool PorElMenu = true) {
    abierta = false;
    InstalarEjecutorModal([this, Pago](QDialog& d) {
      auto* v = qobject_cast<TfrmPagar*>(&d);
      if (!v) return int(mrCancel);
      abierta = true;
      d.show();
      QCoreApplication::processEvents();
      titulo = v->CaptionTitulo->text();
      saldo = v->lblVueltoText->text();
      total = v->TotalAdeudado;
      if (!Pago.Aceptar) return int(mrCancel);
      if (!Pago.NombreTarjeta.isEmpty()) {
        v->cbTarjetas->setCurrentIndex(v->cbTarjetas->findText(Pago.NombreTarjeta));
        v->cbTarjetasSelect();
      }
      for (const auto& [edit, importe] :
           {std::pair{v->edtEfectivo, Pago.Efectivo}, std::pair{v->edtTarjeta, Pago.Tarjeta}}) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, Dos(importe));
      }
      QCoreApplication::processEvents();
      if (Pago.MPQR > 0 || Pago.MPPoint > 0 || Pago.Clover > 0) {
        v->ImporteEfectivo = Currency::DesdeDouble(Pago.Efectivo);
        v->ImporteMPQR = Currency::DesdeDouble(Pago.MPQR);
        v->ImporteMPPoint = Currency::DesdeDouble(Pago.MPPoint);
        v->ImporteClover = Currency::DesdeDouble(Pago.Clover);
        v->ReferenciaPago = Pago.Referencia;
        v->done(mrOk);
      } else {
        v->actGrabar->trigger();
      }
      QCoreApplication::processEvents();
      const int r = d.result();
      d.hide();
      return r;
    });
    if (PorElMenu) Comando("actPagarVentaACredito");
    else ventana->actPagarVentaACreditoExecute();
  }
  QString DeVenta(const QString& Columna, const QString& Id) {
    return Valor(QStringLiteral("SELECT %1 FROM Ventas WHERE id = ").arg(Columna) + QuotedStr(Id));
  }
  QStringList Movimientos(const QString& Id) {
    TMemTable t;
    EXPECT_TRUE(
        CargarQueryDesdeFS(QStringLiteral("SELECT sCondPago, rImporte, sObservacion FROM MovCaja WHERE idVenta = ") +
                               QuotedStr(Id) + QStringLiteral(" ORDER BY rowid"),
                           t));
    QStringList r;
    for (t.First(); !t.Eof(); t.Next())
      r << t.FieldByName(QStringLiteral("sCondPago")).AsString() + QLatin1Char(' ') +
               QString::number(t.FieldByName(QStringLiteral("rImporte")).AsFloat()) + QLatin1Char(' ') +
               t.FieldByName(QStringLiteral("sObservacion")).AsString();
    return r;
  }

  std::optional<TAjustesImpresionGuardados> ajustes;
  bool abierta = false;
  QString titulo, saldo;
  Currency total;
};

TEST_F(PagoVentaMain, UnPagoEnEfectivoYDespuesConTarjetaCancelanLaVenta) {
  const QString id = VentaACredito();
  Listar(id);
  const int enMemoria = ventana->Tablas.tblMovCaja.RecordCount();
  mensajes.clear();
  Pagar({400, 0, {}, true});
  ASSERT_TRUE(abierta);
  EXPECT_EQ(titulo, QStringLiteral("¿Confirma realizar pago al comprobante a CLIENTE CUENTA CORRIENTE?"));
  EXPECT_EQ(saldo, QStringLiteral("Saldo"));
  EXPECT_EQ(total, Currency(1000));
  EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("Información|El pago se aplico correctamente.")});
  EXPECT_DOUBLE_EQ(DeVenta(QStringLiteral("rTotSaldo"), id).toDouble(), 600);
  EXPECT_TRUE(DeVenta(QStringLiteral("fCancelacion"), id).isEmpty());
  EXPECT_EQ(Movimientos(id), QStringList{QStringLiteral("EFECTIVO 400 Pago de CLIENTE CUENTA CORRIENTE")});
  EXPECT_EQ(ventana->Tablas.tblMovCaja.RecordCount(), enMemoria + 1);

  // The rest by card and cash: the card's row first, under the card chosen.
  Listar(id);
  mensajes.clear();
  Pagar({200, 400, QStringLiteral("TARJETA DE DEBITO"), true});
  EXPECT_EQ(total, Currency(600));
  EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("Información|El pago se aplico correctamente.")});
  EXPECT_DOUBLE_EQ(DeVenta(QStringLiteral("rTotSaldo"), id).toDouble(), 0);
  EXPECT_FALSE(DeVenta(QStringLiteral("fCancelacion"), id).isEmpty());
  EXPECT_EQ(Movimientos(id).mid(1),
            (QStringList{QStringLiteral("TARJETA DE DEBITO 400 Pago de CLIENTE CUENTA CORRIENTE"),
                         QStringLiteral("EFECTIVO 200 Pago de CLIENTE CUENTA CORRIENTE")}));
  EXPECT_EQ(ventana->Tablas.tblMovCaja.RecordCount(), enMemoria + 3);
}

// Mercado Pago (QR and Point together) with its reference, Clover and cash: one row each, in the
// order Mercado Pago, Clover, cash; the reference only on the Mercado Pago row.
TEST_F(PagoVentaMain, LosMediosElectronicosDejanSuFilaYLaReferencia) {
  const QString id = VentaACredito(QStringLiteral("900"));
  Listar(id);
  mensajes.clear();
  Pagar({100, 0, {}, true, 250, 50, 200, QStringLiteral("MP-5566")});
  EXPECT_EQ(total, Currency(900));
  EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("Información|El pago se aplico correctamente.")});
  EXPECT_EQ(Movimientos(id), (QStringList{QStringLiteral("MERCADO PAGO 300 Pago de CLIENTE CUENTA CORRIENTE"),
                                          QStringLiteral("CLOVER 200 Pago de CLIENTE CUENTA CORRIENTE"),
                                          QStringLiteral("EFECTIVO 100 Pago de CLIENTE CUENTA CORRIENTE")}));
  EXPECT_EQ(Valor(QStringLiteral("SELECT group_concat(IFNULL(sRefPago,'-'), ' ') FROM (SELECT sRefPago FROM MovCaja "
                                 "WHERE idVenta = ") +
                  QuotedStr(id) + QStringLiteral(" ORDER BY rowid)")),
            QStringLiteral("MP-5566 - -"));
  EXPECT_DOUBLE_EQ(DeVenta(QStringLiteral("rTotSaldo"), id).toDouble(), 300);
}

// Up to 0.25 over what is owed is taken as paying it off; more is refused and nothing is stored.
TEST_F(PagoVentaMain, UnExcesoDeHastaVeinticincoCentavosCancelaYMasSeRechaza) {
  const struct {
    double clover;
    bool aceptado;
  } casos[] = {{1000.30, false}, {1000.20, true}};
  qint64 numero = 6000;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.clover);
    const QString id = VentaGuardada(QStringLiteral("FCB"), {{QStringLiteral("1"), 10}}, QStringLiteral("2"),
                                     QStringLiteral("CRE"), QStringLiteral("NULL"), ++numero);
    Listar(id);
    mensajes.clear();
    Pagar({0, 0, {}, true, 0, 0, c.clover, {}});
    if (c.aceptado) {
      EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("Información|El pago se aplico correctamente.")});
      EXPECT_DOUBLE_EQ(DeVenta(QStringLiteral("rTotSaldo"), id).toDouble(), 0);
      EXPECT_FALSE(DeVenta(QStringLiteral("fCancelacion"), id).isEmpty());
      EXPECT_EQ(Movimientos(id).size(), 1);
    } else {
      EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("Error|El Pago no puede ser mayor al monto adeudado.")});
      EXPECT_EQ(DeVenta(QStringLiteral("IFNULL(rTotSaldo,'nulo')"), id), QStringLiteral("nulo"));
      EXPECT_TRUE(Movimientos(id).isEmpty());
    }
  }
}

// A write that fails anywhere in the payment stores nothing, joins nothing to the window's
// movements and says why; the next attempt goes through.
TEST_F(PagoVentaMain, UnaEscrituraQueFallaNoDejaElPagoAMedias) {
  const QString id = VentaACredito();
  const int enMemoria = ventana->Tablas.tblMovCaja.RecordCount();
  bool aplicado = false;
  int fallidos = 0;
  for (int n = 1; n <= 6 && !aplicado; ++n) {
    SCOPED_TRACE(n);
    Listar(id);
    mensajes.clear();
    PruebasSQL::ArmarFalloEscritura(n);
    Pagar({300, 200, QStringLiteral("TARJETA DE CREDITO"), true});
    PruebasSQL::DesarmarFalloEscritura();
    ASSERT_EQ(mensajes.size(), 1u) << Textos().toStdString();
    aplicado = mensajes[0].Titulo == QStringLiteral("Información");
    if (aplicado) break;
    ++fallidos;
    EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Error"));
    EXPECT_TRUE(mensajes[0].Texto.contains(QString::fromLatin1(PruebasSQL::kFalloEscrituraProvocado)))
        << Textos().toStdString();
    EXPECT_EQ(DeVenta(QStringLiteral("IFNULL(rTotSaldo,'nulo')"), id), QStringLiteral("nulo"));
    EXPECT_TRUE(Movimientos(id).isEmpty());
    EXPECT_EQ(ventana->Tablas.tblMovCaja.RecordCount(), enMemoria);
  }
  ASSERT_TRUE(aplicado);
  EXPECT_GT(fallidos, 2) << "the balance and both movements each failed once";
  EXPECT_DOUBLE_EQ(DeVenta(QStringLiteral("rTotSaldo"), id).toDouble(), 500);
  EXPECT_EQ(Movimientos(id).size(), 2);
  EXPECT_EQ(ventana->Tablas.tblMovCaja.RecordCount(), enMemoria + 2);
}

TEST_F(PagoVentaMain, NadaQuePagarOUnaVentanaCanceladaNoCambianNada) {
  const struct {
    const char* caso;
    const char* cond;
    const char* saldo;
    bool abre;
  } casos[] = {
      {"de contado", "CDO", "NULL", false},
      {"saldo cero", "CRE", "0", false},
      {"ventana cancelada", "CRE", "40", true},
  };
  qint64 numero = 5000;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const QString id = VentaGuardada(QStringLiteral("FCB"), {{QStringLiteral("1"), 10}}, QStringLiteral("2"),
                                     QString::fromLatin1(c.cond), QString::fromLatin1(c.saldo), ++numero);
    Listar(id);
    mensajes.clear();
    // The list offers no payment on a sale that owes nothing; run anyway, it does nothing.
    Pagar({40, 0, {}, false}, c.abre);
    EXPECT_EQ(abierta, c.abre);
    if (c.abre) {
      EXPECT_EQ(total, Currency(40));
    }
    EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
    EXPECT_TRUE(Movimientos(id).isEmpty());
    EXPECT_EQ(
        DeVenta(QStringLiteral("IFNULL(rTotSaldo,'nulo')"), id),
        QString::fromLatin1(c.saldo) == QLatin1String("NULL") ? QStringLiteral("nulo") : QString::fromLatin1(c.saldo));
  }
}

TEST_F(PagoVentaMain, ElReciboSaleEnLaImpresoraDeTicketsSegunSuLenguaje) {
  // ESC/POS at a network receipt printer.
  TImpresoraRedPrueba red;
  Impresoras = {red.Host()};
  Impresora = red.Host();
  ProtocoloImpresoraPOS = QStringLiteral("ESC/POS");
  UsarImpresoraPOS = true;
  const QString id = VentaACredito();
  Listar(id);
  Pagar({100, 0, {}, true});
  // A network job waits in the spooler's folder; the spooler hands it to the printer.
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(10000));
  const QStringList trabajosRed = QDir(CarpetaSpooler()).entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name);
  ASSERT_EQ(trabajosRed.size(), 1) << Textos().toStdString();
  TSpooler spooler(TAvisosSpooler{}, [] { return qint64(1) << 40; });
  spooler.Print(CarpetaSpooler() + trabajosRed[0]);
  const QList<QByteArray> recibidos = red.EsperarRecibidos(1);
  ASSERT_EQ(recibidos.size(), 1) << Textos().toStdString();
  EXPECT_TRUE(recibidos[0].contains("Pago de CLIENTE CUENTA CORRIENTE")) << recibidos[0].toStdString();

  // TSPL on an installed label printer.
  TImpresoraIPPPrueba ipp(QStringLiteral("Recibos"));
  Impresora = ipp.Nombre();
  ProtocoloImpresoraPOS = QStringLiteral("TSPL");
  Listar(id);
  Pagar({100, 0, {}, true});
  const QStringList trabajos = ipp.EsperarTrabajos(1);
  ASSERT_EQ(trabajos.size(), 1) << Textos().toStdString();
  const QByteArray tspl = ipp.Contenido(trabajos[0]);
  EXPECT_TRUE(tspl.contains("SIZE 80 mm,69 mm")) << tspl.toStdString();
  EXPECT_TRUE(tspl.contains("Pago de CLIENTE CUENTA CORRIENTE")) << tspl.toStdString();

  // Off: no receipt at all.
  UsarImpresoraPOS = false;
  Impresora = red.Host();
  ProtocoloImpresoraPOS = QStringLiteral("ESC/POS");
  Listar(id);
  Pagar({100, 0, {}, true});
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(10000));
  EXPECT_TRUE(QDir(CarpetaSpooler()).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty());
  EXPECT_EQ(red.Recibidos().size(), 1);
  EXPECT_EQ(ipp.Trabajos().size(), 1);
  EXPECT_DOUBLE_EQ(DeVenta(QStringLiteral("rTotSaldo"), id).toDouble(), 700);
}

}  // namespace
