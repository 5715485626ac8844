#include "app/uinterfaz_operador.h"

#include "app/ucomandos.h"
#include "data/globales.h"
#include "sale/promotions/upromocioncliente.h"
#include "settings/udatosempresa.h"
#include "settings/udefaults.h"
#include "kit/upermisos_ui.h"
#include "settings/upermisos.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableView>
#include <QWidget>


namespace {

using TMiembroAccion = QPointer<QAction> TControlesVentaPrincipal::*;

const struct {
  const char* Nombre;
  TMiembroAccion Miembro;
} kAcciones[] = {
    {"actMainDescuentos", &TControlesVentaPrincipal::actMainDescuentos},
    {"actMainCambiarLista", &TControlesVentaPrincipal::actMainCambiarLista},
    {"actMainMesa", &TControlesVentaPrincipal::actMainMesa},
    {"actPaywaySettlement", &TControlesVentaPrincipal::actPaywaySettlement},
    {"actPedidosPorProveedor", &TControlesVentaPrincipal::actPedidosPorProveedor},
    {"actListadoPedidosPorProveedor", &TControlesVentaPrincipal::actListadoPedidosPorProveedor},
    {"actIVAVentas", &TControlesVentaPrincipal::actIVAVentas},
    {"actConfigOpciones", &TControlesVentaPrincipal::actConfigOpciones},
    {"actNuevoProducto", &TControlesVentaPrincipal::actNuevoProducto},
    {"actEditarProducto", &TControlesVentaPrincipal::actEditarProducto},
    {"actMainNuevoCliente", &TControlesVentaPrincipal::actMainNuevoCliente},
    {"actNuevaCompra", &TControlesVentaPrincipal::actNuevaCompra},
    {"actMainCierreDelDia", &TControlesVentaPrincipal::actMainCierreDelDia},
    {"actNuevaTransferenciaStock", &TControlesVentaPrincipal::actNuevaTransferenciaStock},
    {"actNuevoMovStock", &TControlesVentaPrincipal::actNuevoMovStock},
    {"actInventario", &TControlesVentaPrincipal::actInventario},
    {"actVentasReImprimirEnLaComandera", &TControlesVentaPrincipal::actVentasReImprimirEnLaComandera},
    {"actVentasReimprimirTicket", &TControlesVentaPrincipal::actVentasReimprimirTicket},
    {"actMainImprimirVenta", &TControlesVentaPrincipal::actMainImprimirVenta},
    {"actImprimirGuardarTicket", &TControlesVentaPrincipal::actImprimirGuardarTicket},
    {"actClienteDNI", &TControlesVentaPrincipal::actClienteDNI},
    {"actMainCambiarCliente", &TControlesVentaPrincipal::actMainCambiarCliente},
};

void Visible(QWidget* w, bool v) {
  if (w) w->setVisible(v);
}
void Visible(QAction* a, bool v) {
  if (a) a->setVisible(v);
}
void Habilitada(QAction* a, bool v) {
  if (a) a->setEnabled(v);
}

// Shown as far as the widget itself is concerned (its window may not be on screen yet).
bool Mostrado(const QWidget* w) { return w && !w->isHidden(); }

bool Permitido(const QString& Tabla, const QString& Operacion, const QString& Permiso) {
  QString error;
  return VerificarPermiso(Tabla, Operacion, Permiso, error);
}
bool Permitido(const QString& Permiso) { return Permitido(QString(), QString(), Permiso); }

bool ConteoPositivo(const QString& sql) {
  const QVariant v = ObtenerValorQueryDesdeFS(sql);
  return v.isValid() && v.toLongLong() > 0;
}

bool ProveedoresSinProductos() {
  try {
    return ExisteTabla(QStringLiteral("ProductosXProveedor")) && EsTablaVacia(QStringLiteral("ProductosXProveedor"));
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("ConfigurarInterfaz ProductosXProveedor: ") + MensajeDe(e));
    return false;
  }
}

}  // namespace

void TomarAcciones(TControlesVentaPrincipal& Controles, QObject* Ventana) {
  if (!Ventana) return;
  for (const auto& a : kAcciones)
    Controles.*(a.Miembro) = Ventana->findChild<QAction*>(QLatin1String(a.Nombre));
}

// --- The computations --------------------------------------------------------------------------

