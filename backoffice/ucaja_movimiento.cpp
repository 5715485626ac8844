// A manual cash movement's rules, rows and voucher.
#include "backoffice/ucaja_movimiento.h"

#include "accounts/ucierrecaja.h"
#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "settings/variables_configuracion.h"

#include <QVariant>

namespace {

// Compared whole and with its case against ProtocoloImpresora, both when deciding whether the
// dialog can print and when choosing the route.
const QString kHasarHttp = QStringLiteral("HASAR 2DA GEN HTTP");

void Asignar(TMemTable& Tabla, const char* Campo, const QVariant& Valor) {
  Tabla.FieldByName(QString::fromLatin1(Campo)).SetValue(Valor);
}

}  // namespace

// The result is a multiplier for the typed amount: with -1 stored, 500 becomes -500 in
// CompletarFilaMovCajaDialogo.
int SignoTipoMovCaja(const QString& IdTipo) {
  if (IdTipo.isEmpty()) return 1;
  TMemTable t;
  QString error;
  if (!CargarQueryDesdeFS(QStringLiteral("SELECT iSumaResta FROM TiposMovCaja WHERE id=") + QuotedStr(IdTipo), t,
                          &error)) {
    // Only a failed read is logged; a kind that is simply not in the table falls to 1 silently
    // just below.
    EscribirLogError(QStringLiteral("Movimiento de Caja: no se puede leer el tipo ") + IdTipo + QStringLiteral(": ") +
                     error);
    return 1;
  }
  if (t.IsEmpty() || t.FieldCount() == 0) return 1;
  t.First();
  const QVariant v = t.Valor(0);
  // Only a stored direction counts: a kind without one adds, as the closing counts it.
  if (v.isNull()) return 1;
  const int signo = v.toInt();
  // A stored 0 would wipe out the amount when multiplied, so it counts as adding. Other numbers
  // pass unchanged.
  return signo == 0 ? 1 : signo;
}

bool ImporteMovCajaAdmitido(double ImporteFirmado) { return ImporteFirmado != 0; }

bool CompletarFilaMovCajaDialogo(TMemTable& Fila, int Signo) {
  // Must be read before bAnulado is set back to 'F' below, or the print choice is lost.
  const bool imprimir = Fila.FieldByName(QStringLiteral("bAnulado")).AsString() == QLatin1String("T");
  // Multiplies what the row already holds, so call this once per row: a second call with -1 would
  // turn -500 back into 500.
  Asignar(Fila, "rImporte", Fila.FieldByName(QStringLiteral("rImporte")).AsFloat() * Signo);
  Asignar(Fila, "bAnulado", QStringLiteral("F"));
  Asignar(Fila, "sCondPago", QStringLiteral("EFECTIVO"));
  return imprimir;
}

// Unlike the dialog's routine this one opens and posts the row itself, and it takes the amount
// already signed. The id is returned so that the caller can find the stored movement again, as the
// voucher does.
QString AgregarFilaMovCajaPanel(TMemTable& Tabla, const TMovCajaPanel& Datos) {
  QString id = CrearGUID();
  while (Tabla.Locate(QStringLiteral("id"), id)) id = CrearGUID();
  Tabla.Append();
  Asignar(Tabla, "id", id);
  Asignar(Tabla, "idEmpresa", idEmpresa);
  Asignar(Tabla, "fMovimiento", FechaAISOUTC(AhoraFH()));
  Asignar(Tabla, "idPV", idPV);
  Asignar(Tabla, "idCaja", Datos.IdCaja);
  Asignar(Tabla, "sObservacion", Datos.Observacion);
  Asignar(Tabla, "rImporte", Datos.ImporteFirmado);
  // The name is stored beside the id because the readers fall back to it when idTipoMovCaja is
  // null, which is the case for the fixed entries.
  Asignar(Tabla, "sTipoMovCaja", Datos.NombreTipo);
  // The fixed "Ingresos"/"Egresos" entries stand for no kind: the column stays null, not empty.
  Asignar(Tabla, "idTipoMovCaja", Datos.IdTipo.isEmpty() ? QVariant() : QVariant(Datos.IdTipo));
  Asignar(Tabla, "bAnulado", QStringLiteral("F"));
  Asignar(Tabla, "sCondPago", QStringLiteral("EFECTIVO"));
  Tabla.Post();
  return id;
}

