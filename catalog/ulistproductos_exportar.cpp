/*
 * Turns the product list's filters and ticked rows into what leaves the program: an SQL statement
 * for the catalogue sheet and the bytes of two scale files. The headers and the statement are
 * built from the same column table, so they agree in order and number. For the scales, the ticked
 * rows are first copied out of the dataset into plain structures, and either text builder then
 * works on that copy without touching the list. The label reader stands apart: it takes a JSON
 * array from disk and hands back ids or an error text.
 */
#include "catalog/ulistproductos_exportar.h"

#include "data/globales_textos.h"
#include "platform/dataset.h"
#include "platform/json.h"
#include "printing/uformatopascal.h"

#include <QFile>

const QString NombreHojaProductos = QStringLiteral("Productos");

namespace {

const QString kP = QStringLiteral("\"Productos\".");

QString Alias(const QString& Expresion, const QString& Encabezado) {
  return Expresion + QStringLiteral(" AS \"") + Encabezado + QLatin1Char('"');
}

// Tests for the stored 'T', so 'F', NULL or another value falls to the ELSE and comes out as 'N'.
QString SiNo(const QString& Columna) {
  return QStringLiteral("CASE WHEN %1%2 = 'T' THEN 'S' ELSE 'N' END").arg(kP, Columna);
}

// The export's columns: the header and the expression it is read from.
struct TColumnaExportada {
  QString Encabezado, Expresion;
};

// Gives 27 columns: 7 fixed ones, 8 further price lists and 12 more. A column moved or renamed
// here changes the headers and the statement together, and with them the layout the import
// expects.
std::vector<TColumnaExportada> ColumnasExportadas() {
  std::vector<TColumnaExportada> c = {{QStringLiteral("*Codigo"), kP + QStringLiteral("sCodProducto")},
                                      {QStringLiteral("*Descripcion"), kP + QStringLiteral("sNombre")},
                                      {QStringLiteral("Codigo de Barras"), kP + QStringLiteral("sEAN")},
                                      {QStringLiteral("Codigo de Barras 2"), kP + QStringLiteral("sEAN2")},
                                      {QStringLiteral("Familia"), QStringLiteral("\"Familias\".sFamilia")},
                                      {QStringLiteral("*Costo"), kP + QStringLiteral("rCostoU")},
                                      {QStringLiteral("*Precio de Venta"), kP + QStringLiteral("rPrecioU")}};
  // Price list 1 is the unsuffixed rPrecioU above, so the numbered columns run from rPrecioU2 to
  // rPrecioU9.
  for (int i = 2; i <= 9; ++i)
    c.push_back({QStringLiteral("*Precio de Venta %1").arg(i), kP + QStringLiteral("rPrecioU%1").arg(i)});
  const std::vector<TColumnaExportada> resto = {
      {QStringLiteral("Stock Minimo"), kP + QStringLiteral("rStockMinimo")},
      {QStringLiteral("Tope de Descuento"), kP + QStringLiteral("rTopeDescuento")},
      {QStringLiteral("IVA"), kP + QStringLiteral("rPorcIVA")},
      {QStringLiteral("Pesable"), SiNo(QStringLiteral("bEsFraccionado"))},
      {QStringLiteral("Tipo"), kP + QStringLiteral("sTipoProducto")},
      {QStringLiteral("Activo"), SiNo(QStringLiteral("bActivo"))},
      {QStringLiteral("Impuesto Interno"), kP + QStringLiteral("rValorImpInterno")},
      {QStringLiteral("Publicar en Web"), SiNo(QStringLiteral("bPublicarWeb"))},
      {QStringLiteral("Unidades por bulto"), kP + QStringLiteral("rCantUnidadesPorBulto")},
      {QStringLiteral("Agrupar Por"), kP + QStringLiteral("sAgruparPor")},
      {QStringLiteral("URL de la imagen"), kP + QStringLiteral("sUrlImage1")},
      {QStringLiteral("Proveedor"), QStringLiteral("\"Proveedores\".sRazonSocial")}};
  c.insert(c.end(), resto.begin(), resto.end());
  return c;
}

// A text of the CSV file: the separator and line breaks inside it would move the later columns.
QString CampoCSV(QString Texto, QChar Separador) {
  for (QChar c : {Separador, QChar(u'\r'), QChar(u'\n')}) Texto.replace(c, QLatin1Char(' '));
  return Texto;
}

// The last 15 characters of fifteen zeros followed by the value.
QString CerosA15(const QString& Texto) { return (QStringLiteral("000000000000000") + Texto).right(15); }

// Changes characters one for one, so the length stays the same. Apart from "Á", just the letters a
// to z are converted: "Árbol" becomes "ARBOL" and "Café" becomes "CAFé".
QString NombreBalanza(QString Nombre) {
  Nombre.replace(QChar(u'Á'), QLatin1Char('A'));
  for (QChar& c : Nombre)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
  return Nombre;
}

const char kBOM[] = "\xEF\xBB\xBF";

}  // namespace

