#pragma once
// The devices of the shop's network (the phones and tablets of the apps) as the devices window
// shows them: every row of whitelist with what pending_devices adds, and the supervisor's
// decision. A device registers itself through the HTTP server and waits "pending" until it is
// approved here; a rejected device cannot register again until it is approved.

#include <QString>
#include <vector>

struct TDispositivoRed {
  QString Mac;
  QString Nombre;
  QString Fabricante;
  QString Modelo;
  QString TipoApp;
  QString VersionApp;
  QString Estado;  // "pending", "authorized", "rejected" (as stored)
  qint64 UltimaVez = 0;  // milliseconds since 1970, local clock; 0 when never seen
};

// The devices, pending ones first, then by name and address. A database failure raises.
std::vector<TDispositivoRed> DispositivosRed();
// The state written for the address, with the rejection time for a rejected one; false (and the
// reason in Error) when no device has that address or the store failed. Nothing else changes.
bool AprobarDispositivoRed(const QString& Mac, QString& Error);
bool RechazarDispositivoRed(const QString& Mac, QString& Error);
// The state as the window writes it ("Pendiente", "Autorizado", "Rechazado").
QString TextoEstadoDispositivo(const QString& Estado);
