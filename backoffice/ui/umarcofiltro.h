#pragma once
// The filter every back-office tab opens with: a panel in a sideways-scrolling area whose first row
// holds the two dates, "Mostrar" and "…", whose second row (the tab's own filters) shows only while
// the panel is open, and the search on a line of its own beneath. The counter screen's right-hand
// panel is about 340 pixels wide: the row must not widen the window, and the search needs a line to
// be usable.

#include <QObject>
#include <QString>

class QAbstractButton;
class QDateEdit;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The object names of the frame's widgets, which tests and the screen's adaptation find them by.
struct TNombresMarcoFiltro {
  const char* Desplazable;  // the scroll area
  const char* Panel;        // the group box
  const char* Desde;
  const char* Hasta;
  const char* Guion;
  const char* Mostrar;
  const char* Mas;       // "…"
  const char* FilaMas;   // the second row
  const char* Etiqueta;  // the search's label
  const char* Buscar;    // the search field
  QString TituloBuscar;  // the label's first caption
  // "Mostrar" carries a drop-down menu of the tab's commands beside its click (a tool button).
  bool MostrarConMenu = false;
};

class TMarcoFiltro : public QObject {
  Q_OBJECT
public:
  // Builds the frame at the end of Raiz, the tab's layout. The dates show today, hinted "Desde"
  // and "Hasta".
  TMarcoFiltro(QWidget* Pestana, QVBoxLayout* Raiz, const TNombresMarcoFiltro& Nombres);

  QScrollArea* Desplazable = nullptr;
  QGroupBox* Panel = nullptr;
  QDateEdit* Desde = nullptr;
  QDateEdit* Hasta = nullptr;
  QAbstractButton* Mostrar = nullptr;  // a QPushButton, or a QToolButton when MostrarConMenu
  QPushButton* Mas = nullptr;
  QWidget* FilaMas = nullptr;
  QHBoxLayout* CapaFilaMas = nullptr;  // the tab adds its filters here
  QLabel* EtiquetaBuscar = nullptr;
  QLineEdit* Buscar = nullptr;

protected:
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  // The area's height: the panel's, and the sideways bar's below it while the row does not fit.
  void AjustarAlto();
};
