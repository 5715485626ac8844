#pragma once
// TfrmWizBalanzas ("Asistente de Configuración de Balanzas", header "Asistente de Balanzas"):
// walks the operator through connecting a label scale: the model from its picture, the use
// (checkout weighing or product upload), the connection kind, the port or the network address,
// and a test of the link. It stores nothing; what answers is what the operator then enters in the
// settings or in the scale list. The tests themselves are TAsistenteBalanzas (scales/), the port
// and network discovery scales/udescubrimientobalanzas.h.

#include "kit/uformbase.h"
#include "scales/uasistentebalanzas.h"
#include "scales/udescubrimientobalanzas.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QProgressBar;
class QScrollArea;
class QStackedWidget;
class QTreeWidget;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;
class TThemeButton;

// A picture drawn from its resource at full size, greyed while disabled; a click on it while
// enabled emits Click.
class TImagenAsistente : public QWidget {
  Q_OBJECT
public:
  explicit TImagenAsistente(QWidget* parent = nullptr);
  // ":/balanzas/" + Recurso + ".svg".
  void AsignarRecurso(const QString& Recurso);
  QString Recurso() const { return m_recurso; }
  // Whether it is drawn grey (it follows its label's state, see TfrmWizBalanzas::imgCOMRedraw).
  void AsignarGris(bool Gris);
  bool Gris() const { return m_gris; }
  QSize sizeHint() const override { return {220, 160}; }

signals:
  void Click();

protected:
  void paintEvent(QPaintEvent* Evento) override;
  void mouseReleaseEvent(QMouseEvent* Evento) override;

private:
  QString m_recurso;
  bool m_gris = false;
};

// The picture of a resource of the assistant at the given width, in proportion; a null pixmap
// when the resource does not exist.
QPixmap ImagenRecursoBalanza(const QString& Recurso, int Ancho);

class TfrmWizBalanzas : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmWizBalanzas(QWidget* parent = nullptr);
  ~TfrmWizBalanzas() override;

  TAsistenteBalanzas Asistente;  // ListaModelos, the tests
  int ModeloSeleccionado = -1;
  bool ParaLineaDeCajas = false;
  bool ParaEnviarPLUs = false;
  QWidget* PaginaAnterior = nullptr;
  balanzas::TPuertosAsistente Puertos;  // PuertosActuales, PuertosAnteriores

  TMostrovaLiteFormHeader* Header = nullptr;
  TThemeButton *btnPopup = nullptr, *btnPopup1 = nullptr;
  QStackedWidget* pcPasos = nullptr;
  QWidget *tsPaso1 = nullptr, *tsPaso2 = nullptr, *tsPaso3 = nullptr, *tsCOM = nullptr, *tsLAN = nullptr,
          *tsManual = nullptr;
  QScrollArea* sbBalanzas = nullptr;
  TThemeButton *btnLineaDeCajas = nullptr, *btnEnviarPLUs = nullptr;
  TImagenAsistente *imgCOM = nullptr, *imgLAN = nullptr;
  QLabel *lblCOM = nullptr, *lblLAN = nullptr;
  QTreeWidget* ListView1 = nullptr;
  QProgressBar* pbCOM = nullptr;
  TThemeButton *btnBuscarCOM = nullptr, *btnProbarCOM = nullptr;
  QLabel* lblProbandoCOM = nullptr;
  QTreeWidget* lbNuevos = nullptr;
  QLabel *lblNuevos = nullptr, *lblNuevos1 = nullptr;
  QProgressBar* pbLAN = nullptr;
  TThemeButton *btnBuscarTCP = nullptr, *btnProbarLAN = nullptr;
  QLabel* lblProbandoLAN = nullptr;
  QScrollArea* sbManual = nullptr;
  QLabel* imgManual = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction* actOK = nullptr;

  // One card per model in sbBalanzas, from the top in table order.
  void CrearTarjetasModelos();
  void SeleccionarModelo(int Posicion);
  // The page shown, and the back button enabled on every page but the model cards.
  void MostrarPagina(QWidget* Pagina);
  QWidget* PaginaActual() const;

  // The serial listing: the rows of the listing and its selection into ListView1.
  void CargarPuertosWMI();
  void GetCOMPorts();
  // The network scan running, if any (it frees itself when it ends).
  balanzas::TPINGStarterThread* BusquedaLAN() const { return m_busqueda; }

public slots:
  void FormShow();
  void actOKExecute();
  void btnLineaDeCajasClick();
  void btnEnviarPLUsClick();
  void btnPopupClick();
  void btnPopup1Click();
  void imgCOMClick();
  void imgLANClick();
  void imgCOMRedraw();
  void imgLANRedraw();
  void btnProbarCOMClick();
  void btnProbarLANClick();
  void btnBuscarCOMClick();
  void btnBuscarTCPClick();
  void reject() override;

protected:
  void showEvent(QShowEvent* Evento) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  void FormCreate();
  void FormDestroy();
  void MostrarPaso3(bool Serie, bool Red);
  void LlenarLista(const std::vector<balanzas::TFilaPuerto>& Filas, int Seleccion);
  QString MarcaSeleccionada() const;
  QString ModeloSeleccionadoTexto() const;

  std::unique_ptr<balanzas::TRegMonitorThread> m_monitor;
  QPointer<balanzas::TPINGStarterThread> m_busqueda;
};
