/*
 * Prints the receipt of a cash movement in two forms, an ESC/POS ticket and a TSPL label. Both
 * start from TDatosRecibo, filled from a data set row or from separate arguments; the data set
 * overloads unpack it and call the argument ones. An Armar function builds the commands, then the
 * ESC/POS list goes to EnviarTrabajo while the label is written here to its own job. The two treat
 * an unreadable date differently: the ticket falls back to the present time, the label raises.
 */
#include "printing/urecibos.h"

#include "data/fechahora.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_impresion.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "platform/dataset.h"
#include "platform/excepcion.h"
#include "platform/uimpresoracups.h"
#include "printing/ucomprobantetspl.h"
#include "printing/uescpos.h"
#include "printing/uescposbitmap.h"
#include "printing/utcpprinter.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

namespace {

const QByteArray kPulsoRecibo("\x1b\x70\x00\x19\xfa", 5);  // ESC p 0 25 250
const QString kRegla = QStringLiteral("- - - - - - - - - - - -");

// A data text as it is (no code-page conversion), without control characters.
QByteArray LineaTal(const QString& Texto) {
  QString limpio;
  for (const QChar c : Texto)
    if (c.unicode() >= 0x20 && c.unicode() != 0x7F) limpio += c;
  return limpio.toUtf8() + EscPos::FinLinea;
}

// The text is made with fixed / and : first, and these are swapped for the configured separators
// afterwards.
QString FechaRecibo(const QDateTime& m) {
  QString t = m.toString(QStringLiteral("dd/MM/yy HH:mm:ss"));
  t.replace(QLatin1Char('/'), SeparadorFecha()).replace(QLatin1Char(':'), SeparadorHora());
  return t;
}

// The stored date in local time; null when it does not read.
QDateTime FechaMovimiento(const QString& iso) {
  const TFechaHora f = ISOAFecha(iso);
  return f.EsNula() ? QDateTime() : f.AQDateTime();
}

QString Importe(double v) { return AgregarSimboloMoneda(FormatearImporte(v)); }

}  // namespace

// Takes the current row of M and does not move the cursor, so a caller with several movements has
// to place it before each receipt.
TDatosRecibo DatosReciboDeDataSet(TDataSet& M) {
  TDatosRecibo r;
  r.fMovimiento = M.FieldByName(QStringLiteral("fMovimiento")).AsString();
  r.id = M.FieldByName(QStringLiteral("id")).AsString();
  r.sTipoMovCaja = M.FieldByName(QStringLiteral("sTipoMovCaja")).AsString();
  r.sCondPago = M.FieldByName(QStringLiteral("sCondPago")).AsString();
  r.sObservacion = M.FieldByName(QStringLiteral("sObservacion")).AsString();
  r.rImporte = M.FieldByName(QStringLiteral("rImporte")).AsFloat();
  return r;
}

TListaTrabajo ArmarReciboPorPOS(const TDatosRecibo& R, bool UsarPVCAEA) {
  TListaTrabajo l;
  // Leaves out empty headings and footers, which would otherwise print blank lines.
  const auto lineaSiHay = [&l](const QString& t) {
    if (!t.isEmpty()) l << LineaTal(t);
  };
  // The pulse goes first in the list, so the drawer opens before the text prints.
  if (AbrirCajonDeDinero) l << kPulsoRecibo;
  l << EscPos::Izquierda;
  if (!sLogo.isEmpty()) l << EscPos::Inicializar + TssESCPosPrintBitmap::New()->Base64PngToEscPos(sLogo);
  l << EscPos::Negrita << EscPos::Centro << LineaTal(kRegla) << LineaTal(QStringLiteral(" ")) << EscPos::Doble
    << LineaTal(QStringLiteral("RECIBO"));
  lineaSiHay(sEncabezado1);
  lineaSiHay(sEncabezado2);
  lineaSiHay(Encabezado1);
  lineaSiHay(Encabezado2);
  l << EscPos::Normal << LineaTal(QStringLiteral(" ")) << LineaTal(kRegla) << EscPos::Izquierda;
  // The number is padded to four digits but not cut: 7 prints as 0007 and 12345 stays whole.
  const int pv = UsarPVCAEA ? idPVCAEA : idPV;
  l << LineaTal(QStringLiteral("PUNTO DE VENTA: ") + QString::number(pv).rightJustified(4, QLatin1Char('0')));
  QDateTime fecha = FechaMovimiento(R.fMovimiento);
  if (!fecha.isValid()) fecha = Ahora();
  l << LineaTal(QStringLiteral("FECHA: ") + FechaRecibo(fecha)) << LineaTal(QStringLiteral("ID: ") + R.id)
    << LineaTal(QStringLiteral(" ")) << EscPos::Centro << LineaTal(kRegla) << LineaTal(QStringLiteral(" "))
    << EscPos::Izquierda << LineaTal(QStringLiteral("Recibo por ") + R.sTipoMovCaja) << LineaTal(R.sObservacion)
    << LineaTal(QStringLiteral("Medio de Pago: ") + R.sCondPago) << EscPos::Centro << LineaTal(kRegla)
    << LineaTal(QStringLiteral(" ")) << EscPos::Izquierda << EscPos::Doble
    << LineaTal(QStringLiteral("TOTAL: ") + Importe(R.rImporte)) << EscPos::Normal;
  for (int i = 0; i < 4; ++i) l << LineaTal(QStringLiteral(" "));
  l << EscPos::Centro << LineaTal(QStringLiteral("Impreso: ") + FechaRecibo(Ahora())) << EscPos::Izquierda;
  if (ImprimirPieConLetraGrande) l << EscPos::Doble;
  lineaSiHay(sPie);
  lineaSiHay(sPie2);
  lineaSiHay(sPie3);
  lineaSiHay(Pie);
  // Undoes the double size so that it does not carry past the foot.
  if (ImprimirPieConLetraGrande) l << EscPos::Normal;
  l << EscPos::Corte;
  return l;
}

