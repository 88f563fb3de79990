# The Debian package fervox-808: where `cmake --install` puts each part under
# /usr, the files made for it at build time (manual pages, icons, copyright),
# and CPack's settings to wrap it all as a .deb. scripts/paquete.sh builds it,
# checks it as a distribution would, installs it and removes it again.

# A sanitized build is never packaged; the renderer and the icons need the tools.
if(APPLE OR FERVOX_SANITIZADO OR NOT FERVOX_BUILD_TOOLS)
    return()
endif()

set(FERVOX_PAQUETE "fervox-808")
set(FERVOX_MANTENEDOR "${FERVOX_FABRICANTE} <packages@${FERVOX_WEB_HOST}>"
    CACHE STRING "The package's maintainer, as 'Name <address>'")
set(fervoxProducto "${FERVOX_PRODUCTO}")

set(fervoxFuentes "${CMAKE_CURRENT_SOURCE_DIR}/paquete")
set(fervoxGenerados "${CMAKE_CURRENT_BINARY_DIR}/paquete")
set(fervoxDoc "share/doc/${FERVOX_PAQUETE}")

# Everything the package holds is made by the normal build, so that cpack only wraps it.
find_program(FERVOX_GZIP gzip REQUIRED)
set(fervoxDatos)

# Manual pages and the changelog, compressed as Debian ships them (best
# compression, no name or time stamp inside). The renderer's page and its
# completion are written from its option table (tools/render/); the others
# only have the version filled in.
function(fervox_comprimir texto)
    get_filename_component(nombre "${texto}" NAME)
    set(aqui "${fervoxGenerados}/${nombre}")
    set(copia)
    if(NOT texto STREQUAL aqui)
        set(copia COMMAND "${CMAKE_COMMAND}" -E copy "${texto}" "${aqui}")
    endif()
    add_custom_command(OUTPUT "${aqui}.gz"
        ${copia}
        COMMAND "${FERVOX_GZIP}" -9nkf "${aqui}"
        DEPENDS "${texto}" ${ARGN}
        VERBATIM)
    set(fervoxDatos ${fervoxDatos} "${aqui}.gz" PARENT_SCOPE)
endfunction()
foreach(plantilla IN ITEMS fervox-808.1 changelog)
    configure_file("${fervoxFuentes}/${plantilla}.in" "${fervoxGenerados}/${plantilla}" @ONLY)
    fervox_comprimir("${fervoxGenerados}/${plantilla}" "${fervoxFuentes}/${plantilla}.in")
endforeach()
fervox_comprimir("${FERVOX_RENDER_MANUAL}" fervox-render-textos)

# The program's icon, drawn by the logo tool at the theme's usual sizes.
set(FERVOX_TAMANOS_ICONO 16 22 24 32 48 64 128 256)
foreach(lado IN LISTS FERVOX_TAMANOS_ICONO)
    set(icono "${fervoxGenerados}/iconos/${lado}x${lado}/${FERVOX_PAQUETE}.png")
    add_custom_command(OUTPUT "${icono}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${fervoxGenerados}/iconos/${lado}x${lado}"
        COMMAND fervox-logo --icon ${lado} "${icono}"
        DEPENDS fervox-logo
        VERBATIM)
    list(APPEND fervoxDatos "${icono}")
    install(FILES "${icono}" DESTINATION "share/icons/hicolor/${lado}x${lado}/apps")
endforeach()

# The machine-readable copyright file: the licence texts that no Debian system
# carries are written in full; the fonts' licence comes from its file in resources/.
file(READ "${CMAKE_CURRENT_SOURCE_DIR}/resources/OFL.txt" FERVOX_TEXTO_OFL)
string(REPLACE "\r" "" FERVOX_TEXTO_OFL "${FERVOX_TEXTO_OFL}")
string(REGEX REPLACE "\n+$" "" FERVOX_TEXTO_OFL "${FERVOX_TEXTO_OFL}")
string(REGEX REPLACE "[ \t]+\n" "\n" FERVOX_TEXTO_OFL "${FERVOX_TEXTO_OFL}")
string(REPLACE "\n" "\n " FERVOX_TEXTO_OFL " ${FERVOX_TEXTO_OFL}")
string(REPLACE "\n \n" "\n .\n" FERVOX_TEXTO_OFL "${FERVOX_TEXTO_OFL}")
string(REPLACE "\n \n" "\n .\n" FERVOX_TEXTO_OFL "${FERVOX_TEXTO_OFL}")
configure_file("${fervoxFuentes}/copyright.in" "${fervoxGenerados}/copyright" @ONLY)

