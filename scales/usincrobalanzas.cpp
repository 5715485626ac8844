/*
 * Runs one scale synchronisation as a job on a worker thread. Ejecutar chooses a route from the
 * model and the connection type; the route counts the rows, opens its link and walks
 * TablaProductos one product at a time. Kretz and Systel each share one exchange between network
 * and serial links, while the PostgreSQL route reuses the product list's upload by posing as its
 * window. Progress and messages pass through EnPrincipal, which runs them on the thread that owns
 * the job and waits for them. A stop request is checked between products and during reply waits,
 * and ends a route without its summary.
 */
#include "scales/usincrobalanzas.h"

#include "catalog/ubalanzaslistado.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_fiscal.h"
#include "data/reloj.h"
#include "platform/excepcion.h"
#include "platform/uclientetcp.h"
#include "platform/upuertoserie.h"
#include "scales/uBalanzaKretz.h"
#include "scales/uBalanzas.h"
#include "scales/uSystel.h"
#include "scales/uSystelPostgres.h"
#include "settings/udatosempresa.h"
#include "settings/uservicios.h"
#include "settings/variables_configuracion.h"

#include <QMetaObject>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

const QString kFinLinea = QStringLiteral("\r\n");
// Longest single read, in milliseconds, while a stop can be requested; it bounds how long a silent
// line delays noticing the stop.
constexpr int kTramoLectura = 50;
// Scale numbers for the two Kretz links. SincronizarKretz puts them after the letter as two
// digits: 20 for the network, 01 for serial.
constexpr int kBalanzaKretzTCP = 20;
constexpr int kBalanzaKretzSerie = 1;

// The commands of the Kretz links, after the letter and the scale number: the shared constants
// carry the serial scale number "01" in front.
QString SinNumero(const char* Comando) { return QLatin1String(Comando).mid(2); }

// Reads in short slices until TiempoMs pass without a byte (or a stop is asked for).
template <class Leer>
QByteArray HastaSilencio(Leer&& LeerTramo, int TiempoMs, TDetencionBalanza Detener) {
  // The limit applies to silence, not to the whole reply, so a reply in several pieces is joined
  // as long as the gaps stay under TiempoMs. A limit of zero returns empty without reading.
  QByteArray r;
  int silencio = 0;
  while (silencio < TiempoMs && !Detenido(Detener)) {
    // With 120 ms and a stop check the slices are 50, 50 and 20; without one, a single read takes
    // the full 120.
    const int tramo = Detener ? std::min(kTramoLectura, TiempoMs - silencio) : TiempoMs - silencio;
    const QByteArray b = LeerTramo(tramo);
    if (b.isEmpty()) {
      // Adds the slice requested, not the time measured, so a reader that returns empty at once
      // still brings the loop to its end: 120 ms is used up in three passes.
      silencio += tramo;
    } else {
      r += b;
      // Any byte restarts the count. If data arrives after 50 silent ms of 120, another full 120
      // ms of quiet is needed to finish.
      silencio = 0;
    }
  }
  return r;
}

// Upper or lower case makes no difference, and an empty reply counts as not accepted.
bool Acepta(const QByteArray& Respuesta) { return Respuesta.toUpper().contains("ACK"); }

// The stop request seen by the PostgreSQL upload, which knows nothing of jobs: raised between two
// products and caught by the route, which then ends without a word.
struct TDetencionPostgres {};

