#!/usr/bin/env bash
# A sale on the demo account charged in cash as a cashier charges it: three product codes typed
# into the product field (the last, the seed's pizza, opens the line editor, where a sauce is
# chosen and Return accepts), F10, the payment window opening on "Efectivo" with the keyboard in
# its amount field, the amount typed, Return to add it and F10 to confirm. Checked from outside: the
# sale's rows read back from the account's encrypted database file (Ventas, VentasItems, MovCaja,
# VentasStock) with the seed's amounts, and the sale screen cleared: the log written after the
# charge holds the clearing, and a product typed afterwards and cleared with F4 adds its one line
# alone to the box's counters of deleted lines (a screenshot, cobro_e2e.png, for a reviewer).
#   test_cobro_efectivo.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

consulta() { e2e_consulta "$1"; }

e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
principal="$E2E_PRINCIPAL"

# The demo account comes with sales of its own: the charge adds one to those.
previas="$(consulta 'SELECT count(*) FROM Ventas')"
# Three lines: coffee, tea and the seed's pizza, which opens the line editor on its options.
for par in "7:CAFE MOLIDO 500 G" "8:TE EN SAQUITOS X 50" "2001:PIZZA MUZZARELLA"; do
  marca="$(e2e_marca)"
  e2e_teclear "${par%%:*}"
  e2e_esperar_log "$marca" "Producto: ${par#*:}" 10 || e2e_falla "el código ${par%%:*} no agregó ${par#*:}"
  e2e_esperar_promociones "$marca" || e2e_falla "las promociones no se aplicaron después del código ${par%%:*}"
done
editor="$(e2e_ventana '^Opcionales$' 20)" || e2e_falla "la pizza no abrió el editor del renglón en sus opcionales"
e2e_captura_quieta editor_renglon_e2e
# The sauces must be chosen: "+" of the first sauce (the rows stand under the EXTRAS group), then
# Return, which the editor takes without a click on it (the click is handled before the key that
# follows it).
marca="$(e2e_marca)"
xdotool mousemove --window "$editor" 241 252 click 1
xdotool key Return
e2e_esperar_cierre '^Opcionales$' 10 || e2e_falla "el editor no aceptó la salsa elegida"
e2e_esperar_promociones "$marca" || e2e_falla "la venta no se recalculó con la salsa elegida"
e2e_activar "$principal"

e2e_cobrar_en_efectivo 50000
marca="$E2E_MARCA_CONFIRMACION"
ventas="$(e2e_esperar_consulta 'SELECT count(*) FROM Ventas' $((previas + 1)) 20)" ||
  e2e_falla "Ventas tiene $ventas filas, no $((previas + 1))"
id="$(consulta 'SELECT id FROM Ventas ORDER BY rowid DESC LIMIT 1')"
# A "Responsable Inscripto" shop selling to the final consumer issues a B invoice.
tipo="$(consulta "SELECT idtipodoc FROM Ventas WHERE id = '$id'")"
[ "$tipo" = FCB ] || e2e_falla "la venta al consumidor final es $tipo, no FCB"
[ "$(consulta "SELECT count(*) FROM VentasItems WHERE idventa = '$id'")" = 3 ] || e2e_falla "VentasItems no tiene los tres renglones"
cantidades="$(consulta "SELECT group_concat(printf('%.0f', rcantidad), ',') FROM (SELECT rcantidad FROM VentasItems WHERE idventa = '$id' ORDER BY rcantidad)")"
[ "$cantidades" = "1,1,1" ] || e2e_falla "los renglones guardados tienen las cantidades $cantidades, no 1,1,1"
# The pizza's sauce leaves the stock as an option of its line.
salsa="$(consulta "SELECT count(*) FROM VentasStock S, Productos P WHERE S.idventa = '$id' AND P.id = S.idproducto AND P.snombre LIKE 'SALSA%'")"
[ "$salsa" = 1 ] || e2e_falla "VentasStock no tiene la salsa de la pizza ($salsa)"
efectivo="$(consulta "SELECT count(*) FROM MovCaja WHERE idventa = '$id' AND upper(scondpago) = 'EFECTIVO'")"
[ "$efectivo" = 1 ] || e2e_falla "MovCaja no tiene el movimiento de efectivo de la venta ($efectivo)"
# The seed's prices: coffee 6,200, tea 1,400, pizza 8,500 with a sauce of 0; paid in cash, the
# cash promotion takes its 10 % off the 16,100.00.
total="$(consulta "SELECT printf('%.2f', rtotbruto) FROM Ventas WHERE id = '$id'")"
[ "$total" = "14490.00" ] || e2e_falla "el total de la venta es $total, no 14490.00"
caja="$(consulta "SELECT printf('%.2f', sum(rimporte)) FROM MovCaja WHERE idventa = '$id'")"
[ "$caja" = "14490.00" ] || e2e_falla "a la caja entraron $caja, no los 14490.00 de la venta"

# The screen is empty again: the clearing ran after the charge, and a product typed now and cleared
# with F4 adds its own line alone (the sugar, 1,300) to the box's counters of deleted lines.
e2e_esperar_log "$marca" "LimpiarComponentes" 20 || e2e_falla "la venta cobrada no limpió la pantalla"
e2e_captura_quieta cobro_e2e
e2e_activar "$principal"
marca="$(e2e_marca)"
e2e_teclear 2
e2e_esperar_log "$marca" "Producto: AZUCAR 1 KG" 10 || e2e_falla "el código 2 no agregó el azúcar"
e2e_esperar_promociones "$marca" || e2e_falla "las promociones no se aplicaron después del azúcar"
antes="$(e2e_eliminadas)"
case "$antes" in "" | "0|0.00") ;; *) e2e_falla "la caja ya cuenta renglones eliminados: $antes" ;; esac
e2e_activar "$principal"
xdotool key F4
pregunta="$(e2e_ventana '^Mostrova$' 10)" || e2e_falla "F4 no pidió confirmación"
e2e_activar "$pregunta"
xdotool key Return
quedan="$(e2e_esperar_consulta "$E2E_SQL_ELIMINADAS" "1|1300.00" 10)" ||
  e2e_falla "la pantalla tenía más que el azúcar después del cobro: la caja cuenta $quedan renglones|total eliminados"
e2e_senal TERM
grep -q "Finalization" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el programa no terminó en orden"
echo "1 passed, 0 failed"
