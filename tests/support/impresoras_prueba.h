#pragma once
// The print system of the tests, real and on loopback.
//
// TImpresoraIPPPrueba is CUPS's IPP sample printer (ippeveprinter) on a port of 127.0.0.1
// reserved for it (a lock file per port, below the ports the system hands out itself), with a private D-Bus daemon of
// its own (Debian's build needs a bus even with registration off). It is registered under the test's name through the
// CUPS seam of platform/, so ExisteImpresora sees it and jobs reach it directly. It keeps every job as a file
// "<id>-<title in lower case, blanks as _>.<ext>" in its folder: those are the printed jobs.
//
// TImpresoraRedPrueba is a raw TCP listener on port 9100 of a loopback address of its own
// (127.0.0.2 to 127.0.0.253, the first one free; 127.0.0.254 stays a printer nobody answers), so that tests running
// side by side do not meet. It keeps the bytes of every connection, one entry per connection, and can be stopped and
// started again on the same address.

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <thread>

class QProcess;
class QTemporaryDir;

class TImpresoraIPPPrueba {
public:
  // Starts the bus and the printer and registers it under Nombre. Raises std::runtime_error when
  // a program is missing or the printer does not answer within ten seconds.
  explicit TImpresoraIPPPrueba(const QString& Nombre = QStringLiteral("Termica"));
  ~TImpresoraIPPPrueba();

  QString Nombre() const { return m_nombre; }
  QString Uri() const;
  // The kept job files, by name, in id order.
  QStringList Trabajos() const;
  // The bytes of the kept job file; empty when there is none.
  QByteArray Contenido(const QString& Archivo) const;
  // Waits up to msTiempo until Cantidad job files are kept and the printer has finished writing
  // every kept file; the names of the finished ones.
  QStringList EsperarTrabajos(int Cantidad, int msTiempo = 30000) const;
  // The copies attribute the printer holds for the job of that kept file, asked of it with
  // ipptool (Get-Job-Attributes); -1 when the printer does not give one.
  int Copias(const QString& Archivo) const;
  // Ends the printer process (its state then reads as an error).
  void Detener();

private:
  QString m_nombre;
  int m_puerto = 0;
  int m_reserva = -1;  // the port's lock file
  std::unique_ptr<QTemporaryDir> m_dir;
  std::unique_ptr<QProcess> m_bus;
  std::unique_ptr<QProcess> m_impresora;
};

class TImpresoraRedPrueba {
public:
  TImpresoraRedPrueba();
  // A listener on an address and port of the test's choosing (Puerto 0: one the system gives),
  // for a scan over loopback addresses off port 9100, where no other test's printer listens.
  // Raises std::runtime_error when the address and port are taken.
  TImpresoraRedPrueba(const QString& Host, int Puerto);
  ~TImpresoraRedPrueba();

  // The listener's address ("127.0.0.N"), which is also the printer's name in the network list.
  QString Host() const { return m_host; }
  int Puerto() const { return m_puerto; }
  // The bytes of each connection that ended, in order.
  QList<QByteArray> Recibidos() const;
  // Waits up to msTiempo until Cantidad connections ended; what Recibidos then holds.
  QList<QByteArray> EsperarRecibidos(int Cantidad, int msTiempo = 15000) const;
  // Closes the listener (connections are refused) and opens it again on the same address.
  void Detener();
  void Reanudar();
  // Holds new connections unanswered (their connect waits, as with a device slow to answer)
  // until Soltar, which lets them through; the connection that filled the queue is then kept as
  // an empty one.
  void Retener();
  void Soltar();

private:
  void Escuchar();
  QString m_host;
  int m_puerto = 9100;
  bool m_elegida = false;  // address and port given by the test: no lock file
  int m_relleno = -1;      // the connection that keeps the queue full while held
  int m_escucha = -1;
  int m_reserva = -1;  // the address's lock file
  std::atomic<bool> m_fin{false};
  std::thread m_hilo;
  mutable QMutex m_mutex;
  QList<QByteArray> m_recibidos;
};
