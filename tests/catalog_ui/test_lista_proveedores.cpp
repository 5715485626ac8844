// The supplier list window over the demo account's suppliers downloaded from the cloud's
// stand-in: the filters through their boxes and captions, the recent-purchase window on the
// fixed clock, the search in the column whose title was clicked, the new-supplier and edit
// dialogs reaching the cloud, the local file and the table handed in, and a refusal shown.
#include "tests/sync/nube_prueba.h"

#include "catalog/ui/uListProveedores.h"
#include "catalog/ui/umodalcatalogo.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_sql.h"
#include "data/reloj.h"
#include "dialogs/udynform2.h"
#include "kit/MostrovaLite.h"
#include "kit/ugrillaconpie.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "sync/udescarga.h"
#include "sync/unube.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QUrl>
#include <functional>
#include <memory>
#include <tuple>

namespace {

// Far from the seed's own purchases (made at the real now), so only the rows a test writes count.
const QDateTime kAhora = QDateTime::currentDateTime().addDays(100);

class ListaProveedores : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    ASSERT_NO_FATAL_FAILURE(AbrirDemoSincronizada());
    EstablecerReloj([] { return kAhora; });
    // Messages are kept for the test and answered with their default button, so no box waits for a
    // click.
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes.push_back(s);
      return BotonPorDefecto(s.Botones);
    });
    // The demo's administrator logged in on a data version with role permissions, whatever an
    // earlier test left.
    guardados = {VersionParametros, UsuarioLogin};
    VersionParametros = 35;
    UsuarioLogin = "admin@demo";
    ASSERT_NO_FATAL_FAILURE(DescargarTablas({"Proveedores", "Compras", "Operadores", "PermisosXRol"}));
  }
  // The window points at proveedores and some dialog callbacks hold references to test locals, so
  // both go before the environment does. The clock and the two globals are shared with other tests
  // and are put back.
  void TearDown() override {
    ventana.reset();
    InstalarEjecutorModalCatalogo({});
    RestablecerReloj();
    std::tie(VersionParametros, UsuarioLogin) = guardados;
    EntornoNube::TearDown();
  }
  // Can be called again within a test: the table is closed, given its structure and reloaded from
  // the local file, so changes made by SQL reach the dialogs. The pointer is set before the window
  // is shown, because one shown without a table ends up with its own.
  void Abrir() {
    proveedores.Close();
    CreaEstructuraEnDataSet("Proveedores", proveedores);
    CargarTablaEnMemoria("Proveedores", proveedores);
    ventana = std::make_unique<TfrmListProveedores>();
    ventana->Proveedores = &proveedores;
    ventana->show();
    QCoreApplication::processEvents();
  }
  QStringList Columna(const char* Campo) const {
    QStringList r;
    for (int i = 0; i < ventana->dbgProveedores->FilasMostradas(); ++i)
      r << ventana->dbgProveedores->ValorEnFila(ventana->dbgProveedores->FilaDatos(i), Campo).toString();
    return r;
  }
  QStringList Codigos() const { return Columna("Codigo"); }
  void ClicEnTitulo(const char* Campo) {
    for (int i = 0; i < ventana->dbgProveedores->CantidadColumnas(); ++i)
      if (ventana->dbgProveedores->ColumnaVisible(i)->Campo == QLatin1String(Campo)) {
        emit ventana->dbgProveedores->horizontalHeader()->sectionClicked(i);
        return;
      }
    ADD_FAILURE() << Campo;
  }
  void Sql(const QString& Sentencia) {
    QString error;
    ASSERT_TRUE(EjecutarQuery("Compras", Sentencia, error)) << error.toStdString();
  }
  // Suppliers are known here by code; the id, which the cloud and the table are searched by, is
  // looked up in the local file.
  QString IdProveedor(const char* Codigo) {
    return ObtenerValorQueryDesdeFS(QStringLiteral("SELECT id FROM Proveedores WHERE sCodProveedor = ") +
                                    QuotedStr(Codigo))
        .toString();
  }
  // The stand-in's row of a supplier, as the cloud answers it (empty when it has none).
  TJsonDocumento EnLaNube(const QString& Id) {
    QString datos;
    // The JSON filter is percent-encoded to travel inside the address. A reply that does not parse
    // as a list gives an empty document, which CampoNube reports as no row.
    ObtenerDatosDesdeApi("Proveedores?filter=" + QUrl::toPercentEncoding("{\"where\":{\"id\":\"" + Id + "\"}}"), datos);
    TJsonDocumento d;
    if (!JsonParsear(datos.toUtf8(), d) || !d.IsArray()) return {};
    return d;
  }
  // Field names are in lower case in the cloud's rows, unlike the local columns: srazonsocial for
  // sRazonSocial. A marker tells a missing row from a missing field, which gives an empty text, so
  // a comparison fails with the cause in view.
  QString CampoNube(const QString& Id, const char* Campo) {
    TJsonDocumento d = EnLaNube(Id);
    if (d.Empty()) return QStringLiteral("<ninguna>");
    const TJsonValor* v = JsonMiembro(d[0], Campo);
    return v ? JsonValorComoTexto(*v) : QString();
  }
  // The dialogs answered by Respuesta: it fills them and says whether to accept.
  void ResponderDialogos(std::function<bool(TfrmDynForm2&)> Respuesta) {
    // Respuesta is copied into the installed callback, which outlives this call. A dialog of
    // another class is cancelled and not counted, while a supplier dialog counts even when
    // Respuesta declines it.
    InstalarEjecutorModalCatalogo([this, Respuesta](QDialog& d) {
      auto* f = qobject_cast<TfrmDynForm2*>(&d);
      if (!f) return int(mrCancel);
      ++dialogos;
      if (!Respuesta(*f)) return int(mrCancel);
      // Saving goes through the dialog's own action, so the result returned is the one that action
      // set.
      f->actGrabar->trigger();
      return f->result();
    });
  }
  static QString Texto(TfrmDynForm2& f, const char* Campo) {
    auto* e = qobject_cast<TMostrovaLiteMaterialEdit*>(f.BuscarControl(Campo));
    return e ? e->Edit->text() : QStringLiteral("<sin control>");
  }
  static void Escribir(TfrmDynForm2& f, const char* Campo, const QString& Valor) {
    auto* e = qobject_cast<TMostrovaLiteMaterialEdit*>(f.BuscarControl(Campo));
    ASSERT_NE(e, nullptr) << Campo;
    e->Edit->setText(Valor);
  }

  // Declared before ventana, so it is destroyed after the window that points at it.
  TMemTable proveedores;
  std::unique_ptr<TfrmListProveedores> ventana;
  std::vector<TSolicitudMensaje> mensajes;
  // Supplier dialogs opened so far, accepted or not; a count that stays put shows that an action
  // opened nothing.
  int dialogos = 0;
  std::tuple<int, QString> guardados;
};

