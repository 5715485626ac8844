#!/usr/bin/env bash
# A promotion created on the demo account, as a shopkeeper sets up a two-for-one: the options menu
# (Ctrl+O) walked with the arrow keys to "Stock" and "Listado de Promociones"; "Nueva Promoción"
# in the list; the type "Por Producto - Promocion AxB" chosen with the arrow keys, a description
# and a ticket legend typed, the mineral water (code 13) found by its code, "Cada" 1 and
# "Bonificar" 1, and the promotion saved with its question answered Yes. Back on the sale screen
# the water's code typed twice gets the promotion, and the sale is charged in cash. Checked from
# outside: the account's encrypted database holds the promotion with its type, product and
# quantities, the cloud stand-in's own file holds the row too (it is written through the cloud
# first), and the charged sale is priced with the free unit. Screenshots e2e_promocion_editor.png
# (the editor filled in) and e2e_promocion.png (the sale with the promotion, before the charge).
#   test_promocion.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

NOMBRE="2X1 AGUA MINERAL"
LEYENDA="2X1 AGUA"
# Places in the list (window coordinates): its "Nueva Promoción" button.
NUEVA="828 23"
# Places in the editor (window coordinates; it opens 820 x 720): the description, and for this
# type the product search, "Cada" and "Bonificar".
DESCRIPCION="474 121"
PRODUCTO="83 479"
CADA="103 415"
BONIFICAR="121 553"
# The "Stock" submenu's row of "Listado de Promociones" (submenu coordinates) and the colour of
# the highlighted row.
FILA_LISTA="10 190"
RESALTADO="#308CC6"

[ ! -e "$XDG_DATA_HOME" ] || e2e_falla "la carpeta de datos no está vacía"
e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
principal="$E2E_PRINCIPAL"

consulta() { e2e_consulta "$1"; }
[ "$(consulta "SELECT count(*) FROM Productos WHERE sCodProducto = '13' AND DeletedOn IS NULL")" = 1 ] ||
  e2e_falla "la demo no bajó el agua mineral"

# --- The options menu: "Stock" is its seventh live entry; in it the list's row is walked to ---
e2e_activar "$principal"
xdotool key --clearmodifiers ctrl+o
menu=""
e2e_hasta 10 e2e_menu_nuevo || e2e_falla "Ctrl+O no abrió el menú de opciones"
opciones="$menu"
xdotool key Down Down Down Down Down Down Down Right
e2e_hasta 10 e2e_menu_nuevo "$opciones" || e2e_falla "el submenú Stock no se abrió"
stock="$menu"
# The entries live before it depend on the commands this build offers: Down until its row is the
# highlighted one.
en_la_lista() {
  # shellcheck disable=SC2086
  set -- $FILA_LISTA
  [ "$(import -display "$DISPLAY" -window "$stock" png:- 2>/dev/null | convert - -crop "1x1+$1+$2" txt:- 2>/dev/null |
    grep -o '#[0-9A-F]\{6\}' | head -1)" = "$RESALTADO" ]
}
e2e_pantalla_quieta || true
for _ in $(seq 1 16); do
  en_la_lista && break
  xdotool key Down
  e2e_pantalla_quieta 2 || true
done
en_la_lista || e2e_falla "las flechas no llegaron a Listado de Promociones"
xdotool key Return
lista="$(e2e_ventana '^Listado de Promociones$' 30)" || e2e_falla "el menú no abrió el Listado de Promociones"
e2e_activar "$lista"
e2e_pantalla_quieta || true

# --- A new promotion: its type by the arrow keys, its texts, the product by its code ---
clic() {
  # shellcheck disable=SC2086
  xdotool mousemove --window "$1" $2 click 1
}
clic "$lista" "$NUEVA"
editor="$(e2e_ventana '^Nueva Promoción$' 20)" || e2e_falla "Nueva Promoción no abrió el editor"
e2e_activar "$editor"
e2e_pantalla_quieta || true
clic "$editor" "$DESCRIPCION"
# The type list stands just before the description: four entries down is the AxB promotion.
xdotool key shift+Tab Down Down Down Down Tab
xdotool type --delay 40 "$NOMBRE"
xdotool key Tab
xdotool type --delay 40 "$LEYENDA"
e2e_pantalla_quieta || true
clic "$editor" "$PRODUCTO"
xdotool type --delay 40 "13"
e2e_pantalla_quieta || true
clic "$editor" "$CADA"
xdotool key ctrl+a
xdotool type --delay 40 "1"
clic "$editor" "$BONIFICAR"
xdotool key ctrl+a
xdotool type --delay 40 "1"
xdotool key Tab
e2e_captura_quieta e2e_promocion_editor

