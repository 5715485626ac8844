/*
 * Keeps the one theme object the program shares, fills it with a light or dark palette and
 * recolours SVG texts from it. ConfigurarTema is the main path: it asks whether the desktop is
 * dark, loads a palette, scales the font, dresses the form and finally lays a Material scheme over
 * the palette. That order matters, because loading a palette rewrites the accent fields the scheme
 * sets. The desktop's answer comes from an installed reader or, without one, from the GTK
 * settings. A mutex guards that reader, but not the theme object or the mode globals.
 */
#include "kit/MostrovaTheme.h"
#include "kit/ukit.h"

#include "data/ganchos_declarados.h"
#include "kit/MaterialColores.h"
#include "kit/iconos.h"
#include "data/globales.h"
#include "data/ui/globales_ui.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPalette>
#include <QStandardPaths>
#include <QTextStream>
#include <QWidget>
#include <cmath>

// This flag and ColorFuenteModo are updated by ConfigurarTema; loading a palette directly on the
// theme does not change them.
bool ModoOscuro = false;
QColor ColorFuenteModo = QColor(Qt::black);

namespace {

TMostrovaTheme* g_tema = nullptr;

// Guards g_lectorModoOscuro and nothing else.
QMutex g_mutexLector;
TLectorModoOscuro g_lectorModoOscuro;

// Opaque colours from "#rrggbb" texts.
QColor C(const char* texto) { return QColor(QLatin1String(texto)); }

// The alpha is passed as text and copied as given, so no number formatting can alter "0.75".
QString TextoRGBA(const QColor& Color, const char* alfa) {
  return QStringLiteral("rgba(%1,%2,%3,%4)")
      .arg(Color.red())
      .arg(Color.green())
      .arg(Color.blue())
      .arg(QLatin1String(alfa));
}

}  // namespace

TMostrovaTheme::TMostrovaTheme(QObject* owner) : QObject(owner) { AplicarPaletaOscura(); }

// Also serves as the reset: each field that a Material scheme overwrites in ConfigurarTema gets a
// value here, so no trace of the previous scheme survives. A new field set by the scheme needs a
// value here too.
void TMostrovaTheme::AplicarPaletaClara() {
  ColorAcento = C("#ec7543");
  ColorTexto = C("#304156");
  ColorTextoSecundario = C("#5e738c");
  // These three texts are fixed and not derived from ColorAcento, which is 236,117,67; changing
  // one does not move the other.
  AcentoRGBA50 = QStringLiteral("rgba(255,138,72,0.5)");
  AcentoRGBA75 = QStringLiteral("rgba(255,138,72,0.75)");
  AcentoRGBA100 = QStringLiteral("rgba(255,138,72,1)");
  ColorPeligro = C("#ff0000");
  ColorBorde = C("#d8d2cf");
  ColorDivisor = C("#d8d2cf");
  ColorEncabezado = C("#ec7543");
  ColorAcentoOscuro = C("#bf430f");
  ColorBlanco = C("#ffffff");
  ColorLogo = QColor(255, 255, 255, 175);
  ColorBotonPrimario = C("#ec7543");
  ColorTextoBotonPrimario = C("#ffffff");
  ColorFondo = C("#f6f6f6");
  ColorResaltado = C("#f77c00");
  FuenteTitulos = QStringLiteral("Roboto Medium");
  Fuente = QStringLiteral("Roboto");
  ColorDestacado = C("#d6b656");
  ColorFondoEtiqueta = C("#ffffff");
  ColorTextoEtiqueta = C("#000000");
  ColorFondoListaAlterno = C("#f6f6f6");
  ColorFondoLista = C("#ffffff");
  ColorBordeSeleccion = C("#a49fe0");
  ColorSeleccion = C("#d2d5ec");
  ColorFondoSecundario = C("#ffffff");
  ColorIcono = C("#000000");
}

