// The settings window's show handler, its printer lists, its control rules and the record of
// what the controls show.

#include "settings/ui/uConfig.h"

#include "kit/MaterialColores.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_fiscal.h"
#include "data/globales_utilidades.h"
#include "data/ui/globales_ui.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTime>
#include <QTimeEdit>

namespace {

// Loads the stored settings into the window's controls, keeps dependent controls in step and
// collects what the controls show into one record. FormShow drives the loading: lists are filled
// first, then stored values are selected in them, then rules are applied by hand, because Qt
// signals do not fire when a value stays the same. Handlers that ask the operator something are
// unbound or held back by flags until loading ends. ValoresMostrados later reads the controls back
// by object name, plus the choices kept in members. Selecting a text that a list lacks leaves that
// list with no selection.
void Seleccionar(QComboBox* Lista, const QString& Texto) { Lista->setCurrentIndex(Lista->findText(Texto, Qt::MatchExactly)); }

void AgregarSiFalta(QComboBox* Lista, const QString& Texto) {
  // Lets a stored name still be selected when this machine no longer reports it, such as an
  // unplugged port. Empty names are not added, and a name already listed is not repeated.
  if (!Texto.isEmpty() && Lista->findText(Texto, Qt::MatchExactly) < 0) Lista->addItem(Texto);
}

QStringList Items(const QComboBox* Lista) {
  QStringList l;
  for (int i = 0; i < Lista->count(); ++i) l << Lista->itemText(i);
  return l;
}

}  // namespace

// --- Printer lists ---------------------------------------------------------------------------------

void TfrmConfig::CargarImpresoras() {
  // One merged set of system and configured printers fills all three combos, so the same entries
  // stand in the same order in each.
  const QList<TEntradaImpresora> entradas = EntradasImpresoras(ImpresorasSistema(), Impresoras);
  // Indexed by an entry's Imagen: 0 takes the computer icon, 1 the network drive. A negative
  // Imagen means no icon, and such an entry carries -1 as its item data.
  const QIcon iconos[2] = {style()->standardIcon(QStyle::SP_ComputerIcon), style()->standardIcon(QStyle::SP_DriveNetIcon)};
  for (QComboBox* l : {cbImpresoras, cbImpresoraPOSComanda, cbImpresoraPOSComandaCopia}) {
    // Without the blocker, clearing and refilling would fire currentIndexChanged and overwrite the
    // chosen printer, the current kitchen slot or the copy printer. Callers must select again
    // afterwards, because Qt leaves the first entry current.
    const QSignalBlocker b(l);
    l->clear();
    for (const TEntradaImpresora& e : entradas) {
      if (e.Imagen >= 0) l->addItem(iconos[e.Imagen], e.Nombre, e.Imagen);
      else l->addItem(e.Nombre, -1);
    }
  }
}

static void SeleccionarEn(QComboBox* Lista, const QString& Nombre) {
  // The last entry is the fallback. With A, B, C listed, "B" moves to C and then to B, while an
  // unknown name stays on C. An empty list gives index -1, no selection. The signals stay live, so
  // linked members can briefly hold the last entry's text.
  Lista->setCurrentIndex(Lista->count() - 1);
  const int i = Lista->findText(Nombre, Qt::MatchExactly);
  if (i >= 0) Lista->setCurrentIndex(i);
}

void TfrmConfig::SeleccionarImpresora(const QString& Nombre) { SeleccionarEn(cbImpresoras, Nombre); }
void TfrmConfig::SeleccionarImpresoraComanda(const QString& Nombre) { SeleccionarEn(cbImpresoraPOSComanda, Nombre); }
void TfrmConfig::SeleccionarImpresoraComandaCopia(const QString& Nombre) { SeleccionarEn(cbImpresoraPOSComandaCopia, Nombre); }

void TfrmConfig::MostrarRubroGenerico() {
  QString nombre;
  try {
    // Looks up the category's name by its id. An id without a row, an empty name and a failed
    // query all end up showing "Ninguno", so the label is never blank.
    ObtenerValorTablaDesdeFS(QStringLiteral("sNombre"), QStringLiteral("Productos"),
                             QStringLiteral("id = ") + QuotedStr(RubroGenerico), nombre);
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("MostrarRubroGenerico ERROR: ") + MensajeDe(e));
    // Discards whatever the call may have written into nombre before it threw.
    nombre.clear();
  }
  lblRubro->setText(nombre.isEmpty() ? QStringLiteral("Ninguno") : nombre);
}

