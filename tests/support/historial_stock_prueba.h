/*
 * Writes stock documents straight into the synchronised database with SQL and reads results back
 * as plain lists to compare. SetUp fixes the clock, opens the database and downloads the tables,
 * then points the current company and deposit at the ones the documents carry by default. A test
 * lays down its rows with Saldo, Venta, Compra and Inventario, and reads a resulting table through
 * Columna, Numeros or Textos. Documents of a kind share one point of sale and number, so their
 * generated ids tell them apart.
 */
#pragma once
// The stock history's fixture: the demo account's encrypted database from the cloud's stand-in,
// the clock fixed on 10/03/2026 (so the first stock day is 01/02/2026), and documents of the
// test's own for one product that nothing else in the database moves: stock snapshots, sales,
// purchases and inventories, each stored as the program stores them, dated by the test.

#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_memoria.h"
#include "data/globales_stock.h"
#include "data/globales_utilidades.h"
#include "platform/memtable.h"
#include "tests/sync/nube_prueba.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <memory>

class EntornoHistorialStock : public EntornoNube {
protected:
  static constexpr const char* kD = "2026-02-01T00:00:00.000Z";
  static constexpr const char* kIdProducto = "7d1c0e52-5a0b-4c1e-9a57-historial01";
  // The id of the movement type that SetUp adds and that Inventario's rows refer to.
  static constexpr int kTipoInventario = 9901;

  void SetUp() override {
    EntornoDatos::SetUp();
    // This must follow EntornoDatos::SetUp, which resets the clock. The moment is given in UTC and
    // converted, so it is the same instant in every time zone.
    reloj = std::make_unique<TRelojFijo>(QDateTime(QDate(2026, 3, 10), QTime(18, 0), Qt::UTC).toLocalTime());
    ASSERT_NO_FATAL_FAILURE(AbrirDemoSincronizada());
    // Both globals outlive the test, so their values are kept before they are changed and TearDown
    // puts them back.
    guardados = {idEmpresa, idDeposito};
    idEmpresa = "empresa-demo";
    idDeposito = 1;
    // The tables as a point of sale has them after its first synchronisation.
    ASSERT_NO_FATAL_FAILURE(DescargarTablas({"Productos", "TiposMovStock", "MovStock", "MovStockItems", "Stockenfecha",
                                             "Ventas", "VentasItems", "VentasStock", "Compras", "ComprasItems"}));
    ASSERT_NO_FATAL_FAILURE(Ejecutar(QStringLiteral("INSERT INTO TiposMovStock (id, idEmpresa, sTipoMovStock, iSumaResta, iTipo, bActivo) "
                            "VALUES (%1, 'empresa-demo', 'Inventario', 1, 0, 'T')")
                 .arg(kTipoInventario)));
  }
  void TearDown() override {
    idEmpresa = guardados.empresa;
    idDeposito = guardados.deposito;
    reloj.reset();
    EntornoNube::TearDown();
  }

  static QString Q(const QString& t) { return QuotedStr(t); }
  static QString Id() { return CrearGUID(); }

  void Saldo(double Stock, const QString& Fecha = QString::fromLatin1(kD), int Deposito = 1) {
    // %3 appears twice, so the snapshot's date and its insertedon are the same. Numbers and texts
    // go in separate arg calls, each filling the lowest markers left, so the order of the calls
    // must follow the numbering.
    Ejecutar(QStringLiteral("INSERT INTO Stockenfecha (id, idEmpresa, idDeposito, fStock, idProducto, rStock, insertedon) "
                            "VALUES (%1, 'empresa-demo', %2, %3, %4, %5, %3)")
                 .arg(Q(Id())).arg(Deposito).arg(Q(Fecha), Q(kIdProducto)).arg(Stock));
  }

  struct TVentaPrueba {
    double Cantidad = 2;
    QString Carga = QStringLiteral("2026-03-01T12:00:00.000Z");
    QString Anulacion = {};  // empty: not cancelled
    int Deposito = 1;
    QString Tipo = QStringLiteral("FCB");
    int Aplic = -1;
  };
  // The sale's line id.
  QString Venta(const TVentaPrueba& v) {
    const QString id = Id(), linea = Id();
    // A cancellation shows in three columns together: fAnulacion, bAnulado and sOperadorAnulacion.
    // A filled Anulacion gives its date, 'T' and 'supervisor'; an empty one gives NULL, 'F' and
    // NULL. insertedon and updatedon stay at Carga in both cases.
    const bool anulada = !v.Anulacion.isEmpty();
    Ejecutar(QStringLiteral("INSERT INTO Ventas (id, idEmpresa, idTipoDoc, idPV, idNumDoc, fDocumento, fCarga, fAnulacion, "
                            "bAnulado, iAplicStock, idDeposito, sOperadorCreacion, sOperadorAnulacion, insertedon, updatedon) "
                            "VALUES (%1, 'empresa-demo', %2, 5, 120, %3, %3, %4, %5, %6, %7, 'cajero', %8, %3, %3)")
                 .arg(Q(id), Q(v.Tipo), Q(v.Carga), anulada ? Q(v.Anulacion) : QStringLiteral("NULL"),
                      Q(anulada ? "T" : "F"))
                 .arg(v.Aplic)
                 .arg(v.Deposito)
                 .arg(anulada ? Q("supervisor") : QStringLiteral("NULL")));
    // The line carries no deposit; that is on the Ventas row, reached through idVenta.
    Ejecutar(QStringLiteral("INSERT INTO VentasItems (id, idVenta, idEmpresa, idNumLinea, idTipoDoc, idPV, idNumDoc, "
                            "idProducto, rCantidad, insertedon, updatedon) VALUES (%1, %2, 'empresa-demo', 1, %3, 5, 120, "
                            "%4, %5, %6, %6)")
                 .arg(Q(linea), Q(id), Q(v.Tipo), Q(kIdProducto))
                 .arg(v.Cantidad)
                 .arg(Q(v.Carga)));
    return linea;
  }

