// The Kretz price upload of the product list, over a serial line and over TCP: one exchange for
// both lines; where the two differ (set-up, questions, replies, reconnects, log lines) the
// exchange asks which line it runs on.
#include "scales/uenviobalanza.h"

#include "catalog/ubalanzaslistado.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_fiscal.h"
#include "data/reloj.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "platform/uclientetcp.h"
#include "platform/upuertoserie.h"
#include "scales/uBalanzaKretz.h"
#include "scales/uBalanzas.h"
#include "settings/uservicios.h"
#include "settings/variables_configuracion.h"

namespace {

// Sends the filtered product rows to one Kretz scale. The two upload functions set up a line of
// their kind and pass it to TEnvioKretz, whose Correr sends the start and settings commands, asks
// the operator when the scale stays silent, then turns each row into values, a record and a frame,
// in that order. A frame is written and its reply read before the next one goes out; an empty
// reply stands for silence on both lines. Products still unconfirmed after their resends are
// counted and listed for the closing summary.
constexpr int kIntentosPorProducto = 3;
constexpr int kBytesRespuestaSerie = 11;
constexpr int kPausaReapertura = 500;
const QString kFinLinea = QStringLiteral("\r\n");

// The Kretz models of the product-list upload and the letter of their frames, which is not the
// scale list's for model 7 (its frames carry F here); the line speed is the scale list's.
struct TModeloKretz {
  int Modelo;
  const char* Letra;
};
constexpr TModeloKretz kModelosKretz[] = {
    {0, "H"}, {1, "J"}, {3, "C"}, {4, "C"}, {5, "C"}, {7, "F"},
};

// The table decides which models are accepted. A new model needs a row in it and a case in
// ArmarRegistroModelo, which raises for a number it does not know.
const TModeloKretz& ModeloKretz(int Modelo) {
  for (const TModeloKretz& m : kModelosKretz)
    if (m.Modelo == Modelo) return m;
  throw Excepcion(QStringLiteral("Modelo de balanza Kretz no soportado: %1").arg(Modelo));
}

// The values of one product row.
struct TProductoKretz {
  qint64 Plu = 0;
  double Precio = 0;
  QString Nombre;
  QString Pesable;  // "P" weighed, "N" sold by unit
  double DiasVencimiento = 0;
  double DiasConsumoPreferente = 0;
  QString FechaEnvasado;  // "0" when the packing date is printed ("T"), "1" otherwise
};

// False when the code yields no PLU; Correr then skips the row, which counts neither as sent nor
// as failed. The product is complete only when the answer is true.
bool LeerProductoKretz(TDataSet& Filas, TProductoKretz& p) {
  if (!LeerPluKretz(TextoCampoBalanza(Filas, QStringLiteral("Codigo")), true, p.Plu)) return false;
  p.Precio = NumeroCampoBalanza(Filas, QStringLiteral("Precio"));
  p.Nombre = TextoCampoBalanza(Filas, QStringLiteral("Nombre"));
  // Only an exact "F" makes the product sold by unit; an empty or other value counts as weighed.
  p.Pesable = TextoCampoBalanza(Filas, QStringLiteral("bEsFraccionado")) == QLatin1String("F") ? QStringLiteral("N")
                                                                                                 : QStringLiteral("P");
  p.DiasVencimiento = std::trunc(NumeroCampoBalanza(Filas, QStringLiteral("iDiasVencimiento")));
  p.DiasConsumoPreferente = std::trunc(NumeroCampoBalanza(Filas, QStringLiteral("iDiasConsumoPreferente")));
  p.FechaEnvasado = TextoCampoBalanza(Filas, QStringLiteral("bImprimirFechaEnvasado")) == QLatin1String("T")
                        ? QStringLiteral("0")
                        : QStringLiteral("1");
  return true;
}

QString N(int Digitos, double Valor) { return NumeroACerosIzquierda(Digitos, Valor); }
QString T(const QString& Texto, int n) { return TextoFijoBalanza(Texto, n); }

// A text sent as it is stored, with its control bytes blanked so it cannot break the frame.
QString SinControl(const QString& Texto) {
  QString r = Texto;
  for (QChar& c : r)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
  return r;
}

// One PLU record: its payload (the letter first, but for model 7), the payload with its checksum,
// and the whole frame.
struct TRegistroKretz {
  QByteArray Payload;
  QByteArray ConChecksum;
  QByteArray Trama;
};

// DigitoModelo4 is both read and written: the caller keeps it from one product to the next. The
// layouts are runs of fixed-width fields, so a width changed here shifts every field after it.
TRegistroKretz ArmarRegistroModelo(int Modelo, const QString& Letra, const TProductoKretz& p, QString& DigitoModelo4) {
  // Price in hundredths, so 12.50 becomes 1250; models 1 and 4 change the unit for large prices.
  const double precio = p.Precio * 100;
  const QString nombre = p.Nombre;
  QString texto;
  bool finCRLF = false;
  switch (Modelo) {
    case 0:
      texto = Letra + QLatin1String(kKretzPLU) + N(6, p.Plu) + T(nombre, 16) + N(6, p.Plu) + p.Pesable + N(6, precio) +
              QStringLiteral("000");
      break;
    case 1: {
      // The letter goes with the unit of the six-digit price, which changes so that the number
      // still fits: 12.50 goes as P with 1250, 25000 as D with 250000 and 150000 as B with 150000.
      // A negative price takes the row's own P or N, with its hundredths.
      QString letraPrecio;
      double escalado = precio;
      if (p.Precio < 0) letraPrecio = p.Pesable;
      else if (p.Precio < 10000) letraPrecio = QStringLiteral("P");
      else if (p.Precio < 100000) letraPrecio = QStringLiteral("D"), escalado = p.Precio * 10;
      else letraPrecio = QStringLiteral("B"), escalado = p.Precio;
      texto = Letra + QLatin1String(kKretzPLU) + N(6, p.Plu) + T(nombre, 16) + letraPrecio + N(6, escalado) +
              QStringLiteral("000");
      break;
    }
    case 3:
      texto = Letra + QLatin1String(kKretzPLU) + N(6, p.Plu) + QStringLiteral("001000") + T(nombre, 26) +
              T(nombre, 26) + N(5, p.Plu) + p.Pesable + QStringLiteral("0000000") + N(6, precio) +
              QStringLiteral("0000000000000000000000000000000000010000000010000000");
      // The CR LF of models 3 and 4 follows the closing byte of the frame and is not part of the
      // checksum.
      finCRLF = true;
      break;
    case 4: {
      // A negative price keeps the digit of the product before it.
      double escalado = precio;
      // Same thresholds as model 1, with a digit in place of the letter: 12.50 gives 0 and 1250,
      // 25000 gives 1 and 250000, 150000 gives 2 and 150000.
      if (p.Precio >= 0 && p.Precio < 10000) DigitoModelo4 = QStringLiteral("0");
      else if (p.Precio >= 10000 && p.Precio < 100000) DigitoModelo4 = QStringLiteral("1"), escalado = p.Precio * 10;
      else if (p.Precio >= 100000) DigitoModelo4 = QStringLiteral("2"), escalado = p.Precio;
      texto = Letra + QLatin1String(kKretzPLU) + N(6, p.Plu) + QStringLiteral("001000") + T(nombre, 26) +
              T(nombre, 26) + N(5, p.Plu) + p.Pesable + QStringLiteral("00000") + N(2, p.DiasConsumoPreferente) +
              N(6, escalado) + QStringLiteral("00000000000") + DigitoModelo4 +
              QStringLiteral("0000000000000000000000010000000") + p.FechaEnvasado + QStringLiteral("0") +
              N(3, p.DiasVencimiento) + QStringLiteral("0000");
      finCRLF = true;
      break;
    }
    case 5:
      // Fifteen digits hold the hundredths of a large price, so this model needs no change of
      // unit.
      texto = Letra + QLatin1String(kKretzPLU) + N(6, p.Plu) + QStringLiteral("001000") + T(nombre, 26) +
              T(nombre, 26) + N(5, p.Plu) + p.Pesable + N(15, precio) + QStringLiteral("0000000000010000000000000000");
      break;
    case 7: {
      // The digit is 0 for weighed and 1 for sold by unit. Price and name both go out twice in
      // this layout, each time from the same value.
      const QString unidad = p.Pesable == QLatin1String("P") ? QStringLiteral("0") : QStringLiteral("1");
      texto = QStringLiteral("0110") + N(6, p.Plu) + QStringLiteral("001001") + T(nombre, 26) + QStringLiteral("0") +
              unidad + N(5, p.Plu) + QStringLiteral("000000000000") + N(6, precio) + N(6, precio) +
              QStringLiteral("000000000000") + N(3, p.DiasVencimiento) + QStringLiteral("0000") + T(nombre, 26);
      break;
    }
    default:
      // Reached only by a model that is in kModelosKretz without a case here; ModeloKretz has
      // already refused the others.
      throw Excepcion(QStringLiteral("Modelo de balanza Kretz no soportado: %1").arg(Modelo));
  }
  TRegistroKretz r;
  // Latin-1 takes one byte per character, so the character widths above are also byte widths.
  r.Payload = texto.toLatin1();
  // Model 7's record has no letter in front; its checksum counts every byte.
  r.ConChecksum = Modelo == 7 ? AgregarChecksumBalanza(r.Payload) : AgregarChecksumBalanzaTipo(r.Payload);
  // The checksum was taken before the framing bytes go on, so these are not counted in it.
  r.Trama.append(kSTXKretz);
  r.Trama.append(r.ConChecksum);
  r.Trama.append(kEOTKretz);
  if (finCRLF) r.Trama.append("\r\n");
  return r;
}

// --- The two lines ------------------------------------------------------------------------------

class TLineaKretz {
public:
  virtual ~TLineaKretz() = default;
  // Both lines log a failed write and return normally; the sender notices it only through the
  // reply.
  virtual void Escribir(const QByteArray& Trama) = 0;
  // The reply to a frame just written.
  virtual QByteArray Respuesta() = 0;
  // The reply to a resend.
  virtual QByteArray RespuestaReenvio() = 0;
  // Before a resend: a line that broke is closed and opened again after a pause. False when it
  // cannot be opened again: the product's checks end.
  virtual bool Recuperar() = 0;
  virtual void Cerrar() = 0;
};

void LogDTR(TPuertoSerie& Puerto, bool Encendida) {
  if (!Puerto.EstablecerDTR(Encendida)) EscribirLog(QStringLiteral("Balanza Kretz: DTR rechazado: ") + Puerto.Error());
}

class TLineaSerieKretz : public TLineaKretz {
public:
  TLineaSerieKretz(const QString& Conexion, int Velocidad, const TTiemposBalanza& Tiempos)
      : m_conexion(Conexion), m_velocidad(Velocidad), m_tiempos(Tiempos) {
    // Opening in the constructor means a port that fails raises before any command is sent, and
    // the other methods can use m_puerto without a null check.
    Abrir();
  }
  void Escribir(const QByteArray& Trama) override {
    if (!m_puerto->Escribir(Trama)) EscribirLog(QStringLiteral("Balanza Kretz: ") + m_puerto->Error());
  }
  QByteArray Respuesta() override {
    QByteArray r;
    // A first reply must come as exactly 11 bytes; when LeerExacto answers false, whatever it did
    // read is dropped and the reply counts as silence. The reply to a resend has no fixed length.
    if (!LeerExacto(*m_puerto, kBytesRespuestaSerie, m_tiempos.Respuesta, r)) r.clear();
    return r;
  }
  QByteArray RespuestaReenvio() override {
    QByteArray r;
    (void)EsperarRespuestaSerial(*m_puerto, r, m_tiempos);  // nothing came: an empty reply
    return r;
  }
  bool Recuperar() override {
    // A port that is still open is left as it is, even after a silent scale; only a closed one
    // costs the pause and the reopening.
    if (m_puerto->EstaAbierto()) return true;
    try {
      m_puerto->Cerrar();
      Pausar(kPausaReapertura);
      Abrir();
      return true;
    } catch (const std::exception& e) {
      // Turned into false so that a port that will not reopen fails this product instead of ending
      // the run; the next product can try again.
      EscribirLog(QStringLiteral("Balanza Kretz: ") + MensajeDe(e));
      return false;
    }
  }
  void Cerrar() override {
    LogDTR(*m_puerto, false);
    m_puerto->Cerrar();
  }

private:
  void Abrir() {
    if (!m_puerto) m_puerto = CrearPuertoBalanza();
    LogDTR(*m_puerto, false);
    if (!m_puerto->Abrir(m_conexion, QString::number(m_velocidad), 8, 'N', 2))
      throw Excepcion(QStringLiteral("No se pudo abrir el puerto %1: %2").arg(m_conexion, m_puerto->Error()));
    LogDTR(*m_puerto, false);
  }

