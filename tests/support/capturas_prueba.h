#pragma once
// Screenshots of the window tests: build/capturas/<name>.<locale>.png. Every test runs under the C
// and the Argentine locales, often side by side; the locale in the name keeps each run's pictures
// its own instead of two runs writing one file at once.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QSize>
#include <QString>
#include <QWidget>

// The file a screenshot named Nombre goes to (its folder is created).
inline QString RutaCaptura(const QString& Nombre) {
  const QString carpeta = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../capturas")).absolutePath();
  QDir().mkpath(carpeta);
  // The run's locale as the closing's golden files tell it: by the decimal separator.
  const QString regional =
      QLocale::system().decimalPoint() == QLatin1String(",") ? QStringLiteral("es_AR") : QStringLiteral("C");
  return carpeta + QLatin1Char('/') + Nombre + QLatin1Char('.') + regional + QStringLiteral(".png");
}

// Saves an image under that name; whether it was written.
inline bool GuardarCaptura(const QImage& Imagen, const QString& Nombre) {
  return !Imagen.isNull() && Imagen.save(RutaCaptura(Nombre));
}

// Renders a widget (pending events first) and saves it. With a size, the widget is first brought
// to it and shown, as the operator meets it; without, it is taken as it stands.
inline bool GuardarCaptura(QWidget& Ventana, const QString& Nombre, QSize Tamano = {}) {
  if (Tamano.isValid()) {
    Ventana.resize(Tamano);
    Ventana.show();
  }
  QCoreApplication::processEvents();
  return GuardarCaptura(Ventana.grab().toImage(), Nombre);
}
