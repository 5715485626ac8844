// The weighing counter window.
#include "scales/ui/uBalanzaUI.h"

#include "catalog/uventanaprincipalcatalogo.h"
#include "data/dmConexion.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_busqueda.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "kit/MostrovaHeader.h"
#include "kit/PanelPersonalizable.h"
#include "kit/SmallControls.h"
#include "kit/ulistaacciones.h"
#include "kit/uventanas.h"
#include "data/globales_utilidades.h"
#include "scales/uetiquetapeso.h"
#include "settings/ui/ueditarbotonpanelinteligente.h"
#include "settings/ui/ueditartabspanelinteligente.h"
#include "settings/variables_configuracion.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One reading function is shared by all counter windows of the process. As a function-local static
// it exists from the first call, whatever the order of static initialisation, and it stays an
// empty std::function until one is installed, which Timer1Timer tests before calling it.
TLecturaPesoBalanza& Lectura() {
  static TLecturaPesoBalanza l;
  return l;
}

const QString kSinProducto = QStringLiteral("(NO HAY PRODUCTO SELECCIONADO)");

// Builds a key owned by Padre. The "Hint" property is more than a tooltip text: ButtonClick reads
// the digit to type from it, so the hint of a digit key must stay that digit. NoFocus keeps a
// mouse press on a key from moving the keyboard focus.
QToolButton* Tecla(QWidget* Padre, const QString& Nombre, const QString& Imagen, const QString& Hint, bool Conmuta) {
  auto* b = new QToolButton(Padre);
  b->setObjectName(Nombre);
  b->setToolTip(Hint);
  b->setProperty("Hint", Hint);
  b->setIcon(QIcon(QPixmap(QStringLiteral(":/balanza/") + Imagen)));
  b->setIconSize(QSize(40, 40));
  b->setFixedSize(56, 56);
  b->setCheckable(Conmuta);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// "$ #,##0.00" and "#,##0.##" of the result grid.
QString Precio(double v) { return QStringLiteral("$ ") + QLocale().toString(v, 'f', 2); }
QString Stock(double v) {
  QString t = QLocale().toString(v, 'f', 2);
  const QChar sep = QLocale().decimalPoint().at(0);
  while (t.endsWith(QLatin1Char('0')) && t.contains(sep)) t.chop(1);
  if (t.endsWith(sep)) t.chop(1);
  return t;
}

// A field the dataset lacks reads as 0 here and as an empty text in Texto, so callers do not test
// for a missing column.
double Numero(TDataSet& d, const char* Campo) {
  const auto c = d.FindField(QLatin1String(Campo));
  return c ? c->AsFloat() : 0;
}
QString Texto(TDataSet& d, const char* Campo) {
  const auto c = d.FindField(QLatin1String(Campo));
  return c ? c->AsString() : QString();
}

}  // namespace

// This also reaches counters that are already open, because Timer1Timer looks the function up at
// each reading.
void InstalarLecturaPesoBalanzaUI(TLecturaPesoBalanza L) { Lectura() = std::move(L); }

QString TfrmBalanzaUI::ArchivoPanel() {
  return CarpetaDatos() + NombreArchivoRealm(RealmLogin) + QStringLiteral("_balanza.json");
}

