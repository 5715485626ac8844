// The riders list and the rider selection over the fixture's real database: the next code, the
// filters, a rider added through the record dialog and stored by the synchronisation's row add,
// offered at once by the selection, and the export.
#include "orders/ui/ulistdelivery.h"
#include "kit/uventanas.h"
#include "orders/ui/useleccionardelivery.h"

#include "dialogs/udynform2.h"
#include "kit/MostrovaLite.h"
#include "kit/ugrillaconpie.h"
#include "data/ganchos.h"
#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"
#include "orders/urepartidores.h"
#include "sync/usubida.h"
#include "tests/support/pdf_prueba.h"
#include "tests/support/pedidosboard_prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The cloud hooks and the modal executor are global. Each test may replace them, and TearDown puts
// the hooks back and clears the executor.
class Repartidores : public EntornoPedidosBoard {
protected:
  void SetUp() override {
    EntornoPedidosBoard::SetUp();
    if (HasFatalFailure()) return;
    // Taken after the base SetUp and before the test body, so it holds the hooks as they stood
    // before a test changed them.
    previos = GanchosNube();
  }
  void TearDown() override {
    InstalarEjecutorModal({});
    InstalarGanchosNube(previos);
    EntornoPedidosBoard::TearDown();
  }
  // The main window's rider table, loaded as it loads it.
  void CargarTabla(TMemTable& t) {
    // The structure comes first, then the rows. Only deleted riders are filtered out, so inactive
    // ones stay in the table.
    CreaEstructuraEnDataSet(QStringLiteral("Delivery"), t);
    CargarTablaEnMemoria(QStringLiteral("Delivery"), t, QStringLiteral("DeletedOn IS NULL"));
  }
  // Walks the dataset in its own order, so comparisons check the sorting as well as the filter.
  // The cursor goes back to the first row for whatever runs next.
  static QStringList Codigos(TfrmListDelivery& v) {
    QStringList c;
    for (v.sqlqyDelivery.First(); !v.sqlqyDelivery.Eof(); v.sqlqyDelivery.Next()) c << v.sqlqyDelivery.FieldByName(QStringLiteral("Codigo")).AsString();
    v.sqlqyDelivery.First();
    return c;
  }
  // Answers the record dialog: fills the surname and name and accepts.
  void ResponderDialogo(const QString& Apellido, const QString& Nombre, QString* CodigoPropuesto = nullptr,
                        TMemTable* Tabla = nullptr) {
    // The lambda runs later, when the dialog opens, so it captures by value. The two pointers are
    // only copied: what they point to must still exist then.
    InstalarEjecutorModal([=](QDialog& d) {
      auto* f = qobject_cast<TfrmDynForm2*>(&d);
      // Any dialog other than the record form is answered with 2, the cancel result.
      if (!f) return 2;
      if (Tabla) suspendidoDuranteElDialogo = Tabla->ControlsDisabled();
      auto texto = [f](const char* campo) { return qobject_cast<TMostrovaLiteMaterialEdit*>(f->BuscarControl(QLatin1String(campo))); };
      // Read before anything is filled in, so it is the code the list proposed.
      if (CodigoPropuesto) *CodigoPropuesto = texto("sCodDelivery")->Edit->text();
      texto("sApellido")->Edit->setText(Apellido);
      texto("sNombre")->Edit->setText(Nombre);
      f->actGrabarExecute();
      // The form's own result is passed on, not a fixed 1, so a save that the form refuses is seen
      // as such by the list.
      return f->result();
    });
  }
  TGanchosNube previos;
  bool suspendidoDuranteElDialogo = false;
};

TEST_F(Repartidores, ElSiguienteCodigoEsNumerico) {
  EXPECT_EQ(SiguienteCodigoDelivery(), QStringLiteral("1"));
  for (const char* c : {"1", "2", "10"}) AgregarRepartidor(QString::fromLatin1(c), QStringLiteral("X"), QStringLiteral("Y"));
  // A text maximum would pick "2" over "10" and propose 3. The numeric one gives 10 + 1 = 11. With
  // an empty table the first code is 1.
  EXPECT_EQ(SiguienteCodigoDelivery(), QStringLiteral("11"));
}

