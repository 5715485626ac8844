#pragma once
// The network print spooler: one thread for the whole run that sends every job file of the
// spooler folder (utcpprinter.h) to its printer on TCP port 9100, oldest first, deletes a sent
// file and marks a failed one "Error" so that the next pass tries again; it also probes the
// ticket or first kitchen printer installed locally and reports the status icons.
//
// It loops until asked to stop (Detener); every wait is cut short by the request. The icons
// are reported through TAvisosSpooler, from the spooler's thread: the receiver carries them to
// the main thread (queued, never a blocking call, so a closing window can wait for the thread).

#include <QMutex>
#include <QString>
#include <QThread>
#include <functional>

struct TAvisosSpooler {
  // 0 hide the spooler icon, 1 jobs ("Trabajos de Impresión"), 2 error ("Error en Impresión").
  std::function<void(int Estado)> Estado;
  // The disk icon: shown when the free space is low.
  std::function<void(bool Poco)> PocoEspacio;
};

// Free space below this many bytes shows the disk icon.
inline constexpr qint64 kEspacioMinimoSpooler = 250000000;

class TSpooler : public QThread {
  Q_OBJECT
public:
  // EspacioLibre: the free bytes of the data folder's disk (EspacioLibreDisco unless given).
  explicit TSpooler(TAvisosSpooler Avisos, std::function<qint64()> EspacioLibre = {});
  ~TSpooler() override;

  // Asks the thread to end; it ends within one wait.
  void Detener();

  // Sends one job file (one pass's work, public for the tests). Never raises: a failure is
  // logged "Exception TSpooler.Print: " + its text, and the file, when it still exists, is
  // marked "Error". An empty file, or one without host or data, is left as it is; a file that
  // is not a JSON object or lacks status is logged and left.
  void Print(const QString& Archivo);
  // One pass: every job (while the network list has a name), the probe, the disk icon, the
  // pause, the spooler icon.
  void Pasada();

  QString Host;
  bool HayError = false;

protected:
  void run() override;

private:
  // Waits Milisegundos through Pausar; false when asked to stop meanwhile.
  bool Esperar(int Milisegundos);
  void AvisarEstado(int Estado);

  TAvisosSpooler m_avisos;
  std::function<qint64()> m_espacioLibre;
  static constexpr int kTramoEsperaMs = 100;
  QMutex m_mutex;
  bool m_detener = false;
};
