/*
 * Runs the kit's set-up steps in a fixed order: hook declarations first, then fonts, and the
 * installers last.
 */
#include "kit/ukit.h"

#include "kit/MostrovaHeader.h"
#include "kit/fuentes.h"
#include "kit/ucombos.h"
#include "kit/udialogos.h"
#include "kit/ukeyboard.h"

void InstalarKit() {
  DeclararGanchosEncabezado();
  DeclararGanchosTema();
  DeclararGanchosFormBase();
  CargarFuentes();
  InstalarTemaFormulario();
  InstalarComboLite();
  InstalarTeclado();
  InstalarDialogos();
}