  struct TCompraPrueba {
    QList<double> Cantidades = {5};
    QString Carga = QStringLiteral("2026-03-02T12:00:00.000Z");
    QString AfectarStock = QStringLiteral("T");
    QString Subida = QStringLiteral("2026-03-02T12:05:00.000Z");  // UpdatedOn: already uploaded
  };
  // The purchase's id.
  QString Compra(const TCompraPrueba& c) {
    const QString id = Id();
    // insertedon takes Carga and updatedon takes Subida, so a test can set the upload apart from
    // the loading.
    Ejecutar(QStringLiteral("INSERT INTO Compras (id, idEmpresa, idSucursal, idTipoDoc, idPV, idNumDoc, fDocumento, fCarga, "
                            "bAnulado, bAfectarStock, iAplicStock, sOperadorCreacion, insertedon, updatedon) VALUES "
                            "(%1, 'empresa-demo', 1, 'CCA', 3, 77, %2, %2, 'F', %3, 1, 'admin', %2, %4)")
                 .arg(Q(id), Q(c.Carga), Q(c.AfectarStock), Q(c.Subida)));
    int n = 0;
    for (double cantidad : c.Cantidades)
      Ejecutar(QStringLiteral("INSERT INTO ComprasItems (id, idCompra, idEmpresa, idSucursal, idNumLinea, idDeposito, "
                              "idProducto, rCantidad, insertedon, updatedon) VALUES (%1, %2, 'empresa-demo', 1, %3, 1, %4, "
                              "%5, %6, %7)")
                   .arg(Q(Id()), Q(id))
                   .arg(++n)
                   .arg(Q(kIdProducto))
                   .arg(cantidad)
                   .arg(Q(c.Carga), Q(c.Subida)));
    return id;
  }

  // An applied inventory of the product: counted Contado, the line moving Diferencia; stored half
  // a second after the moment it counts (a ".000Z" date).
  void Inventario(double Contado, double Diferencia, const QString& Fecha) {
    const QString id = Id();
    // "2026-03-05T10:00:00.000Z" becomes "2026-03-05T10:00:00.500Z". A date without ".000Z" stays
    // as it is, and insertedon then equals the counted moment.
    const QString guardado = QString(Fecha).replace(QStringLiteral(".000Z"), QStringLiteral(".500Z"));
    Ejecutar(QStringLiteral("INSERT INTO MovStock (id, idEmpresa, idPV, idNumDoc, fMovimiento, fCarga, sTipoMovStock, "
                            "bAplicado, bAnulado, idTipoMovStock, sOperadorCreacion, insertedon) VALUES (%1, 'empresa-demo', "
                            "1, 9, %2, %2, 'Inventario', 'T', 'F', %3, 'admin', %4)")
                 .arg(Q(id), Q(Fecha))
                 .arg(kTipoInventario)
                 .arg(Q(guardado)));
    // The difference is split into a size and a sign: Contado 8 with Diferencia -3 stores
    // rCantidad 3, iSumaResta -1 and rCantidadOrig 8. A difference of 0 is stored with sign 1.
    Ejecutar(QStringLiteral("INSERT INTO MovStockItems (id, idMovStock, idEmpresa, idPV, idNumDoc, idDeposito, idProducto, "
                            "rCantidad, rCantidadOrig, iSumaResta, insertedon) VALUES (%1, %2, 'empresa-demo', 1, 9, 1, %3, "
                            "%4, %5, %6, %7)")
                 .arg(Q(Id()), Q(id), Q(kIdProducto))
                 .arg(qAbs(Diferencia))
                 .arg(Contado)
                 .arg(Diferencia < 0 ? -1 : 1)
                 .arg(Q(guardado)));
  }

  QVariant Valor(const QString& Sql) { return ObtenerValorQueryDesdeFS(Sql); }

  // The column of every row as the table shows them, in order.
  static QList<QVariant> Columna(TMemTable& t, const char* Campo) {
    QList<QVariant> r;
    const int c = t.IndiceCampo(QLatin1String(Campo));
    // A negative field index gives an empty list rather than a failure, so a wrong column name
    // shows up in a test as missing rows.
    for (int i = 0; c >= 0 && i < t.RecordCount(); ++i) r << t.ValorEnFila(i, c);
    return r;
  }
  // A null comes out as 0 here and as an empty text in Textos; use Columna where the difference
  // matters.
  static QList<double> Numeros(TMemTable& t, const char* Campo) {
    QList<double> r;
    for (const QVariant& v : Columna(t, Campo)) r << v.toDouble();
    return r;
  }
  static QStringList Textos(TMemTable& t, const char* Campo) {
    QStringList r;
    for (const QVariant& v : Columna(t, Campo)) r << v.toString();
    return r;
  }

  std::unique_ptr<TRelojFijo> reloj;
  struct {
    QString empresa;
    int deposito;
  } guardados;
};
