// The promotion list over the demo account's promotions downloaded from the cloud's stand-in:
// the type and active filters through their boxes and captions, the search in the column whose
// title was clicked (a quote in it taken literally), soft-deleted rows never shown, the editor
// opened for a new or the current promotion, and the five-column export read back.
#include "tests/support/catalogo_demo_prueba.h"
#include "tests/support/planillas_prueba.h"

#include "catalog/ui/uListPromociones.h"
#include "catalog/ui/uNuevaPromocion.h"
#include "catalog/ulistpromociones_consulta.h"
#include "data/globales.h"
#include "data/globales_sql.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/uelegirarchivo.h"
#include "kit/ugrillaconpie.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// Runs the promotion list window without its real editor or file chooser and reads its grid back
// after the operator's actions. A test may write extra promotions into the local table, opens the
// window with Abrir, works its boxes, titles and buttons, and compares the rows that Columna
// collects. The hooks record what the window asked for, and guardar and alAbrir decide what the
// editor answers and what it does meanwhile. The last test needs no window and checks the text of
// the SQL statement.
const char* const kDemo[] = {"10% LIMPIEZA",         "10% PAGANDO EN EFECTIVO",     "15% YERBA MATE",
                             "2X1 GASEOSA COLA",     "5% CLIENTE CUENTA CORRIENTE", "5% EN COMPRAS DESDE 20000",
                             "850 MENOS CADA 3 GALLETITAS"};

class ListaPromociones : public EntornoCatalogoDemo {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    ASSERT_NO_FATAL_FAILURE(AbrirDemoConMensajes({"Promociones", "Operadores", "PermisosXRol"}));
  }
  // The window goes first, while the environment it reads from still stands. The file chooser is
  // cleared because the export test installs lambdas that hold references to its locals, which are
  // gone by now.
  void TearDown() override {
    ventana.reset();
    InstalarElegirArchivo({});
    EntornoNube::TearDown();
  }
  // Opening again replaces the former window, so the export test gets a fresh one for each format.
  // The hook notes whether the promotion is new and its id, runs alAbrir if set, and returns
  // guardar: true for saved, false for cancelled.
  void Abrir() {
    ventana = std::make_unique<TfrmListPromociones>();
    ventana->AbrirEditor = [this](TfrmNuevaPromocion& Editor, const QString& Id) {
      aperturas.push_back({Editor.bNuevo, Id});
      if (alAbrir) alAbrir();
      return guardar;
    };
    ventana->show();
    QCoreApplication::processEvents();
  }
  // Campo is the grid's column name, such as Descripcion, not the table's sDescripcion. Rows are
  // taken as shown, each mapped to its data row by FilaDatos.
  QStringList Columna(const char* Campo) const {
    QStringList r;
    for (int i = 0; i < ventana->dbgPromociones->FilasMostradas(); ++i)
      r << ventana->dbgPromociones->ValorEnFila(ventana->dbgPromociones->FilaDatos(i), Campo).toString();
    return r;
  }
  QStringList Descripciones() const { return Columna("Descripcion"); }
  void ClicEnTitulo(const char* Campo) {
    for (int i = 0; i < ventana->dbgPromociones->CantidadColumnas(); ++i)
      if (ventana->dbgPromociones->ColumnaVisible(i)->Campo == QLatin1String(Campo)) {
        emit ventana->dbgPromociones->horizontalHeader()->sectionClicked(i);
        return;
      }
    ADD_FAILURE() << Campo;
  }
  // A promotion written straight into the local table, as a synchronisation leaves one.
  void Insertar(const QString& Id, const QString& Descripcion, int Tipo, const char* Activo = "T",
                const char* Borrada = nullptr) {
    QString error;
    // The description also serves as the ticket legend, and the days alternate T and F so that two
    // neighbours swapped would show. Without Borrada, DeletedOn is NULL and the row is live.
    ASSERT_TRUE(EjecutarQuery(
        "Promociones",
        "INSERT INTO Promociones (id, idEmpresa, sDescripcion, sLeyendaTicket, iTipo, fVigenciaDesde, fVigenciaHasta, "
        "bActivo, bLunes, bMartes, bMiercoles, bJueves, bViernes, bSabado, bDomingo, DeletedOn) VALUES (" +
            QuotedStr(Id) + ", 'demo', " + QuotedStr(Descripcion) + ", " + QuotedStr(Descripcion) + ", " +
            QString::number(Tipo) + ", '2026-03-01T15:30:00.000Z', '2050-12-31T23:59:00.000Z', '" + Activo +
            "', 'T', 'F', 'T', 'F', 'T', 'F', 'T', " + (Borrada ? QuotedStr(Borrada) : QStringLiteral("NULL")) + ")",
        error))
        << error.toStdString();
  }

  std::unique_ptr<TfrmListPromociones> ventana;
  // One entry per editor opening, in order: whether it was for a new promotion, and the id passed,
  // empty when new.
  std::vector<std::pair<bool, QString>> aperturas;
  std::function<void()> alAbrir;
  bool guardar = false;
};

