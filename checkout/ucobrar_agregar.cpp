// Adding a payment line: the entry checks, one branch per medium, merging and finishing.
#include "checkout/ucobrar_logica.h"
#include "checkout/uventanasproveedor.h"
#include "data/globales.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <cmath>

namespace {

const QString kEfectivo = QStringLiteral("Efectivo");
const QString kCuentaCorriente = QStringLiteral("Cuenta Corriente");

Currency Abs(Currency Valor) { return Valor < Currency() ? -Valor : Valor; }
Currency DesdeDouble(double Valor) { return Currency::DesdeDouble(Valor, TRedondeo::MitadLejosDeCero); }

std::function<void(int)>& EsperaBind() {
  static std::function<void(int)> Espera;
  return Espera;
}

void EsperarBind(int Milisegundos) {
  if (const auto& Espera = EsperaBind()) {
    Espera(Milisegundos);
    return;
  }
  QEventLoop Bucle;
  QTimer::singleShot(Milisegundos, &Bucle, &QEventLoop::quit);
  Bucle.exec();
}

std::unique_ptr<TTarjetas> NuevaLinea(const QString& Nombre, const QString& Codigo, const QString& Tipo, double Importe) {
  auto Linea = std::make_unique<TTarjetas>();
  Linea->Nombre = Nombre;
  Linea->Coeficiente = 1;
  Linea->Codigo = Codigo;
  Linea->Tipo = Tipo;
  Linea->Total = Importe;
  Linea->TotalConCoeficiente = Importe;
  return Linea;
}

void Informar(const QString& Texto) { MensajeModal(QString(), Texto, TTipoMensaje::Informacion); }

}  // namespace

void EstablecerEsperaBind(std::function<void(int)> Espera) { EsperaBind() = std::move(Espera); }

// --- Rows ---------------------------------------------------------------------------------------

void TCobrarLogica::LimpiarRenglones() {
  m_renglones.clear();
  UltimoRenglonPago = RenglonEfectivo = RenglonDebito = RenglonCuentaCorriente = nullptr;
}

TRenglonPago* TCobrarLogica::RenglonDe(const TTarjetas* Pago) const {
  for (const auto& Renglon : m_renglones)
    if (Renglon->Pago == Pago) return Renglon.get();
  return nullptr;
}

TRenglonPago* TCobrarLogica::AgregarLinea(std::unique_ptr<TTarjetas> Linea, bool ConBotonEliminar) {
  TTarjetas* Pago = Linea.get();
  IndiceUltimoPago = Tarjetas.Add(std::move(Linea));
  auto Renglon = std::make_unique<TRenglonPago>(Pago, ConBotonEliminar);
  if (ConBotonEliminar) Renglon->OnEliminar = [this] { PagoEliminado(); };
  m_renglones.push_back(std::move(Renglon));
  return m_renglones.back().get();
}

void TCobrarLogica::EliminarRenglon(TRenglonPago* Renglon) {
  if (!Renglon) return;
  const int Indice = Tarjetas.IndexOf(Renglon->Pago);
  if (Indice >= 0) Tarjetas.Delete(Indice);
  Renglon->Pago = nullptr;
  if (Renglon->OnEliminar) Renglon->OnEliminar();
  for (TRenglonPago** Campo : {&UltimoRenglonPago, &RenglonEfectivo, &RenglonDebito, &RenglonCuentaCorriente})
    if (*Campo == Renglon) *Campo = nullptr;
  for (auto it = m_renglones.begin(); it != m_renglones.end(); ++it)
    if (it->get() == Renglon) {
      m_renglones.erase(it);
      break;
    }
  Vista().Refrescar();
}

void TCobrarLogica::FusionarLinea(TTarjetas& Nueva, TTarjetas* Vieja, bool ConBilletes) {
  if (!Vieja) return;
  Nueva.Total += Vieja->Total;
  if (ConBilletes) Nueva.TotalBilletes += Vieja->TotalBilletes;
  TRenglonPago* Renglon = RenglonDe(Vieja);
  if (Renglon) {
    // The merged line replaces the old one; no recalculation is asked for the removal itself.
    Renglon->OnEliminar = nullptr;
    EliminarRenglon(Renglon);
  } else {
    Tarjetas.Delete(Tarjetas.IndexOf(Vieja));
  }
}

