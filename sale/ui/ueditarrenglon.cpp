/*
 * Runs the dialog that edits one sale line, with Estado holding the values and rules and the
 * widgets showing them. Abrir loads the product's options and add-ons and prepares Estado;
 * showEvent then rebuilds the rows and enters the current section. Number keys, plus and minus,
 * discount type and quick actions change Estado first and then call Refrescar, which redraws from
 * it, whereas option rows refresh through RefrescarFilas. Accepting checks the option groups,
 * copies the comment and rebuilds the add-on lines before closing with mrOk. The window is reused,
 * so what depends on the product is set again on showing.
 */
#include "sale/ui/ueditarrenglon.h"

#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "platform/excepcion.h"
#include "sale/ueditarrenglon_venta.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <stdexcept>

namespace {
// The buttons refuse focus so that a click leaves it where it was: digits keep reaching
// keyPressEvent, and the comment box keeps its cursor while quick comments are tapped.
QPushButton* Boton(QWidget* padre, const QString& nombre, const QString& texto, bool marcable = false) {
  auto* b = new QPushButton(texto, padre);
  b->setObjectName(nombre);
  b->setFocusPolicy(Qt::NoFocus);
  b->setCheckable(marcable);
  return b;
}

// A pixeles of 0 keeps the font size the label already has.
QLabel* Etiqueta(QWidget* padre, const QString& nombre, int pixeles = 0, bool negrita = false) {
  auto* l = new QLabel(padre);
  l->setObjectName(nombre);
  QFont f = l->font();
  if (pixeles > 0) f.setPixelSize(pixeles);
  f.setBold(negrita);
  l->setFont(f);
  return l;
}

QWidget* Panel(QWidget* padre, const QString& nombre) {
  auto* w = new QWidget(padre);
  w->setObjectName(nombre);
  return w;
}

// Shows the quantity as a whole number, rounded to the nearest: 2.0 reads "2" and 2.6 reads "3".
QString TextoCantidad(const TProductoOpcional& item) { return QString::number(qRound64(item.Cantidad())); }
}  // namespace

// The Construir methods create the controls and store them in the members, so they must run before
// the loop that hides three of those controls. The sections and their rows are filled later, in
// showEvent, because no product is known here.
TfrmEditarRenglon::TfrmEditarRenglon(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmEditarRenglon"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(704, 509);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->setSpacing(0);

  HeaderProducto = Panel(this, QStringLiteral("HeaderProducto"));
  auto* cabecera = new QHBoxLayout(HeaderProducto);
  lblNombreProducto = Etiqueta(HeaderProducto, QStringLiteral("lblNombreProducto"), 20, true);
  lblPrecioHeader = Etiqueta(HeaderProducto, QStringLiteral("lblPrecioHeader"), 20, true);
  lblPrecioHeader->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  cabecera->addWidget(lblNombreProducto, 1);
  cabecera->addWidget(lblPrecioHeader);
  raiz->addWidget(HeaderProducto);

  auto* cuerpo = new QHBoxLayout;
  cuerpo->setContentsMargins(8, 8, 8, 8);
  cuerpo->addWidget(ConstruirSecciones());
  auto* centro = new QVBoxLayout;
  centro->addWidget(ConstruirTitulo());
  centro->addWidget(ConstruirTeclado(), 1);
  centro->addWidget(ConstruirComentario(), 1);
  sbFilas = new QScrollArea(this);
  sbFilas->setObjectName(QStringLiteral("sbFilas"));
  sbFilas->setWidgetResizable(true);
  centro->addWidget(sbFilas, 1);
  cuerpo->addLayout(centro, 1);
  cuerpo->addWidget(ConstruirAcciones());
  raiz->addLayout(cuerpo, 1);

  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  if (Footer->Eliminar) Footer->Eliminar->setVisible(false);
  if (Footer->Guardar) Footer->Guardar->setText(QStringLiteral("AGREGAR"));
  raiz->addWidget(Footer);
  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actGrabar, &QAction::triggered, this, &TfrmEditarRenglon::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmEditarRenglon::actCancelarExecute);
  EnlazarFooter(Footer, actGrabar, actCancelar);
  // Each section shows one of these: none counts toward the window's size until then.
  for (QWidget* w : {static_cast<QWidget*>(pnlComentario), static_cast<QWidget*>(sbFilas), pnlTipoDescuento}) w->hide();
  AplicarTemaFormulario(this);
}

