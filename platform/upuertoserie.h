#pragma once
// The program's one serial-port layer. The fiscal printer's driver talks to its printer through
// it, and so do the label scales, the barcode scanner and the pole display: every reader and
// writer of a serial device uses this interface, so that a test can put a pseudo-terminal or an
// in-process pair of ends in place of the device.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The state of the DSR line. A device that cannot report its lines (a pseudo-terminal answers
// "Inappropriate ioctl for device") gives Desconocida, which callers treat as on: only a line the
// port reports off counts as off.
enum class TLineaDSR { Encendida, Apagada, Desconocida };

// What a wait for data found: bytes waiting to be read, nothing within the time, or a failure of
// the port (closed, the device gone), with the reason in Error().
enum class TEsperaDatos { Hay, Nada, Fallo };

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
  // Waits at most TiempoMs for bytes to read, reading none of them. A port that cannot tell
  // answers Hay while it is open: the read's own time-out then does the waiting.
  virtual TEsperaDatos EsperarDatos(int TiempoMs) {
    (void)TiempoMs;
    return EstaAbierto() ? TEsperaDatos::Hay : TEsperaDatos::Fallo;
  }
  // Discards what is waiting in both directions.
  virtual void Purgar() = 0;
  virtual TLineaDSR DSR() = 0;
  // Switches the DTR line on or off. On a closed port the state is kept and set as the port opens.
  // A device that cannot switch its lines (a pseudo-terminal) refuses it: false, the reason in
  // Error(); callers log it and go on.
  virtual bool EstablecerDTR(bool Encendida) {
    (void)Encendida;
    return false;
  }

  // The reason of the last failure, in Spanish, for the log.
  virtual QString Error() const = 0;
};

// --- Reads built over LeerByte -------------------------------------------------------------

// Exactly Cantidad bytes, waiting at most TiempoMs in all. False, with what did arrive in Bytes,
// when fewer came in that time or the port is closed.
bool LeerExacto(TPuertoSerie& Puerto, int Cantidad, int TiempoMs, QByteArray& Bytes);
// Every byte that arrives until TiempoMs pass without one; empty when nothing comes in the first
// TiempoMs.
QByteArray LeerHastaSilencio(TPuertoSerie& Puerto, int TiempoMs);
// One line ended by CR LF, waiting at most TiempoMs in all; the line without its end. False on a
// time-out, with what did arrive in Linea.
bool LeerLineaCRLF(TPuertoSerie& Puerto, int TiempoMs, QByteArray& Linea);

// --- The serial ports of this machine ---------------------------------------------------------

struct TPuertoSerieEquipo {
  QString Dispositivo;  // the device path ("/dev/ttyUSB0")
  QString Descripcion;
  QString Fabricante;
};
using TFuentePuertosSerie = std::function<std::vector<TPuertoSerieEquipo>()>;
// The serial ports the system reports, in its order; tests replace the source (an empty function
// gives back the system's list).
std::vector<TPuertoSerieEquipo> PuertosSerieEquipo();
// Their device paths only, in the same order.
QStringList NombresPuertosSerieEquipo();
void InstalarFuentePuertosSerie(TFuentePuertosSerie Fuente);

// The port over the real device (Qt's serial port).
std::unique_ptr<TPuertoSerie> CrearPuertoSerie();

// The device path a port setting names. A Windows name kept in an older settings file ("COM3")
// is the matching Linux device ("/dev/ttyS2"); any other text is already a path.
QString DispositivoDePuerto(const QString& Puerto);
