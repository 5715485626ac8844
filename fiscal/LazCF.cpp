// The driver component: construction and destruction, the brand, port and speed setters, the
// start-up (Init), the progress text, the log window and the parallel printer.
#include "fiscal/LazCF.h"

#include "data/globales.h"
#include "data/reloj.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

namespace {

const QString kCuitInicial = QStringLiteral("99999999999");
const QString kNoDetectado = QStringLiteral("(no detectado)");

bool EnHiloPrincipal() {
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

QString TextoLogico(bool Valor) { return Valor ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

TTiemposFiscales TTiemposFiscales::Cortos() {
  TTiemposFiscales t;
  t.PausaMs = 1;
  t.ByteMs = 40;
  t.GraciaMs = 150;
  t.EsperaLecturaVaciaMs = 2;
  t.EsperaCortaMs = 1;
  t.CierrePuertoMs = 1;
  return t;
}

void TLineasFiscalesEnMemoria::Agregar(const QString& Linea) {
  std::lock_guard<std::mutex> g(FLock);
  FLineas << Linea;
}

void TLineasFiscalesEnMemoria::Limpiar() {
  std::lock_guard<std::mutex> g(FLock);
  FLineas.clear();
}

QStringList TLineasFiscalesEnMemoria::Lineas() const {
  std::lock_guard<std::mutex> g(FLock);
  return FLineas;
}

TErrorFiscal::TErrorFiscal(const QString& Mensaje) : FMensaje(Mensaje), FUtf8(Mensaje.toUtf8()) {}

TLazCFComponente::TLazCFComponente()
    : FCuit(kCuitInicial), FVelocidad(QStringLiteral("9600")), FErrorDisplay(true), FComPort(CrearPuertoSerie()) {}

TLazCFComponente::~TLazCFComponente() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  if (FComPort && FComPort->EstaAbierto()) {
    FComPort->Cerrar();
    // A printer reset by the closing line needs a moment before the port may be opened again.
    Esperar(FTiempos.CierrePuertoMs);
  }
}

QString TLazCFComponente::DescripcionMarca(TLazCFMarca Marca) {
  switch (Marca) {
    case TLazCFMarca::cfMarcaNinguna: return QStringLiteral("Sin CF");
    case TLazCFMarca::cfMarcaLPT: return QStringLiteral("Impresora Epson LX");
    case TLazCFMarca::cfMarcaEpson: return QStringLiteral("CF Epson");
    case TLazCFMarca::cfMarcaEpson2daGen: return QStringLiteral("Epson Ext.");
    case TLazCFMarca::cfMarcaHasar: return QStringLiteral("CF Hasar");
    case TLazCFMarca::cfMarcaOtros: return QStringLiteral("No definido");
    case TLazCFMarca::cfMarcaBematech: return QStringLiteral("CF Bematech");
    case TLazCFMarca::cfMarcaBixolon: return QStringLiteral("CF Bixolon");
    case TLazCFMarca::cfMarcaFiscat: return QStringLiteral("CF Fiscat");
    default: return {};
  }
}

bool TLazCFComponente::EsMarcaFiscal(TLazCFMarca Marca) {
  switch (Marca) {
    case TLazCFMarca::cfMarcaEpson:
    case TLazCFMarca::cfMarcaEpson2daGen:
    case TLazCFMarca::cfMarcaHasar:
    case TLazCFMarca::cfMarcaBematech:
    case TLazCFMarca::cfMarcaBixolon:
    case TLazCFMarca::cfMarcaFiscat: return true;
    default: return false;
  }
}

bool TLazCFComponente::SinMemoriaFiscal(TLazCFMarca Marca) {
  switch (Marca) {
    case TLazCFMarca::cfMarcaNinguna:
    case TLazCFMarca::cfMarcaLPT:
    case TLazCFMarca::cfMarcaCOM:
    case TLazCFMarca::cfMarcaCOMPOS:
    case TLazCFMarca::cfMarcaCOMZPL:
    case TLazCFMarca::cfMarcaLx: return true;
    default: return false;
  }
}

void TLazCFComponente::SetMarca(TLazCFMarca Marca) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  if (Marca == FMarca) return;
  FMarca = Marca;
  FMarcaDesc = DescripcionMarca(Marca);
  FInicializado = false;
}

void TLazCFComponente::SetPuerto(const QString& Puerto) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  switch (FMarca) {
    case TLazCFMarca::cfMarcaEpson:
    case TLazCFMarca::cfMarcaHasar:
    case TLazCFMarca::cfMarcaCOM:
    case TLazCFMarca::cfMarcaCOMPOS:
    case TLazCFMarca::cfMarcaCOMZPL:
      if (Puerto != FPuerto) {
        FPuerto = Puerto;
        FInicializado = false;
      }
      break;
    default: FPuerto = Puerto;
  }
}

