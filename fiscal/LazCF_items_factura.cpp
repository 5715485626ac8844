// The item lines of invoices and credit notes. Each brand wants the price in its own form: with
// every tax included, net of VAT and of the provincial rate, or with the internal tax split off.
#include "fiscal/LazCF.h"

#include "fiscal/uprecios.h"
#include "printing/uformatopascal.h"

namespace {

QByteArray Texto(const QString& Valor) { return Utf8AAnsi(Valor); }

// A Currency with D decimals, a point and no grouping, whatever the locale.
QByteArray ConDecimales(Currency X, int D) { return X.ATexto(D).toLatin1(); }

// A computed amount in the D format: the double is taken to the nearest ten-thousandth first, as
// every amount of the driver is.
QByteArray ImporteD(int W, int D, double X) { return ImporteSinSeparadores(W, D, Currency::DesdeDouble(X)); }

// Whole hundredths of an amount, a half away from zero.
qint64 Centesimos(Currency X) { return X.Redondear(2, TRedondeo::MitadLejosDeCero).Bruto() / 100; }
qint64 Centesimos(double X) { return Centesimos(Currency::DesdeDouble(X)); }
// Whole thousandths of a quantity, a half away from zero.
qint64 Milesimos(Currency X) { return X.Redondear(3, TRedondeo::MitadLejosDeCero).Bruto() / 10; }

// A rate as the printers' rate lists name it: at least two integer digits, a point and two
// decimals ("21.00", "05.00", "10.50").
QString TasaDeLista(Currency Tasa) {
  const qint64 centesimos = Centesimos(Tasa);
  const qint64 absoluto = centesimos < 0 ? -centesimos : centesimos;
  return QStringLiteral("%1%2.%3")
      .arg(centesimos < 0 ? QStringLiteral("-") : QString())
      .arg(absoluto / 100, 2, 10, QLatin1Char('0'))
      .arg(absoluto % 100, 2, 10, QLatin1Char('0'));
}

double Neto(Currency Bruto, Currency PorcIVA, Currency PorcDGR) {
  return PrecioSinImpuestos(Bruto.ADouble(), PorcIVA.ADouble(), PorcDGR.ADouble());
}

// The character that names a programmed rate at the start of a Bixolon invoice line.
char CaracterTasaBixolon(int Indice) {
  switch (Indice) {
    case 1: return '!';
    case 2: return '"';
    case 3: return '#';
    default: return ' ';
  }
}

// The Panama rate codes of a Fiscat line.
QByteArray CodigoTasaFiscat(Currency PorcIVA) {
  if (PorcIVA == Currency(10)) return "2";
  if (PorcIVA == Currency(15)) return "3";
  if (PorcIVA == Currency(0)) return "4";
  return "1";
}

// The printers that take a discount with the line cannot print one larger than the line.
void ComprobarDescuento(Currency Descuento, Currency Precio, Currency Cantidad, const QString& Descripcion) {
  if (Descuento > Precio * Cantidad)
    throw TErrorFiscal("El monto del descuento no puede ser mayor al monto de la linea de venta. Producto: " +
                       Descripcion);
}

}  // namespace

bool TLazCFComponente::TF_ItemFactura(const QString& Codigo, const QString& Descripcion, Currency Cantidad,
                                      Currency Precio, Currency ImpInterno, Currency PorcIVA, Currency TasaAjuste,
                                      Currency PorcDGR, Currency Descuento, const QString& Extra1,
                                      const QString& Extra2, const QString& Extra3, bool Resta) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  MostrarEstado(EsMarcaFiscal(FMarca) ? QStringLiteral("Imprimiendo item fiscal...")
                                      : QStringLiteral("Imprimiendo item..."));
  ConCursorOcupado([&] {
    EnviarItemComprobante(false, Codigo, Descripcion, Cantidad, Precio, ImpInterno, PorcIVA, TasaAjuste, PorcDGR,
                          Descuento, Extra1, Extra2, Extra3, Resta);
  });
  return FError;
}

