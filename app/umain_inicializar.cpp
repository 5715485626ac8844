// The main window's one-time initialisation behind the splash: the dialogs it keeps, the
// in-memory tables other subsystems read through it, the interface and the devices.
#include "app/umain.h"
#include "orders/umesa_actual.h"
#include "data/globales_indices.h"

#include "kit/MostrovaHeader.h"
#include "kit/uaviso.h"
#include "kit/usplash.h"
#include "app/ucomandos.h"
#include "app/ureloj_principal.h"
#include "app/uservicios_principal.h"
#include "kit/uventanas.h"
#include "data/globales.h"
#include "data/globales_carpetas.h"
#include "data/globales_memoria.h"
#include "data/globales_retencion.h"
#include "settings/upermisos.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>

namespace {
void Bombear() { QCoreApplication::processEvents(); }
}  // namespace

void TfrmMain::PasoSplash(int Paso, const QString& Texto) {
  if (!m_splash) return;
  if (Paso < 0) m_splash->AsignarPaso(m_splash->ProgressBar1->Valor(), Texto);
  else m_splash->AsignarPaso(Paso, Texto);
}

// One step of the table list: the splash label, the table's structure from the local table of
// that name, and its rows when asked. A table that cannot be given its structure (missing and
// not in the cloud's model) stays closed and empty; the start goes on without it. A load that
// fails raises and ends the remaining steps.
void TfrmMain::CrearTablaEnPaso(int Paso, const QString& Texto, TMemTable* Tabla, const QString& Estructura, bool Cargar) {
  PasoSplash(-1, Texto);
  Bombear();
  if (Tabla && !Estructura.isEmpty()) (void)TTablasPrincipales::CrearTabla(*Tabla, Estructura, Cargar);
  PasoSplash(Paso, Texto);
}

void TfrmMain::IndexarProductos() {
  try {
    IndexarProductosEnMemoria(Tablas.Productos);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Error al crear los índices de Productos: ") + QString::fromUtf8(e.what()));
  } catch (...) {
  }
}

const QStringList& TfrmMain::NombresDialogos() {
  static const QStringList nombres = {"TfrmInputNumber", "TfrmEditarRenglon", "TfrmSeleccionaMesa", "TfrmDelivery",
                                      "TfrmAviso",       "TfrmPagar",         "TfrmCobrar",         "TfrmNuevaCompra"};
  return nombres;
}

void TfrmMain::CrearDialogos() {
  for (const QString& n : NombresDialogos()) {
    if (Dialogo(n)) continue;
    // The payment window and the purchase window stand on their own (the purchase window in the
    // task bar); the frame frees them.
    QWidget* padre = n == QLatin1String("TfrmCobrar") || n == QLatin1String("TfrmNuevaCompra") ? nullptr : this;
    QWidget* v = nullptr;
    if (n == QLatin1String("TfrmAviso") && !HayFabricaVentana(n)) v = new TfrmAviso(padre);
    else v = CrearVentana(n, padre);
    if (v) {
      if (v->isWindow()) v->setWindowFlag(Qt::Window, true);
      AplicarTemaFormulario(v);
      if (!padre) v->setParent(nullptr);
    }
    Dialogos.append({n, v});
    // The notice window the whole program shows its notices through.
    if (n == QLatin1String("TfrmAviso")) frmAviso = qobject_cast<TfrmAviso*>(v);
  }
}

