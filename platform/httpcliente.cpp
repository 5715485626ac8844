/*
 * Runs each HTTP exchange through libcurl and turns its outcome into a TRespuestaHttp or an
 * Excepcion that tells its kind and whether the request may have reached the peer. Enviar makes a
 * new handle, points the callbacks at state on its own stack, and reads the flags they left once
 * curl_easy_perform returns. The header callback starts over at each status line, so the code and
 * headers that remain are the last answer's. Armed failure rules are consulted first and can end a
 * request before it is sent or after its answer. The CA path and the rules are process-wide, each
 * behind its own mutex.
 */
#include "platform/httpcliente.h"

#include "platform/excepcion.h"
#include "platform/httpcliente_pruebas.h"

#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <algorithm>
#include <QUrl>
#include <atomic>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// Guards g_archivoCA; readers get a copy made under the lock.
QMutex g_mutexCA;
QString g_archivoCA;

void InicializarCurl() {
  // Concurrent first requests wait here until the one global initialisation has finished.
  static std::once_flag una;
  std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Shared by Enviar and the libcurl callbacks for one exchange. The flags excedido, errorEscritura
// and cancelado keep the reason a callback stopped the transfer, which libcurl's own result code
// does not tell.
struct TEstadoTransferencia {
  TRespuestaHttp* respuesta;
  qint64 maximo = 0;
  bool excedido = false;
  QFile* archivo = nullptr;      // the destination file, when the body goes there
  bool errorEscritura = false;
  qint64 recibidos = 0;          // body bytes of the current answer
  const std::function<bool(qint64, qint64)>* progreso = nullptr;
  bool cancelado = false;
};

size_t RecibirCuerpo(char* datos, size_t tam, size_t n, void* usuario) {
  auto* estado = static_cast<TEstadoTransferencia*>(usuario);
  const qint64 bytes = qint64(tam * n);
  // Tested before storing, so the kept body never passes the limit: with a maximum of 100 and 90
  // received, a block of 10 is taken and a block of 11 ends the transfer.
  if (estado->maximo > 0 && estado->recibidos + bytes > estado->maximo) {
    estado->excedido = true;
    return 0;  // libcurl ends the transfer with a write error
  }
  if (estado->archivo) {
    if (estado->archivo->write(datos, bytes) != bytes) {
      estado->errorEscritura = true;
      return 0;
    }
  } else {
    estado->respuesta->Cuerpo.append(datos, qsizetype(bytes));
  }
  estado->recibidos += bytes;
  return tam * n;
}

// libcurl's progress call: the caller's report, with the announced length of this answer's body.
int InformarProgreso(void* usuario, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* estado = static_cast<TEstadoTransferencia*>(usuario);
  // Until a status line has arrived there is no length to look up. A missing or unreadable
  // Content-Length is reported as -1, and libcurl's own counters are not used.
  const QByteArray largo = estado->respuesta->Codigo != 0 ? estado->respuesta->Cabecera("Content-Length") : QByteArray();
  bool ok = false;
  const qint64 total = largo.trimmed().toLongLong(&ok);
  if ((*estado->progreso)(ok && total >= 0 ? total : -1, estado->recibidos)) return 0;
  estado->cancelado = true;
  return 1;  // libcurl ends the transfer (CURLE_ABORTED_BY_CALLBACK)
}

size_t RecibirCabecera(char* datos, size_t tam, size_t n, void* usuario) {
  auto* estado = static_cast<TEstadoTransferencia*>(usuario);
  // libcurl hands over one header line per call, not terminated by a zero, so its length must be
  // given.
  QByteArray linea(datos, qsizetype(tam * n));
  while (linea.endsWith('\n') || linea.endsWith('\r')) linea.chop(1);
  if (linea.startsWith("HTTP/")) {
    // A new status line: an interim answer (100 Continue) or a redirect starts over.
    const int primero = linea.indexOf(' ');
    // For "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, so the code is the 3 characters
    // from 9 and the text is "Not Found". Without a second space the code runs to the end of the
    // line and the text is empty.
    const int segundo = primero < 0 ? -1 : linea.indexOf(' ', primero + 1);
    estado->respuesta->Codigo = primero < 0 ? 0 : linea.mid(primero + 1, segundo < 0 ? -1 : segundo - primero - 1).toInt();
    estado->respuesta->TextoEstado = segundo < 0 ? QString() : QString::fromLatin1(linea.mid(segundo + 1)).trimmed();
    estado->respuesta->Cabeceras.clear();
    // The body that counts is the last answer's.
    estado->recibidos = 0;
    // Whatever an earlier answer wrote is cut off, so the file holds the last body alone.
    if (estado->archivo && estado->archivo->size() > 0) {
      estado->archivo->resize(0);
      estado->archivo->seek(0);
    }
    return tam * n;
  }
  // Only the first colon splits, so a Location value keeps the colons of its address. The blank
  // line that ends the headers has none and is passed over.
  const int dosPuntos = linea.indexOf(':');
  if (dosPuntos > 0)
    estado->respuesta->Cabeceras.append({linea.left(dosPuntos).trimmed(), linea.mid(dosPuntos + 1).trimmed()});
  return tam * n;
}

// Carries the caller's rule into the callback and the refused address back out; the function
// pointed to must outlive the transfer.
struct TDestinoAdmitido {
  const std::function<bool(const QString&, int)>* Admitir;
  QString Rechazado;  // the address refused, if one was
};

// libcurl calls this once a connection stands and before the request is written, again for each
// redirect followed. The rule therefore judges the address really connected to, not the host name.
int AntesDeEnviar(void* usuario, char* ipRemota, char*, int puertoRemoto, int) {
  auto* destino = static_cast<TDestinoAdmitido*>(usuario);
  const QString ip = QString::fromLatin1(ipRemota ? ipRemota : "");
  if ((*destino->Admitir)(ip, puertoRemoto)) return CURL_PREREQFUNC_OK;
  // Enviar recognises a refusal by this text not being empty, hence the "?" when no address is
  // known.
  destino->Rechazado = ip.isEmpty() ? QStringLiteral("?") : ip;
  return CURL_PREREQFUNC_ABORT;
}

// The failures of libcurl that end an exchange before its request is written: the address, the
// connection or the TLS handshake failed, or the URL was refused before any of them.
bool FalloAntesDeEnviar(CURLcode rc) {
  switch (rc) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE: return true;
    // Any other code counts as possibly sent, so that a request that acts on the peer is not
    // repeated by mistake.
    default: return false;
  }
}

