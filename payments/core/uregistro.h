#pragma once
// The one log call of the payment clients: a line that begins with the provider's name, written
// without ever raising (a client never raises to its caller, not even for its own log).

#include <QString>
#include <type_traits>

void RegistrarProveedor(const QString& Texto);
// The same for the elapsed-time log (a wait's steps, "in" and "out").
void RegistrarTiempoProveedor(const QString& Texto);
// Runs one step of a wait's worker between its elapsed-time lines, Paso + " in" and Paso + " out";
// what the step gives back is handed on.
template <typename F>
auto PasoConTiempo(const QString& Paso, F&& f) {
  RegistrarTiempoProveedor(Paso + QStringLiteral(" in"));
  if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
    f();
    RegistrarTiempoProveedor(Paso + QStringLiteral(" out"));
  } else {
    auto r = f();
    RegistrarTiempoProveedor(Paso + QStringLiteral(" out"));
    return r;
  }
}
