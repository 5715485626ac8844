#include "app/umain_config.h"
#include "sale/uventaencurso.h"

#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "app/ucomandos.h"
#include "app/umain_fiscal.h"
#include "app/ureloj_principal.h"
#include "app/uservicios_principal.h"
#include "app/umain.h"
#include "kit/uventanas.h"
#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "data/globales_utilidades.h"
#include "data/ui/globales_ui.h"
#include "printing/ucupones.h"
#include "settings/udatosempresa.h"
#include "settings/ui/uConfig.h"
#include "settings/upermisos.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"
#include "sync/uhilos_red.h"

#include <QAction>
#include <QCoreApplication>
#include <QComboBox>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace {

// The twelve values the re-apply compares with what the window saved.
struct TAjustesRecordados {
  bool MostrarClientesEnPanel, PanelMostrarMovCajaRubros, PanelMostrarSoloRubros, MostrarImagenesEnBotones;
  int CantidadFavoritos;
  double PanelButtonSize;
  int PanelFilasClientes, PanelFilasFamilias;
  bool BuscarSoloCodigoDeBarras, NoPermitirCambiarElClientePredeterminado;
  QString Apariencia, Color;

  static TAjustesRecordados Ahora() {
    return {::MostrarClientesEnPanel, ::PanelMostrarMovCajaRubros, ::PanelMostrarSoloRubros, ::MostrarImagenesEnBotones,
            ::CantidadFavoritos, ::PanelButtonSize, ::PanelFilasClientes, ::PanelFilasFamilias,
            ::BuscarSoloCodigoDeBarras, ::NoPermitirCambiarElClientePredeterminado, ::Apariencia, ::Color};
  }
  bool PanelCambio(const TAjustesRecordados& o) const {
    return MostrarClientesEnPanel != o.MostrarClientesEnPanel || PanelMostrarMovCajaRubros != o.PanelMostrarMovCajaRubros ||
           PanelMostrarSoloRubros != o.PanelMostrarSoloRubros || MostrarImagenesEnBotones != o.MostrarImagenesEnBotones ||
           CantidadFavoritos != o.CantidadFavoritos || PanelButtonSize != o.PanelButtonSize ||
           PanelFilasClientes != o.PanelFilasClientes || PanelFilasFamilias != o.PanelFilasFamilias ||
           NoPermitirCambiarElClientePredeterminado != o.NoPermitirCambiarElClientePredeterminado;
  }
};

void Visible(TfrmMain& v, const char* Nombre, bool Mostrar) {
  if (auto* w = v.findChild<QWidget*>(QString::fromLatin1(Nombre))) w->setVisible(Mostrar);
}

void VisibleAccion(TfrmMain& v, const char* Nombre, bool Mostrar) {
  if (auto* a = v.findChild<QAction*>(QString::fromLatin1(Nombre))) a->setVisible(Mostrar);
}

void Llamar(TfrmMain& v, const std::function<void(TfrmMain&)>& Enlace, const char* Nombre) {
  if (Enlace) Enlace(v);
  else EscribirLog(QStringLiteral("TfrmMain: ") + QString::fromLatin1(Nombre) + QStringLiteral(" no está disponible"));
}

void ReconstruirPanel(TfrmMain& v) {
  Llamar(v, v.Enlaces.LimpiarBotonesAccesoRapido, "LimpiarBotonesAccesoRapido");
  Llamar(v, v.Enlaces.CargarPanelAccesoRapido, "CargarPanelAccesoRapido");
}

bool PuntoDeVentaEnTabla(TfrmMain& v) {
  try {
    return v.Tablas.PuntosVenta.Locate(QStringLiteral("idPV"), idPV);
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("actConfigOpciones/PuntosVenta ERROR: ") + MensajeDe(e));
    return false;
  }
}

