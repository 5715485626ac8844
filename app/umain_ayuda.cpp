// The main window's help button (the guided tour of the sale screen) and its web-app buttons.
#include "app/umain_ayuda.h"

#include "kit/MostrovaHeader.h"
#include "kit/MostrovaTheme.h"
#include "kit/uonboarding.h"
#include "app/ucomandos.h"
#include "app/umain.h"
#include "data/globales.h"
#include "data/ui/globales_ui.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPointer>
#include <QUrl>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The tour of the main window, kept so that the window's resize can place it again.
QPointer<TfrmOnboarding> g_tour;

// Watches the main window while a tour is open (it is the tour's child, so it goes with the
// tour): a resized or moved window has its controls elsewhere, and the bubble follows them.
class TSeguirVentanaTour : public QObject {
public:
  TSeguirVentanaTour(TfrmMain& Ventana, TfrmOnboarding* Tour) : QObject(Tour), m_ventana(&Ventana) {
    Ventana.installEventFilter(this);
  }
  bool eventFilter(QObject* Objeto, QEvent* Evento) override {
    if (Objeto == m_ventana && (Evento->type() == QEvent::Resize || Evento->type() == QEvent::Move) &&
        m_ventana->Comandos && m_ventana->Comandos->RecolocarTour)
      m_ventana->Comandos->RecolocarTour();
    return false;
  }

private:
  QPointer<TfrmMain> m_ventana;
};

}  // namespace

const QList<TPasoTourPrincipal>& PasosTourPrincipal() {
  // The charge step points at the bottom bar's charge button under either of its names.
  static const QList<TPasoTourPrincipal> pasos = {
      {u"sbEditarProducto"_s, false,
       u"Para editar un producto haga clic en el botón Editar Producto. Abrirá el editor para el último producto "
       u"agregado a la venta o el que este seleccionado en la busqueda."_s},
      {u"sbAgregarProducto"_s, false, u"Para agregar un producto haga clic en el botón Agregar Producto."_s},
      {u"sbCambiarCliente"_s, false,
       u"Para seleccionar el cliente haga clic en el botón Cambiar Cliente. En el listado de clientes haga doble clic "
       u"en el nombre del cliente que quiere seleccionar."_s},
      {u"lblClienteRazonSocial"_s, false, u"Aquí se muestra el cliente que esta seleccionado actualmente."_s},
      {u"edtProducto"_s, false,
       u"Para agregar un producto a la venta puede usar el buscador. Escriba el nombre del producto, el código o el "
       u"código de barras para mostrar los resultados."_s},
      {u"edtProducto"_s, false,
       u"Tip 1: Escriba la cantidad, un asterisco y el codigo del producto: \"5*100\" y luego la tecla \"Enter\", "
       u"esto agrega 5 unidades del producto código 100."_s},
      {u"edtProducto"_s, false,
       u"Tip 2: Escriba el signo pesos, un monto, un asterisco y el codigo del producto: \"$1000*100\" y luego la "
       u"tecla \"Enter\", esto agrega $1000 en unidades del producto código 100."_s},
      {u"sbGrabar|btnMainGrabar"_s, false,
       u"Cuando haya terminado de cargar los productos de la venta haga clic en el botón Cobrar."_s},
      {u"pnlSincro"_s, false,
       u"Sincronización: indica cual fue la ultima vez que se bajaron y subieron los datos del programa o si se esta "
       u"sincronizando en este momento."_s},
      {u"sbMesa"_s, true,
       u"El botón de las mesas sirve para abrir la ventana que muestra las mesas vacías y ocupadas. Las pintadas de "
       u"verde están disponibles y las pintadas de rojo ocupadas, además indican cuanto es el total a pagar por esa "
       u"mesa."_s},
      {u"sbImpirmirComanda"_s, true, u"Este botón con icono de impresora es para reimprimir las comandas."_s},
      {u"sbHacerDelivery"_s, true,
       u"Este botón con icono de delivery es para convertir la venta en curso en un Pedido de Delivery."_s},
      {u"sbListDelivery"_s, true, u"Este botón con icono de lista sirve para visualizar los Pedidos de Delivery."_s},
      {u"sbListPedidos"_s, true,
       u"Este botón con icono de lista sirve para visualizar los Pedidos realizados desde la aplicación web de "
       u"Ventas."_s},
  };
  return pasos;
}

void AgregarPasosTourPrincipal(TOnboardingList& Lista, const std::function<QWidget*(const QString&)>& Buscar) {
  for (const TPasoTourPrincipal& p : PasosTourPrincipal()) {
    QWidget* control = nullptr;
    for (const QString& nombre : p.Control.split(QLatin1Char('|')))
      if ((control = Buscar ? Buscar(nombre) : nullptr)) break;
    // The fixed steps stay in the count even while their control is hidden (the tour passes
    // over them); the optional buttons count only when they are on screen.
    if (p.SoloVisible) Lista.AgregarPaso(p.Texto, control);
    else Lista.Agregar(std::make_unique<TOnboardingStep>(p.Texto, control));
  }
}

TfrmOnboarding* TourPrincipal() { return g_tour; }

TfrmOnboarding* btnHelpClick(TfrmMain& v) {
  if (g_tour) g_tour->close();
  auto* tour = new TfrmOnboarding(&v);
  tour->Pasos = new TOnboardingList;
  tour->PropietarioDeLista = true;
  AgregarPasosTourPrincipal(*tour->Pasos, [&v](const QString& Nombre) { return v.findChild<QWidget*>(Nombre); });
  g_tour = tour;
  new TSeguirVentanaTour(v, tour);
  tour->PasoActual = 0;
  tour->MostrarPaso();
  return tour;
}

void TfrmMain::btnWebApps1Click(QWidget* Sender) {
  if (!Sender) return;
  const QString direccion = Sender->toolTip();
  if (direccion.isEmpty()) return;
  // The browser's window starts at the header bar's left edge, 40 pixels below the header, on
  // the primary monitor. A browser that is missing is offered for download; declined, nothing
  // opens.
  const int reserva = (MostrovaLiteHeaderMain ? MostrovaLiteHeaderMain->height() : 0) + 40;
  const qint64 proceso = AbrirNavegador(direccion, reserva, false, false);
  AsignarTag(Sender, int(proceso));
  if (proceso == 0) EscribirLog(QStringLiteral("No se abrió la aplicación web: ") + direccion);
}

void InstalarAyudaYWebApps(TfrmMain& v) {
  QPointer<TfrmMain> p(&v);
  if (v.Comandos) {
    v.Comandos->MostrarAyuda = [p] {
      if (p) btnHelpClick(*p);
    };
    v.Comandos->RecolocarTour = [] {
      if (g_tour && g_tour->isVisible()) g_tour->MostrarPaso();
    };
  }
  if (!v.MostrovaLiteHeaderMain) return;
  TMostrovaHeader* h = v.MostrovaLiteHeaderMain;
  for (QAbstractButton* b :
       {static_cast<QAbstractButton*>(h->btnWebApps1), static_cast<QAbstractButton*>(h->btnWebApps2),
        static_cast<QAbstractButton*>(h->btnWebApps3)})
    if (b)
      QObject::connect(b, &QAbstractButton::clicked, &v, [p, b] {
        if (p) p->btnWebApps1Click(b);
      });
}