TEST_F(ListaProveedores, LosFiltrosDesdeSusCasillasYRotulos) {
  Abrir();
  EXPECT_EQ(ventana->windowTitle(), "Listado de Proveedores");
  EXPECT_EQ(ventana->Header->text(), "PROVEEDORES");
  EXPECT_EQ(Codigos(), (QStringList{"1", "2", "3", "4", "5"}));
  // The caption tells what each one provides: 3 only services, 5 both, and the rest only products.
  // The filter checks below depend on this split.
  EXPECT_EQ(Columna("Tipo"), (QStringList{"Productos", "Productos", "Servicios", "Productos", "Productos y Servicios"}));
  QStringList titulos;
  for (int i = 0; i < ventana->dbgProveedores->CantidadColumnas(); ++i)
    titulos << ventana->dbgProveedores->ColumnaVisible(i)->Titulo;
  EXPECT_EQ(titulos, (QStringList{"Codigo", "Razon Social", "Tipo", "Condicion", NombreIdentificacionTributaria(),
                                  "Localidad", "Telefono", "eMail"}));
  // "Provee Servicios" unticked by its caption: no services, or products.
  QTest::mouseClick(ventana->lblTotal10, Qt::LeftButton);
  EXPECT_FALSE(ventana->chkServicios->isChecked());
  EXPECT_EQ(Codigos(), (QStringList{"1", "2", "4", "5"}));
  // With both boxes off, supplier 5 drops out because it provides both, and 3 returns because it
  // lacks products.
  ventana->chkMercaderias->setChecked(false);
  // Neither: whoever lacks one of the two.
  EXPECT_EQ(Codigos(), (QStringList{"1", "2", "3", "4"}));
}

TEST_F(ListaProveedores, ComprasRecientesSobreElRelojFijo) {
  // r1 is 29 days and 23 hours old, an hour inside a 30-day window; r2 is 35 days old, so it
  // enters only when the window grows to 36.
  Sql("INSERT INTO Compras (id, idProveedor, fDocumento) VALUES ('r1', " + QuotedStr(IdProveedor("2")) + ", " +
      QuotedStr(kAhora.toUTC().addSecs(-(30 * 86400 - 3600)).toString(Qt::ISODateWithMs)) + "), ('r2', " +
      QuotedStr(IdProveedor("4")) + ", " + QuotedStr(kAhora.toUTC().addDays(-35).toString(Qt::ISODateWithMs)) + ")");
  Abrir();
  ventana->edtDias->setValue(30);
  // The days alone change nothing while the box is unticked.
  EXPECT_EQ(Codigos().size(), 5);
  QTest::mouseClick(ventana->lblTotal8, Qt::LeftButton);
  EXPECT_EQ(Codigos(), QStringList{"2"});
  ventana->edtDias->setValue(36);
  EXPECT_EQ(Codigos(), (QStringList{"2", "4"}));
}

