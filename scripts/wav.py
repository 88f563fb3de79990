"""32-bit float WAV files in plain Python: interleaved samples in an array('f')."""
import array
import struct
import sys


def leer(ruta):
    """Returns (rate, channels, samples) of a 32-bit float WAV file (plain, extensible or BWF)."""
    with open(ruta, "rb") as f:
        datos = f.read()
    if datos[:4] != b"RIFF" or datos[8:12] != b"WAVE":
        raise ValueError(f"{ruta} is not a WAV file")
    formato, pos = None, 12
    while pos + 8 <= len(datos):
        nombre, tamano = datos[pos:pos + 4], struct.unpack_from("<I", datos, pos + 4)[0]
        cuerpo = datos[pos + 8:pos + 8 + tamano]
        if nombre == b"fmt ":
            etiqueta, canales, frecuencia, _, _, bits = struct.unpack_from("<HHIIHH", cuerpo)
            if etiqueta == 0xFFFE:  # extensible: the real tag opens the sub-format
                etiqueta = struct.unpack_from("<H", cuerpo, 24)[0]
            formato = (etiqueta, canales, frecuencia, bits)
        elif nombre == b"data":
            if formato is None or formato[0] != 3 or formato[3] != 32:
                raise ValueError(f"{ruta} is not 32-bit float: {formato}")
            muestras = array.array("f")
            muestras.frombytes(cuerpo[:len(cuerpo) // 4 * 4])
            if sys.byteorder != "little":
                muestras.byteswap()
            return formato[2], formato[1], muestras
        pos += 8 + tamano + (tamano & 1)
    raise ValueError(f"{ruta} has no data")


def escribir(ruta, frecuencia, canales, muestras):
    """Writes interleaved samples (any sequence of numbers) as a 32-bit float WAV file."""
    cuerpo = array.array("f", muestras)
    if sys.byteorder != "little":
        cuerpo.byteswap()
    datos = cuerpo.tobytes()
    fmt = struct.pack("<HHIIHH", 3, canales, frecuencia, frecuencia * canales * 4, canales * 4, 32)
    fact = struct.pack("<I", len(cuerpo) // canales)
    trozos = b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"fact" + struct.pack("<I", 4) + fact
    trozos += b"data" + struct.pack("<I", len(datos)) + datos
    with open(ruta, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + len(trozos)) + b"WAVE" + trozos)