QStringList EncabezadosExportacionProductos() {
  QStringList r;
  for (const TColumnaExportada& c : ColumnasExportadas()) r << c.Encabezado;
  return r;
}

QString SentenciaExportarProductos(const TFiltrosListaProductos& Filtros) {
  // The list's conditions in their order, with what does not apply to the export switched off
  // and the modification window fixed; the family filter and the search read the joined family.
  TFiltrosListaProductos f = Filtros;
  // The FROM below joins Familias whatever the data version, so the version is raised to at least
  // 2 for the conditions to use it: 0 becomes 2 and 3 stays 3.
  f.VersionDatos = qMax(2, f.VersionDatos);
  f.SoloOferta = false;
  f.SinVentas = false;
  f.LoginEnNube = true;
  f.EnHoras = true;
  f.Con = true;
  QStringList columnas;
  for (const TColumnaExportada& c : ColumnasExportadas()) columnas << Alias(c.Expresion, c.Encabezado);
  // Both joins are inner, so a product whose idFamilia or idProveedor matches no row is left out.
  // The conditions bring their own WHERE. The cast sorts codes as numbers, 9 before 10, where text
  // order would put 10 first.
  return QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
         QStringLiteral(
             " FROM \"Productos\" JOIN \"Familias\" ON \"Familias\".id = \"Productos\".idFamilia"
             " JOIN \"Proveedores\" ON \"Proveedores\".id = \"Productos\".idProveedor") +
         CondicionesListaProductos(f) + QStringLiteral(" ORDER BY CAST(\"Productos\".sCodProducto AS INTEGER)");
}

bool LeerIdsEtiquetas(const QString& Archivo, QStringList& Ids, QString& Error) {
  // Emptied before the first check, so a failed read does not leave the caller with ids from an
  // earlier file.
  Ids.clear();
  QFile f(Archivo);
  if (!f.open(QIODevice::ReadOnly)) {
    Error = QStringLiteral("No se puede leer el archivo de etiquetas %1: %2").arg(Archivo, f.errorString());
    return false;
  }
  TJsonDocumento d;
  if (!JsonParsear(f.readAll(), d, &Error)) return false;
  if (!d.IsArray()) {
    Error = QStringLiteral("El archivo de etiquetas %1 no es una lista JSON de ids de productos").arg(Archivo);
    return false;
  }
  for (const TJsonValor& e : d.GetArray())
    if (e.IsString()) Ids << QString::fromUtf8(e.GetString(), int(e.GetStringLength()));
  return true;
}

