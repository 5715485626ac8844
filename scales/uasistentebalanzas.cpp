/*
 * Opens a scale's serial port or socket, sends a short request and judges the reply. SaludoBalanza
 * maps maker and model to a speed and a letter; both hello tests branch on that letter, 'S' taking
 * the Systel frame and the others the Kretz one. A connection lives for one call, so the tests
 * share little more than the read windows in Tiempos. Errors thrown on the way are caught in the
 * method itself, logged and returned as false, or as -1 for a weight, which the Texto functions
 * then put into words.
 */
#include "scales/uasistentebalanzas.h"

#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "data/globales_textos.h"
#include "platform/excepcion.h"
#include "platform/uclientetcp.h"
#include "platform/upuertoserie.h"
#include "scales/uBalanzaKretz.h"
#include "scales/utransportebalanza.h"

#include <QElapsedTimer>
#include <QLocale>

#include <memory>

namespace {

// With the default LecturaPeso of 550 ms, a silent port can cost 11 x 550 = 6050 ms here and then
// 6 x 550 = 3300 ms on demand, over nine seconds in all.
constexpr int kLecturasContinuas = 11;
constexpr int kLecturasADemanda = 6;
constexpr int kBytesSaludoKretz = 11;
constexpr char kCR = '\r';
constexpr char kETX = '\x03';
constexpr char kENQ = '\x05';
const QString kSaludo = QString::fromLatin1(kKretzInicio);  // "010001"

bool EsKretz(const QString& Marca) { return Marca.toUpper() == QLatin1String("KRETZ"); }
bool EsSystel(const QString& Marca) { return Marca.toUpper() == QLatin1String("SYSTEL"); }

// The bytes up to (and without) Fin, or what came when TiempoMs passed in all.
QByteArray LeerHasta(TPuertoSerie& Puerto, char Fin, int TiempoMs) {
  // TiempoMs is a budget for the whole line, not per byte: if 200 of 550 ms are gone, the next
  // byte may take 350. Fin is consumed but not returned, so a finished line and one cut by the
  // timeout look alike to the caller.
  QByteArray r;
  QElapsedTimer reloj;
  reloj.start();
  for (;;) {
    const int resta = TiempoMs - int(reloj.elapsed());
    if (resta <= 0) break;
    char c = 0;
    if (!Puerto.LeerByte(c, resta)) break;
    if (c == Fin) break;
    r.append(c);
  }
  return r;
}

// The Systel hello: the start byte (the scale number), the opening command and their XOR.
QByteArray SaludoSystel() {
  // The two bytes are 0x14 and 0x17, whose XOR is 0x03: the #20#23#3 that the TCP test logs.
  QByteArray b;
  b.append(char(kNumeroEquipoSystel));
  b.append('\x17');
  return AgregarChecksumXOR(b);
}

// The port the assistant's tests close whatever way they leave.
struct TCierrePuerto {
  // Holds a reference, so it must be declared after the unique_ptr that owns the port: locals are
  // destroyed in reverse order, and Cerrar then runs before the port is freed, on a return or a
  // throw.
  TPuertoSerie& Puerto;
  ~TCierrePuerto() { Puerto.Cerrar(); }
};

}  // namespace

TTiemposAsistente TTiemposAsistente::Cortos() {
  TTiemposAsistente t;
  t.LecturaPeso = 60;
  t.RespuestaSaludo = 300;
  t.PiezaSerie = 60;
  t.PiezaTCP = 150;
  t.ConexionTCP = 500;
  return t;
}

TAsistenteBalanzas::TAsistenteBalanzas() = default;

