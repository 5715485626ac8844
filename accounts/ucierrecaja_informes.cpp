// The reports of the closing (eight statements over the box's period) and the A4 page report of
// the closing and of a report, through the report seam.
#include "accounts/ucierrecaja.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_caja.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "printing/uformatopascal.h"
#include "settings/udatosempresa.h"
#include "settings/udefaults.h"
#include "settings/variables_configuracion.h"

namespace {

// The sign that counts sales positive and returns negative, row by row.
const QString kSigno = QStringLiteral("*V.iAplicStock*-1");
// Sales of this point of sale in the box's period.
QString Periodo() {
  // Only the start is bounded, so sales loaded up to the moment of the query are included. The
  // :idCaja mark is not a bound parameter: SentenciaInforme replaces it in the finished text.
  return QStringLiteral("V.idPV=") + QuotedStr(QString::number(idPV)) +
         QStringLiteral(" AND V.fCarga >= (SELECT fInicio FROM Cajas WHERE id=:idCaja)");
}
// IFNULL makes a sale with no value in bAnulado count as not voided; a plain comparison with NULL
// would drop it.
const QString kNoAnulada = QStringLiteral(" AND IFNULL(V.bAnulado,'F')<>'T'");
const QString kNoProvisional = QStringLiteral(" AND V.idTipoDoc NOT IN ('PSP','NCP')");

// Having no GROUP BY, it yields one row even without sales, and TOTAL then gives 0 where SUM would
// give NULL. A sale of 500 with iAplicStock -1 adds 500 * -1 * -1 = 500, and a return of 200 with
// iAplicStock 1 subtracts 200, so the row shows 300. The condition has to bring its own leading
// AND.
QString FilaVentas(const QString& nombre, const QString& columna, const QString& condicion) {
  return QStringLiteral("SELECT ") + QuotedStr(nombre) + QStringLiteral(" AS Nombre, COUNT(*) AS Cantidad, TOTAL(V.") +
         columna + kSigno + QStringLiteral(") AS Total FROM Ventas V WHERE ") + Periodo() + condicion;
}

// Here the condition goes without a leading AND, unlike in FilaVentas. The rows are chosen by box
// id and not by date, and need a linked sale, so manual movements and the closing adjustment stay
// out.
QString FilaPagos(const QString& nombre, const QString& condicion) {
  return QStringLiteral("SELECT ") + QuotedStr(nombre) +
         QStringLiteral(" AS Nombre, COUNT(*) AS Cantidad, TOTAL(M.rImporte) AS Total FROM MovCaja M WHERE "
                        "M.idCaja=:idCaja AND M.idVenta IS NOT NULL AND ") +
         condicion;
}

// Movements store the description of the payment condition, not its type, hence the detour through
// TiposCondPago. The types arrive as a ready list such as 6,7.
QString FilaTipos(const QString& nombre, const QString& tipos) {
  return FilaPagos(nombre, QStringLiteral("M.sCondPago IN (SELECT sDescripcion FROM TiposCondPago WHERE iTipo IN (") +
                               tipos + QStringLiteral("))"));
}

// Turns an amount already in memory into a row. The zero Cantidad is there to keep the three
// columns that the other members of the UNION have.
QString Fila(const QString& nombre, double total) {
  return QStringLiteral("SELECT ") + QuotedStr(nombre) + QStringLiteral(" AS Nombre, 0 AS Cantidad, ") +
         FormatearNumeroSQL(total) + QStringLiteral(" AS Total");
}

}  // namespace

// The position is the index used by SentenciaInforme, InformeConTotal and MostrarInforme, and
// DespuesDeEscribir asks for 1 by number. New names belong at the end, with their own case.
QStringList TCierreCaja::NombresInformes() {
  return {QStringLiteral("Informe Financiero"),     QStringLiteral("Ventas por Familias"),
          QStringLiteral("Ventas por Operador"),    QStringLiteral("Ventas por Vendedor"),
          QStringLiteral("Ventas por Producto"),    QStringLiteral("Ventas Eliminadas"),
          QStringLiteral("Ventas por Alicuota de IVA"), QStringLiteral("Ventas por Medio de Pago")};
}