  QString m_conexion;
  int m_velocidad;
  TTiemposBalanza m_tiempos;
  std::unique_ptr<TPuertoSerie> m_puerto;
};

class TLineaTCPKretz : public TLineaKretz {
public:
  // Unlike the serial line, building this one does not connect: the caller runs Conectar and gets
  // false on failure, so it can show its own message.
  TLineaTCPKretz(const QString& Conexion, const TTiemposBalanza& Tiempos) : m_conexion(Conexion), m_tiempos(Tiempos) {}
  // False with the reason in Error().
  bool Conectar() {
    try {
      m_socket.Conectar(m_conexion, PuertosBalanza().Kretz, m_tiempos.ConexionEnvio);
      return true;
    } catch (const Excepcion&) {
      return false;
    }
  }
  QString Error() const { return m_socket.Error(); }
  void Escribir(const QByteArray& Trama) override {
    // A broken connection stays in the socket's error: the reply checks reconnect.
    try {
      m_socket.Escribir(Trama, m_tiempos.ConexionEnvio);
    } catch (const Excepcion& e) {
      EscribirLog(QStringLiteral("Balanza Kretz TCP: ") + e.Mensaje());
    }
  }
  QByteArray Respuesta() override {
    QByteArray r;
    (void)EsperarRespuestaTCP(m_socket, r, m_tiempos);
    return r;
  }
  QByteArray RespuestaReenvio() override { return Respuesta(); }
  bool Recuperar() override {
    if (!m_socket.HayError()) return true;
    m_socket.Cerrar();
    Pausar(kPausaReapertura);
    if (Conectar()) return true;
    EscribirLog(QStringLiteral("Balanza Kretz TCP: ") + m_socket.Error());
    return false;
  }
  void Cerrar() override { m_socket.Cerrar(); }

private:
  QString m_conexion;
  TTiemposBalanza m_tiempos;
  TClienteTCP m_socket;
};

// --- The run ------------------------------------------------------------------------------------


bool Preguntar(const QString& Titulo, const QString& Texto, TTipoMensaje Tipo) {
  return MensajeModal(Titulo, Texto, Tipo, TJuegoBotones::SiNo) == TBoton::Si;
}

class TEnvioKretz {
public:
  TEnvioKretz(IVentanaEnvioBalanza& Ventana, TLineaKretz& Linea, TFinEnvioBalanza& Fin, int Modelo, bool EsTCP, int Total)
      : m_ventana(Ventana), m_linea(Linea), m_fin(Fin), m_modelo(Modelo), m_tcp(EsTCP), m_total(Total),
        m_letra(QLatin1String(ModeloKretz(Modelo).Letra)) {}

