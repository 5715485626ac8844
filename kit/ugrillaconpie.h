#pragma once
// TGrillaConPie: a grid over a dataset (TModeloDataSet) that shows chosen columns in a chosen
// order, each with its title, display mask and an optional footer cell below it: the number of
// rows, or the sum of the column in its mask, bold where asked. The footer follows the columns'
// widths and the horizontal scroll, and is recomputed whenever the dataset's rows change.

#include <QTableView>
#include <functional>
#include <vector>

class QLabel;
class TDataSet;
class TModeloDataSet;
class TProxyGrillaConPie;

enum class TPieColumna { Ninguno, Cantidad, Suma };

struct TColumnaGrilla {
  QString Campo;    // the dataset's field name
  QString Titulo;
  QString Mascara;  // "#,##0.00", "0.00", "#,##0" …; empty: the value as it is
  TPieColumna Pie = TPieColumna::Ninguno;
  bool TituloNegrita = false;
  bool PieNegrita = false;
  bool Casilla = false;  // a 'T'/'F' field drawn as a check box (checked for 'T'), without text
};

// A number in a mask of the "#,##0.00" family: the digits after the point give the decimals, a ','
// groups thousands; written with the locale's separators, a half away from zero.
QString FormatearConMascara(double Valor, const QString& Mascara);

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
  // Background and text colour of one cell (the dataset's 0-based row, the column's field); an
  // invalid colour keeps the row's. Selected cells always take the palette's highlight.
  using TEstiloCelda = std::function<void(int Fila, const QString& Campo, QColor& Fondo, QColor& Texto)>;
  void AsignarEstiloCelda(TEstiloCelda Estilo);

signals:
  // A column title was clicked: the column's position in the given order.
  void TituloClic(int Posicion);

protected:
  void updateGeometries() override;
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

  TDataSet* datos_ = nullptr;
  TModeloDataSet* modelo_ = nullptr;
  TProxyGrillaConPie* proxy_ = nullptr;
  std::vector<TColumnaGrilla> columnas_;
  std::vector<int> campos_;  // the dataset's field index of each column
  std::vector<double> sumas_;
  std::vector<QLabel*> pies_;
  QWidget* pie_ = nullptr;
  TEstiloFila estilo_;
  TEstiloCelda estiloCelda_;
  bool ajustandoMargenes_ = false;
  bool anchosAjustados_ = false;
};

// The balance colours of account grids: below zero a light red with dark red text, zero or more a
// light green with dark green text.
void ColoresSaldo(double Saldo, QColor& Fondo, QColor& Texto);
