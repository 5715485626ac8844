#include "settings/uproveedorespago.h"
#include "settings/uinstalar_settings.h"

#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "platform/excepcion.h"

QString TMercadoPagoPointPlus::AccessToken;

namespace {

TProveedoresPago& Instalados() {
  static TProveedoresPago p;
  return p;
}

std::shared_ptr<TCloverConnector>& Clover() {
  static std::shared_ptr<TCloverConnector> c;
  return c;
}

std::shared_ptr<TCliSiTefConnector>& CliSiTef() {
  static std::shared_ptr<TCliSiTefConnector> c;
  return c;
}

TGanchosPrincipalPago& GanchosPrincipal() {
  static TGanchosPrincipalPago g;
  return g;
}

}  // namespace

int TCliSiTefConnector::EnviaInformacoesSiTef(const QString& Texto) {
  EscribirLog(QStringLiteral("CliSiTef: el conector no informa ventas; informe no enviado (") +
              QString::number(Texto.size()) + QStringLiteral(" caracteres)"));
  return -1;
}

bool PaywayConfigurado() {
  const auto& f = Instalados().PaywayConfigurado;
  return f ? f() : false;
}

bool YappyConfigurado() {
  const auto& f = Instalados().YappyConfigurado;
  return f ? f() : false;
}

void InstalarProveedoresPago(const TProveedoresPago& Proveedores) { Instalados() = Proveedores; }

TProveedoresPago ProveedoresPago() { return Instalados(); }

std::shared_ptr<TMercadoPagoPointPlus> ClientePointPlus() { return Instalados().PointPlus; }
std::shared_ptr<TUnicobros> ClienteUnicobros() { return Instalados().Unicobros; }
std::shared_ptr<TCloverCloudConnector> ClienteCloverCloud() { return Instalados().CloverCloud; }

std::unique_ptr<TEMVInterop> CrearEMVInterop(const QString& Ruta) {
  const auto& f = Instalados().CrearEMVInterop;
  if (!f) throw Excepcion(QStringLiteral("Executable not found: ") + Ruta);
  auto cliente = f(Ruta);
  if (!cliente) throw Excepcion(QStringLiteral("Executable not found: ") + Ruta);
  return cliente;
}

bool EsRealmCreditoAfiliados(const QString& Realm) {
  const QString r = Realm.trimmed().toLower();
  return r == QLatin1String("quirvenzadelsauce") || r == QLatin1String("boticadelsauce");
}

double SaldoAfiliado(const QString& CodigoAfiliado) {
  const auto& f = Instalados().SaldoAfiliado;
  return f ? f(CodigoAfiliado) : 0.0;
}

bool UnicobrosConfigurado(const QString& Dispositivo, const QString& Empresa) {
  const auto Cliente = Instalados().Unicobros;
  return Cliente ? Cliente->EstaConfigurado(Dispositivo, Empresa) : false;
}

std::optional<QString> PaywayObtenerAccessToken() {
  const auto& f = Instalados().PaywayObtenerAccessToken;
  return f ? f() : std::nullopt;
}

QString PaywayReversar(const QString& Operacion, const QString& Motivo, double Importe) {
  const auto& f = Instalados().PaywayReversar;
  return f ? f(Operacion, Motivo, Importe) : QString();
}

bool MercadoPagoReembolsar(const QString& IdPago, QString& Error) {
  const auto& f = Instalados().MercadoPagoReembolsar;
  if (!f) {
    Error = QStringLiteral("Mercado Pago no disponible");
    return false;
  }
  return f(IdPago, Error);
}

std::shared_ptr<TQRBind> CrearQRBind(const QString& CodigoCaja, const QString& Comercio) {
  const auto& f = Instalados().CrearQRBind;
  return f ? f(CodigoCaja, Comercio) : nullptr;
}

std::shared_ptr<TCloverConnector> ConectorClover() { return Clover(); }
void AsignarConectorClover(std::shared_ptr<TCloverConnector> Conector) { Clover() = std::move(Conector); }
std::shared_ptr<TCliSiTefConnector> ConectorCliSiTef() { return CliSiTef(); }
void AsignarConectorCliSiTef(std::shared_ptr<TCliSiTefConnector> Conector) { CliSiTef() = std::move(Conector); }

void InstalarGanchosPrincipalPago(const TGanchosPrincipalPago& Ganchos) { GanchosPrincipal() = Ganchos; }

void InicializarCloverPrincipal() {
  if (const auto& f = GanchosPrincipal().InicializarClover) {
    f();
    return;
  }
  EscribirLog(QStringLiteral("InicializarClover: la ventana principal no está disponible"));
}

void InicializarCliSiTefPrincipal() {
  if (const auto& f = GanchosPrincipal().InicializarCliSiTef) {
    f();
    return;
  }
  EscribirLog(QStringLiteral("InicializarCliSiTef: la ventana principal no está disponible"));
}

void DeclararGanchosProveedoresPago() {
  DeclararGancho(QStringLiteral("ProveedoresPago"), TNecesidadGancho::Requerido, [] {
    // The providers' clients come together from the payments work: any of them counts.
    const TProveedoresPago& p = Instalados();
    return p.PaywayConfigurado || p.YappyConfigurado || p.PointPlus || p.Unicobros || p.CloverCloud ||
           p.CrearEMVInterop || p.PaywayObtenerAccessToken || p.PaywayReversar || p.MercadoPagoReembolsar || p.CrearQRBind || p.SaldoAfiliado;
  });
  // The main window installs these for its own lifetime: with no window no device is started.
  DeclararGancho(QStringLiteral("GanchosPrincipalPago"), TNecesidadGancho::Opcional, [] {
    return GanchosPrincipal().InicializarClover || GanchosPrincipal().InicializarCliSiTef;
  });
}
