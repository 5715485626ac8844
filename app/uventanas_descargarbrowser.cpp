#include "app/uventanas_descargarbrowser.h"

#include "data/globales_utilidades.h"
#include "kit/uventanas.h"
#include "settings/ui/udescargarbrowser.h"

#include <QApplication>

void InstalarVentanasDescargarBrowser() {
  InstalarFabricaVentana(QStringLiteral("TfrmDescargarBrowser"),
                         [](QWidget* Padre) { return new TfrmDescargarBrowser(Padre); });
  // Shown modally over the active window; the download counts once it completed, however the
  // window was then closed.
  InstalarVentanaDescargarBrowser([] {
    TfrmDescargarBrowser ventana(QApplication::activeWindow());
    EjecutarModal(ventana);
    return ventana.Descargado();
  });
}
