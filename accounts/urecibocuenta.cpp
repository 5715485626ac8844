/*
 * Prints an account receipt and keeps the page preview as an optional hook. ImprimirReciboCuenta
 * picks one route: the receipt printer when UsarImpresoraPOS is set, else a page report that
 * LlenarReciboCuenta fills and the installed function receives. With no function installed the
 * report prints directly. The function is held in one static, which DeclararGanchosReciboCuenta
 * also reads to report whether it is there.
 */
#include "accounts/urecibocuenta.h"
#include "accounts/uinstalar_accounts.h"

#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "platform/excepcion.h"
#include "platform/ureporte.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

namespace {
TMostrarReciboReporte& Mostrar() {
  static TMostrarReciboReporte m;
  return m;
}
}  // namespace

void InstalarMostrarReciboReporte(TMostrarReciboReporte M) { Mostrar() = std::move(M); }

QString LeyendaRecibo() {
  QString s;
  // The test trims but the text keeps its own spaces: "Gracias", "  ", "", "Vuelva" gives two
  // lines, "Gracias" and "Vuelva", each closed by CR LF.
  for (const QString& linea : {sPie, sPie2, sPie3, Pie})
    if (!linea.trimmed().isEmpty()) s += linea + QStringLiteral("\r\n");
  return s;
}

void LlenarReciboCuenta(TReporte& R, const TDatosRecibo& Recibo, const QString& Cliente, bool Cobranza) {
  R.EstablecerTexto(QStringLiteral("memoIDPV"), QString::number(idPV));
  R.EstablecerTexto(QStringLiteral("memoID"), Recibo.id);
  R.EstablecerTexto(QStringLiteral("memoCliente"), Cliente);
  R.EstablecerTexto(QStringLiteral("memoMedioDePago"), Recibo.sCondPago);
  R.EstablecerTexto(QStringLiteral("memoTotal"), FormatearImporte(Recibo.rImporte));
  R.EstablecerTexto(QStringLiteral("memoLeyenda"), LeyendaRecibo());
  if (Cobranza) R.EstablecerTexto(QStringLiteral("memoRecibo"), QStringLiteral("Carga de Saldo en Cuenta Corriente"));
}

void ImprimirReciboCuenta(const TDatosRecibo& Recibo, const QString& Cliente, bool Cobranza) {
  try {
    if (UsarImpresoraPOS) {
      if (ProtocoloImpresoraPOS == QLatin1String("TSPL"))
        ImprimirReciboPorTSPL(Recibo.fMovimiento, Recibo.id, Recibo.sTipoMovCaja, Recibo.sObservacion, Recibo.sCondPago,
                              Recibo.rImporte, Impresora);
      else
        ImprimirReciboPorPOS(Recibo.fMovimiento, Recibo.id, Recibo.sTipoMovCaja, Recibo.sObservacion, Recibo.sCondPago,
                             Recibo.rImporte, Impresora, false);
      // Ends the receipt printer route here, or the page would be printed as well.
      return;
    }
    // A printer that is not installed ends the job quietly, with no log entry.
    if (!ExisteImpresora(Impresora)) return;
    TReporte r;
    r.Cargar(QStringLiteral("recibo"));
    LlenarReciboCuenta(r, Recibo, Cliente, Cobranza);
    // The report is a local passed by reference, so the installed function must finish with it
    // before returning.
    if (Mostrar())
      Mostrar()(r, Impresora);
    else
      r.ImprimirReporte(Impresora, 1, QStringLiteral("Recibo"));
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": ImprimirReciboCuenta/") + Recibo.id + QStringLiteral(" ERROR ") + MensajeDe(e));
  }
}

void DeclararGanchosReciboCuenta() {
  // Without the preview the receipt goes straight to its printer, which serves.
  DeclararGancho(QStringLiteral("MostrarReciboReporte"), TNecesidadGancho::Opcional,
                 [] { return static_cast<bool>(Mostrar()); });
}
