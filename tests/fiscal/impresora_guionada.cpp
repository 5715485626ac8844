#include "tests/fiscal/impresora_guionada.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr char SOH = 0x01, STX = 0x02, ETX = 0x03, ACK = 0x06, NAK = 0x15, ESC = 0x1B;

}  // namespace

bool AbrirPseudoTerminal(int& Maestro, int& Esclavo, QString& Nombre) {
  char nombre[128] = {};
  if (::openpty(&Maestro, &Esclavo, nombre, nullptr, nullptr) != 0) {
    Maestro = Esclavo = -1;
    return false;
  }
  Nombre = QString::fromLocal8Bit(nombre);
  termios t{};
  ::tcgetattr(Esclavo, &t);
  ::cfmakeraw(&t);
  ::tcsetattr(Esclavo, TCSANOW, &t);
  ::fcntl(Maestro, F_SETFL, ::fcntl(Maestro, F_GETFL) | O_NONBLOCK);
  return true;
}

TImpresoraGuionada::TImpresoraGuionada(TLazCFMarca Marca) : FMarca(Marca) {
  if (!AbrirPseudoTerminal(FMaestro, FEsclavo, FNombre)) return;
  FHilo = std::thread([this] { Atender(); });
}

TImpresoraGuionada::~TImpresoraGuionada() {
  FTerminar = true;
  if (FHilo.joinable()) FHilo.join();
  if (FMaestro >= 0) ::close(FMaestro);
  if (FEsclavo >= 0) ::close(FEsclavo);
}

void TImpresoraGuionada::Responder(std::function<TRespuestaGuionada(const QByteArray&)> Respuesta) {
  std::lock_guard<std::mutex> g(FLock);
  FRespuesta = std::move(Respuesta);
}

void TImpresoraGuionada::ResponderSiempre(const QByteArray& Respuesta) {
  Responder([Respuesta](const QByteArray&) { return TRespuestaGuionada{{Respuesta, 0}}; });
}

QList<QByteArray> TImpresoraGuionada::Tramas() const {
  std::lock_guard<std::mutex> g(FLock);
  return FTramas;
}

int TImpresoraGuionada::Acks() const {
  std::lock_guard<std::mutex> g(FLock);
  return FAcks;
}

int TImpresoraGuionada::EsperarAcks(int Cuantos) const {
  for (int i = 0; i < 600 && Acks() < Cuantos; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return Acks();
}

QByteArray TImpresoraGuionada::Sobrantes() const {
  std::lock_guard<std::mutex> g(FLock);
  return FSobrantes;
}

qsizetype TImpresoraGuionada::LargoTrama(const QByteArray& b) const {
  switch (FMarca) {
    case TLazCFMarca::cfMarcaFiscat: {
      const qsizetype etx = b.indexOf(ETX);
      return etx < 0 ? 0 : etx + 1;
    }
    case TLazCFMarca::cfMarcaBematech: {
      if (b.size() < 3) return 0;
      const qsizetype nb = static_cast<unsigned char>(b.at(1)) + 256 * static_cast<unsigned char>(b.at(2));
      return b.size() >= 3 + nb ? 3 + nb : 0;
    }
    case TLazCFMarca::cfMarcaBixolon: {
      if (b.at(0) == NAK) return 1;
      const qsizetype etx = b.indexOf(ETX);
      return etx < 0 || b.size() < etx + 2 ? 0 : etx + 2;
    }
    default:
      // An escaped byte is data, whatever its value (the second generation sends a field byte 03
      // as 1B 03).
      for (qsizetype i = 1; i < b.size(); ++i) {
        if (b.at(i) == ESC) {
          ++i;
          continue;
        }
        if (b.at(i) == ETX) return b.size() >= i + 5 ? i + 5 : 0;
      }
      return 0;
  }
}

void TImpresoraGuionada::Escribir(const QByteArray& Bytes) {
  qsizetype hecho = 0;
  while (hecho < Bytes.size() && !FTerminar) {
    const ssize_t n = ::write(FMaestro, Bytes.constData() + hecho, size_t(Bytes.size() - hecho));
    if (n > 0)
      hecho += n;
    else if (n < 0 && errno != EAGAIN && errno != EINTR)
      return;
  }
}

void TImpresoraGuionada::Atender() {
  QByteArray buffer;
  while (!FTerminar) {
    pollfd p{FMaestro, POLLIN, 0};
    if (::poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) {
      char bloque[512];
      const ssize_t n = ::read(FMaestro, bloque, sizeof bloque);
      if (n > 0) buffer.append(bloque, n);
    }
    for (;;) {
      // Whatever comes before a frame's first byte: the driver's ACKs, or noise.
      const char inicio = FMarca == TLazCFMarca::cfMarcaFiscat ? SOH : STX;
      while (!buffer.isEmpty() && buffer.at(0) != inicio &&
             !(FMarca == TLazCFMarca::cfMarcaBixolon && buffer.at(0) == NAK)) {
        std::lock_guard<std::mutex> g(FLock);
        if (buffer.at(0) == ACK)
          ++FAcks;
        else
          FSobrantes.append(buffer.at(0));
        buffer.remove(0, 1);
      }
      if (buffer.isEmpty()) break;
      const qsizetype largo = LargoTrama(buffer);
      if (largo == 0) break;
      const QByteArray trama = buffer.left(largo);
      buffer.remove(0, largo);
      std::function<TRespuestaGuionada(const QByteArray&)> respuesta;
      {
        std::lock_guard<std::mutex> g(FLock);
        FTramas << trama;
        respuesta = FRespuesta;
      }
      if (!respuesta) continue;
      for (const TTrozoRespuesta& trozo : respuesta(trama)) {
        for (int esperado = 0; esperado < trozo.EsperaMs && !FTerminar; esperado += 5)
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Escribir(trozo.Bytes);
      }
    }
  }
}

QByteArray ConSuma(const QByteArray& StxHastaEtx) {
  unsigned suma = 0;
  for (const char c : StxHastaEtx) suma += static_cast<unsigned char>(c);
  return StxHastaEtx + QByteArray::number(suma, 16).toUpper().rightJustified(4, '0');
}

QByteArray RespuestaStx(char Secuencia, const QList<QByteArray>& Campos) {
  QByteArray cuerpo;
  cuerpo.append(STX).append(Secuencia);
  for (qsizetype i = 0; i < Campos.size(); ++i) {
    if (i > 0) cuerpo.append(char(0x1C));
    cuerpo.append(Campos.at(i));
  }
  cuerpo.append(ETX);
  return ConSuma(cuerpo);
}

QByteArray Hexa(const char* Texto) { return QByteArray::fromHex(QByteArray(Texto).replace(' ', "")); }
