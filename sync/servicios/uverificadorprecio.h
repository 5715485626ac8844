#pragma once
// The price-checker terminals' server: a terminal on the wall connects over TCP, sends each
// scanned code as one line (LF, a CR before it dropped) and gets back one screen of text in its
// escape-sequence format: the code, the product's name and its price, or "NO ENCONTRADO".
//
// - Every connection is served by a thread of its own, each line one lookup on that thread's
//   own database connection; connections share nothing and stay open for as long as the
//   terminal keeps them (no idle time-out).
// - Bounds: a line longer than LineaMaxima closes its connection; at ConexionesMaximas live
//   connections the one that has been idle longest is closed to admit a new one.
// - A port that cannot be bound (another program holds it) is tried again every ReintentoMs;
//   the failure is logged once until the port is won.
// - The product name reaches the terminal without its control bytes (0x00-0x1F, 0x7F), so a
//   name cannot drive the terminal's screen.
// Nothing here raises.

#include "sync/servicios/uhiloservicio.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

struct TLimitesVerificador {
  int LineaMaxima = 4096;
  int ConexionesMaximas = 64;
  int ReintentoMs = 1000;  // a busy port is tried again after this
  int DespertarMs = 200;   // the listener notices a stop within this
};

// What a lookup found. Nombre and Precio are only read when Encontrado.
struct TPrecioVerificador {
  bool Encontrado = false;
  QString Nombre;
  double Precio = 0;
};
// The lookup of a code; may raise (its message becomes the answer).
using TBuscarPrecio = std::function<TPrecioVerificador(const QString& Codigo)>;
// The program's lookup: BuscarPrecioProducto on the calling thread's own connection.
TPrecioVerificador BuscarPrecioVerificador(const QString& Codigo);

// The price with two decimals and a point ("850.00", "1234.50"), the same under every locale.
QByteArray PrecioDosDecimales(double Precio);
// The text as UTF-8 without the bytes 0x00-0x1F and 0x7F.
QByteArray SinBytesDeControl(const QString& Texto);
// The screen sent for a code (the code as it was received first).
QByteArray RespuestaVerificador(const QByteArray& Codigo, const TPrecioVerificador& Precio);
// One received line served: the answer to send, empty when the line is blank (nothing is sent).
// Logs the line received, the answer and the query's summary.
QByteArray AtenderLineaVerificador(const QByteArray& Linea, const TBuscarPrecio& Buscar);

class TTerminalVerificador;

class TVerificadorPrecioTCP : public THiloServicio {
  Q_OBJECT
public:
  // Direccion: numeric IPv4 ("0.0.0.0" every interface); Puerto 0 takes a free one. An empty
  // Buscar is the program's lookup.
  TVerificadorPrecioTCP(QString Direccion, int Puerto, TLimitesVerificador Limites = {}, TBuscarPrecio Buscar = {});
  // Stops, shuts every connection and joins them.
  ~TVerificadorPrecioTCP() override;

  // Also shuts every connection, so a terminal's read ends at once.
  void Detener() override;
  // The bound port once listening; 0 before.
  int PuertoEscuchado() const { return m_puertoReal.load(); }
  int ConexionesVivas() const;

protected:
  void run() override;

private:
  void Admitir(int Descriptor);
  void RecogerTerminadas();
  void ApagarTodas();

  const QString m_direccion;
  const int m_puerto;
  const TLimitesVerificador m_limites;
  const TBuscarPrecio m_buscar;
  std::atomic<int> m_puertoReal{0};
  mutable QMutex m_mutex;  // m_conexiones
  std::vector<std::unique_ptr<TTerminalVerificador>> m_conexiones;
};
