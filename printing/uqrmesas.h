#pragma once
// The table QR code: the link of a table's ordering page on the HTTP server, and its ticket on
// the receipt printer with the printer's own QR commands.

#include "printing/uimpresion.h"

#include <QString>

// "http://" + ObtenerIPLocal() + ":8000/order/" + sDominio + "/" + the branch + "/" + the
// Base64 of the table number's text + "/".
QString EnlaceQRMesa(int Mesa);
// The ticket's entries: centred and double, the invitation (no accent), the QR store command
// with the link, module size 8, print, the table and the cut.
TListaTrabajo ArmarTicketQRMesa(int Mesa);
// One local raw job "Mostrova - QR Mesa" on the installed printer (no network path, no
// printing-in-progress flag). A printer that cannot be used raises Excepcion.
void ImprimirTicketQRMesa(const QString& Impresora, int Mesa);
