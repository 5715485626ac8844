#!/usr/bin/env bash
# An exchange ticket received on the demo account, as a cashier receives one: coffee sold and
# charged in cash, then the main window's right-hand tab "Ventas", a right click in its list and
# "Recibir Ticket de Cambio" from its menu; in the window "Cambio" the ticket's 13 digits typed (the
# type digit, the point of sale in 4 digits and the number in 8, of the charged sale as the
# account's encrypted database holds it) and "BUSCAR" clicked. The sale comes back listed and turned
# into a return on the sale screen, which F10 charges as the sale was charged. Checked from outside,
# on the database: one credit note more, referring to the sale by type, point of sale and number,
# giving back in cash exactly what the sale charged (the sale's cash bonus is already in the
# returned price, so no second bonus and no surcharge line), and the coffee's stock restored (a
# screenshot, e2e_cambio.png, shows the day's sales list with the credit note).
#   test_cambio.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

# Places in the main window as it opens on the 1366 x 768 screen (window coordinates): the
# right-hand panel's third tab, the sales tab's "Mostrar" button and a point inside its list.
PESTANA_VENTAS="829 95"
BOTON_MOSTRAR="912 135"
LISTA_VENTAS="780 229"

consulta() { e2e_consulta "$1"; }

# The ticket's first digit for each document type.
digito_tipo() {
  case "$1" in
    NCP) echo 0 ;; FCA) echo 1 ;; FCB) echo 2 ;; FCC) echo 3 ;; FCM) echo 4 ;;
    NCA) echo 5 ;; NCB) echo 6 ;; NCC) echo 7 ;; NCM) echo 8 ;; PSP) echo 9 ;;
    *) e2e_falla "el tipo $1 no tiene dígito en el tique de cambio" ;;
  esac
}

[ ! -e "$XDG_DATA_HOME" ] || e2e_falla "la carpeta de datos no está vacía"
e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
principal="$E2E_PRINCIPAL"

stock_cafe="SELECT printf('%.0f', rStock) FROM Productos WHERE sCodProducto = '7'"
cafe="$(consulta "$stock_cafe")"
previas="$(consulta 'SELECT count(*) FROM Ventas')"

# --- The sale: coffee, charged in cash ---
marca="$(e2e_marca)"
e2e_teclear 7
e2e_esperar_log "$marca" "Producto: CAFE MOLIDO 500 G" 10 || e2e_falla "el código 7 no agregó el café"
e2e_esperar_promociones "$marca" || e2e_falla "las promociones no se aplicaron después del café"
e2e_cobrar_en_efectivo 50000
marca="$E2E_MARCA_CONFIRMACION"
ventas="$(e2e_esperar_consulta 'SELECT count(*) FROM Ventas' $((previas + 1)) 20)" ||
  e2e_falla "Ventas tiene $ventas filas, no $((previas + 1))"
e2e_esperar_log "$marca" "LimpiarComponentes" 20 || e2e_falla "la venta cobrada no limpió la pantalla"
id="$(consulta 'SELECT id FROM Ventas ORDER BY rowid DESC LIMIT 1')"
IFS='|' read -r tipo pv numero total <<<"$(consulta "SELECT idTipoDoc || '|' || idPV || '|' || idNumDoc || '|' || printf('%.2f', rTotBruto) FROM Ventas WHERE id = '$id'")"
[ "$tipo" = FCB ] || e2e_falla "la venta al consumidor final es $tipo, no FCB"
[ "$(consulta "$stock_cafe")" = $((cafe - 1)) ] || e2e_falla "el café tiene $(consulta "$stock_cafe") de stock, no $((cafe - 1))"
ticket="$(digito_tipo "$tipo")$(printf '%04d%08d' "$pv" "$numero")"

# --- "Recibir Ticket de Cambio" from the sales list's menu ---
e2e_activar "$principal"
e2e_clic_que_cambia "$principal" "$PESTANA_VENTAS" "el clic en la pestaña Ventas no la mostró"
# shellcheck disable=SC2086
xdotool mousemove --window "$principal" $LISTA_VENTAS click 3
menu=""
e2e_hasta 10 e2e_menu_nuevo || e2e_falla "el clic derecho en la lista de ventas no abrió su menú"
e2e_pantalla_quieta || true
# Upwards from the menu's foot, past "Buscar Venta en Linea" and "Cerrar Caja": the points and
# gift-card commands between them are disabled on the demo account and take no stop.
xdotool key Up Up Up
xdotool key Return
cambio="$(e2e_ventana '^Cambio$' 20)" || e2e_falla "el menú no abrió la ventana Cambio"
e2e_activar "$cambio"
# The code field has the keyboard as the window opens.
xdotool type --delay 40 "$ticket"
e2e_captura_quieta e2e_cambio_tique
marca="$(e2e_marca)"
# "BUSCAR", at the right of the window's foot.
eval "$(xdotool getwindowgeometry --shell "$cambio")"
xdotool mousemove --window "$cambio" $((WIDTH - 57)) $((HEIGHT - 28)) click 1
e2e_esperar_cierre '^Cambio$' 20 || e2e_falla "BUSCAR no cerró la ventana Cambio con el tique $ticket ($tipo $pv-$numero)"