void TLazCFComponente::SetVelocidad(const QString& Velocidad) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  if (Velocidad == FVelocidad) return;
  FVelocidad = Velocidad;
  // The speed is applied when the port opens: an open port is closed so that the next exchange
  // opens it at the new speed.
  if (FComPort && FComPort->EstaAbierto()) {
    FComPort->Cerrar();
    FPuertoAbierto = false;
  }
  FInicializado = false;
}

void TLazCFComponente::Esperar(int Milisegundos) {
  if (Milisegundos > 0) Pausar(Milisegundos);
}

void TLazCFComponente::AbrirPuerto(char Paridad, const QString& Mensaje) {
  const QString dispositivo = DispositivoDePuerto(FPuerto);
  const QString velocidad = FVelocidad.isEmpty() ? QStringLiteral("9600") : FVelocidad;
  if (!FComPort->Abrir(dispositivo, velocidad, 8, Paridad, 1)) {
    FPuertoAbierto = false;
    const QString motivo = FComPort->Error();
    throw TErrorFiscal(motivo.isEmpty() ? Mensaje : Mensaje + " (" + dispositivo + ": " + motivo + ")");
  }
  FPuertoAbierto = true;
}

bool TLazCFComponente::AbrirPuertoSinExcepcion() {
  if (!FComPort) return false;
  if (FComPort->EstaAbierto()) return true;
  try {
    AbrirPuerto('N', QStringLiteral("No se puede abrir el COM"));
  } catch (const TErrorFiscal& e) {
    FError = true;
    FErrorText = e.Mensaje();
    return false;
  }
  return true;
}

void TLazCFComponente::CursorOcupado(bool Ocupado) {
  if (FStatusDisplay && EnHiloPrincipal()) FStatusDisplay->CursorOcupado(Ocupado);
}

bool TLazCFComponente::Init(QString& MensajeError) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  bool resultado = false;
  const bool fiscal = EsMarcaFiscal(FMarca);
  try {
    MostrarEstado(fiscal ? QStringLiteral("Inicializando controlador fiscal...")
                         : QStringLiteral("Inicializando impresion..."));
    FNroRegistro = kNoDetectado;
    FModelo = kNoDetectado;
    if (FVelocidad.isEmpty()) FVelocidad = QStringLiteral("9600");

    const char paridad = FMarca == TLazCFMarca::cfMarcaBixolon ? 'E' : 'N';
    const QString sinAbrir = QStringLiteral("No se puede abrir el COM");
    if (FMarca == TLazCFMarca::cfMarcaLPT) {
      Pausa();
    } else {
      if (!FComPort) {
        FError = true;
        FErrorText = QStringLiteral("No se asignó puerto de comunicaciones.");
        return false;
      }
      FError = false;
      FErrorText.clear();
      if (!FComPort->EstaAbierto()) AbrirPuerto(paridad, sinAbrir);
    }

    if (fiscal) {
      // A fiscal printer starts every session from a freshly opened port.
      FComPort->Cerrar();
      FPuertoAbierto = false;
      AbrirPuerto(paridad, sinAbrir);
    } else if (FMarca == TLazCFMarca::cfMarcaCOM || FMarca == TLazCFMarca::cfMarcaCOMPOS ||
               FMarca == TLazCFMarca::cfMarcaCOMZPL) {
      if (!FComPort->EstaAbierto()) AbrirPuerto('N', sinAbrir);
      FPuertoAbierto = true;
    }

    if (fiscal) {
      TomarEstado();
      Pausa();
      if (FError) {
        resultado = false;
        MensajeError = FErrorText;
      } else {
        TomarDatosControlador();
        TomarDatosContribuyente();
        FJornadaFiscal = ConsultarJornadaFiscal();
        resultado = !FError && FCuit != QLatin1String("-1") && FPtoVta != -1;
        if (!resultado)
          Loguear("DEBUG: Init falló - FError=" + TextoLogico(FError) + ", FCuit=" + FCuit +
                  ", FPtoVta=" + QString::number(FPtoVta));
      }
      // A document left open by an earlier session would refuse every command of the next one.
      if (FComprobanteAbierto) AbortarComprobante();
    } else {
      resultado = true;
    }

    FInicializado = resultado;
    if (FOnInit) FOnInit(*this);
    MostrarEstado(QString());
  } catch (const std::exception& e) {
    const QString mensaje = QString::fromUtf8(e.what());
    Loguear("DEBUG: Error en Init: " + mensaje);
    MensajeError = mensaje;
    resultado = false;
    FInicializado = false;
    MostrarEstado(QString());
  }
  return resultado;
}

