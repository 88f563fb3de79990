"""Compares an export of Ardour with a render of fervox-render, sample by sample.

    comparar.py LABEL EXPORT.wav REFERENCE.wav FROM TO below|above DB

The relative difference is the RMS of (export - reference) over the RMS of
the reference, both channels, over frames FROM to TO (TO 0: the end). It
must be below DB (the export is the reference) or above it (it is not).
Both files must have the same rate, channels and length. When an export
that should match does not, the best alignment within 128 frames is shown.
"""
import math
import sys

import wav


def diferencia(a, b, canales, desde, hasta, desfase=0):
    """Relative difference in dB of a[n + desfase] against b[n] over frames [desde, hasta)."""
    i, j, k = desde * canales, hasta * canales, desfase * canales
    error = sum((a[n + k] - b[n]) ** 2 for n in range(i, j))
    nivel = sum(b[n] ** 2 for n in range(i, j))
    if nivel == 0:
        raise ValueError("the reference is silent there")
    return 10 * math.log10(error / nivel) if error > 0 else -math.inf


def mejor_desfase(a, b, canales, desde, hasta):
    centro = max(desde + 128, (desde + hasta) // 2 - 4800)
    tramo = (centro, min(hasta - 128, centro + 9600))
    return min((diferencia(a, b, canales, *tramo, d), d) for d in range(-128, 129))


def main():
    etiqueta, exportado, referencia, desde, hasta, sentido, limite = sys.argv[1:8]
    desde, hasta, limite = int(desde), int(hasta), float(limite)
    (fa, ca, a), (fb, cb, b) = wav.leer(exportado), wav.leer(referencia)
    if (fa, ca, len(a)) != (fb, cb, len(b)):
        print(f"FAIL {etiqueta}: the export has {len(a) // ca} frames of {ca} channels at {fa} Hz, "
              f"the reference {len(b) // cb} of {cb} at {fb} Hz")
        return 1
    hasta = hasta or len(b) // cb
    db = diferencia(a, b, cb, desde, hasta)
    bien = db < limite if sentido == "below" else db > limite
    print(f"{'ok  ' if bien else 'FAIL'} {etiqueta}: difference {db:.1f} dB ({sentido} {limite:g} dB wanted), "
          f"frames {desde} to {hasta}")
    if not bien and sentido == "below":
        mejor, d = mejor_desfase(a, b, cb, desde, hasta)
        print(f"     best alignment: export {d:+d} frames against the reference, difference {mejor:.1f} dB")
    return 0 if bien else 1


if __name__ == "__main__":
    sys.exit(main())
