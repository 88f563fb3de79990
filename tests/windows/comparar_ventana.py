#!/usr/bin/python3
"""A live window's capture against the window's reference picture.

    comparar_ventana.py CAPTURE REFERENCE OTHER_CLOCK... [--margen DX,DY]

A live window's backdrop moves with its clock, which a capture cannot pin
down; everything else (cards, screens, knobs, texts) holds still. The
reference picture and pictures of the same settings at other clocks
(fervox-snapshot --time) tell the two apart: the pixels on which all of them
agree are the still ones, and there the capture must match the reference
with the reference pictures' tolerance: 99.9 % of the pixels within 2/255 on
every channel, none beyond 8/255. The window's content may sit up to DX
pixels right of and DY below the capture's corner (a frame, a title bar or a
notice drawn around it): the offset that fits best is taken.
"""
import argparse
import subprocess
import sys

import numpy as np

TOLERANCIA_COMUN = 2
TOLERANCIA_MAXIMA = 8
PARTE_COMUN = 0.999
PARTE_QUIETA_MINIMA = 0.25  # less than this still, and the comparison would prove little


def leer(ruta):
    ancho, alto = map(int, subprocess.check_output(["identify", "-format", "%w %h", ruta]).split())
    crudo = subprocess.check_output(["convert", ruta, "-alpha", "off", "-depth", "8", "rgb:-"])
    return np.frombuffer(crudo, dtype=np.uint8).reshape(alto, ancho, 3).astype(np.int16)


def diferencia(a, b):
    return np.abs(a - b).max(axis=-1)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("captura")
    p.add_argument("referencia")
    p.add_argument("otras", nargs="+")
    p.add_argument("--margen", default="0,0")
    a = p.parse_args()

    referencia = leer(a.referencia)
    alto, ancho, _ = referencia.shape
    quietos = np.ones((alto, ancho), dtype=bool)
    for otra in a.otras:
        o = leer(otra)
        if o.shape != referencia.shape:
            sys.exit(f"{otra} is not the reference's size")
        quietos &= diferencia(o, referencia) <= TOLERANCIA_COMUN
    parteQuieta = quietos.mean()
    if parteQuieta < PARTE_QUIETA_MINIMA:
        sys.exit(f"only {parteQuieta:.1%} of the picture holds still across the clocks")

    captura = leer(a.captura)
    margenX, margenY = map(int, a.margen.split(","))
    # The offset is found on a sparse grid of the still pixels, then checked on all of them.
    rejilla = np.zeros_like(quietos)
    rejilla[::5, ::5] = True
    rejilla &= quietos
    mejor = None
    for dy in range(margenY + 1):
        for dx in range(margenX + 1):
            trozo = captura[dy : dy + alto, dx : dx + ancho]
            if trozo.shape != referencia.shape:
                continue
            fuera = (diferencia(trozo[rejilla], referencia[rejilla]) > TOLERANCIA_COMUN).mean()
            if mejor is None or fuera < mejor[0]:
                mejor = (fuera, dx, dy)
    if mejor is not None:
        _, dx, dy = mejor
        d = diferencia(captura[dy : dy + alto, dx : dx + ancho], referencia)[quietos]
        mejor = ((d > TOLERANCIA_COMUN).mean(), int(d.max()), dx, dy)
    if mejor is None:
        sys.exit(f"the capture ({captura.shape[1]} x {captura.shape[0]}) is smaller than the window ({ancho} x {alto})")
    fuera, peor, dx, dy = mejor
    print(
        f"{a.captura}: at +{dx}+{dy}, {parteQuieta:.1%} of the window still; there "
        f"{fuera:.3%} of the pixels beyond {TOLERANCIA_COMUN}/255, the worst {peor}/255"
    )
    if fuera > 1 - PARTE_COMUN or peor > TOLERANCIA_MAXIMA:
        sys.exit("the window does not look as its reference picture")


if __name__ == "__main__":
    main()
