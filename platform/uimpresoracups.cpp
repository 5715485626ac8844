/*
 * Prints through CUPS, either to a printer registered here by its IPP address or to a scheduler
 * queue of the given name. AbrirDestino makes that choice and connects, for both the state query
 * and the jobs. A job goes through Abrir, any number of Escribir calls and Cerrar, on one
 * connection kept in TDatos. Until Cerrar succeeds the job id stays set, so a failure or the
 * destructor cancels the job. The registry is shared by the whole process under a mutex.
 */
#include "platform/uimpresoracups.h"

#include "platform/excepcion.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <cups/cups.h>

#include <optional>

namespace {

QMutex g_mutexRegistro;
// Lower-cased name -> {name as registered, IPP address}.
QHash<QString, QPair<QString, QString>> g_registradas;

// Returns a copy made under the lock, so the caller can go on to slow network calls without
// holding the mutex.
std::optional<QString> UriRegistrada(const QString& Nombre) {
  QMutexLocker l(&g_mutexRegistro);
  const auto it = g_registradas.constFind(Nombre.toLower());
  if (it == g_registradas.constEnd()) return std::nullopt;
  return it->second;
}

// The busy wait makes at most 300 pauses of 100 ms, about 30 seconds plus the time of the requests
// themselves.
constexpr int kIntentosOcupada = 300;
constexpr int kPausaOcupadaMs = 100;

QString TextoCups() { return QString::fromUtf8(cupsLastErrorString()); }

// A destination with its open connection and its details, freed together.
struct TDestino {
  cups_dest_t* dest = nullptr;
  http_t* http = nullptr;
  cups_dinfo_t* info = nullptr;
  QByteArray recurso;
  QByteArray uri;
  // Opening can stop half way, so each pointer is checked. The details and the connection go
  // before the destination they were obtained from.
  ~TDestino() {
    if (info) cupsFreeDestInfo(info);
    if (http) httpClose(http);
    if (dest) cupsFreeDests(1, dest);
  }
};

// The destination of the name, connected: the registered address reached as a device, else the
// scheduler's queue of that name. False with the reason in Error when it cannot be reached.
bool AbrirDestino(const QString& Nombre, TDestino& d, int msTiempo, QString& Error) {
  const std::optional<QString> uri = UriRegistrada(Nombre);
  unsigned flags = CUPS_DEST_FLAGS_NONE;
  if (uri) {
    d.dest = cupsGetDestWithURI(Nombre.toUtf8().constData(), uri->toUtf8().constData());
    // Makes cupsConnectDest connect to the device itself instead of a scheduler.
    flags = CUPS_DEST_FLAGS_DEVICE;
  } else {
    d.dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, Nombre.toUtf8().constData(), nullptr);
  }
  if (!d.dest) {
    Error = QStringLiteral("no existe la impresora");
    return false;
  }
  char recurso[1024] = {0};
  int cancelado = 0;
  d.http = cupsConnectDest(d.dest, flags, msTiempo, &cancelado, recurso, sizeof recurso, nullptr, nullptr);
  if (!d.http) {
    Error = TextoCups();
    return false;
  }
  d.recurso = recurso;
  if (uri) {
    d.uri = uri->toUtf8();
  } else {
    // A queue usually carries its own address among its options; the local scheduler's path for
    // the name is used when it does not.
    const char* u = cupsGetOption("printer-uri-supported", d.dest->num_options, d.dest->options);
    d.uri = u ? QByteArray(u) : QByteArray("ipp://localhost/printers/") + Nombre.toUtf8();
  }
  return true;
}

}  // namespace

void RegistrarImpresoraIPP(const QString& Nombre, const QString& Uri) {
  QMutexLocker l(&g_mutexRegistro);
  // Names that differ only in case share one entry, so registering "CAJA" after "Caja" replaces
  // both the spelling and the address.
  g_registradas.insert(Nombre.toLower(), {Nombre, Uri});
}

void QuitarImpresoraIPP(const QString& Nombre) {
  QMutexLocker l(&g_mutexRegistro);
  g_registradas.remove(Nombre.toLower());
}

void QuitarImpresorasIPP() {
  QMutexLocker l(&g_mutexRegistro);
  g_registradas.clear();
}

