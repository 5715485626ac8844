#include "dialogs/uinstalardialogos.h"

#include "dialogs/ueliminados.h"
#include "dialogs/uinstalar_pv.h"
#include "kit/uventanas.h"

void InstalarDialogosComunes() {
  DeclararGanchosLogin();
  DeclararGanchosPadron();
  InstalarSeleccionarPV();
  // The deleted-items report of the sales menu ("Ver Items Eliminados").
  InstalarFabricaVentana(QStringLiteral("TfrmEliminados"),
                         [](QWidget* Padre) -> QWidget* { return new TfrmEliminados(Padre); });
}
