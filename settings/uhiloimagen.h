#pragma once
// THiloImagen: brings one picture of a quick-access button into the account's image cache
// (ArchivoCacheImagen: the cache folder, the address's hash, ".png"). A cached file is used as it
// is; otherwise the address is downloaded once, following redirects and sending the program's
// user agent, and the body is stored only for a successful answer, through a temporary file
// renamed into place, so a failed or refused download leaves no file. Two buttons with the same
// address share the file.
//
// The thread frees itself: Terminado reaches the main thread through a queued call after the
// work ended, and the object is deleted after it. It touches only its own fields and the file.

#include <QString>
#include <QThread>

class THiloImagen : public QThread {
  Q_OBJECT
public:
  // Created on the main thread; start() runs it.
  explicit THiloImagen(const QString& Url, QObject* parent = nullptr);
  const QString URL;
  QString Archivo;        // the cache file (set when the run begins)
  bool Presente = false;  // the file exists after the run

signals:
  // On the main thread, once; the object is freed after it.
  void Terminado(const QString& Archivo, bool Presente);

protected:
  void run() override;
};
