// The stock recalculation window on the real main window over the demo account: its command
// opens it, and once it closes the frame reads its products back from the database, whether or
// not something was recalculated.
#include "catalog/ui/uRecalcularStock.h"
#include "tests/catalog_ui/main_catalogo_prueba.h"

#include "app/ucomandos.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "platform/memtable.h"

#include <QAction>
#include <QRadioButton>

namespace {

using RecalcularMain = EntornoMainCatalogo;

TEST_F(RecalcularMain, ElComandoAbreLaVentanaYAlCerrarLosProductosSeRecargan) {
  QAction* a = ventana->Accion(QStringLiteral("actRecalcularStock"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(), "Recalcular Stock");
  ASSERT_TRUE(a->isEnabled());
  TMemTable* productos = ventana->Tablas.TablaEnMemoria(QStringLiteral("Productos"));
  ASSERT_NE(productos, nullptr);
  ASSERT_FALSE(productos->IsEmpty());
  productos->SetFiltered(false);
  productos->First();
  const QString id = productos->FieldByName(QStringLiteral("id")).AsString();
  ASSERT_NE(productos->FieldByName(QStringLiteral("rStock")).AsFloat(), 4242.0);
  int abiertas = 0;
  InstalarEjecutorModal([&](QDialog& d) {
    auto* v = qobject_cast<TfrmRecalcularStock*>(&d);
    if (!v) return int(mrCancel);
    ++abiertas;
    v->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(v->rbCompletoRapido->isChecked());
    // Someone else's write while it is open: closing still reads the products back.
    QString error;
    EXPECT_TRUE(EjecutarQuery(QStringLiteral("Productos"),
                              QStringLiteral("UPDATE Productos SET rStock=4242 WHERE id=") + QuotedStr(id), error))
        << error.toStdString();
    v->actCancelar->trigger();
    return v->result();
  });
  a->trigger();
  EXPECT_EQ(abiertas, 1);
  productos->SetFiltered(false);
  ASSERT_TRUE(productos->Locate(QStringLiteral("id"), id));
  EXPECT_EQ(productos->FieldByName(QStringLiteral("rStock")).AsFloat(), 4242.0);
}

}  // namespace
