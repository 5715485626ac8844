/*
 * Routes the requests of five HTTP methods to Atender, which looks for a fixed answer first and
 * otherwise keeps the body, uses up a pending drop if one matches and forwards the request through
 * a client made for that request. httplib runs handlers on its own worker threads, so the lists
 * that the tests fill and read are touched only under m_mutex.
 */
#include "tests/support/intermediario_http.h"

TIntermediarioHttpPrueba::TIntermediarioHttpPrueba(int destino, const std::string& host) : m_destino(destino), m_host(host) {
  auto atender = [this](const httplib::Request& q, httplib::Response& r) { Atender(q, r); };
  httplib::Server& s = m_servidor.Servidor();
  s.Get(".*", atender);
  s.Post(".*", atender);
  s.Put(".*", atender);
  s.Delete(".*", atender);
  s.Patch(".*", atender);
}

void TIntermediarioHttpPrueba::Responder(const std::string& metodo, const std::string& ruta, int estado,
                                         const std::string& cuerpo) {
  // Atender takes the first entry that matches, so a second answer for the same method and path is
  // never reached.
  std::lock_guard<std::mutex> l(m_mutex);
  m_fijas.push_back({metodo, ruta, cuerpo, estado});
}

void TIntermediarioHttpPrueba::PerderRespuestas(const std::string& metodo, const std::string& ruta, int Cantidad) {
  std::lock_guard<std::mutex> l(m_mutex);
  m_perdidas.push_back({metodo, ruta, Cantidad});
}

QList<QByteArray> TIntermediarioHttpPrueba::Cuerpos() const {
  std::lock_guard<std::mutex> l(m_mutex);
  return m_cuerpos;
}

int TIntermediarioHttpPrueba::Iniciar() { return m_servidor.Iniciar(); }

QStringList TIntermediarioHttpPrueba::Interceptadas() const {
  std::lock_guard<std::mutex> l(m_mutex);
  return m_interceptadas;
}

void TIntermediarioHttpPrueba::Atender(const httplib::Request& q, httplib::Response& r) {
  {
    std::lock_guard<std::mutex> l(m_mutex);
    for (const TRespuestaFija& f : m_fijas) {
      if (f.Metodo != q.method || q.path != f.Ruta) continue;
      m_interceptadas << QString::fromStdString(q.method + " " + q.path);
      r.status = f.Estado;
      r.set_content(f.Cuerpo, "application/json");
      return;
    }
  }
  bool perder = false;
  {
    // The lock ends before the forwarding, so a slow server (up to 120 s per read) does not hold
    // up other requests or the getters. A drop is used up here, even if the forwarding then fails
    // with 502.
    std::lock_guard<std::mutex> l(m_mutex);
    m_cuerpos << QByteArray::fromStdString(q.body);
    for (TPerdida& p : m_perdidas)
      if (p.Quedan > 0 && p.Metodo == q.method && p.Ruta == q.path) {
        --p.Quedan;
        perder = true;
        break;
      }
  }
  httplib::Client cliente(m_host, m_destino);
  cliente.set_decompress(false);  // bodies go back exactly as the server sent them
  cliente.set_url_encode(false);  // and the path goes on as it came
  cliente.set_read_timeout(120, 0);
  httplib::Headers cabeceras;
  // The client writes its own Host and length, and httplib's server adds the REMOTE_ and LOCAL_
  // entries to what it received; copying them would send wrong or duplicate headers.
  for (const auto& [nombre, valor] : q.headers)
    if (nombre != "Host" && nombre != "Content-Length" && nombre != "REMOTE_ADDR" && nombre != "REMOTE_PORT" &&
        nombre != "LOCAL_ADDR" && nombre != "LOCAL_PORT")
      cabeceras.emplace(nombre, valor);
  httplib::Request reenvio;
  reenvio.method = q.method;
  // The target keeps the query, which the path compared above lacks.
  reenvio.path = q.target;
  reenvio.headers = cabeceras;
  reenvio.body = q.body;
  httplib::Result resultado = cliente.send(reenvio);
  if (!resultado) {
    r.status = 502;
    return;
  }
  if (perder) {
    // The server has answered; its answer never goes back: the caller's connection ends before
    // the body it announces.
    r.status = resultado->status;
    r.set_content_provider(
        1, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; }, nullptr);
    return;
  }
  r.status = resultado->status;
  // The body goes back whole with a length set here, so the server's framing and connection
  // headers would contradict it.
  for (const auto& [nombre, valor] : resultado->headers)
    if (nombre != "Content-Length" && nombre != "Transfer-Encoding" && nombre != "Connection" && nombre != "Keep-Alive")
      r.set_header(nombre, valor);
  const auto tipo = resultado->headers.find("Content-Type");
  r.set_content(resultado->body, tipo == resultado->headers.end() ? "application/octet-stream" : tipo->second.c_str());
}
