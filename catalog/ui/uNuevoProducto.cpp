/*
 * Runs the product editor as a modal window over a dataset row. EditarProducto and NuevoProducto
 * lift the dataset's filter, build the window and call PrepararEdicion or PrepararNuevo, which
 * fill m_producto and copy it into the controls. The first show runs FormShow, which loads the
 * lists and applies the visibility rules. Accepting reads the controls back into m_producto and
 * closes through done; the entry routine then writes that product into the row and stores it.
 * Modificado drives the question about unsaved changes, and m_preciosEnlazados keeps cost, margin
 * and price from updating each other in circles.
 */
#include "catalog/ui/uNuevoProducto.h"

#include "catalog/ui/ucomposicionproducto.h"
#include "catalog/ui/umodalcatalogo.h"
#include "catalog/utiendanube.h"
#include "catalog/uventanaprincipalcatalogo.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_sistema.h"
#include "dialogs/ucontrolesdialogo.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/SmallControls.h"
#include "kit/ThemeButton.h"
#include "kit/ucolorpicker.h"
#include "kit/uinfousuarios.h"
#include "kit/umessagedlg.h"
#include "kit/uonboarding.h"
#include "platform/excepcion.h"
#include "settings/udatosempresa.h"
#include "settings/upermisos.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The object name is working data, not decoration: FormShow, cbTipoSelect and actOKExecute look
// controls up by name with findChild. A renamed control is simply not found there, without an
// error, and so is no longer hidden, disabled or focused.
template <class T>
T* Nombrado(T* w, const QString& Nombre) {
  w->setObjectName(Nombre);
  return w;
}

template <class T>
T* ConTitulo(T* e, const QString& Titulo) {
  if (e->Titulo) e->Titulo->setText(Titulo);
  e->setMinimumHeight(50);
  return e;
}

// Qt returns the plain application name when no display name was set, so the literal serves only
// when that is empty too.
QString TituloAplicacion() {
  const QString t = QGuiApplication::applicationDisplayName();
  return t.isEmpty() ? QStringLiteral("Mostrova") : t;
}

QString TextoDe(const TMostrovaLiteMaterialEdit* e) { return e->Edit->text(); }
void PonerTexto(TMostrovaLiteMaterialEdit* e, const QString& t) { e->Edit->setText(t); }

// An empty edit is a value not given: the saving checks fill it.
std::optional<double> RealDe(const TMostrovaLiteMaterialFloatSpinEdit* e) {
  // Only spaces count as empty. A typed "0" comes back as 0.0, a given value, while a blank edit
  // gives nullopt; callers that need a number choose their own default with value_or.
  if (e->Edit->text().trimmed().isEmpty()) return std::nullopt;
  return e->Edit->ObtenerValor();
}
// The reverse of RealDe: nullopt empties the edit, so a value not given survives a load and a read
// unchanged. Writing here raises textChanged like typing does, which is why callers turn the price
// link off first.
void PonerReal(TMostrovaLiteMaterialFloatSpinEdit* e, const std::optional<double>& v) {
  if (v) e->Edit->AsignarValor(*v);
  else e->Edit->clear();
}
std::optional<qint64> EnteroDe(const TMostrovaLiteMaterialSpinEdit* e) {
  if (e->Edit->text().trimmed().isEmpty()) return std::nullopt;
  return e->Edit->ObtenerValor();
}
void PonerEntero(TMostrovaLiteMaterialSpinEdit* e, const std::optional<qint64>& v) {
  // The edit takes 32 bits while the product holds 64, so the value is clamped instead of wrapping
  // round: 3000000000 shows as 2147483647. What is shown is also what EnteroDe reads back later.
  if (v) e->Edit->AsignarValor(qint32(qBound(qint64(INT32_MIN), *v, qint64(INT32_MAX))));
  else e->Edit->clear();
}

QLabel* Titulo(QWidget* Padre, const char* Nombre, const QString& Texto) {
  auto* l = Nombrado(new QLabel(Texto, Padre), QLatin1String(Nombre));
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

void Informar(const QString& Titulo, const QString& Texto, TTipoMensaje Tipo = TTipoMensaje::Informacion) {
  MensajeModal(Titulo, Texto, Tipo, TJuegoBotones::Ok);
}

}  // namespace

