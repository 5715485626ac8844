// The media the payment window offers: the table, when each is offered, and the routines that
// add a payment line for them (a provider's payment and its refund, cash, cheques, cards ...).
#include "checkout/ucobrar_logica.h"
#include "checkout/umedioscobro.h"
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

namespace {

// Both the name of a cash line and the caption that AgregarPorMedio compares, so it has to stay
// equal to the caption of the cash entry in kMediosCobro.
const QString kEfectivo = QStringLiteral("Efectivo");
const QString kCuentaCorriente = QStringLiteral("Cuenta Corriente");

Currency DesdeDouble(double Valor) { return Currency::DesdeDouble(Valor, TRedondeo::MitadLejosDeCero); }

bool Blanco(const QString& Texto) { return Texto.trimmed().isEmpty(); }

// Holds the replaceable wait inside a function, so that it exists from the first call whatever the
// order in which global objects are built. It comes back by reference because EstablecerEsperaBind
// assigns to it.
std::function<void(int)>& EsperaBind() {
  static std::function<void(int)> Espera;
  return Espera;
}

// Calls the wait that was set, or else runs a nested event loop for the given time. The window
// keeps repainting and handling events meanwhile, which a plain sleep would prevent.
void EsperarBind(int Milisegundos) {
  if (const auto& Espera = EsperaBind()) {
    Espera(Milisegundos);
    return;
  }
  QEventLoop Bucle;
  QTimer::singleShot(Milisegundos, &Bucle, &QEventLoop::quit);
  Bucle.exec();
}

// Starts a line with coefficient 1, so both totals equal the amount; a routine that applies a plan
// must recompute TotalConCoeficiente. The line belongs to the caller until AgregarLinea takes it,
// so returning before that simply discards it.
std::unique_ptr<TTarjetas> NuevaLinea(const QString& Nombre, const QString& Codigo, const QString& Tipo,
                                      double Importe) {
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

void ErrorDeDevolucion(const QString& Proveedor, const QString& Texto) {
  MensajeModal(Proveedor, Texto, TTipoMensaje::Error);
}

// Either the id and secret together or the access token alone is enough; values made only of
// spaces count as missing.
bool CredencialesMercadoPago() { return (!Blanco(mpClient_id) && !Blanco(mpClient_secret)) || !Blanco(mpAccess_token); }

// Whether a provider's medium may be offered: its window exists and the connector test does not
// fail (a failure only leaves the medium out).
bool Ofrecible(TVentanaProveedor Ventana, const std::function<bool()>& Prueba = {}) {
  // The window is checked first, so a connector is not tested when its window is not installed.
  // Without a test, the window alone decides.
  if (!VentanaProveedorInstalada(Ventana)) return false;
  if (!Prueba) return true;
  try {
    return Prueba();
  } catch (...) {
    return false;
  }
}

}  // namespace

void EstablecerEsperaBind(std::function<void(int)> Espera) { EsperaBind() = std::move(Espera); }

// Needs both the setting and the installed window. Efectivo and AgregarPorMedio both ask here, so
// the choice of medium and the way it collects agree.
bool EfectivoPorMaquina() { return Cashlogy && VentanaProveedorInstalada(TVentanaProveedor::Cashlogy); }

// One addition of a payment line: the medium chosen and the amount, with the window's logic it
// works on. A friend of TCobrarLogica, so that the table's routines reach the rows and prompts.
struct TAgregadoMedio {
  // L, Medio and Caption are references, so an object of this type must not outlive the call that
  // builds it.
  TCobrarLogica& L;
  const TMedioCobro& Medio;
  const QString& Caption;
  Currency Importe;
  Currency Pagado;
  // 0 is a sale, 1 a return and 2 an exchange, as the routines below treat it.
  int Operacion;
  // This and the two fields after it are computed from Importe and L, so they must stay declared
  // below them. AgregarPorMedio fills the six fields above by position and leaves these to their
  // initialisers.
  double Monto = Importe.ADouble();
  QString Afiliado = L.CodigoAfiliado();
  QString CaptionTotal = AgregarSimboloMoneda(CurrencyATextoConMiles(2, Importe));

  // The affiliate's code, when the sale has one, is the reference of the media that carry it.
  void Afiliar(TTarjetas& Linea) const {
    if (!Afiliado.isEmpty()) Linea.Referencia = Afiliado;
  }
  // Fills what the providers' requests have in common. The caption is made from ImportePedido and
  // not from Importe, so a surcharge is shown to the customer too. SinGuiones turns a sale id such
  // as "a1-b2" into "a1b2".
  TPedidoVentanaProveedor Pedido(double ImportePedido, bool SinGuiones) const {
    TPedidoVentanaProveedor P;
    P.Importe = ImportePedido;
    P.CaptionTotal = AgregarSimboloMoneda(CurrencyATextoConMiles(2, DesdeDouble(ImportePedido)));
    P.ReferenciaExterna = SinGuiones ? QString(L.IdVenta).remove(QLatin1Char('-')) : L.IdVenta;
    // The wait windows reach the main window only through these; the logic outlives them.
    IPrincipalPago* Principal = &L.Principal();
    // Copied as a pointer, like Principal, so the callbacks do not hold on to this short-lived
    // object. The sale may be null, hence the check when the callback runs.
    TVentaEnCurso* Venta = L.m_venta;
    P.SetEstadoCustomerDisplay = [Principal](int Modo) { Principal->SetEstadoCustomerDisplay(Modo); };
    P.BroadcastCustomerDisplay = [Venta](const QString& Lugar) {
      if (Venta) Venta->BroadcastCustomerDisplay(Lugar);
    };
    P.MostrarEstado = [Principal](const QString& Texto) { Principal->MostrarEstado(Texto); };
    return P;
  }
  // The amount of a medium that cannot pay more than what is left: past the rest it takes the
  // rest before discounts; nullopt when that is nothing.
  std::optional<Currency> HastaElResto() const {
    // With Total 100, TotalSinBonificacion 110 and Pagado 30, what is left is 70: an amount of 50
    // or 70 is returned as it is, while 75 becomes 110 - 30 = 80.
    if (!(Importe > L.Total - Pagado)) return Importe;
    const Currency Resto = L.TotalSinBonificacion - Pagado;
    if (Resto == Currency()) return std::nullopt;
    return Resto;
  }

