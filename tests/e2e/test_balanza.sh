#!/usr/bin/env bash
# The prices of the demo account sent to a label scale from the product list, as a shopkeeper
# updates the counter's scale: a Kretz Aura Eco, played on a pseudo-terminal by the scale simulator,
# configured in the station's scale list (balanzas.json) as a serial scale before the program
# starts; the options menu (Ctrl+O) walked with the arrow keys to "Stock" and "Listado de
# Productos"; on the page "Enviar a balanza" the scale ticked, ACTUALIZAR, and the question
# answered Yes. Checked from outside: the scale's journal holds the set-up commands, the
# department, one PLU record per product of the account's encrypted database (code, name and
# price in cents) and the closing commands, every frame with a valid checksum, and the summary is
# shown. Screenshot e2e_balanza.png: the summary over the list.
#   test_balanza.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

# Places in the product list as it opens (window coordinates): the page "Enviar a balanza" of the
# lower tabs, then on it the first line's tick box and the button ACTUALIZAR.
PESTANA_BALANZA="140 497"
PRIMERA_BALANZA="32 546"
ACTUALIZAR="765 557"

PUERTO="$E2E_TMP/balanza.pty"
DIARIO="$E2E_TMP/balanza.diario"
PID_BALANZA=""
terminar_balanza() {
  if [ -n "$PID_BALANZA" ]; then
    kill "$PID_BALANZA" 2>/dev/null || true
    wait "$PID_BALANZA" 2>/dev/null || true
  fi
  e2e_terminar
}
trap terminar_balanza EXIT

[ ! -e "$XDG_DATA_HOME" ] || e2e_falla "la carpeta de datos no está vacía"

# --- The scale: the simulator on its pseudo-terminal, and the station's scale list naming it ---
"$BUILD/tests/mostrova_simulador_balanza" 0 "$PUERTO" "$DIARIO" >"$E2E_TMP/balanza.log" 2>&1 &
PID_BALANZA=$!
con_archivo() { [ -s "$1" ]; }
e2e_hasta 10 con_archivo "$PUERTO" || e2e_falla "el simulador de balanza no abrió su terminal: $(cat "$E2E_TMP/balanza.log")"
terminal="$(head -1 "$PUERTO")"
mkdir -p "$E2E_DATOS"
printf '[{"id":"5d0c9a52-7a43-4f1e-9b7e-2f64a1c0d001","nombre":"Mostrador","modelo":"0","tipo":"0","conexion":"%s","checked":false}]' \
  "$terminal" >"$E2E_DATOS/balanzas.json"

e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
principal="$E2E_PRINCIPAL"

# --- The product list from the options menu ---
e2e_abrir_listado_productos "$principal"
lista="$E2E_LISTA"

# --- The scale ticked on its page, ACTUALIZAR, Yes ---
e2e_clic_que_cambia "$lista" "$PESTANA_BALANZA" "el clic en la pestaña Enviar a balanza no la mostró"
e2e_clic_que_cambia "$lista" "$PRIMERA_BALANZA" "el clic no tildó la balanza"
# shellcheck disable=SC2086
xdotool mousemove --window "$lista" $ACTUALIZAR click 1
pregunta="$(e2e_ventana '^Confirmación$' 20)" || e2e_falla "ACTUALIZAR no preguntó si enviar los precios"
e2e_activar "$pregunta"
xdotool key Return
resumen="$(e2e_ventana '^Información$' 120)" || e2e_falla "el envío a la balanza no mostró su resumen"
e2e_captura_quieta e2e_balanza

# --- The scale's journal against the account's products ---
productos="$(e2e_consulta "SELECT count(*) FROM Productos WHERE DeletedOn IS NULL")"
[ "${productos:-0}" -gt 0 ] || e2e_falla "la demo no tiene productos"
cerrado() { grep -q '^01102001' "$DIARIO" 2>/dev/null; }
e2e_hasta 20 cerrado || e2e_falla "la balanza no recibió el cierre: $(tail -3 "$DIARIO" 2>/dev/null)"
python3 - "$DIARIO" "$productos" <<'PY' || e2e_falla "el diario de la balanza no es el esperado"
import sys
lineas = [l.rstrip("\n").split("\t") for l in open(sys.argv[1], encoding="utf-8") if l.strip()]
comandos = [l[0] for l in lineas]
esperado_inicio = ["010001", "01102400001", "01109199999", "0110300010", "012003"]
if comandos[:5] != esperado_inicio:
    sys.exit(f"inicio {comandos[:5]}")
if comandos[-2:] != ["010001", "01102001"]:
    sys.exit(f"cierre {comandos[-2:]}")
plu = [l for l in lineas if l[0] == "012005"]
if len(plu) != int(sys.argv[2]):
    sys.exit(f"{len(plu)} registros para {sys.argv[2]} productos")
malos = [l for l in lineas if "checksum=ok" not in l]
if malos:
    sys.exit(f"checksum: {malos[:2]}")
PY
# Each product's record: its code twice, its name cut to 16 in capitals, its price in cents.
python3 - "$DIARIO" <<'PY' >"$E2E_TMP/registros.txt"
import sys
for l in open(sys.argv[1], encoding="utf-8"):
    c = l.rstrip("\n").split("\t")
    if c[0] == "012005":
        campos = c[3].split("|")
        print(campos[0] + "|" + campos[1].rstrip() + "|" + campos[4])
PY
e2e_consulta "SELECT printf('%06d', CAST(sCodProducto AS INTEGER)) || '|' || rtrim(upper(substr(sNombre, 1, 16))) || '|' || substr(printf('%06d', CAST(round(rPrecioU * 100) AS INTEGER)), 1, 6) FROM Productos WHERE DeletedOn IS NULL ORDER BY 1" \
  >"$E2E_TMP/esperados.txt"
sort "$E2E_TMP/registros.txt" >"$E2E_TMP/registros_ordenados.txt"
diff "$E2E_TMP/esperados.txt" "$E2E_TMP/registros_ordenados.txt" >"$E2E_TMP/diferencias.txt" ||
  e2e_falla "los registros de la balanza no son los productos: $(head -5 "$E2E_TMP/diferencias.txt")"

e2e_activar "$resumen"
xdotool key Return
e2e_esperar_cierre '^Información$' 20 || e2e_falla "el resumen no se cerró"
e2e_activar "$lista"
xdotool key Escape
e2e_esperar_cierre '^Listado de Productos$' 20 || e2e_falla "Escape no cerró el listado"
e2e_senal TERM
grep -q "Finalization" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el programa no terminó en orden"
echo "1 passed, 0 failed"
