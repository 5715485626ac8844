/*
 * Builds the stock recalculation window and runs one recalculation at a time inside the GUI
 * thread. The first show fills the family combo from the database. A run then reads the checked
 * radio button and the chosen family, and hands both to EjecutarRecalculoStock with two callbacks
 * that move the bar. Those callbacks let Qt process events, so the start action is disabled before
 * the call and enabled after it. The result is kept in UltimoResultado, and a failure is reported
 * once the controls are usable again.
 */
#include "catalog/ui/uRecalcularStock.h"

#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/ui/globales_ui.h"
#include "kit/unombrado.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/ucombos.h"
#include "kit/ucursorocupado.h"
#include "kit/umessagedlg.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

TfrmRecalcularStock::TfrmRecalcularStock(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmRecalcularStock"));
  setWindowTitle(QStringLiteral("Recalcular Stock"));
  resize(520, 330);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  Header = Nombrado(new QLabel(QStringLiteral("RECALCULAR STOCK"), this), "Header");
  Header->setAutoFillBackground(true);
  Header->setContentsMargins(12, 8, 12, 8);
  {
    // The header in the theme's colours.
    const TMostrovaTheme& tema = ObtenerTema();
    QPalette p = Header->palette();
    p.setColor(QPalette::Window, tema.ColorSeleccion);
    p.setColor(QPalette::WindowText, ColorFuenteContraste(tema.ColorSeleccion));
    Header->setPalette(p);
    QFont f = Header->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    Header->setFont(f);
  }
  raiz->addWidget(Header);

  auto* cuerpo = new QGridLayout;
  cuerpo->setContentsMargins(16, 12, 16, 8);
  // The buttons share this window as parent, so Qt makes them mutually exclusive without a button
  // group. Their captions come from TituloAlcanceRecalculo, which keeps the text tied to the enum
  // value and not to the widget.
  auto radio = [this](const char* Nombre, TAlcanceRecalculo Alcance) {
    return Nombrado(new QRadioButton(TituloAlcanceRecalculo(Alcance), this), Nombre);
  };
  rbCompleto = radio("rbCompleto", TAlcanceRecalculo::Completo);
  rbCompletoRapido = radio("rbCompletoRapido", TAlcanceRecalculo::CompletoRapido);
  rbModificadosEn24hs = radio("rbModificadosEn24hs", TAlcanceRecalculo::ModificadosEn24hs);
  rbFavoritas = radio("rbFavoritas", TAlcanceRecalculo::Favoritas);
  rbFamilias = radio("rbFamilias", TAlcanceRecalculo::Familia);
  cbFamilias = Nombrado(new TMostrovaLiteComboBox(this), "cbFamilias");
  cuerpo->addWidget(rbCompleto, 0, 0, 1, 2);
  cuerpo->addWidget(rbCompletoRapido, 1, 0, 1, 2);
  cuerpo->addWidget(rbModificadosEn24hs, 2, 0, 1, 2);
  cuerpo->addWidget(rbFavoritas, 3, 0, 1, 2);
  cuerpo->addWidget(rbFamilias, 4, 0);
  cuerpo->addWidget(cbFamilias, 4, 1);
  cuerpo->setColumnStretch(1, 1);
  // This initial choice is also what AlcanceElegido falls back to when no other button is checked.
  rbCompletoRapido->setChecked(true);
  ProgressBar1 = Nombrado(new QProgressBar(this), "ProgressBar1");
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  cuerpo->addWidget(ProgressBar1, 5, 0, 1, 2);
  raiz->addLayout(cuerpo, 1);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("Recalcular"), {});
  actCancelar =
      CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actGrabar, &QAction::triggered, this, &TfrmRecalcularStock::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmRecalcularStock::actCancelarExecute);
  Footer = Nombrado(new TMostrovaLiteFormFooter(this), "Footer");
  // The footer's buttons work through the two actions, so a run has to disable both the action and
  // the button.
  EnlazarFooter(Footer, actGrabar, actCancelar);
  if (Footer->Eliminar) Footer->Eliminar->hide();
  if (Footer->Guardar) {
    Footer->Guardar->AsignarIconoSVG(QString());
    Footer->Guardar->setText(QStringLiteral("Recalcular"));
  }
  raiz->addWidget(Footer);
}

