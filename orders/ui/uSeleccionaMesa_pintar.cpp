// Painting the picker's tables: free, from the local orders (PedidosMesas) or from the LAN
// master's list, on the picker's buttons and on both layout panels' table buttons.
#include "orders/ui/uSeleccionaMesa.h"

#include "kit/MesaButton.h"
#include "kit/PanelPersonalizable.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "orders/ui/ubarramesas.h"
#include "platform/excepcion.h"
#include "settings/variables_configuracion.h"

namespace {

// The layout panels are rebuilt while the picker paints: no repaint per button until it ends.
class TSinRepintar {
public:
  // The earlier state is kept, so a window that was already frozen stays frozen afterwards. The
  // destructor restores it even when a load throws in the middle of a repaint.
  explicit TSinRepintar(QWidget* w) : m_w(w), m_antes(w->updatesEnabled()) { m_w->setUpdatesEnabled(false); }
  ~TSinRepintar() {
    m_w->setUpdatesEnabled(m_antes);
    if (m_antes) m_w->update();
  }

private:
  QWidget* m_w;
  bool m_antes;
};

}  // namespace

void TfrmSeleccionaMesa::SetearBoton(TMesaButton* Boton, const TPinturaMesa& Pintura) {
  // The adjusted copy p, not Pintura, goes to the picker's button and to both layout panels, so
  // all of them show the same opening time.
  const TPinturaMesa p = AjustarHoraApertura(Pintura);
  if (Boton) {
    ConfigurarBotonMesa(!p.Ocupado, Boton, p.CuentaPedida);
    Boton->setText(p.Caption);
    Boton->Comensales = p.Comensales;
    Boton->HoraApertura = p.HoraApertura;
    Boton->NumeroMesa = p.Mesa;
    Boton->update();
  }
  PanelPersonalizable1->ActualizarBotonMesa(p.Mesa, p.Caption, p.Ocupado, p.CuentaPedida, p.HoraApertura, p.Comensales);
  if (Enlaces.PanelMesasPrincipal)
    if (TPanelPersonalizable* principal = Enlaces.PanelMesasPrincipal())
      principal->ActualizarBotonMesa(p.Mesa, p.Caption, p.Ocupado, p.CuentaPedida, p.HoraApertura, p.Comensales);
}

void TfrmSeleccionaMesa::LimpiarMesa(int Mesa) {
  // A table with no button in the picker is skipped on the layout panels too, since they are
  // reached only through SetearBoton.
  if (TMesaButton* b = EncontrarBotonMesa(Mesa)) SetearBoton(b, PinturaMesaLibre(Mesa));
}

void TfrmSeleccionaMesa::LimpiarMesas() {
  int desde = 0, hasta = 0;
  RangoDeMesas(desde, hasta);
  for (int n = desde; n <= hasta; ++n) LimpiarMesa(n);
}

void TfrmSeleccionaMesa::PintarMesaConPedidos(int Mesa) {
  // Reads PedidosMesas as it stands; the caller must have loaded it.
  if (TMesaButton* b = EncontrarBotonMesa(Mesa)) SetearBoton(b, PinturaMesaDesdePedidos(PedidosMesas, Mesa));
}

void TfrmSeleccionaMesa::PintarMesasConPedidos() {
  int desde = 0, hasta = 0;
  RangoDeMesas(desde, hasta);
  // Both ends are included: a range of 5 to 8 paints 5, 6, 7 and 8.
  for (int n = desde; n <= hasta; ++n) PintarMesaConPedidos(n);
}

void TfrmSeleccionaMesa::PintarLimpiarMesasConPedidos() {
  QString error;
  // The load comes before any painting, so a failure throws with the buttons still as they were.
  if (!CargarQueryDesdeFS(QString::fromLatin1(kSQLPedidosMesas), PedidosMesas, &error))
    throw Excepcion(QStringLiteral("Error al Cargar query desde FS: ") + error);
  if (PedidosMesas.IsEmpty()) LimpiarMesas();
  else PintarMesasConPedidos();
}

void TfrmSeleccionaMesa::PintarLimpiarMesaConPedidos(int Mesa, bool Recargar) {
  // A reload for table 7 leaves PedidosMesas with that table's query result only, so
  // PintarMesasConPedidos needs the full query loaded again first. Without a reload, the empty
  // test below looks at whatever was loaded last.
  if (Recargar) {
    QString error;
    if (!CargarQueryDesdeFS(QString::fromLatin1(kSQLPedidoDeMesa) + QString::number(Mesa), PedidosMesas, &error))
      throw Excepcion(QStringLiteral("Error al Cargar query desde FS: ") + error);
  }
  if (PedidosMesas.IsEmpty()) LimpiarMesa(Mesa);
  else PintarMesaConPedidos(Mesa);
}

void TfrmSeleccionaMesa::PintarMesasLAN() {
  // The loop below touches only the tables that the list yields; without this, a table that
  // dropped out of the list would keep its old colour and caption.
  LimpiarMesas();
  int desde = 0, hasta = 0;
  RangoDeMesas(desde, hasta);
  const QString lista = Enlaces.PedidosLANRecibidos ? Enlaces.PedidosLANRecibidos() : QString();
  for (const TPinturaMesa& p : PinturasMesasLAN(lista, desde, hasta))
    if (TMesaButton* b = EncontrarBotonMesa(p.Mesa)) SetearBoton(b, p);
}

void TfrmSeleccionaMesa::PintarLimpiarMesasLAN() {
  const QString lista = Enlaces.PedidosLANRecibidos ? Enlaces.PedidosLANRecibidos() : QString();
  if (lista.trimmed().isEmpty()) LimpiarMesas();
  else PintarMesasLAN();
}

void TfrmSeleccionaMesa::RepintarMesas() {
  {
    TSinRepintar congelar(this);
    if (Enlaces.tblPedidos) vsBarraMesas->EstablecerPedidos(PedidosBarraDesdeTabla(*Enlaces.tblPedidos));
    if (HacerPedidosEnLAN) PintarLimpiarMesasLAN();
    else PintarLimpiarMesasConPedidos();
  }
  // Captions may have changed, so the name filter and PrimerBotonVisible are worked out again. The
  // null sender keeps editNumeroDeMesaChange from calling FormShow.
  editNumeroDeMesaChange(nullptr);
}

void TfrmSeleccionaMesa::RepintarMesa(int Mesa) {
  {
    TSinRepintar congelar(this);
    // With HacerPedidosEnLAN on, no single table is painted here; the LAN list is drawn as a whole
    // by RepintarMesas.
    if (!HacerPedidosEnLAN) PintarLimpiarMesaConPedidos(Mesa, true);
  }
  editNumeroDeMesaChange(nullptr);
}