QStringList TextosListasDePrecios(int Cantidad) {
  QStringList textos;
  for (int i = 1; i <= Cantidad; ++i) textos << QStringLiteral("LISTA PRECIOS ") + QString::number(i) + QStringLiteral(" (F7)");
  return textos;
}

bool EsMonotributo(const QString& CondicionIVA) {
  return CondicionIVA.toUpper() == QLatin1String("RESPONSABLE MONOTRIBUTO");
}

bool VerCambiarLista(int CantidadListas, int ListaPredeterminada, bool Permiso) {
  return CantidadListas > 1 && ListaPredeterminada == 0 && Permiso;
}

QString TextoMesa(int NumeroMesa) {
  if (NumeroMesa > 0) return QStringLiteral("Mesa ") + QString::number(NumeroMesa) + QStringLiteral(" (F9)");
  return QStringLiteral("Mostrador (F9)");
}

std::optional<bool> VisibilidadMesa(int CantidadDeMesas, bool UsaDelivery) {
  if (CantidadDeMesas > 0) return true;
  if (UsaDelivery) return std::nullopt;
  return false;
}

bool VerClienteDNI(bool HayPromocionDNI, const QString& Realm) {
  return HayPromocionDNI || EsRealmCreditoAfiliados(Realm);
}

TSupervisores CalcularSupervisores() {
  TSupervisores s;
  try {
    if (!ExisteTablaCampo(QStringLiteral("Operadores"), QStringLiteral("iCodigoSupervisor"))) return s;
    s.Hay = ConteoPositivo(QStringLiteral(
        "SELECT COUNT(*) FROM Operadores WHERE iCodigoSupervisor not null AND LENGTH(iCodigoSupervisor)>1 "
        "AND iCodigoSupervisor <> 0"));
    if (s.Hay)
      s.OperadorEs = ConteoPositivo(QStringLiteral("SELECT COUNT(*) FROM Operadores WHERE sOperador=") +
                                       QuotedStr(ObtenerUsuarioSinRealm(UsuarioLogin)) +
                                       QStringLiteral(" and iCodigoSupervisor not null and LENGTH(iCodigoSupervisor)>1"));
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("CalcularSupervisores: ") + MensajeDe(e));
    s = {};
  }
  return s;
}

bool LeerModoDesarrollo() {
  try {
    if (!ExisteTablaCampo(QStringLiteral("Empresas"), QStringLiteral("bModoDesarrollo"))) return false;
    QString valor;
    ObtenerValorTablaDesdeFS(QStringLiteral("bModoDesarrollo"), QStringLiteral("Empresas"), QString(), valor);
    return valor == QLatin1String("T");
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("LeerModoDesarrollo: ") + MensajeDe(e));
    return false;
  }
}

bool HayPromocionClienteDNI() {
  try {
    return ContarPromocionesAfiliado() > 0;
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("HayPromocionClienteDNI: ") + MensajeDe(e));
    return false;
  }
}

// --- The routines ---------------------------------------------------------------------------------

