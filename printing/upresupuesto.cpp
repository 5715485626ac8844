/*
 * Builds the quote from the sale's lines and customer, then sends it as one job.
 * ArmarPresupuestoESCPOS produces the complete list of entries, adding up the total as it goes
 * through the rows, and ImprimirPresupuestoESCPOS passes that list to EnviarTrabajo. The walk uses
 * the caller's Renglones directly, so its cursor ends past the last row.
 */
#include "printing/upresupuesto.h"

#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "platform/dataset.h"
#include "printing/udocumentos_comun.h"
#include "printing/uescpos.h"
#include "printing/uformatopascal.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

TListaTrabajo ArmarPresupuestoESCPOS(TDataSet* Renglones, TDataSet* Clientes) {
  TListaTrabajo X;
  if (iTipo <= 0) return X;
  const int L = AnchoLineaImpresora;
  AgregarLogo(X, true);
  X << ComandoCodePageImpresora();
  X << EscPos::Izquierda << EscPos::NegritaNo << EscPos::Centro << LineaGuiones() << Linea(QStringLiteral("PRESUPUESTO"))
    << Linea(QStringLiteral("NO VALIDO COMO FACTURA")) << LineaGuiones() << EscPos::Izquierda
    << Linea(QStringLiteral("FECHA: ") + FormatoPascal(QStringLiteral("dd/mm/yy HH:MM:ss"), {MomentoImpresion()}))
    << EscPos::Izquierda << LineaGuiones();
  AgregarDatosCliente(X, Clientes);
  // The two titles take 18 and 7 characters; at 40 columns 14 spaces go between them, 39 in all.
  // The max keeps the count from going negative when the line is narrower than 26.
  X << LineaGuiones() << Linea(QStringLiteral("Cant./Precio Unit.") + QString(std::max(0, L - 26), QLatin1Char(' ')) +
                               QStringLiteral("Importe"))
    << Linea(QStringLiteral(" Descripcion")) << LineaGuiones();
  double total = 0;
  for (Renglones->First(); !Renglones->Eof(); Renglones->Next()) {
    // Rounded once, so the printed line and the total work from the same figure.
    const double rTotal = ACuatroDecimales(Renglones->FieldByName(QStringLiteral("rTotal")).AsFloat());
    const QString primera =
        FormatoPascal(QStringLiteral("%.4f X %-10s"), {Renglones->FieldByName(QStringLiteral("rCantidad")).AsFloat(),
                                                      FormatearImporte(Renglones->FieldByName(QStringLiteral("rPrecioU")).AsFloat())});
    // Pads so that the amount ends at the right edge: with 40 columns and a first part of 19
    // characters, 40 - 29 = 11 spaces, then 10 for the amount. The blanks that the pattern leaves
    // at the end are removed next, so they do not run past the paper's width.
    QString linea = primera + QString(std::max(0, L - (int(primera.size()) + 10)), QLatin1Char(' ')) +
                    FormatoPascal(QStringLiteral("%10s      "), {FormatearImporte(rTotal)});
    while (linea.endsWith(QLatin1Char(' '))) linea.chop(1);
    const QString nombre = ImprimirCantidadYCodigoDeArticulos
                               ? Renglones->FieldByName(QStringLiteral("sCodProducto")).AsString() + QStringLiteral(" - ") +
                                     Renglones->FieldByName(QStringLiteral("sNombre")).AsString()
                               : Renglones->FieldByName(QStringLiteral("sNombre")).AsString();
    X << Linea(linea)
      << Linea(FormatoPascal(QStringLiteral(" %-") + QString::number(L - 9) + QStringLiteral("s"), {nombre}) +
               QStringLiteral("(") +
               FormatoPascal(QStringLiteral("#0.00"), {Renglones->FieldByName(QStringLiteral("rPorcIVA")).AsFloat()}) +
               QStringLiteral(")"))
      << LineaGuiones();
    total += rTotal;
  }
  // Double size fits fewer characters, so narrow paper gets the label without its padding.
  X << LineaVacia() << EscPos::Doble
    << Linea((L >= 40 ? QStringLiteral("TOTAL:     ") : QStringLiteral("TOTAL:")) + TextoMoneda(total)) << EscPos::Normal
    << LineaVacia();
  X << EscPos::Negrita << EscPos::Centro << LineaGuiones() << Linea(QStringLiteral("NO VALIDO COMO FACTURA")) << LineaGuiones()
    << EscPos::NegritaNo;
  AgregarPies(X);
  X << EscPos::Izquierda << EscPos::Corte;
  return X;
}

void ImprimirPresupuestoESCPOS(const QString& Impresora, TDataSet* Renglones, TDataSet* Clientes) {
  if (Impresora == rsninguna) return;
  const TListaTrabajo lista = ArmarPresupuestoESCPOS(Renglones, Clientes);
  if (EnviarTrabajo(lista, Impresora, QStringLiteral("Vale"), QStringLiteral("Mostrova - Vale"), false) == TRutaImpresion::Local)
    ProcesarMensajes();
}

QString ImpresoraPresupuesto() { return Impresora == rsninguna ? ImpresoraPOSComanda : Impresora; }
