#pragma once
// The checkout's four fiscal steps over the engine's fields: two checks that refuse a set-up that
// cannot print the document, then the print on a serial fiscal printer and the print on a
// second-generation printer over HTTP. They run while the document is opened, before it is saved,
// so the number the printer gives is the number stored. Each raises Excepcion with the message the
// checkout shows; its failure path then cancels a fiscal document left open.
//
// A printed document is kept on the sale in progress (TVentaEnCurso::ComprobanteFiscalImpreso)
// until its save commits: a second charge of the same sale (same type, point of sale, customer and
// total to the cent) prints nothing and takes the kept number.

#include <QString>

class TCobrarVenta;

void VerificarImpresoraFiscal(TCobrarVenta& M);
void VerificarImpresionManual(TCobrarVenta& M);
void ImprimirFiscalSerial(TCobrarVenta& M);
void ImprimirFiscalHTTP(TCobrarVenta& M);

// The refusals of the steps.
inline const QString kNoSePuedeConfigurarImpresoraFiscal =
    QStringLiteral("No se puede configurar la impresora fiscal. Revise esten configurados en los parametros de impresion.");
inline const QString kNoSePuedeConfigurarImpresora =
    QStringLiteral("No se puede configurar impresora fiscal. Revise esten configurados los parametros en impresion.");
inline const QString kImpresionManualFiscal =
    QStringLiteral("No se puede utilizar la impresión manual con impresoras fiscales.");
inline const QString kYaSeEstaImprimiendoOSinImpresora =
    QStringLiteral("Ya se esta imprimiendo un documento. Intente mas tarde. O No hay impresora seleccionada.");

// Whether the protocol drives a second-generation printer over HTTP; every other is serial.
bool EsProtocoloHTTP(const QString& Protocolo);
// The corrected document of a credit note as the Epson HTTP printer takes it: the fiscal code of
// the type ("081" for FCA and for any type not in the table), the point of sale as five digits and
// the number as eight, joined by "-".
QString TextoComprobanteAsociado(const QString& TipoComprobanteAsociado, int PuntoVenta, int Numero);
