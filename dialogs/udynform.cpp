// The record editor window: its components, one run of Ejecutar and the hand-back of the record.

#include "dialogs/udynform.h"

#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/SmallControls.h"
#include "kit/ThemeButton.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/ui/globales_ui.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Scale relative to 96 dpi: 120 dpi gives 1.25. No screen, or a dpi of zero or less, gives 1.0, so
// sizes never collapse to nothing.
double EscalaPantalla() {
  const QScreen* s = QGuiApplication::primaryScreen();
  const double dpi = s ? s->logicalDotsPerInch() : 96.0;
  return dpi > 0 ? dpi / 96.0 : 1.0;
}

}  // namespace

// --- Favourite switch ------------------------------------------------------------------------

// --- Window ----------------------------------------------------------------------------------

TfrmDynForm::TfrmDynForm(QWidget* parent) : TfrmBase(parent), m_disposicion(EscalaPantalla()) {
  setObjectName(QStringLiteral("frmDynForm"));
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->setSpacing(0);

  CaptionTitulo = new TMostrovaLiteFormHeader(this);
  CaptionTitulo->setObjectName(QStringLiteral("CaptionTitulo"));
  swFavorito = new TInterruptorFavorito(CaptionTitulo);
  swFavorito->setObjectName(QStringLiteral("swFavorito"));
  swFavorito->hide();
  btnHelp = new TThemeButton(CaptionTitulo);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  btnHelp->setText(QStringLiteral("?"));
  btnHelp->hide();
  btnPopup = new TThemeButton(CaptionTitulo);
  btnPopup->setObjectName(QStringLiteral("btnPopup"));
  btnPopup->setText(QStringLiteral("i"));
  btnPopup->setToolTip(QStringLiteral("Información del registro"));
  btnPopup->hide();
  raiz->addWidget(CaptionTitulo);

  panel = new QScrollArea(this);
  panel->setObjectName(QStringLiteral("panel"));
  panel->setFrameShape(QFrame::NoFrame);
  // The scroll area leaves the inner widget at its own size, so the code that places the inputs
  // has to size m_contenido itself.
  panel->setWidgetResizable(false);
  m_contenido = new QWidget;
  m_contenido->setObjectName(QStringLiteral("panelContenido"));
  // The scroll area becomes the owner of the inner widget, which is why it is created without a
  // parent.
  panel->setWidget(m_contenido);
  raiz->addWidget(panel, 1);

  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  raiz->addWidget(Footer);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("Ok"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actGrabar, &QAction::triggered, this, &TfrmDynForm::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmDynForm::actCancelarExecute);
  EnlazarFooter(Footer, actGrabar, actCancelar);
  if (Footer->Eliminar) {
    connect(Footer->Eliminar, &QAbstractButton::clicked, this, &TfrmDynForm::btnEliminarClick);
    Footer->Eliminar->hide();
  }
  connect(btnPopup, &QAbstractButton::clicked, this, &TfrmDynForm::btnPopupClick);
  connect(swFavorito, &QAbstractButton::toggled, this, &TfrmDynForm::swFavoritoChange);

  AplicarTemaFormulario(this);
}

TfrmDynForm::~TfrmDynForm() = default;

TThemeButton* TfrmDynForm::BotonEliminar() const { return Footer ? Footer->Eliminar : nullptr; }

QWidget* TfrmDynForm::Control(const QString& nombre) const {
  // findChild takes a null name as a wildcard and would return some unrelated widget, so an empty
  // name is answered here.
  if (nombre.isEmpty()) return nullptr;
  return findChild<QWidget*>(nombre);
}