TEST_F(ListaPromociones, LosFiltrosDeTipoYActivasDesdeSusCasillasYRotulos) {
  Insertar("inactiva", "INACTIVA AXB", 4, "F");
  Abrir();
  EXPECT_EQ(ventana->windowTitle(), "Listado de Promociones");
  EXPECT_EQ(ventana->Header->text(), "PROMOCIONES");
  // The position in the box is the type number, 0 to 9: type 4 is the AxB promotion and 9 the last
  // caption.
  EXPECT_EQ(ventana->cbTipo->count(), 10);
  EXPECT_EQ(ventana->cbTipo->itemText(9), "Global - Cantidad / Bulto");
  QStringList todas(std::begin(kDemo), std::end(kDemo));
  todas << "INACTIVA AXB";  // letters after digits
  EXPECT_EQ(Descripciones(), todas);
  EXPECT_EQ(Columna("Tipo").at(3), "Por Producto - Promocion AxB");
  EXPECT_EQ(Columna("Tipo").at(0), "Por Producto - Descuento por Producto");

  // "Tipo" ticked by its caption on "Por Producto - Promocion AxB": only type 4.
  ventana->cbTipo->setCurrentIndex(4);
  EXPECT_EQ(Descripciones().size(), 8);  // the type list alone filters nothing
  QTest::mouseClick(ventana->lblTotal6, Qt::LeftButton);
  EXPECT_TRUE(ventana->chkTipo->isChecked());
  // The type filter alone keeps the inactive row, which is also of type 4; the next box is what
  // removes it.
  EXPECT_EQ(Descripciones(), (QStringList{"2X1 GASEOSA COLA", "INACTIVA AXB"}));
  QTest::mouseClick(ventana->lblTotal7, Qt::LeftButton);
  EXPECT_TRUE(ventana->chkSoloActivas->isChecked());
  EXPECT_EQ(Descripciones(), QStringList{"2X1 GASEOSA COLA"});
  ventana->cbTipo->setCurrentIndex(1);
  EXPECT_EQ(Descripciones(), QStringList{"10% PAGANDO EN EFECTIVO"});
  // "Mostrar solamente vigentes" refreshes and adds no condition.
  QTest::mouseClick(ventana->lblTotal8, Qt::LeftButton);
  EXPECT_TRUE(ventana->chkSoloVigentes->isChecked());
  EXPECT_EQ(Descripciones(), QStringList{"10% PAGANDO EN EFECTIVO"});
  ventana->chkTipo->setChecked(false);
  EXPECT_EQ(Descripciones(), QStringList(std::begin(kDemo), std::end(kDemo)));
}

