// The price upload to a Systel Cuora Max over a serial line or TCP. Both transports run the same
// exchange; they differ in how the line opens, recovers after a failed product and ends.
#include "scales/uenviobalanza.h"

#include "catalog/ubalanzaslistado.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/reloj.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "platform/uclientetcp.h"
#include "scales/uSystel.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Sends the price list to the scale as a fixed sequence of messages, waiting for the reply to one
// before the next goes out. TEnvioSystel runs that sequence against the abstract TCanalSystel, and
// the serial and TCP channels supply the line beneath it. The order is open, greeting, optional
// configuration, section, date and time, a record per product row, closing message and summary. A
// date reply without the acknowledgement ends the upload, whereas a product that fails is retried,
// counted and passed over. The channel must be opened before its other methods are used, and it
// outlives the TEnvioSystel that borrows it.
const QString kFinLinea = QStringLiteral("\r\n");
constexpr int kIntentosPorProducto = 3;

// The line to the scale as the exchange sees it.
class TCanalSystel {
public:
  virtual ~TCanalSystel() = default;
  // Opens the line. False when it could not and the operator was already told; raises with the
  // reason otherwise.
  virtual bool Abrir() = 0;
  // Raises when the bytes cannot be written.
  virtual void Escribir(const QByteArray& Mensaje) = 0;
  // Every byte until the reply window passes without one; empty from a silent scale.
  virtual QByteArray Respuesta() = 0;
  // Before a resend: reopens a line that broke. False when it cannot be reopened.
  virtual bool Recuperar() = 0;
  // Whether the closing message still goes out after the scale refused the date.
  virtual bool CierraTrasFechaRechazada() const = 0;
  virtual void Terminar() = 0;
};

// m_puerto is null until Abrir creates it, and the other methods use it directly, so Abrir has to
// come first.
class TCanalSerialSystel final : public TCanalSystel {
public:
  TCanalSerialSystel(const QString& Conexion, const TTiemposBalanza& Tiempos)
      : m_conexion(Conexion), m_tiempos(Tiempos) {}

  bool Abrir() override {
    m_puerto = CrearPuertoBalanza();
    if (!AbrirPuerto()) throw Excepcion(m_puerto->Error());
    return true;
  }
  void Escribir(const QByteArray& Mensaje) override {
    if (!m_puerto->Escribir(Mensaje)) throw Excepcion(m_puerto->Error());
  }
  QByteArray Respuesta() override { return LeerHastaSilencio(*m_puerto, m_tiempos.Respuesta); }
  bool Recuperar() override {
    // A port that is still open counts as recovered, so a scale that was merely silent gets its
    // resend without a reopen.
    if (m_puerto->EstaAbierto()) return true;
    m_puerto->Cerrar();
    Pausar(500);
    if (AbrirPuerto()) return true;
    EscribirLog(QStringLiteral("Balanza Systel: no se pudo reabrir el puerto: ") + m_puerto->Error());
    return false;
  }
  bool CierraTrasFechaRechazada() const override { return true; }
  void Terminar() override {
    // DTR drops while the port is still open; once it is closed there is no line left to switch.
    Dtr(false);
    m_puerto->Cerrar();
  }

private:
  // The scale wants DTR on around the open; a line that cannot switch it (a pseudo-terminal, some
  // adapters) still carries the exchange.
  void Dtr(bool Encendida) {
    if (!m_puerto->EstablecerDTR(Encendida))
      EscribirLog(QStringLiteral("Balanza Systel: DTR no cambia: ") + m_puerto->Error());
  }
  bool AbrirPuerto() {
    Dtr(true);
    if (!m_puerto->Abrir(DispositivoDePuerto(m_conexion), QStringLiteral("115200"), 8, 'N', 1)) return false;
    Dtr(true);
    return true;
  }

  QString m_conexion;
  TTiemposBalanza m_tiempos;
  std::unique_ptr<TPuertoSerie> m_puerto;
};

class TCanalTCPSystel final : public TCanalSystel {
public:
  TCanalTCPSystel(const QString& Conexion, const TTiemposBalanza& Tiempos) : m_conexion(Conexion), m_tiempos(Tiempos) {}

