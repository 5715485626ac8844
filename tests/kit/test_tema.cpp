// The theme: palettes, the desktop's dark preference, the colour schemes, the zoomed font
// height, SVG recolouring, the program's fonts and the base window's show hook.
#include "kit/MaterialColores.h"
#include "kit/MostrovaTheme.h"
#include "kit/fuentes.h"
#include "kit/iconos.h"
#include "kit/uformbase.h"
#include "tests/support/entorno.h"

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QWidget>

namespace {

class Tema : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    LiberarTema();
    ModoOscuro = false;
    ColorFuenteModo = QColor(Qt::black);
  }
  void TearDown() override {
    InstalarLectorModoOscuro({});
    InstalarGanchoTemaVentana({});
    LiberarTema();
    ModoOscuro = false;
    ColorFuenteModo = QColor(Qt::black);
    EntornoDatos::TearDown();
  }
  static void Escritorio(bool oscuro) {
    InstalarLectorModoOscuro([oscuro] { return oscuro; });
  }
};

QColor Hex(const char* texto) { return QColor(QLatin1String(texto)); }

}  // namespace

TEST_F(Tema, LasPaletasCarganLosValoresDeLaTablaYUnTemaNuevoEsOscuro) {
  const struct {
    const char* nombre;
    QColor TMostrovaTheme::*miembro;
    const char *claro, *oscuro;
  } casos[] = {
      {"ColorTexto", &TMostrovaTheme::ColorTexto, "#304156", "#e1e1e1"},
      {"ColorTextoSecundario", &TMostrovaTheme::ColorTextoSecundario, "#5e738c", "#555555"},
      {"ColorBorde", &TMostrovaTheme::ColorBorde, "#d8d2cf", "#1f1f1f"},
      {"ColorFondo", &TMostrovaTheme::ColorFondo, "#f6f6f6", "#121212"},
      {"ColorFondoListaAlterno", &TMostrovaTheme::ColorFondoListaAlterno, "#f6f6f6", "#272727"},
      {"ColorFondoLista", &TMostrovaTheme::ColorFondoLista, "#ffffff", "#181818"},
      {"ColorBordeSeleccion", &TMostrovaTheme::ColorBordeSeleccion, "#a49fe0", "#b984fa"},
      {"ColorSeleccion", &TMostrovaTheme::ColorSeleccion, "#d2d5ec", "#251f2d"},
      {"ColorAcento", &TMostrovaTheme::ColorAcento, "#ec7543", "#ec7543"},
      {"ColorAcentoOscuro", &TMostrovaTheme::ColorAcentoOscuro, "#bf430f", "#bf430f"},
      {"ColorResaltado", &TMostrovaTheme::ColorResaltado, "#f77c00", "#f77c00"},
  };
  TMostrovaTheme& tema = ObtenerTema();
  for (const auto& c : casos) EXPECT_EQ(tema.*c.miembro, Hex(c.oscuro)) << "tema nuevo: " << c.nombre;
  tema.AplicarPaletaClara();
  for (const auto& c : casos) EXPECT_EQ(tema.*c.miembro, Hex(c.claro)) << "claro: " << c.nombre;
  EXPECT_EQ(tema.ColorLogo, QColor(255, 255, 255, 175));
  EXPECT_EQ(tema.Fuente, "Roboto");
  EXPECT_EQ(tema.FuenteTitulos, "Roboto Medium");
  EXPECT_EQ(tema.AcentoRGBA75, "rgba(255,138,72,0.75)");
  tema.AplicarPaletaOscura();
  for (const auto& c : casos) EXPECT_EQ(tema.*c.miembro, Hex(c.oscuro)) << "oscuro: " << c.nombre;
}

