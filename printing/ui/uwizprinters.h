#pragma once
// The printer assistant, TfrmWizprinters ("Asistente de comanderas"): the printers the program
// knows (the network list, then the computer's printers) with their state and which of them is the
// ticket printer and which kitchen printers 1 to 9; a test print on the selected one; and a scan of
// the local network for devices on the printer port that are not in the network list. It writes no
// setting. Modal; its caller frees it.
//
// Closing it while a scan runs stops the scan, waits for the running probes and drops their late
// results, so that nothing reaches the window once it is gone. What it computes is in
// printing/uwizprinters.h.

#include "kit/uformbase.h"
#include "printing/uwizprinters.h"

#include <QPointer>

class QAction;
class QLabel;
class QProgressBar;
class TThemeButton;
class QTreeWidget;
class QTreeWidgetItem;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;

class TfrmWizprinters : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmWizprinters(QWidget* parent = nullptr);
  ~TfrmWizprinters() override;

  TMostrovaLiteFormHeader* Header = nullptr;
  QLabel* lblInstalados = nullptr;
  QTreeWidget* ListView1 = nullptr;  // "Nombre", "Estado", "Principal", "C1" to "C9"
  TThemeButton* btnRefrescar = nullptr;
  TThemeButton* btnProbar = nullptr;  // "Probar Impresora", shown once a row is selected
  QLabel* lblNuevos1 = nullptr;       // "Dispositivos Descubiertos:", then the subnet scanned
  QTreeWidget* lbNuevos = nullptr;    // "Nombre", "Estado"
  QLabel* lblNuevos = nullptr;        // the scan's progress
  QProgressBar* ProgressBar1 = nullptr;
  TThemeButton* btnBuscar = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction* actOK = nullptr;

  // What the scan probes; tests point it at loopback listeners.
  TParametrosBusqueda ParametrosBusqueda;

  // The installed list again; the selected row stays selected when it is still there.
  void RefrescarImpresoras();
  // The scan running, if any (it frees itself when it ends).
  TPINGStarterThread* Busqueda() const { return m_busqueda; }

  void FormShow();
  void btnRefrescarClick();
  void ListView1SelectItem();
  void btnProbarClick();
  void btnBuscarClick();
  void actOKExecute();
  // Every way of closing (OK, Escape, the caller) stops a running scan first.
  void done(int Resultado) override;

protected:
  void showEvent(QShowEvent* Evento) override;

private:
  void FormCreate();
  // No new probe, the running ones waited for while their calls are served (and dropped).
  void DetenerBusqueda();
  QTreeWidgetItem* FilaSeleccionada() const;

  QPointer<TPINGStarterThread> m_busqueda;
  bool m_cerrando = false;
};
