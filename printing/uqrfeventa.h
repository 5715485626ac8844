#pragma once
// The tax authority's QR record of a stored sale, rebuilt from its row (the reprints and the
// report documents): the record's fixed fields, the document type, the receiver, the date,
// number, amount and authorisation code as stored.

#include "checkout/uresultadofe.h"

#include <QString>

class TDataSet;

// The issuer's fields: the company CUIT, currency "PES" at 1, and the CAEA ("A", the CAEA point
// of sale) or CAE ("E", this station's point of sale) authorisation.
void InicializarQRFE(TQRFE& Datos, bool EsCAEA);
// FCA 1, FCB 6, FCC 11, FCM 51, NCA 3, NCB 8, NCC 13, NCM 53; anything else 1.
void AsignarTipoComprobanteQRFE(TQRFE& Datos, const QString& TipoComprobante);
// An 11-digit CUIT gives kind 80 with it; else a DNI of digits kind 96; neither: kind 99 and 0
// (the final consumer). Raises "El cliente no tiene configurado CUIT / DNI." for a tax number
// or document that holds something but no usable number.
void AsignarReceptorQRFE(TQRFE& Datos, const QString& CUIT, const QString& Documento);
// The record of the sale row (idPVCAEA, idTipoDoc, sCuit, sDNI, fQR, idNumDoc, rTotBruto, CAE).
TQRFE QRFEDeVenta(TDataSet& Venta);
// The QR address of the stored sale: empty when its CAE has five characters or fewer. Raises
// what the record raises.
QString URLQRDeVenta(TDataSet& Venta);