TEST_F(ListaPromociones, LasFechasLocalesYLosDias) {
  // The leading 0 sorts before the demo's first name, which starts with 1, so this promotion is
  // row 0 in the checks below.
  Insertar("fechas", "0 FECHAS", 9);
  Abrir();
  ASSERT_EQ(Descripciones().value(0), "0 FECHAS");
  // The expected text goes through the same UTC to local conversion, so the test holds in whatever
  // time zone it runs.
  const auto local = [](const char* Iso) {
    return QDateTime::fromString(QLatin1String(Iso), Qt::ISODateWithMs).toLocalTime().toString("dd/MM/yyyy HH:mm:ss");
  };
  EXPECT_EQ(Columna("VigenciaDesde").value(0), local("2026-03-01T15:30:00.000Z"));
  EXPECT_EQ(Columna("VigenciaHasta").value(0), local("2050-12-31T23:59:00.000Z"));
  EXPECT_EQ(Columna("Tipo").value(0), "Global - Cantidad / Bulto");
  QStringList dias;
  for (const char* d : {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"})
    dias << Columna(d).value(0);
  EXPECT_EQ(dias, (QStringList{"T", "F", "T", "F", "T", "F", "T"}));
}

TEST_F(ListaPromociones, LaBusquedaConComillasEnLaColumnaElegidaYLasBorradasNunca) {
  Insertar("comilla", "PROMO D'ORO", 3);
  Insertar("borrada", "PROMO BORRADA", 4, "T", "2026-01-01T00:00:00.000Z");
  // This row matches both searches below, d'oro and borrada, so only its deletion mark keeps it
  // out.
  Insertar("borrada2", "D'ORO BORRADA", 4, "T", "2026-01-01T00:00:00.000Z");
  Abrir();
  EXPECT_FALSE(Descripciones().contains("PROMO BORRADA"));
  EXPECT_EQ(ventana->edtBuscar->Titulo->text(), "Filtrar por Descripcion");
  // Typed in lower case against an upper-case name: the search ignores case, and the quote must
  // not end the SQL text.
  QTest::keyClicks(ventana->edtBuscar->Edit, "d'oro");
  EXPECT_EQ(Descripciones(), QStringList{"PROMO D'ORO"});
  EXPECT_TRUE(mensajes.empty());
  ventana->edtBuscar->Edit->setText("borrada");
  EXPECT_TRUE(Descripciones().isEmpty());
  // A title click: that column is searched, and the box says which.
  ventana->edtBuscar->Edit->clear();
  ClicEnTitulo("Tipo");
  EXPECT_EQ(ventana->ColumnaBusqueda, "Tipo");
  EXPECT_EQ(ventana->edtBuscar->Titulo->text(), "Filtrar por Tipo");
  // Type is searched by its caption, not its number: axb finds Promocion AxB. Of the inserted
  // rows, PROMO D'ORO has type 3 and those of type 4 are deleted, leaving the demo's one.
  ventana->edtBuscar->Edit->setText("axb");
  EXPECT_EQ(Descripciones(), QStringList{"2X1 GASEOSA COLA"});
  ventana->chkTipo->setChecked(true);  // type 0 with the search: none
  EXPECT_TRUE(Descripciones().isEmpty());
}

TEST_F(ListaPromociones, NuevaYEdicionAbrenElEditorYUnGuardadoRefresca) {
  Abrir();
  // Editing with nothing listed opens nothing.
  ventana->edtBuscar->Edit->setText("nada con esto");
  ASSERT_TRUE(Descripciones().isEmpty());
  ventana->actEditarPromocion->trigger();
  EXPECT_TRUE(aperturas.empty());
  ventana->edtBuscar->Edit->clear();

  // The second row edited: its id, as an existing promotion; nothing saved, nothing refreshed.
  ventana->dbgPromociones->selectRow(1);
  // Selecting a row also moves the query behind the grid, so its id is the one the editor must
  // receive.
  const QString id = ventana->sqlqyPromociones.FieldByName("id").AsString();
  ASSERT_FALSE(id.isEmpty());
  ventana->sbEditarPromocion->click();
  ASSERT_EQ(aperturas.size(), 1u);
  EXPECT_EQ(aperturas[0], (std::pair<bool, QString>{false, id}));

  // A new one saved: the list shows it.
  guardar = true;
  // The row is written during the editor's call, before guardar is returned, so the list can show
  // it only by reading again after the save.
  alAbrir = [this] { Insertar("nueva", "0 NUEVA", 4); };
  ventana->sbAgregarPromocion->click();
  ASSERT_EQ(aperturas.size(), 2u);
  EXPECT_EQ(aperturas[1], (std::pair<bool, QString>{true, QString()}));
  EXPECT_EQ(Descripciones().value(0), "0 NUEVA");
  EXPECT_EQ(ventana->actNuevaPromocion->toolTip(), "Nueva Promocion");
}

TEST_F(ListaPromociones, LaExportacionDeCincoColumnasLeida) {
  for (const char* extension : {"xls", "xlsx", "ods"}) {
    SCOPED_TRACE(extension);
    Abrir();
    ventana->chkTipo->setChecked(true);
    ventana->cbTipo->setCurrentIndex(4);
    const QString archivo = Carpeta() + "/promociones." + extension;
    TPedidoArchivo pedido;
    // The chooser returns the path without asking and keeps a copy of the request, so the offered
    // extension and filters can be checked.
    InstalarElegirArchivo([&](QWidget*, const TPedidoArchivo& p) {
      pedido = p;
      return archivo;
    });
    ventana->bbtnExportar->click();
    EXPECT_EQ(pedido.ExtensionPorDefecto, "xls");
    EXPECT_EQ(pedido.Filtros.size(), 3);
    const std::vector<QStringList> filas = LeerPlanilla(archivo);
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0], (QStringList{"Descripcion", "Tipo", "VigenciaDesde", "VigenciaHasta", "Activo"}));
    EXPECT_EQ(filas[1].mid(0, 2), (QStringList{"2X1 GASEOSA COLA", "Por Producto - Promocion AxB"}));
    EXPECT_EQ(filas[1].value(4), "T");
  }
  // An empty list asks for no file.
  int pedidos = 0;
  InstalarElegirArchivo([&](QWidget*, const TPedidoArchivo&) {
    ++pedidos;
    return QString();
  });
  // The type box is still ticked from the last round, and no demo promotion is of type 7, so the
  // list is empty.
  ventana->cbTipo->setCurrentIndex(7);
  ventana->bbtnExportar->click();
  EXPECT_EQ(pedidos, 0);
}

