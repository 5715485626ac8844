/*
 * Answers the UDP discovery datagrams with which terminals and kitchen displays look for this
 * server. A thread binds one IPv4 socket, reads the datagrams in its event loop and passes each to
 * Responder, which works out the local address that was reached, asks
 * RespuestaDatagramaDescubrimiento for the bytes and sends them from that address. Choosing the
 * answer needs no socket: it depends on the datagram, the parameters, the address and the time
 * given. An empty optional means staying silent, which is different from an error. State and port
 * are atomics, written by the thread and readable from others.
 */
#include "orders/uudpserver.h"

#include "data/globales.h"
#include "data/reloj.h"
#include "platform/json.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QTimeZone>
#include <QUdpSocket>
#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

const QString kPrefijoLog = QStringLiteral("Servidor UDP: ");
constexpr unsigned kPila = 4u * 1024u * 1024u;

bool Recortable(char c) {
  // Where char is signed, bytes from 0x80 up are negative and would pass the test below 0x20; the
  // cast keeps the letters of a UTF-8 text from being cut.
  const auto u = static_cast<unsigned char>(c);
  return u <= 0x20 || u == 0x7F;
}

// The bytes without leading and trailing blanks and control characters, as the terminals'
// discovery trims the answer it reads.
QByteArray Recortar(const QByteArray& Datos) {
  // Moves both ends inward: " A1\r\n" gives "A1". With nothing but blanks the two meet and the
  // result is empty.
  qsizetype inicio = 0;
  qsizetype fin = Datos.size();
  while (inicio < fin && Recortable(Datos.at(inicio))) ++inicio;
  while (fin > inicio && Recortable(Datos.at(fin - 1))) --fin;
  return Datos.mid(inicio, fin - inicio);
}

TEscritorJson& Identidad(TEscritorJson& w, const TParametrosServidorDescubrimiento& P) {
  // Adds the members common to the three JSON answers to an object the caller has opened and must
  // close; returning the writer lets the call stand inside a chain.
  return w.Clave(QStringLiteral("idEmpresa"))
      .Texto(P.IdEmpresa)
      .Clave(QStringLiteral("idPV"))
      .Entero(P.IdPV)
      .Clave(QStringLiteral("nombrePV"))
      .Texto(P.NombrePV);
}

bool EsServidorKVS(const TParametrosServidorDescubrimiento& P) { return P.ModoKVS == QLatin1String("server"); }

// A KVS_DISCOVERY request: answered only as the kitchen displays' server of this company.
std::optional<QByteArray> RespuestaJson(const QByteArray& Datos, const TParametrosServidorDescubrimiento& P,
                                        const QString& DireccionLocal) {
  TJsonDocumento doc;
  // Text that begins like JSON but does not parse, or has another type, is treated like an unknown
  // request and gets the short answer.
  if (!JsonParsear(Datos, doc) || !doc.IsObject()) return RespuestaCortaDescubrimiento(P);
  const TJsonValor* tipo = JsonMiembro(doc, "type");
  if (!tipo || !tipo->IsString() || QString::fromUtf8(tipo->GetString(), tipo->GetStringLength()) != "KVS_DISCOVERY")
    return RespuestaCortaDescubrimiento(P);
  const TJsonValor* empresa = JsonMiembro(doc, "idEmpresa");
  // A numeric idEmpresa is compared by its text, so 15 and "15" are the same. An object, an array,
  // null or a missing member counts as empty and cannot match.
  const QString pedida = empresa && !empresa->IsObject() && !empresa->IsArray() && !empresa->IsNull()
                             ? JsonValorComoTexto(*empresa)
                             : QString();
  // Silence, not the short answer: several companies may share one network, and a display must not
  // take another company's server for its own.
  if (!EsServidorKVS(P) || P.IdEmpresa.isEmpty() || pedida != P.IdEmpresa) return std::nullopt;
  // No address to give (none known for the interface): nothing rather than a wrong one.
  if (DireccionLocal.isEmpty()) return std::nullopt;
  return RespuestaDescubrimientoKVS(P, QStringLiteral("http://") + DireccionLocal + QStringLiteral(":8000"));
}

