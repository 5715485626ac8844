#pragma once
// A small SMTP server of the tests on 127.0.0.1 (a free port, a thread of its own): it speaks
// EHLO/HELO, MAIL FROM, RCPT TO, DATA, RSET, NOOP and QUIT, one connection at a time, and keeps
// what each accepted message carried. A recipient it is told to refuse gets 550 at RCPT TO.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <thread>

struct TCorreoRecibidoPrueba {
  QString Remitente;          // MAIL FROM, without the angle brackets
  QStringList Destinatarios;  // RCPT TO accepted, without the angle brackets
  QByteArray Mensaje;         // the DATA bytes, dot-unstuffed, without the final "."
};

class TServidorSmtpPrueba {
public:
  TServidorSmtpPrueba() = default;
  ~TServidorSmtpPrueba();
  TServidorSmtpPrueba(const TServidorSmtpPrueba&) = delete;
  TServidorSmtpPrueba& operator=(const TServidorSmtpPrueba&) = delete;

  // Binds a free port on 127.0.0.1 and serves on its own thread; the port.
  int Iniciar();
  int Puerto() const { return m_puerto; }
  QString Url() const { return QStringLiteral("smtp://127.0.0.1:%1").arg(m_puerto); }
  // RCPT TO for this address (case-insensitive) answers 550 from now on.
  void RechazarDestinatario(const QString& direccion);
  QList<TCorreoRecibidoPrueba> Recibidos() const;
  // Every command line received, as it came (for checks that nothing was sent at all).
  QStringList Comandos() const;

private:
  void Atender(int conexion);

  int m_escucha = -1;
  int m_puerto = 0;
  std::atomic<bool> m_fin{false};
  mutable std::mutex m_mutex;
  QStringList m_rechazados, m_comandos;
  QList<TCorreoRecibidoPrueba> m_recibidos;
  std::thread m_hilo;
};

// The parts of a MIME message, for the checks: the headers of the whole message and the parts of
// its multipart body, each with its headers (lower-case names) and its decoded body.
struct TParteMimePrueba {
  QList<QPair<QByteArray, QByteArray>> Cabeceras;
  QByteArray Cuerpo;  // decoded when the part says base64
  QByteArray Cabecera(const QByteArray& nombre) const;
};
// Headers of the message (the part's own Cabeceras) and its parts; one part, the message itself,
// when it is not multipart.
TParteMimePrueba CabecerasMimePrueba(const QByteArray& mensaje);
QList<TParteMimePrueba> PartesMimePrueba(const QByteArray& mensaje);
