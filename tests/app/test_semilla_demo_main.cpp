// The demo account as the main window downloads and uses it: a "Responsable Inscripto" shop whose
// counter sale is a B document and whose sale to a registered customer an A one, and the kinds
// of cash and stock movements and the VAT rates in the families the program looks them up by.
#include "tests/support/main_demo_prueba.h"

#include "app/umain_venta.h"
#include "checkout/ucobrarventa.h"
#include "checkout/ui/ucobrar.h"
#include "data/globales.h"
#include "data/globales_utilidades.h"
#include "sale/uventaencurso.h"
#include "tests/support/espera_prueba.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class SemillaDemoMain : public EntornoMainDemoConCobro {
protected:
  // F10 on the sale, 50,000 in cash typed into the payment window, Return and F10; the id of the
  // sale stored.
  QString CobrarEnEfectivo() {
    const QString antes = ObtenerValorQueryDesdeFS(QStringLiteral("select group_concat(id) from Ventas")).toString();
    const bool cobrado = CobrarVentaEnEfectivo("50000");
    EXPECT_TRUE(cobrado);
    EXPECT_TRUE(ventana->Venta->Renglones().empty()) << Textos().toStdString();
    QString sql = QStringLiteral("select id from Ventas");
    if (!antes.isEmpty())
      sql +=
          QStringLiteral(" where id not in ('") + antes.split(u',').join(QStringLiteral("','")) + QStringLiteral("')");
    return ObtenerValorQueryDesdeFS(sql).toString();
  }
  QString Valor(const QString& Sql) { return ObtenerValorQueryDesdeFS(Sql).toString(); }
};

// The cashier types a name in lower case, as it comes, after the pause the search waits for.
TEST_F(SemillaDemoMain, ElBuscadorDeProductosNoDistingueMayusculas) {
  TPantallaVenta& p = *ventana->PantallaVenta;
  TMemTable& productos = ventana->Tablas.Productos;
  for (const char* texto : {"gaseosa", "GASEOSA", "Gaseosa cola"}) {
    p.edtProducto->setFocus();
    p.edtProducto->clear();
    QTest::keyClicks(p.edtProducto, QString::fromLatin1(texto));
    const int esperadas = QByteArray(texto).contains(' ') ? 1 : 2;
    EXPECT_TRUE(EsperarQue([&] { return !p.pnlListProductos->isHidden() && productos.RecordCount() == esperadas; }))
        << texto << ": " << productos.RecordCount() << " filas, filtro " << productos.Filter().toStdString();
    QTest::keyClick(p.edtProducto, Qt::Key_Escape);
  }
}

TEST_F(SemillaDemoMain, LaVentaDeMostradorEsUnaBYLaDeUnInscriptoUnaA) {
  EXPECT_EQ(sCondicionIVA, QStringLiteral("Responsable Inscripto"));
  Teclear("1");
  ASSERT_EQ(ventana->Venta->Renglones().size(), 1u) << Textos().toStdString();
  const QString mostrador = CobrarEnEfectivo();
  ASSERT_FALSE(mostrador.isEmpty()) << Textos().toStdString();
  EXPECT_EQ(Valor(QStringLiteral("select idTipoDoc from Ventas where id=") + QuotedStr(mostrador)),
            QStringLiteral("FCB"));
  // The cash of a sale is a movement of the sale kind, not an income the cashier recorded.
  EXPECT_EQ(
      Valor(QStringLiteral("select group_concat(sTipoMovCaja) from MovCaja where idVenta=") + QuotedStr(mostrador)),
      QStringLiteral("VENTA CONTADO"));

  // The registered customer picked from the list as the cashier picks it.
  TPantallaVenta& p = *ventana->PantallaVenta;
  ventana->Accion(QStringLiteral("actMainCambiarCliente"))->trigger();
  QTest::keyClicks(p.edtCliente, "FERRETERIA");
  QTest::keyClick(p.edtCliente, Qt::Key_Return);
  QTest::qWait(100);
  ASSERT_TRUE(p.lblClienteRazonSocial->text().endsWith(QStringLiteral("FERRETERIA LOS ALAMOS S.R.L.")))
      << p.lblClienteRazonSocial->text().toStdString();
  EXPECT_EQ(p.lblClienteCUIT->text(), QStringLiteral("CUIT: 30709876542 / Responsable Inscripto"));
  Teclear("1");
  ASSERT_EQ(ventana->Venta->Renglones().size(), 1u) << Textos().toStdString();
  const QString inscripto = CobrarEnEfectivo();
  ASSERT_FALSE(inscripto.isEmpty()) << Textos().toStdString();
  EXPECT_EQ(Valor(QStringLiteral("select idTipoDoc from Ventas where id=") + QuotedStr(inscripto)),
            QStringLiteral("FCA"));
  EXPECT_EQ(Valor(QStringLiteral("select sCondicionIVA from Clientes where sCodCliente='1'")),
            QStringLiteral("Consumidor Final"));
}