void TMostrovaTheme::AplicarPaletaOscura() {
  // The dark palette is the light one with darker surfaces, lighter text and its own selection.
  AplicarPaletaClara();
  // The overrides must follow the light palette, which would otherwise undo them. Fields not
  // listed keep their light value, so ColorFondoSecundario stays white in dark mode.
  ColorTexto = C("#e1e1e1");
  ColorTextoSecundario = C("#555555");
  ColorBorde = C("#1f1f1f");
  ColorDivisor = C("#1f1f1f");
  ColorFondo = C("#121212");
  ColorFondoListaAlterno = C("#272727");
  ColorFondoLista = C("#181818");
  ColorBordeSeleccion = C("#b984fa");
  ColorSeleccion = C("#251f2d");
}

// The artwork is coloured afresh on each call, so text obtained before a theme change keeps the
// old colour until it is requested again.
QString TMostrovaTheme::SVGFondoPrimario() const { return ColorearSVG(SVGCuadradoRedondeado(), ColorBotonPrimario); }
QString TMostrovaTheme::SVGFondoSecundario() const { return ColorearSVG(SVGCuadradoRedondeado(), ColorFondoSecundario); }
QString TMostrovaTheme::SVGFondoPeligro() const { return ColorearSVG(SVGCuadradoRedondeado(), ColorPeligro); }
QString TMostrovaTheme::SVGPaleta(const QColor& Color) const { return ColorearSVG(SVGPaletaPintor(), Color); }
QString TMostrovaTheme::ColorearSVGBotonPrimario(const QString& Svg) const { return ColorearSVG(Svg, ColorTextoBotonPrimario); }
QString TMostrovaTheme::SVGLogo() const { return ColorearSVG(SVGLogoMostrova(), ColorLogo); }

// Created on first use, starting with the dark palette. There is no lock around the creation, so
// the first calls must not race each other.
TMostrovaTheme& ObtenerTema() {
  if (!g_tema) g_tema = new TMostrovaTheme();
  return *g_tema;
}

// References obtained from ObtenerTema dangle after this. A later call builds a new theme without
// the configured colours.
void LiberarTema() {
  delete g_tema;
  g_tema = nullptr;
}

// --- Dark mode of the desktop -----------------------------------------------------------------

