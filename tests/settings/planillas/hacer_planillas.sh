#!/usr/bin/env bash
# Remakes the spreadsheets the reader's tests open, from the CSV files beside this script. Run by
# hand only (it needs LibreOffice Calc and Python 3); the tests and CI use the committed files.
#   The CSV files: the separator ',', quoted fields ("2,5") kept as text, US number format, so
#   "1.5" is a number and "2,5" a text in every format.
#   truncada.*: the first half of codigo_cantidad.*, as a download cut short leaves it.
#   entrada_padre.xlsx, entrada_absoluta.ods: a good file plus one entry named "../fuera.txt" or
#   "/tmp/fuera.txt", which the reader refuses.
set -euo pipefail
cd "$(dirname "$0")"
perfil=$(mktemp -d)
trap 'rm -rf "$perfil"' EXIT
for csv in *.csv; do
  for formato in "xls:MS Excel 97" "xlsx:Calc MS Excel 2007 XML" "ods:calc8"; do
    HOME="$perfil" soffice --headless --infilter="CSV:44,34,76,1,,1033,true,true" --convert-to "$formato" \
      --outdir . "$csv" >/dev/null
  done
done
for ext in xls xlsx ods; do
  head -c $(($(stat -c %s "codigo_cantidad.$ext") / 2)) "codigo_cantidad.$ext" >"truncada.$ext"
done
python3 - <<'PY'
import zipfile

def con_entrada(origen, destino, nombre):
    with zipfile.ZipFile(origen) as o, zipfile.ZipFile(destino, "w", zipfile.ZIP_DEFLATED) as d:
        for info in o.infolist():
            d.writestr(info, o.read(info.filename))
        d.writestr(zipfile.ZipInfo(nombre), b"fuera\n")

con_entrada("codigo_cantidad.xlsx", "entrada_padre.xlsx", "../fuera.txt")
con_entrada("asterisco_stock.ods", "entrada_absoluta.ods", "/tmp/fuera.txt")
PY
