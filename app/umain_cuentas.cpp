// The main window's side of the customer-account windows: their factories under the names the
// window commands open, and the password change command.
#include "app/umain_cuentas.h"

#include "accounts/ui/uChangePass.h"
#include "accounts/ui/uExtractoDeCuenta.h"
#include "accounts/ui/uListClientes.h"
#include "accounts/ui/uestadodecuenta.h"
#include "accounts/ui/ugiftcards.h"
#include "accounts/ui/ulistvendedores.h"
#include "accounts/urecibocuenta.h"
#include "accounts/uventanaprincipalcuentas.h"
#include "app/ucomandos.h"
#include "app/umain.h"
#include "kit/MostrovaHeader.h"
#include "kit/uventanas.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "orders/uasignacionmesas.h"
#include "platform/excepcion.h"
#include "platform/ui/ureporte_ui.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <memory>

namespace {

// The account windows browse the main window's own customer table, whose current row is the
// sale's customer (the sale screen follows it). The row it was on comes back when they close, so
// looking through the accounts never changes the customer, or the terms, of the sale in progress.
void ConservarClienteDeLaVenta(QObject* Ventana, TMemTable* Clientes) {
  if (!Clientes || !Clientes->Active() || Clientes->IndiceCampo(QStringLiteral("id")) < 0) return;
  const QString id = Clientes->FieldByName(QStringLiteral("id")).AsString();
  if (id.isEmpty()) return;
  QObject::connect(Ventana, &QObject::destroyed, [Clientes, id] {
    if (Clientes->Active() && Clientes->FieldByName(QStringLiteral("id")).AsString() != id)
      Clientes->Locate(QStringLiteral("id"), id);
  });
}

}  // namespace

void InstalarVentanasCuentas() {
  // The statement of the main window's command is the sale's customer, at its current row.
  InstalarFabricaVentana(QStringLiteral("TfrmExtractoCuenta"), [](QWidget* Padre) {
    auto* v = new TfrmExtractoCuenta(Padre);
    v->Clientes = VentanaPrincipalCuentas()->TablaEnMemoria(QStringLiteral("Clientes"));
    return v;
  });
  InstalarFabricaVentana(QStringLiteral("TfrmListClientes"), [](QWidget* Padre) {
    auto* v = new TfrmListClientes(Padre);
    v->Clientes = VentanaPrincipalCuentas()->TablaEnMemoria(QStringLiteral("Clientes"));
    ConservarClienteDeLaVenta(v, v->Clientes);
    return v;
  });
  InstalarFabricaVentana(QStringLiteral("TfrmEstadoDeCuenta"), [](QWidget* Padre) {
    auto* v = new TfrmEstadoDeCuenta(Padre);
    v->Clientes = VentanaPrincipalCuentas()->TablaEnMemoria(QStringLiteral("Clientes"));
    ConservarClienteDeLaVenta(v, v->Clientes);
    return v;
  });
  InstalarFabricaVentana(QStringLiteral("TfrmGiftCards"), [](QWidget* Padre) {
    auto* v = new TfrmGiftCards(Padre);
    v->Productos = VentanaPrincipalCuentas()->TablaEnMemoria(QStringLiteral("Productos"));
    return v;
  });
  InstalarFabricaVentana(QStringLiteral("TfrmListVendedores"), [](QWidget* Padre) { return new TfrmListVendedores(Padre); });
  InstalarMostrarReciboReporte([](TReporte& Reporte, const QString& Impresora) { VistaPreviaReporte(Reporte, nullptr, Impresora); });
}

bool AbrirAsignarMesas(QWidget* Padre) {
  if (!HayFabricaVentana(QStringLiteral("TfrmAsignarMesas"))) return false;
  // The window reads the file when it is created; a file it cannot read is told here, before
  // anything shows, and stays as it is.
  try {
    TAsignacionMesas prueba;
    prueba.Cargar(ArchivoAsignarMesas());
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("Asignar Mesas: ") + MensajeDe(e));
    MensajeModal(QStringLiteral("Error"), MensajeDe(e), TTipoMensaje::Error);
    return false;
  }
  // Over the window that asks for it (the sellers list), as its own modal window.
  QWidget* dueno = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : Padre;
  std::unique_ptr<QWidget> w(CrearVentana(QStringLiteral("TfrmAsignarMesas"), dueno));
  auto* d = qobject_cast<QDialog*>(w.get());
  if (!d) return false;
  (void)EjecutarModal(*d);
  return true;
}

void InstalarComandosCuentas(TfrmMain& Ventana) {
  if (!Ventana.Comandos) return;
  QPointer<TfrmMain> p(&Ventana);
  Ventana.Comandos->InstalarManejador(QStringLiteral("actConfigCambiarPass"), [p] {
    if (!p) return;
    int resultado = QDialog::Rejected;
    {
      TfrmChangePass v(p);
      AplicarTemaFormulario(&v);
      RegistrarVistaPantalla(QStringLiteral("changepass"), QStringLiteral("Cambiar Pass"));
      resultado = EjecutarModal(v);
      RegistrarVistaPantalla(QStringLiteral("main"), QStringLiteral("Main"));
    }
    // The new password is the cloud's from now on: the data follows at once, unless the operator
    // synchronises by hand.
    if (!p || resultado != QDialog::Accepted) return;
    QAction* manual = p->Accion(QStringLiteral("actSincronizacionManual"));
    if (manual && manual->isChecked()) return;
    if (p->Comandos) p->Comandos->EjecutarManejador(QStringLiteral("actConfigSincronizar"));
  });
}
