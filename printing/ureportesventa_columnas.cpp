// The calculated columns of the bound sale and items, and the small texts the loaders share.

#include "data/globales_textos.h"
#include "printing/ureportesventa.h"

namespace {

// The index must be a valid column; TextoCampo checks it before calling.
QString Texto(TDataSet& ds, int campo) { return ds.Valor(campo).isNull() ? QString() : ds.Valor(campo).toString(); }

// Parses the value's text with a point as decimal separator, so "10.5" gives 10.5 while "10,5"
// fails. A missing column, a null and unreadable text all give 0; ok tells these from a real zero.
double Numero(TDataSet& ds, const QString& nombre, bool* ok = nullptr) {
  const int c = ds.IndiceCampo(nombre);
  bool b = false;
  double n = 0;
  if (c >= 0 && !ds.Valor(c).isNull()) n = ds.Valor(c).toString().trimmed().toDouble(&b);
  if (ok) *ok = b;
  return b ? n : 0;
}

QString TextoCampo(TDataSet& ds, const QString& nombre) {
  const int c = ds.IndiceCampo(nombre);
  return c < 0 ? QString() : Texto(ds, c);
}

// The source's columns plus the calculated ones (as Flotante or Texto).
void Estructura(TDataSet& origen, TMemTable& destino, const QList<QPair<QString, TTipoCampo>>& extra) {
  // Old rows and columns are dropped first, so the same destination can be filled again for each
  // document.
  destino.Close();
  destino.ClearFieldDefs();
  for (const TDefCampo& d : origen.DefinicionesCampos())
    if (!std::any_of(extra.begin(), extra.end(), [&](const auto& e) { return e.first.compare(d.Nombre, Qt::CaseInsensitive) == 0; }))
      destino.AddFieldDef(d.Nombre, d.Tipo, d.Tamano);
  // Calculated columns go last, in the order of the list, and a source column with the same name
  // was left out above. The callers rely on this to reach them by counting back from the end.
  for (const auto& e : extra) destino.AddFieldDef(e.first, e.second, e.second == TTipoCampo::Texto ? 200 : 0);
  destino.CreateTable();
  destino.Open();
}

// Matches by name because the positions in source and copy can differ. A column the source lacks
// stays null until the caller fills it.
std::vector<QVariant> FilaActual(TDataSet& origen, TMemTable& destino) {
  std::vector<QVariant> v(size_t(destino.FieldCount()));
  for (int i = 0; i < destino.FieldCount(); ++i) {
    const int c = origen.IndiceCampo(destino.DefCampo(i).Nombre);
    if (c >= 0) v[size_t(i)] = origen.Valor(c);
  }
  return v;
}

}  // namespace

// "FCA" gives "A"; a code shorter than three characters gives an empty letter.
QString LetraDocumento(const QString& idTipoDoc) { return idTipoDoc.mid(2, 1).toUpper(); }
QString ClaseDocumento(const QString& idTipoDoc) { return idTipoDoc.left(1).toUpper(); }

QString TextoTipoDocumento(const QString& idTipoDoc) {
  static const QHash<QString, QString> tipos = {
      {QStringLiteral("FCA"), QStringLiteral("Tipo 001")}, {QStringLiteral("FCB"), QStringLiteral("Tipo 006")},
      {QStringLiteral("FCC"), QStringLiteral("Tipo 011")}, {QStringLiteral("FCM"), QStringLiteral("Tipo 051")},
      {QStringLiteral("NCA"), QStringLiteral("Tipo 003")}, {QStringLiteral("NCB"), QStringLiteral("Tipo 008")},
      {QStringLiteral("NCC"), QStringLiteral("Tipo 013")}, {QStringLiteral("NCM"), QStringLiteral("Tipo 053")}};
  // The lookup is case-sensitive: "fca" finds nothing here, although LetraDocumento still gives
  // "A" for it.
  return tipos.value(idTipoDoc);
}

QString FormatoLineaImporte(const QString& Texto, const QString& Importe, int Ancho) {
  // An amount longer than Ancho is not cut, so the line grows. "IVA 21%" with "189,00" makes 7 + 1
  // + 16 = 24 characters.
  return Texto + QLatin1Char(' ') + Importe.rightJustified(Ancho, QLatin1Char(' '));
}

