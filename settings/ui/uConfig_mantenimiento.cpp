// The settings window's maintenance commands: backups, clean-ups, device tests, the Clover
// device list, the network printers, the file download and the guided tour.

#include "settings/ui/uConfig.h"

#include "kit/MostrovaLite.h"
#include "kit/uaviso.h"
#include "kit/udialogos.h"
#include "kit/umessagedlg.h"
#include "kit/uonboarding.h"
#include "kit/uventanas.h"
#include "data/globales.h"
#include "data/globales_retencion.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "data/ui/globales_ui.h"
#include "dialogs/ubackups.h"
#include "settings/ui/uconfigimpresoras.h"
#include "settings/ui/udispositivosred_ventana.h"
#include "settings/variables_configuracion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Holds the click handlers behind the settings window's maintenance and test buttons. Destructive
// actions stop first at a confirmation, run a helper that does the work, then report its result in
// a modal message. Device tests mostly read what the controls show now, so an operator can try
// values before saving them, though a few depend on saved globals. Optional services are reached
// through the hooks in Enlaces, which are tested before use. The Clover list, its combo and the
// stored device id share row order, and the tour handlers pass each step's tab page through the
// step itself.
bool Confirmar(const QString& Titulo, const QString& Texto) {
  return MostrarMensaje(Titulo, Texto, TTipoDialogo::Confirmacion, TBotonDialogo::Ok | TBotonDialogo::Cancelar) == mrOk;
}

void Informar(const QString& Titulo, const QString& Texto) {
  MostrarMensaje(Titulo, Texto, TTipoDialogo::Informacion, TBotonDialogo::Ok);
}

}  // namespace

// --- Windows opened here ------------------------------------------------------------------------------

// Created with the application's top window as owner, themed, announced, shown modally and freed
// also when the run raises; then the settings window is announced again.
template <typename T>
static void AbrirVentana(TfrmConfig* Config, const QString& Clave, const QString& Titulo,
                         const std::function<void(T&)>& Antes = {}) {
  // The dialog is created on the heap, so the guard is declared right after it, before any call
  // that could throw; leaving this function by any path then releases it. Titulo and Clave are
  // used for registration only, not for the dialog's own caption.
  auto* w = new T(Config);
  TLiberarAlSalir liberar(w);
  AplicarEncabezado(w);
  RegistrarVistaPantalla(Clave, Titulo);
  // An optional hook to prepare the dialog after styling and before the modal loop starts. The
  // default is an empty std::function, which tests false; calling it without this test would throw
  // std::bad_function_call.
  if (Antes) Antes(*w);
  try {
    (void)EjecutarModal(*w);
  } catch (...) {
    // The settings window is registered again on this path too, because the rethrow skips the call
    // below. The exception still goes on to the caller.
    RegistrarVistaPantalla(QStringLiteral("config"), QStringLiteral("Configuración"));
    throw;
  }
  RegistrarVistaPantalla(QStringLiteral("config"), QStringLiteral("Configuración"));
}

void TfrmConfig::btnBackupClick() { AbrirVentana<TfrmBackup>(this, QStringLiteral("backup"), QStringLiteral("Backup")); }

void TfrmConfig::btnBackupExternoClick() {
  AbrirVentana<TfrmBackupExterno>(this, QStringLiteral("backupexterno"), QStringLiteral("Backup Externo"));
}

void TfrmConfig::btnImpresorasRedClick() {
  AbrirVentana<TfrmConfigImpresoras>(this, QStringLiteral("configimpresoras"), QStringLiteral("Impresoras de Red"));
  // New network printers can be chosen at once; the receipt printer chosen before stays.
  const QString elegida = ImpresoraElegida;
  // Refilling runs with the combos' signals blocked, so the chosen names held by the window
  // survive it, but the combos no longer show them. The selections that follow must therefore come
  // after this call.
  CargarImpresoras();
  // Shows the printer of the kitchen slot currently picked, read back from ImpresorasComanda.
  cbIndiceComanderaChange();
  SeleccionarImpresoraComandaCopia(ImpresoraComandaCopiaElegida);
  // A local copy is passed because SeleccionarEn moves to the last entry before searching, and
  // that move's signal overwrites ImpresoraElegida.
  SeleccionarImpresora(elegida);
  // If the earlier printer is not in the new list, the combo rests on the last entry and its
  // signal may have stored that name. Writing the copy back keeps the choice from changing just
  // because the printers window was opened.
  ImpresoraElegida = elegida;
}

// --- Clean-ups -----------------------------------------------------------------------------------------

