#pragma once
// What the diagnostics window decides, without a window: its five checks, their order and the
// rule that the credit note is tried only after a passed invoice, and the three checks that need
// no main window (the internet time service, the cloud login, the e-invoicing login). The window
// (app/udiagnostico.h) runs them on its thread and shows each result.

#include <QString>

#include <array>
#include <functional>

// The checks, in the order they run.
enum TChequeoDiagnostico : int {
  cdInternet = 0,
  cdMostrova = 1,
  cdAfip = 2,
  cdFactura = 3,
  cdNotaDeCredito = 4,
};
inline constexpr int kCantidadChequeosDiagnostico = 5;

// The caption of each check's row ("Conexión a Internet" ...).
QString TituloChequeoDiagnostico(int Chequeo);
// The result label's texts.
QString TextoSinTestear();                  // "Sin Testear"
QString TextoResultadoDiagnostico(bool Ok);  // "OK" / "Error"

using TResultadosDiagnostico = std::array<bool, kCantidadChequeosDiagnostico>;

// One function per check, indexed by TChequeoDiagnostico; true when it passed. An empty one fails.
struct TPasosDiagnostico {
  std::array<std::function<bool()>, kCantidadChequeosDiagnostico> Pasos;
};

// Runs the checks in order. Before each, Continuar is asked (empty: always): false ends the run
// there and no further check starts. A check that raises failed (logged) and the next still runs.
// After each check Informar (may be empty) gets its index and result. The credit note is neither
// run nor reported unless the invoice passed. Returns the five flags (false for what did not run).
// Never raises.
TResultadosDiagnostico EjecutarChequeosDiagnostico(const TPasosDiagnostico& Pasos,
                                                   const std::function<bool()>& Continuar,
                                                   const std::function<void(int Chequeo, bool Ok)>& Informar);

// --- The checks that need no main window (any thread) ---

// A GET of the internet clock's address (UrlHoraInternet, sync/uhilos_red.h) answered 200 (the client's CA bundle verifies an HTTPS server). False
// without a setting. Raises the client's transport and status failures.
bool ProbarConexionInternet();
// The cloud login with UsuarioLogin and ClaveLogin (ObtenerToken): true with a token, false with
// none or with a refusal (whose text comes back in the token's place, the error set). Raises what
// ObtenerToken raises.
bool ProbarConexionMostrova();
// IniciarSesionFE's result; raises what it raises.
bool ProbarConexionAfip();
