/*
 * Runs a loop of passes on its own thread: each pass sends the folder's job files over TCP, probes
 * a local printer, checks the disk and then reports the icons. The stop flag is shared with the
 * calling threads, so it is read and written under the mutex, and it is looked at between passes,
 * between files and between slices of a wait. A job file is removed only after its send went
 * through; a failed send rewrites it with a new status, so a later pass finds it again.
 */
#include "printing/uspooler.h"

#include "data/globales.h"
#include "data/globales_sistema.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "platform/uclientetcp.h"
#include "platform/uimpresoracups.h"
#include "printing/uimpresion.h"
#include "printing/utcpprinter.h"
#include "settings/variables_configuracion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

TSpooler::TSpooler(TAvisosSpooler Avisos, std::function<qint64()> EspacioLibre)
    : m_avisos(std::move(Avisos)), m_espacioLibre(EspacioLibre ? std::move(EspacioLibre) : std::function<qint64()>(EspacioLibreDisco)) {
  // Qt applies the stack size when the thread starts, so it has to be set before start(); here it
  // is 4 MiB.
  setStackSize(4 * 1024 * 1024);
}

// The join keeps the members alive until the loop has ended; destroying a QThread that still runs
// aborts the program.
TSpooler::~TSpooler() {
  Detener();
  wait();
}

void TSpooler::Detener() {
  QMutexLocker l(&m_mutex);
  m_detener = true;
}

// 250 ms become slices of 100, 100 and 50. With zero or less there is no pause and only the flag
// is reported.
bool TSpooler::Esperar(int Milisegundos) {
  // In slices through the program's pause, so a stop request ends the wait within one slice.
  for (int resto = Milisegundos; resto > 0; resto -= kTramoEsperaMs) {
    {
      QMutexLocker l(&m_mutex);
      if (m_detener) return false;
    }
    Pausar(std::min(resto, kTramoEsperaMs));
  }
  QMutexLocker l(&m_mutex);
  return !m_detener;
}

void TSpooler::AvisarEstado(int Estado) {
  if (m_avisos.Estado) m_avisos.Estado(Estado);
}

void TSpooler::run() {
  for (;;) {
    {
      QMutexLocker l(&m_mutex);
      if (m_detener) break;
    }
    Pasada();
  }
}

namespace {

// The state of the first of the ticket and kitchen printers that is set and installed: 0 none
// probed, 1 ready, 2 printing, 3 error.
int SondearImpresoraLocal() {
  // The order of this list decides: the first printer that passes the filter gives the answer, and
  // those after it are not probed.
  for (const QString& nombre : {Impresora, Comandera1, Comandera2, Comandera3, Comandera4, Comandera5, Comandera6,
                                Comandera7, Comandera8, Comandera9}) {
    if (nombre.trimmed().isEmpty() || nombre == rsninguna || !ExisteImpresora(nombre)) continue;
    switch (EstadoImpresora(nombre)) {
      case TEstadoImpresora::Lista: return 1;
      case TEstadoImpresora::Imprimiendo: return 2;
      case TEstadoImpresora::Error: return 3;
    }
  }
  return 0;
}

}  // namespace

void TSpooler::Pasada() {
  HayError = false;
  int sonda = 0;
  try {
    if (!Impresoras.isEmpty()) {
      QDir carpeta(CarpetaSpooler());
      // The list is taken once, in name order, so a file that arrives during the pass waits for
      // the next one.
      QStringList archivos = carpeta.entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name);
      for (const QString& a : archivos) {
        {
          QMutexLocker l(&m_mutex);
          if (m_detener) break;
        }
        Print(carpeta.filePath(a));
      }
    }
    sonda = SondearImpresoraLocal();
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Exception TSpooler: ") + MensajeDe(e));
  } catch (...) {
    EscribirLog(QStringLiteral("Exception TSpooler"));
  }
  const qint64 libre = m_espacioLibre ? m_espacioLibre() : EspacioLibreDisco();
  if (m_avisos.PocoEspacio) m_avisos.PocoEspacio(libre < kEspacioMinimoSpooler);
  // A stop during the pause leaves the spooler icon as it was.
  if (!Esperar(2000)) return;
  const bool errorSonda = sonda == 3;
  if (!HayError && !errorSonda) AvisarEstado(0);
  else if (sonda == 2) AvisarEstado(1);
  else if (errorSonda) AvisarEstado(2);
}

void TSpooler::Print(const QString& Archivo) {
  QFile f(Archivo);
  if (QFileInfo(Archivo).size() == 0) return;
  AvisarEstado(1);
  HayError = false;
  TJsonDocumento doc;
  TClienteTCP cliente;
  try {
    if (!f.open(QIODevice::ReadOnly)) throw Excepcion(f.errorString());
    const QByteArray texto = f.readAll();
    f.close();
    QString errorJson;
    if (!JsonParsear(texto, doc, &errorJson)) throw Excepcion(errorJson);
    if (!doc.IsObject()) throw Excepcion(QStringLiteral("el trabajo no es un objeto JSON"));
    // Only the presence of status is required, not its value, so a job marked "Error" is sent
    // again.
    if (!JsonMiembro(doc, "status")) throw Excepcion(QStringLiteral("el trabajo no tiene status"));
  } catch (const std::exception& e) {
    // Not a job this spooler can read: logged and left as it is.
    EscribirLog(QStringLiteral("Exception TSpooler.Print: ") + MensajeDe(e));
    return;
  }
  const TJsonValor* host = JsonMiembro(doc, "host");
  const TJsonValor* data = JsonMiembro(doc, "data");
  if (!host || !data) return;
  try {
    Host = JsonValorComoTexto(*host);
    const QByteArray bytes = QByteArray::fromBase64(JsonValorComoTexto(*data).toLatin1());
    try {
      cliente.Conectar(Host, 9100, 1000);
    } catch (const std::exception& e) {
      AvisarEstado(2);
      HayError = true;
      Esperar(1000);
      // Rethrown so that the outer handler marks the file and logs the failure.
      throw Excepcion(QStringLiteral("No se puede conectar a ") + Host + QStringLiteral(" - ") + MensajeDe(e));
    }
    if (!cliente.EsperarEscritura(1000)) {
      AvisarEstado(2);
      HayError = true;
      Esperar(1000);
      throw Excepcion(QStringLiteral("No se puede escribir en ") + Host + QStringLiteral(" en el puerto 9100"));
    }
    cliente.Escribir(bytes, 1000);
    Esperar(1000);
    Esperar(1000);
    cliente.Cerrar();
    // Reached only when nothing above threw; a stop request merely shortens the two waits, and the
    // file is still removed.
    QFile::remove(Archivo);
  } catch (const std::exception& e) {
    HayError = true;
    try {
      if (QFile::exists(Archivo)) {
        TJsonValor* status = &doc["status"];
        status->SetString("Error", doc.GetAllocator());
        // QSaveFile replaces the job only on commit, so a short write leaves the previous file
        // whole.
        QSaveFile salida(Archivo);
        const QByteArray texto = JsonSerializar(doc);
        if (salida.open(QIODevice::WriteOnly) && salida.write(texto) == texto.size()) (void)salida.commit();
      }
    } catch (...) {
    }
    EscribirLog(QStringLiteral("Exception TSpooler.Print: ") + MensajeDe(e));
  }
}
