#!/usr/bin/env python3
"""Reads every golden print file back, apart from the code that builds them.

ESC/POS files are tokenised by the command table the documents use (any other byte after ESC or
GS fails), their text is rendered line by line with alignment and emphasis marks, the QR store
data, the ITF digits and the CODABAR texts are extracted, and raster bands are drawn as a picture
that zbarimg reads. TSPL files (tspl_*) are checked line by line. Then each case's own checks run.
Before the folder, the decoder checks itself on a few built-in byte strings.

Usage: decodificar_escpos.py <folder of golden files> [-v]
       decodificar_escpos.py --archivo <file>   (one ESC/POS file: its lines and barcodes as JSON)
"""
import base64
import binascii
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ESC, GS = 0x1B, 0x1D

# CODABAR's characters: digits, six symbols and the start and stop letters.
CODABAR = set(b"0123456789-$:/.+ABCDabcd")


class Falla(Exception):
    pass


def decodificar(datos):
    """Returns (lines, qr_data, itf_digits, pictures, barcodes); a line is (marks, text), a barcode
    (kind, text)."""
    i = 0
    lineas, qr, itf, imagenes, barras = [], [], [], [], []
    texto = bytearray()
    alineacion, negrita, doble = "L", False, False
    bandas = []  # the bands of the picture being read: (width, [columns of 3 bytes])

    def cerrar_imagen():
        if bandas:
            imagenes.append(list(bandas))
            bandas.clear()

    def marcas():
        return alineacion + ("B" if negrita else "-") + ("D" if doble else "-")

    while i < len(datos):
        b = datos[i]
        if b == ESC:
            c = datos[i + 1]
            if c == 0x40:
                i += 2
            elif c == 0x61 and datos[i + 2] in (0x30, 0x31):
                alineacion = "L" if datos[i + 2] == 0x30 else "C"
                i += 3
            elif c == 0x45 and datos[i + 2] in (0, 1):
                negrita = datos[i + 2] == 1
                i += 3
            elif c == 0x74 and datos[i + 2] in (0x10, 0x27):
                i += 3
            elif c == 0x70 and datos[i + 2:i + 5] == b"\x00\x19\x3f":
                i += 5
            elif c == 0x42 and datos[i + 2:i + 4] == b"\x04\x01":
                lineas.append(("BEEP", ""))
                i += 4
            elif c == 0x33 and datos[i + 2] in (24, 30):
                if datos[i + 2] == 30:
                    cerrar_imagen()
                i += 3
            elif c == 0x2A and datos[i + 2] == 33:
                ancho = datos[i + 3] + 256 * datos[i + 4]
                cuerpo = datos[i + 5:i + 5 + 3 * ancho]
                if len(cuerpo) != 3 * ancho or datos[i + 5 + 3 * ancho:i + 7 + 3 * ancho] != b"\r\n":
                    raise Falla("raster band cut short at %d" % i)
                bandas.append((ancho, cuerpo))
                i += 7 + 3 * ancho
                continue
            else:
                raise Falla("unknown ESC command %02X at %d" % (c, i))
        elif b == GS:
            c = datos[i + 1]
            if c == 0x21 and datos[i + 2] in (0x10, 0x00):
                doble = datos[i + 2] == 0x10
                i += 3
            elif c == 0x56 and datos[i + 2:i + 5] == b"\x42\x0d\x0a":
                lineas.append(("CUT", ""))
                i += 5
            elif c == 0x28 and datos[i + 2] == 0x6B:
                largo = datos[i + 3] + 256 * datos[i + 4]
                cuerpo = datos[i + 5:i + 5 + largo]
                if cuerpo[:3] == b"\x31\x50\x30":
                    qr.append(cuerpo[3:].decode("latin-1"))
                elif cuerpo not in (b"\x31\x43\x08", b"\x31\x51\x30"):
                    raise Falla("unknown QR function at %d" % i)
                if datos[i + 5 + largo:i + 7 + largo] != b"\r\n":
                    raise Falla("QR command without CR LF at %d" % i)
                i += 7 + largo
            elif c == 0x48 and datos[i + 2] in (0, 2):
                # Barcode text: none, or below the bars.
                i += 3
            elif c == 0x68 and datos[i + 2] == 80:
                i += 3
            elif c == 0x77 and datos[i + 2] == 2:
                i += 3
            elif c == 0x6B and datos[i + 2] == 5:
                fin = datos.index(0, i + 3)
                digitos = datos[i + 3:fin].decode("ascii")
                if not digitos.isdigit() or datos[fin + 1:fin + 3] != b"\r\n":
                    raise Falla("bad ITF barcode at %d" % i)
                itf.append(digitos)
                i = fin + 3
            elif c == 0x6B and datos[i + 2] == 2:
                # EAN-13 in the form ended by NUL: 12 digits, or 13 with a right check digit.
                fin = datos.index(0, i + 3)
                digitos = datos[i + 3:fin].decode("ascii")
                if not digitos.isdigit() or len(digitos) not in (12, 13):
                    raise Falla("bad EAN-13 barcode %r at %d" % (digitos, i))
                suma = sum(int(d) * (3 if k % 2 else 1) for k, d in enumerate(digitos[:12]))
                control = str((10 - suma % 10) % 10)
                if len(digitos) == 13 and digitos[12] != control:
                    raise Falla("EAN-13 %s with a wrong check digit at %d" % (digitos, i))
                barras.append(("EAN13", digitos[:12] + control))
                i = fin + 1
                if datos[i:i + 2] == b"\r\n":
                    i += 2
            elif c == 0x6B and datos[i + 2] == 6:
                # CODABAR in the form ended by NUL; a line end after it closes the barcode's line.
                fin = datos.index(0, i + 3)
                cuerpo = datos[i + 3:fin]
                if not cuerpo or any(x not in CODABAR for x in cuerpo):
                    raise Falla("bad CODABAR barcode %r at %d" % (bytes(cuerpo), i))
                barras.append(("CODABAR", cuerpo.decode("ascii")))
                i = fin + 1
                if datos[i:i + 2] == b"\r\n":
                    i += 2
            else:
                raise Falla("unknown GS command %02X at %d" % (c, i))
        elif b == 0x0D and datos[i + 1:i + 2] == b"\n":
            cerrar_imagen()
            lineas.append((marcas(), texto.decode("latin-1")))
            texto = bytearray()
            i += 2
        elif b < 0x20 or b == 0x7F:
            raise Falla("control byte %02X in text at %d" % (b, i))
        else:
            texto.append(b)
            i += 1
    cerrar_imagen()
    if texto:
        lineas.append((marcas(), texto.decode("latin-1")))
    return lineas, qr, itf, imagenes, barras