TfrmBalanzaUI::TfrmBalanzaUI(QWidget* parent) : TfrmBase(parent) {
  // Registers the icons under ":/balanza/", so it has to run before Tecla loads them; Qt needs
  // this call when the resource comes from a static library.
  Q_INIT_RESOURCE(balanza);
  setObjectName(QStringLiteral("frmBalanzaUI"));
  setWindowTitle(QStringLiteral("Balanza"));
  setFixedSize(952, 554);

  ReemplazarPeso = 1;
  // The table is borrowed from the main window and may be null, which is why the handlers test it
  // before use.
  Productos = VentanaPrincipalCatalogo()->TablaEnMemoria(QStringLiteral("Productos"));
  if (Productos) {
    // The search filters the main window's own table; its filter is given back at closing.
    m_filtroPrincipal = Productos->Filter();
    m_filtradoPrincipal = Productos->Filtered();
    m_sinMayusculasPrincipal = Productos->FilterCaseInsensitive();
  }

  auto* raiz = new QHBoxLayout(this);
  auto* izquierda = new QVBoxLayout;
  raiz->addLayout(izquierda, 3);
  auto* derecha = new QVBoxLayout;
  raiz->addLayout(derecha, 2);

  lblProducto = new QLabel(kSinProducto, this);
  lblProducto->setObjectName(QStringLiteral("lblProducto"));
  QFont grande = lblProducto->font();
  grande.setPointSize(16);
  grande.setBold(true);
  lblProducto->setFont(grande);
  izquierda->addWidget(lblProducto);

  auto* cifras = new QGridLayout;
  // Adds one figure as a grid column, title in row 0 and value in row 1. The labels already have
  // the window as parent, so the grid itself can join the left column afterwards.
  const auto cifra = [&](const QString& Titulo, QLabel* Valor, int Columna) {
    auto* t = new QLabel(Titulo, this);
    cifras->addWidget(t, 0, Columna);
    Valor->setFont(grande);
    cifras->addWidget(Valor, 1, Columna);
  };
  lblPeso = new TChangeLabel(this);
  lblPeso->setObjectName(QStringLiteral("lblPeso"));
  lblPrecio = new TChangeLabel(this);
  lblPrecio->setObjectName(QStringLiteral("lblPrecio"));
  lblTotal = new QLabel(this);
  lblTotal->setObjectName(QStringLiteral("lblTotal"));
  cifra(QStringLiteral("Peso (kg)"), lblPeso, 0);
  cifra(QStringLiteral("Precio"), lblPrecio, 1);
  cifra(QStringLiteral("Total"), lblTotal, 2);
  izquierda->addLayout(cifras);

  Label1 = new QLabel(QString::fromUtf8("Buscar producto por código, nombre o código de barras:"), this);
  izquierda->addWidget(Label1);
  edtProducto = new QLineEdit(this);
  edtProducto->setObjectName(QStringLiteral("edtProducto"));
  // eventFilter sees the keys of this box and of the grid first; that lets the arrows move through
  // the results while the typing stays in the box.
  edtProducto->installEventFilter(this);
  izquierda->addWidget(edtProducto);

  ProductosGrid = new QTableWidget(0, 4, this);
  ProductosGrid->setObjectName(QStringLiteral("ProductosGrid"));
  ProductosGrid->setHorizontalHeaderLabels(
      {QStringLiteral("Codigo"), QStringLiteral("Producto"), QStringLiteral("Precio Unit."), QStringLiteral("Stock")});
  ProductosGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ProductosGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  ProductosGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  ProductosGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  ProductosGrid->verticalHeader()->hide();
  ProductosGrid->installEventFilter(this);
  ProductosGrid->hide();
  izquierda->addWidget(ProductosGrid, 1);

  PanelPersonalizable1 = new TPanelPersonalizable(this);
  PanelPersonalizable1->setObjectName(QStringLiteral("PanelPersonalizable1"));
  PanelPersonalizable1->UsarImageButton = true;
  izquierda->addWidget(PanelPersonalizable1, 1);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* teclado = new QGridLayout(Panel1);
  for (int i = 0; i < 10; ++i) {
    num[i] = Tecla(Panel1, QStringLiteral("num%1").arg(i), QStringLiteral("BOTON0%1").arg(i), QString::number(i), false);
    // The index is captured by value because the loop variable no longer exists when the key is
    // pressed.
    connect(num[i], &QToolButton::pressed, this, [this, i] { ButtonClick(num[i]); });
  }
  // Lays 1 to 9 out as on a calculator, lowest digits at the bottom: 1 goes to row 2, column 0; 5
  // to row 1, column 1; 9 to row 0, column 2. Row 3 is left for 0, the separator and numX.
  for (int i = 1; i <= 9; ++i) teclado->addWidget(num[i], 2 - (i - 1) / 3, (i - 1) % 3);
  btn1 = Tecla(Panel1, QStringLiteral("btn1"), QStringLiteral("BOTON9"), QStringLiteral("."), false);
  numM = Tecla(Panel1, QStringLiteral("numM"), QStringLiteral("BOTONM"), QStringLiteral("M"), false);
  numX = Tecla(Panel1, QStringLiteral("numX"), QStringLiteral("BOTONX"), QStringLiteral("X"), false);
  teclado->addWidget(num[0], 3, 0);
  teclado->addWidget(btn1, 3, 1);
  teclado->addWidget(numX, 3, 2);
  teclado->addWidget(numM, 0, 3);
  chkImprimirAuto = Tecla(Panel1, QStringLiteral("chkImprimirAuto"), QStringLiteral("BOTON2"),
                          QString::fromUtf8("Impresión Automática"), true);
  // Automatic printing depends on automatic reading, so chkLeerAutoPrecioClick enables this key
  // when reading is switched on.
  chkImprimirAuto->setEnabled(false);
  chkLeerAutoPrecio = Tecla(Panel1, QStringLiteral("chkLeerAutoPrecio"), QStringLiteral("BOTON3"),
                            QString::fromUtf8("Lectura Automática"), true);
  btn2 = Tecla(Panel1, QStringLiteral("btn2"), QStringLiteral("BOTON4"), QStringLiteral("Beep"), true);
  btn2->setChecked(true);  // no behaviour of its own
  teclado->addWidget(chkImprimirAuto, 1, 3);
  teclado->addWidget(chkLeerAutoPrecio, 2, 3);
  teclado->addWidget(btn2, 3, 3);
  connect(btn1, &QToolButton::pressed, this, &TfrmBalanzaUI::btn1MouseDown);
  connect(numM, &QToolButton::pressed, this, &TfrmBalanzaUI::numMMouseDown);
  connect(numX, &QToolButton::pressed, this, &TfrmBalanzaUI::numXMouseDown);
  connect(chkLeerAutoPrecio, &QToolButton::clicked, this, &TfrmBalanzaUI::chkLeerAutoPrecioClick);
  derecha->addWidget(Panel1);

  auto* pestanias = new QTabWidget(this);
  auto* impresion = new QWidget(pestanias);
  auto* li = new QGridLayout(impresion);
  cbImpresoras = new QComboBox(impresion);
  cbImpresoras->setObjectName(QStringLiteral("cbImpresoras"));
  cbFormato = new QComboBox(impresion);
  cbFormato->setObjectName(QStringLiteral("cbFormato"));
  btnImprimirBarCode = new QPushButton(QStringLiteral("Imprimir"), impresion);
  btnImprimirBarCode->setObjectName(QStringLiteral("btnImprimirBarCode"));
  li->addWidget(new QLabel(QStringLiteral("Impresora:"), impresion), 0, 0);
  li->addWidget(cbImpresoras, 0, 1);
  li->addWidget(new QLabel(QStringLiteral("Formato:"), impresion), 1, 0);
  li->addWidget(cbFormato, 1, 1);
  li->addWidget(btnImprimirBarCode, 2, 1);
  pestanias->addTab(impresion, QString::fromUtf8("Impresión de códigos de barras"));
  derecha->addWidget(pestanias);
  lblInfo = new QLabel(this);
  lblInfo->setObjectName(QStringLiteral("lblInfo"));
  lblInfo->setStyleSheet(QStringLiteral("color: grey;"));
  lblInfo->setWordWrap(true);
  derecha->addWidget(lblInfo);
  derecha->addStretch(1);
  btnAceptar = new QPushButton(QStringLiteral("OK"), this);
  btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
  derecha->addWidget(btnAceptar);
  connect(btnImprimirBarCode, &QPushButton::clicked, this, &TfrmBalanzaUI::btnImprimirBarCodeClick);
  connect(btnAceptar, &QPushButton::clicked, this, &TfrmBalanzaUI::btnAceptarClick);
  // ProductosGridDblClick raises the flag while it empties the box, so that clearing does not
  // start a new search.
  connect(edtProducto, &QLineEdit::textChanged, this, [this] {
    if (!m_cambiandoBusqueda) edtProductoChange();
  });
  connect(ProductosGrid, &QTableWidget::cellDoubleClicked, this, [this] { ProductosGridDblClick(); });
  // Keeps the table's current record on the grid's current row, which ProductosGridDblClick relies
  // on. A grid that is being emptied reports row -1, which is ignored.
  connect(ProductosGrid, &QTableWidget::currentCellChanged, this, [this](int Fila) {
    if (Productos && Fila >= 0) Productos->MoverA(Fila);
  });

  // Creation: the figures at 0, the panel with its layout file, the label printers.
  lblPrecio->setText(QStringLiteral("0"));
  lblTotal->setText(QStringLiteral("0"));
  lblPeso->setText(QStringLiteral("0"));
  // Connected after the initial "0" is set, so the starting figures do not run the barcode and
  // printing code.
  connect(lblPeso, &TChangeLabel::OnTextChanged, this, [this] { lblPesoTextChanged(); });

  // The list gets no parent, so the destructor deletes it.
  m_acciones = new TListaAcciones;
  PanelPersonalizable1->ActionList = m_acciones;
  PanelPersonalizable1->OnClickButtonProducto = [this](QWidget* s) { PanelPersonalizable1ClickButtonProducto(s); };
  PanelPersonalizable1->OnClickButtonFamilia = [this](QWidget* s) { PanelPersonalizable1ClickButtonFamilia(s); };
  PanelPersonalizable1->OnClickDataButton = [this](QWidget* s) { PanelPersonalizable1ClickDataButton(s); };
  PanelPersonalizable1->OnEditTabs = [this](QTabBar* s) { PanelPersonalizable1EditTabs(s); };
  PanelPersonalizable1->NombreArchivo = ArchivoPanel();
  // A layout that throws while loading leaves its message in lblInfo and the window still opens.
  // When the file exists but loading returns false, no default tab is assigned.
  try {
    // A counter without a layout of its own starts on one tab named after it.
    if (!PanelPersonalizable1->CargarConfiguracion() && !QFile::exists(ArchivoPanel()))
      PanelPersonalizable1->AsignarPestanias({QStringLiteral("Balanza")});
  } catch (const std::exception& e) {
    lblInfo->setText(QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
  }

  // The computer's queues and the printers registered by their IPP address.
  cbImpresoras->addItems(ImpresorasSistema());

  // The timer runs from creation in either mode; Timer1Timer returns at once while automatic
  // reading is off.
  Timer1 = new QTimer(this);
  Timer1->setInterval(750);
  connect(Timer1, &QTimer::timeout, this, &TfrmBalanzaUI::Timer1Timer);
  Timer1->start();
  AplicarTemaFormulario(this);
}

// Restoring here covers a window destroyed without passing through done; after done, the call
// returns at its first test.
TfrmBalanzaUI::~TfrmBalanzaUI() {
  RestaurarFiltroPrincipal();
  delete m_acciones;
}

// Puts back the filter state the constructor saved. It runs once per window, because a second run
// could overwrite a filter the main window has set since.
void TfrmBalanzaUI::RestaurarFiltroPrincipal() {
  if (m_filtroRestaurado || !Productos) return;
  m_filtroRestaurado = true;
  // The pointer is compared before it is dereferenced: if the main window has gone or now holds
  // another table, Productos may point to memory already freed.
  if (!HayVentanaPrincipalCatalogo() ||
      VentanaPrincipalCatalogo()->TablaEnMemoria(QStringLiteral("Productos")) != Productos)
    return;  // the table went with the main window
  Productos->SetFilterCaseInsensitive(m_sinMayusculasPrincipal);
  Productos->SetFilter(m_filtroPrincipal);
  Productos->SetFiltered(m_filtradoPrincipal);
}

// The timer stops before the dialog closes, so no further reading starts, and the main window has
// its filter back without waiting for the destructor.
void TfrmBalanzaUI::done(int Resultado) {
  Timer1->stop();
  RestaurarFiltroPrincipal();
  TfrmBase::done(Resultado);
}

void TfrmBalanzaUI::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  FormShow();
}

