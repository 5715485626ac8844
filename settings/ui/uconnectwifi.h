#pragma once
// "Conección Wifi ": the visible Wi-Fi networks, strongest signal of each, and the two commands
// on the chosen one: connect (the key asked in a masked box) and, while connected, disconnect
// and forget its saved profiles. The list is read off the main thread when the window is shown
// and every five seconds; a read still running when the next is due is not doubled.
//
// The window keeps no state of its own beyond the two program-wide values of
// settings/uconnectwifi.h, which also holds what it decides and runs.

#include "kit/uformbase.h"
#include "settings/uconnectwifi.h"

#include <QPointer>

class QAction;
class QLabel;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TfrmAviso;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;
class TThemeButton;

class Tfrmconnectwifi : public TfrmBase {
  Q_OBJECT
public:
  explicit Tfrmconnectwifi(QWidget* parent = nullptr);
  ~Tfrmconnectwifi() override;

  static constexpr int kRefrescoMs = 5000;

  // Whether a list read is running for this window.
  bool LeyendoRedes() const { return !m_hilo.isNull(); }
  // The window's own notice (not the program-wide one).
  TfrmAviso* Aviso() const { return m_aviso; }

  TMostrovaLiteFormHeader* Header = nullptr;
  QTreeWidget* lvRedes = nullptr;
  QWidget* pnlConectado = nullptr;
  QLabel* lblConectado = nullptr;
  TThemeButton* sbDesconectar = nullptr;
  QWidget* pnlDesconectado = nullptr;
  QLabel* lblDesconectado = nullptr;
  TThemeButton* sbConectar = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QTimer* tmrRefresh = nullptr;
  QAction* actGrabar = nullptr;
  QAction* actCancelar = nullptr;

public slots:
  void FormCreate();
  void FormShow();
  // Clears the connected flag, hides both panels and reads the list again.
  void tmrRefreshTimer();
  void lvRedesSelectItem();
  void sbConectarClick();
  void sbDesconectarClick();
  void actGrabarExecute();
  void actCancelarExecute();
  void reject() override;
  // A list read: the lines, and the connected state with its panel.
  void MostrarRedes(const TEstadoWifi& Estado);

protected:
  void showEvent(QShowEvent* evento) override;
  void hideEvent(QHideEvent* evento) override;

private:
  void LeerRedes();
  void MostrarDesconectado();
  void MostrarConectado();
  TfrmAviso* m_aviso = nullptr;
  QPointer<TRedesWifiThread> m_hilo;
  bool m_llenandoLista = false;
};
