#!/usr/bin/python3
"""Copies a WAV file under another sample rate: the same samples, the header's
rate and byte rate changed, so that a host runs the plug-in at that rate.

    con_tasa.py INPUT OUTPUT RATE
"""
import pathlib
import struct
import sys


def main():
    entrada, salida, tasa = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), int(sys.argv[3])
    datos = bytearray(entrada.read_bytes())
    pos = 12
    while pos + 8 <= len(datos):
        nombre, tamano = bytes(datos[pos:pos + 4]), struct.unpack_from("<I", datos, pos + 4)[0]
        if nombre == b"fmt ":
            bloque = struct.unpack_from("<H", datos, pos + 8 + 12)[0]
            struct.pack_into("<II", datos, pos + 8 + 4, tasa, tasa * bloque)
            salida.write_bytes(datos)
            return
        pos += 8 + tamano + (tamano & 1)
    sys.exit(f"{entrada} has no fmt chunk")


if __name__ == "__main__":
    main()
