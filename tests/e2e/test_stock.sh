#!/usr/bin/env bash
# The stock tab on the demo account, as a supervisor enters goods: the main window's right-hand tab
# "Stock" clicked and "Mostrar" pressed, which lists the pending transfer the account came with; a
# manual move created from the list's menu ("&Nuevo") of the entry kind "INGRESO DE MERCADERIA",
# "3*1" typed into the product search with Return (three of product 1), the move applied from the
# menu ("A&plicar Movimiento") and the question "Confirmación" answered Yes. Checked from outside,
# on the account's encrypted database: the move applied with its one line (3, entering), and
# product 1's stock up by 3 once recounted (a screenshot, e2e_stock.png, shows the list with both
# documents and the applied move's line).
#   test_stock.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

# Places in the main window as it opens on the 1366 x 768 screen (window coordinates): the
# right-hand panel's fifth tab, the stock tab's "Mostrar" button, the list's empty area below its
# rows, its first row and the product search of the lines.
PESTANA_STOCK="931 95"
BOTON_MOSTRAR="900 136"
LISTA_VACIA="840 320"
PRIMERA_FILA="840 226"
BUSQUEDA="840 394"
# ... and in the new move's dialog, its kind's combo.
COMBO_TIPO="330 56"

# The list's menu at a point of the list, and one of its entries by its key.
menu_en() {
  # shellcheck disable=SC2086
  xdotool mousemove --window "$principal" $1 click 3
  menu=""
  e2e_hasta 10 e2e_menu_nuevo || e2e_falla "el clic derecho en la lista no abrió su menú"
  xdotool key "$2"
}

consulta() { e2e_consulta "$1"; }

[ ! -e "$XDG_DATA_HOME" ] || e2e_falla "la carpeta de datos no está vacía"
e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
principal="$E2E_PRINCIPAL"

# The account's transfer came down with the first synchronisation, its two lines with it.
sembrada="$(consulta "SELECT count(*) FROM MovStock M, MovStockItems I WHERE I.idMovStock = M.id AND M.idDepOrigen = 1 AND M.idDepDestino = 9 AND M.bAplicado = 'F'")"
[ "$sembrada" = 2 ] || e2e_falla "la transferencia de la demo no llegó con sus dos líneas ($sembrada)"
stock_uno="SELECT printf('%g', rStock) FROM Productos WHERE sCodProducto = '1'"
uno="$(consulta "$stock_uno")"
previos="$(consulta 'SELECT count(*) FROM MovStock')"

# --- The stock tab and its list ---
e2e_activar "$principal"
e2e_clic_que_cambia "$principal" "$PESTANA_STOCK" "el clic en la pestaña Stock no la mostró"
e2e_clic_que_cambia "$principal" "$BOTON_MOSTRAR" "Mostrar no cargó la lista de movimientos de stock"
e2e_captura_quieta e2e_stock_lista

# --- A manual move of the entry kind, from the list's menu ---
menu_en "$LISTA_VACIA" n  # "&Nuevo"
dialogo="$(e2e_ventana '^Nuevo Movimiento de Stock$' 20)" || e2e_falla "Nuevo no abrió su diálogo"
e2e_activar "$dialogo"
# The kinds of manual moves by name: "EGRESO DE MERCADERIA" first, then "INGRESO DE MERCADERIA".
antes="$(e2e_huella_pantalla)"
# shellcheck disable=SC2086
xdotool mousemove --window "$dialogo" $COMBO_TIPO click 1
e2e_hasta 10 e2e_distinta "$antes" || e2e_falla "el combo del tipo no abrió su lista"
e2e_pantalla_quieta || true
xdotool key Down Return
e2e_captura_quieta e2e_stock_dialogo
xdotool key F10
e2e_esperar_cierre '^Nuevo Movimiento de Stock$' 20 || e2e_falla "el diálogo no se cerró al guardar"
movimientos="$(e2e_esperar_consulta 'SELECT count(*) FROM MovStock' $((previos + 1)) 20)" ||
  e2e_falla "MovStock tiene $movimientos filas, no $((previos + 1))"
id="$(consulta 'SELECT id FROM MovStock ORDER BY rowid DESC LIMIT 1')"
tipo="$(consulta "SELECT T.sTipoMovStock || '|' || M.idDepOrigen || '|' || M.idDepDestino || '|' || M.bAplicado FROM MovStock M, TiposMovStock T WHERE T.id = M.idTipoMovStock AND M.id = '$id'")"
[ "$tipo" = "INGRESO DE MERCADERIA|1|1|F" ] || e2e_falla "el movimiento nuevo no es un ingreso pendiente de este depósito: $tipo"

# --- Three of product 1 typed with the quantity prefix ---
e2e_activar "$principal"
e2e_pantalla_quieta || true
# shellcheck disable=SC2086
xdotool mousemove --window "$principal" $BUSQUEDA click 1
xdotool type --delay 40 "3*1"
xdotool key Return
linea="$(e2e_esperar_consulta "SELECT printf('%g', rCantidad) || '|' || CAST(iSumaResta AS INTEGER) || '|' || idDeposito FROM MovStockItems WHERE idMovStock = '$id'" "3|1|1" 20)" ||
  e2e_falla "la línea del movimiento no es 3 que entran en el depósito 1: $linea"

# --- Applied from the menu, the question answered Yes ---
menu_en "$PRIMERA_FILA" p  # "A&plicar Movimiento"
pregunta="$(e2e_ventana '^Confirmación$' 20)" || e2e_falla "Aplicar no pidió confirmación"
e2e_activar "$pregunta"
xdotool key Return
aplicado="$(e2e_esperar_consulta "SELECT bAplicado FROM MovStock WHERE id = '$id'" T 20)" ||
  e2e_falla "el movimiento no quedó aplicado (bAplicado $aplicado)"
e2e_esperar_cierre '^Confirmación$' 10 || e2e_falla "la pregunta no se cerró"
esperado="$(awk -v s="$uno" 'BEGIN { printf "%g", s + 3 }')"
stock="$(e2e_esperar_consulta "$stock_uno" "$esperado" 30)" ||
  e2e_falla "el producto 1 tiene $stock de stock, no $esperado"
# The transfer is as it came: nothing applied it.
[ "$(consulta "SELECT bAplicado FROM MovStock WHERE idDepDestino = 9")" = F ] || e2e_falla "la transferencia cambió"
e2e_captura_quieta e2e_stock

e2e_senal TERM
grep -q "Finalization" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el programa no terminó en orden"
echo "1 passed, 0 failed"
