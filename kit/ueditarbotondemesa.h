#pragma once
// "Editar Botón de Mesa": changes one table button of a customisable panel: the table it stands
// for, or the counter ("Mostrador"), and whether it is drawn round and large. The window writes
// into the button only when it closes with OK (F10 or the footer's OK); Esc or the close box
// leave the button as it was. OK with no table chosen (the button's number was not in the list)
// also leaves it unchanged. The opener shows it modally and frees it afterwards; the panel
// saves the change when it leaves edit mode.

#include "kit/uformbase.h"

#include <QPointer>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class TMesaButton;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;

// The table picker's repaint of all its tables, installed by the table picker; it answers false
// while there is no picker (the edited button then repaints itself). Empty: false.
using TRepintarMesas = std::function<bool()>;
void InstalarRepintarMesas(TRepintarMesas Repintar);

// The table numbers the list offers: RangoDeMesasDesde to RangoDeMesasHasta when RangoDeMesas is
// on, else 1 to the company's number of tables; then "Mostrador".
QStringList ListaMesasEditor();

class TfrmEditarBotonDeMesa : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmEditarBotonDeMesa(QWidget* parent = nullptr);

  TMostrovaLiteFormHeader* CaptionTitulo = nullptr;
  QLabel* lblMesa = nullptr;
  QComboBox* cbListaMesas = nullptr;
  QCheckBox* chkRedonda = nullptr;
  QCheckBox* chkGrande = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction* actOK = nullptr;
  QAction* actCancelar = nullptr;
  QPointer<TMesaButton> BotonMesa;

public slots:
  void FormShow();
  void actOKExecute();
  void actCancelarExecute();

protected:
  void showEvent(QShowEvent* evento) override;
  void done(int Resultado) override;

private:
  void FormClose(int Resultado);
  bool m_mostrado = false;
};
