# What `cmake --install` puts under the prefix: the program, stripped; its
# desktop entry, icons in three sizes and AppStream description, all named by
# the application id; the manual page; and the licences: the program's own and
# those of the two font families whose letters it carries (Liberation as
# faces; DejaVu as the distortion text's face, DejaVu Sans Condensed from
# fonts-dejavu-extra, whose copyright file is word for word that of
# fonts-dejavu-core, and drawn into the title and the maker's logo).
#
# The Debian package (cmake/Package.cmake) takes the same files and adds the
# files Debian asks of every package: a copyright file and a changelog.

include(GNUInstallDirs)
# Folders as Debian makes them, whatever the umask of whoever builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(LUMETRA_PACKAGING ${PROJECT_BINARY_DIR}/packaging)
set(LUMETRA_ICONS ${LUMETRA_PACKAGING}/icons)
set(LUMETRA_ICON_SIZES 16x16 32x32 48x48)
set(LUMETRA_ICON_FILES)
foreach(size IN LISTS LUMETRA_ICON_SIZES)
  list(APPEND LUMETRA_ICON_FILES ${LUMETRA_ICONS}/${size}/apps/${LUMETRA_APP_ID}.png)
endforeach()

# The icon is drawn once, in the ICO; the PNGs are made from its images.
add_custom_command(OUTPUT ${LUMETRA_ICON_FILES}
  COMMAND lumetra-icons ${PROJECT_SOURCE_DIR}/assets/shell/lumetra.ico ${LUMETRA_ICONS} ${LUMETRA_APP_ID}
  DEPENDS lumetra-icons ${PROJECT_SOURCE_DIR}/assets/shell/lumetra.ico
  COMMENT "Program icon as 16, 32 and 48 pixel PNGs")

configure_file(${PROJECT_SOURCE_DIR}/packaging/${LUMETRA_APP_ID}.desktop ${LUMETRA_PACKAGING}/${LUMETRA_APP_ID}.desktop COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${LUMETRA_APP_ID}.metainfo.xml.in ${LUMETRA_PACKAGING}/${LUMETRA_APP_ID}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/lumetra.1.in ${LUMETRA_PACKAGING}/lumetra.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${LUMETRA_PACKAGING}/changelog @ONLY)

# Manual pages and changelogs are kept compressed, as Debian keeps them; -n
# leaves the name and time out, so the same text gives the same bytes.
find_program(LUMETRA_GZIP gzip REQUIRED)
foreach(text lumetra.1 changelog)
  add_custom_command(OUTPUT ${LUMETRA_PACKAGING}/${text}.gz
    COMMAND ${LUMETRA_GZIP} -9 -n -c ${LUMETRA_PACKAGING}/${text} > ${LUMETRA_PACKAGING}/${text}.gz
    DEPENDS ${LUMETRA_PACKAGING}/${text}
    COMMENT "Compressing ${text}")
endforeach()

# Every build of the program makes these too, so that an install never finds
# the program built and its files missing.
add_custom_target(lumetra_install_files ALL
  DEPENDS ${LUMETRA_ICON_FILES} ${LUMETRA_PACKAGING}/lumetra.1.gz ${LUMETRA_PACKAGING}/changelog.gz)
add_dependencies(lumetra lumetra_install_files)

set(LUMETRA_FONT_LICENCES /usr/share/doc/fonts-liberation2/copyright /usr/share/doc/fonts-dejavu-core/copyright)

# Nothing is copied unless everything to copy is there: an install from a
# build that was never run stops before its first file.
set(LUMETRA_INSTALL_SOURCES $<TARGET_FILE:lumetra> ${LUMETRA_ICON_FILES}
  ${LUMETRA_PACKAGING}/${LUMETRA_APP_ID}.desktop ${LUMETRA_PACKAGING}/${LUMETRA_APP_ID}.metainfo.xml
  ${LUMETRA_PACKAGING}/lumetra.1.gz ${LUMETRA_PACKAGING}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
  ${PROJECT_SOURCE_DIR}/LICENSE ${LUMETRA_FONT_LICENCES})
install(CODE "
  foreach(file IN ITEMS ${LUMETRA_INSTALL_SOURCES})
    if(NOT EXISTS \"\${file}\")
      message(FATAL_ERROR \"\${file} is missing: build first (cmake --build ${PROJECT_BINARY_DIR}); nothing was installed\")
    endif()
  endforeach()" COMPONENT program)

install(TARGETS lumetra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
# The installed program carries no symbols, whatever the build type: nothing
# that runs it reads them. The compiler's notes go too, as Debian's own
# packaging strips them.
install(CODE "
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/lumetra\"
    COMMAND_ERROR_IS_FATAL ANY)" COMPONENT program)
install(FILES ${LUMETRA_PACKAGING}/${LUMETRA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT program)
install(FILES ${LUMETRA_PACKAGING}/${LUMETRA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT program)
foreach(size IN LISTS LUMETRA_ICON_SIZES)
  install(FILES ${LUMETRA_ICONS}/${size}/apps/${LUMETRA_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps COMPONENT program)
endforeach()
install(FILES ${LUMETRA_PACKAGING}/lumetra.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
set(LUMETRA_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/lumetra)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${LUMETRA_DOCDIR} COMPONENT program)
install(FILES /usr/share/doc/fonts-liberation2/copyright DESTINATION ${LUMETRA_DOCDIR}
  RENAME fonts-liberation2.copyright COMPONENT program)
install(FILES /usr/share/doc/fonts-dejavu-core/copyright DESTINATION ${LUMETRA_DOCDIR}
  RENAME fonts-dejavu-core.copyright COMPONENT program)
# Debian's own files, for the package only.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${LUMETRA_PACKAGING}/changelog.gz
  DESTINATION ${LUMETRA_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)

if(LUMETRA_TESTS)
  add_test(NAME install_tree COMMAND bash ${PROJECT_SOURCE_DIR}/packaging/check_install.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
  set_tests_properties(install_tree PROPERTIES RESOURCE_LOCK lumetra_build_outputs)
endif()