# --- Saved with F10, the question answered Yes; the list shows it ---
xdotool key F10
pregunta="$(e2e_ventana '^Confirmación$' 20)" || e2e_falla "F10 no pidió confirmar la promoción"
e2e_activar "$pregunta"
xdotool key Return
e2e_esperar_cierre '^Nueva Promoción$' 20 || e2e_falla "el editor no se cerró al guardar"
fila="$(e2e_esperar_consulta "SELECT iTipo || '|' || Cond1iTipoRef || '|' || printf('%g', Cond1rCantidad) || '|' || printf('%g', Bonif1rCantidad) || '|' || P.sCodProducto FROM Promociones R JOIN Productos P ON P.id = R.Cond1idRef WHERE R.sDescripcion = '$NOMBRE' AND R.DeletedOn IS NULL" "4|4|1|1|13" 20)" ||
  e2e_falla "la base de la cuenta tiene '$fila' para la promoción nueva, no 4|4|1|1|13"
id="$(consulta "SELECT id FROM Promociones WHERE sDescripcion = '$NOMBRE'")"
nube="$(python3 - "$E2E_DATOS/nube-local/nube-local.db" "$id" <<'PY'
import sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
fila = db.execute("SELECT sdescripcion, itipo, printf('%g', bonif1rcantidad) FROM Promociones WHERE id = ? AND deletedon IS NULL",
                  (sys.argv[2],)).fetchone()
print("|".join(str(c) for c in fila) if fila else "")
PY
)"
[ "$nube" = "$NOMBRE|4|1" ] || e2e_falla "la nube tiene '$nube' para la promoción nueva, no $NOMBRE|4|1"

# --- The list closed with Escape: the sale screen has the keyboard again ---
e2e_activar "$lista"
xdotool key Escape
e2e_esperar_cierre '^Listado de Promociones$' 20 || e2e_falla "Escape no cerró el listado"
e2e_activar "$principal"

# --- The water twice: the second unit is free ---
for _ in 1 2; do
  marca="$(e2e_marca)"
  xdotool type --delay 40 "13"
  xdotool key Return
  e2e_esperar_log "$marca" "Producto: AGUA MINERAL 2 L" 10 || e2e_falla "el código 13 no agregó el agua mineral"
  e2e_esperar_promociones "$marca" || e2e_falla "las promociones no se aplicaron después del código 13"
done
e2e_captura_quieta e2e_promocion

# --- Charged in cash: the free unit is in the stored sale ---
previas="$(consulta 'SELECT count(*) FROM Ventas')"
e2e_cobrar_en_efectivo 5000
ventas="$(e2e_esperar_consulta 'SELECT count(*) FROM Ventas' $((previas + 1)) 20)" ||
  e2e_falla "Ventas tiene $ventas filas, no $((previas + 1))"
venta="$(consulta 'SELECT id FROM Ventas ORDER BY rowid DESC LIMIT 1')"
# Two waters of 1,100: the second free leaves 1,100, and paid in cash the seed's cash promotion
# takes its 10 % off that (without the two-for-one the sale would be 1,980.00). The sale's item
# keeps the promotion that priced its line.
linea="$(consulta "SELECT group_concat(printf('%g', rCantidad) || '|' || printf('%.2f', rTotal), ';') FROM VentasItems WHERE idVenta = '$venta'")"
[ "$linea" = "2|990.00" ] || e2e_falla "la venta guardó el renglón '$linea', no 2|990.00"
promocion="$(consulta "SELECT group_concat(COALESCE(idPromocion, 'null'), ';') FROM VentasItems WHERE idVenta = '$venta'")"
[ "$promocion" = "$id" ] || e2e_falla "el renglón guardado lleva la promoción '$promocion', no $id"
total="$(consulta "SELECT printf('%.2f', rTotBruto) FROM Ventas WHERE id = '$venta'")"
[ "$total" = "990.00" ] || e2e_falla "el total de la venta es $total, no 990.00"

e2e_senal TERM
grep -q "Finalization" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el programa no terminó en orden"
echo "1 passed, 0 failed"
