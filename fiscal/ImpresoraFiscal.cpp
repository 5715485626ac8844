/*
 * Turns parsed printer answers into state sets, a condition summary, a document number and a
 * waiting flag, and maps numeric unit codes to the printer's units. Each answer accessor goes
 * through the same private readers: find the command's member, step into "Estado", pick the
 * "Fiscal" or "Impresora" array, then turn its words into bits through the tables of
 * TVocabularioFiscal. Missing members fall back to an empty set or 0, while an unknown word throws
 * Excepcion. The functions share no mutable state, so they can be called in any order.
 */
#include "fiscal/ImpresoraFiscal.h"

#include <optional>

namespace {

// Searches the word table linearly and casts the matching index to E, which is right only while
// the table keeps the enumeration's order. "ErrorEjecucion" sits at index 12 and so gives
// efErrorEjecucion. The optional keeps "not found" apart from the valid ordinal 0.
template <typename E>
std::optional<E> ValorDePalabra(const QString& Texto) {
  const auto& palabras = TVocabularioFiscal<E>::Palabras;
  for (std::size_t i = 0; i < palabras.size(); ++i)
    if (Texto == QLatin1String(palabras[i].data(), qsizetype(palabras[i].size()))) return E(int(i));
  return std::nullopt;
}

// Both arguments go into one arg() call, so a "%1" inside the printer's text is shown as it came
// instead of being replaced.
[[noreturn]] void PalabraNoReconocida(const char* Funcion, const QString& Texto) {
  throw Excepcion(QStringLiteral("%1: parametro \"%2\" no reconocido.").arg(QLatin1String(Funcion), Texto));
}

// Builds the set by OR-ing one bit per element, so repeated words and their order make no
// difference. For the fiscal state, ["DocumentoAbierto", "ErrorEjecucion"] sets bits 11 and 12,
// giving 0x1800. The first unknown word throws out of the loop and the partly built set is lost.
template <typename C, typename Leer>
C ConjuntoDeArreglo(const TJsonValor& Arreglo, Leer LeerPalabra) {
  C conjunto;
  if (!Arreglo.IsArray()) return conjunto;
  for (const TJsonValor& elemento : Arreglo.GetArray()) conjunto.Incluir(LeerPalabra(JsonValorComoTexto(elemento)));
  return conjunto;
}

// The member named after the command; nullptr when the answer is not an object or lacks it.
const TJsonValor* MiembroComando(const TJsonValor& Respuesta, const char* Comando) {
  return JsonMiembro(Respuesta, Comando);
}

// The array "Fiscal" or "Impresora" of the command's "Estado"; nullptr when any level is missing.
const TJsonValor* ArregloEstado(const TJsonValor& Respuesta, const char* Comando, const char* Arreglo) {
  // Each level is checked before the next is dereferenced. The final member may be of another type
  // than an array; ConjuntoDeArreglo deals with that.
  const TJsonValor* comando = MiembroComando(Respuesta, Comando);
  if (!comando) return nullptr;
  const TJsonValor* estado = JsonMiembro(*comando, "Estado");
  if (!estado) return nullptr;
  return JsonMiembro(*estado, Arreglo);
}

// Tests presence alone: an answer that carries the member but reports an error state still counts
// as the command's answer.
bool EsRespuesta(const TJsonValor& Respuesta, const char* Comando) {
  return MiembroComando(Respuesta, Comando) != nullptr;
}

TConjuntoEstadoFiscal EstadoFiscalDe(const TJsonValor& Respuesta, const char* Comando) {
  const TJsonValor* arreglo = ArregloEstado(Respuesta, Comando, "Fiscal");
  return arreglo ? ConjuntoEstadoFiscal(*arreglo) : TConjuntoEstadoFiscal();
}

TConjuntoEstadoImpresora EstadoImpresoraDe(const TJsonValor& Respuesta, const char* Comando) {
  const TJsonValor* arreglo = ArregloEstado(Respuesta, Comando, "Impresora");
  return arreglo ? ConjuntoEstadoImpresora(*arreglo) : TConjuntoEstadoImpresora();
}

}  // namespace

// PalabraFiscal calls this just before indexing its word table, so it must throw: returning would
// let that index run outside the array.
void ValorFiscalFueraDeRango(std::string_view Tipo, int Ordinal) {
  throw Excepcion(QStringLiteral("Valor fuera del vocabulario de la impresora fiscal: %1 %2")
                      .arg(QLatin1String(Tipo.data(), qsizetype(Tipo.size())))
                      .arg(Ordinal));
}

TEstadoFiscal StrToEstadoFiscal(const QString& Texto) {
  if (auto v = ValorDePalabra<TEstadoFiscal>(Texto)) return *v;
  // The callee is [[noreturn]], which is why no return statement follows.
  PalabraNoReconocida("StrToEstadoFiscal", Texto);
}

