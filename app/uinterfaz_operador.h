#pragma once
// The sale screen adapted to the settings, the company and point-of-sale data (ConfigurarInterfaz)
// and to the logged-in operator's role (AcomodarInterfazAlOperador, which ConfigurarInterfaz runs
// as its last steps). Both set every control they touch from the current data, never toggle it,
// so running them again gives the same screen. They work on the controls named in
// TControlesVentaPrincipal; a control left null is skipped, a hook left empty does nothing.

#include "data/globales.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QTableView;
class QWidget;
class TComandosPrincipales;

// Program-wide flags set here and read elsewhere.
// ModoDesarrollo and SinPermisoStock are program-wide values of the shared utilities.

// The table column of the sales grid ("Mesa", counted with the colour column) and the stock
// column of the product grid.
inline constexpr int kColumnaMesaVentas = 13;
inline constexpr int kColumnaStockProductos = 4;

struct TControlesVentaPrincipal {
  QPointer<QWidget> Ventana;              // the window the role's action permissions apply to
  TComandosPrincipales* Comandos = nullptr;  // when set, its permission pass is used

  // ConfigurarInterfaz
  QPointer<QComboBox> sbListaPrecios;
  QPointer<QLabel> lblEmpresa;
  QPointer<QWidget> lblTitDescuento, lblTitPrecioU;
  QPointer<QWidget> pnlTotales, pnlTotal, pnlTotalNeto, pnlTotalDescuentos, pnlTotalImpuestos;
  QPointer<QAction> actMainDescuentos, actMainCambiarLista, actMainMesa, actPaywaySettlement;
  QPointer<QWidget> lblClienteListaPrecio, sbListaDePrecio, sbImpirmirComanda, sbCambioDeMesa, sbComensales;
  QPointer<QTableView> dbgVentas;
  // The two supplier-product menu entries.
  QPointer<QAction> actPedidosPorProveedor, actListadoPedidosPorProveedor;
  QPointer<QWidget> imgPropaganda, vsBarraMesas;

  // AcomodarInterfazAlOperador
  QPointer<QAction> actIVAVentas, actConfigOpciones, actNuevoProducto, actEditarProducto, actMainNuevoCliente,
      actNuevaCompra, actMainCierreDelDia, actNuevaTransferenciaStock, actNuevoMovStock, actInventario,
      actVentasReImprimirEnLaComandera, actVentasReimprimirTicket, actMainImprimirVenta, actImprimirGuardarTicket,
      actClienteDNI, actMainCambiarCliente;
  QPointer<QWidget> btnOpcionesEncabezado;  // the header bar's options button
  QPointer<QWidget> sbAgregarProducto, sbEditarProducto, sbEditClient, sbDNICliente, sbCambiarCliente, sbNuevoCliente;
  QPointer<QTableView> ProductosGrid;
  QPointer<QWidget> pnlBottom;

  // Hooks into the sale screen and later subsystems.
  std::function<int()> NumeroMesaActual;           // 0: no table open on screen
  std::function<void()> OcultarImpuestos;          // without it the net and tax panels are hidden here
  std::function<void(bool)> PanelOfreceProductos;  // the customisable panel offers products or not
  std::function<void()> RepintarBarraMesas;
  std::function<void()> HabilitarRubros;
  std::function<void()> ActualizarCaptionGrabar;
  std::function<bool()> PaywayConfigurado;         // empty: not configured
};

// Fills the action and menu pointers of the controls from the window's children by object name.
void TomarAcciones(TControlesVentaPrincipal& Controles, QObject* Ventana);

// --- The computations --------------------------------------------------------------------------

// "LISTA PRECIOS 1 (F7)" ... for each of the company's price lists.
QStringList TextosListasDePrecios(int Cantidad);
// The VAT condition upper-cased, not trimmed, is "RESPONSABLE MONOTRIBUTO".
bool EsMonotributo(const QString& CondicionIVA);
// The change-price-list command shows with more than one list, no fixed default list and the
// operator's permission.
bool VerCambiarLista(int CantidadListas, int ListaPredeterminada, bool Permiso);
// The table command's caption: "Mesa N (F9)" with a table open, "Mostrador (F9)" otherwise.
QString TextoMesa(int NumeroMesa);
// The table command's visibility: shown with tables; without tables hidden unless delivery is
// used, and then left as it is (nullopt).
std::optional<bool> VisibilidadMesa(int CantidadDeMesas, bool UsaDelivery);
// The customer document command: a live kind-0 promotion on a ".txt" customer type, or one of
// the two accounts that always use it.
bool VerClienteDNI(bool HayPromocionDNI, const QString& Realm);

struct TSupervisores {
  bool Hay = false;        // HaySupervisores: HayOperadoresConCodigoSupervisor
  bool OperadorEs = false; // OperadorEsSupervisor
};
// From the operators table: some operator has a code longer than one character and other than 0,
// and the logged-in operator (UsuarioLogin without realm) has one longer than one character. A
// missing column or a database error gives both false.
TSupervisores CalcularSupervisores();
// The company row's bModoDesarrollo is "T" (false without the column).
bool LeerModoDesarrollo();
// A live, active kind-0 promotion whose first condition is a customer type ending in ".txt".
bool HayPromocionClienteDNI();

// --- The routines ---------------------------------------------------------------------------------

void ConfigurarInterfaz(TControlesVentaPrincipal& Controles);
void AcomodarInterfazAlOperador(TControlesVentaPrincipal& Controles);
