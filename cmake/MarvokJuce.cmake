# JUCE's modules compiled once into a static library for everything but the plug-in itself.
# The module targets are INTERFACE libraries that add their sources to whatever links them,
# so they are linked PRIVATE here and their include paths and definitions are passed on by hand.
add_library(marvok_juce STATIC)
target_link_libraries(marvok_juce
    PRIVATE
        juce::juce_audio_processors
        juce::juce_audio_formats
        juce::juce_dsp
        juce::juce_gui_extra
    PUBLIC
        juce::juce_recommended_config_flags
        PkgConfig::MARVOK_CODECS)
target_compile_definitions(marvok_juce
    PUBLIC ${MARVOK_JUCE_DEFINITIONS} JUCE_PLUGINHOST_VST3=1 JUCE_STANDALONE_APPLICATION=0
    INTERFACE $<TARGET_PROPERTY:marvok_juce,COMPILE_DEFINITIONS>)
target_include_directories(marvok_juce SYSTEM
    INTERFACE $<TARGET_PROPERTY:marvok_juce,INCLUDE_DIRECTORIES>)
set_target_properties(marvok_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)
