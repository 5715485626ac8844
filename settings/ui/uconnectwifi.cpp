#include "settings/ui/uconnectwifi.h"

#include "data/ganchos.h"
#include "data/reloj.h"
#include "data/ui/globales_ui.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/uaviso.h"
#include "kit/umessagedlg.h"
#include "settings/uconfig_logica.h"

#include <QAction>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTimer>
#include <QTreeWidget>

namespace {

// A command's button stays disabled while its handler runs, and is enabled again however the
// handler ends; the list is not refreshed under the handler's feet meanwhile.
class TBotonOcupado {
public:
  TBotonOcupado(QAbstractButton* Boton, QTimer* Timer) : Boton_(Boton), Timer_(Timer), Activo_(Timer->isActive()) {
    Boton_->setEnabled(false);
    Timer_->stop();
  }
  ~TBotonOcupado() {
    Boton_->setEnabled(true);
    if (Activo_) Timer_->start();
  }
  TBotonOcupado(const TBotonOcupado&) = delete;
  TBotonOcupado& operator=(const TBotonOcupado&) = delete;

private:
  QAbstractButton* Boton_;
  QTimer* Timer_;
  bool Activo_;
};

QWidget* CrearPanel(QWidget* Padre, const char* Nombre, QLabel*& Etiqueta, const char* NombreEtiqueta,
                    TThemeButton*& Boton, const char* NombreBoton, const QString& Texto) {
  auto* panel = new QWidget(Padre);
  panel->setObjectName(QString::fromLatin1(Nombre));
  Etiqueta = new QLabel(panel);
  Etiqueta->setObjectName(QString::fromLatin1(NombreEtiqueta));
  Etiqueta->setWordWrap(true);
  Boton = new TThemeButton(panel);
  Boton->setObjectName(QString::fromLatin1(NombreBoton));
  Boton->setText(Texto);
  Boton->setMinimumSize(140, 40);
  auto* capa = new QHBoxLayout(panel);
  capa->setContentsMargins(16, 8, 16, 8);
  capa->addWidget(Etiqueta, 1);
  capa->addWidget(Boton);
  panel->hide();
  return panel;
}

}  // namespace

Tfrmconnectwifi::Tfrmconnectwifi(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmconnectwifi"));
  setWindowTitle(QStringLiteral("Conección Wifi "));

  Header = new TMostrovaLiteFormHeader(this);
  Header->AsignarTexto(windowTitle());

  lvRedes = new QTreeWidget(this);
  lvRedes->setObjectName(QStringLiteral("lvRedes"));
  lvRedes->setColumnCount(2);
  lvRedes->setHeaderLabels({QStringLiteral("Nombre de la Red"), QStringLiteral("Intensidad")});
  lvRedes->setRootIsDecorated(false);
  lvRedes->setSelectionMode(QAbstractItemView::SingleSelection);
  lvRedes->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  lvRedes->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  lvRedes->header()->setSectionsClickable(false);
  lvRedes->header()->setStretchLastSection(false);

  pnlConectado = CrearPanel(this, "pnlConectado", lblConectado, "lblConectado", sbDesconectar, "sbDesconectar",
                            QStringLiteral("Desconectar"));
  pnlDesconectado = CrearPanel(this, "pnlDesconectado", lblDesconectado, "lblDesconectado", sbConectar, "sbConectar",
                               QStringLiteral("Conectar"));

  Footer = new TMostrovaLiteFormFooter(this);
  if (Footer->Eliminar) Footer->Eliminar->hide();

  auto* cuerpo = new QVBoxLayout;
  cuerpo->setContentsMargins(16, 16, 16, 8);
  cuerpo->setSpacing(8);
  cuerpo->addWidget(lvRedes, 1);
  cuerpo->addWidget(pnlConectado);
  cuerpo->addWidget(pnlDesconectado);
  ApilarEncabezadoCuerpoPie(this, Header, cuerpo, Footer);

  tmrRefresh = new QTimer(this);
  tmrRefresh->setObjectName(QStringLiteral("tmrRefresh"));
  tmrRefresh->setInterval(kRefrescoMs);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  actCancelar =
      CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actGrabar, &QAction::triggered, this, &Tfrmconnectwifi::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &Tfrmconnectwifi::actCancelarExecute);
  EnlazarFooter(Footer, actGrabar, actCancelar);
  connect(tmrRefresh, &QTimer::timeout, this, &Tfrmconnectwifi::tmrRefreshTimer);
  connect(lvRedes, &QTreeWidget::itemSelectionChanged, this, &Tfrmconnectwifi::lvRedesSelectItem);
  connect(sbConectar, &QAbstractButton::clicked, this, &Tfrmconnectwifi::sbConectarClick);
  connect(sbDesconectar, &QAbstractButton::clicked, this, &Tfrmconnectwifi::sbDesconectarClick);

  resize(560, 480);
  AplicarTemaFormulario(this);
  const TMostrovaTheme& tema = ObtenerTema();
  for (TThemeButton* b : {sbConectar, sbDesconectar}) {
    b->AsignarFondoSVG(tema.SVGFondoPrimario());
    b->AsignarColorTexto(tema.ColorTextoBotonPrimario);
  }
  FormCreate();
}

// A list read still running keeps going; its result finds no window and is dropped.
Tfrmconnectwifi::~Tfrmconnectwifi() = default;

void Tfrmconnectwifi::FormCreate() {
  RedWifiElegida.clear();
  // A notice of its own, above this window; the program-wide one belongs to the main window.
  m_aviso = new TfrmAviso(this);
  AplicarEncabezado(m_aviso);
}