// --- Control rules ---------------------------------------------------------------------------------

void TfrmConfig::EnlazarReglas() {
  // Every connect adds one more connection, so calling this twice would run the handlers twice per
  // change. FormShow can run again for the same window and therefore handles only its two special
  // checkboxes itself.
  connect(cbTipoProtocoloSerial, &QComboBox::currentIndexChanged, this, &TfrmConfig::cbTipoProtocoloSerialChange);
  connect(cbVelocidadSerial, &QComboBox::currentIndexChanged, this, &TfrmConfig::cbTipoProtocoloSerialChange);
  connect(UsarImpresoraPOS, &QCheckBox::toggled, this, &TfrmConfig::UsarImpresoraPOSChange);
  connect(rbImporte, &QRadioButton::toggled, this, &TfrmConfig::rbImporteChange);
  connect(rbCantidad, &QRadioButton::toggled, this, &TfrmConfig::rbImporteChange);
  connect(chkImprimirTiqueDeCambio, &QCheckBox::toggled, chkPreguntarCantidadAImprimirTiqueDeCambio, &QWidget::setEnabled);
  for (QCheckBox* c : {chkRangoDeMesas, chkMostrarBarraDeMesas, chkDebugMesas})
    connect(c, &QCheckBox::toggled, this, &TfrmConfig::chkRangoDeMesasChange);
  // The flag covers more than tables: the two day counts and the scale's weight limit raise it as
  // well. Code that acts on MesasModificadas has to expect any of these five.
  for (QSpinBox* s : {seRangoDesde, seRangoHasta, seDiasPedidosALimpiar, seDiasDatosALimpiar, seLimiteDePesoBalanza})
    connect(s, &QSpinBox::valueChanged, this, [this] { MesasModificadas = true; });
  connect(chkLimpiarBackupsAntiguos, &QCheckBox::toggled, this, &TfrmConfig::chkLimpiarBackupsAntiguosChange);
  connect(edtMPDevice_Name->Edit, &QLineEdit::textChanged, this,
          [this](const QString& t) { chkImprimirCuponMP->setEnabled(!t.isEmpty()); });
  connect(pgOpciones, &QTabWidget::currentChanged, this,
          [this] { btnImpresorasRed->setVisible(pgOpciones->currentWidget() == tsImpresion); });
  // Follows every index change, including those made by code, which is why btnImpresorasRedClick
  // saves and restores the name around its reload.
  connect(cbImpresoras, &QComboBox::currentIndexChanged, this, [this] { ImpresoraElegida = cbImpresoras->currentText(); });
  connect(cbIndiceComandera, &QComboBox::currentIndexChanged, this, &TfrmConfig::cbIndiceComanderaChange);
  connect(cbImpresoraPOSComanda, &QComboBox::currentIndexChanged, this, &TfrmConfig::cbImpresoraPOSComandaSelect);
  connect(cbImpresoraPOSComandaCopia, &QComboBox::currentIndexChanged, this,
          [this] { ImpresoraComandaCopiaElegida = cbImpresoraPOSComandaCopia->currentText(); });
  connect(cboCloverMode, &QComboBox::currentIndexChanged, this, &TfrmConfig::ActualizarPanelesCloverMode);
  connect(chkLimpiarDatosAlIniciar, &QCheckBox::toggled, this, &TfrmConfig::chkLimpiarDatosAlIniciarChange);
  for (QComboBox* l : {cbMPPointPlusDevice, cbUnicobrosDevice, cbUnicobrosDeviceCompany})
    connect(l, &QComboBox::currentIndexChanged, this, &TfrmConfig::cbMPPointPlusDeviceChange);
  // Bound to activated, which Qt emits only for a choice made by the user. Filling the list after
  // a download therefore leaves the stored CloverDeviceID untouched.
  connect(cboCloverDevice, &QComboBox::activated, this, &TfrmConfig::cboCloverDeviceChange);
}