// The names given here double as keys: SaludoBalanza compares the model in upper case and
// RecursoImagen builds the resource name from maker and model, so rewording one can change its
// handshake and its picture.
void TAsistenteBalanzas::CargarModelos() {
  ListaModelos.clear();
  // The flags go by position into TBalanzaItem, in the order serial, upload, checkout, network;
  // reordering that struct's fields would silently swap what a model offers.
  auto k = [](const char* Marca, const char* Modelo, bool COM, bool PLU, bool Cajas, bool LAN) {
    return TBalanzaItem{QString::fromLatin1(Marca), QString::fromLatin1(Modelo), COM, PLU, Cajas, LAN};
  };
  ListaModelos = {
      k("Kretz", "Aura Eco", true, true, true, false),      k("Kretz", "Elite", true, false, true, false),
      k("Kretz", "Novel Eco 2", true, true, true, false),   k("Kretz", "Report NX", true, true, false, true),
      k("Kretz", "Report TV", false, true, false, true),    k("Systel", "Croma o Clipse", true, true, true, false),
      k("Systel", "Cuora Max", true, true, false, true),    k("Systel", "Cuora Neo", false, true, false, true),
  };
}

QString TAsistenteBalanzas::RecursoImagen(const TBalanzaItem& Item) {
  QString r = Item.Marca + Item.Modelo;
  return r.remove(QLatin1Char(' ')).toUpper();
}

QString TAsistenteBalanzas::RecursoManual(const TBalanzaItem& Item) { return RecursoImagen(Item) + QStringLiteral("MANUAL"); }

TSaludoBalanza TAsistenteBalanzas::SaludoBalanza(const QString& Marca, const QString& Modelo) {
  // The model is not looked at for a Systel. Past this line the maker no longer counts, and a
  // model name must match except for case: one extra blank falls through to F at 9600.
  if (EsSystel(Marca)) return {115200, QLatin1Char('S')};
  const QString m = Modelo.toUpper();
  if (m == QLatin1String("AURA ECO")) return {9600, QLatin1Char('H')};
  if (m == QLatin1String("NOVEL ECO 2")) return {9600, QLatin1Char('J')};
  if (m == QLatin1String("REPORT NX")) return {115200, QLatin1Char('C')};
  if (m == QLatin1String("REPORT TV")) return {115200, QLatin1Char('D')};
  return {9600, QLatin1Char('F')};
}

// Keeps the last reading and stops at the first one above 0. A zero does not end the search: if
// the continuous lines give 0 and the scale then ignores the requests, the result is -1, and 0
// comes back only when the last reading was 0. Modo is set on an attempt whether or not it brought
// a number, so it says where a weight came from only when there is one.
double TAsistenteBalanzas::LeerPesoEnBalanza(const QString& Puerto, const QString& Marca, QString& Modo) {
  double peso = -1;
  Modo.clear();
  try {
    std::unique_ptr<TPuertoSerie> puerto = CrearPuertoBalanza();
    if (!puerto->Abrir(DispositivoDePuerto(Puerto), QStringLiteral("9600"), 8, 'N', 1) || !puerto->EstaAbierto()) {
      EscribirLog(QStringLiteral("Asistente de balanzas: no se pudo abrir ") + Puerto + QStringLiteral(": ") + puerto->Error());
      return -1;
    }
    TCierrePuerto cierre{*puerto};
    // A scale set to send its weight all the time gives it as lines ended by CR.
    for (int i = 0; i < kLecturasContinuas && !(peso > 0); ++i) {
      const QByteArray linea = LeerHasta(*puerto, kCR, Tiempos.LecturaPeso);
      Repinta();
      peso = ExtraerNumero(QString::fromLatin1(linea));
      Modo = QStringLiteral("Envio de pesaje continuo");
    }
    // Otherwise it is asked for it, each maker in its own way.
    if (!(peso > 0)) {
      for (int i = 0; i < kLecturasADemanda && !(peso > 0); ++i) {
        if (EsKretz(Marca)) {
          // The throw lands in this method's own catch, after cierre has closed the port during
          // unwinding.
          if (!puerto->Escribir(QByteArrayLiteral("P\r"))) throw Excepcion(puerto->Error());
          peso = ExtraerNumero(QString::fromLatin1(LeerHasta(*puerto, kETX, Tiempos.LecturaPeso)));
          Modo = QStringLiteral("Kretz a demanda");
        } else if (EsSystel(Marca)) {
          if (!puerto->Escribir(QByteArray(1, kENQ))) throw Excepcion(puerto->Error());
          // An answer of 1250 grams becomes 1.25.
          const double gramos = ExtraerNumero(QString::fromLatin1(LeerHasta(*puerto, kETX, Tiempos.LecturaPeso)));
          // No digit at all is no reading, not -1 gram.
          peso = gramos == -1 ? -1 : gramos / 1000.0;
          Modo = QStringLiteral("Systel a demanda");
        }
        Repinta();
      }
    }
    return peso;
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Asistente de balanzas, lectura de peso: ") + MensajeDe(e));
    Modo = QStringLiteral("Revise el puerto este configurado a 9600 en la balanza.");
    return -1;
  }
}

