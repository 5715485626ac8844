#pragma once
// TBarraMesas, the component vsBarraMesas of the main window and of the table picker: the thin
// table bar. One segment per table of the range, painted into the control's own bitmap from the
// snapshot of the table orders it was last given (EstablecerPedidos), so a paint never reads the
// database. Resting the mouse on a segment shows the table's state 100 ms after the mouse stops;
// a click names the table through AlElegirMesa. Main thread only.

#include "orders/ubarramesas_datos.h"

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>

class TMemTable;

class TBarraMesas : public QWidget {
  Q_OBJECT
public:
  explicit TBarraMesas(QWidget* Padre = nullptr);

  // The range of tables (first and last number); no segments while Hasta < Desde.
  void EstablecerRango(int Desde, int Hasta);
  int Desde() const { return m_desde; }
  int Hasta() const { return m_hasta; }
  int Cantidad() const { return m_hasta >= m_desde ? m_hasta - m_desde + 1 : 0; }

  // The orders the bar paints from; redraws the bitmap at once.
  void EstablecerPedidos(const TPedidosBarra& Pedidos);
  const TPedidosBarra& Pedidos() const { return m_pedidos; }

  // The table under x (first + segment), 0 when none.
  int MesaEnX(int X) const;
  // The bitmap as last drawn (its width is the control's).
  const QImage& Bitmap() const { return m_bitmap; }

  // The click: the table of the segment under the last mouse position. Nothing while empty.
  std::function<void(int Mesa)> AlElegirMesa;

  // The published handlers, also reached by the mouse.
  void vsBarraMesasRedraw();
  void vsBarraMesasMouseMove(int X, int Y);
  void vsBarraMesasClick();
  void tmrBarraMesasTimer();

  QTimer tmrBarraMesas;  // the hint's 100 ms delay, one-shot
  int MouseXBarra = 0, MouseYBarra = 0;

protected:
  void paintEvent(QPaintEvent* Evento) override;
  void resizeEvent(QResizeEvent* Evento) override;
  void mouseMoveEvent(QMouseEvent* Evento) override;
  void mouseReleaseEvent(QMouseEvent* Evento) override;

private:
  int m_desde = 1, m_hasta = 0;
  TPedidosBarra m_pedidos;
  QImage m_bitmap;
};

// The bar's reload: when the main window's bar is visible, reads the table orders once into
// tblPedidos (kSQLPedidosDeMesas) and gives the snapshot to that bar and to the picker's (either
// may be null). A failed read keeps the bars as they were and logs it. False when nothing ran.
bool RecargarBarrasMesas(TMemTable& tblPedidos, TBarraMesas* BarraPrincipal, TBarraMesas* BarraSelector);