// The product list as the Cuora Neo upload sees it, played by the job: its rows, its progress
// through the hand-back, and a state object of its own, so that every job opens its own
// connection to the scale's database and closes it when it ends.
class TVentanaSincroPostgres final : public IVentanaEnvioBalanza {
public:
  // The model is copied because ModeloBalanza() hands out a writable reference; a change made by
  // the upload stays here and does not reach the job.
  explicit TVentanaSincroPostgres(TSincroBalanzasThread& Hilo) : m_hilo(Hilo), m_modelo(Hilo.ModeloBalanza) {}
  int LineasBalanza() const override { return 0; }
  bool LineaBalanzaMarcada(int) const override { return false; }
  TMemTable& FilasProductos() override { return m_hilo.TablaProductos; }
  void SeleccionarTodos() override {}
  void FiltroSeleccionados(bool) override {}
  void SuspenderVista() override {}
  void ReanudarVista() override {}
  int& ModeloBalanza() override { return m_modelo; }
  // Uses ReiniciarProgreso, which sets the bar without adding the "Por sincronizar" line to the
  // panel.
  void IniciarProgreso(int Maximo) override { m_hilo.ReiniciarProgreso(Maximo); }
  void AvanzarProgreso() override {
    m_hilo.AvanzarProgreso();
    // Checked after the advance, so the product just handled is already on the bar. The thrown
    // type does not derive from std::exception, so a handler for that class on the way out does
    // not swallow it.
    if (m_hilo.DetencionSolicitada()) throw TDetencionPostgres{};
  }
  void HabilitarBotonActualizar(bool) override {}
  void HabilitarAccionActualizar(bool) override {}
  void CursorEspera(bool) override {}
  bool EnviarConfiguracion() const override { return m_hilo.EnviarConfiguracion; }
  void ProcesarMensajes() override {}
  std::unique_ptr<TEstadoEnvioBalanza>& EstadoEnvio() override { return m_estado; }

private:
  TSincroBalanzasThread& m_hilo;
  int m_modelo;
  // Owned by this object, so the upload's state is destroyed when the route leaves, by return or
  // by exception.
  std::unique_ptr<TEstadoEnvioBalanza> m_estado;
};

// The line to a Cuora Max as the sync's Systel routes see it.
class TLineaSystel {
public:
  virtual ~TLineaSystel() = default;
  // False when it could not open and the job was already told; raises with the reason otherwise.
  virtual bool Abrir() = 0;
  virtual void Escribir(const QByteArray& Mensaje) = 0;  // raises when it cannot
  virtual QByteArray Respuesta() = 0;
  // Tells CorrerSystel whether the closing command is still sent after the scale refuses the date;
  // serial says yes, TCP says no.
  virtual bool CierraTrasFechaRechazada() const = 0;
  virtual void Terminar() = 0;
};

class TLineaSerialSystel final : public TLineaSystel {
public:
  TLineaSerialSystel(const QString& Conexion, const TTiemposBalanza& Tiempos, TDetencionBalanza Detener)
      : m_conexion(Conexion), m_tiempos(Tiempos), m_detener(Detener) {}
  // Unlike the TCP line it has no false result: a port that does not open raises, and
  // SincronizarSystelSerial logs the reason.
  bool Abrir() override {
    m_puerto = CrearPuertoBalanza();
    // DTR is requested before opening and again afterwards. A false result is only logged, so it
    // does not prevent the exchange.
    Dtr(true);
    if (!m_puerto->Abrir(DispositivoDePuerto(m_conexion), QStringLiteral("115200"), 8, 'N', 1))
      throw Excepcion(m_puerto->Error());
    Dtr(true);
    return true;
  }
  void Escribir(const QByteArray& Mensaje) override {
    if (!m_puerto->Escribir(Mensaje)) throw Excepcion(m_puerto->Error());
  }
  QByteArray Respuesta() override { return RecibirRespuestaSerial(*m_puerto, m_tiempos.RespuestaSincroSerie, m_detener); }
  bool CierraTrasFechaRechazada() const override { return true; }
  void Terminar() override {
    // The error handler of SincronizarSystelSerial calls this too, and the port is still null
    // there if creating it raised.
    if (!m_puerto) return;
    // DTR is lowered while the port is still open, since closing comes next.
    Dtr(false);
    m_puerto->Cerrar();
  }

private:
  // A line that cannot switch DTR (a pseudo-terminal, some adapters) still carries the exchange.
  void Dtr(bool Encendida) {
    if (!m_puerto->EstablecerDTR(Encendida))
      EscribirLog(QStringLiteral("Sincro Systel: DTR no cambia: ") + m_puerto->Error());
  }
  QString m_conexion;
  TTiemposBalanza m_tiempos;
  TDetencionBalanza m_detener;
  std::unique_ptr<TPuertoSerie> m_puerto;
};

