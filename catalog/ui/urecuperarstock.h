#pragma once
// TfrmRecuperarStock ("Recuperar Stock"): repairs this station's stock history against the
// cloud. "Recuperar" asks the cloud for the stock of the deposit's products and, for each one
// whose stock differs from the local one, downloads the history lines only the cloud has and
// marks for upload the ones only this station has, one result entry per product; at the end the
// synchronisation runs so the marked lines are sent. "Guardar Registro" writes the results to a
// text file. The computation is catalog/urecuperarstock.h's.

#include "catalog/urecuperarstock.h"
#include "kit/uformbase.h"

class QProgressBar;
class QPushButton;
class QTreeWidget;
class TMemTable;

class TfrmRecuperarStock : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmRecuperarStock(QWidget* parent = nullptr);
  ~TfrmRecuperarStock() override;

  // The opener's in-memory products (id, sCodProducto, sNombre, rStock); nothing runs without it.
  TMemTable* Productos = nullptr;

  QTreeWidget* lvRecuperados = nullptr;  // Producto, Estado, Local, Web
  QProgressBar* pbProgreso = nullptr;
  QPushButton *btnRecuperar = nullptr, *btnGuardarRegistro = nullptr;

  // The entries of the last run, as the list shows them.
  QList<TEntradaRecuperacion> Entradas;

public slots:
  void btnRecuperarClick();
  void btnGuardarRegistroClick();
};

// Opens the window modally over the product table, as the product list does; the window is
// freed when it closes.
void AbrirRecuperarStock(TMemTable& Productos, QWidget* Padre);
