/*
 * Prepares a database and global state for tests of a customer who buys on account, then offers
 * helpers that insert one row or one payment line per call. SetUp adds its tables and rows on top
 * of the base fixture's, and VentaCliente and Cobranza depend on them: both write for the customer
 * of Cliente(), and Cobranza ties its row to the box kIdCaja. Payment lines take another path:
 * Pago puts them in the global Tarjetas list, which is emptied before and after each test so that
 * no line leaks into the next. Fila and SaldoVenta read stored rows back for the checks.
 */
#pragma once
// The current-account fixture, header only: the checkout fixture (tests/support/cobro_prueba.h)
// plus the instalment plans (CuotasXCondPago, one plan "3 cuotas" of coefficient 1.2), the
// movement types of account payments (two of kind 7: the smaller id "Pago Cuenta Corriente"),
// one open box of point of sale 3, and customer "2" selling on account (bCredito 'T'). Sales and
// movements of that customer are added by the tests.

#include "checkout/utarjetas.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_estructuras.h"
#include "platform/excepcion.h"
#include "sync/umodelo.h"
#include "tests/support/cobro_prueba.h"
#include "tools/nube-local/modelo.h"

class EntornoCuentas : public EntornoCobro {
protected:
  static inline const QString kIdCaja = QStringLiteral("cccccccc-0000-0000-0000-00000000000a");
  static inline const QString kIdPlan = QStringLiteral("c0c0c0c0-0000-0000-0000-000000000003");
  static inline const QString kTipoPago = QStringLiteral("bbbbbbbb-0000-0000-0000-000000000070");