// Runs at each show. The formats are listed again and the choice returns to the first one, while a
// printer already chosen is kept.
void TfrmBalanzaUI::FormShow() {
  cbFormato->clear();
  cbFormato->addItems(FormatosEtiquetaPeso(CarpetaDatos()));
  if (cbImpresoras->count() > 0 && cbImpresoras->currentIndex() < 0) cbImpresoras->setCurrentIndex(0);
  if (cbFormato->count() > 0) cbFormato->setCurrentIndex(0);
}

// --- Keypad --------------------------------------------------------------------------------------

void TfrmBalanzaUI::ButtonClick(QToolButton* Boton) {
  try {
    const QString digito = Boton->property("Hint").toString();
    // A weight that reads as zero gives way to the first digit: "0" and then 5 shows "5". With
    // ReemplazarPeso at 0 the zeros stay and the digit is appended.
    if (ReemplazarPeso != 0 && TextoAFloatDef(lblPeso->text(), 0) == 0) lblPeso->setText(QString());
    lblPeso->setText(lblPeso->text() + digito);
    // The digit itself becomes the flag, so after a 0 the next digit is appended. With a decimal
    // point, "0.0" followed by 5 thus becomes "0.05"; with the flag set, "0.0" would be cleared
    // because it reads as zero.
    ReemplazarPeso = digito.toInt();
    RecalcularTotal();
  } catch (const std::exception&) {
    // A key never stops the counter: the weight stays as far as it got.
  }
}

