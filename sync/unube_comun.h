#pragma once
// Request pieces shared by the cloud operations of this folder.

#include "platform/httpcliente.h"

#include <QString>

// A request with the cloud's time-outs: 15 s to connect, 60 s of silence.
TPeticionHttp PeticionNube(const QByteArray& metodo, const QString& url);
// "Content-Type" and "Accept": "application/json".
void AgregarCabecerasJson(TPeticionHttp& p);
// "Accept-Encoding": "gzip" and "Content-Encoding": the given value.
void AgregarCabecerasGzip(TPeticionHttp& p, const QByteArray& contentEncoding);
// "Authorization": the token itself, with no scheme word.
void AgregarAutorizacion(TPeticionHttp& p, const QString& token);
// A GET failure text that carries status 401.
bool EsFallo401(const QString& mensaje);
// The upper-cased reason phrase holds the words.
bool RazonContiene(const TRespuestaHttp& r, const char* palabras);
// A body that is an HTML page ("<!DOCTYPE html>" and more).
bool EsPaginaHtml(const QByteArray& cuerpo);
// Drops the token and logs in again with the kept credentials; the result becomes the token.
void RenovarTokenTras401();
