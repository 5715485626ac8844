#include "settings/ui/udescargarbrowser.h"

#include "data/globales.h"
#include "data/globales_utilidades.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "platform/excepcion.h"
#include "platform/firma.h"
#include "platform/httpcliente.h"
#include "settings/udefaults.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QTemporaryFile>
#include <algorithm>
#include <climits>

namespace {

constexpr int kPilaHilo = 4 * 1024 * 1024;
// A signature is 64 bytes; anything much larger is not one.
constexpr qint64 kTamanoMaximoFirma = 4096;

// Runs the call on the main thread, after what is already queued there; never waits for it.
template <class F>
void EnElHiloPrincipal(F Llamada) {
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, std::move(Llamada), Qt::QueuedConnection);
}

QString ConBarra(const QString& Carpeta) {
  const QString c = Carpeta.trimmed();
  return c.endsWith(QLatin1Char('/')) ? c : c + QLatin1Char('/');
}

}  // namespace

QString TextoPorcentajeDescarga(qint64 Total, qint64 Recibido) {
  if (Total <= 0) return QStringLiteral("0%");
  return QString::number(std::max<qint64>(Recibido, 0) * 100 / Total) + QLatin1Char('%');
}

QString UrlPaqueteNavegador(const QString& Carpeta) {
  return ConBarra(Carpeta) + QString::fromLatin1(kPaqueteNavegador);
}

QString UrlFirmaPaqueteNavegador(const QString& Carpeta) {
  return UrlPaqueteNavegador(Carpeta) + QStringLiteral(".sig");
}

TConfigDescargaNavegador TConfigDescargaNavegador::DelPrograma() {
  TConfigDescargaNavegador c;
  c.Url = UrlDescargaNavegador.trimmed();
  c.ArchivoZip = CarpetaDatos() + QString::fromLatin1(kArchivoDescargaNavegador);
  c.CarpetaDestino = CarpetaPrograma();
  c.ClavePublica = ClavePublicaPaquetes();
  c.AgenteUsuario = ObtenerUserAgent();
  return c;
}

// --- The thread -------------------------------------------------------------------------------

// What the thread shares with the main thread. The guarded pointer is made, read and dropped
// there only; the sizes are the latest the transfer reported.
struct TfrmDescargarBrowserThread::TEnlace {
  QPointer<TfrmDescargarBrowser> Ventana;
  std::atomic<qint64> Total{0};
  std::atomic<qint64> Recibido{0};
  // An update is already queued for the main thread: it will show the latest sizes.
  std::atomic<bool> ProgresoPendiente{false};
};

TfrmDescargarBrowserThread::TfrmDescargarBrowserThread(TfrmDescargarBrowser* Ventana,
                                                       const TConfigDescargaNavegador& Configuracion)
    : m_config(Configuracion), m_enlace(std::make_shared<TEnlace>()) {
  m_enlace->Ventana = Ventana;
  setObjectName(QStringLiteral("TfrmDescargarBrowserThread"));
}

TfrmDescargarBrowserThread::~TfrmDescargarBrowserThread() = default;

qint64 TfrmDescargarBrowserThread::Total() const { return m_enlace->Total; }
qint64 TfrmDescargarBrowserThread::Recibido() const { return m_enlace->Recibido; }

bool TfrmDescargarBrowserThread::Fallo(const QString& Causa) {
  EscribirLogError(QStringLiteral("TfrmDescargarBrowserThread ERROR: ") + Causa);
  return false;
}

bool TfrmDescargarBrowserThread::AlProgresar(qint64 Total, qint64 Recibido) {
  const bool seguir = !m_detener;
  if (!seguir) {
    Total = 100;
    Recibido = 100;
  }
  m_enlace->Total = Total;
  m_enlace->Recibido = Recibido;
  if (!m_enlace->ProgresoPendiente.exchange(true)) {
    EnElHiloPrincipal([e = m_enlace] {
      e->ProgresoPendiente = false;
      if (e->Ventana) e->Ventana->MostrarProgreso(e->Total, e->Recibido);
    });
  }
  return seguir;
}

