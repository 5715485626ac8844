/*
 * Edits which table a TMesaButton stands for and its round and large flags. The opener sets
 * BotonMesa before the window is shown; the first show copies the button's state into the
 * controls, and closing passes through done, where FormClose writes the controls back only for
 * mrOk. Table number 0 stands for the counter throughout, both in the button's tag and in
 * NumeroMesa. After a write, the installed hook repaints all the tables, or else the button
 * repaints itself.
 */
#include "kit/ueditarbotondemesa.h"

#include "kit/MesaButton.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "data/globales_utilidades.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// A local static is built on first use, so the hook can be installed at any moment of the
// start-up.
TRepintarMesas& Repintar() {
  static TRepintarMesas r;
  return r;
}
const QString kMostrador = QStringLiteral("Mostrador");

// "rgba(r,g,b,a)" of the theme as a colour.
QColor ColorDeRGBA(const QString& Texto, const QColor& Defecto) {
  // For "rgba(33,150,243,0.5)" the parentheses are at 4 and 19, the text between splits into four
  // parts, and the alpha becomes 0.5. With three parts the colour stays opaque; with fewer, or
  // without the parentheses, Defecto is returned.
  const int a = Texto.indexOf(QLatin1Char('(')), b = Texto.indexOf(QLatin1Char(')'));
  if (a < 0 || b < a) return Defecto;
  const QStringList p = Texto.mid(a + 1, b - a - 1).split(QLatin1Char(','));
  if (p.size() < 3) return Defecto;
  QColor c(p[0].trimmed().toInt(), p[1].trimmed().toInt(), p[2].trimmed().toInt());
  // setAlphaF expects a value from 0 to 1, so the theme's number is held to that range.
  if (p.size() > 3) c.setAlphaF(qBound(0.0, p[3].trimmed().toDouble(), 1.0));
  return c;
}
}  // namespace

void InstalarRepintarMesas(TRepintarMesas R) { Repintar() = std::move(R); }

// A range of 5 to 7 gives "5", "6", "7", "Mostrador"; an upper bound below the lower one leaves
// only "Mostrador". FormShow selects the counter by position, so it must stay last.
QStringList ListaMesasEditor() {
  QStringList l;
  const int desde = RangoDeMesas ? RangoDeMesasDesde : 1;
  const int hasta = RangoDeMesas ? RangoDeMesasHasta : qMax(0, iCantidadDeMesas);
  for (int i = desde; i <= hasta; ++i) l << QString::number(i);
  l << kMostrador;
  return l;
}

