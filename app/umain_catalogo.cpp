// The main window's side of the catalogue: what the catalogue's windows read of the main window
// (TVentanaPrincipalCatalogo), installed while the window lives, and the windows' modal runner.

#include "app/ucomandos.h"
#include "app/umain.h"
#include "app/umain_paneles.h"
#include "app/umain_venta.h"
#include "catalog/ui/uInventario.h"
#include "catalog/ui/uListPrecios.h"
#include "catalog/ui/uListPromociones.h"
#include "catalog/ui/uListProductos.h"
#include "catalog/ui/uListProveedores.h"
#include "catalog/ui/uNuevaCompra.h"
#include "catalog/ui/uPedidoXProveedor.h"
#include "catalog/ui/uRecalcularStock.h"
#include "catalog/ui/ulistpedidosxproveedor.h"
#include "catalog/ui/uNuevoProducto.h"
#include "catalog/ui/umodalcatalogo.h"
#include "catalog/ui/urecepciondestock.h"
#include "catalog/uventanaprincipalcatalogo.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_stock.h"
#include "kit/MostrovaHeader.h"
#include "kit/uaviso.h"
#include "kit/uventanas.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "printing/uscanner.h"
#include "sale/umostradorventa.h"
#include "sale/uventaencurso.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

namespace {

// Answers while the main window lives; once it is gone every member does what the interface's
// own does (nothing, logged).
class TCatalogoMain : public TVentanaPrincipalCatalogo {
public:
  explicit TCatalogoMain(TfrmMain* v) : m_v(v) {}
  TMemTable* TablaEnMemoria(const QString& Nombre) override {
    return m_v ? m_v->Tablas.TablaEnMemoria(Nombre) : TVentanaPrincipalCatalogo::TablaEnMemoria(Nombre);
  }
  void HabilitarRubros() override {
    if (m_v && m_v->Enlaces.HabilitarRubros) m_v->Enlaces.HabilitarRubros(*m_v);
    else TVentanaPrincipalCatalogo::HabilitarRubros();
  }
  void CargarPanelAccesoRapido() override {
    if (m_v && m_v->Enlaces.CargarPanelAccesoRapido) m_v->Enlaces.CargarPanelAccesoRapido(*m_v);
    else TVentanaPrincipalCatalogo::CargarPanelAccesoRapido();
  }
  double FactorEscalaPantalla() override {
    return m_v ? ::FactorEscalaPantalla : TVentanaPrincipalCatalogo::FactorEscalaPantalla();
  }
  void EjecutarSincronizacion() override {
    if (!m_v || !m_v->Comandos || !m_v->Comandos->EjecutarManejador(QStringLiteral("actConfigSincronizar")))
      TVentanaPrincipalCatalogo::EjecutarSincronizacion();
  }
  std::vector<TPanelItem*> FiltrarProductosPorFamilia(const QString& Familia) override {
    if (!m_v || !m_v->Paneles) return TVentanaPrincipalCatalogo::FiltrarProductosPorFamilia(Familia);
    m_v->Paneles->FiltrarProductosPorFamilia(Familia);
    return m_v->Paneles->ProductosFiltrados;
  }
  // The serial scanner handed to a box of the editor, and back.
  void DetenerScanner() override {
    if (m_v) ::DetenerScanner();
    else TVentanaPrincipalCatalogo::DetenerScanner();
  }
  void IniciarScanner(QWidget* Edit) override {
    if (m_v) m_v->IniciarScannerEn(qobject_cast<QLineEdit*>(Edit));
    else TVentanaPrincipalCatalogo::IniciarScanner(Edit);
  }

private:
  QPointer<TfrmMain> m_v;
};

// The main window's products with no in-memory filter left on: the catalogue's windows list
// and write every product, whatever the sale screen's search was showing.
TMemTable* ProductosSinFiltro(TfrmMain& Ventana) {
  TMemTable* p = Ventana.Tablas.TablaEnMemoria(QStringLiteral("Productos"));
  if (p) {
    p->SetFiltered(false);
    p->SetFilter(QString());
  }
  return p;
}

// What each catalogue window is handed before it shows, by the command that opens it.
void AntesDeMostrarCatalogo(TfrmMain& Ventana, const QString& Accion, QDialog* Dialogo) {
  if (Accion == QLatin1String("actCambiarPrecios")) {
    if (auto* v = qobject_cast<TfrmListPrecios*>(Dialogo)) v->Productos = ProductosSinFiltro(Ventana);
  }
  // The product list.
  if (Accion == QLatin1String("actListProductos")) {
    if (auto* v = qobject_cast<TfrmListProductos*>(Dialogo)) v->Productos = ProductosSinFiltro(Ventana);
  }
  // The supplier list adds and edits the frame's own suppliers, so the frame sees them.
  if (Accion == QLatin1String("actListProveedores")) {
    if (auto* v = qobject_cast<TfrmListProveedores*>(Dialogo))
      v->Proveedores = Ventana.Tablas.TablaEnMemoria(QStringLiteral("Proveedores"));
  }
  // The purchase order shows its taxes apart only for a Responsable Inscripto company (the first
  // company row, compared exactly).
  if (Accion == QLatin1String("actPedidosPorProveedor")) {
    if (auto* v = qobject_cast<TfrmPedidoXProveedor*>(Dialogo)) {
      TMemTable& empresas = Ventana.Tablas.Empresas;
      bool inscripto = false;
      if (empresas.Active() && !empresas.IsEmpty() && empresas.IndiceCampo(QStringLiteral("sCondicionIVA")) >= 0) {
        empresas.First();
        inscripto = empresas.FieldByName(QStringLiteral("sCondicionIVA")).AsString() ==
                    QLatin1String("Responsable Inscripto");
      }
      v->bEmpresaResponsableInscripto = inscripto;
    }
  }
  // The stock count writes its move into the frame's own stock-move tables.
  if (Accion == QLatin1String("actInventario")) {
    if (auto* v = qobject_cast<TfrmInventario*>(Dialogo)) {
      v->MovStock = Ventana.Tablas.TablaEnMemoria(QStringLiteral("tblMovStock"));
      v->MovStockItems = Ventana.Tablas.TablaEnMemoria(QStringLiteral("tblMovStockItems"));
      v->Productos = ProductosSinFiltro(Ventana);
    }
  }
}

// What the frame does after a catalogue window opened by a command has closed, by that command
// (the window still exists; Resultado is its dialog result).
void DespuesDeCerrarCatalogo(TfrmMain& Ventana, const QString& Accion, QDialog* /*Dialogo*/, int Resultado) {
  // A stored count changes only documents: the stock is rebuilt from them in the background.
  if (Accion == QLatin1String("actInventario") && Resultado == mrOk) {
    if (::frmAviso) ::frmAviso->Mostrar(QStringLiteral("Recalculando stock..."));
    QApplication::processEvents();
    if (Ventana.Comandos && Ventana.Comandos->Esperar) Ventana.Comandos->Esperar(200);
    IniciarRecalculoStock(&Ventana.Tablas.Productos);
    if (::frmAviso) ::frmAviso->Mostrar(QString());
  }
  // The recalculation wrote the stock in the database: the frame's products read it back,
  // whether or not something was recalculated.
  if (Accion == QLatin1String("actRecalcularStock")) {
    if (TMemTable* productos = Ventana.Tablas.TablaEnMemoria(QStringLiteral("Productos"))) {
      try {
        if (!RecargarTablaEnMemoria(QStringLiteral("Productos"), productos))
          EscribirLog(QStringLiteral("Recalcular Stock: no se recargaron los productos"));
      } catch (const std::exception& e) {
        EscribirLog(QStringLiteral("Recalcular Stock: no se recargaron los productos: ") + MensajeDe(e));
      }
    }
  }
  // The promotions as the list left them, whatever it closed with, and an open sale priced by them.
  if (Accion == QLatin1String("actListPromociones")) {
    try {
      RecargarTablaEnMemoria(QStringLiteral("Promociones"), &Ventana.Tablas.Promociones);
    } catch (const std::exception& e) {
      EscribirLogError(QStringLiteral("Recargar Promociones: ") + MensajeDe(e));
    }
    if (Ventana.Venta && !Ventana.Venta->Renglones().empty()) Ventana.Venta->AplicarPromociones();
  }
}

// The product editor from the sale screen and the counter: the edit opens on the sale screen's
// current product, located in the frame's own products (the table the editor writes back),
// and the new product goes into them too.
void InstalarEditorProductos(TfrmMain& Ventana) {
  QPointer<TfrmMain> p(&Ventana);
  if (Ventana.PantallaVenta) {
    Ventana.PantallaVenta->Enlaces.EditarProducto = [p](const QString& idProducto) {
      if (!p) return;
      TMemTable* atach = p->Tablas.ProductosAtach;
      if (!atach || !atach->Active()) return;
      if (!atach->Locate(QStringLiteral("id"), idProducto)) {
        EscribirLog(QStringLiteral("Editar Producto: no se encuentra el producto ") + idProducto);
        return;
      }
      EditarProducto(*atach, p);
    };
    if (Ventana.PantallaVenta->sbEditarProducto) Ventana.PantallaVenta->sbEditarProducto->setEnabled(true);
  }
  if (Ventana.Mostrador)
    Ventana.Mostrador->Ganchos.NuevoProducto = [p] {
      if (!p) return;
      if (TMemTable* productos = p->Tablas.TablaEnMemoria(QStringLiteral("Productos"))) NuevoProducto(*productos, p);
    };
  if (Ventana.Comandos) {
    Ventana.Comandos->InstalarManejador(QStringLiteral("actNuevoProducto"), [p] {
      if (p && p->PantallaVenta) p->PantallaVenta->sbAgregarProductoClick();
    });
    Ventana.Comandos->InstalarManejador(QStringLiteral("actEditarProducto"), [p] {
      if (p && p->PantallaVenta) p->PantallaVenta->sbEditarProductoClick();
    });
  }
}

// The purchases commands: a new purchase, and the purchases menu's stock reception (the list of
// the purchases still to receive, themed, modal, freed when it closes).
void InstalarCompras(TfrmMain& Ventana) {
  if (!Ventana.Comandos) return;
  QPointer<TfrmMain> p(&Ventana);
  // The purchase window made once at start-up: handed the frame's new cash movements, shown
  // without waiting and kept above the other windows.
  Ventana.Comandos->InstalarManejador(QStringLiteral("actNuevaCompra"), [p] {
    if (!p) return;
    auto* v = qobject_cast<TfrmNuevaCompra*>(p->Dialogo(QStringLiteral("TfrmNuevaCompra")));
    if (!v) {
      EscribirLog(QStringLiteral("Sin ventana para actNuevaCompra"));
      return;
    }
    v->tblMovCaja = &p->Tablas.tblMovCaja;
    if (!(v->windowFlags() & Qt::WindowStaysOnTopHint)) v->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    v->show();
    v->raise();
    v->activateWindow();
  });
  Ventana.Comandos->InstalarManejador(QStringLiteral("miRecepcionDeStock"), [p] {
    if (!p) return;
    std::unique_ptr<QWidget> v(CrearVentana(QStringLiteral("TfrmRecepcionDeStock"), p));
    auto* dialogo = qobject_cast<QDialog*>(v.get());
    if (!dialogo) return;
    AplicarTemaFormulario(dialogo);
    EjecutarModalCatalogo(*dialogo);
  });
}

}  // namespace