TEST_F(Tema, ElModoOscuroDelEscritorioSeLeeDeGtkYFaltandoEsClaro) {
  QTemporaryDir config;
  const QByteArray gtkAntes = qgetenv("GTK_THEME");
  const QByteArray configAntes = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  QDir().mkpath(config.filePath("gtk-3.0"));
  const struct {
    const char* gtkTheme;
    const char* ini;  // nullptr: no settings file
    bool oscuro;
  } casos[] = {
      {"", nullptr, false},
      {"Adwaita:dark", nullptr, true},
      {"Adwaita", nullptr, false},
      {"", "[Settings]\ngtk-theme-name=Adwaita\ngtk-application-prefer-dark-theme=1\n", true},
      {"", "[Settings]\ngtk-application-prefer-dark-theme = true\n", true},
      {"", "[Settings]\ngtk-application-prefer-dark-theme=0\n", false},
      {"", "basura sin igual\n\n=\n", false},
  };
  for (const auto& c : casos) {
    qputenv("GTK_THEME", c.gtkTheme);
    QFile::remove(config.filePath("gtk-3.0/settings.ini"));
    if (c.ini) {
      QFile f(config.filePath("gtk-3.0/settings.ini"));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.ini);
    }
    EXPECT_EQ(EsModoOscuroWindows(), c.oscuro) << c.gtkTheme << " / " << (c.ini ? c.ini : "(sin archivo)");
  }
  qputenv("GTK_THEME", gtkAntes);
  qputenv("XDG_CONFIG_HOME", configAntes);
  if (gtkAntes.isEmpty()) qunsetenv("GTK_THEME");
  if (configAntes.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
}

TEST_F(Tema, LaAparienciaEligeLaPaletaYElColorDeFuenteDelModo) {
  Escritorio(false);
  ConfigurarTema(nullptr, "Purpura Real", "Sistema", 100);
  EXPECT_FALSE(ModoOscuro);
  EXPECT_EQ(ObtenerTema().ColorFondo, Hex("#f6f6f6"));
  EXPECT_EQ(ColorFuenteModo, QColor(Qt::black));

  Escritorio(true);
  ConfigurarTema(nullptr, "Purpura Real", "Sistema", 100);
  EXPECT_TRUE(ModoOscuro);
  EXPECT_EQ(ObtenerTema().ColorFondo, Hex("#121212"));
  EXPECT_EQ(ColorFuenteModo, QColor(Qt::white));

  ConfigurarTema(nullptr, "Purpura Real", "Claro", 100);
  EXPECT_FALSE(ModoOscuro);
  // An unknown appearance keeps the palette and the mode as they are.
  ConfigurarTema(nullptr, "Purpura Real", "Rosado", 100);
  EXPECT_FALSE(ModoOscuro);
  EXPECT_EQ(ObtenerTema().ColorFondo, Hex("#f6f6f6"));
  ConfigurarTema(nullptr, "Purpura Real", "Oscuro", 100);
  EXPECT_TRUE(ModoOscuro);
  EXPECT_EQ(ColorFuenteModo, QColor(Qt::white));
}

TEST_F(Tema, ElEsquemaMaterialPoneLosTonosYLasCadenasRGBA) {
  Escritorio(false);
  ConfigurarTema(nullptr, "Deep Orange", "Claro", 100);
  const TMostrovaTheme& tema = ObtenerTema();
  EXPECT_EQ(tema.AcentoRGBA100, "rgba(255,87,34,1)");
  EXPECT_EQ(tema.AcentoRGBA75, "rgba(255,87,34,0.75)");
  EXPECT_EQ(tema.AcentoRGBA50, "rgba(255,87,34,0.5)");
  for (const QColor& c : {tema.ColorAcento, tema.ColorEncabezado, tema.ColorResaltado, tema.ColorBotonPrimario, tema.ColorSeleccion})
    EXPECT_EQ(c, Hex("#FF5722"));
  EXPECT_EQ(tema.ColorAcentoOscuro, Hex("#BF360C"));
  EXPECT_EQ(tema.ColorDestacado, Hex("#FF8A65"));
  EXPECT_EQ(tema.ColorBordeSeleccion, Hex("#BF360C"));
  // The contrast rule: #FF5722 is light enough (luminance 0.514) for black text; Indigo is not.
  EXPECT_EQ(tema.ColorTextoBotonPrimario, QColor(Qt::black));
  ConfigurarTema(nullptr, "Indigo", "Claro", 100);
  EXPECT_EQ(ObtenerTema().ColorTextoBotonPrimario, QColor(Qt::white));
}

