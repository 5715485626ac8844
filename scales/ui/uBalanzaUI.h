#pragma once
// The weighing counter: a product chosen from a customisable panel or by a search, its weight
// typed on a keypad or read from a serial scale every 750 ms, the amount, and a weight label
// (scales/uetiquetapeso.h) printed on request or automatically at every new weight.

#include "kit/uformbase.h"
#include "platform/memtable.h"

#include <QString>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabBar;
class QTimer;
class QToolButton;
class TChangeLabel;
class TListaAcciones;
class TPanelPersonalizable;
struct TEtiquetaPeso;

// One weight from the serial scale in kilograms, -1 without a valid reading; the callback shows
// the reading notice while it reads.
using TLecturaPesoBalanza = std::function<double(const std::function<void(const QString&)>& Aviso)>;
// The reading the counter's timer uses (none: every reading is -1).
void InstalarLecturaPesoBalanzaUI(TLecturaPesoBalanza Lectura);

class TfrmBalanzaUI : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmBalanzaUI(QWidget* parent = nullptr);
  ~TfrmBalanzaUI() override;

  // --- Components ---
  QLabel* lblProducto = nullptr;
  TChangeLabel* lblPeso = nullptr;
  TChangeLabel* lblPrecio = nullptr;
  QLabel* lblTotal = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* edtProducto = nullptr;
  QTableWidget* ProductosGrid = nullptr;
  TPanelPersonalizable* PanelPersonalizable1 = nullptr;
  QWidget* Panel1 = nullptr;
  QToolButton* num[10] = {};
  QToolButton* numM = nullptr;
  QToolButton* numX = nullptr;
  QToolButton* btn1 = nullptr;
  QToolButton* chkImprimirAuto = nullptr;
  QToolButton* chkLeerAutoPrecio = nullptr;
  QToolButton* btn2 = nullptr;
  QComboBox* cbImpresoras = nullptr;
  QComboBox* cbFormato = nullptr;
  QPushButton* btnImprimirBarCode = nullptr;
  QLabel* lblInfo = nullptr;
  QPushButton* btnAceptar = nullptr;
  QTimer* Timer1 = nullptr;
  TMemTable* Productos = nullptr;  // the main window's own product table
  TMemTable sqlqyProductos;        // the chosen product's row

  // --- Fields ---
  QString IdProducto;
  double PrecioProducto = 0;
  double PesoLeido = 0;
  QString UltimaEtiqueta;
  int ReemplazarPeso = 1;

  // The panel's layout file: data folder + realm + "_balanza.json".
  static QString ArchivoPanel();

  // --- Handlers ---
  void FormShow();
  void ButtonClick(QToolButton* Tecla);
  void btn1MouseDown();
  void numMMouseDown();
  void numXMouseDown();
  void chkLeerAutoPrecioClick();
  void Timer1Timer();
  void lblPesoTextChanged();
  void edtProductoChange();
  void ProductosGridDblClick();
  void PanelPersonalizable1ClickButtonProducto(QWidget* Sender);
  void PanelPersonalizable1ClickButtonFamilia(QWidget* Sender);
  void PanelPersonalizable1ClickDataButton(QWidget* Sender);
  void PanelPersonalizable1EditTabs(QTabBar* Sender);
  void btnImprimirBarCodeClick();
  void btnAceptarClick();

protected:
  void keyPressEvent(QKeyEvent* Evento) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
  void showEvent(QShowEvent* Evento) override;
  void done(int Resultado) override;

private:
  void RecalcularTotal();
  void EnfocarImprimir();
  void CargarProducto(const QString& Id);
  TEtiquetaPeso Etiqueta() const;
  bool ImprimirEtiqueta(const QString& Impresora);
  void RestaurarFiltroPrincipal();

  TListaAcciones* m_acciones = nullptr;
  QString m_filtroPrincipal;
  bool m_filtradoPrincipal = false;
  bool m_sinMayusculasPrincipal = false;
  bool m_filtroRestaurado = false;
  bool m_cambiandoBusqueda = false;
};

// Installs the window factory "TfrmBalanzaUI" (the sales menu's "Balanza").
void InstalarBalanzaUI();
