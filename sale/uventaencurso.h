#pragma once
// The sale in progress: one instance for the program's life, owned by the main window. It works
// on the main window's in-memory tables (handed to it as the window declares them), holds the
// sale lines in creation order, each under its name, and every per-sale value the sale Parts read
// and write. It tells the screen through IVistaVenta (sale/uvistaventa.h); without a view it runs
// alone. Everything runs on the main thread.

#include "data/currency.h"
#include "data/fechahora.h"
#include "sale/uRengVentas.h"
#include "sale/uvistaventa.h"

#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;
class TGiftcards;
class TMemTable;

// The main window's in-memory tables the sale works on. Productos carries its indexes ixdID,
// ixsCodProducto and ixsEan to ixsEan5; the current row of Clientes is the sale's customer and
// that of Vendedores its seller; tblRenglones has the columns CreaEstructura("Renglones", ...)
// gives it (the local table's and the working columns).
struct TTablasVenta {
  TMemTable& Productos;
  TMemTable& Clientes;
  TMemTable& Vendedores;
  TMemTable& Operadores;
  TMemTable& Promociones;
  TMemTable& ProductosExtendido;
  TMemTable& tblRenglones;
};

// Calls of the sale into work that other pieces build. Each has a defined result while empty.
struct TGanchosVenta {
  // After a line was added or changed, with the lines table on its row: the open table's or
  // delivery's order follows it. Empty: nothing happens.
  std::function<void(TMemTable& Renglones)> SincronizarRenglonConPedido;
  // The deletion of a line (supervisor code, reason, record, kitchen, order, row). Empty: the
  // request is logged and the line stays.
  std::function<void(TRengVentas& Renglon)> EliminarRenglon;
};

class TVentaEnCurso : public QObject {
public:
  explicit TVentaEnCurso(const TTablasVenta& Tablas, IVistaVenta* Vista = nullptr, QObject* parent = nullptr);
  ~TVentaEnCurso() override;
  TVentaEnCurso(const TVentaEnCurso&) = delete;
  TVentaEnCurso& operator=(const TVentaEnCurso&) = delete;

  TMemTable& Productos;
  TMemTable& Clientes;
  TMemTable& Vendedores;
  TMemTable& Operadores;
  TMemTable& Promociones;
  TMemTable& ProductosExtendido;
  TMemTable& tblRenglones;

  // The screen; a view that does nothing while none is set (the view must outlive the sale or be
  // unset first).
  IVistaVenta& Vista() { return m_vista ? *m_vista : m_vistaNula; }
  void EstablecerVista(IVistaVenta* Vista) { m_vista = Vista; }
  TGanchosVenta Ganchos;

  // --- The lines ---
  // Creates a line over the current row of tblRenglones under the given name and tells the view.
  // Raises when a line of that name is already in the sale.
  TRengVentas* CrearRenglon(const QString& Nombre, bool EditarPrecioUnitario, bool ShowDiscount, bool EditarCantidades,
                            bool PuedeEditar);
  // The lines of the sale, in creation order (a deleted line has left it).
  const std::vector<TRengVentas*>& Renglones() const { return m_orden; }
  // The line of that name; nullptr when none.
  TRengVentas* Renglon(const QString& Nombre) const;
  // The name of the line of a tblRenglones row: "RengVentas" + idRenglon, or + idProducto
  // without hyphens under bAgruparProductosIdenticos.
  static QString NombreRenglon(const QString& idRenglonOProducto);
  QString NombreRenglonDeFila(TDataSet& Fila) const;
  // The line of the current row of a lines table (the sale's or a copy of it); nullptr when none.
  TRengVentas* RenglonDeFila(TDataSet& Fila) const;
  // Takes a line out of the sale at once (Eliminado set, its panel hidden); the object is
  // released after the current event, so a handler of the same event may still read it.
  void QuitarRenglon(TRengVentas& Renglon);

  // --- Hooks ---
  void SincronizarRenglonConPedido(TMemTable& Renglones);
  void EliminarRenglon(TRengVentas& Renglon);

  // --- Options and add-ons ---
  // Hangs every add-on line under its parent (its own panel hidden, a nested row in the parent).
  void VincularAdicionalesAnidados();
  // Copies the add-on lines of a line into its Adicionales list, each once.
  void CargarAdicionalesExistentesEnLista(TRengVentas* Renglon);

  // --- Stock ---
  // The product's rStock (0 when not found) less the quantity of every line of that product in
  // tblRenglones, except the line whose idRenglon is idRenglon (none when empty). The lines
  // table is left unfiltered; the current rows of both tables stay where they were.
  Currency ObtenerStockDisponible(const QString& idProducto, const QString& idRenglon = {}) const;

  // --- The customer of the sale ---
  // sCondicionIVA of the current row of Clientes; empty without a customer.
  QString CondicionIVACliente() const;

  // --- Reset ---
  // Every per-sale value back to its start value and the lines emptied (tblRenglones too, the
  // objects released after the current event); TipoOperacion back to 0. NumeroMesaActual stays
  // (only the table routines move it), and so do Creando and Inicializado.
  void Reiniciar();

  // --- Per-sale values ---
  Currency CantidadAAgregar = Currency(1);
  Currency PrecioAAgregar;
  bool CantidadYaIndicada = false;
  QString idProductoBuscado;
  bool VentaACredito = false;
  QString idClienteVenta;
  QString idClienteBuscado;
  QString DNIAfiliado;
  QString NombreAfiliado;
  QString CodigoAfiliado;
  // The affiliate data the promotions and the charge read: the affiliate code.
  const QString& DatosAfiliado() const { return CodigoAfiliado; }
  Currency TotalVenta, TotalNeto, TotalImpuestos, TotalDescuentos, TotalPromociones, TotalDescuentosConIVA,
      TotalPromocionesConIVA, TotalPercepcionRG532923;
  int NumeroMesaActual = 0;
  QString idPedidoDelivery;
  bool PedidoDeliveryEnPreparacion = false;
  std::unique_ptr<TGiftcards> GiftCardAplicada;
  Currency PorcentajeDescuentoGlobal;
  Currency PorcentajePromocionEfectivo;
  Currency PorcentajePromocionDebito;
  QString LeyendaPromocionEfectivo;
  QString LeyendaPromocionDebito;
  Currency PorcentajePromocionCliente;
  Currency ProporcionPromocionCliente = Currency(1);
  int ContadorRenglones = 0;
  bool PedidoLANPendiente = false;
  // Busy flags.
  bool AplicandoPromociones = false;
  bool PromocionesCongeladas = false;
  bool AgregandoRenglon = false;
  bool ProcesoEnCurso = false;
  bool ProcesandoEnter = false;
  // Customer-display requests.
  QString OrigenBroadcast;
  TFechaHora SolicitudBroadcast;
  TFechaHora UltimoBroadcast;
  bool BroadcastLibre = true;
  // Around the numbering of new lines.
  QRecursiveMutex CandadoRenglones;
  // The main window keeps these current; the reset leaves them.
  bool Creando = false;
  bool Inicializado = false;

private:
  void LiberarPendientes();

  IVistaVenta* m_vista = nullptr;
  IVistaVenta m_vistaNula;
  std::vector<std::unique_ptr<TRengVentas>> m_renglones;  // owned, in creation order
  std::vector<TRengVentas*> m_orden;
  std::vector<std::unique_ptr<TRengVentas>> m_porLiberar;
  bool m_liberacionPendiente = false;
};
