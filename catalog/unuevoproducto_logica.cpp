/*
 * Carries a product between its dataset row and the editor's values, and decides whether those
 * values may be stored. LeerProducto or ProductoNuevo fills a TProductoEditado, ValidarGuardado
 * runs it through the numbered checks, and EscribirProducto puts it into the current row. Columns
 * differ between datasets, so required ones raise when missing while optional ones are skipped and
 * their controls hidden. Settings travel in a TAjustesProducto taken from the globals, and the
 * lookups query the database for lists, codes and counts. ValidarGuardado must come before
 * EscribirProducto, because the checks also trim the texts and fill in defaults.
 */
#include "catalog/unuevoproducto_logica.h"

#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "platform/dataset.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"

#include <cmath>

namespace {

// The two texts a yes/no column holds. TF writes them, Booleano recognises kT, and the list
// queries below compare bActivo with it.
const QString kT = QStringLiteral("T");
const QString kF = QStringLiteral("F");

QString TituloInformacion() { return QStringLiteral("Información"); }
QString TituloConfirmacion() { return QStringLiteral("Aparentemente hay un error"); }

// The checks' texts, numbered as they run.
enum : int {
  // ControlarGuardado walks these values upwards and ValidarGuardado resumes at the accepted one
  // plus one, so they must stay consecutive and in running order. kRecortar has to precede
  // kDuplicado and kVacios, which rely on trimmed texts, and kDefectos has to stay last because it
  // bounds the loop.
  kFamilia = 1,
  kProveedor,
  kCodigoDeBarras,
  kRecortar,
  kDuplicado,
  kRubro,
  kVencimiento,
  kConsumo,
  kFraccionado,
  kCosto,
  kVacios,
  kDefectos
};

// Clave is the column whose presence decides whether an optional one is available. It is the
// column itself unless another is given: sUnidadUMX names rCantidadUMX, so unit and quantity
// appear or vanish together. A required column leaves Clave empty.
TColumnaProducto Col(const char* columna, QStringList controles, const char* titulo, const char* regla,
                     bool opcional = false, const char* clave = nullptr) {
  TColumnaProducto c;
  c.Columna = QString::fromLatin1(columna);
  c.Controles = std::move(controles);
  c.Titulo = QString::fromUtf8(titulo);
  c.Regla = QString::fromUtf8(regla);
  c.Opcional = opcional;
  if (opcional) c.Clave = clave ? QString::fromLatin1(clave) : c.Columna;
  return c;
}

bool EsArgentina(const QString& Pais) { return Pais.trimmed().toLower() == QLatin1String("argentina"); }

// The column's index; raises with the column's name when it is missing.
int Requerida(TDataSet& Datos, const QString& Columna) {
  const int i = Datos.IndiceCampo(Columna);
  if (i < 0) throw Excepcion(QStringLiteral("El listado de productos no tiene la columna ") + Columna);
  return i;
}

QVariant Leer(TDataSet& Datos, const QString& Columna) { return Datos.Valor(Requerida(Datos, Columna)); }
// An optional column's value; invalid when the dataset lacks it.
QVariant LeerSiHay(TDataSet& Datos, const QString& Columna) {
  const int i = Datos.IndiceCampo(Columna);
  return i < 0 ? QVariant() : Datos.Valor(i);
}

// Null becomes an empty text, so after reading, the editor cannot tell a null column from an empty
// one.
QString Texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
// Blanks and case are ignored, so " t " is true. Null, empty and any other text are false.
bool Booleano(const QVariant& v) { return Texto(v).trimmed().toUpper() == kT; }
// Null and text that is not a number give no value, which stays distinct from a real 0 until Num
// or the defaults replace it.
std::optional<double> Real(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return std::nullopt;
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok ? std::optional<double>(d) : std::nullopt;
}
// Goes through a double and cuts the decimals towards zero: 3.9 gives 3 and -3.9 gives -3.
std::optional<qint64> Entero(const QVariant& v) {
  const std::optional<double> d = Real(v);
  if (!d) return std::nullopt;
  return qint64(std::trunc(*d));
}

void Escribir(TDataSet& Datos, const QString& Columna, const QVariant& Valor) {
  Datos.EstablecerValor(Requerida(Datos, Columna), Valor);
}
// Unlike Escribir, which raises, a missing column is skipped without notice, so this suits the
// optional columns.
void EscribirSiHay(TDataSet& Datos, const QString& Columna, const QVariant& Valor) {
  const int i = Datos.IndiceCampo(Columna);
  if (i >= 0) Datos.EstablecerValor(i, Valor);
}
QVariant TF(bool b) { return b ? kT : kF; }
// A missing number is stored as 0, not as null. Columns where null has a meaning go through
// TCantidadOpcional::AGuardar instead.
QVariant Num(const std::optional<double>& v) { return v.value_or(0.0); }
QVariant Num(const std::optional<qint64>& v) { return v.value_or(0); }

QString AhoraISOUTC() { return FechaAISOUTC(AhoraFH()); }

// The query must return id and the named column. A failed one is logged and gives an empty list,
// so the caller sees no difference between a failure and a table without rows.
QList<TEntradaLista> Lista(const QString& sql, const QString& Columna, const char* que) {
  QList<TEntradaLista> r;
  TMemTable t;
  QString error;
  if (!CargarQueryDesdeFS(sql, t, &error)) {
    EscribirLog(QStringLiteral("Editor de productos: no se pudo leer %1: %2").arg(QLatin1String(que), error));
    return r;
  }
  for (t.First(); !t.Eof(); t.Next())
    r.append({t.FieldByName(QStringLiteral("id")).AsString(), t.FieldByName(Columna).AsString()});
  return r;
}

}  // namespace

// --- Product types -------------------------------------------------------------------------------

const QList<TTipoProducto>& TiposProducto() {
  // The index in this list is the position that the type selector, VistaTipoProducto and
  // TProductoEditado::Tipo share. The order must agree with the kTipo constants; a new type
  // belongs at the end, or the existing positions shift.
  static const QList<TTipoProducto> tipos = {{QStringLiteral("Producto"), QStringLiteral("P")},
                                             {QStringLiteral("Servicio"), QStringLiteral("S")},
                                             {QStringLiteral("Insumo"), QStringLiteral("I")},
                                             {QStringLiteral("Receta"), QStringLiteral("R")},
                                             {QStringLiteral("Rubro"), QStringLiteral("U")}};
  return tipos;
}

