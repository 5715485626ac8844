#!/usr/bin/env bash
# The customer display as a shop sets it up, on a counter with two monitors: the demo whose point of
# sale shows a customer display (MOSTROVA_DEMO_PANTALLA=1). A first run ticks "Usar KVS" (General)
# and "Abrir Customer Display Web automáticamente en pantalla secundaria" (Servicios) in the settings
# window, saves with F10 and ends with SIGTERM. The second run, on the same data folder, opens the
# display page on the second monitor by itself at the login; two product codes typed on the sale
# screen reach it (screenshot e2e_pantalla_cliente.png of the second monitor), and
# tools/ver-pantalla-cliente, given the data folder's token, receives a document holding both and their total.
#   test_pantalla_cliente.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
export E2E_MONITORES=2
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar
export MOSTROVA_DEMO_PANTALLA=1
# run-demo.sh keeps this demo's data folder apart from the plain demo's.
E2E_BASE_PANTALLA="$XDG_DATA_HOME/mostrova-demo-pantalla"
E2E_DATOS="$E2E_BASE_PANTALLA/Mostrova"
consulta() { XDG_DATA_HOME="$E2E_BASE_PANTALLA" e2e_consulta "$1"; }

# The program's servers (the display's websocket on 8080) listen on a loopback address of this run
# alone: the run with a window manager and the one without may run at the same time.
if [ "$E2E_GESTOR_VENTANAS" = ninguno ]; then DIRECCION=127.0.0.45; else DIRECCION=127.0.0.44; fi
mkdir -p "$E2E_DATOS"
printf '{"local": {"DireccionServidorLAN": "%s"}}\n' "$DIRECCION" >"$E2E_DATOS/config.json"

ANCHO="${E2E_PANTALLA%x*}"
ALTO="${E2E_PANTALLA#*x}"

# The settings window is 1000 x 700 (window coordinates). On "General", scrolled to its end, the
# point of sale's group holds "Usar KVS"; on "Servicios" the customer display's group, in sight
# without scrolling, holds the automatic opening (shown only with a second monitor).
PESTANA_SERVICIOS="201 69"
CASILLA_KVS="31 428"
CASILLA_ABRIR_CD="31 155"

# --- First run: the settings ----------------------------------------------------------------------
e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
xdotool key --clearmodifiers alt+o
config="$(e2e_ventana '^Configuraciones$' 30)" || e2e_falla "el comando de opciones no abrió la configuración"
e2e_activar "$config"
e2e_pantalla_quieta || true
xdotool mousemove --window "$config" 500 400
for _ in $(seq 40); do xdotool click 5; done
e2e_pantalla_quieta || true
e2e_clic_que_cambia "$config" "$CASILLA_KVS" "el clic no marcó «Usar KVS»"
e2e_clic_que_cambia "$config" "$PESTANA_SERVICIOS" "el clic no abrió la pestaña Servicios"
e2e_clic_que_cambia "$config" "$CASILLA_ABRIR_CD" "el clic no marcó la apertura automática de la pantalla al cliente"
xdotool key --clearmodifiers F10
e2e_esperar_cierre '^Configuraciones$' 10 || e2e_falla "F10 no cerró la configuración"
e2e_senal TERM
python3 - "$E2E_DATOS/config.json" <<'PY' || e2e_falla "config.json no tiene «Usar KVS» y la apertura automática"
import json, sys
with open(sys.argv[1], encoding="utf-8") as f:
    datos = json.load(f)
ajustes = {}
for seccion in ("local", "demo"):
    ajustes.update(datos.get(seccion, {}))
print("UsarKVS:", ajustes.get("UsarKVS"), "AbrirAutomaticamenteCD:", ajustes.get("AbrirAutomaticamenteCD"))
sys.exit(0 if ajustes.get("UsarKVS") == "T" and ajustes.get("AbrirAutomaticamenteCD") == "T" else 1)
PY

# --- Second run: the display opens by itself --------------------------------------------------------
e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
pagina="$(e2e_ventana '^Mostrova$' 120)" || e2e_falla "la pantalla al cliente no se abrió al ingresar"
en_el_segundo_monitor() {
  local x
  x="$(xdotool getwindowgeometry --shell "$pagina" 2>/dev/null | sed -n 's/^X=//p')"
  [ -n "$x" ] && [ "$x" -ge "$ANCHO" ]
}
e2e_hasta 30 en_el_segundo_monitor ||
  e2e_falla "la pantalla al cliente no está en el segundo monitor: $(xdotool getwindowgeometry "$pagina" 2>&1)"
e2e_esperar_principal 180
[ -s "$E2E_DATOS/token_pantalla" ] || e2e_falla "la carpeta de datos no tiene token_pantalla"
token="$(cat "$E2E_DATOS/token_pantalla")"

e2e_agregar_productos "7:CAFE MOLIDO 500 G" "8:TE EN SAQUITOS X 50"

# The websocket gives a new client the whole state at once.
documento="$E2E_TMP/pantalla.json"
con_los_dos() {
  timeout 20 "$BUILD/tools/ver-pantalla-cliente/ver-pantalla-cliente" "ws://$DIRECCION:8080/" \
    --token "$token" --cantidad 1 >"$documento" 2>"$E2E_TMP/ver-pantalla.err" || return 1
  python3 - "$documento" <<'PY'
import json, sys
with open(sys.argv[1], encoding="utf-8") as f:
    documento = json.load(f)
textos = [p.get("texto") for p in documento.get("productos", [])]
total = documento.get("totales", {}).get("total")
sys.exit(0 if textos == ["CAFE MOLIDO 500 G", "TE EN SAQUITOS X 50"] and total == 7600 else 1)
PY
}
e2e_hasta 20 con_los_dos ||
  e2e_falla "el documento de la pantalla no tiene los dos productos y su total: $(head -c 2000 "$documento") $(cat "$E2E_TMP/ver-pantalla.err")"

# The page draws what it received: the second monitor's picture once the screen has settled.
e2e_pantalla_quieta 10 || true
mkdir -p "$BUILD/capturas"
import -display "$DISPLAY" -window root -crop "${ANCHO}x${ALTO}+${ANCHO}+0" +repage "$(e2e_archivo_captura e2e_pantalla_cliente)"

e2e_senal TERM
e2e_hasta 20 e2e_sin_ventana '^Mostrova$' || e2e_falla "la pantalla al cliente siguió abierta al terminar el programa"
echo "1 passed, 0 failed"
