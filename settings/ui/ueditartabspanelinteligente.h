#pragma once
// "Editar Pestañas": adds, renames and removes the tabs of a customisable panel. The tabs are
// written back only by OK; closing otherwise leaves them unchanged. The last tab cannot be
// deleted. The opener saves the layout afterwards.

#include "kit/uformbase.h"
#include "settings/ueditarpanel_logica.h"

#include <QPointer>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;

class TfrmEditarTabsPanelInteligente : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmEditarTabsPanelInteligente(QWidget* parent = nullptr);

  // The panel's tab strip the window edits.
  QPointer<QTabBar> Tabs;
  TEstadoEditarTabs Estado;

  TMostrovaLiteFormHeader* Header = nullptr;
  QListWidget* ListBox1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton* Button1 = nullptr;  // "Agregar"
  QPushButton* Button2 = nullptr;  // "Eliminar"
  TMostrovaLiteFormFooter* Footer = nullptr;

public slots:
  void FormShow();
  void Button1Click();
  void Button2Click();
  void Edit1Change(const QString& Texto);
  void ListBox1SelectionChange();
  void btnAceptarClick();

protected:
  void showEvent(QShowEvent* evento) override;

private:
  void MostrarLista();
  bool m_mostrado = false;
  bool m_llenando = false;
};

class TPanelPersonalizable;
// Edits the tabs of a panel in this window, modal over Padre, selects the current tab again and
// saves the panel's layout; a layout that cannot be saved is shown in an "Error" box.
void EditarPestaniasPanel(TPanelPersonalizable& Panel, QTabBar* Pestanias, QWidget* Padre);
