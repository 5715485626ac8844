#pragma once
// The cash machine as the main window and the cash-box closing reach it: the service under
// NombreServicio::Cashlogy (its start and end, run by TServiciosPrincipal::EjecutarCashlogy with
// the parameters Operacion and IP, reporting Terminado) and the closing's level query, whose
// answer reaches the closing's Fin on the main thread.
void InstalarCashlogy();
