#include "fiscal/upasosfiscales.h"

#include "checkout/ucobrarventa.h"
#include "checkout/uimpresioncobro.h"
#include "checkout/uimprimirthread.h"
#include "data/globales.h"
#include "data/globales_impresion.h"
#include "fiscal/LazCF.h"
#include "fiscal/ucomprobantefiscal.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"
#include "settings/uimpresoras.h"
#include "settings/variables_configuracion.h"

#include <cmath>

namespace {

const QString kNinguna = QStringLiteral("<Ninguna>");

bool EsDocumentoFiscal(const TCobrarVenta& M) {
  return M.TipoComprobante != QStringLiteral("PSP") && M.TipoComprobante != QStringLiteral("NCP");
}

bool ImprimeNormalOSerial() { return TipoImpresion == 1 || TipoImpresion == 2; }

// The drivers as the fiscal routines use them: only the serial component prints, so any other
// driver (none, or an interface a test installs) reads as not configurable.
TLazCFComponente* Principal() { return dynamic_cast<TLazCFComponente*>(DriverImpresoraFiscal()); }
TLazCFComponente* Alternativa() { return dynamic_cast<TLazCFComponente*>(DriverImpresoraFiscalAlternativa()); }

TLazCFComponente* PrincipalConfigurada() {
  TLazCFComponente* d = Principal();
  return d && ConfigurarImpresora(*d) ? d : nullptr;
}
TLazCFComponente* AlternativaConfigurada() {
  TLazCFComponente* d = Alternativa();
  return d && ConfigurarImpresoraAlternativa(*d) ? d : nullptr;
}

// The amounts the routines take, from the engine's per-medium totals.
struct TMontos {
  double Tarjeta, MercadoPago, Efectivo, Transferencia, Cheque, QRBind, SuperPos, CuentaCorriente;
};
TMontos Montos(const TCobrarVenta& M) {
  const Currency otros = M.TotalFiserv + M.TotalTarjeta + M.TotalUnicobros + M.TotalPayway + M.TotalPagar20 +
                         M.TotalPagar21 + M.TotalPagar22 + M.TotalPagar23 + M.TotalPagar24;
  return {otros.ADouble(),          M.TotalMercadoPago.ADouble(), M.TotalEfectivoEntregado.ADouble(),
          M.TotalTransferencia.ADouble(), M.TotalCheque.ADouble(), M.TotalQRBind.ADouble(),
          M.TotalSuperPos.ADouble(),      M.Total.ADouble()};
}

bool NotaCredito(const TCobrarVenta& M) { return M.TipoOperacion == 1 || M.TipoOperacion == 2; }

// --- The printed document kept for a retry ---

QString ClienteDeLaVenta(TCobrarVenta& M) {
  if (M.Clientes) {
    if (auto c = M.Clientes->FindField(QStringLiteral("id"))) return c->AsString();
  }
  return M.Venta ? M.Venta->idClienteVenta : QString();
}

qint64 Centavos(const Currency& Importe) { return std::llround(Importe.ADouble() * 100.0); }

// True when the sale's document was printed by an earlier charge whose save failed: the engine
// then takes that document's number and nothing is printed again.
bool UsarComprobanteYaImpreso(TCobrarVenta& M) {
  if (!M.Venta || !M.Venta->ComprobanteFiscalImpreso) return false;
  const TVentaEnCurso::TComprobanteFiscalImpreso& c = *M.Venta->ComprobanteFiscalImpreso;
  if (c.TipoComprobante != M.TipoComprobante || c.PuntoVenta != M.PuntoVenta || c.Cliente != ClienteDeLaVenta(M) ||
      Centavos(c.Total) != Centavos(M.Total))
    return false;
  M.NumeroComprobante = c.Numero;
  EscribirLog(QStringLiteral("Comprobante fiscal ya impreso para esta venta: ") + c.TipoComprobante +
              QStringLiteral(" ") + QString::number(c.Numero) + QStringLiteral("; no se imprime de nuevo"));
  return true;
}

// Runs one print of the sale's document unless an earlier charge already printed it, and keeps
// the printed document for a retry. A different document kept before (the sale changed since)
// has no sale any more: it is logged as such and replaced.
template <class F>
void ImprimirUnaVez(TCobrarVenta& M, F&& Imprimir) {
  if (UsarComprobanteYaImpreso(M)) return;
  Imprimir();
  if (!M.Venta) return;
  M.Venta->DescartarComprobanteFiscalImpreso();
  M.Venta->ComprobanteFiscalImpreso =
      TVentaEnCurso::TComprobanteFiscalImpreso{M.TipoComprobante, M.PuntoVenta, ClienteDeLaVenta(M), M.Total,
                                               M.NumeroComprobante};
}

// The open-document flag the routines set: the host's, or a local one without a sale.
struct TImpreso {
  explicit TImpreso(TCobrarVenta& M) : m_ref(M.Venta ? M.Venta->ComprobanteFiscalAbierto : m_local) {}
  bool& Ref() { return m_ref; }

private:
  bool m_local = false;
  bool& m_ref;
};

void Tique(TCobrarVenta& M, TLazCFComponente& Impresora) {
  const TMontos m = Montos(M);
  ImprimirTiqueFiscalLazCF(*M.Renglones, M.TipoComprobante, M.EsCredito, m.Tarjeta, m.MercadoPago, m.Efectivo,
                           m.QRBind, m.SuperPos, m.CuentaCorriente, M.NumeroComprobante, Impresora, M.MostrarEstado);
}

void ComprobarRenglones(const TCobrarVenta& M) {
  if (!M.Renglones) throw Excepcion(QStringLiteral("No se puede imprimir comprobante: la venta no tiene renglones"));
}
void ComprobarTablasCliente(const TCobrarVenta& M) {
  ComprobarRenglones(M);
  if (!M.Clientes || !M.Vendedores || !M.Empresas)
    throw Excepcion(QStringLiteral("No se puede imprimir comprobante: faltan los datos del cliente o de la empresa"));
}

// A non-fiscal document of a fiscal-printer point of sale: a ticket on the alternative printer,
// or the sale document on the receipt printer.
void ImprimirNoFiscal(TCobrarVenta& M, bool ReceptoraPermitida) {
  if (TLazCFComponente* alternativa = AlternativaConfigurada()) {
    if (ImpresionEnCurso) throw Excepcion(kYaSeEstaImprimiendo);
    ComprobarRenglones(M);
    // A receipt printer has no counter of its own: the ticket carries the number the sale is
    // stored under, as on the main printer.
    ImprimirUnaVez(M, [&] {
      alternativa->SetDocumentoNoFiscal(M.NumeroComprobante);
      Tique(M, *alternativa);
    });
    return;
  }
  if (ReceptoraPermitida) M.ImprimirComprobantePOS();
}

}  // namespace

