#!/usr/bin/env bash
# A purchase entered on the demo account, as a shopkeeper records goods bought and paid in cash:
# the options menu (Ctrl+O) walked with the arrow keys to "Compras" and "Nueva Compra"; the
# Responsable Inscripto supplier found by part of its name, the supplier's budget chosen as the
# document, its point of sale and number typed, two lines (a code, the quantity, the price) added,
# "Contado" and "Afectar Stock" left as they come, and the document saved with its question
# answered Yes. Checked from outside, in the account's encrypted database: the purchase with its
# two lines and their deposit, the cash paid out for it, and the two products' stock raised once.
# Screenshot e2e_compra.png: the purchase filled in before saving.
#   test_compra.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

# Places in the purchase window (window coordinates): the quantity and product fields of the line
# panel, its "Agregar" button, the document's point of sale and number, a free spot of the lines
# grid, and the footer's "GUARDAR".
CANTIDAD="165 216"
PRODUCTO="361 207"
AGREGAR="983 216"
SUCURSAL="789 71"
NUMERO="998 71"
GRILLA="700 400"
GUARDAR="1027 682"

[ ! -e "$XDG_DATA_HOME" ] || e2e_falla "la carpeta de datos no está vacía"
e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
principal="$E2E_PRINCIPAL"

stock_de() { e2e_consulta "SELECT printf('%g', rStock) FROM Productos WHERE sCodProducto = '$1' AND DeletedOn IS NULL"; }
yerba="$(stock_de 1)"
aceite="$(stock_de 5)"
[ -n "$yerba" ] && [ -n "$aceite" ] || e2e_falla "la demo no bajó sus productos"

# --- The options menu: "Compras" is its ninth live entry, "Nueva Compra" the first of Compras ---
e2e_activar "$principal"
xdotool key --clearmodifiers ctrl+o
menu=""
e2e_hasta 10 e2e_menu_nuevo || e2e_falla "Ctrl+O no abrió el menú de opciones"
opciones="$menu"
xdotool key Down Down Down Down Down Down Down Down Down Right
e2e_hasta 10 e2e_menu_nuevo "$opciones" || e2e_falla "el submenú Compras no se abrió"
xdotool key Return
compra="$(e2e_ventana '^Nueva Compra$' 30)" || e2e_falla "el menú no abrió Nueva Compra"
e2e_activar "$compra"
e2e_pantalla_quieta || true

# --- The supplier by part of its name; the budget is the third kind it offers ---
xdotool type --delay 40 "distri"
xdotool key Return
xdotool key Down Down

# --- The document's number, then two lines ---
clic() {
  # shellcheck disable=SC2086
  xdotool mousemove --window "$compra" $1 click 1
}
clic "$SUCURSAL"
xdotool type --delay 40 "3"
clic "$NUMERO"
xdotool type --delay 40 "1234"
linea() {
  clic "$CANTIDAD"
  xdotool type --delay 40 "$1"
  clic "$PRODUCTO"
  xdotool type --delay 40 "$2"
  xdotool key Return
  xdotool key ctrl+a
  xdotool type --delay 40 "$3"
  clic "$AGREGAR"
  e2e_pantalla_quieta || true
}
linea 2 1 2500
linea 3 5 1800
clic "$GRILLA"
e2e_captura_quieta e2e_compra

# --- Saved, the question answered Yes ---
clic "$GUARDAR"
pregunta="$(e2e_ventana '^Confirmación$' 20)" || e2e_falla "GUARDAR no pidió confirmar la compra"
e2e_activar "$pregunta"
xdotool key Return
e2e_esperar_cierre '^Confirmación$' 10 || e2e_falla "la pregunta no se cerró"

# --- Stored whole: the header, its two lines, the cash paid out, the stock raised once ---
cabecera="$(e2e_esperar_consulta "SELECT idTipoDoc || '|' || idPV || '|' || idNumDoc || '|' || printf('%.2f', rTotNeto) || '|' || printf('%.2f', rTotSaldo) || '|' || sCondVenta || '|' || bAfectarStock FROM Compras WHERE idNumDoc = 1234" "PDC|3|1234|10400.00|0.00|CDO|T" 20)" ||
  e2e_falla "la compra guardada es '$cabecera', no PDC|3|1234|10400.00|0.00|CDO|T"
id="$(e2e_consulta "SELECT id FROM Compras WHERE idNumDoc = 1234")"
lineas="$(e2e_consulta "SELECT group_concat(x, ';') FROM (SELECT P.sCodProducto || '|' || printf('%g', I.rCantidad) || '|' || printf('%.2f', I.rPrecioU) || '|' || I.idDeposito AS x FROM ComprasItems I JOIN Productos P ON P.id = I.idProducto WHERE I.idCompra = '$id' ORDER BY P.sCodProducto)")"
[ "$lineas" = "1|2|2500.00|1;5|3|1800.00|1" ] || e2e_falla "las líneas de la compra son '$lineas'"
caja="$(e2e_consulta "SELECT printf('%.2f', rImporte) || '|' || count(*) FROM MovCaja WHERE idCompra = '$id'")"
[ "$caja" = "-10400.00|1" ] || e2e_falla "el pago en efectivo de la compra es '$caja', no -10400.00|1"
for par in "1 $yerba 2" "5 $aceite 3"; do
  set -- $par
  esperado="$(awk -v s="$2" -v q="$3" 'BEGIN { printf "%g", s + q }')"
  [ "$(stock_de "$1")" = "$esperado" ] || e2e_falla "el producto $1 tiene $(stock_de "$1") de stock, no $esperado"
done

# The window stays open, cleared for the next purchase.
e2e_ventana '^Nueva Compra$' 5 >/dev/null || e2e_falla "la ventana de compras se cerró al guardar"

e2e_senal TERM
grep -q "Finalization" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el programa no terminó en orden"
echo "1 passed, 0 failed"
