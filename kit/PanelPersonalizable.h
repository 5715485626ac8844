#pragma once
// The customisable touch panel: buttons the operator arranges on tabs (product, customer,
// family, cash-movement, discount, list and payment shortcuts, and restaurant tables), moved,
// added, edited and deleted in an edit mode and kept in a layout file whose name the owner sets
// (PanelPersonalizable_formato.h holds the file). The panel knows nothing of products or tables:
// a press becomes one of its events and the owner does the work.
//
// Kinds of general button (their Tag): 0 product, 1 customer, 2 family (opens the list view),
// 3 department, 4 income, 5 expense, 6 discount, 7 list, 8 cash, 9 card, 10 cheque, 11 transfer
// payment; 99 the list view's "<- Atrás". Kinds 6 to 11 act only for standard buttons.
//
// Implementation: PanelPersonalizable.cpp (buttons, loading, saving, the press dispatch),
// PanelPersonalizable_edicion.cpp (edit mode, placing, the tabs, the list view and its alphabet
// grid). Main thread only.

#include "kit/PanelPersonalizable_formato.h"
#include "data/fechahora.h"
#include "data/panelclasses.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QScrollArea;
class QTabBar;
class QGridLayout;
class TListaAcciones;
class TMesaButton;
class TColorSpeedButton;
class TGrillaAlfabeto;

// What the panel's buttons carry besides caption and kind: the hint (the id of the record the
// button stands for), readable on any control the panel hands over; it is also the control's
// tool tip, which the panel never shows.
QString HintBoton(const QObject* Boton);
void AsignarHintBoton(QObject* Boton, const QString& Hint);
QString CaptionBoton(const QObject* Boton);

// The common part of the two general button classes, painting itself in its state's colours.
class TBotonPanel : public QAbstractButton {
  Q_OBJECT
public:
  explicit TBotonPanel(QWidget* parent = nullptr);
  int Tab = 1;
  QString ShortCut;
  double Value = 0;
  TColorPanel Color = clSkyBlue;
  // The colours of the states (normal, hover, pressed) and their texts.
  TColorPanel ColorNormal = clSkyBlue, ColorHover = clSkyBlue, ColorActive = clRed;
  QPointer<QAction> Accion;
  virtual bool EsImagen() const = 0;
  // The colour painted now.
  TColorPanel ColorActual() const;

protected:
  void enterEvent(QEnterEvent* evento) override;
  void leaveEvent(QEvent* evento) override;
  bool m_encima = false;
};

// The standard button: a flat face in its state's colour, the caption in the contrast colour.
class TBCMDButtonPanel : public TBotonPanel {
  Q_OBJECT
public:
  explicit TBCMDButtonPanel(QWidget* parent = nullptr);
  bool EsImagen() const override { return false; }

protected:
  void paintEvent(QPaintEvent* evento) override;
};

// The image button: the "BOTON1" skin (a rounded, shaded face in the theme's accent colours)
// drawn by the kit.
class TBCImageButtonPanel : public TBotonPanel {
  Q_OBJECT
public:
  explicit TBCImageButtonPanel(QWidget* parent = nullptr);
  bool EsImagen() const override { return true; }

protected:
  void paintEvent(QPaintEvent* evento) override;
};

using TClickButtonEvent = std::function<void(QWidget* Sender)>;
using TClickButtonMesaEvent = std::function<void(TMesaButton* Sender)>;
using TClickBCMDButtonEvent = std::function<void(TBCMDButtonPanel* Sender)>;
using TEditTabsEvent = std::function<void(QTabBar* Sender)>;
using TNotifyEvent = std::function<void(QObject* Sender)>;

class TPanelPersonalizable : public QWidget {
  Q_OBJECT
public:
  explicit TPanelPersonalizable(QWidget* parent = nullptr);
  ~TPanelPersonalizable() override;

  // --- Published ---
  TColorPanel ColorNormal = clSkyBlue;
  TColorPanel ColorHover = 0xFFE0B0;
  TColorPanel ColorActive = clRed;
  TColorPanel MenuColor() const { return m_menuColor; }
  void SetMenuColor(TColorPanel Valor);
  TColorPanel AlphabetColor() const { return m_alphabetColor; }
  void SetAlphabetColor(TColorPanel Valor);
  bool UsarImageButton = false;

  TClickButtonEvent OnClickButtonProducto;  // kinds 0 and 3
  TClickButtonEvent OnClickButtonCliente;   // kind 1
  TClickButtonEvent OnClickButtonFamilia;   // kind 2, after the list view is readied
  TClickButtonEvent OnClickButtonMovCaja;   // kinds 4 and 5
  TClickBCMDButtonEvent OnClickButtonDescuentos;  // kind 6
  TNotifyEvent OnClickButtonLista;          // kind 7, or the bar's "Listas" (Sender null)
  TClickButtonMesaEvent OnClickButtonMesa;
  TClickButtonEvent OnClickDataButton;      // edit mode, after "Editar"
  TEditTabsEvent OnEditTabs;
  TNotifyEvent OnFilterKey;
  TClickBCMDButtonEvent OnClickButtonPestania;  // bound by owners, never raised
  TClickBCMDButtonEvent OnClickButtonPagoEfectivo, OnClickButtonPagoTarjeta, OnClickButtonPagoCheque,
      OnClickButtonPagoTransferencia;

  // --- Public ---
  QString NombreArchivo;
  double ButtonSize() const { return m_buttonSize; }
  // A different value reloads the layout.
  void SetButtonSize(double Valor);
  int CantidadMesas = 0;
  bool PermiteEditar = true;
  bool ModoReducido() const { return m_modoReducido; }
  void SetModoReducido(bool Valor);
  // The owner's action list: the buttons' shortcut actions go into it, edit mode suspends it.
  // None: the panel's own.
  TListaAcciones* ActionList = nullptr;
  // Entries of the list view (not owned).
  std::vector<TPanelItem*> ListaItems;
  QString FiltroActual;