TfrmNuevoProducto::TfrmNuevoProducto(QWidget* parent) : TfrmBase(parent) {
  // Settings are taken once, when the window is built. The decimals of the edits, the checks in
  // actOKExecute and the EscribirProducto calls of the entry routines use this same copy, so a
  // product is written under the settings it was edited with.
  Ajustes = AjustesProductoActuales();
  setObjectName(QStringLiteral("frmNuevoProducto"));
  setWindowTitle(QStringLiteral("Productos"));
  resize(1000, 700);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->setSpacing(0);

  Header = Nombrado(new TMostrovaLiteFormHeader(this), QStringLiteral("Header"));
  Header->AsignarTexto(QStringLiteral("PRODUCTOS"));
  QBoxLayout* fila = FilaEncabezado(Header);
  auto boton = [&](const char* Nombre, const QString& Pista) {
    auto* b = Nombrado(new TThemeButton(Header), QLatin1String(Nombre));
    b->setFixedSize(40, 40);
    b->setToolTip(Pista);
    fila->addWidget(b);
    return b;
  };
  btnHelp = boton("btnHelp", QStringLiteral("Ayuda"));
  btnHelp->setText(QStringLiteral("?"));
  btnHelp->AsignarFondoSVG(ObtenerTema().SVGFondoPrimario());
  btnColor = boton("btnColor", QStringLiteral("Color"));
  btnPopup = boton("btnPopup", QStringLiteral("Información"));
  btnPopup->setText(QStringLiteral("i"));
  btnPopup->AsignarFondoSVG(ObtenerTema().SVGFondoPrimario());
  // Creation and modification details exist only for a stored product; PrepararEdicion shows the
  // button again.
  btnPopup->setVisible(false);
  swFavorito = Nombrado(new TInterruptorFavorito(Header), QStringLiteral("swFavorito"));
  fila->addWidget(swFavorito);
  raiz->addWidget(Header);

  pgProducto = Nombrado(new QTabWidget(this), QStringLiteral("pgProducto"));
  tsProducto = Nombrado(new QWidget, QStringLiteral("tsProducto"));
  pgProducto->addTab(tsProducto, QStringLiteral("Producto"));
  auto* g = new QGridLayout(tsProducto);
  g->setContentsMargins(8, 8, 8, 8);
  g->setHorizontalSpacing(8);
  // Parent of the controls the helpers below create. Being descendants of this page is what lets
  // the findChildren calls further down connect them to CambioHecho.
  QWidget* p = tsProducto;
  auto edit = [&](const QString& Nombre, const QString& T) {
    return ConTitulo(Nombrado(new TMostrovaLiteMaterialEdit(p), Nombre), T);
  };
  auto real = [&](const QString& Nombre, const QString& T, int Decimales) {
    auto* e = ConTitulo(Nombrado(new TMostrovaLiteMaterialFloatSpinEdit(p), Nombre), T);
    e->Edit->Decimales = Decimales;
    return e;
  };
  auto entero = [&](const QString& Nombre, const QString& T) {
    return ConTitulo(Nombrado(new TMostrovaLiteMaterialSpinEdit(p), Nombre), T);
  };
  auto casilla = [&](const char* Nombre, const QString& T) {
    return Nombrado(new TCheckBoxTema(T, p), QLatin1String(Nombre));
  };
  // Takes the combo as auto because plain QComboBox and TMostrovaLiteComboBox both pass through,
  // and hands it back with its own type so that it can be assigned to its member.
  auto combo = [&](auto* c, const char* Nombre) {
    c->setObjectName(QLatin1String(Nombre));
    c->setMinimumHeight(30);
    return c;
  };
  auto conEtiqueta = [&](QLabel* l, QWidget* c) {
    auto* caja = new QVBoxLayout;
    caja->setSpacing(2);
    caja->addWidget(l);
    caja->addWidget(c);
    return caja;
  };
  const int dec = Ajustes.Decimales;

  // Identity.
  lblTipo = Titulo(p, "lblTipo", QStringLiteral("Tipo"));
  cbTipo = combo(new QComboBox(p), "cbTipo");
  cbTipo->addItems(NombresTiposProducto());
  edtNombre = edit(QStringLiteral("edtNombre"), QStringLiteral("Descripción"));
  edtPromocion = edit(QStringLiteral("edtPromocion"), QStringLiteral("Texto Promoción"));
  edtCodigo = edit(QStringLiteral("edtCodigo"), QStringLiteral("Código/PLU"));
  edtCodigoProveedor = edit(QStringLiteral("edtCodigoProveedor"), QStringLiteral("Código Proveedor"));
  // The first barcode has no number in its name and the others count from 2: i = 0 gives
  // edtCodigoDeBarras, i = 1 gives edtCodigoDeBarras2, i = 4 gives edtCodigoDeBarras5.
  for (int i = 0; i < 5; ++i)
    edtEAN[size_t(i)] =
        edit(i == 0 ? QStringLiteral("edtCodigoDeBarras") : QStringLiteral("edtCodigoDeBarras%1").arg(i + 1),
             i == 0 ? QStringLiteral("Código de Barras") : QStringLiteral("Código de Barras %1").arg(i + 1));
  lblFamilias = Titulo(p, "lblFamilias", QStringLiteral("Familia"));
  cbFamilias = combo(new TMostrovaLiteComboBox(p), "cbFamilias");
  lblProveedores = Titulo(p, "lblProveedores", QStringLiteral("Proveedor"));
  cbProveedores = combo(new TMostrovaLiteComboBox(p), "cbProveedores");
  edtTextoPanel = edit(QStringLiteral("edtTextoPanel"), QStringLiteral("Texto Panel"));
  edtAgruparPor = edit(QStringLiteral("edtAgruparPor"), QStringLiteral("Agrupar Por"));

  // Cost and prices; the nine prices scroll in a box of their own.
  edtCosto = real(QStringLiteral("edtCosto"), QStringLiteral("Costo"), dec);
  edtMargenDeGanancia = real(QStringLiteral("edtMargenDeGanancia"), QStringLiteral("Margen de Ganancia %"), 2);
  // A first price below the cost gives a negative margin, for example cost 100 and price 80, and
  // edtPrecioChange has to be able to show it.
  edtMargenDeGanancia->Edit->Minimo = -1e9;
  sbPrecios = Nombrado(new QScrollArea(p), QStringLiteral("sbPrecios"));
  sbPrecios->setWidgetResizable(true);
  sbPrecios->setFrameShape(QFrame::NoFrame);
  auto* cajaPrecios = new QWidget;
  auto* capaPrecios = new QHBoxLayout(cajaPrecios);
  capaPrecios->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 9; ++i) {
    auto* e = new TMostrovaLiteMaterialFloatSpinEdit(cajaPrecios);
    e->setObjectName(i == 0 ? QStringLiteral("edtPrecio") : QStringLiteral("edtPrecio%1").arg(i + 1));
    ConTitulo(e, i == 0 ? QStringLiteral("Precio") : QStringLiteral("Precio %1").arg(i + 1));
    e->Edit->Decimales = dec;
    // Nine prices of at least 110 pixels need 990 plus spacing, while the box gets two of the
    // grid's four columns in a window 1000 wide. The fixed minimum makes the row scroll sideways
    // instead of squeezing the edits.
    e->setMinimumWidth(110);
    edtPrecios[size_t(i)] = e;
    capaPrecios->addWidget(e);
  }
  // The box takes ownership of the container here; until this call it has no parent. From now on
  // the nine prices are descendants of the product page too, which the change tracking below
  // relies on.
  sbPrecios->setWidget(cajaPrecios);
  sbPrecios->setMinimumHeight(70);
  edtTopeDeDescuento = real(QStringLiteral("edtTopeDeDescuento"), QStringLiteral("Tope de Descuento %"), 2);
  edtTopeDeDescuento->Edit->Minimo = 0;
  edtTopeDeDescuento->Edit->Maximo = 100;
  edtTopeDeDescuento->Edit->AsignarValor(100);

  // Taxes.
  lblCondicionDeIVA = Titulo(p, "lblCondicionDeIVA", QStringLiteral("Condición de IVA %"));
  cbCondicionDeIVA = combo(new TMostrovaLiteComboBox(p), "cbCondicionDeIVA");
  edtImpuestoInterno = real(QStringLiteral("edtImpuestoInterno"), QStringLiteral("Impuesto Interno $"), dec);
  edtPorcDGR = real(QStringLiteral("edtPorcDGR"), QStringLiteral("Impuesto IIBB %"), 4);
  chkIVAExento = casilla("chkIVAExento", QStringLiteral("IVA Exento"));
  chkRG532923 = casilla("chkRG532923", QStringLiteral("RG 5329/23"));

  // Stock, sale options and labels.
  edtStockMinimo = entero(QStringLiteral("edtStockMinimo"), QStringLiteral("Stock Minimo"));
  edtDiasStock = entero(QStringLiteral("edtDiasStock"), QStringLiteral("Dias Stock"));
  edtDiasStock->Edit->AsignarValor(1);
  edtPuntosFidelizacion = entero(QStringLiteral("edtPuntosFidelizacion"), QStringLiteral("Puntos Fidelización"));
  edtUnidadesPorBulto = real(QStringLiteral("edtUnidadesPorBulto"), QStringLiteral("Unidades por bulto"), 2);
  // The expiry days are kept as typed so that the checks see a value out of range.
  edtDiasVencimiento = entero(QStringLiteral("edtDiasVencimiento"), QStringLiteral("Dias Vencimiento"));
  edtConsumoPreferente = entero(QStringLiteral("edtConsumoPreferente"), QStringLiteral("Consumo Preferente"));
  for (auto* e : {edtDiasVencimiento, edtConsumoPreferente}) e->Edit->Minimo = -999999;
  chkActivo = casilla("chkActivo", QStringLiteral("Activo"));
  chkActivo->setChecked(true);
  chkFraccionado = casilla("chkFraccionado", QStringLiteral("Es Fraccionado"));
  chkFraccionado->setToolTip(QStringLiteral("Es Fraccionable o Pesable"));
  chkFraccionado->setChecked(true);
  chkMostrarEnKiosco = casilla("chkMostrarEnKiosco", QStringLiteral("Mostrar en Kiosco"));
  chkImprimirFechaDeEnvasado = casilla("chkImprimirFechaDeEnvasado", QStringLiteral("Imprimir Fecha de Envasado"));
  chkPublicarWeb = casilla("chkPublicarWeb", QStringLiteral("Publicar en web"));
  chkPublicarWeb->setChecked(true);
  chkOferta = casilla("chkOferta", QStringLiteral("Oferta"));
  chkCantidadOpcionales = casilla("chkCantidadOpcionales", QString());
  chkCantidadMinimaOpcionales = casilla("chkCantidadMinimaOpcionales", QString());
  chkCantidadMaximaOpcionales = casilla("chkCantidadMaximaOpcionales", QString());
  edtCantidadOpcionales = entero(QStringLiteral("edtCantidadOpcionales"), QStringLiteral("Cant. Opcionales"));
  edtCantidadMinimaOpcionales =
      entero(QStringLiteral("edtCantidadMinimaOpcionales"), QStringLiteral("Cant. Minima Opc."));
  edtCantidadMaximaOpcionales =
      entero(QStringLiteral("edtCantidadMaximaOpcionales"), QStringLiteral("Cant. Maxima Opc."));
  lblNumeroDeImpresora = Titulo(p, "lblNumeroDeImpresora", QStringLiteral("N° de Impresora:"));
  cbNumeroDeImpresora = combo(new QComboBox(p), "cbNumeroDeImpresora");
  lblNumeroDeImpresora2 = Titulo(p, "lblNumeroDeImpresora2", QStringLiteral("N° de Impresora 2:"));
  cbNumeroDeImpresora2 = combo(new QComboBox(p), "cbNumeroDeImpresora2");
  // Items run from 0 to 9 in order, so the index of an entry is the printer number itself.
  // MostrarProducto and LeerControles use the index as the number; inserting or reordering entries
  // would change what is stored.
  for (QComboBox* c : {cbNumeroDeImpresora, cbNumeroDeImpresora2}) {
    for (int i = 0; i <= 9; ++i) c->addItem(QString::number(i));
    c->setCurrentIndex(0);
  }
  lblUnidadUMX = Titulo(p, "lblUnidadUMX", QStringLiteral("Unidad:"));
  cbUnidadUMX = combo(new QComboBox(p), "cbUnidadUMX");
  QStringList unidades;
  CargarUnidadesDeMedida(unidades);
  cbUnidadUMX->addItems(unidades);
  // With no units to offer the combo stays without a selection, and LeerControles then reads an
  // empty unit text.
  cbUnidadUMX->setCurrentIndex(unidades.isEmpty() ? -1 : 0);
  edtCantidadUMX = entero(QStringLiteral("edtCantidadUMX"), QStringLiteral("Cantidad"));

  // Puts an optional quantity's box beside its edit. These boxes carry no text of their own; the
  // title of the edit names the pair.
  auto opcional = [&](TCheckBoxTema* c, QWidget* e) {
    auto* caja = new QHBoxLayout;
    caja->addWidget(c);
    caja->addWidget(e, 1);
    return caja;
  };
  // Row counter of the four-column grid. It goes from 0 to 9, and the row after the last one, 10,
  // takes the spare height so that the fields stay together at the top.
  int f = 0;
  g->addLayout(conEtiqueta(lblTipo, cbTipo), f, 0);
  g->addWidget(edtCodigo, f, 1);
  g->addWidget(edtNombre, f, 2, 1, 2);
  ++f;
  g->addLayout(conEtiqueta(lblFamilias, cbFamilias), f, 0);
  g->addLayout(conEtiqueta(lblProveedores, cbProveedores), f, 1);
  g->addWidget(edtCodigoProveedor, f, 2);
  g->addWidget(edtPromocion, f, 3);
  ++f;
  for (int i = 0; i < 4; ++i) g->addWidget(edtEAN[size_t(i)], f, i);
  ++f;
  g->addWidget(edtEAN[4], f, 0);
  g->addWidget(edtTextoPanel, f, 1);
  g->addWidget(edtAgruparPor, f, 2);
  g->addWidget(edtTopeDeDescuento, f, 3);
  ++f;
  g->addWidget(edtCosto, f, 0);
  g->addWidget(edtMargenDeGanancia, f, 1);
  g->addWidget(sbPrecios, f, 2, 1, 2);
  ++f;
  g->addLayout(conEtiqueta(lblCondicionDeIVA, cbCondicionDeIVA), f, 0);
  g->addWidget(edtImpuestoInterno, f, 1);
  g->addWidget(edtPorcDGR, f, 2);
  auto* impuestos = new QHBoxLayout;
  impuestos->addWidget(chkIVAExento);
  impuestos->addWidget(chkRG532923);
  g->addLayout(impuestos, f, 3);
  ++f;
  g->addWidget(edtStockMinimo, f, 0);
  g->addWidget(edtDiasStock, f, 1);
  g->addWidget(edtPuntosFidelizacion, f, 2);
  g->addWidget(edtUnidadesPorBulto, f, 3);
  ++f;
  g->addLayout(opcional(chkCantidadOpcionales, edtCantidadOpcionales), f, 0);
  g->addLayout(opcional(chkCantidadMinimaOpcionales, edtCantidadMinimaOpcionales), f, 1);
  g->addLayout(opcional(chkCantidadMaximaOpcionales, edtCantidadMaximaOpcionales), f, 2);
  g->addWidget(edtDiasVencimiento, f, 3);
  ++f;
  g->addWidget(edtConsumoPreferente, f, 0);
  g->addLayout(conEtiqueta(lblNumeroDeImpresora, cbNumeroDeImpresora), f, 1);
  g->addLayout(conEtiqueta(lblNumeroDeImpresora2, cbNumeroDeImpresora2), f, 2);
  auto* umx = new QHBoxLayout;
  umx->addLayout(conEtiqueta(lblUnidadUMX, cbUnidadUMX), 1);
  umx->addWidget(edtCantidadUMX);
  g->addLayout(umx, f, 3);
  ++f;
  auto* casillas = new QHBoxLayout;
  for (QWidget* c : std::initializer_list<QWidget*>{chkActivo, chkFraccionado, chkMostrarEnKiosco,
                                                    chkImprimirFechaDeEnvasado, chkPublicarWeb, chkOferta})
    casillas->addWidget(c);
  casillas->addStretch(1);
  g->addLayout(casillas, f, 0, 1, 4);
  g->setRowStretch(f + 1, 1);

  // The composition of an existing product, one tab per kind.
  auto pagina = [&](const char* Nombre, const QString& T, const QString& Tipo, TComposicionProducto*& Composicion) {
    auto* w = Nombrado(new QWidget, QLatin1String(Nombre));
    auto* capa = new QVBoxLayout(w);
    Composicion = new TComposicionProducto(Tipo, w);
    capa->addWidget(Composicion);
    pgProducto->addTab(w, T);
    return w;
  };
  tsReceta = pagina("tsReceta", QStringLiteral("Receta"), QStringLiteral("R"), Receta);
  tsOpcionales = pagina("tsOpcionales", QStringLiteral("Opcionales"), QStringLiteral("O"), Opcionales);
  tsAdicionales = pagina("tsAdicionales", QStringLiteral("Adicionales"), QStringLiteral("A"), Adicionales);
  raiz->addWidget(pgProducto, 1);

  Footer = Nombrado(new TMostrovaLiteFormFooter(this), QStringLiteral("Footer"));
  raiz->addWidget(Footer);
  actOK = CrearAccion(this, QStringLiteral("actOK"), QStringLiteral("Guardar"), {QKeySequence(Qt::Key_F10)});
  actCancelar =
      CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actOK, &QAction::triggered, this, &TfrmNuevoProducto::actOKExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmNuevoProducto::actCancelarExecute);
  EnlazarFooter(Footer, actOK, actCancelar);
  // The delete button starts hidden. FormShow decides once it knows whether the product is new and
  // whether the user has the permission.
  if (Footer->Eliminar) {
    connect(Footer->Eliminar, &QAbstractButton::clicked, this, &TfrmNuevoProducto::btnEliminarClick);
    Footer->Eliminar->setVisible(false);
  }
  connect(btnColor, &QAbstractButton::clicked, this, &TfrmNuevoProducto::btnColorClick);
  connect(btnPopup, &QAbstractButton::clicked, this, &TfrmNuevoProducto::btnPopupClick);
  connect(btnHelp, &QAbstractButton::clicked, this, &TfrmNuevoProducto::btnHelpClick);
  connect(swFavorito, &QAbstractButton::clicked, this, &TfrmNuevoProducto::swFavoritoClick);
  // activated is raised by the user's choice only, not by setCurrentIndex. Loading a product
  // therefore does not apply the type's rules by itself, and FormShow calls cbTipoSelect
  // explicitly.
  connect(cbTipo, &QComboBox::activated, this, &TfrmNuevoProducto::cbTipoSelect);

  // Cost and margin give the first price; any price gives the margin back.
  for (auto* e : {edtCosto, edtMargenDeGanancia})
    connect(e->Edit, &QLineEdit::textChanged, this, &TfrmNuevoProducto::edtCostoChange);
  // All nine prices share a slot, which works the margin out from the first one.
  for (auto* e : edtPrecios) {
    connect(e->Edit, &QLineEdit::textChanged, this, &TfrmNuevoProducto::edtPrecioChange);
    // The entered price scrolls into view.
    e->Edit->installEventFilter(this);
  }
  // Every other change of the product's own page only marks the product as changed; the
  // composition tabs store their rows at once and leave nothing unsaved.
  for (QLineEdit* e : tsProducto->findChildren<QLineEdit*>())
    connect(e, &QLineEdit::textChanged, this, &TfrmNuevoProducto::CambioHecho);
  for (QComboBox* c : tsProducto->findChildren<QComboBox*>())
    connect(c, &QComboBox::currentIndexChanged, this, &TfrmNuevoProducto::CambioHecho);
  for (TCheckBoxTema* c : tsProducto->findChildren<TCheckBoxTema*>())
    connect(c, &QAbstractButton::toggled, this, &TfrmNuevoProducto::CambioHecho);
  // The switch lives in the header, outside the product page, so the searches above do not reach
  // it.
  connect(swFavorito, &QAbstractButton::toggled, this, &TfrmNuevoProducto::CambioHecho);

  // The branch's country decides the Argentine taxes.
  chkRG532923->setVisible(Ajustes.Argentina);
  chkIVAExento->setVisible(Ajustes.Argentina);
  edtPorcDGR->setVisible(Ajustes.Argentina);
  // Id and text are the same rate string. MostrarProducto selects by text and LeerControles reads
  // the text back, so both depend on this spelling.
  for (const QString& tasa : TasasIVAProducto()) cbCondicionDeIVA->AgregarItem(tasa, tasa);
  PintarBotonColor();
  AplicarTemaFormulario(this);
  // The titles of what the product cannot be saved without are in bold, as the guided tour says.
  for (auto* e : {edtNombre, edtCodigo}) e->Titulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
}

