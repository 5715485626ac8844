// The e-invoice thread: its run, the failure table of its request loop and its main-thread parts.
#include "einvoice/uafipthread.h"

#include "checkout/ucobrarventa.h"
#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "data/globales_impresion.h"
#include "data/globales_memoria.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "einvoice/ufallbackfe.h"
#include "einvoice/usoap.h"
#include "platform/memtable.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>
#include <QMutex>
#include <cmath>
#include <cxxabi.h>
#include <typeinfo>

namespace {

// These texts do double duty: many are stored in MensajeError, which RecuperarCAE hands to the
// fallback as its motive, and are raised as the exception text when the fallback resolves nothing.
const QString kOcupado = QStringLiteral("Ya se esta realizando una Factura Electrónica o Imprimiendo. Intente mas tarde.");
const QString kNoResponde = QStringLiteral("Error de Factura Electrónica. ARCA no responde.");
const QString kSinUltimo = QStringLiteral("No se puede obtener el numero del ultimo comprobante emitido.");
const QString kTextoKeyCrt = QStringLiteral(
    "Verifique que estén configurados el archivo .key y el certificado .crt en la configuración del punto de venta.");
const QString kTextoMonto =
    QStringLiteral("Verifique el total de la factura electronica, supera el monto maximo configurado.");
const QString kTextoCliente =
    QStringLiteral("El cliente no tiene configurado CUIT / DNI. Configúralo y vuelve a intentar.");
const QString kTextoConexion = QStringLiteral("Error de Conexión con ARCA.");
const QString kTextoFE = QStringLiteral("Error de Factura Electrónica.");
const QString kFinLinea = QStringLiteral("\r\n");

QString VerdaderoFalso(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }

// The failure's class as its name reads in the log ("EErrorFEOthers", "Excepcion").
QString NombreClase(const std::exception& e) {
  // typeid on a reference to a polymorphic class gives the dynamic type, so a failure caught as
  // std::exception still yields its own class name.
  const char* nombre = typeid(e).name();
  int estado = 0;
  // The demangler allocates its result with malloc, hence std::free and not delete. If it fails,
  // the raw name is used instead, and freeing the null pointer does nothing.
  char* legible = abi::__cxa_demangle(nombre, nullptr, nullptr, &estado);
  const QString texto = QString::fromLatin1(estado == 0 && legible ? legible : nombre);
  std::free(legible);
  return texto;
}

// --- The e-invoicing core as the thread's services --------------------------------------------------

class TServiciosHiloAfipNucleo : public IServiciosHiloAfip {
public:
  bool FEDummy(bool& AppServer, bool& AuthServer, bool& DbServer) override {
    return TAFIPFEv1::FEDummy(AppServer, AuthServer, DbServer);
  }
  // The leading :: is required: the unqualified name would find this member first and call itself
  // without end. The same holds for SolicitarCAE below.
  bool IniciarSesionFE() override { return ::IniciarSesionFE(); }
  void UltimoComprobanteAutorizado(int64_t CUIT, int32_t PtoVta, const QString& TipoComprobante,
                                   TFEConsultarUltimoAutorizadoResult& Resultado) override {
    // Token and sign are read at each call and not kept in this object, so the login has to come
    // before this request.
    TAFIPFEv1::UltimoComprobanteAutorizado(TokenFE(), SignFE(), CUIT, PtoVta, TipoComprobante, Resultado);
  }
  void SolicitarCAE(const QString& TipoComprobante, TDataSet& Renglones, TDataSet& Clientes, int32_t CbteTipo,
                    int32_t PtoVta, int32_t UltimoNumero, int64_t NumeroAsociado, Currency PercepcionRG5329,
                    const QString& DocumentoComprador, TFEResult& Resultado) override {
    ::SolicitarCAE(TipoComprobante, Renglones, Clientes, CbteTipo, PtoVta, UltimoNumero, false, NumeroAsociado,
                   PercepcionRG5329, DocumentoComprador, Resultado);
  }
  bool ConsultarComprobante(int32_t PtoVta, const QString& TipoComprobante, int32_t Numero,
                            TDocumentoAutorizadoFE& Documento) override {
    return RecuperarDocumentoAutorizado(PtoVta, TipoComprobante, Numero, Documento);
  }
};

// Guards g_servicios, which may be replaced while another thread is being built. A null pointer
// there means that the default services are in use.
QMutex g_mutexServicios;
std::shared_ptr<IServiciosHiloAfip> g_servicios;

// Money to the cent, for comparing totals exactly.
int64_t Centavos(double Importe) { return std::llround(Importe * 100.0); }

}  // namespace

