#pragma once
// The loyalty windows over the cloud (accounts/ugiftcards.h): TfrmGiftCards ("GiftCards") lists
// the customers with their points and opens the redemption and the cards of the current one;
// TfrmGiftCardsCanje ("Canjear Puntos") redeems points for a type; TfrmGiftCardsLista lists one
// customer's cards. Each has a search editor, a read-only grid and an OK footer.

#include "kit/uformbase.h"
#include "platform/memtable.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class TGrillaConPie;
class TMostrovaLiteFormFooter;

// The shared shape of the three windows.
class TfrmGiftCardsBase : public TfrmBase {
  Q_OBJECT
public:
  TfrmGiftCardsBase(const QString& Caption, const QString& Encabezado, QWidget* parent);

  TMemTable sqlqySaldos;
  QLabel* Header = nullptr;
  QLineEdit* edtBuscar = nullptr;
  TGrillaConPie* dbgSaldos = nullptr;
  QAction* actGrabar = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  // The main window's products, for the product kind's name (nullptr: none).
  TMemTable* Productos = nullptr;

protected:
  QPushButton* AgregarBoton(const char* Nombre, const QString& Texto);
  void Filtrar(const QString& Filtro);
  QWidget* m_botones = nullptr;
};

class TfrmGiftCards : public TfrmGiftCardsBase {
  Q_OBJECT
public:
  explicit TfrmGiftCards(QWidget* parent = nullptr);
  QPushButton *btnCanjear, *btnVerGiftCards;
  void CargarPuntosClientes();

public slots:
  void btnCanjearClick();
  void btnVerGiftCardsClick();
};

class TfrmGiftCardsCanje : public TfrmGiftCardsBase {
  Q_OBJECT
public:
  explicit TfrmGiftCardsCanje(QWidget* parent = nullptr);
  QString IdCliente, Cliente, Puntos;
  QLabel *lblCliente, *lblPuntos;
  QPushButton* btnCanjear = nullptr;
  void CargarTiposGiftCard();

public slots:
  void btnCanjearClick();

protected:
  void showEvent(QShowEvent* Evento) override;

private:
  bool m_cargado = false;
};

class TfrmGiftCardsLista : public TfrmGiftCardsBase {
  Q_OBJECT
public:
  explicit TfrmGiftCardsLista(QWidget* parent = nullptr);
  QString IdCliente, Cliente;
  void CargarGiftCardsCliente();

protected:
  void showEvent(QShowEvent* Evento) override;
};