QStringList NombresTiposProducto() {
  QStringList r;
  for (const TTipoProducto& t : TiposProducto()) r << t.Nombre;
  return r;
}

// The letter is compared exactly, so the caller trims it first. An unknown or empty letter is
// taken for an ordinary product.
int PosicionTipoProducto(const QString& Letra) {
  const QList<TTipoProducto>& tipos = TiposProducto();
  for (int i = 0; i < tipos.size(); ++i)
    if (tipos[i].Letra == Letra) return i;
  return kTipoProducto;
}

// A position outside the list, such as -1 for nothing chosen, gives an empty text, and
// EscribirProducto then leaves the stored type alone.
QString LetraTipoProducto(int Posicion) {
  const QList<TTipoProducto>& tipos = TiposProducto();
  return Posicion >= 0 && Posicion < tipos.size() ? tipos[Posicion].Letra : QString();
}

TVistaTipoProducto VistaTipoProducto(int Posicion, bool Nuevo, int DecimalesEmpresa) {
  TVistaTipoProducto v;
  v.DecimalesImpuestoInterno = DecimalesEmpresa;
  v.TituloImpuestoInterno = QStringLiteral("Impuesto Interno $");
  switch (Posicion) {
    case kTipoProducto: v.Opcionales = v.Adicionales = true; break;
    case kTipoReceta: v.Receta = v.Opcionales = v.Adicionales = true; break;
    case kTipoRubro:
      // In a category the internal tax is a percentage, not an amount, which is why the title
      // changes here and ControlarGuardado limits its value.
      v.Deshabilitar = true;
      v.TituloImpuestoInterno = QStringLiteral("Impuesto Interno %");
      // An existing category shows its percentage with four decimals; a new one keeps the
      // company's number of decimals set above.
      if (!Nuevo) v.DecimalesImpuestoInterno = 4;
      v.ControlesDeshabilitados = {QStringLiteral("lblProveedores"),     QStringLiteral("cbProveedores"),
                                   QStringLiteral("chkFraccionado"),     QStringLiteral("edtCodigoDeBarras"),
                                   QStringLiteral("edtCodigoDeBarras2"), QStringLiteral("edtCosto"),
                                   QStringLiteral("edtMargenDeGanancia")};
      v.ControlesDeshabilitados << QStringLiteral("edtPrecio");
      for (int i = 2; i <= 9; ++i) v.ControlesDeshabilitados << QStringLiteral("edtPrecio%1").arg(i);
      v.ControlesDeshabilitados << QStringLiteral("edtDiasStock") << QStringLiteral("edtStockMinimo")
                                << QStringLiteral("edtPuntosFidelizacion") << QStringLiteral("edtUnidadesPorBulto");
      break;
    default: break;  // services and supplies have no composition
  }
  // Runs after the switch to override it: a new product shows no recipe, optionals or extras,
  // whatever its type. A new recipe therefore leaves with all three off.
  if (Nuevo) v.Receta = v.Opcionales = v.Adicionales = false;
  return v;
}

// --- Columns -------------------------------------------------------------------------------------