bool DatosComprobanteMovCajaGuardado(const QString& IdMovCaja, const QString& Operador, TComprobanteMovCaja& Datos) {
  TMemTable t;
  QString error;
  const QString sql = QStringLiteral(
                          "SELECT MC.idPV, IFNULL((SELECT T.sTipoMovCaja FROM TiposMovCaja T WHERE "
                          "T.id=MC.idTipoMovCaja), MC.sTipoMovCaja) AS sTipo, MC.rImporte, MC.sObservacion "
                          "FROM MovCaja MC WHERE MC.id=") +
                      QuotedStr(IdMovCaja);
  // A movement that does not exist fails like a query error, only with nothing after the colon in
  // the log. Datos is not touched in either case.
  if (!CargarQueryDesdeFS(sql, t, &error) || t.IsEmpty()) {
    EscribirLogError(QStringLiteral("Movimiento de Caja: no se puede leer el movimiento ") + IdMovCaja +
                     QStringLiteral(": ") + error);
    return false;
  }
  t.First();
  Datos.PuntoVenta = t.FieldByName(QStringLiteral("idPV")).AsInteger();
  Datos.Sucursal = idSucursal;
  // The voucher carries the moment of printing, not the movement's own fMovimiento.
  Datos.Fecha = AhoraFH();
  Datos.Tipo = t.FieldByName(QStringLiteral("sTipo")).AsString();
  Datos.Importe = t.FieldByName(QStringLiteral("rImporte")).AsFloat();
  Datos.Observacion = t.FieldByName(QStringLiteral("sObservacion")).AsString();
  Datos.Operador = Operador;
  return true;
}

bool ImpresoraTicketsActiva() {
  return UsarImpresoraPOS &&
         (ProtocoloImpresoraPOS == QLatin1String("ESC/POS") || ProtocoloImpresoraPOS == QLatin1String("RASTER"));
}

bool ComprobanteMovCajaImprimible(TOrigenMovCaja Origen) {
  // Checked first, so the dialog can print even with the receipt printer switched off.
  // EnviarComprobanteMovCaja repeats this test to choose the route; the two must change together.
  if (Origen == TOrigenMovCaja::Dialogo && ProtocoloImpresora == kHasarHttp) return true;
  return ImpresoraTicketsActiva();
}

bool EnviarComprobanteMovCaja(const TListaTrabajo& Lineas, TOrigenMovCaja Origen) {
  try {
    if (Origen == TOrigenMovCaja::Dialogo && ProtocoloImpresora == kHasarHttp) {
      // This route reports no result, so returning without an exception counts as printed.
      ImprimirDocumentoGenericoHasar(Lineas);
      return true;
    }
    const QString nombreRed = Origen == TOrigenMovCaja::Dialogo ? QStringLiteral("Movimiento de Caja")
                                                                : QStringLiteral("Movimiento de Caja desde el Panel");
    // A send that found no route raises nothing; it has to be told apart by Ninguna to give false.
    return EnviarTrabajo(Lineas, Impresora, nombreRed, QStringLiteral("Mostrova - Movimiento de Caja"), true) !=
           TRutaImpresion::Ninguna;
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("Movimiento de Caja - comprobante: ") + MensajeDe(e));
    return false;
  }
}

bool ImprimirComprobanteMovCaja(const QString& IdMovCaja, const QString& Operador, TOrigenMovCaja Origen) {
  // Asked first, so that with no usable printer the movement is not even read and nothing is
  // logged.
  if (!ComprobanteMovCajaImprimible(Origen)) return false;
  TComprobanteMovCaja datos;
  if (!DatosComprobanteMovCajaGuardado(IdMovCaja, Operador, datos)) return false;
  return EnviarComprobanteMovCaja(ArmarComprobanteMovCaja(datos, Origen == TOrigenMovCaja::Dialogo), Origen);
}
