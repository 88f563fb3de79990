#!/usr/bin/python3
"""Compares a host's render with the renderer's, sample by sample.

    comparar.py REFERENCE RENDER DELAY LIMIT_DB
    comparar.py --distintos REFERENCE RENDER FLOOR_DB

RENDER[n + DELAY] is held to REFERENCE[n] over every sample both hold. The
level of the difference relative to the reference (energy over all channels,
in dB) must be at most LIMIT_DB; with --distintos (delay 0), at least
FLOOR_DB, to show that two settings really sound different. Both files must be
32-bit float WAV with the same rate, channels and length, and the reference
must not be silent.
Prints the case's numbers on one line; on a failure it also prints the delay
at which the two would agree best, to tell a misalignment from another fault.
"""
import math
import pathlib
import sys

import numpy as np

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts"))
import wav  # noqa: E402  (the project's one WAV reader, in scripts/)


def leer(ruta):
    """((rate, channels), samples as frames x channels) of a 32-bit float WAV file."""
    try:
        frecuencia, canales, valores = wav.leer(ruta)
    except ValueError as e:
        raise SystemExit(str(e)) from e
    return (frecuencia, canales), np.asarray(valores, dtype=np.float64).reshape(-1, canales)


def db(x):
    return 20 * math.log10(x) if x > 0 else -math.inf


def diferencia(ref, sal, retardo):
    """Relative level (dB) and peak (dBFS) of the difference at a delay."""
    n = len(ref) - abs(retardo)
    a = ref[max(0, -retardo):][:n]
    b = sal[max(0, retardo):][:n]
    d = b - a
    relativo = db(math.sqrt(np.sum(d * d) / np.sum(a * a)))
    return relativo, db(float(np.max(np.abs(d)))), n


def mejor_retardo(ref, sal, alcance=512):
    """The delay in ±alcance where the difference is smallest, on the first second."""
    trozo = min(len(ref) - alcance, 48000)
    a, b = ref[alcance:trozo].sum(axis=1), sal[:trozo + alcance].sum(axis=1)
    errores = [np.sum((b[alcance + r:alcance + r + len(a)] - a) ** 2) for r in range(-alcance, alcance + 1)]
    return int(np.argmin(errores)) - alcance


def main():
    if sys.argv[1] == "--distintos":
        (fr, ref), (fs, sal) = leer(sys.argv[2]), leer(sys.argv[3])
        if fr != fs or ref.shape != sal.shape or not np.any(ref):
            sys.exit(f"not two renders of one input: {fr} {ref.shape} against {fs} {sal.shape}")
        relativo = diferencia(ref, sal, 0)[0]
        print(f"{pathlib.Path(sys.argv[3]).name}: {relativo:.1f} dB relative from {pathlib.Path(sys.argv[2]).name}")
        if not relativo >= float(sys.argv[4]):
            sys.exit(f"  below {sys.argv[4]} dB: the two sound alike")
        return
    ref_ruta, sal_ruta, retardo, limite = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
    (fr, ref), (fs, sal) = leer(ref_ruta), leer(sal_ruta)
    if fr != fs or ref.shape != sal.shape:
        sys.exit(f"formats or lengths differ: {fr} {ref.shape} against {fs} {sal.shape}")
    if not np.any(ref):
        sys.exit(f"{ref_ruta} is silent")
    if not np.all(np.isfinite(sal)):
        sys.exit(f"{sal_ruta} holds samples that are not finite")
    relativo, pico, n = diferencia(ref, sal, retardo)
    print(f"{pathlib.Path(sal_ruta).name}: difference {relativo:.1f} dB relative, "
          f"peak {pico:.1f} dBFS, over {n} of {len(ref)} frames at delay {retardo}")
    if relativo > limite:
        mejor = mejor_retardo(ref, sal)
        otro = diferencia(ref, sal, mejor)[0]
        sys.exit(f"  above {limite} dB; the best delay would be {mejor} ({otro:.1f} dB relative there)")


if __name__ == "__main__":
    main()