const QList<TColumnaProducto>& ColumnasProducto() {
  // Built once, on first use. The table drives which controls are hidden, but LeerProducto and
  // EscribirProducto name their columns themselves, so adding a column here does not make it read
  // or written. Its order is also the order of the names the two functions below return.
  static const QList<TColumnaProducto> columnas = [] {
    QList<TColumnaProducto> c;
    c << Col("id", {}, "", "GUID; uno nuevo al abrir un producto nuevo")
      << Col("idEmpresa", {}, "", "solo el producto nuevo: la empresa")
      << Col("sTipoProducto", {"cbTipo"}, "", "letra del tipo, solo con un tipo elegido")
      << Col("sNombre", {"edtNombre"}, "Descripción", "sin blancos a los lados; obligatorio")
      << Col("sPromocion", {"edtPromocion"}, "Texto Promoción", "texto de las promociones \"Texto Promoción\"", true)
      << Col("sCodProducto", {"edtCodigo"}, "Código/PLU",
             "sin blancos a los lados; obligatorio; único si no se repiten")
      << Col("sCodProveedor", {"edtCodigoProveedor"}, "Código Proveedor", "código del proveedor");
    c << Col("sEAN", {"edtCodigoDeBarras"}, "Código de Barras", "obligatorio cuando la empresa lo pide");
    for (int i = 2; i <= 5; ++i) {
      TColumnaProducto e = Col("sEAN", {}, "", "código de barras");
      // Col takes fixed texts, so the number is appended afterwards, giving sEAN2 to sEAN5. That
      // works because these columns are required; an optional one would already have copied the
      // unnumbered name into Clave.
      e.Columna += QString::number(i);
      e.Controles = {QStringLiteral("edtCodigoDeBarras%1").arg(i)};
      e.Titulo = QStringLiteral("Código de Barras %1").arg(i);
      c << e;
    }
    c << Col("idProveedor", {"cbProveedores"}, "", "proveedor elegido, solo con uno elegido")
      << Col("idFamilia", {"cbFamilias"}, "", "familia elegida")
      << Col("rCostoU", {"edtCosto"}, "Costo", "costo unitario")
      << Col("rMargenGanancia", {"edtMargenDeGanancia"}, "Margen de Ganancia %", "margen sobre el costo");
    c << Col("rPrecioU", {"edtPrecio"}, "Precio", "precio de la lista 1");
    for (int i = 2; i <= 9; ++i) {
      TColumnaProducto p = Col("rPrecioU", {}, "", "precio de la lista");
      p.Columna = ColumnaPrecio(i);
      p.Controles = {QStringLiteral("edtPrecio%1").arg(i)};
      p.Titulo = QStringLiteral("Precio %1").arg(i);
      p.Regla += QStringLiteral(" %1").arg(i);
      c << p;
    }
    c << Col("rTopeDescuento", {"edtTopeDeDescuento"}, "Tope de Descuento %", "0 a 100, 100 por defecto")
      << Col("sPLUText", {"edtTextoPanel"}, "Texto Panel", "texto del botón del panel de acceso rápido")
      << Col("rPorcIVA", {"cbCondicionDeIVA"}, "Condición de IVA %", "tasa elegida; 0 con IVA exento")
      << Col("rValorImpInterno", {"edtImpuestoInterno"}, "Impuesto Interno $", "importe; porcentaje en un rubro")
      << Col("rPorcDGR", {"edtPorcDGR"}, "Impuesto IIBB %", "porcentaje, cuatro decimales")
      << Col("rStockMinimo", {"edtStockMinimo"}, "Stock Minimo", "entero")
      << Col("iCantidadOpcionales", {"edtCantidadOpcionales", "chkCantidadOpcionales"}, "Cant. Opcionales",
             "entero con la casilla marcada, nulo sin ella")
      << Col("iCantMinimaOpcionales", {"edtCantidadMinimaOpcionales", "chkCantidadMinimaOpcionales"},
             "Cant. Minima Opc.", "entero con la casilla marcada, nulo sin ella")
      << Col("iCantMaximaOpcionales", {"edtCantidadMaximaOpcionales", "chkCantidadMaximaOpcionales"},
             "Cant. Maxima Opc.", "entero con la casilla marcada, nulo sin ella")
      << Col("iDiasDeStock", {"edtDiasStock"}, "Dias Stock", "entero, 1 por defecto")
      << Col("bActivo", {"chkActivo"}, "Activo", "marcado por defecto")
      << Col("bEsFraccionado", {"chkFraccionado"}, "Es Fraccionado",
             "se vende por peso o fracción; marcado por defecto")
      << Col("bMostrarEnKiosco", {"chkMostrarEnKiosco"}, "Mostrar en Kiosco", "se muestra en el autoservicio")
      << Col("bImprimirFechaEnvasado", {"chkImprimirFechaDeEnvasado"}, "Imprimir Fecha de Envasado",
             "fecha de envasado en las etiquetas", true)
      << Col("iDiasVencimiento", {"edtDiasVencimiento"}, "Dias Vencimiento", "0 a 99", true)
      << Col("iDiasConsumoPreferente", {"edtConsumoPreferente"}, "Consumo Preferente", "0 a 99", true)
      << Col("bPublicarWeb", {"chkPublicarWeb"}, "Publicar en web", "publicado en la tienda; marcado por defecto", true)
      << Col("bFavorito", {"swFavorito"}, "", "'T' con el interruptor encendido")
      << Col("iPuntosFidelizacion", {"edtPuntosFidelizacion"}, "Puntos Fidelización", "puntos", true)
      << Col("rCantUnidadesPorBulto", {"edtUnidadesPorBulto"}, "Unidades por bulto", "leído solo si no es nulo", true)
      << Col("iTag", {"cbNumeroDeImpresora"}, "N° de Impresora:", "impresora de cocina 0 a 9; nulo es 0")
      << Col("iTag2", {"cbNumeroDeImpresora2", "lblNumeroDeImpresora2"},
             "N° de Impresora 2:", "segunda impresora de cocina 0 a 9; nulo es 0", true)
      << Col("sUnidadUMX", {"cbUnidadUMX", "lblUnidadUMX", "edtCantidadUMX"},
             "Unidad:", "unidad de la lista de unidades de medida", true, "rCantidadUMX")
      << Col("rCantidadUMX", {"edtCantidadUMX", "cbUnidadUMX", "lblUnidadUMX"}, "Cantidad", "cantidad entera", true)
      << Col("sAgruparPor", {"edtAgruparPor"}, "Agrupar Por", "texto de agrupación", true)
      << Col("bOferta", {"chkOferta"}, "Oferta", "en oferta", true)
      << Col("bRG532923", {"chkRG532923"}, "RG 5329/23", "sujeto a la percepción de esa resolución", true)
      << Col("bIVAExento", {"chkIVAExento"}, "IVA Exento", "exento; marcado deja la tasa en 0", true)
      << Col("sColor", {"btnColor"}, "", "color como texto, \"#FFFFFF\" por defecto; leído solo si no es nulo", true)
      << Col("sUrlImage1", {}, "", "se devuelve sin cambios")
      << Col("fModificacion", {}, "", "al editar: ahora, UTC ISO-8601")
      << Col("DeletedOn", {}, "", "al eliminar: ahora, UTC ISO-8601")
      << Col("UpdatedOn", {}, "", "al eliminar: ahora, UTC ISO-8601")
      << Col("sOperadorCreacion", {"btnPopup"}, "", "se muestra, no se escribe")
      << Col("sOperadorModificacion", {"btnPopup"}, "", "se muestra, no se escribe")
      << Col("fCreacion", {"btnPopup"}, "", "se muestra, no se escribe")
      << Col("__TieneOpcionales", {}, "", "opcionales y adicionales activos, recontados al guardar", true);
    return c;
  }();
  return columnas;
}

// A closed dataset counts as having no columns, so the optional controls are hidden rather than
// the columns being looked up.
bool TieneColumnaProducto(TDataSet& Datos, const QString& Columna) {
  return Datos.Active() && Datos.IndiceCampo(Columna) >= 0;
}

// Presence is judged by Clave: sUnidadUMX is listed when rCantidadUMX exists.
QStringList ColumnasOpcionalesPresentes(TDataSet& Datos) {
  QStringList r;
  for (const TColumnaProducto& c : ColumnasProducto())
    if (c.Opcional && TieneColumnaProducto(Datos, c.Clave)) r << c.Columna;
  return r;
}

// Controls can belong to several columns, so repeated names are dropped. Without rCantidadUMX,
// both measure rows name the same three controls, and the result holds three names instead of six.
QStringList ControlesOcultosPorColumnas(TDataSet& Datos) {
  QStringList r;
  for (const TColumnaProducto& c : ColumnasProducto())
    if (c.Opcional && !TieneColumnaProducto(Datos, c.Clave))
      for (const QString& control : c.Controles)
        if (!r.contains(control)) r << control;
  return r;
}

