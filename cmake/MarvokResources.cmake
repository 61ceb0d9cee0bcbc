# The embedded images and impulse responses, looked up through BinaryData::getNamedResource.
file(GLOB MARVOK_RESOURCE_FILES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/resources/*.png ${CMAKE_SOURCE_DIR}/resources/*.wav)
list(SORT MARVOK_RESOURCE_FILES)
if(MARVOK_RESOURCE_FILES)
    juce_add_binary_data(MarvokResources HEADER_NAME BinaryData.h NAMESPACE BinaryData
        SOURCES ${MARVOK_RESOURCE_FILES})
    set_target_properties(MarvokResources PROPERTIES POSITION_INDEPENDENT_CODE ON)
else()
    # Still configurable without them, so that scripts/generate-assets can build the generator.
    message(WARNING "resources/ holds no images or impulse responses: run scripts/generate-assets")
    add_library(MarvokResources INTERFACE)
endif()
