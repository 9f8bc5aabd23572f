# The subsystems of src/, bottom to top, and the subsystems each may use directly (what those may
# use is allowed too). This table is the one place the direction is decided: it gives every
# subsystem's target its links and its include directory, and rigwell_check_layers() refuses a
# configuration whose links disagree with it. docs/architecture.md draws it.
set(RIGWELL_LAYERS
  "base              :"
  "controls          : base"
  "receivers         : base"
  "appfile           : base receivers"
  "cscomponents      : base"
  "cscomponents/proj : cscomponents"
  "antennalib        : base"
  "antennalib/files  : base antennalib"
  "comm              : base controls appfile receivers"
  "report            : base appfile receivers antennalib"
  "editor            : base controls appfile receivers report"
  "coordsys          : base controls appfile receivers report editor cscomponents"
  "antenna           : base controls appfile receivers report editor"
  "platform          : base appfile comm cscomponents"
  "shell             : base controls receivers appfile cscomponents antennalib antennalib/files comm report editor coordsys antenna platform"
)

# Subfolders that never belong to their parent's view: the Qt views (their own targets, for Qt
# targets only) and the subsystems nested in another's folder (cscomponents/proj, antennalib/files).
set(RIGWELL_QT_FOLDER qt)

set(RIGWELL_SUBSYSTEMS "")
foreach(line ${RIGWELL_LAYERS})
  string(REGEX MATCH "^([^ :]+) *:(.*)$" _ "${line}")
  set(name ${CMAKE_MATCH_1})
  string(STRIP "${CMAKE_MATCH_2}" uses)
  separate_arguments(uses)
  foreach(dep ${uses})
    if(NOT dep IN_LIST RIGWELL_SUBSYSTEMS)
      message(FATAL_ERROR "Layer table: ${name} uses ${dep}, which is not on a line above it")
    endif()
  endforeach()
  list(APPEND RIGWELL_SUBSYSTEMS ${name})
  set(RIGWELL_USES_${name} ${uses})
  # The closure: the subsystem itself and all it may use, directly or not.
  set(closure ${name})
  foreach(dep ${uses})
    list(APPEND closure ${RIGWELL_CLOSURE_${dep}})
  endforeach()
  list(REMOVE_DUPLICATES closure)
  set(RIGWELL_CLOSURE_${name} ${closure})
endforeach()

# The warnings a target is built with once its code is clean of them: a narrowing that is meant is
# an explicit static_cast, never a pragma. A target in RIGWELL_LAX_TARGETS goes without them while
# code merged into it is not clean yet.
set(RIGWELL_STRICT_WARNINGS -Wconversion -Wsign-conversion -Wshadow -Wold-style-cast)
set(RIGWELL_LAX_TARGETS "")

function(rigwell_strict_warnings target)
  if(NOT target IN_LIST RIGWELL_LAX_TARGETS)
    target_compile_options(${target} PRIVATE ${RIGWELL_STRICT_WARNINGS})
  endif()
endfunction()

# rigwell_layer_target(<subsystem> <out-var> [QT]): the target name of a subsystem (or its Qt views).
function(rigwell_layer_target subsystem out)
  string(REPLACE "/" "_" target "rigwell_${subsystem}")
  if(ARGN STREQUAL "QT")
    string(APPEND target "_qt")
  endif()
  set(${out} ${target} PARENT_SCOPE)
endfunction()

