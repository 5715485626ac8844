#pragma once
// The sale screen of the main window: the sale in progress (TVentaEnCurso), its counter
// (TMostradorVenta) and its promotions engine drawn as controls. It lays out the customer header
// (pnlFacturador), the product field, the lines (pnlDetalleProductos with one TPanelRenglonVenta
// per line), the product and customer lists, the totals, the bottom bar and the promotions
// panel, implements both views of the sale (IVistaVenta, IVistaMostrador) and holds the window's
// handlers of the sale: the customer of the sale, the clearing and the line events.
//
// The main window builds it in its creation over its frame (TMarcoVenta) and owns it; tests build
// it over a small frame of their own. Its implementation is split by concern: umain_venta.cpp
// (controls and wiring), umain_venta_vista.cpp (the views: lines, totals, promotions, header),
// umain_venta_limpiar.cpp (clearing the sale, the screen reset, the quantity and price events, the
// table button), umain_venta_eventos.cpp (the line editor's opening and the other line events)
// and umain_cliente.cpp (the customer of the sale). Main thread only.

#include "sale/umostradorventa.h"
#include "sale/uventaencurso.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QScrollArea;
class QTableView;
class QVBoxLayout;
class TComandosPrincipales;
class TBarraMesas;
class TListaImagenesSVG;
class TModeloDataSet;
class TModeloGrillaVenta;
class TMotorPromociones;
class TPanelRenglonVenta;
class TPilaRenglones;
class TfrmEditarRenglon;
class TImagenSVG;
class TRoundedColorSpeedButton;
struct TControlesVentaPrincipal;

// What the screen is built into: the frame's left column (its layout holds pnlCliente, pnlPRDSup
// and pnlVenta, the sale screen's own area) and its right panel (pnlAccesoRapido, whose layout
// holds pnlBotonesRapidos).
struct TMarcoVenta {
  QWidget* Ventana = nullptr;  // the window the actions live on
  TComandosPrincipales* Comandos = nullptr;
  QWidget* pnlLeftClient = nullptr;
  QWidget* pnlCliente = nullptr;
  QWidget* pnlPRDSup = nullptr;
  QWidget* pnlVenta = nullptr;
  QWidget* pnlAccesoRapido = nullptr;
  QWidget* pnlBotonesRapidos = nullptr;
  QLabel* lblInfo = nullptr;
  TListaImagenesSVG* Imagenes = nullptr;  // minus, plus, delete, edit
};

// Calls of the screen into the frame and into work other pieces build. Each has the result given
// while empty.
struct TEnlacesVenta {
  std::function<void()> AplicarTema;                       // the theme again; empty: nothing
  std::function<void()> IniciarServidores;                 // run by the first LimpiarForm; empty: nothing
  std::function<void(bool PrimeraLlamada)> PrepararPanelPersonalizable;  // empty: nothing
  std::function<void()> CargarPanelAccesoRapido;           // empty: nothing
  std::function<void()> LimpiarBotonesAccesoRapido;        // empty: nothing
  std::function<void()> IniciarScanner;                    // empty: nothing
  // The number keypad for the global discount; empty or answering nothing (no keypad): the text
  // dialog.
  std::function<std::optional<TRespuestaNumero>(const TSolicitudNumero&)> PedirNumero;
  std::function<bool()> NotificacionesVisibles;            // pnlNotificaciones; empty: hidden
  // The order store: the open table's stored order deleted (table, account). Empty: logged.
  std::function<void(int Mesa, int Cuenta)> BorrarPedidoDeMesa;
  // The affiliate dialog; empty: actClienteDNI stays disabled.
  std::function<bool(TMemTable& Clientes, QString& DNI, QString& Nombre, QString& Codigo)> PromocionAfiliados;
  // The state of the open table's order (7: bill requested); empty: 0.
  std::function<int(int Mesa)> EstadoPedidoMesa;
  // The line editor the start-up created; empty or answering nullptr: no line opens (logged).
  std::function<TfrmEditarRenglon*()> EditorRenglon;
  // The table picker's repaints of one table's button and of all of them; empty: nothing.
  std::function<void(int Mesa)> RepintarMesa;
  std::function<void()> RepintarMesas;
  // The frame's table command with no sender; empty: the frame's actMainMesa action.
  std::function<void()> actMainMesaExecute;
  // The catalogue's product editor on the product of that id; empty: "Editar Producto" stays
  // disabled and its command only logs.
  std::function<void(const QString& idProducto)> EditarProducto;
};

class TPantallaVenta : public QObject, public IVistaVenta, public IVistaMostrador {
  Q_OBJECT
public:
  TPantallaVenta(const TMarcoVenta& Marco, TVentaEnCurso& Venta, TMostradorVenta& Mostrador,
                 TMotorPromociones* Motor, QObject* parent = nullptr);
  ~TPantallaVenta() override;

