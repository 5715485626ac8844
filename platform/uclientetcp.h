#pragma once
// A plain TCP client with connect, write and read time-outs, for printers on port 9100 and the
// devices that answer short texts over TCP (the cash machine).

#include <QByteArray>
#include <QString>

class TClienteTCP {
public:
  TClienteTCP() = default;
  ~TClienteTCP();
  TClienteTCP(const TClienteTCP&) = delete;
  TClienteTCP& operator=(const TClienteTCP&) = delete;

  // Resolves the host (an address or a name) and connects within msTiempo. Raises Excepcion
  // with the reason as text (kind NombreNoResuelto, TiempoAgotadoConexion or Conexion).
  void Conectar(const QString& Host, int Puerto, int msTiempo);
  // Whether the socket becomes writable within msTiempo. False when not connected.
  [[nodiscard]] bool EsperarEscritura(int msTiempo);
  // Writes every byte, waiting at most msTiempo for the socket each time it is full. Raises
  // Excepcion (kind Conexion) when the peer breaks the connection or the time runs out.
  void Escribir(const QByteArray& Datos, int msTiempo);
  // Whether bytes (or the peer's close) wait to be read within msTiempo (0: only what is there
  // now). False when not connected.
  [[nodiscard]] bool EsperarLectura(int msTiempo);
  // What one receive gives, at most Maximo bytes, waiting at most msTiempo for the first byte.
  // Raises Excepcion: TiempoAgotadoLectura when nothing arrives in time, Conexion when the peer
  // has closed the connection or the socket fails. The connection stays open either way.
  QByteArray Leer(qsizetype Maximo, int msTiempo);

  // The reads of a device that answers short frames. None raises: a broken connection is kept in
  // Error() (a time-out is not an error), and what a line read took beyond its line end waits
  // for the next read.
  // Exactly Cantidad bytes within msTiempo in all; false, with what did arrive, when fewer came.
  bool LeerExacto(int Cantidad, int msTiempo, QByteArray& Bytes);
  // Every byte that arrives until msTiempo pass without one (or the connection breaks).
  QByteArray LeerHastaSilencio(int msTiempo);
  // One line ended by CR LF within msTiempo in all, without its end; false on a time-out or a
  // broken connection, with what did arrive in Linea.
  bool LeerLineaCRLF(int msTiempo, QByteArray& Linea);

  // The socket's last failure in words: set by a failed connect, write or read that broke the
  // connection, emptied by a connect that succeeds. Empty while nothing failed.
  QString Error() const { return m_error; }
  bool HayError() const { return !m_error.isEmpty(); }

  void Cerrar();
  bool Conectado() const { return m_socket >= 0; }

private:
  void ConectarA(const QString& Host, int Puerto, int msTiempo);
  void EscribirTodo(const QByteArray& Datos, int msTiempo);
  QByteArray LeerSocket(qsizetype Maximo, int msTiempo);
  // Whether the socket itself has bytes (or the peer's close) within msTiempo.
  bool EsperarSocket(int msTiempo);
  // One receive into the bytes waiting, at most msTiempo for the first byte; false on silence or
  // a broken connection (then kept in m_error).
  bool Recibir(int msTiempo);

  int m_socket = -1;
  QByteArray m_pendiente;  // received, not handed out yet
  QString m_error;
};
