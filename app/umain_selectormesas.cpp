/*
 * Ties the table picker to the main window it is created for. The factory builds the picker with
 * callbacks into the window, its commands and its panels, then records it in the window's one
 * TSelectorMesasPrincipal child, to which the bar, the layout panel's buttons and the refresh
 * timer are linked as well. The callbacks hold a QPointer to the window, so they do nothing or
 * give a neutral value once it is gone. RecrearSelectorMesas asks for the new picker under the
 * name the factory is installed with.
 */
#include "app/umain_selectormesas.h"

#include "kit/MostrovaHeader.h"
#include "app/ucomandos.h"
#include "app/umain.h"
#include "app/umain_paneles.h"
#include "app/umain_venta.h"
#include "app/uservicios_principal.h"
#include "kit/uventanas.h"
#include "data/globales.h"
#include "orders/ui/uSeleccionaMesa.h"
#include "orders/ui/uSeleccionaMesa_principal.h"
#include "orders/ui/ubarramesas.h"
#include "orders/upedidos_venta.h"
#include "settings/variables_configuracion.h"

#include <QPointer>

namespace {

const QString kNombreSelector = QStringLiteral("TfrmSeleccionaMesa");

void EscribirLogSelector(const char* Que) {
  EscribirLog(QStringLiteral("TfrmSeleccionaMesa: ") + QString::fromLatin1(Que) + QStringLiteral(" sin instalar"));
}

// The callbacks look things up when they run, so handlers installed later are still found. The
// orders table and the action list go by address instead, so the picker must not outlive the
// window.
TEnlacesSeleccionaMesa EnlacesDe(TfrmMain& v) {
  TEnlacesSeleccionaMesa e;
  QPointer<TfrmMain> p(&v);
  e.CambiarAMesa = [p] {
    if (p && p->Comandos && p->Comandos->CambiarAMesa) p->Comandos->CambiarAMesa();
    else EscribirLogSelector("CambiarAMesa");
  };
  e.MesaActual = [p] { return p && p->Comandos && p->Comandos->NumeroMesaActual ? p->Comandos->NumeroMesaActual() : 0; };
  e.CambiandoDeMesa = &TPanelesPrincipal::CambiandoDeMesa;
  e.EstablecerEnMesa = [p](bool EnMesa) {
    if (!p) return;
    TSelectorMesasPrincipal& s = SelectorMesasDe(*p);
    if (s.EstablecerEnMesa) s.EstablecerEnMesa(EnMesa);
  };
  e.PedidosLANRecibidos = [p] { return p && p->PedidosVenta ? p->PedidosVenta->PedidosLANRecibidos : QString(); };
  e.tblPedidos = &v.Tablas.tblPedidos;
  e.PanelMesasPrincipal = [p]() -> TPanelPersonalizable* {
    return p && p->Paneles ? p->Paneles->PanelPersonalizable1 : nullptr;
  };
  if (v.Comandos) e.ListaAcciones = &v.Comandos->ListaAcciones();
  return e;
}

// The window's pieces that follow the picker: the bar, the layout panel's table buttons, the
// settings window's re-creation. Each is installed once.
void EnlazarVentana(TfrmMain& v, TSelectorMesasPrincipal& s) {
  QPointer<TfrmMain> p(&v);
  s.tblPedidos = &v.Tablas.tblPedidos;
  if (!s.InicializacionTerminada) s.InicializacionTerminada = [p] { return p && p->Inicializado; };
  // Linked at the first pass; when the picker is made again the bar is already set and keeps its
  // callback.
  if (v.PantallaVenta && v.PantallaVenta->vsBarraMesas && !s.vsBarraMesas) {
    s.vsBarraMesas = v.PantallaVenta->vsBarraMesas;
    s.vsBarraMesas->AlElegirMesa = [p](int Mesa) {
      if (p) SelectorMesasDe(*p).ElegirMesa(Mesa);
    };
  }
  s.ConfigurarBarra();
  if (v.Paneles && !v.Paneles->Enlaces.CambiarAMesa)
    // The panel holds the switch flag; the picker is told the table, then the window switches.
    v.Paneles->Enlaces.CambiarAMesa = [p](int Mesa) {
      if (!p) return;
      SelectorMesasDe(*p).IndicarMesa(Mesa);
      if (p->Comandos && p->Comandos->CambiarAMesa) p->Comandos->CambiarAMesa();
    };
  if (!v.Enlaces.RecrearSelectorMesas) v.Enlaces.RecrearSelectorMesas = [](TfrmMain& w) { RecrearSelectorMesas(w); };
  const TRefrescoMesas r = ConfigurarRefrescoMesas(RefrescarCada, s.tmrRefrescarMesas.interval());
  s.ConfigurarRefrescoMesas(r.Habilitado, r.Intervalo);
}

}  // namespace

TSelectorMesasPrincipal& SelectorMesasDe(TfrmMain& Ventana) {
  // Looked up by type among the direct children, so the window needs no member for it. Being the
  // window's child, it is freed with the window.
  auto* s = Ventana.findChild<TSelectorMesasPrincipal*>(QString(), Qt::FindDirectChildrenOnly);
  if (!s) {
    s = new TSelectorMesasPrincipal(&Ventana);
    s->setObjectName(QStringLiteral("SelectorMesas"));
  }
  return *s;
}

QWidget* CrearSeleccionaMesaPrincipal(QWidget* Padre) {
  auto* v = qobject_cast<TfrmMain*>(Padre);
  if (!v) return CrearSeleccionaMesa(Padre, {});
  TfrmSeleccionaMesa* w = CrearSeleccionaMesa(Padre, EnlacesDe(*v));
  TSelectorMesasPrincipal& s = SelectorMesasDe(*v);
  s.Selector = w;
  EnlazarVentana(*v, s);
  return w;
}

void InstalarSelectorMesas() { InstalarFabricaVentana(kNombreSelector, CrearSeleccionaMesaPrincipal); }

void RecrearSelectorMesas(TfrmMain& Ventana) {
  for (TDialogoPrincipal& d : Ventana.Dialogos) {
    if (d.Nombre != kNombreSelector) continue;
    if (d.Ventana) {
      // The old picker goes before the factory runs, so two of them never exist side by side for
      // this entry.
      d.Ventana->close();
      delete d.Ventana.data();
    }
    QWidget* w = CrearVentana(kNombreSelector, &Ventana);
    if (w) {
      // A widget with a parent would be embedded in it; Qt::Window makes it a window of its own.
      w->setWindowFlag(Qt::Window, true);
      AplicarTemaFormulario(w);
    }
    d.Ventana = w;
    TSelectorMesasPrincipal& s = SelectorMesasDe(Ventana);
    if (RefrescarMesas) s.RepintarMesas();
    return;
  }
}
