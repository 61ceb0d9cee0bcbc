# JUCE's recommended warnings for Marvok's own sources only (JUCE's headers are system headers).
add_library(marvok_warnings INTERFACE)
target_link_libraries(marvok_warnings INTERFACE juce::juce_recommended_warning_flags)
if(MARVOK_WERROR)
    target_compile_options(marvok_warnings INTERFACE -Werror)
endif()

# The JUCE options every Marvok target is built with.
set(MARVOK_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_USE_FLAC=1
    JUCE_USE_OGGVORBIS=1
    JUCE_MODAL_LOOPS_PERMITTED=1)

set(MARVOK_JUCE_SYSTEM_INCLUDES
    ${JUCE_MODULES_DIR}
    ${JUCE_MODULES_DIR}/juce_audio_processors/format_types/VST3_SDK)

# The web address the about page's channel button opens.
set(MARVOK_CHANNEL_URL "https://www.youtube.com/@brintoval" CACHE STRING "The maker's video channel")

# Applies the warning set to the listed targets' own sources.
function(marvok_use_warnings)
    foreach(target IN LISTS ARGN)
        target_link_libraries(${target} PRIVATE marvok_warnings)
        target_include_directories(${target} SYSTEM PRIVATE ${MARVOK_JUCE_SYSTEM_INCLUDES})
    endforeach()
endfunction()