void TfrmConfig::btnBorrarPedidosClick() {
  if (!Confirmar(QStringLiteral("Borrar Pedidos/Mesas"), QStringLiteral("¿Confirma eliminar todos los Pedidos/Mesas?"))) return;
  QString reporte;
  // Uses the day count shown in the spin box now, saved or not, unlike btnBorrarVentasClick, which
  // works from the stored one. The text shown afterwards comes from reporte, passed in empty for
  // the call to fill.
  EliminarPedidosViejos(seDiasPedidosALimpiar->value(), reporte);
  Informar(QStringLiteral("Borrar Pedidos/Mesas"), reporte);
}

void TfrmConfig::btnBorrarVentasClick() {
  TSolicitudTexto s;
  s.Titulo = QStringLiteral("Eliminar Datos");
  s.Texto = PreguntaConfirmoLimpieza();
  // The operator has to type an answer that EsRespuestaConfirmo accepts; any other text leaves
  // without deleting. chkLimpiarDatosAlIniciarChange uses the same question and test, so both ways
  // to this clean-up ask for the same word.
  if (!EsRespuestaConfirmo(PedirTextoModal(s))) return;
  // The day count as last saved, not the one shown now.
  if (globales::LimpiarDatosViejos(DiasDatosALimpiar))
    MostrarMensaje(QString(), QStringLiteral("Se Limpiaron los datos correctamente."), TTipoDialogo::Informacion,
                   TBotonDialogo::Ok);
  else
    MostrarMensaje(QString(), QStringLiteral("No se pudo realizar la limpieza de datos."), TTipoDialogo::Error,
                   TBotonDialogo::Ok);
}

void TfrmConfig::btnBorrarCacheClick() {
  if (!Confirmar(QStringLiteral("Vaciar Cache"), QStringLiteral("¿Confirma eliminar todas las imágenes en cache?"))) return;
  // The clean-up is an argument of the message call, so it finishes before the dialog opens and
  // its returned text is the report.
  Informar(QStringLiteral("Vaciar Cache"), BorrarCacheImagenes());
}

void TfrmConfig::btnBorrarDatosClick() {
  if (!Confirmar(QStringLiteral("Borrar datos"), QStringLiteral("¿Confirma borrar datos de imagenes y del navegador?"))) return;
  Informar(QStringLiteral("Borrar datos"), BorrarDatosNavegador());
}

// --- File download ---------------------------------------------------------------------------------------

void TfrmConfig::btnDispositivosRedClick() {
  // Lives on the stack and is destroyed when the handler returns, before its parent, so no guard
  // is needed. It does not pass through AbrirVentana, so no screen registration or header styling
  // happens here.
  TfrmDispositivosRed ventana(this);
  ventana.exec();
}

void TfrmConfig::btnDescargarArchivosClick() {
  // The hook may be unset. That case is logged and ends here, before the notice appears, since no
  // completion call would come to replace its text.
  if (!Enlaces.DescargarArchivos) {
    EscribirLog(QStringLiteral("TfrmConfig: DescargarArchivos no está disponible"));
    return;
  }
  // The completion call can arrive after this window has been destroyed. QPointer turns null when
  // its object dies, so the lambda then does nothing; a captured this would dangle.
  QPointer<TfrmConfig> yo(this);
  Enlaces.DescargarArchivos([yo] {
    if (yo) yo->DescargaArchivosFinalizada();
  });
  // The notice is the main window's (it outlives this window): it is shown, not re-owned.
  if (frmAviso) frmAviso->Mostrar(QStringLiteral("Descargando..."));
  // Runs the pending events so that the notice can paint now instead of after this handler
  // returns.
  QCoreApplication::processEvents();
}

void TfrmConfig::DescargaArchivosFinalizada() {
  // The waiting text is replaced by an empty one before the modal message, which blocks until it
  // is closed.
  if (frmAviso) frmAviso->Mostrar(QString());
  Informar(QStringLiteral("Mostrova"), QStringLiteral("¡Finalizado!"));
}

// --- Device tests ----------------------------------------------------------------------------------------