void ConfigurarInterfaz(TControlesVentaPrincipal& c) {
  ModoDesarrollo = LeerModoDesarrollo();

  // The price lists, with the sale's current one selected; filling the combo does not count
  // as the operator choosing a list.
  if (c.sbListaPrecios) {
    const QSignalBlocker bloqueo(c.sbListaPrecios);
    c.sbListaPrecios->clear();
    c.sbListaPrecios->addItems(TextosListasDePrecios(iCantidadListasDePrecios));
    const int indice = iListaDePreciosActual - 1;
    c.sbListaPrecios->setCurrentIndex(indice >= 0 && indice < c.sbListaPrecios->count() ? indice : -1);
  }

  if (c.lblEmpresa) c.lblEmpresa->setText(sRazonSocial);

  // A monotributo company shows no net and tax figures.
  const bool monotributo = EsMonotributo(sCondicionIVA);
  if (monotributo) {
    if (c.OcultarImpuestos) {
      c.OcultarImpuestos();
    } else {
      Visible(c.pnlTotalNeto, false);
      Visible(c.pnlTotalImpuestos, false);
    }
  }

  // No discount column: the unit-price title takes its place at the right edge. A titles row with
  // a layout closes the gap itself; moving a laid-out title by hand would put it where the hidden
  // title's never-laid-out geometry says (the left edge) until the next layout pass.
  if (c.lblTitDescuento) {
    c.lblTitDescuento->setVisible(false);
    const QWidget* fila = c.lblTitPrecioU ? c.lblTitPrecioU->parentWidget() : nullptr;
    if (c.lblTitPrecioU && !(fila && fila->layout()))
      c.lblTitPrecioU->move(c.lblTitDescuento->x() + c.lblTitDescuento->width() - c.lblTitPrecioU->width(),
                            c.lblTitPrecioU->y());
  }

  // Discounts only with a discount cap: without one no discount could be given.
  const bool tope = TieneTopeDescuento();
  Visible(c.actMainDescuentos, tope);
  Visible(c.pnlTotalDescuentos, tope);

  // The totals block is as tall as its visible panels: stacked, their heights added; laid in
  // a row (the sale screen's block), as tall as its row asks, which its layout keeps as panels
  // show and hide. The panels of a row stretch to the block's height, so adding their heights
  // would grow the block, and the window, at every run.
  if (c.pnlTotales) {
    const auto* fila = qobject_cast<const QBoxLayout*>(c.pnlTotales->layout());
    if (fila && (fila->direction() == QBoxLayout::LeftToRight || fila->direction() == QBoxLayout::RightToLeft)) {
      c.pnlTotales->setMinimumHeight(0);
      c.pnlTotales->setMaximumHeight(QWIDGETSIZE_MAX);
      c.pnlTotales->setSizePolicy(c.pnlTotales->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    } else {
      int altura = c.pnlTotal ? c.pnlTotal->height() : 0;
      for (QWidget* p : {c.pnlTotalNeto.data(), c.pnlTotalDescuentos.data(), c.pnlTotalImpuestos.data()})
        if (Mostrado(p)) altura += p->height();
      c.pnlTotales->setFixedHeight(altura);
    }
  }

  // The list can be changed only with more than one list, none fixed as the default, and the role's
  // right; the customer's list shows also where the customer's prices override the branch's.
  const bool cambiarLista = VerCambiarLista(iCantidadListasDePrecios, iListaDePreciosPredeterminada,
                                            Permitido(QStringLiteral("actMainCambiarLista")));
  Visible(c.actMainCambiarLista, cambiarLista);
  Visible(c.lblClienteListaPrecio, cambiarLista || bClienteSobrescribePreciosDeSucursal);
  Visible(c.sbListaDePrecio, cambiarLista || bClienteSobrescribePreciosDeSucursal);
  Visible(c.sbListaPrecios, cambiarLista);

  // The kitchen-order switch only where a kitchen printer is set and the station shows it.
  Visible(c.sbImpirmirComanda, UsarImpresoraPOSComanda && MostrarImprimirComandas);

  // The table controls follow the table on screen; without tables nothing speaks of them.
  const int mesa = c.NumeroMesaActual ? c.NumeroMesaActual() : 0;
  if (iCantidadDeMesas > 0) {
    Visible(c.sbCambioDeMesa, mesa > 0);
    if (c.actMainMesa) c.actMainMesa->setText(TextoMesa(mesa));
  } else {
    Visible(c.sbCambioDeMesa, false);
    if (c.dbgVentas) c.dbgVentas->setColumnHidden(kColumnaMesaVentas, true);
    Visible(c.sbComensales, false);
  }
  if (const std::optional<bool> verMesa = VisibilidadMesa(iCantidadDeMesas, bUsarDelivery)) Visible(c.actMainMesa, *verMesa);

  // Without supplier products the two supplier-product entries go.
  if (ProveedoresSinProductos()) {
    Visible(c.actPedidosPorProveedor, false);
    Visible(c.actListadoPedidosPorProveedor, false);
  }

  // Barcode-only lookup: the panel offers no products and the advertising shows.
  if (c.PanelOfreceProductos) c.PanelOfreceProductos(!BuscarSoloCodigoDeBarras);
  Visible(c.imgPropaganda, BuscarSoloCodigoDeBarras);

  // The table bar only where tables exist and the station shows it.
  Visible(c.vsBarraMesas, MostrarBarraDeMesas && iCantidadDeMesas > 0);

  // The sale screen's own refreshes, then the operator.
  if (c.RepintarBarraMesas) c.RepintarBarraMesas();
  if (c.HabilitarRubros) c.HabilitarRubros();
  if (c.ActualizarCaptionGrabar) c.ActualizarCaptionGrabar();
  AcomodarInterfazAlOperador(c);

  // The Payway batch closing only where Payway is set up.
  Visible(c.actPaywaySettlement, c.PaywayConfigurado && c.PaywayConfigurado());
}

void AcomodarInterfazAlOperador(TControlesVentaPrincipal& c) {
  Visible(c.actIVAVentas, Permitido(QStringLiteral("actVerVentas")));

  const bool opciones = Permitido(QStringLiteral("actConfigOpciones"));
  Visible(c.actConfigOpciones, opciones);
  Visible(c.btnOpcionesEncabezado, opciones);

  const bool nuevoProducto = Permitido(QStringLiteral("Productos"), QStringLiteral("INSERT"), QString());
  Visible(c.sbAgregarProducto, nuevoProducto);
  Habilitada(c.actNuevoProducto, nuevoProducto);

  const bool editarProducto = Permitido(QStringLiteral("Productos"), QStringLiteral("UPDATE"), QString());
  Visible(c.sbEditarProducto, editarProducto);
  Habilitada(c.actEditarProducto, editarProducto);

  const bool nuevoCliente = Permitido(QStringLiteral("Clientes"), QStringLiteral("INSERT"), QString());
  Visible(c.actMainNuevoCliente, nuevoCliente);
  Habilitada(c.actMainNuevoCliente, nuevoCliente);

  Visible(c.sbEditClient, Permitido(QStringLiteral("Clientes"), QStringLiteral("UPDATE"), QString()));
  Visible(c.actNuevaCompra, Permitido(QStringLiteral("Compras"), QStringLiteral("INSERT"), QString()));
  Visible(c.actMainCierreDelDia, Permitido(QStringLiteral("Cierra_Caja")));

  const bool movStock = Permitido(QStringLiteral("MovStock"), QStringLiteral("INSERT"), QString());
  // A transfer needs two deposits to move stock between: the right alone does not show it.
  Visible(c.actNuevaTransferenciaStock, movStock && CuentoRegistros(QStringLiteral("Depositos")) > 1);
  Visible(c.actNuevoMovStock, movStock);

  Habilitada(c.actInventario, Permitido(QStringLiteral("actInventario")));
  SinPermisoStock = !Permitido(QStringLiteral("actStock"));
  for (QAction* a : {c.actVentasReImprimirEnLaComandera.data(), c.actVentasReimprimirTicket.data(),
                     c.actMainImprimirVenta.data(), c.actImprimirGuardarTicket.data()})
    Habilitada(a, Permitido(QStringLiteral("actReimprimirTicket")));

  // The program-wide supervisor flags, from nothing on every run.
  const TSupervisores s = CalcularSupervisores();
  HayOperadoresConCodigoSupervisor = s.Hay;
  OperadorEsSupervisor = s.OperadorEs;

  // The stock column of the product grid stays hidden from a role without the stock right.
  if (c.ProductosGrid && c.ProductosGrid->model() && c.ProductosGrid->model()->columnCount() > 3)
    c.ProductosGrid->setColumnHidden(kColumnaStockProductos, SinPermisoStock);

  // The bottom button bar, unless the station hides it.
  if (c.pnlBottom) c.pnlBottom->setVisible(!OcultarBotones);

  // The customer document command where a promotion asks for the document or the account always uses it.
  const bool dni = VerClienteDNI(HayPromocionClienteDNI(), RealmLogin);
  Visible(c.actClienteDNI, dni);
  Visible(c.sbDNICliente, dni);

  // A fixed default customer leaves no command to change or add one.
  const bool cambiarCliente = !NoPermitirCambiarElClientePredeterminado;
  Visible(c.sbCambiarCliente, cambiarCliente);
  Visible(c.sbNuevoCliente, cambiarCliente);
  Habilitada(c.actMainCambiarCliente, cambiarCliente);

  // The role's action permissions over the window; commands without a handler stay off.
  if (c.Comandos) c.Comandos->AplicarSeguridad();
  else if (c.Ventana) AcomodarSeguridad(c.Ventana);
}