// True for 1, 2, 3, 4 and 7. Report 0 shows the same sale in more than one row, for instance under
// VENTA and again under EFECTIVO, so adding its rows up would count it twice.
bool TCierreCaja::InformeConTotal(int Indice) { return Indice >= 1 && Indice <= 7 && Indice != 5 && Indice != 6; }

// Joins independent rows that overlap: the first ones classify sales by document and the later
// ones show how they were paid. UNION ALL matters because a plain UNION would merge rows that
// happen to be identical.
QString TCierreCaja::ArmarInformeFinanciero() const {
  QStringList filas;
  filas << FilaVentas(QStringLiteral("VENTA"), QStringLiteral("rTotBruto"),
                      kNoProvisional + kNoAnulada + QStringLiteral(" AND V.sCondVenta='CDO'"))
        << FilaVentas(QStringLiteral("NO VENTA"), QStringLiteral("rTotBruto"),
                      QStringLiteral(" AND V.idTipoDoc IN ('PSP','NCP')") + kNoAnulada + QStringLiteral(" AND V.sCondVenta='CDO'"))
        << FilaVentas(QStringLiteral("NOTAS DE CRÉDITO"), QStringLiteral("rTotBruto"),
                      QStringLiteral(" AND V.idNCPV IS NOT NULL AND V.idNCNumDoc IS NOT NULL"))
        << FilaVentas(QStringLiteral("ANULADOS"), QStringLiteral("rTotBruto"),
                      QStringLiteral(" AND V.bAnulado='T' AND V.sCondVenta='CDO'"))
        << FilaVentas(QStringLiteral("CUENTA CORRIENTE"), QStringLiteral("rTotBruto"),
                      kNoAnulada + QStringLiteral(" AND V.sCondVenta<>'CDO'"))
        << FilaVentas(QStringLiteral("DESCUENTOS"), QStringLiteral("rTotDescuento"),
                      kNoProvisional + kNoAnulada + QStringLiteral(" AND V.rTotDescuento<>0"))
        << FilaPagos(QStringLiteral("EFECTIVO"), QStringLiteral("M.sCondPago='EFECTIVO'"))
        << FilaTipos(QStringLiteral("T.DEBITO"), QStringLiteral("1")) << FilaTipos(QStringLiteral("T.CREDITO"), QStringLiteral("2"))
        << FilaTipos(QStringLiteral("MERCADO PAGO"), QStringLiteral("3")) << FilaTipos(QStringLiteral("POSNET"), QStringLiteral("6,7"))
        << FilaTipos(QStringLiteral("TRANSFERENCIAS"), QStringLiteral("5")) << FilaTipos(QStringLiteral("CHEQUES"), QStringLiteral("4"));
  // The type number follows the position, so panel 0 collects type 20 and panel 4 type 24. Hidden
  // panels add no row.
  for (size_t i = 0; i < 5; ++i)
    if (PanelPagarVisible[i]) filas << FilaTipos(CaptionPagar[i], QString::number(20 + int(i)));
  return filas.join(QStringLiteral(" UNION ALL "));
}

