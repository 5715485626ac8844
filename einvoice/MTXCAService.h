#pragma once
// The message classes of the tax authority's itemised-invoice service WSMTXCA that the program
// uses: the document query (consultarComprobante) and the document with every element of the
// schema's ComprobanteType. One class per schema type, named as the type, one member per element
// with the element's name, in schema order; each lists its elements, with their presence, in
// Describir (MTXCAService.cpp). Unlike WSFEv1:
// - only the body element is in kEspacioMTXCA; the inner elements carry no namespace;
// - amounts, quantities, percentages and the exchange rate are Currency (four decimals), written
//   as xsd:decimal by the SOAP layer, never preformatted text;
// - dates are QDate, date-times QDateTime (invalid when absent);
// - codes are 16-bit, the point of sale 32-bit, document numbers, CUITs and the CAE 64-bit;
// - the three enumerations are enum classes, always written, read back by their text.
// Presence when writing: an optional text only when not empty, an optional number or amount only
// when not 0, an optional date when valid, nested objects always (they exist from construction),
// arrays when they hold items. Reading: an element missing from the answer leaves the member as
// constructed, so an answer without `comprobante` reads an empty document (CAE 0, invalid dates,
// amounts 0).
//
// The service's other operations (authorising, CAEA, parameter tables) are not bound: the
// program authorises and asks the last number through its own client (AFIPConnectorStandalone).
//
// The classes live in the namespace MTXCAService, named after the module.

#include "data/currency.h"
#include "einvoice/uservicios_afip.h"  // the namespace, kEspacioMTXCA
#include "einvoice/usoap.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// Registers the three enumerations and every class of this module with the SOAP layer's type
// registry under its own name in kEspacioMTXCA. Runs once however often it is called; thread-safe.
void RegistrarTiposMTXCA();

// The operations bound, in the order of the service's interface: consultarComprobante alone. Its
// body elements are the operation + "Request" and the operation + "Response"; its SOAP action is
// kEspacioMTXCA immediately followed by its name.
const QList<TOperacionSoap>& OperacionesWSMTXCA();

