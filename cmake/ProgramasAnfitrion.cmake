# A host program of the tests: a console program with a build of the framework
# of its own, its plug-in hosting switched on for the formats named, and the
# framework's settings and warning options of the top CMakeLists.
#
#   fervox_programa_anfitrion (NAME FORMATOS VST3 [LV2] FUENTES file.cpp...)
function(fervox_programa_anfitrion nombre)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "FORMATOS;FUENTES")
    juce_add_console_app(${nombre} PRODUCT_NAME "${nombre}")
    target_sources(${nombre} PRIVATE ${ARG_FUENTES})
    list(TRANSFORM ARG_FORMATOS PREPEND JUCE_PLUGINHOST_ OUTPUT_VARIABLE hospedaje)
    list(TRANSFORM hospedaje APPEND =1)
    target_compile_definitions(${nombre} PRIVATE ${hospedaje} ${FERVOX_AJUSTES_MARCO})
    target_compile_options(${nombre} PRIVATE ${FERVOX_OPCIONES_MARCO})
    target_include_directories(${nombre} PRIVATE ${CMAKE_SOURCE_DIR}/source)
    target_link_libraries(${nombre} PRIVATE
        juce::juce_audio_processors
        juce::juce_audio_formats
        PkgConfig::SYSLIBS
        GTest::gtest
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)
endfunction()
