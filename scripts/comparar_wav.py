#!/usr/bin/env python3
"""Compares the 32-bit float WAV files of two folders, name by name.

    comparar_wav.py FOLDER_A FOLDER_B LIMIT_DB

Prints each file's largest sample difference in dB of full scale, and fails
when a file is missing on either side, when the lengths or formats differ, or
when a difference is above LIMIT_DB.
"""
import math
import pathlib
import sys

import wav  # beside this script


def muestras(ruta):
    """((rate, channels), interleaved samples) of a 32-bit float WAV file."""
    frecuencia, canales, valores = wav.leer(ruta)
    return (frecuencia, canales), valores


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