// Sends the answer with the given source address. The socket layer's own datagram with a sender
// names it in the field the system ignores on sending; the source goes in ipi_spec_dst.
bool EnviarDesde(QUdpSocket& Socket, const QByteArray& Datos, const QHostAddress& Origen,
                 const QNetworkDatagram& Pedido) {
  bool v4 = false, destinoV4 = false;
  const quint32 origen = Origen.toIPv4Address(&v4);
  const quint32 destino = Pedido.senderAddress().toIPv4Address(&destinoV4);
  const qintptr fd = Socket.socketDescriptor();
  // Works for IPv4 alone. False tells Responder to send in the ordinary way.
  if (!v4 || !destinoV4 || fd < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  // Qt gives port and addresses in the host's byte order, while the socket structures want network
  // order, hence the conversions here and below.
  a.sin_port = htons(quint16(Pedido.senderPort()));
  a.sin_addr.s_addr = htonl(destino);
  iovec iov{const_cast<char*>(Datos.constData()), size_t(Datos.size())};
  // The buffer is read through cmsghdr pointers, so it needs that type's alignment, and CMSG_SPACE
  // counts the padding that CMSG_LEN leaves out.
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
  msghdr m{};
  m.msg_name = &a;
  m.msg_namelen = sizeof a;
  m.msg_iov = &iov;
  m.msg_iovlen = 1;
  m.msg_control = control;
  m.msg_controllen = sizeof control;
  cmsghdr* c = CMSG_FIRSTHDR(&m);
  c->cmsg_level = IPPROTO_IP;
  c->cmsg_type = IP_PKTINFO;
  c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
  // The interface index stays 0, so the routing still picks the outgoing interface; only the
  // source address is fixed.
  in_pktinfo info{};
  info.ipi_spec_dst.s_addr = htonl(origen);
  // Copied as bytes, because the data area is not guaranteed to be aligned for in_pktinfo.
  std::memcpy(CMSG_DATA(c), &info, sizeof info);
  return ::sendmsg(int(fd), &m, MSG_NOSIGNAL) == ssize_t(Datos.size());
}

}  // namespace

TParametrosServidorDescubrimiento TParametrosServidorDescubrimiento::DesdeMapa(const QVariantMap& M) {
  TParametrosServidorDescubrimiento p;
  // Keys missing from the map keep the defaults of the structure; a blank address means listening
  // on all IPv4 interfaces.
  p.Direccion = M.value(QStringLiteral("Direccion"), p.Direccion).toString().trimmed();
  if (p.Direccion.isEmpty()) p.Direccion = QStringLiteral("0.0.0.0");
  p.Puerto = M.value(QStringLiteral("Puerto"), p.Puerto).toInt();
  p.IdEmpresa = M.value(QStringLiteral("idEmpresa")).toString();
  p.IdPV = M.value(QStringLiteral("idPV"), p.IdPV).toInt();
  p.NombrePV = M.value(QStringLiteral("nombrePV")).toString();
  p.ModoKVS = M.value(QStringLiteral("ModoKVS")).toString();
  return p;
}

QByteArray RespuestaCortaDescubrimiento(const TParametrosServidorDescubrimiento& P) {
  TEscritorJson w;
  w.IniciarObjeto();
  Identidad(w, P).TerminarObjeto();
  return w.Resultado();
}

QByteArray RespuestaVerificacionKVS(const TParametrosServidorDescubrimiento& P, qint64 Timestamp) {
  TEscritorJson w;
  w.IniciarObjeto()
      .Clave(QStringLiteral("serverType"))
      .Texto(QStringLiteral("KVS"))
      .Clave(QStringLiteral("serverActive"))
      .Booleano(true);
  Identidad(w, P).Clave(QStringLiteral("timestamp")).Entero(Timestamp).TerminarObjeto();
  return w.Resultado();
}

QByteArray RespuestaDescubrimientoKVS(const TParametrosServidorDescubrimiento& P, const QString& ApiUrl) {
  TEscritorJson w;
  w.IniciarObjeto()
      .Clave(QStringLiteral("serverType"))
      .Texto(QStringLiteral("KVS"))
      .Clave(QStringLiteral("version"))
      .Texto(QStringLiteral("1.0"));
  Identidad(w, P).Clave(QStringLiteral("apiUrl")).Texto(ApiUrl).TerminarObjeto();
  return w.Resultado();
}

