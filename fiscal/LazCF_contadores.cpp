// The printer's document counters, the running number of the printers without fiscal memory and
// the fiscal day query.
#include "fiscal/LazCF.h"

#include <charconv>
#include <optional>

namespace {

// The Epson second-generation document code of a counter; empty for the counters only Hasar has.
QByteArray CodigoDocumentoEpson2G(int nCual) {
  switch (nCual) {
    case 1: return "82";
    case 2: return "81";
    case 3: return "112";
    case 4: return "113";
    case 8: return "111";
    case 9: return "114";
    case 10: return "83";
    default: return {};
  }
}

// The answer field of the Epson first-generation status "A" that holds a counter; -1 for the
// counters that answer does not carry.
int CampoContadorEpson(int nCual, bool Tm300) {
  switch (nCual) {
    case 1: return Tm300 ? 3 : 5;
    case 2: return 7;
    case 3: return 11;
    case 4: return 12;
    default: return -1;
  }
}

// A field of the answer as an integer; nullopt when the answer has no such field or it is not one.
std::optional<int> CampoEntero(const QList<QByteArray>& Campos, int Indice) {
  int valor = 0;
  if (Indice < 0 || Indice >= Campos.size() || !TLazCFComponente::EnteroDeCampo(Campos[Indice], valor))
    return std::nullopt;
  return valor;
}

constexpr int kIntentos = 3;

}  // namespace

bool TLazCFComponente::EnteroDeCampo(const QByteArray& Campo, int& Valor) {
  const QByteArray t = Campo.trimmed();
  const char* inicio = t.constData();
  const char* fin = inicio + t.size();
  if (inicio != fin && *inicio == '+') ++inicio;
  if (inicio == fin) return false;
  int valor = 0;
  const auto [p, ec] = std::from_chars(inicio, fin, valor);
  if (ec != std::errc() || p != fin) return false;
  Valor = valor;
  return true;
}

void TLazCFComponente::ConCursorOcupado(const std::function<void()>& Operacion) {
  CursorOcupado(true);
  try {
    Operacion();
  } catch (...) {
    CursorOcupado(false);
    throw;
  }
  CursorOcupado(false);
}

int TLazCFComponente::Acumulador(int nCual) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  switch (FMarca) {
    case TLazCFMarca::cfMarcaEpson:
    case TLazCFMarca::cfMarcaEpson2daGen:
    case TLazCFMarca::cfMarcaHasar:
    case TLazCFMarca::cfMarcaBematech: MostrarEstado(QStringLiteral("Consultando valores...")); break;
    default: break;
  }
  int valor = 0;
  ConCursorOcupado([&] {
    switch (FMarca) {
      case TLazCFMarca::cfMarcaEpson: {
        // A counter that is really 0 (the first document after the fiscal memory was initialised)
        // is an answer like any other: only a missing or unreadable field is tried again.
        const int campo = CampoContadorEpson(nCual, FModelo == QLatin1String("TM-300"));
        if (campo < 0) break;
        int fallidos = 0;
        while (fallidos < kIntentos) {
          FCampos.clear();
          FCampos << QByteArray("A");
          EnviarComando(QByteArray("*"));
          if (const auto leido = CampoEntero(FDatosDeSalida, campo)) {
            valor = *leido;
            break;
          }
          ++fallidos;
        }
        FError = fallidos == kIntentos;
        if (FError) {
          // The document whose number cannot be read is not left open on the printer.
          AbortarComprobante();
          FError = true;
        }
        break;
      }
      case TLazCFMarca::cfMarcaEpson2daGen: {
        const QByteArray codigo = CodigoDocumentoEpson2G(nCual);
        if (codigo.isEmpty()) break;
        int fallidos = 0;
        while (fallidos < kIntentos) {
          FCampos.clear();
          FCampos << QByteArray("\x00\x00", 2) << codigo;
          EnviarComando(QByteArray("\x08\x30", 2));
          const auto leido = CampoEntero(FDatosDeSalida, 9);
          if (leido) valor = *leido;
          else ++fallidos;
          FError = fallidos == kIntentos;
          if (leido) break;
        }
        if (FError) {
          AbortarComprobante();
          FError = true;
        }
        break;
      }
      case TLazCFMarca::cfMarcaHasar:
        FCampos.clear();
        EnviarComando(QByteArray("*"));
        valor = CampoEntero(FDatosDeSalida, nCual == 1 ? 3 : 5).value_or(0);
        break;
      case TLazCFMarca::cfMarcaBematech: {
        Loguear("DEBUG: Acumulador Bematech - nCual=" + QString::number(nCual));
        QByteArray info;
        if (nCual == 1 || nCual == 2) {
          Loguear(QStringLiteral("DEBUG: Acumulador - Llamando RetornaInfoBematech(#$37)"));
          RetornaInfoBematech(0x37, info);
          Loguear("DEBUG: Acumulador - RetornaInfoBematech retornó: " + QString::fromLatin1(info));
        } else if (nCual == 3 || nCual == 4) {
          RetornaInfoBematech(0xFF, info);
        }
        // The digits of the last answer past its first four characters, without the last four.
        try {
          const QByteArray digitos = BCDATexto(HexATexto(FBytesRecibidos.mid(4)));
          valor = CampoEntero({digitos.left(qMax(0, digitos.size() - 4))}, 0).value_or(0);
        } catch (const std::exception&) {
          valor = 0;
        }
        break;
      }
      case TLazCFMarca::cfMarcaBixolon: {
        FCampos.clear();
        EnviarComando(QByteArray("S1"));
        QByteArray texto;
        if (FDatosDeSalida.size() > 5) {
          if (nCual == 1 || nCual == 2) texto = FDatosDeSalida[2];
          else if (nCual == 3 || nCual == 4) texto = FDatosDeSalida[4];
        }
        // The printer gives the last number; the driver's caller wants the one after it.
        valor = CampoEntero({texto}, 0).value_or(-1) + 1;
        break;
      }
      case TLazCFMarca::cfMarcaFiscat:
        try {
          FCampos.clear();
          FCampos << QByteArray();
          EnviarComando(NibblesFiscat("004C"));
          valor = FDatosDeSalida.size() >= 3 ? CampoEntero(FDatosDeSalida, 2).value_or(-1) : -1;
        } catch (const std::exception&) {
          valor = 0;
        }
        break;
      default: break;
    }
  });
  FNumeroNoFiscal = valor;
  MostrarEstado(QString());
  return valor;
}

