#include "app/ucashlogy_principal.h"

#include "accounts/ucierrecaja.h"
#include "app/uservicios_principal.h"
#include "payments/cashlogy/ucashlogy.h"

#include <QDeadlineTimer>
#include <memory>

namespace {

// The start or end of the machine, one operation per start; the main window joins the previous
// one before it starts the next. Its report leaves from the worker itself: the service's reports
// are carried to the main thread by TServiciosPrincipal.
void InstalarServicioCashlogy() {
  auto hilo = std::make_shared<std::unique_ptr<TCashlogyThread>>();
  TServicio s;
  s.Iniciar = [hilo](const QVariantMap& Parametros, const TAvisosServicio& Avisos) {
    if (*hilo) (*hilo)->wait();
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
    *hilo = std::move(nuevo);
    return 0;
  };
  // An operation sent to the machine is not interrupted: its own wait bounds it.
  s.Detener = [] {};
  s.Esperar = [hilo](int Milisegundos) {
    if (*hilo && !(*hilo)->wait(QDeadlineTimer(Milisegundos))) return false;
    // After the machine's end the program's connection goes with it.
    if (*hilo && (*hilo)->Operacion == kCashlogyFinalizar) CerrarConexionCashlogy();
    hilo->reset();
    return true;
  };
  s.Activo = [hilo] { return *hilo && (*hilo)->isRunning(); };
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
