#pragma once
// The main window on the demo account whose point of sale prints on a fiscal printer: the window's
// serial driver with short waits (the stand-in answers at once), the printer settings a test
// changes given back afterwards, and the stand-in serial printer a test names in them.

#include "app/umain.h"
#include "fiscal/LazCF.h"
#include "fiscal/ui/uvisorfiscal.h"
#include "settings/variables_configuracion.h"
#include "tests/support/main_demo_prueba.h"
#include "tests/support/simulador_configurado.h"

#include <memory>

class EntornoMainFiscal : public EntornoMainDemo {
protected:
  EntornoMainFiscal() { TipoPuntoDeVentaDemo = 2; }
  void SetUp() override {
    EntornoMainDemo::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(iTipo, 2);
    ASSERT_TRUE(ventana->DriversFiscales);
    ventana->DriversFiscales->Principal->SetTiempos(TTiemposFiscales::Cortos());
  }
  void TearDown() override {
    ProtocoloImpresora = m_protocolo;
    PuertoSerial = m_puerto;
    IPImpresora = m_ip;
    EntornoMainDemo::TearDown();
    simulador.reset();
  }

  std::unique_ptr<TSimuladorFiscal> simulador;

private:
  QString m_protocolo = ProtocoloImpresora, m_puerto = PuertoSerial, m_ip = IPImpresora;
};
