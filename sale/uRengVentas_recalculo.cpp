// The recompute of a sale line (OnChangeData): quantity and price from the panel, the stock
// rule, the panel's colours and captions, and every amount of the line's row with the company's
// rounding; and the ticket-maximum check.
#include "sale/uRengVentas.h"

#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_textos.h"
#include "data/globales_log.h"
#include "data/reloj.h"
#include "platform/memtable.h"
#include "sale/ucolumnasrenglon.h"
#include "sale/urengventas_calculo.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

using namespace calculo_renglon;

namespace {

// The recompute's log lines (some forty each time): each is formatted into one buffer that every
// line reuses, amounts written straight into it, and all are stamped with the moment read once
// when the recompute starts. One per thread.
class TLogRecalculo {
public:
  void Iniciar() { m_momento = AhoraRapido(); }
  template <class... P>
  void operator()(const P&... Partes) {
    if (!m_momento.isValid()) Iniciar();
    m_linea.resize(0);  // keeps the buffer
    (Agregar(Partes), ...);
    EscribirLogEn(m_momento, m_linea);
  }

private:
  void Agregar(QStringView Texto) { m_linea.append(Texto); }
  // As Currency::ATexto(4) writes it.
  void Agregar(Currency Valor) {
    const int64_t bruto = Valor.Bruto();
    uint64_t a = bruto < 0 ? uint64_t(0) - uint64_t(bruto) : uint64_t(bruto);
    char16_t cifras[32];
    char16_t* p = cifras + 32;
    uint64_t fraccion = a % uint64_t(Currency::kEscala);
    for (int i = 0; i < 4; ++i, fraccion /= 10) *--p = char16_t(u'0' + fraccion % 10);
    *--p = u'.';
    a /= uint64_t(Currency::kEscala);
    do {
      *--p = char16_t(u'0' + a % 10);
      a /= 10;
    } while (a > 0);
    if (bruto < 0) *--p = u'-';
    m_linea.append(QStringView(p, cifras + 32));
  }

  QDateTime m_momento;
  QString m_linea;
};

TLogRecalculo& LogRecalculo() {
  thread_local TLogRecalculo log;
  return log;
}

Currency Truncar(Currency c) { return Currency::DesdeBruto(c.Bruto() / Currency::kEscala * Currency::kEscala); }

QString TF(bool valor) { return valor ? QStringLiteral("T") : QStringLiteral("F"); }

}  // namespace

void TRengVentas::Recalcular() { OnChangeData(); }

void TRengVentas::Refrescar() {
  OnChangeData();
  m_venta.SincronizarRenglonConPedido(*m_tabla);
}

