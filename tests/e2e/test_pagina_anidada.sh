#!/usr/bin/env bash
# A cloud whose page of a table is nested 200,000 levels deep: the first synchronisation after the
# login refuses the page as invalid JSON and the program keeps running (the parser once recursed
# per level until the synchronisation thread's stack ran out), then closes in order.
#   test_pagina_anidada.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

# The stand-in gives the page; run-demo.sh then only runs the program.
hondo="$E2E_TMP/familias.json"
{ head -c 200000 /dev/zero | tr '\0' '['; head -c 200000 /dev/zero | tr '\0' ']'; } >"$hondo"
e2e_nube_con_respuesta Familias "$hondo"

MOSTROVA_SIN_NUBE_LOCAL=1 e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"

rechazada() {
  grep -q "GET /api/Familias" "$E2E_TMP/nube.log" && grep -qs "más de 512 niveles de anidamiento" "$E2E_DATOS"/log/*.log &&
    return 0
  kill -0 "$E2E_PID_PROGRAMA" 2>/dev/null || return 2
  return 1
}
e2e_hasta 120 rechazada || {
  kill -0 "$E2E_PID_PROGRAMA" 2>/dev/null || e2e_falla "el programa terminó al recibir la página anidada"
  e2e_falla "el log no muestra el rechazo de la página anidada"
}
grep -qs "JSON inválido en la posición 512" "$E2E_DATOS"/log/*.log || e2e_falla "el rechazo no da la posición"
# The program goes on past the refusal: the synchronisation ends as failed and the login says so
# in a message over its window.
e2e_esperar_log 0 "Sincronización inicial fallida" 30 || e2e_falla "la sincronización no terminó después del rechazo"
dos_accesos() { [ "$(xdotool search --onlyvisible --name '^Mostrova - Acceso$' 2>/dev/null | wc -l || true)" -ge 2 ]; }
e2e_hasta 20 dos_accesos || e2e_falla "no apareció el mensaje de la sincronización fallida sobre el acceso"
kill -0 "$E2E_PID_PROGRAMA" 2>/dev/null || e2e_falla "el programa terminó después del rechazo"
e2e_captura "e2e_pagina_anidada"

e2e_senal TERM
grep -q "Finalization" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el programa no terminó en orden"
echo "1 passed, 0 failed"
