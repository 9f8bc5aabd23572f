# The Qt 6 views: one library per src/<subsystem>/qt/ folder (rigwell_<subsystem>_qt), each seeing
# its subsystem's closure and the Qt views below it. rigwell_qt names the top one, the desktop's.
find_package(Qt6 REQUIRED COMPONENTS Core Widgets)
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
  RIGWELL_VERSION_PATCH=${PROJECT_VERSION_PATCH})

# The build time stands in for the program file's time in the About box. It lives in one generated
# source file: a new configuration recompiles that file alone (a compile definition would recompile
# everything that links the views).
string(TIMESTAMP RIGWELL_BUILD_EPOCH "%s" UTC)
configure_file(${PROJECT_SOURCE_DIR}/cmake/templates/BuildStamp.cpp.in ${CMAKE_BINARY_DIR}/generated/BuildStamp.cpp @ONLY)
target_sources(rigwell_shell_qt PRIVATE ${CMAKE_BINARY_DIR}/generated/BuildStamp.cpp)

# Help pages beside the executable, in the build tree and in an installed tree alike.
# Each page is a declared output, so the copy runs only when a page changed.
file(GLOB help_pages CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/docs/help ${PROJECT_SOURCE_DIR}/docs/help/*)
set(help_copies "")
foreach(page ${help_pages})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/help/${page}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/docs/help/${page} ${CMAKE_BINARY_DIR}/help/${page}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/help/${page}
    COMMENT "Copying help page ${page}")
  list(APPEND help_copies ${CMAKE_BINARY_DIR}/help/${page})
endforeach()
add_custom_target(rigwell_help_pages ALL DEPENDS ${help_copies})
add_dependencies(rigwell_shell_qt rigwell_help_pages)