def autoprueba():
    """The decoder on byte strings of its own: what it must read and what it must refuse."""
    fallas = []
    lineas, _, _, _, barras = decodificar(b"\x1dH\x02\x1dhP\x1dk\x06A123-4B\x00\r\nPAN\r\n\x1dVB\r\n")
    if barras != [("CODABAR", "A123-4B")] or lineas != [("L--", "PAN"), ("CUT", "")]:
        fallas.append("CODABAR label read as %r %r" % (lineas, barras))
    _, _, _, _, barras = decodificar(b"\x1dk\x02590123412345\x00\r\n")
    if barras != [("EAN13", "5901234123457")]:
        fallas.append("EAN-13 read as %r" % (barras,))
    try:
        decodificar(b"\x1dk\x025901234123458\x00\r\n")
        fallas.append("an EAN-13 with a wrong check digit was read")
    except Falla:
        pass
    for malo in (b"\x1dk\x06AB C\x00\r\n", b"\x1dk\x06\x00\r\n", b"\x1dk\x06123"):
        try:
            decodificar(malo)
            fallas.append("accepted %r" % malo)
        except (Falla, ValueError, IndexError):
            pass
    return fallas


def archivo_json(ruta):
    """One ESC/POS file decoded, printed as JSON for the tests of other folders."""
    with open(ruta, "rb") as f:
        datos = f.read()
    try:
        lineas, qr, itf, imagenes, barras = decodificar(datos)
    except (Falla, IndexError, ValueError) as e:
        print(json.dumps({"error": str(e)}))
        return 1
    print(json.dumps({"lineas": lineas, "qr": qr, "itf": itf, "imagenes": len(imagenes), "barras": barras},
                     ensure_ascii=False))
    return 0


