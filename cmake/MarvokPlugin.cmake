# The VST3 plug-in: Marvok.vst3/Contents/x86_64-linux/Marvok.so
juce_add_plugin(Marvok
    COMPANY_NAME "Brintoval"
    PLUGIN_MANUFACTURER_CODE Manu
    PLUGIN_CODE Near
    PRODUCT_NAME "Marvok"
    FORMATS VST3
    VST3_CATEGORIES Fx
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    COPY_PLUGIN_AFTER_BUILD FALSE
    VERSION ${PROJECT_VERSION})

target_sources(Marvok PRIVATE ${MARVOK_SOURCES})
target_include_directories(Marvok PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(Marvok SYSTEM PRIVATE ${MARVOK_JUCE_SYSTEM_INCLUDES})
target_compile_definitions(Marvok PUBLIC
    ${MARVOK_JUCE_DEFINITIONS}
    "kVstVersionString=\"VST 3.8.0\""
    MARVOK_CHANNEL_URL="${MARVOK_CHANNEL_URL}")
target_link_libraries(Marvok
    PRIVATE
        MarvokResources
        juce::juce_audio_processors
        juce::juce_audio_formats
        juce::juce_dsp
        juce::juce_gui_extra
        PkgConfig::MARVOK_CODECS
    PUBLIC
        juce::juce_recommended_config_flags)
# The plug-in's own copy of juce_dsp uses FFTW too (see MarvokJuce.cmake). PUBLIC so that the
# link options reach the module target Marvok_VST3, which links this static library.
target_link_libraries(Marvok PUBLIC marvok_fftw)

# The shared code is what the tests, the benchmarks and the fuzz targets link, so that they run the
# code that ships. JUCE's module targets are linked PRIVATE above (their sources would otherwise be
# compiled again into every binary that links the shared code), so their include paths and
# definitions are passed on by hand, as for marvok_juce. Our own folders come first.
target_include_directories(Marvok INTERFACE ${CMAKE_SOURCE_DIR})
target_include_directories(Marvok SYSTEM INTERFACE
    $<FILTER:$<TARGET_PROPERTY:Marvok,INCLUDE_DIRECTORIES>,EXCLUDE,^${CMAKE_SOURCE_DIR}$>)
target_compile_definitions(Marvok INTERFACE $<TARGET_PROPERTY:Marvok,COMPILE_DEFINITIONS>)

# Warnings (and -Werror) for our sources only: JUCE's module sources in the same target stay as JUCE ships them.
get_target_property(MARVOK_WARNING_FLAGS juce::juce_recommended_warning_flags INTERFACE_COMPILE_OPTIONS)
if(MARVOK_WERROR)
    list(APPEND MARVOK_WARNING_FLAGS -Werror)
endif()
set_source_files_properties(${MARVOK_SOURCES} PROPERTIES COMPILE_OPTIONS "${MARVOK_WARNING_FLAGS}")

get_target_property(MARVOK_VST3_ARTEFACT_DIR Marvok_VST3 LIBRARY_OUTPUT_DIRECTORY)
set(MARVOK_VST3_BUNDLE "${CMAKE_BINARY_DIR}/Marvok_artefacts/$<CONFIG>/VST3/Marvok.vst3")
