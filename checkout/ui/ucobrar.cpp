/*
 * Builds the Qt payment window and keeps it in step with TCobrarLogica, which holds the payment's
 * state while the widgets only show it. Input travels one way: a combo handler stores the chosen
 * index in the logic's list before calling the matching change method, typed amounts pass the
 * field's key filter first, and buttons and shortcuts call the logic's Execute methods. State
 * travels back through Refrescar, which copies the logic's lists, texts and visibility flags into
 * the widgets and matches the payment rows to its row models. The controls are created before the
 * logic gets the window as its view. FormShow runs when the window first appears and FormClose
 * when it is done.
 */
#include "checkout/ui/ucobrar.h"

#include "kit/MostrovaHeader.h"
#include "kit/uinputquery.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/MostrovaTheme.h"
#include "kit/iconos.h"
#include "kit/uventanas.h"
#include "checkout/ucobrarventa.h"
#include "checkout/ufiltroimporte.h"
#include "checkout/ui/urenglontarjetas.h"
#include "sale/uventaencurso.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The parent owns the frame, so nobody deletes it by hand.
QFrame* Panel(QWidget* Padre, const char* Nombre) {
  auto* p = new QFrame(Padre);
  p->setObjectName(QString::fromLatin1(Nombre));
  return p;
}

QComboBox* Combo(QWidget* Padre, const char* Nombre) {
  auto* c = new QComboBox(Padre);
  c->setObjectName(QString::fromLatin1(Nombre));
  return c;
}

}  // namespace

TfrmCobrar::TfrmCobrar(QWidget* parent, TVentaEnCurso* Venta, IPrincipalPago* Principal)
    : QDialog(parent), m_logica(std::make_unique<TCobrarLogica>(Venta, Principal)) {
  setObjectName(QStringLiteral("frmCobrar"));
  setWindowTitle(QStringLiteral("Pagar"));
  resize(984, 400);
  CrearControles();
  CrearAcciones();
  // From here on the logic can call back into the window, so the controls and actions must already
  // exist. FormCreate then runs with its view in place, and the Refrescar at the end shows the
  // state it leaves.
  m_logica->EstablecerVista(this);
  m_logica->FormCreate();
  AplicarTemaFormulario(this);
  // On a screen narrower than the window the keypad is left out.
  const QScreen* Pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
  if (Pantalla && Pantalla->availableGeometry().width() < 984) {
    pnlNumerico->hide();
    // The size hint stands in for the keypad's width because the window has not been laid out yet.
    // With a hint of 200 the window shrinks from 984 to 784.
    resize(width() - pnlNumerico->sizeHint().width(), height());
  }
  Refrescar();
}

// This body runs before the members and the child widgets are destroyed, so detaching the view
// here keeps the logic from calling a half-destroyed window.
TfrmCobrar::~TfrmCobrar() { m_logica->EstablecerVista(nullptr); }

