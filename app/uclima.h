#pragma once
// The weather of the shop's place on the main window's clock panels: the thread that fetches it
// from the cloud (the fetch itself is ObtenerClima, sync/ullamadas.h), the icons it shows and the
// plain rules of the screen side (which icon, recoloured how, placed where). The window's handlers
// are app/umain_clima.cpp.

#include "data/fechahora.h"
#include "sync/ullamadas.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>

// When the last successful fetch ended (the clock's hourly rule reads it); null before the first.
// Main thread only.
extern TFechaHora UltimaActualizacionClima;

// One fetch of the weather, on a thread of its own. The place is copied on the main thread when
// the thread is made; the thread touches only its own fields. When run ends, whatever happened
// (every failure is caught and logged), OnComplete runs on the owner's thread as a queued call
// with the thread as Sender, and the thread object then frees itself: the owner never waits on a
// blocking call into its own thread, so a close that joins the thread cannot hang. The owner is
// no parent: if it goes first (a close that gave up waiting), the thread frees itself when it ends
// and calls nothing.
class tOpenClima : public QThread {
  Q_OBJECT
public:
  tOpenClima(const TLugarClima& Lugar, QObject* Propietario);

  // The result: the start values until a reply is read. Read it only in OnComplete.
  TDatosClima Datos;
  // The completion event; set before start().
  std::function<void(QObject* Sender)> OnComplete;

protected:
  void run() override;

private:
  const TLugarClima m_lugar;
  QPointer<QObject> m_propietario;
};

// The icon index the list can show: the given one, or the list's last (48, not available) when
// it is negative or not below Cantidad. -1 for an empty list.
int IndiceImagenClima(int Icono, int Cantidad);

// The picture both weather images get: the list's SVG at IndiceImagenClima, its drawing
// recoloured to ColorFuente (ColorearSVG) and its background shapes ("#A9CCDB") made fully
// transparent. Empty for an empty list.
QString SVGClima(const QStringList& Imagenes, int Icono, const QColor& ColorFuente);

// The second clock panel (Panel8) of width Ancho: the left edges of the temperature label
// (Ancho x 0.5 + 20) and of the icon (Ancho x 0.5 - 60), rounded to the nearest pixel, halves to
// even.
struct TPosicionesPanel8 {
  int TemperaturaIzquierda = 0;
  int ImagenIzquierda = 0;
};
TPosicionesPanel8 PosicionesPanel8(int Ancho);

// --- The icons (app/uiconosclima.cpp) ---
// The background shape's colour, which the screen makes transparent.
inline constexpr const char* kColorFondoIconoClima = "#A9CCDB";
// The 49 weather icons, indices 0 to 48 (48: not available), each an SVG over a background shape
// in kColorFondoIconoClima, drawn in "#000000" (recoloured to the theme) with fixed accents.
QStringList SVGIconosClima();
// The drawn condition an index shows: ten indices are drawn (0 storm, 5 rain, 6 showers, 18 and 29
// a few clouds by day and by night, 19 clouds or mist, 31 clear night, 32 clear day, 43 snow,
// 48 not available); the others repeat the nearest of these. 48 outside 0 to 48.
int DibujoIconoClima(int Indice);

class TfrmMain;
// The window's weather (app/umain_clima.cpp): the icon list, the command on
// actConfigActualizarClima and the clock's hourly rule pointed at it.
void InstalarClima(TfrmMain& Ventana);
