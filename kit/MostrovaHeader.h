#pragma once
// Styling whole windows from the theme, the primary look of the rounded buttons, and the
// coloured bar across the top of the main window.

#include <QSize>
#include <QToolButton>
#include <QWidget>
#include <functional>

class QLabel;
class TBCButton;
class TThemeButton;
class TListaImagenesSVG;
class TImagenSVG;

// Styles every control of the form from the theme (skipping the program's self-styled
// controls), recolours its icon lists, enlarges its fonts once by `ZoomFuentes` and keeps it
// within the screen.
void AplicarTemaFormulario(QWidget* Formulario, bool AjustarFuenteBotones = false);
// The primary look of a rounded button (grey normal background when its Tag is 100).
void AplicarTemaBCButton(TBCButton* Boton);

// Installs AplicarTemaFormulario as the window theme of the shared utilities (AplicarEncabezado).
void InstalarTemaFormulario();

// The screen area a form must fit in: by default the available geometry of the form's screen
// (or of the primary one). Tests install a fixed size; an empty function restores the default.
using TTamanoPantalla = std::function<QSize(QWidget* formulario)>;
void InstalarTamanoPantalla(TTamanoPantalla Tamano);
QSize TamanoPantalla(QWidget* Formulario);

// The web-app buttons of the header: caption and icon painted white, light grey while pressed.
class TBotonColorEncabezado : public QToolButton {
  Q_OBJECT
public:
  explicit TBotonColorEncabezado(QWidget* parent = nullptr);
  QColor ColorNormal{Qt::white};
  QColor ColorHover{Qt::white};
  QColor ColorPresionado{0xC0, 0xC0, 0xC0};
  // The icon drawn in the state's colour (SVG text, recoloured by ColorearSVG).
  QString IconoSVG;
  QColor ColorActual() const;
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* evento) override;
};

enum class THeaderButtons { hbAyuda, hbOpciones, hbSalir, hbMenu };

class TMostrovaHeader : public QWidget {
  Q_OBJECT
public:
  explicit TMostrovaHeader(QWidget* owner = nullptr);

  // Re-reads the theme: bar colour, logo, and the four command buttons.
  void ActualizarTemaEncabezado();

  TThemeButton* btnActualizaciones = nullptr;
  TThemeButton* btnAyuda = nullptr;
  TThemeButton* btnOpciones = nullptr;
  TThemeButton* btnSalir = nullptr;
  TThemeButton* btnMenu = nullptr;
  TBotonColorEncabezado* btnWebApps1 = nullptr;
  TBotonColorEncabezado* btnWebApps2 = nullptr;
  TBotonColorEncabezado* btnWebApps3 = nullptr;
  QLabel* Titulo = nullptr;
  TImagenSVG* Logo = nullptr;
  // The first icon is the update icon of btnActualizaciones.
  TListaImagenesSVG* Iconos = nullptr;

signals:
  void OnHeaderClick(THeaderButtons button);

protected:
  void paintEvent(QPaintEvent* evento) override;
  void changeEvent(QEvent* evento) override;

private:
  void ConfigurarBoton(TThemeButton* Boton, const QString& Texto);
  void Despachar();
};