TfrmNuevoProducto::~TfrmNuevoProducto() {
  // The guide's steps point at this window's controls. Deleting it in the destructor body means it
  // goes while those controls still exist, as Qt frees the children afterwards.
  if (VentanaGuia) delete VentanaGuia.data();
}

// Tabbing into a price that lies outside the visible part of the scroll box brings it into view.
// The event is only observed and goes on to the base class, so the edit still receives its focus.
bool TfrmNuevoProducto::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Evento->type() == QEvent::FocusIn)
    for (auto* e : edtPrecios)
      if (Objeto == e->Edit) sbPrecios->ensureWidgetVisible(e);
  return TfrmBase::eventFilter(Objeto, Evento);
}

// Reacts to values set by code as well as to typing. That is why FormShow clears the flag after
// its loading and actOKExecute keeps and restores it around its own writes.
void TfrmNuevoProducto::CambioHecho() { m_producto.Modificado = true; }

// Only records what the dataset's columns allow; nothing is hidden yet. FormShow hides the
// controls named in m_ocultos at its end, and FormShow and cbTipoSelect combine the flags with
// their own rules. Both Preparar methods call this before the window is shown, since those rules
// read the results.
void TfrmNuevoProducto::OcultarColumnasAusentes(TMemTable& Datos) {
  m_ocultos = ControlesOcultosPorColumnas(Datos);
  m_hayUnidadesPorBulto = TieneColumnaProducto(Datos, QStringLiteral("rCantUnidadesPorBulto"));
  m_hayPuntos = TieneColumnaProducto(Datos, QStringLiteral("iPuntosFidelizacion"));
  m_hayImpresora2 = TieneColumnaProducto(Datos, QStringLiteral("iTag2"));
  m_hayColor = TieneColumnaProducto(Datos, QStringLiteral("sColor"));
}