// List 1 has no number in its column, so 1 or less gives rPrecioU and 2 gives rPrecioU2.
QString ColumnaPrecio(int Lista) {
  return Lista <= 1 ? QStringLiteral("rPrecioU") : QStringLiteral("rPrecioU") + QString::number(Lista);
}

// --- The window's values -------------------------------------------------------------------------

QVariant TCantidadOpcional::AGuardar() const { return Marcada ? QVariant(Valor.value_or(0)) : QVariant(); }

// The box is ticked exactly when the column holds a number, 0 included. Null comes back unticked
// and AGuardar turns it into null again, so an untouched value survives reading and writing.
TCantidadOpcional TCantidadOpcional::Desde(const QVariant& v) {
  TCantidadOpcional c;
  c.Valor = Entero(v);
  c.Marcada = c.Valor.has_value();
  return c;
}

// Copies the globals at the moment of the call; a setting changed later does not reach a copy
// already taken.
TAjustesProducto AjustesProductoActuales() {
  TAjustesProducto a;
  a.NoRepetirCodigos = bNoRepetirCodigos;
  a.CodigoDeBarrasObligatorio = bCodigoDeBarrasObligatorio;
  a.UsarPrecioNeto = bUsarPrecioNeto;
  a.ResponsableInscripto = EsResponsableInscripto(sCondicionIVA);
  a.Argentina = EsArgentina(sPais);
  a.Decimales = iCantidadDecimales;
  a.idEmpresa = idEmpresa;
  return a;
}

// Up to twelve significant digits without trailing zeros: 21 gives "21" and 10.5 gives "10.5". The
// list of rates uses the same function, so a product's rate matches its entry by text.
QString TextoTasaIVA(double Tasa) { return QString::number(Tasa, 'g', 12); }

// Accepts a decimal comma, so "10,5" gives 10.5. Empty or unreadable text gives an invalid value,
// which PorcIVAAGuardar stores as 0. Thousands separators are not understood: "1.234,5" becomes
// "1.234.5" and fails.
QVariant TasaIVADeTexto(const QString& Texto) {
  QString t = Texto.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? QVariant(v) : QVariant();
}

// Reads the current row without moving the dataset. A missing required column raises with its
// name, so no half-filled product is returned.
TProductoEditado LeerProducto(TDataSet& Datos) {
  TProductoEditado p;
  auto texto = [&](const char* c) { return Texto(Leer(Datos, QString::fromLatin1(c))); };
  auto opcional = [&](const char* c) { return LeerSiHay(Datos, QString::fromLatin1(c)); };
  p.id = texto("id");
  p.Tipo = PosicionTipoProducto(texto("sTipoProducto").trimmed());
  p.Nombre = texto("sNombre");
  p.Promocion = Texto(opcional("sPromocion"));
  p.Codigo = texto("sCodProducto");
  p.CodigoProveedor = texto("sCodProveedor");
  // The first code's column has no number, so EAN[0] is sEAN, EAN[1] is sEAN2 and EAN[4] is sEAN5.
  // EscribirProducto uses the same mapping.
  for (int i = 0; i < 5; ++i)
    p.EAN[size_t(i)] = Texto(Leer(Datos, i == 0 ? QStringLiteral("sEAN") : QStringLiteral("sEAN%1").arg(i + 1)));
  p.idProveedor = texto("idProveedor");
  p.idFamilia = texto("idFamilia");
  p.Costo = Real(Leer(Datos, QStringLiteral("rCostoU")));
  p.Margen = Real(Leer(Datos, QStringLiteral("rMargenGanancia")));
  // A dataset without the later price lists still opens: the reading stops at the first one
  // it lacks.
  for (int i = 1; i <= 9; ++i) {
    const int c = Datos.IndiceCampo(ColumnaPrecio(i));
    if (c < 0) break;
    // Slots start at 0 while lists start at 1: the price of list 3 goes to Precios[2].
    p.Precios[size_t(i - 1)] = Real(Datos.Valor(c));
  }
  p.TopeDescuento = Real(Leer(Datos, QStringLiteral("rTopeDescuento")));
  p.TextoPanel = texto("sPLUText");
  // A null rate leaves the text empty instead of "0", so the editor can tell an unset rate from a
  // zero one.
  const std::optional<double> iva = Real(Leer(Datos, QStringLiteral("rPorcIVA")));
  p.TextoIVA = iva ? TextoTasaIVA(*iva) : QString();
  p.ImpuestoInterno = Real(Leer(Datos, QStringLiteral("rValorImpInterno")));
  p.PorcDGR = Real(Leer(Datos, QStringLiteral("rPorcDGR")));
  p.StockMinimo = Entero(Leer(Datos, QStringLiteral("rStockMinimo")));
  p.CantidadOpcionales = TCantidadOpcional::Desde(Leer(Datos, QStringLiteral("iCantidadOpcionales")));
  p.CantidadMinima = TCantidadOpcional::Desde(Leer(Datos, QStringLiteral("iCantMinimaOpcionales")));
  p.CantidadMaxima = TCantidadOpcional::Desde(Leer(Datos, QStringLiteral("iCantMaximaOpcionales")));
  p.DiasStock = Entero(Leer(Datos, QStringLiteral("iDiasDeStock")));
  p.Activo = Booleano(Leer(Datos, QStringLiteral("bActivo")));
  p.Fraccionado = Booleano(Leer(Datos, QStringLiteral("bEsFraccionado")));
  p.MostrarEnKiosco = Booleano(Leer(Datos, QStringLiteral("bMostrarEnKiosco")));
  // The presence test keeps the structure's own default when the column is missing; Booleano alone
  // would turn the absent value into false. bPublicarWeb below needs the same, whereas bOferta,
  // bRG532923 and bIVAExento simply read as false.
  if (TieneColumnaProducto(Datos, QStringLiteral("bImprimirFechaEnvasado")))
    p.ImprimirFechaEnvasado = Booleano(opcional("bImprimirFechaEnvasado"));
  p.DiasVencimiento = Entero(opcional("iDiasVencimiento"));
  p.ConsumoPreferente = Entero(opcional("iDiasConsumoPreferente"));
  if (TieneColumnaProducto(Datos, QStringLiteral("bPublicarWeb"))) p.PublicarWeb = Booleano(opcional("bPublicarWeb"));
  p.Favorito = Booleano(Leer(Datos, QStringLiteral("bFavorito")));
  p.PuntosFidelizacion = Entero(opcional("iPuntosFidelizacion"));
  p.UnidadesPorBulto = Real(opcional("rCantUnidadesPorBulto"));
  p.Impresora = int(Entero(Leer(Datos, QStringLiteral("iTag"))).value_or(0));
  p.Impresora2 = int(Entero(opcional("iTag2")).value_or(0));
  // Unit and quantity are a pair ruled by rCantidadUMX: without it neither is read, even if
  // sUnidadUMX exists.
  if (TieneColumnaProducto(Datos, QStringLiteral("rCantidadUMX"))) {
    p.UnidadUMX = Texto(opcional("sUnidadUMX"));
    p.CantidadUMX = Entero(opcional("rCantidadUMX"));
  }
  p.AgruparPor = Texto(opcional("sAgruparPor"));
  p.Oferta = Booleano(opcional("bOferta"));
  p.RG532923 = Booleano(opcional("bRG532923"));
  p.IVAExento = Booleano(opcional("bIVAExento"));
  // A null or missing colour keeps the default the structure starts with.
  const QVariant color = opcional("sColor");
  if (!color.isNull() && color.isValid()) p.Color = color.toString();
  p.UrlImage1 = texto("sUrlImage1");
  p.OperadorCreacion = texto("sOperadorCreacion");
  p.OperadorModificacion = texto("sOperadorModificacion");
  p.FechaCreacion = texto("fCreacion");
  p.FechaModificacion = texto("fModificacion");
  // Marks the product as existing, so EscribirProducto keeps its id and company and stamps the
  // modification time.
  p.Nuevo = false;
  return p;
}