  bool Abrir() override {
    // The failure is shown here and becomes false, so Correr returns without another box. If it
    // escaped, Ejecutar would show its general message without the address hint.
    try {
      Conectar();
    } catch (const Excepcion& e) {
      MensajeModal(QStringLiteral("Error"),
                   QStringLiteral("Error conectando a la balanza: ") + e.Mensaje() + kFinLinea +
                       QString::fromUtf8("Verifique la conexion o dirección IP (") + m_conexion + QStringLiteral(")"),
                   TTipoMensaje::Error);
      return false;
    }
    return true;
  }
  // The write is given the same time as the reply window, so a change to m_tiempos.Respuesta
  // affects both directions.
  void Escribir(const QByteArray& Mensaje) override { m_socket.Escribir(Mensaje, m_tiempos.Respuesta); }
  QByteArray Respuesta() override { return m_socket.LeerHastaSilencio(m_tiempos.Respuesta); }
  bool Recuperar() override {
    // Without a socket error the connection is kept. A failed reconnect is logged, not shown,
    // because the upload carries on with the next row.
    if (!m_socket.HayError()) return true;
    m_socket.Cerrar();
    Pausar(500);
    try {
      Conectar();
    } catch (const Excepcion& e) {
      EscribirLog(QStringLiteral("Balanza Systel: no se pudo reconectar: ") + e.Mensaje());
      return false;
    }
    return true;
  }
  bool CierraTrasFechaRechazada() const override { return false; }
  void Terminar() override { m_socket.Cerrar(); }

private:
  // The port comes from the shared scale settings; m_conexion holds the address alone.
  void Conectar() { m_socket.Conectar(m_conexion, PuertosBalanza().Systel, m_tiempos.ConexionEnvio); }

  QString m_conexion;
  TTiemposBalanza m_tiempos;
  TClienteTCP m_socket;
};

// The reply may hold other bytes around the acknowledgement and may be in lower case. An empty
// reply, from a silent scale or a failed write, is not an acceptance.
bool Acepta(const QByteArray& Respuesta) { return Respuesta.toUpper().contains("ACK"); }


// One object serves one run: the counters start at zero and nothing resets them, so a second
// Ejecutar would add to the first run's totals.
class TEnvioSystel {
public:
  TEnvioSystel(IVentanaEnvioBalanza& Ventana, TCanalSystel& Canal) : m_ventana(Ventana), m_canal(Canal) {}

  void Ejecutar() {
    // Declared outside the try so that it is still alive while the error box is shown, and its
    // scope ends on success, early return and failure alike.
    TFinEnvioBalanza restaurar(m_ventana);
    try {
      Correr(restaurar);
    } catch (const std::exception& e) {
      MensajeModal(QStringLiteral("Error"), QStringLiteral("Error conectando a la balanza: ") + MensajeDe(e),
                   TTipoMensaje::Error);
    }
  }

private:
  // Writes and then waits for the reply even where the caller ignores it, which keeps a late
  // answer from being read as the reply to the next message. A write failure passes through to
  // Ejecutar and ends the upload.
  QByteArray Enviar(const QByteArray& Comando, const QByteArray& Datos = {}) {
    m_canal.Escribir(MensajeSystel(Comando, Datos));
    return m_canal.Respuesta();
  }

  void Correr(TFinEnvioBalanza& Restaurar) {
    TMemTable& filas = m_ventana.FilasProductos();
    const int cantidad = filas.RecordCount();
    m_ventana.IniciarProgreso(cantidad);
    m_ventana.HabilitarBotonActualizar(false);

    if (!m_canal.Abrir()) return;

    // Silence after the greeting is not treated as an error: the operator decides whether to go
    // on. The count in the question is that of all rows, including those EnviarFila will skip for
    // lack of a PLU.
    if (Enviar(kSystelApertura).isEmpty()) {
      const TBoton b = MensajeModal(QString::fromUtf8("Confirmación"),
                                    QString::fromUtf8("¿Aparentemiente no hay respuesta de la balanza, enviamos ") +
                                        QString::number(cantidad) + QStringLiteral(" precios en la balanza? "),
                                    TTipoMensaje::Pregunta, TJuegoBotones::SiNo);
      if (b != TBoton::Si) return;
    }

    if (m_ventana.EnviarConfiguracion()) EnviarConfiguracionBalanza();

    Enviar(kSystelSeccion, DatosSeccionSystel());
    const QByteArray fecha = Enviar(kSystelFechaHora, DatosFechaHoraSystel(Ahora()));
    // The date is the one message before the products whose acknowledgement is required. Without
    // it no price is sent and no summary appears.
    if (!Acepta(fecha)) {
      MensajeModal(QStringLiteral("Error"),
                   QStringLiteral("No se pudieron enviar los productos a la balanza. Error: Respuesta no esperada."),
                   TTipoMensaje::Error);
      if (m_canal.CierraTrasFechaRechazada()) Enviar(kSystelCierre);
      m_canal.Terminar();
      return;
    }

    Restaurar.SuspenderVista();
    for (filas.First(); !filas.Eof(); filas.Next()) {
      EnviarFila(filas);
      m_ventana.AvanzarProgreso();
      m_ventana.ProcesarMensajes();
    }

    // A write that fails here goes to Ejecutar's error box, so the summary below is not shown even
    // though products were sent.
    Enviar(kSystelCierre);
    m_canal.Terminar();

    const QString resumen = ResumenEnvioBalanza(m_enviados, m_fallidos, m_fallas);
    if (!resumen.isEmpty()) MensajeModal(QString::fromUtf8("Información"), resumen, TTipoMensaje::Informacion);
  }

