#pragma once
// What the product list asks of the label scales: the configured scales for its check list, the
// price upload of the ticked products, and the two scale windows it opens. The scale subsystem
// installs them; while nothing is installed the list has no scale lines and the commands that
// need a hook stay disabled.

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TMemTable;

// One line of the scale check list.
struct TBalanzaListada {
  QString Nombre;
  QString Conexion;
};

// What the scale subsystem keeps on the product list's scale page between two uploads (the open
// connection to a scale's database). The page owns it and frees it with the window.
class TEstadoEnvioBalanza {
public:
  virtual ~TEstadoEnvioBalanza() = default;
};

// The product list as the price upload sees it: the scale check list, the product rows with their
// ticks, and the page's controls that an upload drives. The list window implements it; tests put
// a plain object in its place.
class IVentanaEnvioBalanza {
public:
  virtual ~IVentanaEnvioBalanza() = default;

  // The scale check list (CheckListBox1): its number of lines and whether line i is ticked.
  virtual int LineasBalanza() const = 0;
  virtual bool LineaBalanzaMarcada(int Linea) const = 0;
  // The product rows (sqlqyProductos) with their selection column Seleccionado.
  virtual TMemTable& FilasProductos() = 0;
  // Ticks every row (MenuItem1Click).
  virtual void SeleccionarTodos() = 0;
  // The "Seleccionado = 1" filter: on narrows the rows to the ticked ones; off gives back the
  // list's own filter.
  virtual void FiltroSeleccionados(bool Activo) = 0;
  // The rows' display updates, suspended while an upload walks the rows and resumed after it.
  virtual void SuspenderVista() = 0;
  virtual void ReanudarVista() = 0;
  // The model number of the scale being sent (FModeloBalanza).
  virtual int& ModeloBalanza() = 0;
  // The progress bar pgActualizarBalanza: restarted at 0 with the given maximum, stepped by one.
  virtual void IniciarProgreso(int Maximo) = 0;
  virtual void AvanzarProgreso() = 0;
  // btnActualizar and the action actActualizarBalanza.
  virtual void HabilitarBotonActualizar(bool Habilitado) = 0;
  virtual void HabilitarAccionActualizar(bool Habilitado) = 0;
  // The hourglass cursor on and off.
  virtual void CursorEspera(bool Activo) = 0;
  // chkEnviarConfiguracion.
  virtual bool EnviarConfiguracion() const = 0;
  // Lets the application process its pending messages.
  virtual void ProcesarMensajes() = 0;
  // The page's state object, empty until an upload needs one.
  virtual std::unique_ptr<TEstadoEnvioBalanza>& EstadoEnvio() = 0;
};

struct TGanchosBalanzasListado {
  // The configured scales, in list order.
  std::function<std::vector<TBalanzaListada>()> CargarBalanzas;
  // Sends the ticked rows of the list to the scales of the ticked lines of its check list.
  std::function<void(IVentanaEnvioBalanza& Ventana)> ActualizarBalanza;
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
