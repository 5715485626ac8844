#include "platform/upuertoserie_qt.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>
#include <charconv>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {
// A write of a few hundred bytes at 1200 baud leaves in well under this; a device that takes
// longer has stopped reading (flow held off, a printer out of paper).
constexpr int kMsEscrituraMinima = 2000;

// The time the bytes take on the line at the given speed (10 bits a byte), doubled, at least the
// minimum.
int MsEscritura(qsizetype Bytes, qint32 Velocidad) {
  const qint64 ms = Velocidad > 0 ? Bytes * 10 * 1000 * 2 / Velocidad : 0;
  return static_cast<int>(std::clamp<qint64>(ms, kMsEscrituraMinima, 600000));
}
// Leaves the device's line raw before Qt opens it. Qt puts back on close the settings it found
// at open; found raw, the line stays raw between a close and the next open (the thread rule
// reopens the port between two exchanges), where the terminal's usual settings would echo a
// late byte of the device back to it and turn its CR into LF. A device that cannot be opened
// here is left to Qt's open, which reports why.
void DejarLineaCruda(const QString& Dispositivo) {
  const int fd = ::open(Dispositivo.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  termios t{};
  if (::tcgetattr(fd, &t) == 0) {
    ::cfmakeraw(&t);
    (void)::tcsetattr(fd, TCSANOW, &t);  // Qt's open sets the line and reports a refusal
  }
  ::close(fd);
}
}  // namespace

std::unique_ptr<TPuertoSerie> CrearPuertoSerie() { return std::make_unique<TPuertoSerieQt>(); }

