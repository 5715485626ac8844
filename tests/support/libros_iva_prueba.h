/*
 * Builds the tables in SetUp and gives the tests one helper per kind of row, each of which runs a
 * single INSERT. Customers, suppliers, sales, taxes and purchases return their id, which the test
 * passes on to the rows that refer to them: a customer to its sale, a sale to its items, a
 * purchase and a tax to the amount that joins them. Totals are written as given and never worked
 * out from items or taxes, so a test must keep header and detail consistent itself. Optional texts
 * left empty in the sale and purchase structs become NULL.
 */
#pragma once
// The VAT books' fixture, header only: a real encrypted database with the tables the books read
// (Ventas, VentasItems, Clientes, Vendedores, Compras, Proveedores, Sucursales, ImpuestosXCompra,
// Impuestos) built from the cloud's model documents as the synchronisation builds them, seeded by
// the tests with plain INSERTs through the helpers below, and the clock fixed at 2026-03-10 12:00
// Buenos Aires. Dates are given as local moments and stored as UTC ISO texts, as the program stores
// them, so the tests read the same under both test time zones. A test program that includes it
// links mostrova_nube_local and mostrova_sync (mostrova_test_cobro brings both).

#include "data/globales.h"
#include "data/globales_textos.h"
#include "sync/umodelo.h"
#include "tests/support/entorno.h"
#include "tools/nube-local/modelo.h"

#include <QTimeZone>
#include <memory>

