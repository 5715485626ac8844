// The price upload of the product list to a Kretz Report TV over TCP: a short command sequence,
// one record layout and one send per product, without resends.
#include "scales/uenviobalanza.h"

#include "catalog/ubalanzaslistado.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "platform/uclientetcp.h"
#include "scales/uBalanzaKretz.h"
#include "settings/uservicios.h"

namespace {

// Leads the commands built by Comando and is matched again, followed by 0105, in the reply to a
// product.
const QString kLetraReportTV = QStringLiteral("D");
const QString kFinLinea = QStringLiteral("\r\n");


// One upload from connection to summary. The window and the end-of-upload object are held by
// reference, so both must outlive it.
class TEnvioReportTV {
public:
  TEnvioReportTV(IVentanaEnvioBalanza& Ventana, TFinEnvioBalanza& Fin, const QString& Conexion,
                 const TTiemposBalanza& Tiempos, int Total)
      : m_ventana(Ventana), m_fin(Fin), m_conexion(Conexion), m_tiempos(Tiempos), m_total(Total) {}

  // A failed connection is reported here and ends the run. Once connected, a failed write does not
  // stop the sequence: Enviar logs it and the next command still goes out.
  void Correr() {
    try {
      m_socket.Conectar(m_conexion, PuertosBalanza().ReportTV, m_tiempos.ConexionEnvio);
    } catch (const Excepcion&) {
      (void)MensajeModal(QStringLiteral("Error"),
                         QStringLiteral("Error conectando a Report TV: ") + m_socket.Error() + kFinLinea +
                             QString::fromUtf8("Verifique la conexion o dirección IP (") + m_conexion + QStringLiteral(")"),
                         TTipoMensaje::Error);
      return;
    }
    QByteArray r = Comando(QLatin1String(kReportTVInicio));
    bool enviar = true;
    // Only silence on the first command brings up the question; any bytes at all count as an
    // answer and the upload goes on unasked.
    if (r.isEmpty()) {
      enviar = MensajeModal(QString::fromUtf8("Confirmación"),
                            QString::fromUtf8("No hay respuesta de la balanza. ¿Enviamos igualmente los %1 precios en la "
                                              "balanza? ")
                                .arg(m_total),
                            TTipoMensaje::Pregunta, TJuegoBotones::SiNo) == TBoton::Si;
      if (enviar) r = "FORZAR";
    }
    if (enviar) {
      // The department's name padded to 25 characters after the letter.
      r = Comando(QLatin1String(kKretzDepartamento) + QString(8, QLatin1Char(' ')));
      r = Comando(QLatin1String(kReportTVAjuste04));
      r = Comando(QLatin1String(kReportTVAjuste05));
      m_fin.SuspenderVista();
      TMemTable& filas = m_ventana.FilasProductos();
      // Walks the window's own table, so its current row moves with the upload.
      for (filas.First(); !filas.Eof(); filas.Next()) {
        EnviarProducto(filas);
        m_ventana.AvanzarProgreso();
        // Sending blocks the calling thread until the reply wait ends, so pending window events
        // are handled here, between two products.
        m_ventana.ProcesarMensajes();
      }
    }
    (void)Comando(QLatin1String(kReportTVCierre));
    (void)Comando(QLatin1String(kKretzInicio));
    // Reached after a No as well, because the two closing commands above stand outside the block
    // that sends products.
    m_socket.Cerrar();
    // Rows skipped for their code are in neither count, and a run without failures ends with no
    // message.
    if (m_fallidos > 0)
      (void)MensajeModal(QString::fromUtf8("Información"), ResumenCortoEnvioBalanza(m_enviados, m_fallidos),
                         TTipoMensaje::Informacion);
  }

private:
  // Writes one frame and returns what came back. A failed write is logged rather than raised, and
  // the empty reply that normally follows makes the product count as failed.
  QByteArray Enviar(const QByteArray& Trama) {
    try {
      m_socket.Escribir(Trama, m_tiempos.ConexionEnvio);
    } catch (const Excepcion& e) {
      EscribirLog(QStringLiteral("Report TV: ") + e.Mensaje());
    }
    QByteArray r;
    (void)EsperarRespuestaTCP(m_socket, r, m_tiempos);
    return r;
  }
  QByteArray Comando(const QString& Texto) { return Enviar(TramaKretz((kLetraReportTV + Texto).toLatin1(), true)); }

  void EnviarProducto(TDataSet& Filas) {
    qint64 plu = 0;
    // The code is read as it stands: blanks around it skip the product.
    if (!LeerPluKretz(TextoCampoBalanza(Filas, QStringLiteral("Codigo")), false, plu)) return;
    // Anything but "F" is passed as true, so an empty field is treated like "T".
    const QString payload = ArmarRegistroPLUReportTV(
        plu, TextoCampoBalanza(Filas, QStringLiteral("Nombre")), NumeroCampoBalanza(Filas, QStringLiteral("Precio")),
        TextoCampoBalanza(Filas, QStringLiteral("bEsFraccionado")) != QLatin1String("F"));
    const QByteArray r = Enviar(TramaKretz(payload.toLatin1(), true));
    // Acceptance means finding "D0105" anywhere in the reply; silence or any other text is a
    // failure.
    if (r.contains((kLetraReportTV + QStringLiteral("0105")).toLatin1())) ++m_enviados;
    else ++m_fallidos;
  }

  IVentanaEnvioBalanza& m_ventana;
  TFinEnvioBalanza& m_fin;
  QString m_conexion;
  TTiemposBalanza m_tiempos;
  int m_total;
  TClienteTCP m_socket;
  int m_enviados = 0;
  int m_fallidos = 0;
};

}  // namespace

// Shows the progress and disables the button before connecting. The fin object stands outside the
// try, so it is still alive while an error message is on screen and ends when the function
// returns.
void ActualizarReportTVKretzTCP(IVentanaEnvioBalanza& Ventana, const QString& Conexion, const TTiemposBalanza& Tiempos) {
  const int total = ContarRegistros(Ventana.FilasProductos());
  Ventana.IniciarProgreso(total);
  Ventana.HabilitarBotonActualizar(false);
  TFinEnvioBalanza fin(Ventana);
  try {
    // The sender is a temporary: if it raises, its socket is already destroyed when the handler
    // shows the message.
    TEnvioReportTV(Ventana, fin, Conexion, Tiempos, total).Correr();
  } catch (const std::exception& e) {
    (void)MensajeModal(QStringLiteral("Error"), QStringLiteral("Error conectando a Report TV: ") + MensajeDe(e),
                       TTipoMensaje::Error);
  }
}
