#pragma once
// The main window's update commands over the program's updater (app/uactualizador.h): the check
// and download "Buscar actualizaciones...", the header's update button, the clock's install step
// and the updater's debug lines.

#include <QString>

class TfrmMain;

// The texts the operator reads.
inline const QString kTextoVersionDisponible = QStringLiteral("La version %1 esta disponible. La descargamos?");
inline const QString kTextoFalloDescarga = QStringLiteral("Fallo al descargar. (HTTP Errorcode %1) Intente despues");
inline const QString kTextoDescargaCancelada = QStringLiteral("Cancelado. Puedes descargar la version mas tarde.");
inline const QString kTextoAplicacionActualizada = QStringLiteral("La aplicacion esta actualizada");
inline const QString kTextoNoSePudoVerificar = QStringLiteral("No se pudo verificar si hay actualizaciones.");
inline const QString kTextoListaParaInstalar =
    QStringLiteral("La version %1 se descargo. Click en Aceptar para actualizar ahora.");
inline const QString kTextoInstalacionCancelada =
    QStringLiteral("Cancelado. No se puede descargar la nueva version, intentelo  despues.");
inline const QString kTextoSinClavePaquetes = QString::fromUtf8(
    "Esta instalación no puede verificar actualizaciones (falta la clave pública de paquetes): no se descarga ni "
    "se instala ninguna.");
inline const QString kTextoActualizacionInvalida =
    QString::fromUtf8("La actualización descargada no es válida. Intente despues.");

// Installs the check on actConfigActualizar and on the clock's notice, binds the header's
// btnActualizaciones and fills the clock's install hooks, while the window lives.
void InstalarComandosActualizar(TfrmMain& Ventana);

// "Buscar actualizaciones...": the check, the question and the download. One at a time: a second
// call while one waits for the site does nothing (logged).
void actConfigActualizarExecute(TfrmMain& Ventana);
// The header's update button: the same command.
void btnActualizacionesClick(TfrmMain& Ventana);
// The clock's install step, each second: with a package downloaded and no synchronisation thread,
// the offer to install it; the synchronisation timer is stopped while it is on screen and enabled
// again whatever happens.
void ActualizarSistemaDesdeFS(TfrmMain& Ventana);
// The updater's debug lines, to the program log.
void onDebug(const QString& Texto);
