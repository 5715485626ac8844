#pragma once
// TfrmSincroBalanzas ("Sincronización Balanzas"): the scales of balanzas.json as a check list, and
// for every ticked one a background job (TSincroBalanzasThread) with a panel of its own showing
// its progress, its log and a Cancelar button. Several jobs run side by side, one per scale. The
// window never lets a job outlive it: closing asks the running jobs to stop and waits for them,
// serving their calls meanwhile.

#include "kit/uformbase.h"
#include "platform/memtable.h"
#include "scales/utransportebalanza.h"

#include <QMap>
#include <QPointer>

class QAction;
class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QScrollArea;
class QVBoxLayout;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;
class TSincroBalanzasThread;
class TThemeButton;

class TfrmSincroBalanzas : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmSincroBalanzas(QWidget* parent = nullptr);
  ~TfrmSincroBalanzas() override;

  TMostrovaLiteFormHeader* Header = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QWidget* Panel1 = nullptr;
  QListWidget* CheckListBox1 = nullptr;
  TThemeButton* btnBalanzasRed = nullptr;
  TThemeButton* btnActualizar = nullptr;
  QCheckBox* chkEnviarConfiguracion = nullptr;
  QScrollArea* sbTrabajos = nullptr;
  QAction* actCancelar = nullptr;

  TMemTable TablaProductos;  // the product list's rows, copied when the window opens
  TTiemposBalanza Tiempos;   // handed to every job; tests shorten it

  // The jobs by id (the scale's position); a finished job is freed and reads as null.
  QMap<QString, QPointer<TSincroBalanzasThread>> Trabajos;

  void RefrescarBalanzas();
  void IniciarTrabajo(const QString& J, const QString& nombre, int modelo, const QString& tipo, const QString& letra,
                      const QString& conexion);
  // The job panel of J inside sbTrabajos, or null.
  QWidget* PanelTrabajo(const QString& J) const;
  // Whether some job is still running.
  bool HayTrabajosCorriendo() const;
  // Asks every running job to stop and waits, serving their calls, until all have ended.
  void TerminarTrabajos();

public slots:
  void btnActualizarClick();
  void btnBalanzasRedClick();
  void CheckListBox1ClickCheck();
  void CancelarTrabajo(QObject* Boton);
  void actCancelarExecute();
  void done(int Resultado) override;
  void reject() override;

private:
  QWidget* m_contenedorTrabajos = nullptr;
  QVBoxLayout* m_pilaTrabajos = nullptr;
  bool m_refrescando = false;
};

// Shows the sync window over a copy of the product list's rows (the product list's "Multiples
// Balanzas").
void AbrirSincroBalanzas(TMemTable& Productos, QWidget* Padre);