  TMarcoVenta Marco;
  TVentaEnCurso& Venta;
  TMostradorVenta& Mostrador;
  TMotorPromociones* Motor;
  TEnlacesVenta Enlaces;

  // The sale screen's members of the operator adaptation.
  void LlenarControles(TControlesVentaPrincipal& c);

  // --- Controls ---
  QWidget* pnlFacturador = nullptr;
  QLabel* lblFactura = nullptr;
  QLabel *lblClienteRazonSocial = nullptr, *lblClienteCUIT = nullptr, *lblClienteDireccion = nullptr,
         *lblClienteListaPrecio = nullptr, *lblClienteCondVenta = nullptr, *lblVendedor = nullptr;
  TImagenSVG *sbClienteRazonSocial = nullptr, *sbClienteCUIT = nullptr, *sbClienteDireccion = nullptr,
             *sbCondPago = nullptr, *sbListaDePrecio = nullptr, *sbClienteVendedor = nullptr;
  QComboBox* sbVendedor = nullptr;
  QComboBox* sbListaPrecios = nullptr;
  QWidget *sbCambiarCliente = nullptr, *sbNuevoCliente = nullptr, *sbEditClient = nullptr, *sbDNICliente = nullptr,
          *sbSaldoCliente = nullptr;
  QWidget* sbMesa = nullptr;
  QWidget *sbCambioDeMesa = nullptr, *sbComensales = nullptr;
  TBarraMesas* vsBarraMesas = nullptr;  // the table bar, above the sale's header
  QLineEdit* edtProducto = nullptr;
  QWidget *sbAgregarProducto = nullptr, *sbEditarProducto = nullptr, *sbConsultarPrecios = nullptr;
  QWidget* pnlDetalleProductos = nullptr;
  QWidget* pnlTitulos = nullptr;  // the line titles
  QLabel *lblTitDescuento = nullptr, *lblTitPrecioU = nullptr;
  QScrollArea* sbProductos = nullptr;
  QLabel* lblLineas = nullptr;
  QWidget* pnlListProductos = nullptr;
  QTableView* ProductosGrid = nullptr;
  QWidget* pnlListClientes = nullptr;
  QLineEdit* edtCliente = nullptr;
  QTableView* ClienteGrid = nullptr;
  QWidget *pnlTotales = nullptr, *pnlTotalNeto = nullptr, *pnlTotalDescuentos = nullptr, *pnlTotalImpuestos = nullptr,
          *pnlTotal = nullptr;
  QLabel *lblNeto = nullptr, *lblDescuentos = nullptr, *lblDescuentosDesc = nullptr, *lblImpuestos = nullptr,
         *lblTotalDesc1 = nullptr, *lblTotal = nullptr;
  QWidget* pnlBottom = nullptr;
  QWidget* pnlPromociones = nullptr;
  QScrollArea* sbPromociones = nullptr;
  QLabel *lblSinPromociones = nullptr, *lblTitPromociones = nullptr;
  TRoundedColorSpeedButton* sbMostrarPromociones = nullptr;
  // The panel of a line by its name; nullptr when none.
  TPanelRenglonVenta* PanelDe(const QString& Nombre) const { return m_paneles.value(Nombre); }
  int CantidadPaneles() const { return int(m_paneles.size()); }

  // --- IVistaVenta ---
  void RenglonCreado(const QString& Nombre, const TPanelRenglon& Panel) override;
  void RenglonRefrescado(const QString& Nombre, const TPanelRenglon& Panel) override;
  void RenglonOcultado(const QString& Nombre) override;
  void RenglonLiberado(const QString& Nombre) override;
  void RestaurarFocoRenglon(const QString& Nombre, const TPanelRenglon& Panel) override;
  void ListaDePreciosMostrada(const TEstadoListaPrecios& Estado) override;
  void CondicionDeVentaMostrada(const QString& Texto, int Color, bool Negrita) override;
  void VendedorMostrado(const QString& Texto) override;
  void ComboVendedoresCargado(const TItemsVendedores& Items, const QString& idSeleccionado) override;
  void VendedorSeleccionado(const QString& idVendedor) override;
  void InicioActualizacionPromociones() override;
  void FinActualizacionPromociones() override;
  void PanelPromocionesMostrado(const TEstadoPanelPromociones& Estado) override;
  TRespuestaNumero PedirNumeroDescuento(const TSolicitudNumero& Solicitud) override;

  // --- IVistaMostrador ---
  void ListaProductosVisible(bool Visible) override;
  bool ListaEnMovimientoStock() const override;
  void ListaAPantallaVenta() override;
  // Lends the product list to another panel (the stock tab's, whose layout takes it) until the
  // sale's own search brings it back.
  void ListaAMovimientoStock(QWidget* Panel);
  // The list's selection put on the products' current row.
  void SincronizarGrillaProductos();
  void TextoProducto(const QString& Texto) override;
  void EnfocarBuscador() override;
  void TotalesMostrados(const TEstadoTotales& Estado) override;
  void GrabarHabilitado(bool Habilitado) override;
  void RubroHabilitado(bool Habilitado) override;
  void InfoBalanza(const QString& Texto) override;
  void CerrarAviso() override;
  std::optional<QString> PedirMotivoEliminacion() override;
  bool LimpiarVenta(bool MantenerMesa) override;
  void LimpiarBotonesAccesoRapido() override;
  void CargarPanelAccesoRapido() override;
  void IniciarScanner() override;