class TLineaTCPSystel final : public TLineaSystel {
public:
  TLineaTCPSystel(TSincroBalanzasThread& Hilo, const QString& Conexion, TDetencionBalanza Detener)
      : m_hilo(Hilo), m_conexion(Conexion), m_detener(Detener) {}
  bool Abrir() override {
    try {
      m_socket.Conectar(m_conexion, PuertosBalanza().Systel, m_hilo.Tiempos.ConexionEnvio);
    } catch (const Excepcion&) {
      // The message with the address is logged here, and returning false lets CorrerSystel leave
      // quietly, so the operator gets one message and not two.
      m_hilo.Registrar(QStringLiteral("Error conectando a la balanza: ") + m_socket.Error() + kFinLinea +
                       QString::fromUtf8("Verifique la conexion o dirección IP (") + m_conexion + QStringLiteral(")"));
      return false;
    }
    return true;
  }
  void Escribir(const QByteArray& Mensaje) override { m_socket.Escribir(Mensaje, m_hilo.Tiempos.ConexionEnvio); }
  QByteArray Respuesta() override { return RecibirRespuestaTCP(m_socket, m_hilo.Tiempos.RespuestaSincroTCP, m_detener); }
  bool CierraTrasFechaRechazada() const override { return false; }
  void Terminar() override { m_socket.Cerrar(); }

private:
  TSincroBalanzasThread& m_hilo;
  QString m_conexion;
  TDetencionBalanza m_detener;
  TClienteTCP m_socket;
};

}  // namespace

QByteArray RecibirRespuestaTCP(TClienteTCP& Socket, int TiempoMs, TDetencionBalanza Detener) {
  // After a socket error the slices come back empty without waiting, so the loop runs out its
  // count quickly instead of sitting through the full time.
  return HastaSilencio(
      [&](int ms) { return Socket.HayError() ? QByteArray() : Socket.LeerHastaSilencio(ms); }, TiempoMs, Detener);
}

QByteArray RecibirRespuestaSerial(TPuertoSerie& Puerto, int TiempoMs, TDetencionBalanza Detener) {
  return HastaSilencio([&](int ms) { return LeerHastaSilencio(Puerto, ms); }, TiempoMs, Detener);
}

// --- The thread -----------------------------------------------------------------------------------

TSincroBalanzasThread::TSincroBalanzasThread(QObject* Padre) : QThread(Padre) {}

// Neither stops the job nor waits for it. Qt requires run() to have finished before a QThread is
// destroyed, so the owner must see to that first.
TSincroBalanzasThread::~TSincroBalanzasThread() = default;

// The work sits in Ejecutar, which can also be called directly on the owning thread; EnPrincipal
// then calls the panel without queueing.
void TSincroBalanzasThread::run() { Ejecutar(); }

template <class F>
void TSincroBalanzasThread::EnPrincipal(F&& Llamada) {
  // The panel is read on the main thread only: a detached job's calls find it null there.
  auto aplicar = [this, &Llamada] {
    // With no panel the call is dropped and the job carries on.
    if (m_panel) Llamada(*m_panel);
  };
  // Needed because a blocking queued call to the current thread would deadlock. The comparison
  // uses the thread this object lives in, so the job has to live in the main thread.
  if (QThread::currentThread() == thread()) {
    aplicar();
    return;
  }
  // Waits until the call has run, which keeps the captured references valid. The owning thread
  // must keep processing events meanwhile: if it waits for the job without doing so, both hang.
  QMetaObject::invokeMethod(this, aplicar, Qt::BlockingQueuedConnection);
}

