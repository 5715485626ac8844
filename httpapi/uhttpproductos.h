#pragma once
// The product save route (POST "productos") and the web apps' panel layout files
// ("panelpersonalizable", "panelmesas": POST writes, GET reads).
//
// Both writes admit only a caller that EsSolicitudAutorizada accepts on its header lines or whose
// body carries a valid top-level "param_idvendedor" / "param_codigo" pair; anyone else gets 401
// and nothing is written.
//
// A product is saved the way the cloud will keep it: an existing one through ActualizarRegistro
// on "Productos" (key "id"), a new one through AgregarRegistro; for a download-only table the
// cloud answers first and the row is then stored locally, so the next download cannot undo the
// change. A refusal answers {"error": true, "message": ...} and stores nothing.
//
// Panel files are realm + "_ppweb.json" / "_pmweb.json" in the data folder, written through
// QSaveFile and only for a body that parses as JSON.

#include "httpapi/uhttprutas.h"

#include <QString>

TRespuestaRuta GuardarProductoHTTP(TSolicitudHttp& Solicitud);
// The panel file of a route ("panelpersonalizable" or "panelmesas").
QString ArchivoPanelWeb(const QString& Ruta);

void InstalarRutasProductosHTTP(TRutasHttp& Rutas);
