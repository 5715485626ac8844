// The JSON fiscal printer's exchange and its commands.
#include "fiscal/ImpresoraFiscalComponent.h"

#include "data/reloj.h"
#include "platform/excepcion.h"
#include "platform/httpcliente.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>

namespace {

std::mutex g_mutexHost;
QString g_host;
std::atomic<int> g_tiempoLecturaMs{60000};

const QByteArray kSinRespuesta = "{}";

// Sends one request; every failure is a missing answer.
QByteArray Intercambiar(const QString& Host, const QByteArray& Peticion) {
  TPeticionHttp p;
  p.Metodo = "POST";
  p.Url = "http://" + Host + "/fiscal.json";
  p.Cabeceras = {{"Content-Type", "application/json"}, {"Accept", "application/json"}, {"Connection", "keep-alive"}};
  p.Cuerpo = Peticion;
  p.TiempoConexionMs = TImpresoraFiscal::kTiempoConexionMs;
  p.TiempoLecturaMs = g_tiempoLecturaMs.load();
  try {
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    if (r.Codigo < 200 || r.Codigo > 299 || r.Cuerpo.isEmpty()) return kSinRespuesta;
    return r.Cuerpo;
  } catch (...) {
    return kSinRespuesta;
  }
}

bool Ocupada(const QByteArray& Respuesta) {
  return Respuesta.contains("\"ConsultarEstadoEspera\"") || Respuesta.contains("\"ControladorOcupado\"");
}

TJsonDocumento Parsear(const QByteArray& Respuesta) {
  TJsonDocumento doc;
  QString error;
  if (!JsonParsear(Respuesta, doc, &error)) throw Excepcion("Respuesta inválida de la impresora fiscal: " + error);
  return doc;
}

TJsonDocumento Comando(const QByteArray& Peticion) { return Parsear(TImpresoraFiscal::EnviarComando(Peticion)); }

// A request {"<Comando>":{...}} whose members the caller writes into the open parameter object.
class TPeticion {
public:
  explicit TPeticion(const char* Comando) {
    m_j.IniciarObjeto().Clave(QLatin1String(Comando)).IniciarObjeto();
  }
  TPeticion& Texto(const char* Clave, const QString& Valor) {
    m_j.Clave(QLatin1String(Clave)).Texto(Valor);
    return *this;
  }
  TPeticion& TextoOpcional(const char* Clave, const QString& Valor) {
    if (!Valor.isEmpty()) Texto(Clave, Valor);
    return *this;
  }
  template <typename E>
  TPeticion& Palabra(const char* Clave, E Valor) {
    return Texto(Clave, PalabraFiscal(Valor));
  }
  TPeticion& Decimal(const char* Clave, double Valor, int Decimales) {
    return Texto(Clave, TImpresoraFiscal::Decimal(Valor, Decimales));
  }
  TPeticion& Entero(const char* Clave, qint64 Valor) {
    m_j.Clave(QLatin1String(Clave)).Entero(Valor);
    return *this;
  }
  QByteArray Texto() {
    m_j.TerminarObjeto().TerminarObjeto();
    return m_j.Resultado();
  }

private:
  TEscritorJson m_j;
};

}  // namespace

void EstablecerHostImpresoraFiscal(const QString& Host) {
  std::lock_guard<std::mutex> bloqueo(g_mutexHost);
  g_host = Host;
}

QString HostImpresoraFiscal() {
  std::lock_guard<std::mutex> bloqueo(g_mutexHost);
  return g_host;
}

void TImpresoraFiscal::EstablecerTiempoLecturaMs(int Ms) { g_tiempoLecturaMs = Ms > 0 ? Ms : 60000; }

int TImpresoraFiscal::TiempoLecturaMs() { return g_tiempoLecturaMs.load(); }