void TfrmConfig::btnProbarImpresoraClick() {
  // The line width is a global, so the test borrows it: paper index 0 prints at 42, index 1 at 32,
  // and any other index keeps the saved width.
  const int anchoGuardado = AnchoLineaImpresora;
  if (cbPapelImpresoraPOS->currentIndex() == 0) AnchoLineaImpresora = 42;
  else if (cbPapelImpresoraPOS->currentIndex() == 1) AnchoLineaImpresora = 32;
  try {
    // The leading :: picks the saved global, not the member checkbox of the same name. A box
    // ticked but not yet saved therefore prints nothing, while printer, paper and protocol are
    // taken from the current choices.
    if (::UsarImpresoraPOS) {
      const bool tspl = cbProtocoloImpresoraPOS->currentText() == QLatin1String("TSPL");
      if (Enlaces.ImprimirPrueba) Enlaces.ImprimirPrueba(ImpresoraElegida, tspl);
      else EscribirLog(QStringLiteral("TfrmConfig: ImprimirPrueba no está disponible"));
    }
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("btnProbarImpresoraClick ERROR: ") + MensajeDe(e));
  }
  // Reached after a normal test and also after a std::exception, which the catch above only logs,
  // so the test width does not stay in force for real documents.
  AnchoLineaImpresora = anchoGuardado;
}

void TfrmConfig::btnProbarCamaraClick() {
  const QString host = edtCamaraIP->text().trimmed();
  const QString puerto = edtCamaraPuerto->text().trimmed();
  if (host.isEmpty() || puerto.isEmpty()) {
    Mensaje(QStringLiteral("Error"), QStringLiteral("Complete los datos de IP/Host y Puerto"), TTipoMensaje::Error);
    return;
  }
  bool ok = false;
  // The whole text must be a number: "9100" gives 9100, while "91x" or a value too large for int
  // sets ok to false and is reported below.
  const int p = puerto.toInt(&ok);
  if (!ok) {
    Mensaje(QStringLiteral("Error"), QStringLiteral("'") + puerto + QStringLiteral("' no es un número válido"),
            TTipoMensaje::Error);
    return;
  }
  EnviarTextoACamara(host, p, QStringLiteral("PRUEBA DESDE MOSTROVA"));
}

void TfrmConfig::btnProbarClisitefClick() {
  InicializarCliSiTefPrincipal();
  const auto c = ConectorCliSiTef();
  if (!c) {
    Mensaje(QStringLiteral("Error"), QStringLiteral("El dispositivo Fiserv no esta listo."), TTipoMensaje::Error);
    return;
  }
  TPinPad* pin = c->PinPad();
  // The pad pointer may be null, so it is tested before IsPresent. A null pad and an absent one
  // give the same message, which tells the operator that the library itself loaded.
  if (pin && pin->IsPresent())
    Mensaje(QStringLiteral("Información"), QStringLiteral("El dispositivo Fiserv esta listo."), TTipoMensaje::Informacion);
  else
    Mensaje(QStringLiteral("Información"), QStringLiteral("La Libreria Fiserv esta OK, pero no se encuentra un PinPad conectado."),
            TTipoMensaje::Informacion);
}

void TfrmConfig::btnProbarCloverClick() {
  const auto c = ConectorClover();
  // A missing, disconnected or unready connector gives one and the same error. On success nothing
  // is shown here, as the proof is the text on the device.
  if (c && c->Conectado() && c->Listo()) c->MostrarTexto(QStringLiteral("HOLA DESDE MOSTROVA!"));
  else Mensaje(QStringLiteral("Error"), QStringLiteral("El dispositivo Clover no esta listo."), TTipoMensaje::Error);
}

void TfrmConfig::btnInfoCloverClick() {
  const auto c = ConectorClover();
  if (!c) {
    Mensaje(QStringLiteral("Error"), QStringLiteral("No hay conector Clover"), TTipoMensaje::Error);
  } else if (!(c->Conectado() && c->Listo())) {
    // Only a connector that is both connected and ready is asked for its model, serial and
    // merchant data; the tests run in that order and stop at the first failure.
    Mensaje(QStringLiteral("Información"), QStringLiteral("El dispositivo Clover no esta listo."), TTipoMensaje::Informacion);
  } else {
    Mensaje(QStringLiteral("Informacion"),
            QStringLiteral("Clover: ") + c->Modelo() + QLatin1Char('\n') + QStringLiteral("MerchantName: ") +
                c->MerchantName() + QLatin1Char('\n') + QStringLiteral("Serial: ") + c->Serial() + QLatin1Char('\n') +
                QStringLiteral("MerchantId: ") + c->MerchantId() + QLatin1Char('\n'),
            TTipoMensaje::Informacion);
  }
}