QString DispositivoDePuerto(const QString& Puerto) {
  // "COM3", and the "\\.\COM10" form Windows needs for ports above 9; letter case does not
  // matter there.
  static const QRegularExpression kCom(QStringLiteral(R"(^(?:\\\\\.\\)?COM([0-9]{1,3})$)"),
                                       QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = kCom.match(Puerto.trimmed());
  if (!m.hasMatch()) return Puerto;
  const int n = m.captured(1).toInt();
  if (n < 1) return Puerto;
  return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

TPuertoSerieQt::~TPuertoSerieQt() { Cerrar(); }

bool TPuertoSerieQt::Abrir(const QString& Dispositivo, const QString& Velocidad, int BitsDatos, char Paridad,
                           int BitsParada) {
  Cerrar();
  // A Windows name that an older settings file kept opens the matching device.
  m_dispositivo = DispositivoDePuerto(Dispositivo);
  m_error.clear();
  const QByteArray texto = Velocidad.trimmed().toLatin1();
  int velocidad = 0;
  const auto [fin, ec] = std::from_chars(texto.constData(), texto.constData() + texto.size(), velocidad);
  if (texto.isEmpty() || ec != std::errc() || fin != texto.constData() + texto.size() || velocidad <= 0) {
    m_error = QStringLiteral("Velocidad del puerto no válida: \"%1\"").arg(Velocidad);
    return false;
  }
  if (BitsDatos < 5 || BitsDatos > 8) {
    m_error = QStringLiteral("Bits de datos del puerto no válidos: %1").arg(BitsDatos);
    return false;
  }
  switch (Paridad) {
    case 'N': case 'n': m_paridad = QSerialPort::NoParity; break;
    case 'E': case 'e': m_paridad = QSerialPort::EvenParity; break;
    case 'O': case 'o': m_paridad = QSerialPort::OddParity; break;
    default:
      m_error = QStringLiteral("Paridad del puerto no válida: \"%1\"").arg(QLatin1Char(Paridad));
      return false;
  }
  if (BitsParada != 1 && BitsParada != 2) {
    m_error = QStringLiteral("Bits de parada del puerto no válidos: %1").arg(BitsParada);
    return false;
  }
  m_velocidad = velocidad;
  m_bitsDatos = static_cast<QSerialPort::DataBits>(BitsDatos);
  m_bitsParada = BitsParada == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop;
  return AbrirAqui();
}

bool TPuertoSerieQt::AbrirAqui() {
  DejarLineaCruda(m_dispositivo);
  auto puerto = std::make_unique<QSerialPort>();
  puerto->setPortName(m_dispositivo);
  puerto->setBaudRate(m_velocidad);
  puerto->setDataBits(m_bitsDatos);
  puerto->setParity(m_paridad);
  puerto->setStopBits(m_bitsParada);
  puerto->setFlowControl(QSerialPort::NoFlowControl);
  if (!puerto->open(QIODevice::ReadWrite)) {
    m_error = QStringLiteral("No se puede abrir %1: %2").arg(m_dispositivo, puerto->errorString());
    return false;
  }
  // Some drivers take the speed only once the device is open.
  if (puerto->baudRate() != m_velocidad && !puerto->setBaudRate(m_velocidad)) {
    m_error = QStringLiteral("El puerto %1 no acepta la velocidad %2: %3")
                  .arg(m_dispositivo)
                  .arg(m_velocidad)
                  .arg(puerto->errorString());
    puerto->close();
    return false;
  }
  m_puerto = std::move(puerto);
  m_hilo = QThread::currentThread();
  Desatender();
  if (m_dtr >= 0) {
    const int dtr = m_dtr;
    m_dtr = -1;
    (void)EstablecerDTR(dtr == 1);
  }
  return true;
}

bool TPuertoSerieQt::EstablecerDTR(bool Encendida) {
  if (!m_puerto) {
    m_dtr = Encendida ? 1 : 0;
    return true;
  }
  if (!EnEsteHilo()) return false;
  const TDesatender desatender(*this);
  m_puerto->clearError();
  if (!m_puerto->setDataTerminalReady(Encendida)) {
    m_error = QStringLiteral("El puerto %1 no cambia su línea DTR: %2").arg(m_dispositivo, m_puerto->errorString());
    m_puerto->clearError();
    return false;
  }
  return true;
}

void TPuertoSerieQt::Desatender() {
  if (!m_puerto) return;
  const QList<QSocketNotifier*> avisos = m_puerto->findChildren<QSocketNotifier*>();
  for (QSocketNotifier* aviso : avisos) aviso->setEnabled(false);
}

void TPuertoSerieQt::Cerrar() {
  if (!m_puerto) return;
  m_puerto->close();
  m_puerto.reset();
  m_hilo = nullptr;
}

bool TPuertoSerieQt::EstaAbierto() const { return m_puerto && m_puerto->isOpen(); }

bool TPuertoSerieQt::EnEsteHilo() {
  if (!m_puerto) {
    m_error = QStringLiteral("El puerto no está abierto");
    return false;
  }
  if (m_hilo == QThread::currentThread()) return true;
  Cerrar();
  return AbrirAqui();
}

bool TPuertoSerieQt::Escribir(const QByteArray& Bytes) {
  if (!EnEsteHilo()) return false;
  const TDesatender desatender(*this);
  if (Bytes.isEmpty()) return true;
  if (m_puerto->write(Bytes) != Bytes.size()) {
    m_error = QStringLiteral("No se puede escribir en %1: %2").arg(m_dispositivo, m_puerto->errorString());
    return false;
  }
  const int ms = MsEscritura(Bytes.size(), m_velocidad);
  while (m_puerto->bytesToWrite() > 0) {
    if (!m_puerto->waitForBytesWritten(ms)) {
      m_error = QStringLiteral("No se puede escribir en %1: %2").arg(m_dispositivo, m_puerto->errorString());
      // What did not leave would go out ahead of the next command.
      m_puerto->clear(QSerialPort::Output);
      return false;
    }
  }
  return true;
}

bool TPuertoSerieQt::LeerByte(char& Byte, int TiempoMs) {
  if (!EnEsteHilo()) return false;
  const TDesatender desatender(*this);
  if (m_puerto->bytesAvailable() == 0) {
    m_puerto->clearError();
    if (!m_puerto->waitForReadyRead(std::max(TiempoMs, 0))) {
      if (m_puerto->error() != QSerialPort::NoError && m_puerto->error() != QSerialPort::TimeoutError)
        m_error = QStringLiteral("No se puede leer de %1: %2").arg(m_dispositivo, m_puerto->errorString());
      return false;
    }
  }
  return m_puerto->getChar(&Byte);
}

TEsperaDatos TPuertoSerieQt::EsperarDatos(int TiempoMs) {
  if (!EnEsteHilo()) return TEsperaDatos::Fallo;
  const TDesatender desatender(*this);
  if (m_puerto->bytesAvailable() > 0) return TEsperaDatos::Hay;
  m_puerto->clearError();
  // The bytes the wait brings stay in the port's buffer for the next read.
  if (m_puerto->waitForReadyRead(std::max(TiempoMs, 0))) return TEsperaDatos::Hay;
  if (m_puerto->error() == QSerialPort::NoError || m_puerto->error() == QSerialPort::TimeoutError)
    return TEsperaDatos::Nada;
  m_error = QStringLiteral("No se puede leer de %1: %2").arg(m_dispositivo, m_puerto->errorString());
  m_puerto->clearError();
  return TEsperaDatos::Fallo;
}

void TPuertoSerieQt::Purgar() {
  if (!EnEsteHilo()) return;
  const TDesatender desatender(*this);
  m_puerto->clear(QSerialPort::AllDirections);
}

TLineaDSR TPuertoSerieQt::DSR() {
  if (!EnEsteHilo()) return TLineaDSR::Desconocida;
  const TDesatender desatender(*this);
  m_puerto->clearError();
  const QSerialPort::PinoutSignals senales = m_puerto->pinoutSignals();
  if (m_puerto->error() != QSerialPort::NoError) {
    m_error = QStringLiteral("El puerto %1 no informa sus líneas: %2").arg(m_dispositivo, m_puerto->errorString());
    m_puerto->clearError();
    return TLineaDSR::Desconocida;
  }
  return senales.testFlag(QSerialPort::DataSetReadySignal) ? TLineaDSR::Encendida : TLineaDSR::Apagada;
}

namespace {

TFuentePuertosSerie& FuentePuertos() {
  static TFuentePuertosSerie f;
  return f;
}

// What is left of a wait that started at Reloj, never below 0.
int Restante(const QElapsedTimer& Reloj, int TiempoMs) { return int(std::max<qint64>(0, TiempoMs - Reloj.elapsed())); }

}  // namespace

bool LeerExacto(TPuertoSerie& Puerto, int Cantidad, int TiempoMs, QByteArray& Bytes) {
  Bytes.clear();
  QElapsedTimer reloj;
  reloj.start();
  while (Bytes.size() < Cantidad) {
    char c = 0;
    if (!Puerto.LeerByte(c, Restante(reloj, TiempoMs))) return false;
    Bytes.append(c);
  }
  return true;
}

QByteArray LeerHastaSilencio(TPuertoSerie& Puerto, int TiempoMs) {
  QByteArray r;
  char c = 0;
  while (Puerto.LeerByte(c, TiempoMs)) r.append(c);
  return r;
}

bool LeerLineaCRLF(TPuertoSerie& Puerto, int TiempoMs, QByteArray& Linea) {
  Linea.clear();
  QElapsedTimer reloj;
  reloj.start();
  for (;;) {
    char c = 0;
    if (!Puerto.LeerByte(c, Restante(reloj, TiempoMs))) return false;
    Linea.append(c);
    if (Linea.endsWith("\r\n")) {
      Linea.chop(2);
      return true;
    }
  }
}

std::vector<TPuertoSerieEquipo> PuertosSerieEquipo() {
  if (FuentePuertos()) return FuentePuertos()();
  std::vector<TPuertoSerieEquipo> r;
  for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts())
    r.push_back({p.systemLocation(), p.description(), p.manufacturer()});
  return r;
}

QStringList NombresPuertosSerieEquipo() {
  QStringList r;
  for (const TPuertoSerieEquipo& p : PuertosSerieEquipo()) r << p.Dispositivo;
  return r;
}

void InstalarFuentePuertosSerie(TFuentePuertosSerie Fuente) { FuentePuertos() = std::move(Fuente); }
