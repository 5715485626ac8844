#!/usr/bin/env bash
# What a new user does after `make run`: on an empty data folder, types the demo login and reaches
# the main window; ends the program with SIGTERM; starts it again on the same folder and logs in
# again. Checked from outside: the account's encrypted database, the first synchronisation in the
# log, the main window's title, no lock file left behind.
#   test_make_run.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

entrar_hasta_la_principal() {
  local captura="$1"
  e2e_ingresar "admin@demo" "demo1234" "${captura/principal/acceso}"
  e2e_esperar_principal 120
  e2e_captura_quieta "$captura"
  [ -f "$E2E_DATOS/demo.lck" ] || e2e_falla "la cuenta en uso no tiene archivo de bloqueo"
}

# --- First run: nothing in the data folder ---------------------------------------------------------
[ ! -e "$E2E_DATOS" ] || e2e_falla "la carpeta de datos no está vacía"
e2e_arrancar
entrar_hasta_la_principal e2e_principal

[ -s "$E2E_DATOS/demo" ] || e2e_falla "no se creó la base de la cuenta"
if head -c 16 "$E2E_DATOS/demo" | grep -q "SQLite format 3"; then
  e2e_falla "la base de la cuenta no está cifrada"
fi
grep -q "Sincronización inicial terminada" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el log no muestra el fin de la primera sincronización"
# A fresh installation on the demo account has nothing to report as an error.
if grep -h " ERROR" "$E2E_DATOS"/log/debug-*.log; then e2e_falla "la primera entrada dejó errores en el log"; fi
grep -q "Log Session Started at .* by Mostrova [0-9][0-9.]* (" "$E2E_DATOS"/log/debug-*.log ||
  e2e_falla "el encabezado del log no nombra la versión"
titulo="$(xdotool getwindowname "$(e2e_ventana '^Mostrova [0-9]' 5)")"
case "$titulo" in *"No build information"*) e2e_falla "la ventana no muestra la versión: $titulo" ;; esac

e2e_senal TERM
[ ! -e "$E2E_DATOS/demo.lck" ] || e2e_falla "SIGTERM dejó el archivo de bloqueo"
grep -q "Señal 15 recibida" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el cierre por señal no quedó en el log"
grep -q "Finalization" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el programa no terminó en orden"

# --- Second run: existing database, and a lock file left by a run that was killed ----------------
e2e_arrancar
entrar_hasta_la_principal e2e_principal_segunda
kill -KILL "$E2E_PID_PROGRAMA"
wait "$E2E_PID_DEMO" 2>/dev/null || true
E2E_PID_DEMO=""
[ -e "$E2E_DATOS/demo.lck" ] || e2e_falla "un proceso terminado a la fuerza no deja bloqueo (¿qué se prueba?)"

e2e_arrancar
entrar_hasta_la_principal e2e_principal_tercera
e2e_senal INT
[ ! -e "$E2E_DATOS/demo.lck" ] || e2e_falla "SIGINT dejó el archivo de bloqueo"

echo "1 passed, 0 failed"
