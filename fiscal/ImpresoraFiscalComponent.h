#pragma once
// TImpresoraFiscal: the second-generation JSON fiscal printer over the local network. Every
// command is one HTTP POST of a JSON object to "http://" + host + "/fiscal.json"; the printer
// answers with a JSON object. The class holds no state and is never instantiated: the printer's
// host is one value of the module, which every caller sets from IPImpresora just before it sends.
//
// - EnviarComando never raises: a printer that cannot be reached, refuses, stays silent past the
//   read time-out, answers another status than 2xx or an empty body gives "{}", which lacks the
//   command's member (callers test EsRespuesta<C> of ImpresoraFiscal.h).
// - A busy printer answers "ControladorOcupado" (or names the wait); the exchange then polls with
//   ConsultarEstadoEspera every 250 ms, for at most two minutes, and the last answer is returned.
// - Each command writes its members in the printer's order, decimals as fixed-point texts with a
//   point whatever the locale (nothing process-wide is changed), and returns the parsed answer,
//   which the caller owns. An answer that is not JSON raises Excepcion "Respuesta inválida de la
//   impresora fiscal: " + the parser's text.

#include "fiscal/ImpresoraFiscal.h"
#include "platform/json.h"

#include <QByteArray>
#include <QString>

// The printer's host ("192.168.0.50", "impresora:8080"), used as written; guarded by a lock, as the
// main thread, the print worker and the local HTTP API's threads all set and read it.
void EstablecerHostImpresoraFiscal(const QString& Host);
QString HostImpresoraFiscal();

class TImpresoraFiscal {
public:
  TImpresoraFiscal() = delete;

  // How long a printer that took the connection may stay silent; 60000 ms by default, long enough
  // for a Z report to print before it answers. Tests shorten it.
  static void EstablecerTiempoLecturaMs(int Ms);
  static int TiempoLecturaMs();
  static constexpr int kTiempoConexionMs = 5000;
  static constexpr int kPausaEsperaMs = 250;
  static constexpr int kEsperaMaximaMs = 120000;

  // One exchange: the request text in, the answer text out ("{}" for none), busy answers waited out.
  static QByteArray EnviarComando(const QByteArray& Peticion);

  static TJsonDocumento ConsultarEstado();
  static TJsonDocumento ConsultarEstadoEspera();
  static TJsonDocumento AbrirDocumento(TTiposComprobante CodigoComprobante);
  static TJsonDocumento ImprimirItem(const QString& Descripcion, double Cantidad, double PrecioUnitario,
                                     TCondicionesIVA CondicionIVA, double AlicuotaIVA,
                                     TModosDeMonto OperacionMonto, TModosDeImpuestosInternos TipoImpuestoInterno,
                                     double MagnitudImpuestoInterno, TModosDeDisplay ModoDisplay,
                                     TModosDePrecio ModoBaseTotal, int UnidadReferencia,
                                     const QString& CodigoProducto, const QString& CodigoInterno,
                                     TUnidadesMedida UnidadMedida);
  static TJsonDocumento ImprimirDescuentoItem(const QString& Descripcion, double Monto, TModosDeDisplay ModoDisplay,
                                              TModosDePrecio ModoBaseTotal);
  static TJsonDocumento ImprimirPago(const QString& Descripcion, double Monto, TModosDePago Operacion,
                                     TModosDeDisplay ModoDisplay, const QString& DescripcionAdicional,
                                     TTiposPago CodigoFormaPago, quint8 Cuotas, const QString& Cupones,
                                     const QString& Referencia);
  static TJsonDocumento CerrarDocumento(quint8 Copias, const QString& DireccionEMail);
  static TJsonDocumento CerrarJornadaFiscal(TTipoReporte Reporte);
  static TJsonDocumento CerrarJornadaFiscalX();
  static TJsonDocumento CerrarJornadaFiscalZ();
  static TJsonDocumento ImprimirTextoGenerico(const QString& Texto);
  static TJsonDocumento CargarDatosCliente(const QString& RazonSocial, const QString& NumeroDocumento,
                                           TTiposDeResponsabilidadesCliente ResponsabilidadIVA,
                                           TTiposDeDocumentoCliente TipoDocumento, const QString& Domicilio,
                                           const QString& DatosAdicionales1, const QString& DatosAdicionales2,
                                           const QString& DatosAdicionales3);
  static TJsonDocumento AbrirCajonDinero();
  static TJsonDocumento CopiarComprobante(TTiposComprobante CodigoComprobante, int NumeroComprobante);
  static TJsonDocumento Cancelar();
  // The answer is handed back as text, unparsed.
  static void ConfigurarZona(int NumeroLinea, const QString& Descripcion, const QString& IdentificadorZona,
                             const QString& Atributos, const QString& Estacion, QByteArray& Respuesta);

  // A decimal member: fixed notation with that many decimals and a point, never an exponent.
  static QString Decimal(double Valor, int Decimales);
};
