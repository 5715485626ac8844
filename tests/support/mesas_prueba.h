#pragma once
// Table orders laid down directly in the order store's fixture database, for the move and the
// bill split: an order row on a table, its items (product by code, quantity, account, printed
// units) and their option rows, and a dump of the three order tables to prove that a failed
// write left them as they were.

#include "data/globales.h"
#include "tests/support/pedidos_prueba.h"

#include <optional>

class EntornoMesas : public EntornoPedidos {
protected:
  // A table order (kind 1, state 4) with that net total (null when none); its id.
  QString PedidoEnMesa(int Mesa, std::optional<double> Neto = 10.0) {
    const QString id = CrearGUID();
    Ejecutar(QStringLiteral("insert into Pedidos (id, idEmpresa, iMesa, iTipo, iEstado, rTotNeto, rTotBruto) "
                            "values (%1, %2, %3, 1, 4, %4, %4)")
                 .arg(QuotedStr(id), QuotedStr(idEmpresa), QString::number(Mesa),
                      Neto ? QString::number(*Neto, 'f', 4) : QStringLiteral("NULL")));
    return id;
  }
  // An item of the product of that code on line Linea: unit price 10, amounts for the quantity
  // (net 8.2645 a unit, taxes the rest, no discount); account and printed units as given (null
  // when not set).
  QString ItemEnPedido(const QString& idPedido, int Linea, const QString& Codigo, double Cantidad,
                       std::optional<int> Cuenta = 0, std::optional<double> Impreso = 0.0,
                       const QString& Nombre = {}) {
    const QString id = CrearGUID();
    const QString nombre = Nombre.isEmpty() ? QStringLiteral("PRODUCTO ") + Codigo : Nombre;
    auto num = [](double v) { return QString::number(v, 'f', 4); };
    Ejecutar(QStringLiteral("insert into PedidosItems (id, idPedido, idEmpresa, idNumLinea, idProducto, sCodProducto, sNombre, "
                            "rCantidad, rPrecioU, rNeto, rDescuentos, rImpuestos, rTotal, rCostoU, bImpreso, "
                            "iCantidadImpreso, iEstado, iCuenta) values (%1, %2, %3, %4, %5, %6, %7, %8, 10, %9, 0, %10, %11, "
                            "4, %12, %13, 4, %14)")
                 .arg(QuotedStr(id), QuotedStr(idPedido), QuotedStr(idEmpresa), QString::number(Linea),
                      QuotedStr(IdProducto(Codigo)), QuotedStr(Codigo), QuotedStr(nombre), num(Cantidad),
                      num(Cantidad * 8.2645))
                 .arg(num(Cantidad * 10 - Cantidad * 8.2645), num(Cantidad * 10),
                      QuotedStr(Impreso && *Impreso > 0 ? QStringLiteral("T") : QStringLiteral("F")),
                      Impreso ? num(*Impreso) : QStringLiteral("NULL"),
                      Cuenta ? QString::number(*Cuenta) : QStringLiteral("NULL")));
    return id;
  }
  // An option row of line Linea (the option of that product code, as the fixture names it).
  void OpcionEnLinea(const QString& idPedido, int Linea, const QString& CodigoOpcion, double Cantidad = 1) {
    Ejecutar(QStringLiteral("insert into PedidosStock (id, idPedido, idEmpresa, idNumLinea, idProducto, rCantidad) "
                            "values (%1, %2, %3, %4, %5, %6)")
                 .arg(QuotedStr(CrearGUID()), QuotedStr(idPedido), QuotedStr(idEmpresa), QString::number(Linea),
                      QuotedStr(IdOpcion(CodigoOpcion)), QString::number(Cantidad, 'f', 4)));
  }
  // Every row of Pedidos, PedidosItems and PedidosStock, each as its values joined, sorted.
  QStringList Volcado() {
    QStringList filas;
    for (const char* t : {"Pedidos", "PedidosItems", "PedidosStock"}) {
      auto f = Filas(QStringLiteral("select * from ") + QString::fromLatin1(t));
      for (f->First(); !f->Eof(); f->Next()) {
        QStringList v{QString::fromLatin1(t)};
        for (int c = 0; c < f->FieldCount(); ++c) v << f->Fields(c).AsString();
        filas << v.join(QLatin1Char('|'));
      }
    }
    filas.sort();
    return filas;
  }
};
