#pragma once
// What the LAN connector's tests share: a terminal of pagos-local on a free port, the connector
// built as the program builds it, the events it fired, and the check that no log line holds a
// token.

#include "payments/clover/uclover.h"
#include "payments/clover/ucloverconnector.h"
#include "settings/variables_configuracion.h"
#include "tests/support/clover_lan_prueba.h"
#include "tests/support/entorno.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

// A command as the terminal received it: the envelope and its payload read back from its text.
struct TComandoRecibido {
  QJsonObject Sobre;
  QJsonObject Payload;
};

inline TComandoRecibido LeerComando(const QString& Texto) {
  TComandoRecibido c;
  c.Sobre = QJsonDocument::fromJson(Texto.toUtf8()).object();
  c.Payload = QJsonDocument::fromJson(c.Sobre.value(QStringLiteral("payload")).toString().toUtf8()).object();
  return c;
}

// What the connector reported, in order.
struct TEventosClover {
  QStringList Orden;  // "ready", "connected", "disconnected", "ok:<id>", "cancel", "saleok", "salefail:<m>",
                      // "ui:<text>|<options>", "code"
};

class CloverLAN : public EntornoDatos {
protected:
  // The terminal's options for the whole test (before SetUp builds it).
  virtual TOpcionesTerminalClover Opciones() const {
    TOpcionesTerminalClover o;
    o.Automatico = false;  // each test plays the terminal's side itself unless it says otherwise
    return o;
  }
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    clover = std::make_unique<TCloverLANPrueba>(Opciones());
  }
  void TearDown() override {
    conector.reset();
    clover.reset();
    for (const auto& canal : m_canal) {
      if (!canal) continue;
      for (const QString& linea : canal->Textos())
        for (const QString& token : Tokens) EXPECT_FALSE(linea.contains(token)) << linea.toStdString();
    }
    EntornoDatos::TearDown();
  }

  // The connector as the program's factory builds it, with the events recorded and, unless told
  // otherwise, pairing started on connection as the main window does.
  ICloverTerminal& Crear(const QString& Token = {}, bool PairingAlConectar = false) {
    if (!Token.isEmpty()) Tokens << Token;
    conector = TCloverConnectorFactory::CreateConnector(ModoClover::LAN, CloverIdAplicacion,
                                                        QStringLiteral("Mostrova Desktop"), CloverNumeroSerie,
                                                        CloverHost, Token, {}, {});
    ICloverTerminal* c = conector.get();
    auto anotar = [this](const QString& e) { eventos.Orden << e; };
    c->SetOnDeviceReady([anotar] { anotar(QStringLiteral("ready")); });
    c->SetOnConnected([anotar, c, PairingAlConectar] {
      anotar(QStringLiteral("connected"));
      if (PairingAlConectar) c->StartPairing();
    });
    c->SetOnDisconnected([anotar] { anotar(QStringLiteral("disconnected")); });
    c->SetOnPaymentOK([anotar](const QString& id) { anotar(QStringLiteral("ok:") + id); });
    c->SetOnPaymentCancel([anotar] { anotar(QStringLiteral("cancel")); });
    c->SetOnSaleResponseOK([anotar] { anotar(QStringLiteral("saleok")); });
    c->SetOnSaleResponseFail([anotar](const QString& m) { anotar(QStringLiteral("salefail:") + m); });
    c->SetOnUIState([anotar](const QString& t, const QString& o) { anotar(QStringLiteral("ui:") + t + "|" + o); });
    c->SetOnPairingCode([anotar] { anotar(QStringLiteral("code")); });
    LAN().OnRawMessage = [this](const QString&) { ++procesados; };
    return *c;
  }
  // Connected (the terminal has the connection and the connector knows it).
  ICloverTerminal& Conectar(const QString& Token = {}) {
    ICloverTerminal& c = Crear(Token);
    c.Initialize();
    EXPECT_TRUE(TCloverLANPrueba::Esperar([&] { return c.Connected() && T().Abiertas() == 1; }));
    return c;
  }
  // Connected and ready: a pairing answered with a token.
  ICloverTerminal& ConectarListo() {
    ICloverTerminal& c = Conectar();
    Recibir("PAIRING_RESPONSE", QStringLiteral(R"({"pairingState":"PAIRED","authenticationToken":"%1"})").arg(kToken));
    EXPECT_TRUE(TCloverLANPrueba::Esperar([&] { return c.Ready(); }));
    return c;
  }
  // The terminal sends a message and the connector has processed it.
  void Recibir(const QString& Metodo, const QString& Payload, int Id = 1) {
    const int antes = Procesados();
    T().EnviarMensaje(Metodo, Payload, Id);
    EXPECT_TRUE(TCloverLANPrueba::Esperar([&] { return Procesados() > antes; })) << Metodo.toStdString();
  }
  void RecibirTexto(const QString& Texto) {
    const int antes = Procesados();
    T().Enviar(Texto);
    EXPECT_TRUE(TCloverLANPrueba::Esperar([&] { return Procesados() > antes; }));
  }
  // The texts the connector has taken in (its raw-message event counts them).
  int Procesados() const { return procesados; }
  TCloverLANPrueba& P() { return *clover; }
  TTerminalCloverLocal& T() { return clover->Terminal(); }
  tCloverConnector& LAN() { return *static_cast<TCloverSNPDWrapper*>(conector.get())->Conector(); }

  inline static const QString kToken = QStringLiteral("token-emparejado-4c1d9e0b77");
  QStringList Tokens{kToken, QStringLiteral("clover-local-token-7f3a9c2e51d8")};
  std::unique_ptr<TCloverLANPrueba> clover;
  std::shared_ptr<ICloverTerminal> conector;
  TEventosClover eventos;
  int procesados = 0;
};
