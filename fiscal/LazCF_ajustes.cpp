// General discounts and surcharges, payments, perceptions and fiscal text lines. None of them
// raises: a refused line leaves Error and ErrorText for the caller, who names the line in its own
// message.
#include "fiscal/LazCF.h"

namespace {

QByteArray Texto(const QString& Valor) { return Utf8AAnsi(Valor); }

QByteArray ImporteD(int W, int D, double X) { return ImporteSinSeparadores(W, D, Currency::DesdeDouble(X)); }

QByteArray DosDecimales(double X) { return TextoConPunto("%.2f", X); }

// Whole hundredths of an amount, a half away from zero.
qint64 Centesimos(double X) { return Currency::DesdeDouble(X).Redondear(2, TRedondeo::MitadLejosDeCero).Bruto() / 100; }

// The payment media that have a code of their own; the texts are the sale's, compared exactly.
QByteArray CodigoMedioBixolon(const QString& Descripcion) {
  if (Descripcion == QLatin1String("TRANSFERENCIA")) return "04";
  if (Descripcion == QLatin1String("CHEQUE")) return "03";
  if (Descripcion == QLatin1String("TARJETA")) return "09";
  return "01";
}

QByteArray CodigoMedioFiscat(const QString& Descripcion) {
  if (Descripcion == QLatin1String("TRANSFERENCIA")) return "5";
  if (Descripcion == QLatin1String("CHEQUE")) return "4";
  if (Descripcion == QLatin1String("TARJETA")) return "2";
  return "1";
}

}  // namespace

void TLazCFComponente::TF_Descuento(const QString& Descripcion, bool EsDescuento, bool Cancela, double Monto) {
  EnviarDescuento(TDocumentoAjuste::Factura, Descripcion, EsDescuento, Cancela, Monto);
}

void TLazCFComponente::Tic_Descuento(const QString& Descripcion, bool EsDescuento, bool Cancela, double Monto) {
  EnviarDescuento(TDocumentoAjuste::Tique, Descripcion, EsDescuento, Cancela, Monto);
}

void TLazCFComponente::NC_Descuento(const QString& Descripcion, bool EsDescuento, bool Cancela, double Monto) {
  EnviarDescuento(TDocumentoAjuste::NotaCredito, Descripcion, EsDescuento, Cancela, Monto);
}

void TLazCFComponente::EnviarDescuento(TDocumentoAjuste Documento, const QString& Descripcion, bool EsDescuento,
                                       bool Cancela, double Monto) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  MostrarEstado(QStringLiteral("Descuento..."));
  ConCursorOcupado([&] {
    switch (FMarca) {
      case TLazCFMarca::cfMarcaEpson: {
        // The narrow models print a discount's text of 24 characters at most in their invoices.
        const bool angosta = FModelo == QLatin1String("TM-U220AF") || FModelo == QLatin1String("TM-U220AFII");
        const bool cortar = angosta && Documento != TDocumentoAjuste::Tique;
        FCampos.clear();
        FCampos << Texto(cortar ? Descripcion.left(24) : Descripcion) << ImporteD(10, 2, Monto)
                << QByteArray(Cancela       ? "C"
                              : EsDescuento ? "D"
                                            : "R");
        EnviarComando(QByteArray(Documento == TDocumentoAjuste::Tique ? "D" : "d"));
        break;
      }
      case TLazCFMarca::cfMarcaEpson2daGen: {
        QString texto = Descripcion;
        if (Documento == TDocumentoAjuste::NotaCredito && texto.trimmed().isEmpty())
          texto = QStringLiteral("DESCUENTO");
        FCampos.clear();
        FCampos << QByteArray("\x00\x00", 2) << Texto(texto) << ImporteD(10, 2, Monto) << QByteArray()
                << QByteArray("911") << QByteArray();
        const char documento = Documento == TDocumentoAjuste::Factura ? '\x0B'
                               : Documento == TDocumentoAjuste::Tique ? '\x0A'
                                                                      : '\x0D';
        EnviarComando(QByteArray(1, documento) + '\x04');
        break;
      }
      case TLazCFMarca::cfMarcaHasar:
        // The same general discount in a ticket as in an invoice: without it the ticket would
        // total more than the sale.
        FCampos.clear();
        FCampos << Texto(Descripcion) << DosDecimales(Monto) << QByteArray("m") << QByteArray("0") << QByteArray("T");
        EnviarComando(QByteArray("T"));
        break;
      default: break;
    }
  });
  MostrarEstado(QString());
}

