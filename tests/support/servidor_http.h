#pragma once
// A real HTTP(S) server on 127.0.0.1 that tests program to play an outside service.

#include <QString>
#include <httplib.h>
#include <memory>
#include <thread>

// A test CA and a server certificate it signed for 127.0.0.1 and localhost, made with the
// openssl command line into a folder.
struct TCertificadosPrueba {
  QString Ca;
  QString Certificado;
  QString Clave;
  static TCertificadosPrueba Generar(const QString& carpeta);
};

class TServidorHttpPrueba {
public:
  TServidorHttpPrueba();  // plain HTTP
  TServidorHttpPrueba(const TCertificadosPrueba& certificados);  // HTTPS
  ~TServidorHttpPrueba();

  httplib::Server& Servidor() { return *m_servidor; }
  // Binds a free port on 127.0.0.1 and serves on a thread of its own; the port.
  int Iniciar();
  void Detener();
  int Puerto() const { return m_puerto; }
  QString Url(const QString& ruta = QStringLiteral("/")) const;

private:
  std::unique_ptr<httplib::Server> m_servidor;
  std::thread m_hilo;
  int m_puerto = 0;
  bool m_tls = false;
};
