# The Debian package (cpack -G DEB in the build folder; scripts/package.sh):
# everything the install rules install (the program, its data folder, the
# desktop entry, the icon, the manual page and the copyright file) under /usr. The runtime libraries it needs come
# from the program's own links (dpkg-shlibdeps) plus what it opens by itself:
# the GL and EGL drivers and the interface font.
file(READ ${CMAKE_SOURCE_DIR}/data/files/Config/app.json _app_config)
string(JSON OMBREL_VERSION GET ${_app_config} appVersion)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ombrel)
set(CPACK_PACKAGE_VERSION ${OMBREL_VERSION})
set(CPACK_PACKAGE_VENDOR "Ombrel Studio")
set(CPACK_PACKAGE_CONTACT "Ombrel Studio <games@ombrelstudio.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Top-down stealth action game")
set(CPACK_PACKAGE_DESCRIPTION "Slip past guards, dogs, view cones, lasers and cameras, open the chests and reach \
the exit door before the alarm brings everyone down on you.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