TEST_F(Tema, ClaroConIndigoSobreEscritorioOscuroUsaElTono50) {
  Escritorio(true);
  ConfigurarTema(nullptr, "Indigo", "Claro", 100);
  EXPECT_FALSE(ModoOscuro);
  EXPECT_EQ(ObtenerTema().ColorBordeSeleccion, Hex("#E8EAF6"));
  Escritorio(false);
  ConfigurarTema(nullptr, "Indigo", "Oscuro", 100);
  EXPECT_EQ(ObtenerTema().ColorBordeSeleccion, Hex("#E8EAF6"));
  ConfigurarTema(nullptr, "Indigo", "Claro", 100);
  EXPECT_EQ(ObtenerTema().ColorBordeSeleccion, Hex("#1A237E"));
}

TEST_F(Tema, LosNombresDelEsquemaEnAmbasFormasEligenElMismoColor) {
  Escritorio(false);
  const struct {
    const char* nombre;
    const char* acento;  // nullptr: the program's own scheme keeps the palette's accent
  } casos[] = {
      {"Deep Orange", "#FF5722"}, {"deep orange", "#FF5722"}, {"naranja", "#FF5722"}, {"Naranja", "#FF5722"},
      {"Blue Grey", "#607D8B"},   {"gris azulado", "#607D8B"}, {"Amber", "#FFC107"},   {"amarillo", "#FFC107"},
      {"Purpura Real", nullptr},  {"", nullptr},               {"Fucsia", nullptr},
  };
  for (const auto& c : casos) {
    ConfigurarTema(nullptr, c.nombre, "Claro", 100);
    EXPECT_EQ(ObtenerTema().ColorAcento, Hex(c.acento ? c.acento : "#ec7543")) << c.nombre;
    if (!c.acento) {
      EXPECT_EQ(ObtenerTema().AcentoRGBA100, "rgba(255,138,72,1)") << c.nombre;
    }
  }
  EXPECT_EQ(NombresColoresMaterial().size(), 19);
  EXPECT_EQ(NombresColoresMaterial().first(), "Red");
  EXPECT_EQ(NombresColoresMaterial().last(), "Blue Grey");
  EXPECT_FALSE(BuscarColorMaterial("Brown")->Tono(TTonoMaterial::A100).isValid());
  EXPECT_EQ(BuscarColorMaterial("Red")->Tono(TTonoMaterial::A700), Hex("#D50000"));
}

TEST_F(Tema, LaAlturaDeFuenteSeEscalaPorElZoomRedondeandoLaMitadAlPar) {
  const struct {
    int base, zoom, esperado;
  } casos[] = {{16, 125, 20}, {15, 110, 16}, {13, 150, 20}, {11, 150, 16}, {17, 150, 26}, {0, 125, 0}, {16, 100, 16}};
  for (const auto& c : casos) EXPECT_EQ(AlturaFuenteConZoom(c.base, c.zoom), c.esperado) << c.base << " x " << c.zoom;

  Escritorio(false);
  ObtenerTema().AlturaFuenteBase = 16;
  QWidget formulario;
  ConfigurarTema(&formulario, "Purpura Real", "Claro", 125);
  EXPECT_EQ(ObtenerTema().AlturaFuente, 20);
  EXPECT_EQ(formulario.font().pixelSize(), 20);
  EXPECT_EQ(formulario.font().family(), "Roboto");
  EXPECT_EQ(formulario.palette().color(QPalette::Window), Hex("#f6f6f6"));
  EXPECT_EQ(formulario.palette().color(QPalette::WindowText), Hex("#304156"));

  // Base 0 (the platform's default height): the form keeps its own height.
  ObtenerTema().AlturaFuenteBase = 0;
  QWidget otro;
  const QFont antes = otro.font();
  ConfigurarTema(&otro, "Purpura Real", "Claro", 125);
  EXPECT_EQ(otro.font().pixelSize(), antes.pixelSize());
  EXPECT_EQ(otro.font().pointSizeF(), antes.pointSizeF());
}

