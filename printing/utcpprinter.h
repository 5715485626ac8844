#pragma once
// A network print job: one short-lived thread per job writes one JSON job file into the data
// folder's "spooler" subfolder, where the spooler (uspooler.h) finds and sends it.
//
// The creator fills content, host and the lines, starts the thread and does not wait; the
// thread frees itself once its run has ended (deleteLater on the creator's thread, when that
// thread next processes events).

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QThread>

class TTCPPrinter : public QThread {
  Q_OBJECT
public:
  TTCPPrinter();
  ~TTCPPrinter() override;

  QString content;           // the job's title, shown in the spooler window
  QString host;              // the printer's address as configured
  QList<QByteArray> Lineas;  // the job's byte strings, sent joined with nothing between them

  // Appends every line of the list, in order (the caller keeps its list).
  void AgregarLineas(const QList<QByteArray>& Lista);
  // Takes the job's moment (its file name) now, on the creator's thread, and starts the thread:
  // jobs one caller starts one after the other are named, and so sent, in that order.
  void Iniciar();

  // Waits up to Milisegundos for every job thread started so far to have written its file; true
  // when none is left running (tests and the program's end).
  static bool EsperarTodos(int Milisegundos);

protected:
  void run() override;

private:
  QDateTime m_momento;  // taken by Iniciar; the run takes its own when not set
};

// The spooler folder: CarpetaDatos() + "spooler/" (created by the first job written).
QString CarpetaSpooler();
// The job file name of a moment: "yyyy-MM-dd-HH-mm-ss-zzz.tmp".
QString NombreArchivoSpooler(const QDateTime& Momento);
// The next unique job name from the local time: a moment not after the previous job's moves one
// millisecond past it, so names stay unique and in the order the jobs were written.
QDateTime MomentoTrabajoSpooler();
// Writes one job file now (the thread's run, callable directly): the log line "Spooler guardar: "
// + path, the six members content, host, time, owner, status "Pendiente", data (Base64 of the
// lines joined), through a save file so the spooler never lists a half-written job. Nothing for
// no lines. Returns the full path, empty when nothing was written; never raises (a failure is
// logged).
QString EscribirTrabajoSpooler(const QString& Contenido, const QString& Host, const QList<QByteArray>& Lineas,
                               const QDateTime& Momento = {});