// Adds the locale's decimal separator at most once, and an empty weight becomes "0" plus the
// separator. The flag goes to 0 because that text still reads as zero, and the next digit has to
// follow it instead of replacing it.
void TfrmBalanzaUI::btn1MouseDown() {
  const QString sep = QLocale().decimalPoint();
  if (lblPeso->text().isEmpty()) lblPeso->setText(QStringLiteral("0") + sep);
  else if (!lblPeso->text().contains(sep)) lblPeso->setText(lblPeso->text() + sep);
  ReemplazarPeso = 0;
}

// Starts the weight over. The flag lets the next digit replace the "0", and the recalculation
// brings the total down with it.
void TfrmBalanzaUI::numMMouseDown() {
  lblPeso->setText(QStringLiteral("0"));
  RecalcularTotal();
  ReemplazarPeso = 1;
}

void TfrmBalanzaUI::numXMouseDown() {
  // chopped must not be asked for more characters than the text has, so an empty weight removes
  // none.
  lblPeso->setText(lblPeso->text().chopped(lblPeso->text().isEmpty() ? 0 : 1));
  RecalcularTotal();
  // What is left gives way to the next digit only if it reads as zero; otherwise typing goes on,
  // as in "12", then "1", then "15" after a 5.
  ReemplazarPeso = 1;
}