QByteArray TImpresoraFiscal::EnviarComando(const QByteArray& Peticion) {
  // One copy of the host serves the whole exchange, its polls included.
  const QString host = HostImpresoraFiscal();
  QByteArray respuesta = Intercambiar(host, Peticion);
  // The wait is bounded twice: by the clock, and by the count of pauses it would take, so a pause
  // a test replaces still ends the loop.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEsperaMaximaMs);
  int esperadoMs = 0;
  while (Ocupada(respuesta) && esperadoMs < kEsperaMaximaMs && std::chrono::steady_clock::now() < limite) {
    Pausar(kPausaEsperaMs);
    esperadoMs += kPausaEsperaMs;
    respuesta = Intercambiar(host, R"({"ConsultarEstadoEspera":{}})");
  }
  return respuesta;
}

QString TImpresoraFiscal::Decimal(double Valor, int Decimales) {
  // QString::number writes the C locale's point and fixed notation for any magnitude.
  QString t = QString::number(Valor, 'f', Decimales);
  // A negative amount that rounds to zero is written as zero, not "-0.00".
  if (t.startsWith('-') && std::all_of(t.cbegin() + 1, t.cend(), [](QChar c) { return c == '0' || c == '.'; }))
    t.remove(0, 1);
  return t;
}

TJsonDocumento TImpresoraFiscal::ConsultarEstado() { return Comando(R"({"ConsultarEstado":{}})"); }

TJsonDocumento TImpresoraFiscal::ConsultarEstadoEspera() { return Comando(R"({"ConsultarEstadoEspera":{}})"); }

TJsonDocumento TImpresoraFiscal::AbrirCajonDinero() { return Comando(R"({"AbrirCajonDinero":{}})"); }

TJsonDocumento TImpresoraFiscal::Cancelar() { return Comando(R"({"Cancelar":{}})"); }

TJsonDocumento TImpresoraFiscal::AbrirDocumento(TTiposComprobante CodigoComprobante) {
  return Comando(TPeticion("AbrirDocumento").Palabra("CodigoComprobante", CodigoComprobante).Texto());
}

TJsonDocumento TImpresoraFiscal::ImprimirItem(const QString& Descripcion, double Cantidad, double PrecioUnitario,
                                              TCondicionesIVA CondicionIVA, double AlicuotaIVA,
                                              TModosDeMonto OperacionMonto,
                                              TModosDeImpuestosInternos TipoImpuestoInterno,
                                              double MagnitudImpuestoInterno, TModosDeDisplay ModoDisplay,
                                              TModosDePrecio ModoBaseTotal, int UnidadReferencia,
                                              const QString& CodigoProducto, const QString& CodigoInterno,
                                              TUnidadesMedida UnidadMedida) {
  return Comando(TPeticion("ImprimirItem")
                     .Texto("Descripcion", Descripcion)
                     .Decimal("Cantidad", Cantidad, 9)
                     .Decimal("PrecioUnitario", PrecioUnitario, 4)
                     .Palabra("CondicionIVA", CondicionIVA)
                     .Decimal("AlicuotaIVA", AlicuotaIVA, 2)
                     .Palabra("OperacionMonto", OperacionMonto)
                     .Palabra("TipoImpuestoInterno", TipoImpuestoInterno)
                     .Decimal("MagnitudImpuestoInterno", MagnitudImpuestoInterno, 2)
                     .Palabra("Mododisplay", ModoDisplay)
                     .Palabra("ModoBaseTotal", ModoBaseTotal)
                     .Entero("UnidadReferencia", UnidadReferencia)
                     .TextoOpcional("CodigoProducto", CodigoProducto)
                     .Texto("CodigoInterno", CodigoInterno)
                     .Palabra("UnidadMedida", UnidadMedida)
                     .Texto());
}

TJsonDocumento TImpresoraFiscal::ImprimirDescuentoItem(const QString& Descripcion, double Monto,
                                                       TModosDeDisplay ModoDisplay, TModosDePrecio ModoBaseTotal) {
  return Comando(TPeticion("ImprimirDescuentoItem")
                     .Texto("Descripcion", Descripcion)
                     .Decimal("Monto", Monto, 2)
                     .Palabra("Mododisplay", ModoDisplay)
                     .Palabra("ModoBaseTotal", ModoBaseTotal)
                     .Texto());
}