// Reads cells by row and column index instead of moving the cursor, which is how the current row
// stays put. A closed list, or one without a Seleccionado column, gives an empty result.
std::vector<TProductoBalanza> ProductosMarcadosBalanza(TDataSet& Lista) {
  std::vector<TProductoBalanza> r;
  if (!Lista.Active()) return r;
  const int sel = Lista.IndiceCampo(QStringLiteral("Seleccionado"));
  const int familia = Lista.IndiceCampo(QStringLiteral("Familia"));
  const int codigo = Lista.IndiceCampo(QStringLiteral("Codigo"));
  const int nombre = Lista.IndiceCampo(QStringLiteral("Nombre"));
  const int ean = Lista.IndiceCampo(QStringLiteral("EAN"));
  const int precio = Lista.IndiceCampo(QStringLiteral("Precio"));
  const int pesable = Lista.IndiceCampo(QStringLiteral("bEsFraccionado"));
  // A negative index means the column is absent; it then reads as empty text, which also makes
  // Pesable false.
  auto texto = [&](int Fila, int Campo) { return Campo < 0 ? QString() : Lista.ValorEnFila(Fila, Campo).toString(); };
  for (int i = 0; sel >= 0 && i < Lista.RecordCount(); ++i) {
    if (Lista.ValorEnFila(i, sel).toInt() != 1) continue;
    TProductoBalanza p;
    p.Familia = texto(i, familia);
    p.Codigo = texto(i, codigo);
    p.Nombre = texto(i, nombre);
    p.EAN = texto(i, ean);
    p.Precio = precio < 0 ? 0.0 : Lista.ValorEnFila(i, precio).toDouble();
    p.Pesable = texto(i, pesable) == QLatin1String("T");
    r.push_back(p);
  }
  return r;
}

QByteArray TextoBalanzaCSV(const std::vector<TProductoBalanza>& Productos) {
  // With a decimal comma, a price such as 12,50 would split into two fields if the comma also
  // separated them.
  const QChar s = SeparadorDecimal() == QLatin1Char(',') ? QLatin1Char(';') : QLatin1Char(',');
  const QString fin = QStringLiteral("\r\n");
  QString t = QStringList{QStringLiteral("Nombre de la sección:"), QStringLiteral("Código de PLU"),
                          QStringLiteral("Descripción:"),          QStringLiteral("Número de PLU"),
                          QStringLiteral("Precio Lista 1"),        QStringLiteral("Precio Lista 2"),
                          QStringLiteral("Tipo de Venta"),         QStringLiteral("Vencimiento")}
                  .join(s) +
              fin;
  for (const TProductoBalanza& p : Productos) {
    // The code fills two of the eight fields, PLU code and PLU number. The second price list is
    // written as zero, and sale type and expiry are the same constants for each product.
    const QString codigo = CampoCSV(p.Codigo, s);
    t += QStringList{CampoCSV(p.Familia, s),
                     codigo,
                     CampoCSV(p.Nombre, s),
                     codigo,
                     FormatoPascal(QStringLiteral("0.00"), {p.Precio}),
                     FormatoPascal(QStringLiteral("0.00"), {0.0}),
                     QStringLiteral("S   "),
                     QStringLiteral("0")}
             .join(s) +
         fin;
  }
  return QByteArray(kBOM) + t.toUtf8();
}

QByteArray TextoBalanzaTXT(const std::vector<TProductoBalanza>& Productos) {
  if (Productos.empty()) return {};
  QString t;
  for (const TProductoBalanza& p : Productos) {
    // Code 123 becomes 000000000000123, and an empty barcode becomes fifteen zeros. The line adds
    // up to 15+15+15+100+15+1 = 161 characters before CR LF when the name has no more than 100.
    const QString codigo = CerosA15(p.Codigo);
    t += FormatoPascal(QStringLiteral("%-15s%-15s%-15s%-100s%-15s%s"),
                       {codigo, codigo, CerosA15(p.EAN), NombreBalanza(p.Nombre),
                        CerosA15(FormatoPascal(QStringLiteral("0.000"), {p.Precio})),
                        p.Pesable ? QStringLiteral("P") : QStringLiteral("U")}) +
         QStringLiteral("\r\n");
  }
  // One character replaces one character, so the fixed positions hold.
  t.replace(QLatin1Char('\t'), QLatin1Char(' '));
  return QByteArray(kBOM) + t.toUtf8();
}