// Keeps a plain pointer to the dataset for the composition tabs, so the dataset must outlive the
// window. Its current row is the one read, which is why EditarProducto locates the product first.
// If the reading throws, the price link stays off, and EditarProducto then gives the window up.
void TfrmNuevoProducto::PrepararEdicion(TMemTable& Datos) {
  m_busqueda = &Datos;
  // Without this, loading would alter the stored figures. With cost 100, margin 30 and price
  // 129.90, writing the price would run edtPrecioChange and replace the stored 30 with a margin
  // worked out from the price. It goes back on only when every value is in place.
  m_preciosEnlazados = false;
  Header->AsignarTexto(QStringLiteral("EDITAR PRODUCTO"));
  btnPopup->setVisible(true);
  OcultarColumnasAusentes(Datos);
  m_producto = LeerProducto(Datos);
  m_producto.Nuevo = false;
  MostrarProducto(m_producto);
  m_preciosEnlazados = true;
}

void TfrmNuevoProducto::PrepararNuevo(TMemTable& Datos) {
  m_busqueda = &Datos;
  m_preciosEnlazados = false;
  Header->AsignarTexto(QStringLiteral("NUEVO PRODUCTO"));
  btnPopup->setVisible(false);
  OcultarColumnasAusentes(Datos);
  m_producto = ProductoNuevo(Ajustes);
  MostrarProducto(m_producto);
  // The edit is disabled at once here; cbTipoSelect repeats the rule each time it enables controls
  // again.
  if (!m_hayUnidadesPorBulto) edtUnidadesPorBulto->setEnabled(false);
  m_preciosEnlazados = true;
}