std::optional<QByteArray> RespuestaDatagramaDescubrimiento(const QByteArray& Datos,
                                                           const TParametrosServidorDescubrimiento& P,
                                                           const QString& DireccionLocal, qint64 Timestamp) {
  // The fixed words are compared whole and untrimmed. With a trailing line break neither matches,
  // and the datagram falls through to the short answer at the end.
  if (Datos == "TavolIX") return RespuestaCortaDescubrimiento(P);
  if (Datos == "KVS_SERVER_CHECK") {
    // A machine that is not the displays' server keeps quiet, so that a check is answered only by
    // one that is.
    if (!EsServidorKVS(P)) return std::nullopt;
    return RespuestaVerificacionKVS(P, Timestamp);
  }
  // A terminal of this company looking for its master accepts only the id itself back.
  const QByteArray id = P.IdEmpresa.toUtf8();
  // With id "A1", the datagram " A1\n" gets exactly "A1" back. The empty test matters: a blank
  // datagram trims to nothing and would otherwise match an unset id.
  if (!id.isEmpty() && Recortar(Datos) == id) return id;
  if (Datos.startsWith('{')) return RespuestaJson(Datos, P, DireccionLocal);
  return RespuestaCortaDescubrimiento(P);
}

qint64 MarcaDeTiempoDescubrimiento() {
  const QDateTime ahora = Ahora();
  // Takes the local clock's date and time as if they were UTC and drops the milliseconds:
  // 10:00:00.250 at UTC-3 gives the value of 10:00:00 UTC, not of 13:00. Compare it only with
  // stamps made the same way.
  return QDateTime(ahora.date(), ahora.time(), QTimeZone::utc()).toSecsSinceEpoch() * 1000;
}

QString DireccionReceptora(const QHostAddress& Destino, int IndiceInterfaz, const QHostAddress& Remitente) {
  bool v4 = false;
  const quint32 destino = Destino.toIPv4Address(&v4);
  const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
  // The datagram's own destination is the best answer, but not when it is unspecified, broadcast
  // or multicast, since none of those can be a source address.
  if (v4 && destino != 0 && destino != 0xFFFFFFFFu && !QHostAddress(destino).isMulticast()) {
    const QHostAddress d(destino);
    bool propia = d.isLoopback(), difusion = false;
    for (const QNetworkInterface& i : interfaces)
      for (const QNetworkAddressEntry& e : i.addressEntries()) {
        if (e.ip() == d) propia = true;
        // The search does not stop at the first match: an address that is also some interface's
        // broadcast is turned down, so all entries have to be seen.
        if (!e.broadcast().isNull() && e.broadcast() == d) difusion = true;
      }
    // The loopback network's broadcast is inside 127/8 but no address of ours (lo names none).
    if (destino == 0x7FFFFFFFu) difusion = true;
    if (propia && !difusion) return d.toString();
  }
  // Without an interface index there is nothing more to go by; the empty result is handled by
  // Responder.
  if (IndiceInterfaz <= 0) return {};
  const QNetworkInterface interfaz = QNetworkInterface::interfaceFromIndex(IndiceInterfaz);
  QString primera;
  bool remitenteV4 = false;
  const QHostAddress remitente(Remitente.toIPv4Address(&remitenteV4));
  for (const QNetworkAddressEntry& e : interfaz.addressEntries()) {
    if (e.ip().protocol() != QAbstractSocket::IPv4Protocol) continue;
    // Remembered in case the sender is in none of the interface's subnets. If the interface has
    // two addresses and the sender is in the second one's subnet, the second is returned, not this
    // one.
    if (primera.isEmpty()) primera = e.ip().toString();
    if (remitenteV4 && e.prefixLength() >= 0 && remitente.isInSubnet(e.ip(), e.prefixLength()))
      return e.ip().toString();
  }
  return primera;
}

// --- TServidorDescubrimientoLAN ---

TServidorDescubrimientoLAN::TServidorDescubrimientoLAN(TParametrosServidorDescubrimiento Parametros, QObject* parent)
    : QThread(parent), m_p(std::move(Parametros)) {
  setObjectName(QStringLiteral("UDPServer"));
  setStackSize(kPila);
}

TServidorDescubrimientoLAN::~TServidorDescubrimientoLAN() {
  // Waits for run() to end, because the thread uses m_p and the atomics of this object.
  Detener();
  wait();
}