TEstadoImpresora StrToEstadoImpresora(const QString& Texto) {
  if (auto v = ValorDePalabra<TEstadoImpresora>(Texto)) return *v;
  PalabraNoReconocida("StrToEstadoImpresora", Texto);
}

TConjuntoEstadoFiscal ConjuntoEstadoFiscal(const TJsonValor& Arreglo) {
  return ConjuntoDeArreglo<TConjuntoEstadoFiscal>(Arreglo, StrToEstadoFiscal);
}

TConjuntoEstadoImpresora ConjuntoEstadoImpresora(const TJsonValor& Arreglo) {
  return ConjuntoDeArreglo<TConjuntoEstadoImpresora>(Arreglo, StrToEstadoImpresora);
}

// The tests are independent, so several flags can be set together, and each branch clears Normal
// itself. FaltaPapelReceipt with TapaAbierta (bits 4 and 5, 0x30) gives PocoPapel, SinPapel and
// TapaAbierta, with Normal false. A new condition must clear Normal too, or the summary
// contradicts itself.
TCondicionImpresora CondicionDeEstadoImpresora(TConjuntoEstadoImpresora Estado) {
  TCondicionImpresora c;
  if (Estado.Contiene(TEstadoImpresora::eiFaltaPapelJournal) ||
      Estado.Contiene(TEstadoImpresora::eiFaltaPapelReceipt)) {
    c.PocoPapel = true;
    c.SinPapel = true;
    c.Normal = false;
  }
  if (Estado.Contiene(TEstadoImpresora::eiImpresoraOffLine)) {
    c.Offline = true;
    c.Normal = false;
  }
  if (Estado.Contiene(TEstadoImpresora::eiTapaAbierta)) {
    c.TapaAbierta = true;
    c.Normal = false;
  }
  if (Estado.Contiene(TEstadoImpresora::eiErrorImpresora)) {
    c.ErrorMecanico = true;
    c.Normal = false;
  }
  return c;
}

// Normal is not consulted; the list is empty only because no other flag is set. A paper sensor
// yields two lines, since the summary sets both paper flags.
QStringList DescribirCondicionImpresora(const TCondicionImpresora& Condicion) {
  QStringList lineas;
  if (Condicion.PocoPapel) lineas << QStringLiteral("Poco Papel");
  if (Condicion.SinPapel) lineas << QStringLiteral("Sin Papel");
  if (Condicion.Offline) lineas << QStringLiteral("Offline");
  if (Condicion.TapaAbierta) lineas << QStringLiteral("Tapa Abierta");
  if (Condicion.ErrorMecanico) lineas << QStringLiteral("Error Mecánico");
  return lineas;
}

// The codes are not the ordinals of TUnidadesMedida, although they agree up to 27. Code 41 is
// umMiligramo, whose ordinal is 38, and 96 is umPack, whose ordinal is 49, so a cast cannot
// replace this switch.
TUnidadesMedida UnidadMedidaDesdeCodigo(int Codigo) {
  switch (Codigo) {
    case 1: return TUnidadesMedida::umKilo;
    case 2: return TUnidadesMedida::umMetro;
    case 3: return TUnidadesMedida::umMetroCuadrado;
    case 4: return TUnidadesMedida::umMetroCubico;
    case 5: return TUnidadesMedida::umLitro;
    case 8: return TUnidadesMedida::umPar;
    case 9: return TUnidadesMedida::umDocena;
    case 14: return TUnidadesMedida::umGramo;
    case 15: return TUnidadesMedida::umMilimetro;
    case 16: return TUnidadesMedida::umMilimetroCubico;
    case 20: return TUnidadesMedida::umCentimetro;
    case 27: return TUnidadesMedida::umCentimetroCubico;
    case 41: return TUnidadesMedida::umMiligramo;
    case 47: return TUnidadesMedida::umMililitro;
    case 96: return TUnidadesMedida::umPack;
    case 98: return TUnidadesMedida::umOtrasUnidades;
    default: return TUnidadesMedida::umUnidad;  // 0 and 7 name the unit itself
  }
}

// The accessors of each command, over the shared readers above.
#define MOSTROVA_RESPUESTA(Nombre, Miembro) \
  bool EsRespuesta##Nombre(const TJsonValor& Respuesta) { return EsRespuesta(Respuesta, Miembro); }
// Nombre is pasted into the function's name, while Miembro is the JSON key looked up at run time.
// Keeping them apart lets the Z and X accessors read the same member.
#define MOSTROVA_ESTADO_FISCAL(Nombre, Miembro) \
  TConjuntoEstadoFiscal EstadoFiscal##Nombre(const TJsonValor& Respuesta) { return EstadoFiscalDe(Respuesta, Miembro); }