bool TfrmDescargarBrowserThread::Descargar() {
  if (m_config.Url.trimmed().isEmpty())
    return Fallo(QStringLiteral("no hay dirección de descarga del navegador (UrlDescargaNavegador)"));
  const QString zip = m_config.ArchivoZip;
  if (!QDir().mkpath(QFileInfo(zip).absolutePath()))
    return Fallo(QStringLiteral("no se puede crear la carpeta de ") + zip);
  // A package left by an earlier attempt is never used: only the one verified now.
  if (QFileInfo::exists(zip) && !QFile::remove(zip)) return Fallo(QStringLiteral("no se puede reemplazar ") + zip);

  // The body goes to a temporary file beside the package, which becomes the package only once the
  // whole answer arrived; a failure removes it.
  QTemporaryFile temporal(zip + QStringLiteral(".XXXXXX"));
  if (!temporal.open()) return Fallo(QStringLiteral("no se puede crear un archivo temporal junto a ") + zip);
  temporal.close();

  const THttpCliente cliente;
  TPeticionHttp paquete;
  paquete.Url = UrlPaqueteNavegador(m_config.Url);
  paquete.SeguirRedirecciones = true;
  paquete.AgenteUsuario = m_config.AgenteUsuario;
  paquete.ArchivoDestino = temporal.fileName();
  paquete.Progreso = [this](qint64 Total, qint64 Recibido) { return AlProgresar(Total, Recibido); };
  cliente.Get(paquete);
  if (m_detener) return Fallo(QStringLiteral("descarga cancelada"));
  if (!QFile::rename(temporal.fileName(), zip)) return Fallo(QStringLiteral("no se puede guardar ") + zip);

  TPeticionHttp firma;
  firma.Url = UrlFirmaPaqueteNavegador(m_config.Url);
  firma.SeguirRedirecciones = true;
  firma.AgenteUsuario = m_config.AgenteUsuario;
  firma.TamanoMaximo = kTamanoMaximoFirma;
  const TRespuestaHttp respuestaFirma = cliente.Get(firma);

  if (!QFileInfo(zip).isFile()) return Fallo(QStringLiteral("falta el paquete descargado ") + zip);
  QString causa;
  if (!VerificarFirmaArchivo(zip, respuestaFirma.Cuerpo, m_config.ClavePublica, causa))
    return Fallo(QStringLiteral("paquete rechazado, ") + causa);
  if (!DescomprimirZip(zip, m_config.CarpetaDestino))
    return Fallo(QStringLiteral("no se pudo descomprimir ") + zip + QStringLiteral(" en ") + m_config.CarpetaDestino);
  return true;
}

void TfrmDescargarBrowserThread::run() {
  m_error = false;
  bool ok = false;
  try {
    ok = Descargar();
  } catch (const std::exception& e) {
    Fallo(MensajeDe(e));
  } catch (...) {
    Fallo(QStringLiteral("error desconocido"));
  }
  m_error = !ok;
  // A package that failed is not kept: nothing may unpack or start it later.
  if (!ok) QFile::remove(m_config.ArchivoZip);
  else EscribirLog(QStringLiteral("TfrmDescargarBrowserThread: navegador instalado en ") + m_config.CarpetaDestino);
  EnElHiloPrincipal([e = m_enlace, error = !ok] {
    if (e->Ventana) e->Ventana->AlTerminarDescarga(error);
  });
}

// --- The window -------------------------------------------------------------------------------

TfrmDescargarBrowser::TfrmDescargarBrowser(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmDescargarBrowser"));
  setWindowTitle(QStringLiteral("Descargar Browser"));

  Header = new TMostrovaLiteFormHeader(this);
  Header->AsignarTexto(QStringLiteral("Descargar Mostrova Browser"));

  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setWordWrap(true);
  pbStatus = new QProgressBar(this);
  pbStatus->setObjectName(QStringLiteral("pbStatus"));
  pbStatus->setTextVisible(false);
  lblPorcentaje = new QLabel(this);
  lblPorcentaje->setObjectName(QStringLiteral("lblPorcentaje"));
  lblPorcentaje->setMinimumWidth(48);
  lblPorcentaje->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("Descargar"),
                          {QKeySequence(Qt::Key_F10), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actGrabar, &QAction::triggered, this, &TfrmDescargarBrowser::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmDescargarBrowser::actCancelarExecute);
  // The themed footer's buttons, captioned by the window's commands.
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->Eliminar->hide();
  btnGrabar = Footer->Guardar;
  btnCancelar = Footer->Cancelar;
  SeguirAccion(btnGrabar, actGrabar);
  SeguirAccion(btnCancelar, actCancelar);

  auto* barra = new QHBoxLayout;
  barra->addWidget(pbStatus, 1);
  barra->addWidget(lblPorcentaje);
  auto* cuerpo = new QVBoxLayout;
  cuerpo->setContentsMargins(16, 16, 16, 16);
  cuerpo->setSpacing(12);
  cuerpo->addWidget(lblStatus);
  cuerpo->addLayout(barra);
  cuerpo->addStretch(1);
  ApilarEncabezadoCuerpoPie(this, Header, cuerpo, Footer);

  resize(520, 240);
  AplicarTemaFormulario(this);
  FormCreate();
}

