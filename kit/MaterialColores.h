#pragma once
// The Material Design colour list: nineteen named colours, each with the shades 50 to 900 and
// the accent shades A100 to A700 (Brown, Grey and Blue Grey have no accent shades). Each colour
// also carries the Spanish name the program's own colour schemes use for it, so a scheme name
// stored under either form selects the same colour.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

enum class TTonoMaterial { t50, t100, t200, t300, t400, t500, t600, t700, t800, t900, A100, A200, A400, A700 };

struct TColorMaterial {
  QString Nombre;          // as listed by the settings window: "Deep Orange"
  QString NombreEsquema;   // the Spanish scheme name: "naranja"
  QRgb Tonos[14];          // in TTonoMaterial order; 0 where the colour lacks the shade

  // The shade, opaque; an invalid colour when the colour lacks it.
  QColor Tono(TTonoMaterial tono) const;
};

// The nineteen colours in the order of the settings window's list.
const QList<TColorMaterial>& ColoresMaterial();
QStringList NombresColoresMaterial();
// The colour named Nombre, compared without case in either form ("Deep Orange", "deep orange",
// "naranja"); nullptr for any other name (the program's own scheme, such as "Purpura Real").
const TColorMaterial* BuscarColorMaterial(const QString& Nombre);
