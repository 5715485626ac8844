/*
 * Decides whether a restricted operation may go on: the checks that need no typing come first,
 * then the code is asked and verified, and the answer is returned to the caller.
 */
#include "sale/ucodigosupervisor.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_utilidades.h"
#include "platform/excepcion.h"
#include "settings/udefaults.h"

#include <optional>

bool SupervisorAutoriza(const QString& Texto, const QString& TituloError) {
  if (!HayOperadoresConCodigoSupervisor || OperadorEsSupervisor) return true;
  TSolicitudTexto s;
  s.Titulo = QStringLiteral("Código de Supervisor");
  s.Texto = Texto;
  s.Oculto = true;
  s.Entrada = TTipoEntrada::CodigoNumerico;
  const std::optional<QString> codigo = PedirTextoModal(s);
  // Leaving the dialog without a code refuses quietly, with no error message.
  if (!codigo) return false;
  bool valido = false;
  try {
    valido = VerificarCodigoSupervisor(*codigo);
  } catch (const std::exception& e) {
    // The failure is only logged; valido is still false, so it ends like a wrong code.
    EscribirLogError(QStringLiteral("VerificarCodigoSupervisor: ") + MensajeDe(e));
  }
  if (!valido)
    MensajeModal(TituloError, QStringLiteral("El código de supervisor ingresado no es válido."), TTipoMensaje::Error);
  return valido;
}
