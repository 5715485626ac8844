/*
 * Leads the user from a scale model to a connection test through the pages of one stacked widget.
 * SeleccionarModelo keeps the position in Asistente.ListaModelos, the purpose buttons set one of
 * two flags, and the connection pictures open the serial or the network page, whose test buttons
 * act on that state. A monitor thread refreshes the serial ports, and a scan thread started by the
 * user fills the network list. FormCreate runs once all widgets exist, and FormDestroy ends both
 * threads before the window goes.
 */
#include "scales/ui/uWizBalanzas.h"

#include "data/ganchos.h"
#include "dialogs/ucontrolesdialogo.h"
#include "data/globales_utilidades.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/unombrado.h"

#include <QAction>
#include <QEventLoop>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Name of the dynamic property that ties each widget of a card to its model: CrearTarjetasModelos
// writes it and eventFilter reads it.
const char* const kPosicion = "Posicion";

// Builds a path into the Qt resources: "IMGUSBCOM" gives ":/balanzas/IMGUSBCOM.svg".
QString RutaRecurso(const QString& Recurso) { return QStringLiteral(":/balanzas/") + Recurso + QStringLiteral(".svg"); }

QPixmap EnGris(const QPixmap& Imagen) {
  // The conversion guarantees 32 bits per pixel, which reading each scan line as QRgb depends on.
  QImage gris = Imagen.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < gris.height(); ++y) {
    auto* linea = reinterpret_cast<QRgb*>(gris.scanLine(y));
    for (int x = 0; x < gris.width(); ++x) {
      // Brightness 0 to 255 is squeezed into 160 to 255: black becomes 160, a mid grey of 128
      // becomes 160 + 47 = 207, and white stays 255. Alpha is kept, so transparent areas stay
      // transparent.
      const int g = 160 + qGray(linea[x]) * 95 / 255;  // light grey: what cannot be chosen
      linea[x] = qRgba(g, g, g, qAlpha(linea[x]));
    }
  }
  return QPixmap::fromImage(gris);
}

TThemeButton* Boton(QWidget* Padre, const char* Nombre, const QString& Texto) {
  auto* b = Nombrado(new TThemeButton(Padre), Nombre);
  b->setText(Texto);
  b->setMinimumHeight(40);
  b->AsignarFondoSVG(ObtenerTema().SVGFondoPrimario());
  return b;
}

// Uses a tree widget as a flat table: no expand marks, one selected row at a time, and the last
// column takes the spare width.
QTreeWidget* Lista(QWidget* Padre, const char* Nombre, const QStringList& Columnas) {
  auto* l = Nombrado(new QTreeWidget(Padre), Nombre);
  l->setHeaderLabels(Columnas);
  l->setRootIsDecorated(false);
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  l->header()->setStretchLastSection(true);
  l->setColumnWidth(0, 160);
  return l;
}

}  // namespace

// --- Pictures ------------------------------------------------------------------------------------

QPixmap ImagenRecursoBalanza(const QString& Recurso, int Ancho) {
  QSvgRenderer r(RutaRecurso(Recurso));
  // An unknown resource or a width of zero or less gives a null pixmap, which a label shows as
  // nothing.
  if (!r.isValid() || Ancho <= 0) return {};
  const QSize base = r.defaultSize();
  // The height follows the drawing's proportions: 400 by 300 at a width of 100 gives 300 * 100 /
  // 400 = 75. A drawing without a width is made square, and a very flat one still gets one pixel
  // of height.
  const int alto = base.width() > 0 ? base.height() * Ancho / base.width() : Ancho;
  QPixmap p(Ancho, qMax(1, alto));
  p.fill(Qt::transparent);
  QPainter pintor(&p);
  r.render(&pintor);
  return p;
}

TImagenAsistente::TImagenAsistente(QWidget* parent) : QWidget(parent) { setCursor(Qt::PointingHandCursor); }

void TImagenAsistente::AsignarRecurso(const QString& Recurso) {
  m_recurso = Recurso;
  update();
}

