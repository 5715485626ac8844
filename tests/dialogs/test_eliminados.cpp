// The deleted-items report over a real database (dates covering whole days, the waiter filter
// quoted), its export, the deletion-reason picker and the comment list storing new and edited
// comments through the run-time dialog.
#include "dialogs/ucomentarios.h"
#include "dialogs/udynform2.h"
#include "dialogs/ueliminados.h"
#include "dialogs/ueliminados_logica.h"
#include "dialogs/ugrilladataset.h"
#include "dialogs/umotivoeliminacion.h"
#include "kit/MostrovaLite.h"
#include "tests/support/entorno.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace {

// The report's two days (functions: the date type is not ready during static initialisation).
TFechaHora Desde() { return TFechaHora::Desde(2024, 5, 5); }
TFechaHora Hasta() { return TFechaHora::Desde(2024, 5, 7); }

class Eliminados : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      Mensajes << s.Texto;
      return TBoton::Ok;
    });
    Ejecutar("CREATE TABLE MotivosEliminacion (id TEXT(36), sMotivo TEXT(100), idEmpresa TEXT(36), InsertedOn TEXT(24),"
             " UpdatedOn TEXT(24), DeletedOn TEXT(24))");
    Ejecutar("INSERT INTO MotivosEliminacion (id, sMotivo) VALUES ('m1', 'Error de carga'), ('m2', 'Cliente se arrepintió')");
    Ejecutar("INSERT INTO MotivosEliminacion (id, sMotivo, DeletedOn) VALUES ('m3', 'Viejo', '2024-01-01T00:00:00.000Z')");
    Ejecutar("CREATE TABLE PedidosItemsEliminados (id TEXT(36), idMotivo TEXT(36), sOperador TEXT(50), sVendedor TEXT(100),"
             " iMesa INTEGER, fEliminacion TEXT(24), sLinea TEXT(100), InsertedOn TEXT(24), UpdatedOn TEXT(24),"
             " DeletedOn TEXT(24))");
    // Local moments stored as UTC texts, as the order code writes them.
    Eliminacion("e1", "m1", "Juan O'Brien", 4, TFechaHora::Desde(2024, 5, 5, 0, 0, 0), "Milanesa");
    Eliminacion("e2", "m2", "Ana Pérez", 7, TFechaHora::Desde(2024, 5, 7, 23, 59, 0), "Flan");
    Eliminacion("e3", "m1", "Pedro Obrien", 2, TFechaHora::Desde(2024, 5, 4, 23, 59, 59), "Antes");
    Eliminacion("e4", "m1", "Pedro Obrien", 2, TFechaHora::Desde(2024, 5, 8, 0, 0, 1), "Despues");
    // Comentarios is written locally (sync kind 2), as on a point of sale.
    Ejecutar("CREATE TABLE Modelos (idTabla TEXT(50), iTipoSincro INTEGER)");
    Ejecutar("INSERT INTO Modelos VALUES ('Comentarios', 2)");
    Ejecutar("CREATE TABLE Comentarios (id TEXT(36), sComentario TEXT(100), sOperadorCreacion TEXT(30), fCreacion TEXT(24),"
             " sOperadorModificacion TEXT(30), fModificacion TEXT(24), InsertedOn TEXT(24), UpdatedOn TEXT(24),"
             " DeletedOn TEXT(24))");
  }

  void Eliminacion(const char* id, const char* motivo, const QString& vendedor, int mesa, TFechaHora cuando,
                   const char* linea) {
    Ejecutar(QStringLiteral("INSERT INTO PedidosItemsEliminados (id, idMotivo, sOperador, sVendedor, iMesa, fEliminacion,"
                            " sLinea) VALUES ('%1', '%2', 'admin', %3, %4, %5, '%6')")
                 .arg(QLatin1String(id), QLatin1String(motivo), QuotedStr(vendedor), QString::number(mesa),
                      FechaAISOUTCSQL(cuando), QLatin1String(linea)));
  }

  static QStringList Columna(TMemTable& t, const char* campo) {
    QStringList r;
    for (t.First(); !t.Eof(); t.Next()) r << t.FieldByName(QLatin1String(campo)).AsString();
    return r;
  }

  QStringList Mensajes;
};