// Returns the finished statement, or empty text for an unknown index. It is not const because
// report 6 stores the start of the box it reads.
QString TCierreCaja::SentenciaInforme(int Indice) {
  // This join repeats the sale once per item, so the reports using it add up item columns; a sale
  // total such as rTotBruto would be multiplied by the number of lines.
  const QString items = QStringLiteral(" FROM Ventas V JOIN VentasItems I ON I.idVenta=V.id ");
  QString sql;
  switch (Indice) {
    case 0: sql = ArmarInformeFinanciero(); break;
    case 1:
      // Cantidad counts item lines, not units or sales: one line of 6 units counts as 1. The inner
      // joins leave out items whose product or family is not found.
      sql = QStringLiteral("SELECT F.sFamilia AS Nombre, COUNT(I.id) AS Cantidad, TOTAL(IFNULL(I.rTotal,0)") + kSigno +
            QStringLiteral(") AS Total") + items +
            QStringLiteral("JOIN Productos P ON P.id=I.idProducto JOIN Familias F ON F.id=P.idFamilia WHERE ") + Periodo() +
            kNoAnulada + QStringLiteral(" GROUP BY F.sFamilia");
      break;
    case 2:
      // Adds whole sales, so here Cantidad is the number of documents. As in reports 1, 3 and 4,
      // only voided sales are excluded.
      sql = QStringLiteral("SELECT V.sOperadorCreacion AS Nombre, COUNT(*) AS Cantidad, TOTAL(V.rTotBruto") + kSigno +
            QStringLiteral(") AS Total FROM Ventas V WHERE ") + Periodo() + kNoAnulada +
            QStringLiteral(" GROUP BY V.sOperadorCreacion");
      break;
    case 3:
      // MAX guarantees a single name when several sellers share a code, which keeps the report at
      // one row per code. When no name is found, IFNULL leaves the code followed by the dash;
      // without it the whole text would turn NULL.
      sql = QStringLiteral("SELECT V.sCodVendedor || ' - ' || IFNULL((SELECT MAX(VE.sApellido || ', ' || VE.sNombre) FROM "
                           "Vendedores VE WHERE VE.sCodVendedor=V.sCodVendedor), '') AS Nombre, COUNT(*) AS Cantidad, "
                           "TOTAL(V.rTotBruto") + kSigno + QStringLiteral(") AS Total FROM Ventas V WHERE ") + Periodo() +
            kNoAnulada + QStringLiteral(" GROUP BY V.sCodVendedor");
      break;
    case 4:
      // Unlike in the other reports, Cantidad adds units with their sign: 5 sold and 2 returned
      // give 3. The products with the highest amount come first.
      sql = QStringLiteral("SELECT P.sNombre AS Nombre, TOTAL(I.rCantidad") + kSigno +
            QStringLiteral(") AS Cantidad, TOTAL(I.rTotal") + kSigno + QStringLiteral(") AS Total") + items +
            QStringLiteral("JOIN Productos P ON P.id=I.idProducto WHERE ") + Periodo() + kNoAnulada +
            QStringLiteral(" GROUP BY P.sNombre ORDER BY TOTAL(I.rTotal") + kSigno + QStringLiteral(") DESC");
      break;
    case 5:
      // The first two rows are computed from the sales, but the deleted lines come from counters
      // kept in the box itself. That row is absent if the box is not found, while the other two
      // come out regardless.
      sql = FilaVentas(QStringLiteral("ANULADOS"), QStringLiteral("rTotBruto"),
                       QStringLiteral(" AND V.bAnulado='T' AND V.sCondVenta='CDO'")) +
            QStringLiteral(" UNION ALL ") +
            FilaVentas(QStringLiteral("DEVOLUCIONES (NOTAS DE CRÉDITO)"), QStringLiteral("rTotBruto"),
                       QStringLiteral(" AND V.idNCPV IS NOT NULL AND V.idNCNumDoc IS NOT NULL")) +
            QStringLiteral(" UNION ALL SELECT 'LINEAS ELIMINADAS' AS Nombre, IFNULL(rCanVentasEliminadas,0) AS Cantidad, "
                           "IFNULL(rTotVentasEliminadas,0) AS Total FROM Cajas WHERE id=:idCaja");
      break;
    case 6: {
      // Read before the condition below is built, which embeds it as text. This report compares it
      // with fDocumento, whereas the others filter sales by fCarga through Periodo.
      InicioCajaTexto = LeerInicioCaja();
      // The taxable base after discounts and promotions, with nulls taken as zero. For rNeto 1000,
      // rDescuentos 100, no promotions and a rate of 21, the base is 900 and the IVA row gets 900
      // * 21 / 100 = 189.
      const QString neto = QStringLiteral("(IFNULL(I.rNeto,0) - IFNULL(I.rDescuentos,0) - IFNULL(I.rPromociones,0))");
      const QString donde = QStringLiteral("WHERE V.idTipoDoc NOT IN ('PSP','NCP') AND V.idPV=") +
                            QuotedStr(QString::number(idPV)) + QStringLiteral(" AND V.fDocumento >= ") +
                            QuotedStr(InicioCajaTexto);
      // GROUP BY 1 groups by the first column, the text that carries the rate, so each rate gives
      // one net row and one IVA row. Each half is wrapped in its own SELECT to keep its grouping
      // apart from the UNION.
      sql = QStringLiteral("SELECT * FROM (SELECT 'TOTAL NETO IVA ' || I.rPorcIVA AS Nombre, COUNT(*) AS Cantidad, TOTAL(") +
            neto + kSigno + QStringLiteral(") AS Total") + items + donde +
            QStringLiteral(" GROUP BY 1) UNION ALL SELECT * FROM (SELECT 'IVA ' || I.rPorcIVA AS Nombre, COUNT(*) AS "
                           "Cantidad, TOTAL(") +
            neto + QStringLiteral("*I.rPorcIVA/100") + kSigno + QStringLiteral(") AS Total") + items + donde +
            QStringLiteral(" GROUP BY 1)");
      break;
    }
    case 7:
      // Does not ask for a linked sale, so manual movements count too, and a closing adjustment,
      // saved as EFECTIVO, is added to that row.
      sql = QStringLiteral("SELECT M.sCondPago AS Nombre, COUNT(*) AS Cantidad, TOTAL(M.rImporte) AS Total FROM MovCaja M "
                           "WHERE M.idCaja=:idCaja AND IFNULL(M.bAnulado,'F')<>'T' AND M.idPV=") +
            QuotedStr(QString::number(idPV)) + QStringLiteral(" GROUP BY M.sCondPago");
      break;
    default: return {};
  }
  // One replacement covers the marks in all the pieces, however many the report has; report 6 has
  // none and passes through unchanged.
  return sql.replace(QStringLiteral(":idCaja"), QuotedStr(idCaja), Qt::CaseInsensitive);
}