void TfrmConfig::cbTipoProtocoloSerialChange() {
  // A protocol over IP needs an address in place of a port and speed, so the two sets of controls
  // swap and share one label.
  const bool porIP = EsProtocoloPorIP(cbTipoProtocoloSerial->currentText());
  EditIPImpresora->setVisible(porIP);
  Label36->setText(porIP ? QStringLiteral("IP") : QStringLiteral("Puerto"));
  for (QWidget* w : std::initializer_list<QWidget*>{cbPuertoSerial, bbtnCargarPuertos, cbVelocidadSerial, lblVel})
    w->setVisible(!porIP);
}

void TfrmConfig::UsarImpresoraPOSChange() {
  // Inside the class this name is the checkbox, so the rule follows the tick on screen and not the
  // saved global.
  const bool v = UsarImpresoraPOS->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{lblCodigoAlPie, cbBarCode, cbPapelImpresoraPOS, btnProbarImpresora})
    w->setVisible(v);
}

void TfrmConfig::rbImporteChange() {
  lblCodeBarDecimales->setVisible(rbImporte->isChecked());
  cbCodeBarDecimales->setVisible(rbImporte->isChecked());
}

void TfrmConfig::chkRangoDeMesasChange() {
  MesasModificadas = true;
  const bool rango = chkRangoDeMesas->isChecked();
  seRangoDesde->setEnabled(rango);
  seRangoHasta->setEnabled(rango);
  // Without a range the limits return to the whole set: with 40 tables they become 1 and 40. The
  // handler also serves two other checkboxes, so toggling those with the range off writes the same
  // limits again.
  if (!rango) {
    seRangoDesde->setValue(1);
    seRangoHasta->setValue(iCantidadDeMesas);
  }
}

void TfrmConfig::chkLimpiarBackupsAntiguosChange() {
  edtMantenerBackups->setEnabled(chkLimpiarBackupsAntiguos->isChecked());
  // 9999 is the value FormShow reads as "never clean up", so unticking the box stores that meaning
  // in the count itself. Ticking it again only enables the edit; the operator then types the real
  // number.
  if (!edtMantenerBackups->isEnabled()) edtMantenerBackups->Edit->setText(QStringLiteral("9999"));
}

void TfrmConfig::cbIndiceComanderaChange() {
  bool ok = false;
  const int n = cbIndiceComandera->currentText().toInt(&ok);
  // Slots are shown from 1 to 9 and stored from 0 to 8, so "3" reads index 2. Text that is no
  // number in that range passes an empty name. value() returns a copy, so the signals fired while
  // selecting, which write to this same slot, cannot alter the name being searched.
  SeleccionarImpresoraComanda(ok && n >= 1 && n <= 9 ? ImpresorasComanda.value(n - 1) : QString());
}

void TfrmConfig::cbImpresoraPOSComandaSelect() {
  bool ok = false;
  const int n = cbIndiceComandera->currentText().toInt(&ok);
  // The counterpart of cbIndiceComanderaChange: the printer just picked goes into the slot on
  // show, so the operator can step through all nine and lose none of the choices before saving.
  if (ok && n >= 1 && n <= 9) ImpresorasComanda[n - 1] = cbImpresoraPOSComanda->currentText();
}

void TfrmConfig::chkInformarCAEADeFondoChange() {
  // Only ticking asks. When the answer is not Ok, the setChecked(false) below fires this handler
  // again, and that second run ends here.
  if (!chkInformarCAEADeFondo->isChecked()) return;
  const TBoton r = MensajeModal(
      QStringLiteral("Confirmación"),
      QStringLiteral("El informe de CAEA en segundo plano es una funcion que aun esta a pruebas, esta seguro de activarlo?"),
      TTipoMensaje::Confirmacion, TJuegoBotones::OkCancelar);
  if (r != TBoton::Ok) chkInformarCAEADeFondo->setChecked(false);
}

void TfrmConfig::chkLimpiarDatosAlIniciarChange() {
  // FormularioCargado is false while FormShow loads, so a stored tick does not ask for
  // confirmation each time the window opens. The untick below re-enters the handler and stops here
  // as well.
  if (!FormularioCargado || !chkLimpiarDatosAlIniciar->isChecked()) return;
  TSolicitudTexto s;
  s.Titulo = QStringLiteral("Eliminar Datos");
  s.Texto = PreguntaConfirmoLimpieza();
  if (!EsRespuestaConfirmo(PedirTextoModal(s))) chkLimpiarDatosAlIniciar->setChecked(false);
}

// --- FormShow --------------------------------------------------------------------------------------