TJsonDocumento TImpresoraFiscal::ImprimirPago(const QString& Descripcion, double Monto, TModosDePago Operacion,
                                              TModosDeDisplay ModoDisplay, const QString& DescripcionAdicional,
                                              TTiposPago CodigoFormaPago, quint8 Cuotas, const QString& Cupones,
                                              const QString& Referencia) {
  return Comando(TPeticion("ImprimirPago")
                     .Texto("Descripcion", Descripcion)
                     .Decimal("Monto", Monto, 2)
                     .Palabra("Operacion", Operacion)
                     .Palabra("Mododisplay", ModoDisplay)
                     .Texto("DescripcionAdicional", DescripcionAdicional)
                     .Palabra("CodigoFormaPago", CodigoFormaPago)
                     .Texto("Cuotas", QString::number(Cuotas))
                     .Texto("Cupones", Cupones)
                     .Texto("Referencia", Referencia)
                     .Texto());
}

TJsonDocumento TImpresoraFiscal::CerrarDocumento(quint8 Copias, const QString& DireccionEMail) {
  return Comando(TPeticion("CerrarDocumento").Entero("Copias", Copias).Texto("DireccionEMail", DireccionEMail).Texto());
}

TJsonDocumento TImpresoraFiscal::CerrarJornadaFiscal(TTipoReporte Reporte) {
  return Comando(TPeticion("CerrarJornadaFiscal").Palabra("Reporte", Reporte).Texto());
}

TJsonDocumento TImpresoraFiscal::CerrarJornadaFiscalX() { return CerrarJornadaFiscal(TTipoReporte::trReporteX); }

TJsonDocumento TImpresoraFiscal::CerrarJornadaFiscalZ() { return CerrarJornadaFiscal(TTipoReporte::trReporteZ); }

TJsonDocumento TImpresoraFiscal::ImprimirTextoGenerico(const QString& Texto) {
  return Comando(TPeticion("ImprimirTextoGenerico").Texto("Texto", Texto).Texto("ModoDisplay", "DisplayNo").Texto());
}

TJsonDocumento TImpresoraFiscal::CargarDatosCliente(const QString& RazonSocial, const QString& NumeroDocumento,
                                                    TTiposDeResponsabilidadesCliente ResponsabilidadIVA,
                                                    TTiposDeDocumentoCliente TipoDocumento, const QString& Domicilio,
                                                    const QString& DatosAdicionales1,
                                                    const QString& DatosAdicionales2,
                                                    const QString& DatosAdicionales3) {
  return Comando(TPeticion("CargarDatosCliente")
                     .Texto("RazonSocial", RazonSocial)
                     .Texto("NumeroDocumento", NumeroDocumento)
                     .Palabra("ResponsabilidadIVA", ResponsabilidadIVA)
                     .Palabra("TipoDocumento", TipoDocumento)
                     .Texto("Domicilio", Domicilio)
                     .Texto("DatosAdicionales1", DatosAdicionales1)
                     .Texto("DatosAdicionales2", DatosAdicionales2)
                     .Texto("DatosAdicionales3", DatosAdicionales3)
                     .Texto());
}

TJsonDocumento TImpresoraFiscal::CopiarComprobante(TTiposComprobante CodigoComprobante, int NumeroComprobante) {
  return Comando(TPeticion("CopiarComprobante")
                     .Palabra("CodigoComprobante", CodigoComprobante)
                     .Entero("NumeroComprobante", NumeroComprobante)
                     .Texto());
}

void TImpresoraFiscal::ConfigurarZona(int NumeroLinea, const QString& Descripcion, const QString& IdentificadorZona,
                                      const QString& Atributos, const QString& Estacion, QByteArray& Respuesta) {
  Respuesta = EnviarComando(TPeticion("ConfigurarZona")
                                .Entero("NumeroLinea", NumeroLinea)
                                .TextoOpcional("Atributos", Atributos)
                                .TextoOpcional("Descripcion", Descripcion)
                                .Texto("Estacion", Estacion)
                                .Texto("IdentificadorZona", IdentificadorZona)
                                .Texto());
}