bool TCobrarLogica::PedirReferencia(const QString& Titulo, const QString& Texto, QString& Respuesta) {
  for (;;) {
    TSolicitudTexto Solicitud;
    Solicitud.Titulo = Titulo;
    Solicitud.Texto = Texto;
    const std::optional<QString> Dato = PedirTextoModal(Solicitud);
    if (!Dato) return false;
    if (Dato->size() <= 36 && (!bPedirNumerosTarjeta || !Dato->trimmed().isEmpty())) {
      Respuesta = *Dato;
      return true;
    }
  }
}

QString TCobrarLogica::SRefPagoDevuelto() {
  if (!MediosDePago.Active() || MediosDePago.IsEmpty()) return {};
  return MediosDePago.FieldByName(QStringLiteral("sRefPago")).AsString();
}

// --- btnAgregarClick ----------------------------------------------------------------------------

void TCobrarLogica::btnAgregarClick() {
  if (!ImporteEnRango()) {
    Informar(QStringLiteral("El monto ingresado no es válido."));
    const Currency Restante = Abs(Total) - Abs(DesdeDouble(Tarjetas.TotalPagos()));
    edtTotalChange(FormatoImporteEmpresa(Restante > Currency() ? Restante : Currency()));
    Vista().Refrescar();
    Vista().SeleccionarImporte();
    return;
  }
  const Currency Importe = ImporteEscrito();
  const QString Medio = cbMediosDePago.Texto();
  const int Operacion = Principal().TipoOperacion();
  if (Medio == kCuentaCorriente) {
    for (const auto& Linea : Tarjetas)
      if (Linea->Tipo != MedioPago::TarjetaCuentaCorriente) {
        Informar(QStringLiteral("Para agregar Cuenta Corriente por favor elimine los renglones de medios de pago anteriores."));
        return;
      }
    const QString Realm = RealmLogin.toLower();
    if (Realm == QStringLiteral("quirvenzadelsauce") || Realm == QStringLiteral("boticadelsauce")) {
      if (!HayAfiliado()) {
        Informar(QStringLiteral("No identificó al afiliado."));
        return;
      }
      SaldoAfiliado = ::SaldoAfiliado(CodigoAfiliado());
      if (!(SaldoAfiliado > Importe.ADouble()) && Operacion != 1) {
        Informar(QStringLiteral("El saldo disponible (%1) no es suficiente.").arg(FormatearImporteConMiles(SaldoAfiliado)));
        return;
      }
    }
  }
  if (!btnAgregarEnabled) return;
  btnAgregarEnabled = false;
  struct THabilitar {
    TCobrarLogica* Logica;
    ~THabilitar() {
      if (Logica->PromocionQuitada) Logica->PromocionesPorMedioAnuladas = true;
      Logica->btnAgregarEnabled = true;
      Logica->Vista().Refrescar();
    }
  } Habilitar{this};

  const Currency Pagado = Abs(DesdeDouble(Tarjetas.TotalPagos()));
  ImporteIngresado = Abs(Importe);
  const Currency Restante = Abs(Total) - Pagado;
  if (Medio != kEfectivo && Medio != kCuentaCorriente && (Abs(Importe) - Restante) > DesdeDouble(0.01)) {
    Informar(QStringLiteral("El monto ingresado es mayor al saldo pendiente."));
    edtTotalChange(FormatoImporteEmpresa(Pagado < Total ? Total - Pagado : Currency()));
    return;
  }
  if (Importe == Currency()) {
    Informar(QStringLiteral("El monto no puede ser cero."));
    edtTotalChange(FormatoImporteEmpresa(Restante > Currency() ? Restante : Currency()));
    return;
  }
  AgregarPorMedio(Medio, Importe, Pagado);
}