bool TAsistenteBalanzas::ProbarBalanzaEnCOM(const QString& Puerto, const QString& Marca, const QString& Modelo,
                                            QString& Detalle) {
  const TSaludoBalanza saludo = SaludoBalanza(Marca, Modelo);
  try {
    std::unique_ptr<TPuertoSerie> puerto = CrearPuertoBalanza();
    const QString dispositivo = DispositivoDePuerto(Puerto);
    const QString velocidad = QString::number(saludo.Velocidad);
    // Each branch opens the port itself because the Systel needs a step before Abrir.
    if (saludo.Letra == QLatin1Char('S')) {
      // The Systel wants DTR up before and after the port opens; a line that cannot switch it
      // (an adapter without the line) is logged and the hello still goes.
      if (!puerto->EstablecerDTR(true)) EscribirLog(QStringLiteral("Asistente de balanzas, DTR: ") + puerto->Error());
      if (!puerto->Abrir(dispositivo, velocidad, 8, 'N', 1)) return false;
      TCierrePuerto cierre{*puerto};
      if (!puerto->EstablecerDTR(true)) EscribirLog(QStringLiteral("Asistente de balanzas, DTR: ") + puerto->Error());
      const QByteArray envio = SaludoSystel();
      if (!puerto->Escribir(envio)) throw Excepcion(puerto->Error());
      EscribirLog(QStringLiteral("Enviando a Balanza ") + QString::fromLatin1(envio));
      const QByteArray r = EsperarRespuestaSerial(*puerto);
      EscribirLog(QStringLiteral("Recibido de Balanza: ") + QString::fromLatin1(r));
      // Two '0' characters in the text, not two null bytes, mark a good answer on the serial line;
      // over TCP the test looks for ACK instead.
      if (r.contains("00")) return true;
      Detalle = QStringLiteral("Prueba a velocidad ") + velocidad + QStringLiteral(" Numero de equipo: ") +
                QString::number(kNumeroEquipoSystel);
      return false;
    }
    if (!puerto->Abrir(dispositivo, velocidad, 8, 'N', 1)) return false;
    TCierrePuerto cierre{*puerto};
    // Letter and opening make 7 characters, H010001 for an Aura Eco. The reply counts when it
    // contains them, wherever its frame puts them.
    const QByteArray payload = QString(saludo.Letra + kSaludo).toLatin1();
    const QByteArray trama = TramaKretz(payload);
    if (!puerto->Escribir(trama)) throw Excepcion(puerto->Error());
    EscribirLog(QStringLiteral("Enviando a Balanza #2") + QString::fromLatin1(trama.mid(1, trama.size() - 2)));
    // r keeps what arrived before RespuestaSaludo ran out, so a short reply is logged too and
    // still passes if the payload is in it.
    QByteArray r;
    (void)LeerExacto(*puerto, kBytesSaludoKretz, Tiempos.RespuestaSaludo, r);  // fewer bytes: judged below
    EscribirLog(QStringLiteral("Recibido de Balanza: ") + QString::fromLatin1(r));
    if (r.contains(payload)) return true;
    Detalle = QStringLiteral("Prueba a velocidad ") + velocidad;
    return false;
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Asistente de balanzas, prueba serie: ") + MensajeDe(e));
    return false;
  }
}

