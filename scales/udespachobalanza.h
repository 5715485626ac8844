#pragma once
// The routes the price upload hands a ticked scale to, replaceable as a whole: the program uses
// the real uploads, a test puts recorders in their place to see which scale went where.

#include "scales/utransportebalanza.h"

#include <QString>
#include <functional>

class IVentanaEnvioBalanza;

struct TRutasBalanza {
  using TRuta = std::function<void(IVentanaEnvioBalanza& Ventana, const QString& Conexion, const TTiemposBalanza& Tiempos)>;
  TRuta KretzTCP, KretzSerial, ReportTVTCP, SystelTCP, SystelSerial, SystelPostgres;
  // The uploads of scales/uenviobalanza.h.
  static TRutasBalanza Reales();
};

// The upload over the given routes (actActualizarBalanzaExecute runs it over the real ones). Every
// question and message goes through MensajeModal; an exception from a route is shown, titled
// "Error", once the page has been given back, and ends the run. Never raises.
void ActualizarBalanzasPorRutas(IVentanaEnvioBalanza& Ventana, const TTiemposBalanza& Tiempos,
                                const TRutasBalanza& Rutas);
