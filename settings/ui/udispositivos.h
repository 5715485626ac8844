#pragma once
// "Dispositivos": the waiters' phones and tablets that registered with the HTTP server, in three
// lists (pending, associated, rejected). Selecting a pending device asks at once whether to
// associate it: Yes authorises it, No rejects it, a box closed without an answer changes nothing.
// Eliminar removes the selected device. Every change is stored at once; Guardar and Cancelar
// only close the window.
//
// What the window decides and writes is settings/udispositivos.h; the window keeps its lines and
// the entry each line carries.

#include "kit/uformbase.h"
#include "platform/memtable.h"
#include "settings/udispositivos.h"

#include <memory>
#include <vector>

class QAction;
class QGroupBox;
class QListWidget;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;

class TfrmDispositivos : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmDispositivos(QWidget* parent = nullptr);
  ~TfrmDispositivos() override;

  // Rebuilds both in-memory copies and the three lists from what is stored. A table that cannot
  // be read is shown as an error and leaves the lists empty.
  void CargarDispositivos();
  // The entry a line of one of the lists carries; nullptr for no line.
  const TWhitelist* Entrada(QListWidget* Lista, int Fila) const;
  // The list in which the operator last selected; nullptr before the first selection and after
  // a removal.
  QListWidget* ListaActual() const { return m_actual; }

  TMostrovaLiteFormHeader* Header = nullptr;
  QGroupBox* gbPendientes = nullptr;
  QGroupBox* gbAsociados = nullptr;
  QGroupBox* gbRechazados = nullptr;
  QListWidget* lbPendientes = nullptr;
  QListWidget* lbAsociados = nullptr;
  QListWidget* lbRechazados = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction* actGuardar = nullptr;
  QAction* actCancelar = nullptr;
  QAction* actEliminar = nullptr;

  // The in-memory copies of the two tables, rebuilt on every refresh.
  TMemTable mtWhitelist;
  TMemTable mtPendientes;

public slots:
  void FormCreate();
  // The operator's selections only: the window's own changes of selection do not reach them.
  void lbPendientesSelectionChange();
  void lbAsociadosSelectionChange();
  void lbRechazadosSelectionChange();
  void actGuardarExecute();
  void actCancelarExecute();
  void actEliminarExecute();
  void reject() override;

protected:
  void showEvent(QShowEvent* evento) override;

private:
  // A selection change of a list: ignored while the window itself changes the lists, otherwise
  // its handler runs once the list has finished the change (the handler rebuilds the lists).
  void SeleccionCambiada(void (TfrmDispositivos::*Manejador)());
  void HacerActual(QListWidget* Lista);
  void AgregarLinea(QListWidget* Lista, TWhitelist Entrada);
  std::vector<std::unique_ptr<TWhitelist>> m_entradas;
  QListWidget* m_actual = nullptr;
  bool m_cambiandoListas = false;
};
