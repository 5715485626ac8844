#pragma once
// Single-request conversations with the cloud: the online order's state change, the weather
// token and the country's banknote list (each fetched at most once a day and kept in the
// settings), and the e-mailing of a sale document through the maker's web site.

#include <QString>

// Tells the web shop that the online order changed state; true when the answer's estado is
// "OK". Mensaje receives the answer's mensaje. A connection failure (host name resolution,
// unauthorized) sets Mensaje to "Error de conexión, intente nuevamente." and is raised again.
bool NotificarCambioDeEstado(const QString& IdOrder, int Estado, QString& Mensaje);

// Keeps the weather token for the day (TokenClima, TokenClimaUltimoDescargado).
void ObtenerTokenClima();
// Keeps the country's banknote list for the day (Billetes, BilletesUltimoDescargado).
void ObtenerBilletes();

// E-mails a sale document (a PDF in Base64) to the address; true when the server accepted it.
bool EnviarComprobantePorMail(const QString& Archivo, const QString& Email);

// The address of the mail call: the setting ServidorCorreo (a host, or a full address with its
// scheme) + "api/mail/sendInvoice"; empty while the setting is empty.
QString UrlEnvioComprobante();
