# What `cmake --install` puts under the prefix, and the Debian package that
# `cpack -G DEB` makes of it.
#   bin/DtKadrelo
#   share/dtkadrelo/: the template database, the spreadsheet template, the help
#   share/applications, share/icons/hicolor, share/metainfo: the desktop's entry
set(kadrelo_id pl.dorvat.Kadrelo)

install(TARGETS DtKadrelo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KADRELO_RUNTIME_DIR}/BazaXml.file DESTINATION ${KADRELO_DATA_INSTALL_DIR})
install(FILES ${KADRELO_RUNTIME_DIR}/Databases/Empty/baza.mbd
        DESTINATION ${KADRELO_DATA_INSTALL_DIR}/Databases/Empty)
install(FILES ${KADRELO_RUNTIME_DIR}/Docs/Help.pdf DESTINATION ${KADRELO_DATA_INSTALL_DIR}/Docs)

set(kadrelo_desktop ${PROJECT_SOURCE_DIR}/resources/desktop)
install(FILES ${kadrelo_desktop}/${kadrelo_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${kadrelo_desktop}/${kadrelo_id}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The release it describes is the project's version.
configure_file(${kadrelo_desktop}/${kadrelo_id}.metainfo.xml.in
               ${CMAKE_CURRENT_BINARY_DIR}/${kadrelo_id}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${kadrelo_id}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dtkadrelo)
set(CPACK_PACKAGE_VENDOR Dorvat)
set(CPACK_PACKAGE_CONTACT "Dorvat")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Układanie miesięcznych grafików dyżurów")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Dorvat Kadrelo układa miesięczne grafiki dyżurów z osób, grup, służb,\n"
    "nieobecności, obsad i reguł zapisanych w zaszyfrowanej bazie danych.\n"
    "Bazy danych użytkownika leżą w jego folderze danych\n"
    "(~/.local/share/Dorvat Kadrelo) i zostają po usunięciu pakietu.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries' packages come from the executable (dpkg-shlibdeps); the fonts
# that stand in for Tahoma and Trebuchet MS and Qt's Polish texts it cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-dejavu-extra, qt6-translations-l10n")
# The help is opened with the desktop's PDF viewer.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
