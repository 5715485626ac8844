// The main window's side of the current table (orders/umesa_actual.h): the window as
// IVentanaMesas (its controls, the sale screen's clearing, the pre-bills and kitchen orders, the
// windows of the picker, the move, the split, the account choice, the boards, the rider choice,
// the comments and the pairing), the table commands installed in the command set, the two order
// timers, the list and table buttons of the sale screen, and the repaints the order store, the
// sale screen, the layout panel and the data retention ask for.
#include "app/ucomandos.h"
#include "dialogs/ucomentarios.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaTheme.h"
#include "kit/SmallControls.h"
#include "app/umain.h"
#include "kit/uaviso.h"
#include "app/umain_paneles.h"
#include "app/umain_selectormesas.h"
#include "app/umain_venta.h"
#include "app/uprincipal_cobro.h"
#include "kit/uventanas.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_retencion.h"
#include "orders/umesa_actual.h"
#include "orders/ui/ubarramesas.h"
#include "orders/ui/uSeleccionaMesa.h"
#include "orders/ui/uSeleccionaMesa_principal.h"
#include "orders/ui/useleccionacuenta.h"
#include "orders/ui/useleccionardelivery.h"
#include "orders/ui/usepararcuenta.h"
#include "orders/upedidos_venta.h"
#include "platform/excepcion.h"
#include "sale/umostradorventa.h"
#include "sale/uventaencurso.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>

namespace {

// The list buttons' normal look, kept to give back when their highlight ends.
void Resaltar(TColorSpeedButton* b, bool Resaltado) {
  if (!b) return;
  if (!b->property("ColorNormal").isValid()) {
    b->setProperty("ColorNormal", b->StateNormal.Color);
    b->setProperty("ColorTextoNormal", b->ColorTexto);
  }
  b->setProperty("Resaltado", Resaltado);
  if (Resaltado) {
    b->StateNormal.Color = ObtenerTema().ColorAcento;
    b->ColorTexto = Qt::white;
  } else {
    b->StateNormal.Color = b->property("ColorNormal").value<QColor>();
    b->ColorTexto = b->property("ColorTextoNormal").value<QColor>();
  }
  b->update();
}

// A window of another piece made by its factory and run modally; its result, or Rejected when
// no factory made it.
int AbrirModal(const QString& Nombre, QWidget* Padre) {
  QWidget* w = CrearVentana(Nombre, Padre);
  auto* d = qobject_cast<QDialog*>(w);
  if (!d) {
    delete w;
    return QDialog::Rejected;
  }
  AplicarTemaFormulario(d);
  const int r = EjecutarModal(*d);
  delete d;
  return r;
}

// What the window's side of the table routines uses of the window: the window as the parent of
// the windows it opens and the root of its child lookups, the pieces it forwards to, the
// kitchen-order timer and the window's printing and repaint calls. The table routines and the
// sale screen are read when called: the first is made after this piece, and the window clears
// the second while it closes.
struct TMarcoMesas {
  QWidget* Ventana = nullptr;
  TComandosPrincipales* Comandos = nullptr;
  TPedidosVenta* PedidosVenta = nullptr;
  QLabel* lblInfo = nullptr;
  QTimer* tmrComandera = nullptr;
  TMemTable* Delivery = nullptr;  // the riders
  std::function<TMesaActual*()> Mesas;
  std::function<TPantallaVenta*()> PantallaVenta;
  std::function<QWidget*(const QString& Nombre)> Dialogo;  // a window the initialisation made up front
  std::function<TfrmSeleccionaMesa*()> Selector;           // the table picker, when one is made
  std::function<void(const QString& Impresora, int Mesa)> ReImprimirPorPOSTicket;
  std::function<void(const QString& Impresora, int Mesa)> ReImprimirPorPOSTicketMesa;
  std::function<void(int Mesa, const QString& idPedido)> ImprimirLineaPorPOSComanda;
  std::function<void(const QString& Impresora)> ImprimirComandaVenta;
  std::function<void()> EnviarPedidoALAN;
  std::function<void()> RepintarMesas;
  std::function<void(int Mesa)> RepintarMesa;
};

// The window's side of the table routines; also the sale's view of the orders, which forwards to
// the order store and gives the table commands' enabling to the table routines.
class TVentanaMesasPrincipal : public IVentanaMesas, public IPedidosVenta {
public:
  explicit TVentanaMesasPrincipal(TMarcoMesas Marco) : m_v(std::move(Marco)) {}