QList<QByteArray> ArmarReciboPorTSPL(const TDatosRecibo& R) {
  const QDateTime fecha = FechaMovimiento(R.fMovimiento);
  if (!fecha.isValid())
    throw Excepcion(QStringLiteral("\"%1\" no es una fecha válida").arg(R.fMovimiento));
  QList<QByteArray> c;
  // Each drawing command carries its own vertical position, from 5 to 380, so an added text needs
  // a free one. PRINT has to stay last, as it prints what the earlier commands drew.
  c << QByteArray("REVERSE 0,5,600,25\r\n") << TextoTSPL(40, Encabezado1) << TextoTSPL(80, Encabezado2)
    << QByteArray("BAR 0,100,600,5\r\n")
    << TextoTSPL(120, QStringLiteral("RECIBO - PUNTO DE VENTA ") + QString::number(idPV).rightJustified(4, QLatin1Char('0')))
    << TextoTSPL(160, QStringLiteral("FECHA:   ") + FechaRecibo(fecha)) << TextoTSPL(200, QStringLiteral("ID: ") + R.id)
    << TextoTSPL(240, QStringLiteral("Recibo por ") + R.sTipoMovCaja)
    << TextoTSPL(280, QStringLiteral("Medio de Pago: ") + R.sCondPago) << TextoTSPL(300, R.sObservacion)
    << TextoTSPL(340, QStringLiteral("TOTAL:     ") + Importe(R.rImporte))
    << TextoTSPL(380, QStringLiteral("Impreso: ") + FechaRecibo(Ahora())) << QByteArray("PRINT 1,1\r\n");
  return c;
}

void ImprimirReciboPorPOS(const QString& fMovimiento, const QString& id, const QString& sTipoMovCaja,
                          const QString& sObservacion, const QString& sCondPago, double rImporte,
                          const QString& Impresora, bool UsarPVCAEA) {
  if (Impresora.isEmpty()) return;
  // The values are matched by position and five of them are QString, so swapping two would still
  // compile and only show on paper; here sObservacion comes before sCondPago.
  const TDatosRecibo r{fMovimiento, id, sTipoMovCaja, sObservacion, sCondPago, rImporte};
  (void)EnviarTrabajo(ArmarReciboPorPOS(r, UsarPVCAEA), Impresora, QStringLiteral("Recibo"),
                      QStringLiteral("Mostrova - Recibo"), true);
}

void ImprimirReciboPorPOS(TDataSet& M, const QString& Impresora, bool UsarPVCAEA) {
  const TDatosRecibo r = DatosReciboDeDataSet(M);
  ImprimirReciboPorPOS(r.fMovimiento, r.id, r.sTipoMovCaja, r.sObservacion, r.sCondPago, r.rImporte, Impresora,
                       UsarPVCAEA);
}

void ImprimirReciboPorTSPL(const QString& fMovimiento, const QString& id, const QString& sTipoMovCaja,
                           const QString& sObservacion, const QString& sCondPago, double rImporte,
                           const QString& Impresora) {
  // A printer that is not installed ends the call without an error, so the caller is not told that
  // no label came out.
  if (Impresora.isEmpty() || !ExisteImpresora(Impresora)) return;
  const TDatosRecibo r{fMovimiento, id, sTipoMovCaja, sObservacion, sCondPago, rImporte};
  TTrabajoImpresora trabajo;
  trabajo.Abrir(Impresora, QStringLiteral("Mostrova - Recibo"), kFormatoCrudo);
  // The whole list is built before the first write because the size line, which goes first,
  // depends on the number of commands.
  QList<QByteArray> comandos;
  try {
    comandos = ArmarReciboPorTSPL(r);
  } catch (...) {
    // The job was opened already: it is closed with nothing written, and the error goes on.
    trabajo.Cerrar();
    throw;
  }
  // With 13 commands, for example, 23 is passed.
  trabajo.Escribir(LineaTamanoTSPL(int(comandos.size()) + 10));
  for (const QByteArray& c : comandos) {
    // Commands are written one at a time with a pause after each, so a longer list holds the
    // caller up for longer.
    trabajo.Escribir(c);
    Pausar(100);
  }
  ProcesarMensajes();
  trabajo.Cerrar();
}

void ImprimirReciboPorTSPL(TDataSet& M, const QString& Impresora) {
  const TDatosRecibo r = DatosReciboDeDataSet(M);
  ImprimirReciboPorTSPL(r.fMovimiento, r.id, r.sTipoMovCaja, r.sObservacion, r.sCondPago, r.rImporte, Impresora);
}
