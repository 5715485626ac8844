// The customer of the sale: the search filter, the header texts and the price-list choice.
#include "sale/uclienteventa.h"

#include "data/globales_fiscal.h"
#include "platform/dataset.h"

namespace {

// Doubling each inner quote keeps the whole text inside one literal: O'Higgins becomes
// 'O''Higgins'.
QString Citar(const QString& Valor) {
  QString v = Valor;
  v.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// The field is tested before it is read, so a missing column and a null value both give an empty
// text and callers cannot tell them apart.
QString Opcional(TDataSet& t, const char* Columna) {
  auto c = t.FindField(QString::fromLatin1(Columna));
  return c && !c->IsNull() ? c->AsString() : QString();
}

}  // namespace

QString FiltroClientesActivos() { return QStringLiteral("bActivo = 'T' AND DeletedOn IS NULL"); }

QString FiltroClientes(const QString& Texto, bool ConNombreFantasia) {
  if (Texto.isEmpty()) return {};
  // The wildcards are added before quoting, so they end up inside the quotes: for "ana", dentro is
  // '*ana*' and inicio is 'ana*'.
  const QString dentro = Citar(QLatin1Char('*') + Texto + QLatin1Char('*'));
  const QString inicio = Citar(Texto + QLatin1Char('*'));
  QString f = QStringLiteral("(sRazonSocial LIKE ") + dentro + QStringLiteral(" OR sDomicilio LIKE ") + dentro +
              QStringLiteral(" OR sTelefono LIKE ") + dentro + QStringLiteral(" OR sCodCliente = ") + Citar(Texto) +
              QStringLiteral(" OR sCUIT LIKE ") + inicio + QStringLiteral(" OR sDocumento LIKE ") + inicio;
  if (ConNombreFantasia) f += QStringLiteral(" OR sNombreFantasia LIKE ") + dentro;
  // The parenthesis opened in f closes here because AND binds tighter than OR; without it the
  // active condition would restrict the last alternative alone.
  return f + QStringLiteral(") AND ") + FiltroClientesActivos();
}

TEncabezadoCliente EncabezadoCliente(TDataSet& Clientes, const QString& Nombre, const QString& NombreAfiliado,
                                     const QString& DNIAfiliado) {
  TEncabezadoCliente e;
  auto texto = [&](const char* c) { return Clientes.FieldByName(QString::fromLatin1(c)).AsString(); };
  // The affiliate's name wins over the given one; a result made of blanks then falls back to
  // sRazonSocial. This comes before RazonSocial is built, which repeats the name.
  e.Nombre = NombreAfiliado.isEmpty() ? Nombre : NombreAfiliado;
  if (e.Nombre.trimmed().isEmpty()) e.Nombre = texto("sRazonSocial");
  e.Domicilio = texto("sDomicilio");
  e.Telefono = Opcional(Clientes, "sTelefono");
  e.RazonSocial = texto("sCodCliente") + QStringLiteral(" / ") + e.Nombre;
  const QString condicion = texto("sCondicionIVA");
  const QString documento = Opcional(Clientes, "sDocumento");
  // The first match wins: an affiliate's document, then a final consumer's own document, then the
  // tax number. Only the first case fills Documento.
  if (!DNIAfiliado.isEmpty()) {
    e.Documento = DNIAfiliado;
    e.CUIT = NombreDocumentoIdentidad() + QLatin1Char(' ') + DNIAfiliado + QStringLiteral(" / ") + condicion;
  } else if (condicion.compare(QLatin1String("Consumidor Final"), Qt::CaseInsensitive) == 0 && !documento.trimmed().isEmpty()) {
    e.CUIT = QStringLiteral("Doc: ") + documento + QStringLiteral(" / ") + condicion;
  } else {
    e.CUIT = NombreIdentificacionTributaria() + QStringLiteral(": ") + texto("sCUIT") + QStringLiteral(" / ") + condicion;
  }
  e.Direccion = e.Domicilio + QStringLiteral(" / ") + texto("sLocalidad");
  e.Credito = texto("bCredito") == QLatin1String("T");
  return e;
}

// A stored 0 comes back as 0, not as nullopt; ElegirListaDePrecios ends up treating both as no
// list of the customer's own.
std::optional<int> ListaDePreciosCliente(TDataSet& Clientes) {
  auto c = Clientes.FindField(QStringLiteral("iListaDePrecios"));
  if (!c || c->IsNull() || c->AsString().trimmed().isEmpty()) return std::nullopt;
  return c->AsInteger();
}

int ElegirListaDePrecios(int ListaSucursal, std::optional<int> ListaCliente, int CantidadListas,
                         bool ClienteSobrescribe) {
  // With no branch list, customer list 5 and 3 lists in the company, 5 is first taken and then
  // reduced to 1; if customers override, the last step puts 5 back.
  int lista = 1;
  if (ListaSucursal != 0) lista = ListaSucursal;
  else if (ListaCliente) lista = *ListaCliente;
  if (lista > CantidadListas) lista = 1;
  if (ClienteSobrescribe && ListaCliente && *ListaCliente != 0) lista = *ListaCliente;
  // Zero and negative lists end as 1, so the result is at least 1.
  return lista < 1 ? 1 : lista;
}

bool EsClientePredeterminado(TDataSet& Clientes) {
  return Opcional(Clientes, "soperadorcreacion").trimmed().compare(QLatin1String("MOSTROVA"), Qt::CaseInsensitive) == 0;
}

bool ClienteFideliza(TDataSet& Clientes) { return Opcional(Clientes, "bFidelizar") == QLatin1String("T"); }
