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
// The reason-phrase tests of the cloud's answers: the upper-cased phrase holds
// "HOST NAME RESOLUTION", or "UNAUTHORIZED".
bool RazonNombreNoResuelto(const TRespuestaHttp& r);
bool RazonNoAutorizada(const TRespuestaHttp& r);
// The failures those tests raise, with the reason phrase as text: of kind NombreNoResuelto, and of
// kind EstadoHttp 401 (a phrase that says UNAUTHORIZED is a refusal whatever the number).
[[noreturn]] void FallarNombreNoResuelto(const TRespuestaHttp& r);
[[noreturn]] void FallarNoAutorizada(const TRespuestaHttp& r);
// Both tests in that order: raises what the phrase names; returns when it names neither.
void FallarPorRazon(const TRespuestaHttp& r);
// An answer that refuses the token: status 401, or a reason phrase with "UNAUTHORIZED".
bool EsNoAutorizado(const TRespuestaHttp& r);
// A body that is an HTML page ("<!DOCTYPE html>" and more).
bool EsPaginaHtml(const QByteArray& cuerpo);
// Drops the token and logs in again with the kept credentials; the result becomes the token.
void RenovarTokenTras401();