// The demo's account customer (a limit of 50,000) buys on account: the credit check asks the
// cloud for the balance and lets the sale through.
TEST_F(SemillaDemoMain, ElClienteDeCuentaCorrienteCompraACreditoDentroDeSuLimite) {
  InstalarGanchosCobro();
  CapturarLog();
  TPantallaVenta& p = *ventana->PantallaVenta;
  ventana->Accion(QStringLiteral("actMainCambiarCliente"))->trigger();
  QTest::keyClicks(p.edtCliente, "CLIENTE CUENTA");
  QTest::keyClick(p.edtCliente, Qt::Key_Return);
  QTest::qWait(100);
  ASSERT_TRUE(p.lblClienteRazonSocial->text().endsWith(QStringLiteral("CLIENTE CUENTA CORRIENTE")))
      << p.lblClienteRazonSocial->text().toStdString();
  ASSERT_TRUE(ventana->Venta->VentaACredito);
  Teclear("1");
  ASSERT_EQ(ventana->Venta->Renglones().size(), 1u) << Textos().toStdString();
  InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
    mensajes.push_back(s);
    return s.Titulo == QStringLiteral("Confirmación") ? TBoton::Ok : BotonPorDefecto(s.Botones);
  });

  // The demo's own sales of the day came with the account: the new one is counted beside them.
  const int antes = Valor(QStringLiteral("select count(*) from Ventas")).toInt();
  ventana->Accion(QStringLiteral("actMainGrabar"))->trigger();

  ASSERT_TRUE(QTest::qWaitFor([&] { return ventana->Venta->Renglones().empty(); }, 10000)) << Textos().toStdString();
  EXPECT_EQ(Valor(QStringLiteral("select count(*) from Ventas")).toInt(), antes + 1);
  EXPECT_EQ(Valor(QStringLiteral("select sCondVenta || ' ' || idCliente from Ventas order by rowid desc limit 1")),
            QStringLiteral("CRE ") + Valor(QStringLiteral("select id from Clientes where sCodCliente='2'")));
  EXPECT_FALSE(Textos().contains(QStringLiteral("Limite de Credito"))) << Textos().toStdString();
  bool consultada = false;
  for (const auto& canal : m_canal) consultada = consultada || canal->Contiene(QStringLiteral("[Saldo] OK API - Cliente: "));
  EXPECT_TRUE(consultada);
}

TEST_F(SemillaDemoMain, LosTiposDeMovimientoYLosImpuestosVienenEnSusFamilias) {
  // Each family as the program looks it up: the lowest id of the family, or every kind of it.
  struct Caso {
    const char* Sql;
    const char* Esperado;
  };
  const Caso casos[] = {
      {"select group_concat(sTipoMovCaja, '|') from (select sTipoMovCaja from TiposMovCaja where iTipo=0 and "
       "(iSumaResta = -1 or iSumaResta = 1) and DeletedOn is NULL order by sTipoMovCaja)",
       "GASTOS VARIOS|INGRESO DE EFECTIVO|PAGO A PROVEEDOR|RETIRO DE EFECTIVO|VENTA DE BOLSAS"},
      {"select group_concat(sTipoMovCaja || iSumaResta, '|') from (select * from TiposMovCaja where iTipo=0 order by "
       "sTipoMovCaja)",
       "GASTOS VARIOS-1|INGRESO DE EFECTIVO1|PAGO A PROVEEDOR-1|RETIRO DE EFECTIVO-1|VENTA DE BOLSAS1"},
      {"select sTipoMovCaja from TiposMovCaja where id=(select MIN(id) from TiposMovCaja where iTipo=1)",
       "VENTA CONTADO"},
      {"select sTipoMovCaja from TiposMovCaja where id=(select MIN(id) from TiposMovCaja where iTipo=2)",
       "PAGO CONTADO"},
      {"select sTipoMovCaja from TiposMovCaja where id=(select MIN(id) from TiposMovCaja where iTipo=3)",
       "FALTANTE DE CAJA"},
      {"select sTipoMovCaja from TiposMovCaja where id=(select MIN(id) from TiposMovCaja where iTipo=4)",
       "SOBRANTE DE CAJA"},
      {"select sTipoMovCaja from TiposMovCaja where id=(select MIN(id) from TiposMovCaja where iTipo=7)",
       "COBRANZA CUENTA CORRIENTE"},
      {"select group_concat(sTipoMovStock || iSumaResta, '|') from (select * from TiposMovStock where iTipo=0 and DeletedOn "
       "is NULL order by sTipoMovStock)",
       "EGRESO DE MERCADERIA-1|INGRESO DE MERCADERIA1"},
      {"select sTipoMovStock from TiposMovStock where id=(select MIN(id) from TiposMovStock where iTipo=1)",
       "TRANSFERENCIA ENTRE DEPOSITOS"},
      {"select sTipoMovStock from TiposMovStock where id=(select MIN(id) from TiposMovStock where iTipo=2)",
       "PEDIDO DE REPOSICION"},
      {"select sTipoMovStock from TiposMovStock where id=(select MIN(id) from TiposMovStock where iTipo=3)",
       "AJUSTE DE INVENTARIO"},
      // The VAT rates the quick product form offers, and the tax lists' order.
      {"select group_concat(rPorc, '|') from (select rPorc from Impuestos where idTipoImpuesto=2 order by rPorc)",
       "0.0|10.5|21.0|27.0"},
      {"select group_concat(distinct typeof(idTipoImpuesto)) from Impuestos", "integer"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Sql);
    EXPECT_EQ(Valor(QString::fromLatin1(c.Sql)).toStdString(), c.Esperado);
  }
}

}  // namespace