// The request-failure seam (platform/httpcliente_pruebas.h). Off unless a test arms it.
struct TReglaFallo {
  QByteArray Metodo;
  QRegularExpression Patron;
  // Matches are counted from 1: Desde 2 with Veces 3 fails the second, third and fourth matching
  // requests. A Veces of 0 or less has no end.
  int Desde = 1;
  int Veces = 1;
  TTipoFallo Tipo = TTipoFallo::General;
  PruebasHttp::TMomentoFallo Momento = PruebasHttp::TMomentoFallo::AntesDeEnviar;
  int CodigoHttp = 0;
  int Vistas = 0;
};

// A copy made under the lock, so Enviar can use it later even if the rules have been cleared
// meanwhile.
struct TFalloElegido {
  TTipoFallo Tipo;
  PruebasHttp::TMomentoFallo Momento;
  int CodigoHttp;
};

QMutex g_mutexSeam;
std::vector<TReglaFallo> g_reglas;
std::atomic<bool> g_seamArmado{false};
std::atomic<int> g_fallosProvocados{0};

// Counts the request in every rule it matches; the failure it must meet, if one is due.
std::optional<TFalloElegido> FalloDeLaPeticion(const QByteArray& metodo, const QUrl& url) {
  // With nothing armed a request costs one atomic read and takes no lock.
  if (!g_seamArmado.load()) return std::nullopt;
  QMutexLocker l(&g_mutexSeam);
  // Patterns see only the percent-encoded path, without host or query.
  const QString ruta = url.path(QUrl::FullyEncoded);
  std::optional<TFalloElegido> elegido;
  for (TReglaFallo& r : g_reglas) {
    if (!r.Metodo.isEmpty() && r.Metodo.compare(metodo, Qt::CaseInsensitive) != 0) continue;
    if (!r.Patron.match(ruta).hasMatch()) continue;
    // Each matching rule counts the request, even when an earlier rule has already supplied the
    // failure; among several due, the first armed wins.
    const int n = ++r.Vistas;
    const bool toca = n >= r.Desde && (r.Veces <= 0 || n < r.Desde + r.Veces);
    if (toca && !elegido) elegido = TFalloElegido{r.Tipo, r.Momento, r.CodigoHttp};
  }
  return elegido;
}