// Defines two functions. The condition accessor reads the array again from the answer, so it
// throws on an unknown word just as the set accessor does.
#define MOSTROVA_ESTADO_IMPRESORA(Nombre, Miembro)                                \
  TConjuntoEstadoImpresora EstadoImpresora##Nombre(const TJsonValor& Respuesta) { \
    return EstadoImpresoraDe(Respuesta, Miembro);                                 \
  }                                                                               \
  TCondicionImpresora CondicionImpresora##Nombre(const TJsonValor& Respuesta) {   \
    return CondicionDeEstadoImpresora(EstadoImpresoraDe(Respuesta, Miembro));     \
  }

// The generated names must match the header's declarations; a mistyped Nombre still compiles here
// and shows up only when a caller fails to link. Commands differ in what they get:
// AbrirCajonDinero and the two reports have no printer state, and ConsultarEstado has no fiscal
// state.
MOSTROVA_RESPUESTA(CargarDatosCliente, "CargarDatosCliente")
MOSTROVA_ESTADO_FISCAL(CargarDatosCliente, "CargarDatosCliente")
MOSTROVA_ESTADO_IMPRESORA(CargarDatosCliente, "CargarDatosCliente")

MOSTROVA_RESPUESTA(AbrirCajonDinero, "AbrirCajonDinero")
MOSTROVA_ESTADO_FISCAL(AbrirCajonDinero, "AbrirCajonDinero")

MOSTROVA_RESPUESTA(CerrarJornadaFiscalZ, "CerrarJornadaFiscal")
MOSTROVA_ESTADO_FISCAL(CerrarJornadaFiscalZ, "CerrarJornadaFiscal")
MOSTROVA_RESPUESTA(CerrarJornadaFiscalX, "CerrarJornadaFiscal")
MOSTROVA_ESTADO_FISCAL(CerrarJornadaFiscalX, "CerrarJornadaFiscal")

MOSTROVA_RESPUESTA(CerrarDocumento, "CerrarDocumento")
MOSTROVA_ESTADO_FISCAL(CerrarDocumento, "CerrarDocumento")
MOSTROVA_ESTADO_IMPRESORA(CerrarDocumento, "CerrarDocumento")

MOSTROVA_RESPUESTA(ImprimirPago, "ImprimirPago")
MOSTROVA_ESTADO_FISCAL(ImprimirPago, "ImprimirPago")
MOSTROVA_ESTADO_IMPRESORA(ImprimirPago, "ImprimirPago")

MOSTROVA_RESPUESTA(ImprimirDescuentoItem, "ImprimirDescuentoItem")
MOSTROVA_ESTADO_FISCAL(ImprimirDescuentoItem, "ImprimirDescuentoItem")
MOSTROVA_ESTADO_IMPRESORA(ImprimirDescuentoItem, "ImprimirDescuentoItem")

MOSTROVA_RESPUESTA(ImprimirItem, "ImprimirItem")
MOSTROVA_ESTADO_FISCAL(ImprimirItem, "ImprimirItem")
MOSTROVA_ESTADO_IMPRESORA(ImprimirItem, "ImprimirItem")

MOSTROVA_RESPUESTA(AbrirDocumento, "AbrirDocumento")
MOSTROVA_ESTADO_FISCAL(AbrirDocumento, "AbrirDocumento")
MOSTROVA_ESTADO_IMPRESORA(AbrirDocumento, "AbrirDocumento")

MOSTROVA_RESPUESTA(ConsultarEstado, "ConsultarEstado")
MOSTROVA_ESTADO_IMPRESORA(ConsultarEstado, "ConsultarEstado")

#undef MOSTROVA_RESPUESTA
#undef MOSTROVA_ESTADO_FISCAL
#undef MOSTROVA_ESTADO_IMPRESORA

int NumeroComprobanteAbierto(const TJsonValor& Respuesta) {
  // The result 0 covers a missing command, a missing number and an unreadable one alike, so a
  // caller cannot tell these cases apart from the value.
  const TJsonValor* comando = MiembroComando(Respuesta, "AbrirDocumento");
  if (!comando) return 0;
  const TJsonValor* numero = JsonMiembro(*comando, "NumeroComprobante");
  if (!numero) return 0;
  if (numero->IsInt()) return numero->GetInt();
  // Some firmware may quote its numbers; a quoted whole number reads the same, anything else is 0.
  if (numero->IsString()) {
    bool ok = false;
    // toInt reads base 10, so leading zeros are harmless: "00000123" gives 123. Text such as
    // "12.5", or a number too large for an int, clears ok and ends as 0.
    const int n = QString::fromUtf8(numero->GetString(), int(numero->GetStringLength())).toInt(&ok);
    return ok ? n : 0;
  }
  return 0;
}

// Only the member's presence counts, not its content. False does not mean that the command
// succeeded: an empty object "{}" gives false as well, so the command's own EsRespuesta test is
// still needed.
bool EsperandoControlador(const TJsonValor& Respuesta) {
  return EsRespuesta(Respuesta, "ConsultarEstadoEspera") || EsRespuesta(Respuesta, "ControladorOcupado");
}
