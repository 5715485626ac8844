// The price upload of the product list's scale page: each ticked scale, in list order, is checked,
// confirmed with the operator and handed to the route of its model and connection kind.

#include "scales/udespachobalanza.h"

#include "catalog/ubalanzaslistado.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "scales/uBalanzas.h"
#include "scales/uenviobalanza.h"

namespace {

// Walks the page's check list by index and looks up the scale of each ticked line in the program's
// list. ActualizarUna checks that scale, asks the operator and leaves the model in the page, since
// a route's own arguments are just the page, the connection and the times. RutaDe then picks the
// function to call from the table passed in. Two guard objects give the page back when
// ActualizarUna is left, also by an exception, so the error box of the outer loop opens over a
// restored page.
const QString kInformacion = QStringLiteral("Información");
const QString kConfirmacion = QStringLiteral("Confirmación");

void Informar(const QString& Texto) { (void)MensajeModal(kInformacion, Texto, TTipoMensaje::Informacion); }

bool Preguntar(const QString& Texto) {
  return MensajeModal(kConfirmacion, Texto, TTipoMensaje::Pregunta, TJuegoBotones::SiNo) == TBoton::Si;
}

QString SinConexion() { return QString::fromUtf8("Seleccione una método de conexión con la balanza."); }

// The page while one scale is handled: display suspended and rows narrowed to the ticked ones;
// given back whatever happens, the filter first.
class TPaginaFiltrada {
public:
  explicit TPaginaFiltrada(IVentanaEnvioBalanza& Ventana) : m_ventana(Ventana) { m_ventana.SuspenderVista(); }
  ~TPaginaFiltrada() {
    // Destructors are noexcept by default, so an exception leaving this one would end the program,
    // also while a route's exception is unwinding. The failure goes to the log instead.
    try {
      if (m_filtrada) m_ventana.FiltroSeleccionados(false);
      m_ventana.ReanudarVista();
    } catch (const std::exception& e) {
      EscribirLog(QStringLiteral("Balanzas: no se pudo restaurar la lista: ") + QString::fromUtf8(e.what()));
    }
  }
  void Filtrar() {
    // Set before the call, so a filter that raises halfway is still taken off by the destructor.
    m_filtrada = true;
    m_ventana.FiltroSeleccionados(true);
  }
  TPaginaFiltrada(const TPaginaFiltrada&) = delete;
  TPaginaFiltrada& operator=(const TPaginaFiltrada&) = delete;

private:
  IVentanaEnvioBalanza& m_ventana;
  bool m_filtrada = false;
};

// The page while a route runs: the action off and the hourglass on, both given back after it.
class TEnvioEnCurso {
public:
  explicit TEnvioEnCurso(IVentanaEnvioBalanza& Ventana) : m_ventana(Ventana) {
    m_ventana.HabilitarAccionActualizar(false);
    m_ventana.CursorEspera(true);
  }
  ~TEnvioEnCurso() {
    try {
      m_ventana.CursorEspera(false);
      m_ventana.HabilitarAccionActualizar(true);
    } catch (const std::exception& e) {
      EscribirLog(QStringLiteral("Balanzas: no se pudo restaurar la página: ") + QString::fromUtf8(e.what()));
    }
  }
  TEnvioEnCurso(const TEnvioEnCurso&) = delete;
  TEnvioEnCurso& operator=(const TEnvioEnCurso&) = delete;

private:
  IVentanaEnvioBalanza& m_ventana;
};

// Leaves the rows at their end, so a caller that goes on to read them must call First() again. A
// list without the field counts as 0 ticked, which leads to the select-all question.
int ContarSeleccionados(TMemTable& Filas) {
  int n = 0;
  const int campo = Filas.IndiceCampo(QStringLiteral("Seleccionado"));
  if (campo < 0) return 0;
  for (Filas.First(); !Filas.Eof(); Filas.Next())
    if (Filas.Valor(campo).toInt() == 1) ++n;
  return n;
}

// The result points into Rutas and is good only while that table lives. Where a maker has two
// lines, connection kind "1" takes the TCP route and any other text the serial one; null means
// there is nothing to call.
const TRutasBalanza::TRuta* RutaDe(const TRutasBalanza& Rutas, int Modelo, const QString& Tipo) {
  const bool red = Tipo == QLatin1String("1");
  switch (RutaBalanza(Modelo, Tipo)) {
    case TRutaBalanza::Kretz: return red ? &Rutas.KretzTCP : &Rutas.KretzSerial;
    case TRutaBalanza::ReportTV: return &Rutas.ReportTVTCP;
    case TRutaBalanza::Systel: return red ? &Rutas.SystelTCP : &Rutas.SystelSerial;
    case TRutaBalanza::SystelPostgres: return &Rutas.SystelPostgres;
    case TRutaBalanza::Ninguna:
    case TRutaBalanza::Rechazada: break;
  }
  return nullptr;
}

enum class TSeguir { Si, Terminar };

// One ticked scale; Terminar ends the whole run.
TSeguir ActualizarUna(IVentanaEnvioBalanza& Ventana, const TBalanza& Balanza, const TTiemposBalanza& Tiempos,
                      const TRutasBalanza& Rutas) {
  const int modelo = NumeroBalanza(Balanza.modelo);
  // The Kretz routes read the model back from the page, so it must be set before the route is
  // called.
  Ventana.ModeloBalanza() = modelo;
  if (modelo == kModeloKretzReportEstandar) {
    Informar(QStringLiteral("Modelo NO soportado. Utilice las exportaciones de archivo TXT o CSV para importarlos "
                            "desde le itegra."));
    return TSeguir::Terminar;
  }
  if (Balanza.conexion.trimmed().isEmpty()) {
    Informar(SinConexion());
    return TSeguir::Terminar;
  }
  TMemTable& filas = Ventana.FilasProductos();
  if (!filas.Active() || filas.IsEmpty()) return TSeguir::Si;

  // Declared before TEnvioEnCurso and so destroyed after it: cursor and action come back first,
  // then the filter, then the display.
  TPaginaFiltrada pagina(Ventana);
  const int seleccionados = ContarSeleccionados(filas);
  pagina.Filtrar();
  if (seleccionados == 0) {
    // A no here ends the whole run, while a no to the price question below only passes to the next
    // scale.
    if (!Preguntar(QString::fromUtf8("No hay registros seleccionados ¿Seleccionar todos?"))) return TSeguir::Terminar;
    Ventana.SeleccionarTodos();
    Ventana.ProcesarMensajes();
  }
  // Asked of the filtered rows again, because seleccionados is still 0 after a select-all.
  const int cantidad = filas.RecordCount();
  if (!Preguntar(QString::fromUtf8("¿Desea actualizar ") + QString::number(cantidad) +
                 QStringLiteral(" precios en la balanza? ")))
    return TSeguir::Si;
  filas.First();
  // Created after the last question, so a declined scale does not touch the action. With it off,
  // the messages a route lets run cannot start a second upload from that action.
  TEnvioEnCurso envio(Ventana);
  // Tests both the pointer and the function in it: calling an empty std::function raises
  // std::bad_function_call. With no route the scale is passed over without a message.
  if (const TRutasBalanza::TRuta* ruta = RutaDe(Rutas, modelo, Balanza.tipo); ruta && *ruta)
    (*ruta)(Ventana, Balanza.conexion, Tiempos);
  return TSeguir::Si;
}

}  // namespace