void TLazCFComponente::MostrarEstado(const QString& Texto) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  if (!FStatusDisplay || !EnHiloPrincipal()) return;
  if (FStatusDisplay->Texto() == Texto) return;
  FStatusDisplay->MostrarTexto(Texto);
}

void TLazCFComponente::Loguear(const QString& Texto) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  if (FLogWindow) FLogWindow->Agregar(Texto);
}

void TLazCFComponente::LoguearTrama(const QString& Prefijo, const QByteArray& Bytes) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  if (!FLogWindow) return;
  QString linea = Prefijo + " - ";
  for (const char c : Bytes) linea += QString::asprintf("%02X ", unsigned(static_cast<unsigned char>(c)));
  FLogWindow->Agregar(linea);
}

void TLazCFComponente::ImprimirLPT(const QString& Texto) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  QFile lpt(DispositivoLPTConfigurado());
  const QByteArray datos = QByteArray("\x1B\x40") + Utf8AAnsi(Texto) + "\r\n";
  if (!lpt.open(QIODevice::WriteOnly | QIODevice::Append) || lpt.write(datos) != datos.size() || !lpt.flush())
    throw TErrorFiscal(QStringLiteral("No se puede imprimir el puerto configurado"));
  lpt.close();
}

void TLazCFComponente::ImprimirEncabezadoLPT() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  for (const QString& linea : {FEnc1, FEnc2, FEnc3})
    if (!linea.isEmpty()) ImprimirLPT(linea);
}

void TLazCFComponente::ImprimirPieLPT() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  for (const QString& linea : {FPie1, FPie2, FPie3})
    if (!linea.isEmpty()) ImprimirLPT(linea);
  static const char* const kPie[] = {"       ",
                                     "   GRACIAS POR SU COMPRA",
                                     "  LO ESPERAMOS NUEVAMENTE",
                                     "  COMPROBANTE NO VALIDO",
                                     "        FISCALMENTE",
                                     "    SOLICITE SU FACTURA",
                                     "        ",
                                     "---------------------------",
                                     "        ",
                                     "        ",
                                     "        "};
  for (const char* linea : kPie) ImprimirLPT(QString::fromLatin1(linea));
}

void TLazCFComponente::IncrementarNumero() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  ++FNumeroNoFiscal;
}

void TLazCFComponente::IncrementarNumeroNoFiscal() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  if (SinMemoriaFiscal(FMarca)) ++FNumeroNoFiscal;
}

char TLazCFComponente::CategoriaLetra(int Categoria) const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  if (Categoria < 1 || Categoria > 6) return ' ';
  const bool epson = FMarca == TLazCFMarca::cfMarcaEpson || FMarca == TLazCFMarca::cfMarcaEpson2daGen;
  return (epson ? "IRNEMF" : "INNEMC")[Categoria - 1];
}

QString DispositivoLPTConfigurado() { return DispositivoLPT; }