void TServidorDescubrimientoLAN::Detener() {
  // The flag goes first: quit() ends the event loop but not the reading loop, which looks at the
  // flag before each datagram.
  m_detener.store(true);
  quit();
}

void TServidorDescubrimientoLAN::run() {
  const QString donde = m_p.Direccion + QStringLiteral(":") + QString::number(m_p.Puerto);
  QHostAddress direccion;
  // A host name is not resolved, and an IPv6 address is refused: both leave a null address, which
  // ends in the failure state below.
  if (m_p.Direccion == QLatin1String("0.0.0.0"))
    direccion = QHostAddress(QHostAddress::AnyIPv4);
  else if (!direccion.setAddress(m_p.Direccion) || direccion.protocol() != QAbstractSocket::IPv4Protocol)
    direccion = QHostAddress();
  if (direccion.isNull() || m_p.Puerto < 0 || m_p.Puerto > 65535) {
    EscribirLog(kPrefijoLog + QStringLiteral("dirección no válida: ") + donde);
    m_estado.store(TEstado::Fallo);
    return;
  }
  // Created inside run() so that it belongs to this thread, whose event loop delivers readyRead.
  QUdpSocket socket;
  // Not shared: a second program on the same address and port is told so, not left deaf.
  if (!socket.bind(direccion, quint16(m_p.Puerto), QAbstractSocket::DontShareAddress)) {
    EscribirLog(kPrefijoLog + QStringLiteral("no se pudo abrir el puerto ") + donde + QStringLiteral(": ") +
                socket.errorString());
    m_estado.store(TEstado::Fallo);
    return;
  }
  connect(&socket, &QUdpSocket::readyRead, &socket, [this, &socket] { UDPServerUDPRead(socket); });
  // Stored before the state, so whoever sees Escuchando can already read the port. With Puerto 0
  // the system picks a free one, and this is the way to learn it.
  m_puerto.store(socket.localPort());
  m_estado.store(TEstado::Escuchando);
  EscribirLog(kPrefijoLog + QStringLiteral("escuchando en ") + m_p.Direccion + QStringLiteral(":") +
              QString::number(socket.localPort()));
  // Datagrams that came between the bind and the connection are read before the loop waits.
  UDPServerUDPRead(socket);
  if (!m_detener.load()) exec();
  socket.close();
  m_estado.store(TEstado::Terminado);
}

void TServidorDescubrimientoLAN::UDPServerUDPRead(QUdpSocket& Socket) {
  // Empties the queue in one go, because Qt does not signal readyRead again while an earlier
  // datagram is still unread. An invalid datagram ends the round instead of spinning on it.
  while (!m_detener.load() && Socket.hasPendingDatagrams()) {
    const QNetworkDatagram d = Socket.receiveDatagram();
    if (!d.isValid()) break;
    Responder(Socket, d);
  }
}

void TServidorDescubrimientoLAN::Responder(QUdpSocket& Socket, const QNetworkDatagram& Datagrama) {
  QString local = DireccionReceptora(Datagrama.destinationAddress(), int(Datagrama.interfaceIndex()),
                                     Datagrama.senderAddress());
  // A socket bound to one address can be reached through that one, so it serves when nothing
  // better is known. Listening on all interfaces, the address stays empty: a KVS_DISCOVERY then
  // gets no answer and other requests are answered by plain routing.
  if (local.isEmpty() && Socket.localAddress() != QHostAddress(QHostAddress::AnyIPv4))
    local = Socket.localAddress().toString();
  const auto respuesta =
      RespuestaDatagramaDescubrimiento(Datagrama.data(), m_p, local, MarcaDeTiempoDescubrimiento());
  if (!respuesta) return;
  // The answer leaves from the address the asker reached (the one apiUrl names), so a terminal
  // adopts that address as its master's; a source the system refuses (an interface that went
  // away) leaves it to the routing.
  if (!local.isEmpty() && EnviarDesde(Socket, *respuesta, QHostAddress(local), Datagrama)) return;
  // The ordinary send, where the system chooses the source. A failure is logged and not retried;
  // the asker has to send its request again.
  if (Socket.writeDatagram(*respuesta, Datagrama.senderAddress(), quint16(Datagrama.senderPort())) < 0)
    EscribirLog(kPrefijoLog + QStringLiteral("no se pudo responder a ") + Datagrama.senderAddress().toString() +
                QStringLiteral(": ") + Socket.errorString());
}