  // The local r holds the reply to the latest command only; each new command replaces it, so the
  // silence test before the prices judges just the last one sent.
  void Correr() {
    QByteArray r = Comando(QLatin1String(kKretzInicio));
    if (m_tcp) {
      // On TCP the sum code goes at once, whether or not the settings are sent; on the serial line
      // it goes with the settings.
      r = Comando(QLatin1String(kKretzCodigoSuma) + SinControl(CodeBarCodigoDeSuma));
      r = Comando(QLatin1String(kKretzAjuste24));
      if (r.trimmed().isEmpty() &&
          !Preguntar(QStringLiteral("Error"),
                     QStringLiteral("No hay respuesta de la balanza, verifique el modelo de balanza sea el correcto.") +
                         kFinLinea + QString::fromUtf8("¿Continuamos con el proceso?"),
                     TTipoMensaje::Confirmacion))
        return;
    } else {
      r = Comando(QLatin1String(kKretzAjuste24));
    }
    r = Comando(QLatin1String(kKretzAjuste91));
    r = Comando(QLatin1String(kKretzAjuste03));
    if (m_ventana.EnviarConfiguracion()) r = EnviarConfiguracion();

    bool enviar = true;
    // Looks at the reply to kKretzAjuste03, or to the texts command when EnviarConfiguracion ran.
    if (r.isEmpty()) {
      const QString texto =
          m_tcp ? QString::fromUtf8("No hay respuesta de la balanza. ¿Enviamos igualmente los %1 precios en la balanza? ")
                      .arg(m_total)
                : QString::fromUtf8("¿Aparentemiente no hay respuesta de la balanza, enviamos %1 precios en la balanza? ")
                      .arg(m_total);
      enviar = Preguntar(QString::fromUtf8("Confirmación"), texto, TTipoMensaje::Pregunta);
      if (enviar) r = "FORZAR";
    }
    if (enviar) {
      r = Comando(QLatin1String(kKretzDepartamento));
      // Suspended through m_fin, not on the page, so that its destructor resumes the display even
      // when an exception leaves the loop.
      m_fin.SuspenderVista();
      TMemTable& filas = m_ventana.FilasProductos();
      for (filas.First(); !filas.Eof(); filas.Next()) {
        TProductoKretz p;
        if (LeerProductoKretz(filas, p)) EnviarProducto(p);
        m_ventana.AvanzarProgreso();
        m_ventana.ProcesarMensajes();
      }
    }
    (void)Comando(QLatin1String(kKretzInicio));
    (void)Comando(QLatin1String(kKretzCierre));
    // Closed before the summary, so the line is not held while the message waits for the operator.
    // A no to sending the prices also arrives here.
    m_linea.Cerrar();

    const QString resumen = ResumenEnvioBalanza(m_enviados, m_fallidos, m_fallas);
    if (!resumen.isEmpty()) (void)MensajeModal(QString::fromUtf8("Información"), resumen, TTipoMensaje::Informacion);
  }

private:
  // Commands carry the model's letter in front, also for model 7, whose product records have none.
  // The reply is read at once, which keeps each answer paired with its command.
  QByteArray Comando(const QString& Texto) {
    m_linea.Escribir(TramaKretz((m_letra + Texto).toLatin1()));
    return m_linea.Respuesta();
  }

