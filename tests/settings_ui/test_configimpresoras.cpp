// The network printer list window, alone and opened from the settings window.

#include "settings/ui/uconfigimpresoras.h"

#include "settings/ui/uConfig.h"
#include "tests/support/config_prueba.h"
#include "tests/support/modales_prueba.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

namespace {

// Drives the printer list window with queued answers: Modal hands back the texts and buttons put
// in it and records what each prompt showed. The window edits its own copy of Impresoras, so adds,
// edits and deletes stay inside it until actGuardar writes them back, and actCancelar drops them.
// A second test opens the window from TfrmConfig and checks that a saved address reaches its three
// printer lists.
class ImpresorasDeRed : public EntornoConfig {};

TEST_F(ImpresorasDeRed, EditaUnaCopiaYGuardaRecortado) {
  Impresoras = {QStringLiteral("10.0.0.5")};
  TfrmConfigImpresoras w;
  EXPECT_FALSE(w.btnEditar->isEnabled());
  EXPECT_FALSE(w.btnEliminar->isEnabled());
  Modal.RespuestasTexto = {QStringLiteral("  192.168.1.50  "), QStringLiteral("   "), QStringLiteral("192.168.1.50")};
  w.btnAgregarClick();
  w.btnAgregarClick();  // blank: nothing
  w.btnAgregarClick();  // the same address again is listed twice
  EXPECT_EQ(w.Entradas(), (QStringList{"10.0.0.5", "192.168.1.50", "192.168.1.50"}));
  EXPECT_EQ(Modal.Textos[0].Titulo, QStringLiteral("Agregar Impresora"));
  w.lbImpresoras->setCurrentRow(0);
  EXPECT_TRUE(w.btnEditar->isEnabled());
  Modal.Respuestas.push_back(TBoton::Ok);
  w.btnEliminarClick();
  EXPECT_EQ(Modal.Mensajes.back().Texto, QStringLiteral("¿Confirma eliminar la impresora \"10.0.0.5\"?"));
  EXPECT_EQ(Impresoras, QStringList{QStringLiteral("10.0.0.5")});  // not until Guardar
  w.actCancelar->trigger();
  EXPECT_EQ(w.result(), mrCancel);
  EXPECT_EQ(Impresoras, QStringList{QStringLiteral("10.0.0.5")});

  TfrmConfigImpresoras x;
  x.lbImpresoras->setCurrentRow(0);
  Modal.RespuestasTexto = {QStringLiteral(" cocina.local ")};
  x.btnEditarClick();
  EXPECT_EQ(Modal.Textos.back().ValorInicial, QStringLiteral("10.0.0.5"));
  EXPECT_EQ(Modal.Textos.back().Titulo, QStringLiteral("Editar Impresora"));
  x.actGuardar->trigger();
  EXPECT_EQ(x.result(), mrOk);
  EXPECT_EQ(Impresoras, QStringList{QStringLiteral("cocina.local")});
}

TEST_F(ImpresorasDeRed, DesdeLaConfiguracionLasListasLaOfrecen) {
  Impresora = QStringLiteral("Caja");
  TfrmConfig config;
  config.FormShow();
  // Has to be in place before the click below: it receives the dialog instead of a user, and what
  // it returns is the dialog's result. The cast to a reference throws if another dialog opens.
  TModalesPrueba modales([&](QDialog& d) {
    auto& w = dynamic_cast<TfrmConfigImpresoras&>(d);
    Modal.RespuestasTexto = {QStringLiteral(" 10.1.1.9 ")};
    w.btnAgregarClick();
    w.actGuardar->trigger();
    return w.result();
  });
  config.btnImpresorasRedClick();
  for (QComboBox* l : {config.cbImpresoras, config.cbImpresoraPOSComanda, config.cbImpresoraPOSComandaCopia}) {
    const int i = l->findText(QStringLiteral("10.1.1.9"));
    ASSERT_GE(i, 0);
    EXPECT_EQ(l->itemData(i).toInt(), 1);
    // The new address goes in ahead of kNinguna, which has to stay the last item.
    EXPECT_EQ(l->itemText(l->count() - 1), kNinguna);
  }
  // Refilling the lists must not lose the printer chosen before.
  EXPECT_EQ(config.cbImpresoras->currentText(), QStringLiteral("Caja"));
  EXPECT_EQ(config.ImpresoraElegida, QStringLiteral("Caja"));
}

}  // namespace