// --- Services ------------------------------------------------------------------------------------

std::shared_ptr<IServiciosHiloAfip> ServiciosHiloAfipPorDefecto() {
  // A local static is built once, on first use, even when several threads arrive together. The
  // object has no state, so all threads can share it.
  static const auto nucleo = std::make_shared<TServiciosHiloAfipNucleo>();
  return nucleo;
}

// Returns a copy of the shared pointer made under the lock, so the caller's services stay alive
// even if others are installed afterwards.
std::shared_ptr<IServiciosHiloAfip> ServiciosHiloAfip() {
  QMutexLocker l(&g_mutexServicios);
  return g_servicios ? g_servicios : ServiciosHiloAfipPorDefecto();
}

// Installing null brings back the default services. A TAfipThread takes its services in its
// constructor, so a change here reaches only threads created later.
void InstalarServiciosHiloAfip(std::shared_ptr<IServiciosHiloAfip> Servicios) {
  QMutexLocker l(&g_mutexServicios);
  g_servicios = std::move(Servicios);
}

bool ServicioFEDisponible(IServiciosHiloAfip& Servicios) {
  // Only a call that returns false is repeated, up to three times. An answer that reports one
  // server down, such as app and auth true but db false, is final and gives false at once.
  for (int i = 0; i < 3; ++i) {
    bool app = false, auth = false, db = false;
    if (Servicios.FEDummy(app, auth, db)) return app && auth && db;
  }
  return false;
}

// The same receiver the CAE request writes (einvoice/ucae.cpp), so a kept or recovered document
// is compared with what this charge would send.
QString CompradorFE(TDataSet& Clientes, const QString& DocumentoCliente) {
  // Gives type and number joined by one space, for example "96 12345678", or an empty string when
  // ReceptorFE finds no receiver. RecuperarDocumentoSinGuardar builds the same form by hand from
  // the authority's answer, so both must change together.
  qint32 tipo = 0;
  qint64 numero = 0;
  if (!ReceptorFE(Clientes, DocumentoCliente, tipo, numero)) return QString();
  return QString::number(tipo) + QLatin1Char(' ') + QString::number(numero);
}

bool AutorizacionCorresponde(const TVentaEnCurso::TAutorizacionSinGuardar& Guardada, const QString& TipoComprobante,
                             int PuntoVenta, const QString& Comprador, double Total) {
  // Totals are compared as whole cents, so binary rounding noise does not matter: 100.004 and
  // 100.00 both become 10000 and match, while 100.01 becomes 10001 and does not.
  return !Guardada.CAE.isEmpty() && Guardada.TipoComprobante == TipoComprobante && Guardada.PuntoVenta == PuntoVenta &&
         Guardada.Comprador == Comprador && Centavos(Guardada.Total.ADouble()) == Centavos(Total);
}

// --- The thread ----------------------------------------------------------------------------------

TAfipThread::TAfipThread() : Servicios(ServiciosHiloAfip()) {
  // Has effect only if set before start(), which is why it is done in the constructor.
  setStackSize(4 * 1024 * 1024);
  // With this as context object, the callback runs in the thread that created the object and not
  // in the worker, so AlTerminar is delivered through that thread's event loop.
  connect(this, &QThread::finished, this, [this] {
    if (AlTerminar) AlTerminar(*this);
  });
}

// Qt aborts the program if a QThread is destroyed while running, and run() uses the members about
// to go. On a thread that was never started, wait() returns at once.
TAfipThread::~TAfipThread() { wait(); }

