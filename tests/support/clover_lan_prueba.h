#pragma once
// The Clover LAN terminal of pagos-local in process, for the tests of the LAN connector and of
// what stands on it. Header-only: a test program that includes it links mostrova_pagos_local,
// mostrova_payments_clover and Qt6::Test.
//
//   TCloverLANPrueba clover;              // a terminal on a free port, CloverHost at it
//   clover->EnviarMensaje("UI_STATE", R"({"uiState":"START","uiText":"Hola"})");
//   clover.Demoras();                     // the connector's delays asked so far (2000, 500 ...)
//   clover.CorrerDemoras(500);            // runs those of 500 ms now
//   clover.EsperarMetodo("TX_START");     // pumps this thread's events until the terminal has it
//
// The connector's delays do not run by themselves: a test runs them when it chooses, so a
// reconnection or a discovery request comes exactly when the test says.

#include "payments/clover/ucloverconnector.h"
#include "settings/variables_configuracion.h"
#include "tools/pagos-local/clover_lan.h"

#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

class TCloverLANPrueba {
public:
  explicit TCloverLANPrueba(const TOpcionesTerminalClover& Opciones = {})
      : m_hostGuardado(CloverHost),
        m_terminal(std::make_unique<TTerminalCloverLocal>(Opciones)),
        m_demoras(std::make_shared<std::vector<TDemora>>()) {
    m_terminal->Iniciar(0);
    CloverHost = m_terminal->Direccion();
    auto demoras = m_demoras;
    EstablecerDemoraClover([demoras](int Ms, QObject* Contexto, std::function<void()> Accion) {
      demoras->push_back({Ms, QPointer<QObject>(Contexto), std::move(Accion)});
    });
  }
  ~TCloverLANPrueba() {
    EstablecerDemoraClover({});
    m_terminal.reset();
    CloverHost = m_hostGuardado;
  }
  TCloverLANPrueba(const TCloverLANPrueba&) = delete;
  TCloverLANPrueba& operator=(const TCloverLANPrueba&) = delete;

  TTerminalCloverLocal& Terminal() { return *m_terminal; }
  TTerminalCloverLocal* operator->() { return m_terminal.get(); }

  // The milliseconds of every delay asked and not yet run, in order.
  std::vector<int> Demoras() const {
    std::vector<int> ms;
    for (const TDemora& d : *m_demoras) ms.push_back(d.Ms);
    return ms;
  }
  // Runs (and forgets) the pending delays of that length; how many ran.
  int CorrerDemoras(int Ms) {
    std::vector<TDemora> correr;
    for (auto it = m_demoras->begin(); it != m_demoras->end();) {
      if (it->Ms == Ms) {
        correr.push_back(std::move(*it));
        it = m_demoras->erase(it);
      } else {
        ++it;
      }
    }
    for (TDemora& d : correr)
      if (d.Contexto) d.Accion();
    return int(correr.size());
  }

  // Pumps this thread's events until the condition holds (a generous bound: a loaded machine).
  static bool Esperar(const std::function<bool()>& Condicion) { return QTest::qWaitFor(Condicion, 20000); }
  // Until the terminal has received `Veces` commands of that method.
  bool EsperarMetodo(const QString& Metodo, int Veces = 1) {
    return Esperar([&] { return m_terminal->Metodos().count(Metodo) >= Veces; });
  }
  // The last text received of that method; empty when none.
  QString Ultimo(const QString& Metodo) const {
    const QStringList t = m_terminal->Recibidos(), m = m_terminal->Metodos();
    for (qsizetype i = m.size() - 1; i >= 0; --i)
      if (m[i] == Metodo) return t[i];
    return {};
  }

private:
  struct TDemora {
    int Ms = 0;
    QPointer<QObject> Contexto;
    std::function<void()> Accion;
  };
  QString m_hostGuardado;
  std::unique_ptr<TTerminalCloverLocal> m_terminal;
  std::shared_ptr<std::vector<TDemora>> m_demoras;
};
