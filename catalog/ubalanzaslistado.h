#pragma once
// What the product list asks of the label scales: the configured scales for its check list, the
// price upload of the ticked products, and the two scale windows it opens. The scale subsystem
// installs them; while nothing is installed the list has no scale lines and the commands that
// need a hook stay disabled.

#include <QString>
#include <functional>
#include <vector>

class QWidget;
class TMemTable;

// One line of the scale check list.
struct TBalanzaListada {
  QString Nombre;
  QString Conexion;
};

struct TGanchosBalanzasListado {
  // The configured scales, in list order.
  std::function<std::vector<TBalanzaListada>()> CargarBalanzas;
  // Sends the ticked rows of Productos (the list's rows) to the scales of the ticked lines (0-based,
  // in list order); ModeloBalanza is left at the model of the scale being sent; SeleccionarTodo
  // ticks every row when the operator asks for it.
  std::function<void(TMemTable& Productos, const std::vector<int>& Lineas, int& ModeloBalanza,
                     const std::function<void()>& SeleccionarTodo, QWidget* Padre)>
      ActualizarBalanza;
  // The scale list window.
  std::function<void(QWidget* Padre)> AbrirListaBalanzas;
  // The scale synchronisation window over a copy of the list's rows.
  std::function<void(TMemTable& Productos, QWidget* Padre)> AbrirSincroBalanzas;
};

void InstalarGanchosBalanzasListado(TGanchosBalanzasListado Ganchos);
const TGanchosBalanzasListado& GanchosBalanzasListado();

// The scale lines of the check list ("nombre (conexion)"); none while nothing is installed.
std::vector<QString> LineasBalanzas();

// The serial settings the scale tab's help shows for a scale model, one line each ending with a
// line break; CodigoSuma is the scale-barcode sum code.
QString TextoAyudaBalanza(int Modelo, const QString& CodigoSuma);
