/*
 * Joins two in-memory serial ports through one shared state, with no device behind them. Writing
 * at one end appends to the other end's queue and wakes the readers, while LeerByte takes bytes
 * from its own queue or waits for them. The pair object sets faults and line states and reads back
 * what was recorded, all under the same mutex. That state is held by shared_ptr from the pair and
 * from both ends, so it lasts until the last of them is gone.
 */
#include "tests/support/upuertoserie_par.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace {
int Indice(TLadoPar Lado) { return Lado == TLadoPar::A ? 0 : 1; }
}  // namespace

struct TParPuertoSerie::TEstado {
  struct TLado {
    bool abierto = false;
    // Never set back, so a destroyed end cannot be asked for again.
    bool entregado = false;
    TLineaDSR dsr = TLineaDSR::Encendida;
    QString fallaApertura;
    TAperturaPar apertura;
    std::deque<char> entrantes;  // written by the other end, not read yet
    QByteArray escritos;
  };
  mutable std::mutex mutex;
  std::condition_variable llegada;  // a byte arrived, or an end closed
  TLado lados[2];
};

namespace {

class TExtremoPar : public TPuertoSerie {
public:
  TExtremoPar(std::shared_ptr<TParPuertoSerie::TEstado> Estado, int Lado) : m_estado(std::move(Estado)), m_lado(Lado) {}
  ~TExtremoPar() override { Cerrar(); }

  bool Abrir(const QString& Dispositivo, const QString& Velocidad, int BitsDatos, char Paridad,
             int BitsParada) override {
    std::lock_guard candado(m_estado->mutex);
    auto& lado = Yo();
    // Recorded before the failure check, so a failed opening still shows which device was tried.
    // The other settings and the count change only on success.
    lado.apertura.dispositivo = Dispositivo;
    lado.abierto = false;
    // Opening again drops whatever was left unread.
    lado.entrantes.clear();
    if (!lado.fallaApertura.isEmpty()) {
      m_error = lado.fallaApertura;
      return false;
    }
    lado.apertura.velocidad = Velocidad;
    lado.apertura.bitsDatos = BitsDatos;
    lado.apertura.paridad = Paridad;
    lado.apertura.bitsParada = BitsParada;
    ++lado.apertura.veces;
    lado.abierto = true;
    m_error.clear();
    return true;
  }
  void Cerrar() override {
    {
      std::lock_guard candado(m_estado->mutex);
      Yo().abierto = false;
      Yo().entrantes.clear();
    }
    // Wakes a reader blocked on this end, which then sees it closed and returns false at once.
    m_estado->llegada.notify_all();
  }
  bool EstaAbierto() const override {
    std::lock_guard candado(m_estado->mutex);
    return m_estado->lados[m_lado].abierto;
  }
  QString Dispositivo() const override {
    std::lock_guard candado(m_estado->mutex);
    return m_estado->lados[m_lado].apertura.dispositivo;
  }
  bool Escribir(const QByteArray& Bytes) override {
    {
      std::lock_guard candado(m_estado->mutex);
      if (!Yo().abierto) {
        m_error = QStringLiteral("El puerto no está abierto");
        return false;
      }
      // Kept even when the other end is closed and the bytes are lost to it.
      Yo().escritos.append(Bytes);
      // A closed end hears nothing: what reaches it while closed is lost, as on a real line.
      auto& otro = m_estado->lados[1 - m_lado];
      if (otro.abierto) otro.entrantes.insert(otro.entrantes.end(), Bytes.begin(), Bytes.end());
    }
    // Both ends wait on the same condition variable, so notify_one could wake the wrong reader.
    m_estado->llegada.notify_all();
    return true;
  }
  bool LeerByte(char& Byte, int TiempoMs) override {
    std::unique_lock candado(m_estado->mutex);
    // A fixed deadline keeps wake-ups meant for the other end from lengthening the wait. A
    // negative time counts as zero, which takes a byte only if one is already queued.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(TiempoMs, 0));
    const bool hay = m_estado->llegada.wait_until(candado, limite, [&] { return !Yo().abierto || !Yo().entrantes.empty(); });
    // Closing wins over data: a closed end reads nothing.
    if (!hay || !Yo().abierto) return false;
    Byte = Yo().entrantes.front();
    Yo().entrantes.pop_front();
    return true;
  }
  void Purgar() override {
    std::lock_guard candado(m_estado->mutex);
    Yo().entrantes.clear();
  }
  TLineaDSR DSR() override {
    std::lock_guard candado(m_estado->mutex);
    return Yo().dsr;
  }
  QString Error() const override {
    std::lock_guard candado(m_estado->mutex);
    return m_error;
  }

private:
  // Called with the mutex held.
  TParPuertoSerie::TEstado::TLado& Yo() { return m_estado->lados[m_lado]; }

  std::shared_ptr<TParPuertoSerie::TEstado> m_estado;
  int m_lado;
  QString m_error;  // guarded by the pair's mutex
};

}  // namespace

TParPuertoSerie::TParPuertoSerie() : m_estado(std::make_shared<TEstado>()) {}
TParPuertoSerie::~TParPuertoSerie() = default;

std::unique_ptr<TPuertoSerie> TParPuertoSerie::Extremo(TLadoPar Lado) {
  std::lock_guard candado(m_estado->mutex);
  auto& lado = m_estado->lados[Indice(Lado)];
  if (lado.entregado) return nullptr;
  lado.entregado = true;
  return std::make_unique<TExtremoPar>(m_estado, Indice(Lado));
}

void TParPuertoSerie::FijarDSR(TLadoPar Lado, TLineaDSR Linea) {
  std::lock_guard candado(m_estado->mutex);
  m_estado->lados[Indice(Lado)].dsr = Linea;
}

// Looked at only inside Abrir, so an end that is already open stays open.
void TParPuertoSerie::FallarApertura(TLadoPar Lado, const QString& Motivo) {
  std::lock_guard candado(m_estado->mutex);
  m_estado->lados[Indice(Lado)].fallaApertura = Motivo;
}

TAperturaPar TParPuertoSerie::Apertura(TLadoPar Lado) const {
  std::lock_guard candado(m_estado->mutex);
  return m_estado->lados[Indice(Lado)].apertura;
}

QByteArray TParPuertoSerie::Escritos(TLadoPar Lado) const {
  std::lock_guard candado(m_estado->mutex);
  return m_estado->lados[Indice(Lado)].escritos;
}