QWidget* TfrmEditarRenglon::ConstruirSecciones() {
  pnlMediosDePago = Panel(this, QStringLiteral("pnlMediosDePago"));
  auto* columna = new QVBoxLayout(pnlMediosDePago);
  columna->setContentsMargins(0, 0, 0, 0);
  // The order must follow the ordinals of TSeccionRenglon, since the loop turns index i into the
  // section; BotonSeccion relies on the same order. The first element is the address of the member
  // that receives the button.
  const std::pair<QPushButton**, const char*> botones[] = {
      {&sbCantidad, "sbCantidad"},   {&sbPrecio, "sbPrecio"},         {&sbDescuento, "sbDescuento"},
      {&sbComentario, "sbComentario"}, {&sbOpcionales, "sbOpcionales"}, {&sbAdicionales, "sbAdicionales"}};
  for (int i = 0; i < 6; ++i) {
    const TSeccionRenglon s = TSeccionRenglon(i);
    QPushButton* b = Boton(pnlMediosDePago, QLatin1String(botones[i].second), TEstadoEditarRenglon::CaptionSeccion(s), true);
    // The button gets this caption in place of CaptionSeccion's, which CambiarSeccion still uses
    // for the window title.
    if (s == TSeccionRenglon::srDescuento) b->setText(QStringLiteral("Descuento"));
    b->setMinimumSize(120, 44);
    *botones[i].first = b;
    columna->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, s] { CambiarSeccion(s); });
  }
  columna->addStretch(1);
  return pnlMediosDePago;
}

// Builds the strip with the section title, the large value, the discount type switch and the plus
// and minus buttons. The labels start empty and take their text from Refrescar; CambiarSeccion
// decides which of the two button panels the section shows.
QWidget* TfrmEditarRenglon::ConstruirTitulo() {
  TituloPanel = Panel(this, QStringLiteral("TituloPanel"));
  auto* fila = new QHBoxLayout(TituloPanel);
  auto* textos = new QVBoxLayout;
  lblSeccionTitulo = Etiqueta(TituloPanel, QStringLiteral("lblSeccionTitulo"), 14, true);
  lblValorGrande = Etiqueta(TituloPanel, QStringLiteral("lblValorGrande"), 36, true);
  lblInfoAdicional = Etiqueta(TituloPanel, QStringLiteral("lblInfoAdicional"), 12);
  textos->addWidget(lblSeccionTitulo);
  textos->addWidget(lblValorGrande);
  textos->addWidget(lblInfoAdicional);
  fila->addLayout(textos, 1);
  pnlTipoDescuento = Panel(TituloPanel, QStringLiteral("pnlTipoDescuento"));
  auto* tipos = new QHBoxLayout(pnlTipoDescuento);
  btnDescuentoPorcentaje = Boton(pnlTipoDescuento, QStringLiteral("btnDescuentoPorcentaje"), QStringLiteral("%"), true);
  btnDescuentoMonto = Boton(pnlTipoDescuento, QStringLiteral("btnDescuentoMonto"), QStringLiteral("$"), true);
  for (QPushButton* b : {btnDescuentoPorcentaje, btnDescuentoMonto}) {
    b->setFixedSize(48, 48);
    tipos->addWidget(b);
  }
  // A checkable button flips itself when clicked, so clicking the type already in use would
  // uncheck it. Teclear ends in Refrescar, which sets both check marks from Estado.TipoDescuento
  // again and keeps the pair in step with the state.
  connect(btnDescuentoPorcentaje, &QPushButton::clicked, this, [this] { Teclear([this] { Estado.CambiarTipoDescuento(0); }); });
  connect(btnDescuentoMonto, &QPushButton::clicked, this, [this] { Teclear([this] { Estado.CambiarTipoDescuento(1); }); });
  fila->addWidget(pnlTipoDescuento);
  pnlBotonesMasMenos = Panel(TituloPanel, QStringLiteral("pnlBotonesMasMenos"));
  auto* masMenos = new QHBoxLayout(pnlBotonesMasMenos);
  btnMenos = Boton(pnlBotonesMasMenos, QStringLiteral("btnMenos"), QStringLiteral("-"));
  btnMas = Boton(pnlBotonesMasMenos, QStringLiteral("btnMas"), QStringLiteral("+"));
  for (QPushButton* b : {btnMenos, btnMas}) {
    b->setFixedSize(56, 56);
    masMenos->addWidget(b);
  }
  connect(btnMenos, &QPushButton::clicked, this, [this] { Teclear([this] { Estado.Menos(); }); });
  connect(btnMas, &QPushButton::clicked, this, [this] { Teclear([this] { Estado.Mas(); }); });
  fila->addWidget(pnlBotonesMasMenos);
  return TituloPanel;
}