bool LeerModoOscuroEscritorio() {
  // A value such as "Adwaita:dark" settles the matter; any other value does not mean light, it
  // just leaves the decision to the settings file.
  const QString temaGtk = qEnvironmentVariable("GTK_THEME").trimmed();
  if (temaGtk.endsWith(QLatin1String(":dark"), Qt::CaseInsensitive)) return true;
  const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (carpeta.isEmpty()) return false;
  QFile archivo(QDir(carpeta).filePath(QStringLiteral("gtk-3.0/settings.ini")));
  if (!archivo.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  QTextStream lector(&archivo);
  while (!lector.atEnd()) {
    const QString linea = lector.readLine().trimmed();
    const int igual = linea.indexOf(QLatin1Char('='));
    // Section headers such as "[Settings]" have no equals sign and are skipped.
    if (igual < 0) continue;
    if (linea.left(igual).trimmed() != QLatin1String("gtk-application-prefer-dark-theme")) continue;
    const QString valor = linea.mid(igual + 1).trimmed().toLower();
    // The first line with the key decides, even when its value means light.
    return valor == QLatin1String("1") || valor == QLatin1String("true");
  }
  return false;
}

// Installing an empty reader brings back the reading of the desktop settings.
void InstalarLectorModoOscuro(TLectorModoOscuro Lector) {
  QMutexLocker l(&g_mutexLector);
  g_lectorModoOscuro = std::move(Lector);
}

bool EsModoOscuroWindows() {
  TLectorModoOscuro lector;
  {
    // The reader is copied under the lock and run outside it, so a slow one blocks nobody and one
    // that calls InstalarLectorModoOscuro does not deadlock on this non-recursive mutex.
    QMutexLocker l(&g_mutexLector);
    lector = g_lectorModoOscuro;
  }
  try {
    return lector ? lector() : LeerModoOscuroEscritorio();
  } catch (...) {
    // A reader that throws counts as light mode, so theming a window goes on.
    return false;
  }
}

// --- ConfigurarTema ---------------------------------------------------------------------------

int AlturaFuenteConZoom(int AlturaBase, int Zoom) {
  // nearbyint rounds in the default mode: to the nearest, halves to even.
  return static_cast<int>(std::nearbyint(static_cast<double>(AlturaBase) * Zoom / 100.0));
}

void ConfigurarTema(QWidget* Formulario, const QString& EsquemaColor, const QString& Apariencia, int Zoom) {
  TMostrovaTheme& tema = ObtenerTema();
  // Read whatever the appearance, because the selection border further down depends on it as well.
  const bool oscuroEscritorio = EsModoOscuroWindows();
  if (Apariencia == QLatin1String("Sistema")) {
    ModoOscuro = oscuroEscritorio;
    ModoOscuro ? tema.AplicarPaletaOscura() : tema.AplicarPaletaClara();
  } else if (Apariencia == QLatin1String("Oscuro")) {
    ModoOscuro = true;
    tema.AplicarPaletaOscura();
  } else if (Apariencia == QLatin1String("Claro")) {
    ModoOscuro = false;
    tema.AplicarPaletaClara();
  }
  // An appearance other than the three names leaves the mode and the palette as they were, so this
  // follows the previous mode.
  ColorFuenteModo = ModoOscuro ? QColor(Qt::white) : QColor(Qt::black);

  // Scaled from the base height, not the current one, so repeated calls do not accumulate zoom. A
  // base of 25 at 50 % gives 12.5 and rounds to 12; a base of 13 at 150 % gives 19.5 and rounds to
  // 20.
  tema.AlturaFuente = AlturaFuenteConZoom(tema.AlturaFuenteBase, Zoom);
  // Without a form only the shared theme is updated. Dressing the form before the scheme is
  // applied is fine because the scheme changes neither ColorFondo nor ColorTexto.
  if (Formulario) {
    QPalette paleta = Formulario->palette();
    paleta.setColor(QPalette::Window, tema.ColorFondo);
    paleta.setColor(QPalette::WindowText, tema.ColorTexto);
    paleta.setColor(QPalette::Text, tema.ColorTexto);
    paleta.setColor(QPalette::ButtonText, tema.ColorTexto);
    Formulario->setPalette(paleta);
    // Without this a form embedded in another widget would not paint its Window colour.
    Formulario->setAutoFillBackground(true);
    QFont fuente = Formulario->font();
    fuente.setFamily(tema.Fuente);
    // Height 0 is the platform's default height: the form keeps its own.
    if (tema.AlturaFuente > 0) fuente.setPixelSize(tema.AlturaFuente);
    Formulario->setFont(fuente);
  }

  const TColorMaterial* material = BuscarColorMaterial(EsquemaColor);
  if (!material) return;  // the program's own scheme keeps the palette's accent
  const QColor t500 = material->Tono(TTonoMaterial::t500);
  tema.ColorAcento = t500;
  tema.ColorEncabezado = t500;
  tema.ColorResaltado = t500;
  tema.ColorBotonPrimario = t500;
  tema.ColorSeleccion = t500;
  tema.ColorAcentoOscuro = material->Tono(TTonoMaterial::t900);
  tema.ColorTextoBotonPrimario = ColorFuenteContraste(t500);
  tema.ColorBordeSeleccion = (oscuroEscritorio || Apariencia == QLatin1String("Oscuro"))
                                 ? material->Tono(TTonoMaterial::t50)
                                 : material->Tono(TTonoMaterial::t900);
  tema.ColorDestacado = material->Tono(TTonoMaterial::t300);
  // Rebuilt from the scheme's tone, since the palette's own texts are constants that would keep
  // the old accent.
  tema.AcentoRGBA100 = TextoRGBA(t500, "1");
  tema.AcentoRGBA75 = TextoRGBA(t500, "0.75");
  tema.AcentoRGBA50 = TextoRGBA(t500, "0.5");
}

// --- SVG colours ------------------------------------------------------------------------------

QString TextoCSSColor(const QColor& Color) {
  // Built once, on the first call, and then shared by later ones.
  static const QHash<QRgb, QString> nombres = [] {
    QHash<QRgb, QString> tabla;
    // Alphabetical, so where two names share a value the first wins (aqua, fuchsia, gray).
    for (const QString& nombre : QColor::colorNames()) {
      const QColor c(nombre);
      // Leaves out "transparent", which would otherwise claim the value of an opaque colour.
      if (c.alpha() != 255) continue;
      if (!tabla.contains(c.rgb())) tabla.insert(c.rgb(), nombre);
    }
    return tabla;
  }();
  const QColor rgb = Color.toRgb();
  // Translucent colours cannot use a name or "#rrggbb". ColorLogo, with alpha 175, becomes
  // "rgba(255,255,255,0.69)".
  if (rgb.alpha() != 255)
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(rgb.red())
        .arg(rgb.green())
        .arg(rgb.blue())
        .arg(QString::number(rgb.alpha() / 255.0, 'f', 2));
  // Pure red comes out as "red", while the accent #ec7543 has no name and stays in hexadecimal.
  const auto nombre = nombres.constFind(rgb.rgb());
  if (nombre != nombres.constEnd()) return *nombre;
  return rgb.name(QColor::HexRgb);
}

QString ReemplazarColorSVG(const QString& Svg, const QString& TextoColor, const QColor& Color) {
  // Replacing an empty text would insert the colour around every character.
  if (TextoColor.isEmpty()) return Svg;
  QString resultado = Svg;
  resultado.replace(TextoColor, TextoCSSColor(Color), Qt::CaseSensitive);
  return resultado;
}

// Only the first text of the list found in the SVG is replaced: artwork with both "#000000" and
// "#ffffff" has just its black recoloured. Matching is case-sensitive, and without a match the SVG
// returns unchanged. Colour the original artwork each time, since the result may no longer hold a
// text to search for: black itself is written as "black".
QString ColorearSVG(const QString& Svg, const QColor& Color) {
  const QString negro = QColor(Qt::black).name();
  const QString blanco = QColor(Qt::white).name();
  const QString buscados[] = {QStringLiteral("#000000"), negro, QStringLiteral("#FFFFFF"),
                              QStringLiteral("#ffffff"), blanco, QStringLiteral("#1D1D1B")};
  for (const QString& texto : buscados)
    if (Svg.contains(texto, Qt::CaseSensitive)) return ReemplazarColorSVG(Svg, texto, Color);
  return Svg;
}

// --- Tag --------------------------------------------------------------------------------------

int Tag(const QObject* Objeto) {
  // A null object and one that was never tagged both give 0, so 0 cannot be told apart from no
  // tag.
  if (!Objeto) return 0;
  return Objeto->property("Tag").toInt();
}

void AsignarTag(QObject* Objeto, int Valor) {
  // Stored as a dynamic property; the name must match the one Tag reads.
  if (Objeto) Objeto->setProperty("Tag", Valor);
}

void DeclararGanchosTema() {
  // Optional because EsModoOscuroWindows falls back to the desktop settings. The check takes the
  // lock whenever it runs, so it must not be called with that mutex held.
  DeclararGancho(QStringLiteral("LectorModoOscuro"), TNecesidadGancho::Opcional, [] {
    QMutexLocker l(&g_mutexLector);
    return static_cast<bool>(g_lectorModoOscuro);
  });
}
