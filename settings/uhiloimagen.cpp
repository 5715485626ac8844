/*
 * Fetches a picture on a worker thread and hands the result over on the main thread. run() writes
 * Archivo and Presente without a lock, which holds because the lambda tied to finished reads them
 * after run() has returned. A cached file ends the run before any request, and Terminado still
 * follows.
 */
#include "settings/uhiloimagen.h"

#include "data/globales.h"
#include "data/globales_retencion.h"
#include "platform/httpcliente.h"
#include "settings/udefaults.h"
#include "settings/uservicios.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

THiloImagen::THiloImagen(const QString& Url, QObject* parent) : QThread(parent), URL(Url) {
  setStackSize(4 * 1024 * 1024);
  // The end on the main thread: the object lives there, so the connection is queued.
  connect(this, &QThread::finished, this, [this] {
    emit Terminado(Archivo, Presente);
    deleteLater();
  }, Qt::QueuedConnection);
}

void THiloImagen::run() {
  Presente = false;
  Archivo = ArchivoCacheImagen(URL);
  if (QFile::exists(Archivo)) {
    Presente = true;
    return;
  }
  try {
    QDir().mkpath(CarpetaCacheImagenes());
    TPeticionHttp p;
    p.Url = URL;
    p.SeguirRedirecciones = true;
    p.AgenteUsuario = ObtenerUserAgent();
    p.TiempoTotalMs = 60000;
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    if (r.Codigo >= 200 && r.Codigo < 300 && !r.Cuerpo.isEmpty()) {
      QSaveFile f(Archivo);
      if (f.open(QIODevice::WriteOnly) && f.write(r.Cuerpo) == r.Cuerpo.size()) (void)f.commit();
    } else {
      EscribirLog(QStringLiteral("THiloImagen: %1 respondió %2").arg(URL).arg(r.Codigo));
    }
  } catch (const std::exception& e) {
    // A failed download leaves the button without a picture.
    EscribirLog(QStringLiteral("THiloImagen: ") + URL + QStringLiteral(": ") + QString::fromUtf8(e.what()));
  }
  // The disk decides here, not the result of commit(): a file that another thread stored meanwhile
  // for the same address counts as present too.
  Presente = QFile::exists(Archivo);
}