  // --- IPedidosVenta ---
  void CrearPedidoDeMesa(int Mesa, int Estado) override { m_v.PedidosVenta->CrearPedidoDeMesa(Mesa, Estado); }
  void CrearPedidoItemDeMesa(const QString& idProducto, int idRenglon, int Mesa) override {
    m_v.PedidosVenta->CrearPedidoItemDeMesa(idProducto, idRenglon, Mesa);
  }
  void BorrarPedidoItemDeMesa(const QString& idProducto, int idRenglon, int Mesa) override {
    m_v.PedidosVenta->BorrarPedidoItemDeMesa(idProducto, idRenglon, Mesa);
  }
  void CrearPedidoDelivery(int a, int b, int c, int d) override { m_v.PedidosVenta->CrearPedidoDelivery(a, b, c, d); }
  void CrearPedidoItemDelivery(const QString& idProducto, int idRenglon) override {
    m_v.PedidosVenta->CrearPedidoItemDelivery(idProducto, idRenglon);
  }
  void BorrarPedidoItemDelivery(const QString& idProducto, int idRenglon) override {
    m_v.PedidosVenta->BorrarPedidoItemDelivery(idProducto, idRenglon);
  }
  void HabilitarAccionesMesa() override {
    if (TMesaActual* m = m_v.Mesas()) m->HabilitarAccionesMesa();
  }

  // --- IVentanaMesas ---

