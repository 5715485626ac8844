#!/usr/bin/env bash
# A cloud whose product listing answers status 200 with an error body instead of rows: the first
# synchronisation after the login fails with the body's message in the log, the login reports the
# failure (its message over the login window) instead of opening the main window on an empty
# catalogue, no product is stored, and the program keeps running until it is closed.
#   test_tabla_sin_filas.sh SOURCE_DIR BUILD_DIR
E2E_FUENTE="$(cd "$1" && pwd)"
BUILD="$(cd "$2" && pwd)"
source "$E2E_FUENTE/tests/e2e/lib.sh"

e2e_iniciar

# The stand-in gives the page; run-demo.sh then only runs the program.
pagina="$E2E_TMP/productos.json"
printf '%s' '{"error":{"statusCode":500,"message":"Base de datos no disponible","code":"ERROR_INTERNO"}}' >"$pagina"
e2e_nube_con_respuesta Productos "$pagina"

MOSTROVA_SIN_NUBE_LOCAL=1 e2e_arrancar
e2e_ingresar "admin@demo" "demo1234"

fallida=""
for _ in $(seq 600); do
  grep -qs "Sincronización inicial fallida" "$E2E_DATOS"/log/debug-*.log && { fallida=1; break; }
  grep -qs "Sincronización inicial terminada" "$E2E_DATOS"/log/debug-*.log &&
    e2e_falla "la primera sincronización se dio por buena con una tabla sin filas"
  kill -0 "$E2E_PID_PROGRAMA" 2>/dev/null || e2e_falla "el programa terminó durante la primera sincronización"
  sleep 0.2
done
[ -n "$fallida" ] || e2e_falla "el log no muestra que la primera sincronización falló"
grep -q "GET /api/Productos" "$E2E_TMP/nube.log" || e2e_falla "no se pidió la tabla de productos"
grep -qs "La nube no envió filas: Base de datos no disponible" "$E2E_DATOS"/log/*.log ||
  e2e_falla "el log no da el motivo del cuerpo de error"

# The login's failure message sits over the login window; the main window never opened.
dos_accesos() { [ "$(xdotool search --onlyvisible --name '^Mostrova - Acceso$' 2>/dev/null | wc -l || true)" -ge 2 ]; }
e2e_hasta 20 dos_accesos || e2e_falla "no apareció el mensaje de la sincronización fallida sobre el acceso"
if xdotool search --onlyvisible --name '^Mostrova [0-9]' >/dev/null 2>&1; then
  e2e_falla "se abrió la ventana principal con el catálogo vacío"
fi
e2e_captura "e2e_tabla_sin_filas"
# No product is stored: the account's database has no Productos rows (or no such table at all).
productos="$(e2e_consulta 'SELECT count(*) FROM Productos' 2>&1 || true)"
case "$productos" in
  0 | *"no such table"*) ;;
  *) e2e_falla "la sincronización fallida dejó productos guardados: $productos" ;;
esac
kill -0 "$E2E_PID_PROGRAMA" 2>/dev/null || e2e_falla "el programa terminó después de la falla"

e2e_senal TERM
grep -q "Finalization" "$E2E_DATOS"/log/debug-*.log || e2e_falla "el programa no terminó en orden"
echo "1 passed, 0 failed"