// Ends the next modal dialog by running the step on it (a modal window that is not a run-time
// dialog is closed and noted, so no test can hang on it).
void AlAbrirDialogo(std::function<void(TfrmDynForm2&)> paso, bool* abierto = nullptr) {
  QTimer::singleShot(0, [paso, abierto] {
    QWidget* modal = QApplication::activeModalWidget();
    if (abierto) *abierto = modal != nullptr;
    if (auto* dialogo = qobject_cast<TfrmDynForm2*>(modal)) paso(*dialogo);
    else if (auto* otro = qobject_cast<QDialog*>(modal)) otro->reject();
  });
}

QLineEdit* EditComentario(TfrmDynForm2& f) {
  return qobject_cast<TMostrovaLiteMaterialEdit*>(f.BuscarControl(QStringLiteral("sComentario")))->Edit;
}

}  // namespace

TEST_F(Eliminados, ReporteCubreDiasEnterosYFiltraPorVendedor) {
  TMemTable reporte;
  QString error;
  ASSERT_TRUE(CargarReporteEliminados(reporte, Desde(), Hasta(), QString(), error)) << error.toStdString();
  // 00:00 of the from-date and 23:59 of the to-date are in; a second outside either end is not.
  EXPECT_EQ(Columna(reporte, "sLinea"), QStringList({"Milanesa", "Flan"}));
  EXPECT_EQ(Columna(reporte, "fEliminacion"), QStringList({"05/05/2024 00:00:00", "07/05/2024 23:59:00"}));
  EXPECT_EQ(Columna(reporte, "sMotivo"), QStringList({"Error de carga", "Cliente se arrepintió"}));
  EXPECT_EQ(Columna(reporte, "iMesa"), QStringList({"4", "7"}));

  const struct {
    QString filtro;
    QStringList lineas;
  } casos[] = {
      {QStringLiteral("O'B"), {QStringLiteral("Milanesa")}},    // the quote is searched literally
      {QStringLiteral("re"), {QStringLiteral("Flan")}},         // any part of the name
      {QStringLiteral("x' OR '1'='1"), {}},                     // no way out of the quoted text
  };
  for (const auto& c : casos) {
    ASSERT_TRUE(CargarReporteEliminados(reporte, Desde(), Hasta(), c.filtro, error)) << error.toStdString();
    EXPECT_EQ(Columna(reporte, "sLinea"), c.lineas) << c.filtro.toStdString();
  }
  // With "Pedro Obrien" in range, "O'B" still does not match him.
  ASSERT_TRUE(CargarReporteEliminados(reporte, Desde().SumarDias(-1), Hasta().SumarDias(1), QStringLiteral("O'B"), error));
  EXPECT_EQ(Columna(reporte, "sLinea"), QStringList({"Milanesa"}));
}

TEST_F(Eliminados, VentanaRefiltraYExporta) {
  TfrmEliminados f;
  f.ElegirArchivoExportacion = [this](QWidget*, const QString&) { return Carpeta() + QStringLiteral("/eliminados.csv"); };
  f.show();
  f.deVentasDesde->setDate(Desde().Fecha());
  f.deVentasHasta->setDate(Hasta().Fecha());
  EXPECT_EQ(f.ProductosGrid->rowCount(), 2);
  EXPECT_EQ(f.cbFamilias->count(), 2);  // the deleted reason is not offered
  EXPECT_EQ(f.cbFamilias->itemText(0), "Cliente se arrepintió");

  f.edtFiltro->Edit->setText(QStringLiteral("Ana"));
  ASSERT_EQ(f.ProductosGrid->rowCount(), 1);
  EXPECT_EQ(f.ProductosGrid->item(0, 5)->text(), "Ana Pérez");

  f.bbtnExportarClick();
  QFile archivo(Carpeta() + QStringLiteral("/eliminados.csv"));
  ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
  const QString texto = QString::fromUtf8(archivo.readAll());
  EXPECT_TRUE(texto.startsWith(QStringLiteral("fEliminacion"))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("Ana Pérez")));
  EXPECT_FALSE(texto.contains(QStringLiteral("Juan")));
}

