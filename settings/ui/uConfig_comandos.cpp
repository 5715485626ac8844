// The settings window's save and its device and integration commands.

#include "settings/ui/uConfig.h"

#include "kit/MostrovaLite.h"
#include "kit/umessagedlg.h"
#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "data/reloj.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/variables_configuracion.h"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Logs the name of a hook that was not installed. The callers then carry on, so a missing hook
// costs that one action and never blocks the rest of a save.
void Registrar(const QString& Hook) { EscribirLog(QStringLiteral("TfrmConfig: ") + Hook + QStringLiteral(" no está disponible")); }

}  // namespace

void TfrmConfig::Mensaje(const QString& Titulo, const QString& Texto, TTipoMensaje Tipo) {
  (void)MensajeModal(Titulo, Texto, Tipo, TJuegoBotones::Ok);
}

// --- The save ----------------------------------------------------------------------------------------

void TfrmConfig::actGrabarExecute() {
  // The controls are read once, here. GrabarConfiguracion copies them into the settings in memory,
  // so PanelButtonSize and Zoom below are read after that copy.
  const TResultadoGrabarConfig r = GrabarConfiguracion(ValoresMostrados());
  // An early end skips the file, the refresh and the close. The window stays open with its
  // controls as they are.
  if (r == TResultadoGrabarConfig::FinTemprano) return;
  if (r == TResultadoGrabarConfig::Ok) {
    // What was saved is on disk now: a kill or a power cut after GUARDAR keeps it. The store
    // writes a temporary file and renames it over the live one.
    TArchivoConfiguracion archivo;
    // A failed write is reported but does not undo the save: the new values are in use in memory,
    // so the window still closes with mrOk.
    if (!archivo.GuardarConfig())
      Mensaje(QStringLiteral("Error"),
              QStringLiteral("La configuración quedó en uso, pero no se pudo escribir el archivo config.json; se "
                             "volverá a intentar al cerrar Mostrova."),
              TTipoMensaje::Error);
    // The caller re-applies what changed only after OK; the customer display hears of it now.
    setResult(mrOk);
    if (Enlaces.BroadcastCustomerDisplay) Enlaces.BroadcastCustomerDisplay(QStringLiteral("Al cambiar la Configuración"));
    else Registrar(QStringLiteral("BroadcastCustomerDisplay"));
  }
  // The refresh, also after a trapped error.
  if (MesasModificadas) {
    // Depends on MesasModificadas alone, not on the result, because a trapped error may come after
    // some settings were already copied.
    if (Enlaces.RecrearSelectorMesas) Enlaces.RecrearSelectorMesas();
    else Registrar(QStringLiteral("RecrearSelectorMesas"));
  }
  if (Enlaces.SetButtonSize) Enlaces.SetButtonSize(PanelButtonSize);
  else Registrar(QStringLiteral("SetButtonSize"));
  // Compares the zoom now in memory with ZoomInicial. With 100 at the start and 125 now the main
  // window is rescaled; with 100 in both nothing is called.
  if (Zoom != ZoomInicial) {
    // When the hook that tells of a full screen start is missing, the program counts as windowed
    // and the zoom is applied at once.
    if (Enlaces.PantallaCompletaPorArgumento && Enlaces.PantallaCompletaPorArgumento()) {
      (void)MensajeModal(QStringLiteral("Mostrova"),
                         QStringLiteral("El Zoom se aplicará en la ventana principal luego de reiniciar Mostrova."),
                         TTipoMensaje::Informacion, TJuegoBotones::Ok);
    } else if (Enlaces.AplicarZoomPrincipal) {
      Enlaces.AplicarZoomPrincipal();
    } else {
      Registrar(QStringLiteral("AplicarZoomPrincipal"));
    }
  }
  // Closing comes last, so the messages and refreshes above run while the window is still open.
  // After a trapped error it is not closed and the user can save again.
  if (r == TResultadoGrabarConfig::Ok) done(mrOk);
}

// --- Port lists ----------------------------------------------------------------------------------------