QStringList ImpresorasRegistradas() {
  QMutexLocker l(&g_mutexRegistro);
  QStringList nombres;
  // Gives the names as registered, not the lower-cased keys. QHash has no fixed order, hence the
  // sort.
  for (const auto& par : g_registradas) nombres << par.first;
  nombres.sort();
  return nombres;
}

TEstadoImpresora EstadoImpresora(const QString& Nombre, int msTiempo) {
  try {
    TDestino d;
    QString error;
    if (!AbrirDestino(Nombre, d, msTiempo, error)) return TEstadoImpresora::Error;
    // CUPS takes seconds: 2500 ms become 2.5. With no callback, a request that passes this time
    // fails.
    httpSetTimeout(d.http, msTiempo / 1000.0, nullptr, nullptr);
    ipp_t* pedido = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, d.uri.constData());
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-state");
    // cupsDoRequest frees the request whatever the result, so only the answer is deleted here.
    ipp_t* respuesta = cupsDoRequest(d.http, pedido, d.recurso.isEmpty() ? "/" : d.recurso.constData());
    if (!respuesta) return TEstadoImpresora::Error;
    ipp_attribute_t* estado = ippFindAttribute(respuesta, "printer-state", IPP_TAG_ENUM);
    // An answer without the attribute gives 0, which matches neither state below and ends as
    // Error, as a stopped printer does.
    const int valor = estado ? ippGetInteger(estado, 0) : 0;
    ippDelete(respuesta);
    if (valor == IPP_PSTATE_IDLE) return TEstadoImpresora::Lista;
    if (valor == IPP_PSTATE_PROCESSING) return TEstadoImpresora::Imprimiendo;
    return TEstadoImpresora::Error;
  } catch (...) {
    return TEstadoImpresora::Error;
  }
}

// --- Jobs ------------------------------------------------------------------------------------

struct TTrabajoImpresora::TDatos {
  TDestino destino;
  QString nombre;
  // Above 0 while there is a job that Cancelar would withdraw.
  int idTrabajo = 0;
  bool documentoAbierto = false;
};

TTrabajoImpresora::TTrabajoImpresora() : d(std::make_unique<TDatos>()) {}

// Covers an exception between Abrir and Cerrar: the unfinished job is withdrawn while the
// connection in d is still open.
TTrabajoImpresora::~TTrabajoImpresora() {
  if (d->idTrabajo > 0) Cancelar();
}

int TTrabajoImpresora::IdTrabajo() const { return d->idTrabajo; }

void TTrabajoImpresora::Cancelar() {
  if (d->destino.http && d->destino.dest && d->idTrabajo > 0) {
    if (d->documentoAbierto) {
      // The open request must end before the connection takes another one.
      (void)cupsFinishDestDocument(d->destino.http, d->destino.dest, d->destino.info);
      d->documentoAbierto = false;
    }
    (void)cupsCancelDestJob(d->destino.http, d->destino.dest, d->idTrabajo);
  }
  // Cleared even when CUPS refuses the cancel, so a second call does nothing.
  d->idTrabajo = 0;
}

void TTrabajoImpresora::Abrir(const QString& Nombre, const QString& Titulo, const char* Formato) {
  Abrir(Nombre, Titulo, Formato, {});
}

