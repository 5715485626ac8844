#pragma once
// The vocabulary of the second-generation JSON fiscal printer and the model that reads its answers.
//
// The printer names every enumerated value by a word ("TiqueFacturaA", "Efectivo"). Each
// enumeration below is declared in the printer's order, and its wire word is the value's name
// without the two-letter prefix (tcFacturaA travels as "FacturaA"); the word tables sit beside the
// enumerations in TVocabularioFiscal, and a static_assert keeps each table as long as its type.
// The ordinals matter: the fiscal and printer states are bit sets, bit n for value n, and callers
// that store a document kind as a number use the ordinal of TTiposComprobante.
//
// The answer model reads a parsed answer (JsonParsear): whether it belongs to the command, the
// fiscal and printer state sets under "Estado", a summary of the printer's condition and the
// number of an opened document. A failed exchange answers "{}", so callers test EsRespuesta<C>
// first; the other accessors still give the empty set or 0 when their member is missing rather
// than touching a member that is not there. A state word outside the vocabulary raises.

#include "platform/excepcion.h"
#include "platform/json.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <initializer_list>
#include <string_view>
#include <type_traits>

// ---------------------------------------------------------------------------------------------
// Enumerations sent in requests

enum class TCondicionesIVA { ciNoGravado, ciExento, ciGravado };

enum class TModosDeMonto { mmModoSumaMonto, mmModoRestaMonto };

enum class TModosDeImpuestosInternos { miIIVariableKIVA, miIIVariablePorcentual, miIIFijoKIVA, miIIFijoMonto };

enum class TModosDeDisplay { mdDisplayNo, mdDisplaySi, mdDisplayRep };

enum class TModosDePrecio { mpModoPrecioBase, mpModoPrecioTotal };

enum class TModosDePago { mpPagar, mpAnular };

enum class TTipoReporte { trReporteX, trReporteZ };

enum class TTiposDeResponsabilidadesCliente {
  rcResponsableInscripto,
  rcResponsableExento,
  rcNoResponsable,
  rcConsumidorFinal,
  rcNoCategorizado,
  rcMonotributo,
  rcMonotributoSocial,
  rcEventual,
  rcEventualSocial,
};

enum class TTiposDeDocumentoCliente {
  dcTipoCUIT,
  dcTipoCUIL,
  dcTipoLE,
  dcTipoLC,
  dcTipoDNI,
  dcTipoPasaporte,
  dcTipoCI,
  dcTipoNinguno,
};

// The document codes of AbrirDocumento and CopiarComprobante. The stored-sale reprint passes the
// kind as its ordinal: 18, 19, 23 and 30 are TiqueFacturaA, B, C and M.
enum class TTiposComprobante {
  tcNoDocumento,
  tcFacturaA,
  tcNotaDeDebitoA,
  tcNotaDeCreditoA,
  tcReciboA,
  tcFacturaB,
  tcNotaDeDebitoB,
  tcNotaDeCreditoB,
  tcReciboB,
  tcFacturaC,
  tcNotaDeDebitoC,
  tcNotaDeCreditoC,
  tcReciboC,
  tcFacturaM,
  tcNotaDeDebitoM,
  tcNotaDeCreditoM,
  tcReciboM,
  tcInformeDiarioDeCierre,
  tcTiqueFacturaA,
  tcTiqueFacturaB,
  tcTique,
  tcRemitoR,
  tcTiqueNotaCredito,
  tcTiqueFacturaC,
  tcTiqueNotaCreditoA,
  tcTiqueNotaCreditoB,
  tcTiqueNotaCreditoC,
  tcTiqueNotaDebitoA,
  tcTiqueNotaDebitoB,
  tcTiqueNotaDebitoC,
  tcTiqueFacturaM,
  tcTiqueNotaCreditoM,
  tcTiqueNotaDebitoM,
  tcRemitoX,
  tcReciboX,
  tcPresupuestoX,
  tcInformeDeAuditoria,
  tcComprobanteDonacion,
  tcGenerico,
  tcMensajeCF,
  tcEstadisticaDeVentaHorariaYPorRubro,
  tcDetalleDeVentas,
  tcCambioFechaHora,
  tcCambioCategorizacionIVA,
  tcCambioInscripcionIngBrutos,
  tcPruebaPerifericos,
};

