#pragma once
// The main window's table picker and table bar: the factory "TfrmSeleccionaMesa" (the picker
// linked to the main window it is created for), the window's one TSelectorMesasPrincipal (the
// picker it keeps, the sale screen's bar, the refresh timer and the queued repaint), the table
// choices of the bar and of the layout panel's table buttons, and the settings window's
// re-creation of the picker. Main thread only.
//
// What the picker asks of the window goes through the command set's seams: the switch
// (TComandosPrincipales::CambiarAMesa, which reads the picker's NumeroDeMesaElegida) and the
// table on screen (NumeroMesaActual). Whoever keeps the window's on-a-table flag installs
// TSelectorMesasPrincipal::EstablecerEnMesa.

class QWidget;
class TfrmMain;
class TSelectorMesasPrincipal;

// The window's picker side, made at the first call as a child of the window.
TSelectorMesasPrincipal& SelectorMesasDe(TfrmMain& Ventana);
// The factory: a picker linked to the main window given as its parent (a picker without links
// for any other parent). Never null.
QWidget* CrearSeleccionaMesaPrincipal(QWidget* Padre);
// Installs the factory "TfrmSeleccionaMesa" (the program's start-up).
void InstalarSelectorMesas();
// The picker closed, freed and made again (its table settings changed), themed, repainted with
// /RefrescarMesas on, and the refresh timer configured again. Nothing before CrearDialogos.
void RecrearSelectorMesas(TfrmMain& Ventana);
