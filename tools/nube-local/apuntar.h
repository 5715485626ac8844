#pragma once
// Points the "local" section of a settings file (config.json) at a running stand-in: the cloud's
// API, its model documents, its web site, its order websocket, its customer display pictures,
// its time route (the internet clock check's ServidorHoraInternet) and its favicon route (the
// web-app buttons' ServidorFavicon),
// the installation values the program reads before any account has logged in. Every other section
// and key is kept. A file that is not a JSON object is refused (raises Excepcion) rather than
// replaced. Both nube-local --apuntar-config and the tests that log in from nothing use it, so a
// test cannot lean on a setting a real installation lacks.

#include <QString>

class TNubeLocal;

void ApuntarConfiguracionANube(const QString& archivo, const TNubeLocal& nube);
