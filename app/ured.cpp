/*
 * Finds one wired and one wireless adapter by walking the interface folder, and builds the
 * pictures the status icons are drawn from. LeerEstadoRed keeps nothing between calls: each one
 * reads the small files again and fills a fresh TEstadoRed. The picture lists are picked from by
 * index, so the order in which the Crear functions pass their drawings matters. The drawings are
 * plain black because the clock recolours them before showing them.
 */
#include "app/ured.h"

#include "kit/iconos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// An unreadable file gives an empty string, so a missing operstate reads as not up. Trimming drops
// the line's newline, which would break the comparison with "up".
QString LeerLinea(const QString& archivo) {
  QFile f(archivo);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readLine()).trimmed();
}

// The link quality of each wireless interface, as a percentage of the table's 70-point scale.
int SenalInalambrica(const QString& tabla, const QString& interfaz) {
  QFile f(tabla);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  while (!f.atEnd()) {
    const QString linea = QString::fromUtf8(f.readLine()).trimmed();
    // The colon is part of the match so that wlan1 does not take the line of wlan10.
    if (!linea.startsWith(interfaz + QLatin1Char(':'))) continue;
    const QStringList campos = linea.mid(interfaz.size() + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (campos.size() < 2) return 0;
    bool ok = false;
    // The quality is written with a trailing dot: "56." becomes 56, and 56 * 100 / 70 gives 80.
    // Values over 70 are held at 100.
    QString calidad = campos.at(1);
    calidad.remove(QLatin1Char('.'));
    const int valor = calidad.toInt(&ok);
    return ok ? qBound(0, valor * 100 / 70, 100) : 0;
  }
  return 0;
}

const char* const kNube =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\"><path fill=\"#000000\" "
    "d=\"M19 18H6a4 4 0 0 1-.6-7.96A6 6 0 0 1 17.2 8.6 4.7 4.7 0 0 1 19 18z\"/></svg>";
const char* const kNubeTachada =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\"><path fill=\"#000000\" "
    "d=\"M19 18H6a4 4 0 0 1-.6-7.96A6 6 0 0 1 17.2 8.6 4.7 4.7 0 0 1 19 18z\"/><path fill=\"none\" stroke=\"#000000\" "
    "stroke-width=\"2\" d=\"M3 3l18 18\"/></svg>";
const char* const kCable =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\"><path fill=\"#000000\" "
    "d=\"M4 4h16v10h-5v3h2v3H7v-3h2v-3H4z\"/></svg>";

// A wireless fan of four arcs, the first Barras drawn full and the rest faint.
QString Abanico(int Barras) {
  QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\">"
                               "<circle cx=\"12\" cy=\"19\" r=\"2\" fill=\"#000000\"/>");
  // Innermost arc first, so Abanico(2) draws the two small arcs at opacity 1 and the two wide ones
  // at 0.25.
  const char* const arcos[] = {"M9.5 16a3.5 3.5 0 0 1 5 0", "M7 13.5a7 7 0 0 1 10 0", "M4.5 11a10.5 10.5 0 0 1 15 0",
                               "M2 8.5a14 14 0 0 1 20 0"};
  for (int i = 0; i < 4; ++i)
    svg += QStringLiteral("<path fill=\"none\" stroke=\"#000000\" stroke-width=\"2\" stroke-linecap=\"round\" "
                          "opacity=\"%1\" d=\"%2\"/>")
               .arg(i < Barras ? QStringLiteral("1") : QStringLiteral("0.25"), QString::fromLatin1(arcos[i]));
  return svg + QStringLiteral("</svg>");
}

TListaImagenesSVG* Lista(QObject* duenio, const QStringList& iconos) {
  auto* l = new TListaImagenesSVG(duenio);
  for (const QString& s : iconos) l->Agregar(s);
  return l;
}

}  // namespace

TEstadoRed LeerEstadoRed(const QString& CarpetaInterfaces, const QString& TablaInalambrica) {
  TEstadoRed r;
  const QDir carpeta(CarpetaInterfaces);
  // In name order: with wlan0 down and wlan1 up, wlan1 takes over; with both up, wlan0 stays.
  for (const QString& nombre : carpeta.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name)) {
    const QString base = carpeta.filePath(nombre);
    if (nombre == QLatin1String("lo") || !QFileInfo::exists(base + QStringLiteral("/device"))) continue;
    // Only the exact word "up" counts; other states, such as "dormant" or "unknown", are taken as
    // not connected.
    const bool arriba = LeerLinea(base + QStringLiteral("/operstate")) == QLatin1String("up");
    if (QFileInfo::exists(base + QStringLiteral("/wireless")) || QFileInfo::exists(base + QStringLiteral("/phy80211"))) {
      // The first adapter names the icon; a connected one wins over one that is down.
      if (!r.HayWifi || (arriba && !r.WifiConectada)) {
        r.NombreWifi = nombre;
        r.WifiConectada = arriba;
        r.SenalWifi = arriba ? SenalInalambrica(TablaInalambrica, nombre) : 0;
      }
      r.HayWifi = true;
    } else {
      if (!r.HayCableada || (arriba && !r.CableadaConectada)) {
        r.NombreCableada = nombre;
        r.CableadaConectada = arriba;
      }
      r.HayCableada = true;
    }
  }
  return r;
}

TListaImagenesSVG* CrearIconosApi(QObject* Duenio) {
  return Lista(Duenio, {QString::fromLatin1(kNube), QString::fromLatin1(kNubeTachada)});
}

TListaImagenesSVG* CrearIconosWifi(QObject* Duenio) {
  // Five pictures, so that the index is the level NivelWifi gives.
  return Lista(Duenio, {Abanico(0), Abanico(1), Abanico(2), Abanico(3), Abanico(4)});
}

TListaImagenesSVG* CrearIconosRed(QObject* Duenio) { return Lista(Duenio, {QString::fromLatin1(kCable)}); }
