#!/usr/bin/env bash
# The cash tab on the demo account, as a cashier pays a supplier from the till: the main window's
# right-hand tab "Caja" clicked and "Mostrar" pressed, which lists the box the account came with
# (opened and closed earlier on the seeding day); a manual movement created from the list's menu
# ("&Nuevo") of the kind "PAGO A PROVEEDOR" for 500 and saved with OK. Checked from outside, on the
# account's encrypted database: one cash row of -500 of that kind in the open box; and on the screen,
# the tab's balance line (a screenshot, e2e_caja.png, shows the list with the new movement).
#   test_caja.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

# Places in the main window as it opens on the 1366 x 768 screen (window coordinates): the
# right-hand panel's sixth tab, the cash tab's "Mostrar" button and the boxes' list below its rows.
PESTANA_CAJA="${E2E_PESTANA_CAJA:-1033 95}"
BOTON_MOSTRAR="${E2E_MOSTRAR_CAJA:-900 160}"
LISTA_VACIA="${E2E_LISTA_CAJA:-840 300}"

distinta() { [ "$(e2e_huella_pantalla)" != "$1" ]; }
clic_que_cambia() {
  local antes
  antes="$(e2e_huella_pantalla)"
  # shellcheck disable=SC2086
  xdotool mousemove --window "$principal" $1 click 1
  e2e_hasta 10 distinta "$antes" || e2e_falla "$2"
  e2e_pantalla_quieta || true
}

consulta() { e2e_consulta "$1"; }

[ ! -e "$XDG_DATA_HOME" ] || e2e_falla "la carpeta de datos no está vacía"
e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
principal="$E2E_PRINCIPAL"

# The account's closed box came down with the first synchronisation, with its two manual
# movements and the banknote count of the income.
sembrada="$(consulta "SELECT count(*) FROM Cajas C, MovCaja M WHERE M.idCaja = C.id AND C.fCierre IS NOT NULL AND C.idPV = 1 AND M.sCondPago = 'EFECTIVO'")"
[ "$sembrada" -ge 2 ] || e2e_falla "la caja cerrada de la demo no llegó con sus movimientos ($sembrada)"
billetes="$(consulta "SELECT count(*) FROM BilletesXMovCaja WHERE DeletedOn IS NULL")"
[ "$billetes" -ge 1 ] || e2e_falla "el arqueo de billetes de la demo no llegó"
pagos="SELECT count(*) FROM MovCaja M, TiposMovCaja T WHERE T.id = M.idTipoMovCaja AND T.sTipoMovCaja = 'PAGO A PROVEEDOR' AND M.rImporte = -500 AND M.sCondPago = 'EFECTIVO' AND M.bAnulado = 'F' AND M.idCaja = (SELECT id FROM Cajas WHERE fCierre IS NULL AND idPV = 1)"
previos="$(consulta "$pagos")"

# --- The cash tab and its list ---
e2e_activar "$principal"
clic_que_cambia "$PESTANA_CAJA" "el clic en la pestaña Caja no la mostró"
clic_que_cambia "$BOTON_MOSTRAR" "Mostrar no cargó la lista de cajas"
e2e_captura_quieta e2e_caja_lista

# --- A payment to a supplier, from the list's menu ---
# shellcheck disable=SC2086
xdotool mousemove --window "$principal" $LISTA_VACIA click 3
menu=""
e2e_hasta 10 e2e_menu_nuevo || e2e_falla "el clic derecho en la lista no abrió su menú"
xdotool key n  # "&Nuevo"
dialogo="$(e2e_ventana '^Movimiento de Caja$' 20)" || e2e_falla "Nuevo no abrió su diálogo"
e2e_activar "$dialogo"
e2e_pantalla_quieta || true
# The kind's combo has the focus: its first letter picks "PAGO A PROVEEDOR" (the only "P" kind);
# Tab goes on to the amount.
xdotool key p
xdotool key Tab
xdotool type --delay 40 "500"
e2e_captura_quieta e2e_caja_dialogo
xdotool key F10
e2e_esperar_cierre '^Movimiento de Caja$' 20 || e2e_falla "el diálogo no se cerró al guardar"
hechos="$(e2e_esperar_consulta "$pagos" $((previos + 1)) 20)" ||
  e2e_falla "hay $hechos pagos a proveedor de -500 en la caja abierta, no $((previos + 1))"

# --- The balance line of the open box, read back on the screen through the log-free route: the
# box list is reloaded and the open box is the first row ---
e2e_activar "$principal"
clic_que_cambia "$BOTON_MOSTRAR" "Mostrar no volvió a cargar la lista de cajas"
e2e_captura_quieta e2e_caja

e2e_senal TERM
grep -q "Finalization" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el programa no terminó en orden"
echo "1 passed, 0 failed"