void TfrmConfig::CargarPuertos() {
  cbPuertoSerial->clear();
  try {
    // The ports are read once and copied to the other four lists. If the query throws, those four
    // keep what they held and the first list gets only the stored port.
    cbPuertoSerial->addItems(PuertosSerieDelEquipo());
    const QStringList puertos = Items(cbPuertoSerial);
    for (QComboBox* l : {cbPuertoSerial2, cbPuertoSerialCD, cbPuertoSerialBalanza, cbPuertoScannerSerial}) {
      l->clear();
      l->addItems(puertos);
    }
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("TfrmConfig/PuertosSerie ERROR: ") + MensajeDe(e));
    cbPuertoSerial->addItem(PuertoSerial);
  }
  // Comes before the selection, which would otherwise find nothing when the stored port is not
  // present on this machine.
  AgregarSiFalta(cbPuertoSerial, PuertoSerial);
  Seleccionar(cbPuertoSerial, PuertoSerial);
  Seleccionar(cbVelocidadSerial, VelocidadSerial);
  AgregarSiFalta(cbPuertoSerial2, PuertoSerialAlternativa);
  Seleccionar(cbPuertoScannerSerial, PuertoScannerSerial);
  AgregarSiFalta(cbPuertoScannerSerial, PuertoScannerSerial);
}

// The plain rows of the copy table, loaded into their controls.
void TfrmConfig::CargarFilasSimples() {
  for (const TFilaCopiaConfig& f : TablaCopiaConfig()) {
    // Rows marked special are loaded one by one in FormShow, and rows without a control have
    // nothing to show. A name with no matching widget is skipped too, so a renamed control fails
    // silently here.
    if (f.Especial || f.Control.isEmpty()) continue;
    QWidget* w = findChild<QWidget*>(f.Control);
    if (!w) continue;
    // Lectura must agree with the pointer type held in Ajuste: Marca needs bool*, Texto QString*,
    // Indice and Valor int*, ValorDecimal double*. A mismatched row makes std::get throw instead
    // of loading a wrong value.
    switch (f.Lectura) {
      case TLecturaControl::Marca:
        if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setChecked(*std::get<bool*>(f.Ajuste));
        break;
      case TLecturaControl::Texto:
        if (auto* l = qobject_cast<QComboBox*>(w)) Seleccionar(l, *std::get<QString*>(f.Ajuste));
        else if (auto* e = qobject_cast<TMostrovaLiteMaterialEdit*>(w)) e->Edit->setText(*std::get<QString*>(f.Ajuste));
        else if (auto* e2 = qobject_cast<QLineEdit*>(w)) e2->setText(*std::get<QString*>(f.Ajuste));
        break;
      case TLecturaControl::Indice:
        if (auto* l = qobject_cast<QComboBox*>(w)) {
          const int i = *std::get<int*>(f.Ajuste);
          // -1 is accepted and means no selection. With three items, -1 to 2 are applied, while 3
          // is ignored and the combo keeps its present row.
          if (i >= -1 && i < l->count()) l->setCurrentIndex(i);
        }
        break;
      case TLecturaControl::Valor:
        if (auto* s = qobject_cast<QSpinBox*>(w)) s->setValue(*std::get<int*>(f.Ajuste));
        else if (auto* t = qobject_cast<QSlider*>(w)) t->setValue(*std::get<int*>(f.Ajuste));
        break;
      case TLecturaControl::ValorDecimal:
        if (auto* d = qobject_cast<QDoubleSpinBox*>(w)) d->setValue(*std::get<double*>(f.Ajuste));
        break;
    }
  }
}

