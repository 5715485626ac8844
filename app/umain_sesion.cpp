// Logging out of the main window, and the supervisor's code that leaving asks for.
#include "app/umain_sesion.h"

#include "app/ucomandos.h"
#include "app/umain.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_eventos.h"
#include "sale/ucodigosupervisor.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/uconfig_logica.h"
#include "settings/udefaults.h"
#include "settings/variables_configuracion.h"

#include <QPointer>

bool AutorizaSalida(TfrmMain& v) {
  if (!PedirCodigoDeSupervisorAlSalir) return true;
  v.CalcularSupervisores();
  return SupervisorAutoriza(QString::fromUtf8(kPedidoCodigoSupervisorSalir), QStringLiteral("Error"));
}

void actConfigCerrarSesionExecute(TfrmMain& v) {
  if (MensajeModal(kTituloAplicacion, QStringLiteral("¿Está seguro de salir de su sesión?"), TTipoMensaje::Confirmacion,
                   TJuegoBotones::OkCancelar) != TBoton::Ok)
    return;
  // Asked before anything changes: a refusal leaves the session, the remembered password and the
  // synchronisation as they were.
  if (!AutorizaSalida(v)) return;

  // The next start asks for the password again.
  RecordarLogin = false;
  lastpass.clear();
  {
    // A failed save is logged and the log-out goes on. The block also ends the settings object's
    // life before the restart.
    TArchivoConfiguracion configuracion;
    if (!configuracion.GuardarConfig())
      EscribirLogError(QStringLiteral("Cerrar Sesion: no se guardó la configuración"));
  }

  // No synchronisation is left half done by the restart.
  if (v.Comandos) v.Comandos->DetenerSincroConEspera();

  (void)InsertarRegistro(1, QStringLiteral("Logout"));
  EscribirLogOperacion(UsuarioLogin, QStringLiteral("CerrarSesion"), true);

  // Last on purpose: the settings, the logout record and the operation log have to be written
  // before the program restarts.
  if (v.Comandos && v.Comandos->Reiniciar) v.Comandos->Reiniciar(QStringLiteral("Cerrar Sesion"));
}

void InstalarComandosSesion(TfrmMain& v) {
  if (!v.Comandos) return;
  QPointer<TfrmMain> p(&v);
  // The handler keeps a guarded pointer, so a command that arrives after the window is destroyed
  // does nothing.
  v.Comandos->InstalarManejador(QStringLiteral("actConfigCerrarSesion"), [p] {
    if (p) actConfigCerrarSesionExecute(*p);
  });
}
