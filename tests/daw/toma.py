"""Puts a stereo WAV file into the take that sesion.lua recorded (headless
Ardour imports no files) and stretches the take's regions and the session
range to its length.

    toma.py SESSION-FOLDER NAME IN.wav
"""
import glob
import re
import sys

import wav

SUPERCLOCK = 282240000  # Ardour's time unit, per second


def poner(carpeta, nombre, entrada):
    frecuencia, canales, muestras = wav.leer(entrada)
    assert canales == 2, f"{entrada}: {canales} channels"
    archivos = sorted(glob.glob(f"{carpeta}/interchange/{nombre}/audiofiles/*.wav"))
    assert len(archivos) == 2 and "%L" in archivos[0] and "%R" in archivos[1], f"no stereo take: {archivos}"
    for canal, archivo in enumerate(archivos):
        wav.escribir(archivo, frecuencia, 1, muestras[canal::2])
    duracion = len(muestras) // 2 * (SUPERCLOCK // frecuencia)
    ruta = f"{carpeta}/{nombre}.ardour"
    with open(ruta) as f:
        texto = f.read()
    texto, regiones = re.subn(r'(<Region [^>]* length=")a\d+@a0"', rf'\g<1>a{duracion}@a0"', texto)
    texto, rangos = re.subn(r'(name="session" start="a0" end=")a\d+"', rf'\g<1>a{duracion}"', texto)
    assert regiones >= 1 and rangos == 1, f"{ruta}: {regiones} regions, {rangos} session ranges"
    with open(ruta, "w") as f:
        f.write(texto)


if __name__ == "__main__":
    poner(*sys.argv[1:4])