# --- The return on the sale screen, charged ---
e2e_esperar_log "$marca" "Producto: CAFE MOLIDO 500 G" 20 || e2e_falla "la devolución no trajo el café a la pantalla"
e2e_esperar_log "$marca" "rTotal: -$total" 10 || e2e_falla "el renglón devuelto no es de -$total"
e2e_esperar_promociones "$marca" || e2e_falla "las promociones no se aplicaron a la devolución"
e2e_activar "$principal"
notas="SELECT count(*) FROM Ventas WHERE idTipoDoc = 'NCB'"
previas_nc="$(consulta "$notas")"
# F10 as for the sale; the payment window opens with the cash to give back as its one line, and F10
# confirms it.
xdotool key F10
pago="$(e2e_ventana '^Pagar$' 30)" || e2e_falla "F10 no abrió la ventana de pago de la devolución"
con_el_pago() { [ "$(e2e_ventana_activa)" = "$pago" ]; }
e2e_hasta 10 con_el_pago || e2e_falla "la ventana de pago no tiene el teclado"
marca="$(e2e_marca)"
xdotool key F10
e2e_esperar_cierre '^Pagar$' 20 || e2e_falla "la ventana de pago de la devolución no se cerró"
nc="$(e2e_esperar_consulta "$notas" $((previas_nc + 1)) 20)" || e2e_falla "hay $nc notas de crédito, no $((previas_nc + 1))"
e2e_esperar_log "$marca" "LimpiarComponentes" 20 || e2e_falla "la devolución cobrada no limpió la pantalla"

# The credit note refers to the ticket's sale, gives back what it charged, in cash, and the coffee.
idnc="$(consulta "SELECT id FROM Ventas WHERE idTipoDoc = 'NCB' ORDER BY rowid DESC LIMIT 1")"
referencia="$(consulta "SELECT idNCTipoDoc || '|' || idNCPV || '|' || idNCNumDoc FROM Ventas WHERE id = '$idnc'")"
[ "$referencia" = "$tipo|$pv|$numero" ] || e2e_falla "la nota de crédito se refiere a $referencia, no a $tipo|$pv|$numero"
importes="$(consulta "SELECT iAplicStock || '|' || printf('%.2f', rTotBruto) || '|' || printf('%.2f', IFNULL(rIntereses, 0)) FROM Ventas WHERE id = '$idnc'")"
[ "$importes" = "1|$total|0.00" ] || e2e_falla "la nota de crédito tiene signo|total|intereses $importes, no 1|$total|0.00"
renglones="$(consulta "SELECT count(*) || '|' || printf('%.2f', TOTAL(rTotal)) FROM VentasItems WHERE idVenta = '$idnc'")"
[ "$renglones" = "1|-$total" ] || e2e_falla "los renglones de la nota de crédito son cantidad|total $renglones, no 1|-$total"
caja="$(consulta "SELECT count(*) || '|' || MIN(upper(sCondPago)) || '|' || printf('%.2f', TOTAL(rImporte)) FROM MovCaja WHERE idVenta = '$idnc'")"
[ "$caja" = "1|EFECTIVO|-$total" ] || e2e_falla "la caja de la nota de crédito es $caja, no 1|EFECTIVO|-$total"
[ "$(consulta "$stock_cafe")" = "$cafe" ] || e2e_falla "el café tiene $(consulta "$stock_cafe") de stock, no $cafe"
[ "$(consulta "SELECT bAnulado FROM Ventas WHERE id = '$id'")" = F ] || e2e_falla "la venta devuelta quedó anulada"

# The sales tab, still on the ticket's sale, lists the day's documents with the credit note after
# "Mostrar".
e2e_activar "$principal"
e2e_clic_que_cambia "$principal" "$PESTANA_VENTAS" "el clic en la pestaña Ventas no la mostró"
e2e_clic_que_cambia "$principal" "$BOTON_MOSTRAR" "Mostrar no cargó la lista de ventas"
e2e_captura_quieta e2e_cambio

e2e_senal TERM
grep -q "Finalization" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el programa no terminó en orden"
# The login's password is in no line of the program's logs.
if grep -q "demo1234" "$E2E_DATOS"/log/*.log; then e2e_falla "el log muestra la clave del operador"; fi
echo "1 passed, 0 failed"
