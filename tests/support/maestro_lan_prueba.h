#pragma once
// A fake LAN master terminal on 127.0.0.1: its table snapshot route GET "api/mesas-websocket"
// answers the document the test gives it, and its websocket (started on demand) pushes the order
// list as the master does, gzip in Base64 text frames or raw in binary frames, recording each
// opening request's query. The order lists it serves are built from the orders a
// test describes, in the master's snapshot shape (integers) or in the shape the master's
// websocket pushes (every number with four decimals).

#include "tests/support/servidor_http.h"
#include "tests/support/servidor_ws_prueba.h"

#include <QByteArray>
#include <QString>
#include <mutex>
#include <vector>

struct TItemMaestroLAN {
  QString id;
  QString idProducto;
  double Cantidad = 1;
  QString Nombre;
  double PrecioU = 0;
};

struct TPedidoMaestroLAN {
  QString id;
  int Mesa = 0;
  int Estado = 4;
  QString idCliente;
  QString idVendedor;
  std::vector<TItemMaestroLAN> Items;
};

// The snapshot reply: {"pedidos": [...]} with integers; CuatroDecimales writes every number as
// the pushed document does ("imesa": 3.0000).
QByteArray ListaPedidosMaestro(const std::vector<TPedidoMaestroLAN>& Pedidos, bool CuatroDecimales);

class TMaestroLANPrueba {
public:
  TMaestroLANPrueba();
  ~TMaestroLANPrueba();
  void Documento(const QByteArray& Json);
  // An address of the master ("http://127.0.0.1:port" + the path).
  QString Url(const QString& Ruta = QStringLiteral("/")) const;
  int Pedidos() const;  // the GETs answered

  // The websocket on a free port of 127.0.0.1; its port.
  int IniciarWebSocket() { return m_ws.Iniciar(); }
  TServidorWSPrueba& WebSocket() { return m_ws; }
  // A text frame of the Base64 of Texto gzipped by the program's codec, and a binary frame of the
  // gzip stream itself.
  void EnviarEmpaquetado(const QString& Texto);
  void EnviarBinarioEmpaquetado(const QString& Texto);
  // The query of the last opening request ("" before any).
  QString ConsultaApertura() const;

private:
  TServidorHttpPrueba m_servidor;
  TServidorWSPrueba m_ws;
  mutable std::mutex m_mutex;
  QByteArray m_documento = "{\"pedidos\": []}";
  int m_pedidos = 0;
};