// The unit of an item.
enum class TUnidadesMedida {
  umSinDescripcion,
  umKilo,
  umMetro,
  umMetroCuadrado,
  umMetroCubico,
  umLitro,
  umKWH,
  umUnidad,
  umPar,
  umDocena,
  umQuilate,
  umMillar,
  umMegaUInterActAntib,
  umUnidadInternaActInmung,
  umGramo,
  umMilimetro,
  umMilimetroCubico,
  umKilometro,
  umHectolitro,
  umMegaUnidadIntActInmung,
  umCentimetro,
  umKilogramoActivo,
  umGramoActivo,
  umGramoBase,
  umUIACTHOR,
  umJuegoPaqueteMazoNaipes,
  umMUIACTHOR,
  umCentimetroCubico,
  umUIACTANT,
  umTonelada,
  umDecametroCubico,
  umHectometroCubico,
  umKilometroCubico,
  umMicrogramo,
  umNanogramo,
  umPicogramo,
  umMUIACTANT,
  umUIACTIG,
  umMiligramo,
  umMililitro,
  umCurie,
  umMilicurie,
  umMicrocurie,
  umUInterActHormonal,
  umMegaUInterActHor,
  umKilogramoBase,
  umGruesa,
  umMUIACTIG,
  umKilogramoBruto,
  umPack,
  umHorma,
  umDonacion,
  umAjustes,
  umAnulacion,
  umSenasAnticipos,
  umOtrasUnidades,
  umBonificacion,
};

// The payment medium.
enum class TTiposPago {
  tpCambio,
  tpCartaDeCreditoDocumentario,
  tpCartaDeCreditoSimple,
  tpCheque,
  tpChequeCancelatorios,
  tpCreditoDocumentario,
  tpCuentaCorriente,
  tpDeposito,
  tpEfectivo,
  tpEndosoDeCheque,
  tpFacturaDeCredito,
  tpGarantiaBancaria,
  tpGiro,
  tpLetraDeCambio,
  tpMedioDePagoDeComercioExterior,
  tpOrdenDePagoDocumentaria,
  tpOrdenDePagoSimple,
  tpPagoContraReembolso,
  tpRemesaDocumentaria,
  tpRemesaSimple,
  tpTarjetaDeCredito,
  tpTarjetaDeDebito,
  tpTicket,
  tpTransferenciaBancaria,
  tpTransferenciaNoBancaria,
  tpOtrosMediosPago,
};

// ---------------------------------------------------------------------------------------------
// Enumerations read from answers

enum class TEstadoFiscal {
  efErrorMemoriaFiscal,
  efErrorMemoriaTrabajo,
  efErrorMemoriaAuditoria,
  efErrorGeneral,
  efErrorParametro,
  efErrorEstado,
  efErrorAritmetico,
  efMemoriaFiscalLlena,
  efMemoriaFiscalCasiLlena,
  efMemoriaFiscalInicializada,
  efDocumentoFiscalAbierto,
  efDocumentoAbierto,
  efErrorEjecucion,  // bit 0x1000: the command was refused in the printer's present state
};

enum class TEstadoImpresora {
  eiImpresoraOcupada,
  eiErrorImpresora,
  eiImpresoraOffLine,
  eiFaltaPapelJournal,
  eiFaltaPapelReceipt,
  eiTapaAbierta,
  eiCajonAbierto,
  eiOrLogico,
};

// ---------------------------------------------------------------------------------------------
// The rest of the protocol's vocabulary that the program declares; nothing sends or reads it yet.

enum class TTipoReporteJornada { rjAcumuladoPLUs, rjAcumuladoFamilias };

enum class TOpcionCajero {
  ocAcumulacionUnCajero,
  ocAcumulacionTodosLosCajeros,
  ocAcumulacionTotalCajeros,
  ocAcumulacionTotalDiario,
};

enum class TTiposDeAjustes { taAjusteNeg, taAjustePos, taBonificacionGeneral };

enum class TImpresionSubtotal { isImprimeSubtotal, isNoImprimeSubtotal };

// ---------------------------------------------------------------------------------------------
// The wire words, in each enumeration's order. TVocabularioFiscal<E>::Palabras[n] is the word of
// the value with ordinal n; Nombre names the type in messages.