// Call it before start(): the run then works on its own tables and not on the sale's datasets,
// which belong to the caller. Each copy is left on its first row for whoever reads it next.
void TAfipThread::CopiarEntradas(TDataSet& RenglonesVenta, TDataSet& ClientesVenta) {
  Renglones = std::make_unique<TMemTable>();
  CopiarDataSet(*Renglones, RenglonesVenta, true);
  Renglones->First();
  Clientes = std::make_unique<TMemTable>();
  CopiarRegistroADataSetMemoria(*Clientes, ClientesVenta);
  Clientes->First();
}

// Meant for after the run, as it reads the run's results. What it returns can come back as
// AutorizacionGuardada in a later run, where ReutilizarAutorizacionGuardada checks it against the
// charge.
std::optional<TVentaEnCurso::TAutorizacionSinGuardar> TAfipThread::AutorizacionParaGuardar() const {
  if (EsPSP || !MensajeExcepcion.isEmpty()) return std::nullopt;
  // An ordinary approval needs a code of 14 characters and an expiry of 8, such as "20300131",
  // both after trimming. With EsCAEA set, a code that is not blank is enough.
  const bool caeValido = Resultado.CAE.trimmed().size() == 14 && Resultado.CAEFchVto.trimmed().size() == 8;
  if (!EsCAEA && !caeValido) return std::nullopt;
  if (EsCAEA && Resultado.CAE.trimmed().isEmpty()) return std::nullopt;
  TVentaEnCurso::TAutorizacionSinGuardar a;
  a.CAE = Resultado.CAE;
  a.CAEFchVto = Resultado.CAEFchVto;
  a.Numero = Numero;
  a.EsCAEA = EsCAEA;
  a.TipoComprobante = TipoDoc;
  a.PuntoVenta = idPV.toInt();
  a.Comprador = Clientes ? CompradorFE(*Clientes, DocumentoCliente) : QString();
  a.Total = Currency::DesdeDouble(Total);
  return a;
}

// An exception that left run() would end the program, so each failure of Execute becomes
// MensajeExcepcion. A text there also makes AutorizacionParaGuardar return nothing.
void TAfipThread::run() {
  try {
    Execute();
  } catch (const std::exception& e) {
    MensajeExcepcion = MensajeDe(e);
  } catch (...) {
    MensajeExcepcion = kTextoFE;
  }
  // A raised error never leaves the flag set by this run.
  SoltarBandera();
}

void TAfipThread::SoltarBandera() {
  // Only the run that took the flag may give it back. ManejarFallo often releases it before run()
  // does so again; without this test, the second call would clear a flag that a print or another
  // request had taken in between.
  if (!m_tomoBandera) return;
  m_tomoBandera = false;
  ImpresionEnCurso = false;
}

