// The printer's status request, its model and registration number, and the taxpayer it serves.
#include "fiscal/LazCF.h"

namespace {

const QString kCuitInicial = QStringLiteral("99999999999");
const QString kCuitCeros = QStringLiteral("00000000000");
const QString kNoDetectado = QStringLiteral("(no detectado)");

// The printers answer in ASCII; a byte is a character, whatever its value.
QString TextoDe(const QByteArray& Bytes) { return QString::fromLatin1(Bytes); }

// An answer field by its index; a field the answer does not have is the caller's failure, as an
// index out of a list's bounds is.
const QByteArray& CampoObligatorio(const QList<QByteArray>& Campos, int Indice) {
  if (Indice < 0 || Indice >= Campos.size())
    throw TErrorFiscal(QStringLiteral("La respuesta de la impresora no trae el campo %1").arg(Indice));
  return Campos[Indice];
}

// The same where the text must be a number: the failure names the text, as a conversion does.
int EnteroObligatorio(const QByteArray& Campo) {
  int valor = 0;
  if (!TLazCFComponente::EnteroDeCampo(Campo, valor))
    throw TErrorFiscal(QStringLiteral("\"%1\" no es un número entero válido").arg(TextoDe(Campo)));
  return valor;
}

struct TModeloEpson {
  const char* Codigo;
  const char* Modelo;
};
// The first three characters of an Epson registration number name its firmware.
constexpr TModeloEpson kModelosEpson[] = {
    {"PEA", "TM-300"},   {"PEB", "TM-300AF+"},  {"PEC", "TM-2000AF+"}, {"PEE", "TM-U950F"},    {"PEG", "LX-300F"},
    {"PEI", "LX-300F+"}, {"PEJ", "TM-2002AF+"}, {"PEL", "TM-U220AF"},  {"PEO", "TM-U220AFII"},
};

struct TModeloHasar {
  const char* Comienzo;
  const char* Modelo;
};
// The beginning of the Hasar initial-data answer, compared over its own length, in this order.
constexpr TModeloHasar kModelosHasar[] = {
    {"SMH/P-715F", "SMH/P-715F"},     {"HASAR SMH/P-322F", "SMH/P-322F"}, {"HASAR SMH/P-330F", "SMH/P-330F"},
    {"HASAR SMH/PL-8F", "SMH/PL-8F"}, {"HASAR SMH/P-PR5F", "SMH/P-PR5F"},
};

}  // namespace

void TLazCFComponente::TomarEstado() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  MostrarEstado(QStringLiteral("Tomando estado"));
  ConCursorOcupado([&] {
    FCampos.clear();
    switch (FMarca) {
      case TLazCFMarca::cfMarcaEpson:
        FCampos << QByteArray("C");
        EnviarComando(QByteArray("*"));
        break;
      case TLazCFMarca::cfMarcaEpson2daGen:
        FCampos << QByteArray("\x00\x00", 2);
        EnviarComando(QByteArray("\x00\x01", 2));
        break;
      case TLazCFMarca::cfMarcaHasar: EnviarComando(QByteArray("*")); break;
      case TLazCFMarca::cfMarcaBematech: EnviarComando(QByteArray("\x13")); break;
      case TLazCFMarca::cfMarcaBixolon: EnviarComando(QByteArray("\x05")); break;
      case TLazCFMarca::cfMarcaFiscat:
        // A Fiscat answer the decoding cannot read leaves the flags as the exchange set them; Init
        // decides on Error.
        try {
          EnviarComando(NibblesFiscat("003E"));
        } catch (const std::exception&) {}
        break;
      default: break;
    }
  });
}

