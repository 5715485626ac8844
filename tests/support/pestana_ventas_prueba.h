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

// A stored sale of the test: what the list and its painting read. A cash sale of this point of
// sale, never paid into, at noon of the fixture's day, unless said.
struct TVentaPrueba {
  explicit TVentaPrueba(qint64 N, double T = 100) : Numero(N), Total(T) {}
  // A credit note ("NC...") counts in stock the other way.
  TVentaPrueba& DeTipo(const char* T) {
    Tipo = QLatin1String(T);
    AplicStock = Tipo.startsWith(QLatin1String("NC")) ? 1 : -1;
    return *this;
  }
  TVentaPrueba& ACredito(std::optional<double> S = std::nullopt) {
    Condicion = QStringLiteral("CRE");
    Saldo = S;
    return *this;
  }
  TVentaPrueba& Anulada() {
    Anulado = QStringLiteral("T");
    return *this;
  }
  TVentaPrueba& EnPV(int P) {
    PV = P;
    return *this;
  }
  TVentaPrueba& DeCliente(const QString& Id) {
    IdCliente = Id;
    return *this;
  }
  TVentaPrueba& ALas(QTime H, int Antes = 0) {
    Hora = H;
    DiasAntes = Antes;
    return *this;
  }
  TVentaPrueba& DiasAntesDelDia(int Antes) {
    DiasAntes = Antes;
    return *this;
  }
  TVentaPrueba& EnMesa(const QString& Mesa) {
    Concepto = Mesa;
    return *this;
  }
  // The sale a credit note refers to: its type, point of sale and number.
  TVentaPrueba& DeVenta(const QString& Tipo, int PVAsociado, qint64 NumeroAsociado) {
    NotaDeCredito = {Tipo, QString::number(PVAsociado), QString::number(NumeroAsociado)};
    return *this;
  }

  QString Tipo = QStringLiteral("FCB");
  qint64 Numero;
  double Total;
  std::optional<double> Saldo;
  QString Condicion = QStringLiteral("CDO");
  QString Anulado = QStringLiteral("F");
  int AplicStock = -1;
  int PV = 0;         // 0: this point of sale
  QString IdCliente;  // empty: the fixture's customer
  QTime Hora = QTime(12, 0);
  int DiasAntes = 0;
  QString Concepto;
  QStringList NotaDeCredito;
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
    if (v.NotaDeCredito.size() == 3) {
      ncTipo = QuotedStr(v.NotaDeCredito[0]);
      ncPV = v.NotaDeCredito[1];
      ncNum = v.NotaDeCredito[2];
    }
    QString error;
    EXPECT_TRUE(EjecutarQuery(
        QStringLiteral("Ventas"),
        QStringLiteral(
            "INSERT INTO Ventas (id, idempresa, idpv, fcarga, fdocumento, idtipodoc, idnumdoc, scondventa, rtotneto, "
            "rtotimpuestos, rtotbruto, rtotsaldo, rtotdescuento, rtotpromociones, iaplicstock, banulado, "
            "soperadorcreacion, idcliente, sconcepto, idnctipodoc, idncpv, idncnumdoc) VALUES (%1, %2, %3, %4, %4, %5, "
            "%6, %7, %8, %9, %10, %11, 0, 0, %12, %13, 'cajero', %14, %15, %16, %17, %18)")
            .arg(QuotedStr(id), QuotedStr(idEmpresa), QString::number(v.PV ? v.PV : idPV), QuotedStr(fecha),
                 QuotedStr(v.Tipo), QString::number(v.Numero), QuotedStr(v.Condicion), QString::number(neto, 'f', 4),
                 QString::number(v.Total - neto, 'f', 4))
            .arg(QString::number(v.Total, 'f', 2), v.Saldo ? QString::number(*v.Saldo, 'f', 2) : QStringLiteral("NULL"),
                 QString::number(v.AplicStock), QuotedStr(v.Anulado),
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
    EXPECT_TRUE(EjecutarQuery(
        QStringLiteral("VentasItems"),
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
    EXPECT_TRUE(EjecutarQuery(
        QStringLiteral("MovCaja"),
        QStringLiteral("INSERT INTO MovCaja (id, idpv, idventa, fmovimiento, scondpago, rimporte, "
                       "soperadorcreacion, srefpago) VALUES (%1, %2, %3, %4, %5, %6, 'cajero', %7)")
            .arg(QuotedStr(CrearGUID()), QString::number(idPV), QuotedStr(IdVenta), QuotedStr(fecha),
                 QuotedStr(QLatin1String(Condicion)), QString::number(Importe), QuotedStr(QLatin1String(Referencia))),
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
