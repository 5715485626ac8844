#pragma once
// ProcesarSolicitudHTTP: the one entry every request of the HTTP server reaches. It logs the
// request (secret query values blanked), serves the static web apps of the "htdocs" folder,
// the table snapshots and the image proxy, and routes REST calls to the handlers of the server's
// route table (uhttprutas.h), each behind the check its access asks of the dispatcher; other
// methods get 200 and an empty body.
//
// Static files: the path is percent-decoded, a ".." segment is refused, and only a file whose
// canonical path lies inside the canonical static folder is served (a symbolic link out of it
// names no file). Text reflected into the 404 page and the order page is HTML-escaped.
//
// A query value or a body that carries a NUL character is refused with 400 before any handler
// runs. No reply carries a member named param_codigo (a pairing code or the LAN code), at any
// depth. A failure's text is logged, never sent: the 500 body names the route and nothing else.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <exception>

class TRutasHttp;
class TTCPHttpThrd;

int ProcesarSolicitudHTTP(TRutasHttp& Rutas, TTCPHttpThrd& Conexion, const QString& Metodo, const QString& URI,
                          const QString& Cuerpo);

// --- Derived values ---------------------------------------------------------------------------

// The last segment of the URI's path, percent-decoded.
QString NombreRutaHTTP(const QString& URI);
// The query (after "?", before "#") split at "&" first, then each name and value decoded.
QStringList ParametrosHTTP(const QString& URI);
// The 500 body of a failure: {"error": "internal_server_error", "message", "endpoint", "class"},
// the message always kMensajeErrorInterno (the failure's own text is for the log).
inline const QString kMensajeErrorInterno = QStringLiteral("Error interno del servidor");
QByteArray CuerpoErrorInterno(const std::exception& e, const QString& Ruta);
// The class name of a failure, as the 500 body names it.
QString ClaseDeExcepcion(const std::exception& e);
// Text with &, <, >, " and ' written as HTML entities.
QString EscaparHTML(const QString& Texto);

// --- Static files (uhttpestaticos.cpp) ----------------------------------------------------------

struct TArchivoEstatico {
  int Estado = 200;
  bool Terminar = false;     // the request ends here with 200 and an empty body
  QString Texto;             // a text file, rewritten; or the 404 page
  QByteArray Bytes;          // a binary file
};
// The end of a GET: the static table, the order app, the file and its type. Adds the
// content-type line to the connection's ReplyHeaders.
TArchivoEstatico ServirArchivoEstatico(TTCPHttpThrd& Conexion, const QString& URI);
// The file the static folder serves for a path, or empty when it names none (outside the
// folder, a ".." segment, missing).
QString ArchivoDentroDeCarpeta(const QString& Carpeta, const QString& Ruta);