// The re-apply steps after the window closed with OK.
void ReaplicarEnPrincipal(TfrmMain& v, const TAjustesRecordados& antes) {
  const TAjustesRecordados ahora = TAjustesRecordados::Ahora();
  // The search boxes' keyboard button and the kitchen-order switch follow the settings at once.
  for (auto* b : v.findChildren<TMostrovaLiteSearchBox*>(QStringLiteral("edtProducto"))) b->ActualizarBotonTeclado();
  Visible(v, "sbImpirmirComanda", UsarImpresoraPOSComanda && MostrarImprimirComandas);
  // A point of sale changed in the window brings its own data along.
  if (PuntoDeVentaEnTabla(v)) {
    CargarDatosPOSPuntosVenta();
    v.ActualizarPV();
  }
  // The fiscal menu only on a fiscal point of sale; the print legend only on any other.
  if (v.Comandos) AplicarMenuFiscal(*v.Comandos);
  Visible(v, "sbImprimirLeyenda", iTipo != 2);
  // The deleted-items list where deletions keep a reason and the operator may configure.
  {
    QString error;
    VisibleAccion(v, "actItemsEliminados",
                  (UsarMotivosEliminacionMostrador || UsarMotivosEliminacionMesas) &&
                      VerificarPermiso(QString(), QString(), QStringLiteral("actConfigOpciones"), error));
  }
  // A new look reaches the window and the dialogs created at start-up that exist.
  if (ahora.Apariencia != antes.Apariencia) {
    v.AplicarTema();
    for (const TDialogoPrincipal& d : v.Dialogos)
      if (d.Ventana) AplicarTemaFormulario(d.Ventana);
  }
  // The colour and the barcode-only lookup change what the panel shows: it is built again in the
  // new theme.
  if (ahora.Color != antes.Color || ahora.BuscarSoloCodigoDeBarras != antes.BuscarSoloCodigoDeBarras) {
    ConfigurarTema(nullptr, Color, Apariencia, Zoom);
    ReconstruirPanel(v);
    v.AplicarTema();
    Llamar(v, v.Enlaces.AplicarColoresPanelPersonalizable, "AplicarColoresPanelPersonalizable");
  } else if (ahora.PanelCambio(antes)) {
    ReconstruirPanel(v);
  }
  VisibleAccion(v, "actMainReImprimirComanda", UsarImpresoraPOSComanda && MostrarImprimirComandas);
  // The cash drawer button where a drawer opens.
  Visible(v, "sbAbrirCajonDeDinero", AbrirCajonDeDinero || AbrirCajonDeDineroAlternativo);
  // Every service follows the new settings.
  if (v.Servicios) v.Servicios->ReaplicarAjustes();
  // The bottom bar, the interface (with the checkout caption).
  Visible(v, "pnlBottom", !OcultarBotones);
  v.ConfigurarInterfaz();
}

}  // namespace

void CargoComboPuntosDeventa(QComboBox* Combo) {
  if (!Combo) return;
  try {
    Combo->clear();
    QString lista;
    ObtenerTiposTablaDesdeFS(QStringLiteral("idPV"), QStringLiteral("PuntosVenta"), QString(), lista);
    QStringList items = lista.split(QLatin1Char('|'));
    std::sort(items.begin(), items.end());
    items.removeDuplicates();
    Combo->addItems(items);
    if (Combo->count() > 0) Combo->setCurrentIndex(Combo->findText(QString::number(idPV)));
    // A sorted list puts a blank first; the rule removes a blank last item too.
    for (int i = Combo->count() - 1; i >= 0; --i)
      if (Combo->itemText(i).trimmed().isEmpty()) Combo->removeItem(i);
    if (Combo->currentIndex() < 0 && Combo->count() > 0) Combo->setCurrentIndex(Combo->findText(QString::number(idPV)));
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("CargoComboPuntosDeventa ERROR: ") + MensajeDe(e));
  }
}

