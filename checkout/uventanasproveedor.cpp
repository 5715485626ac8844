/*
 * Keeps two replaceable hooks for the whole process: the factory of wait windows and the
 * decimal-number prompt. The Instalar functions replace a hook, and the Mostrar functions read it,
 * logging and returning nullopt when it is empty. The declared checks look at the same two slots.
 */
#include "checkout/uventanasproveedor.h"
#include "checkout/uinstalar_checkout.h"

#include "data/ganchos_declarados.h"
#include "data/globales.h"

namespace {
std::shared_ptr<IVentanasProveedor>& Ventanas() {
  // Built on first use, so installing does not depend on the initialisation order of other files.
  static std::shared_ptr<IVentanasProveedor> Instaladas;
  return Instaladas;
}
TInputNumberDecimal& GanchoInputNumberDecimal() {
  static TInputNumberDecimal Gancho;
  return Gancho;
}
}  // namespace

void InstalarVentanasProveedor(std::shared_ptr<IVentanasProveedor> Instaladas) { Ventanas() = std::move(Instaladas); }

bool VentanaProveedorInstalada(TVentanaProveedor Ventana) {
  const auto Instaladas = Ventanas();
  return Instaladas && Instaladas->Instalada(Ventana);
}

std::optional<TRespuestaVentanaProveedor> MostrarVentanaProveedor(TVentanaProveedor Ventana,
                                                                  const TPedidoVentanaProveedor& Pedido) {
  // This copy of the shared pointer keeps the factory alive while its modal window runs, even if
  // another is installed meanwhile.
  const auto Instaladas = Ventanas();
  if (!Instaladas || !Instaladas->Instalada(Ventana)) {
    EscribirLog(QStringLiteral("Ventana de pago del proveedor %1 no disponible").arg(int(Ventana)));
    return std::nullopt;
  }
  return Instaladas->Mostrar(Ventana, Pedido);
}

void InstalarMostrarInputNumberDecimal(TInputNumberDecimal Gancho) { GanchoInputNumberDecimal() = std::move(Gancho); }

std::optional<double> MostrarInputNumberDecimal(const QString& Titulo, const QString& Texto) {
  const auto Gancho = GanchoInputNumberDecimal();
  if (!Gancho) {
    EscribirLog(QStringLiteral("MostrarInputNumberDecimal no disponible: ") + Titulo);
    return std::nullopt;
  }
  return Gancho(Titulo, Texto);
}

void DeclararGanchosVentanasProveedor() {
  // Each lambda reads its slot when it runs, not when it is declared.
  DeclararGancho(QStringLiteral("VentanasProveedor"), TNecesidadGancho::Requerido,
                 [] { return static_cast<bool>(Ventanas()); });
  DeclararGancho(QStringLiteral("MostrarInputNumberDecimal"), TNecesidadGancho::Requerido,
                 [] { return static_cast<bool>(GanchoInputNumberDecimal()); });
}