// What the client raises for that kind on this host and port.
[[noreturn]] void LanzarFalloProvocado(const TFalloElegido& f, const QString& host, int puerto) {
  // Counted before the throw, so a handler that reads FallosProvocados already sees this failure.
  ++g_fallosProvocados;
  const bool antes = f.Momento == PruebasHttp::TMomentoFallo::AntesDeEnviar;
  // Kinds and messages follow those that Enviar raises for real failures, so callers take the same
  // path for both. The first two carry no mark, as PeticionNoEnviada already reads their kind as
  // never sent.
  switch (f.Tipo) {
    case TTipoFallo::NombreNoResuelto:
      throw Excepcion(QStringLiteral("Host name resolution for \"%1\" failed.").arg(host), f.Tipo);
    case TTipoFallo::TiempoAgotadoConexion:
      throw Excepcion(QStringLiteral("Connection to %1:%2 timed out.").arg(host).arg(puerto), f.Tipo);
    case TTipoFallo::TiempoAgotadoLectura:
      throw Excepcion(QStringLiteral("Read timed out from %1:%2.").arg(host).arg(puerto), f.Tipo, 0,
                      TEnvioFallido::PudoLlegar);
    case TTipoFallo::EstadoHttp:
      throw Excepcion(TextoEstadoInesperado(f.CodigoHttp), f.Tipo, f.CodigoHttp, TEnvioFallido::PudoLlegar);
    case TTipoFallo::Conexion:
      if (antes)
        throw Excepcion(QStringLiteral("Connect to %1:%2 failed.").arg(host).arg(puerto), f.Tipo, 0,
                        TEnvioFallido::NoEnviada);
      throw Excepcion(QStringLiteral("Error de comunicación con %1: Recv failure: Connection reset by peer").arg(host),
                      f.Tipo, 0, TEnvioFallido::PudoLlegar);
    case TTipoFallo::General: break;
  }
  // Armed rules do not get here, because ArmarFalloPeticion refuses General; the throw keeps the
  // promise of noreturn.
  throw Excepcion(QStringLiteral("fallo provocado por la prueba"));
}

