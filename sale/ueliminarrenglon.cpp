// Deleting a sale line: the supervisor code, the reason, the audit row, the add-on lines, the
// kitchen's cancellation, the order hooks and the row.
#include "sale/umostradorventa.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_utilidades.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "sale/ucodigosupervisor.h"
#include "sale/upedidositemseliminados.h"
#include "sale/urengventas_calculo.h"
#include "settings/udefaults.h"
#include "settings/variables_configuracion.h"

using namespace calculo_renglon;

void TMostradorVenta::EliminarRenglon(TRengVentas& Renglon) {
  TMemTable& tbl = Venta.tblRenglones;
  // Deleting a line needs a supervisor: it would otherwise hide what was rung up.
  if (!SupervisorAutoriza(QStringLiteral("Para poder eliminar el renglón, ingrese el código de Supervisor:"),
                          QStringLiteral("Mostrova")))
    return;
  // Where the station asks a reason for deletions, a cancelled choice keeps the line.
  QString idMotivo = QStringLiteral("1");
  const bool mesa = TablaAbierta();
  if ((UsarMotivosEliminacionMostrador && !mesa) || (UsarMotivosEliminacionMesas && mesa)) {
    const std::optional<QString> elegido = Vista().PedirMotivoEliminacion();
    if (!elegido) return;
    idMotivo = *elegido;
  }
  // The deleted line is booked under its name as shown. A failed insert is logged and does not stop the deletion.
  const QString tipo = Renglon.TipoProducto().toUpper();
  const QString linea = (tipo == QLatin1String("S") || tipo == QLatin1String("U")) ? Renglon.BasePanel().TextoNombre
                                                                                   : Renglon.LabelProducto();
  (void)RegistrarRenglonEliminado(idMotivo, NombreVendedorEliminacion(Venta.Vendedores), Venta.NumeroMesaActual,
                                  linea);
  // A line whose row is already gone has nothing more to delete.
  if (!tbl.Locate(QStringLiteral("idRenglon"), Renglon.RecordCurrent)) return;
  // A main line takes its add-ons with it; their deletion moves the table, so the row is found again.
  if (!Renglon.bEsAdicional) {
    EliminarAdicionales(Renglon);
    if (!tbl.Locate(QStringLiteral("idRenglon"), Renglon.RecordCurrent)) return;
  }
  // A table line the kitchen already printed sends the kitchen a cancellation.
  if (UsarImpresoraPOSComanda && ImprimirComandaAlEliminarRenglon && mesa) {
    const double impreso = ObtenerValorTablaRealDesdeFS(
        QStringLiteral("iCantidadImpreso"), QStringLiteral("PedidosItems"),
        QStringLiteral("idPedido = (Select id From Pedidos where iMesa=") + QString::number(Venta.NumeroMesaActual) +
            QStringLiteral(") AND idNumLinea=") + QString::number(Renglon.RecordCurrent));
    if (impreso > 0 && Venta.Productos.Locate(QStringLiteral("id"), Renglon.idProducto)) {
      if (Ganchos.ImprimirComandaRenglonEliminado)
        Ganchos.ImprimirComandaRenglonEliminado(Venta.Productos, Venta.NumeroMesaActual, Renglon.LabelProducto(),
                                                Renglon.Quantity());
      else EscribirLog(QStringLiteral("ImprimirComandaRenglonEliminado: la impresión de comandas no está disponible"));
    }
    (void)tbl.Locate(QStringLiteral("idRenglon"), Renglon.RecordCurrent);
  }
  // Eliminado set, the panel hidden and the release queued at once, so the
  // after-delete refresh counts the sale without this line.
  Venta.QuitarRenglon(Renglon);
  QuitarRenglonDePedido(tbl);
  tbl.Delete();
  RefrescarTrasEliminar();
}

void TMostradorVenta::EliminarAdicionales(TRengVentas& Renglon) {
  TMemTable& tbl = Venta.tblRenglones;
  const QString propio = QString::number(Renglon.RecordCurrent);
  const QString clave = Renglon.idRengVentas.isEmpty() ? propio : Renglon.idRengVentas;
  std::vector<TRengVentas*> adicionales;
  for (TRengVentas* r : Venta.Renglones())
    if (r != &Renglon && r->bEsAdicional && (r->idRenglonPadre == clave || r->idRenglonPadre == propio))
      adicionales.push_back(r);
  for (TRengVentas* r : adicionales) {
    try {
      const bool conFila = tbl.Locate(QStringLiteral("idRenglon"), r->RecordCurrent);
      Venta.QuitarRenglon(*r);
      if (conFila) {
        QuitarRenglonDePedido(tbl);
        tbl.Delete();
        RefrescarTrasEliminar();
      }
    } catch (const std::exception& e) {
      EscribirLogError(QStringLiteral("Eliminar adicional ") + r->Name() + QStringLiteral(": ") + MensajeDe(e));
    }
  }
}
