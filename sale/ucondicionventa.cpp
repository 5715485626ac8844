// The sale condition (cash or credit, F5) and the price-list command (F7), within what the
// customer, the branch and the company allow.
#include "sale/uventaencurso.h"

#include "data/globales.h"
#include "data/globales_busqueda.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"

namespace {

// The price lists a sale can be priced from.
constexpr int kMaximoListas = 9;

// The customer's own list: 0 when the column is missing, empty or null.
int ListaDelCliente(TMemTable& Clientes) {
  if (!Clientes.Active() || Clientes.IsEmpty()) return 0;
  auto campo = Clientes.FindField(QStringLiteral("iListaDePrecios"));
  if (!campo || campo->IsNull() || campo->AsString().trimmed().isEmpty()) return 0;
  return int(campo->AsInteger());
}

}  // namespace

// --- Sale condition -------------------------------------------------------------------------------

void TVentaEnCurso::actMainCambiarCondVentaExecute() {
  // A customer without credit always buys cash.
  if (!Clientes.Active() || Clientes.IsEmpty()) return;
  auto credito = Clientes.FindField(QStringLiteral("bCredito"));
  if (!credito || credito->AsString() != QLatin1String("T")) return;
  VentaACredito = !VentaACredito;
  MostrarCondicionDeVenta();
  AplicarPromociones();
}

void TVentaEnCurso::MostrarCondicionDeVenta() {
  if (VentaACredito) Vista().CondicionDeVentaMostrada(QStringLiteral("A Credito"), kColorAlerta, true);
  else Vista().CondicionDeVentaMostrada(QStringLiteral("A Contado"), kColorTemaTexto, true);
}

// --- Price list -----------------------------------------------------------------------------------

void TVentaEnCurso::actMainCambiarListaExecute() {
  const int delCliente = ListaDelCliente(Clientes);
  if (bClienteSobrescribePreciosDeSucursal && delCliente != 0) {
    // The customer's list; the command cannot leave it.
    iListaDePreciosActual = delCliente;
  } else if (iListaDePreciosPredeterminada != 0) {
    // The branch's list; the command cannot leave it.
    iListaDePreciosActual = iListaDePreciosPredeterminada;
  } else if (iCantidadListasDePrecios > 1) {
    // The next list; after the last, or after the ninth, the first again.
    const int siguiente = iListaDePreciosActual + 1;
    iListaDePreciosActual = siguiente > iCantidadListasDePrecios || siguiente > kMaximoListas ? 1 : siguiente;
  } else {
    // A single list has nothing to change to.
    return;
  }
  // Lines already in the sale keep their prices; the list prices what is added next.
  CambiaLista();
}
