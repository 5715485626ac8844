// Logging out of the main window, and the supervisor's code that leaving asks for.
#include "app/umain_sesion.h"

#include "app/ucomandos.h"
#include "app/umain.h"
#include "app/ureloj_principal.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_eventos.h"
#include "sale/ucodigosupervisor.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/udefaults.h"
#include "settings/variables_configuracion.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>

bool AutorizaSalida(TfrmMain& v) {
  if (!PedirCodigoDeSupervisorAlSalir) return true;
  v.CalcularSupervisores();
  return SupervisorAutoriza(QString::fromUtf8(kPedidoCodigoSupervisorSalir), QStringLiteral("Error"));
}

void actConfigCerrarSesionExecute(TfrmMain& v) {
  QString titulo = QCoreApplication::applicationName();
  if (titulo.isEmpty()) titulo = QStringLiteral("Mostrova");
  if (MensajeModal(titulo, QStringLiteral("¿Está seguro de salir de su sesión?"), TTipoMensaje::Confirmacion,
                   TJuegoBotones::OkCancelar) != TBoton::Ok)
    return;
  if (!AutorizaSalida(v)) return;

  // The next start asks for the password again.
  RecordarLogin = false;
  lastpass.clear();
  {
    TArchivoConfiguracion configuracion;
    if (!configuracion.GuardarConfig())
      EscribirLogError(QStringLiteral("Cerrar Sesion: no se guardó la configuración"));
  }

  // No synchronisation is left half done by the restart.
  const bool cursor = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
  if (cursor) QApplication::setOverrideCursor(Qt::WaitCursor);
  if (v.Reloj) v.Reloj->DetenerSincro();
  if (v.Comandos && v.Comandos->Esperar) v.Comandos->Esperar(1000);
  if (cursor) QApplication::restoreOverrideCursor();

  (void)InsertarRegistro(1, QStringLiteral("Logout"));
  EscribirLogOperacion(UsuarioLogin, QStringLiteral("CerrarSesion"), true);

  if (v.Comandos && v.Comandos->Reiniciar) v.Comandos->Reiniciar(QStringLiteral("Cerrar Sesion"));
}

void InstalarComandosSesion(TfrmMain& v) {
  if (!v.Comandos) return;
  QPointer<TfrmMain> p(&v);
  v.Comandos->InstalarManejador(QStringLiteral("actConfigCerrarSesion"), [p] {
    if (p) actConfigCerrarSesionExecute(*p);
  });
}
