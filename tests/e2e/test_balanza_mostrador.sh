#!/usr/bin/env bash
# A weighed product sold at the counter, as a cheese shop sells it: the counter scale on the
# station's serial line (played on a pseudo-terminal by the scale simulator, answering ENQ with
# 1250 g), set in the account's settings while the program is stopped (UsarBalanza, the port,
# ModoSerialBalanza 1); the cheese's code 1001 typed into the product field adds its line at the
# weight the scale read, and the sale is charged in cash. Checked from outside: the scale was
# asked once, the line carries 1.25 kg, the stored sale's item too, and the timed log (read as the
# live log viewer reads it, on its socket) holds the valid reading. Screenshot
# e2e_balanza_mostrador.png: the weighed line on the sale screen.
#   test_balanza_mostrador.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

PUERTO="$E2E_TMP/balanza.pty"
DIARIO="$E2E_TMP/balanza.diario"
LOG_TIEMPO="$E2E_TMP/log_tiempo.txt"

[ ! -e "$XDG_DATA_HOME" ] || e2e_falla "la carpeta de datos no está vacía"

entrar() {
  e2e_arrancar
  e2e_ingresar "admin@demo" "demo1234"
  e2e_esperar_principal 180
  principal="$E2E_PRINCIPAL"
}

# --- A first start makes the account's settings; the program then stops ---
entrar
e2e_senal TERM
[ -s "$E2E_DATOS/config.json" ] || e2e_falla "el primer arranque no dejó config.json"

# --- The scale on its pseudo-terminal, and the settings naming it ---
"$BUILD/tests/mostrova_simulador_balanza" peso-enq "$PUERTO" "$DIARIO" >"$E2E_TMP/balanza.log" 2>&1 &
e2e_proceso_propio $!
con_archivo() { [ -s "$1" ]; }
e2e_hasta 10 con_archivo "$PUERTO" || e2e_falla "el simulador de balanza no abrió su terminal: $(cat "$E2E_TMP/balanza.log")"
terminal="$(head -1 "$PUERTO")"
python3 - "$E2E_DATOS/config.json" "$terminal" <<'PY'
import json, sys
ruta, terminal = sys.argv[1], sys.argv[2]
with open(ruta, encoding="utf-8") as f:
    d = json.load(f)
d["demo"]["UsarBalanza"] = "T"
d["demo"]["PuertoSerialBalanza"] = terminal
d["demo"]["ModoSerialBalanza"] = 1
with open(ruta, "w", encoding="utf-8") as f:
    json.dump(d, f, ensure_ascii=False)
PY

# --- The live log viewer's socket: the timed log's lines are written to a file ---
python3 - "$XDG_RUNTIME_DIR/mostrova_log_server" "$LOG_TIEMPO" >"$E2E_TMP/oyente.log" 2>&1 <<'PY' &
import os, socket, sys
ruta, salida = sys.argv[1], sys.argv[2]
if os.path.exists(ruta):
    os.unlink(ruta)
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(ruta)
s.listen(4)
open(salida, "ab").close()
while True:
    c, _ = s.accept()
    while True:
        datos = c.recv(65536)
        if not datos:
            break
        with open(salida, "ab") as f:
            f.write(datos)
    c.close()
PY
e2e_proceso_propio $!
con_socket() { [ -S "$XDG_RUNTIME_DIR/mostrova_log_server" ]; }
e2e_hasta 10 con_socket || e2e_falla "el oyente del log no abrió su socket: $(cat "$E2E_TMP/oyente.log")"

# --- The cheese by its code: its line at the weight read ---
entrar
marca="$(e2e_marca)"
xdotool type --delay 40 "1001"
xdotool key Return
e2e_esperar_log "$marca" "Producto: QUESO DE MAQUINA X KG" 20 || e2e_falla "el código 1001 no agregó el queso"
e2e_esperar_promociones "$marca" || e2e_falla "las promociones no se aplicaron después del código 1001"
cantidad="$(e2e_log_desde "$marca" | grep -A3 'Producto: QUESO DE MAQUINA X KG$' |
  sed -n 's/.*fCantidad: \([0-9.]*\)$/\1/p' | tail -1 || true)"
[ "$cantidad" = 1.2500 ] || e2e_falla "el queso tiene cantidad '$cantidad', no 1.2500"
[ "$(wc -l <"$DIARIO" 2>/dev/null || echo 0)" = 1 ] || e2e_falla "la balanza no recibió un pedido: $(cat "$DIARIO" 2>/dev/null)"
leida() { grep -qa "Lectura válida: 1.250" "$LOG_TIEMPO" 2>/dev/null; }
e2e_hasta 10 leida || e2e_falla "el log de tiempos no tiene la lectura válida: $(tail -5 "$LOG_TIEMPO" 2>/dev/null)"
e2e_captura_quieta e2e_balanza_mostrador

# --- Charged in cash: the stored item carries the weight ---
previas="$(e2e_consulta 'SELECT count(*) FROM Ventas')"
e2e_cobrar_en_efectivo 20000
ventas="$(e2e_esperar_consulta 'SELECT count(*) FROM Ventas' $((previas + 1)) 20)" ||
  e2e_falla "Ventas tiene $ventas filas, no $((previas + 1))"
venta="$(e2e_consulta 'SELECT id FROM Ventas ORDER BY rowid DESC LIMIT 1')"
item="$(e2e_consulta "SELECT group_concat(P.sCodProducto || '|' || printf('%g', I.rCantidad), ';') FROM VentasItems I JOIN Productos P ON P.id = I.idProducto WHERE I.idVenta = '$venta'")"
[ "$item" = "1001|1.25" ] || e2e_falla "la venta guardó '$item', no 1001|1.25"

e2e_senal TERM
grep -q "Finalization" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el programa no terminó en orden"
echo "1 passed, 0 failed"
