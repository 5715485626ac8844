#!/usr/bin/env bash
# A sale on the demo account charged in cash as a cashier charges it: three product codes typed
# into the product field (the last, the seed's pizza, opens the line editor, where a sauce is
# chosen and Return accepts), F10, the payment window opening on "Efectivo" with the keyboard in
# its amount field, the amount typed, Return to add it and F10 to confirm. Checked from outside: the
# sale's rows read back from the account's encrypted database file (Ventas, VentasItems, MovCaja,
# VentasStock), and the sale screen cleared (the log's clearing and a screenshot, cobro_e2e.png).
#   test_cobro_efectivo.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

teclear() {  # the text, then Return, with a pause for the search timer to settle
  xdotool type --delay 40 "$1"
  sleep 0.8
  xdotool key Return
  sleep 0.8
}

# One value (or one row per line) of the account's database, read while the program runs.
consulta() { "$BUILD/tests/mostrova_consulta_base" "$E2E_DATOS/demo" "$1"; }

lineas_en_log() { grep -c "OnChangeData() ==" "$E2E_DATOS"/log/debug-*.log 2>/dev/null || true; }

e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
principal="$(e2e_ventana '^Mostrova [0-9]' 180)" || e2e_falla "no apareció la ventana principal"
xdotool windowactivate --sync "$principal" 2>/dev/null || xdotool windowfocus --sync "$principal"
sleep 3

[ "$(consulta 'SELECT count(*) FROM Ventas')" = 0 ] || e2e_falla "la cuenta nueva ya tiene ventas"
antes="$(lineas_en_log)"
# Three lines: coffee, tea and the seed's pizza, which opens the line editor on its options.
for codigo in 7 8 2001; do teclear "$codigo"; done
[ "$(lineas_en_log)" -gt "$antes" ] || e2e_falla "los códigos tecleados no agregaron renglones"
editor="$(e2e_ventana '^Opcionales$' 20)" || e2e_falla "la pizza no abrió el editor del renglón en sus opcionales"
sleep 1
e2e_captura editor_renglon_e2e
# The sauces must be chosen: "+" of the first sauce (the rows stand under the EXTRAS group), then
# Return, which the editor takes without a click on it.
xdotool mousemove --window "$editor" 241 252 click 1
sleep 0.5
xdotool key Return
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^Opcionales$' >/dev/null 2>&1 || break
  sleep 0.2
done
xdotool search --onlyvisible --name '^Opcionales$' >/dev/null 2>&1 && e2e_falla "el editor no aceptó la salsa elegida"
xdotool windowactivate --sync "$principal" 2>/dev/null || xdotool windowfocus --sync "$principal"
sleep 0.5

xdotool key F10
pago="$(e2e_ventana '^Pagar$' 30)" || e2e_falla "F10 no abrió la ventana de pago"
sleep 1
# The payment window has the keyboard: what is typed goes to its amount field.
activa="$(xdotool getactivewindow 2>/dev/null || xdotool getwindowfocus 2>/dev/null || true)"
[ "$activa" = "$pago" ] || e2e_falla "la ventana de pago no tiene el teclado (activa: $activa, pago: $pago)"
xdotool type --delay 40 "50000"
sleep 0.5
xdotool key Return  # the cash line
sleep 1
xdotool key F10     # confirm
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^Pagar$' >/dev/null 2>&1 || break
  sleep 0.2
done
xdotool search --onlyvisible --name '^Pagar$' >/dev/null 2>&1 && e2e_falla "la ventana de pago no se cerró"
sleep 2

ventas="$(consulta 'SELECT count(*) FROM Ventas')"
[ "$ventas" = 1 ] || e2e_falla "Ventas tiene $ventas filas, no 1"
id="$(consulta 'SELECT id FROM Ventas')"
# A "Responsable Inscripto" shop selling to the final consumer issues a B invoice.
tipo="$(consulta "SELECT idtipodoc FROM Ventas WHERE id = '$id'")"
[ "$tipo" = FCB ] || e2e_falla "la venta al consumidor final es $tipo, no FCB"
[ "$(consulta "SELECT count(*) FROM VentasItems WHERE idventa = '$id'")" = 3 ] || e2e_falla "VentasItems no tiene los tres renglones"
# The pizza's sauce leaves the stock as an option of its line.
salsa="$(consulta "SELECT count(*) FROM VentasStock S, Productos P WHERE S.idventa = '$id' AND P.id = S.idproducto AND P.snombre LIKE 'SALSA%'")"
[ "$salsa" = 1 ] || e2e_falla "VentasStock no tiene la salsa de la pizza ($salsa)"
efectivo="$(consulta "SELECT count(*) FROM MovCaja WHERE idventa = '$id' AND upper(scondpago) = 'EFECTIVO'")"
[ "$efectivo" = 1 ] || e2e_falla "MovCaja no tiene el movimiento de efectivo de la venta ($efectivo)"
total="$(consulta "SELECT rtotbruto FROM Ventas WHERE id = '$id'")"
caja="$(consulta "SELECT sum(rimporte) FROM MovCaja WHERE idventa = '$id'")"
python3 -c "import sys; a, b = float(sys.argv[1]), float(sys.argv[2]); sys.exit(0 if a > 0 and abs(a - b) < 0.01 else 1)" \
  "$total" "$caja" || e2e_falla "el total de la venta ($total) no es lo que entró a la caja ($caja)"

# The screen is empty again: the sale's clearing ran and its lines are gone.
grep -q "LimpiarComponentes" "$E2E_DATOS"/log/debug-*.log || e2e_falla "la venta cobrada no limpió la pantalla"
e2e_captura cobro_e2e
e2e_senal TERM
grep -q "Finalization" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el programa no terminó en orden"
echo "1 passed, 0 failed"
