/*
 * Paints one coloured segment per table into an image and turns mouse positions into table
 * numbers. A new range, new orders or a resize rebuild the image through vsBarraMesasRedraw, and
 * paintEvent copies it to the screen. Mouse moves store the position and restart the delay; the
 * timer and the click both resolve the stored position through MesaEnX. RecargarBarrasMesas hands
 * one snapshot of the orders to both bars.
 */
#include "orders/ui/ubarramesas.h"

#include "data/globales.h"
#include "data/globales_memoria.h"
#include "platform/memtable.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

TBarraMesas::TBarraMesas(QWidget* Padre) : QWidget(Padre) {
  setObjectName(QStringLiteral("vsBarraMesas"));
  setMouseTracking(true);
  setMinimumHeight(12);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  tmrBarraMesas.setObjectName(QStringLiteral("tmrBarraMesas"));
  tmrBarraMesas.setInterval(100);
  tmrBarraMesas.setSingleShot(true);
  connect(&tmrBarraMesas, &QTimer::timeout, this, [this] { tmrBarraMesasTimer(); });
}

void TBarraMesas::EstablecerRango(int Desde, int Hasta) {
  m_desde = Desde;
  m_hasta = Hasta;
  vsBarraMesasRedraw();
}

void TBarraMesas::EstablecerPedidos(const TPedidosBarra& Pedidos) {
  m_pedidos = Pedidos;
  vsBarraMesasRedraw();
}

int TBarraMesas::MesaEnX(int X) const {
  const int i = SegmentoEnX(X, width(), Cantidad());
  // Segments count from 0: in a range of 5 to 10, segment 2 is table 7. 0 stands for no table,
  // which the timer and the click test for.
  return i < 0 ? 0 : m_desde + i;
}

void TBarraMesas::vsBarraMesasRedraw() {
  // At least 1 by 1, since a QPainter cannot draw on an empty image.
  const QSize tam(std::max(width(), 1), std::max(height(), 1));
  if (m_bitmap.size() != tam) m_bitmap = QImage(tam, QImage::Format_RGB32);
  m_bitmap.fill(palette().color(QPalette::Window));
  QPainter p(&m_bitmap);
  const int n = Cantidad();
  for (int i = 0; i < n; ++i) {
    const TSegmentoBarra s = SegmentoBarra(i, tam.width(), n);
    if (s.Hasta <= s.Desde) continue;
    const QRect r(s.Desde, 0, s.Hasta - s.Desde, tam.height());
    p.fillRect(r, QColor::fromRgb(ColorMesaBarra(EstadoMesaBarra(m_pedidos, m_desde + i))));
    p.setPen(QColor::fromRgb(kColorBordeBarra));
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, so a
    // segment 8 wide is outlined as 7 to stay inside its own pixels.
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }
  p.end();
  update();
}

void TBarraMesas::vsBarraMesasMouseMove(int X, int Y) {
  tmrBarraMesas.stop();
  MouseXBarra = X;
  MouseYBarra = Y;
  tmrBarraMesas.start();
}

void TBarraMesas::tmrBarraMesasTimer() {
  tmrBarraMesas.stop();
  const int mesa = MesaEnX(MouseXBarra);
  if (mesa == 0) {
    setToolTip(QString());
    return;
  }
  // The hint's line break is the system's "\r\n"; the tip shows one line per part.
  const QString hint = HintMesaBarra(mesa, EstadoMesaBarra(m_pedidos, mesa));
  setToolTip(hint);
  // The pointer may have left the bar during the delay; the tip is then stored but not popped up.
  if (underMouse()) QToolTip::showText(mapToGlobal(QPoint(MouseXBarra, MouseYBarra)), QString(hint).remove(QLatin1Char('\r')), this);
}

void TBarraMesas::vsBarraMesasClick() {
  tmrBarraMesas.stop();
  const int mesa = MesaEnX(MouseXBarra);
  if (mesa == 0 || !AlElegirMesa) return;
  AlElegirMesa(mesa);
}

void TBarraMesas::paintEvent(QPaintEvent*) {
  if (m_bitmap.size() != size()) vsBarraMesasRedraw();
  QPainter p(this);
  p.drawImage(0, 0, m_bitmap);
}

void TBarraMesas::resizeEvent(QResizeEvent* Evento) {
  QWidget::resizeEvent(Evento);
  vsBarraMesasRedraw();
}

void TBarraMesas::mouseMoveEvent(QMouseEvent* Evento) {
  const QPoint pos = Evento->position().toPoint();
  vsBarraMesasMouseMove(pos.x(), pos.y());
}

void TBarraMesas::mouseReleaseEvent(QMouseEvent* Evento) {
  if (Evento->button() != Qt::LeftButton) return;
  const QPoint pos = Evento->position().toPoint();
  MouseXBarra = pos.x();
  MouseYBarra = pos.y();
  vsBarraMesasClick();
}

bool RecargarBarrasMesas(TMemTable& tblPedidos, TBarraMesas* BarraPrincipal, TBarraMesas* BarraSelector) {
  // The picker's bar is not refreshed either while the main one is hidden.
  if (!BarraPrincipal || !BarraPrincipal->isVisible()) return false;
  QString error;
  if (!CargarQueryDesdeFS(QString::fromLatin1(kSQLPedidosDeMesas), tblPedidos, &error)) {
    EscribirLog(QStringLiteral("RepintarBarraMesas: ") + error);
    return false;
  }
  const TPedidosBarra pedidos = PedidosBarraDesdeTabla(tblPedidos);
  BarraPrincipal->EstablecerPedidos(pedidos);
  if (BarraSelector) BarraSelector->EstablecerPedidos(pedidos);
  return true;
}
