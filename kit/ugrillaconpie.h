#pragma once
// TGrillaConPie: a grid over a dataset (TModeloDataSet) that shows chosen columns in a chosen
// order, each with its title, display mask and an optional footer cell below it: the number of
// rows, or the sum of the column in its mask, bold where asked. The footer follows the columns'
// widths and the horizontal scroll, and is recomputed whenever the dataset's rows change.
//
// A grid may also let the user work on its rows and columns (HabilitarHerramientas): a title
// click sorts by that column, the titles' menu (right click) sorts, filters the rows by a text of
// a column and hides or shows columns, titles are dragged to reorder the columns, and Ctrl+F / F3
// search the rows. Sorting and filtering change only what the grid shows: the dataset keeps its
// rows and order (FilaDatos gives the dataset row of a shown one), and the footer counts and sums
// the rows shown. A grid without them shows the dataset's rows as they are, one for one.

#include "data/fechahora.h"

#include <QColor>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QMenu;
class TDataSet;
class TModeloDataSet;
class TProxyGrillaConPie;

enum class TPieColumna { Ninguno, Cantidad, Suma };

struct TColumnaGrilla {
  QString Campo;    // the dataset's field name
  QString Titulo;
  // "#,##0.00", "0.00", "#,##0" … for numbers; "dd/mm/yyyy hh:nn:ss" and the like for date-times
  // (a date-time value, an ISO text read as UTC, or a "dd/mm/yyyy hh:nn:ss" text as it is, shown
  // with the locale's date and time separators); empty: the value as it is.
  QString Mascara;
  TPieColumna Pie = TPieColumna::Ninguno;
  bool TituloNegrita = false;
  bool PieNegrita = false;
  bool Casilla = false;  // a 'T'/'F' field drawn as a check box (checked for 'T'), without text
  // The cell shows no text, only its colours (a colour column over a code); searches, filters
  // and widths see it empty too.
  bool SinTexto = false;
  // The user may type a new value into the cell while the grid allows editing (PermitirEdicion).
  // The grid never writes the dataset itself: it hands the value to ValorEditado, whose owner
  // posts it. A number column takes '.' or ',' as the decimal point.
  bool Editable = false;
};

// A column of a field, with its title, display mask and footer; the other settings as they come.
inline TColumnaGrilla Columna(const QString& Campo, const QString& Titulo, const QString& Mascara = {},
                              TPieColumna Pie = TPieColumna::Ninguno) {
  TColumnaGrilla c;
  c.Campo = Campo;
  c.Titulo = Titulo;
  c.Mascara = Mascara;
  c.Pie = Pie;
  return c;
}

// The value typed into an editable cell of a number column: '.' or ',' as the decimal point (the
// last one when both appear, the others taken as grouping), blanks ignored; an empty text is null.
// False when the text is not a number.
bool LeerNumeroEditado(const QString& Texto, QVariant& Valor);

// How a row's text is drawn: an invalid colour keeps the theme's.
struct TEstiloTextoFila {
  QColor Color;
  bool Negrita = false;
  bool Tachado = false;
};

// A number in a mask of the "#,##0.00" family: the digits after the point give the decimals, a ','
// groups thousands; written with the locale's separators, a half away from zero.
QString FormatearConMascara(double Valor, const QString& Mascara);
// Whether a mask is one of date-times (it holds "dd", "mm", "yy", "hh", "nn" or "ss").
bool EsMascaraFecha(const QString& Mascara);
// A date-time in such a mask: dd, mm, yyyy, yy, hh, nn, ss and zzz replaced by their numbers, '/'
// and ':' by the locale's separators; a null date gives an empty text.
QString FormatearFechaConMascara(TFechaHora Fecha, const QString& Mascara);
// The date-time of a grid value: a date-time, an ISO-8601 text (a "Z" or zone read as such,
// local otherwise), or "dd/mm/yyyy hh:nn:ss" / "dd/mm/yyyy" as local time; null when none.
TFechaHora FechaDeValorGrilla(const QVariant& Valor);

class TGrillaConPie : public QTableView {
  Q_OBJECT
public:
  explicit TGrillaConPie(QWidget* parent = nullptr);
  ~TGrillaConPie() override;

