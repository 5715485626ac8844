#pragma once
// The affiliate identification of the sale: the cashier types the affiliate's identity document
// (DNI). The two accounts of the insurer (EsRealmCreditoAfiliados) ask the insurer's credit
// service who the affiliate is and how much credit is left; any other account looks the DNI up in
// the register file of the sale customer's type, a "DNI;name" text file in the account's cache
// folder named after the type.

#include "kit/uformbase.h"
#include "platform/memtable.h"

#include <QString>

class QAction;
class QWidget;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;
class TMostrovaLiteMaterialEdit;

class TfrmPromocionAfiliados : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmPromocionAfiliados(QWidget* parent = nullptr);

  TMostrovaLiteFormHeader* Header = nullptr;
  QWidget* Body = nullptr;
  TMostrovaLiteMaterialEdit* edtDNI = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction* actGuardar = nullptr;
  QAction* actCancelar = nullptr;
  // The customer table of the sale, positioned on its customer (the caller's; not owned). Without
  // one the customer has no type.
  TMemTable* Clientes = nullptr;
  // The sale customer's type, read when the register is looked up.
  TMemTable TiposCliente;

  // What the lookup found; kept by the caller on OK.
  QString DNI;
  QString Nombre;
  QString CodigoAfiliado;
  double Disponible = 0;

  // The register file of a customer type's name; empty for a name that would leave the folder
  // (a path separator or "..").
  static QString ArchivoPadron(const QString& TipoCliente);

public slots:
  void actGuardarExecute();
  void actCancelarExecute();

private:
  void ConsultarServicio();
  void ConsultarPadron();
  QString TextoDNI() const;
  bool m_consultando = false;
};

// The window on the sale's customer table, run modally: true on OK, with the affiliate's DNI, name
// and code.
bool PromocionAfiliados(TMemTable& Clientes, QString& DNI, QString& Nombre, QString& CodigoAfiliado,
                        QWidget* Padre = nullptr);

// Installs the affiliate balance the payment window's current account asks for
// (TProveedoresPago::SaldoAfiliado), through the credit service's lookup by code.
void InstalarVentanaAfiliados();