void TfrmDynForm::Preparar(int Modo, TDataSet* DataSet, QStringList& Definicion, const QString& Tabla,
                           const QString& CampoCodigo) {
  // The audit values of the caller's current record, for the information button.
  m_sOperadorCreacion.clear();
  m_sOperadorModificacion.clear();
  m_fCreacion.clear();
  m_fModificacion.clear();
  if (Modo == 1 || Modo == 2) {
    btnPopup->show();
    // Tested before the dataset is opened further down, so a dataset that arrives closed gives no
    // audit values and the button is hidden.
    bool todos = DataSet != nullptr && DataSet->Active() && !DataSet->IsEmpty();
    auto leer = [&](const char* columna, QString& destino) {
      if (!todos) return;
      auto campo = DataSet->FindField(QLatin1String(columna));
      if (!campo) {
        todos = false;
        return;
      }
      destino = campo->AsString();
    };
    leer("sOperadorCreacion", m_sOperadorCreacion);
    leer("sOperadorModificacion", m_sOperadorModificacion);
    leer("fCreacion", m_fCreacion);
    leer("fModificacion", m_fModificacion);
    if (!todos) btnPopup->hide();
  }

  // The state of the run and the structure of the named table.
  m_tabla = Tabla;
  // Emptied even when no table is named, so the columns of an earlier run cannot supply text
  // lengths to this one.
  MemTable.Close();
  MemTable.ClearFieldDefs();
  if (!Tabla.trimmed().isEmpty()) {
    try {
      // A missing structure does not stop the editor, whether it comes as false or as an
      // exception; it is logged and the building goes on.
      if (!CreaEstructura(Tabla, MemTable)) EscribirLog(QStringLiteral("frmDynForm: sin estructura de ") + Tabla);
    } catch (const std::exception& e) {
      EscribirLog(QStringLiteral("frmDynForm: sin estructura de ") + Tabla + QStringLiteral(": ") + MensajeDe(e));
    }
  }
  // Kept as a plain pointer and used again in Finalizar, so the caller's dataset must outlive the
  // window.
  m_dataSet = DataSet;
  m_modo = Modo;
  m_campoCodigo = CampoCodigo;
  m_definicion = Definicion;
  m_modificado = false;
  m_eliminar = false;
  ReiniciarDisposicion();

  // The caller's rows into the working table; in mode 1 a copy of its current record.
  if (DataSet) {
    try {
      if (!DataSet->Active()) DataSet->Open();
      CopiarDataSet(MemoryData, *DataSet, true);
      // The working copy holds the edited record twice in mode 1: no key index may refuse it.
      for (const TDefIndice& ix : MemoryData.IndexDefs()) MemoryData.DeleteIndex(ix.Nombre);
      MemoryData.Open();
      if (Modo == 1 && !DataSet->IsEmpty()) {
        // The copy goes behind the rows already taken over, and Last leaves the cursor on it.
        // Editing then touches the copy, and CopiarAlDataSet later reads that current row.
        MemoryData.Append();
        for (int c = 0; c < MemoryData.FieldCount(); ++c) {
          // Columns are paired by name, not position, so the two tables may order them
          // differently; a column the source lacks keeps what Append gave it.
          const int o = DataSet->IndiceCampo(MemoryData.DefCampo(c).Nombre);
          if (o >= 0) MemoryData.EstablecerValor(c, DataSet->Valor(o));
        }
        MemoryData.Post();
        MemoryData.Last();
      }
    } catch (const std::exception& e) {
      // A failed copy is only logged: the window is still built, on whatever the working table
      // holds by then.
      EscribirLogError(UsuarioLogin + QStringLiteral(": frmDynForm.Ejecutar/") + Tabla + QStringLiteral(" ERROR: ") +
                       MensajeDe(e));
    }
  }

  // The window from the definition.
  CargarTableDef();
  // Runs after the table pass, because form lines bind to columns that TableDef lines may have
  // added.
  try {
    CargarFormDef();
  } catch (...) {
    // A faulty line ends the building; what was built stays.
  }
  // Outside the try, so a window cut short by a faulty line is finished too.
  TerminarVentana();

  // Mode 2 only shows the record: without Guardar, and without its F10 shortcut, so that the
  // shown new record can never overwrite the caller's current one.
  actGrabar->setEnabled(Modo != 2);
  if (Modo == 2 && Footer->Guardar) Footer->Guardar->hide();
}

bool TfrmDynForm::Ejecutar(int Modo, TDataSet* DataSet, QStringList& Definicion, const QString& Tabla,
                           const QString& CampoCodigo) {
  Preparar(Modo, DataSet, Definicion, Tabla, CampoCodigo);
  // The program's header styling, then the window modally.
  AplicarEncabezado(this);
  // Blocks until the window closes. The result goes to Finalizar in every case, which decides
  // whether the record is handed back.
  const int resultado = exec();
  return Finalizar(resultado);
}

bool TfrmDynForm::Finalizar(int Resultado) {
  // Any result but OK leaves the caller's dataset untouched, since the edits exist only in the
  // working table.
  if (Resultado != mrOk) return false;
  // Without a dataset there is nowhere to copy to, and the acceptance itself is the result.
  if (!m_dataSet) return true;
  try {
    CopiarAlDataSet();
    return true;
  } catch (const std::exception& e) {
    const QString texto = MensajeDe(e);
    EscribirLogError(UsuarioLogin + QStringLiteral(": frmDynForm.Ejecutar/") + m_tabla + QStringLiteral(" ERROR: ") + texto);
    // The user has already pressed OK and the window is closed, so the failure is shown here, and
    // false keeps the caller from taking it for a save.
    MensajeModal(QCoreApplication::applicationName(), QStringLiteral("No se pudo devolver el registro: ") + texto,
                 TTipoMensaje::Error);
    return false;
  }
}

// Copies the current row of MemoryData, so the cursor must still be on the edited record when this
// runs.
void TfrmDynForm::CopiarAlDataSet() {
  // The caller passes a general TDataSet, but the writing calls below are made on TMemTable;
  // another kind of dataset is refused before anything changes.
  auto* destino = dynamic_cast<TMemTable*>(m_dataSet);
  if (!destino) throw Excepcion(QStringLiteral("El conjunto de datos no admite escritura"));
  if (!destino->Active()) destino->Open();
  // Mode 0 adds a row. The other modes change the current one, unless the dataset is empty: mode 1
  // on zero rows has nothing to edit and appends as well.
  if (m_modo == 0 || destino->IsEmpty())
    destino->Append();
  else
    destino->Edit();
  try {
    for (int c = 0; c < destino->FieldCount(); ++c) {
      // Only columns known to both sides are written; the others keep their values in an edited
      // row.
      const int o = MemoryData.IndiceCampo(destino->DefCampo(c).Nombre);
      if (o >= 0) destino->EstablecerValor(c, MemoryData.Valor(o));
    }
    destino->Post();
  } catch (...) {
    // The caller's dataset keeps its rows as they were.
    destino->Cancel();
    // Passed on so that Finalizar can log it, show it and return false.
    throw;
  }
}
