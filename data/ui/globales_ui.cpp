// The widget routines of the shared-utilities module.
#include "data/ui/globales_ui.h"
#include "data/ui/uinstalar_data_ui.h"

#include "data/ganchos_declarados.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMutex>
#include <QPalette>
#include <QScreen>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// Guards the hooks below. It is not recursive, so no hook may be called while it is held.
QMutex g_mutexGanchosUI;
TGanchoAplicarTemaFormulario g_aplicarTema;
TVentanaSeleccionaOpcion g_seleccionaOpcion;
TGanchosComboLite g_comboLite;
TAbrirDireccion g_abrirDireccion;

// Returns a copy taken under the lock. The caller then tests and runs that copy unlocked, so a
// hook may take its time or install another hook, and a replacement made meanwhile cannot pull it
// away mid-call.
template <class T>
T Leer(const T& gancho) {
  QMutexLocker l(&g_mutexGanchosUI);
  return gancho;
}

// The kit answers these: while one is empty its callers only log (no themed header, no option
// chosen, the kit's combos left unfilled).
template <class T>
bool DeclararRequerido(const char* Nombre, const T& Gancho) {
  // The check keeps a reference, not a copy, so it sees a hook installed after the declaration.
  // Gancho must therefore outlive the check, as the globals of this unit do.
  return DeclararGancho(QLatin1String(Nombre), TNecesidadGancho::Requerido, [&Gancho] {
    QMutexLocker l(&g_mutexGanchosUI);
    return static_cast<bool>(Gancho);
  });
}

// Rounds halves away from zero: 7 x 1.5 = 10.5 gives 11.
int Escalar(int valor, double factor) { return int(std::lround(double(valor) * factor)); }

QSize EscalarTamano(const QSize& s, double factor) {
  // QWIDGETSIZE_MAX means "no limit" and stays as it is, so a control limited only in height keeps
  // its free width.
  auto dimension = [factor](int v) { return v >= QWIDGETSIZE_MAX ? v : Escalar(v, factor); };
  return QSize(dimension(s.width()), dimension(s.height()));
}

QFont FuenteEscalada(QFont f, double factor) {
  // Qt answers -1 for the point size of a font set in pixels, and the reverse, so just the unit
  // the font uses is scaled. The pixel size stops at 1 because Qt rejects zero.
  if (f.pointSizeF() > 0)
    f.setPointSizeF(f.pointSizeF() * factor);
  else if (f.pixelSize() > 0)
    f.setPixelSize(qMax(1, Escalar(f.pixelSize(), factor)));
  return f;
}

// One control: its size limits and, when no layout places it, its position and size.
void EscalarControl(QWidget* w, double factor) {
  // A (0, 0) minimum and a QWIDGETSIZE_MAX maximum are the defaults, so only limits set on purpose
  // are touched.
  if (w->minimumSize() != QSize(0, 0)) w->setMinimumSize(EscalarTamano(w->minimumSize(), factor));
  if (w->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
    w->setMaximumSize(EscalarTamano(w->maximumSize(), factor));
  QWidget* padre = w->parentWidget();
  // A layout would overwrite the geometry, and a child that is a window of its own has screen
  // coordinates, so neither is moved here.
  if (padre && !padre->layout() && !w->isWindow())
    w->setGeometry(Escalar(w->x(), factor), Escalar(w->y(), factor), Escalar(w->width(), factor),
                   Escalar(w->height(), factor));
}

// The colour of the channel c lightened: c + (255 - c) x p / 100, the integer division
// rounded to the nearest (half away from zero), kept within 0..255.
int AclararCanal(int c, int porcentaje) {
  const qint64 producto = qint64(255 - c) * porcentaje;
  const qint64 mitad = 50;
  // C++ division truncates towards zero, so the half is added on the magnitude and the sign put
  // back. With c = 100 and -50 percent, 155 x -50 = -7750 becomes -(7800 / 100) = -78, and the
  // channel ends at 22.
  const qint64 cociente = producto >= 0 ? (producto + mitad) / 100 : -((-producto + mitad) / 100);
  return int(std::clamp<qint64>(c + cociente, 0, 255));
}

}  // namespace

