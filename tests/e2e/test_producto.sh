#!/usr/bin/env bash
# A product created at the counter on the demo account, as a shopkeeper adds one that just came in:
# Ctrl+N opens the product editor, a name and a price are typed (the next free code, family and
# supplier are offered) and the editor is saved; the code then typed into the product field adds
# the new product as a line of the sale. Checked from outside: the account's encrypted database
# holds the product with that name, code and price, and so does the cloud stand-in's own file (the
# product is written through the cloud first). Screenshot e2e_nuevo_producto.png: the editor filled in.
#   test_producto.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

NOMBRE="ALFAJOR TRIPLE DE PRUEBA"
# The first price list's field in the editor (window coordinates; the editor opens 1000 x 710).
PRECIO="687 365"

[ ! -e "$XDG_DATA_HOME" ] || e2e_falla "la carpeta de datos no está vacía"
e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
principal="$E2E_PRINCIPAL"

# The code the editor offers: one above the highest live numeric code.
siguiente="$(e2e_consulta "SELECT max(CAST(sCodProducto AS INTEGER)) + 1 FROM Productos WHERE DeletedOn IS NULL")"
[ -n "$siguiente" ] || e2e_falla "la demo no bajó sus productos"

# --- Ctrl+N: the editor of a new product, the name where the keyboard starts ---
e2e_activar "$principal"
xdotool key ctrl+n
editor="$(e2e_ventana '^Productos$' 20)" || e2e_falla "Ctrl+N no abrió el editor de productos"
e2e_activar "$editor"
e2e_pantalla_quieta || true
xdotool type --delay 40 "$NOMBRE"
# shellcheck disable=SC2086
xdotool mousemove --window "$editor" $PRECIO click 1
xdotool key ctrl+a
xdotool type --delay 40 "1850"
xdotool key Tab
e2e_captura_quieta e2e_nuevo_producto
xdotool key F10
e2e_esperar_cierre '^Productos$' 20 || e2e_falla "el editor no se cerró al guardar"

# --- Stored: in the account's database, and in the cloud, which took it first ---
fila="$(e2e_esperar_consulta "SELECT sCodProducto || '|' || printf('%.2f', rPrecioU) FROM Productos WHERE sNombre = '$NOMBRE' AND DeletedOn IS NULL" "$siguiente|1850.00" 20)" ||
  e2e_falla "la base de la cuenta tiene '$fila' para el producto nuevo, no $siguiente|1850.00"
nube="$(python3 - "$E2E_DATOS/nube-local/nube-local.db" "$NOMBRE" <<'PY'
import sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
fila = db.execute("SELECT scodproducto, printf('%.2f', rpreciou) FROM Productos WHERE snombre = ? AND deletedon IS NULL",
                  (sys.argv[2],)).fetchone()
print("|".join(fila) if fila else "")
PY
)"
[ "$nube" = "$siguiente|1850.00" ] || e2e_falla "la nube tiene '$nube' para el producto nuevo, no $siguiente|1850.00"

# --- The product field finds it: its code adds it as a line ---
e2e_activar "$principal"
marca="$(e2e_marca)"
xdotool type --delay 40 "$siguiente"
xdotool key Return
e2e_esperar_log "$marca" "Producto: $NOMBRE" 10 || e2e_falla "el código $siguiente no agregó el producto nuevo a la venta"
e2e_esperar_promociones "$marca" || e2e_falla "las promociones no se aplicaron después del código $siguiente"
e2e_captura_quieta e2e_nuevo_producto_venta

e2e_senal TERM
grep -q "Finalization" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el programa no terminó en orden"
echo "1 passed, 0 failed"
