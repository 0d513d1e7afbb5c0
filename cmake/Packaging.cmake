# What the Debian package installs, and how CPack builds it (scripts/package.sh).
include(GNUInstallDirs)

install(TARGETS corvexa corvexa-hid corvexa-script RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/corvexa-start DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/corvexa.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/corvexa.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The documents of the help entries (user manual, script objects, language reference).
get_property(corvexa_documents GLOBAL PROPERTY CORVEXA_SHELL_DOCUMENTS)
install(FILES ${corvexa_documents} DESTINATION ${CMAKE_INSTALL_DATADIR}/corvexa)
# Debian 12 keeps the rules of packages in /lib/udev/rules.d.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/60-corvexa-adapter.rules
        DESTINATION /lib/udev/rules.d)

# The Debian documentation files: copyright and the compressed changelog.
set(CORVEXA_DEB_RELEASE 1)
set(CORVEXA_DEB_VERSION ${PROJECT_VERSION}-${CORVEXA_DEB_RELEASE})
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian
               ${CMAKE_BINARY_DIR}/packaging/changelog.Debian @ONLY)
find_program(CORVEXA_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
  COMMAND ${CORVEXA_GZIP} -9nf -k ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian)
add_custom_target(corvexa_deb_changelog ALL
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
              ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The publishing server and its systemd unit; the package neither enables nor
# starts it (only a server that receives the sites' readings runs it).
install(TARGETS corvexa-web RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/corvexa-web.service DESTINATION /lib/systemd/system)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/corvexa-web.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND ${CORVEXA_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/packaging/corvexa-web.1
          > ${CMAKE_BINARY_DIR}/packaging/corvexa-web.1.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/corvexa-web.1)
add_custom_target(corvexa_web_manual ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/corvexa-web.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/corvexa-web.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvexa)
set(CPACK_PACKAGE_VENDOR "Corvexa developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Corvexa developers <packaging@corvexa.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "temperature monitoring of mass-concrete pours")
set(CPACK_PACKAGE_DESCRIPTION
    "Polls the temperature collectors (eight sensors each) on an RS-485 bus behind a\n"
    "USB-HID data adapter, shows the readings on a map of the site, raises the\n"
    "temperature-difference alarm, stores every reading, and draws, lists and\n"
    "exports them. Without the adapter it runs a demo site on a built-in simulator.\n"
    "Also holds corvexa-web, the server that receives the readings the sites publish\n"
    "and shows them in a browser (systemd unit installed, not enabled).")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CORVEXA_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Chinese texts need a CJK font; the offscreen/xcb platform plugins come with
# the Qt libraries the binaries depend on.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
include(CPack)
