#pragma once
// The payment window's logic: what TfrmCobrar loads, offers, computes and adds, without a widget.
// The window (checkout/ui/ucobrar.h) is a thin view over one TCobrarLogica: its controls show the
// state below under their own names (cbMediosDePago, edtTotal, lblVuelto ...) and hand every key,
// click and change to the handler of the same name. The logic tells the view through
// IVistaCobrar. It works over the program-wide payment lines (Tarjetas), the sale in progress
// (promotions, totals, affiliate, preselected payment) and IPrincipalPago (the main window's other
// state). Main thread only; the recalculation is a queued call on the same thread.
//
// The implementation is split by concern: ucobrar_logica.cpp (loading, media, keys, confirming,
// the returned sale), ucobrar_recalculo.cpp (the recalculation after every change),
// ucobrar_agregar.cpp (adding a payment line: the checks, the rows, merging and finishing) and
// ucobrar_medios.cpp (the media table: what each medium asks and adds).

#include "checkout/utarjetas.h"
#include "data/currency.h"
#include "platform/memtable.h"
#include "records/cuotasxcondpago.h"
#include "records/tiposcondpago.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TVentaEnCurso;

// The main window's state that the payment window reads and writes beyond the sale in progress.
// Every member has a neutral default (a sale, no returned sale, nothing shown).
class IPrincipalPago {
public:
  virtual ~IPrincipalPago() = default;
  // 0 sale, 1 return, 2 exchange.
  virtual int TipoOperacion() const { return 0; }
  // The id of the sale being returned (empty when none).
  virtual QString IdVentaDevuelta() const { return {}; }
  // The sale customer's sCondicionIVA ("Eventual" ...).
  virtual QString CondicionIVACliente() const { return {}; }
  // The customer table drops its filter and moves to the customer of sCodCliente "1".
  virtual void UbicarClienteConsumidorFinal() {}
  // The customer display's payment state (2 paying, 7 idle).
  virtual void SetEstadoCustomerDisplay(int /*Estado*/) {}
  // The main window's status label shows Texto (empty clears it).
  virtual void MostrarEstado(const QString& /*Texto*/) {}
  // The sale totals recomputed and shown (MostrarTotales of the sale screen).
  virtual void MostrarTotales() {}
  // Whether the promotions engine finds a type-0 promotion for the affiliate code.
  virtual bool HayPromocionAfiliado(const QString& /*CodigoAfiliado*/) { return false; }
  // Resets the affiliate-promotion factor to 1 and its amount to 0.
  virtual void ReiniciarPromocionAfiliado() {}
};

// A list control's state: its captions, the selected index (-1 none) and whether it is visible.
struct TListaCobrar {
  QStringList Items;
  int Indice = -1;
  bool Visible = true;
  QString Texto() const { return Indice >= 0 && Indice < Items.size() ? Items[Indice] : QString(); }
  bool Seleccionar(const QString& Caption) {
    const int i = Items.indexOf(Caption);
    if (i < 0) return false;
    Indice = i;
    return true;
  }
  void Limpiar() {
    Items.clear();
    Indice = -1;
  }
};

// The text of a payment line's row: "efectivo" Nombre + amount + " (pagó con " + amount + ")";
// "tarjeta" + " (total con coeficiente " + amount + ")"; "cheque" or "transferencia" with a
// non-blank reference + " (Ref: " + the reference + ")"; any other Nombre + amount. Amounts in
// money format with the company decimals and the currency symbol.
QString TextoRenglonPago(const TTarjetas& Pago);

// The pictures of the payment media, in the order the media list refers to them: the resource
// names under ":/mediospago/" (without ".svg").
inline const char* const kImagenesMediosDePago[] = {"clover", "efectivo", "mercadopago", "tarjeta", "transferencia",
                                                    "cheque", "pinpad", "bind", "payway", "unicobros"};

// One row of the payments box (TRenglonTarjetas without its widgets).
class TRenglonPago {
public:
  TRenglonPago(TTarjetas* Pago, bool ConBotonEliminar);
  TTarjetas* Pago;             // the line it shows (owned by Tarjetas)
  bool ConBotonEliminar;       // the gift-card row has none
  int Tag;                     // 1 for a cash line, else 0
  bool ConDigitos = false;     // the card digits box (bPedirNumerosTarjeta on a "tarjeta" line)
  std::function<void()> OnEliminar;
  QString Texto() const { return Pago ? TextoRenglonPago(*Pago) : QString(); }
};