  QByteArray EnviarConfiguracion() {
    QByteArray r = Comando(QLatin1String(kKretzAjuste05));
    const QString contiene = CodeBarContiene == 1 ? QStringLiteral("1") : QStringLiteral("0");
    r = Comando(QLatin1String(kKretzCodigoBarras) + T(CodeBarIncio, 2) + contiene + T(CodeBarIncio, 2) + contiene +
                QString::number(CodeBarFormato));
    r = Comando(QLatin1String(kKretzFechaHora) + Ahora().toString(QStringLiteral("ddMMyyHHmm")) +
                QLatin1String(kKretzSufijoFechaHora));
    if (!m_tcp) r = Comando(QLatin1String(kKretzCodigoSuma) + SinControl(CodeBarCodigoDeSuma));
    // Letter C covers models 3, 4 and 5, whose two texts are 34 and 46 characters wide; the other
    // models take 25 for each.
    if (m_letra == QLatin1String("C"))
      r = Comando(QLatin1String(m_tcp ? kKretzTextosCTCP : kKretzTextosC) + T(NombreComercialBalanza(), 34) +
                  T(LineaTextoBalanza, 46) + QLatin1String(kKretzSufijoTextosC));
    else
      r = Comando(QLatin1String(m_tcp ? kKretzTextosTCP : kKretzTextos) + T(NombreComercialBalanza(), 25) +
                  T(LineaTextoBalanza, 25));
    return r;
  }