TEST_F(Tema, ColorearSVGReemplazaSoloElPrimerColorEncontrado) {
  const QColor verde(0x12, 0x34, 0x56);
  const struct {
    const char *entrada, *esperado;
  } casos[] = {
      {"<a fill=\"#000000\"/><b fill=\"#ffffff\"/><c fill=\"#000000\"/>",
       "<a fill=\"#123456\"/><b fill=\"#ffffff\"/><c fill=\"#123456\"/>"},
      {"<a fill=\"#FFFFFF\"/><b fill=\"#ffffff\"/>", "<a fill=\"#123456\"/><b fill=\"#ffffff\"/>"},
      {"<a fill=\"#ffffff\"/><b fill=\"#1D1D1B\"/>", "<a fill=\"#123456\"/><b fill=\"#1D1D1B\"/>"},
      {"<a fill=\"#1D1D1B\"/>", "<a fill=\"#123456\"/>"},
      {"<a fill=\"#Ffffff\"/><b fill=\"#1d1d1b\"/>", "<a fill=\"#Ffffff\"/><b fill=\"#1d1d1b\"/>"},
      {"", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(ColorearSVG(c.entrada, verde), QString(c.esperado)) << c.entrada;

  // A colour with a CSS name is written by name; one without, as "#rrggbb".
  EXPECT_EQ(ColorearSVG("fill=\"#000000\"", Qt::white), "fill=\"white\"");
  EXPECT_EQ(ColorearSVG("fill=\"#000000\"", QColor(0xFF, 0, 0)), "fill=\"red\"");
  EXPECT_EQ(ColorearSVG("fill=\"#000000\"", QColor(0, 0xFF, 0xFF)), "fill=\"aqua\"");
  EXPECT_EQ(ColorearSVG("fill=\"#000000\"", Hex("#ec7543")), "fill=\"#ec7543\"");
  EXPECT_EQ(ReemplazarColorSVG("a:#1D1D1B b:#1D1D1B", "#1D1D1B", Qt::black), "a:black b:black");
}

TEST_F(Tema, LosIconosDelTemaSeDibujanEnSusColores) {
  Escritorio(false);
  ConfigurarTema(nullptr, "Indigo", "Claro", 100);
  const TMostrovaTheme& tema = ObtenerTema();
  const QImage primario = DibujarSVG(tema.SVGFondoPrimario(), QSize(48, 48)).toImage();
  EXPECT_EQ(primario.pixelColor(24, 24), Hex("#3F51B5"));
  EXPECT_EQ(primario.pixelColor(0, 0).alpha(), 0) << "the corners are rounded";
  EXPECT_EQ(DibujarSVG(tema.SVGFondoPeligro(), QSize(48, 48)).toImage().pixelColor(24, 24), Hex("#ff0000"));
  EXPECT_EQ(DibujarSVG(tema.SVGFondoSecundario(), QSize(48, 48)).toImage().pixelColor(24, 24), Hex("#ffffff"));
  EXPECT_TRUE(tema.SVGPaleta(Qt::red).contains("fill=\"red\""));
  EXPECT_TRUE(tema.ColorearSVGBotonPrimario(SVGActualizacion()).contains("fill=\"white\""));

  // The logo in its half-transparent white: some pixel is white and not opaque.
  const QImage logo = DibujarSVG(tema.SVGLogo(), QSize(145, 45)).toImage();
  bool blancoTraslucido = false;
  for (int y = 0; y < logo.height() && !blancoTraslucido; ++y)
    for (int x = 0; x < logo.width(); ++x) {
      const QColor c = logo.pixelColor(x, y);
      if (c.alpha() > 100 && c.alpha() < 255 && c.red() > 200 && c.green() > 200 && c.blue() > 200) {
        blancoTraslucido = true;
        break;
      }
    }
  EXPECT_TRUE(blancoTraslucido);

  // The accent texts drawn translucent too, in attributes and in styles.
  const QString rect = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                       "<rect width=\"10\" height=\"10\" %1/></svg>";
  for (const QString& relleno : {QString("fill=\"%1\"").arg(tema.AcentoRGBA50), QString("style=\"fill:%1\"").arg(tema.AcentoRGBA50)}) {
    const QColor c = DibujarSVG(rect.arg(relleno), QSize(10, 10)).toImage().pixelColor(5, 5);
    EXPECT_NEAR(c.alpha(), 128, 2) << relleno.toStdString();
    EXPECT_NEAR(c.red(), 0x3F, 2) << relleno.toStdString();
    EXPECT_NEAR(c.blue(), 0xB5, 2) << relleno.toStdString();
  }
  EXPECT_EQ(AdaptarSVGParaQt("<a fill='rgba(1,2,3,0.5)' stroke=\"rgba(300,0,0,1)\"/>"),
            "<a fill='#010203' fill-opacity='0.5' stroke=\"#ff0000\" stroke-opacity=\"1\"/>");

  // Text that is not SVG draws nothing and does not fail.
  const QImage nada = DibujarSVG("<no es svg", QSize(10, 10)).toImage();
  EXPECT_EQ(nada.pixelColor(5, 5).alpha(), 0);
  EXPECT_FALSE(EsSVGValido("<no es svg"));
}

TEST_F(Tema, LasFuentesDeLaCarpetaDelProgramaSeRegistran) {
  CapturarLog();
  EXPECT_EQ(CargarFuentes(), 4);  // Roboto, Roboto Medium, Roboto Light, DejaVu Sans Mono
  EXPECT_TRUE(QFontDatabase::families().contains("Roboto"));
  EXPECT_TRUE(QFontDatabase::families().contains("DejaVu Sans Mono"));

  QTemporaryDir carpeta;
  QFile roto(carpeta.filePath("rota.ttf"));
  ASSERT_TRUE(roto.open(QIODevice::WriteOnly));
  roto.write("esto no es una fuente");
  roto.close();
  EXPECT_EQ(RegistrarFuentes(carpeta.path()), 0);
  EXPECT_EQ(RegistrarFuentes(carpeta.filePath("no-existe")), 0);
  EXPECT_TRUE(m_canal[0]->Contiene("rota.ttf") || m_canal[1]->Contiene("rota.ttf") || m_canal[2]->Contiene("rota.ttf"));
  EXPECT_TRUE(m_canal[0]->Contiene("no-existe") || m_canal[1]->Contiene("no-existe") || m_canal[2]->Contiene("no-existe"));
}

TEST_F(Tema, LaVentanaBaseLlamaAlGanchoDeTemaCadaVezQueSeMuestra) {
  TfrmBase ventana;
  EXPECT_EQ(ventana.size(), QSize(320, 240));
  EXPECT_EQ(ventana.windowTitle(), "Mostrova");
  ventana.show();  // nothing installed: no effect
  ventana.hide();

  QList<std::pair<QWidget*, bool>> llamadas;
  InstalarGanchoTemaVentana([&](QWidget* w, bool oscuro) { llamadas.append({w, oscuro}); });
  ModoOscuro = true;
  ventana.show();
  ventana.hide();
  ModoOscuro = false;
  ventana.show();
  ASSERT_EQ(llamadas.size(), 2);
  EXPECT_EQ(llamadas[0].first, &ventana);
  EXPECT_TRUE(llamadas[0].second);
  EXPECT_FALSE(llamadas[1].second);
}