void TfrmCobrar::CrearControles() {
  auto* Raiz = new QVBoxLayout(this);
  Raiz->setContentsMargins(0, 0, 0, 0);
  CaptionTitulo = new TMostrovaLiteFormHeader(this);
  CaptionTitulo->setObjectName(QStringLiteral("CaptionTitulo"));
  Raiz->addWidget(CaptionTitulo);
  auto* Cuerpo = new QHBoxLayout;
  Raiz->addLayout(Cuerpo, 1);
  auto* Izquierda = new QVBoxLayout;
  Cuerpo->addLayout(Izquierda, 1);

  pnlMediosDePago = Panel(this, "pnlMediosDePago");
  auto* Medios = new QHBoxLayout(pnlMediosDePago);
  btnAgregar = new QPushButton(QStringLiteral("+"), pnlMediosDePago);
  btnAgregar->setObjectName(QStringLiteral("btnAgregar"));
  // Disabled until Refrescar copies the logic's btnAgregarEnabled.
  btnAgregar->setEnabled(false);
  cbMediosDePago = Combo(pnlMediosDePago, "cbMediosDePago");
  imgMediosDePago = new TListaImagenesSVG(this);
  imgMediosDePago->setObjectName(QStringLiteral("imgMediosDePago"));
  AsignarTag(imgMediosDePago, 2);  // the theme leaves their colours alone
  for (const char* Nombre : kImagenesMediosDePago) {
    QFile Archivo(QStringLiteral(":/mediospago/") + QString::fromLatin1(Nombre) + QStringLiteral(".svg"));
    // A picture that cannot be opened still adds an empty entry. The position in this list is the
    // number Refrescar gets from ImagenMedioDePago, so skipping one would shift the icons after
    // it.
    imgMediosDePago->Agregar(Archivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(Archivo.readAll()) : QString());
  }
  cbMediosDePago->setIconSize(QSize(imgMediosDePago->Ancho, imgMediosDePago->Alto));
  edtTotal = new QLineEdit(QStringLiteral("0,00"), pnlMediosDePago);
  edtTotal->setObjectName(QStringLiteral("edtTotal"));
  edtTotal->setAlignment(Qt::AlignRight);
  QFont Grande = edtTotal->font();
  Grande.setPointSize(Grande.pointSize() * 2);
  edtTotal->setFont(Grande);
  edtTotal->installEventFilter(this);
  Medios->addWidget(btnAgregar);
  Medios->addWidget(cbMediosDePago, 1);
  Medios->addWidget(edtTotal, 1);
  Izquierda->addWidget(pnlMediosDePago);

  // Puts controls side by side, with equal stretch, in a panel of their own. The controls were
  // created as children of the window and move to the panel here, so hiding the panel hides them
  // too. The panel goes into a member by reference because Refrescar switches its visibility
  // later.
  auto Fila = [&](QFrame*& PanelFila, const char* Nombre, std::initializer_list<QWidget*> Controles) {
    PanelFila = Panel(this, Nombre);
    auto* l = new QHBoxLayout(PanelFila);
    for (QWidget* w : Controles) {
      w->setParent(PanelFila);
      l->addWidget(w, 1);
    }
    Izquierda->addWidget(PanelFila);
  };
  cbTarjetas = Combo(this, "cbTarjetas");
  cbCuotas = Combo(this, "cbCuotas");
  Fila(pnlTarjetas, "pnlTarjetas", {cbTarjetas, cbCuotas});
  cbMediosCliSiTef = Combo(this, "cbMediosCliSiTef");
  cbOpcionesCliSiTef = Combo(this, "cbOpcionesCliSiTef");
  Fila(pnlCliSiTef, "pnlCliSiTef", {cbMediosCliSiTef, cbOpcionesCliSiTef});
  auto Etiqueta = [&](const char* Nombre) {
    auto* e = new QLabel(this);
    e->setObjectName(QString::fromLatin1(Nombre));
    return e;
  };
  // A local is enough: this combo and its Clover and Payway counterparts get one fixed entry
  // below, have no handler and are not touched by Refrescar.
  auto* cbTarjetasMercadoPago = Combo(this, "cbTarjetasMercadoPago");
  cbCuotasMercadoPago = Combo(this, "cbCuotasMercadoPago");
  lblTotalMercadoPago = Etiqueta("lblTotalMercadoPago");
  Fila(pnlTarjetasMercadoPago, "pnlTarjetasMercadoPago", {cbTarjetasMercadoPago, cbCuotasMercadoPago, lblTotalMercadoPago});
  auto* cbTarjetasClover = Combo(this, "cbTarjetasClover");
  cbCuotasClover = Combo(this, "cbCuotasClover");
  lblTotalClover = Etiqueta("lblTotalClover");
  Fila(pnlTarjetasClover, "pnlTarjetasClover", {cbTarjetasClover, cbCuotasClover, lblTotalClover});
  auto* cbTarjetasPayway = Combo(this, "cbTarjetasPayway");
  cbCuotasPayway = Combo(this, "cbCuotasPayway");
  lblTotalPayway = Etiqueta("lblTotalPayway");
  Fila(pnlTarjetasPayway, "pnlTarjetasPayway", {cbTarjetasPayway, cbCuotasPayway, lblTotalPayway});
  for (QComboBox* c : {cbTarjetasMercadoPago, cbTarjetasClover, cbTarjetasPayway}) c->addItem(QStringLiteral("Tarjeta"));

  pnlPagos = new QScrollArea(this);
  pnlPagos->setObjectName(QStringLiteral("pnlPagos"));
  pnlPagos->setWidgetResizable(true);
  auto* Contenido = new QWidget(pnlPagos);
  m_filasPagos = new QVBoxLayout(Contenido);
  // The stretch stays last and pushes the rows to the top; Refrescar inserts each new row just
  // before it.
  m_filasPagos->addStretch(1);
  pnlPagos->setWidget(Contenido);
  Izquierda->addWidget(pnlPagos, 1);
  lblDescripcionPago = Etiqueta("lblDescripcionPago");
  lblVuelto = Etiqueta("lblVuelto");
  lblAhorro = Etiqueta("lblAhorro");
  auto* Pie = new QHBoxLayout;
  Pie->addWidget(lblDescripcionPago, 1);
  Pie->addWidget(lblAhorro);
  Pie->addWidget(lblVuelto);
  Izquierda->addLayout(Pie);

  pnlNumerico = Panel(this, "pnlNumerico");
  auto* Teclas = new QGridLayout(pnlNumerico);
  const char* Captions[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", "<-"};
  for (int i = 0; i < 12; ++i) {
    SpeedButtons[i] = new QPushButton(QString::fromLatin1(Captions[i]), pnlNumerico);
    SpeedButtons[i]->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
    // Without focus of its own, a key can be clicked while the amount keeps its caret and
    // selection.
    SpeedButtons[i]->setFocusPolicy(Qt::NoFocus);
    // Three keys to a row: "9" has index 8 and lands in row 2, column 2, and "<-" has index 11 and
    // lands in row 3, column 2. The fourth column is left for the btnMonto buttons.
    Teclas->addWidget(SpeedButtons[i], i / 3, i % 3);
    const QString Caption = QString::fromLatin1(Captions[i]);
    // The caption is captured by value because the handler outlives the loop. A digit's key code
    // is its offset from Key_0, so "7" sends Key_7.
    connect(SpeedButtons[i], &QPushButton::clicked, this, [this, Caption] {
      if (Caption == QStringLiteral("<-")) EnviarTecla(Qt::Key_Backspace, QStringLiteral("\b"));
      else if (Caption == QStringLiteral(".")) EnviarTecla(Qt::Key_Period, QStringLiteral("."));
      else EnviarTecla(Qt::Key_0 + Caption.toInt(), Caption);
    });
  }
  for (int i = 0; i < 4; ++i) {
    btnMonto[i] = new QPushButton(pnlNumerico);
    btnMonto[i]->setObjectName(QStringLiteral("btnMonto%1").arg(i + 1));
    btnMonto[i]->setFocusPolicy(Qt::NoFocus);
    Teclas->addWidget(btnMonto[i], i, 3);
    connect(btnMonto[i], &QPushButton::clicked, this, [this, i] { m_logica->btnMontoClick(i); });
  }
  Cuerpo->addWidget(pnlNumerico);

  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  Footer->Eliminar->hide();
  lblInfo = new QLabel(Footer);
  lblInfo->setObjectName(QStringLiteral("lblInfo"));
  if (auto* l = qobject_cast<QBoxLayout*>(Footer->layout())) l->insertWidget(1, lblInfo, 1);
  Raiz->addWidget(Footer);

  connect(btnAgregar, &QPushButton::clicked, this, [this] { m_logica->btnAgregarClick(); });
  // The combos are connected to activated, which Qt emits for the user's choice and not for
  // setCurrentIndex. Refrescar can therefore set the index without running the logic's change
  // methods again.
  connect(cbMediosDePago, &QComboBox::activated, this, [this](int i) {
    m_logica->cbMediosDePago.Indice = i;
    m_logica->cbMediosDePagoChange();
  });
  connect(cbTarjetas, &QComboBox::activated, this, [this](int i) {
    m_logica->cbTarjetas.Indice = i;
    m_logica->cbTarjetasChange();
  });
  // Choosing instalments here only records the index; no change method runs.
  connect(cbCuotas, &QComboBox::activated, this, [this](int i) { m_logica->cbCuotas.Indice = i; });
  connect(cbMediosCliSiTef, &QComboBox::activated, this, [this](int i) {
    m_logica->cbMediosCliSiTef.Indice = i;
    m_logica->cbMediosCliSiTefChange();
  });
  connect(cbOpcionesCliSiTef, &QComboBox::activated, this, [this](int i) { m_logica->cbOpcionesCliSiTef.Indice = i; });
  // The refresh at the end shows at once what the change method altered in the logic, such as this
  // panel's total label. The Clover and Payway handlers work the same way.
  connect(cbCuotasMercadoPago, &QComboBox::activated, this, [this](int i) {
    m_logica->cbCuotasMercadoPago.Indice = i;
    m_logica->cbCuotasMercadoPagoChange();
    Refrescar();
  });
  connect(cbCuotasClover, &QComboBox::activated, this, [this](int i) {
    m_logica->cbCuotasClover.Indice = i;
    m_logica->cbCuotasCloverChange();
    Refrescar();
  });
  connect(cbCuotasPayway, &QComboBox::activated, this, [this](int i) {
    m_logica->cbCuotasPayway.Indice = i;
    m_logica->cbCuotasPaywayChange();
    Refrescar();
  });
  // textEdited is not emitted by setText, so an amount that Refrescar puts in the field does not
  // return to the logic as if it had been typed.
  connect(edtTotal, &QLineEdit::textEdited, this, [this](const QString& t) { m_logica->edtTotalChange(t); });
  connect(Footer->Guardar, &QAbstractButton::clicked, this, [this] { m_logica->actGrabarExecute(); });
  connect(Footer->Cancelar, &QAbstractButton::clicked, this, [this] { m_logica->actCancelarExecute(); });
}

void TfrmCobrar::CrearAcciones() {
  // The action is written to a member through the reference. Its shortcut works wherever the focus
  // is inside the window, but only because addAction attaches it: an action that belongs to no
  // widget does not react to its key.
  auto Accion = [this](QAction*& a, const char* Nombre, const QString& Texto, Qt::Key Tecla, std::function<void()> Hacer) {
    a = new QAction(Texto, this);
    a->setObjectName(QString::fromLatin1(Nombre));
    a->setShortcut(QKeySequence(Tecla));
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, std::move(Hacer));
    addAction(a);
  };
  Accion(actGrabar, "actGrabar", QStringLiteral("OK"), Qt::Key_F10, [this] { m_logica->actGrabarExecute(); });
  // As a shortcut, Escape is taken before QDialog's own key handling, which would reject the
  // dialog without asking the logic.
  Accion(actCancelar, "actCancelar", QStringLiteral("Cancelar"), Qt::Key_Escape, [this] { m_logica->actCancelarExecute(); });
  Accion(actEfectivo, "actEfectivo", QStringLiteral("Efectivo (F5)"), Qt::Key_F5, [this] { m_logica->actEfectivoExecute(); });
  Accion(actTarjeta, "actTarjeta", QStringLiteral("Tarjeta (F6)"), Qt::Key_F6, [this] { m_logica->actTarjetaExecute(); });
  Accion(actMPQR, "actMPQR", QStringLiteral("Mercado Pago (F7)"), Qt::Key_F7, [this] { m_logica->actMPQRExecute(); });
  Accion(mpPointPlus, "mpPointPlus", QStringLiteral("Mercado Pago Point (F8)"), Qt::Key_F8,
         [this] { m_logica->mpPointPlusExecute(); });
  Accion(actClover, "actClover", QStringLiteral("Clover (F9)"), Qt::Key_F9, [this] { m_logica->actCloverExecute(); });
}