void TRengVentas::OnChangeData() {
  if (m_actualizando) return;
  // Every recompute logs its inputs: a disputed line amount is rebuilt from the log.
  TLogRecalculo& L = LogRecalculo();
  L.Iniciar();
  L(u"========== OnChangeData() ==========");
  L(u"Producto: ", m_concepto);
  L(u"Tipo producto: ", m_tipoProducto);
  L(u"fPrecioUnit (precio unitario): ", m_price);
  L(u"fCantidad: ", m_quantity);
  L(u"fPorcDGR: ", m_porcDGR);

  const Currency cantidadInicial = m_quantity;
  bool cambioPrecio = false;

  // A service or department line is named as typed; a product line keeps the product's caption.
  m_concepto = EsServicioODepartamento() ? m_panel.TextoNombre : m_panel.CaptionProducto;

  // The quantity from the edit, then the stock rule: a quantity above the stock this line may
  // still take is clamped in this same pass, edit and row alike.
  if (m_panel.ValorCantidad != m_quantity) m_quantity = m_panel.ValorCantidad;
  // (A line whose product is not set yet, while it is being built, has no stock to compare.)
  if (NoPermitirVentasSinStock && !EsServicioODepartamento() && !idProducto.isEmpty()) {
    Currency disponible = m_venta.ObtenerStockDisponible(idProducto, idRengVentas);
    if (disponible < Currency()) disponible = Currency();
    if (m_quantity > disponible) {
      m_quantity = m_esFraccionado ? disponible : Truncar(disponible);
      m_panel.ValorCantidad = m_quantity;
    }
  }

  // A typed unit price counts only where the line lets its price be edited.
  if (EditarPrecioUnitario) {
    const Currency v = RD(LD(m_panel.ValorPrecio));
    if (v != m_price) {
      m_price = v;
      cambioPrecio = true;
    }
  }

  // A department's internal tax is a percentage of its price, so it follows the price.
  if (ImpuestoInternoPorc > Currency() && m_tipoProducto.trimmed().toUpper() == QLatin1String("U")) {
    L(u"Es tipo U con fPorcInterno > 0");
    L(u"fPorcInterno: ", ImpuestoInternoPorc);
    m_impuestoInterno = A4(LD(m_price) * LD(ImpuestoInternoPorc) / 100.0L);
    L(u"fValorImpInterno calculado: ", m_impuestoInterno);
  }

  // A whole-unit product sells whole units (truncated, not rounded); the edit shows them.
  if (!m_esFraccionado) {
    m_quantity = Truncar(m_quantity);
    m_panel.ValorCantidad = m_quantity;
  }
  const bool cambioCantidad = m_quantity != cantidadInicial;

  // The row. Written before the panel is refreshed, so that the strip shows the
  // amounts of this recompute and not those the row held before it.
  if (LocalizarFila()) EscribirFila();

  // The panel; a failure to paint it is logged and leaves the amounts already written.
  try {
    if (LocalizarFila()) RefrescarPanel();
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("TRengVentas.OnChangeData (") + m_concepto + QStringLiteral("): ") + MensajeDe(e));
  }

  // The handlers last, once row and panel agree: they read the line's new amounts.
  if (cambioPrecio) DispararCambioPrecio();
  if (cambioCantidad && OnChangeQuantity) OnChangeQuantity(*this);
}

void TRengVentas::RefrescarPanel() {
  const QString tipo = m_tipoProducto.trimmed().toUpper();
  int color = kColorTemaRenglon;
  if ((tipo == QLatin1String("P") || tipo == QLatin1String("I")) && !SinPermisoStock && m_quantity > m_stock)
    color = kColorRenglonRojo;
  if (Devolucion == TTipoDevolucion::tdDevolver) color = kColorRenglonRojo;
  else if (Devolucion == TTipoDevolucion::tdAgregar) color = kColorRenglonVerde;
  m_panel.Color = color;

  const bool promocion = !m_promotionPorc.EsCero() || !m_promotionValue.EsCero() || PromocionAplicaSobreElPrecio;
  m_panel.MarcaPromocion = promocion ? QStringLiteral("P") : QString();
  m_panel.MarcaPromocionVisible = promocion;
  RefrescarFranja();

  Currency total = RD(LD(m_quantity) * LD(m_price));
  if (Devolucion == TTipoDevolucion::tdDevolver) total = -total;
  m_panel.TextoTotal = FormatearCurrency(total);
  AvisarRefresco();
}

