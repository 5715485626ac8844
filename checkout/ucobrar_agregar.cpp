// Adding a payment line: the entry checks, the rows, merging and finishing; what each medium
// asks and adds is its entry of the media table (ucobrar_medios.cpp).
#include "checkout/ucobrar_logica.h"
#include "checkout/umedioscobro.h"
#include "data/globales.h"
#include "data/globales_textos.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>
#include <cmath>

namespace {

// Both captions are compared with the text selected in cbMediosDePago, so they have to match the
// list's captions character for character; btnAgregarClick chooses its checks by that comparison.
const QString kEfectivo = QStringLiteral("Efectivo");
const QString kCuentaCorriente = QStringLiteral("Cuenta Corriente");

Currency Abs(Currency Valor) { return Valor < Currency() ? -Valor : Valor; }
Currency DesdeDouble(double Valor) { return Currency::DesdeDouble(Valor, TRedondeo::MitadLejosDeCero); }

void Informar(const QString& Texto) { MensajeModal(QString(), Texto, TTipoMensaje::Informacion); }

}  // namespace

// --- Rows ---------------------------------------------------------------------------------------

void TCobrarLogica::LimpiarRenglones() {
  // Tarjetas is left alone, so the caller empties it, as FormShow does. The four shortcuts point
  // into m_renglones and are reset with it, or they would dangle.
  m_renglones.clear();
  UltimoRenglonPago = RenglonEfectivo = RenglonDebito = RenglonCuentaCorriente = nullptr;
}

TRenglonPago* TCobrarLogica::RenglonDe(const TTarjetas* Pago) const {
  for (const auto& Renglon : m_renglones)
    if (Renglon->Pago == Pago) return Renglon.get();
  return nullptr;
}

TRenglonPago* TCobrarLogica::AgregarLinea(std::unique_ptr<TTarjetas> Linea, bool ConBotonEliminar) {
  // The address is taken before the move, because Linea is empty afterwards and the row needs a
  // pointer to the line that Tarjetas now owns.
  TTarjetas* Pago = Linea.get();
  IndiceUltimoPago = Tarjetas.Add(std::move(Linea));
  auto Renglon = std::make_unique<TRenglonPago>(Pago, ConBotonEliminar);
  if (ConBotonEliminar) Renglon->OnEliminar = [this] { PagoEliminado(); };
  m_renglones.push_back(std::move(Renglon));
  // The vector holds unique_ptrs, so this pointer stays valid when later rows make the vector
  // grow; it ends when the row is erased.
  return m_renglones.back().get();
}

void TCobrarLogica::EliminarRenglon(TRenglonPago* Renglon) {
  if (!Renglon) return;
  const int Indice = Tarjetas.IndexOf(Renglon->Pago);
  if (Indice >= 0) Tarjetas.Delete(Indice);
  // The line has just been deleted, so the row drops its pointer before the callback runs. The
  // callback is stored inside the row, which is why the row is erased last.
  Renglon->Pago = nullptr;
  if (Renglon->OnEliminar) Renglon->OnEliminar();
  // Shortcuts to this row are cleared while it still exists; after the erase below they would
  // point at freed memory.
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
  // The old amounts are read before the line is deleted: a new line of 300 over an old one of 200
  // ends at 500. Vieja must not be used after this call.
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

// Asks again until the answer has at most 36 characters and, with bPedirNumerosTarjeta on, is not
// blank. Cancelling returns false and leaves Respuesta untouched; an accepted answer is returned
// untrimmed.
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

// Reads whichever record MediosDePago stands on: the payment being reloaded while
// CargarMediosDePago runs, the last one afterwards. Gives an empty text when no payments were
// loaded.
QString TCobrarLogica::SRefPagoDevuelto() {
  if (!MediosDePago.Active() || MediosDePago.IsEmpty()) return {};
  return MediosDePago.FieldByName(QStringLiteral("sRefPago")).AsString();
}

// --- btnAgregarClick ----------------------------------------------------------------------------

void TCobrarLogica::btnAgregarClick() {
  // Checked first because ImporteEscrito turns an out-of-range amount into 0, which would then be
  // reported as a zero amount. The field goes back to what is left: Total 1000 with 400 paid
  // proposes 600.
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
    if (EsRealmCreditoAfiliados(RealmLogin)) {
      if (!HayAfiliado()) {
        Informar(QStringLiteral("No identificó al afiliado."));
        return;
      }
      // The member SaldoAfiliado hides the global function of the same name, hence the leading
      // "::". A return (operation 1) is not held to the balance.
      SaldoAfiliado = ::SaldoAfiliado(CodigoAfiliado());
      if (!(SaldoAfiliado > Importe.ADouble()) && Operacion != 1) {
        Informar(QStringLiteral("El saldo disponible (%1) no es suficiente.").arg(FormatearImporteConMiles(SaldoAfiliado)));
        return;
      }
    }
  }
  // A call that arrives while an earlier one is still waiting on a prompt stops here, so one click
  // cannot add two lines.
  if (!btnAgregarEnabled) return;
  btnAgregarEnabled = false;
  struct THabilitar {
    TCobrarLogica* Logica;
    // Runs on each exit below, exceptions included, so the button cannot stay disabled after a
    // refused or failed payment.
    ~THabilitar() {
      if (Logica->PromocionQuitada) Logica->PromocionesPorMedioAnuladas = true;
      Logica->btnAgregarEnabled = true;
      Logica->Vista().Refrescar();
    }
  } Habilitar{this};

  const Currency Pagado = Abs(DesdeDouble(Tarjetas.TotalPagos()));
  ImporteIngresado = Abs(Importe);
  const Currency Restante = Abs(Total) - Pagado;
  // Works on magnitudes, so a negative Total is compared the same way. With 600 left, a card may
  // enter 600.01 but not 600.02. Cash is exempt because the excess becomes change.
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

void TCobrarLogica::TerminarAgregado(TRenglonPago* Nuevo, const QString& Medio) {
  UltimoRenglonPago = Nuevo;
  // The bonus is applied before the paid sum is read, so the comparison with Total sees its
  // effect.
  AplicarBonificacionMedioDePago();
  const double Pagado = Tarjetas.TotalPagos();
  ActualizarRenglonEfectivo();
  const bool Electronico = EsMedioElectronico(Medio);
  if (bVentaTarjetaEnBlanco && iTipo != 1 && Principal().CondicionIVACliente() == QStringLiteral("Eventual") && Electronico)
    Principal().UbicarClienteConsumidorFinal();
  bool Confirmar = false;
  // Once Total is covered, an electronic medium or machine cash confirms by itself, while other
  // media set the field to zero and wait for the cashier. With 400 paid of 1000 the field proposes
  // 600.
  if (!(Total.ADouble() > Pagado)) {
    const bool ConMaquina = Medio == kEfectivo && EfectivoPorMaquina();
    if (Electronico || ConMaquina) Confirmar = true;
    else edtTotalChange(FormatoImporteEmpresa(Currency()));
  } else {
    edtTotalChange(FormatoImporteEmpresa(Abs(Total) - Abs(DesdeDouble(Pagado))));
  }
  ActualizarVuelto();
  if (m_venta) m_venta->BroadcastCustomerDisplay(QStringLiteral("Agregar Medio de Pago"));
  Vista().Refrescar();
  // Confirming can close the window, so the change, the customer display and the view are brought
  // up to date first.
  if (Confirmar) actGrabarExecute();
}
