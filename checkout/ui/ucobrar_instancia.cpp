// The one payment window and the payment capture over it.
#include "kit/MostrovaLite.h"
#include "kit/uventanas.h"
#include "checkout/uanfitrioncobro.h"
#include "checkout/ucobrarventa.h"
#include "checkout/ui/ucobrar.h"
#include "data/globales.h"  // EscribirLog
#include "sale/promotions/umotorpromociones.h"
#include "sale/uventaencurso.h"

#include <QCoreApplication>

namespace {

QPointer<TfrmCobrar>& Instancia() {
  static QPointer<TfrmCobrar> Ventana;
  return Ventana;
}

// The main window of the last capture; it lives as long as the window that reads it.
std::unique_ptr<IPrincipalPago>& PrincipalDeCaptura() {
  static std::unique_ptr<IPrincipalPago> Principal;
  return Principal;
}

// The main window as the payment window sees it, through the engine that asks for the payment.
class TPrincipalDelMotor : public IPrincipalPago {
public:
  explicit TPrincipalDelMotor(TCobrarVenta* Motor) : m_motor(Motor) {}
  int TipoOperacion() const override { return m_motor ? m_motor->TipoOperacion : 0; }
  QString IdVentaDevuelta() const override { return m_motor ? m_motor->IdVentaAsociada : QString(); }
  QString CondicionIVACliente() const override {
    return m_motor && m_motor->Venta ? m_motor->Venta->CondicionIVACliente() : QString();
  }
  void UbicarClienteConsumidorFinal() override {
    if (!m_motor || !m_motor->Clientes) return;
    m_motor->Clientes->SetFiltered(false);
    (void)m_motor->Clientes->Locate(QStringLiteral("sCodCliente"), QStringLiteral("1"));
  }
  void SetEstadoCustomerDisplay(int Estado) override {
    if (m_motor && m_motor->Principal) m_motor->Principal->EstadoCustomerDisplay(Estado);
  }
  void MostrarEstado(const QString& Texto) override {
    if (!m_motor || !m_motor->Principal) return;
    IEtiquetaEstado* Etiqueta = m_motor->Principal->EtiquetaEstado();
    if (!Etiqueta) return;
    Etiqueta->SetCaption(Texto);
    Etiqueta->Repaint();
  }
  // The sale's totals recomputed and shown on the sale screen, whose display hands the new total
  // to this window; without a screen the window takes it here.
  void MostrarTotales() override {
    if (!Venta()) return;
    Venta()->CalcularTotales();
    if (!(m_motor->Principal && m_motor->Principal->MostrarTotales())) TotalEnVentanaCobrar(Venta()->TotalVenta);
  }
  // The promotions engine asked for the best customer promotion of the sale's customer; a
  // database failure is logged and counts as none.
  bool HayPromocionAfiliado(const QString& CodigoAfiliado) override {
    if (!Venta() || CodigoAfiliado.trimmed().isEmpty()) return false;
    try {
      TMotorPromociones Motor(*Venta());
      TPromocionTipo0 Promocion;
      Motor.ObtenerMejorPromocionTipo0(Promocion);
      return Promocion.bEncontrada;
    } catch (const std::exception& e) {
      EscribirLog(QStringLiteral("HayPromocionAfiliado: ") + QString::fromUtf8(e.what()));
      return false;
    }
  }
  void ReiniciarPromocionAfiliado() override {
    if (!Venta()) return;
    Venta()->ProporcionPromocionCliente = Currency(1);
    Venta()->PorcentajePromocionCliente = Currency();
  }

private:
  TVentaEnCurso* Venta() const { return m_motor ? m_motor->Venta : nullptr; }
  TCobrarVenta* m_motor;
};

}  // namespace

TfrmCobrar* FormCobrarUnico(QWidget* Padre, TVentaEnCurso* Venta, IPrincipalPago* Principal) {
  delete Instancia().data();
  Instancia() = new TfrmCobrar(Padre, Venta, Principal);
  return Instancia().data();
}

TfrmCobrar* FormCobrarActual() { return Instancia().data(); }

void LiberarFormCobrar() {
  delete Instancia().data();
  Instancia() = nullptr;
}

TResultadoCobro CapturarPago(const TSolicitudCobro& Solicitud, TVentaEnCurso* Venta, IPrincipalPago* Principal) {
  LiberarFormCobrar();
  if (!Principal) {
    PrincipalDeCaptura() = std::make_unique<TPrincipalDelMotor>(Solicitud.Motor);
    Principal = PrincipalDeCaptura().get();
  }
  if (!Venta && Solicitud.Motor) Venta = Solicitud.Motor->Venta;
  TfrmCobrar* Ventana = FormCobrarUnico(nullptr, Venta, Principal);
  TCobrarLogica& l = Ventana->Logica();
  l.Total = Solicitud.Total;
  l.TotalSinBonificacion = Solicitud.TotalSinBonificacion;
  l.PorcentajeBonificacionEfectivo = Solicitud.PorcentajeBonificacionEfectivo;
  l.PorcentajeBonificacionDebito = Solicitud.PorcentajeBonificacionDebito;
  l.ImporteGiftCard = Solicitud.ImporteGiftCard;
  l.IdVenta = Solicitud.IdVenta;
  Ventana->CaptionTitulo->AsignarTexto(Solicitud.CaptionTitulo);
  (void)EjecutarModal(*Ventana);
  // The window may have been replaced while it was shown; read the one that ran.
  TResultadoCobro r;
  if (!Instancia() || Instancia().data() != Ventana) return r;
  r.Aceptado = l.ModalResult == 1;
  r.Total = l.Total;
  r.TotalSinBonificacion = l.TotalSinBonificacion;
  r.ImporteGiftCard = l.ImporteGiftCard;
  r.Vuelto = l.Vuelto;
  r.ImporteCashOut = Currency::DesdeDouble(l.ImporteCashOut, TRedondeo::MitadLejosDeCero);
  r.ReferenciaPago = l.ReferenciaPago;
  r.AplicaBonificacionEfectivo = l.AplicaBonificacionEfectivo;
  r.AplicaBonificacionDebito = l.AplicaBonificacionDebito;
  r.DescripcionPago = l.lblDescripcionPago;
  r.HayTarjetaSeleccionada = !l.cbTarjetas.Items.isEmpty() && l.cbTarjetas.Indice >= 0;
  r.TarjetaSeleccionada = l.cbTarjetas.Texto();
  return r;
}

std::function<QWidget*(QWidget* Padre)> InstalarVentanasCobro() {
  InstalarCapturaPago([](const TSolicitudCobro& Solicitud) { return CapturarPago(Solicitud, nullptr, nullptr); });
  if (QCoreApplication* App = QCoreApplication::instance())
    QObject::connect(App, &QCoreApplication::aboutToQuit, [] { LiberarFormCobrar(); });
  return [](QWidget* Padre) -> QWidget* { return FormCobrarUnico(Padre); };
}

void TotalEnVentanaCobrar(Currency Total) {
  TfrmCobrar* Ventana = Instancia().data();
  // A window opened for an account's payment collects that amount, not the sale's.
  if (!Ventana || !Ventana->Logica().DeUnaVenta()) return;
  const Currency Absoluto = Total < Currency() ? -Total : Total;
  Ventana->Logica().Total = Absoluto;
  Ventana->Logica().TotalSinBonificacion = Absoluto;
}
