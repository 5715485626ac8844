// The main window's weather: the command that starts a fetch, the thread it starts and the
// result shown on both clock panels.
#include "app/uclima.h"
#include "app/ucomandos.h"
#include "app/umain.h"
#include "app/ureloj_principal.h"

#include "data/globales.h"
#include "kit/MostrovaTheme.h"
#include "kit/iconos.h"

#include <QLabel>

void InstalarClima(TfrmMain& v) {
  v.BGRASVGImageListClima = new TListaImagenesSVG(&v);
  v.BGRASVGImageListClima->setObjectName(QStringLiteral("BGRASVGImageListClima"));
  v.BGRASVGImageListClima->Ancho = 40;
  v.BGRASVGImageListClima->Alto = 40;
  // Recoloured to the mode's font colour for each result: the theme's pass leaves it alone.
  AsignarTag(v.BGRASVGImageListClima, 2);
  for (const QString& svg : SVGIconosClima()) v.BGRASVGImageListClima->Agregar(svg);
  v.Comandos->InstalarManejador(QStringLiteral("actConfigActualizarClima"), [&v] { v.actConfigActualizarClimaExecute(); });
  v.Reloj->actConfigActualizarClima = [&v] { v.actConfigActualizarClimaExecute(); };
  v.Reloj->UltimaActualizacionClima = [] { return UltimaActualizacionClima; };
}

void TfrmMain::actConfigActualizarClimaExecute() {
  if (!HayLugarClima(LugarClimaSucursal())) return;
  if (HiloClima) return;
  if (!Enlaces.IniciarClima) {
    EscribirLog(QStringLiteral("Sin instalar: IniciarClima"));
    return;
  }
  Enlaces.IniciarClima(*this);
}

void TfrmMain::IniciarHiloClima() {
  if (HiloClima) return;
  auto* h = new tOpenClima(LugarClimaSucursal(), this);
  h->OnComplete = [this](QObject* Sender) { ClimaOnComplete(Sender); };
  HiloClima = h;
  // A close asks it to stop: the fetch is abandoned within about a second.
  RegistrarHilo(h, [h] { h->requestInterruption(); });
  h->start();
}

void TfrmMain::ClimaOnComplete(QObject* Sender) {
  auto* hilo = qobject_cast<tOpenClima*>(Sender);
  if (!hilo) return;
  const TDatosClima& d = hilo->Datos;
  if (d.Temperatura == QLatin1String("--")) return;
  lblLocalidad->setText(d.Ubicacion);
  lbltempactual1->setToolTip(d.Ubicacion);
  UltimaActualizacionClima = AhoraFH();
  const QString grados = QStringLiteral(" c");
  lbltempactual->setText(d.Temperatura + grados);
  lbltempactual1->setText(d.Temperatura + grados);
  lbltempactual1->adjustSize();
  lbltempmin->setText(d.Minima + grados);
  lbltempmax->setText(d.Maxima + grados);
  imgClima->setToolTip(d.Descripcion);
  imgClima1->setToolTip(d.Descripcion);
  lblClima->setText(d.Descripcion);
  const QString svg =
      SVGClima(BGRASVGImageListClima ? BGRASVGImageListClima->Imagenes : QStringList(), d.Icono, ColorFuenteModo);
  imgClima->AsignarSVG(svg);
  imgClima1->AsignarSVG(svg);
  if (pnlClima) pnlClima->show();
}
