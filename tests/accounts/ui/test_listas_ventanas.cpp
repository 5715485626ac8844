// The customer and seller lists offscreen over the fixture's database: the default customers
// that cannot be edited, the search column by title, the exports read back, the waiter wording,
// and a new seller stored active with its branch.
#include "accounts/ui/uListClientes.h"
#include "kit/uventanas.h"
#include "accounts/ui/ulistvendedores.h"
#include "dialogs/udynform2.h"
#include "kit/MostrovaLite.h"
#include "kit/ugrillaconpie.h"
#include "data/globales_esquema.h"
#include "tests/support/cuentas_prueba.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Drives the customer and seller list windows through their own actions and fields, over the
// fixture's database and without a user. IrA leaves a dataset on a row, an action then works on
// that current row, and the outcome is read from the dataset, the grid, the recorded messages or
// the exported file. Dialogs opened on the way are answered by a queued timer or by the modal
// runner. The runner and iCantidadDeMesas outlive a test, so TearDown resets them before the base
// fixture ends.
class ListasVentanas : public EntornoCuentas {
protected:
  // The installed runner may hold references to locals of the finished test; replacing it with an
  // empty one keeps them from being used later.
  void TearDown() override {
    InstalarEjecutorModal({});
    iCantidadDeMesas = 0;
    EntornoCuentas::TearDown();
  }
  // Walks the rows from 0 and stops with the cursor on the first exact match, which is what the
  // actions need. When it returns false the cursor stays on the last row reached, so callers
  // assert the result before going on.
  static bool IrA(TDataSet& D, const char* Campo, const QString& Valor) {
    for (int i = 0; i < D.RecordCount(); ++i)
      if (D.MoverA(i) && D.FieldByName(QLatin1String(Campo)).AsString() == Valor) return true;
    return false;
  }
  static QString Leer(const QString& Archivo) {
    QFile f(Archivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
};

TEST_F(ListasVentanas, ClientesPredeterminadosBusquedaPorTipoYExportacion) {
  // The two creators differ only in case and are written before the window loads its rows.
  Ejecutar(QStringLiteral("UPDATE Clientes SET soperadorcreacion='MOSTROVA' WHERE id=") + QuotedStr(IdCliente(QStringLiteral("3"))));
  Ejecutar(QStringLiteral("UPDATE Clientes SET soperadorcreacion='mostrova' WHERE id=") + QuotedStr(IdCliente(QStringLiteral("2"))));
  TfrmListClientes v;
  v.Clientes = &Clientes;
  v.show();
  Procesar();
  EXPECT_EQ(v.sqlqyClientes.RecordCount(), 3);

  // "MOSTROVA" exactly is a default customer: a message and no editor.
  ASSERT_TRUE(IrA(v.sqlqyClientes, "Codigo", QStringLiteral("3")));
  v.actEditarClienteExecute();
  ASSERT_FALSE(mensajes.empty());
  EXPECT_EQ(mensajes.back().Texto, QStringLiteral("No se pueden editar los clientes predeterminados."));
  // The same word in lower case opens the customer editor like any other creator.
  QString abierta;
  // Queued before the action because the editor blocks inside actEditarClienteExecute: the timer
  // fires in the dialog's own event loop, notes its class and closes it so that the call returns.
  // If no editor opened, abierta would stay empty and the comparison below would fail.
  QTimer::singleShot(0, [&abierta] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      abierta = QString::fromLatin1(w->metaObject()->className());
      w->close();
    }
  });
  ASSERT_TRUE(IrA(v.sqlqyClientes, "Codigo", QStringLiteral("2")));
  v.actEditarClienteExecute();
  EXPECT_EQ(abierta, QStringLiteral("TfrmNuevoCliente"));

  // The search follows the clicked title.
  int tipo = -1;
  // The title click takes a visible column's index, so the column is looked up by its title and
  // the test does not depend on the column order.
  for (int i = 0; i < v.dbgClientes->CantidadColumnas(); ++i)
    if (v.dbgClientes->ColumnaVisible(i)->Titulo == QLatin1String("Tipo")) tipo = i;
  ASSERT_GE(tipo, 0);
  v.dbgClientesTitleClick(tipo);
  EXPECT_EQ(v.lblBuscar->text(), QStringLiteral("Filtar por Tipo"));
  // Changing the text is enough to filter again. A fragment shared by the types of the 3 customers
  // keeps all 3 rows, and a type that none of them has leaves 0.
  v.edtBuscar->setText(QStringLiteral("ningu"));
  EXPECT_EQ(v.sqlqyClientes.RecordCount(), 3);
  v.edtBuscar->setText(QStringLiteral("MAYORISTA"));
  EXPECT_EQ(v.sqlqyClientes.RecordCount(), 0);
  v.edtBuscar->clear();

  v.ArchivoExportacion = Carpeta() + QStringLiteral("/clientes.csv");
  v.actExportarClientesExecute();
  const QString csv = Leer(v.ArchivoExportacion);
  EXPECT_TRUE(csv.startsWith(QStringLiteral("Codigo"))) << csv.toStdString();
  // One line of titles plus 3 customers makes 4 line ends, the last row's included.
  EXPECT_EQ(csv.count(QLatin1Char('\n')), 4) << csv.toStdString();
}

