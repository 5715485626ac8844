// The charge, built once: the checks, the payment, the document (or an exchange's two documents),
// the closing and the final clean-up, each step's name logged just before it runs. The failure
// paths are in uejecutarcobro_fallos.cpp.
#include "checkout/ubonificacionesmediopago.h"
#include "checkout/uanfitrioncobro.h"
#include "checkout/ucobrarventa.h"
#include "checkout/uejecutarcobro_interno.h"
#include "checkout/utarjetas.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_clienteventa.h"
#include "data/importes.h"
#include "data/reloj.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "records/giftcards.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

namespace {

using Cobro::Paso;
using Cobro::TContexto;

constexpr int kPausaAntesDeNotaDeCreditoMs = 2000;

QString Texto(const std::exception& e) { return MensajeDe(e); }

// The bonus legends and amounts of an earlier sale would print on this one's document: every
// charge starts them empty, whatever its kind.
void LimpiarBonificaciones() {
  DescripcionBonificacionEfectivo.clear();
  DescripcionBonificacionDebito.clear();
  ImporteBonificacionEfectivo = Currency();
  ImporteBonificacionDebito = Currency();
}

// A line of total 0 with promotions 0 and a name cannot be documented. True when the charge may
// go on.
bool RevisarSubtotalesCero(TMemTable& Renglones) {
  for (Renglones.First(); !Renglones.Eof(); Renglones.Next()) {
    const QString nombre = Renglones.FieldByName(QStringLiteral("snombre")).AsString().trimmed();
    if (Renglones.FieldByName(QStringLiteral("rtotal")).AsFloat() == 0 &&
        Renglones.FieldByName(QStringLiteral("rpromociones")).AsFloat() == 0 && !nombre.isEmpty()) {
      MensajeModal(QStringLiteral("Error"),
                   QStringLiteral("El subtotal de un producto no puede ser cero. Producto o rubro: ") +
                       Renglones.FieldByName(QStringLiteral("snombre")).AsString(),
                   TTipoMensaje::Error);
      return false;
    }
  }
  return true;
}

// Before the payment: the host's tables and values, then what the sale in progress holds.
void CargarMotor(TContexto& C) {
  TCobrarVenta& m = C.Motor;
  TVentaEnCurso& v = *m.Venta;
  m.TipoOperacion = ::TipoOperacion;
  C.Anfitrion.CargarCobro(m);
  if (!m.Renglones) m.Renglones = &v.tblRenglones;
  if (!m.Clientes) m.Clientes = &v.Clientes;
  if (!m.Productos) m.Productos = &v.Productos;
  if (!m.ProductosExtendidos) m.ProductosExtendidos = &v.ProductosExtendido;
  if (!m.Vendedores) m.Vendedores = &v.Vendedores;
  C.RenglonesVenta = m.Renglones;
  m.EtiquetaEstado = m.VentaDePrueba ? nullptr : C.Anfitrion.EtiquetaEstado();
  m.MostrarEstado = !m.VentaDePrueba && C.Anfitrion.MostrarEstado();
  m.EsCAEA = false;
  m.Total = v.TotalVenta.Abs();
  m.TotalNeto = v.TotalNeto;
  m.TotalImpuestos = v.TotalImpuestos;
  m.TotalDescuentos = v.TotalDescuentos;
  m.TotalPromociones = v.TotalPromociones;
  m.TotalPercepcionIVA = v.TotalPercepcionRG532923;
  // A return gives back the prices its sale charged, which already carry that sale's payment
  // bonus: granting the bonus again would give back less than was paid, and on the return's
  // negative total the payment window's coefficient would read as a surcharge line.
  const bool devolucion = m.TipoOperacion == 1;
  m.PorcentajeBonificacionEfectivo = devolucion ? Currency() : v.PorcentajePromocionEfectivo;
  m.PorcentajeBonificacionDebito = devolucion ? Currency() : v.PorcentajePromocionDebito;
  m.GiftCard = v.GiftCardAplicada.get();
  if (m.VentaDePrueba) {
    m.Total = Currency(1);
    Tarjetas.Clear();
    auto linea = std::make_unique<TTarjetas>();
    linea->Nombre = QStringLiteral("Efectivo");
    linea->Codigo = QStringLiteral("EFE");
    linea->Tipo = MedioPago::Efectivo;
    linea->Coeficiente = 1;
    linea->Total = linea->TotalBilletes = linea->TotalConCoeficiente = 1.0;
    Tarjetas.Add(std::move(linea));
  }
}

// No line may exceed ten times the sale total (a typing slip in a quantity or
// a price). Raises.
void RevisarDiezVeces(TCobrarVenta& m) {
  TVentaEnCurso& v = *m.Venta;
  if (m.TipoOperacion == 1 || v.TotalVenta <= Currency()) return;
  TMemTable& r = *m.Renglones;
  const double limite = v.TotalVenta.ADouble() * 10;
  for (r.First(); !r.Eof(); r.Next()) {
    const double total = r.FieldByName(QStringLiteral("rTotal")).AsFloat();
    if (total > limite)
      throw Excepcion(QStringLiteral("El subtotal del renglón es muy alto (mas de 10 veces el total): ") +
                      QString::number(total, 'f', 2) + QStringLiteral(" comparado con el total: ") +
                      QString::number(v.TotalVenta.ADouble(), 'f', 2));
  }
}

// After a bonus spread over the lines the document is its lines: the engine takes the sale's
// totals again (its net, taxes and promotions were those before the bonus). Each line's new price
// and total are rounded on their own, so their sum may miss the total the payment window charged
// by a few cents; that remainder becomes a rounded adjustment line of its own where the sales
// table keeps interest, and the sale's total is the sum of the lines plus that adjustment, so the
// header, its items and its cash row are one figure.
void TomarTotalesDeLasLineas(TCobrarVenta& m, TVentaEnCurso& v) {
  m.TotalNeto = v.TotalNeto;
  m.TotalImpuestos = v.TotalImpuestos;
  m.TotalDescuentos = v.TotalDescuentos;
  m.TotalPromociones = v.TotalPromociones;
  m.TotalPercepcionIVA = v.TotalPercepcionRG532923;
  const Currency lineas = v.TotalVenta.Abs();
  const Currency resto = RedondearImporte(m.Total - m.CashOut - lineas);
  if (resto.EsCero()) return;
  if (m.Ventas && m.Ventas->IndiceCampo(QStringLiteral("rintereses")) >= 0 && m.Intereses.EsCero()) {
    EscribirLog(QStringLiteral("Ajuste por redondeo de la bonificación: ") + resto.ATexto(4));
    m.Intereses = resto;
    m.AgregarRenglonIntereses();
  }
  m.Total = m.CashOut + lineas;
}

// After an accepted payment (or a test sale): the payment results taken over.
void TomarResultadosDelPago(TContexto& C) {
  TCobrarVenta& m = C.Motor;
  TVentaEnCurso& v = *m.Venta;
  m.CargarTotalesPorMedioDePago(m.VentaDePrueba);
  C.Anfitrion.TomarImportesDePago(m);
  m.CopiarTextoPagoFormCobrar();
  if (m.TotalTarjeta > Currency() && m.HayTarjetaSeleccionada()) m.AsignarCondicionDePago();
  m.AsignarCoeficienteDePagos();
  if (m.AplicaAjusteMedioDePago1()) {
    m.AsignarCoeficienteFormCobrar();
    DescripcionBonificacionEfectivo = m.ObtenerDescripcionPago();
  }
  if (m.AplicaAjusteMedioDePago2()) {
    m.AsignarCoeficienteFormCobrar();
    DescripcionBonificacionDebito = m.ObtenerDescripcionPago();
  }
  bool repartido = false;
  if (m.HayRecargoPorCoeficiente()) {
    const double coeficiente = m.Coeficiente.ADouble();
    if (!m.Ventas || m.Ventas->IndiceCampo(QStringLiteral("rintereses")) < 0) {
      Paso(QStringLiteral("AplicarCoeficiente"));
      v.AplicarCoeficiente(coeficiente);
      repartido = true;
    } else {
      const double total = v.TotalVenta.ADouble();
      const double d = total * coeficiente - total;
      if (d > 0.50) {
        Paso(QStringLiteral("AgregarRenglonIntereses"));
        m.Intereses = RedondearImporte(static_cast<long double>(d));
        m.AgregarRenglonIntereses();
      } else if (d < 0) {
        v.AplicarCoeficiente(coeficiente);
        repartido = true;
      }
    }
  }
  const bool recalcular = m.HayQueRecalcularTotales();
  if (recalcular) {
    Paso(QStringLiteral("CalcularTotales"));
    v.CalcularTotales();
  }
  // A bonus (cash or debit) spread over the lines: the document takes the lines' totals.
  if (repartido && (m.AplicaAjusteMedioDePago1() || m.AplicaAjusteMedioDePago2())) {
    if (!recalcular) v.CalcularTotales();
    TomarTotalesDeLasLineas(m, v);
  }
}

// The steps before the payment; they end with PromocionesCongeladas set when the document must be
// opened. A check that fails has shown its message; anything raised goes to the outer path.
void PasosDelPago(TContexto& C) {
  TCobrarVenta& m = C.Motor;
  TVentaEnCurso& v = *m.Venta;
  v.AplicarPromociones();
  v.CalcularTotales();
  CargarMotor(C);
  if (m.VerificarErroresComprobante()) return;
  C.Anfitrion.BloquearControles();
  if (!m.TieneRenglones()) return;
  Paso(QStringLiteral("RevisarLimitesDescuento"));
  if (m.RevisarLimitesDescuento([&v] { return v.RevisarLimitesDescuento(); })) return;
  Paso(QStringLiteral("GuardarPedidoEnLAN"));
  if (m.GuardarPedidoEnLAN([&C] { C.Anfitrion.EnviarPedidoEnLAN(); })) return;
  Paso(QStringLiteral("InicializarCondicionDeVenta"));
  m.InicializarCondicionDeVenta();
  if (m.TipoOperacion != 1) {
    Paso(QStringLiteral("VerificarErrorLimiteDeCredito"));
    if (Cobro::VerificarErrorLimiteDeCredito(m)) return;
  }
  if (m.EsVentaFacturadaPrevia()) m.CondicionVenta = QStringLiteral("CRE");
  if (m.CancelaPorTotalCero()) return;
  m.GenerarIdVenta();
  if (!m.EsContado()) {
    m.ConfirmarVentaACredito();
    v.PromocionesCongeladas = m.Confirmada;
    return;
  }
  DescripcionBonificacionEfectivo.clear();
  DescripcionBonificacionDebito.clear();
  C.Anfitrion.EstadoCustomerDisplay(2);
  C.Anfitrion.InicializarCliSiTef();
  RevisarDiezVeces(m);
  if (!m.VentaDePrueba && !m.MostrarFormCobrar()) {
    if (!m.CodigoAfiliado.isEmpty()) {
      Tarjetas.Clear();
      v.AplicarPromociones();
    }
    return;
  }
  v.PromocionesCongeladas = true;
  try {
    TomarResultadosDelPago(C);
  } catch (const std::exception& e) {
    Cobro::FalloTrasElPago(Texto(e));
  }
}

// The printing of a stored document; its failures are only logged at an electronic-invoice point
// of sale and take the after-commit path at any other.
void ImprimirComprobante(TContexto& C) {
  TCobrarVenta& m = C.Motor;
  try {
    Paso(QStringLiteral("Imprimir"));
    m.Imprimir();
    C.Anfitrion.ImprimirReportesComprobante(m);
    m.ImprimirVales();
    if (m.TipoOperacion == 0) m.ImprimirTicketsDeCambio();
    m.ImprimirComprobanteCtaCte();
    Cobro::ImprimirCupones(m);
  } catch (const std::exception& e) {
    if (iTipo == 3) {
      EscribirLogError(QStringLiteral("Error al imprimir el comprobante: ") + Texto(e));
      return;
    }
    Cobro::FalloDespuesDeGuardar(C, Texto(e));
  }
}

// Opening the document, up to its commit and its printing. False when it was not stored: the
// failure has been handled (before the charge's first commit by the outer path, after it by the
// after-commit path with the prefix).
bool AbrirFactura(TContexto& C, bool ConMovimientosDeCaja, const QString& PrefijoTrasGuardar = {}) {
  TCobrarVenta& m = C.Motor;
  try {
    Paso(QStringLiteral("---------ABRIR FACTURA---------"));
    C.Anfitrion.CursorOcupado(true);
    C.Anfitrion.BloquearControles();
    m.InicializarComprobante();
    if (m.TieneProductosParaComanda()) {
      const QString letra = m.TipoComprobante.isEmpty() ? QStringLiteral("X") : m.TipoComprobante.right(1);
      Paso(QStringLiteral("CrearPedidoGeneral"));
      C.Anfitrion.CrearPedidoGeneral(5, letra + m.PuntoVenta + QStringLiteral("-") +
                                            QString::number(m.NumeroComprobante % 1000));
      Paso(QStringLiteral("CrearPedidoItemGeneralDesdeRenglones"));
      C.Anfitrion.CrearPedidoItemGeneralDesdeRenglones(*m.Renglones);
    }
    Cobro::PasosFiscales(m);
    m.EsCAEA = false;
    Paso(QStringLiteral("VerificarYHacerFacturaElectronica"));
    Cobro::VerificarYHacerFacturaElectronica(m);
    if (!m.MensajeErrorFE.isEmpty()) {
      Cobro::VaciarEtiqueta(C);
      throw Excepcion(m.MensajeErrorFE);
    }
    Paso(QStringLiteral("GuardarVentasMain"));
    m.GuardarVentasMain();
    Paso(QStringLiteral("GuardarVentasItemsMain"));
    m.GuardarVentasItemsMain();
    Paso(QStringLiteral("GuardarMovimientoDeCajaMain"));
    m.GuardarMovimientoDeCajaMain(ConMovimientosDeCaja);
  } catch (const std::exception& e) {
    if (C.Guardado) Cobro::FalloDespuesDeGuardar(C, PrefijoTrasGuardar + Texto(e));
    else Cobro::FalloAntesDeGuardar(C, Texto(e));
    return false;
  }
  C.Guardado = true;
  ImprimirComprobante(C);
  return true;
}

// A step after a commit: a failure takes the after-commit path and the closing goes on.
template <class F>
void TrasGuardar(TContexto& C, const char* Nombre, F&& Funcion) {
  if (Nombre) Paso(QString::fromLatin1(Nombre));
  try {
    Funcion();
  } catch (const std::exception& e) {
    Cobro::FalloDespuesDeGuardar(C, Texto(e));
  }
}

// An exchange: the sale part, the pause, then the credit note of the returned lines.
bool DocumentarCambio(TContexto& C) {
  TCobrarVenta& m = C.Motor;
  m.SepararRenglonesPorSigno();
  m.TipoOperacion = 0;
  m.Renglones = m.RenglonesPositivos.get();
  m.CalcularTotales();
  if (!AbrirFactura(C, true)) return false;
  Paso(QStringLiteral("Esperando 2 segundos antes de emitir NC..."));
  Pausar(kPausaAntesDeNotaDeCreditoMs);
  m.GenerarIdVenta();
  m.TipoOperacion = 1;
  m.Renglones = m.RenglonesNegativos.get();
  m.CalcularTotales();
  AbrirFactura(C, false, QStringLiteral("Se guardó el comprobante de venta, pero no la nota de crédito: "));
  return true;
}

// The closing steps. A document that was not stored leaves the sale on screen for a retry.
void PasosDeCierre(TContexto& C) {
  TCobrarVenta& m = C.Motor;
  if (m.TipoOperacion == 2) {
    if (!DocumentarCambio(C)) return;
  } else {
    if (!AbrirFactura(C, true)) return;
    TrasGuardar(C, "GuardarPuntosFidelizacion", [&m] { Cobro::GuardarPuntosFidelizacion(m); });
    TrasGuardar(C, "ProcesarPedidoDeCierre", [&C] { C.Anfitrion.ProcesarPedidoDeCierre(C.Motor); });
    TrasGuardar(C, "ImprimirComanda", [&C] { C.Anfitrion.ImprimirComanda(C.Motor); });
    TrasGuardar(C, "ModificarPedidoDeCierre", [&C] { C.Anfitrion.ModificarPedidoDeCierre(C.Motor); });
    // The mall counts plain sales and returns; an exchange is reported by neither of its documents.
    Cobro::InformarVentaCentroComercial(C);
  }
  Paso(QStringLiteral("---------CERRAR FACTURA---------\r\n"));
  TrasGuardar(C, nullptr, [&C] {
    if (HacerPedidosEnLAN && !IPMostrova.isEmpty() && HacerPedidosEnLANSoloMesas)
      C.Anfitrion.LimpiarMesaEnLAN(C.Motor.Mesa);
  });
  TrasGuardar(C, nullptr, [&C] {
    C.Anfitrion.LimpiarForm();
    C.Anfitrion.LimpiarVenta();
    C.Anfitrion.PonerEnCeroImportesDePago();
  });
}

}  // namespace