  void Log(const QString& Texto, const QByteArray& Bytes) { EscribirLogTiempo(Texto + QString::fromLatin1(Bytes)); }

  void EnviarProducto(const TProductoKretz& p) {
    // Built once per product; the resends below write the same bytes. For model 4 the call also
    // updates m_digitoModelo4, so the order of the rows matters.
    const TRegistroKretz reg = ArmarRegistroModelo(m_modelo, m_letra, p, m_digitoModelo4);
    const QString sufijo = m_tcp ? QStringLiteral(" TCP: ") : QStringLiteral(": ");
    if (m_modelo == 0 || m_modelo == 1) Log(QString(), reg.Payload);
    if (m_modelo == 3) Log(QStringLiteral("ENVIO A BALANZA Report Vieja") + sufijo, reg.ConChecksum);
    if (m_modelo == 5) Log(QStringLiteral("ENVIO A BALANZA Report Modelo 8") + sufijo, reg.ConChecksum);
    m_linea.Escribir(reg.Trama);
    if (m_modelo == 4)
      Log(m_tcp ? QStringLiteral("Envio BALANZA Modelo 4 TCP: ") : QStringLiteral("Envio BALANZA Modelo 4 Serial: "),
          reg.Payload);
    if (m_modelo == 7) {
      if (m_tcp) Log(QStringLiteral("Envio BALANZA Report 3600 TCP: "), QByteArray(1, kSTXKretz) + reg.ConChecksum);
      else Log(QStringLiteral("Envio BALANZA Modelo 7 (3600): "), reg.Payload);
    }
    QByteArray r = m_linea.Respuesta();
    if (m_modelo >= 3 && m_modelo <= 5) Log(m_tcp ? QStringLiteral("RECIBO BALANZA: ") : QStringLiteral("RECIBO DE BALANZA: "), r);

    bool confirmado = false;
    int intentos = 0;
    // With three bad replies: the first is checked, a pause of 100 follows and the frame is
    // resent; the second is checked, the pause is 200 and it is resent; the third is checked and
    // intentos reaches 3, which breaks out before another resend. The frame is thus written at
    // most three times.
    for (int control = 0; control < kIntentosPorProducto; ++control) {
      if (!m_tcp) Log(QStringLiteral("BALANZA RESPUESTA: "), r);
      if (Confirma(r)) {
        confirmado = true;
        ++m_enviados;
        break;
      }
      ++intentos;
      if (intentos >= kIntentosPorProducto) break;
      Pausar(intentos * 100);
      if (!m_linea.Recuperar()) break;
      m_linea.Escribir(reg.Trama);
      r = m_linea.RespuestaReenvio();
    }
    if (!confirmado) {
      ++m_fallidos;
      m_fallas << LineaFallaBalanza(p.Plu, p.Nombre);
    }
    PausaEntreProductos(m_enviados);
  }

