#!/usr/bin/env bash
# A master and a LAN terminal on one computer, as a shop with two counters works them: one cloud
# stand-in (nube-local, the demo account) and two real programs on two data folders under this
# run's X server, both logged in as admin@demo by typing. The master listens on 127.0.0.2 alone
# (DireccionServidorLAN) with a setting that starts its servers (UsarKVS); the terminal takes LAN
# orders (HacerPedidosEnLAN) with the same LAN pair, finds its master by discovery
# (DireccionDescubrimientoLAN aimed at 127.0.0.2) and its log names the master it found. Then, on
# the terminal: F9, table 3 typed into the picker, two product codes, F9 back to the counter and
# the send confirmed; the master's encrypted database holds table 3's order with both items
# (screenshots e2e_lan_terminal.png and e2e_lan_maestro.png for a reviewer).
#   test_pedidos_lan.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

# The LAN pair both programs type (the settings window's "Pedidos en LAN"), and the master's
# address on this computer.
LAN_ID="mostrador"
LAN_CODIGO="2468"
MAESTRO_IP="127.0.0.2"

# --- Two homes: the master's apart, the terminal's the run's own ---------------------------------
TERMINAL_HOME="$HOME" TERMINAL_XDG="$XDG_DATA_HOME" TERMINAL_RUN="$XDG_RUNTIME_DIR" TERMINAL_DATOS="$E2E_DATOS"
MAESTRO_HOME="$E2E_TMP/maestro/home" MAESTRO_XDG="$E2E_TMP/maestro/home/.local/share" MAESTRO_RUN="$E2E_TMP/maestro/run"
MAESTRO_DATOS="$MAESTRO_XDG/Mostrova"
mkdir -p "$MAESTRO_HOME" "$MAESTRO_RUN" "$MAESTRO_DATOS" "$TERMINAL_DATOS"
chmod 700 "$MAESTRO_RUN"
MAESTRO_PID_PROGRAMA="" MAESTRO_PID_DEMO=""

como_maestro() {
  export HOME="$MAESTRO_HOME" XDG_DATA_HOME="$MAESTRO_XDG" XDG_RUNTIME_DIR="$MAESTRO_RUN"
  E2E_DATOS="$MAESTRO_DATOS"
}
como_terminal() {
  export HOME="$TERMINAL_HOME" XDG_DATA_HOME="$TERMINAL_XDG" XDG_RUNTIME_DIR="$TERMINAL_RUN"
  E2E_DATOS="$TERMINAL_DATOS"
}

# The master is stopped with the run, before the run's own program and servers.
terminar_maestro() {
  if [ -n "$MAESTRO_PID_DEMO" ] && kill -0 "$MAESTRO_PID_DEMO" 2>/dev/null; then
    kill -KILL "$MAESTRO_PID_PROGRAMA" 2>/dev/null || true
    kill -TERM "$MAESTRO_PID_DEMO" 2>/dev/null || true
    wait "$MAESTRO_PID_DEMO" 2>/dev/null || true
  fi
  if [ -n "${E2E_PID_NUBE:-}" ]; then
    kill "$E2E_PID_NUBE" 2>/dev/null || true
    wait "$E2E_PID_NUBE" 2>/dev/null || true
    E2E_PID_NUBE=""
  fi
}
trap 'terminar_maestro; como_terminal; e2e_terminar' EXIT

falla_maestro() {
  echo "--- log del maestro ---" >&2
  # The HTTP server's own lines first (a refused or blocked caller), then the log's end.
  grep -h "HTTP SERVER" "$MAESTRO_DATOS"/log/debug-*.log >&2 2>/dev/null || true
  tail -n 40 "$MAESTRO_DATOS"/log/debug-*.log >&2 2>/dev/null || true
  e2e_falla "$@"
}

consulta_maestro() {
  XDG_DATA_HOME="$MAESTRO_XDG" HOME="$MAESTRO_HOME" "$BUILD/tests/mostrova_consulta_base" "$MAESTRO_DATOS/demo" "$1"
}
esperar_consulta_maestro() { E2E_CONSULTA=consulta_maestro e2e_esperar_consulta "$@"; }

# The visible window of the program (its process id) whose title matches, waiting up to the
# seconds given: two programs show windows of the same titles.
ventana_de() {
  local pid="$1" patron="$2" segundos="${3:-60}" id="" fin
  fin="$(e2e_plazo "$segundos")"
  while :; do
    id="$(xdotool search --all --onlyvisible --pid "$pid" --name "$patron" 2>/dev/null | head -1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    [ "$SECONDS" -lt "$fin" ] || return 1
    sleep 0.1
  done
}

