#!/usr/bin/env bash
# A table on the demo account, as a waiter at the counter works it: F9 opens the table picker,
# table 3 is typed into its number field, two product codes are typed into the sale, Ctrl+M asks
# for the bill (confirmed), and F9 twice (the picker's own "Mostrador (F9)") goes back to the
# counter. Checked from outside: the table's order in the account's database (one order on table 3
# with its two items, its bill requested) and the empty counter by state: a product typed there and
# cleared with F4 adds its one line alone to the box's counters of deleted lines (mesa.png shows
# the counter for a reviewer).
#   test_mesa.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

consulta() { e2e_consulta "$1"; }

activar() { e2e_activar "$1"; }

# F9 from the sale, then the table number typed into the picker's field and Return, or for the
# counter (0) the picker's own F9, "Mostrador (F9)".
elegir_mesa() {
  activar "$principal"
  xdotool key F9
  selector="$(e2e_ventana '^Mesas$' 20)" || e2e_falla "F9 no abrió el selector de mesas"
  activar "$selector"
  if [ "$1" = 0 ]; then
    xdotool key F9
  else
    e2e_teclear "$1"
  fi
  e2e_esperar_cierre '^Mesas$' 10 || e2e_falla "el selector no se cerró al elegir la mesa $1"
}

e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
principal="$E2E_PRINCIPAL"

[ "$(consulta 'SELECT count(*) FROM Pedidos')" = 0 ] || e2e_falla "la cuenta nueva ya tiene pedidos"
marca="$(e2e_marca)"
elegir_mesa 3
e2e_esperar_log "$marca" "CambiarAMesa 3" 10 || e2e_falla "el selector no cambió a la mesa 3"
activar "$principal"
for par in "1:YERBA MATE 1 KG" "7:CAFE MOLIDO 500 G"; do
  marca="$(e2e_marca)"
  e2e_teclear "${par%%:*}"
  e2e_esperar_log "$marca" "Producto: ${par#*:}" 10 || e2e_falla "el código ${par%%:*} no agregó ${par#*:} en la mesa 3"
done
# The table's order is written as its lines change.
pedidos="$(e2e_esperar_consulta 'SELECT count(*) FROM Pedidos WHERE iMesa = 3' 1 10)" ||
  e2e_falla "la mesa 3 tiene $pedidos pedidos, no su pedido"
items="$(e2e_esperar_consulta "SELECT count(*) FROM PedidosItems WHERE idPedido = (SELECT id FROM Pedidos WHERE iMesa = 3)" 2 10)" ||
  e2e_falla "el pedido de la mesa 3 tiene $items ítems, no 2"

# The bill request (Ctrl+M), confirmed with Return (the settings ask first by default): the state
# 7 stays on the table's order.
xdotool key ctrl+m
pregunta="$(e2e_ventana '^Mostrova$' 10)" || e2e_falla "el cierre de mesa no pidió confirmación"
activar "$pregunta"
xdotool key Return
estado="$(e2e_esperar_consulta 'SELECT iEstado FROM Pedidos WHERE iMesa = 3' 7 10)" ||
  e2e_falla "el cierre de mesa guardó el estado $estado, no 7"

# Back to the counter: the table's order stays whole, the sale is empty.
marca="$(e2e_marca)"
elegir_mesa 0
e2e_esperar_log "$marca" "CambiarAMesa 0" 10 || e2e_falla "el selector no volvió al mostrador"
[ "$(consulta 'SELECT count(*) FROM Pedidos')" = 1 ] || e2e_falla "volver al mostrador cambió los pedidos"
items="$(consulta "SELECT count(*) FROM PedidosItems WHERE idPedido = (SELECT id FROM Pedidos WHERE iMesa = 3)")"
[ "$items" = 2 ] || e2e_falla "volver al mostrador dejó $items ítems en la mesa 3"
[ "$(consulta 'SELECT iEstado FROM Pedidos WHERE iMesa = 3')" = 7 ] || e2e_falla "volver al mostrador cambió el estado de la mesa 3"
activar "$principal"
e2e_captura mesa
# The counter holds nothing of the table: the sugar typed now is its only line when F4 clears it.
case "$(e2e_eliminadas)" in "" | "0|0.00") ;; *) e2e_falla "la caja ya cuenta renglones eliminados: $(e2e_eliminadas)" ;; esac
marca="$(e2e_marca)"
e2e_teclear 2
e2e_esperar_log "$marca" "Producto: AZUCAR 1 KG" 10 || e2e_falla "el código 2 no agregó el azúcar en el mostrador"
e2e_esperar_promociones "$marca" || e2e_falla "las promociones no se aplicaron después del azúcar"
activar "$principal"
xdotool key F4
pregunta="$(e2e_ventana '^Mostrova$' 10)" || e2e_falla "F4 no pidió confirmación en el mostrador"
activar "$pregunta"
xdotool key Return
quedan="$(e2e_esperar_consulta "$E2E_SQL_ELIMINADAS" "1|1300.00" 10)" ||
  e2e_falla "el mostrador no estaba vacío al volver de la mesa: la caja cuenta $quedan renglones|total eliminados"
[ "$(consulta "SELECT count(*) FROM PedidosItems WHERE idPedido = (SELECT id FROM Pedidos WHERE iMesa = 3)")" = 2 ] ||
  e2e_falla "limpiar el mostrador tocó los ítems de la mesa 3"
e2e_senal TERM
grep -q "Finalization" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el programa no terminó en orden"
echo "1 passed, 0 failed"