class EntornoLibrosIVA : public EntornoDatos {
protected:
  static inline const QString kEmpresa = QStringLiteral("33333333-0000-0000-0000-000000000001");
  // A second company, for rows the books of kEmpresa should be told apart from. Only branches,
  // taxes and purchase taxes take a company; the other helpers write kEmpresa.
  static inline const QString kOtraEmpresa = QStringLiteral("33333333-0000-0000-0000-000000000002");

  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    // The zone is given explicitly, so the instant is 15:00 UTC whatever zone the test process
    // runs in.
    reloj = std::make_unique<TRelojFijo>(
        QDateTime(QDate(2026, 3, 10), QTime(12, 0), QTimeZone(QByteArrayLiteral("America/Argentina/Buenos_Aires"))));
    for (const char* t : {"Ventas", "Ventasitems", "Clientes", "Vendedores", "Compras", "Proveedores", "Sucursales",
                          "Impuestosxcompra", "Impuestos"}) {
      const QString tabla = QLatin1String(t);
      QString error;
      // A failed assertion leaves SetUp at once and GoogleTest then skips the test body, so no
      // test runs on a partial set of tables. The INSERTs below write some of these names with
      // other capitals, so they count on the database ignoring case in table names.
      ASSERT_TRUE(EjecutarQuery(tabla, Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla))), error))
          << t << ": " << error.toStdString();
    }
  }
  void TearDown() override {
    // The clock goes before the base's cleanup, the reverse of SetUp; left to the destructor, it
    // would outlive that cleanup.
    reloj.reset();
    EntornoDatos::TearDown();
  }

  // A local moment as the database stores it.
  static QString Momento(int Anio, int Mes, int Dia, int Hora = 12, int Minuto = 0, int Segundo = 0, int Ms = 0) {
    return FechaAISOUTC(TFechaHora::Desde(Anio, Mes, Dia, Hora, Minuto, Segundo, Ms));
  }
  // Makes a readable id in UUID form: Id('c', 7) is cccccccc-0000-0000-0000-000000000007. Each
  // table has its own prefix, so equal numbers in two tables do not give equal ids. Prefixes are
  // hexadecimal digits, which keeps the text a well-formed UUID.
  static QString Id(char Prefijo, int Numero) {
    return QString(8, QLatin1Char(Prefijo)) + QStringLiteral("-0000-0000-0000-") + QString::number(Numero).rightJustified(12, QLatin1Char('0'));
  }

  // A customer (id from its number) with province.
  QString Cliente(int Numero, const QString& RazonSocial, const QString& CUIT = QStringLiteral("20-12345678-6"),
                  const QString& Provincia = QStringLiteral("Buenos Aires")) {
    // The number gives both the id and the customer code, so each customer of a test needs a
    // different one.
    const QString id = Id('c', Numero);
    Ejecutar(QStringLiteral("INSERT INTO Clientes (id, idempresa, scodcliente, srazonsocial, scuit, sdomicilio, slocalidad, "
                            "scondicioniva, sprovincia, bactivo) VALUES (%1, %2, %3, %4, %5, 'Calle 1', 'La Plata', "
                            "'Responsable Inscripto', %6, 'T')")
                 .arg(QuotedStr(id), QuotedStr(kEmpresa), QuotedStr(QString::number(Numero)), QuotedStr(RazonSocial),
                      QuotedStr(CUIT), QuotedStr(Provincia)));
    return id;
  }

  // The values of one sale, with defaults that agree: 100 net + 21 tax = 121 gross. Changing one
  // amount does not adjust the others. Vendedor is the seller's code, not a row id.
  struct TVentaLibro {
    QString Tipo = QStringLiteral("FCB");
    int PV = 3;
    int PVCAEA = 0;
    int Numero = 1;
    QString Fecha = Momento(2026, 3, 10);
    QString IdCliente;
    int AplicStock = -1;  // a sale; 1 a return
    double Neto = 100, Descuento = 0, Promociones = 0, Impuestos = 21, Bruto = 121;
    QString Anulado = QStringLiteral("F");
    QString CondVenta = QStringLiteral("CDO");
    QString Vendedor;
    QString CAE, CAEFchVto;
  };
  // A sale row; its id.
  QString Venta(const TVentaLibro& V) {
    const QString id = Id('a', ++ventas_);
    // Each arg call fills the lowest markers still open: the first takes %1 to %9, the second %10
    // to %18 and the last %19. A new column must keep that order. %8, the sale's date, also serves
    // as load and creation date.
    Ejecutar(QStringLiteral("INSERT INTO Ventas (id, idempresa, idtipodoc, idpv, idpvcaea, idnumdoc, idcliente, fdocumento, "
                            "fcarga, rtotneto, rtotdescuento, rtotpromociones, rtotimpuestos, rtotbruto, iaplicstock, "
                            "banulado, scondventa, scodvendedor, cae, caefchvto, soperadorcreacion, fcreacion) VALUES "
                            "(%1, %2, %3, %4, %5, %6, %7, %8, %8, %9, %10, %11, %12, %13, %14, %15, %16, %17, %18, %19, "
                            "'cajero', %8)")
                 .arg(QuotedStr(id), QuotedStr(kEmpresa), QuotedStr(V.Tipo), QString::number(V.PV), QString::number(V.PVCAEA),
                      QString::number(V.Numero), V.IdCliente.isEmpty() ? QStringLiteral("NULL") : QuotedStr(V.IdCliente),
                      QuotedStr(V.Fecha), FormatearNumeroSQL(V.Neto))
                 .arg(FormatearNumeroSQL(V.Descuento), FormatearNumeroSQL(V.Promociones), FormatearNumeroSQL(V.Impuestos),
                      FormatearNumeroSQL(V.Bruto), QString::number(V.AplicStock), QuotedStr(V.Anulado), QuotedStr(V.CondVenta),
                      V.Vendedor.isEmpty() ? QStringLiteral("NULL") : QuotedStr(V.Vendedor),
                      V.CAE.isEmpty() ? QStringLiteral("NULL") : QuotedStr(V.CAE))
                 .arg(V.CAEFchVto.isEmpty() ? QStringLiteral("NULL") : QuotedStr(V.CAEFchVto)));
    return id;
  }

  // The values of one line; the defaults match the default sale, 100 net at 21 %.
  struct TItemLibro {
    double Cantidad = 1, Neto = 100, Descuentos = 0, Promociones = 0, PorcIVA = 21, PorcDGR = 0, ImpInterno = 0;
  };
  void Item(const QString& IdVenta, const TItemLibro& I) {
    const int linea = ++items_;
    Ejecutar(QStringLiteral("INSERT INTO VentasItems (id, idventa, idempresa, idnumlinea, rcantidad, rneto, rdescuentos, "
                            "rpromociones, rporciva, rporcdgr, rvalorimpinterno) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, "
                            "%10, %11)")
                 .arg(QuotedStr(Id('b', linea)), QuotedStr(IdVenta), QuotedStr(kEmpresa), QString::number(linea),
                      FormatearNumeroSQL(I.Cantidad), FormatearNumeroSQL(I.Neto), FormatearNumeroSQL(I.Descuentos),
                      FormatearNumeroSQL(I.Promociones), FormatearNumeroSQL(I.PorcIVA))
                 .arg(FormatearNumeroSQL(I.PorcDGR), FormatearNumeroSQL(I.ImpInterno)));
  }

  // Returns no id because sales refer to a seller by code. Borrado only fills deletedon with a
  // fixed date; bactivo stays 'T', so the two marks can be told apart.
  void Vendedor(const QString& Codigo, const QString& Apellido, const QString& Nombre, bool Borrado = false) {
    Ejecutar(QStringLiteral("INSERT INTO Vendedores (id, idempresa, scodvendedor, sapellido, snombre, bactivo, deletedon) "
                            "VALUES (%1, %2, %3, %4, %5, 'T', %6)")
                 .arg(QuotedStr(Id('d', ++vendedores_)), QuotedStr(kEmpresa), QuotedStr(Codigo), QuotedStr(Apellido),
                      QuotedStr(Nombre), Borrado ? QuotedStr(Momento(2026, 1, 1)) : QStringLiteral("NULL")));
  }

  // The supplier's number gives its id and code. Tax number, address and province are the same for
  // every supplier, so only the name and code distinguish them in a result.
  QString Proveedor(int Numero, const QString& RazonSocial) {
    const QString id = Id('e', Numero);
    Ejecutar(QStringLiteral("INSERT INTO Proveedores (id, idempresa, scodproveedor, srazonsocial, scuit, sdomicilio, "
                            "slocalidad, scondicioniva, sprovincia, bactivo) VALUES (%1, %2, %3, %4, '30-71234567-1', "
                            "'Ruta 2', 'Chascomus', 'Responsable Inscripto', 'Buenos Aires', 'T')")
                 .arg(QuotedStr(id), QuotedStr(kEmpresa), QuotedStr(QString::number(Numero)), QuotedStr(RazonSocial)));
    return id;
  }
  // IdSucursal is the number that Compra writes in idsucursal. The row id comes from a counter
  // instead, so the same branch number can exist in both companies.
  void SucursalLibro(int IdSucursal, const QString& Descripcion, const QString& Empresa = kEmpresa) {
    Ejecutar(QStringLiteral("INSERT INTO Sucursales (id, idempresa, idsucursal, sdescripcion, bactivo) VALUES (%1, %2, %3, %4, 'T')")
                 .arg(QuotedStr(Id('f', ++sucursales_)), QuotedStr(Empresa), QString::number(IdSucursal), QuotedStr(Descripcion)));
  }
  // A tax of the company (id from its number).
  QString Impuesto(int Numero, const QString& Nombre, int Tipo, const QString& Empresa = kEmpresa) {
    // The id depends on the number alone, so a tax of the other company needs a number of its own.
    // Tipo goes to idtipoimpuesto, while itipo is fixed at 1 and the rate at 0: the amount comes
    // from ImpuestoCompra.
    const QString id = Id('9', Numero);
    Ejecutar(QStringLiteral("INSERT INTO Impuestos (id, idempresa, simpuesto, rporc, idtipoimpuesto, itipo, bactivo) VALUES "
                            "(%1, %2, %3, 0, %4, 1, 'T')")
                 .arg(QuotedStr(id), QuotedStr(Empresa), QuotedStr(Nombre), QString::number(Tipo)));
    return id;
  }

  // The values of one purchase, with defaults that agree: 1000 net + 210 tax = 1210 gross. The
  // sign of AplicStock is the opposite of a sale's, since a purchase brings stock in.
  struct TCompraLibro {
    QString Tipo = QStringLiteral("FCA");
    int PV = 5;
    int Numero = 1;
    int Sucursal = 1;
    QString Fecha = Momento(2026, 3, 10);
    QString IdProveedor;
    int AplicStock = 1;  // a purchase; -1 a return to the supplier
    double Neto = 1000, Descuento = 0, Impuestos = 210, Bruto = 1210;
  };
  QString Compra(const TCompraLibro& C) {
    const QString id = Id('7', ++compras_);
    // The first arg call fills %1 to %9 and the second %10 to %13. Every purchase is written as
    // confirmed and not voided, with condition CDO; the struct has no field to change that.
    Ejecutar(QStringLiteral("INSERT INTO Compras (id, idempresa, idsucursal, idproveedor, idtipodoc, idpv, idnumdoc, fdocumento, "
                            "rtotneto, rtotdescuento, rtotimpuestos, rtotbruto, scondventa, banulado, iaplicstock, bconfirmado) "
                            "VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, 'CDO', 'F', %13, 'T')")
                 .arg(QuotedStr(id), QuotedStr(kEmpresa), QString::number(C.Sucursal),
                      C.IdProveedor.isEmpty() ? QStringLiteral("NULL") : QuotedStr(C.IdProveedor), QuotedStr(C.Tipo),
                      QString::number(C.PV), QString::number(C.Numero), QuotedStr(C.Fecha), FormatearNumeroSQL(C.Neto))
                 .arg(FormatearNumeroSQL(C.Descuento), FormatearNumeroSQL(C.Impuestos), FormatearNumeroSQL(C.Bruto),
                      QString::number(C.AplicStock)));
    return id;
  }
  // Links a tax to a purchase with its amount. The purchase's own tax total is left as it was, so
  // a test that compares both must pass matching figures. Empresa is the company of this row,
  // independent of that of the purchase and the tax.
  void ImpuestoCompra(const QString& IdCompra, const QString& IdImpuesto, double Monto, const QString& Empresa = kEmpresa) {
    Ejecutar(QStringLiteral("INSERT INTO ImpuestosXCompra (id, idempresa, idcompra, idimpuesto, rmonto) VALUES (%1, %2, %3, %4, %5)")
                 .arg(QuotedStr(Id('8', ++impuestosCompra_)), QuotedStr(Empresa), QuotedStr(IdCompra), QuotedStr(IdImpuesto),
                      FormatearNumeroSQL(Monto)));
  }

  // Held by pointer so that the clock is fixed only between SetUp and TearDown.
  std::unique_ptr<TRelojFijo> reloj;

private:
  // The last number used per table, raised before use, so the first row gets 1. GoogleTest makes a
  // new fixture object for each test, so the ids start over and are predictable.
  int ventas_ = 0, items_ = 0, vendedores_ = 0, sucursales_ = 0, compras_ = 0, impuestosCompra_ = 0;
};