// Tries the cheapest source first: the kept approval, then the last authorised document if it has
// no sale, and only then a new request. It ends normally with a result, with Resuelto set by the
// fallback, or without either when offline; other endings are exceptions that run() turns into
// text.
void TAfipThread::Execute() {
  Resuelto = false;
  Reutilizado = false;
  MensajeExcepcion.clear();
  InicializarFEResult(Resultado);
  // Without CopiarEntradas the tables would be null, and they are dereferenced from here on,
  // starting with the reuse check.
  if (!Renglones) Renglones = std::make_unique<TMemTable>();
  if (!Clientes) Clientes = std::make_unique<TMemTable>();

  // An approval kept from this sale's failed save needs no request at all.
  if (ReutilizarAutorizacionGuardada()) return;

  // Comes after the reuse check, so a kept approval serves offline too. The flag has not been
  // taken yet, so there is nothing to release.
  if (offline) {
    EscribirLog(QStringLiteral("Modo Offline, se OMITE hacer factura electronica"));
    return;
  }

  // Tested and set in one step: two requests (or a request and a print) never both pass.
  if (!TomarImpresionEnCurso()) {
    // The flag belongs to someone else here, and m_tomoBandera stays false so that run() does not
    // clear it.
    MensajeError = kOcupado;
    RecuperarOLanzar(MensajeError);
    return;
  }
  m_tomoBandera = true;
  EscribirLog(QStringLiteral("Solicitando Aprobación en ARCA"));
  int intento = 0;

  // Both start as false so that an exception leaves a usable value: if the login raises, dummy
  // keeps its answer and the log line shows which step failed.
  bool dummy = false, login = false;
  try {
    dummy = ServicioFEDisponible();
    login = Servicios->IniciarSesionFE();
  } catch (const std::exception&) {
    // The login's failure is its own log line; here it only means the authority did not answer.
  }
  if (!dummy || !login) {
    EscribirLog(QStringLiteral("Error de Factura Electrónica. ARCA no responde. fe_dummy=") + VerdaderoFalso(dummy) +
                QStringLiteral("; fe_login=") + VerdaderoFalso(login));
    // Released before the fallback, which may then run while a print or another request takes the
    // flag.
    SoltarBandera();
    MensajeError = kNoResponde;
    RecuperarOLanzar(MensajeError);
    return;
  }

  const int32_t ptoVta = idPV.toInt();
  // Asked once; every try of the loop uses this same answer. If Exito is false, that is raised
  // inside the loop and so goes through the failure table.
  Servicios->UltimoComprobanteAutorizado(CUITEmpresaNumero(), ptoVta, TipoDoc, UltimoAutorizado);

  // Must come before any new request: if this sale was already authorised but not saved, asking
  // again would give it a second document.
  if (!RecuperarDocumentoSinGuardar()) {
    do {
      ++intento;
      try {
        if (!UltimoAutorizado.Exito) throw Excepcion(kSinUltimo);
        // The authority's own type and point of sale win; zero means it gave none, and then the
        // values are derived from TipoDoc and idPV.
        const int32_t tipo = UltimoAutorizado.CbteTipo > 0 ? UltimoAutorizado.CbteTipo : CbteTipoAFIP(TipoDoc);
        const int32_t pv = UltimoAutorizado.PtoVta > 0 ? UltimoAutorizado.PtoVta : ptoVta;
        Servicios->SolicitarCAE(TipoDoc, *Renglones, *Clientes, tipo, pv, UltimoAutorizado.CbteNro, NumeroAsociado,
                                OtrasPercepciones, DocumentoCliente, Resultado);
        Numero = Resultado.Numero;
      } catch (const std::exception& e) {
        ManejarFallo(e, intento);
      }
    } while (Resultado.Error && intento <= 4 && !Resuelto);
  }

  // The label is a widget, so it may be touched only from the main thread.
  EnHiloPrincipal([this] { LimpiarEstado(); });
  SoltarBandera();
}

