#pragma once
// The routines of the shared-utilities module that take a widget or read the screens: zoom,
// menu-item copies, caret-keeping focus, the window theme and option chooser seams, combo
// filling, the accent colours and the companion browser's launch.

#include "data/globales.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QAction;
class QLineEdit;
class QUrl;
class QWidget;

// --- Zoom -----------------------------------------------------------------------------------

// Pixels per inch after the zoom: Dpi x ZoomPorciento / 100, rounded half to even.
int PuntosPorPulgadaConZoom(int Dpi, int ZoomPorciento);
// Rescales the window from its current pixels per inch to that value x `Zoom` / 100: fonts,
// the geometry of the controls no layout places, and the explicit minimum and maximum sizes;
// the window keeps its width.
void AplicarZoom(QWidget* Formulario);

// --- Menus and edits ------------------------------------------------------------------------

// A deep copy of a menu item: caption, shortcut, checked state, enabled and visible state,
// icon and data, and, recursively, its sub-menu. Triggering the copy runs what is bound to the
// source's triggered signal. Named after the source + "Copia"; the caller owns the copy.
QAction* CopiarItemMenu(QAction* Item);
// Focuses the edit when it can take the focus, keeping its caret where it was.
void EnfocarEditConservandoCursor(QLineEdit* Edit);
void EnfocarEditSinPerderCursor(QLineEdit* Edit);

// --- Window theme ---------------------------------------------------------------------------

// The theme of the visual kit, installed by it: applies palette, fonts, icons and, when asked,
// the header to a window. While nothing is installed the call is logged and the window is left
// as it is.
using TGanchoAplicarTemaFormulario = std::function<void(QWidget* formulario, bool conEncabezado)>;
void InstalarAplicarTemaFormulario(TGanchoAplicarTemaFormulario gancho);
void AplicarEncabezado(QWidget* Formulario);

// --- Option chooser -------------------------------------------------------------------------

struct TOpcionSeleccion {
  QString Texto;  // as written in the list of options
  QString Clave;  // the part before its first ':'
};
// The option window, installed by the visual kit: shows the title in its header and the options
// in a list, and gives the key of the selected option when closed with OK (nullopt otherwise).
using TVentanaSeleccionaOpcion =
    std::function<std::optional<QString>(const QString& titulo, const QList<TOpcionSeleccion>& opciones)>;
void InstalarVentanaSeleccionaOpcion(TVentanaSeleccionaOpcion ventana);
// The title shown: Titulo trimmed, or "Seleccione una Opción" when blank.
QString TituloSeleccionarOpcion(const QString& Titulo);
// The non-blank options of a ';'-separated list, with their keys.
QList<TOpcionSeleccion> OpcionesSeleccionarOpcion(const QString& Opciones);
// The key of the chosen option (at most 255 characters); empty when cancelled or while no
// window is installed (then logged).
QString SeleccionarOpcion(const QString& Titulo, const QString& Opciones);

// --- Combos ---------------------------------------------------------------------------------

// The program's own combo box of the visual kit, installed by it. Each call answers false when
// the widget is not such a combo.
struct TGanchosComboLite {
  std::function<bool(QWidget* combo, const QString& texto, const QString& clave)> AgregarItem;
  std::function<bool(QWidget* combo, int indice)> EstablecerIndice;
};
void InstalarGanchosComboLite(const TGanchosComboLite& ganchos);
// When the dataset is not empty, adds one item per record (shown as CampoTexto, carrying
// CampoClave) from the first record on, then selects the first item. Takes a QComboBox or the
// program's own combo.
void CargarComboDesdeDataSet(QWidget* Combo, TDataSet& DataSet, const QString& CampoClave, const QString& CampoTexto);

// --- Accent colours -------------------------------------------------------------------------

// The theme's accent colour and its light form, painted by the accented controls; set from the
// `Color` setting by AplicarEsquemaColores. Start as the scheme "naranja".
extern QColor ColorAcento;
extern QColor ColorAcentoClaro;
// Each channel c becomes c + (255 - c) x Porcentaje / 100, rounded to the nearest.
QColor AclararColor(const QColor& ColorOrigen, int Porcentaje);
// Black on white and light backgrounds, white on dark ones (and on an invalid colour).
QColor ColorFuenteContraste(const QColor& Fondo);
// Sets both accent colours from a scheme name (compared in lower case); an unknown name gives
// the scheme "naranja".
void AplicarEsquemaColores(const QString& Nombre);

// --- Web browser ----------------------------------------------------------------------------

// Opens an address in the system's web browser; true when it could. Every window that opens a
// link goes through here. By default QDesktopServices::openUrl; tests install a recorder (an
// empty function restores the default).
using TAbrirDireccion = std::function<bool(const QUrl& Direccion)>;
void InstalarAbrirDireccion(TAbrirDireccion Abrir);
bool AbrirDireccion(const QUrl& Direccion);

// --- Companion browser ----------------------------------------------------------------------

// Starts the companion browser on the screens of this computer (see AbrirNavegadorEnMonitores);
// the process id, 0 when nothing was started.
qint64 AbrirNavegador(const QString& Url, int Reserva, bool PantallaCompleta, bool SegundoMonitor);
