#pragma once
// The guided tour: a bubble that points at the controls of a window one step at a time, with
// an arrow towards the control, the step's explanation and "n de m", and the buttons to skip,
// go back and go on. Steps whose control is gone or hidden are passed over.

#include "kit/uformbase.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class TBCButton;

class TOnboardingStep {
public:
  TOnboardingStep(const QString& Texto, QWidget* Control, bool AlinearDerecha = false, bool MostrarArriba = false,
                  QObject* Dato = nullptr, const QString& Texto2 = {});

  QString Texto;
  QPointer<QWidget> Control;     // empty once the control is destroyed
  bool AlinearDerecha = false;   // the bubble's right edge on the control's right edge
  bool MostrarArriba = false;    // the bubble above the control
  QPointer<QObject> Dato;        // free for the tour's owner
  QString Texto2;                // kept for the owner; the window does not use it
};

class TOnboardingList {
public:
  // Adds a step only when the control is not hidden.
  void AgregarPaso(const QString& Texto, QWidget* Control, bool AlinearDerecha = false, bool MostrarArriba = false,
                   QObject* Dato = nullptr);
  // Adds a step whatever the control's state.
  void Agregar(std::unique_ptr<TOnboardingStep> Paso);
  int Count() const { return int(Pasos_.size()); }
  TOnboardingStep* Paso(int Indice) const;

private:
  std::vector<std::unique_ptr<TOnboardingStep>> Pasos_;
};

class TfrmOnboarding : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmOnboarding(QWidget* parent = nullptr);
  ~TfrmOnboarding() override;

  // The steps; freed with the window when PropietarioDeLista is set.
  TOnboardingList* Pasos = nullptr;
  bool PropietarioDeLista = false;
  int PasoActual = 0;
  // Called with the window before each step is placed (a settings window turns to the page
  // that holds the control).
  std::function<void(TfrmOnboarding*)> OnMostrarPaso;

  // Places and shows the current step; passes over steps that cannot be shown, closing the
  // tour when none is left.
  void MostrarPaso();
  // The bubble's place for a control's rectangle on a screen, and which arrow and alignment
  // it uses (the plain geometry of MostrarPaso).
  struct TUbicacion {
    QPoint Posicion;
    bool Arriba = false;          // above the control: the down arrow is shown
    bool AlineadaDerecha = false; // both arrows right-aligned
  };
  static TUbicacion Ubicar(const QRect& ControlEnPantalla, const QSize& Burbuja, const QRect& Pantalla,
                           bool AlinearDerecha, bool MostrarArriba);

  QLabel* lblTop = nullptr;
  QLabel* lblTexto = nullptr;
  QLabel* lblBottom = nullptr;
  TBCButton* btnSaltar = nullptr;
  TBCButton* btnAnterior = nullptr;
  TBCButton* btnSiguiente = nullptr;

public slots:
  void btnSiguienteClick();
  void btnAnteriorClick();
  void btnSaltarClick();
};