  bool LimpiarVenta(bool MantenerMesa) override {
    TPantallaVenta* p = m_v.PantallaVenta();
    return p && p->LimpiarVenta(MantenerMesa);
  }
  bool LimpiandoVenta() override {
    TPantallaVenta* p = m_v.PantallaVenta();
    return p && p->LimpiandoVenta;
  }
  void LimpiarForm() override {
    if (TPantallaVenta* p = m_v.PantallaVenta()) p->LimpiarForm();
  }
  void SeleccionarVendedorDeMesa() override {
    TPantallaVenta* p = m_v.PantallaVenta();
    if (!p) return;
    try {
      p->SeleccionarVendedorDeMesa();
    } catch (const std::exception& e) {
      EscribirLog(QStringLiteral("SeleccionarVendedorDeMesa: ") + MensajeDe(e));
    }
  }
  void PintarBotonMesa() override {
    if (TPantallaVenta* p = m_v.PantallaVenta()) p->PintarBotonMesa();
  }
  // The split-bill and pre-bill buttons go with the move button: all only on a table.
  void MostrarBotonCambioDeMesa(bool Visible) override {
    TPantallaVenta* p = m_v.PantallaVenta();
    if (p && p->sbCambioDeMesa) p->sbCambioDeMesa->setVisible(Visible);
    for (const char* n : {"sbSepararCuenta", "sbImpirmirCierreDeMesa"})
      if (auto* b = m_v.Ventana->findChild<QWidget*>(QString::fromLatin1(n))) b->setVisible(Visible);
  }
  void MostrarBotonComensales(bool Visible) override {
    TPantallaVenta* p = m_v.PantallaVenta();
    if (p && p->sbComensales) p->sbComensales->setVisible(Visible);
  }
  void HabilitarAccion(const QString& Accion, bool Habilitada) override {
    if (m_v.Comandos && m_v.Comandos->Accion(Accion)) m_v.Comandos->Accion(Accion)->setEnabled(Habilitada);
  }
  void MostrarInfo(const QString& Texto) override {
    if (m_v.lblInfo) m_v.lblInfo->setText(Texto);
  }
  // A box that does not block, one per table: a second call of a table whose notice is still
  // open brings it to the front instead of stacking another.
  void AvisarAtencionMesa(int Mesa, const QString& Texto) override {
    QPointer<QMessageBox>& caja = m_avisosMesa[Mesa];
    if (!caja) {
      caja = new QMessageBox(QMessageBox::Information, QStringLiteral("Información"), Texto, QMessageBox::Ok, m_v.Ventana);
      caja->setObjectName(QStringLiteral("avisoAtencionMesa%1").arg(Mesa));
      caja->setWindowModality(Qt::NonModal);
      QObject::connect(caja.data(), &QDialog::finished, caja.data(), &QObject::deleteLater);
    }
    caja->setText(Texto);
    caja->show();
    caja->raise();
  }
  void MostrarTotales(const QString& Neto, const QString& Impuestos, const QString& Total, const QString& Descuentos) override {
    TPantallaVenta* p = m_v.PantallaVenta();
    if (!p) return;
    p->lblNeto->setText(Neto);
    p->lblImpuestos->setText(Impuestos);
    p->lblTotal->setText(Total);
    p->lblDescuentos->setText(Descuentos);
  }
  void ResaltarListaPedidos(bool R) override { Resaltar(m_v.Ventana->findChild<TColorSpeedButton*>(QStringLiteral("sbListPedidos")), R); }
  // The kit's notice window: it shows and returns, so the intake goes on.
  void MostrarAviso(const QString& Texto) override {
    EscribirLogTiempo(QStringLiteral("Aviso: ") + Texto);
    if (frmAviso) frmAviso->Mostrar(Texto);
  }
  void ResaltarListaDelivery(bool R) override { Resaltar(m_v.Ventana->findChild<TColorSpeedButton*>(QStringLiteral("sbListDelivery")), R); }
  void RegistrarVistaPantalla(const QString& Clave, const QString& Titulo) override { ::RegistrarVistaPantalla(Clave, Titulo); }

  bool ComanderaHabilitada() override { return m_v.tmrComandera->isActive(); }
  void HabilitarComandera(bool Habilitada) override {
    if (Habilitada) m_v.tmrComandera->start();
    else m_v.tmrComandera->stop();
  }

  void ReImprimirPorPOSTicket(const QString& Impresora, int Mesa) override { m_v.ReImprimirPorPOSTicket(Impresora, Mesa); }
  void ReImprimirPorPOSTicketMesa(const QString& Impresora, int Mesa) override { m_v.ReImprimirPorPOSTicketMesa(Impresora, Mesa); }
  void ImprimirLineaPorPOSComanda(int Mesa, const QString& idPedido) override { m_v.ImprimirLineaPorPOSComanda(Mesa, idPedido); }
  void ImprimirComandaVenta(const QString& Impresora) override { m_v.ImprimirComandaVenta(Impresora); }
  void EnviarPedidoALAN() override { m_v.EnviarPedidoALAN(); }

  void RepintarMesas() override { m_v.RepintarMesas(); }
  void RepintarMesa(int Mesa) override { m_v.RepintarMesa(Mesa); }
  void PostearRepintadoMesas() override {
    if (TSelectorMesasPrincipal* s = m_v.Ventana->findChild<TSelectorMesasPrincipal*>()) s->PostearRepintadoMesas();
    else EscribirLog(QStringLiteral("PostearRepintadoMesas: el selector de mesas no está instalado"));
  }

