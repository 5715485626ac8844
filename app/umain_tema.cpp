// How TfrmMain paints itself: its fonts and theme-coloured icon list, the theme on its panels
// and status icons, the header's web-app buttons, where the window reopens and what the settings
// store keeps of its bounds.
#include "app/umain.h"

#include "kit/MostrovaHeader.h"
#include "kit/fuentes.h"
#include "kit/MostrovaTheme.h"
#include "kit/iconos.h"
#include "app/ucomandos.h"
#include "app/umain_venta.h"
#include "data/globales.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QPalette>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QThread>
#include <QWindow>

namespace {

// 24-pixel Material-style paths: minus, plus, delete (bin), edit (pencil).
const char* const kIconosLista[] = {
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path fill=\"#000000\" d=\"M19 13H5v-2h14v2z\"/></svg>",
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path fill=\"#000000\" "
    "d=\"M19 13h-6v6h-2v-6H5v-2h6V5h2v6h6v2z\"/></svg>",
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path fill=\"#000000\" "
    "d=\"M6 19c0 1.1.9 2 2 2h8c1.1 0 2-.9 2-2V7H6v12zM19 4h-3.5l-1-1h-5l-1 1H5v2h14V4z\"/></svg>",
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path fill=\"#000000\" "
    "d=\"M3 17.25V21h3.75L17.81 9.94l-3.75-3.75L3 17.25zM20.71 7.04a1 1 0 0 0 0-1.41l-2.34-2.34a1 1 0 0 0-1.41 0"
    "l-1.83 1.83 3.75 3.75 1.83-1.83z\"/></svg>",
};

// Applies bounds kept as the frame's top-left corner and the client's size, kept inside the
// work area of the screen they fall on: a window saved on a larger or a removed monitor, or a
// default corner that would put the title bar above the screen, opens whole on this one.
void Colocar(QWidget& Ventana, QRect Limites) {
  QScreen* pantalla = QGuiApplication::screenAt(Limites.center());
  if (!pantalla) pantalla = Ventana.screen() ? Ventana.screen() : QGuiApplication::primaryScreen();
  if (pantalla) {
    const QRect zona = pantalla->availableGeometry();
    const QRect marco = Ventana.frameGeometry(), cliente = Ventana.geometry();
    const QMargins bordes(cliente.left() - marco.left(), cliente.top() - marco.top(), marco.right() - cliente.right(),
                          marco.bottom() - cliente.bottom());
    Limites.setWidth(qMin(Limites.width(), zona.width() - bordes.left() - bordes.right()));
    Limites.setHeight(qMin(Limites.height(), zona.height() - bordes.top() - bordes.bottom()));
    const int ancho = Limites.width() + bordes.left() + bordes.right();
    const int alto = Limites.height() + bordes.top() + bordes.bottom();
    Limites.moveTo(qBound(zona.left(), Limites.left(), qMax(zona.left(), zona.left() + zona.width() - ancho)),
                   qBound(zona.top(), Limites.top(), qMax(zona.top(), zona.top() + zona.height() - alto)));
  }
  Ventana.resize(Limites.size());
  // The corner is the frame's: the window manager puts its title bar there, not above it.
  if (QWindow* w = Ventana.windowHandle()) w->setFramePosition(Limites.topLeft());
  else Ventana.move(Limites.topLeft());
}

void Fondo(QWidget* w, const QColor& c) {
  if (!w) return;
  QPalette p = w->palette();
  p.setColor(QPalette::Window, c);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

}  // namespace

// The program's fonts live in its fonts folder (registered once per run, whoever asks first).
void TfrmMain::CargarFuentes() { ::CargarFuentes(); }

void TfrmMain::RemoverFuentes() { QuitarFuentes(); }

void TfrmMain::ConfigurarIconosTema() {
  if (!BGRASVGImageList1) {
    BGRASVGImageList1 = new TListaImagenesSVG(this);
    BGRASVGImageList1->setObjectName(QStringLiteral("BGRASVGImageList1"));
    BGRASVGImageList1->Ancho = 16;
    BGRASVGImageList1->Alto = 16;
    for (const char* svg : kIconosLista) BGRASVGImageList1->Agregar(QString::fromLatin1(svg));
  }
  BGRASVGImageList1->Colorear(ObtenerTema().ColorIcono);
}

void TfrmMain::AplicarTema() {
  setUpdatesEnabled(false);
  ConfigurarTema(this, Color, Apariencia, Zoom);
  AplicarTemaFormulario(this);
  const TMostrovaTheme& tema = ObtenerTema();
  if (MostrovaLiteHeaderMain) MostrovaLiteHeaderMain->ActualizarTemaEncabezado();
  Fondo(this, tema.ColorFondo);
  for (QWidget* p : {pnlPRDSup, pnlLeftClient, pnlCliente, pnlListProductos}) Fondo(p, tema.ColorFondo);
  Fondo(pnlAccesoRapido, tema.ColorFondoSecundario);
  if (pbSincro) {
    QPalette p = pbSincro->palette();
    p.setColor(QPalette::Highlight, tema.ColorAcento);
    pbSincro->setPalette(p);
  }
  setUpdatesEnabled(true);
  update();

  for (TImagenSVG* i : {imgPedidosWeb, imgPedidosWebNO, imgNoInternet, imgClover, imgLock, imgPedidosLan, imgPedidosLanNO,
                        imgCliSiTef, imgWifi, imgRedCableada, imgTimerTask, imgSpooler, imgDiscFull})
    if (i) i->AsignarSVG(ColorearSVG(i->SVG(), tema.ColorIcono));
  if (BGRASVGImageList1) BGRASVGImageList1->Colorear(tema.ColorIcono);
  if (PantallaVenta) {
    TPantallaVenta& v = *PantallaVenta;
    for (TImagenSVG* i : {v.sbClienteRazonSocial, v.sbClienteCUIT, v.sbClienteDireccion, v.sbCondPago, v.sbListaDePrecio,
                          v.sbClienteVendedor})
      if (i) i->AsignarSVG(ColorearSVG(i->SVG(), tema.ColorIcono));
    for (QWidget* p : {v.pnlFacturador, v.pnlTotales, v.pnlBottom, v.pnlListClientes, v.pnlDetalleProductos})
      if (p && !(p == v.pnlFacturador && p->property("ColorLAN").toBool())) Fondo(p, tema.ColorFondo);
    Fondo(v.pnlTotal, tema.ColorFondoSecundario);
  }
}

void TfrmMain::RestaurarPosicionVentana() {
  if (!(PantallaCompletaPorArgumento || ArgumentoPantallaCompleta(Argumentos) || fullscreen)) {
    auto valido = [](int ancho, int alto) { return ancho > 100 && alto > 100; };
    if (WindowState == 2) {
      setWindowState(Qt::WindowNoState);
      if (valido(RestoredWidth, RestoredHeight)) Colocar(*this, QRect(RestoredLeft, RestoredTop, RestoredWidth, RestoredHeight));
      setWindowState(Qt::WindowMaximized);
    } else {
      setWindowState(Qt::WindowNoState);
      if (valido(NormalWidth, NormalHeight)) Colocar(*this, QRect(NormalLeft, NormalTop, NormalWidth, NormalHeight));
    }
  }
  PosicionarSplitter(LeftPanel);
}

void TfrmMain::PosicionarSplitter(int Posicion) {
  if (!Splitter || Posicion <= 0) return;
  // The splitter first takes the window's present size, so that the quick-access panel gets
  // what the new width leaves (each side is held to its own minimum).
  if (layout()) layout()->activate();
  const QList<int> tamanos = Splitter->sizes();
  int total = 0;
  for (int t : tamanos) total += t;
  if (total <= 0) total = Splitter->contentsRect().width() - Splitter->handleWidth();
  Splitter->setSizes({Posicion, qMax(0, total - Posicion)});
}

TGeometriaVentanaPrincipal TfrmMain::GeometriaParaGuardar() const {
  TGeometriaVentanaPrincipal g;
  // The frame's top-left corner, the client's size: what Colocar applies again.
  const QPoint marco = geometry().topLeft() - frameGeometry().topLeft();
  g.Normal = QRect(pos(), size());
  if (isMaximized() || isFullScreen()) {
    const QRect normal = normalGeometry();
    g.Restaurada = normal.isValid() ? QRect(normal.topLeft() - marco, normal.size()) : g.Normal;
  } else {
    g.Restaurada = g.Normal;
  }
  g.Estado = isMaximized() ? 2 : isMinimized() ? 1 : 0;
  return g;
}

// The store may save from a worker (a payment connector storing its token): only the main
// thread reads the window; elsewhere the hooks answer as without a window.
void TfrmMain::InstalarGanchosConfiguracion() {
  QPointer<TfrmMain> yo(this);
  QThread* hilo = thread();
  auto ventana = [yo, hilo]() -> TfrmMain* { return QThread::currentThread() == hilo ? yo.data() : nullptr; };
  TGanchosArchivoConfiguracion g = GanchosArchivoConfiguracion();
  g.GeometriaVentanaPrincipal = [ventana]() -> std::optional<TGeometriaVentanaPrincipal> {
    TfrmMain* v = ventana();
    if (!v || !v->isVisible()) return std::nullopt;
    return v->GeometriaParaGuardar();
  };
  g.AnchoPanelIzquierdoActual = [ventana]() -> std::optional<int> {
    TfrmMain* v = ventana();
    if (!v || !v->Splitter || !v->isVisible()) return std::nullopt;
    return v->Splitter->sizes().value(0);
  };
  auto texto = [ventana](QString (TComandosPrincipales::*Texto)() const) {
    return [ventana, Texto]() -> std::optional<QString> {
      TfrmMain* v = ventana();
      if (!v || !v->Comandos) return std::nullopt;
      return (v->Comandos->*Texto)();
    };
  };
  g.TextoPantallaCompleta = texto(&TComandosPrincipales::TextoPantallaCompleta);
  g.TextoFueraDeLinea = texto(&TComandosPrincipales::TextoFueraDeLinea);
  g.TextoSincronizacionManual = texto(&TComandosPrincipales::TextoSincronizacionManual);
  InstalarGanchosArchivoConfiguracion(g);
}

void TfrmMain::QuitarGanchosConfiguracion() {
  TGanchosArchivoConfiguracion g = GanchosArchivoConfiguracion();
  g.GeometriaVentanaPrincipal = {};
  g.AnchoPanelIzquierdoActual = {};
  g.TextoPantallaCompleta = {};
  g.TextoFueraDeLinea = {};
  g.TextoSincronizacionManual = {};
  InstalarGanchosArchivoConfiguracion(g);
}

void InstalarAnchoPantallaConfiguracion() {
  TGanchosArchivoConfiguracion g = GanchosArchivoConfiguracion();
  QThread* hilo = QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr;
  g.AnchoPantalla = [hilo] {
    if (QThread::currentThread() != hilo) return 0;
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 0;
  };
  InstalarGanchosArchivoConfiguracion(g);
}

QString TfrmMain::DireccionWebApp(const QString& Url) {
  QString d = Url.trimmed();
  if (!d.startsWith(QLatin1String("http://")) && !d.startsWith(QLatin1String("https://"))) d.prepend(QStringLiteral("https://"));
  return d;
}

void TfrmMain::CargarBotonesWebApps() {
  if (!MostrovaLiteHeaderMain) return;
  TBotonColorEncabezado* botones[] = {MostrovaLiteHeaderMain->btnWebApps1, MostrovaLiteHeaderMain->btnWebApps2,
                                      MostrovaLiteHeaderMain->btnWebApps3};
  for (TBotonColorEncabezado* b : botones)
    if (b) b->hide();
  if (!Tablas.WebApps.Active() || Tablas.WebApps.IsEmpty() || Tablas.WebApps.IndiceCampo(QStringLiteral("sURL")) < 0)
    return;
  Tablas.WebApps.First();
  for (int i = 0; i < 3 && !Tablas.WebApps.Eof(); ++i) {
    const QString direccion = DireccionWebApp(Tablas.WebApps.FieldByName(QStringLiteral("sURL")).AsString());
    if (TBotonColorEncabezado* b = botones[i]) {
      b->setToolTip(direccion);
      // The app's name beside its picture: a row of bare globes says nothing.
      if (Tablas.WebApps.IndiceCampo(QStringLiteral("sNombre")) >= 0)
        b->setText(Tablas.WebApps.FieldByName(QStringLiteral("sNombre")).AsString().trimmed());
      b->setProperty("Tag", 0);
      b->show();
      if (Enlaces.IniciarFavicon) Enlaces.IniciarFavicon(*this, i + 1, direccion);
    }
    Tablas.WebApps.Next();
  }
}