// Ends in one of three ways: it returns with Resultado.Error true and the loop tries again, it
// returns with Resuelto set because the fallback found a way, or it throws and the request is
// over. dynamic_cast also matches derived classes, so a row for a base class must stay below the
// rows of its subclasses.
void TAfipThread::ManejarFallo(const std::exception& Fallo, int Intento) {
  const QString mensaje = MensajeDe(Fallo);
  auto limpiar = [this] { EnHiloPrincipal([this] { LimpiarEstado(); }); };
  // The rows that end the request: no retry, the flag back, and the ticket forgotten when asked.
  auto terminar = [this](bool Reintentar, bool OlvidarTicket) {
    Resultado.Error = Reintentar;
    SoltarBandera();
    if (OlvidarTicket) LimpiarTokenSignAFIP();
  };

  if (dynamic_cast<const EErrorKeyCrt*>(&Fallo)) {
    limpiar();
    EscribirLog(QStringLiteral("EErrorKeyCrt: no se hace PSP."));
    EscribirLog(QStringLiteral("Error en FE: ") + kTextoKeyCrt);
    terminar(false, true);
    throw Excepcion(kTextoKeyCrt);
  }
  if (dynamic_cast<const EErrorMontoExcedido*>(&Fallo)) {
    limpiar();
    EscribirLog(QStringLiteral("EErrorMontoExcedido: no se hace PSP."));
    EscribirLog(QStringLiteral("Error: El total de la factura electronica, supera el monto maximo configurado."));
    terminar(false, false);
    MensajeError = kTextoMonto;
    EsCAEA = false;
    throw Excepcion(MensajeError);
  }
  if (dynamic_cast<const EErrorObtUltComprobante*>(&Fallo)) {
    limpiar();
    EscribirLog(QStringLiteral("EErrorObtUltComprobante"));
    // Passing true does not bring another try by itself: RecuperarOLanzar either comes back with
    // Resuelto set, which ends the loop, or throws. The row for ETransportExecption works the same
    // way.
    terminar(true, true);
    MensajeError = QStringLiteral("Error al obtener Numeracion de ultimo comprobante autorizado.");
    RecuperarOLanzar(MensajeError);
    return;
  }
  if (dynamic_cast<const EErrorTokenSign*>(&Fallo)) {
    limpiar();
    EscribirLog(QStringLiteral("EErrorTokenSign"));
    terminar(false, true);
    // Tested in this order: the last match wins.
    MensajeError = QStringLiteral("Error al obtener Token y Sign ARCA. Verifique su conexión a internet.");
    if (mensaje.contains(QLatin1String("ns1:cms.cert.expired")))
      MensajeError =
          QStringLiteral("ERROR: Certificado Expirado. Consulte la ayuda en línea para generar un nuevo certificado.");
    if (mensaje.contains(QLatin1String("ns1:coe.notAuthorized")))
      MensajeError = QStringLiteral("ERROR: Computador No Autorizado.");
    if (mensaje.contains(QLatin1String("ns1:cms.cert.untrusted")))
      MensajeError = QStringLiteral("ERROR: Certificado No Valido.");
    RecuperarOLanzar(MensajeError);
    return;
  }
  if (dynamic_cast<const EDocumentoRechazado*>(&Fallo)) {
    limpiar();
    EscribirLog(QStringLiteral("EDocumentoRechazado"));
    // An unidentified buyer above the limit, or a missing receiver condition: the same document
    // would be refused again, so neither the ticket nor a fallback would help.
    const bool sinFallback = mensaje.contains(QLatin1String("10015")) || mensaje.contains(QLatin1String("10242"));
    // With 10015 or 10242 in the message the ticket is kept and the exception below skips the
    // fallback; any other refusal drops the ticket and goes to RecuperarOLanzar.
    terminar(false, !sinFallback);
    MensajeError = QStringLiteral("Documento rechazado por ARCA.") + kFinLinea + mensaje;
    if (mensaje.contains(QLatin1String("10015")))
      MensajeError = QStringLiteral(
                         "Documento rechazado por ARCA, el monto de este comprobante es mayor al permitido para "
                         "emitir a clientes sin identificar.") +
                     kFinLinea + QStringLiteral("Por favor identifique el cliente con su DNI o CUIT.");
    else if (mensaje.contains(QLatin1String("10242")))
      MensajeError = QStringLiteral(
          "Documento rechazado por ARCA, campo faltante Condicion IVA Receptor, avisar a programación.");
    if (sinFallback) throw Excepcion(MensajeError);
    RecuperarOLanzar(MensajeError);
    return;
  }
  if (dynamic_cast<const ETransportExecption*>(&Fallo)) {
    limpiar();
    EscribirLog(QStringLiteral("ETransportExecption"));
    terminar(true, true);
    MensajeError = QStringLiteral("Error de Conexión con ARCA. ") + mensaje;
    RecuperarOLanzar(MensajeError);
    return;
  }
  if (dynamic_cast<const EErrorConexion*>(&Fallo)) {
    EscribirLog(QStringLiteral("EErrorConexion"));
    // Tries 1 and 2 return early with the flag still held and the label untouched, since the
    // request goes on. Try 3 cleans up and turns to the fallback.
    if (Intento <= 2) {
      Resultado.Error = true;
      return;
    }
    limpiar();
    terminar(false, true);
    MensajeError = kTextoConexion;
    RecuperarOLanzar(kTextoConexion);
    EscribirLog(QStringLiteral("Error en FE: Error de Conexión con ARCA."));
    return;
  }
  if (dynamic_cast<const EErrorCliente*>(&Fallo)) {
    limpiar();
    EscribirLog(QStringLiteral("EErrorCliente: no se hace PSP."));
    EscribirLog(QStringLiteral("Error en FE: ") + kTextoCliente);
    terminar(false, true);
    throw Excepcion(kTextoCliente);
  }
  // Takes whatever no row above matched, including the Excepcion with kSinUltimo, and allows the
  // same two quiet retries as a connection error.
  EscribirLog(QStringLiteral("Exception: ") + mensaje);
  if (Intento <= 2) {
    Resultado.Error = true;
    return;
  }
  limpiar();
  terminar(false, true);
  MensajeError = kTextoFE;
  // The fallback gets the short text through MensajeError, while the raised one also carries class
  // and message, as in "Error de Factura Electrónica.Excepcion:" followed by the detail.
  RecuperarOLanzar(kTextoFE + NombreClase(Fallo) + QLatin1Char(':') + mensaje);
}