TEST_F(ListaProveedores, LaBusquedaEnLaColumnaDelTituloElegido) {
  Abrir();
  ventana->edtBuscar->Edit->setText("el rosal");
  EXPECT_EQ(Codigos(), QStringList{"5"});  // the name: "COOPERATIVA EL ROSAL"
  ventana->edtBuscar->Edit->clear();
  ClicEnTitulo("Localidad");
  EXPECT_EQ(ventana->ColumnaBusqueda, "Localidad");
  EXPECT_EQ(ventana->edtBuscar->Titulo->text(), "Filtar por Localidad");
  QTest::keyClicks(ventana->edtBuscar->Edit, "ROS");
  EXPECT_EQ(Codigos(), (QStringList{"4", "5"}));
  ClicEnTitulo("Tipo");
  // The leading y matters: Servicios alone, supplier 3, does not contain it, so only Productos y
  // Servicios matches.
  ventana->edtBuscar->Edit->setText("y serv");
  EXPECT_EQ(Codigos(), QStringList{"5"});
}

TEST_F(ListaProveedores, UnProveedorNuevoLlegaALaNubeYALaTablaDeLaVentanaPrincipal) {
  Abrir();
  const int antes = proveedores.RecordCount();
  ResponderDialogos([&](TfrmDynForm2& f) {
    EXPECT_EQ(f.windowTitle(), "Proveedores");
    // Codes 1 to 5 are taken, so the dialog proposes 6.
    EXPECT_EQ(Texto(f, "sCodProveedor"), "6");
    auto* combo = qobject_cast<QComboBox*>(f.BuscarControl("sCondicionIVA"));
    EXPECT_NE(f.BuscarControl("sCondicionIVATitle"), nullptr);
    EXPECT_EQ(f.BuscarControl("sDocumento"), nullptr);  // the table has no such column
    if (!combo) return false;
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), "Monotributista");
    for (const char* c : {"bDeProductos", "bDeServicios", "bActivo"}) {
      auto* b = qobject_cast<QAbstractButton*>(f.BuscarControl(c));
      EXPECT_TRUE(b && b->isChecked()) << c;
    }
    // The apostrophe has to survive both the local SQL and the trip to the cloud.
    Escribir(f, "sRazonSocial", "FRIGORIFICO O'HIGGINS");
    Escribir(f, "sLocalidad", "Rosario");
    combo->setCurrentIndex(combo->findText("Responsable Inscripto"));
    qobject_cast<QAbstractButton*>(f.BuscarControl("bDeServicios"))->setChecked(false);
    return true;
  });
  ventana->actAgregarProveedor->trigger();
  EXPECT_EQ(dialogos, 1);
  EXPECT_TRUE(mensajes.empty());
  const QString id = IdProveedor("6");
  ASSERT_FALSE(id.isEmpty());
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT sRazonSocial FROM Proveedores WHERE id = " + QuotedStr(id)).toString(),
            "FRIGORIFICO O'HIGGINS");
  // The company is not typed in the dialog above, yet the row must carry the current one.
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT idEmpresa FROM Proveedores WHERE id = " + QuotedStr(id)).toString(), idEmpresa);
  EXPECT_EQ(CampoNube(id, "srazonsocial"), "FRIGORIFICO O'HIGGINS");
  EXPECT_EQ(CampoNube(id, "scondicioniva"), "Responsable Inscripto");
  EXPECT_EQ(CampoNube(id, "bdeservicios"), "F");
  ASSERT_EQ(proveedores.RecordCount(), antes + 1);
  EXPECT_TRUE(proveedores.Locate("id", id));
  EXPECT_EQ(Codigos().last(), "6");
  EXPECT_EQ(Columna("Tipo").last(), "Productos");

  // Cancelled: nothing more anywhere.
  ResponderDialogos([](TfrmDynForm2&) { return false; });
  ventana->actAgregarProveedor->trigger();
  EXPECT_EQ(proveedores.RecordCount(), antes + 1);
  EXPECT_EQ(Codigos().size(), 6);

  // A table handed in under a filter the new row does not pass: that row is the one stored, and
  // the opener's filter is back afterwards.
  proveedores.SetFilterCaseInsensitive(true);
  // Only LA PLATENSE passes, so the supplier added before and the one about to be added are both
  // hidden.
  proveedores.SetFilter("sRazonSocial LIKE 'LA*'");
  proveedores.SetFiltered(true);
  ResponderDialogos([&](TfrmDynForm2& f) {
    // Codes hidden by the filter still count: with one row visible the proposal is 7, not 2.
    EXPECT_EQ(Texto(f, "sCodProveedor"), "7");
    Escribir(f, "sRazonSocial", "SEGUNDO");
    return true;
  });
  ventana->actAgregarProveedor->trigger();
  EXPECT_TRUE(mensajes.empty());
  EXPECT_EQ(CampoNube(IdProveedor("7"), "srazonsocial"), "SEGUNDO");
  EXPECT_EQ(CampoNube(id, "srazonsocial"), "FRIGORIFICO O'HIGGINS");
  EXPECT_TRUE(proveedores.Filtered());
  EXPECT_EQ(proveedores.RecordCount(), 1);  // LA PLATENSE
}

