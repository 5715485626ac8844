// The cash movements of a sale (GuardarMovimientoDeCajaMain): one MovCaja row per payment line
// or per paid medium, in the open cash box, and the commit of the document.
#include "checkout/ucobrarventa.h"

#include "checkout/ucobrarventa_comun.h"
#include "checkout/utarjetas.h"
#include "data/globales.h"
#include "data/globales_caja.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_log.h"
#include "data/globales_textos.h"
#include "data/importes.h"
#include "data/reloj.h"
#include "platform/excepcion.h"
#include "records/giftcards.h"
#include "records/movcaja.h"
#include "settings/variables_configuracion.h"

using namespace CobroComun;

namespace {

const QString kNoSePuedeMovCaja = QStringLiteral("No se puede Agregar MovCaja: ");

// Which plan id a row takes from its line.
enum class TCuotas { Siempre, SiNoVacia, Nunca };

Currency ADinero(double valor) { return Currency::DesdeDouble(valor, TRedondeo::MitadLejosDeCero); }

// The provider's payment details of one line, copied into the card columns.
void AsignarDetalles(TMovcaja& m, const TTarjetas& Linea, TCuotas Cuotas) {
  if (Cuotas == TCuotas::Siempre || (Cuotas == TCuotas::SiNoVacia && !Linea.idCuotas.isEmpty()))
    m.idcuotasxcondpago = Linea.idCuotas;
  const TResultMediosDePago& r = Linea.Resultado;
  m.icuotas = r.Cuotas;
  m.starjeta = r.Tarjeta;
  m.sestado = r.Estado;
  m.facreditacion = r.FechaAcreditacion;
  m.rmontoacreditado = ADinero(r.MontoAcreditado);
  m.rcomision = ADinero(r.Comision);
  m.rimpuestos = ADinero(r.Impuestos);
  m.slast4digits = r.UltimosDigitos;
  m.slote = r.Lote;
  m.scupon = r.Cupon;
  m.sterminal = r.Terminal;
}

// The last payment line of a medium; nullptr when there is none.
const TTarjetas* UltimaLinea(const QString& Tipo) {
  const TTarjetas* ultima = nullptr;
  for (const auto& l : Tarjetas)
    if (l->Tipo == Tipo) ultima = l.get();
  return ultima;
}

}  // namespace

void TCobrarVenta::AgregarMovCaja(TMovcaja& Fila, const QString& Guardia) {
  Fila.id = NuevoId(MovCaja);
  try {
    Agregar(Fila.GenerarSQL(false), TTipoFila::MovCaja, Guardia);
  } catch (const std::exception& e) {
    const QString mensaje = kNoSePuedeMovCaja + MensajeDe(e);
    EscribirLogError(QStringLiteral("Error al GuardarMovimientoDeCajaMain ") + Guardia + QStringLiteral(": ") +
                     mensaje);
    throw Excepcion(mensaje);
  }
}

void TCobrarVenta::GuardarMovimientoDeCajaMain(bool PrimerComprobante) {
  const TLogAlInstante alInstante;
  AgregarMovimientosDeCaja(PrimerComprobante);
  ConfirmarGuardado();
}