void TSincroBalanzasThread::IniciarProgreso() {
  // TotalRegistros has to be set before this call; the routes that use it count the table just
  // before.
  const int total = TotalRegistros;
  EnPrincipal([total](IPanelSincroBalanzas& p) {
    p.IniciarProgreso(total);
    p.AgregarMensaje(QStringLiteral("Por sincronizar ") + QString::number(total) + QStringLiteral(" registros."));
  });
}

void TSincroBalanzasThread::ReiniciarProgreso(int Maximo) {
  EnPrincipal([Maximo](IPanelSincroBalanzas& p) { p.IniciarProgreso(Maximo); });
}

void TSincroBalanzasThread::AvanzarProgreso() {
  EnPrincipal([](IPanelSincroBalanzas& p) { p.AvanzarProgreso(); });
}

void TSincroBalanzasThread::AgregarMensaje() {
  // The lambda may take this copy by reference because EnPrincipal does not return before the
  // panel has been served.
  const QString linea = Mensaje;
  EnPrincipal([&linea](IPanelSincroBalanzas& p) { p.AgregarMensaje(linea); });
}

void TSincroBalanzasThread::Registrar(const QString& Linea) {
  // Mensaje keeps the last line logged, and AgregarMensaje reads it from there.
  Mensaje = Linea;
  AgregarMensaje();
}

// Catches everything, since an exception leaving run() would terminate the program.
void TSincroBalanzasThread::Ejecutar() {
  // Only "1" means network; for Kretz and Systel any other value takes the serial branch.
  const bool red = TipoConexion == QLatin1String("1");
  try {
    switch (RutaBalanza(ModeloBalanza, TipoConexion)) {
      case TRutaBalanza::Kretz:
        if (red) SincronizarKretzTCP(ConexionBalanza);
        else SincronizarKretzSerial(ConexionBalanza);
        break;
      case TRutaBalanza::ReportTV: SincronizarReportTV(ConexionBalanza); break;
      case TRutaBalanza::Systel:
        if (red) SincronizarSystelTCP(ConexionBalanza);
        else SincronizarSystelSerial(ConexionBalanza);
        break;
      case TRutaBalanza::SystelPostgres: SincronizarSystelPostgres(ConexionBalanza); break;
      // These two outcomes end the job without sending or logging anything.
      case TRutaBalanza::Ninguna:
      case TRutaBalanza::Rechazada: break;
    }
  } catch (const std::exception& e) {
    // A job never ends in silence: the operator sees why it stopped.
    Registrar(QStringLiteral("Error: ") + MensajeDe(e));
  } catch (...) {
    Registrar(QStringLiteral("Error: error desconocido"));
  }
}

// --- Kretz ----------------------------------------------------------------------------------------

void TSincroBalanzasThread::SincronizarKretzTCP(const QString& Conexion) {
  const QString letra = LetraFormatoKretz(LetraModelo);
  const int puerto = PuertosBalanza().Kretz;
  TKretzComunicacion enlace;
  // Times and stop request are set before connecting, so they are in place for the connection
  // attempt as well.
  enlace.SetTiempos(Tiempos);
  enlace.SetDetener(&m_detener);
  TotalRegistros = ContarRegistros(TablaProductos);
  IniciarProgreso();
  Registrar(QStringLiteral("Tipo equipo nuevo: ") + letra);
  Registrar(QStringLiteral("Puerto: ") + QString::number(puerto));
  Registrar(QStringLiteral("Host: ") + Conexion);
  Registrar(QStringLiteral("Equipo: ") + QString::number(kBalanzaKretzTCP));
  if (!enlace.ConectarTCP(Conexion, puerto, kBalanzaKretzTCP, letra)) {
    Registrar(QStringLiteral("Error al conectar con balanza: ") + enlace.UltimoError());
    return;
  }
  // The scale number given at connection must be the one passed here, because SincronizarKretz
  // writes it into the commands itself.
  SincronizarKretz(enlace, letra, kBalanzaKretzTCP);
}

