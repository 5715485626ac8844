#!/usr/bin/env bash
# The operator's session on the demo account, as `make run` starts it: the login with "Recordar en
# este equipo" ticked; the clock panel shows the demo branch's weather (e2e_clima.png); the
# header's help button opens the guided tour on its first step (e2e_tour.png); "Cerrar Sesión"
# from the options menu, answered OK, ends the program and starts a new instance, which shows the
# login again (e2e_sesion_login.png) with no remembered password: config.json's "lastpass" is
# empty. The run ends the new instance by its own process id.
#   test_sesion.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

# The run with a window manager and the one without may run at the same time.
if [ "$E2E_GESTOR_VENTANAS" = ninguno ]; then DIRECCION=127.0.0.63; else DIRECCION=127.0.0.62; fi
mkdir -p "$E2E_DATOS"
printf '{"local": {"DireccionServidorLAN": "%s"}}\n' "$DIRECCION" >"$E2E_DATOS/config.json"

# Every "lastpass" of config.json, one a line (each section may hold one).
claves_recordadas() {
  python3 - "$E2E_DATOS/config.json" <<'EOF'
import json, sys
for seccion in json.load(open(sys.argv[1])).values():
    if isinstance(seccion, dict) and "lastpass" in seccion:
        print("[" + str(seccion["lastpass"]) + "]")
EOF
}

# --- The login, remembered on this computer ---------------------------------------------------------
# The user field has the focus; Tab leads to the password and then to "Recordar en este equipo",
# which Space ticks; Return is the window's Entrar wherever the focus is.
e2e_arrancar
acceso="$(e2e_ventana '^Mostrova - Acceso$' 60)" || e2e_falla "no apareció la ventana de acceso"
e2e_activar "$acceso"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 "admin@demo"
xdotool key Tab
xdotool type --delay 30 "demo1234"
xdotool key Tab space
e2e_pantalla_quieta 2 || true
xdotool key Return
e2e_esperar_principal 180
principal="$E2E_PRINCIPAL"

# --- The weather on the clock panel ---------------------------------------------------------------
# The clock's first tick finds no fetch yet and asks the cloud for the demo branch's place (its
# locality and country: the city form); the stand-in prints the requests it answered.
nube_log="$E2E_DATOS/nube-local/nube-local.log"
e2e_esperar_en_archivo "$nube_log" "GET /api/WeatherCaches/getWeatherData 200" 60 ||
  e2e_falla "el programa no pidió el clima de la sucursal: $(tail -n 20 "$nube_log" 2>/dev/null)"
e2e_activar "$principal"
e2e_pantalla_quieta || true
e2e_captura e2e_clima

# --- The guided tour --------------------------------------------------------------------------------
# The header's "?" follows the options button, right of the middle of the header (window
# coordinates of the main window as it opens).
AYUDA="698 35"
e2e_activar "$principal"
e2e_pantalla_quieta || true
# shellcheck disable=SC2086
xdotool mousemove --window "$principal" $AYUDA click 1
tour="$(e2e_ventana '^Onboarding$' 20)" || {
  e2e_captura e2e_tour
  e2e_falla "el botón de ayuda no abrió el recorrido"
}
e2e_pantalla_quieta || true
e2e_captura e2e_tour

# --- "Cerrar Sesión": the last live entry of the options menu, Up from none ----------------------------
e2e_activar "$principal"
xdotool key --clearmodifiers ctrl+o
menu=""
e2e_hasta 10 e2e_menu_nuevo || e2e_falla "Ctrl+O no abrió el menú de opciones"
xdotool key Up
e2e_pantalla_quieta 2 || true
xdotool key Return
# The question carries the application's title, as the menus do: it is the window of that title
# that is no menu.
pregunta_abierta() {
  local w
  for w in $(xdotool search --onlyvisible --name '^Mostrova$' 2>/dev/null || true); do
    [ "$w" != "$principal" ] && [ "$w" != "$tour" ] && [ "$w" != "${menu:-}" ] && { pregunta="$w"; return 0; }
  done
  return 1
}
pregunta=""
e2e_hasta 20 pregunta_abierta || {
  e2e_captura e2e_sesion_pregunta
  e2e_falla "Cerrar Sesión no preguntó"
}
e2e_activar "$pregunta"
e2e_pantalla_quieta || true
e2e_captura e2e_sesion_pregunta
anterior="$E2E_PID_PROGRAMA"
xdotool key Return
e2e_esperar_log "$E2E_MARCA_ARRANQUE" "Restart APP \(Cerrar Sesion\)" 30 ||
  e2e_falla "OK no cerró la sesión"
e2e_hasta 60 e2e_programa_terminado || e2e_falla "el programa no terminó después de cerrar la sesión"
wait "$E2E_PID_DEMO" 2>/dev/null || true
E2E_PID_DEMO=""

# --- The new instance: the login, with no password remembered ------------------------------------
# Its process id is the one its login window names (a run of its own, on this run's display).
nuevo=""
nuevo_acceso() {
  local w p
  for w in $(xdotool search --onlyvisible --name '^Mostrova - Acceso$' 2>/dev/null || true); do
    p="$(xdotool getwindowpid "$w" 2>/dev/null || true)"
    [ -n "$p" ] && [ "$p" != "$anterior" ] && { nuevo="$p"; acceso="$w"; return 0; }
  done
  return 1
}
e2e_hasta 60 nuevo_acceso || {
  e2e_captura e2e_sesion_login
  e2e_falla "la nueva instancia no mostró la ventana de acceso"
}
e2e_proceso_propio "$nuevo"
E2E_PID_PROGRAMA="$nuevo"
e2e_pantalla_quieta || true
e2e_captura e2e_sesion_login
# A remembered password would have logged in by itself: the login is still waiting.
e2e_ventana '^Mostrova [0-9]' 1 >/dev/null && e2e_falla "la nueva instancia entró sola, con la clave recordada"
claves="$(claves_recordadas)"
[ -n "$claves" ] || e2e_falla "config.json no tiene la clave lastpass"
while read -r clave; do
  [ "$clave" = "[]" ] || e2e_falla "config.json recuerda todavía la contraseña: lastpass $clave"
done <<<"$claves"

kill -TERM "$nuevo"
e2e_hasta 30 e2e_programa_terminado || e2e_falla "la nueva instancia sigue corriendo después de TERM"
echo "1 passed, 0 failed"
