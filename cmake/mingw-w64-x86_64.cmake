# Cross toolchain for the Windows module: Debian's MinGW-w64 with the posix thread model, which
# the C++ standard library needs for std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MARVOK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MARVOK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MARVOK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MARVOK_MINGW_TRIPLE}-windres)
set(PKG_CONFIG_EXECUTABLE ${MARVOK_MINGW_TRIPLE}-pkg-config CACHE FILEPATH "pkg-config for the Windows target")

# Libraries come from the MinGW sysroot and from the prefix that scripts/build-windows fills
# with libpng, libjpeg-turbo and FFTW; programs (juceaide, pkg-config) from the build machine.
set(MARVOK_WINDOWS_PREFIX "" CACHE PATH "Prefix holding the Windows builds of libpng, libjpeg and FFTW")
# try_compile reads this file again in the same process: hand it the prefix, so that the
# environment set below stays the same.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MARVOK_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${MARVOK_MINGW_TRIPLE} ${MARVOK_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# BOTH so that Debian's JUCE package config, which lives on the build machine, is found too.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Debian's JUCE config is for the build machine: point at it, since the root path above hides it.
if(NOT JUCE_DIR)
    file(GLOB MARVOK_JUCE_CONFIGS /usr/lib/x86_64-linux-gnu/cmake/JUCE-*)
    if(MARVOK_JUCE_CONFIGS)
        list(GET MARVOK_JUCE_CONFIGS 0 MARVOK_JUCE_CONFIG)
        set(JUCE_DIR ${MARVOK_JUCE_CONFIG} CACHE PATH "Debian's JUCE CMake package")
    endif()
endif()

# pkg-config reads the cross prefix's .pc files. zlib's adds the MinGW include folder as -I,
# which puts it ahead of libstdc++'s wrappers (<cstdlib> then cannot find stdlib.h): it is a
# system folder of this compiler, so pkg-config is told to leave it out.
set(ENV{PKG_CONFIG_LIBDIR} "${MARVOK_WINDOWS_PREFIX}/lib/pkgconfig:/usr/${MARVOK_MINGW_TRIPLE}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSTEM_INCLUDE_PATH} "/usr/${MARVOK_MINGW_TRIPLE}/include")