// These keys call Estado directly instead of posting key events, because this window has no number
// field: the number being typed lives in Estado and is shown by lblValorGrande. Index i goes to
// row i / 3 and column i % 3, so "0", at index 10, sits in row 3, column 1.
QWidget* TfrmEditarRenglon::ConstruirTeclado() {
  pnlNumerico1 = Panel(this, QStringLiteral("pnlNumerico1"));
  auto* teclas = new QGridLayout(pnlNumerico1);
  const char* captions[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", "<-"};
  for (int i = 0; i < 12; ++i) {
    const QString caption = QString::fromLatin1(captions[i]);
    SpeedButtons[i] = Boton(pnlNumerico1, QStringLiteral("SpeedButton%1").arg(i + 1), caption);
    SpeedButtons[i]->setMinimumHeight(44);
    teclas->addWidget(SpeedButtons[i], i / 3, i % 3);
    connect(SpeedButtons[i], &QPushButton::clicked, this, [this, caption] {
      Teclear([this, caption] {
        if (caption == QLatin1String("<-")) Estado.Retroceso();
        else if (caption == QLatin1String(".")) Estado.PuntoDecimal();
        else Estado.Digito(caption.at(0));
      });
    });
  }
  return pnlNumerico1;
}

// Creates six blank buttons that Refrescar fills with the caption, tag and enabled state of the
// current section's quick actions.
QWidget* TfrmEditarRenglon::ConstruirAcciones() {
  pnlAccionesRapidas = Panel(this, QStringLiteral("pnlAccionesRapidas"));
  pnlAccionesRapidas->setFixedWidth(150);
  auto* columna = new QVBoxLayout(pnlAccionesRapidas);
  lblAccionesRapidas = Etiqueta(pnlAccionesRapidas, QStringLiteral("lblAccionesRapidas"), 12, true);
  lblAccionesRapidas->setWordWrap(true);
  columna->addWidget(lblAccionesRapidas);
  for (int i = 0; i < 6; ++i) {
    btnAccion[i] = Boton(pnlAccionesRapidas, QStringLiteral("btnAccion%1").arg(i + 1), QString());
    btnAccion[i]->setMinimumHeight(44);
    columna->addWidget(btnAccion[i]);
    // The pointer is captured rather than a value, so the handler reads the tag at click time. The
    // tag changes with the section, and one read here would be missing.
    QPushButton* b = btnAccion[i];
    // btnAccionRapidaClick: the button's tag is its value × 100.
    connect(b, &QPushButton::clicked, this, [this, b] { Teclear([this, b] { Estado.AccionRapida(b->property("Tag").toInt()); }); });
  }
  columna->addStretch(1);
  return pnlAccionesRapidas;
}

QWidget* TfrmEditarRenglon::ConstruirComentario() {
  pnlComentario = Panel(this, QStringLiteral("pnlComentario"));
  auto* columna = new QVBoxLayout(pnlComentario);
  lblTituloComentario = Etiqueta(pnlComentario, QStringLiteral("lblTituloComentario"), 14, true);
  lblTituloComentario->setText(QStringLiteral("Comentario / Instrucciones"));
  columna->addWidget(lblTituloComentario);
  auto* fila = new QHBoxLayout;
  memoComentario = new QPlainTextEdit(pnlComentario);
  memoComentario->setObjectName(QStringLiteral("memoComentario"));
  memoComentario->setMaximumHeight(90);
  fila->addWidget(memoComentario, 1);
  auto* botones = new QVBoxLayout;
  btnLimpiarComentario = Boton(pnlComentario, QStringLiteral("btnLimpiarComentario"), QStringLiteral("Agregar +"));
  btnBorrarComentario = Boton(pnlComentario, QStringLiteral("btnBorrarComentario"), QStringLiteral("Limpiar"));
  botones->addWidget(btnLimpiarComentario);
  botones->addWidget(btnBorrarComentario);
  fila->addLayout(botones);
  columna->addLayout(fila);
  connect(btnLimpiarComentario, &QPushButton::clicked, this, &TfrmEditarRenglon::btnLimpiarComentarioClick);
  // Both copies are cleared: CambiarSeccion refills the box from Estado.Comentario when the
  // comment section is entered, so text left there would come back.
  connect(btnBorrarComentario, &QPushButton::clicked, this, [this] {
    memoComentario->clear();
    Estado.Comentario.clear();
  });
  lblComentariosRapidos = Etiqueta(pnlComentario, QStringLiteral("lblComentariosRapidos"), 12, true);
  lblComentariosRapidos->setText(QStringLiteral("Comentarios Rápidos"));
  columna->addWidget(lblComentariosRapidos);
  pnlComentariosRapidos = Panel(pnlComentario, QStringLiteral("pnlComentariosRapidos"));
  auto* rejilla = new QGridLayout(pnlComentariosRapidos);
  // Eight places in two rows of four, so index 5 lands in row 1, column 1. They stay hidden until
  // RefrescarComentariosRapidos has a text for them.
  for (int i = 0; i < 8; ++i) {
    btnComentario[i] = Boton(pnlComentariosRapidos, QStringLiteral("btnComentario%1").arg(i + 1), QString());
    btnComentario[i]->setMinimumHeight(36);
    btnComentario[i]->setVisible(false);
    rejilla->addWidget(btnComentario[i], i / 4, i % 4);
    QPushButton* b = btnComentario[i];
    // The text is read from the button at click time because RefrescarComentariosRapidos can
    // change it after this connection is made.
    connect(b, &QPushButton::clicked, this, [this, b] { btnComentarioRapidoClick(b->text()); });
  }
  columna->addWidget(pnlComentariosRapidos);
  columna->addStretch(1);
  return pnlComentario;
}

// Maps a section to its button by ordinal, so the array must keep the enum's order. The members
// are set by ConstruirSecciones, which must have run before.
QPushButton* TfrmEditarRenglon::BotonSeccion(TSeccionRenglon Seccion) const {
  QPushButton* const botones[] = {sbCantidad, sbPrecio, sbDescuento, sbComentario, sbOpcionales, sbAdicionales};
  return botones[int(Seccion)];
}

// --- Opening --------------------------------------------------------------------------------------

void TfrmEditarRenglon::Abrir() {
  const QString id = Estado.idProductoEditado;
  // The pairs carry pointers to the member tables, so the queries fill the members even though the
  // loop works on copies of the pairs. A failure throws before Preparar runs and leaves m_abierto
  // false.
  for (auto [sql, tabla] : {std::pair{TEstadoEditarRenglon::SqlOpcionales(id), &dssqlqryOpcionales},
                            std::pair{TEstadoEditarRenglon::SqlAdicionales(id), &dssqlqryAdicionales}}) {
    QString error;
    if (!CargarQueryDesdeFS(sql, *tabla, &error))
      throw std::runtime_error(("No se pueden leer los opcionales del producto: " + error).toStdString());
  }
  // The caller's choice of section buttons, before the opening adds its own.
  for (int i = 0; i < 6; ++i) BotonSeccion(TSeccionRenglon(i))->setVisible(Estado.BotonVisible[i]);
  Estado.Preparar(dssqlqryOpcionales, dssqlqryAdicionales);
  // Set last, so that an opening that failed is not taken for a finished one: showEvent finds the
  // flag false and tries again.
  m_abierto = true;
}

void TfrmEditarRenglon::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  if (!m_abierto) {
    // An exception must not escape from a Qt event handler, so here the failure is logged and the
    // window goes on showing what Estado holds. A caller that needs to know about the failure
    // calls Abrir itself before showing.
    try {
      Abrir();
    } catch (const std::exception& e) {
      EscribirLogError(QStringLiteral("TfrmEditarRenglon: ") + MensajeDe(e));
    }
  }
  if (Footer->Guardar) Footer->Guardar->setText(Estado.EditandoRenglon ? QStringLiteral("ACTUALIZAR") : QStringLiteral("AGREGAR"));
  RefrescarComentariosRapidos();
  lblNombreProducto->setText(Estado.NombreProducto);
  lblPrecioHeader->setText(QStringLiteral("$ ") + TEstadoEditarRenglon::Moneda(Estado.PrecioOriginal));
  memoComentario->setPlainText(Estado.Comentario);
  // Set again because Preparar may have changed BotonVisible since Abrir applied the caller's
  // choice.
  for (int i = 0; i < 6; ++i) BotonSeccion(TSeccionRenglon(i))->setVisible(Estado.BotonVisible[i]);
  // The rows must exist before CambiarSeccion runs, as it shows or hides them according to the
  // section.
  ConstruirFilas();
  CambiarSeccion(Estado.SeccionActual());
  // The window is reused, so it goes back to its starting size before it is centred; centring
  // first would place it by the old size.
  resize(704, 509);
  CentrarSobre(this, parentWidget());
  // The keyboard comes to the editor even where no window manager hands it over.
  raise();
  activateWindow();
}

