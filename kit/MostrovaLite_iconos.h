#pragma once
// Pieces shared by the Lite controls: their own icon artwork, the keyboard button and the
// opening of the on-screen keyboard under a control.

#include <QString>

class QLineEdit;
class QWidget;
class TThemeButton;

// 24 x 24 icons: a floppy disk (black, recoloured by the theme), a red circle with a cross,
// a red bin, a white keyboard.
QString SVGIconoGuardar();
QString SVGIconoCancelar();
QString SVGIconoEliminar();
QString SVGIconoTeclado();

// The keyboard button of the edits and the search box: at most 30 x 30, the primary square with
// the keyboard icon, visible per `MostrarBotonTeclado`.
TThemeButton* CrearBotonTeclado(QWidget* padre, int espacioTexto);

// Opens the on-screen keyboard under the component, serving its inner edit.
void AbrirTecladoLite(QWidget* componente, QLineEdit* destino);
// A labelled text edit took the focus: it becomes the target of an open keyboard.
void AvisarTecladoEnfocado(QLineEdit* edit);