# The program just started (E2E_PID_PROGRAMA) logged in by typing, its sale ready; the main window
# given the keyboard unless "sin_teclado" is passed (the terminal asks for the waiter at once, and
# that window may take the keyboard first on a busy machine).
entrar() {
  e2e_ingresar "admin@demo" "demo1234"
  E2E_PRINCIPAL="$(ventana_de "$E2E_PID_PROGRAMA" '^Mostrova [0-9]' 180)" || e2e_falla "no apareció la ventana principal"
  e2e_hasta 60 e2e_venta_lista || e2e_falla "la venta no quedó lista después de abrir la ventana principal"
  [ "${1:-}" = sin_teclado ] || e2e_activar "$E2E_PRINCIPAL"
}

# --- The one cloud stand-in, and both settings files ---------------------------------------------
"$BUILD/tools/nube-local/nube-local" --puerto 0 --puerto-web 0 --datos "$E2E_TMP/nube" --semilla demo \
  --apuntar-config "$MAESTRO_DATOS/config.json" >"$E2E_TMP/nube.log" 2>&1 &
E2E_PID_NUBE=$!
e2e_hasta 60 e2e_nube_lista || e2e_falla "nube-local no arrancó: $(cat "$E2E_TMP/nube.log")"

python3 - "$MAESTRO_DATOS/config.json" "$TERMINAL_DATOS/config.json" "$MAESTRO_IP" "$LAN_ID" "$LAN_CODIGO" <<'PY'
import json, sys
maestro, terminal, ip, lan_id, lan_codigo = sys.argv[1:]
with open(maestro, encoding="utf-8") as f:
    m = json.load(f)
nube = {k: v for k, v in m["local"].items()}
# The master: its LAN servers on its own address, its servers started (kitchen displays), the pair.
m["local"]["DireccionServidorLAN"] = ip
m["demo"] = {"UsarKVS": "T", "ServicioLANId": lan_id, "ServicioLANCodigo": lan_codigo}
# The terminal: the same cloud, LAN orders to the master it discovers, the same pair.
t = {"local": dict(nube, DireccionDescubrimientoLAN=ip),
     "demo": {"HacerPedidosEnLAN": "T", "PedidosEnLANManual": "F", "IPMostrova": "",
              "ServicioLANId": lan_id, "ServicioLANCodigo": lan_codigo}}
for ruta, d in ((maestro, m), (terminal, t)):
    with open(ruta, "w", encoding="utf-8") as f:
        json.dump(d, f, ensure_ascii=False)
PY

# --- The master -----------------------------------------------------------------------------------
como_maestro
MOSTROVA_SIN_NUBE_LOCAL=1 e2e_arrancar
MAESTRO_PID_PROGRAMA="$E2E_PID_PROGRAMA" MAESTRO_PID_DEMO="$E2E_PID_DEMO"
entrar
MAESTRO_PRINCIPAL="$E2E_PRINCIPAL"
MAESTRO_MARCA="$E2E_MARCA_ARRANQUE"
e2e_esperar_log "$MAESTRO_MARCA" "Servidor UDP: escuchando en $MAESTRO_IP:8000" 60 ||
  falla_maestro "el maestro no abrió la respuesta de descubrimiento en $MAESTRO_IP:8000"
[ "$(consulta_maestro 'SELECT count(*) FROM Pedidos')" = 0 ] || falla_maestro "la cuenta nueva del maestro ya tiene pedidos"
# Its HTTP server, where the terminal sends, on that address too.
http_maestro() { (exec 3<>"/dev/tcp/$MAESTRO_IP/8000") 2>/dev/null; }
e2e_hasta 30 http_maestro || falla_maestro "el servidor HTTP del maestro no atiende en $MAESTRO_IP:8000"

# --- The terminal --------------------------------------------------------------------------------
# The run's own program from here on: lib.sh's steps (the log, the checks of the process) are its.
como_terminal
E2E_PID_DEMO="" E2E_PID_PROGRAMA=""
MOSTROVA_SIN_NUBE_LOCAL=1 e2e_arrancar
entrar sin_teclado
principal="$E2E_PRINCIPAL"
e2e_esperar_log "$E2E_MARCA_ARRANQUE" "Maestro LAN:  -> $MAESTRO_IP" 60 ||
  e2e_falla "la terminal no encontró al maestro en $MAESTRO_IP"
if e2e_log_desde "$E2E_MARCA_ARRANQUE" | grep -q "Servidor UDP: escuchando"; then
  e2e_falla "la terminal abrió la respuesta de descubrimiento: sólo la atiende quien no envía pedidos en LAN"
