#pragma once
// The customer display the main window opens by itself: after the login, on the second monitor,
// in the companion browser (TfrmMain::AbrirPantallaClienteEnNavegador), ended with the window.
// What it reads of the computer (its monitors, its local address) comes through the two sources
// below, which tests replace.

#include <QList>
#include <QRect>
#include <QString>
#include <functional>

// The computer's monitors, the primary first; by default the application's screens. An empty
// function restores the default.
using TMonitoresEquipo = std::function<QList<QRect>()>;
void InstalarMonitoresEquipo(TMonitoresEquipo Monitores);
QList<QRect> MonitoresEquipo();

// The address the display page is served on (the first local IPv4 address, ObtenerIPLocal, by
// default). An empty function restores the default.
using TIPLocalPantalla = std::function<QString()>;
void InstalarIPLocalPantalla(TIPLocalPantalla IP);
QString IPLocalPantalla();
// The one address the embedded servers are bound to (the LAN servers' setting), empty when they
// listen on every address.
QString DireccionUnicaServidores();

// The page the second monitor shows, before its credential is added: "http://" + IP + ":8000"
// (the customer display) when Tipo is 0, else the remote sale page at ":8000/ventas/".
QString DireccionPantallaSecundaria(int Tipo, const QString& IP);

// Ends the companion browser of that process id (SIGTERM, so it closes its engine's helpers).
// Nothing happens when Pid is 0 or no longer the companion browser (the id may have been taken
// by another program since). Never raises.
void TerminarNavegadorPropio(qint64 Pid);
