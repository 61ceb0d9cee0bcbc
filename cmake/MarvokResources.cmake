# The embedded images and impulse responses, looked up through BinaryData::getNamedResource.
file(GLOB MARVOK_RESOURCE_FILES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/resources/*.png ${CMAKE_SOURCE_DIR}/resources/*.wav)
list(SORT MARVOK_RESOURCE_FILES)
if(NOT MARVOK_RESOURCE_FILES)
    # Until the generated assets are committed the table holds a single marker entry.
    file(WRITE ${CMAKE_BINARY_DIR}/no_resources_yet.txt "none")
    set(MARVOK_RESOURCE_FILES ${CMAKE_BINARY_DIR}/no_resources_yet.txt)
endif()
juce_add_binary_data(MarvokResources HEADER_NAME BinaryData.h NAMESPACE BinaryData
    SOURCES ${MARVOK_RESOURCE_FILES})
set_target_properties(MarvokResources PROPERTIES POSITION_INDEPENDENT_CODE ON)
