/*
 * Declares the widget hooks, then installs the multimedia sound player.
 */
#include "data/ui/uinstalar_data_ui.h"

#include "data/ui/sonido.h"

void InstalarDataUI() {
  DeclararGanchosUI();
  InstalarReproductorSonidoMultimedia();
}