// Grey means not available: besides the look and the cursor, m_gris also makes mouseReleaseEvent
// ignore clicks.
void TImagenAsistente::AsignarGris(bool Gris) {
  m_gris = Gris;
  setCursor(Gris ? Qt::ArrowCursor : Qt::PointingHandCursor);
  update();
}

// Renders the drawing at the widget's current size on each paint, as large as fits, and centres
// it. A 200 by 100 drawing in a 220 by 160 widget becomes 220 by 110 and starts 25 pixels down.
void TImagenAsistente::paintEvent(QPaintEvent*) {
  QSvgRenderer r(RutaRecurso(m_recurso));
  if (!r.isValid()) return;
  QSize tam = r.defaultSize().scaled(size(), Qt::KeepAspectRatio);
  QPixmap p(tam);
  p.fill(Qt::transparent);
  {
    // The inner block ends this painter before the pixmap is read by EnGris or drawn; a pixmap
    // should not be copied while a painter is still active on it.
    QPainter pp(&p);
    r.render(&pp);
  }
  if (m_gris) p = EnGris(p);
  QPainter pintor(this);
  pintor.drawPixmap((width() - tam.width()) / 2, (height() - tam.height()) / 2, p);
}

void TImagenAsistente::mouseReleaseEvent(QMouseEvent* Evento) {
  // The button must be released inside the picture, so pressing and then dragging out cancels the
  // click.
  if (Evento->button() == Qt::LeftButton && !m_gris && rect().contains(Evento->position().toPoint())) emit Click();
}

// --- The window ----------------------------------------------------------------------------------