// Throws when the query fails, so callers need their own handling, as DespuesDeEscribir has. An
// index out of range returns without touching the report already loaded.
void TCierreCaja::MostrarInforme(int Indice) {
  const QStringList nombres = NombresInformes();
  if (Indice < 0 || Indice >= nombres.size()) return;
  NombreInforme = nombres.at(Indice);
  const QString sql = SentenciaInforme(Indice);
  QString error;
  if (!CargarQueryDesdeFS(sql, Informe, &error)) throw Excepcion(error);
  // The same query fills a second table: Informe feeds the ticket listing, and sqlqyCierreA4 is
  // the one the A4 page works from.
  if (!CargarQueryDesdeFS(sql, sqlqyCierreA4, &error)) throw Excepcion(error);
  if (!Informe.IsEmpty()) Informe.First();
  if (!sqlqyCierreA4.IsEmpty()) sqlqyCierreA4.First();
}

// Prints what MostrarInforme left loaded and does not run the query again. An empty or unopened
// report ends in a notice before the question is asked.
void TCierreCaja::ImprimirInformeElegido() {
  if (!Informe.Active() || Informe.IsEmpty()) {
    MensajeModal(QStringLiteral("Aviso"), QStringLiteral("El informe esta vacio."), TTipoMensaje::Advertencia);
    return;
  }
  if (MensajeModal(QStringLiteral("Confirmación"), QStringLiteral("¿Desea imprimir el informe?"), TTipoMensaje::Pregunta,
                   TJuegoBotones::SiNo) != TBoton::Si)
    return;
  // Same choice as after a closing: the ticket printer if it is in use, otherwise the A4 page,
  // provided the printer is installed.
  if (UsarImpresoraPOS && Impresora != rsninguna) ImprimirInforme(Impresora);
  else if (Impresora != rsninguna && ExisteImpresora(Impresora)) ImprimirInformeA4(NombreInforme.toUpper());
}

