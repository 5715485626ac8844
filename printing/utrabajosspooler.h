#pragma once
// What the print-job window shows, without widgets: the job files of the spooler folder, the
// text of one job with its ESC/POS control sequences removed, and the printer-error notice.

#include "platform/uimpresoracups.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// One job file as the list shows it.
struct TTrabajoSpooler {
  QString Fecha, Contenido, Impresora, Estado, Usuario;  // "time", "content", "host", "status", "owner"
  QString Archivo;                                       // the file's path
};

// The "*.tmp" files of the folder sorted by name (oldest first); a file that cannot be read or
// parsed as a JSON object is left out. Never raises.
std::vector<TTrabajoSpooler> ListarTrabajosSpooler(const QString& Carpeta);

// The raw job bytes as plain lines: every raster image removed whole (ESC @, ESC 3 24, each
// ESC * 33 band by its length, the closing ESC 3 30 with its line feeds), the QR commands
// removed by their length, then the character-table, alignment, emphasis, size, cut and
// spacing sequences, and any other control byte but CR and LF. Read as Latin-1.
QString TextoVistaPreviaEscPos(const QByteArray& Datos);
// The text of a job file ("data" decoded from Base64); empty when the file is missing, not a
// JSON object or has no data. Never raises.
QString TextoVistaPreviaArchivo(const QString& Archivo);

// The printers the window checks: /Impresora, then /Comandera1 to /Comandera9, those installed
// (ExisteImpresora); the notice "* La impresora: (" + the last one in error + ") esta en un
// estado de ERROR.", or empty when none is. Estado answers each printer's state.
QString AvisoImpresorasEnError(const QStringList& Impresoras,
                               const std::function<TEstadoImpresora(const QString&)>& Estado);
// /Impresora and /Comandera1 .. /Comandera9 as configured.
QStringList ImpresorasARevisar();
