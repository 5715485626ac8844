#pragma once
// The model printer behind the simulator: what a fiscal printer holds (model, tax number, point of
// sale, registration number, document counters, VAT rates, an open document) and the answer it
// gives to each command of the identification, counters, drawer and status exchanges. A command it
// does not know gets the brand's "unknown command" status, so later work adds commands here.

#include "tools/impresora-fiscal-local/tramas.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <optional>

// A line the model printer sold, discounted or paid inside the open document.
struct TRenglonModelo {
  QByteArray Tipo;  // "item", "descuento", "recargo", "pago", "percepcion", "texto"
  QByteArray Texto;
  double Cantidad = 0;
  double Precio = 0;  // unit price, or the amount of a discount, payment or perception
  double Tasa = 0;    // VAT rate of an item
  bool Resta = false;
};

// The document the model printer has open, or one it closed or cancelled.
struct TDocumentoModelo {
  QByteArray Tipo;  // "tique", "factura", "nota-credito", "no-fiscal"; empty: none open
  char Letra = 0;   // A, B, C or M of an invoice or credit note
  int Numero = 0;   // the number it carries (its counter after the opening or the closing)
  QList<QByteArray> Cliente;  // the customer fields as they arrived
  QList<TRenglonModelo> Renglones;
  bool EnPago = false;  // a payment was registered: no more items
  bool Cancelado = false;
  double Total() const;  // items less subtracting items, discounts, surcharges, perceptions
  double Pagado() const;
};

struct TEstadoModelo {
  // Bematech and Bixolon: the model text they report; Hasar: the text of the initial-data query,
  // whose beginning names the model. Epson's model comes from its registration number.
  QByteArray Modelo;
  QByteArray Cuit = "30712345671";
  int PtoVta = 3;
  // Epson: its first three characters are the firmware code ("PEL" a TM-U220AF). Bematech and
  // Bixolon: its last five digits are the point of sale. Hasar: "HHD" in front is a PR4F.
  QByteArray NroRegistro;

  // The last number of each kind of document.
  int UltimaFacturaA = 45;
  int UltimaFacturaB = 120;
  int UltimaFacturaC = 31;
  int UltimoTique = 77;
  int UltimaNotaCreditoA = 7;
  int UltimaNotaCreditoB = 9;
  int UltimaNotaCreditoC = 4;

  QList<double> Alicuotas{21.0, 10.5, 27.0};
  // A document open on the printer. Tests may set it alone, as a document left open by an earlier
  // session whose kind the printer reports as the brand's default; the document commands keep it
  // equal to !Documento.Tipo.isEmpty().
  bool DocumentoAbierto = false;
  TDocumentoModelo Documento;
  QList<TDocumentoModelo> Emitidos;  // closed and cancelled documents, in order
  int CierresX = 0;
  int UltimoCierreZ = 11;  // the number of the last Z report
  // Where the fiscal day began in Emitidos: the Z report tallies what came after it.
  int InicioJornada = 0;
  bool SinCierreZ24hs = false;  // more than 24 hours since the last Z report
  int AperturasCajon = 0;       // drawer commands executed

  // Chosen status words that replace the ones the printer would compute, for every answer.
  // Epson, Epson 2G, Hasar: the 16-bit printer and fiscal words. Bematech, Bixolon: ST1 and ST2.
  // Fiscat: the printer word holds status bytes 1 (low byte) and 2 (high byte), the fiscal word
  // byte 3.
  std::optional<int> EstadoImpresora, EstadoFiscal;
  // Epson 2G: a chosen return code ("0000" is success).
  std::optional<int> CodigoRetorno;

  // Epson and Epson 2G: a document reprint started and not yet ended.
  bool Reimprimiendo = false;
  // Hasar and Fiscat.
  // Hasar: the customer block ("b") and the associated document (0x93) wait here for the opening
  // that takes them; the header and trailer lines ("]") by their number.
  QList<QByteArray> ClientePendiente;
  QByteArray DocumentoAsociado;
  QMap<int, QByteArray> LineasEncabezado;
};

// The printer a brand's simulator starts with: the fields above, with a model text and
// registration number of that brand.
TEstadoModelo ModeloPredeterminado(TMarcaSimulada Marca);

struct TRespuestaModelo {
  QByteArray Bytes;  // the whole answer as it goes on the wire (empty: the printer stays silent)
  QString Nombre;    // what the command was, for the journal ("estado", "desconocido" ...)
  bool Ejecutado = true;
};

// What one answer changes on top of the model (the faults a test switches on for one exchange).
struct TAjusteRespuesta {
  std::optional<int> EstadoImpresora, EstadoFiscal, CodigoRetorno;
  std::optional<int> Secuencia;  // the sequence byte the answer carries in place of the command's
};

// Executes the command on the model (counters, drawer) and lays out the answer of the brand.
TRespuestaModelo ResponderComando(TMarcaSimulada Marca, TEstadoModelo& Modelo, const TTramaRecibida& Trama,
                                  const TAjusteRespuesta& Ajuste = {});
