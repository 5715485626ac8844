/*
 * Turns a sale into a list of TSPL commands and sends it as one raw job to an installed printer.
 * The list is built completely before the job opens, because the label height in the SIZE line
 * depends on the number of commands. A running y coordinate places the texts below the heading,
 * and company data, VAT condition and payment bonuses are read from global values. Building walks
 * the sale lines from the first and leaves that dataset at its end. The sending routine and the
 * text command also serve the test label of the coupons code.
 */
#include "printing/ucomprobantetspl.h"

#include "checkout/ubonificacionesmediopago.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_impresion.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "data/importes.h"
#include "data/reloj.h"
#include "platform/dataset.h"
#include "platform/uimpresoracups.h"
#include "printing/udocumentos_comun.h"
#include "printing/uformatopascal.h"
#include "printing/uimpresion.h"
#include "printing/utextotspl.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

QByteArray TextoTSPL(int Y, const QString& Contenido) {
  // Every text starts 20 dots from the left in font "2", unrotated and at single scale, so only y
  // and the content vary.
  return QByteArray("TEXT 20,") + QByteArray::number(Y) + ",\"2\",0,1,1,\"" + TextoSeguroTSPL(Contenido).toUtf8() + "\"\r\n";
}

QByteArray LineaTamanoTSPL(int CantidadLineas) {
  // The count is of commands, not of printed rows: BAR, REVERSE and CLS add their 3 mm too. Forty
  // commands give a height of 120 mm.
  return QByteArray("SIZE 80 mm,") + QByteArray::number(3 * CantidadLineas) + " mm\r\n";
}

