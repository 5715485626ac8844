#!/usr/bin/env bash
# A login whose account name is one of the program's own files (the database key, the settings
# file, the log folder, the lock or write-ahead files of another account) is refused like any
# wrong login, and leaves every file of the data folder as it was: afterwards the real account
# still logs in. Typed into the real program, as a careless or hostile person would.
#   test_cuentas_con_nombres_propios.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

# The files a refused login must not touch: every file but the log and the stand-ins' own folders.
# The settings files are taken by their content: every start has run-demo.sh point the "local"
# section at the stand-ins' new ports (rewriting the file in its own layout), so the addresses they
# set are left out and the rest is compared key by key. The settings' copy a start makes
# (config_backup.json) is checked apart: it must be the settings file as that start read it.
huellas() {
  (cd "$E2E_DATOS" && find . -type f ! -path './log/*' ! -path './nube-local/*' ! -path './afip-local/*' ! -path './pagos-local/*' ! -name 'config*' -print0 |
     sort -z | xargs -0 sha256sum)
  python3 - "$E2E_DATOS" <<'PY'
import glob, json, os, sys
os.chdir(sys.argv[1])
for ruta in sorted(glob.glob("config*")):
    if ruta == "config_backup.json":
        continue
    try:
        with open(ruta, encoding="utf-8") as f:
            d = json.load(f)
    except ValueError as e:
        print(ruta, "no es JSON:", e)
        continue
    if isinstance(d, dict) and isinstance(d.get("local"), dict):
        for clave in ("UrlApiNube", "UrlModelosNube", "ServidorCorreo", "UrlWebSocketNube", "ArchivoCAAfip",
                      "ServidorWSAAProduccion", "ServidorWSAAHomologacion", "ServidorWSFEv1Produccion",
                      "ServidorWSFEv1Homologacion", "ServidorPadronA5", "ServidorWSMTXCAProduccion",
                      "ServidorWSMTXCAHomologacion", "UrlApiPayway", "UrlApiYappy", "UrlApiUnicobros",
                      "UrlApiMercadoPago", "UrlPointMercadoPago", "UrlApiBind", "BindClaveSuscripcion",
                      "CloverUrlSandbox", "CloverUrlProduccion", "UrlCreditoAfiliados", "CashlogyIP",
                      "CashlogyPuerto", "UrlApiPedidosYa", "UrlApiTiendaNube", "UrlImagenesPantallaCliente",
                      "ServidorHoraInternet", "ServidorFavicon"):
            d["local"].pop(clave, None)
    print(ruta, json.dumps(d, sort_keys=True, ensure_ascii=False))
PY
}

# The start's copy of the settings is the settings file it read, key by key.
copia_de_ajustes() {
  python3 - "$E2E_DATOS" <<'PY'
import json, os, sys
os.chdir(sys.argv[1])
if not os.path.exists("config_backup.json"):
    sys.exit(0)
with open("config.json", encoding="utf-8") as f:
    ajustes = json.load(f)
with open("config_backup.json", encoding="utf-8") as f:
    copia = json.load(f)
sys.exit(0 if ajustes == copia else 1)
PY
}

# The visible windows (their ids), and whether more than the login window is up.
ventanas_visibles() { xdotool search --onlyvisible --name '.' 2>/dev/null | sort || true; }
hay_mensaje() { [ "$(ventanas_visibles | wc -l)" -gt 1 ]; }

e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_ventana '^Mostrova [0-9]' 120 >/dev/null || e2e_falla "no apareció la ventana principal"
e2e_senal TERM
[ -s "$E2E_DATOS/clave_bd" ] || e2e_falla "no hay clave de la base"
antes="$(huellas)"

# One name of each kind (the routines' own tests take the whole table): the keys, the settings
# file and its backups, the folders, another account's lock and write-ahead files, capitals.
for realm in clave_bd clave_textos config.json config.back1 log demo.lck demo-wal CLAVE_BD; do
  marca="$(e2e_marca)"
  e2e_arrancar
  e2e_ingresar "admin@$realm" "cualquiera"
  # The refusal is a message over the login window.
  e2e_hasta 20 hay_mensaje || e2e_falla "admin@$realm no mostró ningún mensaje"
  e2e_captura_quieta "e2e_realm_rechazado"
  # Whatever it asks is answered with Enter, as a hurried operator would (a "Sí" to a repair
  # included), until only the login window is left: each Enter waits for the windows on the screen
  # to change (the message gone, or the next question up).
  for _ in $(seq 10); do
    hay_mensaje || break
    antes_de_enter="$(ventanas_visibles)"
    xdotool key Return
    otras_ventanas() { [ "$(ventanas_visibles)" != "$antes_de_enter" ]; }
    e2e_hasta 10 otras_ventanas || true
  done
  # Only the login window is left: the refusal came instead of the main window, which a login
  # that went on would have opened (its start writes the price list to the log).
  xdotool search --onlyvisible --name '^Mostrova [0-9]' >/dev/null 2>&1 && e2e_falla "admin@$realm entró a la ventana principal"
  grep -q "CambiaLista" <<<"$(e2e_log_desde "$marca")" && e2e_falla "admin@$realm abrió la venta"
  kill -0 "$E2E_PID_PROGRAMA" 2>/dev/null || e2e_falla "el programa terminó con admin@$realm"
  e2e_senal TERM
  despues="$(huellas)"
  [ "$antes" = "$despues" ] || e2e_falla "admin@$realm cambió archivos: $(diff <(echo "$antes") <(echo "$despues") | cut -c1-400)"
  copia_de_ajustes || e2e_falla "admin@$realm dejó una copia de los ajustes distinta del archivo de ajustes"
done

e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_ventana '^Mostrova [0-9]' 120 >/dev/null || e2e_falla "la cuenta ya no entra"
e2e_senal TERM
echo "1 passed, 0 failed"