TfrmWizBalanzas::TfrmWizBalanzas(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmWizBalanzas"));
  setWindowTitle(QString::fromUtf8("Asistente de Configuración de Balanzas"));
  resize(760, 560);

  Header = Nombrado(new TMostrovaLiteFormHeader(this), "Header");
  Header->AsignarTexto(QStringLiteral("Asistente de Balanzas"));
  // The header's row holds its title; back goes before it, the manual at its end.
  QBoxLayout* filaHeader = FilaEncabezado(Header);
  btnPopup = Nombrado(new TThemeButton(Header), "btnPopup");
  btnPopup->setFixedSize(40, 40);
  btnPopup->setText(QString::fromUtf8("←"));
  btnPopup->setToolTip(QStringLiteral("Volver"));
  btnPopup->AsignarFondoSVG(ObtenerTema().SVGFondoPrimario());
  btnPopup1 = Nombrado(new TThemeButton(Header), "btnPopup1");
  btnPopup1->setFixedSize(40, 40);
  btnPopup1->setText(QStringLiteral("?"));
  btnPopup1->setToolTip(QStringLiteral("Manual"));
  btnPopup1->AsignarFondoSVG(ObtenerTema().SVGFondoPrimario());
  filaHeader->insertWidget(0, btnPopup);
  filaHeader->addWidget(btnPopup1);

  pcPasos = Nombrado(new QStackedWidget(this), "pcPasos");
  // Pages are shown by pointer in MostrarPagina, so the order of creation decides only which one
  // is current at first.
  auto pagina = [&](const char* Nombre) {
    auto* p = Nombrado(new QWidget(pcPasos), Nombre);
    pcPasos->addWidget(p);
    return p;
  };
  tsPaso1 = pagina("tsPaso1");
  tsPaso2 = pagina("tsPaso2");
  tsPaso3 = pagina("tsPaso3");
  tsCOM = pagina("tsCOM");
  tsLAN = pagina("tsLAN");
  tsManual = pagina("tsManual");

  // The first page: the model cards.
  sbBalanzas = Nombrado(new QScrollArea(tsPaso1), "sbBalanzas");
  sbBalanzas->setWidgetResizable(true);
  (new QVBoxLayout(tsPaso1))->addWidget(sbBalanzas);

  // The second page: what the scale is for.
  btnLineaDeCajas = Boton(tsPaso2, "btnLineaDeCajas", QString::fromUtf8("Para Línea de Cajas"));
  btnEnviarPLUs = Boton(tsPaso2, "btnEnviarPLUs", QStringLiteral("Para enviar PLUs"));
  {
    auto* v = new QVBoxLayout(tsPaso2);
    v->addStretch(1);
    for (TThemeButton* b : {btnLineaDeCajas, btnEnviarPLUs}) {
      b->setMinimumSize(320, 60);
      auto* h = new QHBoxLayout;
      h->addStretch(1);
      h->addWidget(b);
      h->addStretch(1);
      v->addLayout(h);
    }
    v->addStretch(1);
  }

  // The third page: the connection kind.
  imgCOM = Nombrado(new TImagenAsistente(tsPaso3), "imgCOM");
  imgCOM->AsignarRecurso(QStringLiteral("IMGUSBCOM"));
  imgLAN = Nombrado(new TImagenAsistente(tsPaso3), "imgLAN");
  imgLAN->AsignarRecurso(QStringLiteral("IMGETHERNET"));
  lblCOM = Nombrado(new QLabel(QStringLiteral("COM / USB"), tsPaso3), "lblCOM");
  lblLAN = Nombrado(new QLabel(QStringLiteral("TCP / LAN / ETHERNET"), tsPaso3), "lblLAN");
  {
    auto* h = new QHBoxLayout(tsPaso3);
    for (auto [img, lbl] : {std::pair{imgCOM, lblCOM}, std::pair{imgLAN, lblLAN}}) {
      auto* v = new QVBoxLayout;
      v->addStretch(1);
      v->addWidget(img, 0, Qt::AlignHCenter);
      lbl->setAlignment(Qt::AlignHCenter);
      QFont f = lbl->font();
      f.setPointSize(14);
      lbl->setFont(f);
      v->addWidget(lbl);
      v->addStretch(1);
      // TImagenAsistente gives no size hint, so without a minimum size the centred picture would
      // get no room in the layout.
      img->setMinimumSize(220, 160);
      h->addLayout(v);
    }
  }

  // The serial page.
  ListView1 = Lista(tsCOM, "ListView1", {QStringLiteral("Puerto"), QStringLiteral("Nombre")});
  pbCOM = Nombrado(new QProgressBar(tsCOM), "pbCOM");
  // A range of 0 to 0 makes the bar run without a percentage, since there is no known end.
  pbCOM->setRange(0, 0);
  pbCOM->setTextVisible(false);
  btnBuscarCOM = Boton(tsCOM, "btnBuscarCOM", QStringLiteral("Buscar"));
  btnProbarCOM = Boton(tsCOM, "btnProbarCOM", QStringLiteral("Probar Balanza"));
  lblProbandoCOM = Nombrado(new QLabel(QStringLiteral("Probando Balanza..."), tsCOM), "lblProbandoCOM");
  lblProbandoCOM->setWordWrap(true);
  lblProbandoCOM->hide();
  {
    auto* v = new QVBoxLayout(tsCOM);
    v->addWidget(ListView1, 1);
    v->addWidget(pbCOM);
    auto* h = new QHBoxLayout;
    h->addWidget(btnBuscarCOM);
    h->addStretch(1);
    h->addWidget(btnProbarCOM);
    v->addLayout(h);
    v->addWidget(lblProbandoCOM);
  }

  // The network page.
  lbNuevos = Lista(tsLAN, "lbNuevos", {QStringLiteral("Nombre"), QStringLiteral("Estado")});
  lblNuevos = Nombrado(new QLabel(tsLAN), "lblNuevos");
  lblNuevos1 = Nombrado(new QLabel(tsLAN), "lblNuevos1");
  pbLAN = Nombrado(new QProgressBar(tsLAN), "pbLAN");
  pbLAN->setRange(0, 0);
  pbLAN->setTextVisible(false);
  pbLAN->hide();
  btnBuscarTCP = Boton(tsLAN, "btnBuscarTCP", QStringLiteral("Buscar"));
  btnProbarLAN = Boton(tsLAN, "btnProbarLAN", QStringLiteral("Probar Balanza"));
  lblProbandoLAN = Nombrado(new QLabel(QStringLiteral("Probando Balanza..."), tsLAN), "lblProbandoLAN");
  lblProbandoLAN->setWordWrap(true);
  lblProbandoLAN->hide();
  {
    auto* v = new QVBoxLayout(tsLAN);
    v->addWidget(lblNuevos1);
    v->addWidget(lbNuevos, 1);
    auto* p = new QHBoxLayout;
    p->addWidget(pbLAN, 1);
    p->addWidget(lblNuevos);
    v->addLayout(p);
    auto* h = new QHBoxLayout;
    h->addWidget(btnBuscarTCP);
    h->addStretch(1);
    h->addWidget(btnProbarLAN);
    v->addLayout(h);
    v->addWidget(lblProbandoLAN);
  }

  // The manual page.
  sbManual = Nombrado(new QScrollArea(tsManual), "sbManual");
  imgManual = Nombrado(new QLabel, "imgManual");
  imgManual->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  sbManual->setWidget(imgManual);
  sbManual->setWidgetResizable(true);
  (new QVBoxLayout(tsManual))->addWidget(sbManual);

  Footer = Nombrado(new TMostrovaLiteFormFooter(this), "Footer");

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->addWidget(Header);
  raiz->addWidget(pcPasos, 1);
  raiz->addWidget(Footer);

  // Escape and F10 do the same: nothing here is left to cancel, and both close with mrOk.
  actOK = CrearAccion(this, QStringLiteral("actOK"), QStringLiteral("OK"),
                      {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_F10)});
  connect(actOK, &QAction::triggered, this, &TfrmWizBalanzas::actOKExecute);
  connect(btnPopup, &QAbstractButton::clicked, this, &TfrmWizBalanzas::btnPopupClick);
  connect(btnPopup1, &QAbstractButton::clicked, this, &TfrmWizBalanzas::btnPopup1Click);
  connect(btnLineaDeCajas, &QAbstractButton::clicked, this, &TfrmWizBalanzas::btnLineaDeCajasClick);
  connect(btnEnviarPLUs, &QAbstractButton::clicked, this, &TfrmWizBalanzas::btnEnviarPLUsClick);
  connect(imgCOM, &TImagenAsistente::Click, this, &TfrmWizBalanzas::imgCOMClick);
  connect(imgLAN, &TImagenAsistente::Click, this, &TfrmWizBalanzas::imgLANClick);
  connect(btnProbarCOM, &QAbstractButton::clicked, this, &TfrmWizBalanzas::btnProbarCOMClick);
  connect(btnProbarLAN, &QAbstractButton::clicked, this, &TfrmWizBalanzas::btnProbarLANClick);
  connect(btnBuscarCOM, &QAbstractButton::clicked, this, &TfrmWizBalanzas::btnBuscarCOMClick);
  connect(btnBuscarTCP, &QAbstractButton::clicked, this, &TfrmWizBalanzas::btnBuscarTCPClick);

  FormCreate();
}