# Fills <dir> with links to the folders of <subsystem>'s closure: <dir>/<s>/<entry> -> src/<s>/<entry>.
# Links are made per entry so that a nested subsystem (cscomponents/proj) and the qt/ folders stay out
# of the views that may not use them.
function(rigwell_layer_view subsystem dir with_qt)
  file(REMOVE_RECURSE ${dir})
  foreach(s ${RIGWELL_CLOSURE_${subsystem}})
    file(MAKE_DIRECTORY ${dir}/${s})
    file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}/src/${s}
      ${PROJECT_SOURCE_DIR}/src/${s}/*)
    foreach(entry ${entries})
      if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/src/${s}/${entry})
        if(entry STREQUAL RIGWELL_QT_FOLDER AND NOT with_qt)
          continue()
        endif()
        if("${s}/${entry}" IN_LIST RIGWELL_SUBSYSTEMS)
          continue()  # linked by its own entry when the closure holds it
        endif()
      endif()
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${s}/${entry} ${dir}/${s}/${entry} SYMBOLIC)
    endforeach()
  endforeach()
endfunction()

# rigwell_core_library(<subsystem> [LIBS <outside libraries>...])
# The subsystem's static library from every .cpp directly in src/<subsystem>/ (an interface target
# when there is none), linked to the subsystems on its line and seeing only its closure.
function(rigwell_core_library subsystem)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(NOT subsystem IN_LIST RIGWELL_SUBSYSTEMS)
    message(FATAL_ERROR "${subsystem} is not in the layer table (cmake/RigwellLayers.cmake)")
  endif()
  rigwell_layer_target(${subsystem} target)
  set(view ${PROJECT_BINARY_DIR}/layers/${target})
  rigwell_layer_view(${subsystem} ${view} FALSE)
  set(deps "")
  foreach(dep ${RIGWELL_USES_${subsystem}})
    rigwell_layer_target(${dep} dep_target)
    list(APPEND deps ${dep_target})
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${subsystem}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    rigwell_strict_warnings(${target})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${view})
  target_link_libraries(${target} ${scope} ${deps} ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY RIGWELL_LAYER_TARGETS ${subsystem})
endfunction()

# rigwell_qt_library(<subsystem> [LIBS <outside libraries>...])
# The Qt views in src/<subsystem>/qt/: they see the subsystem's closure with its qt/ folders and link
# the Qt views of the subsystems below that have them.
function(rigwell_qt_library subsystem)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${subsystem}/qt/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${subsystem}/qt/*.h)
  if(NOT sources)
    return()
  endif()
  rigwell_layer_target(${subsystem} core)
  rigwell_layer_target(${subsystem} target QT)
  set(view ${PROJECT_BINARY_DIR}/layers/${target})
  rigwell_layer_view(${subsystem} ${view} TRUE)
  set(deps ${core})
  foreach(dep ${RIGWELL_CLOSURE_${subsystem}})
    rigwell_layer_target(${dep} dep_qt QT)
    if(TARGET ${dep_qt})
      list(APPEND deps ${dep_qt})
    endif()
  endforeach()
  add_library(${target} STATIC ${sources} ${headers})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  rigwell_strict_warnings(${target})
  target_include_directories(${target} PUBLIC ${view})
  target_link_libraries(${target} PUBLIC ${deps} ${ARG_LIBS} Qt6::Widgets)
  target_precompile_headers(${target} PRIVATE ${RIGWELL_QT_PCH})
  set_property(GLOBAL APPEND PROPERTY RIGWELL_LAYER_QT_TARGETS ${subsystem})
endfunction()

# Refuses the configuration when a subsystem's target links a subsystem outside its closure or sees
# the whole of src/, whoever added the link. Run once every folder has been read.
function(rigwell_check_layers)
  get_property(cores GLOBAL PROPERTY RIGWELL_LAYER_TARGETS)
  get_property(qts GLOBAL PROPERTY RIGWELL_LAYER_QT_TARGETS)
  set(bad "")
  foreach(kind core qt)
    if(kind STREQUAL "core")
      set(list ${cores})
    else()
      set(list ${qts})
    endif()
    foreach(subsystem ${list})
      if(kind STREQUAL "core")
        rigwell_layer_target(${subsystem} target)
      else()
        rigwell_layer_target(${subsystem} target QT)
      endif()
      set(allowed "")
      foreach(dep ${RIGWELL_CLOSURE_${subsystem}})
        rigwell_layer_target(${dep} t)
        list(APPEND allowed ${t})
        if(kind STREQUAL "qt")
          rigwell_layer_target(${dep} t QT)
          list(APPEND allowed ${t})
        endif()
      endforeach()
      get_target_property(type ${target} TYPE)
      set(links "")
      set(dirs "")
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(links ${target} LINK_LIBRARIES)
        get_target_property(dirs ${target} INCLUDE_DIRECTORIES)
      endif()
      get_target_property(ilinks ${target} INTERFACE_LINK_LIBRARIES)
      get_target_property(idirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
      set(all_links ${links} ${ilinks})
      list(REMOVE_DUPLICATES all_links)
      foreach(link ${all_links})
        if(link MATCHES "^rigwell_" AND NOT link IN_LIST allowed)
          string(APPEND bad "  ${target} links ${link}, which ${subsystem} may not use\n")
        endif()
      endforeach()
      foreach(dir ${dirs} ${idirs})
        if(dir MATCHES "^${PROJECT_SOURCE_DIR}/src/?$")
          string(APPEND bad "  ${target} sees the whole of src/\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(bad)
    message(FATAL_ERROR "Links against the layer table (cmake/RigwellLayers.cmake):\n${bad}")
  endif()
endfunction()
# The docs test reads only the table (cmake -P).
if(NOT CMAKE_SCRIPT_MODE_FILE)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL rigwell_check_layers)
endif()
