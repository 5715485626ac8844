#pragma once
// What the operations of afip-local's WSFEv1 share, for the ones that live in source files of
// their own (wsfev1_*.cpp): the namespace, the answer's frame, the Errors element and the check
// of Auth. wsfev1.cpp dispatches every operation by name.

#include "tools/afip-local/afiplocal_estado.h"

#include <optional>

// "http://ar.gov.afip.dif.FEV1/": every element of the service is qualified in it.
const QString& EspacioWsfev1();

// The answer of an operation: its Response element holding its Result element, whose content
// resultado writes.
QByteArray RespuestaWsfev1(const QString& operacion, const std::function<void(QXmlStreamWriter&)>& resultado);

// Errors with one Err (Code, Msg) of that error.
void EscribirErroresWsfev1(QXmlStreamWriter& x, const TErrorAfip& error);
// The log line's text of it: "Errors <code> <message>".
QString TextoErroresWsfev1(const TErrorAfip& error);

// The ticket of Auth checked as WSFEv1 checks it: issued by the login service for "wsfe",
// unexpired at ahoraMs, and for the CUIT the request represents (which goes to cuit). The error
// as the service reports it (600, 601) otherwise. Raises the Client fault for an Auth out of
// schema.
std::optional<TErrorAfip> ValidarAuthWsfev1(TBaseAfip& bd, const TNodoXml* auth, qint64 ahoraMs, qint64& cuit);