TfrmWizBalanzas::~TfrmWizBalanzas() { FormDestroy(); }

void TfrmWizBalanzas::FormCreate() {
  // The models must be loaded before the cards, which are built from ListaModelos.
  Asistente.CargarModelos();
  CrearTarjetasModelos();
  if (Footer->Eliminar) Footer->Eliminar->hide();
  if (Footer->Cancelar) Footer->Cancelar->hide();
  if (Footer->Guardar) {
    Footer->Guardar->setText(QStringLiteral("OK"));
    connect(Footer->Guardar, &QAbstractButton::clicked, this, &TfrmWizBalanzas::actOKExecute);
  }
  // The serial page shows a running bar in place of the search button, because the watcher started
  // below relists the ports by itself.
  pbCOM->show();
  btnBuscarCOM->hide();
  // The serial tests run inside the click handler and hold up the event loop, so an ordinary
  // update would wait until they end; repaint draws the label at once.
  Asistente.Repintar = [this] {
    if (lblProbandoCOM) lblProbandoCOM->repaint();
  };
  // The first listing, then the watcher relists whenever the system's port list changes.
  CargarPuertosWMI();
  // The second way of listing is tried only when the first finds nothing, and only here; the
  // watcher's callback uses CargarPuertosWMI alone.
  if (ListView1->topLevelItemCount() == 0) GetCOMPorts();
  m_monitor = std::make_unique<balanzas::TRegMonitorThread>(this, [this] { CargarPuertosWMI(); });
  m_monitor->start();
  AplicarTemaFormulario(this);
  MostrarPagina(tsPaso1);
}