void TfrmMain::CrearCatalogo() {
  m_catalogo = std::make_shared<TCatalogoMain>(this);
  InstalarVentanaPrincipalCatalogo(m_catalogo);
  if (Comandos) {
    QPointer<TfrmMain> p(this);
    Comandos->AntesDeMostrar = [p](const QString& Accion, QDialog* Dialogo) {
      if (p) AntesDeMostrarCatalogo(*p, Accion, Dialogo);
    };
    Comandos->DespuesDeCerrar = [p](const QString& Accion, QDialog* Dialogo, int Resultado) {
      if (p) DespuesDeCerrarCatalogo(*p, Accion, Dialogo, Resultado);
    };
  }
  InstalarEditorProductos(*this);
  InstalarCompras(*this);
}

void TfrmMain::QuitarCatalogo() {
  if (m_catalogo && HayVentanaPrincipalCatalogo() && VentanaPrincipalCatalogo() == m_catalogo)
    InstalarVentanaPrincipalCatalogo(nullptr);
  m_catalogo.reset();
}

void InstalarVentanasCatalogo() {
  InstalarEjecutorModalCatalogo([](QDialog& Ventana) { return EjecutarModal(Ventana); });
  InstalarEditarProductoListPrecios([](TMemTable& Productos, QWidget* Padre) { EditarProducto(Productos, Padre); });
  InstalarFabricaVentana(QStringLiteral("TfrmListPrecios"), [](QWidget* Padre) -> QWidget* { return new TfrmListPrecios(Padre); });
  // The product list.
  InstalarFabricaVentana(QStringLiteral("TfrmListProductos"),
                         [](QWidget* Padre) -> QWidget* { return new TfrmListProductos(Padre); });
  InstalarFabricaVentana(QStringLiteral("TfrmRecepcionDeStock"),
                         [](QWidget* Padre) -> QWidget* { return new TfrmRecepcionDeStock(Padre); });
  InstalarFabricaVentana(QStringLiteral("TfrmNuevaCompra"),
                         [](QWidget* Padre) -> QWidget* { return new TfrmNuevaCompra(Padre); });
  InstalarFabricaVentana(QStringLiteral("TfrmListProveedores"),
                         [](QWidget* Padre) -> QWidget* { return new TfrmListProveedores(Padre); });
  InstalarFabricaVentana(QStringLiteral("TfrmPedidoXProveedor"),
                         [](QWidget* Padre) -> QWidget* { return new TfrmPedidoXProveedor(Padre); });
  InstalarFabricaVentana(QStringLiteral("TfrmListPedidosPorProveedor"),
                         [](QWidget* Padre) -> QWidget* { return new TfrmListPedidosPorProveedor(Padre); });
  InstalarFabricaVentana(QStringLiteral("TfrmInventario"),
                         [](QWidget* Padre) -> QWidget* { return new TfrmInventario(Padre); });
  InstalarFabricaVentana(QStringLiteral("TfrmRecalcularStock"),
                         [](QWidget* Padre) -> QWidget* { return new TfrmRecalcularStock(Padre); });
  InstalarFabricaVentana(QStringLiteral("TfrmListPromociones"),
                         [](QWidget* Padre) -> QWidget* { return new TfrmListPromociones(Padre); });
}