  // One of the three marks anywhere in the reply is enough. For letter C they are C0105, the text
  // ACK (three letters, not the control byte) and C020. An empty reply holds none of them and so
  // leads to a resend while tries remain.
  bool Confirma(const QByteArray& r) const {
    const QByteArray letra = m_letra.toLatin1();
    return r.contains(letra + "0105") || r.contains("ACK") || r.contains(letra + "020");
  }

  IVentanaEnvioBalanza& m_ventana;
  TLineaKretz& m_linea;
  TFinEnvioBalanza& m_fin;
  int m_modelo;
  bool m_tcp;
  int m_total;
  QString m_letra;
  // Starting digit for model 4; it is sent only for products with a negative price that come
  // before the first one priced at zero or more.
  QString m_digitoModelo4 = QString::number(DesplazamientoDecimalKretz());
  int m_enviados = 0;
  int m_fallidos = 0;
  QStringList m_fallas;
};

}  // namespace

void ActualizarBalanzaKretzSerial(IVentanaEnvioBalanza& Ventana, const QString& Conexion, const TTiemposBalanza& Tiempos) {
  const int modelo = Ventana.ModeloBalanza();
  // Looked up before the page is touched, so an unsupported model raises with progress and button
  // unchanged.
  const TModeloKretz& m = ModeloKretz(modelo);
  const int total = ContarRegistros(Ventana.FilasProductos());
  Ventana.IniciarProgreso(total);
  Ventana.HabilitarBotonActualizar(false);
  TFinEnvioBalanza fin(Ventana);
  // No handler here: a port that cannot be opened reaches the dispatcher, which shows it.
  TLineaSerieKretz linea(Conexion, ModeloBalanzaPorNumero(m.Modelo).Velocidad, Tiempos);
  TEnvioKretz(Ventana, linea, fin, modelo, false, total).Correr();
}

