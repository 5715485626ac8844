#pragma once
// The sale screen's own cash-drawer command on the ticket printer: a pulse longer than the one the
// documents send after a sale (ESC p 0 25 250), as its own job. The sale's tickets open the drawer
// with EscPos::PulsoCajon and AbrirCajonESCPOS (printing/ucupones.h); this job is only the
// operator's "Abrir Cajón de Dinero".

#include "printing/uimpresion.h"

#include <QString>

// The job's lines: ESC "p" 0 25 250 and CR LF when Pulso (the AbrirCajonDeDinero setting), none
// otherwise. An empty list is still a job: the printer is addressed either way.
TListaTrabajo ArmarAbrirCajonDeDinero(bool Pulso);

// Sends ArmarAbrirCajonDeDinero(Pulso) through EnviarTrabajo: a network printer gets a network job
// named "Abrir cajon de dinero", an installed printer one raw job titled "Mostrova - Abrir Cajon",
// a blank name or any other printer nothing. Raises what the installed printer's job raises.
TRutaImpresion AbrirCajonDeDineroEnImpresora(const QString& Impresora, bool Pulso);