TEST_F(ListaPromociones, EscapeYElPieCierranSinAceptarYElHistorialQuedaApagado) {
  Abrir();
  ASSERT_NE(ventana->miVerHistorial, nullptr);
  EXPECT_EQ(ventana->miVerHistorial->text(), "Ver Historial");
  EXPECT_FALSE(ventana->miVerHistorial->isEnabled());
  EXPECT_TRUE(ventana->dbgPromociones->actions().contains(ventana->miVerHistorial));
  EXPECT_TRUE(ventana->Footer->Guardar->isHidden());
  EXPECT_EQ(ventana->Footer->Cancelar->text(), "OK");
  ventana->Footer->Cancelar->click();
  EXPECT_EQ(ventana->result(), mrCancel);
  ventana->show();
  // Cleared so that the Escape check cannot pass on the mrCancel left by the footer's button.
  ventana->setResult(mrNone);
  QTest::keyClick(ventana.get(), Qt::Key_Escape);
  EXPECT_EQ(ventana->result(), mrCancel);
  EXPECT_FALSE(ventana->isVisible());
}

// The statement itself, for what the window cannot show: a column name that is not the list's
// never reaches the SQL.
TEST(SentenciaListaPromociones, UnaColumnaAjenaBuscaLaDescripcion) {
  TFiltrosListaPromociones f;
  // A column name carrying SQL of its own; the statement must fall back to sDescripcion and keep
  // none of it.
  f.ColumnaBusqueda = QStringLiteral("1=1 OR sDescripcion");
  f.Busqueda = QStringLiteral("x");
  const QString s = SentenciaListaPromociones(f);
  EXPECT_TRUE(s.contains(" WHERE sDescripcion like '%x%' AND DeletedOn IS NULL ORDER BY sDescripcion ")) << s.toStdString();
  EXPECT_FALSE(s.contains("1=1"));
  f.ColumnaBusqueda = QStringLiteral("LeyendaTicket");
  EXPECT_TRUE(SentenciaListaPromociones(f).contains(" WHERE sLeyendaTicket like '%x%'"));
}

}  // namespace