namespace {
// The counter a query asks for the open document's letter; 0 for a letter without one.
int CodigoDeLetra(char Letra, int A, int B, int C) {
  switch (Letra) {
    case 'A': return A;
    case 'B': return B;
    case 'C': return C;
    default: return 0;
  }
}
}  // namespace

int TLazCFComponente::UltimoNumeroFactura() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  if (SinMemoriaFiscal(FMarca)) return -1;
  const int codigo = CodigoDeLetra(FLetraComprobante, 2, 1, 8);
  return codigo ? Acumulador(codigo) : 0;
}

int TLazCFComponente::UltimoNumeroTique() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  if (SinMemoriaFiscal(FMarca)) return FNumeroNoFiscal;
  const int codigo = CodigoDeLetra(FLetraComprobante, 2, 1, 10);
  return codigo ? Acumulador(codigo) : 0;
}

int TLazCFComponente::UltimoNumeroNotaCredito() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  if (SinMemoriaFiscal(FMarca)) return FNumeroNoFiscal;
  switch (FMarca) {
    case TLazCFMarca::cfMarcaEpson:
    case TLazCFMarca::cfMarcaEpson2daGen: {
      const int codigo = CodigoDeLetra(FLetraComprobante, 3, 4, 9);
      return codigo ? Acumulador(codigo) : 0;
    }
    case TLazCFMarca::cfMarcaHasar: return Acumulador(FLetraComprobante == 'A' ? 6 : 5);
    case TLazCFMarca::cfMarcaBematech:
    case TLazCFMarca::cfMarcaBixolon: return Acumulador(3);
    default: return 0;
  }
}

bool TLazCFComponente::SetDocumentoNoFiscal(int Numero) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  if (!SinMemoriaFiscal(FMarca)) return false;
  FNumeroNoFiscal = Numero;
  return true;
}

int TLazCFComponente::ConsultarJornadaFiscal() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  switch (FMarca) {
    case TLazCFMarca::cfMarcaEpson:
    case TLazCFMarca::cfMarcaEpson2daGen:
    case TLazCFMarca::cfMarcaHasar:
    case TLazCFMarca::cfMarcaBematech: MostrarEstado(QStringLiteral("Consultando valores...")); break;
    default: break;
  }
  int valor = 0;
  ConCursorOcupado([&] {
    if (FMarca != TLazCFMarca::cfMarcaEpson2daGen) return;
    // As for the counters, a day that has numbered nothing yet answers 0, and that is a number:
    // only an answer without the field is tried again.
    int fallidos = 0;
    while (fallidos < kIntentos) {
      FCampos.clear();
      FCampos << QByteArray("\x00\x00", 2) << QByteArray("82");
      EnviarComando(QByteArray("\x08\x0A", 2));
      const auto leido = CampoEntero(FDatosDeSalida, 7);
      if (leido) valor = *leido;
      if (FDatosDeSalida.size() > 8)
        FSinCierreZ24hs = RecortarControl(FDatosDeSalida[8]).toUpper() == QByteArrayLiteral("S");
      if (!leido) ++fallidos;
      FError = fallidos == kIntentos;
      if (leido) break;
    }
  });
  FNumeroNoFiscal = valor;
  MostrarEstado(QString());
  return valor;
}