bool TAsistenteBalanzas::ProbarBalanzaEnTCP(const QString& Direccion, const QString& Marca, const QString& Modelo,
                                            QString& Detalle) {
  const TSaludoBalanza saludo = SaludoBalanza(Marca, Modelo);
  const bool systel = saludo.Letra == QLatin1Char('S');
  try {
    TClienteTCP socket;
    // A Systel listens on its own port only; trying the Kretz port first would fail every
    // Systel on the network.
    try {
      socket.Conectar(Direccion, systel ? PuertosBalanza().Systel : PuertosBalanza().Kretz, Tiempos.ConexionTCP);
    } catch (const std::exception& e) {
      EscribirLog(QStringLiteral("Asistente de balanzas, conexión: ") + MensajeDe(e));
      Detalle = QString::fromUtf8("Verifique la conexion o dirección IP (") + Direccion + QLatin1Char(')');
      return false;
    }
    QByteArray r;
    bool correcto = false;
    if (systel) {
      socket.Escribir(SaludoSystel(), Tiempos.ConexionTCP);
      EscribirLog(QStringLiteral("Enviando a Balanza #20#23#3"));
      r = EsperarRespuestaTCP(socket);
      EscribirLog(QStringLiteral("Recibido de Balanza: ") + QString::fromLatin1(r));
      correcto = r.toUpper().contains("ACK");
    } else {
      const QByteArray payload = QString(saludo.Letra + kSaludo).toLatin1();
      const QByteArray trama = TramaKretz(payload);
      socket.Escribir(trama, Tiempos.ConexionTCP);
      EscribirLog(QStringLiteral("Enviando a Balanza #2") + QString::fromLatin1(trama.mid(1, trama.size() - 2)));
      r = EsperarRespuestaTCP(socket);
      EscribirLog(QStringLiteral("Recibido de Balanza: ") + QString::fromLatin1(r));
      correcto = r.contains(payload);
    }
    socket.Cerrar();
    // Reaching this point means the connect and the write went through, so the text points at the
    // reply; a silent scale shows as empty parentheses.
    if (!correcto)
      Detalle = QStringLiteral("Hay conexion con la balanza, pero la respuesta no es la esperada (") +
                QString::fromLatin1(r) + QLatin1Char(')');
    return correcto;
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Asistente de balanzas, prueba TCP: ") + MensajeDe(e));
    return false;
  }
}

// PiezaTCP limits the wait for one piece, not for the reply, so a scale that keeps sending can
// hold the caller longer than the default 1000 ms.
QByteArray TAsistenteBalanzas::EsperarRespuestaTCP(TClienteTCP& Socket) const {
  return Socket.LeerHastaSilencio(Tiempos.PiezaTCP);
}

QByteArray TAsistenteBalanzas::EsperarRespuestaSerial(TPuertoSerie& Puerto) const {
  return LeerHastaSilencio(Puerto, Tiempos.PiezaSerie);
}

QString TextoLeyendoPuerto(const QString& Puerto) {
  return QStringLiteral("Leyendo puerto ") + Puerto + QStringLiteral(". Ponga algo de peso sobre la balanza.");
}

QString TextoResultadoPeso(double Peso, const QString& Modo) {
  // The sign is tested first because LeerPesoEnBalanza reports nothing read as -1; 0 means that
  // digits came but amounted to no weight.
  if (Peso < 0) return QStringLiteral("Error de conexion, no se recibieron valores");
  if (Peso == 0) return QStringLiteral("Hay un equipo conectado, pero NO se recibio pesaje");
  // Shown to the operator: with the regional decimal separator.
  QString numero = QString::number(Peso, 'f', 4);
  // QString::number writes a point whatever the locale, so 1.25 is 1.2500 before this line and
  // 1,2500 after it where the decimal separator is a comma.
  numero.replace(QLatin1Char('.'), QLocale().decimalPoint());
  return QStringLiteral("Balanza conectada, se recibio el pesaje: ") + numero + QStringLiteral(" - ") + Modo;
}

QString TextoEnviandoInformacion(const QString& Destino) { return QStringLiteral("Enviando informacion a ") + Destino; }

QString TextoResultadoCOM(bool Correcto, const QString& Detalle) {
  return Correcto ? QStringLiteral("Balanza conectada. Se realizo el envio correctamente.")
                  : QStringLiteral("La comunicacion con la balanza no funciono. ") + Detalle;
}

QString TextoResultadoLAN(bool Correcto, const QString& Detalle) {
  return Correcto ? QStringLiteral("Balanza conectada. Se realizo el envio correctamente.")
                  : QStringLiteral("Algo fallo. ") + Detalle;
}
