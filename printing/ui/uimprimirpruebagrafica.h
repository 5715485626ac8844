#pragma once
// The graphic test page of the printer assistant: a page with "Prueba Mostrova" painted in it,
// sent to a named printer as a PDF document (no raw mode, no title of its own).

#include <QByteArray>
#include <QString>

// The page as PDF bytes: one page, the text in 14-point type at (200, 200).
QByteArray PaginaPruebaGrafica();
// Sends the page to the printer. Raises Excepcion with CUPS's text when the job fails; nothing
// for "<Ninguna>" or a printer that is not installed.
void ImprimirPruebaGrafica(const QString& Impresora);