// setFocus without an argument gives OtherFocusReason, which eventFilter leaves out of its
// select-all. A keypad key pressed while another control has the focus therefore does not cause
// the amount to be selected and replaced.
void TfrmCobrar::EnviarTecla(int Tecla, const QString& Texto) {
  // The keypad's key reaches the field as a real key event, queued after the click, so it passes
  // the field's filter as a typed key does.
  edtTotal->setFocus();
  PublicarTeclaEnCampo(edtTotal, Tecla, Texto);
}

// Returning true swallows the event and false lets the field handle it as usual. The order of the
// key tests matters: commands, Enter and editing keys must be dealt with before the character
// filter sees the key's text.
bool TfrmCobrar::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == edtTotal && Evento->type() == QEvent::FocusIn &&
      static_cast<QFocusEvent*>(Evento)->reason() != Qt::OtherFocusReason) {
    // Taken by a click, Tab or the window's activation: the amount is selected, so what is typed
    // replaces it. Queued, because the click that gave the focus places the caret after this.
    QTimer::singleShot(0, edtTotal, [this] { edtTotal->selectAll(); });
    return false;
  }
  if (Objeto == edtTotal && Evento->type() == QEvent::KeyPress) {
    auto* Tecla = static_cast<QKeyEvent*>(Evento);
    // The editing commands work as in any field; a paste would pass around the key filter.
    for (const QKeySequence::StandardKey Comando :
         {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo})
      if (Tecla->matches(Comando)) return false;
    // The logic gets the current text before edtTotalEnter acts on it. The key is swallowed
    // because QDialog would otherwise use Enter to press its default button.
    if (Tecla->key() == Qt::Key_Return || Tecla->key() == Qt::Key_Enter) {
      m_logica->edtTotalChange(edtTotal->text());
      m_logica->edtTotalEnter();
      return true;
    }
    // Backspace and Delete are named because they can carry a control character as text, which the
    // amount filter would then judge. Keys with no text also leave here, so at(0) below always has
    // a character to read.
    if (Tecla->key() == Qt::Key_Backspace || Tecla->key() == Qt::Key_Delete || Tecla->key() == Qt::Key_Left ||
        Tecla->key() == Qt::Key_Right || Tecla->key() == Qt::Key_Home || Tecla->key() == Qt::Key_End ||
        Tecla->text().isEmpty())
      return false;
    // The filter judges the key against the text that will remain, since typing replaces the
    // selection. With "12,50" in the field and ",50" selected, it sees "12".
    QString SinSeleccion = edtTotal->text();
    if (edtTotal->hasSelectedText()) SinSeleccion.remove(edtTotal->selectionStart(), edtTotal->selectedText().size());
    const std::optional<QChar> Pasa = FiltrarTeclaImporte(SinSeleccion, Tecla->text().at(0), false);
    if (!Pasa) return true;
    // A key event cannot be given another character on its way, so when the filter answers with a
    // different one it is inserted directly, replacing any selection, and the original key is
    // swallowed.
    if (*Pasa != Tecla->text().at(0)) {
      edtTotal->insert(QString(*Pasa));
      m_logica->edtTotalChange(edtTotal->text());
      return true;
    }
    // An accepted character goes on to the field, whose textEdited signal then informs the logic.
    return false;
  }
  return QDialog::eventFilter(Objeto, Evento);
}