fi
if e2e_log_desde "$E2E_MARCA_ARRANQUE" | grep -q "$LAN_CODIGO"; then e2e_falla "el log de la terminal muestra el código LAN"; fi
# With a master, a LAN terminal asks who is serving: the waiter's pairing code (PEREZ of the demo).
mesero="$(ventana_de "$E2E_PID_PROGRAMA" '^Mesero$' 30)" || e2e_falla "la terminal no pidió el código del mesero"
e2e_activar "$mesero"
e2e_teclear 1111
e2e_esperar_cierre '^Mesero$' 10 || e2e_falla "el código 1111 no cerró el pedido del mesero"

# --- A table typed on the terminal and sent to the master ----------------------------------------
marca="$(e2e_marca)"
e2e_activar "$principal"
xdotool key F9
selector="$(ventana_de "$E2E_PID_PROGRAMA" '^Mesas$' 20)" || e2e_falla "F9 no abrió el selector de mesas"
e2e_activar "$selector"
e2e_teclear 3
e2e_esperar_cierre '^Mesas$' 10 || e2e_falla "el selector no se cerró al elegir la mesa 3"
e2e_esperar_log "$marca" "CambiarAMesa 3" 10 || e2e_falla "el selector no cambió a la mesa 3"
e2e_activar "$principal"
for par in "1:YERBA MATE 1 KG" "7:CAFE MOLIDO 500 G"; do
  marca="$(e2e_marca)"
  e2e_teclear "${par%%:*}"
  e2e_esperar_log "$marca" "Producto: ${par#*:}" 10 || e2e_falla "el código ${par%%:*} no agregó ${par#*:} en la mesa 3"
done
# A LAN terminal keeps the table's lines until they are sent: nothing of it on the master yet.
[ "$(consulta_maestro 'SELECT count(*) FROM Pedidos')" = 0 ] || falla_maestro "el maestro recibió la mesa antes del envío"

# Back to the counter: the terminal asks whether to send the table's changes, and Return (SI)
# sends them to the master.
marca="$(e2e_marca)"
e2e_activar "$principal"
xdotool key F9
selector="$(ventana_de "$E2E_PID_PROGRAMA" '^Mesas$' 20)" || e2e_falla "F9 no abrió el selector de mesas en la mesa 3"
e2e_activar "$selector"
xdotool key F9
e2e_esperar_log "$marca" "¿Enviar los cambios antes de cambiar de mesa\?" 10 || e2e_falla "volver al mostrador no preguntó si enviar la mesa 3"
pregunta="$(ventana_de "$E2E_PID_PROGRAMA" '^Pedidos en LAN$' 10)" || e2e_falla "no apareció la pregunta de enviar la mesa"
# A key that reaches the question before its button holds the focus is lost: Return again while
# the question is still open.
for _ in 1 2 3 4 5; do
  e2e_activar "$pregunta"
  xdotool key Return
  e2e_esperar_cierre '^Pedidos en LAN$' 3 && break
done
e2e_esperar_cierre '^Mesas$' 20 || falla_maestro "el selector no volvió al mostrador después de enviar la mesa 3"
pedidos="$(esperar_consulta_maestro 'SELECT count(*) FROM Pedidos WHERE iMesa = 3' 1 30)" ||
  falla_maestro "el maestro tiene $pedidos pedidos de la mesa 3, no el que envió la terminal"
items="$(esperar_consulta_maestro "SELECT count(*) FROM PedidosItems WHERE idPedido = (SELECT id FROM Pedidos WHERE iMesa = 3)" 2 10)" ||
  falla_maestro "el pedido de la mesa 3 en el maestro tiene $items ítems, no 2"
e2e_activar "$principal"
e2e_pantalla_quieta 1 || true
e2e_captura e2e_lan_terminal
e2e_activar "$MAESTRO_PRINCIPAL"
e2e_pantalla_quieta 1 || true
e2e_captura e2e_lan_maestro

# --- Both programs end in order ------------------------------------------------------------------
e2e_senal TERM
grep -q "Finalization" "$TERMINAL_DATOS"/log/debug-*.log || e2e_falla "la terminal no terminó en orden"
kill -TERM "$MAESTRO_PID_PROGRAMA"
maestro_terminado() { ! kill -0 "$MAESTRO_PID_PROGRAMA" 2>/dev/null; }
e2e_hasta 30 maestro_terminado || falla_maestro "el maestro sigue corriendo después de TERM"
wait "$MAESTRO_PID_DEMO" 2>/dev/null || true
MAESTRO_PID_DEMO=""
grep -q "Finalization" "$MAESTRO_DATOS"/log/debug-*.log || falla_maestro "el maestro no terminó en orden"
for archivo in "$TERMINAL_DATOS/config.json" "$MAESTRO_DATOS/config.json"; do
  if grep -q "\"ServicioLANCodigo\": *\"$LAN_CODIGO\"" "$archivo"; then e2e_falla "$archivo guarda el código LAN en claro"; fi
done
echo "1 passed, 0 failed"
