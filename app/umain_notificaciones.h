#pragma once
// The notices panel of the quick-access tab: cards of the notices the synchronisation wrote to
// notif.json and of the rows of Notificaciones, newest and most urgent first, each telling the
// time since it was issued; a card goes at the first load after its validity ends. The bell
// button toggles the panel and turns red when a load brings a new notice.
//
// The reading and the sort are plain functions (tests call them without a window); the cards
// and the bell are TNotificacionesPrincipal, built into the main window's quick-access tab.
// Main thread only.

#include "data/fechahora.h"

#include <QFrame>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;
class QWidget;
class TRoundedColorSpeedButton;

struct TNotificacion {
  QString Id;
  TFechaHora Fecha;     // issued
  TFechaHora Vigencia;  // valid until
  QString Titulo;
  QString Cuerpo;
  int Prioridad = 1;
};

// Higher priority first; among equal priorities the later issued first (neighbours swapped until
// ordered, so equal records keep their order).
void OrdenarNotificaciones(std::vector<TNotificacion>& Registros);

// The notices of the account in the file (priority 1). A notice without "Vigencia" counts as
// expired; expired ids are added to Vencidas. A missing file gives none; a file that does not
// read raises.
std::vector<TNotificacion> LeerNotificacionesArchivo(const QString& Archivo, const QString& Cuenta, TFechaHora Ahora,
                                                     QStringList& Vencidas);
// The rows of Notificaciones after its expired rows were deleted (priority from iPrioridad from
// model version 6 on, else 1). A missing table gives none; a database failure raises.
std::vector<TNotificacion> LeerNotificacionesTabla(TFechaHora Ahora);

// The name a notice's card carries: "Notif" and the id without "-".
QString NombreTarjetaNotificacion(const QString& Id);

// One notice card: a bordered panel with the title (and the time since it was issued, every
// second) and the body.
class TPanelNotificacion : public QObject {
  Q_OBJECT
public:
  TPanelNotificacion(QObject* Owner, TFechaHora Vigencia, TFechaHora Fecha, int Prioridad, const QString& Cuerpo,
                     const QString& Titulo, QWidget* Contenedor);
  ~TPanelNotificacion() override;
  QString Titulo, Cuerpo;
  int Prioridad = 1;
  TFechaHora Fecha, Vigencia;
  QPointer<QFrame> Panel;
  QLabel* lblTitulo = nullptr;
  QPlainTextEdit* mmCuerpo = nullptr;
  QTimer Reloj;
  void ActualizarTitulo();
};

class TNotificacionesPrincipal : public QObject {
  Q_OBJECT
public:
  // Builds the panel, its scroll box and label, and the bell; the caller lays them out.
  explicit TNotificacionesPrincipal(QWidget* Padre);

  QWidget* pnlNotificaciones = nullptr;
  QScrollArea* sbNotificaciones = nullptr;
  QLabel* lblSinNotificaciones = nullptr;
  TRoundedColorSpeedButton* sbMostrarNotificaciones = nullptr;
  QPointer<QWidget> pnlPromociones;     // the sale screen's promotions panel, same place
  QPointer<QWidget> pnlBotonesRapidos;  // the quick-access buttons, shown when neither panel is

  // Called at the start of every load with its time, for the clock (NotificacionesEnPantalla).
  std::function<void(TFechaHora)> RegistrarCarga;

  void CargarNotificaciones();
  void actMainMostrarNotificacionesExecute();
  // The cards on the panel, top to bottom.
  QList<TPanelNotificacion*> Tarjetas() const;
  TPanelNotificacion* Tarjeta(const QString& Nombre) const;
  QColor ColorCampana() const;

private:
  void ColorearCampana(const QColor& Color);
  QVBoxLayout* m_lista = nullptr;
  QWidget* m_contenido = nullptr;
};