  // Shows the dataset with these columns (fields the dataset lacks are left out). The dataset
  // must outlive the grid or be replaced first.
  void AsignarDatos(TDataSet* Datos, std::vector<TColumnaGrilla> Columnas);
  // Re-reads the dataset and the footer (for datasets that announce nothing, such as queries).
  void Refrescar();

  // Lets the user type into the columns marked Editable (off by default): a double click, F2 or a
  // typed key opens the cell's editor.
  void PermitirEdicion(bool Permitir);
  bool EdicionPermitida() const { return edicion_; }

  // Lets the user sort, filter, search, hide and reorder (off by default). What was chosen is
  // kept by field name over later AsignarDatos; turning the tools off clears it.
  void HabilitarHerramientas(bool Habilitar);
  bool HerramientasHabilitadas() const { return herramientas_; }

  // Sizes the columns to the window: to their titles, rows and footer cells first, then the room
  // the window leaves is spread among them, or, short of room, the widest text columns are
  // narrowed to a common width (80 pixels at least; amounts, date-times and check boxes keep
  // theirs; beyond that the grid scrolls). While the user drags no column, a resized window fits
  // them again.
  void AjustarColumnas();

  // The rows shown, and the dataset row (0-based) of a shown one (-1 outside), and back.
  int FilasMostradas() const;
  int FilaDatos(int FilaGrilla) const;
  int FilaGrilla(int FilaDatos) const;

  // Sorts the rows by a field's values (numbers as numbers, date-time masks as date-times, texts
  // without regard to letter case; empty values first when ascending), rows of equal value in
  // their dataset order. An unknown field, or QuitarOrden, shows the dataset's order again.
  void Ordenar(const QString& Campo, Qt::SortOrder Sentido = Qt::AscendingOrder);
  void QuitarOrden();
  QString CampoOrden() const { return campoOrden_; }
  Qt::SortOrder SentidoOrden() const { return sentidoOrden_; }

  // Shows only the rows whose text in that column (as the grid shows it; 'T' or 'F' for a check
  // box) holds the given text, without regard to letter case; several columns' filters all
  // apply. An empty text removes that column's filter.
  void Filtrar(const QString& Campo, const QString& Texto);
  void QuitarFiltros();
  QString FiltroDe(const QString& Campo) const;

  // The next shown row, after the current one (or from the first when Siguiente is false), whose
  // shown text in any visible column holds the text (letter case aside), going round to the top;
  // it becomes the current row. Its grid row, or -1 when none holds it (the current row stays).
  int Buscar(const QString& Texto, bool Siguiente = true);
  QString TextoBuscado() const { return textoBuscado_; }

  // Hides or shows a column (its footer cell with it); the last visible column stays.
  void OcultarColumna(const QString& Campo, bool Oculta);
  bool ColumnaOculta(const QString& Campo) const;
  // Moves a column to a place among the columns as shown (0 is the first); the fields as shown,
  // hidden ones left out.
  void MoverColumna(const QString& Campo, int Lugar);
  QStringList CamposMostrados() const;

  // The titles' menu of the column at a position in the order given: "Orden ascendente", "Orden
  // descendente", "Quitar orden", "Filtrar…", "Quitar filtros" and the submenu "Columnas" with
  // one checkable entry per column. Nullptr while the tools are off.
  std::unique_ptr<QMenu> MenuDeTitulo(int Posicion);

  // The column at a visible position, in the order given; nullptr outside.
  const TColumnaGrilla* ColumnaVisible(int Posicion) const;
  int CantidadColumnas() const { return int(columnas_.size()); }
  // The footer cell of a field: its text and whether it is bold; empty when it has none.
  QString TextoPie(const QString& Campo) const;
  bool PieEnNegrita(const QString& Campo) const;
  // A field's value in a row of the dataset (0-based), shown or not; null when there is none.
  QVariant ValorEnFila(int Fila, const QString& Campo) const;
  // The sum a "Suma" footer shows, unformatted (0 when the field has none).
  double SumaPie(const QString& Campo) const;

