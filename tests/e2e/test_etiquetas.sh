#!/usr/bin/env bash
# The product list on the demo account, as a shopkeeper prepares the scales and a catalogue
# spreadsheet: the options menu (Ctrl+O) walked with the arrow keys to "Stock" and "Listado de
# Productos"; from the grid's popup every mark taken off ("Deseleccionar Todo") and every row
# ticked again ("Seleccionar Todo"); on the page "Enviar a balanza" the button "Balanza TXT" named
# in the save dialog; then "Exportar a Excel" named without an extension. Checked from outside:
# the text file's lines byte for byte against the products of the account's encrypted database, in
# the list's order, and the spreadsheet (Excel 97, the ".xls" the dialog adds) read back with
# libfreexl: the sheet "Productos", the import layout's headers, one row per product with a family
# and a supplier, prices as numbers. Screenshot e2e_etiquetas.png: the list with the page shown.
#   test_etiquetas.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

# Places in the product list as it opens (1200 x 720, window coordinates): a row of the grid, the
# page "Enviar a balanza" of the lower tabs, its button "Balanza TXT", and the header button
# "Exportar a Excel".
FILA_GRILLA="400 300"
PESTANA_BALANZA="140 497"
BOTON_TXT="1136 557"
BOTON_EXPORTAR="882 21"

TXT="$E2E_TMP/balanza.txt"
XLS="$E2E_TMP/catalogo.xls"

# The grid's popup at a row, walked from its end: Up once is "Deseleccionar Todo", twice
# "Seleccionar Todo" (the Rotulex entry is hidden without its file).
popup_grilla() {
  # shellcheck disable=SC2086
  xdotool mousemove --window "$lista" $FILA_GRILLA click 3
  menu=""
  e2e_hasta 10 e2e_menu_nuevo || e2e_falla "el clic derecho en la grilla no abrió su menú"
  # shellcheck disable=SC2068
  xdotool key $@ Return
  e2e_hasta 10 sin_menu || e2e_falla "el menú de la grilla no se cerró"
  e2e_pantalla_quieta || true
}
sin_menu() { [ -z "$(e2e_menus_abiertos)" ]; }

# The save dialog: the whole path typed over the proposed name, then Return.
guardar_como() {
  local dialogo
  dialogo="$(e2e_ventana '^Guardar$' 20)" || e2e_falla "$2 no abrió el diálogo para guardar"
  e2e_activar "$dialogo"
  e2e_pantalla_quieta || true
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
  e2e_esperar_cierre '^Guardar$' 20 || e2e_falla "el diálogo de $2 no se cerró"
}
con_archivo() { [ -s "$1" ]; }

[ ! -e "$XDG_DATA_HOME" ] || e2e_falla "la carpeta de datos no está vacía"
e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 180
principal="$E2E_PRINCIPAL"

# --- The product list from the options menu ---
e2e_abrir_listado_productos "$principal"
lista="$E2E_LISTA"

# --- Every mark off, then every row ticked, from the grid's popup ---
popup_grilla Up
popup_grilla Up Up

# --- "Balanza TXT" on its page ---
e2e_clic_que_cambia "$lista" "$PESTANA_BALANZA" "el clic en la pestaña Enviar a balanza no la mostró"
e2e_captura_quieta e2e_etiquetas
# shellcheck disable=SC2086
xdotool mousemove --window "$lista" $BOTON_TXT click 1
guardar_como "$TXT" "Balanza TXT"
e2e_hasta 20 con_archivo "$TXT" || e2e_falla "Balanza TXT no escribió $TXT"

# --- "Exportar a Excel", named without an extension ---
e2e_activar "$lista"
# shellcheck disable=SC2086
xdotool mousemove --window "$lista" $BOTON_EXPORTAR click 1
guardar_como "${XLS%.xls}" "Exportar a Excel"
e2e_hasta 20 con_archivo "$XLS" || e2e_falla "Exportar a Excel no escribió $XLS"

# --- The text file: every listed product, in the list's order (its code as a number), each line
# as the scales read it. The values come from the database as hexadecimal UTF-8, so that no
# character of a name is lost on the way.
e2e_consulta "SELECT hex(CAST(sCodProducto AS TEXT)), hex(IFNULL(sEAN, '')), hex(IFNULL(sNombre, '')), printf('%.17g', IFNULL(rPrecioU, 0)), IFNULL(bEsFraccionado, 'F'), CAST(sCodProducto AS INTEGER) FROM Productos WHERE DeletedOn IS NULL" \
  >"$E2E_TMP/productos.txt" || e2e_falla "no se pudieron leer los productos de la cuenta"
python3 - "$TXT" "$E2E_TMP/productos.txt" <<'PY' || e2e_falla "el archivo de la balanza no es el de los productos de la cuenta"
import sys
from decimal import Decimal, ROUND_HALF_UP

def texto(h):
    return bytes.fromhex(h).decode("utf-8")

def ceros(valor):
    return ("0" * 15 + valor)[-15:]

def nombre(n):
    n = n.replace("Á", "A")
    return "".join(c.upper() if "a" <= c <= "z" else c for c in n)

esperadas = []
for fila in open(sys.argv[2], encoding="utf-8").read().splitlines():
    codigo, ean, nom, precio, fraccionado, clave = fila.split("|")
    precio = Decimal(precio).quantize(Decimal("0.001"), rounding=ROUND_HALF_UP)
    linea = (ceros(texto(codigo)) + ceros(texto(codigo)) + ceros(texto(ean)) + nombre(texto(nom)).ljust(100)
             + ceros(f"{precio:.3f}") + ("P" if fraccionado == "T" else "U")).replace("\t", " ")
    esperadas.append((int(clave), linea))