void TfrmEditarRenglon::hideEvent(QHideEvent* Evento) {
  // The next showing then loads the product again, unless Abrir is called before it and sets the
  // flag.
  m_abierto = false;
  TfrmBase::hideEvent(Evento);
}

// Shows as many buttons as there are comments, up to eight. With three comments, indexes 0 to 2
// are shown and 3 to 7 are hidden and emptied; comments past the eighth get no button here.
void TfrmEditarRenglon::RefrescarComentariosRapidos() {
  const QStringList comentarios = TEstadoEditarRenglon::CargarComentariosRapidos();
  for (int i = 0; i < 8; ++i) {
    btnComentario[i]->setVisible(i < comentarios.size());
    btnComentario[i]->setText(i < comentarios.size() ? comentarios[i] : QString());
  }
}

void TfrmEditarRenglon::ConstruirFilas() {
  // The lists hold plain pointers to widgets inside m_contenidoFilas, so they are emptied before
  // it is deleted. Deleting it also frees the rows, the headers and the m_filas layout; on the
  // first call it is null and the delete does nothing.
  m_filasOpciones.clear();
  m_filasAdicionales.clear();
  m_encabezados.clear();
  delete m_contenidoFilas;
  m_contenidoFilas = new QWidget;
  m_contenidoFilas->setObjectName(QStringLiteral("pnlFilas"));
  m_filas = new QVBoxLayout(m_contenidoFilas);
  // Builds one row and returns its controls; a null grupo marks an add-on. The row and its
  // handlers keep pointers to Estado's own groups and items, so the rows must be rebuilt whenever
  // Estado replaces those objects.
  const auto fila = [this](TGrupoOpcional* grupo, TProductoOpcional* item) {
    auto* w = new QWidget(m_contenidoFilas);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    // The values follow the field order of TFila. Precio is left out and stays null unless a price
    // is shown below.
    TFila f{grupo, item, Boton(w, QStringLiteral("btnMenosFila"), QStringLiteral("-")),
            Boton(w, QStringLiteral("btnMasFila"), QStringLiteral("+")), Etiqueta(w, QStringLiteral("lblCantidadFila"), 16, true),
            Etiqueta(w, QStringLiteral("lblNombreFila"), 14)};
    f.Menos->setFixedSize(40, 36);
    f.Mas->setFixedSize(40, 36);
    f.Cantidad->setMinimumWidth(32);
    f.Cantidad->setAlignment(Qt::AlignCenter);
    f.Nombre->setText(item->Nombre);
    h->addWidget(f.Menos);
    h->addWidget(f.Cantidad);
    h->addWidget(f.Mas);
    h->addWidget(f.Nombre, 1);
    // An add-on becomes a sale line charged at its own price: the row says how much.
    const double precio = !grupo && Estado.PrecioAdicional ? Estado.PrecioAdicional(item->id) : -1.0;
    // The value -1 stands for no price: the row is an option, or the PrecioAdicional function is
    // not set. A price of 0 still gets its label.
    if (precio >= 0) {
      f.Precio = Etiqueta(w, QStringLiteral("lblPrecioFila"), 14);
      f.Precio->setText(QStringLiteral("$ ") + TEstadoEditarRenglon::Moneda(precio));
      f.Precio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      h->addWidget(f.Precio);
    }
    m_filas->addWidget(w);
    // After a change the whole list is refreshed, not just this row: whether "+" is enabled
    // depends on the group, so adding one option can change the buttons of its neighbours.
    const auto cambio = [this, grupo, item](int delta) {
      if (grupo) {
        Estado.CambiarOpcion(*grupo, *item, delta);
        RefrescarFilas(m_filasOpciones);
      } else {
        Estado.CambiarAdicional(*item, delta);
        RefrescarFilas(m_filasAdicionales);
      }
    };
    connect(f.Menos, &QPushButton::clicked, this, [cambio] { cambio(-1); });
    connect(f.Mas, &QPushButton::clicked, this, [cambio] { cambio(+1); });
    return f;
  };
  for (const auto& g : Estado.Grupos()) {
    QLabel* encabezado = Etiqueta(m_contenidoFilas, QStringLiteral("lblGrupo"), 15, true);
    encabezado->setText(g->Encabezado());
    m_encabezados.push_back(encabezado);
    m_filas->addWidget(encabezado);
    for (TProductoOpcional* o : g->Opciones) m_filasOpciones.push_back(fila(g.get(), o));
  }
  for (const auto& a : Estado.FilasAdicionales()) m_filasAdicionales.push_back(fila(nullptr, a.get()));
  m_filas->addStretch(1);
  // The scroll area becomes the owner of the panel, which was created without a parent. This comes
  // after the layout is set and filled, as QScrollArea requires a widget's layout to be in place
  // before it is handed over.
  sbFilas->setWidget(m_contenidoFilas);
  RefrescarFilas(m_filasOpciones);
  RefrescarFilas(m_filasAdicionales);
}