TEST_F(ListaProveedores, EditarGuardaPorLaNubeYConservaUnaCondicionFueraDelCombo) {
  Abrir();
  const QString id = IdProveedor("5");  // "Exento"
  // Rows count from 0, so 4 is the fifth, supplier 5; the next check confirms that the query moved
  // with the selection.
  ventana->dbgProveedores->selectRow(4);
  ASSERT_EQ(ventana->sqlqyProveedores.FieldByName("id").AsString(), id);
  bool congelada = false;
  ResponderDialogos([&](TfrmDynForm2& f) {
    // Sampled while the dialog is open, since the table's controls are frozen only for that time.
    congelada = proveedores.ControlsDisabled();
    EXPECT_EQ(f.BuscarControl("id"), nullptr);
    EXPECT_EQ(Texto(f, "sRazonSocial"), "COOPERATIVA EL ROSAL");
    auto* combo = qobject_cast<QComboBox*>(f.BuscarControl("sCondicionIVA"));
    // Exento is not among the combo's choices, so none is selected; saving without touching it
    // must leave the stored value, as checked in the cloud and the file.
    EXPECT_TRUE(combo && combo->currentIndex() == -1);
    Escribir(f, "sTelefono", "341 555-9999");
    return true;
  });
  ventana->actEditarProveedor->trigger();
  EXPECT_EQ(dialogos, 1);
  EXPECT_TRUE(congelada);
  EXPECT_FALSE(proveedores.ControlsDisabled());
  EXPECT_TRUE(mensajes.empty());
  EXPECT_EQ(CampoNube(id, "stelefono"), "341 555-9999");
  EXPECT_EQ(CampoNube(id, "scondicioniva"), "Exento");
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT sCondicionIVA || '/' || sTelefono FROM Proveedores WHERE id = " +
                                     QuotedStr(id))
                .toString(),
            "Exento/341 555-9999");
  ASSERT_TRUE(proveedores.Locate("id", id));
  EXPECT_EQ(proveedores.FieldByName("sTelefono").AsString(), "341 555-9999");

  // A supplier removed from the table meanwhile: nothing opens.
  ASSERT_TRUE(proveedores.Locate("id", id));
  // Delete acts on the current record, hence the Locate before it. Only the table in memory loses
  // the supplier, not the local file.
  proveedores.Delete();
  ventana->dbgProveedores->selectRow(4);
  ventana->actEditarProveedor->trigger();
  EXPECT_EQ(dialogos, 1);
}

TEST_F(ListaProveedores, UnRechazoDeLaNubeSeMuestraYNoDejaNada) {
  Abrir();
  const int antes = proveedores.RecordCount();
  ResponderDialogos([&](TfrmDynForm2& f) {
    Escribir(f, "sRazonSocial", "RECHAZADO");
    return true;
  });
  nube->FallarEscrituras("Proveedores", 1);
  ventana->actAgregarProveedor->trigger();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, "Error");
  EXPECT_TRUE(mensajes[0].Texto.startsWith("Error guardando el proveedor: \r\n")) << mensajes[0].Texto.toStdString();
  EXPECT_EQ(proveedores.RecordCount(), antes);
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT COUNT(*) FROM Proveedores WHERE sRazonSocial = 'RECHAZADO'").toInt(), 0);
  EXPECT_EQ(Codigos().size(), 5);

  // An edit refused: the file and the table keep the old value.
  mensajes.clear();
  ResponderDialogos([&](TfrmDynForm2& f) {
    Escribir(f, "sTelefono", "0");
    return true;
  });
  // Armed again for the second save; the edit then takes the list's current row, as none was
  // selected here.
  nube->FallarEscrituras("Proveedores", 1);
  ventana->actEditarProveedor->trigger();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_TRUE(mensajes[0].Texto.startsWith("Error guardando el proveedor: \r\n"));
  const QString id = ventana->sqlqyProveedores.FieldByName("id").AsString();
  EXPECT_NE(ObtenerValorQueryDesdeFS("SELECT sTelefono FROM Proveedores WHERE id = " + QuotedStr(id)).toString(), "0");
  ASSERT_TRUE(proveedores.Locate("id", id));
  EXPECT_NE(proveedores.FieldByName("sTelefono").AsString(), "0");
}