void TAfipThread::RecuperarOLanzar(const QString& TextoError) {
  // MensajeError must be set before this call, because RecuperarCAE reads it; TextoError serves
  // only for the exception. The next line relies on the main-thread part having finished, as it
  // reads the Resuelto set there.
  EnHiloPrincipal([this] { RecuperarCAE(); });
  if (!Resuelto) throw Excepcion(TextoError);
}

bool TAfipThread::ReutilizarAutorizacionGuardada() {
  if (!AutorizacionGuardada) return false;
  // Copied before the reset, which destroys the original. A kept approval is used up by this one
  // attempt, whether it matches or not.
  const TVentaEnCurso::TAutorizacionSinGuardar a = *AutorizacionGuardada;
  AutorizacionGuardada.reset();
  if (!AutorizacionCorresponde(a, TipoDoc, idPV.toInt(), CompradorFE(*Clientes, DocumentoCliente), Total)) {
    // The approval exists at the authority but does not fit this charge, so it is put on record
    // and not silently dropped; the run then goes on to a normal request.
    RegistrarAutorizacionSinVenta(a.TipoComprobante, a.PuntoVenta, a.Numero, a.CAE);
    return false;
  }
  EscribirLog(QStringLiteral("FE Reutilizando la autorización de esta venta: ") + a.TipoComprobante +
              QLatin1Char(' ') + QString::number(a.PuntoVenta) + QLatin1Char(' ') + QString::number(a.Numero) +
              QStringLiteral(" CAE ") + a.CAE);
  // Filled in as if the authority had just answered, so if the save fails again
  // AutorizacionParaGuardar can hand out the same approval once more.
  Resultado.Aprobado = true;
  Resultado.Error = false;
  Resultado.CAE = a.CAE;
  Resultado.CAEFchVto = a.CAEFchVto;
  Resultado.Numero = a.Numero;
  Numero = a.Numero;
  EsCAEA = a.EsCAEA;
  Reutilizado = true;
  return true;
}