// Both threads hold callbacks into this window, so they must end while its widgets still exist.
// Each part is skipped if its thread was never started.
void TfrmWizBalanzas::FormDestroy() {
  if (m_monitor) {
    // The order matters: ask for the stop, wait for the thread to end, and only then destroy the
    // object.
    m_monitor->Detener();
    m_monitor->wait();
    m_monitor.reset();
  }
  // A scan still running is stopped: its probes end within their connect time-out, and their
  // calls to this window are served meanwhile, so none is left waiting on a window that is gone.
  if (m_busqueda) {
    // Serving events in the loop below may free the thread object; the QPointer then turns null,
    // which is why it is tested again after the loop.
    QPointer<balanzas::TPINGStarterThread> b = m_busqueda;
    b->Detener();
    QEventLoop bucle;
    // Connected before isFinished is tested, so a scan that ends between the test and exec still
    // leaves a queued quit for the loop instead of a wait without end.
    connect(b, &QThread::finished, &bucle, &QEventLoop::quit);
    if (b && !b->isFinished()) bucle.exec();
    if (b) b->wait();
    delete b.data();
  }
}

void TfrmWizBalanzas::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  FormShow();
}

// Each show event goes back to the model cards, whatever page was open before.
void TfrmWizBalanzas::FormShow() { MostrarPagina(tsPaso1); }

void TfrmWizBalanzas::actOKExecute() { done(mrOk); }
// Closing from the title bar also gives mrOk, so callers see no separate cancelled result.
void TfrmWizBalanzas::reject() { actOKExecute(); }

// Page changes go through here to keep the back button in step: it is off on the first page, which
// has nothing before it.
void TfrmWizBalanzas::MostrarPagina(QWidget* Pagina) {
  pcPasos->setCurrentWidget(Pagina);
  btnPopup->setEnabled(Pagina != tsPaso1);
}

QWidget* TfrmWizBalanzas::PaginaActual() const { return pcPasos->currentWidget(); }

// Builds one card per model in the order of ListaModelos. The position stored on the card is what
// SeleccionarModelo takes, so the list must not be reordered while the cards exist.
void TfrmWizBalanzas::CrearTarjetasModelos() {
  auto* lista = new QWidget;
  auto* v = new QVBoxLayout(lista);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  const auto& modelos = Asistente.ListaModelos;
  for (size_t i = 0; i < modelos.size(); ++i) {
    const TBalanzaItem& m = modelos[i];
    auto* tarjeta = new QWidget(lista);
    tarjeta->setObjectName(QStringLiteral("Tarjeta") + QString::number(i));
    tarjeta->setFixedHeight(100);
    auto* h = new QHBoxLayout(tarjeta);
    h->setContentsMargins(0, 0, 0, 0);
    auto* imagen = new QLabel(tarjeta);
    imagen->setObjectName(QStringLiteral("img") + TAsistenteBalanzas::RecursoImagen(m));
    imagen->setFixedSize(100, 100);
    imagen->setAlignment(Qt::AlignCenter);
    const QPixmap p = ImagenRecursoBalanza(TAsistenteBalanzas::RecursoImagen(m), 100);
    // The picture is first made 100 wide, and a tall one is then reduced to the card's height: a
    // 200 by 300 drawing comes out 100 by 150 and ends about 67 by 100.
    imagen->setPixmap(p.height() > 100 ? p.scaledToHeight(100, Qt::SmoothTransformation) : p);
    auto* panel = new QWidget(tarjeta);
    auto* pv = new QVBoxLayout(panel);
    pv->setContentsMargins(8, 0, 0, 0);
    pv->setSpacing(0);
    auto* marca = new QLabel(m.Marca, panel);
    QFont fm = marca->font();
    fm.setPointSize(32);
    marca->setFont(fm);
    auto* modelo = new QLabel(m.Modelo, panel);
    QFont fo = modelo->font();
    fo.setPointSize(20);
    modelo->setFont(fo);
    pv->addWidget(marca);
    pv->addWidget(modelo);
    pv->addStretch(1);
    h->addWidget(imagen);
    h->addWidget(panel, 1);
    // The release goes to whichever widget lies under the pointer, so every part of the card
    // carries the position and the filter; otherwise some areas would not react.
    for (QWidget* w : std::initializer_list<QWidget*>{tarjeta, imagen, panel, marca, modelo}) {
      w->setCursor(Qt::PointingHandCursor);
      w->setProperty(kPosicion, int(i));
      w->installEventFilter(this);
    }
    v->addWidget(tarjeta);
  }
  v->addStretch(1);
  // The scroll area takes ownership of the list and frees it with itself.
  sbBalanzas->setWidget(lista);
}

