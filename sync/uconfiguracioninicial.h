#pragma once
// The first configuration of a point of sale (in a namespace, because the database code declares
// the hook of the same name): the cloud lists the points of sale still free for
// this device; one is bound at once, several are offered in the chooser window, and the single
// row of Configuracion ties the device to a company, a branch and a point of sale.

#include <QString>
#include <functional>

class TMemTable;

namespace ConfiguracionInicial {

// The chooser window: given the free points of sale (sorted by branch), it shows them and answers
// true for OK with the chosen row current, false for any other answer. The visual kit installs
// it; while nothing is installed the answer is "cancelled".
using TSeleccionarPuntoDeVenta = std::function<bool(TMemTable& PuntosVenta)>;
void InstalarSeleccionarPuntoDeVenta(TSeleccionarPuntoDeVenta seleccionar);

// The texts the chooser window shows.
inline const QString kTituloSeleccionarPV = QStringLiteral("Inicializar Punto de Venta");
inline const QString kEncabezadoSeleccionarPV = QStringLiteral("CONFIGURAR SUCURSAL Y PUNTO DE VENTA");

// The message shown when no point of sale is free.
inline const QString kTituloInicializar = QStringLiteral("Inicializar");
// With the hardware identifier in place of %1.
QString TextoNoSePuedeIniciarLaConfiguracion(const QString& HardwareId);

// The cloud path of the free points of sale for a hardware identifier.
QString RutaPuntosDeVentaLibres(const QString& HardwareId);

// True when it wrote the Configuracion row. False when the table already had a row, when no point
// of sale could be bound, when the operator cancelled (the local database is then deleted and its
// name cleared, so that the next start begins anew) and after any failure. Never raises.
bool InicializarConfiguracion();

}  // namespace ConfiguracionInicial

// Installs ConfiguracionInicial::InicializarConfiguracion as the database code's first-configuration hook, keeping the
// other cloud hooks.
void InstalarGanchoConfiguracionInicial();
