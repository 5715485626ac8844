/*
 * Sends one status query, times it and feeds the outcome to the client's ring. The percentage is
 * recomputed before the answer is logged, so the choice to log the body already counts this
 * answer.
 */
#include "payments/core/uconsultaestado.h"

#include "data/globales.h"
#include "data/globales_redaccion.h"
#include "data/reloj.h"

void RegistrarResultadoConsulta(TCalidadConexion& calidad, const TResultadoConsulta& resultado, TLimiteTasa limite) {
  if (resultado.Respondida) {
    // An answer at exactly 5000 ms is still good; 5001 ms is bad.
    calidad.Registrar(resultado.Milisegundos > kMaximoRespuestaBuenaMs ? 0 : 1);
  } else if (resultado.Tipo == TTipoFallo::NombreNoResuelto) {
    calidad.RegistrarSinConexion();
  } else {
    const bool limiteDeTasa = resultado.Tipo == TTipoFallo::EstadoHttp && resultado.CodigoHttp == 429;
    // An omitted 429 moves neither slots nor counter, yet the pause below still applies.
    if (!limiteDeTasa || limite == TLimiteTasa::CuentaMalo) calidad.Registrar(0);
    // The calling thread sleeps before the recalculation, so during the pause CalidadConexion
    // still gives the previous percentage.
    Pausar(kPausaTrasFalloConsultaMs);
  }
  calidad.CalcularCalidadConexion();
}

TConsultaEstado EnviarConsultaEstado(const TPeticionHttp& peticion, TCalidadConexion& calidad,
                                     const TOpcionesConsultaEstado& opciones) {
  TConsultaEstado consulta;
  try {
    if (!opciones.NombreLog.isEmpty())
      EscribirLogTiempo(opciones.NombreLog + QStringLiteral(" Get: ") + RutaParaLog(peticion.Url));
  } catch (...) {}
  // The clock starts after the log line, so writing it does not count against the provider.
  const QDateTime inicio = Ahora();
  try {
    consulta.Respuesta = THttpCliente().Get(peticion);
    consulta.Resultado.Respondida = true;
  } catch (const std::exception& e) {
    consulta.Respuesta = TRespuestaHttp();
    consulta.Resultado.Tipo = TipoFalloDe(e);
    consulta.Resultado.CodigoHttp = CodigoHttpDe(e);
    consulta.Resultado.Error = MensajeDe(e);
  }
  // Measured on success and failure alike, and before recording, whose pause would otherwise be
  // included.
  consulta.Resultado.Milisegundos = inicio.msecsTo(Ahora());
  RegistrarResultadoConsulta(calidad, consulta.Resultado, opciones.LimiteTasa);
  try {
    // From a ring of five good slots, one slow answer leaves 80 and logs nothing; a second leaves
    // 60 and logs the body.
    if (consulta.Resultado.Respondida && !opciones.NombreLog.isEmpty() &&
        calidad.CalidadConexion() < kCalidadSinRegistroRespuesta)
      EscribirLogTiempo(opciones.NombreLog + QStringLiteral(" RESPONSE: ") +
                        QString::fromUtf8(consulta.Respuesta.Cuerpo));
  } catch (...) {}
  return consulta;
}