void TfrmMain::Incializar() {
  if (Inicializado) return;
  m_splash = new TfrmSplash(nullptr);
  m_splash->AsignarRango(0, 30);
  m_splash->AsignarPaso(0, QString());
  m_splash->show();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Inicializado = true;
  const QDateTime inicio = Ahora();

  try {
    QDir().mkpath(CarpetaLog());
    CrearCarpetaPrivada(CarpetaCacheImagenes());  // the account's one cache, whatever the realm's case
    Reloj->InicioInicializacion = TFechaHora::DesdeQDateTime(inicio);
    Reloj->tmrSegundos.start();
    tmrComandera.start();
    RecortarTablaRegistro();
    CrearDialogos();
    pnlOperador->setText(QStringLiteral("Usuario: ") + UsuarioLogin);
    ConfigurarInterfaz();

    pbSincro->hide();
    Accion(QStringLiteral("actMainPantallaCompleta"))->setCheckable(true);
    Accion(QStringLiteral("actMainPantallaCompleta"))->setChecked(fullscreen);
    Accion(QStringLiteral("actMainModoOffline"))->setCheckable(true);
    Accion(QStringLiteral("actMainModoOffline"))->setChecked(offline);
    QAction* manual = Accion(QStringLiteral("actSincronizacionManual"));
    manual->setCheckable(true);
    manual->setChecked(sincromanual);
    manual->setEnabled(!offline);

    // The catalogue the sale reads from memory for the whole run, each table a step of the splash.
    PasoSplash(-1, QStringLiteral("Impuestos"));
    if (LimpiarDatosAlIniciar) globales::LimpiarDatosViejos(DiasDatosALimpiar);
    CrearTablaEnPaso(1, QStringLiteral("Impuestos"), &Tablas.Impuestos, QStringLiteral("Impuestos"), true);
    CrearTablaEnPaso(2, QStringLiteral("TiposMovStock"), &Tablas.TiposMovStock, QStringLiteral("TiposMovStock"), true);
    CrearTablaEnPaso(3, QStringLiteral("PuntosVenta"), &Tablas.PuntosVenta, QStringLiteral("PuntosVenta"), true);
    if (Tablas.PuntosVenta.Active() && !Tablas.PuntosVenta.IsEmpty()) Tablas.PuntosVenta.First();
    CrearTablaEnPaso(4, QStringLiteral("Empresas"), &Tablas.Empresas, QStringLiteral("Empresas"), true);
    CrearTablaEnPaso(5, QStringLiteral("Depositos"), &Tablas.Depositos, QStringLiteral("Depositos"), true);
    Accion(QStringLiteral("actMovStockPedidoReposicion"))
        ->setVisible(Tablas.Depositos.Active() && Tablas.Depositos.RecordCount() > 1);
    CrearTablaEnPaso(6, QStringLiteral("Operadores"), &Tablas.Operadores, QStringLiteral("Operadores"), true);
    // A cashier types names as they come ("gaseosa" for "GASEOSA COLA"): the product search, like
    // the customer search, ignores letter case.
    Tablas.Productos.SetFilterCaseInsensitive(true);
    CrearTablaEnPaso(7, QStringLiteral("Productos"), &Tablas.Productos, QStringLiteral("Productos"), true);
    if (Tablas.Productos.Active() && !Tablas.Productos.IsEmpty()) {
      Tablas.Productos.First();
      IndexarProductos();
    }
    CrearTablaEnPaso(8, QStringLiteral("ProductosExtendido"), &Tablas.ProductosExtendido,
                     QStringLiteral("Productosextendido"), true);
    // The stock, numbering and people tables; the web apps only where the account has them.
    CrearTablaEnPaso(9, QStringLiteral("PedidosStock"), nullptr, {}, false);
    CrearTablaEnPaso(10, QStringLiteral("VentasStock"), &Tablas.tblVentasstock, QStringLiteral("Ventasstock"), false);
    CrearTablaEnPaso(11, QStringLiteral("Secuencias"), nullptr, {}, false);
    Tablas.Clientes.SetFilterCaseInsensitive(true);
    CrearTablaEnPaso(12, QStringLiteral("Clientes"), &Tablas.Clientes, QStringLiteral("Clientes"), true);
    if (Tablas.Clientes.Active() && !Tablas.Clientes.IsEmpty()) Tablas.Clientes.First();
    CrearTablaEnPaso(13, QStringLiteral("Vendedores"), &Tablas.Vendedores, QStringLiteral("Vendedores"), true);
    if (Tablas.Vendedores.Active() && !Tablas.Vendedores.IsEmpty()) Tablas.Vendedores.First();
    CrearTablaEnPaso(14, QStringLiteral("Delivery"), &Tablas.Delivery, QStringLiteral("Delivery"), true);
    if (Tablas.Delivery.Active() && !Tablas.Delivery.IsEmpty()) Tablas.Delivery.First();
    // The web apps come from a table that older accounts lack: no table, no buttons.
    bool hayWebApps = false;
    try {
      hayWebApps = ExisteTabla(QStringLiteral("WebApps"));
    } catch (...) {
    }
    CrearTablaEnPaso(15, QStringLiteral("WebApps"), hayWebApps ? &Tablas.WebApps : nullptr, QStringLiteral("WebApps"),
                     true);
    if (Tablas.WebApps.Active() && !Tablas.WebApps.IsEmpty()) Tablas.WebApps.First();
    // The working tables of the sale on screen, opened empty.
    CrearTablaEnPaso(16, QStringLiteral("Renglones"), &Tablas.tblRenglones, QStringLiteral("Renglones"), false);
    CrearTablaEnPaso(17, QStringLiteral("MovCaja"), &Tablas.tblMovCaja, QStringLiteral("MovCaja"), false);
    CrearTablaEnPaso(18, QStringLiteral("MovStock"), &Tablas.tblMovStock, QStringLiteral("MovStock"), false);
    CrearTablaEnPaso(19, QStringLiteral("MovStockItems"), &Tablas.tblMovStockItems, QStringLiteral("MovStockItems"),
                     false);
    CrearTablaEnPaso(20, QStringLiteral("Ventas"), &Tablas.tblVentas, QStringLiteral("Ventas"), false);
    CrearTablaEnPaso(21, QStringLiteral("VentasItems"), &Tablas.tblVentasItems, QStringLiteral("VentasItems"), false);
    CrearTablaEnPaso(22, QStringLiteral("MovCaja"), &Tablas.tblMovCaja, QStringLiteral("MovCaja"), false);
    // The promotions list needs model version 8 and the operator's right to edit them.
    {
      QAction* promociones = Accion(QStringLiteral("actListPromociones"));
      bool visible = VersionParametros >= 8;
      if (visible) {
        QString error;
        visible = VerificarPermiso(QStringLiteral("Promociones"), QStringLiteral("INSERT"), QString(), error) ||
                  VerificarPermiso(QStringLiteral("Promociones"), QStringLiteral("UPDATE"), QString(), error);
      }
      promociones->setVisible(visible);
      promociones->setEnabled(visible);
      if (LimpiarPedidosAlIniciar) EliminarPedidosViejosSegunConfiguracion();
    }
    CrearTablaEnPaso(23, QStringLiteral("Pedidos"), &Tablas.tblPedidos, QStringLiteral("Pedidos"), false);
    CrearTablaEnPaso(24, QStringLiteral("PedidosItems"), nullptr, {}, false);
    CrearTablaEnPaso(25, QStringLiteral("FPErrores"), &Tablas.FPErrores, QStringLiteral("FPErrores"), true);
    CrearTablaEnPaso(26, QStringLiteral("Promociones"), &Tablas.Promociones, QStringLiteral("Promociones"), true);
    CrearTablaEnPaso(27, QStringLiteral("Proveedores"), &Tablas.Proveedores, QStringLiteral("Proveedores"), true);
    PasoSplash(-1, QStringLiteral("Depositos"));
    {
      QAction* transferencia = Accion(QStringLiteral("actNuevaTransferenciaStock"));
      transferencia->setVisible(false);
      if (CuentoRegistros(QStringLiteral("Depositos")) > 1) transferencia->setVisible(true);
    }
    PasoSplash(28, QStringLiteral("Depositos"));

    // The panels and menus last: they read the tables just opened.
    PasoSplash(-1, QStringLiteral("Terminando..."));
    Bombear();
    Comandos->CreoMenusEnConfiguracion();
    if (Enlaces.CargarPanelAccesoRapido) Enlaces.CargarPanelAccesoRapido(*this);
    if (Enlaces.CargarNotificaciones) Enlaces.CargarNotificaciones(*this);
    PasoSplash(29, QStringLiteral("Terminando..."));

    const QDateTime ahora = Ahora();
    lblReloj->setText(ahora.toString(QStringLiteral("HH:mm")));
    lblReloj1->setText(lblReloj->text());
    lblFecha->setText(FechaEnLetras(TFechaHora::DesdeQDateTime(ahora)));
    lblFecha1->setText(lblFecha->text());

    AplicarTema();
    if (fullscreen) Comandos->PantallaCompleta(true);
    Servicios->IniciarAlInicializar();

    if (PantallaCompletaPorArgumento || ArgumentoPantallaCompleta(Argumentos)) {
      PantallaCompletaPorArgumento = true;
      setWindowFlag(Qt::FramelessWindowHint, true);
      setWindowState(windowState() | Qt::WindowMaximized);
      QAction* completa = Accion(QStringLiteral("actMainPantallaCompleta"));
      completa->setEnabled(false);
      completa->setVisible(false);
    }
    CargarBotonesWebApps();
    PasoSplash(30, QStringLiteral("Terminado"));
    Bombear();
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Error en Incializar: ") + QString::fromUtf8(e.what()));
  } catch (...) {
    EscribirLog(QStringLiteral("Error en Incializar"));
  }
  try {
    ConfigurarInterfaz();
    if (Enlaces.LimpiarVenta) Enlaces.LimpiarVenta(*this);
  } catch (...) {
    EscribirLog(QStringLiteral("Error al adaptar la interfaz"));
  }
  QApplication::restoreOverrideCursor();
  Bombear();
  Bombear();
  Reloj->tmrSincronizar.stop();
  Reloj->tmrSincronizar.start();
  if (Mesas) Mesas->InicializacionTerminada = true;
  EscribirLog(QStringLiteral("Incializar: ") + QString::number(inicio.msecsTo(Ahora())) + QStringLiteral(" ms"));
}