// Copies the product into the controls. Family and supplier are left out because their combos are
// filled, and the entry chosen, in FormShow. Both callers pass m_producto itself, and the change
// slots mark it as modified while this runs; FormShow clears that mark before the user can edit.
void TfrmNuevoProducto::MostrarProducto(const TProductoEditado& p) {
  cbTipo->setCurrentIndex(p.Tipo);
  PonerTexto(edtNombre, p.Nombre);
  PonerTexto(edtPromocion, p.Promocion);
  PonerTexto(edtCodigo, p.Codigo);
  PonerTexto(edtCodigoProveedor, p.CodigoProveedor);
  for (int i = 0; i < 5; ++i) PonerTexto(edtEAN[size_t(i)], p.EAN[size_t(i)]);
  PonerReal(edtCosto, p.Costo);
  PonerReal(edtMargenDeGanancia, p.Margen);
  for (int i = 0; i < 9; ++i) PonerReal(edtPrecios[size_t(i)], p.Precios[size_t(i)]);
  PonerReal(edtTopeDeDescuento, p.TopeDescuento);
  PonerTexto(edtTextoPanel, p.TextoPanel);
  if (!p.TextoIVA.isEmpty()) {
    const int i = cbCondicionDeIVA->findText(p.TextoIVA);
    // A rate that is not in the list leaves the selection as it was; FormShow picks the first rate
    // if there is still none.
    if (i >= 0) cbCondicionDeIVA->setCurrentIndex(i);
  }
  PonerReal(edtImpuestoInterno, p.ImpuestoInterno);
  PonerReal(edtPorcDGR, p.PorcDGR);
  PonerEntero(edtStockMinimo, p.StockMinimo);
  auto cantidad = [](TCheckBoxTema* c, TMostrovaLiteMaterialSpinEdit* e, const TCantidadOpcional& v) {
    c->setChecked(v.Marcada);
    PonerEntero(e, v.Valor);
  };
  cantidad(chkCantidadOpcionales, edtCantidadOpcionales, p.CantidadOpcionales);
  cantidad(chkCantidadMinimaOpcionales, edtCantidadMinimaOpcionales, p.CantidadMinima);
  cantidad(chkCantidadMaximaOpcionales, edtCantidadMaximaOpcionales, p.CantidadMaxima);
  PonerEntero(edtDiasStock, p.DiasStock);
  chkActivo->setChecked(p.Activo);
  chkFraccionado->setChecked(p.Fraccionado);
  chkMostrarEnKiosco->setChecked(p.MostrarEnKiosco);
  chkImprimirFechaDeEnvasado->setChecked(p.ImprimirFechaEnvasado);
  PonerEntero(edtDiasVencimiento, p.DiasVencimiento);
  PonerEntero(edtConsumoPreferente, p.ConsumoPreferente);
  chkPublicarWeb->setChecked(p.PublicarWeb);
  swFavorito->setChecked(p.Favorito);
  PonerEntero(edtPuntosFidelizacion, p.PuntosFidelizacion);
  PonerReal(edtUnidadesPorBulto, p.UnidadesPorBulto);
  // Numbers outside the ten entries are brought to the nearest one: 12 selects 9 and -1 selects 0.
  // LeerControles then returns the selected number, not the one that was loaded.
  cbNumeroDeImpresora->setCurrentIndex(qBound(0, p.Impresora, 9));
  cbNumeroDeImpresora2->setCurrentIndex(qBound(0, p.Impresora2, 9));
  if (!p.UnidadUMX.isEmpty()) {
    const int i = cbUnidadUMX->findText(p.UnidadUMX);
    if (i >= 0) cbUnidadUMX->setCurrentIndex(i);
  }
  PonerEntero(edtCantidadUMX, p.CantidadUMX);
  PonerTexto(edtAgruparPor, p.AgruparPor);
  chkOferta->setChecked(p.Oferta);
  chkRG532923->setChecked(p.RG532923);
  chkIVAExento->setChecked(p.IVAExento);
  PintarBotonColor();
}

// The counterpart of MostrarProducto. It starts from a copy of m_producto so that what has no
// control to read, such as the id, the colour, the operators and the dates, is carried over. A
// control read here but not filled when loading would put its default over the stored value, so a
// new field needs both sides. Hidden and disabled controls are read too, which keeps values the
// user cannot see.
TProductoEditado TfrmNuevoProducto::LeerControles() const {
  TProductoEditado p = m_producto;
  p.Tipo = cbTipo->currentIndex();
  p.Nombre = TextoDe(edtNombre);
  p.Promocion = TextoDe(edtPromocion);
  p.Codigo = TextoDe(edtCodigo);
  p.CodigoProveedor = TextoDe(edtCodigoProveedor);
  for (int i = 0; i < 5; ++i) p.EAN[size_t(i)] = TextoDe(edtEAN[size_t(i)]);
  // The id travels as the item's data, not its text; without a selection an empty id is stored.
  p.idFamilia = cbFamilias->currentIndex() >= 0 ? cbFamilias->currentData().toString() : QString();
  p.idProveedor = cbProveedores->currentIndex() >= 0 ? cbProveedores->currentData().toString() : QString();
  p.Costo = RealDe(edtCosto);
  p.Margen = RealDe(edtMargenDeGanancia);
  for (int i = 0; i < 9; ++i) p.Precios[size_t(i)] = RealDe(edtPrecios[size_t(i)]);
  p.TopeDescuento = RealDe(edtTopeDeDescuento);
  p.TextoPanel = TextoDe(edtTextoPanel);
  p.TextoIVA = cbCondicionDeIVA->currentIndex() >= 0 ? cbCondicionDeIVA->currentText() : QString();
  p.ImpuestoInterno = RealDe(edtImpuestoInterno);
  p.PorcDGR = RealDe(edtPorcDGR);
  p.StockMinimo = EnteroDe(edtStockMinimo);
  auto cantidad = [](const TCheckBoxTema* c, const TMostrovaLiteMaterialSpinEdit* e) {
    TCantidadOpcional v;
    v.Marcada = c->isChecked();
    v.Valor = EnteroDe(e);
    return v;
  };
  p.CantidadOpcionales = cantidad(chkCantidadOpcionales, edtCantidadOpcionales);
  p.CantidadMinima = cantidad(chkCantidadMinimaOpcionales, edtCantidadMinimaOpcionales);
  p.CantidadMaxima = cantidad(chkCantidadMaximaOpcionales, edtCantidadMaximaOpcionales);
  p.DiasStock = EnteroDe(edtDiasStock);
  p.Activo = chkActivo->isChecked();
  p.Fraccionado = chkFraccionado->isChecked();
  p.MostrarEnKiosco = chkMostrarEnKiosco->isChecked();
  p.ImprimirFechaEnvasado = chkImprimirFechaDeEnvasado->isChecked();
  p.DiasVencimiento = EnteroDe(edtDiasVencimiento);
  p.ConsumoPreferente = EnteroDe(edtConsumoPreferente);
  p.PublicarWeb = chkPublicarWeb->isChecked();
  p.Favorito = swFavorito->isChecked();
  p.PuntosFidelizacion = EnteroDe(edtPuntosFidelizacion);
  p.UnidadesPorBulto = RealDe(edtUnidadesPorBulto);
  p.Impresora = qMax(0, cbNumeroDeImpresora->currentIndex());
  p.Impresora2 = qMax(0, cbNumeroDeImpresora2->currentIndex());
  p.UnidadUMX = cbUnidadUMX->currentText();
  p.CantidadUMX = EnteroDe(edtCantidadUMX);
  p.AgruparPor = TextoDe(edtAgruparPor);
  p.Oferta = chkOferta->isChecked();
  p.RG532923 = chkRG532923->isChecked();
  p.IVAExento = chkIVAExento->isChecked();
  return p;
}

