/*
 * Composes the kitchen order as a list of raw printer entries and sends it to one printer. The
 * lines table is first copied into plain rows; main lines are then printed from the copy, their
 * add-ons are found in it by parent key, and their options come from the sale object.
 * ImprimirComandaCocina settles whether the printer can be used before anything is composed, then
 * logs and hands over the finished job.
 */
#include "printing/ucomandacocina.h"

#include "data/globales.h"
#include "data/globales_utilidades.h"
#include "platform/memtable.h"
#include "printing/ucomandas.h"
#include "printing/ucomandas_comun.h"
#include "printing/udocumentos_comun.h"
#include "printing/uescpos.h"
#include "printing/uformatopascal.h"
#include "sale/uRengVentas.h"
#include "settings/variables_configuracion.h"

#include <vector>

namespace {

// A copy of one sale line. Texto is what a main line prints, the kitchen legend or else the name;
// add-on lines print sNombre.
struct TFilaCocina {
  QString idRenglon, idProducto, sIDRenglonPadre, sNombre, Texto;
  bool EsAdicional = false;
  double rCantidad = 0;
};

// A missing column and a null both read as empty text, so tables without some of the columns still
// work.
QString TextoDe(TDataSet& d, const char* Nombre) {
  const auto c = d.FindField(QString::fromLatin1(Nombre));
  return c && !c->IsNull() ? c->AsString() : QString();
}

// The rows of the lines table in table order, its filter lifted meanwhile and put back.
std::vector<TFilaCocina> LeerFilas(TMemTable& Renglones) {
  std::vector<TFilaCocina> filas;
  // A closed table gives no rows, and the order then prints without item lines.
  if (!Renglones.Active()) return filas;
  TFiltroLevantado filtro(Renglones);
  const bool conLeyenda = Renglones.FindField(QStringLiteral("sLeyendaComanda")).has_value();
  for (Renglones.First(); !Renglones.Eof(); Renglones.Next()) {
    TFilaCocina f;
    // This key and the parent key are both trimmed because they are compared with each other
    // later; padding on one side would lose the add-on.
    f.idRenglon = TextoDe(Renglones, "idRenglon").trimmed();
    f.idProducto = TextoDe(Renglones, "idProducto");
    f.sIDRenglonPadre = TextoDe(Renglones, "sIDRenglonPadre").trimmed();
    f.sNombre = TextoDe(Renglones, "sNombre");
    f.EsAdicional = TextoDe(Renglones, "bEsAdicional") == QLatin1String("T");
    f.rCantidad = Renglones.FieldByName(QStringLiteral("rCantidad")).AsFloat();
    const QString leyenda = conLeyenda ? TextoDe(Renglones, "sLeyendaComanda").trimmed() : QString();
    f.Texto = leyenda.isEmpty() ? f.sNombre : leyenda;
    filas.push_back(f);
  }
  return filas;
}

// Pads but does not cut: 125 with a width of 8 gives "00000125", and a longer number keeps all its
// digits.
QString Ceros(qint64 v, int n) { return QStringLiteral("%1").arg(v, n, 10, QLatin1Char('0')); }

}  // namespace

