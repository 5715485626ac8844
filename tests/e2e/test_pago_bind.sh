#!/usr/bin/env bash
# A sale on the demo account paid by BIND QR as a cashier pays it: make run's start with the payment
# providers' stand-in (pagos-local, whose demo credits each BIND order the first time it is asked
# about) beside the cloud's, the demo login, two product codes typed, F10, "Bind (QR)" chosen in the
# payment window's medium list with the keyboard (Shift+Tab from the amount field to the list,
# "bi"), Return to add the amount, the wait window showing the till's QR code until the order is
# credited, and the payment window confirming itself on the paid total. Checked from outside: the
# sale's Ventas row and its "QR BIND" cash-box movement, with the credited payment's transaction as
# its reference and no cash row, read back from the account's encrypted database file, and
# pagos-local's record of the order and its notification (a screenshot of the wait window with its
# code, e2e_bind.png, for a reviewer).
#   test_pago_bind.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

consulta() { e2e_consulta "$1"; }

# The wait window asks about its order 15 s after showing the code: time for the screenshot.
e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
principal="$E2E_PRINCIPAL"
pagos_log="$E2E_DATOS/pagos-local/pagos-local.log"
grep -q '^pagos-local: http://127\.0\.0\.1:' "$pagos_log" || e2e_falla "run-demo.sh no arrancó pagos-local: $(cat "$pagos_log")"

# The demo account comes with sales of its own: the charge adds one to those.
previas="$(consulta 'SELECT count(*) FROM Ventas')"
[ "$(consulta "SELECT sqrbindcodigocaja FROM PuntosVenta WHERE idpv = 1")" = "DEMO-CAJA-BIND-1" ] ||
  e2e_falla "la semilla demo no dio el código de caja de BIND al punto de venta"
e2e_agregar_productos "7:CAFE MOLIDO 500 G" "8:TE EN SAQUITOS X 50"
e2e_activar "$principal"

xdotool key F10
pago="$(e2e_ventana '^Pagar$' 30)" || e2e_falla "F10 no abrió la ventana de pago"
con_el_pago() { [ "$(e2e_ventana_activa)" = "$pago" ]; }
e2e_hasta 10 con_el_pago || e2e_falla "la ventana de pago no tiene el teclado (activa: $(e2e_ventana_activa), pago: $pago)"
# The amount field has the keyboard; the medium list stands before it.
xdotool key shift+Tab
xdotool type --delay 40 bi
e2e_pantalla_quieta || true
marca="$(e2e_marca)"
xdotool key Return  # the amount proposed for BIND, added: the wait window opens
e2e_ventana '^Confirmando Pago$' 30 >/dev/null ||
  e2e_falla "Return no abrió la ventana de espera de BIND (¿se eligió Bind (QR)?)"
e2e_esperar_log "$marca" "QR BIND; código QR a la vista, orden " 30 || e2e_falla "la ventana de espera no mostró el código QR"
orden="$(e2e_log_desde "$marca" | sed -n 's/.*QR BIND; código QR a la vista, orden \([0-9]*\).*/\1/p' | head -1)"
[ -n "$orden" ] || e2e_falla "el log no dice la orden del código"
e2e_pantalla_quieta 1 || true
e2e_captura e2e_bind
xdotool search --onlyvisible --name '^Confirmando Pago$' >/dev/null 2>&1 ||
  e2e_falla "la ventana de espera ya se había cerrado al tomar la captura"
# The demo credits the order at its first notification; the window closes by itself with OK.
e2e_esperar_log "$marca" "Agregar Medio de Pago" 60 || e2e_falla "el pago de BIND no agregó su renglón"
e2e_esperar_cierre '^Confirmando Pago$' 10 || e2e_falla "la ventana de espera no se cerró"
# pagos-local prints its requests a moment after it answers them.
e2e_esperar_en_archivo "$pagos_log" "POST /bind/bindentidad-transaction/v1/api/v1.201/orden-venta-pendiente 200" 10 ||
  e2e_falla "pagos-local no recibió la orden de venta pendiente: $(grep /bind/ "$pagos_log")"
e2e_esperar_en_archivo "$pagos_log" "PATCH /bind/bindentidad-notificacion/v1/api/v1.201/notificaciones-pagos 200" 10 ||
  e2e_falla "pagos-local no respondió la notificación de la orden $orden: $(grep /bind/ "$pagos_log")"
if grep -q "DELETE /bind/" "$pagos_log"; then e2e_falla "una orden acreditada fue dada de baja"; fi

# An electronic medium that pays the whole total confirms the payment by itself.
e2e_esperar_cierre '^Pagar$' 20 || e2e_falla "la ventana de pago no se confirmó sola con el total pagado por BIND"
ventas="$(e2e_esperar_consulta 'SELECT count(*) FROM Ventas' $((previas + 1)) 20)" ||
  e2e_falla "Ventas tiene $ventas filas, no $((previas + 1))"
id="$(consulta 'SELECT id FROM Ventas ORDER BY rowid DESC LIMIT 1')"
[ "$(consulta "SELECT count(*) FROM VentasItems WHERE idventa = '$id'")" = 2 ] || e2e_falla "VentasItems no tiene los dos renglones"
total="$(consulta "SELECT printf('%.2f', rtotbruto) FROM Ventas WHERE id = '$id'")"
movimiento="$(e2e_esperar_consulta "SELECT printf('%.2f', rimporte) || '|' || srefpago FROM MovCaja WHERE idventa = '$id' AND upper(scondpago) = 'QR BIND'" "$total|TRX-BIND-$orden" 20)" ||
  e2e_falla "MovCaja no tiene el movimiento QR BIND de $total con la transacción TRX-BIND-$orden: '$movimiento'"
efectivo="$(consulta "SELECT count(*) FROM MovCaja WHERE idventa = '$id' AND upper(scondpago) = 'EFECTIVO'")"
[ "$efectivo" = 0 ] || e2e_falla "una venta pagada por BIND dejó $efectivo movimientos de efectivo"
# The subscription key never reaches the log.
if grep -q "0123456789abcdef0123456789abcdef" "$E2E_DATOS"/log/debug-*.log; then e2e_falla "el log muestra la clave de suscripción de BIND"; fi

e2e_senal TERM
grep -q "Finalization" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el programa no terminó en orden"
echo "1 passed, 0 failed"