TEST_F(ListasVentanas, VendedoresYCamareros) {
  {
    TfrmListVendedores v;
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Listado de Vendedores"));
    // isVisibleTo tells whether the button would show if the window did, so it works before
    // show().
    EXPECT_FALSE(v.bbtnAsignarMesas->isVisibleTo(&v));
  }
  // Set before the second window is built, since the title and the button are checked right after
  // construction.
  iCantidadDeMesas = 12;
  TfrmListVendedores v;
  EXPECT_EQ(v.windowTitle(), QStringLiteral("Listado de Camareros"));
  EXPECT_EQ(v.Header->text(), QStringLiteral("LISTADO DE CAMAREROS"));
  EXPECT_TRUE(v.bbtnAsignarMesas->isVisibleTo(&v));
  v.show();
  Procesar();
  const int antes = v.sqlqyVendedores.RecordCount();
  // The column titles stand above the rows, and the footer below them.
  {
    const QRect titulos = v.dbgVendedores->horizontalHeader()->geometry();
    const QRect filas = v.dbgVendedores->viewport()->geometry();
    // Both rectangles are in the grid's coordinates, and bottom() is the last pixel inside: a
    // header 24 pixels high from 0 ends at 23. The rows must leave room for the footer, so in a
    // grid 300 pixels high they have to end before 290.
    EXPECT_GT(titulos.height(), 0);
    EXPECT_GE(filas.top(), titulos.bottom());
    EXPECT_LT(filas.bottom(), v.dbgVendedores->height() - 10);
  }
  // "Activo" is a check box, without the 'T'/'F' text.
  {
    QAbstractItemModel* m = v.dbgVendedores->model();
    const int col = v.dbgVendedores->CantidadColumnas() - 1;
    ASSERT_EQ(v.dbgVendedores->ColumnaVisible(col)->Campo, QStringLiteral("Activo"));
    // With no rows the loop below would check nothing and still pass.
    ASSERT_GT(m->rowCount(), 0);
    for (int f = 0; f < m->rowCount(); ++f) {
      const bool activo = v.dbgVendedores->ValorEnFila(f, QStringLiteral("Activo")).toString() == QLatin1String("T");
      EXPECT_EQ(m->data(m->index(f, col), Qt::CheckStateRole).toInt(), activo ? int(Qt::Checked) : int(Qt::Unchecked));
      EXPECT_TRUE(m->data(m->index(f, col), Qt::DisplayRole).toString().isEmpty());
    }
  }

  // A new waiter with "Activo" unticked is stored active, with the branch and the next code.
  QString titulo;
  // Called with the dialog while actAgregarVendedorExecute is still running. A dialog other than
  // the dynamic form is cancelled, which would leave the row count unchanged and fail the test.
  InstalarEjecutorModal([&titulo](QDialog& d) {
    auto* f = qobject_cast<TfrmDynForm2*>(&d);
    if (!f) return int(mrCancel);
    titulo = f->windowTitle();
    // Fills in a control found by its field name, and returns false when there is no such edit so
    // that the caller can report it.
    auto texto = [f](const char* Campo, const char* Valor) {
      auto* e = qobject_cast<TMostrovaLiteMaterialEdit*>(f->BuscarControl(QLatin1String(Campo)));
      if (e && e->Edit) e->Edit->setText(QLatin1String(Valor));
      return e != nullptr;
    };
    EXPECT_TRUE(texto("sApellido", "PEREZ"));
    EXPECT_TRUE(texto("sNombre", "LUIS"));
    auto* activo = qobject_cast<QAbstractButton*>(f->BuscarControl(QStringLiteral("bActivo")));
    EXPECT_TRUE(activo && activo->isChecked());  // ticked at start
    if (activo) activo->setChecked(false);
    f->actGrabarExecute();
    // The dialog's own result after saving is handed back, not a fixed mrOk, so the list sees what
    // the save decided.
    return f->result();
  });
  v.actAgregarVendedorExecute();
  EXPECT_EQ(v.sqlqyVendedores.RecordCount(), antes + 1);
  const QList<QVariantMap> f = Filas(QStringLiteral("SELECT * FROM Vendedores WHERE sapellido='PEREZ'"));
  ASSERT_EQ(f.size(), 1);
  EXPECT_EQ(f[0].value(QStringLiteral("bactivo")).toString(), QStringLiteral("T"));
  EXPECT_EQ(f[0].value(QStringLiteral("scodvendedor")).toString(), QStringLiteral("2"));
  // The branch is compared only when the table has that column.
  if (f[0].contains(QStringLiteral("idsucursal"))) {
    EXPECT_EQ(f[0].value(QStringLiteral("idsucursal")).toInt(), idSucursal);
  }

  v.ArchivoExportacion = Carpeta() + QStringLiteral("/vendedores.csv");
  v.bbtnExportarClick();
  EXPECT_TRUE(Leer(v.ArchivoExportacion).contains(QStringLiteral("PEREZ")));
}

}  // namespace
