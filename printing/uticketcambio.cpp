/*
 * Builds two kinds of ESC/POS job and sends them: the exchange ticket, with quantities and names
 * but no prices, and the vouchers, one per unit sold. Each printing function stops at the "no
 * printer" name, has its list built by the matching Armar function and hands it to EnviarTrabajo.
 * The builders walk Renglones from First to Eof, so the caller's dataset is left at its end.
 * Configuration globals such as iTipo, sLogo and ImprimirDivisorDeItems decide parts of the
 * exchange ticket.
 */
#include "printing/uticketcambio.h"

#include "data/globales_fiscal.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "platform/dataset.h"
#include "printing/udocumentos_comun.h"
#include "printing/uescpos.h"
#include "printing/uformatopascal.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QHash>
#include <cmath>

namespace {
int IndiceTipo(const QString& t) {
  static const QHash<QString, int> indices{{QStringLiteral("FCA"), 1}, {QStringLiteral("FCB"), 2}, {QStringLiteral("FCC"), 3},
                                           {QStringLiteral("FCM"), 4}, {QStringLiteral("NCA"), 5}, {QStringLiteral("NCB"), 6},
                                           {QStringLiteral("NCC"), 7}, {QStringLiteral("NCM"), 8}, {QStringLiteral("PSP"), 9},
                                           {QStringLiteral("NCP"), 0}};
  // A type outside the table gets 0, the same index as NCP.
  return indices.value(t, 0);
}
// Pads with zeros but does not cut: Ceros(12, 4) gives "0012", while Ceros(12345, 4) gives
// "12345".
QString Ceros(qint64 v, int n) { return QStringLiteral("%1").arg(v, n, 10, QLatin1Char('0')); }
}  // namespace

QString DigitosTicketDeCambio(const QString& TipoComprobante, int PuntoVenta, qint64 Numero) {
  // With a point of sale up to 9999 this makes twelve digits; ITF encodes digits in pairs, so
  // their count must stay even. FCB, point of sale 3 and number 1234567 give "02", "0003" and
  // "234567".
  return Ceros(IndiceTipo(TipoComprobante), 2) + Ceros(PuntoVenta, 4) + Ceros(Numero % 1000000, 6);
}

TListaTrabajo ArmarTicketDeCambio(TDataSet* Renglones, TDataSet* Clientes, TDataSet* Vendedores,
                                  const QString& TipoComprobante, qint64 NumeroComprobante, bool EsCAEA) {
  TListaTrabajo X;
  if (iTipo <= 0) return X;
  // One value serves both the barcode and the REF line, so the two name the same point of sale.
  const int pv = PuntoVentaMostrado(EsCAEA);
  if (!sLogo.isEmpty() && TipoComprobante != QStringLiteral("PSP") && TipoComprobante != QStringLiteral("NCP")) AgregarLogo(X);
  // Goes out before any text, because the character table applies only to what is printed after
  // it.
  X << ComandoCodePageImpresora();
  X << EscPos::Izquierda << EscPos::NegritaNo << EscPos::Centro << LineaGuiones() << Linea(QStringLiteral("TIQUE DE CAMBIO"))
    << Linea(QStringLiteral("NO VALIDO COMO FACTURA")) << LineaGuiones() << EscPos::Izquierda;
  AgregarEncabezados(X);
  X << LineaGuiones()
    << Linea(QStringLiteral("FECHA: ") + FormatoPascal(QStringLiteral("dd/mm/yy HH:MM:ss"), {MomentoImpresion()}))
    << EscPos::Izquierda << LineaGuiones();
  if (AgregarDatosCliente(X, Clientes)) X << LineaGuiones();
  if (HayVariosVendedores(Vendedores)) X << Linea(LineaVendedor(Vendedores));
  X << EscPos::Izquierda << LineaGuiones() << Linea(QStringLiteral("Cant. Descripcion")) << LineaGuiones();
  for (Renglones->First(); !Renglones->Eof(); Renglones->Next()) {
    X << Linea(FormatoPascal(QStringLiteral("%.4f"), {Renglones->FieldByName(QStringLiteral("rCantidad")).AsFloat()}) +
               QStringLiteral(" ") + Renglones->FieldByName(QStringLiteral("sNombre")).AsString());
    if (ImprimirDivisorDeItems) X << LineaVacia();
  }
  X << EscPos::Izquierda << LineaGuiones() << EscPos::NegritaNo << EscPos::Izquierda;
  const QString digitos = DigitosTicketDeCambio(TipoComprobante, pv, NumeroComprobante);
  // The height, width and caption settings must precede the barcode they apply to. BarrasSinTexto
  // turns off the printer's own caption, so the digits follow as a text line. The REF line is not
  // reduced to six digits, so a number above 999999 can be read in full there.
  X << EscPos::Centro << EscPos::BarrasSinTexto << EscPos::BarrasAlto80 << EscPos::BarrasModulo2
    << EscPos::CodigoITF(digitos.toLatin1()) << Linea(digitos)
    << Linea(QStringLiteral("REF: ") + TipoComprobante + QStringLiteral(" ") + Ceros(pv, 4) + QStringLiteral("-") +
             Ceros(NumeroComprobante, 8));
  AgregarPies(X);
  // Bold and alignment are put back before the cut, since printer modes outlast it and could carry
  // over into the next job.
  X << EscPos::Negrita << EscPos::Centro << LineaGuiones() << Linea(QStringLiteral("NO VALIDO COMO FACTURA")) << LineaGuiones()
    << EscPos::NegritaNo << EscPos::Izquierda << EscPos::Corte;
  return X;
}