void Tfrmconnectwifi::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  CentrarSobre(this, parentWidget());
  FormShow();
}

void Tfrmconnectwifi::hideEvent(QHideEvent* evento) {
  tmrRefresh->stop();
  TfrmBase::hideEvent(evento);
}

void Tfrmconnectwifi::FormShow() {
  tmrRefreshTimer();
  tmrRefresh->start();
}

void Tfrmconnectwifi::tmrRefreshTimer() {
  WifiConectado = false;
  pnlConectado->hide();
  pnlDesconectado->hide();
  LeerRedes();
}

void Tfrmconnectwifi::LeerRedes() {
  if (m_hilo) return;
  QPointer<Tfrmconnectwifi> ventana(this);
  m_hilo = new TRedesWifiThread(this, [ventana](const TEstadoWifi& Estado) {
    if (ventana) ventana->MostrarRedes(Estado);
  });
  m_hilo->start();
}

void Tfrmconnectwifi::MostrarRedes(const TEstadoWifi& Estado) {
  {
    QScopedValueRollback<bool> propio(m_llenandoLista, true);
    lvRedes->clear();
    for (const TRedWifi& r : Estado.Redes)
      lvRedes->addTopLevelItem(
          new QTreeWidgetItem(QStringList{r.Nombre, QString::number(r.Intensidad) + QLatin1Char('%')}));
    lvRedes->sortItems(0, Qt::DescendingOrder);
    if (Estado.Conectado) {
      WifiConectado = true;
      RedWifiElegida = Estado.RedEnUso;
    }
    // The chosen network stays selected across the reads.
    for (int i = 0; i < lvRedes->topLevelItemCount(); ++i) {
      QTreeWidgetItem* linea = lvRedes->topLevelItem(i);
      if (!RedWifiElegida.isEmpty() && linea->text(0) == RedWifiElegida) {
        lvRedes->setCurrentItem(linea);
        break;
      }
    }
  }
  if (WifiConectado) MostrarConectado();
  else if (!lvRedes->selectedItems().isEmpty()) MostrarDesconectado();
}

void Tfrmconnectwifi::lvRedesSelectItem() {
  if (m_llenandoLista) return;
  const QList<QTreeWidgetItem*> elegidas = lvRedes->selectedItems();
  if (elegidas.isEmpty()) return;
  if (!WifiConectado) RedWifiElegida = elegidas.first()->text(0);
  if (!WifiConectado) MostrarDesconectado();
}

void Tfrmconnectwifi::MostrarDesconectado() {
  if (!RedWifiElegida.isEmpty()) {
    lblDesconectado->setText(QStringLiteral("Conectar a ") + RedWifiElegida);
    sbConectar->show();
  } else {
    lblDesconectado->setText(QStringLiteral("Seleccione una red"));
    sbConectar->hide();
  }
  pnlDesconectado->show();
}

void Tfrmconnectwifi::MostrarConectado() {
  pnlDesconectado->hide();
  lblConectado->setText(QStringLiteral("Conectado a ") + RedWifiElegida);
  pnlConectado->show();
}

void Tfrmconnectwifi::sbConectarClick() {
  TBotonOcupado ocupado(sbConectar, tmrRefresh);
  const QString nombre = RedWifiElegida;
  if (nombre.isEmpty() || WifiConectado) return;
  TSolicitudTexto s;
  s.Titulo = QStringLiteral("Clave WiFi");
  s.Texto = QStringLiteral("Ingrese la clave de la Red [") + nombre + QStringLiteral("]");
  s.Oculto = true;
  const std::optional<QString> clave = PedirTextoModal(s);
  if (!clave) return;
  if (clave->trimmed().isEmpty()) {
    MostrarMensaje(QStringLiteral("Error"), QStringLiteral("Debe ingresar una clave"), TTipoDialogo::Error,
                   TBotonDialogo::Ok);
    return;
  }
  m_aviso->Mostrar(QStringLiteral("Conectando a [") + nombre + QStringLiteral("]..."));
  EsperarProcesando(200);
  repaint();
  const TResultadoNmcli r = ConectarRedWifi(nombre, *clave);
  m_aviso->Mostrar(QString());
  MostrarMensaje(QStringLiteral("Coneccion WiFi"), r.Texto(), TTipoDialogo::Informacion, TBotonDialogo::Ok);
  // The new connection shows at once rather than at the next tick.
  tmrRefreshTimer();
}

void Tfrmconnectwifi::sbDesconectarClick() {
  TBotonOcupado ocupado(sbDesconectar, tmrRefresh);
  const QString nombre = RedWifiElegida;
  if (nombre.isEmpty() || !WifiConectado) return;
  const int respuesta =
      MostrarMensaje(kTituloAplicacion,
                     QStringLiteral("Esta seguro de desconectarse y borrar la red [") + nombre + QStringLiteral("]?"),
                     TTipoDialogo::Confirmacion, TBotonDialogo::Ok | TBotonDialogo::Cancelar);
  if (respuesta != mrOk) return;
  m_aviso->Mostrar(QStringLiteral("Desconectando de la red"));
  const TResultadoNmcli r = BorrarRedWifi(nombre);
  tmrRefreshTimer();
  m_aviso->Mostrar(QString());
  MostrarMensaje(QStringLiteral("Coneccion WiFi"), r.Texto(), TTipoDialogo::Informacion, TBotonDialogo::Ok);
}

void Tfrmconnectwifi::actGrabarExecute() { done(mrOk); }

void Tfrmconnectwifi::actCancelarExecute() { done(mrCancel); }

void Tfrmconnectwifi::reject() { actCancelarExecute(); }
