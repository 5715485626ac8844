#pragma once
// The stand-in's own mail delivery: a voucher sent through an SMTP server with libcurl, so a
// demo or a test sees the message a customer would get.
//
// An address is one mailbox as typed: it never holds CR, LF or angle brackets (they would let it
// add header lines or envelope commands). URLs may carry credentials (smtp://user:pass@host:port);
// they are given to libcurl only, and every text of this file meant to be shown drops them.

#include <QByteArray>
#include <QString>

// False for an address that could not stand in a header line or an envelope command as it is.
bool DireccionCorreoSegura(const QString& direccion);

// The URL without its user and password, for messages and logs; "" for one that does not parse.
QString UrlSmtpSinCredenciales(const QString& url);

// Empty when the URL is one this file sends through (smtp:// or smtps://, with a host); otherwise
// the Spanish reason, without credentials.
QString ProblemaUrlSmtp(const QString& url);

struct TComprobantePorCorreo {
  QString Remitente;     // From and MAIL FROM
  QString Destinatario;  // To and RCPT TO
  QByteArray Pdf;        // attached as "comprobante.pdf"
};

// Sends one message: a short text part and the PDF (application/pdf, Base64). Empty once the
// server accepted it; otherwise the Spanish reason (refused, unreachable, ...), without
// credentials. Never raises. Waits at most a few seconds for an unreachable server.
QString EnviarComprobanteSmtp(const QString& url, const TComprobantePorCorreo& mensaje);
