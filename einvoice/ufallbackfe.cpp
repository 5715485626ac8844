// The one fallback of an electronic document without a CAE: recovery of this sale's own
// document, the fortnight's CAEA, a pending document.
#include "einvoice/ufallbackfe.h"

#include "checkout/ucobrarventa.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/reloj.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>
#include <cmath>
#include <cstdlib>

namespace {

// Decides how a sale without a CAE gets documented, trying one source after another and stopping
// at the first that works. ResolverFallbackFE drives it: Recuperar looks for the sale's own
// document at the authority, CAEAVigente then offers the fortnight's code, and a pending document
// comes last. Recuperar writes into the same result the later steps fill, so the authority's last
// number it read stays available even when another step documents the sale. A number is taken from
// a local series only once its step is decided, so a question answered with No uses none.
void Etiqueta(IEtiquetaEstado* EtiquetaEstado, const QString& Texto) {
  if (!EtiquetaEstado) return;
  EtiquetaEstado->SetCaption(Texto);
  EtiquetaEstado->Repaint();
  QCoreApplication::processEvents();
}

// This sale's own document, when the authority numbered it and the answer never arrived: only
// when the number read before the request is known and exactly one document was authorised
// since. Every failure is quiet: the next fallback follows.
bool Recuperar(const TEntradaFallbackFE& E, IServiciosHiloAfip& S, TResultadoFallbackFE& R) {
  // Without the number read before the request, a document found now may be anyone's.
  const TFEConsultarUltimoAutorizadoResult& antes = E.UltimoAutorizado;
  if (!antes.Exito) return false;
  Etiqueta(E.EtiquetaEstado, QStringLiteral("Intentando recuperar CAE en ARCA"));
  try {
    if (!ServicioFEDisponible(S) || !S.IniciarSesionFE()) return false;
    S.UltimoComprobanteAutorizado(CUITEmpresaNumero(), E.PuntoVenta, E.TipoComprobante, R.UltimoAutorizadoActual);
    const TFEConsultarUltimoAutorizadoResult& ahora = R.UltimoAutorizadoActual;
    // With 120 read before the request, only 121 passes now: 120 means nothing was issued, and
    // with 122 the number alone no longer tells which document is this sale's.
    if (!ahora.Exito || ahora.CbteNro != antes.CbteNro + 1) return false;
    const int32_t pv = ahora.PtoVta > 0 ? ahora.PtoVta : E.PuntoVenta;
    TDocumentoAutorizadoFE d;
    if (!S.ConsultarComprobante(pv, E.TipoComprobante, ahora.CbteNro, d)) {
      EscribirLog(QStringLiteral("La Factura Electrónica ha fallado."));
      return false;
    }
    // The absolute difference tolerates clocks that disagree either way: 59 seconds ahead passes,
    // 60 does not. The validity test is needed because secsTo gives 0 for an invalid date, which
    // would pass as just processed.
    const bool reciente = d.Procesado.isValid() && std::llabs(d.Procesado.secsTo(Ahora())) < 60;
    const bool mismoTotal = std::fabs(float(d.Total) - float(E.Total)) <= 1.0f;
    if (!reciente || !mismoTotal) {
      EscribirLog(QStringLiteral("La Factura Electrónica ha fallado y se ha consumido la numeración por otra factura."));
      return false;
    }
    R.Recuperado = true;
    R.CAE = d.Resultado.CAE;
    R.CAEFchVto = d.Resultado.CAEFchVto;
    R.Numero = ahora.CbteNro;
    EscribirLog(QStringLiteral("FE CAE recuperado: ") + E.TipoComprobante + QLatin1Char(' ') + QString::number(pv) +
                QLatin1Char(' ') + QString::number(R.Numero) + QStringLiteral(" CAE ") + R.CAE);
    return true;
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("FE Recuperar CAE: ") + MensajeDe(e));
    return false;
  }
}

}  // namespace

// PuntoVentaCAEA is written even when the answer is false; CAEA and Vigencia are touched only on
// true.
bool CAEAVigente(const QDate& Dia, int& PuntoVentaCAEA, QString& CAEA, QString& Vigencia) {
  PuntoVentaCAEA = ObtenerPVCAEA();
  const bool primera = Dia.day() <= 15;
  const QString codigo = primera ? AFIPCAEA1Q : AFIPCAEA2Q;
  const QString periodo = primera ? AFIPCAEA1QFECHA : AFIPCAEA2QFECHA;
  // On 16 March 2024 the second code must carry the period "202403", so a code left over from
  // February is refused.
  if (PuntoVentaCAEA < 1 || codigo.trimmed().isEmpty() || periodo.trimmed() != Dia.toString(QStringLiteral("yyyyMM")))
    return false;
  CAEA = codigo;
  Vigencia = primera ? AFIPCAEA1QVIGENCIA : AFIPCAEA2QVIGENCIA;
  return true;
}

TResultadoFallbackFE ResolverFallbackFE(const TEntradaFallbackFE& Entrada) {
  TResultadoFallbackFE r;
  r.TipoComprobante = Entrada.TipoComprobante;
  EscribirLog(Entrada.Motivo);
  if (Entrada.SinContingencia) return r;
  if (Entrada.EsNotaCredito && Entrada.NotaCredito == TFallbackNotaCredito::Ninguno) return r;
  const std::shared_ptr<IServiciosHiloAfip> servicios = Entrada.Servicios ? Entrada.Servicios : ServiciosHiloAfip();

  try {
    if (!Entrada.ModoOffline && Recuperar(Entrada, *servicios, r)) {
      r.Resuelto = true;
      return r;
    }

    int pvCAEA = 0;
    QString caea, vigencia;
    if (CAEAVigente(Ahora().date(), pvCAEA, caea, vigencia)) {
      Etiqueta(Entrada.EtiquetaEstado, QString());
      r.Numero = SiguienteNumeroComprobanteCAEA(pvCAEA, Entrada.TipoComprobante);
      r.EsCAEA = true;
      r.CAE = caea;
      r.CAEFchVto = vigencia;
      r.Resuelto = true;
      return r;
    }

    Etiqueta(Entrada.EtiquetaEstado, QString());
    // The order of the conditions matters: with PSPSinPreguntar the message box is not opened at
    // all. A No returns with Resuelto still false and the type as given.
    if (!Entrada.PSPSinPreguntar &&
        MensajeModal(QCoreApplication::applicationName(),
                     Entrada.Motivo + QStringLiteral("\r\n") + QStringLiteral("¿Desea guardar la venta como PSP?"),
                     TTipoMensaje::Confirmacion, TJuegoBotones::SiNo) != TBoton::Si)
      return r;
    const QString tipo = Entrada.EsNotaCredito ? QStringLiteral("NCP") : QStringLiteral("PSP");
    r.Numero = SiguienteNumeroComprobante(Entrada.PuntoVenta, tipo);
    r.TipoComprobante = tipo;
    r.EsPSP = true;
    r.Resuelto = true;
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("FE Contingencia: ") + MensajeDe(e));
    // Starting again from an empty result guarantees that no flag, number or code set before the
    // failure survives; only the given type and the authority's query are carried over.
    TResultadoFallbackFE fallido;
    fallido.TipoComprobante = Entrada.TipoComprobante;
    fallido.UltimoAutorizadoActual = r.UltimoAutorizadoActual;
    r = fallido;
  }
  return r;
}
