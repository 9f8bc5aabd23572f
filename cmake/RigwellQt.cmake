# The Qt 6 views: one library per src/<subsystem>/qt/ folder (rigwell_<subsystem>_qt), each seeing
# its subsystem's closure and the Qt views below it. rigwell_qt names the top one, the desktop's.
find_package(Qt6 REQUIRED COMPONENTS Core Widgets)
# The build time stands in for the program file's time in the About box.
string(TIMESTAMP RIGWELL_BUILD_EPOCH "%s" UTC)
rigwell_qt_library(controls)
rigwell_qt_library(comm)
rigwell_qt_library(editor)
rigwell_qt_library(shell)
if(NOT TARGET rigwell_shell_qt)
  return()
endif()
add_library(rigwell_qt ALIAS rigwell_shell_qt)
target_compile_definitions(rigwell_shell_qt PUBLIC
  RIGWELL_VERSION="${PROJECT_VERSION}"
  RIGWELL_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  RIGWELL_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  RIGWELL_VERSION_PATCH=${PROJECT_VERSION_PATCH}
  RIGWELL_BUILD_EPOCH=${RIGWELL_BUILD_EPOCH})

# Help pages beside the executable, in the build tree and in an installed tree alike.
add_custom_target(rigwell_help_pages ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/docs/help ${CMAKE_BINARY_DIR}/help
  COMMENT "Copying help pages")
add_dependencies(rigwell_shell_qt rigwell_help_pages)
