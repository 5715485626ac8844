#pragma once
// The stock reception's fixture: an encrypted database holding the demo account's catalogue,
// suppliers, purchases and stock counts downloaded from the cloud's stand-in, purchases of the
// test's own stored beside them, the main window's in-memory products installed, and the clock
// fixed at the moment the test starts (the demo's stock counts are dated by the real clock, and
// the recalculation counts only lines stored after them).
#include "tests/support/catalogo_demo_prueba.h"

#include "catalog/urecepciondestock_logica.h"
#include "catalog/uventanaprincipalcatalogo.h"
#include "data/fechahora.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_stock.h"
#include "data/globales_textos.h"
#include "platform/memtable.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <memory>
#include <vector>

// The main window as far as the reception uses it: its in-memory products.
class TPrincipalRecepcion : public TVentanaConTabla {
public:
  explicit TPrincipalRecepcion(TMemTable* Productos) : TVentanaConTabla(QStringLiteral("Productos"), Productos) {}
  double FactorEscalaPantalla() override { return 1.0; }
};

// One purchase of the test's own.
struct TCompraRecepcion {
  QString Tipo = QStringLiteral("CCA");
  QString Proveedor;  // empty: the demo's "DISTRIBUIDORA DEL SUR S.A."
  int PV = 5;
  qint64 Numero = 120;
  std::optional<TFechaHora> Fecha;  // local; empty: now
  QString AfectarStock = QStringLiteral("T");
  int Aplic = 1;
  QString Anulado = QStringLiteral("F");
  QVariant Recepcion;  // null: awaiting reception
  bool Borrada = false;
  double Bruto = 1210;
};
struct TLineaRecepcion {
  QString CodigoProducto;  // empty: a concept line
  double Cantidad = 10;
  int Deposito = 1;
  double Precio = 100;
};

