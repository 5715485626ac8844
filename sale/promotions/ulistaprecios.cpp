// The sale screen follows the price list the sale is priced from: the product grid's price
// column, the selector, the label, and the label's warning when the list is not the customer's.
#include "sale/uventaencurso.h"

#include "data/globales.h"
#include "data/globales_busqueda.h"
#include "platform/memtable.h"

void TVentaEnCurso::CambiaLista() {
  EscribirLog(QStringLiteral("CambiaLista"));
  // The product grid prices from the list's own column.
  const int n = iListaDePreciosActual;
  TEstadoListaPrecios e;
  e.Lista = n;
  e.ColumnaPrecio = ColumnaPrecioListaActual();
  e.TituloColumna = n == 1 ? QStringLiteral("Precio") : QStringLiteral("Precio ") + QString::number(n);
  e.IndiceSelector = n - 1;
  e.TextoLabel = QStringLiteral("Lista ") + QString::number(n);
  // Red and bold when the list is not the customer's own (a customer without a list too).
  if (Clientes.Active() && Clientes.IndiceCampo(QStringLiteral("iListaDePrecios")) >= 0) {
    e.CambiarEstiloLabel = true;
    const bool propia = !Clientes.IsEmpty() && !Clientes.FieldByName(QStringLiteral("iListaDePrecios")).IsNull() &&
                        Clientes.FieldByName(QStringLiteral("iListaDePrecios")).AsInteger() == n;
    e.ColorLabel = propia ? kColorTemaTexto : kColorAlerta;
    e.NegritaLabel = !propia;
  }
  // The view applies them together.
  Vista().ListaDePreciosMostrada(e);
}