TfrmEditarBotonDeMesa::TfrmEditarBotonDeMesa(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmEditarBotonDeMesa"));
  setWindowTitle(QStringLiteral("Editar Botón de Mesa"));
  resize(496, 415);
  CaptionTitulo = new TMostrovaLiteFormHeader(this);
  CaptionTitulo->AsignarTexto(QStringLiteral("Editar Botón"));
  lblMesa = new QLabel(QStringLiteral("Mesa:"), this);
  cbListaMesas = new QComboBox(this);
  cbListaMesas->setObjectName(QStringLiteral("cbListaMesas"));
  cbListaMesas->setEditable(false);
  chkRedonda = new QCheckBox(QStringLiteral("Redonda"), this);
  chkRedonda->setObjectName(QStringLiteral("chkRedonda"));
  chkGrande = new QCheckBox(QStringLiteral("Grande"), this);
  chkGrande->setObjectName(QStringLiteral("chkGrande"));
  Footer = new TMostrovaLiteFormFooter(this);

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->addWidget(CaptionTitulo);
  auto* cuerpo = new QGridLayout;
  cuerpo->setContentsMargins(24, 16, 24, 16);
  cuerpo->addWidget(lblMesa, 0, 0);
  cuerpo->addWidget(cbListaMesas, 0, 1);
  cuerpo->addWidget(chkRedonda, 1, 1);
  cuerpo->addWidget(chkGrande, 2, 1);
  cuerpo->setRowStretch(3, 1);
  raiz->addLayout(cuerpo, 1);
  raiz->addWidget(Footer);

  // Only OK in the footer; Escape still cancels.
  actOK = CrearAccion(this, QStringLiteral("actOK"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actOK, &QAction::triggered, this, &TfrmEditarBotonDeMesa::actOKExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmEditarBotonDeMesa::actCancelarExecute);
  Footer->Cancelar->hide();
  Footer->Eliminar->hide();
  Footer->Guardar->setText(QStringLiteral("OK"));
  connect(Footer->Guardar, &QAbstractButton::clicked, this, &TfrmEditarBotonDeMesa::actOKExecute);
  // The list is read once, at construction: a window kept alive does not follow later changes of
  // the table range.
  cbListaMesas->addItems(ListaMesasEditor());
  // The check boxes in the theme's accents.
  const TMostrovaTheme& tema = ObtenerTema();
  for (QCheckBox* c : {chkRedonda, chkGrande}) {
    QPalette p = c->palette();
    p.setColor(QPalette::Highlight, ColorDeRGBA(tema.AcentoRGBA100, tema.ColorAcento));
    p.setColor(QPalette::Button, ColorDeRGBA(tema.AcentoRGBA50, tema.ColorAcento.lighter()));
    p.setColor(QPalette::Light, ColorDeRGBA(tema.AcentoRGBA75, tema.ColorAcento.lighter()));
    c->setPalette(p);
  }
}

// The controls are loaded on the first show only, so hiding and showing the window again keeps
// what the user has chosen.
void TfrmEditarBotonDeMesa::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  if (!m_mostrado) {
    m_mostrado = true;
    FormShow();
  }
}

void TfrmEditarBotonDeMesa::FormShow() {
  if (!BotonMesa) return;
  const int mesa = Tag(BotonMesa);
  // findText gives -1 for a number outside the list; the combo then has no selection, and
  // FormClose takes that as no change.
  if (mesa != 0) cbListaMesas->setCurrentIndex(cbListaMesas->findText(QString::number(mesa)));
  else cbListaMesas->setCurrentIndex(cbListaMesas->count() - 1);
  chkRedonda->setChecked(BotonMesa->Redondo());
  chkGrande->setChecked(BotonMesa->Grande());
}

void TfrmEditarBotonDeMesa::actOKExecute() { done(mrOk); }
void TfrmEditarBotonDeMesa::actCancelarExecute() { done(mrCancel); }

// OK, Escape and the close box all end here, because QDialog routes its own closing through done.
// A plain rejection brings 0 and actCancelar brings mrCancel; neither equals mrOk, so neither
// writes.
void TfrmEditarBotonDeMesa::done(int Resultado) {
  FormClose(Resultado);
  TfrmBase::done(Resultado);
}

void TfrmEditarBotonDeMesa::FormClose(int Resultado) {
  // BotonMesa is a QPointer, so it reads as null if the button was destroyed while the window was
  // open.
  if (Resultado != mrOk || !BotonMesa) return;
  const QString elegido = cbListaMesas->currentIndex() >= 0 ? cbListaMesas->currentText() : QString();
  if (elegido.isEmpty()) return;  // no table chosen: the button stays as it was
  if (elegido == kMostrador) {
    BotonMesa->setText(kMostrador);
    // The tag and NumeroMesa hold the same number and are always written together; FormShow reads
    // the tag.
    AsignarTag(BotonMesa, 0);
    BotonMesa->NumeroMesa = 0;
  } else {
    const int n = elegido.toInt();
    AsignarTag(BotonMesa, n);
    BotonMesa->NumeroMesa = n;
    BotonMesa->setText(QString::number(n));
  }
  BotonMesa->SetRedondo(chkRedonda->isChecked());
  BotonMesa->SetGrande(chkGrande->isChecked());
  // The first test asks whether a hook is installed, the second runs it; a false answer from
  // either leaves the repaint to this button.
  if (!(Repintar() && Repintar()())) BotonMesa->update();
}
