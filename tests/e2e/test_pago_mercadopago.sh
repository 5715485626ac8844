#!/usr/bin/env bash
# A sale on the demo account paid on a Mercado Pago Point Plus/Smart terminal, with the terminal
# first chosen as a shop sets it up: make run's start with the payment providers' stand-in
# (pagos-local), the demo login, the settings window by its shortcut (Alt+O), its "Integraciones"
# page, the account's devices loaded from the stand-in with "Cargar", the first terminal chosen in
# the device list with the keyboard and saved with F10 (the terminal put in PDV mode). Then two
# product codes, F10, F8 in the payment window to pick "Mercado Pago (Point Plus/Smart)", Return to
# add the amount: the wait window follows the demo terminal's order until it is paid and the
# payment window confirms itself on the paid total. Checked from outside: the order and its reads
# in pagos-local's log, the sale's Ventas row and its "MERCADO PAGO" cash-box movement (the order
# as its reference, the chosen terminal, the card) with no cash row, read back from the account's
# encrypted database file, and the chosen terminal in config.json after the ordered close
# (screenshots of the loaded device list, e2e_mp_dispositivos.png, and of the wait window,
# e2e_mp_pointplus.png, for a reviewer).
#   test_pago_mercadopago.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

consulta() { e2e_consulta "$1"; }

# The settings window is 1000 x 700 (window coordinates): the page tabs under its caption, and on
# "Integraciones" the Point Plus/Smart group's "Cargar" button, in sight without scrolling.
PESTANA_INTEGRACIONES="293 70"
BOTON_CARGAR_POINT_PLUS="549 312"
# The stand-in's two terminals, in the list's order after "<Ninguna>": the first is the one chosen.
TERMINAL="NEWLAND_N950__N950NCB801293324"
POS_TERMINAL="1002"

# Dismisses the message box the last step showed (titled as the program is, or "Información"),
# once the log says it is shown.
cerrar_mensaje() {
  local marca="$1" texto="$2" titulo="$3" caja
  e2e_esperar_log "$marca" "Mensaje mostrado: $titulo: $texto" 30 || e2e_falla "no se mostró «$texto»"
  caja="$(e2e_ventana "^$titulo\$" 10)" || e2e_falla "no se ve el mensaje «$texto»"
  e2e_activar "$caja"
  xdotool key Return
  e2e_esperar_cierre "^$titulo\$" 10 || e2e_falla "el mensaje «$texto» no se cerró"
}

# The demo terminal charges an order a while after it is sent: long enough here for the screenshot
# of the wait window, which a loaded machine may take seconds to draw.
export MOSTROVA_DEMORA_PAGO=15000
e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
principal="$E2E_PRINCIPAL"
pagos_log="$E2E_DATOS/pagos-local/pagos-local.log"
grep -q '^pagos-local: http://127\.0\.0\.1:' "$pagos_log" || e2e_falla "run-demo.sh no arrancó pagos-local: $(cat "$pagos_log")"

# --- The terminal chosen in the settings window ----------------------------------------------------
xdotool key --clearmodifiers alt+o
config="$(e2e_ventana '^Configuraciones$' 30)" || e2e_falla "el comando de opciones no abrió la configuración"
e2e_activar "$config"
e2e_pantalla_quieta || true
# shellcheck disable=SC2086
xdotool mousemove --window "$config" $PESTANA_INTEGRACIONES click 1
e2e_pantalla_quieta || true
marca="$(e2e_marca)"
# shellcheck disable=SC2086
xdotool mousemove --window "$config" $BOTON_CARGAR_POINT_PLUS click 1
cerrar_mensaje "$marca" "Cargados 2 dispositivo\(s\), seleccione el indicado de la lista\." Mostrova
e2e_esperar_en_archivo "$pagos_log" "GET /mercadopago/terminals/v1/list[^ ]* 200" ||
  e2e_falla "pagos-local no recibió la lista de terminales"
# The keyboard is back on "Cargar"; the device list stands before it, the terminal's buttons are
# hidden while it shows "<Ninguna>". Down picks the first terminal.
e2e_activar "$config"
xdotool key --clearmodifiers shift+Tab
xdotool key --clearmodifiers Down
e2e_pantalla_quieta || true
e2e_captura e2e_mp_dispositivos
marca="$(e2e_marca)"
xdotool key --clearmodifiers F10
cerrar_mensaje "$marca" "Mercado Pago Point Plus asociado\. Reinicie el Point Plus/Smart para que se apliquen los cambios\." \
  Información
e2e_esperar_cierre '^Configuraciones$' 10 || e2e_falla "F10 no cerró la configuración"
e2e_esperar_en_archivo "$pagos_log" "PATCH /mercadopago/terminals/v1/setup 200" ||
  e2e_falla "pagos-local no recibió el paso del terminal a modo PDV"

# --- The sale paid on the terminal ---------------------------------------------------------------
# The demo account comes with sales of its own: the charge adds one to those.
previas="$(consulta 'SELECT count(*) FROM Ventas')"
e2e_activar "$principal"
e2e_agregar_productos "7:CAFE MOLIDO 500 G" "8:TE EN SAQUITOS X 50"
e2e_activar "$principal"