void TCobrarLogica::AgregarPorMedio(const QString& Medio, Currency Importe, Currency Pagado) {
  const int Operacion = Principal().TipoOperacion();
  const double Monto = Importe.ADouble();
  const QString Afiliado = CodigoAfiliado();
  auto Afiliar = [&](TTarjetas& Linea) {
    if (!Afiliado.isEmpty()) Linea.Referencia = Afiliado;
  };
  const QString CaptionTotal = AgregarSimboloMoneda(CurrencyATextoConMiles(2, Importe));
  auto PedidoBase = [&](double ImportePedido, bool SinGuiones) {
    TPedidoVentanaProveedor Pedido;
    Pedido.Importe = ImportePedido;
    Pedido.CaptionTotal = AgregarSimboloMoneda(CurrencyATextoConMiles(2, DesdeDouble(ImportePedido)));
    Pedido.ReferenciaExterna = SinGuiones ? QString(IdVenta).remove(QLatin1Char('-')) : IdVenta;
    return Pedido;
  };
  const bool HayCashlogy = Cashlogy && VentanaProveedorInstalada(TVentanaProveedor::Cashlogy);
  TRenglonPago* Nuevo = nullptr;
  const QStringList Pagar = {NombrePagar20, NombrePagar21, NombrePagar22, NombrePagar23, NombrePagar24};
  const int IndicePagar = Medio.isEmpty() ? -1 : Pagar.indexOf(Medio);

  if (Medio == kEfectivo && HayCashlogy) {
    // The cash machine counts the notes itself; an exchange takes none. The one cash line grows, up to
    // what the other media leave to pay.
    if (Operacion == 2) return;
    TPedidoVentanaProveedor Pedido = PedidoBase(Monto, false);
    Pedido.Modo = Operacion == 1 ? 3 : 2;
    Pedido.IdTransaccion = CrearGUID();
    const auto Respuesta = MostrarVentanaProveedor(TVentanaProveedor::Cashlogy, Pedido);
    if (!Respuesta) return;
    auto Linea = NuevaLinea(kEfectivo, QStringLiteral("EFE"), MedioPago::Efectivo, Monto);
    Linea->TotalBilletes = Respuesta->Efectivo;
    Linea->Referencia = Pedido.IdTransaccion;
    FusionarLinea(*Linea, BuscarPagoEfectivo(), true);
    const double Tope = Total.ADouble() - Tarjetas.TotalPagos();
    Linea->Total = std::min(Linea->Total, Tope);
    Linea->TotalConCoeficiente = Linea->Total;
    Afiliar(*Linea);
    Nuevo = RenglonEfectivo = AgregarLinea(std::move(Linea));
  } else if (IndicePagar >= 0) {
    // A user-defined medium, with the operator's reference when given.
    auto Linea = NuevaLinea(Medio, QStringLiteral("PAG"), MedioPago::Pagar(20 + IndicePagar), Monto);
    TSolicitudTexto Solicitud;
    Solicitud.Titulo = Medio;
    Solicitud.Texto = QStringLiteral("Ingrese número de referencia:");
    if (const auto Referencia = PedirTextoModal(Solicitud)) Linea->Referencia = *Referencia;
    Nuevo = AgregarLinea(std::move(Linea));
  } else if (Medio == kEfectivo) {
    // Cash joins the one cash line, up to what the other media leave to pay: the rest is change.
    auto Linea = NuevaLinea(kEfectivo, QStringLiteral("EFE"), MedioPago::Efectivo, Monto);
    Linea->TotalBilletes = Monto;
    FusionarLinea(*Linea, BuscarPagoEfectivo(), true);
    const double Tope = Total.ADouble() - Tarjetas.TotalPagos();
    Linea->Total = std::min(Linea->Total, Tope);
    Linea->TotalConCoeficiente = Linea->Total;
    Linea->Referencia.clear();
    Afiliar(*Linea);
    Nuevo = RenglonEfectivo = AgregarLinea(std::move(Linea));
  } else if (Medio == kCuentaCorriente) {
    // The current account takes no other media beside it: any other payment line must go first.
    for (const auto& Existente : Tarjetas)
      if (Existente->Tipo != MedioPago::TarjetaCuentaCorriente) {
        Informar(QStringLiteral("Para agregar Cuenta Corriente por favor elimine los renglones de medios de pago anteriores."));
        return;
      }
    auto Linea = NuevaLinea(kCuentaCorriente, QStringLiteral("CUENTA CORRIENTE"), MedioPago::TarjetaCuentaCorriente, Monto);
    FusionarLinea(*Linea, BuscarPagoCuentaCorriente(), false);
    Linea->TotalConCoeficiente = Linea->Total;
    Linea->Referencia = Afiliado;
    Nuevo = RenglonCuentaCorriente = AgregarLinea(std::move(Linea));
  } else if (Medio == QStringLiteral("Cheque")) {
    // A cheque needs its number, kept as the line's reference.
    auto Linea = NuevaLinea(QStringLiteral("Cheque"), QStringLiteral("EFE"), MedioPago::Cheque, Monto);
    QString Numero;
    if (!PedirReferencia(QStringLiteral("Cheque"), QStringLiteral("Ingrese el número de cheque (hasta 36 números):"), Numero))
      return;
    Linea->Referencia = Numero;
    Afiliar(*Linea);
    Nuevo = AgregarLinea(std::move(Linea));
  } else if (Medio == QStringLiteral("Transferencia")) {
    // A transfer never pays past what is left, and needs its number.
    Currency Cantidad = Importe;
    if (Cantidad > Total - Pagado) {
      Cantidad = TotalSinBonificacion - Pagado;
      if (Cantidad == Currency()) return;
    }
    auto Linea = NuevaLinea(QStringLiteral("Transferencia"), QStringLiteral("EFE"), MedioPago::Transferencia, Cantidad.ADouble());
    const QString Texto = QStringLiteral("Número de Transferencia de ") + DineroConSimbolo(Cantidad.ADouble());
    QString Numero;
    if (!PedirReferencia(Texto, Texto + QStringLiteral(" (ingrese hasta 36 números):"), Numero)) return;
    Linea->Referencia = Numero;
    Afiliar(*Linea);
    Nuevo = AgregarLinea(std::move(Linea));
  } else if (Medio == QStringLiteral("BAC")) {
    // The BAC terminal's payment is booked as a transfer, with the card's digits it reports.
    const auto Respuesta = MostrarVentanaProveedor(TVentanaProveedor::BAC, PedidoBase(Monto, false));
    if (!Respuesta) return;
    auto Linea = NuevaLinea(QStringLiteral("Transferencia"), QStringLiteral("EFE"), MedioPago::Transferencia, Monto);
    Linea->CashOut = 0;
    Linea->Last4Digits = Respuesta->UltimosDigitos;
    Linea->Resultado.UltimosDigitos = Respuesta->UltimosDigitos;
    Linea->Referencia = Respuesta->IdPago;
    Linea->Resultado.Tarjeta = Respuesta->TextoTarjeta;
    Nuevo = AgregarLinea(std::move(Linea));
  } else if (Medio == QStringLiteral("Tarjeta")) {
    // A card of the chosen type and plan, never past what is left; where the station asks, with the
    // card's last four digits. A debit card alone on the sale is the one the debit promotion reads.
    TTiposcondpago* Tarjeta = TarjetaElegida();
    auto Linea = NuevaLinea(Tarjeta ? Tarjeta->sdescripcion.ValorO({}) : QString(), cbTarjetas.Texto(), MedioPago::Tarjeta, 0);
    Linea->Resultado.Tarjeta = Linea->Nombre;
    if (cbCuotas.Visible && cbCuotas.Indice >= 0 && cbCuotas.Indice < CuotasCondPago->Count()) {
      TCuotasxcondpago& Cuota = (*CuotasCondPago)[cbCuotas.Indice];
      if (Cuota.rcoeficiente.Asignado()) {
        Linea->Resultado.Cuotas = Cuota.icuota.ValorO(1);
        Linea->Coeficiente = Cuota.rcoeficiente.Valor().ADouble();
        Linea->idCuotas = Cuota.id.ValorO({});
      }
    }
    Linea->iTipo = Tarjeta ? Tarjeta->itipo.ValorO(0) : 0;
    Currency Cantidad = Importe;
    if (Cantidad > Total - Pagado) {
      Cantidad = TotalSinBonificacion - Pagado;
      if (Cantidad == Currency()) return;
    }
    Linea->Total = Cantidad.ADouble();
    Linea->TotalConCoeficiente = Linea->Coeficiente * Linea->Total;
    Linea->Referencia.clear();
    if (bPedirNumerosTarjeta) {
      for (;;) {
        TSolicitudTexto Solicitud;
        Solicitud.Titulo = QStringLiteral("Tarjeta");
        Solicitud.Texto = QStringLiteral("Ingrese los últimos 4 números de la tarjeta:");
        const std::optional<QString> Digitos = PedirTextoModal(Solicitud);
        if (!Digitos) return;
        bool Entero = false;
        (void)Digitos->toInt(&Entero);
        if (Digitos->size() == 4 && Entero) {
          Linea->Resultado.UltimosDigitos = *Digitos;
          break;
        }
      }
    }
    Afiliar(*Linea);
    const bool Debito = Linea->iTipo == 1 && Tarjetas.Count() == 0;
    Nuevo = AgregarLinea(std::move(Linea));
    RenglonDebito = Debito ? Nuevo : nullptr;
  } else if (Medio == QStringLiteral("Mercado Pago (Point)")) {
    // Mercado Pago Point: the terminal's payment id is the line's reference.
    const auto Respuesta = MostrarVentanaProveedor(TVentanaProveedor::MPPoint, PedidoBase(Monto, false));
    if (!Respuesta) return;
    ReferenciaPago = Respuesta->IdPago;
    auto Linea = NuevaLinea(Medio, QStringLiteral("CRE"), MedioPago::MercadoPago, Monto);
    Linea->Referencia = ReferenciaPago;
    Nuevo = AgregarLinea(std::move(Linea));
  } else if (Medio == QStringLiteral("Mercado Pago (Point Plus/Smart)")) {
    // Mercado Pago Point Plus/Smart: a return refunds the original payment after the operator
    // confirms; an exchange takes none. A sale charges the plan's factor on the terminal.
    if (Operacion == 2) return;
    if (Operacion == 1) {
      ReferenciaPago = SRefPagoDevuelto();
      if (MensajeModal(QCoreApplication::applicationName(),
                       QStringLiteral("Vamos a hacer el reembolso en Mercado Pago de ") + CaptionTotal +
                           QStringLiteral(" esta accion no se puede deshacer. Esta seguro?"),
                       TTipoMensaje::Confirmacion, TJuegoBotones::SiNo) != TBoton::Si)
        return;
      const auto Cliente = ClientePointPlus();
      QString Error;
      if (Cliente) TMercadoPagoPointPlus::AccessToken = mpAccess_token;
      if (!Cliente || !Cliente->Reembolsar(ReferenciaPago, Monto, Error)) {
        MensajeModal(QStringLiteral("Mercado Pago"),
                     QStringLiteral("Error al hacer la devolucion del pago.\r\n Si recibe varias veces este mensaje, realice "
                                    "la devolucion manual desde la pagina de Mercado Pago."),
                     TTipoMensaje::Error);
        return;
      }
      auto Linea = NuevaLinea(Medio, QStringLiteral("CRE"), MedioPago::MercadoPago, Monto);
      Linea->Referencia = ReferenciaPago;
      Nuevo = AgregarLinea(std::move(Linea));
    } else {
      TCuotasxcondpago* Cuota = CuotaElegida(cbCuotasMercadoPago);
      const double Coeficiente = Cuota ? Cuota->rcoeficiente.Valor().ADouble() : 1.0;
      const auto Respuesta = MostrarVentanaProveedor(TVentanaProveedor::MPPointPlus, PedidoBase(Monto * Coeficiente, false));
      if (!Respuesta) return;
      ReferenciaPago = Respuesta->IdPago;
      auto Linea = NuevaLinea(Respuesta->NombreTarjeta.isEmpty() ? Medio : Respuesta->NombreTarjeta, QStringLiteral("CRE"),
                              MedioPago::MercadoPago, Monto);
      Linea->Resultado = Respuesta->Resultado;
      Linea->Coeficiente = Coeficiente;
      if (Cuota) {
        Linea->idCuotas = Cuota->id.ValorO({});
        Linea->Resultado.Cuotas = Cuota->icuota.ValorO(1);
      }
      Linea->TotalConCoeficiente = Coeficiente * Monto;
      Linea->Referencia = ReferenciaPago;
      Nuevo = AgregarLinea(std::move(Linea));
    }
  } else if (Medio == QStringLiteral("Yappy") || Medio == QStringLiteral("Unicobros")) {
    // Yappy and Unicobros only charge: they have no refund here.
    if (Operacion != 0) return;
    const bool Yappy = Medio == QStringLiteral("Yappy");
    const auto Respuesta =
        MostrarVentanaProveedor(Yappy ? TVentanaProveedor::Yappy : TVentanaProveedor::Unicobros, PedidoBase(Monto, false));
    if (!Respuesta) return;
    ReferenciaPago = Respuesta->IdPago;
    auto Linea = NuevaLinea(Respuesta->NombreTarjeta.isEmpty() ? Medio : Respuesta->NombreTarjeta, QStringLiteral("CRE"),
                            Yappy ? MedioPago::Yappy : MedioPago::Unicobros, Monto);
    Linea->Resultado = Respuesta->Resultado;
    Linea->Referencia = ReferenciaPago;
    Nuevo = AgregarLinea(std::move(Linea));
  } else if (Medio == QStringLiteral("Payway (Tarjeta)") || Medio == QStringLiteral("Payway (QR)")) {
    // Payway: a return reverses the original payment after the operator confirms; an exchange takes
    // none. A sale charges by card (with the plan's factor) or by QR.
    if (Operacion == 2) return;
    if (Operacion == 1) {
      ReferenciaPago = SRefPagoDevuelto();
      if (MensajeModal(QCoreApplication::applicationName(),
                       QStringLiteral("Vamos a hacer el reembolso en Payway de ") + CaptionTotal +
                           QStringLiteral(" esta accion no se puede deshacer. Esta seguro?"),
                       TTipoMensaje::Confirmacion, TJuegoBotones::SiNo) != TBoton::Si)
        return;
      const bool Token = PaywayObtenerAccessToken().has_value();
      if (!Token || !PaywayReversar(ReferenciaPago, QStringLiteral("Reembolso"), Monto).startsWith(QStringLiteral("OK:"))) {
        MensajeModal(QStringLiteral("Payway"), QStringLiteral("Error al hacer la devolucion del pago.\r\n"), TTipoMensaje::Error);
        return;
      }
      auto Linea = NuevaLinea(QStringLiteral("Payway"), QStringLiteral("CRE"), MedioPago::Payway, Monto);
      Linea->Referencia = ReferenciaPago;
      Nuevo = AgregarLinea(std::move(Linea));
    } else {
      const bool EsTarjeta = Medio == QStringLiteral("Payway (Tarjeta)");
      TCuotasxcondpago* Cuota = EsTarjeta ? CuotaElegida(cbCuotasPayway) : nullptr;
      const double Coeficiente = Cuota ? Cuota->rcoeficiente.Valor().ADouble() : 1.0;
      TPedidoVentanaProveedor Pedido = PedidoBase(Monto * Coeficiente, false);
      Pedido.TipoPago = EsTarjeta ? QStringLiteral("CARD") : QStringLiteral("QR_CODE");
      Pedido.Cuotas = Cuota ? Cuota->icuota.ValorO(1) : 1;
      const auto Respuesta = MostrarVentanaProveedor(TVentanaProveedor::Payway, Pedido);
      if (!Respuesta) return;
      ReferenciaPago = Respuesta->IdPago;
      auto Linea = NuevaLinea(Respuesta->NombreTarjeta.isEmpty() ? QStringLiteral("Payway") : Respuesta->NombreTarjeta,
                              QStringLiteral("CRE"), MedioPago::Payway, Monto);
      Linea->Resultado = Respuesta->Resultado;
      Linea->Coeficiente = Coeficiente;
      if (Cuota) {
        Linea->idCuotas = Cuota->id.ValorO({});
        Linea->Resultado.Cuotas = Cuota->icuota.ValorO(1);
      }
      Linea->TotalConCoeficiente = Coeficiente * Monto;
      Linea->Referencia = ReferenciaPago;
      Nuevo = AgregarLinea(std::move(Linea));
    }
  } else if (Medio == QStringLiteral("Mercado Pago (QR)")) {
    // Mercado Pago QR: a failed refund may still give the credit note, refunded by hand. A sale may
    // add cash out, charged with it and kept on the line.
    if (Operacion == 2) return;
    if (Operacion == 1) {
      ReferenciaPago = SRefPagoDevuelto();
      if (MensajeModal(QCoreApplication::applicationName(),
                       QStringLiteral("Vamos a hacer el reembolso en Mercado Pago de ") + CaptionTotal +
                           QStringLiteral(" esta accion no se puede deshacer. Esta seguro?"),
                       TTipoMensaje::Confirmacion, TJuegoBotones::SiNo) != TBoton::Si)
        return;
      QString Error;
      if (!MercadoPagoReembolsar(ReferenciaPago, Error) &&
          MensajeModal(QStringLiteral("Mercado Pago"),
                       QStringLiteral("Error al hacer la devolucion del pago.\r\n Realice la devolucion manual desde la "
                                      "pagina de Mercado Pago.\r\n¿Realizar la nota de crédito de todas formas?"),
                       TTipoMensaje::Confirmacion, TJuegoBotones::SiNo) != TBoton::Si)
        return;
      auto Linea = NuevaLinea(Medio, QStringLiteral("CRE"), MedioPago::MercadoPago, Monto);
      Linea->Referencia = ReferenciaPago;
      Nuevo = AgregarLinea(std::move(Linea));
    } else {
      bool ConCashOut = false;
      if (UsarCashOutMP) {
        const auto Retiro = MostrarInputNumberDecimal(QStringLiteral("CashOut Mercado Pago"),
                                                      QStringLiteral("Ingrese la cantidad de dinero a retirar:"));
        ConCashOut = Retiro.has_value();
        ImporteCashOut = Retiro.value_or(0);
      }
      TPedidoVentanaProveedor Pedido = PedidoBase(Monto, false);
      Pedido.ImporteCashOut = ConCashOut ? ImporteCashOut : 0;
      Pedido.CaptionTotal = AgregarSimboloMoneda(CurrencyATextoConMiles(2, DesdeDouble(Monto + Pedido.ImporteCashOut)));
      const auto Respuesta = MostrarVentanaProveedor(TVentanaProveedor::MercadoPagoQR, Pedido);
      if (!Respuesta) {
        ImporteCashOut = 0;
        return;
      }
      ReferenciaPago = Respuesta->IdPago;
      auto Linea = NuevaLinea(Medio, QStringLiteral("CRE"), MedioPago::MercadoPago, Monto);
      Linea->Referencia = ReferenciaPago;
      Linea->Resultado = Respuesta->Resultado;
      Linea->CashOut = Pedido.ImporteCashOut;
      Nuevo = AgregarLinea(std::move(Linea));
    }
  } else if (Medio == QStringLiteral("Mercado Pago (Transferencia)")) {
    // A Mercado Pago transfer is booked as a transfer.
    const auto Respuesta = MostrarVentanaProveedor(TVentanaProveedor::MPTransferencia, PedidoBase(Monto, false));
    if (!Respuesta) return;
    ReferenciaPago = Respuesta->IdPago;
    auto Linea = NuevaLinea(QStringLiteral("Transferencia"), QStringLiteral("EFE"), MedioPago::Transferencia, Monto);
    Linea->Referencia = ReferenciaPago;
    Nuevo = AgregarLinea(std::move(Linea));
  } else if (Medio == QStringLiteral("PVS - SuperPos") || Medio == QStringLiteral("PVS - SuperPos QR")) {
    // SuperPos only charges: it has no refund here.
    if (Operacion != 0) return;
    TPedidoVentanaProveedor Pedido = PedidoBase(Monto, false);
    Pedido.QR = Medio.endsWith(QStringLiteral("QR"));
    const auto Respuesta = MostrarVentanaProveedor(TVentanaProveedor::SuperPos, Pedido);
    if (!Respuesta) return;
    ReferenciaPago = Respuesta->IdPago;
    auto Linea = NuevaLinea(QStringLiteral("SuperPos"), QStringLiteral("CRE"), MedioPago::SuperPos, Monto);
    Linea->Referencia = ReferenciaPago;
    Nuevo = AgregarLinea(std::move(Linea));
  } else if (Medio == QStringLiteral("Bind (QR)")) {
    // Bind QR: a return asks for the chargeback and waits up to three minutes for Bind to confirm it;
    // only a confirmed one books the line.
    if (Operacion == 2) return;
    if (Operacion == 1) {
      ReferenciaPago = SRefPagoDevuelto();
      if (MensajeModal(QCoreApplication::applicationName(),
                       QStringLiteral("Vamos a hacer el reembolso en Bind de ") + CaptionTotal +
                           QStringLiteral(" esta accion no se puede deshacer. Esta seguro?"),
                       TTipoMensaje::Confirmacion, TJuegoBotones::SiNo) != TBoton::Si)
        return;
      const auto Cliente = CrearQRBind(sQRBindCodigoCaja, sQRBindComercio);
      QString Error;
      if (!Cliente || !Cliente->crearContracargo(ReferenciaPago, Monto, Error)) {
        MensajeModal(QStringLiteral("Bind"), QStringLiteral("Error al hacer la devolucion del pago."), TTipoMensaje::Error);
        return;
      }
      const QDateTime Inicio = Ahora();
      QString Estado;
      while (Estado.isEmpty() && Inicio.msecsTo(Ahora()) < 180000) {
        EsperarBind(3000);
        Estado = Cliente->consultarNotificacionesDeContracargo(ReferenciaPago);
      }
      if (Estado != QStringLiteral("DEVUELTA")) return;
    } else {
      const auto Respuesta = MostrarVentanaProveedor(TVentanaProveedor::QRBind, PedidoBase(Monto, false));
      if (!Respuesta) return;
      ReferenciaPago = Respuesta->IdPago;
    }
    auto Linea = NuevaLinea(Medio, QStringLiteral("CRE"), MedioPago::QRBind, Monto);
    Linea->Referencia = ReferenciaPago;
    Nuevo = AgregarLinea(std::move(Linea));
  } else if (Medio == QStringLiteral("Clover - Fiserv")) {
    // Clover charges the plan's factor on the terminal.
    TCuotasxcondpago* Cuota = CuotaElegida(cbCuotasClover);
    const double Coeficiente = Cuota ? Cuota->rcoeficiente.Valor().ADouble() : 1.0;
    const auto Respuesta = MostrarVentanaProveedor(TVentanaProveedor::Clover, PedidoBase(Monto * Coeficiente, true));
    if (!Respuesta) return;
    auto Linea = NuevaLinea(Respuesta->NombreTarjeta.isEmpty() ? QStringLiteral("Clover") : Respuesta->NombreTarjeta,
                            QStringLiteral("CLOVER"), MedioPago::Clover, Monto);
    Linea->Referencia = Respuesta->IdPago;
    Linea->Resultado = Respuesta->Resultado;
    Nuevo = AgregarLinea(std::move(Linea));
  } else if (Medio == QStringLiteral("PinPad - Fiserv")) {
    // The Fiserv pinpad: debit, credit (with its plan) or QR; a return refunds the original payment
    // by its date and reference.
    const int Opcion = std::max(0, cbMediosCliSiTef.Indice);
    auto Linea = NuevaLinea(QStringLiteral("FISERV - ") + cbMediosCliSiTef.Texto(), cbMediosCliSiTef.Texto(),
                            Opcion == 0 ? MedioPago::FiservDebito : Opcion == 1 ? MedioPago::FiservCredito : MedioPago::FiservQR,
                            Monto);
    Linea->iTipo = Opcion == 0 ? 1 : Opcion == 1 ? 2 : 122;
    if (TCuotasxcondpago* Cuota = CuotaElegida(cbOpcionesCliSiTef)) {
      Linea->Coeficiente = Cuota->rcoeficiente.Valor().ADouble();
      Linea->idCuotas = Cuota->id.ValorO({});
      Linea->Resultado.Cuotas = Cuota->icuota.ValorO(1);
    }
    Linea->TotalConCoeficiente = Linea->Coeficiente * Linea->Total;
    const int Cuotas = Linea->iTipo == 2 ? Linea->Resultado.Cuotas : 1;
    TPedidoVentanaProveedor Pedido = PedidoBase(Linea->Coeficiente != 1 ? Linea->TotalConCoeficiente : Monto, true);
    Pedido.Funcion = Linea->iTipo == 1 ? 0 : Linea->iTipo == 2 ? 1 : 3;
    Pedido.Cuotas = Cuotas;
    Pedido.Descripcion = Linea->Nombre + QStringLiteral(" - ") + QString::number(Cuotas) + QStringLiteral(" Cuotas");
    if (Operacion != 0) {
      Pedido.Devolucion = true;
      Pedido.FechaADevolver = FechaPagoADevolver;
      Pedido.ReferenciaADevolver = ReferenciaPago;
      Pedido.Descripcion = QStringLiteral("Devolucion ") + Linea->Nombre;
    }
    const auto Respuesta = MostrarVentanaProveedor(TVentanaProveedor::CliSiTef, Pedido);
    if (!Respuesta) return;
    ReferenciaPago = Respuesta->IdPago;
    Linea->Nombre = QStringLiteral("PinPad - Fiserv");
    Linea->Coeficiente = 1;
    Linea->Codigo = Linea->iTipo == 1 ? QStringLiteral("DEBITO - FISERV")
                    : Linea->iTipo == 2 ? QStringLiteral("CREDITO - FISERV")
                                        : QStringLiteral("QR - FISERV");
    Linea->Referencia = ReferenciaPago;
    Nuevo = AgregarLinea(std::move(Linea));
  }
  if (Nuevo) TerminarAgregado(Nuevo, Medio);
}