void TfrmConfig::RecargarPuertos(QComboBox* Lista, const QString& Ajuste, bool DesdeImpresora) {
  // Refills one port list and selects Ajuste, the port held in the settings. The settings
  // themselves are not touched; only the save changes them.
  Lista->clear();
  if (DesdeImpresora) {
    // Copies what the receipt printer's list holds at this moment instead of asking the computer,
    // so a port missing there is missing here too.
    for (int i = 0; i < cbPuertoSerial->count(); ++i) Lista->addItem(cbPuertoSerial->itemText(i));
  } else {
    try {
      Lista->addItems(PuertosSerieDelEquipo());
    } catch (const std::exception& e) {
      EscribirLogError(QStringLiteral("TfrmConfig/PuertosSerie ERROR: ") + MensajeDe(e));
      // Listing the ports may raise. The list then falls back to the configured port alone, so the
      // selection below still finds it.
      Lista->clear();
      Lista->addItem(Ajuste);
    }
  }
  // When the configured port is not among those listed, for example an unplugged adapter, findText
  // gives -1 and no entry is selected.
  Lista->setCurrentIndex(Lista->findText(Ajuste, Qt::MatchExactly));
}

void TfrmConfig::bbtnCargarPuertosClick() { RecargarPuertos(cbPuertoSerial, PuertoSerial, false); }
void TfrmConfig::bbtnCargarPuertos2Click() { RecargarPuertos(cbPuertoSerial2, PuertoSerialAlternativa, false); }
void TfrmConfig::bbtnCargarPuertosBalanzaClick() { RecargarPuertos(cbPuertoSerialBalanza, PuertoSerialBalanza, false); }
void TfrmConfig::bbtnCargarPuertosScannerSerialClick() { RecargarPuertos(cbPuertoScannerSerial, PuertoScannerSerial, false); }
// The only one of the five that copies from cbPuertoSerial. To pick up a newly connected port
// here, the printer's list has to be reloaded first.
void TfrmConfig::bbtnCargarPuertosCDClick() { RecargarPuertos(cbPuertoSerialCD, PuertoSerialCD, true); }

// --- Point Plus/Smart and Unicobros --------------------------------------------------------------------

void TfrmConfig::bbtnCargarMPPointPlusDevicesClick() {
  QStringList terminales;
  const auto cliente = ClientePointPlus();
  // Fills three lists that are read by the same index: row i of the combo belongs to entry i of
  // PosExternosPointPlus and PosIdsPointPlus.
  const bool ok = cliente && cliente->ObtenerTerminales(terminales, *PosExternosPointPlus, *PosIdsPointPlus);
  if (ok) {
    // Blocks the change signals while the combo is emptied and refilled. The direct call to
    // cbMPPointPlusDeviceChange below then updates the buttons once, also when the load failed and
    // the old entries remain.
    const QSignalBlocker b(cbMPPointPlusDevice);
    cbMPPointPlusDevice->clear();
    cbMPPointPlusDevice->addItems(terminales);
  }
  cbMPPointPlusDeviceChange();
  if (!ok) {
    Mensaje(kTituloAplicacion, QStringLiteral("Error al traer los dispositivos Mercado Pago Point Plus/Smart."),
            TTipoMensaje::Informacion);
  } else if (terminales.size() > 1) {
    // The first entry is not counted as a device: three entries are announced as 2 loaded, and a
    // single entry gives no message.
    Mensaje(kTituloAplicacion,
            QStringLiteral("Cargados ") + QString::number(terminales.size() - 1) +
                QStringLiteral(" dispositivo(s), seleccione el indicado de la lista."),
            TTipoMensaje::Informacion);
  }
}

void TfrmConfig::cbMPPointPlusDeviceChange() {
  const QString t = cbMPPointPlusDevice->currentText();
  // The three buttons show only for a real choice, neither an empty text nor kNinguna.
  const bool visibles = !t.isEmpty() && t != kNinguna;
  for (QPushButton* b : {bbtnVincularMPPointPlus, bbtnDesvincularMPPointPlus, bbtnVincularMPPointPlusInfo})
    b->setVisible(visibles);
}

