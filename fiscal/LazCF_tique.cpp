// Opening and closing a fiscal ticket, and the plain ticket of the printers without fiscal memory.
#include "fiscal/LazCF.h"

#include "data/reloj.h"
#include "printing/uformatopascal.h"

namespace {

using M = TLazCFMarca;

// A plain serial printer takes the text as it is, in its own code page.
void Escribir(TPuertoSerie* Puerto, const QString& Texto) {
  if (Puerto) (void)Puerto->Escribir(Utf8AAnsi(Texto));
}

}  // namespace

int TLazCFComponente::Tic_Open() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  QString mensaje;
  if (!Init(mensaje))
    throw TErrorFiscal(QStringLiteral("No se puede establecer comunicación con la impresora. Error: ") + mensaje);
  if (FError) return 0;

  switch (FMarca) {
    case M::cfMarcaEpson:
    case M::cfMarcaEpson2daGen:
    case M::cfMarcaHasar:
    case M::cfMarcaBematech:
    case M::cfMarcaBixolon: MostrarEstado(QStringLiteral("Abriendo ticket...")); break;
    default: MostrarEstado(QStringLiteral("Abriendo comprobante..."));
  }

  int resultado = 0;
  // A refused opening raises: the caller gets the brand's text and the printer's reason.
  const auto rechazar = [this](const QString& Texto) {
    MostrarEstado(QString());
    throw TErrorFiscal(Texto + FErrorText);
  };
  const auto abrirSiCerrado = [this] {
    if (FComPort && !FComPort->EstaAbierto())
      AbrirPuerto(FMarca == M::cfMarcaBixolon ? 'E' : 'N', QStringLiteral("No se puede abrir el COM"));
  };

  ConCursorOcupado([&] {
    if (FMarca == M::cfMarcaEpson2daGen) {
      // The second generation opens its ticket on a port opened afresh, with nothing pending.
      LimpiarPuerto();
      if (FComPort) FComPort->Cerrar();
      FPuertoAbierto = false;
    }
    switch (FMarca) {
      case M::cfMarcaEpson:
      case M::cfMarcaEpson2daGen:
      case M::cfMarcaHasar:
      case M::cfMarcaBematech:
      case M::cfMarcaBixolon: abrirSiCerrado(); break;
      default: break;
    }

    switch (FMarca) {
      case M::cfMarcaNinguna: resultado = UltimoNumeroTique(); break;
      case M::cfMarcaLPT: {
        FImprimiendoNoFiscal = true;
        FTotalNoFiscal = 0;
        ImprimirEncabezadoLPT();
        resultado = UltimoNumeroTique();
        const QString raya(27, QLatin1Char('-'));
        ImprimirLPT(raya);
        ImprimirLPT(QStringLiteral("N°:") + EnteroACeros(4, FPtoVta) + QLatin1Char('-') + EnteroACeros(8, resultado));
        ImprimirLPT(QStringLiteral("Ticket a consumidor final"));
        ImprimirLPT(raya);
        break;
      }
      case M::cfMarcaEpson:
        FCampos.clear();
        FCampos << QByteArray("C");
        EnviarComando(QByteArray("@"));
        if (FError) {
          rechazar(QStringLiteral("Error al intentar iniciar ticket en la impresora fiscal. "));
        }
        resultado = UltimoNumeroTique();
        break;
      case M::cfMarcaEpson2daGen:
        FCampos.clear();
        FCampos << QByteArray("\x00\x80", 2);
        EnviarComando(QByteArray("\x0A\x01", 2));
        if (FError) {
          rechazar(QStringLiteral(
              "Error al intentar iniciar ticket en la impresora fiscal. Revise los datos del cliente. "));
        }
        resultado = UltimoNumeroTique();
        break;
      case M::cfMarcaHasar:
        // Header lines 9 and 10 are blanked so that no text of an earlier document prints on this
        // one. A printer that refuses them is left as it is: the caller reads Error.
        for (const char* linea : {"009", "010"}) {
          FCampos.clear();
          FCampos << QByteArray(linea) << QByteArray(" ");
          EnviarComando(QByteArray("]"));
          if (FError) return;
        }
        FCampos.clear();
        FCampos << QByteArray("T") << QByteArray("T");
        EnviarComando(QByteArray("@"));
        if (FError) {
          rechazar(QStringLiteral(
              "Error al intentar iniciar ticket en la impresora fiscal. Revise los datos del cliente. "));
        }
        resultado = UltimoNumeroTique();
        FError = false;
        break;
      case M::cfMarcaFiscat:
        FCampos.clear();
        FCampos << QByteArray("1") << QByteArray("0000") << QByteArray("0") << QByteArray() << QByteArray()
                << QByteArray() << QByteArray() << QByteArray() << QByteArray("0");
        EnviarComando(NibblesFiscat("0030"));
        if (FError) {
          rechazar(QStringLiteral("Error al intentar iniciar ticket factura en la impresora fiscal. "));
        }
        break;
      case M::cfMarcaBematech:
        Loguear(QStringLiteral("DEBUG: Tic_Open Bematech - Iniciando apertura de ticket"));
        Loguear(QStringLiteral("DEBUG: Enviando comando #$00"));
        FCampos.clear();
        EnviarComando(QByteArray(1, '\0'));
        Loguear(QStringLiteral("DEBUG: Comando procesado, FError=") +
                (FError ? QStringLiteral("True") : QStringLiteral("False")));
        if (FError) {
          rechazar(QStringLiteral("Error al intentar iniciar ticket. "));
        }
        // Asking this printer for its number right after the opening makes it time out; the
        // ticket routine numbers a Bematech ticket 1.
        Loguear(QStringLiteral("DEBUG: Evitando GetNroTicket para prevenir timeout"));
        resultado = 1;
        Esperar(EsperaBematechMs());
        Loguear(QStringLiteral("DEBUG: Tic_Open completado exitosamente"));
        break;
      case M::cfMarcaCOM:
      case M::cfMarcaCOMZPL:
      case M::cfMarcaCOMPOS: {
        if (FComPort && !FComPort->EstaAbierto()) AbrirPuerto('N', QStringLiteral("No se puede abrir el COM"));
        FImprimiendoNoFiscal = true;
        resultado = UltimoNumeroTique();
        const bool com = FMarca == M::cfMarcaCOM;
        const QString fin = FMarca == M::cfMarcaCOMPOS ? QStringLiteral("\n") : QStringLiteral("\r\n");
        const QString raya(com ? 30 : 40, QLatin1Char('-'));
        const QString fecha = FormatoPascal(QStringLiteral("dd/mm/yy hh:mm"), {Ahora()});
        if (FMarca == M::cfMarcaCOMPOS) Escribir(FComPort.get(), QStringLiteral("\x1B@"));
        Escribir(FComPort.get(), raya + fin);
        Escribir(FComPort.get(), FormatoPascal(com ? QStringLiteral("%-16sNro:%10d") : QStringLiteral("%-26sNro:%10d"),
                                               {fecha, resultado}) +
                                     fin);
        Escribir(FComPort.get(), (com ? QStringLiteral("Descripcion            Importe")
                                      : QStringLiteral("Descripcion                      Importe")) +
                                     fin);
        Escribir(FComPort.get(), raya + fin);
        Pausa();
        break;
      }
      default: break;  // Bixolon, Otros and Lx open nothing here
    }
  });
  MostrarEstado(QString());
  return resultado;
}