void TLazCFComponente::TF_Pago(const QString& Descripcion, bool Cancela, double Monto) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  switch (FMarca) {
    case TLazCFMarca::cfMarcaEpson:
    case TLazCFMarca::cfMarcaEpson2daGen:
    case TLazCFMarca::cfMarcaHasar:
    case TLazCFMarca::cfMarcaBematech: MostrarEstado(QStringLiteral("Computando pago...")); break;
    default: MostrarEstado(QStringLiteral("Imprimiendo pago...")); break;
  }
  ConCursorOcupado([&] {
    switch (FMarca) {
      case TLazCFMarca::cfMarcaEpson:
        FCampos.clear();
        FCampos << Texto(Descripcion) << ImporteD(10, 2, Monto) << QByteArray(Cancela ? "C" : "T");
        EnviarComando(QByteArray("d"));
        break;
      case TLazCFMarca::cfMarcaEpson2daGen:
        FCampos.clear();
        FCampos << QByteArray("\x00\x00", 2) << Texto(Descripcion) << QByteArray() << QByteArray() << QByteArray()
                << QByteArray() << QByteArray("08") << ImporteD(7, 2, Monto);
        EnviarComando(QByteArray("\x0B\x05"));
        break;
      case TLazCFMarca::cfMarcaHasar:
        FCampos.clear();
        FCampos << Texto(Descripcion) << DosDecimales(Monto) << QByteArray(Cancela ? "C" : "T") << QByteArray("0");
        EnviarComando(QByteArray("D"));
        break;
      case TLazCFMarca::cfMarcaBematech:
        Pausa();
        FCampos.clear();
        EnviarComando("H01" + EnteroACeros(14, Centesimos(Monto)).toLatin1() + TextoAncho(80, Descripcion));
        break;
      case TLazCFMarca::cfMarcaBixolon: {
        const QByteArray medio = CodigoMedioBixolon(Descripcion);
        Pausa();
        FCampos.clear();
        EnviarComando("1" + medio + EnteroACeros(12, Centesimos(Monto)).toLatin1());
        break;
      }
      case TLazCFMarca::cfMarcaFiscat:
        // The closings pay 0 to reach the printer's payment state: no amount goes with it.
        FCampos.clear();
        FCampos << NibblesFiscat(CodigoMedioFiscat(Descripcion)) << (Monto > 0 ? DosDecimales(Monto) : QByteArray());
        EnviarComando(NibblesFiscat("0035"));
        break;
      default: break;
    }
  });
  MostrarEstado(QString());
}

void TLazCFComponente::TF_PercepcionIIBB(const QString& Descripcion, double Monto) {
  EnviarPercepcion(false, Descripcion, Monto);
}

void TLazCFComponente::TF_PercepcionMunicipal(const QString& Descripcion, double Monto) {
  EnviarPercepcion(true, Descripcion, Monto);
}

void TLazCFComponente::EnviarPercepcion(bool Municipal, const QString& Descripcion, double Monto) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  MostrarEstado(Municipal ? QStringLiteral("Percepción Municipal") : QStringLiteral("Percepción IIBB"));
  ConCursorOcupado([&] {
    switch (FMarca) {
      case TLazCFMarca::cfMarcaEpson:
        FCampos.clear();
        FCampos << Texto(Descripcion) << QByteArray(Municipal ? "1" : "O") << ImporteD(10, 2, Monto);
        EnviarComando(QByteArray("f"));
        break;
      case TLazCFMarca::cfMarcaHasar:
        // The printer has one perception command; the text tells them apart.
        FCampos.clear();
        FCampos << QByteArray("**.**") << Texto(Descripcion) << DosDecimales(Monto);
        EnviarComando(QByteArray("`"));
        break;
      case TLazCFMarca::cfMarcaEpson2daGen:
        FCampos.clear();
        FCampos << (Municipal ? QByteArray("\x00\x40", 2) : QByteArray("\x00\x00", 2)) << Texto(Descripcion)
                << ImporteD(10, 2, Monto) << ImporteSinSeparadores(2, 2, Currency(0));
        EnviarComando(QByteArray("\x0B\x20"));
        break;
      default: break;
    }
  });
  MostrarEstado(QString());
}

void TLazCFComponente::ImprimirTextoFiscal(const QString& Texto) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  MostrarEstado(QStringLiteral("Imprimiendo texto"));
  ConCursorOcupado([&] {
    switch (FMarca) {
      case TLazCFMarca::cfMarcaLPT: ImprimirLPT(Texto); break;
      case TLazCFMarca::cfMarcaEpson:
        FCampos.clear();
        FCampos << Utf8AAnsi(Texto);
        EnviarComando(QByteArray("A"));
        break;
      case TLazCFMarca::cfMarcaHasar:
        FCampos.clear();
        FCampos << Utf8AAnsi(Texto) << QByteArray("0");
        EnviarComando(QByteArray("A"));
        break;
      case TLazCFMarca::cfMarcaFiscat:
        FCampos.clear();
        FCampos << Utf8AAnsi(Texto);
        for (int i = 0; i < 6; ++i) FCampos << NibblesFiscat("0");
        EnviarComando(NibblesFiscat("0036"));
        break;
      default: break;
    }
  });
}