void TfrmEditarRenglon::RefrescarFilas(const std::vector<TFila>& Filas) {
  for (const TFila& f : Filas) {
    f.Cantidad->setText(TextoCantidad(*f.Item));
    f.Menos->setEnabled(TEstadoEditarRenglon::MenosHabilitado(*f.Item));
    // An add-on has no group and its "+" stays enabled; testing for null first also keeps the
    // group from being dereferenced for those rows.
    f.Mas->setEnabled(!f.Grupo || TEstadoEditarRenglon::MasHabilitado(*f.Grupo));
  }
}

// --- Sections and display -------------------------------------------------------------------------

void TfrmEditarRenglon::CambiarSeccion(TSeccionRenglon Seccion) {
  // The state changes first because Partes, and Display inside Refrescar, answer for the section
  // that is current in Estado.
  Estado.CambiarSeccion(Seccion);
  // Setting the six check marks also undoes the flip a checkable button makes by itself: clicking
  // the section already open leaves its button checked.
  for (int i = 0; i < 6; ++i) BotonSeccion(TSeccionRenglon(i))->setChecked(TSeccionRenglon(i) == Seccion);
  setWindowTitle(TEstadoEditarRenglon::CaptionSeccion(Seccion));
  if (Seccion == TSeccionRenglon::srComentario) memoComentario->setPlainText(Estado.Comentario);
  const TPartesSeccion p = Estado.Partes();
  pnlNumerico1->setVisible(p.Teclado);
  pnlBotonesMasMenos->setVisible(p.MasMenos);
  pnlTipoDescuento->setVisible(p.TipoDescuento);
  pnlComentario->setVisible(p.Comentario);
  // Options and add-ons share one scroll area. It is shown for either section, and the loops below
  // choose which rows appear inside it.
  sbFilas->setVisible(p.FilasOpcionales || p.FilasAdicionales);
  // The quantity label's parent is the row's own widget, so hiding it hides the buttons, name and
  // price along with it.
  for (const TFila& f : m_filasOpciones) f.Cantidad->parentWidget()->setVisible(p.FilasOpcionales);
  for (QLabel* e : m_encabezados) e->setVisible(p.FilasOpcionales);
  for (const TFila& f : m_filasAdicionales) f.Cantidad->parentWidget()->setVisible(p.FilasAdicionales);
  TituloPanel->setVisible(p.PanelTitulo);
  if (p.Comentario) memoComentario->setFocus();
  Refrescar();
}

