# The libraries of the browser build (emcmake): static WebAssembly archives
# and headers that scripts/web-setup.sh built from Debian's source packages
# into OMBREL_WEB_PREFIX. No pkg-config; each library becomes an imported
# target under the name the native build finds it by, so the layers' own
# link lines stay the same.
if(NOT OMBREL_WEB_PREFIX)
  set(OMBREL_WEB_PREFIX $ENV{OMBREL_WEB_PREFIX} CACHE PATH "The web libraries (scripts/web-setup.sh)")
endif()
if(NOT OMBREL_WEB_PREFIX OR NOT EXISTS ${OMBREL_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "The web libraries are missing: run scripts/web-setup.sh (OMBREL_WEB_PREFIX='${OMBREL_WEB_PREFIX}')")
endif()
set(_inc ${OMBREL_WEB_PREFIX}/include)
set(_lib ${OMBREL_WEB_PREFIX}/lib)

function(ombrel_web_library name)
  cmake_parse_arguments(A "" "" "INCLUDES;ARCHIVES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(_archives)
  foreach(_a IN LISTS A_ARCHIVES)
    if(NOT EXISTS ${_lib}/lib${_a}.a)
      message(FATAL_ERROR "The web library ${_lib}/lib${_a}.a is missing: run scripts/web-setup.sh")
    endif()
    # By path: a bare -l name may be taken for one of emcc's own ports.
    list(APPEND _archives ${_lib}/lib${_a}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${A_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${_archives};${A_OPTIONS}")
endfunction()

ombrel_web_library(SDL2::SDL2 INCLUDES ${_inc}/SDL2 ARCHIVES SDL2)
ombrel_web_library(SDL2_mixer::SDL2_mixer INCLUDES ${_inc}/SDL2 ARCHIVES SDL2_mixer SDL2)
ombrel_web_library(nlohmann_json::nlohmann_json INCLUDES ${_inc})
ombrel_web_library(glm::glm INCLUDES ${_inc})
ombrel_web_library(PkgConfig::STB INCLUDES ${_inc})
ombrel_web_library(PkgConfig::BULLET INCLUDES ${_inc}/bullet ARCHIVES BulletDynamics BulletCollision LinearMath)
ombrel_web_library(Recast::Recast INCLUDES ${_inc} ARCHIVES DetourCrowd DetourTileCache Detour Recast)
ombrel_web_library(ZLIB::ZLIB INCLUDES ${_inc} ARCHIVES z)
ombrel_web_library(Ombrel::Crypto INCLUDES ${_inc} ARCHIVES mbedcrypto)
ombrel_web_library(GTest::gtest INCLUDES ${_inc} ARCHIVES gtest)
ombrel_web_library(GTest::gtest_main INCLUDES ${_inc} ARCHIVES gtest_main gtest)
# Done by the browser (WebGL2, fetch) or not used there.
ombrel_web_library(Ombrel::Gl OPTIONS "-sUSE_WEBGL2=1;-sMAX_WEBGL_VERSION=2;-sMIN_WEBGL_VERSION=2")
ombrel_web_library(Ombrel::Http OPTIONS "-sFETCH=1")
ombrel_web_library(Threads::Threads)

# Link options of a program run by node (tests, the headless game): the real
# files of the machine (NODERAWFS), its environment, exit codes.
set(OMBREL_NODE_LINK_OPTIONS -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
  -sTOTAL_STACK=1048576 "--pre-js=${CMAKE_SOURCE_DIR}/web/pre.js")
# What every web program links with: the runtime functions SDL's audio and
# our page hooks call from their scripts (a file: "$" means nothing to it).
add_link_options("-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.json")