  bool SeleccionarCuentaDeMesa(int Mesa, int& Cuenta) override {
    // Over the window the operator is on: the table picker, when the choice comes from it.
    QWidget* padre = m_v.Ventana;
    TfrmSeleccionaMesa* selector = m_v.Selector();
    if (selector && selector->isVisible()) padre = selector;
    else if (QWidget* modal = QApplication::activeModalWidget()) padre = modal;
    return ::SeleccionarCuentaDeMesa(*m_v.PedidosVenta, Mesa, Cuenta, padre);
  }
  int MoverMesa(int MesaOrigen) override {
    QWidget* w = CrearVentana(QStringLiteral("TfrmCambioDeMesa"), m_v.Ventana);
    auto* d = qobject_cast<QDialog*>(w);
    if (!d) {
      delete w;
      return IVentanaMesas::MoverMesa(MesaOrigen);
    }
    AplicarTemaFormulario(d);
    d->setProperty("MesaOrigen", MesaOrigen);
    const int r = EjecutarModal(*d);
    const int destino = r == QDialog::Accepted ? d->property("MesaDestino").toInt() : MesaOrigen;
    delete d;
    return destino;
  }
  bool AbrirSepararCuenta(int Mesa, int Comensales) override {
    return ::AbrirSepararCuenta(*m_v.PedidosVenta, Mesa, Comensales, m_v.Ventana);
  }
  void AbrirComentarios() override {
    TfrmComentarios w(m_v.Ventana);
    AplicarTemaFormulario(&w);
    (void)EjecutarModal(w);
  }
  void AbrirPedidos() override {
    if (HayFabricaVentana(QStringLiteral("TfrmPedidos"))) (void)AbrirModal(QStringLiteral("TfrmPedidos"), m_v.Ventana);
    else IVentanaMesas::AbrirPedidos();
  }
  // The delivery board is one of the windows made once at start-up; shown modally again each time.
  void AbrirDelivery() override {
    if (auto* d = qobject_cast<QDialog*>(m_v.Dialogo(QStringLiteral("TfrmDelivery")))) (void)EjecutarModal(*d);
    else if (HayFabricaVentana(QStringLiteral("TfrmDelivery"))) (void)AbrirModal(QStringLiteral("TfrmDelivery"), m_v.Ventana);
    else IVentanaMesas::AbrirDelivery();
  }
  bool SeleccionarDelivery(QString& idDelivery, QString& Comentario) override {
    return ::SeleccionarDelivery(*m_v.Delivery, idDelivery, Comentario);
  }
  void AbrirEmparejarAppMeseros() override {
    if (HayFabricaVentana(QStringLiteral("TfrmEmparejarAppMeseros")))
      (void)AbrirModal(QStringLiteral("TfrmEmparejarAppMeseros"), m_v.Ventana);
    else IVentanaMesas::AbrirEmparejarAppMeseros();
  }

private:
  // Named as the window it stands for, so each forward reads as before.
  TMarcoMesas m_v;
  QHash<int, QPointer<QMessageBox>> m_avisosMesa;
};

// A button of the sale screen's top row that runs a command and is enabled with it. Its caption
// is its own (the list commands show only a hint) and it is shown by the table routines, so it
// is not bound to the action whole.
TRoundedColorSpeedButton* BotonDeComando(QWidget* Padre, const char* Nombre, const QString& Texto, QAction* Accion) {
  auto* b = new TRoundedColorSpeedButton(Padre);
  b->setObjectName(QString::fromLatin1(Nombre));
  b->setFocusPolicy(Qt::NoFocus);
  b->setMinimumHeight(28);
  b->setText(Texto);
  if (!Accion) return b;
  b->setToolTip(Accion->toolTip().isEmpty() ? Accion->text() : Accion->toolTip());
  b->setEnabled(Accion->isEnabled());
  QObject::connect(b, &QAbstractButton::clicked, Accion, &QAction::trigger);
  QObject::connect(Accion, &QAction::changed, b, [b, Accion] { b->setEnabled(Accion->isEnabled()); });
  return b;
}

}  // namespace

