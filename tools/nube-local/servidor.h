#pragma once
// nube-local: a stand-in of the cloud service on 127.0.0.1, for tests and for `make run`.
//
// Start-up, in short:
//
//   TNubeLocal nube(carpeta, "demo");      // carpeta: where its own SQLite file lives
//   int puerto = nube.Iniciar();           // 0 = a free port; returns the one bound
//   nube.UrlBase();                        // "http://127.0.0.1:<port>/api/"   (API base)
//   nube.UrlModelo();                      // "http://127.0.0.1:<port>/model/" (model base)
//   nube.UrlSitioWeb();                    // "http://127.0.0.1:<web port>/"   (mail host)
//   nube.UrlImagenesPantallaCliente();     // its "pantalla-cliente/": the display pictures
//   ...
//   nube.Detener();                        // also done by the destructor
//
// The rows live in "<carpeta>/nube-local.db" (plain SQLite, no password). A new file is filled
// with the seed named in the constructor; an existing file is served as it is, so a stand-in
// restarted on the same folder keeps what points of sale uploaded. Seeds (see README.md):
//
//   "demo"              one company (realm "demo"), one branch, one point of sale, admin operator
//   "varios-pv"         demo plus three points of sale in two branches, all free
//   "ninguno-libre"     varios-pv with every point of sale bound to another hardware id
//   "usuarios"          demo plus an inactive ("inactivo") and an unverified ("sinverificar") user
//   "productos-25000"   demo with 25,000 products (more than one download page)
//   "productos-100000"  demo with 100,000 products
//   "modelo-cambiado"   demo whose Productos model has an extra column and an advanced
//                       structure stamp
//   "demo-servicios"    demo whose point of sale serves price-checker terminals
//
// Demo login: "admin@demo" with the password in README.md (MD5 of it is the operator's sclave).
//
// Test controls (thread-safe, callable while serving):
//   VencerTokens()              every token issued so far answers 401 from now on
//   EstablecerDatosClover(d)    the company's Clover cloud account, which
//                               "Empresas/cloverGetToken" answers with (nullopt: none, 404)
//   FallarSaldoCliente(n)       the next n "Clientes/obtenerSaldoCliente" answers are status 500
//   FallarHistorialStock(n)     the next n "Productos/GetHistorialStock" answers are status 500
//   FallarEscrituras(r, n)      the next n PUTs of resource r (an insert on the collection or an
//                               update by key; letter case ignored) answer status 500 and store
//                               nothing
//   VincularPuntoDeVenta(h, p)  binds point of sale p to hardware id h (it stops being free for
//                               every other hardware id)
//   ResponderTablaCon(r, b)     every row listing of resource r answers 200 with the bytes b as
//                               they are (a page a faulty or hostile cloud could send)
//   Peticiones()                the request lines served so far ("GET /api/Productos"), paths
//                               only: query values, tokens and passwords are never recorded
//   CorreosEnviados()           e-mails accepted by the mail call (recipient addresses)
//   EstablecerCorreoSmtp(u, r)  the mail call also sends the voucher through the SMTP URL u
//                               (correo_smtp.h) from r ("" = RemitentePorDefectoNube); u "" = only
//                               record. 200 once the server accepts it, 502 when it is refused or
//                               unreachable
//   NotificacionesPedidos()     bodies accepted by "Orders/notificarCambioDeEstado"
//
// The order websocket (websocket_nube.h), "ws://127.0.0.1:<websocket port>/ws/":
//   UrlWebSocket()              its address (PuertoWebSocket() its port)
//   EnviarPedidoWeb(t, cambio)  pushes NEW_ORDER (CHANGE_ORDER when cambio) with the order text t
//                               to every logged-in client; returns how many it reached
//   ClientesWebListos()         how many clients are logged in on it now
//   CerrarConexionesWeb()       closes every connection (the listener goes on)
//   PedidosRecibidosWeb()       the ORDER_RECEIVED payload texts, as they came
//   LoginsWeb()                 the LOGIN_REQUESTs answered (user, company, branch, ready; no token)
//   EventosWeb()                lines of what it did, printed by the program (no token, no order)

#include "tools/nube-local/limites.h"
#include "tools/nube-local/semillas.h"
#include "tools/nube-local/websocket_nube.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The sender of the mail call's messages when none is given.
inline constexpr const char* RemitentePorDefectoNube = "comprobantes@nube-local.invalid";

// What "Empresas/cloverGetToken" answers for the company: test data of this tool.
struct TDatosCloverNube {
  QString AccessToken;
  QString MerchantId;
  QString Entorno = QStringLiteral("sandbox");  // "sandbox" or "production"
};

class TNubeLocal {
public:
  explicit TNubeLocal(const QString& carpetaDatos, const QString& semilla = QStringLiteral("demo"));
  ~TNubeLocal();
  TNubeLocal(const TNubeLocal&) = delete;
  TNubeLocal& operator=(const TNubeLocal&) = delete;

  // Opens (or creates and seeds) the data file and starts serving the API and the web site on
  // 127.0.0.1, each on its own thread. puerto 0 and puertoWeb 0 take free ports. Returns the
  // API port; raises an Excepcion when a port cannot be bound, the seed is unknown or its options
  // are refused (ComprobarOpcionesSemilla, checked even when the data file already exists).
  // The order websocket listens on puertoWebSocket (0: a free one) in a thread of its own.
  int Iniciar(int puerto = 0, int puertoWeb = 0, int puertoWebSocket = 0);
  // What each connection is allowed (see limites.h); before Iniciar only. Without a call the
  // defaults of TLimitesConexion apply.
  void EstablecerLimites(const TLimitesConexion& limites);
  // The seed's variant (semillas.h) for a new data file; before Iniciar only. Without a call, none.
  void EstablecerOpcionesSemilla(const TOpcionesSemilla& opciones);
  // Stops both listeners and waits for their threads. Safe to call twice.
  void Detener();

  int Puerto() const;
  int PuertoWeb() const;
  QString UrlBase() const;
  QString UrlModelo() const;
  QString UrlSitioWeb() const;
  // The folder of the account's customer display pictures on the web site (semillas.h).
  QString UrlImagenesPantallaCliente() const;
  int PuertoWebSocket() const;
  QString UrlWebSocket() const;

  void VencerTokens();
  void EstablecerDatosClover(const std::optional<TDatosCloverNube>& Datos);
  void EstablecerCorreoSmtp(const QString& url, const QString& remitente = QString());
  void FallarSaldoCliente(int veces);
  void FallarHistorialStock(int veces);
  void FallarEscrituras(const QString& recurso, int veces);
  void VincularPuntoDeVenta(const QString& hardid, int idpv);
  void ResponderTablaCon(const QString& recurso, const QByteArray& cuerpo);

  QStringList Peticiones() const;
  QStringList CorreosEnviados() const;
  QStringList NotificacionesPedidos() const;

  int EnviarPedidoWeb(const QString& texto, bool cambio);
  // NEW_ORDER with the text, pushed once to the first client whose login is accepted; after Iniciar.
  void EnviarPedidoWebAlPrimerLogin(const QString& texto);
  int ClientesWebListos() const;
  void CerrarConexionesWeb();
  QStringList PedidosRecibidosWeb() const;
  std::vector<TLoginWebSocketNube> LoginsWeb() const;
  QStringList EventosWeb() const;

  struct TEstado;

private:
  std::unique_ptr<TEstado> m_estado;
};