void TfrmConfig::FormShow() {
  // Loading asks nothing, also when the window is shown again.
  FormularioCargado = false;
  // Stays true until the Clover controls are loaded further down; an early return added between
  // would leave it set.
  m_cargandoClover = true;
  // A previous showing left this handler connected. Taking it off here and putting it back near
  // the end gives exactly one connection however often the window is shown, and no question while
  // loading.
  disconnect(chkInformarCAEADeFondo, &QCheckBox::toggled, this, &TfrmConfig::chkInformarCAEADeFondoChange);
  // The settings window deletes nothing: its footer saves or cancels.
  Footer->Eliminar->hide();
  EnlazarFooter(Footer, actGrabar, actCancelar);
  bgPedidosYa->hide();
  // The starting point of sale and zoom, so that saving can tell what changed.
  IdPVInicial = idPV;
  ZoomInicial = Zoom;
  pgOpciones->setCurrentWidget(tsGeneral);
  CaptionTitulo->AsignarTexto(QStringLiteral("Punto de Venta ") + QString::number(idPV));
  btnImpresorasRed->hide();
  EditIPImpresora->setText(IPImpresora);
  // The printers and ports of this machine first: the selections below pick among them.
  CargarImpresoras();
  CargarPuertos();
  // Kitchen printing: the nine kitchen printers and the copy.
  Control<QCheckBox>(QStringLiteral("UsarImpresoraComandas"))->setChecked(UsarImpresoraPOSComanda);
  UsarImpresoraPOSChange();
  SeleccionarImpresoraComanda(ImpresoraPOSComanda);
  Seleccionar(Control<QComboBox>(QStringLiteral("cbProtocoloImpresoraPOSComanda")), ProtocoloImpresoraPOSComanda);
  ImpresoraElegida = Impresora;
  const QString comanderas[9] = {Comandera1, Comandera2, Comandera3, Comandera4, Comandera5,
                                 Comandera6, Comandera7, Comandera8, Comandera9};
  // Filled after the kitchen printer was selected above, because that selection's signal writes
  // into the slot on show. Loading the slots earlier would let it overwrite a stored one.
  for (int i = 0; i < 9; ++i) ImpresorasComanda[i] = comanderas[i];
  ImpresoraComandaCopiaElegida = ComanderaCopia;
  {
    // Showing "1" runs the slot rule once, so slot 1 takes the printer now shown.
    const QSignalBlocker b(cbIndiceComandera);
    cbIndiceComandera->setCurrentIndex(0);
  }
  // Called by hand because the blocker above kept the signal quiet. Slot 1, just loaded from
  // Comandera1, takes the printer on show, which was selected from ImpresoraPOSComanda.
  cbImpresoraPOSComandaSelect();
  Control<QCheckBox>(QStringLiteral("chkImprimirCopiaComandasEn"))->setChecked(ImprimirCopiaDeComandas);
  SeleccionarImpresoraComandaCopia(ComanderaCopia);
  Control<QCheckBox>(QStringLiteral("UsarBalanza"))->setChecked(UsarBalanza);
  Seleccionar(cbPuertoSerialBalanza, PuertoSerialBalanza);
  if (ModoSerialBalanza >= 0 && ModoSerialBalanza < cbModoSerialBalanza->count())
    cbModoSerialBalanza->setCurrentIndex(ModoSerialBalanza);
  Control<QCheckBox>(QStringLiteral("UsarScannerSerial"))->setChecked(UsarScannerSerial);
  // Selected a second time because CargarPuertos selects before it adds the stored port; by now a
  // port missing from this machine is in the list and can be found.
  Seleccionar(cbPuertoScannerSerial, PuertoScannerSerial);
  // The customer display's port among the serial ports; a stored one no longer listed still
  // shows.
  cbPuertoSerialCD->clear();
  cbPuertoSerialCD->addItems(Items(cbPuertoSerial));
  if (cbPuertoSerialCD->count() == 0 && !PuertoSerial.isEmpty()) cbPuertoSerialCD->addItem(PuertoSerial);
  Seleccionar(cbPuertoSerialCD, PuertoSerialCD);
  // Protocols by the point of sale's kind.
  const TProtocolosSerie protocolos = ProtocolosPorTipoPuntoVenta(iTipo);
  {
    // Refilling would otherwise run the protocol rule on a half-built list. The rule is called by
    // hand later, once the stored protocol is selected.
    const QSignalBlocker b(cbTipoProtocoloSerial);
    cbTipoProtocoloSerial->clear();
    cbTipoProtocoloSerial->addItems(protocolos.Protocolos);
  }
  UsarImpresoraPOS->setVisible(protocolos.ImpresoraPOSVisible);
  cbProtocoloImpresoraPOS->setVisible(protocolos.ImpresoraPOSVisible);
  lblVel->setVisible(protocolos.VelocidadVisible);
  cbVelocidadSerial->setVisible(protocolos.VelocidadVisible);
  cbTipoProtocoloSerial2->clear();
  cbTipoProtocoloSerial2->addItems(ProtocolosImpresoraAlternativa());
  // The print mode, manual unless stored otherwise.
  rbImpresionManual->setChecked(true);
  // 1 means normal and 2 serial; any other stored number leaves the manual choice made just above.
  if (TipoImpresion == 1) rbImpresionNormal->setChecked(true);
  if (TipoImpresion == 2) rbImpresionSerial->setChecked(true);
  SeleccionarImpresora(Impresora);
  SeleccionarImpresoraComanda(ImpresoraPOSComanda);
  // The plain rows of the tables.
  CargarFilasSimples();
  Control<QCheckBox>(QStringLiteral("EditarPrecioUnitario"))->setChecked(bPuedeEditarPrecioUnitario);
  // Starts unticked on every showing, whatever was chosen before, unlike its neighbours, which
  // follow their settings.
  Control<QCheckBox>(QStringLiteral("PermitirCantNegativas"))->setChecked(false);
  Control<QCheckBox>(QStringLiteral("AgruparProductosIdenticos"))->setChecked(bAgruparProductosIdenticos);
  Control<QLineEdit>(QStringLiteral("idClienteGenerico"))->setText(QString::number(idClienteGenerico));
  SpinEditAnchoAlternativo->setValue(AnchoLineaImpresoraAlternativa);
  {
    // "23:30" is shown as it is; an empty or malformed text gives an invalid time and falls back
    // to 02:00.
    const QTime hora = QTime::fromString(::HoraBackup, QStringLiteral("hh:mm"));
    HoraBackup->setTime(hora.isValid() ? hora : QTime(2, 0));
  }
  // The colour: the kit's colour of the stored name in either form, or the program's own scheme.
  {
    const TColorMaterial* c = BuscarColorMaterial(Color);
    // The loaded row is remembered so that ValoresMostrados can tell an untouched list from a
    // changed one. An unknown colour name shows row 0, yet the stored name is still what gets
    // reported until the operator picks another row.
    m_indiceColorCargado = c ? cbColor->findText(c->Nombre) : 0;
    cbColor->setCurrentIndex(m_indiceColorCargado);
  }
  edtInicioCodigo->Edit->setText(CodeBarIncio);
  edtCodigoDeSuma->Edit->setText(CodeBarCodigoDeSuma);
  // 0 ticks the amount and 1 the quantity; another stored value ticks neither here.
  rbImporte->setChecked(CodeBarContiene == 0);
  rbCantidad->setChecked(CodeBarContiene == 1);
  rbImporteChange();
  // Formats are stored from 1 to 6 and the buttons indexed from 0, so format 4 ticks rbFormato[3].
  // A number outside that range leaves the buttons as they are.
  if (CodeBarFormato >= 1 && CodeBarFormato <= 6) rbFormato[CodeBarFormato - 1]->setChecked(true);
  // The maximum has to be set before the values, since a spin box clamps: under Qt's default
  // maximum of 99, a stored 120 would show as 99. The lower bound of 1 keeps the limit usable when
  // there are no tables.
  for (QSpinBox* s : {seRangoDesde, seRangoHasta}) s->setMaximum(std::max(1, iCantidadDeMesas));
  seRangoDesde->setValue(RangoDeMesasDesde);
  seRangoHasta->setValue(RangoDeMesasHasta);
  seRangoDesde->setEnabled(chkRangoDeMesas->isChecked());
  seRangoHasta->setEnabled(chkRangoDeMesas->isChecked());
  // The protocol's own controls follow the protocol just shown.
  cbTipoProtocoloSerialChange();
  // What shows depends on the data: tables, monitors, the kind of point of sale.
  const TDatosPantalla pantalla = DatosPantalla();
  gbPantallaDelCliente->setVisible(bUsarPantallaAlCliente);
  // Applied by hand, because textChanged does not fire when the loaded name equals the text
  // already there.
  chkImprimirCuponMP->setEnabled(!edtMPDevice_Name->Edit->text().isEmpty());
  const bool hayMesas = iCantidadDeMesas > 0;
  chkListaDeMesasSiempreVisible->setVisible(hayMesas);
  pnlRangoDeMesas->setVisible(hayMesas);
  chkUsarMotivosEliminacionMesas->setVisible(hayMesas);
  AbrirAutomaticamenteCD->setVisible(pantalla.Monitores > 1);
  cbTipoPantallaSecundaria->setVisible(pantalla.Monitores > 1);
  if (auto* l = findChild<QLabel*>(QStringLiteral("lblcbTipoPantallaSecundaria"))) l->setVisible(pantalla.Monitores > 1);
  chkPreguntarCantidadAImprimirTiqueDeCambio->setEnabled(chkImprimirTiqueDeCambio->isChecked());
  // Type 0 shows no printer groups. Hidden groups also drop out of the guided tour, which skips
  // controls that are explicitly hidden.
  for (QWidget* g : std::initializer_list<QWidget*>{gbImpresora, gbImpresoraSerialFiscal, gbImpresionAlternativa})
    g->setVisible(iTipo != 0);
  // The zoom only applies at 96 dots per inch; elsewhere it stays at 100 and out of sight.
  if (pantalla.PuntosPorPulgada == 96) {
    edtZoom->setValue(Zoom);
  } else {
    edtZoom->setValue(100);
    edtZoom->hide();
    lblZoom->hide();
  }
  tbZoomFuentes->setValue(ZoomFuentes);
  edtTiendaNubeMinutos->setText(QString::number(RecibirPedidosDeTiendaNubeCadaMinutos));
  MostrarRubroGenerico();
  // Clover, its change handler bound only now, so that loading the window asks nothing.
  chkUsarClover->setChecked(UsarClover);
  edtCloverHost->Edit->setText(CloverHost);
  if (CloverMode >= 0 && CloverMode < cboCloverMode->count()) cboCloverMode->setCurrentIndex(CloverMode);
  // Called directly because setting the index already current fires no signal, and the panels must
  // match the mode on first showing.
  ActualizarPanelesCloverMode();
  MostrarEstadoClover();
  // Removed before it is added, so that showing the window again does not leave the handler bound
  // twice.
  disconnect(chkUsarClover, &QCheckBox::toggled, this, &TfrmConfig::chkUsarCloverChange);
  connect(chkUsarClover, &QCheckBox::toggled, this, &TfrmConfig::chkUsarCloverChange);
  m_cargandoClover = false;
  // The device lists start with the stored device only, beside none.
  {
    // The list is built from scratch, and its rule should not run for each step; it is called once
    // for all the device lists further down. The stored device is added only if it differs from
    // kNinguna, which would otherwise appear twice.
    const QSignalBlocker b(cbMPPointPlusDevice);
    cbMPPointPlusDevice->clear();
    cbMPPointPlusDevice->addItem(kNinguna);
    if (mpPointPlusDevice != kNinguna) cbMPPointPlusDevice->addItem(mpPointPlusDevice);
    Seleccionar(cbMPPointPlusDevice, mpPointPlusDevice);
  }
  {
    const QSignalBlocker b(cbUnicobrosDevice);
    cbUnicobrosDevice->clear();
    cbUnicobrosDevice->addItem(kNinguna);
    if (UnicobrosDevice != kNinguna) cbUnicobrosDevice->addItem(UnicobrosDevice);
    Seleccionar(cbUnicobrosDevice, UnicobrosDevice);
  }
  Seleccionar(cbUnicobrosDeviceCompany, UnicobrosDeviceCompany);
  // The CAEA handler back, now that loading cannot trigger it.
  connect(chkInformarCAEADeFondo, &QCheckBox::toggled, this, &TfrmConfig::chkInformarCAEADeFondoChange);
  cbMPPointPlusDeviceChange();
  // A port below 1 counts as not set and shows blank; btnProbarCamaraClick then asks for it
  // instead of trying port 0.
  edtCamaraPuerto->setText(CamaraPuerto >= 1 ? QString::number(CamaraPuerto) : QString());
  TMercadoPagoPointPlus::AccessToken = mpAccess_token;
  // The price list for online orders among the station's lists.
  cbListaDePreciosTiendaNube->clear();
  for (int i = 1; i <= iCantidadListasDePrecios; ++i) cbListaDePreciosTiendaNube->addItem(QString::number(i));
  // Price lists are numbered from 1 and rows from 0: stored list 3 selects row 2. With only two
  // lists, row 2 does not exist and nothing is selected; a stored 0 also gives -1.
  cbListaDePreciosTiendaNube->setCurrentIndex(TiendaNubeListaDePrecios - 1 < cbListaDePreciosTiendaNube->count()
                                                  ? TiendaNubeListaDePrecios - 1
                                                  : -1);
  // A count of 9999 backups means they are never cleaned up.
  chkLimpiarBackupsAntiguos->setChecked(CantidadDeBackup != 9999);
  edtMantenerBackups->setEnabled(CantidadDeBackup != 9999);
  // Written after the checkbox, because unticking it runs the rule that puts 9999 in this edit. A
  // stored 7 ends as a ticked box, an enabled edit and "7".
  edtMantenerBackups->Edit->setText(QString::number(CantidadDeBackup));
  if (const int k = IndiceDesdeModoKVS(ModoKVS); k >= 0) cbKVS->setCurrentIndex(k);
  // Only a station working without the cloud offers the old-data clean-up.
  chkLimpiarDatos->setVisible(TokenNube.isEmpty() || TokenNube == QLatin1String("login failed"));
  // The assistants' buttons wait for their windows.
  Button2->setEnabled(Enlaces.HayAsistente && Enlaces.HayAsistente(QStringLiteral("TfrmWizprinters")));
  // An unset hook is tested first and leaves the button disabled, as does an assistant that the
  // hook reports as absent.
  Button3->setEnabled(Enlaces.HayAsistente && Enlaces.HayAsistente(QStringLiteral("TfrmWizBalanzas")));
  // The program's header styling, and from here on a change is the operator's.
  AplicarEncabezado(this);
  // Set after all values are loaded, because from now on ticking the start-up clean-up asks for
  // the typed confirmation.
  FormularioCargado = true;
  // The keyboard starts on the first control of the first tab.
  cbApariencia->setFocus();
}

