#include "app/ucashlogy_principal.h"

#include "accounts/ucierrecaja.h"
#include "app/uservicios_principal.h"
#include "payments/cashlogy/ucashlogy.h"

#include <QDeadlineTimer>
#include <memory>
#include <stdexcept>

namespace {

// The service's current operation. One still running when the program's registry goes (the
// program ends during a long wait of the machine) is left to the process's end rather than
// destroyed under its own feet.
struct THiloCashlogy {
  std::unique_ptr<TCashlogyThread> Hilo;
  ~THiloCashlogy() {
    if (Hilo && Hilo->isRunning()) (void)Hilo.release();
  }
};

// The start or end of the machine, one operation per start; the main window joins the previous
// one before it starts the next. Its report leaves from the worker itself: the service's reports
// are carried to the main thread by TServiciosPrincipal.
void InstalarServicioCashlogy() {
  auto estado = std::make_shared<THiloCashlogy>();
  TServicio s;
  s.Iniciar = [estado](const QVariantMap& Parametros, const TAvisosServicio& Avisos) {
    auto& hilo = estado->Hilo;
    // The machine takes one operation at a time; the main window joined the last one first.
    if (hilo && hilo->isRunning()) throw std::runtime_error("una operación anterior sigue en curso");
    auto nuevo = std::make_unique<TCashlogyThread>();
    nuevo->EstablecerOperacion(Parametros.value(QStringLiteral("Operacion")).toInt());
    const QString ip = Parametros.value(QStringLiteral("IP")).toString().trimmed();
    if (!ip.isEmpty()) nuevo->Direccion = ip;
    TCashlogyThread* h = nuevo.get();
    const auto terminado = Avisos.Terminado;
    QObject::connect(
        h, &QThread::finished, h,
        [h, terminado] {
          if (terminado) terminado(h->Resultado);
        },
        Qt::DirectConnection);
    h->start();
    hilo = std::move(nuevo);
    return 0;
  };
  // An operation sent to the machine is not interrupted: its own wait bounds it.
  s.Detener = [] {};
  s.Esperar = [estado](int Milisegundos) {
    auto& hilo = estado->Hilo;
    if (hilo && !hilo->wait(QDeadlineTimer(Milisegundos))) return false;
    // After the machine's end the program's connection goes with it.
    if (hilo && hilo->Operacion == kCashlogyFinalizar) CerrarConexionCashlogy();
    hilo.reset();
    return true;
  };
  s.Activo = [estado] { return estado->Hilo && estado->Hilo->isRunning(); };
  InstalarServicio(NombreServicio::Cashlogy, std::move(s));
}

}  // namespace

void InstalarCashlogy() {
  InstalarServicioCashlogy();
  InstalarConsultaNivelesCashlogy([](TFinNivelesCashlogy Fin) {
    auto* hilo = new TCashlogyThread();
    hilo->EstablecerOperacion(kCashlogyNiveles);
    hilo->LiberarAlTerminar = true;
    hilo->AlTerminar = [Fin](TCashlogyThread& h) {
      if (Fin) Fin(h.Resultado, h.RespuestaNiveles);
    };
    hilo->start();
  });
}