namespace MTXCAService {

// --- Enumerations --------------------------------------------------------------------------------

// "A", "O", "R". The first member carries the type's name (as the service's generated clients
// name it); it is written "A" all the same.
enum class ResultadoSimpleType { ResultadoSimpleType_A, O, R };
// "S", "N".
enum class SiNoSimpleType { S, N };
// "A" (CAE), "E" (CAEA).
enum class CodigoTipoAutorizacionSimpleType { A, E };

QString TextoEnumeracion(ResultadoSimpleType valor);
QString TextoEnumeracion(SiNoSimpleType valor);
QString TextoEnumeracion(CodigoTipoAutorizacionSimpleType valor);

// An enumeration element: always written, as its value's text. Read: a text of the enumeration
// sets the value, an absent or empty element leaves it; any other text is a broken answer
// (ETransportExecption, as the SOAP layer raises for a number that is no number).
void DescribirEnumeracion(TDescriptorSoap& d, const char* nombre, ResultadoSimpleType& valor);
void DescribirEnumeracion(TDescriptorSoap& d, const char* nombre, SiNoSimpleType& valor);
void DescribirEnumeracion(TDescriptorSoap& d, const char* nombre, CodigoTipoAutorizacionSimpleType& valor);

// --- Common types --------------------------------------------------------------------------------

class AuthRequestType : public TObjetoSoap {
public:
  QString token;
  QString sign;
  qint64 cuitRepresentada = 0;  // the company's CUIT
  void Describir(TDescriptorSoap& d) override;
};

class CodigoDescripcionType : public TObjetoSoap {
public:
  qint16 codigo = 0;
  QString descripcion;
  void Describir(TDescriptorSoap& d) override;
};

class ArrayCodigosDescripcionesType : public TArregloSoap<CodigoDescripcionType> {
public:
  ArrayCodigosDescripcionesType() : TArregloSoap(QStringLiteral("codigoDescripcion")) {}
};

// --- The document --------------------------------------------------------------------------------

class ComprobanteAsociadoType : public TObjetoSoap {
public:
  qint16 codigoTipoComprobante = 0;
  qint32 numeroPuntoVenta = 0;
  qint64 numeroComprobante = 0;
  qint64 cuit = 0;     // opt
  QDate fechaEmision;  // opt
  void Describir(TDescriptorSoap& d) override;
};

class ArrayComprobantesAsociadosType : public TArregloSoap<ComprobanteAsociadoType> {
public:
  ArrayComprobantesAsociadosType() : TArregloSoap(QStringLiteral("comprobanteAsociado")) {}
};

class PeriodoComprobantesAsociadosType : public TObjetoSoap {
public:
  QDate fechaDesde;
  QDate fechaHasta;
  void Describir(TDescriptorSoap& d) override;
};

class OtroTributoType : public TObjetoSoap {
public:
  qint16 codigo = 0;
  QString descripcion;  // opt
  Currency baseImponible;
  Currency importe;
  void Describir(TDescriptorSoap& d) override;
};

class ArrayOtrosTributosType : public TArregloSoap<OtroTributoType> {
public:
  ArrayOtrosTributosType() : TArregloSoap(QStringLiteral("otroTributo")) {}
};

class ItemType : public TObjetoSoap {
public:
  qint32 unidadesMtx = 0;  // opt
  QString codigoMtx;       // opt
  QString codigo;          // opt
  QString descripcion;
  Currency cantidad;  // opt
  qint16 codigoUnidadMedida = 0;
  Currency precioUnitario;       // opt
  Currency importeBonificacion;  // opt
  qint16 codigoCondicionIVA = 0;
  Currency importeIVA;  // opt
  Currency importeItem;
  void Describir(TDescriptorSoap& d) override;
};

class ArrayItemsType : public TArregloSoap<ItemType> {
public:
  ArrayItemsType() : TArregloSoap(QStringLiteral("item")) {}
};

class SubtotalIVAType : public TObjetoSoap {
public:
  qint16 codigo = 0;
  Currency importe;
  void Describir(TDescriptorSoap& d) override;
};

class ArraySubtotalesIVAType : public TArregloSoap<SubtotalIVAType> {
public:
  ArraySubtotalesIVAType() : TArregloSoap(QStringLiteral("subtotalIVA")) {}
};

class DatoAdicionalType : public TObjetoSoap {
public:
  qint16 t = 0;
  QString c1, c2, c3, c4, c5, c6;  // opt each
  void Describir(TDescriptorSoap& d) override;
};

class ArrayDatosAdicionalesType : public TArregloSoap<DatoAdicionalType> {
public:
  ArrayDatosAdicionalesType() : TArregloSoap(QStringLiteral("datoAdicional")) {}
};

class CompradorType : public TObjetoSoap {
public:
  qint16 codigoTipoDocumento = 0;
  qint64 numeroDocumento = 0;
  Currency porcentaje;
  void Describir(TDescriptorSoap& d) override;
};

class ArrayCompradoresType : public TArregloSoap<CompradorType> {
public:
  ArrayCompradoresType() : TArregloSoap(QStringLiteral("comprador")) {}
};

class ActividadType : public TObjetoSoap {
public:
  qint64 codigo = 0;
  void Describir(TDescriptorSoap& d) override;
};

class ArrayActividadesType : public TArregloSoap<ActividadType> {
public:
  ArrayActividadesType() : TArregloSoap(QStringLiteral("actividad")) {}
};

class ComprobanteType : public TObjetoSoap {
public:
  qint16 codigoTipoComprobante = 0;
  qint32 numeroPuntoVenta = 0;
  qint64 numeroComprobante = 0;
  QDate fechaEmision;  // opt
  // opt, but written always, as every enumeration
  CodigoTipoAutorizacionSimpleType codigoTipoAutorizacion = CodigoTipoAutorizacionSimpleType::A;
  qint64 codigoAutorizacion = 0;    // opt: the CAE or CAEA
  QDate fechaVencimiento;           // opt
  qint16 codigoTipoDocumento = 0;   // opt
  qint64 numeroDocumento = 0;       // opt
  qint16 condicionIVAReceptor = 0;  // opt
  Currency importeGravado;          // opt
  Currency importeNoGravado;        // opt
  Currency importeExento;           // opt
  Currency importeSubtotal;
  Currency importeOtrosTributos;  // opt
  Currency importeTotal;
  QString codigoMoneda;
  Currency cotizacionMoneda;                                          // opt
  SiNoSimpleType cancelaEnMismaMonedaExtranjera = SiNoSimpleType::S;  // opt
  QString observaciones;                                              // opt
  qint16 codigoConcepto = 0;
  QDate fechaServicioDesde;                                       // opt
  QDate fechaServicioHasta;                                       // opt
  QDate fechaVencimientoPago;                                     // opt
  QDateTime fechaHoraGen;                                         // opt: when it was processed
  ArrayComprobantesAsociadosType arrayComprobantesAsociados;      // opt
  PeriodoComprobantesAsociadosType periodoComprobantesAsociados;  // opt
  ArrayOtrosTributosType arrayOtrosTributos;                      // opt
  ArrayItemsType arrayItems;
  ArraySubtotalesIVAType arraySubtotalesIVA;        // opt
  ArrayDatosAdicionalesType arrayDatosAdicionales;  // opt
  ArrayCompradoresType arrayCompradores;            // opt
  ArrayActividadesType arrayActividades;            // opt
  void Describir(TDescriptorSoap& d) override;
};

// --- consultarComprobante ------------------------------------------------------------------------

class ConsultaComprobanteRequestType : public TObjetoSoap {
public:
  qint16 codigoTipoComprobante = 0;
  qint32 numeroPuntoVenta = 0;
  qint64 numeroComprobante = 0;
  void Describir(TDescriptorSoap& d) override;
};

// Written as the body element "consultarComprobanteRequest".
class ConsultarComprobanteRequestType : public TObjetoSoap {
public:
  AuthRequestType authRequest;
  ConsultaComprobanteRequestType consultaComprobanteRequest;
  void Describir(TDescriptorSoap& d) override;
};

// Read from the body element "consultarComprobanteResponse".
class ConsultarComprobanteResponseType : public TObjetoSoap {
public:
  ComprobanteType comprobante;                       // opt
  ArrayCodigosDescripcionesType arrayObservaciones;  // opt
  ArrayCodigosDescripcionesType arrayErrores;        // opt
  CodigoDescripcionType evento;                      // opt
  void Describir(TDescriptorSoap& d) override;
};

}  // namespace MTXCAService
