/*
 * Builds the form for one scale and turns its controls into a TBalanza record. CargarDatosBalanza
 * fills the controls from Balanza, and actGuardarExecute writes them back and closes with mrOk.
 * When Balanza is null, the first save creates the record in m_nueva and points Balanza at it, and
 * TomarNueva then moves its ownership to the caller. Model and kind are stored as positions in
 * their combos, so the order of those entries is part of the saved data.
 */
#include "scales/ui/uNuevaBalanza.h"

#include "data/globales.h"
#include "data/globales_textos.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/umessagedlg.h"
#include "kit/unombrado.h"
#include "platform/upuertoserie.h"
#include "scales/uBalanzas.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// The stored kind is the text of cbTipo's position: "0" is its first entry, Serial. Reordering the
// combo would change the meaning of records already saved.
const QString kSerial = QStringLiteral("0");
const QString kRed = QStringLiteral("1");
}  // namespace

TfrmNuevaBalanza::TfrmNuevaBalanza(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmNuevaBalanza"));
  setWindowTitle(QStringLiteral("Nueva Balanza"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  resize(420, 380);

  Header = Nombrado(new TMostrovaLiteFormHeader(this), "Header");
  Header->AsignarTexto(QStringLiteral("Nueva Balanza"));

  edtNombre = Nombrado(new TMostrovaLiteMaterialEdit(this), "edtNombre");
  edtNombre->AsignarTexto(QStringLiteral("Nombre"));
  cbModelo = Nombrado(new QComboBox(this), "cbModelo");
  // The PostgreSQL client is linked into the program, so the Cuora Neo is always offered.
  for (const TModeloBalanza& m : ModelosBalanza()) cbModelo->addItem(m.Etiqueta);
  cbModelo->setCurrentIndex(0);
  cbTipo = Nombrado(new QComboBox(this), "cbTipo");
  cbTipo->addItems({QStringLiteral("Serial"), QStringLiteral("WiFi/TCP")});
  cbTipo->setCurrentIndex(0);
  cbConexionBalanza = Nombrado(new QComboBox(this), "cbConexionBalanza");
  try {
    cbConexionBalanza->addItems(NombresPuertosSerieEquipo());
  } catch (const std::exception& e) {
    // No port list: a serial scale cannot be saved until the system gives one.
    EscribirLog(QStringLiteral("Balanzas: no se pudo leer la lista de puertos serie: ") + QString::fromUtf8(e.what()));
  }
  // With no ports the index is -1, which actGuardarExecute turns into an empty connection and
  // refuses.
  cbConexionBalanza->setCurrentIndex(cbConexionBalanza->count() ? 0 : -1);
  edtIP = Nombrado(new TMostrovaLiteMaterialEdit(this), "edtIP");
  edtIP->AsignarTexto(QString::fromUtf8("Dirección IP"));
  // The starting visibility is set by hand, because the change handlers are connected only further
  // down.
  edtIP->hide();
  edtClaveBase = Nombrado(new TMostrovaLiteMaterialEdit(this), "edtClaveBase");
  edtClaveBase->AsignarTexto(QStringLiteral("Clave de la base de datos"));
  edtClaveBase->Edit->setEchoMode(QLineEdit::Password);
  // Prefilled from the shared setting, so a text left alone compares equal on saving and no
  // configuration is written.
  edtClaveBase->Edit->setText(ClaveBaseBalanzaSystel);
  edtClaveBase->hide();

  Footer = Nombrado(new TMostrovaLiteFormFooter(this), "Footer");
  if (Footer->Eliminar) Footer->Eliminar->hide();

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->addWidget(Header);
  auto* cuerpo = new QVBoxLayout;
  cuerpo->setContentsMargins(16, 8, 16, 8);
  cuerpo->addWidget(edtNombre);
  cuerpo->addWidget(new QLabel(QStringLiteral("Modelo"), this));
  cuerpo->addWidget(cbModelo);
  cuerpo->addWidget(new QLabel(QStringLiteral("Tipo"), this));
  cuerpo->addWidget(cbTipo);
  // The port list and the address share one place; the kind shows one of them.
  cuerpo->addWidget(cbConexionBalanza);
  cuerpo->addWidget(edtIP);
  cuerpo->addWidget(edtClaveBase);
  cuerpo->addStretch(1);
  raiz->addLayout(cuerpo, 1);
  raiz->addWidget(Footer);

  actGuardar = CrearAccion(this, QStringLiteral("actGuardar"), QStringLiteral("Guardar"), {QKeySequence(Qt::Key_F10)});
  actCancelar =
      CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actGuardar, &QAction::triggered, this, &TfrmNuevaBalanza::actGuardarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmNuevaBalanza::actCancelarExecute);
  EnlazarFooter(Footer, actGuardar, actCancelar);
  connect(cbTipo, &QComboBox::currentIndexChanged, this, &TfrmNuevaBalanza::cbTipoChange);
  connect(cbModelo, &QComboBox::currentIndexChanged, this, &TfrmNuevaBalanza::cbModeloChange);
  AplicarTemaFormulario(this);
  CentrarSobre(this, parent);
}

TfrmNuevaBalanza::~TfrmNuevaBalanza() = default;

// Leaves m_nueva empty, so a second call returns null. Balanza still points at the record, which
// now lives only as long as the caller keeps it.
std::unique_ptr<TBalanza> TfrmNuevaBalanza::TomarNueva() { return std::move(m_nueva); }

// Only visibility changes; the hidden control keeps its value, so switching the kind back and
// forth loses nothing typed.
void TfrmNuevaBalanza::cbTipoChange() {
  const bool serial = cbTipo->currentIndex() == 0;
  cbConexionBalanza->setVisible(serial);
  edtIP->setVisible(!serial);
}

void TfrmNuevaBalanza::cbModeloChange() { edtClaveBase->setVisible(cbModelo->currentIndex() == kModeloSystelCuoraNeo); }

// Balanza must be set first; with a null one the constructor's defaults stay.
void TfrmNuevaBalanza::CargarDatosBalanza() {
  if (!Balanza) return;
  edtNombre->Edit->setText(Balanza->nombre);
  // A stored model or kind that is not a position of its list opens with the first entry.
  auto posicion = [](QComboBox* Lista, const QString& Texto) {
    const int n = NumeroBalanza(Texto);
    // In the two-entry kind list a stored 7 opens position 0, and a later save writes that 0.
    Lista->setCurrentIndex(n >= 0 && n < Lista->count() ? n : 0);
  };
  posicion(cbModelo, Balanza->modelo);
  posicion(cbTipo, Balanza->tipo);
  // findText gives -1 for a saved port this machine does not list; nothing is then selected, and
  // saving is refused until a port is picked.
  if (cbTipo->currentIndex() == 0)
    cbConexionBalanza->setCurrentIndex(cbConexionBalanza->findText(Balanza->conexion, Qt::MatchExactly | Qt::MatchCaseSensitive));
  else
    edtIP->Edit->setText(Balanza->conexion);
  // setCurrentIndex emits nothing when the index stays the same, so both handlers are called
  // directly to bring the visibility in line.
  cbTipoChange();
  cbModeloChange();
}

void TfrmNuevaBalanza::actGuardarExecute() {
  // A refused save leaves Balanza set, so the next try reuses the same record and id instead of
  // creating another.
  if (!Balanza) {
    m_nueva = std::make_unique<TBalanza>();
    m_nueva->id = CrearGUID();
    m_nueva->checked = false;
    Balanza = m_nueva.get();
  }
  // The typed values reach the record before the check, so a refused save still holds them.
  Balanza->nombre = edtNombre->Edit->text();
  // An index of -1 (nothing selected) is stored as 0, the first entry.
  Balanza->modelo = QString::number(qMax(0, cbModelo->currentIndex()));
  Balanza->tipo = QString::number(qMax(0, cbTipo->currentIndex()));
  if (Balanza->tipo == kSerial)
    Balanza->conexion = cbConexionBalanza->currentIndex() >= 0 ? cbConexionBalanza->currentText() : QString();
  else
    Balanza->conexion = edtIP->Edit->text().trimmed();
  // Names and connections made only of spaces count as empty. The window stays open after the
  // message, because done is not reached.
  if (Balanza->conexion.trimmed().isEmpty() || Balanza->nombre.trimmed().isEmpty()) {
    (void)MostrarMensaje(QStringLiteral("Balanzas"), QStringLiteral("Por favor, llene todos los campos antes de guardar."),
                         TTipoDialogo::Informacion, TBotonDialogo::Ok | TBotonDialogo::Cancelar);
    return;
  }
  // The password is written only for the model that uses it and only when it changed. A failed
  // write is logged and does not hold back the scale: the window still closes with mrOk.
  if (cbModelo->currentIndex() == kModeloSystelCuoraNeo && edtClaveBase->Edit->text() != ClaveBaseBalanzaSystel) {
    ClaveBaseBalanzaSystel = edtClaveBase->Edit->text();
    TArchivoConfiguracion archivo;
    if (!archivo.GuardarConfig()) EscribirLog(QStringLiteral("Balanzas: no se pudo guardar la clave de la base"));
  }
  done(mrOk);
}

void TfrmNuevaBalanza::actCancelarExecute() { done(mrCancel); }
void TfrmNuevaBalanza::reject() { actCancelarExecute(); }