// While the scale supplies the weight, the on-screen digits, numM and numX are disabled.
// chkImprimirAuto keeps its checked state when disabled, so lblPesoTextChanged tests isEnabled as
// well as isChecked.
void TfrmBalanzaUI::chkLeerAutoPrecioClick() {
  const bool leer = chkLeerAutoPrecio->isChecked();
  for (QToolButton* b : num) b->setEnabled(!leer);
  numM->setEnabled(!leer);
  numX->setEnabled(!leer);
  chkImprimirAuto->setEnabled(leer);
}

void TfrmBalanzaUI::keyPressEvent(QKeyEvent* Evento) {
  // Keys the search box leaves unhandled can still arrive here; they go to the base class so that
  // a search does not change the weight.
  if (edtProducto->hasFocus()) {
    TfrmBase::keyPressEvent(Evento);
    return;
  }
  const int k = Evento->key();
  if (k >= Qt::Key_0 && k <= Qt::Key_9) {
    // Qt's digit codes are consecutive, so Key_7 minus Key_0 gives 7, the index in num. The
    // keyboard follows the same path as the on-screen key.
    ButtonClick(num[k - Qt::Key_0]);
  } else if (k == Qt::Key_Backspace) {
    numXMouseDown();
  } else if (k == Qt::Key_Comma || k == Qt::Key_Period || k == Qt::Key_Delete) {
    btn1MouseDown();
  } else if (k == Qt::Key_F10) {
    btnImprimirBarCodeClick();
  } else {
    TfrmBase::keyPressEvent(Evento);
    return;
  }
  Evento->accept();
}

// --- Reading ---------------------------------------------------------------------------------------

