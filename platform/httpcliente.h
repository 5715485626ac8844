#pragma once
// The program's one HTTP(S) client, on libcurl. Every outside service goes through it.
// - HTTP/1.1 only; the reason phrase is read from the status line, because the cloud's callers
//   test words in it ("UNAUTHORIZED", "HOST NAME RESOLUTION").
// - Bodies arrive as sent: the caller sets Accept-Encoding itself and inflates what it asked
//   for; libcurl's own decoding is off.
// - TLS is always verified; a CA file can be named for tests and private installations.
// - Transport failures raise an Excepcion that carries its kind (callers ask the kind, the texts
//   are for operators and logs):
//     NombreNoResuelto        "Host name resolution for "<host>" failed."
//     TiempoAgotadoConexion   "Connection to <host>:<port> timed out."
//     TiempoAgotadoLectura    "Read timed out from <host>:<port>."
//     Conexion                "Connect to <host>:<port> failed.", "Error de comunicación con <host>: ...",
//                             "La respuesta de <host> supera el máximo de <n> bytes." (TamanoMaximo),
//                             "La dirección <ip> de <host> no está permitida." (AdmitirDestino),
//                             "La transferencia de <host> fue cancelada." (Progreso answered false)
//     General                 "No se puede escribir <file>: ..." (ArchivoDestino)
//   PeticionNoEnviada (platform/excepcion.h) tells the failures that end the exchange before the
//   request is written: the first two kinds, and the Conexion failures of a refused connection,
//   of a destination AdmitirDestino refused, of a failed TLS handshake or of a URL libcurl cannot
//   take. Every other failure (a cut answer, a read time-out, an answer too large) may have
//   reached the peer, and so does any failure after a redirect was followed (its first request
//   was answered).
// - Tests make any request fail on demand through platform/httpcliente_pruebas.h.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

using TCabecerasHttp = QList<QPair<QByteArray, QByteArray>>;

struct TPeticionHttp {
  QByteArray Metodo = "GET";
  QString Url;
  TCabecerasHttp Cabeceras;
  QByteArray Cuerpo;
  int TiempoConexionMs = 15000;   // connecting
  int TiempoLecturaMs = 60000;    // silence allowed while sending or receiving
  int TiempoTotalMs = 0;          // the whole exchange; 0 is no limit
  bool SeguirRedirecciones = false;
  QString AgenteUsuario;          // empty sends none
  // The CA bundle that verifies this request's server; empty: the client's own (EstablecerArchivoCA)
  // or the system's. Verification itself is never turned off.
  QString ArchivoCA;
  // Bytes of body accepted; beyond them the exchange fails. 0 takes kTamanoMaximoRespuestaHttp,
  // and no request takes more than that (kTamanoMaximoDescargaHttp with ArchivoDestino).
  qint64 TamanoMaximo = 0;
  // When set, asked with the numeric address and port of every connection before a request
  // (each redirect's too) is sent on it; false ends the exchange unsent (kind Conexion). No
  // proxy is used then, so the address asked about is the one the request goes to.
  std::function<bool(const QString& Ip, int Puerto)> AdmitirDestino;
  // When set, called on the sending thread while the answer arrives (also while it is silent,
  // about once a second): the body's announced length (-1 when the answer names none) and the
  // body bytes received so far. Answering false aborts the exchange (kind Conexion, "La
  // transferencia de <host> fue cancelada.").
  std::function<bool(qint64 Total, qint64 Recibido)> Progreso;
  // When set, the body is written into this file as it arrives instead of into Cuerpo, so a large
  // download is never held in memory: the file is created (replaced) when the exchange starts and
  // holds the body of the answer that came, whatever its status (the caller reads Codigo); when
  // the exchange fails it is removed. TamanoMaximo 0 then takes kTamanoMaximoDescargaHttp.
  QString ArchivoDestino;
};

// The largest answer body any request takes: above the largest page the cloud sends, far below
// what would exhaust the program's memory.
inline constexpr qint64 kTamanoMaximoRespuestaHttp = 64LL * 1024 * 1024;
// The largest body a request with a destination file takes.
inline constexpr qint64 kTamanoMaximoDescargaHttp = 2LL * 1024 * 1024 * 1024;

struct TRespuestaHttp {
  int Codigo = 0;
  QString TextoEstado;            // the reason phrase of the status line ("OK", "Unauthorized")
  TCabecerasHttp Cabeceras;       // of the last answer when redirects were followed
  QByteArray Cuerpo;
  // The first header of that name, compared without regard to letter case.
  QByteArray Cabecera(const QByteArray& nombre) const;
};

class THttpCliente {
public:
  // The CA bundle used to verify servers; empty means the system's.
  static void EstablecerArchivoCA(const QString& archivo);
  static QString ArchivoCA();

  // Sends the request and returns whatever status arrives; raises on transport failures.
  TRespuestaHttp Enviar(const TPeticionHttp& peticion) const;

  // GET that accepts only status 200: any other raises "Unexpected response status code: " + the
  // number, of kind EstadoHttp with that status.
  TRespuestaHttp Get(const TPeticionHttp& peticion) const;
};

// The failure text of a GET answered with another status than 200.
QString TextoEstadoInesperado(int codigo);
