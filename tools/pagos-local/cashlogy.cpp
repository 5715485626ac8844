#include "tools/pagos-local/cashlogy.h"

#include "platform/excepcion.h"
#include "platform/servidortcp.h"

#include <arpa/inet.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kEsperaAceptarMs = 100;
constexpr int kMaximoComando = 1024;
const QByteArray kNivelesDemo = QByteArrayLiteral("#0#100000:4;50000:9;20000:10#10000:5;5000:8;2000:20#");

bool EsLoopback(const QString& ip) {
  in_addr a{};
  return inet_pton(AF_INET, ip.toLatin1().constData(), &a) == 1 && (ntohl(a.s_addr) >> 24) == 127;
}

// How many "#" a command holds once whole, by its code (the text between its first two "#").
int SeparadoresDe(const QByteArray& codigo) {
  if (codigo == "C") return 13;
  if (codigo == "P") return 6;
  return 2;
}

// Whether Buffer starts with a whole command; its length when it does.
qsizetype LargoComando(const QByteArray& Buffer) {
  if (Buffer.isEmpty() || Buffer[0] != '#') return 0;
  const qsizetype segundo = Buffer.indexOf('#', 1);
  if (segundo < 0) return 0;
  const int necesarios = SeparadoresDe(Buffer.mid(1, segundo - 1));
  int vistos = 0;
  for (qsizetype i = 0; i < Buffer.size(); ++i)
    if (Buffer[i] == '#' && ++vistos == necesarios) return i + 1;
  return 0;
}

// The demo's answer to a whole command.
QByteArray RespuestaDemo(const QByteArray& Comando) {
  const QList<QByteArray> campos = Comando.mid(1, Comando.size() - 2).split('#');
  const QByteArray codigo = campos.value(0);
  if (codigo == "I" || codigo == "E") return QByteArrayLiteral("#0#");
  if (codigo == "Y2") return kNivelesDemo;
  if (codigo == "C" && campos.size() >= 4) {
    bool ok = false;
    const qlonglong importe = campos[3].toLongLong(&ok);
    if (!ok || importe <= 0) return QByteArrayLiteral("#ER#");
    // The customer hands over whole hundreds, and the machine gives the change.
    const qlonglong entregado = (importe + 9999) / 10000 * 10000;
    return "#0#" + campos[1] + "#" + QByteArray::number(entregado) + "#" + QByteArray::number(entregado - importe) + "#";
  }
  if (codigo == "P" && campos.size() >= 2) {
    bool ok = false;
    const qlonglong importe = campos[1].toLongLong(&ok);
    if (!ok || importe < 0) return QByteArrayLiteral("#ER#");
    return "#0#" + QByteArray::number(importe) + "#0#";
  }
  return QByteArrayLiteral("#ER#");
}

}  // namespace

struct TCashlogyLocal::TEstado {
  TEscuchaTCP Escucha;
  QString Ip = QStringLiteral("127.0.0.1");
  int Puerto = 0;
  std::thread Aceptador;

  mutable std::mutex Cerrojo;
  mutable std::condition_variable Cambio;
  bool Deteniendo = false;
  int PausaPartesMs = 50;
  bool PartirSiempre = false;
  std::deque<TRespuestaCashlogyLocal> Guion;
  QList<QByteArray> Comandos;
  int Respondidos = 0;
  int Conexiones = 0;
  QStringList Registro;
  std::vector<std::shared_ptr<TConexionTCP>> Abiertas;
  std::vector<std::thread> Hilos;

  bool Detenido() const {
    std::lock_guard<std::mutex> g(Cerrojo);
    return Deteniendo;
  }

  // Waits up to the milliseconds or until the stop; false when the stop came first.
  bool Esperar(int Milisegundos) {
    std::unique_lock<std::mutex> l(Cerrojo);
    return !Cambio.wait_for(l, std::chrono::milliseconds(Milisegundos), [this] { return Deteniendo; });
  }

  TRespuestaCashlogyLocal Siguiente(const QByteArray& Comando) {
    std::lock_guard<std::mutex> g(Cerrojo);
    Comandos.append(Comando);
    TRespuestaCashlogyLocal r{RespuestaDemo(Comando)};
    if (!Guion.empty()) {
      r = Guion.front();
      Guion.pop_front();
    }
    r.Partir = r.Partir || PartirSiempre;
    return r;
  }

  void Anotar(const QByteArray& Comando, const QString& Hecho) {
    {
      std::lock_guard<std::mutex> g(Cerrojo);
      ++Respondidos;
      Registro << QStringLiteral("cashlogy ") + QString::fromUtf8(Comando) + QStringLiteral(" ") + Hecho;
    }
    Cambio.notify_all();
  }