void TLazCFComponente::TomarDatosControlador() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  if (!FModelo.isEmpty() && FModelo != kNoDetectado) return;
  MostrarEstado(QStringLiteral("Tomando datos del controlador"));
  ConCursorOcupado([&] {
    FCampos.clear();
    switch (FMarca) {
      case TLazCFMarca::cfMarcaEpson: {
        FCampos << QByteArray("N");
        EnviarComando(QByteArray("*"));
        if (FDatosDeSalida.size() > 9) {
          FNroRegistro = TextoDe(FDatosDeSalida[9]);
          const QByteArray codigo = FDatosDeSalida[9].left(3);
          for (const TModeloEpson& m : kModelosEpson)
            if (codigo == m.Codigo) {
              FModelo = QString::fromLatin1(m.Modelo);
              break;
            }
        }
        break;
      }
      case TLazCFMarca::cfMarcaHasar:
        EnviarComando(QByteArray("\x7F"));
        if (FDatosDeSalida.size() > 3) {
          const QByteArray& texto = FDatosDeSalida[3];
          for (const TModeloHasar& m : kModelosHasar)
            if (texto.startsWith(m.Comienzo)) {
              FModelo = QString::fromLatin1(m.Modelo);
              break;
            }
        } else {
          FCampos.clear();
          EnviarComando(QByteArray("*"));
        }
        break;
      case TLazCFMarca::cfMarcaBematech:
        EnviarComando(QByteArray("#<"));
        FModelo = TextoDe(FDatoRecibido);
        break;
      case TLazCFMarca::cfMarcaBixolon:
        EnviarComando(QByteArray("SV"));
        FModelo = TextoDe(FDatoRecibido.left(7));
        break;
      case TLazCFMarca::cfMarcaFiscat: FModelo = QStringLiteral("FISCAT"); break;
      default: break;
    }
  });
}

