#!/usr/bin/env python3
"""Prints the sizes of the pictures in a Windows icon, one line, smallest first:
an .ico file's, or the first icon group's in a program's resources (the icon the
shell shows for it). Fails when a picture is not a PNG of the size its entry
states, or when the program has no icon.

    iconos.py FILE.ico | FILE.exe
"""
import struct
import sys


def fallo(motivo):
    sys.exit(f"{sys.argv[1]}: {motivo}")


def lado_png(datos, lado):
    """The PNG's side, checked against its entry's (0 stands for 256)."""
    if datos[:8] != b"\x89PNG\r\n\x1a\n":
        fallo("a picture of the icon is not a PNG")
    ancho, alto = struct.unpack(">II", datos[16:24])
    lado = lado or 256
    if (ancho, alto) != (lado, lado):
        fallo(f"an entry says {lado} px, its PNG is {ancho} x {alto}")
    return lado


def de_ico(datos):
    reservado, tipo, cuantos = struct.unpack_from("<HHH", datos, 0)
    if (reservado, tipo) != (0, 1):
        fallo("not an .ico file")
    lados = []
    for i in range(cuantos):
        lado, _, _, _, _, _, tamano, desde = struct.unpack_from("<BBBBHHII", datos, 6 + 16 * i)
        lados.append(lado_png(datos[desde : desde + tamano], lado))
    return lados


class Recursos:
    """A PE file's resource tree: type, then name or number, then language."""

    def __init__(self, datos):
        self.datos = datos
        pe = struct.unpack_from("<I", datos, 0x3C)[0]
        if datos[pe : pe + 4] != b"PE\0\0":
            fallo("not a Windows program")
        secciones, _, _, _, opcional = struct.unpack_from("<HIIIH", datos, pe + 6)
        cabecera = pe + 24
        magia = struct.unpack_from("<H", datos, cabecera)[0]
        directorios = cabecera + (112 if magia == 0x20B else 96)
        self.rva = struct.unpack_from("<I", datos, directorios + 8 * 2)[0]
        if self.rva == 0:
            fallo("the program has no resources")
        self.secciones = []
        for i in range(secciones):
            _, tamano_virtual, direccion, _, en_archivo = struct.unpack_from("<8sIIII", datos, cabecera + opcional + 40 * i)
            self.secciones.append((direccion, tamano_virtual, en_archivo))
        self.raiz = self.desplazamiento(self.rva)

    def desplazamiento(self, rva):
        for direccion, tamano, en_archivo in self.secciones:
            if direccion <= rva < direccion + tamano:
                return en_archivo + rva - direccion
        fallo(f"address {rva:#x} lies in no section")

    def entradas(self, directorio):
        """(number, offset, is a folder) for each numbered entry of a folder."""
        nombradas, numeradas = struct.unpack_from("<HH", self.datos, self.raiz + directorio + 12)
        for i in range(nombradas + numeradas):
            clave, dato = struct.unpack_from("<II", self.datos, self.raiz + directorio + 16 + 8 * i)
            yield clave, dato & 0x7FFFFFFF, bool(dato & 0x80000000)

    def primero(self, directorio, clave=None):
        for numero, desde, carpeta in self.entradas(directorio):
            if clave is None or numero == clave:
                return desde, carpeta
        return None

    def dato(self, tipo, clave=None):
        """The first language's data of a resource (or of its type's first one)."""
        nivel = self.primero(0, tipo)
        if nivel is None:
            return None
        nivel = self.primero(nivel[0], clave)
        if nivel is None:
            return None
        hoja, _ = self.primero(nivel[0])
        rva, tamano = struct.unpack_from("<II", self.datos, self.raiz + hoja)
        desde = self.desplazamiento(rva)
        return self.datos[desde : desde + tamano]


RT_ICON, RT_GROUP_ICON = 3, 14


def de_programa(datos):
    recursos = Recursos(datos)
    grupo = recursos.dato(RT_GROUP_ICON)
    if grupo is None:
        fallo("the program has no icon")
    cuantos = struct.unpack_from("<H", grupo, 4)[0]
    lados = []
    for i in range(cuantos):
        lado, _, _, _, _, _, _, numero = struct.unpack_from("<BBBBHHIH", grupo, 6 + 14 * i)
        imagen = recursos.dato(RT_ICON, numero)
        if imagen is None:
            fallo(f"the icon group names picture {numero}, which is not there")
        lados.append(lado_png(imagen, lado))
    return lados


def main():
    with open(sys.argv[1], "rb") as f:
        datos = f.read()
    lados = de_programa(datos) if datos[:2] == b"MZ" else de_ico(datos)
    print(" ".join(str(lado) for lado in sorted(lados)))


if __name__ == "__main__":
    main()
