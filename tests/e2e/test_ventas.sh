#!/usr/bin/env bash
# The sales tab on the demo account, as a supervisor uses it after a charge: coffee and tea charged
# in cash as the cashier charges them, then the main window's right-hand tab "Ventas" clicked,
# "Mostrar" pressed, the charged sale (the list's first row, the latest) right-clicked, "Anular
# Venta" chosen in its menu with its key and the question "Confirmación" answered Yes. Checked from
# outside, on the account's encrypted database: the demo's own sales of the day came with the
# account and are the ones the list's default filter (today, this point of sale) selects beside the
# charged one; the cancelled sale is marked, its cash reversed by an "ANULACION VENTA" movement of
# the opposite amount and the coffee's stock given back (a screenshot, e2e_ventas.png, shows the
# list with the sale struck out).
#   test_ventas.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

# Places in the main window as it opens on the 1366 x 768 screen (window coordinates): the
# right-hand panel's third tab (of six), the sales tab's "Mostrar" button and the list's first row.
PESTANA_VENTAS="829 95"
BOTON_MOSTRAR="912 135"
PRIMERA_FILA="780 229"

consulta() { e2e_consulta "$1"; }

[ ! -e "$XDG_DATA_HOME" ] || e2e_falla "la carpeta de datos no está vacía"
e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
principal="$E2E_PRINCIPAL"

# The list's default filter: documents of today (local midnight to the last second, as UTC texts)
# of this point of sale, with their customer, not deleted.
desde="$(date -u -d "$(date +%F) 00:00:00" +%Y-%m-%dT%H:%M:%S)"
hasta="$(date -u -d "$(date +%F) 23:59:59" +%Y-%m-%dT%H:%M:%S.999)"
del_dia="FROM Ventas V, Clientes C WHERE C.id = V.idCliente AND V.fDocumento >= '$desde' AND V.fDocumento <= '$hasta' AND V.idPV = 1 AND V.DeletedOn IS NULL"
sembradas="$(consulta "SELECT group_concat(V.idTipoDoc || ' ' || V.idNumDoc, ',') $del_dia")"
for documento in "FCB 121" "NCB 15" "FCB 122" "FCB 123"; do
  case ",$sembradas," in *",$documento,"*) ;; *) e2e_falla "la lista del día no tiene $documento: $sembradas" ;; esac
done
previas="$(consulta 'SELECT count(*) FROM Ventas')"
stock_cafe="SELECT printf('%.0f', rStock) FROM Productos WHERE sCodProducto = '7'"
cafe="$(consulta "$stock_cafe")"

# --- A cash sale: coffee and tea ---
e2e_agregar_productos "7:CAFE MOLIDO 500 G" "8:TE EN SAQUITOS X 50"
e2e_cobrar_en_efectivo 50000
marca="$E2E_MARCA_CONFIRMACION"
ventas="$(e2e_esperar_consulta 'SELECT count(*) FROM Ventas' $((previas + 1)) 20)" ||
  e2e_falla "Ventas tiene $ventas filas, no $((previas + 1))"
id="$(consulta 'SELECT id FROM Ventas ORDER BY rowid DESC LIMIT 1')"
total="$(consulta "SELECT printf('%.2f', rTotBruto) FROM Ventas WHERE id = '$id'")"
[ "$(consulta "SELECT count(*) $del_dia AND V.id = '$id'")" = 1 ] || e2e_falla "la venta cobrada no entra en la lista del día"
[ "$(consulta "$stock_cafe")" = $((cafe - 1)) ] || e2e_falla "el café tiene $(consulta "$stock_cafe") de stock, no $((cafe - 1))"
e2e_esperar_log "$marca" "LimpiarComponentes" 20 || e2e_falla "la venta cobrada no limpió la pantalla"

# --- The sales tab, its list, and the charged sale cancelled from its menu ---
e2e_activar "$principal"
e2e_clic_que_cambia "$principal" "$PESTANA_VENTAS" "el clic en la pestaña Ventas no la mostró"
e2e_clic_que_cambia "$principal" "$BOTON_MOSTRAR" "Mostrar no cargó la lista de ventas"
e2e_captura_quieta e2e_ventas_lista
# shellcheck disable=SC2086
xdotool mousemove --window "$principal" $PRIMERA_FILA click 3
menu=""
e2e_hasta 10 e2e_menu_nuevo || e2e_falla "el clic derecho en la venta no abrió su menú"
marca="$(e2e_marca)"
xdotool key a  # "&Anular Venta"
pregunta="$(e2e_ventana '^Confirmación$' 20)" || e2e_falla "Anular Venta no pidió confirmación"
e2e_activar "$pregunta"
xdotool key Return
anulada="$(e2e_esperar_consulta "SELECT bAnulado FROM Ventas WHERE id = '$id'" T 20)" ||
  e2e_falla "la venta no quedó anulada (bAnulado $anulada)"
e2e_esperar_cierre '^Confirmación$' 10 || e2e_falla "la pregunta no se cerró"

# Its cash movement reversed by one of the opposite amount, in the open box; the coffee back.
reversion="$(consulta "SELECT count(*) || '|' || printf('%.2f', TOTAL(rImporte)) || '|' || MIN(sCondPago) FROM MovCaja WHERE idVenta = '$id' AND sTipoMovCaja LIKE 'ANULACION VENTA%'")"
[ "$reversion" = "1|-$total|EFECTIVO" ] || e2e_falla "la anulación no revirtió los $total en efectivo: $reversion"
[ "$(consulta "SELECT printf('%.2f', TOTAL(rImporte)) FROM MovCaja WHERE idVenta = '$id'")" = "0.00" ] ||
  e2e_falla "los movimientos de la venta anulada no suman 0"
[ "$(consulta "SELECT count(*) FROM MovCaja M, Cajas K WHERE M.idVenta = '$id' AND M.sTipoMovCaja LIKE 'ANULACION VENTA%' AND K.id = M.idCaja AND K.fCierre IS NULL")" = 1 ] ||
  e2e_falla "la reversión no quedó en la caja abierta"
[ "$(consulta "$stock_cafe")" = "$cafe" ] || e2e_falla "el café tiene $(consulta "$stock_cafe") de stock, no $cafe"
# The demo's own sales are as they came.
demo="SELECT group_concat(d, ',') FROM (SELECT V.idTipoDoc || ' ' || V.idNumDoc || ' ' || V.bAnulado AS d $del_dia AND V.id <> '$id' ORDER BY V.fCarga)"
[ "$(consulta "$demo")" = "FCB 121 F,NCB 15 F,FCB 122 F,FCB 123 T" ] || e2e_falla "las ventas de la demo cambiaron: $(consulta "$demo")"
e2e_captura_quieta e2e_ventas

e2e_senal TERM
grep -q "Finalization" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el programa no terminó en orden"
echo "1 passed, 0 failed"