def leer_imagen(bandas):
    """Draws the bands into a PGM picture and asks zbarimg for its text (None without zbarimg)."""
    zbar = shutil.which("zbarimg")
    if not zbar:
        return None
    ancho = max(w for w, _ in bandas)
    alto = 24 * len(bandas)
    margen = 20
    W, H = ancho + 2 * margen, alto + 2 * margen
    pix = bytearray([255]) * (W * H)
    for nb, (w, cuerpo) in enumerate(bandas):
        for x in range(w):
            for k in range(3):
                byte = cuerpo[3 * x + k]
                for bit in range(8):
                    if byte & (0x80 >> bit):
                        y = nb * 24 + 8 * k + bit
                        pix[(margen + y) * W + margen + x] = 0
    with tempfile.NamedTemporaryFile(suffix=".pgm", delete=False) as f:
        f.write(b"P5\n%d %d\n255\n" % (W, H) + bytes(pix))
        ruta = f.name
    try:
        r = subprocess.run([zbar, "-q", "--raw", ruta], capture_output=True, timeout=60)
        return r.stdout.decode("utf-8").strip()
    finally:
        os.unlink(ruta)


def revisar_tspl(datos):
    lineas = datos.split(b"\r\n")
    if lineas[-1] != b"":
        raise Falla("TSPL not ending in CR LF")
    lineas = lineas[:-1]
    if not re.fullmatch(rb"SIZE 80 mm,(\d+) mm", lineas[0]):
        raise Falla("no SIZE line first")
    if int(re.fullmatch(rb"SIZE 80 mm,(\d+) mm", lineas[0]).group(1)) != 3 * (len(lineas) - 1):
        raise Falla("SIZE is not 3 mm per command line")
    textos = []
    for l in lineas[1:]:
        m = re.fullmatch(rb'TEXT 20,(\d+),"2",0,1,1,"((?:[^"\\]|\\\["\])*)"', l)
        if m:
            textos.append((int(m.group(1)), m.group(2).replace(b'\\["]', b'"').decode("utf-8")))
        elif not re.fullmatch(rb"CLS|GAP 0,0|PRINT 1,1|REVERSE 0,\d+,600,\d+|BAR 0,\d+,600,5", l):
            raise Falla("unknown TSPL line %r" % l)
    return textos


def textos(lineas):
    return [t for _, t in lineas]


def tiene(lineas, fragmento):
    return any(fragmento in t for t in textos(lineas))


def cuenta(lineas, fragmento):
    return sum(t.count(fragmento) for t in textos(lineas))


URL_QR = "https://www.afip.gob.ar/fe/qr/?p=eyJ2ZXIiOjEsIm5yb0NtcCI6MTIzNH0="

MIEMBROS_QR_AFIP = ["ver", "fecha", "cuit", "ptoVta", "tipoCmp", "nroCmp", "importe", "moneda", "ctz", "tipoDocRec",
                    "nroDocRec", "tipoCodAut", "codAut"]


def fallas_qr_afip(url, esperado):
    """What is wrong with the authority's QR address read from a picture: its page, its Base64 (one
    line, padded, not URL-encoded) and the JSON inside, laid out one member per tabbed line with four
    decimals on every number and compared with the expected values."""
    prefijo = "https://www.afip.gob.ar/fe/qr/?p="
    if not url.startswith(prefijo):
        return ["QR address not on the authority's page: %r" % url[:60]]
    try:
        texto = base64.b64decode(url[len(prefijo):], validate=True).decode("utf-8")
    except (binascii.Error, UnicodeDecodeError) as e:
        return ["QR Base64 unreadable: %s" % e]
    fallas = []
    lineas = texto.split("\n")
    if lineas[0] != "{" or lineas[-1] != "}" or len(lineas) != len(MIEMBROS_QR_AFIP) + 2:
        fallas.append("QR JSON not laid out one member per line")
    for i, linea in enumerate(lineas[1:-1]):
        m = re.fullmatch(r'\t"(\w+)": ("[^"]*"|-?\d+\.\d{4})(,?)', linea)
        ultima = i == len(lineas) - 3
        if not m or m.group(3) != ("" if ultima else ","):
            fallas.append("QR JSON line %r" % linea)
    pares = json.loads(texto, object_pairs_hook=list)
    if [k for k, _ in pares] != MIEMBROS_QR_AFIP:
        fallas.append("QR JSON members %r" % [k for k, _ in pares])
    for k, v in pares:
        if k in esperado and v != esperado[k]:
            fallas.append("QR %s is %r, not %r" % (k, v, esperado[k]))
    return fallas


