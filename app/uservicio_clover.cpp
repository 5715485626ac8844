#include "app/uservicio_clover.h"

#include "app/uservicios_principal.h"
#include "payments/clover/uclover.h"
#include "platform/excepcion.h"
#include "settings/uproveedorespago.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <memory>

namespace {

struct TServicioClover {
  std::shared_ptr<ICloverTerminal> Conector;
};

// Releases what the service started: closed, and no longer published when it still is.
void Liberar(TServicioClover& s) {
  std::shared_ptr<ICloverTerminal> c = std::move(s.Conector);
  if (!c) return;
  c->Close();
  if (ConectorClover() == c) AsignarConectorClover(nullptr);
}

}  // namespace

void InstalarServicioClover() {
  auto estado = std::make_shared<TServicioClover>();
  TServicio s;
  s.Iniciar = [estado](const QVariantMap& P, const TAvisosServicio& Avisos) {
    Liberar(*estado);
    const bool nube = P.value(QStringLiteral("Nube")).toBool();
    auto texto = [&P](const char* Clave) { return P.value(QString::fromLatin1(Clave)).toString(); };
    std::shared_ptr<ICloverTerminal> c =
        TCloverConnectorFactory::CreateConnector(nube ? ModoClover::Nube : ModoClover::LAN, texto("IdAplicacion"),
                                                 texto("NombrePOS"), texto("IdAplicacionRemota"), texto("Direccion"),
                                                 texto("AuthenticationToken"), texto("DeviceID"), texto("BearerToken"));
    if (!c) throw Excepcion(QStringLiteral("CLOVER - No hay conector para el modo ") + (nube ? "nube" : "LAN"));

    // The handlers hold the connector weakly: it owns them.
    std::weak_ptr<ICloverTerminal> debil = c;
    // The code's box is modal: it opens once the message's handling is over, not inside it.
    c->SetOnPairingCode([debil, Dato = Avisos.Dato] {
      const auto t = debil.lock();
      if (!t || !Dato) return;
      const QString codigo = t->PairingCode();
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [Dato, codigo] { Dato(codigo); }, Qt::QueuedConnection);
    });
    c->SetOnConnected([debil] {
      // Pairing starts once the connection's own handling is over.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [debil] {
            if (auto t = debil.lock()) t->StartPairing();
          },
          Qt::QueuedConnection);
    });
    // The window keeps the first datum as the LAN pairing token; the cloud's token is its bearer
    // token, which is not that setting's to hold, so the stored pairing token goes back unchanged.
    const QString tokenGuardado = texto("AuthenticationToken");
    c->SetOnDeviceReady([debil, nube, tokenGuardado, Conectado = Avisos.Conectado] {
      if (auto t = debil.lock())
        if (Conectado) Conectado({nube ? tokenGuardado : t->AuthToken(), t->Model(), t->MerchantName()});
    });
    c->SetOnDisconnected([Desconectado = Avisos.Desconectado] {
      if (Desconectado) Desconectado();
    });
    estado->Conector = c;
    c->Initialize();
    AsignarConectorClover(c);
    return 0;
  };
  s.Detener = [estado] { Liberar(*estado); };
  s.Activo = [] { return ConectorClover() != nullptr; };
  s.Listo = [] {
    const auto c = ConectorClover();
    return c && c->Conectado() && c->Listo();
  };
  InstalarServicio(NombreServicio::Clover, std::move(s));
}
