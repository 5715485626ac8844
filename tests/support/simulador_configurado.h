// A stand-in serial fiscal printer started on its pseudo-terminal and named in the settings as an
// installation names its printer: the protocol, the port and the speed.
#pragma once

#include "settings/uimpresoras.h"
#include "settings/variables_configuracion.h"
#include "tools/impresora-fiscal-local/simulador.h"

#include <gtest/gtest.h>

#include <memory>

inline void PonerSimuladorConfigurado(std::unique_ptr<TSimuladorFiscal>& Simulador, TMarcaSimulada Marca,
                                      const QString& Protocolo) {
  TOpcionesSimulador o;
  o.Marca = Marca;
  Simulador = std::make_unique<TSimuladorFiscal>(o);
  ASSERT_TRUE(Simulador->Iniciar()) << Simulador->Error().toStdString();
  ProtocoloImpresora = Protocolo;
  PuertoSerial = Simulador->Puerto();
  VelocidadSerial = QStringLiteral("9600");
}
