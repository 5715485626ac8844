#!/usr/bin/env bash
# A sale on the demo account paid on the demo Clover terminal of the shop's network, with the
# terminal first set up as a shop does: make run's start with the payment providers' stand-in
# (pagos-local, whose Clover LAN terminal run-demo.sh names), the demo login, the settings window
# by its shortcut (Alt+O), its "Integraciones" page scrolled down to the "Clover" group, the
# terminal's address typed as its host, Clover switched on with its box and saved with F10. The
# terminal pairs: the status icon shows, and a click on it names the paired terminal. Then two product codes, F10, F9 in the payment
# window to pick "Clover - Fiserv", Return to add the amount: the wait window follows the terminal
# until the demo approves the sale and the payment window confirms itself on the paid total.
# Checked from outside: the pairing and the sale in the program's log, the sale's Ventas row and its
# "CLOVER" cash-box movement (the terminal's payment id as its reference, the card) with no cash
# row, read back from the account's encrypted database file, "UsarClover" and the host in
# config.json after the ordered close, and the terminal's token never in the log (a screenshot of
# the wait window over the main window with the Clover icon, e2e_clover.png, for a reviewer).
#   test_pago_clover.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

consulta() { e2e_consulta "$1"; }

# The settings window is 1000 x 700 (window coordinates): the page tabs under its caption. Its
# "Integraciones" page scrolled to the end shows the "Clover" group in the right column: the box
# that switches Clover on, and below it the host's field.
PESTANA_INTEGRACIONES="293 70"
CENTRO_PAGINA="500 400"
CASILLA_CLOVER="516 459"
HOST_CLOVER="737 512"
# The main window's status bar (window coordinates), where the paired terminal's icon shows: the
# first of the right-hand icons after the cloud's.
ICONO_CLOVER="954 725"
# The demo terminal's pairing token (pagos-local's own): never in the program's log.
TOKEN_TERMINAL="clover-local-token-7f3a9c2e51d8"

# The demo terminal approves a sale a while after it starts: long enough here for the screenshot
# of the wait window, which a loaded machine may take seconds to draw.
export MOSTROVA_DEMORA_PAGO=15000
e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
principal="$E2E_PRINCIPAL"
pagos_log="$E2E_DATOS/pagos-local/pagos-local.log"
grep -q '^pagos-local: http://127\.0\.0\.1:' "$pagos_log" || e2e_falla "run-demo.sh no arrancó pagos-local: $(cat "$pagos_log")"
# The address as run-demo.sh shows it to the user.
terminal="$(sed -n 's/^pagos-local: Clover LAN terminal \([0-9.]*:[0-9]*\) .*/\1/p' "$E2E_TMP/run-demo.out" | head -1)"
[ -n "$terminal" ] || e2e_falla "run-demo.sh no mostró la dirección del terminal Clover: $(cat "$E2E_TMP/run-demo.out")"
xdotool search --onlyvisible --name '^Clover' >/dev/null 2>&1 && e2e_falla "hay una ventana de Clover antes de configurarlo"

# --- The terminal set up in the settings window --------------------------------------------------
marca_config="$(e2e_marca)"
xdotool key --clearmodifiers alt+o
config="$(e2e_ventana '^Configuraciones$' 30)" || e2e_falla "el comando de opciones no abrió la configuración"
e2e_activar "$config"
e2e_pantalla_quieta || true
# shellcheck disable=SC2086
xdotool mousemove --window "$config" $PESTANA_INTEGRACIONES click 1
e2e_pantalla_quieta || true
# The wheel over the page down to its end, where the Clover group stands.
# shellcheck disable=SC2086
xdotool mousemove --window "$config" $CENTRO_PAGINA click --repeat 40 --delay 20 5
e2e_pantalla_quieta || true
# shellcheck disable=SC2086
xdotool mousemove --window "$config" $HOST_CLOVER click 1
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 40 "$terminal"
# shellcheck disable=SC2086
xdotool mousemove --window "$config" $CASILLA_CLOVER click 1
e2e_pantalla_quieta || true
e2e_captura e2e_clover_configuracion
e2e_activar "$config"
xdotool key --clearmodifiers F10
e2e_esperar_cierre '^Configuraciones$' 30 || e2e_falla "F10 no cerró la configuración"

# The saved settings start the service: the terminal pairs and reports itself ready.
e2e_esperar_log "$marca_config" "CLOVER - Nuevo token recibido: \.\.\." 60 ||
  e2e_falla "el terminal Clover no se emparejó después de guardar la configuración"
e2e_activar "$principal"
# The main window with the paired terminal's status icon, for a reviewer.
e2e_captura_quieta e2e_clover_emparejado
# The icon shows, and a click on it names the terminal it paired with.
marca="$(e2e_marca)"
# shellcheck disable=SC2086
xdotool mousemove --window "$principal" $ICONO_CLOVER click 1
e2e_esperar_log "$marca" "Mensaje mostrado: Información: Clover: Clover Flex / MerchantName: Comercio Demo / Serial: C043UQ12345678 / MerchantId: MLOCAL0001" 20 ||
  e2e_falla "el icono de Clover no está a la vista o no muestra el terminal emparejado"
