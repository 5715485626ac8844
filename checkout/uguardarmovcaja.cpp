// The cash movements of a sale (GuardarMovimientoDeCajaMain): one MovCaja row per payment line
// or per paid medium, in the open cash box, and the commit of the document.
#include "checkout/ucobrarventa.h"

#include "checkout/ucobrarventa_comun.h"
#include "checkout/umediospago.h"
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

Currency ADinero(double valor) { return Currency::DesdeDouble(valor, TRedondeo::MitadLejosDeCero); }

// The provider's payment details of one line, copied into the card columns as the kind says.
void AsignarDetalles(TMovcaja& m, const TTarjetas& Linea, TDetallesFila Detalles) {
  if (Detalles == TDetallesFila::Ninguno) return;
  if (Detalles == TDetallesFila::ConPlan || (Detalles == TDetallesFila::ConPlanSiHay && !Linea.idCuotas.isEmpty()))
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
      auto referencia = [&](TMovcaja& m, const TTarjetas& l, TReferenciaFila Regla) {
        switch (Regla) {
          case TReferenciaFila::ComoTarjeta:
            m.srefpago = ReferenciaPago.trimmed().isEmpty() ? l.Referencia : ReferenciaPago;
            break;
          case TReferenciaFila::DeLaLinea: m.srefpago = l.Referencia; break;
          case TReferenciaFila::DelPago:
            if (conRefPago) m.srefpago = ReferenciaPago;
            break;
        }
      };

      // The rows of the kinds written line by line, in the order of the lines.
      for (const auto& linea : Tarjetas) {
        const TTarjetas& l = *linea;
        const TClaseLineaPago* clase = ClaseLineaPago(l.Tipo);
        if (!clase || clase->Fila != TFilaCaja::PorLinea) continue;
        const QString condPago = clase->CondPago == TCondPagoFila::Codigo   ? l.Codigo
                                 : clase->CondPago == TCondPagoFila::Nombre ? l.Nombre
                                                                            : QString::fromLatin1(clase->CondPagoFija);
        TMovcaja m = fila(condPago, importe(ADinero(l.TotalConCoeficiente)));
        referencia(m, l, clase->Referencia);
        AsignarDetalles(m, l, clase->Detalles);
        AgregarMovCaja(m, clase->Guardia ? QString::fromLatin1(clase->Guardia) : l.Tipo);
      }

      // One row per kind written by its total, with the details of its own last line.
      auto filaPorTotal = [&](Currency Monto, const QString& CondPago, const QString& Guardia, bool Cupon,
                              const TTarjetas* Detalles, TDetallesFila Regla) {
        if (!(Monto > Currency())) return;
        TMovcaja m = fila(CondPago, importe(Monto));
        if (conRefPago) m.srefpago = ReferenciaPago;
        if (Detalles) AsignarDetalles(m, *Detalles, Regla);
        AgregarMovCaja(m, Guardia);
        if (Cupon && ImprimirCuponPago) ++m_pendiente.Cupones;
      };
      for (const TClaseLineaPago& clase : ClasesLineaPago()) {
        if (clase.Fila != TFilaCaja::PorTotal) continue;
        const TTarjetas* ultima =
            clase.Detalles == TDetallesFila::Ninguno ? nullptr : UltimaLinea(QLatin1String(clase.Tipo));
        filaPorTotal(TotalDe(clase.Total), QString::fromLatin1(clase.CondPagoFija), QString::fromLatin1(clase.Guardia),
                     clase.Cupon, ultima, clase.Detalles);
      }
      // Yappy: a wallet payment, so it pays its part without reaching the drawer (CubrePorLineas),
      // yet the closing's report by medium and the box's movements must see it: one row for its
      // total, with the reference (the paid code's transaction) and details of its last line.
      if (const TTarjetas* yappy = UltimaLinea(MedioPago::Yappy)) {
        const Currency montoYappy = ADinero(Tarjetas.TotalConCoeficienteDe(MedioPago::Yappy));
        if (montoYappy > Currency()) {
          TMovcaja m = fila(QStringLiteral("YAPPY"), importe(montoYappy));
          if (conRefPago) m.srefpago = yappy->Referencia;
          AsignarDetalles(m, *yappy, TDetallesFila::ConPlanSiHay);
          AgregarMovCaja(m, QStringLiteral("Yappy"));
        }
      }
      // The cash withdrawn with a Mercado Pago payment: a row of its own, with no details. It is
      // the same payment as the "MERCADO PAGO" row, whose coupon is already counted.
      filaPorTotal(CashOut, QStringLiteral("MERCADO PAGO CASH OUT"), QStringLiteral("Mercadopago"), false, nullptr,
                   TDetallesFila::Ninguno);

      // Cash: what the other media leave uncovered.
      for (const auto& l : Tarjetas)
        if (l->Tipo == MedioPago::Efectivo) CodigoAfiliado = l->Referencia;
      Currency otros = CashOut + ImporteGiftCard;
      for (const Currency& t : TotalesPorMedio) otros += t;
      for (const TClaseLineaPago& clase : ClasesLineaPago())
        if (clase.CubrePorLineas) otros += ADinero(Tarjetas.TotalConCoeficienteDe(QLatin1String(clase.Tipo)));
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