// A.Renglones must be a valid dataset, as it is used without a null test. The letter decides
// whether discounts and promotions show net or with taxes, and the company's VAT condition decides
// whether the rate is shown.
QList<QByteArray> ArmarComprobanteTSPL(const TArgumentosComprobanteTSPL& A) {
  const QString letra = LetraComprobante(A.TipoComprobante);
  const bool aoM = letra == QStringLiteral("A") || letra == QStringLiteral("M");
  const bool conIVA = sCondicionIVA == QStringLiteral("Responsable Inscripto") || sCondicionIVA == QStringLiteral("Juridico");
  QList<QByteArray> c;
  // Adds the line end, which TextoTSPL already includes; texts therefore go straight into the
  // list.
  const auto cmd = [&](const QByteArray& s) { c << s + "\r\n"; };
  cmd("CLS");
  cmd("GAP 0,0");
  c << TextoTSPL(10, QStringLiteral("          NO VALIDO COMO FACTURA "));
  // REVERSE inverts what is already drawn in its area, so it has to come after the text it turns
  // white on black.
  cmd("REVERSE 0,5,600,25");
  c << TextoTSPL(40, Encabezado1) << TextoTSPL(60, Encabezado2);
  cmd("BAR 0,85,600,5");
  // Both numbers are padded with zeros: point of sale 3 and document 125 give "0003-00000125".
  c << TextoTSPL(100, QStringLiteral("COMPROBANTE: ") + FormatoPascal(QStringLiteral("0000"), {idPV}) + QStringLiteral("-") +
                          FormatoPascal(QStringLiteral("00000000"), {A.NumeroComprobante}))
    << TextoTSPL(120, QStringLiteral("FECHA:   ") + FormatoPascal(QStringLiteral("dd/mm/yy HH:MM:ss"), {MomentoImpresion()}));
  cmd("BAR 0,145,600,5");
  c << TextoTSPL(160, QStringLiteral("PRODUCTO       DESC."))
    << TextoTSPL(180, conIVA ? QStringLiteral("IVA        CANTIDAD      TOTAL") : QStringLiteral("CANTIDAD      TOTAL"));
  cmd("BAR 0,205,600,5");
  // The first item adds 20 before it prints, so its name lands at 220, just below the bar drawn at
  // 205.
  int y = 200;
  double D = 0;
  TResumenPromociones promociones;
  TDataSet* R = A.Renglones;
  for (R->First(); !R->Eof(); R->Next()) {
    const double cantidad = R->FieldByName(QStringLiteral("rCantidad")).AsFloat();
    const double iva = R->FieldByName(QStringLiteral("rPorcIVA")).AsFloat();
    const double dgr = R->FieldByName(QStringLiteral("rPorcDGR")).AsFloat();
    const double descuentos = ACuatroDecimales(R->FieldByName(QStringLiteral("rDescuentos")).AsFloat());
    const double promocion = ACuatroDecimales(R->FieldByName(QStringLiteral("rPromociones")).AsFloat());
    // Factor that adds the line's taxes to a net amount: rates of 21 and 3 give 1.24.
    const double f = 1 + (iva + dgr) / 100;
    y += 20;
    c << TextoTSPL(y, FormatoPascal(QStringLiteral("%-50s"), {R->FieldByName(QStringLiteral("sNombre")).AsString()}));
    y += 20;
    const QString precio = FormatearImporte(R->FieldByName(QStringLiteral("rPrecioU")).AsFloat());
    const QString total = FormatearImporte(R->FieldByName(QStringLiteral("rTotal")).AsFloat());
    c << TextoTSPL(y, conIVA ? FormatoPascal(QStringLiteral("%.2f     %.4f X %-10s   %-15s"), {iva, cantidad, precio, total})
                             : FormatoPascal(QStringLiteral("%.4f X %-10s   %-15s"), {cantidad, precio, total}));
    if (promocion > 0) {
      QString descripcion = QStringLiteral("PROMOCIONES");
      double monto = promocion;
      // The sLeyendaTicket column is read only from this parameter version on; below it, the
      // promotion keeps the general name and its amount as stored.
      if (VersionParametros >= 22) {
        descripcion = R->FieldByName(QStringLiteral("sLeyendaTicket")).AsString();
        // Net in the row whatever its flag: net on A and M, with taxes on the other letters.
        if (!aoM) monto = promocion * f;
      }
      // Rounded for each sale line before it is accumulated. A net promotion of 100 with 21 % VAT
      // and no other rate enters as 121 on letter B and as 100 on A.
      monto = RedondearImporte(static_cast<long double>(monto)).ADouble();
      SumarPromocionTicket(promociones, descripcion, monto, 21.0);
    }
    // A nonzero discount of either sign counts here, whereas a promotion must be positive. Each
    // product is rounded to four decimals before the sum.
    if (descuentos != 0) D += aoM ? descuentos : ACuatroDecimales(descuentos * f);
  }
  // From here to the bar, y is the next free row: each optional line prints at y and then
  // advances, so an absent one leaves no gap.
  y += 20;
  if (D != 0) {
    c << TextoTSPL(y, FormatoPascal(QStringLiteral("%-30s   %-15s"), {QStringLiteral("DESCUENTO GENERAL"), FormatearImporte(-D)}));
    y += 20;
  }
  for (const TPromocionTicket& p : promociones) {
    c << TextoTSPL(y, FormatoPascal(QStringLiteral("%-30s   %-15s"), {p.Descripcion, FormatearImporte(-p.Importe)}));
    y += 20;
  }
  const std::pair<QString, double> bonificaciones[] = {
      {DescripcionBonificacionEfectivo, ImporteBonificacionEfectivo.ADouble()},
      {DescripcionBonificacionDebito, ImporteBonificacionDebito.ADouble()}};
  for (const auto& [descripcion, importe] : bonificaciones)
    if (!descripcion.isEmpty()) {
      c << TextoTSPL(y, FormatoPascal(QStringLiteral("%-30s   %-15s"), {descripcion.toUpper(), FormatearImporte(-importe)}));
      y += 20;
    }
  cmd("BAR 0," + QByteArray::number(y) + ",600,5");
  if (A.EsCredito) {
    y += 20;
    c << TextoTSPL(y, QStringLiteral("TOTAL:             ") + TextoMoneda(A.Total));
    y += 20;
    c << TextoTSPL(y, QStringLiteral("EN CUENTA CORRIENTE"));
  } else {
    y += 20;
    c << TextoTSPL(y, QStringLiteral("TOTAL:             ") + TextoMoneda(A.Total));
    y += 20;
    c << TextoTSPL(y, QStringLiteral("TOTAL EFECTIVO:    ") + TextoMoneda(A.Efectivo));
    y += 20;
    c << TextoTSPL(y, QStringLiteral("TOTAL TARJETA:     ") + TextoMoneda(A.Tarjeta));
    y += 20;
    // These print only when positive, unlike cash and card, whose lines appear even at zero.
    const std::pair<QString, double> otros[] = {{QStringLiteral("TOTAL MERCADO PAGO:     "), A.MercadoPago},
                                                {QStringLiteral("TOTAL QR BIND:     "), A.QRBind},
                                                {QStringLiteral("TOTAL SUPER POS:     "), A.SuperPos}};
    for (const auto& [etiqueta, importe] : otros)
      if (importe > 0) {
        c << TextoTSPL(y, etiqueta + TextoMoneda(importe));
        y += 20;
      }
    // Change is everything received less the total: cash 500 and card 400 against 850 give 50.
    // Without cash the line is left out.
    if (A.Efectivo > 0)
      c << TextoTSPL(y, QStringLiteral("VUELTO:            ") +
                            TextoMoneda(A.Efectivo + A.MercadoPago + A.Tarjeta + A.QRBind + A.SuperPos - A.Total));
  }
  // On credit, or after the change line, y is still on a printed row, so this step is needed
  // before the closing bar.
  y += 20;
  cmd("BAR 0," + QByteArray::number(y) + ",600,5");
  y += 20;
  c << TextoTSPL(y, QStringLiteral("          NO VALIDO COMO FACTURA "));
  cmd("REVERSE 0," + QByteArray::number(y - 5) + ",600,30");
  // The blank texts extend the label: besides moving y, these five commands add 15 mm to the
  // height computed from the list.
  for (int i = 0; i < 5; ++i) {
    y += 20;
    c << TextoTSPL(y, QStringLiteral(" "));
  }
  // Prints what the earlier commands drew, so it must remain the last command.
  cmd("PRINT 1,1");
  return c;
}

// SIZE goes first because it sets the label for everything after it. The pauses add up: 60
// commands take about 6 seconds more.
void EnviarTSPL(const QList<QByteArray>& Lineas, const QString& Impresora, bool MostrarEstado) {
  TTrabajoImpresora trabajo;
  trabajo.Abrir(Impresora, QStringLiteral("Mostrova - Documento"), kFormatoCrudo);
  trabajo.Escribir(LineaTamanoTSPL(int(Lineas.size())));
  for (const QByteArray& l : Lineas) {
    trabajo.Escribir(l);
    Pausar(100);
  }
  if (MostrarEstado) ProcesarMensajes();
  trabajo.Cerrar();
}

void ImprimirComprobanteTSPL(const TArgumentosComprobanteTSPL& A, const QString& Impresora) {
  ImpresionEnCurso = true;
  try {
    // The arguments are evaluated before EnviarTSPL starts, so a field error while building raises
    // before any job is opened.
    if (iTipo > 0 && ExisteImpresora(Impresora)) EnviarTSPL(ArmarComprobanteTSPL(A), Impresora, A.MostrarEstado);
  } catch (...) {
    ImpresionEnCurso = false;
    throw;
  }
  ImpresionEnCurso = false;
}