void TSincroBalanzasThread::SincronizarKretzSerial(const QString& Conexion) {
  const TModeloBalanza& modelo = ModeloBalanzaPorNumero(ModeloBalanza);
  // On serial the letter and the speed come from the model's table entry, replacing any letter set
  // earlier; the network route keeps the one it was given.
  LetraModelo = QString(modelo.Letra);
  const QString letra = LetraFormatoKretz(LetraModelo);
  TKretzComunicacion enlace;
  enlace.SetTiempos(Tiempos);
  enlace.SetDetener(&m_detener);
  TotalRegistros = ContarRegistros(TablaProductos);
  IniciarProgreso();
  if (!enlace.AbrirPuertoSerie(Conexion, modelo.Velocidad, kBalanzaKretzSerie, letra)) {
    Registrar(QStringLiteral("Error al conectar con balanza: ") + enlace.UltimoError());
    return;
  }
  SincronizarKretz(enlace, letra, kBalanzaKretzSerie);
}

// Shared by both Kretz links once connected: set-up commands, optional configuration, one record
// per product, then a closing command and the totals.
void TSincroBalanzasThread::SincronizarKretz(TKretzComunicacion& Enlace, const QString& Letra, int NumeroBalanza) {
  // With letter L and scale number 1 the head is "L01". The shared constants already start with
  // 01, which is why SinNumero removes their first two characters.
  const QString cabeza = Letra + NumeroACerosIzquierda(2, NumeroBalanza);
  // The set-up and closing replies are not looked at: a scale that refuses them still takes PLUs.
  auto comando = [&](const QString& Texto) {
    QByteArray r;
    (void)Enlace.EnviarComando((cabeza + Texto).toLatin1(), r);
  };
  comando(SinNumero(kKretzInicio));
  comando(SinNumero(kKretzAjuste24));
  comando(SinNumero(kKretzAjuste91));
  comando(SinNumero(kKretzAjuste03));
  if (EnviarConfiguracion) {
    // Any value other than 1 is sent as "0".
    const QString contiene = CodeBarContiene == 1 ? QStringLiteral("1") : QStringLiteral("0");
    const QString prefijo = TextoFijoBalanza(CodeBarIncio, 2);
    comando(SinNumero(kKretzAjuste05) + IdTrabajo);
    // Prefix and flag are sent twice, then the format. With prefix "20", flag "1" and format 3,
    // the text after the command is "2012013".
    comando(SinNumero(kKretzCodigoBarras) + prefijo + contiene + prefijo + contiene + QString::number(CodeBarFormato));
    comando(SinNumero(kKretzFechaHora) + Ahora().toString(QStringLiteral("ddMMyyHHmm")) +
            QLatin1String(kKretzSufijoFechaHora));
    // Company name and address are given 30 positions each, so the address has a fixed starting
    // place whatever the length of the name.
    comando(QStringLiteral("2015") + TextoFijoBalanza(sRazonSocial, 30) + TextoFijoBalanza(sDomicilio, 30));
  }

  int correctos = 0;
  int fallos = 0;
  for (TablaProductos.First(); !TablaProductos.Eof(); TablaProductos.Next()) {
    // A stop leaves here without the closing command or the totals; products already sent are not
    // undone.
    if (DetencionSolicitada()) return;
    // Advances before the code is checked, so a rejected row moves the bar too and it still
    // reaches the total.
    AvanzarProgreso();
    const QString codigo = TextoCampoBalanza(TablaProductos, QStringLiteral("Codigo"));
    const QString nombre = TextoCampoBalanza(TablaProductos, QStringLiteral("Nombre"));
    qint64 plu = 0;
    if (!LeerPluKretz(codigo, true, plu)) {
      // The scale keeps whole numbers of up to six digits; the rest of the list still goes.
      ++fallos;
      Registrar(codigo + QStringLiteral(": ") + nombre + QStringLiteral(" --> ERROR: ") +
                QString::fromUtf8("el código no es un número entero de hasta 6 cifras"));
      continue;
    }
    // Only "T" counts as sold by weight, so an empty field does not. The Report TV route differs:
    // there anything except "F" does.
    const bool pesable = TextoCampoBalanza(TablaProductos, QStringLiteral("bEsFraccionado")) == QLatin1String("T");
    QString payload;
    ArmarRegistroPLUKretz(Letra, NumeroBalanza, QString::number(plu), nombre,
                          NumeroCampoBalanza(TablaProductos, QStringLiteral("Precio")), pesable,
                          DesplazamientoDecimalKretz(), payload);
    QByteArray r;
    if (Enlace.EnviarComando(payload.toLatin1(), r)) {
      ++correctos;
      Registrar(QString::number(plu) + QStringLiteral(": ") + nombre + QStringLiteral(" --> OK"));
    } else {
      // A stop can also interrupt the wait for a reply; that is not logged or counted as an error
      // of the product.
      if (DetencionSolicitada()) return;
      ++fallos;
      Registrar(QString::number(plu) + QStringLiteral(": ") + nombre + QStringLiteral(" --> ERROR: ") +
                Enlace.UltimoError());
    }
  }
  // The zero padding gives "40", "00000" and "999999", sent after the head as 4000000999999.
  comando(QStringLiteral("40") + NumeroACerosIzquierda(5, 0) + NumeroACerosIzquierda(6, 999999));
  // Always logged when the list reaches its end, even with no failures, unlike the short summaries
  // of the Report TV and Systel routes.
  Registrar(QString::fromUtf8("Actualización completada. ") + kFinLinea + QStringLiteral("Correctos: ") +
            QString::number(correctos) + kFinLinea + QStringLiteral("Fallos: ") + QString::number(fallos));
}