datos = open(sys.argv[1], "rb").read()
if not datos.startswith(b"\xef\xbb\xbf"):
    sys.exit("falta la marca de orden de bytes")
cuerpo = datos[3:].decode("utf-8")
if not cuerpo.endswith("\r\n"):
    sys.exit("la última línea no termina en CR LF")
lineas = cuerpo[:-2].split("\r\n")
if len(esperadas) < 30:
    sys.exit(f"la cuenta tiene {len(esperadas)} productos")
# Products whose codes read as the same number have no order among them: the lines are compared
# as a whole, and the order by the code's number.
if sorted(lineas) != sorted(l for _, l in esperadas):
    faltan = sorted(set(l for _, l in esperadas) - set(lineas))[:3]
    sobran = sorted(set(lineas) - set(l for _, l in esperadas))[:3]
    sys.exit(f"{len(lineas)} líneas, {len(esperadas)} esperadas; faltan {faltan!r}; sobran {sobran!r}")
clave = {l: c for c, l in esperadas}
orden = [clave[l] for l in lineas]
if orden != sorted(orden):
    sys.exit("las líneas no siguen el orden del código")
print(f"balanza.txt: {len(lineas)} líneas")
PY

# --- The spreadsheet, read back with libfreexl ---
e2e_consulta "SELECT hex(CAST(P.sCodProducto AS TEXT)), hex(P.sNombre), printf('%.17g', P.rPrecioU) FROM Productos P JOIN Familias F ON F.id = P.idFamilia JOIN Proveedores R ON R.id = P.idProveedor WHERE P.DeletedOn IS NULL" \
  >"$E2E_TMP/exportables.txt" || e2e_falla "no se pudieron leer los productos exportables"
python3 - "$XLS" "$E2E_TMP/exportables.txt" <<'PY' || e2e_falla "la planilla exportada no es la del catálogo"
import ctypes, sys

class Valor(ctypes.Union):
    _fields_ = [("int_value", ctypes.c_int), ("double_value", ctypes.c_double), ("text_value", ctypes.c_char_p)]

class Celda(ctypes.Structure):
    _fields_ = [("type", ctypes.c_ubyte), ("value", Valor)]

ENTERO, DOBLE, TEXTO, TEXTO_SST = 102, 103, 104, 105
xl = ctypes.CDLL("libfreexl.so.1")
h = ctypes.c_void_p()
if xl.freexl_open(sys.argv[1].encode(), ctypes.byref(h)) != 0 or not h.value:
    sys.exit("freexl no abre la planilla")
nombre = ctypes.c_char_p()
if xl.freexl_get_worksheet_name(h, 0, ctypes.byref(nombre)) != 0 or nombre.value != b"Productos":
    sys.exit(f"la hoja se llama {nombre.value!r}")
xl.freexl_select_active_worksheet(h, 0)
filas, columnas = ctypes.c_uint(), ctypes.c_ushort()
xl.freexl_worksheet_dimensions(h, ctypes.byref(filas), ctypes.byref(columnas))

def celda(f, c):
    v = Celda()
    if xl.freexl_get_cell_value(h, f, c, ctypes.byref(v)) != 0:
        sys.exit(f"no se lee la celda {f},{c}")
    if v.type in (TEXTO, TEXTO_SST):
        return v.value.text_value.decode("utf-8")
    if v.type == ENTERO:
        return v.value.int_value
    if v.type == DOBLE:
        return v.value.double_value
    return None

encabezados = ["*Codigo", "*Descripcion", "Codigo de Barras", "Codigo de Barras 2", "Familia", "*Costo",
               "*Precio de Venta"] + [f"*Precio de Venta {i}" for i in range(2, 10)] + [
               "Stock Minimo", "Tope de Descuento", "IVA", "Pesable", "Tipo", "Activo", "Impuesto Interno",
               "Publicar en Web", "Unidades por bulto", "Agrupar Por", "URL de la imagen", "Proveedor"]
leidos = [celda(0, c) for c in range(columnas.value)]
if leidos != encabezados:
    sys.exit(f"encabezados {leidos!r}")
esperadas = set()
for fila in open(sys.argv[2], encoding="utf-8").read().splitlines():
    codigo, nom, precio = fila.split("|")
    esperadas.add((bytes.fromhex(codigo).decode(), bytes.fromhex(nom).decode(), float(precio)))
halladas = set()
precio = encabezados.index("*Precio de Venta")
for f in range(1, filas.value):
    p = celda(f, precio)
    if not isinstance(p, (int, float)):
        sys.exit(f"el precio de la fila {f} no es un número: {p!r}")
    codigo = celda(f, 0)
    if isinstance(codigo, float) and codigo.is_integer():
        codigo = int(codigo)
    halladas.add((str(codigo), celda(f, 1), float(p)))
if halladas != esperadas or filas.value - 1 != len(esperadas):
    sys.exit(f"{filas.value - 1} filas; faltan {sorted(esperadas - halladas)[:3]!r}; sobran {sorted(halladas - esperadas)[:3]!r}")
print(f"catalogo.xls: {len(halladas)} productos")
PY

e2e_senal TERM
grep -q "Finalization" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el programa no terminó en orden"
echo "1 passed, 0 failed"