void TfrmConfig::bbtnVincularMPPointPlusClick() {
  const QString t = cbMPPointPlusDevice->currentText();
  if (t.isEmpty() || t == kNinguna) return;
  QString error;
  const auto cliente = ClientePointPlus();
  // Linking and unlinking are the same call with a different mode, PDV here and STANDALONE in the
  // other handler. Without a client, error stays empty and the general text is shown.
  if (cliente && cliente->CambiarModoOperacion(t, QStringLiteral("PDV"), error)) {
    Mensaje(QStringLiteral("Información"),
            QStringLiteral("Mercado Pago Point Plus asociado. Reinicie el Point Plus/Smart para que se apliquen los cambios."),
            TTipoMensaje::Informacion);
  } else {
    Mensaje(QStringLiteral("Error"),
            error.isEmpty() ? QStringLiteral("Error al asociar dispositivo a Mercado Pago Point Plus/Smart.") : error,
            TTipoMensaje::Error);
  }
}

void TfrmConfig::bbtnDesvincularMPPointPlusClick() {
  const QString t = cbMPPointPlusDevice->currentText();
  if (t.isEmpty() || t == kNinguna) return;
  QString error;
  const auto cliente = ClientePointPlus();
  if (cliente && cliente->CambiarModoOperacion(t, QStringLiteral("STANDALONE"), error)) {
    Mensaje(QStringLiteral("Información"),
            QStringLiteral("Mercado Pago Point Plus desasociado. Reinicie el Point Plus/Smart para que se apliquen los cambios."),
            TTipoMensaje::Informacion);
  } else {
    Mensaje(QStringLiteral("Error"), QStringLiteral("Error al desasociar dispositivo a Mercado Pago Point Plus/Smart."),
            TTipoMensaje::Error);
  }
}

void TfrmConfig::bbtnVincularMPPointPlusInfoClick() {
  const int i = cbMPPointPlusDevice->currentIndex();
  // Rejects both -1, no selection, and 0, the entry that is not a device.
  if (i < 1) return;
  // Without a load in this window the lists are empty: nothing to tell.
  if (i >= PosExternosPointPlus->size() || i >= PosIdsPointPlus->size()) return;
  MostrarMensaje(QStringLiteral("Dispositivo"),
                 QStringLiteral("Punto de Venta Asociado: ") + PosExternosPointPlus->at(i) + QStringLiteral(" (") +
                     PosIdsPointPlus->at(i) + QLatin1Char(')'),
                 TTipoDialogo::Informacion, TBotonDialogo::Ok);
}

void TfrmConfig::bbtnCargarUnicobrosDevicesClick() {
  QStringList dispositivos;
  const auto cliente = ClienteUnicobros();
  const bool ok = cliente && cliente->ObtenerDispositivos(dispositivos);
  if (ok) {
    // A failed load leaves the previous entries in place, since the combo is only emptied once the
    // new list has arrived.
    const QSignalBlocker b(cbUnicobrosDevice);
    cbUnicobrosDevice->clear();
    cbUnicobrosDevice->addItems(dispositivos);
  }
  if (!ok) {
    Mensaje(kTituloAplicacion, QStringLiteral("Error al traer los dispositivos Unicobros."), TTipoMensaje::Informacion);
  } else if (dispositivos.size() > 1) {
    Mensaje(kTituloAplicacion,
            QStringLiteral("Cargados ") + QString::number(dispositivos.size() - 1) +
                QStringLiteral(" dispositivo(s), seleccione el indicado de la lista."),
            TTipoMensaje::Informacion);
  }
}

// --- Assistants and the online store ---------------------------------------------------------------

void TfrmConfig::Button2Click() {
  if (Enlaces.AbrirAsistente) Enlaces.AbrirAsistente(QStringLiteral("TfrmWizprinters"));
  else Registrar(QStringLiteral("TfrmWizprinters"));
}