// Redraws the title strip, the discount type marks and the quick actions from Estado without
// changing it. It does not touch the option and add-on rows, which RefrescarFilas updates.
void TfrmEditarRenglon::Refrescar() {
  const TDisplayEditor d = Estado.Display();
  lblSeccionTitulo->setText(d.Titulo);
  lblValorGrande->setText(d.ValorGrande);
  lblValorGrande->setVisible(d.ValorGrandeVisible);
  lblInfoAdicional->setText(d.InfoAdicional);
  lblInfoAdicional->setVisible(d.InfoAdicionalVisible);
  btnDescuentoPorcentaje->setChecked(Estado.TipoDescuento == 0);
  btnDescuentoMonto->setChecked(Estado.TipoDescuento == 1);
  const TAccionesRapidas a = Estado.AccionesRapidas();
  pnlAccionesRapidas->setVisible(a.Visible);
  lblAccionesRapidas->setText(a.Etiqueta);
  for (int i = 0; i < 6; ++i) {
    const bool hay = i < int(a.Botones.size());
    btnAccion[i]->setVisible(hay);
    // Past the end of the list there is no entry to read. With four actions, buttons 5 and 6 are
    // hidden and keep their old caption and tag.
    if (!hay) continue;
    btnAccion[i]->setText(a.Botones[i].Caption);
    // The click handler made in ConstruirAcciones reads this property back and passes it to
    // Estado.AccionRapida.
    btnAccion[i]->setProperty("Tag", a.Botones[i].Tag);
    btnAccion[i]->setEnabled(a.Botones[i].Habilitado);
  }
}