// Fields not set here keep the structure's defaults. The id exists before the first save, so it
// can already be used to refer to the product.
TProductoEditado ProductoNuevo(const TAjustesProducto& Ajustes) {
  TProductoEditado p;
  p.Nuevo = true;
  p.id = CrearGUID();
  // Queries the database. The code comes back empty when the query fails or finds nothing, and the
  // user must then type one, since the kVacios check refuses an empty code.
  p.Codigo = SiguienteCodigoProducto();
  if (Ajustes.Argentina) p.TextoIVA = QStringLiteral("21");
  return p;
}

// Chooses the rate by priority: exemption first, then the stored rate, then the list. Actual must
// be the rate still in the row, because one case hands it back unchanged.
QVariant PorcIVAAGuardar(const TProductoEditado& Producto, const TAjustesProducto& Ajustes, const QVariant& Actual,
                         bool HayColumnaIVAExento) {
  // An exempt product carries no VAT whatever the list shows.
  if (HayColumnaIVAExento && Producto.IVAExento) return 0.0;
  // Without net prices and without a registered company, editing must not alter the rate. With 21
  // stored and "10.5" in the list, 21 stays; if either setting is on, or the product is new, 10.5
  // is stored.
  if (!Producto.Nuevo && !Ajustes.UsarPrecioNeto && !Ajustes.ResponsableInscripto) return Actual;
  const QVariant tasa = TasaIVADeTexto(Producto.TextoIVA);
  return tasa.isNull() ? QVariant(0.0) : tasa;
}

