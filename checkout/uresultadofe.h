#pragma once
// The plain records of the electronic invoice that the checkout holds: the authority's answer
// to one CAE request (TFEResult) and the data of the invoice QR (TQRFE). The e-invoicing work
// fills them; the checkout stores and prints what they hold.

#include "platform/excepcion.h"

#include <QString>
#include <cstdint>

// The outcome of one CAE request or CAEA informing.
struct TFEResult {
  bool Aprobado = false;  // the authority approved the document (result "A" or "P")
  QString Mensaje;        // the authority's answer text (CAEA informing)
  bool Error = false;     // an error occurred while requesting
  QString CAE;            // the authorisation code (CAE or CAEA), 14 digits as text
  QString CAEFchVto;      // its due date, yyyymmdd as the authority sends it
  int Numero = -1;        // the document number requested; -1 until set
  QString MensajeError;
};

// Aprobado and Error false, Numero -1, CAE, CAEFchVto and MensajeError empty; Mensaje is left
// as it is.
void InicializarFEResult(TFEResult& Resultado);

// The invoice QR: each field is named after the JSON member it becomes.
struct TQRFE {
  QString fecha;          // the document date, as stored in the sale's fQR
  int64_t cuit = 0;       // the company's CUIT as a number
  int ptoVta = 0;         // the point of sale (the CAEA one for a CAEA document)
  int tipoCmp = 0;        // the authority's document type
  int nroCmp = 0;         // the document number
  double importe = 0;     // the document total
  QString moneda;         // "PES"
  double ctz = 0;         // 1.0
  int tipoDocRec = 0;     // the receiver's document type
  int64_t nroDocRec = 0;  // the receiver's document number
  QString tipoCodAut;     // "E" for a CAE, "A" for a CAEA
  double codAut = 0;      // the CAE or CAEA as a number
};

// --- The failures of an e-invoicing attempt ------------------------------------------------------
// Each kind is its own type so that the checkout's e-invoice step decides by the type what to do
// next (retry, fall back to the CAEA, stop the charge), while the message stays for the operator.

// The authority refused the document (result "R"), or approved it only partly without a CAE.
class EDocumentoRechazado : public Excepcion {
public:
  using Excepcion::Excepcion;
};

// The customer cannot be identified: neither a usable CUIT nor a document.
class EErrorCliente : public Excepcion {
public:
  using Excepcion::Excepcion;
};

// The document's total is not below the company's maximum e-invoice total; nothing was sent.
class EErrorMontoExcedido : public Excepcion {
public:
  using Excepcion::Excepcion;
};

// Any other failure of the request: a fault, an answer without what it must hold, a document
// the authority would refuse and that is therefore never sent.
class EErrorFEOthers : public Excepcion {
public:
  using Excepcion::Excepcion;
};

// The authority's last authorised number could not be read.
class EErrorObtUltComprobante : public Excepcion {
public:
  using Excepcion::Excepcion;
};

// The authority could not be reached, or the connection broke before an answer.
class EErrorConexion : public Excepcion {
public:
  using Excepcion::Excepcion;
};