  // True when the file held the panel entry and at least two buttons (before duplicates were
  // dropped). A missing file or an empty name changes nothing and gives false. A file that does
  // not read raises (Excepcion) and leaves the previous buttons as they were.
  bool CargarConfiguracion();
  // Writes the layout. A second save while one runs shows the "Todavía se está guardando ..."
  // message and writes nothing; a failed write raises and leaves the previous file.
  void GuardarConfiguracion();
  void SeleccionarPestania(int Indice);
  int PestaniaActual() const;
  QStringList Pestanias() const;
  void AsignarPestanias(const QStringList& Tabs);
  QTabBar* Tabs() const { return m_tabs; }
  void ActualizarColoresBotones();
  void ActualizarBotonMesa(int NumeroMesa, const QString& Caption, bool Ocupado, bool Seleccionado,
                           TFechaHora HoraApertura, int Comensales);
  int CantidadBotones() const;
  QList<QWidget*> Botones() const;
  void SalirDeEdicion();

  // --- Commands of the bar, as the operator presses them ---
  void EditarClick();          // "Editar..." / "Guardar"
  void AgregarBotonClick();    // "Agregar Botón"
  void AgregarMesaClick();     // "Agregar Mesa"
  void EditarBotonClick();     // "Editar"
  void EliminarClick();        // "Eliminar"
  void InicioClick();          // "⌂": the list view toggled
  void EditarPestaniasClick(); // "Editar Pestañas"
  void ListasClick();          // "Listas"
  bool Editando() const { return m_editando; }
  bool Moviendo() const { return m_moviendo; }
  bool EditarPendiente() const { return m_editarPendiente; }
  bool EliminarPendiente() const { return m_eliminarPendiente; }
  bool GuardandoConfiguracion() const { return m_guardando; }
  QWidget* Seleccionado() const { return m_seleccionado; }
  TColorSpeedButton* Comando(const QString& Caption) const;

  // The press of a button or of its action, as the pointer or the shortcut gives it.
  void Presionar(QObject* Sender);
  // Places the selected button at the grid cell under a point of the button area.
  void UbicarEn(const QPoint& Punto);
  // The list view: open, the buttons it shows (after "<- Atrás"), the alphabet grid.
  bool ListaVisible() const;
  QList<TBCMDButtonPanel*> BotonesLista() const;
  TGrillaAlfabeto* Alfabeto() const { return m_alfabeto; }
  void TeclaAlfabeto(const QString& Tecla);
  QWidget* AreaBotones() const { return m_contenedor; }

  // Adds a general or a table button (the loading's and the commands' one routine each).
  QWidget* AgregarBoton(QWidget* Contenedor, const QString& Caption, int Tipo, const QString& Hint, int Left,
                        int Top, int Width, int Height, TColorPanel Color, int Tab, const QString& ShortCut,
                        double Value, bool ConAccion);
  TMesaButton* AgregarMesa(QWidget* Contenedor, const QString& Caption, int NumeroMesa, const QString& Hint,
                           int Left, int Top, int Width, int Height, bool Grande, bool Redondo, int Tab);

protected:
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
  void resizeEvent(QResizeEvent* evento) override;

private:
  void ConstruirMenu();
  void ActualizarMenu();
  void LiberarBotones();
  void MostrarBotonesDePestania();
  void ColorearBoton(TBotonPanel* Boton);
  void Despachar(QWidget* Boton);
  void Presionado(QWidget* Boton);
  void UbicarNuevo(QWidget* Boton);
  void Levantar(QWidget* Boton);
  void ConstruirLista();
  void AlternarLista();
  void AjustarContenedor();
  TListaAcciones& Lista();
  TEntradaPanel EntradaDe(QWidget* Boton) const;

  QWidget* m_menu = nullptr;
  QTabBar* m_tabs = nullptr;
  QScrollArea* m_scroll = nullptr;
  QWidget* m_contenedor = nullptr;
  QScrollArea* m_lista = nullptr;
  TGrillaAlfabeto* m_alfabeto = nullptr;
  QList<TColorSpeedButton*> m_comandos;
  QList<QPointer<QWidget>> m_botones;
  std::unique_ptr<TListaAcciones> m_listaPropia;
  QPointer<QWidget> m_seleccionado;
  QPointer<QWidget> m_transitorio;
  TColorPanel m_menuColor = 0x4A4A4A;
  TColorPanel m_alphabetColor = 0xE0E0E0;
  double m_buttonSize = 1.0;
  bool m_modoReducido = false;
  bool m_editando = false;
  bool m_moviendo = false;
  bool m_editarPendiente = false;
  bool m_eliminarPendiente = false;
  bool m_guardando = false;
};

// The alphabet grid of the list view: 38 keys ("A" to "N", "Ñ", "O" to "Z", "0" to "9", "[x]")
// in cells of 25 x 25 pixels, as many per row as fit.
class TGrillaAlfabeto : public QWidget {
  Q_OBJECT
public:
  explicit TGrillaAlfabeto(TPanelPersonalizable* Panel);
  static QStringList Teclas();
  int Columnas() const;
  int Filas() const;
  // The key of the cell under a point; empty for none.
  QString TeclaEn(const QPoint& Punto) const;
  void Acomodar();

protected:
  void paintEvent(QPaintEvent* evento) override;
  void mousePressEvent(QMouseEvent* evento) override;
  void mouseMoveEvent(QMouseEvent* evento) override;
  void leaveEvent(QEvent* evento) override;

private:
  TPanelPersonalizable* m_panel;
  QString m_encima;
};
