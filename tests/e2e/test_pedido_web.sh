#!/usr/bin/env bash
# A web shop's order on make run's demo: the cloud stand-in that run-demo.sh starts pushes the demo
# seed's delivery once the program's cloud connector has logged in. The program runs under this
# run's X server with "Recibir pedidos en este dispositivo" (UsarCarritoWEB) on and a network
# kitchen printer in its config.json (mostrova_impresora_red on a loopback address of its own). It
# chimes (log), stores the order whole and acknowledges it (the stand-in's ORDER_RECEIVED); the
# delivery board opened with its command (Ctrl+D) lists it; its "Aceptar Pedido" is pressed, and
# the kitchen ticket reaches the printer with the ordered product's name (screenshot
# e2e_pedido_web.png for a reviewer).
#   test_pedido_web.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

IMPRESORA_DIR="$E2E_TMP/impresora"
PID_IMPRESORA=""
terminar_pedido_web() {
  if [ -n "$PID_IMPRESORA" ]; then
    kill -TERM "$PID_IMPRESORA" 2>/dev/null || true
    wait "$PID_IMPRESORA" 2>/dev/null || true
  fi
  e2e_terminar
}
trap terminar_pedido_web EXIT

entrar() {
  e2e_arrancar
  e2e_ingresar "admin@demo" "demo1234"
  e2e_esperar_principal 180
  principal="$E2E_PRINCIPAL"
}

# The demo web order: its id and the name of its first product, from the stand-in's own seed.
ID_PEDIDO="" PRODUCTO=""

# --- A first start makes the account's settings; the program then stops ---
entrar
e2e_senal TERM
[ -s "$E2E_DATOS/config.json" ] || e2e_falla "el primer arranque no dejó config.json"
# Without the switch, the connector never logged in and no order came.
[ "$(e2e_consulta 'SELECT count(*) FROM Pedidos')" = 0 ] || e2e_falla "llegó un pedido web sin recibir pedidos en este dispositivo"

# --- The kitchen printer, and the settings naming it ---
"$BUILD/tests/mostrova_impresora_red" "$IMPRESORA_DIR" >"$E2E_TMP/impresora.log" 2>&1 &
PID_IMPRESORA=$!
impresora_lista() { grep -q "^impresora-red: " "$E2E_TMP/impresora.log"; }
e2e_hasta 10 impresora_lista || e2e_falla "la impresora de red no arrancó: $(cat "$E2E_TMP/impresora.log")"
impresora="$(sed -n 's/^impresora-red: //p' "$E2E_TMP/impresora.log" | head -1)"
python3 - "$E2E_DATOS/config.json" "$impresora" <<'PY'
import json, sys
ruta, impresora = sys.argv[1], sys.argv[2]
with open(ruta, encoding="utf-8") as f:
    d = json.load(f)
d["demo"].update({"UsarCarritoWEB": "T", "Impresoras": impresora, "ImpresoraPOSComanda": impresora,
                  "Comandera1": impresora, "UsarImpresoraPOSComanda": "T"})
with open(ruta, "w", encoding="utf-8") as f:
    json.dump(d, f, ensure_ascii=False)
PY

# --- The second start: the order arrives ---
entrar
nube_log="$E2E_DATOS/nube-local/nube-local.log"
e2e_esperar_log "$E2E_MARCA_ARRANQUE" "Carrito WEB conectado" 60 || e2e_falla "el conector de la nube no se conectó"
e2e_esperar_log "$E2E_MARCA_ARRANQUE" "Al Recibir Pedido" 30 || e2e_falla "no llegó el pedido web de la demo"
e2e_esperar_log "$E2E_MARCA_ARRANQUE" "chime.wav" 10 || e2e_falla "el pedido web no sonó"
ID_PEDIDO="$(e2e_consulta "SELECT id FROM Pedidos WHERE iOrigen = 2")"
[ -n "$ID_PEDIDO" ] || e2e_falla "el pedido web no está en la base"
items="$(e2e_consulta "SELECT count(*) FROM PedidosItems WHERE idPedido = '$ID_PEDIDO'")"
[ "$items" = 2 ] || e2e_falla "el pedido web tiene $items ítems, no los 2 de la demo"
[ "$(e2e_consulta "SELECT iTipo FROM Pedidos WHERE id = '$ID_PEDIDO'")" = 2 ] || e2e_falla "el pedido web no es un delivery"
PRODUCTO="$(e2e_consulta "SELECT p.sNombre FROM PedidosItems i JOIN Productos p ON p.id = i.idProducto WHERE i.idPedido = '$ID_PEDIDO' ORDER BY i.idNumLinea LIMIT 1")"
[ -n "$PRODUCTO" ] || e2e_falla "el primer ítem del pedido web no nombra un producto"
# Acknowledged only once stored: the stand-in recorded it.
acusado() { grep -q "ORDER_RECEIVED" "$nube_log" 2>/dev/null; }
e2e_hasta 20 acusado || e2e_falla "la nube no recibió el ORDER_RECEIVED: $(tail -n 20 "$nube_log" 2>/dev/null)"
if grep -q "ORDER_RECEIVED sin login" "$nube_log"; then e2e_falla "el acuse llegó antes del login del conector"; fi

# --- The delivery board lists it; its accept prints the kitchen ticket ---
e2e_activar "$principal"
xdotool key ctrl+d
tablero="$(e2e_ventana '^Delivery$' 20)" || e2e_falla "Ctrl+D no abrió el tablero de delivery"
e2e_activar "$tablero"
e2e_pantalla_quieta 1 || true
[ "$(e2e_consulta "SELECT iEstado FROM Pedidos WHERE id = '$ID_PEDIDO'")" = 0 ] || e2e_falla "el pedido web no espera aprobación"
# "Aceptar Pedido", the first of the preparation list's buttons, with the new order selected.
marca="$(e2e_marca)"
for _ in 1 2 3; do
  xdotool mousemove --window "$tablero" 348 72 click 1
  aceptado() { [ "$(e2e_consulta "SELECT iEstado FROM Pedidos WHERE id = '$ID_PEDIDO'")" = 1 ]; }
  e2e_hasta 5 aceptado && break
done
aceptado || e2e_falla "Aceptar Pedido no aceptó el pedido web (estado $(e2e_consulta "SELECT iEstado FROM Pedidos WHERE id = '$ID_PEDIDO'"))"
e2e_pantalla_quieta 1 || true
e2e_captura e2e_pedido_web

impreso() { compgen -G "$IMPRESORA_DIR/conexion-*.bin" >/dev/null; }
e2e_hasta 30 impreso || e2e_falla "la comanda no llegó a la impresora de cocina $impresora: $(e2e_log_desde "$marca" | grep -i -E "comanda|impres|spool" | tail -n 10)"
texto="$(for f in "$IMPRESORA_DIR"/conexion-*.bin; do python3 "$E2E_FUENTE/tests/printing/decodificar_escpos.py" --archivo "$f"; done)"
grep -q -F "${PRODUCTO:0:12}" <<<"$texto" || e2e_falla "la comanda no nombra $PRODUCTO: $texto"

e2e_senal TERM
echo "1 passed, 0 failed"
