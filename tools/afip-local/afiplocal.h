#pragma once
// afip-local: a stand-in of the tax authority's web services on 127.0.0.1, for tests and for
// `make run`. It is a tool, not part of the program.
//
//   TAfipLocal afip(carpeta);          // carpeta: its certificates and its SQLite file
//   int puerto = afip.Iniciar();       // 0 = a free port; returns the one bound
//   afip.UrlBase();                    // "https://127.0.0.1:<port>" (every service's host)
//   afip.ArchivoCA();                  // <carpeta>/ca.pem, the CA that verifies it
//   ...
//   afip.Detener();                    // also done by the destructor
//
// Services, each at its published path (see README.md):
//   "/ws/services/LoginCms"                      login service (loginCms)
//   "/wsfev1/service.asmx"                       WSFEv1 (FEDummy, FECompUltimoAutorizado, FECompConsultar,
//                                                FECAESolicitar, FECAEASolicitar, FECAEAConsultar,
//                                                FECAEARegInformativo)
//   "/sr-padron/webservices/personaServiceA5"    registry A5 (getPersona_v2, getPersona, dummy)
//   "/wsmtxca/services/MTXCAService"             WSMTXCA (autorizarComprobante,
//                                                consultarUltimoComprobanteAutorizado,
//                                                consultarComprobante; tools/afip-local/wsmtxca.h)
//
// Its time is the program's clock (Ahora(), data/reloj.h): tickets are issued and checked at that
// time, so an in-process fake follows a test's fixed clock. A ticket serves up to its expiration
// instant included, and counts against a new login of its certificate and service until then.
//
// Test controls (thread-safe, callable while serving). Each switch acts on the next `veces`
// requests of the operation named ("loginCms", "FECompUltimoAutorizado", ...; empty: of any
// operation); when several are pending, a request takes the oldest one that fits it.
//   ResponderHttp500      answers HTTP 500 with a web server's error page, no SOAP
//   DemorarRespuestas     waits that long (or until Detener) before answering normally
//   CerrarConexiones      closes the connection without answering
//   ResponderFalla        answers that SOAP fault (code and text as given)
//   ResponderErrores      a WSFEv1 answer carrying that Err (code, message) instead of its result
//   EstablecerServidores  what FEDummy answers for AppServer, DbServer, AuthServer (until changed)
//   PerderRespuesta       the n-th request from now is served, then its answer lost
//   QuitarFallas          forgets the pending switches and puts the servers back to "OK"
//   VencerTickets         every ticket issued so far expires now
//   Peticiones(op)        requests received for an operation, refused ones included
//   Registro()            the lines it prints, one per request: no token, sign, in0, key or
//                         certificate ever reaches them

#include "tools/afip-local/baseafip.h"
#include "tools/afip-local/certificados.h"

#include <QString>
#include <QStringList>
#include <memory>

class TAfipLocal {
public:
  // cuit: the subject of the point of sale's certificate when the folder has no certificates yet.
  explicit TAfipLocal(const QString& carpetaDatos, const QString& cuit = QString::fromLatin1(kCuitAfipLocal));
  ~TAfipLocal();
  TAfipLocal(const TAfipLocal&) = delete;
  TAfipLocal& operator=(const TAfipLocal&) = delete;

  // Plain HTTP instead of HTTPS; before Iniciar only.
  void UsarHttp();
  // Makes the certificates when the folder lacks any of them (GenerarCertificadosAfip), opens
  // its store and starts serving on 127.0.0.1. puerto 0 takes a free port. Returns the port;
  // raises Excepcion when the port cannot be bound or a file cannot be made.
  int Iniciar(int puerto = 0);
  // Stops serving and waits for its threads; a delayed answer is cut short. Safe to call twice.
  void Detener();

  int Puerto() const;
  // "https://127.0.0.1:<port>" ("http://" with UsarHttp), without a trailing slash.
  QString UrlBase() const;
  QString Carpeta() const;
  // A file of the data folder by name (ArchivosAfip, certificados.h).
  QString Archivo(const char* nombre) const;
  QString ArchivoCA() const { return Archivo(ArchivosAfip::CaTls); }

  // A document FECompConsultar answers and FECompUltimoAutorizado counts (when approved).
  void AgregarComprobante(const TComprobanteAfip& comprobante);

  void ResponderHttp500(int veces = 1, const QString& operacion = QString());
  void DemorarRespuestas(int milisegundos, int veces = 1, const QString& operacion = QString());
  void CerrarConexiones(int veces = 1, const QString& operacion = QString());
  void ResponderFalla(const QString& codigo, const QString& texto, int veces = 1, const QString& operacion = QString());
  void ResponderErrores(int codigo, const QString& mensaje, int veces = 1, const QString& operacion = QString());
  void EstablecerServidores(const QString& app, const QString& db, const QString& auth);
  // The n-th request from now (n >= 1, of any service and operation, counted as they arrive) is
  // served as usual (a FECAESolicitar authorises and stores its document) and its answer then
  // lost: the connection is closed without it. One at a time; 0 forgets it. QuitarFallas too.
  void PerderRespuesta(int n);
  void QuitarFallas();
  void VencerTickets();

  // WSMTXCA's autorizarComprobante: the next `veces` documents it accepts are answered with that
  // result instead of "A": "O" approves with one observation of that text, "R" refuses with one
  // error of that text (nothing stored), any other letter is answered as it is, without a CAE.
  // An empty text takes a standard one.
  void ResponderResultadoMTXCA(const QString& resultado, const QString& texto = QString(), int veces = 1);

  // WSFEv1's FECAESolicitar (wsfev1_cae.cpp): the next `veces` documents it would authorise are
  // answered otherwise.
  enum class TRespuestaCAE {
    ParcialConCAE,      // "P", the document authorised with its CAE and an observation
    ParcialSinCAE,      // "P", the document refused with an observation, no CAE, nothing stored
    CAECorto,           // authorised and stored with 14 digits, answered with the first 13
    PerderRespuesta,    // authorised and stored, then the connection closed without an answer
    RespuestaIlegible,  // authorised and stored, then answered HTTP 200 with a cut-off envelope
  };
  void AlterarRespuestaCAE(TRespuestaCAE respuesta, int veces = 1);

  // WSFEv1's FECAEARegInformativo (wsfev1_caea.cpp): the next `veces` documents it would take
  // are answered with that result ("P", "R") and one observation instead, and not stored.
  void ResponderResultadoCAEA(const QString& resultado, int veces = 1);

  int Peticiones(const QString& operacion) const;
  // The body of the last request of that operation as it came (empty when none): a test's view
  // of the envelope the client wrote. It holds the ticket, so it never reaches the lines.
  QByteArray UltimoPedido(const QString& operacion) const;
  QStringList Registro() const;

  struct TEstado;

private:
  std::unique_ptr<TEstado> m_estado;
};
