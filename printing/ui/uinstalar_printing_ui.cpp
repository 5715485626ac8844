/*
 * Declares the table QR hooks in a single call.
 */
#include "printing/ui/uinstalar_printing_ui.h"

void InstalarPrintingUI() { DeclararGanchosQRMesas(); }