void TCobrarLogica::TerminarAgregado(TRenglonPago* Nuevo, const QString& Medio) {
  UltimoRenglonPago = Nuevo;
  AplicarBonificacionMedioDePago();
  const double Pagado = Tarjetas.TotalPagos();
  ActualizarRenglonEfectivo();
  const bool Electronico = EsMedioElectronico(Medio);
  if (bVentaTarjetaEnBlanco && iTipo != 1 && Principal().CondicionIVACliente() == QStringLiteral("Eventual") && Electronico)
    Principal().UbicarClienteConsumidorFinal();
  bool Confirmar = false;
  if (!(Total.ADouble() > Pagado)) {
    const bool ConMaquina = Medio == kEfectivo && Cashlogy && VentanaProveedorInstalada(TVentanaProveedor::Cashlogy);
    if (Electronico || ConMaquina) Confirmar = true;
    else edtTotalChange(FormatoImporteEmpresa(Currency()));
  } else {
    edtTotalChange(FormatoImporteEmpresa(Abs(Total) - Abs(DesdeDouble(Pagado))));
  }
  ActualizarVuelto();
  if (m_venta) m_venta->BroadcastCustomerDisplay(QStringLiteral("Agregar Medio de Pago"));
  Vista().Refrescar();
  if (Confirmar) actGrabarExecute();
}
