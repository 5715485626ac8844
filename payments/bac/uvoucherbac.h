#pragma once
// The card voucher the BAC terminal's program hands back with an approval, printed on the ticket
// printer (Impresora) as one job: a network printer gets the spooler job "Voucher BAC", an
// installed one a raw job "Mostrova - Voucher BAC"; any other printer name prints nothing. Main
// thread only (the installed printer's job lets the windows repaint).

#include "printing/uimpresion.h"

#include <QString>

// The voucher's lines (split at line breaks, a CR before them dropped), each a printer line with
// CR LF; the control characters of the terminal's text never reach the printer. An empty or blank
// voucher gives no lines.
TListaTrabajo ArmarVoucherBAC(const QString& Voucher);
// Prints the voucher where the ticket printer is. A failure is logged and never raised: the
// approval stands without its paper.
TRutaImpresion ImprimirVoucherBAC(const QString& Voucher);