class IVistaCobrar {
public:
  virtual ~IVistaCobrar() = default;
  // Something of the state changed: show it.
  virtual void Refrescar() {}
  // The window closes with that modal result (1 OK, 2 Cancel).
  virtual void Cerrar(int /*Resultado*/) {}
  // Whether the amount field can take the focus; focus it.
  virtual void EnfocarImporte() {}
  // Selects the whole text of the amount field.
  virtual void SeleccionarImporte() {}
};

class TCobrarLogica : public QObject {
  // The media table's routines add the lines through the rows and prompts below.
  friend struct TAgregadoMedio;

public:
  explicit TCobrarLogica(TVentaEnCurso* Venta = nullptr, IPrincipalPago* Principal = nullptr, QObject* parent = nullptr);
  ~TCobrarLogica() override;

  void EstablecerVista(IVistaCobrar* Vista) { m_vista = Vista; }
  // Whether the window charges a sale in progress (not an account's payment).
  bool DeUnaVenta() const { return m_venta != nullptr; }

  // --- Fields of the window ---
  Currency Total;
  Currency TotalSinBonificacion;
  Currency ImporteGiftCard;
  Currency PorcentajeBonificacionEfectivo;
  Currency PorcentajeBonificacionDebito;
  Currency CoeficienteBonificacion = Currency(1);
  Currency Vuelto;
  Currency ImporteIngresado;
  QString ReferenciaPago;
  QString FechaPagoADevolver;
  QString IdVenta;
  bool AplicaBonificacionEfectivo = false;
  bool AplicaBonificacionDebito = false;
  double ImporteCashOut = 0;
  bool HayPromocionesPorMedioDePago = false;
  bool PromocionQuitada = false;
  bool PromocionesPorMedioAnuladas = false;
  int IndiceUltimoPago = -1;
  TRenglonPago* UltimoRenglonPago = nullptr;
  TRenglonPago* RenglonEfectivo = nullptr;
  TRenglonPago* RenglonDebito = nullptr;
  TRenglonPago* RenglonCuentaCorriente = nullptr;
  std::unique_ptr<TListaTiposcondpago> TiposCondPagoTarjetas;
  std::unique_ptr<TListaCuotasxcondpago> CuotasCondPago;
  double SaldoAfiliado = 0;
  QString NombrePagar20, NombrePagar21, NombrePagar22, NombrePagar23, NombrePagar24;

  // --- The window's tables ---
  TMemTable TiposCondPago;
  TMemTable CuotasXCondPago;
  TMemTable MediosDePago;  // the payments of a sale being returned

  // --- The controls' state ---
  TListaCobrar cbMediosDePago, cbTarjetas, cbCuotas;
  TListaCobrar cbMediosCliSiTef, cbOpcionesCliSiTef;
  TListaCobrar cbTarjetasMercadoPago, cbCuotasMercadoPago;
  TListaCobrar cbTarjetasClover, cbCuotasClover;
  TListaCobrar cbTarjetasPayway, cbCuotasPayway;
  bool pnlTarjetasVisible = false, pnlCliSiTefVisible = false, pnlTarjetasMercadoPagoVisible = false,
       pnlTarjetasCloverVisible = false, pnlTarjetasPaywayVisible = false;
  QString edtTotal = QStringLiteral("0,00");
  QString lblVuelto, lblAhorro, lblInfo, lblDescripcionPago;
  QString lblTotalMercadoPago, lblTotalClover, lblTotalPayway;
  bool lblDescripcionPagoVisible = false;
  bool btnAgregarEnabled = false;
  QString btnMonto[4] = {QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("500"), QStringLiteral("1000")};
  // The rows of pnlPagos, in order.
  const std::vector<std::unique_ptr<TRenglonPago>>& Renglones() const { return m_renglones; }
  int ModalResult = 0;

  // --- The window's handlers ---
  // FormCreate: the quick amounts from /Billetes, the card types and user media, the plans (data
  // version 11 or more), the first card type. Loading failures are swallowed.
  void FormCreate();
  // FormShow: promotions by medium, a new empty Tarjetas, the gift-card line, the amount, the
  // media offered, the hint, the first medium, a returned sale's payments, the preselected payment.
  void FormShow();
  // FormClose: the customer display back to idle.
  void FormClose();
  void CargarTarjetas();
  void CargarMediosDisponibles();
  void cbMediosDePagoChange();
  void cbTarjetasChange();
  void cbTarjetasMercadoPagoChange();
  void cbTarjetasCloverChange();
  void cbTarjetasPaywayChange();
  void cbMediosCliSiTefChange();
  void cbCuotasMercadoPagoChange();
  void cbCuotasCloverChange();
  void cbCuotasPaywayChange();
  // Selects a medium by caption and runs the medium change; false when it is not offered.
  bool SeleccionarMedio(const QString& Caption);
  void actEfectivoExecute();
  void actTarjetaExecute();
  void actMPQRExecute();
  void mpPointPlusExecute();
  void actCloverExecute();
  // The amount field's text changed (the Mercado Pago plan label follows it).
  void edtTotalChange(const QString& Texto);
  // Enter in the amount field: add a line while short, otherwise confirm.
  void edtTotalEnter();
  // A quick amount button (0 .. 3).
  void btnMontoClick(int Indice);
  void actGrabarExecute();
  void actCancelarExecute();
  void CargarMediosDePago();

