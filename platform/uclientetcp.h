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
  void Cerrar();
  bool Conectado() const { return m_socket >= 0; }

private:
  int m_socket = -1;
};