class EntornoRecepcion : public EntornoCatalogoDemo {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    const QDateTime ahora = QDateTime::currentDateTime();
    reloj = std::make_unique<TRelojFijo>(QDateTime(ahora.date(), QTime(ahora.time().hour(), ahora.time().minute())));
    ASSERT_NO_FATAL_FAILURE(AbrirDemoConMensajes(
        {"Productos", "ProductosExtendido", "Proveedores", "Compras", "ComprasItems", "Stockenfecha"}));
    CreaEstructuraEnDataSet("Productos", productos);
    CargarTablaEnMemoria("Productos", productos);
    InstalarVentanaPrincipalCatalogo(std::make_shared<TPrincipalRecepcion>(&productos));
    proveedor = Valor("SELECT id FROM Proveedores WHERE sCodProveedor='2'").toString();
    ASSERT_FALSE(proveedor.isEmpty());
  }
  void TearDown() override {
    InstalarVentanaPrincipalCatalogo(nullptr);
    InstalarGanchoMensaje({});
    reloj.reset();
    EntornoNube::TearDown();
  }

  QVariant Valor(const QString& Sql) {
    TMemTable t;
    QString error;
    if (!CargarQueryDesdeFS(Sql, t, &error)) {
      ADD_FAILURE() << error.toStdString();
      return {};
    }
    t.First();
    return t.IsEmpty() ? QVariant() : t.Valor(0);
  }
  QString IdProducto(const QString& Codigo) {
    return Valor("SELECT id FROM Productos WHERE sCodProducto=" + QuotedStr(Codigo)).toString();
  }
  double StockEnArchivo(const QString& IdProducto) {
    return Valor("SELECT IFNULL(rStock,0) FROM Productos WHERE id=" + QuotedStr(IdProducto)).toDouble();
  }
  double StockEnMemoria(const QString& IdProducto) {
    TFiltroLevantado sinFiltro(productos);
    if (!productos.Locate("id", IdProducto)) return -999999;
    return productos.FieldByName("rStock").AsFloat();
  }
  QString Proveedor(const QString& Nombre) {
    const QString id = CrearGUID();
    Ejecutar("INSERT INTO Proveedores (id, scodproveedor, srazonsocial, scuit, scondicioniva) VALUES (" +
             QuotedStr(id) + ", '90', " + QuotedStr(Nombre) + ", '30-71111111-1', 'Responsable Inscripto')");
    return id;
  }

  // A purchase and its lines as the purchase entry stores them, marked as uploaded.
  QString Registrar(const TCompraRecepcion& C, const std::vector<TLineaRecepcion>& Lineas = {}) {
    const QString id = CrearGUID();
    const QString fecha = FechaAISOUTCSQL(C.Fecha.value_or(AhoraFH()));
    const QString sello = FechaAISOUTCSQL(AhoraFH());
    Ejecutar(QStringLiteral("INSERT INTO Compras (id, idsucursal, idproveedor, idtipodoc, idpv, idnumdoc, fdocumento, "
                            "fcarga, rtotneto, rtotdescuento, rtotimpuestos, rtotbruto, rtotsaldo, scondventa, "
                            "banulado, bafectarstock, iaplicstock, frecepcion, deletedon, insertedon, updatedon) "
                            "VALUES (%1, 1, %2, %3, %4, %5, %6, %6, %7, 0, 0, %7, 0, 'CDO', %8, %9, %10, %11, %12, "
                            "%13, %13)")
                 .arg(QuotedStr(id), QuotedStr(C.Proveedor.isEmpty() ? proveedor : C.Proveedor), QuotedStr(C.Tipo),
                      QString::number(C.PV), QString::number(C.Numero), fecha, FormatearNumeroSQL(C.Bruto),
                      QuotedStr(C.Anulado), QuotedStr(C.AfectarStock))
                 .arg(QString::number(C.Aplic), C.Recepcion.isNull() ? "NULL" : QuotedStr(C.Recepcion.toString()),
                      C.Borrada ? sello : "NULL", sello));
    int linea = 0;
    for (const TLineaRecepcion& l : Lineas) {
      const bool concepto = l.CodigoProducto.isEmpty();
      Ejecutar(QStringLiteral("INSERT INTO ComprasItems (id, idcompra, idsucursal, idnumlinea, iddeposito, idproducto, "
                              "rcantidad, rprecioneto, rpreciou, rneto, rtotal, sconcepto, insertedon, updatedon) "
                              "VALUES (%1, %2, 1, %3, %4, %5, %6, %7, %7, %8, %8, %9, %10, %10)")
                   .arg(QuotedStr(CrearGUID()), QuotedStr(id), QString::number(++linea), QString::number(l.Deposito),
                        concepto ? "NULL" : QuotedStr(IdProducto(l.CodigoProducto)), FormatearNumeroSQL(l.Cantidad),
                        FormatearNumeroSQL(l.Precio), FormatearNumeroSQL(l.Cantidad * l.Precio),
                        concepto ? QuotedStr("FLETE") : "NULL")
                   .arg(sello));
    }
    return id;
  }
  // The stored rows of a purchase and its lines, for comparing before and after.
  QString Huella(const QString& IdCompra, const QStringList& Productos) {
    QStringList h;
    TMemTable t;
    QString error;
    EXPECT_TRUE(
        CargarQueryDesdeFS("SELECT idtipodoc, idpv, idnumdoc, fdocumento, frecepcion, updatedon FROM Compras "
                           "WHERE id=" +
                               QuotedStr(IdCompra),
                           t, &error));
    for (t.First(); !t.Eof(); t.Next())
      for (int c = 0; c < t.FieldCount(); ++c) h << t.Valor(c).toString();
    EXPECT_TRUE(CargarQueryDesdeFS("SELECT rcantidad, rcantidadoriginal, updatedon FROM ComprasItems WHERE idcompra=" +
                                       QuotedStr(IdCompra) + " ORDER BY idnumlinea",
                                   t, &error));
    for (t.First(); !t.Eof(); t.Next())
      for (int c = 0; c < t.FieldCount(); ++c) h << t.Valor(c).toString();
    for (const QString& p : Productos) h << QString::number(StockEnArchivo(p)) << QString::number(StockEnMemoria(p));
    return h.join('|');
  }
  // The stock the recalculation gives the products, written into the file and the memory.
  void Recalcular(const QStringList& Productos) {
    QStringList ids;
    for (const QString& p : Productos) ids << QuotedStr(p);
    ASSERT_TRUE(RecalcularStock(" WHERE id IN (" + ids.join(',') + ")"));
    for (const QString& p : Productos) {
      TFiltroLevantado sinFiltro(productos);
      ASSERT_TRUE(productos.Locate("id", p));
      productos.Edit();
      productos.FieldByName("rStock").SetValue(StockEnArchivo(p));
      productos.Post();
    }
  }
  QStringList Textos() const {
    QStringList r;
    for (const auto& m : mensajes) r << m.Texto;
    return r;
  }

  std::unique_ptr<TRelojFijo> reloj;
  TMemTable productos;
  QString proveedor;
};