// Turns a left-button release on any part of a card into a model choice. Returning true ends the
// event there, so it does not travel on to the card around it and select a second time.
bool TfrmWizBalanzas::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Evento->type() == QEvent::MouseButtonRelease) {
    // An object without the property gives an invalid value, and its events go on to the base
    // class.
    const QVariant posicion = Objeto->property(kPosicion);
    if (posicion.isValid() && static_cast<QMouseEvent*>(Evento)->button() == Qt::LeftButton) {
      SeleccionarModelo(posicion.toInt());
      return true;
    }
  }
  return TfrmBase::eventFilter(Objeto, Evento);
}

void TfrmWizBalanzas::SeleccionarModelo(int Posicion) {
  // A position outside the list changes nothing, which keeps later uses of ModeloSeleccionado as
  // an index in range.
  if (Posicion < 0 || Posicion >= int(Asistente.ListaModelos.size())) return;
  ModeloSeleccionado = Posicion;
  const TBalanzaItem& m = Asistente.ListaModelos[size_t(Posicion)];
  MostrarPagina(tsPaso2);
  // Only the purposes this model allows can be chosen on the second page.
  btnLineaDeCajas->setEnabled(m.PermiteLineaDeCajas);
  btnEnviarPLUs->setEnabled(m.PermitePLU);
  Header->AsignarTexto(m.Marca + QLatin1Char(' ') + m.Modelo);
}

// A negative ModeloSeleccionado stands for no model, and the text is then empty instead of an
// access outside the list.
QString TfrmWizBalanzas::MarcaSeleccionada() const {
  return ModeloSeleccionado >= 0 ? Asistente.ListaModelos[size_t(ModeloSeleccionado)].Marca : QString();
}

QString TfrmWizBalanzas::ModeloSeleccionadoTexto() const {
  return ModeloSeleccionado >= 0 ? Asistente.ListaModelos[size_t(ModeloSeleccionado)].Modelo : QString();
}

// The enabled state of the two labels is where the permission is kept: the redraws and the picture
// clicks read it from there. The labels must therefore be set before the redraws.
void TfrmWizBalanzas::MostrarPaso3(bool Serie, bool Red) {
  MostrarPagina(tsPaso3);
  lblCOM->setEnabled(Serie);
  lblLAN->setEnabled(Red);
  imgCOMRedraw();
  imgLANRedraw();
}

// Reading a weight is offered over the serial port only, whatever connections the model allows for
// sending PLUs.
void TfrmWizBalanzas::btnLineaDeCajasClick() {
  ParaLineaDeCajas = true;
  ParaEnviarPLUs = false;
  MostrarPaso3(true, false);
}

// The two purpose flags are set as opposites, so a test handler runs one kind of test. Here the
// connections offered come from the model; with none chosen the page does not change.
void TfrmWizBalanzas::btnEnviarPLUsClick() {
  ParaEnviarPLUs = true;
  ParaLineaDeCajas = false;
  if (ModeloSeleccionado < 0) return;
  const TBalanzaItem& m = Asistente.ListaModelos[size_t(ModeloSeleccionado)];
  MostrarPaso3(m.PermiteCOM, m.PermiteLAN);
}

void TfrmWizBalanzas::imgCOMRedraw() { imgCOM->AsignarGris(!lblCOM->isEnabled()); }
void TfrmWizBalanzas::imgLANRedraw() { imgLAN->AsignarGris(!lblLAN->isEnabled()); }

