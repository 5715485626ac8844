#pragma once
// What the sale document and the generic document on the second-generation Hasar printer share:
// reading an answer, the status check, the opening, the closing and the closing lines; and the
// turning of a ticket printer's job into the text lines a generic document takes.

#include "fiscal/ImpresoraFiscal.h"
#include "platform/json.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The three accessors of one command's answer (ImpresoraFiscal.h).
struct TComandoHasar {
  bool (*EsRespuesta)(const TJsonValor&);
  TConjuntoEstadoFiscal (*Fiscal)(const TJsonValor&);
  TCondicionImpresora (*Condicion)(const TJsonValor&);
};
extern const TComandoHasar kHasarCargarDatosCliente;
extern const TComandoHasar kHasarAbrirDocumento;
extern const TComandoHasar kHasarImprimirItem;
extern const TComandoHasar kHasarImprimirDescuentoItem;
extern const TComandoHasar kHasarImprimirPago;
extern const TComandoHasar kHasarCerrarDocumento;

inline const QString kHasarNoSePudoCerrar = QStringLiteral("No se pudo cerrar el documento.");

// The command was done: its member is there, the printer is in normal condition and the fiscal
// state carries no execution error.
bool RespuestaHasarBuena(const TJsonValor& Respuesta, const TComandoHasar& Comando);
// Why an answer is not good, each part after a blank: " No hay respuesta de la impresora." for a
// missing member, else " Impresora: " and the condition's texts, and " Error de ejecución.";
// empty for a good answer.
QString DetalleRespuestaHasar(const TJsonValor& Respuesta, const TComandoHasar& Comando);

// ConsultarEstado; a printer that answers in a condition other than normal raises "Hay conexión
// con la impresora fiscal. Pero hay un error: " and the condition's texts.
void ComprobarEstadoHasar();
// AbrirDocumento; an answer that is not good raises the opening's message with its detail and
// the advice on the Z closing and the VAT responsibility. The document's number.
int AbrirDocumentoHasar(TTiposComprobante Codigo);
// CerrarDocumento with the extra copies of CantidadDeCopias; raises kHasarNoSePudoCerrar.
void CerrarDocumentoHasar();
// Closing lines 1 to 3 (zone "T", station "D", no attributes); a missing text clears its line.
// The answers are not read.
void ConfigurarZonasHasar(const QStringList& Textos);

// A ticket printer's job as a generic document's lines: every entry's line end removed and its
// bytes read back from the printer's character set (TextoDesdeImpresora); an entry that holds
// several lines gives each; an entry carrying printer commands (control bytes) is dropped.
QStringList LineasDeTrabajoImpresion(const QList<QByteArray>& Trabajo);