bool TAfipThread::RecuperarDocumentoSinGuardar() {
  if (!UltimoAutorizado.Exito) return false;
  const int32_t pv = UltimoAutorizado.PtoVta > 0 ? UltimoAutorizado.PtoVta : idPV.toInt();
  const int32_t ultimo = UltimoAutorizado.CbteNro;
  try {
    // A failure of this check is logged and counts as nothing to recover, so the charge continues
    // with a new request.
    if (!DocumentoAutorizadoSinGuardar(pv, TipoDoc, ultimo)) return false;
  } catch (const std::exception& e) {
    EscribirLogError(MensajeDe(e));
    return false;
  }
  TDocumentoAutorizadoFE d;
  if (!Servicios->ConsultarComprobante(pv, TipoDoc, ultimo, d)) return false;
  // A document already declared as having no sale is passed over, so it is neither reused nor
  // registered a second time below.
  if (AutorizacionDeclaradaSinVenta(TipoDoc, pv, ultimo, d.Resultado.CAE)) return false;
  const QString comprador = QString::number(d.DocTipo) + QLatin1Char(' ') + QString::number(d.DocNro);
  // The processing time is converted to local time first, as the same instant can fall on
  // different dates in two zones.
  const bool mismoDia = d.Procesado.isValid() && d.Procesado.toLocalTime().date() == Ahora().date();
  // One cent of difference is accepted. In doubles, 100.01 - 100.00 comes out slightly above 0.01,
  // and the extra 1e-9 lets it pass; 100.02 against 100.00 is refused.
  if (std::fabs(d.Total - Total) > 0.01 + 1e-9 || comprador != CompradorFE(*Clientes, DocumentoCliente) ||
      !mismoDia) {
    RegistrarAutorizacionSinVenta(TipoDoc, pv, ultimo, d.Resultado.CAE);
    return false;
  }
  EscribirLog(QStringLiteral("FE Recuperando el comprobante autorizado sin venta: ") + TipoDoc + QLatin1Char(' ') +
              QString::number(pv) + QLatin1Char(' ') + QString::number(ultimo) + QStringLiteral(" CAE ") +
              d.Resultado.CAE);
  // The flags and the number are set after the whole copy, which would otherwise overwrite them.
  Resultado = d.Resultado;
  Resultado.Aprobado = true;
  Resultado.Error = false;
  Resultado.Numero = ultimo;
  Numero = ultimo;
  Reutilizado = true;
  return true;
}

// Runs in the main thread through RecuperarOLanzar and writes fields that the worker also uses
// without a lock, so the worker must stay waiting meanwhile.
void TAfipThread::RecuperarCAE() {
  Resuelto = false;
  try {
    TEntradaFallbackFE e;
    e.Motivo = MensajeError;
    e.TipoComprobante = TipoDoc;
    e.PuntoVenta = idPV.toInt();
    e.Total = Total;
    e.EsNotaCredito = EsNotaCredito;
    e.NotaCredito = TFallbackNotaCredito::Ninguno;
    e.SinContingencia = SinContingencia;
    e.PSPSinPreguntar = PSPSinPreguntar;
    e.ModoOffline = offline;
    e.UltimoAutorizado = UltimoAutorizado;
    e.EtiquetaEstado = EtiquetaEstado;
    e.Servicios = Servicios;
    const TResultadoFallbackFE r = ResolverFallbackFE(e);
    // Stored before the test, so the number is available even when the fallback resolves nothing.
    UltimoAutorizadoActual = r.UltimoAutorizadoActual;
    if (!r.Resuelto) {
      EsPSP = false;
      return;
    }
    if (r.Recuperado) {
      Resultado.Aprobado = true;
      Resultado.Error = false;
      Resultado.CAE = r.CAE;
      Resultado.CAEFchVto = r.CAEFchVto;
      Resultado.Numero = r.Numero;
    } else if (r.EsCAEA) {
      EsCAEA = true;
      Resultado.CAE = r.CAE;
      Resultado.CAEFchVto = r.CAEFchVto;
    } else if (r.EsPSP) {
      EsPSP = true;
      // The document type itself changes here, so whatever reads TipoDoc after the run sees the
      // fallback's type and not the requested one.
      TipoDoc = r.TipoComprobante;
    }
    Numero = r.Numero;
    Resuelto = true;
  } catch (const std::exception& e) {
    // Nothing is thrown into the main thread: the cause goes to the log, and Resuelto false makes
    // RecuperarOLanzar raise its text in the worker.
    EscribirLogError(QStringLiteral("FE Recuperar CAE: ") + MensajeDe(e));
    Resuelto = false;
  }
}

void TAfipThread::LimpiarEstado() {
  if (!EtiquetaEstado) return;
  EtiquetaEstado->SetCaption(QString());
  EtiquetaEstado->Repaint();
  // Lets the blank label show at once, but also runs other pending events, so main-thread handlers
  // can execute before this returns.
  QCoreApplication::processEvents();
}

// Needs the :: because the member hides the free function of the same name.
bool TAfipThread::ServicioFEDisponible() { return ::ServicioFEDisponible(*Servicios); }
