#pragma once
// The sales tab of the real main window after a demo login, with sales stored as records on a
// day of their own (the demo's seeded sales lie on the seeding day): the tab's filter pointed at
// that day, the list shown through its button, and readers of the grid and the commands.

#include "tests/support/main_demo_prueba.h"

#include "app/umain_paneles.h"
#include "backoffice/ui/upestanaventas.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_textos.h"
#include "kit/ugrillaconpie.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>

#include <optional>

// A stored sale of the test: what the list and its painting read.
struct TVentaPrueba {
  const char* Tipo = "FCB";
  qint64 Numero = 1;
  double Total = 100;
  std::optional<double> Saldo;  // none: never paid
  const char* Condicion = "CDO";
  const char* Anulado = "F";
  int AplicStock = -1;  // +1 for a credit note
  int PV = 0;           // 0: this point of sale
  QString IdCliente;    // empty: the fixture's customer
  QTime Hora = QTime(12, 0);
  int DiasAntes = 0;     // stored that many days before the fixture's day
  QString Concepto;     // the table ("Mesa")
  QString NotaDeCredito;  // "NCB" with PV and number: the sale a credit note refers to
};

class EntornoPestanaVentas : public EntornoMainDemo {
protected:
  // A day away from the demo's seeded sales.
  static QDate Dia() { return QDate(2025, 3, 13); }

  void SetUp() override {
    EntornoMainDemo::SetUp();
    if (HasFatalFailure()) return;
    CapturarLog();
    ASSERT_NE(ventana->PestanaVentas, nullptr);
    TMemTable& c = ventana->Tablas.Clientes;
    for (c.First(); !c.Eof(); c.Next()) {
      if (c.FieldByName(QStringLiteral("sRazonSocial")).AsString().toUpper() != QLatin1String("EVENTUAL")) {
        idCliente = c.FieldByName(QStringLiteral("id")).AsString();
        nombreCliente = c.FieldByName(QStringLiteral("sRazonSocial")).AsString();
        break;
      }
    }
    ASSERT_FALSE(idCliente.isEmpty());
    TPestanaVentas& p = Pestana();
    p.deVentasDesde->setDate(Dia());
    p.deVentasHasta->setDate(Dia());
    // The tab on screen, as the operator lists from it.
    ventana->Paneles->pcDerecha->setCurrentWidget(&p);
  }
  void TearDown() override {
    // No line of the log carries a secret of the demo account.
    for (const auto& canal : m_canal)
      if (canal)
        for (const QString& t : canal->Textos()) {
          EXPECT_FALSE(t.contains(QStringLiteral("demo1234"))) << t.toStdString();
          EXPECT_FALSE(t.contains(QStringLiteral("token"), Qt::CaseInsensitive) && t.contains(QLatin1Char('=')))
              << t.toStdString();
        }
    EntornoMainDemo::TearDown();
  }

  TPestanaVentas& Pestana() { return *ventana->PestanaVentas; }
  TGrillaConPie& Grilla() { return *ventana->PestanaVentas->dbgVentas; }