  // --- Totals area ---
  void OcultarImpuestos();
  void pnlTotalResize();
  void lblTotalClick() {}
  // --- Promotions panel ---
  void actMainMostrarPromocionesExecute();
  void LimpiarPanelPromocion();
  // --- Product field ---
  void sbAgregarProductoClick();
  void LimpiarBuscadorProductos();

  // --- Customer of the sale (umain_cliente.cpp) ---
  void actMainCambiarClienteExecute();
  void edtClienteChange(const QString& Texto);
  void ClienteGridDblClick();
  void MostrarDatosCliente(const QString& Nombre = {});
  void actMainNuevoClienteExecute();
  void sbEditClientClick();
  void actClienteDNIExecute();
  // Sets the affiliate dialog (TEnlacesVenta::PromocionAfiliados) and, with one, enables
  // actClienteDNI; empty disables it again.
  void EstablecerPromocionAfiliados(decltype(TEnlacesVenta::PromocionAfiliados) Dialogo);
  void lblClienteRazonSocialClick();
  void lblClienteDireccionClick();
  // Runs on every change of the current row or data of Clientes, once initialised, in its order.
  void DSClientesDataChange();
  // The synchronisation's download into Clientes: the handler is held back, then runs once when
  // anything changed meanwhile.
  void DesconectarEventoClientes();
  void ReconectarEventoClientes();
  void AplicarCoeficienteDGRCliente();
  // Positions Clientes by a column's value (Escape's return to the sale's customer).
  void UbicarCliente(const QString& Campo, const QString& Valor);

  // --- Clearing (umain_venta_limpiar.cpp) ---
  void actMainLimpiarVentaExecute();
  void EliminarVentaConMotivo(int Mesa);
  double TotalDeLasLineas();
  void LimpiarForm();
  bool LimpiandoVenta = false;
  void ActualizarCaptionGrabar();
  void SeleccionarVendedorDeMesa();
  void PintarBotonMesa();
  void RengVentasOnChangeQuantity(TRengVentas& Sender);
  void RengVentasOnChangePrice(TRengVentas& Sender);

  // --- Line events (umain_venta_eventos.cpp) ---
  // Opens the line editor on the line and writes back what was accepted; a Cancel while an
  // option group is unsatisfied deletes the line. Never raises: a failure shows "No se puede
  // ingresar descuento".
  void RengVentasOnDblClick(TRengVentas& Sender);
  // A section button of a line's panel: the editor opens on that section.
  void RengVentasOnClickSeccion(TRengVentas& Sender, TSeccionRenglon Seccion);
  // The table picker's deferred repaints; skipped while a line's quantity or price box has the
  // focus.
  void RepintarMesaActualDiferido();
  void RepintarMesasDiferido();
  // The table command again, so the open table's order is loaded anew.
  void RecargarMesaActual();
  void sbEditarProductoClick();
  // Whether the focus is in a line's quantity or price box.
  bool FocoEnCajaDeRenglon() const;

protected:
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  void Construir();
  void ConstruirFacturador();
  void ConstruirProductos();
  void ConstruirClientes();
  void ConstruirTotales();
  void ConstruirBottom();
  void ConstruirPromociones();
  void Conectar();
  void InstalarComandos();
  QAction* Accion(const QString& Nombre) const;
  bool TeclaEnBuscador(QKeyEvent* Evento);
  bool TeclaEnCliente(QKeyEvent* Evento);
  void OrdenarColumnasProductos();
  void OrdenarColumnasClientes();
  void SincronizarGrillaClientes();
  void EscapeClientes();

  QHash<QString, TPanelRenglonVenta*> m_paneles;
  TPilaRenglones* m_lineas = nullptr;
  TModeloDataSet* m_datosProductos = nullptr;
  TModeloDataSet* m_datosClientes = nullptr;
  TModeloGrillaVenta* m_modeloProductos = nullptr;
  TModeloGrillaVenta* m_modeloClientes = nullptr;
  QVariant RolProductos(int Fila, int Columna, int Rol);
  QVariant RolClientes(int Fila, int Columna, int Rol);
  QPointer<QWidget> m_ultimoFoco;
  QString m_columnaPrecio = QStringLiteral("rPrecioU");
  QString m_tituloPrecio = QStringLiteral("Precio");
  int m_observadorClientes = 0;
  bool m_clientesSuspendido = false;
  bool m_clientesCambiaron = false;
  bool m_enDSClientes = false;
  bool m_primeraLlamadaLimpiarForm = true;
};
