/*
 * Turns a typed or scanned document key into the id of a stored sale. Keys are first brought to
 * one form, upper-case type and no leading zeros, because both lookups compare them as exact text.
 * BuscarVenta tries the local table and asks the cloud only when that gives no id; a sale found
 * there is stored locally with its items before its id is returned. Failures along the way end as
 * an empty id.
 */
#include "backoffice/ubuscarventa.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_filas.h"
#include "data/globales_utilidades.h"
#include "platform/json.h"

#include <QUrl>
#include <exception>

TClaveVenta NormalizarClaveVenta(const QString& Tipo, const QString& PV, const QString& Numero) {
  return {Tipo.trimmed().toUpper(), QuitarCerosIzquierda(PV.trimmed()), QuitarCerosIzquierda(Numero.trimmed())};
}

// Expects a key already normalised: a point of sale typed as "0000" arrives here empty and is
// refused as such.
QString RechazoClaveVenta(const TClaveVenta& Clave) {
  if (Clave.Tipo.size() != 3) return QStringLiteral("El Tipo es incorrecto.");
  if (Clave.PV.isEmpty()) return QStringLiteral("El PV no puede estar vacío.");
  if (Clave.Numero.isEmpty()) return QStringLiteral("El número de documento no puede estar vacío.");
  return {};
}

namespace {

QString TipoPorDigito(QChar d) {
  // The digit is the index, so the order is part of the barcode format: '1' gives FCA and '5'
  // gives NCA.
  static const char* const kTipos[] = {"NCP", "FCA", "FCB", "FCC", "FCM", "NCA", "NCB", "NCC", "NCM", "PSP"};
  if (d < QLatin1Char('0') || d > QLatin1Char('9')) return {};
  return QString::fromLatin1(kTipos[d.unicode() - '0']);
}

QString RutaConFiltro(const QString& Recurso, const QByteArray& Json) {
  return Recurso + QStringLiteral("?filter=") + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(Json)));
}

