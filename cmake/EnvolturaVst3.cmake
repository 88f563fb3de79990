# The VST3 plug-in is the framework's wrapper built from a copy of the
# installed framework's own files, patched here at configure time (the patches
# in source/vst3/, each change with a word of why there). The installed
# framework is never edited; the configure step stops if a patch no longer
# applies exactly, as on another version of the framework. Every build of the
# VST3 (Linux, Windows, arm64) compiles the patched copy.

find_program(FERVOX_PATCH patch REQUIRED)
get_target_property(_fervox_modulos juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
set(_fervox_envoltura "${CMAKE_BINARY_DIR}/envoltura-vst3")

# Writes `destino`: the framework's file `original` (under the modules folder)
# with its line ends made plain, then `parche` applied with no fuzz.
function(_fervox_parchear original parche destino)
    set(fuente "${_fervox_modulos}/${original}")
    set(parche "${CMAKE_SOURCE_DIR}/source/vst3/${parche}")
    if(NOT EXISTS "${fuente}")
        message(FATAL_ERROR "The framework has no ${fuente} to patch")
    endif()
    file(READ "${fuente}" texto)
    string(REPLACE "\r\n" "\n" texto "${texto}")
    get_filename_component(nombre "${original}" NAME)
    file(WRITE "${_fervox_envoltura}/original/${nombre}" "${texto}")
    execute_process(
        COMMAND "${FERVOX_PATCH}" --batch --fuzz=0 --no-backup-if-mismatch --silent
                -o "${destino}" "${_fervox_envoltura}/original/${nombre}" "${parche}"
        RESULT_VARIABLE resultado OUTPUT_VARIABLE salida ERROR_VARIABLE salida)
    if(NOT resultado EQUAL 0)
        message(FATAL_ERROR "${parche} no longer applies to ${fuente}:\n${salida}")
    endif()
    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${fuente}" "${parche}")
endfunction()

_fervox_parchear(juce_audio_processors/format_types/juce_VST3Common.h juce_VST3Common.patch
                 "${_fervox_envoltura}/juce_VST3Common.h")
_fervox_parchear(juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp juce_VST3_Wrapper.patch
                 "${_fervox_envoltura}/juce_VST3_Wrapper.cpp")

# The wrapper's translation unit (one per format; the others compile to
# nothing in a VST3) becomes the patched copy, which includes the patched
# header beside it.
get_target_property(_fervox_fuentes juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
set(_fervox_vst3 "${_fervox_modulos}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp")
list(FIND _fervox_fuentes "${_fervox_vst3}" _fervox_donde)
if(_fervox_donde EQUAL -1)
    message(FATAL_ERROR "The framework's VST3 wrapper is not built from ${_fervox_vst3}")
endif()
list(REMOVE_AT _fervox_fuentes ${_fervox_donde})
list(APPEND _fervox_fuentes "${_fervox_envoltura}/juce_VST3_Wrapper.cpp")
set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES "${_fervox_fuentes}")