caja="$(e2e_ventana '^Información$' 10)" || e2e_falla "no se ve la caja del terminal Clover"
e2e_activar "$caja"
xdotool key Return
e2e_esperar_cierre '^Información$' 10 || e2e_falla "la caja del terminal Clover no se cerró"
e2e_activar "$principal"

# --- The sale paid on the terminal ---------------------------------------------------------------
# The demo account comes with sales of its own: the charge adds one to those.
previas="$(consulta 'SELECT count(*) FROM Ventas')"
e2e_agregar_productos "7:CAFE MOLIDO 500 G" "8:TE EN SAQUITOS X 50"
e2e_activar "$principal"

xdotool key F10
pago="$(e2e_ventana '^Pagar$' 30)" || e2e_falla "F10 no abrió la ventana de pago"
con_el_pago() { [ "$(e2e_ventana_activa)" = "$pago" ]; }
e2e_hasta 10 con_el_pago || e2e_falla "la ventana de pago no tiene el teclado (activa: $(e2e_ventana_activa), pago: $pago)"
xdotool key F9
e2e_pantalla_quieta || true
marca="$(e2e_marca)"
xdotool key Return  # the amount proposed for the terminal, added: the wait window opens
e2e_esperar_log "$marca" "CLOVER TX_START_RESPONSE - Success: " 30 ||
  e2e_falla "Return no envió el cobro al terminal Clover (¿F9 eligió el medio?)"
e2e_pantalla_quieta 1 || true
e2e_captura e2e_clover
# The demo terminal approves the sale; the window closes by itself with OK and the line is added.
e2e_esperar_log "$marca" "Agregar Medio de Pago" 90 || e2e_falla "el pago de Clover no agregó su renglón"
pago_id="$(e2e_log_desde "$marca" | sed -n 's/.*PaymentID: \(CLVLOCAL[0-9]*\).*/\1/p' | head -1)"
[ -n "$pago_id" ] || e2e_falla "el log no dice el id del pago del terminal"

# An electronic medium that pays the whole total confirms the payment by itself.
e2e_esperar_cierre '^Pagar$' 20 || e2e_falla "la ventana de pago no se confirmó sola con el total pagado en el Clover"
ventas="$(e2e_esperar_consulta 'SELECT count(*) FROM Ventas' $((previas + 1)) 20)" ||
  e2e_falla "Ventas tiene $ventas filas, no $((previas + 1))"
id="$(consulta 'SELECT id FROM Ventas ORDER BY rowid DESC LIMIT 1')"
[ "$(consulta "SELECT count(*) FROM VentasItems WHERE idventa = '$id'")" = 2 ] || e2e_falla "VentasItems no tiene los dos renglones"
# The seed's prices: coffee 6,200 and tea 1,400.
total="$(consulta "SELECT printf('%.2f', rtotbruto) FROM Ventas WHERE id = '$id'")"
[ "$total" = "7600.00" ] || e2e_falla "el total de la venta es $total, no 7600.00"
movimiento="$(e2e_esperar_consulta "SELECT printf('%.2f', rimporte) || '|' || srefpago FROM MovCaja WHERE idventa = '$id' AND upper(scondpago) = 'CLOVER'" "7600.00|$pago_id" 20)" ||
  e2e_falla "MovCaja no tiene el movimiento CLOVER de 7600.00 con el pago $pago_id: '$movimiento'"
efectivo="$(consulta "SELECT count(*) FROM MovCaja WHERE idventa = '$id' AND upper(scondpago) = 'EFECTIVO'")"
[ "$efectivo" = 0 ] || e2e_falla "una venta pagada en el Clover dejó $efectivo movimientos de efectivo"

e2e_senal TERM
grep -q "Finalization" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el programa no terminó en orden"
python3 - "$E2E_DATOS/config.json" "$terminal" <<'PY' || e2e_falla "config.json no tiene Clover encendido con el host del terminal"
import json, sys
with open(sys.argv[1], encoding="utf-8") as f:
    datos = json.load(f)
secciones = [s for s in datos.values() if isinstance(s, dict)]
clover = [(s.get("UsarClover"), s.get("CloverHost")) for s in secciones if "CloverHost" in s]
print("Clover:", clover)
sys.exit(0 if any(u in (True, "T", "true", 1) and h == sys.argv[2] for u, h in clover) else 1)
PY
if grep -q "$TOKEN_TERMINAL" "$E2E_DATOS"/log/debug-*.log; then e2e_falla "el log muestra el token del terminal Clover"; fi
if grep -q "$TOKEN_TERMINAL" "$E2E_DATOS/config.json"; then e2e_falla "config.json guarda el token del terminal Clover en claro"; fi
if pgrep -f "$E2E_DATOS/config.json" >/dev/null 2>&1; then e2e_falla "pagos-local sigue corriendo después del programa"; fi
echo "1 passed, 0 failed"
