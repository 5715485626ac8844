#pragma once
// The fiscal printer's daily reports from the main window's "Impresora Fiscal" menu: the Z
// closing, the X report, the reprint of a Z closing by number, and the connection test of the
// second-generation Epson. Each command picks the printer by the configured protocol: the serial
// fiscal driver of the window (only for a serial fiscal protocol whose port is set), the JSON
// printer over HTTP ("HASAR 2DA GEN HTTP") or the Epson over HTTP ("EPSON 2DA GEN HTTP"), both
// at IPImpresora. Failures are told to the operator under the application's name.

class TComandosPrincipales;
struct TGanchosReimpresion;

// The Z closing. The serial printer asks first; the network printers close at once. True when
// one of the printers was addressed (the question answered Cancel counts: the operator chose).
bool MenuItem30Click();
// The X report, by the same three roads.
void actMainImprimirXExecute();
// The reprint of a Z closing whose number the operator types: the Epson over HTTP, or the serial
// driver at a fiscal-printer point of sale. The JSON printer has no reprint here.
void actConfigReImpirmirCierreZExecute();
// Asks the Epson over HTTP a harmless query and shows what it answered.
void miProbarImpresoraFiscalClick();

// Whether a Z closing can be sent: the serial driver would take it, or a network printer is set.
bool CierreZFiscalDisponible();

// Installs the four handlers on the window's commands.
void InstalarCierresFiscales(TComandosPrincipales& Comandos);
// The menu follows the point of sale: shown and enabled only at a fiscal-printer point of sale
// (kind 2); its test item only while the Epson over HTTP is the printer.
void AplicarMenuFiscal(TComandosPrincipales& Comandos);

// The stored-sale reprint's road to the JSON printer over HTTP: cancel whatever document it left
// open, then ask for the copy of the stored one.
void InstalarReimpresionFiscal2G(TGanchosReimpresion& Ganchos);