void TCobrarVenta::AgregarMovimientosDeCaja(bool PrimerComprobante) {
  ComprobarPendiente("GuardarMovimientoDeCajaMain");
  try {
    const QString montos = FormatearImporte(Total.Abs().ADouble()) + QStringLiteral(" Tarjeta=") +
                           FormatearImporte(TotalTarjeta.ADouble()) + QStringLiteral(" MP=") +
                           FormatearImporte((CashOut + TotalMercadoPago).ADouble()) + QStringLiteral(" Fiserv=") +
                           FormatearImporte(TotalFiserv.ADouble()) + QStringLiteral(" Unicobros=") +
                           FormatearImporte(TotalUnicobros.ADouble()) + QStringLiteral(" Payway=") +
                           FormatearImporte(TotalPayway.ADouble()) + QStringLiteral(" Clover=") +
                           FormatearImporte(TotalClover.ADouble()) + QStringLiteral(" Cheque=") +
                           FormatearImporte(TotalCheque.ADouble()) + QStringLiteral(" Transferencia=") +
                           FormatearImporte(TotalTransferencia.ADouble()) + QStringLiteral(" GiftCard=") +
                           FormatearImporte(ImporteGiftCard.ADouble()) + QStringLiteral(" Bind=") +
                           FormatearImporte(TotalQRBind.ADouble()) + QStringLiteral(" SuperPos=") +
                           FormatearImporte(TotalSuperPos.ADouble());
    if (!EsCondVentaContado(CondicionVenta)) {
      // A credit sale's debt is the sale's rTotSaldo: no cash movement.
      EscribirLog(QStringLiteral("Cobrando Venta idCondVenta<>CDO Total=") + montos);
    } else {
      EscribirLog(QStringLiteral("Cobrando Venta idCondVenta=CDO Total=") + montos);

      const QString idCaja = ObtenerIdCajaAbierta();
      QString idTipoMovCaja, sTipoMovCaja;
      ObtenerValorTablaDesdeFS(QStringLiteral("MIN(id)"), QStringLiteral("TiposMovCaja"), QStringLiteral("iTipo=1"),
                               idTipoMovCaja);
      ObtenerValorTablaDesdeFS(QStringLiteral("sTipoMovCaja"), QStringLiteral("TiposMovCaja"),
                               QStringLiteral("id=") + QuotedStr(idTipoMovCaja), sTipoMovCaja);
      if (sTipoMovCaja.isEmpty()) sTipoMovCaja = QStringLiteral("Venta Contado");
      const QString observacion = QStringLiteral("Venta a ") + Texto(Clientes, QStringLiteral("sRazonSocial"));
      const bool conRefPago = TieneColumna(MovCaja, QStringLiteral("sRefPago"));
      const QString operador = ObtenerUsuarioSinRealm(UsuarioLogin);

      // Sale documents store positive amounts, credit notes negative ones; the credit note of an
      // exchange stores 0 in every row but cash.
      auto importe = [&](Currency Monto, bool Siempre = false) {
        if (!PrimerComprobante && !Siempre) return Currency();
        // Every row's amount is money as the sale's: a card line's amount with a coefficient
        // carries four decimals until here.
        const Currency redondeado = RedondearImporte(Monto);
        return AplicaStock > 0 ? -redondeado : redondeado;
      };
      auto fila = [&](const QString& CondPago, Currency Importe) {
        TMovcaja m;
        m.idempresa = idEmpresa;
        m.idpv = idPV;
        m.idcaja = idCaja;
        const QString ahora = FechaAISOUTC(AhoraFH());
        m.fmovimiento = ahora;
        m.fcreacion = ahora;
        m.insertedon = ahora;
        m.rimporte = Importe;
        m.idtipomovcaja = idTipoMovCaja;
        m.stipomovcaja = sTipoMovCaja;
        m.bmovimientoauto = QStringLiteral("T");
        m.banulado = QStringLiteral("F");
        m.sobservacion = observacion;
        m.idventa = IdVenta;
        m.soperadorcreacion = operador;
        m.scodcliente = CodigoAfiliado;
        m.scondpago = CondPago;
        return m;
      };
      auto refComoTarjeta = [&](const TTarjetas& l) {
        return ReferenciaPago.trimmed().isEmpty() ? l.Referencia : ReferenciaPago;
      };
      auto refComoMedioPropio = [&](TMovcaja& m) {
        if (conRefPago) m.srefpago = ReferenciaPago;
      };

      // The walk over the payment lines.
      for (const auto& linea : Tarjetas) {
        const TTarjetas& l = *linea;
        const Currency monto = importe(ADinero(l.TotalConCoeficiente));
        if (l.Tipo == MedioPago::Tarjeta || l.Tipo == MedioPago::TarjetaCuentaCorriente) {
          TMovcaja m = fila(l.Codigo, monto);
          m.srefpago = refComoTarjeta(l);
          AsignarDetalles(m, l, TCuotas::Siempre);
          AgregarMovCaja(m, QStringLiteral("tarjeta"));
        } else if (l.Tipo == MedioPago::FiservDebito || l.Tipo == MedioPago::FiservCredito ||
                   l.Tipo == MedioPago::FiservQR) {
          TMovcaja m = fila(l.Codigo, monto);
          m.srefpago = refComoTarjeta(l);
          AgregarMovCaja(m, QStringLiteral("tarjeta"));
        } else if (l.Tipo == MedioPago::Cheque || l.Tipo == MedioPago::Transferencia) {
          TMovcaja m =
              fila(l.Tipo == MedioPago::Cheque ? QStringLiteral("CHEQUE") : QStringLiteral("TRANSFERENCIA"), monto);
          m.srefpago = l.Referencia;
          AgregarMovCaja(m, QStringLiteral("tarjeta"));
        } else if (l.Tipo == MedioPago::Clover) {
          TMovcaja m = fila(l.Codigo, monto);
          m.srefpago = refComoTarjeta(l);
          AsignarDetalles(m, l, TCuotas::Nunca);
          AgregarMovCaja(m, QStringLiteral("tarjeta"));
        } else {
          for (int n = 20; n <= 24; ++n) {
            if (l.Tipo != MedioPago::Pagar(n)) continue;
            TMovcaja m = fila(l.Nombre, monto);
            refComoMedioPropio(m);
            AsignarDetalles(m, l, TCuotas::SiNoVacia);
            AgregarMovCaja(m, l.Tipo);
          }
        }
      }

      // One row per provider medium, with the details of its own last line.
      struct TMedio {
        Currency Monto;
        const char* CondPago;
        const char* Guardia;
        QString Tipo;  // the medium whose last line gives the details; empty: none
        bool Cupon;    // the payment coupon prints after the commit
      };
      const TMedio medios[] = {
          {TotalQRBind, "QR BIND", "QRBind", {}, false},
          {TotalSuperPos, "PVS - SUPERPOS", "SuperPos", {}, false},
          {TotalUnicobros, "UNICOBROS", "Unicobros", MedioPago::Unicobros, true},
          {TotalPayway, "PAYWAY", "Payway", MedioPago::Payway, true},
          {TotalMercadoPago, "MERCADO PAGO", "Mercadopago", MedioPago::MercadoPago, true},
          {CashOut, "MERCADO PAGO CASH OUT", "Mercadopago", {}, true},
      };
      for (const TMedio& medio : medios) {
        if (!(medio.Monto > Currency())) continue;
        TMovcaja m = fila(QString::fromLatin1(medio.CondPago), importe(medio.Monto));
        refComoMedioPropio(m);
        if (!medio.Tipo.isEmpty())
          if (const TTarjetas* l = UltimaLinea(medio.Tipo)) AsignarDetalles(m, *l, TCuotas::SiNoVacia);
        AgregarMovCaja(m, QString::fromLatin1(medio.Guardia));
        if (medio.Cupon && ImprimirCuponPago) ++m_pendiente.Cupones;
      }

      // Cash: what the other media leave uncovered.
      for (const auto& l : Tarjetas)
        if (l->Tipo == MedioPago::Efectivo) CodigoAfiliado = l->Referencia;
      // A wallet payment never reaches the till, so it counts among the other media.
      const Currency yappy = ADinero(Tarjetas.TotalConCoeficienteDe(MedioPago::Yappy));
      const Currency otros = TotalUnicobros + TotalTarjeta + TotalPayway + TotalMercadoPago + CashOut +
                             ImporteGiftCard + TotalCheque + TotalTransferencia + TotalFiserv + TotalClover +
                             TotalQRBind + TotalSuperPos + TotalTarjetaCuentaCorriente + TotalPagar20 + TotalPagar21 +
                             TotalPagar22 + TotalPagar23 + TotalPagar24 + yappy;
      const Currency total = Total.Abs();
      if (total - otros >= Currency::DesdeBruto(500)) {
        Currency efectivo = TotalEfectivoEntregado - Vuelto;
        if (efectivo > total || otros.EsCero()) efectivo = total;
        TMovcaja m = fila(QStringLiteral("EFECTIVO"), importe(efectivo, true));
        m.srefpago = CodigoAfiliado;
        AgregarMovCaja(m, QStringLiteral("efectivo"));
      }

      if (ImporteGiftCard > Currency()) {
        const QString codigo = GiftCard ? GiftCard->scodigo.ValorO(QString()) : QString();
        TMovcaja m = fila(QStringLiteral("GIFTCARD (") + codigo + QLatin1Char(')'), importe(ImporteGiftCard));
        m.scodcliente = CodigoAfiliado;
        AgregarMovCaja(m, QStringLiteral("GiftCard"));
      }
    }
    if (EtiquetaEstado) EtiquetaEstado->SetCaption(QString());
  } catch (...) {
    m_pendiente = TComprobantePendiente();
    throw;
  }
}