// Rebuilds the items only when their texts differ, because clear would also drop the icons
// Refrescar has set. An index of -1 leaves the combo with no choice.
void TfrmCobrar::LlenarCombo(QComboBox* Combo, const TListaCobrar& Lista) {
  QStringList Actuales;
  for (int i = 0; i < Combo->count(); ++i) Actuales << Combo->itemText(i);
  if (Actuales != Lista.Items) {
    Combo->clear();
    Combo->addItems(Lista.Items);
  }
  Combo->setCurrentIndex(Lista.Indice);
  Combo->setVisible(Lista.Visible);
}

// Copies the whole state of the logic into the widgets. A call that arrives while one is running
// returns at once, so the rows are not rebuilt in the middle of a rebuild.
void TfrmCobrar::Refrescar() {
  if (m_refrescando) return;
  m_refrescando = true;
  const TCobrarLogica& l = *m_logica;
  LlenarCombo(cbMediosDePago, l.cbMediosDePago);
  // Only items without an icon are looked up: all of them after a rebuild, and otherwise just
  // those for which the logic gave a negative number, meaning no picture.
  for (int i = 0; i < cbMediosDePago->count(); ++i)
    if (cbMediosDePago->itemIcon(i).isNull()) {
      const int Imagen = l.ImagenMedioDePago(cbMediosDePago->itemText(i));
      if (Imagen >= 0) cbMediosDePago->setItemIcon(i, QIcon(imgMediosDePago->Pixmap(Imagen)));
    }
  LlenarCombo(cbTarjetas, l.cbTarjetas);
  LlenarCombo(cbCuotas, l.cbCuotas);
  LlenarCombo(cbMediosCliSiTef, l.cbMediosCliSiTef);
  LlenarCombo(cbOpcionesCliSiTef, l.cbOpcionesCliSiTef);
  LlenarCombo(cbCuotasMercadoPago, l.cbCuotasMercadoPago);
  LlenarCombo(cbCuotasClover, l.cbCuotasClover);
  LlenarCombo(cbCuotasPayway, l.cbCuotasPayway);
  pnlTarjetas->setVisible(l.pnlTarjetasVisible);
  pnlCliSiTef->setVisible(l.pnlCliSiTefVisible);
  pnlTarjetasMercadoPago->setVisible(l.pnlTarjetasMercadoPagoVisible);
  pnlTarjetasClover->setVisible(l.pnlTarjetasCloverVisible);
  pnlTarjetasPayway->setVisible(l.pnlTarjetasPaywayVisible);
  // Equal text is left alone, since setText would move the caret and drop the selection while the
  // cashier is typing.
  if (edtTotal->text() != l.edtTotal) {
    // An amount the window proposes is replaced by what is typed next.
    edtTotal->setText(l.edtTotal);
    edtTotal->selectAll();
  }
  lblVuelto->setText(l.lblVuelto);
  lblAhorro->setText(l.lblAhorro);
  lblInfo->setText(l.lblInfo);
  lblDescripcionPago->setText(l.lblDescripcionPago);
  lblDescripcionPago->setVisible(l.lblDescripcionPagoVisible);
  lblTotalMercadoPago->setText(l.lblTotalMercadoPago);
  lblTotalClover->setText(l.lblTotalClover);
  lblTotalPayway->setText(l.lblTotalPayway);
  btnAgregar->setEnabled(l.btnAgregarEnabled);
  for (int i = 0; i < 4; ++i) btnMonto[i]->setText(l.btnMonto[i]);
  // The rows follow the logic's row models.
  bool Iguales = m_filas.size() == int(l.Renglones().size());
  // Rows are compared by the address of their model, in order, so a replaced model is noticed even
  // when the count stays the same.
  for (int i = 0; Iguales && i < m_filas.size(); ++i) Iguales = m_filas[i]->Renglon() == l.Renglones()[size_t(i)].get();
  // One difference rebuilds the whole list: with rows A, B and C, removing B leaves two models
  // against three widgets, and A and C get new widgets as well.
  if (!Iguales) {
    for (TRenglonTarjetas* f : m_filas) {
      // Gone at once from the box; freed after the event that may still be the row's own click.
      f->hide();
      m_filasPagos->removeWidget(f);
      f->deleteLater();
    }
    m_filas.clear();
    for (const auto& Modelo : l.Renglones()) {
      auto* f = new TRenglonTarjetas(Modelo.get(), pnlPagos->widget());
      // Only the model is removed here. The row's widget goes at the next Refrescar, which finds
      // that the lists differ.
      f->OnEliminar = [this](TRenglonTarjetas* Fila) {
        m_logica->EliminarRenglon(Fila->Renglon());
      };
      // With only the stretch in the layout count is 1, so the first row goes to 0 and the next to
      // 1, which keeps the order of the models.
      m_filasPagos->insertWidget(m_filasPagos->count() - 1, f);
      m_filas << f;
    }
  } else {
    // The models are the same, so the existing widgets stay and only update what they show.
    for (TRenglonTarjetas* f : m_filas) f->Refrescar();
  }
  m_refrescando = false;
}

