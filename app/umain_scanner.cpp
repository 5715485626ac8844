// The serial barcode scanner's side of the main window: the registry's scanner, which types the
// codes into the sale screen's product box, and the start on another box that keeps the status
// icon following the scanner.

#include "app/umain.h"
#include "app/umain_venta.h"
#include "app/uservicios_principal.h"
#include "platform/excepcion.h"
#include "printing/ui/uscanner_ui.h"
#include "printing/uscanner.h"

#include <QLineEdit>
#include <QPointer>

namespace {
// The window whose scanner the registry holds, if a window's: a scanner installed by someone
// else (a test's stand-in) is left alone, and one left by an earlier window is replaced.
QPointer<TfrmMain>& VentanaDelScanner() {
  static QPointer<TfrmMain> v;
  return v;
}
bool ScannerDeVentana = false;
}  // namespace

void TfrmMain::InstalarScanner() {
  if (ServicioInstalado(NombreServicio::Scanner) && !ScannerDeVentana) return;
  QPointer<TfrmMain> v(this);
  TServicio s;
  s.Iniciar = [v](const QVariantMap&, const TAvisosServicio& Avisos) -> int {
    if (!v || !v->PantallaVenta || !v->PantallaVenta->edtProducto)
      throw Excepcion(QStringLiteral("No está la caja de búsqueda de productos"));
    if (IniciarScanner(v->PantallaVenta->edtProducto)) {
      AsignarEventoScanner([Estado = Avisos.Estado](TScannerThread*, int e) {
        if (Estado) Estado(e);
      });
    }
    return 0;
  };
  s.Detener = [] { DetenerScanner(); };
  s.Esperar = [](int Milisegundos) { return EsperarScanner(Milisegundos); };
  s.Activo = [] { return ScannerRegistrado() != nullptr; };
  InstalarServicio(NombreServicio::Scanner, std::move(s));
  ScannerDeVentana = true;
  VentanaDelScanner() = this;
}

void TfrmMain::QuitarScanner() {
  if (!ScannerDeVentana || VentanaDelScanner() != this) return;
  ScannerDeVentana = false;
  VentanaDelScanner() = nullptr;
  QuitarServicio(NombreServicio::Scanner);
}

void TfrmMain::IniciarScannerEn(QLineEdit* Edit) {
  if (!Edit || !IniciarScanner(Edit)) return;
  QPointer<TServiciosPrincipal> servicios(Servicios);
  AsignarEventoScanner([servicios](TScannerThread*, int e) {
    if (servicios) servicios->ActualizarIconoScanner(e);
  });
}