add_custom_target(fervox-paquete-datos ALL DEPENDS ${fervoxDatos})
add_dependencies(fervox-paquete-datos fervox-render-textos)

# The plug-ins where hosts and lilv look for them; whole bundles, as the build
# laid them out (the LV2 one with the descriptions its helper wrote). Modules
# are libraries, not programs: no execute bit.
set(fervoxPermisosBundle
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(DIRECTORY "$<TARGET_FILE_DIR:Fervox808_VST3>/../../"
        DESTINATION "lib/vst3/${fervoxProducto}.vst3" ${fervoxPermisosBundle})
install(DIRECTORY "$<TARGET_FILE_DIR:Fervox808_LV2>/"
        DESTINATION "lib/lv2/${fervoxProducto}.lv2" ${fervoxPermisosBundle})

install(PROGRAMS "$<TARGET_FILE:Fervox808_Standalone>" DESTINATION bin RENAME "${FERVOX_PAQUETE}")
install(PROGRAMS "$<TARGET_FILE:fervox-render>" DESTINATION bin)

install(FILES "${fervoxGenerados}/fervox-render.1.gz" "${fervoxGenerados}/fervox-808.1.gz"
        DESTINATION share/man/man1)
install(FILES "${FERVOX_RENDER_COMPLETADO}"
        DESTINATION share/bash-completion/completions RENAME fervox-render)
install(FILES "${fervoxFuentes}/${FERVOX_PAQUETE}.desktop" DESTINATION share/applications)
install(FILES "${fervoxGenerados}/copyright" "${fervoxGenerados}/changelog.gz" DESTINATION "${fervoxDoc}")

# Stripped as Debian's own tools strip (cpack asks for it; so does `cmake --install --strip`).
# Only install(TARGETS) strips by itself, and the bundles and renamed programs are copied.
install(CODE "set(fervoxStrip \"${CMAKE_STRIP}\")")
install(CODE [[
    if(CMAKE_INSTALL_DO_STRIP)
        set(raiz "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
        file(GLOB_RECURSE modulos "${raiz}/lib/vst3/*.so" "${raiz}/lib/lv2/*.so")
        foreach(elf IN LISTS modulos ITEMS "${raiz}/bin/fervox-808" "${raiz}/bin/fervox-render")
            execute_process(COMMAND "${fervoxStrip}" --strip-unneeded --remove-section=.comment
                                    --remove-section=.note "${elf}"
                            COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()
]])

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME "${FERVOX_PAQUETE}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "${FERVOX_FABRICANTE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY "${fervoxGenerados}")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FERVOX_MANTENEDOR}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${FERVOX_WEB_HOST}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "stereo saturation plug-in, VST3 and LV2, and standalone program
Fervox 808 pushes the signal into a family of curves that morphs from soft
through warm and hard to a clip, at 4x linear-phase oversampling, with a
latency-aligned parallel mix, automatic loudness compensation, a DC blocker,
an output gain and a 0 dBFS ceiling.
.
This package holds the VST3 and LV2 plug-ins, the fervox-808 program that runs
the plug-in on a sound card, and fervox-render, which runs it on WAV, RF64,
AIFF, FLAC, Ogg Vorbis, Opus and MP3 files from the command line.")
# The libraries the binaries link come from dpkg-shlibdeps. The framework opens
# its X11 libraries with dlopen when a window is first shown, which no linker
# record reveals: those are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6, libxcursor1, libxinerama1, libxrandr2, libxrender1")
include(CPack)

if(FERVOX_BUILD_TESTS)
    add_subdirectory(tests/paquete)
endif()