void TfrmNuevoProducto::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  // A window can receive more than one show event. Running FormShow again would reload the lists
  // from the ids in m_producto, losing a family or supplier just chosen, and would clear the mark
  // of unsaved changes.
  if (m_mostrado) return;
  m_mostrado = true;
  FormShow();
}

// Completes the window once a Preparar method has filled m_producto. The order matters: lists and
// type rules come first, then visibility by settings, then the hiding of controls without a
// column, which has the last word. The reset of Modificado comes after everything that could set
// it.
void TfrmNuevoProducto::FormShow() {
  auto llenar = [](TMostrovaLiteComboBox* Combo, const QList<TEntradaLista>& Lista, QString& id) {
    // Clearing and refilling would otherwise raise currentIndexChanged for selections the user
    // never made.
    QSignalBlocker b(Combo);
    Combo->clear();
    for (const TEntradaLista& e : Lista) Combo->AgregarItem(e.id, e.Texto);
    // A product without one, or with one no longer offered, is saved with the first entry.
    const TEleccionLista elegida = ElegirEnLista(Lista, id);
    // The id is a reference into m_producto, so the entry chosen here becomes the product's own
    // and agrees with what the combo shows.
    Combo->setCurrentIndex(elegida.Indice);
    id = elegida.id;
  };
  llenar(cbFamilias, FamiliasProducto(), m_producto.idFamilia);
  llenar(cbProveedores, ProveedoresProducto(), m_producto.idProveedor);

  edtPuntosFidelizacion->setVisible(bUsarFidelizacion && m_hayPuntos);
  QString error;
  if (Footer->Eliminar)
    Footer->Eliminar->setVisible(
        !m_producto.Nuevo && VerificarPermiso(QStringLiteral("Productos"), QStringLiteral("DELETE"), QString(), error));

  // Needed because loading the type does not raise activated. It marks the product as modified,
  // one of the reasons why the flag is cleared further down.
  cbTipoSelect();
  // Composition rows belong to a product id that is already stored, so a new product's tabs are
  // given neither an id nor the dataset.
  if (!m_producto.Nuevo)
    for (TComposicionProducto* c : {Receta, Opcionales, Adicionales}) {
      c->Preparar(m_producto.id, m_busqueda);
      c->CargarProductosExtendidos();
    }

  const bool conIVA = Ajustes.UsarPrecioNeto || Ajustes.ResponsableInscripto;
  lblCondicionDeIVA->setVisible(conIVA);
  cbCondicionDeIVA->setVisible(conIVA);
  // Applies even when the combo is hidden: LeerControles reads it regardless, so a product without
  // a known rate is saved with the first one.
  if (cbCondicionDeIVA->count() > 0 && cbCondicionDeIVA->currentIndex() < 0) cbCondicionDeIVA->setCurrentIndex(0);
  edtImpuestoInterno->setVisible(Ajustes.ResponsableInscripto);
  // The country is tested again because this call replaces the visibility set in the constructor.
  edtPorcDGR->setVisible(Ajustes.ResponsableInscripto && Ajustes.Argentina);

  lblNumeroDeImpresora->setVisible(UsarImpresoraPOSComanda);
  cbNumeroDeImpresora->setVisible(UsarImpresoraPOSComanda);
  lblNumeroDeImpresora2->setVisible(m_hayImpresora2 && UsarImpresoraPOSComanda);
  cbNumeroDeImpresora2->setVisible(m_hayImpresora2 && UsarImpresoraPOSComanda);

  // The first price is left alone and the others follow the number of lists. With 3 lists, i = 1
  // and i = 2 pass and show Precio 2 and Precio 3, while i = 3 needs 4 lists and hides Precio 4.
  for (int i = 1; i < 9; ++i) edtPrecios[size_t(i)]->setVisible(iCantidadListasDePrecios >= i + 1);

  // Columns the dataset lacks: their controls go whatever the rules above showed.
  for (const QString& nombre : m_ocultos)
    if (auto* w = findChild<QWidget*>(nombre)) w->setVisible(false);
  PintarBotonColor();

  edtNombre->Edit->setFocus();
  // Must follow the loading above, which raises change signals. Cleared earlier, an untouched
  // product would ask about unsaved changes on closing.
  m_producto.Modificado = false;

  // The serial scanner types into the first barcode while the editor is open.
  std::shared_ptr<TVentanaPrincipalCatalogo> principal = VentanaPrincipalCatalogo();
  // Whatever the scanner was typing into is released first, and it starts again a moment later
  // with the barcode edit as its target. The timer belongs to this window, so closing within those
  // 100 ms cancels it, and the guarded pointer covers an edit that is already gone.
  principal->DetenerScanner();
  if (UsarScannerSerial) {
    QPointer<QLineEdit> destino(edtEAN[0]->Edit);
    QTimer::singleShot(100, this, [destino] {
      if (destino) VentanaPrincipalCatalogo()->IniciarScanner(destino);
    });
  }
}

// Applies the rules of the chosen type, starting from a known state: what a "Rubro" disables is
// enabled first, so changing from that type to another does not leave controls disabled. Names
// without a control are passed over.
void TfrmNuevoProducto::cbTipoSelect() {
  // Everything a "Rubro" disables starts enabled.
  for (const QString& nombre :
       VistaTipoProducto(kTipoRubro, m_producto.Nuevo, Ajustes.Decimales).ControlesDeshabilitados)
    if (auto* w = findChild<QWidget*>(nombre)) w->setEnabled(true);
  // Must come after the loop above, which could have enabled this edit although the dataset has no
  // column for it.
  if (!m_hayUnidadesPorBulto) edtUnidadesPorBulto->setEnabled(false);
  const TVistaTipoProducto v = VistaTipoProducto(cbTipo->currentIndex(), m_producto.Nuevo, Ajustes.Decimales);
  if (v.Deshabilitar)
    for (const QString& nombre : v.ControlesDeshabilitados)
      if (auto* w = findChild<QWidget*>(nombre)) w->setEnabled(false);
  // Comes after the disabling loop on purpose: the internal tax stays editable for every type, and
  // only its title and number of decimals change.
  edtImpuestoInterno->setEnabled(true);
  edtImpuestoInterno->Edit->Decimales = v.DecimalesImpuestoInterno;
  if (edtImpuestoInterno->Titulo) edtImpuestoInterno->Titulo->setText(v.TituloImpuestoInterno);
  // The tabs are hidden, not removed, so their pages and composition controls stay in place and
  // return when the type changes back.
  pgProducto->setTabVisible(pgProducto->indexOf(tsReceta), v.Receta);
  pgProducto->setTabVisible(pgProducto->indexOf(tsOpcionales), v.Opcionales);
  pgProducto->setTabVisible(pgProducto->indexOf(tsAdicionales), v.Adicionales);
  m_producto.Modificado = true;
}