xdotool key F10
pago="$(e2e_ventana '^Pagar$' 30)" || e2e_falla "F10 no abrió la ventana de pago"
con_el_pago() { [ "$(e2e_ventana_activa)" = "$pago" ]; }
e2e_hasta 10 con_el_pago || e2e_falla "la ventana de pago no tiene el teclado (activa: $(e2e_ventana_activa), pago: $pago)"
xdotool key F8
e2e_pantalla_quieta || true
marca="$(e2e_marca)"
xdotool key Return  # the amount proposed for the terminal, added: the wait window opens
e2e_ventana '^Confirmando Pago$' 30 >/dev/null || e2e_falla "Return no abrió la ventana de espera del Point (¿F8 eligió el medio?)"
e2e_esperar_log "$marca" "Mercado Pago Point Plus/Smart \[Enviar Pago OK\]: \(paymentIntentId: ORD[0-9]+\)" 30 ||
  e2e_falla "la ventana de espera no envió la orden al terminal"
orden="$(e2e_log_desde "$marca" | sed -n 's/.*\[Enviar Pago OK\]: (paymentIntentId: \(ORD[0-9]*\)).*/\1/p' | head -1)"
e2e_esperar_en_archivo "$pagos_log" "GET /mercadopago/v1/orders/$orden 200" 30 || e2e_falla "la ventana de espera no siguió la orden $orden en el terminal"
e2e_pantalla_quieta 1 || true
e2e_captura e2e_mp_pointplus
xdotool search --onlyvisible --name '^Confirmando Pago$' >/dev/null 2>&1 ||
  e2e_falla "la ventana de espera ya se había cerrado al tomar la captura"
# The demo terminal charges the order; the window closes by itself with OK and the line is added.
e2e_esperar_log "$marca" "Agregar Medio de Pago" 90 || e2e_falla "el pago del Point no agregó su renglón"
e2e_esperar_cierre '^Confirmando Pago$' 10 || e2e_falla "la ventana de espera no se cerró"
[ "$(grep -c "POST /mercadopago/v1/orders 201" "$pagos_log")" = 1 ] || e2e_falla "pagos-local no recibió una sola orden"

# An electronic medium that pays the whole total confirms the payment by itself.
e2e_esperar_cierre '^Pagar$' 20 || e2e_falla "la ventana de pago no se confirmó sola con el total pagado en el Point"
ventas="$(e2e_esperar_consulta 'SELECT count(*) FROM Ventas' $((previas + 1)) 20)" ||
  e2e_falla "Ventas tiene $ventas filas, no $((previas + 1))"
id="$(consulta 'SELECT id FROM Ventas ORDER BY rowid DESC LIMIT 1')"
[ "$(consulta "SELECT count(*) FROM VentasItems WHERE idventa = '$id'")" = 2 ] || e2e_falla "VentasItems no tiene los dos renglones"
# The seed's prices: coffee 6,200 and tea 1,400.
total="$(consulta "SELECT printf('%.2f', rtotbruto) FROM Ventas WHERE id = '$id'")"
[ "$total" = "7600.00" ] || e2e_falla "el total de la venta es $total, no 7600.00"
# The movement names the order, the terminal chosen above and the card the demo charged.
movimiento="$(e2e_esperar_consulta "SELECT printf('%.2f', rimporte) || '|' || srefpago || '|' || sterminal || '|' || starjeta FROM MovCaja WHERE idventa = '$id' AND upper(scondpago) = 'MERCADO PAGO'" "7600.00|$orden|$TERMINAL|Visa" 20)" ||
  e2e_falla "MovCaja no tiene el movimiento MERCADO PAGO de 7600.00 con la orden $orden en $TERMINAL con Visa: '$movimiento'"
efectivo="$(consulta "SELECT count(*) FROM MovCaja WHERE idventa = '$id' AND upper(scondpago) = 'EFECTIVO'")"
[ "$efectivo" = 0 ] || e2e_falla "una venta pagada en el Point dejó $efectivo movimientos de efectivo"

e2e_senal TERM
grep -q "Finalization" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el programa no terminó en orden"
python3 - "$E2E_DATOS/config.json" "$TERMINAL" "$POS_TERMINAL" <<'PY' || e2e_falla "config.json no tiene el terminal elegido"
import json, sys
with open(sys.argv[1], encoding="utf-8") as f:
    datos = json.load(f)
secciones = [s for s in datos.values() if isinstance(s, dict)]
elegido = [(s.get("mpPointPlusDevice"), s.get("mpPointPlusDevicePOSID")) for s in secciones if "mpPointPlusDevice" in s]
print("Point Plus:", elegido)
sys.exit(0 if (sys.argv[2], sys.argv[3]) in elegido else 1)
PY
# No token of the account in the program's log.
if grep -q "TEST-demo-mostrova-mercadopago" "$E2E_DATOS"/log/debug-*.log; then e2e_falla "el log muestra el token de Mercado Pago"; fi
if pgrep -f "$E2E_DATOS/config.json" >/dev/null 2>&1; then e2e_falla "pagos-local sigue corriendo después del programa"; fi
echo "1 passed, 0 failed"