  // --- The recalculation ---
  // Queued to run after the current event.
  void SolicitarRecalculo();
  void RecalcularPagos();
  void PagoEliminado();
  void AplicarPromocionesPorMedioDePago();
  void QuitarPromocionesPorMedioDePago(const QString& Clave);
  void AplicarBonificacionMedioDePago();
  void ActualizarRenglonEfectivo();
  void ActualizarVuelto();
  Currency CalcularVuelto() const;
  TTarjetas* BuscarPagoEfectivo() const;
  TTarjetas* BuscarPagoDebito() const;
  TTarjetas* BuscarPagoCuentaCorriente() const;

  // --- Adding a payment line ---
  void btnAgregarClick();
  // Deletes a row as its delete button does (TRenglonTarjetas.Eliminar).
  void EliminarRenglon(TRenglonPago* Renglon);

  // The medium is an electronic one of the media table.
  static bool EsMedioElectronico(const QString& Medio);
  // The picture of a medium of the list in kImagenesMediosDePago; -1 for a caption it does not offer.
  int ImagenMedioDePago(const QString& Medio) const;
  // The amount of edtTotal as money (grouping removed, 0 when no number or out of range).
  Currency ImporteEscrito() const;
  // Whether edtTotal holds an amount below kImporteMaximo (or no number, which reads as 0).
  bool ImporteEnRango() const;
  // Amounts from this one up are refused: the money type cannot hold them.
  static constexpr double kImporteMaximo = 1e14;

private:
  IVistaCobrar& Vista() { return m_vista ? *m_vista : m_vistaNula; }
  QString FormatoImporteEmpresa(Currency Valor) const;
  QString DineroConSimbolo(double Valor) const;
  bool HayAfiliado() const;
  QString CodigoAfiliado() const;
  void LimpiarRenglones();
  TRenglonPago* AgregarLinea(std::unique_ptr<TTarjetas> Linea, bool ConBotonEliminar = true);
  TRenglonPago* RenglonDe(const TTarjetas* Pago) const;
  void LlenarCuotas(TListaCobrar& Lista, const QString& CondPago);
  void CambioTarjetaProveedor(int iTipo, TListaCobrar& Cuotas);
  void CambioCuotasProveedor(TListaCobrar& Cuotas, QString& Etiqueta, const QString& Texto);
  // The plan of a visible list with a coefficient (nullptr otherwise).
  TCuotasxcondpago* CuotaElegida(const TListaCobrar& Cuotas) const;
  TTiposcondpago* TarjetaElegida() const;
  // Adds a line of the medium of that caption through its entry of the media table
  // (checkout/umedioscobro.h); nothing for a caption the table does not have.
  void AgregarPorMedio(const QString& Caption, Currency Importe, Currency Pagado);
  bool PedirReferencia(const QString& Titulo, const QString& Texto, QString& Respuesta);
  void TerminarAgregado(TRenglonPago* Nuevo, const QString& Medio);
  void FusionarLinea(TTarjetas& Nueva, TTarjetas* Vieja, bool ConBilletes);
  QString SRefPagoDevuelto();
  void RefundBind(Currency Importe);

  TVentaEnCurso* m_venta;
  IPrincipalPago* m_principal;
  IPrincipalPago m_principalNulo;
  IVistaCobrar* m_vista = nullptr;
  IVistaCobrar m_vistaNula;
  std::vector<std::unique_ptr<TRenglonPago>> m_renglones;
  bool m_recalculoPendiente = false;
  bool m_enfocarImporte = false;  // a medium change: the recalculation focuses the amount field
  QStringList m_mediosUsuario;  // the user-defined media, in load order
  IPrincipalPago& Principal() { return m_principal ? *m_principal : m_principalNulo; }
  const IPrincipalPago& Principal() const { return m_principal ? *m_principal : m_principalNulo; }
};

// The BIND refund wait's pause: sleeps the milliseconds while window messages are processed (a
// local event loop). Tests replace it (with a clock that moves); empty restores the default.
void EstablecerEsperaBind(std::function<void(int Milisegundos)> Espera);