  // The price and unit codes share one pattern, while the sum code has its own; all three start
  // with CodeBarIncio. The replies are read but not judged, so a refused setting does not stop the
  // upload.
  void EnviarConfiguracionBalanza() {
    const QString nombre = NombreComercialBalanza();
    const QString patron = PatronCodigoBarrasSystel(CodeBarContiene, CodeBarFormato);
    Enviar(kSystelEmpresa, DatosEmpresaSystel(nombre, sDomicilio));
    Enviar(kSystelTextoTienda, DatosTextoTiendaSystel(nombre, LineaTextoBalanza));
    Enviar(kSystelCodigoPrecio, DatosCodigoPrecioSystel(CodeBarIncio, patron));
    Enviar(kSystelCodigoUnidad, DatosCodigoDosSystel(CodeBarIncio, patron));
    Enviar(kSystelCodigoSuma, DatosCodigoDosSystel(CodeBarIncio, PatronSumaSystel(CodeBarCodigoDeSuma)));
    Enviar(kSystelDecimales, DatosDecimalesSystel(CodeBarDecimales));
  }

  // A product write that fails counts as an unanswered try: the line is looked at and reopened
  // before the resend.
  QByteArray EnviarProducto(const QByteArray& Mensaje) {
    try {
      m_canal.Escribir(Mensaje);
    } catch (const Excepcion& e) {
      EscribirLog(QStringLiteral("Balanza Systel: ") + e.Mensaje());
      return {};
    }
    return m_canal.Respuesta();
  }

  // A row without a usable PLU is left out of both counters. Otherwise there are at most three
  // tries: the first write, then resends after Pausar(100) and Pausar(200). A line that cannot be
  // reopened ends the tries early, and the product is counted as failed.
  void EnviarFila(TDataSet& Filas) {
    const std::optional<qint64> plu = PluSystel(TextoCampoBalanza(Filas, QStringLiteral("Codigo")));
    if (!plu) return;
    const TProductoSystel producto = ProductoSystelDeFila(Filas, *plu);
    // Built once, so a resend carries identical bytes. The price is written with CodeBarDecimales,
    // the setting DatosDecimalesSystel also announces, so the two uses must stay in step.
    const QByteArray mensaje = MensajeSystel(kSystelPLU, RegistroPLUSystel(producto, CodeBarDecimales));

    bool confirmado = Acepta(EnviarProducto(mensaje));
    for (int intentos = 1; !confirmado && intentos < kIntentosPorProducto; ++intentos) {
      Pausar(intentos * 100);
      if (!m_canal.Recuperar()) break;
      confirmado = Acepta(EnviarProducto(mensaje));
    }
    if (confirmado) {
      ++m_enviados;
    } else {
      ++m_fallidos;
      m_fallas << LineaFallaBalanza(producto.Plu, producto.Nombre);
    }
    PausaEntreProductos(m_enviados);
  }

  IVentanaEnvioBalanza& m_ventana;
  TCanalSystel& m_canal;
  int m_enviados = 0;
  int m_fallidos = 0;
  QStringList m_fallas;
};

}  // namespace

void ActualizarBalanzaSystelSerial(IVentanaEnvioBalanza& Ventana, const QString& Conexion,
                                   const TTiemposBalanza& Tiempos) {
  TCanalSerialSystel canal(Conexion, Tiempos);
  TEnvioSystel(Ventana, canal).Ejecutar();
}

void ActualizarBalanzaSystelTCP(IVentanaEnvioBalanza& Ventana, const QString& Conexion,
                                const TTiemposBalanza& Tiempos) {
  TCanalTCPSystel canal(Conexion, Tiempos);
  TEnvioSystel(Ventana, canal).Ejecutar();
}
