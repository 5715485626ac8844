#pragma once
// A driver on a scripted printer over a pseudo-terminal, with a short timing profile, its log
// window in memory and a visor that keeps every text it was given.

#include "fiscal/LazCF.h"
#include "tests/fiscal/impresora_guionada.h"
#include "tests/support/textos_gtest.h"

#include <gtest/gtest.h>

#include <memory>

class TVisorGrabado : public TVisorEstadoFiscal {
public:
  QString Texto() const override { return FTexto; }
  void MostrarTexto(const QString& Texto) override {
    FTexto = Texto;
    Textos << Texto;
  }
  void CursorOcupado(bool Ocupado) override { Cursores += Ocupado ? 1 : -1; }
  QStringList Textos;
  int Cursores = 0;

private:
  QString FTexto;
};

// The profile of these tests: no pauses to speak of, a grace long enough that a loaded machine
// still answers within it.
inline TTiemposFiscales TiemposPrueba() {
  TTiemposFiscales t = TTiemposFiscales::Cortos();
  t.GraciaMs = 1500;
  return t;
}

// The profile for a printer that stays silent: the grace short, since nothing will come.
inline TTiemposFiscales TiemposSilencio() {
  TTiemposFiscales t = TTiemposFiscales::Cortos();
  t.GraciaMs = 60;
  return t;
}

class DriverFiscal : public ::testing::Test {
protected:
  void Preparar(TLazCFMarca Marca) {
    impresora = std::make_unique<TImpresoraGuionada>(Marca);
    ASSERT_TRUE(impresora->Valida());
    driver = std::make_unique<TLazCFComponente>();
    driver->SetMarca(Marca);
    driver->SetPuerto(impresora->Puerto());
    driver->SetTiempos(TiemposPrueba());
    driver->SetLogWindow(&log);
    driver->SetStatusDisplay(&visor);
  }
  void TearDown() override {
    driver.reset();
    impresora.reset();
  }
  // Sends a command with the given fields.
  void Enviar(const QByteArray& Comando, const QList<QByteArray>& Campos = {}) {
    driver->Campos() = Campos;
    driver->EnviarComando(Comando);
  }
  QStringList Lineas() const { return log.Lineas(); }

  TLineasFiscalesEnMemoria log;
  TVisorGrabado visor;
  std::unique_ptr<TImpresoraGuionada> impresora;
  std::unique_ptr<TLazCFComponente> driver;
};

// The answer sequence byte of the STX brands: the frame's own.
inline char SecuenciaDe(const QByteArray& Trama) { return Trama.size() > 1 ? Trama.at(1) : char(0x21); }

// An accepted answer of each brand to any frame.
TRespuestaGuionada RespuestaAceptada(TLazCFMarca Marca, const QByteArray& Trama);