// Fills the fields of the current row and makes no edit or post call of its own. A missing
// required column raises partway, after earlier fields have been set, so the caller has to discard
// the row's changes in that case.
void EscribirProducto(TDataSet& Datos, const TProductoEditado& Producto, const TAjustesProducto& Ajustes) {
  const TProductoEditado& p = Producto;
  auto poner = [&](const char* c, const QVariant& v) { Escribir(Datos, QString::fromLatin1(c), v); };
  auto ponerSiHay = [&](const char* c, const QVariant& v) { EscribirSiHay(Datos, QString::fromLatin1(c), v); };
  // An existing row keeps its key and company; they are written just once, when the product is
  // created.
  if (p.Nuevo) {
    poner("id", p.id);
    poner("idEmpresa", Ajustes.idEmpresa);
  }
  const QString letra = LetraTipoProducto(p.Tipo);
  if (!letra.isEmpty()) poner("sTipoProducto", letra);
  poner("sNombre", p.Nombre.trimmed());
  ponerSiHay("sPromocion", p.Promocion);
  poner("sCodProducto", p.Codigo.trimmed());
  poner("sCodProveedor", p.CodigoProveedor);
  for (int i = 0; i < 5; ++i)
    Escribir(Datos, i == 0 ? QStringLiteral("sEAN") : QStringLiteral("sEAN%1").arg(i + 1), p.EAN[size_t(i)]);
  // With no supplier chosen the stored one remains, whereas the family is written even when empty.
  // ControlarGuardado refuses both, but a deletion does not pass through it.
  if (!p.idProveedor.isEmpty()) poner("idProveedor", p.idProveedor);
  poner("idFamilia", p.idFamilia);
  poner("rCostoU", Num(p.Costo));
  poner("rMargenGanancia", Num(p.Margen));
  for (int i = 1; i <= 9; ++i) {
    const int c = Datos.IndiceCampo(ColumnaPrecio(i));
    // Stops at the same missing list as LeerProducto, so a price that was not read is not
    // overwritten with 0.
    if (c < 0) break;
    Datos.EstablecerValor(c, Num(p.Precios[size_t(i - 1)]));
  }
  // A missing limit means 100, so Num, which would store 0, cannot be used here. The stock days
  // have their own default of 1 for the same reason.
  poner("rTopeDescuento", p.TopeDescuento.value_or(100.0));
  poner("sPLUText", p.TextoPanel);
  poner("rValorImpInterno", Num(p.ImpuestoInterno));
  poner("rPorcDGR", Num(p.PorcDGR));
  poner("rStockMinimo", Num(p.StockMinimo));
  // An unticked box stores null even if its field holds a number.
  poner("iCantidadOpcionales", p.CantidadOpcionales.AGuardar());
  poner("iCantMinimaOpcionales", p.CantidadMinima.AGuardar());
  poner("iCantMaximaOpcionales", p.CantidadMaxima.AGuardar());
  poner("iDiasDeStock", p.DiasStock.value_or(1));
  poner("bActivo", TF(p.Activo));
  poner("bEsFraccionado", TF(p.Fraccionado));
  poner("bMostrarEnKiosco", TF(p.MostrarEnKiosco));
  ponerSiHay("bImprimirFechaEnvasado", TF(p.ImprimirFechaEnvasado));
  ponerSiHay("iDiasVencimiento", Num(p.DiasVencimiento));
  ponerSiHay("iDiasConsumoPreferente", Num(p.ConsumoPreferente));
  ponerSiHay("bPublicarWeb", TF(p.PublicarWeb));
  poner("bFavorito", TF(p.Favorito));
  ponerSiHay("iPuntosFidelizacion", Num(p.PuntosFidelizacion));
  ponerSiHay("rCantUnidadesPorBulto", Num(p.UnidadesPorBulto));
  poner("iTag", qint64(p.Impresora));
  ponerSiHay("iTag2", qint64(p.Impresora2));
  if (TieneColumnaProducto(Datos, QStringLiteral("rCantidadUMX"))) {
    ponerSiHay("sUnidadUMX", p.UnidadUMX);
    ponerSiHay("rCantidadUMX", Num(p.CantidadUMX));
  }
  ponerSiHay("sAgruparPor", p.AgruparPor);
  ponerSiHay("bOferta", TF(p.Oferta));
  ponerSiHay("bRG532923", TF(p.RG532923));
  ponerSiHay("sColor", p.Color);
  // The image is kept as it came: an empty one leaves the column untouched.
  if (!p.Nuevo && !p.UrlImage1.isEmpty()) poner("sUrlImage1", p.UrlImage1);
  // Deletion is logical: the row stays and DeletedOn takes it out of the queries here that ask for
  // live products. One reading of the clock serves both columns so they hold the same instant. The
  // mark is ignored on a new product.
  if (!p.Nuevo && p.Eliminado) {
    const QString ahora = AhoraISOUTC();
    poner("DeletedOn", ahora);
    poner("UpdatedOn", ahora);
  }
  if (!p.Nuevo) poner("fModificacion", AhoraISOUTC());
  // The rate goes after the exemption is known, so that a ticked box wins over the list.
  const bool hayExento = TieneColumnaProducto(Datos, QStringLiteral("bIVAExento"));
  // The rate is read from the row before being replaced, because PorcIVAAGuardar may return it as
  // it is.
  poner("rPorcIVA", PorcIVAAGuardar(p, Ajustes, Leer(Datos, QStringLiteral("rPorcIVA")), hayExento));
  ponerSiHay("bIVAExento", TF(p.IVAExento));
  // The count is queried again for this id instead of trusting the row's old number. Without the
  // column the query is not made.
  if (TieneColumnaProducto(Datos, QStringLiteral("__TieneOpcionales")))
    poner("__TieneOpcionales", ContarOpcionalesActivos(p.id));
}

// --- Lookups -------------------------------------------------------------------------------------

QString SiguienteCodigoProducto() {
  // Proposes the highest numeric code among live products plus one: "120" gives "121". Deleted
  // products do not count, so their numbers can come up again. The number is read and not
  // reserved, so the duplicate check at saving still has work to do.
  QString maximo;
  try {
    ObtenerValorTablaDesdeFS(QStringLiteral("max(Cast(sCodProducto as integer))"), QStringLiteral("Productos"),
                             QStringLiteral("DeletedOn IS NULL"), maximo);
  } catch (const std::exception& e) {
    // A failed query leaves the editor usable, with an empty code for the user to fill in.
    EscribirLog(QStringLiteral("Editor de productos: no se pudo leer el último código: ") + MensajeDe(e));
    return QString();
  }
  if (maximo.isEmpty()) return QString();
  bool ok = false;
  const qint64 n = maximo.toLongLong(&ok);
  // A maximum that does not read as an integer is proposed as it came, without adding one.
  return ok ? QString::number(n + 1) : maximo;
}

// Counts live products with this code, leaving out the one being edited so that it does not clash
// with itself. A query error is not caught here; ControlarGuardado turns it into a notice.
bool CodigoProductoDuplicado(const QString& Codigo, const QString& IdExcluido) {
  const qint64 n =
      ObtenerValorTablaIntDesdeFS(QStringLiteral("count(1)"), QStringLiteral("Productos"),
                                  QStringLiteral("sCodProducto=") + QuotedStr(Codigo) +
                                      QStringLiteral(" and DeletedOn is null and id<>") + QuotedStr(IdExcluido));
  return n > 0;
}

// Counts live, active rows of kinds 'A' and 'O' tied to the product. An error is logged and counts
// as 0, so it does not interrupt EscribirProducto, which then stores that 0.
qint64 ContarOpcionalesActivos(const QString& idProducto) {
  try {
    const qint64 n = ObtenerValorTablaIntDesdeFS(
        QStringLiteral("count(1)"), QStringLiteral("ProductosExtendido"),
        QStringLiteral("DeletedOn IS NULL AND bActivo='T' AND sTipoExtendido IN ('A','O') AND idProductoExtendido=") +
            QuotedStr(idProducto));
    return n < 0 ? 0 : n;
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Editor de productos: no se pudieron contar los opcionales: ") + MensajeDe(e));
    return 0;
  }
}

QList<TEntradaLista> FamiliasProducto() {
  return Lista(QStringLiteral("SELECT * FROM FAMILIAS where DeletedOn is NULL ORDER BY sFamilia"),
               QStringLiteral("sFamilia"), "las familias");
}

// Inactive suppliers are left out, so a product's stored supplier may be absent from this list;
// ElegirEnLista settles what is chosen then.
QList<TEntradaLista> ProveedoresProducto() {
  return Lista(QStringLiteral("SELECT * FROM PROVEEDORES where bActivo=") + QuotedStr(kT) +
                   QStringLiteral("  and DeletedOn is NULL ORDER BY sRazonSocial"),
               QStringLiteral("sRazonSocial"), "los proveedores");
}