// Joins a change of Estado to the redraw that must follow it. A handler that changed Estado
// without it would leave the old value on screen.
void TfrmEditarRenglon::Teclear(const std::function<void()>& Cambio) {
  Cambio();
  Refrescar();
}

void TfrmEditarRenglon::keyPressEvent(QKeyEvent* Evento) {
  // While the comment is being written, keys that reach the window are not taken as numbers, and
  // Enter does not accept the dialog.
  if (memoComentario->hasFocus()) {
    TfrmBase::keyPressEvent(Evento);
    return;
  }
  const int k = Evento->key();
  if (k == Qt::Key_Return || k == Qt::Key_Enter) {
    actGrabar->trigger();
    return;
  }
  if (k == Qt::Key_Escape) {
    actCancelar->trigger();
    return;
  }
  // Backspace is matched by key code and turned into '\b', the form passed to Estado.Tecla. Keys
  // without text, such as the arrows, give a null character and go on to the base class.
  const QChar c = k == Qt::Key_Backspace ? QLatin1Char('\b') : Evento->text().isEmpty() ? QChar() : Evento->text().at(0);
  if (!c.isNull() && Estado.Tecla(c)) {
    Refrescar();
    return;
  }
  TfrmBase::keyPressEvent(Evento);
}

// --- Comments and accepting -----------------------------------------------------------------------

void TfrmEditarRenglon::btnComentarioRapidoClick(const QString& Texto) {
  // The quick comment is joined to what the box holds now, including text typed by hand, and the
  // result is copied to Estado so both agree.
  memoComentario->setPlainText(TEstadoEditarRenglon::AnexarComentario(memoComentario->toPlainText(), Texto));
  Estado.Comentario = memoComentario->toPlainText();
}

void TfrmEditarRenglon::btnLimpiarComentarioClick() {
  if (!AbrirListaComentarios) {
    EscribirLog(QStringLiteral("TfrmEditarRenglon: la lista de comentarios no está disponible"));
    return;
  }
  // Cancelling, or picking an empty text, leaves the comment as it was. The quick buttons are
  // reloaded in both cases, so they match the stored comments after the list closes.
  if (const std::optional<QString> elegido = AbrirListaComentarios(); elegido && !elegido->isEmpty())
    btnComentarioRapidoClick(*elegido);
  RefrescarComentariosRapidos();
}

void TfrmEditarRenglon::actGrabarExecute() {
  // The groups are checked before anything is written: with an incomplete group the message is
  // shown, the window stays open and the sale's add-on lines are untouched.
  if (!Estado.GruposValidos()) {
    MensajeModal(QStringLiteral("Opcionales incompletos"), Estado.TextoOpcionalesIncompletos(), TTipoMensaje::Informacion);
    return;
  }
  // Text typed by hand lives in the box until this point, so it is copied before the caller reads
  // Estado.
  Estado.Comentario = memoComentario->toPlainText();
  if (!Mostrador) {
    EscribirLog(QStringLiteral("TfrmEditarRenglon: sin venta, los adicionales no se reconstruyen"));
  } else {
    try {
      // The lambda handles pending window events when the rebuild calls it. If the rebuild throws,
      // the error is logged and shown and the method returns before done, so the caller does not
      // receive mrOk.
      ReconstruirAdicionales(*Mostrador, Estado, [] { QCoreApplication::processEvents(); });
    } catch (const std::exception& e) {
      EscribirLogError(QStringLiteral("TfrmEditarRenglon.actGrabarExecute: ") + MensajeDe(e));
      MensajeModal(QStringLiteral("Error"), MensajeDe(e), TTipoMensaje::Error);
      return;
    }
  }
  done(mrOk);
}
