#pragma once
// TfrmLibroIVA: what the sales and the purchases VAT book windows (TfrmIVAVentas, TfrmIVACompras)
// share. The filter panel gbFiltroVentas with the days deVentasDesde ("Desde") and deVentasHasta
// ("Hasta") and btnMostrarVentas ("Mostrar"); the header with the export button bbtnExportar1;
// the grid dbgVentas (read-only, whole rows, the user's sorting, filters, search, hidden and moved
// columns, one footer row with the count under "Fecha" and the bold sums); the footer's one button
// "OK", which closes. The book's statement comes from einvoice/ulibrosiva.h; each window gives its
// caption, columns, export fields and whether its export looks for a removable drive.

#include "data/fechahora.h"
#include "kit/ugrillaconpie.h"
#include "kit/uformbase.h"
#include "platform/memtable.h"

#include <QStringList>
#include <functional>
#include <vector>

class QAction;
class QDateEdit;
class QGroupBox;
class TGrillaConPie;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;
class TThemeButton;

// What tells one book from the other.
struct TDefinicionLibroIVA {
  QString Nombre;      // the window's object name
  QString Titulo;      // the caption
  QString Encabezado;  // the header's text
  std::vector<TColumnaGrilla> Columnas;
  QStringList CamposExportacion;  // empty: every column
  // The export's dialog starts on the last removable drive, when there is one.
  bool UnidadExterna = false;
  // Loads the book of the days into the table; false with the reason (never raises).
  std::function<bool(TFechaHora Desde, TFechaHora Hasta, TMemTable& Destino, QString* Error)> Cargar;
};

class TfrmLibroIVA : public TfrmBase {
  Q_OBJECT
public:
  ~TfrmLibroIVA() override;

  QGroupBox* gbFiltroVentas = nullptr;
  QDateEdit* deVentasDesde = nullptr;
  QDateEdit* deVentasHasta = nullptr;
  TThemeButton* btnMostrarVentas = nullptr;
  TMostrovaLiteFormHeader* Header = nullptr;
  TThemeButton* bbtnExportar1 = nullptr;
  TGrillaConPie* dbgVentas = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction* actCancelar = nullptr;

public slots:
  // Both days today, the book loaded, the footer's one button "OK" (closes), the theme.
  void FormCreate();
  // Loads the book of the chosen days; when it has rows, fits the columns and goes to the first.
  // A failed load is shown and leaves the previous rows.
  void btnMostrarVentasClick();
  // Only with rows: the file named through the kit's chooser (".xls" by default, the overwrite
  // question before an existing file), then written with the book's export fields. A failed
  // write is shown.
  void bbtnExportarClick();
  void actCancelarExecute();

protected:
  // The derived window calls FormCreate once its own members exist.
  TfrmLibroIVA(TDefinicionLibroIVA Definicion, QWidget* parent);

  // The book's rows (sqlqyVentas or sqlqyCompras of the derived windows).
  TMemTable Libro;

private:
  TDefinicionLibroIVA definicion_;
};

// A column of a book: field, title, and for amounts the mask "#,##0.00" with the bold sum below.
TColumnaGrilla ColumnaLibroIVA(const char* Campo, const char* Titulo);
TColumnaGrilla ImporteLibroIVA(const char* Campo, const char* Titulo);
// "Fecha" as "dd/mm/yyyy hh:nn:ss" with the number of rows below, and "Anulado" as a check box.
TColumnaGrilla FechaLibroIVA();
TColumnaGrilla AnuladoLibroIVA();
