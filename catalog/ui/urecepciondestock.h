#pragma once
// TfrmRecepcionDeStock ("Recepción de Stock"): the stored purchases not yet received, between two
// dates and searched as typed; "Editar" opens the selected one in TfrmRecepcionDeStockItems,
// which confirms the supplier's document and the quantities that arrived, and the list is read
// again when it closes (a received purchase leaves it). Both windows draw their rows themselves
// (TDelegadoRecepcion). The queries and the save are catalog/urecepciondestock_logica.h's.

#include "catalog/urecepciondestock_logica.h"
#include "platform/memtable.h"

#include <QDialog>
#include <QFontMetrics>
#include <QList>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <array>
#include <functional>

class QAction;
class QBoxLayout;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTimer;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;

// The rows of the two reception lists: the theme's two row colours by turns (the selection colour,
// with the text in its contrasting colour, on the selected row), four columns of measured widths
// separated by lines in the theme's line colour, and an amount at the right edge, 8 pixels in at
// 96 dpi, scaled to the screen.
class TDelegadoRecepcion : public QStyledItemDelegate {
public:
  // The four column texts and the amount of the row.
  using TTextos = std::function<std::pair<std::array<QString, 4>, QString>(int Fila)>;
  TDelegadoRecepcion(QObject* Padre, TTextos Textos, const std::array<int, 4>* Anchos, double Escala);
  void paint(QPainter* Pintor, const QStyleOptionViewItem& Opcion, const QModelIndex& Indice) const override;
  QSize sizeHint(const QStyleOptionViewItem& Opcion, const QModelIndex& Indice) const override;
  // The right-hand margin in pixels.
  int Margen() const;

private:
  TTextos m_textos;
  const std::array<int, 4>* m_anchos;
  double m_escala;
};

// The screen's scale against 96 dpi: the main window's when there is one, else the widget's own.
double EscalaRecepcion(const QWidget* Ventana);

// The texts TDelegadoRecepcion draws for a row of Filas (a list of rows with Columnas() and
// Importe()); nothing for a row past its end. Filas must outlive the list that draws them.
template <class TFila>
TDelegadoRecepcion::TTextos TextosRecepcion(const QList<TFila>* Filas) {
  return [Filas](int Fila) -> std::pair<std::array<QString, 4>, QString> {
    if (Fila < 0 || Fila >= Filas->size()) return {};
    return {Filas->at(Fila).Columnas(), Filas->at(Fila).Importe()};
  };
}

// The list of a reception window, named Nombre: one selectable row at a time, drawn by a
// TDelegadoRecepcion with the column widths in Anchos, in a padded body added to Raiz that takes
// the window's spare height.
QListWidget* CrearListaRecepcion(QWidget* Ventana, QBoxLayout* Raiz, const char* Nombre,
                                 TDelegadoRecepcion::TTextos Textos, const std::array<int, 4>* Anchos);

// Shows the rows in a reception list (one item a row, its text the row's id) after measuring
// their columns into Anchos with the list's font; none selected.
template <class TFila>
void LlenarListaRecepcion(QListWidget* Lista, const QList<TFila>& Filas, std::array<int, 4>& Anchos) {
  QList<std::array<QString, 4>> columnas;
  for (const TFila& f : Filas) columnas.append(f.Columnas());
  const QFontMetrics medida(Lista->font());
  Anchos = AnchosColumnasRecepcion(columnas, [&](const QString& t) { return medida.horizontalAdvance(t); });
  for (const TFila& f : Filas) Lista->addItem(f.id);
  Lista->clearSelection();
  Lista->viewport()->update();
}

// The selected row of a reception list showing Cantidad rows; -1 when none is.
int FilaElegidaRecepcion(const QListWidget* Lista, int Cantidad);

class TfrmRecepcionDeStock : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRecepcionDeStock(QWidget* parent = nullptr);
  ~TfrmRecepcionDeStock() override;

  TMostrovaLiteFormHeader* Header = nullptr;
  QDateEdit* deComprasDesde = nullptr;
  QDateEdit* deComprasHasta = nullptr;
  QLineEdit* edtBuscar = nullptr;
  QPushButton* btnMostrarCompras = nullptr;  // "Mostrar"
  QPushButton* btnEditar = nullptr;          // "Editar", visible only with a selection
  QListWidget* lbOrdenes = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QTimer* Timer1 = nullptr;  // 500 ms after the last change of the search
  QAction* actCancelar = nullptr;

  TMemTable sqlqyCompras;
  // The listed purchases, one per row of lbOrdenes (whose item text is the purchase id).
  QList<TOrdenDeCompra> Ordenes;
  // The widths of the four drawn columns, measured on the list's font.
  std::array<int, 4> Anchos{0, 0, 0, 0};

  // The selected purchase; nullptr without a selection.
  const TOrdenDeCompra* OrdenSeleccionada() const;
  // Reads the awaiting purchases again (the Mostrar button, the timer, the items window's end).
  void MostrarCompras();

public slots:
  void btnMostrarComprasClick();
  void Timer1Timer();
  void lbOrdenesSelectionChange();
  void btnEditarClick();
  void actCancelarExecute();
  // Escape and the title bar's close end with the cancel result too.
  void reject() override;

protected:
  // The first showing lists today's purchases, as "Mostrar" would.
  void showEvent(QShowEvent* Evento) override;

private:
  void FormCreate();
  bool m_mostrada = false;
};
