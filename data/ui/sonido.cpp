/*
 * Passes each sound request to the main thread's event queue, where a single player, made on first
 * use, plays the file and cuts off the sound before it.
 */
#include "data/ui/sonido.h"

#include "data/globales.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace {

void Reproducir(const QString& archivo) {
  static QMediaPlayer* reproductor = nullptr;
  // Asked on every sound, so a device connected later is used without a restart.
  if (QMediaDevices::audioOutputs().isEmpty()) {
    EscribirLog(QStringLiteral("ReproducirSonido: no hay salida de audio (") + archivo + QStringLiteral(")"));
    return;
  }
  if (!reproductor) {
    // The application owns the player, and the player owns its audio output.
    reproductor = new QMediaPlayer(qApp);
    reproductor->setAudioOutput(new QAudioOutput(reproductor));
    QObject::connect(reproductor, &QMediaPlayer::errorOccurred, reproductor, [](QMediaPlayer::Error, const QString& texto) {
      EscribirLog(QStringLiteral("ReproducirSonido: ") + texto);
    });
  }
  reproductor->stop();
  reproductor->setSource(QUrl::fromLocalFile(archivo));
  reproductor->play();
}

}  // namespace

void InstalarReproductorSonidoMultimedia() {
  InstalarReproductorSonido([](const QString& archivo) {
    // Sounds may be asked for from any thread; the player lives on the main one.
    if (!qApp) return;
    // Queued even from the main thread, so the caller never waits; archivo is captured by value
    // because the caller's string may be gone by then.
    QMetaObject::invokeMethod(qApp, [archivo] { Reproducir(archivo); }, Qt::QueuedConnection);
  });
}
