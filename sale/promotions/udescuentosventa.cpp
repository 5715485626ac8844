// The global discount command, the payment plan's coefficient over the line prices, and the check
// of every line's discount against the product's, the customer's, the operator's and the point of
// sale's caps.
#include "sale/uventaencurso.h"

#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "data/globales_textos.h"
#include "data/importes.h"
#include "platform/memtable.h"
#include "sale/uposiciontabla.h"
#include "settings/udatosempresa.h"

#include <functional>

namespace {

// Runs the action on the line of every row, from the first. An action may move the table (a
// refresh runs the order hooks), so the walk finds its row again by idRenglon and goes on from
// there; when the row is gone the walk stops. The action returns false to stop.
void RecorrerRenglones(TVentaEnCurso& venta, const std::function<bool(TRengVentas&)>& accion) {
  TMemTable& t = venta.tblRenglones;
  if (!t.Active()) return;
  t.First();
  while (!t.Eof()) {
    if (TRengVentas* r = venta.RenglonDeFila(t)) {
      const QVariant id = t.FieldByName(QStringLiteral("idRenglon")).AsVariant();
      if (!accion(*r)) return;
      if (!t.Locate(QStringLiteral("idRenglon"), id)) return;
    }
    t.Next();
  }
}

long double LD(Currency c) { return static_cast<long double>(c.ADouble()); }

}  // namespace

// --- The global discount ----------------------------------------------------------------------------

void TVentaEnCurso::actMainDescuentosExecute() {
  try {
    // A sale without lines or customer has nothing to discount.
    if (!tblRenglones.Active() || tblRenglones.IsEmpty() || !Clientes.Active() || Clientes.IsEmpty()) return;
    // The amount the discount shows against is net only when customer and company are both
    // registered, as the totals show it; the station's cap bounds what may be typed.
    TSolicitudNumero s;
    s.Titulo = QStringLiteral("Descuento Global");
    s.Valor = static_cast<double>(RedondearDecimales(4, LD(PorcentajeDescuentoGlobal)));
    s.LimiteSuperior = rTopeDescuento;
    s.TextoEdit = CurrencyATexto(2, PorcentajeDescuentoGlobal);
    s.BotonDescuento = true;
    s.Cantidad = 1;
    s.ImporteBase =
        EsResponsableInscripto(CondicionIVACliente()) && EsResponsableInscripto(sCondicionIVA) ? TotalNeto : TotalVenta;
    // Over 100 % the sale would pay the customer; a discount accepted reaches every line and the
    // promotions are worked out again on top of it.
    const TRespuestaNumero respuesta = Vista().PedirNumeroDescuento(s);
    if (!respuesta.Aceptado) return;
    if (static_cast<float>(respuesta.Valor) > 100.0f) {
      MensajeModal(QStringLiteral("Error"), QStringLiteral("El descuento no puede ser mayor a 100."),
                   TTipoMensaje::Error, TJuegoBotones::Ok);
      return;
    }
    PorcentajeDescuentoGlobal = ACuatroDecimales(respuesta.Valor);
    AplicarDescuentoGlobal(respuesta.Valor);
    AplicarPromociones();
  } catch (const std::exception& e) {
    MensajeModal(QStringLiteral("Error"), QStringLiteral("No se puede ingresar descuento. Error: \n") + MensajeDe(e),
                 TTipoMensaje::Error, TJuegoBotones::Ok);
  }
}

void TVentaEnCurso::AplicarDescuentoGlobal(double Porcentaje) {
  const Currency descuento = ACuatroDecimales(Porcentaje);
  RecorrerRenglones(*this, [&](TRengVentas& r) {
    r.SetDiscount(descuento);
    r.Refrescar();
    return true;
  });
}

// --- The payment plan's coefficient -------------------------------------------------------------

void TVentaEnCurso::AplicarCoeficiente(double Coeficiente) {
  const long double c = Coeficiente;
  RecorrerRenglones(*this, [&](TRengVentas& r) {
    r.SetPrecioSinCoeficiente(r.Price());
    // The price a promotion or the coefficient writes: the unpromoted price stays the list price.
    // A unit price is money too: rounded as every amount, so the line's total is quantity x a
    // price the ticket can print.
    r.AsignarPrecioAjustado(RedondearImporte(c * LD(r.Price())));
    // The stored amount is scaled as it is: the amount setter would take it for a VAT-inclusive
    // amount (and divide it again) and keep the better of it and the current one, so a raise
    // would be lost.
    if (r.m_promotionValue > Currency()) {
      r.m_promotionValue = ACuatroDecimales(c * LD(r.m_promotionValue));
      r.OnChangeData();
    }
    return true;
  });
}

void TVentaEnCurso::ResetearCoeficiente() {
  RecorrerRenglones(*this, [&](TRengVentas& r) {
    // A line the coefficient never reached (added after it, or a second reset) keeps its price:
    // its price before the coefficient is not known, and 0 is not it.
    if (r.PrecioSinCoeficiente().EsCero()) return true;
    r.AsignarPrecioAjustado(r.PrecioSinCoeficiente());
    r.SetPrecioSinCoeficiente(Currency());
    return true;
  });
}

// --- The caps -------------------------------------------------------------------------------------

long double TVentaEnCurso::LimiteDescuentoOperador() {
  long double resultado = 100;
  try {
    if (Operadores.Active() && !Operadores.IsEmpty()) {
      TPosicionGuardada posicion(Operadores);
      if (Operadores.Locate(QStringLiteral("sOperador"), ObtenerUsuarioSinRealm(UsuarioLogin))) {
        TCampo tope = Operadores.FieldByName(QStringLiteral("rTopeDescuento"));
        if (!tope.IsNull()) resultado = tope.AsFloat();
      }
    }
  } catch (const std::exception&) {
    EscribirLog(QStringLiteral("No se puede obtener el limite de descuentos del operador."));
  }
  return resultado;
}

bool TVentaEnCurso::RevisarLimitesDescuento() {
  bool resultado = true;
  if (!tblRenglones.Active()) return resultado;
  TPosicionGuardada posicion(tblRenglones);
  RecorrerRenglones(*this, [&](TRengVentas& r) {
    const long double d = LD(r.Discount());
    if (d == 0) return true;
    // A missing row or a null cap reads as -99999999, under any discount.
    const QString idCliente =
        Clientes.Active() && !Clientes.IsEmpty() ? Clientes.FieldByName(QStringLiteral("id")).AsString() : QString();
    const long double topeProducto =
        ObtenerValorTablaRealDesdeFS(QStringLiteral("rTopeDescuento"), QStringLiteral("Productos"),
                                     QStringLiteral("id = ") + QuotedStr(r.idProducto));
    const long double topeCliente = ObtenerValorTablaRealDesdeFS(
        QStringLiteral("rTopeDescuento"), QStringLiteral("Clientes"), QStringLiteral("id = ") + QuotedStr(idCliente));
    const long double topeOperador = LimiteDescuentoOperador();
    const long double topePuntoDeVenta = rTopeDescuento;
    // Any cap below the line's discount (product, customer, operator or station) refuses the sale.
    if (d > topeProducto || d > topeCliente || d > topeOperador || d > topePuntoDeVenta) {
      resultado = false;
      return false;
    }
    return true;
  });
  return resultado;
}
