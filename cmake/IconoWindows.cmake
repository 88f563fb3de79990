# The Windows standalone program's icon: the logo tool draws it as an .ico, and
# a resource script of ours carries it into the executable as icon 1, the one
# the shell, the Start menu and the window's title bar show. (The framework's
# own icon step needs a Windows program that a cross build does not have.)
#
# A cross build cannot run the tool it builds: it runs a copy built for this
# machine, FERVOX_LOGO_NATIVO (scripts/windows.sh builds one).
if(CMAKE_CROSSCOMPILING)
    set(FERVOX_LOGO_NATIVO "" CACHE FILEPATH "fervox-logo built for the build machine, to draw the Windows icon")
    if(NOT EXISTS "${FERVOX_LOGO_NATIVO}")
        message(FATAL_ERROR "FERVOX_LOGO_NATIVO must name fervox-logo built for this machine (scripts/windows.sh builds it)")
    endif()
    set(fervoxLogo "${FERVOX_LOGO_NATIVO}")
else()
    if(NOT TARGET fervox-logo)
        message(FATAL_ERROR "the Windows icon needs the logo tool: configure with FERVOX_BUILD_TOOLS=ON")
    endif()
    set(fervoxLogo fervox-logo)
endif()

set(fervoxIcono "${CMAKE_CURRENT_BINARY_DIR}/windows/fervox808.ico")
set(fervoxRecursoIcono "${CMAKE_CURRENT_BINARY_DIR}/windows/icono.rc")
add_custom_command(OUTPUT "${fervoxIcono}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/windows"
    COMMAND ${fervoxLogo} --ico "${fervoxIcono}"
    DEPENDS ${fervoxLogo}
    COMMENT "Drawing the Windows icon")
file(CONFIGURE OUTPUT "${fervoxRecursoIcono}" CONTENT "1 ICON \"${fervoxIcono}\"\n")
set_source_files_properties("${fervoxRecursoIcono}" PROPERTIES OBJECT_DEPENDS "${fervoxIcono}")
target_sources(Fervox808_Standalone PRIVATE "${fervoxRecursoIcono}" "${fervoxIcono}")