// The A4 counterpart of ArmarCajaPorPOS, with the same permissions deciding which amounts appear.
// The totals travel as literals from memory, so they must be up to date before the call; only the
// movements are read from the tables.
QString TCierreCaja::SentenciaCierreA4() const {
  QStringList filas;
  // The first SELECT of a UNION names the columns of the result, so the Nombre, Cantidad and Total
  // of this row hold for all that follow.
  filas << Fila(QStringLiteral("SALDO INICIAL"), SaldoInicial);
  if (PuedeVerSobrante) filas << Fila(QStringLiteral("TOTAL VENTAS"), SumaVentas());
  if (PuedeVerVentas)
    filas << Fila(QStringLiteral("  Efectivo"), TotalEfectivo) << Fila(QStringLiteral("  Cobranzas (Efectivo)"), TotalCobranzasEfectivo)
          << Fila(QStringLiteral("  Cobranzas (Otras)"), TotalCobranzasOtras);
  filas << Fila(QStringLiteral("  Tarjetas"), TotalTarjetas);
  if (UsarCliSiTef) filas << Fila(QStringLiteral("  Fiserv - Posnet"), TotalPosnet);
  if (UsarClover) filas << Fila(QStringLiteral("  Fiserv - Clover"), TotalClover);
  // The same test as on the ticket, so both documents show the service or leave it out together.
  const bool mp = !mpClient_id.trimmed().isEmpty() || !mpAccess_token.trimmed().isEmpty();
  if (mp) filas << Fila(QStringLiteral("  Mercado Pago"), TotalMercadoPago);
  if (mp && UsarCashOutMP) filas << Fila(QStringLiteral("  Cash Out MP"), TotalCashOutMP);
  if (!sQRBindCodigoCaja.trimmed().isEmpty()) filas << Fila(QStringLiteral("  Bind - QR"), TotalQRBind);
  if (!SuperPosAccessToken.trimmed().isEmpty()) filas << Fila(QStringLiteral("  PVS - Super POS"), TotalSuperPos);
  filas << Fila(QStringLiteral("  A Cuenta Cte"), TotalACredito) << Fila(QStringLiteral("  Cheques"), TotalCheques)
        << Fila(QStringLiteral("  Transferencias"), TotalTransferencias)
        << Fila(QStringLiteral("MOVIMIENTOS DE CAJA"), TotalMovCaja);
  // The only member that can give several rows, or none: one per movement not tied to a sale.
  // IFNULL on the observation is needed because joining text with NULL would blank the whole name.
  filas << QStringLiteral("SELECT '  ' || IFNULL(M.sObservacion,'') || ' - ' || IFNULL(T.sTipoMovCaja, M.sTipoMovCaja) AS "
                          "Nombre, 0 AS Cantidad, M.rImporte AS Total FROM MovCaja M LEFT JOIN TiposMovCaja T ON "
                          "T.id=M.idTipoMovCaja WHERE M.idCaja=") +
               QuotedStr(idCaja) + QStringLiteral(" AND M.idPV=") + QString::number(idPV) +
               QStringLiteral(" AND M.idVenta IS NULL") + CondicionMovCajaVigente(QStringLiteral("M"));
  if (PuedeVerVentas) filas << Fila(QStringLiteral("SALDO DE CAJA"), SaldoCaja);
  filas << Fila(QStringLiteral("ARQUEO DE BILLETES"), TotalBilletes);
  if (PuedeVerSobrante)
    filas << Fila(QStringLiteral("DIFERENCIA SALDO CON ARQUEO"), ImporteCierre(TotalBilletes - SaldoCaja));
  return filas.join(QStringLiteral(" UNION ALL "));
}

