# The embedded images and impulse responses, looked up through BinaryData::getNamedResource.
file(GLOB MARVOK_RESOURCE_FILES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/resources/*.png ${CMAKE_SOURCE_DIR}/resources/*.wav)
list(SORT MARVOK_RESOURCE_FILES)
if(NOT MARVOK_RESOURCE_FILES)
    message(FATAL_ERROR "resources/ holds no images or impulse responses: run scripts/generate-assets")
endif()
juce_add_binary_data(MarvokResources HEADER_NAME BinaryData.h NAMESPACE BinaryData
    SOURCES ${MARVOK_RESOURCE_FILES})
set_target_properties(MarvokResources PROPERTIES POSITION_INDEPENDENT_CODE ON)
