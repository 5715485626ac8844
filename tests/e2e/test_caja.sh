#!/usr/bin/env bash
# The cash tab on the demo account, as a cashier pays a supplier from the till: the main window's
# right-hand tab "Caja" clicked and "Mostrar" pressed, which lists the box the account came with
# (opened and closed earlier on the seeding day); a manual movement created from the list's menu
# ("&Nuevo") of the kind "PAGO A PROVEEDOR" for 500 and saved with OK. Checked from outside, on the
# account's encrypted database: one cash row of -500 of that kind in a box opened for it (the seeded
# boxes are all closed), whose balance is then -500.00 (a screenshot, e2e_caja.png, shows the list
# read again with the new box and its movement, and the line "Saldo de Caja: $-500.00").
#   test_caja.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

# Places in the main window as it opens on the 1366 x 768 screen (window coordinates): the
# right-hand panel's sixth tab, the cash tab's "Mostrar" button and the arrow of its menu.
PESTANA_CAJA="981 95"
BOTON_MOSTRAR="900 136"
MENU_CAJAS="941 136"
# ... and in the movement's dialog, the kind's combo and the amount.
COMBO_TIPO="327 87"
IMPORTE="327 145"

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
e2e_clic_que_cambia "$principal" "$PESTANA_CAJA" "el clic en la pestaña Caja no la mostró"
e2e_clic_que_cambia "$principal" "$BOTON_MOSTRAR" "Mostrar no cargó la lista de cajas"
e2e_captura_quieta e2e_caja_lista

# --- A payment to a supplier, from the "Mostrar" button's menu ---
# shellcheck disable=SC2086
xdotool mousemove --window "$principal" $MENU_CAJAS click 1
menu=""
e2e_hasta 10 e2e_menu_nuevo || e2e_falla "la flecha de Mostrar no abrió su menú"
xdotool key n  # "&Nuevo"
dialogo="$(e2e_ventana '^Movimiento de Caja$' 20)" || e2e_falla "Nuevo no abrió su diálogo"
e2e_activar "$dialogo"
e2e_pantalla_quieta || true
# The manual kinds by name: "GASTOS VARIOS", "INGRESO DE EFECTIVO", then "PAGO A PROVEEDOR".
antes="$(e2e_huella_pantalla)"
# shellcheck disable=SC2086
xdotool mousemove --window "$dialogo" $COMBO_TIPO click 1
e2e_hasta 10 e2e_distinta "$antes" || e2e_falla "el combo del tipo no abrió su lista"
e2e_pantalla_quieta || true
xdotool key Down Down Return
e2e_pantalla_quieta || true
# shellcheck disable=SC2086
xdotool mousemove --window "$dialogo" $IMPORTE click 1
xdotool key ctrl+a
xdotool type --delay 40 "500"
e2e_captura_quieta e2e_caja_dialogo
xdotool key F10
e2e_esperar_cierre '^Movimiento de Caja$' 20 || e2e_falla "el diálogo no se cerró al guardar"
hechos="$(e2e_esperar_consulta "$pagos" $((previos + 1)) 20)" ||
  e2e_falla "hay $hechos pagos a proveedor de -500 en la caja abierta, no $((previos + 1))"

# --- The balance of the open box: its opening balance and its live cash rows, the figure the
# tab's line "Saldo de Caja: $" shows for it (the list was read again after the save) ---
saldo="$(consulta "SELECT printf('%.2f', C.rSaldoInicial + (SELECT TOTAL(rImporte) FROM MovCaja M WHERE M.idCaja = C.id AND M.sCondPago = 'EFECTIVO' AND IFNULL(M.bAnulado, 'F') <> 'T')) FROM Cajas C WHERE C.fCierre IS NULL AND C.idPV = 1")"
[ "$saldo" = "-500.00" ] || e2e_falla "la caja abierta no tiene saldo -500.00 sino $saldo"
e2e_pantalla_quieta || true
e2e_captura_quieta e2e_caja

e2e_senal TERM
grep -q "Finalization" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el programa no terminó en orden"
echo "1 passed, 0 failed"