void TfrmWizBalanzas::imgCOMClick() {
  if (lblCOM->isEnabled()) MostrarPagina(tsCOM);
}

void TfrmWizBalanzas::imgLANClick() {
  if (lblLAN->isEnabled()) MostrarPagina(tsLAN);
}

// Goes one step back. Both connection pages return to the third step, and the manual returns to
// the page it was opened from. On the first page no case matches and nothing happens.
void TfrmWizBalanzas::btnPopupClick() {
  QWidget* p = PaginaActual();
  if (p == tsManual) MostrarPagina(PaginaAnterior ? PaginaAnterior : tsPaso1);
  else if (p == tsPaso2) MostrarPagina(tsPaso1);
  else if (p == tsPaso3) MostrarPagina(tsPaso2);
  else if (p == tsCOM || p == tsLAN) MostrarPagina(tsPaso3);
}

// Works as a switch: the first press opens the manual and the next one leaves it.
void TfrmWizBalanzas::btnPopup1Click() {
  if (PaginaActual() == tsManual) {
    MostrarPagina(PaginaAnterior ? PaginaAnterior : tsPaso1);
    return;
  }
  // Stored before the switch; afterwards the current page would be the manual itself, and going
  // back would lead nowhere.
  PaginaAnterior = PaginaActual();
  MostrarPagina(tsManual);
  QPixmap manual;
  if (ModeloSeleccionado >= 0) {
    // The manual is fitted to the visible width less 4 pixels, but never below 300: a viewport of
    // 700 gives 696, and one of 200 gives 300 with scrolling.
    const int ancho = qMax(300, sbManual->viewport()->width() - 4);
    manual = ImagenRecursoBalanza(TAsistenteBalanzas::RecursoManual(Asistente.ListaModelos[size_t(ModeloSeleccionado)]),
                                  ancho);
  }
  // With no model, or no drawing for it, the pixmap is null and clears a manual shown earlier.
  imgManual->setPixmap(manual);
  imgManual->setProperty("Recurso", ModeloSeleccionado >= 0
                                        ? TAsistenteBalanzas::RecursoManual(Asistente.ListaModelos[size_t(ModeloSeleccionado)])
                                        : QString());
}

void TfrmWizBalanzas::btnProbarCOMClick() {
  QTreeWidgetItem* fila = ListView1->currentItem();
  // A tree can have a current row that is not selected, so both are checked before a port is taken
  // from it.
  if (!fila || !fila->isSelected()) {
    MensajeModal(QString(), QStringLiteral("Por favor seleccione una balanza."), TTipoMensaje::Informacion);
    return;
  }
  lblProbandoCOM->show();
  btnProbarCOM->setEnabled(false);
  const QString puerto = fila->text(0);
  if (ParaLineaDeCajas) {
    lblProbandoCOM->setText(TextoLeyendoPuerto(puerto));
    // The call below blocks the event loop, so the new text would not appear until it returned;
    // repaint shows it first.
    lblProbandoCOM->repaint();
    QString modo;
    const double peso = Asistente.LeerPesoEnBalanza(puerto, MarcaSeleccionada(), modo);
    lblProbandoCOM->setText(TextoResultadoPeso(peso, modo));
  }
  if (ParaEnviarPLUs) {
    lblProbandoCOM->setText(TextoEnviandoInformacion(puerto));
    lblProbandoCOM->repaint();
    QString detalle;
    const bool ok = Asistente.ProbarBalanzaEnCOM(puerto, MarcaSeleccionada(), ModeloSeleccionadoTexto(), detalle);
    lblProbandoCOM->setText(TextoResultadoCOM(ok, detalle));
  }
  // The button was off for the length of the test and comes back on whatever the result was.
  btnProbarCOM->setEnabled(true);
}