  QString Insertar(const TVentaPrueba& v) {
    const QString id = CrearGUID();
    const QDateTime momento = QDateTime(Dia().addDays(-v.DiasAntes), v.Hora).toUTC();
    const QString fecha = momento.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
    const double neto = v.Total / 1.21;
    QString ncTipo = QStringLiteral("NULL"), ncPV = QStringLiteral("NULL"), ncNum = QStringLiteral("NULL");
    if (!v.NotaDeCredito.isEmpty()) {
      const QStringList partes = v.NotaDeCredito.split(QLatin1Char(' '));
      ncTipo = QuotedStr(partes.value(0));
      ncPV = partes.value(1);
      ncNum = partes.value(2);
    }
    QString error;
    EXPECT_TRUE(EjecutarQuery(
        QStringLiteral("Ventas"),
        QStringLiteral("INSERT INTO Ventas (id, idempresa, idpv, fcarga, fdocumento, idtipodoc, idnumdoc, scondventa, rtotneto, "
                       "rtotimpuestos, rtotbruto, rtotsaldo, rtotdescuento, rtotpromociones, iaplicstock, banulado, "
                       "soperadorcreacion, idcliente, sconcepto, idnctipodoc, idncpv, idncnumdoc) VALUES (%1, %2, %3, %4, %4, %5, "
                       "%6, %7, %8, %9, %10, %11, 0, 0, %12, %13, 'cajero', %14, %15, %16, %17, %18)")
            .arg(QuotedStr(id), QuotedStr(idEmpresa), QString::number(v.PV ? v.PV : idPV), QuotedStr(fecha),
                 QuotedStr(QLatin1String(v.Tipo)), QString::number(v.Numero), QuotedStr(QLatin1String(v.Condicion)),
                 QString::number(neto, 'f', 4), QString::number(v.Total - neto, 'f', 4))
            .arg(QString::number(v.Total, 'f', 2), v.Saldo ? QString::number(*v.Saldo, 'f', 2) : QStringLiteral("NULL"),
                 QString::number(v.AplicStock), QuotedStr(QLatin1String(v.Anulado)),
                 QuotedStr(v.IdCliente.isEmpty() ? idCliente : v.IdCliente),
                 v.Concepto.isEmpty() ? QStringLiteral("NULL") : QuotedStr(v.Concepto), ncTipo, ncPV, ncNum),
        error))
        << error.toStdString();
    return id;
  }
  // A line of a stored sale, of the window's first product.
  void InsertarItem(const QString& IdVenta, int Linea, double Cantidad, double Precio) {
    ventana->Tablas.Productos.First();
    const QString idProducto = ventana->Tablas.Productos.FieldByName(QStringLiteral("id")).AsString();
    QString error;
    EXPECT_TRUE(EjecutarQuery(QStringLiteral("VentasItems"),
                              QStringLiteral("INSERT INTO VentasItems (id, idventa, idnumlinea, idproducto, sconcepto, rcantidad, "
                                             "rpreciou, rtotal, rneto, rporciva, rdescuentos, rpromociones) VALUES (%1, %2, %3, "
                                             "%4, 'PRODUCTO DE PRUEBA', %5, %6, %7, %7, 21, 0, 0)")
                                  .arg(QuotedStr(CrearGUID()), QuotedStr(IdVenta), QString::number(Linea), QuotedStr(idProducto),
                                       QString::number(Cantidad), QString::number(Precio), QString::number(Cantidad * Precio)),
                              error))
        << error.toStdString();
  }
  // A payment of a stored sale.
  void InsertarPago(const QString& IdVenta, const char* Condicion, double Importe, const char* Referencia = "") {
    const QString fecha = QDateTime(Dia(), QTime(12, 5)).toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
    QString error;
    EXPECT_TRUE(EjecutarQuery(QStringLiteral("MovCaja"),
                              QStringLiteral("INSERT INTO MovCaja (id, idpv, idventa, fmovimiento, scondpago, rimporte, "
                                             "soperadorcreacion, srefpago) VALUES (%1, %2, %3, %4, %5, %6, 'cajero', %7)")
                                  .arg(QuotedStr(CrearGUID()), QString::number(idPV), QuotedStr(IdVenta), QuotedStr(fecha),
                                       QuotedStr(QLatin1String(Condicion)), QString::number(Importe),
                                       QuotedStr(QLatin1String(Referencia))),
                              error))
        << error.toStdString();
  }

  // "Mostrar", as the operator presses it.
  void Mostrar() {
    QTest::mouseClick(Pestana().btnMostrarVentas, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  int Filas() const { return ventana->sqlqyVentas.Active() ? ventana->sqlqyVentas.RecordCount() : 0; }
  // The grid row (shown) of a sale by its number; -1 when it is not listed.
  int FilaDe(qint64 Numero) {
    for (int f = 0; f < Grilla().FilasMostradas(); ++f)
      if (Grilla().ValorEnFila(Grilla().FilaDatos(f), QStringLiteral("idNumDoc")).toLongLong() == Numero) return f;
    return -1;
  }
  QStringList Numeros() {
    QStringList n;
    for (int f = 0; f < Grilla().FilasMostradas(); ++f)
      n << Grilla().ValorEnFila(Grilla().FilaDatos(f), QStringLiteral("idNumDoc")).toString();
    n.sort();
    return n;
  }
  // Selects a listed sale as a click on its row does.
  void Elegir(qint64 Numero) {
    const int f = FilaDe(Numero);
    ASSERT_GE(f, 0) << Numero;
    Grilla().selectRow(f);
    QCoreApplication::processEvents();
  }
  bool Visible(const char* Accion) { return ventana->Accion(QLatin1String(Accion))->isVisible(); }

  QString idCliente, nombreCliente;
};