bool TLazCFComponente::NC_Item(const QString& Codigo, const QString& Descripcion, double Cantidad, double Precio,
                               double ImpInterno, double PorcIVA, double TasaAjuste, double PorcDGR, double Descuento,
                               const QString& Extra1, const QString& Extra2, const QString& Extra3, bool Resta) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  const auto c = [](double X) { return Currency::DesdeDouble(X); };
  // Epson and Hasar sell a credit-note line with the invoice's command.
  if (FMarca == TLazCFMarca::cfMarcaEpson || FMarca == TLazCFMarca::cfMarcaHasar)
    return TF_ItemFactura(Codigo, Descripcion, c(Cantidad), c(Precio), c(ImpInterno), c(PorcIVA), c(TasaAjuste),
                          c(PorcDGR), c(Descuento), Extra1, Extra2, Extra3, Resta);
  const bool conTextoFiscal = EsMarcaFiscal(FMarca) && FMarca != TLazCFMarca::cfMarcaFiscat;
  MostrarEstado(conTextoFiscal ? QStringLiteral("Imprimiendo item fiscal...") : QStringLiteral("Imprimiendo item..."));
  // A credit-note line leaves the cursor to its caller: restoring it here would end a busy cursor
  // the caller set for the whole document.
  EnviarItemComprobante(true, Codigo, Descripcion, c(Cantidad), c(Precio), c(ImpInterno), c(PorcIVA), c(TasaAjuste),
                        c(PorcDGR), c(Descuento), Extra1, Extra2, Extra3, Resta);
  if (FMarca == TLazCFMarca::cfMarcaEpson2daGen) MostrarEstado(QString());
  return FError;
}