void TfrmWizBalanzas::btnProbarLANClick() {
  QTreeWidgetItem* fila = lbNuevos->currentItem();
  if (!fila || !fila->isSelected()) {
    MensajeModal(QString(), QStringLiteral("Por favor seleccione una balanza."), TTipoMensaje::Informacion);
    return;
  }
  btnProbarLAN->setEnabled(false);
  lblProbandoLAN->show();
  // The network page is reached only through the PLU purpose, so there is no weight reading here
  // as there is on the serial page.
  if (ParaEnviarPLUs) {
    const QString direccion = fila->text(0);
    lblProbandoLAN->setText(TextoEnviandoInformacion(direccion));
    lblProbandoLAN->repaint();
    QString detalle;
    const bool ok = Asistente.ProbarBalanzaEnTCP(direccion, MarcaSeleccionada(), ModeloSeleccionadoTexto(), detalle);
    lblProbandoLAN->setText(TextoResultadoLAN(ok, detalle));
  }
  btnProbarLAN->setEnabled(true);
}

// --- Discovery -----------------------------------------------------------------------------------

void TfrmWizBalanzas::LlenarLista(const std::vector<balanzas::TFilaPuerto>& Filas, int Seleccion) {
  // Clearing deletes the row objects, so no item pointer may be kept across a relisting. The
  // selection goes with them and is set again from Seleccion, where -1 selects nothing.
  ListView1->clear();
  for (const balanzas::TFilaPuerto& f : Filas) {
    auto* item = new QTreeWidgetItem(ListView1);
    item->setText(0, f.Puerto);
    item->setText(1, f.Nombre());
    item->setData(1, Qt::UserRole, f.SubItems);
  }
  if (Seleccion >= 0 && Seleccion < ListView1->topLevelItemCount()) {
    // The watcher can relist while another page is open; focus is taken only when the list is in
    // view.
    if (ListView1->isVisible()) ListView1->setFocus();
    QTreeWidgetItem* item = ListView1->topLevelItem(Seleccion);
    ListView1->setCurrentItem(item);
    // Made selected as well as current, because btnProbarCOMClick asks for both.
    item->setSelected(true);
  }
}

// Runs at start-up and again from the watcher's callback. It rebuilds a widget, so it has to run
// on the main thread.
void TfrmWizBalanzas::CargarPuertosWMI() {
  const balanzas::TListadoPuertos l = Puertos.CargarPuertosWMI();
  LlenarLista(l.Filas, l.Seleccion);
}

// The namespace is needed: without it the name would mean this method, which returns nothing to
// list. No row is preselected.
void TfrmWizBalanzas::GetCOMPorts() { LlenarLista(balanzas::GetCOMPorts(), -1); }

void TfrmWizBalanzas::btnBuscarCOMClick() {
  btnBuscarCOM->setEnabled(false);
  GetCOMPorts();
  btnBuscarCOM->setEnabled(true);
}

void TfrmWizBalanzas::btnBuscarTCPClick() {
  if (m_busqueda) return;  // one scan at a time: the button is off while it runs
  lbNuevos->clear();
  btnBuscarTCP->setEnabled(false);
  // The callbacks hold a guarded pointer instead of the window itself, and each one checks it
  // before touching a widget, since a call may be delivered when the window is already gone.
  QPointer<TfrmWizBalanzas> yo(this);
  balanzas::TVistaBusquedaLAN vista;
  vista.MostrarProgreso = [yo](bool Visible) {
    if (yo) yo->pbLAN->setVisible(Visible);
  };
  vista.MostrarAvanceLAN = [yo](const QString& Texto) {
    if (yo) yo->lblNuevos->setText(Texto);
  };
  vista.MostrarRedLAN = [yo](const QString& Texto) {
    if (yo) yo->lblNuevos1->setText(Texto);
  };
  vista.AgregarEncontrado = [yo](const QString& Direccion) {
    // The state is worked out before the window is checked, so the check stands directly before
    // the widgets are used.
    const QString estado = balanzas::EstadoEncontrado(Direccion);
    if (!yo) return;
    auto* item = new QTreeWidgetItem(yo->lbNuevos);
    item->setText(0, Direccion);
    item->setText(1, estado);
  };
  m_busqueda = new balanzas::TPINGStarterThread(this, std::move(vista), Impresoras);
  // Connected before start, so even a scan that ends at once turns the search button on again.
  connect(m_busqueda, &QThread::finished, this, [yo] {
    if (yo) yo->btnBuscarTCP->setEnabled(true);
  });
  m_busqueda->start();
}