// --- Report TV ------------------------------------------------------------------------------------

void TSincroBalanzasThread::SincronizarReportTV(const QString& Conexion) {
  // The letter is fixed for this route: the commands start with it and the product reply is
  // searched for "D0105", so the two must agree.
  LetraModelo = QStringLiteral("D");
  TotalRegistros = ContarRegistros(TablaProductos);
  IniciarProgreso();
  TClienteTCP socket;
  try {
    // The inner try gives a failed connection its own text with the address; later errors go to
    // the outer handler.
    try {
      socket.Conectar(Conexion, PuertosBalanza().ReportTV, Tiempos.ConexionEnvio);
    } catch (const Excepcion&) {
      Registrar(QStringLiteral("Error conectando a Report TV: ") + socket.Error() + kFinLinea +
                QString::fromUtf8("Verifique la conexion o dirección IP (") + Conexion + QStringLiteral(")"));
      return;
    }
    // Sends a frame and returns the reply. A write error is only logged and the list continues;
    // with no reply, the product is counted as failed.
    auto enviar = [&](const QByteArray& Trama) {
      try {
        socket.Escribir(Trama, Tiempos.ConexionEnvio);
      } catch (const Excepcion& e) {
        EscribirLog(QStringLiteral("Sincro Report TV: ") + e.Mensaje());
      }
      return RecibirRespuestaTCP(socket, Tiempos.RespuestaSincroTCP, &m_detener);
    };
    auto comando = [&](const QString& Texto) {
      return enviar(TramaKretz((LetraModelo + Texto).toLatin1(), true));
    };
    // No one to ask: a silent first reply is taken as the order to go on.
    (void)comando(QLatin1String(kReportTVInicio));
    (void)comando(QLatin1String(kKretzDepartamento) + QString(8, QLatin1Char(' ')));
    (void)comando(QLatin1String(kReportTVAjuste04));
    (void)comando(QLatin1String(kReportTVAjuste05));
    int enviados = 0;
    int fallidos = 0;
    for (TablaProductos.First(); !TablaProductos.Eof(); TablaProductos.Next()) {
      // Stopping here skips the closing commands and the summary; the socket goes out of scope
      // with the function.
      if (DetencionSolicitada()) return;
      qint64 plu = 0;
      // A row whose code cannot be read is passed over without a message or a count, but the bar
      // still advances for it.
      if (LeerPluKretz(TextoCampoBalanza(TablaProductos, QStringLiteral("Codigo")), false, plu)) {
        const QString payload = ArmarRegistroPLUReportTV(
            plu, TextoCampoBalanza(TablaProductos, QStringLiteral("Nombre")),
            NumeroCampoBalanza(TablaProductos, QStringLiteral("Precio")),
            TextoCampoBalanza(TablaProductos, QStringLiteral("bEsFraccionado")) != QLatin1String("F"));
        const QByteArray r = enviar(TramaKretz(payload.toLatin1(), true));
        if (r.contains("D0105")) ++enviados;
        else ++fallidos;
      }
      AvanzarProgreso();
    }
    (void)comando(QLatin1String(kReportTVCierre));
    (void)comando(QLatin1String(kKretzInicio));
    socket.Cerrar();
    if (fallidos > 0) Registrar(ResumenCortoEnvioBalanza(enviados, fallidos));
  } catch (const std::exception& e) {
    Registrar(QStringLiteral("Error conectando a Report TV: ") + MensajeDe(e));
  }
}

