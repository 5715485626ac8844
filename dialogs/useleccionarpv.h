#pragma once
// The chooser of the branch and point of sale of this station, shown when a terminal is
// configured for the first time: one entry per offered point of sale, in the order of the table
// the caller filled (sorted by branch); OK leaves that table on the chosen row.

#include "kit/uformbase.h"
#include "records/puntosventa.h"

#include <QString>
#include <memory>

class QAction;
class TMemTable;
class TMostrovaLiteComboBox;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;

// Fills the owning list with one record per row of the table, from its first row on (each
// holding the row's idsucursal and idpv), and answers the texts of the entries (sdescripcion),
// in the same order. A table without those columns gives the rows it could read and raises.
QStringList CargarPuntosVentaEnLista(TMemTable& PuntosVenta, TListaPuntosventa& Lista);
// Moves the table to the row of the point of sale (same branch and number); false when no row
// matches, the current row is then undefined.
bool UbicarPuntoVenta(TMemTable& PuntosVenta, const TPuntosventa& Registro);

class TfrmSeleccionarPV : public TfrmBase {
  Q_OBJECT
public:
  // The table stays the caller's; the window moves its current row.
  explicit TfrmSeleccionarPV(TMemTable& PuntosVenta, QWidget* parent = nullptr);
  ~TfrmSeleccionarPV() override;

  TMemTable& PuntosVenta;
  TMostrovaLiteFormHeader* Header = nullptr;
  TMostrovaLiteComboBox* dblcbPuntosVenta = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  // The records behind the combo's entries (entry i carries record i).
  std::unique_ptr<TListaPuntosventa> ListaPuntosVenta;

  QAction* actGrabar = nullptr;
  QAction* actCancelar = nullptr;

public slots:
  void FormShow();
  void dblcbPuntosVentaSelect();
  void actGrabarExecute();
  void actCancelarExecute();
  // Closing the window by its frame counts as cancel.
  void reject() override;

protected:
  void showEvent(QShowEvent* evento) override;
};

// Sorts the offered points of sale by branch, shows the chooser modally and answers true for OK,
// with the table on the chosen row (no current row when the table was empty). Never raises.
bool SeleccionarPuntoDeVentaVentana(TMemTable& PuntosVenta);
