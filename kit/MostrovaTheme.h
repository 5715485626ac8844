#pragma once
// The program's look: one shared palette of named colours, the two font names, the font height
// scaled by the zoom, the accent colour as CSS texts and a small library of SVG icons recoloured
// to the palette. Every window and every own control reads its colours from here.

#include <QColor>
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

class TMostrovaTheme : public QObject {
  Q_OBJECT
public:
  explicit TMostrovaTheme(QObject* owner = nullptr);

  // The palette, in declaration order (light values in the comments).
  QColor ColorAcento;              // #ec7543
  int AlturaFuente = 0;            // computed by ConfigurarTema
  int AlturaFuenteBase = 0;        // set by the main window; 0: the platform's default height
  QColor ColorTexto;               // #304156
  QColor ColorTextoSecundario;     // #5e738c
  QString AcentoRGBA50;            // "rgba(255,138,72,0.5)"
  QString AcentoRGBA75;
  QString AcentoRGBA100;
  QColor ColorPeligro;
  QColor ColorBorde;
  QColor ColorDivisor;
  QColor ColorEncabezado;
  QColor ColorAcentoOscuro;
  QColor ColorBlanco;
  QColor ColorLogo;                // white at alpha 175
  QColor ColorBotonPrimario;
  QColor ColorTextoBotonPrimario;
  QColor ColorFondo;
  QColor ColorResaltado;
  QString FuenteTitulos;           // "Roboto Medium"
  QString Fuente;                  // "Roboto"
  QColor ColorDestacado;
  QColor ColorFondoEtiqueta;
  QColor ColorTextoEtiqueta;
  QColor ColorFondoListaAlterno;
  QColor ColorFondoLista;
  QColor ColorBordeSeleccion;
  QColor ColorSeleccion;
  QColor ColorFondoSecundario;
  QColor ColorIcono;

  void AplicarPaletaClara();
  void AplicarPaletaOscura();

  // The square button background filled with ColorBotonPrimario, ColorFondoSecundario or
  // ColorPeligro; the palette icon in a colour; an icon recoloured for primary buttons; the logo.
  QString SVGFondoPrimario() const;
  QString SVGFondoSecundario() const;
  QString SVGFondoPeligro() const;
  QString SVGPaleta(const QColor& Color) const;
  QString ColorearSVGBotonPrimario(const QString& Svg) const;
  QString SVGLogo() const;
};

// The shared theme, created on first use (holding the dark palette), and its release at the end.
TMostrovaTheme& ObtenerTema();
void LiberarTema();

// The dark palette is in force; the text colour of the mode (white in dark mode, else black).
extern bool ModoOscuro;
extern QColor ColorFuenteModo;

// True when the desktop asks for dark applications. Linux has no one switch for it: the reader
// looks at GTK_THEME (a theme name ending in ":dark") and at the GTK settings file of the user
// ("gtk-application-prefer-dark-theme" on); anything else means light. Tests install their own
// reader; an empty one restores the desktop's.
bool EsModoOscuroWindows();
using TLectorModoOscuro = std::function<bool()>;
void InstalarLectorModoOscuro(TLectorModoOscuro Lector);
bool LeerModoOscuroEscritorio();

// Chooses the palette by the appearance ("Sistema", "Oscuro", "Claro"), styles the form (may be
// nullptr) and applies the colour scheme.
void ConfigurarTema(QWidget* Formulario, const QString& EsquemaColor, const QString& Apariencia, int Zoom);

// AlturaFuenteBase x Zoom / 100, rounded to the nearest integer, halves to even.
int AlturaFuenteConZoom(int AlturaBase, int Zoom);

// The CSS text of a colour as the SVG icons take it: its CSS colour name when it has one
// ("white", "red"), else "#rrggbb"; a colour that is not opaque as "rgba(r,g,b,a)".
QString TextoCSSColor(const QColor& Color);
QString ColorearSVG(const QString& Svg, const QColor& Color);
QString ReemplazarColorSVG(const QString& Svg, const QString& TextoColor, const QColor& Color);

// The small integer a control carries as a styling request ("Tag", a dynamic property).
int Tag(const QObject* Objeto);
void AsignarTag(QObject* Objeto, int Valor);