TRutasBalanza TRutasBalanza::Reales() {
  TRutasBalanza r;
  r.KretzTCP = [](IVentanaEnvioBalanza& v, const QString& c, const TTiemposBalanza& t) { ActualizarBalanzaKretzTCP(v, c, t); };
  r.KretzSerial = [](IVentanaEnvioBalanza& v, const QString& c, const TTiemposBalanza& t) {
    ActualizarBalanzaKretzSerial(v, c, t);
  };
  r.ReportTVTCP = [](IVentanaEnvioBalanza& v, const QString& c, const TTiemposBalanza& t) {
    ActualizarReportTVKretzTCP(v, c, t);
  };
  r.SystelTCP = [](IVentanaEnvioBalanza& v, const QString& c, const TTiemposBalanza& t) {
    ActualizarBalanzaSystelTCP(v, c, t);
  };
  r.SystelSerial = [](IVentanaEnvioBalanza& v, const QString& c, const TTiemposBalanza& t) {
    ActualizarBalanzaSystelSerial(v, c, t);
  };
  // The database upload takes no times, so the third argument is dropped here to keep one
  // signature for the whole table.
  r.SystelPostgres = [](IVentanaEnvioBalanza& v, const QString& c, const TTiemposBalanza&) {
    ActualizarBalanzaSystelPostgres(v, c);
  };
  return r;
}

void ActualizarBalanzasPorRutas(IVentanaEnvioBalanza& Ventana, const TTiemposBalanza& Tiempos,
                                const TRutasBalanza& Rutas) {
  bool marcada = false;
  try {
    for (int i = 0; i < Ventana.LineasBalanza(); ++i) {
      if (!Ventana.LineaBalanzaMarcada(i)) continue;
      // Set for a ticked line even if no scale is found for it, so the closing message appears
      // only when nothing was ticked.
      marcada = true;
      const TListaBalanzas& lista = ListaBalanzas();
      // The check list was filled from the list; a line the list no longer has names no scale.
      if (i >= int(lista.size()) || !lista[size_t(i)]) {
        EscribirLog(QStringLiteral("Balanzas: la línea %1 no tiene balanza en la lista").arg(i));
        continue;
      }
      // A copy: a route may reload the list under it.
      const TBalanza balanza = *lista[size_t(i)];
      if (ActualizarUna(Ventana, balanza, Tiempos, Rutas) == TSeguir::Terminar) return;
    }
  } catch (const std::exception& e) {
    (void)MensajeModal(QStringLiteral("Error"), MensajeDe(e), TTipoMensaje::Error);
    return;
  } catch (...) {
    (void)MensajeModal(QStringLiteral("Error"), QStringLiteral("Error desconocido enviando a la balanza"),
                       TTipoMensaje::Error);
    return;
  }
  if (!marcada) Informar(SinConexion());
}

void actActualizarBalanzaExecute(IVentanaEnvioBalanza& Ventana, const TTiemposBalanza& Tiempos) {
  ActualizarBalanzasPorRutas(Ventana, Tiempos, TRutasBalanza::Reales());
}
