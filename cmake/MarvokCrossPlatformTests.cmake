# Tests of the Windows build (scripts/build-windows, in MARVOK_WINDOWS_BUILD_DIR) against this one:
# both command-line hosts run, the Windows one under Wine. Label "windows"; run them after the
# Windows build, on an X display (xvfb-run) for the editor pictures.
add_executable(marvok_windows_tests ${CMAKE_SOURCE_DIR}/tests/windows/CrossPlatformTest.cpp)
target_link_libraries(marvok_windows_tests PRIVATE marvok_host_test_support)
# The limit on the difference between the two builds' renders, in dB (largest sample difference
# in dBFS, and the RMS of the difference relative to the signal's). The chain's own tanh makes
# them all but equal (about -138 dBFS and -172 dB): what is left is the last bit of the C
# libraries' other maths functions and of the two FFTW builds.
set(MARVOK_CROSS_RENDER_LIMIT_DB -120)
target_compile_definitions(marvok_windows_tests PRIVATE
    MARVOK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    MARVOK_VST3_BUNDLE_PATH="${MARVOK_VST3_BUNDLE}"
    MARVOK_HOST_TOOL_PATH="$<TARGET_FILE:marvok-host>"
    MARVOK_WINDOWS_BUNDLE_PATH="${MARVOK_WINDOWS_BUILD_DIR}/Marvok_artefacts/Release/VST3/Marvok.vst3"
    MARVOK_WINDOWS_HOST_PATH="${MARVOK_WINDOWS_BUILD_DIR}/tools/marvok-host.exe"
    MARVOK_WINE_RUN="${CMAKE_SOURCE_DIR}/scripts/wine-run"
    MARVOK_CROSS_RENDER_LIMIT_DB=${MARVOK_CROSS_RENDER_LIMIT_DB})
marvok_use_warnings(marvok_windows_tests)
add_dependencies(marvok_windows_tests Marvok_VST3 marvok-host)
gtest_discover_tests(marvok_windows_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS windows)