void TfrmMain::CrearMesas() {
  TMarcoMesas marco;
  marco.Ventana = this;
  marco.Comandos = Comandos;
  marco.PedidosVenta = PedidosVenta.get();
  marco.lblInfo = lblInfo;
  marco.tmrComandera = &tmrComandera;
  marco.Delivery = &Tablas.Delivery;
  marco.Mesas = [this] { return Mesas.get(); };
  marco.PantallaVenta = [this] { return PantallaVenta; };
  marco.Dialogo = [this](const QString& Nombre) { return Dialogo(Nombre); };
  marco.Selector = [this] { return SelectorMesasDe(*this).Selector.data(); };
  marco.ReImprimirPorPOSTicket = [this](const QString& Impresora, int Mesa) { ReImprimirPorPOSTicket(Impresora, Mesa); };
  marco.ReImprimirPorPOSTicketMesa = [this](const QString& Impresora, int Mesa) {
    ReImprimirPorPOSTicketMesa(Impresora, Mesa);
  };
  marco.ImprimirLineaPorPOSComanda = [this](int Mesa, const QString& idPedido) {
    ImprimirLineaPorPOSComanda(Mesa, idPedido, false);
  };
  // A counter order sent to the LAN master prints as the kitchen order of no document.
  marco.ImprimirComandaVenta = [this](const QString& Impresora) { ImprimirPorPOSComanda(QString(), 0, false, Impresora); };
  marco.EnviarPedidoALAN = [this] { EnviarPedidoALAN(); };
  marco.RepintarMesas = [this] { RepintarMesas(); };
  marco.RepintarMesa = [this](int Mesa) { RepintarMesa(Mesa); };
  auto ventana = std::make_unique<TVentanaMesasPrincipal>(std::move(marco));
  TVentanaMesasPrincipal* v = ventana.get();
  VentanaMesas = std::move(ventana);
  Mesas = std::make_unique<TMesaActual>(*Venta, *PedidosVenta, Tablas.tblPedidos, v);
  TMesaActual& m = *Mesas;
  // The sale's line hooks reach the orders through the window's side.
  Mostrador->EstablecerPedidos(v);

  // The two order timers.
  connect(&tmrComandera, &QTimer::timeout, this, [this] { Mesas->tmrComanderaTimer(); });
  tmrAvisoPedidosPendientes.setObjectName(QStringLiteral("tmrAvisoPedidosPendientes"));
  tmrAvisoPedidosPendientes.setInterval(5000);
  connect(&tmrAvisoPedidosPendientes, &QTimer::timeout, this, [this] { Mesas->tmrAvisoPedidosPendientesTimer(); });
  tmrAvisoPedidosPendientes.start();
  PrincipalCobro->tmrComanderaTimer = [this] { Mesas->tmrComanderaTimer(); };

  // The frame's table seams.
  Comandos->CambiarAMesa = [this] { CambiarAMesa(); };
  Comandos->RecargandoMesa = [this] { return Mesas->RecargandoMesa; };
  Comandos->MostrarSelectorMesas = [this](bool SiempreVisible, int Mesa) {
    if (TSelectorMesasPrincipal* s = findChild<TSelectorMesasPrincipal*>()) s->MostrarSelectorMesas(SiempreVisible, Mesa);
    else if (auto* p = qobject_cast<TfrmSeleccionaMesa*>(Dialogo(QStringLiteral("TfrmSeleccionaMesa"))))
      p->MostrarDesdePrincipal(SiempreVisible, Mesa);
    else EscribirLog(QStringLiteral("MostrarSelectorMesas: el selector de mesas no está instalado"));
  };
  const QList<std::pair<const char*, std::function<void()>>> manejadores = {
      {"actGuardarPedido", [&m] { m.actGuardarPedidoExecute(); }},
      {"actMainCierreDeMesa", [&m] { m.actMainCierreDeMesaExecute(); }},
      {"actMainReImprimirComanda", [&m] { m.actMainReImprimirComandaExecute(); }},
      {"actMainMoverMesa", [&m] { m.actMainMoverMesaExecute(); }},
      {"actComensales", [&m] { m.actComensalesExecute(); }},
      {"actComentarios", [&m] { m.actComentariosExecute(); }},
      {"actSepararCuenta", [&m] { m.actSepararCuentaExecute(); }},
  };
  for (const auto& [nombre, f] : manejadores) Comandos->InstalarManejador(QString::fromLatin1(nombre), f);
  // The boards and the pairing window come with their own pieces: their commands wait for the
  // factories (the rider choice goes with the delivery board).
  if (::HayFabricaVentana(QStringLiteral("TfrmPedidos")))
    Comandos->InstalarManejador(QStringLiteral("actListPedidosIcon"), [&m] { m.actListPedidosIconExecute(); });
  if (::HayFabricaVentana(QStringLiteral("TfrmDelivery"))) {
    Comandos->InstalarManejador(QStringLiteral("actMainHacerDelivery"), [&m] { m.actMainHacerDeliveryExecute(); });
    Comandos->InstalarManejador(QStringLiteral("actListDelivery"), [&m] { m.actListDeliveryExecute(); });
    Comandos->InstalarManejador(QStringLiteral("actListDeliveryIcon"), [&m] { m.actListDeliveryExecute(); });
  }
  if (::HayFabricaVentana(QStringLiteral("TfrmEmparejarAppMeseros")))
    Comandos->InstalarManejador(QStringLiteral("actEmparejarAppMeseros"), [&m] { m.actEmparejarAppMeserosExecute(); });

  // A customer chosen on the quick-access panel rewrites the open table's or delivery's order.
  Paneles->Enlaces.CrearPedidoDeMesa = [this](int Mesa, int Estado) { PedidosVenta->CrearPedidoDeMesa(Mesa, Estado); };
  Paneles->Enlaces.CrearPedidoDelivery = [this] { PedidosVenta->CrearPedidoDelivery(0, 0, 0, 0); };

  // The sale screen: the table button's state, the picker's repaints, the table buttons.
  TPantallaVenta& p = *PantallaVenta;
  p.Enlaces.EstadoPedidoMesa = [](int Mesa) { return TMesaActual::MesaConCuentaPedida(Mesa) ? 7 : 0; };
  p.Enlaces.RepintarMesa = [this](int Mesa) { RepintarMesa(Mesa); };
  p.Enlaces.RepintarMesas = [this] { RepintarMesas(); };
  ConstruirBotonesMesa();
  // The picker's side: the on-a-table flag its choices set, and the end of the initialisation
  // its refresh waits for (it links the bar and the layout panel's table buttons itself).
  TSelectorMesasPrincipal& selector = SelectorMesasDe(*this);
  selector.EstablecerEnMesa = [this](bool EnMesa) {
    if (Mesas) Mesas->EnMesa = EnMesa;
  };
  selector.InicializacionTerminada = [this] { return Mesas && Mesas->InicializacionTerminada; };
  // Old orders removed by the retention: the picker follows. The window installs these itself because
  // they repaint its own table buttons; with no window there is nothing to repaint.
  QPointer<TfrmMain> yo(this);
  InstalarGanchosRetencion({[yo] {
                              if (yo) yo->RepintarMesas();
                            },
                            [yo] {
                              if (yo) yo->RepintarMesas();
                            }});
}

