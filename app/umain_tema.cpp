// How TfrmMain paints itself: its fonts and theme-coloured icon list, the theme on its panels
// and status icons, the header's web-app buttons, and where the window reopens.
#include "app/umain.h"

#include "app/kit/MostrovaHeader.h"
#include "app/kit/fuentes.h"
#include "app/kit/MostrovaTheme.h"
#include "app/kit/iconos.h"
#include "app/umain_venta.h"
#include "data/globales.h"
#include "settings/variables_configuracion.h"

#include <QProgressBar>
#include <QPalette>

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
      if (valido(RestoredWidth, RestoredHeight)) setGeometry(RestoredLeft, RestoredTop, RestoredWidth, RestoredHeight);
      setWindowState(Qt::WindowMaximized);
    } else {
      setWindowState(Qt::WindowNoState);
      if (valido(NormalWidth, NormalHeight)) setGeometry(NormalLeft, NormalTop, NormalWidth, NormalHeight);
    }
  }
  if (pnlLeftClient && LeftPanel > 0) pnlLeftClient->setMinimumWidth(qMin(LeftPanel, width() - 200));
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
  if (!WebApps.Active() || WebApps.IsEmpty() || WebApps.IndiceCampo(QStringLiteral("sURL")) < 0) return;
  WebApps.First();
  for (int i = 0; i < 3 && !WebApps.Eof(); ++i) {
    const QString direccion = DireccionWebApp(WebApps.FieldByName(QStringLiteral("sURL")).AsString());
    if (TBotonColorEncabezado* b = botones[i]) {
      b->setToolTip(direccion);
      // The app's name beside its picture: a row of bare globes says nothing.
      if (WebApps.IndiceCampo(QStringLiteral("sNombre")) >= 0)
        b->setText(WebApps.FieldByName(QStringLiteral("sNombre")).AsString().trimmed());
      b->setProperty("Tag", 0);
      b->show();
      if (Enlaces.IniciarFavicon) Enlaces.IniciarFavicon(*this, i + 1, direccion);
    }
    WebApps.Next();
  }
}
