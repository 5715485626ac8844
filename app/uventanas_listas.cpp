// The named lists open over the main window's in-memory products, so that a product found there
// is the one the sale screen adds, and the search's order stays where the cashier left it.
#include "app/uventanas_listas.h"

#include "app/umain.h"
#include "backoffice/ui/ulistas.h"
#include "data/globales.h"
#include "kit/MostrovaHeader.h"
#include "kit/uventanas.h"

#include <memory>

void InstalarVentanasListas() {
  InstalarFabricaVentana(QStringLiteral("TfrmListas"), [](QWidget* Padre) {
    auto* v = new TfrmListas(Padre);
    if (TfrmMain* principal = VentanaPrincipalActual()) v->AsignarProductos(&principal->Tablas.Productos);
    return v;
  });
}

std::optional<QString> MostrarListasPrincipal(TfrmMain& Ventana, const QString& Lista) {
  std::unique_ptr<QWidget> w(CrearVentana(QStringLiteral("TfrmListas"), &Ventana));
  auto* v = qobject_cast<TfrmListas*>(w.get());
  if (!v) return std::nullopt;
  v->AsignarProductos(&Ventana.Tablas.Productos);
  AplicarTemaFormulario(v);
  if (!Lista.isEmpty()) {
    v->Panel1->hide();
    v->SeleccionarLista(Lista);
  }
  (void)EjecutarModal(*v);
  if (v->ProductoElegido.isEmpty()) return std::nullopt;
  return v->ProductoElegido;
}
