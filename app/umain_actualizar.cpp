#include "app/umain_actualizar.h"

#include "app/uactualizador.h"
#include "app/ucomandos.h"
#include "app/umain.h"
#include "app/ureloj_principal.h"
#include "data/globales.h"
#include "data/reloj.h"
#include "kit/MostrovaHeader.h"
#include "kit/ThemeButton.h"
#include "kit/umessagedlg.h"
#include "settings/uconfig_logica.h"

#include <QLabel>
#include <QMetaObject>
#include <QPointer>

namespace {

// A check or download waiting for the site: the window's events go on meanwhile, and a second
// click must not start another one over it.
bool g_buscando = false;

void Avisar(const QString& Texto, TTipoDialogo Tipo = TTipoDialogo::Informacion) {
  MostrarMensaje(kTituloAplicacion, Texto, Tipo, TBotonDialogo::Ok);
}

// The download's progress in the window's information line.
QMetaObject::Connection MostrarProgreso(TfrmMain& v, TActualizador& a) {
  QPointer<QLabel> info(v.lblInfo);
  return QObject::connect(&a, &TActualizador::ProgresoDescarga, &v, [info](qint64 Total, qint64 Recibido) {
    if (!info) return;
    const QString avance = Total > 0 ? QString::number(Recibido * 100 / Total) + QLatin1Char('%')
                                     : QString::number(Recibido / 1024) + QStringLiteral(" KB");
    info->setText(QString::fromUtf8("Descargando actualización... ") + avance);
  });
}

}  // namespace

void onDebug(const QString& Texto) { EscribirLog(Texto); }

void actConfigActualizarExecute(TfrmMain& v) {
  if (g_buscando) {
    EscribirLog(QStringLiteral("actConfigActualizarExecute: ya se están buscando actualizaciones"));
    return;
  }
  struct TBuscando {
    TBuscando() { g_buscando = true; }
    ~TBuscando() { g_buscando = false; }
  } buscando;
  ActualizacionDescargada = false;
  QPointer<TActualizador> a(ActualizadorActual());
  if (a && !a->TieneClave()) {
    EscribirLog(QStringLiteral("actConfigActualizarExecute: ") + kTextoSinClavePaquetes);
    Avisar(kTextoSinClavePaquetes);
    return;
  }
  if (!a) EscribirLog(QStringLiteral("actConfigActualizarExecute: no hay actualizador"));
  const bool hayNueva = a && a->HayNuevaVersion();
  if (!a) {
    Avisar(kTextoNoSePudoVerificar);
    return;
  }
  if (hayNueva) {
    const int r = MostrarMensaje(kTituloAplicacion, kTextoVersionDisponible.arg(a->VersionEnLinea()),
                                 TTipoDialogo::Confirmacion, TBotonDialogo::Si | TBotonDialogo::No);
    if (r != mrYes) {
      Avisar(kTextoDescargaCancelada);
      return;
    }
    const QMetaObject::Connection progreso = MostrarProgreso(v, *a);
    const bool descargado = a->DescargarNuevaVersion();
    QObject::disconnect(progreso);
    if (!a) return;
    if (descargado) {
      ActualizacionDescargada = true;
    } else if (a->PaqueteInvalido()) {
      EscribirLog(QStringLiteral("actConfigActualizarExecute: ") + kTextoActualizacionInvalida);
      Avisar(kTextoActualizacionInvalida, TTipoDialogo::Error);
    } else {
      Avisar(kTextoFalloDescarga.arg(a->UltimoCodigoHttp()), TTipoDialogo::Error);
    }
    return;
  }
  if (!a->VersionEnLinea().isEmpty()) {
    Avisar(kTextoAplicacionActualizada + QLatin1Char('\n') + QStringLiteral("Version: ") + a->VersionActual());
    return;
  }
  Avisar(kTextoNoSePudoVerificar);
}

void btnActualizacionesClick(TfrmMain& v) { actConfigActualizarExecute(v); }

void ActualizarSistemaDesdeFS(TfrmMain& v) {
  if (!ActualizacionDescargada || !v.Reloj || v.Reloj->SincronizacionEnCurso()) return;
  ActualizacionDescargada = false;
  QPointer<TRelojPrincipal> reloj(v.Reloj);
  reloj->tmrSincronizar.stop();
  // Enabled again in every case, an exception included.
  struct TReanudar {
    QPointer<TRelojPrincipal>& Reloj;
    ~TReanudar() {
      if (Reloj) Reloj->tmrSincronizar.start();
    }
  } reanudar{reloj};
  QPointer<TActualizador> a(ActualizadorActual());
  if (!a) {
    EscribirLog(QStringLiteral("ActualizarSistemaDesdeFS: no hay actualizador"));
    return;
  }
  const int r = MostrarMensaje(kTituloAplicacion, kTextoListaParaInstalar.arg(a->VersionEnLinea()),
                               TTipoDialogo::Confirmacion, TBotonDialogo::Ok | TBotonDialogo::Cancelar);
  if (r != mrOk) {
    Avisar(kTextoInstalacionCancelada);
    return;
  }
  CerrandoParaActualizar = true;
  if (!a || !a->InstalarNuevaVersion()) {
    // The program keeps running, and its next close asks as any other does.
    CerrandoParaActualizar = false;
    EscribirLog(QStringLiteral("ActualizarSistemaDesdeFS: la instalación falló, el programa sigue abierto"));
    return;
  }
  EscribirLog(Ahora().toString(QStringLiteral("dd/MM/yy HH:mm:ss")) + QStringLiteral(" - Actualizar App desde FS"));
  // The new version runs already: this one ends through the window's close, which asks nothing
  // now. Queued, after the clock's tick has returned.
  QPointer<TfrmMain> p(&v);
  QMetaObject::invokeMethod(
      &v,
      [p] {
        if (p) p->close();
      },
      Qt::QueuedConnection);
}

void InstalarComandosActualizar(TfrmMain& v) {
  QPointer<TfrmMain> p(&v);
  if (v.Comandos)
    v.Comandos->InstalarManejador(QStringLiteral("actConfigActualizar"), [p] {
      if (p) actConfigActualizarExecute(*p);
    });
  if (v.MostrovaLiteHeaderMain && v.MostrovaLiteHeaderMain->btnActualizaciones)
    QObject::connect(v.MostrovaLiteHeaderMain->btnActualizaciones, &QAbstractButton::clicked, &v, [p] {
      if (p) btnActualizacionesClick(*p);
    });
  if (TRelojPrincipal* r = v.Reloj) {
    r->actConfigActualizarExecute = [p] {
      if (p) actConfigActualizarExecute(*p);
    };
    r->ActualizacionPendiente = [] { return ActualizacionDescargada; };
    r->ActualizarSistemaDesdeFS = [p] {
      if (p) ActualizarSistemaDesdeFS(*p);
    };
  }
}
