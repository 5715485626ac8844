#!/usr/bin/env bash
# A sale charged in cash at a fiscal-printer point of sale, as a cashier charges it, on the demo
# with the stand-in Epson serial printer (MOSTROVA_DEMO_FISCAL=epson: run-demo.sh starts the cloud's
# stand-in with a fiscal-printer point of sale and the printer's stand-in on a pseudo-terminal,
# pointed at the account, journalling to a file) on an empty data folder: two product codes typed,
# F10, the cash typed in the payment window, Return and F10. Checked from outside: the printer's
# journal holds one ticket, opened, its two items, the cash payment and the close, each executed; the
# sale's row read back from the account's encrypted database carries the number the printer reported
# when the driver read it back during the ticket; and the sale screen was cleared. Screenshot
# e2e_cobro_fiscal.png.
#   test_cobro_fiscal.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

e2e_demo_fiscal
diario="$E2E_DIARIO_FISCAL"
consulta() { e2e_consulta_fiscal "$1"; }
esperar_consulta() { e2e_esperar_consulta_fiscal "$@"; }

# The journal read as the printer executed it: one line per executed command, "name" alone, or
# "name number" for the counters' query, whose number is the one the driver reads back after a
# ticket (the B series' counter: a ticket is asked for by the letter of its document). The answer
# is a frame STX, sequence, command, then fields split by FS up to ETX: the printer's and fiscal
# status words, the ticket's counter, a filler, the B counter.
ejecutados() {
  python3 - "$diario" <<'EOF'
import json, sys
try:
    lineas = open(sys.argv[1], encoding="utf-8").read().splitlines()
except FileNotFoundError:
    lineas = []
for linea in lineas:
    try:
        e = json.loads(linea)
    except ValueError:
        continue  # a line still being written
    if not e.get("ejecutado"):
        continue
    nombre = e.get("nombre", "")
    if nombre == "contadores":
        respuesta = bytes.fromhex(e.get("respuesta", ""))
        inicio, fin = respuesta.find(b"\x02"), respuesta.find(b"\x03")
        campos = respuesta[inicio + 1:fin].split(b"\x1c") if 0 <= inicio < fin else []
        if len(campos) > 5 and campos[5].isdigit():
            nombre += " " + str(int(campos[5]))
    print(nombre)
EOF
}
# True once the journal shows the ticket closed.
tique_cerrado() { ejecutados | grep -qx cerrar-tique; }

[ ! -e "$XDG_DATA_HOME" ] || e2e_falla "la carpeta de datos no está vacía"
MOSTROVA_DEMO_FISCAL=epson e2e_arrancar
grep -q "^impresora-fiscal-local: PUERTO /dev/pts/[0-9]* (journal: $diario)" "$E2E_TMP/run-demo.out" ||
  e2e_falla "run-demo.sh no anunció la impresora fiscal serie y su diario: $(cat "$E2E_TMP/run-demo.out")"
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
principal="$E2E_PRINCIPAL"
[ "$(consulta 'SELECT group_concat(itipo) FROM PuntosVenta')" = 2 ] ||
  e2e_falla "el punto de venta de la cuenta no es de impresora fiscal"
# The demo account comes with sales of its own: the charge adds one to those.
previas="$(consulta 'SELECT count(*) FROM Ventas')"
# Logging in asks the printer nothing of a document: whatever the journal holds by now comes before
# the sale.
antes="$(ejecutados | wc -l)"

e2e_agregar_productos "7:CAFE MOLIDO 500 G" "8:TE EN SAQUITOS X 50"
e2e_activar "$principal"

e2e_cobrar_en_efectivo 10000
marca="$E2E_MARCA_CONFIRMACION"
e2e_hasta 30 tique_cerrado || e2e_falla "la impresora no cerró un tique: $(ejecutados | tail -n +$((antes + 1)) | tr '\n' ' ')"
ventas="$(esperar_consulta 'SELECT count(*) FROM Ventas' $((previas + 1)) 20)" ||
  e2e_falla "Ventas tiene $ventas filas, no $((previas + 1))"
e2e_esperar_log "$marca" "LimpiarComponentes" 20 || e2e_falla "la venta cobrada no limpió la pantalla"
e2e_captura_quieta e2e_cobro_fiscal

# The ticket as the printer took it: opened, the two items, the cash, closed, and only one. Between
# them the driver may send what the sale has besides (its promotions as discounts, text lines) and
# its status and counter queries.
venta="$(ejecutados | tail -n +$((antes + 1)))"
documento="$(grep -E '^(abrir-|cerrar-|cancelar|item|pago)' <<<"$venta" | tr '\n' ' ')"
[ "$documento" = "abrir-tique item item pago cerrar-tique " ] ||
  e2e_falla "la impresora recibió \"$documento\", no el tique de dos renglones pagado en efectivo ($(tr '\n' ' ' <<<"$venta"))"
# The number the driver read back once the ticket was open (the printer numbers it as it opens it).
numero="$(sed -n '/^abrir-tique$/,$ s/^contadores \([0-9]*\)$/\1/p' <<<"$venta" | tail -1)"
[ -n "$numero" ] || e2e_falla "el diario no muestra la lectura del número después del tique: $(tr '\n' ' ' <<<"$venta")"
id="$(consulta 'SELECT id FROM Ventas ORDER BY rowid DESC LIMIT 1')"
guardado="$(consulta "SELECT idnumdoc FROM Ventas WHERE id = '$id'")"
[ "$guardado" = "$numero" ] || e2e_falla "la venta se guardó con el número $guardado, no el $numero de la impresora"
[ "$(consulta "SELECT count(*) FROM VentasItems WHERE idventa = '$id'")" = 2 ] || e2e_falla "VentasItems no tiene los dos renglones"
efectivo="$(consulta "SELECT count(*) FROM MovCaja WHERE idventa = '$id' AND upper(scondpago) = 'EFECTIVO'")"
[ "$efectivo" = 1 ] || e2e_falla "MovCaja no tiene el movimiento de efectivo de la venta ($efectivo)"

e2e_senal TERM
grep -q "Finalization" <<<"$(e2e_log_desde "$E2E_MARCA_ARRANQUE")" || e2e_falla "el programa no terminó en orden"
echo "1 passed, 0 failed"
