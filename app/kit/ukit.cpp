/*
 * Sets up the interface kit in one call: fonts, form theme, combos, keyboard, then dialogs.
 */
#include "app/kit/ukit.h"

#include "app/kit/MostrovaHeader.h"
#include "app/kit/fuentes.h"
#include "app/kit/ucombos.h"
#include "app/kit/udialogos.h"
#include "app/kit/ukeyboard.h"

void InstalarKit() {
  CargarFuentes();
  InstalarTemaFormulario();
  InstalarComboLite();
  InstalarTeclado();
  InstalarDialogos();
}