void TfrmConfig::btnCargarCloverDevicesClick() {
  // Both values come straight from the edits, so a token can be tried before it is saved. Nothing
  // is trimmed: a single space counts as filled in.
  const QString token = edtCloverBearerToken->Edit->text();
  const QString comercio = edtCloverMerchantId->Edit->text();
  if (token.isEmpty()) {
    Mensaje(QStringLiteral("Error"), QStringLiteral("Ingrese el Bearer Token primero"), TTipoMensaje::Error);
    return;
  }
  if (comercio.isEmpty()) {
    Mensaje(QStringLiteral("Error"), QStringLiteral("Ingrese el Merchant ID primero"), TTipoMensaje::Error);
    return;
  }
  // The button stays disabled during the request so that it cannot be started twice. Override
  // cursors stack in Qt, so the one set next needs exactly one restore; the catch lets
  // std::exception failures reach both undo lines.
  btnCargarCloverDevices->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    const auto cliente = ClienteCloverCloud();
    // No client, a failed call and an empty answer all end as an empty list, so the combo is
    // emptied and the operator reads the same "none found" message. Only the failed call leaves a
    // line in the log.
    DispositivosClover = cliente ? cliente->GetDevices(token, comercio, chkCloverSandbox->isChecked()) : QList<TCloverDevice>();
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("GetDevices ERROR: ") + MensajeDe(e));
    DispositivosClover.clear();
  }
  // Rows are added in the order of DispositivosClover, and cboCloverDeviceChange relies on that
  // match between row and list index. Sorting or adding a leading row here would make it store
  // another device's serial.
  cboCloverDevice->clear();
  for (const TCloverDevice& d : DispositivosClover)
    cboCloverDevice->addItem(TextoDispositivoClover(d.ProductName, d.Name, d.Model, d.Serial));
  QApplication::restoreOverrideCursor();
  btnCargarCloverDevices->setEnabled(true);
  Mensaje(QStringLiteral("Información"),
          DispositivosClover.isEmpty()
              ? QStringLiteral("No se encontraron dispositivos")
              : QStringLiteral("Se encontraron ") + QString::number(DispositivosClover.size()) + QStringLiteral(" dispositivos"),
          TTipoMensaje::Informacion);
}

void TfrmConfig::cboCloverDeviceChange(int Indice) {
  // The bounds test covers -1, which a combo uses for no selection. Picking row 2 stores the
  // serial of the third device, not the text shown.
  if (Indice >= 0 && Indice < DispositivosClover.size()) CloverDeviceID = DispositivosClover.at(Indice).Serial;
}

void TfrmConfig::btnProbarPOSBacClick() {
  try {
    // Creation and execution have separate try blocks so that the operator can tell a program that
    // cannot be started up from one that ran and failed.
    EMVInterop = CrearEMVInterop(EjecutableEMVBac);
  } catch (const std::exception& e) {
    MostrarMensaje(QStringLiteral("Error"), QStringLiteral("Error al inicializar EMVInterop: ") + MensajeDe(e),
                   TTipoDialogo::Error, TBotonDialogo::Ok);
    return;
  }
  TRespuestaEMV r;
  try {
    // The test requests a SALE for 0.01 with the terminal id typed in the window. The last
    // argument is built from the clock: at 14:05:09 it is "00140509", eight digits that change
    // every second.
    r = EMVInterop->EjecutarTransaccion(QStringLiteral("SALE"), edtTerminalPOSID->text(), QStringLiteral("0.01"),
                                        QStringLiteral("00") + Ahora().toString(QStringLiteral("hhmmss")));
  } catch (const std::exception& e) {
    // The program ran and failed (another exit status, an answer that is no JSON object).
    EscribirLog(QStringLiteral("Respuesta Test BAC: ") + MensajeDe(e));
    MostrarMensaje(QStringLiteral("Error"), QStringLiteral("Error al ejecutar EMVInterop: ") + MensajeDe(e),
                   TTipoDialogo::Error, TBotonDialogo::Ok);
    return;
  }
  EscribirLog(QStringLiteral("Respuesta Test BAC: ") + r.Crudo);
  QString texto;
  if (r.Aprobada) {
    // Each arg() fills its own literal before the pieces are joined, so a "%1" inside an answer's
    // value is not taken as a placeholder by a later call.
    texto = QStringLiteral("EMVInterop Respuesta [APROBADA]: \n") + QStringLiteral("Código de Respuesta: %1\n").arg(r.CodigoRespuesta) +
            QStringLiteral("Número de Autorización: %1\n").arg(r.NumeroAutorizacion) +
            QStringLiteral("Número de Referencia: %1\n").arg(r.NumeroReferencia) +
            QStringLiteral("Marca de Tarjeta: %1\n").arg(r.MarcaTarjeta) +
            QStringLiteral("Últimos 4 dígitos: %1\n").arg(r.UltimosDigitos);
  } else {
    texto = QStringLiteral("EMVInterop Respuesta [RECHAZADA]: ") + r.DescripcionRespuesta;
  }
  MostrarMensaje(QStringLiteral("Información"), texto, TTipoDialogo::Informacion, TBotonDialogo::Ok);
}