QString AlicuotaCorta(double Alicuota) {
  // The 'g' format drops trailing zeros, so 21.0 becomes "21", and 15 digits hide binary rounding
  // noise.
  QString t = QString::number(Alicuota, 'g', 15);
  return t.replace(QLatin1Char('.'), SeparadorDecimal());
}

void CopiarVentaConCalculadas(TDataSet& Venta, TMemTable& Destino) {
  Estructura(Venta, Destino,
             {{kColLetra, TTipoCampo::Texto}, {kColClase, TTipoCampo::Texto}, {kColTituloFactura, TTipoCampo::Texto},
              {kColCondVentaTexto, TTipoCampo::Texto}, {kColCuitODNI, TTipoCampo::Texto}});
  // Without a current row the copy stays open and empty but has all its columns, so the template
  // can still be bound to it.
  if (Venta.RecNo() < 0) return;
  std::vector<QVariant> fila = FilaActual(Venta, Destino);
  const QString tipo = TextoCampo(Venta, QStringLiteral("idTipoDoc"));
  const QString clase = ClaseDocumento(tipo);
  const QString cuit = TextoCampo(Venta, QStringLiteral("sCuit"));
  const int n = Destino.FieldCount();
  // The offsets follow the order of the list given to Estructura. With 30 source columns the
  // calculated ones sit at 30 to 34, and a column added to the list shifts them all.
  fila[size_t(n - 5)] = LetraDocumento(tipo);
  fila[size_t(n - 4)] = clase;
  // Any first character other than P or N, even none, reads as an invoice.
  fila[size_t(n - 3)] = clase == QLatin1String("P")   ? QStringLiteral("No válido como factura")
                        : clase == QLatin1String("N") ? QStringLiteral("Nota de Crédito")
                                                      : QStringLiteral("Factura");
  fila[size_t(n - 2)] = TextoCampo(Venta, QStringLiteral("sCondVenta")) == QLatin1String("CDO")
                            ? QStringLiteral("CONTADO")
                            : QStringLiteral("CUENTA CORRIENTE");
  fila[size_t(n - 1)] = cuit.isEmpty() ? TextoCampo(Venta, QStringLiteral("sDNI")) : cuit;
  Destino.AgregarFila(std::move(fila));
  Destino.First();
}

void CopiarItemsConCalculadas(TDataSet& Items, const QString& Letra, bool Rollo, TMemTable& Destino) {
  Estructura(Items, Destino,
             {{kColCodigo, TTipoCampo::Texto}, {kColDescripcion, TTipoCampo::Texto},
              {kColPrecioUnitario, TTipoCampo::Flotante}, {kColSubtotal, TTipoCampo::Flotante}});
  const bool a = Letra == QLatin1String("A");
  const int n = Destino.FieldCount();
  for (int f = 0; f < Items.RecordCount(); ++f) {
    Items.MoverA(f);
    std::vector<QVariant> fila = FilaActual(Items, Destino);
    const QString ean = TextoCampo(Items, QStringLiteral("sEAN"));
    // An EAN of another length, such as 8 digits, gives way to the product code.
    fila[size_t(n - 4)] = ean.size() == 13 ? ean : TextoCampo(Items, QStringLiteral("sCodProducto"));
    QString desc = TextoCampo(Items, QStringLiteral("sProducto"));
    if (a) desc += QStringLiteral("(") + AlicuotaCorta(Numero(Items, QStringLiteral("rPorcIVA"))) + QStringLiteral(")");
    fila[size_t(n - 3)] = desc;
    const double cantidad = Numero(Items, QStringLiteral("rCantidad"));
    const double neto = Numero(Items, QStringLiteral("rNeto"));
    const double precio = Numero(Items, QStringLiteral("rPrecioU"));
    if (a) {
      // A zero quantity gives a price of 0 instead of a division by zero. A net of 900 for 3 units
      // gives 300.
      fila[size_t(n - 2)] = cantidad != 0 ? neto / cantidad : 0.0;
      fila[size_t(n - 1)] = neto;
    } else {
      fila[size_t(n - 2)] = precio;
      // For the roll, 2 units at 150 give 300 whatever rTotal holds.
      fila[size_t(n - 1)] = Rollo ? precio * cantidad : Numero(Items, QStringLiteral("rTotal"));
    }
    Destino.AgregarFila(std::move(fila));
  }
  // Both cursors return to the first row; First is skipped on an empty table.
  if (Items.RecordCount() > 0) Items.First();
  if (Destino.RecordCount() > 0) Destino.First();
}
