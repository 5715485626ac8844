#pragma once
// The tax authority's QR record of a stored sale, rebuilt from its row (the reprints and the
// report documents): the record's fixed fields, the document type, the receiver, the date,
// number, amount and authorisation code as stored.

#include "checkout/uresultadofe.h"

#include <QString>

class TDataSet;

// The issuer's fields: the company CUIT (CUITEmpresaNumero), currency "PES" at 1, and the CAEA
// ("A", the CAEA point of sale idPVCAEA) or CAE ("E", this station's point of sale idPV)
// authorisation. The other fields are cleared.
void InicializarQRFE(TQRFE& Datos, bool EsCAEA);
// The authority's document type, the CAE request's table: FCA 1, FCB 6, FCC 11, FCM 51, NCA 3,
// NCB 8, NCC 13, NCM 53; any other code (or a code not written exactly so) 1.
void AsignarTipoComprobanteQRFE(TQRFE& Datos, const QString& TipoComprobante);
// The receiver, the first rule that applies:
//   - a generic CUIT ("2000000001", "20111111112", "99999999", "20222222223", "0", "23232323"):
//     80 and 20111111112 when the company invoices through WSMTXCA, else 99 and 0;
//   - a CUIT of more than 10 characters that passes ValidarCUIT: 80 and its digits;
//   - a document of at least 4 characters: 96 and its number (0 when it is not one);
//   - neither a CUIT nor a document (both blank): 99 and 0, the final consumer;
//   - otherwise raises EErrorCliente "El cliente no tiene configurado CUIT / DNI.".
void AsignarReceptorQRFE(TQRFE& Datos, const QString& CUIT, const QString& Documento);
// The record of the sale row (idPVCAEA, idTipoDoc, sCuit, sDNI, fQR, idNumDoc, rTotBruto, CAE).
TQRFE QRFEDeVenta(TDataSet& Venta);
// The QR address of the stored sale: empty when its CAE has five characters or fewer. Raises
// what the record raises.
QString URLQRDeVenta(TDataSet& Venta);
