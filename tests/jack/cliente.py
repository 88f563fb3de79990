#!/usr/bin/python3
"""A JACK client of the test's own: plays a WAV file into a client's inputs and
records its outputs, each frame on the server's clock.

    cliente.py CLIENT INPUT.wav OUTPUT.wav

Two clients, one that plays (its outputs to CLIENT:in_N) and one that records
(CLIENT:out_N to its inputs), so that the server runs them before and after
CLIENT in the same cycle and the path adds no period of its own. The recording
starts on the frame where the input does and is as long as the input plus the
plug-in's latency, so that it lines up with fervox-render --raw.
"""
import pathlib
import sys
import threading
import time

import jack
import numpy

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts"))
import wav  # noqa: E402

LATENCIA = 61
# What the program does when its ports are connected (the device restarts on
# its message thread, and the processor is prepared again): time for it before
# the input starts.
ESPERA_TRAS_CONECTAR = 1.5


def main():
    cliente, entrada, salida = sys.argv[1], sys.argv[2], sys.argv[3]
    frecuencia, canales, valores = wav.leer(entrada)
    senal = numpy.asarray(valores, dtype=numpy.float32).reshape(-1, canales)
    largo = len(senal) + LATENCIA
    grabado = numpy.zeros((largo, canales), dtype=numpy.float32)
    inicio = [None]  # the frame where the input starts, set once connected
    hecho = threading.Event()

    envia = jack.Client("fervox-prueba-envia", no_start_server=True)
    recibe = jack.Client("fervox-prueba-recibe", no_start_server=True)
    if envia.samplerate != frecuencia:
        sys.exit(f"the server runs at {envia.samplerate} Hz, the input is at {frecuencia}")
    salidas = [envia.outports.register(f"salida_{c + 1}") for c in range(canales)]
    entradas = [recibe.inports.register(f"entrada_{c + 1}") for c in range(canales)]

    def tramo(quien, cuadros, hasta):
        """The part of frames [0, hasta) from the start that this cycle of client
        `quien` covers: (slice of the block, slice of the signal), or None."""
        if inicio[0] is None:
            return None
        desde = quien.last_frame_time - inicio[0]
        a, b = max(desde, 0), min(desde + cuadros, hasta)
        if a >= b:
            return None
        return slice(a - desde, b - desde), slice(a, b)

    @envia.set_process_callback
    def reproducir(cuadros):
        for puerto in salidas:
            puerto.get_array().fill(0)
        t = tramo(envia, cuadros, len(senal))
        if t:
            for c, puerto in enumerate(salidas):
                puerto.get_array()[t[0]] = senal[t[1], c]

    @recibe.set_process_callback
    def grabar(cuadros):
        t = tramo(recibe, cuadros, largo)
        if t:
            for c, puerto in enumerate(entradas):
                grabado[t[1], c] = puerto.get_array()[t[0]]
        if inicio[0] is not None and recibe.last_frame_time - inicio[0] >= largo:
            hecho.set()

    with envia, recibe:
        for c in range(canales):
            envia.connect(salidas[c], f"{cliente}:in_{c + 1}")
            recibe.connect(f"{cliente}:out_{c + 1}", entradas[c])
        time.sleep(ESPERA_TRAS_CONECTAR)
        inicio[0] = envia.frame_time + 4 * envia.blocksize
        if not hecho.wait(timeout=len(senal) / frecuencia + 10):
            sys.exit("the recording did not end")
    wav.escribir(salida, frecuencia, canales, grabado.reshape(-1))


if __name__ == "__main__":
    main()