TEST_F(Repartidores, SoloActivosYFiltroPorLaColumnaElegida) {
  AgregarRepartidor(QStringLiteral("1"), QStringLiteral("PEREZ"), QStringLiteral("JUAN"));
  AgregarRepartidor(QStringLiteral("2"), QStringLiteral("GOMEZ"), QStringLiteral("PEDRO"), false);
  // Active but deleted: this rider must stay out of both lists, even with the "only active" box
  // cleared.
  AgregarRepartidor(QStringLiteral("3"), QStringLiteral("SUAREZ"), QStringLiteral("ANA"), true, true);
  TfrmListDelivery v;
  v.show();
  EXPECT_EQ(Codigos(v), QStringList{QStringLiteral("1")});
  v.chkSoloActivas->setChecked(false);
  EXPECT_EQ(Codigos(v), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
  // "Apellido" chosen by its title: a text inside the surname finds it.
  v.dbgDeliveryTitleClick(1);
  EXPECT_EQ(v.lblBuscar->text(), QStringLiteral("Filtrar por Apellido"));
  v.edtBuscar->setText(QStringLiteral("OME"));
  // "OME" lies inside GOMEZ, so the filter matches anywhere in the surname, not just at its start.
  EXPECT_EQ(Codigos(v), QStringList{QStringLiteral("2")});
  v.edtBuscar->setText(QStringLiteral("PED"));  // a first name, not a surname
  EXPECT_TRUE(Codigos(v).isEmpty());
}

TEST_F(Repartidores, UnoAgregadoSeGuardaYSeOfreceEnLaSeleccion) {
  // Installs the synchronisation's real row add, so the new rider goes through the code that
  // stores it in production.
  InstalarGanchosSubida();
  TMemTable delivery;
  CargarTabla(delivery);
  TfrmListDelivery v(nullptr, &delivery);
  v.show();
  QString propuesto;
  ResponderDialogo(QStringLiteral("LOPEZ"), QStringLiteral("RAUL"), &propuesto, &delivery);
  v.actAgregarVendedor->trigger();
  EXPECT_EQ(propuesto, QStringLiteral("1"));
  // The rider table's updates waited while the dialog was open, and run again after it.
  EXPECT_TRUE(suspendidoDuranteElDialogo);
  EXPECT_FALSE(delivery.ControlsDisabled());
  EXPECT_TRUE(mensajes.empty()) << (mensajes.empty() ? "" : mensajes[0].Texto.toStdString());
  // In SQLite, joining with a NULL gives NULL, so one missing column would spoil the whole string.
  // The dialog answer never set bActivo or idEmpresa, so both were filled in on the way.
  EXPECT_EQ(Valor(QStringLiteral("SELECT sCodDelivery || '|' || sApellido || '|' || bActivo || '|' || idEmpresa FROM Delivery")),
            QStringLiteral("1|LOPEZ|T|") + idEmpresa);
  EXPECT_EQ(Codigos(v), QStringList{QStringLiteral("1")});
  const QString id = Valor(QStringLiteral("SELECT id FROM Delivery"));

  // The same table, handed to the selection, offers it without a reload.
  QString elegido, comentario = QStringLiteral("timbre");
  QStringList ofrecidos;
  InstalarEjecutorModal([&](QDialog& d) {
    auto* s = qobject_cast<TfrmSeleccionarDelivery*>(&d);
    for (int i = 0; i < s->cbDelivery->count(); ++i) ofrecidos << s->cbDelivery->itemText(i);
    s->edtObservacion->setText(QStringLiteral("dejar en portería"));
    // The executor stands in for the running dialog, so no button is pressed; the remark is copied
    // by hand and 1 returned as acceptance.
    s->Observacion = s->edtObservacion->text();
    return 1;
  });
  ASSERT_TRUE(SeleccionarDelivery(delivery, elegido, comentario));
  EXPECT_EQ(ofrecidos, QStringList{QStringLiteral("1 - LOPEZ RAUL")});
  // What comes back is the row's id, not the code shown in the combo.
  EXPECT_EQ(elegido, id);
  EXPECT_EQ(comentario, QStringLiteral("dejar en portería"));
}

TEST_F(Repartidores, SinElGanchoDeLaNubeElAltaFallaConSuMensaje) {
  // A copy of the current hooks with only the row add removed, so the failure can come from that
  // one alone.
  TGanchosNube sin = GanchosNube();
  sin.AgregarRegistro = nullptr;
  InstalarGanchosNube(sin);
  TfrmListDelivery v;
  v.show();
  ResponderDialogo(QStringLiteral("LOPEZ"), QStringLiteral("RAUL"));
  v.actAgregarVendedor->trigger();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto,
            QStringLiteral("Error guardando el delivery: \r\nLa sincronización con la nube no está disponible (AgregarRegistro)"));
  // The refused add leaves no row behind.
  EXPECT_EQ(Contar(QStringLiteral("Delivery")), 0);
}

