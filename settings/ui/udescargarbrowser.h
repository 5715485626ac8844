#pragma once
// The companion browser's download window: it restores a removed or damaged copy of
// "mostrova-navegador" from the maker's folder (the installation setting UrlDescargaNavegador).
// The package and its detached signature (platform/firma.h) are downloaded by a worker thread,
// the package is verified before anything is unpacked, and only then unpacked into the program
// folder, where RutaNavegadorPropio finds the browser.
//
// The thread frees itself when it ends and reaches the window only on the main thread, through
// a guarded pointer: a progress report or the end that arrives after the window was closed and
// freed is dropped. Closing the window asks a running thread to stop, and the transfer is
// aborted at its next progress report.

#include "kit/uformbase.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QThread>
#include <atomic>
#include <memory>

class QAction;
class QLabel;
class QProgressBar;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;
class TThemeButton;

// The browser package of this platform, and the file it is downloaded to in the data folder.
inline constexpr const char* kPaqueteNavegador = "mostrova-navegador-linux-x86_64.zip";
inline constexpr const char* kArchivoDescargaNavegador = "mostrova_browser.zip";

// The percentage shown beside the bar: Recibido x 100 / Total, truncated, followed by "%"; "0%"
// while the total is not known (0 or less).
QString TextoPorcentajeDescarga(qint64 Total, qint64 Recibido);
// The package's address and its signature's: the folder (a "/" added when it has none) + the name.
QString UrlPaqueteNavegador(const QString& Carpeta);
QString UrlFirmaPaqueteNavegador(const QString& Carpeta);

// What the download works with, taken on the main thread when the window is created.
struct TConfigDescargaNavegador {
  QString Url;                // the maker's folder holding the package; empty fails at once
  QString ArchivoZip;         // where the verified package is kept
  QString CarpetaDestino;     // the folder it is unpacked into
  QByteArray ClavePublica;    // the PEM key that verifies the package; empty refuses every package
  QString AgenteUsuario;      // sent as "User-Agent"
  // The program's: UrlDescargaNavegador, CarpetaDatos() + "mostrova_browser.zip",
  // CarpetaPrograma(), the built-in key and ObtenerUserAgent().
  static TConfigDescargaNavegador DelPrograma();
};

class TfrmDescargarBrowser;

class TfrmDescargarBrowserThread : public QThread {
  Q_OBJECT
public:
  // Created on the main thread (the window's guarded pointer is taken there).
  TfrmDescargarBrowserThread(TfrmDescargarBrowser* Ventana, const TConfigDescargaNavegador& Configuracion);
  ~TfrmDescargarBrowserThread() override;

  // Asks the thread to stop; the transfer is aborted at its next progress report. Any thread.
  void Detener() { m_detener = true; }
  bool DetencionPedida() const { return m_detener; }
  // Read after the end.
  bool HuboError() const { return m_error; }
  qint64 Total() const;
  qint64 Recibido() const;

protected:
  void run() override;

private:
  struct TEnlace;
  // The download, the check and the unpacking; false (the cause logged) on any failure.
  bool Descargar();
  bool Fallo(const QString& Causa);
  // On the sending thread: keeps the sizes and hands the window its update; false aborts.
  bool AlProgresar(qint64 Total, qint64 Recibido);

  const TConfigDescargaNavegador m_config;
  std::shared_ptr<TEnlace> m_enlace;
  std::atomic<bool> m_detener{false};
  std::atomic<bool> m_error{false};
};

class TfrmDescargarBrowser : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmDescargarBrowser(QWidget* parent = nullptr);
  ~TfrmDescargarBrowser() override;

  // Set by FormCreate from the program; tests replace it before "Descargar".
  TConfigDescargaNavegador Configuracion;
  bool Descargado() const { return m_descargado; }
  // The running download, while there is one.
  TfrmDescargarBrowserThread* Hilo() const { return m_hilo; }

  TMostrovaLiteFormHeader* Header = nullptr;
  QLabel* lblStatus = nullptr;
  QProgressBar* pbStatus = nullptr;
  QLabel* lblPorcentaje = nullptr;
  QAction* actGrabar = nullptr;
  QAction* actCancelar = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  TThemeButton* btnGrabar = nullptr;   // the footer's, following actGrabar
  TThemeButton* btnCancelar = nullptr; // following actCancelar

public slots:
  void FormCreate();
  void actGrabarExecute();
  void actCancelarExecute();

  // On the main thread, from the download.
  void MostrarProgreso(qint64 Total, qint64 Recibido);
  void AlTerminarDescarga(bool Error);

  // Any close asks a running download to stop.
  void done(int Resultado) override;

protected:
  void showEvent(QShowEvent* evento) override;

private:
  void SeguirAccion(TThemeButton* Boton, QAction* Accion);
  bool m_descargado = false;
  QPointer<TfrmDescargarBrowserThread> m_hilo;
};