void TLazCFComponente::TomarDatosContribuyente() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  MostrarEstado(QStringLiteral("Tomando datos del contribuyente"));
  ConCursorOcupado([&] {
    // Not yet read: the initial values, or what a refused query left ("-1"). Reading again at the
    // next Init lets a printer that failed once be used without restarting the program.
    const auto sinLeer = [this] { return FCuit == kCuitInicial || FCuit == QLatin1String("-1") || FPtoVta == -1; };
    const auto porDefecto = [this] {
      FCuit = kCuitInicial;
      FPtoVta = -1;
    };
    // Already read at an earlier Init: the number (and the Hasar model it names) comes back, since
    // the credit notes send it and the Hasar commands depend on the model.
    if (!sinLeer() && !FNroRegistroLeido.isEmpty()) {
      FNroRegistro = FNroRegistroLeido;
      if (FMarca == TLazCFMarca::cfMarcaHasar && FNroRegistro.startsWith(QLatin1String("HHD")))
        FModelo = QStringLiteral("SMH/P-PR4F");
    }
    FCampos.clear();
    switch (FMarca) {
      case TLazCFMarca::cfMarcaEpson:
        if (!sinLeer()) break;
        FCampos << QByteArray("C");
        EnviarComando(QByteArray("*"));
        if (FError) {
          porDefecto();
        } else if (FModelo != QLatin1String("TM-300")) {
          FCuit = TextoDe(CampoObligatorio(FDatosDeSalida, 3));
          FPtoVta = EnteroObligatorio(CampoObligatorio(FDatosDeSalida, 4));
        }
        break;
      case TLazCFMarca::cfMarcaEpson2daGen:
        if (!sinLeer()) break;
        FCampos << QByteArray("\x00\x00", 2);
        EnviarComando(QByteArray("\x05\x07", 2));
        if (FError) {
          porDefecto();
        } else {
          // A field the answer lacks leaves its value unread; the next Init asks again.
          if (FDatosDeSalida.size() > 6) FCuit = TextoDe(FDatosDeSalida[6]);
          int pto = -1;
          if (FDatosDeSalida.size() > 7) FPtoVta = EnteroDeCampo(FDatosDeSalida[7], pto) ? pto : -1;
        }
        break;
      case TLazCFMarca::cfMarcaHasar:
        if (!sinLeer()) break;
        EnviarComando(QByteArray("s"));
        if (FError) {
          // These two models refuse the query on a printer that works: an empty number lets Init
          // tell them from a printer that failed.
          if (FModelo == QLatin1String("SMH/P-715F") || FModelo == QLatin1String("SMH/P-PR5F")) {
            FCuit.clear();
          } else {
            FCuit = QStringLiteral("-1");
            FPtoVta = -1;
          }
          break;
        }
        if (FDatosDeSalida.size() > 7) {
          FCuit = TextoDe(FDatosDeSalida[3]);
          FNroRegistro = TextoDe(FDatosDeSalida[5]);
          FNroRegistroLeido = FNroRegistro;
          FPtoVta = EnteroObligatorio(FDatosDeSalida[7]);
        }
        if (FCuit.isEmpty()) FCuit = kCuitCeros;
        if (FDatosDeSalida.size() > 5 && FDatosDeSalida[5].startsWith("HHD")) FModelo = QStringLiteral("SMH/P-PR4F");
        break;
      case TLazCFMarca::cfMarcaBematech:
        Loguear(QStringLiteral("DEBUG: Init Bematech - Iniciando obtención de datos"));
        if (sinLeer()) {
          Esperar(FTiempos.EsperaCortaMs);
          FCampos.clear();
          Loguear(QStringLiteral("DEBUG: Enviando comando #$23#$00 para obtener NroRegistro"));
          EnviarComando(QByteArray("\x23\x00", 2));
          FNroRegistro = TextoDe(RecortarControl(FDatoRecibido));
          FNroRegistroLeido = FError ? QString() : FNroRegistro;
          Loguear("DEBUG: NroRegistro desde DatoRecibido: " + FNroRegistro);
          if (FNroRegistro.size() > 4) {
            try {
              FPtoVta = static_cast<int>(SoloDigitosAEntero(FNroRegistro.right(5)));
              Loguear("DEBUG: PtoVta extraído: " + QString::number(FPtoVta));
            } catch (const std::exception& e) {
              Loguear("DEBUG: Error extrayendo PtoVta: " + QString::fromUtf8(e.what()));
              FPtoVta = 1;
            }
          } else {
            Loguear(QStringLiteral("DEBUG: NroRegistro muy corto, usando PtoVta por defecto"));
            FPtoVta = 1;
          }
          Loguear(QStringLiteral("DEBUG: Enviando comando #$23#$2A para obtener CUIT"));
          EnviarComando(QByteArray("\x23\x2A", 2));
          FCuit = TextoDe(RecortarControl(FDatoRecibido));
          Loguear("DEBUG: CUIT desde DatoRecibido: " + FCuit);
          if (FError) {
            Loguear(QStringLiteral("DEBUG: Error obteniendo datos, usando valores por defecto"));
            FCuit = kCuitInicial;
            FPtoVta = 1;
          }
        }
        // The rates are the item lines' indexes: loaded at every start-up (a second load asks
        // nothing once they are there).
        Esperar(FTiempos.EsperaCortaMs);
        Loguear(QStringLiteral("DEBUG: Cargando alícuotas..."));
        CargaAlicuotas();
        Loguear(QStringLiteral("DEBUG: Init Bematech completado"));
        break;
      case TLazCFMarca::cfMarcaBixolon:
        if (sinLeer()) {
          Esperar(FTiempos.EsperaCortaMs);
          EnviarComando(QByteArray("S5"));
          // The point of sale is the end of a registration number this answer gave, never of the
          // "(no detectado)" Init left.
          if (FDatosDeSalida.size() > 2) {
            FNroRegistro = TextoDe(RecortarControl(FDatosDeSalida[2]));
            FNroRegistroLeido = FNroRegistro;
            if (FNroRegistro.size() > 4) FPtoVta = static_cast<int>(SoloDigitosAEntero(FNroRegistro.right(5)));
          }
          if (FDatosDeSalida.size() > 1) FCuit = TextoDe(FDatosDeSalida[0].mid(2, 18));
          if (FError) porDefecto();
          Esperar(FTiempos.EsperaCortaMs);
        }
        CargaAlicuotas();
        break;
      case TLazCFMarca::cfMarcaFiscat:
        // A Fiscat printer does not tell its taxpayer: fixed values, unless its status failed.
        if (!sinLeer()) break;
        FCuit = kCuitCeros;
        FPtoVta = 0;
        if (FError) porDefecto();
        break;
      default: break;
    }
  });
}