void TfrmMain::ConstruirBotonesMesa() {
  TPantallaVenta& p = *PantallaVenta;
  QWidget* facturador = p.pnlFacturador;
  auto* raiz = facturador ? qobject_cast<QVBoxLayout*>(facturador->layout()) : nullptr;
  auto* arriba = raiz && raiz->count() > 0 ? qobject_cast<QHBoxLayout*>(raiz->itemAt(0)->layout()) : nullptr;
  if (!arriba) return;
  // The table buttons get a row of their own under the customer's buttons: beside them in one
  // row, every caption was clipped at the usual window widths.
  auto* fila = new QHBoxLayout();
  fila->setSpacing(arriba->spacing());
  fila->addStretch(1);
  raiz->insertLayout(1, fila);
  if (p.sbMesa) {
    arriba->removeWidget(p.sbMesa);
    fila->addWidget(p.sbMesa);
  }
  int indice = fila->count() - 1;
  // The move and diners places get their buttons and take their place beside the table button.
  auto llenar = [this](QWidget* Lugar, const char* Boton, const char* Accion, const QString& Texto) {
    auto* l = new QHBoxLayout(Lugar);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(BotonDeComando(Lugar, Boton, Texto, this->Accion(QString::fromLatin1(Accion))));
  };
  if (p.sbCambioDeMesa && !p.sbCambioDeMesa->layout())
    llenar(p.sbCambioDeMesa, "btnMainMoverMesa", "actMainMoverMesa", QStringLiteral("Cambio"));
  if (p.sbComensales && !p.sbComensales->layout()) {
    llenar(p.sbComensales, "btnComensales", "actComensales", QStringLiteral("Comensales"));
    // The diners count is the action's caption (blank for none, also before the first table).
    QAction* a = Accion(QStringLiteral("actComensales"));
    a->setText(QString());
    auto* b = p.sbComensales->findChild<TColorSpeedButton*>(QStringLiteral("btnComensales"));
    connect(a, &QAction::changed, b, [a, b] {
      b->setText(a->text().isEmpty() ? QStringLiteral("Comensales") : QStringLiteral("Comensales: ") + a->text());
    });
  }
  QList<QWidget*> botones = {p.sbCambioDeMesa, p.sbComensales};
  botones << BotonDeComando(facturador, "sbSepararCuenta", QStringLiteral("Separar"), Accion(QStringLiteral("actSepararCuenta")))
          << BotonDeComando(facturador, "sbImpirmirCierreDeMesa", QStringLiteral("Cerrar Mesa"),
                            Accion(QStringLiteral("actMainCierreDeMesa")))
          << BotonDeComando(facturador, "sbImpirmirComanda", QStringLiteral("Comanda"),
                            Accion(QStringLiteral("actMainReImprimirComanda")))
          << BotonDeComando(facturador, "sbListPedidos", QStringLiteral("Pedidos"), Accion(QStringLiteral("actListPedidosIcon")))
          << BotonDeComando(facturador, "sbGuardarPedido", QStringLiteral("Guardar Pedido"),
                            Accion(QStringLiteral("actGuardarPedido")))
          << BotonDeComando(facturador, "sbListDelivery", QStringLiteral("Delivery"), Accion(QStringLiteral("actListDeliveryIcon")))
          << BotonDeComando(facturador, "sbAbrirCajonDeDinero", QStringLiteral("Abrir Cajón"),
                            Accion(QStringLiteral("actMainAbrirCajonDeDinero")))
          << BotonDeComando(facturador, "sbImprimirLeyenda", QStringLiteral("Leyenda"),
                            Accion(QStringLiteral("actLeyendaImpresion")));
  // The Payway closing shows only where Payway is configured: the button goes with its command.
  QAction* payway = Accion(QStringLiteral("actPaywaySettlement"));
  TRoundedColorSpeedButton* sbPayway = BotonDeComando(facturador, "sbPayway", QStringLiteral("Payway"), payway);
  sbPayway->setVisible(payway->isVisible());
  connect(payway, &QAction::changed, sbPayway, [sbPayway, payway] { sbPayway->setVisible(payway->isVisible()); });
  botones << sbPayway;
  // The delivery order from the sale in progress shows where its command does.
  QAction* hacerDelivery = Accion(QStringLiteral("actMainHacerDelivery"));
  TRoundedColorSpeedButton* sbHacerDelivery =
      BotonDeComando(facturador, "sbHacerDelivery", QStringLiteral("Hacer Delivery"), hacerDelivery);
  sbHacerDelivery->setVisible(hacerDelivery->isVisible());
  connect(hacerDelivery, &QAction::changed, sbHacerDelivery,
          [sbHacerDelivery, hacerDelivery] { sbHacerDelivery->setVisible(hacerDelivery->isVisible()); });
  botones << sbHacerDelivery;
  for (QWidget* w : botones)
    if (w) fila->insertWidget(++indice, w);
  // Like the move button, the split and the table's pre-bill show only on a table (the switch
  // shows them).
  for (const char* n : {"sbSepararCuenta", "sbImpirmirCierreDeMesa"})
    findChild<QWidget*>(QString::fromLatin1(n))->hide();
  // The kitchen-order reprint only where a kitchen printer is set and the station shows it; the
  // interface and the settings command keep it so.
  findChild<QWidget*>(QStringLiteral("sbImpirmirComanda"))
      ->setVisible(UsarImpresoraPOSComanda && MostrarImprimirComandas);
  // The drawer button only where a drawer opens with the tickets; the settings command keeps it so.
  findChild<QWidget*>(QStringLiteral("sbAbrirCajonDeDinero"))
      ->setVisible(AbrirCajonDeDinero || AbrirCajonDeDineroAlternativo);
  // The sale screen's table button runs the table command.
  if (auto* b = qobject_cast<TColorSpeedButton*>(p.sbMesa))
    connect(b, &QAbstractButton::clicked, this, [this] {
      if (QAction* a = Accion(QStringLiteral("actMainMesa"))) a->trigger();
    });
}

