#pragma once
// The print-job window (TfrmSpooler, "Trabajos de Impresión") over the spooler folder, and the
// plain-text preview of one job (TfrmEscPosPreview). What they compute is in
// printing/utrabajosspooler.h.

#include "kit/uformbase.h"
#include "platform/uimpresoracups.h"

#include <QString>
#include <functional>

class QAction;
class QLabel;
class QPlainTextEdit;
class QTimer;
class QToolButton;
class QTreeWidget;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;

class TfrmEscPosPreview : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmEscPosPreview(QWidget* parent = nullptr);
  QString Archivo;  // the job file shown
  QPlainTextEdit* mVistaPrevia = nullptr;
  // Loads the job's text (an error leaves the memo empty).
  void FormShow();

protected:
  void showEvent(QShowEvent* e) override;
};

class TfrmSpooler : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmSpooler(QWidget* parent = nullptr);

  TMostrovaLiteFormHeader* Header = nullptr;
  QToolButton* btnPopup = nullptr;
  QTreeWidget* lbTrabajos = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QLabel* lblAviso = nullptr;
  QTimer* Timer1 = nullptr;
  QAction* actOK = nullptr;

  // The folder listed (the spooler's by default).
  QString Carpeta;
  // The printer state probe (CUPS's by default).
  std::function<TEstadoImpresora(const QString&)> Estado;
  // Opens the printer assistant modally; btnPopup is disabled while it is empty.
  std::function<void(QWidget* Padre)> AbrirAsistente;

  void FormShow();
  void Timer1Timer();
  void RevisarImpresoras();
  void EliminarTrabajoSpooler();
  void lbTrabajosDblClick();
  void btnPopupClick();
  void actOKExecute();
  // The selected job's file; empty when none.
  QString ArchivoSeleccionado() const;
  void InstalarAsistente(std::function<void(QWidget* Padre)> Abrir);

protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  void ActualizarBotonEliminar();
};