  // Sends the answer as scripted; false when the connection is to end.
  bool Responder(TConexionTCP& c, const QByteArray& Comando, const TRespuestaCashlogyLocal& r) {
    if (r.Cerrar) {
      Anotar(Comando, QStringLiteral("cerrada"));
      return false;
    }
    if (r.Callar) {
      Anotar(Comando, QStringLiteral("sin respuesta"));
      return true;
    }
    bool ok = true;
    if (r.Partir && r.Texto.size() >= 2) {
      qsizetype corte = r.Texto.size() / 2;
      while (corte < r.Texto.size() - 1 && r.Texto[corte - 1] == '#') ++corte;
      ok = c.Enviar(r.Texto.left(corte), LimiteEn(5000));
      int pausa = 0;
      {
        std::lock_guard<std::mutex> g(Cerrojo);
        pausa = PausaPartesMs;
      }
      if (ok && !Esperar(pausa)) return false;
      ok = ok && c.Enviar(r.Texto.mid(corte), LimiteEn(5000));
    } else {
      ok = c.Enviar(r.Texto, LimiteEn(5000));
    }
    Anotar(Comando, QString::fromUtf8(r.Texto));
    return ok;
  }

  void Atender(std::shared_ptr<TConexionTCP> c) {
    QByteArray buffer;
    while (!Detenido()) {
      QByteArray byte;
      const TLecturaTCP l = c->LeerBytes(byte, 1, LimiteEn(200));
      if (l == TLecturaTCP::TiempoAgotado) continue;
      if (l != TLecturaTCP::Ok) break;
      // Bytes before a command's first "#" are noise.
      if (buffer.isEmpty() && byte != "#") continue;
      buffer += byte;
      if (buffer.size() > kMaximoComando) buffer.clear();
      const qsizetype largo = LargoComando(buffer);
      if (largo == 0) continue;
      const QByteArray comando = buffer.left(largo);
      buffer.remove(0, largo);
      if (!Responder(*c, comando, Siguiente(comando))) break;
    }
    c->Apagar();
  }

  void Aceptar() {
    while (!Detenido()) {
      const int fd = Escucha.Aceptar(kEsperaAceptarMs);
      if (fd < 0) continue;
      auto c = std::make_shared<TConexionTCP>(fd);
      std::lock_guard<std::mutex> g(Cerrojo);
      if (Deteniendo) break;
      ++Conexiones;
      Abiertas.push_back(c);
      Hilos.emplace_back([this, c] { Atender(c); });
    }
  }
};

TCashlogyLocal::TCashlogyLocal() : m_estado(std::make_shared<TEstado>()) {}

TCashlogyLocal::~TCashlogyLocal() { Detener(); }

int TCashlogyLocal::Iniciar(int puerto, const QString& ip) {
  TEstado& e = *m_estado;
  if (!EsLoopback(ip)) throw Excepcion(QStringLiteral("pagos-local atiende solo en 127.0.0.x, no en ") + ip);
  QString error;
  bool ok = e.Escucha.Escuchar(ip, puerto, -1, &error);
  if (!ok && puerto == kPuertoPreferido) ok = e.Escucha.Escuchar(ip, 0, -1, &error);
  if (!ok)
    throw Excepcion(QStringLiteral("pagos-local: no se puede abrir el puerto %1 en %2: ").arg(puerto).arg(ip) + error);
  e.Ip = ip;
  e.Puerto = e.Escucha.Puerto();
  {
    std::lock_guard<std::mutex> g(e.Cerrojo);
    e.Deteniendo = false;
  }
  e.Aceptador = std::thread([&e] { e.Aceptar(); });
  return e.Puerto;
}

void TCashlogyLocal::Detener() {
  TEstado& e = *m_estado;
  {
    std::lock_guard<std::mutex> g(e.Cerrojo);
    e.Deteniendo = true;
    for (const auto& c : e.Abiertas) c->Apagar();
  }
  e.Cambio.notify_all();
  if (e.Aceptador.joinable()) e.Aceptador.join();
  std::vector<std::thread> hilos;
  {
    std::lock_guard<std::mutex> g(e.Cerrojo);
    hilos.swap(e.Hilos);
  }
  for (std::thread& h : hilos) h.join();
  {
    std::lock_guard<std::mutex> g(e.Cerrojo);
    e.Abiertas.clear();
  }
  e.Escucha.Cerrar();
}

int TCashlogyLocal::Puerto() const { return m_estado->Puerto; }
QString TCashlogyLocal::Ip() const { return m_estado->Ip; }
QString TCashlogyLocal::Direccion() const { return m_estado->Ip + QStringLiteral(":%1").arg(m_estado->Puerto); }

void TCashlogyLocal::EstablecerPausaPartes(int Milisegundos) {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  m_estado->PausaPartesMs = Milisegundos < 0 ? 0 : Milisegundos;
}

void TCashlogyLocal::PartirSiempre(bool Partir) {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  m_estado->PartirSiempre = Partir;
}

void TCashlogyLocal::Encolar(const TRespuestaCashlogyLocal& respuesta, int veces) {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  for (int i = 0; i < veces; ++i) m_estado->Guion.push_back(respuesta);
}

void TCashlogyLocal::Limpiar() {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  m_estado->Guion.clear();
}

QList<QByteArray> TCashlogyLocal::Comandos() const {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  return m_estado->Comandos;
}

int TCashlogyLocal::Conexiones() const {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  return m_estado->Conexiones;
}

bool TCashlogyLocal::EsperarComandos(int cantidad, int plazoMs) const {
  std::unique_lock<std::mutex> l(m_estado->Cerrojo);
  return m_estado->Cambio.wait_for(l, std::chrono::milliseconds(plazoMs),
                                   [&] { return m_estado->Respondidos >= cantidad; });
}

QStringList TCashlogyLocal::Registro() const {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  return m_estado->Registro;
}
