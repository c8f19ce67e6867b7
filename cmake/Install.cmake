# The installed suite: one program folder (default /opt/lexfolio) holding the programs, the two
# run-time-loaded libraries, lexdic and the default pictures, sounds and sample dictionaries, since
# the programs look for all of them beside themselves; command links, desktop entries, icons and the
# AppStream metainfo go below the system prefix (default /usr). `cpack -G DEB` packages the same.

set(LEXFOLIO_SYSTEM_PREFIX /usr CACHE PATH "Where command links, desktop entries, icons and metainfo are installed")
set(LEXFOLIO_INSTALL_DIR ${CMAKE_INSTALL_PREFIX})

install(TARGETS Lexfolio Markscope Lexedit lexdic lexreport RUNTIME DESTINATION .)
install(TARGETS Regbox Codexa LIBRARY DESTINATION . RUNTIME DESTINATION .)
# Made in the build's bin/ by assets/: the wallpaper, the answer sounds, the sample dictionaries.
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/Pic ${CMAKE_BINARY_DIR}/bin/BGM ${CMAKE_BINARY_DIR}/bin/Dictionary
        DESTINATION .)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/setup-shared-tree.sh DESTINATION share)

# Command links. The programs find their folder through the real path of the running file, so a
# link in the search path still finds the pictures and libraries beside the program.
set(links_dir ${CMAKE_BINARY_DIR}/packaging/links)
file(MAKE_DIRECTORY ${links_dir})
set(link_files "")
foreach(target IN ITEMS Lexfolio Markscope Lexedit lexdic lexreport)
  string(TOLOWER ${target} link)
  file(CREATE_LINK ${LEXFOLIO_INSTALL_DIR}/${target} ${links_dir}/${link} SYMBOLIC)
  list(APPEND link_files ${links_dir}/${link})
endforeach()
install(FILES ${link_files} DESTINATION ${LEXFOLIO_SYSTEM_PREFIX}/bin)

# Desktop menu entries with the programs' icons, and the suite's metainfo.
set(share ${LEXFOLIO_SYSTEM_PREFIX}/share)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/Lexfolio.desktop ${PROJECT_SOURCE_DIR}/packaging/Markscope.desktop
              ${PROJECT_SOURCE_DIR}/packaging/Lexedit.desktop DESTINATION ${share}/applications)
foreach(px IN ITEMS 32 48)
  foreach(program IN ITEMS Lexfolio Markscope Lexedit)
    string(TOLOWER ${program} art)
    install(FILES ${PROJECT_SOURCE_DIR}/assets/art/images/${art}_${px}.png
            DESTINATION ${share}/icons/hicolor/${px}x${px}/apps RENAME ${program}.png)
  endforeach()
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/packaging/org.tessel.Lexfolio.metainfo.xml
               ${CMAKE_BINARY_DIR}/packaging/org.tessel.Lexfolio.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/org.tessel.Lexfolio.metainfo.xml DESTINATION ${share}/metainfo)

# The Debian package. Its library dependencies come from dpkg-shlibdeps; on install it makes the
# machine-wide data tree /srv/Tessel/Lexfolio usable by the group "users".
# The tree stays when the package goes, also on purge; postrm says where.
foreach(script IN ITEMS postinst postrm)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${script}.in ${CMAKE_BINARY_DIR}/packaging/deb/${script} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                  WORLD_EXECUTE)
endforeach()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lexfolio)
set(CPACK_PACKAGE_VENDOR Tessel)
set(CPACK_PACKAGE_CONTACT "Tessel <support@tessel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "English vocabulary trainer for Japanese speakers, with results viewer")
set(CPACK_PACKAGE_DESCRIPTION "Lexfolio teaches English vocabulary to Japanese speakers with word cards,
reading aloud and timed tests; Markscope shows the results as lists and charts and prints them;
Lexedit, the word-list editor, and lexdic make dictionaries from teachers' word lists. All learners of a machine share one data tree.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the libraries: what the programs use at run time without linking it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "acl, fonts-ipafont, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-speech-speechd-plugin, speech-dispatcher-espeak-ng, mecab, mecab-ipadic-utf8")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/packaging/deb/postinst ${CMAKE_BINARY_DIR}/packaging/deb/postrm)
include(CPack)
