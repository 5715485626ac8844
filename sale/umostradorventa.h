#pragma once
// The counter road of the sale in progress: the product search of the product field and its
// list, the scale labels it decodes, adding a product as a sale line, deleting a line with its
// supervisor code, reason and audit row, and the line hooks to the open table's or delivery's
// order and to the sale view. One instance beside the sale (the main window owns both); it
// installs itself into the sale's line-changed and deletion hooks. Everything runs on the main
// thread.

#include "data/currency.h"
#include "sale/uventaencurso.h"
#include "sale/uvistamostrador.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class TMemTable;
class TPanelItem;

// The order store and the tables of the sale screen, as the line hooks call them. The default
// does nothing (logged): nothing opens a table or a delivery order before that work is installed.
class IPedidosVenta {
public:
  virtual ~IPedidosVenta() = default;
  virtual void CrearPedidoDeMesa(int Mesa, int Estado);
  virtual void CrearPedidoItemDeMesa(const QString& idProducto, int idRenglon, int Mesa);
  virtual void BorrarPedidoItemDeMesa(const QString& idProducto, int idRenglon, int Mesa);
  virtual void CrearPedidoDelivery(int a, int b, int c, int d);
  virtual void CrearPedidoItemDelivery(const QString& idProducto, int idRenglon);
  virtual void BorrarPedidoItemDelivery(const QString& idProducto, int idRenglon);
  virtual void HabilitarAccionesMesa();
};

// Calls of the counter into work other pieces build. Each empty one is logged and has the
// result given.
struct TGanchosMostrador {
  // --- The sale totals (installed with the totals routines of the sale) ---
  std::function<void()> CalcularTotales;             // empty: nothing (the totals stay)
  std::function<QString()> ObtenerLabelDescuentos;   // empty: an empty caption
  std::function<void()> AplicarPromociones;          // empty: CalcularTotales
  std::function<void()> CambioVendedor;              // empty: nothing
  std::function<long double()> LimiteDescuentoOperador;  // empty: 100
  std::function<void(const QString& Origen)> BroadcastCustomerDisplay;  // empty: nothing
  // --- The sale screens ---
  TEventoRenglon RengVentasOnChangeQuantity;  // empty: nothing (the engine does not rerun)
  TEventoRenglon RengVentasOnChangePrice;
  TEventoRenglon RengVentasOnDblClick;        // the line editor; empty: nothing
  TClickSeccionEvent RengVentasOnClickSeccion;
  std::function<void()> PintarBotonMesa;             // empty: nothing
  std::function<void()> RepintarMesaActualDiferido;  // queued after the event; empty: nothing
  std::function<void()> actRubroExecute;             // the department sale; empty: nothing
  // --- Other subsystems ---
  // The kitchen's cancellation ticket of a printed line: the product row, the table, the
  // line's name and quantity. Empty: nothing is printed.
  std::function<void(TMemTable& Producto, int Mesa, const QString& Nombre, Currency Cantidad)>
      ImprimirComandaRenglonEliminado;
  // The serial scale: the weight, −1 when it cannot be read; progress texts through the callback.
  // Empty: −1.
  std::function<double(const std::function<void(const QString&)>& Progreso)> LeerPesoBalanzaSerial;
  std::function<void(Currency Cantidad)> CreaMovStockItem;  // the stock tab; empty: nothing
  std::function<void()> NuevoProducto;                      // the catalogue; empty: nothing
  std::function<void(const QString& Linea1, const QString& Linea2)> EnviarACustomerDisplay;
  std::function<void(Currency Total)> TotalEnCobro;  // the payment window's two amount fields
  std::function<void()> MostrarPromociones;
  std::function<void()> LimpiarPanelPromocion;
};

class TMostradorVenta : public QObject {
public:
  // Installs itself into the sale's line-changed and deletion hooks.
  explicit TMostradorVenta(TVentaEnCurso& Venta, IVistaMostrador* Vista = nullptr, IPedidosVenta* Pedidos = nullptr,
                           QObject* parent = nullptr);
  ~TMostradorVenta() override;
  TMostradorVenta(const TMostradorVenta&) = delete;
  TMostradorVenta& operator=(const TMostradorVenta&) = delete;

  TVentaEnCurso& Venta;
  TGanchosMostrador Ganchos;
  IVistaMostrador& Vista() { return m_vista ? *m_vista : m_vistaNula; }
  void EstablecerVista(IVistaMostrador* Vista) { m_vista = Vista; }
  IPedidosVenta& Pedidos() { return m_pedidos ? *m_pedidos : m_pedidosNulos; }
  void EstablecerPedidos(IPedidosVenta* Pedidos) { m_pedidos = Pedidos; }

