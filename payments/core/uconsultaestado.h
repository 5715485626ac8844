#pragma once
// A provider client's status query and what its outcome does to the client's connection ring.
// The wait windows ask a payment's state over and over; each answer, slow answer and failure
// moves the ring (payments/core/ucalidadconexion.h) by the same rules for every client:
//
//   answered (status 200)            a good outcome (1); bad (0) when it took more than 5,000 ms,
//                                    although the answer is read; no pause
//   the host name not resolved       every slot bad at once, the counter advances by one; no pause
//   the rate-limit answer (429)      bad (0), or left out of the ring (TLimiteTasa::SeOmite);
//                                    then a pause of 1,000 ms
//   any other failure (a status      bad (0), then a pause of 1,000 ms
//   other than 200, a time-out ...)
//
// The time a request took is read on the clock seam (Ahora, data/reloj.h) and the pauses go
// through the pacing seam (Pausar), so tests move the one and record the other.

#include "payments/core/ucalidadconexion.h"
#include "platform/excepcion.h"
#include "platform/httpcliente.h"

#include <QString>

// The longest an answer may take and still count good.
inline constexpr qint64 kMaximoRespuestaBuenaMs = 5000;
// The pause after a failure other than an unresolved host name.
inline constexpr int kPausaTrasFalloConsultaMs = 1000;
// Below this percentage the answer's body is logged.
inline constexpr double kCalidadSinRegistroRespuesta = 70;

// How a client's ring takes the provider's rate-limit answer: the client's GET fails with
// "Unexpected response status code: 429" (kind EstadoHttp, status 429).
enum class TLimiteTasa {
  CuentaMalo,  // a bad outcome like any other failure (Payway, Unicobros, the Point Plus order query)
  SeOmite,     // the ring is left as it was (the Mercado Pago merchant-order and order-state queries)
};

// One status query's outcome as the ring sees it.
struct TResultadoConsulta {
  bool Respondida = false;  // an answer the client takes (status 200)
  qint64 Milisegundos = 0;  // how long the request took
  // Of the failure, when not answered.
  TTipoFallo Tipo = TTipoFallo::General;
  int CodigoHttp = 0;
  QString Error;
};

// Records the outcome in the ring by the rules above, pauses when they say so, and recomputes the
// ring's percentage. Never raises.
void RegistrarResultadoConsulta(TCalidadConexion& calidad, const TResultadoConsulta& resultado, TLimiteTasa limite);

struct TOpcionesConsultaEstado {
  // The provider's name that begins its log lines ("PAYWAY", "Unicobros"): before sending,
  // "<name> Get: " + the URL as RutaParaLog writes it (secret query values as "***"); after an
  // answer that leaves the percentage below 70, "<name> RESPONSE: " + the body. Empty: no line.
  QString NombreLog;
  TLimiteTasa LimiteTasa = TLimiteTasa::CuentaMalo;
};

struct TConsultaEstado {
  TResultadoConsulta Resultado;
  TRespuestaHttp Respuesta;  // the answer (status 200) when Resultado.Respondida; empty otherwise
};

// Sends the status query as a GET that takes only status 200 (THttpCliente::Get), times it,
// records its outcome (RegistrarResultadoConsulta) and gives the answer or the failure. Never
// raises: a failure is in Resultado (its kind, status and message).
TConsultaEstado EnviarConsultaEstado(const TPeticionHttp& peticion, TCalidadConexion& calidad,
                                     const TOpcionesConsultaEstado& opciones = {});
