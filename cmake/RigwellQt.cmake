# The Qt 6 layer: every view in a src/<subsystem>/qt/ folder goes into one library, rigwell_qt.
find_package(Qt6 REQUIRED COMPONENTS Core Widgets)
# The build time stands in for the program file's time in the About box.
string(TIMESTAMP RIGWELL_BUILD_EPOCH "%s" UTC)
file(GLOB qt_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*/qt/*.cpp)
file(GLOB qt_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*/qt/*.h)
if(NOT qt_sources)
  return()
endif()
add_library(rigwell_qt STATIC ${qt_sources} ${qt_headers})
set_target_properties(rigwell_qt PROPERTIES AUTOMOC ON)
target_include_directories(rigwell_qt PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(rigwell_qt PUBLIC rigwell_platform rigwell_core Qt6::Widgets)
target_compile_definitions(rigwell_qt PUBLIC
  RIGWELL_VERSION="${PROJECT_VERSION}"
  RIGWELL_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  RIGWELL_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  RIGWELL_VERSION_PATCH=${PROJECT_VERSION_PATCH}
  RIGWELL_BUILD_EPOCH=${RIGWELL_BUILD_EPOCH})

# Help pages beside the executable, in the build tree and in an installed tree alike.
add_custom_target(rigwell_help_pages ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/docs/help ${CMAKE_BINARY_DIR}/help
  COMMENT "Copying help pages")
add_dependencies(rigwell_qt rigwell_help_pages)
