#pragma once
// Splitting a table's bill into accounts: TfrmSepararCuenta shows one column per account with
// the table's items as entries (TProducto, orders/usepararcuenta_datos.h), moves entries between
// neighbouring columns with ">" and "<", and saves the accounts through TSeparacionCuenta.

#include "kit/uformbase.h"
#include "orders/usepararcuenta_datos.h"

#include <QList>
#include <memory>

class QAction;
class QListWidget;
class QScrollArea;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;
class TPedidosVenta;

// The split of table Mesa into Comensales accounts: TfrmSepararCuenta through the modal seam.
// True when the accounts were saved (the sale screen was cleared with the table's order kept);
// false when the window was cancelled, could not open, or its save failed (nothing changed).
// The caller reloads the table afterwards in any case (CambiarAMesa). Never raises.
[[nodiscard]] bool AbrirSepararCuenta(TPedidosVenta& Pedidos, int Mesa, int Comensales, QWidget* Padre = nullptr);

class TfrmSepararCuenta : public TfrmBase {
  Q_OBJECT
public:
  TfrmSepararCuenta(TPedidosVenta& Pedidos, QWidget* parent = nullptr);
  ~TfrmSepararCuenta() override;

  int CantidadDeCuentas = 0;  // N, set before showing
  int NumeroDeMesa = 0;       // the table, set before showing

  TMostrovaLiteFormHeader* Header = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QScrollArea* sbMain = nullptr;
  QAction* actOK = nullptr;
  QAction* actCancelar = nullptr;
  // One list per account, index 0 = account 1; each item's text is its entry's Nombre.
  QList<QListWidget*> ListasCuentas;

  // The accounts and their entries; what the lists show.
  TSeparacionCuenta& Separacion() { return *m_separacion; }

  void FormCreate();
  // The columns, the table's items and their entries; the missing-column message closes it.
  void FormShow();
  void FormDestroy();
  // The selected entry of account Desde (1-based) moved to the end of the neighbouring account
  // Hacia; nothing without a selection.
  void MoverSeleccion(int Desde, int Hacia);
  // The save; OK when stored, the window stays open with the error shown otherwise.
  void actOKExecute();
  void actCancelarExecute();

protected:
  void showEvent(QShowEvent* evento) override;

private:
  void ConstruirColumnas();
  void LlenarLista(int Cuenta);
  TPedidosVenta& m_pedidos;
  std::unique_ptr<TSeparacionCuenta> m_separacion;
  bool m_mostrada = false;
};
