#pragma once
// The sales tab's commands on the demo main window: the real payment windows behind F10 and
// "Cargar un Pago", the message and text seams answered by the test (a question is answered Yes
// unless the test says otherwise, a text is cancelled), the log captured and checked for the
// cloud's secrets, and small helpers that store, charge and list sales as the tab lists them.
// Commands run through their actions, which the listed row shows or hides (a hidden action does
// not run); what the list never offers is called on the handler itself.

#include "tests/support/main_demo_prueba.h"

#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_utilidades.h"
#include "payments/ui/ufrmpagar.h"
#include "settings/udatosempresa.h"
#include "settings/udefaults.h"
#include "sync/unube.h"

#include <QAction>
#include <QMenu>

#include <functional>
#include <optional>
#include <vector>

class EntornoComandosVentas : public EntornoMainDemoConCobro {
protected:
  void SetUp() override {
    InstalarVentanaPagar();
    EntornoMainDemoConCobro::SetUp();
    if (HasFatalFailure()) return;
    CapturarLog();
    m_hay = HayOperadoresConCodigoSupervisor;
    m_es = OperadorEsSupervisor;
    m_tipo = iTipo;
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes.push_back(s);
      if (Responder) return Responder(s);
      return s.Botones == TJuegoBotones::SiNo ? TBoton::Si : BotonPorDefecto(s.Botones);
    });
    InstalarGanchoTexto([this](const TSolicitudTexto& s) -> std::optional<QString> {
      pedidos.push_back(s);
      return ResponderTexto ? ResponderTexto(s) : std::nullopt;
    });
  }
  void TearDown() override {
    if (ventana) {
      const QString token = TokenApi();
      for (const auto& canal : m_canal)
        for (const QString& linea : canal ? canal->Textos() : QStringList()) {
          EXPECT_FALSE(linea.contains(QStringLiteral("demo1234"))) << linea.toStdString();
          if (!token.isEmpty()) {
            EXPECT_FALSE(linea.contains(token)) << linea.toStdString();
          }
        }
    }
    InstalarGanchoTexto({});
    HayOperadoresConCodigoSupervisor = m_hay;
    OperadorEsSupervisor = m_es;
    iTipo = m_tipo;
    EntornoMainDemoConCobro::TearDown();
    InstalarFabricaVentana(QStringLiteral("TfrmPagar"), {});
  }

  // The first value of the first row of a query on the program's database ("" when none).
  QString Valor(const QString& Sql) {
    TMemTable t;
    QString error;
    EXPECT_TRUE(CargarQueryDesdeFS(Sql, t, &error)) << error.toStdString() << " " << Sql.toStdString();
    if (t.IsEmpty() || t.FieldCount() == 0) return QString();
    t.First();
    return t.Valor(0).toString();
  }
  QString UltimaVenta() { return Valor(QStringLiteral("SELECT id FROM Ventas ORDER BY rowid DESC LIMIT 1")); }

  // A stored sale of this point of sale for the customer of that code, its lines (product code,
  // quantity) at 100 each; its id. Tipo, condition and open amount as given (Saldo: SQL text).
  QString VentaGuardada(const QString& Tipo, const QList<QPair<QString, double>>& Lineas, const QString& Cliente = "1",
                        const QString& CondVenta = "CDO", const QString& Saldo = "NULL", qint64 Numero = 1234) {
    const QString id = CrearGUID();
    const int signo = Tipo.startsWith(QLatin1String("NC")) ? 1 : -1;
    double total = 0;
    for (const auto& l : Lineas) total += 100 * l.second;
    Ejecutar(QStringLiteral(
                 "INSERT INTO Ventas (id, idempresa, idpv, fcarga, fdocumento, idtipodoc, idnumdoc, scondventa, "
                 "rtotneto, rtotbruto, rtotsaldo, iaplicstock, banulado, soperadorcreacion, idcliente) SELECT %1, "
                 "%2, %3, '2026-01-10T12:00:00.000Z', '2026-01-10T12:00:00.000Z', %4, %5, %6, %7, %7, %8, %9, "
                 "'F', 'cajero', id FROM Clientes WHERE sCodCliente = %10")
                 .arg(QuotedStr(id), QuotedStr(idEmpresa), QString::number(idPV), QuotedStr(Tipo),
                      QString::number(Numero), QuotedStr(CondVenta), QString::number(total), Saldo,
                      QString::number(signo))
                 .arg(QuotedStr(Cliente)));
    int n = 0;
    for (const auto& l : Lineas)
      Ejecutar(
          QStringLiteral("INSERT INTO VentasItems (id, idventa, idnumlinea, idproducto, rcantidad, rpreciou, rtotal, "
                         "rneto, rporciva, rdescuentos, rpromociones) SELECT %1, %2, %3, id, %4, 100, %5, %5, 21, 0, 0 "
                         "FROM Productos WHERE sCodProducto = %6")
              .arg(QuotedStr(CrearGUID()), QuotedStr(id), QString::number(++n), QString::number(l.second),
                   QString::number(100 * l.second), QuotedStr(l.first)));
    return id;
  }
  // The demo's credit customer's sale of 1000 on credit with that open amount (SQL text).
  QString VentaACredito(const QString& Saldo = "NULL") {
    const QString id = VentaGuardada(QStringLiteral("FCB"), {{QStringLiteral("1"), 10}}, QStringLiteral("2"),
                                     QStringLiteral("CRE"), Saldo);
    return id;
  }

  // A sale of those product codes charged in cash through the real payment window; its id.
  QString VentaCobrada(const QStringList& Codigos) {
    for (const QString& c : Codigos) Teclear(c.toLatin1().constData());
    EXPECT_TRUE(QTest::qWaitFor([&] { return int(ventana->Venta->Renglones().size()) == Codigos.size(); }, 5000));
    EXPECT_TRUE(CobrarVentaEnEfectivo("100000")) << Textos().toStdString();
    return UltimaVenta();
  }

  // The sale listed alone, as the tab lists a sale by its id: the row's commands shown or hidden
  // by its state.
  void Listar(const QString& Id) {
    ventana->MostrarVentas(Id);
    ASSERT_EQ(ventana->sqlqyVentas.RecordCount(), 1) << Textos().toStdString();
  }

  // The in-memory stock of the product of that code.
  double StockEnMemoria(const QString& Codigo) {
    TMemTable& p = ventana->Tablas.Productos;
    p.SetFiltered(false);
    EXPECT_TRUE(p.Locate(QStringLiteral("sCodProducto"), Codigo));
    return p.FieldByName(QStringLiteral("rStock")).AsFloat();
  }
  double StockGuardado(const QString& Codigo) {
    return Valor(QStringLiteral("SELECT rStock FROM Productos WHERE sCodProducto = ") + QuotedStr(Codigo)).toDouble();
  }

  void Comando(const char* Nombre) {
    QAction* a = ventana->Accion(QString::fromLatin1(Nombre));
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled()) << Nombre;
    a->trigger();
    QCoreApplication::processEvents();
  }
  // The supervisor code in use and this operator without one; the code the text seam then types.
  void ConSupervisor(std::optional<QString> Codigo) {
    HayOperadoresConCodigoSupervisor = true;
    OperadorEsSupervisor = false;
    ResponderTexto = [Codigo](const TSolicitudTexto&) { return Codigo; };
  }
  QStringList TextosMostrados() const {
    QStringList t;
    for (const auto& m : mensajes) t << m.Titulo + QLatin1Char('|') + m.Texto;
    return t;
  }

  std::function<TBoton(const TSolicitudMensaje&)> Responder;
  std::function<std::optional<QString>(const TSolicitudTexto&)> ResponderTexto;
  std::vector<TSolicitudTexto> pedidos;

private:
  bool m_hay = false, m_es = false;
  int m_tipo = 0;
};