void TfrmBalanzaUI::Timer1Timer() {
  if (!chkLeerAutoPrecio->isEnabled() || !chkLeerAutoPrecio->isChecked()) return;
  // The reading runs on this thread; the notice is painted without serving other events, so
  // the timer cannot come back in while it reads.
  const auto aviso = [this](const QString& t) {
    lblInfo->setText(t);
    lblInfo->repaint();
  };
  // With no function installed the reading counts as -1, the mark for no valid weight.
  double peso = Lectura() ? Lectura()(aviso) : -1;
  if (peso > LimiteDePesoBalanza) peso = 0;
  // A negative weight other than -1 is taken as 0, so -0.02 shows 0. The exact value -1 is kept,
  // and the return below then leaves the displayed weight as it was.
  if (peso < 0 && peso != -1) peso = 0;
  PesoLeido = peso;
  if (peso < 0) return;
  const QString texto = QLocale().toString(peso, 'g', 15);
  // Comparing the texts keeps a steady weight from repeating the work at each tick: 1.25 read
  // twice in a row updates the total once.
  if (texto != lblPeso->text()) {
    lblPeso->setText(texto);
    RecalcularTotal();
  }
}

void TfrmBalanzaUI::RecalcularTotal() {
  PesoLeido = TextoAFloatDef(lblPeso->text(), 0);
  lblTotal->setText(FormatearImporte(PesoLeido * PrecioProducto));
  lblPesoTextChanged();
}

TEtiquetaPeso TfrmBalanzaUI::Etiqueta() const {
  TEtiquetaPeso e;
  // The field helpers take a non-const dataset, hence the cast in this const method; the row is
  // read and not modified.
  auto& fila = const_cast<TMemTable&>(sqlqyProductos);
  e.HayProducto = fila.Active() && !fila.IsEmpty();
  if (e.HayProducto) {
    e.CodProducto = Texto(fila, "sCodProducto");
    e.Nombre = Texto(fila, "sNombre");
    e.PrecioFila = Numero(fila, "rPrecioU");
  }
  // The price held by the window travels beside the price read from the row. Without an active row
  // the product fields keep their defaults, but price, weight and format are still filled in.
  e.PrecioProducto = PrecioProducto;
  e.TextoPeso = lblPeso->text();
  e.Formato = cbFormato->currentText();
  return e;
}