void ActualizarBalanzaKretzTCP(IVentanaEnvioBalanza& Ventana, const QString& Conexion, const TTiemposBalanza& Tiempos) {
  const int modelo = Ventana.ModeloBalanza();
  (void)ModeloKretz(modelo);
  const int total = ContarRegistros(Ventana.FilasProductos());
  Ventana.IniciarProgreso(total);
  Ventana.HabilitarBotonActualizar(false);
  TFinEnvioBalanza fin(Ventana);
  // Failures are shown here and the function returns normally, so the dispatcher goes on to the
  // next ticked scale. On the serial line they leave as exceptions and end the run.
  try {
    TLineaTCPKretz linea(Conexion, Tiempos);
    if (!linea.Conectar()) {
      (void)MensajeModal(QStringLiteral("Error"),
                         QStringLiteral("Error conectando a la balanza: ") + linea.Error() + kFinLinea +
                             QString::fromUtf8("Verifique la conexion o dirección IP (") + Conexion + QStringLiteral(")"),
                         TTipoMensaje::Error);
      return;
    }
    TEnvioKretz(Ventana, linea, fin, modelo, true, total).Correr();
  } catch (const std::exception& e) {
    (void)MensajeModal(QStringLiteral("Error"), QStringLiteral("Error conectando a la balanza: ") + MensajeDe(e),
                       TTipoMensaje::Error);
  }
}

bool EsperarRespuestaSerial(TPuertoSerie& Puerto, QByteArray& Respuesta, const TTiemposBalanza& Tiempos) {
  // Overwrites what Respuesta held, so a silent scale leaves it empty and not with an older reply.
  Respuesta = LeerHastaSilencio(Puerto, Tiempos.Respuesta);
  return !Respuesta.isEmpty();
}

bool EsperarRespuestaTCP(TClienteTCP& Socket, QByteArray& Respuesta, const TTiemposBalanza& Tiempos) {
  Respuesta = Socket.LeerHastaSilencio(Tiempos.Respuesta);
  return !Respuesta.isEmpty();
}