bool EsProtocoloHTTP(const QString& Protocolo) {
  return Protocolo == QStringLiteral("HASAR 2DA GEN HTTP") || Protocolo == QStringLiteral("EPSON 2DA GEN HTTP");
}

QString TextoComprobanteAsociado(const QString& TipoComprobanteAsociado, int PuntoVenta, int Numero) {
  static const struct {
    const char* Tipo;
    const char* Codigo;
  } codigos[] = {{"FCA", "081"}, {"FCB", "082"}, {"FCC", "083"}, {"NCA", "112"}, {"NCB", "113"}, {"NCC", "114"}};
  QString codigo = QStringLiteral("081");
  for (const auto& c : codigos)
    if (TipoComprobanteAsociado == QLatin1String(c.Tipo)) codigo = QLatin1String(c.Codigo);
  return codigo + QLatin1Char('-') + QStringLiteral("%1").arg(PuntoVenta, 5, 10, QLatin1Char('0')) +
         QLatin1Char('-') + QStringLiteral("%1").arg(Numero, 8, 10, QLatin1Char('0'));
}

void VerificarImpresoraFiscal(TCobrarVenta& M) {
  if (iTipo != 2 || !EsDocumentoFiscal(M) || EsProtocoloHTTP(ProtocoloImpresora) || !ImprimeNormalOSerial()) return;
  if (!PrincipalConfigurada()) throw Excepcion(kNoSePuedeConfigurarImpresoraFiscal);
}

