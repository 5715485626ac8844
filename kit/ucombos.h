#pragma once
// Filling the Lite combo from a dataset, the colours of a status button, and the combo hooks of
// the shared utilities.

#include <QString>

class TDataSet;
class TMostrovaLiteComboBox;
class TColorSpeedButton;

// Empties the combo, opens the dataset and, when it has records, adds one item per record
// (key from CampoDato, shown text from CampoTexto) from the first record on; then selects the
// first item.
void LlenarComboDesdeDataSet(TMostrovaLiteComboBox* Combo, TDataSet& DataSet, const QString& CampoDato,
                             const QString& CampoTexto);

// A status button in yellow (Advertencia), green (Ok) or red: its normal, active and hover fills.
void PintarBotonEstado(bool Ok, TColorSpeedButton* Boton, bool Advertencia);

// Installs the combo hooks so CargarComboDesdeDataSet fills the Lite combo.
void InstalarComboLite();