void TTrabajoImpresora::Abrir(const QString& Nombre, const QString& Titulo, const char* Formato,
                              const QList<QPair<QByteArray, QByteArray>>& Opciones) {
  if (d->idTrabajo > 0) Cancelar();
  // A fresh TDatos frees the previous connection and details, so nothing of an earlier job reaches
  // this one.
  d = std::make_unique<TDatos>();
  d->nombre = Nombre;
  const QString prefijo = QStringLiteral("No se puede imprimir en ") + Nombre + QStringLiteral(": ");
  QString error;
  if (!AbrirDestino(Nombre, d->destino, 5000, error)) throw Excepcion(prefijo + error);
  d->destino.info = cupsCopyDestInfo(d->destino.http, d->destino.dest);
  if (!d->destino.info) throw Excepcion(prefijo + TextoCups());
  int id = 0;
  const QByteArray titulo = Titulo.toUtf8();
  // A printer reached directly takes one job at a time and answers "busy" while it prints the
  // previous one (a scheduler would queue it): the job waits its turn for a while.
  ipp_status_t estado = IPP_STATUS_OK;
  for (int intento = 0;; ++intento) {
    // Each attempt starts with no id and builds its options again, since the list is freed after
    // the request.
    id = 0;
    cups_option_t* opciones = nullptr;
    int numOpciones = 0;
    for (const auto& o : Opciones)
      numOpciones = cupsAddOption(o.first.constData(), o.second.constData(), numOpciones, &opciones);
    estado = cupsCreateDestJob(d->destino.http, d->destino.dest, d->destino.info, &id, titulo.constData(), numOpciones,
                               opciones);
    cupsFreeOptions(numOpciones, opciones);
    // Only "busy" is tried again; success and other errors leave at once.
    if (estado != IPP_STATUS_ERROR_BUSY || intento >= kIntentosOcupada) break;
    QThread::msleep(kPausaOcupadaMs);
  }
  if (estado != IPP_STATUS_OK || id <= 0) throw Excepcion(prefijo + TextoCups());
  // Stored before the document starts, so that Cancelar can withdraw the job if the start fails.
  d->idTrabajo = id;
  if (cupsStartDestDocument(d->destino.http, d->destino.dest, d->destino.info, id, titulo.constData(), Formato, 0,
                            nullptr, 1) != HTTP_STATUS_CONTINUE) {
    const QString texto = TextoCups();
    Cancelar();
    throw Excepcion(prefijo + texto);
  }
  d->documentoAbierto = true;
}

void TTrabajoImpresora::Escribir(const QByteArray& Datos) {
  if (!d->documentoAbierto) throw Excepcion(QStringLiteral("No hay un trabajo de impresión abierto"));
  if (Datos.isEmpty()) return;
  if (cupsWriteRequestData(d->destino.http, Datos.constData(), size_t(Datos.size())) != HTTP_STATUS_CONTINUE) {
    // Read before Cancelar, whose own CUPS calls can replace the last error text.
    const QString texto = TextoCups();
    Cancelar();
    throw Excepcion(QStringLiteral("No se puede imprimir en ") + d->nombre + QStringLiteral(": ") + texto);
  }
}

void TTrabajoImpresora::Cerrar() {
  if (!d->documentoAbierto) throw Excepcion(QStringLiteral("No hay un trabajo de impresión abierto"));
  // Cleared before the request ends, so that Cancelar, after a failure here, does not finish the
  // same document twice.
  d->documentoAbierto = false;
  if (cupsFinishDestDocument(d->destino.http, d->destino.dest, d->destino.info) != IPP_STATUS_OK) {
    const QString texto = TextoCups();
    Cancelar();
    throw Excepcion(QStringLiteral("No se puede imprimir en ") + d->nombre + QStringLiteral(": ") + texto);
  }
  d->idTrabajo = 0;  // done: nothing left to cancel
}

void ImprimirTrabajoCrudo(const QString& Nombre, const QString& Titulo, const QList<QByteArray>& Entradas) {
  TTrabajoImpresora trabajo;
  trabajo.Abrir(Nombre, Titulo, kFormatoCrudo);
  // The entries follow one another in a single document with nothing added between them. If one
  // fails, Escribir cancels the whole job and raises.
  for (const QByteArray& e : Entradas) trabajo.Escribir(e);
  trabajo.Cerrar();
}

void ImprimirDocumento(const QString& Nombre, const QString& Titulo, const QByteArray& Datos, const char* Formato) {
  TTrabajoImpresora trabajo;
  trabajo.Abrir(Nombre, Titulo, Formato);
  trabajo.Escribir(Datos);
  trabajo.Cerrar();
}

void ImprimirDocumento(const QString& Nombre, const QString& Titulo, const QByteArray& Datos, const char* Formato,
                       int Copias, const QString& Paginas) {
  QList<QPair<QByteArray, QByteArray>> opciones;
  // A single copy or an empty page range sends no option, which leaves the printer's default in
  // force. With Copias 3 and Paginas "2-4" the job carries copies=3 and page-ranges=2-4.
  if (Copias > 1) opciones.append({QByteArrayLiteral("copies"), QByteArray::number(Copias)});
  if (!Paginas.isEmpty()) opciones.append({QByteArrayLiteral("page-ranges"), Paginas.toUtf8()});
  TTrabajoImpresora trabajo;
  trabajo.Abrir(Nombre, Titulo, Formato, opciones);
  trabajo.Escribir(Datos);
  trabajo.Cerrar();
}
