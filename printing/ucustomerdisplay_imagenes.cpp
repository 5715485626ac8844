// The probe of the customer display's pictures: eleven HEAD requests on a worker thread, the
// result applied on the main thread.

#include "printing/ucustomerdisplay.h"

#include "data/globales.h"
#include "data/globales_textos.h"
#include "platform/httpcliente.h"
#include "platform/memtable.h"
#include "settings/variables_configuracion.h"

#include <QPointer>
#include <QThread>
#include <array>
#include <atomic>

namespace {

constexpr int kCantidadImagenes = 11;  // 1 to 10 advertising, 11 the promotions background
constexpr int kTiempoConexionMs = 3000;
constexpr int kTiempoTotalMs = 5000;

struct TEstadoImagenes {
  QStringList Publicidad;
  QString Fondo;
  bool Sondeadas = false;
};

TEstadoImagenes& Estado() {
  static TEstadoImagenes e;
  return e;
}

class THiloImagenesCD : public QThread {
public:
  explicit THiloImagenesCD(const QStringList& Urls) : m_urls(Urls) {}
  std::atomic<bool> Detenido{false};
  std::array<bool, kCantidadImagenes> Encontradas{};
  const QStringList& Urls() const { return m_urls; }

protected:
  void run() override {
    const THttpCliente Cliente;
    for (int i = 0; i < m_urls.size() && i < kCantidadImagenes; ++i) {
      if (Detenido) return;
      TPeticionHttp p;
      p.Metodo = "HEAD";
      p.Url = m_urls.at(i);
      p.TiempoConexionMs = kTiempoConexionMs;
      p.TiempoLecturaMs = kTiempoTotalMs;
      p.TiempoTotalMs = kTiempoTotalMs;
      try {
        // Each request is an exchange of its own: the client opens a connection for it and
        // closes it afterwards.
        Encontradas[size_t(i)] = Cliente.Enviar(p).Codigo == 200;
      } catch (...) {
        // A picture that cannot be reached does not exist for the display.
        Encontradas[size_t(i)] = false;
      }
    }
  }

private:
  QStringList m_urls;
};

// Applies a finished probe's result; true when either value changed.
bool AplicarResultado(const THiloImagenesCD& Hilo) {
  TEstadoImagenes& e = Estado();
  const QStringList Anteriores = e.Publicidad;
  const QString FondoAnterior = e.Fondo;
  QStringList Nuevas;
  for (int i = 0; i < Hilo.Urls().size() && i < kCantidadImagenes; ++i) {
    if (!Hilo.Encontradas[size_t(i)]) continue;
    // A new GUID on every probe makes the display's browser fetch the picture again.
    const QString Direccion = Hilo.Urls().at(i) + u'?' + CrearGUID();
    if (i + 1 < kCantidadImagenes) Nuevas << Direccion;
    else e.Fondo = Direccion;
  }
  e.Publicidad = Nuevas;
  e.Sondeadas = true;
  return Nuevas != Anteriores || e.Fondo != FondoAnterior;
}

}  // namespace

TSondaImagenesCD& SondaImagenesCD() {
  static TSondaImagenesCD Sonda;
  return Sonda;
}

TSondaImagenesCD::~TSondaImagenesCD() { Detener(); }

bool TSondaImagenesCD::EnCurso() const { return m_hilo != nullptr; }

void TSondaImagenesCD::Detener() {
  auto* Hilo = static_cast<THiloImagenesCD*>(m_hilo);
  if (!Hilo) return;
  Hilo->Detenido = true;
  Hilo->wait();
  // The finished signal's queued handler may not have run yet: it finds the thread gone and
  // does nothing, since the probe it belonged to was given up.
  m_hilo = nullptr;
  delete Hilo;
}

QStringList ImagenesPublicidad() { return Estado().Publicidad; }
QString FondoPromociones() { return Estado().Fondo; }
bool ImagenesPublicidadSondeadas() { return Estado().Sondeadas; }

void OlvidarImagenesCD() {
  SondaImagenesCD().Detener();
  Estado() = TEstadoImagenes{};
}

bool TCustomerDisplay::DescargarImagenes(TFuenteCustomerDisplay& Fuente) {
  TSondaImagenesCD& Sonda = SondaImagenesCD();
  if (Sonda.EnCurso()) {
    EscribirLog(QString::fromUtf8("Customer Display: ya se están buscando las imágenes"));
    return false;
  }
  const QString Base = UrlImagenesPantallaCliente.trimmed();
  if (Base.isEmpty()) return false;
  QString idEmpresa;
  TMemTable& Empresas = Fuente.Empresas();
  if (Empresas.Active() && !Empresas.IsEmpty()) {
    if (Empresas.RecNo() < 0) Empresas.First();
    if (auto c = Empresas.FindField(QStringLiteral("id"))) idEmpresa = c->AsString();
  }
  QStringList Urls;
  for (int n = 1; n <= kCantidadImagenes; ++n)
    Urls << Base + idEmpresa + u'-' + QString::number(n) + QStringLiteral(".png");

  auto* Hilo = new THiloImagenesCD(Urls);
  Sonda.m_hilo = Hilo;
  QObject::connect(Hilo, &QThread::finished, &Sonda, [Puntero = QPointer<QThread>(Hilo), &Sonda] {
    // Null when Detener gave the probe up and freed it.
    auto* Hilo = static_cast<THiloImagenesCD*>(Puntero.data());
    if (!Hilo || Sonda.m_hilo != Hilo) return;
    Sonda.m_hilo = nullptr;
    const bool Cambio = !Hilo->Detenido && AplicarResultado(*Hilo);
    Hilo->deleteLater();
    if (Cambio) emit Sonda.ImagenesCambiadas();
    emit Sonda.Terminada();
  });
  Hilo->start();
  return true;
}