TEST_F(Repartidores, UnPedidoConSuRepartidorBorradoAbreEnElPrimero) {
  const QString primero = AgregarRepartidor(QStringLiteral("1"), QStringLiteral("PEREZ"), QStringLiteral("JUAN"));
  AgregarRepartidor(QStringLiteral("2"), QStringLiteral("GOMEZ"), QStringLiteral("PEDRO"), false);
  TMemTable delivery;
  CargarTabla(delivery);
  // An id that is not in the table, as when an order still points to a rider deleted since.
  QString id = QStringLiteral("borrado-hace-tiempo"), comentario;
  // -1 matches no entry, so the check below fails if the dialog never ran.
  int seleccionado = -1;
  InstalarEjecutorModal([&](QDialog& d) {
    auto* s = qobject_cast<TfrmSeleccionarDelivery*>(&d);
    seleccionado = s->cbDelivery->currentIndex();
    EXPECT_EQ(s->cbDelivery->count(), 2);  // inactive riders are offered too
    return 1;
  });
  ASSERT_TRUE(SeleccionarDelivery(delivery, id, comentario));
  EXPECT_EQ(seleccionado, 0);
  // Accepting without touching the combo replaces the stale id with that of the rider shown.
  EXPECT_EQ(id, primero);
  // Cancel leaves both values as they were.
  InstalarEjecutorModal([](QDialog&) { return 2; });
  QString otro = QStringLiteral("x");
  EXPECT_FALSE(SeleccionarDelivery(delivery, otro, comentario));
  EXPECT_EQ(otro, QStringLiteral("x"));
}

TEST_F(Repartidores, LaExportacionEnLosTresFormatos) {
  AgregarRepartidor(QStringLiteral("7"), QStringLiteral("PEREZ"), QStringLiteral("JUAN"));
  TfrmListDelivery v;
  v.show();
  for (const char* ext : {".xls", ".xlsx", ".ods"}) {
    SCOPED_TRACE(ext);
    // With a file name already set, the export writes there without asking; the last part of the
    // test clears it to reach the question.
    v.ArchivoExportacion = Carpeta() + QStringLiteral("/repartidores") + QLatin1String(ext);
    v.bbtnExportar1->click();
    QFile f(v.ArchivoExportacion);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    if (QLatin1String(ext) == QLatin1String(".xls")) {
      // Excel 97: an OLE compound file holding the header and the row.
      EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")));
      // Excel 97 stores a string either with one byte per character or as UTF-16, so both forms
      // are searched. The second length is doubled because each UTF-16 unit takes two bytes.
      auto tiene = [&](const QString& t) {
        return bytes.contains(t.toLatin1()) ||
               bytes.contains(QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2));
      };
      EXPECT_TRUE(tiene(QStringLiteral("Codigo")) && tiene(QStringLiteral("PEREZ")));
    } else {
      // Both formats are ZIP packages of compressed XML, so the text cannot be found in the raw
      // bytes; "unzip -p" writes the unpacked content to its output.
      const QString contenido = SalidaPrograma(QStringLiteral("unzip"), {QStringLiteral("-p"), v.ArchivoExportacion});
      for (const char* t : {"Codigo", "Apellido", "Email", "Activo", "PEREZ", "JUAN"})
        EXPECT_TRUE(contenido.contains(QLatin1String(t))) << t;
    }
  }
  // An answer of the save dialog without an extension gets ".xls".
  v.ArchivoExportacion.clear();
  // Stands in for the save dialog and answers with a bare name.
  v.PedirArchivo = [this](QWidget*) { return Carpeta() + QStringLiteral("/sin_extension"); };
  v.bbtnExportar1->click();
  EXPECT_TRUE(QFile::exists(Carpeta() + QStringLiteral("/sin_extension.xls")));
}

}  // namespace
