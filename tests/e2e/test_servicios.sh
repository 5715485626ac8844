#!/usr/bin/env bash
# The background services on make run's demo, as a shop meets them: the cloud's and the payment
# providers' stand-ins (nube-local, pagos-local), the demo login, and then, without anything typed,
# the token keeper preparing the Mercado Pago store and tills and fetching the till's QR. A sale of
# two product codes charged with "Mercado Pago (QR)" (F10, F7 in the payment window, Return) shows
# the wait window with the code until the demo pays it, and the payment window confirms itself;
# the sale's "MERCADO PAGO" cash-box movement is read back from the account's encrypted database
# file. Then web orders switched on in the settings window (Alt+O, "Servicios", "Recibir pedidos en
# este dispositivo", F10): the cloud order connector logs in on the stand-in's websocket and the
# log says "Carrito WEB conectado" (screenshots e2e_mp_qr.png and e2e_carrito.png for a reviewer).
#   test_servicios.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

consulta() { e2e_consulta "$1"; }

# The settings window is 1000 x 700 (window coordinates): the page tabs under its caption, and on
# "Servicios" the "Carrito WEB" group's check box, in sight without scrolling.
PESTANA_SERVICIOS="201 70"
CASILLA_CARRITO="524 131"

# The demo pays a QR order a while after it is created: long enough for the screenshot.
export MOSTROVA_DEMORA_PAGO=15000
e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
principal="$E2E_PRINCIPAL"
pagos_log="$E2E_DATOS/pagos-local/pagos-local.log"
grep -q '^pagos-local: http://127\.0\.0\.1:' "$pagos_log" || e2e_falla "run-demo.sh no arrancó pagos-local: $(cat "$pagos_log")"

# --- The token keeper's first pass ---------------------------------------------------------------
e2e_esperar_log "$E2E_MARCA_ARRANQUE" "MP POS MP 1 creado\." 120 ||
  e2e_falla "el guardián de tokens no creó la caja de Mercado Pago del punto de venta"
e2e_esperar_log "$E2E_MARCA_ARRANQUE" "MP Obtener QR: http://127\.0\.0\.1:[0-9]*/mercadopago/qr/pv1\.png" 30 ||
  e2e_falla "el guardián de tokens no obtuvo el QR de la caja"
e2e_esperar_en_archivo "$pagos_log" "POST /mercadopago/pos 201" 10 || e2e_falla "pagos-local no recibió la creación de la caja"

# --- The sale paid by QR -------------------------------------------------------------------------
# The demo account comes with sales of its own: the charge adds one to those.
previas="$(consulta 'SELECT count(*) FROM Ventas')"
e2e_activar "$principal"
e2e_agregar_productos "7:CAFE MOLIDO 500 G" "8:TE EN SAQUITOS X 50"
e2e_activar "$principal"
xdotool key F10
pago="$(e2e_ventana '^Pagar$' 30)" || e2e_falla "F10 no abrió la ventana de pago"
con_el_pago() { [ "$(e2e_ventana_activa)" = "$pago" ]; }
e2e_hasta 10 con_el_pago || e2e_falla "la ventana de pago no tiene el teclado"
xdotool key F7
e2e_pantalla_quieta || true
marca="$(e2e_marca)"
xdotool key Return  # the amount proposed for Mercado Pago, added: the QR wait window opens
e2e_ventana '^Esperando pago para ' 30 >/dev/null || e2e_falla "Return no abrió la ventana de espera del QR (¿F7 eligió el medio?)"
qr_pedido() { grep -q "PUT /mercadopago/instore/qr/seller/collectors/[^ ]* 20[0-9]" "$pagos_log"; }
e2e_hasta 30 qr_pedido || e2e_falla "la ventana de espera no creó la orden QR en pagos-local"
imagen() { grep -q "GET /mercadopago/qr/[^ ]*\.png 200" "$pagos_log"; }
e2e_hasta 30 imagen || e2e_falla "la ventana de espera no descargó la imagen del QR que obtuvo el guardián de tokens"
e2e_pantalla_quieta 1 || true
e2e_captura e2e_mp_qr
xdotool search --onlyvisible --name '^Esperando pago para ' >/dev/null 2>&1 ||
  e2e_falla "la ventana de espera ya se había cerrado al tomar la captura"
e2e_esperar_log "$marca" "Agregar Medio de Pago" 90 || e2e_falla "el pago QR no agregó su renglón"
e2e_esperar_cierre '^Esperando pago para ' 10 || e2e_falla "la ventana de espera no se cerró"
e2e_esperar_cierre '^Pagar$' 20 || e2e_falla "la ventana de pago no se confirmó sola con el total pagado por QR"
ventas="$(e2e_esperar_consulta 'SELECT count(*) FROM Ventas' $((previas + 1)) 20)" ||
  e2e_falla "Ventas tiene $ventas filas, no $((previas + 1))"
id="$(consulta 'SELECT id FROM Ventas ORDER BY rowid DESC LIMIT 1')"
total="$(consulta "SELECT printf('%.2f', rtotbruto) FROM Ventas WHERE id = '$id'")"
[ "$total" = "7600.00" ] || e2e_falla "el total de la venta es $total, no 7600.00"
movimiento="$(e2e_esperar_consulta "SELECT printf('%.2f', rimporte) FROM MovCaja WHERE idventa = '$id' AND upper(scondpago) = 'MERCADO PAGO'" "7600.00" 20)" ||
  e2e_falla "MovCaja no tiene el movimiento MERCADO PAGO de 7600.00: '$movimiento'"

# --- Web orders switched on ---------------------------------------------------------------------
if e2e_log_desde "$E2E_MARCA_ARRANQUE" | grep -q "Carrito WEB conectado"; then
  e2e_falla "el carrito web se conectó antes de encenderlo"
fi
e2e_activar "$principal"
xdotool key --clearmodifiers alt+o
config="$(e2e_ventana '^Configuraciones$' 30)" || e2e_falla "el comando de opciones no abrió la configuración"
e2e_activar "$config"
e2e_pantalla_quieta || true
# shellcheck disable=SC2086
xdotool mousemove --window "$config" $PESTANA_SERVICIOS click 1
e2e_pantalla_quieta || true
# shellcheck disable=SC2086
xdotool mousemove --window "$config" $CASILLA_CARRITO click 1
e2e_pantalla_quieta || true
marca="$(e2e_marca)"
xdotool key --clearmodifiers F10
e2e_esperar_cierre '^Configuraciones$' 20 || e2e_falla "F10 no cerró la configuración"
e2e_esperar_log "$marca" "Carrito WEB conectado" 60 || e2e_falla "el carrito web no se conectó al encenderlo"
e2e_activar "$principal"
e2e_pantalla_quieta 1 || true
e2e_captura e2e_carrito

e2e_senal TERM
grep -q "Finalization" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el programa no terminó en orden"
grep -q '"UsarCarritoWEB":"T"' "$E2E_DATOS/config.json" || e2e_falla "config.json no guardó los pedidos web encendidos"
if grep -q "TEST-demo-mostrova-mercadopago" "$E2E_DATOS"/log/debug-*.log; then e2e_falla "el log muestra el token de Mercado Pago"; fi
echo "1 passed, 0 failed"