// Only 1 counts as accepted; any other result rejects the dialog. Going through done makes
// FormClose run as well.
void TfrmCobrar::Cerrar(int Resultado) { done(Resultado == 1 ? QDialog::Accepted : QDialog::Rejected); }

// A hidden or disabled field is left alone. The focus given here does not select the amount, for
// the same reason as in EnviarTecla.
void TfrmCobrar::EnfocarImporte() {
  if (edtTotal->isVisible() && edtTotal->isEnabled()) edtTotal->setFocus();
}

void TfrmCobrar::SeleccionarImporte() { edtTotal->selectAll(); }

void TfrmCobrar::showEvent(QShowEvent* Evento) {
  QDialog::showEvent(Evento);
  // The window has no owner: without a window manager nothing gives it the keyboard, and what
  // the cashier types would go to the main window behind it.
  raise();
  activateWindow();
  // A dialog can receive more than one show event while it is open. The flag lets FormShow run
  // once per opening, until done clears it.
  if (m_mostrada) return;
  m_mostrada = true;
  m_logica->FormShow();
  Refrescar();
  EnfocarImporte();
}

// Accepting, rejecting and closing all end here. FormClose runs only if the window was shown, and
// clearing the flag keeps a second call from repeating it and lets a later opening run FormShow
// again.
void TfrmCobrar::done(int Resultado) {
  if (m_mostrada) m_logica->FormClose();
  m_mostrada = false;
  QDialog::done(Resultado);
}

// QDialog's handler rejects a visible dialog, so closing from the title bar also reaches done and
// FormClose.
void TfrmCobrar::closeEvent(QCloseEvent* Evento) { QDialog::closeEvent(Evento); }