def revisar_caso(caso, regional, lineas, qr, itf, imagenes, barras):
    """The case's own checks; a list of failed ones."""
    sep = "," if regional == "es_AR" else "."
    fallas = []

    def debe(cond, que):
        if not cond:
            fallas.append(que)

    if caso == "psp_argentina":
        debe(cuenta(lineas, "NO VALIDO COMO FACTURA") == 2, "NO VALIDO twice")
        debe(not tiene(lineas, "CAE") and not tiene(lineas, "Cajero"), "no CAE, no cashier")
        debe(not imagenes, "no logo")
        debe(tiene(lineas, "SU VUELTO:          $250" + sep + "00"), "change 250")
    elif caso in ("fcb_electronica", "fcb_qr_de_la_impresora", "fcb_sin_qr_homologacion"):
        debe(tiene(lineas, " FACTURA B"), "title and letter B")
        debe(tiene(lineas, "Tipo 006 (ORIGINAL)"), "type label")
        debe(tiene(lineas, "REG. TRANSPARENCIA FISCAL AL CONSUMIDOR"), "transparency")
        debe(tiene(lineas, "FACTURA ELECTRONICA") and tiene(lineas, "CAE: 75123456789012 Vto: 20250324"), "CAE line")
        debe(tiene(lineas, "Cajero: cajero@demo"), "cashier")
        if caso == "fcb_electronica":
            debe(tiene(lineas, "VENDEDOR : Gomez, Ana"), "seller")
            debe(not tiene(lineas, "SU VUELTO"), "card only: no change")
            debe(len(imagenes) == 1 and leer_imagen(imagenes[0]) in (None, URL_QR), "QR image reads the address")
        if caso == "fcb_qr_de_la_impresora":
            debe(qr == [URL_QR] and not imagenes, "printer's own QR")
        if caso == "fcb_sin_qr_homologacion":
            debe(not qr and not imagenes, "no QR")
            debe(tiene(lineas, "FACTURA ELECTRONICA EN HOMOLOGACION"), "test environment")
    elif caso == "fcb_promocion_cliente":
        miles = "." if sep == "," else ","
        debe(tiene(lineas, "1" + miles + "000" + sep + "00"), "the line at its gross amount")
        debe(tiene(lineas, "5% CLIENTE                         $-50" + sep + "00"), "the promotion with its VAT")
        debe(tiene(lineas, "TOTAL:     $950" + sep + "00"), "line less promotion is the total")
    elif caso == "fca_dos_alicuotas":
        debe(tiene(lineas, "NETO IVA 21%") and tiene(lineas, "IVA 10" + sep + "5%"), "one pair per rate")
        debe(not tiene(lineas, "TRANSPARENCIA"), "no transparency block on A")
        debe(tiene(lineas, "TRANSFERENCIA: "), "transfer payment")
    elif caso == "ncb_tipo0":
        debe(tiene(lineas, " FACTURA B") and tiene(lineas, "CBTE. ASOC: B 0003-00001200"), "NCB kind 0")
    elif caso == "ncb_tipo1":
        debe(tiene(lineas, " NOTA DE CREDITO B") and tiene(lineas, "CBTE. ASOC: B 0003-00001200"), "NCB kind 1")
    elif caso == "fcb_58mm":
        debe(all(len(t) == 32 for _, t in lineas if t and set(t) == {"-"}), "32-column dashed lines")
        debe(tiene(lineas, "TOTAL:$750" + sep + "00"), "narrow total")
        debe("Vto: 20250324" in textos(lineas), "due date on its own line")
        debe(any(t.startswith("FECHA:  NRO.T 0003-00001234") for t in textos(lineas)), "two-line number")
    elif caso == "psp_cambio_sin_pagos":
        debe(not tiene(lineas, "RECIBI(MOS)") and tiene(lineas, "TOTAL:"), "exchange without payments")
    elif caso == "fcb_leyenda_cantidad_2":
        debe(tiene(lineas, "2" + sep + "0000 X Servicio de lunch"), "legend line")
        debe(not tiene(lineas, "Torta"), "no item lines")
    elif caso == "psp_promociones_y_bonificacion":
        debe(cuenta(lineas, "2X1 GASEOSAS") == 1, "one promotion line")
        debe(tiene(lineas, "BONIFICACIÓN EFECTIVO 10%"), "cash bonus")
        debe(tiene(lineas, "AHORRO: "), "saving")
    elif caso == "fcb_cuenta_corriente_firma":
        debe(tiene(lineas, "EN CUENTA CORRIENTE") and tiene(lineas, "Firma del Cliente"), "credit copy")
        debe(not tiene(lineas, "RECIBI(MOS)") and not qr and not imagenes, "no payments, no QR")
    elif caso == "panama_cufe":
        debe(tiene(lineas, "DGI") and tiene(lineas, "CUFE: FE0120000155123-1-2025-000120250314000000001234"), "CUFE")
        debe(tiene(lineas, "Validado por el PAC"), "provider legend")
        debe(tiene(lineas, "ITBMS Base 21%"), "ITBMS lines")
        debe(len(imagenes) == 1 and leer_imagen(imagenes[0]) in (None, "https://dgi-fep.mef.gob.pa/Consultas/FacturasPorQR?chFE=FE012"),
             "Panama QR")
    elif caso == "psp_nombre_con_escape":
        debe(tiene(lineas, "Nombretecleado") or tiene(lineas, "Nombre@ tecleado"), "typed name without ESC")
        debe(tiene(lineas, "PanVB dulce"), "product name without GS")
    elif caso == "ticket_cambio_fcb":
        debe(itf == ["020003001234"] and "020003001234" in textos(lineas), "ITF digits and line")
        debe(tiene(lineas, "REF: FCB 0003-00001234"), "REF line")
        debe(tiene(lineas, "TIQUE DE CAMBIO") and not tiene(lineas, "$"), "no prices")
    elif caso == "ticket_cambio_caea":
        debe(itf == ["020007001234"] and tiene(lineas, "REF: FCB 0007-00001234"), "CAEA point of sale")
    elif caso == "ticket_cambio_numero_grande":
        debe(itf == ["020003234567"] and tiene(lineas, "REF: FCB 0003-01234567"), "last six digits")
    elif caso == "ticket_cambio_eventual":
        debe(not tiene(lineas, "Codigo:"), "no customer block")
    elif caso == "vales_tres_y_medio":
        debe(cuenta(lineas, "VALE PARA CAMBIAR") == 4 and sum(1 for m, _ in lineas if m == "CUT") == 4, "4 vouchers, 4 cuts")
        debe(cuenta(lineas, "Operador: cajero") == 4, "operator lines")
    elif caso == "vales_mesa_sin_numero":
        debe(not tiene(lineas, "Operador"), "no document lines")
    elif caso == "presupuesto_dos_lineas":
        debe(tiene(lineas, "PRESUPUESTO") and tiene(lineas, "TOTAL:     $1.050,00" if sep == "," else "TOTAL:     $1,050.00"), "total")
    elif caso == "comanda_mesa":
        debe(tiene(lineas, "IMPRESION COMANDA") and tiene(lineas, "MESA : 5"), "table header")
        debe(tiene(lineas, "2" + sep + "00 X Milanesa"), "the ordered quantity")
        debe(lineas[-1][0] == "CUT", "cut last")
    elif caso == "comanda_mostrador":
        debe(("CBD", "NUMERO: B34") in lineas and ("CBD", "NOMBRE: Juan") in lineas, "pick-up block in double width")
        debe(tiene(lineas, "NUMERO: 0001-00001234") and cuenta(lineas, "NO VALIDO COMO FACTURA") == 1, "header and legend")
        debe(any(m == "BEEP" for m, _ in lineas) and lineas[-1][0] == "CUT", "buzzer, then the cut")
    elif caso == "comanda_eliminado":
        debe(tiene(lineas, "MESA : 7") and tiene(lineas, "2" + sep + "00 X Se cancel\xf3 el pedido de 2" + sep + "00 Milanesa"),
             "cancelled line in ISO 8859-1")
    elif caso == "comanda_cocina":
        debe(tiene(lineas, "[VENTA ABIERTA]/[IMPRESION]") and cuenta(lineas, "    *(") == 3, "open sale, three options")
        debe(cuenta(lineas, "    +(") == 1 and tiene(lineas, "Muzza"), "one add-on, the kitchen name")
    elif caso == "precuenta":
        debe(tiene(lineas, "REIMPRESION CIERRE DE MESA") and ("L--", "CLIENTE : ") in lineas, "counter pre-bill")
        debe(("L-D", "TOTAL: $235" + sep + "00") in lineas, "total in double width")
    elif caso == "precuenta_panama":
        debe(tiene(lineas, "PRE-CUENTA") and tiene(lineas, "PROPINA SUGERIDA") and not tiene(lineas, "%%"), "tips")
        debe(not tiene(lineas, "DESCUENTO GENERAL"), "no general discount")
    elif caso == "precuenta_mesa":
        debe(tiene(lineas, "CLIENTE : Laura") and tiene(lineas, "DESCUENTO GENERAL"), "table pre-bill")
    elif caso == "cupon_solo_imagen":
        debe(len(imagenes) == 1 and not any(m == "CUT" for m, _ in lineas), "image, no cut")
    elif caso == "cupon_solo_texto":
        debe(tiene(lineas, "2x1 los martes") and lineas[-1][0] == "CUT", "text and cut")
    elif caso.startswith("reimpresion_"):
        # The ticket of a saved sale: the copy marks on every document, never a payment or drawer.
        debe(tiene(lineas, "(DUPLICADO)") and tiene(lineas, "Cajero: cajero@demo"), "copy mark and cashier")
        debe(not tiene(lineas, "RECIBI(MOS)") and not tiene(lineas, "SU VUELTO"), "no payments")
        debe(lineas[-1][0] == "CUT", "cut last")
        if caso == "reimpresion_psp":
            debe(cuenta(lineas, "NO VALIDO COMO FACTURA") == 2 and not tiene(lineas, "CAE"), "ticket legend twice, no CAE")
            debe(tiene(lineas, "FECHA: 14/03/25 10:05:09"), "the present time in the simple header")
        if caso == "reimpresion_fcb_electronica":
            debe(tiene(lineas, "13-03-25 18:45:30      NRO.T 0003-00001234"), "the sale's date on the number line")
            debe(tiene(lineas, "VENDEDOR : Ruiz, Luis") and tiene(lineas, "DNI: 30111222"), "seller and receiver")
            debe(cuenta(lineas, "2X1 GASEOSAS") == 1 and tiene(lineas, "-124" + sep + "00"), "one promotion line, discount")
            debe(tiene(lineas, "Alfajor de maicena") and tiene(lineas, "REG. TRANSPARENCIA"), "stored name, transparency")
            debe(len(imagenes) == 1 and leer_imagen(imagenes[0]) in (None, "https://www.afip.gob.ar/fe/qr/?p=guardado"), "QR image")
            debe(tiene(lineas, "CAE: 75123456789012 Vto: 20250323"), "CAE line")
        if caso == "reimpresion_fcb_qr_afip":
            # The stored FCB's own QR: the company, the point of sale, the type, number, total,
            # the receiver's DNI and the CAE.
            debe(len(imagenes) == 1, "one QR picture")
            leido = leer_imagen(imagenes[0]) if len(imagenes) == 1 else None
            if leido is not None:
                fallas.extend(fallas_qr_afip(leido, {
                    "ver": 1, "fecha": "2025-03-13", "cuit": 30712345678, "ptoVta": 3, "tipoCmp": 6, "nroCmp": 1234,
                    "importe": 1100, "moneda": "PES", "ctz": 1, "tipoDocRec": 96, "nroDocRec": 30111222,
                    "tipoCodAut": "E", "codAut": 75123456789012}))
        if caso == "reimpresion_fca_58mm":
            debe(any(t.startswith("        NRO.T 0003-00001234") for t in textos(lineas)), "narrow number line")
            debe(tiene(lineas, "SUBTOTAL:          $21") and tiene(lineas, "NETO IVA 10" + sep + "5%"), "net subtotal, VAT pairs")
            debe("Vto: 20250323" in textos(lineas), "due date on its own line")
        if caso == "reimpresion_panama_cufe":
            debe(tiene(lineas, "CUFE: FE0120000155123") and tiene(lineas, "Validado por el PAC"), "CUFE block")
            debe(not tiene(lineas, "HOMOLOGACION"), "no homologation notice")
            debe(len(imagenes) == 1 and leer_imagen(imagenes[0]) in (None, "https://dgi-fep.mef.gob.pa/Consultas/FacturasPorCUFE?CUFE=FE012"),
                 "lookup QR")
        if caso == "reimpresion_ncp_exterior":
            debe(tiene(lineas, " NOTA DE CREDITO") and not tiene(lineas, "(ORIGINAL)"), "title without label")
            debe(not tiene(lineas, "NO VALIDO COMO FACTURA"), "no Argentine legend")
    elif caso.startswith("cierre_caja_"):
        ancho = int(caso.rsplit("_", 1)[1])
        saldo = [t for t in textos(lineas) if t.startswith("SALDO INICIAL")]
        debe(tiene(lineas, "CIERRE DE CAJA") and tiene(lineas, "PUNTO DE VENTA: 0003"), "title and point of sale")
        debe(len(saldo) == 1 and len(saldo[0]) == ancho - 2 and saldo[0].endswith("1000" + sep + "00"), "amount line")
        debe(tiene(lineas, "ARQUEO DE BILLETES") and lineas[-1][0] == "CUT", "bill count and cut")
    return fallas


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    if sys.argv[1] == "--archivo" and len(sys.argv) == 3:
        return archivo_json(sys.argv[2])
    carpeta = sys.argv[1]
    detalle = "-v" in sys.argv
    archivos = sorted(a for a in os.listdir(carpeta) if a.endswith(".bin"))
    if not archivos:
        print("no golden files in", carpeta)
        return 1
    errores = 0
    for fa in autoprueba():
        print("self-check: %s" % fa)
        errores += 1
    for nombre in archivos:
        caso, regional, _ = nombre.rsplit(".", 2)
        with open(os.path.join(carpeta, nombre), "rb") as f:
            datos = f.read()
        try:
            if caso.startswith("tspl_"):
                t = revisar_tspl(datos)
                fallas = []
                if caso == "tspl_una_linea":
                    ys = [y for y, _ in t]
                    if 220 not in ys or 240 not in ys or (280, "TOTAL:             $600" + ("," if regional == "es_AR" else ".") + "00") not in t:
                        fallas.append("positions of one line")
                if caso == "tspl_comillas":
                    if not any('Pan "casero"' in x for _, x in t):
                        fallas.append("quoted name")
                if detalle:
                    for y, x in t:
                        print("%4d %s" % (y, x))
            else:
                lineas, qr, itf, imagenes, barras = decodificar(datos)
                fallas = revisar_caso(caso, regional, lineas, qr, itf, imagenes, barras)
                if detalle:
                    print("==", nombre)
                    for m, x in lineas:
                        print(m, x)
                    for k, x in barras:
                        print("BARRA", k, x)
            for fa in fallas:
                print("%s: %s" % (nombre, fa))
                errores += 1
        except (Falla, IndexError, ValueError) as e:
            print("%s: %s" % (nombre, e))
            errores += 1
    print("%d golden files, %d failures" % (len(archivos), errores))
    return 1 if errores else 0


if __name__ == "__main__":
    sys.exit(main())