// --- Systel ---------------------------------------------------------------------------------------

namespace {

// The exchange common to both Systel links; Linea hides the differences. A write that raises
// leaves this function and ends the job, so one broken write is not charged to a single product as
// on the Report TV.
void CorrerSystel(TSincroBalanzasThread& Hilo, TLineaSystel& Linea) {
  auto enviar = [&](const QByteArray& Comando, const QByteArray& Datos = {}) {
    Linea.Escribir(MensajeSystel(Comando, Datos));
    // No command goes out before the previous reply has ended. As a reply ends only after a
    // stretch of silence, that wait is normally paid once per product and sets the pace of the
    // list.
    return Linea.Respuesta();
  };
  if (!Linea.Abrir()) return;
  // No one to ask: a silent first reply is taken as the order to go on.
  (void)enviar(kSystelApertura);
  if (Hilo.EnviarConfiguracion) {
    const QString nombre = NombreComercialBalanza();
    // One pattern serves both the price and the unit codes; the sum code has its own, from
    // CodeBarCodigoDeSuma.
    const QString patron = PatronCodigoBarrasSystel(CodeBarContiene, CodeBarFormato);
    (void)enviar(kSystelEmpresa, DatosEmpresaSystel(nombre, sDomicilio));
    (void)enviar(kSystelTextoTienda, DatosTextoTiendaSystel(nombre, LineaTextoBalanza));
    (void)enviar(kSystelCodigoPrecio, DatosCodigoPrecioSystel(CodeBarIncio, patron));
    (void)enviar(kSystelCodigoUnidad, DatosCodigoDosSystel(CodeBarIncio, patron));
    (void)enviar(kSystelCodigoSuma, DatosCodigoDosSystel(CodeBarIncio, PatronSumaSystel(CodeBarCodigoDeSuma)));
    (void)enviar(kSystelDecimales, DatosDecimalesSystel(CodeBarDecimales));
  }
  (void)enviar(kSystelSeccion, DatosSeccionSystel());
  // The only set-up reply that is checked. Without an accepted date no product is sent, so silence
  // here ends the job even though a silent opening does not.
  if (!Acepta(enviar(kSystelFechaHora, DatosFechaHoraSystel(Ahora())))) {
    Hilo.Registrar(QStringLiteral("No se pudieron enviar los productos a la balanza. Error: Respuesta no esperada."));
    if (Linea.CierraTrasFechaRechazada()) (void)enviar(kSystelCierre);
    Linea.Terminar();
    return;
  }
  int enviados = 0;
  int fallidos = 0;
  TMemTable& filas = Hilo.TablaProductos;
  for (filas.First(); !filas.Eof(); filas.Next()) {
    // On a stop the line is closed without the closing command and without a summary.
    if (Hilo.DetencionSolicitada()) {
      Linea.Terminar();
      return;
    }
    // A code that yields no PLU skips the row, which enters neither count but still advances the
    // bar.
    if (const std::optional<qint64> plu = PluSystel(TextoCampoBalanza(filas, QStringLiteral("Codigo")))) {
      TProductoSystel producto = ProductoSystelDeFila(filas, *plu);
      producto.DiasVencimiento = 0;  // the sync sends no expiry: "0000"
      if (Acepta(enviar(kSystelPLU, RegistroPLUSystel(producto, CodeBarDecimales)))) ++enviados;
      else ++fallidos;
    }
    Hilo.AvanzarProgreso();
  }
  (void)enviar(kSystelCierre);
  Linea.Terminar();
  // Silent when nothing failed, so a fully accepted list leaves no closing line in the panel.
  if (fallidos > 0) Hilo.Registrar(ResumenCortoEnvioBalanza(enviados, fallidos));
}

}  // namespace

