#pragma once
// "Editar Botón Panel Personalizable": sets what one customisable-panel button does (one of
// twelve kinds), the record it stands for, its text (17 characters), colour, shortcut and value.
// The button changes only when the window closes with OK (F10); its action mirrors the hint,
// caption, kind and shortcut. The opener saves the panel's layout afterwards.

#include "kit/uformbase.h"
#include "settings/ueditarpanel_logica.h"

#include <QColor>
#include <QPointer>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class TBotonPanel;
class TListaAcciones;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;

class TfrmEditarBotonPanelPersonalizable : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmEditarBotonPanelPersonalizable(QWidget* parent = nullptr);

  QPointer<TBotonPanel> Boton;         // the button edited (not owned)
  TListaAcciones* ListaAcciones = nullptr;  // the panel's shortcut actions
  int PestaniaActual = 0;
  TEstadoEditarBoton Estado;

  TMostrovaLiteFormHeader* Header = nullptr;
  QComboBox* cbListaAcciones = nullptr;
  QLineEdit* edTexto = nullptr;
  QComboBox* cbAccesoRapido = nullptr;
  QDoubleSpinBox* sedValor = nullptr;
  QPushButton* ColorButton1 = nullptr;
  QColor ColorElegido;
  QLineEdit* edBuscar = nullptr;
  QTableWidget* grdLista = nullptr;
  QListWidget* lbListas = nullptr;
  QListWidget* lbPestanias = nullptr;  // hidden: the panel's tab names
  TMostrovaLiteFormFooter* Footer = nullptr;

  void CargarAccesosRapidos();
  void MostrarSegunAccion();
  int TipoActual() const;
  // Moves the current kind's list to a row and proposes its text (the data-change handlers).
  void UbicarFila(int Fila);

public slots:
  void FormShow();
  void cbListaAccionesSelect();
  void edBuscarChange(const QString& Texto);
  void sedValorChange(double Valor);
  void lbListasSelectionChange();
  void actOKExecute();
  void actCancelExecute();

protected:
  void showEvent(QShowEvent* evento) override;
  void done(int Resultado) override;

private:
  void LlenarGrilla();
  void FormClose(int Resultado);
  bool m_mostrado = false;
  bool m_llenando = false;
};

class TPanelPersonalizable;
// Edits one button of a panel in this window, modal over Padre, then repaints the panel's button
// colours.
void EditarBotonPanel(TPanelPersonalizable& Panel, TBotonPanel* Boton, QWidget* Padre);
