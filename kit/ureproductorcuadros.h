#pragma once
// A small frame player: a label that shows a list of pictures one after the other on a timer.
// Qt reads no animated PNG, so the wait windows' animations come as separate frames (or one strip
// of equal frames side by side) and play here. Main thread only.

#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QTimer>

class TReproductorCuadros : public QLabel {
  Q_OBJECT
public:
  explicit TReproductorCuadros(QWidget* parent = nullptr);

  // The frames to play; the first one is shown at once. An empty list clears the picture.
  void CargarCuadros(const QList<QPixmap>& Cuadros);
  // A strip of Cantidad frames of equal width side by side (Cantidad below 1 counts as 1).
  void CargarTira(const QPixmap& Tira, int Cantidad);
  // The whole cycle's length in milliseconds (each frame shows Duracion / frames, at least 10 ms).
  void EstablecerDuracionCiclo(int Milisegundos);
  int DuracionCiclo() const { return m_duracionCiclo; }

  void Iniciar();
  void Detener();
  bool Reproduciendo() const { return m_timer.isActive(); }
  int CuadroActual() const { return m_actual; }
  int CantidadCuadros() const { return m_cuadros.size(); }
  // Moves to the next frame (what the timer does), wrapping at the end.
  void Avanzar();

protected:
  void resizeEvent(QResizeEvent* evento) override;

private:
  void MostrarCuadro();
  int Intervalo() const;

  QList<QPixmap> m_cuadros;
  QTimer m_timer;
  int m_actual = 0;
  int m_duracionCiclo = 1000;
};
