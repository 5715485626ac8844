// Two sale documents started from two threads, as the main thread and the print worker may: the
// one that took the printing flag prints, the other is refused at once without touching the
// printer, and the flag is clear once the first ends. The run is free of data races (this
// program is built with ThreadSanitizer).
#include "checkout/uimpresioncobro.h"
#include "data/globales_impresion.h"
#include "fiscal/ucomprobantefiscal.h"
#include "platform/excepcion.h"
#include "settings/uimpresoras.h"
#include "tests/fiscal/comprobante_tablas_prueba.h"
#include "tests/fiscal/driver_prueba.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

class ComprobanteHilos : public DriverFiscal {
protected:
  void TearDown() override {
    InstalarDriverImpresoraFiscal(nullptr);
    ImpresionEnCurso = false;
    DriverFiscal::TearDown();
  }
  void Marcar(bool& Que) {
    {
      std::lock_guard<std::mutex> g(FLock);
      Que = true;
    }
    FCambio.notify_all();
  }
  void Esperar(const bool& Que) {
    std::unique_lock<std::mutex> g(FLock);
    FCambio.wait(g, [&] { return Que; });
  }

  // Members, so that they outlive the scripted printer's thread, which the fixture stops last.
  std::mutex FLock;
  std::condition_variable FCambio;
  bool FEnImpresora = false, FSoltar = false, FPrimera = true;
};

// A sale on the main driver; the message of its failure, empty when it printed.
QString Vender() {
  auto renglones = TablaRenglones({TRenglonPrueba{}});
  auto cliente = TablaCliente(TClientePrueba{});
  auto vendedores = TablaVendedores(1);
  auto empresa = TablaEmpresa();
  int numero = 0;
  bool impreso = false;
  try {
    ImprimirComprobanteFiscalLazCF(*renglones, *cliente, *vendedores, *empresa, QStringLiteral("FCA"), false, false, 0, 0,
                                   121, 0, 0, 0, 0, numero, impreso, 0);
  } catch (const Excepcion& e) {
    return e.Mensaje();
  }
  return {};
}

}  // namespace

TEST_F(ComprobanteHilos, ElSegundoDocumentoSeRechazaMientrasElPrimeroImprime) {
  Preparar(TLazCFMarca::cfMarcaEpson);
  driver->SetStatusDisplay(nullptr);
  InstalarDriverImpresoraFiscal(driver.get());

  // The printer holds its first answer until the second document has been refused.
  impresora->Responder([this](const QByteArray& Trama) {
    bool primera = false;
    {
      std::lock_guard<std::mutex> g(FLock);
      std::swap(primera, FPrimera);
    }
    if (primera) {
      Marcar(FEnImpresora);
      Esperar(FSoltar);
    }
    return RespuestaAceptada(TLazCFMarca::cfMarcaEpson, Trama);
  });

  std::thread primero([] { Vender(); });
  Esperar(FEnImpresora);
  const int tramas = int(impresora->Tramas().size());
  QString rechazo;
  std::thread segundo([&] { rechazo = Vender(); });
  segundo.join();
  EXPECT_EQ(rechazo, kYaSeEstaImprimiendo);
  EXPECT_TRUE(ImpresionEnCurso);
  EXPECT_EQ(int(impresora->Tramas().size()), tramas);
  Marcar(FSoltar);
  primero.join();
  EXPECT_FALSE(ImpresionEnCurso);
}
