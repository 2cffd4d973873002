# Installing Clipvane: PREFIX/lib/clipvane is the program directory (the programs, the
# encoder, the shipped profiles and the user guide side by side, as in the build tree),
# PREFIX/bin holds links to the programs, and the desktop entry, AppStream data and
# icons go where desktops look for them. The programs find their directory through the
# resolved path of their executable, so they run through the links as well.
set(CLIPVANE_APP_ID org.clipvane.Clipvane)
set(CLIPVANE_PROGRAM_DIR lib/clipvane)

install(TARGETS clipvane clipvane-batch vencore RUNTIME DESTINATION ${CLIPVANE_PROGRAM_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/profiles/ DESTINATION ${CLIPVANE_PROGRAM_DIR}/Profiles
        FILES_MATCHING PATTERN "*.vcp")
install(FILES ${CMAKE_SOURCE_DIR}/docs/Clipvane.html DESTINATION ${CLIPVANE_PROGRAM_DIR})
# The mark of an installed program directory: the programs then keep preferences and
# profiles in the user's folders, whoever runs them, and never write beside themselves
# (store/ProgramFolders.h). The build tree has none and stays a portable program.
file(WRITE ${CMAKE_BINARY_DIR}/packaging/installed-marker
     "Clipvane was installed here: preferences and profiles live in each user's folders.\n")
install(FILES ${CMAKE_BINARY_DIR}/packaging/installed-marker DESTINATION ${CLIPVANE_PROGRAM_DIR}
        RENAME .installed)

foreach(program clipvane clipvane-batch)
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${program}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(REMOVE \"\${link}\")
    file(CREATE_LINK \"../${CLIPVANE_PROGRAM_DIR}/${program}\" \"\${link}\" SYMBOLIC)
    message(STATUS \"Installing: \${link} -> ../${CLIPVANE_PROGRAM_DIR}/${program}\")")
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/packaging/${CLIPVANE_APP_ID}.desktop DESTINATION share/applications)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${CLIPVANE_APP_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/${CLIPVANE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${CLIPVANE_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/${CLIPVANE_APP_ID}.svg
        DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/clipvane-48.png
        DESTINATION share/icons/hicolor/48x48/apps RENAME ${CLIPVANE_APP_ID}.png)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/clipvane-256.png
        DESTINATION share/icons/hicolor/256x256/apps RENAME ${CLIPVANE_APP_ID}.png)
install(FILES ${CMAKE_SOURCE_DIR}/COPYING DESTINATION share/doc/clipvane)

# The Debian package: `cpack -G DEB` in the build directory.
set(CPACK_PACKAGE_NAME clipvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Clipvane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Batch video converter with output profiles")
set(CPACK_PACKAGE_DESCRIPTION "Clipvane converts many videos at once: pick an output profile and a folder,\n press Start, and follow the batch with two progress bars and a remaining-time\n estimate. clipvane-batch converts the same way without a window.")
set(CPACK_PACKAGE_CONTACT "The Clipvane developers <developers@clipvane.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://clipvane.org/")
# The libraries the programs link come from dpkg-shlibdeps (Qt SVG among them, which
# draws the program's built-in pictures itself, so no image plugin is needed); the
# encoder programs, the Qt platform plugins and the GStreamer plugins are loaded at run
# time and named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "ffmpeg, qt6-qpa-plugins, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-libav")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-bad, gstreamer1.0-plugins-ugly, parallel")
set(CPACK_GENERATOR DEB)
include(CPack)
