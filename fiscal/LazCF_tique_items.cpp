// The lines, text lines and payments of a fiscal ticket.
#include "fiscal/LazCF.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "fiscal/uprecios.h"
#include "printing/uformatopascal.h"

#include <QCoreApplication>
#include <QThread>

#include <cmath>

namespace {

using M = TLazCFMarca;

// The status text of a ticket line, the same for both kinds of line.
void MostrarEstadoItem(TLazCFComponente& Driver) {
  // The status goes up before the line data is checked, so a return for bad data has to take it
  // down again; DatosDeLineaValidos does that for both kinds of line.
  switch (Driver.Marca()) {
    case M::cfMarcaEpson:
    case M::cfMarcaEpson2daGen:
    case M::cfMarcaHasar:
    case M::cfMarcaBematech: Driver.MostrarEstado(QStringLiteral("Imprimiendo item fiscal...")); break;
    default: Driver.MostrarEstado(QStringLiteral("Imprimiendo item..."));
  }
}

// Without an application object the answer is false, so the caller falls back to the log instead
// of trying to open a window.
bool EnHiloPrincipal() {
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

// Four decimals, with halves taken away from zero by std::round: 0.16030534 becomes 0.1603.
double Redondear4(double X) { return std::round(X * 10000.0) / 10000.0; }

// A quotient of the line values that has no meaning (a line of amount 0) counts as 0, so that
// no "nan" ever reaches a printer field.
double Finito(double X) { return std::isfinite(X) ? X : 0.0; }

// The plain printers' pattern lines, with the program's decimal separator.
QString Formato(const char* Patron, const QVariantList& Valores) {
  return FormatoPascal(QString::fromLatin1(Patron), Valores);
}

// A second-generation Epson field travels with every 0x02 and 0x03 escaped.
QByteArray Escapado2G(const QByteArray& Campo) {
  // Works on bytes, so it has to run after the conversion to ANSI: the bytes 41 02 42 come out as
  // 41 1B 02 42, and a field without those two bytes comes out unchanged.
  QByteArray r;
  r.reserve(Campo.size());
  for (const char c : Campo) {
    if (c == '\x02' || c == '\x03') r.append('\x1B');
    r.append(c);
  }
  return r;
}

// The line values every brand's fields are made of. IITotal is the internal tax of the whole
// line, H the part subject to VAT, N that part without VAT; K is the internal-tax coefficient.
struct TValoresLinea {
  double Importe = 0;
  double IITotal = 0;
  double H = 0;
  double N = 0;
  double K = 0;
};

// Both kinds of line pass through here before the brand is looked at, so a brand that needs only H
// and N still has K worked out. Importe and IITotal are for the whole line, never per unit; mixing
// the two would distort each share taken from them.
TValoresLinea ValoresLinea(double Importe, double IITotal, double PorcIVA, double PorcDGR) {
  TValoresLinea v;
  v.Importe = Importe;
  v.IITotal = IITotal;
  v.H = Importe - IITotal;
  // PorcIVA is a percentage, not a fraction: with 21 the divisor is 1.21, so an H of 121 leaves an
  // N of 100.
  v.N = v.H / (1 + PorcIVA / 100);
  const double b = PrecioSinImpuestos(v.H, PorcIVA, PorcDGR);
  // A b of 0 makes l infinite or nan without stopping the program, and K then ends as 0, either by
  // the division or by Finito. An internal tax of 10 on a b of 100 gives l = 0.1 and K =
  // 0.9090909; with no internal tax on a nonzero b, K is 1.
  const double l = IITotal / b;
  v.K = Finito(1 / (1 + l));
  return v;
}

// Epson's internal-tax field: the VAT share of the line amount in eight digits, without the
// leading zero; eight zeros without an internal tax.
QByteArray CampoEEpson(const TValoresLinea& v, bool HayImpuestoInterno) {
  if (!HayImpuestoInterno) return QByteArray("00000000");
  // For a line of 131 with internal tax 10 and VAT 21, H is 121 and N is 100, so the share is 21 /
  // 131 = 0.1603. Printed as "0.16030000" it loses its point, and mid(1, 8) drops the leading zero
  // to leave "16030000". The share has to stay below 1, because the digit before the point is
  // thrown away.
  QByteArray t = QByteArray::number(Redondear4(Finito((v.H - v.N) / v.Importe)), 'f', 8);
  t.replace(',', QByteArray()).replace('.', QByteArray());
  return t.mid(1, 8);
}

// Hasar's internal-tax field.
QByteArray CampoKHasar(const TValoresLinea& v, bool HayImpuestoInterno) {
  // K is close to 1 when the internal tax is small, but a line with none sends the fixed zero text
  // and not K, so the flag has to be decided by the caller rather than read back from K.
  return HayImpuestoInterno ? TextoConPunto("%10.7f", v.K) : QByteArray("0.00000000");
}

// A VAT rate as the Bematech rate list names it ("21.00", "05.00"), whatever the locale.
QString TasaBematech(Currency PorcIVA) {
  // Bruto() counts ten-thousandths, so dividing by 100 leaves hundredths: 10.5 is 105000, then
  // 1050, then "10.50". The sign is split off first because both the quotient and the remainder of
  // a negative number would carry it into the padded digits.
  const qint64 centesimos = PorcIVA.Redondear(2).Bruto() / 100;
  const qint64 absoluto = centesimos < 0 ? -centesimos : centesimos;
  return QStringLiteral("%1%2.%3")
      .arg(centesimos < 0 ? QStringLiteral("-") : QString())
      .arg(absoluto / 100, 2, 10, QLatin1Char('0'))
      .arg(absoluto % 100, 2, 10, QLatin1Char('0'));
}

// The sign of a line travels as this letter in the Epson and Hasar fields; the amounts beside it
// stay positive, since the quantity and price have been checked to be above 0.
QByteArray Marcador(bool Resta) { return Resta ? QByteArray("m") : QByteArray("M"); }

}  // namespace

// Returns false for a quantity or price of 0 or less, after telling the user or the log. FError is
// set as well, so the callers can return true, their value for failure, and agree with the field.
bool TLazCFComponente::DatosDeLineaValidos(Currency Cantidad, Currency Precio) {
  if (Cantidad > Currency(0) && Precio > Currency(0)) return true;
  const QString texto = QStringLiteral("Error en datos. Verifique cantidad y precio.");
  // The driver runs on the print thread too, where no window may be shown.
  if (EnHiloPrincipal()) {
    MensajeModal(QString(), texto, TTipoMensaje::Error, TJuegoBotones::Ok);
  } else {
    Loguear(texto);
    EscribirLog(texto);
  }
  FError = true;
  // The callers return at once on false and never reach their own clearing of the status.
  MostrarEstado(QString());
  return false;
}

// Sends the two lines of an item to a serial printer. The results of the writes are dropped, so a
// failed write does not show in FError, and the pause is taken even when there is no port.
void TLazCFComponente::EscribirLineasSerie(const QString& Linea1, const QString& Linea2) {
  const QByteArray fin = FMarca == M::cfMarcaCOMPOS ? QByteArray("\n") : QByteArray("\r\n");
  if (FComPort) {
    (void)FComPort->Escribir(Utf8AAnsi(Linea1) + fin);
    (void)FComPort->Escribir(Utf8AAnsi(Linea2) + fin);
  }
  Pausa();
}

// Builds the whole Bematech item command as one byte string of fixed-width parts, which is why the
// callers send it with FCampos empty. Registrar only switches the debug log lines on; the command
// and the failure path are the same either way.
QByteArray TLazCFComponente::ComandoItemBematech(const QString& Codigo, const QString& Descripcion, Currency Cantidad,
                                                 Currency Precio, Currency PorcIVA, Currency PorcDGR, bool Registrar) {
  const QString s = TasaBematech(PorcIVA);
  // The match is on the exact text, so the rate has to be written as TasaBematech writes it. The
  // position found here, counted from 0, is what the command carries in place of the rate.
  const int i = int(FAlicuotas.indexOf(s));
  if (Registrar) {
    Loguear("DEBUG: TF_Item Bematech - Buscando IVA " + s + " en alícuotas");
    Loguear("DEBUG: Alícuotas disponibles: " + FAlicuotas.join(QLatin1Char(',')));
  }
  if (i < 0) {
    if (Registrar) Loguear(QStringLiteral("DEBUG: ERROR - IVA no encontrado en la lista de alícuotas"));
    // A line the printer cannot tax would leave a ticket it can never total: it is cancelled.
    AbortarComprobante();
    MostrarEstado(QString());
    // The throw leaves the caller's branch before EnviarComando, so no item command goes out for
    // this line. The document is cancelled before that, while the port and the driver state are
    // still in the hands of this call.
    throw TErrorFiscal("Alicuota de IVA (" + s + ") no programada en impresora fiscal.");
  }
  if (Registrar) Loguear("DEBUG: IVA encontrado en índice: " + QString::number(i));
  const qint64 bruto = Cantidad.Bruto();
  // The length of the field tells the two forms apart: a whole quantity takes four digits and a
  // fractional one seven, in thousandths. So 2 goes as "0002" and 1.5 as "0001500".
  const QString q = bruto % Currency::kEscala == 0 ? EnteroACeros(4, bruto / Currency::kEscala)
                                                   : EnteroACeros(7, std::llround(Cantidad.ADouble() * 1000));
  const double neto = PrecioSinImpuestos(Precio.ADouble(), PorcIVA.ADouble(), PorcDGR.ADouble());
  // The price goes without taxes and in cents, rounded to the nearest: a net price of 100.00
  // becomes "00010000".
  const QString p = EnteroACeros(8, std::llround(neto * 100));
  return QByteArray("\x09") + TextoAncho(13, Codigo) + TextoAncho(29, Descripcion) + EnteroACeros(2, i).toLatin1() +
         q.toLatin1() + p.toLatin1() + "00000000";
}

// Prints one line whose amount is worked out here from quantity and price, then returns FError, so
// true means failure. Each brand has its own branch, which either fills FCampos and sends a
// command or writes plain text lines.
bool TLazCFComponente::TF_Item(const QString& Descripcion, bool Resta, Currency Cantidad, Currency Precio,
                               Currency ImpInterno, Currency NoUsado, Currency PorcIVA, Currency PorcDGR) {
  // Held for the whole line, because FCampos, FError and FTotalNoFiscal are shared by the methods
  // of the driver and a second thread must not refill the fields between filling and sending.
  std::lock_guard<std::recursive_mutex> g(FLock);
  (void)NoUsado;
  MostrarEstadoItem(*this);
  if (!DatosDeLineaValidos(Cantidad, Precio)) return true;

  ConCursorOcupado([&] {
    const Currency importe = Cantidad * Precio;
    const Currency iiTotal = Cantidad * ImpInterno;
    const bool hayInterno = !iiTotal.EsCero();
    const TValoresLinea v = ValoresLinea(importe.ADouble(), iiTotal.ADouble(), PorcIVA.ADouble(), PorcDGR.ADouble());
    const QByteArray descripcion = Utf8AAnsi(Descripcion);

    switch (FMarca) {
      case M::cfMarcaLPT:
        // The plain printers keep no fiscal total, so the ticket's sum is carried here; Tic_Pago
        // subtracts it from the payment to print the change.
        FTotalNoFiscal += importe.ADouble();
        ImprimirLPT(Formato("Cant:%f Precio:%.4f", {Cantidad.ADouble(), Precio.ADouble()}));
        ImprimirLPT(Formato("%-18s%7.2f", {Descripcion, importe.ADouble()}));
        break;
      case M::cfMarcaEpson:
        FCampos.clear();
        // The description is cut to 20 characters before the conversion, and the unit price is
        // taken back from the rounded line amount. Dividing by the quantity cannot meet a 0, since
        // DatosDeLineaValidos has refused it.
        FCampos << Utf8AAnsi(Descripcion.left(20)) << ImporteSinSeparadores(5, 3, Cantidad)
                << ImporteSinSeparadores(7, 2, importe / Cantidad) << ImporteSinSeparadores(2, 2, PorcIVA)
                << Marcador(Resta) << QByteArray("1") << CampoEEpson(v, hayInterno) << QByteArray("00000000");
        EnviarComando(QByteArray("B"));
        break;
      case M::cfMarcaHasar:
        FCampos.clear();
        FCampos << Utf8AAnsi(Descripcion.left(20)) << TextoConPunto("%14.10f", Cantidad.ADouble())
                << TextoConPunto("%9.2f", Redondear4(importe.ADouble() / Cantidad.ADouble()))
                << TextoConPunto("%5.2f", PorcIVA.ADouble()) << Marcador(Resta) << CampoKHasar(v, hayInterno)
                << QByteArray("0") << QByteArray("T");
        EnviarComando(QByteArray("B"));
        break;
      case M::cfMarcaEpson2daGen:
        FCampos.clear();
        // The length is given because the first byte is a zero, which would otherwise end the
        // string and leave the field empty. Bruto() sends four decimals without a point: a
        // quantity of 1.5 goes as "15000".
        FCampos << QByteArray("\x00\x10", 2) << QByteArray() << QByteArray() << QByteArray() << QByteArray()
                << Escapado2G(descripcion) << QByteArray::number(Cantidad.Bruto()) << QByteArray::number(Precio.Bruto())
                << ImporteSinSeparadores(2, 2, PorcIVA) << QByteArray::number(iiTotal.Bruto()) << QByteArray("00000")
                << QByteArray() << QByteArray() << QByteArray("1") << QByteArray("01") << QByteArray();
        // The 0x1B is the same escape Escapado2G puts in front of a 0x02 in the fields.
        EnviarComando(QByteArray("\x0A\x1B\x02", 3));
        break;
      case M::cfMarcaBematech: {
        // Built before the fields are touched, since an unknown rate throws here and must not lead
        // to a send. This method receives no article code, so a fixed one goes in its place.
        const QByteArray comando =
            ComandoItemBematech(QStringLiteral("01"), Descripcion, Cantidad, Precio, PorcIVA, PorcDGR, true);
        FCampos.clear();
        EnviarComando(comando);
        break;
      }
      case M::cfMarcaFiscat: {
        const Currency iva = PorcIVA;
        // Exact comparison: 10 gives "2", 15 gives "3" and 0 gives "4". Any other rate, 21 or 10.5
        // alike, falls to "1".
        const QByteArray codigo = iva == Currency(10)   ? QByteArray("2")
                                  : iva == Currency(15) ? QByteArray("3")
                                  : iva.EsCero()        ? QByteArray("4")
                                                        : QByteArray("1");
        FCampos.clear();
        FCampos << descripcion
                << TextoConPunto("%10.2f", PrecioSinImpuestos(Precio.ADouble(), PorcIVA.ADouble(), PorcDGR.ADouble()))
                << TextoConPunto("%10.2f", Cantidad.ADouble()) << QByteArray("0") << QByteArray() << codigo;
        EnviarComando(NibblesFiscat("0031"));
        break;
      }
      case M::cfMarcaCOM:
      case M::cfMarcaCOMZPL:
      case M::cfMarcaCOMPOS: {
        FTotalNoFiscal += Cantidad.ADouble() * Precio.ADouble();
        const bool com = FMarca == M::cfMarcaCOM;
        EscribirLineasSerie(
            Formato(com ? "Cant:%f    Precio:%.2f" : "Cant:%f    Precio:%.4f", {Cantidad.ADouble(), Precio.ADouble()}),
            Formato(com ? "%-26s%4.2f" : "%-33s%7.2f", {Descripcion, importe.ADouble()}));
        break;
      }
      default: break;  // Bixolon, Otros, Ninguna and Lx
    }
    // For the brands whose command is answered, FError is left as the exchange set it. The others
    // have no answer to wait for, so they end as success, which also wipes a failure left by an
    // earlier call.
    switch (FMarca) {
      case M::cfMarcaEpson:
      case M::cfMarcaHasar:
      case M::cfMarcaEpson2daGen:
      case M::cfMarcaBematech:
      case M::cfMarcaFiscat: break;  // the printer's answer decides
      default: FError = false;
    }
  });
  MostrarEstado(QString());
  return FError;
}

// Prints one line at the amount the caller gives in ImporteLinea, instead of multiplying it out as
// TF_Item does. Ley2074, when not zero, marks a fuel line and adds text lines on the brands that
// ask for them.
bool TLazCFComponente::Tic_Item(const QString& Codigo, const QString& Descripcion, Currency Cantidad, Currency Precio,
                                Currency ImpInterno, Currency NoUsado, Currency Ley2074, Currency PorcIVA,
                                Currency PorcDGR, Currency ImporteLinea, bool Resta) {
  // The mutex has to be recursive: the text lines below go through Tic_Texto, which takes it again
  // on the same thread.
  std::lock_guard<std::recursive_mutex> g(FLock);
  (void)NoUsado;
  // Exactly 20 characters: longer text is cut and shorter text is filled with blanks, so the plain
  // printers' columns line up.
  const QString descripcion = Descripcion.left(20).leftJustified(20, QLatin1Char(' '));
  MostrarEstadoItem(*this);
  if (!DatosDeLineaValidos(Cantidad, Precio)) return true;

  ConCursorOcupado([&] {
    const double importe = ImporteLinea.ADouble();
    const double iiTotal = Cantidad.ADouble() * ImpInterno.ADouble();
    const bool hayInterno = !ImpInterno.EsCero();
    const TValoresLinea v = ValoresLinea(importe, iiTotal, PorcIVA.ADouble(), PorcDGR.ADouble());
    const QByteArray bytesDescripcion = Utf8AAnsi(descripcion);
    // The fuel lines name the real unit price and litres, and both taxes of the line.
    const auto lineasCombustible = [&] {
      Tic_Texto(QStringLiteral("PPU:") + QString::fromLatin1(TextoConPunto("%9.4f", Precio.ADouble())) +
                QStringLiteral(" Lts:") + QString::fromLatin1(TextoConPunto("%9.2f", Cantidad.ADouble())));
      Tic_Texto(QStringLiteral("II:") + QString::fromLatin1(TextoConPunto("%9.4f", ImpInterno.ADouble())) +
                QStringLiteral(" Ley2074:") + QString::fromLatin1(TextoConPunto("%9.4f", Ley2074.ADouble())));
    };

    switch (FMarca) {
      case M::cfMarcaLPT:
        FTotalNoFiscal += Cantidad.ADouble() * Precio.ADouble();
        ImprimirLPT(Formato("Cant:%f    Precio:%.2f", {Cantidad.ADouble(), Precio.ADouble()}));
        ImprimirLPT(Formato("%-20s%4.2f", {descripcion, importe}));
        break;
      case M::cfMarcaEpson:
        // Text lines go before the item's fields are filled, because Tic_Texto clears FCampos and
        // puts its own text there.
        if (!Ley2074.EsCero()) lineasCombustible();
        FCampos.clear();
        FCampos << bytesDescripcion << ImporteSinSeparadores(5, 3, Cantidad) << ImporteSinSeparadores(7, 2, Precio)
                << ImporteSinSeparadores(2, 2, PorcIVA) << Marcador(Resta) << QByteArray("1")
                << CampoEEpson(v, hayInterno) << QByteArray("00000000");
        EnviarComando(QByteArray("B"));
        break;
      case M::cfMarcaHasar:
        // Hasar sells the line as one unit at the caller's amount; the real unit price and quantity
        // go on the text lines above it.
        if (!Ley2074.EsCero()) {
          lineasCombustible();
        } else if (hayInterno) {
          Tic_Texto(QStringLiteral("PPU:") + QString::fromLatin1(TextoConPunto("%9.4f", Precio.ADouble())) +
                    QStringLiteral(" Cant:") + QString::fromLatin1(TextoConPunto("%9.2f", Cantidad.ADouble())));
          Tic_Texto(QStringLiteral("Impuestos: ") + Formato("%9.4f", {ImpInterno.ADouble()}));
        } else {
          Tic_Texto(QStringLiteral("Prec. Unit:") + Formato("%9.4f", {Precio.ADouble()}));
          Tic_Texto(QStringLiteral("Cantidad:  ") + Formato("%9.2f", {Cantidad.ADouble()}));
        }
        FCampos.clear();
        // With the quantity fixed at 1.0, a line of 3 at 50.00 with an amount of 150.00 goes as
        // 1.0 and 150.00, and no rounding of a unit price can move the total away from the
        // caller's amount.
        FCampos << bytesDescripcion << QByteArray("1.0") << TextoConPunto("%9.2f", importe)
                << TextoConPunto("%5.2f", PorcIVA.ADouble()) << Marcador(Resta) << CampoKHasar(v, hayInterno)
                << QByteArray("0") << QByteArray("T");
        EnviarComando(QByteArray("B"));
        break;
      case M::cfMarcaEpson2daGen:
        if (!Ley2074.EsCero()) lineasCombustible();
        FCampos.clear();
        FCampos << QByteArray("\x00\x10", 2) << QByteArray() << QByteArray() << QByteArray() << QByteArray()
                << Escapado2G(bytesDescripcion) << ImporteSinSeparadores(5, 4, Cantidad)
                << ImporteSinSeparadores(7, 4, Precio) << ImporteSinSeparadores(2, 2, PorcIVA)
                << ImporteSinSeparadores(4, 4, ImpInterno) << QByteArray("00000") << QByteArray()
                << Escapado2G(Utf8AAnsi(Codigo)) << Escapado2G(Utf8AAnsi(Codigo)) << QByteArray("01") << QByteArray();
        EnviarComando(QByteArray("\x0A\x1B\x02", 3));
        break;
      case M::cfMarcaBematech: {
        // The blanks added above are trimmed because the command pads the description to its own
        // width of 29.
        const QByteArray comando =
            ComandoItemBematech(Codigo, descripcion.trimmed(), Cantidad, Precio, PorcIVA, PorcDGR, false);
        FCampos.clear();
        EnviarComando(comando);
        break;
      }
      case M::cfMarcaCOM:
      case M::cfMarcaCOMZPL:
      case M::cfMarcaCOMPOS: {
        FTotalNoFiscal += Cantidad.ADouble() * Precio.ADouble();
        const bool com = FMarca == M::cfMarcaCOM;
        EscribirLineasSerie(
            Formato(com ? "Cant:%f    Precio:%.2f" : "Cant:%f    Precio:%.4f", {Cantidad.ADouble(), Precio.ADouble()}),
            Formato(com ? "%-26s%4.2f" : "%-33s%7.2f", {descripcion, importe}));
        break;
      }
      default: break;  // Fiscat, Bixolon, Otros, Ninguna and Lx
    }
    // Fiscat is not in this list, unlike in TF_Item: the switch above sends it no command, so
    // there is no answer to keep.
    switch (FMarca) {
      case M::cfMarcaEpson:
      case M::cfMarcaHasar:
      case M::cfMarcaEpson2daGen:
      case M::cfMarcaBematech: break;  // the printer's answer decides
      default: FError = false;
    }
  });
  MostrarEstado(QString());
  return FError;
}

// Sends one free text line, on its own or from inside Tic_Item. It replaces the contents of
// FCampos and blanks the status at the end, so a caller that has prepared either must do so after
// this call.
bool TLazCFComponente::Tic_Texto(const QString& Texto) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  MostrarEstado(QStringLiteral("Imprimiendo texto..."));
  ConCursorOcupado([&] {
    switch (FMarca) {
      case M::cfMarcaLPT: ImprimirLPT(Texto); break;
      case M::cfMarcaEpson:
        FCampos.clear();
        FCampos << Utf8AAnsi(Texto);
        EnviarComando(QByteArray("A"));
        break;
      case M::cfMarcaHasar:
        FCampos.clear();
        FCampos << Utf8AAnsi(Texto) << QByteArray("0");
        EnviarComando(QByteArray("A"));
        break;
      case M::cfMarcaCOM:
      case M::cfMarcaCOMZPL:
        // These printers take the line feed first, then the return.
        if (FComPort) (void)FComPort->Escribir(Utf8AAnsi(Texto) + "\n\r");
        Pausa();
        break;
      case M::cfMarcaCOMPOS:
        if (FComPort) (void)FComPort->Escribir(Utf8AAnsi(Texto) + "\n");
        Pausa();
        break;
      default: break;
    }
  });
  MostrarEstado(QString());
  return FError;
}

