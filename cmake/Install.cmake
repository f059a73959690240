# What `cmake --install` lays out, and the Debian package CPack makes of it (scripts/package):
#
#   bin/kestrova                                   a link to the executable
#   lib/kestrova/                                  the executable and its private shared libraries, which find
#                                                  each other beside themselves ($ORIGIN), as in the build tree
#   lib/kestrova/kestrova-web                      the web engine's process, which the UI library starts from
#                                                  beside itself
#   share/kestrova/Resources, KestrovaViz.bundle   the app's and the sphere library's resources; the main bundle
#                                                  looks for them at ../../share/kestrova from the executable
#   share/applications/<id>.desktop, share/metainfo/<id>.metainfo.xml, share/icons/hicolor/<size>/apps/<id>.png
#
# Only the app's own targets are installed; a tree that builds the tests installs no test.
include(GNUInstallDirs)

set(KESTROVA_APP_ID app.kestrova.Kestrova)
set(KESTROVA_PRIVATE_LIB_DIR lib/kestrova)
set(desktop_dir ${CMAKE_SOURCE_DIR}/Platform/Desktop)

install(TARGETS Kestrova KestrovaAppCore KestrovaViz KestrovaPlatformCore KestrovaPlatformUI
                KestrovaWebEngine
        RUNTIME DESTINATION ${KESTROVA_PRIVATE_LIB_DIR} COMPONENT app
        LIBRARY DESTINATION ${KESTROVA_PRIVATE_LIB_DIR} COMPONENT app)
install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
              file(CREATE_LINK ../${KESTROVA_PRIVATE_LIB_DIR}/Kestrova
                   \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kestrova\" SYMBOLIC)"
        COMPONENT app)
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/Resources ${CMAKE_BINARY_DIR}/bin/KestrovaViz.bundle
        DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrova COMPONENT app)
install(FILES ${desktop_dir}/${KESTROVA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT app)
install(FILES ${desktop_dir}/${KESTROVA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT app)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${desktop_dir}/icons/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${KESTROVA_APP_ID}.png COMPONENT app)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrova)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR Kestrova)
set(CPACK_PACKAGE_CONTACT "Kestrova maintainers <maintainers@kestrova.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "See how exposed you are online")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "See how exposed you are online.\n Kestrova scans your mailboxes for the online accounts you hold, the data\n breaches that touch them and the personal data each account keeps, and shows\n that footprint as an interactive 3-D sphere.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL app)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};app;/")
# The dependencies are the packages that hold the libraries the installed files link, as dpkg-shlibdeps reads
# them; the private libraries are found beside the executable through its run path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
# The network library is opened by name when the first request goes out, so no link names it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4")
# No library link names the Secret Service that keeps the tokens; without one they last only while the app runs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager")
include(CPack)