TfrmDescargarBrowser::~TfrmDescargarBrowser() {
  // A window freed without closing still stops its download.
  if (m_hilo) m_hilo->Detener();
}

void TfrmDescargarBrowser::SeguirAccion(TThemeButton* Boton, QAction* Accion) {
  const auto copiar = [Boton, Accion] {
    Boton->setText(Accion->text());
    Boton->setEnabled(Accion->isEnabled());
  };
  copiar();
  connect(Accion, &QAction::changed, Boton, copiar);
  connect(Boton, &QAbstractButton::clicked, Accion, &QAction::trigger);
}

void TfrmDescargarBrowser::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  CentrarSobre(this, parentWidget());
  btnGrabar->setFocus();
}

void TfrmDescargarBrowser::FormCreate() {
  m_descargado = false;
  Configuracion = TConfigDescargaNavegador::DelPrograma();
  lblStatus->setText(QStringLiteral("Haga clic en el botón Descargar para comenzar la descarga."));
  pbStatus->setRange(0, 100);
  pbStatus->setValue(0);
  lblPorcentaje->setText(QStringLiteral("0%"));
  actGrabar->setText(QStringLiteral("Descargar"));
  actGrabar->setEnabled(true);
}

void TfrmDescargarBrowser::actGrabarExecute() {
  if (m_descargado) {
    done(mrOk);
    return;
  }
  if (m_hilo) return;  // one download at a time
  actGrabar->setEnabled(false);
  lblStatus->setText(QStringLiteral("Descargando..."));
  // Created idle, with its stack, and freed once it ended.
  auto* hilo = new TfrmDescargarBrowserThread(this, Configuracion);
  hilo->setStackSize(kPilaHilo);
  connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
  m_hilo = hilo;
  hilo->start();
}

void TfrmDescargarBrowser::actCancelarExecute() { done(mrCancel); }

void TfrmDescargarBrowser::done(int Resultado) {
  try {
    if (m_hilo && m_hilo->isRunning()) m_hilo->Detener();
  } catch (...) {
    // Stopping is a request; closing goes on whatever happens.
  }
  TfrmBase::done(Resultado);
}

void TfrmDescargarBrowser::MostrarProgreso(qint64 Total, qint64 Recibido) {
  // The bar counts in int: large sizes are scaled down together.
  const qint64 total = std::max<qint64>(Total, 0);
  const qint64 recibido = std::clamp<qint64>(Recibido, 0, total);
  int escala = 0;
  while ((total >> escala) > INT_MAX) ++escala;
  pbStatus->setRange(0, int(total >> escala));
  pbStatus->setValue(int(recibido >> escala));
  lblPorcentaje->setText(TextoPorcentajeDescarga(Total, Recibido));
}

void TfrmDescargarBrowser::AlTerminarDescarga(bool Error) {
  m_hilo = nullptr;
  if (Error) {
    m_descargado = false;
    lblStatus->setText(QStringLiteral("Error al descargar"));
    if (pbStatus->maximum() <= 0) pbStatus->setRange(0, 100);
    pbStatus->setValue(0);
    // The command stays disabled: the operator leaves with Cancelar.
    return;
  }
  m_descargado = true;
  lblStatus->setText(QStringLiteral("Se ha descargado correctamente."));
  // A transfer of unknown length showed a busy bar: it ends full.
  if (pbStatus->maximum() <= 0) {
    pbStatus->setRange(0, 1);
    pbStatus->setValue(1);
  }
  actGrabar->setText(QStringLiteral("Salir"));
  actGrabar->setEnabled(true);
}