TEST_F(ListaProveedores, SinTablaPropiaCargaLaSuyaYEscapeCierra) {
  // Built by hand, without Abrir, so Proveedores is left unset and the window has to load the five
  // suppliers itself.
  ventana = std::make_unique<TfrmListProveedores>();
  ventana->show();
  QCoreApplication::processEvents();
  ASSERT_NE(ventana->Proveedores, nullptr);
  EXPECT_EQ(ventana->Proveedores->RecordCount(), 5);
  EXPECT_EQ(Codigos().size(), 5);
  QTest::keyClick(ventana.get(), Qt::Key_Escape);
  EXPECT_EQ(ventana->result(), mrCancel);
}

}  // namespace

namespace {

TEST_F(ListaProveedores, LosPermisosDelRolApaganAgregarYEditar) {
  Abrir();
  EXPECT_TRUE(ventana->actAgregarProveedor->isEnabled());
  EXPECT_TRUE(ventana->actEditarProveedor->isEnabled());
  ventana.reset();
  // The administrator's role may neither add nor change suppliers.
  const QString rol = ObtenerValorQueryDesdeFS("SELECT idRol FROM Operadores WHERE sOperador = 'admin'").toString();
  ASSERT_FALSE(rol.isEmpty());
  QString error;
  ASSERT_TRUE(EjecutarQuery("PermisosXRol",
                            "INSERT INTO PermisosXRol (id, idRol, idTabla, bPuedeAgregar, bPuedeEditar, bPuedeEliminar) "
                            "VALUES ('sin-proveedores', " + QuotedStr(rol) + ", 'Proveedores', 'F', 'F', 'F')",
                            error))
      << error.toStdString();
  Abrir();
  EXPECT_FALSE(ventana->actAgregarProveedor->isEnabled());
  EXPECT_FALSE(ventana->actEditarProveedor->isEnabled());
  // Would accept a dialog if one opened, so the count of 0 shows that the disabled actions did
  // nothing.
  ResponderDialogos([](TfrmDynForm2&) { return true; });
  ventana->actAgregarProveedor->trigger();
  ventana->actEditarProveedor->trigger();
  EXPECT_EQ(dialogos, 0);
}

}  // namespace

namespace {

TEST_F(ListaProveedores, ElComboDeEdicionEligeSoloLaCondicionIgualALaGuardada) {
  struct Caso {
    const char* Guardada;
    const char* Elegida;  // empty: none chosen
  };
  // The match is exact, case included: monotributista in lower case selects nothing although
  // Monotributista is a choice, and Exento is not a choice at all.
  const Caso casos[] = {{"Eventual", "Eventual"},
                        {"Responsable Inscripto", "Responsable Inscripto"},
                        {"monotributista", ""},
                        {"Exento", ""}};
  for (const Caso& c : casos) {
    QString error;
    ASSERT_TRUE(EjecutarQuery("Proveedores",
                              "UPDATE Proveedores SET sCondicionIVA = " + QuotedStr(c.Guardada) +
                                  " WHERE sCodProveedor = '1'",
                              error));
    Abrir();
    // Stays as it is if no dialog opens, which would fail the comparison rather than look like an
    // empty choice.
    QString elegida = "<sin dialogo>";
    ResponderDialogos([&](TfrmDynForm2& f) {
      auto* combo = qobject_cast<QComboBox*>(f.BuscarControl("sCondicionIVA"));
      elegida = combo ? combo->currentText() : QString("<sin combo>");
      // Declined, so no case saves anything; the next one starts from its own UPDATE and a
      // reopened window.
      return false;
    });
    ventana->actEditarProveedor->trigger();  // the first row: supplier 1
    EXPECT_EQ(elegida, QLatin1String(c.Elegida)) << c.Guardada;
  }
}

}  // namespace