bool TCobrarVenta::EjecutarCobro() {
  static IAnfitrionCobro anfitrionNulo;
  TContexto c{*this, Principal ? *Principal : anfitrionNulo};
  if (!Venta) {
    EscribirLogError(QStringLiteral("EjecutarCobro: no hay una venta en curso"));
    return false;
  }
  TVentaEnCurso& v = *Venta;
  LimpiarBonificaciones();
  c.Anfitrion.ProcesarMensajes();
  v.ProcesoEnCurso = true;
  CodigoAfiliado = v.DatosAfiliado();
  DocumentoCliente = v.DNIAfiliado.isEmpty() ? DocumentoClienteVenta : v.DNIAfiliado;
  try {
    try {
      if (RevisarSubtotalesCero(v.tblRenglones)) {
        if (::TipoOperacion == 2 && v.TotalVenta < Currency()) {
          MensajeModal(QStringLiteral("Error"), QStringLiteral("El total no puede ser negativo en modo devolución / venta."),
                       TTipoMensaje::Error);
        } else {
          PasosDelPago(c);
        }
      }
    } catch (const std::exception& e) {
      Cobro::FalloAntesDeGuardar(c, Texto(e));
    }
    if (v.PromocionesCongeladas) PasosDeCierre(c);
    if (VentaDePrueba) CobroDePruebaExitoso = !EsCAEA && !EsPSP;
  } catch (const std::exception& e) {
    // Every path above handles its own failures; this only keeps the clean-up below.
    EscribirLogError(QStringLiteral("Error al Cobrar la Venta: ") + Texto(e));
  } catch (...) {
    EscribirLogError(QStringLiteral("Error al Cobrar la Venta: error desconocido"));
  }
  try {
    c.Anfitrion.CursorOcupado(false);
    v.PromocionesCongeladas = false;
    c.Anfitrion.DesbloquearControles();
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("Error al Cobrar la Venta: ") + Texto(e));
  }
  v.ProcesoEnCurso = false;
  return c.Guardado;
}