  // --- Product search (sale/ubuscarproducto.cpp) ---
  // 500 ms; the view restarts it on every key and starts it on a change of the text.
  QTimer tmrBuscarProducto;
  // A key in the field restarts the timer; a change of the text starts it when stopped and shows
  // the list for a text, the sale detail for an empty field.
  void TeclaEnBuscador();
  void edtProductoChange(const QString& Texto);
  // The search tick over the field's text. Never raises.
  void tmrBuscarProductoTimer(const QString& Texto);
  // Enter in the product field; returns the field's new text.
  QString edtProductoKeyDown(const QString& Texto);
  // Whether a key reaches the field: in barcode-only mode only the editing, digit and function
  // keys (Qt key codes; Numpad: the key came from the numeric pad).
  static bool TeclaAceptadaEnBuscador(int Tecla, bool TeclaNumerica);
  // Escape in the field: the list hidden, the field cleared and focused.
  void EscapeEnBuscador();
  // Up (-1) or Down (+1) while the list shows: Productos moves, not past either end. False when
  // the key is not consumed.
  bool MoverEnLista(int Direccion, bool ListaVisible);
  // Enter or a double click on the list's current row.
  void ProductosGridAceptar();
  // What the stock tab's line entry asks of the lookup: the code's single quotes removed, and the
  // sale's pending quantity, price and picked product left alone; a scale label's quantity
  // (kilograms, 0 for none) comes back here instead, for the stock tab to apply.
  struct TBusquedaStock {
    Currency CantidadEtiqueta;
  };
  // The lookup of one code on the frame's indexes, with the scale label and what follows a found
  // or missing product. Stock: the stock tab's lookup (see TBusquedaStock); null for the sale's.
  void BuscarProductoEnIndices(const QString& Codigo, const QString& Texto, TBusquedaStock* Stock = nullptr);
  // A quick-access product button.
  void ClickBtnPRD(const TPanelItem& Sender, const QString& Texto);
  void sbAgregarProductoClick();
  // "-*" and a code: the product field is cleared and the first line of that code or barcode is
  // deleted (nothing when SoloVerificar, which the search tick passes). True when the text was
  // such a command.
  bool QuitarRenglonPorCodigo(const QString& Texto, bool SoloVerificar);
  // The delivery order being edited is not in preparation: the message, and true.
  bool DeliveryNoEditable();

  // The colours the product grid asks for one cell; plain values for the grid to draw.
  struct TColoresCelda {
    bool TextoRojo = false;
    QString Fondo;                  // the first column: the colour text of sColor, or "white"
    bool ContrasteDelTema = false;  // a selected row: the font contrasts with the theme's colour
    bool Negrita = false;           // the fourth column
  };
  TColoresCelda ColoresCelda(int Columna, bool Seleccionada);

  int ContadorEsperaNumerica = 0;

  // --- Adding (sale/uagregarproducto.cpp) ---
  // Adds the current row of Productos; the created or incremented line, or nullptr. Raises the
  // scale's errors and those of the line's setters.
  TRengVentas* AgregarProducto(bool AbrirOpciones);
  // Raises the pending line's double-click with OpcionesAlAgregar set.
  void AbrirOpcionales();
  // actRubro enabled and shown when an active type "U" product exists and codes are not
  // barcode-only. Raises the database failure of the count.
  void HabilitarRubros();
  QString NombreSufijoPendiente;
  TRengVentas* RenglonOpcionesPendiente = nullptr;
  bool OpcionesAlAgregar = false;  // the line editor's confirm button then reads "AGREGAR"
  // 500 ms; stopped by every add and started again when a line resulted.
  QTimer tmrPromociones;
  // Stops the timer and queues one AplicarPromociones.
  void tmrPromocionesTimer();

  // --- Deleting (sale/ueliminarrenglon.cpp) ---
  // The whole procedure: supervisor code, reason, audit row, add-ons, kitchen, order, row.
  void EliminarRenglon(TRengVentas& Renglon);

  // --- Hooks to orders and the view (sale/uganchospedido.cpp) ---
  void SincronizarRenglonConPedido(TMemTable& Renglones);
  // ContarEnCaja false: the line leaves only to be made again at once (the line editor's rebuild of
  // the add-on lines), so it is no deleted sale line of the cash box.
  void QuitarRenglonDePedido(TMemTable& Renglones, bool ContarEnCaja = true);
  void RefrescarTrasEliminar();
  void MostrarTotales();
  void EnfocarBuscador();
  void ActualizarVendedorEnPedido();

private:
  // Helpers of the totals hooks.
  void CalcularTotales();
  void AplicarPromociones();
  // The weight of the scale for the current product; raises the two errors of the scale.
  Currency LeerPesoBalanza();
  TRengVentas* NuevoRenglon();
  void EliminarAdicionales(TRengVentas& Renglon);
  bool TablaAbierta() const;
  bool DeliveryAbierto() const;
  void LimpiarVenta(bool MantenerMesa);
  void RepintarMesa();
  // The search itself, after the tick's checks.
  void Buscar(QString Texto);
  bool AgregarListaItems(const QString& Texto);
  void AgregarPares(const QString& Texto);
  void CantidadAntesDeAsterisco(const QString& Texto, QString& Codigo);
  void OrdenarLista(bool PorCodigo);

  IVistaMostrador* m_vista = nullptr;
  IVistaMostrador m_vistaNula;
  IPedidosVenta* m_pedidos = nullptr;
  IPedidosVenta m_pedidosNulos;
  QString m_ordenLista;
  bool m_buscadorLimpiado = false;  // the removal by code cleared the product field
  bool m_permisoStockLeido = false;
  bool m_permisoStock = false;
  QString m_operadorPermisoStock;
};
