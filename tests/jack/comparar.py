#!/usr/bin/python3
"""The test signal, and what came out of JACK held to the renderer.

    comparar.py senal OUT.wav
    comparar.py comparar RECORDED.wav REFERENCE.wav

The signal: stereo at 48 kHz, a quarter of a second of silence (the program
runs on silence before it, as the renderer's fade-in does), then a second of two
tones under noise bursts, past the drive's knee. The comparison: the recording
against fervox-render --raw --fade-in of the signal, sample for sample, and one
sample early and late, which must differ plainly: the recording is the render,
61 samples of latency included, and no other alignment comes near it.
"""
import math
import pathlib
import sys

import numpy

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts"))
import wav  # noqa: E402

FRECUENCIA = 48000

# Case, shift of the recording against the render in samples, and the bound on
# the largest sample difference in dB of full scale: below (True) or above.
CASOS = [
    ("aligned, 61 samples late", 0, -100.0, True),
    ("one sample early", -1, -40.0, False),
    ("one sample late", 1, -40.0, False),
]


def senal(ruta):
    t = numpy.arange(FRECUENCIA) / FRECUENCIA
    ruido = numpy.random.default_rng(808).standard_normal((FRECUENCIA, 2))
    rafagas = (numpy.floor(t * 8) % 2 == 0)[:, None] * 0.2 * ruido
    tonos = numpy.stack([0.5 * numpy.sin(2 * math.pi * 110 * t), 0.3 * numpy.sin(2 * math.pi * 440 * t)], axis=1)
    x = numpy.concatenate([numpy.zeros((FRECUENCIA // 4, 2)), tonos + rafagas]).astype(numpy.float32)
    wav.escribir(ruta, FRECUENCIA, 2, x.reshape(-1))


def leer(ruta):
    frecuencia, canales, valores = wav.leer(ruta)
    if frecuencia != FRECUENCIA or canales != 2:
        sys.exit(f"{ruta}: {frecuencia} Hz, {canales} channels")
    return numpy.asarray(valores, dtype=numpy.float64).reshape(-1, 2)


def diferencia_db(grabado, referencia, desplazamiento):
    """Largest difference of grabado[n + desplazamiento] and referencia[n], in dBFS."""
    n = min(len(grabado), len(referencia)) - abs(desplazamiento)
    a = grabado[max(desplazamiento, 0):][:n]
    b = referencia[max(-desplazamiento, 0):][:n]
    return 20 * math.log10(max(float(numpy.abs(a - b).max()), 1e-15))


def comparar(grabado_ruta, referencia_ruta):
    grabado, referencia = leer(grabado_ruta), leer(referencia_ruta)
    if len(grabado) != len(referencia):
        sys.exit(f"{len(grabado)} samples recorded, {len(referencia)} rendered")
    fallos = 0
    for nombre, desplazamiento, limite, debajo in CASOS:
        db = diferencia_db(grabado, referencia, desplazamiento)
        bien = db <= limite if debajo else db >= limite
        print(f"{nombre}: largest difference {db:.1f} dB ({'<=' if debajo else '>='} {limite:g}): "
              f"{'ok' if bien else 'FAILED'}")
        fallos += not bien
    sys.exit(1 if fallos else 0)


if __name__ == "__main__":
    {"senal": senal, "comparar": comparar}[sys.argv[1]](*sys.argv[2:])
