#!/usr/bin/env python3
"""Prints where a Windows shortcut (.lnk) takes its icon from, as the registry
writes an icon: PATH,INDEX. Fails when the shortcut names no icon of its own.

    acceso.py FILE.lnk
"""
import struct
import sys

# The shell link header's flags that say which optional parts follow it.
CON_LISTA_DESTINO, CON_INFO_ENLACE, ES_UNICODE = 0x01, 0x02, 0x80
# The strings that may follow, in the order they are stored; the icon is the last.
CADENAS = (0x04, 0x08, 0x10, 0x20, 0x40)
CON_ICONO = 0x40


def main():
    with open(sys.argv[1], "rb") as f:
        datos = f.read()
    if struct.unpack_from("<I", datos, 0)[0] != 0x4C:
        sys.exit(f"{sys.argv[1]}: not a shortcut")
    banderas = struct.unpack_from("<I", datos, 0x14)[0]
    indice = struct.unpack_from("<i", datos, 0x38)[0]
    if not banderas & CON_ICONO:
        sys.exit(f"{sys.argv[1]}: the shortcut names no icon")
    desde = 0x4C
    if banderas & CON_LISTA_DESTINO:
        desde += 2 + struct.unpack_from("<H", datos, desde)[0]
    if banderas & CON_INFO_ENLACE:
        desde += struct.unpack_from("<I", datos, desde)[0]
    ancho = 2 if banderas & ES_UNICODE else 1
    for cadena in CADENAS:
        if not banderas & cadena:
            continue
        cuantos = struct.unpack_from("<H", datos, desde)[0]
        texto = datos[desde + 2 : desde + 2 + ancho * cuantos]
        desde += 2 + ancho * cuantos
        if cadena == CON_ICONO:
            print(f"{texto.decode('utf-16-le' if ancho == 2 else 'cp1252')},{indice}")


if __name__ == "__main__":
    main()
