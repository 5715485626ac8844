#pragma once
// The sale document on a TSPL label printer: one label whose height follows its command lines,
// written line by line with a pause after each, to an installed printer only (no network path).

#include "checkout/uimpresioncobro.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The command lines after the SIZE line, each ending with CR LF. Texts go as UTF-8 (no
// character-set conversion) through TextoSeguroTSPL (printing/utextotspl.h), so they cannot
// break their TEXT command.
QList<QByteArray> ArmarComprobanteTSPL(const TArgumentosComprobanteTSPL& A);
// "SIZE 80 mm,<3 x lines> mm" and CR LF.
QByteArray LineaTamanoTSPL(int CantidadLineas);
// Under ImpresionEnCurso (cleared also on failure): nothing when the point-of-sale type is zero
// or less or the printer is not installed; else one raw job "Mostrova - Documento" of the SIZE
// line and the command lines, pausing 100 ms after each. A failure raises.
void ImprimirComprobanteTSPL(const TArgumentosComprobanteTSPL& A, const QString& Impresora);
// The TEXT line at y with its content.
QByteArray TextoTSPL(int Y, const QString& Contenido);
// Writes the SIZE line and the command lines as one raw job, pausing 100 ms after each line.
void EnviarTSPL(const QList<QByteArray>& Lineas, const QString& Impresora, bool MostrarEstado);