// --- The guided tour ---------------------------------------------------------------------------------

void TfrmConfig::MostrarPestanaAyuda(TfrmOnboarding* Tour) {
  if (!Tour || !Tour->Pasos) return;
  const TOnboardingStep* paso = Tour->Pasos->Paso(Tour->PasoActual);
  if (!paso || !paso->Dato) return;
  // Dato may hold any object, so it is cast and then looked up among the tabs; anything else
  // leaves the current tab alone. Changing the tab also fires currentChanged, which shows or hides
  // the network printers button.
  if (auto* pagina = qobject_cast<QWidget*>(paso->Dato.data()); pagina && pgOpciones->indexOf(pagina) >= 0)
    pgOpciones->setCurrentWidget(pagina);
}

void TfrmConfig::btnHelpClick() {
  // A second click drops the earlier tour before building a new one. On the first click the
  // pointer is null, and deleting null does nothing.
  delete Tour.data();
  Tour = new TfrmOnboarding(this);
  auto* pasos = new TOnboardingList;
  Tour->Pasos = pasos;
  // The list comes from a plain new and nothing in this handler deletes it; this flag marks the
  // tour as its owner.
  Tour->PropietarioDeLista = true;
  // The row order is the order of the steps. Each row names the control to point at, the tab page
  // that holds it and the UTF-8 text to show, so a control moved to another tab needs its page
  // changed here too.
  const struct {
    QWidget* Control;
    QWidget* Pagina;
    const char* Texto;
  } tabla[] = {
      {gbApariencia, tsGeneral, "Aquí puede cambiar entre el tema claro y oscuro y la combinación de colores del programa."},
      {gbBackupAuto, tsGeneral,
       "También puede configurar la copia de seguridad automática y hacer una copia de seguridad en este momento."},
      {gbPanelDeNavegacionYMesas, tsGeneral,
       "Hay distintas opciones sobre las mesas y el panel de los accesos rapidos. Puede elegir el rango de mesas que quiere "
       "usar, si siempre mostrar la lista de mesas y si quiere mostrar clientes en el panel."},
      {gbProductosPesables, tsGeneral,
       "Las opciones sobre los productos pesables incluyen la configuración de la balanza y el formato."},
      {Configuraciones, tsGeneral,
       "Aquí puede elegir el punto de venta (si tiene mas de uno para esta sucursal), el cliente predeterminado y demás "
       "opciones sobre productos y precios."},
      {gbOtros, tsGeneral,
       "Si tiene marcada la opción usar subtotal en carga rápida al usar el buscador de productos puede hacer \"1000*100\" y "
       "cargar $1000 en unidades del producto 100."},
      {gbImpresora, tsImpresion,
       "Aquí puede configurar la impresora predeterminada. Si es manual usted imprime los documentos, si es normal se "
       "imprime automáticamente, si es Serial se imprime automáticamente solo al puerto serial."},
      {gbImpresoraSerialFiscal, tsImpresion,
       "Aquí puede configurar la impresora Fiscal, Serial o Gráfica según el protocolo y demás opciones."},
      {gbImpresionAlternativa, tsImpresion, "Aquí puede configurar una impresora alternativa."},
      {pnlEncabezadoImpresion, tsImpresion,
       "Aquí puede configurar los encabezados con información que considere pertinente, como por ejemplo Ingresos Brutos o "
       "alguna leyenda que quiera mostrar."},
      {gbUsarImpresoraDeComandasEnCocina, tsImpresion,
       "Aquí puede configurar la impresora de comandas, puede configurar hasta 4 impresoras distintas."},
      {gbPantallaDelCliente, tsImpresion, "Aquí puede configurar el Customer Display Serial y Customer Display Web."},
  };
  for (const auto& p : tabla) {
    // A control hidden by the window's own rules is left out; one on a page not shown yet counts.
    if (p.Control->isHidden()) continue;
    pasos->Agregar(std::make_unique<TOnboardingStep>(QString::fromUtf8(p.Texto), p.Control, false, false, p.Pagina));
  }
  Tour->PasoActual = 0;
  // Set before MostrarPaso, so the first step can already bring its tab to the front.
  Tour->OnMostrarPaso = [this](TfrmOnboarding* t) { MostrarPestanaAyuda(t); };
  Tour->MostrarPaso();
}
