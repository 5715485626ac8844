#pragma once
// What the delivery board and the orders board share in building their lists: the grid's
// selection and colours, the delegate that underlines the rows to act on, the text buttons of
// their bars and the footer whose one button closes the board.

#include <QStyledItemDelegate>
#include <functional>

class QAction;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class QWidget;
class TGrillaConPie;
class TMostrovaLiteFormFooter;

// The filter row's pieces, children of Ventana: the label "Pedidos de las ultimas" with the period
// combo (cbPedidoDesde) holding Periodos, the Indice-th chosen; the label "Filtrar" with the search
// edit (edtBuscar), whose keys Ventana filters (the arrows move through the list).
QComboBox* CrearPeriodoTablero(QWidget* Ventana, const QStringList& Periodos, int Indice, QLabel*& Etiqueta);
QLineEdit* CrearBusquedaTablero(QWidget* Ventana, QLabel*& Etiqueta);
// The board's refresh every five seconds (Timer1), stopped until the board starts it.
QTimer* CrearTimerTablero(QObject* Ventana, std::function<void()> Refrescar);

// An order list's rows: one whole row selected at a time, and the selected row's text in the
// colour that contrasts with the theme's selection colour.
void PrepararGrillaTablero(TGrillaConPie* Grilla, bool SoloLectura);
void ContrastarSeleccion(TGrillaConPie* Grilla);

// The rows whose state (the dataset's "iEstado") Resaltar picks are drawn bold and underlined
// while not selected, which the grid's row style cannot say. A row without a state is plain.
class TDelegadoResaltado : public QStyledItemDelegate {
public:
  TDelegadoResaltado(TGrillaConPie* Grilla, std::function<bool(int Estado)> Resaltar);
  void initStyleOption(QStyleOptionViewItem* Opcion, const QModelIndex& Indice) const override;

private:
  TGrillaConPie* grilla_;
  std::function<bool(int)> resaltar_;
};

// A text-only tool button named Nombre: the action's, or Texto when there is no action.
QToolButton* BotonTablero(QWidget* Padre, const char* Nombre, QAction* Accion, const QString& Texto = {});

// The footer of a board: only its save button, captioned "OK", which closes the window accepted.
TMostrovaLiteFormFooter* CrearPieTablero(QDialog* Ventana);