// --- Zoom -------------------------------------------------------------------------------------

int PuntosPorPulgadaConZoom(int Dpi, int ZoomPorciento) {
  const qint64 producto = qint64(Dpi) * ZoomPorciento;
  qint64 cociente = producto / 100;
  const qint64 resto = producto % 100;
  // An exact half goes to the even neighbour: 90 x 125 = 11250 stays at 112, while 90 x 115 =
  // 10350 goes from 103 to 104. Anything above the half goes up.
  if (resto > 50 || (resto == 50 && (cociente % 2) != 0)) ++cociente;
  return int(cociente);
}

// Works out one factor and applies it to the fonts, then the controls at every depth, then the
// window. The starting value is the screen's, which the change does not alter, so a second call
// scales the window again: call it once per window.
void AplicarZoom(QWidget* Formulario) {
  if (!Formulario) return;
  const int desde = Formulario->logicalDpiY();
  const int hasta = PuntosPorPulgadaConZoom(desde, Zoom);
  // Covers a zoom of 100 percent, and any zoom so close to it that the rounded value does not
  // move.
  if (desde <= 0 || hasta <= 0 || hasta == desde) return;
  // Taken from the rounded pixels per inch rather than from Zoom itself: 96 at 150 percent gives
  // 144 / 96 = 1.5.
  const double factor = double(hasta) / double(desde);
  // Read before anything changes, because new fonts and size limits can resize the window on their
  // own.
  const int ancho = Formulario->width();
  const int alto = Formulario->height();
  const QList<QWidget*> controles = Formulario->findChildren<QWidget*>();
  // Fonts: the window's and every font a control sets for itself (the others follow their
  // parent), each scaled from its size before the change, so none is scaled twice.
  QList<QPair<QWidget*, QFont>> fuentes{{Formulario, Formulario->font()}};
  for (QWidget* control : controles)
    if (control->testAttribute(Qt::WA_SetFont)) fuentes.append({control, control->font()});
  for (const auto& [control, fuente] : fuentes) control->setFont(FuenteEscalada(fuente, factor));
  for (QWidget* control : controles) EscalarControl(control, factor);
  if (Formulario->minimumSize() != QSize(0, 0)) Formulario->setMinimumSize(EscalarTamano(Formulario->minimumSize(), factor));
  if (Formulario->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
    Formulario->setMaximumSize(EscalarTamano(Formulario->maximumSize(), factor));
  // Qt keeps the size within the limits scaled just above, so a scaled minimum wider than ancho
  // still widens the window.
  Formulario->resize(ancho, Escalar(alto, factor));
}

// --- Menus and edits --------------------------------------------------------------------------

QAction* CopiarItemMenu(QAction* Item) {
  if (!Item) return nullptr;
  // Made without a parent, which is what leaves the copy to the caller.
  auto* copia = new QAction(nullptr);
  copia->setObjectName(Item->objectName() + QStringLiteral("Copia"));
  copia->setText(Item->text());
  copia->setIcon(Item->icon());
  copia->setToolTip(Item->toolTip());
  copia->setShortcuts(Item->shortcuts());
  copia->setSeparator(Item->isSeparator());
  // Must come before setChecked, which has no effect on an action that is not checkable.
  copia->setCheckable(Item->isCheckable());
  copia->setChecked(Item->isChecked());
  copia->setEnabled(Item->isEnabled());
  copia->setVisible(Item->isVisible());
  copia->setData(Item->data());
  // Whatever handles the source handles the copy: its triggered signal is forwarded.
  QObject::connect(copia, &QAction::triggered, Item, &QAction::triggered);
  if (QMenu* submenu = Item->menu()) {
    // QAction::setMenu does not take ownership and an action cannot be a widget's parent, so the
    // menu is tied to the copy by the destroyed signal below. With the menu as the connection's
    // context, a menu deleted earlier is not deleted twice.
    auto* menu = new QMenu();
    menu->setObjectName(submenu->objectName() + QStringLiteral("Copia"));
    menu->setTitle(submenu->title());
    for (QAction* hijo : submenu->actions()) {
      QAction* copiaHijo = CopiarItemMenu(hijo);
      // Deleting the copied menu deletes its copied items, and each of those takes its own
      // sub-menu along, so the whole tree goes with the top copy.
      copiaHijo->setParent(menu);
      menu->addAction(copiaHijo);
    }
    copia->setMenu(menu);
    // The copied sub-menu lives as long as the copy.
    QObject::connect(copia, &QObject::destroyed, menu, [menu] { delete menu; });
  }
  return copia;
}

void EnfocarEditConservandoCursor(QLineEdit* Edit) {
  if (!Edit) return;
  // Taking the focus can move the caret, so it is read first and put back afterwards, also when
  // the edit is hidden or disabled and gets no focus.
  const int posicion = Edit->cursorPosition();
  if (Edit->isVisible() && Edit->isEnabled()) Edit->setFocus(Qt::OtherFocusReason);
  Edit->setCursorPosition(posicion);
}

void EnfocarEditSinPerderCursor(QLineEdit* Edit) { EnfocarEditConservandoCursor(Edit); }

// --- Window theme -----------------------------------------------------------------------------

void InstalarAplicarTemaFormulario(TGanchoAplicarTemaFormulario gancho) {
  QMutexLocker l(&g_mutexGanchosUI);
  g_aplicarTema = std::move(gancho);
}

void AplicarEncabezado(QWidget* Formulario) {
  // The copy is used for both the test and the call, so a hook removed in between cannot leave an
  // empty function to run.
  const auto tema = Leer(g_aplicarTema);
  if (!tema) {
    EscribirLog(QStringLiteral("AplicarEncabezado: el tema de las ventanas no está disponible (") +
                (Formulario ? Formulario->objectName() : QString()) + QStringLiteral(")"));
    return;
  }
  tema(Formulario, true);
}

// --- Option chooser ---------------------------------------------------------------------------

void InstalarVentanaSeleccionaOpcion(TVentanaSeleccionaOpcion ventana) {
  QMutexLocker l(&g_mutexGanchosUI);
  g_seleccionaOpcion = std::move(ventana);
}

QString TituloSeleccionarOpcion(const QString& Titulo) {
  const QString titulo = Titulo.trimmed();
  return titulo.isEmpty() ? QStringLiteral("Seleccione una Opción") : titulo;
}

QList<TOpcionSeleccion> OpcionesSeleccionarOpcion(const QString& Opciones) {
  QList<TOpcionSeleccion> opciones;
  for (const QString& opcion : Opciones.split(QLatin1Char(';'), Qt::KeepEmptyParts)) {
    // Blank pieces, such as the one after a trailing ';', are dropped; the others keep their
    // spaces.
    if (opcion.trimmed().isEmpty()) continue;
    const int dosPuntos = opcion.indexOf(QLatin1Char(':'));
    // "1:Contado;;2" gives "1:Contado" with key "1" and "2" with key "2"; in "A:B:C" the key is
    // "A".
    opciones.append({opcion, dosPuntos < 0 ? opcion : opcion.left(dosPuntos)});
  }
  return opciones;
}

QString SeleccionarOpcion(const QString& Titulo, const QString& Opciones) {
  const auto ventana = Leer(g_seleccionaOpcion);
  if (!ventana) {
    EscribirLog(QStringLiteral("SeleccionarOpcion: la ventana de opciones no está disponible (") + Titulo +
                QStringLiteral(")"));
    return QString();
  }
  const std::optional<QString> clave = ventana(TituloSeleccionarOpcion(Titulo), OpcionesSeleccionarOpcion(Opciones));
  return clave ? clave->left(255) : QString();
}

// --- Combos -----------------------------------------------------------------------------------

void InstalarGanchosComboLite(const TGanchosComboLite& ganchos) {
  QMutexLocker l(&g_mutexGanchosUI);
  g_comboLite = ganchos;
}

void CargarComboDesdeDataSet(QWidget* Combo, TDataSet& DataSet, const QString& CampoClave, const QString& CampoTexto) {
  // An empty dataset leaves the combo as it was, with its items and selection.
  if (!Combo || DataSet.IsEmpty()) return;
  auto* combo = qobject_cast<QComboBox*>(Combo);
  const TGanchosComboLite lite = Leer(g_comboLite);
  // The two kinds of combo differ just in these two calls, so the loop below serves both.
  std::function<bool(const QString&, const QString&)> agregar;
  std::function<bool(int)> seleccionar;
  if (combo) {
    agregar = [combo](const QString& texto, const QString& clave) {
      combo->addItem(texto, clave);
      return true;
    };
    seleccionar = [combo](int indice) {
      combo->setCurrentIndex(indice);
      return true;
    };
  } else if (lite.AgregarItem && lite.EstablecerIndice) {
    // Captures the local copy of the hooks by reference, which holds because neither function
    // outlives this call.
    agregar = [&lite, Combo](const QString& texto, const QString& clave) { return lite.AgregarItem(Combo, texto, clave); };
    seleccionar = [&lite, Combo](int indice) { return lite.EstablecerIndice(Combo, indice); };
  } else {
    EscribirLog(QStringLiteral("CargarComboDesdeDataSet: el control ") + Combo->objectName() +
                QStringLiteral(" no es un combo disponible"));
    return;
  }
  // Moves the caller's dataset and does not put it back: it ends past the last record, or on the
  // record whose item was refused. The combo is not cleared first, so new items follow those
  // already there.
  for (DataSet.First(); !DataSet.Eof(); DataSet.Next()) {
    // A false answer means the widget is not the kit's combo, so the load stops and nothing is
    // selected.
    if (!agregar(DataSet.FieldByName(CampoTexto).AsString(), DataSet.FieldByName(CampoClave).AsString())) {
      EscribirLog(QStringLiteral("CargarComboDesdeDataSet: el control ") + Combo->objectName() +
                  QStringLiteral(" no es un combo disponible"));
      return;
    }
  }
  seleccionar(0);
}

// --- Accent colours ---------------------------------------------------------------------------

QColor ColorAcento = QColor(0xFB, 0x3F, 0x1A);
// From (251, 63, 26), 20 percent gives (252, 101, 72): for green, 63 + (192 x 20 + 50) / 100 = 63
// + 38.
QColor ColorAcentoClaro = AclararColor(QColor(0xFB, 0x3F, 0x1A), 20);

// Converts to RGB first, as the colour may be held in another model. The result is opaque: the
// source's alpha is not carried over.
QColor AclararColor(const QColor& ColorOrigen, int Porcentaje) {
  const QColor rgb = ColorOrigen.toRgb();
  return QColor(AclararCanal(rgb.red(), Porcentaje), AclararCanal(rgb.green(), Porcentaje),
                AclararCanal(rgb.blue(), Porcentaje));
}

QColor ColorFuenteContraste(const QColor& Fondo) {
  if (!Fondo.isValid()) return QColor(Qt::white);
  const QColor rgb = Fondo.toRgb();
  if (rgb.red() == 255 && rgb.green() == 255 && rgb.blue() == 255) return QColor(Qt::black);
  // Weighted brightness from 0 to 1, green counting most. The accent (251, 63, 26) gives about
  // 0.45 and takes white text; (255, 193, 7) gives about 0.75 and takes black.
  const double luminancia = (0.299 * rgb.red() + 0.587 * rgb.green() + 0.114 * rgb.blue()) / 255.0;
  return (1.0 - luminancia) < 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

void AplicarEsquemaColores(const QString& Nombre) {
  // Names must be written in lower case here, since the name looked up has been lowered. The
  // colours carry no alpha byte, which QColor::fromRgb ignores, giving an opaque colour.
  static const struct {
    const char* nombre;
    QRgb acento;
  } kEsquemas[] = {
      {"amarillo", 0xFFC107},           {"azul", 0x303E9F},       {"celeste", 0x0288D1},
      {"lima", 0x9BCC29},               {"morado", 0x5E528D},     {"naranja", 0xFB3F1A},
      {"verde", 0x398E3D},              {"gris", 0xD2C9C4},       {"gris azulado", 0xCFCAE1},
      {"gris con naranja", 0xE16954},   {"gris con chocolate", 0x4D443E},
      {"chocolate con gris", 0xD2C9C4}, {"alzarina", 0xE6452C},   {"zanahoria", 0xEC6D2D},
      {"purpura real", 0xCFCAE1},       {"chocolate", 0x574A46},
  };
  const QString nombre = Nombre.toLower();
  // Stays when no scheme matches.
  QColor acento(0xFB, 0x3F, 0x1A);
  if (nombre == QLatin1String("sistema")) {
    // Reads the palette of this moment; a later change of the system's highlight shows only after
    // another call.
    acento = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
  } else {
    for (const auto& esquema : kEsquemas)
      if (nombre == QLatin1String(esquema.nombre)) {
        acento = QColor::fromRgb(esquema.acento);
        break;
      }
  }
  ColorAcento = acento.toRgb();
  // Derived here so that the pair stays matched; code that sets ColorAcento alone leaves the light
  // form behind.
  ColorAcentoClaro = AclararColor(ColorAcento, 20);
}

// --- Web browser ------------------------------------------------------------------------------

void InstalarAbrirDireccion(TAbrirDireccion Abrir) {
  QMutexLocker l(&g_mutexGanchosUI);
  g_abrirDireccion = std::move(Abrir);
}

bool AbrirDireccion(const QUrl& Direccion) {
  const TAbrirDireccion abrir = Leer(g_abrirDireccion);
  // An installed function replaces the system browser entirely: its false is returned without
  // trying the default.
  if (abrir) return abrir(Direccion);
  return QDesktopServices::openUrl(Direccion);
}

// --- Companion browser ------------------------------------------------------------------------

qint64 AbrirNavegador(const QString& Url, int Reserva, bool PantallaCompleta, bool SegundoMonitor) {
  QList<QRect> monitores;
  QScreen* principal = QGuiApplication::primaryScreen();
  // The primary screen goes first whatever its place in screens(), and the loop skips it so it is
  // not listed twice. These are full screen areas, taskbar included.
  if (principal) monitores << principal->geometry();
  for (QScreen* pantalla : QGuiApplication::screens())
    if (pantalla != principal) monitores << pantalla->geometry();
  return AbrirNavegadorEnMonitores(Url, Reserva, PantallaCompleta, SegundoMonitor, monitores);
}

void DeclararGanchosUI() {
  DeclararRequerido("AplicarTemaFormulario", g_aplicarTema);
  DeclararRequerido("VentanaSeleccionaOpcion", g_seleccionaOpcion);
  // The members are declared one by one because CargarComboDesdeDataSet needs both. Installing
  // assigns into the same global, so these references stay valid.
  DeclararRequerido("GanchosComboLite.AgregarItem", g_comboLite.AgregarItem);
  DeclararRequerido("GanchosComboLite.EstablecerIndice", g_comboLite.EstablecerIndice);
  // The platform's browser answers while nothing is installed.
  DeclararGancho(QStringLiteral("AbrirDireccion"), TNecesidadGancho::Opcional, [] {
    QMutexLocker l(&g_mutexGanchosUI);
    return static_cast<bool>(g_abrirDireccion);
  });
}