int TLazCFComponente::Tic_Close(const QByteArray& Linea1, const QByteArray& Linea2, const QByteArray& Linea3) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  switch (FMarca) {
    case M::cfMarcaEpson:
    case M::cfMarcaEpson2daGen:
    case M::cfMarcaHasar:
    case M::cfMarcaBematech: MostrarEstado(QStringLiteral("Cerrando ticket fiscal...")); break;
    default: MostrarEstado(QStringLiteral("Cerrando comprobante..."));
  }
  int resultado = 0;
  ConCursorOcupado([&] {
    switch (FMarca) {
      case M::cfMarcaNinguna:
        resultado = UltimoNumeroTique();
        IncrementarNumeroNoFiscal();
        break;
      case M::cfMarcaLPT:
        FImprimiendoNoFiscal = false;
        ImprimirLPT(QString(27, QLatin1Char('-')));
        ImprimirLPT(FormatoPascal(QStringLiteral("TOTAL................%6.2f"), {FTotalNoFiscal}));
        ImprimirPieLPT();
        resultado = UltimoNumeroTique();
        IncrementarNumeroNoFiscal();
        break;
      case M::cfMarcaEpson:
        FCampos.clear();
        FCampos << QByteArray("T");
        EnviarComando(QByteArray("E"));
        resultado = NumeroTrasCierre([this] { return UltimoNumeroTique(); });
        break;
      case M::cfMarcaEpson2daGen: {
        FCampos.clear();
        // The extension 00 03 travels with its 03 escaped.
        FCampos << QByteArray("\x00\x1B\x03", 3);
        AgregarLineasCierre(Linea1, Linea2, Linea3);
        EnviarComando(QByteArray("\x0A\x06", 2));
        resultado = NumeroTrasCierre([this] { return UltimoNumeroTique(); });
        break;
      }
      case M::cfMarcaHasar:
        FCampos.clear();
        EnviarComando(QByteArray("E"));
        resultado = NumeroTrasCierre([this] { return UltimoNumeroTique(); });
        break;
      case M::cfMarcaBematech:
        FCampos.clear();
        EnviarComando(QByteArray("\x22"));
        Pausa();
        resultado = NumeroTrasCierre([this] { return UltimoNumeroTique(); });
        break;
      case M::cfMarcaFiscat:
        FCampos.clear();
        EnviarComando(NibblesFiscat("0038"));
        break;
      case M::cfMarcaCOM:
      case M::cfMarcaCOMZPL:
      case M::cfMarcaCOMPOS: {
        resultado = UltimoNumeroTique();
        const bool com = FMarca == M::cfMarcaCOM;
        const QString fin = FMarca == M::cfMarcaCOMPOS ? QStringLiteral("\n") : QStringLiteral("\r\n");
        Escribir(FComPort.get(), QString(com ? 30 : 40, QLatin1Char('-')) + fin);
        Escribir(FComPort.get(), FormatoPascal(com ? QStringLiteral("%20s%7.2f") : QStringLiteral("%30s%10.2f"),
                                               {QStringLiteral("TOTAL"), FTotalNoFiscal}) +
                                     fin);
        Pausa();
        // The next ticket starts its running total afresh.
        FTotalNoFiscal = 0;
        if (FMarca == M::cfMarcaCOMPOS) PieNoFiscalCOMPOS();
        else PieNoFiscalCOM();
        FImprimiendoNoFiscal = false;
        IncrementarNumeroNoFiscal();
        break;
      }
      default: break;  // Bixolon, Otros and Lx
    }
  });
  MostrarEstado(FPocoPapel ? QStringLiteral("Poco Papel") : QString());
  return resultado;
}
