"""Writes the DAW tests' stereo test file: 4 s at 48 kHz, 32-bit float.

    senal.py OUT.wav

Decaying tone bursts with harmonics, panned about, a noise hit after each,
off the block grid; 0.1 s of silence at the start (where a fresh instance
fades in and Ardour's transport fades in) and 0.2 s at the end. Peak 0.7.
"""
import math
import random
import sys

import wav

FRECUENCIA = 48000
MUESTRAS = 4 * FRECUENCIA
COLA = int(1.5 * FRECUENCIA)  # a burst has fallen by 120 dB by then


def senal():
    azar = random.Random(808)
    izquierda, derecha = [0.0] * MUESTRAS, [0.0] * MUESTRAS
    for k in range(14):
        inicio = int((0.1 + 0.25 * k) * FRECUENCIA) + 7 * k
        tono = 110.0 * 2 ** ((k * 5 % 24) / 12)
        paneo = 0.5 + 0.4 * math.sin(k)
        w = 2 * math.pi * tono / FRECUENCIA
        for n in range(min(COLA, MUESTRAS - inicio)):
            v = math.exp(-9.0 * n / FRECUENCIA) * sum(math.sin(w * h * n + h) / h for h in (1, 2, 3, 5))
            izquierda[inicio + n] += 0.55 * paneo * v
            derecha[inicio + n] += 0.55 * (1 - paneo) * v
        golpe = inicio + FRECUENCIA // 8
        for n in range(min(FRECUENCIA // 8, MUESTRAS - golpe)):
            e = 0.3 * math.exp(-60.0 * n / FRECUENCIA)
            izquierda[golpe + n] += e * azar.gauss(0, 1)
            derecha[golpe + n] += e * azar.gauss(0, 1)
    for n in range(MUESTRAS):  # silent before 0.1 s, faded out to silence over 3.6 to 3.8 s
        g = 0.0 if n < FRECUENCIA // 10 else min(1.0, max(0.0, (3.8 - n / FRECUENCIA) / 0.2))
        izquierda[n] *= g
        derecha[n] *= g
    escala = 0.7 / max(max(map(abs, izquierda)), max(map(abs, derecha)))
    return [v * escala for par in zip(izquierda, derecha) for v in par]


if __name__ == "__main__":
    wav.escribir(sys.argv[1], FRECUENCIA, 2, senal())