TEST_F(Eliminados, SelectorDeMotivoDejaElElegidoComoActual) {
  TfrmMotivoEliminacion f;
  f.show();
  EXPECT_EQ(f.ProductosGrid->rowCount(), 2);
  EXPECT_EQ(f.Motivos.RecNo(), 0);
  f.ProductosGrid->setCurrentCell(1, 0);
  QTest::keyClick(f.ProductosGrid, Qt::Key_Return);
  EXPECT_EQ(f.result(), mrOk);
  EXPECT_EQ(f.Motivos.FieldByName("id").AsString(), "m2");
}

TEST_F(Eliminados, ComentarioNuevoRequeridoYGuardado) {
  TfrmComentarios f;
  f.show();
  EXPECT_EQ(f.ProductosGrid->rowCount(), 0);

  // Editing with an empty list opens nothing.
  bool abierto = true;
  AlAbrirDialogo([](TfrmDynForm2& d) { d.reject(); }, &abierto);
  f.sbEditarPromocionClick();
  QTest::qWait(0);
  EXPECT_FALSE(abierto);

  AlAbrirDialogo([this](TfrmDynForm2& d) {
    EXPECT_EQ(d.windowTitle(), "Nuevo Comentario");
    d.actGrabar->trigger();  // empty: refused, still open
    EXPECT_EQ(Mensajes, QStringList({"El campo \"Comentario\" es requerido."}));
    EditComentario(d)->setText(QStringLiteral("Sin sal, bien cocido 'a punto'"));
    d.actGrabar->trigger();
  });
  f.sbAgregarPromocionClick();
  EXPECT_EQ(Mensajes.size(), 1);
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT count(*) FROM Comentarios").toInt(), 1);
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT sComentario FROM Comentarios").toString(), "Sin sal, bien cocido 'a punto'");
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT length(id) FROM Comentarios").toInt(), 36);
  ASSERT_EQ(f.ProductosGrid->rowCount(), 1);

  AlAbrirDialogo([](TfrmDynForm2& d) {
    EXPECT_EQ(d.windowTitle(), "Editar Comentario");
    EXPECT_EQ(EditComentario(d)->text(), "Sin sal, bien cocido 'a punto'");
    EditComentario(d)->setText(QStringLiteral("Con sal"));
    d.actGrabar->trigger();
  });
  f.sbEditarPromocionClick();
  EXPECT_EQ(Mensajes.size(), 1) << Mensajes.join("|").toStdString();
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT count(*) FROM Comentarios").toInt(), 1);
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT sComentario FROM Comentarios").toString(), "Con sal");
  EXPECT_EQ(f.ProductosGrid->item(0, 0)->text(), "Con sal");

  f.actGrabar->trigger();
  EXPECT_EQ(f.result(), mrOk);
  EXPECT_EQ(f.Comentarios.FieldByName("sComentario").AsString(), "Con sal");
}

TEST_F(Eliminados, ComentarioQueNoSePuedeGuardarSeInforma) {
  Ejecutar("CREATE TRIGGER freno BEFORE INSERT ON Comentarios BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
  TfrmComentarios f;
  f.show();
  AlAbrirDialogo([](TfrmDynForm2& d) {
    EditComentario(d)->setText(QStringLiteral("Para llevar"));
    d.actGrabar->trigger();
  });
  f.sbAgregarPromocionClick();
  ASSERT_EQ(Mensajes.size(), 1);
  EXPECT_TRUE(Mensajes[0].startsWith(QStringLiteral("Error guardando el Comentario: \n"))) << Mensajes[0].toStdString();
  EXPECT_TRUE(Mensajes[0].contains(QStringLiteral("disco lleno")));
  // The list shows what is stored.
  EXPECT_EQ(f.ProductosGrid->rowCount(), 0);
}
