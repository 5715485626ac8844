/*
 * Holds the checks' texts, the loop that runs them in order and the three connection checks, with
 * no dependency on the window. The loop takes its steps, its stop test and its result listener as
 * functions, and turns an exception from a step into a failed result.
 */
#include "app/udiagnostico_logica.h"

#include "data/globales.h"
#include "einvoice/uafip.h"
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "settings/variables_configuracion.h"
#include "sync/uhilos_red.h"
#include "sync/unube.h"

QString TituloChequeoDiagnostico(int Chequeo) {
  switch (Chequeo) {
    case cdInternet: return QString::fromUtf8("Conexión a Internet");
    case cdMostrova: return QString::fromUtf8("Conexión a Mostrova");
    case cdAfip: return QString::fromUtf8("Conexión a AFIP");
    case cdFactura: return QString::fromUtf8("Emisión de Factura");
    case cdNotaDeCredito: return QString::fromUtf8("Emisión de Nota de Crédito");
    default: return QString();
  }
}

QString TextoSinTestear() { return QStringLiteral("Sin Testear"); }

QString TextoResultadoDiagnostico(bool Ok) { return Ok ? QStringLiteral("OK") : QStringLiteral("Error"); }

// The invoice must come before the credit note, whose turn reads the invoice's result. If the
// first three pass and the invoice fails, the result is true, true, true, false, false and
// Informar is called four times: the credit note is never reported.
TResultadosDiagnostico EjecutarChequeosDiagnostico(const TPasosDiagnostico& Pasos,
                                                   const std::function<bool()>& Continuar,
                                                   const std::function<void(int Chequeo, bool Ok)>& Informar) {
  TResultadosDiagnostico r{};
  for (int i = 0; i < kCantidadChequeosDiagnostico; ++i) {
    try {
      // An empty Continuar means go on; one that throws ends the run like a stop.
      if (Continuar && !Continuar()) break;
    } catch (...) {
      break;
    }
    // The credit note answers the invoice's sale: without that sale there is nothing to answer.
    if (i == cdNotaDeCredito && !r[cdFactura]) break;
    bool ok = false;
    try {
      // An empty step gives false instead of throwing.
      ok = Pasos.Pasos[size_t(i)] && Pasos.Pasos[size_t(i)]();
    } catch (const std::exception& e) {
      EscribirLogError(QStringLiteral("Diagnóstico: ") + TituloChequeoDiagnostico(i) + QStringLiteral(": ") + MensajeDe(e));
    } catch (...) {
      EscribirLogError(QStringLiteral("Diagnóstico: ") + TituloChequeoDiagnostico(i) + QStringLiteral(": error desconocido"));
    }
    r[size_t(i)] = ok;
    EscribirLog(QStringLiteral("Diagnóstico: ") + TituloChequeoDiagnostico(i) + QStringLiteral(": ") +
                TextoResultadoDiagnostico(ok));
    if (Informar) {
      try {
        Informar(i, ok);
      } catch (...) {
      }
    }
  }
  return r;
}

// The reply is discarded, so its status plays no part: the check passes once Get returns, and an
// exception from it is counted as a failure by the loop.
bool ProbarConexionInternet() {
  TPeticionHttp p;
  p.Url = UrlHoraInternet();
  if (p.Url.isEmpty()) return false;
  p.TiempoConexionMs = 10000;
  p.TiempoLecturaMs = 20000;
  (void)THttpCliente().Get(p);
  return true;
}

bool ProbarConexionMostrova() {
  QString error;
  const QString token = ObtenerToken(UsuarioLogin, ClaveLogin, error);
  // A refused login answers with the refusal's text in place of a token, and says so in Error.
  if (!error.isEmpty()) {
    EscribirLog(QStringLiteral("Diagnóstico: Mostrova: ") + error);
    return false;
  }
  // An empty token fails even when no error was given.
  return !token.isEmpty();
}

bool ProbarConexionAfip() { return IniciarSesionFE(); }