  // Text colour and bold of a row (the dataset's 0-based row); an invalid colour keeps the
  // theme's. Selected rows always take the palette's highlighted text colour.
  using TEstiloFila = std::function<void(int Fila, QColor& Color, bool& Negrita)>;
  void AsignarEstiloFila(TEstiloFila Estilo);
  // The same with strike-out as well; either call replaces the other's.
  using TEstiloFilaTexto = std::function<void(int Fila, TEstiloTextoFila& Estilo)>;
  void AsignarEstiloFilaTexto(TEstiloFilaTexto Estilo);
  // Background and text colour of one cell (the dataset's 0-based row, the column's field); an
  // invalid colour keeps the row's. Selected cells always take the palette's highlight.
  using TEstiloCelda = std::function<void(int Fila, const QString& Campo, QColor& Fondo, QColor& Texto)>;
  void AsignarEstiloCelda(TEstiloCelda Estilo);

signals:
  // A column title was clicked: the column's position in the given order.
  void TituloClic(int Posicion);
  // The current row changed: the dataset row (0-based) it shows, -1 for none.
  void FilaActualCambiada(int FilaDatos);
  // A value was typed into an editable cell: the dataset row (0-based), the column's field and the
  // value (a number or null for a number column, the text otherwise).
  void ValorEditado(int FilaDatos, const QString& Campo, const QVariant& Valor);

protected:
  void updateGeometries() override;
  void resizeEvent(QResizeEvent* Evento) override;
  // A column is as wide as its rows and its footer cell, so a sum wider than every row reads whole.
  int sizeHintForColumn(int Columna) const override;

private:
  friend class TProxyGrillaConPie;
  void RecalcularPie();
  void AjustarAnchos();
  // The width the footer cell of a column needs for its text (0 when it has none).
  int AnchoPie(int Columna) const;
  // Widens the columns of fixed width whose footer text does not fit them.
  void EnsancharParaPie();
  void UbicarPie();
  int IndiceColumna(const QString& Campo) const;
  // The text a cell shows (the check box's 'T'/'F' for a check box column).
  QString TextoCelda(int FilaDatos, int Columna) const;
  // The shown rows again from the dataset, the filters and the order (inside a model reset).
  void ReconstruirFilas();
  // ReconstruirFilas in a model reset, keeping the current dataset row when it is still shown.
  void AplicarFilasYPie();
  // Puts the kept hidden columns and column order back on a new header.
  void AplicarColumnasGuardadas();
  void GuardarOrdenColumnas();
  void EstirarAlAncho();
  void PedirFiltro(int Columna);
  void PedirBusqueda();
  void TituloPresionado(int Columna);

  TDataSet* datos_ = nullptr;
  TModeloDataSet* modelo_ = nullptr;
  TProxyGrillaConPie* proxy_ = nullptr;
  std::vector<TColumnaGrilla> columnas_;
  std::vector<int> campos_;  // the dataset's field index of each column
  std::vector<double> sumas_;
  std::vector<QLabel*> pies_;
  QWidget* pie_ = nullptr;
  TEstiloFilaTexto estilo_;
  TEstiloCelda estiloCelda_;
  bool ajustandoMargenes_ = false;
  bool anchosAjustados_ = false;

  // The tools: the shown rows (dataset rows, in order) while a sort or a filter applies; with
  // neither the grid shows the dataset's rows one for one.
  bool edicion_ = false;
  bool herramientas_ = false;
  bool identidad_ = true;
  std::vector<int> filas_;
  QString campoOrden_;
  Qt::SortOrder sentidoOrden_ = Qt::AscendingOrder;
  QMap<QString, QString> filtros_;  // lower-case field -> text
  QSet<QString> ocultas_;           // lower-case fields
  QStringList ordenColumnas_;       // lower-case fields as the user placed them; empty: as given
  QString textoBuscado_;
  bool aplicandoColumnas_ = false;
  // Fitting to the window: the widths the contents asked for, kept while the user drags none.
  bool ajustarAlAncho_ = false;
  bool estirando_ = false;
  std::vector<int> anchosContenido_;
};

// The balance colours of account grids: below zero a light red with dark red text, zero or more a
// light green with dark green text.
void ColoresSaldo(double Saldo, QColor& Fondo, QColor& Texto);

// Selected rows of a grid (or list) take the text colour that reads on the theme's selection colour.
void ContrasteSeleccion(QWidget* Grilla);

// The widths AjustarColumnas gives columns whose contents ask for Anchos (in the order shown) in
// a room of Espacio pixels; the columns marked in Fijas are never narrowed.
std::vector<int> AnchosParaElEspacio(const std::vector<int>& Anchos, int Espacio, const std::vector<bool>& Fijas = {});