void TfrmConfig::Button3Click() {
  if (Enlaces.AbrirAsistente) Enlaces.AbrirAsistente(QStringLiteral("TfrmWizBalanzas"));
  else Registrar(QStringLiteral("TfrmWizBalanzas"));
}

void TfrmConfig::btnSincronizarAhoraClick() {
  if (Enlaces.DescargarAhoraTiendaNube) Enlaces.DescargarAhoraTiendaNube();
  else Registrar(QStringLiteral("DescargarAhoraTiendaNube"));
}

// --- Clover --------------------------------------------------------------------------------------------

void TfrmConfig::MostrarEstadoClover() {
  // Three states after the connector check: not connected, connected but not ready, and ready.
  // With no connector the label is blank.
  const auto c = ConectorClover();
  if (!c) lblEstadoClover->clear();
  else if (!c->Conectado()) lblEstadoClover->setText(QStringLiteral("No esta activo"));
  else lblEstadoClover->setText(QStringLiteral("Activo") + (c->Listo() ? QStringLiteral(" y listo") : QStringLiteral(" NO esta listo")));
}

void TfrmConfig::ActualizarPanelesCloverMode() {
  // Index 0 is the local network mode; any other index, including -1, shows the cloud rows.
  const bool lan = cboCloverMode->currentIndex() == 0;
  for (QWidget* w : FilasCloverLAN) w->setVisible(lan);
  for (QWidget* w : FilasCloverNube) w->setVisible(!lan);
  // Never below what the shown rows need: a shorter group clips the host's field out of reach.
  const int alto = gbOtros3->layout() ? gbOtros3->layout()->minimumSize().height() : 0;
  // The rows are shown or hidden first because a layout leaves hidden widgets out of its minimum.
  // If the local rows need 180, the group gets 180 rather than 135.
  gbOtros3->setMinimumHeight(std::max(lan ? 135 : 295, alto));
}

void TfrmConfig::chkUsarCloverChange() {
  // The flag starts true, so ticking the box while the window loads its values does not open or
  // close a connection.
  if (m_cargandoClover) return;
  // The wait below keeps handling events, so an enabled box could be clicked again and start this
  // handler a second time inside the first.
  chkUsarClover->setEnabled(false);
  const bool marcado = chkUsarClover->isChecked();
  try {
    // Acts only when the box differs from UsarClover, the setting in memory. When both agree,
    // nothing is opened or closed.
    if (UsarClover && !marcado) {
      if (const auto c = ConectorClover()) {
        // The connection is closed before the shared connector is dropped.
        c->Cerrar();
        AsignarConectorClover(nullptr);
      }
    } else if (!UsarClover && marcado) {
      if (edtCloverHost->Edit->text().size() > 5) {
        InicializarCloverPrincipal();
        // The device needs a moment to pair: six seconds on the program's clock, the window
        // kept alive meanwhile.
        const QDateTime hasta = Ahora().addSecs(6);
        QEventLoop espera;
        QTimer tic;
        // Checks the clock every 50 ms and leaves on the first tick at or past the deadline,
        // whether or not the device has paired. The label then shows the state reached.
        connect(&tic, &QTimer::timeout, &espera, [&] {
          if (Ahora() >= hasta) espera.quit();
        });
        tic.start(50);
        // Skips the loop if the deadline has already passed.
        if (Ahora() < hasta) espera.exec();
        MostrarEstadoClover();
      } else {
        MostrarMensaje(QStringLiteral("Clover"), QStringLiteral("Ingrese el host/ip del dispositivo Clover."),
                       TTipoDialogo::Informacion, TBotonDialogo::Ok);
        // Unticking the box would otherwise call this handler again from within itself.
        const QSignalBlocker b(chkUsarClover);
        chkUsarClover->setChecked(false);
      }
    }
  } catch (const std::exception& e) {
    // The failure goes to the log alone and the box keeps the tick the user gave it.
    EscribirLogError(QStringLiteral("chkUsarCloverChange ERROR: ") + MensajeDe(e));
  }
  // Reached after a caught exception too, so a failed start does not leave the box disabled.
  chkUsarClover->setEnabled(true);
}
