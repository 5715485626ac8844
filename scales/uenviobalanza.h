#pragma once
// The price upload of the product list's scale page: the dispatcher, which hands each ticked
// scale to the route of its model and connection kind, and the routes. Every route runs on the
// main thread over the list's filtered rows, lets pending messages run between products and shows
// its own result to the operator through the message seam.

#include "catalog/ubalanzaslistado.h"
#include "scales/utransportebalanza.h"

#include <QByteArray>
#include <QString>

class TClienteTCP;
class TPuertoSerie;

// The page as a route leaves it whatever happened: the rows' display resumed when the route
// suspended it, and the button enabled again.
class TFinEnvioBalanza {
public:
  explicit TFinEnvioBalanza(IVentanaEnvioBalanza& Ventana) : m_ventana(Ventana) {}
  ~TFinEnvioBalanza() {
    if (m_vistaSuspendida) m_ventana.ReanudarVista();
    m_ventana.HabilitarBotonActualizar(true);
  }
  TFinEnvioBalanza(const TFinEnvioBalanza&) = delete;
  TFinEnvioBalanza& operator=(const TFinEnvioBalanza&) = delete;
  void SuspenderVista() {
    m_ventana.SuspenderVista();
    m_vistaSuspendida = true;
  }

private:
  IVentanaEnvioBalanza& m_ventana;
  bool m_vistaSuspendida = false;
};

// The handler of actActualizarBalanza.
void actActualizarBalanzaExecute(IVentanaEnvioBalanza& Ventana, const TTiemposBalanza& Tiempos = {});

// Kretz scales (models 0, 1, 3, 4, 5 and 7) over a serial line and over TCP.
void ActualizarBalanzaKretzSerial(IVentanaEnvioBalanza& Ventana, const QString& Conexion,
                                  const TTiemposBalanza& Tiempos = {});
void ActualizarBalanzaKretzTCP(IVentanaEnvioBalanza& Ventana, const QString& Conexion,
                               const TTiemposBalanza& Tiempos = {});
// One reply of a resend: every byte until Tiempos.Respuesta ms pass without one. False when
// nothing came.
bool EsperarRespuestaSerial(TPuertoSerie& Puerto, QByteArray& Respuesta, const TTiemposBalanza& Tiempos = {});
bool EsperarRespuestaTCP(TClienteTCP& Socket, QByteArray& Respuesta, const TTiemposBalanza& Tiempos = {});

// The Kretz Report TV (model 6) over TCP.
void ActualizarReportTVKretzTCP(IVentanaEnvioBalanza& Ventana, const QString& Conexion,
                                const TTiemposBalanza& Tiempos = {});

// The Systel Cuora Max (model 8) over a serial line and over TCP.
void ActualizarBalanzaSystelSerial(IVentanaEnvioBalanza& Ventana, const QString& Conexion,
                                   const TTiemposBalanza& Tiempos = {});
void ActualizarBalanzaSystelTCP(IVentanaEnvioBalanza& Ventana, const QString& Conexion,
                                const TTiemposBalanza& Tiempos = {});

// The Systel Cuora Neo (model 9) through its PostgreSQL database. Raises on a connection or
// statement failure; the connection stays open in the page's state object between runs.
void ActualizarBalanzaSystelPostgres(IVentanaEnvioBalanza& Ventana, const QString& Conexion);
