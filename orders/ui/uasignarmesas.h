#pragma once
// "Asignar Mesas": gives each active waiter a set of the point of sale's tables. The tables no
// active waiter holds are listed on the left, the chosen waiter's on the right; "->" and "<-"
// move the selected ones. Every change lives in memory until OK, which replaces the assignment
// file (orders/uasignacionmesas.h) whole; Cancel leaves it untouched.
//
// Creating the window reads the file: a file that cannot be read raises its error from the
// constructor, so the caller shows it and never shows the window.

#include "kit/uformbase.h"
#include "orders/uasignacionmesas.h"
#include "platform/memtable.h"
#include "records/vendedores.h"

#include <memory>

class QAction;
class QLabel;
class QListWidget;
class TMostrovaLiteComboBox;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;
class TThemeButton;

class TfrmAsignarMesas : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmAsignarMesas(QWidget* parent = nullptr);
  ~TfrmAsignarMesas() override;

  TMostrovaLiteFormHeader* Header = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  TMostrovaLiteComboBox* cbVendedores = nullptr;
  QLabel* lblPendientes = nullptr;
  QLabel* lblAsignados = nullptr;
  QListWidget* lbPendientes = nullptr;
  QListWidget* lbAsignados = nullptr;
  TThemeButton* btnAgregar = nullptr;
  TThemeButton* btnSacar = nullptr;
  QAction* actGrabar = nullptr;
  QAction* actCancelar = nullptr;

  // The in-memory copy of Vendedores, the active waiters offered (one per entry of
  // cbVendedores, in its order) and the file as read.
  TMemTable tblVendedores;
  std::unique_ptr<TListaVendedores> Vendedores;
  TAsignacionMesas Asignacion;
  QString Archivo;  // the file read at creation and written by OK

  // Reads the file and the waiters, fills the lists; raises when the file cannot be read.
  void FormCreate();
  void FormDestroy();
  void cbVendedoresChange();
  void btnAgregarClick();
  void btnSacarClick();
  // Writes the whole assignment and closes with OK; a write that fails raises, and the window
  // stays open with the changes.
  void actGrabarExecute();
  void actCancelarExecute();

  // The ids of the offered waiters, in the order of cbVendedores.
  QStringList IdsVendedores() const;
  // The selected waiter's id; empty when none.
  QString IdVendedorSeleccionado() const;
  // Both lists again from the assignment in memory.
  void LlenarListas();
};
