// The main window's side of the label scales: the scale windows' factories as the start-up
// installs them, and the sale counter's serial scale.

#include "app/umain.h"
#include "sale/umostradorventa.h"
#include "scales/ui/uBalanzaUI.h"
#include "scales/ui/uinstalar_asistente_balanzas.h"
#include "sync/ubalanzaserial.h"

#include <QLabel>

void InstalarVentanasBalanzas() {
  // The sync window comes with InstalarBalanzas, beside the product list's scale hooks.
  InstalarAsistenteBalanzas();
  // The weighing counter reads the same serial scale as the sale screen.
  InstalarBalanzaUI();
  InstalarLecturaPesoBalanzaUI([](const std::function<void(const QString&)>& Progreso) { return LeerPesoEnBalanza(Progreso); });
}

void TfrmMain::CrearBalanzas() {
  // A weighed product added at the counter reads the serial scale. The reading blocks this thread
  // for up to a few seconds: each progress text is painted at once, without processing events, so
  // that no timer or key runs inside it.
  Mostrador->Ganchos.LeerPesoBalanzaSerial = [this](const std::function<void(const QString&)>& Progreso) {
    return LeerPesoEnBalanza([this, &Progreso](const QString& Texto) {
      if (Progreso) Progreso(Texto);
      if (lblInfo) lblInfo->repaint();
    });
  };
}
