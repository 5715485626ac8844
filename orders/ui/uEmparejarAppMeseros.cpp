/*
 * Builds the pairing window in code and drives it from the UDP socket and the operator's clicks.
 * Showing the window binds the socket and fills both lists, and hiding it closes the socket. Each
 * datagram goes to m_emparejamiento with the id selected in the unpaired list, and the result
 * decides the reply, the new list contents and the state line. The lists are rebuilt whole after a
 * request or a removal, so beyond the selection the widgets keep nothing that m_emparejamiento
 * does not supply. The function at the end registers the factory that finds the table for a parent
 * window and creates this one over it.
 */
#include "orders/ui/uEmparejarAppMeseros.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "kit/MaterialColores.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/uventanas.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QNetworkDatagram>
#include <QPainter>
#include <QShowEvent>
#include <QUdpSocket>
#include <QVBoxLayout>

// --- The state circle ---------------------------------------------------------------------------

TShapeCirculo::TShapeCirculo(QWidget* Padre) : QWidget(Padre) { setFixedSize(24, 24); }

// update() queues a repaint, so several colour changes within one event are drawn once, with the
// last colour.
void TShapeCirculo::AsignarColor(const QColor& Color) {
  m_color = Color;
  update();
}

// The one-pixel inset keeps the antialiased outline inside the widget: the fixed 24 x 24 square
// leaves a 22 x 22 ellipse.
void TShapeCirculo::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(m_color.darker(130), 1));
  p.setBrush(m_color);
  p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
}

// --- The window ---------------------------------------------------------------------------------

namespace {

// A name missing from the palette gives an invalid QColor instead of a null dereference.
QColor TonoMaterial(const char* Nombre) {
  const TColorMaterial* c = BuscarColorMaterial(QString::fromLatin1(Nombre));
  return c ? c->Tono(TTonoMaterial::t500) : QColor();
}

QLabel* Titulo(const QString& Nombre, const QString& Texto, QWidget* Padre) {
  auto* l = new QLabel(Texto, Padre);
  l->setObjectName(Nombre);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

}  // namespace

QColor TfrmEmparejarAppMeseros::ColorEsperando() { return TonoMaterial("Green"); }
QColor TfrmEmparejarAppMeseros::ColorAtencion() { return QColor(255, 165, 0); }
QColor TfrmEmparejarAppMeseros::ColorFallo() { return TonoMaterial("Red"); }

TfrmEmparejarAppMeseros::TfrmEmparejarAppMeseros(QWidget* Padre, TMemTable& Vendedores)
    : TfrmBase(Padre), m_emparejamiento(Vendedores) {
  FormCreate();
}

TfrmEmparejarAppMeseros::~TfrmEmparejarAppMeseros() = default;

// Called once, from the constructor. The socket is created here but not bound, so Puerto can still
// be changed until the window is shown. The widgets are children of the window or of its children,
// and Qt deletes them with it.
void TfrmEmparejarAppMeseros::FormCreate() {
  setObjectName(QStringLiteral("frmEmparejarAppMeseros"));
  setWindowTitle(QStringLiteral("Emparejar App Tavolix"));
  setMinimumSize(620, 460);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  Header = new TMostrovaLiteFormHeader(this);
  Header->setObjectName(QStringLiteral("Header"));
  Header->AsignarTexto(QStringLiteral("Emparejar App Tavolix"));
  raiz->addWidget(Header);

  auto* cuerpo = new QVBoxLayout;
  cuerpo->setContentsMargins(20, 14, 20, 10);
  cuerpo->setSpacing(10);
  auto* listas = new QHBoxLayout;
  listas->setSpacing(16);
  auto* izquierda = new QVBoxLayout;
  lblSinEmparejar = Titulo(QStringLiteral("lblSinEmparejar"), QStringLiteral("Sin Emparejar"), this);
  lbSinEmparejar = new QListWidget(this);
  lbSinEmparejar->setObjectName(QStringLiteral("lbSinEmparejar"));
  izquierda->addWidget(lblSinEmparejar);
  izquierda->addWidget(lbSinEmparejar, 1);
  auto* derecha = new QVBoxLayout;
  lblEmparejados = Titulo(QStringLiteral("lblEmparejados"), QStringLiteral("Emparejados"), this);
  lbEmparejados = new QListWidget(this);
  lbEmparejados->setObjectName(QStringLiteral("lbEmparejados"));
  Button1 = new TBCButton(this);
  AplicarTemaBCButton(Button1);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setText(QStringLiteral("Eliminar emparejamiento"));
  Button1->setMinimumHeight(36);
  connect(Button1, &QAbstractButton::clicked, this, &TfrmEmparejarAppMeseros::Button1Click);
  derecha->addWidget(lblEmparejados);
  derecha->addWidget(lbEmparejados, 1);
  derecha->addWidget(Button1);
  listas->addLayout(izquierda, 1);
  listas->addLayout(derecha, 1);
  cuerpo->addLayout(listas, 1);

  auto* estado = new QHBoxLayout;
  estado->setSpacing(10);
  ShapeEstado = new TShapeCirculo(this);
  ShapeEstado->setObjectName(QStringLiteral("ShapeEstado"));
  lblEstadoServer = new QLabel(this);
  lblEstadoServer->setObjectName(QStringLiteral("lblEstadoServer"));
  lblEstadoServer->setWordWrap(true);
  estado->addWidget(ShapeEstado, 0, Qt::AlignTop);
  estado->addWidget(lblEstadoServer, 1);
  cuerpo->addLayout(estado);
  raiz->addLayout(cuerpo, 1);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actGrabar, &QAction::triggered, this, &TfrmEmparejarAppMeseros::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmEmparejarAppMeseros::actCancelarExecute);
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  EnlazarFooter(Footer, actGrabar, actCancelar);
  Footer->Guardar->setText(actGrabar->text());
  Footer->Cancelar->setText(actCancelar->text());
  // Removing a pairing has its own button beside the paired list, so the footer's delete button is
  // not used.
  Footer->Eliminar->hide();
  raiz->addWidget(Footer);

