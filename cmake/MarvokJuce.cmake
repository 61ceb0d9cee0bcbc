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

# JUCE's FFT, and with it the cabinet convolution, runs on FFTW's single-precision library.
# Debian's archive is position-independent, so it links into the plug-in's shared object too:
# the bundle then needs no FFTW at run time, and --exclude-libs keeps FFTW's symbols out of the
# bundle's exports so that a host with an FFTW of its own keeps using its own.
find_library(MARVOK_FFTW3F_ARCHIVE NAMES libfftw3f.a REQUIRED)
add_library(marvok_fftw INTERFACE)
target_compile_definitions(marvok_fftw INTERFACE JUCE_DSP_USE_STATIC_FFTW=1)
target_link_libraries(marvok_fftw INTERFACE ${MARVOK_FFTW3F_ARCHIVE} m)
target_link_options(marvok_fftw INTERFACE LINKER:--exclude-libs,libfftw3f.a)
target_link_libraries(marvok_juce PUBLIC marvok_fftw)