// Loads a one-row table with the heading's values already formatted as text. A closing uses
// four-digit years and the opening text of the ticket; a report uses two digits and formats the
// opening date here. A null date becomes empty text.
void TCierreCaja::CargarEncabezadoA4(const QString& Titulo, bool EsCierre) {
  const char* patron = EsCierre ? "dd/mm/yyyy HH:MM:ss" : "dd/mm/yy HH:MM:ss";
  auto texto = [patron](const TFechaHora& f) {
    return f.EsNula() ? QString() : FormatoPascal(QLatin1String(patron), {f.AQDateTime()});
  };
  const QString inicio = EsCierre ? TextoFechaApertura() : texto(FechaAperturaCaja);
  // Read once, so Impreso and Cierre carry the same instant.
  const QString ahora = texto(AhoraFH());
  const QString sql =
      QStringLiteral("SELECT ") + QuotedStr(FormatoPascal(QStringLiteral("0000"), {double(idPV)})) +
      QStringLiteral(" AS idPV, ") + QuotedStr(Titulo) + QStringLiteral(" AS Titulo, ") + QuotedStr(UsuarioLogin) +
      QStringLiteral(" AS Cajero, ") + QuotedStr(texto(UltimaSincronizacion)) + QStringLiteral(" AS UltimaSincronizacion, ") +
      QuotedStr(ahora) + QStringLiteral(" AS Impreso, ") + QuotedStr(inicio) + QStringLiteral(" AS Inicio, ") +
      QuotedStr(ahora) + QStringLiteral(" AS Cierre");
  // Logged before it runs, so the text is at hand if the query fails.
  EscribirLogTiempo(QStringLiteral("Query (sqlqyCierreHeaderA4): ") + sql);
  QString error;
  if (!CargarQueryDesdeFS(sql, sqlqyCierreHeaderA4, &error)) throw Excepcion(error);
}

// The page needs both tables, the rows and the heading, loaded before MostrarReporteA4. The rows
// replace whatever report sqlqyCierreA4 held. Errors are shown to the user and not rethrown, so
// the Z closing that may follow still gets its turn.
void TCierreCaja::ImprimirCierreA4() {
  try {
    EscribirLogTiempo(QStringLiteral("Imprimiendo caja id: ") + idCaja);
    const QString sql = SentenciaCierreA4();
    EscribirLogTiempo(QStringLiteral("Query (sqlqyCierreA4): ") + sql);
    QString error;
    if (!CargarQueryDesdeFS(sql, sqlqyCierreA4, &error)) throw Excepcion(error);
    // An empty result is only noted in the log; the page is shown anyway.
    if (sqlqyCierreA4.IsEmpty()) EscribirLogTiempo(QStringLiteral("La caja esta vacia (sqlqyCierreA4)"));
    CargarEncabezadoA4(QStringLiteral("CIERRE DE CAJA"), true);
    MostrarReporteA4();
  } catch (const std::exception& e) {
    MensajeModal(QStringLiteral("Error"), QStringLiteral("No se puede imprimir el cierre de caja. Error: ") + MensajeDe(e),
                 TTipoMensaje::Error);
  }
}

// Loads only the heading: the rows are those MostrarInforme left in sqlqyCierreA4, so it must be
// called before ImprimirCierreA4 overwrites them. A failure here goes to the log without a
// message, unlike that of the closing page.
void TCierreCaja::ImprimirInformeA4(const QString& Titulo) {
  try {
    CargarEncabezadoA4(Titulo, false);
    MostrarReporteA4();
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Cerrar Caja - informe A4: ") + MensajeDe(e));
  }
}