  UDPServer = new QUdpSocket(this);
  UDPServer->setObjectName(QStringLiteral("UDPServer"));
  connect(UDPServer, &QUdpSocket::readyRead, this, &TfrmEmparejarAppMeseros::LeerDatagramas);
  AplicarTemaFormulario(this);
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored. Ignoring them avoids refilling the lists and losing the operator's selection.
void TfrmEmparejarAppMeseros::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  if (!evento->spontaneous()) FormShow();
}

// The same test as in showEvent: minimising the window must not close the port, because no
// FormShow would follow to open it again.
void TfrmEmparejarAppMeseros::hideEvent(QHideEvent* evento) {
  if (!evento->spontaneous()) FormClose();
  TfrmBase::hideEvent(evento);
}

void TfrmEmparejarAppMeseros::FormShow() {
  IniciarEscucha();
  LlenarListas();
}

void TfrmEmparejarAppMeseros::FormClose() {
  if (UDPServer->state() != QAbstractSocket::UnconnectedState) UDPServer->close();
}

void TfrmEmparejarAppMeseros::IniciarEscucha() {
  // This method also serves to go back to the waiting state while the port is open, so a socket
  // that is already bound skips the bind and just has its state shown.
  if (UDPServer->state() != QAbstractSocket::BoundState) {
    // Every address of this computer; a broadcast to the port reaches it too. The port is this
    // window's alone while it is shown.
    if (!UDPServer->bind(QHostAddress::AnyIPv4, quint16(Puerto), QAbstractSocket::DontShareAddress)) {
      // The text is copied first because close() can clear the socket's error. Closing also leaves
      // the socket unconnected, so a later call can try the bind again.
      const QString error = UDPServer->errorString();
      UDPServer->close();
      EscribirLog(QStringLiteral("Emparejar App: no se puede abrir el puerto UDP %1: ").arg(Puerto) + error);
      MostrarEstado(TEstadoEscucha::Fallo, QStringLiteral("No es posible emparejar dispositivos. Error: ") + error);
      return;
    }
  }
  MostrarEstado(TEstadoEscucha::Esperando, QString::fromUtf8(kEsperandoDispositivos));
}

void TfrmEmparejarAppMeseros::MostrarEstado(TEstadoEscucha Estado, const QString& Texto) {
  m_estado = Estado;
  ShapeEstado->AsignarColor(Estado == TEstadoEscucha::Esperando ? ColorEsperando()
                            : Estado == TEstadoEscucha::Atencion ? ColorAtencion()
                                                                 : ColorFallo());
  lblEstadoServer->setText(Texto);
}

