#pragma once
// The serial port over Qt's QSerialPort, used synchronously: every read and write waits on the
// device itself, so no event loop is needed and none reads from the port behind the caller.

#include "platform/upuertoserie.h"

#include <QSerialPort>

class QThread;

// A QSerialPort belongs to the thread that opened it: an operation called from another thread
// closes the port and opens it again in the calling thread with the same settings (the bytes
// waiting in the old one's buffer are lost, as a purge would lose them). One caller at a time:
// the port holds no lock of its own.
class TPuertoSerieQt : public TPuertoSerie {
public:
  TPuertoSerieQt() = default;
  ~TPuertoSerieQt() override;
  TPuertoSerieQt(const TPuertoSerieQt&) = delete;
  TPuertoSerieQt& operator=(const TPuertoSerieQt&) = delete;

  // A Windows name ("COM3") opens its Linux device (DispositivoDePuerto), which Dispositivo()
  // then gives.
  bool Abrir(const QString& Dispositivo, const QString& Velocidad, int BitsDatos, char Paridad,
             int BitsParada) override;
  void Cerrar() override;
  bool EstaAbierto() const override;
  QString Dispositivo() const override { return m_dispositivo; }
  bool Escribir(const QByteArray& Bytes) override;
  bool LeerByte(char& Byte, int TiempoMs) override;
  TEsperaDatos EsperarDatos(int TiempoMs) override;
  void Purgar() override;
  // Unknown when the device cannot report its lines (a pseudo-terminal) or the port is closed.
  TLineaDSR DSR() override;
  bool EstablecerDTR(bool Encendida) override;
  QString Error() const override { return m_error; }

private:
  // Opens m_dispositivo with the kept settings in the calling thread.
  bool AbrirAqui();
  // Turns off the port's socket notifiers, which Qt turns on as it opens, reads and writes: no
  // thread's event loop then reads from the port behind the caller (the reads are the caller's
  // own waits), and the thread that takes the port over can close it (a notifier still on could
  // only be taken off the event dispatcher of the thread that opened the port).
  void Desatender();
  struct TDesatender {
    TPuertoSerieQt& puerto;
    ~TDesatender() { puerto.Desatender(); }
  };
  // Reopens the port in the calling thread when another thread opened it; false when the port is
  // closed or the reopen failed.
  bool EnEsteHilo();

  std::unique_ptr<QSerialPort> m_puerto;
  QThread* m_hilo = nullptr;  // the thread that opened m_puerto
  QString m_dispositivo;
  qint32 m_velocidad = 9600;
  QSerialPort::DataBits m_bitsDatos = QSerialPort::Data8;
  QSerialPort::Parity m_paridad = QSerialPort::NoParity;
  QSerialPort::StopBits m_bitsParada = QSerialPort::OneStop;
  int m_dtr = -1;  // the DTR state asked for while closed (-1: none), set as the port opens
  QString m_error;
};
