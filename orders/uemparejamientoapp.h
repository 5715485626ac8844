#pragma once
// The pairing of the waiters' phones with the waiters of Vendedores: what the pairing window
// does with each datagram a phone sends it, without the window. A phone sends one JSON object
// with four text members ("idVendedor", "Codigo", "CodigoNuevo", "sCodVendedor"); it is answered
// with the paired waiter and this point of sale's table range, and a phone without a valid
// pairing takes the waiter the operator selected among the unpaired ones, with the code it
// proposed. A waiter is paired while its sCodigoEmparejamiento is not empty; the embedded HTTP
// server accepts a waiter's requests by that id and code.
//
// Main thread only: it works on the main window's in-memory Vendedores, whose current row (the
// seller of the sale on screen) and filter it leaves as they were.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class TMemTable;

// One waiter of the pairing lists.
struct TVendedor {
  TVendedor() = default;
  TVendedor(QString Id_, QString CodigoEmparejamiento_, QString CodVendedor_)
      : CodigoEmparejamiento(std::move(CodigoEmparejamiento_)), Id(std::move(Id_)), CodVendedor(std::move(CodVendedor_)) {}
  QString CodigoEmparejamiento;  // sCodigoEmparejamiento
  QString Id;                    // id
  QString CodVendedor;           // sCodVendedor
};

// An item of a list: sApellido + ", " + sNombre, and its waiter.
struct TItemEmparejamiento {
  QString Texto;
  TVendedor Vendedor;
};

// The waiters without and with a pairing code, in the table's order.
struct TListasEmparejamiento {
  QList<TItemEmparejamiento> SinEmparejar;
  QList<TItemEmparejamiento> Emparejados;
};

// A phone's request, its four members as sent.
struct TSolicitudEmparejamiento {
  QString idVendedor;
  QString Codigo;
  QString CodigoNuevo;
  QString sCodVendedor;
};

// The datagram read as UTF-8 JSON; nullopt unless it is one object holding the four members, each
// a text.
std::optional<TSolicitudEmparejamiento> LeerSolicitudEmparejamiento(const QByteArray& Datagrama);

// The reply's bytes: {"idVendedor", "sCodVendedor", "codigo", "RangoDeMesasDesde",
// "RangoDeMesasHasta"} in that order, indented by 2, the range from ObtenerRangoMesas.
QByteArray RespuestaEmparejamiento(const QString& idVendedor, const QString& sCodVendedor, const QString& Codigo);

// The state texts of the window.
inline constexpr const char* kEsperandoDispositivos = "Esperando dispositivos...";
inline constexpr const char* kNoHayMeserosSinEmparejar =
    "No hay meseros sin emparejar. Si el mesero aparece como emparejado pero en la app no puede conectarse, "
    "elimine el emparejamiento con el botón \"Eliminar Emparejamiento\" e intente de nuevo.";
inline constexpr const char* kCodigoEmparejamientoVacio = "La app envió un código de emparejamiento vacío.";
inline constexpr const char* kNoSePuedeGuardarEmparejamiento = "No se puede guardar el emparejamiento con la app.";
inline constexpr const char* kNoHayEmparejamientosQueEliminar = "No hay emparejamientos que eliminar.";
inline constexpr const char* kNoSeEncuentraMesero = "No se encuentra el mesero en la base de datos.";

// What one datagram led to.
struct TResultadoEmparejamiento {
  // False: the datagram was no request; it is not answered and nothing changes, the state
  // either.
  bool EsSolicitud = false;
  // The bytes to send back to the sender; empty: no reply.
  QByteArray Respuesta;
  // The state text to show; empty: the listener is waiting again.
  QString Estado;
  // The id of the waiter paired now; empty when nobody was.
  QString Emparejado;
};

class TEmparejamientoApp {
public:
  // Vendedores: the in-memory table with id, sApellido, sNombre, sCodVendedor and
  // sCodigoEmparejamiento, kept by the caller for as long as this lives.
  explicit TEmparejamientoApp(TMemTable& Vendedores) : m_vendedores(Vendedores) {}

  // The two lists, read from the table's rows without moving its current row.
  TListasEmparejamiento Listas() const;

  // One datagram. IdSeleccionado: the waiter selected in the unpaired list (empty when the list
  // is empty). In order:
  // - not a request (LeerSolicitudEmparejamiento): nothing;
  // - an id and code that match a waiter's id and code exactly: that pairing again, nothing
  //   written;
  // - an empty "CodigoNuevo": no reply, kCodigoEmparejamientoVacio;
  // - no unpaired waiter (or none selected): no reply, kNoHayMeserosSinEmparejar;
  // - otherwise the selected waiter takes "CodigoNuevo", written through the cloud first
  //   (GuardarRegistroSincronizadoPorGancho on "Vendedores" keyed by "id"), and the reply carries
  //   its id, its code and the new code. A refused write pairs no one (the row is put back) and
  //   gives kNoSePuedeGuardarEmparejamiento; a waiter no longer in the table,
  //   kNoSeEncuentraMesero. Neither is answered.
  // Never raises.
  TResultadoEmparejamiento Atender(const QByteArray& Datagrama, const QString& IdSeleccionado);

  // Clears the pairing of the paired waiter with that id, written as a new pairing is. The text
  // to show in a plain message box; empty when the pairing was removed. Never raises.
  QString EliminarEmparejamiento(const QString& Id);

private:
  // Sets the waiter's code (null: none) and writes the row; false (the row as it was, the
  // reason in Error) when it cannot.
  bool GuardarCodigo(const QString& Id, const QVariant& Codigo, QString& Error);

  TMemTable& m_vendedores;
};
