# What differs when the same tree is cross-built for 64-bit Windows (cmake/mingw-w64-x86_64.cmake).

# Debian has no MinGW builds of FLAC or Ogg Vorbis, and the plug-in reads only WAV files.
list(TRANSFORM MARVOK_JUCE_DEFINITIONS REPLACE "^(JUCE_USE_FLAC|JUCE_USE_OGGVORBIS)=1$" "\\1=0")
set(MARVOK_CODEC_MODULES libpng libjpeg zlib)

# M_PI and friends are behind this switch in MinGW's <cmath> under -std=c++17.
add_compile_definitions(_USE_MATH_DEFINES)

# The module and the programs carry MinGW's C and C++ runtimes and winpthreads inside, so
# nothing but Windows' own DLLs has to sit beside them. The libraries pkg-config names are found
# as archives too: a DLL import library (libz.dll.a) given by its path would bypass -static.
add_link_options(-static -static-libgcc -static-libstdc++)
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