// The answer's rows; an empty array for anything that is not one (an error page, a failure).
bool PedirFilas(const QString& Ruta, TJsonDocumento& Doc) {
  // An empty array is a success with no rows, while an exception or another kind of answer is a
  // failure; TraerVentaDeNube treats the two differently.
  try {
    const QString cuerpo = ObtenerDatosDesdeApi(Ruta);
    return JsonParsear(cuerpo.toUtf8(), Doc) && Doc.IsArray();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

TCodigoCambio DecodificarCodigoCambio(const QString& Codigo) {
  TCodigoCambio r;
  const QString c = Codigo.trimmed();
  if (c.startsWith(QLatin1Char('0'))) {
    if (c.size() < 12) {
      r.Error = QStringLiteral("El código debe tener 12 dígitos o más.");
      return r;
    }
    // "010003000123" gives type digit 1 (FCA), point of sale "0003" read as 3, and number "000123"
    // read as 123.
    r.Clave = {TipoPorDigito(c.at(1)), QuitarCerosIzquierda(c.mid(2, 4)), QuitarCerosIzquierda(c.mid(6))};
  } else {
    if (c.size() != 13) {
      r.Error = QStringLiteral("El código debe tener 13 dígitos.");
      return r;
    }
    // "2000500001234" gives FCB, point of sale 5 and number 1234. The first digit is never 0 here,
    // so NCP can only come from the other layout.
    r.Clave = {TipoPorDigito(c.at(0)), QuitarCerosIzquierda(c.mid(1, 4)), QuitarCerosIzquierda(c.mid(5, 8))};
  }
  return r;
}

QString BuscarVentaLocal(const TClaveVenta& Clave) {
  // Every part is a quoted literal: an all-zero point of sale or number is an empty text, which
  // matches nothing instead of breaking the statement.
  const QString resto = QStringLiteral("=%1 AND idTipoDoc=%2 AND idNumDoc=%3 AND DeletedOn IS NULL")
                            .arg(QuotedStr(Clave.PV), QuotedStr(Clave.Tipo), QuotedStr(Clave.Numero));
  QString id;
  try {
    ObtenerValorTablaDesdeFS(QStringLiteral("id"), QStringLiteral("Ventas"), QStringLiteral("idPV") + resto, id);
    // The second column is tried only when the first found nothing, so a match on idPV wins.
    if (id.isEmpty())
      ObtenerValorTablaDesdeFS(QStringLiteral("id"), QStringLiteral("Ventas"), QStringLiteral("idPVCAEA") + resto, id);
  } catch (const std::exception&) {
    id.clear();
  }
  return id;
}

QString RutaVentasNube(const TClaveVenta& Clave, bool PorCAEA) {
  // For FCA, 3 and 123 the filter is
  // {"where":{"and":[{"idpv":"3"},{"idtipodoc":"FCA"},{"idnumdoc":"123"}]}}. The values go as
  // texts, in the normalised form.
  TEscritorJson w;
  w.IniciarObjeto().Clave(QStringLiteral("where")).IniciarObjeto().Clave(QStringLiteral("and")).IniciarArreglo();
  w.IniciarObjeto()
      .Clave(PorCAEA ? QStringLiteral("idpvcaea") : QStringLiteral("idpv"))
      .Texto(Clave.PV)
      .TerminarObjeto();
  w.IniciarObjeto().Clave(QStringLiteral("idtipodoc")).Texto(Clave.Tipo).TerminarObjeto();
  w.IniciarObjeto().Clave(QStringLiteral("idnumdoc")).Texto(Clave.Numero).TerminarObjeto();
  w.TerminarArreglo().TerminarObjeto().TerminarObjeto();
  return RutaConFiltro(QStringLiteral("Ventas"), w.Resultado());
}

QString RutaItemsVentaNube(const QString& IdVenta) {
  TEscritorJson w;
  w.IniciarObjeto().Clave(QStringLiteral("where")).IniciarObjeto().Clave(QStringLiteral("idventa")).Texto(IdVenta);
  w.TerminarObjeto().TerminarObjeto();
  return RutaConFiltro(QStringLiteral("VentasItems"), w.Resultado());
}

QString TraerVentaDeNube(const TClaveVenta& Clave) {
  TJsonDocumento ventas;
  if (!PedirFilas(RutaVentasNube(Clave, false), ventas)) return {};
  // The CAEA query runs only after an answer with no rows; if the first request failed, the search
  // ends there without a second one. Its answer replaces the first in the same document.
  if (ventas.Empty() && !PedirFilas(RutaVentasNube(Clave, true), ventas)) return {};
  if (ventas.Empty() || !ventas[0].IsObject()) return {};
  const QString id = JsonTexto(ventas[0], QStringLiteral("id"));
  // Without an id the items could not be asked for, nor the sale returned to the caller.
  if (id.isEmpty()) return {};
  // A row that cannot be stored here (a column this version lacks) must not hide the sale: it
  // is listed from what was stored.
  QString error;
  (void)GuardarJSONEnTablaLocal(QStringLiteral("Ventas"), QStringLiteral("id"), &ventas[0], error);
  TJsonDocumento items;
  // Items are fetched after the sale row, and a failure here leaves the result as it is: the
  // caller still gets the sale's id.
  if (PedirFilas(RutaItemsVentaNube(id), items))
    for (const TJsonValor& item : items.GetArray())
      (void)GuardarJSONEnTablaLocal(QStringLiteral("VentasItems"), QStringLiteral("id"), &item, error);
  return id;
}

QString BuscarVenta(const TClaveVenta& Clave) {
  const QString id = BuscarVentaLocal(Clave);
  return id.isEmpty() ? TraerVentaDeNube(Clave) : id;
}

QString TextoVentaNoEncontrada(const TClaveVenta& Clave) {
  // The three values are replaced in a single pass, so a "%1" typed into one of them is shown as
  // typed.
  return QStringLiteral("No se encontró la venta.\nTipo: %1\nPV: %2\nNúmero: %3")
      .arg(Clave.Tipo, Clave.PV, Clave.Numero);
}