// Runs from the weight label's change signal and from RecalcularTotal, so one key press may reach
// it more than once. Errors end in lblInfo, because an exception must not escape into Qt's event
// handling.
void TfrmBalanzaUI::lblPesoTextChanged() {
  QString codigo;
  try {
    codigo = GenerarCodigoBarras(Etiqueta(), UltimaEtiqueta);
  } catch (const std::exception& e) {
    lblInfo->setText(QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    return;
  }
  if (codigo.isEmpty()) return;
  lblInfo->setText(QStringLiteral("Codigo: ") + codigo);
  // A non-empty UltimaEtiqueta holds back a further automatic label, which keeps repeated calls
  // from printing again.
  if (!chkImprimirAuto->isEnabled() || !chkImprimirAuto->isChecked() || !UltimaEtiqueta.isEmpty()) return;
  // The automatic label goes to the printer the operator sees chosen, never to another one.
  if (cbImpresoras->currentIndex() < 0) {
    lblInfo->setText(QStringLiteral("Seleccione una impresora de la lista"));
    return;
  }
  // A failed print returns before the code is recorded here, and whatever message the print
  // callback wrote stays in lblInfo.
  if (!ImprimirEtiqueta(cbImpresoras->currentText())) return;
  UltimaEtiqueta = codigo;
  lblInfo->setText(QString::fromUtf8("Etiqueta enviada a impresión: ") + codigo);
}

bool TfrmBalanzaUI::ImprimirEtiqueta(const QString& Impresora) {
  // The :: is needed because this member hides the free function of the same name. Etiqueta() is
  // built at this moment, so the label carries the weight and format now on screen.
  return ::ImprimirEtiqueta(Etiqueta(), CarpetaDatos(), Impresora, UltimaEtiqueta,
                            [this](const QString& t) { lblInfo->setText(t); });
}

void TfrmBalanzaUI::btnImprimirBarCodeClick() {
  // Written as a negated comparison so that a weight that is not a number is refused along with
  // zero and negative ones.
  if (!(TextoAFloatDef(lblPeso->text(), 0) > 0)) {
    MensajeModal(QStringLiteral("Mostrova"), QStringLiteral("Peso del producto mayor a cero."), TTipoMensaje::Informacion);
    return;
  }
  if (cbImpresoras->currentIndex() < 0) {
    MensajeModal(QStringLiteral("Mostrova"), QStringLiteral("Seleccione una impresora de la lista"),
                 TTipoMensaje::Informacion);
    return;
  }
  if (!sqlqyProductos.Active() || sqlqyProductos.IsEmpty()) return;
  const QString pregunta = QString::fromUtf8("¿Desea imprimir %1 etiqueta(s)? ").arg(sqlqyProductos.RecordCount());
  if (MensajeModal(QString::fromUtf8("Confirmación"), pregunta, TTipoMensaje::Confirmacion, TJuegoBotones::SiNo) !=
      TBoton::Si)
    return;
  // Etiqueta reads the dataset's current row, so the cursor is placed on the first one before
  // printing.
  sqlqyProductos.First();
  ImprimirEtiqueta(cbImpresoras->currentText());
}

void TfrmBalanzaUI::btnAceptarClick() { accept(); }

// Taking the focus out of the search box also makes the digit keys count as weight again, since
// keyPressEvent leaves them alone while edtProducto has the focus.
void TfrmBalanzaUI::EnfocarImprimir() {
  if (btnImprimirBarCode->isVisible() && btnImprimirBarCode->isEnabled()) btnImprimirBarCode->setFocus();
}

// --- Products --------------------------------------------------------------------------------------

void TfrmBalanzaUI::CargarProducto(const QString& Id) {
  QString id = Id;
  // Quotes are doubled because the id is placed inside a quoted SQL literal: A'1 is sent as A''1.
  id.replace(QLatin1Char('\''), QStringLiteral("''"));
  // A failed query closes the dataset, so the previous product's row is not taken for the new one;
  // callers test Active before reading.
  if (!CargarQueryDesdeFS(QStringLiteral("Select * From Productos where id='") + id + QLatin1Char('\''), sqlqyProductos))
    sqlqyProductos.Close();
}

void TfrmBalanzaUI::PanelPersonalizable1ClickButtonProducto(QWidget* Sender) {
  auto* boton = qobject_cast<QAbstractButton*>(Sender);
  // The panel's back button arrives through the same callback but stands for no product.
  if (!boton || boton->text() == QStringLiteral("<- Atr\u00e1s")) return;
  lblProducto->setText(boton->text());
  // The panel button carries the product id in its hint, not in its caption. Once the row is
  // loaded, the stored name replaces the caption shown above.
  IdProducto = HintBoton(boton);
  CargarProducto(IdProducto);
  if (sqlqyProductos.Active() && !sqlqyProductos.IsEmpty()) {
    PrecioProducto = Numero(sqlqyProductos, "rPrecioU");
    lblProducto->setText(Texto(sqlqyProductos, "sNombre"));
    lblPrecio->setText(FormatearImporte(PrecioProducto));
    RecalcularTotal();
  }
  EnfocarImprimir();
}

void TfrmBalanzaUI::PanelPersonalizable1ClickButtonFamilia(QWidget* Sender) {
  auto* boton = qobject_cast<QAbstractButton*>(Sender);
  if (!boton) return;
  // The button's hint identifies the family; the main window's catalogue supplies the items, and
  // the panel shows them in place of its current ones.
  PanelPersonalizable1->ListaItems = VentanaPrincipalCatalogo()->FiltrarProductosPorFamilia(HintBoton(boton));
  EnfocarImprimir();
}

void TfrmBalanzaUI::PanelPersonalizable1ClickDataButton(QWidget* Sender) {
  auto* boton = qobject_cast<TBotonPanel*>(Sender);
  if (boton) EditarBotonPanel(*PanelPersonalizable1, boton, this);
  EnfocarImprimir();
}

void TfrmBalanzaUI::PanelPersonalizable1EditTabs(QTabBar* Sender) {
  EditarPestaniasPanel(*PanelPersonalizable1, Sender, this);
}

void TfrmBalanzaUI::edtProductoChange() {
  const QString texto = edtProducto->text();
  ProductosGrid->setVisible(!texto.isEmpty());
  // The old rows go first. The grid then reports row -1, which the selection handler ignores, so
  // Productos is not moved while its filter changes.
  ProductosGrid->setRowCount(0);
  if (!Productos) return;
  Productos->SetFilterCaseInsensitive(true);
  Productos->SetFilter(ArmarFiltroBusquedaProductos(texto));
  Productos->SetFiltered(true);
  ProductosGrid->setRowCount(Productos->RecordCount());
  int fila = 0;
  // Rows are filled in the order of the filtered records, so grid row n matches record n, as the
  // MoverA call in the constructor expects.
  for (Productos->First(); !Productos->Eof(); Productos->Next(), ++fila) {
    const QStringList celdas = {Texto(*Productos, "sCodProducto"), Texto(*Productos, "sNombre"),
                                Precio(Numero(*Productos, "rPrecioU")), Stock(Numero(*Productos, "rStock"))};
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(celdas[c]);
      if (c >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      ProductosGrid->setItem(fila, c, item);
    }
  }
  // The loop leaves the table at its end, so it goes back to the first record to agree with the
  // selected row; Enter in the search box then takes the first match.
  if (!Productos->IsEmpty()) {
    Productos->First();
    ProductosGrid->setCurrentCell(0, 0);
  }
}

// Takes the record on which the table stands, whether it comes from a double click or from Enter
// in the grid or the box. With no match the earlier product stays chosen, but the search is still
// cleared and the total recalculated.
void TfrmBalanzaUI::ProductosGridDblClick() {
  if (Productos && !Productos->IsEmpty() && Productos->RecNo() >= 0) {
    IdProducto = Texto(*Productos, "id");
    CargarProducto(IdProducto);
    if (sqlqyProductos.Active() && !sqlqyProductos.IsEmpty()) {
      PrecioProducto = Numero(sqlqyProductos, "rPrecioU");
      lblProducto->setText(Texto(sqlqyProductos, "sNombre"));
      lblPrecio->setText(QString::number(PrecioProducto));
    }
  }
  // Without the flag, clearing the box would run edtProductoChange, which would search again with
  // an empty text and move the table.
  m_cambiandoBusqueda = true;
  edtProducto->clear();
  m_cambiandoBusqueda = false;
  ProductosGrid->hide();
  EnfocarImprimir();
  RecalcularTotal();
}

bool TfrmBalanzaUI::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Evento->type() != QEvent::KeyPress) return TfrmBase::eventFilter(Objeto, Evento);
  auto* k = static_cast<QKeyEvent*>(Evento);
  const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
  if (Objeto == ProductosGrid && enter) {
    ProductosGridDblClick();
    return true;
  }
  if (Objeto != edtProducto) return TfrmBase::eventFilter(Objeto, Evento);
  if (enter) {
    ProductosGridDblClick();
    return true;
  }
  // Escape hides the results and selects the typed text, so that the next search overwrites it;
  // the focus then passes to the print button if that is available.
  if (k->key() == Qt::Key_Escape) {
    ProductosGrid->hide();
    edtProducto->selectAll();
    if (edtProducto->isEnabled()) edtProducto->setFocus();
    EnfocarImprimir();
    return true;
  }
  // The arrows act on the grid while the focus stays where it is. The moves stop at the first and
  // last rows, and each change of cell also moves Productos through the selection handler.
  if (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) {
    ProductosGrid->show();
    const int fila = ProductosGrid->currentRow();
    if (k->key() == Qt::Key_Down && fila + 1 < ProductosGrid->rowCount()) ProductosGrid->setCurrentCell(fila + 1, 0);
    if (k->key() == Qt::Key_Up && fila > 0) ProductosGrid->setCurrentCell(fila - 1, 0);
    return true;
  }
  return TfrmBase::eventFilter(Objeto, Evento);
}

void InstalarBalanzaUI() {
  // The window is registered by name, so code that opens it through the factory needs no reference
  // to this class.
  InstalarFabricaVentana(QStringLiteral("TfrmBalanzaUI"), [](QWidget* Padre) { return new TfrmBalanzaUI(Padre); });
}