void TSincroBalanzasThread::SincronizarSystelTCP(const QString& Conexion) {
  TotalRegistros = ContarRegistros(TablaProductos);
  IniciarProgreso();
  // Built outside the try, but its constructor does not connect; that happens in CorrerSystel,
  // where errors are caught.
  TLineaTCPSystel linea(*this, Conexion, &m_detener);
  try {
    CorrerSystel(*this, linea);
  } catch (const std::exception& e) {
    Registrar(QStringLiteral("Error conectando a la balanza: ") + MensajeDe(e));
  }
}

void TSincroBalanzasThread::SincronizarSystelSerial(const QString& Conexion) {
  TotalRegistros = ContarRegistros(TablaProductos);
  IniciarProgreso();
  // Declared outside the try so that the handler can still reach it to lower DTR and close the
  // port.
  TLineaSerialSystel linea(Conexion, Tiempos, &m_detener);
  try {
    CorrerSystel(*this, linea);
  } catch (const std::exception& e) {
    // A raised error skips the Terminar calls in CorrerSystel, so the port is released here before
    // the operator is told.
    linea.Terminar();
    Registrar(QStringLiteral("Error conectando a la balanza: ") + MensajeDe(e));
  }
}

// --- Cuora Neo ------------------------------------------------------------------------------------

void TSincroBalanzasThread::SincronizarSystelPostgres(const QString& Conexion) {
  // IniciarProgreso is not called on this route; the upload sets the bar through the window object
  // below.
  TotalRegistros = ContarRegistros(TablaProductos);
  // Checked before anything else is set up: without libpq the job logs two lines and ends with no
  // connection attempted.
  if (!CargarLibreriaPostgres()) {
    Registrar(QStringLiteral("Error al cargar libreria: ") + kFinLinea + QStringLiteral("libpq"));
    Registrar(QStringLiteral("Error no se puede conectar con la libreria de PGSQL."));
    return;
  }
  // Must outlive the upload call, which works on it by reference, and so stands outside the try.
  TVentanaSincroPostgres ventana(*this);
  try {
    ActualizarBalanzaSystelPostgres(ventana, Conexion);
  } catch (const TDetencionPostgres&) {
    // Stopped between two products: what was written stays in the scale.
  }
  // Any other failure reaches Ejecutar, which logs it; the job's connection closes with ventana.
}
