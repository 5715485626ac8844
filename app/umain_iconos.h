#pragma once
// The main window's status icons and support tools (app/umain_iconos.cpp): the hint each icon of
// the status bar carries, the web-orders report for a state of the cloud order connector, and
// the binding of the icons' clicks and of the options menu's two support entries.

#include "data/ganchos.h"

#include <QString>

class TfrmMain;

// The hint a status icon carries from the start, by its object name ("imgPedidosWeb" ...); empty
// for any other name. A service that reports on its icon later may give it a hint of its own.
QString HintIconoEstado(const QString& Icono);

// What the web-orders report reads: the cloud order connector and the channels of the settings.
struct TEstadoPedidosWeb {
  bool ConectorPresente = false;  // the connector is installed and runs
  bool Conectado = false;         // logged in to the cloud, as its last report said
  bool UsarCarritoWEB = false;    // this station takes the web shop's orders
  bool Delivery = false;          // bUsarDelivery or bUsarDeliveryWeb
  bool PickUp = false;            // bUsarPickupWeb
};

// A report shown through the message seam: caption, text and kind.
struct TReporteIcono {
  QString Titulo;
  QString Texto;
  TTipoMensaje Tipo = TTipoMensaje::Informacion;
};

// The web-orders icon's report. Logged in: "Mostrova Pedidos WEB Conectado " and a line for each
// channel on (" - Delivery", " - Pick Up"), every line ended by a line break, as information.
// Without a connector: "No hay conector a la nube" as an error while the web cart is on, the
// disabled cart as information while it is off. A connector not logged in:
// "NO estamos conectados a la nube.".
TReporteIcono ReportePedidosWeb(const TEstadoPedidosWeb& Estado);

// The question asked before the remote-support client starts while the full remote-support
// program runs ("Confirmación", Yes/No).
inline const QString kPreguntaCerrarSoporteRemoto = QString::fromUtf8(
    "La aplicación esta en ejecución, si no hay un operador trabajando por acceso remoto, le recomendamos "
    "cerrarla. Lo hacemos?");
// What the operator is told when a support tool cannot be started: this text + the tool's name.
inline const QString kNoSePudoEjecutar = QStringLiteral("No se pudo ejecutar: ");

// Binds the clicks of the web-orders, Wi-Fi and print-queue icons, installs the handlers of the
// options menu's "Soporte Técnico" and "Soporte Remoto", and shows each of the two only while its
// tool is beside the program. Once, while the window is created.
void InstalarIconosYSoporte(TfrmMain& Ventana);