  void SetUp() override {
    EntornoCobro::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so without this test the
    // inserts below would run on a half-built database.
    if (HasFatalFailure()) return;
    for (const char* t : {"CuotasXCondPago", "TiposCliente", "Vendedores", "Operadores"}) {
      // A table the base fixture has already created is left as it is, with its rows.
      if (ExisteTabla(QLatin1String(t))) continue;
      const QString tabla = QLatin1String(t);
      const QString sql = Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla)));
      QString error;
      ASSERT_TRUE(EjecutarQuery(tabla, sql, error)) << t << ": " << error.toStdString();
    }
    UsuarioLogin = QStringLiteral("cajero@prueba");
    const QString empresa = QuotedStr(kIdEmpresa);
    Ejecutar(QStringLiteral("INSERT INTO CuotasXCondPago (id, idempresa, rcoeficiente) VALUES (%1, %2, 1.2)")
                 .arg(QuotedStr(kIdPlan), empresa));
    // Both rows have kind 7. The one whose id ends in 99 goes in first although it sorts after
    // kTipoPago (ending in 70), so a lookup that relied on insertion order instead of the smaller
    // id would find 'Otro Pago'.
    Ejecutar(QStringLiteral("INSERT INTO Tiposmovcaja (id, idempresa, stipomovcaja, isumaresta, itipo, bactivo) VALUES "
                            "('bbbbbbbb-0000-0000-0000-000000000099', %1, 'Otro Pago', 1, 7, 'T'), "
                            "(%2, %1, 'Pago Cuenta Corriente', 1, 7, 'T')")
                 .arg(empresa, QuotedStr(kTipoPago)));
    // The box opens at 11:00, before the default sale (13:00) and the collections (14:00) of the
    // helpers below, so those fall after its opening.
    Ejecutar(QStringLiteral("INSERT INTO Cajas (id, idpv, finicio, rsaldoinicial, soperadorapertura) VALUES "
                            "(%1, 3, '2026-03-10T11:00:00.000Z', 0, 'cajero@prueba')")
                 .arg(QuotedStr(kIdCaja)));
    Ejecutar(QStringLiteral("UPDATE Clientes SET bCredito='T' WHERE id=") + QuotedStr(Cliente()));
    // The table needs its fields before Open, and the assertion stops the set-up if they can't be
    // made.
    ASSERT_TRUE(CreaEstructura(QStringLiteral("MovCaja"), tblMovCaja));
    tblMovCaja.Open();
    Tarjetas.Clear();
  }
  void TearDown() override {
    Tarjetas.Clear();
    UsuarioLogin.clear();
    EntornoCobro::TearDown();
  }

  static QString Cliente() { return IdCliente(QStringLiteral("2")); }

  // A sale of the customer: total, open balance (NULL when negative), document, condition.
  QString VentaCliente(double Total, double Saldo, const QString& TipoDoc = QStringLiteral("FCB"),
                       const QString& Cond = QStringLiteral("CRE"), int Aplic = -1,
                       const QString& Fecha = QStringLiteral("2026-03-10T13:00:00.000Z")) {
    // The counter is raised first and padded to the 12 digits of a GUID's last group, so the first
    // call gives an id ending in 000000000001. The same number becomes idnumdoc.
    const QString id = QStringLiteral("ffffffff-0000-0000-0000-%1").arg(QString::number(++numero_).rightJustified(12, QLatin1Char('0')));
    // Fecha fills both fcarga and fdocumento through %4, while insertedon and updatedon stay
    // fixed. A Saldo of 0 is stored as 0, so a settled sale stays distinct from one with no
    // balance.
    Ejecutar(QStringLiteral("INSERT INTO Ventas (id, idempresa, idpv, idnumdoc, fcarga, fdocumento, idtipodoc, scondventa, "
                            "rtotbruto, rtotsaldo, iaplicstock, banulado, soperadorcreacion, idcliente, insertedon, updatedon) "
                            "VALUES (%1, %2, 3, %3, %4, %4, %5, %6, %7, %8, %9, 'F', 'cajero', %10, '2026-03-10T13:00:00.000Z', "
                            "'2026-03-10T13:00:00.000Z')")
                 .arg(QuotedStr(id), QuotedStr(kIdEmpresa), QString::number(numero_), QuotedStr(Fecha), QuotedStr(TipoDoc),
                      QuotedStr(Cond), FormatearNumeroSQL(Total), Saldo < 0 ? QStringLiteral("NULL") : FormatearNumeroSQL(Saldo),
                      QString::number(Aplic), QuotedStr(Cliente())));
    return id;
  }
  // A collection of the customer (no sale) with its available balance.
  QString Cobranza(double Importe, double Disponible) {
    // Sales and collections share the counter: a sale followed by a collection get numbers 1 and
    // 2, and the prefixes also keep their ids apart.
    const QString id = QStringLiteral("eeeeeeee-0000-0000-0000-%1").arg(QString::number(++numero_).rightJustified(12, QLatin1Char('0')));
    Ejecutar(QStringLiteral("INSERT INTO MovCaja (id, idempresa, idcaja, idpv, fmovimiento, rimporte, rsaldodisponible, "
                            "stipomovcaja, idcliente, sobservacion, scondpago, banulado, insertedon, updatedon) VALUES "
                            "(%1, %2, %3, 3, '2026-03-10T14:00:00.000Z', %4, %5, 'Cobranza', %6, 'Pago de X', 'EFECTIVO', 'F', "
                            "'2026-03-10T14:00:00.000Z', '2026-03-10T14:00:00.000Z')")
                 .arg(QuotedStr(id), QuotedStr(kIdEmpresa), QuotedStr(kIdCaja), FormatearNumeroSQL(Importe),
                      FormatearNumeroSQL(Disponible), QuotedStr(Cliente())));
    return id;
  }
  // A payment line as the payment window leaves it.
  TTarjetas& Pago(const QString& Tipo, double Total, double ConCoeficiente = -1, const QString& IdCuotas = {},
                  const QString& Codigo = {}) {
    auto l = std::make_unique<TTarjetas>();
    l->Tipo = Tipo;
    l->Total = Total;
    l->TotalBilletes = Total;
    l->Coeficiente = 1;
    // A negative ConCoeficiente means no surcharge: a Total of 100 then gives 100 here, while
    // passing 120 keeps 120. Coeficiente stays 1 either way, so a test that needs another value
    // sets it on the returned line.
    l->TotalConCoeficiente = ConCoeficiente < 0 ? Total : ConCoeficiente;
    l->idCuotas = IdCuotas;
    l->Codigo = Codigo;
    // The reference is taken before the move because l is null afterwards. The object itself stays
    // in place, owned by Tarjetas, so the reference holds until the line is removed or the list
    // cleared.
    TTarjetas& r = *l;
    Tarjetas.Add(std::move(l));
    return r;
  }
  // Without a matching row the result is an empty map, whose values read as null.
  QVariantMap Fila(const QString& Tabla, const QString& Id) {
    const QList<QVariantMap> f = Filas(QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" WHERE id=") + QuotedStr(Id));
    return f.isEmpty() ? QVariantMap() : f.first();
  }
  // A NULL balance, a zero balance and a missing sale all come back as 0. A test that must tell
  // them apart reads the row with Fila.
  double SaldoVenta(const QString& Id) { return Fila(QStringLiteral("Ventas"), Id).value(QStringLiteral("rtotsaldo")).toDouble(); }

  TMemTable tblMovCaja;

private:
  // The test framework builds a new fixture object for each test, so numbering starts again at 1
  // every time.
  int numero_ = 0;
};
