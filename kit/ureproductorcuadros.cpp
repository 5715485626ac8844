/*
 * Plays a list of pictures by letting a timer advance an index and redraw the label. A strip is
 * cut into frames and handed to the same loader as a ready list, and timer ticks and resizes both
 * end in the routine that scales the current frame. Loading neither starts nor stops the timer, so
 * playback has to be started once the frames are in.
 */
#include "kit/ureproductorcuadros.h"

#include <QResizeEvent>
#include <algorithm>

TReproductorCuadros::TReproductorCuadros(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignCenter);
  setMinimumSize(1, 1);
  connect(&m_timer, &QTimer::timeout, this, &TReproductorCuadros::Avanzar);
}

void TReproductorCuadros::CargarCuadros(const QList<QPixmap>& Cuadros) {
  m_cuadros = Cuadros;
  m_actual = 0;
  m_timer.setInterval(Intervalo());
  MostrarCuadro();
}

void TReproductorCuadros::CargarTira(const QPixmap& Tira, int Cantidad) {
  QList<QPixmap> cuadros;
  const int n = std::max(1, Cantidad);
  if (!Tira.isNull()) {
    // Integer division drops leftover columns: 100 pixels for 3 frames gives 33 each and loses
    // one. A strip narrower than its frame count gives 0 and so no frames.
    const int ancho = Tira.width() / n;
    for (int i = 0; i < n && ancho > 0; ++i) cuadros.append(Tira.copy(i * ancho, 0, ancho, Tira.height()));
  }
  CargarCuadros(cuadros);
}

void TReproductorCuadros::EstablecerDuracionCiclo(int Milisegundos) {
  m_duracionCiclo = std::max(10, Milisegundos);
  m_timer.setInterval(Intervalo());
}

int TReproductorCuadros::Intervalo() const {
  const int n = std::max<int>(1, static_cast<int>(m_cuadros.size()));
  return std::max(10, m_duracionCiclo / n);
}

void TReproductorCuadros::Iniciar() {
  // A single picture needs no timer.
  if (m_cuadros.size() > 1) m_timer.start(Intervalo());
}

void TReproductorCuadros::Detener() { m_timer.stop(); }

void TReproductorCuadros::Avanzar() {
  if (m_cuadros.isEmpty()) return;
  m_actual = (m_actual + 1) % static_cast<int>(m_cuadros.size());
  MostrarCuadro();
}

void TReproductorCuadros::resizeEvent(QResizeEvent* evento) {
  QLabel::resizeEvent(evento);
  MostrarCuadro();
}

// Centred, proportional and stretched to the label's size.
void TReproductorCuadros::MostrarCuadro() {
  if (m_cuadros.isEmpty()) {
    clear();
    return;
  }
  const QPixmap& cuadro = m_cuadros.at(m_actual);
  if (cuadro.isNull() || width() <= 1 || height() <= 1) {
    setPixmap(cuadro);
    return;
  }
  setPixmap(cuadro.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
