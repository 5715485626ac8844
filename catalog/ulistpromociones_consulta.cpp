/*
 * Writes the SELECT behind the promotion list from one table of field and expression pairs. That
 * table gives the columns of the statement and is also where a search column's name is looked up,
 * so what can be searched is what the list shows. The filters that apply are then joined one by
 * one, and the not-deleted condition closes them.
 */
#include "catalog/ulistpromociones_consulta.h"

#include "catalog/upromociones_filas.h"
#include "data/globales.h"

#include <utility>
#include <vector>

namespace {

// SQLite's 'localtime' modifier takes the stored time as UTC; a NULL date stays NULL.
QString FechaLocal(const char* Columna) {
  return QStringLiteral("strftime('%d/%m/%Y %H:%M:%S', datetime(") + QLatin1String(Columna) +
         QStringLiteral(", 'localtime'))");
}

// The position of a name in TiposPromocion is the iTipo value it stands for, so reordering that
// list changes what stored rows show. A number outside it gives an empty text.
QString CasoTipo() {
  QString s = QStringLiteral("CASE iTipo");
  const QStringList& nombres = TiposPromocion();
  for (int i = 0; i < nombres.size(); ++i)
    s += QStringLiteral(" WHEN ") + QString::number(i) + QStringLiteral(" THEN ") + QuotedStr(nombres[i]);
  return s + QStringLiteral(" ELSE '' END");
}

// The list's fields and what each is in the statement, in the statement's order.
const std::vector<std::pair<QString, QString>>& CamposLista() {
  static const std::vector<std::pair<QString, QString>> campos = {
      {QStringLiteral("id"), QStringLiteral("id")},
      {QStringLiteral("Descripcion"), QStringLiteral("sDescripcion")},
      {QStringLiteral("LeyendaTicket"), QStringLiteral("sLeyendaTicket")},
      {QStringLiteral("Tipo"), CasoTipo()},
      {QStringLiteral("VigenciaDesde"), FechaLocal("fVigenciaDesde")},
      {QStringLiteral("VigenciaHasta"), FechaLocal("fVigenciaHasta")},
      {QStringLiteral("Activo"), QStringLiteral("bActivo")},
      {QStringLiteral("Lunes"), QStringLiteral("bLunes")},
      {QStringLiteral("Martes"), QStringLiteral("bMartes")},
      {QStringLiteral("Miercoles"), QStringLiteral("bMiercoles")},
      {QStringLiteral("Jueves"), QStringLiteral("bJueves")},
      {QStringLiteral("Viernes"), QStringLiteral("bViernes")},
      {QStringLiteral("Sabado"), QStringLiteral("bSabado")},
      {QStringLiteral("Domingo"), QStringLiteral("bDomingo")},
  };
  return campos;
}

}  // namespace

// Compares with both the alias and the expression: "descripcion" and "sDescripcion" give
// sDescripcion, while "Tipo" gives the CASE, so a type is searched by its shown name.
QString ExpresionColumnaPromociones(const QString& Columna) {
  for (const auto& [campo, expresion] : CamposLista())
    if (campo.compare(Columna, Qt::CaseInsensitive) == 0 || expresion.compare(Columna, Qt::CaseInsensitive) == 0)
      return expresion;
  return QString();
}

QString SentenciaListaPromociones(const TFiltrosListaPromociones& F) {
  QString s = QStringLiteral("SELECT ");
  bool primero = true;
  for (const auto& [campo, expresion] : CamposLista()) {
    if (!primero) s += QStringLiteral(", ");
    primero = false;
    s += campo == expresion ? campo : expresion + QStringLiteral(" AS \"") + campo + QLatin1Char('"');
  }
  s += QStringLiteral(" FROM \"Promociones\"");
  bool hayCondicion = false;
  // The first condition added opens with WHERE and later ones with AND, so a filter can be left
  // out without touching the others.
  auto unir = [&](const QString& Condicion) {
    s += (hayCondicion ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + Condicion;
    hayCondicion = true;
  };
  // Position 0 is a real type; negative values alone mean no filter.
  if (F.Tipo >= 0) unir(QStringLiteral("\"Promociones\".iTipo = ") + QString::number(F.Tipo));
  if (F.SoloActivas) unir(QStringLiteral("\"Promociones\".bActivo='T'"));
  if (!F.Busqueda.isEmpty()) {
    QString columna = ExpresionColumnaPromociones(F.ColumnaBusqueda);
    if (columna.isEmpty()) columna = QStringLiteral("sDescripcion");
    unir(columna + QStringLiteral(" like ") + QuotedStr(QLatin1Char('%') + F.Busqueda + QLatin1Char('%')));
  }
  unir(QStringLiteral("DeletedOn IS NULL"));
  return s + QStringLiteral(" ORDER BY sDescripcion ");
}
