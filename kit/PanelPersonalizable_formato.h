#pragma once
// What the customisable panel keeps in its layout file, without any widget: the colour
// identifiers and the shortcut texts of the file (the platform's conventions the layout files
// were first written with), the entries of the file, and reading and writing them.
//
// The file is one JSON array on one line. Its first entry describes the panel ("Tipo" "config",
// the tab captions in "Tabs", each followed by CR LF); each further entry is one button, a table
// ("Tipo" "mesa") or a general button (any other "Tipo", or none). Readers accept a byte-order
// mark, any layout, and integers, fractions and exponents for every numeric key.

#include <QByteArray>
#include <QColor>
#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// --- Colours ---------------------------------------------------------------------------------

// A colour as the layout file stores it: 0x00BBGGRR for plain colours, the high bit set for the
// platform's system colours (clBtnFace is 0x8000000F), clNone 0x1FFFFFFF, clDefault 0x20000000.
using TColorPanel = quint32;
inline constexpr TColorPanel clSkyBlue = 0xF0CAA6;
inline constexpr TColorPanel clRed = 0x0000FF;
inline constexpr TColorPanel clBlack = 0x000000;
inline constexpr TColorPanel clWhite = 0xFFFFFF;

// The identifier of a colour: its name ("clSkyBlue") when the platform names it, else "$" and
// eight hexadecimal digits ("$00123456").
QString ColorAIdentificador(TColorPanel Color);
// The colour of an identifier (a name in any letter case, "$" with hexadecimal digits, or a
// decimal number); nullopt for a text that is none of them.
std::optional<TColorPanel> IdentificadorAColor(const QString& Texto);
// The colour painted on screen (system colours as the light desktop shows them).
QColor ColorPanelAQColor(TColorPanel Color);
TColorPanel QColorAColorPanel(const QColor& Color);
bool EsColorDeSistema(TColorPanel Color);
// The text colour over a background: black or a system colour gives white, white gives black,
// otherwise black when 1 - (0.299 R + 0.587 G + 0.114 B) / 255 is below 0.5, else white.
TColorPanel ColorContrastePanel(TColorPanel Fondo);
// Each channel c becomes c + (255 - c) x Porcentaje / 100, integer-divided.
TColorPanel AclararColorPanel(TColorPanel Color, int Porcentaje);

// --- Shortcuts -------------------------------------------------------------------------------

// The shortcut text of a key combination: modifiers "Shift+", "Ctrl+", "Alt+", "Meta+" in that
// order, then the key's name ("F5", "A", "0", "Enter", "Esc", "PgUp", "Del" ...); empty for none.
QString AtajoATexto(const QKeySequence& Atajo);
// The combination of a text; an empty sequence for an empty text or one that names no key.
QKeySequence TextoAAtajo(const QString& Texto);
// Whether the text names a key combination.
bool EsTextoDeAtajoValido(const QString& Texto);

// --- Entries -----------------------------------------------------------------------------------

struct TEntradaPanel {
  enum class TClase { Mesa, General };
  TClase Clase = TClase::General;
  QString Caption;
  int Tag = 0;  // the kind of a general button; the table number of a table
  QString Hint;
  // Design units: pixels divided by the panel's ButtonSize.
  double Left = 0, Top = 0, Width = 0, Height = 0;
  int Tab = 0;
  // Table buttons.
  bool Grande = false;
  bool Redondo = false;
  // General buttons.
  TColorPanel Color = clSkyBlue;
  QString ShortCut;
  double Value = 0;
};

struct TContenidoPanel {
  std::optional<QStringList> Tabs;    // the panel entry's tab captions; nullopt: no "Tabs"
  std::vector<TEntradaPanel> Botones; // in the order they are built: last entry of the file first
  int EntradasLeidas = 0;             // entries of the file, duplicates counted
};

// Reads a layout file's text. Every entry is checked before anything is returned, so a caller
// replaces its buttons only with a whole layout. Raises (Excepcion) with a Spanish text naming
// the entry and the key when the text is no JSON array, an entry is no object, a required key is
// missing or a value has the wrong type.
TContenidoPanel LeerContenidoPanel(const QByteArray& Texto);

// The file's text for the tabs and the buttons in the order given (the panel sorts them);
// duplicate entries written once.
QByteArray EscribirContenidoPanel(const QStringList& Tabs, const std::vector<TEntradaPanel>& Botones);

// Reads the file; nullopt when the name is empty or the file does not exist. Raises as
// LeerContenidoPanel, or when the file cannot be read.
std::optional<TContenidoPanel> LeerArchivoPanel(const QString& Archivo);
// Writes the text to a temporary file beside the target and renames it into place: a failed
// write raises and leaves the previous file whole.
void GuardarArchivoPanel(const QString& Archivo, const QByteArray& Texto);
// Tests: returning true makes the next write fail before the rename. Empty for normal runs.
void EstablecerFalloEscrituraPanel(std::function<bool()> Fallo);

// The caption a button shows: a caption longer than 36 characters is cut to its first 32 and
// " ...".
QString CaptionBotonPanel(const QString& Caption);