template <typename E>
struct TVocabularioFiscal;

#define MOSTROVA_VOCABULARIO_FISCAL(Tipo, Ultimo, ...)                                               \
  template <>                                                                                        \
  struct TVocabularioFiscal<Tipo> {                                                                  \
    static constexpr std::string_view Nombre = #Tipo;                                                \
    static constexpr std::array Palabras = std::to_array<std::string_view>({__VA_ARGS__});           \
    static_assert(Palabras.size() == std::size_t(Tipo::Ultimo) + 1, "one word per value of " #Tipo); \
  }

MOSTROVA_VOCABULARIO_FISCAL(TCondicionesIVA, ciGravado, "NoGravado", "Exento", "Gravado");
MOSTROVA_VOCABULARIO_FISCAL(TModosDeMonto, mmModoRestaMonto, "ModoSumaMonto", "ModoRestaMonto");
MOSTROVA_VOCABULARIO_FISCAL(TModosDeImpuestosInternos, miIIFijoMonto, "IIVariableKIVA", "IIVariablePorcentual",
                            "IIFijoKIVA", "IIFijoMonto");
MOSTROVA_VOCABULARIO_FISCAL(TModosDeDisplay, mdDisplayRep, "DisplayNo", "DisplaySi", "DisplayRep");
MOSTROVA_VOCABULARIO_FISCAL(TModosDePrecio, mpModoPrecioTotal, "ModoPrecioBase", "ModoPrecioTotal");
MOSTROVA_VOCABULARIO_FISCAL(TModosDePago, mpAnular, "Pagar", "Anular");
MOSTROVA_VOCABULARIO_FISCAL(TTipoReporte, trReporteZ, "ReporteX", "ReporteZ");
MOSTROVA_VOCABULARIO_FISCAL(TTiposDeResponsabilidadesCliente, rcEventualSocial, "ResponsableInscripto",
                            "ResponsableExento", "NoResponsable", "ConsumidorFinal", "NoCategorizado", "Monotributo",
                            "MonotributoSocial", "Eventual", "EventualSocial");
MOSTROVA_VOCABULARIO_FISCAL(TTiposDeDocumentoCliente, dcTipoNinguno, "TipoCUIT", "TipoCUIL", "TipoLE", "TipoLC",
                            "TipoDNI", "TipoPasaporte", "TipoCI", "TipoNinguno");
MOSTROVA_VOCABULARIO_FISCAL(TTiposComprobante, tcPruebaPerifericos, "NoDocumento", "FacturaA", "NotaDeDebitoA",
                            "NotaDeCreditoA", "ReciboA", "FacturaB", "NotaDeDebitoB", "NotaDeCreditoB", "ReciboB",
                            "FacturaC", "NotaDeDebitoC", "NotaDeCreditoC", "ReciboC", "FacturaM", "NotaDeDebitoM",
                            "NotaDeCreditoM", "ReciboM", "InformeDiarioDeCierre", "TiqueFacturaA", "TiqueFacturaB",
                            "Tique", "RemitoR", "TiqueNotaCredito", "TiqueFacturaC", "TiqueNotaCreditoA",
                            "TiqueNotaCreditoB", "TiqueNotaCreditoC", "TiqueNotaDebitoA", "TiqueNotaDebitoB",
                            "TiqueNotaDebitoC", "TiqueFacturaM", "TiqueNotaCreditoM", "TiqueNotaDebitoM", "RemitoX",
                            "ReciboX", "PresupuestoX", "InformeDeAuditoria", "ComprobanteDonacion", "Generico",
                            "MensajeCF", "EstadisticaDeVentaHorariaYPorRubro", "DetalleDeVentas", "CambioFechaHora",
                            "CambioCategorizacionIVA", "CambioInscripcionIngBrutos", "PruebaPerifericos");
MOSTROVA_VOCABULARIO_FISCAL(TUnidadesMedida, umBonificacion, "SinDescripcion", "Kilo", "Metro", "MetroCuadrado",
                            "MetroCubico", "Litro", "KWH", "Unidad", "Par", "Docena", "Quilate", "Millar",
                            "MegaUInterActAntib", "UnidadInternaActInmung", "Gramo", "Milimetro", "MilimetroCubico",
                            "Kilometro", "Hectolitro", "MegaUnidadIntActInmung", "Centimetro", "KilogramoActivo",
                            "GramoActivo", "GramoBase", "UIACTHOR", "JuegoPaqueteMazoNaipes", "MUIACTHOR",
                            "CentimetroCubico", "UIACTANT", "Tonelada", "DecametroCubico", "HectometroCubico",
                            "KilometroCubico", "Microgramo", "Nanogramo", "Picogramo", "MUIACTANT", "UIACTIG",
                            "Miligramo", "Mililitro", "Curie", "Milicurie", "Microcurie", "UInterActHormonal",
                            "MegaUInterActHor", "KilogramoBase", "Gruesa", "MUIACTIG", "KilogramoBruto", "Pack",
                            "Horma", "Donacion", "Ajustes", "Anulacion", "SenasAnticipos", "OtrasUnidades",
                            "Bonificacion");
MOSTROVA_VOCABULARIO_FISCAL(TTiposPago, tpOtrosMediosPago, "Cambio", "CartaDeCreditoDocumentario",
                            "CartaDeCreditoSimple", "Cheque", "ChequeCancelatorios", "CreditoDocumentario",
                            "CuentaCorriente", "Deposito", "Efectivo", "EndosoDeCheque", "FacturaDeCredito",
                            "GarantiaBancaria", "Giro", "LetraDeCambio", "MedioDePagoDeComercioExterior",
                            "OrdenDePagoDocumentaria", "OrdenDePagoSimple", "PagoContraReembolso", "RemesaDocumentaria",
                            "RemesaSimple", "TarjetaDeCredito", "TarjetaDeDebito", "Ticket", "TransferenciaBancaria",
                            "TransferenciaNoBancaria", "OtrosMediosPago");
MOSTROVA_VOCABULARIO_FISCAL(TEstadoFiscal, efErrorEjecucion, "ErrorMemoriaFiscal", "ErrorMemoriaTrabajo",
                            "ErrorMemoriaAuditoria", "ErrorGeneral", "ErrorParametro", "ErrorEstado", "ErrorAritmetico",
                            "MemoriaFiscalLlena", "MemoriaFiscalCasiLlena", "MemoriaFiscalInicializada",
                            "DocumentoFiscalAbierto", "DocumentoAbierto", "ErrorEjecucion");
MOSTROVA_VOCABULARIO_FISCAL(TEstadoImpresora, eiOrLogico, "ImpresoraOcupada", "ErrorImpresora", "ImpresoraOffLine",
                            "FaltaPapelJournal", "FaltaPapelReceipt", "TapaAbierta", "CajonAbierto", "OrLogico");
MOSTROVA_VOCABULARIO_FISCAL(TTipoReporteJornada, rjAcumuladoFamilias, "AcumuladoPLUs", "AcumuladoFamilias");
MOSTROVA_VOCABULARIO_FISCAL(TOpcionCajero, ocAcumulacionTotalDiario, "AcumulacionUnCajero",
                            "AcumulacionTodosLosCajeros", "AcumulacionTotalCajeros", "AcumulacionTotalDiario");
MOSTROVA_VOCABULARIO_FISCAL(TTiposDeAjustes, taBonificacionGeneral, "AjusteNeg", "AjustePos", "BonificacionGeneral");
MOSTROVA_VOCABULARIO_FISCAL(TImpresionSubtotal, isNoImprimeSubtotal, "ImprimeSubtotal", "NoImprimeSubtotal");

#undef MOSTROVA_VOCABULARIO_FISCAL

// How many values an enumeration of the vocabulary has.
template <typename E>
inline constexpr int CantidadValoresFiscales = int(TVocabularioFiscal<E>::Palabras.size());

// Raises the failure of a value outside its enumeration (a number cast to the type).
[[noreturn]] void ValorFiscalFueraDeRango(std::string_view Tipo, int Ordinal);

// The wire word of a value, as the requests write it. A value outside its enumeration (only a
// number cast to the type can be one) raises Excepcion "Valor fuera del vocabulario de la
// impresora fiscal: <type> <ordinal>" rather than send a word the printer would refuse.
template <typename E>
QString PalabraFiscal(E Valor) {
  static_assert(std::is_enum_v<E>);
  const int n = int(Valor);
  if (n < 0 || n >= CantidadValoresFiscales<E>) ValorFiscalFueraDeRango(TVocabularioFiscal<E>::Nombre, n);
  const std::string_view p = TVocabularioFiscal<E>::Palabras[std::size_t(n)];
  return QString::fromLatin1(p.data(), qsizetype(p.size()));
}

// ---------------------------------------------------------------------------------------------
// State sets

// A set of values of an enumeration of at most 16 values, bit n for the value of ordinal n, held
// in the bits of B (quint16 for the fiscal state, quint8 for the printer state).
template <typename E, typename B>
class TConjuntoFiscal {
  static_assert(CantidadValoresFiscales<E> <= int(sizeof(B) * 8), "the set's bits hold every value");

public:
  using TBits = B;
  constexpr TConjuntoFiscal() = default;
  constexpr TConjuntoFiscal(std::initializer_list<E> Valores) {
    for (E v : Valores) Incluir(v);
  }
  static constexpr TConjuntoFiscal DesdeBits(B Bits) {
    TConjuntoFiscal c;
    c.FBits = B(Bits & Todos());
    return c;
  }
  constexpr B Bits() const { return FBits; }
  constexpr bool Contiene(E Valor) const { return (FBits & Bit(Valor)) != 0; }
  constexpr bool Vacio() const { return FBits == 0; }
  constexpr void Incluir(E Valor) { FBits = B(FBits | Bit(Valor)); }
  friend constexpr bool operator==(TConjuntoFiscal a, TConjuntoFiscal b) { return a.FBits == b.FBits; }

private:
  static constexpr B Bit(E Valor) { return B(B(1) << int(Valor)); }
  static constexpr B Todos() { return B(~(~0u << CantidadValoresFiscales<E>)); }
  B FBits = 0;
};

// The fiscal state of an answer: 16 bits, so that callers test ErrorEjecucion as bit 0x1000.
using TConjuntoEstadoFiscal = TConjuntoFiscal<TEstadoFiscal, quint16>;
// The printer state of an answer: 8 bits.
using TConjuntoEstadoImpresora = TConjuntoFiscal<TEstadoImpresora, quint8>;

// The value whose word equals the text exactly (case counts). Any other text raises Excepcion
// "StrToEstadoFiscal: parametro "<text>" no reconocido." (StrToEstadoImpresora in the other's).
TEstadoFiscal StrToEstadoFiscal(const QString& Texto);
TEstadoImpresora StrToEstadoImpresora(const QString& Texto);

// The set of a JSON array of words, each element read as text in order (a number as its digits,
// which no word matches). A word outside the vocabulary raises StrToEstado…'s failure; a value
// that is not an array gives the empty set.
TConjuntoEstadoFiscal ConjuntoEstadoFiscal(const TJsonValor& Arreglo);
TConjuntoEstadoImpresora ConjuntoEstadoImpresora(const TJsonValor& Arreglo);

// ---------------------------------------------------------------------------------------------
// The printer's condition

// A summary of the printer state for the operator. Normal is true only when none of the others is.
struct TCondicionImpresora {
  bool Normal = true;
  bool PocoPapel = false;
  bool SinPapel = false;
  bool Offline = false;
  bool TapaAbierta = false;
  bool ErrorMecanico = false;
  friend bool operator==(const TCondicionImpresora&, const TCondicionImpresora&) = default;
};

// Either paper sensor sets PocoPapel and SinPapel (the printer does not tell a low roll from an
// empty one); off-line, an open cover and a printer error set theirs. Busy, an open drawer and the
// logical-or bit change nothing.
TCondicionImpresora CondicionDeEstadoImpresora(TConjuntoEstadoImpresora Estado);

// The operator's texts of the flags that are set, in this order: "Poco Papel", "Sin Papel",
// "Offline", "Tapa Abierta", "Error Mecánico". A normal printer gives an empty list.
QStringList DescribirCondicionImpresora(const TCondicionImpresora& Condicion);

// The printer's unit for the tax authority's numeric unit code that the catalogue stores; a code
// the printer has no unit for gives Unidad.
TUnidadesMedida UnidadMedidaDesdeCodigo(int Codigo);

// ---------------------------------------------------------------------------------------------
// Answer accessors, named after the command whose answer they read. EsRespuesta<C> is true when
// the answer object has the member C; EstadoFiscal<C> and EstadoImpresora<C> read the arrays
// "Fiscal" and "Impresora" of the member "Estado" of C (a missing one gives the empty set, a word
// outside the vocabulary raises); CondicionImpresora<C> summarises EstadoImpresora<C>.

bool EsRespuestaCargarDatosCliente(const TJsonValor& Respuesta);
TConjuntoEstadoFiscal EstadoFiscalCargarDatosCliente(const TJsonValor& Respuesta);
TConjuntoEstadoImpresora EstadoImpresoraCargarDatosCliente(const TJsonValor& Respuesta);
TCondicionImpresora CondicionImpresoraCargarDatosCliente(const TJsonValor& Respuesta);

bool EsRespuestaAbrirCajonDinero(const TJsonValor& Respuesta);
TConjuntoEstadoFiscal EstadoFiscalAbrirCajonDinero(const TJsonValor& Respuesta);

// The Z and the X report both answer under the member "CerrarJornadaFiscal"; each report has its
// own pair so that a caller names the one it ran.
bool EsRespuestaCerrarJornadaFiscalZ(const TJsonValor& Respuesta);
TConjuntoEstadoFiscal EstadoFiscalCerrarJornadaFiscalZ(const TJsonValor& Respuesta);
bool EsRespuestaCerrarJornadaFiscalX(const TJsonValor& Respuesta);
TConjuntoEstadoFiscal EstadoFiscalCerrarJornadaFiscalX(const TJsonValor& Respuesta);

bool EsRespuestaCerrarDocumento(const TJsonValor& Respuesta);
TConjuntoEstadoFiscal EstadoFiscalCerrarDocumento(const TJsonValor& Respuesta);
TConjuntoEstadoImpresora EstadoImpresoraCerrarDocumento(const TJsonValor& Respuesta);
TCondicionImpresora CondicionImpresoraCerrarDocumento(const TJsonValor& Respuesta);

bool EsRespuestaImprimirPago(const TJsonValor& Respuesta);
TConjuntoEstadoFiscal EstadoFiscalImprimirPago(const TJsonValor& Respuesta);
TConjuntoEstadoImpresora EstadoImpresoraImprimirPago(const TJsonValor& Respuesta);
TCondicionImpresora CondicionImpresoraImprimirPago(const TJsonValor& Respuesta);

bool EsRespuestaImprimirDescuentoItem(const TJsonValor& Respuesta);
TConjuntoEstadoFiscal EstadoFiscalImprimirDescuentoItem(const TJsonValor& Respuesta);
TConjuntoEstadoImpresora EstadoImpresoraImprimirDescuentoItem(const TJsonValor& Respuesta);
TCondicionImpresora CondicionImpresoraImprimirDescuentoItem(const TJsonValor& Respuesta);

bool EsRespuestaImprimirItem(const TJsonValor& Respuesta);
TConjuntoEstadoFiscal EstadoFiscalImprimirItem(const TJsonValor& Respuesta);
TConjuntoEstadoImpresora EstadoImpresoraImprimirItem(const TJsonValor& Respuesta);
TCondicionImpresora CondicionImpresoraImprimirItem(const TJsonValor& Respuesta);

bool EsRespuestaAbrirDocumento(const TJsonValor& Respuesta);
TConjuntoEstadoFiscal EstadoFiscalAbrirDocumento(const TJsonValor& Respuesta);
TConjuntoEstadoImpresora EstadoImpresoraAbrirDocumento(const TJsonValor& Respuesta);
TCondicionImpresora CondicionImpresoraAbrirDocumento(const TJsonValor& Respuesta);
// The number of the opened document, "NumeroComprobante" of "AbrirDocumento"; 0 when missing or
// not a whole number.
int NumeroComprobanteAbierto(const TJsonValor& Respuesta);

bool EsRespuestaConsultarEstado(const TJsonValor& Respuesta);
TConjuntoEstadoImpresora EstadoImpresoraConsultarEstado(const TJsonValor& Respuesta);
TCondicionImpresora CondicionImpresoraConsultarEstado(const TJsonValor& Respuesta);

// True while the printer is still working on a command: the answer has a member
// "ConsultarEstadoEspera" or "ControladorOcupado".
bool EsperandoControlador(const TJsonValor& Respuesta);