void VerificarImpresionManual(TCobrarVenta& M) {
  if (iTipo == 2 && EsDocumentoFiscal(M) && TipoImpresion == 0) throw Excepcion(kImpresionManualFiscal);
}

void ImprimirFiscalSerial(TCobrarVenta& M) {
  const bool serial = !EsProtocoloHTTP(ProtocoloImpresora);
  TLazCFComponente* principal = serial ? PrincipalConfigurada() : nullptr;
  if (iTipo == 2 && TipoImpresion > 0 && serial && !principal) throw Excepcion(kNoSePuedeConfigurarImpresora);
  if (!ImprimeNormalOSerial() || !serial || !principal) return;

  if (iTipo == 1) {
    if (ImpresionEnCurso) throw Excepcion(kYaSeEstaImprimiendoOSinImpresora);
    if (ProtocoloImpresora == kNinguna) return;
    ComprobarRenglones(M);
    ImprimirUnaVez(M, [&] {
      principal->SetDocumentoNoFiscal(M.NumeroComprobante);
      Tique(M, *principal);
    });
    return;
  }
  if (iTipo != 2) return;
  if (!EsDocumentoFiscal(M)) {
    ImprimirNoFiscal(M, TipoImpresion == 1 && UsarImpresoraPOS);
    return;
  }
  if (ImpresionEnCurso) throw Excepcion(kYaSeEstaImprimiendoOSinImpresora);
  if (ProtocoloImpresora == kNinguna) return;
  ComprobarTablasCliente(M);
  ImprimirUnaVez(M, [&] {
    const TMontos m = Montos(M);
    TImpreso impreso(M);
    ImprimirComprobanteFiscalLazCF(*M.Renglones, *M.Clientes, *M.Vendedores, *M.Empresas, M.TipoComprobante,
                                   NotaCredito(M), M.EsCredito, m.Tarjeta, m.MercadoPago, m.Efectivo, m.Transferencia,
                                   m.Cheque, m.QRBind, m.SuperPos, M.NumeroComprobante, impreso.Ref(),
                                   m.CuentaCorriente);
  });
}

void ImprimirFiscalHTTP(TCobrarVenta& M) {
  if (!ImprimeNormalOSerial() || !EsProtocoloHTTP(ProtocoloImpresora) || iTipo != 2) return;
  if (!EsDocumentoFiscal(M)) {
    ImprimirNoFiscal(M, UsarImpresoraPOS);
    return;
  }
  if (ImpresionEnCurso) throw Excepcion(kYaSeEstaImprimiendo);
  if (ProtocoloImpresora == QStringLiteral("EPSON 2DA GEN HTTP")) {
    ComprobarTablasCliente(M);
    ImprimirUnaVez(M, [&] {
      const QString asociado =
          M.TipoOperacion == 1 ? TextoComprobanteAsociado(M.TipoComprobanteAsociado, M.PuntoVentaAsociado,
                                                          M.NumeroAsociado)
                               : QString();
      const TMontos m = Montos(M);
      TImpreso impreso(M);
      ImprimirComprobanteFiscalEpson2G(*M.Renglones, *M.Clientes, *M.Vendedores, *M.Empresas, M.TipoComprobante,
                                       NotaCredito(M), M.EsCredito, m.Tarjeta, m.MercadoPago, m.Efectivo,
                                       m.Transferencia, m.Cheque, m.QRBind, m.SuperPos, asociado,
                                       M.NumeroComprobante, impreso.Ref(), m.CuentaCorriente);
    });
    return;
  }
  // The Hasar printer answers slowly: the print thread runs the document while this thread waits.
  ImprimirUnaVez(M, [&] {
    struct TCopiarAbierto {
      TCobrarVenta& M;
      ~TCopiarAbierto() {
        auto* hilo = dynamic_cast<TImprimirThread*>(M.HiloImpresion.get());
        if (hilo && M.Venta && hilo->Trabajo.ComprobanteFiscalAbierto) M.Venta->ComprobanteFiscalAbierto = true;
      }
    } copiar{M};
    M.ImprimirEnSegundoPlano(3);
  });
}