void TLazCFComponente::EnviarItemComprobante(bool NotaCredito, const QString& Codigo, const QString& Descripcion,
                                             Currency Cantidad, Currency Precio, Currency ImpInterno, Currency PorcIVA,
                                             Currency TasaAjuste, Currency PorcDGR, Currency Descuento,
                                             const QString& Extra1, const QString& Extra2, const QString& Extra3,
                                             bool Resta) {
  const QByteArray signo = Resta ? "m" : "M";
  // Where the printer names its programmed rates by position.
  const auto indiceTasa = [&] { return int(FAlicuotas.indexOf(TasaDeLista(PorcIVA))); };

  switch (FMarca) {
    case TLazCFMarca::cfMarcaLPT: {
      if (NotaCredito) break;
      const Currency importe = Precio * Cantidad;
      FTotalNoFiscal += importe.ADouble();
      ImprimirLPT(FormatoPascal(QStringLiteral("Cant:%f Precio:%.4f"), {Cantidad.ADouble(), Precio.ADouble()}));
      ImprimirLPT(FormatoPascal(QStringLiteral("%-18s%7.2f"), {Descripcion, importe.ADouble()}));
      break;
    }

    case TLazCFMarca::cfMarcaEpson: {
      // Letter A prices net of VAT and of the internal tax, which travels apart.
      const QByteArray precio = FLetraComprobante == 'A' ? ImporteD(7, 2, Neto(Precio - ImpInterno, PorcIVA, PorcDGR))
                                                         : ImporteSinSeparadores(7, 2, Precio);
      FCampos.clear();
      FCampos << Texto(Descripcion.left(20)) << ImporteSinSeparadores(5, 3, Cantidad) << precio
              << ImporteSinSeparadores(2, 2, PorcIVA) << signo << QByteArray("1") << QByteArray("00000000")
              << Texto(Extra1) << Texto(Extra2) << Texto(Extra3) << ImporteSinSeparadores(2, 3, TasaAjuste)
              << ImporteSinSeparadores(9, 8, ImpInterno);
      EnviarComando(QByteArray("b"));
      break;
    }

    case TLazCFMarca::cfMarcaEpson2daGen: {
      const bool neto = FLetraComprobante == 'A' || FLetraComprobante == 'B';
      const QByteArray precio = neto ? TextoConPunto("%.0f", Neto(Precio - ImpInterno, PorcIVA, PorcDGR) * 10000)
                                     : QByteArray::number(Precio.Bruto());
      FCampos.clear();
      FCampos << QByteArray("\x00\x10", 2) << QByteArray() << QByteArray() << QByteArray() << QByteArray()
              << Texto(Descripcion) << QByteArray::number(Cantidad.Bruto()) << precio
              << ImporteSinSeparadores(2, 2, PorcIVA) << QByteArray::number(ImpInterno.Bruto()) << QByteArray("00000")
              << QByteArray() << Texto(Codigo) << QByteArray() << QByteArray("00") << QByteArray();
      // The second byte 0x02 travels escaped.
      EnviarComando(NotaCredito ? QByteArray("\x0D\x1B\x02") : QByteArray("\x0B\x1B\x02"));
      break;
    }

    case TLazCFMarca::cfMarcaHasar: {
      const Currency total = Precio.Multiplicar(Cantidad, TRedondeo::MitadLejosDeCero);
      const Currency interno = ImpInterno.Multiplicar(Cantidad, TRedondeo::MitadLejosDeCero);
      // The internal tax as the share K of the line's amount net of VAT that it is.
      QByteArray k = "0.00000000";
      if (!interno.EsCero()) {
        const double neto = Neto(total - interno, PorcIVA, PorcDGR);
        k = TextoConPunto("%.7f", 1 / (1 + neto / interno.ADouble()));
      }
      for (const QString& extra : {Extra1, Extra2}) {
        if (extra.isEmpty()) continue;
        FCampos.clear();
        FCampos << Texto(extra) << QByteArray("0");
        EnviarComando(QByteArray("A"));
      }
      // A line of no quantity has no unit price to derive: it keeps the one it was given.
      const Currency unitario = Cantidad.EsCero() ? Precio : total.Dividir(Cantidad, TRedondeo::MitadLejosDeCero);
      FCampos.clear();
      FCampos << Texto(Descripcion.left(20)) << ConDecimales(Cantidad, 4) << ConDecimales(unitario, 4)
              << ConDecimales(PorcIVA, 2) << signo << k << QByteArray("0") << QByteArray("T");
      EnviarComando(QByteArray("B"));
      break;
    }

    case TLazCFMarca::cfMarcaBematech: {
      const int indice = indiceTasa();
      if (indice < 0) {
        const QString tasa = TasaDeLista(PorcIVA);
        AbortarComprobante();
        throw TErrorFiscal("Alicuota de IVA (" + tasa + ") no programada en impresora fiscal.");
      }
      const bool entera = Cantidad.Bruto() % Currency::kEscala == 0;
      const QString cantidad =
          entera ? EnteroACeros(4, Cantidad.Bruto() / Currency::kEscala) : EnteroACeros(7, Milesimos(Cantidad));
      ComprobarDescuento(Descuento, Precio, Cantidad, Descripcion);
      const QByteArray comando = QByteArray("\x09") + TextoAncho(13, Codigo) + TextoAncho(29, Descripcion.trimmed()) +
                                 EnteroACeros(2, indice).toLatin1() + cantidad.toLatin1() +
                                 EnteroACeros(8, Centesimos(Neto(Precio, PorcIVA, PorcDGR))).toLatin1() +
                                 EnteroACeros(8, Centesimos(Descuento)).toLatin1();
      FCampos.clear();
      EnviarComando(comando);
      break;
    }

    case TLazCFMarca::cfMarcaBixolon: {
      const int indice = indiceTasa();
      // A rate the printer does not have goes out as d-1 in a credit note: the printer decides.
      QByteArray comando = NotaCredito ? "d" + QByteArray::number(indice) : QByteArray(1, CaracterTasaBixolon(indice));
      comando += EnteroACeros(10, Centesimos(Neto(Precio, PorcIVA, PorcDGR))).toLatin1() +
                 EnteroACeros(8, Milesimos(Cantidad)).toLatin1() + '|' + Texto(Codigo) + '|' +
                 TextoAncho(116, Descripcion);
      ComprobarDescuento(Descuento, Precio, Cantidad, Descripcion);
      Pausa();
      FCampos.clear();
      EnviarComando(comando);
      if (!FError && !Descuento.EsCero()) {
        // The printer needs a moment before the discount of the line it just took.
        if (NotaCredito) Esperar(2 * FTiempos.PausaMs);
        else Pausa();
        FCampos.clear();
        EnviarComando("q-" + EnteroACeros(9, Centesimos(Descuento)).toLatin1());
      }
      break;
    }

    case TLazCFMarca::cfMarcaFiscat: {
      const QByteArray signoDescuento = Descuento > Currency(0) ? "3" : Descuento < Currency(0) ? "4" : "0";
      const QByteArray descuento = Descuento.EsCero() ? QByteArray("0.00") : ConDecimales(Descuento.Abs(), 2);
      ComprobarDescuento(Descuento, Precio, Cantidad, Descripcion);
      // An invoice takes four decimals, a credit note two.
      const int decimales = NotaCredito ? 2 : 4;
      const QByteArray patron = "%." + QByteArray::number(decimales) + "f";
      FCampos.clear();
      FCampos << Texto(Descripcion) << TextoConPunto(patron.constData(), Neto(Precio, PorcIVA, PorcDGR))
              << ConDecimales(Cantidad, decimales) << NibblesFiscat(signoDescuento) << descuento
              << NibblesFiscat(CodigoTasaFiscat(PorcIVA));
      EnviarComando(NibblesFiscat("0031"));
      break;
    }

    default: break;
  }
}