void ImprimirTicketDeCambio(TDataSet* Renglones, TDataSet* Clientes, TDataSet* Vendedores,
                            const QString& TipoComprobante, qint64 NumeroComprobante, bool EsCAEA,
                            const QString& Impresora, bool MostrarEstado) {
  if (Impresora == rsninguna) return;
  const TListaTrabajo lista = ArmarTicketDeCambio(Renglones, Clientes, Vendedores, TipoComprobante, NumeroComprobante, EsCAEA);
  if (EnviarTrabajo(lista, Impresora, QStringLiteral("Ticket de Cambio"), QStringLiteral("Mostrova - Documento"),
                    MostrarEstado) == TRutaImpresion::Local &&
      MostrarEstado)
    ProcesarMensajes();
}

TListaTrabajo ArmarVales(TDataSet* Renglones, const QString& TipoComprobante, qint64 NumeroComprobante,
                         TDataSet* Vendedores) {
  TListaTrabajo X;
  // Only tells whether the dataset has this optional column; the value is fetched again on each
  // row.
  const auto leyenda = Renglones->FindField(QStringLiteral("sLeyendaComanda"));
  for (Renglones->First(); !Renglones->Eof(); Renglones->Next()) {
    const double cantidad = Renglones->FieldByName(QStringLiteral("rCantidad")).AsFloat();
    if (cantidad <= 0) continue;
    // A fraction earns a whole voucher: 1.5 gives 2. Taking off 1e-9 first keeps a floating-point
    // residue from adding one more, so 3.0000000001 gives 3, not 4.
    const int vales = int(std::ceil(cantidad - 1e-9));
    QString nombre = Renglones->FieldByName(QStringLiteral("sNombre")).AsString();
    if (leyenda) {
      const auto campo = Renglones->FindField(QStringLiteral("sLeyendaComanda"));
      // A legend that is null or only blanks does not replace the product's name.
      if (campo && !campo->IsNull() && !campo->AsString().trimmed().isEmpty()) nombre = campo->AsString().trimmed();
    }
    for (int i = 0; i < vales; ++i) {
      X << EscPos::Izquierda << EscPos::Negrita << EscPos::Centro << SeparadorCorto() << Linea(QStringLiteral("VALE PARA CAMBIAR"))
        << SeparadorCorto() << EscPos::Doble << EscPos::Negrita << Linea(FormatoPascal(QStringLiteral("1 X %-30s"), {nombre}))
        << EscPos::NegritaNo << EscPos::Normal << EscPos::Centro << SeparadorCorto();
      // Without a document number the voucher loses its whole identification block: time,
      // document, operator and seller.
      if (NumeroComprobante > 0) {
        X << EscPos::Centro
          << Linea(FormatoPascal(QStringLiteral("dd/mm/yy HH:MM:ss"), {MomentoImpresion()}) + QStringLiteral("  ") +
                   TipoComprobante + Ceros(idPV, 4) + QStringLiteral("-") + Ceros(NumeroComprobante, 8))
          << Linea(QStringLiteral("Operador: ") + ObtenerUsuarioSinRealm(lastuser));
        if (Vendedores && Vendedores->Active() && !Vendedores->IsEmpty())
          X << Linea(QStringLiteral("Vendedor: ") + Campo(Vendedores, "sApellido") + QStringLiteral(", ") +
                     Campo(Vendedores, "sNombre"));
      }
      // Inside the inner loop, so a line of three units gives three separate pieces of paper.
      X << EscPos::Corte;
    }
  }
  return X;
}

void ImprimirVale(TDataSet* Renglones, const QString& TipoComprobante, qint64 NumeroComprobante,
                  const QString& Impresora, bool MostrarEstado, TDataSet* Vendedores) {
  if (Impresora == rsninguna) return;
  const TListaTrabajo lista = ArmarVales(Renglones, TipoComprobante, NumeroComprobante, Vendedores);
  if (EnviarTrabajo(lista, Impresora, QStringLiteral("Vale"), QStringLiteral("Mostrova - Vale"), MostrarEstado) ==
          TRutaImpresion::Local &&
      MostrarEstado)
    ProcesarMensajes();
}