TListaTrabajo ArmarComandaCocina(TMemTable& Renglones, TMemTable* Vendedores, const QString& TipoComprobante,
                                 qint64 NumeroComprobante, const QString& NombreCliente, bool ConOpcionales, bool EsCAEA,
                                 const TVentaEnCurso* Venta) {
  TListaTrabajo X;
  const QByteArray guiones = SeparadorCorto();
  // The heading: the document's number once there is one, the seller where there are several.
  X << EscPos::Izquierda << EscPos::Negrita << EscPos::Centro << guiones << LineaCruda(QStringLiteral("    COMANDA DE COCINA"))
    << guiones << EscPos::Izquierda << EscPos::NegritaNo;
  if (NumeroComprobante > 0)
    X << LineaCruda(QStringLiteral("NUMERO: ") + Ceros(PuntoVentaMostrado(EsCAEA), 4) + QStringLiteral("-") +
                    Ceros(NumeroComprobante, 8));
  else
    X << LineaCruda(QStringLiteral("[VENTA ABIERTA]/[IMPRESION]"));
  if (HayVariosVendedores(Vendedores)) X << LineaCruda(LineaVendedor(Vendedores));
  X << EscPos::Centro << guiones << EscPos::Izquierda << LineaCruda(QStringLiteral("Cant./Descripcion")) << EscPos::Centro
    << guiones << EscPos::Izquierda;
  // The main lines, each with its add-on lines once and then its options.
  const std::vector<TFilaCocina> filas = LeerFilas(Renglones);
  for (const TFilaCocina& f : filas) {
    // Add-ons are reached just through their parent below, so one whose parent is not found does
    // not print.
    if (f.EsAdicional) continue;
    X << Linea(FormatoPascal(QStringLiteral("%.4f X %-30s"), {f.rCantidad, SinControles(f.Texto)}));
    if (ConOpcionales) {
      // The whole block hangs on this lookup: when the sale has no matching line, the add-ons are
      // left out along with the options.
      if (const TRengVentas* r = RenglonDeVenta(Venta, f.idRenglon, f.idProducto)) {
        // Searches all the rows for each line, so an add-on may stand anywhere in the table, even
        // before its parent. The test for an empty key keeps rows without a parent from attaching
        // to a line that has no id.
        for (const TFilaCocina& a : filas)
          if (!f.idRenglon.isEmpty() && a.sIDRenglonPadre == f.idRenglon)
            X << LineaCruda(FormatoPascal(QStringLiteral("    +(%.2f X %-25s)"), {a.rCantidad, SinControles(a.sNombre)}));
        RecorrerOpcionales(*r, [&X](double Cantidad, const QString& Nombre) {
          X << LineaCruda(FormatoPascal(QStringLiteral("    *(%.4f X %-25s)"), {Cantidad, SinControles(Nombre)}));
        });
      }
    }
    // Runs after each main line, even when ImprimirComandaCocina was told not to process messages.
    // The loop walks the copied rows, but Venta is read through its pointer until the end and must
    // stay alive meanwhile.
    ProcesarMensajes();
  }
  // The pick-up code, where the order prints when the ticket closes, for the counter to call.
  if (UsarImpresoraPOSComanda && ImprimirComandaAlCerrarTicket) {
    X << EscPos::Centro << guiones << EscPos::Doble << EscPos::Negrita
      << LineaCruda(QStringLiteral("NUMERO: ") + CodigoRetiroComanda(TipoComprobante, NumeroComprobante));
    if (!NombreCliente.trimmed().isEmpty()) X << LineaCruda(QStringLiteral("NOMBRE: ") + NombreCliente);
    X << EscPos::Normal;
  }
  X << EscPos::Centro << guiones << EscPos::Corte;
  return X;
}

void ImprimirComandaCocina(TMemTable& Renglones, TMemTable* Vendedores, const QString& TipoComprobante,
                           qint64 NumeroComprobante, const QString& Impresora, const QString& NombreCliente,
                           bool ConProcesarMensajes, bool ConOpcionales, bool EsCAEA, const TVentaEnCurso* Venta) {
  if (Impresora == rsninguna) return;
  // Asked first because the installed printers are consulted only for a printer that is not a
  // network one.
  const bool red = EsImpresoraDeRed(Impresora);
  if (!red && !ExisteImpresora(Impresora)) return;
  const TListaTrabajo X =
      ArmarComandaCocina(Renglones, Vendedores, TipoComprobante, NumeroComprobante, NombreCliente, ConOpcionales, EsCAEA, Venta);
  EscribirLogTiempo((red ? QStringLiteral("EsImpresoraTCP = true : ") : QStringLiteral("EsImpresora = true : ")) + Impresora);
  // Messages are processed here just when the job went by the local route and the caller asked for
  // it.
  if (EnviarTrabajo(X, Impresora, QStringLiteral("Comanda"), QStringLiteral("Mostrova - Comanda"), false) ==
          TRutaImpresion::Local &&
      ConProcesarMensajes)
    ProcesarMensajes();
}
