#pragma once
// The program's one serial-port layer. The fiscal printer's driver talks to its printer through
// it, and so do the label scales, the barcode scanner and the pole display: every reader and
// writer of a serial device uses this interface, so that a test can put a pseudo-terminal or an
// in-process pair of ends in place of the device.

#include <QByteArray>
#include <QString>

#include <memory>

// The state of the DSR line. A device that cannot report its lines (a pseudo-terminal answers
// "Inappropriate ioctl for device") gives Desconocida, which callers treat as on: only a line the
// port reports off counts as off.
enum class TLineaDSR { Encendida, Apagada, Desconocida };

// One serial port, used synchronously by one caller at a time.
class TPuertoSerie {
public:
  virtual ~TPuertoSerie() = default;

  // Opens the device with the given speed ("9600"), data bits (7 or 8), parity ('N', 'E', 'O')
  // and stop bits (1 or 2), without flow control. A device already open is closed first.
  // False, with the reason in Error(), when the device cannot be opened or the set-up refused.
  virtual bool Abrir(const QString& Dispositivo, const QString& Velocidad, int BitsDatos, char Paridad,
                     int BitsParada) = 0;
  virtual void Cerrar() = 0;
  virtual bool EstaAbierto() const = 0;
  // The device path of the last Abrir (empty before it).
  virtual QString Dispositivo() const = 0;

  // Writes the bytes and waits until they left; false when the port is closed or the write failed.
  virtual bool Escribir(const QByteArray& Bytes) = 0;
  // Reads one byte, waiting at most TiempoMs milliseconds; false on a time-out or a closed port.
  virtual bool LeerByte(char& Byte, int TiempoMs) = 0;
  // Discards what is waiting in both directions.
  virtual void Purgar() = 0;
  virtual TLineaDSR DSR() = 0;

  // The reason of the last failure, in Spanish, for the log.
  virtual QString Error() const = 0;
};

// The port over the real device (Qt's serial port).
std::unique_ptr<TPuertoSerie> CrearPuertoSerie();

// The device path a port setting names. A Windows name kept in an older settings file ("COM3")
// is the matching Linux device ("/dev/ttyS2"); any other text is already a path.
QString DispositivoDePuerto(const QString& Puerto);