void LlenarEnlacesConfig(TfrmMain& v, TEnlacesConfig& e) {
  QPointer<TfrmMain> p(&v);
  // The settings changed what the displays show: the sale's request, sent at the next tick.
  e.BroadcastCustomerDisplay = [p](const QString& Origen) {
    if (p && p->Venta) p->Venta->BroadcastCustomerDisplay(Origen);
    else EscribirLog(QStringLiteral("BroadcastCustomerDisplay desde: ") + Origen);
  };
  e.HayAsistente = [](const QString& f) { return HayFabricaVentana(f); };
  e.AbrirAsistente = [p](const QString& f) {
    std::unique_ptr<QWidget> w(CrearVentana(f, p));
    if (auto* d = qobject_cast<QDialog*>(w.get())) {
      AplicarEncabezado(d);
      EjecutarModal(*d);
    }
  };
  e.DescargarAhoraTiendaNube = [p] {
    if (p && p->Reloj && p->Reloj->DispararPedidosTiendaNube) p->Reloj->DispararPedidosTiendaNube();
    else EscribirLog(QStringLiteral("DispararPedidosTiendaNube no está disponible"));
  };
  e.AplicarZoomPrincipal = [p] {
    if (p) AplicarZoom(p);
  };
  e.SetButtonSize = [p](double) {
    if (p) Llamar(*p, p->Enlaces.SetButtonSize, "SetButtonSize");
  };
  e.RecrearSelectorMesas = [p] {
    if (p) Llamar(*p, p->Enlaces.RecrearSelectorMesas, "RecrearSelectorMesas");
  };
  e.PantallaCompletaPorArgumento = [p] { return p && p->PantallaCompletaPorArgumento; };
  e.DescargarArchivos = [p](std::function<void()> AlTerminar) {
    // Frees itself when it ends; the end handler runs on the main thread.
    auto* hilo = new TArchivosThread;
    hilo->setStackSize(4 * 1024 * 1024);
    QObject::connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
    QObject::connect(hilo, &QThread::finished, QCoreApplication::instance(), [AlTerminar] { AlTerminar(); }, Qt::QueuedConnection);
    if (p) p->RegistrarHilo(hilo, [hilo] { hilo->Detener(); });
    hilo->start();
  };
  e.ImprimirPrueba = [](const QString& Impresora, bool TSPL) {
    if (TSPL) ImprimirPruebaTSPL(Impresora);
    else ImprimirPruebaESCPOS(Impresora);
  };
}

void actConfigOpcionesExecute(TfrmMain& v) {
  QString error;
  if (!VerificarPermiso(QString(), QString(), QStringLiteral("actConfigOpciones"), error)) return;
  // The settings as they were, to re-apply only what the window changed.
  const TAjustesRecordados antes = TAjustesRecordados::Ahora();
  int resultado = mrCancel;
  {
    // Freed, and "main" registered again, also when an exception passes.
    auto ventana = std::make_unique<TfrmConfig>(&v);
    struct TAlSalir {
      ~TAlSalir() { RegistrarVistaPantalla(QStringLiteral("main"), QStringLiteral("Main")); }
    } alSalir;
    AplicarTemaFormulario(ventana.get());
    LlenarEnlacesConfig(v, ventana->Enlaces);
    CargoComboPuntosDeventa(ventana->cbPuntosVenta);
    RegistrarVistaPantalla(QStringLiteral("config"), QStringLiteral("Configuración"));
    resultado = EjecutarModal(*ventana);
    // A cancelled window changed nothing to re-apply.
    if (resultado == mrOk) ReaplicarEnPrincipal(v, antes);
  }
}

void InstalarComandoConfiguracion(TfrmMain& v) {
  QPointer<TfrmMain> p(&v);
  if (v.Comandos)
    v.Comandos->InstalarManejador(QStringLiteral("actConfigOpciones"), [p] {
      if (p) actConfigOpcionesExecute(*p);
    });
  // The payment devices are started by this window's services, so the window installs these for its
  // lifetime rather than the start-up.
  TGanchosPrincipalPago g;
  g.InicializarClover = [p] {
    if (p && p->Servicios) p->Servicios->InicializarClover();
  };
  g.InicializarCliSiTef = [p] {
    if (p && p->Servicios) p->Servicios->InicializarCliSiTef();
  };
  InstalarGanchosPrincipalPago(g);
  QObject::connect(&v, &QObject::destroyed, [] { InstalarGanchosPrincipalPago({}); });
}
