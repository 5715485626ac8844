#pragma once
// The second-generation Epson client pointed at the stand-in's Epson network printer: the
// address setting names the fake, and the client is given it as every caller gives it.

#include "fiscal/impresorafiscaltm900.h"
#include "settings/variables_configuracion.h"
#include "tools/impresora-fiscal-local/http_epson.h"

#include <gtest/gtest.h>

class EpsonHttp : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Impresora.Iniciar()) << Impresora.Error().toStdString();
    IPImpresora = Impresora.Direccion();
    EstablecerDireccionImpresora(IPImpresora);
  }
  void TearDown() override {
    Impresora.Detener();
    EstablecerTiempoLecturaImpresoraTM900(0);
  }
  // The bodies the fake received, in order.
  QList<QByteArray> Cuerpos() const {
    QList<QByteArray> cuerpos;
    for (const TEntradaEpson& e : Impresora.Diario()) cuerpos.append(e.Cuerpo);
    return cuerpos;
  }

  TImpresoraEpsonHttp Impresora;
};