QStringList TasasIVAProducto() {
  QStringList r;
  TMemTable t;
  QString error;
  // Only VAT rows (tax kind 2): the provincial and internal taxes share the table, and their
  // rates are no VAT rate to give a product. A row without a kind is taken for VAT, as the
  // accounts from before the kinds stored them.
  if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM IMPUESTOS where bActivo=") + QuotedStr(kT) +
                              QStringLiteral("  and DeletedOn is NULL  and coalesce(idTipoImpuesto, 2) = 2  ORDER BY rPorc DESC"),
                          t, &error)) {
    EscribirLog(QStringLiteral("Editor de productos: no se pudieron leer las tasas de IVA: ") + error);
    return r;
  }
  // The query returns the highest rate first and that order is kept. The texts must come from
  // TextoTasaIVA to match the product's TextoIVA.
  for (t.First(); !t.Eof(); t.Next()) r << TextoTasaIVA(t.FieldByName(QStringLiteral("rPorc")).AsFloat());
  return r;
}

// Returns both the position to show and the id that goes with it. An empty list gives the
// structure's default, with no entry chosen.
TEleccionLista ElegirEnLista(const QList<TEntradaLista>& Lista, const QString& id) {
  TEleccionLista e;
  if (Lista.isEmpty()) return e;
  // The first entry is the fallback for an empty or unknown id, and its id is returned too. The
  // caller therefore receives a different id from the one it asked for when that one is not in the
  // list.
  e.Indice = 0;
  for (int i = 0; i < Lista.size(); ++i)
    if (!id.isEmpty() && Lista[i].id == id) {
      e.Indice = i;
      break;
    }
  e.id = Lista[e.Indice].id;
  return e;
}

// --- Prices --------------------------------------------------------------------------------------

std::optional<double> PrecioDesdeCosto(double Costo, double Margen) {
  // The margin is a percentage over the cost: a cost of 100 with a margin of 30 gives 130.
  const double precio = Costo * (1 + Margen / 100);
  // No price is proposed unless both cost and price are positive: a margin of -100 gives 0, hence
  // no value. Written as a negated comparison, it also rejects a NaN, which fails every
  // comparison.
  if (!(precio > 0 && Costo > 0)) return std::nullopt;
  return double(RedondearDecimales(2, precio));
}

double MargenDesdePrecio(double Precio, double Costo) {
  // The inverse of PrecioDesdeCosto: price 130 and cost 100 give 30. A zero cost would divide by
  // zero, so the price takes its place and the margin is 0; with both at zero the divisor is 1 and
  // the result is -100.
  double c = Costo;
  if (c == 0) c = Precio;
  if (c == 0) c = 1;
  return double(RedondearDecimales(2, (Precio - c) / c * 100));
}

// --- Saving --------------------------------------------------------------------------------------

const QList<TAvisoGuardado>& AvisosGuardado() {
  // Built once; entries are found by Control, so just the two kVacios ones depend on their order,
  // code first and name second. kRecortar and kDefectos have no entry because they change the
  // product and stop nothing.
  static const QList<TAvisoGuardado> avisos = [] {
    const QString seguro = QStringLiteral("\n Esta seguro?");
    // Builds a notice that ends the save, with Confirmacion false. The two questions the user may
    // accept are written out in full below.
    auto info = [](int n, const QString& m, const QString& foco = QString()) {
      return TAvisoGuardado{n, TituloInformacion(), m, false, foco};
    };
    return QList<TAvisoGuardado>{
        info(kFamilia,
             QStringLiteral("Debe seleccionar una familia del listado. Si no hay cree una en Menu > Stock > Listado de "
                            "Productos")),
        info(kProveedor,
             QStringLiteral("Debe seleccionar un proveedor del listado. No no hay cree uno en Menu > Compras > Listado "
                            "de Proveedores")),
        info(kCodigoDeBarras, QStringLiteral("Debe ingresar el código de barras.")),
        info(kDuplicado, QStringLiteral("Código de producto duplicado, por favor ingrese otro."),
             QStringLiteral("edtCodigo")),
        info(kRubro, QStringLiteral(
                         "Recuerde que en los rubros el impuesto interno es porcentual. Error de porcentaje muy alto "
                         "en impuesto interno.")),
        info(kVencimiento, QStringLiteral("Días de vencimiento debe estar entre 0 y 99")),
        info(kConsumo, QStringLiteral("Consumo preferente debe estar entre 0 y 99")),
        TAvisoGuardado{
            kFraccionado, TituloConfirmacion(),
            QStringLiteral("Tiene configurado el producto como fraccionable, pero a su vez tiene configurado "
                           "codigos de barra EAN13.") +
                seguro,
            true, QString()},
        TAvisoGuardado{kCosto, TituloConfirmacion(),
                       QStringLiteral("El Precio de costo es mayor al precio de venta.") + seguro, true, QString()},
        info(kVacios, QStringLiteral("Ingrese un código para el producto.")),
        info(kVacios, QStringLiteral("Ingrese una descripción para el producto.")),
    };
  }();
  return avisos;
}

namespace {

// Cual picks among notices sharing a Control. It is decremented just on a match, since && skips it
// otherwise: for kVacios and 1, the first entry lowers it to 0 and the second is returned. The
// result is a copy, so the caller may change its message.
TAvisoGuardado Aviso(int Control, int Cual = 0) {
  for (const TAvisoGuardado& a : AvisosGuardado())
    if (a.Control == Control && Cual-- == 0) return a;
  return {};
}

// An empty field passes, as do 0 and 99; -1 and 100 do not.
bool FueraDe0A99(const std::optional<qint64>& v) { return v && (*v < 0 || *v > 99); }

}  // namespace

