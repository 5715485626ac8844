#include "settings/uimpresoras.h"
#include "settings/uinstalar_settings.h"

#include "data/ganchos_declarados.h"
#include "settings/uarchivoconfiguracion.h"

#include <atomic>
#include <optional>

namespace {

// What one protocol text selects: the brand and, where the brand lays out plain text, the line
// width (a fixed number, or the width setting of that printer).
enum class TAncho { SinCambio, Fijo, DelAjuste };

struct TProtocolo {
  const char* Texto;
  TLazCFMarca Marca;
  TAncho Ancho;
  int Caracteres;  // for TAncho::Fijo
};

constexpr TProtocolo kProtocolosPrincipal[] = {
    {"EPSON SERIAL", TLazCFMarca::cfMarcaEpson, TAncho::SinCambio, 0},
    {"EPSON 2DA GEN SERIAL", TLazCFMarca::cfMarcaEpson2daGen, TAncho::SinCambio, 0},
    {"HASAR SERIAL", TLazCFMarca::cfMarcaHasar, TAncho::SinCambio, 0},
    {"BEMATECH SERIAL", TLazCFMarca::cfMarcaBematech, TAncho::SinCambio, 0},
    {"BIXOLON SERIAL", TLazCFMarca::cfMarcaBixolon, TAncho::SinCambio, 0},
    {"FISCAT SERIAL", TLazCFMarca::cfMarcaFiscat, TAncho::SinCambio, 0},
    {"PARALELO", TLazCFMarca::cfMarcaLPT, TAncho::SinCambio, 0},
    {"SERIAL30", TLazCFMarca::cfMarcaCOM, TAncho::Fijo, 30},
    {"SERIAL40", TLazCFMarca::cfMarcaCOM, TAncho::Fijo, 42},
    {"SERIAL", TLazCFMarca::cfMarcaCOM, TAncho::DelAjuste, 0},
    {"ESC/POS", TLazCFMarca::cfMarcaCOMPOS, TAncho::DelAjuste, 0},
    {"TZPL", TLazCFMarca::cfMarcaCOMZPL, TAncho::DelAjuste, 0},
};

// The alternative printer is never fiscal; its "SERIAL40" really is 40 characters.
constexpr TProtocolo kProtocolosAlternativa[] = {
    {"PARALELO", TLazCFMarca::cfMarcaLPT, TAncho::SinCambio, 0},
    {"SERIAL30", TLazCFMarca::cfMarcaCOM, TAncho::Fijo, 30},
    {"SERIAL40", TLazCFMarca::cfMarcaCOM, TAncho::Fijo, 40},
    {"SERIAL", TLazCFMarca::cfMarcaCOM, TAncho::DelAjuste, 0},
    {"ESC/POS", TLazCFMarca::cfMarcaCOMPOS, TAncho::DelAjuste, 0},
    {"TZPL", TLazCFMarca::cfMarcaCOMZPL, TAncho::DelAjuste, 0},
};

// Applies the row whose text equals the protocol exactly; any other protocol (the HTTP drivers,
// an empty one) leaves brand and width as they are.
template <size_t N>
void AplicarProtocolo(const TProtocolo (&tabla)[N], const QString& protocolo, int anchoAjuste,
                      TLazCF& driver) {
  for (const TProtocolo& p : tabla) {
    if (protocolo != QLatin1String(p.Texto)) continue;
    driver.SetMarca(p.Marca);
    if (p.Ancho == TAncho::Fijo) driver.SetCaracteresPorLinea(p.Caracteres);
    else if (p.Ancho == TAncho::DelAjuste) driver.SetCaracteresPorLinea(anchoAjuste);
    return;
  }
}

bool EsParalelo(const QString& protocolo) { return protocolo == QLatin1String("PARALELO"); }

}  // namespace

bool ConfigurarImpresora(TLazCF& Driver) {
  AplicarProtocolo(kProtocolosPrincipal, ProtocoloImpresora, AnchoLineaImpresora, Driver);
  Driver.SetVelocidad(VelocidadSerial);
  Driver.SetPuerto(PuertoSerial);
  if (EsParalelo(ProtocoloImpresora)) return true;
  return !ProtocoloImpresora.trimmed().isEmpty() && !PuertoSerial.trimmed().isEmpty();
}

bool EsProtocoloFiscalSerial(const QString& Protocolo) {
  for (const TProtocolo& p : kProtocolosPrincipal) {
    if (Protocolo != QLatin1String(p.Texto)) continue;
    switch (p.Marca) {
      case TLazCFMarca::cfMarcaEpson:
      case TLazCFMarca::cfMarcaEpson2daGen:
      case TLazCFMarca::cfMarcaHasar:
      case TLazCFMarca::cfMarcaBematech:
      case TLazCFMarca::cfMarcaBixolon:
      case TLazCFMarca::cfMarcaFiscat:
        return true;
      default:
        return false;
    }
  }
  return false;
}

bool ConfigurarImpresoraAlternativa(TLazCF& Driver) {
  AplicarProtocolo(kProtocolosAlternativa, ProtocoloImpresoraAlternativa,
                   AnchoLineaImpresoraAlternativa, Driver);
  Driver.SetPuerto(PuertoSerialAlternativa);
  if (EsParalelo(ProtocoloImpresoraAlternativa)) return UsarImpresoraSerialAlternativa;
  return !ProtocoloImpresoraAlternativa.trimmed().isEmpty() &&
         !PuertoSerialAlternativa.trimmed().isEmpty() && UsarImpresoraSerialAlternativa;
}

namespace {
// Read by the checkout on the main thread and by the HTTP routes on theirs.
std::atomic<TLazCF*> g_driverImpresoraFiscal{nullptr};
std::atomic<TLazCF*> g_driverImpresoraFiscalAlternativa{nullptr};
}  // namespace

TLazCF* DriverImpresoraFiscal() { return g_driverImpresoraFiscal.load(); }

void InstalarDriverImpresoraFiscal(TLazCF* Driver) { g_driverImpresoraFiscal.store(Driver); }

TLazCF* DriverImpresoraFiscalAlternativa() { return g_driverImpresoraFiscalAlternativa.load(); }

void InstalarDriverImpresoraFiscalAlternativa(TLazCF* Driver) { g_driverImpresoraFiscalAlternativa.store(Driver); }

// The main window creates both drivers when it opens and takes them out when it closes, so they
// are empty at start-up by design: an empty accessor there means "no window yet", not a missing piece.
void DeclararGanchosImpresoras() {
  DeclararGancho(QStringLiteral("DriverImpresoraFiscal"), TNecesidadGancho::Opcional,
                 [] { return g_driverImpresoraFiscal.load() != nullptr; });
  DeclararGancho(QStringLiteral("DriverImpresoraFiscalAlternativa"), TNecesidadGancho::Opcional,
                 [] { return g_driverImpresoraFiscalAlternativa.load() != nullptr; });
}