// Registers a payment and returns FError, true on failure. Cancela chooses the letter "C" or "T",
// which only the Epson and Hasar commands carry.
bool TLazCFComponente::Tic_Pago(const QString& Descripcion, bool Cancela, double Monto) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  switch (FMarca) {
    case M::cfMarcaEpson:
    case M::cfMarcaEpson2daGen:
    case M::cfMarcaHasar:
    case M::cfMarcaBematech: MostrarEstado(QStringLiteral("Computando pago...")); break;
    default: MostrarEstado(QStringLiteral("Imprimiendo pago..."));
  }
  ConCursorOcupado([&] {
    // A payment reports through Error, never by raising: a port that does not open is the
    // refusal the ticket routine reports.
    if ((FMarca == M::cfMarcaEpson || FMarca == M::cfMarcaHasar || FMarca == M::cfMarcaEpson2daGen) && FComPort &&
        !AbrirPuertoSinExcepcion())
      return;
    // Reached only with the port open or not needed. The return above leaves just the lambda, so
    // the status is still cleared and FError is still returned.
    const QByteArray descripcion = Utf8AAnsi(Descripcion);
    const QByteArray cancela = Cancela ? QByteArray("C") : QByteArray("T");
    switch (FMarca) {
      case M::cfMarcaEpson:
        FCampos.clear();
        FCampos << descripcion << ImporteSinSeparadores(7, 2, Currency::DesdeDouble(Monto)) << cancela;
        EnviarComando(QByteArray("D"));
        break;
      case M::cfMarcaEpson2daGen:
        FCampos.clear();
        FCampos << QByteArray("\x00\x00", 2) << Escapado2G(descripcion) << QByteArray() << QByteArray() << QByteArray()
                << QByteArray() << QByteArray("08") << ImporteSinSeparadores(7, 2, Currency::DesdeDouble(Monto));
        EnviarComando(QByteArray("\x0A\x05", 2));
        break;
      case M::cfMarcaHasar:
        FCampos.clear();
        FCampos << Utf8AAnsi(Descripcion.left(30)) << TextoConPunto("%12.2f", Monto) << cancela << QByteArray("0");
        EnviarComando(QByteArray("D"));
        break;
      case M::cfMarcaBematech:
        FCampos.clear();
        EnviarComando(QByteArray("H") + Formato("%-2s", {QStringLiteral("01")}).toLatin1() +
                      FormatoPascal(QStringLiteral("00000000000000"), {Monto * 100}).toLatin1() +
                      TextoAncho(80, Descripcion));
        break;
      case M::cfMarcaFiscat: {
        // The medium's name is compared exactly: any other spelling pays as cash.
        const QByteArray codigo = Descripcion == QLatin1String("TRANSFERENCIA") ? QByteArray("5")
                                  : Descripcion == QLatin1String("CHEQUE")      ? QByteArray("4")
                                  : Descripcion == QLatin1String("TARJETA")     ? QByteArray("2")
                                                                                : QByteArray("1");
        FCampos.clear();
        FCampos << codigo << TextoConPunto("%10.2f", Monto);
        EnviarComando(NibblesFiscat("0035"));
        break;
      }
      case M::cfMarcaLPT:
        ImprimirLPT(QString(31, QLatin1Char('-')));
        ImprimirLPT(Formato("%-20s%7.2f", {Descripcion, Monto}));
        // A payment of 1000 on a ticket of 850 prints 150.00; a payment below the ticket's total
        // prints a negative figure.
        ImprimirLPT(Formato("%-20s%7.2f", {QStringLiteral("SU VUELTO"), Monto - FTotalNoFiscal}));
        Pausa();
        break;
      case M::cfMarcaCOM:
      case M::cfMarcaCOMZPL:
      case M::cfMarcaCOMPOS: {
        // The change compares this payment with the whole ticket, whatever was paid before.
        const bool com = FMarca == M::cfMarcaCOM;
        const QByteArray fin = FMarca == M::cfMarcaCOMPOS ? QByteArray("\n") : QByteArray("\r\n");
        const char* patron = com ? "%-20s%7.2f" : "%-30s%10.2f";
        if (FComPort) {
          (void)FComPort->Escribir(QByteArray(com ? 31 : 40, '-') + fin);
          (void)FComPort->Escribir(Utf8AAnsi(Formato(patron, {Descripcion, Monto})) + fin);
          (void)FComPort->Escribir(Utf8AAnsi(Formato(patron, {QStringLiteral("SU VUELTO"), Monto - FTotalNoFiscal})) +
                                   fin);
        }
        Pausa();
        break;
      }
      default: break;  // Ninguna, Otros, Bixolon and Lx
    }
  });
  MostrarEstado(QString());
  return FError;
}
