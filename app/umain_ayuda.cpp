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
#include <QPointer>
#include <QUrl>
#include <memory>

namespace {

// The tour of the main window, kept so that the window's resize can place it again.
QPointer<TfrmOnboarding> g_tour;

struct TPasoTour {
  const char* Control;  // object name; the first one found of "a|b" is used
  bool SoloVisible;     // added only while its control is visible
  const char* Texto;
};

const TPasoTour kPasos[] = {
    {"sbEditarProducto", false,
     "Para editar un producto haga clic en el botón Editar Producto. Abrirá el editor para el último producto agregado a "
     "la venta o el que este seleccionado en la busqueda."},
    {"sbAgregarProducto", false, "Para agregar un producto haga clic en el botón Agregar Producto."},
    {"sbCambiarCliente", false,
     "Para seleccionar el cliente haga clic en el botón Cambiar Cliente. En el listado de clientes haga doble clic en el "
     "nombre del cliente que quiere seleccionar."},
    {"lblClienteRazonSocial", false, "Aquí se muestra el cliente que esta seleccionado actualmente."},
    {"edtProducto", false,
     "Para agregar un producto a la venta puede usar el buscador. Escriba el nombre del producto, el código o el código "
     "de barras para mostrar los resultados."},
    {"edtProducto", false,
     "Tip 1: Escriba la cantidad, un asterisco y el codigo del producto: \"5*100\" y luego la tecla \"Enter\", esto "
     "agrega 5 unidades del producto código 100."},
    {"edtProducto", false,
     "Tip 2: Escriba el signo pesos, un monto, un asterisco y el codigo del producto: \"$1000*100\" y luego la tecla "
     "\"Enter\", esto agrega $1000 en unidades del producto código 100."},
    {"sbGrabar|btnMainGrabar", false,
     "Cuando haya terminado de cargar los productos de la venta haga clic en el botón Cobrar."},
    {"pnlSincro", false,
     "Sincronización: indica cual fue la ultima vez que se bajaron y subieron los datos del programa o si se esta "
     "sincronizando en este momento."},
    {"sbMesa", true,
     "El botón de las mesas sirve para abrir la ventana que muestra las mesas vacías y ocupadas. Las pintadas de verde "
     "están disponibles y las pintadas de rojo ocupadas, además indican cuanto es el total a pagar por esa mesa."},
    {"sbImpirmirComanda", true, "Este botón con icono de impresora es para reimprimir las comandas."},
    {"sbHacerDelivery", true,
     "Este botón con icono de delivery es para convertir la venta en curso en un Pedido de Delivery."},
    {"sbListDelivery", true, "Este botón con icono de lista sirve para visualizar los Pedidos de Delivery."},
    {"sbListPedidos", true,
     "Este botón con icono de lista sirve para visualizar los Pedidos realizados desde la aplicación web de Ventas."},
};

QWidget* Control(TfrmMain& v, const char* Nombres) {
  for (const QString& n : QString::fromLatin1(Nombres).split(QLatin1Char('|')))
    if (auto* w = v.findChild<QWidget*>(n)) return w;
  return nullptr;
}

}  // namespace

TfrmOnboarding* TourPrincipal() { return g_tour; }

TfrmOnboarding* IniciarTourPrincipal(TfrmMain& v) {
  if (g_tour) g_tour->close();
  auto* tour = new TfrmOnboarding(&v);
  auto* pasos = new TOnboardingList;
  tour->Pasos = pasos;
  tour->PropietarioDeLista = true;
  for (const TPasoTour& p : kPasos) {
    QWidget* control = Control(v, p.Control);
    if (p.SoloVisible && (!control || !control->isVisible())) continue;
    pasos->Agregar(std::make_unique<TOnboardingStep>(QString::fromUtf8(p.Texto), control));
  }
  g_tour = tour;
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
      if (p) IniciarTourPrincipal(*p);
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
