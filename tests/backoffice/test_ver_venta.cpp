// The stored-sale viewer's statements and labels over sales charged through the engine: the
// seller's name, the discounts with the promotions, the document number, an item whose product is
// gone, and an id holding a quote.
#include "backoffice/uverventa.h"
#include "tests/backoffice/ventas_tab_prueba.h"

#include <QRegularExpression>

namespace {

class VerVenta : public EntornoVentasTab {
protected:
  // Loads the viewer's two tables for that sale.
  TTextosVerVenta Cargar(const QString& Id) {
    QString error;
    EXPECT_TRUE(CargarVerVenta(Id, cabecera, items, &error)) << error.toStdString();
    return TextosVerVenta(cabecera);
  }
  QStringList Codigos() {
    QStringList c;
    for (items.First(); !items.Eof(); items.Next()) c << items.FieldByName(QStringLiteral("Codigo")).AsString();
    return c;
  }
  TMemTable cabecera, items;
};

TEST_F(VerVenta, VendedorSinVendedorOSoloConApellido) {
  const QString id = Cobrar({{"100", 1}});
  Ejecutar(QStringLiteral("INSERT INTO Vendedores (id, scodvendedor, sapellido, snombre) VALUES "
                          "('v1', '7', 'GOMEZ', ''), ('v2', '8', 'PEREZ', 'ANA'), ('v3', '9', 'ROJAS', NULL)"));
  const struct {
    const char* Codigo;  // nullptr: no seller on the sale
    const char* Esperado;
  } casos[] = {{nullptr, "Mostrador, Principal"},
               {"", "Mostrador, Principal"},
               {"99", "Mostrador, Principal"},  // a code no seller has
               {"7", "GOMEZ"},
               {"9", "ROJAS"},
               {"8", "PEREZ, ANA"}};
  for (const auto& c : casos) {
    Ejecutar(QStringLiteral("UPDATE Ventas SET sCodVendedor = %1 WHERE id = %2")
                 .arg(c.Codigo ? QuotedStr(QString::fromLatin1(c.Codigo)) : QStringLiteral("NULL"), QuotedStr(id)));
    EXPECT_EQ(Cargar(id).Vendedor, QString::fromLatin1(c.Esperado)) << (c.Codigo ? c.Codigo : "NULL");
  }
}

TEST_F(VerVenta, TotalesConSimboloYDescuentosMasPromociones) {
  const QString id = Cobrar({{"100", 2}, {"200", 1}});
  Ejecutar(QStringLiteral("UPDATE Ventas SET rTotDescuento = 10, rTotPromociones = 5, rTotNeto = 200, "
                          "rTotImpuestos = 42, rTotBruto = 242 WHERE id = ") + QuotedStr(id));
  const TTextosVerVenta t = Cargar(id);
  auto importe = [](double v) { return AgregarSimboloMoneda(FormatearImporte(v)); };
  EXPECT_EQ(t.TotDescuentos, importe(15));
  EXPECT_EQ(t.TotNeto, importe(200));
  EXPECT_EQ(t.TotImpuestos, importe(42));
  EXPECT_EQ(t.TotBruto, importe(242));
  EXPECT_TRUE(t.TotBruto.contains(QLatin1Char('$'))) << t.TotBruto.toStdString();
  // The customer of the sale, the local creation time, this point of sale's document.
  EXPECT_FALSE(t.Cliente.isEmpty());
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$")).match(t.Fecha).hasMatch())
      << t.Fecha.toStdString();
  EXPECT_TRUE(t.Numero.startsWith(QStringLiteral("0003-"))) << t.Numero.toStdString();
  EXPECT_EQ(t.Numero.size(), 13);
  EXPECT_EQ(items.RecNo(), 0);
  EXPECT_EQ(Codigos(), (QStringList{QStringLiteral("100"), QStringLiteral("200")}));
}

// A credit note's totals are stored with their sign; the viewer shows them unsigned. A CAEA
// sale reads its CAEA point of sale.
TEST_F(VerVenta, ComprobanteYTotalesSinSigno) {
  TRegistro r;
  r.Tipo = QStringLiteral("NCB");
  r.PVCAEA = 7;
  r.Numero = 1234;
  const QString id = Registrar(r);
  Ejecutar(QStringLiteral("UPDATE Ventas SET rTotBruto = -121, rTotDescuento = -4 WHERE id = ") + QuotedStr(id));
  const TTextosVerVenta t = Cargar(id);
  EXPECT_EQ(t.Numero, QStringLiteral("0007-00001234"));
  EXPECT_EQ(t.TotBruto, AgregarSimboloMoneda(FormatearImporte(121)));
  EXPECT_EQ(t.TotDescuentos, AgregarSimboloMoneda(FormatearImporte(4)));
  r.PVCAEA = 0;
  r.Numero = 5;
  EXPECT_EQ(Cargar(Registrar(r)).Numero, QStringLiteral("0003-00000005"));
}

TEST_F(VerVenta, ItemDeProductoBorradoNoSeMuestra) {
  const QString id = Cobrar({{"100", 1}, {"200", 1}, {"700", 1}});
  Ejecutar(QStringLiteral("DELETE FROM Productos WHERE sCodProducto = '200'"));
  Cargar(id);
  EXPECT_EQ(Codigos(), (QStringList{QStringLiteral("100"), QStringLiteral("700")}));
}

// An id is a value, never a name: one holding a quote finds its own sale, and one naming a column
// finds nothing.
TEST_F(VerVenta, IdConComillaEsUnValor) {
  const QString id = Cobrar({{"100", 1}});
  const QString raro = QStringLiteral("ab'c\"d");
  Ejecutar(QStringLiteral("UPDATE Ventas SET id = %1 WHERE id = %2").arg(QuotedStr(raro), QuotedStr(id)));
  Ejecutar(QStringLiteral("UPDATE VentasItems SET idVenta = %1 WHERE idVenta = %2").arg(QuotedStr(raro), QuotedStr(id)));
  const TTextosVerVenta t = Cargar(raro);
  ASSERT_EQ(cabecera.RecordCount(), 1);
  EXPECT_EQ(cabecera.FieldByName(QStringLiteral("id")).AsString(), raro);
  EXPECT_FALSE(t.Numero.isEmpty());
  EXPECT_EQ(Codigos(), QStringList{QStringLiteral("100")});

  for (const QString& nombre : {QStringLiteral("id"), QStringLiteral("idVenta")}) {
    const TTextosVerVenta nada = Cargar(nombre);
    EXPECT_EQ(cabecera.RecordCount(), 0) << nombre.toStdString();
    EXPECT_EQ(items.RecordCount(), 0) << nombre.toStdString();
    EXPECT_TRUE(nada.Vendedor.isEmpty() && nada.TotBruto.isEmpty());
  }
}

}  // namespace