  // Returns the row added, or nullptr when nothing was added because the operation is not allowed,
  // the user cancelled or the provider failed.
  TRenglonPago* Ejecutar();

  // --- The routines of the table ---
  static TRenglonPago* Efectivo(TAgregadoMedio& A);
  // The routines are static because the table stores them as plain function pointers and hands
  // them the addition as their argument.
  static TRenglonPago* Propio(TAgregadoMedio& A);
  static TRenglonPago* CuentaCorriente(TAgregadoMedio& A);
  static TRenglonPago* Cheque(TAgregadoMedio& A);
  static TRenglonPago* Transferencia(TAgregadoMedio& A);
  static TRenglonPago* Tarjeta(TAgregadoMedio& A);
  static TRenglonPago* PinPad(TAgregadoMedio& A);
  static TRenglonPago* Proveedor(TAgregadoMedio& A);
  static TRenglonPago* Reembolso(TAgregadoMedio& A);
  // The refund routines answer whether Reembolso may add its line, and show their own error
  // messages. They read the payment's reference from L.ReferenciaPago, which Reembolso sets before
  // calling them.
  static bool ReembolsarPointPlus(TAgregadoMedio& A);
  static bool ReembolsarPayway(TAgregadoMedio& A);
  static bool ReembolsarMercadoPagoQR(TAgregadoMedio& A);
  static bool ReembolsarBind(TAgregadoMedio& A);
  static void CompletarBAC(TTarjetas& Linea, const TRespuestaVentanaProveedor& Respuesta);
  static bool OfreceCuentaCorriente(TCobrarLogica& L) {
    return L.HayAfiliado() && L.Principal().HayPromocionAfiliado(L.CodigoAfiliado());
  }
};

// Applies the medium's rule about operations before its routine runs, so a routine behind
// SoloVenta or ConReembolso need not check again.
TRenglonPago* TAgregadoMedio::Ejecutar() {
  switch (Medio.Operaciones) {
    // The routine receives sales, returns and exchanges alike and tells them apart itself where it
    // matters, as Efectivo and PinPad do.
    case TOperacionesMedio::Todas: break;
    case TOperacionesMedio::SoloVenta:
      if (Operacion != 0) return nullptr;
      break;
    case TOperacionesMedio::ConReembolso:
      if (Operacion == 2) return nullptr;
      // A return does not reach Medio.Agregar: the earlier payment is given back instead of
      // opening the provider's payment window.
      if (Operacion == 1) return Reembolso(*this);
      break;
  }
  return Medio.Agregar(*this);
}

// Builds the line first and adds it last, so an exchange or a closed machine window leaves the
// existing lines untouched.
TRenglonPago* TAgregadoMedio::Efectivo(TAgregadoMedio& A) {
  auto Linea = NuevaLinea(kEfectivo, QStringLiteral("EFE"), MedioPago::Efectivo, A.Monto);
  if (EfectivoPorMaquina()) {
    // The machine takes the notes in, or pays them out on a return; an exchange moves no cash through it.
    if (A.Operacion == 2) return nullptr;
    TPedidoVentanaProveedor Pedido = A.Pedido(A.Monto, false);
    // Mode 3 pays out for a return. Mode 2 can only be a sale here, since an exchange has already
    // left above.
    Pedido.Modo = A.Operacion == 1 ? 3 : 2;
    Pedido.IdTransaccion = CrearGUID();
    const auto Respuesta = MostrarVentanaProveedor(TVentanaProveedor::Cashlogy, Pedido);
    if (!Respuesta) return nullptr;
    // What the machine reports is taken, not the amount asked for, because the customer may put in
    // more than is due.
    Linea->TotalBilletes = Respuesta->Efectivo;
    Linea->Referencia = Pedido.IdTransaccion;
  } else {
    Linea->TotalBilletes = A.Monto;
  }
  // One cash line: the notes handed over add up, and the line pays no more than what is left.
  A.L.FusionarLinea(*Linea, A.L.BuscarPagoEfectivo(), true);
  // Read before the new line is added, so it does not count against itself. With a total of 100
  // and 60 paid by other media, a cash line of 50 is cut to 40, while TotalBilletes keeps the 50
  // handed over.
  const double Tope = A.L.Total.ADouble() - Tarjetas.TotalPagos();
  Linea->Total = std::min(Linea->Total, Tope);
  Linea->TotalConCoeficiente = Linea->Total;
  A.Afiliar(*Linea);
  return A.L.RenglonEfectivo = A.L.AgregarLinea(std::move(Linea));
}

TRenglonPago* TAgregadoMedio::Propio(TAgregadoMedio& A) {
  // The order matters, because the position gives the type: the first name becomes type 20 and the
  // fourth, at index 3, type 23. AgregarPorMedio sends only captions found in this same list, so
  // indexOf does not give -1. If two names are equal, the first one wins.
  const QStringList Nombres = {A.L.NombrePagar20, A.L.NombrePagar21, A.L.NombrePagar22, A.L.NombrePagar23,
                               A.L.NombrePagar24};
  auto Linea = NuevaLinea(A.Caption, QStringLiteral("PAG"), MedioPago::Pagar(20 + Nombres.indexOf(A.Caption)), A.Monto);
  TSolicitudTexto Solicitud;
  Solicitud.Titulo = A.Caption;
  Solicitud.Texto = QStringLiteral("Ingrese número de referencia:");
  // The reference is optional: a cancelled prompt still adds the line.
  if (const auto Referencia = PedirTextoModal(Solicitud)) Linea->Referencia = *Referencia;
  return A.L.AgregarLinea(std::move(Linea));
}

TRenglonPago* TAgregadoMedio::CuentaCorriente(TAgregadoMedio& A) {
  // The account pays the whole sale on its own.
  for (const auto& Existente : Tarjetas)
    if (Existente->Tipo != MedioPago::TarjetaCuentaCorriente) {
      // A single line of another type is enough to refuse. An account line already there is
      // accepted, because it is merged with the new one below.
      Informar(QStringLiteral(
          "Para agregar Cuenta Corriente por favor elimine los renglones de medios de pago anteriores."));
      return nullptr;
    }
  auto Linea =
      NuevaLinea(kCuentaCorriente, QStringLiteral("CUENTA CORRIENTE"), MedioPago::TarjetaCuentaCorriente, A.Monto);
  // The merge works on the line's amounts, so TotalConCoeficiente is set again from Total after
  // it.
  A.L.FusionarLinea(*Linea, A.L.BuscarPagoCuentaCorriente(), false);
  Linea->TotalConCoeficiente = Linea->Total;
  // Set without checking for an empty code, because OfreceCuentaCorriente offers this medium only
  // when the sale has an affiliate.
  Linea->Referencia = A.Afiliado;
  return A.L.RenglonCuentaCorriente = A.L.AgregarLinea(std::move(Linea));
}

// Unlike Transferencia, it takes the amount as given, even past what is left to pay. Without a
// cheque number the line is dropped.
TRenglonPago* TAgregadoMedio::Cheque(TAgregadoMedio& A) {
  auto Linea = NuevaLinea(QStringLiteral("Cheque"), QStringLiteral("EFE"), MedioPago::Cheque, A.Monto);
  QString Numero;
  if (!A.L.PedirReferencia(QStringLiteral("Cheque"), QStringLiteral("Ingrese el número de cheque (hasta 36 números):"),
                           Numero))
    return nullptr;
  Linea->Referencia = Numero;
  A.Afiliar(*Linea);
  return A.L.AgregarLinea(std::move(Linea));
}

TRenglonPago* TAgregadoMedio::Transferencia(TAgregadoMedio& A) {
  // The amount is settled before the prompt because the prompt shows it: the cashier must see the
  // sum that will really be recorded, not the one typed.
  const std::optional<Currency> Cantidad = A.HastaElResto();
  if (!Cantidad) return nullptr;
  auto Linea =
      NuevaLinea(QStringLiteral("Transferencia"), QStringLiteral("EFE"), MedioPago::Transferencia, Cantidad->ADouble());
  const QString Texto = QStringLiteral("Número de Transferencia de ") + A.L.DineroConSimbolo(Cantidad->ADouble());
  QString Numero;
  if (!A.L.PedirReferencia(Texto, Texto + QStringLiteral(" (ingrese hasta 36 números):"), Numero)) return nullptr;
  Linea->Referencia = Numero;
  A.Afiliar(*Linea);
  return A.L.AgregarLinea(std::move(Linea));
}

// Gathers card type, plan, amount and, if configured, the last digits before touching the list of
// lines, so cancelling at any point leaves no trace. The total starts at 0 and is filled in once
// the amount is known.
TRenglonPago* TAgregadoMedio::Tarjeta(TAgregadoMedio& A) {
  TCobrarLogica& L = A.L;
  TTiposcondpago* Tipo = L.TarjetaElegida();
  auto Linea =
      NuevaLinea(Tipo ? Tipo->sdescripcion.ValorO({}) : QString(), L.cbTarjetas.Texto(), MedioPago::Tarjeta, 0);
  Linea->Resultado.Tarjeta = Linea->Nombre;
  // The index of the combo is used directly on CuotasCondPago, so both must be filled in the same
  // order. A hidden combo counts as no plan, whatever index it still holds.
  if (L.cbCuotas.Visible && L.cbCuotas.Indice >= 0 && L.cbCuotas.Indice < L.CuotasCondPago->Count()) {
    TCuotasxcondpago& Cuota = (*L.CuotasCondPago)[L.cbCuotas.Indice];
    // A plan without a coefficient is ignored as a whole: the line stays at coefficient 1 and
    // takes neither the plan's id nor its instalments.
    if (Cuota.rcoeficiente.Asignado()) {
      Linea->Resultado.Cuotas = Cuota.icuota.ValorO(1);
      Linea->Coeficiente = Cuota.rcoeficiente.Valor().ADouble();
      Linea->idCuotas = Cuota.id.ValorO({});
    }
  }
  Linea->iTipo = Tipo ? Tipo->itipo.ValorO(0) : 0;
  const std::optional<Currency> Cantidad = A.HastaElResto();
  if (!Cantidad) return nullptr;
  Linea->Total = Cantidad->ADouble();
  // Total keeps the part of the sale this line pays and TotalConCoeficiente what the card is
  // charged: 1000 with a coefficient of 1.1 gives 1100.
  Linea->TotalConCoeficiente = Linea->Coeficiente * Linea->Total;
  Linea->Referencia.clear();
  if (bPedirNumerosTarjeta) {
    // Asks until the answer has four characters and reads as an integer: "0042" passes, while
    // "123" and "12a4" are asked for again. Cancelling is the way out, and it drops the line.
    for (;;) {
      TSolicitudTexto Solicitud;
      Solicitud.Titulo = QStringLiteral("Tarjeta");
      Solicitud.Texto = QStringLiteral("Ingrese los últimos 4 números de la tarjeta:");
      const std::optional<QString> Digitos = PedirTextoModal(Solicitud);
      if (!Digitos) return nullptr;
      bool Entero = false;
      (void)Digitos->toInt(&Entero);
      if (Digitos->size() == 4 && Entero) {
        // Kept as text, so leading zeros survive.
        Linea->Resultado.UltimosDigitos = *Digitos;
        break;
      }
    }
  }
  A.Afiliar(*Linea);
  // A debit card that is the first line may earn the debit discount.
  const bool Debito = Linea->iTipo == 1 && Tarjetas.Count() == 0;
  // Debito has to be worked out before this call, which moves the line away and adds a row to the
  // list that was counted.
  TRenglonPago* Nuevo = L.AgregarLinea(std::move(Linea));
  // A card line that does not qualify clears the pointer, so it does not keep naming an earlier
  // row.
  L.RenglonDebito = Debito ? Nuevo : nullptr;
  return Nuevo;
}

TRenglonPago* TAgregadoMedio::PinPad(TAgregadoMedio& A) {
  TCobrarLogica& L = A.L;
  // With nothing selected the index is -1, which becomes 0, the debit option.
  const int Opcion = std::max(0, L.cbMediosCliSiTef.Indice);
  auto Linea = NuevaLinea(QStringLiteral("FISERV - ") + L.cbMediosCliSiTef.Texto(), L.cbMediosCliSiTef.Texto(),
                          Opcion == 0   ? MedioPago::FiservDebito
                          : Opcion == 1 ? MedioPago::FiservCredito
                                        : MedioPago::FiservQR,
                          A.Monto);
  // The positions of the combo become 1 for debit, 2 for credit and 122 for QR. From here on the
  // routine decides by iTipo and no longer by the position.
  Linea->iTipo = Opcion == 0 ? 1 : Opcion == 1 ? 2 : 122;
  if (TCuotasxcondpago* Cuota = L.CuotaElegida(L.cbOpcionesCliSiTef)) {
    Linea->Coeficiente = Cuota->rcoeficiente.Valor().ADouble();
    Linea->idCuotas = Cuota->id.ValorO({});
    Linea->Resultado.Cuotas = Cuota->icuota.ValorO(1);
  }
  Linea->TotalConCoeficiente = Linea->Coeficiente * Linea->Total;
  // Only credit sends the plan's instalments; debit and QR send 1 even if a plan is selected.
  const int Cuotas = Linea->iTipo == 2 ? Linea->Resultado.Cuotas : 1;
  // The pad charges the amount with the surcharge: 1000 with a coefficient of 1.15 asks for 1150.
  // The sale id goes without dashes.
  TPedidoVentanaProveedor Pedido = A.Pedido(Linea->Coeficiente != 1 ? Linea->TotalConCoeficiente : A.Monto, true);
  Pedido.Funcion = Linea->iTipo == 1 ? 0 : Linea->iTipo == 2 ? 1 : 3;
  Pedido.Cuotas = Cuotas;
  Pedido.Descripcion = Linea->Nombre + QStringLiteral(" - ") + QString::number(Cuotas) + QStringLiteral(" Cuotas");
  // The PIN pad refunds a returned sale's payment itself, given the payment's reference and date.
  if (A.Operacion != 0) {
    // Applies to returns and exchanges alike. The reference to refund is read from
    // L.ReferenciaPago here, before the answer overwrites that same field below.
    Pedido.Devolucion = true;
    Pedido.FechaADevolver = L.FechaPagoADevolver;
    Pedido.ReferenciaADevolver = L.ReferenciaPago;
    Pedido.Descripcion = QStringLiteral("Devolucion ") + Linea->Nombre;
  }
  const auto Respuesta = MostrarVentanaProveedor(TVentanaProveedor::CliSiTef, Pedido);
  if (!Respuesta) return nullptr;
  L.ReferenciaPago = Respuesta->IdPago;
  // Changed only now, because the request's description was built from the earlier name, which
  // carries the option chosen.
  Linea->Nombre = QStringLiteral("PinPad - Fiserv");
  Linea->Coeficiente = 1;
  Linea->Codigo = Linea->iTipo == 1   ? QStringLiteral("DEBITO - FISERV")
                  : Linea->iTipo == 2 ? QStringLiteral("CREDITO - FISERV")
                                      : QStringLiteral("QR - FISERV");
  Linea->Referencia = L.ReferenciaPago;
  return L.AgregarLinea(std::move(Linea));
}

// One routine serves the providers of the table; what sets them apart is the fields of
// TProveedorMedio. It asks the provider first and builds the line only from an answer, so a
// cancelled or failed payment adds nothing.
TRenglonPago* TAgregadoMedio::Proveedor(TAgregadoMedio& A) {
  TCobrarLogica& L = A.L;
  const TProveedorMedio& P = *A.Medio.Proveedor;
  // P.Cuotas is a pointer to a member that says which combo of the window holds this provider's
  // plans. It is null for providers without plans, which then charge with coefficient 1.
  TCuotasxcondpago* Cuota = P.Cuotas ? L.CuotaElegida(L.*P.Cuotas) : nullptr;
  const double Coeficiente = Cuota ? Cuota->rcoeficiente.Valor().ADouble() : 1.0;
  TPedidoVentanaProveedor Pedido = A.Pedido(A.Monto * Coeficiente, P.SinGuiones);
  if (P.TipoPago) Pedido.TipoPago = QString::fromLatin1(P.TipoPago);
  // A provider that expects instalments gets 1 when no plan applies, as with the QR entry of
  // Payway, which has no plan list.
  if (P.CuotasEnPedido) Pedido.Cuotas = Cuota ? Cuota->icuota.ValorO(1) : 1;
  Pedido.QR = P.QR;
  if (P.CashOut) {
    bool ConCashOut = false;
    // Cancelling this prompt cancels only the withdrawal: the amount becomes 0 and the payment
    // goes on.
    if (UsarCashOutMP) {
      const auto Retiro = MostrarInputNumberDecimal(QStringLiteral("CashOut Mercado Pago"),
                                                    QStringLiteral("Ingrese la cantidad de dinero a retirar:"));
      ConCashOut = Retiro.has_value();
      L.ImporteCashOut = Retiro.value_or(0);
    }
    // ImporteCashOut is written above only when the setting is on, so ConCashOut keeps an amount
    // left from before out of the request.
    Pedido.ImporteCashOut = ConCashOut ? L.ImporteCashOut : 0;
    // The customer sees payment and withdrawal together: 1000 and 200 show as 1200, while
    // Pedido.Importe stays at 1000 and the withdrawal travels in its own field.
    Pedido.CaptionTotal = AgregarSimboloMoneda(CurrencyATextoConMiles(2, DesdeDouble(A.Monto + Pedido.ImporteCashOut)));
  }
  const auto Respuesta = MostrarVentanaProveedor(P.Ventana, Pedido);
  if (!Respuesta) {
    // A withdrawal asked for a payment that did not go through is not made either.
    if (P.CashOut) L.ImporteCashOut = 0;
    return nullptr;
  }
  // The window remembers the payment's reference unless the provider opts out, as Clover and BAC
  // do; the line receives it below in either case.
  if (P.GuardaReferencia) L.ReferenciaPago = Respuesta->IdPago;
  const QString Nombre = P.Nombre ? QString::fromUtf8(P.Nombre) : A.Caption;
  // The card name in the answer goes first if the provider gives one; otherwise the provider's
  // fixed name, or the caption chosen when it has none. The line's Total is the amount without
  // surcharge.
  auto Linea =
      NuevaLinea(P.NombreDeRespuesta && !Respuesta->NombreTarjeta.isEmpty() ? Respuesta->NombreTarjeta : Nombre,
                 QString::fromLatin1(P.Codigo), QString::fromLatin1(P.Tipo), A.Monto);
  // Replaces the whole Resultado, so it must come before the instalments are written into it
  // below.
  if (P.CopiaResultado) Linea->Resultado = Respuesta->Resultado;
  if (P.CuotasEnLinea) {
    Linea->Coeficiente = Coeficiente;
    if (Cuota) {
      Linea->idCuotas = Cuota->id.ValorO({});
      Linea->Resultado.Cuotas = Cuota->icuota.ValorO(1);
    }
    Linea->TotalConCoeficiente = Coeficiente * A.Monto;
  }
  Linea->Referencia = Respuesta->IdPago;
  if (P.CashOut) Linea->CashOut = Pedido.ImporteCashOut;
  // Runs last, so a provider's own step can override what the common code has filled in.
  if (P.Completar) P.Completar(*Linea, *Respuesta);
  return L.AgregarLinea(std::move(Linea));
}

// Refunds an earlier payment through its provider and records it as a line. The steps must keep
// their order: the reference, the confirmation, the refund, and only then the line.
TRenglonPago* TAgregadoMedio::Reembolso(TAgregadoMedio& A) {
  TCobrarLogica& L = A.L;
  const TProveedorMedio& P = *A.Medio.Proveedor;
  // Stored in L because the provider's refund routine takes the reference from there.
  L.ReferenciaPago = L.SRefPagoDevuelto();
  if (MensajeModal(QCoreApplication::applicationName(),
                   QStringLiteral("Vamos a hacer el reembolso en ") + QString::fromUtf8(P.Reembolso) +
                       QStringLiteral(" de ") + A.CaptionTotal +
                       QStringLiteral(" esta accion no se puede deshacer. Esta seguro?"),
                   TTipoMensaje::Confirmacion, TJuegoBotones::SiNo) != TBoton::Si)
    return nullptr;
  // The money goes back before the line exists, so a refused refund leaves no line that claims it
  // was made.
  if (!P.Reembolsar(A)) return nullptr;
  auto Linea = NuevaLinea(P.Nombre ? QString::fromUtf8(P.Nombre) : A.Caption, QString::fromLatin1(P.Codigo),
                          QString::fromLatin1(P.Tipo), A.Monto);
  // The line carries the reference of the payment given back, which ties the return to the
  // original charge.
  Linea->Referencia = L.ReferenciaPago;
  return L.AgregarLinea(std::move(Linea));
}

// A missing client and a rejected refund end the same way, with the message that sends the cashier
// to the manual refund.
bool TAgregadoMedio::ReembolsarPointPlus(TAgregadoMedio& A) {
  const auto Cliente = ClientePointPlus();
  QString Error;
  // The token is a static member shared by the whole class, so the configured one is set again
  // just before the call that needs it.
  if (Cliente) TMercadoPagoPointPlus::AccessToken = mpAccess_token;
  if (Cliente && Cliente->Reembolsar(A.L.ReferenciaPago, A.Monto, Error)) return true;
  ErrorDeDevolucion(
      QStringLiteral("Mercado Pago"),
      QStringLiteral("Error al hacer la devolucion del pago.\r\n Si recibe varias veces este mensaje, realice "
                     "la devolucion manual desde la pagina de Mercado Pago."));
  return false;
}

bool TAgregadoMedio::ReembolsarPayway(TAgregadoMedio& A) {
  // The token is requested first; without one the reversal is not attempted and the cashier gets
  // the same error.
  const bool Token = PaywayObtenerAccessToken().has_value();
  if (Token &&
      PaywayReversar(A.L.ReferenciaPago, QStringLiteral("Reembolso"), A.Monto).startsWith(QStringLiteral("OK:")))
    return true;
  ErrorDeDevolucion(QStringLiteral("Payway"), QStringLiteral("Error al hacer la devolucion del pago.\r\n"));
  return false;
}

// The one refund routine that can answer true although the provider's call failed: the cashier may
// choose to go on, and Reembolso then adds the line as usual.
bool TAgregadoMedio::ReembolsarMercadoPagoQR(TAgregadoMedio& A) {
  QString Error;
  if (MercadoPagoReembolsar(A.L.ReferenciaPago, Error)) return true;
  // The credit note may still be issued: the cashier refunds by hand on the provider's site.
  return MensajeModal(QStringLiteral("Mercado Pago"),
                      QStringLiteral("Error al hacer la devolucion del pago.\r\n Realice la devolucion manual desde la "
                                     "pagina de Mercado Pago.\r\n¿Realizar la nota de crédito de todas formas?"),
                      TTipoMensaje::Confirmacion, TJuegoBotones::SiNo) == TBoton::Si;
}

// Blocks until the service confirms the chargeback or the time runs out. Having the request
// accepted is not enough for a line to be added.
bool TAgregadoMedio::ReembolsarBind(TAgregadoMedio& A) {
  const auto Cliente = CrearQRBind(sQRBindCodigoCaja, sQRBindComercio);
  QString Error;
  if (!Cliente || !Cliente->crearContracargo(A.L.ReferenciaPago, A.Monto, Error)) {
    ErrorDeDevolucion(QStringLiteral("Bind"), QStringLiteral("Error al hacer la devolucion del pago."));
    return false;
  }
  // The chargeback is confirmed later by the service: ask every three seconds for three minutes.
  const QDateTime Inicio = Ahora();
  QString Estado;
  // An empty state means there is no news yet. Each round waits before asking, so the 180000 ms
  // allow about 60 questions, fewer if the service is slow to answer.
  while (Estado.isEmpty() && Inicio.msecsTo(Ahora()) < 180000) {
    EsperarBind(3000);
    Estado = Cliente->consultarNotificacionesDeContracargo(A.L.ReferenciaPago);
  }
  // A timeout leaves the state empty, so it gives false just like a state other than DEVUELTA, and
  // Reembolso adds no line.
  return Estado == QStringLiteral("DEVUELTA");
}

// Called through TProveedorMedio::Completar once the common code has filled the line, so what is
// set here stands.
void TAgregadoMedio::CompletarBAC(TTarjetas& Linea, const TRespuestaVentanaProveedor& Respuesta) {
  // The terminal's own program reads the card: its digits and brand come back apart.
  Linea.CashOut = 0;
  Linea.Last4Digits = Respuesta.UltimosDigitos;
  Linea.Resultado.UltimosDigitos = Respuesta.UltimosDigitos;
  Linea.Resultado.Tarjeta = Respuesta.TextoTarjeta;
}

// --- The table ----------------------------------------------------------------------------------

namespace {

using TV = TVentanaProveedor;
using TO = TOperacionesMedio;
using A = TAgregadoMedio;

// Sets the two fields given here and leaves the rest at the defaults of TProveedorMedio. The
// helpers below take a description by value and return the changed copy, so the calls can be
// nested.
TProveedorMedio Proveedor(TVentanaProveedor Ventana, const char* Tipo) {
  TProveedorMedio P;
  P.Ventana = Ventana;
  // Only the pointer is kept, so the text must last as long as the table; string literals do.
  P.Tipo = Tipo;
  return P;
}

// A provider that answers the card and the payment details, which the line takes.
TProveedorMedio ConDetalles(TProveedorMedio P) {
  P.NombreDeRespuesta = true;
  P.CopiaResultado = true;
  return P;
}

// Names the combo that holds the plans and has the coefficient and instalments written on the line
// as well as charged.
TProveedorMedio ConPlanes(TProveedorMedio P, TListaCobrar TCobrarLogica::*Cuotas) {
  P.Cuotas = Cuotas;
  P.CuotasEnLinea = true;
  return P;
}

// The name appears in the confirmation question. A routine set here is also what makes DeProveedor
// mark the medium as ConReembolso.
TProveedorMedio ConReembolso(TProveedorMedio P, const char* Nombre, bool (*Reembolsar)(TAgregadoMedio&)) {
  P.Reembolso = Nombre;
  P.Reembolsar = Reembolsar;
  return P;
}

// These descriptions must stay above kMediosCobro: globals of one file are built in the order they
// are written, and DeProveedor reads their fields while the table is being built.
const TProveedorMedio kMercadoPagoQR = [] {
  TProveedorMedio P =
      ConReembolso(Proveedor(TV::MercadoPagoQR, "mercadopago"), "Mercado Pago", &A::ReembolsarMercadoPagoQR);
  P.CopiaResultado = true;
  P.CashOut = true;
  return P;
}();
const TProveedorMedio kMPPoint = Proveedor(TV::MPPoint, "mercadopago");
const TProveedorMedio kMPPointPlus =
    ConReembolso(ConPlanes(ConDetalles(Proveedor(TV::MPPointPlus, "mercadopago")), &TCobrarLogica::cbCuotasMercadoPago),
                 "Mercado Pago", &A::ReembolsarPointPlus);
const TProveedorMedio kUnicobros = ConDetalles(Proveedor(TV::Unicobros, "unicobros"));
// The common part of the two Payway entries, not an entry itself. It must be defined before them,
// because they copy it.
const TProveedorMedio kPayway = [] {
  TProveedorMedio P = ConReembolso(ConDetalles(Proveedor(TV::Payway, "payway")), "Payway", &A::ReembolsarPayway);
  P.Nombre = "Payway";
  P.CuotasEnLinea = true;
  P.CuotasEnPedido = true;
  return P;
}();
const TProveedorMedio kPaywayTarjeta = [] {
  TProveedorMedio P = kPayway;
  P.Cuotas = &TCobrarLogica::cbCuotasPayway;
  P.TipoPago = "CARD";
  return P;
}();
// Without a plan list the coefficient stays 1 and the request asks for 1 instalment, although the
// fields for instalments are inherited as true.
const TProveedorMedio kPaywayQR = [] {
  TProveedorMedio P = kPayway;
  P.TipoPago = "QR_CODE";
  return P;
}();
const TProveedorMedio kYappy = ConDetalles(Proveedor(TV::Yappy, "yappy"));
// A transfer through the provider is a transfer line, as a transfer the cashier types in.
const TProveedorMedio kMPTransferencia = [] {
  TProveedorMedio P = Proveedor(TV::MPTransferencia, "transferencia");
  P.Nombre = "Transferencia";
  P.Codigo = "EFE";
  return P;
}();
// The terminal prints its own reference on the slip: it is the line's alone.
const TProveedorMedio kClover = [] {
  // ConDetalles lets the card name in the answer go before "Clover", which is used when the answer
  // brings no name.
  TProveedorMedio P = ConDetalles(Proveedor(TV::Clover, "clover"));
  P.Cuotas = &TCobrarLogica::cbCuotasClover;
  P.SinGuiones = true;
  P.Nombre = "Clover";
  P.Codigo = "CLOVER";
  P.GuardaReferencia = false;
  return P;
}();
const TProveedorMedio kBind = ConReembolso(Proveedor(TV::QRBind, "qrbind"), "Bind", &A::ReembolsarBind);
const TProveedorMedio kSuperPos = [] {
  TProveedorMedio P = Proveedor(TV::SuperPos, "superpos");
  P.Nombre = "SuperPos";
  return P;
}();
const TProveedorMedio kSuperPosQR = [] {
  TProveedorMedio P = kSuperPos;
  P.QR = true;
  return P;
}();
const TProveedorMedio kBAC = [] {
  TProveedorMedio P = Proveedor(TV::BAC, "transferencia");
  P.Nombre = "Transferencia";
  P.Codigo = "EFE";
  P.GuardaReferencia = false;
  P.Completar = &A::CompletarBAC;
  return P;
}();

// Depends on the window's combo, so the card types must be loaded before asking which media are
// offered.
bool HayTarjetas(TCobrarLogica& L) { return !L.cbTarjetas.Items.isEmpty(); }
bool OfreceMercadoPagoQR(TCobrarLogica&) { return CredencialesMercadoPago() && Ofrecible(TV::MercadoPagoQR); }
bool OfreceMPPoint(TCobrarLogica&) {
  return CredencialesMercadoPago() && !Blanco(mpDevice_Name) && Ofrecible(TV::MPPoint);
}
bool OfreceMPPointPlus(TCobrarLogica&) {
  // Here the access token is required and the id and secret do not replace it. "<Ninguna>" is not
  // blank, so it needs its own comparison to count as no device.
  return !Blanco(mpAccess_token) && !Blanco(mpPointPlusDevice) && mpPointPlusDevice != QStringLiteral("<Ninguna>") &&
         Ofrecible(TV::MPPointPlus);
}
bool OfreceUnicobros(TCobrarLogica&) {
  // The test runs inside Ofrecible, so an exception while reading the configuration hides this
  // medium and does not stop the others from being offered.
  return Ofrecible(TV::Unicobros, [] { return UnicobrosConfigurado(UnicobrosDevice, UnicobrosDeviceCompany); });
}
bool OfrecePayway(TCobrarLogica&) {
  return Ofrecible(TV::Payway, [] { return PaywayConfigurado(); });
}
bool OfreceYappy(TCobrarLogica&) {
  return Ofrecible(TV::Yappy, [] { return YappyConfigurado(); });
}
bool OfreceMPTransferencia(TCobrarLogica&) {
  return TransferenciasMP && CredencialesMercadoPago() && Ofrecible(TV::MPTransferencia);
}
// Clover and the PIN pad charge the shop's card types: without any they are not offered.
bool OfreceClover(TCobrarLogica& L) {
  return HayTarjetas(L) && Ofrecible(TV::Clover, [] { return ConectorClover() != nullptr; });
}
bool OfrecePinPad(TCobrarLogica& L) {
  // No connector, no pad and a pad that is not present all give the same result, the medium left
  // out. The pad is asked only once its pointer is known to exist.
  return HayTarjetas(L) && Ofrecible(TV::CliSiTef, [] {
           const auto Conector = ConectorCliSiTef();
           TPinPad* Pad = Conector ? Conector->PinPad() : nullptr;
           return Pad && Pad->IsPresent();
         });
}
bool OfreceBind(TCobrarLogica&) { return !sQRBindCodigoCaja.isEmpty() && Ofrecible(TV::QRBind); }
bool OfreceSuperPos(TCobrarLogica&) {
  return !SuperPosAccessToken.isEmpty() && !SuperPosHost.isEmpty() && Ofrecible(TV::SuperPos);
}
bool OfreceBAC(TCobrarLogica&) { return !Blanco(TerminalBacPOSID) && Ofrecible(TV::BAC); }

// Ofrecido may be null, as for cash, cheque and transfer, which have no condition of their own;
// ClavePromocion may be null too.
TMedioCobro Medio(const char* Caption, bool (*Ofrecido)(TCobrarLogica&), int Imagen, bool Electronico,
                  const char* ClavePromocion, TRenglonPago* (*Agregar)(TAgregadoMedio&)) {
  TMedioCobro M;
  M.Caption = Caption;
  M.Ofrecido = Ofrecido;
  M.Imagen = Imagen;
  M.Electronico = Electronico;
  M.ClavePromocion = ClavePromocion;
  M.Agregar = Agregar;
  return M;
}

TMedioCobro DeProveedor(const char* Caption, bool (*Ofrecido)(TCobrarLogica&), int Imagen, bool Electronico,
                        const char* ClavePromocion, const TProveedorMedio& Proveedor,
                        TOperacionesMedio Operaciones = TOperacionesMedio::Todas) {
  TMedioCobro M = Medio(Caption, Ofrecido, Imagen, Electronico, ClavePromocion, &A::Proveedor);
  // Keeps the address, not a copy, so the description must be one of the constants above; a
  // temporary would leave a dangling pointer.
  M.Proveedor = &Proveedor;
  // A refund routine wins over the Operaciones argument, so a provider that can refund always goes
  // through Reembolso on a return.
  M.Operaciones = Proveedor.Reembolsar ? TOperacionesMedio::ConReembolso : Operaciones;
  return M;
}

TMedioCobro ConAtajo(TMedioCobro M, const char* Atajo) {
  M.Atajo = Atajo;
  return M;
}

}  // namespace

// The pictures are indexes into kImagenesMediosDePago: 0 clover, 1 cash, 2 Mercado Pago, 3 card,
// 4 transfer, 5 cheque, 6 PIN pad, 7 Bind, 8 Payway, 9 Unicobros.
namespace {

// Captions act as keys: MedioCobro returns the first match, so each must be unique. They are
// compared as Latin-1, so a caption with characters outside it would not match.
const TMedioCobro kMediosCobro[] = {
    // caption, offered when, picture, electronic, promotions key, and the routine or the provider
    Medio("Efectivo", nullptr, 1, false, "EFECTIVO", &A::Efectivo),
    Medio("Tarjeta", &HayTarjetas, 3, false, nullptr, &A::Tarjeta),
    Medio("Cuenta Corriente", &A::OfreceCuentaCorriente, 3, false, "CTACTE", &A::CuentaCorriente),
    ConAtajo(DeProveedor("Mercado Pago (QR)", &OfreceMercadoPagoQR, 2, true, "QR", kMercadoPagoQR),
             " - Mercado Pago QR (F7)"),
    DeProveedor("Mercado Pago (Point)", &OfreceMPPoint, 2, true, "MPPOINT", kMPPoint),
    ConAtajo(DeProveedor("Mercado Pago (Point Plus/Smart)", &OfreceMPPointPlus, 2, true, "MPPOINT", kMPPointPlus),
             " - Mercado Pago Point (F8)"),
    DeProveedor("Unicobros", &OfreceUnicobros, 9, true, nullptr, kUnicobros, TO::SoloVenta),
    DeProveedor("Payway (Tarjeta)", &OfrecePayway, 8, true, nullptr, kPaywayTarjeta),
    DeProveedor("Payway (QR)", &OfrecePayway, 8, true, "QR", kPaywayQR),
    DeProveedor("Yappy", &OfreceYappy, 3, true, nullptr, kYappy, TO::SoloVenta),
    DeProveedor("Mercado Pago (Transferencia)", &OfreceMPTransferencia, 2, true, nullptr, kMPTransferencia),
    ConAtajo(DeProveedor("Clover - Fiserv", &OfreceClover, 0, true, "CLOVER", kClover), " - FISERV (F9)"),
    Medio("PinPad - Fiserv", &OfrecePinPad, 6, true, nullptr, &A::PinPad),
    DeProveedor("Bind (QR)", &OfreceBind, 7, true, "QR", kBind),
    DeProveedor("PVS - SuperPos", &OfreceSuperPos, 3, true, nullptr, kSuperPos, TO::SoloVenta),
    // The QR entry of the same terminal is not counted among the electronic media.
    DeProveedor("PVS - SuperPos QR", &OfreceSuperPos, 3, false, "QR", kSuperPosQR, TO::SoloVenta),
    Medio("Cheque", nullptr, 5, false, "CHEQUE", &A::Cheque),
    Medio("Transferencia", nullptr, 4, false, "TRANSFERENCIA", &A::Transferencia),
    DeProveedor("BAC", &OfreceBAC, 4, true, nullptr, kBAC),
};

}  // namespace

// A view of the static array, not a copy: it stays valid for the whole run, but must not be read
// while other files' globals are still being built.
std::span<const TMedioCobro> MediosCobro() { return kMediosCobro; }

// Kept out of the table, so it is not found by caption. One entry serves the five media of the
// shop, because Propio takes the name from the addition and not from this empty caption.
const TMedioCobro kMedioPropio = Medio("", nullptr, 1, false, nullptr, &A::Propio);

// The caption must match exactly, capitals included; nullptr means the table has no such medium.
const TMedioCobro* MedioCobro(const QString& Caption) {
  for (const TMedioCobro& M : kMediosCobro)
    if (Caption == QLatin1String(M.Caption)) return &M;
  return nullptr;
}

// --- Adding a line ------------------------------------------------------------------------------

void TCobrarLogica::AgregarPorMedio(const QString& Caption, Currency Importe, Currency Pagado) {
  // The shop's own media are found by the names it gave them, before the table: only cash through
  // the machine goes ahead of a medium of the shop's that is also called "Efectivo".
  const QStringList Propios = {NombrePagar20, NombrePagar21, NombrePagar22, NombrePagar23, NombrePagar24};
  // The empty caption is excluded because it would match an own medium left without a name. A shop
  // medium called "Cheque" therefore takes the place of the table's, while "Efectivo" does so only
  // when the machine does not handle cash.
  const bool Propio =
      !Caption.isEmpty() && Propios.contains(Caption) && !(Caption == kEfectivo && EfectivoPorMaquina());
  const TMedioCobro* Medio = Propio ? &kMedioPropio : MedioCobro(Caption);
  // An unknown caption is ignored without a message.
  if (!Medio) return;
  // The values follow the order in which TAgregadoMedio declares its fields. The operation is read
  // once here, so the whole addition works with the same one.
  TAgregadoMedio Agregado{*this, *Medio, Caption, Importe, Pagado, Principal().TipoOperacion()};
  // The closing step runs only when a row was added; after a cancelled or refused medium it is
  // skipped.
  if (TRenglonPago* Nuevo = Agregado.Ejecutar()) TerminarAgregado(Nuevo, Caption);
}
