# The unit, host and editor suites cross-built for Windows run under Wine (scripts/wine-run) and
# carry the label "windows" in place of their own. The Wine programs of one run share a prefix,
# whose server and desktop stay on the display the first of them opened: so they share one X
# display too, the one ctest runs on (`xvfb-run -a ctest ...`), rather than one server each.
set(MARVOK_WINE_RUN ${CMAKE_SOURCE_DIR}/scripts/wine-run)
set(MARVOK_TEST_EMULATOR_unit ${MARVOK_WINE_RUN})
set(MARVOK_TEST_EMULATOR_host ${MARVOK_WINE_RUN})
set(MARVOK_TEST_EMULATOR_editor ${MARVOK_WINE_RUN})
set(MARVOK_TEST_LABEL windows)

# Wine shows the build machine's root as drive Z:, so paths baked into the tests carry it.
set(MARVOK_TARGET_PATH_PREFIX "Z:")

# What the loader and the packages say of the Linux bundle; the Windows module's export and
# import tables are read from the build machine instead (tests/windows/check-module).
set(MARVOK_TEST_EXCLUDE_host "/BundleLinkTest\\.cpp$")
# Xlib's error handler, which Windows has no use for.
set(MARVOK_TEST_EXCLUDE_editor "/XErrorGuard\\.cpp$")

add_test(NAME WindowsModule.ExportsImportsAndFftw
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/check-module $<TARGET_FILE:Marvok_VST3>)
set_tests_properties(WindowsModule.ExportsImportsAndFftw PROPERTIES LABELS windows)
