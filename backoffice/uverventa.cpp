// The stored-sale viewer's statements and label texts.
#include "backoffice/uverventa.h"

#include "data/globales.h"
#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/utabla.h"
#include "platform/memtable.h"

namespace {

// Databases on an older model have no CAEA point of sale.
bool VentasTieneIdPVCAEA() {
  // The answer picks the point-of-sale expression in the header statement: without a column list
  // for Ventas, that statement falls back to the plain idPV.
  TListaColumnas* lista = ListaColumnasDe(QStringLiteral("Ventas"));
  if (!lista) return false;
  // An empty list means the structure has not been loaded yet. The same pointer is read again
  // below, so the load has to fill this very list; if it stays empty the column counts as absent.
  if (lista->Count() == 0) (void)CreaEstructuraEnStringList(QStringLiteral("Ventas"));  // a failure is logged there
  return lista->Contiene(QStringLiteral("idpvcaea"));
}

// A column the table lacks gives an empty text, so its label stays blank.
QString Texto(TMemTable& t, const char* Campo) {
  const auto f = t.FindField(QLatin1String(Campo));
  return f ? f->AsString() : QString();
}

QString Importe(double Valor) { return AgregarSimboloMoneda(FormatearImporte(Valor)); }

}  // namespace

// The number is padded on the left and cut from the right: point of sale 3 becomes '00003' and
// then '0003', and document 1234 becomes '00001234'. All five markers are filled by one arg call,
// so a "%1" inside the id is not replaced in turn; the strftime codes survive because no digit
// follows their percent sign.
QString SentenciaCabeceraVerVenta(const QString& IdVenta) {
  const QString pv = VentasTieneIdPVCAEA()
                         ? QStringLiteral("(CASE WHEN V.idPVCAEA > 0 THEN V.idPVCAEA ELSE V.idPV END)")
                         : QStringLiteral("V.idPV");
  // The seller is looked up once per column; a sale without one reads "Mostrador, Principal". A
  // seller stored without a first name shows the surname alone, so only a missing seller gets
  // the placeholder name.
  const QString vendedor =
      QStringLiteral("(SELECT %1 FROM Vendedores VE WHERE VE.sCodVendedor = V.sCodVendedor LIMIT 1)");
  // The scalar lookup gives NULL both for a missing seller and for a NULL first name; EXISTS tells
  // the two apart.
  const QString hayVendedor =
      QStringLiteral("EXISTS (SELECT 1 FROM Vendedores VE WHERE VE.sCodVendedor = V.sCodVendedor)");
  // A sale whose customer row is missing is still shown (without customer), hence the outer join.
  return QStringLiteral(
             "SELECT V.id, strftime('%d/%m/%Y %H:%M:%S', V.fCreacion, 'localtime') AS Fecha, "
             "C.sDomicilio AS Direccion, C.sTelefono AS Telefono, "
             "IFNULL(%1, 'Mostrador') AS ApellidoVendedor, "
             "CASE WHEN %2 THEN IFNULL(%3, '') ELSE 'Principal' END AS NombreVendedor, "
             "C.sRazonSocial AS Cliente, "
             "ABS(IFNULL(V.rTotBruto, 0)) AS TotBruto, ABS(IFNULL(V.rTotDescuento, 0)) AS TotDescuentos, "
             "ABS(IFNULL(V.rTotPromociones, 0)) AS TotPromociones, ABS(IFNULL(V.rTotImpuestos, 0)) AS TotImpuestos, "
             "ABS(IFNULL(V.rTotNeto, 0)) AS TotNeto, "
             "substr('0000' || %4, -4, 4) || '-' || substr('00000000' || V.idNumDoc, -8, 8) AS Comprobante "
             "FROM Ventas V LEFT JOIN Clientes C ON V.idCliente = C.id "
             "WHERE V.id = %5")
      .arg(vendedor.arg(QStringLiteral("VE.sApellido")), hayVendedor, vendedor.arg(QStringLiteral("VE.sNombre")), pv,
           QuotedStr(IdVenta));
}

// Quantities and amounts keep their stored sign here, unlike the header's totals.
QString SentenciaItemsVerVenta(const QString& IdVenta) {
  return QStringLiteral(
             "SELECT VI.id, VI.idNumLinea AS Numero, P.sCodProducto AS Codigo, P.sNombre AS Producto, "
             "VI.rPrecioU AS Precio, VI.rCantidad AS Cantidad, VI.rDescuentos AS Descuentos, VI.rTotal AS Total "
             "FROM VentasItems VI JOIN Productos P ON P.id = VI.idProducto "
             "WHERE VI.idVenta = %1 ORDER BY VI.idNumLinea")
      .arg(QuotedStr(IdVenta));
}

// Field names here must match the header statement's aliases, and the values come from the table's
// current row.
TTextosVerVenta TextosVerVenta(TMemTable& Cabecera) {
  TTextosVerVenta t;
  // Leaving before the amounts are formatted keeps them empty instead of showing a zero amount.
  if (!Cabecera.Active() || Cabecera.IsEmpty()) return t;
  t.Fecha = Texto(Cabecera, "Fecha");
  const QString nombre = Texto(Cabecera, "NombreVendedor");
  t.Vendedor = Texto(Cabecera, "ApellidoVendedor");
  if (!nombre.isEmpty()) t.Vendedor += QStringLiteral(", ") + nombre;
  t.Cliente = Texto(Cabecera, "Cliente");
  t.Direccion = Texto(Cabecera, "Direccion");
  t.Numero = Texto(Cabecera, "Comprobante");
  auto monto = [&](const char* Campo) {
    const auto f = Cabecera.FindField(QLatin1String(Campo));
    return f ? f->AsFloat() : 0.0;
  };
  t.TotNeto = Importe(monto("TotNeto"));
  // Both parts arrive unsigned from the statement, so discounts of 100 and promotions of 50 show
  // as 150.
  t.TotDescuentos = Importe(monto("TotDescuentos") + monto("TotPromociones"));
  t.TotImpuestos = Importe(monto("TotImpuestos"));
  t.TotBruto = Importe(monto("TotBruto"));
  return t;
}

// True means that both statements ran, not that the sale exists: an unknown id gives an empty
// header and still returns true.
bool CargarVerVenta(const QString& IdVenta, TMemTable& Cabecera, TMemTable& Items, QString* Error) {
  if (!CargarQueryDesdeFS(SentenciaCabeceraVerVenta(IdVenta), Cabecera, Error)) return false;
  if (!Cabecera.IsEmpty()) Cabecera.First();
  if (!CargarQueryDesdeFS(SentenciaItemsVerVenta(IdVenta), Items, Error)) return false;
  if (!Items.IsEmpty()) Items.First();
  return true;
}
