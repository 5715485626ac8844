/*
 * Fills Lite combos from a dataset, colours status buttons and connects the shared utilities'
 * combo hooks to TMostrovaLiteComboBox. The functions are independent of each other and keep no
 * state here.
 */
#include "kit/ucombos.h"

#include "kit/MostrovaLite.h"
#include "kit/SmallControls.h"
#include "data/ui/globales_ui.h"
#include "platform/dataset.h"

namespace {

// A colour written as $00BBGGRR.
QColor ColorBGR(quint32 bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

}  // namespace

// A dataset that was closed is opened and stays open, and the loop leaves the cursor at the end,
// so a caller that needs a given record must position it again.
void LlenarComboDesdeDataSet(TMostrovaLiteComboBox* Combo, TDataSet& DataSet, const QString& CampoDato,
                             const QString& CampoTexto) {
  if (!Combo) return;
  Combo->LimpiarItems();
  if (!DataSet.Active()) DataSet.Open();
  if (!DataSet.IsEmpty()) {
    for (DataSet.First(); !DataSet.Eof(); DataSet.Next())
      Combo->AgregarItem(DataSet.FieldByName(CampoDato).AsString(), DataSet.FieldByName(CampoTexto).AsString());
  }
  Combo->setCurrentIndex(Combo->count() > 0 ? 0 : -1);
}

void PintarBotonEstado(bool Ok, TColorSpeedButton* Boton, bool Advertencia) {
  if (!Boton) return;
  quint32 normal, activo, encima;
  // Advertencia wins over Ok: a button with both set is yellow.
  if (Advertencia) {
    // The bytes run blue, green, red: 0x004BDAFD becomes red 253, green 218, blue 75.
    normal = 0x004BDAFD;
    activo = 0x0002BAE8;
    encima = 0x007EE4FE;
  } else if (Ok) {
    normal = 0x007BC47B;
    activo = 0x00C1FD95;
    encima = 0x0000E600;
  } else {
    normal = 0x005555EE;
    activo = 0x000000FF;
    encima = 0x002B2BEA;
  }
  Boton->StateNormal.Color = ColorBGR(normal);
  Boton->StateActive.Color = ColorBGR(activo);
  Boton->StateHover.Color = ColorBGR(encima);
  Boton->update();
}

void InstalarComboLite() {
  TGanchosComboLite ganchos;
  // The hook receives the text before the key while the Lite combo takes the key first, hence the
  // swapped arguments. A widget of another type is left untouched and answered with false.
  ganchos.AgregarItem = [](QWidget* combo, const QString& texto, const QString& clave) {
    auto* lite = qobject_cast<TMostrovaLiteComboBox*>(combo);
    if (!lite) return false;
    lite->AgregarItem(clave, texto);
    return true;
  };
  ganchos.EstablecerIndice = [](QWidget* combo, int indice) {
    auto* lite = qobject_cast<TMostrovaLiteComboBox*>(combo);
    if (!lite) return false;
    lite->setCurrentIndex(indice);
    return true;
  };
  InstalarGanchosComboLite(ganchos);
}