// --- What the controls show --------------------------------------------------------------------------

TValoresConfig TfrmConfig::ValoresMostrados() const {
  TValoresConfig v;
  // Entries are keyed by object name, so a renamed control changes its key in the record. Buttons
  // that cannot be checked or have no name are left out.
  for (QAbstractButton* b : findChildren<QAbstractButton*>())
    if (b->isCheckable() && !b->objectName().isEmpty()) v.Marcas.insert(b->objectName(), b->isChecked());
  for (QComboBox* l : findChildren<QComboBox*>()) {
    // Text and index are both kept, so a reader can use whichever form the setting is stored in.
    // The colour combo's text is replaced further down when its row was not touched.
    v.Textos.insert(l->objectName(), l->currentText());
    v.Indices.insert(l->objectName(), l->currentIndex());
  }
  for (TMostrovaLiteMaterialEdit* e : findChildren<TMostrovaLiteMaterialEdit*>())
    v.Textos.insert(e->objectName(), e->Edit->text());
  // findChildren goes through all levels and also returns the line edits inside other controls.
  // Running after the combos and material edits, the contains test keeps their texts from being
  // overwritten.
  for (QLineEdit* e : findChildren<QLineEdit*>())
    if (!e->objectName().isEmpty() && !v.Textos.contains(e->objectName())) v.Textos.insert(e->objectName(), e->text());
  for (QSpinBox* s : findChildren<QSpinBox*>()) {
    v.Valores.insert(s->objectName(), s->value());
    // text() includes any prefix or suffix of the spin box, while value() above is the bare
    // number.
    v.Textos.insert(s->objectName(), s->text());
  }
  for (QDoubleSpinBox* s : findChildren<QDoubleSpinBox*>()) v.Valores.insert(s->objectName(), s->value());
  v.Valores.insert(tbZoomFuentes->objectName(), tbZoomFuentes->value());
  // The same "hh:mm" form that FormShow parses, so a saved time reads back unchanged.
  v.Textos.insert(HoraBackup->objectName(), HoraBackup->time().toString(QStringLiteral("hh:mm")));
  // An untouched colour list keeps the stored name as it is.
  if (cbColor->currentIndex() == m_indiceColorCargado) v.Textos.insert(cbColor->objectName(), Color);
  v.ImpresoraElegida = ImpresoraElegida;
  // The combo shows one kitchen slot at a time, so the other eight exist only in this member and
  // cannot be read from the controls.
  v.ImpresorasComanda = ImpresorasComanda;
  v.ImpresoraComandaCopiaElegida = ImpresoraComandaCopiaElegida;
  v.ItemsPointPlus = Items(cbMPPointPlusDevice);
  // Copies the shared list through its pointer, which must not be null here; the record then keeps
  // its own values.
  v.PosIdsPointPlus = *PosIdsPointPlus;
  return v;
}