TfrmRecalcularStock::~TfrmRecalcularStock() = default;

// Qt sends a show event each time the window is shown again, so the flag limits the loading of
// families to the first one.
void TfrmRecalcularStock::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  if (m_mostrado) return;
  m_mostrado = true;
  FormShow();
}

// A failed query is only logged: the combo stays empty, and the scopes that need no family can
// still be picked.
void TfrmRecalcularStock::FormShow() {
  Familias.Close();
  QString error;
  if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM FAMILIAS where bActivo=") + QuotedStr(QStringLiteral("T")) +
                              QStringLiteral(" AND DeletedOn is null ORDER BY sFamilia"),
                          Familias, &error))
    EscribirLog(QStringLiteral("Recalcular Stock: sin familias: ") + error);
  cbFamilias->LimpiarItems();
  if (Familias.Active())
    LlenarComboDesdeDataSet(cbFamilias, Familias, QStringLiteral("id"), QStringLiteral("sFamilia"));
}

// The order of the tests does not matter, because at most one button is checked. A new scope needs
// a line here, or it would run as CompletoRapido.
TAlcanceRecalculo TfrmRecalcularStock::AlcanceElegido() const {
  if (rbCompleto->isChecked()) return TAlcanceRecalculo::Completo;
  if (rbModificadosEn24hs->isChecked()) return TAlcanceRecalculo::ModificadosEn24hs;
  if (rbFavoritas->isChecked()) return TAlcanceRecalculo::Favoritas;
  if (rbFamilias->isChecked()) return TAlcanceRecalculo::Familia;
  return TAlcanceRecalculo::CompletoRapido;
}

void TfrmRecalcularStock::actGrabarExecute() {
  // A second run must not start from the repaints of this one.
  if (!actGrabar->isEnabled()) return;
  actGrabar->setEnabled(false);
  if (Footer->Guardar) Footer->Guardar->setEnabled(false);
  TResultadoRecalculo r;
  {
    // The busy cursor lives as long as this block, so it is gone before an error message can
    // appear.
    TCursorOcupado reloj;
    const bool hayFamilias = Familias.Active() && !Familias.IsEmpty();
    // Without a selected item the family is an empty string. hayFamilias tells the run separately
    // whether there are families at all.
    const QString familia = cbFamilias->currentIndex() >= 0 ? cbFamilias->currentData().toString() : QString();
    TAvanceRecalculo avance;
    // The callback chooses the look of the bar before the work starts. A scope that runs in one
    // call and reports a total of 0 gets the range 0 to 0, which Qt draws as a moving busy bar; a
    // total of 40 gives 0 to 40, starting at 0.
    avance.Inicio = [this](int Total) {
      if (Total <= 0 && AlcanceRecalculoDeUnaVez(AlcanceElegido())) {
        ProgressBar1->setRange(0, 0);  // busy: one call, no steps to show
      } else {
        ProgressBar1->setRange(0, Total);
        ProgressBar1->setValue(0);
      }
      // The run holds the GUI thread, so without this call the bar would not be repainted until
      // the end.
      QCoreApplication::processEvents();
    };
    avance.Paso = [this](int Hechos) {
      ProgressBar1->setValue(Hechos);
      QCoreApplication::processEvents();
    };
    r = EjecutarRecalculoStock(AlcanceElegido(), familia, hayFamilias, avance);
  }
  UltimoResultado = r;
  // A busy bar has a maximum of 0, so it becomes 0 to 1 with value 1, which stops the animation
  // and shows it full. After 40 products it stays 0 to 40 with value 40.
  const int maximo = std::max(1, ProgressBar1->maximum());
  ProgressBar1->setRange(0, maximo);
  ProgressBar1->setValue(maximo);
  actGrabar->setEnabled(true);
  if (Footer->Guardar) Footer->Guardar->setEnabled(true);
  if (!r.Ok) Informar(QStringLiteral("Error"), MensajeFalloRecalculo(r), TTipoDialogo::Error);
}

void TfrmRecalcularStock::actCancelarExecute() { done(mrCancel); }