// Runs the checks from Desde and returns the first notice, or nothing when the end is reached. It
// also changes the product on the way, and those changes remain when a later check stops the save.
std::optional<TAvisoGuardado> ControlarGuardado(TProductoEditado& Producto, const TAjustesProducto& Ajustes,
                                                int Desde) {
  TProductoEditado& p = Producto;
  for (int n = std::max(Desde, 1); n <= kDefectos; ++n) {
    switch (n) {
      case kFamilia:
        if (p.idFamilia.isEmpty()) return Aviso(n);
        break;
      case kProveedor:
        if (p.idProveedor.isEmpty()) return Aviso(n);
        break;
      case kCodigoDeBarras:
        // Just the main barcode is required; the additional ones do not make up for it.
        if (Ajustes.CodigoDeBarrasObligatorio && p.EAN[0].trimmed().isEmpty()) return Aviso(n);
        break;
      case kRecortar:
        // EscribirProducto stores both texts trimmed, so the next check must compare them that
        // way: " 120 " has to be found as "120". It also makes a text of blanks count as empty in
        // kVacios.
        p.Codigo = p.Codigo.trimmed();
        p.Nombre = p.Nombre.trimmed();
        break;
      case kDuplicado:
        if (!Ajustes.NoRepetirCodigos) break;
        try {
          // A new product excludes no id: every live row counts.
          if (CodigoProductoDuplicado(p.Codigo, p.Nuevo ? QString() : p.id)) return Aviso(n);
        } catch (const std::exception& e) {
          // When the query fails the code cannot be known to be free, so the save stops as for a
          // duplicate, with the reason in place of the usual message.
          TAvisoGuardado a = Aviso(n);
          a.Mensaje = QStringLiteral("No se pudo comprobar si el código de producto ya existe.\n") + MensajeDe(e);
          return a;
        }
        break;
      case kRubro:
        // Applies to categories, where the value is a percentage: 95 passes and 95.5 does not. In
        // other types it is an amount and has no limit here.
        if (p.Tipo == kTipoRubro && p.ImpuestoInterno.value_or(0) > 95) return Aviso(n);
        break;
      case kVencimiento:
        if (FueraDe0A99(p.DiasVencimiento)) return Aviso(n);
        break;
      case kConsumo:
        if (FueraDe0A99(p.ConsumoPreferente)) return Aviso(n);
        break;
      case kFraccionado:
        // Looks at the first two barcodes; the other three do not raise the question.
        if (p.Fraccionado && (!p.EAN[0].trimmed().isEmpty() || !p.EAN[1].trimmed().isEmpty())) return Aviso(n);
        break;
      case kCosto:
        // Compares with list 1, taking missing values as 0: a cost of 10 without a price asks,
        // while equal values or both missing do not.
        if (p.Costo.value_or(0) > p.Precios[0].value_or(0)) return Aviso(n);
        break;
      case kVacios:
        // The last argument selects the notice, 0 for the code and 1 for the name. With both empty
        // the code is reported first.
        if (p.Codigo.isEmpty()) return Aviso(n, 0);
        if (p.Nombre.isEmpty()) return Aviso(n, 1);
        break;
      case kDefectos:
        // Defaults come after the other checks, so those still see which fields were left empty.
        CompletarValoresPorDefecto(p);
        p.Modificado = false;
        break;
      default: break;
    }
  }
  return std::nullopt;
}

// Repeats ControlarGuardado until it has nothing to report. Mostrar presents each notice and its
// answer counts just for confirmations; an informative one ends the save whatever it returns.
bool ValidarGuardado(TProductoEditado& Producto, const TAjustesProducto& Ajustes,
                     const std::function<bool(const TAvisoGuardado&)>& Mostrar) {
  int desde = 1;
  while (const std::optional<TAvisoGuardado> aviso = ControlarGuardado(Producto, Ajustes, desde)) {
    const bool aceptada = Mostrar(*aviso);
    if (!aviso->Confirmacion || !aceptada) return false;
    // Continues after the accepted question, which would otherwise be asked again without end.
    // Accepting kFraccionado, number 9, resumes at kCosto, number 10.
    desde = aviso->Control + 1;
  }
  return true;
}

// Fills what is missing and leaves a typed 0 as it is. The sale prices are not touched here;
// EscribirProducto stores the missing ones as 0.
void CompletarValoresPorDefecto(TProductoEditado& Producto) {
  TProductoEditado& p = Producto;
  for (std::optional<double>* v : {&p.ImpuestoInterno, &p.PorcDGR, &p.Costo, &p.Margen})
    if (!*v) *v = 0.0;
  if (!p.StockMinimo) p.StockMinimo = 0;
  // Marcada is left alone, so an unticked quantity that receives 0 here is still stored as null.
  for (TCantidadOpcional* c : {&p.CantidadOpcionales, &p.CantidadMinima, &p.CantidadMaxima})
    if (!c->Valor) c->Valor = 0;
  if (!p.DiasStock) p.DiasStock = 1;
  if (!p.TopeDescuento) p.TopeDescuento = 100.0;
}

QString PreguntaEliminarProducto() { return QStringLiteral("¿Está seguro de que quiere eliminar el producto?"); }

// Changes the values in memory; EscribirProducto must follow for the deletion to reach the row.
// The save checks are not needed, so a product they would refuse can still be deleted.
void PrepararEliminacion(TProductoEditado& Producto) {
  TProductoEditado& p = Producto;
  p.Eliminado = true;
  p.Codigo = p.Codigo.trimmed();
  p.Nombre = p.Nombre.trimmed();
  // Code and name are mandatory columns, so blank ones get a filler text before the row is
  // written.
  if (p.Codigo.isEmpty()) p.Codigo = QStringLiteral("1");
  if (p.Nombre.isEmpty()) p.Nombre = QStringLiteral("Producto Eliminado");
  CompletarValoresPorDefecto(p);
}

QString PreguntaCambiosSinGuardar() { return QStringLiteral("Hay cambios que se perderán ¿Salir sin guardar?"); }

// The panel text is filled from the name when blank, whether the favourite is being turned on or
// off. A text already typed is kept.
void AlternarFavorito(TProductoEditado& Producto) {
  if (Producto.TextoPanel.trimmed().isEmpty()) Producto.TextoPanel = Producto.Nombre;
  Producto.Favorito = !Producto.Favorito;
}
