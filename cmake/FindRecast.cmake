# Recast/Detour as Debian packages it: headers in include/recastnavigation,
# plain shared libraries, no CMake config and no pkg-config file.
find_path(Recast_INCLUDE_DIR NAMES Recast.h PATH_SUFFIXES recastnavigation)
set(_recast_libs Recast Detour DetourCrowd DetourTileCache DebugUtils)
set(Recast_LIBRARIES)
foreach(_lib IN LISTS _recast_libs)
  find_library(Recast_${_lib}_LIBRARY NAMES ${_lib})
  list(APPEND Recast_LIBRARIES ${Recast_${_lib}_LIBRARY})
endforeach()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Recast REQUIRED_VARS Recast_INCLUDE_DIR
  Recast_Recast_LIBRARY Recast_Detour_LIBRARY Recast_DetourCrowd_LIBRARY)
if(Recast_FOUND AND NOT TARGET Recast::Recast)
  add_library(Recast::Recast INTERFACE IMPORTED)
  set_target_properties(Recast::Recast PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${Recast_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "${Recast_LIBRARIES}")
endif()
