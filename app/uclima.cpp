/*
 * Fetches the weather on a worker thread and turns its result into what the clock panels show. The
 * constructor, on the main thread, fixes how the object ends, run fills Datos, and the finished
 * signal hands it over. The remaining functions are pure and keep no state.
 */
#include "app/uclima.h"

#include "data/globales.h"
#include "kit/MostrovaTheme.h"
#include "platform/excepcion.h"

#include <cmath>

TFechaHora UltimaActualizacionClima;

tOpenClima::tOpenClima(const TLugarClima& Lugar, QObject* Propietario)
    : QThread(nullptr), m_lugar(Lugar), m_propietario(Propietario) {
  setObjectName(QStringLiteral("tOpenClima"));
  // finished is raised on this thread's own end; both calls run later on the main thread.
  if (Propietario)
    connect(this, &QThread::finished, Propietario, [this] {
      if (OnComplete) OnComplete(this);
      deleteLater();
    }, Qt::QueuedConnection);
  // Acts just when the owner was null or is already destroyed: Qt has then dropped the connection
  // above, and this one frees the object without calling OnComplete.
  connect(this, &QThread::finished, this, [this] {
    if (!m_propietario) deleteLater();
  }, Qt::QueuedConnection);
}

void tOpenClima::run() {
  try {
    Datos = ObtenerClima(m_lugar, [this] { return !isInterruptionRequested(); });
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("tOpenClima: ") + MensajeDe(e));
    Datos = TDatosClima();
  } catch (...) {
    EscribirLog(QStringLiteral("tOpenClima: error desconocido"));
    Datos = TDatosClima();
  }
}

int IndiceImagenClima(int Icono, int Cantidad) {
  if (Cantidad <= 0) return -1;
  return Icono < 0 || Icono >= Cantidad ? Cantidad - 1 : Icono;
}

QString SVGClima(const QStringList& Imagenes, int Icono, const QColor& ColorFuente) {
  const int i = IndiceImagenClima(Icono, int(Imagenes.size()));
  if (i < 0) return QString();
  const QString coloreado = ColorearSVG(Imagenes.at(i), ColorFuente);
  return ReemplazarColorSVG(coloreado, QString::fromLatin1(kColorFondoIconoClima), QColor(Qt::transparent));
}

// With Ancho 101, 70.5 gives 70 and -9.5 gives -10.
TPosicionesPanel8 PosicionesPanel8(int Ancho) {
  // nearbyint under the default rounding mode takes halves to the even neighbour.
  return {int(std::nearbyint(Ancho * 0.5 + 20)), int(std::nearbyint(Ancho * 0.5 - 60))};
}
