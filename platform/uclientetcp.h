#pragma once
// A plain TCP client with connect and write time-outs, for printers on port 9100.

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
  void Cerrar();
  bool Conectado() const { return m_socket >= 0; }

private:
  int m_socket = -1;
};