// Cost and margin give the first price. The link is off during the write, because the new price
// would otherwise run edtPrecioChange and rewrite the margin the user is still typing. Empty edits
// count as 0, and when PrecioDesdeCosto gives no value the price stays as it is.
void TfrmNuevoProducto::edtCostoChange() {
  if (!m_preciosEnlazados) return;
  m_preciosEnlazados = false;
  const std::optional<double> precio =
      PrecioDesdeCosto(RealDe(edtCosto).value_or(0.0), RealDe(edtMargenDeGanancia).value_or(0.0));
  if (precio) edtPrecios[0]->Edit->AsignarValor(*precio);
  m_preciosEnlazados = true;
  m_producto.Modificado = true;
}

// The way back: the margin comes from the first price and the cost. Typing in Precio 4 arrives
// here as well, but the calculation still uses Precio. The link is off so that the new margin does
// not recalculate the price just typed.
void TfrmNuevoProducto::edtPrecioChange() {
  if (!m_preciosEnlazados) return;
  m_preciosEnlazados = false;
  edtMargenDeGanancia->Edit->AsignarValor(
      MargenDesdePrecio(RealDe(edtPrecios[0]).value_or(0.0), RealDe(edtCosto).value_or(0.0)));
  m_preciosEnlazados = true;
  m_producto.Modificado = true;
}

void TfrmNuevoProducto::actOKExecute() {
  TProductoEditado p = LeerControles();
  // The checks show their messages through this callback. A confirmation answers true when the
  // user accepts. A plain notice is shown, moves the focus to the field it names and answers
  // false.
  const bool paso = ValidarGuardado(p, Ajustes, [this](const TAvisoGuardado& a) {
    if (a.Confirmacion)
      return MensajeModal(a.Titulo, a.Mensaje, TTipoMensaje::Confirmacion, TJuegoBotones::OkCancelar) == TBoton::Ok;
    Informar(a.Titulo, a.Mensaje);
    if (!a.Foco.isEmpty())
      if (auto* w = findChild<TMostrovaLiteMaterialEdit*>(a.Foco)) w->Edit->setFocus();
    return false;
  });
  // The trimmed code and name go back into their edits whatever the outcome.
  {
    // setText raises textChanged when trimming altered the text, which would mark an untouched
    // product as modified. The earlier value is therefore put back.
    const bool modificado = m_producto.Modificado;
    PonerTexto(edtCodigo, p.Codigo);
    PonerTexto(edtNombre, p.Nombre);
    m_producto.Modificado = modificado;
  }
  if (!paso) return;
  // The accepted product must be in m_producto before done, because done looks at its Modificado
  // and the entry routine reads it through Producto() after the window closes.
  m_producto = p;
  done(mrOk);
}

void TfrmNuevoProducto::actCancelarExecute() { done(mrCancel); }

// Saving, cancelling and deleting all leave through here. With Modificado clear it closes without
// asking; otherwise any answer but yes keeps the window open, whatever result was requested.
void TfrmNuevoProducto::done(int Resultado) {
  if (m_producto.Modificado && MensajeModal(TituloAplicacion(), PreguntaCambiosSinGuardar(), TTipoMensaje::Confirmacion,
                                            TJuegoBotones::SiNo) != TBoton::Si) {
    // The window stays: a delete that brought the question here is not done.
    m_producto.Eliminado = false;
    return;
  }
  TfrmBase::done(Resultado);
}

void TfrmNuevoProducto::btnEliminarClick() {
  // The save checks are not run for a delete, so an empty name or code does not prevent it.
  if (MensajeModal(TituloAplicacion(), PreguntaEliminarProducto(), TTipoMensaje::Confirmacion,
                   TJuegoBotones::OkCancelar) != TBoton::Ok)
    return;
  const bool modificado = m_producto.Modificado;
  TProductoEditado p = LeerControles();
  PrepararEliminacion(p);
  // The flag from before the reading is kept, so edits left unsaved still bring up the question in
  // done.
  p.Modificado = modificado;
  m_producto = p;
  // Closes as an accepted edit: EditarProducto has no branch for deletions and writes the product
  // prepared here into its row, storing it like any other change.
  done(mrOk);
}

// Connected to clicked, which setChecked does not raise, so loading a favourite leaves its panel
// text alone. A text already typed is kept. Switching the favourite off with an empty text fills
// it as well.
void TfrmNuevoProducto::swFavoritoClick() {
  // The switch has already toggled itself; a favourite needs a text for its panel button.
  if (TextoDe(edtTextoPanel).trimmed().isEmpty()) PonerTexto(edtTextoPanel, TextoDe(edtNombre));
}

void TfrmNuevoProducto::PintarBotonColor() {
  // The palette icon in the product's colour, on the theme's primary background.
  btnColor->AsignarFondoSVG(ObtenerTema().SVGFondoPrimario());
  btnColor->AsignarIconoSVG(ObtenerTema().SVGPaleta(QColor(m_producto.Color)));
  btnColor->update();
}

void TfrmNuevoProducto::btnColorClick() {
  TfrmColorPicker selector(this);
  selector.ColorSeleccionado = m_producto.Color;
  // Cancelling, or accepting without a colour, leaves the product as it was. The colour has no
  // edit that signals changes, so the mark is set here by hand.
  if (EjecutarModalCatalogo(selector) == mrOk && !selector.ColorSeleccionado.isEmpty()) {
    m_producto.Color = selector.ColorSeleccionado;
    m_producto.Modificado = true;
    PintarBotonColor();
  }
}

void TfrmNuevoProducto::btnPopupClick() {
  MostrarInfoUsuarios(m_producto.OperadorCreacion, m_producto.OperadorModificacion, m_producto.FechaCreacion,
                      m_producto.FechaModificacion);
}

void TfrmNuevoProducto::btnHelpClick() {
  // One guide at a time: asking for help again discards the earlier one and starts over from the
  // first step.
  if (VentanaGuia) delete VentanaGuia.data();
  auto* guia = new TfrmOnboarding(this);
  guia->Pasos = new TOnboardingList;
  guia->PropietarioDeLista = true;
  const std::pair<QWidget*, const char*> pasos[] = {
      {edtNombre, "Para comenzar ingrese el nombre del producto. Los campos con títulos en negrita son obligatorios."},
      {cbFamilias, "Luego seleccione la Familia a la cual pertenece el producto."},
      {cbProveedores, "Seleccione el Proveedor para este producto."},
      {edtPrecios[0], "Ingrese el precio de venta final para este producto."},
      {chkFraccionado, "Seleccione si el producto se vende de manera fracionada."},
      {Footer->Guardar, "Para finalizar haga clic en el botón \"Guardar\" para guardar los cambios"}};
  for (const auto& [control, texto] : pasos)
    guia->Pasos->Agregar(std::make_unique<TOnboardingStep>(QString::fromUtf8(texto), control));
  VentanaGuia = guia;
  guia->PasoActual = 0;
  guia->MostrarPaso();
}

