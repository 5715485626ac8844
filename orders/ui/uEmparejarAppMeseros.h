#pragma once
// "Emparejar App Tavolix": pairs the waiters' phones with the waiters of the main window's
// in-memory Vendedores. While the window is shown it listens for the phones' datagrams on a UDP
// port (8080, every address, broadcasts too) and answers them; what each datagram does is
// orders/uemparejamientoapp.h. The port is open only from FormShow to FormClose.
//
// The state of the listener shows in ShapeEstado and lblEstadoServer: waiting (green,
// "Esperando dispositivos..."), attention (orange, the text a request left) and failed (red, the
// reason the port could not be opened).

#include "kit/uformbase.h"
#include "orders/uemparejamientoapp.h"

#include <QColor>
#include <QMetaType>
#include <QWidget>
#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QNetworkDatagram;
class QUdpSocket;
class TMemTable;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;
class TBCButton;

Q_DECLARE_METATYPE(TVendedor)

// A filled circle of one colour.
class TShapeCirculo : public QWidget {
  Q_OBJECT
public:
  explicit TShapeCirculo(QWidget* Padre = nullptr);
  void AsignarColor(const QColor& Color);
  QColor Color() const { return m_color; }
  QSize sizeHint() const override { return {24, 24}; }

protected:
  void paintEvent(QPaintEvent* evento) override;

private:
  QColor m_color;
};

enum class TEstadoEscucha { Esperando, Atencion, Fallo };

class TfrmEmparejarAppMeseros : public TfrmBase {
  Q_OBJECT
  // The UDP port the phones send to; set before the window is shown.
  Q_PROPERTY(int Puerto MEMBER Puerto)
public:
  // Vendedores: the main window's in-memory table, which outlives the window.
  TfrmEmparejarAppMeseros(QWidget* Padre, TMemTable& Vendedores);
  ~TfrmEmparejarAppMeseros() override;

  int Puerto = 8080;

  TMostrovaLiteFormHeader* Header = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QLabel* lblSinEmparejar = nullptr;
  QLabel* lblEmparejados = nullptr;
  // Each item carries its TVendedor under Qt::UserRole.
  QListWidget* lbSinEmparejar = nullptr;
  QListWidget* lbEmparejados = nullptr;
  TBCButton* Button1 = nullptr;
  TShapeCirculo* ShapeEstado = nullptr;
  QLabel* lblEstadoServer = nullptr;
  QAction* actGrabar = nullptr;
  QAction* actCancelar = nullptr;
  QUdpSocket* UDPServer = nullptr;

  TEstadoEscucha EstadoEscucha() const { return m_estado; }
  // The colours of the three states.
  static QColor ColorEsperando();
  static QColor ColorAtencion();
  static QColor ColorFallo();

  // Opens the port and fills the lists.
  void FormShow();
  // Closes the port.
  void FormClose();
  void UDPServerUDPRead(const QNetworkDatagram& Datagrama);
  // Removes the pairing of the waiter selected in lbEmparejados.
  void Button1Click();
  void actGrabarExecute();
  void actCancelarExecute();

protected:
  void showEvent(QShowEvent* evento) override;
  void hideEvent(QHideEvent* evento) override;

private:
  void FormCreate();
  // Opens the port when it is closed, and shows waiting, or the failure.
  void IniciarEscucha();
  void LlenarListas();
  void MostrarEstado(TEstadoEscucha Estado, const QString& Texto);
  void LeerDatagramas();
  static QString IdSeleccionado(const QListWidget* Lista);

  TEmparejamientoApp m_emparejamiento;
  TEstadoEscucha m_estado = TEstadoEscucha::Esperando;
};

// The main window's in-memory Vendedores, found from the window the factory is given as parent;
// nullptr when that parent has none.
using TVendedoresDeVentana = std::function<TMemTable*(QWidget* Padre)>;

// Installs the factory "TfrmEmparejarAppMeseros": the window over the Vendedores that
// VendedoresDe finds for its parent. A parent without them gets no window (logged), and with an
// empty function the factory is removed.
void InstalarEmparejarAppMeseros(TVendedoresDeVentana VendedoresDe);