// Rebuilding moves the selection of each list to its first row. An unpaired waiter is therefore
// preselected for the next request whenever that list is not empty.
void TfrmEmparejarAppMeseros::LlenarListas() {
  lbSinEmparejar->clear();
  lbEmparejados->clear();
  const TListasEmparejamiento l = m_emparejamiento.Listas();
  auto llenar = [](QListWidget* Lista, const QList<TItemEmparejamiento>& Items) {
    for (const TItemEmparejamiento& i : Items) {
      // Constructing the item with Lista as parent appends it and makes the list its owner, so
      // clear() deletes it.
      auto* item = new QListWidgetItem(i.Texto, Lista);
      // Storing the whole TVendedor in the variant relies on the Q_DECLARE_METATYPE in the header.
      item->setData(Qt::UserRole, QVariant::fromValue(i.Vendedor));
    }
    if (Lista->count() > 0) Lista->setCurrentRow(0);
  };
  llenar(lbSinEmparejar, l.SinEmparejar);
  llenar(lbEmparejados, l.Emparejados);
}

// Gives an empty string when the list has no current item, as with an empty list, so callers of
// this method may pass on an empty id.
QString TfrmEmparejarAppMeseros::IdSeleccionado(const QListWidget* Lista) {
  const QListWidgetItem* item = Lista->currentItem();
  return item ? item->data(Qt::UserRole).value<TVendedor>().Id : QString();
}

// One readyRead can stand for several datagrams, so the loop empties the queue; reading a single
// one could leave others waiting.
void TfrmEmparejarAppMeseros::LeerDatagramas() {
  while (UDPServer->hasPendingDatagrams()) UDPServerUDPRead(UDPServer->receiveDatagram());
}

void TfrmEmparejarAppMeseros::UDPServerUDPRead(const QNetworkDatagram& Datagrama) {
  // The id is read before LlenarListas resets the selection, so the request is served with the
  // waiter the operator had chosen.
  const TResultadoEmparejamiento r = m_emparejamiento.Atender(Datagrama.data(), IdSeleccionado(lbSinEmparejar));
  // A datagram that is not a request gets no reply and leaves the lists and the state line as they
  // were.
  if (!r.EsSolicitud) return;
  // The reply goes to the address and port the datagram came from, not to Puerto, since a phone
  // may send from a different port.
  if (!r.Respuesta.isEmpty() && UDPServer->state() == QAbstractSocket::BoundState)
    UDPServer->writeDatagram(r.Respuesta, Datagrama.senderAddress(), quint16(Datagrama.senderPort()));
  // When two requests are queued, the second is served with the waiter who is first in
  // lbSinEmparejar after this refill.
  LlenarListas();
  MostrarEstado(TEstadoEscucha::Atencion, r.Estado);
  // An empty text leaves nothing to draw attention to, so the orange state just set is replaced by
  // the waiting one before it is painted.
  if (r.Estado.isEmpty()) IniciarEscucha();
}

void TfrmEmparejarAppMeseros::Button1Click() {
  if (lbEmparejados->count() == 0) {
    MensajeModal(QString(), QString::fromUtf8(kNoHayEmparejamientosQueEliminar), TTipoMensaje::Informacion);
    return;
  }
  // An empty message means there is nothing to tell the operator; the lists are refreshed in both
  // cases.
  const QString mensaje = m_emparejamiento.EliminarEmparejamiento(IdSeleccionado(lbEmparejados));
  if (!mensaje.isEmpty()) MensajeModal(QString(), mensaje, TTipoMensaje::Informacion);
  LlenarListas();
  // Clears an earlier attention text and, if the port could not be opened before, tries it again.
  IniciarEscucha();
}

void TfrmEmparejarAppMeseros::actGrabarExecute() { done(mrOk); }

void TfrmEmparejarAppMeseros::actCancelarExecute() { done(mrCancel); }

void InstalarEmparejarAppMeseros(TVendedoresDeVentana VendedoresDe) {
  const QString nombre = QStringLiteral("TfrmEmparejarAppMeseros");
  if (!VendedoresDe) {
    InstalarFabricaVentana(nombre, {});
    return;
  }
  // VendedoresDe is captured by value because the factory runs long after this function has
  // returned.
  InstalarFabricaVentana(nombre, [VendedoresDe](QWidget* Padre) -> QWidget* {
    TMemTable* vendedores = VendedoresDe(Padre);
    if (!vendedores) {
      EscribirLog(QStringLiteral("TfrmEmparejarAppMeseros: la ventana que la abre no tiene la tabla Vendedores"));
      return nullptr;
    }
    // The window keeps working on the table it is given here, so the table must outlive it; Padre
    // owns the window as its Qt parent.
    return new TfrmEmparejarAppMeseros(Padre, *vendedores);
  });
}
