#pragma once
// The main window's settings command: the only opener of the settings window (TfrmConfig), which
// re-applies the saved settings to the main window when it closes with OK.

class QComboBox;
class TfrmMain;
struct TEnlacesConfig;

// Installs the command on actConfigOpciones, so the options button and menu open the window, and
// the window's Clover and SiTef set-ups (settings/uproveedorespago.h) while the main window lives.
void InstalarComandoConfiguracion(TfrmMain& Ventana);

// actConfigOpcionesExecute: only under the permission "actConfigOpciones"; shows the window
// modally and, on OK, runs the re-apply steps.
void actConfigOpcionesExecute(TfrmMain& Ventana);

// The hooks the settings window calls above settings/, filled from the main window.
void LlenarEnlacesConfig(TfrmMain& Ventana, TEnlacesConfig& Enlaces);

// Fills a combo (a plain one or the kit's Lite combo, which is one) with the distinct idPV of
// PuntosVenta in ascending order, selects the current idPV and drops a blank last item. Never
// raises.
void CargoComboPuntosDeventa(QComboBox* Combo);