// --- The switch and what the HTTP server and other pieces call --------------------------------------

int TfrmMain::NumeroDeMesaElegida() const {
  if (auto* p = qobject_cast<TfrmSeleccionaMesa*>(Dialogo(QStringLiteral("TfrmSeleccionaMesa")))) return p->NumeroDeMesaElegida;
  return m_mesaElegida;
}

void TfrmMain::CambiarAMesa() { CambiarAMesa(NumeroDeMesaElegida()); }

void TfrmMain::CambiarAMesa(int Mesa) {
  if (!Mesas) return;
  m_mesaElegida = Mesa;
  // A failed LAN send stops the switch with the sale kept; the operator reads why.
  try {
    Mesas->CambiarAMesa(Mesa);
  } catch (const std::exception& e) {
    (void)MensajeModal(QStringLiteral("Error"), MensajeDe(e), TTipoMensaje::Error);
  }
}

void TfrmMain::RepintarBarraMesas() {
  if (TSelectorMesasPrincipal* s = findChild<TSelectorMesasPrincipal*>()) {
    s->RepintarBarraMesas();
    return;
  }
  auto* barra = PantallaVenta ? qobject_cast<TBarraMesas*>(PantallaVenta->vsBarraMesas) : nullptr;
  auto* p = qobject_cast<TfrmSeleccionaMesa*>(Dialogo(QStringLiteral("TfrmSeleccionaMesa")));
  (void)RecargarBarrasMesas(Tablas.tblPedidos, barra, p ? p->vsBarraMesas : nullptr);
}

void TfrmMain::RepintarMesas() {
  if (TSelectorMesasPrincipal* s = findChild<TSelectorMesasPrincipal*>()) s->RepintarMesas();
  else if (auto* p = qobject_cast<TfrmSeleccionaMesa*>(Dialogo(QStringLiteral("TfrmSeleccionaMesa")))) p->RepintarMesas();
}

void TfrmMain::RepintarMesa(int Mesa) {
  if (TSelectorMesasPrincipal* s = findChild<TSelectorMesasPrincipal*>()) s->RepintarMesa(Mesa);
  else if (auto* p = qobject_cast<TfrmSeleccionaMesa*>(Dialogo(QStringLiteral("TfrmSeleccionaMesa")))) p->RepintarMesa(Mesa);
}