struct TLiberarCurl {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct TLiberarLista {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

QByteArray TRespuestaHttp::Cabecera(const QByteArray& nombre) const {
  // The first header of that name wins when it is repeated. An absent header and one with an empty
  // value both give an empty array.
  for (const auto& [n, v] : Cabeceras)
    if (n.compare(nombre, Qt::CaseInsensitive) == 0) return v;
  return {};
}

void PruebasHttp::ArmarFalloPeticion(const QByteArray& metodo, const QString& patronRuta, int n, TTipoFallo tipo,
                                     TMomentoFallo momento, int veces, int codigoHttp) {
  const bool antes = momento == TMomentoFallo::AntesDeEnviar;
  // Before sending, only failures that leave the request unsent are accepted; afterwards, only
  // those that can follow a sent one. Conexion fits both moments, with a different message and
  // mark. The checks run before the lock, so a bad call leaves the rules as they were.
  const bool admitido = antes ? (tipo == TTipoFallo::NombreNoResuelto || tipo == TTipoFallo::TiempoAgotadoConexion ||
                                 tipo == TTipoFallo::Conexion)
                              : (tipo == TTipoFallo::Conexion || tipo == TTipoFallo::TiempoAgotadoLectura ||
                                 (tipo == TTipoFallo::EstadoHttp && codigoHttp >= 100 && codigoHttp <= 599));
  if (!admitido) throw std::invalid_argument("a failure the HTTP client cannot meet at that moment");
  TReglaFallo r;
  r.Metodo = metodo.trimmed();
  // Anchored, so the pattern must cover the whole path: "/pagos" does not match "/pagos/7".
  r.Patron = QRegularExpression(QRegularExpression::anchoredPattern(patronRuta));
  if (!r.Patron.isValid()) throw std::invalid_argument("the path pattern is no regular expression");
  r.Desde = std::max(n, 1);
  r.Veces = veces;
  r.Tipo = tipo;
  r.Momento = momento;
  r.CodigoHttp = tipo == TTipoFallo::EstadoHttp ? codigoHttp : 0;
  QMutexLocker l(&g_mutexSeam);
  g_reglas.push_back(std::move(r));
  g_seamArmado = true;
}

void PruebasHttp::DesarmarFallosPeticion() {
  QMutexLocker l(&g_mutexSeam);
  // The count is reset along with the rules, so read FallosProvocados before disarming.
  g_reglas.clear();
  g_seamArmado = false;
  g_fallosProvocados = 0;
}

int PruebasHttp::FallosProvocados() { return g_fallosProvocados.load(); }

void THttpCliente::EstablecerArchivoCA(const QString& archivo) {
  QMutexLocker l(&g_mutexCA);
  g_archivoCA = archivo;
}

QString THttpCliente::ArchivoCA() {
  QMutexLocker l(&g_mutexCA);
  return g_archivoCA;
}

QString TextoEstadoInesperado(int codigo) {
  return QStringLiteral("Unexpected response status code: %1").arg(codigo);
}

// Blocks until the exchange ends. Any HTTP status comes back as an answer, 404 and 500 included;
// exceptions are for exchanges that failed, and Get adds the demand for 200.
TRespuestaHttp THttpCliente::Enviar(const TPeticionHttp& peticion) const {
  const QUrl url(peticion.Url);
  const QString host = url.host();
  // This port serves only the error messages; libcurl works out its own from the URL.
  const int puerto = url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
  const QByteArray metodo = peticion.Metodo.toUpper();
  const std::optional<TFalloElegido> provocado = FalloDeLaPeticion(metodo, url);
  // Raised before the destination is opened, so an existing file there is not truncated.
  if (provocado && provocado->Momento == PruebasHttp::TMomentoFallo::AntesDeEnviar)
    LanzarFalloProvocado(*provocado, host, puerto);

  InicializarCurl();
  std::unique_ptr<CURL, TLiberarCurl> curl(curl_easy_init());
  if (!curl)
    throw Excepcion(QStringLiteral("No se pudo iniciar el cliente HTTP"), TTipoFallo::General, 0,
                    TEnvioFallido::NoEnviada);
  CURL* c = curl.get();

  TRespuestaHttp respuesta;
  const bool aArchivo = !peticion.ArchivoDestino.isEmpty();
  const qint64 tope = aArchivo ? kTamanoMaximoDescargaHttp : kTamanoMaximoRespuestaHttp;
  // A caller can lower the ceiling but not raise it; 0 or less means the ceiling itself.
  const qint64 maximo = peticion.TamanoMaximo > 0 ? std::min(peticion.TamanoMaximo, tope) : tope;
  TEstadoTransferencia estado{&respuesta, maximo};
  QFile archivo(peticion.ArchivoDestino);
  // A failed exchange leaves no partial file behind.
  struct TQuitarArchivo {
    // Null when the body goes to memory. Being declared after archivo, this guard is destroyed
    // first, while the QFile is still alive, on every way out including exceptions.
    QFile* f;
    bool conservar = false;
    ~TQuitarArchivo() {
      if (f && !conservar) {
        f->close();
        f->remove();
      }
    }
  } quitar{aArchivo ? &archivo : nullptr};
  if (aArchivo) {
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
      throw Excepcion(QStringLiteral("No se puede escribir %1: %2").arg(peticion.ArchivoDestino, archivo.errorString()),
                      TTipoFallo::General, 0, TEnvioFallido::NoEnviada);
    estado.archivo = &archivo;
  }
  if (peticion.Progreso) estado.progreso = &peticion.Progreso;
  const QByteArray textoUrl = peticion.Url.toUtf8();

  std::unique_ptr<curl_slist, TLiberarLista> cabeceras;
  curl_slist* lista = nullptr;
  bool hayExpect = false;
  for (const auto& [nombre, valor] : peticion.Cabeceras) {
    if (nombre.compare("Expect", Qt::CaseInsensitive) == 0) hayExpect = true;
    // libcurl sends "Name;" as a header with an empty value, whereas "Name:" would remove the
    // header instead.
    const QByteArray linea = valor.isEmpty() ? nombre + ";" : nombre + ": " + valor;
    lista = curl_slist_append(lista, linea.constData());
  }
  // libcurl would add "Expect: 100-continue" to large bodies; the program's peers do not all
  // answer it, so the body goes at once.
  if (!hayExpect) lista = curl_slist_append(lista, "Expect:");
  // libcurl keeps a pointer to the list and no copy, so it must stay alive through
  // curl_easy_perform.
  cabeceras.reset(lista);

  curl_easy_setopt(c, CURLOPT_URL, textoUrl.constData());
  curl_easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect to another scheme, such as file, fails instead of being followed.
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Keeps libcurl from using signals for its time-outs, which is not suited to programs with
  // several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // The body is kept as it was sent, so a compressed answer stays compressed and the received
  // count can be compared with Content-Length.
  curl_easy_setopt(c, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, lista);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, RecibirCuerpo);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &estado);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, RecibirCabecera);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &estado);
  if (estado.progreso) {
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, InformarProgreso);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &estado);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  }
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(peticion.TiempoConexionMs));
  if (peticion.TiempoTotalMs > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(peticion.TiempoTotalMs));
  if (peticion.TiempoLecturaMs > 0) {
    // Silence longer than the read time-out ends the exchange (at least one second: libcurl
    // measures the transfer speed per second).
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Rounded up to whole seconds: 1500 ms gives 2 and 200 ms gives 1. A 0 here would switch the
    // check off.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(std::max(1, (peticion.TiempoLecturaMs + 999) / 1000)));
  }
  // An answer that announces a larger body fails before any of it arrives.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maximo));
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, peticion.SeguirRedirecciones ? 1L : 0L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  TDestinoAdmitido destino{&peticion.AdmitirDestino, {}};
  if (peticion.AdmitirDestino) {
    // An empty proxy also overrides the environment's proxy variables. Through a proxy,
    // AntesDeEnviar would be shown the proxy's address instead of the destination's.
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_PREREQFUNCTION, AntesDeEnviar);
    curl_easy_setopt(c, CURLOPT_PREREQDATA, &destino);
  }
  // The first option checks the certificate's chain, the second that it was issued for this host;
  // both are needed to know the peer.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // The request's own CA file comes first, then the process-wide one; with neither, libcurl keeps
  // its default.
  const QByteArray ca = (peticion.ArchivoCA.isEmpty() ? ArchivoCA() : peticion.ArchivoCA).toLocal8Bit();
  if (!ca.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
  const QByteArray agente = peticion.AgenteUsuario.toUtf8();
  if (!agente.isEmpty()) curl_easy_setopt(c, CURLOPT_USERAGENT, agente.constData());

  // A body set on a GET or HEAD request is not sent.
  if (metodo == "GET") {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  } else if (metodo == "HEAD") {
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  } else {
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, metodo.constData());
    // A DELETE without a body goes out with no body options set, while other methods, such as
    // POST, send even an empty one with length 0.
    if (metodo != "DELETE" || !peticion.Cuerpo.isEmpty()) {
      // The explicit size lets the body contain zero bytes. libcurl does not copy the data, so
      // peticion must stay unchanged until the exchange ends.
      curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(peticion.Cuerpo.size()));
      curl_easy_setopt(c, CURLOPT_POSTFIELDS, peticion.Cuerpo.constData());
    }
  }

  char detalle[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detalle);
  const CURLcode rc = curl_easy_perform(c);
  if (rc == CURLE_OK) {
    // The request really reached the peer and its answer is dropped; conservar is still false, so
    // the downloaded file goes too. A real failure of the exchange takes precedence over the armed
    // one.
    if (provocado) LanzarFalloProvocado(*provocado, host, puerto);
    if (aArchivo) {
      // Buffered bytes may fail to reach the disk only now, for example when it is full, so
      // success is not reported before flush and close.
      if (!archivo.flush()) estado.errorEscritura = true;
      archivo.close();
      if (estado.errorEscritura || archivo.error() != QFileDevice::NoError)
        throw Excepcion(QStringLiteral("No se puede escribir %1: %2").arg(peticion.ArchivoDestino, archivo.errorString()),
                        TTipoFallo::General, 0, TEnvioFallido::PudoLlegar);
      quitar.conservar = true;
    }
    return respuesta;
  }
  // A failure before this hop's request was written still leaves an earlier hop that was
  // answered (a redirect followed): that request reached its peer.
  long saltos = 0;
  curl_easy_getinfo(c, CURLINFO_REDIRECT_COUNT, &saltos);
  // Any status line seen, even an interim one, shows that a request had reached a peer.
  const bool huboRespuesta = saltos > 0 || respuesta.Codigo != 0;
  const auto antesDeEnviar = [huboRespuesta](bool antes) {
    return antes && !huboRespuesta ? TEnvioFallido::NoEnviada : TEnvioFallido::PudoLlegar;
  };
  // The causes noted by the callbacks are tested before rc, because libcurl reports them only as a
  // general write error or abort. A refused address is met before its request is written, so it
  // counts as unsent unless an earlier hop had answered.
  if (!destino.Rechazado.isEmpty())
    throw Excepcion(QStringLiteral("La dirección %1 de %2 no está permitida.").arg(destino.Rechazado, host),
                    TTipoFallo::Conexion, 0, antesDeEnviar(true));
  if (estado.cancelado)
    throw Excepcion(QStringLiteral("La transferencia de %1 fue cancelada.").arg(host), TTipoFallo::Conexion, 0,
                    TEnvioFallido::PudoLlegar);
  if (estado.errorEscritura)
    throw Excepcion(QStringLiteral("No se puede escribir %1: %2").arg(peticion.ArchivoDestino, archivo.errorString()),
                    TTipoFallo::General, 0, TEnvioFallido::PudoLlegar);
  if (estado.excedido || rc == CURLE_FILESIZE_EXCEEDED)
    throw Excepcion(QStringLiteral("La respuesta de %1 supera el máximo de %2 bytes.").arg(host).arg(maximo),
                    TTipoFallo::Conexion, 0, TEnvioFallido::PudoLlegar);

  switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
      throw Excepcion(QStringLiteral("Host name resolution for \"%1\" failed.").arg(host), TTipoFallo::NombreNoResuelto,
                      0, antesDeEnviar(true));
    case CURLE_OPERATION_TIMEDOUT: {
      // libcurl has one code for all time-outs. A connect time of 0 with no answer means the
      // connection was never made; anything later is a read time-out, and the total limit running
      // out counts as one too.
      curl_off_t conectado = 0;
      curl_easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &conectado);
      if (conectado == 0 && respuesta.Codigo == 0)
        throw Excepcion(QStringLiteral("Connection to %1:%2 timed out.").arg(host).arg(puerto),
                        TTipoFallo::TiempoAgotadoConexion, 0, antesDeEnviar(true));
      throw Excepcion(QStringLiteral("Read timed out from %1:%2.").arg(host).arg(puerto),
                      TTipoFallo::TiempoAgotadoLectura, 0, TEnvioFallido::PudoLlegar);
    }
    case CURLE_COULDNT_CONNECT:
      throw Excepcion(QStringLiteral("Connect to %1:%2 failed.").arg(host).arg(puerto), TTipoFallo::Conexion, 0,
                      antesDeEnviar(true));
    default: {
      // libcurl may leave the buffer empty; the general text for the code then stands in.
      const QString texto = detalle[0] ? QString::fromUtf8(detalle) : QString::fromUtf8(curl_easy_strerror(rc));
      // A failed TLS handshake is thus marked as not sent, while a connection reset during the
      // answer may have reached the peer.
      throw Excepcion(QStringLiteral("Error de comunicación con %1: %2").arg(host, texto), TTipoFallo::Conexion, 0,
                      antesDeEnviar(FalloAntesDeEnviar(rc)));
    }
  }
}

TRespuestaHttp THttpCliente::Get(const TPeticionHttp& peticion) const {
  // Works on a copy, so the caller's request keeps its own method.
  TPeticionHttp p = peticion;
  p.Metodo = "GET";
  TRespuestaHttp r = Enviar(p);
  // Exactly 200 is accepted: a 204, or a redirect that was not followed, raises as well, with the
  // status in CodigoHttp().
  if (r.Codigo != 200) throw Excepcion(TextoEstadoInesperado(r.Codigo), TTipoFallo::EstadoHttp, r.Codigo);
  return r;
}
