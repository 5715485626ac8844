#pragma once
// TfrmAsignarSaldo ("Asignar Saldo"): the balance of a collection or a credit note assigned to the
// statement's debts in list order (accounts/uasignarsaldo.h); saved in one transaction on F10.

#include "accounts/uasignarsaldo.h"
#include "kit/uformbase.h"

class QAction;
class QLabel;
class QListWidget;
class TDataSet;
class TMostrovaLiteFormFooter;

class TfrmAsignarSaldo : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmAsignarSaldo(QWidget* parent = nullptr);

  // Set by the opener.
  TDataSet* sqlqyVentas = nullptr;
  QString Id;
  double Saldo = 0;
  QString Tipo;

  std::vector<TSaldo> Items;
  double Restante = 0;

  QLabel* Header = nullptr;
  QListWidget* CheckListBox1 = nullptr;
  QAction *actGrabar, *actCancelar;
  TMostrovaLiteFormFooter* Footer = nullptr;

public slots:
  void CheckListBox1ClickCheck();
  void actGrabarExecute();
  void actCancelarExecute();

protected:
  void showEvent(QShowEvent* Evento) override;

private:
  bool m_actualizando = false;
};
