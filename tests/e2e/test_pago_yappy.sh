#!/usr/bin/env bash
# A sale on the demo account paid by Yappy as a cashier pays it: make run's start with the payment
# providers' stand-in (pagos-local) beside the cloud's, the demo login, two product codes typed,
# F10, "Yappy" chosen in the payment window's medium list with the keyboard (Shift+Tab from the
# amount field to the list, "y"), Return to add the amount, the wait window showing its QR code
# until the demo pays it, and the payment window confirming itself on the paid total. Checked from outside: the sale's Ventas row and its
# "YAPPY" cash-box movement, with the paid code's transaction as its reference and no cash row,
# read back from the account's encrypted database file, and pagos-local's record of the payment
# (a screenshot of the wait window with its code, e2e_yappy.png, for a reviewer).
#   test_pago_yappy.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

consulta() { e2e_consulta "$1"; }

# The demo pays a code a while after it is shown: long enough here for the screenshot of the code,
# which a loaded machine may take seconds to draw.
export MOSTROVA_DEMORA_PAGO=15000
e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
principal="$E2E_PRINCIPAL"
pagos_log="$E2E_DATOS/pagos-local/pagos-local.log"
grep -q '^pagos-local: http://127\.0\.0\.1:' "$pagos_log" || e2e_falla "run-demo.sh no arrancó pagos-local: $(cat "$pagos_log")"

# The demo account comes with sales of its own: the charge adds one to those.
previas="$(consulta 'SELECT count(*) FROM Ventas')"
e2e_agregar_productos "7:CAFE MOLIDO 500 G" "8:TE EN SAQUITOS X 50"
e2e_activar "$principal"

xdotool key F10
pago="$(e2e_ventana '^Pagar$' 30)" || e2e_falla "F10 no abrió la ventana de pago"
con_el_pago() { [ "$(e2e_ventana_activa)" = "$pago" ]; }
e2e_hasta 10 con_el_pago || e2e_falla "la ventana de pago no tiene el teclado (activa: $(e2e_ventana_activa), pago: $pago)"
# The amount field has the keyboard; the medium list stands before it.
xdotool key shift+Tab
xdotool type --delay 40 y
e2e_pantalla_quieta || true
marca="$(e2e_marca)"
xdotool key Return  # the amount proposed for Yappy, added: the wait window opens
espera="$(e2e_ventana '^Confirmando Pago$' 30)" || e2e_falla "Return no abrió la ventana de espera de Yappy (¿se eligió Yappy?)"
e2e_esperar_log "$marca" "Yappy: código QR a la vista, transacción " 30 || e2e_falla "la ventana de espera no mostró el código QR"
transaccion="$(e2e_log_desde "$marca" | sed -n 's/.*Yappy: código QR a la vista, transacción \([A-Za-z0-9]*\).*/\1/p' | head -1)"
[ -n "$transaccion" ] || e2e_falla "el log no dice la transacción del código"
e2e_pantalla_quieta 1 || true
e2e_captura e2e_yappy
xdotool search --onlyvisible --name '^Confirmando Pago$' >/dev/null 2>&1 ||
  e2e_falla "la ventana de espera ya se había cerrado al tomar la captura"
# The demo pays the code; the window closes by itself with OK and the line is added.
e2e_esperar_log "$marca" "Agregar Medio de Pago" 60 || e2e_falla "el pago de Yappy no agregó su renglón"
e2e_esperar_cierre '^Confirmando Pago$' 10 || e2e_falla "la ventana de espera no se cerró"
e2e_esperar_en_archivo "$pagos_log" "GET /yappy/v1/transaction/$transaccion 200" ||
  e2e_falla "pagos-local no recibió la consulta del estado de $transaccion"

# An electronic medium that pays the whole total confirms the payment by itself.
e2e_esperar_cierre '^Pagar$' 20 || e2e_falla "la ventana de pago no se confirmó sola con el total pagado por Yappy"
ventas="$(e2e_esperar_consulta 'SELECT count(*) FROM Ventas' $((previas + 1)) 20)" ||
  e2e_falla "Ventas tiene $ventas filas, no $((previas + 1))"
id="$(consulta 'SELECT id FROM Ventas ORDER BY rowid DESC LIMIT 1')"
[ "$(consulta "SELECT count(*) FROM VentasItems WHERE idventa = '$id'")" = 2 ] || e2e_falla "VentasItems no tiene los dos renglones"
# The seed's prices: coffee 6,200 and tea 1,400; no promotion for the medium.
total="$(consulta "SELECT printf('%.2f', rtotbruto) FROM Ventas WHERE id = '$id'")"
[ "$total" = "7600.00" ] || e2e_falla "el total de la venta es $total, no 7600.00"
movimiento="$(e2e_esperar_consulta "SELECT printf('%.2f', rimporte) || '|' || srefpago FROM MovCaja WHERE idventa = '$id' AND upper(scondpago) = 'YAPPY'" "7600.00|$transaccion" 20)" ||
  e2e_falla "MovCaja no tiene el movimiento YAPPY de 7600.00 con la transacción $transaccion: '$movimiento'"
efectivo="$(consulta "SELECT count(*) FROM MovCaja WHERE idventa = '$id' AND upper(scondpago) = 'EFECTIVO'")"
[ "$efectivo" = 0 ] || e2e_falla "una venta pagada por Yappy dejó $efectivo movimientos de efectivo"

e2e_senal TERM
grep -q "Finalization" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el programa no terminó en orden"
# run-demo.sh stopped pagos-local with the program.
if pgrep -f "$E2E_DATOS/config.json" >/dev/null 2>&1; then e2e_falla "pagos-local sigue corriendo después del programa"; fi
echo "1 passed, 0 failed"
