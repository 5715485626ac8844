#pragma once
// A sale printed by the serial document routines on the stand-in printer: the sale's tables in
// memory, the simulator of a brand on a pseudo-terminal with the main driver installed over it,
// the settings and program-wide values the routines read put back after each test, the log in
// memory, and the program's pauses recorded (the short ones the driver paces itself with still
// wait; the routine's own are noted only).

#include "checkout/utarjetas.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_impresion.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "fiscal/LazCF.h"
#include "fiscal/ucomprobantefiscal.h"
#include "platform/excepcion.h"
#include "settings/udatosempresa.h"
#include "settings/uimpresoras.h"
#include "tests/impresora-fiscal-local/controlador/globales_comprobante_prueba.h"
#include "tests/fiscal/comprobante_tablas_prueba.h"
#include "tests/impresora-fiscal-local/controlador/controlador_prueba.h"
#include "tests/support/entorno.h"
#include "tools/impresora-fiscal-local/simulador.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

// What a sale hands the routine besides its tables.
struct TVentaPrueba {
  QString Tipo = QStringLiteral("FCB");
  bool NotaCredito = false;
  bool CuentaCorriente = false;
  double Tarjeta = 0, MercadoPago = 0, Efectivo = 121, Transferencia = 0, Cheque = 0, QRBind = 0, SuperPos = 0;
  double MontoCuentaCorriente = 0;
};

struct TResultadoPrueba {
  QString Mensaje;  // empty when the routine returned
  int Numero = -1;
  bool Impreso = false;
};

class ComprobanteSerial : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    TSeparadoresRegionales s;
    s.Decimal = QLatin1Char(',');
    s.Miles = QLatin1Char('.');
    EstablecerSeparadoresRegionales(s);
    EstablecerReloj([] { return QDateTime(QDate(2026, 11, 30), QTime(21, 45, 10)); });
    EstablecerPausa([this](int Ms) {
      {
        std::lock_guard<std::mutex> g(FPausasLock);
        FPausas.push_back(Ms);
      }
      if (Ms <= 10) std::this_thread::sleep_for(std::chrono::milliseconds(Ms));
    });
    Globales.emplace();
    idPV = 3;
    sDominio.clear();
    Tarjetas.Clear();
    Renglones = TablaRenglones({TRenglonPrueba{}});
    Cliente = TablaCliente(TClientePrueba{});
    Vendedores = TablaVendedores(1);
    Empresa = TablaEmpresa();
  }
  void TearDown() override {
    InstalarDriverImpresoraFiscal(nullptr);
    Driver.reset();
    Simulador.reset();
    Globales.reset();
    Tarjetas.Clear();
    RestablecerPausa();
    RestablecerReloj();
    RestablecerSeparadoresRegionales();
    EntornoDatos::TearDown();
  }

  // A fresh simulator of the brand and a main driver over it.
  void Preparar(TMarcaSimulada Simulada, TLazCFMarca Marca) {
    InstalarDriverImpresoraFiscal(nullptr);
    Driver.reset();
    TOpcionesSimulador o;
    o.Marca = Simulada;
    Simulador = std::make_unique<TSimuladorFiscal>(o);
    ASSERT_TRUE(Simulador->Iniciar()) << Simulador->Error().toStdString();
    Driver = Controlador(Marca, Simulador->Puerto());
    Driver->SetLogWindow(&RegistroDriver);
    InstalarDriverImpresoraFiscal(Driver.get());
  }

  TResultadoPrueba Imprimir(const TVentaPrueba& v = {}) {
    TResultadoPrueba r;
    r.Impreso = true;  // the routine must set it false on entry
    try {
      ImprimirComprobanteFiscalLazCF(*Renglones, *Cliente, *Vendedores, *Empresa, v.Tipo, v.NotaCredito,
                                     v.CuentaCorriente, v.Tarjeta, v.MercadoPago, v.Efectivo, v.Transferencia,
                                     v.Cheque, v.QRBind, v.SuperPos, r.Numero, r.Impreso, v.MontoCuentaCorriente);
    } catch (const Excepcion& e) {
      r.Mensaje = e.Mensaje();
    } catch (const std::exception& e) {
      r.Mensaje = QStringLiteral("<no es Excepcion> ") + QString::fromUtf8(e.what());
    }
    return r;
  }

  // The journal's names of the commands the model executed, in order, from entry Desde on.
  QStringList Ejecutados(size_t Desde = 0) const {
    QStringList r;
    const auto d = Simulador->Diario();
    for (size_t i = Desde; i < d.size(); ++i)
      if (d[i].Ejecutado) r << d[i].Nombre;
    return r;
  }
  // The journal entries of one command name.
  std::vector<TEntradaDiario> Entradas(const QString& Nombre) const {
    std::vector<TEntradaDiario> r;
    for (const TEntradaDiario& e : Simulador->Diario())
      if (e.Nombre == Nombre) r.push_back(e);
    return r;
  }
  // The lines of one kind of the last document the printer issued.
  QList<TRenglonModelo> RenglonesEmitidos(const QByteArray& Tipo) const {
    QList<TRenglonModelo> r;
    const TEstadoModelo m = Simulador->Modelo();
    if (m.Emitidos.isEmpty()) return r;
    for (const TRenglonModelo& l : m.Emitidos.last().Renglones)
      if (l.Tipo == Tipo) r << l;
    return r;
  }
  // The driver's last log lines, for a failure's report.
  std::string Ultimas() const {
    const QStringList l = RegistroDriver.Lineas();
    return l.mid(std::max<qsizetype>(0, l.size() - 6)).join("\n").toStdString();
  }
  bool Registrado(const QString& Texto) const {
    for (const auto& c : m_canal)
      if (c && c->Contiene(Texto)) return true;
    return false;
  }
  std::vector<int> Pausas() const {
    std::lock_guard<std::mutex> g(FPausasLock);
    return FPausas;
  }
  int PausasDe(int Ms) const {
    int n = 0;
    for (int p : Pausas()) n += p == Ms;
    return n;
  }

  std::unique_ptr<TMemTable> Renglones, Cliente, Vendedores, Empresa;
  std::unique_ptr<TSimuladorFiscal> Simulador;
  std::unique_ptr<TLazCFComponente> Driver;
  TLineasFiscalesEnMemoria RegistroDriver;

private:
  mutable std::mutex FPausasLock;
  std::vector<int> FPausas;
  std::optional<TGlobalesComprobante> Globales;
};

// An answer whose fiscal status says the command was refused (the error bit of the STX brands'
// fiscal word), for the n-th exchange from now.
inline void RechazarRespuesta(TSimuladorFiscal& Simulador, int Enesima, int EstadoFiscal) {
  for (int i = 1; i < Enesima; ++i) Simulador.ProgramarFallo({});
  TFalloRespuesta f;
  f.Ajuste.EstadoFiscal = EstadoFiscal;
  Simulador.ProgramarFallo(f);
}
