// The seller of the sale (the waiter, in shops with tables): the current row of Vendedores, shown
// in the header's label and combo, changed with the combo, with F8 (the next seller) or with the
// waiter's code on the keypad.
#include "sale/uventaencurso.h"

#include "data/globales.h"
#include "platform/memtable.h"
#include "settings/variables_configuracion.h"

namespace {

QString TextoVendedor(TMemTable& Vendedores) {
  return Vendedores.FieldByName(QStringLiteral("sApellido")).AsString() + QStringLiteral(", ") +
         Vendedores.FieldByName(QStringLiteral("sNombre")).AsString();
}

bool HayVendedores(TMemTable& Vendedores) { return Vendedores.Active() && !Vendedores.IsEmpty(); }

// Local-network order mode: this terminal sends its orders to the main point of sale.
bool ModoPedidosEnLAN() { return HacerPedidosEnLAN && !IPMostrova.isEmpty(); }

}  // namespace

void TVentaEnCurso::CargarComboVendedores() {
  TItemsVendedores items;
  if (Vendedores.Active()) {
    const int colId = Vendedores.IndiceCampo(QStringLiteral("id"));
    const int colApellido = Vendedores.IndiceCampo(QStringLiteral("sApellido"));
    const int colNombre = Vendedores.IndiceCampo(QStringLiteral("sNombre"));
    for (int fila = 0; fila < Vendedores.RecordCount(); ++fila)
      items.push_back({Vendedores.ValorEnFila(fila, colApellido).toString() + QStringLiteral(", ") +
                           Vendedores.ValorEnFila(fila, colNombre).toString(),
                       Vendedores.ValorEnFila(fila, colId).toString()});
  }
  Vista().ComboVendedoresCargado(items, items.empty() ? QString() : items.front().id);
}

void TVentaEnCurso::sbVendedorChange(const QString& idVendedor) {
  if (!HayVendedores(Vendedores)) return;
  (void)Vendedores.Locate(QStringLiteral("id"), idVendedor);  // an unknown id keeps the current seller
  ActualizarVendedorEnPedido();
}

void TVentaEnCurso::CambioVendedor() {
  EscribirLog(QStringLiteral("CambioVendedor"));
  Vista().VendedorMostrado(HayVendedores(Vendedores) ? TextoVendedor(Vendedores) : QString());
}

void TVentaEnCurso::ActualizarVendedorEnPedido() {
  if (Ganchos.ActualizarVendedorEnPedido) {
    Ganchos.ActualizarVendedorEnPedido();
    return;
  }
  CambioVendedor();
}

namespace {

// F8 without the local-network mode: the next seller, after the last the first.
void SiguienteVendedor(TVentaEnCurso& venta) {
  TMemTable& v = venta.Vendedores;
  if (!HayVendedores(v)) return;
  v.Next();
  if (v.Eof()) v.First();
  venta.Vista().VendedorSeleccionado(v.FieldByName(QStringLiteral("id")).AsString());
  venta.ActualizarVendedorEnPedido();
}

}  // namespace

void TVentaEnCurso::actMainVendedorExecute() {
  if (ModoPedidosEnLAN()) {
    actCodigoVendedorExecute();
    return;
  }
  SiguienteVendedor(*this);
}

void TVentaEnCurso::actCodigoVendedorExecute() {
  // The main window is still being created and shown for the first time.
  if (Creando) return;
  // Only codes that something can match count: a seller whose code is an empty text has none.
  const qint64 conCodigo =
      ObtenerValorTablaIntDesdeFS(QStringLiteral("count(*)"), QStringLiteral("Vendedores"),
                                  QStringLiteral("sCodigoEmparejamiento IS NOT NULL AND sCodigoEmparejamiento <> ''"));
  if (conCodigo <= 0) {
    SiguienteVendedor(*this);
    return;
  }
  TSolicitudTexto pedido;
  pedido.Titulo = QStringLiteral("Mesero");
  pedido.Texto = QStringLiteral("Ingrese el código del mesero");
  pedido.Entrada = TTipoEntrada::CodigoNumerico;
  for (;;) {
    const std::optional<QString> codigo = PedirTextoModal(pedido);
    if (!codigo || codigo->trimmed().isEmpty()) return;
    if (HayVendedores(Vendedores) && Vendedores.Locate(QStringLiteral("sCodigoEmparejamiento"), codigo->trimmed())) {
      Vista().VendedorSeleccionado(Vendedores.FieldByName(QStringLiteral("id")).AsString());
      ActualizarVendedorEnPedido();
      return;
    }
    // A code that matches no seller: asked again.
  }
}