void TRengVentas::EscribirFila() {
  TLogRecalculo& L = LogRecalculo();
  TMemTable& t = *m_tabla;
  // The columns by their places: found once for the table, not by name on every recompute.
  const TColumnasRenglon& col = TColumnasRenglon::De(t);
  auto poner = [&](TColRenglon c, const QVariant& valor) {
    if (const int i = col[c]; i >= 0) t.EstablecerValor(i, valor);
  };
  const long double q = LD(m_quantity);
  const long double p = LD(m_price);
  const long double ii = LD(m_impuestoInterno);
  const long double iva = LD(m_porcIVA) / 100.0L;
  try {
    t.Edit();
    poner(TColRenglon::sPromocion, sPromocion);
    poner(TColRenglon::sMediosPago, sMediosPago);
    poner(TColRenglon::rCantidad, m_quantity.ADouble());
    poner(TColRenglon::rPrecioU, m_price.ADouble());

    // The net: the price itself with net prices, otherwise without its internal tax and VAT.
    Currency neto;
    if (bUsarPrecioNeto) {
      neto = RD(q * p);
      L(u"UsarPrecioNeto=true, rNeto = (cantidad * precio) + adicionales = (", m_quantity, u" * ", m_price, u") + 0 = ", neto);
    } else {
      L(u"UsarPrecioNeto=false, calculando con IVA");
      neto = RD(((p - ii) / (1.0L + iva)) * q);
    }
    L(u"rNeto final: ", neto);
    poner(TColRenglon::rNeto, neto.ADouble());

    // Subtotal and internal taxes of the whole line, for the rows that keep them apart.
    const Currency subtotal = RD(p * q);
    const Currency impInternos = RD(ii * q);
    const Currency netoInternos = RD(LD(subtotal) - LD(impInternos));
    L(u"rSubtotal: ", subtotal);
    L(u"rImpInternos: ", impInternos);
    L(u"rNetoInternos: ", netoInternos);

    // Perceptions: a not-categorised customer also pays the VAT perception, and then the gross
    // income one is taken on the subtotal.
    Currency iibb, percepcionIVA;
    if (gbGrabarPSP) {
      L(u"gbGrabarPSP está activo - IIBB y Percepciones en 0");
    } else {
      const long double dgr = LD(m_porcDGR) / 100.0L;
      L(u"Cálculo IIBB normal:");
      L(u"  Base: (rNeto + rImpInternos) = (", neto, u" + ", impInternos, u") = ", neto + impInternos);
      L(u"  Porcentaje DGR: ", m_porcDGR, u"%");
      iibb = RD((LD(neto) + LD(impInternos)) * dgr);
      L(u"  IIBB calculado: ", iibb);
      if (m_venta.CondicionIVACliente() == QLatin1String("No Categorizado")) {
        L(u"Cliente NO CATEGORIZADO:");
        percepcionIVA = RD(LD(netoInternos) * 10.5L / 100.0L);
        L(u"  rPercepcionIVA (10.5% sobre rNetoInternos): ", percepcionIVA);
        iibb = RD(LD(subtotal) * dgr);
        L(u"  IIBB recalculado sobre subtotal: ", iibb);
      }
    }
    const Currency retenciones = RD(LD(iibb) + LD(percepcionIVA));
    L(u"IIBB FINAL: ", iibb);
    L(u"rPercepcionIVA FINAL: ", percepcionIVA);
    L(u"rRetenciones (Percepción + IIBB): ", retenciones);
    poner(TColRenglon::rSubtotal, subtotal.ADouble());
    poner(TColRenglon::rImpInternos, impInternos.ADouble());
    poner(TColRenglon::rNetoInternos, netoInternos.ADouble());
    poner(TColRenglon::rPercepcionIVA, percepcionIVA.ADouble());
    poner(TColRenglon::rIIBB, iibb.ADouble());
    poner(TColRenglon::rRetenciones, retenciones.ADouble());

    // RG 5329/23: the VAT perception of 3 % of the net at 21 % VAT and 1.5 % at 10.5 %, only in
    // Argentina and on products marked for it.
    if (sPais.trimmed().toLower() == QLatin1String("argentina")) {
      const int rg = col[TColRenglon::TieneRG532923];
      if (rg >= 0 && !t.Valor(rg).isNull() && t.Fields(rg).AsInteger() > 0) {
        if (m_porcIVA == Currency(21))
          poner(TColRenglon::ValorRG532923, A4(LD(neto) * 3.0L / 100.0L).ADouble());
        else if (m_porcIVA == Currency::DesdeBruto(105000))
          poner(TColRenglon::ValorRG532923, A4(LD(neto) * 1.5L / 100.0L).ADouble());
      }
    }

    // Promotion and discount: a 100 % discount gives the whole line away, taxes included; otherwise
    // the discount is taken on what the promotion leaves.
    Currency promociones = RD(LD(neto) * LD(m_promotionPorc) / 100.0L);
    Currency descuentos, impuestos, total, valorIVA;
    L(u"DISCOUNT_CALC - Calculando descuento para ", m_concepto);
    L(u"  discount%: ", m_discount);
    L(u"  rNeto: ", neto);
    const bool descuentoTotal = m_discount == Currency(100);
    Currency ivaLinea;
    if (descuentoTotal) {
      promociones = Currency();
      ivaLinea = RD(LD(neto) * iva);
      impuestos = RD(q * ii + LD(ivaLinea) + LD(retenciones));
      valorIVA = ivaLinea;
      descuentos = neto + promociones + impuestos;
      total = Currency();
      L(u"  rPromociones: ", promociones);
      L(u"  rDescuentos calculado: ", descuentos);
    } else {
      promociones = RD(LD(promociones) + LD(m_promotionValue));
      L(u"  rPromociones: ", promociones);
      L(u"  Base para descuento (neto): ", neto - promociones);
      descuentos = RD((LD(neto) - LD(promociones)) * LD(m_discount) / 100.0L);
      L(u"  rDescuentos calculado: ", descuentos);
      ivaLinea = RD((LD(neto) - LD(promociones) - LD(descuentos)) * iva);
      // Written with net prices too: the VAT totals by rate and the documents read it.
      valorIVA = ivaLinea;
      impuestos = RD(q * ii + LD(ivaLinea) + LD(retenciones));
      total = RD(LD(neto) - LD(promociones) - LD(descuentos) + LD(impuestos));
    }
    L(u"Componentes de rImpuestos:");
    L(u"  IVA: ", ivaLinea);
    L(u"  Imp.Internos: ", A4(q * ii));
    L(u"  Retenciones: ", retenciones);
    L(u"  TOTAL rImpuestos: ", impuestos);

    // What the customer reads of the promotion and the discount: each computed on the line's
    // amount before any rounding and rounded once with its VAT (20 % of 13,500 is 2,700.00, not
    // the 2,231.40 of the row times 1.21, 2,699.99). A line carrying two promotions also keeps the
    // part of the second one, its percentage of the same net (the customer's beside an amount
    // promotion, or the earlier percentage the customer's was added to).
    const long double factorIVA = 1.0L + iva;
    const long double netoSinRedondeo = bUsarPrecioNeto ? q * p : ((p - ii) / (1.0L + iva)) * q;
    long double promocionSinRedondeo = 0, descuentoSinRedondeo = 0, segundaSinRedondeo = 0;
    m_descripcionSegunda.clear();
    if (!descuentoTotal) {
      promocionSinRedondeo = netoSinRedondeo * LD(m_promotionPorc) / 100.0L + LD(m_promotionValue);
      descuentoSinRedondeo = (netoSinRedondeo - promocionSinRedondeo) * LD(m_discount) / 100.0L;
      long double porc = 0;
      if (!m_promotionPorc.EsCero()) {
        if (!PromocionCliente.id.isEmpty() && PromocionCliente.rPorcentaje != 0 && !m_promotionValue.EsCero()) {
          porc = PromocionCliente.rPorcentaje;
          m_descripcionSegunda = !PromocionCliente.sDescripcion.isEmpty() ? PromocionCliente.sDescripcion
                                                                          : PromocionCliente.sLeyendaTicket;
        } else if (!PromocionAnteriorAlCliente.idCliente.isEmpty() &&
                   PromocionAnteriorAlCliente.idCliente == m_idPromocion) {
          porc = LD(PromocionAnteriorAlCliente.Porcentaje);
          m_descripcionSegunda = PromocionAnteriorAlCliente.Descripcion;
        }
        if (std::fabs(porc) >= std::fabs(LD(m_promotionPorc))) porc = 0;
      }
      if (porc == 0) m_descripcionSegunda.clear();
      segundaSinRedondeo = netoSinRedondeo * porc / 100.0L;
    }
    m_promocionesCalculadas = promociones;
    m_descuentosCalculados = descuentos;
    m_parteClienteCalculada = RD(LD(neto) * (netoSinRedondeo != 0 ? segundaSinRedondeo / netoSinRedondeo : 0));
    m_promocionBruta = RD(promocionSinRedondeo * factorIVA);
    m_descuentoBruto = RD(descuentoSinRedondeo * factorIVA);
    m_segundaBruta = RD(segundaSinRedondeo * factorIVA);

    if (!descuentoTotal) {
      // Prices with VAT: the customer reads the line as quantity x price less the promotion
      // and the discount with their VAT, each rounded (the strip shows them so); the rounding of
      // net and VAT apart may leave the total a few cents off that. Up to five cents a unit the
      // difference goes into the VAT, so that the lines add up to what the screen shows.
      if (!bUsarPrecioNeto) {
        const Currency objetivo = RD(q * p) - m_promocionBruta - m_descuentoBruto + retenciones;
        const Currency diferencia = objetivo - total;
        // Five cents a unit, and five cents at least: the roundings of net, promotion, discount
        // and VAT leave a cent or two whatever the quantity, and a line of 0.250 kg must add up
        // as a line of 3 units does.
        const Currency tolerancia =
            std::max(m_quantity.Abs().Multiplicar(Currency::DesdeBruto(500)), Currency::DesdeBruto(500));
        if (!diferencia.EsCero() && diferencia.Abs() <= tolerancia) {
          L(u"REDONDEO_FIX - Ajustando de ", total, u" a ", objetivo);
          valorIVA += diferencia;
          impuestos += diferencia;
          total = objetivo;
        }
      }
      // A line given back counts against the sale.
      if (Devolucion == TTipoDevolucion::tdDevolver) total = -total;
      poner(TColRenglon::rValorImpInterno, m_impuestoInterno.ADouble());
    }
    L(u"TOTAL_CALC - rTotal: ", total);
    poner(TColRenglon::rPromociones, promociones.ADouble());
    poner(TColRenglon::rDescuentos, descuentos.ADouble());
    poner(TColRenglon::rValorIVA, valorIVA.ADouble());
    poner(TColRenglon::rImpuestos, impuestos.ADouble());
    poner(TColRenglon::rTotal, total.ADouble());

    // The line's data for the documents and the promotions; the newer columns only from the
    // version of the parameters that has them.
    poner(TColRenglon::rStock, m_stock.ADouble());
    if (VersionParametros >= 22) {
      poner(TColRenglon::sLeyendaTicket, m_leyendaTicket);
      poner(TColRenglon::bPromocionConImpuestos, TF(PromocionConImpuestos));
      poner(TColRenglon::idPromocion, m_idPromocion);
    }
    poner(TColRenglon::sNombre, m_concepto);
    poner(TColRenglon::sIDRenglonPadre, idRenglonPadre);
    poner(TColRenglon::bEsAdicional, TF(bEsAdicional));
    poner(TColRenglon::sComentario, m_comentario);
    t.Post();
  } catch (const std::exception& e) {
    // The row keeps its previous values; the line keeps its own.
    if (t.State() != TEstadoDataSet::Navegando) t.Cancel();
    EscribirLogError(QStringLiteral("TRengVentas.OnChangeData (") + m_concepto + QStringLiteral("): ") + MensajeDe(e));
  }
  L(u"========== FIN OnChangeData() ==========");
}

bool TRengVentas::SuperaMontoMaximoTicket() {
  if (rMontoMaximoTicket == 0) return false;
  const double maximo = rMontoMaximoTicket;
  const bool supera = m_price.ADouble() > maximo || m_quantity.Multiplicar(m_price).ADouble() > maximo;
  if (!supera) return false;
  if (LocalizarFila())
    MensajeModal(QCoreApplication::applicationName(),
                 QStringLiteral("El precio supera el monto maximo del ticket. Revise el renglon ") +
                     LeerTexto(*m_tabla, QStringLiteral("sNombre")),
                 TTipoMensaje::Error, TJuegoBotones::Ok);
  return true;
}

void TRengVentas::DispararCambioPrecio() {
  if (!OnChangePrice) return;
  try {
    OnChangePrice(*this);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("OnChangePrice: ") + MensajeDe(e));
  } catch (...) {}
}