// --- The entry routines ---------------------------------------------------------------------------

namespace {

// The dataset's filter and controls as the caller had them, put back whatever happens.
class TEstadoOriginal {
public:
  // Only notes the state; the filter is lifted by SinFiltro, and the row to come back to is
  // whatever the caller puts in m_id.
  explicit TEstadoOriginal(TMemTable& Datos)
      : m_datos(Datos), m_filtro(Datos.Filter()), m_filtrado(Datos.Filtered()),
        m_sinMayusculas(Datos.FilterCaseInsensitive()) {}
  ~TEstadoOriginal() {
    // An exception leaving a destructor would end the program, so a failure to restore is only
    // logged.
    try {
      m_datos.SetFilterCaseInsensitive(m_sinMayusculas);
      // The filter text goes in before the switch, so that turning filtering on already uses the
      // caller's own filter.
      m_datos.SetFilter(m_filtro);
      m_datos.SetFiltered(m_filtrado);
      // Comes last because changing the filter can move the cursor. An empty id, as when the
      // dataset had no rows, leaves the cursor where it is.
      if (!m_id.isEmpty()) m_datos.Locate(QStringLiteral("id"), m_id);
    } catch (const std::exception& e) {
      EscribirLog(QStringLiteral("Editor de productos: ") + MensajeDe(e));
    }
  }
  // Controls bound to the dataset are held back while the filter goes. The filter text itself is
  // not touched here; the destructor puts both text and switch back.
  void SinFiltro() {
    m_datos.DisableControls();
    m_datos.SetFiltered(false);
    m_datos.EnableControls();
  }
  QString m_id;

private:
  TMemTable& m_datos;
  QString m_filtro;
  bool m_filtrado;
  bool m_sinMayusculas;
};

// What a saved product owes the main window: a favourite shows on the family buttons and the
// quick-access panel, which are rebuilt.
void RefrescarPaneles(const TProductoEditado& p) {
  if (!p.Favorito) return;
  std::shared_ptr<TVentanaPrincipalCatalogo> principal = VentanaPrincipalCatalogo();
  principal->HabilitarRubros();
  principal->CargarPanelAccesoRapido();
}

void MostrarErrorGuardado(const QString& Error) {
  Informar(QStringLiteral("Editar Producto - Error"), QStringLiteral("Error guardando el producto: \r\n") + Error,
           TTipoMensaje::Error);
}

}  // namespace

// Edits the dataset's current row. Returns true only when the synchronised save reports success;
// cancelling, an inactive or empty dataset, or a product that cannot be found give false.
bool EditarProducto(TMemTable& Productos, QWidget* Padre) {
  if (!Productos.Active() || Productos.IsEmpty()) return false;
  // Declared before the window, so it is destroyed after it: the filter and the row are restored
  // once the composition tabs no longer use the dataset.
  TEstadoOriginal estado(Productos);
  estado.m_id = Productos.FieldByName(QStringLiteral("id")).AsString();
  estado.SinFiltro();
  // Lifting the filter may have moved the cursor, and PrepararEdicion reads whatever row is
  // current.
  if (!Productos.Locate(QStringLiteral("id"), estado.m_id)) return false;

  TfrmNuevoProducto ventana(Padre);
  try {
    ventana.PrepararEdicion(Productos);
  } catch (const std::exception& e) {
    Informar(QStringLiteral("Editar Producto - Error"), MensajeDe(e), TTipoMensaje::Error);
    return false;
  }
  if (EjecutarModalCatalogo(ventana) != mrOk) return false;

  const TProductoEditado& p = ventana.Producto();
  bool guardado = false;
  QString error;
  try {
    // The composition tabs search these same products: a search left typed leaves its filter on.
    estado.SinFiltro();
    // The dataset was shared with the composition tabs while the window was open, so the current
    // row is looked up again before writing to it.
    if (!Productos.Locate(QStringLiteral("id"), p.id))
      throw Excepcion(QStringLiteral("No se encuentra el producto ") + p.Nombre);
    Productos.Edit();
    EscribirProducto(Productos, p, ventana.Ajustes);
    // The store learns the price from the values just written; its failures are only logged.
    PublicarPrecioTiendaNube(Productos);
    Productos.Post();
    guardado = GuardarRegistroSincronizadoPorGancho(QStringLiteral("Productos"), QStringLiteral("id"), Productos, false,
                                                    error);
  } catch (const std::exception& e) {
    // An exception between Edit and Post leaves the row half edited. Cancelling takes the dataset
    // out of that state before the filter is restored; one thrown after Post finds nothing to
    // cancel.
    if (Productos.State() != TEstadoDataSet::Navegando) Productos.Cancel();
    error = MensajeDe(e);
  }
  if (!guardado) MostrarErrorGuardado(error);
  RefrescarPaneles(p);
  return guardado;
}

// Adds a row for a new product. It follows EditarProducto, but an empty dataset is accepted and
// nothing is written to it until the window is accepted.
bool NuevoProducto(TMemTable& Productos, QWidget* Padre) {
  if (!Productos.Active()) return false;
  TEstadoOriginal estado(Productos);
  // Remembers the caller's row, so that cancelling returns to it.
  if (!Productos.IsEmpty()) estado.m_id = Productos.FieldByName(QStringLiteral("id")).AsString();
  estado.SinFiltro();

  TfrmNuevoProducto ventana(Padre);
  ventana.PrepararNuevo(Productos);
  if (EjecutarModalCatalogo(ventana) != mrOk) return false;

  const TProductoEditado& p = ventana.Producto();
  // From here on the cursor goes to the new product instead of the row the caller was on.
  estado.m_id = p.id;
  bool guardado = false;
  QString error;
  try {
    // The filter needs no second lifting here: the composition tabs receive the dataset only for
    // an existing product.
    Productos.Append();
    EscribirProducto(Productos, p, ventana.Ajustes);
    Productos.Post();
    // Makes the new row the current one before the dataset is handed over for saving, and turns a
    // row that cannot be found after Post into an error message.
    if (!Productos.Locate(QStringLiteral("id"), p.id))
      throw Excepcion(QStringLiteral("No se encuentra el producto ") + p.Nombre);
    guardado =
        GuardarRegistroSincronizadoPorGancho(QStringLiteral("Productos"), QStringLiteral("id"), Productos, true, error);
  } catch (const std::exception& e) {
    if (Productos.State() != TEstadoDataSet::Navegando) Productos.Cancel();
    error = MensajeDe(e);
  }
  if (!guardado) MostrarErrorGuardado(error);
  RefrescarPaneles(p);
  return guardado;
}
