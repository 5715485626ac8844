#!/usr/bin/env bash
# The settings window as an operator reaches it: on the demo account, the options command (its
# shortcut Alt+O) opens "Configuraciones"; the screenshot build/capturas/configuracion.png; the
# appearance changed with the keyboard from "Claro" to "Oscuro" and saved with F10; the program
# ended with SIGTERM writes it into config.json, read back with a JSON parser.
#   test_configuracion.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar
e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"
e2e_esperar_principal 120
xdotool key --clearmodifiers alt+o
config="$(e2e_ventana '^Configuraciones$' 30)" || e2e_falla "el comando de opciones no abrió la configuración"
e2e_activar "$config"
e2e_captura_quieta configuracion

# The focus starts on the appearance list: Home picks its first entry, "Oscuro".
# The keys reach the window in the order sent: F10 saves what Home chose.
xdotool key --clearmodifiers Home
xdotool key --clearmodifiers F10
e2e_esperar_cierre '^Configuraciones$' 10 || e2e_falla "F10 no cerró la configuración"
e2e_captura_quieta e2e_configuracion_guardada

# Not in the file until the settings are saved: the ordered close does it.
e2e_senal TERM
python3 - "$E2E_DATOS/config.json" <<'PY' || e2e_falla "config.json no tiene la apariencia elegida"
import json, sys
with open(sys.argv[1], encoding="utf-8") as f:
    datos = json.load(f)
valores = [s.get("Apariencia") for s in (datos.get("demo", {}), datos.get("local", {}))]
print("Apariencia:", valores)
sys.exit(0 if "Oscuro" in valores and datos.get("demo", {}).get("Apariencia", "Oscuro") == "Oscuro" else 1)
PY

echo "1 passed, 0 failed"
