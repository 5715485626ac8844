#pragma once
// Raw printing to named printers through CUPS.
//
// A printer name resolves to a CUPS destination: normally the queue of that name on the
// scheduler of the CUPS client configuration. A name registered with RegistrarImpresoraIPP is
// reached instead directly at its IPP address (the device itself, no scheduler); the program
// registers none, the tests register their IPP sample printer. Registered names are part of the
// printer list (ImpresorasRegistradas, which data/'s ImpresorasSistema adds to the queues).
//
// Every routine here may run on any thread: each opens its own connection.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

// --- Registration seam -----------------------------------------------------------------------

// Registers (or replaces) a printer under a name with its IPP address
// ("ipp://127.0.0.1:8631/ipp/print"). Names are compared without regard to letter case.
void RegistrarImpresoraIPP(const QString& Nombre, const QString& Uri);
void QuitarImpresoraIPP(const QString& Nombre);
void QuitarImpresorasIPP();
QStringList ImpresorasRegistradas();

// --- State ---------------------------------------------------------------------------------------

enum class TEstadoImpresora {
  Lista,        // printer-state idle
  Imprimiendo,  // processing
  Error         // stopped, unreachable, unknown name or no answer
};
// The printer's state from Get-Printer-Attributes "printer-state". Never raises.
TEstadoImpresora EstadoImpresora(const QString& Nombre, int msTiempo = 3000);

// --- Jobs ------------------------------------------------------------------------------------

inline constexpr const char* kFormatoCrudo = "application/vnd.cups-raw";
inline constexpr const char* kFormatoPDF = "application/pdf";

// One job of one document. Abrir creates the job and starts its document; Escribir sends bytes
// as they are; Cerrar finishes the document. A failure of any step raises Excepcion with CUPS's
// own text ("No se puede imprimir en <name>: <text>") and cancels the job. A job destroyed
// without Cerrar is cancelled.
class TTrabajoImpresora {
public:
  TTrabajoImpresora();
  ~TTrabajoImpresora();
  TTrabajoImpresora(const TTrabajoImpresora&) = delete;
  TTrabajoImpresora& operator=(const TTrabajoImpresora&) = delete;

  void Abrir(const QString& Nombre, const QString& Titulo, const char* Formato = kFormatoCrudo);
  // The same with job attributes ("copies" = "2", "page-ranges" = "1-3").
  void Abrir(const QString& Nombre, const QString& Titulo, const char* Formato,
             const QList<QPair<QByteArray, QByteArray>>& Opciones);
  void Escribir(const QByteArray& Datos);
  void Cerrar();
  // The job's id on the printer (0 before Abrir).
  int IdTrabajo() const;

private:
  struct TDatos;
  std::unique_ptr<TDatos> d;
  void Cancelar();
};

// One raw job: each entry written as its bytes, in order, with nothing between them. Raises as
// TTrabajoImpresora does.
void ImprimirTrabajoCrudo(const QString& Nombre, const QString& Titulo, const QList<QByteArray>& Entradas);
// One document of another format (kFormatoPDF). Raises as TTrabajoImpresora does.
void ImprimirDocumento(const QString& Nombre, const QString& Titulo, const QByteArray& Datos, const char* Formato);
// The same with a copy count and a page range ("1-3"; empty: every page).
void ImprimirDocumento(const QString& Nombre, const QString& Titulo, const QByteArray& Datos, const char* Formato,
                       int Copias, const QString& Paginas);
