// The sale screen's line events: the line editor opened from a line (double click, a section
// button of its panel, a product just added with options) and its write-back, the table
// picker's deferred repaints, the reload of the open table and "Editar Producto".
#include "app/umain_venta.h"

#include "kit/uventanas.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "platform/excepcion.h"
#include "sale/ueditarrenglon_venta.h"
#include "sale/ui/ueditarrenglon.h"
#include "sale/ui/upanelrenglonventa.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

void TPantallaVenta::RengVentasOnDblClick(TRengVentas& Sender) {
  TVentaEnCurso& v = Venta;
  if (!v.tblRenglones.Active() || v.tblRenglones.IsEmpty() || !v.Clientes.Active() || v.Clientes.IsEmpty()) return;
  if (!Sender.PuedeEditar) return;
  TfrmEditarRenglon* editor = Enlaces.EditorRenglon ? Enlaces.EditorRenglon() : nullptr;
  if (!editor) {
    EscribirLog(QStringLiteral("RengVentasOnDblClick: el editor de renglones no está disponible"));
    return;
  }
  TEstadoEditarRenglon& e = editor->Estado;
  try {
    const bool nuevo = Mostrador.OpcionesAlAgregar;
    Mostrador.OpcionesAlAgregar = false;
    PrepararEditorDesdeRenglon(e, Sender, Mostrador, nuevo);
    editor->Mostrador = &Mostrador;
    editor->Abrir();
    const int resultado = EjecutarModal(*editor);
    // The line may have left the sale meanwhile (a deletion by another path): nothing to write.
    const auto& lineas = v.Renglones();
    if (std::find(lineas.begin(), lineas.end(), &Sender) == lineas.end() || Sender.Eliminado()) return;
    if (resultado == mrOk) {
      EscribirEdicionEnRenglon(e, Sender, Mostrador);
    } else if (!e.GruposValidos()) {
      // A new line whose required options were not chosen does not stay.
      Sender.Eliminar();
    }
  } catch (const std::exception& ex) {
    EscribirLogError(QStringLiteral("RengVentasOnDblClick: ") + MensajeDe(ex));
    MensajeModal(QStringLiteral("Error"), QStringLiteral("No se puede ingresar descuento"), TTipoMensaje::Error);
  }
  e.BotonVisible[int(TSeccionRenglon::srDescuento)] = false;
  editor->sbDescuento->setVisible(false);
}

void TPantallaVenta::RengVentasOnClickSeccion(TRengVentas& Sender, TSeccionRenglon Seccion) {
  if (TfrmEditarRenglon* editor = Enlaces.EditorRenglon ? Enlaces.EditorRenglon() : nullptr) {
    const int s = int(Seccion);
    editor->Estado.SeccionInicial = s >= 1 && s <= 5 ? s : 0;
  }
  RengVentasOnDblClick(Sender);
}

bool TPantallaVenta::FocoEnCajaDeRenglon() const {
  QWidget* foco = QApplication::focusWidget();
  if (!qobject_cast<QLineEdit*>(foco)) return false;
  const QString n = foco->objectName();
  if (n != QLatin1String("edtCantidad") && n != QLatin1String("edtPrecio")) return false;
  for (QWidget* w = foco->parentWidget(); w; w = w->parentWidget())
    if (qobject_cast<TPanelRenglonVenta*>(w)) return true;
  return false;
}

void TPantallaVenta::RepintarMesaActualDiferido() {
  if (FocoEnCajaDeRenglon()) return;
  if (Enlaces.RepintarMesa) Enlaces.RepintarMesa(Venta.NumeroMesaActual);
}

void TPantallaVenta::RepintarMesasDiferido() {
  if (FocoEnCajaDeRenglon()) return;
  if (Enlaces.RepintarMesas) Enlaces.RepintarMesas();
}

void TPantallaVenta::RecargarMesaActual() {
  if (Enlaces.actMainMesaExecute) {
    Enlaces.actMainMesaExecute();
  } else if (QAction* mesa = Accion(QStringLiteral("actMainMesa"))) {
    mesa->trigger();
  } else {
    EscribirLog(QStringLiteral("RecargarMesaActual: el selector de mesas no está disponible"));
  }
}

void TPantallaVenta::sbEditarProductoClick() {
  if (!Enlaces.EditarProducto) {
    EscribirLog(QStringLiteral("sbEditarProductoClick: el editor de productos no está disponible"));
    return;
  }
  TMemTable& p = Venta.Productos;
  if (!p.Active() || p.IsEmpty()) return;
  Enlaces.EditarProducto(p.FieldByName(QStringLiteral("id")).AsString());
  EnfocarBuscador();
  IniciarScanner();
}
