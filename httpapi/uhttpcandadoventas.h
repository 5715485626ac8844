#pragma once
// The lock of the sale routes over HTTP ("imprimir", "impresionventas", both charging branches of
// "cobrar-mesa", "crear-venta"). A connection thread holds it for the whole of its route, the
// repeat check included, so that a client's re-send waits for its first request and then finds
// that sale stored. The main thread never takes it. It is waited for in slices that give up when
// Abandonar says so (the server stops), as the main-thread hand-over does.
#include <functional>

class TCandadoVentasHTTP {
public:
  explicit TCandadoVentasHTTP(const std::function<bool()>& Abandonar);
  ~TCandadoVentasHTTP();
  TCandadoVentasHTTP(const TCandadoVentasHTTP&) = delete;
  TCandadoVentasHTTP& operator=(const TCandadoVentasHTTP&) = delete;

  // False when the wait was given up: the route answers without running.
  bool Tomado() const { return m_tomado; }

private:
  bool m_tomado = false;
};
