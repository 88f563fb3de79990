#!/usr/bin/env python3
"""Compares the 32-bit float WAV files of two folders, name by name.

    comparar_wav.py FOLDER_A FOLDER_B LIMIT_DB

Prints each file's largest sample difference in dB of full scale, and fails
when a file is missing on either side, when the lengths or formats differ, or
when a difference is above LIMIT_DB.
"""
import array
import math
import pathlib
import struct
import sys


def muestras(ruta):
    datos = ruta.read_bytes()
    if datos[:4] != b"RIFF" or datos[8:12] != b"WAVE":
        raise ValueError(f"{ruta} is not a WAV file")
    formato, pos = None, 12
    while pos + 8 <= len(datos):
        nombre, tamano = datos[pos:pos + 4], struct.unpack_from("<I", datos, pos + 4)[0]
        cuerpo = datos[pos + 8:pos + 8 + tamano]
        if nombre == b"fmt ":
            etiqueta, canales, _, _, _, bits = struct.unpack_from("<HHIIHH", cuerpo)
            if etiqueta == 0xFFFE:  # extensible: the real tag opens the sub-format
                etiqueta = struct.unpack_from("<H", cuerpo, 24)[0]
            formato = (etiqueta, canales, bits)
        elif nombre == b"data":
            if formato is None or formato[0] != 3 or formato[2] != 32:
                raise ValueError(f"{ruta} is not 32-bit float: {formato}")
            valores = array.array("f")
            valores.frombytes(cuerpo[:len(cuerpo) // 4 * 4])
            if sys.byteorder != "little":
                valores.byteswap()
            return formato, valores
        pos += 8 + tamano + (tamano & 1)
    raise ValueError(f"{ruta} has no data")


def main():
    a, b, limite = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), float(sys.argv[3])
    nombres = sorted(p.name for p in a.glob("*.wav"))
    if not nombres or nombres != sorted(p.name for p in b.glob("*.wav")):
        sys.exit(f"the folders hold different WAV files: {nombres} and {sorted(p.name for p in b.glob('*.wav'))}")
    peor = -math.inf
    for nombre in nombres:
        (fa, xa), (fb, xb) = muestras(a / nombre), muestras(b / nombre)
        if fa != fb or len(xa) != len(xb):
            sys.exit(f"{nombre}: formats or lengths differ ({fa}, {len(xa)} against {fb}, {len(xb)})")
        diferencia = max((abs(p - q) for p, q in zip(xa, xb)), default=0.0)
        db = 20 * math.log10(diferencia) if diferencia > 0 else -math.inf
        peor = max(peor, db)
        print(f"{nombre}: {len(xa)} samples, largest difference {db:.1f} dB")
    if peor > limite:
        sys.exit(f"a difference is above {limite} dB")


if __name__ == "__main__":
    main()
