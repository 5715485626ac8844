// The weather icons of the clock panels, drawn for this program on a 64 x 64 grid: a round
// background shape in the colour the screen makes transparent, the drawing in "#000000" (the
// theme's font colour replaces it), and fixed accents (the sun's yellow, the rain's blue).
#include "app/uclima.h"

#include <array>

namespace {

QString Fondo() {
  return QStringLiteral("<circle cx=\"32\" cy=\"32\" r=\"30\" fill=\"%1\"/>").arg(QString::fromLatin1(kColorFondoIconoClima));
}

const char* const kAmarillo = "#F2B705";
const char* const kAzul = "#2F80C8";

QString Sol(double cx, double cy, double r) {
  QString s = QStringLiteral("<g stroke=\"%1\" stroke-width=\"3\" stroke-linecap=\"round\">").arg(QLatin1String(kAmarillo));
  // Eight rays around the disc.
  static const double d[8][2] = {{1, 0}, {0.7071, 0.7071}, {0, 1}, {-0.7071, 0.7071},
                                 {-1, 0}, {-0.7071, -0.7071}, {0, -1}, {0.7071, -0.7071}};
  for (const auto& v : d)
    s += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"/>")
             .arg(cx + v[0] * (r + 4), 0, 'f', 1)
             .arg(cy + v[1] * (r + 4), 0, 'f', 1)
             .arg(cx + v[0] * (r + 9), 0, 'f', 1)
             .arg(cy + v[1] * (r + 9), 0, 'f', 1);
  s += QStringLiteral("</g><circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"/>")
           .arg(cx, 0, 'f', 1)
           .arg(cy, 0, 'f', 1)
           .arg(r, 0, 'f', 1)
           .arg(QLatin1String(kAmarillo));
  return s;
}

// A crescent: the disc less a disc shifted to the upper right.
QString Luna(double cx, double cy, double r) {
  return QStringLiteral("<path fill=\"#000000\" fill-rule=\"evenodd\" d=\"M%1 %2a%3 %3 0 1 0 %4 %5a%6 %6 0 1 1 -%4 -%5z\"/>")
      .arg(cx + r * 0.3, 0, 'f', 1)
      .arg(cy - r * 0.95, 0, 'f', 1)
      .arg(r, 0, 'f', 1)
      .arg(r * 0.85, 0, 'f', 1)
      .arg(r * 1.35, 0, 'f', 1)
      .arg(r * 0.8, 0, 'f', 1);
}

// A cloud's outline, its base at y and its left end at x, 36 wide.
QString Nube(double x, double y, const char* Relleno = "none") {
  return QStringLiteral(
             "<path fill=\"%3\" stroke=\"#000000\" stroke-width=\"3\" stroke-linejoin=\"round\" "
             "d=\"M%1 %2h26a8 8 0 0 0 0-16a12 12 0 0 0-22-4a9 9 0 0 0-4 20z\"/>")
      .arg(x + 4, 0, 'f', 1)
      .arg(y, 0, 'f', 1)
      .arg(QLatin1String(Relleno));
}

QString Gotas(int Cantidad, double y, double Largo) {
  QString s = QStringLiteral("<g stroke=\"%1\" stroke-width=\"3\" stroke-linecap=\"round\">").arg(QLatin1String(kAzul));
  const double x0 = 32 - (Cantidad - 1) * 5.0;
  for (int i = 0; i < Cantidad; ++i)
    s += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"/>")
             .arg(x0 + i * 10 + 2, 0, 'f', 1)
             .arg(y, 0, 'f', 1)
             .arg(x0 + i * 10 - 1, 0, 'f', 1)
             .arg(y + Largo, 0, 'f', 1);
  return s + QStringLiteral("</g>");
}

QString Rayo() {
  return QStringLiteral("<path fill=\"%1\" d=\"M34 38l-8 12h6l-3 10l10-14h-6l4-8z\"/>").arg(QLatin1String(kAmarillo));
}

// A six-armed flake centred at (cx, cy).
QString Copo(double cx, double cy) {
  QString s = QStringLiteral("<g stroke=\"#000000\" stroke-width=\"2\" stroke-linecap=\"round\">");
  static const double d[3][2] = {{0, 1}, {0.866, 0.5}, {0.866, -0.5}};
  for (const auto& v : d)
    s += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"/>")
             .arg(cx - v[0] * 5, 0, 'f', 1)
             .arg(cy - v[1] * 5, 0, 'f', 1)
             .arg(cx + v[0] * 5, 0, 'f', 1)
             .arg(cy + v[1] * 5, 0, 'f', 1);
  return s + QStringLiteral("</g>");
}

QString Icono(const QString& Dibujo) {
  return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\">") + Fondo() + Dibujo +
         QStringLiteral("</svg>");
}

QString Dibujo(int Condicion) {
  switch (Condicion) {
    case 0:  // storm
      return Icono(Nube(12, 36) + Rayo());
    case 5:  // rain
      return Icono(Nube(12, 34) + Gotas(3, 42, 12));
    case 6:  // showers: the sun behind, a short rain
      return Icono(Sol(22, 20, 7) + Nube(14, 36, "none") + Gotas(2, 44, 8));
    case 18:  // a few clouds by day
      return Icono(Sol(24, 24, 9) + Nube(18, 46));
    case 19:  // clouds or mist
      return Icono(Nube(8, 32) + Nube(18, 46));
    case 29:  // a few clouds by night
      return Icono(Luna(24, 24, 11) + Nube(18, 46));
    case 31:  // clear night
      return Icono(Luna(32, 32, 16));
    case 32:  // clear day
      return Icono(Sol(32, 32, 12));
    case 43:  // snow
      return Icono(Nube(12, 32) + Copo(22, 44) + Copo(32, 52) + Copo(42, 44));
    default:  // not available: a cloud's outline struck through
      return Icono(Nube(12, 40) + QStringLiteral("<line x1=\"14\" y1=\"50\" x2=\"50\" y2=\"14\" stroke=\"#000000\" "
                                                 "stroke-width=\"3\" stroke-linecap=\"round\"/>"));
  }
}

// For every index, the drawn condition nearest to what it stands for.
constexpr std::array<int, 49> kDibujo = {
    0,  0,  0,  0,  0,             // 0-4: storms
    5,  6,  43, 5,  6,  5,         // 5-10: rain, showers, sleet, drizzle, freezing rain
    6,  6,  43, 43, 43, 43, 5,     // 11-17: showers, flurries, snow, hail
    18, 19, 19, 19, 19, 19, 19,    // 18-24: a few clouds by day; mist, haze, smoke, wind
    19, 19, 29, 18, 29, 18,        // 25-30: cold, cloudy, mostly and partly cloudy by night and day
    31, 32, 31, 32,                // 31-34: clear and fair, night and day
    5,  32, 0,  0,  6,  6,         // 35-40: rain with hail, hot, scattered storms and showers
    43, 43, 43, 18, 0,  43, 0,     // 41-47: heavy snow, snow showers, partly cloudy, thundershowers
    48,                            // 48: not available
};

}  // namespace

int DibujoIconoClima(int Indice) { return Indice < 0 || Indice >= int(kDibujo.size()) ? 48 : kDibujo[size_t(Indice)]; }

QStringList SVGIconosClima() {
  QStringList l;
  for (int i = 0; i < int(kDibujo.size()); ++i) l << Dibujo(kDibujo[size_t(i)]);
  return l;
}
